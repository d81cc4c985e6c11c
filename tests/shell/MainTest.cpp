// The game's application object on the headless host: the start, the frame's failure path with
// and without a game in progress, the support screen's key, the jingle and the music rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Canvas.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/JarWriter.h"
#include "core/NotPermitException.h"
#include "core/Storage.h"
#include "core/RecordStore.h"
#include "draw/Font.h"
#include "draw/Graphics.h"
#include "host/Engine.h"
#include "host/FrontEnd.h"
#include "host/HostEvent.h"
#include "host/HostLog.h"
#include "cloud/TalkingDataGA.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/Starter.h"
#include "resources/ResourceManager.h"
#include "resources/SoundBase.h"
#include "resources/SoundPlayer.h"
#include "screen/BootForm.h"
#include "services/DisplayMetrics.h"
#include "services/TovraPlugin.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/Main.h"
#include "shell/MyConfig.h"
#include "support/GameStateFixture.h"

namespace shelltest {
namespace {

using game::AppData;
using game::FormManager;
using tfw::String;

/// A form whose update fails, from its `failAt`-th update on.
class FailingForm : public game::MyFormBase {
public:
    // With the default of 1 the first update throws; with 3 two updates succeed first, which
    // leaves a test time to send input.
    explicit FailingForm(int failAt = 1) : MyFormBase(AppData::FORMID_TITLE), failAt_(failAt) {}
    bool Update() override {
        // The count goes up before the comparison, so once the limit is reached every later update
        // throws as well.
        if (++updates_ >= failAt_) throw tfw::InvalidOperationException("boom");
        return true;
    }
    int failAt_;
    int updates_ = 0;
    // The error log lists forms by this text; the log test expects it as the last line.
    String ToString() const override { return String(u"FailingForm:"); }
};

/// The boot form without its loader thread: only the system save of its start.
class IdleBoot : public game::BootForm {
public:
    // Calls MyFormBase::Init directly and so passes over BootForm's own Init. StartSystemSave is
    // still needed, because the tests read sysSave_.
    bool Init() override {
        MyFormBase::Init();
        apdat_->StartSystemSave();
        return true;
    }
};

/// Input for the engine: each `Next` entry is one frame's events.
class Feed : public host::IFrontEnd {
public:
    // Hands over one queued entry per call. With nothing queued `out` is left as it is, and an
    // empty entry stands for a frame without input.
    void PollEvents(int64_t, std::vector<host::HostEvent>& out) override {
        if (frames_.empty()) return;
        for (auto& e : frames_.front())
            out.push_back(e);
        // Erased only after its events were copied out, so the next call starts at the following
        // entry.
        frames_.erase(frames_.begin());
    }
    void Next(std::vector<host::HostEvent> events) { frames_.push_back(std::move(events)); }

private:
    std::vector<std::vector<host::HostEvent>> frames_;
};

/// A sound whose state the test sets; it notes its starts and stops.
class FakeSound : public tfw::SoundBase {
public:
    // There is no sound data behind it: the state stays NO_DATA until Play is called or a test
    // sets it.
    explicit FakeSound(int32_t type) : SoundBase(nullptr, type, 0) {}
    void Play(int32_t, bool) override {
        ++plays;
        state = PLAYING;
    }
    // Ignored, because the tests read volumes from SoundPlayer and not from the single sounds.
    void SetVolume(int32_t, bool) override {}
    // A stopped sound reports PAUSED, the same state the jingle test sets by hand to end the
    // jingle.
    void Stop() override {
        ++stops;
        state = PAUSED;
    }
    int32_t GetState() override { return state; }
    int32_t state = NO_DATA;
    int plays = 0;
    int stops = 0;
};

// Owns the program under test. Each test calls Start itself, so it can prepare files, static
// settings or a start-up failure beforehand.
class MainTest : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        // The sink captures this fixture, so TearDown must take it out before the fixture is
        // destroyed.
        host::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        // The engine may be gone already, or never made if a test stopped early. It goes before
        // the application, which was attached to it by reference.
        if (engine) engine->Shutdown();
        engine.reset();
        app.reset();
        tfw::SoundPlayer::Reset();
        // Removed after the engine's shutdown, so lines logged while shutting down still find a
        // living `log`.
        host::SetLogSink(nullptr);
        tfw::TovraPlugin::ResetForTest();
        tfw::DisplayMetrics::Reset();
        gametest::GameStateFixture::TearDown();
    }
    // Brings up engine, input and application, then swaps the boot form before any frame has run.
    void Start() {
        host::EngineSettings s;
        s.width = 240;
        s.height = 280;
        s.dataRoot = root_ / "engine";
        engine = std::make_unique<host::Engine>(std::move(s));
        // The engine gets only a pointer; the feed belongs to the fixture and has to outlive the
        // engine.
        engine->AddFrontEnd(&feed);
        app = std::make_unique<game::Main>();
        engine->Attach(*app);
        // The frame's own paths are tested here: the boot keeps to its system save (the loading
        // is tested with the content pack in BootTest).
        auto idle = std::make_shared<IdleBoot>();
        // The same object goes into AppData and onto the form stack, so tests can compare the top
        // form with frmBoot_.
        AppData::GetInstance()->frmBoot_ = idle;
        FormManager::GetInstance()->ChangeCurrentForm(idle, false);
    }
    /// Runs up to `n` frames; false once the program ended.
    bool Run(int n) {
        // Stops at the first frame that reports the end. A false from Run(5) therefore means the
        // program ended within five frames, not exactly on the fifth.
        for (int i = 0; i < n; ++i)
            if (!engine->RunFrame()) return false;
        return true;
    }
    // Looks for a part of a line, since the logged lines can carry a prefix such as "host: ".
    bool Logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // The position in the list is the sound's number, so the ninth sound added is number 8. Each
    // sound has its own allocation, so the returned reference stays valid while the list grows.
    FakeSound& AddSound(int32_t type) {
        AppData* data = AppData::GetInstance();
        if (!data->resSound_) data->resSound_ = std::make_unique<tfw::ResourceManager>();
        data->resSound_->sound.push_back(std::make_unique<FakeSound>(type));
        return static_cast<FakeSound&>(*data->resSound_->sound.back());
    }

