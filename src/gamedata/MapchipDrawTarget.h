#pragma once
// Where map chips are drawn: at once from the map-chip pack, or queued for the depth-sorted
// drawing of map objects. The game screen implements the queue and binds itself; the pack
// target draws now through a loaded pack and keeps what is queued (for the build window, tools
// and tests).

#include <cstdint>
#include <vector>

namespace tfw {
class ResourceManager;
namespace ui {
class Graphics;
}
}

namespace game {

/// One queued map object: kind 2 a chip, 3 a chip's night image.
struct MapObjectEntry {
    int32_t kind;
    int32_t depth;
    int32_t img;
    int32_t seb;
    int32_t frame;
    int32_t x;
    int32_t y;
    bool dark;
    bool operator==(const MapObjectEntry&) const = default;
};

class MapchipDrawTarget {
public:
    virtual ~MapchipDrawTarget() = default;
    /// Draws frame `frame` (all layers) of sprite set `seb` of the map-chip pack at (x, y).
    virtual void DrawFrame(tfw::ui::Graphics& g, int32_t seb, int32_t frame, int32_t x, int32_t y) = 0;
    /// Queues an entry for the depth-sorted drawing of map objects.
    virtual void InsertGameObject(const MapObjectEntry& entry) = 0;

    /// The target bound now; null when none is (drawing then fails).
    static MapchipDrawTarget* Current() noexcept;
    /// Binds `target`; returns the one bound before.
    static MapchipDrawTarget* Bind(MapchipDrawTarget* target) noexcept;
};

/// Draws from a loaded pack (its `seb` and `img` tables, indices checked) and keeps the queue.
class PackMapchipDrawTarget : public MapchipDrawTarget {
public:
    explicit PackMapchipDrawTarget(tfw::ResourceManager& pack) : pack_(pack) {}
    void DrawFrame(tfw::ui::Graphics& g, int32_t seb, int32_t frame, int32_t x, int32_t y) override;
    void InsertGameObject(const MapObjectEntry& entry) override { queued_.push_back(entry); }

    std::vector<MapObjectEntry> queued_;

private:
    tfw::ResourceManager& pack_;
};

/// Binds a target for a scope and puts the earlier one back at its end.
class ScopedMapchipDrawTarget {
public:
    explicit ScopedMapchipDrawTarget(MapchipDrawTarget& target) : before_(MapchipDrawTarget::Bind(&target)) {}
    ~ScopedMapchipDrawTarget() { MapchipDrawTarget::Bind(before_); }
    ScopedMapchipDrawTarget(const ScopedMapchipDrawTarget&) = delete;
    ScopedMapchipDrawTarget& operator=(const ScopedMapchipDrawTarget&) = delete;

private:
    MapchipDrawTarget* before_;
};

}  // namespace game
