// The canvas: creation, the paint frame, the screen, the soft labels, web pages, the banner view,
// the depth-buffer probe and the device services. Keys and pointers are in CanvasInput.cpp.
#include "app/Canvas.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppEvent.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/StringEx.h"
#include "draw/Graphics.h"
#include "draw/MeshManager.h"
#include "draw/Offscreen.h"
#include "draw/PaintPass.h"
#include "host/Engine.h"
#include "host/Rasterizer.h"
#include "localisation/Language.h"
#include "services/AdMobPlugin.h"
#include "services/AdMobView.h"
#include "services/Browser.h"
#include "services/Dialog.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

// Keeps one canvas and one shared screen drawing object alive in function-local statics, and
// routes painting, soft labels, the banner and device calls through them. Begin lends the screen
// object out through graphics_ and End takes it back, so a non-null graphics_ means that a screen
// pass is open; PaintPass does the pass work itself. Soft labels are stored first and copied to
// the shown set by UpdateSoftLabel. Work that must wait, such as the depth probe and the banner
// view, is handed to the current application as callbacks.
std::unique_ptr<Canvas>& Instance() {
    static std::unique_ptr<Canvas> instance;
    return instance;
}

// The one screen drawing object, made on the first paint and kept for every later one.
std::unique_ptr<ui::Graphics>& GraphicsBuffer() {
    // This owns the object, while Canvas::graphics_ only borrows it during a screen pass. A null
    // graphics_ therefore does not mean that the object is gone.
    static std::unique_ptr<ui::Graphics> buffer;
    return buffer;
}

}  // namespace

// Creation --------------------------------------------------------------------------------------

Canvas* Canvas::GetInstance(bool make) {
    std::unique_ptr<Canvas>& instance = Instance();
    if (!instance && make) {
        instance = std::make_unique<Canvas>();
        // Set before Init runs, so that a GetInstance call from inside Init finds this canvas and
        // passes the check below.
        made_ = instance.get();
        instance->Init();
    }
#ifndef NDEBUG
    // With no instance and `make` false both sides are null, so the check passes and the caller
    // gets null.
    if (made_ != instance.get())
        throw InvalidOperationException(String("Canvas: the kept instance is not the owner's"));
#endif
    return instance.get();
}

void Canvas::ResetForTest() {
    // Cleared before the owner lets go, so the fast path in GetInstance is not left with a pointer
    // to a destroyed canvas.
    made_ = nullptr;
    Instance().reset();
    GraphicsBuffer().reset();
    graphics::PaintPass::DropDefaultFont();
    Browser::lastOpenBrowserFrame_ = -1;
}

// NaN stands for "no forced ratio". It compares unequal even to itself, so it has to be tested
// with std::isnan.
Canvas::Canvas() : aspectRatio_(std::numeric_limits<float>::quiet_NaN()) {
    graphics::PaintPass::MakeDefaultFont();
}

// Defined here and not in the header, where AdMobView is only forward-declared: destroying the
// unique_ptr needs the complete type.
Canvas::~Canvas() = default;

void Canvas::Init() {
    validKeys_ = BuildValidKeys(Config::DEBUG);
    // One flag per key group under the same index, so it has to be sized after validKeys_ is
    // built.
    onValidKeys_.assign(validKeys_.size(), false);
    RegistBackSoftLabel("戻る");
    RegistBackSoftLabel("Back");
    UpdateAdMobView();
    // The probe renders, so it waits for the first frame entry.
    if (IApplication* app = IApplication::GetCurrentApp()) {
        app->RunOnUpdate([] {
            int32_t bits =
                DecideDepthBits(TovraPlugin::SupportsDepth24(), Config::LOWDEPTH_TEST, RenderDepthProbe);
            // Both settings take the same result, so screen and offscreen drawing agree on the
            // depth format. Without a current application nothing is queued and both keep their
            // earlier values.
            ui::Graphics::DepthBits = bits;
            graphics::Offscreen::SetDepthBits(bits);
        });
    }
}

// Paint frame -----------------------------------------------------------------------------------

ui::Graphics* Canvas::BeginPaint() {
    // Passing graphics_ makes nesting work: while the screen object is out it is not null, so the
    // pass goes on with it. BeginPaint(nullptr, id) in the same state answers null instead.
    return BeginPaint(graphics_, -1);
}

ui::Graphics* Canvas::BeginPaint(ui::Graphics* g, int32_t meshId) {
    return Begin(g, meshId, true);
}

ui::Graphics* Canvas::BeginAlterStaticRender(ui::Graphics* g, int32_t meshId) {
    ui::Graphics* out = Begin(g, meshId, false);
    // Set only when a pass was really opened, so a call that got null leaves the flag as it was.
    if (out != nullptr) alterStatic_ = true;
    return out;
}

