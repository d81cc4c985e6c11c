#include "app/TouchOption.h"

namespace tfw::surface {

namespace {

// UI thread only, like every paint.
std::vector<std::shared_ptr<TouchOption>>& SharedPool() {
    static std::vector<std::shared_ptr<TouchOption>> pool;
    return pool;
}

// Every option of the pool before this slot is locked: options are unlocked only all at once
// (UnlockPool), so a frame's creations do not scan again the ones they took before.
size_t& PoolCursor() {
    static size_t cursor = 0;
    return cursor;
}

}  // namespace

TouchOption::TouchOption(const TouchOption& src)
    : std::enable_shared_from_this<TouchOption>(),
      flag(src.flag),
      dragGridW(src.dragGridW),
      dragGridH(src.dragGridH),
      dragCell(src.dragCell),
      args(src.args ? std::make_shared<std::vector<int32_t>>(*src.args) : nullptr),
      margin(src.margin),
      collisionBits(src.collisionBits),
      extendValues(src.extendValues),
      Lock(true) {}

void TouchOption::Init() {
    flag = 0;
    dragGridW = 0;
    dragGridH = 0;
    dragCell.reset();
    args.reset();
    margin.reset();
    collisionBits = 0;
    extendValues.reset();
    Lock = false;
    hasCount = 0;
}

std::shared_ptr<TouchOption> TouchOption::Create() {
    std::vector<std::shared_ptr<TouchOption>>& pool = SharedPool();
    size_t& cursor = PoolCursor();
    std::shared_ptr<TouchOption> o;
    for (; cursor < pool.size(); ++cursor) {
        if (!pool[cursor]->Lock) {
            o = pool[cursor];
            o->Init();
            break;
        }
    }
    if (!o) {
        o = std::make_shared<TouchOption>();
        pool.push_back(o);
        cursor = pool.size() - 1;
    }
    o->Lock = true;
    return o;
}

std::shared_ptr<TouchOption> TouchOption::Create(std::shared_ptr<std::vector<int32_t>> args) {
    std::shared_ptr<TouchOption> o = Create();
    o->args = std::move(args);
    return o;
}

std::shared_ptr<TouchOption> TouchOption::Create(int32_t flag) {
    std::shared_ptr<TouchOption> o = Create();
    o->flag = flag;
    return o;
}

std::shared_ptr<TouchOption> TouchOption::Drag(int32_t gridW, int32_t gridH) {
    return Drag(gridW, gridH, 0);
}

std::shared_ptr<TouchOption> TouchOption::Drag(int32_t gridW, int32_t gridH, int32_t flag) {
    std::shared_ptr<TouchOption> o = Create();
    o->dragGridW = static_cast<float>(gridW);
    o->dragGridH = static_cast<float>(gridH);
    o->flag = flag;
    return o;
}

std::shared_ptr<TouchOption> TouchOption::Drag(int32_t x, int32_t y, int32_t w, int32_t h, int32_t xCells,
                                               int32_t yCells) {
    return Drag(x, y, w, h, xCells, yCells, 0);
}

std::shared_ptr<TouchOption> TouchOption::Drag(int32_t x, int32_t y, int32_t w, int32_t h, int32_t xCells,
                                               int32_t yCells, int32_t flag) {
    std::shared_ptr<TouchOption> o = Create();
    o->dragCell = std::vector<int32_t>{x, y, w, h, xCells, yCells};
    o->flag = flag;
    return o;
}

std::shared_ptr<TouchOption> TouchOption::Flag(int32_t f) {
    flag = f;
    return shared_from_this();
}

std::shared_ptr<TouchOption> TouchOption::Margin(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    margin = std::vector<int32_t>{left, right, top, bottom};
    return shared_from_this();
}

std::shared_ptr<TouchOption> TouchOption::Collision(int32_t bits) {
    collisionBits |= bits;
    return shared_from_this();
}

std::shared_ptr<TouchOption> TouchOption::ExtendValues(int32_t v) {
    extendValues = std::vector<int32_t>{v};
    return shared_from_this();
}

void TouchOption::UnlockPool() {
    for (const std::shared_ptr<TouchOption>& o : SharedPool())
        o->Lock = false;
    PoolCursor() = 0;
}

const std::vector<std::shared_ptr<TouchOption>>& TouchOption::Pool() {
    return SharedPool();
}

void TouchOption::ResetPoolForTest() {
    SharedPool().clear();
    PoolCursor() = 0;
}

}  // namespace tfw::surface
