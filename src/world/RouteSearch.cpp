/*
 * Finds walking routes by flooding the grid from a start cell in rings of equal cost, leaving
 * cost, done and from in the cells themselves. A search clears those fields, sets the start's cost
 * to 0 and floods; SetRouteData then follows the from links back from a goal. Straight after a
 * clear the flood can run over one byte per cell instead of the cells, and whole floods are kept
 * per start and passer flag so that a repeated search mostly copies results. The cells written are
 * remembered, so that a later clear can reset those alone.
 */
#include "world/RouteSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/Exception.h"
#include "core/JSystem.h"
#include "core/Log.h"
#include "gamedata/GameUtil.h"
#include "world/Map.h"
#include "world/MapMachine.h"
#include "world/MapPerson.h"
#include "world/Mapchip.h"

namespace game {

RouteSearch::RouteSearch() = default;

// Callers that come through here share one set of queues, records and kept floods, so a result has
// to be read before the next search runs.
RouteSearch& RouteSearch::GetInstance() {
    static RouteSearch instance;
    return instance;
}

// Sweeps the whole grid whatever its state, which gives the record of written cells a fresh start:
// empty, and known to be complete. clear_ tells Flood that the node fields are blank; the cost of
// 0 a caller then puts on the start does not disturb that.
void RouteSearch::ClearNodeData(Map& map) {
    for (Mapchip& c : map.Cells()) {
        c.cost = Mapchip::COST_UNREACHED;
        c.done = false;
        c.from = nullptr;
    }
    writtenMap_ = &map;
    writtenCells_ = map.Cells().data();
    writtenSize_ = map.Cells().size();
    writtenKnown_ = true;
    written_.clear();
    part_ = nullptr;
    floodsSeen_ = floodsAll_.load(std::memory_order_relaxed);
    clear_ = true;
}

// True while written_ and part_ together still name the cells holding node data: same map, same
// cell array and size, and no flood counted in floodsAll_ beyond those this object has seen.
bool RouteSearch::Tracks(const Map& map) const {
    return writtenKnown_ && floodsSeen_ == floodsAll_.load(std::memory_order_relaxed) && writtenMap_ == &map && writtenCells_ == map.Cells().data() &&
           writtenSize_ == map.Cells().size();
}

// Resets just the cells the floods since the last clear wrote, so a short search on a big grid is
// cheap to undo. Without a record it can rely on it sweeps the grid, since a cell left with an old
// cost or done mark could be refused by the next flood.
void RouteSearch::ClearWritten(Map& map) {
    if (!Tracks(map)) {
        ClearNodeData(map);
        return;
    }
    std::vector<Mapchip>& grid = map.Cells();
    for (uint32_t i : written_) {
        Mapchip& c = grid[i];
        c.cost = Mapchip::COST_UNREACHED;
        c.done = false;
        c.from = nullptr;
    }
    written_.clear();
    if (part_ != nullptr) {
        // A part is a kept flood's: its cells are the grid's own.
        Mapchip* const* const cells = part_->cellAt.data();
        for (size_t k = 0; k < partTail_; ++k) {
            Mapchip& c = *cells[k];
            c.cost = Mapchip::COST_UNREACHED;
            c.done = false;
            c.from = nullptr;
        }
        part_ = nullptr;
    }
    clear_ = true;
}

// Copies the first partTail_ cell indices of the kept flood into written_ and lets go of the
// pointer. It has to run before kept_ is emptied, because part_ points at an entry in there.
void RouteSearch::ListWrittenPart() {
    if (part_ == nullptr) return;
    written_.insert(written_.end(), part_->cell.begin(), part_->cell.begin() + static_cast<std::ptrdiff_t>(partTail_));
    part_ = nullptr;
}

// With no goal the flood runs until nothing more can be reached, and the rule for passers-by is
// not applied.
void RouteSearch::Search_main1(Map& map, Mapchip* start, int32_t /*isPasser*/) {
    Flood<false>(map, nullptr, start, false);
}

// The flood stops when the goal is taken from the queue, not when it is first seen, so cells
// queued but not yet taken keep a cost with done still false.
void RouteSearch::Search_main2(Map& map, Mapchip* goal, Mapchip* start, int32_t isPasser) {
    Flood<true>(map, goal, start, isPasser == 1);
}

namespace {

// The compact cell of (x, y): its open ways, its machine and what passers-by make of it.
uint8_t CompactCell(const std::vector<Mapchip>& grid, const MapTables& tables, int32_t w, int32_t h, int32_t x,
                    int32_t y) {
    const Mapchip& cell = grid[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    uint8_t m = 0;
    // Bit d is set when the neighbour lies in the grid and neither side between the two is closed;
    // for d = 1 these are the cell's side 1 and the neighbour's side 3. RunCompact relies on this
    // and makes no edge test of its own.
    for (size_t d = 0; d < 4; ++d) {
        const int32_t nx = x + GameUtil::DIRECT[d][0];
        const int32_t ny = y + GameUtil::DIRECT[d][1];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h || cell.routeNotDirect_[d] == 1) continue;
        const Mapchip& next = grid[static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx)];
        if (next.routeNotDirect_[(d + 2) % 4] == 1) continue;
        m = static_cast<uint8_t>(m | (1u << d));
    }
    if (cell.gameMachine_ != nullptr) m |= RouteSearch::CELL_MACHINE;
    // A tile id that names no row gets its own bit instead of a failing look-up here, since the
    // failure may only come once a passer-by's flood gets to that cell.
    if (cell.mapchipDataId_ == -1) m |= RouteSearch::CELL_NOPASSER;
    else if (!tables.IsTileId(cell.mapchipDataId_)) m |= RouteSearch::CELL_BADTILE;
    else if (tables.Tile(cell.mapchipDataId_).HasFlag(MapTileRow::FLAG_INSTORE)) m |= RouteSearch::CELL_NOPASSER;
    return m;
}

}  // namespace

