#pragma once
// An array-backed list whose count and array are public, so per-frame loops walk
// `elementData[0 .. elementCount)` directly. It grows by 2 slots at a time (its lists are
// short) and `RemoveAllElementsKeep` reuses the array without clearing it.
//
// Only the array's own bound is checked on reads (IndexOutOfRangeException; no array yet is a
// NullReferenceException). Inserting or removing outside the elements also throws
// IndexOutOfRangeException, so the count never leaves 0 to `bufSize_`.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ElementEquals.h"
#include "core/Exception.h"
#include "core/Object.h"
#include "core/String.h"

namespace tfw::util {

template <class T = Object*>
class FastVector {
public:
    /// No array, count 0.
    FastVector() = default;
    FastVector(const FastVector& other) { *this = other; }
    FastVector& operator=(const FastVector& other) {
        if (this == &other) return *this;
        elementData.reset();
        if (other.elementData) {
            elementData = std::make_unique<T[]>(static_cast<size_t>(other.bufSize_));
            for (int32_t i = 0; i < other.bufSize_; ++i)
                elementData[i] = other.elementData[i];
        }
        elementCount = other.elementCount;
        bufSize_ = other.bufSize_;
        return *this;
    }
    FastVector(FastVector&&) noexcept = default;
    FastVector& operator=(FastVector&&) noexcept = default;

    void AddElement(T element) {
        Grow();
        elementData[elementCount++] = std::move(element);
    }
    void Add(T element) { AddElement(std::move(element)); }
    /// Inserts before the index (0 to Size()).
    void InsertElementAt(T element, int32_t index) {
        if (index < 0 || index > elementCount) ThrowIndex();
        Grow();
        for (int32_t i = elementCount; i > index; --i)
            elementData[i] = std::move(elementData[i - 1]);
        elementData[index] = std::move(element);
        ++elementCount;
    }
    /// Slot `index` of the array: checked against the array, not against Size().
    T& ElementAt(int32_t index) {
        if (!elementData)
            throw NullReferenceException("Object reference not set to an instance of an object.");
        if (index < 0 || index >= bufSize_) ThrowIndex();
        return elementData[index];
    }
    const T& ElementAt(int32_t index) const { return const_cast<FastVector*>(this)->ElementAt(index); }
    const T& FirstElement() const { return ElementAt(0); }
    const T& LastElement() const { return ElementAt(elementCount - 1); }
    bool Contains(const T& element) const { return IndexOf(element) >= 0; }
    /// The first slot holding the same reference or one that the element's Equals accepts; -1.
    int32_t IndexOf(const T& element) const {
        for (int32_t i = 0; i < elementCount; ++i)
            if (detail::ElementEquals(element, elementData[i])) return i;
        return -1;
    }
    /// Moves the later elements down; the slot that was last keeps its old value.
    void RemoveElementAt(int32_t index) {
        if (index < 0 || index >= elementCount) ThrowIndex();
        elementData[index] = T{};
        for (int32_t i = index; i < elementCount - 1; ++i)
            elementData[i] = elementData[i + 1];
        --elementCount;
    }
    bool RemoveElement(const T& element) {
        int32_t i = IndexOf(element);
        if (i < 0) return false;
        RemoveElementAt(i);
        return true;
    }
    bool Remove(const T& element) { return RemoveElement(element); }
    /// Drops the array; the next add allocates 2 slots.
    void RemoveAllElements() {
        elementData.reset();
        elementCount = 0;
        bufSize_ = 0;
    }
    /// Count 0; the array and its old values stay and are overwritten by later adds.
    void RemoveAllElementsKeep() noexcept { elementCount = 0; }
    int32_t Size() const noexcept { return elementCount; }
    /// Capacity of the array (0 without one).
    int32_t Capacity() const noexcept { return bufSize_; }
    /// The type's text, then ":size=" and the capacity (not the count).
    String ToString() const {
        return String(("tovra.util.FastVector:size=" + std::to_string(bufSize_)).c_str());
    }

    /// Range-for walks the elements, 0 to Size() - 1.
    T* begin() noexcept { return elementData.get(); }
    T* end() noexcept { return elementData.get() + elementCount; }
    const T* begin() const noexcept { return elementData.get(); }
    const T* end() const noexcept { return elementData.get() + elementCount; }

    int32_t elementCount = 0;
    std::unique_ptr<T[]> elementData;

private:
    void Grow() {
        if (elementCount < bufSize_) return;
        auto data = std::make_unique<T[]>(static_cast<size_t>(bufSize_ + capacityIncrement));
        for (int32_t i = 0; i < bufSize_; ++i)
            data[i] = std::move(elementData[i]);
        elementData = std::move(data);
        bufSize_ += capacityIncrement;
    }
    [[noreturn]] static void ThrowIndex() {
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    }

    int32_t capacityIncrement = 2;
    int32_t bufSize_ = 0;
};

}  // namespace tfw::util
