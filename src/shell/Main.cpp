#include "shell/Main.h"

#include <string>
#include <vector>

#include "app/Canvas.h"
#include "cloud/ZandelForZevode.h"
#include "core/JarInflater.h"
#include "core/Log.h"
#include "core/NotPermitException.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "draw/Graphics.h"
#include "draw/Offscreen.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "localisation/Language.h"
#include "online/GameDefines.h"
#include "online/Starter.h"
#include "resources/SoundBase.h"
#include "resources/SoundPlayer.h"
#include "services/AppPlugin.h"
#include "services/Config.h"
#include "services/Dialog.h"
#include "services/TovraPlugin.h"
#include "shell/AnalyticsTracker.h"
#include "shell/AppData.h"
#include "shell/CloudSaveBook.h"
#include "shell/FormManager.h"
#include "shell/GameSeed.h"
#include "shell/MyConfig.h"
#include "shell/MyFormBase.h"
#include "shell/ShellHooks.h"

namespace game {

using tfw::String;

namespace {

std::exception_ptr& StartupFailure() {
    static std::exception_ptr failure;
    return failure;
}

Main::SupportFormMaker& SupportMaker() {
    static Main::SupportFormMaker maker;
    return maker;
}

// The failure's kind and text, as the error log and the debug dialog show it.
String FailureText(const std::exception_ptr& e) {
    String what;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        what = String::FromUtf8(x.what());
    } catch (...) {
        what = String(u"unknown failure");
    }
    return tfw::Log::GetThrowableLog(what, e);
}

}  // namespace

Main::Main() = default;

Main::~Main() {
    if (ShellHooks::Unwire) ShellHooks::Unwire();
    tfw::native::AppPlugin::Finish();
    tfw::TovraPlugin::Finish();
}

Main* Main::GetInstance() {
    return dynamic_cast<Main*>(tfw::IApplication::GetCurrentApp());
}

tfw::FormManagerBase* Main::GetFormManager() {
    return FormManager::GetInstance();
}

const tfw::ConfigOverrides* Main::GetConfig() const {
    return &MyConfig::Overrides();
}

void Main::ResetForTest() {
    jingle_ = nullptr;
    jingleWait_ = 0;
    StartupFailure() = nullptr;
    SupportMaker() = nullptr;
    if (ShellHooks::Unwire) ShellHooks::Unwire();
    StreamingData::GetInstance().SetBanWords(std::nullopt);
}

void Main::ReportStartupFailure(std::exception_ptr failure) {
    StartupFailure() = std::move(failure);
}

void Main::SetSupportFormMaker(SupportFormMaker maker) {
    SupportMaker() = std::move(maker);
}

void Main::SetJingle(tfw::SoundBase* sound, int32_t wait) {
    jingle_ = sound;
    jingleWait_ = wait;
    tfw::SoundPlayer* player = tfw::SoundPlayer::Peek();
    if (player == nullptr) return;
    if (sound != nullptr) {
        player->SetVolume(0, 0);
    } else {
        const AppData* app = AppData::Peek();
        const int32_t level =
            app != nullptr && app->sysSave_ ? app->sysSave_->ints->at(AppData::SYSSAVEI_BGM_LEVEL) : 3;
        player->SetVolume(0, level * 51);
    }
}

void Main::OnCreate() {
    tfw::IApplication::OnCreate();
    // The game's own plug-in; a no-op where the device has none.
    tfw::native::AppPlugin::Init(tfw::Language::Get(), tfw::Config::PRINT);
    // The device plug-in's game side is not part of this program yet. The online layer's global
    // object comes up now; nothing of the game waits for it.
    online::Starter::CreateGlobalScript();
    InstallCloudSaveBook();
    // The ban-word list and the cloud storage copy run a step a frame from now on.
    banWords_ = StreamingData::GetInstance().LoadBanWordData();
    storageCopy_ = online::ZandelForZevode::GetInstance().FirstTimeCopyStorage();
    SetViewport(240, 280);
    // One seed for the run's streams, taken now that the engine's clock runs.
    AppData::SetRandomSeed(GameSeed::ForStream(GameSeed::kAppDataStream));
    GameSeed::SeedStreams();
    AppData* app = AppData::GetInstance();
    if (ShellHooks::Wire) ShellHooks::Wire(*app);
    tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    canvas->SetBackground(tfw::ui::Graphics::GetColorOfRGB(0, 0, 0));
    FormManager* fm = FormManager::GetInstance();
    canvas->SetDisplayCurrent(this);
    if (std::shared_ptr<tfw::FormBase> first = ShellHooks::FirstForm ? ShellHooks::FirstForm(*app) : nullptr)
        fm->ChangeCurrentForm(std::move(first), false);
    ReadTextTables();
}

void Main::ReadTextTables() {
    std::unique_ptr<tfw::JarInflater> jar;
    try {
        const tfw::ByteArray bytes = tfw::RecordStore::ReadRecord(AppData::RS_RESOURCE, AppData::RSRES_XLS);
        jar = std::make_unique<tfw::JarInflater>(bytes);
        // Both tables hold translations of the Japanese texts: in Japanese they would replace
        // the texts themselves (the language switch clears them there too). Read as the language
        // pack reads them, so that its load straight after reuses these tables for the same bytes.
        if (tfw::Language::Get() != 0) tfw::Language::LoadTranslateTable(*jar);
    } catch (...) {
        tfw::Log::Info(std::current_exception());
    }
    if (jar) {
        try {
            jar->Close();
        } catch (...) {
            tfw::Log::Info(std::current_exception());
        }
    }
}

