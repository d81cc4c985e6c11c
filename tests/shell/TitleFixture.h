#pragma once
// The game booted on the headless host with the built content pack, up to the title, with keys,
// dialog answers and frames fed by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameUtil.h"
#include "host/Engine.h"
#include "host/FrontEnd.h"
#include "host/HostLog.h"
#include "host/KeyCode.h"
#include "localisation/Language.h"
#include "resources/SoundPlayer.h"
#include "screen/TitleForm.h"
#include "services/DisplayMetrics.h"
#include "services/TovraPlugin.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/Main.h"
#include "store/UserData.h"
#include "windows/ScriptMessageWindow.h"
#include "windows/ScriptWaitWindow.h"
#include "world/Camera.h"

namespace shelltest {

/// Hands the engine the events the test queued, at the start of the next frame.
class TitleFeeder : public host::IFrontEnd {
public:
    void PollEvents(int64_t /*frame*/, std::vector<host::HostEvent>& out) override {
        for (host::HostEvent& e : queued_) out.push_back(std::move(e));
        queued_.clear();
    }
    void Queue(host::HostEvent e) { queued_.push_back(std::move(e)); }

private:
    std::vector<host::HostEvent> queued_;
};

class TitleFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        std::filesystem::copy(std::filesystem::path(ARCADE_BINARY_DIR) / "apps" / "arcade" / "assets",
                              root_ / "assets", std::filesystem::copy_options::recursive);
        host::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        Stop();
        host::SetLogSink(nullptr);
        ShellFixture::TearDown();
    }
    void Stop() {
        if (engine) engine->Shutdown();
        engine.reset();
        app.reset();
        tfw::SoundPlayer::Reset();
        tfw::TovraPlugin::ResetForTest();
        tfw::DisplayMetrics::Reset();
        game::UserData::DestroyInstance();
    }
    /// Ends the run and puts everything back as a first start finds it, with an empty data
    /// folder: the next boot is a second run of the same game.
    void RestartFromEmptyFolder() {
        Stop();
        log.clear();
        ResetStatics();
        game::BaseGameData::buildGameData = nullptr;
        game::Camera::DestroyInstance();
        tfw::Config::Create(&game::MyConfig::Overrides());
        std::filesystem::remove_all(root_ / "data");
        std::filesystem::remove_all(root_ / "engine");
        tfw::Storage::SetDataPath(tfw::String((root_ / "data").string().c_str()));
        tfw::AssetReader::SetAssetFolder((root_ / "assets").string());
    }
    /// Starts the program and runs it until the title is the top form.
    void BootToTitle() {
        // The run seed of the game's random stream, as the program's start sets it.
        game::GameUtil::SetSeed(41);
        host::EngineSettings s;
        s.width = 240;
        s.height = 280;
        s.dataRoot = root_ / "engine";
        engine = std::make_unique<host::Engine>(std::move(s));
        engine->AddFrontEnd(&feeder);
        app = std::make_unique<game::Main>();
        engine->Attach(*app);
        ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmTitle_.get()); }));
        Frames(2);
    }
    template <class Done>
    bool RunUntil(Done done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (!engine->RunFrame()) return false;
            if (done()) return true;
        }
        ADD_FAILURE() << "no end after " << limit << " frames";
        return false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
    /// A key pressed in one frame and released in the next, then one frame more.
    void Key(int32_t key) {
        KeyDown(key);
        Frames(2);
    }
    /// A frame of a player on the game screen; a window standing over it is read and closed
    /// with select instead, as a player would (a press and its release, three frames).
    void PlayFrame() {
        if (GameScreenUp() && !TopIs(Data().frmGame_.get())) {
            Key(host::key::Return);
        } else {
            engine->RunFrame();
        }
    }
    /// A key pressed in one frame and its release queued for the next.
    void KeyDown(int32_t key) {
        host::HostEvent down;
        down.type = host::HostEventType::KeyDown;
        down.key = key;
        feeder.Queue(down);
        engine->RunFrame();
        host::HostEvent up = down;
        up.type = host::HostEventType::KeyUp;
        feeder.Queue(up);
    }
    /// The answer of the next dialog or text panel (1 OK, 4 yes, 8 no), with a text for a panel.
    void Answer(int32_t button, const char* text = nullptr) {
        host::HostEvent e;
        e.type = host::HostEventType::DialogAnswer;
        e.button = button;
        if (text != nullptr) e.answerText = std::string(text);
        feeder.Queue(e);
    }
    static game::AppData& Data() { return *game::AppData::GetInstance(); }
    game::TitleForm& Title() { return *Data().frmTitle_; }
    static bool TopIs(const tfw::FormBase* form) {
        return game::FormManager::GetInstance()->GetTopForm().get() == form;
    }
    static tfw::FormBase* Top() { return game::FormManager::GetInstance()->GetTopForm().get(); }
    /// The game screen runs: it is the top form, or only the store's event windows lie above it
    /// (an event whose terms hold opens its window in the screen's first pass).
    static bool GameScreenUp() {
        game::FormManager* fm = game::FormManager::GetInstance();
        for (int32_t i = fm->GetFormsNum() - 1; i >= 0; --i) {
            tfw::FormBase* form = fm->GetForm(i).get();
            if (form == Data().frmGame_.get()) return true;
            if (dynamic_cast<game::ScriptMessageWindow*>(form) == nullptr &&
                dynamic_cast<game::ScriptWaitWindow*>(form) == nullptr)
                return false;
        }
        return false;
    }
    /// The log lines of dialogs shown with `text` (translated) in them.
    int DialogsWith(const std::string& japanese) const {
        const std::string text = tfw::Language::TranslateText(tfw::String::FromUtf8(japanese), true).ToUtf8();
        int n = 0;
        for (const std::string& l : log)
            if (l.find("dialog") != std::string::npos && l.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<uint8_t> Screen() const {
        const host::RenderTarget& fb = engine->Framebuffer();
        std::vector<uint8_t> bytes;
        for (int32_t y = 0; y < fb.Height(); ++y)
            for (int32_t x = 0; x < fb.Width(); ++x) {
                const host::Color32 c = fb.At(x, y);
                bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
            }
        return bytes;
    }
    /// The record file where the started program keeps its records.
    static std::filesystem::path RecordFile(int32_t record) {
        return std::filesystem::path(tfw::Storage::DataPath().ToUtf8()) / "records" /
               tfw::RecordStore::RecordName(0, record).ToUtf8();
    }
    static bool RecordFileExists(int32_t record) { return std::filesystem::exists(RecordFile(record)); }

    std::vector<std::string> log;
    TitleFeeder feeder;
    std::unique_ptr<game::Main> app;
    std::unique_ptr<host::Engine> engine;
};

}  // namespace shelltest
