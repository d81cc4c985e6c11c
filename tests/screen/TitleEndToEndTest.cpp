// The game end to end on the headless host, keys and answers scripted: boot, title, a new game
// with a typed store name in an empty slot, a month of the game screen (with its month-end
// autosave), a save, back to the title through the boot, continue the slot into the same store
// (money, date, machines, people, map), delete the slot and its records. Two runs from the same
// empty data folder give the same title, slot-chooser, high-score and game-screen frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/RecordStore.h"
#include "screen/BootForm.h"
#include "screen/GameForm.h"
#include "screen/RankForm.h"
#include "support/HeadlessGame.h"
#include "support/StoreState.h"

namespace shelltest {
namespace {

using game::AppData;
using game::TitleForm;
using tfw::String;
namespace key = host::key;

struct Frames4 {
    std::vector<uint8_t> title, chooser, rank, game;
};

class TitleEndToEndTest : public gametest::HeadlessGameFixture {
protected:
    int32_t SaveInt(int32_t index) { return Data().save_->ints->at(static_cast<size_t>(index)); }

    /// From the game screen back to the title: the boot reloads everything and hands over again,
    /// and the live world (machines, people, map) is emptied on the way.
    void BackToTitle() {
        game::FormManager::GetInstance()->ChangeCurrentForm(Data().frmBoot_, false);
        EXPECT_TRUE(RunUntil([&] { return TopIs(Data().frmTitle_.get()); }));
        Frames(2);
        Data().save_.reset();
        EXPECT_EQ(game::UserData::GetInstance()->gameMachineList_.Size(), 0);
        ASSERT_NE(AppData::SaveWorld(), nullptr);
        EXPECT_EQ(AppData::SaveWorld()->People().HumanListCount(), 0);
        EXPECT_EQ(AppData::SaveWorld()->CurrentMap(), nullptr);
    }

    /// The scripted run; the screens of the title, the slot chooser, the high scores and the
    /// game screen after its month.
    Frames4 Run() {
        Frames4 shots;
        BootToTitle();
        if (HasFatalFailure()) return shots;
        Frames(30);
        shots.title = Screen();
        Key(key::Right);
        Key(key::Return);
        EXPECT_NE(dynamic_cast<game::RankForm*>(Top()), nullptr);
        Frames(5);
        shots.rank = Screen();
        Key('x');
        Key(key::Left);
        Key(key::Return);
        EXPECT_EQ(Title().state_, TitleForm::STATE_SAVESLOT);
        Frames(5);
        shots.chooser = Screen();

        // An empty slot: the new-game window, a typed name, the game screen.
        Key(key::Return);
        TypeInNewGameWindow("Arcade Taro");
        StartFromNewGameWindow();
        EXPECT_TRUE(RunUntil([&] { return GameScreenUp(); }, 30));
        EXPECT_TRUE(Data().save_);
        if (!Data().save_) return shots;
        const int64_t startMoney = Data().save_->lngs->at(AppData::SAVEL_MONEY);
        const int32_t startMonth = SaveInt(AppData::SAVEI_MONTH);

        // A month of the game clock on the game screen, at the player's fast speed as the
        // options window sets it (two logic passes a frame): 4 weeks of 10,800 units at 27 a
        // pass are 1,600 passes. The windows the store's
        // events open stop the clock until the player closes them.
        Data().frmGame_->SetTouchValue(game::MyFormBase::VALUE_GAMESPEED, 1);
        EXPECT_EQ(dynamic_cast<game::GameForm&>(*Data().frmGame_).PassesPerFrame(), 2);
        int32_t running = 0;
        for (int32_t i = 0; i < 3000 && SaveInt(AppData::SAVEI_MONTH) == startMonth; ++i) {
            if (TopIs(Data().frmGame_.get())) ++running;
            PlayFrame();
            if (!GameScreenUp()) break;
        }
        EXPECT_TRUE(GameScreenUp());
        // About 800 frames: two passes each, not one (a frame that opens a window ends early).
        EXPECT_GE(running, 780);
        EXPECT_LE(running, 810);
        EXPECT_EQ(SaveInt(AppData::SAVEI_MONTH), (startMonth + 1) % 12);
        EXPECT_EQ(SaveInt(AppData::SAVEI_WEEK), 0);
        // The month end wrote the slot's autosave, with the clock just before the month end.
        const int32_t year = SaveInt(AppData::SAVEI_YEAR);
        EXPECT_EQ(Data().SlotDate(0, true), year * 10000 + startMonth * 100 + 3);
        EXPECT_TRUE(RecordFileExists(AppData::RSSYS_AUTO1));
        // The upkeep was paid: the money moved.
        EXPECT_NE(Data().save_->lngs->at(AppData::SAVEL_MONEY), startMoney);
        for (int32_t i = 0; i < 20; ++i) PlayFrame();
        shots.game = Screen();

        // The save window's save (the main menu's window is not part of the program yet; this is
        // the call it makes), then the store as it stands.
        const gametest::StoreState before = gametest::StoreState::Read();
        EXPECT_FALSE(before.machines.empty());
        EXPECT_FALSE(before.people.empty()) << "nobody came into the store in a month";
        Data().SaveGame(false);
        EXPECT_EQ(Data().SlotDate(0, false), before.date[0] * 10000 + before.date[1] * 100 + before.date[2]);

        BackToTitle();
        if (HasFatalFailure()) return shots;
        Key(key::Return);
        EXPECT_EQ(Title().selectSave_, 0);
        EXPECT_EQ(Title().selectSaveType_, 1);
        Key(key::Return);  // the save menu of the stamped manual save
        EXPECT_TRUE(SaveMenuOnTop());
        // "続きから": the title's continue and the game screen's first update fall in one frame;
        // the store is read where the load hands the game over, before that update.
        {
            std::optional<gametest::StoreState> loaded;
            gametest::GameWorldTap tap([&](bool load) {
                if (load) loaded = gametest::StoreState::Read();
            });
            Key(key::Return);
            EXPECT_TRUE(GameScreenUp());
            EXPECT_TRUE(loaded.has_value());
            if (!loaded) return shots;
            gametest::StoreState::ExpectSame(before, *loaded);
        }
        EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String(u"Arcade Taro\b"));

