/*
 * Keeps saves and the lock holder apart with an owner id and a hold count, both guarded by
 * lockState_. SaveGame does its work directly when there is no UI thread and on that thread
 * otherwise; there it either calls SaveNow or only sets a flag in saveReserve_. A forced Unlock
 * first drops the holds and then turns a set flag into an immediate save, which takes the lock
 * again in SaveNow.
 */
#include "app/SaveRecorder.h"

#include <chrono>

#include "app/IApplication.h"
#include "core/Log.h"
#include "host/WorkerClock.h"
#include "services/TovraBase.h"

namespace tfw {

SaveRecorder::~SaveRecorder() {
    // Clears the installed pointer only if it still names this recorder, so one installed later
    // stays in place.
    SaveRecorder* self = this;
    objectInstance_.compare_exchange_strong(self, nullptr);
}

void SaveRecorder::Lock() {
    std::thread::id me = std::this_thread::get_id();
    auto free = [this, me] { return lockThreadCount_.load() < 1 || lockThread_ == me; };
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lockState_);
            if (free()) {
                lockThread_ = me;
                lockThreadCount_.fetch_add(1);
                return;
            }
        }
        // Parked on the virtual clock until the holder has let go.
        host::WorkerClock::WaitUntil(
            [this, &free] {
                // Passing this test reserves nothing: another thread can take the lock right after
                // it, so the loop tests again before taking.
                std::lock_guard<std::mutex> guard(lockState_);
                return free();
            },
            std::chrono::milliseconds(10));
    }
}

void SaveRecorder::Unlock(bool forced) {
    {
        std::lock_guard<std::mutex> guard(lockState_);
        int32_t before = lockThreadCount_.fetch_sub(1);
        if (before <= 1 || forced) {
            lockThread_ = std::thread::id();
            lockThreadCount_.store(0);
        }
    }
    // The guard on lockState_ has ended by now; SaveNow calls Lock, which takes that non-recursive
    // mutex again.
    if (!forced) return;
    for (int32_t i = 0; i < 2; ++i) {
        if (!saveReserve_[static_cast<size_t>(i)].exchange(false)) continue;
        try {
            SaveGame(i == 1, true);
        } catch (...) {
            Log::Info("SaveRecorder.Unlock", std::current_exception());
        }
    }
}

void SaveRecorder::SaveGame(bool autoSave, bool immediate) {
    auto save = [this, autoSave, immediate] {
        std::lock_guard<std::recursive_mutex> monitor(SaveGame_lock);
        if (immediate) {
            SaveNow(autoSave);
        } else {
            saveReserve_[autoSave ? 1 : 0] = true;
        }
    };
    IApplication* app = IApplication::GetCurrentApp();
    if (app == nullptr || !app->HasUiThread()) {
        save();
    } else {
        app->RunOnUiThread(IApplication::ThreadStart(save), true);
    }
}

void SaveRecorder::SaveNow(bool autoSave) {
    Lock();
    // Gives the hold back even when OnSaveGame throws.
    struct Release {
        SaveRecorder* self;
        ~Release() { self->Unlock(false); }
    } release{this};
    if (!autoSave) CancelAutoSave();
    TovraBase* base = TovraBase::GetInstance();
    base->OnSaveGameBegin();
    OnSaveGame(autoSave);
    base->OnSaveGameEnd();
}

void SaveRecorder::CancelAutoSave() {
    asCancel_ = true;
    struct Clear {
        SaveRecorder* self;
        ~Clear() { self->asCancel_ = false; }
    } clear{this};
    // A default thread id means that no automatic save is running.
    auto noAutoSave = [this] { return asThread_.load() == std::thread::id(); };
    if (IApplication* app = IApplication::GetCurrentApp()) {
        app->Wait(noAutoSave, 1, 0);
    } else {
        host::WorkerClock::WaitUntil(noAutoSave, std::chrono::milliseconds(1));
    }
}

}  // namespace tfw
