#pragma once
// Timed callbacks stepped by their owner once a frame: an entry waits its limit time, fires,
// pauses for its pause time, then waits again; it repeats for ever or stops after a number of
// firings. Ids run 1, 2, 3 ... for the manager's life and are never reused.
//
// A pass walks the entries present when it starts, in id order. A callback may add or remove
// entries: removed ones are skipped in the rest of the pass, added ones first count in the next.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/String.h"

namespace online {

using tfw::String;

class RepeateEventManager {
public:
    enum class EventArgsType : int32_t { AwaysRepeat = 0, TimesRepeat = 1 };
    using VoidEventDelegate = std::function<void(const String& eventData)>;

    struct EventArgs {
        EventArgs(int32_t id, float limitTime, VoidEventDelegate callback, String data);
        EventArgs(int32_t id, float limitTime, EventArgsType type, int32_t times, VoidEventDelegate callback,
                  String data);
        EventArgs(int32_t id, float limitTime, EventArgsType type, int32_t times, float beforeNextTime,
                  VoidEventDelegate callback, String data);

        int32_t ID = 0;
        EventArgsType ArgsType = EventArgsType::TimesRepeat;
        String Name;             // never set
        float LimitTime = 0;     // seconds to wait before each firing
        float TimesLeftNum = 1;  // TimesRepeat: the number of firings
        String MEventData;
        VoidEventDelegate MDelegate;
        float BeforeNextTime = 0;  // seconds of pause after a firing
        float CurrTime = 0;        // time in the current phase
        bool IsEnabled = false;    // false while waiting, true while pausing
        int32_t CurrTimeNum = 0;   // firings so far
    };

    RepeateEventManager() = default;
    ~RepeateEventManager() { DoDestroy(); }

    /// One firing after `limitTime` seconds. Returns the new id.
    int32_t Add(float limitTime, VoidEventDelegate callback, const String& data);
    /// `times` firings (TimesRepeat; at least one) or for ever, without a pause. The id argument
    /// is not used.
    int32_t Add(int32_t id, float limitTime, EventArgsType type, int32_t times, VoidEventDelegate callback,
                const String& data);
    /// The same with a pause of `beforeNextTime` seconds after each firing.
    int32_t Add(int32_t id, float limitTime, EventArgsType type, int32_t times, float beforeNextTime,
                VoidEventDelegate callback, const String& data);
    /// Removes an entry; an unknown id changes nothing.
    void Remove(int32_t id);
    /// Removes every entry; the id counter keeps its value.
    void DoDestroy();
    /// One pass with the engine's frame time. A callback's exception ends the pass (entries that
    /// finished in it stay) and reaches the caller; an entry without a callback fails there.
    void DoUpdate();
    /// One pass with `dt` seconds.
    void DoUpdate(float dt);

    int32_t MaxNum() const { return MaxNum_; }
    const EventArgs* Find(int32_t id) const;
    int32_t Count() const { return static_cast<int32_t>(_mEventArgsList.size()); }

private:
    int32_t MaxNum_ = 0;
    std::map<int32_t, EventArgs> _mEventArgsList;
    std::vector<int32_t> _mEventRemoveArgsList;
};

}  // namespace online
