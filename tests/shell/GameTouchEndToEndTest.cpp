// Touches through the headless host on the running game: the pad's keys press canvas keys in
// each layout the screen height leaves room for, and on the game screen a drag on the map moves
// the camera (held inside its rectangle), a tap moves the cursor there and a tap on the top bar
// opens the main menu; a screen reported as turned lays the surfaces out with width and height
// swapped. Positions are taken from the regions the surfaces registered, turned into screen
// pixels, so the events go the whole way: script event, canvas, surface dispatch, handler.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/Canvas.h"
#include "app/TouchComponent.h"
#include "screen/GameForm.h"
#include "screen/GamePad.h"
#include "screen/GameView.h"
#include "screen/SurfaceManager.h"
#include "screen/TouchEffect.h"
#include "support/HeadlessGame.h"
#include "windows/SubForm.h"
#include "world/Camera.h"

namespace shelltest {
namespace {

using game::GamePad;
using game::GameView;
namespace key = host::key;

/// Records the windows the game screen asks for; touch regions take the default way (the view).
class WindowLog : public game::GameFormServices {
public:
    std::vector<int32_t> types;
    bool PushWindow(const game::GameWindowRequest& r) override {
        types.push_back(r.type);
        return false;
    }
};

class GameTouchEndToEndTest : public gametest::HeadlessGameFixture {
protected:
    /// Starts the program on a 240-pixel-wide screen of `height` and runs it to the title.
    void Boot(int32_t height) {
        // The camera outlives a run: one left by an earlier test would point at its game screen.
        game::Camera::DestroyInstance();
        BootToTitle(height);
    }
    void TearDown() override {
        gametest::HeadlessGameFixture::TearDown();
        game::Camera::DestroyInstance();
    }
    /// From the title through an empty slot and a typed name to the game screen.
    void ToGameScreen() {
        Key(key::Return);
        ASSERT_EQ(Title().state_, game::TitleForm::STATE_SAVESLOT);
        Key(key::Return);
        TypeInNewGameWindow("Touch Store");
        StartFromNewGameWindow();
        ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 60));
        Frames(10);
    }
    void Pointer(host::HostEventType type, float x, float y) {
        host::HostEvent e;
        e.type = type;
        e.finger = 0;
        e.x = x;
        e.y = y;
        feeder.Queue(e);
        engine->RunFrame();
    }
    /// The screen pixel at the middle of a registered region.
    static std::array<float, 2> Middle(const tfw::surface::SurfaceBase& s, const tfw::surface::TouchComponent& c) {
        const float r = s.GetScaleRatio() / 100.0f;
        return {static_cast<float>(s.GetX()) + (static_cast<float>(c.x) + static_cast<float>(c.width) / 2) * r,
                static_cast<float>(s.GetY()) + (static_cast<float>(c.y) + static_cast<float>(c.height) / 2) * r};
    }
    static bool Held(int32_t bit) { return tfw::Canvas::GetInstance()->CheckKeyState(bit); }
    static game::GameForm& Game() { return dynamic_cast<game::GameForm&>(*Data().frmGame_); }
};

struct PadCase {
    int32_t height;
    int32_t mode;
    int32_t keyId, bit;
    int32_t viewH;  // the view fills what the band leaves
};

