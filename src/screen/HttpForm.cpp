/*
 * Runs one work function on a worker thread and carries its outcome back to the UI thread through
 * an atomic state. Init starts the worker, Run executes the work and fills the result data, and
 * Update polls the state, pops the screen and calls the result operation. The release store of the
 * final state pairs with the acquire load in Update, so the result data needs no lock. Finish, the
 * destructor, a repeated Init and StopAll go through StopWorker, which cancels, waits and joins.
 */
#include "screen/HttpForm.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/IApplication.h"
#include "core/JThread.h"
#include "core/Log.h"
#include "draw/Font.h"
#include "draw/Graphics.h"
#include "draw/Matrix.h"
#include "host/WebClient.h"
#include "host/WorkerClock.h"
#include "resources/ResourceManager.h"
#include "screen/GameView.h"
#include "services/Config.h"
#include "services/Http.h"

namespace game {

using tfw::String;

namespace {

// The screens whose worker may still run (UI thread only).
std::vector<HttpForm*>& Running() {
    static std::vector<HttpForm*> running;
    return running;
}

void Forget(HttpForm* form) {
    std::vector<HttpForm*>& running = Running();
    running.erase(std::remove(running.begin(), running.end(), form), running.end());
}

}  // namespace

// An absent key and a stored empty value both come back as an empty any; HasKey tells them apart.
std::any HttpForm::ResultData::Get(const String& key) const {
    auto it = data_.find(key);
    return it == data_.end() ? std::any() : it->second;
}

HttpForm::HttpForm(HttpMethod connectMethod, HttpMethod resultMethod)
    : MyFormBase(FORMID_HTTP),
      connectMethod_(std::move(connectMethod)),
      resultMethod_(std::move(resultMethod)) {}

// The worker's lambda holds a raw this, so it has to be joined before the members it uses are
// destroyed.
HttpForm::~HttpForm() {
    StopWorker();
}

bool HttpForm::Init() {
    MyFormBase::Init();
    StopWorker();  // a screen pushed again runs its work again, after the last run has ended
    // Set before the thread starts: a worker that finished quickly would otherwise have its
    // outcome overwritten by THSTATE_RUN.
    threadState_.store(THSTATE_RUN, std::memory_order_release);
    resultData_ = std::make_unique<ResultData>();
    // A copy, so that SetConnectMethod during the run does not replace the function the worker is
    // executing.
    work_ = connectMethod_;
    // StopWorker may have left the flag set, and the new run's requests would then be cancelled
    // from the start.
    cancel_.store(false);
    thread_ = std::make_unique<tfw::JThread>([this] { Run(); });
    Running().push_back(this);
    thread_->Start();
    SetSoftLabel(String(u""), String(u""), String(), String());
    return true;
}

void HttpForm::Run() {
    // A request of the work ends early once the screen is told to stop.
    host::WebCancelScope scope(&cancel_);
    try {
        // An empty work function falls through and counts as success.
        if (work_) work_(*this, *resultData_);
        resultData_->SetSucceed(true);
        threadState_.store(THSTATE_SUCCESS, std::memory_order_release);
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        tfw::Log::Info(String(u"HttpForm"), e);
        resultData_->SetError(tfw::Http::PopErrorText());
        resultData_->SetException(e);
        resultData_->SetSucceed(false);
        // Written last: what the UI thread reads after it sees the state is complete by then.
        threadState_.store(THSTATE_FAILURE, std::memory_order_release);
    }
}

bool HttpForm::Update() {
    MyFormBase::Update();
    switch (threadState_.load(std::memory_order_acquire)) {
        case THSTATE_SUCCESS:
            // Cleared so the outcome is handled once; it also stops Draw from showing the
            // indicator.
            threadState_.store(THSTATE_NONE, std::memory_order_relaxed);
            // The pop comes before the result operation, so a form pushed there, as LanguageForm's
            // Downloaded does, is pushed after this screen was popped.
            Pop();
            if (resultMethod_) resultMethod_(*this, *resultData_);
            break;
        case THSTATE_FAILURE:
            threadState_.store(THSTATE_NONE, std::memory_order_relaxed);
            if (tfw::Config::PRINT) tfw::Log::Info(resultData_->Error(), resultData_->Exception());
            Pop();
            // With processError_ off, the result operation runs after a failure too and has to
            // check Succeed() itself.
            if (processError_) {
                PushNotice(resultData_->Error());
            } else if (resultMethod_) {
                resultMethod_(*this, *resultData_);
            }
            break;
        default:
            break;
    }
    return true;
}

bool HttpForm::Finish() {
    MyFormBase::Finish();
    StopWorker();
    return true;
}

void HttpForm::StopWorker() {
    if (!thread_) return;
    Forget(this);
    if (thread_->IsAlive()) {
        // Raised before the interrupt, so work woken from a sleep already finds its requests
        // cancelled.
        cancel_.store(true, std::memory_order_release);
        thread_->Interrupt();
        // The work may wait for a UI task: serve the queue until it has ended. The application's
        // wait also lets it go on the virtual clock.
        tfw::IApplication* app = tfw::IApplication::GetCurrentApp();
        if (app != nullptr && app->CheckUiThread()) {
            app->Wait([this] { return !thread_->IsAlive(); }, 1, 0);
        } else {
            while (thread_->IsAlive())
                host::WorkerClock::Idle(std::chrono::milliseconds(1));
        }
    }
    thread_->Join();
    thread_.reset();
}

// The loop relies on a listed screen having a thread: without one StopWorker returns before
// Forget, and the list would not shrink.
void HttpForm::StopAll() {
    // Stopping one screen takes it off the list.
    while (!Running().empty())
        Running().back()->StopWorker();
}

void HttpForm::Draw(tfw::ui::Graphics* g) {
    MyFormBase::Draw(g);
    if (threadState_.load(std::memory_order_acquire) != THSTATE_NONE) DrawConnect(g);
}

String HttpForm::ConnectText(int32_t frame) {
    String text(u"Transmission");
    // Frame 14 gives 14 / 4 = 3 and so three stops; frame 16 gives 4 % 4 = 0 and starts again with
    // none.
    for (int32_t i = 0, n = (frame / 4) % 4; i < n; ++i)
        text = text + String(u".");
    return text;
}

void HttpForm::DrawConnect(tfw::ui::Graphics* g) {
    if (g == nullptr) return;
    // Counts of what has been pushed, so that an exception halfway pops exactly that much and
    // later drawing finds the stacks balanced.
    int32_t origins = 0, matrices = 0, fonts = 0;
    try {
        g->PushOrigin(0, 0, false);
        ++origins;
        const GameView* view = GameView::GetInstance();
        const int32_t w = view->GetGameWidth(), h = view->GetGameHeight();
        tfw::IApplication* app = tfw::IApplication::GetCurrentApp();
        const int32_t f = app != nullptr ? app->GetTotalFrames() : 0;
        tfw::ResourceManager* res = app != nullptr ? app->GetResource() : nullptr;
        const auto cx = static_cast<float>(w / 2), cy = static_cast<float>(h / 2);
        g->PushMatrix(&tfw::ui::Matrix::ScaleTemporary(0.5f, 0.5f, 0, 0));
        ++matrices;
        if (res != nullptr) res->DrawSeb(*g, cx, cy, 1);
        // Pushed on top of the half-size matrix, so the spinner is both scaled and turned; frame 5
        // gives (5 / 2) * 30 = 60 degrees.
        g->PushMatrix(&tfw::ui::Matrix::RotateTemporary(static_cast<float>(ConnectAngle(f)), 0, 0));
        ++matrices;
        if (res != nullptr) res->DrawSeb(*g, cx, cy, 2);
        // Popped before the text, which is drawn without the scaling and the rotation.
        for (; matrices > 0; --matrices)
            g->PopMatrix();
        g->PushFont(10);
        ++fonts;
        g->SetColor(255, 255, 255);
        // Measured without the stops, so the word stays in place while they come and go. In a view
        // 240 wide with a word of 70, x is 120 - 35 - 7 = 78.
        const int32_t word = g->GetFont().StringWidth(String(u"Transmission"));
        g->DrawString(ConnectText(f), static_cast<float>(w / 2 - word / 2 - 7),
                      static_cast<float>(h / 2 - 42));
    } catch (...) {
        // The indicator is left out of this frame.
    }
    for (; matrices > 0; --matrices)
        g->PopMatrix();
    for (; fonts > 0; --fonts)
        g->PopFont();
    for (; origins > 0; --origins)
        g->PopOrigin();
}

}  // namespace game
