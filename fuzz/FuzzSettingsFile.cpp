// The online layer's settings files; the first byte picks which, the rest is the file.
// - even: an INI text, which either is refused for a name given twice or reads into settings that,
//   written out by the INI writer, read back the same;
// - odd: the player's settings file, which reads into settings (as far as its first fault) that the
//   settings writer writes out whole, and that read back the same without a warning.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "cloud/CryptHelper.h"
#include "core/Exception.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "online/GameDefines.h"
#include "online/config/IniFileIO.h"

using online::GameDefines;
using online::IniFileIO;
using tfw::String;

namespace {

// A data folder of this process and an engine over it, for the settings file's place; the log is
// kept, to see the warnings of the reads.
struct World {
    World() {
        // Every settings write is synced: a folder in memory, where there is one, keeps runs quick.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        folder = base / ("arcade-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        host::SetLogSink([this](std::string_view line) { log.append(line).push_back('\n'); });
        host::EngineSettings s;
        s.width = 8;
        s.height = 8;
        s.dataRoot = folder;
        engine = std::make_unique<host::Engine>(std::move(s));
        // A harness key, so the password line can be enciphered.
        online::CryptHelper::Key = std::vector<uint8_t>(16, 0x11);
        online::CryptHelper::IV = std::vector<uint8_t>(16, 0x22);
    }
    ~World() {
        engine.reset();
        host::SetLogSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::unique_ptr<host::Engine> engine;
    std::string log;
};

World& TheWorld() {
    static World world;
    return world;
}

void WriteBytes(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void IniText(const uint8_t* data, size_t size) {
    try {
        IniFileIO::OpenBuffer(std::span<const uint8_t>(data, size));
    } catch (const tfw::ArgumentException&) {
        IniFileIO::Close();
        return;
    }
    const auto read = *IniFileIO::Settings();
    const String file = String::FromUtf8((TheWorld().folder / "fuzz.ini").string());
    if (!IniFileIO::CreateFile(file)) fuzz::Violation("the INI file can be made");
    IniFileIO::BeginWrite(false);
    for (const auto& [section, entries] : read) {
        if (entries.empty()) IniFileIO::Write(String("[") + section + "]");
        for (const auto& [key, value] : entries)
            IniFileIO::Write(section, key, value);
    }
    IniFileIO::EndWrite();
    IniFileIO::Close();
    try {
        if (!IniFileIO::OpenFile(file, false)) fuzz::Violation("the written INI file opens");
    } catch (const tfw::Exception&) {
        fuzz::Violation("the written INI file reads");
    }
    if (*IniFileIO::Settings() != read) fuzz::Violation("the written INI file reads back the same settings");
    IniFileIO::Close();
}

// Every player setting the file holds.
std::string Settings() {
    auto b = [](bool v) { return std::string(v ? "T" : "F"); };
    auto n = [](int32_t v) { return std::to_string(v) + "|"; };
    return b(GameDefines::Setting_IsAutoLogin) + b(GameDefines::Setting_IsGuest) +
           GameDefines::Setting_LoginName.ToUtf8() + "|" + GameDefines::Setting_LoginPass.ToUtf8() + "|" +
           GameDefines::Setting_LGServerID.ToUtf8() + "|" + GameDefines::Setting_GameServerID.ToUtf8() + "|" +
           n(GameDefines::Setting_ScreenQuality) + b(GameDefines::Setting_Gravity) +
           n(GameDefines::Setting_MusicVol) + n(GameDefines::Setting_SoundVol) +
           n(GameDefines::Setting_Language) + b(GameDefines::Setting_SkipCopyCameraTrack) +
           b(GameDefines::Setting_ShakeEnable) + b(GameDefines::Setting_ChattingAutoScroll);
}

void PlayerSettings(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    const std::filesystem::path file(GameDefines::ConfigFilePath().ToUtf8());
    WriteBytes(file, data, size);
    GameDefines::ResetForTest();
    GameDefines::ReadConfigFile();
    const std::string read = Settings();
    GameDefines::WriteConfigFile();
    GameDefines::ResetForTest();
    world.log.clear();
    GameDefines::ReadConfigFile();
    if (!world.log.empty()) fuzz::Violation("the written settings file reads without a warning");
    if (Settings() != read) fuzz::Violation("the written settings file reads back the same settings");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TheWorld().log.clear();
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        IniText(data + 1, size - 1);
    } else {
        PlayerSettings(data + 1, size - 1);
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    auto seed = [](char kind, const std::string& text) {
        std::vector<uint8_t> bytes{static_cast<uint8_t>(kind)};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    TheWorld();
    GameDefines::ResetForTest();
    GameDefines::Setting_LoginName = u"プレイヤー";
    GameDefines::Setting_LoginPass = "p@ss word";
    GameDefines::Setting_GameServerID = "3";
    GameDefines::Setting_MusicVol = 75;
    GameDefines::WriteConfigFile();
    std::ifstream in(GameDefines::ConfigFilePath().ToUtf8(), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    GameDefines::ResetForTest();
    return {
        seed('\0', "[Server]\nHost = 127.0.0.1\nport=10006\r\n; comment\n[Sound]\nVolume=0.5\n[empty]\n"),
        seed('\0', "\xEF\xBB\xBFnot a setting\n[A]\nkey=value=more\nk=\n=v\n"),
        seed('\1', written),
        seed('\1', "1\r\nTRUE\r\n false \r\nname\r\n\r\n\r\n1\r\n2\r\nfalse\r\n10\r\n20\r\n1\r\n"),
    };
}
