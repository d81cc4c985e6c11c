/*
 * Turns the state of a draw into a fixed-function shader. Init copies the operator, ratios, clip
 * and blend settings into the fields, GetNameId folds them into a bit set, and the name and source
 * text are both made from those bits alone. Init has to run first, as the other instance methods
 * read the fields as they stand. The bits are tested in the order clear, clip figure, ordinary
 * draw, and each kind has its own template.
 */
#include "draw/ShaderBuilder.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Config.h"
#include "core/Log.h"
#include "draw/Graphics.h"
#include "host/Shader.h"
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
        // A clip figure writes no colour, so tint and vertex colour do not matter. Mask mode
        // counts only when the graphics object itself is setting a figure clip, not for clipRegion
        // alone.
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
        // Lets the shader skip the vertex colour, so it may hold only where multiplying by that
        // colour changes nothing; null colours count as white, and alpha from 0.99 up as full.
        untiColor = renderOperator == Graphics::OP_REPL && alpha >= 0.99f && img != nullptr &&
                    renderSrcAlpha >= 255 && g.blendMode_ == Graphics::BLEND_NONE && white;
    }
    clearDepth = depth;
    clearColor = colour;
    clearStencil = stencil;
    alphaType = img != nullptr ? img->GetAlphaType() : -1;
    opaTransOrder = order;
    // Later tests override earlier ones: split half, then operator, then alpha. Half 1 at alpha
    // 0.5 becomes ALPHATEST, then TRANSPARENT, while opaTransOrder stays 1 and still sets its own
    // bit.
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
    // A clear ignores every other field: depth and colour together give 262144 + 131072 = 393216.
    if (clear != 0) return clear;
    const int32_t base = (isGUI ? NAMEBIT_GUI : 0) | (useTexture ? NAMEBIT_TEXTURE : 0);
    if (setClip) return base | NAMEBIT_SETCLIP | (maskMode ? NAMEBIT_MASKMODE : 0);
    int32_t bits = base | (useClip ? NAMEBIT_USECLIP : 0) | (useBlendColor ? NAMEBIT_BLEND : 0) |
                   (untiColor ? NAMEBIT_UNTICOLOR : 0);
    const int32_t s = renderSrcAlpha;
    const int32_t d = renderDstAlpha;
    // The ratios pick the blend variant. For an add, 128 and 127 sum to 255 and give INDEX0, 255
    // and 255 give INDEX1, 100 and 100 give INDEX2. A subtract tests the sum first too, so a
    // source of 0 gives INDEX2 only when the destination is not 255.
    if (renderOperator == Graphics::OP_SUB) {
        bits |= NAMEBIT_SUB | (s + d == 255 ? NAMEBIT_INDEX0 : s < 1 ? NAMEBIT_INDEX2 : NAMEBIT_INDEX1);
    } else if (renderOperator == Graphics::OP_ADD) {
        bits |= NAMEBIT_ADD | (s + d == 255 ? NAMEBIT_INDEX0 : d == 255 ? NAMEBIT_INDEX1 : NAMEBIT_INDEX2);
    } else if (alphaType == Image::ALPHATYPE_OPAQUE) {
        bits |= NAMEBIT_OPAQUE;
    }
    // GUI bits end here, without transparency or split bits. Outside the GUI, an opaque white
    // image drawn plainly at full alpha gives 16 + 256 + 65536 = 65808.
    if (isGUI) return bits;
    if (alphaType == Image::ALPHATYPE_TRANSPARENT) bits |= NAMEBIT_TRANSPARENT;
    if (alphaType == Image::ALPHATYPE_ALPHATEST) bits |= NAMEBIT_ALPHATEST;
    if (opaTransOrder == 1) bits |= NAMEBIT_OPATRANS1;
    if (opaTransOrder == 2) bits |= NAMEBIT_OPATRANS2;
    return bits;
}

// 65808 gives Tovra/Unc/Texture-Opaque. The returned reference stays valid as the cache grows,
// since unordered_map does not move its elements and nothing is erased.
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

namespace {

// Single quotes become double quotes once the slots are filled.
constexpr std::string_view kClearTemplate = R"(Shader '<name>' {
SubShader {
Tags { 'Queue'='<tag_queue>' 'RenderType'='<tag_render>' }
Pass {
Lighting Off
Cull Off
ZTest Always
<depth>
<colorMask>
Blend Off
<stencil>
BindChannels { Bind 'Vertex', vertex Bind 'Color', color }
}
}
}
)";

