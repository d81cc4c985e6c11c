// The title on the booted content pack: the menu, the slot chooser over the slot stamps, the ways
// into a game (new game with a typed and a refused name, continue, a failed load), deleting a
// save with its records, the walkers and lights, and the high-score screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/RecordStore.h"
#include "gamedata/GuestData.h"
#include "gamedata/StreamingData.h"
#include "host/PngCodec.h"
#include "resources/Image.h"
#include "resources/ResourceManager.h"
#include "screen/RankForm.h"
#include "support/HeadlessGame.h"

namespace shelltest {
namespace {

using game::AppData;
using game::TitleForm;
using tfw::String;
namespace key = host::key;

class TitleTest : public gametest::HeadlessGameFixture {
protected:
    void TearDown() override {
        game::StreamingData::GetInstance().SetBanWords(std::nullopt);
        gametest::HeadlessGameFixture::TearDown();
    }
    /// A game of slot `slot` named `name` saved as its manual save and, with `autosave`, its
    /// autosave, in month `month`.
    void SaveAGame(int32_t slot, const char* name, int64_t money, bool autosave) {
        Data().NewGame(slot, String(name));
        Data().save_->lngs->at(AppData::SAVEL_MONEY) = money;
        Data().save_->ints->at(AppData::SAVEI_YEAR) = 1;
        Data().save_->ints->at(AppData::SAVEI_WEEK) = 2;
        // A game whose events have all run: continuing it opens no event window.
        Data().eventNum_.assign(Data().eventData_.size(), 1);
        Data().SaveGame(false);
        if (autosave) Data().SaveGame(true);
        Data().save_.reset();
    }
};

TEST_F(TitleTest, MenuAndSlotChooserFollowTheKeysAndTheStamps) {
    BootToTitle();
    TitleForm& t = Title();
    EXPECT_EQ(t.state_, TitleForm::STATE_MENU);
    EXPECT_EQ(t.selMenu_, 0);
    Key(key::Right);
    EXPECT_EQ(t.selMenu_, 1);
    Key(key::Down);
    EXPECT_EQ(t.selMenu_, 0);
    Key(key::Up);
    EXPECT_EQ(t.selMenu_, 1);
    Key(key::Left);
    EXPECT_EQ(t.selMenu_, 0);
    Key(key::Return);
    ASSERT_EQ(t.state_, TitleForm::STATE_SAVESLOT);
    EXPECT_EQ(t.selectSave_, 0);  // the current slot of the default system save
    EXPECT_EQ(t.selectSaveType_, 1);
    // Left and right turn between the two slots both ways.
    Key(key::Left);
    EXPECT_EQ(t.selectSave_, 1);
    Key(key::Left);
    EXPECT_EQ(t.selectSave_, 0);
    Key(key::Right);
    EXPECT_EQ(t.selectSave_, 1);
    // No autosave: the manual row stays chosen.
    Key(key::Up);
    EXPECT_EQ(t.selectSaveType_, 1);
    Key(key::Down);
    EXPECT_EQ(t.selectSaveType_, 1);
    // "戻る" on the right soft key, and the back key the same way.
    Key('x');
    EXPECT_EQ(t.state_, TitleForm::STATE_MENU);
    Key(key::Return);
    ASSERT_EQ(t.state_, TitleForm::STATE_SAVESLOT);
    Key(key::Escape);
    EXPECT_EQ(t.state_, TitleForm::STATE_MENU);
    EXPECT_TRUE(TopIs(&t));

    // A slot with an autosave lets the autosave row be chosen; the shown slot starts as the
    // system save's current one.
    SaveAGame(1, "Second", 7000, true);
    Key(key::Return);
    EXPECT_EQ(t.selectSave_, 1);
    Key(key::Up);
    EXPECT_EQ(t.selectSaveType_, 0);
    Key(key::Up);
    EXPECT_EQ(t.selectSaveType_, 1);
}

TEST_F(TitleTest, AnEmptySlotGoesStraightToTheNewGameWindowAndATypedNameStartsTheGame) {
    BootToTitle();
    Key(key::Return);
    Key(key::Left);  // slot 1
    game::StreamingData::GetInstance().SetBanWords(std::vector<String>{String(u"悪い")});
    Key(key::Return);
    ASSERT_NE(NewGameWindow(), nullptr);
    // First a name with a banned word: refused with the game's dialog, the old name kept; then a
    // good one, which comes back with the end mark of a typed text.
    TypeInNewGameWindow("とても悪い店");
    EXPECT_TRUE(ConfirmDialog(game::StreamingData::BANWORD_MESSAGE.ToUtf8()));
    EXPECT_EQ(Title().newGameName_, String(u"すこやか店"));
    ASSERT_NE(NewGameWindow(), nullptr);
    TypeInNewGameWindow("Arcade Taro");
    const String typed = String(u"Arcade Taro\b");
    EXPECT_EQ(Title().newGameName_, typed);
    StartFromNewGameWindow();
    ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 30));
    ASSERT_TRUE(Data().save_);
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), typed);
    EXPECT_EQ(Data().save_->lngs->at(AppData::SAVEL_MONEY), 100000);
    EXPECT_EQ(Data().sysSave_->ints->at(AppData::SYSSAVEI_CURRENT_SAVE), 1);
    EXPECT_EQ(AppData::currentSaveSlot_, 1);
    // No record was written by the start.
    EXPECT_EQ(Data().SlotDate(1, false), -1);
    EXPECT_FALSE(tfw::RecordStore::OpenRecordStore(0).ReadRecord(AppData::RSSYS_SAVE2).Length() > 0);
}

