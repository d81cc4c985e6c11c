#include "core/Compressor.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "TestStreams.h"
#include "core/Config.h"
#include "core/EOFException.h"
#include "core/Exception.h"

namespace tfw {
namespace {

using test::Hex;
using test::Text;

/// Bits least significant first, as the stream packs them, behind a bit-count header.
class StreamBuilder {
public:
    StreamBuilder& Bits(std::string_view bits) {
        for (char c : bits)
            if (c == '0' || c == '1') bits_.push_back(c == '1');
        return *this;
    }
    StreamBuilder& Leaf(uint8_t value) {
        bits_.push_back(true);
        for (int i = 0; i < 8; ++i)
            bits_.push_back(((value >> i) & 1) != 0);
        return *this;
    }
    /// The stream with the true bit count, or with `count` in its header.
    ByteArray Build(int64_t count = -1) const {
        const uint32_t n = count < 0 ? static_cast<uint32_t>(bits_.size()) : static_cast<uint32_t>(count);
        std::vector<uint8_t> out{static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                                 static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
        out.resize(4 + (bits_.size() + 7) / 8);
        for (size_t i = 0; i < bits_.size(); ++i)
            if (bits_[i]) out[4 + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        return ByteArray(std::move(out));
    }

private:
    std::vector<bool> bits_;
};

class CompressorTest : public ::testing::Test {
protected:
    void SetUp() override { Config::PRINT = false; }
    void TearDown() override { Config::ResetDefaults(); }
};

TEST_F(CompressorTest, GoldenStreams) {
    const struct {
        const char* input;
        const char* stream;
    } cases[] = {
        // Tree 0 0 (1 b) 0 (1 c) 0 (1 a); codes a=1, b=00, c=01.
        {"abc", "00 00 00 24 14 73 CC B0 08"},
        // A single value: a root holding the leaf twice, code 0.
        {"a", "00 00 00 15 86 19 06"},
        // Equal counts: the higher value goes right (code 1).
        {"ab", "00 00 00 16 86 29 26"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Compressor::Compress(Text(c.input)), Hex(c.stream)) << c.input;
        EXPECT_EQ(Compressor::Expand(Hex(c.stream)), Text(c.input)) << c.input;
    }
    EXPECT_TRUE(Compressor::Compress(ByteArray()).IsNull());
    EXPECT_TRUE(Compressor::Expand(ByteArray()).IsNull());
    EXPECT_EQ(Compressor::Compress(ByteArray::New(0)), ByteArray::New(0));
    EXPECT_EQ(Compressor::Expand(ByteArray::New(0)), ByteArray::New(0));
}

TEST_F(CompressorTest, MergedNodeIsPickedBeforeLeavesOfEqualWeight) {
    // Counts a=1, b=1, c=2: a and b merge into a node of weight 2, which then ties with c and,
    // standing later in the list, is the first pick (right child, code 1).
    const ByteArray stream = Compressor::Compress(Text("abcc"));
    const ByteArray expected = StreamBuilder()
                                   .Bits("0")
                                   .Leaf('c')
                                   .Bits("0 0")
                                   .Leaf('a')
                                   .Bits("0")
                                   .Leaf('b')
                                   .Bits("10 11 0 0")
                                   .Build();
    EXPECT_EQ(stream, expected);
}

TEST_F(CompressorTest, RoundTripsAnyInput) {
    std::mt19937 random(20240601);
    auto make = [&](size_t size, int distinct, bool skewed) {
        std::vector<uint8_t> bytes(size);
        std::geometric_distribution<int> geometric(0.35);
        for (auto& b : bytes) {
            const int v = skewed ? geometric(random) % distinct : static_cast<int>(random() % distinct);
            b = static_cast<uint8_t>(v);
        }
        return ByteArray(std::move(bytes));
    };
    std::vector<ByteArray> inputs = {make(1, 1, false),     make(100, 1, false),    make(2, 2, false),
                                     make(1000, 3, false),  make(5000, 255, false), make(20000, 256, false),
                                     make(50000, 256, true)};
    // Fibonacci counts give the deepest tree a given length allows.
    std::vector<uint8_t> fib;
    for (int v = 0, a = 1, b = 1; v < 24; ++v, std::swap(a, b), b += a)
        fib.insert(fib.end(), a, uint8_t(v));
    std::shuffle(fib.begin(), fib.end(), random);
    inputs.emplace_back(std::move(fib));
    for (const ByteArray& input : inputs) {
        const ByteArray stream = Compressor::Compress(input);
        EXPECT_EQ(Compressor::Expand(stream), input) << input.Size();
    }
    // More than 1,024 x 8 bits of output.
    EXPECT_GT(Compressor::Compress(inputs[5]).Size(), 1024);
}

TEST_F(CompressorTest, CallsOnSeveralThreadsDoNotMeet) {
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            std::vector<uint8_t> bytes(30000);
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<uint8_t>((i * (t + 3)) % (17 + t * 50));
            const ByteArray input(std::move(bytes));
            for (int i = 0; i < 20; ++i)
                if (Compressor::Expand(Compressor::Compress(input)) != input) ++failures;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(CompressorTest, HostileStreamsFailCleanly) {
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += '0';
    StreamBuilder wide;
    // A balanced tree of 2,048 leaves: more nodes than any coder writes.
    std::function<void(int)> balanced = [&](int levels) {
        if (levels == 0) {
            wide.Leaf(0x41);
            return;
        }
        wide.Bits("0");
        balanced(levels - 1);
        wide.Bits("0");
        balanced(levels - 1);
    };
    balanced(11);
    const struct {
        const char* what;
        ByteArray stream;
        bool eof;  // EOFException, else FormatException
    } cases[] = {
        {"shorter than its header", Hex("00 00"), true},
        {"negative bit count", Hex("80 00 00 00 FF"), false},
        {"bit count beyond the input", Hex("00 00 00 24 14 73 CC B0"), true},
        {"tree cut short", StreamBuilder().Bits("0 0").Leaf('a').Build(), true},
        {"single-leaf root", StreamBuilder().Leaf('a').Bits("0000").Build(), false},
        {"code into a missing right child", StreamBuilder().Bits("0").Leaf('a').Bits("1").Bits("1").Build(),
         false},
        // Tree 0 (0 a 0 b) 0 c, then one bit of a two-bit code.
        {"code ends past the bit count",
         StreamBuilder().Bits("0 0").Leaf('a').Bits("0").Leaf('b').Bits("0").Leaf('c').Bits("0").Build(),
         true},
        {"tree deeper than 256 levels", StreamBuilder().Bits(deep).Leaf('a').Build(), false},
        {"tree larger than 1,024 nodes", wide.Build(), false},
    };
    for (const auto& c : cases) {
        if (c.eof) {
            EXPECT_THROW(Compressor::Expand(c.stream), EOFException) << c.what;
        } else {
            EXPECT_THROW(Compressor::Expand(c.stream), FormatException) << c.what;
        }
    }
    // A leaf-root stream with nothing to decode is refused as well: it cannot advance.
    EXPECT_THROW(Compressor::Expand(StreamBuilder().Leaf('a').Build()), FormatException);
}

}  // namespace
}  // namespace tfw
