#pragma once
// Lines that another thread or process writes, kept for a test that waits for them: a wait is on
// the condition (a line holding a text, a number of lines), with a real-time limit.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class LineLog {
public:
    void Add(std::string line) {
        std::lock_guard<std::mutex> hold(lock_);
        lines_.push_back(std::move(line));
        changed_.notify_all();
    }
    /// No more lines will come (the writer has gone): waits end at once.
    void Close() {
        std::lock_guard<std::mutex> hold(lock_);
        closed_ = true;
        changed_.notify_all();
    }
    /// Waits for a line holding `part`; the line, or nullopt at the limit or once closed.
    std::optional<std::string> WaitFor(const std::string& part, double seconds = 180) {
        std::unique_lock<std::mutex> hold(lock_);
        std::optional<std::string> found;
        changed_.wait_for(hold, std::chrono::duration<double>(seconds), [&] {
            for (const std::string& l : lines_) {
                if (l.find(part) != std::string::npos) {
                    found = l;
                    return true;
                }
            }
            return closed_;
        });
        return found;
    }
    /// Waits for `count` lines holding `part`; how many there are then.
    int WaitForCount(const std::string& part, int count, double seconds = 180) {
        std::unique_lock<std::mutex> hold(lock_);
        int n = 0;
        changed_.wait_for(hold, std::chrono::duration<double>(seconds), [&] {
            n = 0;
            for (const std::string& l : lines_)
                n += l.find(part) != std::string::npos;
            return n >= count || closed_;
        });
        return n;
    }
    /// Waits until there are `count` lines; false at the limit or once closed short of them.
    bool WaitForLines(size_t count, double seconds) {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, std::chrono::duration<double>(seconds),
                                 [&] { return lines_.size() >= count || closed_; }) &&
               lines_.size() >= count;
    }
    /// The lines holding `part`.
    int Count(const std::string& part) {
        std::lock_guard<std::mutex> hold(lock_);
        int n = 0;
        for (const std::string& l : lines_)
            n += l.find(part) != std::string::npos;
        return n;
    }
    size_t Lines() {
        std::lock_guard<std::mutex> hold(lock_);
        return lines_.size();
    }
    std::string All() {
        std::lock_guard<std::mutex> hold(lock_);
        std::string all;
        for (const std::string& l : lines_)
            all += l + "\n";
        return all;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool closed_ = false;
};

}  // namespace testsupport
