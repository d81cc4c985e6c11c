// Machine parameters, ratings and records.

#include "store/GameMachineFixture.h"

namespace game::test {
namespace {

using GM = GameMachine;
constexpr int32_t Q = BaseGameData::PARAM_QUALITY, D = BaseGameData::PARAM_DIFFICULT,
                  C = BaseGameData::PARAM_CHARM, P = BaseGameData::PARAM_PRICE,
                  U = BaseGameData::PARAM_UPKEEP;

// The level moves quality and difficulty in opposite directions, and the kind decides which one
// rises. From level 0 to 4 a video game goes from quality 200 and difficulty 30 to 30 and 200,
// while a medal game runs the other way. Level 2 leaves both at 100.
TEST_F(MachineTest, LevelFactorsByInfoType) {
    struct Case {
        int32_t kind;
        int32_t level;
        int32_t quality;
        int32_t difficulty;
    };
    const Case cases[] = {
        {kVideo, 0, 200, 30}, {kVideo, 1, 150, 70}, {kVideo, 2, 100, 100}, {kVideo, 3, 70, 150},
        {kVideo, 4, 30, 200}, {kMedal, 0, 30, 200}, {kMedal, 4, 200, 30},  {kCrane, 1, 70, 150},
        {kCrane, 4, 200, 30}, {kBench, 0, 200, 30},
    };
    int32_t i = 0;
    for (const Case& c : cases) {
        // Eight machines fill a row and the rows are two apart, because a medal game also covers
        // the cell above its base cell and the machines of earlier cases stay where they are.
        GM& m = Place(c.kind, i % 8, 1 + 2 * (i / 8));
        ++i;
        m.SetGameDifficult(c.level);
        m.UpdateParam();
        EXPECT_EQ(m.GetParam(Q), c.quality) << "kind " << c.kind << " level " << c.level;
        EXPECT_EQ(m.GetParam(D), c.difficulty) << "kind " << c.kind << " level " << c.level;
    }
}

TEST_F(MachineTest, CornersPrizeRaisesAndCaps) {
    // Each entry gives the corner id, its charm raise and its price raise. Corner 41 is listed but
    // counts only once its bit is set, near the end of the test.
    world.corners = {{3, 5, 40}, {40, 7, 100}, {41, 1000, 1000}};
    GM& video = Place(kVideo, 0, 0);
    GM& medal = Place(kMedal, 1, 5);
    for (GM* m : {&video, &medal}) {
        // Corner ids are packed 32 to a word, so id 3 is bit 3 of word 0 and id 40 is bit 8 of
        // word 1.
        m->spCornerFlag_[0] = 1 << 3;
        m->spCornerFlag_[1] = 1 << 8;  // corner 40
        m->UpdateParam();
    }
    EXPECT_EQ(video.GetParam(C), 100 + 5 + 7);
    EXPECT_EQ(video.GetParam(P), 100 + 40 + 100);
    // A medal game takes 30 % of the price effect.
    EXPECT_EQ(medal.GetParam(P), 100 + 12 + 30);
    // Two corners cut the upkeep by 10 %.
    EXPECT_EQ(video.GetParam(U), 90);

    // The crane's prize raises the difficulty before the level factor.
    world.items[3] = {3, {50, 20}};
    GM& crane = Place(kCrane, 2, 0);
    crane.ufoItem_ = 3;
    crane.UpdateParam();
    EXPECT_EQ(crane.GetParam(D), 150);
    EXPECT_EQ(crane.GetParam(P), 120);
    // The order of the two steps shows here: (100 + 50) x 30 % is 45, whereas scaling first and
    // adding the prize afterwards would give 30 + 50 = 80.
    crane.SetGameDifficult(4);
    crane.UpdateParam();
    EXPECT_EQ(crane.GetParam(D), 45);  // 150 x 30 %

    // Raises are held within 0 and the cap, parameters at the caps.
    video.AddParam(C, -500);
    EXPECT_EQ(video.paramUp_[C], 0);
    video.AddParam(C, 5000);
    EXPECT_EQ(video.paramUp_[C], 999);
    // The raise has its own cap and so has the sum: 100 + 12 + 999 would be 1111, but the
    // parameter stops at 999.
    EXPECT_EQ(video.GetParam(C), 999);
    EXPECT_EQ(video.GetVirtualUpParam(P, 20000), 9900);
    video.spCornerFlag_[1] |= 1 << 9;  // corner 41 too
    video.UpdateParam();
    // 100 + 40 + 100 + 1000. The raise of 20000 tried through GetVirtualUpParam left no trace, or
    // the price would be at its cap of 9900.
    EXPECT_EQ(video.GetParam(P), 1240);
}

TEST_F(MachineTest, NeighboursAndTheUpkeepCut) {
    GameData& own = Title(kBench, {100, 100, 100, 100, 345});
    GM& m = GM::Build(own, {2, 2}, 0, 0);
    // A corner without raises isolates the upkeep cut: one corner takes 5 %, and 5 % of 345 is 17
    // after rounding down.
    world.corners = {{0, 0, 0}};
    m.spCornerFlag_[0] = 1;
    m.UpdateParam();
    EXPECT_EQ(m.GetParam(U), 320);  // 345 - 17 = 328, then in tens

    m.spCornerFlag_[0] = 0;
    own.param_[U] = 100;
    const int32_t around[] = {10, 20, 30};
    for (int32_t i = 0; i < 3; ++i) {
        GameData& t = Title(kBench);
        t.upKeepAround_ = around[i];
        GM::Build(t, {3 + i, 2}, 0, 0);
    }
    // The area is keyed by the machine's base cell and includes that cell and the empty cell (6,
    // 2), so the expected value is 100 + 10 + 20 + 30.
    world.areas[{2, 2}] = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}};
    m.UpdateParam();
    EXPECT_EQ(m.GetParam(U), 160);  // its own cell never counts, an empty cell neither

