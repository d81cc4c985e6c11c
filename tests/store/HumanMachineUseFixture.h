#pragma once
// People at real machines: the machine fixture's kinds, titles and 8x8 floor map, plus guest
// rows, map-chip rows, the store's person list and the people's answers to the machines
// (HumanGameMachineWorld over the fixture's logging world). Screen calls are recorded.

#include <memory>
#include <string>
#include <vector>

#include "GameMachineFixture.h"
#include "gamedata/GuestData.h"
#include "gamedata/MapchipData.h"
#include "store/Group.h"
#include "store/Human.h"
#include "store/HumanGameMachineWorld.h"
#include "store/HumanScreen.h"
#include "store/HumanWorld.h"

namespace game::test {

/// Records what people show on the screen.
class RecordingHumanScreen : public HumanScreen {
public:
    std::vector<GameObject> objects;
    std::vector<std::string> effects;
    void AddEffectAnime(int32_t id, int32_t sx, int32_t sy) override {
        effects.push_back("anime " + std::to_string(id) + " at " + std::to_string(sx) + "," + std::to_string(sy));
    }
    void AddEffectVStop(int32_t id, int32_t, int32_t, int32_t, int32_t value, int32_t value2) override {
        effects.push_back("vstop " + std::to_string(id) + " " + std::to_string(value) + " " + std::to_string(value2));
    }
    void AddPopupMessageLvUp(int32_t popupId, int32_t guestId) override {
        effects.push_back("lvup " + std::to_string(popupId) + " guest " + std::to_string(guestId));
    }
    void InsertGameObject(const GameObject& e) override { objects.push_back(e); }
};

class PeopleAtMachinesTest : public MachineTest {
protected:
    RowList<GuestData> guests;
    RowList<MapchipData> chips;
    HumanWorld people;
    std::vector<MapMachine*> machines;
    std::unique_ptr<HumanGameMachineWorld> peopleWorld;
    std::unique_ptr<ScopedGameMachineWorld> peopleBound;
    std::unique_ptr<ScopedGameTables> moreTables;
    RecordingHumanScreen screen;
    HumanScreen* savedScreen = nullptr;

    static constexpr int32_t kGuestRows = 4;

    void SetUp() override {
        MachineTest::SetUp();
        for (int32_t i = 0; i < kKinds; ++i) {
            BaseGameData& k = *kinds[static_cast<size_t>(i)];
            k.capacityNum_ = 1;
            k.capacityGroupNum_ = 1;
            k.mapchipDataId_ = i;
            k.playInfo_ = HumanMachine::PLAYINFO_GAMEMACHINE;
            auto c = std::make_unique<MapchipData>();
            c->id_ = i;
            chips.push_back(std::move(c));
        }
        for (int32_t i = 0; i < kGuestRows; ++i) {
            auto g = std::make_unique<GuestData>();
            g->id_ = i;
            g->param_ = {500, 500, 50, 500};
            g->gameFavor_.assign(kKinds, 0);
            g->w_goSelect_ = {1, 1, 1, 1};
            g->gameLv_ = 1;
            guests.push_back(std::move(g));
        }
        GameTables t = GameTables::Current();
        t.guestData_ = &guests;
        t.mapchipData_ = &chips;
        moreTables = std::make_unique<ScopedGameTables>(t);
        people.SetMap(map.get());
        people.SetMachines(&machines);
        peopleWorld = std::make_unique<HumanGameMachineWorld>(people, &world);
        peopleBound = std::make_unique<ScopedGameMachineWorld>(*peopleWorld);
        savedScreen = HumanScreen::Bind(&screen);
    }

    void TearDown() override {
        HumanScreen::Bind(savedScreen);
        people.Clear();
        peopleBound.reset();
        peopleWorld.reset();
        moreTables.reset();
        MachineTest::TearDown();
    }

    GameMachine& Put(int32_t kind, int32_t x, int32_t y) {
        GameMachine& m = Place(kind, x, y);
        machines = GameMachine::MapMachines();
        return m;
    }

    /// A guest (or clerk) of guest row `row` at the centre of cell (x, y), alone in a new group.
    Human& Person(int32_t x, int32_t y, int32_t row = 0, int32_t type = Human::CHARATYPE_GUEST) {
        auto h = std::make_unique<Human>();
        h->Init(type, Human::GetHumanUniqueId(people), row);
        Map::GetGlobalPosFromAddressCenter(x, y, h->pos_);
        h->address_ = {x, y};
        Human& p = people.AddHuman(std::move(h));
        people.FormGroup({&p});
        return p;
    }

    /// A person standing at the machine's entry cell, as if it had walked there.
    Human& AtMachine(GameMachine& m, int32_t row = 0) {
        const auto cell = m.Mapchips()[0]->address_;
        Human& h = Person(cell[0], cell[1], row);
        h.SetCharaUseTenantData(*m.Mapchips()[0]);
        return h;
    }

    /// Two groups of two at the machine's entry (a1 leads a2, b1 leads b2) and c1 alone.
    struct TwoPairsAndOne {
        Human &a1, &a2, &b1, &b2, &c1;
    };
    TwoPairsAndOne TwoPairsAndOneAt(GameMachine& m) {
        Human& a1 = AtMachine(m, 0);
        Human& a2 = AtMachine(m, 1);
        people.FormGroup({&a1, &a2});
        Human& b1 = AtMachine(m, 2);
        Human& b2 = AtMachine(m, 3);
        people.FormGroup({&b1, &b2});
        return {a1, a2, b1, b2, AtMachine(m, 0)};
    }

    /// One store pass over the people and the machines; people who leave are removed.
    void Pass() {
        for (int32_t i = 0; i < people.HumanListCount(); ++i) people.HumanAt(i).Control();
        for (int32_t i = 0; i < people.HumanListCount();) {
            if (people.HumanAt(i).Update()) people.RemoveHuman(&people.HumanAt(i));
            else ++i;
        }
        for (int32_t i = 0; i < GameMachine::Count(); ++i) GameMachine::At(i).Update();
    }

    int64_t MoneyPaid() const { return world.money; }
};

}  // namespace game::test
