/*
 * Packs bytes with a Huffman code and unpacks them again. The packed form is a 32-bit count of the
 * bits that follow, high byte first, then the code tree, then one code per input byte, with bits
 * filled from the low end of each byte. Packing counts the byte values, builds the tree, derives
 * the codes and the exact size from it, and only then writes. Unpacking reads the tree back, turns
 * its upper levels into a lookup table and decodes until the declared end. Null and empty arrays
 * pass through without a header.
 */
#include "core/Compressor.h"

#include <array>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/EOFException.h"
#include "core/Exception.h"
#include "core/JSystem.h"
#include "core/Log.h"

namespace tfw {

namespace {

// ---- compressing ----------------------------------------------------------------------------

struct Node {
    // Links are indexes into the node vector, so they survive its growth; -1 means none, and a
    // negative left marks a leaf.
    int32_t parent = -1;
    int32_t left = -1;
    int32_t right = -1;
    int64_t weight = 0;
    int32_t value = 0;
};

/// One byte's code, root step first, packed least significant bit first.
struct Code {
    // With 256 byte values the deepest leaf lies 255 steps below the root, so four words hold the
    // longest possible code.
    std::array<uint64_t, 4> words{};
    int32_t length = 0;
};

/// Builds the tree the way the stream's readers expect it, merge for merge: among equal weights
/// the node standing last in the working list is picked first, and the first pick goes right.
int32_t BuildTree(const std::array<int64_t, 256>& weights, std::vector<Node>& nodes) {
    std::vector<int32_t> list;
    for (int32_t v = 0; v < 256; ++v) {
        if (weights[static_cast<size_t>(v)] == 0) continue;
        nodes.push_back(Node{.weight = weights[static_cast<size_t>(v)], .value = v});
        list.push_back(static_cast<int32_t>(nodes.size() - 1));
    }
    // A lone byte value gets a root whose two children are the same leaf. Its code is then one bit
    // long; with the leaf as root it would have no bits, and Expand rejects such a tree.
    if (list.size() == 1) {
        const int32_t leaf = list[0];
        nodes.push_back(
            Node{.left = leaf, .right = leaf, .weight = nodes[static_cast<size_t>(leaf)].weight * 2});
        const auto root = static_cast<int32_t>(nodes.size() - 1);
        nodes[static_cast<size_t>(leaf)].parent = root;
        return root;
    }
    auto weightAt = [&](size_t i) { return nodes[static_cast<size_t>(list[i])].weight; };
    while (list.size() > 1) {
        size_t first = 0;
        for (size_t i = 1; i < list.size(); ++i)
            if (weightAt(i) <= weightAt(first)) first = i;
        // The list size stands for "none found yet", as no valid index can equal it.
        size_t second = list.size();
        for (size_t i = 0; i < list.size(); ++i) {
            if (i == first) continue;
            if (second == list.size() || weightAt(i) <= weightAt(second)) second = i;
        }
        const int32_t a = list[first];
        const int32_t b = list[second];
        nodes.push_back(
            Node{.left = b,
                 .right = a,
                 .weight = nodes[static_cast<size_t>(a)].weight + nodes[static_cast<size_t>(b)].weight});
        const auto merged = static_cast<int32_t>(nodes.size() - 1);
        nodes[static_cast<size_t>(a)].parent = merged;
        nodes[static_cast<size_t>(b)].parent = merged;
        // Appended before the two removals, so both picked indexes still hold, and the merged node
        // stands last for the next tie.
        list.push_back(merged);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(second));
        // Removing the second pick shifts the entries behind it down by one, including the first
        // pick if it stood there.
        if (first > second) --first;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(first));
    }
    return list[0];
}

/// Writes bits least significant first into a buffer sized beforehand.
class BitWriter {
public:
    explicit BitWriter(uint8_t* out) : out_(out) {}

