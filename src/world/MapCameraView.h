#pragma once
// What the map's screen conversions need of the camera: its position and its conversions from
// map-screen points. The camera implements it; the map keeps no camera of its own.

#include <array>
#include <cstdint>

#include "core/Vector3D.h"

namespace game {

class MapCameraView {
public:
    virtual ~MapCameraView() = default;
    /// The camera position on the map screen (x, y).
    virtual std::array<float, 2> Position() const = 0;
    /// The world position of a map-screen point.
    virtual void ConvertScreenToGlobal(const std::array<int32_t, 2>& spos,
                                       tfw::m3d4::util3d::Vector3D& out) const = 0;
    /// The cell address under a map-screen point.
    virtual void ConvertScreenToAddress(const std::array<int32_t, 2>& spos, std::array<int32_t, 2>& out) const = 0;
};

}  // namespace game
