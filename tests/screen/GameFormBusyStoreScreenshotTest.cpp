// A busy store of the content pack on the headless screen: guests at their machines and walking,
// with the overlays a person shows (enthusiasm gauge growing, medal counter, experience gauge,
// genre and speech balloons, value pop-up). The frame is written as a PNG (also into
// ARCADE_SCREENSHOT_DIR when set); drawing it draws no random number and changes nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "GameFormFixture.h"
#include "draw/Graphics.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/GameUtil.h"
#include "host/ApplicationComponent.h"
#include "host/Engine.h"
#include "host/PngCodec.h"
#include "resources/SoundPlayer.h"
#include "screen/SurfaceManager.h"
#include "services/DisplayMetrics.h"
#include "shell/AppDataSaveHarness.h"
#include "store/Human.h"
#include "world/Camera.h"

namespace gameformtest {
namespace {

using C = game::AppDataConstants;

/// The map's still layer drawn straight onto the frame, under the people, where the camera puts it.
class DirectLayer : public game::GameMapLayer {
public:
    explicit DirectLayer(GameForm& form) : form_(form) {}
    // Null outside a repaint, and then RenderStatics draws nothing. BusyApp lends its screen here
    // for the time of its draw calls.
    game::ScreenGraphics* target = nullptr;
    // The layer keeps no picture of its own and draws afresh on request, so it never reports
    // itself as empty.
    bool IsEmpty() const override { return false; }
    // Only the position is kept, for use as the drawing origin in RenderStatics; the other three
    // values are ignored.
    void SetStaticsTransform(int32_t x, int32_t y, int32_t, float, float) override { at_ = {x, y}; }
    void RenderStatics() override {
        if (target == nullptr) return;
        target->SetOrigin(at_[0], at_[1]);
        form_.StaticRender(*target);
        // The people are drawn on this same surface afterwards, so the origin must be back at zero
        // or they would be shifted along with the floor.
        target->SetOrigin(0, 0);
    }

private:
    GameForm& form_;
    std::array<int32_t, 2> at_{};
};

// Draws the form into the engine's frame. The fixture attaches it once; after that each RunFrame
// reaches OnGUI, which draws the map with its people first and the screen's own display over them.
// An exception is kept in failure for the fixture to throw again.
class BusyApp : public host::ApplicationComponent {
public:
    BusyApp(GameForm& form, DirectLayer*& layer) : form_(form), layer_(layer) {}
    void OnGUI() override {
        // OnGUI is called for other GUI events too; drawing belongs to the repaint alone.
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint) return;
        tfw::ui::Graphics::InitGUIGroup();
        try {
            g_.ResetRender();
            game::GraphicsScreen screen(g_);
            if (layer_ != nullptr) layer_->target = &screen;
            form_.DynamicRender(screen);  // the still layer is drawn inside, under the people
            form_.DrawScreen(screen);
            if (layer_ != nullptr) layer_->target = nullptr;
        } catch (...) {
            // Held back so that the GUI group opened above is still closed below.
            failure = std::current_exception();
        }
        tfw::ui::Graphics::EndGUIGroup();
    }
    std::exception_ptr failure;

private:
    GameForm& form_;
    DirectLayer*& layer_;
    tfw::ui::Graphics g_;
};

class BusyStoreScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        game::Camera::DestroyInstance();
        tfw::DisplayMetrics::SetPixels(240, 280);
        engine_ = std::make_unique<host::Engine>(host::EngineSettings{});
        harness_ = std::make_unique<game::AppDataSaveHarness>(std::string(ARCADE_BINARY_DIR) + "/apps/arcade/assets");
        // The maker has to be in place before the form is made, as the form gets its layer from
        // it. The form owns the layer, and the fixture keeps a bare pointer just to hand it a
        // target. The lambda captures this, so TearDown removes it.
        GameForm::SetLayerMaker([this](GameForm& f) {
            auto layer = std::make_unique<DirectLayer>(f);
            layer_ = layer.get();
            return layer;
        });
        form_ = std::make_shared<GameForm>();
        form_->SetServices(&services_);
        form_->Init();
        // An inactive form would refuse the dynamic drawing and leave the still layer untouched.
        form_->isActive_ = [] { return true; };
        // Lets the game run until guests have come in; the test checks that at least four did.
        harness_->Passes(1500);
    }
    void TearDown() override {
        if (engine_) engine_->Shutdown();
        // The app holds references to the form and to the layer pointer, so it goes before the
        // form.
        app_.reset();
        form_.reset();
        GameForm::SetLayerMaker(nullptr);
        game::Camera::DestroyInstance();
        harness_.reset();
        game::SurfaceManager::Teardown();
        if (engine_) engine_->Shutdown();
        engine_.reset();
        tfw::SoundPlayer::Reset();
    }
    host::RenderTarget Frame(const std::string& name) {
        if (!app_) {
            app_ = std::make_unique<BusyApp>(*form_, layer_);
            engine_->Attach(*app_);
        }
        // A request covers a limited number of renders, after which the form merely moves the
        // layer. This layer keeps no picture, so the floor is asked for again with each frame.
        form_->SetAllDraw();
        engine_->RunFrame();
        // Thrown before the frame is read, so a half-drawn picture is not written out.
        if (app_->failure) std::rethrow_exception(app_->failure);
        const auto& frame = engine_->Framebuffer();
        host::WritePng(std::filesystem::temp_directory_path() / (name + ".png"), frame);
        if (const char* keep = std::getenv("ARCADE_SCREENSHOT_DIR")) host::WritePng(std::filesystem::path(keep) / (name + ".png"), frame);
        // Returned by value, since the test compares this picture with one drawn later into the
        // same engine.
        return frame;
    }

    std::unique_ptr<host::Engine> engine_;
    std::unique_ptr<game::AppDataSaveHarness> harness_;
    std::unique_ptr<BusyApp> app_;
    DirectLayer* layer_ = nullptr;
    RecordingServices services_;
    std::shared_ptr<GameForm> form_;
};

