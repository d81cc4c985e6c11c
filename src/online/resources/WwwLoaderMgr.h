#pragma once
// The web download manager, a component of "GlobalScripts": downloads URLs (plain, or through
// the versioned archive cache), at most 100 at a time and at most one new one a frame, keeps each
// successful download for its own lifetime so that a later request for that URL is answered at
// once, and calls the requesters back in the order they asked. Two blocking calls fetch a URL's
// text or bytes in one go. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/String.h"
#include "host/Scene.h"
#include "online/resources/WwwLoaderPublisher.h"
#include "online/resources/WwwRequest.h"

namespace online {

class WwwLoaderMgr : public host::Component {
public:
    static constexpr int32_t DownLoadMaxNum = 100;

    using WwwLoaderDelegate = std::function<void(const std::shared_ptr<WwwRequest>& www)>;

    struct DownloadTask {
        String url;
        int32_t cacheVersion = -1;
        std::shared_ptr<WwwRequest> www;
        std::vector<WwwLoaderDelegate> callback;
        /// Calls the callbacks with the request, when there are any.
        void DoEventDelegate();
    };

    /// Creates the publisher and the three lists.
    void Awake() override;
    /// Starts the first waiting download while fewer than 100 run.
    void Update() override;
    /// Empties the lists.
    void OnDestroy() override;

    /// Asks for a download. A URL already downloaded calls back at once; one waiting or running
    /// adds the callback to that task (its cache version stays); a negative version is a plain
    /// download. The callback is required (ArgumentNullException).
    void Download(const String& url, int32_t cacheVersion, WwwLoaderDelegate callback);
    /// The routine of one download (started by the frame step).
    host::Routine DoDownload(std::shared_ptr<DownloadTask> task);

    /// Blocking fetches: false (text empty) or null (length 0) when the request failed.
    static bool DownLoadText(const String& url, String& text);
    static std::shared_ptr<std::vector<uint8_t>> DownLoadByte(const String& url, int32_t& length);

    const WwwLoaderPublisher& Publisher() const { return _mPubliser; }
    int32_t RequestCount() const { return static_cast<int32_t>(_mRequestList.size()); }
    int32_t DownloadingCount() const { return static_cast<int32_t>(_mDownLoadList.size()); }
    int32_t LoadedCount() const { return static_cast<int32_t>(_mLoadedList.size()); }

private:
    using TaskList = std::vector<std::shared_ptr<DownloadTask>>;  // in request order
    static std::shared_ptr<DownloadTask> Find(const TaskList& list, const String& url);
    static void Remove(TaskList& list, const DownloadTask* task);

    TaskList _mRequestList;
    TaskList _mDownLoadList;
    std::unordered_map<String, std::shared_ptr<DownloadTask>> _mLoadedList;
    WwwLoaderPublisher _mPubliser;
};

}  // namespace online
