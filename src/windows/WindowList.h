#pragma once
// The entries of a window's lists (`ary1`, `ary2`, the pages of `arys`): each window fills its
// lists with one kind of thing — table rows, machines, plain numbers or records of numbers — and
// reads them back as that kind. A machine is held by its uid and found in the store's list when
// used, so a machine removed meanwhile is simply not there.

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace game {

class ActivityData;
class BaseGameData;
class GameData;
class GameMachine;
class GuestData;
class HscData;
class ItemData;
class SpCornerData;
class TMBonusData;
class TMData;

class WindowListEntry {
public:
    WindowListEntry(GuestData* row) : value_(row) {}
    WindowListEntry(ItemData* row) : value_(row) {}
    WindowListEntry(GameData* row) : value_(row) {}
    WindowListEntry(BaseGameData* row) : value_(row) {}
    WindowListEntry(TMData* row) : value_(row) {}
    WindowListEntry(TMBonusData* row) : value_(row) {}
    WindowListEntry(SpCornerData* row) : value_(row) {}
    WindowListEntry(ActivityData* row) : value_(row) {}
    WindowListEntry(HscData* row) : value_(row) {}
    static WindowListEntry Number(int32_t value) { return WindowListEntry(value); }
    static WindowListEntry Numbers(std::vector<int32_t> values) { return WindowListEntry(std::move(values)); }
    static WindowListEntry Machine(int32_t uid) { return WindowListEntry(MachineUid{uid}); }

    /// The row the entry holds, or null when it holds another kind.
    template <class Row>
    Row* As() const {
        Row* const* row = std::get_if<Row*>(&value_);
        return row != nullptr ? *row : nullptr;
    }
    bool IsNumber() const { return std::holds_alternative<int32_t>(value_); }
    /// The number; an entry of another kind fails (IndexOutOfRangeException).
    int32_t NumberValue() const;
    /// The record of numbers, or null.
    const std::vector<int32_t>* NumbersValue() const { return std::get_if<std::vector<int32_t>>(&value_); }
    /// The machine's uid, -1 for another kind.
    int32_t MachineUidValue() const;
    /// The machine of the store's list with that uid, or null (gone, or another kind).
    GameMachine* MachineValue() const;

    bool operator==(const WindowListEntry& other) const = default;

private:
    struct MachineUid {
        int32_t uid;
        bool operator==(const MachineUid&) const = default;
    };
    explicit WindowListEntry(int32_t value) : value_(value) {}
    explicit WindowListEntry(std::vector<int32_t> values) : value_(std::move(values)) {}
    explicit WindowListEntry(MachineUid machine) : value_(machine) {}

    std::variant<GuestData*, ItemData*, GameData*, BaseGameData*, TMData*, TMBonusData*, SpCornerData*, ActivityData*,
                 HscData*, MachineUid,
                 int32_t, std::vector<int32_t>>
        value_;
};

using WindowList = std::vector<WindowListEntry>;

}  // namespace game
