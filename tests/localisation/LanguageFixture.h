#pragma once
// A clean language state per test, in the build language the test picks.

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/JLocale.h"
#include "localisation/Language.h"

namespace tfw::testing {

class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Config::ResetDefaults();
        Config::PRINT = false;
        Language::ResetForTest();
    }
    void TearDown() override {
        Language::ResetForTest();
        Config::SetPreferenceReader(nullptr);
        JLocale::ResetDefaultForTest();
        Config::ResetDefaults();
    }

    /// A fresh start in build language `language` (0 Japanese, 1 English, -1 by the device).
    static void Start(int32_t language) {
        Language::ResetForTest();
        Config::LANGUAGE = language;
    }

    /// The device locale as "lang-COUNTRY" (through the emulation preference), read afresh.
    static void SetDeviceLocale(const char* locale) {
        String value = locale;
        Config::SetPreferenceReader([value](const String& key, const String& fallback) {
            return key == "LANGUAGE_EMULATION" ? value : fallback;
        });
        JLocale::ResetDefaultForTest();
    }
};

}  // namespace tfw::testing
