#pragma once
// The cache of materials per image and key that every draw asks for a material. Materials stay
// for the rest of the run.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/String.h"
#include "draw/Color.h"
#include "draw/Material.h"
#include "draw/ShaderBuilder.h"

namespace tfw {
class Image;
}
namespace tfw::ui {
class Graphics;
}

namespace tfw::graphics {

class MaterialManager {
public:
    static MaterialManager& GetInstance();

    /// The material for one draw of `g` (never null): image or null, the pass colours, the
    /// alpha of the first, whether it writes the clip region, the half of a split image and the
    /// clears. Keys add the blend colour (blend-colour mode) and the render-queue offset.
    Material* GetMaterial(const ui::Graphics& g, Image* image, const Color* colors, int32_t colorCount,
                          float alpha, bool clipRegion, int32_t opaTransOrder, bool clearDepth,
                          bool clearColor, bool clearStencil);
    Material* GetMaterial(const ui::Graphics& g, Image* image, float alpha, bool clipRegion,
                          int32_t opaTransOrder, bool clearDepth, bool clearColor, bool clearStencil) {
        return GetMaterial(g, image, nullptr, 0, alpha, clipRegion, opaTransOrder, clearDepth, clearColor,
                           clearStencil);
    }
    /// The clear material of these buffers.
    Material* GetMaterial(const ui::Graphics& g, bool clearDepth, bool clearColor, bool clearStencil) {
        return GetMaterial(g, nullptr, nullptr, 0, 1.0f, false, -1, clearDepth, clearColor, clearStencil);
    }

    /// Called as an image is destroyed: its materials are retired (kept, so that batches still
    /// pointing at them stay valid until the next frame start drops them).
    static void ForgetImage(const Image* image);
    /// Drops every material (tests; no batch may still point at one).
    static void ResetForTest();

private:
    MaterialManager() = default;
    static MaterialManager* instance_;

    using Table = std::unordered_map<String, std::unique_ptr<Material>>;
    std::unordered_map<const Image*, Table> materlas_;  // null stands for "no image"
    // The materials found lately by what their key is made of, so that a repeated request
    // builds no key string (a busy frame asks for about a thousand).
    struct Recent {
        const Image* image = nullptr;
        int32_t bits = -1;
        int32_t queue = 0;
        int32_t blend = 0;  // the blend colour's bytes where it is part of the key
        bool blendKey = false;
        Material* material = nullptr;
    };
    static constexpr int kRecentBits = 10;
    std::array<Recent, size_t{1} << kRecentBits> recent_{};
    void ForgetRecent(const Image* image);
    std::vector<std::unique_ptr<Material>> retired_;
    ShaderBuilder builder_;  // shared by every request
};

}  // namespace tfw::graphics
