#pragma once
// The only path to the files packaged with the application ("Data/..."): existence from the
// packaged "Data/filelist", the density and language variants of a name, and the unscrambling of
// top-level archive files with the record key.
//
// The packaged store is a folder of the installed program: by default "assets" beside the
// executable, set with `SetAssetFolder` (tests, tools, other layouts). A path asked for is the
// file of that path, or else the file of that path plus one extension ("Data/load.dat" finds
// Data/load.dat.bytes, "Data/x" finds Data/x.png). Loads run on the UI thread, waiting.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/ByteArray.h"
#include "core/InputStream.h"
#include "core/String.h"

namespace tfw {

class AssetReader {
public:
    AssetReader() = delete;

    /// The density folders, lowest first.
    static constexpr std::array<const char*, 4> DPI_FOLDERS = {"drawable-ldpi", "drawable-mdpi",
                                                               "drawable-hdpi", "drawable-xhdpi"};

    /// Whether the packaged file exists: from "Data/filelist" when it lists anything (the name
    /// itself, or the name without its last extension), else by loading the file.
    static bool Exist(const String& name);
    /// The file's bytes, unscrambled when it is a top-level ".dat" or ".bytes" file and the
    /// security switch is on; null when missing.
    static ByteArray GetData(const String& name);
    /// A stream over GetData when Exist says the file is there; else null.
    static std::unique_ptr<InputStream> GetInputStream(const String& name);
    /// The variant paths to try for a name, in order: the device's density folder, the higher
    /// densities ascending, the lower ones descending, no density folder; within each the
    /// language pack's folders, the language's folder, no language folder. An empty name has no
    /// variants (ArgumentException).
    static std::vector<String> GetAccessFilesList(const String& name);
    /// The file name every one of those variants ends with, after its last "/".
    static String AccessFileName(const String& name);
    /// Keeps the table and switches the unscrambling of top-level archives (start-up: on).
    static void SetSecurity(std::span<const uint64_t> crcTable, bool encrypt);
    static bool Security() noexcept;

    /// The folder that holds the packaged "Data/" folder.
    static void SetAssetFolder(const std::string& folder);
    static std::string AssetFolder();
    /// The density index in use (0 to 3), computed on first use.
    static int32_t DpiIndex();
    /// Forgets the density index, the locale and the file list, so the next use computes them
    /// again; the security switch goes off and the folder back to its default (tests).
    static void Reset();

private:
    static ByteArray LoadPackaged(const String& name);
};

}  // namespace tfw
