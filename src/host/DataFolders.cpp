/*
 * Chooses the root folder for the user's data and maps each kind of folder to a path beneath it.
 * One ResolveRoot works purely from the lookup it is given; the other feeds it the process
 * environment and falls back on the user's account entry. Path only computes, while Ensure touches
 * the disk.
 */
#include "host/DataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "host/HostError.h"

namespace host {

DataFolders::DataFolders(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path DataFolders::ResolveRoot(const std::string& option, const EnvLookup& env) {
    if (!option.empty()) return option;
    // A variable set to an empty string counts as unset, so the next rule gets its turn.
    auto nonEmpty = [&](const char* name) -> std::optional<std::string> {
        auto v = env(name);
        if (v && !v->empty()) return v;
        return std::nullopt;
    };
    if (auto v = nonEmpty("ARCADE_DATA_DIR")) return *v;
    // Relative XDG_DATA_HOME values are invalid and must be ignored.
    if (auto v = nonEmpty("XDG_DATA_HOME"); v && (*v)[0] == '/') return std::filesystem::path(*v) / "arcade";
    if (auto v = nonEmpty("HOME")) return std::filesystem::path(*v) / ".local/share/arcade";
    // An empty path tells the caller that no rule matched; the overload below tests for it before
    // trying the account's home.
    return {};
}

std::filesystem::path DataFolders::ResolveRoot(const std::string& option) {
    auto root = ResolveRoot(option, [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v) return std::nullopt;
        return std::string(v);
    });
    if (!root.empty()) return root;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        return std::filesystem::path(pw->pw_dir) / ".local/share/arcade";
    }
    throw HostError("no data folder: set ARCADE_DATA_DIR or HOME, or pass --data-dir");
}

std::filesystem::path DataFolders::Path(DataFolder folder) const {
    switch (folder) {
        case DataFolder::Root:
            return root_;
        case DataFolder::Files:
            return root_ / "files";
        case DataFolder::Records:
            return root_ / "records";
        case DataFolder::Cache:
            return root_ / "cache";
        case DataFolder::Screenshots:
            return root_ / "screenshots";
    }
    return root_;
}

std::filesystem::path DataFolders::Ensure(DataFolder folder) const {
    std::filesystem::path p = Path(folder);
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    // The second test covers a path that exists but is no folder, even where ec stays clear.
    if (ec || !std::filesystem::is_directory(p)) {
        throw HostError("cannot create folder " + p.string() + ": " + (ec ? ec.message() : "not a folder"));
    }
    return p;
}

}  // namespace host