    /// Up to 32 bits.
    void Put(uint64_t bits, int32_t count) {
        // Fewer than 8 bits are pending between calls, so 32 more always fit in the 64-bit
        // accumulator. The value must have no bits set above its count, or they would mix with
        // those of the next call.
        acc_ |= bits << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            *out_++ = static_cast<uint8_t>(acc_);
            acc_ >>= 8;
            filled_ -= 8;
        }
    }

    void Put(const Code& code) {
        int32_t left = code.length;
        for (size_t w = 0; left > 0; ++w) {
            // Each 64-bit word goes out as two halves to keep within the 32-bit limit. A 70-bit
            // code is written as 32, 32 and 6 bits.
            const uint64_t word = code.words[w];
            const int32_t low = left < 32 ? left : 32;
            Put(word & ((uint64_t{1} << low) - 1), low);
            left -= low;
            if (left > 0) {
                const int32_t high = left < 32 ? left : 32;
                Put((word >> 32) & ((uint64_t{1} << high) - 1), high);
                left -= high;
            }
        }
    }

    void Flush() {
        // The unused high bits of the last byte stay zero; the bit count in the header tells the
        // reader to ignore them.
        if (filled_ > 0) *out_++ = static_cast<uint8_t>(acc_);
        acc_ = 0;
        filled_ = 0;
    }

private:
    uint8_t* out_;
    uint64_t acc_ = 0;
    int32_t filled_ = 0;
};

// Must agree bit for bit with WriteTree, because the output is allocated from this sum and the
// writer does not check its bounds. A leaf costs 9 bits, a marker and its value; an inner node
// costs 2, one before each child.
uint64_t TreeBits(const std::vector<Node>& nodes, int32_t n) {
    const Node& node = nodes[static_cast<size_t>(n)];
    if (node.left < 0) return 9;
    return 2 + TreeBits(nodes, node.left) + TreeBits(nodes, node.right);
}

void WriteTree(const std::vector<Node>& nodes, int32_t n, BitWriter& out) {
    const Node& node = nodes[static_cast<size_t>(n)];
    if (node.left < 0) {
        out.Put(1, 1);
        out.Put(static_cast<uint64_t>(node.value), 8);
        return;
    }
    out.Put(0, 1);
    WriteTree(nodes, node.left, out);
    // Tells the reader that a right child follows. ReadTree takes a 1 here as a missing right
    // child, which this writer never produces.
    out.Put(0, 1);
    WriteTree(nodes, node.right, out);
}

// ---- expanding ------------------------------------------------------------------------------

struct DecodeNode {
    // A leaf has a negative left. An inner node may still have a right of -1, which means that the
    // stream gave it no right child.
    int16_t left = -1;
    int16_t right = -1;
    uint8_t value = 0;
};

[[noreturn]] void Malformed(const char* what) {
    throw FormatException(String((std::string("Compressor.Expand: ") + what).c_str()));
}

[[noreturn]] void EndsEarly() {
    throw EOFException("Compressor.Expand: the stream ends inside its bits");
}

/// Reads bits of the input, each one checked against the declared end.
class BitReader {
public:
    // Positions are counted in bits from the start of the whole input, header included. The end
    // must not exceed the input's size in bits, since Bit checks only the end before it touches
    // the data.
    BitReader(const uint8_t* data, size_t size, uint64_t end) : data_(data), size_(size), end_(end) {}

    uint64_t Position() const noexcept { return pos_; }
    uint64_t End() const noexcept { return end_; }
    void SetPosition(uint64_t pos) noexcept { pos_ = pos; }

    uint32_t Bit() {
        if (pos_ >= end_) EndsEarly();
        const uint32_t bit = (data_[pos_ >> 3] >> (pos_ & 7)) & 1u;
        ++pos_;
        return bit;
    }

    /// The next `count` (up to 24) bits without consuming them; bits past the input read as 0.
    uint32_t Peek(int32_t count) const noexcept {
        const size_t byte = static_cast<size_t>(pos_ >> 3);
        uint32_t v = 0;
        if (byte + 4 <= size_) {
            // Four bytes shifted right by at most 7 leave at least 25 usable bits, enough for the
            // largest count of 24.
            v = uint32_t{data_[byte]} | uint32_t{data_[byte + 1]} << 8 | uint32_t{data_[byte + 2]} << 16 |
                uint32_t{data_[byte + 3]} << 24;
        } else {
            for (size_t i = 0; i < 4 && byte + i < size_; ++i)
                v |= uint32_t{data_[byte + i]} << (8 * i);
        }
        return (v >> (pos_ & 7)) & ((1u << count) - 1);
    }

private:
    const uint8_t* data_;
    size_t size_;
    uint64_t end_;
    // Skips the 4 bytes of the bit count.
    uint64_t pos_ = 32;
};

