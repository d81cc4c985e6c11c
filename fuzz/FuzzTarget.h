#pragma once
// What each fuzz target gives: the libFuzzer entry, and a seed corpus made by code from valid
// inputs. libFuzzer drives the entry in the fuzz build; the smoke driver replays the seeds and
// a fixed-seed run of mutations of them under the checked build's sanitizers.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

/// Valid inputs of the target's format.
std::vector<std::vector<uint8_t>> Seeds();

/// An invariant of the target broke: report it the way a sanitizer does, by aborting.
[[noreturn]] inline void Violation(const char* what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
