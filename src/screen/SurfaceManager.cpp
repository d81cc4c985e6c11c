/*
 * Owns the single surface manager and turns the application and canvas sizes into places for the
 * game view and the pad. Setup loads the pictures, registers both surfaces and attaches the
 * manager to the canvas; Teardown undoes this. AdjustSurfaceLayout gathers the inputs, lets
 * Compute work out a layout without touching any object, and hands the result to Apply. Compute
 * runs twice per pass because its choice of pad mode can switch fullscreen and so change the
 * canvas size.
 */
#include "screen/SurfaceManager.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Canvas.h"
#include "app/IApplication.h"
#include "core/JarInflater.h"
#include "core/Storage.h"
#include "draw/Graphics.h"
#include "host/ImageCodec.h"
#include "screen/GamePad.h"
#include "screen/GameView.h"
#include "screen/GameViewImages.h"
#include "screen/TouchEffect.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"

namespace game {

namespace {

// Holds the owning pointer, created on first use. It is null before Setup and again after
// Teardown, so callers of GetInstance must expect null.
std::unique_ptr<SurfaceManager>& Instance() {
    static std::unique_ptr<SurfaceManager> manager;
    return manager;
}

constexpr int32_t kAssets = 3;

}  // namespace

SurfaceManager::SurfaceManager() = default;

int32_t SurfaceManager::Px(float ratio, int32_t units) {
    // The cast truncates, so the small addition keeps a float product that lands just under a
    // whole number from losing a pixel. A ratio of 150 and 240 units give 360.01, hence 360.
    return static_cast<int32_t>(ratio * static_cast<float>(units) / 100.0f + 0.01f);
}

SurfaceManager::Layout SurfaceManager::Compute(const LayoutInput& in, int32_t canvasW2, int32_t canvasH2) {
    Layout out;
    // True when the application's size disagrees with the orientation it reports, in which case
    // width and height are swapped below. With neither wide nor side set, 480 by 320 counts as
    // turned and is laid out as 320 by 480.
    const bool turned = !in.wide ? (in.side ? in.appW < in.appH : in.appH < in.appW)
                                 : (in.side ? in.appH < in.appW : in.appW < in.appH);
    int32_t lh = turned ? in.appW : in.appH;
    const int32_t lw = turned ? in.appH : in.appW;
    int32_t lc = turned ? in.canvasW : in.canvasH;
    const bool bannerTaken = (lw < lh || in.adSize4) && in.banner;
    if (bannerTaken) {
        lh -= kBannerHeight;
        lc -= kBannerHeight;
    }
    out.viewRatio = in.viewRatio;
    // The pad's ratio is three quarters of the automatic one, so 200 becomes 150.
    out.padRatio = in.autoRatio * 240.0f / 320.0f;
    const int32_t side = Px(out.viewRatio, 240);
    const int32_t room = lh - side;
    const float sp = out.padRatio;
    // The mode follows the height left under the square view: too little for the smallest plain
    // band makes the pad overlap the view, and too little for the full band forces the plain one.
    // The player's stored choice counts only when the full band fits.
    if (room < Px(sp, GamePad::SIZE_PLAIN_MIN)) {
        out.mode = GamePad::MODE_OVERLAP;
    } else if (room < Px(sp, GamePad::SIZE_FULL)) {
        out.mode = GamePad::MODE_PLAIN;
    } else {
        out.mode = in.storedMode.value_or(GamePad::MODE_PLAIN);
    }
    out.roomForFull = room >= Px(sp, GamePad::SIZE_FULL);
    if (out.mode == GamePad::MODE_FULL) {
        out.padHeight = Px(sp, GamePad::SIZE_FULL);
    } else if (out.mode == GamePad::MODE_PLAIN) {
        // The plain band shrinks to the room that remains once the status bar is taken off. In
        // overlap mode the height stays 0, as no band is reserved.
        out.padHeight = std::min(Px(sp, GamePad::SIZE_PLAIN), room - in.statusBar);
    }
    out.fullscreen = out.mode == GamePad::MODE_OVERLAP;
    int32_t ch2 = canvasH2;
    if (bannerTaken) ch2 -= kBannerHeight;
    (void)lc;
    if (out.mode == GamePad::MODE_OVERLAP) {
        out.viewX = 0;
        out.viewY = 0;
        out.viewW = canvasW2;
        out.viewH = ch2;
    } else {
        // The view gets all the height above the band unless layout mode asks for the viewport's
        // own height and that is smaller. On a 480 by 800 canvas with a 200 pixel band and a view
        // ratio of 200, h is 600; a viewport height of 240 cuts it to 480.
        int32_t h = ch2 - out.padHeight;
        if (in.layoutMode) {
            const int32_t vp = Px(out.viewRatio, in.viewportH);
            if (vp > 0 && vp < h) h = vp;
        }
        out.viewW = side;
        out.viewH = h;
        out.viewX = (canvasW2 - side) / 2;
        // The view sits directly on top of the band, so a shortened view leaves its gap above: 800
        // - 200 - 480 = 120.
        out.viewY = ch2 - out.padHeight - h;
    }
    if (out.viewY < 0) out.viewY = 0;
    // The pad's surface spans the whole canvas in every mode; padHeight only reserves space when
    // the view is placed.
    out.padW = canvasW2;
    out.padH = canvasH2;
    return out;
}

void SurfaceManager::Setup() {
    if (!Instance()) {
        Instance() = std::make_unique<SurfaceManager>();
        SurfaceManager& m = *Instance();
        if (tfw::IApplication* app = tfw::IApplication::GetCurrentApp()) {
            const int32_t w = app->GetWidth(), h = app->GetHeight();
            // Recorded once, at creation, as the reference Compute later uses to detect a turned
            // size. Without a side orientation, 800 by 480 counts as wide.
            m.wide_ = app->IsSide() ? w < h : h < w;
        }
        try {
            tfw::ByteArray bytes = tfw::Storage::Read(kAssets, false, tfw::String("system.dat"));
            if (!bytes.IsNull()) {
                tfw::JarInflater jar(bytes);
                // The pad's and view's pictures are decoded side by side on the decode threads
                // while the loads below take them in turn.
                std::vector<std::vector<uint8_t>> files;
                auto add = [&](const char* name) {
                    // A size of -1 means the archive has no such entry, and the name is skipped.
                    if (jar.GetSize(tfw::String(name)) == -1) return;
                    const tfw::ByteArray file = jar.GetData(tfw::String(name));
                    if (!file.IsNull()) files.emplace_back(file.Span().begin(), file.Span().end());
                };
                for (const char* name : GameView::FILENAMES)
                    add(name);
                for (const char* name : GamePad::FILENAMES)
                    add(name);
                host::PrefetchImages(std::move(files));
                // The destructor drops what was prefetched when the block ends, also when one of
                // the loads below throws.
                struct Drop {
                    ~Drop() { host::DropPrefetchedImages(); }
                } drop;
                GameViewImages::Load(jar);
                GamePad::Load(jar);
            }
        } catch (...) {
            // Without the archive the surfaces work with empty image slots.
        }
        m.view_ = GameView::GetInstance();
        m.AddSurface(m.view_);
        m.gpad_ = GamePad::GetInstance();
        m.AddSurface(m.gpad_);
    }
    // This stands outside the creation block, so a further call attaches the existing manager to
    // the current canvas.
    if (tfw::Canvas* canvas = tfw::Canvas::GetInstance(false)) canvas->SetSurfaceManager(Instance().get());
}

void SurfaceManager::Teardown() {
    if (!Instance()) return;
    if (tfw::Canvas* canvas = tfw::Canvas::GetInstance(false)) {
        // The canvas holds a plain pointer, so it is cleared before the manager is destroyed, but
        // only if it still points to this manager.
        if (canvas->GetSurfaceManager() == Instance().get()) canvas->SetSurfaceManager(nullptr);
    }
    Instance().reset();
    TouchEffectManager::GetInstance()->Clear();
    GameView::ResetForTest();
    GamePad::ResetForTest();
    GameViewImages::Reset();
}

SurfaceManager* SurfaceManager::GetInstance() { return Instance().get(); }

void SurfaceManager::Apply(const Layout& l) {
    if (!view_ || !gpad_) return;
    // The old sizes must be read before SetSize runs, because the comparisons at the end decide
    // whose touch effects are removed. A surface that only moves keeps its effects.
    const int32_t viewW0 = view_->GetWidth(), viewH0 = view_->GetHeight();
    const int32_t padW0 = gpad_->GetWidth(), padH0 = gpad_->GetHeight();
    view_->SetScaleRatio(l.viewRatio);
    gpad_->SetScaleRatio(l.padRatio);
    if (gpad_->GetMode() != l.mode) gpad_->SetMode(l.mode);
    view_->SetLocation(l.viewX, l.viewY);
    view_->SetSize(l.viewW, l.viewH);
    gpad_->SetLocation(0, 0);
    gpad_->SetSize(l.padW, l.padH);
    gpad_->SetViewRect(l.viewX, l.viewY, l.viewW, l.viewH);
    gpad_->SetRoomForFull(l.roomForFull);
    TouchEffectManager* em = TouchEffectManager::GetInstance();
    if (padW0 != l.padW || padH0 != l.padH) em->RemoveSurface(gpad_);
    if (viewW0 != l.viewW || viewH0 != l.viewH) em->RemoveSurface(view_);
}

void SurfaceManager::AdjustSurfaceLayout() {
    tfw::IApplication* app = tfw::IApplication::GetCurrentApp();
    tfw::Canvas* canvas = tfw::Canvas::GetInstance(false);
    FormManager* fm = FormManager::GetInstance();
    if (!app || !canvas || !fm || fm->GetFormsNum() == 0) return;
    const int32_t p0 = gpad_ ? gpad_->GetHeight() : 0;
    (void)p0;
    LayoutInput in;
    in.appW = app->GetWidth();
    in.appH = app->GetHeight();
    in.canvasW = canvas->GetWidth2();
    in.canvasH = canvas->GetHeight2();
    in.side = app->IsSide();
    in.wide = wide_;
    in.banner = false;  // this build shows no advert banner
    in.viewRatio = app->GetScaleRatio(false);
    in.autoRatio = app->GetScaleRatio(true);
    in.statusBar = canvas->GetStatusBarHeight();
    in.layoutMode = layoutMode_;
    in.viewportH = app->GetViewport()[1];
    if (AppData* data = AppData::Peek()) {
        // Without save data, or with a list too short to hold the entry, storedMode stays empty
        // and Compute falls back to the plain mode.
        if (data->sysSave_ && data->sysSave_->ints &&
            data->sysSave_->ints->size() > static_cast<size_t>(AppData::SYSSAVEI_PADMODE))
            in.storedMode = (*data->sysSave_->ints)[AppData::SYSSAVEI_PADMODE];
    }
    // Fullscreen follows the overlap mode; the canvas size is read again after the switch.
    Layout first = Compute(in, in.canvasW, in.canvasH);
    if (first.fullscreen != canvas->IsFullscreen()) canvas->Fullscreen(first.fullscreen);
    // The mode and ratios match the first pass, since they depend only on the unchanged input;
    // just the rectangles follow the new canvas size.
    Apply(Compute(in, canvas->GetWidth2(), canvas->GetHeight2()));
}

void SurfaceManager::Draw(tfw::ui::Graphics* g) {
    // The surfaces are painted first so the effects land on top of them, and Frame runs once per
    // paint, after the effects are drawn.
    SurfaceManagerBase::Draw(g);
    TouchEffectManager* em = TouchEffectManager::GetInstance();
    em->Draw(g);
    em->Frame();
}

void SurfaceManager::DrawComponents(tfw::ui::Graphics* g) {
    // The base draws its components only while the pad reports a visible touch range and the pad
    // or the view is being touched.
    if (!gpad_ || !view_ || !gpad_->VisibleTouchRange()) return;
    if (gpad_->IsTouch() || view_->IsTouch()) SurfaceManagerBase::DrawComponents(g);
}

}  // namespace game