int32_t ReadTree(BitReader& in, std::vector<DecodeNode>& nodes, int32_t depth, int32_t& maxDepth) {
    // Checked before anything is read, so a hostile or damaged tree cannot drive the recursion
    // past the limit.
    if (depth > Compressor::kMaxTreeDepth) Malformed("the code tree is too deep");
    if (nodes.size() >= static_cast<size_t>(Compressor::kMaxTreeNodes))
        Malformed("the code tree is too large");
    if (depth > maxDepth) maxDepth = depth;
    // The node takes its index before its children are read, which puts the root at 0. The node
    // limit must keep indexes within int16_t. The node is addressed by index afterwards, because
    // reading a child can reallocate the vector and leave a reference dangling.
    const auto n = static_cast<int16_t>(nodes.size());
    nodes.emplace_back();
    if (in.Bit() == 1) {
        uint32_t value = 0;
        for (int i = 0; i < 8; ++i)
            value |= in.Bit() << i;
        nodes[static_cast<size_t>(n)].value = static_cast<uint8_t>(value);
        return n;
    }
    const int32_t left = ReadTree(in, nodes, depth + 1, maxDepth);
    nodes[static_cast<size_t>(n)].left = static_cast<int16_t>(left);
    if (in.Bit() == 0) {
        const int32_t right = ReadTree(in, nodes, depth + 1, maxDepth);
        nodes[static_cast<size_t>(n)].right = static_cast<int16_t>(right);
    }
    return n;
}

// A table entry: kind in bits 0-1, bits used in bits 2-6, node or value in bits 8-23.
enum : uint32_t { kSymbol = 0, kContinue = 1, kMissing = 2 };

// Walks the tree once for each pattern of `bits` bits, lowest bit first as in the stream. A code
// shorter than the pattern fills every entry that begins with it: with c=0, a=10, b=11 and 2 bits,
// patterns 0 and 2 give c with 1 bit used, 1 gives a and 3 gives b, each with 2 used.
std::vector<uint32_t> BuildTable(const std::vector<DecodeNode>& nodes, int32_t bits) {
    std::vector<uint32_t> table(size_t{1} << bits);
    for (uint32_t pattern = 0; pattern < table.size(); ++pattern) {
        int32_t node = 0;
        int32_t used = 0;
        uint32_t entry = 0;
        while (true) {
            const DecodeNode& d = nodes[static_cast<size_t>(node)];
            // Tested before the bit limit, so a leaf exactly `bits` steps down is still a finished
            // symbol and needs no further walk.
            if (d.left < 0) {
                entry = kSymbol | static_cast<uint32_t>(used) << 2 | uint32_t{d.value} << 8;
                break;
            }
            if (used == bits) {
                entry = kContinue | static_cast<uint32_t>(used) << 2 | static_cast<uint32_t>(node) << 8;
                break;
            }
            const int32_t next = ((pattern >> used) & 1u) != 0 ? d.right : d.left;
            ++used;
            if (next < 0) {
                entry = kMissing | static_cast<uint32_t>(used) << 2;
                break;
            }
            node = next;
        }
        table[pattern] = entry;
    }
    return table;
}

}  // namespace

ByteArray Compressor::Compress(const ByteArray& bytes) {
    if (bytes.IsNull()) return nullptr;
    if (bytes.Size() == 0) return bytes;
    const int64_t start = Config::PRINT ? JSystem::CurrentTimeMillis() : 0;

    std::array<int64_t, 256> weights{};
    for (uint8_t b : bytes)
        ++weights[b];
    std::vector<Node> nodes;
    // 256 leaves and 255 merges make at most 511 nodes.
    nodes.reserve(512);
    const int32_t root = BuildTree(weights, nodes);
    if (Config::PRINT)
        Log::Info("符号化時間=" + String(std::to_string(JSystem::CurrentTimeMillis() - start).c_str()));
    const int64_t coding = Config::PRINT ? JSystem::CurrentTimeMillis() : 0;

    std::array<Code, 256> codes{};
    uint64_t totalBits = TreeBits(nodes, root);
    for (size_t leaf = 0; leaf < nodes.size(); ++leaf) {
        const Node& node = nodes[leaf];
        if (node.left >= 0) continue;
        std::vector<uint8_t> path;
        // Climbs from the leaf to the root, so the steps are collected last one first. A lone byte
        // value matches the left link of its root and gets the code 0.
        for (int32_t n = static_cast<int32_t>(leaf); nodes[static_cast<size_t>(n)].parent >= 0;) {
            const int32_t p = nodes[static_cast<size_t>(n)].parent;
            path.push_back(nodes[static_cast<size_t>(p)].left == n ? 0 : 1);
            n = p;
        }
        Code& code = codes[static_cast<size_t>(node.value)];
        code.length = static_cast<int32_t>(path.size());
        // Reverses the path so that the step at the root lands in bit 0, the first bit written and
        // the first one the reader follows.
        for (size_t i = 0; i < path.size(); ++i)
            if (path[path.size() - 1 - i] != 0) code.words[i / 64] |= uint64_t{1} << (i % 64);
        totalBits += static_cast<uint64_t>(code.length) * static_cast<uint64_t>(node.weight);
    }
    // The count must fit a signed 32-bit number, as Expand reads it as one and rejects negative
    // values.
    if (totalBits > 2147483647u) throw ArgumentOutOfRangeException("Compressor.Compress: input too large");

    // Rounds up to whole bytes after the 4-byte header. For the bytes a, b, c, c the tree takes 31
    // bits and the codes 6; these 37 bits need 5 bytes, so the result has 9.
    ByteArray out = ByteArray::New(static_cast<int32_t>(4 + (totalBits + 7) / 8));
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(totalBits >> (24 - 8 * i));
    BitWriter writer(out.Data() + 4);
    WriteTree(nodes, root, writer);
    for (uint8_t b : bytes)
        writer.Put(codes[b]);
    writer.Flush();
    if (Config::PRINT)
        Log::Info("圧縮時間=" + String(std::to_string(JSystem::CurrentTimeMillis() - coding).c_str()));
    return out;
}

