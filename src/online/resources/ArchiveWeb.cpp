/*
 * Adapts WwwRequest and AssetBundle to the interfaces the archive loaders work with.
 * DefaultArchiveWeb starts a request, Wrap puts it behind a WwwArchiveRequest, and that object
 * forwards polling to the request. Once the request yields a bundle, Archive hands out a
 * BundleArchive, which shares ownership of the bundle and so stays usable after the request object
 * is gone.
 */
#include "online/resources/ArchiveWeb.h"

#include <filesystem>
#include <system_error>

#include "online/resources/AssetBundle.h"
#include "online/resources/WwwRequest.h"

namespace online::ResAssetBundle {

namespace {

// An archive here holds one main asset, which answers every name.
class BundleArchive : public AssetArchive {
public:
    explicit BundleArchive(std::shared_ptr<AssetBundle> bundle) : bundle_(std::move(bundle)) {}
    std::shared_ptr<ResourceObject> LoadAsset(const String&) override { return bundle_->mainAsset(); }
    void Unload(bool unloadAllLoadedObjects) override { bundle_->Unload(unloadAllLoadedObjects); }

private:
    std::shared_ptr<AssetBundle> bundle_;
};

class WwwArchiveRequest : public ArchiveRequest {
public:
    explicit WwwArchiveRequest(std::shared_ptr<WwwRequest> www) : www_(std::move(www)) {}
    bool IsDone() const override { return www_->isDone(); }
    float Progress() const override { return www_->progress(); }
    String Error() const override { return www_->error(); }
    std::shared_ptr<AssetArchive> Archive() const override {
        // Built on the first call that finds a bundle and then kept, so later calls return the
        // same archive; until then the result is null and the next call asks again.
        if (!archive_) {
            if (auto bundle = www_->assetBundle())
                archive_ = std::make_shared<BundleArchive>(std::move(bundle));
        }
        return archive_;
    }

private:
    std::shared_ptr<WwwRequest> www_;
    mutable std::shared_ptr<AssetArchive> archive_;
};

std::shared_ptr<ArchiveRequest> Wrap(std::shared_ptr<WwwRequest> www) {
    // Null stays null, because a wrapper around it would dereference it on the first poll.
    if (!www) return nullptr;
    return std::make_shared<WwwArchiveRequest>(std::move(www));
}

class DefaultArchiveWeb : public ArchiveWeb {
public:
    // Only whether the path comes out empty matters here; the URL and version are arbitrary.
    bool CachingEnabled() const override { return !WwwRequest::CacheFile(u"probe", 0).empty(); }
    bool IsVersionCached(const String& url, int32_t version) const override {
        const std::string file = WwwRequest::CacheFile(url, version);
        // With an error_code, a file check that fails counts as not cached instead of throwing.
        std::error_code ec;
        return !file.empty() && std::filesystem::is_regular_file(file, ec);
    }
    std::shared_ptr<ArchiveRequest> LoadFromCacheOrDownload(const String& url, int32_t version) override {
        return Wrap(WwwRequest::LoadFromCacheOrDownload(url, version));
    }
    std::shared_ptr<ArchiveRequest> Get(const String& url) override { return Wrap(WwwRequest::Get(url)); }
};

}  // namespace

std::unique_ptr<ArchiveWeb> ArchiveWeb::CreateDefault() {
    return std::make_unique<DefaultArchiveWeb>();
}

}  // namespace online::ResAssetBundle
