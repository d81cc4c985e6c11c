/*
 * Every notifier packs its values into an argument list and passes it to Notify under its event
 * word. The methods are const and keep no state here, so they need no order of calls.
 */
#include "online/resources/WwwLoaderPublisher.h"

#include "online/Debug.h"

namespace online {

void WwwLoaderPublisher::NotifyLoadingName(const String& url) const {
    Notify(BEGIN, Args{Value(url)});
    Debug::Log(String("[WWW-Publisher-Begin:] ") + url);
}

void WwwLoaderPublisher::NotifyProgress(const String& url, float progress) const {
    Notify(PROGRESS, Args{Value(url), Value(progress)});
    Debug::Log(String("[WWW-Publisher-Progress:] ") + Value(progress).ToText() + " " + url);
}

void WwwLoaderPublisher::NotifyComplete(const String& url, const String& error) const {
    Notify(COMPLETE, Args{Value(url), Value(error)});
    // Success and failure share one event word, so a listener tells them apart by the second
    // argument; only the log prefix differs.
    if (error.IsNullOrEmpty()) {
        Debug::Log(String("[WWW-Publisher-Complete:] ") + url);
    } else {
        Debug::Log(String("[WWW-Publisher-Error:] ") + url + " " + error);
    }
}

void WwwLoaderPublisher::NotifyPhase(int32_t current, int32_t total) const {
    Notify(PHASE, Args{Value(current), Value(total)});
}

void WwwLoaderPublisher::NotifyInitOk() const {
    Notify(INIT_OK, Args{});
}

String WwwLoaderPublisher::Key(const char* word) {
    return String(NAME) + ":" + word;
}

}  // namespace online
