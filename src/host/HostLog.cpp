#include "host/HostLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace host {

namespace {
std::mutex g_logMutex;
std::function<void(std::string_view)> g_sink;
}  // namespace

void WriteLog(std::string_view line) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_sink) {
        g_sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void SetLogSink(std::function<void(std::string_view)> sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = std::move(sink);
}

}  // namespace host