class PadLayoutEndToEnd : public GameTouchEndToEndTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadLayoutEndToEnd, PadKeysPressCanvasKeys) {
    const PadCase& c = GetParam();
    Boot(c.height);
    if (HasFatalFailure()) return;
    ToGameScreen();
    if (HasFatalFailure()) return;
    GamePad* pad = GamePad::GetInstance();
    GameView* view = GameView::GetInstance();
    if (c.mode == GamePad::MODE_FULL) {
        // A fresh system save holds the plain band; its mode key chooses the full one and keeps
        // the choice in the system save.
        EXPECT_EQ(pad->GetMode(), GamePad::MODE_PLAIN);
        auto on = pad->GetComponentId(GamePad::ID_PAD_ON);
        ASSERT_TRUE(on);
        const auto at = Middle(*pad, *on);
        Pointer(host::HostEventType::PointerDown, at[0], at[1]);
        Pointer(host::HostEventType::PointerUp, at[0], at[1]);
        Frames(2);
        EXPECT_EQ(Data().sysSave_->ints->at(game::AppData::SYSSAVEI_PADMODE), GamePad::MODE_FULL);
    }
    EXPECT_EQ(pad->GetMode(), c.mode);
    EXPECT_EQ(view->GetHeight(), c.viewH);
    if (c.mode == GamePad::MODE_OVERLAP) {
        // The view covers the whole screen and the canvas asked for fullscreen.
        EXPECT_EQ((std::array<int32_t, 3>{view->GetX(), view->GetY(), view->GetWidth()}),
                  (std::array<int32_t, 3>{0, 0, 240}));
        EXPECT_TRUE(tfw::Canvas::GetInstance()->IsFullscreen());
    } else {
        EXPECT_FALSE(tfw::Canvas::GetInstance()->IsFullscreen());
    }
    auto k = pad->GetComponentId(c.keyId);
    ASSERT_TRUE(k) << c.keyId;
    const auto at = Middle(*pad, *k);
    if (c.bit == tfw::Canvas::KEY_SOFT2) {
        // The right soft key is the menu: a tap asks for the main menu window.
        WindowLog windows;
        Game().SetServices(&windows);
        Pointer(host::HostEventType::PointerDown, at[0], at[1]);
        Pointer(host::HostEventType::PointerUp, at[0], at[1]);
        Frames(3);
        Game().SetServices(nullptr);
        EXPECT_EQ(windows.types, (std::vector<int32_t>{game::GameForm::TYPE_MAIN_MENU}));
    } else {
        // A direction key is held while the finger stays and let go when it lifts.
        Pointer(host::HostEventType::PointerDown, at[0], at[1]);
        Frames(2);
        EXPECT_TRUE(Held(c.bit));
        Pointer(host::HostEventType::PointerUp, at[0], at[1]);
        Frames(2);
        EXPECT_FALSE(Held(c.bit));
    }
}

// Width 240: the view is 240 square; the pad's ratio is 75 (full band 120, plain minimum 30).
INSTANTIATE_TEST_SUITE_P(
    Layouts, PadLayoutEndToEnd,
    ::testing::Values(PadCase{400, GamePad::MODE_FULL, GamePad::ID_RIGHT, tfw::Canvas::KEY_RIGHT, 280},  // room 160
                      PadCase{280, GamePad::MODE_PLAIN, GamePad::ID_SOFT2, tfw::Canvas::KEY_SOFT2, 240},  // room 40
                      PadCase{260, GamePad::MODE_OVERLAP, GamePad::ID_SOFT2, tfw::Canvas::KEY_SOFT2, 260}),  // room 20
    [](const ::testing::TestParamInfo<PadCase>& p) { return "Height" + std::to_string(p.param.height); });