TEST_F(TitleTest, BackingOutOfTheNewGameWindowKeepsTheTitleInTheChooserAndTheTypedName) {
    BootToTitle();
    Key(key::Return);
    Key(key::Return);
    ASSERT_NE(NewGameWindow(), nullptr);
    // Backing out of the panel changes nothing; "戻る" leaves the window with result 0.
    TypeInNewGameWindow(nullptr);
    EXPECT_EQ(Title().newGameName_, String(u"すこやか店"));
    TypeInNewGameWindow("Kept Store");
    Key('x');
    Frames(3);
    EXPECT_TRUE(TopIs(&Title()));
    EXPECT_EQ(Title().state_, TitleForm::STATE_SAVESLOT);
    EXPECT_FALSE(Data().save_);
    EXPECT_FALSE(Title().newGame_form);
    // The next new-game window of the title shows the name typed before.
    EXPECT_EQ(Title().newGameName_, String(u"Kept Store\b"));
    Key(key::Return);
    ASSERT_NE(NewGameWindow(), nullptr);
    EXPECT_EQ(game::SubForm::NewGameName(), String(u"Kept Store\b"));
}

TEST_F(TitleTest, AnAutosaveContinuesAtOnceWithItsStore) {
    BootToTitle();
    SaveAGame(0, "First", 4321, true);
    Key(key::Return);
    ASSERT_EQ(Title().state_, TitleForm::STATE_SAVESLOT);
    // The autosave continues at once.
    Key(key::Up);
    ASSERT_EQ(Title().selectSaveType_, 0);
    Key(key::Return);
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));
    ASSERT_TRUE(Data().save_);
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String("First"));
    EXPECT_EQ(Data().save_->lngs->at(AppData::SAVEL_MONEY), 4321);
    EXPECT_EQ(Data().save_->ints->at(AppData::SAVEI_YEAR), 1);
}

TEST_F(TitleTest, ADamagedRecordShowsTheLoadFailureAndTheTitleStays) {
    BootToTitle();
    SaveAGame(0, "First", 4321, false);
    // The manual record's bytes are spoilt after the stamp was made.
    ASSERT_TRUE(RecordFileExists(AppData::RSSYS_SAVE1));
    WriteFile(RecordFile(AppData::RSSYS_SAVE1), {1, 2, 3, 4, 5});
    Key(key::Return);
    Key(key::Return);  // the save menu opens over the stamped manual save
    ASSERT_TRUE(SaveMenuOnTop());
    Key(key::Return);  // "続きから"
    Frames(2);
    // The game's own dialog tells it; confirming it leaves the title.
    EXPECT_TRUE(ConfirmDialog("ロードに失敗しました"));
    EXPECT_TRUE(TopIs(&Title()));
    EXPECT_EQ(Title().state_, TitleForm::STATE_SAVESLOT);
    EXPECT_FALSE(Data().save_);
}

