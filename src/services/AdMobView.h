#pragma once
// A banner advertising view made by the plug-in, held by its handle until disposed.

#include <cstdint>

namespace tfw {

class AdMobView {
public:
    explicit AdMobView(int64_t handle) : handle_(handle) {}
    ~AdMobView() { Dispose(); }
    AdMobView(const AdMobView&) = delete;
    AdMobView& operator=(const AdMobView&) = delete;

    int64_t Handle() const { return handle_; }
    /// Removes the view; the plug-in keeps nothing of it on this platform.
    void Dispose() { handle_ = 0; }

private:
    int64_t handle_;
};

}  // namespace tfw
