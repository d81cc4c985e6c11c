#include "online/IDAllocator.h"

#include <algorithm>
#include <limits>

namespace online {

int32_t IDAllocator::NewID() {
    for (;;) {
        if (_currentID >= std::numeric_limits<int32_t>::max() - 1) {
            _currentID = 1;
            if (_idLoops < std::numeric_limits<int32_t>::max()) ++_idLoops;
        } else {
            ++_currentID;
        }
        // Before the first wrap every id is new.
        if (_idLoops == 0) break;
        if (std::find(_usedIDs.begin(), _usedIDs.end(), _currentID) == _usedIDs.end()) break;
    }
    _usedIDs.push_back(_currentID);
    return _currentID;
}

void IDAllocator::ReleaseID(int32_t id) {
    if (id == 0) return;
    auto at = std::find(_usedIDs.begin(), _usedIDs.end(), id);
    if (at != _usedIDs.end()) _usedIDs.erase(at);
}

}  // namespace online
