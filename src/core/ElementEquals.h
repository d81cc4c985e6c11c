#pragma once
// The element test of the framework's lists: the same reference (null matches null), or equal
// by the element's own `Equals`; plain values compare with ==.

#include <concepts>
#include <memory>
#include <type_traits>

namespace tfw::detail {

template <class P>
bool PointeeEquals(const P& a, const P& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    if constexpr (requires { a->Equals(b); })
        return a->Equals(b);
    else if constexpr (requires { a->Equals(*b); })
        return a->Equals(*b);
    else
        return false;
}

template <class T>
struct IsSmartPointer : std::false_type {};
template <class U>
struct IsSmartPointer<std::shared_ptr<U>> : std::true_type {};
template <class U>
struct IsSmartPointer<std::unique_ptr<U>> : std::true_type {};

/// Whether `element` matches `slot`: `element`'s Equals decides after the identity test.
template <class T>
bool ElementEquals(const T& element, const T& slot) {
    if constexpr (std::is_pointer_v<T> || IsSmartPointer<T>::value)
        return PointeeEquals(element, slot);
    else
        return element == slot;
}

}  // namespace tfw::detail
