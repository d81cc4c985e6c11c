// Creation lookups (`Setting`), the fresh store of a new game (`ResetStore`, `NewGame`) and the
// default titles of the game room, the capture activity and the game development.

#include <exception>
#include <utility>

#include "core/JString.h"
#include "core/Log.h"
#include "gamedata/ActChara.h"
#include "gamedata/ActData.h"
#include "gamedata/ActivityData.h"
#include "gamedata/AppDataTables.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/ItemData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/RankUpTerm.h"
#include "gamedata/StoreLinks.h"
#include "gamedata/TMBonusData.h"
#include "gamedata/TMData.h"
#include "resources/Seb.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/StoreApp.h"
#include "store/HumanTables.h"
#include "store/UserData.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"
#include "world/Camera.h"

namespace game {

namespace {

// Table pointers may be null and so may single rows; both are passed over, so `NewGame` can hand
// in its tables without checking them first.
template <class Row>
void NewGameRows(RowList<Row>* rows) {
    if (rows == nullptr) return;
    for (auto& r : *rows)
        if (r) r->NewGame();
}

/// The uid of the first owned title of the video, medal or crane kind; -1 when none.
int32_t FirstPlayTitleUid(const RowList<GameData>& titles) {
    // Without the kinds table no title can be matched to a kind, so the answer is the same -1 as
    // when nothing matches.
    if (GameTables::Current().baseGameData_ == nullptr) return -1;
    for (const auto& t : titles) {
        if (!t) continue;
        // A title whose kind row is null is passed over and does not end the search.
        const BaseGameData* kind = TableRowAt(GameTables::Current().baseGameData_, t->baseGameDataId_, "tenantData.txt");
        if (kind == nullptr) continue;
        // The order of the titles decides, not the order of the kinds: with a title of another
        // kind, then a medal title, then a video title, the medal title's uid is returned.
        if (kind->playHow_ == BaseGameData::PLAYHOW_GAMEPLAY || kind->playHow_ == BaseGameData::PLAYHOW_MEDAL ||
            kind->playHow_ == BaseGameData::PLAYHOW_UFO)
            return t->uid_;
    }
    return -1;
}

}  // namespace

void UserData::Update_appear() {
    People().Update_appear(*this);
}

// Fills static lookups from the loaded tables, so the tables must be in place before it runs.
// Several of them keep raw addresses of table rows and are good only as long as those rows live;
// replacing a table means running this again.
void UserData::Setting() {
    const GameTables& tables = GameTables::Current();
    // The show's manager when one is made; making one here would set up a match from an empty
    // holding record.
    tournamentManager_ = TournamentManager::Existing();
    // The enthusiasm bar's effect lasts as long as the people's fire-bar animation.
    AppDataTables::SetFirebarEnd(HumanTables::FIREBAR_ANIME.back());
    // These lists are static and outlive a store. Without clearing them a second run would append
    // the same items again, and the trophy pointer would keep the row of the earlier run.
    ItemData::ufoInitList.clear();
    ItemData::ufoSweetInitList.clear();
    ItemData::itemData_trophy_ = nullptr;
    if (tables.itemData_ != nullptr) {
        for (const auto& item : *tables.itemData_) {
            if (!item) continue;
            // A flagged item lands in exactly one of the two lists: food goes to the sweets list,
            // every other category to the general one.
            if (item->Check(ItemData::FLAG_UFO_INIT))
                (item->category_ == ItemData::CATEGORY_FOOD ? ItemData::ufoSweetInitList : ItemData::ufoInitList)
                    .push_back(item.get());
            // The first trophy row wins; later rows with the flag are ignored because the pointer
            // is no longer null.
            if (ItemData::itemData_trophy_ == nullptr && item->Check(ItemData::FLAG_TROPHY))
                ItemData::itemData_trophy_ = item.get();
        }
    }
    if (tables.baseGameData_ != nullptr) BaseGameData::SettingSpecialRows(*tables.baseGameData_);
    if (tables.mapchipData_ != nullptr) MapchipData::Setting(*tables.mapchipData_);
    // Each act draws from its act's base set of its character's twenty.
    TournamentPlayer::SettingActRows();
    // Reset first, so that a table without a passer row leaves null here and not the row of an
    // earlier run. With several such rows the first is used.
    GuestData::passerData_ = nullptr;
    if (tables.guestData_ != nullptr) {
        for (const auto& g : *tables.guestData_) {
            if (g && g->charaType_ == GuestData::CHARATYPE_PASSER) {
                GuestData::passerData_ = g.get();
                break;
            }
        }
    }
    Human::HIT_POS.fill(Human::Vector3D());
    MakeDispHuman();
    MakeDispGameMachines();
    SettingBalloonStrips();
    AppDataTables::EFPY_HEART = GameUtil::SetMoveData1(10, AppDataTables::EFTIME_HEART.back());
    if (tables.mapchipData_ != nullptr)
        MapchipData::Setting_mapchipDataOffGPos(*tables.mapchipData_, [](int32_t x, int32_t y) {
            // The camera writes its result into `v`, which is then returned by value, so nothing
            // refers to the local after the call.
            MapchipData::Vector3D v;
            Camera::ConvertScreenToGlobal(std::array<int32_t, 2>{x, y}, v);
            return v;
        });
}

// Builds a width table of the same shape as `CF_STR_SEBFRAME`, so that row and glyph indexes fit
// both. A row of three frames whose second has no record gives the first width, 0 and the third
// width.
void UserData::SettingBalloonStrips() {
    // Entry 4 of a sprite record is its width; a frame without a record (or no pack) counts 0.
    constexpr int32_t kStripSet = 50, kWidth = 4;
    // Without a running app there is no sprite set; every width is then 0, but the table still
    // gets all its rows.
    tfw::Seb* set = StoreApp::Current() != nullptr ? StoreApp::Current()->CommonSeb(kStripSet) : nullptr;
    Human::CF_STR_SEBFRAME_LEN.clear();
    for (const auto& row : Human::CF_STR_SEBFRAME) {
        std::vector<int32_t> widths(row.size(), 0);
        for (size_t g = 0; g < row.size(); ++g) {
            const int32_t* sprite = set != nullptr ? set->GetSprite(row[g], 0) : nullptr;
            if (sprite != nullptr) widths[g] = sprite[kWidth];
        }
        Human::CF_STR_SEBFRAME_LEN.push_back(std::move(widths));
    }
}

// Works in place, so the address of this store stays the same for whoever holds it. A field not
// named in the list below keeps the value of the previous game, so a field added to the store has
// to be added here too.
void UserData::ResetStore() {
    // A fresh store made aside; every field but the bindings is taken from it.
    auto fresh = std::make_unique<UserData>();
    UserData& u = *fresh;
// Writing the name once for both sides rules out moving one field into another. The fresh store is
// left with moved-from values and is destroyed when the method returns.
#define USERDATA_RESET(f) f = std::move(u.f);
    USERDATA_RESET(clerkList_)
    USERDATA_RESET(nowRank_) USERDATA_RESET(monthWindowState_) USERDATA_RESET(monthWindowStateCnt_)
    USERDATA_RESET(monthCnt_) USERDATA_RESET(eventActFlg_) USERDATA_RESET(records_) USERDATA_RESET(monthSellTop)
    USERDATA_RESET(appear_rate) USERDATA_RESET(tpplay_stock) USERDATA_RESET(tpClear_) USERDATA_RESET(benchTask_)
    USERDATA_RESET(heartNum_) USERDATA_RESET(develPointNum_) USERDATA_RESET(gameClearNum_)
    USERDATA_RESET(tHoldList_) USERDATA_RESET(tHold_) USERDATA_RESET(tm_) USERDATA_RESET(tmTotalData_)
    USERDATA_RESET(buildNum_) USERDATA_RESET(popularActBonus_) USERDATA_RESET(activityCapData_)
    USERDATA_RESET(activityCapList_) USERDATA_RESET(actMeter_) USERDATA_RESET(shopMeter_)
    USERDATA_RESET(autoDoorList_) USERDATA_RESET(mapchipFloorId_) USERDATA_RESET(grGuestAry_)
    USERDATA_RESET(grData_) USERDATA_RESET(hscGuestAry_) USERDATA_RESET(activityEffUp_) USERDATA_RESET(upKeep_)
    USERDATA_RESET(mPlan_) USERDATA_RESET(monthDispData_) USERDATA_RESET(monthDispDataHigh_)
    USERDATA_RESET(monthDispDataHighFlg_) USERDATA_RESET(extendNum_) USERDATA_RESET(extendAbleNum_)
    USERDATA_RESET(isTmJoin_exhibitionMatch_) USERDATA_RESET(hscAchieveNum_) USERDATA_RESET(grNum_)
    USERDATA_RESET(develParam_) USERDATA_RESET(develBtmItemList_) USERDATA_RESET(develRoadItemList)
    USERDATA_RESET(ary_develAdd_) USERDATA_RESET(uniformFlag_) USERDATA_RESET(pRankMonth_) USERDATA_RESET(dList_)
    USERDATA_RESET(locationTestParamList_) USERDATA_RESET(creanItemAutoStockList_) USERDATA_RESET(frame_)
    USERDATA_RESET(deserialize_clerkList_) USERDATA_RESET(appearList) USERDATA_RESET(appearRate)
    USERDATA_RESET(appear_guestSum) USERDATA_RESET(appear_guestNowNum) USERDATA_RESET(appear_guestRate)
    USERDATA_RESET(btmBarMsgList_) USERDATA_RESET(isDispBtmBar) USERDATA_RESET(cntDispBtmBar)
    USERDATA_RESET(clear_point) USERDATA_RESET(trwin_) USERDATA_RESET(galleryList_) USERDATA_RESET(playerList_)
    USERDATA_RESET(zsortList) USERDATA_RESET(isDrawBackAlpha) USERDATA_RESET(animeData_)
#undef USERDATA_RESET
    monthWindowSkip_ = false;
    // These are cleared in place and not taken from the fresh store.
    storePopularData_.fill(0);
    save_storePopular_ = 0;
    // Titles no machine shows go; the map's build pass made the machines of this game.
    RowList<GameData> kept;
    // Titles are matched by address, and one shown by several machines is still kept once.
    // `titles_` owns them: the kept ones are moved over in their old order, the rest are destroyed
    // when the list is replaced below.
    for (auto& t : titles_) {
        if (!t) continue;
        bool shown = false;
        for (const GameMachine* m : gameMachineList_.List())
            if (m != nullptr && m->GetGameData() == t.get()) shown = true;
        if (shown) kept.push_back(std::move(t));
    }
    titles_ = std::move(kept);
    // `gameDataList_` still holds addresses of the titles just destroyed, so it must be rebuilt
    // before anyone reads it.
    SyncGameDataList();
}

// The order matters: the store is reset first, then the table rows, and only then are clerks,
// teams and default titles chosen, since those choices read the fresh rows and the titles that are
// left.
void UserData::NewGame() {
    ResetStore();
    const GameTables& tables = GameTables::Current();
    NewGameRows(tables.guestData_);
    NewGameRows(tables.itemData_);
    NewGameRows(tables.baseGameData_);
    NewGameRows(tables.tmData_);
    NewGameRows(tables.tmBonusData_);
    NewGameRows(tables.activityData_);
    NewGameRows(tables.generationData_);
    NewGameRows(tables.rankUpTerm_);
    NewGameRows(tables.hscData_);
    NewGameRows(tables.actData_);
    NewGameRows(tables.actChara_);
    SyncGameDataList();
    // A failure here is logged and the new game goes on; whatever was done before the throw stays
    // done.
    try {
        ReflectContinueGameData();
    } catch (...) {
        tfw::Log::Info(std::current_exception());
    }
    // `ResetStore` leaves the machines as they are, so what their lists have gathered is emptied
    // here.
    for (GameMachine* m : gameMachineList_.List())
        if (m != nullptr) m->gameMachineFukidashi.clear();
    if (tables.guestData_ != nullptr) {
        for (const auto& g : *tables.guestData_)
            if (g && g->charaType_ == GuestData::CHARATYPE_CLERK && g->Check(GuestData::FLAG_INIT_APPEARCLERK))
                People().AppearClerk(*this, *g, true);
        // Holds borrowed row addresses; the guest table stays the owner.
        std::vector<GuestData*> found;
        for (const auto& g : *tables.guestData_)
            if (g && g->state_ == GuestData::STATE_FINDED && g->charaType_ == GuestData::CHARATYPE_GUEST)
                found.push_back(g.get());
        const int32_t n = static_cast<int32_t>(found.size());
        // Swapping only reorders the list, so no guest can be picked twice. From A, B, C, D a draw
        // of 2 at position 0 gives C, B, A, D. With no guest found the loop does not run and no
        // number is drawn.
        for (int32_t i = 0; i < n; ++i) {
            const int32_t j = GameUtil::Random(n);
            if (j != i) std::swap(found[static_cast<size_t>(i)], found[static_cast<size_t>(j)]);
        }
        AppDataTables::LogOut(tfw::String(u"team size 3 of ") + tfw::JString::ValueOf(n));
        // Both teams start with the same guests. With only two found, the third entry keeps the
        // fresh store's value.
        for (int32_t i = 0; i < 3 && i < n; ++i) {
            grGuestAry_[static_cast<size_t>(i)] = found[static_cast<size_t>(i)]->id_;
            hscGuestAry_[static_cast<size_t>(i)] = found[static_cast<size_t>(i)]->id_;
        }
    }
    // All three take the first playable title of the same list, so they must follow `ResetStore`,
    // which drops titles and resets the entries written here.
    SetInitGameRoomGameData();
    SetInitVacanceGameData();
    SetInitGameDevelGameData();
    if (tables.guestData_ != nullptr) {
        // Without a hero row the developer entry keeps the fresh store's value.
        if (const GuestData* hero = GuestData::GetHeroData(0)) develParam_[DEVELPARAM_DEVELOPER] = hero->id_;
    }
    monthDispData_[MDISP_POPU_OLD] = GetStorePopular();
    monthDispData_[MDISP_POPU_NOW] = GetStorePopular();
    // Runs only while the shared links point at this store's own titles, and the plain list is
    // rebuilt afterwards so that it matches `titles_` again.
    if (tables.baseGameData_ != nullptr && !tables.baseGameData_->empty() &&
        StoreLinks::Current().GameDataList() == &titles_) {
        GameData::Create_develGameData();
        SyncGameDataList();
    }
    RefreshNewGameData();
}

// Stores a title's uid, not its position in the list, so the entry does not depend on the order of
// the titles.
void UserData::SetInitGameRoomGameData() {
    grData_[GRDATA_GAME] = FirstPlayTitleUid(titles_);
}

// Without a video, medal or crane title the entry keeps -1: nothing can be chosen.
void UserData::SetInitVacanceGameData() {
    activityCapData_[ACTCAP_GAME] = FirstPlayTitleUid(titles_);
}

// `NewGame` calls this before `Create_develGameData`, so the choice is made among the titles that
// were there before that step.
void UserData::SetInitGameDevelGameData() {
    develParam_[DEVELPARAM_GAME] = FirstPlayTitleUid(titles_);
}

// Rebuilds the list of borrowed addresses from the owning `titles_`; call it after each change to
// the titles. Null entries are skipped, so positions can differ: for A, null, B the second element
// is B.
void UserData::SyncGameDataList() {
    gameDataList_.RemoveAllElements();
    for (const auto& t : titles_)
        if (t) gameDataList_.AddElement(t.get());
}

}  // namespace game
