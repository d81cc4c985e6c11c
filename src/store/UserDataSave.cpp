// The store's save block (SAVEB_USERDATA): big-endian, no header; lists as a short count and
// their entries, fixed arrays element by element; clerks as people-list positions and guest
// and item rows as their ids. The reader fills a fresh store aside and takes it over only when
// the whole block read and checked out.

#include <limits>
#include <memory>

#include "core/Exception.h"
#include "core/JString.h"
#include "core/StreamUtil.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "store/UserData.h"

namespace game {

using tfw::StreamUtil;

// The fields the block carries, for taking a block read aside over into the live store.
#define USERDATA_BLOCK_FIELDS(X)                                                                   \
    X(nowRank_) X(monthWindowState_) X(monthWindowStateCnt_) X(monthCnt_) X(eventActFlg_) X(records_) \
    X(monthSellTop) X(appear_rate) X(tpplay_stock) X(tpClear_) X(benchTask_) X(heartNum_)           \
    X(develPointNum_) X(gameClearNum_) X(tHoldList_) X(tHold_) X(tm_) X(tmTotalData_) X(buildNum_)   \
    X(popularActBonus_) X(activityCapData_) X(activityCapList_) X(actMeter_) X(shopMeter_)           \
    X(autoDoorList_) X(mapchipFloorId_) X(grGuestAry_) X(grData_) X(hscGuestAry_) X(activityEffUp_)  \
    X(upKeep_) X(mPlan_) X(monthDispData_) X(monthDispDataHigh_) X(monthDispDataHighFlg_)            \
    X(extendNum_) X(extendAbleNum_) X(isTmJoin_exhibitionMatch_) X(hscAchieveNum_) X(grNum_)         \
    X(develParam_) X(develBtmItemList_) X(develRoadItemList) X(ary_develAdd_) X(uniformFlag_)        \
    X(pRankMonth_) X(dList_) X(locationTestParamList_) X(creanItemAutoStockList_)                    \
    X(deserialize_clerkList_)

namespace {

// Builds the exception without throwing it; the caller writes the throw.
tfw::IOException Bad(const tfw::String& what) {
    return tfw::IOException(tfw::String(u"store block: ") + what);
}

/// Only the low 16 bits are kept; the reader sign-extends them.
void WriteShort(tfw::OutputStream& out, int32_t v) {
    // 40000 is therefore read back as -25536, while -1, used for "no row", comes back unchanged.
    StreamUtil::WriteShort(out, static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))));
}

void WriteCount(tfw::OutputStream& out, int32_t n) {
    // Refused here because a count cut to 16 bits would read back as negative or too small, and
    // everything after the list would be read from the wrong place.
    if (n > std::numeric_limits<int16_t>::max()) throw Bad(u"a list is too long to save");
    StreamUtil::WriteShort(out, static_cast<int16_t>(n));
}

int32_t ReadCount(tfw::InputStream& in, const char16_t* what) {
    const int32_t n = StreamUtil::ReadShort(in);
    // The name of the list goes into the message, so a block that has slipped out of step can be
    // traced to the place where it shows.
    if (n < 0) throw Bad(tfw::String(what) + u" count " + tfw::JString::ValueOf(n) + u" is negative");
    return n;
}

void WriteInts(tfw::OutputStream& out, int32_t v) {
    StreamUtil::WriteInt(out, v);
}
template <class A>
void WriteInts(tfw::OutputStream& out, const A& a) {
    // Goes down through nested arrays until it meets single ints. No length is written, so
    // changing the size of a fixed array changes the block's layout and older blocks no longer
    // line up.
    for (const auto& e : a) WriteInts(out, e);
}
void ReadInts(tfw::InputStream& in, int32_t& v) {
    v = StreamUtil::ReadInt(in);
}
template <class A>
void ReadInts(tfw::InputStream& in, A& a) {
    for (auto& e : a) ReadInts(in, e);
}

void WriteShorts(tfw::OutputStream& out, int32_t v) {
    WriteShort(out, v);
}
template <class A>
void WriteShorts(tfw::OutputStream& out, const A& a) {
    // Same walk as WriteInts, but each element keeps just 16 bits; a field written with one family
    // must be read with the same one.
    for (const auto& e : a) WriteShorts(out, e);
}
void ReadShorts(tfw::InputStream& in, int32_t& v) {
    v = StreamUtil::ReadShort(in);
}
template <class A>
void ReadShorts(tfw::InputStream& in, A& a) {
    for (auto& e : a) ReadShorts(in, e);
}

