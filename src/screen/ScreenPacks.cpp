/*
 * Finds sprite sets and images by index in a pack and answers null for whatever is missing, after
 * reporting it. Seb has a short path for a present set with no observer, and leaves the rest to
 * SebObservedOrMissing; Image does both jobs itself. Misses are filtered first by key, then by
 * text. The observer is shared by the whole program, while the record of misses belongs to one
 * ScreenPacks object.
 */
#include "screen/ScreenPacks.h"

#include "core/Log.h"
#include "resources/Image.h"
#include "resources/ResourceManager.h"

namespace game {

namespace {
std::string PackName(const tfw::ResourceManager* pack) {
    return pack == nullptr ? std::string("no pack") : pack->Directory().ToUtf8();
}

ScreenPacks::LookObserver& TheLookObserver() {
    static ScreenPacks::LookObserver observer;
    return observer;
}
}  // namespace

void ScreenPacks::SetLookObserver(LookObserver observer) {
    TheLookObserver() = std::move(observer);
    // Seb's short path tests only this flag, so it must change together with the observer. An
    // empty function clears it and opens the short path again.
    observed_ = static_cast<bool>(TheLookObserver());
}

void ScreenPacks::Miss(const std::string& what) const {
    if (missed_.insert(what).second) tfw::Log::Info(tfw::String(("painter: " + what).c_str()));
}

// Every sprite of a frame is looked up: the plain find stays small enough to be inlined, and
// the observer and the miss go out of line.
tfw::Seb* ScreenPacks::Seb(tfw::ResourceManager* pack, int32_t index) const {
    if (pack != nullptr && index >= 0 && static_cast<size_t>(index) < pack->seb.size() && !observed_) {
        if (tfw::Seb* seb = pack->seb[static_cast<size_t>(index)].get()) return seb;
    }
    // An empty slot inside the table also ends up here, so it is reported like an index out of
    // range.
    return SebObservedOrMissing(pack, index);
}

tfw::Seb* ScreenPacks::SebObservedOrMissing(tfw::ResourceManager* pack, int32_t index) const {
    if (pack != nullptr && index >= 0 && static_cast<size_t>(index) < pack->seb.size() &&
        pack->seb[static_cast<size_t>(index)] != nullptr) {
        tfw::Seb* seb = pack->seb[static_cast<size_t>(index)].get();
        if (const LookObserver& observer = TheLookObserver()) observer(pack, true, index, seb->GetName());
        return seb;
    }
    if (const LookObserver& observer = TheLookObserver()) observer(pack, true, index, tfw::String());
    // The kind (0 set, 1 image, 2 frame) keeps equal indices apart: set 5 and image 5 missing from
    // one pack make two log lines.
    Miss(0, pack, index, [&] { return "sprite set " + std::to_string(index) + " missing from " + PackName(pack); });
    return nullptr;
}

tfw::Image* ScreenPacks::Image(tfw::ResourceManager* pack, int32_t index) const {
    if (pack != nullptr && index >= 0 && static_cast<size_t>(index) < pack->img.size() &&
        pack->img[static_cast<size_t>(index)] != nullptr) {
        tfw::Image* image = pack->img[static_cast<size_t>(index)].get();
        if (const LookObserver& observer = TheLookObserver()) observer(pack, false, index, image->GetName());
        return image;
    }
    if (const LookObserver& observer = TheLookObserver()) observer(pack, false, index, tfw::String());
    Miss(1, pack, index, [&] { return "image " + std::to_string(index) + " missing from " + PackName(pack); });
    return nullptr;
}

tfw::Seb::ImageTable ScreenPacks::Images(const tfw::ResourceManager* pack) {
    if (pack == nullptr) return {};
    return tfw::Seb::ImageTable(pack->img.data(), pack->img.size());
}

bool ScreenPacks::MissFrame(const tfw::Seb& seb, int32_t frame) const {
    // With a set of 4 frames, 0 to 3 pass in HasFrame and only values such as -1 or 4 arrive here.
    // The key holds the set's address, not its name.
    Miss(2, &seb, frame, [&] { return "frame " + std::to_string(frame) + " outside set " + seb.GetName().ToUtf8(); });
    return false;
}

}  // namespace game
