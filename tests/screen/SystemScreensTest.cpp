// The system screens on the booted content pack, played headless: the title's language button and
// the language panel (a built-in language, the custom pack kept in the data folder), the pack
// download and the template upload through the transmission screen against a loopback server, the
// transmission screen's own outcomes and its worker's end with the screen, the keyboard screen's
// result, the "#" key held on the title, and the window frames the forms draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/TouchEvent.h"
#include "core/Encrypter.h"
#include "core/JThread.h"
#include "core/JarWriter.h"
#include "draw/Graphics.h"
#include "host/PngCodec.h"
#include "host/SystemDialog.h"
#include "localisation/Language.h"
#include "localisation/LanguageConfig.h"
#include "localisation/LanguagePack.h"
#include "localisation/LanguageSwitch.h"
#include "online/GameDefines.h"
#include "screen/BootForm.h"
#include "screen/GameView.h"
#include "screen/HttpForm.h"
#include "screen/KeyboardForm.h"
#include "screen/LanguageForm.h"
#include "screen/SpForm.h"
#include "services/Http.h"
#include "shell/MyConfig.h"
#include "shell/ShellHooks.h"
#include "support/HeadlessGame.h"
// Last: the server's network headers define names the game's headers use.
#include "services/ServiceFixture.h"

namespace shelltest {
namespace {

using game::HttpForm;
using game::KeyboardForm;
using game::LanguageForm;
using tfw::String;
using Server = testsupport::LoopbackServer;

std::string PackText(const std::string& title, const std::string& author) {
    std::string pack = "@title," + title + "\n@language,xx-XX\n@appli,88 - Do not change\n";
    if (!author.empty()) pack += "@author," + author + "\n";
    return pack + "#00001,x\n";
}

/// A player who is still to answer the open list panel: it stays over the frames until the test
/// queues the answer.
struct Deciding : host::IFrontEnd {
    bool AnswerComing() const override { return true; }
};

class SystemScreensTest : public gametest::HeadlessGameFixture {
protected:
    /// Runs frames until `done`, reading and closing the game's notice windows as they come (a
    /// notice is a game dialog, or the device's own where the game has none).
    template <class Done>
    bool RunReading(Done done, int limit) {
        return RunUntil(
            [&] {
                if (TopDialog() != nullptr) {
                    ++notices_;
                    Key(host::key::Return);
                }
                return done();
            },
            limit);
    }
    bool Noticed() const { return notices_ > 0 || Logged("host: dialog 0"); }
    void ClearLog() {
        log.clear();
        notices_ = 0;
    }
    int notices_ = 0;

    void BootToTitle() {
        HeadlessGameFixture::BootToTitle();
        if (engine) engine->AddFrontEnd(&deciding);
    }
    void SetUp() override {
        HeadlessGameFixture::SetUp();
        online::GameDefines::NoLanguageFrom = false;
        LanguageForm::ResetForTest();
        if (!fixtureLanguageFiles_) return;
        // The translators' template and its format: a pack of one record can then be loaded.
        WriteAsset("language_pack_format.txt", "text,10,9\nsoftkey,10,9\n");
        WriteAsset("language_pack_template_en.txt", "1,text,0-1,x\n");
        WriteAsset("language_pack_template_ja.txt", "1,text,0-1,x\n");
        // The packaged language list, which offers Japanese besides English.
        tfw::JarWriter jar;
        const std::string config = "[language settings]\ncode = ja\npriority = 1\nflag = switch\n";
        jar.Add(String(u"config.inf"),
                std::span(reinterpret_cast<const uint8_t*>(config.data()), config.size()));
        tfw::ByteArray dat = jar.ToByteArray();
        tfw::Encrypter::Encode(dat, game::MyConfig::RecordKey());
        WriteAsset("language.dat", std::string(dat.View()));
    }
    void TearDown() override {
        if (HasFailure() && std::getenv("SYS_SCREENS_LOG"))
            for (const std::string& l : log)
                std::cerr << l << "\n";
        HeadlessGameFixture::TearDown();
        server.Stop();
        online::GameDefines::NoLanguageFrom = true;
        LanguageForm::ResetForTest();
    }
    void WriteAsset(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "assets" / "Data" / name, std::ios::binary) << text;
    }
    /// The maker's services and the pack files on a loopback server (before the boot, so the
    /// service object reads its hosts from it).
    void StartServer() {
        ASSERT_TRUE(server.Start([this](const Server::Request& r) { return Serve(r); }));
        const std::string base = server.Base();
        tfw::Config::TOVRA_HOST = String::FromUtf8(base + "/");
        tfw::Config::TOVRA_COMMON_HOST = String::FromUtf8(base + "/common/");
        tfw::Config::TOVRA_QUERY_KEY = servicetest::kKey;
    }
    Server::Reply Serve(const Server::Request& r) {
        if (r.path == "/packs/good.csv") return {200, Server::Bytes(PackText("Testish", "Ann"))};
        if (r.path == "/packs/damaged.csv") return {200, Server::Bytes("@title,Broken\n@appli,7\n")};
        if (r.path == "/packs/shipped.csv") return {200, Server::Bytes(shippedPack)};
        const servicetest::Call c = servicetest::ReadCall(r);
        if (c.cgi == "login.php") return servicetest::Ok("3\n1400000000000\nu1\nf1\n42");
        if (c.cgi == "langpack.php") {
            if (c.plain.count("mode") && c.plain.at("mode") == "check") return servicetest::Ok(checkAnswer);
            return servicetest::Ok("");
        }
        return {404, Server::Bytes("no such file")};
    }
    std::vector<servicetest::Call> LangPackCalls() {
        std::vector<servicetest::Call> calls;
        for (const Server::Request& r : server.Requests()) {
            servicetest::Call c = servicetest::ReadCall(r);
            if (c.cgi == "langpack.php") calls.push_back(c);
        }
        return calls;
    }