    // A two-cell machine in the area counts once per covered cell.
    GameData& wide = Title(kMedal);
    wide.upKeepAround_ = 5;
    // From base cell (6, 3) this machine also covers (6, 2), which was empty until now. With both
    // cells in the area its 5 counts twice, 160 + 10.
    GM::Build(wide, {6, 3}, 0, 0);
    world.areas[{2, 2}].push_back({6, 3});
    m.UpdateParam();
    EXPECT_EQ(m.GetParam(U), 170);
}

TEST_F(MachineTest, UpkeepCutByCornerCount) {
    // The first two corners cut 5 % each and later ones 3 % each: 31 corners give 10 + 29 x 3 =
    // 97. The cut stops at 100, where 40 corners would otherwise reach 124.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},  {1, 5},   {2, 10},   {3, 13},
                                                 {4, 16}, {31, 97}, {32, 100}, {40, 100}};
    GM& m = Place(kBench, 0, 0);
    for (auto [corners, cut] : cases) {
        world.corners.clear();
        m.spCornerFlag_ = {};
        for (int32_t i = 0; i < corners; ++i) {
            world.corners.push_back({i * 7, 0, 0});  // ids spread over the words
            // The shift is done unsigned because corner 63 needs bit 31, the sign bit of its word.
            m.spCornerFlag_[static_cast<size_t>(i * 7 / 32)] |= static_cast<int32_t>(1u << (i * 7 % 32));
        }
        EXPECT_EQ(m.GetUpkeepCutRate(), cut) << corners << " corners";
    }
}

TEST_F(MachineTest, DifficultyRating) {
    struct Case {
        int32_t kind;
        int32_t difficulty;  // param_ as set
        int32_t level;
        int32_t rating;
    };
    // At level 2 the video cases fit 150 + 400 x difficulty / 1000 with the difficulty held within
    // 0 and 1000: 500 gives 350, -5 gives 150 and 2000 gives 550. Levels -1 and 5 rate like 0 and
    // 4, and a crane at level 0 rates like a video game at level 4.
    const Case cases[] = {
        {kVideo, 500, 2, 350},  {kCrane, 500, 2, 350}, {kVideo, 500, 0, 50},   {kCrane, 500, 0, 650},
        {kVideo, 500, 4, 650},  {kCrane, 500, 4, 50},  {kVideo, -5, 2, 150},   {kVideo, 2000, 2, 550},
        {kVideo, 500, -1, 50},  {kVideo, 500, 5, 650}, {kCrane, 500, -1, 650}, {kCrane, 500, 5, 50},
        {kMedal, 1000, 1, 775},
    };
    int32_t i = 0;
    for (const Case& c : cases) {
        GM& m = Place(c.kind, i % 8, 1 + 2 * (i / 8));
        ++i;
        // The value goes straight into param_ and no UpdateParam follows, so the rating is taken
        // from exactly this number.
        m.param_[D] = c.difficulty;
        m.SetGameDifficult(c.level);
        EXPECT_EQ(m.GetGameMachineDifficultEva(), c.rating)
            << "kind " << c.kind << " d " << c.difficulty << " l " << c.level;
    }
}

