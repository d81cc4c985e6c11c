#include "online/config/StrParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/Exception.h"
#include "online/config/Defines.h"

namespace onlinetest {
namespace {

using online::StrParser;
using tfw::String;

const String kAbsent;

TEST(StrParser, DecimalAndHexadecimalIntegers) {
    struct Case {
        String text;
        int32_t dec;  // default 7
        int32_t hex;  // default 7
    };
    const Case cases[] = {
        {"12abc", 7, 0x12abc},
        {" -5 ", -5, 7},
        {"\t+42\n", 42, 7},
        {"2147483647", 2147483647, 7},
        {"2147483648", 7, 7},
        {"-2147483648", -2147483648, 7},
        {"-2147483649", 7, 7},
        {"ff", 7, 255},
        {"FF", 7, 255},
        {"0xff", 7, 7},
        {"FFFFFFFF", 7, -1},
        {"100000000", 100000000, 7},  // nine hex digits do not fit in 32 bits
        {"000000000ff", 7, 255},
        {"1 2", 7, 7},
        {"", 7, 7},
        {"  ", 7, 7},
        {"-", 7, 7},
        {kAbsent, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrParser::ParseDecInt(c.text, 7), c.dec) << c.text;
        EXPECT_EQ(StrParser::ParseHexInt(c.text, 7), c.hex) << c.text;
    }
}

TEST(StrParser, FloatsDoublesAndBooleans) {
    struct Case {
        String text;
        std::optional<double> value;  // empty: the default
    };
    const Case cases[] = {
        {"1.5", 1.5},
        {" -2.25e2 ", -225},
        {"1,234.5", 1234.5},
        {".5", 0.5},
        {"5.", 5},
        {"+3", 3},
        {"1e", std::nullopt},
        {",5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {kAbsent, std::nullopt},
        {"1e-50", 1e-50},
    };
    for (const Case& c : cases) {
        const double d = StrParser::ParseDouble(c.text, -1);
        const float f = StrParser::ParseFloat(c.text, -1);
        if (c.value) {
            EXPECT_DOUBLE_EQ(d, *c.value) << c.text;
            EXPECT_FLOAT_EQ(f, static_cast<float>(*c.value)) << c.text;
        } else {
            EXPECT_EQ(d, -1) << c.text;
            EXPECT_EQ(f, -1) << c.text;
        }
    }
    // Beyond the float range: the default for a float, a value for a double.
    EXPECT_EQ(StrParser::ParseFloat("1e40", -1), -1);
    EXPECT_DOUBLE_EQ(StrParser::ParseDouble("1e40", -1), 1e40);
    EXPECT_TRUE(std::isinf(StrParser::ParseFloat("Infinity", -1)));
    EXPECT_TRUE(std::isnan(StrParser::ParseDouble("NaN", -1)));

    EXPECT_TRUE(StrParser::ParseBool("TRUE", false));
    EXPECT_TRUE(StrParser::ParseBool("  true\t", false));
    EXPECT_FALSE(StrParser::ParseBool("False", true));
    EXPECT_TRUE(StrParser::ParseBool("1", true));
    EXPECT_FALSE(StrParser::ParseBool("yes", false));
    EXPECT_TRUE(StrParser::ParseBool(kAbsent, true));
}

TEST(StrParser, GeometryIsStrictAboutNumbersAndLenientAboutLength) {
    EXPECT_EQ(StrParser::ParseColor("255,128,0"), online::Defines::INVALID_COLOR);
    EXPECT_EQ(StrParser::ParseColor(kAbsent), online::Defines::INVALID_COLOR);
    tfw::Color c = StrParser::ParseColor("255,128,0,255,9");
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 1);
    EXPECT_THROW(StrParser::ParseColor("255,x,0,255"), tfw::FormatException);
    EXPECT_THROW(StrParser::ParseColor("255,,0,255"), tfw::FormatException);

    EXPECT_EQ(StrParser::ParseRect("1,2,3,4"), (tfw::graphics::Rect{1, 2, 3, 4}));
    EXPECT_EQ(StrParser::ParseRect("1,2,3"), tfw::graphics::Rect{});
    EXPECT_EQ(StrParser::ParseVec2("0.5, 2"), (tfw::Vector2{0.5f, 2}));
    EXPECT_EQ(StrParser::ParseVec2("7"), tfw::Vector2{});
    EXPECT_EQ(StrParser::ParseVec3("1,2,3"), (tfw::Vector3{1, 2, 3}));
    EXPECT_EQ(StrParser::ParseVec3(kAbsent), tfw::Vector3{});
    EXPECT_THROW(StrParser::ParseVec3("1,2,three"), tfw::FormatException);
    EXPECT_THROW(StrParser::ParseVec2("1e40,0"), tfw::OverflowException);
}

TEST(StrParser, ListsKeepEveryItemAndPutTheDefaultInBadOnes) {
    using V = std::vector<int32_t>;
    EXPECT_EQ(StrParser::ParseDecIntList("1,,x,4", -1), (V{1, -1, -1, 4}));
    EXPECT_EQ(StrParser::ParseDecIntList("", -1), V{-1});
    EXPECT_EQ(StrParser::ParseDecIntList(kAbsent, -1), V{});
    EXPECT_EQ(StrParser::ParseDecIntList(" 3 ,4", -1), (V{3, 4}));
    EXPECT_EQ(StrParser::ParseHexIntList("a,FF,g", 0), (V{10, 255, 0}));
    EXPECT_EQ(StrParser::ParseFloatList("1.5,,2", 9), (std::vector<float>{1.5f, 9, 2}));
    EXPECT_EQ(StrParser::ParseFloatList(kAbsent, 9), std::vector<float>{});
}

TEST(StrParser, EnumerationsByName) {
    const std::vector<String> names = {"a", "b", "b"};
    EXPECT_EQ(StrParser::ParseEnum("b", -1, names), 1);
    EXPECT_EQ(StrParser::ParseEnum("c", -1, names), -1);
    EXPECT_EQ(StrParser::ParseEnum("B", -1, names), -1);
    EXPECT_EQ(StrParser::ParseEnum(kAbsent, -1, names), -1);
    EXPECT_EQ(StrParser::ParseEnum("a", -1, {}), -1);
    EXPECT_EQ(StrParser::ParseEnumList("b,a,z", 9, names), (std::vector<int32_t>{1, 0, 9}));
    EXPECT_EQ(StrParser::ParseEnumList(kAbsent, 9, names), std::vector<int32_t>{});
    const std::vector<String> ab = {"a", "b"};
    EXPECT_EQ(StrParser::ParseEnumStr(2, ab), "");
    EXPECT_EQ(StrParser::ParseEnumStr(-1, ab), "");
    EXPECT_EQ(StrParser::ParseEnumStr(0, {}), "");
    EXPECT_EQ(StrParser::ParseEnumFullStr(1, ab, "Kind"), "Kind.b");
    EXPECT_EQ(StrParser::ParseEnumFullStr(5, ab, "Kind"), "Kind.");
}

TEST(StrParser, TextsAndUnescaping) {
    struct Case {
        const char* text;
        const char* unescaped;
    };
    const Case cases[] = {
        {"a#lt#b#gt#", "a<b>"}, {"#quot#x#quot#", "\"x\""},
        {"#amp##apos#", "&'"},  {"#amp#lt#", "#amp<"},  // the "<" row runs first and breaks the "&" escape
        {"#amp#amp#", "&amp#"}, {"plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrParser::ParseStr(c.text, "d", true), c.unescaped) << c.text;
        EXPECT_EQ(StrParser::ParseStr(c.text, "d", false), c.text);
    }
    EXPECT_EQ(StrParser::ParseStr(kAbsent, "d"), "d");
    EXPECT_EQ(StrParser::ParseStr(kAbsent, "d", true), "d");
    EXPECT_EQ(StrParser::ParseStr("", "d"), "");
    EXPECT_FALSE(StrParser::Null2Empty(kAbsent).IsNull());
    EXPECT_EQ(StrParser::Null2Empty(kAbsent), "");
    EXPECT_EQ(StrParser::Null2Empty("x"), "x");
}

}  // namespace
}  // namespace onlinetest
