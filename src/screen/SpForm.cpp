// The support screen: its command rows, the per-frame logic, the questions and the drawing.
#include "screen/SpForm.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "app/Canvas.h"
#include "app/UIException.h"
#include "cloud/OssManager.h"
#include "cloud/ZandelForZevode.h"
#include "core/Exception.h"
#include "core/JCalendar.h"
#include "core/JSystem.h"
#include "core/JThread.h"
#include "core/Log.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "core/ScratchPad.h"
#include "draw/Font.h"
#include "draw/Graphics.h"
#include "localisation/Language.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/OnlineSettings.h"
#include "screen/GameView.h"
#include "services/Config.h"
#include "services/ConnectionException.h"
#include "services/Dialog.h"
#include "services/Http.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/Main.h"

namespace game {

using tfw::String;

namespace {

// Pads to at least two digits: 7 gives "07", 12 stays "12", and a longer number is not cut.
String Two(int32_t v) {
    std::string s = std::to_string(v);
    if (s.size() < 2) s = "0" + s;
    return String::FromUtf8(s);
}

/// Touch kind of a list row's region.
constexpr int32_t kTouchListRow = 3;
/// The soft-key bar along the bottom of the view.
constexpr int32_t kSoftKeyBar = 40;

String Decimal(int64_t v) {
    return String::FromUtf8(std::to_string(v));
}

// std::stoi throws on text without a leading number and on values outside int; both come back as
// -1, which IsSlotRow takes for a row that is no slot.
int32_t ToInt(const String& s) {
    try {
        return std::stoi(s.ToUtf8());
    } catch (...) {
        return -1;
    }
}

}  // namespace

SpForm::SpForm() : MyFormBase(AppData::FORMID_RANK) {}

// The error is turned into text at once, so the form keeps no exception. Init offers the error row
// only when text_ is set.
SpForm::SpForm(std::exception_ptr error) : MyFormBase(AppData::FORMID_RANK) {
    if (error) text_ = ErrorText(error);
}

SpForm::~SpForm() {
    // No worker outlives the form it writes into.
    if (th_) th_->Join();
}

// Builds the text behind the error row: a first line for the failed request, if there was one,
// then the exception's kind, message and, where it has one, its status.
String SpForm::ErrorText(const std::exception_ptr& error) {
    // The request that failed last, if any: its file name without the extension and its code.
    std::string text;
    const std::string url = tfw::Http::GetErrorUrl().IsNull() ? std::string() : tfw::Http::GetErrorUrl().ToUtf8();
    if (!url.empty()) {
        // Cuts at the last slash, then at the last dot: "dir/send.php" with code 500 becomes the
        // line "send,500".
        std::string file = url.substr(url.rfind('/') == std::string::npos ? 0 : url.rfind('/') + 1);
        if (const size_t dot = file.rfind('.'); dot != std::string::npos) file = file.substr(0, dot);
        text = file + "," + std::to_string(tfw::Http::GetErrorCode()) + "\n";
    }
    // Rethrowing is the way to reach the type behind an exception_ptr. The handlers with a status
    // stand before the general ones, since the first match wins and a general one would drop the
    // status.
    try {
        std::rethrow_exception(error);
    } catch (const tfw::UIException& e) {
        text += "UIException: " + e.Message().ToUtf8() + "," + std::to_string(e.GetStatus());
    } catch (const tfw::ConnectionException& e) {
        text += "ConnectionException: " + e.Message().ToUtf8() + "," + std::to_string(e.GetStatus());
    } catch (const tfw::Exception& e) {
        std::string kind = e.TypeName();
        if (const size_t dot = kind.rfind('.'); dot != std::string::npos) kind = kind.substr(dot + 1);
        text += kind + ": " + e.Message().ToUtf8();
    } catch (const std::exception& e) {
        text += e.what();
    } catch (...) {
        text += "unknown failure";
    }
    return String::FromUtf8(text);
}

// Rebuilds the list from nothing. The ids carry the meaning: 0 to 9 are save slots, 10 to 19
// autosave slots, and the other rows are actions. AddCommand, Update and StartTransfer all go by
// them, so a new row needs an id outside the slot ranges.
bool SpForm::Init() {
    MyFormBase::Init();
    state_ = STATE_MAIN;
    ApplySoftLabels();
    commands_.clear();
    const int32_t kind = tfw::Config::APPLI_TYPE;
    const bool handset = kind == 0 || kind == 1;
    // The last digit is the slot counted from 0 while the label counts from 1: id 10 is the
    // autosave labelled 1, id 11 the one labelled 2.
    if (!handset) AddCommand(10, LT(String(u"中断ﾃﾞｰﾀ<0>"), String(u"1")));
    AddCommand(0, LT(String(u"ｾｰﾌﾞﾃﾞｰﾀ<0>"), String(u"1")));
    if (!handset) AddCommand(11, LT(String(u"中断ﾃﾞｰﾀ<0>"), String(u"2")));
    AddCommand(1, LT(String(u"ｾｰﾌﾞﾃﾞｰﾀ<0>"), String(u"2")));
    AddCommand(-1, LT(String(u"全てのﾃﾞｰﾀを送信")));
    // Only the handset profile of kind 0 keeps its data in a scratch pad.
    if (kind == 0) AddCommand(-2, LT(String(u"まるごと送信")));
    if (!text_.IsNull()) AddCommand(-3, LT(String(u"エラー内容を表示する")));
#ifndef NDEBUG
    if (tfw::Config::DEBUG && !tfw::Config::QA_BUILD) AddCommand(-4, LT(String(u"セーブデータを受信する")));
#endif
    const online::OnlineSettings::Values& online = online::OnlineSettings::Current();
    if (online.LoginConfigured() && !online.bucketEndpoint.empty())
        AddCommand(CMD_CLOUD, LT(String(u"クラウドから受信")));
    // The field numbers are those of Java's Calendar, where months count from 0, so the month
    // needs the + 1. Two keeps each part after the year two digits wide.
    const std::unique_ptr<tfw::JCalendar> c = tfw::JCalendar::GetInstance();
    date_ = Decimal(c->Get(1)) + String(u".") + Two(c->Get(2) + 1) + String(u".") + Two(c->Get(5)) +
            String(u"_") + Two(c->Get(11)) + String(u".") + Two(c->Get(12)) + String(u".") + Two(c->Get(13));
    return true;
}

// Appends a row whose columns are id, label, size, name, date and money. The number of columns is
// a signal too: a row with fewer than three has nothing to send, so Draw greys it and Update
// ignores select on it.
void SpForm::AddCommand(int32_t id, const String& str) {
    tfw::RecordStore rs = tfw::RecordStore::OpenRecordStore(AppData::RS_SYSTEM);
    const String sid = Decimal(id);
    if (id >= 0) {
        const int32_t slot = id % 10;
        const bool autosave = id >= 10;
        AppData* app = AppData::GetInstance();
        // The system save may not be loaded yet when this form opens, and it is dereferenced just
        // below.
        if (!app->sysSave_) app->InitSystemSaveData();
        const tfw::Property& sys = *app->sysSave_;
        // The entries of one kind lie side by side, so the slot is added to the first one's index;
        // the name and the money below are found the same way.
        const int32_t date = sys.ints->at(static_cast<size_t>(
            (autosave ? AppData::SYSSAVEI_AUTO1_DATE : AppData::SYSSAVEI_SAVE1_DATE) + slot));
        // A date of -1 marks an empty slot: the row stays in the list with two columns and cannot
        // be sent.
        if (date == -1) {
            commands_.push_back({sid, str});
            return;
        }
        const String& name = sys.strs->at(static_cast<size_t>(
            (autosave ? AppData::SYSSAVES_AUTO1_NAME : AppData::SYSSAVES_SAVE1_NAME) + slot));
        const String& money = sys.strs->at(static_cast<size_t>(
            (autosave ? AppData::SYSSAVES_AUTO1_MONEY : AppData::SYSSAVES_SAVE1_MONEY) + slot));
        // Saves start at record 1 and autosaves at record 3: id 1 reads record 2, id 11 reads
        // record 4.
        const int32_t size = rs.GetRecordSize(slot + (autosave ? 3 : 1));
        commands_.push_back({sid, str, Decimal(size), name, Decimal(date), money});
        return;
    }
    if (id == -1 || id == -2) {
        int64_t size = 0;
        // Row -2 adds up scratch pad areas 0 and 1. Row -1 counts area 0 alone on kind 0 and the
        // records of the system store on other kinds. Negative sizes count as 0, so they cannot
        // lower the sum.
        if (id == -2 || tfw::Config::APPLI_TYPE == 0) {
            for (int32_t area = 0; area < (id == -2 ? 2 : 1); ++area)
                size += std::max(0, tfw::ScratchPad::GetSPSize(area));
        } else {
            for (int32_t r = 0, n = rs.GetNumRecords(); r < n; ++r)
                size += std::max(0, rs.GetRecordSize(r));
        }
        // The sum is kept in 64 bits and capped here because Draw reads it back through ToInt: a
        // larger figure would come back as -1 and be shown as 1k.
        commands_.push_back({sid, str, Decimal(std::min<int64_t>(size, INT32_MAX))});
        return;
    }
    // The "-1" stands in for a size: the third column makes the row selectable, and Draw leaves
    // the figure out.
    commands_.push_back({sid, str, String(u"-1")});
}

// An empty slot counts as well, so it still gets the tall row with space for a name.
bool SpForm::IsSlotRow(size_t row) const {
    return row < commands_.size() && ToInt(commands_[row][0]) >= 0;
}

// Rounds up to whole kilobytes: 1024 bytes give 1k, 1025 give 2k, and 0 gives 0k.
String SpForm::SizeText(int32_t bytes) {
    const int32_t k = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
    return Decimal(k) + String(u"k");
}

// The labels are looked up by state_, so this has to follow each change of it.
void SpForm::ApplySoftLabels() {
    const std::vector<String>& labels = AppData::softLabels_();
    const size_t s = static_cast<size_t>(state_);
    SetSoftLabel(labels.at(static_cast<size_t>(SOFT_LABELS[s][0])),
                 labels.at(static_cast<size_t>(SOFT_LABELS[s][1])), String(), String());
}

// The upper half of the type says what is asked and the lower half holds the row, as Draw packs
// them. The answer is the selected row, whichever row the region belongs to.
int32_t SpForm::GetTouchValue(int32_t type, int32_t index) {
    if ((static_cast<uint32_t>(type) & 0xFFFF0000u) == static_cast<uint32_t>(VALUE_SELECT)) return select_;
    return MyFormBase::GetTouchValue(type, index);
}

void SpForm::SetTouchValue(int32_t type, int32_t value) {
    if ((static_cast<uint32_t>(type) & 0xFFFF0000u) == static_cast<uint32_t>(VALUE_SELECT)) {
        // Only a row the list holds can be selected.
        if (value >= 0 && value < static_cast<int32_t>(commands_.size())) select_ = value;
        return;
    }
    MyFormBase::SetTouchValue(type, value);
}

String SpForm::ToString() const {
    return String(u"SpForm:") + Decimal(state_);
}

// Asks in one of two ways, and TakeAnswer hides the difference: a pushed window is answered in a
// later frame, while the device's dialog returns its answer here and leaves it in nativeAnswer_
// for the next Update.
void SpForm::ShowDialog(const String& text, const String& buttons) {
    AppData* app = AppData::GetInstance();
    if (app->resCom_) {
        Push(text, buttons);
        if (dialog_) return;
    }
    // Opened after a failure in start-up, or no dialog window: the device's own dialog.
    const bool question = buttons.IndexOf(u'\t') >= 0;
    tfw::ui::Dialog dialog(question ? 3 : 0, LT(String(u"メッセージ")));
    dialog.SetText(text);
    const int32_t answer = dialog.Show();
    // Brings the device's button code to the windows' numbering, where 0 is the first button, yes.
    // Everything but 4 counts as no. A plain message leaves no answer behind.
    if (question) nativeAnswer_ = answer == 4 ? 0 : 1;
}

// Hands out each answer once; an empty result means nothing was asked or the question is still
// open.
std::optional<int32_t> SpForm::TakeAnswer() {
    if (nativeAnswer_) return std::exchange(nativeAnswer_, std::nullopt);
    // A window still in kNew has not had its turn yet, so it counts as open whatever IsAlive says.
    if (!dialog_ || dialog_->IsAlive() || dialog_->GetProcessMode() == tfw::FormBase::kNew)
        return std::nullopt;
    const auto* window = dynamic_cast<const MyFormBase*>(dialog_.get());
    // A window without a result gives -1, which Update treats like no, since only 0 is yes.
    const int32_t answer = window != nullptr ? window->result_ : -1;
    // Must be cleared: Update holds the transfer states still for as long as dialog_ is set.
    dialog_.reset();
    return answer;
}

// Goes straight to the device's dialog and touches neither dialog_ nor nativeAnswer_, so the
// caller can change state or close right after it and no stray answer reaches Update.
void SpForm::Notice(const String& title, const String& text) {
    notice_ = LT(text);
    tfw::ui::Dialog dialog(0, LT(title));
    dialog.SetText(notice_);
    dialog.Show();
}

void SpForm::Close() {
    // Makes a further Update of the popped form return before it handles answers, keys or the
    // worker.
    closed_ = true;
    Pop();
}

// Leaves the list for a transfer of the given row. The fields are all set on this thread before a
// worker starts; only the cloud row puts the worker off and waits for the login first.
void SpForm::StartTransfer(int32_t row) {
    send_ = row;
    task_.reset();
    taskReady_ = false;
    AppData* app = AppData::GetInstance();
    infoError_ = app->sysSave_ ? (*app->sysSave_->strs).at(AppData::SYSSAVES_ERROR) : String(u"");
    infoPlatform_ = app->platform_.IsNullOrEmpty() ? tfw::Config::GetPlatform() : app->platform_;
    taskMax_ = 0;
    taskLeft_ = 0;
    const int32_t id = ToInt(commands_.at(static_cast<size_t>(row))[0]);
    cloudReceive_ = id == CMD_CLOUD;
    state_ = id == -4 || cloudReceive_ ? STATE_RECV : STATE_SEND;
    ApplySoftLabels();
    if (cloudReceive_) {
        // The worker starts once the login has listed the account's cloud saves.
        cloud_.reset();
        recv_ = tfw::ByteArray();
        // One unit in all and one left makes Draw show (1 - 1) * 100 / 1 = 0% during the wait;
        // with taskReady_ false it would show 100%.
        taskMax_ = 1;
        taskLeft_ = 1;
        taskReady_ = true;
        // Setting the start time is what makes Update call StepCloudWait instead of polling a
        // worker.
        cloudWaitSince_ = tfw::JSystem::CurrentTimeMillis();
        return;
    }
    StartWorker();
}

// Runs once a frame during the login wait and ends it in one of three ways: a worker for the
// newest save, a notice that there is none, or the retry question after CLOUD_WAIT_MS.
void SpForm::StepCloudWait() {
    const online::OssManager* oss = online::Globals::Instance().MOssManager.get();
    if (oss && online::GameDefines::loginFinish && oss->DownLoadOssStru()) {
        cloudWaitSince_.reset();
        if (oss->ScordDic().empty()) {
            Notice(String(u"失敗"), String(u"ファイルが見つかりません。"));
            BackToList();
            return;
        }
        // The server numbers the saves as they come: the newest has the highest id.
        const online::OssManager::ScordInfo& newest = oss->ScordDic().rbegin()->second;
        const online::OssManager::OssStru& key = *oss->DownLoadOssStru();
        // Once cloud_ is set, a retry repeats the download; while it is empty, a retry goes back
        // to waiting for the login.
        cloud_ = CloudPick{newest.bucketName, newest.objKey, key.accessKeyId, key.accessKeySecret, key.securityToken};
        StartWorker();
        return;
    }
    if (tfw::JSystem::CurrentTimeMillis() - *cloudWaitSince_ < CLOUD_WAIT_MS) return;
    cloudWaitSince_.reset();
    // A timeout is reported as a failed transfer, so it gets the same log line and retry question
    // as a failed download.
    succeed_ = false;
    lastError_ = "the login listed no cloud saves in time";
    Transferred();
}

// Called after the worker has been joined, so recv_ is this thread's alone. Success closes the
// form; an empty download and a refused one both show a notice and return to the list.
void SpForm::ImportCloudSave() {
    online::ZandelForZevode& bridge = online::ZandelForZevode::GetInstance();
    if (recv_.IsNull() || recv_.Length() == 0) {
        Notice(String(u"失敗"), String(u"ファイルが見つかりません。"));
    } else {
        bridge.SaveStreamDownloadData(recv_);
        if (bridge.ChangeStreamDownloadToStorge()) {
            tfw::Log::DebugLog(String::FromUtf8("support: the cloud save was imported into save slot 1"));
            Notice(String(u"完了"), String(u"受信完了しました。"));
            Close();
            return;
        }
        installError_ = bridge.LastError();
        tfw::Log::DebugLog(String::FromUtf8("support: the cloud save was refused: " + installError_));
        Notice(String(u"失敗"), String(u"受信したデータが壊れています。"));
    }
    BackToList();
}

// Clears what one transfer leaves behind, so that the next starts without old bytes or an old
// pick. Call it only with no worker running, since it replaces recv_ and cloud_. The selected row
// stays.
void SpForm::BackToList() {
    task_.reset();
    taskReady_ = false;
    recv_ = tfw::ByteArray();
    cloud_.reset();
    cloudReceive_ = false;
    cloudWaitSince_.reset();
    state_ = STATE_MAIN;
    ApplySoftLabels();
}

void SpForm::StartWorker() {
    // An earlier thread has to finish before th_ is replaced, as replacing it destroys the old
    // object.
    if (th_) th_->Join();
    // Set before the thread starts; set later, WorkerEnded could find it false and join a worker
    // that has barely begun.
    working_ = true;
    th_ = std::make_unique<tfw::JThread>([this] { Run(); });
    th_->Start();
}

// Polls without holding up the frame: it joins only after working_ has gone false. The join also
// makes the worker's results visible here before Transferred reads them. With no thread at all it
// returns true.
bool SpForm::WorkerEnded() {
    if (!th_) return true;
    if (working_) return false;
    th_->Join();
    th_.reset();
    return true;
}

void SpForm::JoinWorkerForTest() {
    if (th_) th_->Join();
}

bool SpForm::Update() {
    MyFormBase::Update();
    if (closed_) return true;
    // One answer serves two questions: on the list, yes starts the selected row; during a transfer
    // it is the retry question, where no leads back to the list and yes repeats the step that
    // failed.
    if (const std::optional<int32_t> answer = TakeAnswer()) {
        if (state_ == STATE_MAIN) {
            if (*answer == 0) StartTransfer(select_);
        } else if (WorkerEnded()) {
            if (*answer != 0) {
                BackToList();
            } else if (cloudReceive_ && !cloud_) {
                cloudWaitSince_ = tfw::JSystem::CurrentTimeMillis();
            } else {
                StartWorker();
            }
        }
    }
    frame_ = Advance(frame_);
    const int32_t rows = static_cast<int32_t>(commands_.size());
    switch (state_) {
        case STATE_MAIN: {
            // The modulo below needs at least one row.
            if (rows == 0) break;
            // Adding rows first keeps the value from going negative: with 6 rows, up from row 0
            // gives (0 + 6 - 1) % 6 = 5, the last row.
            if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_UP)) select_ = (select_ + rows - 1) % rows;
            if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_DOWN)) select_ = (select_ + 1) % rows;
            if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_SELECT)) {
                const std::vector<String>& row = commands_.at(static_cast<size_t>(select_));
                const int32_t id = ToInt(row[0]);
                const String yesNo(u"はい\tいいえ");
                // The error row shows its text directly. It must not reach a question, because a
                // yes would hand it to StartTransfer.
                if (id == -3) {
                    canvas_->ImeOnBlock(text_, 0, 0);
                } else if (row.size() >= 3) {
                    if (id >= 0 && id <= 9)
                        ShowDialog(LT(String(u"セーブデータ<0> を送信します"), Decimal(id % 10 + 1)), yesNo);
                    else if (id >= 10 && id <= 19)
                        ShowDialog(LT(String(u"中断データ<0> を送信します"), Decimal(id % 10 + 1)), yesNo);
                    else if (id == -1)
                        ShowDialog(LT(String(u"全てのデータを送信します")), yesNo);
                    else if (id == -2)
                        ShowDialog(LT(String(u"まるごと送信します")), yesNo);
                    else if (id == -4)
                        ShowDialog(LT(String(u"セーブデータを受信します")), yesNo);
                    else if (id == CMD_CLOUD)
                        ShowDialog(LT(String(u"クラウドから受信します")), yesNo);
                }
            }
            if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) Close();
            break;
        }
        case STATE_SEND:
        case STATE_RECV:
            // The retry question is still open. Without this stop WorkerEnded, which is true once
            // th_ is gone, would let Transferred ask again every frame.
            if (dialog_) break;
            // Has to come before the WorkerEnded test: no worker exists during the login wait, and
            // that test would take it for a finished transfer.
            if (cloudWaitSince_) {
                StepCloudWait();
                break;
            }
            if (!WorkerEnded()) break;
            Transferred();
            break;
        default:
            break;
    }
    return true;
}