    /// The title in English, its language button drawn.
    void TitleInEnglish() {
        BootToTitle();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(
            tfw::LanguageSwitch::SetLanguagePack(tfw::Language::TOVRA_ENGLISH, tfw::ByteArray(), true));
        Frames(2);
        ASSERT_TRUE(tfw::Language::English());
    }
    /// Finger 0 down and up at (x, y), a frame each, then a frame.
    void Tap(int32_t x, int32_t y) {
        host::HostEvent e;
        e.type = host::HostEventType::PointerDown;
        e.finger = 0;
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        feeder.Queue(e);
        engine->RunFrame();
        e.type = host::HostEventType::PointerUp;
        feeder.Queue(e);
        Frames(2);
    }
    /// The language button's middle: 20 in from the game view's top-right corner.
    void TapLanguageButton() { Tap(game::GameView::GetInstance()->GetGameWidth() - 20, 20); }
    /// The pixels about the language button (and nothing of the title's animation).
    std::vector<uint8_t> ButtonArea() const {
        const host::RenderTarget& fb = engine->Framebuffer();
        std::vector<uint8_t> bytes;
        const int32_t bx = game::GameView::GetInstance()->GetGameWidth() - 20;
        for (int32_t y = 8; y < 32; ++y)
            for (int32_t x = bx - 28; x < bx + 20; ++x) {
                const host::Color32 c = fb.At(x, y);
                bytes.insert(bytes.end(), {c.r, c.g, c.b});
            }
        return bytes;
    }
    const host::ListPanelRequest* Panel() const { return engine->PendingListPanel(); }
    bool PanelOpens() {
        return RunUntil([&] { return Panel() != nullptr; }, 20);
    }
    /// Answers the open panel with `code` (and a text), then runs until the title is the top
    /// form again (the boot reloads the program after a language change).
    bool AnswerAndBackToTitle(int32_t code, const char* text = nullptr) {
        Answer(code, text);
        Frames(2);
        return RunUntil([&] { return TopIs(Data().frmTitle_.get()) && Panel() == nullptr; }, 3000);
    }
    int LanguageScreens() const {
        int n = 0;
        game::FormManager* fm = game::FormManager::GetInstance();
        for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
            if (dynamic_cast<LanguageForm*>(fm->GetForm(i).get()) != nullptr) ++n;
        return n;
    }
    bool Logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    void Keep(const std::string& name) {
        host::WritePng(root_ / (name + ".png"), engine->Framebuffer());
        if (const char* keep = std::getenv("ARCADE_SCREENSHOT_DIR"))
            host::WritePng(std::filesystem::path(keep) / (name + ".png"), engine->Framebuffer());
    }

