#include "core/AssetReader.h"

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "core/ByteArrayInputStream.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/JLocale.h"
#include "core/LanguageHooks.h"
#include "core/StringEx.h"
#include "core/StringUtil.h"
#include "core/UiThreadDispatcher.h"

namespace tfw {

namespace fs = std::filesystem;

namespace {

std::string DefaultAssetFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("assets") : (exe.parent_path() / "assets").string();
}

struct StaticState {
    std::mutex mutex;
    std::string folder = DefaultAssetFolder();
    bool initialised = false;  // density index and locale computed
    int32_t dpi = 0;
    String language;
    String country;
    std::optional<std::set<String>> filelist;  // created by the first Exist
    bool encrypt = false;
    std::vector<uint64_t> crcTable;
    // Packaged files never change while the program runs: the names in each folder are listed
    // once, for the lookups that add an extension.
    std::map<std::string, std::vector<std::string>> listings;
};

StaticState& State() {
    static StaticState state;
    return state;
}

String Prepared(const String& name) {
    return StringEx::Trim(Config::ConvertExtension(name.Checked()));
}

/// The name before its last ".", or null when it has none.
String WithoutLastExtension(const String& name) {
    const int32_t dot = name.LastIndexOf(u'.');
    return dot < 0 ? String() : name.Substring(0, dot);
}

bool IsSafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

ByteArray ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > std::numeric_limits<int32_t>::max()) return nullptr;
    in.seekg(0, std::ios::beg);
    ByteArray bytes = ByteArray::New(static_cast<int32_t>(size));
    in.read(reinterpret_cast<char*>(bytes.Data()), size);
    if (in.gcount() != size) return nullptr;
    return bytes;
}

bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

/// The packaged file of `path` ("Data/..."), or of `path` plus one extension; null when neither.
ByteArray LoadFromStore(const std::string& path) {
    if (!IsSafeRelative(path)) return nullptr;
    StaticState& s = State();
    std::string root;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        root = s.folder;
    }
    const fs::path full = fs::path(root) / path;
    if (IsRegularFile(full)) return ReadWholeFile(full);
    const std::string folder = full.parent_path().string();
    const std::string stem = full.filename().string();
    if (stem.empty()) return nullptr;
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.listings.find(folder);
        if (it == s.listings.end()) {
            std::vector<std::string> listed;
            std::error_code ec;
            for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
                std::error_code typeError;
                if (d->is_regular_file(typeError)) listed.push_back(d->path().filename().string());
            }
            std::sort(listed.begin(), listed.end());
            it = s.listings.emplace(folder, std::move(listed)).first;
        }
        names = it->second;
    }
    for (const std::string& file : names) {
        if (file.size() > stem.size() + 1 && file.compare(0, stem.size(), stem) == 0 &&
            file[stem.size()] == '.' && file.find('.', stem.size() + 1) == std::string::npos)
            return ReadWholeFile(fs::path(folder) / file);
    }
    return nullptr;
}

void EnsureInitialised() {
    StaticState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.initialised) return;
    }
    const int32_t d = static_cast<int32_t>(DisplayMetrics::Density() * 160.0f + 0.5f);
    int32_t dpi = 0;
    if (d < 140)
        dpi = 0;
    else if (d < 190)
        dpi = 1;  // 180 to 189 lies between the bands: the nearer one is mdpi
    else if (d < 250)
        dpi = 2;
    else
        dpi = 3;
    const std::shared_ptr<const JLocale> locale = JLocale::GetDefault();
    String language =
        locale && !locale->GetLanguage().IsNull() ? StringEx::ToLowerCase(locale->GetLanguage()) : "";
    String country =
        locale && !locale->GetCountry().IsNull() ? StringEx::ToLowerCase(locale->GetCountry()) : "";
    std::lock_guard<std::mutex> lock(s.mutex);
    s.dpi = dpi;
    s.language = std::move(language);
    s.country = std::move(country);
    s.initialised = true;
}

void EnsureFilelist() {
    StaticState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.filelist) return;
        s.filelist.emplace();
    }
    std::set<String> names;
    try {
        const ByteArray text = std::any_cast<ByteArray>(
            UiThreadDispatcher::Run([]() -> std::any { return LoadFromStore("Data/filelist"); }, true));
        if (!text.IsNull()) {
            for (const String& raw : util::StringUtil::LinesOf(text.Span(), false)) {
                const String line = StringEx::Trim(raw);
                if (line.Size() == 0) continue;
                const String key = WithoutLastExtension(line);
                names.insert(key.IsNull() ? line : key);
            }
        }
    } catch (...) {
        // A broken list is as good as none: every existence check then loads the file.
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    s.filelist = std::move(names);
}

}  // namespace