TEST_F(GameTouchEndToEndTest, MapDragMovesTheCameraWithinItsRectAndTapsMoveTheCursorOrOpenTheMenu) {
    Boot(280);
    if (HasFatalFailure()) return;
    ToGameScreen();
    if (HasFatalFailure()) return;
    GameView* view = GameView::GetInstance();
    auto camera = view->GetComponentId(game::GameForm::ID_CAMERA);
    ASSERT_TRUE(camera);
    EXPECT_EQ((std::array<int32_t, 4>{camera->x, camera->y, camera->width, camera->height}),
              (std::array<int32_t, 4>{0, 24, 240, 216}));
    auto bar = view->GetComponentId(game::GameForm::ID_KEYCLICK);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->value, game::GameForm::KEYID_SOFT2);

    // A drag of 40 pixels to the right moves the camera 40 units to the left (zoom 100).
    const float x0 = game::Camera::pos.GetX(), y0 = game::Camera::pos.GetY();
    Pointer(host::HostEventType::PointerDown, 120, 130);
    for (int i = 1; i <= 4; ++i) Pointer(host::HostEventType::PointerMove, 120.0f + 10.0f * static_cast<float>(i), 130);
    Pointer(host::HostEventType::PointerUp, 160, 130);
    Frames(2);
    const int32_t scale = Game().Scale();
    EXPECT_NEAR(game::Camera::pos.GetX(), x0 - 40.0f * 100.0f / static_cast<float>(scale), 1.0f);
    EXPECT_NEAR(game::Camera::pos.GetY(), y0, 1.0f);

    // Dragging far to the right, again and again, stops at the rectangle's left edge.
    for (int n = 0; n < 8; ++n) {
        Pointer(host::HostEventType::PointerDown, 10, 130);
        for (int i = 1; i <= 5; ++i) Pointer(host::HostEventType::PointerMove, 10.0f + 45.0f * static_cast<float>(i), 130);
        Pointer(host::HostEventType::PointerUp, 235, 130);
    }
    Frames(2);
    const float left = static_cast<float>(game::Camera::CAMERA_RECT[0][0] + 120);
    EXPECT_FLOAT_EQ(game::Camera::pos.GetX(), left);

    // A tap puts the cursor on the tapped map point.
    const float cx = game::Camera::pos.GetX(), cy = game::Camera::pos.GetY();
    Pointer(host::HostEventType::PointerDown, 150, 100);
    Pointer(host::HostEventType::PointerUp, 150, 100);
    Frames(2);
    const auto size = Game().SurfaceSize();
    EXPECT_NEAR(game::Camera::cursor_pos.GetX(), cx + static_cast<float>((150 - size[0] / 2) * 100 / scale), 1.0f);
    EXPECT_NEAR(game::Camera::cursor_pos.GetY(), cy - static_cast<float>((100 - size[1] / 2) * 100 / scale), 1.0f);

    // A tap on an empty floor cell is also its select: the build window opens over the screen
    // (the first time with its talk over it); the player closes them.
    while (auto* window = dynamic_cast<game::SubForm*>(game::FormManager::GetInstance()->GetTopForm().get())) {
        game::FormManager::GetInstance()->Pop(window);
        Frames(2);
    }

    // A tap on the top bar is the right soft key: the main menu.
    WindowLog windows;
    Game().SetServices(&windows);
    Pointer(host::HostEventType::PointerDown, 100, 10);
    Pointer(host::HostEventType::PointerUp, 100, 10);
    Frames(3);
    Game().SetServices(nullptr);
    EXPECT_EQ(windows.types, (std::vector<int32_t>{game::GameForm::TYPE_MAIN_MENU}));
}

TEST_F(GameTouchEndToEndTest, TurnedScreenSwapsTheLayoutAndDropsTheSurfacesEffects) {
    Boot(400);
    if (HasFatalFailure()) return;
    GamePad* pad = GamePad::GetInstance();
    GameView* view = GameView::GetInstance();
    EXPECT_EQ(pad->GetMode(), GamePad::MODE_PLAIN);
    EXPECT_EQ(view->GetHeight(), 400 - 67);
    auto* effects = game::TouchEffectManager::GetInstance();
    effects->AddEffect(view, game::TouchEffect::ID_BUTTON, 0, 0, nullptr);
    effects->AddEffect(pad, game::TouchEffect::ID_BUTTON, 0, 0, nullptr);
    Frames(1);
    EXPECT_EQ(effects->Effects().size(), 2u);  // same layout: kept
    // Reported sideways, the 400 pixels count as the width: no room under the view.
    engine->SetOrientation(host::ScreenOrientation::LandscapeLeft);
    Frames(1);
    EXPECT_EQ(pad->GetMode(), GamePad::MODE_OVERLAP);
    EXPECT_TRUE(tfw::Canvas::GetInstance()->IsFullscreen());
    tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    EXPECT_EQ((std::array<int32_t, 2>{view->GetWidth(), view->GetHeight()}),
              (std::array<int32_t, 2>{canvas->GetWidth2(), canvas->GetHeight2()}));  // the whole canvas
    EXPECT_TRUE(effects->Effects().empty());
    engine->SetOrientation(host::ScreenOrientation::Portrait);
    Frames(1);
    EXPECT_EQ(pad->GetMode(), GamePad::MODE_PLAIN);
    EXPECT_FALSE(tfw::Canvas::GetInstance()->IsFullscreen());
    EXPECT_EQ(view->GetHeight(), 400 - 67);
}

}  // namespace
}  // namespace shelltest
