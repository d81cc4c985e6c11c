#include "online/resources/WwwLoaderMgr.h"

#include <algorithm>

#include "core/Exception.h"
#include "online/Debug.h"

namespace online {

void WwwLoaderMgr::DownloadTask::DoEventDelegate() {
    for (const auto& call : callback) {
        if (call) call(www);
    }
}

void WwwLoaderMgr::Awake() {
    _mRequestList.clear();
    _mDownLoadList.clear();
    _mLoadedList.clear();
}

void WwwLoaderMgr::OnDestroy() {
    _mRequestList.clear();
    _mDownLoadList.clear();
    _mLoadedList.clear();
}

std::shared_ptr<WwwLoaderMgr::DownloadTask> WwwLoaderMgr::Find(const TaskList& list, const String& url) {
    for (const auto& task : list) {
        if (task->url == url) return task;
    }
    return nullptr;
}

void WwwLoaderMgr::Remove(TaskList& list, const DownloadTask* task) {
    list.erase(std::remove_if(list.begin(), list.end(), [task](const auto& t) { return t.get() == task; }),
               list.end());
}

void WwwLoaderMgr::Download(const String& url, int32_t cacheVersion, WwwLoaderDelegate callback) {
    if (!callback) throw tfw::ArgumentNullException("callback");
    if (auto loaded = _mLoadedList.find(url); loaded != _mLoadedList.end()) {
        callback(loaded->second->www);
        return;
    }
    std::shared_ptr<DownloadTask> task = Find(_mDownLoadList, url);
    if (!task) task = Find(_mRequestList, url);
    if (task) {
        task->callback.push_back(std::move(callback));
        return;
    }
    task = std::make_shared<DownloadTask>();
    task->url = url;
    task->cacheVersion = cacheVersion;
    task->callback.push_back(std::move(callback));
    _mRequestList.push_back(std::move(task));
}

void WwwLoaderMgr::Update() {
    if (_mDownLoadList.size() < static_cast<size_t>(DownLoadMaxNum) && !_mRequestList.empty())
        StartRoutine(DoDownload(_mRequestList.front()));
}

host::Routine WwwLoaderMgr::DoDownload(std::shared_ptr<DownloadTask> task) {
    const String url = task->url;
    Debug::Log(String("[WWW-Download:] ") + url);
    _mPubliser.NotifyLoadingName(url);
    Remove(_mRequestList, task.get());
    task->www = task->cacheVersion < 0 ? WwwRequest::Get(url) : WwwRequest::LoadFromCacheOrDownload(url, task->cacheVersion);
    _mDownLoadList.push_back(task);
    const std::shared_ptr<WwwRequest> www = task->www;
    if (www->isDone()) {
        Debug::Log(String("[WWW-Load from cache:] ") + url);
        _mLoadedList[url] = task;
    } else {
        while (!www->isDone()) {
            Debug::Log(String("[WWW-Loading:] ") + url + " " + Value(www->progress()).ToText());
            _mPubliser.NotifyProgress(url, www->progress());
            co_yield host::NextFrame{};
        }
        if (www->error().IsNullOrEmpty()) {
            Debug::Log(String("[WWW-Loaded:] ") + url);
            _mLoadedList[url] = task;
        } else {
            Debug::Log(String("[WWW-Error:] ") + www->error());
        }
    }
    _mPubliser.NotifyComplete(url, www->error());
    Remove(_mDownLoadList, task.get());
    // Copied: a callback may ask for more downloads of this URL.
    const std::vector<WwwLoaderDelegate> callbacks = task->callback;
    for (const auto& call : callbacks)
        call(www);
}

bool WwwLoaderMgr::DownLoadText(const String& url, String& text) {
    const std::shared_ptr<WwwRequest> www = WwwRequest::GetNow(url);
    if (!www->error().IsNull()) {
        text = String::Empty();
        return false;
    }
    text = www->text();
    return true;
}

std::shared_ptr<std::vector<uint8_t>> WwwLoaderMgr::DownLoadByte(const String& url, int32_t& length) {
    const std::shared_ptr<WwwRequest> www = WwwRequest::GetNow(url);
    if (!www->error().IsNull()) {
        length = 0;
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<uint8_t>>(www->bytes());
    length = static_cast<int32_t>(bytes->size());
    return bytes;
}

}  // namespace online
