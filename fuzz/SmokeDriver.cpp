// Replays a fuzz target's seeds and a fixed-seed run of mutations of them, so the checked build
// exercises every target in seconds. `--write-corpus DIR` writes the seeds for libFuzzer instead.
//
//   smoke_<target> [--iterations N] [--seed S] [--keep FILE] [--write-corpus DIR]
//
// With `--keep FILE` every input is written to FILE before it runs: after a fault FILE holds the
// input that caused it (replay it with the fuzz build's fuzz_<target> FILE).

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "FuzzTarget.h"

namespace {

constexpr uint32_t kInteresting[] = {0x00000000u, 0x00000001u, 0x0000007Fu, 0x00000080u, 0x000000FFu,
                                     0x00007FFFu, 0x0000FFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu,
                                     0xFFFFFFFEu, 0x00010000u, 0x00000100u, 0x00000008u, 0x00000020u};

void Mutate(std::vector<uint8_t>& bytes, const std::vector<std::vector<uint8_t>>& seeds,
            std::mt19937& random) {
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int s = 0; s < steps; ++s) {
        const size_t n = bytes.size();
        switch (random() % 8) {
            case 0:  // flip a bit
                if (n) bytes[random() % n] ^= static_cast<uint8_t>(1u << (random() % 8));
                break;
            case 1:  // set a byte
                if (n) bytes[random() % n] = static_cast<uint8_t>(random());
                break;
            case 2:  // an interesting big-endian int over four bytes
                if (n >= 4) {
                    const uint32_t v = kInteresting[random() % std::size(kInteresting)];
                    const size_t at = random() % (n - 3);
                    for (int i = 0; i < 4; ++i)
                        bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
                }
                break;
            case 3:  // cut the end
                if (n) bytes.resize(random() % n);
                break;
            case 4:  // drop a run
                if (n) {
                    const size_t at = random() % n;
                    bytes.erase(
                        bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(std::min(n, at + 1 + random() % 16)));
                }
                break;
            case 5:  // repeat a run
                if (n) {
                    const size_t at = random() % n;
                    const size_t len = std::min(n - at, size_t{1} + random() % 32);
                    std::vector<uint8_t> run(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(at + len));
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(random() % (n + 1)), run.begin(),
                                 run.end());
                }
                break;
            case 6:  // append random bytes
                for (int i = 0, k = 1 + static_cast<int>(random() % 8); i < k; ++i)
                    bytes.push_back(static_cast<uint8_t>(random()));
                break;
            default:  // splice in the tail of another seed
                if (!seeds.empty()) {
                    const auto& other = seeds[random() % seeds.size()];
                    if (!other.empty()) {
                        const size_t from = random() % other.size();
                        bytes.resize(n ? random() % n : 0);
                        bytes.insert(bytes.end(), other.begin() + static_cast<std::ptrdiff_t>(from),
                                     other.end());
                    }
                }
        }
    }
}

// Where the input under test is kept when `--keep FILE` is given, so a fault can be replayed.
std::string g_keep;

void Run(const std::vector<uint8_t>& input) {
    if (!g_keep.empty()) {
        std::ofstream out(g_keep, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    }
    // A copy of exactly the input's size, so the sanitizers see any read past its end.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[input.size() ? input.size() : 1]);
    if (!input.empty()) std::memcpy(exact.get(), input.data(), input.size());
    LLVMFuzzerTestOneInput(exact.get(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    long iterations = 3000;
    uint32_t seed = 0x5EED;
    std::string corpus;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--iterations")
            iterations = std::stol(argv[i + 1]);
        else if (option == "--seed")
            seed = static_cast<uint32_t>(std::stoul(argv[i + 1]));
        else if (option == "--write-corpus")
            corpus = argv[i + 1];
        else if (option == "--keep")
            g_keep = argv[i + 1];
    }
    const std::vector<std::vector<uint8_t>> seeds = fuzz::Seeds();
    if (!corpus.empty()) {
        std::filesystem::create_directories(corpus);
        for (size_t i = 0; i < seeds.size(); ++i) {
            std::ofstream out(std::filesystem::path(corpus) / ("seed-" + std::to_string(i)),
                              std::ios::binary);
            out.write(reinterpret_cast<const char*>(seeds[i].data()),
                      static_cast<std::streamsize>(seeds[i].size()));
        }
        return 0;
    }
    std::mt19937 random(seed);
    Run({});
    for (const auto& s : seeds)
        Run(s);
    for (long i = 0; i < iterations; ++i) {
        std::vector<uint8_t> input;
        if (i % 10 == 9) {  // now and then plain noise
            input.resize(random() % 64);
            for (auto& b : input)
                b = static_cast<uint8_t>(random());
        } else {
            input = seeds[random() % seeds.size()];
            Mutate(input, seeds, random);
        }
        Run(input);
    }
    std::printf("%zu seeds and %ld mutated inputs: no fault\n", seeds.size(), iterations);
    return 0;
}