    std::vector<std::string> log;
    Feed feed;
    std::unique_ptr<game::Main> app;
    // Declared after `feed` and `app`, so even without TearDown it would be destroyed before the
    // two objects it refers to.
    std::unique_ptr<host::Engine> engine;
};

/// A form that paints the whole screen one colour.
class PaintingForm : public game::MyFormBase {
public:
    PaintingForm() : MyFormBase(AppData::FORMID_TITLE) {}
    void Draw(tfw::ui::Graphics* g) override {
        // Draw may be called without a graphics object; there is nothing to paint on then.
        if (g == nullptr) return;
        g->SetColor(200, 30, 30);
        g->FillRect(0, 0, 240, 280);
    }
};

TEST_F(MainTest, WhenTheLastFormIsGoneTheLastDrawnScreenStays) {
    Start();
    ASSERT_TRUE(Run(2));
    FormManager::GetInstance()->ChangeCurrentForm(std::make_shared<PaintingForm>(), false);
    ASSERT_TRUE(Run(3));
    // Makes sure the colour really reached the framebuffer, or the comparison at the end would
    // prove nothing.
    ASSERT_EQ(engine->Framebuffer().At(120, 140).r, 200);
    // The quit's yes empties the stack; the frames that remain draw no blank screen.
    tfw::Canvas::GetInstance()->SetBackground(tfw::ui::Graphics::GetColorOfRGB(255, 255, 255));
    // The background is white by now, so a cleared frame would read 255,255,255 and not the form's
    // 200,30,30.
    FormManager::GetInstance()->RemoveAllForms();
    // The result is ignored on purpose: the program may end once the stack is empty, and only the
    // pixels matter here.
    Run(2);
    const host::Color32 c = engine->Framebuffer().At(120, 140);
    EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), (std::array<int, 3>{200, 30, 30}));
}

