#pragma once
// Condenses the render state of one draw into shader name bits, derives the shader's name from
// the bits and generates the shader's source text in the engine's shader language.

#include <cstdint>
#include <memory>
#include <string>

#include "core/String.h"
#include "draw/Color.h"

namespace host {
class Shader;
}
namespace tfw {
class Image;
}
namespace tfw::ui {
class Graphics;
}

namespace tfw::graphics {

class ShaderBuilder {
public:
    static constexpr int32_t NAMEBIT_GUI = 1;
    static constexpr int32_t NAMEBIT_SETCLIP = 2;
    static constexpr int32_t NAMEBIT_USECLIP = 4;
    static constexpr int32_t NAMEBIT_MASKMODE = 8;
    static constexpr int32_t NAMEBIT_TEXTURE = 16;
    static constexpr int32_t NAMEBIT_BLEND = 32;
    static constexpr int32_t NAMEBIT_ADD = 64;
    static constexpr int32_t NAMEBIT_SUB = 128;
    static constexpr int32_t NAMEBIT_OPAQUE = 256;
    static constexpr int32_t NAMEBIT_TRANSPARENT = 512;
    static constexpr int32_t NAMEBIT_ALPHATEST = 1024;
    static constexpr int32_t NAMEBIT_OPATRANS1 = 2048;
    static constexpr int32_t NAMEBIT_OPATRANS2 = 4096;
    static constexpr int32_t NAMEBIT_INDEX0 = 8192;
    static constexpr int32_t NAMEBIT_INDEX1 = 16384;
    static constexpr int32_t NAMEBIT_INDEX2 = 32768;
    static constexpr int32_t NAMEBIT_UNTICOLOR = 65536;
    static constexpr int32_t NAMEBIT_CLEAR_COLOR = 131072;
    static constexpr int32_t NAMEBIT_CLEAR_DEPTH = 262144;
    static constexpr int32_t NAMEBIT_CLEAR_STENCIL = 524288;
    static constexpr int32_t NAMEBIT_CLEAR = 917504;

    /// Captures the state of one draw of `g`: the image (or null), the pass colours (or empty),
    /// the alpha of the first colour, whether it writes the clip region, the half of a split
    /// image (-1 none) and the clears.
    void Init(const ui::Graphics& g, Image* img, const Color* colors, int32_t colorCount, float alpha,
              bool clipRegion, int32_t opaTransOrder, bool clearDepth, bool clearColor, bool clearStencil);
    int32_t GetNameId() const;
    String GetName() const { return GetName(GetNameId()); }
    /// "Tovra/..." for the bits; built once per distinct value and cached.
    static const String& GetName(int32_t nameBits);
    std::string GetCode() const { return GetCode(GetNameId()); }
    /// The shader's source text for the bits (UTF-8); built anew on every call.
    static std::string GetCode(int32_t nameBits);
    /// Compiles the text of GetCode; the shader's name is the generated name.
    std::shared_ptr<const host::Shader> ToShader() const;

    /// With an engine shader: its name equals GetName(). With a string: it equals that name.
    bool Equals(const host::Shader& shader) const;
    bool Equals(const String& name) const { return name == GetName(); }
    /// The string hash of GetName().
    int32_t GetHashCode() const;

    bool setClip = false;
    bool useClip = false;
    bool maskMode = false;
    bool useTexture = false;
    bool useBlendColor = false;
    int32_t renderOperator = 0;
    int32_t renderSrcAlpha = 0;
    int32_t renderDstAlpha = 0;
    bool isGUI = false;
    int32_t alphaType = 0;
    int32_t opaTransOrder = 0;
    bool untiColor = false;
    bool clearDepth = false;
    bool clearColor = false;
    bool clearStencil = false;
};

}  // namespace tfw::graphics
