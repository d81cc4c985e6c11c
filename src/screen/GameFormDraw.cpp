// The game screen's drawing: the top bar, the map layer copied at the zoom, the hearts, the
// state's overlay and the touch regions; and the map layer's two callbacks. The still map
// lives in the static layer, drawn again only on request and otherwise moved with the camera.

#include <algorithm>
#include <cstdint>

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>
#endif

#include "app/Canvas.h"
#include "core/Exception.h"
#include "core/JSystem.h"
#include "core/Log.h"
#include "draw/Graphics.h"
#include "draw/Offscreen.h"
#include "gamedata/GameTables.h"
#include "gamedata/MapchipData.h"
#include "gamedata/MapchipDrawTarget.h"
#include "resources/ResourceManager.h"
#include "screen/GameForm.h"
#include "screen/GameFormWorld.h"
#include "screen/PainterHooks.h"
#include "screen/ScreenGraphics.h"
#include "screen/ZSortMapchipTarget.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "windows/SubForm.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace game {

using tfw::String;

namespace {
constexpr int32_t TOP_BAR_H = 24;
constexpr int32_t TEXT_RIGHT_TOP = tfw::ui::Graphics::ANCHOR_RIGHT | tfw::ui::Graphics::ANCHOR_TOP;
/// The room of the top bar's money, from the gauge before it to its right edge.
constexpr int32_t kTopBarMoneyW = 62;
constexpr int32_t FLAG_CANCEL_SCREEN_LIMIT = 32, FLAG_TOP_PRIORITY = 8;
/// The heart of the top bar: icon mode 18 (the status icons), its first cell.
constexpr int32_t kIconStatus = 18, kStatusHeart = 0;

/// The framework's offscreen layer, drawing through this form's callbacks.
class OffscreenLayer final : public GameMapLayer {
public:
    explicit OffscreenLayer(GameForm& form) {
        auto draw = [&form, this](bool dynamic) {
            return [&form, dynamic, this](tfw::ui::Graphics& g, tfw::graphics::Offscreen&) {
                GraphicsScreen screen(g);
                if (dynamic) return form.DynamicRender(screen);
                paintingStatics_ = true;
                struct Done {
                    bool& on;
                    ~Done() { on = false; }
                } done{paintingStatics_};
                return form.StaticRender(screen);
            };
        };
        auto layout = [&form](int32_t& w, int32_t& h, tfw::Image::Format& format, tfw::Image::Filter& filter) {
            const auto size = form.SurfaceSize();
            w = size[0] * 100 / 60 + 1;
            h = size[1] * 100 / 60 + 1;
            format = tfw::Image::Format::RGB24;
            filter = tfw::Image::Filter::Point;
        };
        layer_ = tfw::graphics::Offscreen::CreateOffscreen(draw(true), draw(false), layout, 0);
    }
    ~OffscreenLayer() override {
        if (layer_) layer_->Dispose();
    }
    bool IsEmpty() const override { return !layer_ || layer_->IsEmpty(); }
    void SetStaticsTransform(int32_t x, int32_t y, int32_t depth, float sx, float sy) override {
        if (layer_) layer_->SetStaticsTransform(x, y, depth, sx, sy);
    }
    void RenderStatics() override {
        if (layer_) layer_->RenderStatics();
    }
    bool StaticsPaintedThisRender() const override { return layer_ && layer_->StaticsPaintedThisStep(); }
    int64_t StaticsPaints() const override { return layer_ ? layer_->StaticsPaints() : -1; }
    bool PaintingStatics() const override { return paintingStatics_; }
    tfw::Image* Image() const override { return layer_ ? layer_->GetImage() : nullptr; }
    void SetShown(int32_t x, int32_t y, int32_t width, int32_t height) override {
        if (layer_) layer_->SetShownRect(host::RectInt{x, y, width, height});
    }

private:
    std::shared_ptr<tfw::graphics::Offscreen> layer_;
    bool paintingStatics_ = false;
};
}  // namespace

