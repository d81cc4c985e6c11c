/*
 * Draws the game's forms into the view and turns the regions they register into touch components,
 * one set for each registration pass. A form calls AddTouch, the overloads end in _addTouch, and
 * that paints by kind, checks the gate, adds margins, limits the region to the screen and splits
 * overlaps with earlier regions. BeginTouchRegist must open a pass and EndTouchRegist close it,
 * since the edge-scroll regions and the marker frames depend on the finished set. Touch values
 * live in the top form and pack a kind in the high 16 bits and an index in the low 16.
 */
#include "screen/GameView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "app/Canvas.h"
#include "app/FormBase.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "app/TouchEvent.h"
#include "app/TouchNumbers.h"
#include "core/Config.h"
#include "core/Log.h"
#include "draw/Graphics.h"
#include "core/JRuntime.h"
#include "draw/Font.h"
#include "resources/Image.h"
#include "resources/Seb.h"
#include "screen/GamePad.h"
#include "screen/GameViewImages.h"
#include "screen/TouchEffect.h"
#include "shell/FormManager.h"
#include "shell/MyFormBase.h"

namespace game {

using tfw::surface::TouchEvent;
using tfw::surface::TouchOption;

// clang-format off
const std::array<std::array<int32_t, 6>, GameView::kKinds> GameView::TOUCHPARAMS{{
    {20, 20, 45, 30, 1, 1},   {120, 120, 120, 20, 1, 1}, {31, 31, 18, 18, 1, 1}, {16, 16, 8, 8, 1, 1},
    {0, 0, 0, 0, 0, 1},       {0, 0, 0, 0, 1, 1},        {0, 0, 0, 0, 1, 1},     {0, 0, 0, 0, 1, 1},
    {40, 40, 10, 10, 1, 1},   {40, 40, 10, 10, 1, 1},    {240, 240, 10, 10, 1, 1}, {80, -10, 3, 3, 1, 1},
    {20, 40, 0, 0, 0, 1},     {0, 0, 0, 0, 0, 0},        {20, 40, 0, 0, 0, 1},   {20, 40, 0, 0, 0, 1},
    {0, 0, 0, 0, 0, 1},       {0, 0, 0, 0, 0, 1},        {0, 0, 0, 0, 1, 1},     {0, 0, 0, 0, 1, 1},
    {0, 0, 0, 0, 1, 1},       {0, 0, 0, 0, 1, 1},        {0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 1, 1},
    {0, 0, 0, 0, 1, 1},       {0, 0, 0, 0, 1, 1},        {0, 0, 0, 0, 1, 1},     {0, 0, 0, 0, 1, 1},
    {0, 0, 0, 0, 1, 1},       {0, 0, 0, 0, 1, 1},        {0, 0, 0, 0, 1, 1},     {20, 40, 0, 0, 0, 1},
    {0, 0, 0, 0, 0, 0},
}};

// Picture rows read through the T_ indices: image, drawing offset, source corner, size. Offsets
// and sizes are table units that GetImageRect multiplies by 0.75, so an entry of 28 covers 21 view
// units. A row must exist for each TEX_ number passed in, as the readers do not check the range.
const std::array<std::array<int32_t, 7>, 17> GameView::TEXTURES{{
    {0, -5, -8, 0, 57, 15, 20},   {0, -4, -8, 15, 57, 15, 20},  {0, -9, -12, 31, 57, 20, 26},
    {0, -6, -12, 52, 57, 20, 26}, {0, -11, -11, 1, 85, 22, 21}, {0, -11, -11, 24, 85, 22, 21},
    {0, -14, -14, 47, 85, 28, 28}, {0, -14, -14, 76, 85, 28, 28}, {0, 0, 0, 70, 1, 7, 26},
    {0, 0, 0, 78, 1, 8, 26},      {0, 0, 0, 87, 1, 7, 26},      {0, -2, -13, 73, 57, 9, 23},
    {1, 0, 0, 0, 0, 63, 22},      {0, -11, -11, 1, 85, 22, 21}, {0, -11, 1, 24, 85, 22, 21},
    {0, -14, -14, 47, 85, 28, 28}, {0, -14, -2, 76, 85, 28, 28},
}};
// clang-format on

const std::array<const char*, 2> GameView::FILENAMES{"buttoneffect.png", "notes.png"};

namespace {

// A function-local static is built at its first use, so other static objects may ask for the view
// without depending on initialisation order.
std::unique_ptr<GameView>& Instance() {
    static std::unique_ptr<GameView> instance;
    return instance;
}

// Empty until SetMenuTest is called; RegistrationGate takes an empty test as "not a menu".
std::function<bool(const tfw::FormBase&)>& MenuTest() {
    static std::function<bool(const tfw::FormBase&)> test;
    return test;
}

// Empty until SetButtonHold is called, and HoldButton then does nothing.
std::function<void(int32_t, bool)>& ButtonHold() {
    static std::function<void(int32_t, bool)> hold;
    return hold;
}

// Keys given to options by their registering code (the framework's option has no key list).
std::map<const TouchOption*, std::vector<int32_t>>& KeyOverrides() {
    // Keyed by the option's address without owning the option. BeginTouchRegist empties the map,
    // so SetKeys has to be called again in each pass.
    static std::map<const TouchOption*, std::vector<int32_t>> keys;
    return keys;
}

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

/// The length two spans (start, length) share.
int64_t OverlapLength(int32_t a, int32_t alen, int32_t b, int32_t blen) {
    // Sums in 64 bits so that a start near the int32 limit cannot overflow. Spans (0, 10) and (6,
    // 10) give 10 - 6 = 4; spans that just touch give 0, and a gap gives a negative length.
    return std::min(int64_t{a} + alen, int64_t{b} + blen) - std::max<int64_t>(a, b);
}

// Masking with 31 keeps the shift defined for any number, which also means that 32 yields the same
// bit as 0.
int32_t BitOfNumber(int32_t n) { return static_cast<int32_t>(1u << (static_cast<uint32_t>(n) & 31u)); }

// True when something is set in the high half. The unsigned comparison lets negative values count
// as having a kind too.
bool HasKind(int32_t v) { return static_cast<uint32_t>(v) > 0xffffu; }

// Clears the index and leaves the kind in place: 0x00030002 becomes 0x00030000.
int32_t Kind32(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) & 0xffff0000u); }

bool IsScrollBar(int32_t id) {
    return id == GameView::ID_VSCROLLBAR || id == GameView::ID_VSCROLLBAR2 || id == GameView::ID_VSCROLLBAR3 ||
           id == GameView::ID_VSCROLLBAR_2LINE;
}

// A missing option, a missing list or a short list reads as 0, so callers can compare totals
// without checking first.
int32_t Arg(const TouchOption* o, size_t i) {
    if (!o || !o->args || o->args->size() <= i) return 0;
    return (*o->args)[i];
}

bool Overlaps(const tfw::surface::TouchComponent& a, const tfw::surface::TouchComponent& b) {
    return GameView::CheckHitRect(a.x, a.y, a.width, a.height, b.x, b.y, b.width, b.height);
}

}  // namespace

