#pragma once
// Forms and a form manager for the application frame's tests: every call is noted, and the
// answers of Init, Update and Finish can be set.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/FormManagerBase.h"

namespace apptest {

/// A shared, ordered note of calls ("Init a", "Update b", ...), safe from any thread.
class CallLog {
public:
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    }
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class TestForm : public tfw::FormBase {
public:
    TestForm(CallLog& log, std::string name, bool mainWindow = true)
        : FormBase(0), log_(log), name_(std::move(name)), mainWindow_(mainWindow) {}

    bool initAnswer = true;
    bool finishAnswer = true;
    /// Update answers false this many times before it answers true.
    int32_t updateFalseTimes = 0;
    /// Runs inside Update (push, pop, change ...).
    std::function<void()> onUpdate;
    std::function<void()> onInit;
    bool consumeBackKey = false;
    std::atomic<int32_t> updates{0};

    bool Init() override {
        log_.Add("Init " + name_);
        if (onInit) onInit();
        return initAnswer;
    }
    bool Update() override {
        ++updates;
        log_.Add("Update " + name_);
        if (onUpdate) std::exchange(onUpdate, nullptr)();
        if (updateFalseTimes > 0) {
            --updateFalseTimes;
            return false;
        }
        return true;
    }
    bool Finish() override {
        log_.Add("Finish " + name_);
        return finishAnswer;
    }
    void Draw(tfw::ui::Graphics*) override { log_.Add("Draw " + name_); }
    bool Resume() override {
        log_.Add("Resume " + name_);
        return true;
    }
    bool CheckMainWindow() override { return mainWindow_; }
    bool ProcessEvent(const tfw::AppEvent& e) override {
        log_.Add("Event " + std::to_string(static_cast<int>(e.Type)) + " " + name_);
        return false;
    }
    bool ProcessBackKey() override {
        log_.Add("Back " + name_);
        return consumeBackKey || FormBase::ProcessBackKey();
    }

private:
    CallLog& log_;
    std::string name_;
    bool mainWindow_;
};

class TestManager : public tfw::FormManagerBase {
public:
    explicit TestManager(CallLog& log) : log_(log) {}

    int32_t preUpdates = 0;
    int32_t updatedCalls = 0;
    /// The quit dialog's answer: confirmed or not.
    bool confirmQuit = false;
    int32_t quitDialogs = 0;
    std::vector<LoadingScreen> loadingScreens;

    void PreUpdate() override {
        ++preUpdates;
        FormManagerBase::PreUpdate();
    }
    void Updated() override { ++updatedCalls; }
    bool DoTerminationDialog() override {
        ++quitDialogs;
        log_.Add("QuitDialog");
        return confirmQuit;
    }

protected:
    void DrawLoadingScreen(tfw::ui::Graphics*, const LoadingScreen& screen) override {
        loadingScreens.push_back(screen);
    }

private:
    CallLog& log_;
};

}  // namespace apptest
