#pragma once
// The transmission screen: a modal screen that runs one piece of work (as a rule a web request)
// on a worker thread while it shows a turning indicator and "Transmission", then closes, shows
// the error text in a dialog when the work failed, and hands the outcome to a result operation
// on the UI thread.
//
// The worker belongs to the screen: when the screen is finished while the work still runs (every
// form removed, the program's end), its requests are cancelled, its sleeps woken and the screen
// waits for it, serving the UI tasks it waits for, so no work outlives the screen it writes into.

#include <any>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>

#include "core/Object.h"
#include "core/String.h"
#include "shell/MyFormBase.h"

namespace tfw {
class JThread;
}

namespace game {

class HttpForm : public MyFormBase {
public:
    static constexpr int32_t FORMID_HTTP = 909;
    static constexpr int32_t THSTATE_NONE = 0;
    static constexpr int32_t THSTATE_RUN = 1;
    static constexpr int32_t THSTATE_SUCCESS = 2;
    static constexpr int32_t THSTATE_FAILURE = 3;

    /// The outcome of one transmission: the values the work leaves for the result operation (no
    /// key is predefined) and how it ended.
    class ResultData : public tfw::Object {
    public:
        /// Stores a value, replacing one under the same key.
        void Add(const tfw::String& key, std::any data) { data_[key] = std::move(data); }
        /// The value, empty when there is none.
        std::any Get(const tfw::String& key) const;
        bool HasKey(const tfw::String& key) const { return data_.count(key) != 0; }
        /// The (key, value) pairs.
        const std::map<tfw::String, std::any>& Entries() const { return data_; }

        /// The error that ended the work; null when it succeeded.
        const std::exception_ptr& Exception() const { return exception_; }
        void SetException(std::exception_ptr e) { exception_ = std::move(e); }
        /// The error text shown to the player; null until a failure sets it.
        const tfw::String& Error() const { return error_; }
        void SetError(const tfw::String& error) { error_ = error; }
        bool Succeed() const { return succeed_; }
        void SetSucceed(bool succeed) { succeed_ = succeed; }

    private:
        std::map<tfw::String, std::any> data_;
        std::exception_ptr exception_;
        tfw::String error_;
        bool succeed_ = false;
    };

    /// The work and the result operation: the screen and its result data.
    using HttpMethod = std::function<void(HttpForm& form, ResultData& data)>;

    /// A screen (id 909) that runs `connectMethod` (none: it succeeds at once) and then
    /// `resultMethod` (may be none). The caller pushes it over its own screen.
    HttpForm(HttpMethod connectMethod, HttpMethod resultMethod);
    ~HttpForm() override;

    /// On failure, show the error text in a dialog and do not run the result operation; true at
    /// construction. Turn it off before the screen is initialised.
    bool ProcessError() const { return processError_; }
    void SetProcessError(bool on) { processError_ = on; }
    /// Replace the work or the result operation; they take effect when the screen reaches the
    /// step that runs them (the start of the worker, the outcome's update).
    void SetConnectMethod(HttpMethod method) { connectMethod_ = std::move(method); }
    void SetResultMethod(HttpMethod method) { resultMethod_ = std::move(method); }

    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    bool Finish() override;
    /// A pop-up: not drawn while covered, and it takes the back key while the work runs.
    bool CheckMainWindow() override { return false; }
    tfw::String ToString() const override { return tfw::String(u"HttpForm"); }

    /// The worker's body.
    void Run();
    /// The transmission indicator: the framework pack's ring with its turning spinner at the
    /// middle of the game view, and "Transmission" with 0 to 3 full stops over it.
    static void DrawConnect(tfw::ui::Graphics* g);
    /// "Transmission" and the full stops of frame `frame`: one more every fourth frame, none again
    /// after three.
    static tfw::String ConnectText(int32_t frame);
    /// The spinner's angle in degrees in frame `frame`: 30 more every second frame.
    static int32_t ConnectAngle(int32_t frame) { return (frame / 2) * 30; }
    /// Stops the worker of every transmission screen still running (the program's end).
    static void StopAll();

    int32_t ThreadState() const { return threadState_.load(std::memory_order_acquire); }
    /// The result data; null before the screen was initialised.
    const ResultData* Result() const { return resultData_.get(); }

private:
    /// Cancels the running work, waits for the worker and joins it; nothing without one.
    void StopWorker();

    HttpMethod connectMethod_;
    HttpMethod resultMethod_;
    /// The work as it stood when the worker started; the worker's alone while it runs.
    HttpMethod work_;
    std::atomic<int32_t> threadState_{THSTATE_NONE};
    std::unique_ptr<tfw::JThread> thread_;
    std::unique_ptr<ResultData> resultData_;
    bool processError_ = true;
    std::atomic<bool> cancel_{false};
};

}  // namespace game