GameView::GameView() {
    // Takes the application's scale when there is an application; otherwise the base class's own
    // scale stays until someone sets one.
    if (tfw::IApplication* app = tfw::IApplication::GetCurrentApp()) SetScaleRatio(app->GetScaleRatio(false));
}

GameView* GameView::GetInstance() {
    // Creates the view on demand. Code that must not bring a view into being, such as ClearMarker,
    // goes through Existing() and handles null.
    if (!Instance()) Instance() = std::make_unique<GameView>();
    return Instance().get();
}

GameView* GameView::Existing() { return Instance().get(); }

void GameView::ResetForTest() {
    // The hooks and key lists live outside the view object, so deleting the view alone would carry
    // them over into the next test.
    Instance().reset();
    KeyOverrides().clear();
    MenuTest() = nullptr;
    ButtonHold() = nullptr;
}

void GameView::SetMenuTest(std::function<bool(const tfw::FormBase&)> test) { MenuTest() = std::move(test); }

void GameView::SetButtonHold(std::function<void(int32_t, bool)> hold) { ButtonHold() = std::move(hold); }

tfw::FormManagerBase* GameView::FormManager() const {
    // A form manager set on the view wins over the shared one. The cast gives both branches of the
    // conditional the same type.
    return formMan_ ? formMan_ : static_cast<tfw::FormManagerBase*>(game::FormManager::GetInstance());
}

tfw::Canvas* GameView::GetCanvas() const { return canvas_ ? canvas_ : tfw::Canvas::GetInstance(false); }

// ---- Touch values ------------------------------------------------------------------------------

tfw::surface::TouchValueAccessor* GameView::GetTouchValueAccessor() const {
    tfw::FormManagerBase* fm = FormManager();
    if (!fm) return nullptr;
    // Borrowed from the top form, which stays the owner; null when there is no top form. Touch
    // values therefore go to the top form even while another form is being drawn.
    return fm->GetTopForm().get();
}

// Writes the region's own value only when its kind has bits in the high half, but writes the
// option's extended values in either case. A region with a plain index can thus still set other
// kinds. A null accessor makes the whole call a no-op.
void GameView::Set(tfw::surface::TouchValueAccessor* acc, int32_t kind, int32_t index, const TouchComponent* c) {
    if (!acc) return;
    if (HasKind(kind)) acc->SetTouchValue(Kind32(kind), index);
    if (c && c->option && c->option->extendValues) {
        for (int32_t e : *c->option->extendValues) acc->SetTouchValue(Kind32(e), IndexOf(e));
    }
}

void GameView::Set(tfw::surface::TouchValueAccessor* acc, int32_t value, const TouchComponent* c) {
    Set(acc, Kind32(value), IndexOf(value), c);
}

void GameView::Set(int32_t value, const TouchComponent* c) {
    Set(GetInstance()->GetTouchValueAccessor(), value, c);
}

void GameView::Set(int32_t kind, int32_t index, const TouchComponent* c) {
    Set(GetInstance()->GetTouchValueAccessor(), kind, index, c);
}

// Reads the index stored under the value's kind; the index half of the argument is ignored.
// Without an accessor the answer is 0, the same as for a kind that was not set.
int32_t GameView::Get(tfw::surface::TouchValueAccessor* acc, int32_t value) {
    return acc ? acc->GetTouchValue(Kind32(value), 0) : 0;
}

int32_t GameView::Get(int32_t value) { return Get(GetInstance()->GetTouchValueAccessor(), value); }

// Accepts the kind either as a small number or already shifted. Join(3, 2) and Join(0x30000, 2)
// both give 0x00030002, because a kind outside the signed 16-bit range is shifted down first. The
// index is cut to 16 bits, so -1 is stored as 0xffff.
int32_t GameView::Join(int32_t kind, int32_t index) {
    uint32_t k = static_cast<uint32_t>(kind);
    if (kind < -32768 || kind > 32767) k >>= 16;
    return static_cast<int32_t>((k << 16) | (static_cast<uint32_t>(index) & 0xffffu));
}

// The first key listed for the component's option beats the default. A component without an
// option, or with an empty list, gets the default.
int32_t GameView::GetKey(const TouchComponent& c, int32_t defaultKey) {
    auto it = KeyOverrides().find(c.option.get());
    if (c.option && it != KeyOverrides().end() && !it->second.empty()) return it->second.front();
    return defaultKey;
}

void GameView::SetKeys(const OptionPtr& option, std::vector<int32_t> keys) {
    // Replaces an earlier list for the same option. A null option is skipped, so null never
    // becomes a key of the map.
    if (option) KeyOverrides()[option.get()] = std::move(keys);
}

void GameView::HoldButton(int32_t button, bool held) {
    if (ButtonHold()) ButtonHold()(button, held);
}

// ---- Marker ------------------------------------------------------------------------------------

void GameView::ClearMarker() {
    // Uses Existing() so that a key press before the view is made does not create it. The frame
    // count restarts too, and the next marker begins its animation at full strength.
    if (GameView* v = Existing()) {
        v->markComponentKey_ = -1;
        v->markComponentFrame_ = 0;
    }
}

bool GameView::CheckMarker(int32_t id, int32_t value) { return CheckMarker(TouchComponent::GetKey(id, value)); }

bool GameView::CheckMarker(int64_t key) {
    GameView* v = Existing();
    return v && v->markComponentKey_ == key;
}

void GameView::AddDelayPaintBuffer(tfw::ui::Graphics* g, const std::vector<int32_t>& frame) {
    std::vector<int32_t> copy = frame;
    // The scale goes last, behind the caller's {0, x, y, w, h}, which puts it at index 5, where
    // PaintMarkers looks for it. It is kept because painting happens at the end of the pass, when
    // the graphics may have another scale.
    copy.push_back(tfw::surface::TruncToInt(g ? g->GetScale() : GetScaleRatio()));
    delayPaintBuffer_.push_back(std::move(copy));
}

// Whichever key was pressed, the marker goes.
void GameView::OnKeyDown(int32_t /*key*/) { ClearMarker(); }

// ---- Registration ------------------------------------------------------------------------------

GameView::ComponentPtr GameView::AddTouch(int32_t id) { return AddTouch(id, 0, nullptr); }

GameView::ComponentPtr GameView::AddTouch(int32_t id, int32_t value) { return AddTouch(id, value, nullptr); }

GameView::ComponentPtr GameView::AddTouch(int32_t id, OptionPtr option) { return AddTouch(id, 0, std::move(option)); }

GameView::ComponentPtr GameView::AddTouch(int32_t id, int32_t value, OptionPtr option) {
    GameView* v = GetInstance();
    // No graphics is passed, so nothing is painted and no origin is added: the region is the whole
    // game area from (0, 0).
    return v->_addTouch(nullptr, id, 0, 0, v->GetGameWidth(), v->GetGameHeight(), value, std::move(option));
}

