/*
 * Checks how a level and network pick the asset lists to load from a small XML table. Table builds
 * the document, AssetPri loads it, and GetAssetsInLevelAndNetwork uses the network as the policy's
 * player type, returning one entry for each level its rules yield. The table remembers the last
 * request, so the order of calls within a test matters. Levels reduces a result to its level
 * numbers for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exception.h"
#include "online/config/XmlElement.h"
#include "online/resources/AssetPri.h"

namespace onlinetest {
namespace {

using online::XmlElement;
using online::ResAssetBundle::AssetPri;
using tfw::String;

// Levels 1-9 and 98-100, each with one asset named after it (level 5 with two).
std::string Table(const std::string& policies) {
    std::string xml = "<Packages><Policys>" + policies + "</Policys>";
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 98, 99, 100}) {
        const std::string l = std::to_string(level);
        xml += "<Package Level=\"" + l + "\"><Asset FileName=\"a" + l + "\"/>" +
               (level == 5 ? "<Asset FileName=\"b5\"/>" : "") + "</Package>";
    }
    return xml + "</Packages>";
}

// Each entry must map exactly one level to its asset names, so the first key stands for the whole
// entry.
std::vector<int> Levels(const AssetPri::Sequence& seq) {
    std::vector<int> levels;
    for (const auto& entry : seq) {
        EXPECT_EQ(entry.size(), 1u);
        levels.push_back(entry.begin()->first);
    }
    return levels;
}

TEST(AssetPriTest, RulesGiveTheirLevelsInPolicyOrder) {
    struct Case {
        const char* rules;
        int p3, p4, p5, level;
        std::vector<int> levels;
    };
    // Rule 2 gives the current level, rule 3 levels 1 up to its count, rule 4 levels from 100
    // down, and rule 5 the neighbours without the level itself. At level 7 a rule 5 count of 4
    // gives 5, 6, 8, 9; an odd count gives one fewer below, so 5 at level 5 gives 4, 6, 7.
    const std::vector<Case> cases = {
        {"2#3#5", 2, 0, 4, 7, {7, 1, 2, 5, 6, 8, 9}},
        {"4", 0, 3, 0, 7, {100, 99, 98}},
        {"1#2", 5, 5, 5, 3, {3}},
        {"3#3", 2, 0, 0, 9, {1, 2, 1, 2}},
        {"5", 0, 0, 5, 5, {4, 6, 7}},
        {"5", 0, 0, 3, 5, {6}},
        {"5", 0, 0, 2, 5, {4, 6}},
        {"5#5", 0, 0, 1, 5, {}},
        {"5", 0, 0, -5, 5, {}},
        {"3#4", 0, -1, 0, 5, {}},
        {"", 9, 9, 9, 5, {}},  // the single rule 0
    };
    for (const Case& c : cases) {
        AssetPri pri;
        pri.Load(XmlElement::Parse(String::FromUtf8(
            Table("<P PlayerType=\"0\" PolicyCollection=\"" + std::string(c.rules) + "\" Policy3Num=\"" +
                  std::to_string(c.p3) + "\" Policy4Num=\"" + std::to_string(c.p4) + "\" Policy5Num=\"" +
                  std::to_string(c.p5) + "\"/>"))));
        EXPECT_EQ(Levels(pri.GetAssetsInLevelAndNetwork(c.level, 0, {})), c.levels) << c.rules;
    }
}

TEST(AssetPriTest, SequencesHoldCopiesAndRepeatRequestsReturnTheCallersList) {
    AssetPri pri;
    pri.Load(XmlElement::Parse(String::FromUtf8(
        Table("<P PlayerType=\"1\" PolicyCollection=\"2\"/><P PolicyCollection=\"4\" Policy4Num=\"1\"/>"
              "<P PlayerType=\"0\" PolicyCollection=\"3\" Policy3Num=\"1\"/>"))));
    const AssetPri::Sequence mine = {AssetPri::Entry{{42, {u"mine"}}}};
    // A fresh table is at level 0, network 0: nothing is computed.
    EXPECT_EQ(Levels(pri.GetAssetsInLevelAndNetwork(0, 0, mine)), std::vector<int>{42});
    EXPECT_TRUE(pri.LinkedList().empty());

    // Network 1 selects the policy with PlayerType 1, whose rule 2 yields just level 5.
    AssetPri::Sequence got = pri.GetAssetsInLevelAndNetwork(5, 1, {});
    ASSERT_EQ(Levels(got), std::vector<int>{5});
    EXPECT_EQ(got.front().at(5), (std::vector<String>{u"a5", u"b5"}));
    got.front().at(5).push_back(u"changed");
    EXPECT_EQ(Levels(pri.GetAssetsInLevelAndNetwork(5, 1, mine)), std::vector<int>{42});
    // Network 2 takes the policy without a player type.
    EXPECT_EQ(Levels(pri.GetAssetsInLevelAndNetwork(5, 2, {})), std::vector<int>{100});
    // The request for network 2 in between makes this one count as new, so it is computed again;
    // two assets show that the push_back reached only the caller's copy.
    EXPECT_EQ(pri.GetAssetsInLevelAndNetwork(5, 1, {}).front().at(5).size(), 2u);
}

TEST(AssetPriTest, LaterElementsReplaceAndBadElementsStopTheReading) {
    AssetPri pri;
    pri.Load(XmlElement::Parse(
        String::FromUtf8("<Packages><Policys><P PlayerType=\"0\" PolicyCollection=\"3\" Policy3Num=\"2\"/>"
                         "<Q PlayerType=\"0\" PolicyCollection=\"2\"/></Policys>"
                         "<Package Level=\"1\"><Asset FileName=\"old\"/></Package>"
                         "<Package Level=\"1\"><Asset FileName=\"new\"/></Package>"
                         "<Package Level=\"2\"><Asset FileName=\"x\"/><Other/></Package>"
                         "<Package Level=\"3\"><Asset FileName=\"never\"/></Package></Packages>")));
    auto got = pri.GetAssetsInLevelAndNetwork(1, 0, {});
    ASSERT_EQ(Levels(got), std::vector<int>{1});  // the second policy replaced the first
    EXPECT_EQ(got.front().at(1), std::vector<String>{u"new"});
    // Reading ended at the Other element inside level 2, so level 3 was not stored. The requested
    // level is recorded even though the lookup throws, as the next check shows.
    EXPECT_THROW(pri.GetAssetsInLevelAndNetwork(3, 0, {}), tfw::KeyNotFoundException);
    EXPECT_EQ(pri.CurrentLevel(), 3);
    EXPECT_THROW(pri.GetAssetsInLevelAndNetwork(2, 1, {}), tfw::KeyNotFoundException);  // no policy "1"

    for (const char* bad :
         {"<Packages><Policys/></Packages>", "<Packages><Package Level=\"1\"/></Packages>"}) {
        EXPECT_THROW(pri.Load(XmlElement::Parse(String(bad))), tfw::FormatException) << bad;
    }
    // The failed loads left the earlier table in place. Level 1 on network 0 differs from the last
    // request, so it is computed rather than answered with the caller's empty list.
    EXPECT_EQ(pri.GetAssetsInLevelAndNetwork(1, 0, {}).front().at(1), std::vector<String>{u"new"});
}

}  // namespace
}  // namespace onlinetest
