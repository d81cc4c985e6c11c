// What the store measures for its rank-up terms and the event conditions: the machine kinds at
// the setting levels' ends and the kinds of special corner the machines form.

#include "core/Exception.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/SpCornerData.h"
#include "store/GameMachine.h"
#include "store/SpCornerMap.h"
#include "store/UserData.h"

namespace game {

void UserData::UpdateGameSettingLvInfo() {
    // The flags follow only the machines' levels, kinds and list, and the kind table: kept while
    // those stay.
    const void* kinds = GameTables::Current().baseGameData_;
    const uint64_t revision = GameMachine::SettingRevision();
    if (revision == settingLvRevisionSeen_ && kinds == settingLvKindsSeen_) {
#ifndef NDEBUG
        if (GameSettingLvInfoNow() != isExistGameSettingLvInfo)
            throw tfw::InvalidOperationException(
                u"a machine's level, kind or list changed past SettingChanged");
#endif
        return;
    }
    isExistGameSettingLvInfo = GameSettingLvInfoNow();
    settingLvRevisionSeen_ = revision;
    settingLvKindsSeen_ = kinds;
}

std::array<std::array<bool, 2>, 3> UserData::GameSettingLvInfoNow() const {
    std::array<std::array<bool, 2>, 3> found{};
    for (const GameMachine* m : gameMachineList_.List()) {
        if (m == nullptr) continue;
        const BaseGameData* kind = GameTables::Current().baseGameData_ != nullptr ? &m->GetBaseGameData() : nullptr;
        if (kind == nullptr) continue;
        // Only a machine at either end of its levels sets a flag: the others need no kind's type.
        const int32_t level = m->gameDifficult_;
        if (level != GameMachine::GM_DIFFICULT_MIN && level != GameMachine::GM_DIFFICULT_MAX) continue;
        const int32_t info = kind->GetInfoType();
        if (info != BaseGameData::INFOTYPE_GAME && info != BaseGameData::INFOTYPE_MEDAL &&
            info != BaseGameData::INFOTYPE_UFO)
            continue;
        // A video game's level reads the other way round (its lowest level is its hardest).
        const bool swapped = info == BaseGameData::INFOTYPE_GAME;
        auto& flags = found.at(static_cast<size_t>(info));
        if (level == GameMachine::GM_DIFFICULT_MIN) flags[swapped ? 1 : 0] = true;
        if (level == GameMachine::GM_DIFFICULT_MAX) flags[swapped ? 0 : 1] = true;
    }
    return found;
}

int32_t UserData::GetSpCornerKindNum() const {
    RowList<SpCornerData>* rows = SpCornerData::Rows();
    if (rows == nullptr) return 0;
    int32_t kinds = 0;
    for (auto& corner : *rows) {
        if (!corner) continue;
        for (const GameMachine* m : gameMachineList_.List()) {
            if (m != nullptr && SpCornerMap::ChSpCornerData(*corner, *m)) {
                ++kinds;
                break;
            }
        }
    }
    return kinds;
}

}  // namespace game