// Rebuilds the byte grid when the map, its cell array, size, tables or route revision differ from
// those it was made from. False means some cell's address does not match its place, and the flood
// must then go over the cells themselves. A write to a side, machine or tile has to move the
// revision, or a build with NDEBUG goes on using the old bytes.
bool RouteSearch::UpdateCompact(const Map& map) {
    const std::vector<Mapchip>& grid = map.Cells();
    const MapTables& tables = map.Tables();
    const int32_t w = map.Width();
    const int32_t h = map.Height();
    const bool kept = compactMap_ == &map && compactCells_ == grid.data() && compactSize_ == grid.size() &&
                      compactW_ == w && compactH_ == h && compactTables_ == &tables &&
                      compactRevision_ == map.RouteRevision();
#ifdef NDEBUG
    if (kept) return compactUsable_;
#endif
    std::vector<uint8_t> fresh(grid.size());
    bool usable = true;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            // The floods over the cells go by the cells' own addresses: one out of place
            // leaves them to it.
            if (grid[i].address_[0] != x || grid[i].address_[1] != y) usable = false;
            fresh[i] = CompactCell(grid, tables, w, h, x, y);
        }
    if (kept) {
        // Checked builds: a routing field was written without telling the map.
        if (fresh == compact_ && usable == compactUsable_) return compactUsable_;
        std::fprintf(stderr, "route search: the cells' sides, machines or tiles changed without RoutingChanged\n");
        std::abort();
    }
    // The kept floods were run on the old bytes, so they go too; the part written from one of them
    // becomes a plain list first.
    ListWrittenPart();
    kept_.clear();
    keptBytes_ = 0;
    compact_ = std::move(fresh);
    compactMap_ = &map;
    compactCells_ = grid.data();
    compactSize_ = grid.size();
    compactW_ = w;
    compactH_ = h;
    compactTables_ = &tables;
    compactRevision_ = map.RouteRevision();
    compactUsable_ = usable;
    return usable;
}

namespace {
// Writes entries [0, tail) of a flood into the cells, the first `taken` done; cell(k) is entry
// k's cell and link(k) its link. Each entry is a different cell, so the order of the writes does
// not matter, and the loop is split where its tests change. The start keeps its cost and link.
template <class Cell, class Link>
[[gnu::always_inline]] inline void WriteEntries(const int32_t* costs, size_t tail, size_t taken, Cell cell,
                                                Link link) {
    // With tail 7 and taken 4, entries 1 to 3 get cost, link and done, and entries 4 to 6 get cost
    // and link only.
    const size_t done = std::min(taken, tail);
    if (done > 0) cell(0).done = true;
    size_t k = 1;
    for (; k < done; ++k) {
        Mapchip& c = cell(k);
        c.cost = costs[k];
        c.from = link(k);
        c.done = true;
    }
    for (; k < tail; ++k) {
        Mapchip& c = cell(k);
        c.cost = costs[k];
        c.from = link(k);
    }
}
}  // namespace