    Deciding deciding;
    Server server;
    std::string checkAnswer = "1";
    std::string shippedPack;            // served as /packs/shipped.csv
    bool fixtureLanguageFiles_ = true;  // false: the content pack's own language files
};

/// The language files as the content pack ships them: its language list, format and templates.
class ShippedLanguageFilesTest : public SystemScreensTest {
protected:
    ShippedLanguageFilesTest() { fixtureLanguageFiles_ = false; }
    /// A line of a shipped template, split into its id, file, position and text.
    std::array<std::string, 4> TemplateLine(const std::string& name, const std::string& file) const {
        std::ifstream in(root_ / "assets" / "Data" / name, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            std::array<std::string, 4> f;
            size_t at = 0;
            for (size_t i = 0; i < 3; ++i) {
                const size_t comma = line.find(',', at);
                if (comma == std::string::npos) break;
                f[i] = line.substr(at, comma - at);
                at = comma + 1;
            }
            f[3] = line.substr(at);
            if (f[1] == file) return f;
        }
        ADD_FAILURE() << name << " has no line of " << file;
        return {};
    }
};

TEST_F(SystemScreensTest, TheLanguageButtonOpensThePanelToJapaneseAndThePanelBackToEnglish) {
    TitleInEnglish();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<uint8_t> english = Screen();

    // The region is the sprite's at half size (48 x 16 drawn as 24 x 8 about the point), which the
    // game view widens by its finger margins (16 across, 8 down) and cuts at its edge: taps just
    // outside that open nothing.
    const int32_t bx = game::GameView::GetInstance()->GetGameWidth() - 20;
    const auto region = game::GameView::GetInstance()->GetComponentId(LanguageForm::BUTTON_TOUCH_ID);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->value, LanguageForm::BUTTON_TOUCH_VALUE);
    EXPECT_EQ((std::array<int32_t, 4>{region->x, region->y, region->width, region->height}),
              (std::array<int32_t, 4>{bx - 12 - 16, 20 - 4 - 8, 240 - (bx - 12 - 16), 8 + 16}));
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{bx - 29, 20}, {bx, 33}}) {
        Tap(x, y);
        EXPECT_EQ(Panel(), nullptr) << x << "," << y;
    }
    EXPECT_EQ(LanguageScreens(), 0);

    // A touch that goes down on the button opens nothing; its release does.
    host::HostEvent down;
    down.type = host::HostEventType::PointerDown;
    down.x = static_cast<float>(game::GameView::GetInstance()->GetGameWidth() - 20);
    down.y = 20;
    const std::vector<uint8_t> released = ButtonArea();
    Frames(3);
    ASSERT_TRUE(ButtonArea() == released) << "the area changes by itself";
    feeder.Queue(down);
    Frames(2);
    EXPECT_EQ(LanguageScreens(), 0);
    EXPECT_FALSE(ButtonArea() == released) << "a pressed button is drawn larger and lighter";
    host::HostEvent up = down;
    up.type = host::HostEventType::PointerUp;
    feeder.Queue(up);
    ASSERT_TRUE(PanelOpens());
    EXPECT_EQ(LanguageScreens(), 1);
    EXPECT_EQ(Panel()->items, (std::vector<std::string>{"English", "日本語"}));
    EXPECT_EQ(Panel()->selected, 0);
    EXPECT_EQ(Panel()->mode, 0);
    Frames(1);
    Keep("language-panel");
    EXPECT_FALSE(Screen() == english) << "the panel is drawn over the title";

    ASSERT_TRUE(AnswerAndBackToTitle(1));
    EXPECT_TRUE(tfw::Language::Japanese());
    EXPECT_EQ(tfw::LanguageSwitch::GetLanguagePackFile(), tfw::Language::TOVRA_JAPANESE);
    EXPECT_EQ(LanguageScreens(), 0);
    Frames(2);
    const std::vector<uint8_t> japanese = Screen();
    EXPECT_FALSE(japanese == english);

    // No button in Japanese; the screen, opened as the button would, goes back to English.
    game::FormManager::GetInstance()->Push(std::make_shared<LanguageForm>());
    ASSERT_TRUE(PanelOpens());
    EXPECT_EQ(Panel()->selected, 1);
    ASSERT_TRUE(AnswerAndBackToTitle(0));
    EXPECT_TRUE(tfw::Language::English());
    Frames(2);
    EXPECT_FALSE(Screen() == japanese) << "the title redrawn in English";

    // The active language again, and a panel that goes back: nothing changes, no reload.
    for (int32_t answer : {0, -9}) {
        bool reloaded = false;
        game::FormManager::GetInstance()->Push(std::make_shared<LanguageForm>());
        ASSERT_TRUE(PanelOpens());
        Answer(answer);
        for (int i = 0; i < 5; ++i) {
            engine->RunFrame();
            if (TopIs(Data().frmBoot_.get())) reloaded = true;
        }
        EXPECT_FALSE(reloaded) << answer;
        EXPECT_TRUE(TopIs(Data().frmTitle_.get())) << answer;
        EXPECT_TRUE(tfw::Language::English()) << answer;
    }
}