TEST_F(MainTest, AHeadlessStartLeavesTheBootFormCurrentOnABlackGameArea) {
    Start();
    ASSERT_TRUE(Run(3));
    FormManager* fm = FormManager::GetInstance();
    ASSERT_EQ(fm->GetFormsNum(), 1);
    EXPECT_EQ(fm->GetTopForm(), AppData::GetInstance()->frmBoot_);
    EXPECT_EQ(fm->GetTopForm()->GetProcessMode(), tfw::FormBase::kRunning);
    // The first run made the four records and holds the default system save.
    EXPECT_EQ(tfw::RecordStore::OpenRecordStore(0).GetNumRecords(), 4);
    ASSERT_TRUE(AppData::GetInstance()->sysSave_.has_value());
    EXPECT_EQ((*AppData::GetInstance()->sysSave_->ints)[AppData::SYSSAVEI_VER], 104);
    EXPECT_EQ(app->GetViewport(), (std::array<int32_t, 2>{240, 280}));
    // The mask drops the top byte and compares the 24 colour bits alone.
    EXPECT_EQ(static_cast<uint32_t>(tfw::Canvas::GetInstance()->GetBackground()) & 0xFFFFFFu, 0u);
    // The game's configuration is in force and the host is asked for 20 frames a second.
    EXPECT_EQ(tfw::Config::PID, 88);
    EXPECT_EQ(engine->TargetFrameRate(), 20);
    // Two opposite corners and the middle of the 240 by 280 screen.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{120, 140}, std::pair{239, 279}}) {
        const host::Color32 c = engine->Framebuffer().At(x, y);
        EXPECT_EQ(c.r + c.g + c.b, 0) << x << "," << y;
    }
}

TEST_F(MainTest, TheStartBringsUpTheOnlineLayerAndEachFrameGivesItTheProductId) {
    // A value other than 88, so that finding 88 later shows the frames wrote it.
    online::GameDefines::GAME_ID = 25;
    Start();
    host::SceneObject* global = engine->Objects().Find("GlobalScripts");
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->ComponentCount(), 8);
    EXPECT_TRUE(online::Globals::Instance().MStarter);
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(online::GameDefines::GAME_ID, 88);
    EXPECT_TRUE(std::filesystem::exists(root_ / "engine" / "configure.set"));  // the server choice wrote it
    EXPECT_EQ(engine->TargetFrameRate(), 20);  // the game's own rate, set every frame, wins

    // The quit request goes to the SDK when it handles quitting, and the program goes on.
    online::TalkingDataGA::ClearCalls();
    online::GameDefines::B_NeedCallSDKQuit = true;
    EXPECT_FALSE(FormManager::GetInstance()->DoTerminationDialog());
    ASSERT_EQ(online::TalkingDataGA::Calls().size(), 1u);
    EXPECT_EQ(online::TalkingDataGA::Calls()[0].method, "_Do_SDKCallQuit");
    EXPECT_TRUE(Logged("[Warning]  DoTerminationDialog"));
    // These settings are static and would otherwise carry over into later tests.
    online::GameDefines::ResetForTest();
    online::TalkingDataGA::ClearCalls();
}

