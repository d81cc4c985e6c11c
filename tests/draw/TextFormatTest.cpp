// TextFormat: the format string's parts and how they change a size, a position and an anchor.
#include "draw/TextFormat.h"

#include <gtest/gtest.h>

#include "core/Exception.h"

namespace drawtest {
namespace {

using tfw::String;
using tfw::TextFormat;

TEST(TextFormat, PartsChangeSizePositionAndAnchor) {
    // The parts are size, x, y and anchor. In "16,+4,*2,33", x is 10 + 4 = 14 and y is 20 x 2 =
    // 40; a bare number replaces the value, but -2.5 subtracts. Anchor 17 is 16 + 1: 2 replaces
    // the 1 (18), 64 replaces the 16 (65), and 68 replaces both. A fifth part is ignored.
    struct Case {
        const char* format;
        int32_t font;
        float x, y;      // of 10 and 20
        int32_t anchor;  // of 17
    } cases[] = {
        {"16,+4,*2,33", 16, 14, 40, 33},
        {"-1,,,-1", -1, 10, 20, 17},
        {nullptr, -1, 10, 20, 17},
        {"", -1, 10, 20, 17},
        {" 12 , 5 , -2.5 ", 12, 5, 17.5f, 17},
        {",/4,3", -1, 2.5f, 3, 17},
        {",,,2", -1, 10, 20, 18},
        {",,,64", -1, 10, 20, 65},
        {",,,68", -1, 10, 20, 68},
        {"8,1,2,3,99", 8, 1, 2, 19},
        {",0.15", -1, 0.1f, 20, 17},  // tenths, truncated
    };
    for (const Case& c : cases) {
        // The reference is to the shared instance, so it must be read before the next Create
        // overwrites it.
        const TextFormat& f = TextFormat::Create(String(c.format));
        EXPECT_EQ(f.GetFont(), c.font) << c.format;
        EXPECT_FLOAT_EQ(f.GetX(10), c.x) << c.format;
        EXPECT_FLOAT_EQ(f.GetY(20), c.y) << c.format;
        EXPECT_EQ(f.GetAnchor(17), c.anchor) << c.format;
    }
    EXPECT_EQ(&TextFormat::Create("1"), &TextFormat::Create("2")) << "one shared instance";
    EXPECT_EQ(TextFormat::Create("1").GetFont(), 1);
}

TEST(TextFormat, PartsThatAreNoNumbersFail) {
    // The bad part stands in each of the four positions in turn.
    for (const char* bad : {"x", "12,abc", "1,2,+y", "1,2,3,top"})
        EXPECT_THROW(TextFormat::Create(String(bad)), tfw::FormatException) << bad;
}

}  // namespace
}  // namespace drawtest