ui::Graphics* Canvas::Begin(ui::Graphics* g, int32_t meshId, bool beginMesh) {
    if (g == nullptr) {
        // The screen object is already lent out, and a caller that asked for a fresh screen pass
        // is turned away with null.
        if (graphics_ != nullptr) return nullptr;
        std::unique_ptr<ui::Graphics>& buffer = GraphicsBuffer();
        if (!buffer) buffer = std::make_unique<ui::Graphics>();
        graphics_ = buffer.get();
        // The screen may have changed size since the last paint.
        graphics_->Init(nullptr, nullptr, nullptr);
        g = graphics_;
    }
    return graphics::PaintPass::Begin(*g, meshId, beginMesh);
}

void Canvas::EndPaint() {
    // Without an open screen pass there is nothing of the screen's to close.
    if (graphics_ == nullptr) return;
    EndPaint(graphics_, -1);
}

void Canvas::EndPaint(ui::Graphics* g, int32_t meshId) {
    End(g, meshId, false);
    alterStatic_ = false;
}

void Canvas::EndAlterStaticRender(ui::Graphics* g, int32_t meshId) {
    End(g, meshId, true);
}

void Canvas::End(ui::Graphics* g, int32_t meshId, bool alter) {
    if (g == nullptr) throw ArgumentNullException(String("g"));
    graphics::PaintPass::End(*g, meshId, alter);
    // Releasing the screen object lets the next Begin with a null `g` succeed. Closing a pass on
    // another object, such as an offscreen one, leaves an open screen pass alone.
    if (g == graphics_) graphics_ = nullptr;
}

// Screen ----------------------------------------------------------------------------------------

int32_t Canvas::GetWidth() const {
    return TovraPlugin::GetWidth();
}

int32_t Canvas::GetHeight() const {
    if (std::isnan(aspectRatio_)) return TovraPlugin::GetHeight();
    // The 0.01 makes up for float rounding before the cast truncates. With 720 x 1280 forced the
    // ratio is about 177.778; on a width of 720 the product may land a hair under 1280, and
    // without the addition it would become 1279.
    return static_cast<int32_t>(static_cast<float>(GetWidth()) * aspectRatio_ / 100.0f + 0.01f);
}

void Canvas::SetAspectRatio(int32_t width, int32_t height) {
    // Dividing by zero would give infinity, or NaN for 0 by 0, which would read as "no forced
    // ratio".
    if (width == 0) throw ArgumentException(String("aspect ratio of a zero width"));
    aspectRatio_ = static_cast<float>(height) * 100.0f / static_cast<float>(width);
}

void Canvas::SetAspectRatio() {
    aspectRatio_ = std::numeric_limits<float>::quiet_NaN();
}

bool Canvas::IsFullscreen() const {
    return TovraPlugin::IsFullscreen();
}

void Canvas::Fullscreen(bool enable) {
    IApplication* app = IApplication::GetCurrentApp();
    FormManagerBase* fm = app != nullptr ? app->GetFormManager() : nullptr;
    // Without an application or a form manager there can be no capture to disturb, so the switch
    // goes ahead.
    if (fm != nullptr && fm->IsCapturing()) return;
    TovraPlugin::Fullscreen(enable);
}

int32_t Canvas::GetStatusBarHeight() const {
    return TovraPlugin::GetStatusBarHeight();
}

int32_t Canvas::GetStatusBarPosition() const {
    return TovraPlugin::GetStatusBarPosition();
}

// Soft keys -------------------------------------------------------------------------------------

void Canvas::SetSoftLabel(const String& sk1, const String& sk2, const String& sk3, const String& sk4) {
    softLabel_ = {sk1, sk2, sk3, sk4};
    // Needed after each write to softLabel_: UpdateSoftLabel returns early while the flag is set,
    // and the new texts would not be shown.
    softLabelShown_ = false;
}

void Canvas::SetSoftLabel(int32_t type, const String& label) {
    if (type < 0 || type > 3)
        throw IndexOutOfRangeException(String::FromUtf8("soft label " + std::to_string(type)));
    softLabel_[static_cast<size_t>(type)] = label;
    softLabelShown_ = false;
    UpdateSoftLabel();
}

void Canvas::UpdateSoftLabel() {
    if (softLabelShown_) {
#ifndef NDEBUG
        // The checked build verifies what the flag promises, which catches a write to softLabel_
        // that did not clear it.
        if (showSoftLabel_ != softLabel_)
            throw InvalidOperationException(String("Canvas: a soft label was written past SetSoftLabel"));
#endif
        return;
    }
    for (size_t i = 0; i < softLabel_.size(); ++i) {
        if (!(showSoftLabel_[i] == softLabel_[i])) showSoftLabel_[i] = softLabel_[i];
    }
    softLabelShown_ = true;
}

// Answers from the shown set, so after the four-label SetSoftLabel the old text is returned until
// UpdateSoftLabel runs.
const String& Canvas::GetSoftLabel(int32_t id) const {
    if (id < 0 || id > 3)
        throw IndexOutOfRangeException(String::FromUtf8("soft label " + std::to_string(id)));
    return showSoftLabel_[static_cast<size_t>(id)];
}

