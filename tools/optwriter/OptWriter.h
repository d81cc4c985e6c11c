#pragma once
// Writes the option files of optimised images, and makes them: a picture cut into blocks whose
// clear borders are trimmed, the remaining pieces packed into a smaller sheet.
//
// File layout (big-endian): block mode is block width (0..254), block height, blocks across,
// blocks down, then per block (rows from the top) a piece count and its pieces; sprite mode is
// 0xFF, a sprite count, then per sprite a piece count, U, V, W, H and its pieces. A piece is
// seven 16-bit values: source image (-1 itself), x, y in the block or sprite, source x, y,
// width, height. Counts are signed bytes, so at most 127.

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "host/RenderTarget.h"

namespace opt {

struct Piece {
    int32_t ref = -1;
    int32_t x = 0, y = 0;
    int32_t srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    friend bool operator==(const Piece&, const Piece&) = default;
};

struct BlockFile {
    int32_t blockWidth = 0, blockHeight = 0;
    int32_t across = 0, down = 0;
    /// across x down blocks, rows from the top, each row from the left.
    std::vector<std::vector<Piece>> blocks;
};

struct Sprite {
    int32_t u = 0, v = 0, w = 0, h = 0;
    std::vector<Piece> pieces;
};

/// Values out of the file's ranges throw std::invalid_argument.
std::vector<uint8_t> WriteBlocks(const BlockFile& file);
std::vector<uint8_t> WriteSprites(const std::vector<Sprite>& sprites);

struct Optimised {
    host::RenderTarget sheet;
    BlockFile file;
};
/// Cuts the picture into blocks; each block's pixels that are not fully clear, trimmed to
/// their bounding box, become one piece of the sheet (rows of pieces, one clear pixel apart).
/// Blocks that are wholly clear get no piece.
Optimised OptimiseBlocks(const host::RenderTarget& picture, int32_t blockWidth, int32_t blockHeight);

}  // namespace opt