template <class Row>
void WriteRows(tfw::OutputStream& out, const tfw::Vector<Row*>& list) {
    WriteCount(out, list.Size());
    for (const Row* r : list.List()) WriteShort(out, r != nullptr ? r->id_ : -1);
}

template <class Row>
void ReadRows(tfw::InputStream& in, tfw::Vector<Row*>& list, RowList<Row>* rows, const char* table) {
    // Turns saved ids back into pointers to the rows of the loaded table. The table must therefore
    // be loaded first and must outlive the list.
    const int32_t n = ReadCount(in, u"row list");
    list.RemoveAllElements();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = StreamUtil::ReadShort(in);
        if (id < 0) throw Bad(tfw::String::FromUtf8(std::string(table) + ": a negative row id"));
        Row* row = TableRowAt(rows, id, table);
        // An unknown id fails the whole load, since skipping it would quietly shorten the list.
        if (row == nullptr) throw Bad(tfw::String::FromUtf8(std::string(table) + ": a row id names no row"));
        list.AddElement(row);
    }
}

template <class E>
void WriteIntList(tfw::OutputStream& out, const tfw::Vector<E>& list) {
    // The count covers entries, not ints. An entry's own length is fixed by its type and is not in
    // the stream.
    WriteCount(out, list.Size());
    for (const auto& e : list.List()) WriteInts(out, e);
}
template <class E>
void ReadIntList(tfw::InputStream& in, tfw::Vector<E>& list) {
    const int32_t n = ReadCount(in, u"list");
    list.RemoveAllElements();
    for (int32_t i = 0; i < n; ++i) {
        E e{};
        ReadInts(in, e);
        list.AddElement(e);
    }
}

/// A guest or item id kept in a fixed slot: -1 or a row of the loaded table (when loaded).
template <class Row>
void CheckRowId(int32_t id, RowList<Row>* rows, const char* what) {
    // -1 stands for an empty slot. Without a loaded table there is nothing to check against, so
    // any id passes.
    if (id == -1 || rows == nullptr) return;
    if (id < 0 || static_cast<size_t>(id) >= rows->size() || (*rows)[static_cast<size_t>(id)] == nullptr)
        throw Bad(tfw::String::FromUtf8(std::string(what) + " " + std::to_string(id) + " names no row"));
}

}  // namespace

// The stream carries no names or tags, so a field is known by its place alone. The order and width
// here must match Deserialize step by step; the numbers at the line ends pair the groups of the
// two methods.
void UserData::Serialize(tfw::OutputStream& out) const {
    UserDataPeople& people = const_cast<UserData*>(this)->People();
    WriteCount(out, clerkList_.Size());  // 1
    // Clerks are saved as positions in the people list, so that list must come back in the same
    // order. A clerk who is not in the world is written as -1 and dropped on loading.
    for (const Human* h : clerkList_.List()) WriteShort(out, people.IndexOfPerson(h));
    for (int32_t v : {nowRank_, monthWindowState_, monthWindowStateCnt_, monthCnt_, eventActFlg_})  // 2
        WriteInts(out, v);
    WriteInts(out, records_);  // 3
    WriteInts(out, monthSellTop);  // 4
    WriteInts(out, appear_rate);
    WriteInts(out, tpplay_stock);  // 5
    WriteShorts(out, tpClear_);    // 6
    WriteCount(out, benchTask_.Size());  // 7
    for (const auto& e : benchTask_.List()) WriteShorts(out, e);
    WriteShort(out, heartNum_);  // 8
    WriteShort(out, develPointNum_);
    WriteInts(out, gameClearNum_);  // 9
    WriteRows(out, tHoldList_);     // 10
    WriteInts(out, tHold_);         // 11
    WriteInts(out, tm_);
    WriteInts(out, tmTotalData_);
    WriteInts(out, buildNum_);  // 12
    WriteInts(out, popularActBonus_);
    WriteInts(out, activityCapData_);  // 13
    WriteRows(out, activityCapList_);  // 14
    WriteInts(out, actMeter_);         // 15
    WriteInts(out, shopMeter_);
    WriteCount(out, autoDoorList_.Size());  // 16
    for (const auto& e : autoDoorList_.List()) WriteShorts(out, e);
    WriteInts(out, mapchipFloorId_);  // 17
    WriteInts(out, grGuestAry_);      // 18
    WriteInts(out, grData_);
    WriteInts(out, hscGuestAry_);
    WriteInts(out, activityEffUp_);
    WriteInts(out, upKeep_);
    WriteInts(out, mPlan_);
    WriteInts(out, monthDispData_);
    WriteInts(out, monthDispDataHigh_);
    for (bool b : monthDispDataHighFlg_) StreamUtil::WriteBoolean(out, b);  // 19
    WriteShort(out, extendNum_);  // 20
    WriteShort(out, extendAbleNum_);
    StreamUtil::WriteBoolean(out, isTmJoin_exhibitionMatch_);  // 21
    WriteShort(out, hscAchieveNum_);                            // 22
    WriteShort(out, grNum_);
    WriteShorts(out, develParam_);        // 23
    WriteIntList(out, develBtmItemList_);  // 24
    WriteIntList(out, develRoadItemList);  // 25
    WriteInts(out, ary_develAdd_);         // 26
    WriteInts(out, uniformFlag_);          // 27
    WriteShorts(out, pRankMonth_);         // 28
    WriteCount(out, dList_.Size());        // 29
    for (const auto& d : dList_.List()) {
        // The figures before D_RANK_MONTH, money among them, need the full 32 bits; the monthly
        // ranks after it go out in 16.
        for (int32_t i = 0; i < D_RANK_MONTH; ++i) WriteInts(out, d[static_cast<size_t>(i)]);
        for (int32_t i = D_RANK_MONTH; i < D_ENTRY_LEN; ++i) WriteShort(out, d[static_cast<size_t>(i)]);
    }
    WriteIntList(out, locationTestParamList_);  // 30
    WriteRows(out, creanItemAutoStockList_);    // 31
}

