#include "world/RouteSearch.h"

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

RouteSearch& RouteSearch::GetInstance() {
    static RouteSearch instance;
    return instance;
}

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
    floodsSeen_ = floodsAll_.load(std::memory_order_relaxed);
}

bool RouteSearch::Tracks(const Map& map) const {
    return writtenKnown_ && floodsSeen_ == floodsAll_.load(std::memory_order_relaxed) && writtenMap_ == &map && writtenCells_ == map.Cells().data() &&
           writtenSize_ == map.Cells().size();
}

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
}

void RouteSearch::Search_main1(Map& map, Mapchip* start, int32_t /*isPasser*/) {
    Flood<false>(map, nullptr, start, false);
}

void RouteSearch::Search_main2(Map& map, Mapchip* goal, Mapchip* start, int32_t isPasser) {
    Flood<true>(map, goal, start, isPasser == 1);
}

template <bool kToGoal>
void RouteSearch::Flood(Map& map, Mapchip* goal, Mapchip* start, bool passer) {
    if (start == nullptr) throw tfw::NullReferenceException(tfw::String("route search: no start cell"));
    std::vector<Mapchip>& grid = map.Cells();
    const size_t cap = grid.size();
    if (routeQueue_.size() < cap) routeQueue_.resize(cap);
    const int32_t w = map.Width();
    const int32_t h = map.Height();
    const MapTables& tables = map.Tables();

    // No cell has this address when there is no goal.
    const int32_t goalX = goal != nullptr ? goal->address_[0] : -1;
    const int32_t goalY = goal != nullptr ? goal->address_[1] : -1;
    // The cells written are the ones queued (the start and each cell given a cost).
    const bool track = Tracks(map);
    if (floodsSeen_ != floodsAll_.load(std::memory_order_relaxed)) writtenKnown_ = false;
    floodsSeen_ = floodsAll_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (track && written_.size() + cap > 2 * cap) {
        writtenKnown_ = false;
        written_.clear();
    }
    Mapchip* const base = grid.data();
    if (track && (start < base || start >= base + cap)) writtenKnown_ = false;  // a cell of another grid
    const bool record = track && writtenKnown_;
    if (record) written_.push_back(static_cast<uint32_t>(start - base));
    routeQueueIndex_ = 0;
    routeQueue_[0] = start;
    routeQueueSize_ = 1;
    int32_t c = ROUTECOST_ROAD;
    while (routeQueueSize_ > 0) {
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
                size_t slot = routeQueueIndex_ + routeQueueSize_;
                if (slot >= cap) slot -= cap;
                routeQueue_[slot] = next;
                ++routeQueueSize_;
            }
        }
        c += ROUTECOST_ROAD;
    }
}

void RouteSearch::RouteSearchMain2(Map& map, MapPerson& human, Mapchip* start, Mapchip* goal, int32_t /*goMode*/) {
    human.RouteData().clear();
    human.SetRouteIndex(0);
    try {
        ClearWritten(map);
        if (start == nullptr) throw tfw::NullReferenceException(tfw::String("route search: no start cell"));
        start->cost = 0;
        proc_time1 = tfw::JSystem::CurrentTimeMillis();
        Search_main2(map, goal, start, human.CharaType() == MapPerson::CHARATYPE_PASSER ? 1 : 0);
        proc_time2 = tfw::JSystem::CurrentTimeMillis();
        cal_procTime = proc_time2 - proc_time1;
    } catch (...) {
        tfw::Log::Info(tfw::String("RouteSearchMain2"), std::current_exception());
    }
}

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
            return true;
        }
        error_line = 2;
        traced.push_back(cell->address_);
        error_line = 3;
        cell = cell->from;
        error_line = 4;
        if (++loop_cnt > limit) {
            commit();
            throw tfw::InvalidOperationException(tfw::String("route trace-back: the links run in a loop"));
        }
    }
    commit();
    return false;
}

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
            if (goMode == 3) {
                const MapTileRow* row = c.GetMapchipData();
                if (row != nullptr && row->HasFlag(MapTileRow::FLAG_ROAD)) vec_moveMapchip.push_back(&c);
                continue;
            }
            const MapMachine* m = c.gameMachine_;
            if (m == nullptr || m->State() == MapMachine::STATE_BUILD) continue;
            if (onMachine && m->Uid() == human.LastUseTenantUID()) continue;
            vec_moveMapchip.push_back(&c);
        }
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

void RouteSearch::SetTenantRoute(Map& map, const std::vector<MapMachine*>& machines) {
    try {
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
