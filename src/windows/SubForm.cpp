// The window frame: construction, the step and drawing frames, the end, the error trace, the
// shared drawing services and the start-up registration.
#include "windows/SubForm.h"

#include <string>

#include "app/Canvas.h"
#include "core/JSystem.h"
#include "draw/TextLayout.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/SpCornerData.h"
#include "screen/GameView.h"
#include "screen/GameWindowMakers.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "windows/WindowGraphics.h"

namespace game {

using tfw::String;

namespace {

constexpr std::array<int32_t, 27> kHappyOffsets{13, 11, 10, 9, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0,
                                                0,  0,  1,  1, 2, 3, 3, 2, 2, 1, 1, 0, 0};
constexpr std::array<int32_t, 25> kSadOffsets{0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6,
                                              7, 7, 6, 5, 4, 3, 2, 1, 1, 1, 2, 3};
/// How long touches are ignored after `touchInvalidTime_`, in ms.
constexpr int64_t kTouchInvalidMillis = 500;

}  // namespace

// ---- Construction ----------------------------------------------------------------------------------

SubForm::SubForm() : SubFormBase(TYPE_TALK) {
    Construct();
}

SubForm::SubForm(int32_t type) : SubFormBase(type) {
    Construct();
    select_ = 0;
    isConfirm_ = false;
}

SubForm::SubForm(int32_t type, int32_t x, int32_t y) : SubFormBase(type), x_(x), y_(y) {
    Construct();
    select_ = 0;
}

SubForm::~SubForm() = default;

void SubForm::Construct() {
    err_method = String(u"");
    EVENT_HAPPY_ANIME_OY = kHappyOffsets;
    EVENT_SAD_ANIME_OY = kSadOffsets;
    dialogId_ = -1;
    result_ = -1;
    tempCameraPos = {};
    effect_.clear();
    ef_cpos = {};
    untilActiveHide_ = true;
}

bool SubForm::IsMenu(int32_t type) {
    return AppDataTables::IsMenuType(type);
}

// ---- The frame ---------------------------------------------------------------------------------------

bool SubForm::Update() {
    MyFormBase::Update();
    UpdateEffect();
    return _update();
}

void SubForm::Draw(tfw::ui::Graphics* g) {
    MyFormBase::Draw(g);
    if (g == nullptr) return;
    GraphicsScreen screen(*g);
    Draw(screen);
}

void SubForm::Draw(ScreenGraphics& g) {
    err_method = String(u"_draw()_start");
    WindowGraphics window(g);
    const std::array<int32_t, 2> origin = DrawOrigin();
    window.SetOrigin(origin[0], origin[1]);
    try {
        _draw(window);
        DrawEffect(window);
    } catch (...) {
        AfterDraw(window);
        throw;
    }
    AfterDraw(window);
    err_method = String(u"_draw()_end");
}

void SubForm::AfterDraw(WindowGraphics& g) {
    g.Unwind();
    g.SetOrigin(0, 0);
    if (touchInvalidTime_ != 0 &&
        tfw::JSystem::CurrentTimeMillis() - touchInvalidTime_ < kTouchInvalidMillis) {
        if (GameView* view = GameView::Existing()) view->ClearTouchComponent();
    }
}

std::array<int32_t, 2> SubForm::DrawOrigin() const {
    std::array<int32_t, 2> origin{x_, y_};
    const GameView* view = GameView::Existing();
    const int32_t w = view != nullptr ? view->GetGameWidth() : 240;
    const int32_t h = view != nullptr ? view->GetGameHeight() : 240;
    if (w <= 240 && h <= 240) return origin;
    if (type_ == TYPE_SAVE_MENU || type_ == TYPE_MATCH_MENU || type_ == TYPE_TM) return origin;
    if (IsMenu(type_)) {
        // A menu over the game screen keeps its place beside the screen's soft key.
        FormManager* fm = FormManager::GetInstance();
        if (fm->GetFormsNum() > 0) {
            std::shared_ptr<tfw::FormBase> bottom = fm->GetForm(0);
            if (bottom && bottom->GetId() == AppDataConstants::FORMID_GAME) return origin;
        }
    }
    origin[0] += (w - 240) / 2;
    origin[1] += (h - 240) / 2;
    return origin;
}

bool SubForm::IsVisible() const {
    if (type_ == TYPE_TM) return true;
    std::shared_ptr<tfw::FormBase> top = FormManager::GetInstance()->GetTopForm();
    if (top.get() == this) return true;
    if (!IsMenu(type_)) return false;
    // A menu stays in sight behind a menu it opened, never behind another window.
    if (!top || top->GetId() != AppDataConstants::FORMID_SUB) return true;
    const auto* window = dynamic_cast<const SubFormBase*>(top.get());
    return window != nullptr && IsMenu(window->type_);
}

bool SubForm::Finish() {
    RemoveeEffect();
    return true;
}

String SubForm::ToString() const {
    return String::FromUtf8("SubForm:" + std::to_string(type_) + ",") + err_method +
           String::FromUtf8("," + std::to_string(err_line));
}

bool SubForm::ConfirmPressed() const {
    tfw::Canvas* canvas = canvas_ != nullptr ? canvas_ : tfw::Canvas::GetInstance();
    if (canvas->CheckKeyPulse(tfw::Canvas::KEY_SELECT)) return true;
    return tfw::Config::DEBUG_CMD && canvas->CheckKeyState(tfw::Canvas::KEY_6);
}

// ---- Shared drawing services -----------------------------------------------------------------------

ScreenPainters& SubForm::Painters() {
    AppData* ad = AppData::Peek();
    if (ad == nullptr) {
        // Painting before (or without) a global state: nothing to draw from.
        static ScreenPainters none;
        return none;
    }
    if (!ad->painters_) ad->painters_ = std::make_shared<ScreenPainters>();
    ScreenPainters& p = *ad->painters_;
    // The packs of the global state as they are now: a boot run again since the game screen
    // last filled them (back at the title) has replaced them.
    if (ad->resCom_ || p.packs_.com == nullptr) p.packs_.com = ad->resCom_.get();
    if (ad->resEffect_ || p.packs_.effect == nullptr) p.packs_.effect = ad->resEffect_.get();
    if (ad->resTovra_ || p.packs_.tovra == nullptr) p.packs_.tovra = ad->resTovra_.get();
    if (ad->resMapChip_ || p.packs_.mapChip == nullptr) p.packs_.mapChip = ad->resMapChip_.get();
    return p;
}

void SubForm::DrawWindow(ScreenGraphics& g, int32_t w, int32_t h, int32_t top, const String& title,
                         int32_t yOffset) {
    Painters().windows_.DrawWindow(g, w, h, top, title, yOffset);
}

void SubForm::DrawBox(ScreenGraphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t style) {
    Painters().windows_.DrawBox(g, x1, y1, x2, y2, style);
}

// ---- Start-up ----------------------------------------------------------------------------------------

void SubForm::Register() {
    // Every game dialog is a window of type 1, drawn by the game.
    MyFormBase::SetDialogMaker(
        [](const String& text, const String& buttons) -> std::shared_ptr<tfw::FormBase> {
            return MakeDialog(text, buttons);
        });
    GameView::SetMenuTest([](const tfw::FormBase& form) {
        const auto* window = dynamic_cast<const SubFormBase*>(&form);
        return window != nullptr && IsMenu(window->type_);
    });
    RegisterMenu();
    GameWindowMakers::Set(TYPE_WAIT, [](const GameWindowRequest& request) {
        AppData* ad = AppData::Peek();
        return ad != nullptr && ad->Push(MakeWait(request.value1));
    });
    GameWindowMakers::Set(TYPE_BUILD, [](const GameWindowRequest& request) {
        AppData* ad = AppData::Peek();
        return ad != nullptr && ad->Push(std::make_shared<SubForm>(TYPE_BUILD, request.x, request.y));
    });
    // A corner that forms on the map for the first time shows its discovery window.
    SpCornerData::onDiscovered = [](SpCornerData& corner) {
        AppData* ad = AppData::Peek();
        if (ad == nullptr || !ad->frmGame_) return;
        auto window = std::make_shared<SubForm>(TYPE_INFO_SPCORNER_DISCOVER);
        window->spCornerData_ = &corner;
        ad->Push(window);
    };
    GameWindowMakers::Set(TYPE_TM_BATTLESCORE, [](const GameWindowRequest& request) {
        AppData* ad = AppData::Peek();
        if (ad == nullptr) return false;
        auto tally = std::make_shared<SubForm>(TYPE_TM_BATTLESCORE);
        tally->value1_ = request.value1;
        return ad->Push(tally);
    });
    // The return to the game screen: its first step leaves the game screen as the only form.
    GameWindowMakers::Set(TYPE_CHANGE_MAINFORM, [](const GameWindowRequest&) {
        AppData* ad = AppData::Peek();
        return ad != nullptr && ad->Push(std::make_shared<SubForm>(TYPE_CHANGE_MAINFORM));
    });
    RegisterReward();
    RegisterMachine();
    RegisterChara();
    RegisterDevel();
    RegisterPlan();
}

}  // namespace game