// On the content pack's own files: the list offers English and Japanese, the screen switches to
// each and back, a panel that goes back changes nothing; the Japanese template carries the shipped
// texts, and a pack written against the shipped template, downloaded, translates the game's texts.
TEST_F(ShippedLanguageFilesTest, TheLanguageScreenSwitchesAndMakesTemplatesOnTheContentPack) {
    StartServer();
    TitleInEnglish();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<uint8_t> english = Screen();
    const tfw::LanguageConfig* config = tfw::Language::GetLanguageConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->enable_) << "language.dat is read";
    EXPECT_TRUE(config->switchable_);
    const auto format = tfw::Language::GetLangPackFormat(String(u"text"));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->LineCode, u'\n');
    EXPECT_EQ(format->SegCode, u'\t');

    // The first text and soft label, in each template: the same record, in English and Japanese.
    const auto text = TemplateLine("language_pack_template_en.txt", "text");
    const auto textJa = TemplateLine("language_pack_template_ja.txt", "text");
    const auto soft = TemplateLine("language_pack_template_en.txt", "softkey");
    const auto softJa = TemplateLine("language_pack_template_ja.txt", "softkey");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(text[0], "1");
    EXPECT_EQ(textJa[0], "1");
    EXPECT_EQ(soft[0], softJa[0]);
    EXPECT_EQ(tfw::Language::TranslateText(String::FromUtf8(textJa[3]), true).ToUtf8(), text[3]);
    EXPECT_EQ(tfw::Language::TranslateSoftLabel(String::FromUtf8(softJa[3])).ToUtf8(), soft[3]);

    TapLanguageButton();
    ASSERT_TRUE(PanelOpens());
    EXPECT_EQ(Panel()->items, (std::vector<std::string>{"English", "日本語"}));
    EXPECT_EQ(Panel()->selected, 0);
    ASSERT_TRUE(AnswerAndBackToTitle(1));
    EXPECT_TRUE(tfw::Language::Japanese());
    EXPECT_EQ(tfw::LanguageSwitch::GetLanguagePackFile(), tfw::Language::TOVRA_JAPANESE);
    Frames(2);
    const std::vector<uint8_t> japanese = Screen();
    EXPECT_FALSE(japanese == english) << "the title redrawn in Japanese";

    // No button in Japanese: the screen opened as the button would, back to English.
    game::FormManager::GetInstance()->Push(std::make_shared<LanguageForm>());
    ASSERT_TRUE(PanelOpens());
    EXPECT_EQ(Panel()->selected, 1);
    ASSERT_TRUE(AnswerAndBackToTitle(0));
    EXPECT_TRUE(tfw::Language::English());
    EXPECT_EQ(tfw::LanguageSwitch::GetLanguagePackFile(), tfw::Language::TOVRA_ENGLISH);
    Frames(2);
    EXPECT_FALSE(Screen() == japanese) << "the title redrawn in English";
    EXPECT_EQ(tfw::Language::TranslateText(String::FromUtf8(textJa[3]), true).ToUtf8(), text[3]);

    // Going back from the panel: no reload, still English.
    TapLanguageButton();
    ASSERT_TRUE(PanelOpens());
    Answer(-9);
    bool reloaded = false;
    for (int i = 0; i < 5; ++i) {
        engine->RunFrame();
        if (TopIs(Data().frmBoot_.get())) reloaded = true;
    }
    EXPECT_FALSE(reloaded);
    EXPECT_TRUE(TopIs(Data().frmTitle_.get()));
    EXPECT_TRUE(tfw::Language::English());

    // The Japanese template the screen uploads, made from the shipped one (and the shipped list,
    // which holds no other application's packs): its first record is the first text in Japanese
    // (a first record is never a formula), and the soft labels follow the texts.
    String file, made;
    tfw::LanguagePack::MakeLangPackTemplate(true, LanguageForm::TEMPLATE_VERSION, file, made);
    EXPECT_EQ(file.ToUtf8().find("_ja.csv") + 7, file.ToUtf8().size()) << file.ToUtf8();
    const std::string body = made.ToUtf8();
    ASSERT_EQ(textJa[3].find('"'), std::string::npos);
    EXPECT_NE(body.find("\"#00001\",\"" + textJa[3] + "\""), std::string::npos) << body.substr(0, 400);
    EXPECT_NE(body.find("\"#" + std::string(5 - std::min<size_t>(5, soft[0].size()), '0') + soft[0] + "\""),
              std::string::npos);

    // A pack against the shipped template, downloaded: its records land on the game's texts.
    shippedPack = "@title,Testish\n@language,xx-XX\n@appli,88 - Do not change\n#00001,Packed text\n#" +
                  soft[0] + ",Packed label\n";
    TapLanguageButton();
    ASSERT_TRUE(PanelOpens());
    ASSERT_TRUE(
        AnswerAndBackToTitle(LanguageForm::RESULT_DOWNLOAD, (server.Base() + "/packs/shipped.csv").c_str()));
    EXPECT_EQ(tfw::LanguageSwitch::GetLanguagePackFile().ToUtf8(), server.Base() + "/packs/shipped.csv");
    EXPECT_EQ(tfw::Language::TranslateText(String::FromUtf8(textJa[3]), true).ToUtf8(), "Packed text");
    EXPECT_EQ(tfw::Language::TranslateSoftLabel(String::FromUtf8(softJa[3])).ToUtf8(), "Packed label");
}

