#pragma once
// Handle to entry in constant time, beside a list that owns the entries. Open addressing with
// linear probing: handles are given out in sequence, so the low bits spread them evenly. Kept
// at most half full, so a probe always meets an empty slot; removals shift the run back instead
// of leaving markers, so look-ups stay short however many people came and went.

#include <cstddef>
#include <vector>

#include "world/MapPerson.h"

namespace game {

template <class T>
class HandleIndex {
public:
    T* Find(WorldHandle handle) const {
        if (handle == 0 || slots_.empty()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = handle & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.key == handle) return s.value;
            if (s.key == 0) return nullptr;
        }
    }

    /// Adds an entry under a handle not yet in the index (0 is never a handle).
    void Insert(WorldHandle handle, T* value) {
        if (handle == 0) return;
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        Place(handle, value);
        ++count_;
    }

    void Erase(WorldHandle handle) {
        if (handle == 0 || slots_.empty()) return;
        const size_t mask = slots_.size() - 1;
        size_t i = handle & mask;
        while (slots_[i].key != handle) {
            if (slots_[i].key == 0) return;
            i = (i + 1) & mask;
        }
        slots_[i] = {};
        --count_;
        // Pull back each later entry of the run that may sit in the hole (its home slot is not
        // cyclically within (hole, its slot]).
        for (size_t j = (i + 1) & mask; slots_[j].key != 0; j = (j + 1) & mask) {
            const size_t home = slots_[j].key & mask;
            const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
            if (!movable) continue;
            slots_[i] = slots_[j];
            slots_[j] = {};
            i = j;
        }
    }

    void Clear() {
        slots_.clear();
        count_ = 0;
    }

    size_t Size() const { return count_; }

private:
    struct Slot {
        WorldHandle key = 0;
        T* value = nullptr;
    };

    void Place(WorldHandle handle, T* value) {
        const size_t mask = slots_.size() - 1;
        size_t i = handle & mask;
        while (slots_[i].key != 0) i = (i + 1) & mask;
        slots_[i] = {handle, value};
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        for (const Slot& s : old)
            if (s.key != 0) Place(s.key, s.value);
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

}  // namespace game
