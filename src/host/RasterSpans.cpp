#include "host/RasterSpans.h"

#include <algorithm>

#include "host/Texture.h"

namespace host::raster {

// The kernels read texture alpha runs by these numbers (RasterKernelBody.inc).
static_assert(Texture::kAlphaRunShift == kAlphaRunShift && Texture::kRunClear == 1 && Texture::kRunOpaque == 2);
static_assert(Texture::kBoundsEndMask == kBoundsEndMask && Texture::kBoundsOpaque == kBoundsOpaque);

namespace {

// Depth and alpha compare floats, the stencil integers.
template <typename T>
bool Compare(CompareFunction f, T a, T b) {
    switch (f) {
        case CompareFunction::Never:
            return false;
        case CompareFunction::Less:
            return a < b;
        case CompareFunction::Equal:
            return a == b;
        case CompareFunction::LessEqual:
            return a <= b;
        case CompareFunction::Greater:
            return a > b;
        case CompareFunction::NotEqual:
            return a != b;
        case CompareFunction::GreaterEqual:
            return a >= b;
        case CompareFunction::Always:
            return true;
    }
    return true;
}

uint8_t StencilResult(StencilOp op, uint8_t s, uint8_t ref, uint8_t writeMask) {
    uint8_t n = s;
    switch (op) {
        case StencilOp::Keep:
            return s;
        case StencilOp::Zero:
            n = 0;
            break;
        case StencilOp::Replace:
            n = ref;
            break;
        case StencilOp::IncrementSaturate:
            n = s == 255 ? 255 : static_cast<uint8_t>(s + 1);
            break;
        case StencilOp::DecrementSaturate:
            n = s == 0 ? 0 : static_cast<uint8_t>(s - 1);
            break;
        case StencilOp::Invert:
            n = static_cast<uint8_t>(~s);
            break;
        case StencilOp::IncrementWrap:
            n = static_cast<uint8_t>(s + 1u);
            break;
        case StencilOp::DecrementWrap:
            n = static_cast<uint8_t>(s - 1u);
            break;
    }
    return static_cast<uint8_t>((s & ~writeMask) | (n & writeMask));
}

// A blend factor for one channel: s and d are that channel of source and destination.
int32_t Factor(BlendFactor f, int32_t s, int32_t sa, int32_t d, int32_t da) {
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcColor:
            return s;
        case BlendFactor::OneMinusSrcColor:
            return 255 - s;
        case BlendFactor::SrcAlpha:
            return sa;
        case BlendFactor::OneMinusSrcAlpha:
            return 255 - sa;
        case BlendFactor::DstColor:
            return d;
        case BlendFactor::OneMinusDstColor:
            return 255 - d;
        case BlendFactor::DstAlpha:
            return da;
        case BlendFactor::OneMinusDstAlpha:
            return 255 - da;
    }
    return 0;
}

uint8_t BlendChannel(const BlendEquation& e, int32_t s, int32_t sa, int32_t d, int32_t da) {
    int32_t x = 0;
    switch (e.op) {
        case BlendOp::Add:
            x = s * Factor(e.src, s, sa, d, da) + d * Factor(e.dst, s, sa, d, da);
            break;
        case BlendOp::Subtract:
            x = s * Factor(e.src, s, sa, d, da) - d * Factor(e.dst, s, sa, d, da);
            break;
        case BlendOp::ReverseSubtract:
            x = d * Factor(e.dst, s, sa, d, da) - s * Factor(e.src, s, sa, d, da);
            break;
        case BlendOp::Min:
            x = std::min(s, d) * 255;
            break;
        case BlendOp::Max:
            x = std::max(s, d) * 255;
            break;
    }
    if (x <= 0) return 0;
    return static_cast<uint8_t>(std::min(Div255(x), 255));
}

Color32 BlendPixel(const BlendState& b, uint8_t mask, Color32 s, Color32 d) {
    Color32 o = s;
    if (b.enabled) {
        o.r = BlendChannel(b.color, s.r, s.a, d.r, d.a);
        o.g = BlendChannel(b.color, s.g, s.a, d.g, d.a);
        o.b = BlendChannel(b.color, s.b, s.a, d.b, d.a);
        o.a = BlendChannel(b.alpha, s.a, s.a, d.a, d.a);
    }
    if (mask != kColorWriteAll) {
        if (!(mask & kColorWriteR)) o.r = d.r;
        if (!(mask & kColorWriteG)) o.g = d.g;
        if (!(mask & kColorWriteB)) o.b = d.b;
        if (!(mask & kColorWriteA)) o.a = d.a;
    }
    return o;
}

uint8_t Byte(int64_t fixed) {
    return static_cast<uint8_t>(std::clamp<int64_t>((fixed + 128) >> 8, 0, 255));
}

int32_t Mul255(int32_t a, int32_t b) {
    return Div255(a * b);
}

uint8_t ToByte(float c) {
    if (!(c > 0)) return 0;
    if (c >= 1) return 255;
    return static_cast<uint8_t>(static_cast<int32_t>(static_cast<double>(c) * 255.0 + 0.5));
}

// Whether a job covers whole tiles, or tiles cut only by the target's edge.
bool WholeTiles(const RowsJob& job, const RenderTarget& target) {
    const int32_t size = 1 << RenderTarget::kTileShift;
    return (job.x0 & (size - 1)) == 0 && (job.y0 & (size - 1)) == 0 &&
           ((job.n & (size - 1)) == 0 || job.x0 + job.n == target.Width()) &&
           ((job.rows & (size - 1)) == 0 || job.y0 + job.rows == target.Height());
}

}  // namespace

