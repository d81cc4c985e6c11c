#pragma once
// The boot form: the first form of the run. It loads (or on the first run creates) the system
// save, opens its own pack "load.dat" and starts the loader thread, which runs the boot's loading
// block (BootLoader: the master-data tables, the texts and the resource packs of `AppData`) while
// the UI thread draws the loading screen. When loading is done the UI thread hands over to the
// title form; when a step failed it shows one error dialog and ends the program.
//
// Threads: the loader writes `state_`, the loader's counters and `error_`; the UI thread reads
// them. The state is stored with release order after everything it announces (tables, packs,
// error text) and read with acquire order. The loader never touches a form: soft labels and the
// title pack are handed over on the UI thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>

#include "core/String.h"
#include "shell/BootLoader.h"
#include "shell/MyFormBase.h"

namespace tfw {
class Image;
class JThread;
class ResourceManager;
}  // namespace tfw

namespace game {

class BootForm : public MyFormBase {
public:
    static constexpr int32_t STATE_BOOT = 0;
    static constexpr int32_t STATE_LOAD = 1;
    static constexpr int32_t STATE_ERROR = 3;
    static constexpr int32_t STATE_FINISH = 4;
    static constexpr int32_t CHARA_TIME_MOVE = 40;
    static constexpr int32_t CHARA_TIME_MAX = 170;
    /// The meter's full scale; a complete load counts 32 steps of it.
    static constexpr int32_t LOAD_MAX = BootLoader::LOAD_MAX;
    static constexpr int32_t LOAD_STEPS = BootLoader::LOAD_STEPS;

    // Images and the walking set of "load.dat".
    static constexpr int32_t RESLOAD_IMG_BACK = 0;
    static constexpr int32_t RESLOAD_IMG_BACK_BILL = 1;
    static constexpr int32_t RESLOAD_IMG_BACK_CLOUD = 2;
    static constexpr int32_t RESLOAD_IMG_BACK_DISPLAY = 4;
    static constexpr int32_t RESLOAD_IMG_BACK_FENCE00 = 5;
    static constexpr int32_t RESLOAD_IMG_BACK_FENCE01 = 6;
    static constexpr int32_t RESLOAD_IMG_BACK_SKY = 7;
    static constexpr int32_t RESLOAD_IMG_LOGO = 8;
    static constexpr int32_t RESLOAD_IMG_OBJ_SHOP = 9;
    static constexpr int32_t RESLOAD_IMG_CHARA00 = 10;
    static constexpr int32_t RESLOAD_SEB_CHARA = 0;

    static constexpr std::array<std::array<int32_t, 3>, 6> METER_COLOR{
        {{255, 217, 0}, {255, 206, 0}, {255, 164, 0}, {255, 123, 0}, {255, 102, 0}, {255, 79, 0}}};
    static constexpr std::array<int32_t, 7> CHARA_APPEAR_INFO{5, 40, 70, 80, 90, 105, 130};
    static constexpr std::array<std::array<int32_t, 7>, 3> CHARA_APPEAR_DATA{
        {{1, 3, 2, 4, 2, 1, 3}, {2, 4, 2, 0, 4, 3, 1}, {4, 3, 2, 4, 1, 2, 3}}};

    BootForm();
    /// Stops a loader that still runs (see `Finish`).
    ~BootForm() override;

    // Form entries (UI thread) --------------------------------------------------------------------
    /// The system save, the key intervals, "load.dat", then the loader thread; true.
    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    bool Resume() override { return true; }
    int32_t GetTouchValue(int32_t, int32_t) override { return 0; }
    void SetTouchValue(int32_t, int32_t) override {}
    /// Stops a loader that still runs at its next step (serving the UI-thread queue while it
    /// ends), then releases the loading pack.
    bool Finish() override;
    /// "BootForm:" and the state number.
    tfw::String ToString() const override;

    /// Stops a loader that still runs at its next step and waits for it to end, serving the
    /// UI-thread queue meanwhile when called on the UI thread (the program's end calls it while
    /// the queue is still served). Nothing without a loader.
    void StopLoader();
    /// First run: records 0 to 3 of store 0 and the default system save in record 0.
    void InitApp();
    /// Stores the state (release order); the UI thread shows the empty soft labels for it.
    void ChangeState(int32_t state);

    // Loader (loader thread) ---------------------------------------------------------------------
    /// The loader thread's body: version raise, loading, the pause, the end state.
    void Run();
    /// The loading block into the global state (BootLoader::Load).
    void Load() { loader_.Load(*apdat_); }

    // Loading screen (UI thread) ------------------------------------------------------------------
    void SmartBeginPaint(tfw::ui::Graphics& g);
    void LoadBox(tfw::ui::Graphics& g, const tfw::String& caption, int32_t cnt, int32_t num);
    void Draw_yokoNum(tfw::ui::Graphics& g, tfw::Image* img, int32_t ox, int32_t oy, int32_t w, bool isSkyImg);
    void Draw_yokoNum(tfw::ui::Graphics& g, tfw::Image* img, int32_t ox, int32_t oy, int32_t w) {
        Draw_yokoNum(g, img, ox, oy, w, false);
    }

    int32_t State() const { return state_.load(std::memory_order_acquire); }
    int32_t LoadCnt() const { return loader_.LoadCnt(); }
    int32_t LoadMax() const { return loader_.LoadMax(); }
    /// The loader thread has been started and not yet ended.
    bool Loading() const { return running_.load(std::memory_order_acquire); }

    int32_t bowWait_ = 0;
    /// Set before the state becomes STATE_ERROR.
    tfw::String error_;
    std::unique_ptr<tfw::JThread> th_;
    std::unique_ptr<tfw::ResourceManager> resLoad_;
    std::atomic<int32_t> state_{STATE_BOOT};
    int32_t charaCnt = 0;
    int32_t charaAppearPattern = 0;

private:
    void Fail(const std::exception_ptr& failure);
    void UpdateError();
    void DrawWalker(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t image, int32_t frame);

    BootLoader loader_;
    std::atomic<bool> running_{false};
    /// The state whose soft labels the UI thread has shown.
    int32_t shownState_ = -1;
    bool errorShown_ = false;
};

}  // namespace game