TEST(LanguageButton, TheAnchorBitsPlaceItTwentyInFromAnEdgeOrInTheMiddle) {
    using G = tfw::ui::Graphics;
    const std::vector<std::pair<int32_t, std::array<int32_t, 2>>> cases{
        {0, {20, 20}},
        {G::ANCHOR_TOP | G::ANCHOR_RIGHT, {221, 20}},
        {G::ANCHOR_CENTER | G::ANCHOR_BOTTOM, {120, 261}},
        {G::ANCHOR_CENTER | G::ANCHOR_RIGHT | G::ANCHOR_MIDDLE | G::ANCHOR_BOTTOM, {120, 140}},
        {G::ANCHOR_LEFT | G::ANCHOR_BOTTOM, {20, 261}},
    };
    for (const auto& [anchor, at] : cases)
        EXPECT_EQ(LanguageForm::ButtonPoint(anchor, 241, 281), at) << anchor;
}

TEST_F(SystemScreensTest, TheHiddenButtonDrawsAndTakesNothing) {
    online::GameDefines::NoLanguageFrom = true;
    TitleInEnglish();
    ASSERT_FALSE(HasFatalFailure());
    TapLanguageButton();
    Frames(2);
    EXPECT_EQ(LanguageScreens(), 0);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(SystemScreensTest, TheCustomPackInTheDataFolderIsOfferedPreselectedAndChosen) {
    StartServer();
    TitleInEnglish();
    ASSERT_FALSE(HasFatalFailure());
    const std::string location = server.Base() + "/packs/good.csv";

    // Downloaded once: kept in the data folder with its location.
    TapLanguageButton();
    ASSERT_TRUE(PanelOpens());
    EXPECT_EQ(Panel()->field.value_or("?"), "");
    ASSERT_TRUE(AnswerAndBackToTitle(LanguageForm::RESULT_DOWNLOAD, location.c_str()));
    EXPECT_TRUE(Logged("host: dialog 3 \"Message\": Data downloaded."))
        << "the sharing question of a new location";
    EXPECT_EQ(tfw::LanguageSwitch::GetLanguagePackFile().ToUtf8(), location);
    EXPECT_EQ(tfw::LanguageSwitch::GetCustomLanguagePackLocation().ToUtf8(), location);

    // Back to English; the panel then offers the kept pack with its author, and preselects it
    // while it is the choice.
    ASSERT_TRUE(tfw::LanguageSwitch::SetLanguagePack(tfw::Language::TOVRA_ENGLISH, tfw::ByteArray(), true));
    Frames(2);
    TapLanguageButton();
    ASSERT_TRUE(PanelOpens());
    EXPECT_EQ(Panel()->items, (std::vector<std::string>{"English", "日本語", "Testish@Ann"}));
    EXPECT_EQ(Panel()->selected, 0);
    EXPECT_EQ(Panel()->field.value_or(""), location);
    ASSERT_TRUE(AnswerAndBackToTitle(2));
    EXPECT_EQ(tfw::LanguageSwitch::GetLanguagePackFile().ToUtf8(), location);
    EXPECT_TRUE(tfw::Language::English());
    game::FormManager::GetInstance()->Push(std::make_shared<LanguageForm>());
    ASSERT_TRUE(PanelOpens());
    EXPECT_EQ(Panel()->selected, 2);
    Answer(-9);
    Frames(3);

    // A kept file that is gone is left out of the list.
    tfw::Storage::Open(tfw::Storage::kFiles, false)->Delete(String(u"_custom_lang_pack.csv"));
    EXPECT_FALSE(tfw::Storage::Exists(tfw::Storage::kFiles, String(u"_custom_lang_pack.csv")));
    EXPECT_EQ(LanguageForm::OfferedLanguages().size(), 2u);
}

TEST_F(SystemScreensTest, DownloadsThatFailOrAreDamagedLeaveTheLanguageAndReopenThePanel) {
    StartServer();
    TitleInEnglish();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<uint8_t> english = Screen();

    // Not there: the panel again in its mode for a failed download, with the same location,
    // under a notice of the error.
    const std::string missing = server.Base() + "/packs/missing.csv";
    TapLanguageButton();
    ASSERT_TRUE(PanelOpens());
    Answer(LanguageForm::RESULT_DOWNLOAD, missing.c_str());
    ASSERT_TRUE(RunReading([&] { return dynamic_cast<HttpForm*>(Top()) != nullptr; }, 5));
    Keep("transmission");
    EXPECT_FALSE(Screen() == english) << "the indicator is drawn";
    ASSERT_TRUE(RunReading([&] { return Panel() != nullptr; }, 600));
    EXPECT_EQ(Panel()->mode, 1);
    EXPECT_EQ(Panel()->field.value_or(""), missing);
    EXPECT_TRUE(Noticed()) << "a notice of the failed transmission";
    EXPECT_EQ(LanguageScreens(), 1);

    // Damaged: the switch's own error, the language and the choice as they were, no reload.
    const String before = tfw::LanguageSwitch::GetLanguagePackFile();
    const std::string damaged = server.Base() + "/packs/damaged.csv";
    ClearLog();
    Answer(LanguageForm::RESULT_DOWNLOAD, damaged.c_str());
    bool reloaded = false;
    for (int i = 0; i < 600 && !(TopIs(Data().frmTitle_.get()) && Panel() == nullptr && i > 3); ++i) {
        engine->RunFrame();
        if (TopIs(Data().frmBoot_.get())) reloaded = true;
    }
    EXPECT_FALSE(reloaded);
    EXPECT_TRUE(Logged("\"Error\"")) << "the switch reports the damaged pack";
    EXPECT_EQ(tfw::LanguageSwitch::GetLanguagePackFile(), before);
    EXPECT_TRUE(tfw::LanguageSwitch::GetCustomLanguagePackLocation().IsNull());
    EXPECT_FALSE(tfw::Storage::Exists(tfw::Storage::kFiles, String(u"_custom_lang_pack.csv")));
    EXPECT_TRUE(tfw::Language::English());
}

TEST_F(SystemScreensTest, TheTemplateUploadAsksTheServiceUploadsAndOpensItsPage) {
    StartServer();
    TitleInEnglish();
    ASSERT_FALSE(HasFatalFailure());

    struct Case {
        const char* name;
        std::string check;  // the service's answer to "should it be uploaded"
        size_t calls;       // check, then the upload when asked for
        bool opened;
    };
    const std::vector<Case> cases{
        {"wanted", "1", 2, true}, {"known", "0", 1, true}, {"refused", "NG", 1, false}};
    for (const Case& c : cases) {
        server.ClearRequests();
        checkAnswer = c.check;
        const size_t urls = engine->OpenedURLs().size();
        ClearLog();
        TapLanguageButton();
        ASSERT_TRUE(PanelOpens()) << c.name;
        Answer(LanguageForm::RESULT_TEMPLATE, "ja");
        ASSERT_TRUE(RunReading([&] { return TopIs(Data().frmTitle_.get()) && Panel() == nullptr; }, 600));
        Frames(2);
        const std::vector<servicetest::Call> calls = LangPackCalls();
        ASSERT_EQ(calls.size(), c.calls) << c.name;
        EXPECT_EQ(calls[0].plain.at("mode"), "check");
        EXPECT_EQ(calls[0].plain.at("ver"), "104");
        EXPECT_NE(calls[0].plain.at("file").find("_ja"), std::string::npos) << calls[0].plain.at("file");
        if (c.calls == 2) {
            EXPECT_EQ(calls[1].plain.at("mode"), "set");
            EXPECT_EQ(calls[1].plain.at("hash"), calls[0].plain.at("hash"));
            const std::string body(calls[1].body.begin(), calls[1].body.end());
            EXPECT_EQ(std::to_string(LanguageForm::TextHash(String::FromUtf8(body))),
                      calls[0].plain.at("hash"));
            EXPECT_NE(body.find("\"#00001\",\"x\""), std::string::npos) << body;
        }
        EXPECT_EQ(engine->OpenedURLs().size(), urls + (c.opened ? 1 : 0)) << c.name;
        if (c.opened) {
            EXPECT_NE(engine->OpenedURLs().back().find("/common/com/cgi/langpack.php?file="),
                      std::string::npos);
        }
        EXPECT_EQ(Noticed(), !c.opened) << c.name << ": a failure's notice";
        EXPECT_TRUE(tfw::Language::English());
    }

    // The help page opens in the browser.
    TapLanguageButton();
    ASSERT_TRUE(PanelOpens());
    Answer(LanguageForm::RESULT_HELP);
    Frames(3);
    EXPECT_NE(engine->OpenedURLs().back().find("/language_pack_en.html"), std::string::npos);
}

TEST_F(SystemScreensTest, WithoutAServiceHostTheUploadAndTheDownloadFailAndChangeNothing) {
    TitleInEnglish();
    ASSERT_FALSE(HasFatalFailure());
    TapLanguageButton();
    ASSERT_TRUE(PanelOpens());
    Answer(LanguageForm::RESULT_TEMPLATE, "ja");
    ASSERT_TRUE(RunReading([&] { return TopIs(Data().frmTitle_.get()) && Panel() == nullptr; }, 600));
    EXPECT_TRUE(Noticed());
    EXPECT_TRUE(engine->OpenedURLs().empty());

    // An empty location downloads nothing: the panel again.
    TapLanguageButton();
    ASSERT_TRUE(PanelOpens());
    Answer(LanguageForm::RESULT_DOWNLOAD, "");
    ASSERT_TRUE(RunReading([&] { return Panel() != nullptr; }, 600));
    EXPECT_EQ(Panel()->mode, 1);
    Answer(-9);
    Frames(3);
    EXPECT_TRUE(tfw::Language::English());
    EXPECT_EQ(tfw::LanguageSwitch::GetLanguagePackFile(), tfw::Language::TOVRA_ENGLISH);
}

// A form that only records whether the transmission's result reached it.
struct Outcome {
    int results = 0;
    bool succeed = false;
    String error;
    bool exception = false;
    std::any value;
};

TEST_F(SystemScreensTest, TransmissionOutcomesWithAndWithoutItsOwnErrorNotice) {
    StartServer();
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    const std::string missing = server.Base() + "/packs/missing.csv";
    struct Case {
        const char* name;
        int work;  // 0 none, 1 a value left, 2 a failed request, 3 an error before any request
        bool processError;
        bool succeed;
        bool notice;
    };
    const std::vector<Case> cases{{"no work", 0, true, true, false},
                                  {"value", 1, true, true, false},
                                  {"failed request, notice", 2, true, false, true},
                                  {"failed request, result", 2, false, false, false},
                                  {"no request, result", 3, false, false, false}};
    for (const Case& c : cases) {
        tfw::Http::PopErrorText();
        Outcome out;
        HttpForm::HttpMethod work;
        if (c.work == 1) work = [](HttpForm&, HttpForm::ResultData& d) { d.Add(String(u"n"), 7); };
        if (c.work == 2)
            work = [&](HttpForm&, HttpForm::ResultData&) {
                tfw::Http::Connect(String::FromUtf8(missing), tfw::ByteArray(), false);
            };
        if (c.work == 3) work = [](HttpForm&, HttpForm::ResultData&) { throw std::runtime_error("before"); };
        auto form = std::make_shared<HttpForm>(work, [&](HttpForm&, HttpForm::ResultData& d) {
            ++out.results;
            out.succeed = d.Succeed();
            out.error = d.Error();
            out.exception = static_cast<bool>(d.Exception());
            out.value = d.Get(String(u"n"));
        });
        form->SetProcessError(c.processError);
        ClearLog();
        game::FormManager::GetInstance()->Push(form);
        ASSERT_TRUE(RunReading([&] { return TopIs(Data().frmTitle_.get()); }, 600)) << c.name;
        EXPECT_EQ(form->ThreadState(), HttpForm::THSTATE_NONE) << c.name;
        EXPECT_EQ(out.results, c.notice ? 0 : 1) << c.name;
        EXPECT_EQ(Noticed(), c.notice) << c.name;
        if (out.results == 0) continue;
        EXPECT_EQ(out.succeed, c.succeed) << c.name;
        EXPECT_EQ(out.exception, !c.succeed) << c.name;
        if (c.work == 1) {
            EXPECT_EQ(std::any_cast<int>(out.value), 7);
        }
        if (c.work == 2) {
            EXPECT_FALSE(out.error.IsNullOrEmpty()) << "the request's error text";
        }
        if (c.succeed) {
            EXPECT_TRUE(out.error.IsNull()) << c.name;
        }
    }
}

TEST_F(SystemScreensTest, TheIndicatorsTextAndTurnByFrame) {
    const std::vector<std::pair<int32_t, const char16_t*>> texts{
        {0, u"Transmission"},   {3, u"Transmission"},     {4, u"Transmission."},
        {8, u"Transmission.."}, {15, u"Transmission..."}, {16, u"Transmission"}};
    for (const auto& [frame, text] : texts)
        EXPECT_EQ(HttpForm::ConnectText(frame), String(text)) << frame;
    EXPECT_EQ(HttpForm::ConnectAngle(0), 0);
    EXPECT_EQ(HttpForm::ConnectAngle(1), 0);
    EXPECT_EQ(HttpForm::ConnectAngle(2), 30);
    EXPECT_EQ(HttpForm::ConnectAngle(3), 30);
}

TEST_F(SystemScreensTest, AScreenClosedOrAProgramEndedWhileItsWorkWaitsEndsTheWork) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    std::atomic<int> ended{0};
    int results = 0;
    // A work that would wait for ever: only the screen's end stops it.
    auto work = [&](HttpForm&, HttpForm::ResultData&) {
        struct End {
            std::atomic<int>& n;
            ~End() { ++n; }
        } end{ended};
        tfw::JThread::Sleep(-1);
    };
    auto result = [&](HttpForm&, HttpForm::ResultData&) { ++results; };

    // The back key is the screen's while it works; every form removed ends it.
    auto form = std::make_shared<HttpForm>(work, result);
    game::FormManager::GetInstance()->Push(form);
    Frames(3);
    EXPECT_EQ(form->ThreadState(), HttpForm::THSTATE_RUN);
    log.clear();
    Key(host::key::Escape);
    EXPECT_TRUE(TopIs(form.get()));
    EXPECT_FALSE(Logged("host: dialog")) << "no quit question while it works";
    game::FormManager::GetInstance()->Pop(form.get());
    Frames(3);
    EXPECT_EQ(ended.load(), 1);
    EXPECT_EQ(results, 0);
    EXPECT_TRUE(TopIs(Data().frmTitle_.get()));
    form.reset();

    // The program ends with another one waiting.
    game::FormManager::GetInstance()->Push(std::make_shared<HttpForm>(work, result));
    Frames(3);
    Stop();
    EXPECT_EQ(ended.load(), 2);
    EXPECT_EQ(results, 0);
}

