#pragma once
// A row of "hscData.txt": a high-score challenge on one facility kind, with its progress (rank,
// last missed total), the score curve, the entry cost and the adviser's lines.

#include <cstdint>
#include <vector>

#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/TableFile.h"
#include "gamedata/TableRow.h"

namespace tfw {
class InputStream;
class OutputStream;
}

namespace game {

class BaseGameData;

class HscData : public BaseData {
public:
    static constexpr const char16_t* TABLE = u"hscData.txt";
    static constexpr int32_t COLUMNS = 7;
    static constexpr int32_t RECORD_SIZE = 9;

    static constexpr int32_t STATE_UNFINDED = 0;
    static constexpr int32_t STATE_FINDED = 1;
    static constexpr int32_t FLAG_INIT = 1;
    static constexpr int32_t RANKMIN = 0;
    static constexpr int32_t RANKMAX = 5;
    static constexpr int32_t COSTMODE_HEART = 0;
    static constexpr int32_t COSTMODE_MONEY = 1;
    static constexpr int32_t PURPOSEIDX_BASE = 0;
    static constexpr int32_t PURPOSEIDX_ADD = 1;
    static constexpr int32_t PURPOSEIDX_MAX = 2;
    /// The store's event flag of the challenge menu.
    static constexpr int32_t EVENTFLG_MENU_HIGHSCORE = 4;

    /// The score curve: {from, to, width} of evaluation ranges.
    static constexpr int32_t HSC_VALUE_DATA[8][3] = {{0, 50, 30},     {50, 100, 25},   {100, 150, 25},
                                                     {150, 200, 20},  {200, 250, 20},  {250, 300, 20},
                                                     {300, 1000, 200}, {1000, 10000, 350}};
    /// Price-per-play raise at a rank-up, by the rank before it.
    static constexpr int32_t RANKUP_ADDPRICE[5] = {30, 50, 70, 100, 150};
    static constexpr const char* HSC_COMMENT[20] = {
        "余裕で合格できそうです！", "期待できそうです！",         "うまくいくと思います。",
        "なかなかのメンバーですね", "気合いの入ったメンバーです!", "彼らならやってくれます！",
        "はりきっていきましょう！", "いざ参りましょう！",         "よさそうです！",
        "吉報を待ちましょう！",     "緊張しなければ大丈夫です！", "どちらに転ぶでしょうか。",
        "私は大丈夫だと思います。", "挑戦する価値はあります。",   "きっと大丈夫です！",
        "いけそうな気がします！",   "がんばりましょう！",         "占いではいい結果が出ました。",
        "可もなく不可もない感じです。", "なかなか難しそうです…"};
    static constexpr const char* RANKSTR = "難度";
    static constexpr const char* HSC_NAME_TEXT = "ﾊｲｽｺｱﾁｬﾚﾝｼﾞ";

    static inline int32_t HSC_COMMENTINDEX = 0;
    static inline int32_t COSTMODE = COSTMODE_HEART;
    /// Debug switch: 1 makes every attempt reach its target.
    static inline int32_t CH_HSC_OK = 0;

    /// An empty row.
    HscData() = default;
    /// A row from a line of the table.
    explicit HscData(const TableRow& row) { Load(row); }
    explicit HscData(const tfw::String& line) : HscData(TableRow(line)) {}

    void Load(const TableRow& row);

    /// Rank 0, nothing missed; open (without a new mark) with FLAG_INIT.
    void NewGame();
    /// The new mark is set when it opens from state 0.
    void ChangeState(int32_t state) { ChangeStateBy(state, NewRule::ZeroToOne, false); }

    int32_t GetGameLv() const noexcept { return rank_; }
    /// The target total of the current rank (ranks beyond the list use its last value).
    int32_t GetPurposValue() const;
    void LvUp() noexcept;
    /// The entry cost in the cost mode in force.
    int32_t GetCost() const;
    /// The score of a guest's evaluation on the curve (the last slope goes on beyond it).
    static int32_t GetHighScoreValue(int32_t paramEva) noexcept;
    /// The adviser line for three guests' expected total against the target; `random60` is the
    /// shared generator's draw of 60.
    static int32_t GetCommentIndex(int32_t expectedTotal, int32_t target, int32_t random60) noexcept;
    /// The challenge window's title, through the language table.
    static tfw::String HSC_NAME();

    /// True while the challenge menu is open and an open row carries its new mark.
    static bool IsExistNewMark();
    static void RemoveNewMark();
    /// The first row about the kind, or null.
    static HscData* GetHscDataFromBaseGameData(const BaseGameData& kind);

    /// The 9-byte save record.
    void Serialize(tfw::OutputStream& out) const;
    /// Reads the record; a rank outside 0 to 5 fails.
    void Deserialize(tfw::InputStream& in);

    tfw::String name_;
    int32_t game_ = 0;
    int32_t joinCost_init_ = 0;
    int32_t joinCost_add_ = 0;
    std::vector<int32_t> score_;

    int32_t rank_ = 0;
    int32_t priScore_ = 0;
};

}  // namespace game
