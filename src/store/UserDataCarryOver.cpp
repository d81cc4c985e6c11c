// What a finished game carries over into every later new game: genre points of the machine
// kinds, the guests' levels and battle experience and the battle characters' states, kept in
// the system save (one entry per table row, no count). Corner discoveries have their slot but
// no corner table to apply to yet.

#include <cstdlib>
#include <exception>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/Property.h"
#include "core/StreamUtil.h"
#include "gamedata/ActChara.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "store/StoreApp.h"
#include "store/UserData.h"

namespace game {

using tfw::StreamUtil;

namespace {

constexpr std::array<int32_t, 4> kSlots{
    AppDataConstants::SYSSAVEB_GAME_GENREP, AppDataConstants::SYSSAVEB_SPCORNER_DISCOVER,
    AppDataConstants::SYSSAVEB_GUEST, AppDataConstants::SYSSAVEB_ACTCHARA_STATE};

/// Reads one slot row by row; a row without its full entry ends the slot.
template <class Row, class F>
bool ApplySlot(const tfw::ByteArray& slot, RowList<Row>* rows, size_t entry, F apply) {
    if (slot.IsNull() || slot.Length() == 0 || rows == nullptr) return true;
    tfw::ByteArrayInputStream in(slot.Span());
    size_t left = static_cast<size_t>(slot.Length());
    for (auto& row : *rows) {
        if (left < entry) return false;
        left -= entry;
        if (row) apply(*row, in);
    }
    return true;
}

}  // namespace

void UserData::ReflectContinueGameData(const ContinueSlots& slots) {
    const GameTables& t = GameTables::Current();
    bool complete = true;
    complete &= ApplySlot(slots[0], t.baseGameData_, 4, [](BaseGameData& k, tfw::InputStream& in) {
        const int64_t v = StreamUtil::ReadInt(in);
        k.data_[BaseGameData::DATA_GENREP] = static_cast<int32_t>(std::min<int64_t>(std::llabs(v), INT32_MAX));
    });
    complete &= ApplySlot(slots[2], t.guestData_, 6, [](GuestData& g, tfw::InputStream& in) {
        g.gameLv_ = StreamUtil::ReadShort(in);
        GuestData::NoteAppearChange();
        g.battleExp_ = StreamUtil::ReadInt(in);
        g.UpdateParam();
    });
    complete &= ApplySlot(slots[3], t.actChara_, 2,
                          [](ActChara& c, tfw::InputStream& in) { c.ChangeState(StreamUtil::ReadShort(in)); });
    // A table that gained rows since the ending keeps its new rows at their reset values; the
    // other slots are still applied.
    if (!complete) throw tfw::IOException(u"carry-over: a slot holds fewer rows than its table");
}

void UserData::ReflectContinueGameData() {
    StoreApp* ap = StoreApp::Current();
    tfw::Property* sys = ap != nullptr ? ap->SystemSave() : nullptr;
    if (sys == nullptr || !sys->bins) return;
    ContinueSlots slots;
    for (size_t i = 0; i < kSlots.size(); ++i) {
        const auto& bins = *sys->bins;
        if (static_cast<size_t>(kSlots[i]) < bins.size()) slots[i] = bins[static_cast<size_t>(kSlots[i])];
    }
    ReflectContinueGameData(slots);
}

UserData::ContinueSlots UserData::MakeContinueGameData() {
    const GameTables& t = GameTables::Current();
    ContinueSlots slots;
    {
        tfw::ByteArrayOutputStream out;
        if (t.baseGameData_ != nullptr)
            for (const auto& k : *t.baseGameData_) StreamUtil::WriteInt(out, k ? k->GetDataParam(BaseGameData::DATA_GENREP) : 0);
        slots[0] = out.ToByteArray();
    }
    slots[1] = tfw::ByteArray(std::vector<uint8_t>{});
    {
        tfw::ByteArrayOutputStream out;
        if (t.guestData_ != nullptr)
            for (const auto& g : *t.guestData_) {
                BaseData::WriteShortClamped(out, g ? g->gameLv_ : 0);
                StreamUtil::WriteInt(out, g ? g->battleExp_ : 0);
            }
        slots[2] = out.ToByteArray();
    }
    {
        tfw::ByteArrayOutputStream out;
        if (t.actChara_ != nullptr)
            for (const auto& c : *t.actChara_) BaseData::WriteShortClamped(out, c ? c->state_ : 0);
        slots[3] = out.ToByteArray();
    }
    return slots;
}

void UserData::SetContinueGameData() {
    StoreApp* ap = StoreApp::Current();
    tfw::Property* sys = ap != nullptr ? ap->SystemSave() : nullptr;
    if (sys == nullptr || !sys->bins) throw tfw::InvalidOperationException(u"no system save");
    const ContinueSlots slots = MakeContinueGameData();
    auto& bins = *sys->bins;
    for (size_t i = 0; i < kSlots.size(); ++i) {
        if (i == 1) continue;  // no corner table: the slot keeps what it holds
        if (static_cast<size_t>(kSlots[i]) < bins.size()) bins[static_cast<size_t>(kSlots[i])] = slots[i];
    }
    if (std::string error; !ap->SaveSystem(error))
        tfw::Log::Info(tfw::String::FromUtf8("carry-over not saved: " + error));
}

}  // namespace game