// Takes the outcome of a finished transfer or a timed-out wait. A failure keeps the state and
// asks, so that Update can retry with the same row.
void SpForm::Transferred() {
    const String retry(u"エラーが発生しました\nリトライしますか？");
    const String yesNo(u"はい\tいいえ");
    if (!succeed_) {
        if (cloudReceive_) tfw::Log::DebugLog(String::FromUtf8("support: the cloud save did not come: " + lastError_));
        ShowDialog(LT(retry), yesNo);
        return;
    }
    if (state_ == STATE_SEND) {
        AppData* app = AppData::GetInstance();
        // The stored error text is emptied and saved only after a successful sending, so a failed
        // one keeps it for the next try.
        if (!app->sysSave_) app->InitSystemSaveData();
        (*app->sysSave_->strs)[AppData::SYSSAVES_ERROR] = String(u"");
        app->SaveSystem();
        Notice(String(u"完了"), String(u"送信を完了しました。\nご協力ありがとうございます。\n今後もトヴラパー"
                                       u"クを宜しくお願い致します。"));
        Close();
        return;
    }
    // The cloud row shares STATE_RECV with the debug row, so it is told apart by its flag before
    // the debug branch.
    if (cloudReceive_) {
        ImportCloudSave();
        return;
    }
#ifndef NDEBUG
    if (recv_.IsNull() || recv_.Length() == 0) {
        Notice(String(u"失敗"), String(u"ファイルが見つかりません。"));
    } else if (!InstallReceived()) {
        tfw::Log::Error(String::FromUtf8("support: the received save was refused: " + installError_));
        Notice(String(u"失敗"), String(u"受信したデータが壊れています。"));
    } else {
        Notice(String(u"完了"), String(u"受信完了しました。"));
        Close();
        return;
    }
    BackToList();
#endif
}

