#include "store/HumanArrivals.h"

#include <algorithm>

#include "core/Exception.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "store/Group.h"
#include "store/Human.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "world/Camera.h"

namespace game {

namespace {

GuestData* RowOf(const Human& h) {
    return TableRowAt(GameTables::Current().guestData_, h.charaDataId_, "guestData.txt");
}

int32_t RandomBelow(int32_t n) {
    return n > 0 ? GameUtil::Random(n) : 0;
}

}  // namespace

void HumanArrivals::Update_appear(UserData& u) {
    const int32_t before = u.appear_rate;
    if (u.appear_rate > 0) --u.appear_rate;
    if (before > 1) return;

    int32_t out[2] = {0, 0};
    MapArrivals::SetCustomerAppearRate(u.appear_guestSum, u.appear_guestRate, out);
    u.appearRate = {out[0], out[1]};
    u.appear_rate = u.appearRate[1] + RandomBelow(u.appearRate[0] - u.appearRate[1]);

    RowList<GuestData>* guestRows = GameTables::Current().guestData_;
    // A list read afresh leaves every row's places to write; a kept one only the found guests'.
    const bool rowsFresh = guestRows != nullptr && !KeepRows(*guestRows);
    // Row ids from the rows' count up name no row.
    const size_t kinds = guestRows != nullptr ? guestRows->size() : 0;
    kinds_ = kinds;
    // Guests and passers-by are told by their rows' kinds, so each row is read once for all
    // its people: the world keeps the people of each kind summed by the tags the rows give
    // (KeepRows). A person whose row id names no row makes the row look-up fail: then the people
    // are counted one by one, failing at the same person.
    auto countByTag = [&](int32_t& guests, int32_t& passing) {
        guests = world_.KindTagSum(kTagGuest);
        passing = world_.KindTagSum(kTagPasser);
        return guestRows != nullptr && world_.KindsOutsideSlots() == 0 && world_.KindTagSum(kTagNoRow) == 0;
    };
#ifndef NDEBUG
    // The tags' sums against a pass over every kind count (the sums count only while byRow holds).
    auto checkTagSums = [&] {
        int32_t guests = 0, passing = 0, taggedGuests = 0, taggedPassing = 0;
        bool byRow = guestRows != nullptr && world_.KindsOutsideSlots() == 0;
        const std::vector<int32_t>& kept = world_.KindCounts();
        for (size_t k = 0; k < kept.size(); ++k) {
            const int32_t count = kept[k];
            if (count == 0) continue;
            const int64_t type = k < kinds ? rowTypes_[k] : kNoRow;
            if (type == kNoRow) byRow = false;
            if (type == GuestData::CHARATYPE_GUEST) guests += count;
            if (type == GuestData::CHARATYPE_PASSER) passing += count;
        }
        const bool taggedByRow = countByTag(taggedGuests, taggedPassing);
        if (guestRows != nullptr &&
            (taggedByRow != byRow || (byRow && (guests != taggedGuests || passing != taggedPassing))))
            throw tfw::InvalidOperationException(
                tfw::String("HumanArrivals: the world's tag sums disagree with the people's kinds"));
    };
#endif
    int32_t passers = 0;
    // While the world's kind counts and the rows stay, the last attempt's counts and sums stand
    // (the checked build counts again and compares), and so do its found guests' places below.
    const bool kindsSame =
        guestRows != nullptr && !rowsFresh && kindsKnown_ && kindsSeenAt_ == world_.KindEdits();
#ifndef NDEBUG
    checkTagSums();
#endif
    if (kindsSame) {
        u.appear_guestNowNum = keptGuestsNow_;
        passers = keptPassers_;
#ifndef NDEBUG
        int32_t guests = 0, passing = 0;
        if (!countByTag(guests, passing) || guests != keptGuestsNow_ || passing != keptPassers_)
            throw tfw::InvalidOperationException(
                tfw::String("HumanArrivals: the people's kinds changed without HumanWorld::KindEdits"));
#endif
    } else {
        const bool byRow = countByTag(u.appear_guestNowNum, passers);
        if (!byRow) {
            u.appear_guestNowNum = 0;
            passers = 0;
            for (int32_t i = 0, n = world_.HumanListCount(); i < n; ++i) {
                if (const GuestData* row = RowOf(world_.HumanAt(i))) {
                    if (row->charaType_ == GuestData::CHARATYPE_GUEST) ++u.appear_guestNowNum;
                    if (row->charaType_ == GuestData::CHARATYPE_PASSER) ++passers;
                }
            }
        }
        kindsKnown_ = byRow;
        kindsSeenAt_ = world_.KindEdits();
        keptGuestsNow_ = u.appear_guestNowNum;
        keptPassers_ = passers;
    }
    // The sum starts afresh at every attempt (it only grew before).
    u.appear_guestSum = 0;
    // One entry a row the pick can draw (a found guest kind with a free place), written in place
    // (the list is sized once for all rows and cut to those there): every pass of a crowded store
    // builds it. The pick passes over the other rows, so they are left out.
    size_t listed = 0;
    if (RowList<GuestData>* rows = guestRows) {
        if (rowsFresh)
            for (auto& row : *rows)
                if (row) row->appearAbleNum_ = 0;
        if (candidates_.size() < rows->size()) candidates_.resize(rows->size());
        // The places, the sum and the list follow from the found guests' counts alone: while
        // these and the rows stay, the last attempt's stand (only this step writes them).
        bool same = !rowsFresh;
        if (!kindsSame) {
            for (FoundGuest& found : found_) {
                const int32_t people = KindCount(found.id);
                if (people != found.people) {
                    found.people = people;
                    same = false;
                }
            }
        }
#ifndef NDEBUG
        for (const FoundGuest& found : found_)
            if (KindCount(found.id) != found.people)
                throw tfw::InvalidOperationException(tfw::String(
                    "HumanArrivals: a found guest's people changed without HumanWorld::KindEdits"));
#endif
        if (same) {
            u.appear_guestSum = keptGuestSum_;
            listed = keptListed_;
        } else {
            MapArrivals::Candidate* entry = candidates_.data();
            for (const FoundGuest& found : found_) {
                const int32_t able = found.people >= found.most ? 0 : found.most - found.people;
                u.appear_guestSum += able;
                if (able > 0) entry[listed++] = {found.id, GuestData::STATE_FINDED, GuestData::CHARATYPE_GUEST, able};
                found.row->appearAbleNum_ = able;
            }
            keptGuestSum_ = u.appear_guestSum;
            keptListed_ = listed;
        }
    }
    // The list keeps its size (a shrink and the next attempt's growth cost a fill of every entry);
    // the pick reads the entries written.
    u.appear_guestRate = u.appear_guestSum > 0 ? u.appear_guestNowNum * 100 / u.appear_guestSum : 0;

    bool passer = false;
    if (passers < u.PASSER_LIMIT) {
        const int32_t rate = std::min(u.appear_guestRate, 100);
        const int32_t c = u.PASSER_RATE[0] + (u.PASSER_RATE[1] - u.PASSER_RATE[0]) * rate / 100;
        passer = GameUtil::Random(100) < c;
    }

    u.appearList.RemoveAllElements();
    int32_t id = -1;
    if (passer)
        id = GuestData::passerData_ != nullptr ? GuestData::passerData_->id_ : -1;
    else
        id = MapArrivals::GetAppearCharaId(std::span<const MapArrivals::Candidate>(candidates_.data(), listed));
    if (id != -1) u.appearList.AddElement(id);
    if (u.appearList.Size() == 0) return;

    auto made = std::make_unique<Group>();
    made->Init(1);
    Group& group = world_.AddGroup(std::move(made));
    std::vector<Human*> members;
    Human* leader = nullptr;
    for (int32_t i = 0; i < u.appearList.Size(); ++i) {
        const int32_t rowId = u.appearList.ElementAt(i);
        Human& h = world_.AddHuman(
            AppearHuman(passer ? Human::CHARATYPE_PASSER : Human::CHARATYPE_GUEST, Human::GetHumanUniqueId(world_), rowId));
        members.push_back(&h);
        group.SetMembers(members);
        if (i == 0) {
            leader = &h;
            group.SetPosV(1, h.pos_);
            h.AddCommandGoTenant(passer ? Human::GOMODE_PASSER : Human::GOMODE_FREE);
        } else {
            h.pos_ = leader->pos_;
            h.AddCommand({Human::SCR_MOVE_SUB});
        }
        if (h.charaType_ == Human::CHARATYPE_GUEST) {
            GuestData* row = RowOf(h);
            if (row == nullptr) continue;
            h.exp_[GuestData::EXP_VALUE_NOW] = row->exp_[GuestData::EXP_VALUE_NOW];
            h.medal_[GuestData::MEDAL_NUM] = row->medal_[GuestData::MEDAL_NUM];
            if (row->GetParam(GuestData::PARAM_FIRE) <= GuestData::FIRE_APPEAR_INITVALUE - 1)
                row->SetFireParam(GuestData::FIRE_APPEAR_INITVALUE);
            h.SetFireParam(row->GetParam(GuestData::PARAM_FIRE));
            const std::vector<int32_t> weights(GuestData::APPEAR_FIRE_BONUS.begin(), GuestData::APPEAR_FIRE_BONUS.end());
            const int32_t bonus = 10 * GameUtil::GetAryRateIndex2(weights);
            h.SetFireParam(std::min(h.GetParam(Human::PARAM_FIRE) + bonus, 100));
        }
    }
}

bool HumanArrivals::KeepRows(RowList<GuestData>& rows) {
    const bool kept =
        rowsSeenAt_ == GuestData::appearRevision_ && rowsSeen_ == &rows && rowsSeenSize_ == rows.size();
#ifdef NDEBUG
    if (kept) return true;
#endif
    std::vector<int64_t> types(rows.size(), kNoRow);
    std::vector<FoundGuest> found;
    for (size_t k = 0; k < rows.size(); ++k) {
        GuestData* row = rows[k].get();
        if (row == nullptr) continue;
        types[k] = row->charaType_;
        // A kind's most at once: the places of an empty store.
        if (row->state_ == GuestData::STATE_FINDED && row->charaType_ == GuestData::CHARATYPE_GUEST)
            found.push_back({row, row->id_, MapArrivals::AppearAbleNumOf(row->gameLv_, 0), -1});
    }
#ifndef NDEBUG
    if (kept) {
        bool same = types == rowTypes_ && found.size() == found_.size();
        for (size_t i = 0; same && i < found.size(); ++i)
            same = found[i].row == found_[i].row && found[i].id == found_[i].id && found[i].most == found_[i].most;
        if (!same)
            throw tfw::InvalidOperationException(tfw::String(
                "HumanArrivals: a guest row's id, state, type or level changed without GuestData::NoteAppearChange"));
        return true;
    }
#endif
    // The world sums its people by these tags from now on.
    std::vector<uint8_t> tags(types.size(), kTagOther);
    for (size_t k = 0; k < types.size(); ++k)
        tags[k] = types[k] == kNoRow                        ? kTagNoRow
                  : types[k] == GuestData::CHARATYPE_GUEST  ? kTagGuest
                  : types[k] == GuestData::CHARATYPE_PASSER ? kTagPasser
                                                            : kTagOther;
    world_.SetKindTags(std::move(tags), kTagNoRow);
    rowTypes_ = std::move(types);
    found_ = std::move(found);
    rowsSeenAt_ = GuestData::appearRevision_;
    rowsSeen_ = &rows;
    rowsSeenSize_ = rows.size();
    return false;
}

int32_t HumanArrivals::KindCount(int32_t guestDataId) const {
    if (guestDataId >= 0 && static_cast<size_t>(guestDataId) < kinds_) {
        const std::vector<int32_t>& kept = world_.KindCounts();
        return static_cast<size_t>(guestDataId) < kept.size() ? kept[static_cast<size_t>(guestDataId)] : 0;
    }
    // A row id outside the table's positions: counted the long way.
    int32_t count = 0;
    for (int32_t i = 0, n = world_.HumanListCount(); i < n; ++i)
        if (world_.HumanAt(i).charaDataId_ == guestDataId) ++count;
    return count;
}

std::unique_ptr<Human> HumanArrivals::AppearHuman(int32_t objType, int32_t charaIndex, int32_t characterDataId) {
    auto h = std::make_unique<Human>();
    h->Init(objType, charaIndex, characterDataId);
    if (const GuestData* row = TableRowAt(GameTables::Current().guestData_, characterDataId, "guestData.txt"))
        h->gender_ = row->gender_;
    h->genderSeenAt_ = 0;
    h->direct_ = 0;
    const Map* map = world_.GetMap();
    if (map == nullptr || map->appearPoint_.empty())
        throw tfw::InvalidOperationException(u"the map has no entrance to arrive at");
    const auto& at = map->appearPoint_[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(map->appearPoint_.size())))];
    SetInitPosData(at, *h);
    return h;
}

