#pragma once
// The resource-pack builder: a source folder with the resource lists and the pack's files
// becomes a pack that ResourceManager.Load reads, and the pack's sounds, which the game finds
// among the packaged audio files rather than inside the pack.
//
// In the source folder, files made by code are recipes, turned into what they describe:
//   NAME.seb.txt   a sprite-set recipe (tools/sebwriter)      -> NAME.seb in the pack
//   NAME.png.txt   an image recipe (below)                    -> NAME.png in the pack
//   NAME.ogg.txt   a sound recipe (tools/oggsynth), line 1 the notes, an optional line 2
//                  "rate HZ"                                  -> NAME.ogg among the sounds
// NAME.ogg files are sounds as they are; NAME.md files are notes and stay out; every other
// file goes into the pack unchanged.
// Image recipe: "size W H", then "fill AARRGGBB" and "rect X Y W H AARRGGBB" lines in order.
//
// Before the pack is handed out, every entry of the image and sprite-set lists is checked to
// name a file of the pack and every Ogg sound entry a sound that was made, and the pack is read
// back by the framework's archive reader (through the archive packer).

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Packer.h"
#include "core/ByteArray.h"

namespace respack {

class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BuiltPack {
    tfw::ByteArray pack;
    /// Relative path ("/" between folders) and bytes of each sound.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> sounds;
    /// The pack's entry names, in order.
    std::vector<std::string> entries;
};

/// Builds the pack of `source`. BuildError names the file or list line at fault. With
/// `txtLists` the lists are stored as ".txt" (img.inf as img.txt), the names under which a pack
/// loaded by its directory (ResourceManager.Load(String)) reads them.
BuiltPack Build(const std::filesystem::path& source, const packer::Scramble& scramble = {},
                bool txtLists = false);
/// A temporary folder of its own (named after `tool`), removed when the object goes; files are
/// staged in it before they are packed. A failed write throws BuildError.
class Staging {
public:
    explicit Staging(const std::string& tool);
    ~Staging();
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    void Put(const std::string& name, const std::vector<uint8_t>& bytes);
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// An image recipe as PNG bytes.
std::vector<uint8_t> RenderImageRecipe(const std::string& text);
/// Writes the pack (through a temporary file) and the sounds below `soundFolder`.
void WriteOutputs(const BuiltPack& built, const std::filesystem::path& packFile,
                  const std::filesystem::path& soundFolder);

/// `arcade-respack SOURCE OUT.dat [--sounds DIR] [--key HEX] [--txt-lists]`.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace respack
