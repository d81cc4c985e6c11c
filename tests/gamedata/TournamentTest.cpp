// Tournaments (rewards, month, level-ups, entry rule, side prize, exhibition set-up, block 7),
// tournament bonuses (conditions and the chain of windows, block 8) and rank-up terms (every
// condition kind and the rank rise).

#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "gamedata/TableException.h"

namespace tables_test {
namespace {

// The base constructor has already bound the lists, so filling them here is enough for them to be
// seen through the tables. Each test adds its own tms, bonuses or ranks.
class TournamentTest : public TablesTest {
protected:
    TournamentTest() { StandardTables(); }
    // The reference points into the current tms list. It must not be used after tms is assigned
    // again.
    TMData& T(int i) { return *tms.at(static_cast<size_t>(i)); }
};

TEST_F(TournamentTest, RewardsOfAWin) {
    tms = Make<TMData>("tm.txt",
                       {TmLine(0), TmLine(1, {{10, "a&b"}, {11, "0&1"}, {12, "100&50"}, {13, "0&1"}})});
    struct Heart {
        int32_t dispRank, single, pair;
    };
    // Row 0 has one opponent and row 1 has two; the second opponent adds 3 in each case. Ranks -2
    // and 0 both give 10, so a negative rank earns no less than rank 0.
    for (Heart c : {Heart{3, 15, 18}, Heart{9, 20, 23}, Heart{-2, 10, 13}, Heart{0, 10, 13}}) {
        T(0).dispRank_ = T(1).dispRank_ = c.dispRank;
        EXPECT_EQ(T(0).GetTournamentVictoryHeart(), c.single) << c.dispRank;
        EXPECT_EQ(T(1).GetTournamentVictoryHeart(), c.pair) << c.dispRank;
    }
    EXPECT_TRUE(T(0).IsOneMatch());
    EXPECT_FALSE(T(1).IsOneMatch());

    struct Popular {
        int32_t add, wins, result;
    };
    // The first win pays the full value, at least 1. The cases with earlier wins fit half the
    // value held between 1 and 9: 10 gives 5, 30 gives 15 and is cut to 9, and 1 gives 0 and is
    // raised to 1.
    for (Popular c : {Popular{30, 0, 30}, Popular{30, 1, 9}, Popular{1, 1, 1}, Popular{45, 3, 9},
                      Popular{10, 1, 5}, Popular{0, 0, 1}}) {
        T(0).addPopular_ = c.add;
        T(0).tm_[TMData::TM_VICTORYNUM] = c.wins;
        EXPECT_EQ(T(0).GetTournamentVictoryAddPopular(), c.result) << c.add << "/" << c.wins;
    }
    EXPECT_EQ(T(0).GetTournamentVictoryMoney(), 5000);
    // The boss level is held to 0 to 1000, so 1500 reads as 1000 and -3 as 0. GetTMLv has no such
    // upper limit and adds the level-up sum: 1500 + 20 = 1520. With true the expected 34 equals
    // (-3 + 20) * 2.
    T(1).ntmLv_ = {1500, -3};
    EXPECT_EQ(T(1).GetTournamentBossLv(), 1000);
    EXPECT_EQ(T(1).GetTournamentBossLv(1), 0);
    T(1).tm_[TMData::TM_LVUP_ADD_SUM] = 20;
    EXPECT_EQ(T(1).GetTMLv(0, false), 1520);
    EXPECT_EQ(T(1).GetTMLv(1, true), 34);
    T(1).dispRank_ = 2;
    EXPECT_EQ(T(1).GetDispRank(), 2);
    // A negative dispRank_ makes the rank follow from the level, while the 2 above was returned as
    // stored.
    T(1).dispRank_ = -1;
    T(1).ntmLv_ = {680, 0};
    EXPECT_EQ(T(1).GetDispRank(), 4);  // 680 + 20 = 700 lies in rank index 4
}

TEST_F(TournamentTest, MonthLevelUpsAndEntry) {
    tms = Make<TMData>("tm.txt", {TmLine(0)});
    TMData& t = T(0);
    struct Month {
        int32_t month, tmMonth;
    };
    // World months count from 0 and the result is the last month of the quarter, counted from 1:
    // month 8 gives 8 / 3 * 3 + 3 = 9. Month 12 wraps to the start of a year and gives 3 again.
    for (Month c : {Month{0, 3}, Month{2, 3}, Month{3, 6}, Month{8, 9}, Month{11, 12}, Month{12, 3}}) {
        world.month = c.month;
        EXPECT_EQ(t.GetTmMonth(), c.tmMonth) << c.month;
    }

    // Base 10 at no level-ups, 40 at twenty (held), never below 5; one draw of -3..+3.
    struct LvUp {
        int32_t lv, lvUpNum, lo, hi;
    };
    // With no level-ups, level 300 has base 30 and so the range 27 to 33, while levels 0 and 100
    // share base 10.
    for (LvUp c : {LvUp{100, 0, 7, 13}, LvUp{100, 20, 37, 43}, LvUp{0, 0, 7, 13}, LvUp{300, 0, 27, 33}}) {
        t.ntmLv_ = {c.lv};
        t.tm_[TMData::TM_LVUPNUM] = c.lvUpNum;
        // Each call draws anew, so the range is sampled twenty times instead of comparing one
        // fixed value.
        for (int i = 0; i < 20; ++i) {
            const int32_t v = t.GetTMLvUpAddValue();
            EXPECT_TRUE(v >= c.lo && v <= c.hi && v >= 5) << c.lv << "/" << c.lvUpNum << ": " << v;
        }
    }
    t.tm_[TMData::TM_LVUPNUM] = 1;
    t.tm_[TMData::TM_REVENGENUM] = 2;
    EXPECT_TRUE(t.IsRevenge());
    // The same counters no longer make a revenge once the type changes, so the type alone decides
    // here.
    t.type_ = TMData::TYPE_ASSCOCIATION;
    EXPECT_FALSE(t.IsRevenge());

    GuestData& g = *guests[1];  // generation 0, gender 1
    struct Entry {
        int32_t type;
        std::vector<int32_t> values;
        bool admitted;
    };
    // Type -1 admits without looking at the list. Type 0 compares the generation with every entry,
    // so {2, 0} admits generation 0 and an empty list admits nobody. Type 1 does the same with the
    // gender. Type 5 refuses this guest even though the list holds 0 and 1.
    for (const Entry& c : {Entry{-1, {}, true}, Entry{0, {}, false}, Entry{0, {2, 0}, true},
                           Entry{1, {0}, false}, Entry{1, {1}, true}, Entry{5, {0, 1}, false}}) {
        t.entry_type_ = c.type;
        t.entry_value_ = c.values;
        EXPECT_EQ(t.IsEntryAble(g), c.admitted) << c.type;
    }
}

TEST_F(TournamentTest, SidePrize) {
    // Setting() must follow each change to items, since the trophy lookup depends on what it
    // prepares. Item 1 carries the 8 in column 26 and becomes the trophy.
    items = Make<ItemData>("item.txt", {ItemLine(0), ItemLine(1, {{26, "8"}})});
    ItemData::Setting();
    tms = Make<TMData>("tm.txt",
                       {TmLine(0, {{2, "2"}}), TmLine(1, {{19, "2"}}), TmLine(2, {{18, "1,5&36,2&27,9"}}),
                        TmLine(3, {{18, "27,9&37"}}), TmLine(4, {{18, "1,2"}})});
    using Info = std::array<int32_t, 4>;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(T(0).GetSubPrizeInfo(), (Info{TMData::SUBPRIZEINFOTYPE_TROPHY, 3, 1, 0}));
    EXPECT_EQ(T(1).GetSubPrizeInfo(), (Info{TMData::SUBPRIZEINFOTYPE_GUEST, 26, 2, 0}));
    // Statements are tried from left to right and the first usable one wins: 1,5 is passed over,
    // 36,2 names facility kind 2 with icon 100 + 2 = 102, and 27,9 is never reached.
    EXPECT_EQ(T(2).GetSubPrizeInfo(), (Info{TMData::SUBPRIZEINFOTYPE_GAMEDATA, 6, 102, 0}));
    // The 9 hearts land in the last slot. The next check relies on this call coming directly
    // before it, as the result array is shared between calls.
    EXPECT_EQ(T(3).GetSubPrizeInfo(), (Info{TMData::SUBPRIZEINFOTYPE_HEART, 18, 0, 9}));
    // No matching statement: kind -1, the rest as the last call left it.
    EXPECT_EQ(T(4).GetSubPrizeInfo(), (Info{-1, 18, 0, 9}));
    EXPECT_EQ(TMData::SUBPRIZEINFOTYPE_NAME[4], "満足");
    // Removes item 1, the trophy. Only the first slot is compared afterwards, because the others
    // may hold values from an earlier call.
    items.pop_back();
    ItemData::Setting();
    EXPECT_EQ(T(0).GetSubPrizeInfo()[0], -1);
    // Statement 36 needs a value after a comma; without it the row is already refused while
    // loading, not when the prize is asked for.
    EXPECT_THROW(Make<TMData>("tm.txt", {TmLine(0, {{18, "36"}})}), TableException);
}

TEST_F(TournamentTest, ExhibitionSetUpIsRepeatableAndNeedsCandidates) {
    guests[1]->tmExhibitionName_ = {"n0", "n1", "n2"};
    guests[2]->tmExhibitionName_ = {"m0"};
    tms = Make<TMData>(
        "tm.txt", {TmLine(0, {{2, "2"}, {5, "4"}, {12, "300"}}), TmLine(1, {{2, "2"}, {5, "6"}, {12, "900"}}),
                   TmLine(2, {{2, "1"}}), TmLine(3, {{12, "800"}})});
    // Makes row 3, at level 800, the only tournament already won, which sets the level range
    // expected below.
    T(3).tm_[TMData::TM_VICTORYNUM] = 1;
    struct Lv {
        int32_t level, rank;
    };
    // Only rows 0 and 1, with 2 in column 2, act as thresholds: the highest one reached gives its
    // column 5. Level 299 gives 0 although row 2 stands at level 100, so rows of other types don't
    // count.
    for (Lv c : {Lv{0, 0}, Lv{299, 0}, Lv{300, 4}, Lv{899, 4}, Lv{900, 6}})
        EXPECT_EQ(TMData::GetExhibitionLv(c.level), c.rank) << c.level;

    // No unlocked battle character: no opponent, nothing drawn from an empty pool.
    EXPECT_FALSE(TMData::SetTmData(T(2)));
    EXPECT_EQ(T(2).ntmPlayerName_, std::vector<tfw::String>{"boss"});
    // Unlocks both battle characters, without which the calls below would again return false.
    charas[0]->state_ = charas[1]->state_ = 1;

    // Both runs start from the same seed and must agree in name, guest, level and character. An
    // extra random draw that depends on state left by the first run would show up here.
    GameUtil::SetSeed(77);
    ASSERT_TRUE(TMData::SetTmData(T(2)));
    // A copy is needed, since the second SetTmData overwrites the same row.
    const TMData first = T(2);
    GameUtil::SetSeed(77);
    ASSERT_TRUE(TMData::SetTmData(T(2)));
    EXPECT_EQ(T(2).ntmPlayerName_, first.ntmPlayerName_);
    EXPECT_EQ(T(2).ntmGuestData_, first.ntmGuestData_);
    EXPECT_EQ(T(2).ntmLv_, first.ntmLv_);
    EXPECT_EQ(T(2).ntmChara_, first.ntmChara_);
    // Level from half the best won opponent (800) up to it; the rank follows the level.
    ASSERT_EQ(first.ntmLv_.size(), 1u);
    EXPECT_TRUE(first.ntmLv_[0] >= 400 && first.ntmLv_[0] <= 800);
    // The whole range 400 to 800 lies between the thresholds 300 and 900, so the rank is 4
    // whatever level was drawn.
    EXPECT_EQ(first.dispRank_, 4);
    const int32_t guest = first.ntmGuestData_[0];
    // Guests 1 and 2 are the ones given exhibition names above.
    EXPECT_TRUE(guest == 1 || guest == 2);

    // A general tournament without a win is left as it is.
    EXPECT_FALSE(TMData::SetTmData(T(0)) && T(0).type_ == TMData::TYPE_GENERAL);
    // Built straight from a line and not part of tms. Its level list still holds the default 100
    // afterwards, so the refused call changed nothing there.
    TMData general(TmLine(5));
    EXPECT_FALSE(TMData::SetTmData(general));
    EXPECT_EQ(general.ntmLv_, std::vector<int32_t>{100});
}

TEST_F(TournamentTest, RecordIs53BytesAndTheTableIsChecked) {
    tms = Make<TMData>("tm.txt", {TmLine(0, {{25, "1"}}), TmLine(1)});
    for (auto& t : tms)
        t->NewGame();
    // Column 25 gives the starting state. Starting at 1 doesn't mark the row as new, whereas the
    // later change to 2 does.
    EXPECT_EQ(T(0).state_, 1);
    EXPECT_FALSE(T(0).new_);
    T(1).ChangeState(2);
    EXPECT_TRUE(T(1).new_);
    T(1).meter_ = {7, 8};
    for (int i = 0; i < TMData::TM_MAX; ++i)
        T(1).tm_[static_cast<size_t>(i)] = i + 1;
    T(1).popular_ = 40000;
    // Numbers are big-endian: two bytes of state, one for new_ and four for each meter make 11.
    // Ten counters of four bytes and a two-byte popularity bring the record to 11 + 40 + 2 = 53.
    std::vector<uint8_t> expected = {0, 2, 1, 0, 0, 0, 7, 0, 0, 0, 8};
    for (uint8_t i = 1; i <= 10; ++i)
        expected.insert(expected.end(), {0, 0, 0, i});
    // The popularity is stored as a signed 16-bit number, so 40000 is held at 32767, or 7F FF,
    // instead of wrapping to a negative value.
    expected.insert(expected.end(), {0x7F, 0xFF});
    EXPECT_EQ(Record(T(1)), expected);
    const tfw::ByteArray block = SerializeRows(tms);
    EXPECT_EQ(block.Size(), 106);
    // Resets the rows first, so the values checked after loading must come from the block.
    for (auto& t : tms)
        t->NewGame();
    DeserializeRows(tms, block.Span(), u"tm.txt");
    EXPECT_EQ(T(1).tm_[9], 10);
    EXPECT_EQ(T(1).popular_, 32767);

    // A tournament needs at least one opponent, and its four opponent columns must have equal
    // lengths; the next two lines each lengthen just one of them.
    EXPECT_THROW(Make<TMData>("tm.txt", {TmLine(0, {{10, ""}, {11, ""}, {12, ""}, {13, ""}})}),
                 TableException);
    EXPECT_THROW(Make<TMData>("tm.txt", {TmLine(0, {{10, "a&b"}})}), TableException);
    EXPECT_THROW(Make<TMData>("tm.txt", {TmLine(0, {{12, "1&2"}})}), TableException);
}

// The arguments follow the column order. Prize type 0 gives num hearts and type 1 gives num pieces
// of item prizeId; flag sets the state after NewGame.
tfw::String BonusLine(int id, int type, int value, int chara, int prizeType, int prizeId, int num,
                      int flag = 0) {
    return Line(
        {std::to_string(id), "bonus", std::to_string(type), std::to_string(value), std::to_string(chara),
         std::to_string(prizeType), std::to_string(prizeId), std::to_string(num), std::to_string(flag)},
        {});
}

TEST_F(TournamentTest, BonusConditions) {
    tms = Make<TMData>("tm.txt", {TmLine(0), TmLine(1, {{25, "2"}})});
    bonuses = Make<TMBonusData>(
        "tmBonusData.txt",
        {BonusLine(0, 0, 3, 1, 0, 0, 5), BonusLine(1, 1, 0, 1, 0, 0, 5), BonusLine(2, 2, 0, 1, 0, 0, 5),
         BonusLine(3, 3, 0, 0, 0, 0, 5), BonusLine(4, 4, 0, 0, 0, 0, 5), BonusLine(5, 5, 0, 0, 0, 0, 5)});
    // Bonus ids equal their condition types in this test, so position i in the result is the
    // answer for type i.
    auto held = [this]() {
        std::vector<bool> v;
        for (auto& b : bonuses)
            v.push_back(b->ChArchive());
        return v;
    };
    EXPECT_EQ(held(), std::vector<bool>(6, false));
    charas[1]->winNum_ = 3;
    charas[1]->isAchivePerfect_ = true;
    guests[2]->battleExp_ = 1600;  // guest 2 fights with character 1: rank S
    // Winning row 1 alone, the one with 2 in column 25, meets type 4. Type 3 stays unmet until row
    // 0 is won as well.
    T(1).tm_[TMData::TM_VICTORYNUM] = 1;
    EXPECT_EQ(held(), (std::vector<bool>{true, true, true, false, true, false}));
    T(0).tm_[TMData::TM_VICTORYNUM] = 2;
    EXPECT_EQ(held(), (std::vector<bool>{true, true, true, true, true, false}));
    // Two wins miss the 3 required, and 1590 + 5 = 1595 is short of rank S, so conditions are
    // judged afresh on each call.
    charas[1]->winNum_ = 2;
    guests[2]->battleExp_ = 1590;  // plus 5 from its game parameter 10
    EXPECT_FALSE(bonuses[0]->ChArchive());
    EXPECT_FALSE(bonuses[2]->ChArchive());
}

TEST_F(TournamentTest, BonusWindowsComeOneAfterAnother) {
    bonuses = Make<TMBonusData>(
        "tmBonusData.txt",
        {BonusLine(0, 0, 1, 1, 1, 2, 1, 1), BonusLine(1, 0, 99, 1, 0, 0, 5), BonusLine(2, 1, 0, 1, 0, 0, 7)});
    for (auto& b : bonuses)
        b->NewGame();
    EXPECT_EQ(bonuses[0]->state_, 1);
    EXPECT_FALSE(bonuses[0]->new_);
    EXPECT_EQ(bonuses[2]->state_, 0);
    EXPECT_EQ(TMBonusData::ChTMBonus(), nullptr);
    EXPECT_TRUE(world.windows.empty());

    // Meets bonuses 0 and 2 together. Bonus 1 wants 99 wins and stays unmet, so the chain has to
    // skip it.
    charas[1]->winNum_ = 1;
    charas[1]->isAchivePerfect_ = true;
    ASSERT_EQ(TMBonusData::ChTMBonus(), bonuses[0].get());
    EXPECT_EQ(world.windows, std::vector<int32_t>{42000});
    // The first window gives its item and opens the second, a hidden bonus.
    bonuses[0]->GivePrize();
    EXPECT_EQ(items[2]->haveNum_, 1);
    EXPECT_EQ(world.popups.back().first, TMBonusData::PUPID_GET_ITEM);
    EXPECT_EQ(world.popups.back().second, "item2\t1");
    // Window type 42 carries the bonus id as its value. Bonus 0 isn't offered again although its
    // condition still holds.
    EXPECT_EQ(world.windows, (std::vector<int32_t>{42000, 42002}));
    bonuses[2]->GivePrize();
    EXPECT_EQ(world.hearts, 7);
    EXPECT_EQ(bonuses[2]->state_, 2);
    EXPECT_FALSE(bonuses[2]->new_);
    // Nothing is left to award, so the second prize opens no further window.
    EXPECT_EQ(world.windows.size(), 2u);
    // A bonus record is three bytes, two of state and one for new_, which makes 9 for the three
    // rows.
    EXPECT_EQ(Record(*bonuses[2]), (std::vector<uint8_t>{0, 2, 0}));
    EXPECT_EQ(SerializeRows(bonuses).Size(), 9);
}

tfw::String RankLine(int id, const std::string& terms, const std::string& values, int flag = 1) {
    return Line({std::to_string(id), "rank", terms, values, std::to_string(flag)}, {});
}

TEST_F(TournamentTest, EveryRankUpConditionKind) {
    ranks = Make<RankUpTerm>("rankUpTerm.txt", {RankLine(0, "0&0&0&0", "500000&0&0&0")});
    world.machines = {{0, 0}, {1, 2}, {2, 4}, {2, 4}, {3, 1}};
    // Adds a fourth kind so that every machine above has its row. Five machines stand in the
    // store, kind 2 twice, and condition 1 shows 4, matching the number of different kinds.
    Kinds({0, 2, 4, 1});
    for (auto& g : guests)
        g->NewGame();  // row 0, a clerk, is found
    world.monthSellTop = 499999;
    world.popular = 70;
    world.actLv = 5;
    world.tmWins = 2;
    world.hsc = 3;
    world.gr = 4;
    world.spCornerKinds = 2;
    world.devel = 6;
    struct Case {
        int32_t kind, value;
        bool met;
        int32_t shown;
    };
    // Reaching the value exactly is enough: 499999 meets 499999 but not 500000. Condition 3 looks
    // up a kind rather than a count: kind 3 is in the store, kind 9 isn't, and the shown number
    // stays 0 both times.
    for (Case c : {Case{0, 500000, false, 499999}, Case{0, 499999, true, 499999}, Case{1, 4, true, 4},
                   Case{1, 5, false, 4}, Case{2, 1, true, 1}, Case{2, 2, false, 1}, Case{3, 3, true, 0},
                   Case{3, 9, false, 0}, Case{4, 71, false, 70}, Case{5, 5, true, 5}, Case{6, 2, true, 2},
                   Case{7, 4, false, 3}, Case{8, 4, true, 4}, Case{9, 2, true, 2}, Case{10, 7, false, 6},
                   Case{11, 1, true, 1}, Case{11, 2, false, 1}, Case{12, 0, false, 0}}) {
        // The other three slots ask for monthly sales of 0 or more and are always met, so the
        // overall result depends on the first slot alone.
        ranks[0]->terms_ = {c.kind, 0, 0, 0};
        ranks[0]->termValues_ = {c.value, 0, 0, 0};
        const bool pass = RankUpTerm::ChRankUpTerm(0);
        EXPECT_EQ(RankUpTerm::rankUpTerm_ch[0], c.met) << c.kind << "/" << c.value;
        EXPECT_EQ(RankUpTerm::rankUpTerm_value[0], c.shown) << c.kind << "/" << c.value;
        EXPECT_EQ(pass, c.met) << c.kind << "/" << c.value;
    }
    // Three of four conditions: no pass, unless the debug switch is on.
    ranks[0]->terms_ = {0, 1, 2, 5};
    // Activity level 5 misses the 99 in the last slot; the other three ask for 1 and are met.
    ranks[0]->termValues_ = {1, 1, 1, 99};
    EXPECT_FALSE(RankUpTerm::ChRankUpTerm(0));
    EXPECT_EQ(std::count(RankUpTerm::rankUpTerm_ch.begin(), RankUpTerm::rankUpTerm_ch.end(), true), 3);
    world.rankUpOk = true;
    EXPECT_TRUE(RankUpTerm::ChRankUpTerm(0));
    // Rank 5 and above: false, the last results kept.
    const auto before = RankUpTerm::rankUpTerm_value;
    EXPECT_FALSE(RankUpTerm::ChRankUpTerm(5));
    // The table has only row 0, so rank 1 has no terms and fails even with the debug switch still
    // on.
    EXPECT_FALSE(RankUpTerm::ChRankUpTerm(1));
    EXPECT_EQ(RankUpTerm::rankUpTerm_value, before);
}

TEST_F(TournamentTest, RankRiseAndRowsOfOtherThanFourTerms) {
    world.year = 2;
    world.month = 7;
    world.nowRank = 4;
    RankUpTerm::UpRank();
    EXPECT_EQ(world.nowRank, 5);
    // The elapsed months are 2 * 12 + 7 = 31, filed under the rank being left, 4, not under the
    // new one.
    EXPECT_EQ(world.rankLeftMonth[4], 31);
    EXPECT_EQ(world.clearDates[4], std::make_pair(2, 7));
    // The month is changed so that a wrong write at the top rank would be noticed. Rank 5 is the
    // highest: the rank stays and slot 5 keeps its -1.
    world.month = 9;
    RankUpTerm::UpRank();
    EXPECT_EQ(world.nowRank, 5);
    EXPECT_EQ(world.rankLeftMonth[5], -1);

    ranks = Make<RankUpTerm>("rankUpTerm.txt",
                             {RankLine(0, "0&1&2&3", "1&2&3&4"), RankLine(1, "0&1&2&3", "1&2&3&4", 0)});
    for (auto& r : ranks)
        r->NewGame();
    EXPECT_EQ(ranks[0]->state_, 1);
    // Unlike tournaments and bonuses, a rank row that starts at state 1 is marked new.
    EXPECT_TRUE(ranks[0]->new_);
    EXPECT_EQ(ranks[1]->state_, 0);
    // Three and five terms are both refused, as a row must hold exactly four; the same goes for
    // the values, where three are refused below.
    for (const char* terms : {"0&1&2", "0&1&2&3&4"})
        EXPECT_THROW(Make<RankUpTerm>("rankUpTerm.txt", {RankLine(0, terms, "1&2&3&4")}), TableException)
            << terms;
    EXPECT_THROW(Make<RankUpTerm>("rankUpTerm.txt", {RankLine(0, "0&1&2&3", "1&2&3")}), TableException);
}

}  // namespace
}  // namespace tables_test
