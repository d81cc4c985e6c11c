// The machine save block (SAVEB_GAMEMACHINE): one record per machine, references as indices, and
// the relink once the whole save has been read.

#include <algorithm>
#include <limits>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "core/JString.h"
#include "core/StreamUtil.h"
#include "gamedata/BaseData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/StoreLinks.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace game {

using tfw::StreamUtil;

namespace {

/// No record array comes near this; a larger count is a damaged block, refused before it
/// allocates.
constexpr int64_t kMaxValues = 1 << 20;

// Returns the exception instead of throwing it, so that each caller writes the throw itself and
// the end of the control path shows at the call.
tfw::IOException Bad(const tfw::String& what) {
    return tfw::IOException(what);
}

// Clamps before the narrowing cast, so an oversized number appears in a message as the nearest
// limit instead of wrapping: 3,000,000,000 prints as 2147483647.
tfw::String Num(int64_t v) {
    return tfw::JString::ValueOf(static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
}

void WriteShort(tfw::OutputStream& out, int32_t v) {
    BaseData::WriteShortClamped(out, v);
}

/// A list count: it must fit the short it is written as.
void WriteCount(tfw::OutputStream& out, size_t n) {
    // The longest list is 32,767 entries. A longer one has to stop the save, because a wrong count
    // would put the reader out of step with everything after it.
    if (n > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        throw Bad(u"a list is too long to save");
    StreamUtil::WriteShort(out, static_cast<int16_t>(n));
}

// Counterpart of WriteCount; the second argument names the list in the message. Without the
// refusal a negative count would look like an empty list, since the loops would simply not run.
int32_t ReadCount(tfw::InputStream& in, const char16_t* what) {
    const int32_t n = StreamUtil::ReadShort(in);
    if (n < 0) throw Bad(tfw::String(what) + u" count " + Num(n) + u" is negative");
    return n;
}

// No length is written: N is part of the format. Resizing an array saved this way shifts every
// field behind it.
template <size_t N>
void WriteInts(tfw::OutputStream& out, const std::array<int32_t, N>& a) {
    for (int32_t v : a)
        StreamUtil::WriteInt(out, v);
}

template <size_t N>
void ReadInts(tfw::InputStream& in, std::array<int32_t, N>& a) {
    for (int32_t& v : a)
        v = StreamUtil::ReadInt(in);
}

// Writes the row count, the column count and then the values row by row. The width comes from the
// first row, so the table must be rectangular; at() throws on a row shorter than that. An empty
// table becomes 0 rows and -1 columns, with no values.
void WriteGrid(tfw::OutputStream& out, const std::vector<std::vector<int32_t>>& grid) {
    const size_t rows = grid.size();
    if (rows > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw Bad(u"a presentation table is too large");
    StreamUtil::WriteInt(out, static_cast<int32_t>(rows));
    const int32_t cols = rows == 0 ? -1 : static_cast<int32_t>(grid[0].size());
    StreamUtil::WriteInt(out, cols);
    for (const auto& row : grid)
        for (int32_t j = 0; j < cols; ++j)
            StreamUtil::WriteInt(out, row.at(static_cast<size_t>(j)));
}

// A table without rows or without columns comes back empty. WriteGrid stores no values for either,
// so the stream is still in step.
std::vector<std::vector<int32_t>> ReadGrid(tfw::InputStream& in) {
    const int32_t rows = StreamUtil::ReadInt(in);
    const int32_t cols = StreamUtil::ReadInt(in);
    std::vector<std::vector<int32_t>> grid;
    if (rows < 1 || cols < 1) return grid;
    // The product is taken in 64 bits: 65,536 x 65,536 would wrap to 0 in 32 bits and pass the
    // limit. 1024 x 1024 is exactly the limit and is accepted.
    if (int64_t{rows} * cols > kMaxValues)
        throw Bad(u"presentation table " + Num(rows) + u" x " + Num(cols) + u" is too large");
    grid.assign(static_cast<size_t>(rows), std::vector<int32_t>(static_cast<size_t>(cols)));
    for (auto& row : grid)
        for (int32_t& v : row)
            v = StreamUtil::ReadInt(in);
    return grid;
}

}  // namespace

// The record carries no tags or field lengths, so Deserialize must read the same fields in the
// same order and widths. A field added, moved or widened here has to change there too.
void GameMachine::Serialize(tfw::OutputStream& out) const {
    int32_t titleIndex = -1;
    if (RowList<GameData>* titles = StoreLinks::Current().GameDataList()) {
        // Matches by row address. The index stays -1 when there is no title list or the title is
        // not in it, and ComputeRelink refuses such a record on load.
        for (size_t i = 0; i < titles->size(); ++i)
            if ((*titles)[i].get() == gameData_) titleIndex = static_cast<int32_t>(i);
    }
    GameMachineWorld& world = GameMachineWorld::Current();
    WriteShort(out, titleIndex);
    StreamUtil::WriteInt(out, uid_);
    StreamUtil::WriteInt(out, gameMachineUId_);
    WriteShort(out, mapchipFrame_);
    WriteShort(out, baseGameDataId_);
    WriteShort(out, state_);
    StreamUtil::WriteInt(out, stateCnt_);
    StreamUtil::WriteInt(out, flag_);
    // The count covers everyone in the list, so a person who is gone still takes up a short with
    // the value -1.
    for (const std::vector<int32_t>* list : {&lineList_, &playList_}) {
        WriteCount(out, list->size());
        for (int32_t id : *list)
            WriteShort(out, world.HumanIndexOf(id));
    }
    WriteCount(out, gameMachineFukidashi.size());
    for (const auto& b : gameMachineFukidashi)
        for (int32_t v : b)
            WriteShort(out, v);
    WriteShort(out, inversion_);
    WriteShort(out, baseAddress_[0]);
    WriteShort(out, baseAddress_[1]);
    for (const auto& m : records_)
        WriteInts(out, m);
    StreamUtil::WriteInt(out, recordsTotal_);
    WriteShort(out, buildTime_);
    WriteInts(out, data_);
    WriteInts(out, param_);
    WriteInts(out, paramUp_);
    // The same limit that Deserialize applies, so an oversized record fails while saving and not
    // when the save is loaded.
    if (game_.size() > static_cast<size_t>(kMaxValues)) throw Bad(u"the presentation record is too long");
    StreamUtil::WriteInt(out, static_cast<int32_t>(game_.size()));
    for (int32_t v : game_)
        StreamUtil::WriteInt(out, v);
    WriteGrid(out, gameStage_);
    WriteGrid(out, meterEvent_);
    WriteInts(out, popular_);
    StreamUtil::WriteInt(out, gameLoseNum_);
    WriteInts(out, videoP_);
    WriteInts(out, playData_);
    WriteCount(out, mapchips_.size());
    for (const Mapchip* cell : mapchips_) {
        // Cells are stored as their map coordinates, which a null entry cannot supply.
        if (cell == nullptr) throw Bad(u"machine " + Num(uid_) + u" has an empty cell");
        WriteShort(out, cell->address_[0]);
        WriteShort(out, cell->address_[1]);
    }
    WriteInts(out, spCornerFlag_);
    for (int32_t v : goSelectEva_)
        WriteShort(out, v);
    WriteShort(out, gameDifficult_);
    WriteShort(out, ufoItem_);
    WriteShort(out, playUfoItem_);
    StreamUtil::WriteInt(out, yearMedal_);
    StreamUtil::WriteInt(out, yearMedalTotal_);
    WriteShort(out, yearPrize_);
    WriteInts(out, calP_);
}

// Fills the plain fields directly but parks references in the deserialize_ members, because the
// lists and the map they refer to are looked up later. gameData_, lineList_, playList_ and
// mapchips_ keep their old contents until ApplyRelink. This pass checks counts and lengths; the
// ranges of state, level and bubble type wait for ComputeRelink.
void GameMachine::Deserialize(tfw::InputStream& in) {
    deserialize_gameDataIndex_ = StreamUtil::ReadShort(in);
    uid_ = StreamUtil::ReadInt(in);
    gameMachineUId_ = StreamUtil::ReadInt(in);
    mapchipFrame_ = StreamUtil::ReadShort(in);
    baseGameDataId_ = StreamUtil::ReadShort(in);
    state_ = StreamUtil::ReadShort(in);
    stateCnt_ = StreamUtil::ReadInt(in);
    flag_ = StreamUtil::ReadInt(in);
    for (std::vector<int32_t>* list : {&deserialize_lineList_, &deserialize_playList_}) {
        const int32_t n = ReadCount(in, u"people");
        list->clear();
        for (int32_t i = 0; i < n; ++i)
            list->push_back(StreamUtil::ReadShort(in));
    }
    const int32_t bubbles = ReadCount(in, u"bubble");
    gameMachineFukidashi.clear();
    for (int32_t i = 0; i < bubbles; ++i) {
        std::array<int32_t, 3> b{};
        for (int32_t& v : b)
            v = StreamUtil::ReadShort(in);
        gameMachineFukidashi.push_back(b);
    }
    inversion_ = StreamUtil::ReadShort(in);
    baseAddress_[0] = StreamUtil::ReadShort(in);
    baseAddress_[1] = StreamUtil::ReadShort(in);
    for (auto& m : records_)
        ReadInts(in, m);
    recordsTotal_ = StreamUtil::ReadInt(in);
    buildTime_ = StreamUtil::ReadShort(in);
    ReadInts(in, data_);
    ReadInts(in, param_);
    ReadInts(in, paramUp_);
    const int32_t l = StreamUtil::ReadInt(in);
    // Only a bound against a damaged length. The exact length depends on the machine's kind and is
    // compared in ComputeRelink.
    if (l < 0 || l > kMaxValues) throw Bad(u"presentation record length " + Num(l));
    game_.clear();
    for (int32_t i = 0; i < l; ++i)
        game_.push_back(StreamUtil::ReadInt(in));
    gameStage_ = ReadGrid(in);
    meterEvent_ = ReadGrid(in);
    ReadInts(in, popular_);
    gameLoseNum_ = StreamUtil::ReadInt(in);
    ReadInts(in, videoP_);
    ReadInts(in, playData_);
    const int32_t w = ReadCount(in, u"cell");
    deserialize_mapchips_.clear();
    for (int32_t i = 0; i < w; ++i) {
        Address a{};
        a[0] = StreamUtil::ReadShort(in);
        a[1] = StreamUtil::ReadShort(in);
        deserialize_mapchips_.push_back(a);
    }
    ReadInts(in, spCornerFlag_);
    for (int32_t& v : goSelectEva_)
        v = StreamUtil::ReadShort(in);
    SetGameDifficult(StreamUtil::ReadShort(in));
    ufoItem_ = StreamUtil::ReadShort(in);
    playUfoItem_ = StreamUtil::ReadShort(in);
    yearMedal_ = StreamUtil::ReadInt(in);
    yearMedalTotal_ = StreamUtil::ReadInt(in);
    yearPrize_ = StreamUtil::ReadShort(in);
    ReadInts(in, calP_);
}

// The resolved references of one machine, held outside it until they may be applied. The title and
// cell pointers own nothing: they point to rows of the title list and cells of the map. People are
// held as ids.
struct GameMachine::Relink {
    GameData* title = nullptr;
    std::vector<int32_t> lineList;
    std::vector<int32_t> playList;
    std::vector<Mapchip*> cells;
};

// Checks what Deserialize read and resolves its indices, without changing the machine, so a throw
// leaves it as it was. The titles, tables, people and map must already be in place, as they are
// looked up through the current StoreLinks, GameTables and GameMachineWorld. With the neutral
// world there is no map, so a machine with cells is refused.
GameMachine::Relink GameMachine::ComputeRelink() const {
    GameMachineWorld& world = GameMachineWorld::Current();
    Relink r;
    // The title: a machine always shows one, so a missing title refuses the block.
    RowList<GameData>* titles = StoreLinks::Current().GameDataList();
    // A missing list counts as zero titles, so the range check below refuses every index before
    // the list is dereferenced.
    const int32_t titleCount = titles ? static_cast<int32_t>(titles->size()) : 0;
    if (deserialize_gameDataIndex_ < 0 || deserialize_gameDataIndex_ >= titleCount)
        throw Bad(u"title index " + Num(deserialize_gameDataIndex_) + u" is not in the title list");
    r.title = (*titles)[static_cast<size_t>(deserialize_gameDataIndex_)].get();
    // The title index and the kind are saved separately and must agree. This catches an index that
    // is in range but now leads to a title of another kind.
    if (r.title == nullptr || r.title->baseGameDataId_ != baseGameDataId_)
        throw Bad(u"the title's kind is not the machine's kind " + Num(baseGameDataId_));
    BaseGameData* kind = nullptr;
    // A failed lookup is thrown again with a prefix that says which field was wrong; a null row is
    // refused separately below.
    try {
        kind = TableRowAt(GameTables::Current().baseGameData_, baseGameDataId_, "tenantData.txt");
    } catch (const tfw::Exception& e) {
        throw Bad(u"facility kind: " + e.Message());
    }
    if (kind == nullptr) throw Bad(u"facility kind -1");
    // The slots of game_ are addressed by fixed index, and how many there are depends on how the
    // kind is played. A crane uses slot 19, for example, which a 17-value record does not have.
    if (static_cast<int32_t>(game_.size()) != GameAnimeLength(kind->playHow_))
        throw Bad(u"presentation record of " + Num(static_cast<int64_t>(game_.size())) +
                  u" values for this kind");
    if (state_ < STATE_BUILD || state_ > STATE_FADEOUT) throw Bad(u"state " + Num(state_));
    if (gameDifficult_ < GM_DIFFICULT_MIN || gameDifficult_ > GM_DIFFICULT_MAX)
        throw Bad(u"level setting " + Num(gameDifficult_));
    // The type is bounded by the size of TF_END_TIME: with its 14 entries, 0 to 13 pass and 14 is
    // refused.
    for (const auto& b : gameMachineFukidashi)
        if (b[TFP_TYPE] < 0 || b[TFP_TYPE] >= static_cast<int32_t>(TF_END_TIME.size()))
            throw Bad(u"bubble type " + Num(b[TFP_TYPE]));
    const bool crane = kind->playHow_ == BaseGameData::PLAYHOW_UFO ||
                       kind->Check(BaseGameData::FLAG_UFO | BaseGameData::FLAG_UFO_SWEET);
    // Both prize ids must have an item row, but only for crane kinds; for other kinds the two
    // fields are not checked here.
    if (crane) {
        for (int32_t item : {ufoItem_, playUfoItem_})
            if (!world.ItemAt(item)) throw Bad(u"prize item " + Num(item) + u" is not in the item table");
    }

    // People: -1 (gone when saved) is dropped; any other index must be in the people list.
    const int32_t people = world.HumanCount();
    // Keeps the saved order. With 10 people, the indices 4, -1, 9 give the ids at positions 4 and
    // 9, while an index of 10 refuses the block.
    auto relinkPeople = [&](const std::vector<int32_t>& indices, std::vector<int32_t>& ids) {
        for (int32_t index : indices) {
            if (index == -1) continue;
            if (index < 0 || index >= people)
                throw Bad(u"person index " + Num(index) + u" is not in the people list");
            ids.push_back(world.HumanIdAt(index));
        }
    };
    relinkPeople(deserialize_lineList_, r.lineList);
    relinkPeople(deserialize_playList_, r.playList);

    Map* map = world.GetMap();
    for (const Address& a : deserialize_mapchips_) {
        Mapchip* cell = map != nullptr ? map->GetMapchip(a[0], a[1]) : nullptr;
        if (cell == nullptr) throw Bad(u"cell (" + Num(a[0]) + u", " + Num(a[1]) + u") is not on the map");
        r.cells.push_back(cell);
    }
    // The empty test comes first so that element 0 exists when it is compared. Each saved address
    // gave one cell, so both lists have the same length.
    if (r.cells.empty() || deserialize_mapchips_[0] != baseAddress_)
        throw Bad(u"the first cell is not the base cell");
    return r;
}

// Does no checking of its own, so it should be given only what ComputeRelink returned for this
// same machine.
void GameMachine::ApplyRelink(Relink&& r) {
    gameData_ = r.title;
    lineList_ = std::move(r.lineList);
    playList_ = std::move(r.playList);
    // Called once both lists are replaced, so that it sees the new line and the new players
    // together.
    UseListsChanged();
    mapchips_ = std::move(r.cells);
}

// Relinks a single machine after Deserialize. If the check throws, nothing is applied. Unlike
// LoadList, it does not point the cells back to the machine.
void GameMachine::DeserializeFinal() {
    ApplyRelink(ComputeRelink());
}

// Writes the machine count and then the records end to end. Records have no size prefix, so a
// reader finds the next one only by reading the previous one completely.
tfw::ByteArray GameMachine::SerializeList() {
    tfw::ByteArrayOutputStream out;
    const auto& list = UserData::GetInstance()->gameMachineList_.List();
    WriteCount(out, list.size());
    for (const GameMachine* m : list)
        m->Serialize(out);
    return out.ToByteArray();
}

// Works in three passes: read every machine, compute every relink, then replace the store's list.
// A refusal in the first two leaves that list untouched, and the machines read so far are freed
// with the local vector. relinks[k] belongs to machines[k].
void GameMachine::LoadList(std::span<const uint8_t> block) {
    tfw::ByteArrayInputStream in(block);
    std::vector<std::unique_ptr<GameMachine>> machines;
    std::vector<Relink> relinks;
    // Names the machine for the error text; -1 means the failure belongs to no single machine. A
    // fault in the third record is reported as machine 2.
    int32_t i = -1;
    try {
        const int32_t n = ReadCount(in, u"machine");
        for (i = 0; i < n; ++i) {
            auto m = std::make_unique<GameMachine>();
            m->Deserialize(in);
            machines.push_back(std::move(m));
        }
        // Back to -1, so that the complaint about leftover bytes is not blamed on a machine.
        i = -1;
        if (in.Available() > 0) throw Bad(Num(in.Available()) + u" bytes after the last machine");
        for (i = 0; i < static_cast<int32_t>(machines.size()); ++i)
            relinks.push_back(machines[static_cast<size_t>(i)]->ComputeRelink());
    } catch (const tfw::Exception& e) {
        tfw::String where = i < 0 ? tfw::String() : u"machine " + Num(i) + u": ";
        throw tfw::IOException(u"gameMachine block: " + where + e.Message());
    }
    // Everything read and checked: only now does the store list change.
    ClearAll();
    for (size_t k = 0; k < machines.size(); ++k) {
        GameMachine& m = Adopt(std::move(machines[k]));
        // Adoption comes first, so m refers to the machine now in the store. The cells are linked
        // back only after this call, because it is what fills mapchips_.
        m.ApplyRelink(std::move(relinks[k]));
        for (Mapchip* cell : m.mapchips_)
            cell->SetGameMachine(&m);
    }
}

}  // namespace game
