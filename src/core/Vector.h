#pragma once
// The growable list that the whole system uses, with the mobile-profile operation names.
// Every index is checked (ArgumentOutOfRangeException, the vector unchanged).
//
// A vector is a reference object: two vectors are equal only when they are the same vector,
// whatever they hold. `Vector<>` (elements `Object*`, not owned) is the untyped form. A copy
// is a new vector with the same elements.

#include <cstdint>
#include <vector>

#include "core/ElementEquals.h"
#include "core/Exception.h"
#include "core/Object.h"
#include "core/String.h"

namespace tfw {

/// Anything backed by a vector's list; `BackingList` identifies that list.
class IVector {
public:
    virtual ~IVector() = default;
    virtual const void* BackingList() const noexcept = 0;
};

template <class T = Object*>
class Vector : public IVector {
public:
    Vector() = default;
    Vector(const Vector& other) : list_(other.list_) {}
    Vector& operator=(const Vector& other) {
        list_ = other.list_;
        ++version_;
        return *this;
    }

    /// Appends at the end.
    void AddElement(T element) {
        list_.push_back(std::move(element));
        ++version_;
    }
    void Add(T element) { AddElement(std::move(element)); }
    /// Inserts before the index (0 to Size(); Size() appends).
    void InsertElementAt(T element, int32_t index) {
        if (index < 0 || index > Size()) ThrowRange();
        list_.insert(list_.begin() + index, std::move(element));
        ++version_;
    }
    void SetElementAt(T element, int32_t index) {
        Check(index);
        list_[static_cast<size_t>(index)] = std::move(element);
        ++version_;
    }
    const T& ElementAt(int32_t index) const {
        Check(index);
        return list_[static_cast<size_t>(index)];
    }
    const T& FirstElement() const { return ElementAt(0); }
    const T& LastElement() const { return ElementAt(Size() - 1); }
    void RemoveElementAt(int32_t index) {
        Check(index);
        list_.erase(list_.begin() + index);
        ++version_;
    }
    /// Removes the first equal element; false (and nothing changed) when there is none.
    bool RemoveElement(const T& element) {
        int32_t i = IndexOf(element);
        if (i < 0) return false;
        RemoveElementAt(i);
        return true;
    }
    void RemoveAllElements() {
        list_.clear();
        ++version_;
    }
    /// Index of the first equal element, or -1.
    int32_t IndexOf(const T& element) const {
        for (size_t i = 0; i < list_.size(); ++i)
            if (detail::ElementEquals(element, list_[i])) return static_cast<int32_t>(i);
        return -1;
    }
    bool Contains(const T& element) const { return IndexOf(element) >= 0; }
    int32_t Size() const noexcept { return static_cast<int32_t>(list_.size()); }
    /// The backing list's text: its type name.
    String ToString() const { return "System.Collections.Generic.List`1[System.Object]"; }

    /// The backing list.
    const std::vector<T>& List() const noexcept { return list_; }
    const void* BackingList() const noexcept override { return &list_; }
    /// True when the other is backed by this vector's own list: only this vector itself.
    bool Equals(const IVector* other) const noexcept { return other && other->BackingList() == &list_; }
    /// Identity, as `Equals`; compare `Vector*` pointers for the null-aware form.
    friend bool operator==(const Vector& a, const Vector& b) noexcept { return &a == &b; }

    /// A resumable cursor: `MoveNext` then `Current`. A change of the vector while it is open
    /// makes the next `MoveNext` throw InvalidOperationException; `Reset` is not supported.
    class Enumerator {
    public:
        explicit Enumerator(const Vector& v) : vector_(&v) {}
        bool MoveNext() {
            if (state_ == kDone) return false;
            if (state_ == kNew) {
                state_ = kOpen;
                version_ = vector_->version_;
            }
            if (version_ != vector_->version_) {
                state_ = kDone;
                ThrowChanged();
            }
            if (index_ >= vector_->list_.size()) {
                state_ = kDone;
                return false;
            }
            current_ = &vector_->list_[index_++];
            return true;
        }
        const T& Current() const { return *current_; }
        [[noreturn]] void Reset() { throw NotSupportedException("Specified method is not supported."); }
        void Dispose() noexcept { state_ = kDone; }

    private:
        enum State { kNew, kOpen, kDone };
        const Vector* vector_;
        const T* current_ = nullptr;
        size_t index_ = 0;
        uint64_t version_ = 0;
        State state_ = kNew;
    };
    Enumerator GetEnumerator() const { return Enumerator(*this); }

    /// Range-for walks the elements; changing the vector in the loop throws at the next step.
    class Iterator {
    public:
        Iterator(const Vector* v, size_t i) : vector_(v), index_(i), version_(v->version_) {}
        const T& operator*() const { return vector_->list_[index_]; }
        Iterator& operator++() {
            if (version_ != vector_->version_) ThrowChanged();
            ++index_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }

    private:
        const Vector* vector_;
        size_t index_;
        uint64_t version_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, list_.size()); }

private:
    void Check(int32_t index) const {
        if (index < 0 || index >= Size()) ThrowRange();
    }
    [[noreturn]] static void ThrowRange() {
        throw ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    [[noreturn]] static void ThrowChanged() {
        throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
    }

    std::vector<T> list_;
    uint64_t version_ = 0;
};

}  // namespace tfw
