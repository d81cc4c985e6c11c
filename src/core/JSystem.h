#pragma once
// System time, array copy, collection requests and system properties.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>

#include "core/Exception.h"
#include "core/String.h"

namespace tfw {

class JSystem {
  public:
    JSystem() = delete;

    /// Copies `length` elements of `src` from `srcPos` into `dst` at `dstPos`. Overlapping runs of
    /// one array copy as if through a temporary. ArgumentOutOfRangeException for a negative
    /// position or count, ArgumentException for a run beyond either array. Element types must be
    /// assignable, which the compiler checks.
    template <std::ranges::contiguous_range Src, std::ranges::contiguous_range Dst>
    requires std::ranges::sized_range<Src> && std::ranges::sized_range<Dst> &&
        std::is_assignable_v<std::ranges::range_reference_t<Dst>, std::ranges::range_reference_t<const Src>>
    static void Arraycopy(const Src& src, int32_t srcPos, Dst& dst, int32_t dstPos, int32_t length) {
        // Checked here, in the template, so the compiler too sees a count that is not negative.
        if (srcPos < 0 || dstPos < 0 || length < 0) ThrowNegative();
        if (static_cast<uint64_t>(srcPos) + static_cast<uint64_t>(length) > std::ranges::size(src) ||
            static_cast<uint64_t>(dstPos) + static_cast<uint64_t>(length) > std::ranges::size(dst)) {
            ThrowBeyondEnd();
        }
        auto from = std::ranges::data(src) + srcPos;
        auto to = std::ranges::data(dst) + dstPos;
        // Inside one array, a destination above the source is copied from the back.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*from)>,
                                     std::remove_cvref_t<decltype(*to)>>) {
            if (std::greater<const void*>()(to, from) && std::less<const void*>()(to, from + length)) {
                std::copy_backward(from, from + length, to + length);
                return;
            }
        }
        std::copy(from, from + length, to);
    }
    /// The same for arrays that may be null: ArgumentNullException for a null one.
    template <class Src, class Dst>
    static void Arraycopy(const Src* src, int32_t srcPos, Dst* dst, int32_t dstPos, int32_t length) {
        if (!src || !dst) throw ArgumentNullException("array is null");
        Arraycopy(*src, srcPos, *dst, dstPos, length);
    }

    /// Milliseconds from 1970-01-01 00:00:00 UTC to now (the project clock), truncated toward zero.
    static int64_t CurrentTimeMillis();
    /// Makes sure the runtime singleton exists; there is nothing to collect.
    static void Gc();
    /// The device's model name for "microedition.platform" and "Platform"; null for other keys.
    static String GetProperty(const String& key);

  private:
    [[noreturn]] static void ThrowNegative();
    [[noreturn]] static void ThrowBeyondEnd();
};

}  // namespace tfw
