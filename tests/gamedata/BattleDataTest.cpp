// Battle characters, actions and attacks: the shared and own action look-ups, the animation
// frame, the block-1 record and the rows refused at load.

#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "gamedata/TableException.h"

namespace tables_test {
namespace {

// Builds one battleData.txt line of 21 columns. Frames and times are parallel lists in columns 5
// and 6, and the flag is the last column. The default times are running totals, not lengths: each
// of the three frames lasts 4.
tfw::String ActLine(int id, int chara, int actId, int animeId, int flag, const std::string& frames = "0&1&2",
                    const std::string& times = "4&8&12") {
    return Line({std::to_string(id),
                 "act",
                 std::to_string(chara),
                 std::to_string(actId),
                 std::to_string(animeId),
                 frames,
                 times,
                 "0",
                 "0",
                 "0",
                 "0",
                 "1",
                 "0",
                 "0",
                 "0",
                 "0",
                 "0",
                 "0",
                 "0",
                 "0",
                 std::to_string(flag)},
                {});
}

class BattleDataTest : public TablesTest {
protected:
    BattleDataTest() {
        charas = Make<ActChara>("battleChara.txt", {CharaLine(0, {{13, "1"}}), CharaLine(1), CharaLine(2)});
        // This single attack row has damage 40 in column 5, the value read back through
        // GetAttackData below.
        attacks = Make<AttackData>(
            "attackData.txt",
            {Line({"0", "punch", "2", "3", "1", "40", "-5", "0", "20", "10", "1", "2", "1"}, {})});
        // Action 10 exists only as a shared hit reaction; action 20's first row is character
        // 1's own; character 0 has its own 20 further down; action 30 is character 2's alone.
        acts = Make<ActData>(
            "battleData.txt",
            {ActLine(0, 1, 20, 200, 0), ActLine(1, 0, 10, 100, ActData::FLAG_YARARE),
             ActLine(2, 0, 20, 201, ActData::FLAG_ATKGUARD_MOVEDATA), ActLine(3, 2, 30, 300, 0)});
    }
};

TEST_F(BattleDataTest, SharedAndOwnActionLookUps) {
    struct Case {
        int32_t chara, actId;
        int32_t row;  // -1: no action
    };
    // Row 1 names character 0, but FLAG_YARARE shares it, so characters 1 and 2 find action 10
    // too. Without that flag a row serves its own character only: character 2 gets nothing for
    // action 20. An unknown action 99 and an unknown character 7 give null, not an error.
    for (Case c : {Case{0, 10, 1}, Case{1, 10, 1}, Case{2, 10, 1}, Case{0, 20, 2}, Case{1, 20, 0},
                   Case{2, 20, -1}, Case{0, 30, -1}, Case{2, 30, 3}, Case{0, 99, -1}, Case{7, 20, -1}}) {
        ActData* a = ActData::GetActData(c.chara, c.actId);
        EXPECT_EQ(a ? a->id_ : -1, c.row) << c.chara << "/" << c.actId;
    }
    // The look-up by animation follows the same sharing rule: animation 100 belongs to the shared
    // row, while 200 is character 1's own and stays hidden from character 0.
    EXPECT_EQ(ActData::GetActDataFromAnime(2, 100)->id_, 1);
    EXPECT_EQ(ActData::GetActDataFromAnime(0, 201)->id_, 2);
    EXPECT_EQ(ActData::GetActDataFromAnime(0, 200), nullptr);
    EXPECT_EQ(ActData::actData_atkGuardMoveData, acts[2].get());
    EXPECT_EQ(ActData::ActDataList().size(), 3u);
    EXPECT_EQ(ActData::ActDataListYarare().size(), 1u);
    EXPECT_EQ(acts[0]->GetAttackData().atk_damage_, 40);
    EXPECT_EQ(ActChara::GetActChara(2).id_, 2);
}

// A frame is shown until its time is reached, so with times 4, 8, 12 frame 0 covers 0 to 3 and
// frame 1 covers 4 to 7. The last time is the length of the loop: 12 starts again at frame 0, and
// 17 - 12 = 5 gives frame 1.
TEST_F(BattleDataTest, AnimationFrameAtATime) {
    const ActData& a = *acts[0];
    struct Case {
        int32_t time, frame;
    };
    for (Case c :
         {Case{0, 0}, Case{3, 0}, Case{4, 1}, Case{5, 1}, Case{11, 2}, Case{12, 0}, Case{13, 0}, Case{17, 1}})
        EXPECT_EQ(a.GetFrameAt(c.time), c.frame) << c.time;
}

TEST_F(BattleDataTest, CharacterProgressAndItsRecord) {
    for (auto& c : charas)
        c->NewGame();
    EXPECT_EQ(charas[0]->state_, 1);
    EXPECT_FALSE(charas[0]->new_);
    EXPECT_EQ(charas[1]->state_, 0);
    // Going from 0 straight to 2 marks a character as new, whereas the same step leaves a facility
    // kind unmarked.
    charas[1]->ChangeState(2);
    EXPECT_TRUE(charas[1]->new_);
    charas[1]->winNum_ = 0x01020304;
    charas[1]->isAchivePerfect_ = true;
    // Eight bytes, high byte first: state in 2, new mark in 1, wins in 4, perfect mark in 1. Three
    // characters therefore fill the 24 bytes checked at the end.
    EXPECT_EQ(Record(*charas[1]), (std::vector<uint8_t>{0, 2, 1, 1, 2, 3, 4, 1}));
    const tfw::ByteArray block = SerializeRows(charas);
    // The rows go through NewGame again before the block is read back into them.
    for (auto& c : charas)
        c->NewGame();
    DeserializeRows(charas, block.Span(), u"battleChara.txt");
    EXPECT_EQ(charas[1]->winNum_, 0x01020304);
    EXPECT_EQ(SerializeRows(charas).Span().size(), 24u);
}

TEST_F(BattleDataTest, RowsTheFightCannotUseAreRefused) {
    // Column 3 must be above 0, so both zero and a negative number are refused.
    EXPECT_THROW(Make<ActChara>("battleChara.txt", {CharaLine(0, {{3, "0"}})}), TableException);
    EXPECT_THROW(Make<ActChara>("battleChara.txt", {CharaLine(0, {{3, "-4"}})}), TableException);
    // Frames and times must pair up, there must be at least one frame, and the total time must be
    // above 0, because GetFrameAt wraps the time at that total.
    EXPECT_THROW(Make<ActData>("battleData.txt", {ActLine(0, 0, 1, 1, 0, "0&1", "4")}), TableException);
    EXPECT_THROW(Make<ActData>("battleData.txt", {ActLine(0, 0, 1, 1, 0, "", "")}), TableException);
    EXPECT_THROW(Make<ActData>("battleData.txt", {ActLine(0, 0, 1, 1, 0, "0", "0")}), TableException);
    // Three columns are too few for an attack; the row in the fixture has thirteen.
    EXPECT_THROW(Make<AttackData>("attackData.txt", {Line({"0", "a", "1"}, {})}), TableException);
}

}  // namespace
}  // namespace tables_test