TEST_F(BusyStoreScreenshot, GuestsAtTheirMachinesWithTheirOverlays) {
    game::HumanWorld& people = harness_->world.people;
    // The code below reads guest 0, and four guests are the fewest that show each of the four
    // overlays.
    ASSERT_GE(people.HumanListCount(), 4) << "the store is not busy";
    // The camera on the first guest; every guest in view shows an overlay.
    game::Camera::pos.Set(static_cast<float>(people.HumanAt(0).screen_pos_[0]),
                          static_cast<float>(people.HumanAt(0).screen_pos_[1]), 0);
    const auto plain = Frame("busy-store-plain");
    for (int32_t i = 0; i < people.HumanListCount(); ++i) {
        game::Human& h = people.HumanAt(i);
        h.RemoveeEffect();
        // Guests take the overlays in turn: 0, 4 and 8 the gauge, 1, 5 and 9 the genre balloon,
        // and so on.
        switch (i % 4) {
            case 0: h.AddEffectAnime(C::EFID_DISP_FIREBAR, 0, 0, -24, 30, 70); break;  // the added piece hopping
            // The genre varies along the guests that get here: 1, 5, 9 and 13 show 1, 0, 4 and 3.
            case 1: h.Regist_fukidashiGenre(i % 5, 0); break;
            case 2:
                h.medal_[game::GuestData::MEDAL_NUM] = 1234;
                h.medal_[game::GuestData::MEDAL_PHASE] = 3;
                h.medal_[game::GuestData::MEDAL_ADD] = 50;
                break;
            default: h.AddEffectFukidashi(30, game::Human::CF_ID_GAMEPLAYING, 1, 0); break;
        }
    }
    // Taken after the overlays are set, because setting them changes the guests. Between the two
    // images lies nothing but the drawing of one frame.
    const tfw::ByteArray before = harness_->Image();
    const uint64_t draws = game::GameUtil::RandomCount();
    const auto busy = Frame("busy-store");
    EXPECT_EQ(game::GameUtil::RandomCount(), draws) << "drawing drew a random number";
    const tfw::ByteArray after = harness_->Image();
    // The lengths are compared first: std::equal walks the length of the later image and would run
    // past the end of a shorter earlier one.
    EXPECT_TRUE(after.Length() == before.Length() &&
                std::equal(after.Span().begin(), after.Span().end(), before.Span().begin()))
        << "drawing changed the game";
    // The overlays changed the picture above the guests.
    int32_t changed = 0;
    const auto a = plain.Pixels(), b = busy.Pixels();
    ASSERT_EQ(a.size(), b.size());
    // Camera and guests stand as they did in the plain frame, so pixels that differ come from the
    // overlays. Alpha is left out of the comparison.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) ++changed;
    EXPECT_GT(changed, 200);
}

}  // namespace
}  // namespace gameformtest