TEST_F(TitleTest, DeletingASaveRemovesBothRecordsOfTheSlotAndEmptiesItsStamps) {
    BootToTitle();
    SaveAGame(0, "First", 4321, true);
    SaveAGame(1, "Other", 99, false);
    ASSERT_TRUE(RecordFileExists(AppData::RSSYS_SAVE1));
    ASSERT_TRUE(RecordFileExists(AppData::RSSYS_AUTO1));
    Data().sysSave_->ints->at(AppData::SYSSAVEI_CURRENT_SAVE) = 0;
    Key(key::Return);
    Key(key::Return);
    auto* menu = dynamic_cast<game::SubForm*>(Top());
    ASSERT_NE(menu, nullptr);
    Key(key::Down);
    Key(key::Down);
    EXPECT_EQ(menu->select_, 2);
    // "いいえ" (preselected) first: back to the menu, nothing deleted.
    Key(key::Return);
    Key(key::Return);
    EXPECT_TRUE(TopIs(menu));
    EXPECT_EQ(Data().SlotDate(0, false), 10302);
    Key(key::Return);
    Key(key::Left);
    Key(key::Return);
    Frames(2);
    EXPECT_TRUE(TopIs(&Title()));
    EXPECT_EQ(Data().SlotDate(0, false), -1);
    EXPECT_EQ(Data().SlotDate(0, true), -1);
    EXPECT_FALSE(RecordFileExists(AppData::RSSYS_SAVE1));
    EXPECT_FALSE(RecordFileExists(AppData::RSSYS_AUTO1));
    EXPECT_EQ(tfw::RecordStore::OpenRecordStore(0).ReadRecord(AppData::RSSYS_SAVE1).Length(), 0);
    // The other slot is untouched, and the stamps are on disk.
    EXPECT_EQ(Data().SlotDate(1, false), 10302);
    EXPECT_TRUE(RecordFileExists(AppData::RSSYS_SAVE2));
    Data().sysSave_.reset();
    ASSERT_TRUE(Data().LoadSystem());
    EXPECT_EQ(Data().SlotDate(0, false), -1);
    EXPECT_EQ(Data().SlotDate(0, true), -1);
    // The emptied slot now goes straight to the new-game window (backed out here).
    Key(key::Return);
    EXPECT_NE(NewGameWindow(), nullptr);
    Key('x');
    Frames(2);
    EXPECT_TRUE(TopIs(&Title()));
}

TEST_F(TitleTest, TheHighScoreScreenTurnsItsPagesAndGoesBack) {
    BootToTitle();
    // The logo, drawn at half size over the whole width, keeps its last letter off the edge.
    ASSERT_NE(Title().resTitle_, nullptr);
    tfw::Image* logo = Title().resTitle_->img.at(TitleForm::RESTITLE_IMG_LOGO).get();
    ASSERT_NE(logo, nullptr);
    int32_t rightmost = -1;
    for (int32_t y = 0; y < logo->GetHeight(); ++y)
        for (int32_t x = 0; x < logo->GetWidth(); ++x)
            if (logo->GetPixel(x, y).a > 0) rightmost = std::max(rightmost, x);
    EXPECT_GE(rightmost, logo->GetWidth() / 2);
    EXPECT_LT(rightmost, logo->GetWidth() - 16);
    Key(key::Right);
    Key(key::Return);
    auto* rank = dynamic_cast<game::RankForm*>(Top());
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->page_, 0);
    {
        // Readable: the page's picture stays inside the 200-wide window and the title's buttons do
        // not peek out under it.
        Frames(1);
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
            host::WritePng(std::filesystem::path(dir) / "high-score.png", engine->Framebuffer());
        const host::RenderTarget& fb = engine->Framebuffer();
        int picture = 0, outside = 0, button = 0;
        for (int32_t y = 0; y < fb.Height(); ++y)
            for (int32_t x = 0; x < fb.Width(); ++x) {
                const host::Color32 c = fb.At(x, y);
                if (c.r == 0xFF && c.g == 0xD0 && c.b == 0x70) (x >= 20 && x < 220 ? picture : outside)++;
                if (c.r == 0xFF && c.g == 0x03 && c.b == 0x5B) ++button;
            }
        EXPECT_GT(picture, 1000);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(button, 0);
    }
    Key(key::Right);
    EXPECT_EQ(rank->page_, 1);
    Key(key::Left);
    EXPECT_EQ(rank->page_, 0);
    Key(key::Left);
    EXPECT_EQ(rank->page_, 1);
    EXPECT_EQ(Data().sysSave_->strs->at(AppData::SYSSAVES_MONEY_HIGHSCORE_NAME), String(u"記録がありません"));
    EXPECT_EQ(Data().GetMoneyHighScore(), 0);
    Key('x');
    Frames(1);
    EXPECT_TRUE(TopIs(&Title()));
    EXPECT_EQ(Title().state_, TitleForm::STATE_MENU);
}

