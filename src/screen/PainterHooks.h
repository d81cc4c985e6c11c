#pragma once
// What the shared painters ask of classes that come later or live elsewhere: the window icons,
// the camera, the people's bodies, the game screen's state, the sound, the touch regions of
// the game view and the texts. Each operation has a neutral answer, so the painters run (and
// are tested) before those classes exist; the game derives from it and overrides what it has.

#include <array>
#include <cstdint>
#include <optional>

#include "core/String.h"

namespace game {

class ScreenGraphics;

class PainterHooks {
public:
    virtual ~PainterHooks() = default;

    // Texts --------------------------------------------------------------------------------
    /// The display-language text with "<0>", "<1>"... filled from the tab-separated arguments.
    virtual tfw::String LT(const tfw::String& text, const tfw::String& args);
    tfw::String LT(const tfw::String& text) { return LT(text, tfw::String()); }
    /// True when the display language is English.
    virtual bool English();
    /// The name of a guest parameter (the windows' parameter names). Neutral: empty.
    virtual tfw::String GuestParamName(int32_t) { return tfw::String::Empty(); }

    // Windows ------------------------------------------------------------------------------
    /// The window class's icon `index` of icon mode `mode` at (x, y). Neutral: nothing.
    virtual void DrawIcon(ScreenGraphics& g, int32_t x, int32_t y, int32_t mode, int32_t index);
    /// The window text colours (packed ARGB).
    virtual int32_t WindowBlack() { return static_cast<int32_t>(0xFF1E1E1Eu); }
    virtual int32_t WindowBlue() { return static_cast<int32_t>(0xFF0065FFu); }

    // Map view -----------------------------------------------------------------------------
    /// A map screen position as a view position (the camera's conversion). Neutral: unchanged.
    virtual std::array<int32_t, 2> ToView(int32_t x, int32_t y) { return {x, y}; }
    /// The map's screen area (the game screen's VIEW_W and VIEW_H; 240 by 216 before its first frame).
    virtual int32_t ViewWidth() { return 240; }
    virtual int32_t ViewHeight() { return 216; }

    // Depth-sorted people -------------------------------------------------------------------
    /// The person at `index` of the world's list by its own body drawing. Neutral: nothing.
    virtual void DrawPerson(ScreenGraphics& g, int32_t index, int32_t x, int32_t y);
    /// The store's shared display person. Neutral: nothing.
    virtual void DrawDisplayPerson(ScreenGraphics& g, int32_t x, int32_t y);
    /// The weather alpha of the current week (255: clear).
    virtual int32_t WeatherAlpha() { return 255; }
    /// The game save's quality setting (1 darkens the map with the weather).
    virtual int32_t Quality() { return 0; }

    // Game screen ---------------------------------------------------------------------------
    /// A sound effect.
    virtual void PlaySe(int32_t se);
    /// The game screen is in its build state.
    virtual bool InBuildState() { return false; }
    /// The facility table's build mode.
    virtual int32_t BuildMode() { return 0; }
    /// Road cells between the first selected cell and the camera's cell (counted, not built).
    virtual int32_t RoadCellCount() { return 0; }
    /// The machine on the camera's cell: its facility id and its title's name.
    struct CursorMachine {
        int32_t facility = 0;
        tfw::String name;
    };
    virtual std::optional<CursorMachine> MachineAtCursor() { return std::nullopt; }
    /// The debug tools' plain-popup switch.
    virtual bool PlainPopups() { return false; }

    /// Registers a touch region with the game view: id, rectangle, value, option arguments.
    /// Neutral: the game view when it exists, else nothing.
    virtual void AddTouch(ScreenGraphics& g, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                          int32_t value, const std::array<int32_t, 3>& args);

    /// The neutral hooks (shared; never changed).
    static PainterHooks& Neutral();
};

}  // namespace game