std::unique_ptr<GameMapLayer> GameForm::MakeOffscreenLayer(GameForm& form) {
    return std::make_unique<OffscreenLayer>(form);
}

int32_t GameForm::GetGameWidth() const {
    return surfaceSize_[0] * 100 / scale_;
}

int32_t GameForm::GetGameHeight() const {
    return (surfaceSize_[1] * 100 - 2400) / scale_;
}

std::array<int32_t, 3> GameForm::SkyColour(int32_t week) {
    if (week == 2) return {255, 141, 3};
    if (week == 3) return {22, 61, 122};
    return {68, 197, 233};
}

bool GameForm::IsInDrawScreen(int32_t x, int32_t y, int32_t w, int32_t h) {
    return x + w >= 0 && x <= VIEW_W && y + h > 23 && y <= VIEW_H + 24;
}

void GameForm::TakePacks() {
    if (!usePacks_) return;
    AppData* ad = AppData::Peek();
    if (ad == nullptr) return;
    packs_.com = ad->resCom_.get();
    packs_.mapChip = ad->resMapChip_.get();
    packs_.effect = ad->resEffect_.get();
    packs_.clerk = ad->resClerk_.get();
    packs_.tm = ad->resTM_.get();
    packs_.tovra = ad->resTovra_.get();
}

PainterContext GameForm::Context() {
    PainterContext c;
    c.packs = &packs_;
    c.sprites = &sprites_;
    c.numbers = &numbers_;
    c.hooks = drawWorld_ ? &drawWorld_->Hooks() : nullptr;
    return c;
}

std::shared_ptr<ScreenPainters> GameForm::SharedPainters() {
    if (AppData* ad = AppData::Peek()) {
        if (!ad->painters_) ad->painters_ = std::make_shared<ScreenPainters>();
        return ad->painters_;
    }
    return std::make_shared<ScreenPainters>();  // tools without a global state
}

void GameForm::BindDrawing() {
    // The running game's people (and through them its map) when no one set a world.
    if (world_ == nullptr)
        if (GameSaveWorld* running = AppData::SaveWorld()) world_ = &running->People();
    drawWorld_.reset();  // the earlier bindings come back first, so the new ones nest
    drawWorld_ = std::make_shared<GameFormWorld>(*this);
    Camera::GetInstance().Bind(world_, udat_, this);
    Camera::GetInstance().UpdateCameraRect();
}

namespace {
constexpr int32_t kCursorKeys[4] = {tfw::Canvas::KEY_UP, tfw::Canvas::KEY_DOWN, tfw::Canvas::KEY_LEFT,
                                    tfw::Canvas::KEY_RIGHT};
}  // namespace

bool GameForm::KeyHeld(int32_t key) {
    tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    return key >= 0 && key < 4 && canvas != nullptr && canvas->CheckKeyState(kCursorKeys[key]);
}

uint32_t GameForm::KeysHeld() {
    // The camera asks for all four at once: the canvas is found once, not once a key.
    const tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    if (canvas == nullptr) return 0;
    uint32_t held = 0;
    for (uint32_t key = 0; key < 4; ++key)
        if (canvas->CheckKeyState(kCursorKeys[key])) held |= 1u << key;
    return held;
}

void GameForm::DrawCommonImage(tfw::ui::Graphics& g, int32_t id, int32_t x, int32_t y) {
    if (tfw::Image* image = packs_.Image(packs_.com, id)) GraphicsScreen(g).DrawImage(*image, x, y);
}

void GameForm::UnbindDrawing() {
    drawWorld_.reset();
    Camera::GetInstance().Bind(nullptr, nullptr, nullptr);
}

