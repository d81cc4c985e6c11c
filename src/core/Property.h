#pragma once
// The save container: a tree of typed slots (children, ints, longs, strings, byte arrays)
// with its own byte form. The game shell keeps the system save and the game save as these.
//
// Byte form (big-endian, through StreamUtil): the int 5, then for each type t = 0..4 the int t,
// the int item count and the items: children as byte runs with length holding their own form,
// ints as 4 bytes, longs as 8, strings as the byte runs of their UTF-8 bytes, byte arrays as
// byte runs (-1 for a null element). An absent slot array is written with count 0.
//
// Loading keeps preset slot arrays at their length: stored items beyond it are read and
// dropped, positions beyond the stored count keep their values. Absent arrays take the stored
// count. Slot indices are the callers' business: nothing here checks them.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/ByteArray.h"
#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/String.h"

namespace tfw {

class Property {
public:
    using Children = std::vector<std::unique_ptr<Property>>;

    static constexpr int32_t TYPE_PROPERTY = 0;
    static constexpr int32_t TYPE_INT = 1;
    static constexpr int32_t TYPE_LONG = 2;
    static constexpr int32_t TYPE_STRING = 3;
    static constexpr int32_t TYPE_BINARY = 4;
    /// Deepest nesting of children that loading accepts (saves use three or four levels).
    static constexpr int kMaxDepth = 64;

    /// All five slot arrays absent.
    Property() = default;
    /// Copies of the five arrays, as the `SetData` operations make them.
    Property(const std::optional<Children>& pros, const std::optional<std::vector<int32_t>>& ints,
             const std::optional<std::vector<int64_t>>& lngs, const std::optional<std::vector<String>>& strs,
             const std::optional<std::vector<ByteArray>>& bins);
    /// A deep copy (empty children positions become empty properties).
    Property(const Property& other);
    /// A deep copy; null gives a property with all slot arrays absent.
    explicit Property(const Property* other);
    Property(Property&&) noexcept = default;
    Property& operator=(const Property& other);
    Property& operator=(Property&&) noexcept = default;
    ~Property();

    /// Replace a slot array by a copy of the given one (absent when it is absent). Children are
    /// deep-copied, a null child becoming an empty property; null byte arrays stay null.
    void SetData(const std::optional<std::vector<int32_t>>& data) { ints = data; }
    void SetData(const std::optional<std::vector<int64_t>>& data) { lngs = data; }
    void SetData(const std::optional<std::vector<String>>& data) { strs = data; }
    void SetData(const std::optional<std::vector<ByteArray>>& data) { bins = data; }
    void SetData(const std::optional<Children>& data);
    void SetData(const Children& data) { pros = CopyChildren(data); }

    /// The byte form. A null child or string position throws NullReferenceException.
    ByteArray ToByteArray() const;
    void ToByteArray(OutputStream& out) const;

    /// Reads a byte form into this property. A form that ends early throws EOFException and
    /// leaves what was loaded so far; a null array throws ArgumentNullException; a null string
    /// or child, a negative count or children nested deeper than kMaxDepth throw FormatException.
    void Load(const ByteArray& bytes);
    void Load(InputStream& in);

    /// Length of a slot array; 0 when absent or for a type number outside 0 to 4.
    int32_t Size(int32_t type) const;
    /// Number of slot types: 5.
    static int32_t GetTypeNum() { return 5; }

    /// Slot by slot equality (absent equals only absent; a null child equals only null).
    friend bool operator==(const Property& a, const Property& b);

    std::optional<Children> pros;
    std::optional<std::vector<int32_t>> ints;
    std::optional<std::vector<int64_t>> lngs;
    std::optional<std::vector<String>> strs;
    std::optional<std::vector<ByteArray>> bins;

private:
    static Children CopyChildren(const Children& children);
    int64_t Measure(std::vector<int32_t>& childSizes) const;
    void Write(OutputStream& out, const std::vector<int32_t>& childSizes, size_t& next) const;
    void LoadFrom(InputStream& in, int depth);
    void LoadChildren(InputStream& in, int32_t count, int depth);
};

}  // namespace tfw
