/*
 * Turns rows of the character table into game characters and keeps each one's progress through a
 * game, from loading to saving. Load takes the fixed columns, Init clears the progress, and
 * NewGame or Deserialize then sizes the lists that are indexed by other tables' ids, so those
 * tables must be in place first. Shown parameters are derived: UpdateParam rebuilds them from
 * level, column ranges and collected raises, and has to run after a change to level or raises.
 * Friendship, price, salary and rank methods compute their answers from this state on demand.
 * Writes to gender, level, state or type also bump a shared revision counter, because other code
 * keeps copies that depend on it.
 */
#include "gamedata/GuestData.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/StreamUtil.h"
#include "draw/Graph.h"
#include "gamedata/ActChara.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameDataWorld.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/ItemData.h"
#include "gamedata/SaveRecords.h"
#include "gamedata/TableAccess.h"

namespace game {

using tfw::StreamUtil;
using tfw::String;

const std::array<String, 2> GuestData::GENDER_STR = {"男", "女"};
const std::array<String, 2> GuestData::GENDER_STR2 = {"男性", "女性"};
// Indexed by the PARAM_ constants, so the order here must follow theirs; CLERKDATA_NAME depends on
// the CLERKDATA_ constants in the same way.
const std::array<String, 4> GuestData::PARAM_NAME = {"ｹﾞｰﾑ", "頭脳", "熱中", "運"};
const std::array<String, 4> GuestData::INFO_NAME = {"ﾒﾀﾞﾙ", "景品", "ｸﾘｱ数", "称号"};
const std::array<String, 4> GuestData::CLERKDATA_NAME = {"給料", "接客", "清掃", "出現RANK"};
// The three groups hold four, two and three phrases, so a phrase index has to be limited by the
// size of its own group.
const std::array<std::vector<String>, 3> GuestData::PLAY_FUKIDASHI = {
    std::vector<String>{"うおー!", "なんの", "この", "やった"}, std::vector<String>{"楽しい", "いいね!"},
    std::vector<String>{"難しい", "ダメだ", "やられた!"}};
// Runs parallel to RANK_VALUE: the index from GetTmCharaRankIndex selects the letter, 0 being F
// and 6 being S.
const std::array<String, 7> GuestData::RANK_STR = {"F", "E", "D", "C", "B", "A", "S"};
const String GuestData::ONEPLAYPRICE_STR = "1ﾌﾟ";

namespace {

GameTables& Tables() {
    return GameTables::Current();
}

int32_t CountTrue(const std::vector<bool>& v) {
    return static_cast<int32_t>(std::count(v.begin(), v.end(), true));
}

// The values are 32-bit in memory but go out as shorts, hence the clamp on each. An array written
// with this must be read back with ReadShorts, or every later field of the record shifts.
void WriteShorts(tfw::OutputStream& out, const int32_t* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        StreamUtil::WriteShort(out, BaseData::ClampShort(v[i]));
}
void WriteInts(tfw::OutputStream& out, const int32_t* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        StreamUtil::WriteInt(out, v[i]);
}
void ReadShorts(tfw::InputStream& in, int32_t* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        v[i] = StreamUtil::ReadShort(in);
}
void ReadInts(tfw::InputStream& in, int32_t* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        v[i] = StreamUtil::ReadInt(in);
}

}  // namespace

// Init has to follow Load, since it copies the clerk's starting popularity and computes the level
// 1 parameters from the columns just read.
GuestData::GuestData(const TableRow& row) {
    Load(row);
    Init();
}

// Reads columns by fixed position and leaves the saved progress alone. The column count is
// required first because the reads below go up to index 34.
void GuestData::Load(const TableRow& c) {
    c.Require(COLUMN_NUM);
    id_ = c.Int(0);
    name_ = c.Text(1);
    faceImg_ = c.Int(2);
    faceIndex_ = c.Int(3);
    bodyImg_ = c.Int(4);
    gender_ = c.Int(5);
    NoteGenderChange();
    generation_ = c.Ref(6, u"generationData.txt", false);
    charaType_ = c.Int(7);
    NoteAppearChange();
    for (int i = 0; i < 2; ++i)
        xlsInit_playMoney_[static_cast<size_t>(i)] = c.Int(8 + i);
    // Columns 10 to 17 hold one pair per parameter: the values for the lowest and the highest
    // level. Parameter 3, for example, takes columns 16 and 17.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j)
            xlsInit_param_[static_cast<size_t>(i)][static_cast<size_t>(j)] = c.Int(10 + 2 * i + j);
    needFriendHeart_ = c.Int(18);
    w_goSelect_ = c.IntList(19);
    // Only a short list is refused; entries beyond the fourth are kept.
    if (w_goSelect_.size() < 4) c.Fail(19, u"the machine-choice weights need 4 entries");
    execsScript_appear = c.ReadScript(20);
    execsScript_goodFriend1_ = c.ReadScript(21);
    execsScript_goodFriend2_ = c.ReadScript(22);
    execsScript_goodFriend3_ = c.ReadScript(23);
    appearActGroup_[0] = c.Int(24);
    appearActGroup_[1] = c.Int(25);
    tmUseChara_ = c.Ref(26, u"battleChara.txt", false);
    tmJoinCommentId_ = c.Int(27);
    for (int i = 0; i < 4; ++i)
        clerkData_[static_cast<size_t>(i)] = c.Int(28 + i);
    clerkInitPopular_ = c.Int(32);
    tmExhibitionName_ = c.TextList(33);
    flag_ = c.Int(34);
}

// Leaves the lists indexed by other tables' ids empty, not zero-filled; NewGame or Deserialize
// must size them before they are used by id. The found state is not touched here either.
void GuestData::Init() {
    gameFavor_.clear();
    goodFriend_.clear();
    goodFriend_appearWin_.clear();
    ufoGetItem_.clear();
    gameLv_ = GAMELV_MIN;
    NoteAppearChange();
    exp_.fill(0);
    favorGenreClearNum_ = 0;
    haveItem_ = -1;
    param_.fill(0);
    addParam_.fill(0);
    heartNum_ = 0;
    playMoneyAdd_goodFriend_ = 0;
    playMoneyAdd_else_ = 0;
    uniform_ = 0;
    battleExp_ = 0;
    battleRankUpPopupFlag_ = 0;
    playFukidashi_.fill(0);
    tmResult_.fill(0);
    joinNum_.fill(0);
    tmInfo_.fill(0);
    medal_.fill(0);
    clerkPopular_ = clerkInitPopular_;
    isJoinGameRoom_ = false;
    // Comes last because it reads the level and raises reset above. Fire stays at the 0 just
    // filled in, as UpdateParam does not derive it.
    UpdateParam();
}

// Slots are filled in table order, not by which hero flag a row has, so the table must list the
// male hero before the female one for the indices to mean what the header says. Clearing first
// leaves empty defaults for a slot that finds no row.
void GuestData::Setting() {
    DEFAULT_HERO_NAME = {};
    DEFAULT_HERO_FACEIMG = {};
    DEFAULT_HERO_FACEINDEX = {};
    DEFAULT_HERO_GENDER = {};
    DEFAULT_HERO_TMUSERCHARA = {};
    size_t n = 0;
    for (const auto& g : Rows(Tables().guestData_)) {
        // The default arrays have two entries, so further flagged rows must be ignored.
        if (n >= 2) break;
        if (!g->Check(FLAG_HERO) && !g->Check(FLAG_HERO2)) continue;
        DEFAULT_HERO_NAME[n] = g->name_;
        DEFAULT_HERO_FACEIMG[n] = g->faceImg_;
        DEFAULT_HERO_FACEINDEX[n] = g->faceIndex_;
        DEFAULT_HERO_GENDER[n] = g->gender_;
        DEFAULT_HERO_TMUSERCHARA[n] = g->tmUseChara_;
        ++n;
    }
}

// The two flags are looked for independently over the whole table, so a single row with both would
// satisfy this check. The 34 in the errors is the flag column read by Load.
void GuestData::CheckTable(const RowList<GuestData>& rows) {
    bool hero = false, hero2 = false;
    for (const auto& g : rows) {
        hero = hero || g->Check(FLAG_HERO);
        hero2 = hero2 || g->Check(FLAG_HERO2);
    }
    if (!hero)
        throw TableException(u"guestData.txt", -1, 34, u"no row is flagged as the first hero (FLAG_HERO 16)");
    if (!hero2)
        throw TableException(u"guestData.txt", -1, 34,
                             u"no row is flagged as the second hero (FLAG_HERO2 32)");
}

void GuestData::NewGame() {
    Init();
    const GameTables& t = Tables();
    // From here on the lists have one entry per row of the current tables, which lets the other
    // methods index them directly by id.
    gameFavor_.assign(Rows(t.baseGameData_).size(), 0);
    goodFriend_.assign(Rows(t.guestData_).size(), 0);
    goodFriend_appearWin_.assign(Rows(t.guestData_).size(), false);
    ufoGetItem_.assign(Rows(t.itemData_).size(), false);
    // Set directly, before ChangeState, because the first-discovery effects there run only when
    // the old state is unfound.
    state_ = STATE_UNFINDED;
    NoteAppearChange();
    if (Check(FLAG_INIT)) {
        ChangeState(STATE_FINDED);
        // ChangeState has just raised the new mark; characters present from the start should not
        // carry it.
        new_ = false;
        isJoinGameRoom_ = true;
    }
    if (charaType_ == CHARATYPE_CLERK) {
        // The draw is made for every clerk, although the heroes' fixed 4 and 2 ignore it. Moving
        // it into the last branch would change the sequence of random numbers that follows.
        const int32_t r = GameUtil::Random(3);
        battleExp_ += Check(FLAG_HERO) ? 4 : Check(FLAG_HERO2) ? 2 : 2 + r;
    }
}

// Marking as new, the special event and the discovery of the battle character happen only on the
// step from unfound to found. A dismissed clerk who returns to found therefore does not trigger
// them again.
void GuestData::ChangeState(int32_t state) {
    if (state_ == STATE_UNFINDED && state == STATE_FINDED) {
        new_ = true;
        GameDataWorld& w = GameDataWorld::Current();
        if (Check(FLAG_ABUFARA) && !w.CheckAlreadyEvent(EVENT_ABUFARA)) w.ExecEvent(EVENT_ABUFARA);
        // The battle character becomes found together with its owner, so tmUseChara_ must already
        // name the right row.
        RowRef(Tables().actChara_, tmUseChara_, "battleChara.txt").ChangeState(ActChara::STATE_FINDED);
    }
    state_ = state;
    NoteAppearChange();
}

// Field order and widths form the save format and must match Deserialize line by line. Lists sized
// by other tables are preceded by their count; fixed arrays are written without one, so changing
// an array's length changes the format.
void GuestData::Serialize(tfw::OutputStream& out) const {
    const char* what = "guestData.txt";
    StreamUtil::WriteString(out, name_);
    StreamUtil::WriteShort(out, ClampShort(faceImg_));
    StreamUtil::WriteShort(out, ClampShort(faceIndex_));
    StreamUtil::WriteShort(out, ClampShort(gender_));
    StreamUtil::WriteShort(out, ClampShort(tmUseChara_));
    StreamUtil::WriteShort(out, ClampShort(bodyImg_));
    StreamUtil::WriteInt(out, flag_);
    WriteProgress(out, true);
    WriteCount(out, gameFavor_.size(), what);
    WriteInts(out, gameFavor_.data(), gameFavor_.size());
    WriteCount(out, goodFriend_.size(), what);
    WriteInts(out, goodFriend_.data(), goodFriend_.size());
    WriteCount(out, goodFriend_appearWin_.size(), what);
    for (bool b : goodFriend_appearWin_)
        StreamUtil::WriteBoolean(out, b);
    StreamUtil::WriteShort(out, ClampShort(gameLv_));
    WriteInts(out, exp_.data(), exp_.size());
    StreamUtil::WriteShort(out, ClampShort(favorGenreClearNum_));
    StreamUtil::WriteShort(out, ClampShort(haveItem_));
    WriteShorts(out, param_.data(), param_.size());
    WriteShorts(out, addParam_.data(), addParam_.size());
    StreamUtil::WriteShort(out, ClampShort(heartNum_));
    StreamUtil::WriteInt(out, playMoneyAdd_goodFriend_);
    StreamUtil::WriteInt(out, playMoneyAdd_else_);
    WriteShorts(out, playFukidashi_.data(), playFukidashi_.size());
    WriteShorts(out, tmResult_.data(), tmResult_.size());
    WriteShorts(out, joinNum_.data(), joinNum_.size());
    WriteInts(out, medal_.data(), medal_.size());
    WriteCount(out, ufoGetItem_.size(), what);
    for (bool b : ufoGetItem_)
        StreamUtil::WriteBoolean(out, b);
    StreamUtil::WriteShort(out, ClampShort(uniform_));
    StreamUtil::WriteInt(out, clerkPopular_);
    StreamUtil::WriteInt(out, battleExp_);
    StreamUtil::WriteBoolean(out, isJoinGameRoom_);
    WriteInts(out, tmInfo_.data(), tmInfo_.size());
    StreamUtil::WriteInt(out, battleRankUpPopupFlag_);
}

// Reads in exactly the order Serialize writes. Parameters are taken as saved and not recomputed,
// so nothing here calls UpdateParam.
void GuestData::Deserialize(tfw::InputStream& in) {
    const char* what = "guestData.txt";
    name_ = StreamUtil::ReadString(in);
    faceImg_ = StreamUtil::ReadShort(in);
    faceIndex_ = StreamUtil::ReadShort(in);
    gender_ = StreamUtil::ReadShort(in);
    NoteGenderChange();
    tmUseChara_ = StreamUtil::ReadShort(in);
    bodyImg_ = StreamUtil::ReadShort(in);
    flag_ = StreamUtil::ReadInt(in);
    ReadProgress(in, true);
    NoteAppearChange();
    // The second argument is the size of one stored element: 4 for the integer lists, 1 for the
    // boolean ones.
    gameFavor_.assign(static_cast<size_t>(ReadCount(in, 4, what)), 0);
    ReadInts(in, gameFavor_.data(), gameFavor_.size());
    goodFriend_.assign(static_cast<size_t>(ReadCount(in, 4, what)), 0);
    ReadInts(in, goodFriend_.data(), goodFriend_.size());
    goodFriend_appearWin_.assign(static_cast<size_t>(ReadCount(in, 1, what)), false);
    // A vector of bool has no plain array behind it, so it cannot be filled through a pointer as
    // ReadInts does.
    for (size_t i = 0; i < goodFriend_appearWin_.size(); ++i)
        goodFriend_appearWin_[i] = StreamUtil::ReadBoolean(in);
    gameLv_ = StreamUtil::ReadShort(in);
    // Noted a second time because the level, which the revision also covers, is only read now.
    NoteAppearChange();
    ReadInts(in, exp_.data(), exp_.size());
    favorGenreClearNum_ = StreamUtil::ReadShort(in);
    haveItem_ = StreamUtil::ReadShort(in);
    ReadShorts(in, param_.data(), param_.size());
    ReadShorts(in, addParam_.data(), addParam_.size());
    heartNum_ = StreamUtil::ReadShort(in);
    playMoneyAdd_goodFriend_ = StreamUtil::ReadInt(in);
    playMoneyAdd_else_ = StreamUtil::ReadInt(in);
    ReadShorts(in, playFukidashi_.data(), playFukidashi_.size());
    ReadShorts(in, tmResult_.data(), tmResult_.size());
    ReadShorts(in, joinNum_.data(), joinNum_.size());
    ReadInts(in, medal_.data(), medal_.size());
    ufoGetItem_.assign(static_cast<size_t>(ReadCount(in, 1, what)), false);
    for (size_t i = 0; i < ufoGetItem_.size(); ++i)
        ufoGetItem_[i] = StreamUtil::ReadBoolean(in);
    uniform_ = StreamUtil::ReadShort(in);
    clerkPopular_ = StreamUtil::ReadInt(in);
    battleExp_ = StreamUtil::ReadInt(in);
    isJoinGameRoom_ = StreamUtil::ReadBoolean(in);
    ReadInts(in, tmInfo_.data(), tmInfo_.size());
    battleRankUpPopupFlag_ = StreamUtil::ReadInt(in);
    const GameTables& t = Tables();
    // This reference comes from the save, not from the checked table, and is used to look up a row
    // later, so a bad value stops the load here.
    if (tmUseChara_ < 0 || static_cast<size_t>(tmUseChara_) >= Rows(t.actChara_).size())
        throw TableException(
            what, id_, -1,
            tfw::String::FromUtf8("saved battle character " + std::to_string(tmUseChara_) + " names no row"));
    // Later code indexes these by the current tables' ids: a save made with other table sizes
    // is fitted to them (new entries start at zero, entries of rows no longer there go).
    gameFavor_.resize(Rows(t.baseGameData_).size(), 0);
    goodFriend_.resize(Rows(t.guestData_).size(), 0);
    goodFriend_appearWin_.resize(Rows(t.guestData_).size(), false);
    ufoGetItem_.resize(Rows(t.itemData_).size(), false);
}

// Parameters ----------------------------------------------------------------------------------

void GuestData::UpdateParam() {
    // Index 2, fire, is skipped: it is a running value kept directly in param_, with no
    // level-based part.
    for (size_t i : {size_t{0}, size_t{1}, size_t{3}}) {
        const int32_t base = GameUtil::RateConvert(gameLv_, GAMELV_MIN, GAMELV_MAX, xlsInit_param_[i][0],
                                                   xlsInit_param_[i][1], true);
        param_[i] = Clamp(int64_t{base} + addParam_[i], INT32_MIN, INT32_MAX);
    }
    // Caps only the visible value. With a base of 9,000 and a raise of 1,500 the parameter shows
    // 9,999, while addParam_ keeps the full 1,500. Fire is held to 100 here too; there is no lower
    // limit.
    for (size_t i = 0; i < PARAM_MAX; ++i)
        param_[i] = std::min(param_[i], PARAM_VALUE_MAX2[i]);
}

// Fire is changed in place and passed on to the character's walking persons. The other parameters
// collect in addParam_, because UpdateParam overwrites their param_ entries and a raise written
// there would be lost.
void GuestData::AddParam(int32_t id, int32_t add) {
    if (id == PARAM_FIRE) {
        param_[PARAM_FIRE] =
            Clamp(int64_t{param_[PARAM_FIRE]} + add, INT32_MIN, PARAM_VALUE_MAX2[PARAM_FIRE]);
        GameDataWorld::Current().AddFireToGuestPersons(id_, add);
    } else {
        int32_t& a = ElemAt(addParam_, id);
        a = Clamp(int64_t{a} + add, INT32_MIN, INT32_MAX);
        if (id == PARAM_GAME) Proc_battleRankUpPopup();
    }
    UpdateParam();
}

int32_t GuestData::GetParam(int32_t id) const {
    return ElemAt(param_, id);
}

// Fire runs to 100, so times ten puts 70 at 700 on a scale of 1,000; the others have their own
// conversion.
int32_t GuestData::GetParamEva(int32_t id) const {
    const int32_t v = ElemAt(param_, id);
    if (id == PARAM_FIRE) return Clamp(int64_t{v} * 10, INT32_MIN, INT32_MAX);
    return GameUtil::ConvertGameEva(v);
}

// Previews what AddParam would lead to without storing anything. It repeats UpdateParam's formula
// and caps, so a change to one must be made in the other.
int32_t GuestData::GetVirtualAddParam(int32_t id, int32_t add) const {
    const auto i = static_cast<size_t>(id);
    if (id == PARAM_FIRE) return Clamp(int64_t{ElemAt(param_, id)} + add, INT32_MIN, PARAM_VALUE_MAX2[i]);
    const auto& range = ElemAt(xlsInit_param_, id);
    const int32_t base = GameUtil::RateConvert(gameLv_, GAMELV_MIN, GAMELV_MAX, range[0], range[1], true);
    return Clamp(int64_t{base} + addParam_[i] + add, INT32_MIN, PARAM_VALUE_MAX2[i]);
}

// Favour and medals ---------------------------------------------------------------------------

int32_t GuestData::GetGameFavor(int32_t gameId) const {
    return ElemAt(gameFavor_, gameId);
}

void GuestData::AddGameFavor(int32_t gameId, int32_t add) {
    int32_t& f = ElemAt(gameFavor_, gameId);
    // The sum is formed in 64 bits and then limited, so a total at the end of the int range stays
    // there instead of overflowing. AddGoodFriendPoint, AddPlayMoney and AddBattleExp do the same.
    f = Clamp(int64_t{f} + add, INT32_MIN, INT32_MAX);
}

int32_t GuestData::GetGameFavorEva(int32_t gameId) const {
    return GameUtil::RateConvert(GetGameFavor(gameId), 0, 400, 0, 1000, true);
}

int32_t GuestData::GetBuyMedalNum() const {
    const RowList<BaseGameData>& kinds = Rows(Tables().baseGameData_);
    int64_t a = 0;
    // Bounded by both sizes because the favour list is empty until a game is started or loaded.
    for (size_t i = 0; i < gameFavor_.size() && i < kinds.size(); ++i)
        if (kinds[i]->playHow_ == BaseGameData::PLAYHOW_MEDAL) a += gameFavor_[i];
    // Three medals per point of favour for medal machines plus 100, at most 3,000, cut down to
    // tens. A favour sum of 57 gives 271, hence 270; the cap is reached from 967.
    return std::min<int64_t>(3 * a + 100, 3000) / 10 * 10;
}

// Friendship ----------------------------------------------------------------------------------

void GuestData::AddGoodFriendPoint(int32_t otherId, int32_t points) {
    int32_t& p = ElemAt(goodFriend_, otherId);
    p = Clamp(int64_t{p} + points, INT32_MIN, INT32_MAX);
}

// Friendship has to be earned in both directions, each against its own threshold. This only tests;
// it sets no friend mark.
bool GuestData::IsBeGoodFriend(const GuestData& g1, const GuestData& g2) {
    const GameTables& t = Tables();
    const GenerationData& G1 = RowRef(t.generationData_, g1.generation_, "generationData.txt");
    const GenerationData& G2 = RowRef(t.generationData_, g2.generation_, "generationData.txt");
    const int64_t m = g1.gender_ == g2.gender_ ? 1 : DIFFERENTGENDER_MULTI;
    // The points g1 holds for g2 are measured against g2's demand and g2's group rate for g1's
    // group. A demand of 30 between different genders at a rate of 150 needs 30 * 4 * 150 / 100 =
    // 180 points. Multiplying in 64 bits before dividing avoids overflow and loses only the final
    // fraction.
    const int64_t need1 = g2.needFriendHeart_ * m * ElemAt(G2.generationFriendRate_, G1.id_) / 100;
    const int64_t need2 = g1.needFriendHeart_ * m * ElemAt(G1.generationFriendRate_, G2.id_) / 100;
    return ElemAt(g1.goodFriend_, g2.id_) >= need1 && ElemAt(g2.goodFriend_, g1.id_) >= need2;
}

int32_t GuestData::GetGoodFriendNum() const {
    // Counts the friend marks, not the points in goodFriend_, so reaching the threshold alone does
    // not raise this number.
    return CountTrue(goodFriend_appearWin_);
}

int32_t GuestData::GetGoodFriendBonusHeart(const GuestData& g1, const GuestData& g2) {
    // Starts at 1, with 5 more for different genders, 1 per step between age groups and 3 for a
    // guest with a clerk. A male guest of group 0 and a female clerk of group 3 give 6 + 3 + 3 =
    // 12.
    int32_t v = g1.gender_ != g2.gender_ ? GFBONUS[GF_GENDER] + 1 : 1;
    // The gap is the difference of row ids, so it is meaningful only while the age groups are
    // listed in order of age.
    v += std::abs(g1.generation_ - g2.generation_) * GFBONUS[GF_GAP];
    const bool guestAndClerk = (g1.charaType_ == CHARATYPE_GUEST && g2.charaType_ == CHARATYPE_CLERK) ||
                               (g1.charaType_ == CHARATYPE_CLERK && g2.charaType_ == CHARATYPE_GUEST);
    if (guestAndClerk) v += GFBONUS[GF_CLERK];
    return v;
}

int32_t GuestData::GetGoodFriendBonusUpMoney(int32_t kind, int32_t value) {
    switch (kind) {
        case GF_GENDER:
            return 20;
        case GF_GAP:
            // Integer division makes the steps: a gap of 1 gives 0 and is lifted to 10, 5 gives
            // 20, and 6 or more gives 30.
            return Clamp(int64_t{value / 2} * 10, 10, 30);
        case GF_CLERK:
            return 10;
        default:
            return 0;
    }
}

void GuestData::AddPlayMoney(int32_t add, int32_t kind) {
    // Every kind other than good friend goes into the second total; Get1PlayMoney adds both.
    int32_t& v = kind == ADDPLAYMONEY_TYPE_GOODFRIEND ? playMoneyAdd_goodFriend_ : playMoneyAdd_else_;
    v = Clamp(int64_t{v} + add, INT32_MIN, INT32_MAX);
}

// Level, battle and money ---------------------------------------------------------------------

int32_t GuestData::GetNextLvUpExp(int32_t level) {
    if (level < 1) return 0;
    // The cost grows up to level 25 and then stays flat: 12 at level 1, 345 at level 10, 1,980
    // from level 25 on.
    const int32_t a = std::min(level, 25);
    return a * (3 * a + 4) + 5;
}

// Only the experience may come from the person; the level compared against is always the row's.
// Reaching the cost exactly is enough.
bool GuestData::IsLvUp(const std::array<int32_t, EXP_MAX>* personExp) const {
    const int32_t v = personExp ? (*personExp)[EXP_VALUE_NOW] : exp_[EXP_VALUE_NOW];
    return v >= GetNextLvUpExp(gameLv_);
}

void GuestData::LvUp() {
    // Taken before the level rises, since the row and its walking persons must both pay the cost
    // of the old level.
    const int32_t need = GetNextLvUpExp(gameLv_);
    // The level up may have been earned on a person's own record while the row holds less, so the
    // row's remainder is kept from going below zero.
    exp_[EXP_VALUE_NOW] = std::max(exp_[EXP_VALUE_NOW] - need, 0);
    GameDataWorld::Current().LvUpGuestPersons(id_, need);
    gameLv_ = std::min(gameLv_ + 1, GAMELV_MAX);
    NoteAppearChange();
    UpdateParam();
}

int32_t GuestData::GetTmCharaEva() const {
    const int32_t p = param_[PARAM_GAME];
    // The two curves meet at a rating of 1,000 for a game parameter of 3,000. Above that the
    // rating climbs far more slowly, and battle experience is added on top unscaled.
    const int32_t e = p < 3000 ? tfw::graph::Graph::Easing(0, 1000, 3000, p, 50)
                               : tfw::graph::Graph::Easing(1000, 1500, 10000, p, 0);
    return Clamp(int64_t{e} + battleExp_, INT32_MIN, INT32_MAX);
}

int32_t GuestData::GetTmCharaRankIndex(int32_t strength) {
    // Each value is the first strength that no longer belongs to its rank: 99 is rank 0, 100 is
    // rank 1. The last entry is never compared, so everything from 1,600 up is the top rank.
    for (size_t i = 0; i + 1 < RANK_VALUE.size(); ++i)
        if (strength < RANK_VALUE[i]) return static_cast<int32_t>(i);
    return static_cast<int32_t>(RANK_VALUE.size()) - 1;
}

void GuestData::AddBattleExp(int32_t add) {
    battleExp_ = Clamp(int64_t{battleExp_} + add, INT32_MIN, INT32_MAX);
    Proc_battleRankUpPopup();
}

// Announces each rank at most once per game, with one bit per rank; rank 2 uses bit value 4. The
// lowest rank is never announced. Only the rank reached is marked, so one that was jumped over can
// still be announced later. The flags are saved, so loading does not repeat a message.
void GuestData::Proc_battleRankUpPopup() {
    const int32_t r = GetTmCharaRankIndex(GetTmCharaEva());
    const int32_t bit = 1 << r;
    if (r == 0 || (battleRankUpPopupFlag_ & bit) != 0) return;
    GameDataWorld::Current().AddPopupMessageLvUp(PUPID_GUEST_TMRANKUP, String::Empty(), {id_});
    battleRankUpPopupFlag_ |= bit;
}

int32_t GuestData::Get1PlayMoney(bool forInfo) const {
    // The per-level raise counts from level 2. With columns 100 and 10, level 5, raises of 20 and
    // 30 and five prizes worth 50, a play costs 100 + 40 + 20 + 30 + 50 = 240. Reading the prize
    // bonus also overwrites the shared buffer UFO_GETPARAM.
    int64_t v = xlsInit_playMoney_[0] + int64_t{xlsInit_playMoney_[1]} * (gameLv_ - 1) +
                playMoneyAdd_goodFriend_ + playMoneyAdd_else_ + GetUfoGetParam()[UFOGETPARAM_BONUS];
    if (!forInfo) v += GameDataWorld::Current().ActivityEffUp(5);
    return Clamp(v, INT32_MIN, INT32_MAX);
}

const std::array<int32_t, 2>& GuestData::GetUfoGetParam() const {
    const int32_t n = CountTrue(ufoGetItem_);
    UFO_GETPARAM[UFOGETPARAM_NUM] = n;
    // Only full sets of five prizes count: 12 prizes give 2 * 50 = 100.
    UFO_GETPARAM[UFOGETPARAM_BONUS] = n / 5 * 50;
    return UFO_GETPARAM;
}

int32_t GuestData::GetGRCost() const {
    // Runs from 5 to 20. Level 37 with 5 friends costs 3 + 2 + 5 = 10, as both divisions drop the
    // remainder.
    return std::min(gameLv_ / 10 + GetGoodFriendNum() / 2 + 5, 20);
}

int32_t GuestData::GetActivityJoinCost() const {
    // Cut down to whole hundreds: a cost of 5 gives 350, hence 300, and the highest cost of 20
    // gives 1,100.
    return (GetGRCost() * 50 + 100) / 100 * 100;
}

// Clerks and heroes ---------------------------------------------------------------------------

int32_t GuestData::GetClerkData(int32_t id) const {
    return ElemAt(clerkData_, id);
}

int32_t GuestData::GetSalary() const {
    if (charaType_ != CHARATYPE_CLERK) return 0;
    // Fire is left out of the average because it rises and falls with play, while the salary
    // follows the lasting abilities.
    const int32_t eva = (GetParamEva(PARAM_GAME) + GetParamEva(PARAM_BRAIN) + GetParamEva(PARAM_LUCK)) / 3;
    const int64_t v =
        clerkData_[CLERKDATA_SALARY] + int64_t{GameUtil::RateConvert(eva, 0, 1000, 0, 3000, true)};
    // Drops the last digit, so 1,237 becomes 1,230.
    return Clamp(v / 10 * 10, INT32_MIN, INT32_MAX);
}

// Picks a weight row by tens of the skill value, then draws 1 to 5 from it. A value of 45 uses row
// 4; anything below 10, negatives included, uses row 0, and 90 or more stays on the last row.
int32_t GuestData::DrawClerkHeart(int32_t value) {
    size_t row = CLERK_HEART_DATA.size() - 1;
    for (size_t i = 0; i < CLERK_HEART_DATA.size(); ++i) {
        if (int64_t{value} < int64_t{10} * static_cast<int64_t>(i) + 10) {
            row = i;
            break;
        }
    }
    const auto& w = CLERK_HEART_DATA[row];
    // The weights are relative and need not add up to 100; row 5, for instance, adds up to 101.
    return 1 + GameUtil::GetAryRateIndex2(std::vector<int32_t>(w.begin(), w.end()));
}

int32_t GuestData::GetClerkGreetingHeart() const {
    return DrawClerkHeart(clerkData_[CLERKDATA_SERVICE]);
}

// Returns the same 1 to 5 draw as the greeting, but from the cleaning value.
int32_t GuestData::GetClerkMaintenanceGenre() const {
    return DrawClerkHeart(clerkData_[CLERKDATA_CLEANING]);
}

// Eligible are clerks whose appear rank has been reached and who are not in the store. The found
// state is not consulted, so a dismissed clerk can be offered again. The pointers refer to the
// table's own rows and are not the caller's to free.
std::vector<GuestData*> GuestData::ClerkCandidates() {
    GameDataWorld& w = GameDataWorld::Current();
    const int32_t rank = w.NowRank();
    std::vector<GuestData*> out;
    for (const auto& g : Rows(Tables().guestData_))
        if (g->charaType_ == CHARATYPE_CLERK && g->clerkData_[CLERKDATA_APPEARRANK] <= rank &&
            !w.IsClerkInStore(g->id_))
            out.push_back(g.get());
    return out;
}

int32_t GuestData::GetEmployClerkNum() {
    return static_cast<int32_t>(ClerkCandidates().size());
}

// Draws without repeats, weighted by appear rank plus one, so clerks who need a higher store rank
// come up more often.
std::vector<GuestData*> GuestData::GetClerkList() {
    GameDataWorld& w = GameDataWorld::Current();
    std::vector<GuestData*> pool = ClerkCandidates();
    // A weight below 1 (an appear rank below 0) would leave nothing to draw from; such a clerk
    // weighs as little as possible instead.
    std::vector<int32_t> weight;
    int64_t s = 0;
    for (GuestData* g : pool) {
        weight.push_back(std::max(1, g->clerkData_[CLERKDATA_APPEARRANK] + 1));
        s += weight.back();
    }
    // Fewer come out when the pool is small, and none when it is empty. This draw precedes those
    // for the candidates, and changing their order would change the results from the same random
    // stream.
    const int32_t count = std::min(w.AppRandom(3) + 3, static_cast<int32_t>(pool.size()));
    tfw::Log::Info("GuestData GetClerkList num=" + String(std::to_string(count).c_str()) +
                   " pool=" + String(std::to_string(pool.size()).c_str()));
    std::vector<GuestData*> result;
    for (int32_t k = 0; k < count; ++k) {
        // Walks the weights until the drawn number falls inside one. With weights 1, 3 and 2 and a
        // draw of 4, it drops to 3, then 0, and picks the third clerk.
        int64_t b = w.AppRandom(Clamp(s, 1, INT32_MAX));
        for (size_t i = 0; i < pool.size(); ++i) {
            if (b < weight[i]) {
                result.push_back(pool[i]);
                // The sum, the pool and the weights have to shrink together; otherwise a later
                // draw could run past the end or pair a clerk with another's weight.
                s -= weight[i];
                pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
                weight.erase(weight.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
            b -= weight[i];
        }
    }
    return result;
}

GuestData* GuestData::GetHeroData(int32_t index) {
    // Any index besides 0 and 1 gives no mask, skips the search and ends in the logged null
    // result, so callers with such an index must expect null.
    const int32_t mask = index == 0 ? FLAG_HERO : index == 1 ? FLAG_HERO2 : 0;
    if (mask != 0)
        for (const auto& g : Rows(Tables().guestData_))
            if (g->Check(mask)) return g.get();
    tfw::Log::Info("■GuestData GetHeroData() ★error★ xlsのﾌﾗｸﾞ設定をしていません");
    return nullptr;
}

void GuestData::SetGameInfo(const String& name, int32_t faceImg, int32_t faceIndex, int32_t gender,
                            int32_t tmUseChara) {
    name_ = name;
    faceImg_ = faceImg;
    faceIndex_ = faceIndex;
    gender_ = gender;
    NoteGenderChange();
    // Has to be a row of the battle character table: ChangeState looks it up, and Deserialize
    // refuses a save in which it names none.
    tmUseChara_ = tmUseChara;
    // The body is drawn from the face's sheet of the gender's pack.
    bodyImg_ = faceImg;
}

}  // namespace game
