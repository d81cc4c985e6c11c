#pragma once
// The archive packer: a folder becomes a resource archive in the framework's format, optionally
// scrambled with the record key; archives are listed and extracted; a packaged "Data" folder
// gets its "filelist". Reading goes through the framework's own JarInflater, so whatever the
// packer writes is checked by the reader that the game uses.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ByteArray.h"

namespace packer {

/// A failure the command line reports as one line.
class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Entry {
    std::string name;  ///< as stored, "/" between folders
    int32_t size = 0;  ///< declared size
    uint8_t flag = 0;
};

/// The scramble: none, or the whole file XOR the key from byte 0 (the key must not be empty).
struct Scramble {
    bool on = false;
    tfw::ByteArray key;
};

/// Every regular file below `folder`, by relative path in byte order, as one archive. Names that
/// differ only in case are refused (the reader would keep only the last). The archive is read
/// back and compared before it is returned.
tfw::ByteArray PackFolder(const std::filesystem::path& folder, const Scramble& scramble);
/// The entries of archive bytes, in table order.
std::vector<Entry> ListArchive(const tfw::ByteArray& archive, const Scramble& scramble);
/// Writes every entry below `folder`; an entry name that would leave the folder is refused.
void ExtractArchive(const tfw::ByteArray& archive, const Scramble& scramble,
                    const std::filesystem::path& folder);
/// Writes `dataFolder`/filelist: every other file below the folder, one relative path a line,
/// in byte order. Returns the number of names.
size_t WriteFilelist(const std::filesystem::path& dataFolder);

/// A key from hex text ("a50f3c"; spaces allowed); PackError when it is not an even run of hex digits.
tfw::ByteArray ParseHexKey(const std::string& text);
tfw::ByteArray ReadFile(const std::filesystem::path& path);
/// Writes through a temporary file and a rename.
void WriteFile(const std::filesystem::path& path, const tfw::ByteArray& bytes);

/// The command line; returns the exit status (0 success, 1 failure, 2 usage).
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace packer
