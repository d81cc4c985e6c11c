/*
 * Reads and writes byte arrays and strings on binary streams, normally as a four-byte count
 * followed by that many bytes, with a count of -1 for null. Streams backed by an array take a
 * short cut through their own buffer; others go through loops that accept partial reads or through
 * an ordinary write. Strings are UTF-16 in memory and UTF-8 in the stream, so the length helper,
 * the encoder and WriteString must agree on every byte.
 */
#include "core/StreamUtil.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/EOFException.h"
#include "core/Exception.h"
#include "core/StringUtil.h"
#include "core/Utf8Sequence.h"

namespace tfw {

namespace {

// Unknown-length sources are read in steps of this size, so a corrupt length costs no more
// memory than the bytes that really come.
constexpr size_t kStep = 64 * 1024;

// Asking for 10 bytes when 4 came gives "request[10] read[4]".
[[noreturn]] void ThrowEof(int64_t request, int64_t read) {
    throw EOFException(
        String(("request[" + std::to_string(request) + "] read[" + std::to_string(read) + "]").c_str()));
}

[[noreturn]] void ThrowBadLength(int32_t length) {
    throw FormatException(String(("negative length " + std::to_string(length)).c_str()));
}

// Bytes of the UTF-8 form of the units, as `String::ToUtf8` writes it.
size_t Utf8Length(std::u16string_view s) {
    // Must match EncodeUtf8 exactly, since WriteString sizes a buffer with it. "a", U+00E9, U+20AC
    // and the pair for U+1F600 count 1 + 2 + 3 + 4 = 10.
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t u = s[i];
        if (u < 0x80) {
            n += 1;
        } else if (u < 0x800) {
            n += 2;
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
                   s[i + 1] <= 0xDFFF) {
            n += 4;
            // Skips the low half, which the four bytes already cover.
            ++i;
        } else {
            n += 3;  // includes a lone surrogate, written as U+FFFD
        }
    }
    return n;
}

// Writes the UTF-8 form (at most 3 bytes per unit); returns the bytes written.
size_t EncodeUtf8(std::u16string_view s, uint8_t* out) {
    // Does no bounds check; the caller provides the room. Three bytes per unit suffice, because a
    // surrogate pair needs four for its two units.
    uint8_t* p = out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t u = s[i];
        if (u < 0x80) {
            *p++ = static_cast<uint8_t>(u);
            continue;
        }
        if (u < 0x800) {
            *p++ = static_cast<uint8_t>(0xC0 | u >> 6);
            *p++ = static_cast<uint8_t>(0x80 | (u & 0x3F));
            continue;
        }
        if (u >= 0xD800 && u <= 0xDFFF) {
            if (u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
                uint32_t cp = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
                ++i;
                *p++ = static_cast<uint8_t>(0xF0 | cp >> 18);
                *p++ = static_cast<uint8_t>(0x80 | (cp >> 12 & 0x3F));
                *p++ = static_cast<uint8_t>(0x80 | (cp >> 6 & 0x3F));
                *p++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
                continue;
            }
            // A surrogate without its partner has no UTF-8 form; the replacement goes out as EF BF
            // BD.
            u = 0xFFFD;
        }
        *p++ = static_cast<uint8_t>(0xE0 | u >> 12);
        *p++ = static_cast<uint8_t>(0x80 | (u >> 6 & 0x3F));
        *p++ = static_cast<uint8_t>(0x80 | (u & 0x3F));
    }
    return static_cast<size_t>(p - out);
}

