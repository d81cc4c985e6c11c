/*
 * Keeps the bound show host as an unowned pointer; while it is null, Current answers with the
 * neutral host.
 */
#include "tournament/ShowHost.h"

namespace game {

namespace {
ShowHost neutralHost;
ShowHost* boundHost = nullptr;
}  // namespace

ShowHost& ShowHost::Current() noexcept {
    return boundHost ? *boundHost : neutralHost;
}

ShowHost* ShowHost::Bind(ShowHost* host) noexcept {
    ShowHost* before = boundHost;
    boundHost = host;
    return before;
}

}  // namespace game