namespace {
/// Routes the store's and machines' painting to the frame's screen graphics while it lives.
class DrawingTo {
public:
    DrawingTo(GameFormWorld* world, ScreenGraphics& g) : world_(world), before_(world ? world->SetDrawing(&g) : nullptr) {}
    ~DrawingTo() {
        if (world_ != nullptr) world_->SetDrawing(before_);
    }
    DrawingTo(const DrawingTo&) = delete;
    DrawingTo& operator=(const DrawingTo&) = delete;

private:
    GameFormWorld* world_;
    ScreenGraphics* before_;
};

/// A platform graphics for the store's calls: the screen's own, or one without a target for a
/// recording graphics (whose calls go to the recorder through the draw world).
class NativeOf {
public:
    explicit NativeOf(ScreenGraphics& g) : native_(g.Native()) {
        if (native_ == nullptr) {
            scratch_ = std::make_unique<tfw::ui::Graphics>(static_cast<tfw::Image*>(nullptr), nullptr);
            native_ = scratch_.get();
        }
    }
    tfw::ui::Graphics& operator*() const { return *native_; }

private:
    tfw::ui::Graphics* native_;
    std::unique_ptr<tfw::ui::Graphics> scratch_;
};
}  // namespace

bool GameForm::LayerActive() {
    return isActive_ ? isActive_() : Active();
}

void GameForm::Draw(tfw::ui::Graphics* g) {
    if (g == nullptr) return;
    GraphicsScreen screen(*g);
    DrawScreen(screen);
}

void GameForm::DrawScreen(ScreenGraphics& g) {
    VIEW_W = surfaceSize_[0];
    VIEW_H = surfaceSize_[1] - TOP_BAR_H;
    errFunc_ = 2;
    errLine_ = 0;
    const int32_t s = std::clamp(scale_, GetScaleMin(), PINCH_MAX);
    if (s != scale_) SetScale(s);
    TakePacks();
    const int64_t start = tfw::JSystem::CurrentTimeMillis();
    try {
        Camera::SetDrawCenter(0, TOP_BAR_H, GAME_VIEW_W, GAME_VIEW_H);
        // A world set after Init (tests, a new game) reaches the camera too.
        Camera::GetInstance().Bind(world_, udat_, this);
        UpdateOffscreenTopBar(g);
        AppData* ad = AppData::Peek();
        const bool game = ad != nullptr && ad->save_ && ad->save_->ints;
        if (tfw::Image* obj = packs_.Image(packs_.com, AppData::RESCOM_IMG_WND_OBJ03); obj != nullptr && game) {
            const int32_t time = ad->save_->ints->at(AppData::SAVEI_TIME);
            const int32_t y = time >= WEEK_TIME ? 17 : 5 + 3 * (std::max(time, 0) / 2160);
            g.DrawImage(*obj, 124, y);
        }
        // The map layer's picture at the zoom.
        if (layer_ != nullptr)
            if (tfw::Image* img = layer_->Image())
                g.DrawScaledImage(*img, 0, TOP_BAR_H, VIEW_W, VIEW_H, 0, TOP_BAR_H, GetGameWidth(), GetGameHeight());
        if (tfw::Image* bar = packs_.Image(packs_.com, AppData::RESCOM_IMG_HEARTBAR)) g.DrawImage(*bar, 188, 24);
        Context().Hooks().DrawIcon(g, 188, 23, kIconStatus, kStatusHeart);
        if (udat_ != nullptr) numbers_.DrawNumImage(g, 18, udat_->heartNum_, 235, 27, 0, NumberPainter::ANCHOR_RIGHT);

        g.PushClip(0, TOP_BAR_H, VIEW_W, VIEW_H);
        if (state_ == STATE_MAIN || state_ == STATE_BUILD) {
            if (tfw::ui::Graphics* native = g.Native()) Camera::GetInstance().Draw_cameraPos(*native);
        }
        Draw_buildHelp(g);
        if (state_ == STATE_MAIN && IsTopFormMain()) {
            PainterContext c = Context();
            const int32_t bottom = udat_ != nullptr ? udat_->GetOyBtmBar(UserData::BTMBAR_TYPE_POPUP) : VIEW_H + TOP_BAR_H;
            popups_.DrawPopupMessage(g, bottom, c);
            // The month's report over the map.
            if (udat_ != nullptr) SubForm::DrawMonthWindow(g, *udat_);
        }
        g.PopClip();
        draw_time = tfw::JSystem::CurrentTimeMillis() - start;
        if (udat_ != nullptr) {
            DrawingTo to(drawWorld_.get(), g);
            NativeOf native(g);
            udat_->Draw_btmBarMsg(*native);
        }

        // Touch regions: none while the camera glides to a person or moves in build mode.
        const bool moving = state_ == STATE_BUILD && Camera::GetInstance().state_ == Camera::STATE_MOVE;
        if (state_ != STATE_CHASE_CHARA && !moving) {
            GameFormServices& sv = Services();
            if (sv.CheckFirstTouch(ID_CAMERA)) {
                sv.AddTouch(ID_CAMERA, -1000, -1000, 2000, 2000, 0, true, FLAG_CANCEL_SCREEN_LIMIT | FLAG_TOP_PRIORITY);
            } else {
                sv.AddTouch(ID_CAMERA, 0, TOP_BAR_H, VIEW_W, VIEW_H, 0, true, 0);
            }
            if (state_ == STATE_MAIN)
                sv.AddTouch(ID_KEYCLICK, 0, -200, VIEW_W, 234, KEYID_SOFT2, false, FLAG_CANCEL_SCREEN_LIMIT);
        }
    } catch (...) {
        tfw::Log::Info(std::current_exception());
        throw;
    }
    errFunc_ = -1;
    weekDrawCnt = weekDrawCnt >= 2147483646 ? 0 : weekDrawCnt + 1;
}