// The packaged master-data archive with these entries, scrambled as packaged archives are.
void PackXls(const std::filesystem::path& file,
             const std::vector<std::pair<std::string, std::string>>& entries, bool garbage = false) {
    // The garbage is scrambled like a real archive, so the reader gets through the decoding and
    // fails on the content.
    tfw::ByteArray bytes = tfw::ByteArray::CopyOf(std::string_view("not an archive"));
    if (!garbage) {
        tfw::JarWriter jar;
        for (const auto& [name, text] : entries)
            jar.Add(tfw::String(name.c_str()),
                    std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        bytes = jar.ToByteArray();
    }
    // Scrambles the bytes in place with the key the game itself uses, so this has to come after
    // the archive is complete.
    tfw::Encrypter::Encode(bytes, game::MyConfig::RecordKey());
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the scrambled bytes as they are; text mode could alter line-end bytes on
    // some platforms.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.Span().data()), static_cast<std::streamsize>(bytes.Size()));
}

TEST_F(MainTest, TheStartReadsTheSoftKeyAndTextTablesOfTheMasterDataArchive) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        bool garbage;
        bool softkeys;
        bool texts;
        bool japanese = false;
    };
    const std::string softkey = "ソフト試験\tSoftTest\n";
    // Each row is the source text, a tab and the translation. The doubled backslash puts a
    // backslash and an n into the file, not a line break. The first row must translate even with a
    // blank line and an empty column further down.
    const std::string text = "一行目\\n二行目\tTwo lines\n\n空欄\t\tkept\n";
    const std::vector<Case> cases{
        {"both tables", {{"softkey.txt", softkey}, {"text.txt", text}}, false, true, true},
        {"no soft keys", {{"text.txt", text}}, false, false, true},
        {"not an archive", {}, true, false, false},
        // Both tables translate the Japanese texts: a Japanese player keeps the texts themselves.
        {"Japanese", {{"softkey.txt", softkey}, {"text.txt", text}}, false, false, false, true},
    };
    for (const Case& c : cases) {
        // Has to be written before Start, which is when the tables are read.
        PackXls(root_ / "assets" / "Data" / "xls.dat", c.entries, c.garbage);
        tfw::Language::SetPriorityLanguage(c.japanese ? 0 : 1);
        Start();
        ASSERT_TRUE(Run(2)) << c.name;
        // A missing table or an unreadable archive must not stop the start: the boot form is
        // current in every case.
        EXPECT_EQ(FormManager::GetInstance()->GetTopForm(), AppData::GetInstance()->frmBoot_) << c.name;
        // Compared with a flag, so a case without the table also proves that no translation is
        // left from the case before.
        EXPECT_EQ(tfw::Language::TranslateSoftLabel(u"ソフト試験") == String(u"SoftTest"), c.softkeys)
            << c.name;
        // The two characters backslash and n in a text line are a line break.
        EXPECT_EQ(tfw::Language::TranslateText(u"一行目\n二行目", false) == String(u"Two lines"), c.texts)
            << c.name;
        engine->Shutdown();
        engine.reset();
        app.reset();
        // Calls the base fixture by name to get fresh folders and game state for the next case.
        // MainTest's own TearDown would also remove the log sink.
        gametest::GameStateFixture::TearDown();
        gametest::GameStateFixture::SetUp();
    }
}

TEST_F(MainTest, TheStartReadsTheBanWordListAStepAFrame) {
    struct Case {
        const char* name;
        const char* file;  ///< null: no list file
        std::vector<String> words;
    };
    const std::vector<Case> cases{
        {"a list", "\xEF\xBB\xBFng1\xE3\x80\x81ng2", {String(u"ng1"), String(u"ng2")}},
        {"no list file", nullptr, {String(u"")}},
    };
    for (const Case& c : cases) {
        game::StreamingData& data = game::StreamingData::GetInstance();
        // The list lives in a singleton, so it is emptied first; what is found later was read by
        // this run.
        data.SetBanWords(std::nullopt);
        // Read two bytes a step: the list arrives over several frames.
        data.SetSliceBytesForTest(2);
        if (c.file != nullptr) {
            std::filesystem::create_directories(root_ / "assets" / "StreamingAssets");
            std::ofstream(root_ / "assets" / "StreamingAssets" / "banwords.txt", std::ios::binary) << c.file;
        }
        Start();
        // The loader exists right after Start, before any frame has read a step.
        ASSERT_NE(app->BanWordLoader(), nullptr) << c.name;
        // The file has 12 bytes, so at two bytes a step it takes six steps and 20 frames are
        // plenty. The steps also cut through the byte order mark and the separator.
        ASSERT_TRUE(Run(20)) << c.name;
        EXPECT_EQ(app->BanWordLoader(), nullptr) << c.name;
        EXPECT_EQ(data.BanWords(), std::optional(c.words)) << c.name;
        // With no file the empty word must match nothing, although an empty string is found in
        // every text.
        EXPECT_EQ(data.CheckIfHaveBanWord(String(u"a ng2 store")), c.file != nullptr) << c.name;
        // The singleton outlives the engine, so both settings are undone by hand for the next
        // case.
        data.SetBanWords(std::nullopt);
        data.SetSliceBytesForTest(0);
        engine->Shutdown();
        engine.reset();
        app.reset();
        gametest::GameStateFixture::TearDown();
        gametest::GameStateFixture::SetUp();
    }
}

