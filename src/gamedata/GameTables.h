#pragma once
// The loaded master-data tables, as the rows look each other up: a row that holds another
// table's id (a title's facility kind, a kind's map chip) resolves it through here. The global
// game state owns the tables and points these at them once loading has succeeded; until then
// (and in tests that bind nothing) every table is absent.

#include "gamedata/TableFile.h"

namespace game {

class ActChara;
class ActData;
class ActivityData;
class AttackData;
class BaseGameData;
class EventData;
class GenerationData;
class GuestData;
class HscData;
class ItemData;
class MapchipData;
class RankUpTerm;
class SpCornerData;
class TMBonusData;
class TMData;

struct GameTables {
    RowList<TMData>* tmData_ = nullptr;
    RowList<TMBonusData>* tmBonusData_ = nullptr;
    RowList<MapchipData>* mapchipData_ = nullptr;
    RowList<BaseGameData>* baseGameData_ = nullptr;
    RowList<GuestData>* guestData_ = nullptr;
    RowList<ActivityData>* activityData_ = nullptr;
    RowList<GenerationData>* generationData_ = nullptr;
    RowList<RankUpTerm>* rankUpTerm_ = nullptr;
    RowList<HscData>* hscData_ = nullptr;
    RowList<ActData>* actData_ = nullptr;
    RowList<AttackData>* attackData_ = nullptr;
    RowList<ActChara>* actChara_ = nullptr;
    RowList<ItemData>* itemData_ = nullptr;
    RowList<SpCornerData>* spCornerData_ = nullptr;
    /// By event id, gaps null.
    RowList<EventData>* eventData_ = nullptr;

    /// True when `table` (a file name) is set here and has a row of that id (for the event
    /// table: a row, not a gap). For `TableReferences::Check` over tables built aside.
    bool Has(const tfw::String& table, int32_t id) const;

    /// The tables the rows use now (all absent until bound).
    static GameTables& Current() noexcept;
    /// Makes `tables` current; the returned value is what was current before, for putting back.
    static GameTables Bind(const GameTables& tables) noexcept;
};

namespace detail {
template <class Row>
bool HasRow(const RowList<Row>* rows, int32_t id) {
    return rows && id >= 0 && static_cast<size_t>(id) < rows->size() && (*rows)[static_cast<size_t>(id)] != nullptr;
}
}  // namespace detail

inline bool GameTables::Has(const tfw::String& table, int32_t id) const {
    if (table == u"tm.txt") return detail::HasRow(tmData_, id);
    if (table == u"tmBonusData.txt") return detail::HasRow(tmBonusData_, id);
    if (table == u"mapchip_main.txt") return detail::HasRow(mapchipData_, id);
    if (table == u"tenantData.txt") return detail::HasRow(baseGameData_, id);
    if (table == u"guestData.txt") return detail::HasRow(guestData_, id);
    if (table == u"activityPlan.txt") return detail::HasRow(activityData_, id);
    if (table == u"generationData.txt") return detail::HasRow(generationData_, id);
    if (table == u"rankUpTerm.txt") return detail::HasRow(rankUpTerm_, id);
    if (table == u"hscData.txt") return detail::HasRow(hscData_, id);
    if (table == u"battleData.txt") return detail::HasRow(actData_, id);
    if (table == u"attackData.txt") return detail::HasRow(attackData_, id);
    if (table == u"battleChara.txt") return detail::HasRow(actChara_, id);
    if (table == u"item.txt") return detail::HasRow(itemData_, id);
    if (table == u"spCornerData.txt") return detail::HasRow(spCornerData_, id);
    if (table == u"events.txt") return detail::HasRow(eventData_, id);
    return false;
}

inline GameTables& GameTables::Current() noexcept {
    static GameTables current;
    return current;
}

inline GameTables GameTables::Bind(const GameTables& tables) noexcept {
    GameTables before = Current();
    Current() = tables;
    return before;
}

/// Binds tables for a scope and puts the earlier ones back at its end (tests, tools).
class ScopedGameTables {
public:
    explicit ScopedGameTables(const GameTables& tables) : before_(GameTables::Bind(tables)) {}
    ~ScopedGameTables() { GameTables::Bind(before_); }
    ScopedGameTables(const ScopedGameTables&) = delete;
    ScopedGameTables& operator=(const ScopedGameTables&) = delete;

private:
    GameTables before_;
};

/// A row of a bound table by id (-1 gives null); an unbound table or an id outside it throws.
template <class Row>
Row* TableRowAt(RowList<Row>* rows, int32_t id, const char* table) {
    if (id == -1) return nullptr;
    if (!rows) ThrowNotLoaded(table);
    return RowAt(*rows, id, table);
}

}  // namespace game
