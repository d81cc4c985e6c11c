/*
 * Holds one machine or facility kind: its fixed columns, its progress in the running game, and the
 * class-wide build-mode help line. Load reads and checks the columns, CheckTable compares them
 * with the generation table, and SettingSpecialRows then picks out the rows the game needs by
 * role. During play, a parameter is worked out from the kind's level curve plus its collected
 * gains, so a change to either needs UpdateParam afterwards. NewGame resets the progress, and
 * Serialize and Deserialize carry it through a save.
 */
#include "gamedata/BaseGameData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/Exception.h"
#include "core/StreamUtil.h"
#include "localisation/Language.h"
#include "gamedata/ExplainPainter.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/MapchipData.h"
#include "gamedata/TableException.h"

namespace game {

using tfw::String;
using tfw::StreamUtil;

namespace {

// Sums in this file are made in 64 bits and brought back through here, so an overflow ends at the
// nearer 32-bit bound instead of wrapping round.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t DataMax(int32_t id) {
    return id == BaseGameData::DATA_GENREP ? BaseGameData::DATA_GENREP_MAX : std::numeric_limits<int32_t>::max();
}

}  // namespace

BaseGameData::BaseGameData(const TableRow& row) {
    Init();
    Load(row);
    // Comes last because the calculation needs the curve ends from Load and the level and gains
    // from Init.
    UpdateParam();
}

// Resets only the numbers gathered in play. The table columns and the state, counter and marker of
// the base class are untouched, so NewGame sets those three itself.
void BaseGameData::Init() {
    param_.fill(0);
    paramUp_.fill(0);
    data_.fill(0);
    genreLv_ = GENRELV_MIN;
    develNum_ = 0;
}

void BaseGameData::Load(const TableRow& row) {
    row.Require(COLUMNS);
    id_ = row.Int(0);
    name_ = row.Text(1);
    nameInitSet_ = row.Text(2);
    icon_ = row.Int(3);
    playInfo_ = row.Int(4);
    type_ = row.Int(5);
    category_ = row.Int(6);
    buildTabType_ = row.Int(7);
    itemStrenType_ = row.Int(8);
    buildType_ = row.Int(9);
    preparation_ = row.Int(10);
    playHow_ = row.Int(11);
    viewFukidashiIndex_ = row.Int(12);
    capacityNum_ = row.Int(13);
    capacityGroupNum_ = row.Int(14);
    mapchipDataId_ = row.Ref(15, MapchipData::TABLE, true);
    mapchipPattern_ = row.Int(16);
    mapchipIndex_ = row.Int(17);
    buildCost_ = row.Int(18);
    develCost_ = row.Int(19);
    buildTime_ = row.Int(20);
    // Pair i takes its start value from column 21 + 2i and its end value from 22 + 2i, so i = 4
    // reads 29 and 30. Column 31 is already upkeepAround_, which leaves room for five pairs.
    for (int32_t i = 0; i < PARAM_MAX; ++i) {
        initParam_[static_cast<size_t>(i)][0] = row.Int(21 + 2 * i);
        initParam_[static_cast<size_t>(i)][1] = row.Int(22 + 2 * i);
    }
    upkeepAround_ = row.Int(31);
    generationPopular_ = row.IntList(32);
    generationGenderPopular_ = row.IntList(33);
    playNeedParam_ = row.IntList(34);
    gameRoomUpValue_[GRUPVALUE_TYPE] = row.Int(35);
    gameRoomUpValue_[GRUPVALUE_VALUE] = row.Int(36);
    recoverFire_ = row.Int(37);
    initHaveNum_ = row.Int(38);
    outGroundInfo_ = row.Int(39);
    flag_ = row.Int(40);

    if (mapchipPattern_ < 0 || mapchipPattern_ > 2) row.Fail(16, u"the cell pattern must be 0, 1 or 2");
    // GetGenderPopular indexes this list by gender, so entries 0 and 1 must exist.
    if (generationGenderPopular_.size() < 2) row.Fail(33, u"needs a popularity for each of the genders 0 and 1");
    // A slot of -1 means the kind has no outdoor place; SettingSpecialRows passes over it.
    if (outGroundInfo_ < -1 || outGroundInfo_ >= OUTGROUNDINFO_MAX) row.Fail(39, u"the outdoor slot must be -1 to 9");
    if (initHaveNum_ < 0) row.Fail(38, u"the initial stock must not be negative");
}

