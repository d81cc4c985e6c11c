#pragma once
// In-place sorts over any indexable list: a stable exchange sort and a quick sort without
// recursion, driven by a compare delegate and an optional swap delegate.
//
// Lists: std::vector, std::span, Vector<T> and util::FastVector<T> (its first Size() slots).
// Both sorts reach the elements only through the list's checked indexer and the delegates;
// with a swap delegate the list itself is never written. The quick sort keeps its pending
// ranges on one shared stack: one quick sort at a time (a nested or concurrent one throws
// InvalidOperationException rather than emptying the stack under the running sort).

#include <array>
#include <atomic>
#include <compare>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <vector>

#include "core/Exception.h"
#include "core/FastVector.h"
#include "core/String.h"
#include "core/Vector.h"

namespace tfw::util {

namespace detail {

template <class L>
struct ListAccess;  // Count, Get, Set over one kind of list

template <class T, class A>
struct ListAccess<std::vector<T, A>> {
    using Element = T;
    static int32_t Count(const std::vector<T, A>& l) { return static_cast<int32_t>(l.size()); }
    static const T& Get(const std::vector<T, A>& l, int32_t i) {
        Check(i, Count(l));
        return l[static_cast<size_t>(i)];
    }
    static void Set(std::vector<T, A>& l, int32_t i, T v) {
        Check(i, Count(l));
        l[static_cast<size_t>(i)] = std::move(v);
    }
    static void Check(int32_t i, int32_t n) {
        if (i < 0 || i >= n) throw ArgumentOutOfRangeException("Index was out of range.");
    }
};

template <class T, size_t E>
struct ListAccess<std::span<T, E>> {
    using Element = std::remove_cv_t<T>;
    static int32_t Count(const std::span<T, E>& l) { return static_cast<int32_t>(l.size()); }
    static const Element& Get(const std::span<T, E>& l, int32_t i) {
        ListAccess<std::vector<Element>>::Check(i, Count(l));
        return l[static_cast<size_t>(i)];
    }
    static void Set(std::span<T, E>& l, int32_t i, Element v) {
        ListAccess<std::vector<Element>>::Check(i, Count(l));
        l[static_cast<size_t>(i)] = std::move(v);
    }
};

template <class T>
struct ListAccess<Vector<T>> {
    using Element = T;
    static int32_t Count(const Vector<T>& l) { return l.Size(); }
    static const T& Get(const Vector<T>& l, int32_t i) { return l.ElementAt(i); }
    static void Set(Vector<T>& l, int32_t i, T v) { l.SetElementAt(std::move(v), i); }
};

template <class T>
struct ListAccess<FastVector<T>> {
    using Element = T;
    static int32_t Count(const FastVector<T>& l) { return l.Size(); }
    static const T& Get(const FastVector<T>& l, int32_t i) {
        ListAccess<std::vector<T>>::Check(i, Count(l));
        return l.elementData[i];
    }
    static void Set(FastVector<T>& l, int32_t i, T v) {
        ListAccess<std::vector<T>>::Check(i, Count(l));
        l.elementData[i] = std::move(v);
    }
};

template <class L>
using ElementOf = typename ListAccess<std::remove_cv_t<L>>::Element;

}  // namespace detail

class ArrayUtil {
public:
    /// Negative: a sorts before b; 0: equal; positive: after.
    template <class T>
    using CompareMethod = std::function<int64_t(const T& a, const T& b)>;
    /// Exchanges the elements at i and j, in the list and in any parallel data.
    using ChangeMethod = std::function<void(int32_t i, int32_t j)>;

    /// The whole list, with the stable exchange sort: n(n-1)/2 comparisons for n elements.
    /// A null list sorts nothing.
    template <class L>
    static void Sort(L* list, CompareMethod<detail::ElementOf<L>> compare = nullptr,
                     ChangeMethod change = nullptr) {
        if (list) Sort(list, 0, detail::ListAccess<L>::Count(*list), std::move(compare), std::move(change));
    }
    /// `length` elements from `index` (-1: to the end). A null compare delegate takes the default.
    template <class L>
    static void Sort(L* list, int32_t index, int32_t length, CompareMethod<detail::ElementOf<L>> compare,
                     ChangeMethod change);

    /// The whole list, with the quick sort (not stable).
    template <class L>
    static void QuickSort(L* list, CompareMethod<detail::ElementOf<L>> compare = nullptr,
                          ChangeMethod change = nullptr) {
        if (list)
            QuickSort(list, 0, detail::ListAccess<L>::Count(*list), std::move(compare), std::move(change));
    }
    template <class L>
    static void QuickSort(L* list, int32_t index, int32_t length, CompareMethod<detail::ElementOf<L>> compare,
                          ChangeMethod change);

    /// The default comparer: for strings, null first and then ordinal order; for elements with
    /// a natural order, that order, when the list has an element. Otherwise it throws
    /// Exception "比較メソッドを指定してください。".
    template <class L>
    static CompareMethod<detail::ElementOf<L>> GetCompareMethod(const L* list);

