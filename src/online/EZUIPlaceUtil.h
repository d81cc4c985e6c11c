#pragma once
// Places an interface object designed for a 960 x 640 screen: when first run it scales the object
// by the smaller of the two screen-to-design ratios, then keeps it at an offset from a screen edge
// or corner, or just outside the screen. Positions are local pixels from the screen's centre, y
// upward; the depth stays. There is no editor preview here, so the frame step does nothing.

#include <cstdint>

#include "host/Scene.h"

namespace online {

class EZUIPlaceUtil : public host::Component {
public:
    static constexpr float kDesignWidth = 960.0f;
    static constexpr float kDesignHeight = 640.0f;

    enum class EPlaceType : int32_t {
        LeftTop = 0,
        Left = 1,
        LeftBottom = 2,
        Bottom = 3,
        RightBottom = 4,
        Right = 5,
        RightTop = 6,
        Top = 7,
        BeyondLeftTop = 8,
        BeyongLeft = 9,
        BeyondRight = 10,
        BeyongBottom = 11,
        BeyongRightBottom = 12,
        StrethHorizontal = 13,
    };
    struct Vec2 {
        float x = 0, y = 0;
    };
    struct Place {
        EPlaceType type = EPlaceType::LeftTop;
        Vec2 offset;  // design pixels from the anchor edge
    };

    /// Scales and places the object on the engine's screen.
    void Start() override;
    /// The same for a screen of `width` x `height` pixels.
    void PlaceOnScreen(float width, float height);
    /// Places the object again with the ratios of the first run.
    void PlaceObject(float width, float height);

    float widthRatio = 0;
    float heightRatio = 0;
    float zoomRatio = 0;
    Vec2 size;
    Place place;
};

}  // namespace online
