/*
 * Turns short lists of column texts into loaded rows, binds those rows as the current tables and
 * answers world queries from plain fields that a test can set. The line builders supply complete
 * default lines, Make parses them through LoadTable, and the result has to be assigned to one of
 * the fixture's lists, because the bound GameTables points at those lists. Code under test reads
 * its rows through the tables and calls back into FakeWorld, whose recorded calls are compared
 * afterwards. The tables and the random stream outlive a single test, so the fixture saves them on
 * construction and restores them on destruction.
 */
#pragma once
// A small world for the table tests: tables built from lines made by code, a recording stand-in
// of the game state and the store, and the shared random stream seeded and put back after.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "gamedata/ActChara.h"
#include "gamedata/ActData.h"
#include "gamedata/ActivityData.h"
#include "gamedata/AttackData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameDataWorld.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/RankUpTerm.h"
#include "gamedata/TMBonusData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableFile.h"

namespace tables_test {

using namespace game;

/// A TAB-joined line from default columns with some replaced.
inline tfw::String Line(std::vector<std::string> columns, const std::map<int, std::string>& set) {
    // Keys are zero-based column numbers. at() throws for a number past the defaults, so a
    // mistyped column stops the test instead of lengthening the line.
    for (const auto& [c, v] : set)
        columns.at(static_cast<size_t>(c)) = v;
    std::string s;
    // The TAB goes before each column but the first, so an empty last column still leaves its TAB
    // and the column count survives. Columns {"7", "a", ""} with {1, "x"} replaced give "7", TAB,
    // "x", TAB.
    for (size_t i = 0; i < columns.size(); ++i)
        s += (i ? "\t" : "") + columns[i];
    return tfw::String::FromUtf8(s);
}

// There are 35 columns, numbered 0 to 34, and the keys of set count from the id at 0. Values
// joined with & are lists inside one column, such as the four numbers in column 19.
inline tfw::String GuestLine(int id, const std::map<int, std::string>& set = {}) {
    return Line({std::to_string(id),
                 "guest" + std::to_string(id),
                 "190",
                 "0",
                 "150",
                 "0",
                 "0",
                 "0",
                 "100",
                 "10",
                 "10",
                 "500",
                 "20",
                 "600",
                 "0",
                 "0",
                 "30",
                 "700",
                 "100",
                 "1&2&3&4",
                 "",
                 "",
                 "",
                 "",
                 "-1",
                 "0",
                 "0",
                 "0",
                 "1000",
                 "10",
                 "20",
                 "0",
                 "5",
                 "",
                 "0"},
                set);
}
// Takes no replacement map: the two columns that tests vary, the rates list and the closing flag,
// are parameters instead.
inline tfw::String GenerationLine(int id, const std::string& rates, int flag = 1) {
    return Line({std::to_string(id), "gen" + std::to_string(id), rates, std::to_string(flag)}, {});
}
// Columns 10 and 11 are both two-entry lists by default, so a test that changes the length of one
// should look at the other. The last column is 13, which StandardTables sets to 1 for character 0.
inline tfw::String CharaLine(int id, const std::map<int, std::string>& set = {}) {
    return Line({std::to_string(id), "chara" + std::to_string(id), "100", "100", "0", "0", "40", "20", "8",
                 "8", "a&b", "30&60", "3", "0"},
                set);
}
// Has 27 columns, the last being 26. Setting column 26 to 8 is how the side prize test makes an
// item the trophy.
inline tfw::String ItemLine(int id, const std::map<int, std::string>& set = {}) {
    return Line({std::to_string(id),
                 "item" + std::to_string(id),
                 "0",
                 "5",
                 "0",
                 "0",
                 "0",
                 "0",
                 "-1",
                 "",
                 "150",
                 "0",
                 "2",
                 "10",
                 "0",
                 "0&5&1",
                 "0",
                 "4",
                 "5",
                 "12",
                 "",
                 "",
                 "0",
                 "text",
                 "",
                 "0",
                 "0"},
                set);
}
// Has 26 columns. Columns 10 to 13 describe the opponents, one list entry each, and must hold
// equally many entries or loading throws; the defaults describe one opponent named boss at level
// 100. For two opponents replace all four together, for example "a&b", "0&1", "100&50" and "0&1".
inline tfw::String TmLine(int id, const std::map<int, std::string>& set = {}) {
    return Line({std::to_string(id),
                 "tm" + std::to_string(id),
                 "0",
                 "1",
                 "0",
                 "3",
                 "5000",
                 "100",
                 "1",
                 "30",
                 "boss",
                 "0",
                 "100",
                 "0",
                 "-1",
                 "",
                 "",
                 "",
                 "",
                 "-1",
                 "",
                 "",
                 "",
                 "explain",
                 "explain2",
                 "0"},
                set);
}

/// The game state and store as the rows see them, with every call they make recorded.
class FakeWorld : public GameDataWorld {
public:
    int32_t nowRank = 0;
    // Ten entries, the same as storePopular. The getters read both with at(), so an index outside
    // 0 to 9 throws rather than returning a stray number.
    std::vector<int32_t> activityEffUp = std::vector<int32_t>(10, 0);
    std::vector<int32_t> storePopular = std::vector<int32_t>(10, 0);
    std::vector<int32_t> clerksInStore;
    int32_t extendNum = 0, month = 0, year = 0, monthSellTop = 0, popular = 0, actLv = 0, tmWins = 0, hsc = 0,
            gr = 0, devel = 0, spCornerKinds = 0;
    bool rankUpOk = false;
    std::vector<StoreMachineInfo> machines;
    bool termScriptsHold = false;