    /// Entries of the shared range stack (it never shrinks) and ranges now on it.
    static size_t QuickBufferCapacity() noexcept { return quickBuffer_.size(); }
    static int32_t QuickBufferSize() noexcept { return quickBufferSize_; }

private:
    static void PushQuickBuffer(int32_t first, int32_t last) {
        while (quickBuffer_.size() <= static_cast<size_t>(quickBufferSize_))
            quickBuffer_.push_back({0, 0});
        quickBuffer_[static_cast<size_t>(quickBufferSize_)] = {first, last};
        ++quickBufferSize_;
    }
    template <class L>
    static void Exchange(L& list, int32_t i, int32_t j, const ChangeMethod& change) {
        using A = detail::ListAccess<L>;
        if (change) {
            change(i, j);
            return;
        }
        auto a = A::Get(list, i);
        auto b = A::Get(list, j);
        A::Set(list, i, std::move(b));
        A::Set(list, j, std::move(a));
    }

    static inline std::vector<std::array<int32_t, 2>> quickBuffer_;
    static inline int32_t quickBufferSize_ = 0;
    static inline std::atomic<bool> quickRunning_{false};
};

template <class L>
void ArrayUtil::Sort(L* list, int32_t index, int32_t length, CompareMethod<detail::ElementOf<L>> compare,
                     ChangeMethod change) {
    using A = detail::ListAccess<L>;
    if (list && length == -1) length = A::Count(*list) - index;
    if (!list || length < 1) return;
    if (!compare) compare = GetCompareMethod(list);
    const int32_t last = index + length - 1;
    for (int32_t i = index; i < last; ++i)
        for (int32_t b = last; b > i; --b)
            if (compare(A::Get(*list, b - 1), A::Get(*list, b)) > 0) Exchange(*list, b - 1, b, change);
}

template <class L>
void ArrayUtil::QuickSort(L* list, int32_t index, int32_t length, CompareMethod<detail::ElementOf<L>> compare,
                          ChangeMethod change) {
    using A = detail::ListAccess<L>;
    if (list && length == -1) length = A::Count(*list) - index;
    if (!list || length < 1) return;
    if (!compare) compare = GetCompareMethod(list);

    if (quickRunning_.exchange(true))
        throw InvalidOperationException("a quick sort is already using the shared range stack");
    struct Release {
        ~Release() { quickRunning_.store(false); }
    } release;

    quickBufferSize_ = 0;
    PushQuickBuffer(index, index + length - 1);
    while (quickBufferSize_ > 0) {
        --quickBufferSize_;
        const int32_t first = quickBuffer_[static_cast<size_t>(quickBufferSize_)][0];
        const int32_t last = quickBuffer_[static_cast<size_t>(quickBufferSize_)][1];
        if (first >= last) continue;

        // The pivot is the larger of the first element and the first one that differs from it.
        int32_t k = first + 1;
        while (k <= last && compare(A::Get(*list, first), A::Get(*list, k)) == 0)
            ++k;
        if (k > last) continue;  // all equal
        const detail::ElementOf<L> pivot =
            compare(A::Get(*list, first), A::Get(*list, k)) >= 0 ? A::Get(*list, first) : A::Get(*list, k);

        int32_t l = first;
        int32_t r = last;
        int32_t split;
        for (;;) {
            while (l <= last && compare(A::Get(*list, l), pivot) < 0)
                ++l;
            while (r >= first && compare(A::Get(*list, r), pivot) >= 0)
                --r;
            if (l > r) {
                split = l;
                break;
            }
            Exchange(*list, l, r, change);
            if (l < r - 1) {
                ++l;
                --r;
                continue;
            }
            split = l + 1;
            break;
        }
        // With a consistent compare and a working swap both parts are smaller than the range;
        // anything else would push the same range for ever.
        if (split <= first || split > last)
            throw InvalidOperationException("the compare or swap delegate is not consistent");
        PushQuickBuffer(split, last);
        PushQuickBuffer(first, split - 1);
    }
}

template <class L>
ArrayUtil::CompareMethod<detail::ElementOf<L>> ArrayUtil::GetCompareMethod(const L* list) {
    using T = detail::ElementOf<L>;
    if constexpr (std::is_same_v<T, String>) {
        static const CompareMethod<String> byString = [](const String& a, const String& b) -> int64_t {
            if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
            auto order = a <=> b;
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        };
        return byString;
    } else if constexpr (std::three_way_comparable<T> && !std::is_pointer_v<T>) {
        if (!list || detail::ListAccess<L>::Count(*list) < 1)
            throw Exception("比較メソッドを指定してください。");
        static const CompareMethod<T> natural = [](const T& a, const T& b) -> int64_t {
            auto order = a <=> b;
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        };
        return natural;
    } else {
        throw Exception("比較メソッドを指定してください。");
    }
}

}  // namespace tfw::util