// Reads in three steps: fill a store aside, check the values that are later used as indices, then
// move the fields over. A throw in the first two leaves the live store untouched. Clerks are not
// usable afterwards until DeserializeFinal has run.
void UserData::Deserialize(tfw::InputStream& in) {
    const GameTables& tables = GameTables::Current();
    auto aside = std::make_unique<UserData>();
    UserData& u = *aside;
    const int32_t clerks = ReadCount(in, u"clerk");  // 1
    u.deserialize_clerkList_.clear();
    // Just the positions are kept for now; they are looked up in the people list by
    // DeserializeFinal.
    for (int32_t i = 0; i < clerks; ++i) u.deserialize_clerkList_.push_back(StreamUtil::ReadShort(in));
    // This list repeats the order of the one in Serialize; swapping two entries would swap their
    // values without any error.
    for (int32_t* v : {&u.nowRank_, &u.monthWindowState_, &u.monthWindowStateCnt_, &u.monthCnt_, &u.eventActFlg_})
        ReadInts(in, *v);  // 2
    ReadInts(in, u.records_);  // 3
    ReadInts(in, u.monthSellTop);  // 4
    ReadInts(in, u.appear_rate);
    ReadInts(in, u.tpplay_stock);  // 5
    ReadShorts(in, u.tpClear_);    // 6
    {
        const int32_t n = ReadCount(in, u"bench task");  // 7
        for (int32_t i = 0; i < n; ++i) {
            std::array<int32_t, BENCHTASKIDX_MAX> e{};
            ReadShorts(in, e);
            u.benchTask_.AddElement(e);
        }
    }
    ReadShorts(in, u.heartNum_);  // 8
    ReadShorts(in, u.develPointNum_);
    ReadInts(in, u.gameClearNum_);                                     // 9
    ReadRows(in, u.tHoldList_, tables.guestData_, "guestData.txt");  // 10
    ReadInts(in, u.tHold_);                                            // 11
    ReadInts(in, u.tm_);
    ReadInts(in, u.tmTotalData_);
    ReadInts(in, u.buildNum_);  // 12
    ReadInts(in, u.popularActBonus_);
    ReadInts(in, u.activityCapData_);                                        // 13
    ReadRows(in, u.activityCapList_, tables.guestData_, "guestData.txt");  // 14
    ReadInts(in, u.actMeter_);                                               // 15
    ReadInts(in, u.shopMeter_);
    {
        const int32_t n = ReadCount(in, u"door");  // 16
        for (int32_t i = 0; i < n; ++i) {
            std::array<int32_t, ADIDX_MAX> e{};
            ReadShorts(in, e);
            u.autoDoorList_.AddElement(e);
        }
    }
    ReadInts(in, u.mapchipFloorId_);  // 17
    ReadInts(in, u.grGuestAry_);      // 18
    ReadInts(in, u.grData_);
    ReadInts(in, u.hscGuestAry_);
    ReadInts(in, u.activityEffUp_);
    ReadInts(in, u.upKeep_);
    ReadInts(in, u.mPlan_);
    ReadInts(in, u.monthDispData_);
    ReadInts(in, u.monthDispDataHigh_);
    for (bool& b : u.monthDispDataHighFlg_) b = StreamUtil::ReadBoolean(in);  // 19
    ReadShorts(in, u.extendNum_);                                               // 20
    ReadShorts(in, u.extendAbleNum_);
    u.isTmJoin_exhibitionMatch_ = StreamUtil::ReadBoolean(in);  // 21
    ReadShorts(in, u.hscAchieveNum_);                           // 22
    ReadShorts(in, u.grNum_);
    ReadShorts(in, u.develParam_);              // 23
    ReadIntList(in, u.develBtmItemList_);       // 24
    ReadIntList(in, u.develRoadItemList);       // 25
    ReadInts(in, u.ary_develAdd_);              // 26
    ReadInts(in, u.uniformFlag_);               // 27
    ReadShorts(in, u.pRankMonth_);              // 28
    {
        const int32_t n = ReadCount(in, u"statistics record");  // 29
        for (int32_t i = 0; i < n; ++i) {
            std::array<int32_t, D_ENTRY_LEN> d{};
            for (int32_t k = 0; k < D_RANK_MONTH; ++k) d[static_cast<size_t>(k)] = StreamUtil::ReadInt(in);
            for (int32_t k = D_RANK_MONTH; k < D_ENTRY_LEN; ++k) d[static_cast<size_t>(k)] = StreamUtil::ReadShort(in);
            u.dList_.AddElement(d);
        }
    }
    ReadIntList(in, u.locationTestParamList_);                                         // 30
    ReadRows(in, u.creanItemAutoStockList_, tables.itemData_, "item.txt");            // 31

    // Values the store later uses as indices.
    if (u.monthWindowState_ < 0 || u.monthWindowState_ >= static_cast<int32_t>(MWANIME_NEXTSTATE.size()))
        throw Bad(u"month window page " + tfw::JString::ValueOf(u.monthWindowState_) + u" is unknown");
    // These fixed slots hold bare ids and not pointers, so ReadRows has not checked them; -1 is
    // allowed for a free slot.
    for (int32_t id : u.grGuestAry_) CheckRowId(id, tables.guestData_, "game-room guest");
    for (int32_t id : u.hscGuestAry_) CheckRowId(id, tables.guestData_, "high-score guest");
    CheckRowId(u.develParam_[DEVELPARAM_DEVELOPER], tables.guestData_, "developer");
    CheckRowId(u.develParam_[DEVELPARAM_ITEM1], tables.itemData_, "development item");
    for (const auto& t : u.locationTestParamList_.List())
        CheckRowId(t[LOCATIONTESTPARAM_ARY_GUESTDATAID], tables.guestData_, "location-test guest");

#define USERDATA_TAKE(f) f = std::move(u.f);
    // Expands to one move per listed field. A new field must be added to the list as well as to
    // the reader and the writer, or its value is read and then lost with the store aside. Members
    // outside the list, such as the money book and the titles, keep their live values.
    USERDATA_BLOCK_FIELDS(USERDATA_TAKE)
#undef USERDATA_TAKE
}

// Second half of loading, to be called after Deserialize and once the people are back in the
// world, because it turns the saved positions into people.
void UserData::DeserializeFinal() {
    UserDataPeople& people = People();
    // Collected in a local list first, so a bad position throws before clerkList_ has changed.
    // With six people, positions 4, -1 and 7 take the first, skip the second and throw at the
    // third.
    tfw::Vector<Human*> clerks;
    for (int32_t pos : deserialize_clerkList_) {
        if (pos == -1) continue;
        Human* h = pos >= 0 && pos < people.PersonCount() ? people.PersonAt(pos) : nullptr;
        if (h == nullptr)
            throw Bad(u"clerk position " + tfw::JString::ValueOf(pos) + u" is outside the people list");
        clerks.AddElement(h);
    }
    clerkList_ = clerks;
}

}  // namespace game