void RouteSearch::WriteBack(std::vector<Mapchip>& grid, const CompactFlood& f, size_t tail, size_t taken,
                            bool record) {
    // The flood's arrays in locals: a store into a cell could otherwise be the vectors' own
    // fields, read again each entry.
    Mapchip* const base = grid.data();
    const uint32_t* const cells = f.cell.data();
    const uint32_t* const links = f.from.data();
    WriteEntries(
        f.cost.data(), tail, taken, [&](size_t k) -> Mapchip& { return base[cells[k]]; },
        [&](size_t k) { return base + links[k]; });
    if (record) RecordWritten(f, tail, taken);
}

void RouteSearch::WriteBackKept(const CompactFlood& f, size_t tail, size_t taken, bool record) {
    // As WriteBack, with the cells and links the flood keeps as the grid's cells.
    Mapchip* const* const cells = f.cellAt.data();
    Mapchip* const* const links = f.fromAt.data();
    WriteEntries(
        f.cost.data(), tail, taken, [&](size_t k) -> Mapchip& { return *cells[k]; },
        [&](size_t k) { return links[k]; });
    if (record) RecordWritten(f, tail, taken);
}

void RouteSearch::RecordWritten(const CompactFlood& f, size_t tail, size_t taken) {
    // A kept flood's part alone is remembered as that part; anything else lists its cells.
    if (&f != &scratch_ && part_ == nullptr && written_.empty()) {
        part_ = &f;
        partTail_ = tail;
        partTaken_ = taken;
        return;
    }
    // Only one part can be held by pointer, and FloodAgain needs it to be the whole record, so a
    // further flood before the next clear turns everything into the list.
    ListWrittenPart();
    written_.insert(written_.end(), f.cell.begin(), f.cell.begin() + static_cast<std::ptrdiff_t>(tail));
}

// Cuts a whole flood down to what a run stopping at the goal would have left. With the goal at
// place 3 and tailAfter[2] = 7, seven entries were queued when it was taken as the fourth, which
// gives {7, 4}. A goal that is the start gives {1, 1}; one never reached, or UINT32_MAX for none,
// gives the whole flood.
std::array<size_t, 2> RouteSearch::PartTo(const CompactFlood& f, uint32_t goal) {
    const uint32_t p = goal < f.place.size() ? f.place[goal] : UINT32_MAX;
    if (p == UINT32_MAX) return {f.tail, f.taken};
    return {p == 0 ? size_t{1} : size_t{f.tailAfter[p - 1]}, size_t{p} + 1};
}

const RouteSearch::CompactFlood* RouteSearch::KeptFlood(std::vector<Mapchip>& grid, uint64_t key, bool passer,
                                                        uint32_t& bad) {
    constexpr size_t kKeptBudget = size_t{8} << 20;
    // Five 32-bit arrays and two pointer arrays come to 36 bytes a cell with 8-byte pointers, so a
    // grid above roughly 58,000 cells passes a quarter of the 8 MiB budget and its floods are not
    // kept. Below that, at least four fit.
    const size_t bytes = compactSize_ * (5 * sizeof(uint32_t) + 2 * sizeof(Mapchip*)) + sizeof(CompactFlood);
    if (bytes > kKeptBudget / 4) return nullptr;
    auto it = kept_.find(key);
    if (it != kept_.end()) return &it->second;
    CompactFlood f;
    f.key = key;
    // The key is twice the start index plus the passer flag: start 25 for a passer-by is 51, and
    // 51 / 2 is 25 again. A flood that meets a bad tile is not kept; the caller then runs its own,
    // which may take the goal before it gets that far.
    if (!RunCompact<false, true>(static_cast<uint32_t>(key / 2), UINT32_MAX, passer, f, bad)) return nullptr;
    Mapchip* const base = grid.data();
    f.cellAt.resize(f.tail);
    f.fromAt.resize(f.tail);
    for (size_t k = 0; k < f.tail; ++k) {
        f.cellAt[k] = base + f.cell[k];
        f.fromAt[k] = base + f.from[k];
    }
    if (keptBytes_ + bytes > kKeptBudget) {
        ListWrittenPart();
        kept_.clear();
        keptBytes_ = 0;
    }
    keptBytes_ += bytes;
    return &kept_.emplace(key, std::move(f)).first->second;
}

