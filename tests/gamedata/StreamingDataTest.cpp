// The ban-word filter: substring matching against the list's pieces, the separator, blank
// pieces, no list, and a list read from a file over several frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gamedata/StreamingData.h"

namespace {

using game::StreamingData;
using tfw::String;

// Ban words reach the filter in two ways here: set directly from split text, or read by a
// step-wise loader from a list written to a temporary directory. Either way a name is then tested
// against the pieces. The loader needs its location and slice size set before it is created, and
// it is stepped until it reports the end.
const std::string kSep = "\xE3\x80\x81";  // U+3001

class StreamingDataTest : public ::testing::Test {
protected:
    // Some tests write no list; remove_all accepts a missing directory, so cleaning up needs no
    // condition.
    ~StreamingDataTest() override { std::filesystem::remove_all(dir_); }

    std::string WriteList(const std::string& bytes) {
        std::filesystem::create_directories(dir_);
        const auto path = dir_ / "banwords.txt";
        // Binary mode keeps a line break as the single byte given. The temporary stream closes at
        // the end of this statement, so the file is complete before its location is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return "file://" + path.string();
    }
    /// Reads the list through the step-wise routine, one step a frame; returns the frames used.
    int ReadList(StreamingData& data, const std::string& location, size_t slice) {
        data.SetLocationForTest(location);
        data.SetSliceBytesForTest(slice);
        auto loader = data.LoadBanWordData();
        // The step that returns false has used a frame too, so counting starts at 1.
        int frames = 1;
        while (loader->Step())
            ++frames;
        // A finished loader must stay finished when it is stepped again.
        EXPECT_FALSE(loader->Step());
        return frames;
    }

    // The test's name keeps the directories of different tests apart. A test is running whenever
    // the fixture is built, so current_test_info() is not null here.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("banwords-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(StreamingDataTest, WordsMatchAsSubstringsOfTheName) {
    struct Case {
        const char* list;
        const char* name;
        bool banned;
    };
    const std::string abcdef = "abc" + kSep + "def";
    const std::string lead = kSep + kSep + "abc";
    const std::string spaced = " x" + kSep + "  " + kSep + "\n";
    // Matching is case-sensitive and pieces are not trimmed: " x" is found in "a x" but not in
    // "x". Empty or blank pieces must match nothing, or a leading separator would ban every name.
    const Case cases[] = {
        {abcdef.c_str(), "xxabcxx", true}, {abcdef.c_str(), "def", true},
        {abcdef.c_str(), "ab", false},     {abcdef.c_str(), "ABC", false},
        {lead.c_str(), "abc", true},       {lead.c_str(), "anything", false},
        {spaced.c_str(), "a x", true},     {spaced.c_str(), "x", false},
        {spaced.c_str(), "a  b\n", false}, {"", "abc", false},
    };
    for (const Case& c : cases) {
        StreamingData data;
        data.SetBanWords(StreamingData::SplitWords(String::FromUtf8(c.list)));
        EXPECT_EQ(data.CheckIfHaveBanWord(String::FromUtf8(c.name)), c.banned) << c.list << " / " << c.name;
    }
    // Splitting keeps empty pieces: an empty text gives one, and two leading separators before
    // "abc" give three pieces in all.
    EXPECT_EQ(StreamingData::SplitWords(String::Empty()).size(), 1u);
    EXPECT_EQ(StreamingData::SplitWords(String::FromUtf8(lead)).size(), 3u);

    StreamingData none;
    EXPECT_FALSE(none.CheckIfHaveBanWord("abc"));
}

TEST_F(StreamingDataTest, ListArrivesOverSeveralFrames) {
    StreamingData data;
    // A line break after the last word stays part of it: "def" alone is not banned.
    const std::string location = WriteList("abc" + kSep + "def\n");
    EXPECT_FALSE(data.BanWords().has_value());
    // The list has 3 + 3 + 4 = 10 bytes, so slices of 2 take at least five steps. The three-byte
    // separator lies at offsets 3 to 5 and is cut between two slices, so the bytes have to be
    // joined before they are decoded.
    const int frames = ReadList(data, location, 2);
    EXPECT_GE(frames, 5);
    ASSERT_TRUE(data.BanWords().has_value());
    EXPECT_EQ(data.BanWords()->size(), 2u);
    EXPECT_TRUE(data.CheckIfHaveBanWord("zabcz"));
    EXPECT_FALSE(data.CheckIfHaveBanWord("def"));
    EXPECT_TRUE(data.CheckIfHaveBanWord("def\n"));

    // The same list in one slice ends sooner and reads the same.
    StreamingData fast;
    EXPECT_LT(ReadList(fast, location, 4096), frames);
    EXPECT_EQ(*fast.BanWords(), *data.BanWords());
}

TEST_F(StreamingDataTest, MissingFileBansNothing) {
    StreamingData data;
    ReadList(data, "file://" + (dir_ / "none.txt").string(), 16);
    // A failed read still leaves a list, which tells a finished load from one that never ran.
    ASSERT_TRUE(data.BanWords().has_value());
    EXPECT_FALSE(data.CheckIfHaveBanWord("abc"));
    EXPECT_FALSE(data.CheckIfHaveBanWord(""));
}

TEST_F(StreamingDataTest, FileNameAndLocation) {
    EXPECT_EQ(StreamingData::BanWordFileName(), "banwords.txt");
    StreamingData::ISForShenHe = true;
    EXPECT_EQ(StreamingData::BanWordFileName(), "banwordstishen.txt");
    // The switch is static, so it must be turned back before the location is asked for and before
    // other tests run.
    StreamingData::ISForShenHe = false;
    const std::string location = StreamingData::BanWordLocation();
    EXPECT_EQ(location.rfind("file:///", 0), 0u);
    EXPECT_NE(location.find("/StreamingAssets/banwords.txt"), std::string::npos);
}

}  // namespace
