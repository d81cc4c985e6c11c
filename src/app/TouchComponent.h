#pragma once
// One touch region registered on a surface while it paints: an id chosen by the registering code,
// a rectangle in the surface's game units, a value and optional options. Components are pooled
// per surface and handed out again in a later paint once no touch holds them; a copy made with
// the copy constructor lives outside any pool.
//
// The touch key joins id (upper 32 bits) and value (lower 32 bits, unsigned): two components
// with the same id and value are one region to every lookup and to the touch state.

#include <cstdint>
#include <memory>

#include "app/TouchOption.h"

namespace tfw::surface {

class SurfaceBase;

class TouchComponent {
public:
    static constexpr int32_t kPaintUnset = 2147483647;

    SurfaceBase* surface_ = nullptr;
    int32_t id = -1;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t value = 0;
    std::shared_ptr<TouchOption> option;
    /// Where the region was drawn; kPaintUnset when not set.
    int32_t paintX = kPaintUnset, paintY = kPaintUnset;
    /// Frame number handed to feedback effects drawn at the paint position.
    int32_t paintFrame = 0;
    /// In use; the pool does not hand it out.
    bool isLock = false;
    /// Queued touch tasks of images that hold the component.
    int32_t hasCount = 0;

    /// The clean state.
    TouchComponent() = default;
    /// A copy outside any pool, with a copy of the option; locked, held by no task.
    TouchComponent(const TouchComponent& src);
    TouchComponent& operator=(const TouchComponent&) = delete;

    /// Back to the clean state.
    void Init();

    void SetPaint(int32_t px, int32_t py) {
        paintX = px;
        paintY = py;
    }
    void SetPaint(int32_t px, int32_t py, int32_t frame) {
        SetPaint(px, py);
        paintFrame = frame;
    }

    int64_t GetKey() const { return GetKey(id, value); }
    static int64_t GetKey(int32_t id, int32_t value);
    /// The id half of a key.
    static int32_t GetId(int64_t key) { return static_cast<int32_t>(key >> 32); }
    /// The value half of a key.
    static int32_t GetValue(int64_t key) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(key)));
    }

    /// The component has an option whose flag shares a bit with `bits`.
    bool Check(int32_t bits) const { return option && (option->flag & bits) != 0; }
    /// 3 top, 2 max, 0 min, else 1 (also without option); checked in that order.
    int32_t GetPriority() const;
};

}  // namespace tfw::surface