// Breadth-first flood over the bytes, where f.cell is both queue and result: head is the next
// entry to take, tail the next free place. Entries stand in the order they were queued, which is
// what lets the front part of a whole flood stand for a shorter run. False means a passer-by met a
// tile id without a row; bad then holds that cell's index, and tail and taken tell how far the
// flood got.
template <bool kToGoal, bool kKeep>
bool RouteSearch::RunCompact(uint32_t s, uint32_t goal, bool passer, CompactFlood& f, uint32_t& bad) {
    const size_t cap = compactSize_;
    if (f.cell.size() < cap) {
        f.cell.resize(cap);
        f.cost.resize(cap);
        f.from.resize(cap);
    }
    if constexpr (kKeep) {
        f.place.assign(cap, UINT32_MAX);
        f.tailAfter.resize(cap);
    }
    if (queued_.size() < cap) queued_.resize(cap, 0);
    // A cell counts as queued when its entry equals this flood's mark, so nothing is wiped between
    // floods. When the counter wraps to 0, the value of entries never marked, the array is zeroed
    // and marking starts again at 1.
    if (++queuedMark_ == 0) {
        std::fill(queued_.begin(), queued_.end(), 0u);
        queuedMark_ = 1;
    }
    const uint32_t mark = queuedMark_;
    const auto w = static_cast<uint32_t>(compactW_);
    uint32_t step[4];
    // Steps become index offsets modulo 2^32. In a grid 10 wide a step of (0, -1) is 4294967286,
    // and cell 25 plus that wraps to 15.
    for (size_t d = 0; d < 4; ++d)
        step[d] = static_cast<uint32_t>(GameUtil::DIRECT[d][1]) * w + static_cast<uint32_t>(GameUtil::DIRECT[d][0]);
    const uint8_t* const cells = compact_.data();
    uint32_t* const q = f.cell.data();
    int32_t* const qc = f.cost.data();
    uint32_t* const qf = f.from.data();
    uint32_t* const seen = queued_.data();
    const uint8_t noPass = passer ? (CELL_NOPASSER | CELL_BADTILE) : 0;

    q[0] = s;
    qc[0] = 0;
    qf[0] = s;
    seen[s] = mark;
    if constexpr (kKeep) f.place[s] = 0;
    size_t head = 0;
    size_t tail = 1;
    int32_t c = ROUTECOST_ROAD;
    bool ok = true;
    while (head < tail && ok) {
        // Entries up to ringEnd lie at one distance and give their neighbours the same cost c. As
        // each ring costs more than the one before, a cell's first visit is also its cheapest and
        // it need not be queued again.
        const size_t ringEnd = tail;
        while (head < ringEnd) {
            const uint32_t i = q[head++];
            if constexpr (kToGoal) {
                // head has already moved past the goal, so taken counts it, while its neighbours
                // stay unqueued.
                if (i == goal) {
                    f.tail = tail;
                    f.taken = head;
                    return true;
                }
            }
            const uint8_t m = cells[i];
            const bool onMachine = (m & CELL_MACHINE) != 0;
            for (uint32_t d = 0; d < 4; ++d) {
                if ((m & (1u << d)) == 0) continue;
                const uint32_t n = i + step[d];  // wraps for the negative steps, as meant
                if (seen[n] == mark) continue;
                const uint8_t nm = cells[n];
                // No step leads from one machine cell to another, even within one machine, so a
                // route gets on and off a machine over cells without one.
                if (onMachine && (nm & CELL_MACHINE) != 0) continue;
                if ((nm & noPass) != 0) {
                    if ((nm & CELL_BADTILE) != 0) {
                        bad = n;
                        ok = false;
                        break;
                    }
                    continue;
                }
                seen[n] = mark;
                if constexpr (kKeep) f.place[n] = static_cast<uint32_t>(tail);
                q[tail] = n;
                qc[tail] = c;
                qf[tail] = i;
                ++tail;
            }
            if (!ok) break;
            // Notes the queue's length once entry head - 1 has spread to its neighbours; PartTo
            // reads it when the goal is the entry after that.
            if constexpr (kKeep) f.tailAfter[head - 1] = static_cast<uint32_t>(tail);
        }
        c += ROUTECOST_ROAD;
    }
    f.tail = tail;
    f.taken = head;
    return ok;
}

