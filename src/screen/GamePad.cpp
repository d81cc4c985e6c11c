/*
 * Draws the on-screen key pad and turns touches on it into canvas key events. Each `Draw` picks
 * one layout for the current mode, and the layout both paints the keys and registers their touch
 * areas through `AddTouch`, so a key that is not laid out in a frame is not registered in it.
 * Touches come back to `OnTouchEvent` with the id and key value given at registration. Two tables
 * drive this: `TEXTURES` cuts pictures out of three shared images, and `COMPONENTS` gives each key
 * id its touch margins and picture rows. `originY_` shifts the keys to the pad's band and holds a
 * useful value only while a layout runs.
 */
#include "screen/GamePad.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "app/Canvas.h"
#include "app/TouchEvent.h"
#include "app/TouchOption.h"
#include "core/JSystem.h"
#include "core/JTimeZone.h"
#include "core/JarInflater.h"
#include "core/Config.h"
#include "core/StringEx.h"
#include "draw/Graphics.h"
#include "host/Engine.h"
#include "host/PowerInfo.h"
#include "localisation/Language.h"
#include "resources/Image.h"
#include "screen/GameForm.h"
#include "screen/SpForm.h"
#include "screen/TouchEffect.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"

namespace game {

using tfw::surface::TouchEvent;
using tfw::surface::TouchComponent;
using tfw::surface::TouchOption;

namespace {

// Builds rows of image index, drawing offset x and y, then the source rectangle x, y, width and
// height. The rectangles are in nominal image units, which `DrawScaledImage` converts to the
// loaded image's pixels. The literal rows fill 0 to 24 and the loops below fill the rest, so a row
// inserted in the literal list would be overwritten or shift what the loops expect.
std::array<std::array<int32_t, 7>, 51> MakeTextures() {
    std::array<std::array<int32_t, 7>, 51> t{{
        {0, 0, 0, 0, 0, 320, 160},     {1, 0, 0, 0, 0, 320, 65},     {1, 0, 0, 0, 67, 320, 50},
        {1, 0, 0, 0, 118, 320, 90},    {0, 0, 0, 1, 161, 73, 37},    {0, -5, -7, 75, 161, 81, 47},
        {0, -1, 1, 237, 161, 73, 34},  {0, 0, 0, 0, 198, 75, 20},    {0, -5, -2, 320, 230, 82, 22},
        {0, -1, 0, 237, 196, 73, 17},  {0, 0, 0, 322, 1, 109, 57},   {0, 0, 0, 322, 59, 109, 57},
        {0, 0, 0, 322, 117, 56, 109},  {0, 0, 0, 379, 117, 56, 109}, {0, 0, 0, 157, 161, 78, 78},
        {0, 0, 0, 432, 13, 21, 19},    {0, 0, 0, 454, 13, 20, 19},   {0, 0, 0, 432, 0, 52, 12},
        {0, 0, 0, 432, 53, 52, 12},    {0, 0, 0, 432, 65, 20, 12},   {0, 0, 0, 453, 65, 22, 12},
        {1, -1, 0, 320, 0, 85, 46},    {1, 1, 0, 320, 46, 85, 46},   {2, 0, 0, 106, 1, 10, 5},
        {2, 0, 0, 106, 7, 10, 5},
    }};
    // Ten cells of one strip, 10 units apart; the clock picks one by adding a digit to `TEX_0`.
    for (int32_t d = 0; d < 10; ++d) t[static_cast<size_t>(25 + d)] = {2, 0, 0, 2 + 10 * d, 1, 8, 10};
    t[35] = {2, 0, 0, 102, 1, 3, 10};
    // Fourteen cells in a grid of five per row, each 21 wide and 12 apart vertically. For example
    // k = 7 lands in column 2, row 1, at (42, 27). Row 50 below is the next cell of the same grid,
    // column 4, row 2, at (84, 39).
    for (int32_t k = 0; k < 14; ++k) t[static_cast<size_t>(36 + k)] = {2, 0, 0, 21 * (k % 5), 15 + 12 * (k / 5), 21, 11};
    t[50] = {2, 0, 0, 84, 39, 21, 11};
    return t;
}

// Empty until `GetInstance` fills it, which lets `Existing` answer null without creating a pad.
std::unique_ptr<GamePad>& Instance() {
    static std::unique_ptr<GamePad> pad;
    return pad;
}

// Kept outside the pad object, so the pictures do not depend on a pad existing; `ResetForTest` has
// to clear them separately.
std::array<std::unique_ptr<tfw::Image>, 3>& Images() {
    static std::array<std::unique_ptr<tfw::Image>, 3> images;
    return images;
}

// The image widths that the coordinates in `TEXTURES` are written for. `Ratio` divides the real
// width by these, so pictures of another resolution work with the same table.
std::array<int32_t, 3>& NominalWidths() {
    static std::array<int32_t, 3> widths{512, 512, 128};
    return widths;
}

// The system save's pad mode, written at once; the old value comes back when the write fails.
bool StoreInSystemSave(int32_t mode) {
    AppData* app = AppData::Peek();
    // A missing or too short save counts as a failed write, so `ChooseMode` then leaves the layout
    // as it is.
    if (!app || !app->sysSave_ || !app->sysSave_->ints ||
        app->sysSave_->ints->size() <= static_cast<size_t>(AppData::SYSSAVEI_PADMODE))
        return false;
    int32_t& slot = (*app->sysSave_->ints)[AppData::SYSSAVEI_PADMODE];
    const int32_t old = slot;
    slot = mode;
    if (app->SaveSystem()) return true;
    slot = old;
    return false;
}

}  // namespace

const std::array<std::array<int32_t, 7>, 51> GamePad::TEXTURES = MakeTextures();

// clang-format off
const std::array<std::array<int32_t, 7>, 24> GamePad::COMPONENTS{{
    {10, -7, 10, 10, 4, 5, 6}, {-6, 10, 10, 10, 4, 5, 6}, {10, -7, 10, 10, 4, 5, 6}, {-6, 10, 10, 10, 4, 5, 6},
    {10, 10, 10, 10, 4, 5, 6}, {10, -7, 10, 10, 4, 5, 6}, {25, 29, 0, -9, 10, 10, -1}, {27, 27, -5, 20, 11, 11, -1},
    {30, -8, 27, 27, 12, 12, -1}, {-7, 30, 25, 26, 13, 13, -1}, {-16, -15, -16, -15, 14, 14, -1},
    {1, 1, 0, 0, 7, 8, 9}, {1, 1, 0, 0, 7, 8, 9}, {1, 1, 0, 0, 7, 8, 9}, {1, 1, 0, 0, 7, 8, 9}, {1, 1, 0, 0, 7, 8, 9},
    {1, 1, 0, 0, 7, 8, 9}, {1, 1, 0, 0, 7, 8, 9}, {1, 1, 0, 0, 7, 8, 9}, {1, 1, 0, 0, 7, 8, 9}, {1, 1, 0, 0, 7, 8, 9},
    {10, 10, 10, 10, 7, 8, 9}, {10, 10, 10, 10, 7, 8, 9}, {10, 10, 10, 10, 7, 8, 9},
}};
// clang-format on

const std::array<const char*, 3> GamePad::FILENAMES{"keypad01.png", "keypad02.png", "battery.png"};
// Left soft key labels, compared without regard to case, that make the layouts replace the left
// soft key with the web key and show the notice.
const std::array<const char*, 3> GamePad::WEB_NAMES{"ｻｲﾄ", "site", "web"};

// Fills the pad's replaceable hooks with their defaults. The code that calls them also copes with
// an empty hook, for example by taking the battery as 100 percent.
GamePad::GamePad() {
    modeStore_ = StoreInSystemSave;
    // An unset variable gives a null string, which `IsTwelveHour` reads as the twelve-hour clock.
    device_.hourFormat = [] {
        const char* format = std::getenv("TIME_FORMAT");
        return format != nullptr ? tfw::String::FromUtf8(format) : tfw::String();
    };
    device_.battery = [] { return host::PowerInfo::Read().percent; };
    device_.charging = [] { return host::PowerInfo::Read().charging; };
    device_.localMillis = [] { return tfw::JSystem::CurrentTimeMillis(); };
    device_.zoneOffset = [] {
        host::Engine* engine = host::Engine::Current();
        // Under a virtual clock the offset is zero, so the time shown does not vary with the
        // machine's time zone.
        if (engine != nullptr && engine->IsVirtualClock()) return int64_t{0};
        return tfw::JTimeZone::GetDefault().GetTimeZoneInfo().baseUtcOffset;
    };
    supportOpener_ = [] {
        if (FormManager* fm = FormManager::GetInstance()) fm->Push(std::make_shared<SpForm>());
    };
}

GamePad* GamePad::GetInstance() {
    if (!Instance()) Instance() = std::make_unique<GamePad>();
    return Instance().get();
}

// Unlike `GetInstance`, never creates the pad; the result is null before the first use and after a
// reset.
GamePad* GamePad::Existing() { return Instance().get(); }

void GamePad::ResetForTest() {
    Instance().reset();
    for (auto& i : Images()) i.reset();
    NominalWidths() = {512, 512, 128};
}

// Loads whichever of the three pictures the archive holds. An absent entry is skipped and leaves
// its slot as it was, and drawing from an empty slot does nothing.
void GamePad::Load(tfw::JarInflater& jar) {
    try {
        for (size_t i = 0; i < FILENAMES.size(); ++i) {
            tfw::String name(FILENAMES[i]);
            if (jar.GetSize(name) == -1) continue;
            Images()[i] = tfw::Image::Load(jar.GetData(name), tfw::Image::Format::Default, tfw::Image::Filter::Default);
        }
        if (!Images()[0]) return;
        const int32_t w = Images()[0]->GetWidth();
        // For any other width of the first picture, the table's coordinates are taken against
        // nominal widths of 484 and 405. A 968 wide picture then has ratio 2, while a 768 wide one
        // keeps the nominal 512 and has ratio 1.5.
        if (w != 384 && w != 512 && w != 576 && w != 768) {
            NominalWidths()[0] = 484;
            NominalWidths()[1] = 405;
        }
    } catch (...) {
        // What was loaded stays; the keys work without pictures.
    }
}

// Changes the layout without storing it; `ChooseMode` is the way in for a choice that must be
// saved. A live game screen is told to redraw everything.
void GamePad::SetMode(int32_t mode) {
    mode_ = mode;
    if (AppData* app = AppData::Peek()) {
        if (auto* form = dynamic_cast<GameForm*>(app->frmGame_.get())) form->SetAllDraw();
    }
}

void GamePad::ChooseMode(int32_t mode) {
    if (modeStore_ && !modeStore_(mode)) return;  // not stored: the layout would undo it
    SetMode(mode);
}

// A canvas set on the pad wins over the shared one. The result may be null, so callers test it
// before use.
tfw::Canvas* GamePad::Canvas() const { return canvas_ ? canvas_ : tfw::Canvas::GetInstance(false); }

// Real pixels per nominal unit of one image, or 1 when the image is not loaded.
float GamePad::Ratio(int32_t image) const {
    tfw::Image* img = Images()[static_cast<size_t>(image)].get();
    if (!img) return 1.0f;
    return static_cast<float>(img->GetWidth()) / static_cast<float>(NominalWidths()[static_cast<size_t>(image)]);
}

bool GamePad::TopFormIsTitle() {
    FormManager* fm = FormManager::GetInstance();
    auto top = fm != nullptr ? fm->GetTopForm() : nullptr;
    return top != nullptr && top->GetId() == AppData::FORMID_TITLE;
}

int64_t GamePad::Now() const { return device_.localMillis ? device_.localMillis() : 0; }

// Draws one table row at a given size. The row's offset is added to the position unscaled, and
// only the source rectangle follows the image ratio. Without graphics or picture it returns
// quietly, which lets the layouts run just to register touch areas.
void GamePad::DrawScaledImage(tfw::ui::Graphics* g, float x, float y, float w, float h, int32_t row) {
    const auto& t = TEXTURES[static_cast<size_t>(row)];
    tfw::Image* img = Images()[static_cast<size_t>(t[T_IMG])].get();
    if (!g || !img) return;
    const float a = Ratio(t[T_IMG]);
    // Adding 0.5 before the cast rounds to the nearest pixel: at ratio 0.75, 157 becomes 117.75
    // and then 118.
    auto src = [a](int32_t v) { return static_cast<int32_t>(a * static_cast<float>(v) + 0.5f); };
    g->DrawScaledImage(img, x + static_cast<float>(t[T_X]), y + static_cast<float>(t[T_Y]), w, h, src(t[T_U]),
                       src(t[T_V]), src(t[T_W]), src(t[T_H]));
}

void GamePad::DrawImage(tfw::ui::Graphics* g, float x, float y, int32_t row) {
    const auto& t = TEXTURES[static_cast<size_t>(row)];
    DrawScaledImage(g, x, y, static_cast<float>(t[T_W]), static_cast<float>(t[T_H]), row);
}

// Splits left..right into `max` equal parts with `gap` between them and returns the start, end and
// centre of part `index`. An index past the end gives the last part; `max` must be at least 1. For
// 5..315 in 4 parts without gap, index 1 has width 77.5, so it starts at 77 + 5 = 82, ends at 155
// + 5 = 160 and has its centre at 121.
std::array<float, 3> GamePad::GetDivisionArea(float left, float right, float gap, int32_t index, int32_t max) {
    const int32_t i = std::min(index, max - 1);
    float start = left, end = right;
    if (max != 1) {
        const float b = (right - left - static_cast<float>(max - 1) * gap) / static_cast<float>(max);
        const float p = static_cast<float>(i) * (b + gap);
        // The 0.1 keeps a float that falls just under a whole number from being cut down to the
        // number below.
        start = static_cast<float>(static_cast<int32_t>(p + 0.1f)) + left;
        end = static_cast<float>(static_cast<int32_t>(b + p + 0.1f)) + left;
    }
    return {start, end, start + (end - start) * 0.5f};
}

// Returns the clock's pictures as texture row, x offset and y offset, for local milliseconds. At
// 13:05 in twelve-hour form this gives the PM mark, then 1, the colon, 5 and 0, with each offset
// fixing its place whatever the list order. Noon and midnight both show hour 0, told apart by the
// mark.
std::vector<std::array<int32_t, 3>> GamePad::WatchPictures(int64_t millis, bool twelveHour) {
    constexpr int64_t kDay = 86400000;
    int64_t inDay = millis % kDay;
    // The remainder of a negative time is negative in C++, so a day is added: -1 ms reads as
    // 23:59.
    if (inDay < 0) inDay += kDay;
    int32_t h = static_cast<int32_t>(inDay / 3600000);
    const int32_t m = static_cast<int32_t>(inDay / 60000 % 60);
    std::vector<std::array<int32_t, 3>> out;
    if (twelveHour) {
        out.push_back(h < 12 ? std::array<int32_t, 3>{TEX_AM, -81, 0} : std::array<int32_t, 3>{TEX_PM, -81, 5});
        h %= 12;
    }
    out.push_back({TEX_0 + h % 10, -61, 0});
    // The tens digit of the hour is left out below ten, whereas minutes keep their leading zero.
    if (h >= 10) out.push_back({TEX_0 + h / 10, -70, 0});
    out.push_back({TEX_COLON, -52, 0});
    out.push_back({TEX_0 + m % 10, -38, 0});
    out.push_back({TEX_0 + m / 10, -47, 0});
    return out;
}

// Whole-number division maps 0..100 to steps 0..13: 7 percent is still step 0, 8 percent is step
// 1, 50 is step 6, and just a full 100 reaches step 13. Levels outside the range are clamped so
// the row stays among the battery pictures; charging overrides the level.
int32_t GamePad::BatteryRow(int32_t percent, bool charging) {
    if (charging) return TEX_BATTERY_CHARGE;
    return TEX_BATTERY0 + std::clamp(percent, 0, 100) * 13 / 100;
}

// Keeps the local start of the current minute and the clock range it holds for, so the zone offset
// is asked for again only when the time leaves that range. That includes a clock set backwards.
// The hour format is still read on each call.
std::vector<std::array<int32_t, 3>> GamePad::WatchNow() {
    const int64_t now = Now();
    if (now < drawWatch_rangeMin || now >= drawWatch_rangeMax) {
        const int64_t local = now + (device_.zoneOffset ? device_.zoneOffset() : 0);
        // Taken from local time, so the picture changes when the local minute does even if the
        // offset is not a whole number of minutes. The second remainder keeps times before the
        // epoch in 0..59999. With now = 125000 and no offset it is 5000, and the range becomes
        // 120000 to 180000.
        const int64_t intoMinute = ((local % 60000) + 60000) % 60000;
        drawWatch_rangeMin = now - intoMinute;
        drawWatch_rangeMax = drawWatch_rangeMin + 60000;
        drawWatch_local = local - intoMinute;
    }
    return WatchPictures(drawWatch_local, IsTwelveHour(device_.hourFormat ? device_.hourFormat() : tfw::String()));
}

// Any non-null text other than "12" selects the twenty-four-hour clock.
bool GamePad::IsTwelveHour(const tfw::String& hourFormat) {
    return hourFormat.IsNull() || hourFormat == tfw::String(u"12");
}

// Returns the key id and x position for one page of the debug row. A slot of -1 leaves a gap, so
// the other keys keep their places on both pages.
std::vector<std::array<int32_t, 2>> GamePad::OptionRow(int32_t page, int32_t W) {
    static constexpr std::array<std::array<int32_t, 7>, 2> kSlots{{
        {ID_OPTION, ID_HITTEST, ID_LAYOUT, ID_DEBUG, ID_SKIP, ID_SLOW, ID_HIDE},
        {ID_OPTION, ID_CAPTCHA, ID_PAUSE, -1, ID_SKIP, -1, ID_PAD_ON},
    }};
    const int32_t w = TEXTURES[TEX_SBUTTON][T_W];
    std::vector<std::array<int32_t, 2>> keys;
    // Wraps the page in both directions, so a negative page also gives a valid index.
    // `optionPageMax_` must not exceed the two rows of `kSlots`.
    const auto& slots = kSlots[static_cast<size_t>(((page % optionPageMax_) + optionPageMax_) % optionPageMax_)];
    for (int32_t slot = 0; slot < 7; ++slot) {
        const int32_t id = slots[static_cast<size_t>(slot)];
        if (id < 0) continue;
        const auto span = GetDivisionArea(3, static_cast<float>(W - 3), 0, slot, 7);
        int32_t x = static_cast<int32_t>(span[2] - static_cast<float>(w) / 2);
        // Slot 0 sits at the left end of its span and slot 3 against the right end of its own; the
        // rest are centred. With W = 356 each span is 50 wide, so slot 3 covers 153 to 203 and its
        // key starts at 203 - w.
        if (slot == 0) x = static_cast<int32_t>(span[0]);
        if (slot == 3) x = static_cast<int32_t>(span[1]) - w;
        keys.push_back({id, x});
    }
    return keys;
}

void GamePad::DrawWatch(tfw::ui::Graphics* g, float x, float y) {
    for (const auto& p : WatchNow())
        DrawImage(g, x + static_cast<float>(p[1]), y + static_cast<float>(p[2]), p[0]);
}

void GamePad::DrawBattery(tfw::ui::Graphics* g, float x, float y) {
    const int32_t level = device_.battery ? device_.battery() : 100;
    DrawImage(g, x, y, BatteryRow(level, device_.charging && device_.charging()));
}

// Paints one key and registers its touch area, with `y` counted from the top of the pad's band. A
// disabled key may show its dimmed picture but gets no touch area, and the result is null.
std::shared_ptr<tfw::surface::TouchComponent> GamePad::AddTouch(tfw::ui::Graphics* g, float x, float y, int32_t id,
                                                                int32_t value, bool enable) {
    const auto& comp = COMPONENTS[static_cast<size_t>(id)];
    tfw::Canvas* canvas = Canvas();
    // From here on `y` is in whole-pad units, for the pictures, the touch area and the paint
    // position alike.
    y += static_cast<float>(originY_);
    // Relies on the ids from `ID_UP` to `ID_SELECT` being consecutive. These keys draw nothing
    // while idle, just the lit picture while they hold the first touch.
    const bool direction = id >= ID_UP && id <= ID_SELECT;
    const bool firstTouch = CheckFirstTouch(id);
    if (direction) {
        if (!enable) return nullptr;
        if (firstTouch) DrawImage(g, x, y, comp[C_TEX_ON]);
    } else if (enable) {
        DrawImage(g, x, y, comp[C_TEX]);
        if (firstTouch) DrawImage(g, x, y, comp[C_TEX_ON]);
        if (id == ID_PAD_ON || id == ID_PAD_OFF) {
            DrawImage(g, x + 27, y + 4, id == ID_PAD_ON ? TEX_PAD_ON : TEX_PAD_OFF);
        } else if (g && canvas) {
            tfw::String label;
            switch (id) {
                case ID_SOFT1:
                case ID_WEB: label = canvas->GetSoftLabelL(); break;
                case ID_SOFT2: label = canvas->GetSoftLabelR(); break;
                case ID_SOFT3: label = canvas->GetSoftLabel(2); break;
                case ID_SOFT4: label = canvas->GetSoftLabel(3); break;
                case ID_SOFTM:
                    // Slot 2 wins and slot 3 stands in when it is null, the same choice
                    // `LayoutPlain` makes for the key value; the two must agree or the label would
                    // name another key.
                    label = canvas->GetSoftLabel(2).IsNull() ? canvas->GetSoftLabel(3) : canvas->GetSoftLabel(2);
                    break;
                default: break;
            }
            if (!label.IsNull()) {
                const auto& t = TEXTURES[static_cast<size_t>(comp[C_TEX])];
                // The middle of the key picture, in whole units. A 73 by 37 picture without offset
                // gives x + 35 and y + 17, and the text box then runs 30 to either side.
                float tx = x + static_cast<float>((t[T_X] + t[T_W]) / 2 - 1);
                const float ty = y + static_cast<float>((t[T_Y] + t[T_H]) / 2 - 1);
                if (id == ID_WEB) {
                    // Swaps the two pictures every 400 ms; the label moves right to leave them
                    // room.
                    DrawImage(g, tx - 27, ty - 10, Now() % 800 < 400 ? TEX_TOVRA1 : TEX_TOVRA2);
                    tx += 12;
                }
                g->SetColor(255, 255, 255);
                const bool small = comp[C_TEX] == TEX_SBUTTON;
                if (small) g->PushFont(8);
                g->DrawText(label, tx - 30, ty, 60,
                            tfw::ui::Graphics::ANCHOR_CENTER | tfw::ui::Graphics::ANCHOR_MIDDLE);
                if (small) g->PopFont();
            }
        }
    } else {
        bool show = comp[C_TEX_HIDE] != -1;
        // A null label means there is no such key, so nothing is drawn; an empty one still shows
        // the disabled picture.
        if (canvas && (id == ID_SOFT3 || id == ID_SOFT4)) show = !canvas->GetSoftLabel(id == ID_SOFT3 ? 2 : 3).IsNull();
        if (canvas && id == ID_SOFTM)
            show = mode_ != MODE_FULL && (!canvas->GetSoftLabel(2).IsNull() || !canvas->GetSoftLabel(3).IsNull());
        if (show) DrawImage(g, x, y, comp[C_TEX_HIDE]);
        return nullptr;
    }
    // The touch area is built on the lit picture, widened by the key's margins. The right edge
    // comes to x + T_W + C_R whatever the offset is: with T_X = -5, T_W = 81 and margins of 10 it
    // runs from x - 15 to x + 91.
    const auto& lit = TEXTURES[static_cast<size_t>(comp[C_TEX_ON])];
    const float left = x + static_cast<float>(lit[T_X] - comp[C_L]);
    const float top = y + static_cast<float>(lit[T_Y] - comp[C_T]);
    const int32_t width = lit[T_W] + comp[C_L] + comp[C_R] - lit[T_X];
    const int32_t height = lit[T_H] + comp[C_T] + comp[C_B] - lit[T_Y];
    int32_t flag = 0;
    // This range ends at `ID_RIGHT`, so the select key, though drawn like the direction keys, does
    // not get the flag.
    if ((id >= ID_UP && id <= ID_RIGHT) || id == ID_DIALOG || (id == ID_SKIP && mode_ == MODE_FULL))
        flag |= TouchOption::FLAG_THROUGH;
    if (mode_ != MODE_OVERLAP) flag |= TouchOption::FLAG_MIN_PRIORITY;
    auto c = AddTouchComponent(id, static_cast<int32_t>(left), static_cast<int32_t>(top), width, height, value,
                               TouchOption::Create(flag));
    // Remembers where the picture was drawn, as the touch area starts elsewhere; `OnTouchEvent`
    // places the click effect from it.
    if (c) c->SetPaint(static_cast<int32_t>(x), static_cast<int32_t>(y));
    return c;
}

// Lays out the left and right soft keys. The web key takes the left place and sends the same key
// value; while the site is not open that place stays empty.
void GamePad::SoftKeys(tfw::ui::Graphics* g, float leftX, float rightX, float y, bool web) {
    tfw::Canvas* canvas = Canvas();
    const bool rightOn = canvas && canvas->GetSoftLabelR().Length() > 0;
    if (web) {
        if (siteOpen_) AddTouch(g, leftX, y, ID_WEB, tfw::Canvas::KEY_SOFT1, true);
    } else {
        AddTouch(g, leftX, y, ID_SOFT1, tfw::Canvas::KEY_SOFT1, canvas && !canvas->GetSoftLabelL().IsNullOrEmpty());
    }
    AddTouch(g, rightX, y, ID_SOFT2, tfw::Canvas::KEY_SOFT2, rightOn);
}

void GamePad::LayoutFull(tfw::ui::Graphics* g, int32_t /*W*/, int32_t L) {
    AddTouch(g, 104, 0, ID_UP, tfw::Canvas::KEY_UP, true);
    AddTouch(g, 106, 107, ID_DOWN, tfw::Canvas::KEY_DOWN, true);
    AddTouch(g, 79, 27, ID_LEFT, tfw::Canvas::KEY_LEFT, true);
    AddTouch(g, 186, 25, ID_RIGHT, tfw::Canvas::KEY_RIGHT, true);
    AddTouch(g, 121, 41, ID_SELECT, tfw::Canvas::KEY_SELECT, true);
    tfw::Canvas* canvas = Canvas();
    bool web = false;
    if (canvas)
        for (const char* n : WEB_NAMES) web = web || tfw::StringEx::EqualsIgnoreCase(canvas->GetSoftLabelL(), tfw::String(n));
    SoftKeys(g, 5, 243, 7, web);
    if (web) DrawNotice(g, L);
    // The clock and battery do not pass through `AddTouch`, so the band's offset has to be added
    // here.
    DrawWatch(g, 320, static_cast<float>(143 + originY_));
    DrawBattery(g, 292, static_cast<float>(142 + originY_));
    AddTouch(g, 5, static_cast<float>(L - 28), ID_PAD_OFF, 0, true);
}

void GamePad::LayoutPlain(tfw::ui::Graphics* g, int32_t W, int32_t S, int32_t L) {
    const float y = 7;
    tfw::Canvas* canvas = Canvas();
    bool web = false;
    if (canvas)
        for (const char* n : WEB_NAMES) web = web || tfw::StringEx::EqualsIgnoreCase(canvas->GetSoftLabelL(), tfw::String(n));
    SoftKeys(g, 5, 243, y, web);
    if (web) DrawNotice(g, L);
    if (canvas) {
        const tfw::String& l2 = canvas->GetSoftLabel(2);
        const tfw::String& l3 = canvas->GetSoftLabel(3);
        // With both extra labels present, the keys take the second and third quarters of the
        // width. With just one, a single key goes in the middle and sends the value of whichever
        // label exists. Null decides whether a key exists, empty whether it is enabled.
        if (!l2.IsNull() && !l3.IsNull()) {
            auto a = GetDivisionArea(5, static_cast<float>(W - 5), 0, 1, 4);
            AddTouch(g, static_cast<float>(static_cast<int32_t>(a[2]) - 36), y, ID_SOFT3, tfw::Canvas::KEY_SOFT3,
                     !l2.IsNullOrEmpty());
            a = GetDivisionArea(5, static_cast<float>(W - 5), 0, 2, 4);
            AddTouch(g, static_cast<float>(static_cast<int32_t>(a[2]) - 36), y, ID_SOFT4, tfw::Canvas::KEY_SOFT4,
                     !l3.IsNullOrEmpty());
        } else if (!l2.IsNull() || !l3.IsNull()) {
            const tfw::String& l = l2.IsNull() ? l3 : l2;
            AddTouch(g, static_cast<float>(W / 2 - 36), y, ID_SOFTM,
                     l2.IsNull() ? tfw::Canvas::KEY_SOFT4 : tfw::Canvas::KEY_SOFT3, !l.IsNullOrEmpty());
        }
    }
    if (hide_) {
        // While the lower keys are hidden, a strip along the bottom stays touchable, and a click
        // on it flips `hide_` back. It is registered directly, so its position is counted from the
        // top of the pad and not from the band.
        AddTouchComponent(ID_HIDE, 0, S - 30, W, 35, 0);
        return;
    }
    if (roomForFull_ && !debugKeys_) AddTouch(g, 122, static_cast<float>(L - 28), ID_PAD_ON, 0, true);
    if (debugKeys_) {
        for (const auto& [id, x] : OptionRow(optionPage_, W)) {
            const int32_t value = id == ID_DEBUG ? tfw::Canvas::KEY_0
                                  : id == ID_SKIP ? tfw::Canvas::KEY_4
                                  : id == ID_SLOW ? tfw::Canvas::KEY_ASTERISK
                                                  : 0;
            AddTouch(g, static_cast<float>(x), static_cast<float>(L - 21), id, value, true);
        }
    }
}

void GamePad::LayoutOverlap(tfw::ui::Graphics* g, int32_t W, int32_t S) {
    // Frames go first so that the soft keys are painted over them. Positions count up from the
    // bottom edge, as `originY_` is 0 in this mode.
    DrawImage(g, 0, static_cast<float>(S - 46), TEX_SOFT1_FRAME);
    DrawImage(g, static_cast<float>(W - 85), static_cast<float>(S - 46), TEX_SOFT2_FRAME);
    tfw::Canvas* canvas = Canvas();
    bool web = false;
    if (canvas)
        for (const char* n : WEB_NAMES) web = web || tfw::StringEx::EqualsIgnoreCase(canvas->GetSoftLabelL(), tfw::String(n));
    SoftKeys(g, 3, static_cast<float>(W - 76), static_cast<float>(S - 39), web);
    if (web) DrawImage(g, 13, static_cast<float>(S - 59), NoticeRow());
}

int32_t GamePad::NoticeRow() {
    return tfw::Language::Japanese() ? TEX_COPYLIGHT : TEX_COPYLIGHT_EN;
}

void GamePad::DrawNotice(tfw::ui::Graphics* g, int32_t L) {
    // A picture 12 high sits at 48 if the band is at least 60 high; in a band of 50 it moves to
    // 37, and in one of 10 it stops at 0.
    const int32_t row = NoticeRow();
    const auto& t = TEXTURES[static_cast<size_t>(row)];
    // Under the site key where the band has room for it; in a band too short for that (a short
    // window) it keeps to the band's bottom row, under the key's left end (the middle holds the
    // pad's own key).
    const int32_t y = 48 + t[T_H] <= L ? 48 : std::max(0, L - t[T_H] - 1);
    DrawImage(g, 15, static_cast<float>(y + originY_), row);
}

// Paints the pad and registers its touch areas for the frame. With null graphics the layouts still
// run, so touch works without painting. Backgrounds are drawn at scale 100 and the keys at the
// pad's own scale.
void GamePad::Draw(tfw::ui::Graphics* g) {
    // The pad draws in its own font without the localised scaling; the caller's font comes back
    // however the drawing ends.
    struct OwnFont {
        tfw::ui::Graphics* g;
        std::optional<tfw::Font> remembered;
        OwnFont(tfw::ui::Graphics* graphics, const tfw::Font* own) : g(graphics) {
            if (g == nullptr || own == nullptr) {
                // Clearing `g` tells the destructor that nothing was changed and nothing must be
                // undone.
                g = nullptr;
                return;
            }
            // The caller's font is saved before anything changes, and the destructor undoes the
            // steps in reverse order.
            remembered.emplace(g->GetFont());
            tfw::Font::PushLocalizeSetting(false);
            g->SetFont(*own);
        }
        ~OwnFont() {
            if (g == nullptr) return;
            g->SetFont(*remembered);
            tfw::Font::PopLocalizeSetting();
        }
        OwnFont(const OwnFont&) = delete;
        OwnFont& operator=(const OwnFont&) = delete;
    };
    if (g != nullptr && !font_) {
        font_.emplace();
        font_->SetSize(14, true);
    }
    OwnFont ownFont{g, font_ ? &*font_ : nullptr};
    // A percentage. The fallback to 100 also prevents a division by zero further down.
    const float sp = GetScaleRatio() > 0 ? GetScaleRatio() : 100;
    const int32_t viewTop = viewRect_[1], viewBottom = viewRect_[1] + viewRect_[3];
    // Height of the pad's band, the part of its area below the view. An area from 0 to 480 with
    // the view ending at 320 gives 160.
    const int32_t l = GetY() + GetHeight() - viewBottom;
    if (g) {
        g->SetRenderRect(GetX(), GetY(), GetWidth(), GetHeight());
        g->Scale(100);
        const int32_t above = viewTop - GetY();
        if (above >= 1) {
            if (above < 50) {
                // A narrow top strip keeps the picture 50 high and slides it up so its lower part
                // shows: a strip of 20 draws it at -30. Taller strips stretch it instead.
                DrawScaledImage(g, 0, static_cast<float>(above - 50), static_cast<float>(GetWidth()), 50, TEX_BG_HIDE2_TOP);
            } else {
                DrawScaledImage(g, 0, 0, static_cast<float>(GetWidth()), static_cast<float>(above), TEX_BG_HIDE2_TOP);
            }
        }
        if (mode_ == MODE_FULL) {
            DrawScaledImage(g, 0, static_cast<float>(GetHeight() - l) - 0.5f, static_cast<float>(GetWidth()),
                            static_cast<float>(l), TEX_BG_SHOW);
        } else if (mode_ == MODE_PLAIN && l >= 1) {
            // The picture is never squeezed below 91 high; in a short band its lower part runs
            // past the bottom edge.
            DrawScaledImage(g, 0, static_cast<float>(GetHeight() - l - 1), static_cast<float>(GetWidth()),
                            static_cast<float>(std::max(l, 90) + 1), TEX_BG_HIDE2_BOTTOM);
        }
        g->Scale(sp);
    }
    // Sizes in the units the keys are laid out in. At scale 200, a height of 480 and a band of 160
    // become S = 240 and L = 80, so the band starts at 160.
    const int32_t W = static_cast<int32_t>(static_cast<float>(GetWidth()) * 100 / sp);
    const int32_t S = static_cast<int32_t>(static_cast<float>(GetHeight()) * 100 / sp);
    const int32_t L = static_cast<int32_t>(static_cast<float>(l) * 100 / sp);
    try {
        if (mode_ == MODE_FULL || mode_ == MODE_PLAIN) {
            originY_ = S - L;
            if (mode_ == MODE_FULL) {
                LayoutFull(g, W, L);
            } else {
                LayoutPlain(g, W, S, L);
            }
        } else {
            originY_ = 0;
            LayoutOverlap(g, W, S);
        }
    } catch (...) {
        // Puts the scale and render rectangle back before the exception goes on, so the caller
        // does not go on drawing with the pad's settings.
        if (g) {
            g->Scale(100);
            g->ClearRenderRect();
        }
        originY_ = 0;
        throw;
    }
    originY_ = 0;
    if (g) {
        g->Scale(100);
        g->ClearRenderRect();
    }
}

// Handles one touch event: a click first starts the button effect, then the id decides what
// happens. `id` and `value` are those given at registration.
void GamePad::OnTouchEvent(TouchEvent* e) {
    if (!e || !e->component) return;
    const TouchComponent& c = *e->component;
    tfw::Canvas* canvas = Canvas();
    const int32_t id = c.id, v = c.value;
    if (e->type == TouchEvent::TYPE_CLICK && id != ID_PAD_ON && id != ID_PAD_OFF &&
        c.paintX != TouchComponent::kPaintUnset && id >= 0 && id < static_cast<int32_t>(COMPONENTS.size())) {
        // The range test above guards this index. The effect uses the lit picture, and areas with
        // no paint position are left out because there is nowhere to place it.
        const int32_t row = COMPONENTS[static_cast<size_t>(id)][C_TEX_ON];
        const auto& t = TEXTURES[static_cast<size_t>(row)];
        const float a = Ratio(t[T_IMG]);
        TouchEffect::ButtonArg arg;
        arg.image = Images()[static_cast<size_t>(t[T_IMG])].get();
        arg.rect = {static_cast<float>(t[T_W]), static_cast<float>(t[T_H]), a * t[T_U], a * t[T_V], a * t[T_W],
                    a * t[T_H]};
        TouchEffectManager::GetInstance()->AddEffect(this, TouchEffect::ID_BUTTON,
                                                     static_cast<float>(c.paintX + t[T_X]),
                                                     static_cast<float>(c.paintY + t[T_Y]), &c, arg);
    }
    // The pad's own switch keys work without a canvas; events for all other ids end here when
    // there is none.
    if (!canvas && id != ID_PAD_ON && id != ID_PAD_OFF) return;
    switch (id) {
        case ID_SOFT1:
        case ID_SOFT2:
        case ID_SOFT3:
        case ID_SOFT4:
        case ID_SOFTM:
        case ID_SELECT:
        case ID_WEB:
            // These keys send one complete key press on a click, so holding them does not repeat
            // or keep a key down.
            if (e->type == TouchEvent::TYPE_CLICK) canvas->KeyClick(v);
            // Zero means no press is being timed. The touch going down starts the timing, and
            // losing or cancelling it stops it, so the hold below has to be one unbroken press of
            // more than 5000 ms.
            if (id == ID_WEB && e->type == TouchEvent::TYPE_DOWN) webTouchBegin_ = Now();
            if (id == ID_WEB && (e->type == TouchEvent::TYPE_LOST || e->type == TouchEvent::TYPE_CANCEL))
                webTouchBegin_ = 0;
            if (id == ID_WEB && e->type == TouchEvent::TYPE_ON && webTouchBegin_ != 0 && CheckFirstTouch(ID_WEB) &&
                TopFormIsTitle() && Now() - webTouchBegin_ > 5000) {
                // Held on the title: the support screen, once per press.
                webTouchBegin_ = 0;
                if (supportOpener_) supportOpener_();
            }
            break;
        case ID_UP:
        case ID_DOWN:
        case ID_LEFT:
        case ID_RIGHT:
            // Direction keys stay down for as long as the finger does. Both ways a touch can end
            // must release the key, or it would remain pressed in the canvas.
            if (e->type == TouchEvent::TYPE_DOWN) canvas->KeyDown(v, true);
            if (e->type == TouchEvent::TYPE_LOST || e->type == TouchEvent::TYPE_CANCEL) canvas->KeyUp(v);
            break;
        case ID_HITTEST:
            if (e->type == TouchEvent::TYPE_CLICK) visibleTouchRange_ = !visibleTouchRange_;
            break;
        case ID_HIDE:
            if (e->type == TouchEvent::TYPE_CLICK) hide_ = !hide_;
            break;
        case ID_OPTION:
            if (e->type == TouchEvent::TYPE_CLICK) optionPage_ = (optionPage_ + 1) % optionPageMax_;
            break;
        case ID_LAYOUT:
            if (e->type == TouchEvent::TYPE_CLICK) layoutMode_ = (layoutMode_ + 1) % 2;
            break;
        case ID_PAD_ON:
        case ID_PAD_OFF:
            // Goes through `ChooseMode`, so the layout stays unchanged if the new mode could not
            // be stored.
            if (e->type == TouchEvent::TYPE_CLICK) ChooseMode(id == ID_PAD_ON ? MODE_FULL : MODE_PLAIN);
            break;
        default: break;
    }
}

}  // namespace game
