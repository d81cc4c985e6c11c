/*
 * Holds the game's global settings and moves them to and from a text file with one value per line.
 * Reading and writing depend on the same fixed line order, and a version number on the first line
 * tells how many lines follow. Failures while reading or writing are logged and not passed to the
 * caller. The rest finds the SDK platform name, the server list address, the base address for
 * resource bundles and the expected hash of a download.
 */
#include "online/GameDefines.h"

#include <filesystem>
#include <string>

#include "cloud/CryptHelper.h"
#include "core/Exception.h"
#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "online/GameSystemInfo.h"
#include "online/Globals.h"
#include "online/TextOps.h"
#include "online/config/StrParser.h"
#include "online/resources/ResourceMgr.h"
#include "online/resources/TextAsset.h"

namespace online {

namespace {

// The settings file is a few hundred bytes; anything far larger is not one.
constexpr size_t kMaxSettingsFile = 64 * 1024;

// The next line of the file, or an error naming the missing line.
class LineReader {
public:
    explicit LineReader(std::vector<String> lines) : lines_(std::move(lines)) {}
    const String& Next() {
        if (at_ >= lines_.size())
            throw tfw::EndOfStreamException(String::FromUtf8("the file ends before line " + std::to_string(at_ + 1)));
        return lines_[at_++];
    }
    // The index has already moved past the line just returned, so it equals that line's number
    // counted from 1.
    size_t LineNumber() const { return at_; }

private:
    std::vector<String> lines_;
    size_t at_ = 0;
};

// Takes the line before parsing it, so the error names the right line and quotes its text.
bool ReadBool(LineReader& in) {
    const String& line = in.Next();
    std::optional<bool> value = StrParser::TryParseBool(line);
    if (!value)
        throw tfw::FormatException(String::FromUtf8("line " + std::to_string(in.LineNumber()) +
                                                     " is not a boolean: \"" + line.ToUtf8() + "\""));
    return *value;
}

int32_t ReadInt(LineReader& in) {
    const String& line = in.Next();
    std::optional<int32_t> value = StrParser::TryParseDecInt(line);
    if (!value)
        throw tfw::FormatException(String::FromUtf8("line " + std::to_string(in.LineNumber()) +
                                                     " is not a number: \"" + line.ToUtf8() + "\""));
    return *value;
}

// Line 5. Without a cipher key no password is stored: the line stays empty, and a line that
// holds one is left unread (the password keeps its value) rather than failing every line after.
void ReadPassword(LineReader& in) {
    const String& line = in.Next();
    if (line.IsNullOrEmpty()) {
        GameDefines::Setting_LoginPass = String::Empty();
        return;
    }
    if (!CryptHelper::HasKey()) return;
    GameDefines::Setting_LoginPass = CryptHelper::AESDecrypt(line);
}

String PasswordLine() {
    // The empty line is still written, because every later value is found by its position.
    if (!CryptHelper::HasKey()) return String::Empty();
    return CryptHelper::AESEncrypt(GameDefines::Setting_LoginPass);
}

// These words go into the settings file, so ReadBool has to be able to parse them back.
String Bool(bool value) {
    return value ? "True" : "False";
}

String Int(int32_t value) {
    return String(std::to_string(value).c_str());
}

String MessageOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const tfw::Exception& x) {
        return x.Message().IsNull() ? String::Empty() : x.Message();
    } catch (const std::exception& x) {
        return String::FromUtf8(x.what());
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

// Puts the listed values back by hand. A new setting needs a line here too, or one test's value
// carries over into the next.
void GameDefines::ResetForTest() {
    GAME_ID = 25;
    ADMOB_ENABLE = false;
    B_NeedCallSDKQuit = false;
    sdkHasTellUseMScript = false;
    usemscript = true;
    loginFinish = false;
    isMultiPlayerLogin = false;
    mSDKPlatform = String::Empty();
    ServerListURL = String::Empty();
    UpgradUrlBase = String::Empty();
    UseConfigWebPath = false;
    NotUsingWebPath.clear();
    UpgradCanBeUse = false;
    UseStream = false;
    RESOURCE_URL_BASE = String::Empty();
    SERVER_URL_BASE = String::Empty();
    LOCAL_URL_BASE = String::Empty();
    m_bundleType = BundleType::BUNDLE_SERVER;
    ConfigWebPath = String::Empty();
    DownloadHashes.clear();
    Setting_IsAutoLogin = true;
    Setting_IsGuest = false;
    Setting_LoginName = String::Empty();
    Setting_LoginPass = String::Empty();
    Setting_LogingServer = String::Empty();
    Setting_LGServerID = String::Empty();
    Setting_GameServerID = String::Empty();
    Setting_ScreenQuality = 1;
    Setting_Gravity = false;
    Setting_MusicVol = 50;
    Setting_SoundVol = 50;
    Setting_Language = 0;
    Setting_SkipCopyCameraTrack = true;
    Setting_ShakeEnable = true;
    Setting_ChattingAutoScroll = true;
    ConfigFilename = "/configure.set";
    ConfigFileVersion = 4;
}

String GameDefines::persistentDataPath() {
    return GameSystemInfo::PersistentDataPath();
}

String GameDefines::ConfigFilePath() {
    const String folder = persistentDataPath();
    if (folder.IsNullOrEmpty()) return String::Empty();
    // Joined without a separator because the file name starts with a slash: "/data" becomes
    // "/data/configure.set".
    return folder + ConfigFilename;
}

void GameDefines::ReadConfigFile() {
    try {
        const String path = ConfigFilePath();
        if (path.IsNullOrEmpty()) throw tfw::IOException("there is no persistent data folder");
        std::string bytes;
        try {
            // A first start has no file yet: the defaults stand, and the first write makes it.
            if (!host::ReadWholeFile(std::filesystem::path(path.ToUtf8()), bytes, kMaxSettingsFile)) return;
        } catch (const host::HostError& e) {
            // Turned into the program's own exception type; the outer handler then logs it like
            // any other failure.
            throw tfw::IOException(String::FromUtf8(e.what()));
        }
        LineReader in(TextOps::Lines(TextOps::DecodeUtf8(bytes)));
        // Version 1 has 12 lines in all, and versions 2, 3 and 4 each add one, up to 15.
        const int32_t version = ReadInt(in);
        Setting_IsAutoLogin = ReadBool(in);
        Setting_IsGuest = ReadBool(in);
        Setting_LoginName = in.Next();
        ReadPassword(in);
        Setting_LGServerID = in.Next();
        Setting_GameServerID = in.Next();
        Setting_ScreenQuality = ReadInt(in);
        Setting_Gravity = ReadBool(in);
        Setting_MusicVol = ReadInt(in);
        Setting_SoundVol = ReadInt(in);
        Setting_Language = ReadInt(in);
        // An older file ends here normally. Settings added later keep their current values instead
        // of raising an end-of-file error.
        if (version < 2) return;
        Setting_SkipCopyCameraTrack = ReadBool(in);
        if (version < 3) return;
        Setting_ShakeEnable = ReadBool(in);
        if (version < 4) return;
        Setting_ChattingAutoScroll = ReadBool(in);
    } catch (...) {
        Debug::LogWarning(String("Open config file failed, Exception:") + MessageOf(std::current_exception()));
    }
}

void GameDefines::WriteConfigFile() {
    try {
        const String path = ConfigFilePath();
        if (path.IsNullOrEmpty()) throw tfw::IOException("there is no persistent data folder");
        // The order must match the reads in ReadConfigFile. A new setting goes last, with a higher
        // ConfigFileVersion and a matching version check in the reader; put anywhere else, it
        // would shift the lines of existing files.
        const String lines[] = {Int(ConfigFileVersion),
                                Bool(Setting_IsAutoLogin),
                                Bool(Setting_IsGuest),
                                Setting_LoginName,
                                PasswordLine(),
                                Setting_LGServerID,
                                Setting_GameServerID,
                                Int(Setting_ScreenQuality),
                                Bool(Setting_Gravity),
                                Int(Setting_MusicVol),
                                Int(Setting_SoundVol),
                                Int(Setting_Language),
                                Bool(Setting_SkipCopyCameraTrack),
                                Bool(Setting_ShakeEnable),
                                Bool(Setting_ChattingAutoScroll)};
        // The whole text is built in memory first, so a failure in a conversion or in the
        // encryption leaves the existing file untouched.
        std::string text;
        for (const String& line : lines)
            text += line.ToUtf8() + "\n";
        const std::filesystem::path file(path.ToUtf8());
        try {
            host::RemoveStaleTemporaries(file);
            host::WriteFileAtomically(file, text);
        } catch (const host::HostError& e) {
            throw tfw::IOException(String::FromUtf8(e.what()));
        }
    } catch (...) {
        // Logged as an error, so it also reaches the log file, while a failed read is a warning
        // and goes to the engine's log only.
        Debug::LogError(String("Write config file failed, Exception:") + MessageOf(std::current_exception()));
    }
}

void GameDefines::ReadSDKPlatform() {
    // The first name found is kept for the rest of the run. If the manager or the asset is
    // missing, the name stays empty and a later call tries again.
    if (!mSDKPlatform.IsNullOrEmpty()) return;
    ResourceMgr* resources = Globals::Instance().MResourceManager.get();
    if (!resources) return;
    std::shared_ptr<TextAsset> text = std::dynamic_pointer_cast<TextAsset>(resources->Load(String("SDKPlatform")));
    // The cast gives null both when nothing was loaded and when the asset is of another type.
    if (!text) return;
    mSDKPlatform = text->Text();
    Debug::Log(String("Current sdkPlatform is ") + mSDKPlatform);
}

void GameDefines::ReadSettingInResFolder() {
    try {
        const String path = GameSystemInfo::DataPath() + "/Resources/GameSetting/Setting.txt";
        std::string bytes;
        try {
            // Unlike the player's settings file, this one is expected to exist, so its absence is
            // reported. ServerListURL then keeps its value.
            if (!host::ReadWholeFile(std::filesystem::path(path.ToUtf8()), bytes, kMaxSettingsFile))
                throw tfw::FileNotFoundException(String::FromUtf8("Could not find file \"" + path.ToUtf8() + "\""));
        } catch (const host::HostError& e) {
            throw tfw::IOException(String::FromUtf8(e.what()));
        }
        const std::vector<String> lines = TextOps::Lines(TextOps::DecodeUtf8(bytes));
        if (lines.empty()) throw tfw::EndOfStreamException("the file is empty");
        // Only the first line is used; the rest of the file is ignored.
        ServerListURL = lines.front();
    } catch (...) {
        Debug::LogWarning(String("Open setting  file failed, Exception:") + MessageOf(std::current_exception()));
    }
}

bool GameDefines::InNoUsingWebPath(const String& path) {
    for (const String& entry : NotUsingWebPath) {
        if (entry == path) return true;
    }
    return false;
}

// The first check that holds decides. The web player is asked about before plain Windows, so it
// gets its own bundle folder even if both checks are true.
GameDefines::RuntimePlatform GameDefines::CurrentPlatform() {
    if (GameSystemInfo::IsAndroindPlatform()) return RuntimePlatform::Android;
    if (GameSystemInfo::IsIPhonePlatform()) return RuntimePlatform::IPhone;
    if (GameSystemInfo::IsWindowsWebPlatform()) return RuntimePlatform::WindowsWebPlayer;
    if (GameSystemInfo::IsWindowsPlatform()) return RuntimePlatform::WindowsPlayer;
    return RuntimePlatform::Other;
}

String GameDefines::GetUrlBase() {
    return GetUrlBase(CurrentPlatform());
}

String GameDefines::GetUrlBase(RuntimePlatform platform) {
    // For any other bundle type the platform plays no part.
    if (m_bundleType != BundleType::BUNDLE_SERVER) return LOCAL_URL_BASE;
    // Nothing is put between the base and the folder, so the base has to end with a slash: "base/"
    // on Android gives "base/android/assetbundles/". The Windows player shares the Android
    // bundles, and Other gets the bare base. With no default case, a compiler can warn when a new
    // platform is left out.
    switch (platform) {
        case RuntimePlatform::Android:
        case RuntimePlatform::WindowsPlayer:
            return RESOURCE_URL_BASE + "android/assetbundles/";
        case RuntimePlatform::IPhone:
            return RESOURCE_URL_BASE + "iphone/assetbundles/";
        case RuntimePlatform::WindowsWebPlayer:
            return RESOURCE_URL_BASE + "web/assetbundles/";
        case RuntimePlatform::Other:
            break;
    }
    return RESOURCE_URL_BASE;
}

// The name must match exactly, and the first matching entry wins. An empty result means the list
// has no entry for the file, or one with an empty hash.
String GameDefines::ExpectedDownloadHash(const String& fileName) {
    for (const ExpectedHash& entry : DownloadHashes) {
        if (entry.name == fileName) return entry.sha256;
    }
    return String::Empty();
}

}  // namespace online
