#include "core/JTool.h"

#include <gtest/gtest.h>

namespace tfw {
namespace {

using Ints2 = std::vector<std::vector<int32_t>>;
using Nullable2 = std::vector<std::optional<std::vector<int32_t>>>;

TEST(JToolTest, MakeArrayBuildsEachLevelFromItsLength) {
    Ints2 grid = JTool::MakeArray<Ints2>({3, 4});
    ASSERT_EQ(grid.size(), 3u);
    for (const auto& row : grid)
        EXPECT_EQ(row, std::vector<int32_t>(4, 0));
    grid[0][1] = 7;  // separate arrays
    EXPECT_EQ(grid[1][1], 0);

    // Fewer lengths than levels: the deeper arrays stay null; more lengths are ignored.
    const Nullable2 rows = JTool::MakeArray<Nullable2>({3});
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows)
        EXPECT_FALSE(row.has_value());
    const Nullable2 filled = JTool::MakeArray<Nullable2>({2, 1, 9});
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[1], std::optional<std::vector<int32_t>>(std::vector<int32_t>{0}));

    using Strings3 = std::vector<std::vector<std::vector<String>>>;
    const Strings3 cube = JTool::MakeArray<Strings3>({2, 3, 1});
    EXPECT_TRUE(cube[1][2][0].IsNull());

    // An empty length list gives the type's default: null for the optional form.
    EXPECT_FALSE(JTool::MakeArray<std::optional<Ints2>>(std::span<const int32_t>()).has_value());
    EXPECT_TRUE(JTool::MakeArray<Ints2>(std::span<const int32_t>()).empty());
    EXPECT_THROW(JTool::MakeArray<Ints2>({2, -1}), OverflowException);
    EXPECT_TRUE(JTool::MakeArray<Ints2>({0, -1}).empty());  // no inner array is made
}

}  // namespace
}  // namespace tfw
