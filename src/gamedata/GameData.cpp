/*
 * Creates titles from a facility kind, keeps their stock, raises and popularity, and turns the
 * store's title list into a save block and back. A title holds the index of its kind rather than a
 * pointer, so a method that needs fixed data looks the row up in the bound tables on each call.
 * Raises are stored apart from the effective parameters, which change only when
 * CopyBaseGameDataParam or a copying or loading method writes them. The store's list, reached
 * through StoreLinks, owns the titles and is also what decides which numbers are free for new
 * ones.
 */
#include "gamedata/GameData.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "gamedata/GameTables.h"
#include "gamedata/HscData.h"
#include "gamedata/StoreLinks.h"
#include "gamedata/TableException.h"

namespace game {

using tfw::StreamUtil;
using tfw::String;

namespace {

constexpr const char16_t* kBlock = u"game titles";

// Sums are made in 64 bits and cut here, so a total past the int range stays at the limit instead
// of wrapping to the other sign.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A raise of 5 with an amount of -8 ends at 0, not -3.
int32_t AddAtLeastZero(int32_t value, int32_t amount) { return Clamp32(std::max<int64_t>(0, int64_t{value} + amount)); }

int32_t GenerationRows() {
    RowList<GenerationData>* rows = GameTables::Current().generationData_;
    return rows ? static_cast<int32_t>(rows->size()) : 0;
}

// A parameter as a 0 to 1,000 rating: steep up to 256, flatter to 1,000.
int32_t ConvertGameEva(int32_t value) {
    // The two slopes meet at 700: 128 gives 350, 255 gives 697, 256 gives 700, 628 gives 850 and
    // 1,000 gives 1,000.
    if (value < 0) return 0;
    if (value < 256) return value * 700 / 256;
    if (value > 1000) return 1000;
    return (value * 300 - 76800) / 744 + 700;
}

}  // namespace

// Both numbers are picked from titles already in the store's list, so a title should be added
// before the next one is built, or the two get the same uid_. Costs and name are copied, so later
// changes to the kind's row do not reach them.
GameData::GameData(const BaseGameData& kind) {
    uid_ = GetGameDataUniqueId();
    gameDataUid_ = GetGameDataGameUniqueId(kind);
    kind.UpdateParam(param_, kind.genreLv_);
    baseGameDataId_ = kind.id_;
    name_ = kind.nameInitSet_;
    buildCost_ = kind.buildCost_;
    upKeepAround_ = kind.upkeepAround_;
}

// Takes the smallest number not in use: with 0, 1 and 3 taken it gives 2. A number becomes free
// again once its title leaves the list, so a uid_ kept elsewhere must not outlive its title.
int32_t GameData::GetGameDataUniqueId() {
    std::set<int32_t> used;
    if (RowList<GameData>* list = StoreLinks::Current().GameDataList())
        for (const auto& t : *list) used.insert(t->uid_);
    int32_t n = 0;
    while (used.count(n)) ++n;
    return n;
}

// Same search, but only among titles of this kind, so titles of different kinds can share a
// number.
int32_t GameData::GetGameDataGameUniqueId(const BaseGameData& kind) {
    std::set<int32_t> used;
    if (RowList<GameData>* list = StoreLinks::Current().GameDataList())
        for (const auto& t : *list)
            if (t->baseGameDataId_ == kind.id_) used.insert(t->gameDataUid_);
    int32_t n = 0;
    while (used.count(n)) ++n;
    return n;
}

// Returns the first match in list order. Null means that there is no list or that the kind has no
// plain title yet.
GameData* GameData::GetPlainGameData(int32_t kindId) {
    RowList<GameData>* list = StoreLinks::Current().GameDataList();
    if (!list) return nullptr;
    for (const auto& t : *list)
        if (t->baseGameDataId_ == kindId && t->setInfo_ == SETINFO_PLAIN) return t.get();
    return nullptr;
}

GameData& GameData::CreatePlainGameData(int32_t kindId) {
    BaseGameData* kind = TableRowAt(GameTables::Current().baseGameData_, kindId, "tenantData.txt");
    if (!kind) throw tfw::IndexOutOfRangeException(u"tenantData.txt: no kind -1");
    auto title = std::make_unique<GameData>(*kind);
    // Only the first title made for a kind is marked plain; a later call still adds a title, but
    // GetPlainGameData keeps finding the earlier one.
    if (!GetPlainGameData(kindId)) title->setInfo_ = SETINFO_PLAIN;
    // The list takes over the title here and the local pointer is left empty, so the remaining
    // steps go through the returned reference.
    GameData& added = StoreLinks::Current().AddGameData(std::move(title));
    // Roads do not carry the new mark.
    added.new_ = !kind->Check(BaseGameData::FLAG_ROAD);
    added.CopyBaseGameDataParam();
    return added;
}

GameData* GameData::GetGameDataFromUId(int32_t uid) {
    RowList<GameData>* list = StoreLinks::Current().GameDataList();
    if (!list) return nullptr;
    for (const auto& t : *list)
        if (t->uid_ == uid) return t.get();
    return nullptr;
}

BaseGameData& GameData::GetBaseGameData() const {
    BaseGameData* kind = TableRowAt(GameTables::Current().baseGameData_, baseGameDataId_, "tenantData.txt");
    if (!kind) throw tfw::IndexOutOfRangeException(u"tenantData.txt: a title of kind -1");
    return *kind;
}

// Bounded only by the int range; the floor at 0 is in SubNum.
void GameData::AddNum(int32_t count) { haveNum_ = Clamp32(int64_t{haveNum_} + count); }

void GameData::SubNum(int32_t count) { haveNum_ = Clamp32(std::max<int64_t>(0, int64_t{haveNum_} - count)); }

int32_t GameData::GetParamEva(int32_t id) const { return ConvertGameEva(GetParam(id)); }

// Changes the raise alone. GetParam shows it only after CopyBaseGameDataParam has run, unlike the
// kind's own AddParam, which recomputes at once.
void GameData::AddParam(int32_t id, int32_t amount) {
    int32_t& up = paramUp_.at(static_cast<size_t>(id));
    up = AddAtLeastZero(up, amount);
}

// Starts again from the kind's value at its present genre level, which already includes the kind's
// own raise, so repeated calls do not add the title's raise twice. A quality of 950 with a raise
// of 80 is cut from 1,030 to 999.
void GameData::CopyBaseGameDataParam() {
    const BaseGameData& kind = GetBaseGameData();
    kind.UpdateParam(param_, kind.genreLv_);
    for (size_t i = 0; i < param_.size(); ++i)
        param_[i] = std::min(Clamp32(int64_t{param_[i]} + paramUp_[i]), BaseGameData::PARAM_MAXVALUE[i]);
}

void GameData::AddGuestFavorPoint(int32_t amount) { guestFavorPoint_ = Clamp32(int64_t{guestFavorPoint_} + amount); }

// The kind's fixed popularity plus the gain of this title alone. An id outside the gains array
// throws from at().
int32_t GameData::GetGenerationPopular(int32_t generationId) const {
    return Clamp32(int64_t{GetBaseGameData().GetGenerationPopular(generationId)} +
                   generationUp_.at(static_cast<size_t>(generationId)));
}

int32_t GameData::GetGenderPopular(int32_t genderId) const {
    return Clamp32(int64_t{GetBaseGameData().GetGenderPopular(genderId)} + genderUp_.at(static_cast<size_t>(genderId)));
}

// Adds up every loaded generation and both gender entries in 64 bits, cutting only the total.
// Without a bound generation table just the genders count.
int32_t GameData::GetPopular() const {
    int64_t sum = 0;
    for (int32_t g = 0, n = GenerationRows(); g < n; ++g)
        sum += GetGenerationPopular(g);
    for (int32_t g = 0; g < GENDER_MAX; ++g)
        sum += GetGenderPopular(g);
    return Clamp32(sum);
}

void GameData::AddGenerationPopuar(int32_t generationId, int32_t amount) {
    int32_t& up = generationUp_.at(static_cast<size_t>(generationId));
    up = AddAtLeastZero(up, amount);
}

void GameData::AddGenderPopuar(int32_t genderId, int32_t amount) {
    int32_t& up = genderUp_.at(static_cast<size_t>(genderId));
    up = AddAtLeastZero(up, amount);
}

int32_t GameData::GetDevelCost() const {
    const int64_t d = GetBaseGameData().develCost_;
    // The division comes first, so each item adds a whole twentieth: a cost of 1,010 with 3 items
    // gives 1,010 + 50 * 3 = 1,160. A cost below 20 does not grow.
    return Clamp32(d + (d / 20) * GetDevelItemNum());
}

int32_t GameData::GetDevelCapacity() const {
    // Starts at 5 and gains one per 60 development points of the kind: 600 points give 15, and
    // from 5,640 on it stays at 99.
    return std::min(GetBaseGameData().GetDataParam(BaseGameData::DATA_GENREP) / 60 + 5, 99);
}

int32_t GameData::GetActivityJoinCost() const {
    int32_t c = buildCost_ / 20;
    if (const HscData* hsc = HscData::GetHscDataFromBaseGameData(GetBaseGameData())) {
        switch (hsc->rank_) {
            case 1: c += 1000; break;
            case 2: c += 3000; break;
            case 3: c += 5000; break;
            case 4: c += 7000; break;
            case 5: c += 10000; break;
            default: break;
        }
    }
    // Rounds down to whole hundreds: a build cost of 54,300 gives 2,715, rank 2 makes it 5,715,
    // and the result is 5,700.
    return c - c % 100;
}

int32_t GameData::GetGameRecycleGenrePoint() const {
    int32_t points = GetDevelItemNum() / 2 + 1;
    // The weeks count only while the store shows the title: 5 items and 20 weeks give 3 + 2 = 5
    // points, or 3 when it is not shown.
    if (StoreLinks::Current().IsGameDataShown(*this)) points += weekDisCover_ / 8;
    return points;
}

void GameData::CopyDevelParam(GameData& target, const GameData& source) {
    target.param_ = source.param_;
    target.paramUp_ = source.paramUp_;
    // Gains past the loaded generation rows keep the target's own values.
    for (int32_t g = 0, n = std::min(GenerationRows(), GENERATION_MAX); g < n; ++g)
        target.generationUp_[static_cast<size_t>(g)] = source.generationUp_[static_cast<size_t>(g)];
    target.genderUp_ = source.genderUp_;
    // Unlike the fields above, which are replaced, the source's items are appended to those the
    // target already has.
    target.develItemList_.insert(target.develItemList_.end(), source.develItemList_.begin(),
                                 source.develItemList_.end());
}

// Row 0 is just a starting kind; Copy_develGameData later overwrites it with that of the title
// being worked on.
GameData& GameData::Create_develGameData() {
    BaseGameData* first = TableRowAt(GameTables::Current().baseGameData_, 0, "tenantData.txt");
    auto title = std::make_unique<GameData>(*first);
    title->flagInfo_ |= FLAGINFO_DEVELDATA;
    return StoreLinks::Current().AddGameData(std::move(title));
}

GameData* GameData::Get_develGameData() {
    if (RowList<GameData>* list = StoreLinks::Current().GameDataList()) {
        // Searched from the back, so the location-test title added last wins if there are several.
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if ((*it)->IsLocationTestGameData()) return it->get();
    }
    tfw::Log::Info(u"no location-test title in the store's list");
    return nullptr;
}

// Leaves uid_, flagInfo_ and the item list, among others, as they were, so the work title keeps
// its identity and its development flag. Does nothing when there is no work title.
void GameData::Copy_develGameData(const GameData& source) {
    GameData* work = Get_develGameData();
    if (!work) return;
    work->name_ = source.name_;
    work->baseGameDataId_ = source.baseGameDataId_;
    work->param_ = source.param_;
    work->paramUp_ = source.paramUp_;
    work->setInfo_ = source.setInfo_;
    work->generationUp_ = source.generationUp_;
    work->genderUp_ = source.genderUp_;
}

// The record has no field tags or total length, so order and widths must match Deserialize
// exactly; a field changed in one must change in the other.
void GameData::Serialize(tfw::OutputStream& out) const {
    WriteProgress(out, true);
    StreamUtil::WriteString(out, name_);
    WriteShortClamped(out, uid_);
    WriteShortClamped(out, gameDataUid_);
    WriteShortClamped(out, baseGameDataId_);
    WriteShortClamped(out, buildNum_);
    WriteShortClamped(out, weekDisCover_);
    StreamUtil::WriteInt(out, guestFavorPoint_);
    WriteShortClamped(out, haveNum_);
    for (int32_t v : param_)
        StreamUtil::WriteInt(out, v);
    for (int32_t v : paramUp_)
        StreamUtil::WriteInt(out, v);
    WriteShortClamped(out, setInfo_);
    for (int32_t v : generationUp_)
        WriteShortClamped(out, v);
    for (int32_t v : genderUp_)
        WriteShortClamped(out, v);
    // The same capped number is written and looped over, so the count agrees with the entries that
    // follow; items past 32,767 are dropped.
    const size_t items = std::min<size_t>(develItemList_.size(), INT16_MAX);
    StreamUtil::WriteShort(out, static_cast<int16_t>(items));
    for (size_t i = 0; i < items; ++i)
        WriteShortClamped(out, develItemList_[i]);
    StreamUtil::WriteInt(out, flagInfo_);
    StreamUtil::WriteInt(out, buildCost_);
    StreamUtil::WriteInt(out, upKeepAround_);
}

// Writes straight into the fields, so a failure midway leaves the title half read. DeserializeList
// drops such a title.
void GameData::Deserialize(tfw::InputStream& in) {
    ReadProgress(in, true);
    name_ = StreamUtil::ReadString(in);
    uid_ = StreamUtil::ReadShort(in);
    gameDataUid_ = StreamUtil::ReadShort(in);
    baseGameDataId_ = StreamUtil::ReadShort(in);
    buildNum_ = StreamUtil::ReadShort(in);
    weekDisCover_ = StreamUtil::ReadShort(in);
    guestFavorPoint_ = StreamUtil::ReadInt(in);
    haveNum_ = StreamUtil::ReadShort(in);
    for (int32_t& v : param_)
        v = StreamUtil::ReadInt(in);
    for (int32_t& v : paramUp_)
        v = StreamUtil::ReadInt(in);
    setInfo_ = StreamUtil::ReadShort(in);
    for (int32_t& v : generationUp_)
        v = StreamUtil::ReadShort(in);
    for (int32_t& v : genderUp_)
        v = StreamUtil::ReadShort(in);
    const int16_t items = StreamUtil::ReadShort(in);
    // Must come before the cast to size_t, where -1 would turn into a huge size to reserve.
    if (items < 0) throw tfw::FormatException(String::FromUtf8("item count " + std::to_string(items)));
    // Each item takes two bytes, and they are asked for before memory is reserved for the list.
    StreamUtil::EnsureAvailable(in, int64_t{items} * 2);
    std::vector<int32_t> list;
    list.reserve(static_cast<size_t>(items));
    for (int16_t i = 0; i < items; ++i)
        list.push_back(StreamUtil::ReadShort(in));
    develItemList_ = std::move(list);
    flagInfo_ = StreamUtil::ReadInt(in);
    buildCost_ = StreamUtil::ReadInt(in);
    upKeepAround_ = StreamUtil::ReadInt(in);
}

tfw::ByteArray GameData::SerializeList(const RowList<GameData>& titles) {
    tfw::ByteArrayOutputStream out;
    SerializeList(titles, out);
    return out.ToByteArray();
}

// A short count comes first, then the records back to back. Entries must not be null, and titles
// past the first 32,767 are not written.
void GameData::SerializeList(const RowList<GameData>& titles, tfw::OutputStream& out) {
    const size_t n = std::min<size_t>(titles.size(), INT16_MAX);
    StreamUtil::WriteShort(out, static_cast<int16_t>(n));
    for (size_t i = 0; i < n; ++i)
        titles[i]->Serialize(out);
}

// All or nothing: titles gather in a local list, and the first bad one throws with its index, so
// the caller never gets a partial list. Reading cannot skip a bad record, because nothing in the
// block tells where the next one starts.
RowList<GameData> GameData::DeserializeList(std::span<const uint8_t> block) {
    tfw::ByteArrayInputStream in(block);
    RowList<GameData> titles;
    int32_t count = 0;
    try {
        count = StreamUtil::ReadShort(in);
    } catch (const tfw::Exception& e) {
        // Row -1 marks a fault of the block as a whole; faults of a single title below give its
        // index.
        throw TableException(kBlock, -1, -1, u"count: " + e.Message());
    }
    if (count < 0) throw TableException(kBlock, -1, -1, String::FromUtf8("negative count " + std::to_string(count)));
    const GameTables& tables = GameTables::Current();
    for (int32_t i = 0; i < count; ++i) {
        auto title = std::make_unique<GameData>();
        try {
            title->Deserialize(in);
        } catch (const tfw::Exception& e) {
            throw TableException(kBlock, i, -1, u"save record: " + e.Message());
        }
        // The saved kind is used later as a table index, so one outside the table is refused here.
        // This check and the item check are skipped when their table is not bound.
        if (tables.baseGameData_ &&
            (title->baseGameDataId_ < 0 || static_cast<size_t>(title->baseGameDataId_) >= tables.baseGameData_->size())) {
            throw TableException(kBlock, i, -1,
                                 String::FromUtf8("facility kind " + std::to_string(title->baseGameDataId_) +
                                                  " is not in tenantData.txt"));
        }
        if (tables.itemData_) {
            for (int32_t item : title->develItemList_) {
                if (item < 0 || static_cast<size_t>(item) >= tables.itemData_->size()) {
                    throw TableException(kBlock, i, -1,
                                         String::FromUtf8("development item " + std::to_string(item) +
                                                          " is not in item.txt"));
                }
            }
        }
        titles.push_back(std::move(title));
    }
    // Bytes left over mean that the count or a record's layout does not fit the block, even if
    // every title seemed to read well.
    if (int32_t left = in.Available(); left > 0) {
        throw TableException(kBlock, -1, -1,
                             String::FromUtf8(std::to_string(left) + " bytes after the last of " +
                                              std::to_string(count) + " titles"));
    }
    return titles;
}

}  // namespace game