GameView::ComponentPtr GameView::AddTouch(tfw::ui::Graphics* g, int32_t id, int32_t x, int32_t y, int32_t w,
                                          int32_t h) {
    return AddTouch(g, id, x, y, w, h, 0, nullptr);
}

GameView::ComponentPtr GameView::AddTouch(tfw::ui::Graphics* g, int32_t id, int32_t x, int32_t y, int32_t w,
                                          int32_t h, int32_t value) {
    return AddTouch(g, id, x, y, w, h, value, nullptr);
}

GameView::ComponentPtr GameView::AddTouch(tfw::ui::Graphics* g, int32_t id, int32_t x, int32_t y, int32_t w,
                                          int32_t h, int32_t value, OptionPtr option) {
    return GetInstance()->_addTouch(g, id, x, y, w, h, value, std::move(option));
}

GameView::ComponentPtr GameView::AddTouch(tfw::ui::Graphics* g, int32_t id, tfw::Image* image, int32_t x, int32_t y,
                                          int32_t u, int32_t v, int32_t w, int32_t h, int32_t value, OptionPtr option) {
    // The picture shows whether or not the region registers.
    if (g && image) g->DrawImage(image, static_cast<float>(x), static_cast<float>(y), u, v, w, h);
    return GetInstance()->_addTouch(g, id, x, y, w, h, value, std::move(option));
}

// Registers the bounds of one frame of the sprite. For page and arrow kinds it also paints a
// picture, lit while the region is touched, and for arrows the region then follows the picture
// instead of the frame's bounds. Without graphics the frame's own bounds are used for every kind.
GameView::ComponentPtr GameView::AddTouch(tfw::ui::Graphics* g, int32_t id, int32_t x, int32_t y, tfw::Seb& seb,
                                          int32_t frame, int32_t value, OptionPtr option) {
    GameView* view = GetInstance();
    const auto b = seb.GetBoundingRect(frame);
    int32_t rx = x + b[0], ry = y + b[1], rw = b[2], rh = b[3];
    int32_t px = x, py = y;
    if (g) {
        const bool touched = view->CheckTouch(id, value);
        if (id == ID_DLGPAGE) {
            const int32_t tex = frame == 3 ? (touched ? TEX_LEFT_ARW_L : TEX_LEFT_ARW)
                                           : (touched ? TEX_RIGHT_ARW_L : TEX_RIGHT_ARW);
            GameViewImages::DrawImage(g, x, y, tex);
        } else if (id == ID_ARROW || id == ID_ARROWPRESS_L || id == ID_ARROWPRESS_R || id == ID_ARROWPRESS2 ||
                   id == ID_ARROW_UD) {
            // Frames 0 and 3 point left and all others right, whereas the page kind above takes
            // only frame 3 as left.
            const bool left = frame == 0 || frame == 3;
            const int32_t tex = left ? (touched ? TEX_LEFT_ARW_L : TEX_LEFT_ARW)
                                     : (touched ? TEX_RIGHT_ARW_L : TEX_RIGHT_ARW);
            // Worked through with bounds {0, 0, 10, 20} and row 0's rectangle {-3.75, -6, 11.25,
            // 15}: px is x + 3 from 5 - 1.875 = 3.125, and py is y + 8 from 10 - 1.5 = 8.5.
            const auto r = GetImageRect(tex);
            // Whole units, so that the arrow's middle lands on the middle of the bounds.
            px = x + static_cast<int32_t>(static_cast<float>(b[0]) + static_cast<float>(b[2]) / 2 - (r[0] + r[2] / 2));
            py = y + static_cast<int32_t>(static_cast<float>(b[1]) + static_cast<float>(b[3]) / 2 - (r[1] + r[3] / 2));
            GameViewImages::DrawImage(g, px, py, tex);
            rx = px + static_cast<int32_t>(r[0]);
            ry = py + static_cast<int32_t>(r[1]);
            rw = static_cast<int32_t>(r[2]);
            rh = static_cast<int32_t>(r[3]);
            // Widens the region mostly to the side the arrow points to: 30 units there, 10 on the
            // other side and 10 above and below. The kind's margins in TOUCHPARAMS are added to
            // this later.
            if (id == ID_ARROW) {
                rx -= left ? 30 : 10;
                ry -= 10;
                rw += 40;
                rh += 20;
            }
        }
    }
    const int32_t ox = g ? g->GetOriginX() : 0, oy = g ? g->GetOriginY() : 0;
    ComponentPtr c = view->_addTouch(g, id, rx, ry, rw, rh, value, std::move(option));
    // Replaces the region's corner, which _addTouch stored as the paint position, by the
    // picture's. The split in _addTouch has already run with the corner; regions registered later
    // are ordered against the position set here.
    if (c) c->SetPaint(px + ox, py + oy, frame);
    return c;
}

// Decides whether the form being drawn may register regions. Normally that is the top form alone,
// so a form showing behind it cannot take touches. With no manager, or no top or current form,
// registration is open.
bool GameView::RegistrationGate() const {
    tfw::FormManagerBase* fm = FormManager();
    if (!fm) return true;
    auto top = fm->GetTopForm();
    auto cur = fm->GetCurrentForm();
    if (!top || !cur || top == cur) return true;
    const auto& menu = MenuTest();
    // The exception: two different forms that both have id 4 and both pass the menu test may
    // register together.
    return top->GetId() == 4 && cur->GetId() == 4 && menu && menu(*top) && menu(*cur);
}

