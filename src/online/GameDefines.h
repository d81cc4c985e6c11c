#pragma once
// The online layer's settings: built-in constants, settings with defaults that the SDK, the login
// and the game overwrite while running, and the player's own settings, which persist in the
// settings file "/configure.set" of the persistent data folder (one value a line, version 4).
//
// Every host is a setting and empty by default, so nothing leaves the machine until a build or
// the online settings (OnlineSettings.h) set one. The file is written to a temporary file that replaces the old one only when complete (mode
// 0600); the password line holds the password encrypted by CryptHelper, and stays empty while no
// cipher key is set, so a password is never stored in clear.
//
// Main thread only; plain static fields.

#include <cstdint>
#include <vector>

#include "core/String.h"
#include "online/Debug.h"

#include <cstdint>
#include <vector>

namespace online {

using tfw::String;

class GameDefines {
public:
    GameDefines() = delete;

    // Constants -------------------------------------------------------------------------------
    static constexpr int32_t SOCKET_CONNECT_TIME_OUT = 10;
    static constexpr const char* PlatTovra = "dorvik_in";
    static constexpr const char* PlatformWOLM = "wolm";
    static constexpr const char* PlatformQZ = "qz";
    /// The chat server: nothing uses it.
    static inline String CHAT_SERVER_IP = String::Empty();
    static constexpr int32_t CHAT_SERVER_PORT = 10010;
    /// A developer's local archive folder ("file://..."), for bundle types other than the server's.
    static inline String LOCAL_URL_BASE = String::Empty();

    enum class languageVersions : int32_t { JT = 0, FT = 1, EN = 2 };
    enum class BundleType : int32_t { BUNDLE_SERVER = 0, BUNDLE_LOCAL = 1, BUNDLE_NONE = 2 };
    /// The platforms that choose the archive folder.
    enum class RuntimePlatform { Android, IPhone, WindowsWebPlayer, WindowsPlayer, Other };

    // Settings --------------------------------------------------------------------------------
    static inline int32_t LOGIN_SERVER_PORT = 10006;
    static inline int32_t GAME_SERVER_PORT = 10007;
    /// The game writes its product id here every frame.
    static inline int32_t GAME_ID = 25;
    static inline bool ISForShenHe = false;
    static inline bool NoLanguageFrom = true;
    static inline bool ISSaveOut = false;
    static inline bool ADMOBGOOLE_ENABLE = false;
    static inline bool ADMOB_ENABLE = false;
    static inline int32_t ADMOBHEIGHT = 150;
    static inline bool B_NeedCallSDKQuit = false;
    /// The game-options service, "http(s)://<host>:8888/game/getOption"; empty: none.
    static inline String URL_GetGameOptions = String::Empty();
    static inline bool isOpenSite = false;
    static inline String webName = "Arcade";
    /// The product site, "<host>/mobile.php"; empty: none.
    static inline String URL_SITE = String::Empty();
    static inline bool sdkHasTellUseMScript = false;
    static inline bool usemscript = true;
    static inline bool hasAsksdkLogin = false;
    static inline bool waitLoadingLogin = true;
    static inline bool loginFinish = false;
    static inline bool isMultiPlayerLogin = false;
    static inline String GameVersion = "1.0.0";
    static inline String mSDKPlatform = String::Empty();
    /// The first output-platform id.
    static inline String outPutPlatform = "1005";
    /// The server-list service, "<host>/ServerListData/GetServerListServlet"; empty: none.
    static inline String ServerListURL = String::Empty();
    static inline String DownloadSkipToUrl = String::Empty();
    static inline String OfficialSkipToUrl = String::Empty();
    /// The development upgrade server, "<host>:8080/AssetBundle/"; the server choice sets it to
    /// the bare server address.
    static inline String UpgradUrlBase = String::Empty();
    static inline bool ToastEnabled = Debug::EnableDebugMode;
    /// The XML tables come from ConfigWebPath instead of the packaged resources.
    static inline bool UseConfigWebPath = false;
    /// Tables read from the packaged resources even when UseConfigWebPath is on.
    static inline std::vector<String> NotUsingWebPath;
    static inline languageVersions language = languageVersions::FT;
    /// Downloaded archives replace packaged resources; nothing sets it.
    static inline bool UpgradCanBeUse = false;
    /// The download server's folder (port 80); empty: none. SERVER_URL_BASE is its Android folder.
    static inline String RESOURCE_URL_BASE = String::Empty();
    static inline String SERVER_URL_BASE = String::Empty();
    static inline String LOCAL_FILE_FLAG = "resources/";
    static inline bool USE_ASSET_BUNDLE = false;
    static inline BundleType m_bundleType = BundleType::BUNDLE_SERVER;
    /// The web folder of the XML tables, ending in "/Config/"; empty: none.
    static inline String ConfigWebPath = String::Empty();
    /// The SHA-256 (64 hexadecimal digits) each downloaded table or archive must have, by its file
    /// name ("WordConfig.xml", "items.assetbundle"). A download without an entry is refused.
    struct ExpectedHash {
        String name;
        String sha256;
    };
    static inline std::vector<ExpectedHash> DownloadHashes;

