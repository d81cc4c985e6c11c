// The boot form: start-up, the loader thread's run around the loading block, the state machine,
// the error state and the loading screen.
#include "screen/BootForm.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/Canvas.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "core/ByteArray.h"
#include "core/Exception.h"
#include "core/JThread.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "core/UiThreadDispatcher.h"
#include "draw/Graphics.h"
#include "gamedata/GameUtil.h"
#include "host/HostLog.h"
#include "host/WorkerClock.h"
#include "resources/Image.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"
#include "screen/TitleForm.h"
#include "services/Config.h"
#include "services/Dialog.h"
#include "shell/AppData.h"
#include "shell/AppDataSaveHarness.h"
#include "shell/FormManager.h"

namespace game {

using tfw::String;

namespace {

constexpr int32_t kGameWidth = 240;
constexpr int32_t kGameHeight = 280;

// Falls back to 240 by 280 when there is no application or when either side of its viewport is not
// positive, so the layout below never works with an empty size.
std::array<int32_t, 2> GameSize() {
    if (tfw::IApplication* app = tfw::IApplication::GetCurrentApp()) {
        const std::array<int32_t, 2> v = app->GetViewport();
        if (v[0] > 0 && v[1] > 0) return v;
    }
    return {kGameWidth, kGameHeight};
}

// Null for a missing pack, an index outside it or an empty slot, so callers can leave out one
// picture and draw the rest. The pack keeps ownership of the image.
tfw::Image* ImageOf(tfw::ResourceManager* pack, int32_t index) {
    if (pack == nullptr || index < 0 || static_cast<size_t>(index) >= pack->img.size()) return nullptr;
    return pack->img[static_cast<size_t>(index)].get();
}

}  // namespace

BootForm::BootForm() : MyFormBase(AppDataConstants::FORMID_BOOT) {}

BootForm::~BootForm() {
    // The loader thread runs on this object's members, so it has to end before they are destroyed.
    StopLoader();
}

void BootForm::StopLoader() {
    if (!th_) return;
    loader_.RequestStop();
    // The loader may wait for a UI task: serve the queue until it has ended. The application's
    // wait also lets the loader go on the virtual clock, where it is parked until the UI thread
    // waits for workers.
    tfw::IApplication* app = tfw::IApplication::GetCurrentApp();
    if (app != nullptr && app->CheckUiThread())
        app->Wait([this] { return !Loading(); }, 1, 0);
    else
        while (Loading()) host::WorkerClock::Idle(std::chrono::milliseconds(1));
    // running_ drops at the very end of Run, so Join has only the thread's last moments left to
    // wait for and cannot block on a UI task.
    th_->Join();
}

bool BootForm::Init() {
    MyFormBase::Init();
    if (!apdat_->LoadSystem()) InitApp();
    canvas_->SetKeyRepeatInterval(10);
    canvas_->SetKeyDoubleInterval(4);
    const tfw::ByteArray bytes = tfw::Storage::Read(tfw::Storage::kAssets, false, String(u"load.dat"));
    // Thrown before the thread is created, so a missing pack leaves no loader behind to stop.
    if (bytes.IsNull()) throw tfw::FileNotFoundException(String(u"load.dat: the loading screen's pack is missing"));
    auto pack = std::make_unique<tfw::ResourceManager>();
    pack->Load(bytes, 3);
    resLoad_ = std::move(pack);
    tfw::ui::Graphics::SetAutoTextLayout(true);
    ChangeState(STATE_BOOT);
    // Picks one of the three rows of CHARA_APPEAR_DATA for this run of the loading screen.
    charaAppearPattern = GameUtil::Random(3);
    error_ = String(u"");
    loader_.ClearStop();
    // Set before Start and not inside Run: a StopLoader that comes before the thread's first step
    // must already see it as loading, or it would go straight to Join without serving the UI
    // queue.
    running_.store(true, std::memory_order_release);
    th_ = std::make_unique<tfw::JThread>([this] { Run(); });
    th_->Start();
    if (app_ != nullptr) app_->ResetOrientation();
    return true;
}

void BootForm::InitApp() {
    const SaveStatus status = apdat_->CreateSystemRecords();
    // A failed store is only logged; the boot goes on.
    if (!status) tfw::Log::Error(String::FromUtf8("the first system save was not stored: " + status.error));
}

void BootForm::ChangeState(int32_t state) {
    state_.store(state, std::memory_order_release);
}

bool BootForm::Update() {
    MyFormBase::Update();
    // Read once per pass, so the labels and the switch below work with the same state even if the
    // loader changes it meanwhile.
    const int32_t state = State();
    if (state != shownState_) {
        // The labels of every state are empty; set here, because the loader never touches a form.
        const String& none = AppData::softLabels_().at(AppData::SOFT_NONE);
        SetSoftLabel(none, none, String(), String());
        shownState_ = state;
    }
    switch (state) {
        case STATE_FINISH: {
            if (TitleForm* title = apdat_->frmTitle_.get()) {
                // Reading STATE_FINISH with acquire order is what makes the loader's pack visible
                // here. The old title pack is disposed of only when a new one was handed over;
                // otherwise the title form keeps what it has.
                if (std::unique_ptr<tfw::ResourceManager> pack = loader_.TakeTitlePack()) {
                    if (title->resTitle_) title->resTitle_->Dispose();
                    title->resTitle_ = std::move(pack);
                }
            }
            BindGameWorld(*apdat_);
            formMan_->ChangeCurrentForm(apdat_->frmTitle_, false);
            tfw::IApplication::Sleep(50);
            return true;
        }
        case STATE_ERROR:
            UpdateError();
            return true;
        default:
            tfw::IApplication::Sleep(50);
            return true;
    }
}

// Called on each pass in the error state. With the common pack loaded, the first pass pushes the
// game's own dialog and later passes wait in the first branch until it is closed. If no dialog_
// comes of it, the same pass falls through to the device's dialog and then removes the forms.
void BootForm::UpdateError() {
    if (dialog_) {
        // The dialog has been closed once the boot form is on top again.
        if (apdat_->IsTopForm(this)) formMan_->RemoveAllForms();
        return;
    }
    if (apdat_->resCom_ && !errorShown_) {
        MyFormBase::Push(error_, String());
        if (dialog_) return;
    }
    // Without the common pack (or without the window system) the device's own dialog says it,
    // once; then the program ends.
    if (!errorShown_) {
        errorShown_ = true;
        tfw::ui::Dialog dialog(0, LT(String(u"ｴﾗｰ")));
        dialog.SetText(error_);
        dialog.Show();
    }
    formMan_->RemoveAllForms();
}

void BootForm::Run() {
    // Clears running_ on every way out of Run, the early return after a failure included. As the
    // first local it is destroyed last, after the final state has been stored; StopLoader waits
    // for exactly this.
    struct Ended {
        BootForm* self;
        ~Ended() { self->running_.store(false, std::memory_order_release); }
    } ended{this};
    loader_.ResetCount();
    try {
        if (State() == STATE_BOOT) {
            std::vector<int32_t>& ints = *apdat_->sysSave_->ints;
            // Raises an older version number and leaves an equal or newer one alone: if
            // APPLI_VERSION were 5, a stored 4 would become 5 and be saved, while 5 or 6 would
            // stay.
            if (ints.at(AppData::SYSSAVEI_VER) <= AppData::APPLI_VERSION - 1) {
                ints.at(AppData::SYSSAVEI_VER) = AppData::APPLI_VERSION;
                apdat_->SaveSystem();
            }
            ChangeState(STATE_LOAD);
        }
        if (State() == STATE_LOAD) {
            Load();
            // Still inside the try, so an exception from this save ends the boot in the same way
            // as one from loading.
            apdat_->SaveSystem();
        }
    } catch (...) {
        Fail(std::current_exception());
        return;
    }
    // A short pause after loading; the select key ends it early. The key word is the UI
    // thread's, so it is asked there.
    bowWait_ = 5;
    // At most five passes of 50 ms, about a quarter of a second, plus the time the UI thread takes
    // to answer. A stop request ends the pause at the next check.
    while (bowWait_ > 0 && !loader_.StopRequested()) {
        try {
            // An interrupt only cuts this one pass short; the loop's condition decides whether the
            // pause goes on.
            tfw::JThread::Sleep(50);
        } catch (const tfw::ThreadInterruptedException&) {
        }
        --bowWait_;
        // The loader blocks here until the UI thread has run the task. A UI thread that waited for
        // the loader without serving its queue would never see it end.
        const bool pulse = tfw::UiThreadDispatcher::Call<bool>(
            [] { return tfw::Canvas::GetInstance()->CheckKeyPulse(tfw::Canvas::KEY_SELECT); });
        if (pulse) break;
    }
    // The last step: once this is stored, the UI thread may take the title pack and bind the
    // loaded data, so loading work has to stay above it.
    ChangeState(STATE_FINISH);
}

// Runs on the loader thread, inside Run's catch block. It touches no form; it leaves the text in
// error_ and lets the UI thread show it once the state has changed.
void BootForm::Fail(const std::exception_ptr& failure) {
    // After a stop request any exception is taken as part of the ending: no log entry, no
    // MarkFailed, and error_ stays empty.
    if (loader_.StopRequested()) {
        // The program is ending: nothing to tell.
        ChangeState(STATE_ERROR);
        return;
    }
    // The program cannot start: the reason (naming the file) goes to the log and standard
    // error, the dialog keeps the game's own words, and the run ends with status 1.
    host::WriteLog("arcade: the game could not start: " + tfw::DescribeException(failure).ToUtf8(), host::LogKind::Error);
    if (tfw::IApplication* app = tfw::IApplication::GetCurrentApp()) app->MarkFailed();
    error_ = LT(String(u"読み込みに失敗しました。"));
    try {
        // The state has not changed yet, so ToString names the step that failed: "BootForm:1" for
        // a failure while loading. An exception from here must not get out, or STATE_ERROR would
        // never be set and the loading screen would stay.
        apdat_->AppendErrorLog(tfw::DescribeException(failure), ToString());
    } catch (...) {
        // The dialog still tells the player.
    }
    ChangeState(STATE_ERROR);
}

bool BootForm::Finish() {
    StopLoader();
    if (resLoad_) resLoad_->Dispose();
    resLoad_.reset();
    return true;
}

String BootForm::ToString() const {
    return String(("BootForm:" + std::to_string(State())).c_str());
}

// Loading screen ----------------------------------------------------------------------------------

void BootForm::Draw(tfw::ui::Graphics* g) {
    MyFormBase::Draw(g);
    // The state stays STATE_LOAD through the pause after loading, so the screen remains visible
    // until the loader sets STATE_FINISH.
    if (g == nullptr || State() != STATE_LOAD) return;
    SmartBeginPaint(*g);
    LoadBox(*g, LT(String(u"ｱﾌﾟﾘ起動中")), LoadCnt(), LoadMax());
    // Undoes the shift made by SmartBeginPaint, which would otherwise move whatever is drawn next.
    g->SetOrigin(0, 0);
}

void BootForm::SmartBeginPaint(tfw::ui::Graphics& g) {
    const std::array<int32_t, 2> size = GameSize();
    g.SetColor(108, 213, 247);
    g.FillRect(0, 0, static_cast<float>(size[0]), static_cast<float>(size[1]));
    // Centres the 240 wide layout: a viewport 320 wide moves the origin 40 to the right. The fill
    // comes first so that it covers the side strips too.
    g.SetOrigin((size[0] - 240) / 2, 0);
}

// Paints from back to front: scenery, walkers, the frame over them, then caption and meter.
// Heights are counted up from the bottom edge, so with a height of 280 the scene window starts at
// 54. Each call also moves the walkers on by one step, so their pace follows the number of draws.
void BootForm::LoadBox(tfw::ui::Graphics& g, const String& caption, int32_t cnt, int32_t num) {
    const int32_t h = GameSize()[1];
    tfw::ResourceManager* pack = resLoad_.get();
    auto centred = [&](int32_t index, int32_t y) {
        if (tfw::Image* img = ImageOf(pack, index)) g.DrawImage(img, static_cast<float>(120 - img->GetWidth() / 2), y);
    };
    if (tfw::Image* display = ImageOf(pack, RESLOAD_IMG_BACK_DISPLAY))
        g.DrawImage(display, 0, static_cast<float>(h - display->GetHeight()));
    if (tfw::Image* logo = ImageOf(pack, RESLOAD_IMG_LOGO))
        g.DrawImage(logo, static_cast<float>(En() ? 94 : 95), static_cast<float>(h - 52));
    g.SetColor(176, 176, 176);
    g.FillRect(27, static_cast<float>(h - 226), 186, 155);

    Draw_yokoNum(g, ImageOf(pack, RESLOAD_IMG_BACK_SKY), 27, h - 226, 186, true);
    centred(RESLOAD_IMG_BACK_CLOUD, h - 220);
    Draw_yokoNum(g, ImageOf(pack, RESLOAD_IMG_BACK_BILL), 27, h - 125, 186);
    Draw_yokoNum(g, ImageOf(pack, RESLOAD_IMG_BACK_FENCE00), 27, h - 100, 186);
    Draw_yokoNum(g, ImageOf(pack, RESLOAD_IMG_BACK_FENCE01), 27, h - 109, 186);
    centred(RESLOAD_IMG_OBJ_SHOP, h - 123);

    // A walker's path begins at x 18, left of the window's edge at 27; the clip makes it come into
    // view from behind that edge.
    g.ClipRect(27, static_cast<float>(h - 226), 186, 155, true);
    charaCnt = (charaCnt + 1) % CHARA_TIME_MAX;
    for (size_t i = 0; i < CHARA_APPEAR_INFO.size(); ++i) {
        // Steps since this walker's start. The first one starts at count 5 and walks until 45;
        // walkers overlap, and at count 105 four of them are on screen.
        const int32_t d = charaCnt - CHARA_APPEAR_INFO[i];
        if (d < 0 || d > CHARA_TIME_MOVE) continue;
        const int32_t image =
            RESLOAD_IMG_CHARA00 + CHARA_APPEAR_DATA.at(static_cast<size_t>(charaAppearPattern))[i];
        // x runs from 18 by 98 pixels over 40 steps, so step 20 stands at 67. The four frames last
        // four draws each and are shared by all walkers.
        DrawWalker(g, d * 98 / CHARA_TIME_MOVE + 18, h - 77, image, (charaCnt % 16) / 4);
    }
    g.PopClip();

    centred(RESLOAD_IMG_BACK, h - 191);
    g.SetColor(249, 244, 233);
    g.DrawString(caption, 91, static_cast<float>(h - 182), 1);
    if (num >= 1) {
        // The check above keeps out a division by zero. Multiplying before dividing keeps the
        // fraction: 16 of 64 gives 22 of the 88 pixels, where dividing first would give 0.
        const int32_t width = cnt * 88 / num;
        for (size_t j = 0; j < METER_COLOR.size(); ++j) {
            g.SetColor(METER_COLOR[j][0], METER_COLOR[j][1], METER_COLOR[j][2]);
            g.FillRect(78, static_cast<float>(h - 163 + static_cast<int32_t>(j)), static_cast<float>(width), 1);
        }
    }
}

void BootForm::DrawWalker(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t image, int32_t frame) {
    tfw::ResourceManager* pack = resLoad_.get();
    if (pack == nullptr || pack->seb.empty() || !pack->seb[RESLOAD_SEB_CHARA]) return;
    tfw::Image* sheet = ImageOf(pack, image);
    // This check also covers the next statement, which indexes pack->img directly.
    if (sheet == nullptr) return;
    // Every part of the set is drawn from the one character sheet.
    const std::vector<std::shared_ptr<tfw::Image>> table(pack->img.size(), pack->img[static_cast<size_t>(image)]);
    pack->seb[RESLOAD_SEB_CHARA]->DrawFrame(g, static_cast<float>(x), static_cast<float>(y), table, frame, -1);
}

void BootForm::Draw_yokoNum(tfw::ui::Graphics& g, tfw::Image* img, int32_t ox, int32_t oy, int32_t w,
                            bool isSkyImg) {
    // Returns before the clip is set, so ClipRect and PopClip stay paired, and keeps a zero width
    // out of the division below.
    if (img == nullptr || img->GetWidth() <= 0) return;
    const int32_t iw = img->GetWidth();
    const int32_t ih = img->GetHeight();
    g.ClipRect(static_cast<float>(ox), 0, static_cast<float>(w), static_cast<float>(GameSize()[1]), true);
    const int32_t n = w / iw;
    // Runs to n inclusive, so one more tile covers the remainder: a width of 186 with tiles of 50
    // gives n = 3 and four tiles, 200 pixels, of which the clip cuts the last 14.
    for (int32_t i = 0; i <= n; ++i) {
        const auto x = static_cast<float>(ox + i * iw);
        if (isSkyImg) {
            // The sky is stretched to 15 pixels more than its own height; the other strips keep
            // their size.
            g.DrawScaledImage(img, x, static_cast<float>(oy), static_cast<float>(iw), static_cast<float>(ih + 15), 0,
                              0, iw, ih);
        } else {
            g.DrawImage(img, x, static_cast<float>(oy));
        }
    }
    g.PopClip();
}

}  // namespace game