// The order matters here: painting by kind comes first and happens even for a form behind the top
// one, then the gate, then highlights and the marker, and last the region itself. A null result
// means that no region was made, not that nothing was painted.
GameView::ComponentPtr GameView::_addTouch(tfw::ui::Graphics* g, int32_t id, int32_t x, int32_t y, int32_t w,
                                           int32_t h, int32_t value, OptionPtr option) {
    // The id indexes TOUCHPARAMS further down, so one out of range is refused before anything is
    // painted.
    if (id < 0 || id >= kKinds) return nullptr;
    if (id == ID_DLGCMD) {
        if (!option) option = TouchOption::Create();
        // The flags are added to the caller's shared option, not to a copy, so an option used for
        // several regions carries them on.
        option->flag |= TouchOption::FLAG_SAME_ID | TouchOption::FLAG_TOUCH_LIGHT;
    }
    const bool firstTouch = CheckFirstTouch(id, value);
    // Drawing by kind happens whether or not the region registers.
    if (g && IsScrollBar(id) && option) {
        // For scroll bars the first two arguments are the total and the visible number of rows;
        // missing ones read as 0.
        const int32_t total = Arg(option.get(), 0);
        const int32_t visible = Arg(option.get(), 1);
        const bool dragging = visible < total && firstTouch;
        if (dragging) ClearMarker();
        // Kept on the view for the list rows that follow, which get 120 more units on the right. A
        // bar must therefore be registered before its rows, and the setting holds until the next
        // bar changes it.
        addScrollMargin_ = (option->flag & TouchOption::FLAG_SCROLL_BAR_ADD_MARGIN) != 0;
        // ID_VSCROLLBAR3 has no thumb painted here and keeps the rectangle it was given.
        if (id != ID_VSCROLLBAR3) {
            auto thumb = DrawVerticalScroll(g, x, y, w, h, Get(value), total - 1, visible, dragging,
                                            id == ID_VSCROLLBAR ? 0 : 1);
            // At rest, just the thumb is the region, 5 units wide, so a press on the empty track
            // does not hit it before margins are added.
            if (!dragging || total - visible < 1) {
                y = thumb[0];
                h = thumb[1];
                w = 5;
            } else {
                // While dragged, the bar gets the highest priority flag and leaves the screen
                // limit, or the huge rectangle below would be clamped back to the screen.
                option->flag |= TouchOption::FLAG_MAX_PRIORITY | TouchOption::FLAG_CANCEL_SCREEN_LIMIT;
                if (visible == 1) {
                    option->dragCell = std::vector<int32_t>{x + g->GetOriginX(), y + g->GetOriginY(), w, h, 0, total};
                } else {
                    // Units of finger travel for one row: the free track shared among the possible
                    // positions. With h = 101, total = 20 and visible = 5 the thumb is 25 long, so
                    // the grid is (101 - 25) / 15, about 5.07. A thumb that fills the track would
                    // give 0 or less, hence the fallback to 1.
                    float grid = static_cast<float>(h - thumb[1]) / static_cast<float>(total - visible);
                    option->dragGridH = grid <= 0 ? 1.0f : grid;
                }
                // From 30 units left of the bar to 95 right of its x, and 1000 up and down, so the
                // drag goes on when the finger strays from the narrow bar.
                x -= 30;
                y = -1000;
                w = 125;
                h = 2000;
            }
        }
    } else if (id == ID_TRACKBAR && option && option->dragCell && option->dragCell->size() > 4) {
        const int32_t steps = (*option->dragCell)[4];
        const int32_t lineY = y + (h - 4) / 2;
        // Distance between two knob positions. A bar 102 wide with 11 steps has (102 - 2) / 10 =
        // 10 units; a single step gives 0 instead of a division by zero.
        const int32_t step = steps > 1 ? (w - 2) / (steps - 1) : 0;
        const int32_t cur = Get(value);
        if (g) {
            g->SetColor(30, 30, 30);
            g->FillRect(static_cast<float>(x + 1), static_cast<float>(lineY), static_cast<float>(w - 2), 4);
            g->FillRect(static_cast<float>(x), static_cast<float>(lineY + 1), static_cast<float>(w), 2);
            GameViewImages::DrawImage(g, x + step * cur, lineY + 2, TEX_TRACK_BAR);
        }
        // The region moves with the knob. In the example above, value 3 puts the knob at x + 30
        // and the region at x + 15 to x + 47. This runs without graphics as well.
        x = x + step * cur - 15;
        w = 32;
    } else if (g && id == ID_PLUS) {
        GameViewImages::DrawImage(g, x + 15, y + h / 2, CheckTouch(id, value) ? TEX_PLUS_L : TEX_PLUS);
    } else if (g && id == ID_MINUS) {
        GameViewImages::DrawImage(g, x + w - 15, y + h / 2, CheckTouch(id, value) ? TEX_MINUS_L : TEX_MINUS);
    }

    // Everything below belongs to regions that can be touched, so a form behind the top one shows
    // its bars and buttons but no highlight and no marker.
    if (!RegistrationGate()) return nullptr;
    if (option && (option->flag & TouchOption::FLAG_CANCEL_COMPONENT)) return nullptr;
    // A negative value is a caller's fault; it is used unchanged (the developer build logs it).
    if (value < 0 && tfw::Config::PRINT) tfw::Log::Info(tfw::String("GameTouch._addTouch: bad value"));

    int32_t ox = 0, oy = 0;
    if (g) {
        ox = g->GetOriginX();
        oy = g->GetOriginY();
        // From here on coordinates are absolute, so the origin has to be zero or it would be added
        // twice. The end of the method puts it back, and for that reason no return may be placed
        // in between.
        g->SetOrigin(0, 0);
        x += ox;
        y += oy;
        if (option) {
            const bool touched = CheckTouch(id, value);
            // The frame is queued, not painted, so that PaintMarkers can lay it over whatever is
            // drawn later in the pass. It is left out while a finger is down.
            if ((option->flag & TouchOption::FLAG_MARKER) && CheckMarker(id, value) && !IsTouch())
                AddDelayPaintBuffer(g, {0, x, y, w, h});
            // Four or more arguments give the highlight a rectangle of its own, relative to the
            // origin; otherwise it covers the region without margins.
            auto area = [&]() -> std::array<float, 4> {
                if (option->args && option->args->size() >= 4)
                    return {static_cast<float>((*option->args)[0] + ox), static_cast<float>((*option->args)[1] + oy),
                            static_cast<float>((*option->args)[2]), static_cast<float>((*option->args)[3])};
                return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
            };
            if (option->flag & TouchOption::FLAG_TOUCH_F_RECT) {
                // The entry that is already selected does not pulse. Both sides are compared as 16
                // bits, since an index from a packed value has no more. A value of 0 pulses
                // regardless.
                if (!(value != 0 && static_cast<uint16_t>(IndexOf(value)) == static_cast<uint16_t>(Get(value)))) {
                    const double deg = static_cast<double>((loopFrame_ % 45) * 4);
                    // One pulse lasts 45 passes, from 0 to 176 degrees in steps of 4. At loop
                    // frame 15 the angle is 60 degrees, s is 83 and the mode gets 83 and 172; the
                    // two always add up to 255.
                    const int32_t s = static_cast<int32_t>(std::sin(deg * 3.14159265358979323846 / 180.0) * 96);
                    g->SetColor(239, 154, 22);
                    g->SetRenderMode(tfw::ui::Graphics::OP_ADD, s, 255 - s);
                    auto a = area();
                    g->FillRect(a[0], a[1], a[2], a[3]);
                    g->SetRenderMode();
                }
            }
            if (option->flag & TouchOption::FLAG_TOUCH_RECT) {
                // The outline moves in by one unit and out again every 12 passes.
                const int32_t i = (loopFrame_ / 12) % 2;
                g->SetColor(239, 154, 22);
                g->DrawRect(static_cast<float>(x + i), static_cast<float>(y + i), static_cast<float>(w - 2 * i),
                            static_cast<float>(h - 2 * i));
            }
            if ((option->flag & TouchOption::FLAG_TOUCH_LIGHT) && touched) {
                g->SetColor(255, 255, 255);
                g->PushRenderMode(tfw::ui::Graphics::OP_ADD, 64, 255);
                auto a = area();
                g->FillRect(a[0], a[1], a[2], a[3]);
                g->PopRenderMode();
            }
        }
    }

    ComponentPtr c;
    if (RegistTouch()) {
        const auto& p = TOUCHPARAMS[static_cast<size_t>(id)];
        std::array<int32_t, 4> m{p[TPARAM_LEFT], p[TPARAM_RIGHT], p[TPARAM_TOP], p[TPARAM_BOTTOM]};
        // An option's margins replace all four of the kind's, in the order left, right, top,
        // bottom; they are not added to them.
        if (option && option->margin && option->margin->size() >= 4)
            m = {(*option->margin)[0], (*option->margin)[1], (*option->margin)[2], (*option->margin)[3]};
        // Margins {20, 20, 45, 30} around a 100 x 40 region at (50, 60) give the edges 30, 15, 170
        // and 130. The edges stay in 64 bits until they are narrowed below.
        int64_t left = int64_t{x} - m[0], top = int64_t{y} - m[2];
        int64_t right = int64_t{x} + w + m[1], bottom = int64_t{y} + h + m[3];
        tfw::FormManagerBase* fm = FormManager();
        // While a form behind the top one registers its main menu, the right margin is dropped.
        if (id == ID_MAINMENU && fm && fm->GetCurrentForm() != fm->GetTopForm()) right = int64_t{x} + w;
        // The left margin would reach into the main menu's region, so it is dropped when one is
        // present. This works when the main menu is registered before the submenu.
        if (id == ID_SUBMENU && GetComponentId(ID_MAINMENU)) left = x;
        if ((id == ID_SLIST || id == ID_SLIST_2LINE) && addScrollMargin_) right += 120;
        if (IsScrollBar(id)) {
            // A held bar must win over the regions around it. One that is not held gets 20 more
            // units above and below, which makes a short thumb easier to catch.
            if (firstTouch) {
                if (!option) option = TouchOption::Create();
                option->flag |= TouchOption::FLAG_TOP_PRIORITY;
            } else {
                top -= 20;
                bottom += 20;
            }
        }
        if (id == ID_VSCROLLBTN || id == ID_VSCROLLBTN_2LINE) {
            // Trims a list scroll button against dialog keys registered earlier: index 1 ends
            // where the key begins, index 0 starts where the key ends. The edge regions made in
            // EndTouchRegist go straight to AddTouchComponent and do not pass through here.
            for (const auto& o : components_) {
                if (o->id != ID_DLGCMD && o->id != ID_DLGSEL) continue;
                if (!(left <= int64_t{o->x} + o->width && int64_t{o->x} <= right && top <= int64_t{o->y} + o->height &&
                      int64_t{o->y} <= bottom))
                    continue;
                if (IndexOf(value) == 1) bottom = o->y;
                if (IndexOf(value) == 0) top = int64_t{o->y} + o->height;
            }
        }
        // Once the knob is held, the whole game area belongs to it, so the finger may slide
        // anywhere. The next pass without a hold brings the small region back.
        if (id == ID_TRACKBAR && firstTouch) {
            if (!option) option = TouchOption::Create();
            option->flag |= TouchOption::FLAG_TOP_PRIORITY;
            left = 0;
            top = 0;
            right = GetGameWidth();
            bottom = GetGameHeight();
        }
        const float scale = g ? g->GetScale() : GetScaleRatio();
        // The view's pixel size is turned into units of the current scale: 480 pixels at scale 200
        // are 240 units. The added 0.01 keeps a result such as 239.9999 from being cut to 239.
        // Clamping both edges leaves a region wholly outside with no width or height, not a
        // negative one.
        if (p[TPARAM_SCREEN] == 1 && !(option && (option->flag & TouchOption::FLAG_CANCEL_SCREEN_LIMIT))) {
            const int64_t gw = scale > 0 ? tfw::surface::TruncToInt(GetWidth() * 100.0 / scale + 0.01) : 0;
            const int64_t gh = scale > 0 ? tfw::surface::TruncToInt(GetHeight() * 100.0 / scale + 0.01) : 0;
            left = std::clamp<int64_t>(left, 0, gw);
            right = std::clamp<int64_t>(right, 0, gw);
            top = std::clamp<int64_t>(top, 0, gh);
            bottom = std::clamp<int64_t>(bottom, 0, gh);
        }
        int64_t width = right - left, height = bottom - top;
        // A form may draw at another scale than the view, while touches are compared in the view's
        // units. The region is stretched about the origin: at scale 150 in a view of 100, with ox
        // = 10, left 30 becomes 10 + 20 * 1.5 = 40 and a width of 20 becomes 30.
        if (g && GetScaleRatio() > 0 && std::fabs(scale - GetScaleRatio()) > 1e-4f) {
            const double r = scale / GetScaleRatio();
            width = tfw::surface::TruncToInt(static_cast<double>(width) * r);
            height = tfw::surface::TruncToInt(static_cast<double>(height) * r);
            left = tfw::surface::TruncToInt(ox + static_cast<double>(left - ox) * r);
            top = tfw::surface::TruncToInt(oy + static_cast<double>(top - oy) * r);
        }
        auto narrow = [](int64_t v) {
            return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), kMaxInt));
        };
        c = AddTouchComponent(id, narrow(left), narrow(top), narrow(width), narrow(height), value, option);
        if (c) {
            // Set before the split, which orders two regions by their paint positions. These are
            // the values before margins, so neighbours with wide margins still sort as they look.
            c->SetPaint(x, y);
            SplitOverlaps(c);
        }
    }
    if (g) g->SetOrigin(ox, oy);
    return c;
}

