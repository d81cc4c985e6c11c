// Graphics: the state stacks, the clip, the render rectangle, origin and matrices, and the
// conversions from the caller's coordinates to those of each back end.
#include <algorithm>
#include <cmath>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/Finally.h"
#include "core/Log.h"
#include "draw/GL.h"
#include "draw/Graphics.h"
#include "draw/MeshManager.h"
#include "resources/Image.h"

namespace tfw::ui {

using graphics::RectangleF;

namespace {

// Float to int toward zero; values beyond the int range saturate and NaN gives 0, where a plain
// conversion would be undefined.
int32_t Truncate(float value) {
    if (std::isnan(value)) return 0;
    // The bound is 2^31 because INT32_MAX has no exact float; the next float below it, 2147483520,
    // still fits the cast.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The sum is formed in unsigned arithmetic, where overflow wraps instead of being undefined:
// INT32_MAX + 1 gives INT32_MIN.
int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}


}  // namespace

// ---- Clip ---------------------------------------------------------------------------------------

void Graphics::_setClip(float x, float y, float w, float h) {
    // The result is ignored on purpose of the flow here: with the clip disabled the call is
    // counted, and the rectangle is still recorded.
    CheckClip();
    clipRect_ = {x, y, w, h};
    // clipRegion_ holds integer edges, not a size. The 0.01 lifts values that rounding left just
    // under a whole pixel: 9.995 becomes 10.005 and truncates to 10, not 9.
    clipRegion_.Set(Truncate(x + 0.01f), Truncate(y + 0.01f), Truncate(x + w + 0.01f),
                    Truncate(y + h + 0.01f));
    MarkRenderCacheEmpty();
}

// Counts each call made while the clip is disabled but logs only the first, so a draw loop does
// not flood the log.
bool Graphics::CheckClip() {
    if (clipEnable_) return true;
    ++clipWarning_;
    if (clipWarning_ == 1) Log::Info(String("クリップが無効です"));
    return false;
}

void Graphics::SetClip(float x, float y, float w, float h) {
    static RectangleF SetClip_tmp;
    // When a matrix is active this moves x and y into the matrix and zeroes them, so GetTransRect
    // must come after it and EndRenderMatrix must undo it on every way out.
    const bool moved = BeginRenderMatrix(x, y);
    Finally end{[&] {
        if (moved) EndRenderMatrix();
    }};
    const RectangleF& r = GetTransRect(x, y, w, h, SetClip_tmp);
    _setClip(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Narrows the current clip to its overlap with the given rectangle and never widens it. With push
// the old clip is saved first, so a later PopClip brings it back.
void Graphics::ClipRect(float x, float y, float width, float height, bool push) {
    static RectangleF ClipRect_tmp;
    if (push) PushClip();
    const bool moved = BeginRenderMatrix(x, y);
    Finally end{[&] {
        if (moved) EndRenderMatrix();
    }};
    const RectangleF& r = GetTransRect(x, y, width, height, ClipRect_tmp);
    const auto [x0, y0, w0, h0] = clipRect_;
    // Both rectangles are compared as edges in target pixels. With a clip of {0, 0, 100, 100} and
    // a mapped rectangle of {80, 20, 50, 50}, right is min(130, 100) = 100 and the new clip is
    // {80, 20, 20, 50}.
    const float right = std::min(r.left + r.Width(), x0 + w0);
    const float bottom = std::min(r.top + r.Height(), y0 + h0);
    const float left = std::max(r.left, x0);
    const float top = std::max(r.top, y0);
    // Rectangles that do not overlap give right < left or bottom < top; the size is held at 0 so
    // that the clip becomes empty rather than negative.
    _setClip(left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f));
}

void Graphics::PushClip() {
    clipStack_.Push(clipRect_);
}

void Graphics::PopClip() {
    // An empty stack leaves the clip alone. A saved one goes back through _setClip, so clipRegion_
    // and the render cache follow it.
    if (const auto* saved = clipStack_.Pop()) {
        const std::array<float, 4> clip = *saved;
        _setClip(clip[0], clip[1], clip[2], clip[3]);
    }
}

void Graphics::ClearClip() {
    _setClip(static_cast<float>(renderRect_[0]), static_cast<float>(renderRect_[1]),
             static_cast<float>(renderRect_[2]), static_cast<float>(renderRect_[3]));
}

// Gives x, y, width and height truncated without the 0.01 of _setClip, so an x of 9.995 reads as 9
// here while clipRegion_.left is 10. The reference is to a member buffer that the next call
// overwrites.
const std::array<int32_t, 4>& Graphics::GetClip() {
    for (size_t i = 0; i < 4; ++i)
        getClip_tmp[i] = Truncate(clipRect_[i]);
    return getClip_tmp;
}

// The values come from clipRect_, not renderRect_, so they shrink after ClipRect. The next call
// overwrites the returned buffer.
const std::array<float, 4>& Graphics::GetRenderRect() {
    getRenderRect_tmp = clipRect_;
    return getRenderRect_tmp;
}

bool Graphics::SetClipEnable(bool enable) {
    // Without a stencil the request is refused before any state changes; switching the clip off
    // always succeeds.
    if (enable && !IsStencil()) return false;
    clipEnable_ = enable;
    isClipRegionGL = false;
    return true;
}

void Graphics::PushClipEnable() {
    clipEnableStack_.Push(clipEnable_);
}

// The old setting is pushed even when the new one is refused, so a PopClipEnable is due whatever
// this returns.
bool Graphics::PushClipEnable(bool enable) {
    PushClipEnable();
    return SetClipEnable(enable);
}

void Graphics::PopClipEnable() {
    // The entry leaves the stack even if it cannot be applied, which keeps pushes and pops paired.
    const bool* saved = clipEnableStack_.Pop();
    if (saved == nullptr) return;
    // A saved "on" cannot come back on a target without stencil.
    if (!*saved || IsStencil()) {
        clipEnable_ = *saved;
        isClipRegionGL = false;
    }
}

// ---- Render rectangle, scale, origin -------------------------------------------------------------

void Graphics::SetRenderRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    ClearRenderRect();
    auto scaled = [this](int32_t value) {
        // scale_ is a percentage: at 50 a value of 101 becomes 50.51 and truncates to 50. The 0.01
        // guards whole results that rounding left slightly low.
        return Truncate(static_cast<float>(value) * scale_ / 100.0f + 0.01f);
    };
    renderRect_ = {scaled(x), scaled(y), scaled(w), scaled(h)};
    originX_ = 0;
    originY_ = 0;
    // renderRect_ and the origin must be final here, because UpdateWorldMatrix and ClearClip both
    // read renderRect_.
    UpdateWorldMatrix();
    ClearClip();
}

void Graphics::ClearRenderRect() {
    // The full target is taken in its own pixels, so scale_ is not applied; scale_ itself stays in
    // force for the matrix.
    renderRect_ = {0, 0, width_, height_};
    originX_ = 0;
    originY_ = 0;
    UpdateWorldMatrix();
    ClearClip();
}

// Takes a percentage, 100 being unscaled. Only the matrix is rebuilt: a render rectangle set
// earlier keeps the pixels computed with the scale of that time.
void Graphics::Scale(float scaleRatio) {
    scale_ = scaleRatio;
    UpdateWorldMatrix();
}

// The origin is in the caller's units, before scaling, and the origin stack is not touched.
void Graphics::SetOrigin(int32_t x, int32_t y) {
    originX_ = x;
    originY_ = y;
    UpdateWorldMatrix();
}

void Graphics::PushOrigin(int32_t x, int32_t y, bool concat) {
    originStack_.Push({originX_, originY_});
    // With concat the offset adds to the current origin, otherwise it replaces it: from an origin
    // of 10, a push of 5 gives 15 or 5.
    originX_ = concat ? WrapAdd(originX_, x) : x;
    originY_ = concat ? WrapAdd(originY_, y) : y;
    UpdateWorldMatrix();
}

void Graphics::PopOrigin() {
    if (const auto* saved = originStack_.Pop()) {
        originX_ = (*saved)[0];
        originY_ = (*saved)[1];
        UpdateWorldMatrix();
    }
}

// ---- Matrices ----------------------------------------------------------------------------------

void Graphics::SetMatrix(const Matrix* m) {
    // The target is the topmost pushed matrix, or the world matrix when none is pushed. A matrix
    // written to the world lasts only until UpdateWorldMatrix next rebuilds it, for example
    // through SetOrigin.
    Matrix& target =
        localMatrixIndex_ < 0 ? worldMatrix_ : localMatrixStack_[static_cast<size_t>(localMatrixIndex_)][0];
    if (m != nullptr) {
        target.Set(*m);
    } else {
        target.Reset();
    }
    UpdateScreenMatrix();
}

// Reads the same matrix that SetMatrix would write. With pushed matrices it is the top level
// alone, without the levels beneath or the world matrix.
Matrix& Graphics::GetMatrix(Matrix& dst) const {
    dst.Set(localMatrixIndex_ < 0 ? worldMatrix_
                                  : localMatrixStack_[static_cast<size_t>(localMatrixIndex_)][0]);
    return dst;
}

Matrix Graphics::GetMatrix() const {
    Matrix result;
    GetMatrix(result);
    return result;
}

void Graphics::PushMatrix(const Matrix* matrix) {
    ++localMatrixIndex_;
    const auto level = static_cast<size_t>(localMatrixIndex_);
    // Levels are kept after a pop and reused, so the list grows only at a new greatest depth. The
    // reference to the entry is taken afterwards because growth may move the elements.
    if (localMatrixStack_.size() <= level) localMatrixStack_.emplace_back();
    auto& entry = localMatrixStack_[level];
    if (level == 0) {
        entry[1].Reset();
    } else {
        const auto& below = localMatrixStack_[level - 1];
        // entry[0] is the level's own matrix and entry[1] the product of all levels beneath it.
        // SetMatrix can change only the top level, so this product stays valid while the level
        // exists and the screen matrix needs no walk down the stack.
        entry[1].SetConcat(below[0], below[1]);
    }
    SetMatrix(matrix);
}

void Graphics::PopMatrix() {
    --localMatrixIndex_;
    // -1 means that nothing is pushed. A surplus pop is held there, since a lower index would make
    // the next push compute a wrong level.
    if (localMatrixIndex_ < -1) {
        localMatrixIndex_ = -1;
        if (Config::PRINT) Log::Info(String("PopMatrix の呼び出し回数が PushMatrix を超えています"));
    }
    UpdateScreenMatrix();
}

// Rebuilds from nothing, dropping whatever SetMatrix or BeginRenderMatrix put into the world
// matrix. With a render offset of 10, a scale of 50 and an origin of 20, x = 4 maps to (4 + 20) *
// 0.5 + 10 = 22.
void Graphics::UpdateWorldMatrix() {
    worldMatrix_.Reset();
    // "Pre" steps act before the existing ones: origin first, then scale, render offset last.
    worldMatrix_.PreTranslate(static_cast<float>(renderRect_[0]), static_cast<float>(renderRect_[1]));
    worldMatrix_.PreScale(scale_ / 100.0f, scale_ / 100.0f, 0, 0);
    worldMatrix_.PreTranslate(static_cast<float>(originX_), static_cast<float>(originY_));
    UpdateScreenMatrix();
}

// Derives the matrix that the conversions use: pushed matrices first, world matrix last. It must
// run after every change to either, or the conversions go on using the old result.
void Graphics::UpdateScreenMatrix() {
    if (localMatrixIndex_ < 0) {
        screenMatrix_.Reset();
    } else {
        const auto& top = localMatrixStack_[static_cast<size_t>(localMatrixIndex_)];
        screenMatrix_.SetConcat(top[0], top[1]);
    }
    screenMatrix_.PostConcat(worldMatrix_);
}

bool Graphics::BeginRenderMatrix(float& x, float& y) {
    // The plain case needs no extra matrix: x and y stay as they are, and the false result tells
    // the caller not to call EndRenderMatrix.
    if (localMatrixIndex_ < 0 && localCoordinateCount_ < 1) return false;
    backupWorldMatrix_.Push(worldMatrix_);
    if (localCoordinateCount_ != 0) {
        // Inside a local system the position itself goes through the pushed matrices.
        worldMatrix_.PreConcat(localCoordinateMatrix_);
        Matrix translation;
        translation.SetTranslate(x, y);
        // No separate update is needed after the world matrix changed, because PushMatrix ends in
        // UpdateScreenMatrix.
        PushMatrix(&translation);
    } else {
        // Otherwise a pushed matrix acts in the primitive's own frame, about its draw position.
        worldMatrix_.PreTranslate(x, y);
        UpdateScreenMatrix();
    }
    // The position now lives in the matrix, so the caller must draw at 0, 0; keeping x and y would
    // apply them twice.
    x = 0;
    y = 0;
    return true;
}

void Graphics::EndRenderMatrix() {
    const Matrix* saved = backupWorldMatrix_.Pop();
    if (saved == nullptr) return;
    // The world matrix goes back first, because PopMatrix and UpdateScreenMatrix both compute the
    // screen matrix from it. localCoordinateCount_ must be what it was in BeginRenderMatrix, as it
    // decides whether a matrix is popped.
    worldMatrix_.Set(*saved);
    if (localCoordinateCount_ != 0) {
        PopMatrix();
    } else {
        UpdateScreenMatrix();
    }
}

void Graphics::BeginLocalCoordination(float& x, float& y) {
    const int32_t c = localCoordinateCount_;
    Matrix translation;
    if (localMatrixIndex_ < 0) {
        // With no matrix pushed and no local system open there is nothing to set up, and x and y
        // stay valid as given.
        if (c < 1) return;
        localCoordinateCount_ = c + 1;
        translation.SetTranslate(x, y);
        PushMatrix(&translation);
    } else {
        localCoordinateCount_ = c + 1;
        if (c == 0) {
            // The outermost level pushes nothing. Its translation is only stored, and takes effect
            // when BeginRenderMatrix joins it to the world matrix.
            localCoordinateMatrix_.SetTranslate(x, y);
            UpdateScreenMatrix();
        } else {
            translation.SetTranslate(x, y);
            PushMatrix(&translation);
        }
    }
    x = 0;
    y = 0;
}

void Graphics::EndLocalCoordination() {
    const int32_t c = localCoordinateCount_;
    // The outermost level pushed no matrix, so only the count is cleared. Two nested levels under
    // a pushed matrix end as 2 to 1 with a pop, then 1 to 0 without one.
    if (c < 2) {
        localCoordinateCount_ = 0;
        return;
    }
    localCoordinateCount_ = c - 1;
    PopMatrix();
}

// ---- Coordinate conversions -----------------------------------------------------------------------

Vector2 Graphics::GetTransPoint(float x, float y) const {
    screenMatrix_.MapPoints(x, y);
    return {x, y};
}

Vector2 Graphics::GetTransPointGUI(float x, float y) const {
    Vector2 p = GetTransPoint(x, y);
    // The result is relative to the corner of the integer clip region: a mapped x of 120 with a
    // clip left of 100 gives 20.
    p.x -= static_cast<float>(clipRegion_.left);
    p.y -= static_cast<float>(clipRegion_.top);
    return p;
}

float Graphics::GetBatchHeight() const {
    return static_cast<float>(TargetPixelHeight());
}

Vector2 Graphics::GetTransPointGL(float x, float y) const {
    Vector2 p = GetTransPoint(x, y);
    const graphics::MeshManager* manager = GetMeshManager();
    // The y axis is turned over after the transform. For a height of 480 and a mapped y of 100
    // this gives 380 with a dynamic or absent manager, otherwise -100.
    p.y = manager == nullptr || manager->IsDynamic() ? GetBatchHeight() - p.y : -p.y;
    return p;
}

void Graphics::GetTransPointGL(std::span<Vector3> vertices) const {
    for (Vector3& v : vertices) {
        const Vector2 p = GetTransPointGL(v.x, v.y);
        v.x = p.x;
        v.y = p.y;
    }
}

RectangleF& Graphics::GetTransRect(const RectangleF& rect, RectangleF& out) const {
    // The edges are copied before anything is written because rect and out may be the same object,
    // as in the overload below.
    float left = rect.left;
    float top = rect.top;
    float right = rect.right;
    float bottom = rect.bottom;
    screenMatrix_.MapPoints(left, top);
    // Only two opposite corners are mapped. A mirroring matrix leaves right below left and a
    // negative width, which is why DrawString takes magnitudes.
    screenMatrix_.MapPoints(right, bottom);
    out.Set(left, top, right, bottom);
    return out;
}

RectangleF& Graphics::GetTransRect(float x, float y, float width, float height, RectangleF& dst) const {
    dst.Set(x, y, x + width, y + height);
    return GetTransRect(dst, dst);
}

RectangleF& Graphics::GetTransRectGUI(const RectangleF& rect, RectangleF& out) const {
    GetTransRect(rect, out);
    const auto left = static_cast<float>(clipRegion_.left);
    const auto top = static_cast<float>(clipRegion_.top);
    out.Set(out.left - left, out.top - top, out.right - left, out.bottom - top);
    return out;
}

RectangleF& Graphics::GetTransRectGUI(float x, float y, float width, float height, RectangleF& dst) const {
    dst.Set(x, y, x + width, y + height);
    return GetTransRectGUI(dst, dst);
}

void Graphics::GetTransRectGL(float x, float y, float width, float height, std::span<Vector3, 4> output,
                              bool transform) const {
    const float x1 = x + width, y1 = y + height;
    const graphics::MeshManager* manager = GetMeshManager();
    const bool dynamic = manager == nullptr || manager->IsDynamic();
    const float h = GetBatchHeight();
    // The flip is applied to transformed values, since the height is in target pixels.
    auto flip = [&](float v) { return dynamic ? h - v : -v; };
    if (!transform) {
        // The corners run top left, top right, bottom right, bottom left; the transformed branch
        // keeps the same order.
        output[0] = {x, flip(y), 0};
        output[1] = {x1, flip(y), 0};
        output[2] = {x1, flip(y1), 0};
        output[3] = {x, flip(y1), 0};
        return;
    }
    // As MapPoints maps each corner; the corners share their products, each made once (the
    // same float operations in the same order, so the same values).
    const auto& m = screenMatrix_.Values();
    const float ax0 = x * m[0], ax1 = x1 * m[0], ay0 = y * m[3], ay1 = y1 * m[3];
    const float bx0 = x * m[1], bx1 = x1 * m[1], by0 = y * m[4], by1 = y1 * m[4];
    output[0] = {ax0 + ay0 + m[6], flip(bx0 + by0 + m[7]), 0};
    output[1] = {ax1 + ay0 + m[6], flip(bx1 + by0 + m[7]), 0};
    output[2] = {ax1 + ay1 + m[6], flip(bx1 + by1 + m[7]), 0};
    output[3] = {ax0 + ay1 + m[6], flip(bx0 + by1 + m[7]), 0};
}

void Graphics::GetTransRectGL(const RectangleF& rect, std::span<Vector3, 4> output) const {
    GetTransRectGL(rect.left, rect.top, rect.Width(), rect.Height(), output, true);
}

const std::array<int32_t, 2>& Graphics::GetAnchorPosition(int32_t x, int32_t y, int32_t width, int32_t height,
                                                          int32_t anchor) {
    static std::array<int32_t, 2> getAnchorPosition_tmp;
    // Centre wins over right, and middle over bottom, when both bits are set; with neither there
    // is no shift. A width of 51 centred at 100 gives 100 - 25 = 75.
    const int32_t dx = (anchor & ANCHOR_CENTER) != 0 ? width / 2 : (anchor & ANCHOR_RIGHT) != 0 ? width : 0;
    const int32_t dy = (anchor & ANCHOR_MIDDLE) != 0   ? height / 2
                       : (anchor & ANCHOR_BOTTOM) != 0 ? height
                                                       : 0;
    getAnchorPosition_tmp = {WrapAdd(x, static_cast<int32_t>(0u - static_cast<uint32_t>(dx))),
                             WrapAdd(y, static_cast<int32_t>(0u - static_cast<uint32_t>(dy)))};
    return getAnchorPosition_tmp;
}

// ---- Font ----------------------------------------------------------------------------------------

void Graphics::SetFont(const Font& f) {
    font_->Copy(f);
    // The size is adjusted with the scale of this moment; Scale does not adjust the font again.
    font_->AdjustFontSize(scale_);
}

Font& Graphics::GetFont(Font& copy) const {
    copy.Copy(*font_);
    return copy;
}

Font Graphics::GetFont() const {
    return Font(*font_);
}

void Graphics::PushFont() {
    fontStack_.PushSlot().Set(*font_);
}

void Graphics::PushFont(const Font& f) {
    Font given;  // f may be the entry the push overwrites
    given.Copy(f);
    PushFont();
    SetFont(given);
}

void Graphics::PushFont(int32_t fontSize) {
    // The font is copied and resized before the push, so the saved entry keeps the old size.
    Font f = GetFont();
    f.SetSize(fontSize, true);
    PushFont();
    SetFont(f);
}

void Graphics::PopFont() {
    if (const Font* saved = fontStack_.Pop()) SetFont(*saved);
}

// ---- Render mode, blend mode, render queue ---------------------------------------------------------

void Graphics::SetRenderMode(int32_t op, int32_t srcRatio, int32_t dstRatio) {
    renderOperator_ = op;
    renderSrcRatio_ = srcRatio;
    // Ratios that add up to 256 are brought to 255, so 128 and 128 become 128 and 127. The sum is
    // made in 64 bits because the arguments are not limited.
    if (op == OP_ADD && static_cast<int64_t>(srcRatio) + dstRatio == 256) --dstRatio;
    renderDstRatio_ = dstRatio;
    // Tested after the correction above: an additive 255 and 1 has become 255 and 0, and so counts
    // as a plain replacement.
    renderIsReplace_ =
        (op == OP_REPL && srcRatio >= 255) || (op == OP_ADD && srcRatio >= 255 && dstRatio == 0);
    MarkRenderCacheEmpty();
}

void Graphics::SetRenderMode(int32_t op, int32_t srcRatio) {
    // The additive default is the complement, so a source ratio of 100 gets a destination of 155;
    // other operators get 255.
    const int32_t dst = op == OP_ADD ? static_cast<int32_t>(255u - static_cast<uint32_t>(srcRatio)) : 255;
    SetRenderMode(op, srcRatio, dst);
}

void Graphics::PushRenderMode() {
    renderModeStack_.Push({renderOperator_, renderSrcRatio_, renderDstRatio_});
}

void Graphics::PushRenderMode(int32_t op, int32_t srcRatio, int32_t dstRatio) {
    PushRenderMode();
    SetRenderMode(op, srcRatio, dstRatio);
}

void Graphics::PopRenderMode() {
    if (const auto* saved = renderModeStack_.Pop()) {
        const auto mode = *saved;
        // Going through SetRenderMode recomputes renderIsReplace_ and marks the cache. A corrected
        // pair adds up to 255, so it is not reduced a second time.
        SetRenderMode(mode[0], mode[1], mode[2]);
    }
}

void Graphics::SetBlendMode(int32_t mode, int32_t color) {
    // The check precedes every assignment, so a rejected mode leaves the current blend state as it
    // was.
    if (mode < BLEND_NONE || mode > BLEND_GRAYSCALE) throw ArgumentException();
    blendMode_ = mode;
    blendRgba_ = color;
    blendColor_ = ArgbToColor(color);
    MarkRenderCacheEmpty();
}

void Graphics::PushBlendMode() {
    // Only the packed colour is saved; SetBlendMode derives blendColor_ from it again on the way
    // back.
    blendModeStack_.Push({blendMode_, blendRgba_});
}

void Graphics::PushBlendMode(int32_t mode, int32_t color) {
    PushBlendMode();
    SetBlendMode(mode, color);
}

void Graphics::PushBlendMode(int32_t mode, int32_t r, int32_t g, int32_t b, int32_t a) {
    PushBlendMode();
    SetBlendMode(mode, GetColorOfRGB(r, g, b, a));
}

void Graphics::PopBlendMode() {
    if (const auto* saved = blendModeStack_.Pop()) {
        const auto blend = *saved;
        SetBlendMode(blend[0], blend[1]);
    }
}

void Graphics::PushRenderQueue() {
    renderQueueStack_.Push(renderQueue_);
}

void Graphics::PushRenderQueue(int32_t queue) {
    PushRenderQueue();
    renderQueue_ = queue;
}

void Graphics::PopRenderQueue() {
    // An empty stack keeps the current queue.
    if (const int32_t* saved = renderQueueStack_.Pop()) renderQueue_ = *saved;
}

}  // namespace tfw::ui
