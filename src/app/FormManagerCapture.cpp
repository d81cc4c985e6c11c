// Screen capture: for each entry of a capture table the screen is laid out for the entry's
// proportions, photographed, cut or padded to them, scaled to the entry's size and saved through
// the device. A worker thread runs the entries; every step that touches the screen is one task on
// the UI thread, which the worker waits for (and which does nothing once the capture is stopped).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Canvas.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "app/SurfaceBase.h"
#include "core/ByteArray.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/Log.h"
#include "core/StringEx.h"
#include "core/StringUtil.h"
#include "host/Engine.h"
#include "host/ImageCodec.h"
#include "host/WorkerClock.h"
#include "host/Texture.h"
#include "resources/Image.h"
#include "services/TovraPlugin.h"

namespace tfw {

/// One capture, shared by the worker and its UI-thread steps.
struct CaptureState {
    std::vector<String> table;
    IApplication* app = nullptr;
    FormManagerBase* manager = nullptr;
    surface::SurfaceBase* view = nullptr;
    FormManagerBase::OnCaptureCompleted method;
    bool saveToTmp = false;
    bool wasPaused = false;
    bool wasFullscreen = false;
    std::atomic<int32_t> stopFrame{0};
    std::vector<String> saved;
    /// Set on the UI thread when the capture is stopped: queued steps then do nothing.
    bool cancelled = false;
    /// The worker's place on the engine's clock.
    host::WorkerClock::Ticket worker;
};

namespace {

struct CaptureStopped {};

// One step's outcome, written by the UI thread and read by the worker.
struct StepResult {
    std::atomic<bool> done{false};
    bool value = false;
    std::exception_ptr error;
};

// Runs `step` once on the UI thread and waits for it; CaptureStopped when the capture is stopped
// first. A failure of the step is thrown here.
template <class F>
bool RunStep(const std::stop_token& stop, const std::shared_ptr<CaptureState>& state, F step) {
    auto result = std::make_shared<StepResult>();
    state->app->RunOnUiThread(IApplication::ThreadStart([state, result, step]() mutable {
                                  try {
                                      if (!state->cancelled) result->value = step();
                                  } catch (...) {
                                      result->error = std::current_exception();
                                  }
                                  result->done.store(true, std::memory_order_release);
                              }),
                              false);
    host::WorkerClock::WaitUntil(
        [&] { return result->done.load(std::memory_order_acquire) || stop.stop_requested(); },
        std::chrono::milliseconds(10));
    if (stop.stop_requested()) throw CaptureStopped{};
    if (result->error) std::rethrow_exception(result->error);
    return result->value;
}

struct Entry {
    int32_t width = 0;
    int32_t height = 0;
    String suffix;
};

Entry ParseEntry(const String& line) {
    std::vector<String> parts = util::StringUtil::Split(StringEx::Trim(line), ",");
    Entry e;
    if (!parts.empty() && !parts[0].IsNullOrEmpty()) {
        std::vector<String> size = util::StringUtil::Split(parts[0], ":");
        if (size.size() < 2) throw FormatException(String("capture size without a height: ") + parts[0]);
        e.width = JInteger::ParseInt(size[0]);
        e.height = JInteger::ParseInt(size[1]);
        if (e.width <= 0 || e.height <= 0)
            throw FormatException(String("capture size out of range: ") + parts[0]);
    }
    if (parts.size() > 1 && !parts[1].IsNullOrEmpty()) e.suffix = parts[1];
    return e;
}

ByteArray ReadAndRemove(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IOException(String::FromUtf8("cannot read the screenshot " + file.string()));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return ByteArray(std::move(bytes));
}

// The view's rectangle in screen pixels: x, y (from the top), width, height; the whole screen
// without a view.
std::array<int32_t, 4> SurfaceRect(const surface::SurfaceBase* view) {
    if (view != nullptr) return {view->GetX(), view->GetY(), view->GetWidth(), view->GetHeight()};
    host::Engine* engine = host::Engine::Current();
    return {0, 0, engine ? engine->ScreenWidth() : 0, engine ? engine->ScreenHeight() : 0};
}

// The save step: true when the entry is done (saved, refused or failed), false when the shot
// came out too small and must be taken again.
bool SaveShot(CaptureState& s, const Entry& entry, const std::filesystem::path& file) {
    ByteArray bytes = ReadAndRemove(file);
    std::unique_ptr<Image> image = Image::Load(bytes, Image::Format::ARGB32, Image::Filter::Trilinear);
    if (image->GetWidth() < 100 && image->GetHeight() < 100) {
        image->Dispose();
        return false;
    }
    try {
        if (entry.width == 0) {
            std::array<int32_t, 4> r = SurfaceRect(s.view);
            float scale = s.app->GetScaleRatio(false);
            auto w = static_cast<int32_t>(static_cast<float>(r[2]) * 100.0f / scale + 0.1f);
            auto h = static_cast<int32_t>(static_cast<float>(r[3]) * 100.0f / scale - 1.0f + 0.1f);
            image->Resize(w, h, r[0], r[1], r[2], r[3] - 1);
        } else {
            int32_t iw = image->GetWidth();
            int32_t ih = image->GetHeight();
            auto needed =
                static_cast<int32_t>(static_cast<double>(int64_t{iw} * entry.height) / entry.width + 0.1);
            if (ih >= needed) {
                image->Resize(entry.width, entry.height, 0, 0, iw, needed);
            } else {
                // Too short for the proportions: black below the shot.
                std::unique_ptr<Image> padded =
                    Image::CreateImage(iw, needed, Image::Format::ARGB32, Image::Filter::Trilinear);
                padded->Clear(static_cast<int32_t>(0xFF000000u));
                std::vector<Color> pixels = image->GetPixels(0, 0, iw, ih);
                padded->SetPixels(0, 0, iw, ih, pixels, 0);
                image->Dispose();
                image = std::move(padded);
                image->Resize(entry.width, entry.height, 0, 0, iw, needed);
            }
        }
        String name = String("{date}") + (entry.suffix.IsNull() ? String("") : entry.suffix) + ".png";
        host::Texture* texture = image->GetTexture2D();
        if (texture == nullptr) throw IOException(String("the screenshot has no pixels"));
        ByteArray png(host::EncodePng(texture->Surface(), host::PngColorType::Rgba));
        String stored;
        bool ok = s.saveToTmp ? TovraPlugin::SaveToTmpCaptureDirectory(name, png, stored)
                              : TovraPlugin::SaveToSd(name, png, stored);
        if (ok && !stored.IsNull()) s.saved.push_back(stored);
    } catch (...) {
        Log::Info("FormManagerBase.Capture", std::current_exception());
    }
    image->Dispose();
    return true;
}

}  // namespace

std::vector<String> FormManagerBase::DefaultCaptureTable(bool landscape) {
    if (landscape) return {"2208:1242,_2208_1242_55inch", "2732:2048,_2732_2048_129inch"};
    return {"1242:2208,_1242_2208_55inch", "2048:2732,_2048_2732_129inch"};
}

void FormManagerBase::Capture(surface::SurfaceBase* view, std::optional<std::vector<String>> captureTables,
                              OnCaptureCompleted method, bool saveToTmpDirectory, bool fullscreen) {
    IApplication* app = IApplication::GetCurrentApp();
    if (app == nullptr || capturing_.load()) return;
    if (captureThread_.joinable()) {
        if (capture_) host::WorkerClock::BeforeJoin(capture_->worker);
        captureThread_.join();  // the last capture's worker has ended
    }
    auto s = std::make_shared<CaptureState>();
    s->app = app;
    s->manager = this;
    s->view = view;
    s->method = std::move(method);
    s->saveToTmp = saveToTmpDirectory;
    s->wasPaused = pause_;
    if (!pause_) SetPause(true);
    s->table = captureTables ? std::move(*captureTables) : DefaultCaptureTable(Config::LANDSCAPE_GAME);
    Canvas* canvas = Canvas::GetInstance();
    s->wasFullscreen = canvas->IsFullscreen();
    if (fullscreen) canvas->Fullscreen(true);
    capturing_ = true;
    s->stopFrame = app->GetTotalFrames();
    capture_ = s;
    s->worker = host::WorkerClock::Enrol();
    try {
        captureThread_ = std::jthread([this, s](std::stop_token stop) {
            host::WorkerClock::Membership member(s->worker);
            RunCapture(std::move(stop), s);
        });
    } catch (...) {
        host::WorkerClock::Withdraw(s->worker);
        throw;
    }
    host::WorkerClock::AfterStart(s->worker);
}

void FormManagerBase::StopCapture() {
    if (capture_) capture_->cancelled = true;
    if (captureThread_.joinable()) {
        captureThread_.request_stop();
        if (capture_) host::WorkerClock::BeforeJoin(capture_->worker);
        captureThread_.join();
    }
    capture_.reset();
}

void FormManagerBase::RunCapture(std::stop_token stop, std::shared_ptr<CaptureState> state) {
    CaptureState& s = *state;
    auto framesSinceStop = [&s] { return s.app->GetTotalFrames() - s.stopFrame.load(); };
    std::exception_ptr failure;
    try {
        for (size_t i = 0; i < s.table.size();) {
            std::string temp = "temporary_screenshot" + std::to_string(captureCount_++) + ".png";
            if (Config::ENGINE_EDITOR) temp = s.app->GetDataPath().ToUtf8() + "/" + temp;
            Entry entry = ParseEntry(s.table[i]);

            while (!RunStep(stop, state, [&] {
                if (framesSinceStop() < 10) return false;
                s.stopFrame = s.app->GetTotalFrames();
                if (entry.width != 0) Canvas::GetInstance()->SetAspectRatio(entry.width, entry.height);
                return true;
            })) {
            }
            std::filesystem::path file;
            while (!RunStep(stop, state, [&] {
                if (framesSinceStop() < 10) return false;
                s.stopFrame = s.app->GetTotalFrames();
                host::Engine* engine = host::Engine::Current();
                if (engine == nullptr)
                    throw InvalidOperationException(String("no engine to take the screenshot"));
                file = engine->ScreenshotPath(temp);
                std::error_code ec;
                std::filesystem::remove(file, ec);  // a stale file of an earlier run is not this shot
                engine->CaptureScreenshot(temp);
                return true;
            })) {
            }
            // The platform writes the file once the frame is drawn. Updates are paused meanwhile,
            // so a file that never comes must not hold the game: give up after a while.
            // On the virtual clock the wait is counted in the engine's time.
            bool frames = host::WorkerClock::Scheduled();
            auto now = [&frames] {
                return frames ? host::WorkerClock::NowMicros() / 1000 : IApplication::UptimeMillis();
            };
            int64_t begin = now();
            auto written = [&] { return std::filesystem::is_regular_file(file) || stop.stop_requested(); };
            while (!std::filesystem::is_regular_file(file)) {
                if (stop.stop_requested()) throw CaptureStopped{};
                if (now() - begin >= captureFileTimeoutMillis_)
                    throw IOException(
                        String::FromUtf8("the screenshot " + file.string() + " was not written"));
                int64_t giveUp = (begin + captureFileTimeoutMillis_) * 1000;
                if (!frames || !host::WorkerClock::Park(giveUp, written)) {
                    if (frames) begin = IApplication::UptimeMillis();  // the engine went
                    frames = false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            bool done = RunStep(stop, state, [&] { return SaveShot(s, entry, file); });
            s.stopFrame = s.app->GetTotalFrames();
            if (done) ++i;
        }
        if (s.method) s.method(s.saved);
    } catch (const CaptureStopped&) {
        return;  // stopped on the UI thread, which restores nothing more for a manager going away
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        RunStep(stop, state, [&] {
            if (failure) TovraPlugin::ShowToast(DescribeException(failure), 0);
            if (!s.wasPaused) pause_ = false;
            capturing_ = false;
            Canvas* canvas = Canvas::GetInstance();
            canvas->Fullscreen(s.wasFullscreen);
            canvas->SetAspectRatio();
            return true;
        });
    } catch (...) {
        // Stopped meanwhile; nothing is left to restore.
    }
}

}  // namespace tfw
