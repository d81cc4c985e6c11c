#include "core/JLocale.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Config.h"
#include "core/JavaPlugin.h"
#include "host/DeviceInfo.h"

using tfw::JavaPlugin;
using tfw::JLocale;
using tfw::String;

namespace {

class LocaleDevice final : public host::IDeviceInfo {
  public:
    std::string ModelName() const override { return "locale"; }
    std::string LocaleLanguage() const override {
        if (fail) throw std::runtime_error("no locale");
        return "fr";
    }
    std::string LocaleCountry() const override { return "CA"; }
    std::string TimeZoneId() const override { return "UTC"; }
    int32_t RawUtcOffset(const std::string&) const override { return 0; }
    int64_t FreeMemory() const override { return 0; }
    int64_t TotalMemory() const override { return 0; }
    bool fail = false;
};

class JLocaleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        JavaPlugin::ResetForTest();
        JLocale::ResetDefaultForTest();
    }
    void TearDown() override {
        JavaPlugin::SetDeviceSideAvailable(true);
        JavaPlugin::ResetForTest();
        JLocale::ResetDefaultForTest();
        host::SetDevice(nullptr);
        tfw::Config::SetPreferenceReader(nullptr);
    }
    // The preference reader answers `value` for the locale override and defaults otherwise.
    static void Emulate(const char* value) {
        tfw::Config::SetPreferenceReader([value](const String& key, const String& fallback) {
            return key == "LANGUAGE_EMULATION" ? String(value) : fallback;
        });
    }
};

}  // namespace

TEST(JLocaleConstantsTest, TableEqualityAndText) {
    struct Row {
        const JLocale* locale;
        const char* language;
        const char* country;
        const char* text;
    };
    const Row rows[] = {
        {&JLocale::CANADA, "en", "CA", "en-CA"},
        {&JLocale::CANADA_FRENCH, "fr", "CA", "fr-CA"},
        {&JLocale::CHINA, "zh", "CN", "zh-CN"},
        {&JLocale::CHINESE, "zh", "", "zh"},
        {&JLocale::ENGLISH, "en", "", "en"},
        {&JLocale::FRANCE, "fr", "FR", "fr-FR"},
        {&JLocale::FRENCH, "fr", "", "fr"},
        {&JLocale::GERMAN, "de", "", "de"},
        {&JLocale::GERMANY, "de", "DE", "de-DE"},
        {&JLocale::ITALIAN, "it", "", "it"},
        {&JLocale::ITALY, "it", "IT", "it-IT"},
        {&JLocale::JAPAN, "ja", "JP", "ja-JP"},
        {&JLocale::JAPANESE, "ja", "", "ja"},
        {&JLocale::KOREA, "ko", "KR", "ko-KR"},
        {&JLocale::KOREAN, "ko", "", "ko"},
        {&JLocale::PRC, "zh", "CN", "zh-CN"},
        {&JLocale::ROOT, "", "", ""},
        {&JLocale::SIMPLIFIED_CHINESE, "zh", "CN", "zh-CN"},
        {&JLocale::TAIWAN, "zh", "TW", "zh-TW"},
        {&JLocale::TRADITIONAL_CHINESE, "zh", "TW", "zh-TW"},
        {&JLocale::UK, "en", "GB", "en-GB"},
        {&JLocale::US, "en", "US", "en-US"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.locale->GetLanguage(), r.language) << r.text;
        EXPECT_EQ(r.locale->GetCountry(), r.country) << r.text;
        EXPECT_EQ(r.locale->ToString(), r.text);
    }
    // Equal by value, distinct objects with their own identity hashes.
    EXPECT_TRUE(JLocale::CHINA.Equals(&JLocale::PRC));
    EXPECT_TRUE(JLocale::op_Equality(&JLocale::CHINA, &JLocale::PRC));
    EXPECT_NE(&JLocale::CHINA, &JLocale::PRC);
    EXPECT_NE(JLocale::CHINA.GetHashCode(), JLocale::PRC.GetHashCode());
    EXPECT_TRUE(JLocale::TAIWAN.Equals(&JLocale::TRADITIONAL_CHINESE));
    EXPECT_FALSE(JLocale::CHINA.Equals(&JLocale::CHINESE));
    EXPECT_FALSE(JLocale::op_Equality(&JLocale::US, nullptr));
    EXPECT_FALSE(JLocale::op_Equality(nullptr, &JLocale::US));
    EXPECT_TRUE(JLocale::op_Equality(nullptr, nullptr));
    // Null texts: equal to null only; a null country prints the language alone.
    JLocale nullCountry("ja", String());
    EXPECT_EQ(nullCountry.ToString(), "ja");
    EXPECT_FALSE(nullCountry.Equals(&JLocale::JAPANESE));
    JLocale alsoNull("ja", String());
    EXPECT_TRUE(nullCountry.Equals(&alsoNull));
    EXPECT_FALSE(JLocale::US.Equals(nullptr));
}

TEST_F(JLocaleTest, DefaultIsFetchedOnceAndKept) {
    JavaPlugin::SetDeviceSideAvailable(false);
    auto first = JLocale::GetDefault();
    EXPECT_EQ(first->ToString(), "ja-JP");
    // The device changes; the default does not for the rest of the run.
    JavaPlugin::SetDeviceSideAvailable(true);
    JavaPlugin::Init();
    host::SetDevice(std::make_unique<LocaleDevice>());
    EXPECT_EQ(JLocale::GetDefault(), first);
}

TEST_F(JLocaleTest, FailedFetchIsNotKept) {
    JavaPlugin::Init();
    auto owned = std::make_unique<LocaleDevice>();
    LocaleDevice* device = owned.get();
    host::SetDevice(std::move(owned));
    device->fail = true;
    EXPECT_THROW(JLocale::GetDefault(), std::runtime_error);
    device->fail = false;
    auto locale = JLocale::GetDefault();
    EXPECT_EQ(locale->GetLanguage(), "fr");
    EXPECT_EQ(locale->GetCountry(), "CA");
}

TEST_F(JLocaleTest, PreferenceOverridesTheDevice) {
    // The device fails: an override must not ask it.
    JavaPlugin::Init();
    auto device = std::make_unique<LocaleDevice>();
    device->fail = true;
    host::SetDevice(std::move(device));
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {"en-US", {"en", "US"}},
        {"zh-TW-extra", {"zh", "TW"}},
        {"en-", {"en", ""}},
        {"fr", {"fr", ""}},  // no country given: an empty one
    };
    for (const auto& [value, expected] : cases) {
        JLocale::ResetDefaultForTest();
        Emulate(value);
        auto locale = JLocale::GetDefault();
        EXPECT_EQ(locale->GetLanguage(), expected.first) << value;
        EXPECT_EQ(locale->GetCountry(), expected.second) << value;
    }
    // An empty preference falls back to the device.
    JLocale::ResetDefaultForTest();
    Emulate("");
    EXPECT_THROW(JLocale::GetDefault(), std::runtime_error);
}