TEST_F(MainTest, AFailingFrameWithoutAGameShowsTheErrorAndEndsWithoutALog) {
    Start();
    ASSERT_TRUE(Run(2));
    FormManager::GetInstance()->Push(std::make_shared<FailingForm>());
    // Only the system save is filled and save_ is not set here, which makes this a failure without
    // a game in progress.
    AppData::GetInstance()->InitSystemSaveData();
    EXPECT_FALSE(Run(5));
    EXPECT_TRUE(Logged("dialog 0 \"Error\": An error has occurred."));
    EXPECT_EQ((*AppData::GetInstance()->sysSave_->strs)[AppData::SYSSAVES_ERROR], String(u""));
}

TEST_F(MainTest, AFailingFrameDuringAGameKeepsTheTailOfTheErrorLog) {
    Start();
    ASSERT_TRUE(Run(2));
    AppData* data = AppData::GetInstance();
    // The records must exist before the failure, because the log is read back from storage at the
    // end.
    ASSERT_TRUE(data->CreateSystemRecords());
    // A save image in memory is what counts as a game in progress.
    data->save_ = AppData::NewSaveImage();
    (*data->sysSave_->strs)[AppData::SYSSAVES_ERROR] = String(std::u16string(1000, u'o'));
    FormManager::GetInstance()->Push(std::make_shared<FailingForm>());
    // The old log has 1000 characters and the checked ending alone has 29. Together they pass the
    // limit of 1024, so the oldest characters are cut and the newest are kept.
    EXPECT_FALSE(Run(5));
    const String& tail = (*data->sysSave_->strs)[AppData::SYSSAVES_ERROR];
    EXPECT_EQ(tail.Length(), 1024);
    // The message comes first, then the stack from the bottom form to the top one.
    EXPECT_TRUE(tail.EndsWith(u"boom:BootForm:0\nFailingForm:\n")) << tail;
    // It was written.
    AppData reader;
    // A second AppData reads from storage, so this shows the stored log and not the one in memory.
    ASSERT_TRUE(reader.LoadSystem());
    EXPECT_EQ((*reader.sysSave_->strs)[AppData::SYSSAVES_ERROR], tail);
}

/// A form whose update finds the storage refused.
class RefusedForm : public game::MyFormBase {
public:
    RefusedForm() : MyFormBase(AppData::FORMID_TITLE) {}
    bool Update() override {
        throw tfw::NotPermitException(tfw::NotPermitException::PermissionType::Storage, String(u"read-only"));
    }
};

