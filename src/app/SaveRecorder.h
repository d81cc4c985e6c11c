#pragma once
// Coordinates game saves with the update pass: a save requested while the update pass holds the
// recorder's lock is reserved and runs when the pass releases it. A program supplies the save by
// overriding `OnSaveGame` and installs its recorder; without one the update pass skips both calls.

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

namespace tfw {

class SaveRecorder {
public:
    SaveRecorder() = default;
    virtual ~SaveRecorder();
    SaveRecorder(const SaveRecorder&) = delete;
    SaveRecorder& operator=(const SaveRecorder&) = delete;

    /// The installed recorder, or null.
    static SaveRecorder* GetInstance() { return objectInstance_.load(); }
    /// Installs a recorder (not owned); null removes it.
    static void SetInstance(SaveRecorder* recorder) { objectInstance_.store(recorder); }

    /// Takes the lock for the calling thread, waiting in 10 ms steps while another thread holds
    /// it; the same thread may take it again.
    void Lock();
    void Unlock() { Unlock(false); }
    /// Gives back one hold; with `forced` all of them, then runs the reserved saves, the normal
    /// one first (a failing one is dropped and the next still runs).
    void Unlock(bool forced);
    /// On the UI thread, waiting: saves now, or reserves the save for the next release.
    void SaveGame(bool autoSave, bool immediate);
    /// Waits until no automatic save runs.
    void CancelAutoSave();

    bool IsLocked() const { return lockThreadCount_.load() > 0; }
    int32_t LockCount() const { return lockThreadCount_.load(); }
    bool IsReserved(bool autoSave) const { return saveReserve_[autoSave ? 1 : 0].load(); }

protected:
    /// Writes the game save.
    virtual void OnSaveGame(bool autoSave) = 0;
    /// The thread running an automatic save; nothing in this class starts one.
    std::atomic<std::thread::id> asThread_{};

private:
    void SaveNow(bool autoSave);

    static inline std::atomic<SaveRecorder*> objectInstance_{nullptr};
    std::array<std::atomic<bool>, 2> saveReserve_{};
    // Guards the owner and the count together: the test and the take are one step here.
    std::mutex lockState_;
    std::thread::id lockThread_{};
    std::atomic<int32_t> lockThreadCount_{0};
    std::atomic<bool> asCancel_{false};
    std::recursive_mutex SaveGame_lock;
};

}  // namespace tfw
