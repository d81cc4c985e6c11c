// What the boot's loader asks of the global state: the event table by id, and the rows' look-ups
// pointed at the loaded tables.
#include <string>

#include "gamedata/ActChara.h"
#include "gamedata/ActData.h"
#include "gamedata/ActivityData.h"
#include "gamedata/AttackData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/EventData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/ItemData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/RankUpTerm.h"
#include "gamedata/SpCornerData.h"
#include "gamedata/TMBonusData.h"
#include "gamedata/TMData.h"
#include "resources/ResourceManager.h"
#include "shell/AppData.h"
#include "shell/ShellHooks.h"

namespace game {

// Takes the list by value, so the caller moves it in and stores the result. The kind is tested
// before the rows are touched: any value but 1 throws.
RowList<EventData> AppData::AdjustDataList(RowList<EventData> list, int32_t id) {
    if (id != ADJUST_EVENT) {
        throw tfw::ArgumentOutOfRangeException(
            tfw::String::FromUtf8("AdjustDataList: no list kind " + std::to_string(id)));
    }
    RowList<EventData> byId = EventData::IndexById(std::move(list));
    // The largest id is searched from 0: even an empty table gives one (empty) slot.
    if (byId.empty()) byId.resize(1);
    return byId;
}

// Hands over the addresses of the member lists, not their contents. A list that is later refilled
// or assigned keeps its address, so these pointers still reach the new rows; they hold only as
// long as this instance lives.
void AppData::BindTables() {
    GameTables t;
    t.tmData_ = &tmData_;
    t.tmBonusData_ = &tmBonusData_;
    t.mapchipData_ = &mapchipData_;
    t.baseGameData_ = &baseGameData_;
    t.guestData_ = &guestData_;
    t.activityData_ = &activityData_;
    t.generationData_ = &generationData_;
    t.rankUpTerm_ = &rankUpTerm_;
    t.hscData_ = &hscData_;
    t.actData_ = &actData_;
    t.attackData_ = &attackData_;
    t.actChara_ = &actChara_;
    t.itemData_ = &itemData_;
    t.spCornerData_ = &spCornerData_;
    t.eventData_ = &eventData_;
    GameTables::Bind(t);
}

void AppData::ReleasePacks() {
    // Disposes the pack while the pointer still owns it, then empties the pointer. A pack that was
    // never loaded, or was released earlier, is passed over, so a second call does no harm.
    auto release = [](std::unique_ptr<tfw::ResourceManager>& pack) {
        if (pack) pack->Dispose();
        pack.reset();
    };
    // The list holds addresses because a unique_ptr cannot be copied into it. A new pack member
    // must be added here to be released with the others.
    for (auto* pack : {&resCom_, &resMapChip_, &resEvent_, &resEffect_, &resHuman_, &resHumanWoman_, &resClerk_,
                       &resTovra_, &resTM_, &resGameAnime_, &resSound_})
        release(*pack);
    // The hook is optional and runs last, so it finds this instance's own pack pointers already
    // null.
    if (ShellHooks::ReleasePacks) ShellHooks::ReleasePacks(*this);
}

}  // namespace game
