#pragma once
// The least store the table rows need, as plain fields: a title list, the frame counter, the
// save's week and quality, the event flag word and the titles shown on machines. Tests bind one
// with ScopedStoreLinks where no store state runs (the game binds the store's own).

#include <cstdint>
#include <set>

#include "gamedata/GameData.h"
#include "gamedata/StoreLinks.h"

namespace game {

class PlainStoreLinks : public StoreLinks {
public:
    int32_t FrameCount() const override { return frameCount_; }
    int32_t SaveWeek() const override { return week_; }
    int32_t SaveQuality() const override { return quality_; }
    bool IsEventFlag(int32_t bits) const override { return (eventFlag_ & bits) != 0; }
    RowList<GameData>* GameDataList() override { return &gameDataList_; }
    bool IsGameDataShown(const GameData& title) const override { return shownUids_.count(title.uid_) != 0; }

    int32_t frameCount_ = 0;
    int32_t week_ = 0;
    int32_t quality_ = 0;
    int32_t eventFlag_ = 0;
    RowList<GameData> gameDataList_;
    std::set<int32_t> shownUids_;  // uids of the titles some machine shows
};

}  // namespace game
