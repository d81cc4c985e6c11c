#pragma once
// The route search: a breadth-first flood over the map grid from a person's cell, ring by ring
// at 5 a step, then a trace-back from the goal. The node data (cost, done, from) lives in the
// cells, so one search runs at a time and its result is read before the next starts.
//
// The queue holds every cell of the grid (each cell is queued at most once), so large open
// maps never overwrite waiting cells.
//
// The floods themselves run over a compact copy of what they read from the cells (made again
// when the map's route revision changes; checked builds compare it with the cells at every
// flood) and keep each start's whole flood, then write the node data into the cells: the cells
// end as a flood over them would leave them.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace game {

class Map;
class Mapchip;
class MapMachine;
class MapPerson;

class RouteSearch {
public:
    static constexpr int32_t ROUTECOST_ROAD = 5;
    /// A compact cell's bits besides its open ways (bit d: the way in direction d is open).
    enum : uint8_t { CELL_MACHINE = 0x10, CELL_NOPASSER = 0x20, CELL_BADTILE = 0x40 };

    RouteSearch();

    /// The singleton, made on first use.
    static RouteSearch& GetInstance();

    /// Every cell of the grid unreached, not done, without a link.
    void ClearNodeData(Map& map);
    /// The flood over everything reachable from the start (whose cost the caller set).
    void Search_main1(Map& map, Mapchip* start, int32_t isPasser);
    /// The flood, ending when the goal is taken from the queue; with isPasser 1 no step enters
    /// a cell of the store (and none enters a cell without a tile).
    void Search_main2(Map& map, Mapchip* goal, Mapchip* start, int32_t isPasser);

    /// Clears the person's route and floods from start towards goal (failures are logged).
    void RouteSearchMain2(Map& map, MapPerson& human, Mapchip* start, Mapchip* goal, int32_t goMode);
    /// Traces the last flood back from goal into the person's route; true when it reaches start.
    bool SetRouteData(MapPerson& human, Mapchip* start, Mapchip* goal);
    /// Every reachable target from start ordered by cost (roads for goMode 3, else machine cells).
    /// The list is shared: the next call overwrites it.
    const std::vector<Mapchip*>& RouteSearchMain1(Map& map, MapPerson& human, Mapchip* start, int32_t goMode,
                                                  int32_t limitCost);
    /// The not-done cell of least cost (the first in row order on a tie), or null.
    Mapchip* GetMinNode(Map& map);
    void Debug_dispOut_movingData() {}

    /// With false every flood walks the cells themselves (the compact grid and the kept floods
    /// only make the same floods faster; tests compare the two).
    void UseCompactGrid(bool on) { useCompact_ = on; }

    /// Flags every machine none of whose cells the flood from entrance 0 reaches with
    /// FLG_NOT_GOTHROUGH and clears it on the others.
    void SetTenantRoute(Map& map, const std::vector<MapMachine*>& machines);

    // Diagnostics of the last flood and trace-back.
    static inline int64_t proc_time1 = 0;
    static inline int64_t proc_time2 = 0;
    static inline int64_t cal_procTime = 0;
    static inline int32_t error_line = 0;
    static inline int32_t loop_cnt = 0;

private:
    template <bool kToGoal>
    void Flood(Map& map, Mapchip* goal, Mapchip* start, bool passer);
    /// The same flood over the compact grid, from node data this search has just cleared; it
    /// writes the cells' node data once, at its end (or before a bad tile id throws).
    template <bool kToGoal>
    void FloodCompact(Map& map, Mapchip* goal, Mapchip* start, bool passer, bool record);
    /// Builds the compact grid again when the map's routing inputs changed since (the kept
    /// floods go with it); false when the compact floods cannot stand in for the map's.
    bool UpdateCompact(const Map& map);

