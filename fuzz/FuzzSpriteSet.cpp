// The sprite-set reader: any bytes either load as a set whose every frame can be looked up and
// bounded without a failure, or fail with a framework error.

#include "FuzzTarget.h"
#include "SebWriter.h"
#include "core/Exception.h"
#include "resources/Seb.h"

using tfw::ByteArray;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<tfw::Seb> seb;
    try {
        seb = std::make_unique<tfw::Seb>(ByteArray::CopyOf(std::span<const uint8_t>(data, size)));
    } catch (const tfw::Exception&) {
        return 0;
    }
    // The frame count comes from the input, so the cap bounds the time of a run. A set of 8 frames
    // is looked up from -1 to 8, one step outside at both ends.
    const int32_t frames = std::min(seb->GetMaxFrame(), 64);
    for (int32_t f = -1; f <= frames; ++f) {
        const auto sprites = seb->GetSprites(f);
        if (static_cast<int32_t>(sprites.size()) != seb->GetLayersNum()) fuzz::Violation("one record per layer");
        // Lookups must cope with frames out of range, but bounds are asked for valid frames only.
        if (f >= 0 && f < seb->GetMaxFrame()) seb->GetBoundingRect(f);
    }
    // Changes the set in place, so it follows the forward checks. The second pass ignores the
    // results and looks only for exceptions and sanitizer reports.
    seb->Reverse(true, true);
    for (int32_t f = 0; f < frames; ++f)
        seb->GetSprites(f);
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    sebwriter::Key piece;
    piece.w = 16;
    piece.h = 8;
    sebwriter::Key later = piece;
    later.frame = 6;
    later.x = -40;
    later.flipU = true;
    sebwriter::Key shape;
    shape.frame = 2;
    shape.tex = tfw::Seb::TEXID_FRECT;
    shape.w = 10;
    shape.h = 6;
    shape.color = 0x80FF0000u;
    shape.blend = 1;
    std::vector<std::vector<uint8_t>> seeds;
    // Each version gets one set with three key lists, the last of them empty, and one minimal set
    // with a single key.
    for (int32_t version : {0, 1}) {
        seeds.push_back(sebwriter::Write({version, 8, {{piece, later}, {shape}, {}}}));
        seeds.push_back(sebwriter::Write({version, 1, {{piece}}}));
    }
    return seeds;
}
