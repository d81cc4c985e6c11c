#include "online/KeshConsole.h"

#include <algorithm>

#include "host/Engine.h"

namespace online {

KeshConsole::KeshConsole(host::SceneObject*) {}

void KeshConsole::AddLog(const String& message, const String& type) {
    m_logs.push_back(LogEntry{message, host::EngineFrameTime(), type});
}

void KeshConsole::AddLog(const String& message) {
    AddLog(message, "Log");
}

void KeshConsole::AddWarning(const String& message) {
    AddLog(message, "Warning");
}

void KeshConsole::AddError(const String& message) {
    AddLog(message, "Error");
}

void KeshConsole::PageUp() {
    if (m_lastEntry == -1) m_lastEntry = Count() - 1;
    m_lastEntry = std::max(m_lastEntry - kPageSize, 0);
}

void KeshConsole::PageDown() {
    if (m_lastEntry == -1) return;
    m_lastEntry += kPageSize;
    if (m_lastEntry > Count() - 1) m_lastEntry = -1;
}

void KeshConsole::LineUp() {
    if (m_lastEntry == -1) m_lastEntry = Count() - 1;
    m_lastEntry = std::max(m_lastEntry - 1, 0);
}

void KeshConsole::LineDown() {
    if (m_lastEntry == -1) return;
    const int32_t old = m_lastEntry;
    m_lastEntry = old + 1;
    if (old >= Count() - 1) m_lastEntry = -1;
}

}  // namespace online
