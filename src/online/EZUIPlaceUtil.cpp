/*
 * Scales an interface object to the real screen and moves it to its anchor. Start passes the
 * engine's screen size to PlaceOnScreen, which stores one common ratio and then calls PlaceObject
 * for the position. PlaceObject reads the stored ratios, so it needs an earlier PlaceOnScreen;
 * until then they are 0.
 */
#include "online/EZUIPlaceUtil.h"

#include "host/Engine.h"

namespace online {

void EZUIPlaceUtil::Start() {
    host::Engine* engine = OwnerEngine();
    if (!engine) return;
    PlaceOnScreen(static_cast<float>(engine->ScreenWidth()), static_cast<float>(engine->ScreenHeight()));
}

void EZUIPlaceUtil::PlaceOnScreen(float width, float height) {
    float r = width / kDesignWidth;
    // The smaller ratio wins so the design area fits both ways: 1920 x 1080 gives 2 and 1.6875,
    // and 1.6875 is used.
    if (r >= height / kDesignHeight) r = height / kDesignHeight;
    widthRatio = heightRatio = zoomRatio = r;
    Object().SetLocalScale({zoomRatio, zoomRatio, 1});
    PlaceObject(width, height);
}

void EZUIPlaceUtil::PlaceObject(float W, float H) {
    const float ox = place.offset.x, oy = place.offset.y;
    const float sx = size.x, sy = size.y;
    const float wr = widthRatio, hr = heightRatio, z = zoomRatio;
    host::Vector3f p = Object().LocalPosition();
    const float left = ox * wr + z * sx / 2 - W / 2;
    const float right = W / 2 - (ox * wr + z * sx / 2);
    const float top = H / 2 - z * sy / 2 - oy * hr;
    const float bottom = z * sy / 2 + oy * hr - H / 2;
    // An axis that a case does not set keeps its current value. On a 960 x 640 screen at ratio 1,
    // size 100 x 50 with offset (10, 20) at LeftTop gives x = 10 + 50 - 480 = -420 and y = 320 -
    // 25 - 20 = 275.
    switch (place.type) {
        case EPlaceType::LeftTop: p.x = left; p.y = top; break;
        case EPlaceType::LeftBottom: p.x = left; p.y = bottom; break;
        case EPlaceType::Bottom: p.y = bottom; break;
        case EPlaceType::RightBottom: p.x = right; p.y = bottom; break;
        case EPlaceType::RightTop: p.x = right; p.y = top; break;
        case EPlaceType::BeyondLeftTop: p.x = -z * (ox * wr + sx / 2) - W / 2; p.y = top; break;
        case EPlaceType::BeyongLeft: p.x = -z * (ox * wr + sx / 2) - W / 2; break;
        case EPlaceType::BeyondRight: p.x = ox * wr + z * sx / 2 + W / 2; break;
        case EPlaceType::BeyongBottom: p.y = -(z * sy / 2 + oy * hr) - H / 2; break;
        case EPlaceType::BeyongRightBottom: p.x = ox * wr + z * sx / 2 + W / 2; p.y = bottom; break;
        case EPlaceType::StrethHorizontal:
            Object().SetLocalScale({W / kDesignWidth, z, 1});
            p.y = bottom;
            break;
        case EPlaceType::Left:
        case EPlaceType::Right:
        case EPlaceType::Top:
            p.x = 0;
            p.y = 0;
            break;
    }
    Object().SetLocalPosition(p);
}

}  // namespace online