void SpForm::Draw(tfw::ui::Graphics* g) {
    MyFormBase::Draw(g);
    if (g == nullptr || !AppData::GetInstance()->IsTopForm(this)) return;
    const int32_t ox = (240 - 240) / 2;
    int32_t gameH = 280;
    if (tfw::IApplication* a = tfw::IApplication::GetCurrentApp()) gameH = a->GetViewport()[1];
    // The sum has to match the row loop below: a slot row takes 32 + 3, another row 16 + 3. Four
    // slot rows and one other give 48 + 140 + 19 = 207.
    int32_t height = 48;
    for (size_t r = 0; r < commands_.size(); ++r)
        height += IsSlotRow(r) ? 35 : 19;
    // A long list (the cloud row, the error row) would put the closing line under the soft-key
    // bar: the screen is lifted until the line clears it.
    const int32_t lineBottom = 136 - height / 2 + height - 16 - 21 + 3 + g->GetFont().GetHeight();
    // With a view of 280 and a font height of 12, a height of 207 puts the line's bottom at 218:
    // min(20, 22) keeps the centred 20. One more plain row makes it 226 and 227, and the origin
    // rises to 13. It never goes above 0.
    const int32_t oy = std::max(0, std::min((gameH - 240) / 2, gameH - kSoftKeyBar - lineBottom));
    g->SetOrigin(ox, oy);
    const std::array<int32_t, WNDRET_BOX_END>& e =
        DrawWindow2(g, 220, height, LT(String(u"セーブデータの送信")), 6, 6, 21, 0, WNDFLAG_BOX, 0);
    const int32_t left = e[WNDRET_BOX_LEFT];
    const int32_t right = e[WNDRET_BOX_RIGHT];
    const int32_t top = e[WNDRET_BOX_TOP];
    const int32_t bottom = e[WNDRET_BOX_BOTTOM];
    using G = tfw::ui::Graphics;
    if (state_ == STATE_MAIN) {
        int32_t y = top + 6;
        for (size_t r = 0; r < commands_.size(); ++r) {
            const std::vector<String>& row = commands_[r];
            const int32_t rowH = IsSlotRow(r) ? 32 : 16;
            if (static_cast<int32_t>(r) == select_) {
                g->SetColor(200, 200, 255);
                g->FillRect(static_cast<float>(left + 4), static_cast<float>(y),
                            static_cast<float>(right - left - 8), 16.0f);
            }
            // A tap on the row selects it (a list-row region with a wider margin below and right).
            auto option = tfw::surface::TouchOption::Create(0);
            option->Margin(0, 0, 10, 10);
            // The row number travels in the lower bits of the value, which GetTouchValue and
            // SetTouchValue mask off to recognise the kind.
            GameView::AddTouch(g, kTouchListRow, left + 4, y, right - left - 8, 16,
                               VALUE_SELECT | static_cast<int32_t>(r), option);
            if (row.size() >= 3)
                g->SetColor(30, 30, 30);
            else
                g->SetColor(128, 128, 128);
            g->DrawString(row[1], static_cast<float>(left + (En() ? 13 : 30)), static_cast<float>(y),
                          G::ANCHOR_LEFT | G::ANCHOR_TOP);
            if (row.size() >= 3 && row[2] != String(u"-1"))
                g->DrawString(SizeText(ToInt(row[2])), static_cast<float>(right - 10), static_cast<float>(y),
                              G::ANCHOR_RIGHT | G::ANCHOR_TOP);
            // The second line of a slot row holds the store's name; an empty slot has no such
            // column and draws an empty text.
            if (IsSlotRow(r))
                g->DrawString(row.size() >= 4 ? row[3] : String(u""), static_cast<float>((left + right) / 2),
                              static_cast<float>(y + 16), G::ANCHOR_CENTER | G::ANCHOR_TOP);
            y += rowH + 3;
            // y already stands at the next row, so y - 2 falls into the gap of 3 between the two.
            // The last row gets no line.
            if (r + 1 < commands_.size()) {
                g->SetColor(206, 187, 153);
                g->DrawLine(static_cast<float>(left + 4), static_cast<float>(y - 2),
                            static_cast<float>(right - 4), static_cast<float>(y - 2));
            }
        }
        g->SetColor(60, 100, 200);
        g->DrawString(LT(String(u"送る内容を選んでください")), 120.0f, static_cast<float>(bottom + 3),
                      G::ANCHOR_CENTER | G::ANCHOR_TOP);
    } else {
        // The dots run in a cycle of 16 frames: none for frames 0 to 4, one to 8, two to 12, three
        // to 15.
        const int32_t m = frame_ % 16;
        const int32_t dots = m <= 4 ? 0 : m <= 8 ? 1 : m <= 12 ? 2 : 3;
        // Read once, so that the test for zero and the division use the same value.
        const int32_t max = taskMax_;
        // Before the task is ready it shows 100, and a task of no units shows 0 instead of
        // dividing by zero. With 4 units and 1 left it shows 75.
        const int32_t p = !taskReady_ ? 100 : max == 0 ? 0 : (max - taskLeft_) * 100 / max;
        String line = LT(String(state_ == STATE_SEND ? u"データの送信中" : u"データの受信中"));
        for (int32_t i = 0; i < dots; ++i)
            line = line + String(u".");
        line = line + Decimal(p) + String(u"%");
        const int32_t cy = (top + bottom) / 2;
        g->SetColor(30, 30, 30);
        g->DrawString(line, 120.0f, static_cast<float>(cy - 8), G::ANCHOR_CENTER | G::ANCHOR_TOP);
        g->DrawString(LT(String(u"電源キーを押さないでください。")), 120.0f, static_cast<float>(cy + 8),
                      G::ANCHOR_CENTER | G::ANCHOR_TOP);
    }
    // Puts the origin back so that what is drawn afterwards is not shifted by this screen's
    // offset.
    g->SetOrigin(0, 0);
}

// Gives Main a maker instead of a form, so each call builds a fresh one around the error passed
// in; a null error gives the form without an error text.
void RegisterSupportForm() {
    Main::SetSupportFormMaker([](std::exception_ptr e) -> std::shared_ptr<tfw::FormBase> {
        return std::make_shared<SpForm>(std::move(e));
    });
}

}  // namespace game
