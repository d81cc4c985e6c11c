/*
 * Holds every setting as a plain static and also lists each one in a table of typed slots, both
 * expanded from the same macro, so lookups by name reach the very variables that other code reads
 * directly. Create copies the game's values in, and Init then derives the URLs from them, so Init
 * has to run after Create or the URLs reflect framework defaults. Two registered hooks supply the
 * preference text and the display language; the mutex covers those hooks and not the settings.
 */
#include "core/Config.h"

#include <memory>
#include <mutex>

#include "core/Exception.h"
#include "core/JSystem.h"
#include "core/StringUtil.h"

namespace tfw {

#define TFW_CONFIG_DEFINE(type, name, value) type Config::name = value;
TFW_CONFIG_SETTINGS(TFW_CONFIG_DEFINE)
#undef TFW_CONFIG_DEFINE

String Config::platform_;
int32_t Config::drawImageCount_ = 0;
int32_t Config::drawStringCount_ = 0;
int32_t Config::drawShapeCount_ = 0;
int32_t Config::drawImageArea_ = 0;
int32_t Config::drawSourceImageArea_ = 0;
int32_t Config::createImageArea_ = 0;
int32_t Config::checkCount_ = 0;
std::vector<bool> Config::checkVRAM_result;

namespace {

// One setting of the table: where it lives and its framework default.
struct Slot {
    const char* name;
    // The alternatives stand in the same order as in ConfigValue, because Assign compares the two
    // index() values to detect a type mismatch.
    std::variant<bool*, int32_t*, String*> target;
    ConfigValue defaultValue;
};

const std::vector<Slot>& Slots() {
// The explicit type(value) fixes which alternative the variant holds; a bare literal or nullptr
// would leave that to overload resolution.
#define TFW_CONFIG_SLOT(type, name, value) Slot{#name, &Config::name, ConfigValue(type(value))},
    static const std::vector<Slot> slots = {TFW_CONFIG_SETTINGS(TFW_CONFIG_SLOT)};
#undef TFW_CONFIG_SLOT
    return slots;
}

const Slot* FindSlot(std::string_view name) {
    for (const Slot& slot : Slots()) {
        if (name == slot.name) return &slot;
    }
    return nullptr;
}

// The index check comes first, so the std::get below cannot hit the wrong alternative, and a
// mismatch throws with the setting untouched.
void Assign(const Slot& slot, const ConfigValue& value) {
    if (slot.target.index() != value.index()) {
        throw ArgumentException(String("setting of another type: ") + slot.name);
    }
    std::visit([&value](auto* field) { *field = std::get<std::remove_pointer_t<decltype(field)>>(value); },
               slot.target);
}

// The registration points, read during start-up and by Init.
std::mutex g_hookMutex;
std::function<String(const String&, const String&)> g_preferenceReader;
std::function<bool()> g_japaneseQuery;

// The hook is copied under the lock and called after its release, so a reader may itself register
// a hook without deadlocking.
String ReadPreference(const String& key, const String& defaultValue) {
    std::function<String(const String&, const String&)> reader;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        reader = g_preferenceReader;
    }
    return reader ? reader(key, defaultValue) : defaultValue;
}

bool DisplayLanguageIsJapanese() {
    std::function<bool()> query;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        query = g_japaneseQuery;
    }
    return query && query();
}

String Decimal(int32_t value) {
    return String(std::to_string(value).c_str());
}

}  // namespace

// A name listed twice ends with its last value. If Assign throws, the overrides before it stay in
// place and the emulation step is not reached.
void Config::Create(const ConfigOverrides* game) {
    if (!game) return;
    for (const auto& [name, value] : *game) {
        if (name == "APPLI_TYPE") continue;
        if (const Slot* slot = FindSlot(name)) Assign(*slot, value);
    }
    // Tested after the copy loop, so the game's own ENGINE_EDITOR decides. A recognised preference
    // then replaces the LANGUAGE the game set; other text leaves it alone.
    if (!ENGINE_EDITOR) return;
    String emulation = ReadPreference("BUILD_EMULATION", String::Empty());
    if (emulation == "mu") {
        LANGUAGE = -1;
    } else if (emulation == "ja") {
        LANGUAGE = 0;
    } else if (emulation == "en") {
        LANGUAGE = 1;
    }
}

