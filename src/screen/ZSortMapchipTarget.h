#pragma once
// The map chips' draw target of the game screen: chips drawn now come from the map-chip pack,
// queued ones go into the depth list ZLIST_TMP (kind 2 a chip, 3 a chip with its image).

#include "gamedata/MapchipDrawTarget.h"

namespace game {

struct ScreenPacks;
class ZSortList;

class ZSortMapchipTarget final : public MapchipDrawTarget {
public:
    ZSortMapchipTarget(ZSortList& list, const ScreenPacks& packs) : list_(list), packs_(packs) {}
    void DrawFrame(tfw::ui::Graphics& g, int32_t seb, int32_t frame, int32_t x, int32_t y) override;
    void InsertGameObject(const MapObjectEntry& entry) override;

private:
    ZSortList& list_;
    const ScreenPacks& packs_;
};

}  // namespace game