ByteArray Compressor::Expand(const ByteArray& bytes) {
    if (bytes.IsNull()) return nullptr;
    if (bytes.Size() == 0) return bytes;
    const int64_t start = Config::PRINT ? JSystem::CurrentTimeMillis() : 0;
    const auto size = static_cast<size_t>(bytes.Size());
    if (size < 4) EndsEarly();
    const uint8_t* data = bytes.Data();
    const auto bitCount = static_cast<int32_t>(uint32_t{data[0]} << 24 | uint32_t{data[1]} << 16 |
                                               uint32_t{data[2]} << 8 | data[3]);
    if (bitCount < 0) Malformed("negative bit count");
    const uint64_t end = 32 + static_cast<uint64_t>(bitCount);
    // Once this holds, each bit before the end lies inside the input, which BitReader relies on.
    // Spare bits after the end are ignored.
    if (end > uint64_t{size} * 8) EndsEarly();

    BitReader in(data, size, end);
    std::vector<DecodeNode> nodes;
    int32_t depth = 0;
    ReadTree(in, nodes, 0, depth);
    // A leaf at the root decodes without reading a bit: it would never reach the end.
    if (nodes[0].left < 0) Malformed("the code tree is a single leaf");

    // The table covers at most 11 levels, or 2048 entries; longer codes finish bit by bit. The
    // depth is at least 1 here, since a single leaf has been rejected.
    const int32_t lookup = depth < 11 ? depth : 11;
    const std::vector<uint32_t> table = BuildTable(nodes, lookup);
    std::vector<uint8_t> out;
    out.reserve(size * 2);
    while (in.Position() < end) {
        const uint32_t entry = table[in.Peek(lookup)];
        const uint32_t used = (entry >> 2) & 31u;
        // Peek can see padding or zeros past the declared end, so an entry counts only if the bits
        // it used lie before it.
        if (in.Position() + used > end) EndsEarly();
        switch (entry & 3u) {
            case kSymbol:
                out.push_back(static_cast<uint8_t>(entry >> 8));
                in.SetPosition(in.Position() + used);
                break;
            case kMissing:
                Malformed("a code leads to a missing child");
            default: {
                // The code is longer than the table's reach: the entry names the node reached so
                // far, and the walk goes on from there, with Bit checking the end at each step.
                in.SetPosition(in.Position() + used);
                int32_t node = static_cast<int32_t>(entry >> 8);
                while (nodes[static_cast<size_t>(node)].left >= 0) {
                    const DecodeNode& d = nodes[static_cast<size_t>(node)];
                    node = in.Bit() != 0 ? d.right : d.left;
                    if (node < 0) Malformed("a code leads to a missing child");
                }
                out.push_back(nodes[static_cast<size_t>(node)].value);
            }
        }
    }
    if (Config::PRINT)
        Log::Info("解凍時間=" + String(std::to_string(JSystem::CurrentTimeMillis() - start).c_str()));
    return ByteArray(std::move(out));
}

}  // namespace tfw
