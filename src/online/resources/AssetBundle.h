#pragma once
// An asset archive as the resource manager's dormant paths use it: one main asset. An archive
// file here holds its main asset's bytes, a text resource.

#include <filesystem>
#include <memory>
#include <string>

#include "online/resources/TextAsset.h"

namespace online {

class AssetBundle {
public:
    /// The largest archive read.
    static constexpr size_t kMaxBytes = 64u << 20;

    /// The archive of a file; null when the file does not exist. Throws tfw::IOException when it
    /// cannot be read.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes);

    /// The main asset; null once the archive has been unloaded with its objects.
    std::shared_ptr<ResourceObject> mainAsset() const { return main_; }
    /// Lets the archive go; with `unloadAllLoadedObjects` the objects taken from it go too (here:
    /// the archive stops handing out its main asset).
    void Unload(bool unloadAllLoadedObjects);

private:
    std::shared_ptr<ResourceObject> main_;
};

}  // namespace online
