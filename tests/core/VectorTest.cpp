/*
 * Pins down the behaviour of two growable lists: a checked one whose enumerators notice changes,
 * and a raw one that exposes its array and its spare slots. The same kinds of calls run on both,
 * and the expected exceptions show where they differ: the first checks an index against its size,
 * the second lets reads reach up to its capacity. Both are also filled with pointers to a small
 * value-equal class, to show that searches use the elements' own equality.
 */
#include "core/Vector.h"

#include <gtest/gtest.h>

#include "core/FastVector.h"

using namespace tfw;
using tfw::util::FastVector;

namespace {

// An object equal by value, as the boxed numbers are.
class Boxed : public Object {
public:
    explicit Boxed(int v) : v_(v) {}
    // The cast gives null for a null argument as well as for another type, so both compare
    // unequal.
    bool Equals(const Object* other) const override {
        auto* b = dynamic_cast<const Boxed*>(other);
        return b && b->v_ == v_;
    }

private:
    int v_;
};

}  // namespace

TEST(VectorTest, IndicesAreChecked) {
    Vector<int> v;
    EXPECT_THROW(v.FirstElement(), ArgumentOutOfRangeException);
    v.InsertElementAt(1, 0);
    v.InsertElementAt(3, v.Size());  // the size appends
    // The list is {1, 3} here, so inserting at 1 shifts the 3 up and gives {1, 2, 3}.
    v.InsertElementAt(2, 1);
    v.AddElement(4);
    EXPECT_EQ(v.List(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_THROW(v.ElementAt(v.Size()), ArgumentOutOfRangeException);
    EXPECT_THROW(v.ElementAt(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(v.InsertElementAt(9, 5), ArgumentOutOfRangeException);
    // Index 4 equals the size: an insert there would append, but a set needs an existing element.
    EXPECT_THROW(v.SetElementAt(9, 4), ArgumentOutOfRangeException);
    EXPECT_THROW(v.RemoveElementAt(4), ArgumentOutOfRangeException);
    EXPECT_EQ(v.List(), (std::vector<int>{1, 2, 3, 4})) << "failed calls change nothing";
    v.SetElementAt(5, 0);
    v.RemoveElementAt(1);
    EXPECT_EQ(v.FirstElement(), 5);
    EXPECT_EQ(v.LastElement(), 4);
    EXPECT_FALSE(v.RemoveElement(42));
    EXPECT_TRUE(v.RemoveElement(3));
    EXPECT_EQ(v.Size(), 2);
    v.RemoveAllElements();
    EXPECT_EQ(v.Size(), 0);
}

TEST(VectorTest, ElementsMatchByIdentityOrTheirEquals) {
    Boxed a(1), b(2), a2(1);
    Vector<> v;
    v.AddElement(&b);
    v.AddElement(nullptr);
    v.AddElement(&a);
    v.AddElement(nullptr);
    EXPECT_EQ(v.IndexOf(nullptr), 1);
    EXPECT_EQ(v.IndexOf(&a2), 2) << "equal by Equals";
    EXPECT_TRUE(v.Contains(&a2));
    Boxed c(3);
    EXPECT_FALSE(v.Contains(&c));
    // Only the first null goes: {b, null, a, null} becomes {b, a, null}, which leaves the other at
    // index 2.
    EXPECT_TRUE(v.RemoveElement(nullptr));
    EXPECT_EQ(v.IndexOf(nullptr), 2);
}

TEST(VectorTest, AVectorEqualsOnlyItself) {
    Vector<int> a, b;
    a.AddElement(1);
    b.AddElement(1);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a.Equals(&b));
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(a.ToString(), String("System.Collections.Generic.List`1[System.Object]"));
}

TEST(VectorTest, EnumerationFailsAfterAChange) {
    Vector<int> v;
    for (int i : {1, 2, 3})
        v.AddElement(i);
    auto e = v.GetEnumerator();
    v.AddElement(4);  // before the first advance: the cursor opens on the new content
    std::vector<int> seen;
    while (e.MoveNext())
        seen.push_back(e.Current());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(e.MoveNext());
    EXPECT_THROW(e.Reset(), NotSupportedException);

    for (bool atEnd : {false, true}) {
        auto c = v.GetEnumerator();
        // With atEnd the cursor stands on the last element, where an unchanged list would just end
        // the walk. The throw is expected there too, so a change takes precedence over the end.
        int steps = atEnd ? v.Size() : 1;
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(c.MoveNext());
        // Overwriting counts as a change even when the value stays the same: in the second round
        // this slot already holds 0.
        v.SetElementAt(0, 0);
        EXPECT_THROW(c.MoveNext(), InvalidOperationException);
        EXPECT_FALSE(c.MoveNext()) << "the list cursor was released";
    }
    auto loop = [&] {
        for (int x : v)
            if (x == 2) v.RemoveElementAt(0);
    };
    EXPECT_THROW(loop(), InvalidOperationException);
}

TEST(FastVectorTest, GrowsByTwoSlots) {
    FastVector<int> v;
    EXPECT_THROW(v.ElementAt(0), NullReferenceException);
    for (int i = 0; i < 5; ++i)
        v.AddElement(i);
    // Five adds take the capacity from 0 through 2 and 4 to 6.
    EXPECT_EQ(v.Capacity(), 6);
    EXPECT_EQ(v.elementCount, 5);
    EXPECT_EQ(v.ElementAt(5), 0) << "slots past the count are reachable up to the array's end";
    EXPECT_THROW(v.ElementAt(6), IndexOutOfRangeException);

    v.RemoveAllElementsKeep();
    EXPECT_EQ(v.Size(), 0);
    EXPECT_EQ(v.Capacity(), 6);
    EXPECT_EQ(v.elementData[4], 4) << "old values stay";
    v.AddElement(9);
    EXPECT_EQ(v.elementData[0], 9);

    v.RemoveAllElements();
    EXPECT_EQ(v.elementData, nullptr);
    EXPECT_EQ(v.Capacity(), 0);
    v.AddElement(1);
    EXPECT_EQ(v.Capacity(), 2);
}

TEST(FastVectorTest, RemoveLeavesTheLastSlotAndTextShowsCapacity) {
    int a = 1, b = 2, c = 3;
    FastVector<int*> v;
    for (int* p : {&a, &b, &c})
        v.AddElement(p);
    EXPECT_TRUE(v.ToString().EndsWith(u":size=4"));
    v.RemoveElementAt(0);
    EXPECT_EQ(v.Size(), 2);
    EXPECT_EQ(v.ElementAt(0), &b);
    EXPECT_EQ(v.ElementAt(1), &c);
    // Removal shifts b and c down but does not clear the freed slot, so the array reads b, c, c
    // with a count of 2.
    EXPECT_EQ(v.elementData[2], &c);
    EXPECT_EQ(v.LastElement(), &c);

    v.InsertElementAt(&a, 1);
    EXPECT_EQ(v.IndexOf(&a), 1);
    EXPECT_TRUE(v.Remove(&a));
    EXPECT_FALSE(v.Contains(&a));
    // Index 2 lies inside the four slots but equals the count, so removal is bounded by the count,
    // unlike ElementAt.
    EXPECT_THROW(v.RemoveElementAt(2), IndexOutOfRangeException);
    EXPECT_THROW(v.InsertElementAt(&a, 3), IndexOutOfRangeException);
    std::vector<int*> walked(v.begin(), v.end());
    EXPECT_EQ(walked, (std::vector<int*>{&b, &c}));

    Boxed x(5), y(5);
    FastVector<> objects;
    objects.AddElement(&x);
    EXPECT_TRUE(objects.Contains(&y));
    EXPECT_FALSE(objects.Contains(nullptr));
}