void GameForm::DrawFrame(ScreenGraphics& g, tfw::Seb* seb, int32_t frame, int32_t x, int32_t y) {
    if (seb != nullptr && packs_.HasFrame(*seb, frame)) g.DrawSebFrame(*seb, ScreenPacks::Images(packs_.com), frame, x, y, -1);
}

void GameForm::UpdateOffscreenTopBar(ScreenGraphics& g) {
    g.SetColor(0, 0, 0);
    g.FillRect(0, 0, 240, TOP_BAR_H);
    if (tfw::Image* bar = packs_.Image(packs_.com, AppData::RESCOM_IMG_TOP_BAR)) g.DrawImage(*bar, 0, 0);
    const std::array<std::array<int32_t, 2>, 3> marks{{{46, 8}, {81, 8}, {109, 8}}};
    if (tfw::Seb* numbers = packs_.Seb(packs_.com, AppData::RESCOM_SEB_NUMBER01)) {
        for (size_t i = 0; i < marks.size(); ++i)
            DrawFrame(g, numbers, static_cast<int32_t>(10 + i), marks[i][0], marks[i][1]);
    }
    AppData* ad = AppData::Peek();
    if (ad == nullptr || !ad->save_ || !ad->save_->ints || !ad->save_->lngs) return;
    const std::vector<int32_t>& si = *ad->save_->ints;
    if (tfw::Seb* season = packs_.Seb(packs_.com, AppData::RESCOM_SEB_ICON_SEASON))
        DrawFrame(g, season, GetSeason(si.at(AppData::SAVEI_MONTH)), 2, 5);
    numbers_.DrawNumImage(g, 7, String::Empty(), si.at(AppData::SAVEI_YEAR) + 1, String::Empty(), 45, 7, 1,
                          NumberPainter::ANCHOR_RIGHT);
    numbers_.DrawNumImage(g, 7, String::Empty(), si.at(AppData::SAVEI_MONTH) + 1, String::Empty(), 81, 7, 0,
                          NumberPainter::ANCHOR_RIGHT);
    numbers_.DrawNumImage(g, 7, String::Empty(), si.at(AppData::SAVEI_WEEK) + 1, String::Empty(), 108, 7, 0,
                          NumberPainter::ANCHOR_RIGHT);
    const int64_t money = ad->save_->lngs->at(AppData::SAVEL_MONEY);
    if (money < 0) {
        g.SetColor(255, 0, 0);
    } else {
        g.SetColor(255, 255, 255);
    }
    // The settings' currency, as every money text shows it; a long sum keeps right of the gauge.
    g.DrawStringFit(MyFormBase::YEN(tfw::String(u"円"), money), 235, 7, TEXT_RIGHT_TOP, kTopBarMoneyW);
}

