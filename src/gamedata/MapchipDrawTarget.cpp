/*
 * Keeps the one shared target that chip drawing goes through, and draws chips from a loaded pack
 * after checking the set and frame numbers.
 */
#include "gamedata/MapchipDrawTarget.h"

#include <string>

#include "core/Exception.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"

namespace game {

namespace {
MapchipDrawTarget* bound = nullptr;
}

MapchipDrawTarget* MapchipDrawTarget::Current() noexcept { return bound; }

MapchipDrawTarget* MapchipDrawTarget::Bind(MapchipDrawTarget* target) noexcept {
    // The target is not owned, so it must outlive its binding. Handing back the earlier one lets
    // nested scopes restore it.
    MapchipDrawTarget* before = bound;
    bound = target;
    return before;
}

void PackMapchipDrawTarget::DrawFrame(tfw::ui::Graphics& g, int32_t seb, int32_t frame, int32_t x, int32_t y) {
    // A number inside the table can still name an empty slot, so the pointer is tested before it
    // is dereferenced.
    if (seb < 0 || static_cast<size_t>(seb) >= pack_.seb.size() || !pack_.seb[static_cast<size_t>(seb)]) {
        throw tfw::IndexOutOfRangeException(tfw::String::FromUtf8(
            "map-chip pack: no sprite set " + std::to_string(seb) + " (" + std::to_string(pack_.seb.size()) + ")"));
    }
    tfw::Seb& set = *pack_.seb[static_cast<size_t>(seb)];
    if (frame < 0 || frame >= set.GetMaxFrame()) {
        throw tfw::IndexOutOfRangeException(tfw::String::FromUtf8(
            "map-chip pack: sprite set " + std::to_string(seb) + " has no frame " + std::to_string(frame)));
    }
    set.DrawFrame(g, static_cast<float>(x), static_cast<float>(y), pack_.img, frame, -1);
}

}  // namespace game
