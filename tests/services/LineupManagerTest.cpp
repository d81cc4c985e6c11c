// The app line-up against the loopback line-up service: the list and its languages, the weights,
// the picks, the banner files and the show counts.

#include <fstream>

#include "core/Compressor.h"
#include "core/JarWriter.h"
#include "core/StreamUtil.h"
#include "core/ByteArrayOutputStream.h"
#include "services/LineupManager.h"
#include "services/TovraPlugin.h"
#include "ServiceFixture.h"

namespace servicetest {
namespace {

using tfw::LineupData;
using tfw::LineupManager;

ByteArray Packed(const std::string& text) {
    return tfw::Compressor::Compress(ByteArray::CopyOf(std::string_view(text)));
}

class LineupTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        tfw::TovraPlugin::ResetForTest();
        tfw::TovraPlugin::SetPackageName("com.maker.title");
        // The maker's app list: apps 12, 13 and 40 on Android in any language (not 99).
        Asset("applist.txt", AppList("0,1,2,12\n12,,twelve,1\n13,,thirteen,1\n40,,forty,1\n88,,us,1"));
        manager_.SetAppliLinkUrl(LineupManager::MakeAppliLinkUrl("com.maker.title"));
    }
    void TearDown() override {
        tfw::TovraPlugin::ResetForTest();
        ServiceTest::TearDown();
    }
    static ByteArray AppList(const std::string& text) {
        tfw::ByteArrayOutputStream out;
        tfw::StreamUtil::WriteInt(out, 1);
        tfw::StreamUtil::WriteString(out, String::FromUtf8(text));
        return out.ToByteArray();
    }
    void Asset(const std::string& name, const ByteArray& bytes) {
        std::filesystem::create_directories(root_ / "assets" / "Data");
        std::ofstream(root_ / "assets" / "Data" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
    }
    // The packaged archive with its default list and banners.
    void Archive(const std::string& list, const std::vector<std::string>& banners) {
        tfw::JarWriter jar;
        if (!list.empty()) {
            const ByteArray packed = Packed(list);
            jar.Add("list.bin", std::span<const uint8_t>(packed.Data(), static_cast<size_t>(packed.Size())));
        }
        for (const std::string& b : banners) {
            const std::string bytes = "not a png: " + b;
            jar.Add(String::FromUtf8(b), std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        }
        Asset(LineupManager::kArchive, jar.ToByteArray());
    }
    std::vector<int32_t> Ids(const std::vector<LineupManager::Entry>& list) {
        std::vector<int32_t> ids;
        for (const auto& e : list)
            ids.push_back(e->gameId_);
        return ids;
    }
    LineupManager manager_;
};

TEST_F(LineupTest, ListKeepsShowableEntriesOfTheLanguage) {
    // English display, no English column: the Japanese entries; 13 has no description.
    manager_.LoadLineupList(Packed("12\tJ12@http://x/12@@0@0,30\n13\t@http://x/13@@0@0,30"));
    ASSERT_EQ(Ids(manager_.LineupList()), (std::vector<int32_t>{12}));
    EXPECT_EQ(manager_.LineupList()[0]->explain_, String("J12"));

    // An English column wins; a store id becomes the store link, http:// addresses stay.
    manager_.LoadLineupList(Packed("12\tJ12@http://x@@0@0,30\tE12@store12@@0@0,30\n"
                                   "40\tJ40@http://j@@0@0,5\tE40@http://e/40@b@1@0,5"));
    ASSERT_EQ(Ids(manager_.LineupList()), (std::vector<int32_t>{12, 40}));
    EXPECT_EQ(manager_.LineupList()[0]->url_,
              String("market://details?id=store12&referrer=utm_source%3Dappli%26utm_medium%3Dhouse_ad"
                     "%26utm_content%3Dtitle_title%26utm_campaign%3Dbanner"));
    EXPECT_EQ(manager_.LineupList()[1]->url_, String("http://e/40"));
    EXPECT_EQ(manager_.LineupList()[1]->GetFileName(), String("gm40b.png"));

    // A bad list is abandoned whole: a final line break, a product id that is no number, a
    // missing field, an id that cannot index the counts.
    for (const char* bad : {"12\tE@http://x@@0@0,30\n", "x1\tE@http://x@@0@0,30", "12\tE@http://x@@0",
                            "-3\tE@http://x@@0@0,30", "12\tE@http://x@@0@0,30&7"}) {
        manager_.LoadLineupList(Packed(bad));
        EXPECT_EQ(Ids(manager_.LineupList()), (std::vector<int32_t>{12, 40})) << bad;
    }
}

TEST_F(LineupTest, WeightsAndPicks) {
    struct Case {
        int32_t id;
        const char* column;
        int32_t ratio;
    } const cases[] = {
        {12, "E@http://x@@0@0,30", 30},
        {12, "E@http://x@@0@0,30&88,-1&88,5", 5},  // the first pair naming the running app with a weight
        {12, "E@http://x@@0@88,30&77,5", 30},       // the first pair's id is never compared
        {12, "E@http://x@@0@0,-7", 0},
        {12, "E@@@0@0,30", 0},                      // no address
        {99, "E@http://x@@0@0,30", 0},              // not in the maker's list
        {88, "E@http://x@@0@0,30", 0},              // the running app itself
    };
    for (const Case& c : cases) {
        LineupData d;
        d.Load(c.id, c.column);
        EXPECT_EQ(d.GetRatio(), c.ratio) << c.column;
    }
    struct Pick {
        std::vector<int32_t> weights;
        int32_t r, index;
    } const picks[] = {{{30, 10}, 29, 0},         {{30, 10}, 30, 1},  {{0, 10}, 0, 1},
                       {{10000030, 10}, 10000029, 0}, {{10000030, 10}, 10000030, 1}};
    for (const Pick& p : picks)
        EXPECT_EQ(LineupManager::PickIndex(p.weights, p.r), p.index) << p.r;
}

TEST_F(LineupTest, SelectionRefreshesCachesAndCounts) {
    Archive("12\tJ@http://a@@0@0,1", {});
    const std::string list = "12\tJ@http://a@@0@0,30\tE@http://a@@0@0,30\n40\tJ@http://b@@2@0,30\tE@http://b@x@2@0,30";
    Route("lineup.php", [&](const Call& c) {
        if (c.plain.at("mode") == "list") return OkBlocks({Text(Packed(list)), "stamp2"});
        return OkBlocks({"png of " + c.plain.at("files")});
    });
    // 40 has never been shown and has priority: it weighs 10,000,030 and wins any r below that.
    manager_.SetRandomForTest([](int32_t total) {
        EXPECT_EQ(total, 10000060);
        return 100;
    });
    manager_.Start(1);
    EXPECT_EQ(Ids(manager_.ShowLineups()), (std::vector<int32_t>{40}));
    ASSERT_GE(manager_.ShowCounts().size(), 41u);
    EXPECT_EQ(manager_.ShowCounts()[40], 1);
    EXPECT_EQ(Text(LineupManager::GetPreferences("update.txt")), "stamp2");
    EXPECT_EQ(Text(LineupManager::GetPreferences("gm40x.png")), "png of gm40x.png");
    EXPECT_EQ(CallsTo("lineup.php")[0].plain.count("time"), 0u);  // no stamp yet: none sent

    // The next selection sends the stamp back and finds the banner in the cache.
    manager_.SetRandomForTest([](int32_t total) {
        EXPECT_EQ(total, 60);  // 40 has been shown: no priority any more
        return 0;
    });
    manager_.Start(1);
    EXPECT_EQ(Ids(manager_.ShowLineups()), (std::vector<int32_t>{12}));
    EXPECT_EQ(CallsTo("lineup.php")[2].plain.at("time"), "stamp2");

    // A list where nothing may be shown chooses nothing and keeps the last choice.
    Route("lineup.php", OkBlocks({Text(Packed("12\tJ@http://a@@0@0,0\tE@http://a@@0@0,0")), "stamp3"}));
    manager_.Start(1);
    EXPECT_EQ(Ids(manager_.ShowLineups()), (std::vector<int32_t>{12}));

    // The counts survive a save; each saturates at 255 in its byte.
    LineupManager other;
    other.Load(manager_.Write());
    EXPECT_EQ(other.ShowCounts(), manager_.ShowCounts());
    EXPECT_EQ(other.ShowCounts()[12], 1);
    const ByteArray block = ByteArray::CopyOf(std::string_view("\x00\x02\x05", 3));  // two counts, one byte
    EXPECT_THROW(other.Load(block), tfw::IOException);
    EXPECT_EQ(other.ShowCounts(), manager_.ShowCounts());
}

TEST_F(LineupTest, CountsSaturateInTheirByte) {
    Archive("12\tJ@http://a@@0@0,30", {"gm12.png"});
    tfw::Config::TOVRA_HOST = "";  // no service: the packaged list and banner serve
    int32_t shown = 0;
    for (int i = 0; i < 300; ++i) {
        manager_.Start(1);
        shown = manager_.ShowCounts().at(12);
    }
    EXPECT_EQ(shown, 255);
    EXPECT_EQ(static_cast<uint8_t>(manager_.Write()[14]), 255);
}

TEST_F(LineupTest, BannerNamesFromTheServiceCannotLeaveTheFolder) {
    Archive("", {});
    const std::string list = "12\tJ@http://a@/../../escape@0@0,30\tE@http://a@/../../escape@0@0,30";
    Route("lineup.php", [&](const Call& c) {
        if (c.plain.at("mode") == "list") return OkBlocks({Text(Packed(list)), "s"});
        return OkBlocks({"evil"});
    });
    manager_.SetRandomForTest([](int32_t) { return 0; });
    manager_.Start(1);
    EXPECT_TRUE(manager_.ShowLineups().empty());  // refused: not shown
    EXPECT_EQ(CallsTo("lineup.php").size(), 1u);  // and never asked for
    EXPECT_FALSE(std::filesystem::exists(root_ / "data" / "files" / "escape.png"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "data" / "escape.png"));

    std::filesystem::remove(root_ / "assets" / "Data" / LineupManager::kArchive);
    manager_.Start(1);  // no packaged archive: the selection stops before asking
    EXPECT_EQ(CallsTo("lineup.php").size(), 1u);
}

}  // namespace
}  // namespace servicetest
