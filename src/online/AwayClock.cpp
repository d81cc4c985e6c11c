#include "online/AwayClock.h"

#include "online/HelpUtil.h"

namespace online {

int64_t AwayClock::SpanSinceAway() const {
    if (!lt_) return 0;
    int64_t span = HelpUtil::GetTimeSpan(*lt_);
    return span < 0 ? 0 : span;
}

}  // namespace online
