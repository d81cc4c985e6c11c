// The running game on the headless host: a new game on the content pack, the game screen's map
// layer (the real offscreen layer) after some game time, as a player sees it. The camera starts
// on the store; the map area shows many colours (floors, walls, machines, guests), not one; a
// second run from an empty data folder gives the same frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "host/PngCodec.h"
#include "screen/GameForm.h"
#include "screen/ZSortList.h"
#include "shell/AppDataSave.h"
#include "store/HumanWorld.h"
#include "support/HeadlessGame.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace shelltest {
namespace {

namespace key = host::key;

class GameScreenStoreTest : public gametest::HeadlessGameFixture {
protected:
    /// Boot, a new game in the first slot, then `frames` frames of the game screen; the screen.
    std::vector<uint8_t> Run(int frames) {
        BootToTitle();
        if (HasFatalFailure()) return {};
        ChooseNewGame("Test Store", true);
        if (!RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 60)) return {};
        Play(frames, [] { return false; });
        // Then on until a guest or a clerk stands in view (people are in the per-frame list).
        EXPECT_TRUE(Play(1200, [] { return PeopleInView() > 0; })) << "no one came into view";
        return Screen();
    }
    /// Frames of the game screen as a player plays them (event windows read and closed); true
    /// when `done` came true.
    bool Play(int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            PlayFrame();
        }
        return done();
    }
    static game::GameForm& Game() { return dynamic_cast<game::GameForm&>(*Data().frmGame_); }
    /// People the last frame drew (the per-frame depth list stays until the next frame).
    static int32_t PeopleInView() {
        const game::ZSortList& list = Game().zsort_;
        int32_t n = 0;
        for (int32_t i = 0; i < list.Size(game::ZSortList::ZLIST_TMP); ++i)
            n += list.At(game::ZSortList::ZLIST_TMP, i)[game::ZSortList::GOBJP_TYPE] == game::ZSortList::GOBJTYPE_PLAYER;
        return n;
    }
    /// Pixels of the map area in exactly this colour.
    int32_t Pixels(uint8_t r, uint8_t g, uint8_t b) const {
        const host::RenderTarget& fb = engine->Framebuffer();
        int32_t n = 0;
        for (int32_t y = fb.Height() * 24 / 280; y < fb.Height() * 240 / 280; ++y)
            for (int32_t x = 0; x < fb.Width(); ++x) {
                const host::Color32 c = fb.At(x, y);
                n += c.r == r && c.g == g && c.b == b;
            }
        return n;
    }
    /// Distinct colours in the map area of the screen (below the top bar, above the soft keys).
    std::set<uint32_t> MapColours() const {
        const host::RenderTarget& fb = engine->Framebuffer();
        std::set<uint32_t> colours;
        const int32_t top = fb.Height() * 24 / 280 + 2, bottom = fb.Height() * 240 / 280 - 2;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = 0; x < fb.Width(); ++x) {
                const host::Color32 c = fb.At(x, y);
                colours.insert(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
            }
        return colours;
    }
};

TEST_F(GameScreenStoreTest, ANewGameShowsTheStoreWithItsMachinesAndGuests) {
    const std::vector<uint8_t> first = Run(600);
    ASSERT_FALSE(first.empty());
    if (const char* keep = std::getenv("ARCADE_SCREENSHOT_DIR"))
        host::WritePng(std::filesystem::path(keep) / "game-store.png", engine->Framebuffer());

    // The camera's cell lies on the store's floor.
    game::GameSaveWorld* world = game::AppData::SaveWorld();
    ASSERT_NE(world, nullptr);
    game::Map* map = world->CurrentMap();
    ASSERT_NE(map, nullptr);
    const game::Mapchip* cell = map->GetMapchip(game::Camera::camera_address[0], game::Camera::camera_address[1]);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->GetMapchipData(), nullptr);
    EXPECT_TRUE(cell->GetMapchipData()->HasFlag(game::MapTileRow::FLAG_INSTORE));
    EXPECT_GT(world->People().HumanListCount(), 0);

    // Floors, walls, machines and people: far more than the sky and a floor colour; the store's
    // wall and a machine's face in their own colours, and someone in view.
    EXPECT_GT(MapColours().size(), 20u);
    EXPECT_GT(Pixels(0xE8, 0xDC, 0xC0), 200);  // the walls
    EXPECT_GT(Pixels(0xF0, 0x70, 0xB0), 50);   // the pink crane
    EXPECT_GT(PeopleInView(), 0);

    // The store stands still between frames: the next frames keep most pixels.
    Frames(1);
    const std::vector<uint8_t> next = Screen();
    ASSERT_EQ(next.size(), first.size());
    size_t same = 0;
    for (size_t i = 0; i < first.size(); ++i) same += first[i] == next[i];
    EXPECT_GT(same, first.size() * 9 / 10);

    // Repeatable: a second run from an empty data folder, same frame.
    RestartFromEmptyFolder();
    const std::vector<uint8_t> second = Run(600);
    EXPECT_TRUE(second == first) << "two runs of the same game drew different frames";
}

}  // namespace
}  // namespace shelltest
