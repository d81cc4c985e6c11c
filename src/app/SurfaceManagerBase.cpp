#include "app/SurfaceManagerBase.h"

#include <algorithm>

namespace tfw {

void SurfaceManagerBase::AddSurface(SurfaceBase* surface) {
    if (surface) surfaces_.push_back(surface);
}

void SurfaceManagerBase::RemoveSurface(SurfaceBase* surface) {
    std::erase(surfaces_, surface);
}

void SurfaceManagerBase::ClearTouchComponent() {
    for (SurfaceBase* s : surfaces_)
        s->ClearTouchComponent();
}

void SurfaceManagerBase::Draw(ui::Graphics* g) {
    struct Restore {
        SurfaceBase* previous;
        ~Restore() { currentSurface_ = previous; }
    } restore{currentSurface_};
    for (SurfaceBase* s : surfaces_) {
        currentSurface_ = s;
        s->Draw(g);
    }
}

}  // namespace tfw
