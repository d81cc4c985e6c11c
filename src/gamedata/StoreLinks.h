#pragma once
// What the table rows use of the store state and the game save: the store and the global game
// state implement it and bind one at start-up. Every operation has a neutral answer (an empty
// store, no game running), so rows work unbound in tools and tests.

#include <cstdint>
#include <memory>

#include "gamedata/TableFile.h"

namespace game {

class GameData;

class StoreLinks {
public:
    virtual ~StoreLinks() = default;

    /// The store's frame counter (advanced every update pass; chip animations follow it).
    virtual int32_t FrameCount() const { return 0; }
    /// The game save's week counter (`SAVEI_WEEK`).
    virtual int32_t SaveWeek() const { return 0; }
    /// The game save's display-quality setting (`SAVEI_QUALITY`).
    virtual int32_t SaveQuality() const { return 0; }
    /// True when any of `bits` is on in the store's event flag word.
    virtual bool IsEventFlag(int32_t /*bits*/) const { return false; }

    /// The store's titles in list order; null while no store exists.
    virtual RowList<GameData>* GameDataList() { return nullptr; }
    /// Adds a title to the store's list, kept sorted by facility kind id (a new title goes after
    /// those of its kind). Throws InvalidOperationException without a list.
    virtual GameData& AddGameData(std::unique_ptr<GameData> title);
    /// True when one of the store's machines shows the title.
    virtual bool IsGameDataShown(const GameData& /*title*/) const { return false; }

    /// The links bound now (neutral ones when none is bound).
    static StoreLinks& Current() noexcept;
    /// Binds `links` (null: the neutral ones); returns the one bound before.
    static StoreLinks* Bind(StoreLinks* links) noexcept;
};

/// Binds links for a scope and puts the earlier ones back at its end.
class ScopedStoreLinks {
public:
    explicit ScopedStoreLinks(StoreLinks& links) : before_(StoreLinks::Bind(&links)) {}
    ~ScopedStoreLinks() { StoreLinks::Bind(before_); }
    ScopedStoreLinks(const ScopedStoreLinks&) = delete;
    ScopedStoreLinks& operator=(const ScopedStoreLinks&) = delete;

private:
    StoreLinks* before_;
};

}  // namespace game