TEST_F(MainTest, ARefusedStorageAsksForThePermissionAndRecordsNothing) {
    Start();
    ASSERT_TRUE(Run(2));
    AppData* data = AppData::GetInstance();
    // With a game in progress an ordinary failure would be logged, so the empty log below shows
    // that a refused storage takes another way.
    data->save_ = AppData::NewSaveImage();
    FormManager::GetInstance()->Push(std::make_shared<RefusedForm>());
    EXPECT_FALSE(Run(5));
    EXPECT_TRUE(Logged("host: dialog 0 "));
    EXPECT_FALSE(Logged("An error has occurred."));
    EXPECT_EQ((*data->sysSave_->strs)[AppData::SYSSAVES_ERROR], String(u""));
    // The dialog names the folder, the log says why, and the run ends with status 1.
    EXPECT_TRUE(Logged(tfw::Storage::DataPath().ToUtf8()));
    EXPECT_TRUE(Logged("arcade: the game could not start: "));
    EXPECT_TRUE(Logged("read-only"));
    EXPECT_EQ(app->ExitStatus(), 1);
}

TEST_F(MainTest, ThePoundKeyHeldWhenAFrameFailsLeavesTheSupportScreen) {
    std::exception_ptr seen;
    std::shared_ptr<game::MyFormBase> support = std::make_shared<game::MyFormBase>(AppData::FORMID_RANK);
    // The maker receives the exception of the failed frame, and the form it returns replaces the
    // whole stack.
    game::Main::SetSupportFormMaker([&](std::exception_ptr e) {
        seen = e;
        return support;
    });
    Start();
    ASSERT_TRUE(Run(2));
    // Pushing a form forgets the held keys, so the key goes down after the push.
    FormManager::GetInstance()->Push(std::make_shared<FailingForm>(3));
    ASSERT_TRUE(Run(1));
    host::HostEvent pound;
    pound.type = host::HostEventType::KeyDown;
    pound.key = '#';
    // Only a key-down is sent, so the key is still held when the update throws.
    feed.Next({pound});
    // True here means the program goes on; without the key a failing frame ends it.
    ASSERT_TRUE(Run(6));
    EXPECT_TRUE(seen);
    ASSERT_EQ(FormManager::GetInstance()->GetFormsNum(), 1);
    EXPECT_EQ(FormManager::GetInstance()->GetTopForm(), support);
}

TEST_F(MainTest, AStartUpStorageFailureIsReportedByTheFirstFrame) {
    // Handed over before the application exists. Start itself still succeeds, and the error comes
    // up when the first frame runs.
    game::Main::ReportStartupFailure(std::make_exception_ptr(tfw::IOException("no record storage")));
    Start();
    EXPECT_FALSE(Run(5));
    EXPECT_TRUE(Logged("dialog 0 \"Error\": An error has occurred."));
}

TEST_F(MainTest, TheMusicReturns21FramesAfterTheJingleStops) {
    Start();
    ASSERT_TRUE(Run(1));
    AppData* data = AppData::GetInstance();
    data->InitSystemSaveData();
    // Numbers 0 to 6 are of type 0 and number 7 is of type 1, so the jingle added next gets number
    // 8.
    for (int i = 0; i < 8; ++i)
        AddSound(i < 7 ? 0 : 1);
    FakeSound& jingle = AddSound(1);
    tfw::SoundPlayer& player = tfw::SoundPlayer::GetInstance();
    data->PlayJingle(8);
    EXPECT_EQ(jingle.plays, 1);
    // The music's volume, type 0, is down while the jingle sounds.
    EXPECT_EQ(player.GetVolume(0), 0);
    ASSERT_TRUE(Run(5));  // playing: nothing counts
    EXPECT_EQ(player.GetVolume(0), 0);
    jingle.state = tfw::SoundBase::PAUSED;
    // The wait counts only frames after the stop: 20 are not enough, and the next one brings the
    // music back.
    ASSERT_TRUE(Run(20));
    EXPECT_EQ(player.GetVolume(0), 0);
    EXPECT_NE(game::Main::Jingle(), nullptr);
    ASSERT_TRUE(Run(1));
    // The default music level is 3 and each level is worth 51, which gives 153.
    EXPECT_EQ(player.GetVolume(0), 3 * 51);
    EXPECT_EQ(game::Main::Jingle(), nullptr);

    game::MyConfig::DEBUG_SOUND_STOP = true;
    data->PlayJingle(8);
    // With sound stopped by the setting the second request starts nothing, so the count stays 1.
    EXPECT_EQ(jingle.plays, 1);
}