void Main::StepBanWords() {
    if (storageCopy_ && !storageCopy_->Step()) storageCopy_.reset();
    if (!banWords_) return;
    try {
        if (banWords_->Step()) return;
    } catch (...) {
        // A list that cannot be read checks names against nothing; the game goes on.
        tfw::Log::Info(std::current_exception());
    }
    banWords_.reset();
}

void Main::OnUpdate() {
    AppData::GetInstance();
    tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    FormManager* fm = FormManager::GetInstance();
    online::GameDefines::GAME_ID = MyConfig::PID;
    fm->tagFps_ = 21;
    try {
        if (std::exception_ptr failure = std::exchange(StartupFailure(), nullptr))
            std::rethrow_exception(failure);
        StepBanWords();
        fm->Execute();
        if (jingle_ != nullptr) {
            const int32_t state = jingle_->GetState();
            if (state == tfw::SoundBase::NO_DATA || state == tfw::SoundBase::PAUSED) {
                const int32_t w = jingleWait_;
                --jingleWait_;
                if (w < 1) SetJingle(nullptr, 20);
            }
        }
        if (tfw::Config::FPS_UNLIMITED) fm->tagFps_ = 121;
        if (tfw::Config::DebugFast() && canvas->CheckKeyState(tfw::Canvas::KEY_4)) fm->tagFps_ = 401;
        if (tfw::Config::DebugSlow() && canvas->CheckKeyState(tfw::Canvas::KEY_ASTERISK)) fm->tagFps_ = 3;
        if (host::Engine* engine = EngineOf()) engine->SetTargetFrameRate(fm->tagFps_ - 1);
    } catch (const tfw::NotPermitException& e) {
        // The data folder cannot be written: the player is told which one, the log says why,
        // and the run ends with status 1.
        host::WriteLog("arcade: the game could not start: " + tfw::DescribeException(std::current_exception()).ToUtf8(),
                       host::LogKind::Error);
        MarkFailed();
        tfw::ui::Dialog dialog(0, tfw::Language::LT(u"確認", String(u"")));
        dialog.SetText(tfw::Language::LT(u"起動できません。", String(u"")) + String(u"<br>") +
                       tfw::Language::LT(u"データフォルダ<0>に書き込めません。", tfw::Storage::DataPath()));
        dialog.Show();
        fm->RemoveAllForms();
        if (fm->GetFormsNum() == 0) Terminate();
    } catch (...) {
        FrameFailed(std::current_exception());
        if (fm->GetFormsNum() == 0) Terminate();
    }
}

void Main::FrameFailed(std::exception_ptr failure) {
    FormManager* fm = FormManager::GetInstance();
    AppData* app = AppData::GetInstance();
    if (tfw::Config::PRINT) tfw::Log::Info(failure);
    if (app->save_) {
        String context(u"");
        for (int32_t i = 0; i < fm->GetFormsNum(); ++i) {
            std::shared_ptr<tfw::FormBase> form = fm->GetForm(i);
            const auto* mine = dynamic_cast<const MyFormBase*>(form.get());
            context +=
                (mine != nullptr ? mine->ToString() : String::FromUtf8(form->GetTypeName())) + String(u"\n");
        }
        try {
            app->AppendErrorLog(FailureText(failure), context);
        } catch (...) {
            // The dialog below still tells the player.
        }
    }
    tfw::ui::Dialog dialog(0, tfw::Language::LT(u"ｴﾗｰ", String(u"")));
    String text = tfw::Language::LT(u"エラーが発生しました。", String(u""));
    if (tfw::Config::DEBUG) text += String(u"\n") + FailureText(failure);
    dialog.SetText(text);
    dialog.Show();
    const int32_t keys = tfw::Canvas::GetInstance()->GetKeypadState();
    fm->RemoveAllForms();
    if ((keys & tfw::Canvas::KEY_POUND) != 0 && SupportMaker()) {
        if (std::shared_ptr<tfw::FormBase> support = SupportMaker()(failure)) fm->Push(std::move(support));
    }
}

void Main::OnDraw() {
    try {
        // Once the last form is gone (the program is ending) the last drawn screen stays.
        if (FormManager::GetInstance()->GetFormsNum() == 0) return;
        if (host::Engine* engine = EngineOf()) {
            const auto argb = static_cast<uint32_t>(tfw::Canvas::GetInstance()->GetBackground());
            engine->Framebuffer().Clear({static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                         static_cast<uint8_t>(argb), 255});
        }
        FormManager::GetInstance()->OnDraw();
    } catch (...) {
        tfw::Log::Info(std::current_exception());
    }
}

void Main::OnQuit() {
    AppData* app = AppData::Peek();
    if (app == nullptr) return;
    try {
        if (ShellHooks::StopLoader) ShellHooks::StopLoader(*app);
        // The sounds leave the engine's lists now, not in the static clean-up after them.
        app->ReleasePacks();
        // Likewise the map layers' cameras: the engine that owns them goes after this call.
        tfw::graphics::Offscreen::DisposeAll();
        if (ShellHooks::Unwire) ShellHooks::Unwire();
    } catch (...) {
        tfw::Log::Info(std::current_exception());
    }
}

void Main::OnSuspend() {
    analytics::AnalyticsTracker::DispatchPageView();
}

}  // namespace game
