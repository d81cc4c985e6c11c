#include "screen/RunningPacks.h"

#include "screen/ScreenPainters.h"
#include "shell/AppData.h"

namespace game {

ScreenPainters* RunningPainters() {
    AppData* ad = AppData::Peek();
    return ad != nullptr && ad->painters_ ? ad->painters_.get() : nullptr;
}

tfw::ResourceManager* RunningPackOf(RunningPack pack) {
    AppData* ad = AppData::Peek();
    if (ad == nullptr) return nullptr;
    switch (pack) {
        case RunningPack::Tournament:
            return ad->resTM_.get();
        case RunningPack::Effect:
            return ad->resEffect_.get();
        case RunningPack::Common:
            return ad->resCom_.get();
        case RunningPack::Fighters:
            return ad->resTovra_.get();
        case RunningPack::Human:
            return ad->resHuman_.get();
        case RunningPack::Clerk:
            return ad->resClerk_.get();
    }
    return nullptr;
}

tfw::Seb* RunningSeb(RunningPack pack, int32_t seb) {
    ScreenPainters* p = RunningPainters();
    tfw::ResourceManager* from = RunningPackOf(pack);
    return p != nullptr && from != nullptr ? p->packs_.Seb(from, seb) : nullptr;
}

tfw::Image* RunningImage(RunningPack pack, int32_t img) {
    ScreenPainters* p = RunningPainters();
    tfw::ResourceManager* from = RunningPackOf(pack);
    return p != nullptr && from != nullptr ? p->packs_.Image(from, img) : nullptr;
}

}  // namespace game
