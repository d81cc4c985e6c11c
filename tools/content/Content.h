#pragma once
// The game's content builder: the readable sources of content/game (tables with a header line,
// texts one piece a line, maps as character grids, art and sound recipes) become the packaged
// files the game reads: the resource records ("xls.dat", "common.dat", ... "clerk.dat"),
// "load.dat", "system.dat", the map archive "map.dat" and the sound pack with its sounds.
//
// The validator checks what the loaders would otherwise only meet at run time: the tables'
// column counts, ids and cross-references, the text files' form, the map files, and that every
// pack holds an image, sprite set and sound at every index the game names. Every complaint
// names the file, the row (line, counted from 1) and the column (counted from 0).
//
// The output is a function of the sources alone: fixed file order, no time stamps.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Packer.h"

namespace content {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The entries of one archive: name -> bytes (std::map keeps them in byte order).
using Files = std::map<std::string, std::vector<uint8_t>>;

/// What one resource pack holds, by index (an index with no entry is missing).
struct PackIndex {
    std::map<int32_t, std::string> images;  ///< index -> file
    std::map<int32_t, std::string> sets;
    std::map<int32_t, std::string> sounds;
    /// Image sizes by index, and the image index and source rectangle of every key of every
    /// set (for the frame checks).
    std::map<int32_t, std::pair<int32_t, int32_t>> imageSizes;
    struct KeyRef {
        int32_t set, frame, img, u, v, w, h;
    };
    std::vector<KeyRef> keys;
    std::map<int32_t, int32_t> setFrames;  ///< set index -> frame count
    /// Image index -> its English picture (in the English folder), where the languages differ.
    std::map<int32_t, std::string> english;
    /// Indices filled by the shared stand-in picture, and pictures of generic numbered boxes.
    std::set<int32_t> placeholders, boxStrips;
};

/// The folder of a pack's English pictures: the game looks there first when it runs in English.
inline constexpr const char* kEnglishFolder = "English.lproj/";

/// Everything the build made, before it is written.
struct Built {
    Files xls;                               ///< tables and texts, as stored in "xls.dat"
    Files maps;                              ///< "game.gmap", "game_max.gmap"
    std::map<std::string, PackIndex> packs;  ///< pack name ("common", "load", ...) -> index
    std::map<std::string, Files> packFiles;  ///< pack name -> its files before packing
    /// Output file (relative to the assets folder) -> bytes.
    std::map<std::string, std::vector<uint8_t>> outputs;
};

/// The sources' table file (header line, "#" comment lines) as the table file the game reads; with
/// `expectedColumns`, a header of another width is refused.
std::string TableFromSource(const std::string& source, const std::string& where, size_t expectedColumns = 0);
/// A text source ("#" comment lines, one piece a line, "\\n" a line break inside it) joined with "|".
std::string PiecesFromSource(const std::string& source);
/// A text source with its comment lines dropped, lines joined with "\n" (no line end at the end).
std::string LinesFromSource(const std::string& source);
/// The ban-word source (one word a line, "#" comment lines, blank lines skipped) as the list the
/// game reads: the words joined by the ideographic comma. A word holding that comma is an error.
std::string BanWordsFromSource(const std::string& source, const std::string& where);
/// The language list's settings source ("config.inf" of "language.dat"), checked and as it stands:
/// sections "[config]", "[global settings]" and "[language settings]", ";" comment lines, and in a
/// language section a code then its priority (an integer) and flag ("switch|create|disable").
std::string LanguageListFromSource(const std::string& source, const std::string& where);
/// A map source (character grid with a legend) as a map file.
std::vector<uint8_t> MapFromSource(const std::string& source, const std::string& where);

/// Builds everything under `source` (content/game). ContentError names the file and line.
Built Build(const std::filesystem::path& source, const packer::Scramble& scramble);
/// Writes the outputs below `assets` (through temporary files).
void Write(const Built& built, const std::filesystem::path& assets);

/// The problems found, one line each ("tenantData.txt row 3 column 15: ..."); empty when sound.
std::vector<std::string> Validate(const Files& xls, const Files& maps,
                                  const std::map<std::string, PackIndex>& packs);
/// Only the tables and texts (for a folder of table files).
std::vector<std::string> ValidateTables(const Files& xls);

/// A picture of a map as the map chips draw it (each cell's chip frame at the cell's screen
/// position, back to front), for looking at a map while changing it.
std::vector<uint8_t> PreviewMap(const Built& built, const std::string& map);

/// `arcade-content build SOURCE ASSETS [--key HEX] [--stamp FILE]` and
/// `arcade-content validate SOURCE` (builds in memory and validates) or
/// `arcade-content validate-tables DIR` (a folder of raw table files), and
/// `arcade-content preview SOURCE OUT.png [game.gmap|game_max.gmap]` and
/// `arcade-content sheet SOURCE PACK OUT.png [ja|en]` (every picture of a pack, by index, in
/// that language).
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace content
