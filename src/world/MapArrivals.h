#pragma once
// The arrival rate of the store: how many logic passes lie between two arrivals, how many guests
// of a kind may be in the store at once, and which kind comes next. The spawner calls these
// with the figures of the previous arrival.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace game {

class MapPerson;

class MapArrivals {
public:
    /// Interval ranges (upper, lower) in passes: at a share of 0, and at the threshold a.
    static constexpr int32_t APPEARRATE_DATA1[2][2] = {{2, 1}, {5, 3}};
    /// From the threshold a to a full store.
    static constexpr int32_t APPEARRATE_DATA2[2][2] = {{20, 5}, {30, 20}};
    /// A full store.
    static constexpr int32_t APPEARRATE_DATA3[2][2] = {{20, 5}, {50, 30}};
    /// Levels at which a guest kind may bring one more guest at once.
    static constexpr int32_t APPEAR_ABLE_DATA[7] = {5, 10, 18, 27, 37, 50, 100};

    /// The next interval range into out (out[0] upper, out[1] lower), from the allowed-guest sum
    /// S and the guest share R (percent) of the last arrival.
    static void SetCustomerAppearRate(int32_t guestSum, int32_t guestRate, int32_t out[2]);

    /// How many more guests of a kind of this level may come in now: the level's allowance less
    /// the people of that kind (row id) on the map, never below 0.
    static int32_t GetAppearAbleNum(int32_t gameLv, int32_t guestDataId, std::span<MapPerson* const> people);
    /// The same with the people of that kind already counted.
    static int32_t AppearAbleNumOf(int32_t gameLv, int32_t peopleOfKind);

    /// One guest row as the pick reads it.
    struct Candidate {
        int32_t id_ = 0;
        int32_t state_ = 0;      ///< 1 once the kind is found
        int32_t charaType_ = 0;  ///< 0 guest
        int32_t appearAbleNum_ = 0;
    };
    /// The row id of the next arriving guest, drawn uniformly from a pool where each found guest
    /// kind stands once per free place; -1 when no kind may come. `random(n)` gives 0 to n - 1.
    static int32_t GetAppearCharaId(std::span<const Candidate> rows,
                                    const std::function<int32_t(int32_t)>& random);
    /// The same, drawn from the game's random stream (`GameUtil::Random`).
    static int32_t GetAppearCharaId(std::span<const Candidate> rows);
};

}  // namespace game
