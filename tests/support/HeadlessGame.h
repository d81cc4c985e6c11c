#pragma once
// The game on the headless host over the built content pack, as the game's test folders drive it:
// the engine started over the test's folder, keys, dialog answers and frames fed by the test, the
// boot run to the title, a new game started from it, the event windows read and closed as a
// player would, and store passes run.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "shell/AppDataSaveHarness.h"
#include "shell/FormManager.h"
#include "shell/Main.h"
#include "shell/SubFormBase.h"
#include "store/UserData.h"
#include "support/GameStateFixture.h"
#include "windows/SubForm.h"
#include "world/Camera.h"

namespace gametest {

/// Hands the engine the events the test queued, at the start of the next frame.
class EventFeeder : public host::IFrontEnd {
public:
    void PollEvents(int64_t /*frame*/, std::vector<host::HostEvent>& out) override {
        for (host::HostEvent& e : queued_) out.push_back(std::move(e));
        queued_.clear();
    }
    void Queue(host::HostEvent e) { queued_.push_back(std::move(e)); }

private:
    std::vector<host::HostEvent> queued_;
};

class HeadlessGameFixture : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        std::filesystem::copy(std::filesystem::path(ARCADE_BINARY_DIR) / "apps" / "arcade" / "assets",
                              root_ / "assets", std::filesystem::copy_options::recursive);
        host::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        Stop();
        host::SetLogSink(nullptr);
        GameStateFixture::TearDown();
    }
    /// The engine of 240 x `height` over the test's folder (with the feeder when `feed`), and the
    /// program attached to it.
    void StartEngine(int32_t height = 280, bool feed = true) {
        host::EngineSettings s;
        s.width = 240;
        s.height = height;
        s.dataRoot = root_ / "engine";
        engine = std::make_unique<host::Engine>(std::move(s));
        if (feed) engine->AddFrontEnd(&feeder);
        main = std::make_unique<game::Main>();
        engine->Attach(*main);
    }
    void Stop() {
        if (engine) engine->Shutdown();
        engine.reset();
        main.reset();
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
    /// Starts the program (on a screen 240 wide and `height` high) and runs it until the title is
    /// the top form.
    void BootToTitle(int32_t height = 280) {
        // The run seed of the game's random stream, as the program's start sets it.
        game::GameUtil::SetSeed(41);
        StartEngine(height);
        ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmTitle_.get()); }));
        Frames(2);
    }
    /// From the title: the slot chooser, the empty slot (the second with `secondSlot`), its
    /// new-game window, the typed store name and the start button. The game screen opens in the
    /// frames after.
    void ChooseNewGame(const char* storeName, bool secondSlot = false) {
        Key(host::key::Return);
        if (secondSlot) Key(host::key::Left);
        Key(host::key::Return);
        TypeInNewGameWindow(storeName);
        StartFromNewGameWindow();
    }
    /// The new-game window on top, or null.
    static game::SubForm* NewGameWindow() {
        auto* window = dynamic_cast<game::SubForm*>(Top());
        return window != nullptr && window->type_ == game::SubForm::TYPE_NEWGAME ? window : nullptr;
    }
    /// In the new-game window: select on the row under the cursor opens its text panel, which
    /// answers with `text` (null: the panel's back button).
    void TypeInNewGameWindow(const char* text) {
        if (text != nullptr) {
            Answer(1, text);
        } else {
            Answer(8);
        }
        Key(host::key::Return);
        Frames(3);
    }
    /// A tap on the new-game window's start button (the first marks it, the second presses it).
    void TapNewGameStart() {
        game::SubForm* window = NewGameWindow();
        if (window == nullptr) return;
        const std::array<int32_t, 2> origin = window->DrawOrigin();
        Tap(origin[0] + 120, origin[1] + 219);
    }
    /// The start button pressed by two taps, and the welcome confirmed once it takes the key.
    void StartFromNewGameWindow() {
        TapNewGameStart();
        TapNewGameStart();
        Frames(12);
        Key(host::key::Return);
    }
    /// Finger 0 down at (x, y) in one frame and up at the same place in the next, then a frame
    /// (the mouse's finger, so the place does not depend on the display's density).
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
    /// Closes the windows event scripts open over the game screen (talks, rewards) at once, as a
    /// player reading them would, a frame each; the build window stays. The number closed.
    int CloseScriptWindows() {
        int n = 0;
        for (;;) {
            tfw::FormBase* top = Top();
            if (top == nullptr || dynamic_cast<game::SubFormBase*>(top) == nullptr ||
                dynamic_cast<game::SubFormBase*>(top)->type_ == game::SubForm::TYPE_BUILD)
                return n;
            game::FormManager::GetInstance()->Pop(top);
            Frames(1);
            ++n;
        }
    }
    /// Store passes with the week's time moving on, without the screen.
    static void Passes(int n) { game::RunStorePasses(n); }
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
            if (dynamic_cast<game::SubForm*>(form) == nullptr) return false;
        }
        return false;
    }
    /// The title's save-slot menu (the window of type 17) is on top.
    static bool SaveMenuOnTop() {
        auto* window = dynamic_cast<game::SubForm*>(Top());
        return window != nullptr && window->type_ == game::SubForm::TYPE_SAVE_MENU;
    }
    /// The game's dialog window (type 1) on top, or null.
    static game::SubForm* TopDialog() {
        auto* window = dynamic_cast<game::SubForm*>(Top());
        return window != nullptr && window->type_ == game::SubForm::TYPE_DIALOG ? window : nullptr;
    }
    /// A game dialog on top tells `japanese` (translated); the player reads it and confirms it with
    /// select. True when such a dialog was up and the confirm closed it.
    bool ConfirmDialog(const std::string& japanese) {
        game::SubForm* dialog = TopDialog();
        if (dialog == nullptr) return false;
        const std::string text = tfw::Language::TranslateText(tfw::String::FromUtf8(japanese), true).ToUtf8();
        if (dialog->text_.ToUtf8().find(text) == std::string::npos) return false;
        Key(host::key::Return);
        return Top() != dialog;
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
    EventFeeder feeder;
    std::unique_ptr<game::Main> main;
    std::unique_ptr<host::Engine> engine;
};

}  // namespace gametest
