/*
 * Answers questions about the device, folders, language and frame rate by asking the host layer
 * anew on each call, with nothing cached here. Host strings arrive as UTF-8 and are converted to
 * the game's String on the way out. The calls that need the engine also work without one, giving
 * an empty string or zero. CollectSystemInfo gathers many of these facts into one log listing.
 */
#include "online/GameSystemInfo.h"

#include <string>

#include "core/AssetReader.h"
#include "host/DeviceInfo.h"
#include "host/Engine.h"
#include "host/SystemFacts.h"
#include "net/GSNetManager.h"
#include "online/Debug.h"
#include "online/Globals.h"

namespace online {

namespace {

String Text(const std::string& utf8) {
    return String::FromUtf8(utf8);
}

// Both literals decay to const char* and then convert to String, so flags appear in the log as the
// words True and False.
String Yes(bool value) {
    return value ? "True" : "False";
}

// Takes 64 bits so that the narrower integer facts can share one formatter without being cut
// short.
String Number(int64_t value) {
    return String(std::to_string(value).c_str());
}

}  // namespace

String GameSystemInfo::PersistentDataPath() {
    host::Engine* engine = host::Engine::Current();
    // The explicit std::string() gives both branches one type; without an engine the result is an
    // empty path, which callers must check before appending a file name.
    return Text(engine ? engine->PersistentDataPath() : std::string());
}

String GameSystemInfo::DataPath() {
    return Text(host::CurrentSystemFacts().applicationFolder);
}

String GameSystemInfo::CacheDataPath() {
    host::Engine* engine = host::Engine::Current();
    // An empty persistent folder is caught before Folders() is asked, so the caller gets an empty
    // string and not a cache path built on no base.
    if (!engine || engine->PersistentDataPath().empty()) return String::Empty();
    return Text(engine->Folders().Path(host::DataFolder::Cache).string());
}

String GameSystemInfo::StreamingAssetsPath() {
    return Text(tfw::AssetReader::AssetFolder());
}

bool GameSystemInfo::RunInBackground() {
    return host::CurrentSystemFacts().runInBackground;
}

String GameSystemInfo::DeviceName() {
    return Text(host::CurrentSystemFacts().deviceName);
}

String GameSystemInfo::DeviceCpuModel() {
    return Text(host::Device().ModelName());
}

// Maps a language code and a country code to the enum. The country matters only for Chinese, where
// it picks the script: "zh" with "HK" gives ChineseTraditional, "zh" with "SG" gives
// ChineseSimplified, and "zh" with an empty or other country gives plain Chinese. "en" with "GB"
// is simply English.
SystemLanguage GameSystemInfo::LanguageOf(const String& language, const String& country) {
    const std::string lang = language.ToUtf8();
    if (lang == "zh") {
        const std::string c = country.ToUtf8();
        if (c == "TW" || c == "HK" || c == "MO") return SystemLanguage::ChineseTraditional;
        if (c == "CN" || c == "SG") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    static const struct {
        const char* code;
        SystemLanguage language;
    } kCodes[] = {
        {"en", SystemLanguage::English}, {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
        {"fr", SystemLanguage::French},  {"de", SystemLanguage::German},     {"it", SystemLanguage::Italian},
        {"es", SystemLanguage::Spanish}, {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian}};
    // The comparison is exact and case-sensitive: "pt" matches, while "PT" or "pt-BR" falls
    // through to Unknown. A new language needs only a row in the table.
    for (const auto& c : kCodes) {
        if (lang == c.code) return c.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage GameSystemInfo::DeciveLanguage() {
    const host::IDeviceInfo& device = host::Device();
    return LanguageOf(Text(device.LocaleLanguage()), Text(device.LocaleCountry()));
}

int32_t GameSystemInfo::TargetFrameRate() {
    host::Engine* engine = host::Engine::Current();
    // Zero here means that no engine is running.
    return engine ? engine->TargetFrameRate() : 0;
}

void GameSystemInfo::SetTargetFrameRate(int32_t fps) {
    // Without an engine the request is dropped, not remembered, so it has to be made again once
    // one exists.
    if (host::Engine* engine = host::Engine::Current()) engine->SetTargetFrameRate(fps);
}

void GameSystemInfo::CollectSystemInfo() {
    // A local copy, so the values read from it below belong to one snapshot; the device model and
    // the identifier are asked for separately.
    const host::SystemFacts f = host::CurrentSystemFacts();
    // The id goes through the connection component, which has it redacted in every log line.
    GSNetManager* connection = Globals::Instance().MGSNetManager.get();
    const String deviceId =
        connection ? connection->GetUserMacDevice() : String("none (no connection component)");
    // The whole table is built before anything is logged. The labels are bare pointers, which is
    // fine because string literals live as long as the program.
    const std::pair<const char*, String> lines[] = {
        {"Device name", Text(f.deviceName)},
        {"Device model", DeviceCpuModel()},
        {"Device type", host::DeviceTypeName(f.deviceType)},
        {"Device unique identifier", deviceId},
        {"Graphics device id", Number(f.graphicsDeviceId)},
        {"Graphics device name", Text(f.graphicsDeviceName)},
        {"Graphics device vendor", Text(f.graphicsDeviceVendor)},
        {"Graphics device vendor id", Number(f.graphicsDeviceVendorId)},
        {"Graphics device version", Text(f.graphicsDeviceVersion)},
        {"Graphics memory (MB)", Number(f.graphicsMemoryMegabytes)},
        {"Graphics pixel fill rate", Number(f.graphicsPixelFillrate)},
        {"Graphics shader level", Number(f.graphicsShaderLevel)},
        {"Simultaneous render targets", Number(f.supportedRenderTargetCount)},
        {"Accelerometer", Yes(f.supportsAccelerometer)},
        {"Gyroscope", Yes(f.supportsGyroscope)},
        {"Image effects", Yes(f.supportsImageEffects)},
        {"Location service", Yes(f.supportsLocationService)},
        {"Render texture ARGB32", Yes(f.supportsRenderTextureARGB32)},
        {"Render texture ARGB1555", Yes(f.supportsRenderTextureARGB1555)},
        {"Render textures", Yes(f.supportsRenderTextures)},
        {"Shadows", Yes(f.supportsShadows)},
        {"Vertex programs", Yes(f.supportsVertexPrograms)},
        {"Vibration", Yes(f.supportsVibration)},
        {"Operating system", Text(f.operatingSystem)},
        {"Processor count", Number(f.processorCount)},
        {"Processor type", Text(f.processorType)},
        {"System memory (MB)", Number(f.systemMemoryMegabytes)},
    };
    // The label is wrapped in String first, since two C strings cannot be joined with +.
    for (const auto& [label, value] : lines)
        Debug::Log(String(label) + ": " + value);
}

}  // namespace online
