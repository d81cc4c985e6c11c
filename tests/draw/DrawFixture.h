#pragma once
// A headless engine with a 480 x 560 screen, the display metrics to match, and the drawing
// engine's statics put back after each test.

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/Log.h"
#include "draw/Graphics.h"
#include "draw/MaterialManager.h"
#include "draw/MeshManager.h"
#include "draw/ShaderManager.h"
#include "host/Engine.h"

namespace drawtest {

class DrawTest : public ::testing::Test {
protected:
    DrawTest() {
        tfw::DisplayMetrics::SetPixels(480, 560);
        tfw::ui::Graphics::InitGUIGroup();
    }
    ~DrawTest() override {
        tfw::Log::IsLoggingDrawCall = false;
        tfw::Log::EndLogDrawCall().clear();
        tfw::Config::COUNT_ENABLE = savedCount_;
        tfw::Config::PRINT = savedPrint_;
        tfw::DisplayMetrics::Reset();
        tfw::graphics::MaterialManager::ResetForTest();
        tfw::graphics::ShaderManager::GetInstance().ResetForTest();
    }

    /// Draw-call tally of `name` since the test began.
    static int32_t Tally(const char* name) {
        const bool on = tfw::Log::IsLoggingDrawCall;
        auto& tally = tfw::Log::EndLogDrawCall();
        tfw::Log::IsLoggingDrawCall = on;
        auto found = tally.find(tfw::String(name));
        return found == tally.end() ? 0 : found->second;
    }
    static void StartTally() {
        tfw::Log::EndLogDrawCall().clear();
        tfw::Log::IsLoggingDrawCall = true;
    }

    host::Engine engine_{host::EngineSettings{}};
    bool savedCount_ = tfw::Config::COUNT_ENABLE;
    bool savedPrint_ = tfw::Config::PRINT;
};

}  // namespace drawtest
