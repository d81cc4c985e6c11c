#pragma once
// The time the application spends away (paused or without focus), for the focus event's span.
// The mark is the local date-time when the application last went away; the span is measured
// from it when focus returns. Before any mark the span is 0: a first focus (the application
// starting) has been away for no time, and must not drain every cool-down at once.

#include <cstdint>
#include <optional>

#include "online/DateTime.h"

namespace online {

class AwayClock {
public:
    /// Marks now as the moment the application went away.
    void MarkAway() { lt_ = DateTime::Now(); }
    /// The mark, or empty before the first one.
    const std::optional<DateTime>& Mark() const { return lt_; }
    /// Milliseconds from the mark to now (HelpUtil::GetTimeSpan, so saturated at 2147483647);
    /// 0 without a mark, and 0 for a mark ahead of now.
    int64_t SpanSinceAway() const;

private:
    std::optional<DateTime> lt_;
};

}  // namespace online
