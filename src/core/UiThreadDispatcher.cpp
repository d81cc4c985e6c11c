#include "core/UiThreadDispatcher.h"

#include <mutex>

#include "core/Exception.h"

namespace tfw {

namespace {

std::mutex g_runnerMutex;
// Shared so that a running task keeps its runner alive while another thread re-installs.
std::shared_ptr<const UiThreadDispatcher::Runner> g_runner;

}  // namespace

void UiThreadDispatcher::Install(Runner runner) {
    std::shared_ptr<const Runner> next = runner ? std::make_shared<const Runner>(std::move(runner)) : nullptr;
    std::lock_guard<std::mutex> lock(g_runnerMutex);
    installed_.store(next != nullptr, std::memory_order_release);
    g_runner = std::move(next);
}

bool UiThreadDispatcher::IsInstalled() {
    std::lock_guard<std::mutex> lock(g_runnerMutex);
    return g_runner != nullptr;
}

std::any UiThreadDispatcher::Run(const UIMethod& method, bool wait) {
    std::shared_ptr<const Runner> runner;
    {
        std::lock_guard<std::mutex> lock(g_runnerMutex);
        runner = g_runner;
    }
    if (runner) return (*runner)(method, wait);
    if (wait) return method();
    // Not waiting: like the UI thread's own runner, a failure is dropped and the result is null.
    try {
        method();
    } catch (...) {
    }
    return {};
}

void UiThreadDispatcher::ThrowNullResult() {
    throw NullReferenceException("The UI task returned no value.");
}

void UiThreadDispatcher::ThrowWrongResult() {
    throw InvalidCastException("The UI task returned a value of another type.");
}

}  // namespace tfw