void Config::Init(const String& sourceUrl) {
    const String& n = APPLI_NAME;
    // "xj_android_ja" gives s = "xj"; a name without an underscore is used whole.
    const int32_t underscore = n.IndexOf(u'_');
    const String s = underscore >= 0 ? n.Substring(0, underscore) : n;
    const String p = Decimal(PID);
    const String q = CGI_COMMON_QUERY.IsNull() ? String::Empty() : CGI_COMMON_QUERY;

    String u = sourceUrl.IsNull() ? String::Empty() : sourceUrl;
    int variant = -1;  // platform 1 only
    if (APPLI_TYPE == 1) {
        if (u.StartsWith(DEV_SOURCE_PREFIX_1.View())) {
            variant = 0;
            u = HANDSET_PORTAL_DEV_HOST + "/SB/game/gm" + p + "/bin/" + n + ".jar";
        } else if (u.StartsWith(DEV_SOURCE_PREFIX_2.View())) {
            variant = 1;
            u = HANDSET_PORTAL_HOST + "/SB/game/gm" + p + "/bin/" + n + ".jar";
        } else {
            variant = 2;
            u = MAKER_DOWNLOAD_HOST + "/appli/" + s + "/bin/" + n + ".jar";
        }
        URL_PACKAGE = u;
    }
    // On these platforms the source URL passed in is discarded, and everything below derives from
    // the package URL.
    if (APPLI_TYPE == 2 || APPLI_TYPE == 3) {
        URL_PACKAGE = PORTAL_HOST + "/Qe4tPz7n/gm" + p + "/" + n + ".jar";
        u = URL_PACKAGE;
    }

    // D: up to and including the last "/"; H: scheme and host, then "/". A source without them
    // (only possible on platform 0) gives an empty D and H "/" instead of failing.
    const String d = u.Substring(0, u.LastIndexOf(u'/') + 1);
    const int32_t hostEnd = d.IndexOf(u'/', 7);
    const String h = (hostEnd >= 0 ? d.Substring(0, hostEnd) : d) + "/";
    // From ".../SB/game/gm25/bin/" the two steps up lead to ".../SB/game/cgi/"; platform 2 expects
    // the scripts beside the package.
    const String r = APPLI_TYPE == 2 ? d : d + "../../cgi/";

    // With no common query and PID 25 this ends in "ranking.php?&pid=25".
    URL_RANKING = r + "ranking.php?" + q + "&pid=" + p;
    URL_REGIST_SCORE = r + "regist_score.php?" + q + "&pid=" + p;
    URL_GET_SCORE = r + "get_score.php?" + q + "&pid=" + p;
    URL_DATA = d + (APPLI_TYPE == 1 ? "sb/" : "903/");
    URL_SITE = h + "?" + q + "&from=gm" + p;
    URL_SP = d + "save.php?" + q + "&pid=" + p;
    URL_PACKAGE = u;
    URL_PHP = d + "php/";

    const bool japanese = DisplayLanguageIsJapanese();
    // These branches replace the general URL_SITE built above, so they must follow it.
    // URL_VERSIONUP is assigned for platform 1 alone and otherwise keeps its value.
    if (APPLI_TYPE == 2) {
        URL_SITE = PORTAL_HOST + "/android/" + (BUILD_TYPE == 1 ? "amazon/" : "") + (japanese ? "" : "en/") +
                   "?pid=" + p + "&from=on50";
    } else if (APPLI_TYPE == 3) {
        URL_SITE = PORTAL_HOST + (japanese ? "/iphone/?pid=" : "/iphone/en/?pid=") + p + "&from=on50";
    } else if (variant == 2) {
        URL_SP = MAKER_DOWNLOAD_HOST + "/appli/" + s + "/bin/SB/";
        URL_SITE = PARTNER_DOWNLOAD_HOST + "/download/htm/" + PARTNER_ACCOUNT + "/" + n + ".htm";
        URL_VERSIONUP = URL_SITE;
    } else if (variant == 0 || variant == 1) {
        const String& host = variant == 0 ? HANDSET_PORTAL_DEV_HOST : HANDSET_PORTAL_HOST;
        URL_SP = host + "/SB/game/Lw2sRb8x/spout/gm" + p + "/";
        URL_SITE = host + "/?uid=1&sid=" + PORTAL_SITE_CODE + "&from=gm" + p;
        URL_VERSIONUP = host + "/i/f/game.php?cmd=download&" + PID_NAME + "=" + p + "&v=1";
    }
}

const String& Config::GetPlatform() {
    if (platform_.IsNullOrEmpty()) {
        String platform = JSystem::GetProperty("microedition.platform");
        if (!platform.IsNullOrEmpty()) platform_ = platform;  // nothing yet: ask again next time
    }
    return platform_;
}

// A converted name contains neither old extension, so a second pass returns it unchanged:
// "bgm.mld" becomes "bgm.ogg" on platform 2 and stays so.
String Config::ConvertExtension(const String& name) {
    using util::StringUtil;
    if (name.IsNull()) return name;
    // Most names carry neither extension: every archive look-up passes here, twice.
    if (!name.Contains(u".gif") && !name.Contains(u".mld")) return name;
    if (APPLI_TYPE == 1)
        return StringUtil::Replace(StringUtil::Replace(name, ".gif", ".png"), ".mld", ".spf");
    if (APPLI_TYPE == 2 || APPLI_TYPE == 3) {
        return StringUtil::Replace(StringUtil::Replace(name, ".gif", ".png"), ".mld", ".ogg");
    }
    return name;
}

void Config::AdvanceCheckCount() {
    // The sum is taken in 64 bits so it cannot overflow: 2147483646 + 1 leaves remainder 0, making
    // 2147483646 the highest count stored.
    checkCount_ = static_cast<int32_t>((int64_t{checkCount_} + 1) % 2147483647);
}

std::optional<ConfigValue> Config::Get(std::string_view name) {
    const Slot* slot = FindSlot(name);
    if (!slot) return std::nullopt;
    return std::visit([](auto* field) { return ConfigValue(*field); }, slot->target);
}

// The slots keep their defaults apart from the live settings, so overrides cannot alter them.
// Built URLs become null again, while registered hooks stay.
void Config::ResetDefaults() {
    for (const Slot& slot : Slots())
        Assign(slot, slot.defaultValue);
    platform_ = String();
    drawImageCount_ = drawStringCount_ = drawShapeCount_ = 0;
    drawImageArea_ = drawSourceImageArea_ = createImageArea_ = 0;
    checkCount_ = 0;
    checkVRAM_result.clear();
}

void Config::SetPreferenceReader(std::function<String(const String&, const String&)> reader) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_preferenceReader = std::move(reader);
}

String Config::ReadPreference(const String& key, const String& defaultValue) {
    // The tfw:: qualifier selects the file-local function; the bare name would find this member
    // and recurse without end.
    return tfw::ReadPreference(key, defaultValue);
}

// Init asks the query once per run, so a query registered later leaves URLs already built as they
// are.
void Config::SetJapaneseQuery(std::function<bool()> query) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_japaneseQuery = std::move(query);
}

}  // namespace tfw
