#include "online/IDAllocator.h"

#include <gtest/gtest.h>

#include <vector>

namespace onlinetest {
namespace {

using online::IDAllocator;
using Ids = std::vector<int32_t>;

TEST(IDAllocator, CountsFromTwoAndDoesNotReuseBeforeTheWrap) {
    IDAllocator ids;
    EXPECT_EQ((Ids{ids.NewID(), ids.NewID(), ids.NewID()}), (Ids{2, 3, 4}));
    ids.ReleaseID(3);
    ids.ReleaseID(0);
    ids.ReleaseID(99);
    EXPECT_EQ(ids.NewID(), 5);
    EXPECT_EQ(ids.UsedIDs(), (Ids{2, 4, 5}));
}

TEST(IDAllocator, StatesAroundTheWrap) {
    struct Case {
        const char* name;
        int32_t lastId, loops;
        Ids used;
        Ids next;  // the next ids handed out
        int32_t loopsAfter;
    };
    const Case cases[] = {
        {"before the wrap nothing is tested", 1, 0, {2, 3}, {2, 3, 4}, 0},
        {"2147483646 is the last id, then 1", 2147483645, 0, {}, {2147483646, 1, 2}, 1},
        {"after the wrap ids in use are skipped", 1, 1, {2, 3, 5}, {4, 6, 7}, 1},
        {"a released id comes again after the wrap", 1, 1, {3}, {2, 4}, 1},
        {"the wrap itself skips ids in use", 2147483646, 1, {1, 2}, {3, 4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDAllocator ids(c.lastId, c.loops, c.used);
        Ids got;
        for (size_t i = 0; i < c.next.size(); ++i)
            got.push_back(ids.NewID());
        EXPECT_EQ(got, c.next);
        EXPECT_EQ(ids.Loops(), c.loopsAfter);
    }
}

}  // namespace
}  // namespace onlinetest
