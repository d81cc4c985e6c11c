/*
 * Implements the text type as a pointer to one heap block: a reference count and a length,
 * followed directly by the UTF-16 units and a closing zero. Copies share the block by raising the
 * count, and the units are never changed once a constructor has filled them. Constructors from
 * other forms funnel into the one taking a unit view, which picks either the shared empty block or
 * a new one. A null pointer is the null string, which searches treat as empty while the checked
 * accessors throw. UTF-8 is converted by the two free functions.
 */
#include "core/String.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

#include "core/Exception.h"
#include "core/Utf8Sequence.h"

namespace tfw {

namespace {

// The empty string is one shared block that is never freed.
struct EmptyBlock {
    // Starts at 1 for a reference no String holds, so balanced copies and releases never bring it
    // to zero and `Release` never passes this static block to `free`.
    std::atomic<uint32_t> refs{1};
    int32_t length = 0;
    // Sits where `Units()` looks, right behind a header laid out like `Rep`; the fields here must
    // keep matching `Rep` in order and size.
    char16_t unit = 0;
};
// Constant-initialised, so strings built during another file's static initialisation can already
// use it.
EmptyBlock g_empty;

}  // namespace

std::string ToUtf8(std::u16string_view units) {
    std::string out;
    // Exact for ASCII text; other text may make the buffer grow.
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            // The extra `++i` skips the low half, which would otherwise count as a lone surrogate.
            char32_t cp = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
            AppendUtf8(out, cp);
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);  // lone surrogate
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view bytes) {
    // Well-formed sequences follow the Unicode table 3-7; anything else yields one U+FFFD
    // for each maximal subpart of an ill-formed sequence.
    std::u16string out;
    // An upper bound for valid input, since no sequence gives more units than it has bytes (four
    // bytes become two units).
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const Utf8Sequence seq = DecodeUtf8Sequence(p + i, n - i);
        // Advances past malformed parts too, so the loop ends only because the decoder reports a
        // length of at least 1 for them.
        i += seq.length;
        if (!seq.ok) {
            out.push_back(0xFFFD);
            continue;
        }
        char32_t cp = seq.codePoint;
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction: U+1F600 leaves 0xF600, giving D800 +
            // 0x3D and DC00 + 0x200.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Returns a block whose single reference belongs to the caller. The units and the terminator are
// still unset, and the length limit keeps the count within `int32_t`.
String::Rep* String::Allocate(size_t length) {
    if (length > static_cast<size_t>(INT32_MAX) - 16) throw OutOfMemoryException("string too long");
    void* block = std::malloc(sizeof(Rep) + (length + 1) * sizeof(char16_t));
    if (!block) throw std::bad_alloc();
    Rep* rep = new (block) Rep;
    rep->refs.store(1, std::memory_order_relaxed);
    rep->length = static_cast<int32_t>(length);
    return rep;
}

void String::Release(Rep* rep) noexcept {
    // `fetch_sub` returns the count before the decrement, so 1 means this was the last owner. The
    // acquire-release order makes the other owners' use of the block finish before it is freed.
    if (rep && rep->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        rep->~Rep();
        std::free(rep);
    }
}

String::String(const char* utf8) {
    // The temporary unit string lives until the end of the statement, long enough for the view
    // constructor to copy from it.
    if (utf8) *this = String(std::u16string_view(tfw::FromUtf8(utf8)));
}

String::String(const char16_t* units) {
    if (units) *this = String(std::u16string_view(units));
}

String::String(std::u16string_view units) {
    if (units.empty()) {
        rep_ = reinterpret_cast<Rep*>(&g_empty);
        // Counted like any other block, because the destructor will lower the count without asking
        // which block it is.
        rep_->refs.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    rep_ = Allocate(units.size());
    auto* dst = reinterpret_cast<char16_t*>(rep_ + 1);
    std::memcpy(dst, units.data(), units.size() * sizeof(char16_t));
    dst[units.size()] = 0;
}

String::String(const String& other) noexcept : rep_(other.rep_) {
    if (rep_) rep_->refs.fetch_add(1, std::memory_order_relaxed);
}

String& String::operator=(const String& other) noexcept {
    // Raised before the old block is released: in a self-assignment with a count of 1, the other
    // order would free the block and then keep using it.
    if (other.rep_) other.rep_->refs.fetch_add(1, std::memory_order_relaxed);
    Release(rep_);
    rep_ = other.rep_;
    return *this;
}

String& String::operator=(String&& other) noexcept {
    // Without this test a self-move would release the block and leave the string null.
    if (this != &other) {
        Release(rep_);
        rep_ = other.rep_;
        other.rep_ = nullptr;
    }
    return *this;
}

String::~String() { Release(rep_); }

String String::FromUtf8(std::string_view bytes) { return String(std::u16string_view(tfw::FromUtf8(bytes))); }

String String::FromChar(char16_t unit) { return String(std::u16string_view(&unit, 1)); }

const String& String::Empty() noexcept {
    static const String empty(std::u16string_view{});
    return empty;
}

int32_t String::Length() const {
    if (!rep_) throw NullReferenceException("string is null");
    return rep_->length;
}

char16_t String::At(int32_t index) const {
    int32_t n = Length();
    if (index < 0 || index >= n) throw IndexOutOfRangeException("index out of range");
    return Units()[index];
}

std::string String::ToUtf8() const { return tfw::ToUtf8(View()); }

const String& String::Checked() const {
    if (!rep_) throw NullReferenceException("string is null");
    return *this;
}

String String::Substring(int32_t begin, int32_t count) const {
    int32_t n = Length();
    // Compares with `n - begin` because `begin + count` could overflow; `begin > n` is ruled out
    // first, so the difference is not negative.
    if (begin < 0 || count < 0 || begin > n || count > n - begin)
        throw ArgumentOutOfRangeException("substring range");
    return String(View().substr(static_cast<size_t>(begin), static_cast<size_t>(count)));
}

String String::Substring(int32_t begin) const {
    int32_t n = Length();
    if (begin < 0 || begin > n) throw ArgumentOutOfRangeException("substring start");
    return String(View().substr(static_cast<size_t>(begin)));
}

int32_t String::IndexOf(char16_t unit, int32_t from) const noexcept {
    if (from < 0) from = 0;
    auto pos = View().find(unit, static_cast<size_t>(from));
    return pos == std::u16string_view::npos ? -1 : static_cast<int32_t>(pos);
}

int32_t String::IndexOf(std::u16string_view text, int32_t from) const noexcept {
    if (from < 0) from = 0;
    // An empty text is found at `from` itself as long as that is not beyond the end, so `from`
    // equal to the length still matches.
    if (static_cast<size_t>(from) > View().size()) return -1;
    auto pos = View().find(text, static_cast<size_t>(from));
    return pos == std::u16string_view::npos ? -1 : static_cast<int32_t>(pos);
}

int32_t String::LastIndexOf(char16_t unit) const noexcept {
    auto pos = View().rfind(unit);
    return pos == std::u16string_view::npos ? -1 : static_cast<int32_t>(pos);
}

int32_t String::LastIndexOf(std::u16string_view text) const noexcept {
    auto pos = View().rfind(text);
    return pos == std::u16string_view::npos ? -1 : static_cast<int32_t>(pos);
}

bool String::StartsWith(std::u16string_view prefix) const noexcept { return View().starts_with(prefix); }

bool String::EndsWith(std::u16string_view suffix) const noexcept { return View().ends_with(suffix); }

size_t String::Hash() const noexcept {
    // Keeps null apart from the empty string, whose hash is the starting value below.
    if (!rep_) return 0;
    // FNV-1a over the units: stable across runs and machines.
    uint64_t h = 1469598103934665603ull;
    for (char16_t u : View()) {
        h ^= u;
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

bool operator==(const String& a, const String& b) noexcept {
    // Settles two nulls and strings sharing a block without reading units.
    if (a.rep_ == b.rep_) return true;
    if (!a.rep_ || !b.rep_) return false;
    return a.View() == b.View();
}

bool operator==(const String& a, const char16_t* b) noexcept {
    if (!b) return a.IsNull();
    return !a.IsNull() && a.View() == std::u16string_view(b);
}

bool operator==(const String& a, const char* b) {
    if (!b) return a.IsNull();
    return !a.IsNull() && a.View() == std::u16string_view(tfw::FromUtf8(b));
}

std::strong_ordering operator<=>(const String& a, const String& b) noexcept {
    // The operands are swapped on purpose: for a null `a` and a non-null `b` this is false <=>
    // true, which is less.
    if (!a.rep_ || !b.rep_) return !b.rep_ <=> !a.rep_;  // null first
    return a.View().compare(b.View()) <=> 0;
}

String operator+(const String& a, const String& b) {
    // The result is never null, even for two null operands; when one side has no units the other's
    // block is shared instead of copied.
    if (a.Size() == 0) return b.IsNull() ? String::Empty() : b;
    if (b.Size() == 0) return a;
    std::u16string s;
    s.reserve(static_cast<size_t>(a.Size()) + static_cast<size_t>(b.Size()));
    s.append(a.View());
    s.append(b.View());
    return String(std::u16string_view(s));
}

std::ostream& operator<<(std::ostream& out, const String& s) {
    if (s.IsNull()) return out << "null";
    return out << '"' << s.ToUtf8() << '"';
}

}  // namespace tfw
