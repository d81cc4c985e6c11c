#pragma once
// The publisher of the application's life events on the bus, under the name "MonoEvent":
// "MonoAwake", "MonoStart" and "MonoQuit" without arguments; "MonoPause" with (bool paused,
// int64 0); "MonoFocus" with (bool focused, int64 milliseconds spent without focus, 0 when
// focus goes).

#include <cstdint>

#include "online/EventManager.h"

namespace online {

class MonoEventPublisher : public EventManager::Publisher {
public:
    static constexpr const char* NAME = "MonoEvent";
    static constexpr const char* MONO_AWAKE = "MonoAwake";
    static constexpr const char* MONO_START = "MonoStart";
    static constexpr const char* MONO_PAUSE = "MonoPause";
    static constexpr const char* MONO_FOCUS = "MonoFocus";
    static constexpr const char* MONO_QUIT = "MonoQuit";

    String Name() const override { return NAME; }

    void NotifyMonoAwake() const;
    void NotifyMonoStart() const;
    void NotifyMonoPause(bool paused, int64_t span) const;
    void NotifyMonoFocus(bool focused, int64_t span) const;
    void NotifyMonoQuit() const;

    /// The bus key of one of the events above: "MonoEvent:" + the event name.
    static String Key(const char* eventName);
};

}  // namespace online
