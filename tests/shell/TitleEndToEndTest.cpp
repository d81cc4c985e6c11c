// The game end to end on the headless host, keys and answers scripted: boot, title, a new game
// with a typed store name in an empty slot, the game screen, a save, back to the title through
// the boot, continue the slot, the same store, delete the slot. Two runs from the same empty
// data folder give the same title, slot-chooser and high-score frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "TitleFixture.h"
#include "core/RecordStore.h"
#include "shell/BootForm.h"
#include "shell/RankForm.h"
#include "shell/TitleFormSaveMenu.h"

namespace shelltest {
namespace {

using game::AppData;
using game::TitleForm;
using tfw::String;
namespace key = host::key;

struct Frames3 {
    std::vector<uint8_t> title, chooser, rank;
};

class TitleEndToEndTest : public TitleFixture {
protected:
    /// The scripted run; the screens of the title, the slot chooser and the high scores.
    Frames3 Run() {
        Frames3 shots;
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
        Answer(1, "Arcade Taro");
        Key(key::Return);
        EXPECT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 30));
        EXPECT_TRUE(Data().save_);
        if (!Data().save_) return shots;
        // The game screen's month and its save window come with the game screen; until then the
        // store's date and money are set as a month would leave them and the save is called as
        // that window calls it.
        Frames(10);
        Data().save_->ints->at(AppData::SAVEI_MONTH) = 4;
        Data().save_->lngs->at(AppData::SAVEL_MONEY) = 123456;
        Data().SaveGame(false);
        EXPECT_EQ(Data().SlotDate(0, false), 400);

        // Back to the title: the boot reloads everything and hands over again.
        game::FormManager::GetInstance()->ChangeCurrentForm(Data().frmBoot_, false);
        EXPECT_TRUE(RunUntil([&] { return TopIs(Data().frmTitle_.get()); }));
        Frames(2);
        Data().save_.reset();
        Key(key::Return);
        EXPECT_EQ(Title().selectSave_, 0);
        Key(key::Return);  // the save menu of the stamped manual save
        EXPECT_NE(dynamic_cast<game::TitleSaveMenu*>(Top()), nullptr);
        Key(key::Return);  // "続きから"
        EXPECT_TRUE(GameScreenUp());
        EXPECT_TRUE(Data().save_);
        if (!Data().save_) return shots;
        EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String("Arcade Taro"));
        EXPECT_EQ(Data().save_->lngs->at(AppData::SAVEL_MONEY), 123456);
        EXPECT_EQ(Data().save_->ints->at(AppData::SAVEI_MONTH), 4);

        // Delete it from the title again.
        game::FormManager::GetInstance()->ChangeCurrentForm(Data().frmBoot_, false);
        EXPECT_TRUE(RunUntil([&] { return TopIs(Data().frmTitle_.get()); }));
        Frames(2);
        Key(key::Return);
        Key(key::Return);
        Key(key::Down);
        Key(key::Down);
        Answer(4);
        Key(key::Return);
        Frames(2);
        EXPECT_TRUE(TopIs(&Title()));
        EXPECT_EQ(Data().SlotDate(0, false), -1);
        EXPECT_FALSE(RecordFileExists(AppData::RSSYS_SAVE1));
        EXPECT_EQ(tfw::RecordStore::OpenRecordStore(0).ReadRecord(AppData::RSSYS_SAVE1).Length(), 0);
        return shots;
    }
};

TEST_F(TitleEndToEndTest, NewGameSaveContinueDeleteAndTheSameFramesTwice) {
    const Frames3 first = Run();
    ASSERT_FALSE(HasFailure());
    Stop();
    log.clear();
    ResetStatics();
    tfw::Config::Create(&game::MyConfig::Overrides());
    std::filesystem::remove_all(root_ / "data");
    std::filesystem::remove_all(root_ / "engine");
    tfw::Storage::SetDataPath(tfw::String((root_ / "data").string().c_str()));
    tfw::AssetReader::SetAssetFolder((root_ / "assets").string());
    const Frames3 second = Run();
    ASSERT_FALSE(first.title.empty());
    EXPECT_TRUE(first.title == second.title);
    EXPECT_TRUE(first.chooser == second.chooser);
    EXPECT_TRUE(first.rank == second.rank);
    EXPECT_FALSE(first.title == first.chooser);
    EXPECT_FALSE(first.title == first.rank);
}

}  // namespace
}  // namespace shelltest
