/*
 * Brings a downloaded save image into the system record store as one all-or-nothing step.
 * SaveStreamDownloadData keeps the image; ChangeStreamDownloadToStorge splits it with
 * GameRecordsOf, has the installed book check each body, then writes the records and the stamps. A
 * book and a kept image must both be there before an import. Faults travel as exceptions inside
 * and come out as false with a text in lastError_.
 */
#include "cloud/ZandelForZevode.h"

#include <exception>

#include "core/Exception.h"
#include "core/RecordStore.h"

namespace online {

using tfw::ByteArray;
using tfw::String;

namespace {

[[noreturn]] void Bad(const std::string& why) {
    throw tfw::FormatException(String::FromUtf8("save image: " + why));
}

// Length-prefixed records after the image's header, big-endian lengths.
struct Reader {
    const ByteArray& bytes;
    int32_t at;
    bool AtEnd() const { return at >= bytes.Length(); }
    ByteArray Record() {
        if (bytes.Length() - at < 4) Bad("a record's length is cut off at byte " + std::to_string(at));
        // The bytes 00 00 01 02 give 258.
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n = (n << 8) | bytes[at + i];
        at += 4;
        // Compared unsigned against what is left, so a length with its top bit set counts as too
        // large and not as negative. The cast back to int32_t below relies on this check.
        if (n > static_cast<uint32_t>(bytes.Length() - at))
            Bad("a record of " + std::to_string(n) + " bytes runs past the image");
        ByteArray out = ByteArray::CopyOf(bytes.Span().subspan(static_cast<size_t>(at), n));
        at += static_cast<int32_t>(n);
        return out;
    }
};

}  // namespace

ZandelForZevode& ZandelForZevode::GetInstance() {
    static ZandelForZevode instance;
    return instance;
}

bool ZandelForZevode::StorageCopy::Step() {
    // This device keeps its records in one place: there is nothing to carry over from an older
    // storage, so the copy ends on its first step.
    if (done_) return false;
    ++steps_;
    done_ = true;
    return false;
}

std::unique_ptr<ZandelForZevode::StorageCopy> ZandelForZevode::FirstTimeCopyStorage() {
    return std::make_unique<StorageCopy>();
}

void ZandelForZevode::SaveStreamDownloadData(const ByteArray& image) {
    // A null image drops the one kept before.
    kept_ = image.IsNull() ? ByteArray() : ByteArray::CopyOf(image.Span());
}

std::vector<std::pair<int32_t, ByteArray>> ZandelForZevode::GameRecordsOf(const ByteArray& image) {
    if (image.IsNull() || image.Length() == 0) Bad("it is empty");
    std::vector<std::pair<int32_t, ByteArray>> out;
    // The length test makes sure that the kind byte at 6 exists. An image of six bytes or fewer
    // counts as a bare save even if it begins with "save".
    const bool headed =
        image.Length() > 6 && image[0] == 's' && image[1] == 'a' && image[2] == 'v' && image[3] == 'e';
    if (!headed) {
        // A bare game save goes to the first slot.
        out.emplace_back(RECORD_FIRST_GAME, image);
        return out;
    }
    // Read as signed: 0 to 127 mean a single record, the byte 255 becomes -1 and means a whole
    // store, and other negative values are refused.
    const int32_t kind = static_cast<int8_t>(image[6]);
    Reader in{image, 7};
    if (kind >= 0) {
        out.emplace_back(RECORD_FIRST_GAME, in.Record());
        if (!in.AtEnd()) Bad("bytes follow the slot's record");
    } else if (kind == -1) {
        // Every record of the sender's store in order; record 0, its system save, stays theirs.
        for (int32_t r = 0; !in.AtEnd(); ++r) {
            // Read even when the record is then skipped, because reading is what moves on to the
            // next one. Of six records, 0 to 5, numbers 1 to 4 are considered.
            ByteArray body = in.Record();
            if (r < RECORD_FIRST_GAME || r > RECORD_LAST_GAME) continue;
            // An empty slot there leaves ours as it is.
            if (body.Length() > 0) out.emplace_back(r, std::move(body));
        }
    } else {
        Bad("kind " + std::to_string(kind) + " holds no game records");
    }
    // Reached by a whole store whose game slots are all empty, so such an image is an error and
    // not an import of nothing.
    if (out.empty()) Bad("it holds no game records");
    return out;
}

bool ZandelForZevode::ChangeStreamDownloadToStorge() {
    lastError_.clear();
    try {
        if (kept_.IsNull()) throw tfw::InvalidOperationException(String(u"no downloaded save is kept"));
        if (book_ == nullptr) throw tfw::InvalidOperationException(String(u"no game takes imports"));
        const std::vector<std::pair<int32_t, ByteArray>> records = GameRecordsOf(kept_);
        // All bodies are checked before the store is opened, so one bad record refuses the whole
        // image.
        for (const auto& [record, body] : records)
            book_->CheckGameRecord(record, body);
        tfw::RecordStore rs = tfw::RecordStore::OpenRecordStore(RS_SYSTEM);
        const int32_t count = rs.GetNumRecords();
        std::vector<std::pair<int32_t, ByteArray>> before;
        for (const auto& [record, body] : records) {
            if (record >= count)
                throw tfw::FormatException(
                    String::FromUtf8("the store has no record " + std::to_string(record)));
            // The old bodies are read before the first write. This list runs in step with records,
            // so the first `written` entries are the ones to put back.
            before.emplace_back(record, rs.ReadRecord(record));
        }
        size_t written = 0;
        try {
            for (const auto& [record, body] : records) {
                rs.WriteRecord(record, body);
                ++written;
            }
            // Inside the same try as the writes: if the stamps fail, the slots are restored as
            // well.
            book_->WriteStamps(records);
        } catch (...) {
            // Put back what was replaced, so a failed import leaves the slots as they were.
            for (size_t i = 0; i < written; ++i) {
                // Each restore has its own try, so one that fails neither stops the others nor
                // replaces the error that began the rollback.
                try {
                    rs.WriteRecord(before[i].first, before[i].second);
                } catch (...) {
                }
            }
            // Goes to the outer handler, which notes the cause. The image stays in kept_, so the
            // import can be tried again.
            throw;
        }
        kept_ = ByteArray();
        return true;
    } catch (...) {
        lastError_ = tfw::DescribeException(std::current_exception()).ToUtf8();
        return false;
    }
}

void ZandelForZevode::ResetForTest() {
    book_ = nullptr;
    kept_ = ByteArray();
    lastError_.clear();
    IsCreateRecordStoreOK = false;
}

}  // namespace online
