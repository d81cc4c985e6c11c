#pragma once
// A game screen over a fresh global state and game save, with recording services (events,
// windows, touch regions; scripted soft keys, select pulses and match steps), a recording map
// layer and, on request, a small map bound through a people's world.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "PainterFixture.h"
#include "app/Canvas.h"
#include "core/AssetReader.h"
#include "core/Encrypter.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/MapchipData.h"
#include "localisation/Language.h"
#include "screen/GameForm.h"
#include "screen/GameFormSaveWriter.h"
#include "screen/SurfaceManager.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/GameSeed.h"
#include "shell/Main.h"
#include "shell/MyConfig.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "support/GameStateFixture.h"
#include "world/Camera.h"
#include "world/MapFixture.h"
#include "world/Mapchip.h"

namespace gameformtest {

using game::AppData;
using game::GameForm;
using game::GameWindowRequest;
using game::UserData;

class RecordingServices : public game::GameFormServices {
public:
    std::vector<int32_t> events;
    std::vector<GameWindowRequest> windows;
    std::vector<std::string> touches;
    std::deque<int32_t> softKeys;  ///< labels pressed, one per call that asks
    int32_t selects = 0;           ///< select pulses left
    int32_t matchSteps = 0;        ///< steps the match still runs
    bool matchStopped = false;
    bool pushWindows = true;
    std::vector<tfw::String> failures;
    std::vector<tfw::String> details;  ///< what the error log would keep of each
    int32_t popular = 0;

