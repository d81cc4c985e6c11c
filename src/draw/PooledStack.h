#pragma once
// A drawing-state stack: a count over a pool of entries. A push overwrites the pooled entry at
// the count (growing the pool only when it is exhausted); a pop reads the entry below the count;
// clearing only resets the count, so the steady state allocates nothing.

#include <cstdint>
#include <vector>

namespace tfw {

template <class T>
class PooledStack {
public:
    /// The entry a push writes into (added to the pool when needed); the count rises.
    T& PushSlot() {
        if (count_ == pool_.size()) pool_.emplace_back();
        return pool_[count_++].value;
    }
    void Push(const T& value) { PushSlot() = value; }
    /// The entry below the count, which is lowered; null when empty.
    T* Pop() { return count_ == 0 ? nullptr : &pool_[--count_].value; }
    T* Top() { return count_ == 0 ? nullptr : &pool_[count_ - 1].value; }
    /// Entry `i` below the count.
    T& operator[](int32_t i) { return pool_.at(static_cast<size_t>(i)).value; }
    void Clear() { count_ = 0; }
    int32_t Count() const { return static_cast<int32_t>(count_); }
    size_t PoolSize() const { return pool_.size(); }

private:
    struct Entry {
        T value{};
    };
    std::vector<Entry> pool_;  // boxed, so that a stack of bool holds real bools
    size_t count_ = 0;
};

}  // namespace tfw
