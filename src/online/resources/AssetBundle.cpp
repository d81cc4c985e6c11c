/*
 * Builds bundles from bytes: LoadFromFile reads the file, translates host errors into
 * tfw::IOException and passes the bytes on to LoadFromMemory, which wraps them in a TextAsset.
 */
#include "online/resources/AssetBundle.h"

#include "core/Exception.h"
#include "host/AtomicFile.h"
#include "host/HostError.h"

namespace online {

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file) {
    std::string bytes;
    try {
        if (!host::ReadWholeFile(file, bytes, kMaxBytes)) return nullptr;
    } catch (const host::HostError& e) {
        throw tfw::IOException(tfw::String::FromUtf8(e.what()));
    }
    return LoadFromMemory(std::move(bytes));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes) {
    auto bundle = std::make_shared<AssetBundle>();
    bundle->main_ = std::make_shared<TextAsset>(std::move(bytes));
    return bundle;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Drops only the bundle's own reference; an asset someone still holds stays alive.
    if (unloadAllLoadedObjects) main_.reset();
}

}  // namespace online
