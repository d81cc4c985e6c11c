// The support screen's transfers: the upload blob and its parts, the worker's requests, and in
// debug builds the receive of a save image and its checked installation.
#include <algorithm>
#include <cstdint>
#include <string>

#include "cloud/LocalSdk.h"
#include "cloud/ZandelForZevode.h"
#include "core/Exception.h"
#include "core/JThread.h"
#include "core/Log.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "core/ScratchPad.h"
#include "host/WebClient.h"
#include "screen/SpForm.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/CloudSaveBook.h"

namespace game {

using tfw::String;

namespace {

// Upper bound handed to the web client for the reply to an upload part; the receive requests pass
// their own, tighter limits.
constexpr size_t kReplyMax = 64 * 1024;

// Writes four bytes, highest first, the order in which ImageReader::Record reads them back: 51,200
// (0xC800) becomes 00 00 C8 00.
void PutInt(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>((v >> shift) & 0xFFu));
}

// Length prefix, then the bytes. A null record and an empty one both become a bare zero length, so
// a record keeps its place in the blob even without content, and the installation can match
// records by position.
void PutRecord(std::vector<uint8_t>& out, const tfw::ByteArray& record) {
    const int32_t n = record.IsNull() ? 0 : record.Length();
    PutInt(out, static_cast<uint32_t>(n));
    if (n > 0) out.insert(out.end(), record.Data(), record.Data() + n);
}

// The tail must bring its own leading '&', because it is appended directly after the version
// number.
std::string Url(const std::string& tail) {
    return tfw::Config::URL_SP.ToUtf8() + "&ver=" + std::to_string(SpForm::VERSION) + tail;
}

// One request: the reply body, or an IOException. With `check` the reply must begin with "OK".
std::vector<uint8_t> Connect(const std::string& url, const std::vector<uint8_t>* send, bool check,
                             size_t maxBody) {
    host::WebReply reply = host::GetWebClient().Send(url, send, maxBody);
    if (!reply.ok) throw tfw::IOException(String::FromUtf8("connection failed: " + reply.error));
    // The size is tested first, so a reply shorter than two bytes is refused without reading past
    // its end.
    if (check && (reply.body.size() < 2 || reply.body[0] != 'O' || reply.body[1] != 'K'))
        throw tfw::IOException(String(u"the server did not answer OK"));
    // The move is needed: a member of a local object is not moved implicitly on return, so without
    // it the whole body would be copied.
    return std::move(reply.body);
}

}  // namespace

// Ids from 0 name one slot: the last digit is the slot and 10 or more means autosave. Id 1 gives
// "save2" from record 2, id 11 gives "auto2" from record 4. Of the negative ids, -1 sends the
// record store and -2 the scratch pad; others throw.
SpForm::Upload SpForm::MakeUpload(int32_t id, const String& platform, const String& error) {
    tfw::RecordStore rs = tfw::RecordStore::OpenRecordStore(AppData::RS_SYSTEM);
    Upload up;
    up.info = "dev=" + (platform.IsNull() ? std::string() : platform.ToUtf8()) + "\nver" +
              std::to_string(VERSION) + "\nerr=" + (error.IsNull() ? std::string() : error.ToUtf8()) + "\n";
    // Common six-byte head. The byte appended after it tells InstallReceived the kind of image,
    // read there as a signed number.
    up.blob = {'s', 'a', 'v', 'e', '0', static_cast<uint8_t>(tfw::Config::APPLI_TYPE)};
    if (id >= 0) {
        const int32_t slot = id % 10;
        const bool autosave = id >= 10;
        up.info += (autosave ? "auto" : "save") + std::to_string(slot + 1);
        try {
            // If the read or the image building throws, the assignment has not happened, so the
            // blob still holds just its six-byte head and the code after the branches can go on
            // from it.
            up.blob = SlotSaveImage(id, rs.ReadRecord(slot + (autosave ? 3 : 1)));
            return up;
        } catch (const tfw::Exception& e) {
            // The slot cannot be read: everything goes, with the reading error noted for support.
            up.info += "\nfailed-read[" + e.Message().ToUtf8() + "]";
        }
    } else if (id == -2) {
        // The scratch pad of the handset profile: its two areas, each length-prefixed.
        up.info += "all";
        // Reads back as kind -2.
        up.blob.push_back(0xFE);
        for (int32_t area = 0; area < 2; ++area)
            PutRecord(up.blob, tfw::ScratchPad::ReadByteArray(area, 0, tfw::ScratchPad::GetSPSize(area)));
        return up;
    } else if (id != -1) {
        throw tfw::ArgumentException(String(u"no upload for this command"));
    } else {
        up.info += "system";
    }
    // Reached for id -1 and for a slot that failed to read. 0xFF reads back as kind -1, all
    // records.
    up.blob.push_back(0xFF);
    // Store order matters: the records carry no numbers, so the n-th one in the blob is taken as
    // record n when it is installed.
    for (int32_t r = 0, n = rs.GetNumRecords(); r < n; ++r)
        PutRecord(up.blob, rs.ReadRecord(r));
    return up;
}