// Decodes strict UTF-8 into `out`; false at the first ill-formed sequence.
bool DecodeUtf8(std::span<const uint8_t> bytes, std::u16string& out) {
    out.resize(bytes.size());  // never more units than bytes
    char16_t* o = out.data();
    const uint8_t* p = bytes.data();
    const uint8_t* end = p + bytes.size();
    while (p < end) {
        const Utf8Sequence seq = DecodeUtf8Sequence(p, static_cast<size_t>(end - p));
        // On failure out keeps its enlarged size and partial contents, so the caller must ignore
        // it.
        if (!seq.ok) return false;
        p += seq.length;
        uint32_t cp = seq.codePoint;
        if (cp >= 0x10000) {
            // Reverses the pairing: 0x1F600 leaves 0xF600, whose upper bits 0x3D give D83D and
            // lower bits 0x200 give DE00.
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return true;
}

}  // namespace

String StreamUtil::DecodeString(std::span<const uint8_t> bytes) {
    // Well-formed UTF-8 (what we write) is decoded here in one pass; that is the text encoding
    // detection's answer for it too. Anything else goes through the detection.
    thread_local std::u16string units;
    // The buffer belongs to the thread and keeps its capacity, so repeated calls seldom allocate
    // for it.
    if (DecodeUtf8(bytes, units)) return String(std::u16string_view(units));
    return util::StringUtil::GetString(bytes);
}

// Equals what WriteString emits: "a" followed by U+20AC takes 4 + 1 + 3 = 8 bytes, and null just
// its count.
int64_t StreamUtil::EncodedSize(const String& s) {
    return s.IsNull() ? 4 : 4 + static_cast<int64_t>(Utf8Length(s.View()));
}

void StreamUtil::EnsureAvailable(InputStream& in, int64_t bytes) {
    int64_t left = in.Remaining();
    // A negative remainder means the length is unknown; the reads that follow then find the end
    // themselves.
    if (left < 0 || left >= bytes) return;
    // Uses up the rest before throwing, so the stream stands at its end as after a failed read.
    in.Skip(left);
    ThrowEof(bytes, left);
}

// Repeats after short reads; only a negative result is the end, and a result of 0 just tries
// again.
void StreamUtil::ReadFully(InputStream& in, uint8_t* out, size_t n) {
    size_t sum = 0;
    while (sum < n) {
        int32_t k = in.Read(std::span<uint8_t>(out + sum, n - sum));
        if (k < 0) ThrowEof(static_cast<int64_t>(n), static_cast<int64_t>(sum));
        sum += static_cast<size_t>(k);
    }
}

ByteArray StreamUtil::Read(InputStream& in, int32_t size) {
    if (size == -1) return nullptr;
    if (size < 0) ThrowBadLength(size);
    if (size == 0) return ByteArray::New(0);
    const auto n = static_cast<size_t>(size);
    if (ByteArrayInputStream* a = in.ArrayStream()) {
        // A view of any other size falls through to EnsureAvailable, which reports the shortage.
        if (auto view = a->TryTakeView(n); view.size() == n) return ByteArray::CopyOf(view);
    }
    EnsureAvailable(in, size);
    ByteArray result;
    std::vector<uint8_t>& buf = result.Storage();
    // The bytes are known to be there, so the buffer can be allocated whole.
    if (in.Remaining() >= 0) {
        buf.resize(n);
        ReadFully(in, buf.data(), n);
        return result;
    }
    size_t sum = 0;
    while (sum < n) {
        // Grows only when full: for n = 200000 the sizes are 65536, 131072 and 200000. The cap at
        // n means no trimming is needed at the end.
        if (buf.size() == sum) buf.resize(std::min(n, std::max(sum * 2, sum + kStep)));
        int32_t k = in.Read(std::span<uint8_t>(buf.data() + sum, buf.size() - sum));
        if (k < 0) ThrowEof(size, static_cast<int64_t>(sum));
        sum += static_cast<size_t>(k);
    }
    return result;
}

ByteArray StreamUtil::Read(InputStream& in, bool withLength) {
    if (!withLength) return Read(in);
    return Read(in, ReadInt(in));
}

ByteArray StreamUtil::Read(InputStream& in) {
    ByteArray result;
    std::vector<uint8_t>& buf = result.Storage();
    if (ByteArrayInputStream* a = in.ArrayStream()) {
        int64_t left = a->Remaining();
        auto view = a->TryTakeView(static_cast<size_t>(left));
        buf.assign(view.begin(), view.end());
        return result;
    }
    size_t sum = 0;
    for (;;) {
        // Keeps at least 1024 bytes free, so the stream never gets an empty span to fill.
        if (buf.size() - sum < 1024) buf.resize(std::max(sum * 2, sum + kStep));
        int32_t k = in.Read(std::span<uint8_t>(buf.data() + sum, buf.size() - sum));
        if (k < 0) break;
        sum += static_cast<size_t>(k);
    }
    // Cuts off the part that was allocated but not filled.
    buf.resize(sum);
    return result;
}

String StreamUtil::ReadString(InputStream& in) {
    int32_t n = ReadInt(in);
    if (n == -1) return nullptr;
    if (n < 0) ThrowBadLength(n);
    if (n == 0) return String::Empty();
    if (ByteArrayInputStream* a = in.ArrayStream()) {
        // n is above 0 here, so an empty view can only mean that none was given; the general Read
        // then deals with it.
        if (auto view = a->TryTakeView(static_cast<size_t>(n)); !view.empty()) return DecodeString(view);
    }
    ByteArray bytes = Read(in, n);
    return DecodeString(bytes.Span());
}

void StreamUtil::WriteString(OutputStream& out, const String& s) {
    if (s.IsNull()) {
        WriteInt(out, -1);
        return;
    }
    std::u16string_view units = s.View();
    if (ByteArrayOutputStream* a = out.ArrayStream()) {
        // Reserves the worst case, encodes behind a four-byte gap and fills in the count once it
        // is known. For "a" and U+00E9 that is 10 reserved, n = 3 and 7 committed.
        uint8_t* p = a->Reserve(4 + 3 * units.size());
        size_t n = EncodeUtf8(units, p + 4);
        Store32(p, static_cast<uint32_t>(n));
        a->Commit(4 + n);
        return;
    }
    // Without access to the buffer the count must go out first, so the text is measured before it
    // is encoded.
    std::vector<uint8_t> bytes(Utf8Length(units));
    EncodeUtf8(units, bytes.data());
    WriteInt(out, static_cast<int32_t>(bytes.size()));
    if (!bytes.empty()) out.Write(std::span<const uint8_t>(bytes));
}

void StreamUtil::Write(OutputStream& out, const ByteArray& bytes, bool withLength) {
    if (withLength) {
        if (bytes.IsNull()) {
            WriteInt(out, -1);
            return;
        }
        WriteInt(out, bytes.Size());
    } else if (bytes.IsNull()) {
        // Without a count, null could not be told from an empty array.
        throw ArgumentNullException("bytes");
    }
    if (bytes.Size() == 0) return;
    if (ByteArrayOutputStream* a = out.ArrayStream())
        a->Append(bytes.Data(), static_cast<size_t>(bytes.Size()));
    else
        out.Write(bytes.Span());
}

}  // namespace tfw