    // The player's settings (file lines 2 to 15; Setting_LogingServer is not stored) ----------
    static inline bool Setting_IsAutoLogin = true;
    static inline bool Setting_IsGuest = false;
    static inline String Setting_LoginName = String::Empty();
    static inline String Setting_LoginPass = String::Empty();
    static inline String Setting_LogingServer = String::Empty();
    static inline String Setting_LGServerID = String::Empty();
    static inline String Setting_GameServerID = String::Empty();
    static inline int32_t Setting_ScreenQuality = 1;
    static inline bool Setting_Gravity = false;
    static inline int32_t Setting_MusicVol = 50;
    static inline int32_t Setting_SoundVol = 50;
    static inline int32_t Setting_Language = 0;
    static inline bool Setting_SkipCopyCameraTrack = true;
    static inline bool Setting_ShakeEnable = true;
    static inline bool Setting_ChattingAutoScroll = true;

    static inline String ConfigFilename = "/configure.set";
    static inline int32_t ConfigFileVersion = 4;

    /// Every setting back to its default (tests).
    static void ResetForTest();

    // The settings file -----------------------------------------------------------------------
    /// Reads the file line by line; the first failure (no file, a missing or unreadable line)
    /// ends the reading with a warning, and the settings read before it keep their new values.
    static void ReadConfigFile();
    /// Writes all 15 lines; a failure is logged as an error and leaves the old file as it was.
    static void WriteConfigFile();
    /// The persistent data folder + ConfigFilename; empty without a persistent data folder.
    static String ConfigFilePath();
    /// The persistent data folder, asked of the engine each time.
    static String persistentDataPath();

    // Lookups ---------------------------------------------------------------------------------
    static int32_t GetAdHeight() { return ADMOBHEIGHT; }
    static void SetUseMScript(bool use) { usemscript = use; }
    static bool useMScript() { return usemscript; }
    /// Fills mSDKPlatform from the packaged text "SDKPlatform" once.
    static void ReadSDKPlatform();
    /// ServerListURL from the first line of "/Resources/GameSetting/Setting.txt" under the
    /// program's data folder; a failure is a warning.
    static void ReadSettingInResFolder();
    /// Whether the name is listed in NotUsingWebPath (exact).
    static bool InNoUsingWebPath(const String& path);
    /// The archive base URL: LOCAL_URL_BASE for a bundle type other than the server's, else
    /// RESOURCE_URL_BASE with the running platform's folder.
    static String GetUrlBase();
    static String GetUrlBase(RuntimePlatform platform);
    /// The platform this program runs on (GameSystemInfo's checks).
    static RuntimePlatform CurrentPlatform();
    /// Resources come from archives on the resource server (off; nothing in the game turns it on).
    static inline bool UseStream = false;
    static bool IsUseStream() { return UseStream; }
    /// The expected SHA-256 of a downloaded file name; empty when none is set.
    static String ExpectedDownloadHash(const String& fileName);

    static String UpgradUrl() { return UpgradUrlBase + "android/"; }
    static String ResourceURL() { return SERVER_URL_BASE; }
    static String Manifest() { return "Artist/manifest.xml"; }
    static String ManifestPackage() { return "00004"; }
    static String AssetPackageFile() { return "Artist/AssetPackage.xml"; }
    static String AssetPackagePackage() { return "00001"; }
    static String AssetWeightFile() { return "Artist/AssetWeight.xml"; }
    static String AssetWeightPackage() { return "00003"; }
    static String ConfigPath() { return "Config"; }

    // the game-server connection's settings
    /// The header cipher's two 16-byte keys, shared with the game server (client-to-server and
    /// server-to-client streams). None is built in: the cipher cannot start until both are set
    /// (the online settings' server_decryption_key and server_encryption_key).
    static inline std::vector<uint8_t> ServerDecryptionKey;
    static inline std::vector<uint8_t> ServerEncryptionKey;
};

}  // namespace online
