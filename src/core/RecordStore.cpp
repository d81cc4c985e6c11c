/*
 * Stores numbered records as checksummed, scrambled files. The storage, the redirection and the
 * listener are shared by the whole program, while a RecordStore object holds just its number.
 * Setup must run before records are reached, except through redirected store 1, which never
 * touches the record storage. Writers lay out header and payload, seal them and hand them to the
 * storage; ReadRecord undoes this through DecodeRecordFile.
 */
#include "core/RecordStore.h"

#include <memory>
#include <string>

#include "core/ByteArrayOutputStream.h"
#include "core/CRC64.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/IllegalFileException.h"
#include "core/Storage.h"

namespace tfw {

namespace {

struct StaticState {
    std::unique_ptr<Storage> storage;
    std::optional<std::vector<String>> resourceFiles;
    // Not owned: whoever sets it must keep it alive until it is replaced or Reset runs.
    RecordStoreListener* listener = nullptr;
};

StaticState& State() {
    // Built on first use, so it does not depend on the order in which static objects of other
    // files are set up.
    static StaticState state;
    return state;
}

void CheckRecordNumber(int32_t record) {
    if (record < 0) throw ArgumentOutOfRangeException("RecordStore: a record number is never negative");
}

/// The record number of a file of store `rsId`, or -1 when the name is not one: the name
/// without its extension must be plain decimal digits that fit an int.
int32_t RecordNumberOf(const String& name, int32_t rsId) {
    const std::u16string_view units = name.View();
    if (units.empty() || units[0] != static_cast<char16_t>(u'0' + rsId)) return -1;
    const size_t dot = units.rfind(u'.');
    const std::u16string_view stem = dot == std::u16string_view::npos ? units : units.substr(0, dot);
    if (stem.empty()) return -1;
    int64_t value = 0;
    for (char16_t c : stem) {
        if (c < u'0' || c > u'9') return -1;
        // Testing after each digit keeps the 64-bit value from overflowing, however long the name
        // is.
        value = value * 10 + (c - u'0');
        if (value > 2147483647) return -1;
    }
    return static_cast<int32_t>(value % 1000);
}

}  // namespace

bool RecordStore::Setup() {
    State().storage = Storage::Open(Storage::kRecords, true);
    return true;
}

void RecordStore::SetResourceFiles(std::optional<std::vector<String>> files) {
    State().resourceFiles = std::move(files);
}

void RecordStore::SetListener(RecordStoreListener* listener) {
    State().listener = listener;
}
RecordStoreListener* RecordStore::GetListener() noexcept {
    return State().listener;
}

void RecordStore::Reset() {
    State() = StaticState{};
}

RecordStore RecordStore::OpenRecordStore(int32_t rsId) {
    // The store takes exactly one digit of the file name.
    if (rsId < 0 || rsId > 9) throw ArgumentOutOfRangeException("RecordStore: store numbers run from 0 to 9");
    return RecordStore(rsId);
}

// The reference holds until Setup or Reset runs again, as both destroy the current storage.
Storage& RecordStore::Records() {
    if (!State().storage) throw InvalidOperationException("RecordStore: Setup has not run");
    return *State().storage;
}

bool RecordStore::Redirected() const {
    // Looked up on each call, so store objects opened earlier follow a later change. An empty list
    // still redirects; only nullopt ends it.
    return rsId_ == 1 && State().resourceFiles.has_value();
}

String RecordStore::RecordName(int32_t rsId, int32_t record) {
    CheckRecordNumber(record);
    std::string digits = std::to_string(record);
    // Record 7 of store 2 becomes "007" and then "2007".
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return String((std::to_string(rsId) + digits).c_str());
}

namespace {

constexpr size_t kHeaderSize = 8;

/// Writes the checksum header and scrambles a file laid out as the header's room and the payload.
void SealRecordFile(std::span<uint8_t> file) {
    // The order matters: the checksum covers the plain payload, and the scrambling comes last
    // because it covers the header too.
    const auto crc = static_cast<uint64_t>(CRC64::GetValue(file.subspan(kHeaderSize)));
    for (size_t i = 0; i < kHeaderSize; ++i)
        file[i] = static_cast<uint8_t>(crc >> (56 - 8 * i));
    Encrypter::Apply(file, Encrypter::GetEncryptionKey().Span());
}

}  // namespace

ByteArray RecordStore::EncodeRecordFile(const ByteArray& payload) {
    const int32_t length = payload.Length();
    // Leaves room for the header within the range of an int.
    if (length > 2147483647 - 8) throw ArgumentOutOfRangeException("RecordStore: payload too large");
    // Built by appending: a zeroed array would cost a pass over every byte before the copy.
    ByteArray file;
    std::vector<uint8_t>& bytes = file.Storage();
    bytes.reserve(kHeaderSize + static_cast<size_t>(length));
    bytes.resize(kHeaderSize);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    SealRecordFile(bytes);
    return file;
}

ByteArray RecordStore::DecodeRecordFile(ByteArray file) {
    // Must come before the length test: AddRecord creates files with no bytes at all, and these
    // count as empty records, not damaged ones.
    if (file.IsNull() || file.Size() == 0) return ByteArray::New(0);
    if (file.Size() < 8) throw IllegalFileException("RecordStore: a record file shorter than its header");
    // The header is scrambled as well, so the stored checksum can be read only after this.
    Encrypter::Decode(file);
    uint64_t stored = 0;
    for (int i = 0; i < 8; ++i)
        stored = stored << 8 | file[i];
    ByteArray payload = ByteArray::CopyOf(file.Span().subspan(8));
    // A file of exactly 8 bytes has an empty payload and is still checked.
    if (static_cast<uint64_t>(CRC64::GetValue(payload)) != stored) throw IllegalFileException();
    return payload;
}

int32_t RecordStore::GetNumRecords() const {
    if (Redirected()) return 0;
    const std::optional<std::vector<String>> files = Records().GetFiles();
    int32_t count = 0;
    if (!files) return 0;
    for (const String& name : *files) {
        if (name.IsNull()) continue;
        const int32_t r = RecordNumberOf(name, rsId_);
        if (r >= 0 && r + 1 > count) count = r + 1;
    }
    return count;
}

int32_t RecordStore::AddRecord(int32_t) const {
    if (Redirected()) return -1;
    // Gaps are not refilled: with records 0 and 4 present, the new one is 5.
    const int32_t next = GetNumRecords();
    Records().Write(RecordName(rsId_, next), ByteArray::New(0));
    return next;
}

void RecordStore::WriteRecord(int32_t record, const ByteArray& payload) const {
    if (Redirected()) return;
    const String name = RecordName(rsId_, record);
    Records().Write(name, EncodeRecordFile(payload));
}

int32_t RecordStore::WriteRecord(int32_t record, const Property& payload) const {
    ByteArrayOutputStream out;
    // Room for the checksum, which SealRecordFile fills in place, so the payload is never copied
    // behind a header.
    constexpr uint8_t kHeaderRoom[kHeaderSize] = {};
    out.Append(kHeaderRoom, kHeaderSize);
    payload.ToByteArray(out);
    // Taken after the last append, since growing the buffer could move it.
    const std::span<uint8_t> file = out.Span();
    const auto length = static_cast<int32_t>(file.size() - kHeaderSize);
    // Tested only here because the caller gets the length even when nothing is stored. A property
    // that cannot be serialized therefore throws for redirected store 1 too.
    if (Redirected()) return length;
    const String name = RecordName(rsId_, record);
    SealRecordFile(file);
    Records().Write(name, std::span<const uint8_t>(file));
    return length;
}

void RecordStore::WriteRecord(int32_t record, std::vector<ByteArray>& holder) const {
    if (Redirected()) return;
    // An empty holder throws std::out_of_range. The payload leaves the holder before the write, so
    // a failed write does not give it back.
    ByteArray payload = std::move(holder.at(0));
    holder[0] = nullptr;
    WriteRecord(record, payload);
}

ByteArray RecordStore::ReadRecord(int32_t record) const {
    if (Redirected()) {
        const std::vector<String>& files = *State().resourceFiles;
        if (record < 0 || static_cast<size_t>(record) >= files.size())
            throw IndexOutOfRangeException("RecordStore: no packaged file for this record");
        String name = files[static_cast<size_t>(record)];
        // The list may name files with or without the extension: "a" and "a.dat" lead to the same
        // file.
        if (!name.Checked().EndsWith(u".dat")) name += ".dat";
        return Storage::Read(Storage::kAssets, false, name);
    }
    return DecodeRecordFile(Records().Read(RecordName(rsId_, record)));
}

int32_t RecordStore::GetRecordSize(int32_t record) const {
    if (Redirected()) return 0;
    return Records().GetSize(RecordName(rsId_, record));
}

void RecordStore::RemoveAllRecord() const {
    if (Redirected()) return;
    Storage& records = Records();
    // The names are held in a local list, so deleting files does not disturb the loop.
    const std::optional<std::vector<String>> files = records.GetFiles();
    if (!files) return;
    for (const String& name : *files)
        records.Delete(name);
}

void RecordStore::WriteRecord(int32_t rsId, int32_t record, const ByteArray& payload) {
    // Opening touches no file, so a new store object per call costs little; it also checks the
    // store number.
    OpenRecordStore(rsId).WriteRecord(record, payload);
}

ByteArray RecordStore::ReadRecord(int32_t rsId, int32_t record) {
    return OpenRecordStore(rsId).ReadRecord(record);
}

}  // namespace tfw
