/*
 * Reads the battery through SDL, falling back to the defaults when there is no video or no known
 * battery.
 */
#include "host/PowerInfo.h"

#include <SDL.h>

#include <algorithm>

namespace host {

PowerInfo PowerInfo::Read() {
    PowerInfo info;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return info;  // headless
    int percent = -1;
    const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
    if (state == SDL_POWERSTATE_UNKNOWN || state == SDL_POWERSTATE_NO_BATTERY) return info;
    // SDL gives -1 for an unknown level, which leaves 100.
    if (percent >= 0) info.percent = std::clamp(percent, 0, 100);
    info.charging = state == SDL_POWERSTATE_CHARGING;
    return info;
}

}  // namespace host
