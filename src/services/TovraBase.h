#pragma once
// The maker's service base: login state, the reserved saves the form manager carries out, the
// game-playing state and the queue of asynchronous connections.
//
// So far it holds what the application frame asks of it; the service requests, the queue and the
// line-up grow here. A program installs its own service base; without one a built-in default
// object (`TovraDummy`) answers.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/ByteArray.h"
#include "services/GameAppli.h"

namespace tfw {

class TovraBase {
public:
    /// A connection object for one batch of connections; disposed when it goes away.
    class Connection {
    public:
        virtual ~Connection() = default;
    };

    TovraBase() = default;
    virtual ~TovraBase() = default;
    TovraBase(const TovraBase&) = delete;
    TovraBase& operator=(const TovraBase&) = delete;

    /// The installed service base, else the built-in default, made on first use; never null.
    static TovraBase* GetInstance();
    /// Installs a service base (not owned; null goes back to the default).
    static void SetInstance(TovraBase* base);

    /// Marks the service base stopped.
    virtual void Finish() { finished_ = true; }
    bool IsFinished() const { return finished_; }
    /// The service base's save of its own data.
    virtual void Save() {}
    virtual void SaveAll() {}
    /// Hooks around a save made through the save recorder.
    virtual void OnSaveGameBegin() {}
    virtual void OnSaveGameEnd() {}

    /// The maker's language-pack library for the default locale, as blocks of UTF-8 lines; request
    /// errors are passed on. The built-in default has no service to ask and gives no blocks.
    virtual std::vector<ByteArray> ConnectLangPackLib() { return {}; }
    /// The maker's application line-up (both flags false: every entry). The line-up is not
    /// loaded by any service base yet, so it is empty.
    virtual std::vector<GameAppli> GetAppList(bool /*installed*/, bool /*excludeSelf*/) { return {}; }

    /// Records whether the game is being played.
    void SetGameState(bool playing);
    bool IsGamePlaying() const { return gamePlaying_; }

    /// Queues an asynchronous connection task.
    void AddAsyncConnect(std::function<void()> task);
    /// Number of queued asynchronous connection tasks.
    int32_t GetAsyncConnectNum() const;
    /// A connection object for the current batch.
    virtual std::unique_ptr<Connection> ReadyConnection();
    /// Runs the queued connection tasks of the installed service base; a failure is dropped.
    static void ExecuteAsyncConnects();

    /// Logged in to the maker's service.
    std::atomic<bool> login_{false};
    /// Pending save kind: 0 none, 1 save, 2 save all.
    std::atomic<int32_t> reserveSave{0};
    /// Reserved saves are allowed.
    std::atomic<bool> reserveSaveEnable{false};

private:
    std::atomic<bool> finished_{false};
    std::atomic<bool> gamePlaying_{false};
    mutable std::mutex taskLock_;
    std::vector<std::function<void()>> asyncConnects_;
};

}  // namespace tfw
