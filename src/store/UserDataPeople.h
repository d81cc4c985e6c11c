#pragma once
// What the store state needs of its people and its map: the arrivals step, the hiring of
// clerks, the people's list positions (the save block keeps clerks by position) and the map's
// floor tiles (popularity). The people's world implements it and registers itself with
// `UserData::SetPeople`; without one the store has nobody and no floor.

#include <cstdint>
#include <span>

#include "world/Mapchip.h"

namespace game {

class GuestData;
class Human;
class UserData;

class UserDataPeople {
public:
    virtual ~UserDataPeople() = default;

    /// The arrival timer's pass (`UserData.Update_appear`).
    virtual void Update_appear(UserData& /*udat*/) {}
    /// Brings a clerk of the row into the world; isStart places it for a new game.
    virtual void AppearClerk(UserData& /*udat*/, GuestData& /*clerkData*/, bool /*isStart*/) {}

    /// People in the world now.
    virtual int32_t PersonCount() const { return 0; }
    /// The person at a list position; null for a position outside the list.
    virtual Human* PersonAt(int32_t /*i*/) const { return nullptr; }
    /// The person's list position, -1 when it is not in the world.
    virtual int32_t IndexOfPerson(const Human* /*human*/) const { return -1; }
    /// The guest row id of the person at a position (-1 without a row).
    virtual int32_t PersonGuestRowId(int32_t /*i*/) const { return -1; }

    /// Every cell of the map, row by row (none without a map).
    virtual std::span<const Mapchip> MapCells() const { return {}; }
};

}  // namespace game
