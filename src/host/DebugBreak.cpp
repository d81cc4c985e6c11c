/*
 * Looks for a tracer in the process's own status text and raises SIGTRAP only when there is one,
 * because the signal's default action would otherwise end the process.
 */
#include "host/DebugBreak.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

namespace host {

long TracerPidOf(std::string_view statusText) {
    constexpr std::string_view kKey = "TracerPid:";
    size_t at = 0;
    while (at < statusText.size()) {
        size_t end = statusText.find('\n', at);
        if (end == std::string_view::npos) end = statusText.size();
        std::string_view line = statusText.substr(at, end - at);
        if (line.starts_with(kKey)) {
            long pid = 0;
            for (char c : line.substr(kKey.size())) {
                // For "TracerPid:", a tab and "42", the tab is skipped and pid goes 0, 4, 42.
                if (c >= '0' && c <= '9') {
                    pid = pid * 10 + (c - '0');
                    if (pid > 100000000) return 0;  // not a process id
                } else if (c != ' ' && c != '\t') {
                    break;
                }
            }
            return pid;
        }
        at = end + 1;
    }
    return 0;
}

bool DebuggerAttached() {
    std::ifstream in("/proc/self/status");
    // A status file that cannot be opened counts as no debugger.
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return TracerPidOf(text) != 0;
}

void DebugBreakIfAttached() {
    if (DebuggerAttached()) std::raise(SIGTRAP);
}

}  // namespace host
