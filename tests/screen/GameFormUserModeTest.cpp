// The developers' walk mode of the game screen: entered from the debug menu or directly, the
// display person placed under the camera, walked by the cursor keys with the camera on it, keys 7
// and 8 moving the depth of the tile under it, and the person queued into the depth list at
// (120, 120) and drawn through the list's graphics.

#include <gtest/gtest.h>

#include "GameFormFixture.h"
#include "app/Canvas.h"
#include "draw/Graphics.h"
#include "debug/DebugForm.h"
#include "shell/FormManager.h"
#include "screen/GameFormWorld.h"
#include "screen/ZSortList.h"
#include "store/GameMachineDraw.h"
#include "store/Human.h"
#include "world/Camera.h"

namespace gameformtest {
namespace {

using Fixture = GameFormFixture;

void Hold(int32_t keys) {
    tfw::Canvas* c = tfw::Canvas::GetInstance();
    for (int32_t k : {tfw::Canvas::KEY_UP, tfw::Canvas::KEY_DOWN, tfw::Canvas::KEY_LEFT, tfw::Canvas::KEY_RIGHT,
                      tfw::Canvas::KEY_7, tfw::Canvas::KEY_8})
        if ((keys & k) != 0) c->KeyDown(k, true);
        else c->KeyUp(k);
    c->DecideKeyState();
}

TEST_F(Fixture, TheWalkModeWalksTheDisplayPersonByTheKeysWithTheCameraOnIt) {
    BindMap();
    Frames(1);  // the screen binds its drawing world
    game::Camera::pos.Set(150, 30, 0);
    const int32_t time = Clock()[3];
    form_->ChangeState(GameForm::STATE_USER);
    game::Human& h = game::UserData::DispHuman();
    game::Camera::Vector3D under;
    game::Camera::ConvertScreenToGlobal(std::array<int32_t, 2>{150, 30}, under);
    EXPECT_FLOAT_EQ(h.pos_.GetX(), under.GetX()) << "placed under the camera";
    EXPECT_FLOAT_EQ(h.pos_.GetZ(), under.GetZ());

    const float x0 = h.pos_.GetX(), z0 = h.pos_.GetZ();
    Hold(tfw::Canvas::KEY_UP | tfw::Canvas::KEY_RIGHT);
    Frames(1);
    EXPECT_FLOAT_EQ(h.pos_.GetX(), x0 + 8.486563f);
    EXPECT_FLOAT_EQ(h.pos_.GetZ(), z0 + 8.486563f);
    Hold(tfw::Canvas::KEY_LEFT);
    Frames(2);
    EXPECT_FLOAT_EQ(h.pos_.GetX(), x0 + 8.486563f - 24);
    // Each frame puts the camera on the person before the pass moves it on.
    std::array<int32_t, 2> seen{};
    game::Camera::ConvertGlobalToScreen(game::Camera::Vector3D(x0 + 8.486563f - 12, 0, z0 + 8.486563f), seen);
    EXPECT_EQ(game::Camera::pos.GetX(), static_cast<float>(seen[0]));
    EXPECT_EQ(game::Camera::pos.GetY(), static_cast<float>(seen[1]));
    EXPECT_EQ(Clock()[3], time) << "the clock stands still in the walk mode";

    // Key 7 lowers, key 8 raises the depth of the tile under the person.
    std::array<int32_t, 2> cell{};
    game::Camera::ConvertGlobalToAddress(h.pos_, cell);
    game::Mapchip* under_person = mapWorld_->map->GetMapchip(cell[0], cell[1]);
    ASSERT_NE(under_person, nullptr) << cell[0] << "," << cell[1];
    game::MapchipData& row = *chips_.at(static_cast<size_t>(under_person->mapchipDataId_));
    const int32_t depth = row.depth_;
    Hold(tfw::Canvas::KEY_7);
    Frames(1);
    EXPECT_EQ(row.depth_, depth - 1);
    Hold(tfw::Canvas::KEY_8);
    Frames(1);
    EXPECT_EQ(row.depth_, depth);
    Hold(0);

    // The frame queues the person at (120, 120) in the depth list.
    paintertest::RecordingGraphics g;
    form_->isActive_ = [] { return true; };
    form_->isUpdateStaticRender = false;
    layer_->empty = false;
    form_->DynamicRender(g);
    bool queued = false;
    for (int32_t i = 0; i < form_->zsort_.Size(game::ZSortList::ZLIST_TMP); ++i) {
        const auto& r = form_->zsort_.At(game::ZSortList::ZLIST_TMP, i);
        if (r[game::ZSortList::GOBJP_TYPE] == game::ZSortList::GOBJTYPE_PLAYER_USERMODE)
            queued = r[game::ZSortList::GOBJP_X] == 120 && r[game::ZSortList::GOBJP_Y] == 120 &&
                     r[game::ZSortList::GOBJP_DEPTH] == 121;
    }
    EXPECT_TRUE(queued);

    // The back key returns to the main state.
    services_.softKeys = {game::AppData::SOFT_MODORU};
    Frames(1);
    EXPECT_EQ(form_->state_, GameForm::STATE_MAIN);
}

TEST_F(Fixture, TheDebugMenusWalkRowPutsTheScreenIntoTheWalkMode) {
    BindMap();
    auto menu = std::make_shared<game::DebugForm>();
    game::AppData::GetInstance()->frmGame_.reset();
    EXPECT_FALSE(menu->StartWalkMode()) << "no game screen is the game's yet";
    game::AppData::GetInstance()->frmGame_ = form_;
    EXPECT_TRUE(menu->StartWalkMode());
    EXPECT_EQ(form_->state_, GameForm::STATE_USER);
    menu->page_ = game::DebugForm::PAGE_STORE;
    EXPECT_EQ(menu->Rows().at(game::DebugForm::ROW_FREEWALK).ToUtf8(), "walk mode");
    game::AppData::GetInstance()->frmGame_.reset();
}

}  // namespace
}  // namespace gameformtest