constexpr std::string_view kClipTemplate = R"(Shader '<name>' {
Properties {
_MainTex ('Base', 2D) = 'white' {}
}
SubShader {
Tags { 'Queue'='<tag_queue>' 'RenderType'='<tag_render>' }
Pass {
Lighting Off
Cull Off
<depth>
<alpha>
<blend>
<clip>
<bind>
<tex>
}
}
}
)";

constexpr std::string_view kDrawTemplate = R"(Shader '<name>' {
Properties {
<prop_color>
_MainTex ('Base', 2D) = 'white' {}
<prop_blend>
}
SubShader {
Tags { 'Queue'='<tag_queue>' 'RenderType'='<tag_render>' }
Pass {
Lighting Off
Cull Off
<depth>
<alpha>
<blend>
<clip>
<bind>
<tex>
}
}
}
)";

constexpr std::string_view kBindAll =
    "BindChannels { Bind 'Vertex', vertex Bind 'TexCoord', texcoord Bind 'Color', color }";
// For image clip figures: without the vertex colour, the texture's alpha alone decides which
// pixels pass the alpha test.
constexpr std::string_view kBindNoColour = "BindChannels { Bind 'Vertex', vertex Bind 'TexCoord', texcoord }";
constexpr std::string_view kBlendProperties =
    "_BlendColor ('Blend Color', Color) = (1,1,1,1)\n_BlendAlpha ('Blend Alpha', Range(0,1)) = 1";
// Stage one scales the blend colour by the texture's alpha, stage two mixes that with the texture
// by _BlendAlpha, stage three applies the vertex colour. With texture 0.8 at alpha 0.5, blend
// colour 0.4 and _BlendAlpha 0.25: 0.4 * 0.5 = 0.2, then 0.2 * 0.25 + 0.8 * 0.75 = 0.65.
constexpr std::string_view kTintStages =
    "SetTexture [_MainTex] { constantColor [_BlendColor] combine constant * texture alpha, texture }\n"
    "SetTexture [_MainTex] { constantColor [_BlendAlpha] combine previous lerp(constant) texture, texture }\n"
    "SetTexture [_MainTex] { combine previous * primary }";

// Replaces every occurrence of the slot. The search resumes behind the inserted value, so a value
// containing the slot's own text cannot loop; an empty value just removes the slot.
void Fill(std::string& text, std::string_view slot, std::string_view value) {
    while (!value.empty() && (value.front() == '\r' || value.front() == '\n'))
        value.remove_prefix(1);
    for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + value.size())) {
        text.replace(at, slot.size(), value);
    }
}

bool Has(int32_t bits, int32_t bit) {
    return (bits & bit) != 0;
}

}  // namespace

