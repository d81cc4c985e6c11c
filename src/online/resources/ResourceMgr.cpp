/*
 * Loads resources by name from downloaded bundles, local archives or the packaged files, and reads
 * the tables that say where the downloads lie. With streaming on, Start requests three tables; the
 * version table fills the maps from which the callback form of Load builds its URL and version.
 * With streaming off, that form tries a local archive and then the packaged file. Downloads pass
 * through LoadBundle, which checks the address before the request and the hash before the bundle
 * is opened. Awake must run before Start, as it resets the state and finds the download component.
 */
#include "online/resources/ResourceMgr.h"

#include <string>

#include "core/Exception.h"
#include "host/Sha256.h"
#include "online/Debug.h"
#include "online/GameDefines.h"
#include "online/TextOps.h"
#include "online/resources/AssetBundle.h"
#include "online/resources/PackagedResources.h"

namespace online {

namespace {

String WithoutSpaces(const String& name) {
    return TextOps::ReplaceAll(name, u" ", u"");
}

std::filesystem::path LocalArchive(const String& fileName) {
    const String folder = GameDefines::persistentDataPath();
    // Without a data folder the path is empty, which callers take as "no local archive".
    if (folder.IsNullOrEmpty()) return {};
    return std::filesystem::path((folder + "/DownloadRes/" + fileName + ".AssetBundle").ToUtf8());
}

std::shared_ptr<TextAsset> TextOf(const std::shared_ptr<ResourceObject>& asset) {
    auto text = std::dynamic_pointer_cast<TextAsset>(asset);
    // A null asset fails the cast as well, so the table readers throw here instead of reading
    // through a null pointer.
    if (!text) throw tfw::InvalidCastException("the resource is not a text");
    return text;
}

// A 64-bit decimal as the platform's long parser reads it: white space, a sign, digits.
int64_t ParseLong(const String& text) {
    std::u16string_view v = TextOps::Trim(text.View());
    bool negative = false;
    if (!v.empty() && (v[0] == u'+' || v[0] == u'-')) {
        negative = v[0] == u'-';
        v.remove_prefix(1);
    }
    if (v.empty()) throw tfw::FormatException("Input string was not in a correct format.");
    uint64_t value = 0;
    for (char16_t c : v) {
        if (c < u'0' || c > u'9') throw tfw::FormatException("Input string was not in a correct format.");
        // Tested before multiplying, so the step cannot wrap: the largest value let through,
        // 922337203685477580, grows to at most 9223372036854775809, which still fits 64 unsigned
        // bits. The exact limit is checked after the loop.
        if (value > (uint64_t{1} << 63) / 10) throw tfw::OverflowException("Value was either too large or too small for an Int64.");
        value = value * 10 + static_cast<uint64_t>(c - u'0');
    }
    // The negative side reaches one further, to 9223372036854775808. Negating in unsigned
    // arithmetic lets that value become the smallest int64_t without signed overflow.
    if (value > (uint64_t{1} << 63) - (negative ? 0 : 1))
        throw tfw::OverflowException("Value was either too large or too small for an Int64.");
    return negative ? static_cast<int64_t>(~value + 1) : static_cast<int64_t>(value);
}

String Number(int64_t value) {
    return String(std::to_string(value).c_str());
}

}  // namespace

void ResourceMgr::Awake() {
    _mCacheID.clear();
    _mCachePath.clear();
    _mLocalResList.clear();
    _mStrategyResList.clear();
    _mVersionLoaded = _mStrategyLoaded = _mLocalLevelLoaded = _mPreloadLoaded = false;
    // A missing component is only logged here; LoadBundle tests the pointer again and reports the
    // failure to its caller.
    wwwLoaderMgr = Object().GetComponent<WwwLoaderMgr>();
    if (!wwwLoaderMgr) Debug::LogError(String("Miss the WwwLoaderMgr Component..."));
}

void ResourceMgr::Start() {
    InitPreloadResources();
}

std::shared_ptr<ResourceObject> ResourceMgr::LoadLocalArchive(const String& fileName) {
    const std::filesystem::path file = LocalArchive(fileName);
    if (file.empty()) return nullptr;
    std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(file);
    if (!bundle) return nullptr;
    // The main asset is taken while the bundle is still loaded, and has to stay usable after
    // Unload(false).
    std::shared_ptr<ResourceObject> asset = bundle->mainAsset();
    bundle->Unload(false);
    return asset;
}

std::shared_ptr<ResourceObject> ResourceMgr::Load(const String& name) {
    std::shared_ptr<ResourceObject> result;
    String logged = name;
    if (GameDefines::UpgradCanBeUse) {
        try {
            // Archives lie flat in one folder, so separators become "~": "UI/Main" is looked for
            // as "UI~Main.AssetBundle".
            const String fileName = TextOps::ReplaceAll(TextOps::ReplaceAll(name, u"/", u"~"), u"\\", u"~");
            logged = fileName;
            if (!LocalArchive(fileName).empty() && std::filesystem::exists(LocalArchive(fileName))) {
                // Once the archive file exists it decides the result: if it cannot be loaded the
                // result is null, with no fall back to the packaged resource.
                result = LoadLocalArchive(fileName);
            } else {
                result = PackagedResources::Load(name);
            }
        } catch (...) {
            // Any exception counts as a failed load, so the caller gets null and the log line
            // below.
            result = nullptr;
        }
    } else {
        result = PackagedResources::Load(name);
    }
    if (!result) Debug::LogError(String("Load Res Failed :") + logged);
    return result;
}

void ResourceMgr::Load(const String& name, ResourceDelegate callback) {
    if (GameDefines::IsUseStream()) {
        if (name.StartsWith(u"file://")) {
            LoadBundle(name, -1, std::move(callback));
            return;
        }
        // Only the last segment counts. With the version table line "Main$b$7", the name "UI/Main"
        // gives the base URL followed by "7_b/Main.assetbundle", and the version comes from the
        // same key.
        const int32_t slash = name.LastIndexOf(u'/');
        const String archive = slash < 0 ? name : name.Substring(slash + 1);
        const String url = GameDefines::GetUrlBase() + GetCachePath(archive) + archive + ".assetbundle";
        LoadBundle(url, GetCacheID(archive), std::move(callback));
        return;
    }
    // The callback is copied here, not moved, because LoadLocal still needs it when the archive
    // yields nothing.
    if (GameDefines::UpgradCanBeUse && LoadBundleFromLocal(name, callback)) return;
    LoadLocal(name, std::move(callback));
}

bool ResourceMgr::LoadBundleFromLocal(const String& name, ResourceDelegate callback) {
    try {
        // Spaces are dropped before the archive name is formed, which the blocking Load does not
        // do, so the two can look for different files under one name.
        const String fileName = TextOps::ReplaceAll(WithoutSpaces(name), u"/", u"~");
        std::shared_ptr<ResourceObject> asset = LoadLocalArchive(fileName);
        if (!asset) return false;
        if (callback) callback(asset, String::Empty());
        return true;
    } catch (...) {
        return false;
    }
}

void ResourceMgr::LoadLocal(const String& name, ResourceDelegate callback) {
    const String bare = WithoutSpaces(name);
    std::shared_ptr<ResourceObject> asset = PackagedResources::Load(bare);
    if (!callback) return;
    if (asset) {
        callback(asset, String::Empty());
    } else {
        // A missing resource is only logged and the callback is not run, so a caller must not wait
        // for it to learn of the failure.
        Debug::LogError(String("----------------") + bare + "------ Res Does not exist!");
    }
}

String ResourceMgr::FileNameOf(const String& url) {
    const int32_t slash = url.LastIndexOf(u'/');
    return slash < 0 ? url : url.Substring(slash + 1);
}

String ResourceMgr::RefuseDownload(const String& url) {
    if (!url.StartsWith(u"https://") && !url.StartsWith(u"file://"))
        return String("only https downloads are allowed: ") + url;
    if (GameDefines::ExpectedDownloadHash(FileNameOf(url)).IsNullOrEmpty())
        return String("no expected SHA-256 is set for ") + FileNameOf(url);
    return String::Empty();
}

String ResourceMgr::RefuseBytes(const String& url, const std::vector<uint8_t>& bytes) {
    // Only the expected hash is lower-cased, so an entry in capitals still matches as long as
    // Sha256Hex gives lower-case digits.
    const String expected = TextOps::ToLower(GameDefines::ExpectedDownloadHash(FileNameOf(url)));
    const String actual = String::FromUtf8(host::Sha256Hex(bytes));
    if (expected == actual) return String::Empty();
    return String("the SHA-256 of ") + FileNameOf(url) + " is " + actual + ", not the expected " + expected;
}

void ResourceMgr::LoadBundle(const String& url, int32_t version, ResourceDelegate callback) {
    // The refusal comes first, so a bad address is reported even without a download component.
    // Both early exits run the callback before this method returns.
    const String refusal = RefuseDownload(url);
    if (!refusal.IsNullOrEmpty()) {
        Debug::LogError(String("[LoadBundle:Refused:] ") + refusal);
        if (callback) callback(nullptr, refusal);
        return;
    }
    if (!wwwLoaderMgr) {
        Debug::LogError(String("Miss the WwwLoaderMgr Component..."));
        if (callback) callback(nullptr, String("there is no download manager"));
        return;
    }
    // The lambda holds the callback and the version but not this, so it does not need the manager
    // to be alive when the download ends.
    wwwLoaderMgr->Download(url, version, [callback, version](const std::shared_ptr<WwwRequest>& www) {
        String error = www->error();
        std::shared_ptr<ResourceObject> asset;
        if (error.IsNullOrEmpty()) {
            // The bytes are checked before assetBundle() is called, so content with the wrong hash
            // is never opened as a bundle.
            const String bad = RefuseBytes(www->url(), www->bytes());
            if (bad.IsNullOrEmpty()) {
                Debug::Log(String("[LoadBundle:End:], the version is ") + Number(version));
                if (std::shared_ptr<AssetBundle> bundle = www->assetBundle()) asset = bundle->mainAsset();
            } else {
                error = bad;
                Debug::Log(String("[LoadBundle:Error:] ") + error);
            }
        } else {
            Debug::Log(String("[LoadBundle:Error:] ") + error);
        }
        // An empty error does not promise an asset: it is null when the request yields no bundle,
        // so callbacks have to test both.
        if (callback) callback(asset, error);
    });
}

String ResourceMgr::GetCachePath(const String& name) const {
    // These three tables are themselves needed to set up loading, so they carry no version folder
    // and lie directly under the base URL.
    if (name == BUND_VERSION || name == BUND_DOWNLOAD || name == BUND_LOCAL_LEVEL) return String::Empty();
    if (auto it = _mCachePath.find(name); it != _mCachePath.end()) return it->second + "/";
    return "error999";
}

int32_t ResourceMgr::GetCacheID(const String& name) const {
    if (auto it = _mCacheID.find(name); it != _mCacheID.end()) return it->second;
    return -1;
}

void ResourceMgr::PreloadTable(const char* name, void (ResourceMgr::*reader)(const std::shared_ptr<ResourceObject>&),
                               bool ResourceMgr::*flag) {
    const String table(name);
    // The download may finish after this component is gone, so the callback holds a reference it
    // can test instead of a bare pointer.
    host::ComponentRef<ResourceMgr> self(this);
    Load(table, [self, table, reader, flag](std::shared_ptr<ResourceObject> asset, const String& error) {
        ResourceMgr* me = self.get();
        if (!me) return;
        if (!error.IsNullOrEmpty()) {
            Debug::Log(String("[PreLoad-Error:] ") + table);
            return;
        }
        (me->*reader)(asset);
        // Set only after the reader returns, so a table that makes it throw never counts as
        // loaded. The three downloads may end in any order; whichever completes the set marks the
        // preload as done.
        me->*flag = true;
        if (me->_mVersionLoaded && me->_mStrategyLoaded && me->_mLocalLevelLoaded) me->_mPreloadLoaded = true;
    });
}

void ResourceMgr::InitPreloadResources() {
    if (!GameDefines::IsUseStream()) {
        // Without streaming there is no table to fetch, so the preload counts as done while the
        // maps stay empty.
        _mPreloadLoaded = true;
        return;
    }
    PreloadTable(BUND_VERSION, &ResourceMgr::ParseVersionData, &ResourceMgr::_mVersionLoaded);
    PreloadTable(BUND_DOWNLOAD, &ResourceMgr::ParseDownloadStrategy, &ResourceMgr::_mStrategyLoaded);
    PreloadTable(BUND_LOCAL_LEVEL, &ResourceMgr::ParseLocalLevel, &ResourceMgr::_mLocalLevelLoaded);
}

void ResourceMgr::ParseVersionData(const std::shared_ptr<ResourceObject>& asset) {
    const std::shared_ptr<TextAsset> text = TextOf(asset);
    // The old entries go before the new ones are read, so if a line throws, the maps hold just the
    // lines before it.
    _mCacheID.clear();
    _mCachePath.clear();
    for (const String& line : TextOps::Lines(text->Text())) {
        const std::vector<String> fields = TextOps::Split(line, u'$');
        if (fields.size() < 3)
            throw tfw::IndexOutOfRangeException("Index was outside the bounds of the array.");
        const int64_t stamp = ParseLong(fields[2]);
        if (_mCacheID.contains(fields[0]))
            throw tfw::ArgumentException("An item with the same key has already been added.");
        // Subtracting unsigned avoids signed overflow, and the low 32 bits become the cache
        // version: a stamp 5 above the base gives 5, one 5 below gives -5.
        const uint64_t since = static_cast<uint64_t>(stamp) - static_cast<uint64_t>(kVersionBase);
        _mCacheID.emplace(fields[0], static_cast<int32_t>(static_cast<uint32_t>(since)));
        // The line "a$b$7" stores "7_b" under "a"; GetCachePath adds the slash.
        _mCachePath.emplace(fields[0], fields[2] + "_" + fields[1]);
    }
}

void ResourceMgr::ParseDownloadStrategy(const std::shared_ptr<ResourceObject>& asset) {
    const std::shared_ptr<TextAsset> text = TextOf(asset);
    // Lines are appended and repeats kept; only Awake empties the list.
    for (const String& line : TextOps::Lines(text->Text()))
        _mStrategyResList.push_back(line);
}

void ResourceMgr::ParseLocalLevel(const std::shared_ptr<ResourceObject>& asset) {
    const std::shared_ptr<TextAsset> text = TextOf(asset);
    for (const String& line : TextOps::Lines(text->Text())) {
        // The map is not cleared first, so a line left from an earlier read also counts as a
        // duplicate and throws.
        if (_mLocalResList.contains(line))
            throw tfw::ArgumentException("An item with the same key has already been added.");
        _mLocalResList.emplace(line, line);
    }
}

}  // namespace online
