#pragma once
// The engine's log output: one line at a time, from any thread.

#include <functional>
#include <string_view>

namespace host {

/// Writes one line (UTF-8) to the log output: standard error unless a sink is installed.
void WriteLog(std::string_view line);

/// Replaces the log output (tests capture lines this way); an empty function restores stderr.
void SetLogSink(std::function<void(std::string_view)> sink);

}  // namespace host
