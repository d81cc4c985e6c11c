#pragma once
// One login bulletin, as the login server pushes it before the server confirmation.

#include <cstdint>

#include "core/String.h"

namespace online {

struct NoticeInfo {
    enum class ELinkType : int32_t { NoLink = 0, HaveLink = 5 };

    tfw::String title = tfw::String::Empty();
    tfw::String content = tfw::String::Empty();
    tfw::String strLink = tfw::String::Empty();
    /// The bulletin's link model id as it came, not mapped.
    ELinkType eType = ELinkType::NoLink;
};

}  // namespace online
