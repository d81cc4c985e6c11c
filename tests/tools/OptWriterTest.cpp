// Option files: golden bytes, round trips through the image's reader in both modes, the table
// forms the reader picks, bad files, and the block optimiser drawn back piece by piece.
#include <gtest/gtest.h>

#include "OptWriter.h"
#include "core/ByteArray.h"
#include "core/Exception.h"
#include "resources/Image.h"

using opt::Piece;
using tfw::ByteArray;
using tfw::Image;

namespace {

ByteArray Bytes(const std::vector<uint8_t>& v) {
    return ByteArray(std::vector<uint8_t>(v));
}

// Both types keep the seven values in one order: image, x, y, srcX, srcY, srcW, srcH. Turning the
// reader's array into a Piece lets a test compare a whole record at once.
Piece FromRecord(const std::array<int32_t, 7>& r) {
    return Piece{r[0], r[1], r[2], r[3], r[4], r[5], r[6]};
}

}  // namespace

TEST(OptWriterTest, BlockFilesHaveTheirBytesAndReadBack) {
    opt::BlockFile file{16, 8, 2, 3, {}};
    // Blocks run row by row, so index 5 is column 1, row 2. Blocks 1, 2 and 4 stay empty to test
    // slots without a piece.
    file.blocks.resize(6);
    file.blocks[0] = {{-1, 0, 0, 0, 0, 16, 8}, {-1, 2, 3, 16, 0, 4, 4}};
    file.blocks[5] = {{-1, 1, 1, 300, 0, 16, 16}};  // beyond a byte: the extended table
    file.blocks[3] = {{200, 0, 0, 0, 0, 8, 8}};     // source image beyond a signed byte
    const std::vector<uint8_t> bytes = opt::WriteBlocks(file);
    // Four single bytes come first, then block 0 opens with its piece count, 2. Its first record
    // follows as 16-bit values, high byte first: -1 is FF FF, then four zeros, then 16 and 8.
    const std::vector<uint8_t> head{16, 8, 2, 3, 2, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 8};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.size())),
              head);
    // Four header bytes, one count byte for each of the six blocks and four records of seven
    // 16-bit values: 4 + 6 + 56 = 66. A record takes 14 bytes in the file whichever table it is
    // loaded into.
    EXPECT_EQ(bytes.size(), 4u + 6u + 4u * 14u);

    Image image;
    image.LoadOptimize(Bytes(bytes), {});
    // The pass count is the largest number of pieces in one block, here the two of block 0, and
    // each block gets that many slots.
    EXPECT_EQ(image.optimizePass_, 2);
    EXPECT_EQ(image.optimizeWidthNum_, 2);
    EXPECT_EQ(image.optimizeHeightNum_, 3);
    EXPECT_EQ(image.optimizeBlockWidth_, 16);
    ASSERT_TRUE(image.optimizeAccess_.has_value());  // few records: 8-bit codes
    EXPECT_EQ(image.optimizeAccess_->size(), 12u);   // block (1, 2) uses slots 10 and 11
    for (int32_t by = 0; by < 3; ++by) {
        for (int32_t bx = 0; bx < 2; ++bx) {
            const auto& want = file.blocks[static_cast<size_t>(bx + by * 2)];
            for (int32_t p = 0; p < 2; ++p) {
                const std::array<int32_t, 7>* got = image.GetOptimize(bx, by, p);
                if (static_cast<size_t>(p) >= want.size()) {
                    EXPECT_EQ(got, nullptr) << bx << "," << by << " slot " << p;
                } else {
                    // This must stop the test on null, because the next check dereferences the
                    // pointer.
                    ASSERT_NE(got, nullptr) << bx << "," << by << " slot " << p;
                    EXPECT_EQ(FromRecord(*got), want[static_cast<size_t>(p)])
                        << bx << "," << by << " slot " << p;
                }
            }
        }
    }
    // Block 0's two pieces fit the compact table. Image 200 in block 3 and source x 300 in block 5
    // send their pieces to the extended one.
    EXPECT_EQ(image.optimize_->size(), 2u * 7);  // two compact records
    EXPECT_EQ(image.optimizeEx_->size(), 2u * 7);
    EXPECT_EQ(image.optimizeAccess_->at(10) & 0x80, 0x80);  // block (1, 2) is extended

    // Every count is a signed byte; 255 cannot be a block width.
    file.blockWidth = 255;
    // A first byte of 255 opens a sprite file, so a block file of that width could not be told
    // from one.
    EXPECT_THROW(opt::WriteBlocks(file), std::invalid_argument);
    file.blockWidth = 16;
    // The width is valid again by now, so only the piece count can cause the throw: 128 is one
    // more than a signed byte holds.
    file.blocks[1].assign(128, Piece{});
    EXPECT_THROW(opt::WriteBlocks(file), std::invalid_argument);
}