TEST_F(MainTest, PlayBgmNeverRestartsThePlayingTrack) {
    Start();
    ASSERT_TRUE(Run(1));
    AppData* data = AppData::GetInstance();
    std::vector<FakeSound*> tracks;
    // Seven tracks, because number 6 is the highest one played here.
    for (int i = 0; i < 7; ++i)
        tracks.push_back(&AddSound(0));
    data->PlayBgm(2);
    // The second call finds track 2 already playing and must leave it alone, so it is counted
    // once.
    data->PlayBgm(2);
    EXPECT_EQ(tracks[2]->plays, 1);
    data->PlayBgm(6);
    EXPECT_EQ(tracks[2]->stops, 1);
    EXPECT_EQ(tracks[6]->plays, 1);
    data->StopBgm();
    EXPECT_EQ(tracks[6]->stops, 1);
    data->PlayBgmMain();  // an unextended store plays the main track
    // The count of 2 is the first start plus this one, so the main track is number 2.
    EXPECT_EQ(tracks[2]->plays, 2);
}

TEST_F(MainTest, TheSlowKeyAsksTheHostForTwoFramesASecond) {
    Start();
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(engine->TargetFrameRate(), 20);
    tfw::Config::DEBUG_SLOW = true;
    host::HostEvent star;
    star.type = host::HostEventType::KeyDown;
    star.key = '*';
    feed.Next({star});
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(engine->TargetFrameRate(), 20);  // the shipped game's DEBUG is off: no slow key
    tfw::Config::DEBUG = true;
    // The star key was never released, so turning DEBUG on is enough and no second event is sent.
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(engine->TargetFrameRate(), 2);
    // The key is still held; switching off the setting alone restores the normal rate.
    tfw::Config::DEBUG_SLOW = false;
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(engine->TargetFrameRate(), 20);
}

TEST_F(MainTest, TheSettingsValuesOfTheTouchPanel) {
    Start();
    ASSERT_TRUE(Run(1));
    AppData* data = AppData::GetInstance();
    game::MyFormBase form(AppData::FORMID_SUB);
    tfw::SoundPlayer& player = tfw::SoundPlayer::GetInstance();
    using F = game::MyFormBase;

    // The level it already has changes nothing.
    player.SetVolume(0, 77);
    form.SetTouchValue(F::VALUE_BGM_VOLUME, 3);
    EXPECT_EQ(player.GetVolume(0), 77);
    // Level 0 also mutes the channel, and a later level above 0 has to lift the mute.
    form.SetTouchValue(F::VALUE_BGM_VOLUME | 0x1234, 0);  // the low bits are not part of the type
    EXPECT_EQ(player.GetVolume(0), 0);
    EXPECT_TRUE(player.GetMute(0));
    form.SetTouchValue(F::VALUE_BGM_VOLUME, 5);
    // Level 5 is the top: 5 * 51 = 255.
    EXPECT_EQ(player.GetVolume(0), 255);
    EXPECT_FALSE(player.GetMute(0));
    EXPECT_EQ(form.GetTouchValue(F::VALUE_BGM_VOLUME, 0), 5);
    form.SetTouchValue(F::VALUE_SE_VOLUME, 1);
    EXPECT_EQ(player.GetVolume(1), 51);

    form.SetTouchValue(F::VALUE_CURRENCY, 1);
    EXPECT_EQ((*data->sysSave_->ints)[AppData::SYSSAVEI_CURRENCY], 1);
    EXPECT_EQ(F::Currency(), 1);

    // Quality and speed live in the game save.
    EXPECT_THROW(form.GetTouchValue(F::VALUE_QUALITY, 0), tfw::InvalidOperationException);
    data->save_ = AppData::NewSaveImage();
    EXPECT_EQ(form.GetTouchValue(F::VALUE_QUALITY, 0), 1);
    form.SetTouchValue(F::VALUE_GAMESPEED, 1);
    EXPECT_EQ((*data->save_->ints)[AppData::SAVEI_GAME_SPEED], 1);

    // -1 lets the screen follow the device; any other value holds the orientation it has now.
    form.SetTouchValue(F::VALUE_ORIENTATION, -1);
    EXPECT_EQ(engine->Orientation(), host::ScreenOrientation::AutoRotation);
    form.SetTouchValue(F::VALUE_ORIENTATION, 0);
    EXPECT_EQ(engine->Orientation(), host::ScreenOrientation::Portrait);
    EXPECT_EQ(form.GetTouchValue(F::VALUE_ORIENTATION, 0), 0);

    // An unknown type reads 0 and changes nothing, unless printing is on.
    EXPECT_EQ(form.GetTouchValue(0x40000, 0), 0);
    // With printing on, an unknown type is an error for both reading and writing.
    tfw::Config::PRINT = true;
    EXPECT_THROW(form.GetTouchValue(0x40000, 0), tfw::ArgumentException);
    EXPECT_THROW(form.SetTouchValue(0x40000, 1), tfw::ArgumentException);
}

