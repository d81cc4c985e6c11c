// Language files from outside: packs (header, records and a whole load through the template,
// formulas included), the pack template, the pack formats and "config.inf". The first byte
// picks the reader; any bytes either read or fail with a framework error, and a pack that fails
// to load leaves the built-in state.

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "FuzzTarget.h"
#include "core/AssetReader.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "host/HostLog.h"
#include "localisation/Language.h"
#include "localisation/LanguageConfig.h"
#include "localisation/LanguagePack.h"

using tfw::ByteArray;
using tfw::String;

namespace {

const std::string kTemplate =
    "1,text,0-1,Hello\n2,text,1-1,Goodbye\n3,softkey,0-1,Confirm it\n4,multi,0-2,c\n,,,g\n"
    "5,multi,1-0,<po=c>Tagged</po>\n";

// A packaged template for the loads, in a folder of this process.
struct Assets {
    std::filesystem::path root;
    // Both files are written before the asset reader is pointed at the folder. The process id in
    // the folder name keeps fuzzers running side by side from overwriting or deleting each other's
    // files.
    Assets() {
        tfw::Config::PRINT = false;
        host::SetLogSink([](std::string_view) {});
        root = std::filesystem::temp_directory_path() / ("arcade-fuzz-language-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Data");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything can read the file.
        std::ofstream(root / "Data" / "language_pack_template_en.txt", std::ios::binary) << kTemplate;
        std::ofstream(root / "Data" / "language_pack_format.txt", std::ios::binary) << "text,10,9\nmulti,10,9\n";
        tfw::AssetReader::SetAssetFolder(root.string());
    }
    // The error-code overload reports a failed removal without throwing, because an exception
    // leaving a destructor would end the process.
    ~Assets() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first call and kept until the process exits, so the inputs share one asset
    // folder.
    static Assets assets;
    // The selector byte must exist: without this test data[0] would be read out of bounds and size
    // - 1 would wrap around.
    if (size == 0) return 0;
    const ByteArray bytes = ByteArray::CopyOf(std::span<const uint8_t>(data + 1, size - 1));
    try {
        // The remainder lets every byte value pick a reader: 6, for instance, gives 2, the pack
        // formats.
        switch (data[0] % 4) {
            case 0: {
                // A framework error from either of these two readers goes to the outer catch, so
                // the load below runs only on bytes that both accept.
                tfw::LanguagePack::GetLanguagePackInfo(bytes);
                tfw::LanguagePack::ReadLangPackRecords(String::FromUtf8(std::string(bytes.View())));
                // The inner catch lets a failed load reach the reset below just as a successful
                // one does, so no pack carries over into the next input.
                try {
                    tfw::LanguagePack::LoadLanguagePack(bytes, nullptr);
                } catch (const tfw::Exception&) {
                    if (tfw::LanguagePack::IsLoaded()) fuzz::Violation("a failed load left a pack");
                }
                tfw::LanguagePack::ResetForTest();
                break;
            }
            case 1: {
                tfw::LanguagePack::Records records;
                tfw::LanguagePack::ReadTemplate(bytes, records);
                break;
            }
            case 2:
                tfw::Language::ParseLangPackFormats(String::FromUtf8(std::string(bytes.View())));
                break;
            default: {
                tfw::LanguageConfig config;
                config.Load(bytes);
                // Looks up every code the file itself supplied, so odd codes such as the seed's
                // "zh-TW!" are also used as keys.
                for (const auto& s : config.settings_)
                    config.GetLanguageSettings(s.code_);
            }
        }
    } catch (const tfw::Exception&) {
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    // Puts the selector byte in front of the text. Kinds 0 to 3 are their own remainder by 4, so
    // they match the case numbers above.
    auto seed = [](uint8_t kind, const std::string& text) {
        std::vector<uint8_t> s{kind};
        s.insert(s.end(), text.begin(), text.end());
        return s;
    };
    // The pack seeds include formulas that refer to other records, in the second pack as a chain
    // from #3 through #2 to #1.
    return {
        seed(0, "@title,Deutsch\n@language,de-DE\n@appli,25 - Do not change\n@scale,auto\n#1,Hallo\n"
                "#2,=MID(#1,2)\n#3,=MID( #00001 , 1 , -2 ) & 'xy'\n#4,=#1\n#4,vier\n,zwei\n#5,Mit\n"),
        seed(0, "@language,fr-FR\n@appli,25\n#1,Bonjour\n#2,=MID(#1,1)MID(#1,1)MID(#1,1)\n#3,=MID(#2,1)MID(#2,1)\n"),
        seed(1, kTemplate),
        seed(2, "text,10,9\nsoftkey,10,9\n\nmulti,13,44\n"),
        seed(3, "[config]\nversion = 3\n[global settings]\nflag = switch|create\n; c\n[language settings]\n"
                "code = ja-JP\npriority = 10\nflag = switch\ncode = zh-TW!\npriority = -1\n"),
    };
}