void SpanShader::BindAlphaTest() {
    for (int a = 0; a < 256; ++a)
        alphaPass_[a] =
            Compare(state_.alphaTest.compare, static_cast<float>(a) / 255.0f, state_.alphaTest.threshold);
    alphaAll_ = std::all_of(alphaPass_, alphaPass_ + 256, [](bool b) { return b; });
    // The kernels test alpha as one range of bytes: fine for every threshold comparison but
    // NotEqual.
    const bool* end = alphaPass_ + 256;
    const bool* first = std::find(static_cast<const bool*>(alphaPass_), end, true);
    const bool* last = std::find(first, end, false);
    alphaInterval_ = first != end && std::find(last, end, true) == end;
    alphaLo_ = static_cast<uint8_t>(first - alphaPass_);
    alphaHi_ = static_cast<uint8_t>(last - alphaPass_ - 1);
}

void SpanShader::BindPass(const PipelineState& state, const PassProperties& properties) {
    // Draws mostly come one after another in the same state, with another texture at most:
    // the kernel's view of the pass then stands. The alpha test's table is remade only for
    // another test (most passes have none).
    if (!alphaBound_ || !(state == state_)) {
        const bool sameAlphaTest = alphaBound_ && state.alphaTest == state_.alphaTest;
        state_ = state;
        passChanged_ = true;
        if (!sameAlphaTest) BindAlphaTest();
        alphaBound_ = true;
    }

    const ColorF& bc = properties.blendColor;
    blendColor_ = {ToByte(bc.r), ToByte(bc.g), ToByte(bc.b), 255};
    blendK_ = ToByte(properties.blendAlpha);
    BindTexture(properties.mainTexture);
}

void SpanShader::BindTexture(const Texture* tex) {
    const bool sampled =
        tex && tex->Width() > 0 && tex->Height() > 0 && state_.combine != TextureCombine::VertexColor;
    texture_ = sampled ? tex : nullptr;
    texels_ = sampled ? tex->Texels().data() : nullptr;
    texW_ = sampled ? tex->Width() : 1;
    texH_ = sampled ? tex->Height() : 1;
    repeat_ = sampled && tex->Wrap() == WrapMode::Repeat;
    used_ = 0;
    if (state_.useVertexColor) used_ |= (1u << kAttrR) | (1u << kAttrG) | (1u << kAttrB) | (1u << kAttrA);
    if (texels_) used_ |= (1u << kAttrU) | (1u << kAttrV);
}

void SpanShader::Rebind(RenderTarget* target) {
    target_ = target;
    planes_ = target->Planes();
    passChanged_ = false;
    depthOn_ = planes_.depth;
    stencilOn_ = planes_.stencil && state_.stencil.enabled;
    const StencilState& ss = state_.stencil;
    stencilWrites_ = ss.writeMask != 0 && (ss.pass != StencilOp::Keep || ss.fail != StencilOp::Keep ||
                                           ss.depthFail != StencilOp::Keep);
    PrepareKernel();
}

