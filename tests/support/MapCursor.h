#pragma once
// The game screen's cursor as a player moves it by keys: held arrows towards a cell of the map,
// and the empty floor cells where a machine fits. Shared by the game's played tests.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "host/KeyCode.h"
#include "screen/GameForm.h"
#include "store/GameMachine.h"
#include "support/HeadlessGame.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace gametest {

using MapAddress = std::array<int32_t, 2>;

/// The cell under the camera's cursor.
inline MapAddress CameraCell() {
    return {game::Camera::camera_address[0], game::Camera::camera_address[1]};
}

/// Where the cell's centre stands on the screen.
inline MapAddress CellOnScreen(const MapAddress& a) {
    tfw::m3d4::util3d::Vector3D g;
    game::Map::GetGlobalPosFromAddressCenter(a[0], a[1], g);
    MapAddress s{};
    game::Camera::ConvertGlobalToScreen(g, s);
    return s;
}

/// The cursor can be brought onto the cell (the camera keeps the cursor inside its rectangle).
inline bool CursorReaches(const MapAddress& a) {
    const MapAddress s = CellOnScreen(a);
    const auto& r = game::Camera::CAMERA_RECT;
    return s[0] >= r[0][0] + 8 && s[0] <= r[1][0] - 8 && s[1] >= r[1][1] + 8 && s[1] <= r[0][1] - 32;
}

/// Holds the arrow keys that bring the cursor towards the cell's centre (short taps near it) until
/// the camera cell is the cell, for at most `limit` frames; `before` runs before each frame and
/// stops the walk by answering false. The keys are released at the end, with one frame more.
/// True when the cursor is on the cell.
inline bool WalkCursor(EventFeeder& feeder, const MapAddress& target, int limit,
                       const std::function<bool()>& before, const std::function<void()>& frame) {
    const MapAddress goal = CellOnScreen(target);
    std::vector<int32_t> held;
    auto event = [&feeder](host::HostEventType type, int32_t k) {
        host::HostEvent e;
        e.type = type;
        e.key = k;
        feeder.Queue(e);
    };
    auto hold = [&](const std::vector<int32_t>& keys) {
        for (int32_t k : held)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) event(host::HostEventType::KeyUp, k);
        for (int32_t k : keys)
            if (std::find(held.begin(), held.end(), k) == held.end()) event(host::HostEventType::KeyDown, k);
        held = keys;
    };
    namespace key = host::key;
    for (int i = 0; i < limit; ++i) {
        if (CameraCell() == target && held.empty()) return true;
        if (!before()) break;
        const float dx = static_cast<float>(goal[0]) - game::Camera::cursor_pos.GetX();
        const float dy = static_cast<float>(goal[1]) - game::Camera::cursor_pos.GetY();
        std::vector<int32_t> keys;
        const bool near = std::abs(dx) < 16 && std::abs(dy) < 16;
        if (CameraCell() != target && !(near && i % 2 == 1)) {
            if (dx > 2) keys.push_back(key::Right);
            if (dx < -2) keys.push_back(key::Left);
            if (dy > 2) keys.push_back(key::Up);
            if (dy < -2) keys.push_back(key::Down);
            if (keys.empty()) keys.push_back(dx >= 0 ? key::Right : key::Left);
        }
        hold(keys);
        frame();
    }
    hold({});
    frame();
    return CameraCell() == target;
}

/// An empty floor cell of the store, in the cursor's reach, where a machine of `pattern` fits
/// with a free cell all round and none of `avoid`, the nearest to the camera cell; {-1, -1} when
/// there is none.
inline MapAddress FreeSpot(game::GameForm& screen, game::Map& map, int32_t pattern,
                           const std::vector<MapAddress>& avoid = {}) {
    MapAddress best{-1, -1};
    int64_t bestD = std::numeric_limits<int64_t>::max();
    const MapAddress cam = CameraCell();
    for (const game::Mapchip& c : map.Cells()) {
        const MapAddress a{c.X(), c.Y()};
        bool ok = CursorReaches(a);
        for (const MapAddress& p : game::GameMachine::CoveredCells(pattern, 0, a)) {
            const game::Mapchip* n = map.GetMapchip(p[0], p[1]);
            ok = ok && n != nullptr && n->GetGameMachine() == nullptr &&
                 (n->flag_ & game::Mapchip::FLAG_BUILDAREA) != 0 &&
                 screen.ChBuild(p, game::BaseGameData::TBMODE_B_TENANT, false) &&
                 std::find(avoid.begin(), avoid.end(), p) == avoid.end();
            for (int dx = -1; dx <= 1 && ok; ++dx)
                for (int dy = -1; dy <= 1 && ok; ++dy) {
                    const game::Mapchip* m = map.GetMapchip(p[0] + dx, p[1] + dy);
                    ok = m == nullptr || m->GetGameMachine() == nullptr;
                }
        }
        if (!ok) continue;
        const int64_t d = int64_t{a[0] - cam[0]} * (a[0] - cam[0]) + int64_t{a[1] - cam[1]} * (a[1] - cam[1]);
        if (d < bestD) bestD = d, best = a;
    }
    return best;
}

}  // namespace gametest