// Kept apart from Load because it needs the size of another table. A popularity list longer than
// the generation table is accepted; a shorter one would make GetGenerationPopular throw in the
// middle of play.
void BaseGameData::CheckTable(const RowList<BaseGameData>& rows, int32_t generationRows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const BaseGameData& r = *rows[i];
        if (static_cast<int64_t>(r.generationPopular_.size()) < generationRows) {
            throw TableException(TABLE, static_cast<int32_t>(i), 32,
                                 String::FromUtf8("has " + std::to_string(r.generationPopular_.size()) +
                                                  " popularities, the generation table has " +
                                                  std::to_string(generationRows) + " rows"));
        }
    }
    // Titles keep their gains in a fixed array, so the generation table may not have more rows
    // than that array has places.
    if (generationRows > static_cast<int32_t>(std::tuple_size_v<decltype(GameData::generationUp_)>)) {
        throw TableException(u"generationData.txt", -1, -1,
                             String::FromUtf8("titles keep popularity gains for 6 generations, the table has " +
                                              std::to_string(generationRows)));
    }
}

// Works out the parameters for any level into `out`, without changing the kind, so a caller can
// also look at a level it has not reached.
void BaseGameData::UpdateParam(std::array<int32_t, PARAM_MAX>& out, int32_t genreLv) const {
    for (size_t i = 0; i < PARAM_MAX; ++i) {
        const int64_t lo = initParam_[i][0], hi = initParam_[i][1];
        int64_t v;
        if (genreLv < GENRELV_MIN) {
            v = lo;
        } else if (genreLv > GENRELV_MAX) {
            v = hi;
        } else {
            // A straight line between the two ends. It multiplies before dividing to keep
            // precision, and the division drops the fraction: if levels ran from 1 to 5, a curve
            // from 10 to 31 would give 10 + 21 * 2 / 4 = 20 at level 3. The two level bounds must
            // differ.
            v = lo + (hi - lo) * (genreLv - GENRELV_MIN) / (GENRELV_MAX - GENRELV_MIN);
        }
        v += paramUp_[i];
        // The cap applies to curve and gains together. There is no floor besides the 32-bit one.
        out[i] = Clamp32(std::min<int64_t>(v, PARAM_MAXVALUE[i]));
    }
}

void BaseGameData::AddParam(int32_t id, int32_t amount) {
    int32_t& up = paramUp_.at(static_cast<size_t>(id));
    // The total gain cannot fall below 0, but it may grow past what the cap lets through. With a
    // curve value of 90, a cap of 100 and a gain of 30 the parameter is 100; taking 15 away leaves
    // a gain of 15 and still shows 100.
    up = Clamp32(std::max<int64_t>(0, int64_t{up} + amount));
    UpdateParam();
}

void BaseGameData::AddDataParam(int32_t id, int32_t amount) {
    // at() throws on an unknown id; a negative one becomes a huge index in the cast and throws
    // too.
    int32_t& d = data_.at(static_cast<size_t>(id));
    d = Clamp32(std::clamp<int64_t>(int64_t{d} + amount, 0, DataMax(id)));
}

// Tells what a value would become without storing it. Only the upper bound is applied: 3 with an
// amount of -5 gives -2, where AddDataParam would store 0.
int32_t BaseGameData::GetVirtualAddData(int32_t id, int32_t amount) const {
    return Clamp32(std::min<int64_t>(int64_t{data_.at(static_cast<size_t>(id))} + amount, DataMax(id)));
}

int32_t BaseGameData::GetGenerationPopular(int32_t generationId) const {
    return generationPopular_.at(static_cast<size_t>(generationId));
}

int32_t BaseGameData::GetGenderPopular(int32_t genderId) const {
    return generationGenderPopular_.at(static_cast<size_t>(genderId));
}

// Refills one list and returns a reference to it, so the result changes with the next call. The
// pointers belong to the generation table; without that table the list is empty.
const std::vector<GenerationData*>& BaseGameData::GetGenerationPlusList() {
    generationPlusList.clear();
    if (RowList<GenerationData>* rows = GameTables::Current().generationData_) {
        for (size_t i = 0; i < rows->size(); ++i) {
            if (GetGenerationPopular(static_cast<int32_t>(i)) > 0) generationPlusList.push_back((*rows)[i].get());
        }
    }
    return generationPlusList;
}

