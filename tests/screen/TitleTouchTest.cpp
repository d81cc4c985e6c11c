// The title by touch on the booted content pack, fingers fed through the headless host: a tap on
// a menu button, a page arrow, a slot row or a save-menu entry picks what the keys pick.
#include <gtest/gtest.h>

#include "core/RecordStore.h"
#include "screen/RankForm.h"
#include "support/HeadlessGame.h"

namespace shelltest {
namespace {

using game::AppData;
using game::TitleForm;
using tfw::String;
namespace key = host::key;

class TitleTouchTest : public gametest::HeadlessGameFixture {
protected:
    static int32_t H() { return TitleForm::GameHeight(); }
    // Where the title draws its buttons and rows (game units; the screen is 240 wide at 1:1).
    void TapMenu(int32_t entry) { Tap(10 + 122 * entry + 49, H() - 35 + 14); }
    void TapRow(int32_t row) { Tap(120, (H() - 240) / 2 + 47 * row + 28 + 72 + 20); }
    void TapArrow(bool left) { Tap(left ? 30 : 206, (H() - 240) / 2 + 82); }
    /// The save menu's entries as the title opens it (x 136, y the game height).
    /// Row `entry` of the save-slot menu, which stands at (136, view height) pulled up to fit.
    void TapSaveMenu(int32_t entry) { Tap(136 + 47, H() - 3 * 26 - 5 + 9 - 6 + 26 * entry + 13); }

    void SaveAGame(int32_t slot, const char* name, bool autosave) {
        Data().NewGame(slot, String(name));
        Data().SaveGame(false);
        if (autosave) Data().SaveGame(true);
        Data().save_.reset();
    }
};

TEST_F(TitleTouchTest, TapsOnTheMenuTheHighScoresTheArrowsAndAnEmptyRowStartANewGame) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    TitleForm& t = Title();
    ASSERT_EQ(H(), 240) << "the title lays out in the game view above the key pad";

    // "ハイスコア": chosen and opened by one tap, as Right and select do.
    TapMenu(TitleForm::MENU_RANKING);
    EXPECT_EQ(t.selMenu_, TitleForm::MENU_RANKING);
    auto* rank = dynamic_cast<game::RankForm*>(Top());
    ASSERT_NE(rank, nullptr);
    // Its arrows turn the page as left and right do, one page a tap.
    Tap(196, 13 + 42);
    EXPECT_EQ(rank->page_, 1);
    Tap(41, 13 + 42);
    EXPECT_EQ(rank->page_, 0);
    Key('x');
    ASSERT_TRUE(TopIs(&t));

    // "スタート" opens the slot chooser from the other entry in one tap.
    TapMenu(TitleForm::MENU_START);
    EXPECT_EQ(t.selMenu_, TitleForm::MENU_START);
    ASSERT_EQ(t.state_, TitleForm::STATE_SAVESLOT);
    // The arrows turn between the slots as left and right do.
    TapArrow(true);
    EXPECT_EQ(t.selectSave_, 1);
    TapArrow(false);
    EXPECT_EQ(t.selectSave_, 0);
    TapArrow(false);
    EXPECT_EQ(t.selectSave_, 1);
    // The autosave row of a slot without one takes no tap.
    TapRow(0);
    EXPECT_EQ(t.selectSaveType_, 1);
    EXPECT_EQ(t.selectSave_, 1);
    EXPECT_TRUE(TopIs(&t));

    // The empty manual row: the new-game window, as select does; its store-name row takes a tap
    // (the panel opens on the tap's select), and its start button two.
    TapRow(1);
    ASSERT_NE(NewGameWindow(), nullptr);
    Answer(1, "Tap Store");
    Tap(NewGameWindow()->DrawOrigin()[0] + 164, NewGameWindow()->DrawOrigin()[1] + 113);
    Frames(3);
    EXPECT_EQ(t.newGameName_, String(u"Tap Store\b"));
    StartFromNewGameWindow();
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 30));
    ASSERT_TRUE(Data().save_);
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String(u"Tap Store\b"));
    EXPECT_EQ(AppData::currentSaveSlot_, 1);
}

TEST_F(TitleTouchTest, TapsOnSavedRowsContinueAndTheSaveMenuDeletes) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    SaveAGame(1, "Other", false);
    SaveAGame(0, "First", true);
    TitleForm& t = Title();
    const int32_t otherStamp = Data().SlotDate(1, false);
    TapMenu(TitleForm::MENU_START);
    ASSERT_EQ(t.state_, TitleForm::STATE_SAVESLOT);
    ASSERT_EQ(t.selectSave_, 0);

    // The manual row opens the save menu as select does; its "削除する" asks and deletes.
    TapRow(1);
    auto* menu = dynamic_cast<game::SubForm*>(Top());
    ASSERT_NE(menu, nullptr);
    TapSaveMenu(2);
    Key(key::Return);  // "いいえ" (preselected): nothing happens
    EXPECT_EQ(menu->select_, 2);
    EXPECT_TRUE(TopIs(menu));
    EXPECT_NE(Data().SlotDate(0, false), -1);
    TapSaveMenu(2);
    Key(key::Left);  // "はい"
    Key(key::Return);
    Frames(2);
    EXPECT_TRUE(TopIs(&t));
    EXPECT_EQ(Data().SlotDate(0, false), -1);
    EXPECT_EQ(Data().SlotDate(0, true), -1);
    EXPECT_FALSE(RecordFileExists(AppData::RSSYS_SAVE1));
    EXPECT_FALSE(RecordFileExists(AppData::RSSYS_AUTO1));
    EXPECT_EQ(Data().SlotDate(1, false), otherStamp);

    // In the other slot the save menu's "続きから" continues that store.
    TapArrow(true);
    ASSERT_EQ(t.selectSave_, 1);
    TapRow(1);
    ASSERT_TRUE(SaveMenuOnTop());
    TapSaveMenu(0);
    ASSERT_TRUE(GameScreenUp());
    ASSERT_TRUE(Data().save_);
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String("Other"));
}

TEST_F(TitleTouchTest, ATapOnAnAutosaveRowContinuesItAtOnce) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    SaveAGame(0, "First", true);
    TapMenu(TitleForm::MENU_START);
    ASSERT_EQ(Title().state_, TitleForm::STATE_SAVESLOT);
    TapRow(0);
    ASSERT_TRUE(GameScreenUp());
    ASSERT_TRUE(Data().save_);
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String("First"));
    EXPECT_EQ(Title().selectSaveType_, 0);
}

}  // namespace
}  // namespace shelltest