bool GameForm::DynamicRender(ScreenGraphics& g) {
    if (layer_ != nullptr && !layer_->IsEmpty() && !LayerActive()) return false;
    // The layer may render before this frame's screen pass: the packs of a reload, not the old.
    TakePacks();
    AppData* ad = AppData::Peek();
    const int32_t week = ad != nullptr && ad->save_ && ad->save_->ints ? ad->save_->ints->at(AppData::SAVEI_WEEK) : 0;
    const auto sky = SkyColour(week);
    g.SetColor(sky[0], sky[1], sky[2]);
    g.FillRect(0, TOP_BAR_H, GAME_VIEW_W, GAME_VIEW_H);
    if (layer_ != nullptr) {
        layer_->SetStaticsTransform(static_cast<int32_t>(-Camera::pos.GetX()), static_cast<int32_t>(Camera::pos.GetY()), 0, 1, 1);
        // The screen copies the view's rectangle, filled with the sky above: a tile's margin
        // round it for the filtering.
        constexpr int32_t margin = 8;
        layer_->SetShown(-margin, TOP_BAR_H - margin, GAME_VIEW_W + 2 * margin, GAME_VIEW_H + 2 * margin);
        if (tfw::graphics::Offscreen::GetDepthBits() > 0 && tfw::graphics::Offscreen::GetDepthBits() <= 16)
            tfw::graphics::Offscreen::SetLowDepthScaling(1024);
        if (isUpdateStaticRender) {
            const int32_t before = updateStaticRenderNum--;
            if (before < 2) isUpdateStaticRender = false;
            // A new layer painted its statics as this render began, from the map as it stands
            // (this callback changes nothing the statics draw): that paint is this one. The
            // request's later paint catches what changed after the first; where nothing the
            // statics are painted from did, it would paint the same again.
            if (!layer_->StaticsPaintedThisRender() && !(before < 2 && StaticsAsPainted(g))) layer_->RenderStatics();
        }
    }
    zsort_.ClearZSortObjects();
    DrawMap(g, false);
    zsort_.Zsort(ZSortList::ZLIST_TMP);
    PainterContext c = Context();
    zsort_.DrawZSortObjects(g, ZSortList::ZLIST_TMP, ZSortList::GOBJTYPEBITS_ALL, c);
    if (udat_ != nullptr && drawWorld_) {
        // The machines' play presentations and bubbles over the sorted list.
        DrawingTo to(drawWorld_.get(), g);
        NativeOf native(g);
        udat_->Draw_afterZSort(*native);
    }
    effects_.DrawEffect(g, c);
    Draw_buildObj(g);
    return true;
}

bool GameForm::QueueStatics(ScreenGraphics& g) {
    if (layer_ != nullptr && !layer_->IsEmpty() && !LayerActive()) return false;
    TakePacks();
    Camera::staticRender_cameraPos = Camera::pos;
    Camera::pos = tfw::m3d4::util3d::Vector3D();
    // The camera comes back however the drawing ends.
    struct Restore {
        ~Restore() { Camera::pos = Camera::staticRender_cameraPos; }
    } restore;
    GAME_VIEW_W = GetGameWidth();
    GAME_VIEW_H = GetGameHeight();
    Camera::SetDrawCenter(0, TOP_BAR_H, GAME_VIEW_W, GAME_VIEW_H);
    zsort_.ClearZSortObjects();
    DrawMap(g, true);
    return true;
}

std::array<int32_t, 4> GameForm::StaticsState() {
    PainterContext c = Context();
    PainterHooks& hooks = c.Hooks();
    return {hooks.WeatherAlpha(), hooks.Quality(), zsort_.autoDoorAlpha_, zsort_.windowAlpha_};
}

std::array<const void*, 6> GameForm::StaticsPacks() const {
    return {packs_.com, packs_.mapChip, packs_.effect, packs_.clerk, packs_.tm, packs_.tovra};
}

