/*
 * Turns a property tree into its byte form and back, and copies and compares trees. Writing takes
 * two passes: Measure lists the size of every child, then Write uses up that list in the same
 * order, so the tree must not change in between. Loading alternates between LoadFrom and
 * LoadChildren, one level of nesting at a time, and each child reads from a stream that covers
 * just its own bytes.
 */
#include "core/Property.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/EOFException.h"
#include "core/Exception.h"
#include "core/StreamUtil.h"

namespace tfw {

namespace {

[[noreturn]] void ThrowFormat(const std::string& what) {
    throw FormatException(String(what.c_str()));
}

// A stream whose length is unknown gets its slot arrays grown as the items come, never
// allocated from a count it has not delivered yet.
constexpr int32_t kUnknownReserve = 4096;

// Loads one section into its slot array. `minItemBytes` is the least room one item takes in the
// stream: the full width of a number, or the 4-byte length in front of a string or byte array.
template <class T, class ReadItem>
void LoadSection(std::optional<std::vector<T>>& slot, InputStream& in, int32_t n, int32_t minItemBytes,
                 ReadItem read) {
    if (!slot) {
        if (n < 0) ThrowFormat("negative item count " + std::to_string(n));
        // Widened before multiplying: 600,000,000 longs come to 4,800,000,000 bytes, which an int
        // cannot hold. The check stands ahead of the allocations below.
        StreamUtil::EnsureAvailable(in, int64_t{n} * minItemBytes);
        if (in.Remaining() < 0) {
            std::vector<T> items;
            items.reserve(static_cast<size_t>(std::min(n, kUnknownReserve)));
            for (int32_t i = 0; i < n; ++i)
                items.push_back(read(in));
            // Stored only once every item has arrived, so a read that throws leaves the slot
            // absent. With a known length the array is created first and keeps the items read
            // before the failure.
            slot = std::move(items);
            return;
        }
        slot.emplace(static_cast<size_t>(n));
    }
    std::vector<T>& items = *slot;
    for (int32_t i = 0; i < n; ++i) {
        // Reads before testing the index, because the next section starts after the last stored
        // item: with 3 preset slots and 5 stored items, the last two must still be consumed.
        T value = read(in);
        if (static_cast<size_t>(i) < items.size()) items[static_cast<size_t>(i)] = std::move(value);
    }
}

String ReadItemString(InputStream& in) {
    String s = StreamUtil::ReadString(in);
    if (s.IsNull()) ThrowFormat("a stored string has no bytes (length -1)");
    return s;
}

}  // namespace

Property::Property(const std::optional<Children>& pros_, const std::optional<std::vector<int32_t>>& ints_,
                   const std::optional<std::vector<int64_t>>& lngs_,
                   const std::optional<std::vector<String>>& strs_,
                   const std::optional<std::vector<ByteArray>>& bins_)
    : ints(ints_), lngs(lngs_), strs(strs_), bins(bins_) {
    // Children are held by unique_ptr and cannot be copied in the initializer list like the other
    // arrays.
    SetData(pros_);
}

Property::Property(const Property& other)
    : ints(other.ints), lngs(other.lngs), strs(other.strs), bins(other.bins) {
    SetData(other.pros);
}

Property::Property(const Property* other) {
    if (other) *this = *other;
}

Property& Property::operator=(const Property& other) {
    // The copy is complete before the old contents go. An exception while copying leaves this
    // property unchanged, and `other` may even be one of its own descendants.
    if (this != &other) *this = Property(other);
    return *this;
}

Property::~Property() = default;

// Recurses indirectly: the pointer constructor assigns from the child, the assignment runs the
// copy constructor, and that comes back here one level down.
Property::Children Property::CopyChildren(const Children& children) {
    Children copy;
    copy.reserve(children.size());
    for (const auto& c : children)
        copy.push_back(std::make_unique<Property>(c.get()));
    return copy;
}

void Property::SetData(const std::optional<Children>& data) {
    if (data)
        pros = CopyChildren(*data);
    else
        pros.reset();
}

int32_t Property::Size(int32_t type) const {
    auto len = [](const auto& slot) { return slot ? static_cast<int32_t>(slot->size()) : 0; };
    switch (type) {
        case TYPE_PROPERTY:
            return len(pros);
        case TYPE_INT:
            return len(ints);
        case TYPE_LONG:
            return len(lngs);
        case TYPE_STRING:
            return len(strs);
        case TYPE_BINARY:
            return len(bins);
        default:
            return 0;
    }
}

// The size of this property's form. Each child's size is stored in `childSizes` in the order
// the writer meets the children, so the tree is written in one pass without nested buffers.
int64_t Property::Measure(std::vector<int32_t>& childSizes) const {
    // The int holding the number of types, then a type and a count for each of the five sections:
    // 44 bytes for an empty property. Three ints make it 44 + 12 = 56.
    int64_t total = 4 + 5 * 8;
    if (pros) {
        for (const auto& c : *pros) {
            if (!c) throw NullReferenceException("a child position of the property is empty");
            // The place is taken before descending, so a parent's size precedes those of its
            // children. It is kept as an index because the recursion may reallocate the vector.
            // Example: a root whose one child has one empty child gives {92, 44}, since 44 + 4 +
            // 44 = 92, and the root itself measures 44 + 4 + 92 = 140.
            size_t slot = childSizes.size();
            childSizes.push_back(0);
            int64_t size = c->Measure(childSizes);
            // A child's length is stored as a 32-bit int in front of its form.
            if (size > std::numeric_limits<int32_t>::max()) throw OverflowException("property too large");
            childSizes[slot] = static_cast<int32_t>(size);
            total += 4 + size;
        }
    }
    if (ints) total += 4 * static_cast<int64_t>(ints->size());
    if (lngs) total += 8 * static_cast<int64_t>(lngs->size());
    if (strs) {
        for (const String& s : *strs) {
            // Measure finishes before the first byte is written, so an empty position throws with
            // the output still untouched.
            if (s.IsNull()) throw NullReferenceException("a string position of the property is empty");
            total += StreamUtil::EncodedSize(s);
        }
    }
    if (bins)
        for (const ByteArray& b : *bins)
            total += 4 + b.Size();
    return total;
}

// `next` is shared by the whole recursion and must start at 0. The layout here has to match the
// sums in Measure, or the stored child lengths will be wrong.
void Property::Write(OutputStream& out, const std::vector<int32_t>& childSizes, size_t& next) const {
    StreamUtil::WriteInt(out, GetTypeNum());
    // All five sections are written, so an absent array looks the same as an empty one. Loaded
    // into a fresh property it comes back present with no items, which operator== treats as
    // different.
    for (int32_t t = 0; t < GetTypeNum(); ++t) {
        StreamUtil::WriteInt(out, t);
        StreamUtil::WriteInt(out, Size(t));
        switch (t) {
            case TYPE_PROPERTY:
                if (pros) {
                    for (const auto& c : *pros) {
                        // Takes this child's size and steps on before the call, which then uses
                        // the entries of its descendants. The child is not tested for null because
                        // Measure has already refused that.
                        StreamUtil::WriteInt(out, childSizes[next++]);
                        c->Write(out, childSizes, next);
                    }
                }
                break;
            case TYPE_INT:
                if (ints)
                    for (int32_t v : *ints)
                        StreamUtil::WriteInt(out, v);
                break;
            case TYPE_LONG:
                if (lngs)
                    for (int64_t v : *lngs)
                        StreamUtil::WriteLong(out, v);
                break;
            case TYPE_STRING:
                if (strs)
                    for (const String& s : *strs)
                        StreamUtil::WriteString(out, s);
                break;
            case TYPE_BINARY:
                if (bins)
                    for (const ByteArray& b : *bins)
                        StreamUtil::Write(out, b, true);
                break;
        }
    }
}

void Property::ToByteArray(OutputStream& out) const {
    std::vector<int32_t> childSizes;
    const int64_t total = Measure(childSizes);
    // A buffer grown once for the whole form, not block by block.
    if (ByteArrayOutputStream* a = out.ArrayStream();
        a != nullptr && total <= std::numeric_limits<int32_t>::max())
        a->Reserve(static_cast<size_t>(total));
    size_t next = 0;
    Write(out, childSizes, next);
}

ByteArray Property::ToByteArray() const {
    std::vector<int32_t> childSizes;
    int64_t total = Measure(childSizes);
    ByteArrayOutputStream out;
    out.Reserve(static_cast<size_t>(total));
    size_t next = 0;
    Write(out, childSizes, next);
    return out.ToByteArray();
}

void Property::Load(const ByteArray& bytes) {
    if (bytes.IsNull()) throw ArgumentNullException("buffer");
    ByteArrayInputStream in(bytes.Span());
    LoadFrom(in, 0);
}

void Property::Load(InputStream& in) {
    LoadFrom(in, 0);
}

void Property::LoadFrom(InputStream& in, int depth) {
    // The top property has depth 0, so 64 levels of children load and the 65th throws. This bounds
    // the recursion on nested input.
    if (depth > kMaxDepth) ThrowFormat("properties nested deeper than " + std::to_string(kMaxDepth));
    // Sections may come in any order, and a type may be missing or repeated. A repeated one finds
    // its array present and overwrites the values from the start.
    int32_t sections = StreamUtil::ReadInt(in);
    for (int32_t k = 0; k < sections; ++k) {
        int32_t type = StreamUtil::ReadInt(in);
        int32_t n = StreamUtil::ReadInt(in);
        switch (type) {
            case TYPE_PROPERTY:
                LoadChildren(in, n, depth);
                break;
            case TYPE_INT:
                LoadSection(ints, in, n, 4, StreamUtil::ReadInt);
                break;
            case TYPE_LONG:
                LoadSection(lngs, in, n, 8, StreamUtil::ReadLong);
                break;
            case TYPE_STRING:
                LoadSection(strs, in, n, 4, ReadItemString);
                break;
            case TYPE_BINARY:
                LoadSection(bins, in, n, 4, [](InputStream& s) { return StreamUtil::Read(s, true); });
                break;
            default:
                break;  // an unknown section has no items
        }
    }
}

// Separate from LoadSection because a stored child is loaded over the child already at its
// position, which keeps the preset arrays inside it at their lengths.
void Property::LoadChildren(InputStream& in, int32_t n, int depth) {
    // Noted before the array is created, since only a new array may take on the stored count.
    const bool created = !pros;
    if (created) {
        if (n < 0) ThrowFormat("negative item count " + std::to_string(n));
        StreamUtil::EnsureAvailable(in, int64_t{n} * 4);
        pros.emplace();
        if (in.Remaining() >= 0) pros->resize(static_cast<size_t>(n));
    }
    const bool growing = created && in.Remaining() < 0;
    for (int32_t i = 0; i < n; ++i) {
        const auto index = static_cast<size_t>(i);
        // Works on a deep copy, or on an empty property where there is no child yet. The copy
        // replaces the original only after loading, so a child that fails to load leaves the
        // earlier one in place.
        Property child(index < pros->size() ? (*pros)[index].get() : nullptr);
        int32_t length = StreamUtil::ReadInt(in);
        if (length == -1) ThrowFormat("a stored child has no bytes (length -1)");
        if (length < 0) ThrowFormat("negative length " + std::to_string(length));
        // A child in an array stream is read in place instead of being copied out first.
        std::span<const uint8_t> view;
        // Declared outside the fallback below because `view` may point into it until the child is
        // loaded.
        ByteArray bytes;
        if (ByteArrayInputStream* a = in.ArrayStream()) view = a->TryTakeView(static_cast<size_t>(length));
        if (view.size() != static_cast<size_t>(length)) {
            bytes = StreamUtil::Read(in, length);
            view = bytes.Span();
        }
        // The outer stream is already past this child, so bytes it leaves unread do not shift its
        // siblings.
        ByteArrayInputStream childIn(view);
        child.LoadFrom(childIn, depth + 1);
        if (growing)
            pros->push_back(std::make_unique<Property>(std::move(child)));
        else if (index < pros->size())
            (*pros)[index] = std::make_unique<Property>(std::move(child));
    }
}

bool operator==(const Property& a, const Property& b) {
    if (a.ints != b.ints || a.lngs != b.lngs || a.strs != b.strs || a.bins != b.bins) return false;
    if (a.pros.has_value() != b.pros.has_value()) return false;
    // Presence was found equal above, so here both are absent.
    if (!a.pros) return true;
    if (a.pros->size() != b.pros->size()) return false;
    for (size_t i = 0; i < a.pros->size(); ++i) {
        const auto& x = (*a.pros)[i];
        const auto& y = (*b.pros)[i];
        if (!x || !y) {
            if (x || y) return false;
        } else if (!(*x == *y)) {
            return false;
        }
    }
    return true;
}

}  // namespace tfw
