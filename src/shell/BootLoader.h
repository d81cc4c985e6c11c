#pragma once
// The boot's loading block: the system-save version aside, it reads the master data (fourteen
// tables, four texts, the event table), the resource packs and prepares the game classes, into the
// global state. Everything is built aside and moved in only when the whole block has read cleanly,
// so a failure leaves the state as it was. The sound pack is made on the UI thread by a queued
// task; the loader checks its outcome through the same queue before it says loading is done.
//
// The boot form runs it on its loader thread and draws its counters on the UI thread; the save's
// tools run it on their own thread (the UI-thread steps then run inline). A stop request ends a
// load at its next step.

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

namespace tfw {
class JarInflater;
class ResourceManager;
}  // namespace tfw

namespace game {

class AppData;

class BootLoader {
public:
    /// The meter's full scale; a complete load counts 32 steps of it.
    static constexpr int32_t LOAD_MAX = 35;
    static constexpr int32_t LOAD_STEPS = 32;

    BootLoader();
    ~BootLoader();
    BootLoader(const BootLoader&) = delete;
    BootLoader& operator=(const BootLoader&) = delete;

    /// Everything the title and the game need, in its fixed order, into `app`. Any failure
    /// reaches the caller with the file that failed named, and leaves `app`'s tables as they were.
    void Load(AppData& app);
    /// Makes and drops one object of each game class, so class-wide tables and singletons exist.
    static void CreateAllClass();
    /// The title pack the last load read, for the title form (UI thread); null once taken.
    std::unique_ptr<tfw::ResourceManager> TakeTitlePack();

    /// Asks a running load to stop at its next step; `ClearStop` before the next load.
    void RequestStop() { stop_.store(true); }
    void ClearStop() { stop_.store(false); }
    bool StopRequested() const { return stop_.load(); }

    /// The meter: steps done and the full scale (both 0 before a load).
    int32_t LoadCnt() const { return loadCnt_.load(); }
    int32_t LoadMax() const { return loadMax_.load(); }
    void ResetCount() {
        loadMax_.store(0);
        loadCnt_.store(0);
    }

private:
    struct Loaded;
    void ReadTables(tfw::JarInflater& jar, Loaded& out);
    void ReadTexts(tfw::JarInflater& jar, Loaded& out);
    void CheckTables(Loaded& loaded);
    void Commit(AppData& app, Loaded& loaded);
    /// A pack's archive opened, its lists read and its pictures queued for decoding.
    std::unique_ptr<tfw::ResourceManager> PreparePack(int32_t record);
    void LoadPack(tfw::ResourceManager& pack, int32_t record);
    void QueueSoundPack(AppData& app);
    void LoadSoundPack(AppData& app);
    void WaitSoundPack();
    void Step() { loadCnt_.fetch_add(1); }

    std::atomic<int32_t> loadMax_{0};
    std::atomic<int32_t> loadCnt_{0};
    std::atomic<bool> stop_{false};
    /// The title pack, loaded by the loader and handed to the title form on the UI thread.
    std::unique_ptr<tfw::ResourceManager> titlePack_;
    /// A failure of the sound-pack task (UI thread), read by the loader after it has run.
    std::mutex soundMutex_;
    std::exception_ptr soundFailure_;
    bool soundDone_ = false;
};

}  // namespace game
