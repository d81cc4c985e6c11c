// Huffman expansion: any stream either expands to bytes that survive a compress and expand
// again, within the bound of one output byte per stream bit, or fails with a framework error.

#include <random>

#include "FuzzTarget.h"
#include "core/Compressor.h"
#include "core/Config.h"
#include "core/Exception.h"

using tfw::ByteArray;

namespace {
const bool kQuiet = (tfw::Config::PRINT = false, true);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kQuiet;
    const ByteArray stream = ByteArray::CopyOf(std::span<const uint8_t>(data, size));
    ByteArray out;
    try {
        out = tfw::Compressor::Expand(stream);
    } catch (const tfw::Exception&) {
        return 0;
    }
    if (static_cast<uint64_t>(out.Size()) > uint64_t{size} * 8)
        fuzz::Violation("output beyond the bit bound");
    if (tfw::Compressor::Expand(tfw::Compressor::Compress(out)) != out) fuzz::Violation("round trip");
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    std::mt19937 random(11);
    std::vector<uint8_t> uniform(2000), skewed(4000);
    for (auto& b : uniform)
        b = static_cast<uint8_t>(random());
    std::geometric_distribution<int> geometric(0.3);
    for (auto& b : skewed)
        b = static_cast<uint8_t>(geometric(random));
    std::vector<std::vector<uint8_t>> seeds;
    for (const ByteArray& input : {ByteArray::CopyOf("abc"), ByteArray::CopyOf("a"),
                                   ByteArray::CopyOf("abcc"), ByteArray(uniform), ByteArray(skewed)}) {
        const ByteArray stream = tfw::Compressor::Compress(input);
        seeds.emplace_back(stream.begin(), stream.end());
    }
    return seeds;
}
