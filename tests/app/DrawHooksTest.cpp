// What the running application tells the drawing engine: whether a main window is on top (the
// mesh managers count empty frames only then), form changes and rendering.
#include <gtest/gtest.h>

#include <memory>

#include "TestForms.h"
#include "app/Canvas.h"
#include "app/IApplication.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "draw/DrawHooks.h"
#include "host/Engine.h"
#include "services/TovraPlugin.h"

using tfw::graphics::DrawHooks;

namespace {

// Passes the engine's update and draw callbacks straight to the form manager, so the hooks are
// tested against a real form stack.
class HookApp : public tfw::IApplication {
public:
    // Declared first because members initialise in declaration order, and the manager and both
    // forms take the log in their constructors.
    apptest::CallLog log;
    apptest::TestManager fm{log};
    std::shared_ptr<apptest::TestForm> main = std::make_shared<apptest::TestForm>(log, "main");
    // Differs from main in its false argument; with this form on top, MainWindowOnTop() is
    // expected to be false.
    std::shared_ptr<apptest::TestForm> popup = std::make_shared<apptest::TestForm>(log, "popup", false);

    tfw::FormManagerBase* GetFormManager() override { return &fm; }

protected:
    void OnCreate() override { fm.Push(main); }
    void OnUpdate() override { fm.Execute(); }
    void OnDraw() override { fm.OnDraw(); }
    const tfw::ConfigOverrides* GetConfig() const override { return &config_; }

private:
    tfw::ConfigOverrides config_{{"ENGINE_EDITOR", false}, {"PRINT", false}};
};

}  // namespace

TEST(DrawHooksTest, TheCurrentApplicationAnswersForItsTopForm) {
    EXPECT_FALSE(DrawHooks::MainWindowOnTop());
    {
        // The inner block ends the application's life before the last check; the engine, declared
        // first, is destroyed after the application.
        host::Engine engine{host::EngineSettings{}};
        HookApp app;
        engine.Attach(app);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(engine.RunFrame());
        ASSERT_EQ(app.fm.GetTopForm(), app.main);
        EXPECT_TRUE(DrawHooks::MainWindowOnTop());
        EXPECT_EQ(DrawHooks::FormChanging(), app.fm.IsFormChanging());
        // Asked between frames, when no draw pass is running.
        EXPECT_FALSE(DrawHooks::ApplicationRendering());
        app.fm.Push(app.popup);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(engine.RunFrame());
        ASSERT_EQ(app.fm.GetTopForm(), app.popup);
        EXPECT_FALSE(DrawHooks::MainWindowOnTop());
        engine.Shutdown();
    }
    EXPECT_FALSE(DrawHooks::MainWindowOnTop());  // no application, no answers
    // These settings and singletons are static and outlive the block, so they are reset for later
    // tests in the same process.
    tfw::Config::ResetDefaults();
    tfw::TovraPlugin::ResetForTest();
    tfw::Canvas::ResetForTest();
    tfw::DisplayMetrics::Reset();
}
