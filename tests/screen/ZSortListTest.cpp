// The depth lists: the game's quick sort (its order of equal depths), growth past the first 100
// records, and the draw of each type with the weather darkening and the type filter.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "PainterFixture.h"
#include "screen/SpritePainter.h"
#include "screen/ZSortList.h"
#include "screen/ZSortMapchipTarget.h"

namespace paintertest {
namespace {

using game::ZSortList;

/// The ids (slot 1) of list ZLIST_TMP in their order.
std::vector<int32_t> Ids(const ZSortList& z) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < z.Size(ZSortList::ZLIST_TMP); ++i) ids.push_back(z.At(ZSortList::ZLIST_TMP, i)[1]);
    return ids;
}

// Each record's id is its place in the input, so Ids of the result shows how the sort moved the
// records, and depths[id] leads back to a record's depth. This form of InsertGameObject names no
// list and queues into ZLIST_TMP.
ZSortList Sorted(const std::vector<int32_t>& depths) {
    ZSortList z;
    for (size_t i = 0; i < depths.size(); ++i) {
        z.InsertGameObject(ZSortList::GOBJTYPE_MAPOBJECT, static_cast<int32_t>(i), depths[i], 0, 0, 0, 0, 0, false, -1);
    }
    z.Zsort(ZSortList::ZLIST_TMP);
    return z;
}

