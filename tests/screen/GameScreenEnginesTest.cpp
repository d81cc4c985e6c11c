// Engines one after another in one process, as the benchmarks and tools run them: each starts
// the game screen over the content pack with its music playing and ends without any reset by
// hand. Each engine's sounds play on its own audio device, and none reaches the sources of an
// engine that has gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draw/Graphics.h"
#include "host/ApplicationComponent.h"
#include "host/Engine.h"
#include "resources/ImageAtlasManager.h"
#include "resources/SoundPlayer.h"
#include "screen/GameForm.h"
#include "screen/GameScreenComponent.h"
#include "screen/ScreenForms.h"
#include "screen/ScreenGraphics.h"
#include "screen/SurfaceManager.h"
#include "services/DisplayMetrics.h"
#include "shell/AppDataSaveHarness.h"
#include "world/Camera.h"

namespace {

/// What one engine's audio device heard: starts in all, and those still playing at the end.
struct Heard {
    size_t starts = 0;
    size_t playing = 0;
};

Heard RunGameScreenOnItsOwnEngine() {
    game::Camera::DestroyInstance();
    game::AppDataSaveHarness harness(std::string(ARCADE_BINARY_DIR) + "/apps/arcade/assets");
    tfw::DisplayMetrics::SetPixels(240, 280);
    Heard heard;
    {
        host::EngineSettings settings;
        settings.width = 240;
        settings.height = 280;
        host::Engine engine(std::move(settings));
        game::GameForm form;
        form.SetSurfaceSize(240, 280);
        form.Init();  // starts the store's music
        form.isActive_ = [] { return true; };
        game::GameScreenComponent app(form);
        engine.Attach(app);
        for (int i = 0; i < 5; ++i)
            engine.RunFrame();
        app.RethrowFailure();
        for (const auto& r : engine.Audio().History()) {
            ++heard.starts;
            if (r.endMicros < 0) ++heard.playing;
        }
        form.Finish();
        engine.Shutdown();
    }
    EXPECT_EQ(tfw::SoundPlayer::Peek(), nullptr) << "the player outlived its engine";
    game::SurfaceManager::Teardown();
    tfw::DisplayMetrics::Reset();
    tfw::ImageAtlasManager::GetInstance().Dispose();
    game::Camera::DestroyInstance();
    return heard;
}

TEST(GameScreenEngines, EachEngineInTurnPlaysItsSoundsOnItsOwnDevice) {
    game::RegisterScreenForms();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const Heard heard = RunGameScreenOnItsOwnEngine();
        EXPECT_GE(heard.starts, 1u);
        EXPECT_GE(heard.playing, 1u) << "the music did not play to the engine's end";
    }
}

}  // namespace
