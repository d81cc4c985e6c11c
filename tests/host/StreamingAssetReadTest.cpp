// The frame-stepped read of a packaged streaming asset: a slice a step, the end, a missing file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/StreamingAssetRead.h"

namespace {

TEST(StreamingAssetReadTest, ReadsASliceAStepUntilTheEnd) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("streaming-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "list.txt";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the read opens it.
    std::ofstream(file, std::ios::binary) << "0123456789";

    // Ten bytes in slices of 4 come as 4, 4 and 2. The third Step reaches the end and returns
    // false although it added bytes, so a caller must still take Bytes after a false.
    host::StreamingAssetRead read("file://" + file.string(), 4);
    EXPECT_TRUE(read.Bytes().empty());
    EXPECT_TRUE(read.Step());
    EXPECT_EQ(read.Bytes(), "0123");
    EXPECT_TRUE(read.Step());
    EXPECT_FALSE(read.Step());
    EXPECT_TRUE(read.Done());
    EXPECT_EQ(read.Bytes(), "0123456789");
    EXPECT_EQ(read.Slices(), 3);
    EXPECT_TRUE(read.Error().empty());
    EXPECT_FALSE(read.Step());

    // A slice size of 0 must not leave the loop turning forever; the whole file still arrives,
    // here by a plain path.
    host::StreamingAssetRead plain(file.string(), 0);
    while (plain.Step()) {
    }
    EXPECT_EQ(plain.Bytes(), "0123456789");

    // A missing file is done from the start and says why in Error, so a loop on Step ends at once.
    host::StreamingAssetRead missing("file://" + (dir / "none").string());
    EXPECT_TRUE(missing.Done());
    EXPECT_FALSE(missing.Step());
    EXPECT_TRUE(missing.Bytes().empty());
    EXPECT_FALSE(missing.Error().empty());
    std::filesystem::remove_all(dir);

    EXPECT_EQ(host::StreamingAssetRead::PathOf("file:///a/b"), "/a/b");
    EXPECT_EQ(host::StreamingAssetRead::PathOf("/a/b"), "/a/b");
}

}  // namespace
