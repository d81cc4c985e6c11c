// The running store of the content pack drawn by the game screen: both map layers as recorded
// depth lists and draw calls against a golden file (machines, walls, doors and the guests who
// came in after some store passes), the people's bodies and the bottom bar of a followed person.
//
// After a deliberate change to the content pack or the map drawing, rewrite the golden file with
// ARCADE_UPDATE_GOLDEN=1 and look at the difference before keeping it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "GameFormFixture.h"
#include "host/Engine.h"
#include "resources/SoundPlayer.h"
#include "screen/GameFormWorld.h"
#include "screen/SurfaceManager.h"
#include "shell/AppDataSaveHarness.h"
#include "store/Human.h"

namespace gameformtest {
namespace {

using game::ZSortList;

std::string Records(const ZSortList& list) {
    std::ostringstream out;
    for (int32_t i = 0; i < list.Size(ZSortList::ZLIST_TMP); ++i) {
        const auto& r = list.At(ZSortList::ZLIST_TMP, i);
        out << "t" << r[ZSortList::GOBJP_TYPE] << " id" << r[ZSortList::GOBJP_ID] << " d" << r[ZSortList::GOBJP_DEPTH]
            << " img" << r[ZSortList::GOBJP_IMG] << " seb" << r[ZSortList::GOBJP_SEB] << " f"
            << r[ZSortList::GOBJP_FRAME] << " @" << r[ZSortList::GOBJP_X] << "," << r[ZSortList::GOBJP_Y]
            << (r[ZSortList::GOBJP_ALPHA] == 1 ? " dark" : "") << "\n";
    }
    return out.str();
}

std::map<int32_t, int32_t> TypeCounts(const ZSortList& list) {
    std::map<int32_t, int32_t> counts;
    for (int32_t i = 0; i < list.Size(ZSortList::ZLIST_TMP); ++i) ++counts[list.At(ZSortList::ZLIST_TMP, i)[ZSortList::GOBJP_TYPE]];
    return counts;
}

int32_t CountOf(const std::map<int32_t, int32_t>& counts, int32_t type) {
    const auto it = counts.find(type);
    return it == counts.end() ? 0 : it->second;
}

std::string Join(const paintertest::Lines& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

class GameFormStoreDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::Camera::DestroyInstance();
        // The screen starts the store's music: the sound player needs an engine.
        engine_ = std::make_unique<host::Engine>(host::EngineSettings{});
        harness_ = std::make_unique<game::AppDataSaveHarness>(std::string(ARCADE_BINARY_DIR) + "/apps/arcade/assets");
        GameForm::SetLayerMaker([this](GameForm& f) {
            auto layer = std::make_unique<RecordingLayer>(f);
            layer_ = layer.get();
            return layer;
        });
        form_ = std::make_shared<GameForm>();
        form_->SetServices(&services_);
        form_->Init();
        form_->isActive_ = [] { return true; };
        // Guests arrive, choose machines and walk in.
        harness_->Passes(900);
    }
    void TearDown() override {
        if (form_) form_->Finish();
        form_.reset();
        GameForm::SetLayerMaker(nullptr);
        game::Camera::DestroyInstance();
        harness_.reset();
        game::SurfaceManager::Teardown();
        if (engine_) engine_->Shutdown();
        engine_.reset();
        tfw::SoundPlayer::Reset();
    }
    game::HumanWorld& People() { return harness_->world.people; }

    /// Both layers as the screen draws them: the depth list and the calls of each.
    struct Layers {
        std::string staticList, dynamicList, staticCalls, dynamicCalls;
        std::map<int32_t, int32_t> staticTypes, dynamicTypes;
    };
    Layers Draw() {
        Layers out;
        paintertest::RecordingGraphics screen, s, d;
        form_->DrawScreen(screen);  // the frame takes the packs
        form_->StaticRender(s);
        out.staticList = Records(form_->zsort_);
        out.staticTypes = TypeCounts(form_->zsort_);
        out.staticCalls = Join(s.lines);
        form_->isUpdateStaticRender = false;
        layer_->empty = false;
        form_->DynamicRender(d);
        out.dynamicList = Records(form_->zsort_);
        out.dynamicTypes = TypeCounts(form_->zsort_);
        out.dynamicCalls = Join(d.lines);
        return out;
    }

