#pragma once
// A log-console buffer: entries with their game time and type, and a view position that
// either follows the newest entry (-1) or stands at an entry, moved by pages of 25 and by lines.
// It keeps entries only; nothing draws it.

#include <cstdint>
#include <vector>

#include "core/String.h"

namespace host {
class SceneObject;
}

namespace online {

using tfw::String;

class KeshConsole {
public:
    struct LogEntry {
        String m_msg;
        float m_time = 0;  // the engine's game time when the entry was added, seconds
        String m_type;     // "Log", "Warning" or "Error"
    };
    static constexpr int32_t kPageSize = 25;

    /// The object the console would be shown on; it is not used.
    explicit KeshConsole(host::SceneObject* consoleObject);

    void AddLog(const String& message, const String& type);
    void AddLog(const String& message);
    void AddWarning(const String& message);
    void AddError(const String& message);

    void PageUp();
    void PageDown();
    void LineUp();
    void LineDown();

    /// The entry the view stands at, or -1 while it follows the newest.
    int32_t ViewEntry() const { return m_lastEntry; }
    const std::vector<LogEntry>& Entries() const { return m_logs; }
    /// The console is never shown: false, and setting it changes nothing.
    bool Visible() const { return false; }
    void SetVisible(bool) {}

private:
    int32_t Count() const { return static_cast<int32_t>(m_logs.size()); }

    std::vector<LogEntry> m_logs;
    int32_t m_lastEntry = -1;
};

}  // namespace online
