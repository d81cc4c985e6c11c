#pragma once
// The running game's shared painters and resource packs, for the screens that answer a lower
// layer's drawing interface (the match, the tournament show) by pack numbers of their own.

#include <cstdint>

namespace tfw {
class Image;
class ResourceManager;
class Seb;
}  // namespace tfw

namespace game {

class ScreenPainters;

enum class RunningPack { Tournament, Effect, Common, Fighters, Human, Clerk };

/// Null before the game has its painters.
ScreenPainters* RunningPainters();
/// Null before the pack is loaded.
tfw::ResourceManager* RunningPackOf(RunningPack pack);
/// A sprite set or image of a pack through the shared painters; null when either is missing.
tfw::Seb* RunningSeb(RunningPack pack, int32_t seb);
tfw::Image* RunningImage(RunningPack pack, int32_t img);

}  // namespace game
