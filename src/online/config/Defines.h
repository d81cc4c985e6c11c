#pragma once
// The online layer's resource constants.

#include <array>
#include <cstdint>

#include "draw/Color.h"
#include "draw/Vector3.h"

namespace online {

struct Defines {
    static constexpr int32_t INVALID_ID = 0;
    static constexpr int32_t DEF_RES_VERSION = 1;
    static constexpr const char* ASSET_BUNDLE_EXTENSION = "assetbundle";
    static constexpr const char* DIRECTORY_CHAR = "/";
    static constexpr const char* LOCAL_FILE_FLAG = "resources/";
    /// White, fully transparent: what a colour text too short to read gives.
    static constexpr tfw::Color INVALID_COLOR{1, 1, 1, 0};
    /// A position out of sight.
    static constexpr tfw::Vector3 INVISIBLE_POSITION{0, 9999, 0};
    /// A material's three texture properties: main texture, bump map, cube map.
    static constexpr std::array<const char*, 3> MAT_TEX_PROPERTY_NAMES = {"_MainTex", "_BumpMap", "_Cube"};
};

}  // namespace online
