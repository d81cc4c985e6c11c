#pragma once
// The store's side of the money operations: its monthly books and its extension count. The store
// state implements it and registers itself in `registered`, which the global state reads as
// `AppData::udat_`.

#include <cstdint>

namespace game {

class StoreBook {
public:
    virtual ~StoreBook() = default;
    /// Books `add` as income of kind `recordId` in month `month`.
    virtual void RecordAddMoney(int32_t month, int32_t recordId, int64_t add) = 0;
    /// Books `sub` as expense.
    virtual void RecordSubMoney(int32_t month, int32_t recordId, int64_t sub) = 0;
    /// How often the store was extended.
    virtual int32_t ExtendNum() const = 0;

    /// The store's money book; null until the store state registers it.
    static inline StoreBook* registered = nullptr;
};

}  // namespace game
