#pragma once
// The engine's log output: one line at a time, from any thread.

#include <functional>
#include <string_view>

namespace host {

/// The kind of a log message, as the engine reports it to its log-message callback.
enum class LogKind { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// Writes one line (UTF-8) to the log output: standard error unless a sink is installed.
/// Then the log-message callback, when one is installed, receives the line (kind Log).
void WriteLog(std::string_view line);
/// The same, with the message's kind.
void WriteLog(std::string_view line, LogKind kind);

/// Replaces the log output (tests capture lines this way); an empty function restores stderr.
void SetLogSink(std::function<void(std::string_view)> sink);

/// Receives every message written to the log: the text, its stack trace (empty on this host)
/// and its kind. It runs on the writing thread, outside the output's lock, so it may log; an
/// exception it throws reaches the caller of WriteLog. An empty function removes it.
using LogMessageCallback =
    std::function<void(std::string_view message, std::string_view stackTrace, LogKind)>;
void SetLogMessageCallback(LogMessageCallback callback);

}  // namespace host