// 4 and above is very good, 2 and 3 are good, the rest is normal. A popularity of 1 is therefore
// in GetGenerationPlusList but still counts as normal here.
int32_t BaseGameData::GetGameAffinity(int32_t generationId) const {
    const int32_t v = GetGenerationPopular(generationId);
    if (v > 3) return GAMEAFFINITY_VERYGOOD;
    if (v < 2) return GAMEAFFINITY_NORMAL;
    return GAMEAFFINITY_GOOD;
}

int32_t BaseGameData::GetInfoType() const noexcept {
    switch (playHow_) {
        case PLAYHOW_MEDAL: return INFOTYPE_MEDAL;
        case PLAYHOW_UFO: return INFOTYPE_UFO;
        case PLAYHOW_BENCH:
        case PLAYHOW_MEDAL_EXCHANGE:
        case PLAYHOW_OBJ:
        case PLAYHOW_VIEW:
        case PLAYHOW_OBJ_EAT: return INFOTYPE_MAPCHIP_EXPLAIN;
        default: return INFOTYPE_GAME;
    }
}

int32_t BaseGameData::GetInfoTypeIndex() const noexcept {
    if (playHow_ == PLAYHOW_MEDAL) return 1;
    if (playHow_ == PLAYHOW_UFO) return 2;
    return 0;
}

// Gives the index of the first needed parameter, with index 2 reported as 0. {0, 1, 3} gives 1,
// while {0, 0, 3, 1} gives 0 and does not go on to index 3. A list without a need gives 0 as well,
// so 0 alone does not tell these cases apart.
int32_t BaseGameData::GetHscNeedParamId() const noexcept {
    for (size_t i = 0; i < playNeedParam_.size(); ++i) {
        if (playNeedParam_[i] >= 1) return i == 2 ? 0 : static_cast<int32_t>(i);
    }
    return 0;
}

MapchipData* BaseGameData::GetMapchipData() const {
    return TableRowAt(GameTables::Current().mapchipData_, mapchipDataId_, "mapchip_main.txt");
}

void BaseGameData::NewGame() {
    Init();
    state_ = STATE_UNFINDED;
    stateCnt_ = 0;
    new_ = false;
    if (Check(FLAG_INIT) || initHaveNum_ > 0) {
        ChangeState(STATE_FINDED);
        // The state change can raise the marker, and kinds owned from the start should not show up
        // as new.
        new_ = false;
        // An existing plain title is reused, and one is created only when the lookup finds none. A
        // kind with FLAG_INIT and no stock still gets its title, with 0 added.
        GameData* title = GameData::GetPlainGameData(id_);
        if (!title) title = &GameData::CreatePlainGameData(id_);
        title->AddNum(initHaveNum_);
    }
    // Init has zeroed the parameters, so they are worked out again for the starting level.
    UpdateParam();
}

GameData& BaseGameData::GetGame(int32_t id) {
    BaseGameData* kind = TableRowAt(GameTables::Current().baseGameData_, id, "tenantData.txt");
    // Stops before any state has changed, so a failed call leaves neither a found kind nor a new
    // title behind.
    if (!kind) throw tfw::IndexOutOfRangeException(u"tenantData.txt: no kind -1");
    kind->ChangeState(STATE_FINDED);
    GameData& title = GameData::CreatePlainGameData(id);
    title.new_ = true;
    return title;
}

void BaseGameData::Update_gameDevelItemList(const GameData& /*title*/) { develItemList.clear(); }

