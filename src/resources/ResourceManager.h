#pragma once
// One resource pack turned into numbered tables of images, sprite-animation sets and sounds.
//
// So far it keeps a loaded pack's bytes and checks that they are there; the resource lists and
// the tables grow here.

#include <cstdint>

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

class ResourceManager {
public:
    /// A manager with the default list-file names (every name null).
    ResourceManager() = default;
    ResourceManager(const String& imageList, const String& spriteList, const String& soundList,
                    const String& a, const String& b, const String& c, const String& d);

    /// Loads the pack held in `data` with the list format `version`. Null data is an IOException.
    void Load(const ByteArray& data, int32_t version);
    bool IsLoaded() const { return loaded_; }
    int32_t Version() const { return version_; }

    /// Closes the resource archives' cache at the end of a paint pass; no archive is cached yet.
    static void CloseJarCache() {}

private:
    ByteArray data_;
    int32_t version_ = 0;
    bool loaded_ = false;
};

}  // namespace tfw