        // Delete it from the title again.
        BackToTitle();
        if (HasFatalFailure()) return shots;
        Key(key::Return);
        Key(key::Return);
        Key(key::Down);
        Key(key::Down);
        Key(key::Return);
        Key(key::Left);  // "はい"
        Key(key::Return);
        Frames(2);
        EXPECT_TRUE(TopIs(&Title()));
        EXPECT_EQ(Data().SlotDate(0, false), -1);
        EXPECT_EQ(Data().SlotDate(0, true), -1);
        EXPECT_FALSE(RecordFileExists(AppData::RSSYS_SAVE1));
        EXPECT_FALSE(RecordFileExists(AppData::RSSYS_AUTO1));
        EXPECT_EQ(tfw::RecordStore::OpenRecordStore(0).ReadRecord(AppData::RSSYS_SAVE1).Length(), 0);
        EXPECT_EQ(tfw::RecordStore::OpenRecordStore(0).ReadRecord(AppData::RSSYS_AUTO1).Length(), 0);
        return shots;
    }
};

TEST_F(TitleEndToEndTest, NewGameAMonthSaveContinueTheSameStoreDeleteAndTheSameFramesTwice) {
    const Frames4 first = Run();
    ASSERT_FALSE(HasFailure());
    RestartFromEmptyFolder();
    const Frames4 second = Run();
    ASSERT_FALSE(first.title.empty());
    EXPECT_TRUE(first.title == second.title);
    EXPECT_TRUE(first.chooser == second.chooser);
    EXPECT_TRUE(first.rank == second.rank);
    ASSERT_FALSE(first.game.empty());
    EXPECT_TRUE(first.game == second.game);
    EXPECT_FALSE(first.game == first.title);
    EXPECT_FALSE(first.title == first.chooser);
    EXPECT_FALSE(first.title == first.rank);
}

}  // namespace
}  // namespace shelltest