    // A flood over the compact grid from one start: the cells in the order queued (entry 0 the
    // start), each one's cost and the cell it was reached from. A kept flood ran to its end and
    // also holds each cell's place in the queue and the queue's length after each entry was
    // taken, so any goal's flood is a prefix of it.
    struct CompactFlood {
        std::vector<uint32_t> cell;
        std::vector<int32_t> cost;
        std::vector<uint32_t> from;
        std::vector<uint32_t> place;      // by cell; UINT32_MAX when never queued
        std::vector<uint32_t> tailAfter;  // by queue entry
        size_t tail = 0;                  // entries queued
        size_t taken = 0;                 // entries taken from the queue
        uint64_t key = 0;                 // a kept flood's start and passer rule
        // A kept flood's entries and links as the grid's own cells (kept floods go with the grid).
        std::vector<Mapchip*> cellAt;
        std::vector<Mapchip*> fromAt;
    };
    /// Runs a compact flood from cell s into `f` (a kept one with kKeep); with kToGoal it ends
    /// when cell goal is taken. False when a passer's step meets a cell whose tile id is not in
    /// the table; `bad` is that cell and `f` holds the flood up to there.
    template <bool kToGoal, bool kKeep>
    bool RunCompact(uint32_t s, uint32_t goal, bool passer, CompactFlood& f, uint32_t& bad);
    /// Writes entries [0, tail) of a compact flood into the cells, the first `taken` done.
    void WriteBack(std::vector<Mapchip>& grid, const CompactFlood& f, size_t tail, size_t taken, bool record);
    /// WriteBack of a kept flood, through the cells it keeps.
    void WriteBackKept(const CompactFlood& f, size_t tail, size_t taken, bool record);
    /// Notes that entries [0, tail) of `f` were written, for the next search's clear.
    void RecordWritten(const CompactFlood& f, size_t tail, size_t taken);
    /// The kept flood for a start cell and passer rule (key: cell * 2 + passer), made when
    /// missing; null when floods of this grid are too large to keep or this one fails at a bad
    /// tile id.
    const CompactFlood* KeptFlood(std::vector<Mapchip>& grid, uint64_t key, bool passer, uint32_t& bad);
    /// The part of a kept flood a flood to the goal cell (UINT32_MAX: none) takes: queued, taken.
    static std::array<size_t, 2> PartTo(const CompactFlood& f, uint32_t goal);
    /// RouteSearchMain2's clear and flood in one when all this search wrote since its last clear
    /// is the part of a kept flood from the same start: only the cells whose node data differ
    /// between the two parts are written. False (nothing done) when that does not hold.
    bool FloodAgain(Map& map, Mapchip* goal, Mapchip* start, bool passer);
    /// Puts the part of a kept flood the cells hold into `written_` (the kept flood may go).
    void ListWrittenPart();
    /// ClearNodeData for a search of its own: only the cells the floods on this map have written
    /// since the last clear (every cell when that is not known).
    void ClearWritten(Map& map);
    bool Tracks(const Map& map) const;

    // The compact grid: per cell its open ways (a side open on both cells towards a neighbour
    // inside the grid), whether a machine stands on it and what passers-by make of it; kept
    // while the map's route revision stands.
    std::vector<uint8_t> compact_;
    const Map* compactMap_ = nullptr;
    const Mapchip* compactCells_ = nullptr;
    const void* compactTables_ = nullptr;
    size_t compactSize_ = 0;
    int32_t compactW_ = 0;
    uint64_t compactRevision_ = 0;
    int32_t compactH_ = 0;
    bool compactUsable_ = false;
    // Kept floods by start cell and passer rule, and their bytes; dropped with the compact grid.
    std::unordered_map<uint64_t, CompactFlood> kept_;
    size_t keptBytes_ = 0;
    CompactFlood scratch_;  // a flood not kept
    // When not null, the cells written since the last clear besides `written_` are the first
    // `partTail_` entries of this kept flood, `partTaken_` of them done.
    const CompactFlood* part_ = nullptr;
    size_t partTail_ = 0;
    size_t partTaken_ = 0;
    // A mark per cell of the flood that queued it.
    std::vector<uint32_t> queued_;
    uint32_t queuedMark_ = 0;
    bool useCompact_ = true;
    // Set by the clears: every cell's node data is clear but the start's cost the caller sets.
    bool clear_ = false;

    std::vector<Mapchip*> routeQueue_;
    size_t routeQueueIndex_ = 0;
    size_t routeQueueSize_ = 0;
    std::vector<Mapchip*> vec_moveMapchip;
    std::vector<std::array<int32_t, 2>> traced_;  // trace-back scratch, goal first
    // The cells (by grid position) whose node data the floods have written since the last clear
    // of the grid tracked (the map, its cell storage and size); `written_` is dropped for a clear
    // of every cell once it would be longer than the grid.
    const Map* writtenMap_ = nullptr;
    const Mapchip* writtenCells_ = nullptr;
    size_t writtenSize_ = 0;
    bool writtenKnown_ = false;
    std::vector<uint32_t> written_;
    // Floods of every search, and that count after this one's last flood or clear: when another
    // search flooded since, it may have written cells this one's list does not hold.
    static inline std::atomic<uint64_t> floodsAll_{0};
    uint64_t floodsSeen_ = 0;
};

}  // namespace game
