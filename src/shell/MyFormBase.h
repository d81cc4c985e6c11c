#pragma once
// The base of every game screen: the application's single objects, frame counters, translation
// with placeholders, number and money texts in the player's currency and language, the settings
// values of the touch panel, dialogs, the standard window frame and one saved font size.
//
// Split by concern: MyFormBase.cpp (life cycle, texts, settings, window frame, fonts),
// MyFormBaseFormat.cpp (the number and money formats).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/FormBase.h"
#include "core/String.h"

namespace tfw {
class Canvas;
class IApplication;
namespace surface {
class SurfaceBase;
class TouchEvent;
}
namespace ui {
class Graphics;
}
}  // namespace tfw

namespace game {

class AppData;
class FormManager;

class MyFormBase : public tfw::FormBase {
public:
    static constexpr int32_t WNDFLAG_LEFT_ARW = 1;
    static constexpr int32_t WNDFLAG_RIGHT_ARW = 2;
    static constexpr int32_t WNDFLAG_BOX = 4;
    static constexpr int32_t WNDRET_TOP = 0;
    static constexpr int32_t WNDRET_RIGHT = 1;
    static constexpr int32_t WNDRET_BOTTOM = 2;
    static constexpr int32_t WNDRET_LEFT = 3;
    static constexpr int32_t WNDRET_BOX_TOP = 4;
    static constexpr int32_t WNDRET_BOX_RIGHT = 5;
    static constexpr int32_t WNDRET_BOX_BOTTOM = 6;
    static constexpr int32_t WNDRET_BOX_LEFT = 7;
    static constexpr int32_t WNDRET_BOX_END = 8;

    // Value types of the touch panel's settings (the low 16 bits are cleared before the test).
    static constexpr int32_t VALUE_KEY = 0x10000;
    static constexpr int32_t VALUE_QUALITY = 0x60000;
    static constexpr int32_t VALUE_GAMESPEED = 0x70000;
    static constexpr int32_t VALUE_BGM_VOLUME = 0x80000;
    static constexpr int32_t VALUE_SE_VOLUME = 0x90000;
    static constexpr int32_t VALUE_CURRENCY = 0xA0000;
    static constexpr int32_t VALUE_ORIENTATION = 0xB0000;
    static constexpr int32_t VALUE_TOVRAAD = 0xD0000;

    /// `id` is a FORMID_ constant.
    explicit MyFormBase(int32_t id);

    // Life cycle --------------------------------------------------------------------------------
    bool Init() override;
    void Draw(tfw::ui::Graphics* g) override;
    bool Update() override;
    bool Resume() override;
    int32_t GetTouchValue(int32_t type, int32_t index) override;
    void SetTouchValue(int32_t type, int32_t value) override;
    bool Finish() override;
    /// Offered every touch first by the game view; true: not taken.
    virtual bool OnTouchEvent() { return true; }
    /// The same with the event (its component and type); by default the form's answer above.
    virtual bool OnTouchEvent(const tfw::surface::TouchEvent& /*e*/) { return OnTouchEvent(); }
    /// Top form of the form manager and the application has the focus.
    bool Active() const;
    /// The description the error log records for each form on the stack.
    virtual tfw::String ToString() const;

    // Texts -------------------------------------------------------------------------------------
    static tfw::String LT(const tfw::String& text);
    /// Translates `text`, then fills "<i>" with tab-separated part i of `arg`, each translated.
    static tfw::String LT(const tfw::String& text, const tfw::String& arg);
    static tfw::String LT(const tfw::String& text, int64_t arg);
    static bool Jp();
    static bool En();

    // Numbers and money (MyFormBaseFormat.cpp) ----------------------------------------------------
    /// The digits of |value| (with commas every three from the right when `cs`), "-" in front
    /// for a negative value.
    static tfw::String Unit(int64_t value, bool cs);
    static tfw::String Comma(int64_t value) { return Unit(value, true); }
    static tfw::String Yen(int64_t value, bool cs);
    /// An amount with its unit text in the player's currency (dollars when the system save's
    /// currency is 1, else yen).
    static tfw::String YEN(const tfw::String& unit, int64_t value, bool comma);
    static tfw::String YEN(const tfw::String& unit, int64_t value) { return YEN(unit, value, true); }
    /// A count with its unit text, by display language.
    static tfw::String UNI(const tfw::String& unit, int64_t value, bool comma);
    static tfw::String UNI(const tfw::String& unit, int64_t value) { return UNI(unit, value, true); }
    /// The currency the formats use: the system save's, 0 (yen) without one.
    static int32_t Currency();

    // Dialogs -----------------------------------------------------------------------------------
    /// Makes a dialog window of a text and its tab-separated buttons (null: the default button).
    /// The window system registers it; until then no dialog is pushed.
    using DialogMaker =
        std::function<std::shared_ptr<tfw::FormBase>(const tfw::String& text, const tfw::String& buttons)>;
    static void SetDialogMaker(DialogMaker maker);
    /// A dialog maker is registered (so `Push` shows a window).
    static bool HasDialogMaker();
    /// Pushes a dialog window with the text and the default button above this form.
    void Push(const tfw::String& text);
    /// The same with the buttons; the window is kept in `dialog_`.
    void Push(const tfw::String& text, const tfw::String& buttons);
    /// `Push(text)`, or the device's own notice while the window system registered no dialog.
    void PushNotice(const tfw::String& text);
    using tfw::FormBase::Push;

    // Window frame and fonts ----------------------------------------------------------------------
    /// Draws a centred window frame of the 240-wide screen with its title (and, with WNDFLAG_BOX,
    /// the framed box inside it) `ay` lower, and returns its edges, which leave `ay` out (the next
    /// call overwrites them). A null `g` only measures.
    const std::array<int32_t, WNDRET_BOX_END>& DrawWindow2(tfw::ui::Graphics* g, int32_t width,
                                                           int32_t height, const tfw::String& title,
                                                           int32_t sideSpace, int32_t topSpace,
                                                           int32_t bottomSpace, int32_t unused, int32_t flag,
                                                           int32_t ay);
    static void PushFontSize(tfw::ui::Graphics* g, int32_t size);
    static void BackFontSize(tfw::ui::Graphics* g);

    tfw::IApplication* app_ = nullptr;
    AppData* apdat_ = nullptr;
    tfw::Canvas* canvas_ = nullptr;
    FormManager* formMan_ = nullptr;
    /// The game view and the on-screen pad, bound by `Init` (null before the surfaces exist).
    tfw::surface::SurfaceBase* view_ = nullptr;
    tfw::surface::SurfaceBase* pad_ = nullptr;
    int32_t update_ = 0;
    int32_t draw_ = 0;
    std::shared_ptr<tfw::FormBase> dialog_;
    int32_t result_ = -1;
    int32_t arwFrame_ = 0;
    std::optional<std::array<int32_t, WNDRET_BOX_END>> drawWindow_tmp;
    static inline int32_t fontSize_ = 0;

protected:
    /// Adds one, wrapping to 0 at 2,147,483,647.
    static int32_t Advance(int32_t counter) { return counter >= 2147483646 ? 0 : counter + 1; }
};

}  // namespace game
