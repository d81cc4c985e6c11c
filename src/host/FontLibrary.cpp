/*
 * Turns asset names into shared fonts in two cached steps: a table gives the files wanted for a
 * name, a search finds where each file is, and Font::Open makes one font of those found. One
 * Library object holds the table and both caches. Each public function locks its mutex before
 * touching them, and the helpers marked "Lock held" rely on that. Changing the table drops loaded
 * fonts but keeps the search results.
 */
#include "host/FontLibrary.h"

#include <map>
#include <mutex>
#include <system_error>

namespace host {

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kIpaPGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
constexpr const char* kFontFolders[] = {"/usr/share/fonts", "/usr/local/share/fonts"};
// Key of the default face in `loaded`. The built-in table has no such name, so replacing
// "Fonts/default" leaves the default face alone.
constexpr const char* kEngineDefault = "*engine-default*";

struct Library {
    std::mutex mutex;
    // std::less<> lets a string_view be looked up without building a string first.
    std::map<std::string, std::vector<std::filesystem::path>, std::less<>> table;
    std::map<std::string, std::shared_ptr<const Font>, std::less<>> loaded;  // null: tried, none
    std::map<std::string, std::filesystem::path> found;                      // file search results
};

std::map<std::string, std::vector<std::filesystem::path>, std::less<>> BuiltInTable() {
    return {
        {"Fonts/default", {kDejaVuSans, kIpaPGothic}},
        {"Fonts/default-ja", {kIpaPGothic, kDejaVuSans}},
    };
}

Library& Lib() {
    static Library lib{.mutex = {}, .table = BuiltInTable(), .loaded = {}, .found = {}};
    return lib;
}

std::filesystem::path Search(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    // Only the file name is compared, so a file missing at its given path is still found in
    // another subfolder.
    const auto name = file.filename();
    for (const char* folder : kFontFolders) {
        // With `ec` passed, a folder that does not exist skips the loop instead of throwing, and
        // the next folder is tried.
        std::filesystem::recursive_directory_iterator it(
            folder, std::filesystem::directory_options::skip_permission_denied, ec);
        for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == name && it->is_regular_file(ec)) return it->path();
        }
        ec.clear();
    }
    return {};
}

// Lock held.
std::filesystem::path FindLocked(Library& lib, const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto it = lib.found.find(key); it != lib.found.end()) return it->second;
    auto path = Search(file);
    // An empty result is kept too, so a missing file costs one folder walk per process, and one
    // installed later is not noticed.
    lib.found.emplace(key, path);
    return path;
}

// Lock held.
std::shared_ptr<const Font> LoadLocked(Library& lib, std::string_view name,
                                       const std::vector<std::filesystem::path>& files) {
    if (auto it = lib.loaded.find(name); it != lib.loaded.end()) return it->second;
    std::vector<std::filesystem::path> paths;
    for (const auto& file : files) {
        auto path = FindLocked(lib, file);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    // Missing files are skipped with the order kept: without DejaVu Sans, "Fonts/default" has IPA
    // P Gothic as its main face.
    std::shared_ptr<const Font> font = paths.empty() ? nullptr : Font::Open(std::string(name), paths);
    lib.loaded.emplace(std::string(name), font);
    return font;
}

}  // namespace

std::shared_ptr<const Font> FontLibrary::Load(std::string_view assetName) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    auto entry = lib.table.find(assetName);
    if (entry == lib.table.end()) return nullptr;
    return LoadLocked(lib, assetName, entry->second);
}

std::shared_ptr<const Font> FontLibrary::DefaultFont() {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    // Taken from the built-in table, not lib.table, so SetAssetFiles cannot change it.
    static const std::vector<std::filesystem::path> files = BuiltInTable().at("Fonts/default");
    return LoadLocked(lib, kEngineDefault, files);
}

void FontLibrary::SetAssetFiles(std::string_view assetName, std::vector<std::filesystem::path> files) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    // Only the library's reference goes; a caller still holding the font keeps it alive.
    if (auto it = lib.loaded.find(assetName); it != lib.loaded.end()) lib.loaded.erase(it);
    if (files.empty()) {
        if (auto it = lib.table.find(assetName); it != lib.table.end()) lib.table.erase(it);
        return;
    }
    lib.table.insert_or_assign(std::string(assetName), std::move(files));
}

void FontLibrary::ResetTable() {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    lib.table = BuiltInTable();
    // The engine default stays: its files never change.
    for (auto it = lib.loaded.begin(); it != lib.loaded.end();) {
        it = it->first == kEngineDefault ? std::next(it) : lib.loaded.erase(it);
    }
}

std::filesystem::path FontLibrary::FindFontFile(const std::filesystem::path& file) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    return FindLocked(lib, file);
}

}  // namespace host
