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
#include "support/MapCursor.h"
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
    static Address CameraCell() { return gametest::CameraCell(); }

    /// Holds the cursor keys that bring the cursor towards the cell's centre until the camera cell
    /// is the cell; taps the last steps. The windows that come up on the way are closed. False
    /// when it never gets there.
    bool WalkTo(const Address& target, bool quiet = false) {
        const bool there = gametest::WalkCursor(
            feeder, target, quiet ? 200 : 900,
            [&] {
                scriptWindows += CloseScriptWindows();
                return true;
            },
            [&] { engine->RunFrame(); });
        if (!there && !quiet) {
            const Address goal = gametest::CellOnScreen(target);
            ADD_FAILURE() << "the cursor stopped at " << CameraCell()[0] << "," << CameraCell()[1] << " on the way to "
                          << target[0] << "," << target[1] << " (cursor " << game::Camera::cursor_pos.GetX() << ","
                          << game::Camera::cursor_pos.GetY() << ", goal " << goal[0] << "," << goal[1] << ") rect "
                          << game::Camera::CAMERA_RECT[0][0] << "," << game::Camera::CAMERA_RECT[0][1] << " "
                          << game::Camera::CAMERA_RECT[1][0] << "," << game::Camera::CAMERA_RECT[1][1] << " pos "
                          << game::Camera::pos.GetX() << "," << game::Camera::pos.GetY();
        }
        return there;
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
    static bool Reachable(const Address& a) { return gametest::CursorReaches(a); }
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
        const Address best = gametest::FreeSpot(Screen(), *Map(), pattern, avoid);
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