namespace gameformtest {
namespace {

bool Shows(const paintertest::Lines& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(Fixture, TheMonthsReportShowsInTheMainStateAndSelectEndsItsPagesNotTheMap) {
    BindMap();
    game::UserData& u = *game::UserData::GetInstance();
    u.monthWindowState_ = game::UserData::MWSTATE_INCOME;
    u.monthWindowStateCnt_ = 10;
    game::Camera::camera_address = {3, 2};  // the build floor: a select on the map opens the build window
    services_.selects = 1;
    form_->_update();
    EXPECT_EQ(u.monthWindowState_, game::UserData::MWSTATE_POPULAR) << "the income page ended in that pass";
    EXPECT_EQ(u.monthWindowStateCnt_, 0);
    EXPECT_TRUE(services_.windows.empty()) << "the select went to the report, not the map";
    services_.selects = 1;
    form_->_update();
    EXPECT_EQ(u.monthWindowState_, game::UserData::MWSTATE_NOTDISP);
    // A closed report leaves the select to the map again.
    services_.selects = 1;
    form_->_update();
    EXPECT_EQ(services_.Types(), std::vector<int32_t>{GameForm::TYPE_BUILD});

    // Drawn over the map in the main state (sliding in from the left), not in build mode.
    u.monthWindowState_ = game::UserData::MWSTATE_INCOME;
    u.monthWindowStateCnt_ = 0;
    u.monthDispData_[game::UserData::MDISP_ADD] = 1234;
    game::FormManager* forms = game::FormManager::GetInstance();
    forms->ChangeCurrentForm(form_, false);
    forms->ExecuteInitAndFinish();  // the game screen becomes the top form
    ASSERT_TRUE(form_->IsTopFormMain());
    u.monthWindowState_ = game::UserData::MWSTATE_INCOME;
    u.monthWindowStateCnt_ = 0;
    form_->usePacks_ = false;
    form_->packs_ = packs_.packs;
    paintertest::RecordingGraphics g;
    form_->DrawScreen(g);
    EXPECT_TRUE(Shows(g.lines, "text '収入' @-103,32")) << ::testing::PrintToString(g.lines);
    form_->ChangeState(GameForm::STATE_BUILD);
    paintertest::RecordingGraphics build;
    form_->DrawScreen(build);
    EXPECT_FALSE(Shows(build.lines, "収入"));
}

}  // namespace
}  // namespace gameformtest

namespace gameformtest {
namespace {

TEST_F(Fixture, TheCranesSwitchTextIsOutlinedInItsOwnFont) {
    BindMap();
    paintertest::RecordingGraphics frame;
    form_->DrawScreen(frame);  // binds the screen's painters
    ASSERT_TRUE(form_->drawWorld_);
    paintertest::RecordingGraphics g;
    game::ScreenGraphics* before = form_->drawWorld_->SetDrawing(&g);
    tfw::ui::Graphics none{nullptr, nullptr};
    game::MachinePainter::Current().DrawStringBold(none, u"开启", 10, 20, 0xFA0202, -1, 6);
    form_->drawWorld_->SetDrawing(before);
    paintertest::Lines want{"font 6", "color #FFFFFFFF"};
    for (const auto& [dx, dy] : {std::pair{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}})
        want.push_back("text '开启' @" + std::to_string(10 + dx) + "," + std::to_string(20 + dy) + " a17");
    want.insert(want.end(), {"color #FFFA0202", "text '开启' @10,20 a17", "popfont"});
    EXPECT_EQ(g.lines, want);
}

}  // namespace
}  // namespace gameformtest
