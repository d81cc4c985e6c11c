/*
 * Pins down two sorts: an exchange sort that is stable and compares every pair, and a quick sort
 * whose comparisons and exchanges are checked one by one. The tests pass in compare and swap
 * functions that count or record, so a change in the sequence of steps can fail even when the
 * result is still sorted. The quick sort keeps its pending ranges in one shared stack that carries
 * over from sort to sort, and the tests check what a throwing or nesting compare does to it.
 */
#include "core/ArrayUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

using namespace tfw;
using tfw::util::ArrayUtil;
using tfw::util::FastVector;

namespace {

using Pair = std::pair<int, int>;  // key, original position

// Compare() returns a function that holds this, so the object must stay in place while a sort uses
// it. That function only counts; swaps is filled by the test's own swap delegate.
struct Counted {
    int64_t comparisons = 0;
    std::vector<std::pair<int32_t, int32_t>> swaps;
    ArrayUtil::CompareMethod<int> Compare() {
        return [this](int a, int b) {
            ++comparisons;
            // Widening a before the subtraction keeps the difference from overflowing int.
            return int64_t{a} - b;
        };
    }
};

}  // namespace

TEST(ArrayUtilTest, ExchangeSortIsStableAndCostsAllPairs) {
    for (int n : {0, 1, 2, 5, 17}) {
        SCOPED_TRACE(n);
        std::vector<int> list(static_cast<size_t>(n));
        // Gives 0, 2, 4, 1, 3 and then repeats, so the list of 17 has equal values. Its expected
        // cost is 17 * 16 / 2 = 136 comparisons.
        for (int i = 0; i < n; ++i)
            list[static_cast<size_t>(i)] = (i * 7) % 5;
        Counted c;
        ArrayUtil::Sort(&list, c.Compare());
        EXPECT_EQ(c.comparisons, int64_t{n} * (n - 1) / 2);
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    }
    std::vector<Pair> pairs{{2, 0}, {1, 1}, {2, 2}, {1, 3}, {0, 4}, {2, 5}};
    ArrayUtil::Sort(&pairs, [](const Pair& a, const Pair& b) { return int64_t{a.first - b.first}; });
    // Key 2 started at positions 0, 2 and 5 and must come out in that order.
    EXPECT_EQ(pairs, (std::vector<Pair>{{0, 4}, {1, 1}, {1, 3}, {2, 0}, {2, 2}, {2, 5}}));
}

TEST(ArrayUtilTest, SwapDelegateMovesParallelDataAndTheListIsNotWritten) {
    const std::vector<int> keys{4, 1, 3, 1, 2};
    // A swap delegate that leaves the list alone shows that the sort never writes it.
    std::vector<int> untouched = keys;
    int exchanges = 0;
    ArrayUtil::Sort(
        &untouched, [](int a, int b) { return int64_t{a - b}; }, [&](int32_t, int32_t) { ++exchanges; });
    EXPECT_EQ(untouched, keys);
    EXPECT_GT(exchanges, 0);
    // The quick sort needs its exchanges to happen: one that does nothing is an error, not a hang.
    EXPECT_THROW(ArrayUtil::QuickSort(
                     &untouched, [](int a, int b) { return int64_t{a - b}; }, [](int32_t, int32_t) {}),
                 InvalidOperationException);

    for (bool quick : {false, true}) {
        std::vector<int> list = keys;
        std::vector<char> names{'d', 'a', 'c', 'b', 'x'};
        // Given a swap delegate, the sort leaves the exchange to it, so the delegate has to move
        // the list as well as the names.
        auto swap = [&](int32_t i, int32_t j) {
            std::swap(names[static_cast<size_t>(i)], names[static_cast<size_t>(j)]);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);  // the caller's own list
        };
        auto cmp = [&](int a, int b) { return int64_t{a - b}; };
        if (quick)
            ArrayUtil::QuickSort(&list, cmp, swap);
        else
            ArrayUtil::Sort(&list, cmp, swap);
        EXPECT_EQ(list, (std::vector<int>{1, 1, 2, 3, 4}));
        // The names at 0 and 1 belong to the two equal keys, whose order a quick sort need not
        // keep, so they are not checked.
        EXPECT_EQ(names[2], 'x');
        EXPECT_EQ(names[4], 'd');
    }
}

TEST(ArrayUtilTest, QuickSortStepsAreExact) {
    struct Case {
        std::vector<int> list;
        int64_t comparisons;
        std::vector<std::pair<int32_t, int32_t>> swaps;
        std::vector<int> sorted;
    };
    // For {3, 1, 2}, exchange (0, 2) gives {2, 1, 3} and (0, 1) then gives {1, 2, 3}. The counts
    // belong to this exact sequence of steps; another correct quick sort could differ.
    const Case cases[] = {
        {{2, 1}, 4, {{0, 1}}, {1, 2}},
        {{3, 1, 2}, 11, {{0, 2}, {0, 1}}, {1, 2, 3}},
        {{5, 5, 5, 5}, 3, {}, {5, 5, 5, 5}},  // all equal: the first against each of the others
        {{7}, 0, {}, {7}},
    };
    for (const auto& c : cases) {
        std::vector<int> list = c.list;
        Counted counted;
        ArrayUtil::QuickSort(&list, counted.Compare(), [&](int32_t i, int32_t j) {
            counted.swaps.emplace_back(i, j);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        });
        EXPECT_EQ(counted.comparisons, c.comparisons);
        EXPECT_EQ(counted.swaps, c.swaps);
        EXPECT_EQ(list, c.sorted);
    }
}

