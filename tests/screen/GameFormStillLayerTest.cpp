// The game screen's still layer kept as pixels between frames gives the frames that drawing the
// still meshes every frame gives: in a busy store of the content pack (machines and guests, the
// offscreen layer of play), in a steady frame and after a machine is placed, moved or removed
// or turned, and the camera moves.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw/Graphics.h"
#include "draw/Offscreen.h"
#include "gamedata/MapchipData.h"
#include "host/ApplicationComponent.h"
#include "host/Engine.h"
#include "host/Texture.h"
#include "resources/ImageAtlasManager.h"
#include "screen/GameForm.h"
#include "screen/GameScreenComponent.h"
#include "screen/ScreenForms.h"
#include "screen/ScreenGraphics.h"
#include "screen/SurfaceManager.h"
#include "services/DisplayMetrics.h"
#include "shell/AppDataSaveHarness.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/HumanArrivals.h"
#include "store/HumanWorld.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace {

using tfw::graphics::Offscreen;

class StillLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::Camera::DestroyInstance();
        game::RegisterScreenForms();
        harness_ = std::make_unique<game::AppDataSaveHarness>(std::string(ARCADE_BINARY_DIR) +
                                                              "/apps/arcade/assets");
        game::AppDataSaveWorld& world = harness_->world;
        kinds_.clear();
        for (const auto& f : world.tables.facilities)
            if (f.type_ == game::MapFacilityRow::TYPE_TENANT) kinds_.push_back(&f);
        ASSERT_FALSE(kinds_.empty());
        size_t k = 0;
        for (const auto& cell : FloorCells()) {
            if (game::GameMachine::Count() >= 12) break;
            if ((cell[0] + cell[1]) % 3 != 0) continue;
            try {
                world.BuildMachine(Map(), cell[0], cell[1], *kinds_[k++ % kinds_.size()], 0);
            } catch (const std::exception&) {
                // A kind that does not fit there: the next cell.
            }
        }
        world.MachinesReplaced();
        const auto floor = FloorCells();
        for (int32_t i = 0; i < 30 && !floor.empty(); ++i) {
            std::unique_ptr<game::Human> h =
                world.arrivals.AppearHuman(game::Human::CHARATYPE_GUEST, i, i % 6);
            if (!h) continue;
            game::HumanArrivals::SetInitPosData(floor[static_cast<size_t>(i * 7) % floor.size()], *h);
            h->direct_ = i % 4;
            world.people.AddHuman(std::move(h));
        }
        tfw::DisplayMetrics::SetPixels(480, 560);
        engine_ = std::make_unique<host::Engine>(host::EngineSettings{});
        game::GameForm::SetLayerMaker(
            [](game::GameForm& f) { return game::GameForm::MakeOffscreenLayer(f); });
        form_ = std::make_unique<game::GameForm>();
        form_->SetSurfaceSize(480, 560);
        form_->Init();
        form_->isActive_ = [] { return true; };
        app_ = std::make_unique<game::GameScreenComponent>(*form_);
        engine_->Attach(*app_);
    }
    void TearDown() override {
        Offscreen::SetKeepStillPixels(true);
        Offscreen::SetDrawChangedOnly(true);
        if (form_) form_->Finish();
        game::GameForm::SetLayerMaker(nullptr);
        if (engine_) engine_->Shutdown();
        Offscreen::DisposeAll();
        app_.reset();
        form_.reset();
        engine_.reset();
        game::Camera::DestroyInstance();
        harness_.reset();
        game::SurfaceManager::Teardown();
        tfw::DisplayMetrics::Reset();
        tfw::ImageAtlasManager::GetInstance().Dispose();
    }

    game::Map& Map() { return *harness_->world.CurrentMap(); }
    /// Free in-store floor cells, in map order.
    std::vector<game::Map::Address> FloorCells() {
        std::vector<game::Map::Address> cells;
        game::Map& map = Map();
        for (int32_t y = 0; y < map.Height(); ++y)
            for (int32_t x = 0; x < map.Width(); ++x) {
                const game::Mapchip* c = map.GetMapchip(x, y);
                const game::MapTileRow* row = c != nullptr ? c->GetMapchipData() : nullptr;
                if (row != nullptr && row->HasFlag(game::MapTileRow::FLAG_INSTORE) &&
                    row->movableBlockType_ == game::MapTileRow::MOVABLEBLOCKTYPE_ROAD &&
                    c->GetGameMachine() == nullptr)
                    cells.push_back({x, y});
            }
        return cells;
    }
    /// A machine of the first kind on the first free floor cell it fits.
    void Place() {
        for (const auto& cell : FloorCells()) {
            try {
                harness_->world.BuildMachine(Map(), cell[0], cell[1], *kinds_[0], 0);
                return;
            } catch (const std::exception&) {
            }
        }
        FAIL() << "no cell takes a machine";
    }
    static void Remove(size_t index) {
        ASSERT_LT(static_cast<int32_t>(index), game::GameMachine::Count());
        game::GameMachine::Remove(&game::GameMachine::At(static_cast<int32_t>(index)), 0);
    }
    static void Turn(size_t index) {
        ASSERT_LT(static_cast<int32_t>(index), game::GameMachine::Count());
        game::Mapchip* cell = game::GameMachine::At(static_cast<int32_t>(index)).Mapchips().front();
        cell->mapchipFrame_ = (cell->mapchipFrame_ + 1) & 3;
    }
    std::vector<host::Color32> Frame() {
        engine_->RunFrame();
        app_->RethrowFailure();
        const auto pixels = engine_->Framebuffer().Pixels();
        return {pixels.begin(), pixels.end()};
    }
    static Offscreen& Layer() { return *Offscreen::List().back(); }

    std::unique_ptr<game::AppDataSaveHarness> harness_;
    std::vector<const game::MapFacilityRow*> kinds_;
    std::unique_ptr<host::Engine> engine_;
    std::unique_ptr<game::GameForm> form_;
    std::unique_ptr<game::GameScreenComponent> app_;
};