void SpanShader::PrepareKernel() {
    RowsJob k;
    bool ok = true;
    const StencilState& ss = state_.stencil;
    k.readMask = ss.readMask;
    k.writeMask = ss.writeMask;
    if (stencilOn_) {
        if (ss.depthFail != StencilOp::Keep) {
            ok = false;
        } else if (ss.compare == CompareFunction::Always) {
            if (ss.pass == StencilOp::Replace) {
                k.stencilMode = StencilMode::Replace;
                k.ref = ss.ref;
            } else if (ss.pass != StencilOp::Keep) {
                ok = false;
            }
        } else if ((ss.compare == CompareFunction::Equal || ss.compare == CompareFunction::NotEqual) &&
                   ss.pass == StencilOp::Keep && ss.fail == StencilOp::Keep) {
            k.stencilMode = ss.compare == CompareFunction::Equal ? StencilMode::Equal : StencilMode::NotEqual;
            k.ref = ss.ref & ss.readMask;
        } else {
            ok = false;
        }
    }
    if (depthOn_) {
        k.depthWrite = state_.depth.write;
        if (state_.depth.compare == CompareFunction::LessEqual) {
            k.depthMode = DepthMode::LessEqual;
        } else if (state_.depth.compare == CompareFunction::Always) {
            k.depthMode = k.depthWrite ? DepthMode::Always : DepthMode::Off;
        } else {
            ok = false;
        }
    }
    const BlendState& b = state_.blend;
    const BlendEquation keep{BlendOp::Add, BlendFactor::Zero, BlendFactor::One};
    const BlendEquation over{BlendOp::Add, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    const BlendEquation overAlpha{BlendOp::Add, BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
    if (state_.colorMask == 0 || (b.enabled && b.color == keep && b.alpha == keep)) {
        k.colorMode = ColorMode::Skip;
    } else if (state_.colorMask != kColorWriteAll) {
        ok = false;
    } else if (!b.enabled) {
        k.colorMode = ColorMode::Replace;
    } else if (b.color == over && b.alpha == overAlpha) {
        k.colorMode = ColorMode::Over;
    } else {
        ok = false;
    }
    k.alphaLo = alphaLo_;
    k.alphaHi = alphaHi_;
    kernel_ = k;
    kernelConst_ = ok;
    kernelArray_ = ok && alphaInterval_;
    colorOnly_ = ok && !k.depthWrite && k.stencilMode != StencilMode::Replace;
}

// The kernel job for rows from (x, y), on a copy of kernel_ (made where it is declared: a
// default-made job is zeroed first); false when a constant fragment draws nothing at all.
bool SpanShader::KernelJob(RowsJob& job, int32_t y, int32_t x, const Color32* frag, Color32 constFrag,
                           float z) const {
    const size_t w = static_cast<size_t>(target_->Width());
    const size_t base = static_cast<size_t>(y) * w + static_cast<size_t>(x);
    job.stride = w;
    job.color = target_->RasterColor() + base;
    job.depth = depthOn_ ? target_->RasterDepth() + base : nullptr;
    job.stencil = stencilOn_ ? target_->RasterStencil() + base : nullptr;
    job.x0 = x, job.y0 = y;
    job.tileColumns = tiles_->columns;
    job.tileDepth = depthOn_ ? tiles_->depthLow.data() : nullptr;
    job.tileStencil = stencilOn_ ? tiles_->stencil.data() : nullptr;
    job.frag = frag;
    job.constFrag = constFrag;
    job.z = z;
    if (!frag) {
        if (!alphaPass_[constFrag.a]) return false;
        job.alphaLo = 0, job.alphaHi = 255;
        // Exact shortcuts of the blend: opaque is a replace, fully transparent keeps the pixel.
        if (job.colorMode == ColorMode::Over && constFrag.a == 255) job.colorMode = ColorMode::Replace;
        if (job.colorMode == ColorMode::Over && constFrag.a == 0) job.colorMode = ColorMode::Skip;
        if (job.colorMode == ColorMode::Skip && job.stencilMode != StencilMode::Replace && !job.depthWrite)
            return false;
    }
    return true;
}

void SpanShader::FillConstant(int32_t y, int32_t rows, int32_t x, int32_t n, Color32 frag, float z) {
    if (!kernelConst_ || !KernelsEnabled()) return FillJob(y, rows, x, n, frag, z);
    // The first rows, which the kernel reads before its own prefetches land, asked for while
    // the fill is set up.
    const size_t w = static_cast<size_t>(target_->Width());
    Color32* const at = target_->RasterColor() + static_cast<size_t>(y) * w + static_cast<size_t>(x);
    const Color32* first = at;
    for (int32_t r = 0; r < std::min(rows, 4); ++r, first += w) {
        __builtin_prefetch(first, 1);
        __builtin_prefetch(first + n / 2, 1);
        __builtin_prefetch(first + n - 1, 1);
    }
    if (colorOnly_ && PassesEverywhere(z)) {
        // Tests that pass over the whole target, and colour alone written (translucent shapes
        // in a clip set everywhere): the fill without them or a job, KernelJob's steps for it.
        if (!alphaPass_[frag.a]) return;
        ColorMode mode = kernel_.colorMode;
        if (mode == ColorMode::Over && frag.a == 255) mode = ColorMode::Replace;
        if (mode == ColorMode::Over && frag.a == 0) return;
        return FillColor(at, w, rows, n, frag, mode);
    }
    FillJob(y, rows, x, n, frag, z);
}

void SpanShader::FillJob(int32_t y, int32_t rows, int32_t x, int32_t n, Color32 frag, float z) {
    if (kernelConst_ && KernelsEnabled()) {
        RowsJob job = kernel_;
        if (!KernelJob(job, y, x, nullptr, frag, z)) return;
        job.rows = rows;
        job.n = n;
        const bool stencilSet = job.stencil && job.stencilMode == StencilMode::Replace && job.writeMask == 0xFF;
        if (job.depth && (!job.stencil || stencilSet) && job.depthMode == DepthMode::Always && job.depthWrite &&
            job.colorMode == ColorMode::Skip && WholeTiles(job, *target_)) {
            // Depth alone over whole tiles, as a clear draws it, and maybe the stencil set
            // everywhere too (every pixel passes): the tiles hold them.
            target_->SetDepthTiles(job.x0, job.y0, job.n, job.rows, job.z);
            if (stencilSet) target_->SetStencilTiles(job.x0, job.y0, job.n, job.rows, job.ref);
            return;
        }
        BeforeKernel(job);
        if (job.stencilKnown < 0) return;  // fails everywhere, and its fail operation is Keep
        if (RunRows(job)) return AfterKernel(job);
    }
    for (int32_t r = 0; r < rows; ++r)
        WriteGeneral(y + r, x, n, nullptr, frag, nullptr, z);
}

const uint16_t* SpanShader::RunsAt(const Color32* frag) const {
    const uint16_t* runs = texture_ ? texture_->AlphaRuns() : nullptr;
    return runs ? runs + (frag - texels_) : nullptr;
}

void SpanShader::SetRuns(RowsJob& job) const {
    job.fragRuns = RunsAt(job.frag);
    if (!job.fragRuns || job.fragStride % texW_ != 0) return;
    const ptrdiff_t at = job.frag - texels_;
    job.fragBounds = texture_->RowBounds() + at / texW_;
    job.fragBoundsStride = job.fragStride / texW_;
    job.fragColumn = static_cast<int32_t>(at % texW_);
    job.fragBoundsInside = job.fragColumn == 0 && job.n == texW_;
}

void SpanShader::SetRuns(RowsJob& job, int64_t row, int64_t column, int64_t rowStep,
                         const uint32_t* stripBounds) const {
    // SetRuns' divisions, known without them.
    job.fragRuns = RunsAt(job.frag);
    if (!job.fragRuns) return;
    job.fragBounds = (stripBounds ? stripBounds : texture_->RowBounds()) + row;
    job.fragBoundsStride = rowStep;
    job.fragColumn = stripBounds ? 0 : static_cast<int32_t>(column);
    // A strip is as wide as the job (ShadeSprite takes it for its n columns).
    job.fragBoundsInside = stripBounds ? true : column == 0 && job.n == texW_;
}

int64_t SpanShader::WrapTexel(int64_t c, int32_t size) const {
    if (repeat_) {
        c %= size;
        return c < 0 ? c + size : c;
    }
    return std::clamp<int64_t>(c, 0, size - 1);
}

Color32 SpanShader::Texel(int64_t u, int64_t v) const {
    if (!texels_) return {255, 255, 255, 255};
    const int64_t col = WrapTexel(u >> 8, texW_), rowUp = WrapTexel(v >> 8, texH_);
    return texels_[static_cast<size_t>(texH_ - 1 - rowUp) * static_cast<size_t>(texW_) +
                   static_cast<size_t>(col)];
}

Color32 SpanShader::VertexBytes(const int64_t* value) const {
    if (!state_.useVertexColor) return {255, 255, 255, 255};
    return {Byte(value[kAttrR]), Byte(value[kAttrG]), Byte(value[kAttrB]), Byte(value[kAttrA])};
}

Color32 SpanShader::Fragment(const int64_t* value) const {
    Color32 vc{255, 255, 255, 255};
    if (state_.useVertexColor)
        vc = {Byte(value[kAttrR]), Byte(value[kAttrG]), Byte(value[kAttrB]), Byte(value[kAttrA])};
    switch (state_.combine) {
        case TextureCombine::VertexColor:
            return vc;
        case TextureCombine::Modulate: {
            const Color32 t = Texel(value[kAttrU], value[kAttrV]);
            return {static_cast<uint8_t>(Mul255(t.r, vc.r)), static_cast<uint8_t>(Mul255(t.g, vc.g)),
                    static_cast<uint8_t>(Mul255(t.b, vc.b)), static_cast<uint8_t>(Mul255(t.a, vc.a))};
        }
        case TextureCombine::BlendColor: {
            const Color32 t = Texel(value[kAttrU], value[kAttrV]);
            // (blend * Ta * k + T * (255 - k) * 255) / 255^2, rounded once, then times V.
            auto mix = [&](int32_t bc, int32_t tc, int32_t vcc) {
                const int32_t x = bc * t.a * blendK_ + tc * (255 - blendK_) * 255;
                const int32_t c = (2 * x + 65025) / 130050;
                return static_cast<uint8_t>(Mul255(c, vcc));
            };
            return {mix(blendColor_.r, t.r, vc.r), mix(blendColor_.g, t.g, vc.g),
                    mix(blendColor_.b, t.b, vc.b), static_cast<uint8_t>(Mul255(t.a, vc.a))};
        }
    }
    return vc;
}

void SpanShader::Shade(int32_t y, int32_t x, int32_t n, const SpanSetup& s) {
    Stepper st[kAttrCount];
    int64_t value[kAttrCount];
    bool varying = false;
    for (int t = 0; t < kAttrCount; ++t) {
        if (s.constant[t]) {
            value[t] = s.value[t];
        } else {
            st[t].Init(s.start[t], s.step[t], s.denominator, n > 1);
            value[t] = st[t].q;
            varying = true;
        }
    }
    if (!varying && !texels_) {
        Write(y, x, n, nullptr, Fragment(value), s.depth, s.constantDepth);
        return;
    }
    const bool colourFlat = !state_.useVertexColor || (s.constant[kAttrR] && s.constant[kAttrG] &&
                                                       s.constant[kAttrB] && s.constant[kAttrA]);
    if (fastSpans_ && texels_ && colourFlat && state_.combine == TextureCombine::Modulate) {
        for (int t : {kAttrU, kAttrV})
            if (s.constant[t]) st[t] = Stepper{value[t], 0, 0, 0, 1};
        ShadeTextured(y, x, n, s, st[kAttrU], st[kAttrV], value);
        return;
    }
    for (int32_t done = 0; done < n;) {
        const int32_t m = std::min(n - done, kChunk);
        for (int32_t i = 0; i < m; ++i) {
            fragScratch_[i] = Fragment(value);
            for (int t = 0; t < kAttrCount; ++t) {
                if (s.constant[t]) continue;
                st[t].Step();
                value[t] = st[t].q;
            }
        }
        Write(y, x + done, m, fragScratch_, {}, s.depth ? s.depth + done : nullptr, s.constantDepth);
        done += m;
    }
}

// The image case: texels times one vertex colour. The same values as Fragment() gives, made a
// row at a time; where a kernel takes the span it multiplies by the colour itself, and a 1:1
// span reads the texture's row in place.
void SpanShader::ShadeTextured(int32_t y, int32_t x, int32_t n, const SpanSetup& s, Stepper su, Stepper sv,
                               const int64_t* value) {
    Color32 vc{255, 255, 255, 255};
    if (state_.useVertexColor)
        vc = {Byte(value[kAttrR]), Byte(value[kAttrG]), Byte(value[kAttrB]), Byte(value[kAttrA])};
    const bool white = vc == Color32{255, 255, 255, 255};
    const bool kernelTints = !s.depth && kernelArray_ && KernelsEnabled();
    const bool plain = white || kernelTints;  // the texels go on unchanged
    const bool rowFlat = sv.qx == 0 && sv.rx == 0;
    const bool oneToOne = su.qx == 256 && su.rx == 0;
    auto modulate = [&](Color32 t) {
        if (plain) return t;
        return Color32{static_cast<uint8_t>(Mul255(t.r, vc.r)), static_cast<uint8_t>(Mul255(t.g, vc.g)),
                       static_cast<uint8_t>(Mul255(t.b, vc.b)), static_cast<uint8_t>(Mul255(t.a, vc.a))};
    };
    for (int32_t done = 0; done < n;) {
        const int32_t m = std::min(n - done, kChunk);
        const Color32* frag = fragScratch_;
        if (rowFlat) {
            const int64_t rowUp = WrapTexel(sv.q >> 8, texH_);
            const Color32* row =
                texels_ + static_cast<size_t>(texH_ - 1 - rowUp) * static_cast<size_t>(texW_);
            const int64_t first = su.q >> 8;
            if (plain && oneToOne && first >= 0 && first + m <= texW_) {
                frag = row + first;
                su.q += int64_t{256} * m;
            } else {
                for (int32_t i = 0; i < m; ++i) {
                    fragScratch_[i] = modulate(row[WrapTexel(su.q >> 8, texW_)]);
                    su.Step();
                }
            }
        } else {
            for (int32_t i = 0; i < m; ++i) {
                fragScratch_[i] = modulate(Texel(su.q, sv.q));
                su.Step();
                sv.Step();
            }
        }
        if (kernelTints) {
            RowsJob job = kernel_;
            KernelJob(job, y, x + done, frag, {}, s.constantDepth);
            job.rows = 1;
            job.n = m;
            if (frag != fragScratch_) SetRuns(job);
            job.tinted = !white;
            job.tint = vc;
            RunArrayJob(job);
        } else {
            Write(y, x + done, m, frag, {}, s.depth ? s.depth + done : nullptr, s.constantDepth);
        }
        done += m;
    }
}

void SpanShader::Write(int32_t y, int32_t x, int32_t n, const Color32* frag, Color32 constFrag,
                       const float* depth, float constDepth) {
    if (!depth && (frag ? kernelArray_ : kernelConst_) && KernelsEnabled()) {
        RowsJob job = kernel_;
        if (!KernelJob(job, y, x, frag, constFrag, constDepth)) return;
        job.rows = 1;
        job.n = n;
        BeforeKernel(job);
        if (job.stencilKnown < 0) return;  // fails everywhere, and its fail operation is Keep
        if (RunRows(job)) return AfterKernel(job);
    }
    WriteGeneral(y, x, n, frag, constFrag, depth, constDepth);
}

namespace {

// The texel column (or row) of pixel i along an axis.
int64_t AxisTexel(const SpriteAxis& a, int64_t i) {
    // Divisions as narrow as the numbers allow: a 32-bit one is several times quicker.
    int64_t product = 0, num = 0;
    if (__builtin_mul_overflow(a.step, i, &product) || __builtin_add_overflow(a.start, product, &num)) {
        const Int128 wide = Int128{a.start} + Int128{a.step} * i;
        Int128 q = wide / a.den;
        if (wide % a.den != 0 && wide < 0) --q;
        return static_cast<int64_t>((Int128{a.base} + q) >> 8);
    }
    int64_t q;
    if (num == static_cast<int32_t>(num) && a.den == static_cast<int32_t>(a.den)) {
        const auto n32 = static_cast<int32_t>(num), d32 = static_cast<int32_t>(a.den);
        q = n32 / d32 - (n32 % d32 != 0 && n32 < 0);
    } else {
        q = num / a.den - (num % a.den != 0 && num < 0);
    }
    return static_cast<int64_t>((Int128{a.base} + q) >> 8);
}

}  // namespace

void SpanShader::LearnTexelRun(AxisRun& known, const SpriteAxis& a, int32_t count, int32_t size) const {
    known = {a, count, size, repeat_, false, 0, 0};
    known.even =
        Exactly(a, count, size, known.first, known.dir) || Evenly(a, count, size, known.first, known.dir);
}

// Along an axis whose coordinate moves at most one texel a pixel, texels first, first+dir,
// ... (dir +-1) are read when the two ends lie count-1 texels apart: every step between
// them is then exactly one texel. The ends are all it takes, and the run stays inside the
// texture (with wrapping, inside one repeat of it). Sprites drawn 1:1 from a source
// rectangle inset by a fraction of a texel step a hair less than a texel, and land here.
bool SpanShader::Evenly(const SpriteAxis& a, int32_t count, int32_t size, int64_t& first,
                        int64_t& dir) const {
    const int64_t c0 = AxisTexel(a, 0), c1 = AxisTexel(a, count - 1);
    if (count > 1) {
        if (Int128{a.step} > Int128{a.den} * 256 || Int128{a.step} < -Int128{a.den} * 256) return false;
        dir = c1 > c0 ? 1 : -1;
        if ((c1 - c0) * dir != count - 1) return false;
    } else {
        dir = 0;
    }
    first = WrapTexel(c0, size);
    const int64_t lo = std::min(c0, c1), hi = std::max(c0, c1);
    if (!repeat_) return lo >= 0 && hi < size;
    auto period = [size](int64_t c) { return c >= 0 ? c / size : -((-c - 1) / size) - 1; };
    return period(lo) == period(hi);
}

// Exactly one texel a pixel, told by the step alone (the usual case, and quicker).
bool SpanShader::Exactly(const SpriteAxis& a, int32_t count, int32_t size, int64_t& first,
                         int64_t& dir) const {
    if (count > 1 && a.step != 256 * a.den && a.step != -256 * a.den) return false;
    const int64_t raw = AxisTexel(a, 0);
    first = WrapTexel(raw, size);
    dir = count > 1 ? (a.step > 0 ? 1 : -1) : 0;
    const int64_t last = first + dir * (count - 1);
    return (repeat_ || first == raw) && std::min(first, last) >= 0 && std::max(first, last) < size;
}

// Texels are read where they lie when a strip of columns maps 1:1 onto texels and its rows
// step evenly through the texture's rows; else they are gathered, several rows at a time.
// The kernel multiplies by the vertex colour.
bool SpanShader::ShadeSprite(int32_t y, int32_t rows, int32_t x, int32_t n, Color32 vc, const SpriteAxis& u,
                             const SpriteAxis& v, float z) {
    if (!fastSpans_ || !texels_ || state_.combine != TextureCombine::Modulate || !kernelArray_ ||
        !KernelsEnabled())
        return false;
    const bool tinted = vc != Color32{255, 255, 255, 255};
    const auto texW = static_cast<int64_t>(texW_);
    // `row` >= 0: the fragments are read in place from that texture row and `column`, the rows
    // `rowStep` texture rows apart.
    auto run = [&](int32_t r0, int32_t len, int32_t c0, int32_t m, const Color32* frag, ptrdiff_t stride,
                   int64_t row = -1, int64_t column = 0, int64_t rowStep = 0,
                   const uint32_t* stripBounds = nullptr) {
        RowsJob job = kernel_;
        KernelJob(job, y + r0, x + c0, frag, {}, z);
        job.rows = len;
        job.n = m;
        job.fragStride = stride;
        if (row >= 0) {
            SetRuns(job, row, column, rowStep, stripBounds);
        } else if (frag != spriteScratch_) {
            SetRuns(job);
        }
        job.tinted = tinted;
        job.tint = vc;
        RunArrayJob(job);
    };
    int64_t rowFirst = 0, rowDir = 0;
    if (n <= kChunk && TexelRun(rowRun_, v, rows, texH_, rowFirst, rowDir)) {
        int64_t colFirst = 0, colDir = 0;
        if (TexelRun(columnRun_, u, n, texW_, colFirst, colDir) && (colDir == 1 || n == 1)) {
            // Texture rows run down the texture as v falls.
            const int64_t row = texH_ - 1 - rowFirst, step = -rowDir;
            int64_t r0 = 0, r1 = rows;
            const Texture::Strip* strip = nullptr;
            if (colorOnly_ && kernel_.colorMode == ColorMode::Over && texture_->RowBounds()) {
                // Rows of texels clear all along leave the pixels as they are: a picture's
                // rows above and below its figures (most of a map chip's) are not looked at.
                // A sprite half as tall as its picture or more (a map chip's frame) takes its
                // own strip's rows and bounds.
                if (2 * rows >= texH_) strip = texture_->StripOf(static_cast<int32_t>(colFirst), n);
                const int64_t first = strip ? strip->firstRow : texture_->FirstRowNotClear();
                const int64_t end = strip ? strip->endRow : texture_->EndRowNotClear();
                if (step > 0) {
                    r0 = std::max<int64_t>(0, first - row), r1 = std::min<int64_t>(rows, end - row);
                } else if (step < 0) {
                    r0 = std::max<int64_t>(0, row - end + 1), r1 = std::min<int64_t>(rows, row - first + 1);
                } else if (row < first || row >= end) {
                    r1 = 0;
                }
                if (r0 >= r1) return true;
            }
            const int64_t top = row + r0 * step;
            run(static_cast<int32_t>(r0), static_cast<int32_t>(r1 - r0), 0, n, texels_ + top * texW + colFirst,
                static_cast<ptrdiff_t>(step * texW), top, colFirst, step, strip ? strip->bounds.data() : nullptr);
            return true;
        }
    }
    Stepper sv;
    sv.Init64(v.start, v.step, v.den, rows > 1);
    spriteRows_.resize(static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r, sv.Step())
        spriteRows_[static_cast<size_t>(r)] = (texH_ - 1 - WrapTexel((v.base + sv.q) >> 8, texH_)) * texW;
    for (int32_t c0 = 0; c0 < n; c0 += kChunk) {
        const int32_t m = std::min(kChunk, n - c0);
        Stepper su;
        su.Init64(u.start + c0 * u.step, u.step, u.den, m > 1);
        bool direct = true;
        for (int32_t i = 0; i < m; ++i, su.Step()) {
            spriteColumns_[i] = static_cast<int32_t>(WrapTexel((u.base + su.q) >> 8, texW_));
            direct = direct && spriteColumns_[i] == spriteColumns_[0] + i;
        }
        if (direct) {
            // Runs of rows an even step apart in the texture.
            for (int32_t r0 = 0; r0 < rows;) {
                const int64_t first = spriteRows_[static_cast<size_t>(r0)];
                const int64_t step = r0 + 1 < rows ? spriteRows_[static_cast<size_t>(r0) + 1] - first : 0;
                int32_t len = 1;
                while (r0 + len < rows && spriteRows_[static_cast<size_t>(r0 + len)] == first + len * step)
                    ++len;
                run(r0, len, c0, m, texels_ + first + spriteColumns_[0], static_cast<ptrdiff_t>(step));
                r0 += len;
            }
            continue;
        }
        const int32_t block = std::max(1, kSpriteScratch / m);
        for (int32_t r0 = 0; r0 < rows; r0 += block) {
            const int32_t len = std::min(block, rows - r0);
            for (int32_t r = 0; r < len; ++r) {
                const Color32* src = texels_ + spriteRows_[static_cast<size_t>(r0 + r)];
                Color32* out = spriteScratch_ + static_cast<size_t>(r) * static_cast<size_t>(m);
                for (int32_t i = 0; i < m; ++i)
                    out[i] = src[spriteColumns_[i]];
            }
            run(r0, len, c0, m, spriteScratch_, m);
        }
    }
    return true;
}

void SpanShader::RunArrayJobTiles(RowsJob& job) {
    BeforeKernel(job);
    if (job.stencilKnown < 0) return;  // fails everywhere, and its fail operation is Keep
    if (RunRows(job)) return AfterKernel(job);
    ArrayJobGeneral(job);
}

void SpanShader::ArrayJobGeneral(const RowsJob& job) {
    for (int32_t r = 0; r < job.rows; ++r) {
        const Color32* f = job.frag + static_cast<ptrdiff_t>(r) * job.fragStride;
        for (int32_t i = 0; i < job.n; ++i) {
            const Color32 t = f[i], c = job.tint;
            fragScratch_[i] = job.tinted ? Color32{static_cast<uint8_t>(Mul255(t.r, c.r)),
                                                   static_cast<uint8_t>(Mul255(t.g, c.g)),
                                                   static_cast<uint8_t>(Mul255(t.b, c.b)),
                                                   static_cast<uint8_t>(Mul255(t.a, c.a))}
                                         : t;
        }
        WriteGeneral(job.y0 + r, job.x0, job.n, fragScratch_, {}, nullptr, job.z);
    }
}

void SpanShader::WriteGeneral(int32_t y, int32_t x, int32_t n, const Color32* frag, Color32 constFrag,
                              const float* depth, float constDepth) {
    const size_t base =
        static_cast<size_t>(y) * static_cast<size_t>(target_->Width()) + static_cast<size_t>(x);
    Color32* col = target_->RasterColor() + base;
    float* dep = depthOn_ ? target_->RasterDepth() + base : nullptr;
    uint8_t* sten = stencilOn_ ? target_->RasterStencil() + base : nullptr;
    if (dep) target_->MaterializeDepth(x, y, n, 1);
    if (sten) target_->MaterializeStencil(x, y, n, 1);
    float lowest = 2.0f;  // of the depths written, for the tiles
    const StencilState& ss = state_.stencil;
    const int sref = ss.ref & ss.readMask;
    for (int32_t i = 0; i < n; ++i) {
        const Color32 f = frag ? frag[i] : constFrag;
        if (!alphaPass_[f.a]) continue;
        if (sten) {
            const uint8_t sv = sten[i];
            if (!Compare<int>(ss.compare, sref, sv & ss.readMask)) {
                sten[i] = StencilResult(ss.fail, sv, ss.ref, ss.writeMask);
                continue;
            }
        }
        const float z = depth ? depth[i] : constDepth;
        if (dep && !Compare(state_.depth.compare, z, dep[i])) {
            if (sten) sten[i] = StencilResult(ss.depthFail, sten[i], ss.ref, ss.writeMask);
            continue;
        }
        if (sten) sten[i] = StencilResult(ss.pass, sten[i], ss.ref, ss.writeMask);
        if (dep && state_.depth.write) {
            dep[i] = z;
            lowest = std::min(lowest, z);
        }
        col[i] = BlendPixel(state_.blend, state_.colorMask, f, col[i]);
    }
    if (lowest < 2.0f) LowerDepthTiles(x, y, n, 1, lowest);
    if (sten && stencilWrites_) target_->RescanStencilTiles(x, y, n, 1);
}

void SpanShader::LowerDepthTiles(int32_t x, int32_t y, int32_t n, int32_t rows, float z) {
    const int32_t s = RenderTarget::kTileShift;
    for (int32_t ty = y >> s; ty <= (y + rows - 1) >> s; ++ty) {
        float* low = tiles_->depthLow.data() + static_cast<size_t>(ty) * static_cast<size_t>(tiles_->columns);
        for (int32_t tx = x >> s; tx <= (x + n - 1) >> s; ++tx)
            low[tx] = std::min(low[tx], z);
    }
    tiles_->depthLowAll = std::min(tiles_->depthLowAll, z);
}

// Fills in the lazy tiles the kernel will touch; a stencil replace over whole tiles that all
// pass only sets the tiles.
void SpanShader::BeforeKernel(RowsJob& job) {
    bool depthPasses = job.depthMode != DepthMode::LessEqual || job.z <= tiles_->depthLowAll;
    job.depthKnown = depthPasses;
    // No stencil, and no depth to write or test (the GUI pass's sprites): no tile to fill in.
    if (!job.stencil && (!job.depth || (depthPasses && !job.depthWrite))) return;
    const int32_t s = RenderTarget::kTileShift;
    const int32_t tx0 = job.x0 >> s, tx1 = (job.x0 + job.n - 1) >> s;
    const int32_t ty0 = job.y0 >> s, ty1 = (job.y0 + job.rows - 1) >> s;
    const size_t cols = static_cast<size_t>(tiles_->columns);
    if (job.depth && !depthPasses) {
        float low = 2.0f;
        for (int32_t ty = ty0; ty <= ty1; ++ty)
            for (int32_t tx = tx0; tx <= tx1; ++tx)
                low =
                    std::min(low, tiles_->depthLow[static_cast<size_t>(ty) * cols + static_cast<size_t>(tx)]);
        depthPasses = job.z <= low;
    }
    if (job.depth && (job.depthWrite || !depthPasses))
        target_->MaterializeDepth(job.x0, job.y0, job.n, job.rows);
    if (!job.stencil) return;
    if (job.stencilMode == StencilMode::Replace) {
        // Whole tiles, or up to the target's edge, and every pixel passing.
        const bool everyPixel = !job.frag && depthPasses;
        if (WholeTiles(job, *target_) && everyPixel && job.writeMask == 0xFF) {
            target_->SetStencilTiles(job.x0, job.y0, job.n, job.rows, job.ref);
            job.stencilMode = StencilMode::Off;
            job.stencil = nullptr;
            return;
        }
        target_->MaterializeStencil(job.x0, job.y0, job.n, job.rows);
        return;
    }
    if (tiles_->stencilAll >= 0) {
        // One stencil value everywhere: the test passes everywhere or nowhere.
        const bool eq = (tiles_->stencilAll & job.readMask) == job.ref;
        job.stencilKnown = eq == (job.stencilMode == StencilMode::Equal) ? 1 : -1;
        return;
    }
    // A test: the kernel reads no pixel only where every band is all passing or all failing.
    bool known = true;
    for (int32_t ty = ty0; ty <= ty1 && known; ++ty) {
        int passes = 0, fails = 0;
        for (int32_t tx = tx0; tx <= tx1; ++tx) {
            const int16_t v = tiles_->stencil[static_cast<size_t>(ty) * cols + static_cast<size_t>(tx)];
            if (v < 0) {
                passes = fails = -1000;
                break;
            }
            const bool eq = (v & job.readMask) == job.ref;
            ++(eq == (job.stencilMode == StencilMode::Equal) ? passes : fails);
        }
        known = passes == tx1 - tx0 + 1 || fails == tx1 - tx0 + 1;
    }
    if (!known) target_->MaterializeStencil(job.x0, job.y0, job.n, job.rows);
}

bool SpanShader::PassesEverywhere(float z) const {
    if (depthOn_ && kernel_.depthMode == DepthMode::LessEqual && !(z <= tiles_->depthLowAll)) return false;
    if (!stencilOn_ || kernel_.stencilMode == StencilMode::Off) return true;
    const int16_t all = tiles_->stencilAll;
    return all >= 0 && ((all & kernel_.readMask) == kernel_.ref) == (kernel_.stencilMode == StencilMode::Equal);
}

void SpanShader::AfterKernel(const RowsJob& job) {
    if (job.depthWrite) LowerDepthTiles(job.x0, job.y0, job.n, job.rows, job.z);
    if (job.stencilMode == StencilMode::Replace) target_->RescanStencilTiles(job.x0, job.y0, job.n, job.rows);
}

}  // namespace host::raster
