// The system save: record 0 of store 0, a Property read over its defaults and written whole.
#include <exception>
#include <optional>
#include <string>

#include "cloud/ZandelForZevode.h"
#include "core/ByteArray.h"
#include "core/Exception.h"
#include "core/IllegalFileException.h"
#include "core/Log.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "services/Config.h"
#include "shell/AppData.h"

namespace game {

using tfw::String;

namespace {

// Rethrows the held exception to reach its type, since an exception_ptr cannot be read directly;
// anything not derived from std::exception gets a fixed text.
std::string TextOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown failure";
    }
}

// Keeps the unreadable record file for the support screen under a name the record counter
// passes over (`aside`, or with none the first free "bad-NNNN" from bad-0001), and removes the
// record itself. Failures here only cost the copy; the name used, or empty.
String MoveAside(const String& recordName, const char* aside) {
    try {
        std::unique_ptr<tfw::Storage> records = tfw::Storage::Open(tfw::Storage::kRecords, true);
        if (!records) return String();
        tfw::ByteArray raw = records->Read(recordName);
        if (raw.IsNull()) return String();
        String name = aside != nullptr ? String(aside) : String();
        // Runs only when no name was given. The number is padded to four digits, so 12 becomes
        // bad-0012, and the limit of 9999 keeps the padding count from going below zero.
        for (int32_t n = 1; name.IsNull() && n <= 9999; ++n) {
            std::string candidate = std::to_string(n);
            candidate = "bad-" + std::string(4 - candidate.size(), '0') + candidate;
            if (!records->Exists(String(candidate.c_str()))) name = String(candidate.c_str());
        }
        if (name.IsNull()) return String();
        // The copy is written before the record is deleted, so a write that throws leaves the
        // original in place.
        records->Write(name, raw);
        records->Delete(recordName);
        return name;
    } catch (...) {
        tfw::Log::Info(std::current_exception());
        return String();
    }
}

// The date, name and money text that the system save repeats for one game slot, here as read back
// from the game record itself.
struct Stamp {
    int32_t date = -1;
    String name;
    String money;
};

