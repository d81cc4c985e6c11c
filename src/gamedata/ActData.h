#pragma once
// An action of "battleData.txt": one action of one battle character with its animation,
// movement, timing and attack; and the look-ups the fight uses, where hit reactions are
// shared by every character.

#include <array>
#include <cstdint>
#include <vector>

#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/GameTables.h"
#include "gamedata/TableFile.h"
#include "gamedata/TableRow.h"

namespace game {

class ActChara;
class AttackData;

class ActData : public BaseData {
public:
    static constexpr int32_t FLAG_INIT = 1, FLAG_YARARE = 2, FLAG_ATKGUARD_MOVEDATA = 4;
    static constexpr int32_t MOVESPINFO_UPPERATK = 0;
    static constexpr int32_t COLUMN_NUM = 21;

    tfw::String name_;
    int32_t charaId_ = 0;
    int32_t actId_ = 0;
    int32_t animeId_ = 0;
    std::vector<int32_t> sebFrame_;
    std::vector<int32_t> animeTime_;
    int32_t actType_ = 0;
    int32_t attackJudge_ = 0;
    int32_t attackData_ = 0;
    int32_t actWay_ = 0;
    int32_t actSelectValue_ = 0;
    int32_t moveDisX_ = 0;
    int32_t moveDisY_ = 0;
    int32_t moveAnimeTime_ = 0;
    int32_t moveTime_ = 0;
    int32_t moveAirTime_ = 0;
    int32_t moveSpInfo_ = 0;
    int32_t invincibleTime_ = 0;
    int32_t staminaSub_ = 0;
    /// The action's sprite set, set by the store's set-up.
    int32_t seb_ = 0;
    std::array<std::array<int32_t, 2>, 2> actEva_{};

    /// The last action flagged as the attack-guard movement; set by the store's set-up.
    static inline ActData* actData_atkGuardMoveData = nullptr;

    ActData() = default;
    explicit ActData(const TableRow& row) { Load(row); }
    explicit ActData(const tfw::String& line) : ActData(TableRow(line)) {}
    void Load(const TableRow& row);
    void NewGame();
    void ChangeState(int32_t state);

    /// What the fight relies on across the three battle tables, checked once they are loaded:
    /// acts 0 to `actNum` - 1 of every character (own or shared rows), act ids and types inside
    /// their ranges, weights not negative, an attack row for every attacking act and for the
    /// three ground attacks, the motion times the motion divides by, a guard-slide row, reaction
    /// acts inside the act table, at most `charaLimit` characters (the fight's body boxes), and
    /// the assist costs and balloons of every character. Throws TableException naming the file,
    /// row and column of the first fault.
    static void CheckTables(const RowList<ActData>& acts, const RowList<AttackData>& attacks,
                            const RowList<ActChara>& charas, int32_t charaLimit, int32_t actNum,
                            int32_t typeNum);

    /// Builds the per-character lists and the shared hit-reaction list from the bound tables.
    static void GenerateActDataList();
    /// Drops the lists (a new table set, tests); the next look-up builds them again.
    static void ClearActDataList();
    /// The action of a character by action id: a shared hit reaction whatever the character,
    /// else the character's own; null when it has none.
    static ActData* GetActData(int32_t charaId, int32_t actId);
    /// The same by animation id.
    static ActData* GetActDataFromAnime(int32_t charaId, int32_t animeId);
    AttackData& GetAttackData() const;
    /// The sprite frame shown at running time t.
    int32_t GetFrameAt(int32_t time) const;

    static const std::vector<std::vector<ActData*>>& ActDataList() { return actDataList; }
    static const std::vector<ActData*>& ActDataListYarare() { return actDataList_yarare; }

private:
    template <class Key>
    static ActData* Find(int32_t charaId, int32_t id, Key key);
    static inline std::vector<std::vector<ActData*>> actDataList;
    static inline std::vector<ActData*> actDataList_yarare;
    static inline bool listsBuilt_ = false;
    // The tables the lists were built from: a newly bound table set builds them again.
    static inline const void* builtActs_ = nullptr;
    static inline const void* builtCharas_ = nullptr;
};

}  // namespace game
