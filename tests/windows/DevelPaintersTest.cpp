// The development's white board on a recording graphics: the board, its label, its icon and the
// value of each mode (the title's development cost, the shown animation value); another mode draws
// nothing.

#include <gtest/gtest.h>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "windows/SubForm.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::SubForm;

class DevelPaintersTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Enough images for the status icons (247), and the plain digits.
        com_ = paintertest::MakePack("com", 300, {{11, 12, 7, 10}});
        app_->painters_->packs_.com = com_.get();
        auto kind = std::make_unique<game::BaseGameData>();
        kind->develCost_ = 240;
        kinds_.push_back(std::move(kind));
        game::GameTables t;
        t.baseGameData_ = &kinds_;
        before_ = game::GameTables::Bind(t);
    }
    void TearDown() override {
        game::GameTables::Bind(before_);
        WindowFixture::TearDown();
    }
    game::RowList<game::BaseGameData> kinds_;
    game::GameTables before_;
};

TEST_F(DevelPaintersTest, TheWhiteBoardShowsTheCostOrTheAnimationValue) {
    game::GameData title;
    title.baseGameDataId_ = 0;
    SubForm w(SubForm::TYPE_DEVEL_NV_ANIME_ITEM);
    w.gameData_ = &title;
    w.animeData_ = {1, 4, 60, 57};
    auto board = [&](int32_t mode) {
        WindowRecorder g;
        w.Draw_whiteBoard(g, mode);
        return g.lines;
    };
    const Lines frame = {"color 255,255,255",
                         "fill @34,70 56x38",
                         "color 0,0,0",
                         "rect @34,70 55x37",
                         "color #FF191933",
                         "text '開発' @62,74 a18",
                         "image com247 @39,88 src 32,0 16x16"};
    auto with = [&](Lines digits) {
        Lines all = frame;
        all.insert(all.end(), digits.begin(), digits.end());
        return all;
    };
    // The cost 240 and the shown value 57, centred on x 72 in the plain digits.
    EXPECT_EQ(board(SubForm::DRAW_WB_MODE_DEVELP2),
              with({"seb com:11 f2 @62,91", "seb com:11 f4 @69,91", "seb com:11 f0 @76,91"}));
    EXPECT_EQ(board(SubForm::DRAW_WB_MODE_DEVELP_ANIME),
              with({"seb com:11 f5 @65,91", "seb com:11 f7 @72,91"}));
    // Without a title of a known kind, or an animation record, the value is 0.
    w.gameData_ = nullptr;
    w.animeData_.clear();
    EXPECT_EQ(board(SubForm::DRAW_WB_MODE_DEVELP2), with({"seb com:11 f0 @69,91"}));
    EXPECT_EQ(board(SubForm::DRAW_WB_MODE_DEVELP_ANIME), with({"seb com:11 f0 @69,91"}));
    EXPECT_TRUE(board(2).empty());
    EXPECT_TRUE(board(-1).empty());
}

}  // namespace
}  // namespace windowtest
