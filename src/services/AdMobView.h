#pragma once
// The holder of the one banner view: a new holder takes over the process's banner handle.

#include <atomic>
#include <cstdint>

namespace tfw {

class AdMobView {
public:
    explicit AdMobView(int64_t handle);
    /// A holder not yet disposed removes its banner.
    ~AdMobView();
    AdMobView(const AdMobView&) = delete;
    AdMobView& operator=(const AdMobView&) = delete;

    /// The banner's handle (0: none).
    static int64_t Handle() { return admob_.load(); }
    /// Removes the banner on the device and forgets the handle; again asks the device again.
    void Dispose();

private:
    static inline std::atomic<int64_t> admob_{0};
    bool disposed_ = false;
};

}  // namespace tfw