// The sort is not stable, and where equal depths end up is part of the expected result, so a
// stable sort would fail here. For 5, 5, 3 the pivot is 5; the scans stop at the first and last
// records and swap them, which gives 3, 5, 5 with ids 2, 1, 0. The two fives left over are equal
// and stay as they are.
TEST(ZSortListTest, EqualDepthsEndInTheSortsOwnOrder) {
    struct Case {
        std::vector<int32_t> depths;
        std::vector<int32_t> order;  // ids after the sort
    } cases[] = {
        {{7}, {0}},
        {{4, 4, 4, 4}, {0, 1, 2, 3}},      // all equal: left as inserted
        {{5, 5, 3}, {2, 1, 0}},            // P Q R -> R Q P
        {{5, 3, 5}, {1, 0, 2}},            // P R Q -> R P Q
        {{1, 2, 3}, {0, 1, 2}},
        {{3, 2, 1}, {2, 1, 0}},
        {{2, 1, 2, 1}, {3, 1, 2, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ids(Sorted(c.depths)), c.order) << ::testing::PrintToString(c.depths);
}

// Sizes run from 1 to 638, well past the first 100 records, and depths from -10 to 9, so the
// longer lists have many ties. The fixed seed repeats the same inputs on every run.
TEST(ZSortListTest, AnyInputEndsAscendingWithEveryRecordKept) {
    std::mt19937 rng(7);
    for (int32_t round = 0; round < 50; ++round) {
        std::vector<int32_t> depths(static_cast<size_t>(1 + round * 13));
        for (int32_t& d : depths) d = static_cast<int32_t>(rng() % 20) - 10;
        ZSortList z = Sorted(depths);
        std::vector<int32_t> ids = Ids(z);
        for (size_t i = 1; i < ids.size(); ++i) {
            // The ids are places in depths, so neighbours are compared through them.
            ASSERT_LE(depths[static_cast<size_t>(ids[i - 1])], depths[static_cast<size_t>(ids[i])]);
        }
        // Once sorted, the ids must read 0, 1, 2 and so on; a doubled id or a gap breaks the run.
        std::sort(ids.begin(), ids.end());
        for (size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(ids[i], static_cast<int32_t>(i));
    }
}

/// The game's quick sort as it swaps whole (depth, id) pairs in place: the order to keep.
void ReferenceSort(std::vector<std::pair<int32_t, int32_t>>& a, int32_t i, int32_t j) {
    // Looks the depth up anew on each call, because the swaps below move the records.
    auto depth = [&](int32_t k) { return a[static_cast<size_t>(k)].first; };
    while (i != j) {
        // The pivot is the larger of the first depth and the first one that differs from it: for
        // 4, 4, 2, 9 it compares 4 with 2 and takes 4. Taking the larger means at least one record
        // lies below the pivot, so neither part is empty and the recursion ends.
        int32_t p = -1;
        for (int32_t k = i + 1; k <= j; ++k) {
            if (depth(k) != depth(i)) {
                p = depth(i) < depth(k) ? k : i;
                break;
            }
        }
        // All depths are equal: the records keep their order, and there is no pivot to read.
        if (p == -1) return;
        // Kept as a value, since the swaps may move record p itself.
        const int32_t x = depth(p);
        // l climbs past depths below x and r falls past those at or above it, then the two records
        // are swapped. A depth equal to x stops l but not r, and this decides where ties end up,
        // so neither comparison can change without changing the order.
        int32_t l = i, r = j;
        for (;;) {
            while (l <= j && depth(l) < x) ++l;
            while (r >= i && depth(r) >= x) --r;
            if (l > r) break;
            std::swap(a[static_cast<size_t>(l)], a[static_cast<size_t>(r)]);
            ++l;
            --r;
            // The steps after a swap may already have crossed the two; l is then the first place
            // of the upper part.
            if (l > r) break;
        }
        // Recurses into the lower part only; the loop goes on with the upper one, from l to j.
        ReferenceSort(a, i, l - 1);
        i = l;
    }
}

// Ids are compared, not just depths, so ties must land exactly where the in-place sort puts them.
TEST(ZSortListTest, OrderMatchesTheInPlaceSortOnSortedRunsAndShuffles) {
    std::mt19937 rng(11);
    for (int32_t round = 0; round < 60; ++round) {
        const size_t n = 1 + static_cast<size_t>(rng() % 400);
        // Depths lie between 0 and spread - 1. A spread of 1 makes them all equal, while a wide
        // spread over a short list leaves few ties.
        const int32_t spread = 1 + static_cast<int32_t>(rng() % 50);
        std::vector<int32_t> depths(n);
        for (int32_t& d : depths) d = static_cast<int32_t>(rng() % static_cast<uint32_t>(spread));
        switch (round % 4) {
            case 0: break;  // shuffled
            case 1: std::sort(depths.begin(), depths.end()); break;
            case 2:  // ascending with a few records out of place, as a map queued in order is
                std::sort(depths.begin(), depths.end());
                for (int32_t k = 0; k < 3; ++k) std::swap(depths[rng() % n], depths[rng() % n]);
                break;
            // Sorting through reverse iterators leaves the depths descending.
            case 3: std::sort(depths.rbegin(), depths.rend()); break;
        }
        std::vector<std::pair<int32_t, int32_t>> expected;
        for (size_t k = 0; k < n; ++k) expected.emplace_back(depths[k], static_cast<int32_t>(k));
        ReferenceSort(expected, 0, static_cast<int32_t>(n) - 1);
        std::vector<int32_t> ids;
        for (const auto& e : expected) ids.push_back(e.second);
        ASSERT_EQ(Ids(Sorted(depths)), ids) << "round " << round;
    }
}

// One list queued again and again, as the screen queues its still and per-frame lists in turn:
// each sort orders as a fresh one, whether its depths came before or changed by a record.
TEST(ZSortListTest, ListsQueuedAgainSortAsFreshLists) {
    std::mt19937 rng(5);
    auto randomDepths = [&](size_t n) {
        std::vector<int32_t> depths(n);
        for (int32_t& d : depths) d = static_cast<int32_t>(rng() % 9);
        return depths;
    };
    // 120 records reach past the first 100 places, while the 30 of the moving list stay within
    // them.
    const std::vector<int32_t> still = randomDepths(120);
    std::vector<int32_t> moving = randomDepths(30);
    std::vector<int32_t> other = still;
    // Keeps the count of 120 and nearly all depths, so the size alone cannot tell this list from
    // the still one.
    std::swap(other[3], other[90]);
    other[7] += 1;
    const std::vector<std::vector<int32_t>> order[] = {
        {still, moving, still, moving, still},  // the same two in turn
        {still, other, still, other},           // the same count, other depths
        {moving, still, moving},
    };
    // One object serves all the rounds, so anything it keeps from an earlier sort meets the next
    // list. Sorted builds the fresh list to compare with.
    ZSortList z;
    for (const auto& lists : order) {
        for (const auto& depths : lists) {
            z.ClearZSortObjects();
            for (size_t i = 0; i < depths.size(); ++i)
                z.InsertGameObject(ZSortList::GOBJTYPE_MAPOBJECT, static_cast<int32_t>(i), depths[i], 0, 0, 0, 0, 0,
                                   false, -1);
            z.Zsort(ZSortList::ZLIST_TMP);
            ASSERT_EQ(Ids(z), Ids(Sorted(depths))) << ::testing::PrintToString(depths);
        }
        std::swap(moving[0], moving[29]);  // the people moved
        moving[5] += 2;
    }
}

TEST(ZSortListTest, GrowsByHundredKeepingRecordsAndClearsByCount) {
    ZSortList z;
    // Record 101 no longer fits the first 100 places. This form names the list first and takes no
    // flag; slots 8 to 10 then hold 0, -1 and 255.
    for (int32_t i = 0; i < 101; ++i) z.InsertGameObject(ZSortList::ZLIST_NORMAL, 2, i, i, 1, 2, 3, 4, 5);
    EXPECT_EQ(z.Capacity(ZSortList::ZLIST_NORMAL), 200);
    // The lists grow separately, so the temporary one keeps its 100 places.
    EXPECT_EQ(z.Capacity(ZSortList::ZLIST_TMP), 100);
    EXPECT_EQ(z.Size(ZSortList::ZLIST_NORMAL), 101);
    // These records were stored before the growth and must come through it unchanged.
    for (int32_t i = 0; i < 100; ++i) {
        EXPECT_EQ(z.At(ZSortList::ZLIST_NORMAL, i), (ZSortList::Record{2, i, i, 1, 2, 3, 4, 5, 0, -1, 255}));
    }
    // Clearing resets the count but keeps the room already gained.
    z.ClearZSortObjects(ZSortList::ZLIST_NORMAL);
    EXPECT_EQ(z.Size(ZSortList::ZLIST_NORMAL), 0);
    EXPECT_EQ(z.Capacity(ZSortList::ZLIST_NORMAL), 200);
    EXPECT_THROW(z.InsertGameObject(4, 2, 0, 0, 0, 0, 0, 0, 0), tfw::IndexOutOfRangeException);
}

class ZSortDrawTest : public ::testing::Test {
protected:
    TestPacks t;
    game::SpritePainter sprites{t.packs};
    RecordingGraphics g;
    RecordingHooks hooks{g.lines};
    game::PainterContext context{&t.packs, &sprites, nullptr, &hooks};
    ZSortList z;

    // Neither sorts nor clears the list. The tests therefore queue in ascending depth, and can
    // draw the same records again under other hook settings.
    Lines Draw(uint32_t bits = ZSortList::GOBJTYPEBITS_ALL) {
        z.DrawZSortObjects(g, ZSortList::ZLIST_TMP, bits, context);
        return g.Take();
    }
};

TEST_F(ZSortDrawTest, EachTypeDrawsFromItsPackAtItsDepth) {
    z.InsertGameObject(0, 3, 10, 0, 0, 0, 1, 2, true, -1);   // person 3
    z.InsertGameObject(1, 0, 11, 0, 0, 0, 3, 4, false, -1);  // display person
    z.InsertGameObject(2, 0, 12, 0, 1, 2, 5, 6, false, -1);  // chip set 1 frame 2
    z.InsertGameObject(3, 0, 13, 3, 0, 1, 7, 8, false, -1);  // chip set 0 with chip image 3
    z.InsertGameObject(4, 0, 14, 2, 0, 0, 9, 9, false, -1);
    z.InsertGameObject(5, 0, 15, 0, 0, 0, 0, 0, false, -1);   // nothing, depth only
    z.InsertGameObject(8, 0, 16, 5, 0, 0, 1, 1, false, -1);
    z.InsertGameObject(9, 0, 17, 6, 9, 1, 2, 2, false, -1);   // door, additive
    z.InsertGameObject(13, 0, 18, 7, 9, 0, 3, 3, false, -1);  // half additive
    z.InsertGameObject(14, 0, 19, 0, 0, 0, 4, 4, false, -1);  // clerk shadow, layer 0
    z.InsertGameObject(15, 0, 20, 0, 0, 0, 5, 5, false, -1);  // unknown type: depth only
    // Each record logs its depth first, even where its type draws nothing. The additive types set
    // a mode before their image and put 0,255,0 back after it, or the records behind them would be
    // blended too.
    EXPECT_EQ(Draw(), (Lines{"depth 10", "person 3 @1,2", "depth 11", "display person @3,4", "depth 12",
                             "seb chip:1 f2 @5,6", "depth 13", "image chip3 @7,8 src 10,0 30x15", "depth 14",
                             "image chip2 @9,9", "depth 15", "depth 16", "image com5 @1,1", "depth 17",
                             "mode 1,200,55", "image com6 @2,2 src 10,0 7x10", "mode 0,255,0", "depth 18",
                             "mode 1,128,127", "image com7 @3,3 src 0,0 7x10", "mode 0,255,0", "depth 19",
                             "seb clerk:0 f0 @4,4 layer 0", "depth 20"}));
}

TEST_F(ZSortDrawTest, WeatherDarkensOnlyMarkedRecordsAtQualityOne) {
    z.InsertGameObject(4, 0, 1, 2, 0, 0, 0, 0, true, -1);                    // dark (slot 10 = 1)
    z.InsertGameObject(4, 0, 2, 2, 0, 0, 0, 0, false, -1);                   // slot 10 = 0
    z.InsertGameObject(ZSortList::ZLIST_TMP, 4, 0, 3, 2, 0, 0, 0, 0);       // zlist form: 255
    z.InsertGameObject(8, 0, 4, 2, 0, 0, 0, 0, true, -1);                    // a type that never darkens
    hooks.quality = 1;
    hooks.weather = 180;
    // Only a slot 10 of exactly 1 darkens: 0 does not, nor does the 255 of the form with a list,
    // nor type 8 with its flag set. The mode is put back straight after the dark image, so depth 2
    // draws normally.
    EXPECT_EQ(Draw(), (Lines{"depth 1", "mode 0,180,0", "image chip2 @0,0", "mode 0,255,0", "depth 2",
                             "image chip2 @0,0", "depth 3", "image chip2 @0,0", "depth 4", "image com2 @0,0"}));
    // The list still holds its four records. At quality 0 the weather value of 180 is ignored.
    for (auto [quality, weather] : {std::pair{0, 180}, std::pair{1, 255}}) {
        hooks.quality = quality;
        hooks.weather = weather;
        Lines lines = Draw();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "mode 0,180,0"), 0);
    }
}

TEST_F(ZSortDrawTest, FilterSkipsTypesEntirelyAndEmptyListDrawsNothing) {
    EXPECT_TRUE(Draw().empty());
    z.InsertGameObject(4, 0, 1, 2, 0, 0, 0, 0, false, -1);
    z.InsertGameObject(8, 0, 2, 2, 0, 0, 0, 0, false, -1);
    // Bit 8 lets type 8 through. The type 4 record is passed over before its depth is set, so no
    // "depth 1" appears.
    EXPECT_EQ(Draw(1u << 8), (Lines{"depth 2", "image com2 @0,0"}));
}

TEST_F(ZSortDrawTest, MissingFramesAndSetsDrawNothingAndAreLoggedOnce) {
    z.InsertGameObject(2, 0, 1, 0, 1, 9, 0, 0, false, -1);   // frame 9 of a 3-frame set
    z.InsertGameObject(2, 0, 2, 0, 1, -3, 0, 0, false, -1);  // frame -3
    z.InsertGameObject(2, 0, 3, 0, 7, 0, 0, 0, false, -1);   // no set 7
    z.InsertGameObject(2, 0, 4, 0, 7, 0, 0, 0, false, -1);
    EXPECT_EQ(Draw(), (Lines{"depth 1", "depth 2", "depth 3", "depth 4"}));
    // Frame 9, frame -3 and set 7 make three misses; asking for set 7 a second time adds none. The
    // depth is still set for all four records.
    EXPECT_EQ(t.packs.MissCount(), 3u);
}

TEST_F(ZSortDrawTest, MapChipsQueueIntoTheTemporaryList) {
    game::ZSortMapchipTarget target(z, t.packs);
    // The entry carries no id, so slot 1 becomes 0, and its true becomes 1 in slot 10, the value
    // that lets the weather darken the chip.
    target.InsertGameObject(game::MapObjectEntry{3, 40, 1, 0, 1, 5, 6, true});
    ASSERT_EQ(z.Size(ZSortList::ZLIST_TMP), 1);
    EXPECT_EQ(z.At(ZSortList::ZLIST_TMP, 0), (ZSortList::Record{3, 0, 40, 1, 0, 1, 5, 6, 0, -1, 1}));
}

}  // namespace
}  // namespace paintertest
