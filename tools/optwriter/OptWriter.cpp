/*
 * Writes tables of blocks or sprites as bytes, and makes a block table together with its packed
 * sheet from a picture. Both writers append through the same small Put functions, which throw
 * before a value that does not fit is stored, so a caller gets a whole file or none.
 * OptimiseBlocks fills the table in the order WriteBlocks expects, but the limits of the format
 * are checked only when the table is written: 128 blocks across can be made but not written.
 */
#include "OptWriter.h"

#include <algorithm>
#include <string>

namespace opt {

namespace {

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::invalid_argument("option file: " + what);
}

void PutShort(std::vector<uint8_t>& out, int32_t v, const char* what) {
    // The range is tested first because the casts below would silently drop the high bits.
    Check(v >= -32768 && v <= 32767, std::string(what) + " beyond 16 bits");
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    // High byte first: 258 becomes 01 02, and -1 becomes FF FF in two's complement.
    out.push_back(static_cast<uint8_t>(u >> 8));
    out.push_back(static_cast<uint8_t>(u & 0xFF));
}

void PutCount(std::vector<uint8_t>& out, size_t n, const char* what) {
    Check(n <= 127, std::string(what) + " above 127");
    out.push_back(static_cast<uint8_t>(n));
}

void PutPieces(std::vector<uint8_t>& out, const std::vector<Piece>& pieces) {
    for (const Piece& p : pieces) {
        PutShort(out, p.ref, "source image");
        PutShort(out, p.x, "x");
        PutShort(out, p.y, "y");
        PutShort(out, p.srcX, "source x");
        PutShort(out, p.srcY, "source y");
        PutShort(out, p.srcW, "width");
        PutShort(out, p.srcH, "height");
    }
}

}  // namespace

std::vector<uint8_t> WriteBlocks(const BlockFile& file) {
    // 255 as the first byte would select sprite mode.
    Check(file.blockWidth >= 0 && file.blockWidth <= 254, "block width outside 0..254");
    // The height may be 255, unlike the width, since only the first byte tells the modes apart.
    Check(file.blockHeight >= 0 && file.blockHeight <= 255, "block height outside 0..255");
    // Has to come before the casts to size_t below, where -2 times -3 would wrap round to 6 and
    // match six blocks.
    Check(file.across >= 0 && file.down >= 0, "negative block count");
    Check(file.blocks.size() == static_cast<size_t>(file.across) * static_cast<size_t>(file.down),
          "blocks do not match across x down");
    std::vector<uint8_t> out{static_cast<uint8_t>(file.blockWidth), static_cast<uint8_t>(file.blockHeight)};
    PutCount(out, static_cast<size_t>(file.across), "blocks across");
    PutCount(out, static_cast<size_t>(file.down), "blocks down");
    for (const auto& block : file.blocks) {
        // An empty block still writes its count of 0. Blocks carry no index in the file, so
        // leaving one out would shift those after it.
        PutCount(out, block.size(), "pieces of a block");
        PutPieces(out, block);
    }
    return out;
}

std::vector<uint8_t> WriteSprites(const std::vector<Sprite>& sprites) {
    std::vector<uint8_t> out{0xFF};
    PutCount(out, sprites.size(), "sprites");
    for (const Sprite& s : sprites) {
        PutCount(out, s.pieces.size(), "pieces of a sprite");
        for (int32_t v : {s.u, s.v, s.w, s.h}) {
            // These four are unsigned bytes up to 255, while the counts stop at 127.
            Check(v >= 0 && v <= 255, "sprite rectangle outside 0..255");
            out.push_back(static_cast<uint8_t>(v));
        }
        PutPieces(out, s.pieces);
    }
    return out;
}

Optimised OptimiseBlocks(const host::RenderTarget& picture, int32_t blockWidth, int32_t blockHeight) {
    Check(blockWidth > 0 && blockHeight > 0, "empty blocks");
    Optimised result;
    BlockFile& file = result.file;
    file.blockWidth = blockWidth;
    file.blockHeight = blockHeight;
    // Rounded up, so a remainder gets a block of its own: 100 pixels in blocks of 32 make (100 +
    // 31) / 32 = 4, the last one 4 pixels wide.
    file.across = (picture.Width() + blockWidth - 1) / blockWidth;
    file.down = (picture.Height() + blockHeight - 1) / blockHeight;
    struct Cut {
        size_t block;
        int32_t x, y, w, h;  // in the picture
    };
    std::vector<Cut> cuts;
    for (int32_t by = 0; by < file.down; ++by) {
        for (int32_t bx = 0; bx < file.across; ++bx) {
            const int32_t x0 = bx * blockWidth;
            const int32_t y0 = by * blockHeight;
            const int32_t x1 = std::min(x0 + blockWidth, picture.Width());
            const int32_t y1 = std::min(y0 + blockHeight, picture.Height());
            // The box starts inside out, so the first visible pixel sets all four sides, and a
            // block without one keeps right below left.
            int32_t left = x1, top = y1, right = x0 - 1, bottom = y0 - 1;
            for (int32_t y = y0; y < y1; ++y) {
                for (int32_t x = x0; x < x1; ++x) {
                    // Only alpha 0 counts as clear; a pixel of alpha 1 still widens the box.
                    if (picture.At(x, y).a == 0) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            // Added for clear blocks as well, so that a block's index stays by * across + bx.
            file.blocks.emplace_back();
            if (right >= left)
                cuts.push_back({file.blocks.size() - 1, left, top, right - left + 1, bottom - top + 1});
        }
    }
    // Shelf packing: rows as wide as the picture, a clear pixel between pieces.
    const int32_t sheetWidth = std::max(picture.Width(), 1);
    int32_t x = 0, y = 0, rowHeight = 0;
    std::vector<std::pair<int32_t, int32_t>> at;
    for (const Cut& c : cuts) {
        // In a sheet 100 wide, a piece of 60 moves x to 61, and one of 40 would then reach 101, so
        // it starts a new row. A piece is never wider than the picture, so it fits an empty row.
        if (x > 0 && x + c.w > sheetWidth) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        // Runs parallel to cuts: entry i is the place of cut i in the sheet.
        at.emplace_back(x, y);
        x += c.w + 1;
        rowHeight = std::max(rowHeight, c.h);
    }
    // A wholly clear picture has no cuts and still gets a sheet one pixel high.
    result.sheet = host::RenderTarget(sheetWidth, std::max(y + rowHeight, 1));
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Cut& c = cuts[i];
        for (int32_t row = 0; row < c.h; ++row)
            for (int32_t col = 0; col < c.w; ++col)
                result.sheet.FillRect({at[i].first + col, at[i].second + row, 1, 1},
                                      picture.At(c.x + col, c.y + row));
        // Takes the index apart again: with 4 blocks across, block 6 is column 2 of row 1.
        const int32_t bx = static_cast<int32_t>(c.block) % file.across;
        const int32_t by = static_cast<int32_t>(c.block) / file.across;
        // The position is relative to the block's corner: with blocks of 32, a cut at x = 70 in
        // column 2 gets x = 6.
        file.blocks[c.block].push_back(
            Piece{-1, c.x - bx * blockWidth, c.y - by * blockHeight, at[i].first, at[i].second, c.w, c.h});
    }
    return result;
}

}  // namespace opt