// Draws one line of explanation centred on x = 120. The pieces are measured first because their
// translated widths vary; w is half of the whole, so the line runs from 120 - w to 120 + w. Kinds
// that fit no branch draw nothing, and neither does a call without a current painter.
void BaseGameData::Draw_explain(tfw::ui::Graphics& g, int32_t y, const int32_t* machinePrice, const GameData& title) {
    ExplainPainter* p = ExplainPainter::Current();
    if (!p) return;
    constexpr int32_t kLeft = 1 | 16, kCentre = 2 | 16, kRight = 4 | 16;
    auto lt = [](const char* text, const String& arg = String::Empty()) {
        return tfw::Language::LT(String(text), arg);
    };
    auto width = [&](const String& text) { return p->TextWidth(g, text); };
    // Adds colour tags, so the result must go to DrawMarkedText, and widths are measured on the
    // text without them.
    auto blue = [](const char* colour, const String& text) {
        return String::FromUtf8(std::string("<co=") + colour + ">") + text + u"</co>";
    };

    if (buildType_ == BUILDTYPE_ROAD) {
        std::vector<int32_t> popular;
        if (RowList<GenerationData>* rows = GameTables::Current().generationData_) {
            for (size_t i = 0; i < rows->size(); ++i)
                if (GetGenerationPopular(static_cast<int32_t>(i)) > 0) popular.push_back(static_cast<int32_t>(i));
        }
        const String ninki = lt("に人気");
        if (popular.empty()) {
            p->DrawText(g, lt("<0>です", title.name_), 120, y, kCentre);
        } else if (popular.size() == 1) {
            const String name = tfw::Language::LT(p->GenerationName(popular[0]), String::Empty());
            // The 18 is the room for the icon in front of the name. With widths 40 and 30, w is
            // 44: icon at 76, name from 94 to 134, and the last text from 134 to 164.
            const int32_t w = (width(name) + width(ninki) + 18) / 2;
            p->DrawIcon(g, 8, popular[0], 120 - w, y - 2);
            p->DrawMarkedText(g, blue("0064FF", name), 138 - w, y);
            p->DrawText(g, ninki, 120 + w, y, kRight);
        } else {
            const int32_t n = static_cast<int32_t>(popular.size());
            // Icons stand 16 apart with a gap of 2 before the text. Three icons and a text 30 wide
            // give w = 40: icons at 80, 96 and 112, text from 130 to 160.
            const int32_t w = (width(ninki) + n * 16 + 2) / 2;
            for (int32_t i = 0; i < n; ++i)
                p->DrawIcon(g, 8, popular[static_cast<size_t>(i)], 120 - w + 16 * i, y - 2);
            p->DrawText(g, ninki, 120 + w, y, kRight);
        }
        // A road is described by whom it attracts only, whatever its other columns say.
        return;
    }
    if (playHow_ == PLAYHOW_MEDAL_EXCHANGE) {
        p->DrawText(g, lt("メダルの両替を行います"), 120, y, kCentre);
    } else if (playHow_ == PLAYHOW_BENCH || recoverFire_ >= 1) {
        const String guest = lt("お客の"), recover = lt("が回復");
        const String fire = tfw::Language::LT(p->GuestParamName(2), String::Empty());
        const int32_t w = (width(guest) + width(fire) + width(recover) + 21) / 2;
        p->DrawText(g, guest, 120 - w, y, kLeft);
        p->DrawIcon(g, 19, 2, width(guest) - w + 122, y - 2);
        p->DrawMarkedText(g, blue("0065FF", fire), width(guest) - w + 139, y);
        p->DrawText(g, recover, 120 + w, y, kRight);
    } else if (playHow_ == PLAYHOW_OBJ || playHow_ == PLAYHOW_OBJ_EAT) {
        p->DrawText(g, lt("利用料金"), 58, y, kLeft);
        // A null machinePrice falls back to the kind's own price parameter.
        p->DrawMoney(g, machinePrice ? *machinePrice : GetParam(PARAM_PRICE), 178, y + 1);
    } else if (playHow_ == PLAYHOW_VIEW) {
        const String point = lt("満足ﾎﾟｲﾝﾄ"), get = lt("をGET!");
        const int32_t w = (width(point) + width(get) + 19) / 2;
        p->DrawIcon(g, 18, 0, 120 - w, y - 2);
        p->DrawMarkedText(g, blue("0065FF", point), 137 - w, y);
        p->DrawText(g, get, 120 + w, y, kRight);
    }
}

