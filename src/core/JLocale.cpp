#include "core/JLocale.h"

#include <mutex>

#include "core/Config.h"
#include "core/JavaPlugin.h"

namespace tfw {

const JLocale JLocale::CANADA("en", "CA");
const JLocale JLocale::CANADA_FRENCH("fr", "CA");
const JLocale JLocale::CHINA("zh", "CN");
const JLocale JLocale::CHINESE("zh", "");
const JLocale JLocale::ENGLISH("en", "");
const JLocale JLocale::FRANCE("fr", "FR");
const JLocale JLocale::FRENCH("fr", "");
const JLocale JLocale::GERMAN("de", "");
const JLocale JLocale::GERMANY("de", "DE");
const JLocale JLocale::ITALIAN("it", "");
const JLocale JLocale::ITALY("it", "IT");
const JLocale JLocale::JAPAN("ja", "JP");
const JLocale JLocale::JAPANESE("ja", "");
const JLocale JLocale::KOREA("ko", "KR");
const JLocale JLocale::KOREAN("ko", "");
const JLocale JLocale::PRC("zh", "CN");
const JLocale JLocale::ROOT("", "");
const JLocale JLocale::SIMPLIFIED_CHINESE("zh", "CN");
const JLocale JLocale::TAIWAN("zh", "TW");
const JLocale JLocale::TRADITIONAL_CHINESE("zh", "TW");
const JLocale JLocale::UK("en", "GB");
const JLocale JLocale::US("en", "US");

namespace {

std::mutex g_defaultMutex;
std::shared_ptr<const JLocale> g_defaultLocale;

// "lang-COUNTRY": the text before the first "-" is the language, the next field the country,
// further fields are ignored.
// A value without "-" names a language with an empty country.
std::shared_ptr<const JLocale> FromEmulation(const String& value) {
    int32_t dash = value.IndexOf(u'-');
    if (dash < 0) return std::make_shared<const JLocale>(value, String::Empty());
    int32_t next = value.IndexOf(u'-', dash + 1);
    String country = next < 0 ? value.Substring(dash + 1) : value.Substring(dash + 1, next - dash - 1);
    return std::make_shared<const JLocale>(value.Substring(0, dash), country);
}

}  // namespace

std::shared_ptr<const JLocale> JLocale::GetDefault() {
    {
        std::lock_guard<std::mutex> lock(g_defaultMutex);
        if (g_defaultLocale) return g_defaultLocale;
    }
    // Built outside the lock: the device query may wait for the UI thread. Two callers that race
    // here build equal locales, and the first one stored wins.
    String emulation = Config::ReadPreference("LANGUAGE_EMULATION", String::Empty());
    std::shared_ptr<const JLocale> locale;
    if (emulation.IsNullOrEmpty()) {
        auto device = JavaPlugin::GetDefaultLocale();
        locale = std::make_shared<const JLocale>(device[0], device[1]);
    } else {
        locale = FromEmulation(emulation);
    }
    std::lock_guard<std::mutex> lock(g_defaultMutex);
    if (!g_defaultLocale) g_defaultLocale = std::move(locale);
    return g_defaultLocale;
}

void JLocale::ResetDefaultForTest() {
    std::lock_guard<std::mutex> lock(g_defaultMutex);
    g_defaultLocale.reset();
}

bool JLocale::Equals(const Object* other) const {
    const auto* locale = dynamic_cast<const JLocale*>(other);
    return locale != nullptr && locale->language_ == language_ && locale->country_ == country_;
}

bool JLocale::op_Equality(const JLocale* a, const JLocale* b) {
    if (a != nullptr && b != nullptr) return a->Equals(b);
    return a == nullptr && b == nullptr;
}

String JLocale::ToString() const {
    if (country_.IsNullOrEmpty()) return language_;
    return language_ + "-" + country_;
}

}  // namespace tfw
