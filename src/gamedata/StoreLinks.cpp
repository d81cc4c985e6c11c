/*
 * Holds the one bound StoreLinks pointer, with a neutral object standing in while it is null, and
 * gives the default way of adding a title.
 */
#include "gamedata/StoreLinks.h"

#include <algorithm>

#include "core/Exception.h"
#include "gamedata/GameData.h"

namespace game {

namespace {

StoreLinks& Neutral() {
    static StoreLinks neutral;
    return neutral;
}

StoreLinks* bound = nullptr;

}  // namespace

GameData& StoreLinks::AddGameData(std::unique_ptr<GameData> title) {
    RowList<GameData>* list = GameDataList();
    if (!list) throw tfw::InvalidOperationException(u"no store holds a title list");
    if (!title) throw tfw::ArgumentNullException(u"no title to add");
    const int32_t kind = title->baseGameDataId_;
    // upper_bound finds the first larger kind: adding kind 3 to 1, 3, 3, 5 inserts before the 5.
    // The list must already be sorted.
    auto at = std::upper_bound(list->begin(), list->end(), kind,
                               [](int32_t k, const std::unique_ptr<GameData>& t) { return k < t->baseGameDataId_; });
    return **list->insert(at, std::move(title));
}

StoreLinks& StoreLinks::Current() noexcept { return bound ? *bound : Neutral(); }

StoreLinks* StoreLinks::Bind(StoreLinks* links) noexcept {
    StoreLinks* before = bound;
    bound = links;
    return before;
}

}  // namespace game