// Called from Run, so it works on the worker thread and uses the device name and error text stored
// beforehand. A row number out of range or an id that is not a number throws, and Run's catch
// turns that into a failed transfer.
void SpForm::MakeSendDataTask() {
    const int32_t id = std::stoi(commands_.at(static_cast<size_t>(send_)).at(0).ToUtf8());
    Upload up = MakeUpload(id, infoPlatform_, infoError_);
    std::vector<Task> parts;
    Task info;
    info.file = "info";
    info.index = 0;
    info.bytes.assign(up.info.begin(), up.info.end());
    parts.push_back(std::move(info));
    // Cuts the blob into full parts and a shorter last one. 120,000 bytes give save parts 0, 1 and
    // 2 of 51,200, 51,200 and 17,600 bytes; with the info part in front, taskMax_ becomes 4.
    for (size_t at = 0, i = 0; at < up.blob.size(); at += PART_SIZE, ++i) {
        Task part;
        part.file = "save";
        part.index = static_cast<int32_t>(i);
        const size_t end = std::min(up.blob.size(), at + static_cast<size_t>(PART_SIZE));
        part.bytes.assign(up.blob.begin() + static_cast<std::ptrdiff_t>(at),
                          up.blob.begin() + static_cast<std::ptrdiff_t>(end));
        parts.push_back(std::move(part));
    }
    // The counters are set before taskReady_, so a thread that sees the flag raised also sees the
    // counts of this list. The list itself still belongs to the worker.
    taskMax_ = static_cast<int32_t>(parts.size());
    taskLeft_ = taskMax_.load();
    task_ = std::move(parts);
    taskReady_ = true;
}

