#pragma once
// The depth lists of map objects: the map, the store and the people queue one small record per
// thing that may overlap; the screen sorts a list by depth (the game's own non-stable quick
// sort, so equal depths end in its order) and draws it in one pass. Records are preallocated
// and reused: clearing resets a count, inserting writes 11 ints, growth goes in steps of 100.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "screen/PainterConstants.h"
#include "screen/PainterContext.h"
#include "screen/ScreenPacks.h"

namespace game {

class PainterHooks;
class ScreenGraphics;
class SpritePainter;

class ZSortList : public PainterConstants {
public:
    using Record = std::array<int32_t, GOBJP_END>;
    static constexpr int32_t GROW_STEP = 100;

    /// Four lists of 100 records each.
    ZSortList();

    /// Appends a record to list `zlist` (growing it when full). Inline: every queued thing comes
    /// through here, and a list grows only in its first frames.
    void InsertGameObject(int32_t zlist, int32_t type, int32_t id, int32_t depth, int32_t img, int32_t seb,
                          int32_t frame, int32_t x, int32_t y, int32_t flag, int32_t layer, int32_t alpha) {
        const size_t l = Index(zlist);
        std::vector<Record>& list = gameObjects_[l];
        int32_t& count = gameObjectSize_[l];
        if (static_cast<size_t>(count) == list.size()) Grow(list);
        list[static_cast<size_t>(count)] = Record{type, id, depth, img, seb, frame, x, y, flag, layer, alpha};
        ++count;
    }
    void InsertGameObject(int32_t zlist, int32_t type, int32_t id, int32_t depth, int32_t img, int32_t seb,
                          int32_t frame, int32_t x, int32_t y) {
        InsertGameObject(zlist, type, id, depth, img, seb, frame, x, y, 0, -1, 255);
    }
    void InsertGameObject(int32_t zlist, int32_t type, int32_t id, int32_t depth, int32_t img, int32_t seb,
                          int32_t frame, int32_t x, int32_t y, int32_t flag) {
        InsertGameObject(zlist, type, id, depth, img, seb, frame, x, y, flag, -1, 255);
    }
    void InsertGameObject(int32_t zlist, int32_t type, int32_t id, int32_t depth, int32_t img, int32_t seb,
                          int32_t frame, int32_t x, int32_t y, int32_t flag, int32_t layer) {
        InsertGameObject(zlist, type, id, depth, img, seb, frame, x, y, flag, layer, 255);
    }
    /// The game's form: always list ZLIST_TMP, flag 0, alpha 1 when dark (weather darkening) else 0.
    void InsertGameObject(int32_t type, int32_t id, int32_t depth, int32_t img, int32_t seb, int32_t frame,
                          int32_t x, int32_t y, bool dark, int32_t layer) {
        InsertGameObject(ZLIST_TMP, type, id, depth, img, seb, frame, x, y, 0, layer, dark ? 1 : 0);
    }

    void ClearZSortObjects() { gameObjectSize_.fill(0); }
    void ClearZSortObjects(int32_t zlist) { gameObjectSize_.at(Index(zlist)) = 0; }

    /// Sorts the used records of a list by depth (ascending) when it holds at least one.
    void Zsort(int32_t zlist);

    using DrawContext = PainterContext;
    /// Draws the used records in their order; type t only when bit t of `typeBits` is set.
    void DrawZSortObjects(ScreenGraphics& g, int32_t zlist, uint32_t typeBits, const DrawContext& context) const;
    void DrawZSortObjects(ScreenGraphics& g, int32_t zlist, const DrawContext& context) const {
        DrawZSortObjects(g, zlist, GOBJTYPEBITS_ALL, context);
    }
    /// Every type of list ZLIST_TMP (the flag is not read).
    void DrawZSortObjects(ScreenGraphics& g, bool, const DrawContext& context) const {
        DrawZSortObjects(g, ZLIST_TMP, GOBJTYPEBITS_ALL, context);
    }

    int32_t Size(int32_t zlist) const { return gameObjectSize_.at(Index(zlist)); }
    /// Records allocated for a list (used or not).
    int32_t Capacity(int32_t zlist) const { return static_cast<int32_t>(gameObjects_.at(Index(zlist)).size()); }
    const Record& At(int32_t zlist, int32_t index) const;
    /// The used records of a list, in their order.
    std::span<const Record> Used(int32_t zlist) const {
        const size_t l = Index(zlist);
        return {gameObjects_[l].data(), static_cast<size_t>(gameObjectSize_[l])};
    }

    /// The additive ratios of automatic doors and wall windows.
    int32_t autoDoorAlpha_ = 200;
    int32_t windowAlpha_ = 200;

private:
    // Checked inline: every queued record asks it.
    static size_t Index(int32_t zlist) {
        if (zlist < 0 || zlist >= ZLIST_END) ThrowNoList(zlist);
        return static_cast<size_t>(zlist);
    }
    [[noreturn]] static void ThrowNoList(int32_t zlist);
    /// Adds GROW_STEP empty records to a full list.
    static void Grow(std::vector<Record>& list);
    /// A record's depth and its slot before the sort.
    struct Key {
        int32_t depth;
        int32_t slot;
    };
    static void QuickSort(std::vector<Key>& a, int32_t i, int32_t j);
    static bool Ascending(const std::vector<Key>& a, int32_t i, int32_t j);
    static int32_t Pivot(const std::vector<Key>& a, int32_t i, int32_t j);
    static int32_t Partition(std::vector<Key>& a, int32_t i, int32_t j, int32_t x);
    void DrawRecord(ScreenGraphics& g, const Record& r, const DrawContext& c) const;

    std::array<std::vector<Record>, ZLIST_END> gameObjects_;
    std::array<int32_t, ZLIST_END> gameObjectSize_{};
    // Scratch of the sort, kept between calls.
    std::vector<Key> keys_;
    std::vector<Record> moved_;
    /// The depths of a list as queued and the keys the sort left them in. The sort reads only
    /// depths, so the same depths sort to the same order; a frame sorts its still and its
    /// per-frame lists, which mostly come again the next frame, so the last two are kept.
    struct SortMemo {
        std::vector<int32_t> depths;
        std::vector<Key> sorted;
    };
    std::array<SortMemo, 2> sortMemo_;
    size_t sortMemoNext_ = 0;
};

}  // namespace game
