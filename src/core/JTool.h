#pragma once
// Jagged arrays of two and more levels, made in one call from the length of each level.
//
// A level is `std::vector<E>` or, where its arrays may be null, `std::optional<std::vector<E>>`.
// `JTool::MakeArray<std::vector<std::vector<int32_t>>>({3, 4})` gives 3 separate arrays of 4
// zeros; with lengths {3} alone the inner arrays stay at their default (empty vectors, or null for
// the optional form). Lengths beyond the type's depth are ignored.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Exception.h"

namespace tfw {

namespace jtool_detail {

template <class T>
struct Level : std::false_type {};
template <class E>
struct Level<std::vector<E>> : std::true_type {
    using Element = E;
    static constexpr bool nullable = false;
};
template <class E>
struct Level<std::optional<std::vector<E>>> : std::true_type {
    using Element = E;
    static constexpr bool nullable = true;
};

}  // namespace jtool_detail

class JTool {
public:
    JTool() = delete;

    /// A jagged array of type `T` with counts[0] entries at its top level, counts[1] in each of
    /// their arrays and so on; every sub-array a separate new one, the innermost level default
    /// values. An empty length list gives `T`'s default (null for the optional form). A negative
    /// length throws OverflowException, as creating such an array does.
    template <class T>
    static T MakeArray(std::span<const int32_t> counts) {
        static_assert(jtool_detail::Level<T>::value, "MakeArray makes arrays: std::vector or an optional one");
        if (counts.empty()) return T{};
        return T(MakeArrayRecursive<typename jtool_detail::Level<T>::Element>(counts, 0));
    }
    template <class T>
    static T MakeArray(std::initializer_list<int32_t> counts) {
        return MakeArray<T>(std::span<const int32_t>(counts.begin(), counts.size()));
    }

    /// The array of level `index`: counts[index] entries of `E`, each filled with the next level's
    /// array when `E` is an array type and the lengths go on.
    template <class E>
    static std::vector<E> MakeArrayRecursive(std::span<const int32_t> counts, size_t index) {
        const int32_t count = counts[index];
        if (count < 0)
            throw OverflowException(String(("JTool.MakeArray: negative length " + std::to_string(count)).c_str()));
        std::vector<E> level(static_cast<size_t>(count));
        if constexpr (jtool_detail::Level<E>::value) {
            if (index + 1 < counts.size()) {
                for (E& entry : level)
                    entry = E(MakeArrayRecursive<typename jtool_detail::Level<E>::Element>(counts, index + 1));
            }
        }
        return level;
    }
};

}  // namespace tfw