template <bool kToGoal>
void RouteSearch::FloodCompact(Map& map, Mapchip* goal, Mapchip* start, bool passer, bool record) {
    std::vector<Mapchip>& grid = map.Cells();
    const auto s = static_cast<uint32_t>(start - grid.data());
    // No cell has this index when there is no goal or it lies outside the grid.
    uint32_t goalIndex = UINT32_MAX;
    if (kToGoal && goal != nullptr && map.InMap(goal->address_[0], goal->address_[1]))
        goalIndex = static_cast<uint32_t>(goal->address_[1]) * static_cast<uint32_t>(compactW_) +
                    static_cast<uint32_t>(goal->address_[0]);
    uint32_t bad = 0;

    // The same starts come back often (the machines, the entrances): their whole floods are
    // kept while the grid stands, and a flood to a goal is the part of one up to the goal.
    if (const CompactFlood* f = KeptFlood(grid, uint64_t{s} * 2 + (passer ? 1 : 0), passer, bad)) {
        const auto [tail, taken] = kToGoal ? PartTo(*f, goalIndex) : std::array<size_t, 2>{f->tail, f->taken};
        WriteBackKept(*f, tail, taken, record);
        return;
    }
    if (!RunCompact<kToGoal, false>(s, goalIndex, passer, scratch_, bad)) {
        // The tile look-up fails here, as it would on the cells themselves.
        WriteBack(grid, scratch_, scratch_.tail, scratch_.taken, record);
        (void)map.Tables().Tile(grid[bad].mapchipDataId_);
    }
    WriteBack(grid, scratch_, scratch_.tail, scratch_.taken, record);
}

// Floods over the bytes when it may and over the cells otherwise, with the same cost, done and
// from as the outcome. The record of written cells is settled before either runs, so that a flood
// ending in an exception can still be cleared.
template <bool kToGoal>
void RouteSearch::Flood(Map& map, Mapchip* goal, Mapchip* start, bool passer) {
    if (start == nullptr) throw tfw::NullReferenceException(tfw::String("route search: no start cell"));
    std::vector<Mapchip>& grid = map.Cells();
    const size_t cap = grid.size();
    const int32_t w = map.Width();
    const int32_t h = map.Height();
    const MapTables& tables = map.Tables();
    // Straight after this search's clear nobody else wrote node data: the compact flood may run.
    const bool clear = clear_ && floodsSeen_ == floodsAll_.load(std::memory_order_relaxed);
    clear_ = false;

    // No cell has this address when there is no goal.
    const int32_t goalX = goal != nullptr ? goal->address_[0] : -1;
    const int32_t goalY = goal != nullptr ? goal->address_[1] : -1;
    // The cells written are the ones queued (the start and each cell given a cost).
    const bool track = Tracks(map);
    // A flood this object did not count may have written cells it never listed, so the record is
    // given up and the next clear sweeps the grid. The count is then taken as seen, this flood
    // included, which is why clear and track are worked out above.
    if (floodsSeen_ != floodsAll_.load(std::memory_order_relaxed)) writtenKnown_ = false;
    floodsSeen_ = floodsAll_.fetch_add(1, std::memory_order_relaxed) + 1;
    // Floods without a clear between them keep adding to the list, repeats included. Once it is
    // longer than the grid, say 401 entries for 400 cells, a sweep is no more work, so the list is
    // dropped.
    if (track && written_.size() + cap > 2 * cap) {
        writtenKnown_ = false;
        written_.clear();
        part_ = nullptr;
    }
    Mapchip* const base = grid.data();
    const bool inGrid = start >= base && start < base + cap;
    if (track && !inGrid) writtenKnown_ = false;  // a cell of another grid
    const bool record = track && writtenKnown_;
    // The bytes know nothing of costs or done marks already in the cells, so they serve only
    // straight after a clear. A second flood without one must go over the cells, where the old
    // values hold it back.
    if (useCompact_ && clear && inGrid && w > 0 && h > 0 && cap == static_cast<size_t>(w) * static_cast<size_t>(h) &&
        cap < UINT32_MAX && UpdateCompact(map)) {
        FloodCompact<kToGoal>(map, goal, start, passer, record);
        return;
    }
    if (routeQueue_.size() < cap) routeQueue_.resize(cap);
    if (record) written_.push_back(static_cast<uint32_t>(start - base));
    routeQueueIndex_ = 0;
    routeQueue_[0] = start;
    routeQueueSize_ = 1;
    int32_t c = ROUTECOST_ROAD;
    while (routeQueueSize_ > 0) {
        // n is the queue's length when the ring begins, so cells queued meanwhile wait for the
        // next ring and its higher cost.
        for (size_t n = routeQueueSize_; n > 0; --n) {
            Mapchip* cell = routeQueue_[routeQueueIndex_];
            if (++routeQueueIndex_ == cap) routeQueueIndex_ = 0;
            --routeQueueSize_;
            cell->done = true;
            const int32_t cx = cell->address_[0];
            const int32_t cy = cell->address_[1];
            if constexpr (kToGoal) {
                if (cx == goalX && cy == goalY) return;
            }
            for (int d = 0; d < 4; ++d) {
                if (cell->routeNotDirect_[static_cast<size_t>(d)] == 1) continue;
                const int32_t nx = cx + GameUtil::DIRECT[static_cast<size_t>(d)][0];
                const int32_t ny = cy + GameUtil::DIRECT[static_cast<size_t>(d)][1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                Mapchip* next = &grid[static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx)];
                if (next->done) continue;
                if (cell->gameMachine_ != nullptr && next->gameMachine_ != nullptr) continue;
                if (next->routeNotDirect_[static_cast<size_t>((d + 2) % 4)] == 1) continue;
                // Refuses a cell that already has this cost or a lower one, which also keeps two
                // cells of one ring from queuing the same neighbour twice.
                if (c >= next->cost) continue;
                if constexpr (kToGoal) {
                    // Passers-by stay out of the store; a cell without a tile is no way either.
                    // (Asked last: a cell reached already needs no tile look-up.)
                    if (passer && (next->mapchipDataId_ == -1 ||
                                   tables.Tile(next->mapchipDataId_).HasFlag(MapTileRow::FLAG_INSTORE)))
                        continue;
                }
                next->cost = c;
                next->from = cell;
                if (record) written_.push_back(static_cast<uint32_t>(next - base));
                // Every cell is queued at most once, so the ring never fills; guard it all the same.
                if (routeQueueSize_ >= cap)
                    throw tfw::InvalidOperationException(tfw::String("route search: queue full"));
                // The free slot wraps round: with cap 5, index 4 and 2 cells queued it is 6 - 5 =
                // 1.
                size_t slot = routeQueueIndex_ + routeQueueSize_;
                if (slot >= cap) slot -= cap;
                routeQueue_[slot] = next;
                ++routeQueueSize_;
            }
        }
        c += ROUTECOST_ROAD;
    }
}

