#pragma once
// The table rows' world in the running game: the event parts from ScriptRowsWorld, the game
// state's stream, and the store's state the rows read and change (rank, calendar, popularity,
// activity, hearts and points, flags, machines, clerks, the rank-up measures and the rank's
// stamps) from the store, the people on the map and the game screen's level-up popups.

#include "shell/AppDataScriptRows.h"

namespace game {

class StoreRowsWorld : public ScriptRowsWorld {
public:
    using ScriptRowsWorld::ScriptRowsWorld;

    /// AppData.Random (the game state's seedable stream); n below 1 is refused.
    int32_t AppRandom(int32_t n) override;
    void AddPopupMessageLvUp(int32_t popupId, const tfw::String& text, const std::vector<int32_t>& args) override;
    void OnEventFlag(int32_t bits) override;

    /// The guests of the row on the map (clerks aside).
    void AddFireToGuestPersons(int32_t guestId, int32_t amount) override;
    void LvUpGuestPersons(int32_t guestId, int32_t need) override;

    int32_t NowRank() const override;
    int32_t ActivityEffUp(int32_t kind) const override;
    int32_t StorePopularData(int32_t index) const override;
    bool IsClerkInStore(int32_t guestId) const override;
    int32_t ExtendNum() const override;
    int32_t GameMonth() const override;
    int32_t GameYear() const override;
    int32_t MonthSellTop() const override;
    std::vector<StoreMachineInfo> StoreMachines() const override;
    int32_t StorePopular() override;
    int32_t ShownStorePopular() override;
    int32_t ActivityLevel() const override;
    int32_t HscAchieveNum() const override;
    /// The store's tournaments won.
    int32_t TournamentWins() const override;
    int32_t GameRoomNum() const override;
    int32_t DevelopedNum() const override;
    int32_t SpCornerKindNum() override;
    bool RankUpAlwaysOk() const override;

    void SetNowRank(int32_t rank) override;
    void SetRankLeftMonth(int32_t rank, int32_t monthCount) override;
    void SetRankClearDate(int32_t row, int32_t year, int32_t month) override;
    void OnUniformFlag(int32_t bits) override;
    /// A bought corner item teaches its corner: found, with the new mark when it was unknown.
    void OpenSpCorner(int32_t cornerId) override;
    void AddPopularActBonus(int32_t amount) override;
    void AddActivityMeter(int32_t activityId, int32_t points) override;
    void AddHeart(int32_t amount) override;
    void AddDevelPoint(int32_t amount) override;
};

}  // namespace game