TEST_F(MachineTest, SelectionWeight) {
    GM& m = Place(kVideo, 0, 0);
    MachineWorld::Person& p = world.AddPerson(4);
    m.SetHumanSelectRateValue(4, true);
    EXPECT_EQ(m.selectRateValue, 10);

    m.param_[D] = 1000;                                                     // rating 1000
    m.param_[C] = 0;                                                        // rating 0
    UserData::storePopularData_[UserData::STOREPOPULAR_GENE00 + 2] = 5000;  // held at 1000
    UserData::storePopularData_[UserData::STOREPOPULAR_GENDER00 + 1] = 400;
    p.generation = 2;
    p.gender = 1;
    struct Case {
        std::array<int32_t, 4> weights;
        int32_t value;
    };
    // The result is the weighted mean of the difficulty, charm, generation and gender ratings,
    // divided by 10. Equal weights give (1000 + 0 + 1000 + 400) / 4 = 600, so 60; weights 3 and 1
    // give 3000 / 4 = 750, so 75.
    const Case cases[] = {
        {{1, 0, 0, 0}, 100}, {{0, 1, 0, 0}, 0},  {{0, 0, 1, 0}, 100}, {{0, 0, 0, 1}, 40},
        {{1, 1, 1, 1}, 60},  {{3, 1, 0, 0}, 75}, {{0, 0, 0, 0}, 0},  // no positive total: no pull
    };
    for (const Case& c : cases) {
        p.weights = c.weights;
        m.SetHumanSelectRateValue(4, false);
        EXPECT_EQ(m.selectRateValue, c.value);
    }
    m.gameData_->flagInfo_ = GameData::FLAGINFO_DEVELDATA;
    m.SetHumanSelectRateValue(4, true);
    // The person's weights are still all zero, which would yield 0, so this 60 is the fixed weight
    // of a title with this flag, in place of the 10 seen above.
    EXPECT_EQ(m.selectRateValue, 60);
    p.generation = 6;
    EXPECT_THROW(m.SetHumanSelectRateValue(4, false), tfw::ArgumentOutOfRangeException);

    // The fixed weight is drawn per candidate: one number each time, true about 70 % of them.
    const uint64_t before = GameUtil::RandomCount();
    int32_t fixed = 0;
    for (int32_t i = 0; i < 10000; ++i)
        fixed += GM::DrawSelectFixed() ? 1 : 0;
    EXPECT_EQ(GameUtil::RandomCount() - before, 10000u);
    // The tolerance is about five standard deviations, since the square root of 10000 x 0.7 x 0.3
    // is near 46.
    EXPECT_NEAR(fixed, 7000, 230);
}

TEST_F(MachineTest, RecordsPopularityAndExperience) {
    GM& m = Place(kVideo, 0, 0);
    m.RecordAddValue(300, 0);
    m.RecordAddValue(200, 11);
    m.RecordSubValue(50, 11);
    EXPECT_EQ(m.GetRecordIncome(false), 450);
    // The total takes in the 300 and 200 but not the 50 subtracted, and the reset below leaves it
    // alone.
    EXPECT_EQ(m.GetRecordIncome(true), 500);
    m.RecordReset();
    EXPECT_EQ(m.GetRecordIncome(false), 0);
    EXPECT_EQ(m.GetRecordIncome(true), 500);
    EXPECT_THROW(m.RecordAddValue(1, 12), std::out_of_range);
    m.recordsTotal_ = 2147483600;
    m.RecordAddValue(1000, 1);  // saturates instead of overflowing
    EXPECT_EQ(m.recordsTotal_, 2147483647);

    m.AddPopular(990);
    m.AddPopular(20);
    EXPECT_EQ(m.popular_[0], 1000);
    // Only the stored value is held at 1000; what GetPopular returns may lie above it.
    EXPECT_EQ(m.GetPopular(), 1007);

    // Experience: 1 at rating 0, 225 for a video game at level 4 and rating 1,000.
    m.param_[D] = 0;
    EXPECT_EQ(m.GetAddExp(), 1);
    m.param_[D] = 1000;
    m.SetGameDifficult(4);
    EXPECT_EQ(m.GetAddExp(), 225);
    GM& medal = Place(kMedal, 2, 5);
    medal.param_[D] = 1000;
    medal.SetGameDifficult(4);
    EXPECT_EQ(medal.GetAddExp(), 75);
}

}  // namespace
}  // namespace game::test
