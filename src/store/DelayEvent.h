#pragma once
// A paused event script waiting to resume: which script, the line to resume at, the passes left
// and the arguments it ran with. The pending ones are AppData's list, in pausing order; the
// game screen counts them down and resumes at most one a pass (`Countdown`); the list is the
// game-save block SAVEB_DELAY_EVENTS (0).

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "core/InputStream.h"
#include "core/Object.h"
#include "core/OutputStream.h"
#include "core/String.h"

namespace game {

class DelayEvent : public tfw::Object {
  public:
    /// The opcode of the script line that pauses a script.
    static constexpr int32_t SCR_DELAY = 6;

    /// The script a delay id names.
    enum class Script { None, Event, GuestAppear, GoodFriend1, GoodFriend2, GoodFriend3 };
    struct Target {
        Script script = Script::None;
        int32_t row = -1;  // event or guest row id
        bool operator==(const Target&) const = default;
    };

    /// An empty record (delay id -1, line 0, wait 0, hour -1, ride character -1, empty text,
    /// no numbers): what the save reader fills.
    DelayEvent();
    /// Copies the number arguments; none leaves them absent.
    DelayEvent(int32_t delayId, int32_t line, int32_t wait, int32_t hour, int32_t rideChara, tfw::String args,
               const std::vector<int32_t>* argi);

    /// The record a script makes when it reaches a delay line (opcode SCR_DELAY 6, then the
    /// wait and an optional hour) at index `lineIndex`: it resumes at the next line. A line
    /// without its wait waits 0 passes.
    static DelayEvent FromDelayLine(int32_t delayId, int32_t lineIndex, std::span<const int32_t> line,
                                    int32_t rideChara, tfw::String args, const std::vector<int32_t>* argi);

    /// The record in its save form; an absent text or number list is written empty.
    void Serialize(tfw::OutputStream& out) const;
    /// Reads a record in the same order; an absent list comes back empty.
    void Deserialize(tfw::InputStream& in);

    /// The script of a delay id: 0-999 event rows; 1000-2999 appearance, 3000-5999 first,
    /// 6000-6999 second and 7000-7999 third good-friend scripts of guest row id mod 1000.
    static Target TargetOf(int32_t delayId);
    /// The id a pausing script gets (event row, 2000, 5000, 6000 or 7000 + guest row);
    /// -1 for no script, or a row the id range cannot name (1000 and above).
    static int32_t DelayIdOf(Script script, int32_t row);

    /// The delay id of a pausing script, found by identity: each event row's `execsScript_`,
    /// then each guest row's appearance and three good-friend scripts; -1 when none matches.
    /// The tables are lists of row pointers (null rows are skipped).
    template <class S, class EventRows, class GuestRows>
    static int32_t FindDelayId(const S* script, const EventRows& events, const GuestRows& guests);
    /// The script a delay id names in the tables, or null (no script, or a row not there).
    template <class EventRows, class GuestRows>
    static auto ScriptOf(int32_t delayId, const EventRows& events, const GuestRows& guests)
        -> decltype(&(*events.begin())->execsScript_);

    /// Block SAVEB_DELAY_EVENTS: an int count, then the records.
    static void SerializeList(tfw::OutputStream& out, const std::vector<DelayEvent>& list);
    /// Reads a block into a new list (the caller swaps it in); a short or malformed block throws
    /// and the caller's list stays as it was.
    static std::vector<DelayEvent> DeserializeList(tfw::InputStream& in);

    /// One pass of the countdown: walks the list from the front, each entry's wait down by one;
    /// the first that falls due (1 or less before) is taken out and handed to `resume`, and the
    /// walk stops there. True when an entry ran: the caller's pass ends.
    static bool Countdown(std::vector<DelayEvent>& list, const std::function<void(const DelayEvent&)>& resume);

    int32_t delayId_ = -1;
    int32_t line_ = 0;
    int32_t wait_ = 0;
    int32_t hour_ = -1;
    int32_t rideChara_ = -1;
    tfw::String args_;
    std::optional<std::vector<int32_t>> argi_;
};

template <class S, class EventRows, class GuestRows>
int32_t DelayEvent::FindDelayId(const S* script, const EventRows& events, const GuestRows& guests) {
    if (script == nullptr) return -1;
    int32_t pos = 0;
    for (const auto& row : events) {
        if (row && &row->execsScript_ == script) return DelayIdOf(DelayEvent::Script::Event, pos);
        ++pos;
    }
    pos = 0;
    for (const auto& row : guests) {
        if (row) {
            if (&row->execsScript_appear == script) return DelayIdOf(DelayEvent::Script::GuestAppear, pos);
            if (&row->execsScript_goodFriend1_ == script) return DelayIdOf(DelayEvent::Script::GoodFriend1, pos);
            if (&row->execsScript_goodFriend2_ == script) return DelayIdOf(DelayEvent::Script::GoodFriend2, pos);
            if (&row->execsScript_goodFriend3_ == script) return DelayIdOf(DelayEvent::Script::GoodFriend3, pos);
        }
        ++pos;
    }
    return -1;
}

template <class EventRows, class GuestRows>
auto DelayEvent::ScriptOf(int32_t delayId, const EventRows& events, const GuestRows& guests)
    -> decltype(&(*events.begin())->execsScript_) {
    Target t = TargetOf(delayId);
    auto rowOf = [&t](const auto& rows) -> decltype(&**rows.begin()) {
        if (t.row < 0 || static_cast<size_t>(t.row) >= rows.size()) return nullptr;
        auto it = rows.begin();
        std::advance(it, t.row);
        return it->get();
    };
    switch (t.script) {
        case Script::Event:
            if (auto* r = rowOf(events)) return &r->execsScript_;
            return nullptr;
        case Script::GuestAppear:
            if (auto* r = rowOf(guests)) return &r->execsScript_appear;
            return nullptr;
        case Script::GoodFriend1:
            if (auto* r = rowOf(guests)) return &r->execsScript_goodFriend1_;
            return nullptr;
        case Script::GoodFriend2:
            if (auto* r = rowOf(guests)) return &r->execsScript_goodFriend2_;
            return nullptr;
        case Script::GoodFriend3:
            if (auto* r = rowOf(guests)) return &r->execsScript_goodFriend3_;
            return nullptr;
        case Script::None:
            break;
    }
    return nullptr;
}

}  // namespace game
