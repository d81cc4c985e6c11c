/*
 * Queues the store's notices and plays them one after another, each going through appearing,
 * normal and disappearing. UpdateRTWindow is meant to run once a pass, as it counts passes.
 */
#include "store/UserData.h"

namespace game {

void UserData::AddRTWindow(int32_t type, int32_t data1, int32_t data2) {
    trwin_.AddElement({type, RTWINSTATE_APPEAR, 0, data1, data2});
}

void UserData::UpdateRTWindow() {
    if (trwin_.Size() == 0) return;
    // Only the front notice plays; the others wait with their count at 0.
    std::array<int32_t, 5> w = trwin_.ElementAt(0);
    ++w[RTWIN_STATECNT];
    switch (w[RTWIN_STATE]) {
        case RTWINSTATE_APPEAR:
            if (w[RTWIN_STATECNT] >= RTWINTIME[RTWINSTATE_APPEAR]) {
                w[RTWIN_STATE] = RTWINSTATE_NORMAL;
                w[RTWIN_STATECNT] = 0;
            }
            break;
        case RTWINSTATE_NORMAL:
            if (w[RTWIN_STATECNT] >= RTWINTIME[RTWINSTATE_NORMAL]) {
                w[RTWIN_STATE] = RTWINSTATE_DISAPPEAR;
                w[RTWIN_STATECNT] = 0;
            }
            break;
        case RTWINSTATE_DISAPPEAR:
            if (w[RTWIN_STATECNT] >= RTWINTIME[RTWINSTATE_DISAPPEAR]) {
                trwin_.RemoveElementAt(0);
                // Leaves before the write-back below, which would put the finished notice over the
                // one that has just moved to the front.
                return;
            }
            break;
        default:
            break;
    }
    trwin_.SetElementAt(w, 0);
}

}  // namespace game
