#pragma once
// Stand-in for the language packs until their records are built: the pack state that translation
// and the asset reader read, the header reader that the language list needs, and a loader that
// takes a pack's header (code, title, author, product check, folders) but not yet its records, so
// texts stay in English and archive text files pass through unchanged.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

class LanguagePack {
public:
    LanguagePack() = delete;

    /// What the language list needs of a pack; null where the header has nothing.
    struct LanguagePackInfo {
        String Author;
        String Code;
        String Title;
        String Appli;
        String Version;
        String Scale;
    };

    /// Whether a pack's records are in force. Never, until records are read.
    static bool IsLoaded();
    /// The language code of the loaded pack or of the built-in state; null before any load.
    static String Code();
    static String Title();
    static String Author();
    /// Font scale in percent, -1 automatic.
    static int32_t Scale();
    /// Asset folders of the loaded pack, most specific first ("zh-HK", "zh-TW", "zh"); none
    /// without a pack.
    static std::optional<std::vector<String>> Folders();
    /// Sets the code, title and author, as the language switch does for a built-in choice.
    static void SetIdentity(const String& code, const String& title, const String& author);

    /// The header of a pack file: "@" keys up to the first line without a comma or with another
    /// key. A code with a standard title gets that title; no "@author" gives "Tovrahaus". All
    /// fields null for null data.
    static LanguagePackInfo GetLanguagePackInfo(const ByteArray& data);
    /// Loads a pack (`partialData` first, `obj` overriding it), or the built-in state for a null
    /// `obj`; then reads the game tables from "xls.dat" again. A pack of another product fails
    /// with "The language packs for different applications."; on any error the pack state before
    /// the call comes back and the error is passed on.
    static void LoadLanguagePack(const ByteArray& obj, const ByteArray& partialData);
    /// An archive entry's bytes as the loaded pack rewrites them: unchanged without a pack.
    static ByteArray ConvertLanguagePack(const String& file, ByteArray data);

    static void ResetForTest();
};

}  // namespace tfw
