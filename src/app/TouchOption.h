#pragma once
// The options of one touch region: flags, grid and cell dragging, margins, collision bits and
// free values for the surface that registers it.
//
// Drawing code takes options from one pool shared by all surfaces through the static builders
// (`Create`, `Drag`); the pool hands an option out again once the next paint's registration
// opens and no touch still holds its region. An option that must live longer is made with
// `std::make_shared<TouchOption>()`, outside the pool. The setters chain and return the same
// option, so options live in a shared_ptr.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tfw::surface {

class TouchOption : public std::enable_shared_from_this<TouchOption> {
public:
    static constexpr int32_t FLAG_THROUGH = 1;
    static constexpr int32_t FLAG_MIN_PRIORITY = 2;
    static constexpr int32_t FLAG_MAX_PRIORITY = 4;
    static constexpr int32_t FLAG_TOP_PRIORITY = 8;
    static constexpr int32_t FLAG_MARKER = 16;
    static constexpr int32_t FLAG_CANCEL_SCREEN_LIMIT = 32;
    static constexpr int32_t FLAG_CANCEL_COMPONENT = 64;
    static constexpr int32_t FLAG_TOUCH_RECT = 128;
    static constexpr int32_t FLAG_TOUCH_F_RECT = 256;
    static constexpr int32_t FLAG_SCROLL_BAR_ADD_MARGIN = 512;
    static constexpr int32_t FLAG_SAME_ID = 1024;
    static constexpr int32_t FLAG_TOUCH_LIGHT = 2048;

    /// The sum of the FLAG_ bits.
    int32_t flag = 0;
    /// Cell size of grid dragging in game units; 0 or less: no grid on that axis.
    float dragGridW = 0;
    float dragGridH = 0;
    /// Cell dragging: x, y, width, height of the cell area, cells across, cells down; optionally
    /// the current cell and a page size as entries 6 and 7.
    std::optional<std::vector<int32_t>> dragCell;
    /// Free arguments for the registering surface; shared with the caller of `Create(args)`.
    std::shared_ptr<std::vector<int32_t>> args;
    /// Left, right, top, bottom widening of the rectangle.
    std::optional<std::vector<int32_t>> margin;
    /// One bit per component id whose rectangles split overlaps with this one.
    int32_t collisionBits = 0;
    std::optional<std::vector<int32_t>> extendValues;
    /// In use; the pool does not hand it out. Cleared only by `UnlockPool`, all at once.
    bool Lock = false;
    /// Queued touch tasks of images that hold the option.
    int32_t hasCount = 0;

    /// A clean option outside the pool.
    TouchOption() = default;
    /// A copy outside the pool: arrays copied into new ones (`args` too), locked.
    TouchOption(const TouchOption& src);
    TouchOption& operator=(const TouchOption&) = delete;

    /// Back to the clean state.
    void Init();

    // Builders: a pooled option, clean, then locked.
    static std::shared_ptr<TouchOption> Create();
    /// `args` is kept, not copied: later changes to the array show in the option.
    static std::shared_ptr<TouchOption> Create(std::shared_ptr<std::vector<int32_t>> args);
    static std::shared_ptr<TouchOption> Create(int32_t flag);
    static std::shared_ptr<TouchOption> Drag(int32_t gridW, int32_t gridH);
    static std::shared_ptr<TouchOption> Drag(int32_t gridW, int32_t gridH, int32_t flag);
    static std::shared_ptr<TouchOption> Drag(int32_t x, int32_t y, int32_t w, int32_t h, int32_t xCells,
                                             int32_t yCells);
    static std::shared_ptr<TouchOption> Drag(int32_t x, int32_t y, int32_t w, int32_t h, int32_t xCells,
                                             int32_t yCells, int32_t flag);

    // Chainable setters; each returns this option.
    std::shared_ptr<TouchOption> Flag(int32_t flag);
    std::shared_ptr<TouchOption> Margin(int32_t left, int32_t right, int32_t top, int32_t bottom);
    /// ORs `bits` into `collisionBits`.
    std::shared_ptr<TouchOption> Collision(int32_t bits);
    std::shared_ptr<TouchOption> ExtendValues(int32_t v);

    /// Unlocks every pooled option (start of each paint's registration).
    static void UnlockPool();
    /// The shared pool, in pool order; it grows and never shrinks.
    static const std::vector<std::shared_ptr<TouchOption>>& Pool();
    /// Empties the pool (tests).
    static void ResetPoolForTest();
};

}  // namespace tfw::surface