void HumanArrivals::SetInitPosData(const Map::Address& appearAddress, Human& chara) {
    Map::GetGlobalPosFromAddressCenter(appearAddress, chara.pos_);
    Camera::ConvertGlobalToAddress(chara.pos_, chara.address_);
    Camera::ConvertGlobalToAddress2(chara.pos_, chara.address2_);
    Camera::ConvertGlobalToScreen(chara.pos_, chara.screen_pos_);
    chara.old_screen_pos_ = chara.screen_pos_;
}

void HumanArrivals::AppearClerk(UserData& udat, GuestData& clerkData, bool isStart) {
    auto made = std::make_unique<Group>();
    made->Init(1);
    Group& group = world_.AddGroup(std::move(made));
    Human& h = world_.AddHuman(AppearHuman(Human::CHARATYPE_CLERK, Human::GetHumanUniqueId(world_), clerkData.id_));
    udat.clerkList_.AddElement(&h);
    group.SetMembers({&h});
    group.SetPosV(1, h.pos_);
    h.AddCommandGoTenant(Human::GOMODE_FREE);
    if (!isStart) return;
    const GuestData* hero = GuestData::GetHeroData(0);
    const bool isHero = hero != nullptr && hero->id_ == clerkData.id_;
    const Map::Address cell = isHero ? HERO_CLERK_CELL : CLERK_CELL;
    h.direct_ = isHero ? HERO_CLERK_DIRECT : CLERK_DIRECT;
    Camera::ConvertAddressToGlobal(cell, h.pos_);
    h.pos_.SetX(h.pos_.GetX() + 50);
    h.pos_.SetZ(h.pos_.GetZ() - 50);
    h.address_ = cell;
}

int32_t HumanArrivals::PersonCount() const {
    return world_.HumanListCount();
}

Human* HumanArrivals::PersonAt(int32_t i) const {
    return i >= 0 && i < world_.HumanListCount() ? &world_.HumanAt(i) : nullptr;
}

int32_t HumanArrivals::IndexOfPerson(const Human* human) const {
    return world_.IndexOfHuman(human);
}

int32_t HumanArrivals::PersonGuestRowId(int32_t i) const {
    const Human* h = PersonAt(i);
    return h != nullptr ? h->charaDataId_ : -1;
}

std::span<const Mapchip> HumanArrivals::MapCells() const {
    const Map* map = world_.GetMap();
    if (map == nullptr) return {};
    return map->Cells();
}

}  // namespace game
