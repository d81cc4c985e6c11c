// The booted content pack with the running game's wiring: a new game whose name the shipped
// ban-word list refuses, then the first month on the game screen, where the opening event's talk
// shows, a confirm a page reads it to its end and the event stays run once; the worlds the rows
// and the scripts ask answer from the running game.

#include "gamedata/GameDataWorld.h"
#include "gamedata/StreamingData.h"
#include "screen/GameForm.h"
#include "screen/ScriptWorldGame.h"
#include "shell/ScriptWorld.h"
#include "support/HeadlessGame.h"
#include "windows/ScriptWindowSink.h"
#include "windows/SubForm.h"
#include "world/Map.h"

namespace shelltest {
namespace {

using game::AppData;
using tfw::String;
namespace key = host::key;

class GameEventsRunTest : public gametest::HeadlessGameFixture {
protected:
    static constexpr int32_t kOpening = 173;  // the content pack's first guide event (week 2)

    void TearDown() override {
        game::StreamingData::GetInstance().SetBanWords(std::nullopt);
        gametest::HeadlessGameFixture::TearDown();
    }
    static game::SubForm* TopTalk() {
        auto* window = dynamic_cast<game::SubForm*>(Top());
        return window != nullptr && window->type_ == game::SubForm::TYPE_TALK ? window : nullptr;
    }
    /// Reads the talk on top as a player does, each page typed out before its confirm; the number
    /// of confirms it took to close.
    int ReadTalk() {
        const tfw::FormBase* talk = Top();
        int confirms = 0;
        while (Top() == talk && confirms < 20) {
            Frames(20);
            Key(key::Return);
            ++confirms;
        }
        return confirms;
    }
    int32_t Count(int32_t id) const {
        const auto& n = Data().eventNum_;
        return static_cast<size_t>(id) < n.size() ? n[static_cast<size_t>(id)] : 0;
    }
};

TEST_F(GameEventsRunTest, TheShippedBanWordsRefuseANameAndTheOpeningEventShowsOnce) {
    BootToTitle();
    // The list came from the content pack's streaming assets, read by the start-up.
    const auto& words = game::StreamingData::GetInstance().BanWords();
    ASSERT_TRUE(words.has_value());
    EXPECT_NE(std::find(words->begin(), words->end(), String(u"badword")), words->end());

    Key(key::Return);
    Key(key::Left);  // slot 1: the new-game window
    Key(key::Return);
    TypeInNewGameWindow("My badword Store");
    EXPECT_TRUE(ConfirmDialog(game::StreamingData::BANWORD_MESSAGE.ToUtf8()));
    TypeInNewGameWindow("Test Store");
    StartFromNewGameWindow();
    ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 30));
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String(u"Test Store\b"));

    // The running game's worlds are the ones installed.
    EXPECT_NE(dynamic_cast<game::GameScriptWorld*>(&game::ScriptWorld::Current()), nullptr);
    EXPECT_NE(dynamic_cast<game::ScriptWindowSink*>(&game::ScriptWindows::Current()), nullptr);
    EXPECT_EQ(game::GameDataWorld::Current().GameMonth(), Data().save_->ints->at(AppData::SAVEI_MONTH));
    game::Map* map = game::GameScriptWorld::CurrentMap();
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->appearPoint_.empty());
    const auto door = map->appearPoint_[0];
    EXPECT_TRUE(game::ScriptWorld::Current().CellTileFlag(door[0], door[1]).has_value());
    EXPECT_FALSE(game::ScriptWorld::Current().CellTileFlag(-1, -1).has_value());

    // The opening event runs in the first month: its talk window stops the screen.
    const int64_t money = Data().save_->lngs->at(AppData::SAVEL_MONEY);
    EXPECT_EQ(Count(kOpening), 0);
    ASSERT_TRUE(RunUntil([&] { return TopTalk() != nullptr; }, 1200));
    EXPECT_EQ(Data().save_->ints->at(AppData::SAVEI_MONTH), 3);
    EXPECT_EQ(Count(kOpening), 1);
    game::SubForm& talk = *TopTalk();
    const size_t pages = talk.textAry_.size();
    EXPECT_GE(pages, 1u);
    EXPECT_GT(Data().save_->lngs->at(AppData::SAVEL_MONEY), money);  // the opening gift
    const std::array<int32_t, 4> clock{Data().save_->ints->at(AppData::SAVEI_MONTH),
                                       Data().save_->ints->at(AppData::SAVEI_WEEK),
                                       Data().save_->ints->at(AppData::SAVEI_TIME), 0};
    Frames(30);
    EXPECT_EQ(Data().save_->ints->at(AppData::SAVEI_TIME), clock[2]);  // the clock waits
    EXPECT_EQ(TopTalk(), &talk);

    // A confirm a page closes it and the store goes on; the event never runs again.
    EXPECT_EQ(ReadTalk(), static_cast<int>(pages));
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    Frames(100);
    EXPECT_NE(Data().save_->ints->at(AppData::SAVEI_TIME), clock[2]);
    EXPECT_EQ(Count(kOpening), 1);
}

TEST_F(GameEventsRunTest, TheScreensEventsCountInTheGamesCountersAndTheBackKeyClosesTheirTalks) {
    BootToTitle();
    ChooseNewGame("Test Store", true);
    ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 30));
    // An event the screen starts itself (here the lack of money's) runs the game's script.
    auto& screen = dynamic_cast<game::GameForm&>(*Data().frmGame_);
    EXPECT_FALSE(screen.Services().CheckAlreadyEvent(game::GameForm::EVENT_MONEY_LACK));
    screen.Services().ExecEvent(game::GameForm::EVENT_MONEY_LACK, String());
    EXPECT_EQ(Count(game::GameForm::EVENT_MONEY_LACK), 1);
    EXPECT_TRUE(screen.Services().CheckAlreadyEvent(game::GameForm::EVENT_MONEY_LACK));
    Frames(2);
    ASSERT_NE(TopTalk(), nullptr);
    // The device's back key closes the talk whole, and no quit question comes up.
    const tfw::FormBase* talk = Top();
    Key(key::Escape);
    Frames(3);
    EXPECT_NE(Top(), talk);
    EXPECT_EQ(DialogsWith("ゲームを終了します"), 0);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    ASSERT_TRUE(RunUntil([&] { return TopTalk() != nullptr; }, 1200));
    EXPECT_GE(ReadTalk(), 1);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
}

}  // namespace
}  // namespace shelltest
