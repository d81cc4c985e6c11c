#pragma once
// A small store for people tests: a fixture map, machines with the people's side, and the
// world that owns the people and groups. The random stream is seeded and put back afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/JRandom.h"
#include "gamedata/GameUtil.h"
#include "store/Group.h"
#include "store/Human.h"
#include "store/HumanMachine.h"
#include "store/HumanWorld.h"
#include "world/MapFixture.h"

namespace game::test {

/// A machine that answers for its kind and records its queue.
class HumanMachineStandIn : public HumanMachine {
public:
    HumanMachineStandIn(int32_t uid, int32_t kind, int32_t playHow) : uid_(uid), kind_(kind), playHow_(playHow) {}
    int32_t Uid() const override { return uid_; }
    int32_t BaseGameDataId() const override { return kind_; }
    int32_t State() const override { return state_; }
    int32_t Flag() const override { return flag_; }
    void SetFlag(int32_t f) override { flag_ = f; }
    const std::vector<Mapchip*>& Mapchips() const override { return cells_; }
    int32_t PlayHow() const override { return playHow_; }
    int32_t PlayInfo() const override { return playInfo_; }
    bool IsCreanGameLackPrize() const override { return lackPrize_; }
    int32_t SetHumanSelectRateValue(const Human&, bool) override { return weight_; }
    bool IsLineNoTaken(int32_t no) const override {
        for (int32_t n : lineNos_)
            if (n == no) return true;
        return false;
    }
    void AddLineList(Human& h) override { lineNos_.push_back(h.lineNo_); }
    void RemoveGameMachineUseHuman(Human&) override { ++removed_; }

    int32_t uid_, kind_, playHow_;
    int32_t state_ = STATE_NORMAL;
    int32_t flag_ = 0;
    int32_t weight_ = 10;
    int32_t playInfo_ = PLAYINFO_GAMEMACHINE;
    bool lackPrize_ = false;
    int32_t removed_ = 0;
    std::vector<int32_t> lineNos_;
    std::vector<Mapchip*> cells_;
};

/// Seeds the one random stream for a test and restores it after.
class SeededRandom {
public:
    explicit SeededRandom(int64_t seed) : saved_(GameUtil::GetRandom()) { GameUtil::SetSeed(seed); }
    ~SeededRandom() { GameUtil::GetRandom() = saved_; }

private:
    tfw::JRandom saved_;
};

struct HumanStore {
    MapWorld mapWorld;
    HumanWorld world;
    std::vector<std::unique_ptr<HumanMachineStandIn>> owned;
    std::vector<MapMachine*> machines;
    SeededRandom seed{29};

    /// Loads a picture map (game row 0 first) with its entrances and binds it.
    explicit HumanStore(const std::vector<std::string>& rows, std::vector<MapFile::Address> entrances) {
        mapWorld.Load(PictureFile(rows, std::move(entrances)));
        world.SetMap(mapWorld.map.get());
        world.SetMachines(&machines);
    }

    Map& map() { return *mapWorld.map; }

    /// A finished machine of facility 1 (the crane tile) on cell (x, y).
    HumanMachineStandIn& Machine(int32_t x, int32_t y, int32_t playHow = HumanMachine::PLAYHOW_GAMEPLAY) {
        auto m = std::make_unique<HumanMachineStandIn>(100 + static_cast<int32_t>(owned.size()), 1, playHow);
        Mapchip& c = mapWorld.At(x, y);
        c.BuildGameMachine(m.get(), 1, 0);
        m->cells_.push_back(&c);
        machines.push_back(m.get());
        owned.push_back(std::move(m));
        return *owned.back();
    }

    /// A person of a kind (and guest row) standing at the centre of cell (x, y), alone in a new
    /// group.
    Human& Person(int32_t x, int32_t y, int32_t charaType = Human::CHARATYPE_GUEST, int32_t guestRow = 0) {
        auto h = std::make_unique<Human>();
        h->Init(charaType, Human::GetHumanUniqueId(world), guestRow);
        Map::GetGlobalPosFromAddressCenter(x, y, h->pos_);
        h->address_ = {x, y};
        Human& p = world.AddHuman(std::move(h));
        world.FormGroup({&p});
        return p;
    }
};

}  // namespace game::test
