// The event-progress painter on a recording graphics: the generation bonus window's row of persons,
// its lower panel opening downwards, the price rise of its second page, the cursor and its touch.

#include <gtest/gtest.h>

#include <string>

#include "windows/SubForm.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::SubForm;

class EventProgressDrawTest : public WindowFixture {
protected:
    static Lines Draw(SubForm& w) {
        WindowRecorder g;
        w.Draw_eventCommon(g, w.type_);
        return g.lines;
    }
    static Lines Only(const Lines& lines, const std::string& prefix) {
        Lines out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

TEST(EventProgressRowTest, TheGenerationRowWidensWithItsPersons) {
    const std::vector<std::pair<int32_t, std::array<int32_t, 2>>> cases = {
        {0, {120, 120}}, {1, {120, 120}}, {2, {95, 145}},  {3, {89, 151}},
        {6, {68, 172}},  {10, {40, 200}}, {11, {40, 200}}, {40, {40, 200}},
    };
    for (const auto& [n, span] : cases)
        EXPECT_EQ(SubForm::GenerationRowSpan(n), span) << n;
}

TEST_F(EventProgressDrawTest, TheGenerationBonusOpensItsPanelThenShowsThePriceRiseAndEndsWithItsTouch) {
    SubForm w(SubForm::TYPE_GENERATION_BONUSUP);
    w.value1_ = 2;
    w.value2_ = 1;  // threshold 100, price rise 30
    struct Case {
        int32_t page, frame;
        const char* clip;
        bool rise, sparkle;
    };
    const std::vector<Case> cases = {
        {0, 4, "clip @0,152 240x0", false, false},   {0, 22, "clip @0,152 240x28", false, false},
        {0, 40, "clip @0,152 240x58", false, false}, {1, 4, "clip @0,152 240x0", false, false},
        {1, 40, "clip @0,152 240x58", true, true},   {1, 51, "clip @0,152 240x58", true, true},
        {1, 52, "clip @0,152 240x58", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.frame));
        w.page_ = c.page;
        w.frame_ = c.frame;
        const Lines lines = Draw(w);
        EXPECT_EQ(Only(lines, "clip"), Lines{c.clip});
        const Lines top = Only(lines, "seb com:9 f3 @111,87");
        EXPECT_EQ(top.size(), c.rise ? 1u : 0u);
        EXPECT_EQ(Only(lines, "seb eff:3").size(), c.sparkle ? 1u : 0u);
        EXPECT_EQ(lines.back(), "touch 2 screen value 0");
        if (c.page == 0) {
            EXPECT_EQ(Only(lines, "text2"), Lines{"text2 '<co=0065ff>100</co>を突破しました!!' @120,186 a2"});
        } else {
            EXPECT_EQ(Only(lines, "text '上昇"), Lines{"text '上昇しました!!' @113,195 a17"});
            EXPECT_EQ(Only(lines, "seb com:9 f3 @89,195").size(), 1u);
        }
    }
    // A step outside the generation table shows a zero threshold rather than reading past it.
    w.page_ = 0;
    w.value2_ = 9;
    EXPECT_EQ(Only(Draw(w), "text2"), Lines{"text2 '<co=0065ff>0</co>を突破しました!!' @120,186 a2"});
}

}  // namespace
}  // namespace windowtest
