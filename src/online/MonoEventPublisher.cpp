#include "online/MonoEventPublisher.h"

namespace online {

void MonoEventPublisher::NotifyMonoAwake() const {
    Notify(MONO_AWAKE, Args{});
}

void MonoEventPublisher::NotifyMonoStart() const {
    Notify(MONO_START, Args{});
}

void MonoEventPublisher::NotifyMonoPause(bool paused, int64_t span) const {
    Notify(MONO_PAUSE, Args{Value(paused), Value(span)});
}

void MonoEventPublisher::NotifyMonoFocus(bool focused, int64_t span) const {
    Notify(MONO_FOCUS, Args{Value(focused), Value(span)});
}

void MonoEventPublisher::NotifyMonoQuit() const {
    Notify(MONO_QUIT, Args{});
}

String MonoEventPublisher::Key(const char* eventName) {
    return String(NAME) + ":" + eventName;
}

}  // namespace online
