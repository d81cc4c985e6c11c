// The game played with the keys alone, in either language: a new game started from the title
// without a tap, the opening talks closed by the back key (Escape), a menu left by it, the back
// key on the game screen asking the quit question, and a save into a folder that cannot be
// written told in plain words.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Exception.h"
#include "core/Storage.h"
#include "host/PngCodec.h"
#include "localisation/Language.h"
#include "support/LanguageGame.h"
#include "windows/SubForm.h"

namespace windowtest {
namespace {

using game::SubForm;
namespace key = host::key;

class KeysOnlyPlayTest : public gametest::LanguageGameFixture {
protected:
    /// The screen as a PNG in $ARCADE_SHOT_DIR, when set, named with the language.
    void Shot(const std::string& name) const {
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
            host::WritePng(std::filesystem::path(dir) / (name + (GetParam() == 0 ? "-ja" : "-en") + ".png"),
                           engine->Framebuffer());
    }
};

TEST_P(KeysOnlyPlayTest, ANewGameStartsByKeysAndTheBackKeyClosesTalksAndMenus) {
    BootToTitle();
    ASSERT_EQ(tfw::Language::Get(), GetParam());
    Key(key::Return);  // "start": the slot chooser
    Key(key::Return);  // the empty first slot: the new-game window
    SubForm* window = NewGameWindow();
    ASSERT_NE(window, nullptr);
    // Up from the first row reaches the start button, down from it the first row again.
    EXPECT_EQ(window->select_, 0);
    Key(key::Up);
    EXPECT_EQ(window->select_, 4);
    Key(key::Down);
    EXPECT_EQ(window->select_, 0);
    for (int i = 0; i < 4; ++i)
        Key(key::Down);
    EXPECT_EQ(window->select_, 4);
    Shot("newgame-start-button");
    Key(key::Return);
    EXPECT_EQ(window->page_, 1) << "select on the start button starts the welcome";
    Frames(12);
    Key(key::Return);
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 120));
    EXPECT_EQ(Data().save_->strs->at(game::AppData::SAVES_NAME), tfw::String(u"すこやか店"));

    // The opening talks: each closes whole at the back key, its later pages unread.
    ASSERT_TRUE(RunUntil([&] { return TopType() == SubForm::TYPE_TALK; }, 600));
    int talks = 0;
    for (int i = 0; i < 40 && !TopIs(Data().frmGame_.get()); ++i) {
        tfw::FormBase* before = Top();
        const int32_t type = TopType();
        Key(type == SubForm::TYPE_TALK ? key::Escape : key::Return);
        if (type == SubForm::TYPE_TALK) {
            ++talks;
            EXPECT_NE(Top(), before) << "a talk outlived the back key";
        }
        Frames(3);
    }
    EXPECT_GT(talks, 0);
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));

    // The main menu and a sub-menu are left by the back key, as by their "back" soft key.
    Key('x');
    ASSERT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
    for (int i = 0; i < 4; ++i)
        Key(key::Down);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_SYSTEM_MENU);
    Key(key::Escape);
    EXPECT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
    Key(key::Escape);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // On the game screen the back key asks whether to quit; headless the question is answered no.
    log.clear();
    Key(key::Escape);
    Frames(3);
    int asked = 0;
    for (const std::string& l : log)
        if (l.find("host: dialog 3 ") != std::string::npos) ++asked;  // a yes-or-no question
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
}

TEST_P(KeysOnlyPlayTest, ASaveIntoAFolderThatCannotBeWrittenSaysSoPlainlyAndKeepsTheLastSave) {
    BootToTitle();
    ChooseNewGame("Plain");
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 120));
    CloseScriptWindows();
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));
    // A save that works, then the folder turns read-only under the game.
    Key('a');
    ASSERT_EQ(TopType(), SubForm::TYPE_SAVE);
    Frames(2);
    Key(key::Return);
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));
    const std::filesystem::path record = RecordFile(game::AppData::RSSYS_SAVE1);
    const auto lastSave = std::filesystem::last_write_time(record);
    const std::string raw = "cannot create a temporary file for records/0001: Read-only file system";
    tfw::Storage::SetWriteProbeForTest(
        [&](size_t, size_t) { throw tfw::IOException(tfw::String::FromUtf8(raw)); });
    Key('a');
    ASSERT_EQ(TopType(), SubForm::TYPE_SAVE);
    Frames(2);
    tfw::Storage::SetWriteProbeForTest(nullptr);
    const std::string shown = TopWindow()->text_.ToUtf8();
    const std::string plain =
        GetParam() == 0
            ? "セーブできませんでした。\n保存先のフォルダに書き込めません。\n前回のセーブはそのまま残っています。"
            : "The game could not be saved:\nits folder cannot be written to.\nThe last save is kept.";
    EXPECT_EQ(shown, plain);
    Shot("save-readonly");
    // The error log keeps the whole exception; the last save is the one written before.
    const std::string errors = Data().sysSave_->strs->at(game::AppData::SYSSAVES_ERROR).ToUtf8();
    EXPECT_NE(errors.find("System.IO.IOException: " + raw), std::string::npos) << errors;
    EXPECT_EQ(std::filesystem::last_write_time(record), lastSave);
    Key(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get())) << "the game goes on";
}

INSTANTIATE_TEST_SUITE_P(Languages, KeysOnlyPlayTest, ::testing::Values(0, 1), gametest::LanguageName);

}  // namespace
}  // namespace windowtest