// Only empties the person's route and leaves the links for SetRouteData to trace. Exceptions are
// logged and go no further; with a null start the node fields end up cleared and no cell is
// reached.
void RouteSearch::RouteSearchMain2(Map& map, MapPerson& human, Mapchip* start, Mapchip* goal, int32_t /*goMode*/) {
    human.RouteData().clear();
    human.SetRouteIndex(0);
    try {
        const bool passer = human.CharaType() == MapPerson::CHARATYPE_PASSER;
        if (start != nullptr && FloodAgain(map, goal, start, passer)) return;
        ClearWritten(map);
        if (start == nullptr) throw tfw::NullReferenceException(tfw::String("route search: no start cell"));
        start->cost = 0;
        proc_time1 = tfw::JSystem::CurrentTimeMillis();
        Search_main2(map, goal, start, passer ? 1 : 0);
        proc_time2 = tfw::JSystem::CurrentTimeMillis();
        cal_procTime = proc_time2 - proc_time1;
    } catch (...) {
        tfw::Log::Info(tfw::String("RouteSearchMain2"), std::current_exception());
    }
}

// Turns the last flood's part into the one for a new goal when start and passer flag are the same,
// writing only the difference. False means the cells' node fields are untouched and the caller has
// to clear and flood.
bool RouteSearch::FloodAgain(Map& map, Mapchip* goal, Mapchip* start, bool passer) {
    if (part_ == nullptr || !written_.empty() || !useCompact_ || !Tracks(map)) return false;
    std::vector<Mapchip>& grid = map.Cells();
    Mapchip* const base = grid.data();
    const size_t cap = grid.size();
    if (start < base || start >= base + cap) return false;
    // part_ is tested again after UpdateCompact because a changed grid makes that call empty the
    // kept floods and drop the pointer.
    const uint64_t key = uint64_t(start - base) * 2 + (passer ? 1 : 0);
    // The kept floods stand while the grid does; with the grid changed the part goes to the list.
    if (key != part_->key || !map.IsBound() || !UpdateCompact(map) || part_ == nullptr) return false;
    const CompactFlood& f = *part_;

    // As the clear, the start's cost and the flood would leave them (see Flood).
    start->cost = 0;
    proc_time1 = tfw::JSystem::CurrentTimeMillis();
    floodsSeen_ = floodsAll_.fetch_add(1, std::memory_order_relaxed) + 1;
    clear_ = false;
    uint32_t goalIndex = UINT32_MAX;
    if (goal != nullptr && map.InMap(goal->address_[0], goal->address_[1]))
        goalIndex = static_cast<uint32_t>(goal->address_[1]) * static_cast<uint32_t>(compactW_) +
                    static_cast<uint32_t>(goal->address_[0]);
    const auto [tail, taken] = PartTo(f, goalIndex);
    // Going from {12, 5} to {20, 9}, entries 5 to 8 become done and 12 to 19 are written. Going
    // back, 5 to 8 lose their done mark and 12 to 19 are reset.
    const size_t both = std::min(tail, partTail_);
    // Entries both parts hold keep cost and link; only whether they were taken may differ.
    Mapchip* const* const cells = f.cellAt.data();
    for (size_t k = std::min(taken, partTaken_); k < std::max(taken, partTaken_) && k < both; ++k)
        cells[k]->done = k < taken;
    for (size_t k = both; k < partTail_; ++k) {
        Mapchip& c = *cells[k];
        c.cost = Mapchip::COST_UNREACHED;
        c.done = false;
        c.from = nullptr;
    }
    for (size_t k = both; k < tail; ++k) {
        Mapchip& c = *cells[k];
        c.cost = f.cost[k];
        c.from = f.fromAt[k];
        c.done = k < taken;
    }
    partTail_ = tail;
    partTaken_ = taken;
    proc_time2 = tfw::JSystem::CurrentTimeMillis();
    cal_procTime = proc_time2 - proc_time1;
    return true;
}

