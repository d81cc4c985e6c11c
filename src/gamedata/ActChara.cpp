/*
 * Fills a character from its table row and keeps the player's progress with it. Load() sets the
 * fixed data, which NewGame() reads to choose the starting state. Serialize() and Deserialize()
 * must handle the same fields in the same order, as the values are written without names.
 */
#include "gamedata/ActChara.h"

#include <string>

#include "core/StreamUtil.h"
#include "gamedata/GameDataWorld.h"
#include "gamedata/TableAccess.h"

namespace game {

using tfw::StreamUtil;

void ActChara::Load(const TableRow& c) {
    c.Require(COLUMN_NUM);
    id_ = c.Int(0);
    name_ = c.Text(1);
    attack_ = c.Int(2);
    deffence_ = c.Int(3);
    // Rejected while loading, so a bad row is reported with its column and not later in a damage
    // calculation.
    if (deffence_ <= 0) c.Fail(3, u"the defence must be above 0 (damage is divided by it)");
    backImg_ = c.Int(4);
    nameLogoIndex_ = c.Int(5);
    height_ = c.Int(6);
    width_ = c.Int(7);
    sweat_height_ = c.Int(8);
    sweat_width_ = c.Int(9);
    assistFukidashi_ = c.TextList(10);
    costParsent_ = c.IntList(11);
    shadowSize_ = c.Int(12);
    flag_ = c.Int(13);
}

void ActChara::NewGame() {
    state_ = STATE_UNFINDED;
    new_ = false;
    winNum_ = 0;
    isAchivePerfect_ = false;
    // Characters with this flag start a new game already found.
    if (Check(FLAG_INIT)) {
        state_ = STATE_FINDED;
        stateCnt_ = 0;
        new_ = false;
    }
}

void ActChara::ChangeState(int32_t state) {
    ChangeStateBy(state, NewRule::LeavingZero);
}

void ActChara::Serialize(tfw::OutputStream& out) const {
    WriteProgress(out, false);
    StreamUtil::WriteInt(out, winNum_);
    StreamUtil::WriteBoolean(out, isAchivePerfect_);
}

void ActChara::Deserialize(tfw::InputStream& in) {
    ReadProgress(in, false);
    winNum_ = StreamUtil::ReadInt(in);
    isAchivePerfect_ = StreamUtil::ReadBoolean(in);
}

ActChara& ActChara::GetActChara(int32_t charaId) {
    return RowRef(GameTables::Current().actChara_, charaId, "battleChara.txt");
}

}  // namespace game
