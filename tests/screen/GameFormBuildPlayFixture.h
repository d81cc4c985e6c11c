#pragma once
// The game booted on the headless host with the content pack, a new game started through the
// title, and the game screen played by keys: the cursor walked to a cell, the build window's
// lines chosen, the select and soft keys pressed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <typeinfo>
#include <string>
#include <vector>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "host/PngCodec.h"
#include "screen/GameForm.h"
#include "shell/AppDataSave.h"
#include "store/BaseGameDataBuild.h"
#include "store/GameMachine.h"
#include "support/HeadlessGame.h"
#include "windows/SubForm.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapTables.h"
#include "world/Mapchip.h"

namespace gameformtest {

using Address = std::array<int32_t, 2>;
using BGD = game::BaseGameData;
namespace key = host::key;

class BuildPlayFixture : public gametest::HeadlessGameFixture {
protected:
    void TearDown() override {
        gametest::HeadlessGameFixture::TearDown();
        BGD::buildGameData = nullptr;
        BGD::buildGameDataIndex = 0;
        BGD::firstSelectAddress = {};
        BGD::ChangeTBMode(BGD::TBMODE_B_TENANT);
    }
    /// Boot, title, an empty slot, a store name: the game screen in its main state.
    void StartNewGame() {
        BootToTitle();
        if (HasFatalFailure()) return;
        ChooseNewGame("Build Test");
        ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()) || CloseScriptWindows() > 0; }, 60));
        Frames(3);
        scriptWindows += CloseScriptWindows();
        ASSERT_NE(Map(), nullptr);
    }
    game::GameForm& Screen() { return *dynamic_cast<game::GameForm*>(Data().frmGame_.get()); }
    game::Map* Map() { return game::AppData::SaveWorld() != nullptr ? game::AppData::SaveWorld()->CurrentMap() : nullptr; }
    game::Mapchip& Cell(const Address& a) { return *Map()->GetMapchip(a[0], a[1]); }
    int64_t Money() { return Data().save_->lngs->at(game::AppData::SAVEL_MONEY); }
    static Address CameraCell() { return {game::Camera::camera_address[0], game::Camera::camera_address[1]}; }

    /// Holds the cursor keys that bring the cursor towards the cell's centre until the camera cell
    /// is the cell; taps the last steps. False when it never gets there.
    bool WalkTo(const Address& target, bool quiet = false) {
        tfw::m3d4::util3d::Vector3D g;
        game::Map::GetGlobalPosFromAddressCenter(target[0], target[1], g);
        Address goal{};
        game::Camera::ConvertGlobalToScreen(g, goal);
        std::vector<int32_t> held;
        auto hold = [&](const std::vector<int32_t>& keys) {
            for (int32_t k : held)
                if (std::find(keys.begin(), keys.end(), k) == keys.end()) Event(host::HostEventType::KeyUp, k);
            for (int32_t k : keys)
                if (std::find(held.begin(), held.end(), k) == held.end()) Event(host::HostEventType::KeyDown, k);
            held = keys;
        };
        for (int i = 0; i < (quiet ? 200 : 900); ++i) {
            if (CameraCell() == target && held.empty()) return true;
            scriptWindows += CloseScriptWindows();
            const float dx = static_cast<float>(goal[0]) - game::Camera::cursor_pos.GetX();
            const float dy = static_cast<float>(goal[1]) - game::Camera::cursor_pos.GetY();
            std::vector<int32_t> keys;
            const bool near = std::abs(dx) < 16 && std::abs(dy) < 16;
            if (CameraCell() == target) {
                keys.clear();
            } else if (near && i % 2 == 1) {
                keys.clear();  // short taps near the goal
            } else {
                if (dx > 2) keys.push_back(key::Right);
                if (dx < -2) keys.push_back(key::Left);
                if (dy > 2) keys.push_back(key::Up);
                if (dy < -2) keys.push_back(key::Down);
                if (keys.empty()) keys.push_back(dx >= 0 ? key::Right : key::Left);
            }
            hold(keys);
            engine->RunFrame();
        }
        hold({});
        Frames(1);
        if (CameraCell() != target && !quiet)
            ADD_FAILURE() << "the cursor stopped at " << CameraCell()[0] << "," << CameraCell()[1] << " on the way to "
                          << target[0] << "," << target[1] << " (cursor " << game::Camera::cursor_pos.GetX() << ","
                          << game::Camera::cursor_pos.GetY() << ", goal " << goal[0] << "," << goal[1] << ") rect "
                          << game::Camera::CAMERA_RECT[0][0] << "," << game::Camera::CAMERA_RECT[0][1] << " "
                          << game::Camera::CAMERA_RECT[1][0] << "," << game::Camera::CAMERA_RECT[1][1] << " pos "
                          << game::Camera::pos.GetX() << "," << game::Camera::pos.GetY();
        return CameraCell() == target;
    }
    void Event(host::HostEventType type, int32_t k) {
        host::HostEvent e;
        e.type = type;
        e.key = k;
        feeder.Queue(e);
    }
    /// The select key on the main screen at `cell` opens the build window (its first opening's
    /// talk read and closed); the entry (a title index or a BGD::TENANTID_ tool) is reached with
    /// the right key through the tabs, down and right inside the tab, and chosen with select. A
    /// refusal leaves the window open: the player reads its event and backs out.
    void ChooseInBuildWindow(int32_t titleIndexOrEntry) {
        scriptWindows += CloseScriptWindows();
        // The move tool is there once the store has unlocked it.
        if (titleIndexOrEntry == BGD::TENANTID_MOVE)
            game::UserData::GetInstance()->OnEventFlg(game::UserData::EVENTFLG_MOVETENANT);
        Key(key::Return);
        scriptWindows += CloseScriptWindows();
        auto* window = dynamic_cast<game::SubForm*>(Top());
        ASSERT_TRUE(window != nullptr && window->type_ == game::SubForm::TYPE_BUILD) << "no build window";
        windowShot = gametest::HeadlessGameFixture::Screen();
        int32_t tab = -1, position = -1;
        for (size_t t = 0; t < window->buildList_.size() && tab < 0; ++t)
            for (size_t p = 0; p < window->buildList_[t].size(); ++p)
                if (window->buildList_[t][p] == titleIndexOrEntry) {
                    tab = static_cast<int32_t>(t);
                    position = static_cast<int32_t>(p);
                    break;
                }
        if (tab < 0) {
            std::string lists;
            for (const auto& t : window->buildList_) {
                lists += " |";
                for (int32_t e : t) lists += " " + std::to_string(e);
            }
            // Back out, so the test goes on from the game screen.
            Key('x');
            FAIL() << "no entry for " << titleIndexOrEntry << " in" << lists;
        }
        for (int32_t i = 0; i < 2 * tab; ++i) Key(key::Right);
        EXPECT_EQ(window->page_, tab);
        for (int32_t i = 0; i < position / 2; ++i) Key(key::Down);
        if (position % 2 == 1) Key(key::Right);
        EXPECT_EQ(window->select_, position);
        Key(key::Return);
        // A refusal runs its event, whose window shows over the build window.
        scriptWindows += CloseScriptWindows();
        if (Top() == window) {
            Key('x');
            scriptWindows += CloseScriptWindows();
        }
        EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    }
    /// A key press, with any event window closed first (the player reads it and goes on).
    void Key(int32_t k) {
        scriptWindows += CloseScriptWindows();
        gametest::HeadlessGameFixture::Key(k);
    }
    /// The store's title of a facility kind.
    int32_t TitleOf(int32_t kind) {
        const auto& titles = game::UserData::GetInstance()->titles_;
        for (size_t i = 0; i < titles.size(); ++i)
            if (titles[i]->baseGameDataId_ == kind && !titles[i]->IsDevelopGameData()) return static_cast<int32_t>(i);
        ADD_FAILURE() << "no title of kind " << kind;
        return -1;
    }
    game::BaseGameData& Kind(int32_t id) { return *game::GameTables::Current().baseGameData_->at(static_cast<size_t>(id)); }
    /// The cursor can be brought onto the cell (the camera keeps the cursor inside its rectangle).
    static bool Reachable(const Address& a) {
        tfw::m3d4::util3d::Vector3D g;
        game::Map::GetGlobalPosFromAddressCenter(a[0], a[1], g);
        Address s{};
        game::Camera::ConvertGlobalToScreen(g, s);
        const auto& r = game::Camera::CAMERA_RECT;
        return s[0] >= r[0][0] + 8 && s[0] <= r[1][0] - 8 && s[1] >= r[1][1] + 8 && s[1] <= r[0][1] - 32;
    }
    /// Bare build-area floor: no machine, takes road, does not carry `road` yet.
    bool Layable(const Address& a, int32_t road) {
        const game::Mapchip* n = Map()->GetMapchip(a[0], a[1]);
        return n != nullptr && Reachable(a) && n->GetGameMachine() == nullptr && (n->flag_ & game::Mapchip::FLAG_BUILDAREA) != 0 &&
               n->GetMapchipData()->HasFlag(game::MapTileRow::FLAG_BUILDABLE_ROAD) && n->mapchipRoadDataId_ != road;
    }
    /// In the road modes: the first corner, then the second.
    void LayRoad(const Address& from, const Address& to) {
        ASSERT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD1);
        ASSERT_TRUE(WalkTo(from));
        Key(key::Return);
        ASSERT_TRUE(WalkTo(to));
        Key(key::Return);
    }
    /// An empty floor cell of the store where a machine of `pattern` fits, the nearest to the cursor.
    Address FreeSpot(int32_t pattern, const std::vector<Address>& avoid = {}) {
        game::Map* map = Map();
        Address best{-1, -1};
        int64_t bestD = INT64_MAX;
        const Address cam = CameraCell();
        for (const game::Mapchip& c : map->Cells()) {
            const Address a{c.X(), c.Y()};
            bool ok = Reachable(a);
            for (const Address& p : game::GameMachine::CoveredCells(pattern, 0, a)) {
                const game::Mapchip* n = map->GetMapchip(p[0], p[1]);
                ok = ok && n != nullptr && n->GetGameMachine() == nullptr && (n->flag_ & game::Mapchip::FLAG_BUILDAREA) != 0 &&
                     Screen().ChBuild(p, BGD::TBMODE_B_TENANT, false) &&
                     std::find(avoid.begin(), avoid.end(), p) == avoid.end();
                // Keep one free cell around so the spots of a test do not touch.
                for (int dx = -1; dx <= 1 && ok; ++dx)
                    for (int dy = -1; dy <= 1 && ok; ++dy) {
                        const game::Mapchip* m = map->GetMapchip(p[0] + dx, p[1] + dy);
                        ok = m == nullptr || m->GetGameMachine() == nullptr;
                    }
            }
            if (!ok) continue;
            const int64_t d = int64_t{a[0] - cam[0]} * (a[0] - cam[0]) + int64_t{a[1] - cam[1]} * (a[1] - cam[1]);
            if (d < bestD) bestD = d, best = a;
        }
        EXPECT_GE(best[0], 0) << "no free spot for pattern " << pattern;
        return best;
    }
    game::GameMachine* MachineAt(const Address& a) { return game::BaseGameDataBuild::MachineAt(a); }
    /// Bare script windows closed so far.
    int scriptWindows = 0;
    /// The frame of the last build window opened.
    std::vector<uint8_t> windowShot;
    /// Writes the frame as a PNG into $ARCADE_SHOT_DIR when it is set (for looking at them).
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
            host::WritePng(std::filesystem::path(dir) / (name + ".png"), engine->Framebuffer());
    }
};

}  // namespace gameformtest
