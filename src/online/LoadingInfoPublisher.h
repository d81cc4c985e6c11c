#pragma once
// Publishes a loading screen's progress on the bus, under "loading": the name of what loads
// ("name"), the phase ("phase": current, total), a progress fraction ("progress") and the end of
// initialisation ("init_ok").

#include <cstdint>

#include "online/EventManager.h"

namespace online {

class LoadingInfoPublisher : public EventManager::Publisher {
public:
    static constexpr const char* NAME = "loading";

    String Name() const override { return NAME; }
    void NotifyLoadingName(const String& name) const { Notify("name", Args{Value(name)}); }
    void NotifyPhase(int32_t current, int32_t total) const { Notify("phase", Args{Value(current), Value(total)}); }
    void NotifyProgress(float progress) const { Notify("progress", Args{Value(progress)}); }
    void NotifyInitOk() const { Notify("init_ok", Args{}); }
};

}  // namespace online
