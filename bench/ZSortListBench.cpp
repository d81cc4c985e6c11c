// The depth list of a busy store: about 2,000 map objects (chips, people, shadows, doors) are
// cleared, queued, sorted with the game's quick sort and walked by the draw each render.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "screen/PainterContext.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPacks.h"
#include "screen/SpritePainter.h"
#include "screen/ZSortList.h"

namespace {

/// Takes the draw calls and does nothing with them.
class NullGraphics final : public game::ScreenGraphics {
public:
    // Counts image, frame and depth calls over the whole run. It gives the draw pass a result that
    // BM_QueueSortAndDraw can hand to DoNotOptimize.
    int64_t calls = 0;
    void SetColor(int32_t, int32_t, int32_t) override {}
    void SetColor(int32_t) override {}
    int32_t GetColor() override { return 0; }
    void FillRect(int32_t, int32_t, int32_t, int32_t) override {}
    void DrawRect(int32_t, int32_t, int32_t, int32_t) override {}
    void DrawLine(int32_t, int32_t, int32_t, int32_t) override {}
    void DrawArc(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void FillArc(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void DrawImage(tfw::Image&, int32_t, int32_t) override { ++calls; }
    void DrawImage(tfw::Image&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { ++calls; }
    void DrawScaledImage(tfw::Image&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void DrawSebFrame(tfw::Seb&, tfw::Seb::ImageTable, int32_t, int32_t, int32_t, int32_t) override { ++calls; }
    void SetRenderMode(int32_t, int32_t, int32_t) override {}
    void SetDepth(int32_t) override { ++calls; }
    void PushClip(int32_t, int32_t, int32_t, int32_t) override {}
    void PopClip() override {}
    void DrawString(const tfw::String&, int32_t, int32_t, int32_t) override {}
    void DrawString2(const tfw::String&, int32_t, int32_t, int32_t) override {}
    int32_t StringWidth(const tfw::String&) override { return 0; }
    int32_t FontHeight() override { return 12; }
    int32_t FontSize() override { return 12; }
    void PushFontSize(int32_t) override {}
    void PopFont() override {}
};

// What Fill needs to queue one entry: the kind and the sort key. The id is left out because Fill
// numbers the entries by position.
struct Object {
    int32_t type, depth;
};

/// A 28 x 28 store: a chip per cell (depth by row and column, so many share one), 300 people
/// with shadows, some doors and wall windows.
std::vector<Object> BusyStore() {
    std::vector<Object> objects;
    // The fixed seed gives the same objects in the same order on each run, so timings of different
    // builds compare like with like.
    std::mt19937 rng(1);
    for (int32_t y = 0; y < 28; ++y) {
        // Cells on one diagonal tie: (0, 5) and (5, 0) both get 50. The 784 chips share just 55
        // depths, 0 to 540, so the sort meets long runs of equal keys.
        for (int32_t x = 0; x < 28; ++x) objects.push_back({game::ZSortList::GOBJTYPE_MAPCHIP, (x + y) * 10});
    }
    for (int32_t i = 0; i < 300; ++i) {
        // The range 0 to 559 spreads people over the whole span of chip depths.
        int32_t depth = static_cast<int32_t>(rng() % 560);
        objects.push_back({game::ZSortList::GOBJTYPE_PLAYER, depth});
        // Shadow and extra entry sit one step either side of the person: depth 200 queues 200, 199
        // and 201. A person at depth 0 gives a shadow at -1, so negative keys occur.
        objects.push_back({game::ZSortList::GOBJTYPE_SHADOW, depth - 1});
        objects.push_back({game::ZSortList::GOBJTYPE_COM_SEB, depth + 1});
    }
    // These bring the total to 784 + 900 + 116 = 1,800 entries, with doors and windows taking
    // turns.
    for (int32_t i = 0; i < 116; ++i) {
        objects.push_back({i % 2 == 0 ? game::ZSortList::GOBJTYPE_AUTODOOR : game::ZSortList::GOBJTYPE_WALLWINDOW,
                           static_cast<int32_t>(rng() % 560)});
    }
    return objects;
}

// Clearing first keeps the list at the same length in every iteration; without it the entries of
// earlier iterations would pile up. Ids run from 0 in the order of the vector, and the arguments
// after the depth are the same for all entries.
void Fill(game::ZSortList& z, const std::vector<Object>& objects) {
    z.ClearZSortObjects();
    int32_t id = 0;
    for (const Object& o : objects) z.InsertGameObject(o.type, id++, o.depth, 0, 0, 0, 0, 0, true, -1);
}

void BM_QueueAndSort(benchmark::State& state) {
    std::vector<Object> objects = BusyStore();
    game::ZSortList z;
    for (auto _ : state) {
        // Refilling inside the timed loop is needed because the sort leaves the list in order;
        // sorting it again would measure already sorted input.
        Fill(z, objects);
        z.Zsort(game::ZSortList::ZLIST_TMP);
        benchmark::DoNotOptimize(z.At(game::ZSortList::ZLIST_TMP, 0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}
BENCHMARK(BM_QueueAndSort);

// Does the work of BM_QueueAndSort and then the draw walk, so the gap between the two results is
// the cost of the walk.
void BM_QueueSortAndDraw(benchmark::State& state) {
    std::vector<Object> objects = BusyStore();
    game::ZSortList z;
    game::ScreenPacks packs;  // no packs: every record still walks its type and depth
    game::SpritePainter sprites(packs);
    // The context points at the locals above it, which therefore have to outlive the loop.
    game::PainterContext context{&packs, &sprites, nullptr, nullptr};
    NullGraphics g;
    for (auto _ : state) {
        Fill(z, objects);
        z.Zsort(game::ZSortList::ZLIST_TMP);
        z.DrawZSortObjects(g, game::ZSortList::ZLIST_TMP, context);
    }
    benchmark::DoNotOptimize(g.calls);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}
BENCHMARK(BM_QueueSortAndDraw);

}  // namespace
