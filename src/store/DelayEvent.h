#pragma once
// A paused event script waiting to resume: which script, the line to resume at, the passes left
// and the arguments it ran with. The pending ones are AppData's list, in pausing order; the
// game screen counts them down and resumes at most one a pass (`Countdown`); the list is the
// game-save block SAVEB_DELAY_EVENTS (0).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/InputStream.h"
#include "core/Object.h"
#include "core/OutputStream.h"
#include "core/String.h"

namespace game {

class DelayEvent : public tfw::Object {
  public:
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

}  // namespace game
