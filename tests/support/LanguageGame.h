#pragma once
// The headless game on a device set to Japanese (parameter 0) or English (1), for the played
// tests that run once in each language, with the window on top at hand.

#include <optional>
#include <string>

#include "support/DrawnLabels.h"
#include "support/HeadlessGame.h"
#include "windows/SubForm.h"

namespace gametest {

class LanguageGameFixture : public HeadlessGameFixture, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        HeadlessGameFixture::SetUp();
        device_.emplace(GetParam() == 0 ? "ja_JP.UTF-8" : "en_US.UTF-8");
    }
    void TearDown() override {
        HeadlessGameFixture::TearDown();
        device_.reset();
    }
    static game::SubForm* TopWindow() { return dynamic_cast<game::SubForm*>(Top()); }
    static int32_t TopType() {
        game::SubForm* w = TopWindow();
        return w != nullptr ? w->type_ : -1;
    }

private:
    std::optional<DeviceLanguage> device_;
};

/// "Japanese" or "English", as the instantiations name the tests.
inline std::string LanguageName(const ::testing::TestParamInfo<int32_t>& p) {
    return p.param == 0 ? "Japanese" : "English";
}

}  // namespace gametest
