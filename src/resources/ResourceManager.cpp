#include "resources/ResourceManager.h"

#include "core/Exception.h"

namespace tfw {

ResourceManager::ResourceManager(const String&, const String&, const String&, const String&, const String&,
                                 const String&, const String&) {}

void ResourceManager::Load(const ByteArray& data, int32_t version) {
    if (data.IsNull()) throw IOException("resource pack not found");
    data_ = data;
    version_ = version;
    loaded_ = true;
}

}  // namespace tfw
