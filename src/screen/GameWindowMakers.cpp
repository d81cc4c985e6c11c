#include "screen/GameWindowMakers.h"

#include <map>

namespace game {

namespace {
std::map<int32_t, GameWindowMakers::Maker>& Table() {
    static std::map<int32_t, GameWindowMakers::Maker> table;
    return table;
}
}  // namespace

void GameWindowMakers::Set(int32_t type, Maker maker) {
    if (maker) {
        Table()[type] = std::move(maker);
    } else {
        Table().erase(type);
    }
}

bool GameWindowMakers::Push(const GameWindowRequest& request) {
    auto it = Table().find(request.type);
    // A copy: the maker may register or remove makers while it runs.
    if (it == Table().end()) return false;
    const Maker maker = it->second;
    return maker(request);
}

bool GameWindowMakers::Has(int32_t type) { return Table().count(type) != 0; }

GameWindowMakers::Maker GameWindowMakers::Get(int32_t type) {
    auto it = Table().find(type);
    return it != Table().end() ? it->second : Maker();
}

void GameWindowMakers::Clear() { Table().clear(); }

}  // namespace game