// Works through task_ from the front and reports by succeed_ and lastError_. No exception may
// leave this body, as it runs on its own thread; the catch-all turns each into a failed transfer
// and leaves the remaining parts in task_.
void SpForm::Run() {
    try {
        tfw::JThread::Sleep(100);
        if (state_ == STATE_SEND) {
            // A list left by a failed attempt is used as it is; building it again would send the
            // parts already accepted a second time.
            if (!task_) MakeSendDataTask();
            while (!task_->empty()) {
                // A reference into the list, valid until the erase below, so it must not be used
                // after that.
                const Task& part = task_->front();
                Connect(Url("&file=" + part.file + "&index=" + std::to_string(part.index) + "&date=(" +
                            date_.ToUtf8() + ")"),
                        &part.bytes, true, kReplyMax);
                // Removed only once the server took it: a retry starts at this part.
                task_->erase(task_->begin());
                taskLeft_ = static_cast<int32_t>(task_->size());
            }
        }
        // The cloud save comes in one download, without a part list, so the remaining count simply
        // drops to 0. A missing cloud_ makes value() throw, which ends as a failed transfer.
        if (state_ == STATE_RECV && cloudReceive_) {
            const CloudPick& c = cloud_.value();
            std::vector<uint8_t> image =
                online::LocalSdk::Instance().Download(c.bucket, c.objKey, online::OssManager::OssStru{c.id, c.secret, c.token});
            recv_ = tfw::ByteArray::CopyOf(std::span<const uint8_t>(image));
            taskLeft_ = 0;
        }
#ifndef NDEBUG
        if (state_ == STATE_RECV && !cloudReceive_) {
            // The size is asked for once. On a retry the ranges still open are in task_ and the
            // parts already received are in recv_, so both must be kept together.
            if (!task_) {
                const std::vector<uint8_t> body = Connect(Url("&load=save.bin&size=1"), nullptr, false, 64);
                std::string text(body.begin(), body.end());
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
                    text.pop_back();
                // Digits alone, nine at most: the largest value, 999,999,999, fits an int32_t, so
                // the conversion below cannot overflow or give a negative size.
                if (text.empty() || text.size() > 9 ||
                    !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    throw tfw::FormatException(
                        String::FromUtf8("bad size text \"" + text.substr(0, 16) + "\""));
                const int32_t size = std::stoi(text);
                if (size > RECV_MAX) throw tfw::FormatException(String(u"the save image is too large"));
                std::vector<Task> ranges;
                // A size of 120,000 gives the ranges 0+51,200, 51,200+51,200 and 102,400+17,600. A
                // size of 0 gives none, and the loop below ends at once.
                for (int32_t at = 0; at < size; at += PART_SIZE) {
                    Task r;
                    r.offset = at;
                    r.length = std::min(PART_SIZE, size - at);
                    ranges.push_back(r);
                }
                recv_ = tfw::ByteArray::New(size);
                taskMax_ = static_cast<int32_t>(ranges.size());
                taskLeft_ = taskMax_.load();
                task_ = std::move(ranges);
                taskReady_ = true;
            }
            while (!task_->empty()) {
                const Task r = task_->front();
                // The limit leaves two bytes beyond the range, so a two-letter refusal fits even
                // when the last range is a single byte.
                const std::vector<uint8_t> body =
                    Connect(Url("&load=save.bin&pos=" + std::to_string(r.offset) +
                                "&len=" + std::to_string(r.length)),
                            nullptr, false, static_cast<size_t>(r.length) + 2);
                if (body.size() >= 2 && body[0] == 'N' && body[1] == 'G')
                    throw tfw::IOException(String(u"the server answered NG"));
                // The length must match exactly: a longer body would be copied past its range, for
                // the last part past the end of recv_, and a shorter one would leave a gap.
                if (body.size() != static_cast<size_t>(r.length))
                    throw tfw::FormatException(String::FromUtf8("part at " + std::to_string(r.offset) +
                                                                " is " + std::to_string(body.size()) +
                                                                " bytes, not " + std::to_string(r.length)));
                std::copy(body.begin(), body.end(), recv_.Data() + r.offset);
                task_->erase(task_->begin());
                taskLeft_ = static_cast<int32_t>(task_->size());
            }
        }
#endif
        lastError_.clear();
        succeed_ = true;
    } catch (...) {
        succeed_ = false;
        lastError_ = tfw::DescribeException(std::current_exception()).ToUtf8();
        if (tfw::Config::PRINT) tfw::Log::Info(std::current_exception());
    }
    // Must stay the last statement. task_, recv_ and lastError_ are not atomic; the UI thread may
    // touch them once it has seen this flag fall, which also makes the writes above visible to it.
    working_ = false;
}

#ifndef NDEBUG

namespace {

// Walks length-prefixed records from `at`. It refers to the image without owning it, so the image
// must outlive the reader. After a false result `at` may already stand behind the prefix, so the
// reader should not be used further.
struct ImageReader {
    const tfw::ByteArray& bytes;
    int32_t at = 0;
    bool Record(tfw::ByteArray& out) {
        if (bytes.Length() - at < 4) return false;
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n = (n << 8) | bytes[at + i];
        at += 4;
        // Compared unsigned against what is left, so a prefix such as FF FF FF FF counts as huge
        // and is refused instead of passing as -1.
        if (n > static_cast<uint32_t>(bytes.Length() - at)) return false;
        out = tfw::ByteArray::CopyOf(bytes.Span().subspan(static_cast<size_t>(at), n));
        at += static_cast<int32_t>(n);
        return true;
    }
};

// A game save image over the defaults, or none when the bytes do not read as one.
std::optional<tfw::Property> ReadGameSave(const tfw::ByteArray& record) {
    // An empty record counts as no save, so it never yields a summary made from the defaults
    // alone.
    if (record.IsNull() || record.Length() == 0) return std::nullopt;
    try {
        tfw::Property p = AppData::NewSaveImage();
        p.Load(record);
        return p;
    } catch (...) {
        return std::nullopt;
    }
}

// The probe is thrown away; what counts is whether Load accepts the bytes without throwing.
bool ReadsAsSystemSave(const tfw::Property& current, const tfw::ByteArray& record) {
    if (record.IsNull() || record.Length() == 0) return false;
    try {
        tfw::Property probe = current;
        probe.Load(record);
        return true;
    } catch (...) {
        return false;
    }
}

// The slot summary of record `record` (1 to 4) from a game save.
void Summarise(tfw::Property& sys, int32_t record, const tfw::Property& save) {
    // Records 1 and 2 are the saves, 3 and 4 the autosaves, so record 4 gives slot 1 with autosave
    // set.
    const int32_t slot = (record - 1) % 2;
    const bool autosave = record >= 3;
    const std::vector<int32_t>& ints = *save.ints;
    // The date is packed into one decimal number: year 3, month 4, week 2 becomes 30402.
    sys.ints->at(static_cast<size_t>(
        (autosave ? AppData::SYSSAVEI_AUTO1_DATE : AppData::SYSSAVEI_SAVE1_DATE) + slot)) =
        ints.at(AppData::SAVEI_YEAR) * 10000 + ints.at(AppData::SAVEI_MONTH) * 100 +
        ints.at(AppData::SAVEI_WEEK);
    sys.strs->at(static_cast<size_t>(
        (autosave ? AppData::SYSSAVES_AUTO1_MONEY : AppData::SYSSAVES_SAVE1_MONEY) + slot)) =
        String::FromUtf8(std::to_string(save.lngs->at(AppData::SAVEL_MONEY)));
    sys.strs->at(static_cast<size_t>(
        (autosave ? AppData::SYSSAVES_AUTO1_NAME : AppData::SYSSAVES_SAVE1_NAME) + slot)) =
        save.strs->at(AppData::SAVES_NAME);
}

}  // namespace

// Works in two phases: the first checks the image while collecting records in `writes` and
// summaries in `sys`, the second stores them. Each false return lies in the first phase, before
// any WriteRecord, and a new check belongs there too.
bool SpForm::InstallReceived() {
    installError_.clear();
    AppData* app = AppData::GetInstance();
    // sysSave_ is dereferenced below, so it has to exist by then.
    if (!app->sysSave_) app->InitSystemSaveData();
    tfw::RecordStore rs = tfw::RecordStore::OpenRecordStore(AppData::RS_SYSTEM);
    const tfw::ByteArray& image = recv_;
    // More than six bytes are required, so the kind byte at index 6 can be read once this holds.
    const bool headed =
        image.Length() > 6 && image[0] == 's' && image[1] == 'a' && image[2] == 'v' && image[3] == 'e';
    // Everything is checked first; the records are written only when all of them read.
    std::vector<std::pair<int32_t, tfw::ByteArray>> writes;
    tfw::Property sys = *app->sysSave_;
    bool writeSystem = true;
    // The cloud-save bridge keeps its own copy for a later import, whatever happens here.
    if (headed) online::ZandelForZevode::GetInstance().SaveStreamDownloadData(image);
    // Without the head the whole image is tried as a bare game save and goes to record 1.
    if (!headed) {
        std::optional<tfw::Property> save = ReadGameSave(image);
        if (!save) {
            installError_ = "the image has no header and is not a game save";
            return false;
        }
        writes.emplace_back(1, image);
        Summarise(sys, 1, *save);
    } else {
        // The signed cast turns 0xFF into -1 and 0xFE into -2, while 0 to 127 stay slot ids.
        const int32_t kind = static_cast<int8_t>(image[6]);
        ImageReader in{image, 7};
        if (kind >= 0) {
            tfw::ByteArray record;
            // The single record must end exactly at the image's end; trailing bytes are refused as
            // well.
            if (!in.Record(record) || in.at != image.Length()) {
                installError_ = "the record's length does not match the image";
                return false;
            }
            std::optional<tfw::Property> save = ReadGameSave(record);
            if (!save) {
                installError_ = "the record is not a game save";
                return false;
            }
            // The slot id in the kind byte does not choose the target: an image of id 11 is also
            // written to record 1.
            writes.emplace_back(1, std::move(record));
            Summarise(sys, 1, *save);
        } else if (kind == -1) {
            const int32_t count = rs.GetNumRecords();
            std::vector<tfw::ByteArray> records;
            tfw::ByteArray record;
            while (in.at < image.Length()) {
                // One to three stray bytes at the end fail here too, as they cannot hold a length.
                if (!in.Record(record)) {
                    installError_ = "a record's length runs past the image";
                    return false;
                }
                records.push_back(std::move(record));
            }
            // Each record of the local store needs a counterpart. Surplus records in the image are
            // ignored, since the loop below stops at the store's count.
            if (static_cast<int32_t>(records.size()) < count) {
                installError_ = "the image holds fewer records than the store";
                return false;
            }
            for (int32_t r = 0; r < count; ++r) {
                const tfw::ByteArray& body = records[static_cast<size_t>(r)];
                if (r == AppData::RSSYS_SYSSAVE) {
                    if (!ReadsAsSystemSave(*app->sysSave_, body)) {
                        installError_ = "record 0 is not a system save";
                        return false;
                    }
                } else if (r <= 4 && body.Length() > 0) {
                    // Records 1 to 4 with content must read as game saves. Empty ones skip this
                    // check, and so do records above 4, but both are still queued for writing.
                    std::optional<tfw::Property> save = ReadGameSave(body);
                    if (!save) {
                        installError_ = "record " + std::to_string(r) + " is not a game save";
                        return false;
                    }
                    Summarise(sys, r, *save);
                }
                writes.emplace_back(r, body);
            }
        } else {
            // The scratch pad (kind -2) holds nothing on this device; other kinds are unknown.
            writeSystem = false;
        }
    }
    for (const auto& [record, body] : writes)
        rs.WriteRecord(record, body);
    if (writeSystem) {
        app->sysSave_ = std::move(sys);
        app->SaveSystem();
    }
    return true;
}

#endif

}  // namespace game