TEST_F(TitleTest, TheMapMarksAndTheTopBarMarksAreDrawnForTheirPlaces) {
    BootToTitle();
    tfw::ResourceManager* com = Data().resCom_.get();
    ASSERT_NE(com, nullptr);
    auto opaque = [&](int32_t img, int32_t x, int32_t y) { return com->img.at(static_cast<size_t>(img))->GetPixel(x, y).a > 0; };
    // The build marks outline the map's 60 x 30 cell diamond: its corners in, its middle and the
    // box's corners out.
    for (int32_t img : {game::AppData::RESCOM_IMG_CURSOR_RECT00, game::AppData::RESCOM_IMG_CURSOR_RECT01,
                        game::AppData::RESCOM_IMG_CURSOR_RECT02}) {
        SCOPED_TRACE(img);
        EXPECT_EQ(com->img.at(static_cast<size_t>(img))->GetHeight(), 30);
        EXPECT_TRUE(opaque(img, 30, 0));
        EXPECT_TRUE(opaque(img, 1, 15));
        EXPECT_TRUE(opaque(img, 58, 15));
        EXPECT_FALSE(opaque(img, 30, 15));
        EXPECT_FALSE(opaque(img, 0, 0));
        EXPECT_FALSE(opaque(img, 59, 29));
    }
    // The top bar's digit set: frames 10, 11 and 12 are marks as tall as a digit (other sets keep a
    // comma there, which only touches the cell's lower rows).
    tfw::Seb* numbers = com->seb.at(game::AppData::RESCOM_SEB_NUMBER01).get();
    ASSERT_NE(numbers, nullptr);
    const int32_t sheet = 400;
    for (int32_t frame = 10; frame <= 12; ++frame) {
        SCOPED_TRACE(frame);
        int32_t upper = 0;
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 8; ++x)
                upper += opaque(sheet, frame * 8 + x, y) ? 1 : 0;
        EXPECT_GT(upper, 3);
    }
}

// The walkers and lights without the program: the table and the frame counters alone.
TEST(TitleAnime, LightsAlternateEveryEightFramesAndAppearAfterTenUpdates) {
    TitleForm t;
    t.frame_ = 0;
    EXPECT_TRUE(t.IsLightOn(0));
    EXPECT_FALSE(t.IsLightOn(1));
    t.frame_ = 8;
    EXPECT_FALSE(t.IsLightOn(0));
    EXPECT_TRUE(t.IsLightOn(85));
    t.titleBtmY_ = 280;
    EXPECT_EQ(t.GetLightPos(0), (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(t.GetLightPos(15), (std::array<int32_t, 2>{8, 112}));
    EXPECT_EQ(t.GetLightPos(44), (std::array<int32_t, 2>{232, 104}));
    EXPECT_EQ(t.GetLightPos(85), (std::array<int32_t, 2>{8, 0}));
}

TEST(TitleAnime, GuestsComeInAtTheirPaceAndNeverTwiceOnScreen) {
    std::vector<std::unique_ptr<game::GuestData>> rows;
    struct Case {
        int32_t guests, slowest, fastest;
    };
    for (const Case c : {Case{3, 70, 20}, Case{40, 15, 5}, Case{60, 15, 5}}) {
        TitleForm t;
        rows.clear();
        t.titleAppearGuestList.clear();
        for (int32_t i = 0; i < c.guests; ++i) {
            rows.push_back(std::make_unique<game::GuestData>());
            rows.back()->id_ = i;
            t.titleAppearGuestList.push_back(rows.back().get());
        }
        for (int32_t n = 0; n < 200; ++n) {
            t.SetAppearCnt();
            EXPECT_GE(t.APPEAR_TIME, c.fastest);
            EXPECT_LE(t.APPEAR_TIME, c.slowest);
        }
    }
    // Three guests: at most three walk at once, each once, and one that walked off frees its row.
    TitleForm t;
    rows.clear();
    for (int32_t i = 0; i < 3; ++i) {
        rows.push_back(std::make_unique<game::GuestData>());
        rows.back()->id_ = i;
        t.titleAppearGuestList.push_back(rows.back().get());
    }
    bool freed = false;
    for (int32_t frame = 0; frame < 2000; ++frame) {
        t.Update_titleAnime();
        std::vector<int32_t> shown;
        for (const auto& o : t.ta_data)
            if (o[TitleForm::HOBJP_EXIST] != 0) shown.push_back(o[TitleForm::HOBJP_PDATAID]);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end());
        EXPECT_LE(shown.size(), 3u);
        if (frame > 300 && shown.size() < 3) freed = true;
    }
    EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace shelltest
