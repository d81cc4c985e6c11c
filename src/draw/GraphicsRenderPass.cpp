// Graphics: colours and the render passes that turn the render and blend mode into zero to
// four drawing passes, each with its own colours.
#include <map>

#include "draw/GL.h"
#include "draw/Graphics.h"
#include "resources/Image.h"

namespace tfw::ui {

namespace {

int32_t Clamp255(int32_t v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// Each part has to be within 0 to 255 already, as a larger value would spill into its neighbour.
// The shifts work on unsigned values because an alpha of 128 or more reaches the sign bit: opaque
// black, (255, 0, 0, 0), becomes 0xFF000000, a negative int32_t.
int32_t Pack(int32_t a, int32_t r, int32_t g, int32_t b) {
    return static_cast<int32_t>((static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
                                (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b));
}

int32_t ChannelToByte(float c) {
    // The cast at the end truncates, so the small offset keeps a byte that went through
    // ArgbToColor from coming back one lower when c * 255 lands just under a whole number. A
    // channel of 0.5 gives 127.501 and so 127.
    const float v = c * 255.0f + 0.001f;
    if (!(v > 0)) return 0;  // negative (and NaN) contribute 0
    if (v >= 255.0f) return 255;
    return static_cast<int32_t>(v);
}

// One shared output array per colour count, kept for the program's life (map nodes never move).
std::vector<Color>& ResultColors(size_t count) {
    static std::map<size_t, std::vector<Color>> results;
    auto& entry = results[count];
    if (entry.size() != count) entry.assign(count, Color{});
    return entry;
}

const Color kDefaultColors[1] = {Color::White()};

}  // namespace

// ---- Colours ------------------------------------------------------------------------------------

void Graphics::SetColor(int32_t argb) {
    color_ = argb;
    guiStyle_.normalTextColor = ArgbToColor(argb);
}

void Graphics::SetColor(int32_t r, int32_t g, int32_t b) {
    SetColor(GetColorOfRGB(r, g, b));
}

void Graphics::SetColor(int32_t r, int32_t g, int32_t b, int32_t a) {
    SetColor(GetColorOfRGB(r, g, b, a));
}

int32_t Graphics::GetColorOfRGB(int32_t r, int32_t g, int32_t b) {
    return Pack(255, Clamp255(r), Clamp255(g), Clamp255(b));
}

int32_t Graphics::GetColorOfRGB(int32_t r, int32_t g, int32_t b, int32_t a) {
    return Pack(Clamp255(a), Clamp255(r), Clamp255(g), Clamp255(b));
}

Color Graphics::ArgbToColor(int32_t argb) {
    // Unsigned, so that shifting alpha down by 24 brings in zeros and not copies of the sign bit:
    // 0x80FF0000 gives red 1 and alpha 128/255.
    const auto v = static_cast<uint32_t>(argb);
    return Color{static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(v & 0xFF) / 255.0f, static_cast<float>(v >> 24) / 255.0f};
}

Color Graphics::RgbToColor(int32_t rgb) {
    Color c = ArgbToColor(rgb);
    c.a = 1.0f;
    return c;
}

int32_t Graphics::ColorToArgb(const Color& c) {
    return Pack(ChannelToByte(c.a), ChannelToByte(c.r), ChannelToByte(c.g), ChannelToByte(c.b));
}

// ---- Choosing the passes ------------------------------------------------------------------------

std::span<Graphics::RenderPass> Graphics::GetRenderPass(Image* image, std::span<const Color> colors) {
    // Array k holds k passes; made once, re-initialised on every call.
    static std::array<std::vector<RenderPass>, 5> buffer = [] {
        std::array<std::vector<RenderPass>, 5> made;
        for (size_t k = 0; k < made.size(); ++k)
            made[k] = std::vector<RenderPass>(k);
        return made;
    }();
    int32_t alphaType = image != nullptr ? image->GetAlphaType() : -1;
    // In the GUI pass such an image is treated like no image at all, which turns off the doubling
    // of passes below.
    if (alphaType == Image::ALPHATYPE_OPATRANS && IsRenderGUIMode()) alphaType = -1;

    struct Plan {
        int32_t op, src, dst, colorRatio, alphaRatio;
    };
    Plan plans[2];
    size_t n = 0;
    const bool blending = renderOperator_ == OP_ADD || renderOperator_ == OP_SUB;
    if (setFigureClip_ || renderIsReplace_ || !blending) {
        // The render mode stays; red, green and blue are scaled by the source ratio.
        plans[n++] = {-1, 255, 255, renderSrcRatio_, 255};
    } else {
        const int32_t s = renderSrcRatio_;
        const int32_t d = renderDstRatio_;
        // Ratios that add up to 255 need one pass only: s = 128 and d = 127 give {op, 128, 127,
        // 255, 128}. The sum is taken in 64 bits so that it cannot overflow.
        if (static_cast<int64_t>(s) + d == 255) {
            plans[n++] = {renderOperator_, s, d, 255, s};
        } else {
            // Destination x d/255 first, then the source added or taken away at s/255.
            if (d <= 254) plans[n++] = {renderOperator_, 0, d, 255, 255 - d};
            // With s = 255 and d = 100 the two plans are {op, 0, 100, 255, 155} and {op, 255, 255,
            // 255, 255}. With s = 0 there is nothing to add, so this one is left out.
            if (s >= 1) plans[n++] = {renderOperator_, s, 255, 255, s};
        }
    }
    const bool split = alphaType == Image::ALPHATYPE_OPATRANS;
    // The returned span points into the static buffer. A later call that picks the same array
    // overwrites these passes, so a caller has to finish its loop before asking again. Two plans
    // with the split use array 4.
    std::vector<RenderPass>& passes = buffer[split ? 2 * n : n];
    for (size_t i = 0; i < n; ++i) {
        const Plan& p = plans[i];
        passes[i].Init(this, p.op, p.src, p.dst, p.colorRatio, p.alphaRatio, colors);
    }
    if (split) {
        for (size_t i = 0; i < n; ++i) {
            // Order 1 is set before the copy and order 2 after it. The copies go in the second
            // half, so every order 1 pass is drawn before the first order 2 pass.
            passes[i].opaqueTransOrder_ = 1;
            passes[n + i].Copy(passes[i]);
            passes[n + i].opaqueTransOrder_ = 2;
        }
    }
    return passes;
}

std::span<Graphics::RenderPass> Graphics::GetRenderPass(const Color& colour) {
    static Color GetRenderPass_color[1];
    GetRenderPass_color[0] = colour;
    return GetRenderPass(nullptr, GetRenderPass_color);
}

std::span<Graphics::RenderPass> Graphics::GetRenderPass(Image* image) {
    static const Color GetRenderPass_tmp[1] = {Color::White()};
    return GetRenderPass(image, GetRenderPass_tmp);
}

// ---- One pass -------------------------------------------------------------------------------------

void Graphics::RenderPass::Init(Graphics* g, int32_t renderOperator, int32_t renderSrcRatio,
                                int32_t renderDstRatio, int32_t colorRatio, int32_t alphaRatio,
                                std::span<const Color> colors) {
    g_ = g;
    RenderOperator = renderOperator;
    RenderSrcRatio = renderSrcRatio;
    RenderDstRatio = renderDstRatio;
    colorRatio_ = colorRatio;
    alphaRatio_ = alphaRatio;
    opaqueTransOrder_ = -1;
    pushBlendColor_ = false;
    pushedRenderMode_ = false;
    // A single colour is copied into the pass, so its source may go away. With several, only the
    // span is kept, and the caller's array has to outlive the drawing loop.
    if (colors.size() == 1) {
        OneColors[0] = colors[0];
        Colors = OneColors;
    } else if (colors.empty()) {
        Colors = kDefaultColors;
    } else {
        Colors = colors;
    }
    // Looked up after Colors is settled: an empty input has become one white entry by now, so the
    // result has an element 0 for callers to read.
    resultColors_ = &ResultColors(Colors.size());
}

void Graphics::RenderPass::Copy(const RenderPass& other) {
    g_ = other.g_;
    RenderOperator = other.RenderOperator;
    RenderSrcRatio = other.RenderSrcRatio;
    RenderDstRatio = other.RenderDstRatio;
    // For a single colour this span points at OneColors of the other pass, so that pass must stay
    // in place and unchanged while this one is in use.
    Colors = other.Colors;
    opaqueTransOrder_ = other.opaqueTransOrder_;
    pushBlendColor_ = other.pushBlendColor_;
    pushedRenderMode_ = other.pushedRenderMode_;
    colorRatio_ = other.colorRatio_;
    alphaRatio_ = other.alphaRatio_;
    resultColors_ = other.resultColors_;
}

void Graphics::RenderPass::_begin() {
    // Remembered in the pass so that End pops the matrix exactly when this call pushed it.
    immediate_ = g_->IsRenderGUIMode();
    if (immediate_) {
        GL::PushMatrix();
        GL::LoadPixelMatrix();
        GL::Viewport(0, 0, GL::ScreenWidth(), GL::ScreenHeight());
    }
    pushedRenderMode_ = RenderOperator != -1;
    if (pushedRenderMode_) g_->PushRenderMode(RenderOperator, RenderSrcRatio, RenderDstRatio);
    // The destination pass is never tinted.
    pushBlendColor_ = RenderSrcRatio == 0 && RenderDstRatio <= 254 && g_->blendMode_ == BLEND_COLOR;
    // This has to happen before Fill, which reads the blend mode from g_ when it works out the
    // colours.
    if (pushBlendColor_) g_->PushBlendMode(BLEND_NONE, 0);
}

std::span<const Color> Graphics::RenderPass::Fill(bool shape) {
    std::vector<Color>& out = *resultColors_;
    const Color blend = g_->blendColor_;
    const int32_t mode = g_->blendMode_;
    const float alphaFactor = static_cast<float>(alphaRatio_) / 255.0f;
    const float colorFactor = static_cast<float>(colorRatio_) / 255.0f;
    for (size_t i = 0; i < Colors.size(); ++i) {
        Color c = Colors[i];
        // Moves the colour towards the blend colour by the blend's alpha: red 0 with blend red 1
        // and alpha 0.5 becomes 0.5. It comes before the ratios so that they scale the mixed-in
        // part too.
        if (shape && mode == BLEND_COLOR) {
            c.r = blend.r * blend.a + c.r * (1 - blend.a);
            c.g = blend.g * blend.a + c.g * (1 - blend.a);
            c.b = blend.b * blend.a + c.b * (1 - blend.a);
        }
        c.a *= alphaFactor;
        c.r *= colorFactor;
        c.g *= colorFactor;
        c.b *= colorFactor;
        // Light multiplies rather than mixes, and it applies to images as well as shapes, so it
        // does not test shape.
        if (mode == BLEND_LIGHT) {
            c.r *= blend.r * blend.a;
            c.g *= blend.g * blend.a;
            c.b *= blend.b * blend.a;
        }
        out[i] = c;
    }
    return out;
}

std::span<const Color> Graphics::RenderPass::BeginShape() {
    _begin();
    return Fill(true);
}

std::span<const Color> Graphics::RenderPass::Begin() {
    _begin();
    return Fill(false);
}

void Graphics::RenderPass::End() {
    if (immediate_) GL::PopMatrix();
    if (pushedRenderMode_) g_->PopRenderMode();
    if (pushBlendColor_) g_->PopBlendMode();
    pushedRenderMode_ = false;
    pushBlendColor_ = false;
}

}  // namespace tfw::ui
