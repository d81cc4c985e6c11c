#pragma once
// An age group of "generationData.txt": its name, how easily its members befriend each other
// group, and how many of its five popularity events have occurred in this game.

#include <array>
#include <cstdint>
#include <vector>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/GameTables.h"
#include "gamedata/TableRow.h"

namespace game {

class GenerationData : public BaseData {
public:
    static constexpr int32_t FLAG_INIT = 1;
    static constexpr int32_t STATE_UNFINDED = 0, STATE_FINDED = 1;
    static constexpr int32_t EVENTOCCURIDX_TERMVALUE = 0, EVENTOCCURIDX_PLUSVALUE = 1;
    static constexpr int32_t EVENTOCCUR_NUM = 5;
    /// The store keeps one popularity value per age group for this many groups.
    static constexpr int32_t GENERATION_MAX = 6;
    static constexpr int32_t STOREPOPULAR_GENE00 = 2, STOREPOPULAR_GENDER00 = 8;
    static constexpr int32_t EVA_MAX = 1000;
    static const std::array<tfw::String, 2> GENDER_NAME;
    /// {popularity needed, per-play raise} of the group's events, in order.
    static constexpr std::array<std::array<int32_t, 2>, EVENTOCCUR_NUM> EVENTOCCUR_DATA = {
        {{50, 20}, {100, 30}, {200, 40}, {400, 50}, {700, 50}}};

    tfw::String name_;
    std::vector<int32_t> generationFriendRate_;
    int32_t eventOccurIndex_ = 0;

    GenerationData() = default;
    explicit GenerationData(const TableRow& row) { Load(row); }
    explicit GenerationData(const tfw::String& line) : GenerationData(TableRow(line)) {}
    void Load(const TableRow& row);
    void Init();
    void NewGame();
    void ChangeState(int32_t state);
    /// Refuses more than six groups and a friendship-rate list shorter than the table
    /// (TableException naming the row).
    static void CheckTable(const RowList<GenerationData>& rows);

    /// The store's popularity with an age group, at most 1,000.
    static int32_t GetGenerationEva(int32_t generationId);
    /// The store's popularity with a gender, at most 1,000.
    static int32_t GetGenerationGenderEva(int32_t gender);
    /// The per-play raises of the events that have occurred.
    int32_t GetUpPriceBonus() const;
    /// The event the group raises now, or -1: the next one when the store's popularity with the
    /// group (uncapped) has reached its threshold. At most one per check.
    int32_t CheckEventOccur() const;
    /// Gives every character row of the group the per-play raise of event `index`.
    void ApplyEventBonus(int32_t index) const;

    void Serialize(tfw::OutputStream& out) const;
    void Deserialize(tfw::InputStream& in);
};

}  // namespace game
