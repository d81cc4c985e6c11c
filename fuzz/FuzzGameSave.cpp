// Game save payloads (the record's bytes after the checksum) loaded over a running game of the
// content pack: any bytes either load whole or fail with the running game unchanged, without
// undefined behaviour; a payload that loads saves to an image that loads again.

#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "core/ByteArray.h"
#include "screen/ScreenForms.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "shell/AppDataSaveHarness.h"

namespace {

game::AppDataSaveHarness& Game() {
    static std::unique_ptr<game::AppDataSaveHarness> harness = [] {
        game::RegisterScreenForms();
        auto h = std::make_unique<game::AppDataSaveHarness>(ARCADE_ASSETS_DIR);
        h->Passes(600);
        return h;
    }();
    return *harness;
}

bool Same(const tfw::ByteArray& a, const tfw::ByteArray& b) {
    return a.Span().size() == b.Span().size() && std::equal(a.Span().begin(), a.Span().end(), b.Span().begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::AppDataSaveHarness& h = Game();
    const tfw::ByteArray before = h.Image();
    const tfw::ByteArray payload = tfw::ByteArray::CopyOf(std::span<const uint8_t>(data, size));
    try {
        game::GameSaveBlocks::Restore(payload);
    } catch (...) {
        if (!Same(h.Image(), before)) fuzz::Violation("a load that fails leaves the running game as it was");
        return 0;
    }
    const tfw::ByteArray loaded = h.Image();
    try {
        game::GameSaveBlocks::Restore(loaded);
    } catch (...) {
        fuzz::Violation("the image of a loaded game loads again");
    }
    if (!Same(h.Image(), loaded)) fuzz::Violation("a loaded game saves to the image it was loaded from");
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    game::AppDataSaveHarness& h = Game();
    const tfw::ByteArray image = h.Image();
    std::vector<std::vector<uint8_t>> seeds{{image.Span().begin(), image.Span().end()}};
    game::AppData::GetInstance()->NewGame(0, tfw::String(u"Seed"));
    const tfw::ByteArray fresh = h.Image();
    seeds.emplace_back(fresh.Span().begin(), fresh.Span().end());
    return seeds;
}
