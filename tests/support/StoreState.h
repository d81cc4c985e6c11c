#pragma once
// What a player would call "the same store", read off the running game: its name, money and
// date, every machine (kind, place, facing, state, records), every person (who, where, doing
// what), the map's cells, and the whole game image as the save writes it.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteArrayOutputStream.h"
#include "core/Property.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "world/Map.h"

namespace gametest {

struct StoreState {
    std::string name;
    int64_t money = 0;
    std::array<int32_t, 4> date{};  // year, month, week, time of the week
    /// uid, kind, x, y, facing, inversion, state, then the month records and their total.
    std::vector<std::vector<int32_t>> machines;
    /// uid, kind, state, move state, cell x, y, position x, y, z (1/100 pixel).
    std::vector<std::vector<int32_t>> people;
    std::vector<uint8_t> map;
    std::vector<uint8_t> image;

    static StoreState Read() {
        StoreState s;
        game::AppData& app = *game::AppData::GetInstance();
        if (!app.save_) {
            ADD_FAILURE() << "no game is running";
            return s;
        }
        s.name = app.save_->strs->at(game::AppData::SAVES_NAME).ToUtf8();
        s.money = app.save_->lngs->at(game::AppData::SAVEL_MONEY);
        const std::vector<int32_t>& ints = *app.save_->ints;
        s.date = {ints.at(game::AppData::SAVEI_YEAR), ints.at(game::AppData::SAVEI_MONTH),
                  ints.at(game::AppData::SAVEI_WEEK), ints.at(game::AppData::SAVEI_TIME)};
        game::UserData* u = game::UserData::GetInstance();
        for (int32_t i = 0; i < u->gameMachineList_.Size(); ++i) {
            const game::GameMachine* m = u->gameMachineList_.ElementAt(i);
            if (m == nullptr) continue;
            std::vector<int32_t> row{m->uid_,          m->baseGameDataId_, m->baseAddress_[0], m->baseAddress_[1],
                                     m->mapchipFrame_, m->inversion_,      m->state_};
            for (const auto& month : m->records_) row.insert(row.end(), month.begin(), month.end());
            row.push_back(m->recordsTotal_);
            s.machines.push_back(std::move(row));
        }
        game::GameSaveWorld* world = game::AppData::SaveWorld();
        if (world == nullptr) {
            ADD_FAILURE() << "no game world is bound";
            return s;
        }
        const game::HumanWorld& people = world->People();
        auto hundredths = [](float v) { return static_cast<int32_t>(std::lround(v * 100.0f)); };
        for (int32_t i = 0; i < people.HumanListCount(); ++i) {
            const game::Human& h = people.HumanAt(i);
            s.people.push_back({h.uid_, h.charaType_, h.state_, h.moveState_, h.address_[0], h.address_[1],
                                hundredths(h.pos_.GetX()), hundredths(h.pos_.GetY()), hundredths(h.pos_.GetZ())});
        }
        if (const game::Map* map = world->CurrentMap()) {
            tfw::ByteArrayOutputStream out;
            map->Serialize(out, game::GameMachine::MapMachines());
            s.map.assign(out.View().begin(), out.View().end());
        }
        tfw::Property image(*app.save_);
        int32_t line = 0;
        game::GameSaveBlocks::Write(image, line);
        const tfw::ByteArray bytes = image.ToByteArray();
        s.image.assign(bytes.begin(), bytes.end());
        return s;
    }

    /// Field by field, so that a difference says where it is.
    static void ExpectSame(const StoreState& before, const StoreState& after) {
        EXPECT_EQ(after.name, before.name);
        EXPECT_EQ(after.money, before.money);
        EXPECT_EQ(after.date, before.date);
        EXPECT_EQ(after.machines.size(), before.machines.size());
        EXPECT_EQ(after.machines, before.machines);
        EXPECT_EQ(after.people.size(), before.people.size());
        EXPECT_EQ(after.people, before.people);
        EXPECT_FALSE(before.map.empty());
        EXPECT_TRUE(after.map == before.map) << "the map's cells differ";
        EXPECT_TRUE(after.image == before.image) << "the game image differs";
    }
};

/// The bound game world with a look at the moment a game has been loaded or started into it,
/// before the game screen's first pass moves anything (the continue and the screen's first
/// update fall in one frame). Bound for its lifetime; everything else goes to the real world.
class GameWorldTap : public game::GameSaveWorld {
public:
    explicit GameWorldTap(std::function<void(bool loaded)> replaced)
        : inner_(game::AppData::SaveWorld()), replaced_(std::move(replaced)) {
        game::AppData::SetSaveWorld(this);
    }
    ~GameWorldTap() override { game::AppData::SetSaveWorld(inner_); }
    GameWorldTap(const GameWorldTap&) = delete;
    GameWorldTap& operator=(const GameWorldTap&) = delete;

    game::Map* CurrentMap() override { return inner_->CurrentMap(); }
    std::unique_ptr<game::Map> SwapMap(std::unique_ptr<game::Map> map) override {
        return inner_->SwapMap(std::move(map));
    }
    game::MapEnv Env() override { return inner_->Env(); }
    game::MapBuilder& Builder() override { return inner_->Builder(); }
    game::HumanWorld& People() override { return inner_->People(); }
    game::Camera& GetCamera() override { return inner_->GetCamera(); }
    void MachinesReplaced() override { inner_->MachinesReplaced(); }
    void GameReplaced(bool loaded) override {
        inner_->GameReplaced(loaded);
        replaced_(loaded);
    }

private:
    game::GameSaveWorld* inner_;
    std::function<void(bool)> replaced_;
};

}  // namespace gametest