void Canvas::RegistBackSoftLabel(const String& label) {
    if (label.IsNull()) return;
    // Compared and stored in lower case, so "Back" and "BACK" make a single entry, "back".
    String lower = StringEx::ToLowerCase(label);
    for (const String& b : backSoftLabels_) {
        if (b == lower) return;
    }
    backSoftLabels_.push_back(lower);
}

// Web and advertising ---------------------------------------------------------------------------

bool Canvas::OpenBrowser(const String& url) {
    return Browser::Open(url);
}

// True means that creation was started, not that a view exists; HasAdMobView tells that. When a
// condition is not met nothing changes, so the call can be repeated later.
bool Canvas::UpdateAdMobView() {
    if (updateAdMobViewRun_ || !Config::ADMOB_ENABLE || !IApplication::GetReadyAd() ||
        Config::ENGINE_EDITOR || admobView_ != nullptr)
        return false;
    IApplication* app = IApplication::GetCurrentApp();
    if (app == nullptr) return false;
    // Marks a request as pending, so further calls do not queue a second view. It is set before
    // the callback is handed over: if the callback ran at once, setting it afterwards would undo
    // its reset and block later attempts.
    updateAdMobViewRun_ = true;
    app->RunOnUiThread(IApplication::ThreadStart([this] {
                           const String id = AdMobPlugin::UnitIdFor(Config::AD_UNIT_ID, Language::Japanese());
                           int64_t handle = AdMobPlugin::CreateAdMobView(Config::AD_SIZE, id);
                           // A zero handle makes no view, and as the pending flag is cleared all
                           // the same, a later call may try again.
                           if (handle != 0) admobView_ = std::make_unique<AdMobView>(handle);
                           updateAdMobViewRun_ = false;
                       }),
                       false);
    return true;
}

// Depth-buffer probe ----------------------------------------------------------------------------

int32_t Canvas::DecideDepthBits(bool supportsDepth24, bool lowDepthTest, const DepthProbeRender& render) {
    // Decided before `render` is called, so the probe is not drawn when its result could not
    // matter.
    if (!supportsDepth24 || lowDepthTest) return 16;
    std::array<uint32_t, 10> rows = render();
    for (size_t r = 1; r < rows.size(); ++r) {
        // The mask drops alpha and compares colour only. Neighbouring rows should alternate,
        // 0xFF0000 then 0x00FF00; two alike mean that one depth step was too small to bring the
        // nearer image to the front.
        if ((rows[r] & 0xFFFFFFu) == (rows[r - 1] & 0xFFFFFFu)) return 16;
    }
    return 24;
}

std::array<uint32_t, 10> Canvas::RenderDepthProbe() {
    constexpr int32_t kSize = 10;
    host::RenderTarget target(kSize, kSize, host::TargetPlanes{true, false});
    target.Clear(host::Color32{0, 0, 0, 255});
    // The far end of the range, so that the first image has room to pass in front of it.
    target.ClearDepth(1.0f);
    host::Rasterizer raster(&target);
    raster.SetPass(host::PipelineState{});
    // Mesh drawing steps each primitive one unit nearer out of the depth range.
    float depth = graphics::MeshManager::DEPTH_MAX - 1024.0f;
    for (int32_t i = 0; i < kSize; ++i) {
        host::ColorF colour = i % 2 == 0 ? host::ColorF{1, 0, 0, 1} : host::ColorF{0, 1, 0, 1};
        // One unit of mesh depth becomes 1 / DEPTH_MAX here, which is the difference the depth
        // buffer has to resolve.
        float z = depth / static_cast<float>(graphics::MeshManager::DEPTH_MAX);
        depth -= 1.0f;
        auto v = [&](double x, double y) { return host::WindowVertex{x, y, z, colour}; };
        auto top = static_cast<double>(i);
        // Image i starts at row i and is as tall as the target, so row y is covered by images 0 to
        // y. It shows image y only if that nearest one wins the depth test; the part below the
        // last row falls outside the target.
        raster.DrawQuad({v(0, top), v(kSize, top), v(kSize, top + kSize), v(0, top + kSize)});
    }
    std::array<uint32_t, 10> rows{};
    for (int32_t y = 0; y < kSize; ++y) {
        host::Color32 c = target.At(kSize / 2, y);
        // Packed with alpha on top and blue at the bottom, so opaque red is 0xFFFF0000, matching
        // the mask in DecideDepthBits. The bytes are widened to uint32_t first because shifting a
        // promoted signed int by 24 could reach the sign bit.
        rows[static_cast<size_t>(y)] =
            (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    return rows;
}

// Device services -------------------------------------------------------------------------------

void Canvas::Vibrator(int64_t ms) {
    TovraPlugin::Vibrator({0, ms});
}

String Canvas::ImeOnBlock(const String& text, int32_t displayMode, int32_t inputMode) {
    return TovraPlugin::ImeOnBlock(text, displayMode, inputMode);
}

}  // namespace tfw