TEST(OptWriterTest, SpriteFilesReadBackWithExtendedSprites) {
    std::vector<opt::Sprite> sprites{
        {0, 0, 8, 8, {{-1, 0, 0, 0, 0, 8, 8}}},
        {255, 4, 8, 8, {{-1, 1, 2, 8, 0, 6, 6}, {-1, 0, 0, 20, 0, 2, 2}}},
        {9, 9, 1, 1, {}},
    };
    const std::vector<uint8_t> bytes = opt::WriteSprites(sprites);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 3);
    Image image;
    image.LoadOptimize(Bytes(bytes), {});
    // A block width of -1 marks an image loaded from a sprite file.
    EXPECT_EQ(image.optimizeBlockWidth_, -1);
    EXPECT_EQ(image.optimizePass_, 2);
    ASSERT_TRUE(image.optimizeSeb_.has_value());
    for (int32_t i = 0; i < 3; ++i) {
        const auto& s = image.GetOptimizeSeb(i);
        const opt::Sprite& want = sprites[static_cast<size_t>(i)];
        EXPECT_EQ(s, (std::array<int32_t, 4>{want.u, want.v, want.w, want.h})) << i;
        for (size_t p = 0; p < 2; ++p) {
            // Each sprite owns as many codes as the pass count, here two. Sprite 2 has no pieces,
            // so codes 4 and 5 are both -1.
            const int8_t code = image.optimizeAccess_->at(static_cast<size_t>(i) * 2 + p);
            if (p >= want.pieces.size()) {
                EXPECT_EQ(code, -1);
            } else {
                EXPECT_EQ(FromRecord(image.GetOptimize(code)), want.pieces[p]) << i << " piece " << p;
            }
        }
    }
    // With four values a sprite, slots 4 and 5 belong to sprite 1. Its u of 255 would also read as
    // 0xFF; the 0 after it, where a compact entry would hold v = 4, tells the two forms apart.
    EXPECT_EQ(static_cast<uint8_t>((*image.optimizeSeb_)[4]), 0xFF);  // held in the extended table
    EXPECT_EQ((*image.optimizeSeb_)[5], 0);
}

TEST(OptWriterTest, ManyRecordsKeepSixteenBitCodesAndBadFilesFail) {
    // 127 records give indices 0..126: 8-bit codes; the 128th needs 16-bit ones.
    for (int32_t count : {127, 128}) {
        // A row of 128 blocks would not fit the signed count byte, so 128 is laid out as 64 x 2
        // while 127 stays one row.
        const int32_t across = count == 128 ? 64 : 127;
        opt::BlockFile file{1, 1, across, count / across, {}};
        for (int32_t i = 0; i < count; ++i)
            file.blocks.push_back({{-1, 0, 0, i, 0, 1, 1}});
        Image image;
        image.LoadOptimize(Bytes(opt::WriteBlocks(file)), {});
        EXPECT_EQ(image.optimizeAccess_.has_value(), count == 127) << count;
        EXPECT_EQ(image.optimizeAccessL_.has_value(), count == 128) << count;
        // Each record carries its own index as source x. For 128 the last block is column 63, row
        // 1, and must give 127, which shows that the wide codes reach the right record.
        EXPECT_EQ((*image.GetOptimize((count - 1) % across, (count - 1) / across, 0))[Image::OPT_SRCX],
                  count - 1);
    }
    Image image;
    // 0x80 is -128 as a signed count and is refused as such, not read as 128.
    EXPECT_THROW(image.LoadOptimize(ByteArray{4, 4, 0x80, 1}, {}), tfw::FormatException);
    // The single block announces one piece, but only three of the record's 14 bytes follow.
    EXPECT_THROW(image.LoadOptimize(ByteArray{4, 4, 1, 1, 1, 0, 0, 0}, {}), tfw::EndOfStreamException);
    // A negative count in a sprite file is a format fault too, reported before the reader runs out
    // of bytes.
    EXPECT_THROW(image.LoadOptimize(ByteArray{0xFF, 1, 0x90}, {}), tfw::FormatException);
    EXPECT_NO_THROW(image.LoadOptimize(ByteArray(), {}));
}

TEST(OptWriterTest, OptimisedBlocksRebuildThePicture) {
    // A 12 x 8 picture, blocks of 4 x 4: a dot in one block, a bar in another, the rest clear.
    host::RenderTarget picture(12, 8);
    picture.FillRect({1, 1, 1, 1}, {255, 0, 0, 255});
    picture.FillRect({8, 5, 3, 2}, {0, 0, 255, 255});
    const opt::Optimised result = opt::OptimiseBlocks(picture, 4, 4);
    EXPECT_EQ(result.file.across, 3);
    EXPECT_EQ(result.file.down, 2);
    EXPECT_EQ(result.file.blocks[0].size(), 1u);
    EXPECT_TRUE(result.file.blocks[1].empty());
    // The bar at (8, 5) lies in column 2, row 1, which is index 5. Measured from that block's
    // corner (8, 4) it starts at (0, 1), and the piece is trimmed to the bar's 3 x 2.
    EXPECT_EQ(result.file.blocks[5].at(0), (Piece{-1, 0, 1, 2, 0, 3, 2}));
    // Drawing each piece of the file back gives the picture.
    host::RenderTarget rebuilt(12, 8);
    // A piece's position counts from its block's corner, so block 5 draws from (8 + 0, 4 + 1).
    // Pixels are copied one by one from the sheet.
    for (int32_t b = 0; b < 6; ++b) {
        for (const Piece& p : result.file.blocks[static_cast<size_t>(b)]) {
            for (int32_t y = 0; y < p.srcH; ++y)
                for (int32_t x = 0; x < p.srcW; ++x)
                    rebuilt.FillRect({(b % 3) * 4 + p.x + x, (b / 3) * 4 + p.y + y, 1, 1},
                                     result.sheet.At(p.srcX + x, p.srcY + y));
        }
    }
    // Comparing the whole picture catches stray pixels as well as lost ones.
    EXPECT_TRUE(std::equal(rebuilt.Pixels().begin(), rebuilt.Pixels().end(), picture.Pixels().begin()));
    // Without this, a sheet that merely copied the picture would pass.
    EXPECT_LT(result.sheet.Width() * result.sheet.Height(), 12 * 8);
}
