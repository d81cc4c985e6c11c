#include "screen/ZSortList.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Exception.h"
#include "resources/Image.h"
#include "screen/PainterHooks.h"
#include "screen/ScreenGraphics.h"
#include "screen/SpritePainter.h"

namespace game {

ZSortList::ZSortList() {
    for (auto& list : gameObjects_) list.assign(GROW_STEP, Record{});
}

void ZSortList::ThrowNoList(int32_t zlist) {
    throw tfw::IndexOutOfRangeException(tfw::String(("depth list " + std::to_string(zlist)).c_str()));
}

const ZSortList::Record& ZSortList::At(int32_t zlist, int32_t index) const {
    size_t l = Index(zlist);
    if (index < 0 || index >= gameObjectSize_[l]) {
        throw tfw::IndexOutOfRangeException(tfw::String(("depth record " + std::to_string(index)).c_str()));
    }
    return gameObjects_[l][static_cast<size_t>(index)];
}

void ZSortList::Grow(std::vector<Record>& list) { list.resize(list.size() + GROW_STEP, Record{}); }

// Ascending by depth only. The order of equal depths is what this procedure leaves; the screen
// shows it, so it is kept as it stands (no library sort, no second key). It runs on (depth, slot)
// pairs and moves the records once at the end: the procedure reads only depths, so the order is
// the same as when it swapped the records themselves.
int32_t ZSortList::Pivot(const std::vector<Key>& a, int32_t i, int32_t j) {
    int32_t first = a[static_cast<size_t>(i)].depth;
    for (int32_t k = i + 1; k <= j; ++k) {
        int32_t d = a[static_cast<size_t>(k)].depth;
        if (d != first) return first < d ? k : i;
    }
    return -1;
}

int32_t ZSortList::Partition(std::vector<Key>& a, int32_t i, int32_t j, int32_t x) {
    int32_t l = i;
    int32_t r = j;
    for (;;) {
        while (l <= j && a[static_cast<size_t>(l)].depth < x) ++l;
        while (r >= i && a[static_cast<size_t>(r)].depth >= x) --r;
        if (l > r) break;
        std::swap(a[static_cast<size_t>(l)], a[static_cast<size_t>(r)]);
        ++l;
        --r;
        if (l > r) break;
    }
    return l;
}

// On a range already ascending the procedure swaps nothing (each pivot is the second depth, and
// no record below it stands right of one at or above it), so such a range is left as it is:
// lists queued mostly in depth order would otherwise cost a scan per distinct depth.
bool ZSortList::Ascending(const std::vector<Key>& a, int32_t i, int32_t j) {
    for (int32_t k = i; k < j; ++k) {
        if (a[static_cast<size_t>(k)].depth > a[static_cast<size_t>(k) + 1].depth) return false;
    }
    return true;
}

void ZSortList::QuickSort(std::vector<Key>& a, int32_t i, int32_t j) {
    while (i != j) {
        if (Ascending(a, i, j)) return;
        int32_t p = Pivot(a, i, j);
        if (p == -1) return;
        int32_t k = Partition(a, i, j, a[static_cast<size_t>(p)].depth);
        QuickSort(a, i, k - 1);
        i = k;
    }
}

void ZSortList::Zsort(int32_t zlist) {
    size_t l = Index(zlist);
    const int32_t count = gameObjectSize_[l];
    if (count < 1) return;
    std::vector<Record>& list = gameObjects_[l];
    const size_t n = static_cast<size_t>(count);
    // The records' depths are compared with a memo's in place; keys are made only for a new list.
    auto sameDepths = [&](const SortMemo& m) {
        if (m.depths.size() != n) return false;
        for (size_t k = 0; k < n; ++k)
            if (m.depths[k] != list[k][GOBJP_DEPTH]) return false;
        return true;
    };
    // A hit keeps its memo for the next frame; a new list replaces the other one.
    const int32_t hit = sameDepths(sortMemo_[0]) ? 0 : sameDepths(sortMemo_[1]) ? 1 : -1;
    const Key* sorted = nullptr;
    if (hit >= 0) {
        sorted = sortMemo_[static_cast<size_t>(hit)].sorted.data();
        sortMemoNext_ = static_cast<size_t>(hit) ^ 1;
    } else {
        SortMemo& m = sortMemo_[sortMemoNext_];
        sortMemoNext_ ^= 1;
        keys_.resize(n);
        m.depths.resize(n);
        for (size_t k = 0; k < n; ++k) {
            keys_[k] = Key{list[k][GOBJP_DEPTH], static_cast<int32_t>(k)};
            m.depths[k] = keys_[k].depth;
        }
        QuickSort(keys_, 0, count - 1);
        m.sorted.assign(keys_.begin(), keys_.end());
        sorted = m.sorted.data();
    }
    size_t first = 0;
    while (first < n && sorted[first].slot == static_cast<int32_t>(first)) ++first;
    if (first == n) return;
    // Gathered into the spare list, which then takes the list's place (slots past the used ones
    // hold nothing anyone reads).
    moved_.resize(list.size());
    std::copy(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(first), moved_.begin());
    for (size_t k = first; k < n; ++k) moved_[k] = list[static_cast<size_t>(sorted[k].slot)];
    list.swap(moved_);
}

void ZSortList::DrawZSortObjects(ScreenGraphics& g, int32_t zlist, uint32_t typeBits, const DrawContext& c) const {
    size_t l = Index(zlist);
    int32_t count = gameObjectSize_[l];
    if (count == 0) return;
    PainterHooks& hooks = c.Hooks();
    int32_t weather = hooks.WeatherAlpha();
    bool darkening = hooks.Quality() == 1 && weather != 255;
    for (int32_t n = 0; n < count; ++n) {
        const Record& r = gameObjects_[l][static_cast<size_t>(n)];
        int32_t type = r[GOBJP_TYPE];
        if (type < 0 || type >= 32 || (typeBits & (1u << type)) == 0) continue;
        g.SetDepth(r[GOBJP_DEPTH]);
        bool darkable = type == GOBJTYPE_PLAYER || type == GOBJTYPE_MAPCHIP || type == GOBJTYPE_MAPCHIP2 ||
                        type == GOBJTYPE_MAPCHIP_IMG || type == GOBJTYPE_COM_SEB;
        bool dark = darkening && darkable && r[GOBJP_ALPHA] == 1;
        if (dark) g.SetRenderMode(0, weather, 0);
        DrawRecord(g, r, c);
        if (dark) g.SetRenderMode(0, 255, 0);
    }
}

void ZSortList::DrawRecord(ScreenGraphics& g, const Record& r, const DrawContext& c) const {
    PainterHooks& hooks = c.Hooks();
    const int32_t x = r[GOBJP_X];
    const int32_t y = r[GOBJP_Y];
    const int32_t seb = r[GOBJP_SEB];
    const int32_t img = r[GOBJP_IMG];
    const int32_t frame = r[GOBJP_FRAME];
    auto drawSeb = [&](tfw::ResourceManager* pack) {
        if (c.packs == nullptr || c.sprites == nullptr) return;
        c.sprites->DrawSeb(g, x, y, c.packs->Seb(pack, seb), c.packs->Image(pack, img), frame);
    };
    auto additive = [&](tfw::ResourceManager* pack, int32_t src, int32_t dst) {
        g.SetRenderMode(1, src, dst);
        drawSeb(pack);
        g.SetRenderMode(0, 255, 0);
    };
    switch (r[GOBJP_TYPE]) {
        case GOBJTYPE_PLAYER:
            hooks.DrawPerson(g, r[GOBJP_ID], x, y);
            break;
        case GOBJTYPE_PLAYER_USERMODE:
            hooks.DrawDisplayPerson(g, x, y);
            break;
        case GOBJTYPE_MAPCHIP:
            if (c.packs != nullptr) {
                tfw::Seb* set = c.packs->Seb(c.packs->mapChip, seb);
                if (set != nullptr && c.packs->HasFrame(*set, frame)) {
                    g.DrawSebFrame(*set, ScreenPacks::Images(c.packs->mapChip), frame, x, y, -1);
                }
            }
            break;
        case GOBJTYPE_MAPCHIP2:
            if (c.packs != nullptr) drawSeb(c.packs->mapChip);
            break;
        case GOBJTYPE_MAPCHIP_IMG:
        case GOBJTYPE_COM_IMG:
            if (c.packs != nullptr) {
                tfw::ResourceManager* pack =
                    r[GOBJP_TYPE] == GOBJTYPE_MAPCHIP_IMG ? c.packs->mapChip : c.packs->com;
                if (tfw::Image* image = c.packs->Image(pack, img)) g.DrawImage(*image, x, y);
            }
            break;
        case GOBJTYPE_COM_SEB:
            if (c.packs != nullptr) drawSeb(c.packs->com);
            break;
        case GOBJTYPE_AUTODOOR:
            if (c.packs != nullptr) additive(c.packs->com, autoDoorAlpha_, 255 - autoDoorAlpha_);
            break;
        case GOBJTYPE_WALLWINDOW:
            if (c.packs != nullptr) additive(c.packs->com, windowAlpha_, 255 - windowAlpha_);
            break;
        case GOBJTYPE_EFFECT_SEB:
            if (c.packs != nullptr) drawSeb(c.packs->effect);
            break;
        case GOBJTYPE_COM_SEB_ALPHA:
            if (c.packs != nullptr) additive(c.packs->com, 128, 127);
            break;
        case GOBJTYPE_SHADOW:
            if (c.packs != nullptr) {
                tfw::Seb* set = c.packs->Seb(c.packs->clerk, RESCLERK_SEB_CLERK_SHADOW);
                if (set != nullptr && c.packs->HasFrame(*set, set->GetCurrentFrame())) {
                    g.DrawSebFrame(*set, ScreenPacks::Images(c.packs->clerk), set->GetCurrentFrame(), x, y, 0);
                }
            }
            break;
        default:  // map objects, rival chips, bubbles and unknown types draw nothing
            break;
    }
}

}  // namespace game
