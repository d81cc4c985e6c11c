#pragma once
// The support screen: sends the chosen save records with the device name and the error log to
// the support endpoint in parts of 51,200 bytes on a worker thread, and in debug builds can
// fetch a save image from it and install it after checking every record. With the cloud saves
// set up (online.set) it also takes the newest cloud save of the player's account from the
// bucket and imports it through the cloud-save bridge (into save slot 1).
//
// Split by concern: SpForm.cpp (rows, update, dialogs, drawing), SpFormTransfer.cpp (the
// worker, the upload parts, the receive and the installation).

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"
#include "shell/MyFormBase.h"

namespace tfw {
class JThread;
}

namespace game {

class SpForm : public MyFormBase {
public:
    static constexpr int32_t STATE_MAIN = 0;
    static constexpr int32_t STATE_SEND = 1;
    static constexpr int32_t STATE_RECV = 2;
    /// Bytes of one transferred part.
    static constexpr int32_t PART_SIZE = 51200;
    /// The version sent with every request.
    static constexpr int32_t VERSION = 104;
    /// Touch kind of the list rows.
    static constexpr int32_t VALUE_SELECT = 0x20000;
    /// The command of the cloud-save receive.
    static constexpr int32_t CMD_CLOUD = -5;
    /// How long the cloud receive waits for the login's list of cloud saves, in milliseconds.
    static constexpr int64_t CLOUD_WAIT_MS = 120000;
#ifndef NDEBUG
    /// Largest save image a receive accepts; a bigger size text is refused before allocating.
    static constexpr int32_t RECV_MAX = 8 * 1024 * 1024;
#endif

    SpForm();
    /// Opened after a failure: keeps its text to show and report.
    explicit SpForm(std::exception_ptr error);
    ~SpForm() override;

    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    bool Resume() override {
        return true;
    }
    bool Finish() override {
        return true;
    }
    int32_t GetTouchValue(int32_t type, int32_t index) override;
    void SetTouchValue(int32_t type, int32_t value) override;
    tfw::String ToString() const override;

    /// Appends the command row of `id` with its label.
    void AddCommand(int32_t id, const tfw::String& str);
    /// Asks a question with tab-separated buttons (the game's dialog window, or a native one
    /// before the game's resources are loaded).
    void ShowDialog(const tfw::String& text, const tfw::String& buttons);
    /// The worker's body.
    void Run();
    /// Prepares the upload parts of row `send_`.
    void MakeSendDataTask();

    /// The error text of a failure, as the screen shows and reports it.
    static tfw::String ErrorText(const std::exception_ptr& error);
    /// The upload blob and the info text of command `id` (a slot id, or -1 for all records).
    /// A slot whose record cannot be read fails: the player chooses again.
    struct Upload {
        std::string info;
        std::vector<uint8_t> blob;
    };
    static Upload MakeUpload(int32_t id, const tfw::String& platform, const tfw::String& error);
    /// "<n>k": bytes / 1024, a remainder counting as one more.
    static tfw::String SizeText(int32_t bytes);

    /// One part still to transfer: an upload part (file name, index, bytes) or a receive range.
    struct Task {
        std::string file;
        int32_t index = 0;
        std::vector<uint8_t> bytes;
        int32_t offset = 0;
        int32_t length = 0;
    };

    // Tests ---------------------------------------------------------------------------------------
    /// Waits until a running worker has ended (the UI thread polls it otherwise).
    void JoinWorkerForTest();
    /// Starts a transfer of row `row` as the confirmed question does.
    void StartForTest(int32_t row) {
        StartTransfer(row);
    }

    int32_t frame_ = 0;
    tfw::String text_;
    tfw::String date_;
    std::atomic<bool> succeed_{false};
    int32_t state_ = STATE_MAIN;
    std::vector<std::vector<tfw::String>> commands_;
    int32_t select_ = 0;
    int32_t send_ = 0;
    /// The running worker; its end is seen through `working_`.
    std::unique_ptr<tfw::JThread> th_;
    /// Parts still to transfer; none when no transfer is prepared. The worker owns it while it runs.
    std::optional<std::vector<Task>> task_;
    tfw::ByteArray recv_;
    std::atomic<int32_t> taskMax_{0};
    std::atomic<int32_t> taskLeft_{0};
    /// The last worker failure, for the log and the tests.
    std::string lastError_;
    /// The text of the last notice shown (completion or failure).
    tfw::String notice_;
    /// Set when a received image could not be installed (the saves were left as they were).
    std::string installError_;
    /// The cloud save being received: its bucket, object key and download credentials, taken on
    /// the UI thread once the login has listed the cloud saves.
    struct CloudPick {
        tfw::String bucket, objKey, id, secret, token;
    };
    std::optional<CloudPick> cloud_;

    /// Soft labels of each state: indexes into the game's soft-label texts.
    static constexpr int32_t SOFT_LABELS[3][2] = {{0, 3}, {0, 0}, {0, 0}};

private:
    void StartTransfer(int32_t row);
    void StartWorker();
    /// The worker has ended: joined and dropped. False while it still runs.
    bool WorkerEnded();
    void ApplySoftLabels();
    void Transferred();
    /// The cloud receive in its first frames: waits for the login's cloud saves, then picks the
    /// newest and starts the worker (or fails it).
    void StepCloudWait();
    /// A cloud save came: imported through the cloud-save bridge.
    void ImportCloudSave();
    /// The list again, with whatever the last transfer prepared dropped.
    void BackToList();
    /// The answer of the open question, once it was answered (forgotten as it is read).
    std::optional<int32_t> TakeAnswer();
    void Notice(const tfw::String& title, const tfw::String& text);
    void Close();
    bool IsSlotRow(size_t row) const;
#ifndef NDEBUG
    /// Checks the whole received image, then writes its records and the slot summaries. A bad
    /// image writes nothing and says why in `installError_`.
    bool InstallReceived();
#endif

    std::atomic<bool> working_{false};
    /// `task_` holds a prepared list (what the drawing may know of it while the worker runs).
    std::atomic<bool> taskReady_{false};
    /// The error log and the device name of the info text, taken on the UI thread at the start.
    tfw::String infoError_;
    tfw::String infoPlatform_;
    std::optional<int32_t> nativeAnswer_;
    bool closed_ = false;
    /// The cloud receive waits for the login since this time (milliseconds); none: not waiting.
    std::optional<int64_t> cloudWaitSince_;
    bool cloudReceive_ = false;
};

/// Registers the support screen with the application object (the pound key on a failed frame).
void RegisterSupportForm();

}  // namespace game