    std::vector<int32_t> events, windows, corners;
    std::vector<std::pair<int32_t, int32_t>> firePersons, lvUpPersons;
    std::vector<std::pair<int32_t, tfw::String>> popups;
    int32_t uniformBits = 0, eventFlags = 0, hearts = 0, devel_points = 0, actBonus = 0, actMeter = 0;
    // Six slots, one for each rank from 0 to 5. The -1 marks a slot that was never written, which
    // lets a test prove that no write happened.
    std::vector<int32_t> rankLeftMonth = std::vector<int32_t>(6, -1);
    // Five slots only, so a clear date for row 5 would throw in SetRankClearDate.
    std::vector<std::pair<int32_t, int32_t>> clearDates =
        std::vector<std::pair<int32_t, int32_t>>(5, {-1, -1});

    // Reads the same list that ExecEvent appends to, so an event counts as done once it has run. A
    // test can also put an id into events beforehand to make it count as done.
    bool CheckAlreadyEvent(int32_t id) override { return std::count(events.begin(), events.end(), id) > 0; }
    void ExecEvent(int32_t id) override { events.push_back(id); }
    // Shares the popups list with AddPopupMessage, which keeps the order across both kinds of
    // message. The number list is dropped and can't be checked here.
    void AddPopupMessageLvUp(int32_t id, const tfw::String& text, const std::vector<int32_t>&) override {
        popups.emplace_back(id, text);
    }
    void AddPopupMessage(int32_t id, const tfw::String& text) override { popups.emplace_back(id, text); }
    void OnEventFlag(int32_t bits) override { eventFlags |= bits; }
    // Packs type and value into one number: type 42 with value 2 is stored as 42002. The packing
    // is unambiguous while the value stays within 0 to 999.
    void PushWindow(int32_t type, int32_t value) override { windows.push_back(type * 1000 + value); }
    // An empty script holds without any set-up. Scripts with content all share the one switch,
    // which starts at false, so this fake can't make one hold and another fail.
    bool CheckTermScript(const Script& s) override { return s.empty() || termScriptsHold; }
    void AddFireToGuestPersons(int32_t id, int32_t amount) override { firePersons.emplace_back(id, amount); }
    void LvUpGuestPersons(int32_t id, int32_t need) override { lvUpPersons.emplace_back(id, need); }
    int32_t NowRank() const override { return nowRank; }
    int32_t ActivityEffUp(int32_t kind) const override { return activityEffUp.at(static_cast<size_t>(kind)); }
    int32_t StorePopularData(int32_t i) const override { return storePopular.at(static_cast<size_t>(i)); }
    bool IsClerkInStore(int32_t id) const override {
        return std::count(clerksInStore.begin(), clerksInStore.end(), id) > 0;
    }
    int32_t ExtendNum() const override { return extendNum; }
    int32_t GameMonth() const override { return month; }
    int32_t GameYear() const override { return year; }
    int32_t MonthSellTop() const override { return monthSellTop; }
    std::vector<StoreMachineInfo> StoreMachines() const override { return machines; }
    int32_t StorePopular() override { return popular; }
    int32_t ActivityLevel() const override { return actLv; }
    int32_t TournamentWins() const override { return tmWins; }
    int32_t HscAchieveNum() const override { return hsc; }
    int32_t GameRoomNum() const override { return gr; }
    int32_t DevelopedNum() const override { return devel; }
    int32_t SpCornerKindNum() override { return spCornerKinds; }
    bool RankUpAlwaysOk() const override { return rankUpOk; }
    // Writes the field that NowRank returns, so code that raises the rank sees the new rank on its
    // next query.
    void SetNowRank(int32_t r) override { nowRank = r; }
    void SetRankLeftMonth(int32_t r, int32_t m) override { rankLeftMonth.at(static_cast<size_t>(r)) = m; }
    void SetRankClearDate(int32_t row, int32_t y, int32_t m) override {
        clearDates.at(static_cast<size_t>(row)) = {y, m};
    }
    // Bits are gathered with OR, as in OnEventFlag, so a repeated call leaves no trace; the
    // numbers added below are summed instead.
    void OnUniformFlag(int32_t bits) override { uniformBits |= bits; }
    void OpenSpCorner(int32_t id) override { corners.push_back(id); }
    void AddPopularActBonus(int32_t a) override { actBonus += a; }
    // Sums the points over all activities, because the first argument is ignored.
    void AddActivityMeter(int32_t, int32_t p) override { actMeter += p; }
    void AddHeart(int32_t a) override { hearts += a; }
    void AddDevelPoint(int32_t a) override { devel_points += a; }
};

/// Tables bound for one test, a fake world installed and the shared stream seeded; all put
/// back at the end.
class TablesTest : public ::testing::Test {
protected:
    // The initializers run in the order the members are declared, not in the order written here.
    // The random stream is copied before SetSeed changes it, and Bound() can fill before_ and
    // tables_ because both are declared ahead of scopedTables_.
    TablesTest() : savedRandom_(GameUtil::GetRandom()), scopedWorld_(world), scopedTables_(Bound()) {
        GameUtil::SetSeed(1234);
        world.Seed(99);
    }
    // The body runs while the row lists are still alive, since members are destroyed after it.
    // Empty tables are bound first, so the Setting calls rebuild their shared data without this
    // test's rows; only then do the earlier tables and random stream come back. Binding before_
    // sooner would make Setting work on the wrong tables.
    ~TablesTest() override {
        tables_ = GameTables{};
        GameTables::Bind(GameTables{});
        GuestData::Setting();
        ItemData::Setting();
        ActData::ClearActDataList();
        GuestData::passerData_ = nullptr;
        GameTables::Bind(before_);
        GameUtil::GetRandom() = savedRandom_;
    }

