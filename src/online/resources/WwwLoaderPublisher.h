#pragma once
// The download manager's events on the bus, under "WwwLoader": each goes to the bus first, then
// its information line to the log.

#include <cstdint>

#include "online/EventManager.h"

namespace online {

class WwwLoaderPublisher : public EventManager::Publisher {
public:
    static constexpr const char* NAME = "WwwLoader";
    static constexpr const char* BEGIN = "name";
    static constexpr const char* PHASE = "phase";
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* INIT_OK = "init_ok";

    String Name() const override { return NAME; }

    /// (URL); "[WWW-Publisher-Begin:] " + URL.
    void NotifyLoadingName(const String& url) const;
    /// (URL, progress); "[WWW-Publisher-Progress:] " + progress + " " + URL.
    void NotifyProgress(const String& url, float progress) const;
    /// (URL, error); "[WWW-Publisher-Complete:] " + URL, or "[WWW-Publisher-Error:] " + URL + " " + error.
    void NotifyComplete(const String& url, const String& error) const;
    /// (current, total); no line.
    void NotifyPhase(int32_t current, int32_t total) const;
    /// No arguments, no line.
    void NotifyInitOk() const;

    /// "WwwLoader:" + the event word.
    static String Key(const char* word);
};

}  // namespace online