// Keeps plain pointers into `rows` without owning them, so it has to run again whenever the table
// is replaced. Clearing the slots first stops a role missing from the new table from pointing at
// an old row. If several rows claim a role, the last one keeps it.
void BaseGameData::SettingSpecialRows(const RowList<BaseGameData>& rows) {
    static constexpr int32_t kFirstOf[] = {FLAG_UFO, FLAG_TENANT_OSHIBORI, FLAG_TENANT_TAKOYAKI,
                                           FLAG_TENANT_DRIVE, FLAG_TENANT_RACE, FLAG_TENANT_SHOTING};
    // Must stay in the same order as kFirstOf, since index k joins a flag to its slot.
    BaseGameData** const slots[] = {&gameData_ufo,   &gameData_oshibori, &gameData_takoyaki,
                                    &gameData_drive, &gameData_race,     &gameData_shoting};
    for (BaseGameData** slot : slots)
        *slot = nullptr;
    gameData_initBaseRoad = gameData_tmUse = gameData_battleGame = gameData_actionGame = nullptr;
    gameData_outGround.fill(nullptr);
    for (const auto& owned : rows) {
        BaseGameData* r = owned.get();
        for (size_t k = 0; k < std::size(kFirstOf); ++k) {
            if (r->Check(kFirstOf[k])) {
                *slots[k] = r;
                // A row takes only the first of these six roles it has a flag for: one with both
                // FLAG_UFO and FLAG_TENANT_DRIVE fills gameData_ufo alone. The four flags tested
                // further down are independent, so one row may fill several of them.
                break;
            }
        }
        if (r->outGroundInfo_ >= 0 && r->outGroundInfo_ < OUTGROUNDINFO_MAX)
            gameData_outGround[static_cast<size_t>(r->outGroundInfo_)] = r;
        if (r->Check(FLAG_BASEROAD)) gameData_initBaseRoad = r;
        if (r->Check(FLAG_TMUSE)) gameData_tmUse = r;
        if (r->Check(FLAG_BATTLEGAME)) gameData_battleGame = r;
        if (r->Check(FLAG_ACTIONGAME)) gameData_actionGame = r;
    }
}

void BaseGameData::Serialize(tfw::OutputStream& out) const {
    WriteProgress(out, true);
    for (int32_t v : param_)
        StreamUtil::WriteInt(out, v);
    for (int32_t v : paramUp_)
        StreamUtil::WriteInt(out, v);
    // Of data_, only this entry is saved; loading leaves the others as they are.
    StreamUtil::WriteInt(out, data_[DATA_GENREP]);
    WriteShortClamped(out, genreLv_);
    WriteShortClamped(out, develNum_);
}

// Reads the fields in exactly the order Serialize writes them. The record has no lengths or tags,
// so a different PARAM_MAX would shift what follows.
void BaseGameData::Deserialize(tfw::InputStream& in) {
    ReadProgress(in, true);
    for (int32_t& v : param_)
        v = StreamUtil::ReadInt(in);
    for (int32_t& v : paramUp_)
        v = StreamUtil::ReadInt(in);
    data_[DATA_GENREP] = StreamUtil::ReadInt(in);
    genreLv_ = StreamUtil::ReadShort(in);
    develNum_ = StreamUtil::ReadShort(in);
}

// --- Build mode: the mode and its help line -------------------------------------------------

void BaseGameData::ChangeTBMode(int32_t mode) {
    // Refused before anything changes, because SetHelpMsgInit uses the mode as an index into
    // TBMODE_HELPMSGS.
    if (mode < 0 || mode >= TBMODE_MAX) throw tfw::ArgumentOutOfRangeException(u"build mode");
    buildMode = mode;
    SetHelpMsgInit();
}

void BaseGameData::SetHelpMsgInit() {
    tbmode_helpMsg = tfw::String(TBMODE_HELPMSGS[buildMode]);
    // A count of 0 marks the mode's standing line, which UpdateHelpMsg leaves alone.
    tbmode_helpMsgCnt = 0;
    tbmode_helpMsgId = 0;
}

// Shows a passing message for TBMODE_HELPMSG_TIME updates, after which the mode's own line
// returns. A second call replaces the text and starts the time afresh.
void BaseGameData::SetHelpMsg(const tfw::String& text) {
    tbmode_helpMsg = text;
    tbmode_helpMsgCnt = TBMODE_HELPMSG_TIME;
    // Recognised by comparing the text, so the caller must pass exactly these constants. They keep
    // id 0, the same as the standing line; other messages get -1.
    const bool placeRefused =
        text == tfw::String(TBMODE_HELPMSG_NOTSELECT) || text == tfw::String(TBMODE_HELPMSG_NOTMOVE);
    tbmode_helpMsgId = placeRefused ? 0 : -1;
}

void BaseGameData::UpdateHelpMsg() {
    if (tbmode_helpMsgCnt <= 0) return;
    // With a count of 2, the first call leaves 1 and the second reaches 0 and restores the
    // standing line.
    if (--tbmode_helpMsgCnt == 0) SetHelpMsgInit();
}

}  // namespace game