    // Parses every line at once and throws TableException when a row's content is rejected, which
    // tests use to check bad lines. The returned list is not bound by itself.
    template <class Row>
    static RowList<Row> Make(const char* name, const std::vector<tfw::String>& lines) {
        return LoadTable<Row>(tfw::String(name), lines, nullptr);
    }

    /// Facility kinds with these play kinds, icon 100 + id.
    void Kinds(const std::vector<int32_t>& playHow) {
        std::vector<tfw::String> lines;
        for (size_t i = 0; i < playHow.size(); ++i) {
            // The width comes from the row class, so unnamed columns are filled with "0" up to
            // whatever count it expects.
            std::vector<std::string> cols(BaseGameData::COLUMNS, "0");
            cols[0] = std::to_string(i);
            cols[1] = "Kind";
            cols[2] = "Title";
            // The icon differs from the id on purpose of checking: row 2 gets 102, so a result
            // holding 102 can only come from the icon.
            cols[3] = std::to_string(100 + i);
            cols[11] = std::to_string(playHow[i]);
            cols[15] = "-1";
            cols[33] = "1&1";
            cols[39] = "-1";
            lines.push_back(Line(cols, {}));
        }
        // Replaces the whole list, so a second call with other play kinds discards the rows of the
        // first, and references to them become invalid.
        kinds = Make<BaseGameData>("tenantData.txt", lines);
    }