// The kinds this region wants to be separated from, one bit for each: its own kind if the table
// says so, plus those named by its option.
int32_t GameView::CollisionBits(const TouchComponent& c) const {
    int32_t bits = 0;
    if (c.id >= 0 && c.id < kKinds && TOUCHPARAMS[static_cast<size_t>(c.id)][TPARAM_COLLISION] == 1)
        bits = BitOfNumber(c.id);
    if (c.option) bits |= c.option->collisionBits;
    return bits;
}

// Cuts the new region and every earlier one it meets so that they no longer share ground. It
// changes the earlier regions too, so the result depends on the order of registration.
void GameView::SplitOverlaps(const ComponentPtr& n) {
    const int32_t nBits = CollisionBits(*n);
    for (const auto& o : components_) {
        if (o == n) continue;
        const int32_t oBits = CollisionBits(*o);
        // One side asking for the separation is enough.
        if (!((oBits & BitOfNumber(n->id)) || (nBits & BitOfNumber(o->id)))) continue;
        // With unequal priorities the overlap stays as it is and is left to the priority to
        // settle.
        if (o->GetPriority() != n->GetPriority()) continue;
        if (!Overlaps(*o, *n)) continue;
        const int64_t k = OverlapLength(o->x, o->width, n->x, n->width);
        const int64_t l = OverlapLength(o->y, o->height, n->y, n->height);
        // Cuts across the shorter side of the overlap, which takes the least from both. Regions in
        // the same column are stacked and regions in the same row stand side by side whatever the
        // overlap's shape; for two identical rectangles the row rule, being last, decides.
        bool sideBySide = k < l;
        if (o->x == n->x && o->width == n->width) sideBySide = false;
        if (o->y == n->y && o->height == n->height) sideBySide = true;
        // The first of the two is the one drawn further left (or up): where they were drawn, not
        // where earlier splits and the screen's edges left them, keeps a row of regions in order.
        const bool painted =
            o->paintX != TouchComponent::kPaintUnset && n->paintX != TouchComponent::kPaintUnset;
        const bool oFirst = sideBySide
                                ? (painted && o->paintX != n->paintX ? o->paintX < n->paintX : o->x < n->x)
                                : (painted && o->paintY != n->paintY ? o->paintY < n->paintY : o->y < n->y);
        TouchComponent& first = oFirst ? *o : *n;
        TouchComponent& second = oFirst ? *n : *o;
        // Each keeps its side of the middle of the overlap.
        if (sideBySide) {
            // Regions 0 to 100 and 80 to 180 overlap from 80 to 100 and are cut at 90, leaving 90
            // units each. The second's end is computed before its x moves, or its far edge would
            // shift along.
            const int64_t from = std::max(first.x, second.x);
            const int64_t to = std::min(int64_t{first.x} + first.width, int64_t{second.x} + second.width);
            const int64_t cut = from + (to - from) / 2, end = int64_t{second.x} + second.width;
            first.width = static_cast<int32_t>(cut - first.x);
            second.x = static_cast<int32_t>(cut);
            second.width = static_cast<int32_t>(end - cut);
        } else {
            // The same cut along y for regions one above the other.
            const int64_t from = std::max(first.y, second.y);
            const int64_t to = std::min(int64_t{first.y} + first.height, int64_t{second.y} + second.height);
            const int64_t cut = from + (to - from) / 2, end = int64_t{second.y} + second.height;
            first.height = static_cast<int32_t>(cut - first.y);
            second.y = static_cast<int32_t>(cut);
            second.height = static_cast<int32_t>(end - cut);
        }
    }
}

