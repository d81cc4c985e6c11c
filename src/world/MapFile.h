#pragma once
// The map file ("game.gmap", "game_max.gmap"): reading with every count, tile and entrance
// checked, and writing for the content tools and tests.
//
// Every field is a signed 16-bit big-endian integer. The file's y axis runs the other way from
// the game's: file row r is game row height - 1 - r, and each stored y is height - 1 - y.
//
//   width W, height H
//   H rows (game row H - 1 first), each W cells of: tile id, facing (0 to 3)
//   town area count, then per area: x1, y1, x2, y2
//   second area count, then per area: x1, y1, x2, y2
//   entrance count, then per entrance: x, y
//
// Bytes after the entrance list are ignored. Failures are FormatExceptions whose text names the
// file and the place ("game.gmap: cell (3, 7): tile id 99 outside the map-chip table (0..40)").

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/ByteArray.h"

namespace game {

class MapFile {
public:
    using Address = std::array<int32_t, 2>;
    using Area = std::array<Address, 2>;

    int32_t width = 0;
    int32_t height = 0;
    /// Tile id and facing of each cell by game address, index y * width + x.
    std::vector<int32_t> tiles;
    std::vector<int32_t> facings;
    std::vector<Area> towns;
    std::vector<Area> monsters;
    /// The entrances in game coordinates.
    std::vector<Address> entrances;

    /// Reads a whole map file against a map-chip table of `tileCount` rows: sizes above 0, every
    /// tile id inside the table, facings 0 to 3, at least one entrance and all inside the grid.
    static MapFile Read(std::span<const uint8_t> bytes, const char* name, int32_t tileCount);
    /// Reads the header (ignored) and the cells of a full-extension file for a grid of the given
    /// size; facings are read and ignored, the rest of the file is not read.
    static MapFile ReadCells(std::span<const uint8_t> bytes, const char* name, int32_t tileCount,
                             int32_t width, int32_t height);
    /// The file's bytes in the layout above.
    tfw::ByteArray Write() const;

    int32_t TileAt(int32_t x, int32_t y) const { return tiles[static_cast<size_t>(y) * width + x]; }
    int32_t FacingAt(int32_t x, int32_t y) const { return facings[static_cast<size_t>(y) * width + x]; }
};

}  // namespace game