    /// Facility kinds of play kinds 0, 2 and 4, two age groups, two battle characters, three items, one
    /// attack, and guests: 0 the first hero (a clerk), 1 the second hero, 2 a guest.
    void StandardTables() {
        // Fills kinds, generations, charas, items and guests. The lists acts, attacks, activities,
        // tms, bonuses and ranks stay empty until a test assigns them.
        Kinds({0, 2, 4});
        generations = Make<GenerationData>("generationData.txt",
                                           {GenerationLine(0, "100&100"), GenerationLine(1, "100&100")});
        charas = Make<ActChara>("battleChara.txt", {CharaLine(0, {{13, "1"}}), CharaLine(1)});
        items = Make<ItemData>("item.txt", {ItemLine(0), ItemLine(1), ItemLine(2)});
        guests = Make<GuestData>("guestData.txt",
                                 {GuestLine(0, {{7, "1"}, {34, "17"}}), GuestLine(1, {{5, "1"}, {34, "32"}}),
                                  GuestLine(2, {{26, "1"}})});
    }

    FakeWorld world;
    RowList<BaseGameData> kinds;
    RowList<GuestData> guests;
    RowList<GenerationData> generations;
    RowList<ActChara> charas;
    RowList<ActData> acts;
    RowList<AttackData> attacks;
    RowList<ActivityData> activities;
    RowList<ItemData> items;
    RowList<TMData> tms;
    RowList<TMBonusData> bonuses;
    RowList<RankUpTerm> ranks;

private:
    // Has to run before scopedTables_ takes effect, as it saves what Current() returns at that
    // moment. It stores addresses of the lists, not of rows, so a test may assign a new list later
    // without binding again.
    GameTables Bound() {
        before_ = GameTables::Current();
        tables_.baseGameData_ = &kinds;
        tables_.guestData_ = &guests;
        tables_.generationData_ = &generations;
        tables_.actChara_ = &charas;
        tables_.actData_ = &acts;
        tables_.attackData_ = &attacks;
        tables_.activityData_ = &activities;
        tables_.itemData_ = &items;
        tables_.tmData_ = &tms;
        tables_.tmBonusData_ = &bonuses;
        tables_.rankUpTerm_ = &ranks;
        return tables_;
    }

    // Keep before_ and tables_ declared ahead of scopedTables_. With the order reversed, Bound()
    // would write into members not yet constructed.
    tfw::JRandom savedRandom_;
    GameTables before_;
    GameTables tables_;
    ScopedGameDataWorld scopedWorld_;
    ScopedGameTables scopedTables_;
};

/// A row's save record.
template <class Row>
std::vector<uint8_t> Record(const Row& row) {
    tfw::ByteArrayOutputStream out;
    row.Serialize(out);
    tfw::ByteArray b = out.ToByteArray();
    // Copies the bytes out, because the span only views the local array b, which is gone after the
    // return.
    return std::vector<uint8_t>(b.Span().begin(), b.Span().end());
}

}  // namespace tables_test
