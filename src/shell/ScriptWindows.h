#pragma once
// Where the event scripts' windows go: each statement that opens a window describes it here, and
// the installed sink makes the window and pushes it above the running form. The window system
// installs the sink that makes its real windows; until then the plain one pushes a bare window
// of the type, and tests install a recorder that keeps the pushes in order.

#include <cstdint>
#include <memory>

#include "core/String.h"

namespace game {

class SubFormBase;

/// One window a statement opens, as the window system needs it to make it.
struct ScriptWindow {
    enum class Kind {
        Talk,       ///< talk window from a talk record (`id`) with `text`; speaker when `speakerSet`
        Dialog,     ///< message dialog with `text`
        News,       ///< news window `id` with `text`
        EventMsg,   ///< event notice: notice text `text2` with argument text `text`
        Wait,       ///< input-blocking wait of `id` frames
        Typed,      ///< pop-up window of window type `type` (rewards, presentations, shop)
    };

    Kind kind = Kind::Typed;
    /// The window type (TYPE_ values) for Typed windows; the kind's own type for the others.
    int32_t type = -1;
    int32_t id = 0;
    tfw::String text;
    tfw::String text2;
    bool speakerSet = false;
    int32_t speakerType = 0;
    int32_t speakerIndex = -1;

    // Fields of the typed windows; rows are table indexes, checked by the interpreter, -1 none.
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t getObjType = -1;
    int32_t getObjValue = 0;
    int32_t getObjValue2 = 0;
    int32_t guestRow = -1;
    int32_t facilityRow = -1;
    int32_t itemRow = -1;
    int32_t cornerRow = -1;
    bool isConfirm = false;

    bool operator==(const ScriptWindow&) const = default;
};

class ScriptWindows {
public:
    // Window types the statements open.
    static constexpr int32_t TYPE_TALK = 0;
    static constexpr int32_t TYPE_EVENT = 8;
    static constexpr int32_t TYPE_NEWS = 12;
    static constexpr int32_t TYPE_WAIT = 13;
    static constexpr int32_t TYPE_DEVEL_NV_LOCATIONTEST = 58;
    static constexpr int32_t TYPE_MANYAPPEAHUMAN = 77;
    static constexpr int32_t TYPE_GETGUEST_POPULAR_BUILD = 79;
    static constexpr int32_t TYPE_CHARA_INFO = 80;
    static constexpr int32_t TYPE_SHOPPING_ITEMSELECT = 92;
    static constexpr int32_t TYPE_GET_OBJ = 95;
    static constexpr int32_t TYPE_GET_OBJ_FROM_CHARA = 96;
    static constexpr int32_t TYPE_GET_OBJ_FROM_AWARD = 97;
    static constexpr int32_t TYPE_GET_OBJ_FROM_AWARD_MANY = 98;
    static constexpr int32_t TYPE_GET_OBJ_FROM_HSC = 100;
    static constexpr int32_t TYPE_GET_OBJ_TOGATHER = 101;
    static constexpr int32_t TYPE_GET_OBJ_KUMAX = 102;
    static constexpr int32_t TYPE_GET_OBJ_WIN = 103;
    static constexpr int32_t TYPE_GENERATION_BONUSUP = 107;
    static constexpr int32_t TYPE_GENERATION_ALLINFO = 108;

    // Kinds of object a reward window grants (getObjType).
    static constexpr int32_t ITEMGETTYPE_MONEY = 0;
    static constexpr int32_t ITEMGETTYPE_GUEST = 1;
    static constexpr int32_t ITEMGETTYPE_GAMEMACHINE = 3;
    static constexpr int32_t ITEMGETTYPE_ITEM = 4;
    static constexpr int32_t ITEMGETTYPE_GAMEDEVELKIT = 5;
    static constexpr int32_t ITEMGETTYPE_GAMEMACHINEMOVE = 6;
    static constexpr int32_t ITEMGETTYPE_POPULAR = 7;
    static constexpr int32_t ITEMGETTYPE_HEART = 8;
    static constexpr int32_t ITEMGETTYPE_DEVEL = 9;
    static constexpr int32_t ITEMGETTYPE_ACTIVITY = 10;
    static constexpr int32_t ITEMGETTYPE_SPCORNER = 12;

    virtual ~ScriptWindows() = default;

    /// Makes the window and pushes it directly above the running form; returns it (null when no
    /// window could be made). The plain sink pushes a bare window of the type through AppData.
    virtual std::shared_ptr<SubFormBase> Open(const ScriptWindow& window);

    /// The installed sink, or the plain one.
    static ScriptWindows& Current();
    /// Installs a sink (not owned; null goes back to the plain one); returns the previous one.
    static ScriptWindows* Install(ScriptWindows* sink);
};

/// Installs a sink for a scope and puts the previous one back at its end.
class ScopedScriptWindows {
public:
    explicit ScopedScriptWindows(ScriptWindows& sink) : previous_(ScriptWindows::Install(&sink)) {}
    ~ScopedScriptWindows() { ScriptWindows::Install(previous_); }
    ScopedScriptWindows(const ScopedScriptWindows&) = delete;
    ScopedScriptWindows& operator=(const ScopedScriptWindows&) = delete;

private:
    ScriptWindows* previous_;
};

}  // namespace game