// The stamp a game record's image gives, or none when the record is missing or does not decode.
std::optional<Stamp> StampOfRecord(int32_t record) {
    try {
        tfw::RecordStore rs = tfw::RecordStore::OpenRecordStore(AppData::RS_SYSTEM);
        const tfw::ByteArray bytes = rs.ReadRecord(record);
        if (bytes.IsNull() || bytes.Length() == 0) return std::nullopt;
        tfw::Property image = AppData::NewSaveImage();
        image.Load(bytes);
        const std::vector<int32_t>& ints = image.ints.value();
        Stamp stamp;
        // Packs the numbers in decimal, with two digits each for month and week: year 2, month 3,
        // week 1 gives 20301. StampSlot must use the same form, or RefreshSlotStamps would find a
        // difference.
        stamp.date = ints.at(AppData::SAVEI_YEAR) * 10000 + ints.at(AppData::SAVEI_MONTH) * 100 +
                     ints.at(AppData::SAVEI_WEEK);
        stamp.name = AppData::StoreName(image.strs.value().at(AppData::SAVES_NAME));
        stamp.money = String(std::to_string(image.lngs.value().at(AppData::SAVEL_MONEY)).c_str());
        return stamp;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

// Compares the stamps of both slots, manual and autosave, with their game records and copies over
// those that differ, in memory only; the result tells the caller whether the system save needs
// writing.
bool AppData::RefreshSlotStamps() {
    if (!sysSave_) return false;
    bool changed = false;
    for (int32_t slot : {0, 1}) {
        for (bool autosave : {false, true}) {
            const std::optional<Stamp> stamp = StampOfRecord(slot + (autosave ? RSSYS_AUTO1 : RSSYS_SAVE1));
            // A missing or unreadable record leaves its old stamp alone.
            if (!stamp) continue;
            // The slot is added to the index for slot 0, so the entries of the two slots must stay
            // next to each other in ints and strs.
            int32_t& date = sysSave_->ints->at((autosave ? SYSSAVEI_AUTO1_DATE : SYSSAVEI_SAVE1_DATE) + slot);
            String& name = sysSave_->strs->at((autosave ? SYSSAVES_AUTO1_NAME : SYSSAVES_SAVE1_NAME) + slot);
            String& money = sysSave_->strs->at((autosave ? SYSSAVES_AUTO1_MONEY : SYSSAVES_SAVE1_MONEY) + slot);
            if (date == stamp->date && name == stamp->name && money == stamp->money) continue;
            date = stamp->date;
            name = stamp->name;
            money = stamp->money;
            changed = true;
        }
    }
    return changed;
}

void AppData::SetDamagedRecordAside(int32_t slot, bool autosave) {
    const String aside =
        MoveAside(tfw::RecordStore::RecordName(RS_SYSTEM, slot + (autosave ? RSSYS_AUTO1 : RSSYS_SAVE1)), nullptr);
    tfw::Log::Error(String::FromUtf8("game save " + std::to_string(slot) + (autosave ? " (autosave)" : "") +
                                     " unreadable: kept as ") +
                    (aside.IsNull() ? String(u"nothing") : aside));
    // The stamp is cleared even when no copy was kept, so SlotDate gives -1 for the slot; the save
    // that follows makes this last beyond the current run.
    ClearSlotStamp(slot, autosave);
    if (const SaveStatus status = SaveSystem(); !status)
        tfw::Log::Error(String::FromUtf8("the system save was not written: " + status.error));
}

// Returns false only when the store holds no records, which is StartSystemSave's cue to create
// them. An unreadable system save still ends in true, with defaults in memory.
bool AppData::LoadSystem() {
    tfw::RecordStore rs = tfw::RecordStore::OpenRecordStore(RS_SYSTEM);
    if (rs.GetNumRecords() == 0) return false;
    try {
        tfw::ByteArray record = rs.ReadRecord(RSSYS_SYSSAVE);
        // An empty record holds no image at all; reading it would only fail half-way.
        if (record.IsNull() || record.Length() == 0) throw tfw::IllegalFileException("empty system save");
        InitSystemSaveData();
        sysSave_->Load(record);
    } catch (...) {
        const std::string why = TextOf(std::current_exception());
        tfw::Log::Error(String::FromUtf8("system save unreadable (" + why + "): kept as " +
                                         kBadSystemSaveName + ", starting from the defaults"));
        MoveAside(tfw::RecordStore::RecordName(RS_SYSTEM, RSSYS_SYSSAVE), kBadSystemSaveName);
        // Load may have failed part-way through, so the image is built afresh before the stamps
        // are put into it.
        InitSystemSaveData();
        // The games themselves are intact: the slots are listed again from their records.
        RefreshSlotStamps();
        SaveSystem();
        if (tfw::Config::MUTE_SE) (*sysSave_->ints)[SYSSAVEI_SE_LEVEL] = 0;
        return true;
    }
    // A stamp one save behind its record (the program ended between the two writes) follows
    // the record.
    if (RefreshSlotStamps()) {
        if (const SaveStatus status = SaveSystem(); !status)
            tfw::Log::Error(String::FromUtf8("the system save was not written: " + status.error));
    }
    // Set after the write above, so that write still carries the loaded level. The 0 stays in the
    // image, though, and a later SaveSystem stores it.
    if (tfw::Config::MUTE_SE) (*sysSave_->ints)[SYSSAVEI_SE_LEVEL] = 0;
    return true;
}

// The image is built in a local and moved in at the end, so an exception on the way leaves the
// former sysSave_ as it was.
void AppData::InitSystemSaveData() {
    std::vector<tfw::ByteArray> blocks;
    for (int32_t i = 0; i < kDefSysSaveB; ++i)
        blocks.push_back(tfw::ByteArray::New(0));
    tfw::Property image;
    image.SetData(tfw::Property::Children{});
    image.SetData(std::optional<std::vector<int32_t>>(defSysSaveI_()));
    image.SetData(std::optional<std::vector<int64_t>>(defSysSaveL_()));
    image.SetData(std::optional<std::vector<String>>(defSysSaveS_()));
    image.SetData(std::optional<std::vector<tfw::ByteArray>>(std::move(blocks)));
    if (tfw::Config::MUTE_SE && platform_.StartsWith(u"ap")) (*image.ints)[SYSSAVEI_SE_LEVEL] = 0;
    sysSave_ = std::move(image);
}

// Exceptions from the write become a failed status with their text, so a caller has to test the
// result to learn of a failure. The listener is dropped on both paths.
SaveStatus AppData::SaveSystem() {
    SaveStatus status;
    try {
        if (!sysSave_) throw tfw::InvalidOperationException("no system save in memory");
        tfw::RecordStore rs = tfw::RecordStore::OpenRecordStore(RS_SYSTEM);
        const int32_t length = rs.WriteRecord(RSSYS_SYSSAVE, *sysSave_);
        if (tfw::Config::DEBUG_CMD && tfw::Config::PRINT)
            tfw::Log::Info(String::FromUtf8("system save " + std::to_string(length) + " bytes"));
    } catch (...) {
        tfw::Log::Info(std::current_exception());
        status.ok = false;
        status.error = TextOf(std::current_exception());
    }
    tfw::RecordStore::SetListener(nullptr);
    return status;
}

SaveStatus AppData::CreateSystemRecords() {
    tfw::RecordStore::CreateRecordStore();
    online::ZandelForZevode::IsCreateRecordStoreOK = true;
    tfw::RecordStore rs = tfw::RecordStore::OpenRecordStore(RS_SYSTEM);
    for (int32_t i = 0; i < 4; ++i)
        rs.AddRecord(RSSYS_SIZE_SAVE1);
    // The image must exist before SaveSystem, which fails without one, and the records are added
    // before it writes.
    InitSystemSaveData();
    return SaveSystem();
}

namespace {

void CheckSlot(int32_t slot) {
    if (slot != 0 && slot != 1) throw tfw::ArgumentOutOfRangeException("save slots are 0 and 1");
}

}  // namespace

// Changes only the image in memory, so SaveSystem has to follow for the stamp to last. It throws
// without a game in progress, but a missing system save is first replaced by the defaults.
void AppData::StampSlot(int32_t slot, bool autosave) {
    CheckSlot(slot);
    if (!save_) throw tfw::InvalidOperationException("no game in progress");
    if (!sysSave_) InitSystemSaveData();
    const std::vector<int32_t>& ints = *save_->ints;
    const int32_t date = ints.at(SAVEI_YEAR) * 10000 + ints.at(SAVEI_MONTH) * 100 + ints.at(SAVEI_WEEK);
    const int32_t dateSlot = (autosave ? SYSSAVEI_AUTO1_DATE : SYSSAVEI_SAVE1_DATE) + slot;
    const int32_t nameSlot = (autosave ? SYSSAVES_AUTO1_NAME : SYSSAVES_SAVE1_NAME) + slot;
    const int32_t moneySlot = (autosave ? SYSSAVES_AUTO1_MONEY : SYSSAVES_SAVE1_MONEY) + slot;
    sysSave_->ints->at(dateSlot) = date;
    sysSave_->strs->at(nameSlot) = save_->strs->at(SAVES_NAME);
    sysSave_->strs->at(moneySlot) = String(std::to_string(save_->lngs->at(SAVEL_MONEY)).c_str());
}

// Only the date marks a slot as having no stamp; the old name and money text stay until the next
// stamp.
void AppData::ClearSlotStamp(int32_t slot, bool autosave) {
    CheckSlot(slot);
    if (!sysSave_) InitSystemSaveData();
    sysSave_->ints->at((autosave ? SYSSAVEI_AUTO1_DATE : SYSSAVEI_SAVE1_DATE) + slot) = -1;
}

// The result -1 covers both a slot without a stamp and no system save in memory.
int32_t AppData::SlotDate(int32_t slot, bool autosave) const {
    CheckSlot(slot);
    if (!sysSave_) return -1;
    return sysSave_->ints->at((autosave ? SYSSAVEI_AUTO1_DATE : SYSSAVEI_SAVE1_DATE) + slot);
}

void AppData::StartSystemSave() {
    if (LoadSystem()) return;
    const SaveStatus status = CreateSystemRecords();
    if (!status) tfw::Log::Error(String::FromUtf8("the first system save was not stored: " + status.error));
}

// Keeps the newest text by cutting from the front once the log exceeds kErrorLogMax. Five units
// over makes from 5, or 6 when unit 5 is the second half of a pair, so the result may end one unit
// under the limit.
SaveStatus AppData::AppendErrorLog(const String& error, const String& context) {
    if (!sysSave_) InitSystemSaveData();
    String& log = (*sysSave_->strs)[SYSSAVES_ERROR];
    String next = log + error + String(u":") + context;
    if (next.Length() > kErrorLogMax) {
        int32_t from = next.Length() - kErrorLogMax;
        // Never keep the second half of a character written as two units.
        if (next[from] >= 0xDC00 && next[from] <= 0xDFFF) ++from;
        next = next.Substring(from);
    }
    log = next;
    return SaveSystem();
}

}  // namespace game