TEST_F(StillLayerTest, KeptPixelsGiveTheFramesOfTheMeshesDrawnEveryFrame) {
    struct Step {
        const char* name;
        std::function<void()> change;
        bool partial;  // brought in by drawing again only around what changed
    };
    const std::vector<Step> steps{
        {"steady", [] {}, false},
        // Placing or removing a machine reorders chips of equal depth all over the map, but only
        // chips side by side, which share no pixel.
        {"placed", [this] { Place(); }, true},
        {"moved",
         [this] {
             Remove(0);
             Place();
         },
         false},
        {"removed", [] { Remove(2); }, true},
        {"turned", [] { Turn(1); }, true},
        {"camera moved",
         [] { game::Camera::pos.Set(game::Camera::pos.GetX() + 37, game::Camera::pos.GetY() - 21, 0); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int64_t partial = Layer().StillPixelsPartialUpdates();
        step.change();
        harness_->world.MachinesReplaced();
        form_->SetAllDraw();
        // The still layer is painted again in the next two frames; the third is a steady one,
        // merged whole; the fourth merges only what the screen shows.
        Offscreen::SetKeepStillPixels(true);
        for (int i = 0; i < 3; ++i)
            Frame();
        const auto kept = Frame();
        EXPECT_TRUE(Layer().StillPixelsKept());
        Offscreen::SetKeepStillPixels(false);
        const auto drawn = Frame();
        EXPECT_FALSE(Layer().StillPixelsKept());
        ASSERT_EQ(kept.size(), drawn.size());
        size_t differ = 0;
        for (size_t i = 0; i < kept.size(); ++i)
            if (!(kept[i] == drawn[i])) ++differ;
        EXPECT_EQ(differ, 0u) << "pixels differ from the meshes drawn";
        if (step.partial) {
            EXPECT_GT(Layer().StillPixelsPartialUpdates(), partial);
        }
    }
}

// Drawing only the tiles around what changed since the last frame gives the frames drawing
// everything gives, over frames where people walk, balloons come up, the view scrolls and a
// machine is placed: the same run is played with each and the frames compared.
TEST_F(StillLayerTest, DrawingOnlyWhatChangedGivesTheFramesOfDrawingEverything) {
    auto play = [this](bool changedOnly, int64_t& renders, int64_t& rects) {
        Offscreen::SetDrawChangedOnly(changedOnly);
        game::HumanWorld& people = harness_->world.people;
        const auto floor = FloorCells();
        int32_t moves = 0;
        // A few passes of the people's own walking, and some stepping to another cell.
        auto walk = [&people, &floor, &moves] {
            for (int pass = 0; pass < 6; ++pass)
                for (int32_t i = 0; i < people.HumanListCount(); ++i)
                    people.UpdateHuman(i);
            ++moves;
            for (int32_t i = moves % 3; i < people.HumanListCount(); i += 3) {
                game::Human& h = people.HumanAt(i);
                game::HumanArrivals::SetInitPosData(floor[static_cast<size_t>(i * 5 + moves * 11) % floor.size()], h);
                h.direct_ = (h.direct_ + 1) % 4;
            }
        };
        const std::vector<std::function<void()>> steps{
            [] {},
            [] {},
            walk,
            walk,
            walk,
            [&people] {
                for (int32_t i = 0; i < people.HumanListCount(); i += 4)
                    people.HumanAt(i).Regist_fukidashiGenre(i % 5, 0);
            },
            walk,
            [] {},
            [] { game::Camera::pos.Set(game::Camera::pos.GetX() + 13, game::Camera::pos.GetY() - 5, 0); },
            [] {},
            [this] {
                Place();
                harness_->world.MachinesReplaced();
                form_->SetAllDraw();
            },
            walk,
            [] {},
            // Only around the turned machine is the still layer drawn again.
            [this] {
                Turn(1);
                harness_->world.MachinesReplaced();
                form_->SetAllDraw();
            },
            [] {},
            walk,
            [] {},
            [] {},
        };
        std::vector<std::vector<host::Color32>> frames;
        for (int i = 0; i < 3; ++i)
            Frame();
        for (const auto& step : steps) {
            step();
            frames.push_back(Frame());
        }
        renders = Layer().ChangedOnlyRenders();
        rects = Layer().ChangedOnlyRects();
        return frames;
    };
    int64_t renders = 0, rects = 0;
    const auto changedOnly = play(true, renders, rects);
    EXPECT_GT(renders, 4);
    EXPECT_GT(rects, 0);
    TearDown();
    SetUp();
    const auto everything = play(false, renders, rects);
    EXPECT_EQ(renders, 0);
    ASSERT_EQ(changedOnly.size(), everything.size());
    for (size_t f = 0; f < changedOnly.size(); ++f) {
        size_t differ = 0;
        for (size_t i = 0; i < changedOnly[f].size(); ++i)
            if (!(changedOnly[f][i] == everything[f][i])) ++differ;
        EXPECT_EQ(differ, 0u) << "frame " << f;
    }
}

// A request paints the still layer in the next two frames. The second paint brings in what
// changed after the first (here a machine turned, placed or taken away without a request of its
// own) and is left out where nothing the statics are painted from changed; either way the frames
// are those of a layer painted from the map as it ends.
TEST_F(StillLayerTest, ARequestsLaterPaintIsLeftOutOnlyWhereNothingChanged) {
    for (int i = 0; i < 3; ++i)
        Frame();
    struct Case {
        const char* name;
        std::function<void()> between;
        int64_t paints;
    };
    const Case cases[] = {
        {"nothing changed", nullptr, 1},
        {"turned between", [] { Turn(1); }, 2},
        {"placed between", [&] { Place(); }, 2},
        {"taken away between", [] { Remove(static_cast<size_t>(game::GameMachine::Count() - 1)); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Turn(0);
        harness_->world.MachinesReplaced();
        form_->SetAllDraw();
        const int64_t before = Layer().StaticsPaints();
        Frame();
        if (c.between) c.between();
        Frame();
        const auto shown = Frame();
        EXPECT_EQ(Layer().StaticsPaints() - before, c.paints);
        form_->SetAllDraw();
        for (int i = 0; i < 2; ++i)
            Frame();
        EXPECT_TRUE(Frame() == shown) << "the frame differs from the map painted again";
    }
}

// A picture drawn into between frames (here by hand) is drawn whole again, not only where the
// draws changed.
TEST_F(StillLayerTest, APictureDrawnIntoBetweenFramesIsDrawnWhole) {
    for (int i = 0; i < 4; ++i)
        Frame();
    const auto steady = Frame();
    const int64_t renders = Layer().ChangedOnlyRenders();
    EXPECT_GT(renders, 0);
    auto* texture = dynamic_cast<host::RenderTexture*>(Layer().GetImage()->GetImage());
    ASSERT_NE(texture, nullptr);
    host::RenderTarget& picture = texture->Target();
    picture.FillRect({0, 0, picture.Width(), picture.Height()}, host::Color32{255, 0, 255, 255});
    EXPECT_TRUE(Frame() == steady);
    EXPECT_EQ(Layer().ChangedOnlyRenders(), renders);
    EXPECT_TRUE(Frame() == steady);
    EXPECT_EQ(Layer().ChangedOnlyRenders(), renders + 1);
}

}  // namespace
