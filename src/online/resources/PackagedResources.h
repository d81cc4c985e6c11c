#pragma once
// The resources packaged with the program, addressed by a relative path without extension
// ("Config/WordConfig"): the file of that path with one of the text extensions, in the
// "Resources" folder beside the packaged "Data" folder (AssetReader's folder). Names are the
// program's own; one that would leave the folder is not found.

#include <functional>
#include <memory>

#include "core/String.h"
#include "online/resources/TextAsset.h"

namespace online {

class PackagedResources {
public:
    PackagedResources() = delete;

    /// The extensions a text resource may have, tried in this order.
    static constexpr const char* kTextExtensions[] = {".txt", ".xml", ".bytes", ".json", ".csv", ".ini"};
    /// The largest resource read.
    static constexpr size_t kMaxBytes = 16u << 20;

    /// The resource, or null when there is none (or it cannot be read). A resource built by code
    /// under that exact name comes first.
    static std::shared_ptr<ResourceObject> Load(const String& name);
    /// Registers a resource that code builds (a template no file holds); each Load builds it
    /// anew. A second registration of a name replaces the first.
    static void RegisterBuilt(const String& name, std::function<std::shared_ptr<ResourceObject>()> build);
    /// The folder the resources are looked for in.
    static std::string Folder();
};

}  // namespace online
