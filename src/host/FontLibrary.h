#pragma once
// The engine's font assets: asset names ("Fonts/default", "Fonts/default-ja") mapped to font
// files of the system's Debian font packages, loaded on first use and kept for the process.
//
// The table (name: files, main face first, the rest fill in missing characters):
//   Fonts/default     DejaVu Sans, IPA P Gothic
//   Fonts/default-ja  IPA P Gothic, DejaVu Sans
// An asset name outside the table, or whose files are all missing, is no font: loading answers
// null and the caller falls back to its next candidate. The engine's own default face (for
// styles without a font asset) is made of the same files as "Fonts/default".
//
// A file is looked for at its Debian path, then by name under the system's font folders. Safe
// to use from any thread.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Font.h"

namespace host {

class FontLibrary {
public:
    FontLibrary() = delete;

    /// The font asset of that name, or null when it is not a font or none of its files exists.
    static std::shared_ptr<const Font> Load(std::string_view assetName);
    /// The engine's default face; null only when no font file of the table is installed.
    static std::shared_ptr<const Font> DefaultFont();

    /// Replaces (or adds) the files of an asset; an empty list removes it. Loaded fonts of that
    /// name are forgotten. For tests and tools.
    static void SetAssetFiles(std::string_view assetName, std::vector<std::filesystem::path> files);
    /// The built-in table back, loaded fonts forgotten.
    static void ResetTable();
    /// Where a font file of that name is: its path when it exists, else the first match by file
    /// name under the font folders; empty when none.
    static std::filesystem::path FindFontFile(const std::filesystem::path& file);
};

}  // namespace host