// Follows the from links from goal to start and puts the cells ahead of what the route already
// holds: links C to B to A, with A the start, add B, C. The start is left out, so a goal equal to
// it gives true and no cells. False means the chain ended before the start; the cells passed are
// stored all the same, even if that is the goal alone.
bool RouteSearch::SetRouteData(MapPerson& human, Mapchip* start, Mapchip* goal) {
    error_line = 0;
    loop_cnt = 0;
    std::vector<MapPerson::Address>& route = human.RouteData();
    // Traced from the goal back; put in front of the route in walking order.
    std::vector<MapPerson::Address>& traced = traced_;
    traced.clear();
    auto commit = [&] { route.insert(route.begin(), traced.rbegin(), traced.rend()); };
    // A chain longer than the grid runs in a loop (links left from another search).
    const Mapchip* any = goal != nullptr ? goal : start;
    const int32_t limit = any != nullptr ? static_cast<int32_t>(any->map_->Cells().size()) : 0;
    for (Mapchip* cell = goal; cell != nullptr;) {
        error_line = 1;
        if (cell == start) {
            error_line = 5;
            commit();
            // Its caller sets the person's target next: the map tells the person's world.
            if (start->map_ != nullptr) start->map_->NoteRouted(human.Handle());
            return true;
        }
        error_line = 2;
        traced.push_back(cell->address_);
        error_line = 3;
        cell = cell->from;
        error_line = 4;
        // A path visits no cell twice, so on a grid of 400 cells the 401st link proves a loop.
        if (++loop_cnt > limit) {
            commit();
            throw tfw::InvalidOperationException(tfw::String("route trace-back: the links run in a loop"));
        }
    }
    commit();
    return false;
}

