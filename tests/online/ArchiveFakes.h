#pragma once
// Fake archive requests for the archive loaders: every request is recorded, and the test says
// when it completes, with which archive or error.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "online/resources/ArchiveWeb.h"
#include "online/resources/WwwLoader.h"

namespace onlinetest {

using online::ResourceObject;
using online::ResAssetBundle::ArchiveRequest;
using online::ResAssetBundle::ArchiveWeb;
using online::ResAssetBundle::AssetArchive;
using tfw::String;

struct FakeArchive : AssetArchive {
    std::map<std::string, std::shared_ptr<ResourceObject>> assets;
    std::vector<bool> unloads;  // the flag of each Unload
    std::shared_ptr<ResourceObject> LoadAsset(const String& name) override {
        auto it = assets.find(name.ToUtf8());
        return it == assets.end() ? nullptr : it->second;
    }
    void Unload(bool all) override { unloads.push_back(all); }
};

struct FakeRequest : ArchiveRequest {
    std::string url;
    int32_t version = -1;  // -1: a plain request
    bool done = false;
    float progress = 0;
    String error;
    std::shared_ptr<FakeArchive> archive = std::make_shared<FakeArchive>();

    bool IsDone() const override { return done; }
    float Progress() const override { return progress; }
    String Error() const override { return error; }
    std::shared_ptr<AssetArchive> Archive() const override {
        return done && error.IsNull() ? archive : nullptr;
    }

    void Succeed() {
        done = true;
        progress = 1;
    }
    void Fail(const char* why) {
        done = true;
        progress = 1;
        error = why;
    }
};

struct FakeWeb : ArchiveWeb {
    bool caching = true;
    std::set<std::pair<std::string, int32_t>> cached;
    std::vector<std::shared_ptr<FakeRequest>> requests;  // in the order they were made

    bool CachingEnabled() const override { return caching; }
    bool IsVersionCached(const String& url, int32_t version) const override {
        return cached.contains({url.ToUtf8(), version});
    }
    std::shared_ptr<ArchiveRequest> LoadFromCacheOrDownload(const String& url, int32_t version) override {
        return Make(url, version);
    }
    std::shared_ptr<ArchiveRequest> Get(const String& url) override { return Make(url, -1); }

    std::shared_ptr<FakeRequest> Make(const String& url, int32_t version) {
        auto r = std::make_shared<FakeRequest>();
        r->url = url.ToUtf8();
        r->version = version;
        requests.push_back(r);
        return r;
    }
    /// The latest request for a URL; null when none was made.
    std::shared_ptr<FakeRequest> For(const std::string& url) const {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if ((*it)->url == url) return *it;
        }
        return nullptr;
    }
    std::vector<std::string> Urls() const {
        std::vector<std::string> urls;
        for (const auto& r : requests)
            urls.push_back(r->url);
        return urls;
    }
};

/// Installs a fresh fake under the loader pool and empties the pool around each test.
struct FakeWebScope {
    FakeWeb* web;
    FakeWebScope() {
        online::ResAssetBundle::WwwLoaderManager::Reset();
        auto owned = std::make_unique<FakeWeb>();
        web = owned.get();
        online::ResAssetBundle::WwwLoaderManager::SetWeb(std::move(owned));
    }
    ~FakeWebScope() { online::ResAssetBundle::WwwLoaderManager::Reset(); }
};

}  // namespace onlinetest
