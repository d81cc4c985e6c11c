/*
 * Finds a resource by name, first among the builders registered in code, then as a text file in
 * the resource folder. Load checks the name before it forms a path and tries the extensions in
 * order until one file can be read.
 */
#include "online/resources/PackagedResources.h"

#include <unordered_map>

#include <filesystem>
#include <string>

#include "core/AssetReader.h"
#include "host/AtomicFile.h"
#include "host/HostError.h"

namespace online {

namespace {

// A relative path of plain names: no root, no "." or ".." parts, no empty parts.
bool IsPlainRelative(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    size_t at = 0;
    // Running while at equals the size gives a trailing slash its own empty part: for "a/" the
    // second pass starts at 2 and refuses the name.
    while (at <= name.size()) {
        size_t end = name.find('/', at);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(at, end - at);
        if (part.empty() || part == "." || part == "..") return false;
        at = end + 1;
    }
    return true;
}

}  // namespace

std::string PackagedResources::Folder() {
    return tfw::AssetReader::AssetFolder() + "/Resources";
}

namespace {

std::unordered_map<String, std::function<std::shared_ptr<ResourceObject>()>>& Built() {
    // A local static is created on first use, so registering from another file's static
    // initialiser works too.
    static std::unordered_map<String, std::function<std::shared_ptr<ResourceObject>()>> built;
    return built;
}

}  // namespace

void PackagedResources::RegisterBuilt(const String& name, std::function<std::shared_ptr<ResourceObject>()> build) {
    Built().insert_or_assign(name, std::move(build));
}

std::shared_ptr<ResourceObject> PackagedResources::Load(const String& name) {
    if (name.IsNull()) return nullptr;
    // Builders are looked up before the path check, so a registered name need not be a valid path.
    if (auto it = Built().find(name); it != Built().end()) return it->second();
    const std::string relative = name.ToUtf8();
    if (!IsPlainRelative(relative)) return nullptr;
    const std::filesystem::path base = std::filesystem::path(Folder()) / relative;
    for (const char* extension : kTextExtensions) {
        std::filesystem::path file = base;
        // Appends instead of replacing, so a dot in the name survives: "a.b" becomes "a.b.txt".
        file += extension;
        std::string bytes;
        try {
            if (host::ReadWholeFile(file, bytes, kMaxBytes)) return std::make_shared<TextAsset>(std::move(bytes));
        } catch (const host::HostError&) {
            // A read error ends the search; later extensions are not tried.
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace online