bool GameView::CheckHitRect(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                            int32_t h2) {
    // Edges count as inside, so rectangles that merely touch are a hit. For SplitOverlaps that is
    // harmless: the shared length is 0 and the cut falls on the existing border.
    return int64_t{x1} <= int64_t{x2} + w2 && int64_t{x2} <= int64_t{x1} + w1 && int64_t{y1} <= int64_t{y2} + h2 &&
           int64_t{y2} <= int64_t{y1} + h1;
}

void GameView::BeginTouchRegist(tfw::ui::Graphics* g) {
    // Key lists belong to the options of the last pass, whose addresses may be used again by new
    // options.
    KeyOverrides().clear();
    SurfaceBase::BeginTouchRegist(g);
}

// Finishes the pass: grows the outer list rows, adds scroll regions beyond them while the finger
// is there, makes room when there is nothing to scroll, and paints the queued markers. It needs
// every row and bar to be registered already.
void GameView::EndTouchRegist(tfw::ui::Graphics* g) {
    ComponentPtr s, f, q, m;
    for (const auto& c : components_) {
        // The last bar found provides the value and arguments for the edge regions. Without one,
        // the outer rows still grow but nothing scrolls at the edges.
        if (c->id == ID_VSCROLLBAR || c->id == ID_VSCROLLBAR3 || c->id == ID_VSCROLLBAR_2LINE) s = c;
        if (c->id == ID_SLIST || c->id == ID_SLIST_2LINE) {
            // First and last row go by index, not by position or order of registration.
            if (!f || IndexOf(c->value) < IndexOf(f->value)) f = c;
            if (!q || IndexOf(c->value) > IndexOf(q->value)) q = c;
        }
        if (c->Check(TouchOption::FLAG_MARKER)) m = c;
    }
    if (f && q) {
        // Both edges are noted before the rows grow below; comparing with f->y later would miss
        // the other rows on the same line.
        const int32_t fTop = f->y;
        const int64_t qBottom = int64_t{q->y} + q->height;
        // The edge regions exist only while the finger is on a line at that edge or already in
        // the region, so a press elsewhere under or over the list never scrolls it.
        bool topTouched = false, bottomTouched = false;
        for (const auto& c : components_) {
            if ((c->id != ID_SLIST && c->id != ID_SLIST_2LINE) || !CheckTouch(c->id, c->value)) continue;
            if (c->y == fTop) topTouched = true;
            if (int64_t{c->y} + c->height == qBottom) bottomTouched = true;
        }
        // Starts inverted so that the first matching row sets both ends. Two-line rows are not
        // counted, and the check after the loop then turns the range into an empty one at f->x.
        int64_t l0 = kMaxInt, r0 = std::numeric_limits<int32_t>::min();
        for (const auto& c : components_) {
            if (c->id != ID_SLIST) continue;
            const bool topRow = c->y == fTop;
            const bool bottomRow = int64_t{c->y} + c->height == qBottom;
            if (topRow) {
                c->y -= 10;
                c->height += 10;
            }
            if (bottomRow) c->height += 10;
            if (topRow || bottomRow) {
                l0 = std::min<int64_t>(l0, c->x);
                r0 = std::max<int64_t>(r0, int64_t{c->x} + c->width);
            }
        }
        if (l0 > r0) l0 = r0 = f->x;
        if (s) {
            // Each edge region gets a fresh option with a copy of the bar's arguments, so flags
            // set on one do not reach the bar or the other regions.
            auto args = [&]() {
                return TouchOption::Create(std::make_shared<std::vector<int32_t>>(
                    s->option && s->option->args ? *s->option->args : std::vector<int32_t>{}));
            };
            auto add = [&](int32_t id, int64_t x, int64_t y, int64_t w, int64_t h, int32_t value) {
                auto c = AddTouchComponent(id, static_cast<int32_t>(x), static_cast<int32_t>(y),
                                           static_cast<int32_t>(w), static_cast<int32_t>(h), value, args());
                (void)c;
            };
            // The upper region fills everything above the first row and carries the bar's value;
            // the lower one is 240 high and carries that value plus 1. A row that began at 40 has
            // grown to 30 by now, so the upper region is 30 high and does not cover the row.
            if (topTouched || CheckTouch(ID_VSCROLLBTN, s->value)) add(ID_VSCROLLBTN, l0, 0, r0 - l0, f->y, s->value);
            if (bottomTouched || CheckTouch(ID_VSCROLLBTN, s->value + 1))
                add(ID_VSCROLLBTN, l0, int64_t{q->y} + q->height, r0 - l0, 240, s->value + 1);
            const bool upHeld = CheckTouch(ID_VSCROLLBTN_2LINE, s->value);
            const bool downHeld = CheckTouch(ID_VSCROLLBTN_2LINE, s->value + 1);
            if (f->id == ID_SLIST_2LINE) {
                if (upHeld || CheckTouch(f->id, f->value)) add(ID_VSCROLLBTN_2LINE, f->x, 0, f->width, f->y, s->value);
                // Walks a copy because add registers components while the loop runs. The entry
                // after the first gets its own strip, so both of the first two entries of a
                // two-line list can scroll up.
                for (const auto& c : std::vector<ComponentPtr>(components_))
                    if (c->id == ID_SLIST_2LINE && IndexOf(c->value) == IndexOf(f->value) + 1 &&
                        (upHeld || CheckTouch(c->id, c->value)))
                        add(ID_VSCROLLBTN_2LINE, c->x, 0, c->width, c->y, s->value);
            }
            if (q->id == ID_SLIST_2LINE) {
                if (downHeld || CheckTouch(q->id, q->value))
                    add(ID_VSCROLLBTN_2LINE, q->x, int64_t{q->y} + q->height, q->width, 240, s->value + 1);
                // The mirror of the loop above, for the entry before the last one.
                for (const auto& c : std::vector<ComponentPtr>(components_))
                    if (c->id == ID_SLIST_2LINE && IndexOf(c->value) == IndexOf(q->value) - 1 &&
                        (downHeld || CheckTouch(c->id, c->value)))
                        add(ID_VSCROLLBTN_2LINE, c->x, int64_t{c->y} + c->height, c->width, 240, s->value + 1);
            }
        }
    }
    // All rows fit, so the bar is useless: it gets the lowest priority flag and moves 20 units
    // right, and the list rows take over those 20 units.
    if (s && s->option && Arg(s->option.get(), 1) >= Arg(s->option.get(), 0)) {
        s->option->flag |= TouchOption::FLAG_MIN_PRIORITY;
        s->x += 20;
        for (const auto& c : components_)
            if (c->id == ID_SLIST) c->width += 20;
    }
    if (m) {
        // Covers the whole game area and is added after the other regions, while any region of
        // this pass carries the marker flag.
        auto c = AddTouchComponent(ID_UNMARKER, 0, 0, GetGameWidth(), GetGameHeight(), 0,
                                   TouchOption::Create(TouchOption::FLAG_THROUGH));
        (void)c;
    }
    PaintMarkers(g);
    // Must follow the painting, and must happen in each pass, or old frames would be painted
    // again. The loop counter wraps to 0 instead of overflowing.
    delayPaintBuffer_.clear();
    loopFrame_ = loopFrame_ == kMaxInt ? 0 : loopFrame_ + 1;
    SurfaceBase::EndTouchRegist(g);
}

