#pragma once
// The application object's list of delayed posts. Nothing posts to it in this program; it is
// handed out so that code written against it runs.

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tfw {

class Handler {
public:
    struct PostData {
        std::function<void()> start;
        int64_t uptimeMillis = 0;
        int64_t delayMillis = 0;
        int64_t beginTime = 0;
    };

    /// Adds a post; nothing runs it.
    void Post(PostData data) {
        std::lock_guard<std::mutex> lock(mutex_);
        posts_.push_back(std::move(data));
    }
    size_t Size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return posts_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<PostData> posts_;
    std::thread::id thread_;
};

}  // namespace tfw
