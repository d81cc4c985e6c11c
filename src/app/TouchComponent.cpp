#include "app/TouchComponent.h"

#include "core/BitUtil.h"

namespace tfw::surface {

TouchComponent::TouchComponent(const TouchComponent& src)
    : surface_(src.surface_),
      id(src.id),
      x(src.x),
      y(src.y),
      width(src.width),
      height(src.height),
      value(src.value),
      option(src.option ? std::make_shared<TouchOption>(*src.option) : nullptr),
      paintX(src.paintX),
      paintY(src.paintY),
      paintFrame(src.paintFrame),
      isLock(true),
      hasCount(0) {}

void TouchComponent::Init() {
    surface_ = nullptr;
    id = -1;
    x = y = width = height = 0;
    value = 0;
    option.reset();
    paintX = paintY = kPaintUnset;
    paintFrame = 0;
    isLock = false;
    hasCount = 0;
}

int64_t TouchComponent::GetKey(int32_t id, int32_t value) {
    return BitUtil::Join(id, value);
}

int32_t TouchComponent::GetPriority() const {
    if (Check(TouchOption::FLAG_TOP_PRIORITY)) return 3;
    if (Check(TouchOption::FLAG_MAX_PRIORITY)) return 2;
    if (Check(TouchOption::FLAG_MIN_PRIORITY)) return 0;
    return 1;
}

}  // namespace tfw::surface
