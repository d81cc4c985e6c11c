// The README's pictures: the title, the new-game window, the main menu, the game room, machine information
// and the month report, in Japanese and in English, each checked to show its window. With
// ARCADE_SHOT_DIR set the frames are kept there as PNGs (docs/screenshots holds them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/JLocale.h"
#include "host/PngCodec.h"
#include "localisation/Language.h"
#include "screen/GameWindowMakers.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"
#include "windows/SubForm.h"

namespace windowtest {
namespace {

using game::SubForm;
using game::UserData;
namespace key = host::key;

class DocsShotsTest : public gametest::HeadlessGameFixture, public ::testing::WithParamInterface<int32_t> {
protected:
    // The device's locale chooses the language of a first start, as on a player's machine.
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        if (const char* all = std::getenv("LC_ALL")) saved_ = all;
        setenv("LC_ALL", GetParam() == 0 ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);
        tfw::JLocale::ResetDefaultForTest();
    }
    void TearDown() override {
        gametest::HeadlessGameFixture::TearDown();
        if (saved_)
            setenv("LC_ALL", saved_->c_str(), 1);
        else
            unsetenv("LC_ALL");
        tfw::JLocale::ResetDefaultForTest();
    }
    std::optional<std::string> saved_;
    std::string Lang() const { return GetParam() == 0 ? "ja" : "en"; }
    static SubForm* TopWindow() { return dynamic_cast<SubForm*>(Top()); }
    static int32_t TopType() {
        SubForm* w = TopWindow();
        return w != nullptr ? w->type_ : -1;
    }
    void Shot(const std::string& name) {
        Frames(1);
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
            host::WritePng(std::filesystem::path(dir) / (name + "-" + Lang() + ".png"), engine->Framebuffer());
    }
    void BackToMap() {
        for (int i = 0; i < 20 && !TopIs(Data().frmGame_.get()); ++i)
            Key(key::Escape);
    }
};

TEST_P(DocsShotsTest, TheNewGameWindowTheMenuTheGameRoomAMachineAndTheMonthReport) {
    BootToTitle();
    EXPECT_EQ(tfw::Language::Get(), GetParam());
    Frames(30);
    Shot("title");
    Key(key::Return);
    Key(key::Return);
    ASSERT_NE(NewGameWindow(), nullptr);
    Frames(10);
    Shot("newgame");
    TypeInNewGameWindow("Cosmo");
    StartFromNewGameWindow();
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 200));
    Frames(3);
    CloseScriptWindows();
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));
    Frames(30);

    Key('x');
    ASSERT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
    Frames(5);
    Shot("mainmenu");
    Key(key::Down);  // build, game room
    Key(key::Return);
    for (int i = 0; i < 20 && TopType() != SubForm::TYPE_GAMEROOM2_TOP; ++i)
        Key(key::Return);  // the first talk
    ASSERT_EQ(TopType(), SubForm::TYPE_GAMEROOM2_TOP);
    Frames(10);
    Shot("gameroom");
    BackToMap();
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));

    // A machine of the opening store, as a tap on it opens its information.
    UserData* u = UserData::GetInstance();
    game::GameMachine* machine = nullptr;
    for (game::GameMachine* m : u->gameMachineList_.List())
        if (m != nullptr && m->GetGameData() != nullptr) {
            machine = m;
            break;
        }
    ASSERT_NE(machine, nullptr);
    game::GameWindowRequest r;
    r.type = SubForm::TYPE_TENANT_INFO_NEWVER;
    r.machine = machine;
    ASSERT_TRUE(game::GameWindowMakers::Push(r));
    Frames(10);
    ASSERT_EQ(TopType(), SubForm::TYPE_TENANT_INFO_NEWVER);
    Shot("machineinfo");
    BackToMap();

    // The month's end: the report over the map.
    bool report = false;
    for (int i = 0; i < 4000 && !report; ++i) {
        engine->RunFrame();
        if (!TopIs(Data().frmGame_.get())) CloseScriptWindows();
        report = u->monthWindowState_ == UserData::MWSTATE_INCOME && u->monthWindowStateCnt_ > 20;
    }
    ASSERT_TRUE(report) << "no month report";
    Shot("monthreport");
}

INSTANTIATE_TEST_SUITE_P(Languages, DocsShotsTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& p) {
                             return std::string(p.param == 0 ? "Japanese" : "English");
                         });

}  // namespace
}  // namespace windowtest
