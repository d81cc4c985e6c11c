#include "world/MapArrivals.h"

#include <algorithm>

#include "gamedata/GameUtil.h"
#include "world/MapPerson.h"

namespace game {

namespace {
// A kind brings at most 7 at once; a larger count (a corrupt row) is not allowed to swell the pool.
constexpr int32_t kMaxPlacesPerKind = 100;
}  // namespace

void MapArrivals::SetCustomerAppearRate(int32_t guestSum, int32_t guestRate, int32_t out[2]) {
    const int32_t s = guestSum;
    // A share below 0 would divide by zero on an empty store; there is no such share.
    const int64_t r = guestRate < 0 ? 0 : guestRate;
    const int64_t a = s < 20 ? 0 : (s > 100 ? 80 : s - 20);
    for (int i = 0; i < 2; ++i) {
        int64_t v;
        if (r < a) {
            const int64_t hi = APPEARRATE_DATA1[0][i];
            const int64_t lo = APPEARRATE_DATA1[1][i];
            v = lo + ((hi - lo) * (r - a)) / (-a);
        } else if (r < 100) {
            const int64_t hi = APPEARRATE_DATA2[0][i];
            const int64_t lo = APPEARRATE_DATA2[1][i];
            v = lo + ((hi - lo) * (r - 100)) / (a - 100);
        } else {
            v = APPEARRATE_DATA3[1][i];
        }
        out[i] = static_cast<int32_t>(v);
    }
}

int32_t MapArrivals::GetAppearAbleNum(int32_t gameLv, int32_t guestDataId, std::span<MapPerson* const> people) {
    int32_t count = 0;
    for (const MapPerson* p : people)
        if (p != nullptr && p->CharaDataId() == guestDataId) ++count;
    return AppearAbleNumOf(gameLv, count);
}

int32_t MapArrivals::AppearAbleNumOf(int32_t gameLv, int32_t peopleOfKind) {
    int32_t n = 7;
    for (int32_t i = 0; i < 7; ++i) {
        if (APPEAR_ABLE_DATA[i] > gameLv) {
            n = i + 1;
            break;
        }
    }
    return peopleOfKind >= n ? 0 : n - peopleOfKind;
}

namespace {

// A row's places in the pick: none for a kind not found or not a guest's.
int32_t PlacesOf(const MapArrivals::Candidate& row) {
    if (row.state_ != 1 || row.charaType_ != MapPerson::CHARATYPE_GUEST) return 0;
    return std::clamp(row.appearAbleNum_, 0, kMaxPlacesPerKind);
}

}  // namespace

int32_t MapArrivals::GetAppearCharaId(std::span<const Candidate> rows,
                                      const std::function<int32_t(int32_t)>& random) {
    // The places are counted and the drawn one found by walking the rows again: a crowded store
    // draws every pass, and a pool of every place cost a write each.
    int32_t places = 0;
    int32_t first = -1;
    for (const Candidate& row : rows) {
        const int32_t n = PlacesOf(row);
        if (n > 0 && first == -1) first = row.id_;
        places += n;
    }
    if (places == 0) return -1;
    int32_t i = random(places);
    if (i < 0 || i >= places) return first;
    for (const Candidate& row : rows) {
        const int32_t n = PlacesOf(row);
        if (i < n) return row.id_;
        i -= n;
    }
    return first;
}

int32_t MapArrivals::GetAppearCharaId(std::span<const Candidate> rows) {
    return GetAppearCharaId(rows, [](int32_t n) { return GameUtil::Random(n); });
}

}  // namespace game
