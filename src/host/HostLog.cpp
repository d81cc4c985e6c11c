/*
 * Sends each line to the sink or standard error under one mutex, so lines of different threads do
 * not mix, then passes it to the optional callback once the mutex is released.
 */
#include "host/HostLog.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace host {

namespace {
std::mutex g_logMutex;
std::function<void(std::string_view)> g_sink;
// Shared so that a callback replaced while another thread is inside it stays alive until it returns.
std::shared_ptr<const LogMessageCallback> g_callback;
}  // namespace

void WriteLog(std::string_view line) {
    WriteLog(line, LogKind::Log);
}

void WriteLog(std::string_view line, LogKind kind) {
    std::shared_ptr<const LogMessageCallback> callback;
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        if (g_sink) {
            // The sink runs with the mutex held, so it must not call WriteLog or replace the sink:
            // std::mutex cannot be locked twice by one thread.
            g_sink(line);
        } else {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        }
        callback = g_callback;
    }
    if (callback) (*callback)(line, std::string_view(), kind);
}

void SetLogSink(std::function<void(std::string_view)> sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = std::move(sink);
}

void SetLogMessageCallback(LogMessageCallback callback) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    // An empty function is stored as a null pointer, which is what WriteLog tests.
    if (callback) {
        g_callback = std::make_shared<const LogMessageCallback>(std::move(callback));
    } else {
        g_callback.reset();
    }
}

}  // namespace host