bool GameForm::StaticRender(ScreenGraphics& g) {
    staticsPaint_.valid = false;
    if (!QueueStatics(g)) return false;
    // Only the layer's own paint is kept and may be repeated.
    const bool kept = layer_ != nullptr && layer_->PaintingStatics();
    if (kept) {
        const auto records = zsort_.Used(ZSortList::ZLIST_TMP);
        staticsPaint_.records.assign(records.begin(), records.end());
        staticsPaint_.packs = StaticsPacks();
        staticsPaint_.state = StaticsState();
    }
    zsort_.Zsort(ZSortList::ZLIST_TMP);
    zsort_.DrawZSortObjects(g, ZSortList::ZLIST_TMP, ZSortList::GOBJTYPEBITS_ALL, Context());
    if (kept) {
        if (!StaticsInputs(g, staticsPaint_.inputs)) staticsPaint_.inputs.clear();
        staticsPaint_.layerPaints = layer_->StaticsPaints();
        staticsPaint_.valid = staticsPaint_.layerPaints >= 0;
    }
    return true;
}

bool GameForm::StaticsInputs(ScreenGraphics& g, std::vector<int64_t>& out) {
    out.clear();
    Map* map = GetMap();
    if (map == nullptr) return false;
    // QueueStatics puts the camera at the origin of a view of the game's size.
    out.insert(out.end(), {GetGameWidth(), GetGameHeight(), static_cast<int64_t>(reinterpret_cast<uintptr_t>(map))});
    if (!drawWorld_) BindDrawing();
    DrawingTo to(drawWorld_.get(), g);
    return map->StaticsInputs(out);
}

bool GameForm::StaticsAsPainted(ScreenGraphics& g) {
    const StaticsPaint& last = staticsPaint_;
    if (!last.valid || layer_ == nullptr || layer_->StaticsPaints() != last.layerPaints) return false;
    if (!layer_->IsEmpty() && !LayerActive()) return false;
    // Where the map, the machines and the view read as they did, the queue is the paint's; only
    // QueueStatics' set-up of the view is done.
    if (!last.inputs.empty() && StaticsInputs(g, inputs_) && inputs_ == last.inputs &&
        StaticsPacks() == last.packs && StaticsState() == last.state) {
#ifndef NDEBUG
        // Checked builds: the queue made again is the paint's.
        if (!QueueStatics(g) || !std::equal(zsort_.Used(ZSortList::ZLIST_TMP).begin(),
                                            zsort_.Used(ZSortList::ZLIST_TMP).end(), last.records.begin(),
                                            last.records.end())) {
            std::fprintf(stderr, "game form: statics that read the same queued another list\n");
            std::abort();
        }
#endif
        TakePacks();
        Camera::staticRender_cameraPos = Camera::pos;
        GAME_VIEW_W = GetGameWidth();
        GAME_VIEW_H = GetGameHeight();
        Camera::SetDrawCenter(0, TOP_BAR_H, GAME_VIEW_W, GAME_VIEW_H);
        return true;
    }
    if (!QueueStatics(g)) return false;
    const auto records = zsort_.Used(ZSortList::ZLIST_TMP);
    return std::equal(records.begin(), records.end(), last.records.begin(), last.records.end()) &&
           StaticsPacks() == last.packs && StaticsState() == last.state;
}

// One layer of the map into the depth list; the per-frame layer adds the people and, in the
// walk mode, the display person. Nothing is painted here: the list is sorted and painted after.
void GameForm::DrawMap(ScreenGraphics& g, bool staticRender) {
    if (!drawWorld_) BindDrawing();  // drawn after Finish (no layer): bound again until the end
    DrawingTo to(drawWorld_.get(), g);
    NativeOf native(g);
    if (Map* map = GetMap()) map->Draw(*native, staticRender);
    if (staticRender || udat_ == nullptr) return;
    udat_->Draw(*native);
    if (state_ == STATE_USER) udat_->Draw_userPlayerMode(*native, stateCnt_);
}

}  // namespace game
