#pragma once
// The engine's debugging break: it stops in a debugger that is attached and does nothing
// otherwise, so a release run (or any run without a debugger) never ends on it.

#include <string_view>

namespace host {

/// Whether a debugger (a tracer) is attached to the process.
bool DebuggerAttached();

/// With a debugger attached, raises the trap signal, which stops in the debugger; without one,
/// does nothing.
void DebugBreakIfAttached();

/// The tracer's process id read from the text of /proc/<pid>/status ("TracerPid:" line); 0 when
/// there is none or the text has no such line.
long TracerPidOf(std::string_view statusText);

}  // namespace host
