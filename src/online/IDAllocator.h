#pragma once
// Hands out integer ids: 2, 3, 4 ... up to 2147483646, then again from 1, skipping ids still in
// use once the counter has wrapped. Ids are not reused before the wrap. Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

namespace online {

class IDAllocator {
public:
    static constexpr int32_t ID_START = 1;

    IDAllocator() = default;
    /// An allocator restored from its state: the last id handed out, the wraps so far and the
    /// ids in use (a saved allocator; tests near and after the wrap).
    IDAllocator(int32_t lastId, int32_t loops, std::vector<int32_t> used)
        : _currentID(lastId), _idLoops(loops), _usedIDs(std::move(used)) {}

    int32_t NewID();
    /// Releases an id in use; 0 and ids not in use change nothing.
    void ReleaseID(int32_t id);

    /// How often the counter has wrapped.
    int32_t Loops() const { return _idLoops; }
    /// The ids handed out and not released, in hand-out order.
    const std::vector<int32_t>& UsedIDs() const { return _usedIDs; }

private:
    int32_t _currentID = ID_START;
    int32_t _idLoops = 0;
    std::vector<int32_t> _usedIDs;
};

}  // namespace online
