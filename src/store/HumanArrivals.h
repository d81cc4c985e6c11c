#pragma once
// Arrivals: the store's arrival timer brings in one passer-by or one guest at a time, alone in
// a group of one, at a random entrance; clerks come in at a new game on fixed cells or when
// hired at a random entrance. Also the store's view of its people and map (`UserDataPeople`).

#include <cstdint>
#include <vector>

#include "gamedata/GameTables.h"

#include "store/UserDataPeople.h"
#include "world/Map.h"
#include "world/MapArrivals.h"

namespace game {

class HumanWorld;

class HumanArrivals : public UserDataPeople {
public:
    /// The cells new-game clerks stand on: the hero, then every other starting clerk.
    static constexpr Map::Address HERO_CLERK_CELL{17, 13};
    static constexpr int32_t HERO_CLERK_DIRECT = 2;
    static constexpr Map::Address CLERK_CELL{18, 15};
    static constexpr int32_t CLERK_DIRECT = 3;

    explicit HumanArrivals(HumanWorld& world) : world_(world) {}

    void Update_appear(UserData& udat) override;
    void AppearClerk(UserData& udat, GuestData& clerkData, bool isStart) override;

    /// A person of a kind (0 guest, 1 clerk, 2 passer-by) with unique id charaIndex and guest
    /// row characterDataId, at a random entrance of the map. Not yet in the world.
    std::unique_ptr<Human> AppearHuman(int32_t objType, int32_t charaIndex, int32_t characterDataId);
    /// Puts a person on the centre of a cell, with its cells and screen positions.
    static void SetInitPosData(const Map::Address& appearAddress, Human& chara);

    int32_t PersonCount() const override;
    Human* PersonAt(int32_t i) const override;
    int32_t IndexOfPerson(const Human* human) const override;
    int32_t PersonGuestRowId(int32_t i) const override;
    std::span<const Mapchip> MapCells() const override;

private:
    /// People of a guest row id, from the world's counts.
    int32_t KindCount(int32_t guestDataId) const;

    static constexpr int64_t kNoRow = INT64_MIN;
    /// The tags the world sums its people's kinds by: a row of another kind, a guest's, a
    /// passer-by's, and an id that names no row (an empty position or one past the rows).
    static constexpr uint8_t kTagOther = 0, kTagGuest = 1, kTagPasser = 2, kTagNoRow = 3;
    /// A found guest row, with the most of its kind its level lets in at once.
    struct FoundGuest {
        GuestData* row;
        int32_t id;
        int32_t most;
        int32_t people;  ///< its people at the last attempt; -1 before any
    };
    /// Whether the rows' part kept below still stands; reads it afresh when not.
    bool KeepRows(RowList<GuestData>& rows);

    HumanWorld& world_;
    // What an attempt reads of the guest rows, kept with GuestData::appearRevision_ and the list.
    uint64_t rowsSeenAt_ = 0;
    const RowList<GuestData>* rowsSeen_ = nullptr;
    size_t rowsSeenSize_ = 0;
    std::vector<int64_t> rowTypes_;  ///< character type by row position; kNoRow for an empty one
    std::vector<FoundGuest> found_;  ///< found guest rows, in table order
    // The last attempt's sum of places and length of its list of kinds.
    int32_t keptGuestSum_ = 0;
    size_t keptListed_ = 0;
    size_t kinds_ = 0;  ///< the rows' count at the last attempt
    std::vector<MapArrivals::Candidate> candidates_;
    // The last attempt's guests and passers-by, counted by their rows' kinds: they stand while the
    // world's kind counts (HumanWorld::KindEdits) and the rows do.
    bool kindsKnown_ = false;
    uint64_t kindsSeenAt_ = 0;
    int32_t keptGuestsNow_ = 0;
    int32_t keptPassers_ = 0;
};

}  // namespace game
