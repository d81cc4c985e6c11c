// Damaged map files and map blocks: every reader either succeeds or throws one of the framework's
// exceptions, and the sanitizers see no bad access on the way.

#include <gtest/gtest.h>

#include <random>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "world/MapFixture.h"

namespace game::test {
namespace {

// Flips, truncates or overwrites a few bytes of the original.
std::vector<uint8_t> Damage(const tfw::ByteArray& original, std::mt19937& rng) {
    std::vector<uint8_t> b(original.begin(), original.end());
    switch (rng() % 3) {
        case 0:
            b.resize(rng() % (b.size() + 1));
            break;
        case 1:
            for (int i = 0; i < 3 && !b.empty(); ++i) b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        default:
            if (!b.empty()) b[rng() % b.size()] = static_cast<uint8_t>(rng() % 2 == 0 ? 0x7f : 0xff);
            break;
    }
    return b;
}

TEST(MapReadersRobustnessTest, DamagedFilesAndBlocksFailCleanly) {
    MapWorld w;
    const MapFile f = PictureFile({"fMDb", "ssBf", "#hff"}, {{0, 0}, {3, 2}});
    const tfw::ByteArray file = f.Write();
    w.Load(f);
    tfw::ByteArrayOutputStream out;
    w.map->Serialize(out, w.builder.Machines());
    const tfw::ByteArray block = out.ToByteArray();

    std::mt19937 rng(20261227);
    int accepted = 0;
    for (int i = 0; i < 1500; ++i) {
        const std::vector<uint8_t> bad = Damage(file, rng);
        MapWorld target;
        try {
            target.map->LoadMap(tfw::ByteArray(bad), file, target.builder);
            ++accepted;
        } catch (const tfw::Exception&) {
        }
        const std::vector<uint8_t> badBlock = Damage(block, rng);
        Map loaded;
        loaded.Init(target.Env());
        try {
            tfw::ByteArrayInputStream in(std::span<const uint8_t>(badBlock.data(), badBlock.size()));
            loaded.Deserialize(in);
            loaded.DeserializeFinal(w.builder.Machines());
            ++accepted;
        } catch (const tfw::Exception&) {
        }
    }
    // Some damage leaves a valid map (a changed facing, a changed tile); most does not.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 3000);
}

}  // namespace
}  // namespace game::test