    void ExecEvent(int32_t id, const tfw::String& text) override {
        events.push_back(id);
        GameFormServices::ExecEvent(id, text);
    }
    bool PushWindow(const GameWindowRequest& r) override {
        windows.push_back(r);
        return pushWindows;
    }
    bool SoftKey(int32_t label) override {
        if (softKeys.empty() || softKeys.front() != label) return false;
        softKeys.pop_front();
        return true;
    }
    bool SelectPulsed() override {
        if (selects == 0) return false;
        --selects;
        return true;
    }
    bool MatchStep() override { return matchSteps-- > 0; }
    void StopMatch() override {
        matchStopped = true;
        matchSteps = 0;
    }
    void AddTouch(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t value, bool drag,
                  int32_t flags) override {
        touches.push_back(std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                          std::to_string(w) + "x" + std::to_string(h) + " v" + std::to_string(value) +
                          (drag ? " drag" : "") + " f" + std::to_string(flags));
    }
    void ReportFailure(const tfw::String& text, const tfw::String& detail) override {
        failures.push_back(text);
        details.push_back(detail);
    }
    int32_t StorePopular() override { return popular; }
    std::vector<int32_t> Types() const {
        std::vector<int32_t> t;
        for (const auto& w : windows) t.push_back(w.type);
        return t;
    }
};

/// Keeps what each autosave wrote: the clock and a copy of the whole game save.
class RecordingWriter : public game::GameSaveWriter {
public:
    std::vector<tfw::Property> saves;
    int32_t failures = 0;  ///< throw on the next n calls
    void SaveGame(bool autosave) override {
        EXPECT_TRUE(autosave);
        if (failures > 0) {
            --failures;
            throw tfw::IOException(u"disk full");
        }
        saves.push_back(*AppData::GetInstance()->save_);
    }
};

/// The map layer: counts static renders and runs the form's static callback into its own log.
class RecordingLayer : public game::GameMapLayer {
public:
    explicit RecordingLayer(GameForm& form) : form_(form) {}
    bool IsEmpty() const override { return empty; }
    void SetStaticsTransform(int32_t x, int32_t y, int32_t, float, float) override { transform = {x, y}; }
    void RenderStatics() override {
        ++staticRenders;
        form_.StaticRender(graphics);
        empty = false;
    }
    bool empty = true;
    int32_t staticRenders = 0;
    std::array<int32_t, 2> transform{};
    paintertest::RecordingGraphics graphics;

private:
    GameForm& form_;
};

class GameFormFixture : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        ResetScreenStatics();
        gametest::GameStateFixture::SetUp();
        AppData* ad = AppData::GetInstance();
        ad->save_ = AppData::NewSaveImage();
        Ints().at(AppData::SAVEI_MONTH) = 3;
        ad->save_->lngs->at(AppData::SAVEL_MONEY) = 100000;
        GameForm::SetLayerMaker([this](GameForm& f) {
            auto layer = std::make_unique<RecordingLayer>(f);
            layer_ = layer.get();
            return layer;
        });
        form_ = std::make_shared<GameForm>();
        form_->SetServices(&services_);
        form_->SetSaveWriter(&writer_);
        form_->Init();
        game::Camera::pos = game::Camera::Vector3D();
        game::Camera::cursor_pos = game::Camera::Vector3D();
        UserData::GetInstance()->actMeter_[UserData::ACTM_LV] = 1;
        UserData::GetInstance()->actMeter_[UserData::ACTM_LV_EVENTCH] = 1;
    }
    void TearDown() override {
        form_.reset();
        game::GameTables::Current().guestData_ = nullptr;
        game::GameTables::Current().mapchipData_ = nullptr;
        ResetScreenStatics();
        gametest::GameStateFixture::TearDown();
    }
    /// The game screen's class-wide state, the camera and the store (the rest is the base's).
    static void ResetScreenStatics() {
        GameForm::SetLayerMaker(nullptr);
        GameForm::VIEW_W = 240;
        GameForm::VIEW_H = 216;
        GameForm::GAME_VIEW_W = 240;
        GameForm::GAME_VIEW_H = 216;
        game::Camera::DestroyInstance();
        UserData::DestroyInstance();
    }

    static std::vector<int32_t>& Ints() { return *AppData::GetInstance()->save_->ints; }
    static int64_t Money() { return AppData::GetInstance()->save_->lngs->at(AppData::SAVEL_MONEY); }
    /// Clock as year, month, week, time.
    static std::array<int32_t, 4> Clock() {
        const auto& i = Ints();
        return {i.at(AppData::SAVEI_YEAR), i.at(AppData::SAVEI_MONTH), i.at(AppData::SAVEI_WEEK),
                i.at(AppData::SAVEI_TIME)};
    }
    static void SetClock(int32_t year, int32_t month, int32_t week, int32_t time) {
        auto& i = Ints();
        i.at(AppData::SAVEI_YEAR) = year;
        i.at(AppData::SAVEI_MONTH) = month;
        i.at(AppData::SAVEI_WEEK) = week;
        i.at(AppData::SAVEI_TIME) = time;
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) form_->Update();
    }

    /// A 6 x 6 map: grass around a floor block with a build-area corner, bound through a world;
    /// chip rows 0..12 draw with set 0 of the test map-chip pack (row 2, the build floor, set 1).
    void BindMap() {
        mapWorld_ = std::make_unique<game::test::MapWorld>();
        mapWorld_->Load(game::test::PictureFile(
            {"......", ".ffff.", ".ffbb.", ".ffbb.", ".ffff.", "......"}, {{0, 0}}));
        // The build area as the store extension marks it.
        for (int32_t y = 2; y <= 3; ++y)
            for (int32_t x = 3; x <= 4; ++x) mapWorld_->At(x, y).flag_ |= game::Mapchip::FLAG_BUILDAREA;
        world_.SetMap(mapWorld_->map.get());
        form_->SetWorld(&world_);
        for (int32_t id = 0; id <= 12; ++id) {
            auto row = std::make_unique<game::MapchipData>();
            row->id_ = id;
            row->seb_ = id == 2 ? 1 : 0;
            chips_.push_back(std::move(row));
        }
        game::GameTables::Current().mapchipData_ = &chips_;
        form_->usePacks_ = false;
        form_->packs_ = packs_.packs;
        form_->packs_.mapChip = packs_.mapChip.get();
    }

    RecordingServices services_;
    RecordingWriter writer_;
    RecordingLayer* layer_ = nullptr;
    std::shared_ptr<GameForm> form_;
    game::HumanWorld world_;
    std::unique_ptr<game::test::MapWorld> mapWorld_;
    game::RowList<game::MapchipData> chips_;
    paintertest::TestPacks packs_;
};

}  // namespace gameformtest
