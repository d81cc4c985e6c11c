/*
 * Turns map file bytes into a MapFile and back. Both readers run their body inside ReadGuarded and
 * share ReadGrid; the variable naming the current section is passed by reference, so a short file
 * is reported with the part it ended in. Read goes on through the two area lists and the entrances
 * in stored order, while ReadCells stops after the grid. Stored y values are flipped on the way in
 * and flipped again by Write, so the vectors hold game coordinates.
 */
#include "world/MapFile.h"

#include <string>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/EOFException.h"
#include "core/Exception.h"
#include "core/StreamUtil.h"

namespace game {

using tfw::StreamUtil;

namespace {

// 1,048,576 cells, so a 1024 x 1024 grid still passes and a 1025 x 1024 one is refused. The test
// comes before the vectors are sized, which keeps a bad header from asking for a huge allocation.
constexpr int64_t kMaxCells = 1 << 20;

[[noreturn]] void Fail(const char* name, const std::string& what) {
    throw tfw::FormatException(tfw::String((std::string(name) + ": " + what).c_str()));
}

std::string Cell(int32_t x, int32_t y) {
    return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Reads the header and the cell section; the section name of a short read goes in `section`.
void ReadGrid(tfw::ByteArrayInputStream& in, const char* name, int32_t tileCount, bool checkFacings,
              MapFile& f, const char*& section) {
    // Set before the first read below, because ReadGuarded prints whatever section holds when the
    // read runs out.
    section = "the cell section";
    const int64_t cells = int64_t{f.width} * f.height;
    if (cells > kMaxCells) Fail(name, "grid of " + std::to_string(cells) + " cells is too large");
    // Four bytes a cell, two shorts. A 100 x 50 grid needs 20,000 bytes, and they are asked for
    // before any memory is taken for the cells.
    StreamUtil::EnsureAvailable(in, cells * 4);
    f.tiles.assign(static_cast<size_t>(cells), 0);
    f.facings.assign(static_cast<size_t>(cells), 0);
    // The first row in the file is the highest game row, so y counts down while the index stays y
    // * width + x.
    for (int32_t y = f.height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < f.width; ++x) {
            const int32_t tile = StreamUtil::ReadShort(in);
            const int32_t facing = StreamUtil::ReadShort(in);
            if (tile < 0 || tile >= tileCount)
                Fail(name, Cell(x, y) + ": tile id " + std::to_string(tile) +
                               " outside the map-chip table (0.." + std::to_string(tileCount - 1) + ")");
            if (checkFacings && (facing < 0 || facing > 3))
                Fail(name, Cell(x, y) + ": facing " + std::to_string(facing) + " is not 0 to 3");
            f.tiles[static_cast<size_t>(y) * f.width + x] = tile;
            // A full-extension file's facing is still consumed, to keep the stream in step, but
            // stored as 0.
            f.facings[static_cast<size_t>(y) * f.width + x] = checkFacings ? facing : 0;
        }
    }
}

// Checks that n whole entries are left before the caller sizes its vector by n. A count of 0 is
// accepted here; a caller that needs an entry tests for it itself.
int32_t ReadCount(tfw::ByteArrayInputStream& in, const char* name, const char* what, int32_t entryBytes) {
    const int32_t n = StreamUtil::ReadShort(in);
    if (n < 0) Fail(name, std::string(what) + " count " + std::to_string(n) + " is negative");
    StreamUtil::EnsureAvailable(in, int64_t{n} * entryBytes);
    return n;
}

std::vector<MapFile::Area> ReadAreas(tfw::ByteArrayInputStream& in, const char* name, const char* what,
                                     int32_t height) {
    const int32_t n = ReadCount(in, name, what, 8);
    std::vector<MapFile::Area> areas(static_cast<size_t>(n));
    for (auto& a : areas) {
        for (auto& corner : a) {
            corner[0] = StreamUtil::ReadShort(in);
            // With height 20, stored y values 3 and 5 become 16 and 14, so a corner pair stored in
            // rising y order comes out falling. The corners are not compared with the grid.
            corner[1] = height - 1 - StreamUtil::ReadShort(in);
        }
    }
    return areas;
}

// Translates only the end-of-file exception. The FormatExceptions thrown by Fail already name the
// file and pass through unchanged.
template <typename Body>
MapFile ReadGuarded(const char* name, const char*& section, Body body) {
    try {
        return body();
    } catch (const tfw::EOFException&) {
        Fail(name, std::string("the file ends inside ") + section);
    }
}

}  // namespace

MapFile MapFile::Read(std::span<const uint8_t> bytes, const char* name, int32_t tileCount) {
    const char* section = "the header";
    return ReadGuarded(name, section, [&] {
        tfw::ByteArrayInputStream in(bytes);
        MapFile f;
        f.width = StreamUtil::ReadShort(in);
        f.height = StreamUtil::ReadShort(in);
        if (f.width <= 0 || f.height <= 0)
            Fail(name, "grid size " + std::to_string(f.width) + " x " + std::to_string(f.height) +
                           " is not above 0");
        ReadGrid(in, name, tileCount, true, f, section);
        section = "the town areas";
        f.towns = ReadAreas(in, name, "town area", f.height);
        section = "the second area list";
        f.monsters = ReadAreas(in, name, "second area", f.height);
        section = "the entrances";
        const int32_t n = ReadCount(in, name, "entrance", 4);
        if (n == 0) Fail(name, "the map has no entrance");
        f.entrances.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            auto& e = f.entrances[static_cast<size_t>(i)];
            e[0] = StreamUtil::ReadShort(in);
            e[1] = f.height - 1 - StreamUtil::ReadShort(in);
            // Tested after the flip, so the message gives the entrance in game coordinates, not as
            // stored.
            if (e[0] < 0 || e[1] < 0 || e[0] >= f.width || e[1] >= f.height)
                Fail(name, "entrance " + std::to_string(i) + " at " + Cell(e[0], e[1]) + " lies outside the grid");
        }
        return f;
    });
}

MapFile MapFile::ReadCells(std::span<const uint8_t> bytes, const char* name, int32_t tileCount,
                           int32_t width, int32_t height) {
    const char* section = "the header";
    return ReadGuarded(name, section, [&] {
        tfw::ByteArrayInputStream in(bytes);
        // The two header shorts are skipped, since the caller's width and height decide how many
        // cells are read.
        StreamUtil::ReadShort(in);
        StreamUtil::ReadShort(in);
        MapFile f;
        f.width = width;
        f.height = height;
        ReadGrid(in, name, tileCount, false, f, section);
        return f;
    });
}

// The vectors tiles and facings must hold width * height entries, as TileAt and FacingAt index
// them directly. A MapFile from ReadCells has empty lists, so its written form has an entrance
// count of 0 and Read refuses it.
tfw::ByteArray MapFile::Write() const {
    tfw::ByteArrayOutputStream out;
    auto put = [&](int32_t v) { StreamUtil::WriteShort(out, static_cast<int16_t>(v)); };
    put(width);
    put(height);
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x) {
            put(TileAt(x, y));
            put(FacingAt(x, y));
        }
    }
    // Towns first, then monsters: Read tells the two lists apart by their order alone.
    for (const auto* list : {&towns, &monsters}) {
        put(static_cast<int32_t>(list->size()));
        for (const auto& a : *list) {
            for (const auto& corner : a) {
                put(corner[0]);
                put(height - 1 - corner[1]);
            }
        }
    }
    put(static_cast<int32_t>(entrances.size()));
    for (const auto& e : entrances) {
        put(e[0]);
        put(height - 1 - e[1]);
    }
    return out.ToByteArray();
}

}  // namespace game