    std::unique_ptr<host::Engine> engine_;
    std::unique_ptr<game::AppDataSaveHarness> harness_;
    RecordingServices services_;
    RecordingLayer* layer_ = nullptr;
    std::shared_ptr<GameForm> form_;
};

TEST_F(GameFormStoreDrawTest, BothLayersOfTheRunningStoreMatchTheGoldenFile) {
    ASSERT_GT(People().HumanListCount(), 0) << "no one came to the store";
    ASSERT_GT(game::GameMachine::Count(), 0);
    // Drawing changes nothing of the game, from the very first frame.
    const tfw::ByteArray before = harness_->Image();
    const Layers layers = Draw();
    const tfw::ByteArray after = harness_->Image();
    ASSERT_EQ(after.Length(), before.Length());
    int32_t firstDiff = -1;
    for (int32_t i = 0; i < after.Length() && firstDiff < 0; ++i)
        if (after[i] != before[i]) firstDiff = i;
    EXPECT_EQ(firstDiff, -1) << "drawing changed the game's state";

    // The still store (floors, walls, machine chips) is in the static layer; guests with their
    // shadows, and the doors, in the per-frame one.
    EXPECT_GT(CountOf(layers.staticTypes, ZSortList::GOBJTYPE_MAPCHIP), 28 * 28);
    EXPECT_EQ(CountOf(layers.staticTypes, 0), 0);
    EXPECT_GT(CountOf(layers.dynamicTypes, 0), 0);
    EXPECT_EQ(CountOf(layers.dynamicTypes, 0), CountOf(layers.dynamicTypes, 14));  // one shadow a person
    // The same state draws the same again.
    const Layers again = Draw();
    EXPECT_EQ(again.staticCalls, layers.staticCalls);
    EXPECT_EQ(again.dynamicCalls, layers.dynamicCalls);

    const std::string text = "# static layer: depth list\n" + layers.staticList + "# static layer: calls\n" +
                             layers.staticCalls + "# per-frame layer: depth list\n" + layers.dynamicList +
                             "# per-frame layer: calls\n" + layers.dynamicCalls;
    const std::string golden = std::string(ARCADE_TEST_DIR) + "/golden/store_layers.txt";
    if (std::getenv("ARCADE_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << text;
        GTEST_SKIP() << "golden file written";
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << golden;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_TRUE(want.str() == text) << "the store's layers differ from " << golden
                                    << " (ARCADE_UPDATE_GOLDEN=1 rewrites it)";
}

TEST_F(GameFormStoreDrawTest, ThePeoplesBodiesComeFromTheirPacksAndTheFollowedOneIsMarked) {
    ASSERT_GT(People().HumanListCount(), 0);
    paintertest::RecordingGraphics screen;
    form_->DrawScreen(screen);  // the frame takes the packs
    game::Human& guest = People().HumanAt(0);
    guest.SetDrawParam();
    game::Camera::GetInstance().SetSubPlayer(&guest);
    paintertest::RecordingGraphics g;
    ASSERT_TRUE(form_->drawWorld_);
    form_->drawWorld_->Hooks().DrawPerson(g, 0, 100, 120);
    ASSERT_GE(g.lines.size(), 3u) << ::testing::PrintToString(g.lines);
    // The follow marker above and at the feet, then the body.
    EXPECT_EQ(g.lines[0].rfind("image ", 0), 0u);
    EXPECT_NE(g.lines[0].find("@95,84"), std::string::npos) << g.lines[0];
    EXPECT_NE(g.lines[1].find("@92,116"), std::string::npos) << g.lines[1];
    EXPECT_EQ(g.lines[2].rfind("image ", 0), 0u);
    // A window shows the body alone; a person out of the list draws nothing.
    paintertest::RecordingGraphics w, none;
    game::DrawHumanBody(w, form_->drawWorld_->People(), guest, 100, 120, true, true);
    EXPECT_EQ(w.lines.size(), g.lines.size() - 2);
    form_->drawWorld_->Hooks().DrawPerson(none, People().HumanListCount(), 0, 0);
    EXPECT_TRUE(none.lines.empty());

    // A speech bubble shows its text above the person in the main state once its wait is over.
    guest.RemoveeEffect();
    guest.AddEffectFukidashi(30, 1, 1, 0);  // "面白そう!"
    paintertest::RecordingGraphics talk;
    form_->drawWorld_->Hooks().DrawPerson(talk, 0, 100, 120);
    const std::string said = Join(talk.lines);
    EXPECT_NE(said.find("面白そう!"), std::string::npos) << said;
    guest.RemoveeEffect();
    guest.AddEffectFukidashi(30, 1, 1, 5);  // still waiting
    paintertest::RecordingGraphics quiet;
    form_->drawWorld_->Hooks().DrawPerson(quiet, 0, 100, 120);
    EXPECT_EQ(Join(quiet.lines).find("面白そう!"), std::string::npos);
    guest.RemoveeEffect();
}

}  // namespace
}  // namespace gameformtest