void GameView::PaintMarkers(tfw::ui::Graphics* g) {
    if (!g) {
        // Without graphics the counter still moves once for each queued marker, so the animation
        // is at the same point as if the markers had been painted.
        for (const auto& d : delayPaintBuffer_)
            if (!d.empty() && d[0] == 0) markComponentFrame_ = markComponentFrame_ == kMaxInt ? 0 : markComponentFrame_ + 1;
        return;
    }
    const float scale0 = g->GetScale();
    const int32_t ox = g->GetOriginX(), oy = g->GetOriginY();
    float appScale = 100;
    if (tfw::IApplication* app = tfw::IApplication::GetCurrentApp()) appScale = app->GetScaleRatio(false);
    if (appScale <= 0) appScale = 100;
    // The queued rectangles are relative to the view, so the origin becomes the view's corner in
    // application units: x = 50 at scale 200 gives 25.
    g->SetOrigin(tfw::surface::TruncToInt(GetX() * 100.0 / appScale + 0.01),
                 tfw::surface::TruncToInt(GetY() * 100.0 / appScale + 0.01));
    static constexpr std::array<int32_t, 6> kAlpha{255, 224, 192, 160, 128, 96};
    for (const auto& d : delayPaintBuffer_) {
        if (d.size() < 6 || d[0] != 0) continue;
        g->Scale(static_cast<float>(d[5]));
        int32_t x = d[1], y = d[2], w = d[3], h = d[4], step = 2;
        // Larger regions get the frame drawn slightly inside their edges and a slower animation,
        // three counts for a step instead of two.
        if (w >= 31 && h >= 31) {
            x += 4;
            y += 3;
            w -= 8;
            h -= 6;
            step = 3;
        }
        // Counter 7 with step 2 gives o = 3 and alpha 160. For values up to 255, the XOR with 255
        // is the same as 255 - alpha, here 95.
        const int32_t o = (markComponentFrame_ / step) % 6;
        const int32_t alpha = kAlpha[static_cast<size_t>(o)];
        g->SetRenderMode(tfw::ui::Graphics::OP_ADD, alpha, alpha ^ 255);
        // Three pieces that join without a gap: 5 units on the left, a stretched middle, 5 on the
        // right. Together they are w + 6 + 2 * grow wide, centred on the region.
        auto frame = [&](int32_t grow) {
            const int32_t hh = h + 6 + 2 * grow;
            GameViewImages::DrawScaledImage(g, x - grow - 3, y - 3 - grow, 5, hh, TEX_MARKER_LEFT);
            GameViewImages::DrawScaledImage(g, x + 2 - grow, y - 3 - grow, w - 4 + 2 * grow, hh, TEX_MARKER_CENTER);
            GameViewImages::DrawScaledImage(g, x + w - 2 + grow, y - 3 - grow, 5, hh, TEX_MARKER_RIGHT);
        };
        frame(0);
        // A second frame runs outward by o units while both fade. At o = 0 it would lie exactly on
        // the first, so it is left out.
        if (o > 0) frame(o);
        g->SetRenderMode();
        markComponentFrame_ = markComponentFrame_ == kMaxInt ? 0 : markComponentFrame_ + 1;
    }
    // Scale and origin go back to what the caller had, as each marker may have set a scale of its
    // own.
    g->Scale(scale0);
    g->SetOrigin(ox, oy);
}

// ---- Scroll bar painting -------------------------------------------------------------------------