// Floods from the start without a goal and lists the cells the person could head for, cheapest
// first. The list returned is the member itself, so the next call overwrites it. A failure is only
// logged, and the list then holds what was gathered before it.
const std::vector<Mapchip*>& RouteSearch::RouteSearchMain1(Map& map, MapPerson& human, Mapchip* start,
                                                          int32_t goMode, int32_t /*limitCost*/) {
    human.RouteData().clear();
    human.SetRouteIndex(0);
    vec_moveMapchip.clear();
    try {
        ClearNodeData(map);
        if (start == nullptr) throw tfw::NullReferenceException(tfw::String("route search: no start cell"));
        start->cost = 0;
        proc_time1 = tfw::JSystem::CurrentTimeMillis();
        Search_main1(map, start, 0);
        proc_time2 = tfw::JSystem::CurrentTimeMillis();
        cal_procTime = proc_time2 - proc_time1;

        const MapPerson::Address own = human.CellAddress();
        const Mapchip* ownCell = map.GetMapchip(own[0], own[1]);
        const bool onMachine = ownCell != nullptr && ownCell->gameMachine_ != nullptr;
        for (Mapchip& c : map.Cells()) {
            if (c.cost == Mapchip::COST_UNREACHED || &c == ownCell) continue;
            // Mode 3 gathers reached road cells. Other modes gather reached cells of machines not
            // under construction, so a machine of several cells can be listed more than once.
            if (goMode == 3) {
                const MapTileRow* row = c.GetMapchipData();
                if (row != nullptr && row->HasFlag(MapTileRow::FLAG_ROAD)) vec_moveMapchip.push_back(&c);
                continue;
            }
            const MapMachine* m = c.gameMachine_;
            if (m == nullptr || m->State() == MapMachine::STATE_BUILD) continue;
            // Someone standing on a machine cell is not sent to the machine they used last; from a
            // cell without a machine it may be chosen again.
            if (onMachine && m->Uid() == human.LastUseTenantUID()) continue;
            vec_moveMapchip.push_back(&c);
        }
        // The start can differ from the person's own cell skipped above, so it is taken out
        // separately.
        for (auto it = vec_moveMapchip.begin(); it != vec_moveMapchip.end(); ++it) {
            if (*it == start) {
                vec_moveMapchip.erase(it);
                break;
            }
        }
        // Swaps only on a strictly smaller cost, so equal costs keep their row order.
        const size_t n = vec_moveMapchip.size();
        for (size_t p = 0; p + 1 < n; ++p)
            for (size_t q = n - 1; q > p; --q)
                if (vec_moveMapchip[q]->cost < vec_moveMapchip[p]->cost) std::swap(vec_moveMapchip[p], vec_moveMapchip[q]);
    } catch (...) {
        tfw::Log::Info(tfw::String("RouteSearchMain1"), std::current_exception());
    }
    return vec_moveMapchip;
}

// Returns the cheapest reached cell not yet taken, the first in grid order on a tie. It is null
// when none is left, as an unreached cell's cost is not below the starting bound.
Mapchip* RouteSearch::GetMinNode(Map& map) {
    Mapchip* best = nullptr;
    int32_t bestCost = Mapchip::COST_UNREACHED;
    for (Mapchip& c : map.Cells()) {
        if (!c.done && c.cost < bestCost) {
            best = &c;
            bestCost = c.cost;
        }
    }
    return best;
}

// Sets FLG_NOT_GOTHROUGH on machines with no cell reached from entrance 0 and clears it on the
// others, keeping the remaining flag bits. One reached cell is enough.
void RouteSearch::SetTenantRoute(Map& map, const std::vector<MapMachine*>& machines) {
    try {
        // The clear comes before the entrance checks: if one of them throws, the cells are all
        // unreached and the loop below flags each machine in the list.
        ClearNodeData(map);
        if (map.appearPoint_.empty()) throw tfw::InvalidOperationException(tfw::String("map: no entrance"));
        const auto& e = map.appearPoint_[0];
        Mapchip* start = map.GetMapchip(e[0], e[1]);
        if (start == nullptr) throw tfw::InvalidOperationException(tfw::String("map: entrance 0 outside the grid"));
        start->cost = 0;
        Search_main1(map, start, 0);
    } catch (...) {
        tfw::Log::Info(tfw::String("SetTenantRoute"), std::current_exception());
    }
    for (MapMachine* m : machines) {
        if (m == nullptr) continue;
        int32_t flag = m->Flag() & ~MapMachine::FLG_NOT_GOTHROUGH;
        bool reached = false;
        for (const Mapchip* c : m->Mapchips())
            if (c != nullptr && c->cost != Mapchip::COST_UNREACHED) reached = true;
        if (!reached) flag |= MapMachine::FLG_NOT_GOTHROUGH;
        m->SetFlag(flag);
    }
}

}  // namespace game