TEST_F(MainTest, OneFontSizeIsSavedClassWide) {
    Start();
    ASSERT_TRUE(Run(1));
    tfw::ui::Graphics g;
    const int32_t start = g.GetFont().GetSize();
    game::MyFormBase::PushFontSize(&g, 20);
    EXPECT_EQ(g.GetFont().GetSize(), 20);
    // There is one slot and not a stack: this push overwrites the saved starting size with 20.
    game::MyFormBase::PushFontSize(&g, 11);
    game::MyFormBase::BackFontSize(&g);
    EXPECT_EQ(g.GetFont().GetSize(), 20);  // the second push saved 20
    game::MyFormBase::BackFontSize(&g);
    // Going back a second time gives 20 again, because the slot is not emptied and the starting
    // size is lost.
    EXPECT_EQ(g.GetFont().GetSize(), 20);
    EXPECT_NE(start, 11);
}

TEST_F(MainTest, TheWindowFrameEdgesAreCentredOnTheScreen) {
    Start();
    ASSERT_TRUE(Run(1));
    game::MyFormBase form(AppData::FORMID_SUB);
    // Without a graphics object the edges are still worked out. They depend on the 240 by 280
    // screen set up in Start.
    const auto& e = form.DrawWindow2(nullptr, 201, 101, String(u"t"), 10, 20, 5, 0, 0, 30);
    using F = game::MyFormBase;
    // Halves are rounded down: 101 / 2 is 50, so the top is 86, and 201 / 2 is 100, so the left
    // edge is 20.
    EXPECT_EQ(e[F::WNDRET_TOP], 136 - 50);
    EXPECT_EQ(e[F::WNDRET_LEFT], 120 - 100);
    EXPECT_EQ(e[F::WNDRET_RIGHT], 20 + 201);
    EXPECT_EQ(e[F::WNDRET_BOTTOM], 86 + 101 - 16);
    // The box lies inside the frame: 10 in from the left and right edges, 20 below the top at 106,
    // and 5 above the bottom edge of 171.
    EXPECT_EQ(e[F::WNDRET_BOX_LEFT], 30);
    EXPECT_EQ(e[F::WNDRET_BOX_RIGHT], 211);
    EXPECT_EQ(e[F::WNDRET_BOX_TOP], 106);
    EXPECT_EQ(e[F::WNDRET_BOX_BOTTOM], 166);
    // The form was never put on the stack, so drawing its window does not advance this counter.
    EXPECT_EQ(form.arwFrame_, 0);  // not the top form
}

}  // namespace
}  // namespace shelltest
