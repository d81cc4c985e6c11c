#include "draw/ShaderBuilder.h"

#include <string>
#include <unordered_map>

#include "draw/Graphics.h"
#include "resources/Image.h"

namespace tfw::graphics {

using ui::Graphics;

void ShaderBuilder::Init(const Graphics& g, Image* img, const Color* colors, int32_t colorCount, float alpha,
                         bool clipRegion, int32_t order, bool depth, bool colour, bool stencil) {
    useTexture = img != nullptr;
    renderOperator = g.renderOperator_;
    renderSrcAlpha = g.renderSrcRatio_;
    renderDstAlpha = g.renderDstRatio_;
    isGUI = g.IsRenderGUIMode();
    // An add of the whole source and nothing of the destination is a plain draw.
    if (renderOperator == Graphics::OP_ADD && renderSrcAlpha >= 255 && renderDstAlpha == 0) {
        renderOperator = Graphics::OP_REPL;
    }
    const bool clip = clipRegion || g.setFigureClip_;
    useClip = g.clipEnable_;
    if (clip) {
        useBlendColor = false;
        setClip = true;
        maskMode = g.setFigureClip_ ? g.isFigureClipMask_ : false;
        untiColor = false;
    } else {
        useBlendColor = g.blendMode_ == Graphics::BLEND_COLOR;
        setClip = false;
        maskMode = false;
        bool white = true;
        for (int32_t i = 0; colors != nullptr && i < colorCount; ++i) {
            if (colors[i].r < 1.0f || colors[i].g < 1.0f || colors[i].b < 1.0f) white = false;
        }
        untiColor = renderOperator == Graphics::OP_REPL && alpha >= 0.99f && img != nullptr &&
                    renderSrcAlpha >= 255 && g.blendMode_ == Graphics::BLEND_NONE && white;
    }
    clearDepth = depth;
    clearColor = colour;
    clearStencil = stencil;
    alphaType = img != nullptr ? img->GetAlphaType() : -1;
    opaTransOrder = order;
    if (order == 2) alphaType = Image::ALPHATYPE_TRANSPARENT;
    if (order == 1) alphaType = Image::ALPHATYPE_ALPHATEST;
    if (renderOperator != Graphics::OP_REPL) alphaType = Image::ALPHATYPE_TRANSPARENT;
    if (alpha < 0.01f && alphaType == Image::ALPHATYPE_OPAQUE) {
        alphaType = Image::ALPHATYPE_ALPHATEST;
    } else if (alpha >= 0.01f && alpha <= 0.99f && alphaType != Image::ALPHATYPE_TRANSPARENT) {
        alphaType = Image::ALPHATYPE_TRANSPARENT;
    }
}

int32_t ShaderBuilder::GetNameId() const {
    int32_t clear = (clearDepth ? NAMEBIT_CLEAR_DEPTH : 0) | (clearColor ? NAMEBIT_CLEAR_COLOR : 0) |
                    (clearStencil ? NAMEBIT_CLEAR_STENCIL : 0);
    if (clear != 0) return clear;
    const int32_t base = (isGUI ? NAMEBIT_GUI : 0) | (useTexture ? NAMEBIT_TEXTURE : 0);
    if (setClip) return base | NAMEBIT_SETCLIP | (maskMode ? NAMEBIT_MASKMODE : 0);
    int32_t bits = base | (useClip ? NAMEBIT_USECLIP : 0) | (useBlendColor ? NAMEBIT_BLEND : 0) |
                   (untiColor ? NAMEBIT_UNTICOLOR : 0);
    const int32_t s = renderSrcAlpha;
    const int32_t d = renderDstAlpha;
    if (renderOperator == Graphics::OP_SUB) {
        bits |= NAMEBIT_SUB | (s + d == 255 ? NAMEBIT_INDEX0 : s < 1 ? NAMEBIT_INDEX2 : NAMEBIT_INDEX1);
    } else if (renderOperator == Graphics::OP_ADD) {
        bits |= NAMEBIT_ADD | (s + d == 255 ? NAMEBIT_INDEX0 : d == 255 ? NAMEBIT_INDEX1 : NAMEBIT_INDEX2);
    } else if (alphaType == Image::ALPHATYPE_OPAQUE) {
        bits |= NAMEBIT_OPAQUE;
    }
    if (isGUI) return bits;
    if (alphaType == Image::ALPHATYPE_TRANSPARENT) bits |= NAMEBIT_TRANSPARENT;
    if (alphaType == Image::ALPHATYPE_ALPHATEST) bits |= NAMEBIT_ALPHATEST;
    if (opaTransOrder == 1) bits |= NAMEBIT_OPATRANS1;
    if (opaTransOrder == 2) bits |= NAMEBIT_OPATRANS2;
    return bits;
}

const String& ShaderBuilder::GetName(int32_t b) {
    static std::unordered_map<int32_t, String> nameCache;
    auto found = nameCache.find(b);
    if (found != nameCache.end()) return found->second;
    std::string name = "Tovra/";
    if ((b & NAMEBIT_CLEAR) != 0) {
        name += "Clear/";
        if (b & NAMEBIT_CLEAR_COLOR) name += "Color";
        if (b & NAMEBIT_CLEAR_DEPTH) name += "Depth";
        if (b & NAMEBIT_CLEAR_STENCIL) name += "Stencil";
    } else {
        if (b & NAMEBIT_GUI) name += "GUI/";
        if (b & NAMEBIT_SETCLIP) name += (b & NAMEBIT_MASKMODE) ? "Mask/" : "Clip/";
        if (b & NAMEBIT_UNTICOLOR) name += "Unc/";
        if (b & NAMEBIT_USECLIP) name += "Clipped";
        name += (b & NAMEBIT_TEXTURE) ? "Texture" : "Shape";
        if (b & NAMEBIT_BLEND) name += "Blend";
        if (b & NAMEBIT_ADD) name += "-Add";
        if (b & NAMEBIT_SUB) name += "-Sub";
        if (b & NAMEBIT_INDEX0) name += "0";
        if (b & NAMEBIT_INDEX1) name += "1";
        if (b & NAMEBIT_INDEX2) name += "2";
        if (b & NAMEBIT_OPAQUE) name += "-Opaque";
        if (b & NAMEBIT_TRANSPARENT) name += "-Trans";
        if (b & NAMEBIT_ALPHATEST) name += "-Alpha";
        if (b & NAMEBIT_OPATRANS1) name += "OT1";
        if (b & NAMEBIT_OPATRANS2) name += "OT2";
    }
    return nameCache.emplace(b, String::FromUtf8(name)).first->second;
}

}  // namespace tfw::graphics