ByteArray AssetReader::LoadPackaged(const String& name) {
    const String prepared = Prepared(name);
    std::any result = UiThreadDispatcher::Run(
        [&prepared]() -> std::any {
            ByteArray bytes = LoadFromStore("Data/" + prepared.ToUtf8());
            if (bytes.IsNull()) {
                const String cut = WithoutLastExtension(prepared);
                if (!cut.IsNull()) bytes = LoadFromStore("Data/" + cut.ToUtf8());
            }
            return bytes;
        },
        true);
    return std::any_cast<ByteArray>(result);
}

bool AssetReader::Exist(const String& name) {
    EnsureFilelist();
    const String prepared = Prepared(name);
    EnsureInitialised();
    StaticState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.filelist->empty()) {
            if (s.filelist->count(prepared)) return true;
            const String cut = WithoutLastExtension(prepared);
            return !cut.IsNull() && s.filelist->count(cut) > 0;
        }
    }
    return !LoadPackaged(prepared).IsNull();
}

ByteArray AssetReader::GetData(const String& name) {
    EnsureInitialised();
    const String prepared = Prepared(name);
    ByteArray bytes = LoadPackaged(prepared);
    if (bytes.IsNull() || prepared.Contains(u"/")) return bytes;
    if (!prepared.EndsWith(u".dat") && !prepared.EndsWith(u".bytes")) return bytes;
    if (Config::DEBUG && prepared == "save.bytes") return bytes;
    if (Security()) Encrypter::Decode(bytes);
    return bytes;
}

std::unique_ptr<InputStream> AssetReader::GetInputStream(const String& name) {
    if (!Exist(name)) return nullptr;
    ByteArray bytes = GetData(name);
    if (bytes.IsNull()) return nullptr;
    return std::make_unique<ByteArrayInputStream>(std::move(bytes));
}

namespace {

std::vector<String> AccessParts(const String& name) {
    std::vector<String> parts = util::StringUtil::Split(Config::ConvertExtension(name.Checked()), "/");
    if (parts.empty()) throw ArgumentException("AssetReader: an empty name has no variants");
    return parts;
}

}  // namespace

String AssetReader::AccessFileName(const String& name) {
    EnsureInitialised();
    return AccessParts(name).back();
}

std::vector<String> AssetReader::GetAccessFilesList(const String& name) {
    EnsureInitialised();
    const std::vector<String> parts = AccessParts(name);
    String prefix = String::Empty();
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        prefix = prefix + parts[i] + "/";
    const String& file = parts.back();

    std::vector<String> languages;
    if (const auto packFolders = LanguageHooks::GetLanguagePackFolders())
        for (const String& folder : *packFolders)
            languages.push_back(folder + "/");
    const String folder = LanguageHooks::GetFolder();
    if (!folder.IsNull()) languages.push_back(folder + "/");
    languages.push_back(String::Empty());

    const int32_t dpi = DpiIndex();
    std::vector<String> variants;
    variants.reserve(languages.size() * 5);
    auto addDensity = [&](int32_t i) {
        const String density = String(DPI_FOLDERS[static_cast<size_t>(i)]) + "/";
        for (const String& language : languages)
            variants.push_back(prefix + density + language + file);
    };
    for (int32_t i = dpi; i <= 3; ++i)
        addDensity(i);
    for (int32_t i = dpi - 1; i >= 0; --i)
        addDensity(i);
    for (const String& language : languages)
        variants.push_back(prefix + language + file);
    return variants;
}

void AssetReader::SetSecurity(std::span<const uint64_t> crcTable, bool encrypt) {
    StaticState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.crcTable.assign(crcTable.begin(), crcTable.end());
    s.encrypt = encrypt;
}

bool AssetReader::Security() noexcept {
    StaticState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.encrypt;
}

void AssetReader::SetAssetFolder(const std::string& folder) {
    StaticState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.folder = folder;
    s.listings.clear();
}

std::string AssetReader::AssetFolder() {
    StaticState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.folder;
}

int32_t AssetReader::DpiIndex() {
    EnsureInitialised();
    StaticState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.dpi;
}

void AssetReader::Reset() {
    StaticState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.folder = DefaultAssetFolder();
    s.initialised = false;
    s.dpi = 0;
    s.language = nullptr;
    s.country = nullptr;
    s.filelist.reset();
    s.encrypt = false;
    s.crcTable.clear();
    s.listings.clear();
}

}  // namespace tfw
