/*
 * Keeps paused scripts until their wait is over. FromDelayLine records where a script goes on and
 * how long it waits, Countdown lowers the waits and hands a due event to a callback, and TargetOf
 * turns an event's delayId_ into a script and row. For saves, the list functions write a count
 * followed by the events' own records.
 */
#include "store/DelayEvent.h"

#include <limits>

#include "core/Exception.h"
#include "core/StreamUtil.h"

namespace game {

using tfw::StreamUtil;

DelayEvent::DelayEvent() : args_(tfw::String::Empty()) {}

DelayEvent::DelayEvent(int32_t delayId, int32_t line, int32_t wait, int32_t hour, int32_t rideChara,
                       tfw::String args, const std::vector<int32_t>* argi)
    : delayId_(delayId), line_(line), wait_(wait), hour_(hour), rideChara_(rideChara), args_(std::move(args)) {
    if (argi != nullptr) argi_ = *argi;
}

// A short line gets wait 0 and hour -1. The event goes on at the line after the pausing one, so
// index 4 is stored as 5; the largest index is kept as it is, because adding one would overflow.
DelayEvent DelayEvent::FromDelayLine(int32_t delayId, int32_t lineIndex, std::span<const int32_t> line,
                                     int32_t rideChara, tfw::String args, const std::vector<int32_t>* argi) {
    int32_t wait = line.size() > 1 ? line[1] : 0;
    int32_t hour = line.size() > 2 ? line[2] : -1;
    int32_t next = lineIndex < std::numeric_limits<int32_t>::max() ? lineIndex + 1 : lineIndex;
    return DelayEvent(delayId, next, wait, hour, rideChara, std::move(args), argi);
}

// The order of the fields is the save format, and Deserialize reads them in the same order.
void DelayEvent::Serialize(tfw::OutputStream& out) const {
    StreamUtil::WriteInt(out, delayId_);
    StreamUtil::WriteInt(out, line_);
    StreamUtil::WriteInt(out, wait_);
    StreamUtil::WriteInt(out, hour_);
    StreamUtil::WriteInt(out, rideChara_);
    if (args_.IsNull()) {
        StreamUtil::WriteInt(out, 0);
    } else {
        StreamUtil::WriteString(out, args_);
    }
    // A missing list is written like an empty one, so after reading argi_ is present but empty.
    if (!argi_) {
        StreamUtil::WriteInt(out, 0);
        return;
    }
    StreamUtil::WriteInt(out, static_cast<int32_t>(argi_->size()));
    for (int32_t v : *argi_) StreamUtil::WriteInt(out, v);
}

void DelayEvent::Deserialize(tfw::InputStream& in) {
    // Read aside first, so a record that ends early leaves this one as it was.
    DelayEvent r;
    r.delayId_ = StreamUtil::ReadInt(in);
    r.line_ = StreamUtil::ReadInt(in);
    r.wait_ = StreamUtil::ReadInt(in);
    r.hour_ = StreamUtil::ReadInt(in);
    r.rideChara_ = StreamUtil::ReadInt(in);
    r.args_ = StreamUtil::ReadString(in);
    if (r.args_.IsNull()) r.args_ = tfw::String::Empty();
    int32_t n = StreamUtil::ReadInt(in);
    if (n < 0)
        throw tfw::IOException(tfw::String(u"delay event: negative number count"));
    // Grown one value at a time: a huge count fails at the end of the data, not in an allocation.
    std::vector<int32_t> argi;
    for (int32_t i = 0; i < n; ++i) argi.push_back(StreamUtil::ReadInt(in));
    r.argi_ = std::move(argi);
    *this = std::move(r);
}

// The row is the id's last three digits: 3500 is GoodFriend1, row 500. Some scripts own several
// thousands, so 1005 and 2005 both mean GuestAppear, row 5. Ids below 0 or from 8000 up give a
// default Target.
DelayEvent::Target DelayEvent::TargetOf(int32_t delayId) {
    if (delayId < 0) return {};
    if (delayId < 1000) return {Script::Event, delayId};
    if (delayId < 3000) return {Script::GuestAppear, delayId % 1000};
    if (delayId < 6000) return {Script::GoodFriend1, delayId % 1000};
    if (delayId < 7000) return {Script::GoodFriend2, delayId % 1000};
    if (delayId < 8000) return {Script::GoodFriend3, delayId % 1000};
    return {};
}

// Uses the highest thousand of each script's range in TargetOf: row 5 of GuestAppear becomes 2005,
// which reads back as row 5.
int32_t DelayEvent::DelayIdOf(Script script, int32_t row) {
    // Rows past 999 would read back as another script.
    if (row < 0 || row >= 1000) return -1;
    switch (script) {
        case Script::Event:
            return row;
        case Script::GuestAppear:
            return 2000 + row;
        case Script::GoodFriend1:
            return 5000 + row;
        case Script::GoodFriend2:
            return 6000 + row;
        case Script::GoodFriend3:
            return 7000 + row;
        case Script::None:
            break;
    }
    return -1;
}

void DelayEvent::SerializeList(tfw::OutputStream& out, const std::vector<DelayEvent>& list) {
    StreamUtil::WriteInt(out, static_cast<int32_t>(list.size()));
    for (const DelayEvent& e : list) e.Serialize(out);
}

std::vector<DelayEvent> DelayEvent::DeserializeList(tfw::InputStream& in) {
    int32_t n = StreamUtil::ReadInt(in);
    if (n < 0) throw tfw::IOException(tfw::String(u"delay events: negative count"));
    std::vector<DelayEvent> list;
    for (int32_t i = 0; i < n; ++i) {
        DelayEvent e;
        e.Deserialize(in);
        list.push_back(std::move(e));
    }
    return list;
}

// Lowers the waits in list order until one is due, takes that event out, runs it and stops: waits
// 3, 1, 5 become 2, 5. Entries behind the due one are not lowered by this call. True means an
// event was taken out, even when resume is empty.
bool DelayEvent::Countdown(std::vector<DelayEvent>& list, const std::function<void(const DelayEvent&)>& resume) {
    for (size_t i = 0; i < list.size(); ++i) {
        int32_t& wait = list[i].wait_;
        // The lowest value is left alone, since lowering it would overflow. A wait of 0 or 1 is
        // due on the first call that reaches it.
        if (wait > std::numeric_limits<int32_t>::min()) --wait;
        if (wait > 0) continue;
        // Out of the list before it runs: the script may pause again and queue at the end.
        DelayEvent due = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (resume) resume(due);
        return true;
    }
    return false;
}

}  // namespace game
