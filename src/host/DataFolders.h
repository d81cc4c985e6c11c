#pragma once
// The per-user data folder and the sub-folders the storage code uses. Folders are created
// on demand, never at start-up.
//
// The root is, first match: the --data-dir option; the ARCADE_DATA_DIR environment
// variable; $XDG_DATA_HOME/arcade (when XDG_DATA_HOME is an absolute path);
// $HOME/.local/share/arcade; the home folder of the user's account + /.local/share/arcade.
//   files/        the private files medium (saves written as files)
//   records/      the record store
//   cache/        data that may be deleted at any time (downloads)
//   screenshots/  default folder of the host's screenshots
//   preferences   the key-value preferences (Preferences.h)

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace host {

enum class DataFolder { Root, Files, Records, Cache, Screenshots };

class DataFolders {
  public:
    /// Reads an environment variable; empty when unset.
    using EnvLookup = std::function<std::optional<std::string>(const char*)>;

    explicit DataFolders(std::filesystem::path root);

    /// The root as the rules above choose it (`option` empty: not given). Throws HostError
    /// when no rule gives a folder.
    static std::filesystem::path ResolveRoot(const std::string& option, const EnvLookup& env);
    /// The same, with the process environment.
    static std::filesystem::path ResolveRoot(const std::string& option);

    const std::filesystem::path& Root() const { return root_; }
    /// The folder's path, not created.
    std::filesystem::path Path(DataFolder folder) const;
    /// The folder's path, created with its parents when missing. Throws HostError on failure.
    std::filesystem::path Ensure(DataFolder folder) const;
    /// The preferences file (its folder is the root).
    std::filesystem::path PreferencesFile() const { return root_ / "preferences"; }

  private:
    std::filesystem::path root_;
};

}  // namespace host
