/*
 * Turns presented frames into numbered PNG files by handing the framebuffer to the PNG writer and
 * remembering each path it wrote.
 */
#include "host/ScreenshotRecorder.h"

#include <cstdio>
#include <system_error>

#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "host/PngCodec.h"

namespace host {

namespace {
std::string Numbered(const char* prefix, int64_t frame) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s-%06lld.png", prefix, static_cast<long long>(frame));
    return buf;
}
}  // namespace

ScreenshotRecorder::ScreenshotRecorder(std::filesystem::path folder, int64_t everyFrames, bool atExit)
    : folder_(std::move(folder)), every_(everyFrames), atExit_(atExit) {}

void ScreenshotRecorder::Write(const std::string& name, const RenderTarget& framebuffer) {
    MakeFolders(folder_);
    std::filesystem::path file = folder_ / name;
    // The path is recorded after WritePng returns, so a write that throws leaves no entry in
    // written_.
    WritePng(file, framebuffer);
    written_.push_back(file);
}

void ScreenshotRecorder::Present(const RenderTarget& framebuffer, int64_t frame) {
    // Testing every_ first keeps the modulo from dividing by zero; with every_ at 60, frames 0, 60
    // and 120 are written.
    if (every_ > 0 && frame % every_ == 0) Write(Numbered("frame", frame), framebuffer);
}

void ScreenshotRecorder::Shutdown(const RenderTarget& framebuffer, int64_t lastFrame) {
    if (atExit_ && framebuffer.Width() > 0) Write(Numbered("exit", lastFrame), framebuffer);
}

}  // namespace host