std::string ShaderBuilder::GetCode(int32_t b) {
    std::string text;
    const std::string name = GetName(b).ToUtf8();
    if (Has(b, NAMEBIT_CLEAR)) {
        text = kClearTemplate;
        Fill(text, "<tag_queue>", "Geometry");
        Fill(text, "<tag_render>", "Opaque");
        Fill(text, "<depth>", Has(b, NAMEBIT_CLEAR_DEPTH) ? "ZWrite On" : "ZWrite Off");
        Fill(text, "<colorMask>", Has(b, NAMEBIT_CLEAR_COLOR) ? "ColorMask RGBA" : "ColorMask 0");
        Fill(text, "<stencil>",
             Has(b, NAMEBIT_CLEAR_STENCIL) ? "Stencil { Ref 0 Comp Always Pass Replace }" : "");
    } else if (Has(b, NAMEBIT_SETCLIP)) {
        // The figure goes into the stencil only; the colour stays as it was.
        text = kClipTemplate;
        Fill(text, "<tag_queue>", "Transparent");
        Fill(text, "<tag_render>", "Transparent");
        Fill(text, "<depth>", "ZWrite Off");
        Fill(text, "<alpha>", "AlphaTest GEqual 0.01");
        Fill(text, "<blend>", "Blend Zero One");
        // Draws under a clip pass where the stencil is not 0, so a clip figure opens its pixels by
        // writing 1 and a mask closes them by writing 0. The alpha test above keeps see-through
        // pixels from being marked.
        Fill(text, "<clip>",
             Has(b, NAMEBIT_MASKMODE) ? "Stencil { Ref 0 Comp Always Pass Replace }"
                                      : "Stencil { Ref 1 Comp Always Pass Replace }");
        const bool texture = Has(b, NAMEBIT_TEXTURE);
        Fill(text, "<bind>", texture ? kBindNoColour : kBindAll);
        Fill(text, "<tex>", texture ? "SetTexture [_MainTex] { combine texture }" : "");
    } else {
        text = kDrawTemplate;
        const bool gui = Has(b, NAMEBIT_GUI);
        const bool texture = Has(b, NAMEBIT_TEXTURE);
        const bool unti = Has(b, NAMEBIT_UNTICOLOR);
        const bool trans = Has(b, NAMEBIT_TRANSPARENT);
        const bool alphaTest = Has(b, NAMEBIT_ALPHATEST);
        std::string queue = trans ? "Transparent" : alphaTest ? "AlphaTest" : "Geometry";
        // Places these draws just ahead of the rest of their queue, as in Transparent-1.
        if (!gui && Has(b, NAMEBIT_INDEX2)) queue += "-1";
        Fill(text, "<prop_color>", "");
        Fill(text, "<prop_blend>", texture && Has(b, NAMEBIT_BLEND) ? kBlendProperties : "");
        Fill(text, "<tag_queue>", queue);
        Fill(text, "<tag_render>", trans ? "Transparent" : alphaTest ? "TransparentCutout" : "Opaque");
        Fill(text, "<depth>", gui || trans ? "ZWrite Off" : "ZWrite On");
        std::string_view alpha;
        if (!gui) {
            // The halves of a split image share out its pixels: the first keeps alpha above 0.99,
            // the second the rest, so none is drawn twice. They are tested before alphaTest
            // because half 1 normally carries that bit as well.
            alpha = Has(b, NAMEBIT_OPATRANS1)   ? "AlphaTest Greater 0.99"
                    : Has(b, NAMEBIT_OPATRANS2) ? "AlphaTest LEqual 0.99"
                    : alphaTest                 ? "AlphaTest GEqual 0.01"
                                                : "";
        }
        Fill(text, "<alpha>", alpha);
        std::string_view blend;
        const bool add = Has(b, NAMEBIT_ADD);
        const bool sub = Has(b, NAMEBIT_SUB);
        const bool index1 = Has(b, NAMEBIT_INDEX1) && !Has(b, NAMEBIT_INDEX0);
        if ((add || sub) && Has(b, NAMEBIT_INDEX2)) {
            blend = "Blend Zero OneMinusSrcAlpha, One OneMinusSrcAlpha";  // only darkens
        } else if (add) {
            blend = index1 ? "Blend SrcAlpha One" : "Blend SrcAlpha OneMinusSrcAlpha, One OneMinusSrcAlpha";
        } else if (sub) {
            // RevSub takes the source, scaled by its alpha, from the destination: 0.9 under a
            // source of 0.5 at alpha 0.4 becomes 0.7.
            blend = index1 ? "BlendOp RevSub\nBlend SrcAlpha One"
                           : "BlendOp RevSub\nBlend SrcAlpha One, One OneMinusSrcAlpha";
        } else if (Has(b, NAMEBIT_OPAQUE)) {
            blend = "Blend Off";
        } else {
            // Also reached by a shape without an image at full alpha: its alphaType of -1 sets no
            // opaque bit.
            blend = "Blend SrcAlpha OneMinusSrcAlpha, One OneMinusSrcAlpha";
        }
        Fill(text, "<blend>", blend);
        Fill(text, "<clip>", Has(b, NAMEBIT_USECLIP) ? "Stencil { Ref 0 Comp NotEqual }" : "");
        Fill(text, "<bind>", unti ? "" : kBindAll);
        std::string_view stages;
        if (texture) {
            stages = Has(b, NAMEBIT_BLEND) ? kTintStages
                     : unti                ? "SetTexture [_MainTex] { combine texture }"
                                           : "SetTexture [_MainTex] { combine texture * primary }";
        }
        Fill(text, "<tex>", stages);
    }
    Fill(text, "<name>", name);
    // Comes last so that the quotes in the inserted bindings and properties are converted too.
    for (char& c : text) {
        if (c == '\'') c = '"';
    }
    return text;
}

std::shared_ptr<const host::Shader> ShaderBuilder::ToShader() const {
    if (Config::PRINT) Log::Info(String("ｼｪｰﾀﾞｰのﾗﾝﾀｲﾑ生成:") + GetName());
    return host::Shader::Compile(GetCode());
}

// Comparing names is enough, since the name follows from the bits: builders whose fields differ
// without changing a bit match the same shader.
bool ShaderBuilder::Equals(const host::Shader& shader) const {
    return String::FromUtf8(shader.Name()) == GetName();
}

int32_t ShaderBuilder::GetHashCode() const {
    return static_cast<int32_t>(static_cast<uint32_t>(GetName().Hash()));
}

}  // namespace tfw::graphics
