#include "world/MapArrivals.h"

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

int32_t MapArrivals::GetAppearCharaId(std::span<const Candidate> rows, std::vector<int32_t>& pool,
                                      const std::function<int32_t(int32_t)>& random) {
    pool.clear();
    // Every eligible kind is weighted by its free places, all of them in one pool.
    for (const Candidate& row : rows) {
        if (row.state_ != 1 || row.charaType_ != MapPerson::CHARATYPE_GUEST) continue;
        for (int32_t k = 0; k < row.appearAbleNum_ && k < kMaxPlacesPerKind; ++k) pool.push_back(row.id_);
    }
    if (pool.empty()) return -1;
    const int32_t i = random(static_cast<int32_t>(pool.size()));
    if (i < 0 || i >= static_cast<int32_t>(pool.size())) return pool.front();
    return pool[static_cast<size_t>(i)];
}

int32_t MapArrivals::GetAppearCharaId(std::span<const Candidate> rows, std::vector<int32_t>& pool) {
    return GetAppearCharaId(rows, pool, [](int32_t n) { return GameUtil::Random(n); });
}

}  // namespace game