TEST_F(SystemScreensTest, TheKeyboardScreenKeepsTheEntryTheDefaultOrTheChange) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* name;
        int32_t answer;
        const char* typed;
        std::u16string result;
        bool change;
    };
    const std::vector<Case> cases{{"cancelled", 8, nullptr, u"Taro", false},
                                  {"unchanged", 1, nullptr, u"Taro", true},
                                  {"changed", 1, "Hanako", u"Hanako\b", true}};
    for (const Case& c : cases) {
        std::shared_ptr<KeyboardForm> form =
            KeyboardForm::MakeKeyboardForm(5, String(u"名前"), String(u"Taro"), 8);
        EXPECT_EQ(form->InputID(), 5);
        EXPECT_TRUE(form->ResultText().IsNull());
        Answer(c.answer, c.typed);
        game::FormManager::GetInstance()->Push(form);
        ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmTitle_.get()); }, 20)) << c.name;
        EXPECT_EQ(form->ResultText(), String(c.result.c_str())) << c.name;
        EXPECT_EQ(form->IsChange(), c.change) << c.name;
    }
}

TEST_F(SystemScreensTest, ThePoundKeyHeldOnTheTitleOpensTheSupportScreenOnceInItsFrame) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    Frames(2);
    const std::vector<uint8_t> title = Screen();
    auto supports = [] {
        int n = 0;
        game::FormManager* fm = game::FormManager::GetInstance();
        for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
            if (dynamic_cast<game::SpForm*>(fm->GetForm(i).get()) != nullptr) ++n;
        return n;
    };
    host::HostEvent down;
    down.type = host::HostEventType::KeyDown;
    down.key = '#';
    feeder.Queue(down);
    Frames(80);
    EXPECT_EQ(supports(), 0) << "80 held frames are not yet enough";
    Frames(1);
    EXPECT_EQ(supports(), 1);
    Frames(200);  // still held
    EXPECT_EQ(supports(), 1);
    Keep("support");
    const std::vector<uint8_t> support = Screen();
    EXPECT_FALSE(support == title);

    // The frame the window painter draws: the form drawn without it differs.
    std::function<void(tfw::ui::Graphics&, int32_t, int32_t, int32_t, const String&, int32_t)> frame =
        game::ShellHooks::DrawWindow;
    ASSERT_TRUE(frame);
    game::ShellHooks::DrawWindow = nullptr;
    Frames(2);
    EXPECT_FALSE(Screen() == support) << "the support screen draws its window frame";
    game::ShellHooks::DrawWindow = frame;
}

}  // namespace
}  // namespace shelltest
