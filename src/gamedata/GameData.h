#pragma once
// A game title: a named thing of one facility kind with its own parameters, popularity gains and
// stock, made at run time. The store's title list holds every title (sorted by kind) and is
// saved whole as one block of the game save.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/TableFile.h"

namespace tfw {
class InputStream;
class OutputStream;
}

namespace game {

class GameData : public BaseData {
public:
    static constexpr int32_t SETINFO_PLAIN = 0;
    static constexpr int32_t SETINFO_DEVELOP = 1;
    static constexpr int32_t FLAGINFO_DEVELDATA = 1;
    static constexpr int32_t OUTMETER_LV = 0;
    static constexpr int32_t OUTMETER_VALUE = 1;
    static constexpr int32_t GAMEAFFINITY_VERYGOOD = BaseGameData::GAMEAFFINITY_VERYGOOD;
    static constexpr int32_t GAMEAFFINITY_GOOD = BaseGameData::GAMEAFFINITY_GOOD;
    static constexpr int32_t GAMEAFFINITY_NORMAL = BaseGameData::GAMEAFFINITY_NORMAL;
    static constexpr int32_t GENERATION_MAX = 6;
    static constexpr int32_t GENDER_MAX = 2;

    /// An empty title with the start values (a loaded title is then filled by Deserialize).
    GameData() = default;
    /// A new title of the kind, not yet in the store's list.
    explicit GameData(const BaseGameData& kind);

    /// The smallest number from 0 up that no title in the store's list has as `uid_`.
    static int32_t GetGameDataUniqueId();
    /// The smallest number from 0 up that no title of `kind` in the list has as `gameDataUid_`.
    static int32_t GetGameDataGameUniqueId(const BaseGameData& kind);
    /// The kind's plain title in the store's list, or null.
    static GameData* GetPlainGameData(int32_t kindId);
    /// A new title of the kind added to the store's list: the plain one when the kind has none
    /// yet, else a developed one; marked new unless the kind is a road.
    static GameData& CreatePlainGameData(int32_t kindId);
    static GameData* GetGameDataFromUId(int32_t uid);
    /// The facility row of the title (the bound table; a missing row throws).
    BaseGameData& GetBaseGameData() const;
    bool IsDevelopGameData() const noexcept { return setInfo_ == SETINFO_DEVELOP; }

    void AddNum(int32_t count);
    /// Takes from the stock, held at 0.
    void SubNum(int32_t count);
    int32_t GetBuildCost() const noexcept { return buildCost_; }
    int32_t GetUpkeepAround() const noexcept { return upKeepAround_; }
    int32_t GetParam(int32_t id) const { return param_.at(static_cast<size_t>(id)); }
    /// The parameter as a 0 to 1,000 rating.
    int32_t GetParamEva(int32_t id) const;
    /// Adds to the title's raise (held at 0); the parameters are not recomputed.
    void AddParam(int32_t id, int32_t amount);
    /// Parameters from the kind at its genre level, plus the title's raises, cut at the maxima.
    void CopyBaseGameDataParam();
    void AddGuestFavorPoint(int32_t amount);
    int32_t GetGenerationPopular(int32_t generationId) const;
    int32_t GetGenderPopular(int32_t genderId) const;
    /// Popularity over every generation row of the bound table and both genders.
    int32_t GetPopular() const;
    void AddGenerationPopuar(int32_t generationId, int32_t amount);
    void AddGenderPopuar(int32_t genderId, int32_t amount);

    int32_t GetDevelItemNum() const noexcept { return static_cast<int32_t>(develItemList_.size()); }
    int32_t GetDevelCost() const;
    int32_t GetDevelCapacity() const;
    int32_t GetActivityJoinCost() const;
    int32_t GetGameRecycleGenrePoint() const;
    static void CopyDevelParam(GameData& target, const GameData& source);
    /// Adds the location-test work title (a title of the first facility row).
    static GameData& Create_develGameData();
    /// The work title (searched from the end of the list), or null, noted in the log.
    static GameData* Get_develGameData();
    bool IsLocationTestGameData() const noexcept { return (flagInfo_ & FLAGINFO_DEVELDATA) != 0; }
    static void Copy_develGameData(const GameData& source);

    /// The title's save record; 16-bit fields are held within their range.
    void Serialize(tfw::OutputStream& out) const;
    /// Reads a record; a negative item count fails.
    void Deserialize(tfw::InputStream& in);
    /// The title list's save block: a 16-bit count, then every title.
    static tfw::ByteArray SerializeList(const RowList<GameData>& titles);
    static void SerializeList(const RowList<GameData>& titles, tfw::OutputStream& out);
    /// The titles of a save block; fails (TableException) on a short block, bytes after the last
    /// title, or a title whose facility kind or item is not in the bound tables.
    static RowList<GameData> DeserializeList(std::span<const uint8_t> block);

    tfw::String name_;
    int32_t uid_ = 0;
    int32_t gameDataUid_ = 0;
    int32_t baseGameDataId_ = 0;
    int32_t buildNum_ = 0;
    int32_t weekDisCover_ = 8;
    int32_t guestFavorPoint_ = 5;
    int32_t haveNum_ = 0;
    std::array<int32_t, BaseGameData::PARAM_MAX> param_{};
    std::array<int32_t, BaseGameData::PARAM_MAX> paramUp_{};
    int32_t setInfo_ = SETINFO_DEVELOP;
    std::array<int32_t, GENERATION_MAX> generationUp_{};
    std::array<int32_t, GENDER_MAX> genderUp_{};
    std::vector<int32_t> develItemList_;
    int32_t flagInfo_ = 0;
    int32_t buildCost_ = 0;
    int32_t upKeepAround_ = 0;

    /// Machines showing the title on the map, counted by the build window; not saved.
    int32_t buildNumInStore_ = 0;
};

}  // namespace game