TEST(ArrayUtilTest, QuickSortSortsRangesOfAnyList) {
    std::mt19937 rng(7);
    for (int n : {2, 3, 10, 200}) {
        std::vector<int> list(static_cast<size_t>(n));
        for (int& x : list)
            x = static_cast<int>(rng() % 20);
        std::vector<int> expected = list;
        std::sort(expected.begin(), expected.end());
        ArrayUtil::QuickSort(&list, [](int a, int b) { return int64_t{a - b}; });
        EXPECT_EQ(list, expected);
    }
    std::vector<int> part{9, 8, 5, 3, 4};
    // Starting at index 2 with -1 sorts through to the end, so 9 and 8 stay put. With a null swap
    // delegate the sort exchanges the elements itself.
    ArrayUtil::QuickSort(
        &part, 2, -1, [](int a, int b) { return int64_t{a - b}; }, nullptr);
    EXPECT_EQ(part, (std::vector<int>{9, 8, 3, 4, 5}));

    Vector<int> v;
    FastVector<int> f;
    for (int x : {3, 1, 2})
        v.AddElement(x), f.AddElement(x);
    ArrayUtil::QuickSort(&v);
    ArrayUtil::Sort(&f);
    EXPECT_EQ(v.List(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(std::vector<int>(f.begin(), f.end()), (std::vector<int>{1, 2, 3}));
    // A null list is accepted without an exception; the casts are there to give the template its
    // element type.
    ArrayUtil::Sort(static_cast<std::vector<int>*>(nullptr));
    ArrayUtil::QuickSort(static_cast<std::vector<int>*>(nullptr));
    EXPECT_THROW(ArrayUtil::QuickSort(&part, 4, 3, nullptr, nullptr), ArgumentOutOfRangeException);
}

TEST(ArrayUtilTest, TheRangeStackIsSharedAndReused) {
    std::vector<int> big(300);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<int>((i * 37) % 101);
    ArrayUtil::QuickSort(&big);
    const size_t depth = ArrayUtil::QuickBufferCapacity();
    EXPECT_GE(depth, 3u);
    EXPECT_EQ(ArrayUtil::QuickBufferSize(), 0);
    std::vector<int> small{2, 1};
    ArrayUtil::QuickSort(&small);
    EXPECT_EQ(ArrayUtil::QuickBufferCapacity(), depth) << "the stack never shrinks";

    // A failing compare abandons its pending ranges; the next sort empties the stack first.
    int calls = 0;
    std::vector<int> list{5, 4, 3, 2, 1, 0};
    auto failing = [&](int a, int b) -> int64_t {
        // The twelfth call falls in the middle of the sort, while ranges are still pending, and
        // the size check below depends on that.
        if (++calls == 12) throw ArgumentException("stop");
        return a - b;
    };
    EXPECT_THROW(ArrayUtil::QuickSort(&list, failing), ArgumentException);
    EXPECT_GT(ArrayUtil::QuickBufferSize(), 0);
    ArrayUtil::QuickSort(&list);
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ArrayUtil::QuickBufferSize(), 0);

    // A compare that starts another quick sort would empty the stack under this one.
    std::vector<int> inner{2, 1};
    auto nested = [&](int a, int b) -> int64_t {
        ArrayUtil::QuickSort(&inner);
        return a - b;
    };
    // The exception leaves through the outer sort, which must not stay marked as running, or the
    // sort after it would be refused too.
    EXPECT_THROW(ArrayUtil::QuickSort(&small, nested), InvalidOperationException);
    ArrayUtil::QuickSort(&small);  // usable again afterwards
}

TEST(ArrayUtilTest, DefaultComparers) {
    std::vector<String> strings{"b", String(), "a", String()};
    ArrayUtil::Sort(&strings);
    EXPECT_TRUE(strings[0].IsNull());
    EXPECT_TRUE(strings[1].IsNull());
    EXPECT_EQ(strings[2], String("a"));
    // The null pointer only carries the element type, which is enough to choose the String
    // comparer. Null strings rank before "a" and equal to each other.
    auto byString = ArrayUtil::GetCompareMethod(static_cast<std::vector<String>*>(nullptr));
    EXPECT_LT(byString(String(), "a"), 0);
    EXPECT_GT(byString("a", String()), 0);
    EXPECT_EQ(byString(String(), String()), 0);

    std::vector<int> none;
    try {
        // Lists of int with elements sort without a comparer above, but asking for one on an empty
        // list throws.
        ArrayUtil::GetCompareMethod(&none);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), String("比較メソッドを指定してください。"));
    }
    // The type has no ordering of its own, and two elements are enough to make the sort ask for a
    // comparer.
    struct Unordered {
        int x;
    };
    std::vector<Unordered> pairs{{1}, {2}};
    EXPECT_THROW(ArrayUtil::QuickSort(&pairs), Exception);
    std::vector<int> empty;
    ArrayUtil::QuickSort(&empty);  // a length below 1 asks for no comparer
}