std::array<int32_t, 2> GameView::DrawVerticalScroll(tfw::ui::Graphics* g, int32_t x, int32_t y, int32_t w,
                                                    int32_t h, int32_t value, int32_t maximum, int32_t visible,
                                                    bool lit, int32_t colorSet) {
    struct Colors {
        std::array<int32_t, 3> cap, shade, edge, mid, col3;
    };
    // Ordered as lit and unlit for the first colour set, then lit and unlit for the second, which
    // is what the index below computes.
    static const std::array<Colors, 4> kColors{{
        {{41, 247, 255}, {0, 140, 255}, {0, 187, 255}, {255, 255, 255}, {88, 251, 255}},
        {{8, 146, 255}, {0, 53, 230}, {0, 89, 255}, {156, 223, 255}, {29, 166, 255}},
        {{255, 134, 233}, {198, 0, 138}, {251, 0, 198}, {255, 220, 251}, {255, 187, 243}},
        {{255, 61, 197}, {140, 0, 66}, {230, 0, 140}, {255, 174, 230}, {255, 125, 214}},
    }};
    const int32_t t = h - 1;
    // Never ends up below 1, so the divisions hold for an empty list. With h = 101, maximum = 19,
    // visible = 5 and value = 3 there are 20 rows on a track of 100: the thumb starts 15 below y
    // and is 25 long.
    int64_t rows = std::max(maximum, visible - 1);
    rows = rows < 0 ? 1 : rows + 1;
    int32_t top = static_cast<int32_t>(y + int64_t{value} * t / rows);
    int32_t len = static_cast<int32_t>(int64_t{visible} * t / rows);
    // Near the end the thumb is shortened to stay on the track. A value far beyond the maximum can
    // make the length negative, and then no thumb is painted.
    if (int64_t{top} + len > int64_t{y} + t) len = y + t - top;
    if (g) {
        g->SetColor(213, 199, 102);
        g->DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w - 1), static_cast<float>(h - 3));
        g->SetColor(123, 101, 60);
        g->FillRect(static_cast<float>(x + 1), static_cast<float>(y + 1), static_cast<float>(w - 2),
                    static_cast<float>(h - 4));
        if (len > 0) {
            // A bar with nothing to scroll keeps its unlit colours even if the caller asks for lit
            // ones.
            const bool on = lit && maximum > visible - 1;
            const Colors& c = kColors[static_cast<size_t>((colorSet == 1 ? 2 : 0) + (on ? 0 : 1))];
            auto fill = [&](const std::array<int32_t, 3>& col, int32_t fx, int32_t fy, int32_t fw, int32_t fh) {
                g->SetColor(col[0], col[1], col[2]);
                g->FillRect(static_cast<float>(fx), static_cast<float>(fy), static_cast<float>(fw),
                            static_cast<float>(fh));
            };
            fill(c.cap, x, top, 3, 1);
            fill(c.shade, x - 1, top + len, 5, 1);
            fill(c.shade, x, top + len + 1, 3, 1);
            fill(c.cap, x, top + len, 3, 1);
            const std::array<const std::array<int32_t, 3>*, 5> cols{&c.edge, &c.cap, &c.mid, &c.col3, &c.edge};
            for (int32_t i = 0; i < 5; ++i) fill(*cols[static_cast<size_t>(i)], x - 1 + i, top + 1, 1, len - 1);
        }
    }
    // Computed without graphics as well; _addTouch uses this pair as the region's y and height.
    drawVerticalScroll_tmp = {top, len};
    return drawVerticalScroll_tmp;
}

// ---- Images and effects --------------------------------------------------------------------------

std::array<float, 4> GameView::GetImageRect(int32_t tex) {
    const auto& t = TEXTURES[static_cast<size_t>(tex)];
    return {0.75f * t[T_X], 0.75f * t[T_Y], 0.75f * t[T_W], 0.75f * t[T_H]};
}

TouchEffect* GameView::AddEffect(int32_t kind, float x, float y, int32_t tex, const TouchComponent* c) {
    TouchEffectManager* em = TouchEffectManager::GetInstance();
    // A negative picture number asks for an effect without a picture of its own.
    if (tex < 0) return em->AddEffect(this, kind, x, y, c);
    const auto& t = TEXTURES[static_cast<size_t>(tex)];
    TouchEffect::ButtonArg arg;
    arg.image = GameViewImages::Get(t[T_IMG]);
    const float r = GameViewImages::Ratio(t[T_IMG]);
    // The size is in view units, while the source rectangle is multiplied by the image's ratio to
    // address the pixels of the loaded picture. Mixing the two would cut out the wrong part.
    arg.rect = {0.75f * t[T_W], 0.75f * t[T_H], t[T_U] * r, t[T_V] * r, t[T_W] * r, t[T_H] * r};
    return em->AddEffect(this, kind, x + 0.75f * t[T_X], y + 0.75f * t[T_Y], c, arg);
}

// ---- Drawing -------------------------------------------------------------------------------------

void GameView::Draw(tfw::ui::Graphics* g) {
    tfw::FormManagerBase* fm = FormManager();
    if (!g || !fm) return;
    // Limits the forms' drawing to the view, in pixels, and must be undone on every way out.
    g->SetRenderRect(GetX(), GetY(), GetWidth(), GetHeight());
    g->Scale(GetScaleRatio());
    try {
        fm->Draw(g);
    } catch (...) {
        // An exception from a form must not leave its scale and limit behind for whatever is drawn
        // next; it is passed on after the reset.
        g->Scale(100);
        g->ClearRenderRect();
        throw;
    }
    g->Scale(100);
    g->ClearRenderRect();
    // Comes after the reset because the overlays compute in pixels, not in view units.
    DrawOverlays(g, *fm);
}

void GameView::DrawOverlays(tfw::ui::Graphics* g, const tfw::FormManagerBase& fm) {
    const GamePad* pad = GamePad::Existing();
    if (fm.IsPause() || (pad && pad->Hidden())) return;
    const float r = GetScaleRatio() / 100.0f;
    if (pad && pad->VisibleTouchRange()) {
        // Where the last touch landed, for checking the regions by eye.
        const float tx = static_cast<float>(GetX()) + static_cast<float>(lastTouchX) * r;
        // Touch positions are in view units: a touch at 20 in a view at x = 10 with scale 150 is
        // drawn at pixel 10 + 20 * 1.5 = 40.
        const float ty = static_cast<float>(GetY()) + static_cast<float>(lastTouchY) * r;
        g->SetColor(255, 0, 0);
        g->FillRect(static_cast<float>(GetX()), ty, static_cast<float>(GetWidth()), 1);
        g->FillRect(tx, static_cast<float>(GetY()), 1, static_cast<float>(GetHeight()));
    }
    if (tfw::Config::SHOW_FPS) {
        const float x = static_cast<float>(GetX()), y = static_cast<float>(GetY());
        const tfw::String fps(std::to_string(fm.GetFps()).c_str());
        const tfw::String mem(std::to_string(tfw::JRuntime::GetRuntime().FreeMemory()).c_str());
        tfw::Font font = g->GetFont();
        // Measured in the current font, since the length of the number varies; the 2 extra pixels
        // are its border. The frame rate has a fixed box of 14.
        const float memW = static_cast<float>(font.StringWidth(mem) + 2);
        constexpr int32_t kAnchor = tfw::ui::Graphics::ANCHOR_LEFT | tfw::ui::Graphics::ANCHOR_TOP;
        g->PushRenderMode(tfw::ui::Graphics::OP_ADD, 128, 128);
        g->SetColor(0, 0, 0);
        g->FillRect(x, y, 14, 14);
        g->FillRect(x + 15, y, memW, 14);
        g->PopRenderMode();
        g->SetColor(255, 255, 255);
        g->DrawString(fps, x + 1, y + 1, kAnchor);
        g->DrawString(mem, x + 16, y + 1, kAnchor);
    }
}

int32_t GameView::GetSideSoftWidth() const {
    const GamePad* pad = GamePad::Existing();
    if (!pad || pad->GetMode() != GamePad::MODE_OVERLAP || GetScaleRatio() <= 0) return 0;
    // The side key's 82 pad units expressed in view units: with the pad at scale 200 and the view
    // at 100 that is 164. In the other modes the keys do not cover the view, and the result is 0.
    return static_cast<int32_t>(pad->GetScaleRatio() * 82.0f / GetScaleRatio() + 0.01f);
}

}  // namespace game
