#pragma once
// The resource packs the screen painters draw from (owned by the global game state), with
// guarded look-ups: a missing pack, set, image or frame draws nothing and is logged once, so a
// bad index never reads outside a table.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "resources/Seb.h"

namespace tfw {
class Image;
class ResourceManager;
}  // namespace tfw

namespace game {

struct ScreenPacks {
    tfw::ResourceManager* com = nullptr;
    tfw::ResourceManager* mapChip = nullptr;
    tfw::ResourceManager* effect = nullptr;
    tfw::ResourceManager* clerk = nullptr;
    tfw::ResourceManager* tm = nullptr;
    tfw::ResourceManager* tovra = nullptr;

    /// Set `index` of a pack, or null (logged once).
    tfw::Seb* Seb(tfw::ResourceManager* pack, int32_t index) const;
    /// Image `index` of a pack, or null (logged once).
    tfw::Image* Image(tfw::ResourceManager* pack, int32_t index) const;
    /// The pack's image table (empty without a pack).
    static tfw::Seb::ImageTable Images(const tfw::ResourceManager* pack);
    /// True when `frame` is a frame of the set; else logged once.
    bool HasFrame(const tfw::Seb& seb, int32_t frame) const {
        return (frame >= 0 && frame < seb.GetMaxFrame()) || MissFrame(seb, frame);
    }

    /// Writes a line to the log the first time this text is seen.
    void Miss(const std::string& what) const;
    /// The same keyed by what is missing, so a repeat costs a look-up and no text.
    template <class Text>
    void Miss(int32_t kind, const void* where, int32_t index, Text&& text) const {
        if (keys_.insert({kind, where, index}).second) Miss(text());
    }
    /// How many distinct misses were logged (tests).
    size_t MissCount() const { return missed_.size(); }

    /// Told of every look-up of a set or an image, so tests see what the painters draw: the pack,
    /// true for a set, the index and the name of what was found (null when it is missing).
    using LookObserver = std::function<void(const tfw::ResourceManager* pack, bool set, int32_t index,
                                            const tfw::String& found)>;
    static void SetLookObserver(LookObserver observer);

private:
    [[gnu::noinline]] tfw::Seb* SebObservedOrMissing(tfw::ResourceManager* pack, int32_t index) const;
    [[gnu::noinline]] bool MissFrame(const tfw::Seb& seb, int32_t frame) const;  // logs; false

    static inline bool observed_ = false;  // a look observer is set
    mutable std::set<std::string> missed_;
    mutable std::set<std::tuple<int32_t, const void*, int32_t>> keys_;
};

}  // namespace game
