#pragma once
// The framework's Huffman coder for byte arrays. The code tree travels inside the stream:
//
//   int bitCount (big-endian), then bitCount bits packed least significant bit first:
//   the tree in pre-order (inner node: 0, left, 0, right; leaf: 1 and its 8 value bits, low bit
//   first), then the code of each input byte (0 left, 1 right, root step first).
//
// Expand accepts only what a coder can write: the tree is at most 256 levels deep and 1,024
// nodes large, its root is no leaf, and every bit read lies inside the declared bit count, which
// itself lies inside the input. A stream that breaks one of these fails with FormatException (or
// EOFException when it ends early) and yields nothing.
//
// Every call keeps its working tables to itself, so calls may run on several threads at once.

#include <cstdint>

#include "core/ByteArray.h"

namespace tfw {

class Compressor {
public:
    Compressor() = delete;

    static constexpr int32_t kMaxTreeDepth = 256;
    static constexpr int32_t kMaxTreeNodes = 1024;

    /// The compressed stream of the bytes; null gives null, an empty array an empty array.
    static ByteArray Compress(const ByteArray& bytes);
    /// The bytes a compressed stream encodes; null gives null, an empty array an empty array.
    static ByteArray Expand(const ByteArray& bytes);
};

}  // namespace tfw
