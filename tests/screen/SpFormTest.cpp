// The support screen against a loopback server: its rows, the upload parts and their order, the
// "OK" check and the retry from the failed part, the error log cleared only after success, and in
// debug builds the receive, which installs only an image whose every record reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Canvas.h"
#include "cloud/ZandelForZevode.h"
#include "core/Exception.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "host/Engine.h"
#include "host/FrontEnd.h"
#include "host/HostEvent.h"
#include "host/HostLog.h"
#include "host/WebClient.h"
#include "resources/ResourceManager.h"
#include "screen/BootForm.h"
#include "screen/SpForm.h"
#include "services/Config.h"
#include "services/ConnectionException.h"
#include "services/Http.h"
#include "services/TovraPlugin.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/Main.h"
#include "support/GameStateFixture.h"
#include "support/LoopbackServer.h"

namespace shelltest {
namespace {

using game::AppData;
using game::SpForm;
using tfw::String;
using Server = testsupport::LoopbackServer;

/// The game's question window as far as the screen sees it: a result once answered.
class Question : public game::MyFormBase {
public:
    Question(String text, String buttons)
        : MyFormBase(AppData::FORMID_SUB), text(std::move(text)), buttons(std::move(buttons)) {}
    // The result is stored before the window goes to kFinishing, so whoever sees it finishing
    // already finds the answer. In these tests 0 takes the first button (send, retry) and 1
    // declines.
    void Answer(int32_t answer) {
        result_ = answer;
        SetProcessMode(kFinishing);
    }
    String text;
    String buttons;
};

// Expected texts pass through the same lookup as the game's own, so the comparisons hold whatever
// LT makes of the text.
String LT(const char16_t* text) {
    return game::MyFormBase::LT(String(text));
}

// Copies the content out, so the result can be compared with == and kept after the ByteArray is
// gone.
std::vector<uint8_t> Bytes(const tfw::ByteArray& b) {
    return {b.Data(), b.Data() + b.Length()};
}

// Runs the support screen without an engine: the tests press keys and call Update themselves, and
// uploads and receives go to a loopback server whose handler is Answer. The fields below steer
// that server's replies and must be set before the transfer they are meant for.
class SpFormTest : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        OpenRecords();
        host::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
        app = AppData::GetInstance();
        // The system records have to exist before StoreSave, SetErrorLog and Open, which read or
        // rewrite the system save.
        ASSERT_TRUE(app->CreateSystemRecords());
        app->platform_ = String(u"TestPhone");
        // The game's resources are there: questions go to the game's dialog window.
        app->resCom_ = std::make_unique<tfw::ResourceManager>();
        // The window is shared between the form, which waits on it, and `last`, through which the
        // test answers it. A null `last` therefore means that no game window was asked for.
        game::MyFormBase::SetDialogMaker([this](const String& text, const String& buttons) {
            last = std::make_shared<Question>(text, buttons);
            return last;
        });
        ASSERT_TRUE(server.Start([this](const Server::Request& r) { return Answer(r); }));
        // Follows Start because the server's address is used here. The URL already has a query, so
        // the form's own parameters must join it without losing pid, which the slot upload test
        // reads back as 88.
        tfw::Config::URL_SP = String::FromUtf8(server.Base() + "/save.php?q=1&pid=88");
        host::SetWebClient(nullptr);
    }
    void TearDown() override {
        // The form goes first, while the server and the hooks it may use are still there. The
        // dialog maker and the log sink capture this fixture, so both have to be removed before it
        // is destroyed.
        form.reset();
        server.Stop();
        host::SetWebClient(nullptr);
        game::MyFormBase::SetDialogMaker(nullptr);
        host::SetLogSink(nullptr);
        tfw::TovraPlugin::ResetForTest();
        gametest::GameStateFixture::TearDown();
    }

    // The default server: "OK" for uploads; the image for receives.
    Server::Reply Answer(const Server::Request& r) {
        // Counts every request of the whole test, across forms and transfers. The failure check
        // comes before the query is looked at, so it can hit an info part, a data part, a size
        // request or a receive part alike.
        ++served;
        if (failAt == served) return {200, Server::Bytes(failReply)};
        // A receive asks for the size first. Without a sizeText the true length is reported; with
        // one, the test can claim any length or send text that is no number.
        if (r.query.count("size"))
            return {200, Server::Bytes(sizeText.empty() ? std::to_string(image.size()) : sizeText)};
        if (r.query.count("pos")) {
            const size_t pos = std::stoul(r.query.at("pos"));
            if (pos > image.size()) return {200, Server::Bytes("NG")};
            // The last part is clipped to what is left: for an image of 60000 bytes, pos 51200 and
            // len 51200 give 8800 bytes. A pos equal to the size gives an empty part, and only one
            // beyond it gets "NG".
            const size_t len = std::min<size_t>(std::stoul(r.query.at("len")), image.size() - pos);
            std::vector<uint8_t> part(image.begin() + static_cast<long>(pos),
                                      image.begin() + static_cast<long>(pos + len));
            // Adds zero bytes at the end, so the reply is longer than what was asked for.
            part.resize(part.size() + partSkew);
            return {200, part};
        }
        return {200, Server::Bytes("OK saved")};
    }

    /// A game save of that name and money, written as `record` and stamped in the system save.
    tfw::ByteArray StoreSave(int32_t record, const char* name, int64_t money, int32_t filler = 0) {
        tfw::Property save = AppData::NewSaveImage();
        (*save.strs)[AppData::SAVES_NAME] = String::FromUtf8(name);
        (*save.lngs)[AppData::SAVEL_MONEY] = money;
        (*save.ints)[AppData::SAVEI_YEAR] = 2;
        (*save.ints)[AppData::SAVEI_MONTH] = 5;
        (*save.ints)[AppData::SAVEI_WEEK] = 1;
        // The filler only makes the record bigger, for tests that need an upload or a receive of
        // several parts.
        if (filler > 0) (*save.bins)[0] = tfw::ByteArray::New(filler);
        const tfw::ByteArray bytes = save.ToByteArray();
        tfw::RecordStore::WriteRecord(0, record, bytes);
        // Records 1 and 3 belong to slot 0, records 2 and 4 to slot 1; 3 and 4 are the autosaves.
        // Record 4 gives (4 - 1) % 2 = 1 with autosave true.
        const int32_t slot = (record - 1) % 2;
        const bool autosave = record >= 3;
        // The save is the current game only while its slot is stamped. It is dropped again so that
        // the screen opens with no game loaded, and SaveSystem then writes the stamp to storage.
        app->save_ = save;
        app->StampSlot(slot, autosave);
        app->save_.reset();
        EXPECT_TRUE(app->SaveSystem());
        return bytes;
    }

    // The list is made here from what is stored and configured at this moment, so saves, the error
    // log and the Config switches must be set before the call. A form from an earlier Open is
    // replaced.
    void Open(std::exception_ptr error = nullptr) {
        form = error ? std::make_unique<SpForm>(error) : std::make_unique<SpForm>();
        ASSERT_TRUE(form->Init());
    }
    // The first cell of a row holds its id as decimal text. The returned -1 is a missing row, not
    // the id -1, which stands for all records.
    int32_t RowOf(int32_t id) const {
        for (size_t r = 0; r < form->commands_.size(); ++r)
            if (form->commands_[r][0] == String::FromUtf8(std::to_string(id))) return static_cast<int32_t>(r);
        return -1;
    }
    void Press(int32_t key) {
        tfw::Canvas* canvas = tfw::Canvas::GetInstance();
        // No engine loop runs in these tests, so the click is turned into the frame's key state by
        // hand before the form's update looks at it.
        canvas->KeyClick(key);
        canvas->DecideKeyState();
        form->Update();
    }
    /// Chooses row of `id`, confirms, and lets the worker end and the form see it.
    void Transfer(int32_t id) {
        // Sets the selection directly instead of stepping with keys. A failing ASSERT in this
        // helper leaves only the helper; the calling test goes on.
        form->select_ = RowOf(id);
        ASSERT_GE(form->select_, 0);
        Press(tfw::Canvas::KEY_SELECT);
        ASSERT_TRUE(last);
        last->Answer(0);
        // Dropping the answered confirmation lets the caller tell it from a later question: a
        // `last` that is set after Transfer is the retry question.
        last.reset();
        Settle();
    }
    /// The worker ends and the next update handles its outcome.
    void Settle() {
        // This update sees the answer and starts the transfer. Joining the worker before the
        // second update makes the outcome independent of timing.
        form->Update();
        form->JoinWorkerForTest();
        form->Update();
    }
    // Reads the whole store back from storage, so comparing two results shows a change to any
    // record, and the index in the result is the record number.
    std::vector<std::vector<uint8_t>> Records() {
        std::vector<std::vector<uint8_t>> out;
        tfw::RecordStore rs = tfw::RecordStore::OpenRecordStore(0);
        for (int32_t r = 0; r < rs.GetNumRecords(); ++r)
            out.push_back(Bytes(rs.ReadRecord(r)));
        return out;
    }
    // A fresh AppData loads the system save again, so this returns what was really written and not
    // the text that the shared instance holds in memory.
    String StoredErrorLog() {
        AppData reader;
        EXPECT_TRUE(reader.LoadSystem());
        return (*reader.sysSave_->strs)[AppData::SYSSAVES_ERROR];
    }
    void SetErrorLog(const char16_t* text) {
        (*app->sysSave_->strs)[AppData::SYSSAVES_ERROR] = String(text);
        ASSERT_TRUE(app->SaveSystem());
    }
    bool Logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    AppData* app = nullptr;
    Server server;
    std::unique_ptr<SpForm> form;
    std::shared_ptr<Question> last;
    std::vector<std::string> log;
    // The complete image offered to a receive; its length is the reported size unless sizeText is
    // set.
    std::vector<uint8_t> image;
    std::string sizeText;
    size_t partSkew = 0;
    int served = 0;
    // Number of the request, counted from 1 in `served`, that gets failReply instead of its normal
    // answer. -1 matches none. As `served` is never set back, a later transfer has to be aimed at
    // with served + n.
    int failAt = -1;
    std::string failReply = "NG";
};

TEST_F(SpFormTest, TheRowsFollowThePlatformTheErrorAndTheDebugSwitch) {
    struct Case {
        const char* name;
        bool error;
        bool debug;
        std::vector<int32_t> ids;
    };
    // Ids 0 and 10 are the save and the autosave of the first slot, 1 and 11 those of the second,
    // and -1 is all records. -3 is there only after an error, and -4, the receive, only with the
    // debug switch on.
    const std::vector<Case> cases{
        {"plain", false, false, {10, 0, 11, 1, -1}},
        {"after an error", true, false, {10, 0, 11, 1, -1, -3}},
#ifndef NDEBUG
        {"debug", false, true, {10, 0, 11, 1, -1, -4}},
#endif
    };
    for (const Case& c : cases) {
        // The switch is global and decides the rows while the form is opened, so it is set for
        // each case before Open.
        tfw::Config::DEBUG = c.debug;
        Open(c.error ? std::make_exception_ptr(tfw::IOException("disk gone")) : nullptr);
        std::vector<int32_t> ids;
        for (const auto& row : form->commands_)
            ids.push_back(std::stoi(row[0].ToUtf8()));
        EXPECT_EQ(ids, c.ids) << c.name;
        // Empty slots cannot be chosen: id and label only.
        for (int32_t id : {10, 0, 11, 1})
            EXPECT_EQ(form->commands_[static_cast<size_t>(RowOf(id))].size(), 2u) << c.name << " " << id;
        // The all-records row has a third cell, its size, but no name, date or money, as it
        // belongs to no single save.
        EXPECT_EQ(form->commands_[static_cast<size_t>(RowOf(-1))].size(), 3u) << c.name;
        EXPECT_EQ(form->text_, c.error ? String(u"IOException: disk gone") : String()) << c.name;
    }
    // The stamp is year.MM.DD_hh.mm.ss.
    EXPECT_EQ(form->date_.Length(), 19) << form->date_.ToUtf8();
    // The date part year.MM.DD takes 4 + 1 + 2 + 1 + 2 = 10 characters, which puts the underscore
    // at index 10; with the 8 of hh.mm.ss the total is 19.
    EXPECT_EQ(form->date_.ToUtf8()[10], '_');
}

TEST_F(SpFormTest, ASavedSlotRowCarriesSizeNameDateAndMoneyAndTheListWraps) {
    const tfw::ByteArray saved = StoreSave(1, "Shop One", 12345);
    Open();
    const auto& row = form->commands_[static_cast<size_t>(RowOf(0))];
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[2],
              String::FromUtf8(std::to_string(tfw::RecordStore::OpenRecordStore(0).GetRecordSize(1))));
    EXPECT_EQ(row[3], String(u"Shop One"));
    // Year, month and week packed into one number: 2 * 10000 + 5 * 100 + 1 = 20501, from the
    // values StoreSave sets.
    EXPECT_EQ(row[4], String(u"20501"));
    EXPECT_EQ(row[5], String(u"12345"));
    const int32_t rows = static_cast<int32_t>(form->commands_.size());
    form->select_ = rows - 1;
    Press(tfw::Canvas::KEY_DOWN);
    EXPECT_EQ(form->select_, 0);
    Press(tfw::Canvas::KEY_UP);
    EXPECT_EQ(form->select_, rows - 1);
    // A grey row asks nothing.
    form->select_ = RowOf(11);
    Press(tfw::Canvas::KEY_SELECT);
    EXPECT_FALSE(last);
}

TEST_F(SpFormTest, SizesAreShownInKilobytesRoundedUp) {
    // The cases sit around a multiple of 1024: 3072 is exactly 3k, one byte more already counts as
    // 4k, and 0 stays 0 while a single byte makes 1k.
    const std::vector<std::pair<int32_t, const char16_t*>> cases{
        {0, u"0k"}, {1, u"1k"}, {3000, u"3k"}, {3072, u"3k"}, {3073, u"4k"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(SpForm::SizeText(bytes), String(text)) << bytes;
}

TEST_F(SpFormTest, TheErrorTextNamesTheFailedRequestAndTheStatus) {
    // A request that fails (nothing listens on port 1) leaves its address and code behind.
    EXPECT_THROW(tfw::Http::Connect(String(u"http://127.0.0.1:1/game/get_data.php?id=3"), tfw::ByteArray(), true, false),
                 tfw::IOException);
    // The exception given here has nothing to do with the request that failed above. The first
    // line of the text comes from what Http remembers of its last request, the second from the
    // exception.
    const String text = SpForm::ErrorText(std::make_exception_ptr(tfw::ConnectionException("link down")));
    const std::string t = text.ToUtf8();
    ASSERT_EQ(t.rfind("get_data,", 0), 0u) << t;
    const size_t nl = t.find('\n');
    ASSERT_NE(nl, std::string::npos) << t;
    // "get_data," is 9 characters long, so the code runs from index 9 to the line break. Its value
    // depends on the platform, so only its not being zero is checked.
    EXPECT_NE(std::stoi(t.substr(9, nl - 9)), 0) << t;
    EXPECT_EQ(t.substr(nl + 1), "ConnectionException: link down,-1");
    // Forgets the failed request, which would otherwise show up in the error text of a later test.
    tfw::Http::ResetForTest();
}

TEST_F(SpFormTest, TheHandsetProfileListsItsScratchPadAndSendsIt) {
    // This profile has no autosave rows, so 10 and 11 are missing, and it adds -2 for the scratch
    // pad. The setting is global and is put back to 2 at the end.
    tfw::Config::APPLI_TYPE = 0;
    Open();
    std::vector<int32_t> ids;
    for (const auto& row : form->commands_)
        ids.push_back(std::stoi(row[0].ToUtf8()));
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, -1, -2}));
    EXPECT_EQ(form->commands_[static_cast<size_t>(RowOf(-2))][2], String(u"0"));
    const SpForm::Upload up = SpForm::MakeUpload(-2, String(u"dev"), String(u""));
    EXPECT_EQ(up.info.substr(up.info.size() - 3), "all");
    // The sixth byte is 0 under this profile where the slot uploads have 2, and 0xFE is the id -2
    // as one byte.
    const std::vector<uint8_t> blob{'s', 'a', 'v', 'e', '0', 0, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(up.blob, blob);
    tfw::Config::APPLI_TYPE = 2;
}

TEST_F(SpFormTest, ASlotUploadSendsTheInfoFirstThenTheBlobAndClearsTheErrorLog) {
    const tfw::ByteArray saved = StoreSave(3, "Auto Shop", 500);
    SetErrorLog(u"boom:GameForm:");
    Open();
    Transfer(10);
    EXPECT_TRUE(form->succeed_) << form->lastError_;
    const std::vector<Server::Request> got = server.Requests();
    // The small save fits into one part, so the upload is the info and a single data part.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].query.at("ver"), "104");
    EXPECT_EQ(got[0].query.at("pid"), "88");
    EXPECT_EQ(got[0].query.at("file"), "info");
    EXPECT_EQ(got[0].query.at("index"), "0");
    EXPECT_EQ(got[0].query.at("date"), "(" + form->date_.ToUtf8() + ")");
    // The info carries the error log as it was when the parts were made; clearing it comes only
    // after the last part was accepted.
    EXPECT_EQ(std::string(got[0].body.begin(), got[0].body.end()),
              "dev=TestPhone\nver104\nerr=boom:GameForm:\nauto1");
    EXPECT_EQ(got[1].query.at("file"), "save");
    EXPECT_EQ(got[1].query.at("index"), "0");
    // The header is the five characters "save0", a 2 and the row's id, here 10. The record follows
    // behind its length.
    std::vector<uint8_t> blob{'s', 'a', 'v', 'e', '0', 2, 10};
    const uint32_t n = static_cast<uint32_t>(saved.Length());
    // Writes the length in four bytes, highest first: 300 would become 0, 0, 1, 44.
    for (int s = 24; s >= 0; s -= 8)
        blob.push_back(static_cast<uint8_t>(n >> s));
    blob.insert(blob.end(), saved.Data(), saved.Data() + saved.Length());
    EXPECT_EQ(got[1].body, blob);
    // Success: the log is cleared and written, the thanks shown, the form done.
    EXPECT_EQ(StoredErrorLog(), String(u""));
    EXPECT_EQ(form->notice_, LT(u"送信を完了しました。\nご協力ありがとうございます。\n今後もトヴラパークを宜"
                                u"しくお願い致します。"));
}

TEST_F(SpFormTest, TheAllRecordsBlobHoldsEveryRecordOfTheStore) {
    const tfw::ByteArray saved = StoreSave(2, "Two", 7);
    const SpForm::Upload up = SpForm::MakeUpload(-1, String(u"P"), String(u""));
    EXPECT_EQ(up.info, "dev=P\nver104\nerr=\nsystem");
    ASSERT_GE(up.blob.size(), 7u);
    // The id -1 as one byte marks a blob that holds all records instead of one.
    EXPECT_EQ(up.blob[6], 0xFF);
    // Record by record, each length-prefixed, to the end of the blob.
    const auto records = Records();
    // Starts behind the 7 header bytes. Each step moves by the 4 length bytes and the record
    // itself.
    size_t at = 7;
    for (const auto& r : records) {
        ASSERT_LE(at + 4, up.blob.size());
        const uint32_t n = (uint32_t{up.blob[at]} << 24) | (uint32_t{up.blob[at + 1]} << 16) |
                           (uint32_t{up.blob[at + 2]} << 8) | up.blob[at + 3];
        EXPECT_EQ(std::vector<uint8_t>(up.blob.begin() + static_cast<long>(at + 4),
                                       up.blob.begin() + static_cast<long>(at + 4 + n)),
                  r);
        at += 4 + n;
    }
    // Ending exactly at the blob's end shows that nothing follows the last record; a record too
    // many in the blob would leave bytes over.
    EXPECT_EQ(at, up.blob.size());
}

TEST_F(SpFormTest, PartsAreCutAt51200Bytes) {
    // The blob is 7 header bytes, a 4-byte length and the record.
    struct Case {
        int32_t blob;
        std::vector<size_t> parts;
    };
    for (const Case& c : {Case{51200, {51200}}, Case{51201, {51200, 1}}}) {
        // Taking off the 7 + 4 bytes in front of the record makes the blob exactly as long as
        // wanted: 51201 needs a record of 51190 bytes. The record is no real save, so the slot's
        // date is set by hand instead of through StoreSave.
        const std::vector<uint8_t> record(static_cast<size_t>(c.blob - 11), 7);
        tfw::RecordStore::WriteRecord(0, 1, tfw::ByteArray::CopyOf(record));
        (*app->sysSave_->ints)[AppData::SYSSAVEI_SAVE1_DATE] = 10101;
        Open();
        // Skips the dialog and the worker: with the row and the state set by hand, the parts are
        // built but not sent, and task_ can be looked at whole.
        form->send_ = RowOf(0);
        form->state_ = SpForm::STATE_SEND;
        form->MakeSendDataTask();
        ASSERT_TRUE(form->task_);
        const auto& parts = *form->task_;
        ASSERT_EQ(parts.size(), c.parts.size() + 1) << c.blob;
        EXPECT_EQ(parts[0].file, "info");
        for (size_t i = 0; i < c.parts.size(); ++i) {
            EXPECT_EQ(parts[i + 1].file, "save");
            // Data parts are numbered from 0 on their own; the info in front of them is not
            // counted. taskMax_ does count it.
            EXPECT_EQ(parts[i + 1].index, static_cast<int32_t>(i));
            EXPECT_EQ(parts[i + 1].bytes.size(), c.parts[i]) << c.blob << " part " << i;
        }
        EXPECT_EQ(form->taskMax_, static_cast<int32_t>(parts.size()));
    }
}

TEST_F(SpFormTest, AFailedPartIsRetriedFromItselfAndTheLogStaysUntilSuccess) {
    // Info and four data parts; the third request is answered without "OK".
    StoreSave(1, "Big", 1, 51200 * 3 + 100);
    SetErrorLog(u"old failure");
    // The info is request 1 and data part 0 is request 2, so request 3 is data part 1.
    failAt = 3;
    Open();
    Transfer(0);
    EXPECT_FALSE(form->succeed_);
    EXPECT_EQ(form->state_, SpForm::STATE_SEND);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text, LT(u"エラーが発生しました\nリトライしますか？"));
    EXPECT_EQ(StoredErrorLog(), String(u"old failure"));
    // Sending stops at the refused part; the two behind it were not tried.
    ASSERT_EQ(server.Requests().size(), 3u);
    // Of five parts the two accepted ones are gone. The refused one is still at the front, so a
    // retry begins with it.
    ASSERT_EQ(form->task_->size(), 3u);
    server.ClearRequests();
    // failAt can stay at 3: three requests were served, so the retry starts with the fourth and is
    // no longer refused.
    last->Answer(0);
    last.reset();
    Settle();
    EXPECT_TRUE(form->succeed_) << form->lastError_;
    const auto again = server.Requests();
    ASSERT_EQ(again.size(), 3u);
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].query.at("file"), "save");
        // The retry sends data parts 1, 2 and 3 and neither the info nor part 0 again.
        EXPECT_EQ(again[i].query.at("index"), std::to_string(i + 1));
    }
    EXPECT_EQ(StoredErrorLog(), String(u""));
}

TEST_F(SpFormTest, EveryFailureAsksToRetryAndNoDropsThePartsAndKeepsTheLog) {
    struct Case {
        const char* name;
        std::string reply;  // answer of the first request
        bool stopServer;
    };
    // The case without a server has to come last, because the server is stopped for it and not
    // started again.
    for (const Case& c : {Case{"not OK", "ERROR", false}, Case{"NG", "NG", false}, Case{"empty", "", false},
                          Case{"no server", "", true}}) {
        // `served` runs on from case to case, so the first request of this one is served + 1.
        failAt = served + 1;
        failReply = c.reply;
        if (c.stopServer) server.Stop();
        SetErrorLog(u"kept");
        Open();
        Transfer(-1);
        EXPECT_FALSE(form->succeed_) << c.name;
        ASSERT_TRUE(last) << c.name;
        // Answers no. One update is then enough to return to the list, as no new worker is
        // started.
        last->Answer(1);
        last.reset();
        form->Update();
        EXPECT_EQ(form->state_, SpForm::STATE_MAIN) << c.name;
        EXPECT_FALSE(form->task_) << c.name;
        EXPECT_EQ(StoredErrorLog(), String(u"kept")) << c.name;
    }
}

TEST_F(SpFormTest, AnUnreadableChosenSlotFailsWithoutSendingAnything) {
    StoreSave(1, "One", 1);
    Open();
    // The record file is damaged after the list was made: the upload falls back to every record,
    // which meets the same damaged record, so nothing at all is sent.
    WriteFile(RecordFolder() / tfw::RecordStore::RecordName(0, 1).ToUtf8(), {1, 2, 3});
    Transfer(0);
    EXPECT_FALSE(form->succeed_);
    EXPECT_TRUE(server.Requests().empty());
    // Transfer dropped the confirmation, so this is the retry question: a failure while the parts
    // are being made ends like one on the line.
    ASSERT_TRUE(last);
}

TEST_F(SpFormTest, BeforeTheGameResourcesTheDeviceDialogAsksAndItsNoChangesNothing) {
    // Without the resources the question does not go through the dialog maker, which is why `last`
    // stays null below.
    app->resCom_.reset();
    Open();
    form->select_ = RowOf(-1);
    Press(tfw::Canvas::KEY_SELECT);
    EXPECT_FALSE(last);
    form->Update();  // the device answers no when nobody is asked
    EXPECT_EQ(form->state_, SpForm::STATE_MAIN);
    form->JoinWorkerForTest();
    EXPECT_TRUE(server.Requests().empty());
}

#ifndef NDEBUG

// Receives need the extra row -4, so the debug switch is turned on after the base setup and before
// any Open.
class SpFormReceive : public SpFormTest {
protected:
    void SetUp() override {
        SpFormTest::SetUp();
        tfw::Config::DEBUG = true;
    }
    // Builds an image in the layout that the uploads use, so a kind of -1 becomes the byte 0xFF.
    // The records are not checked, which lets the tests pack broken ones.
    std::vector<uint8_t> Image(int8_t kind, const std::vector<std::vector<uint8_t>>& records) {
        std::vector<uint8_t> out{'s', 'a', 'v', 'e', '0', 2, static_cast<uint8_t>(kind)};
        for (const auto& r : records) {
            const uint32_t n = static_cast<uint32_t>(r.size());
            for (int s = 24; s >= 0; s -= 8)
                out.push_back(static_cast<uint8_t>(n >> s));
            out.insert(out.end(), r.begin(), r.end());
        }
        return out;
    }
};

TEST_F(SpFormReceive, AHeadedSlotImageIsInstalledAsSaveSlotOne) {
    // Made elsewhere: a save of another store, sent as autosave 1 (kind 10).
    const tfw::ByteArray theirs = StoreSave(4, "Their Shop", 987654, 60000);
    const std::vector<uint8_t> theirBytes = Bytes(theirs);
    // Empties the record again, so that the save is found only in the image and cannot be mistaken
    // for one already in the store.
    tfw::RecordStore::WriteRecord(0, 4, tfw::ByteArray::New(0));
    image = Image(10, {theirBytes});
    Open();
    Transfer(-4);
    EXPECT_TRUE(form->succeed_) << form->lastError_;
    // Two parts of the image were asked for after the size.
    const auto got = server.Requests();
    // The image is 7 + 4 bytes and a record of more than 60000, which takes one size request and
    // two parts. The second part asks only for the bytes that are left, not for a full 51200.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].query.at("pos"), "0");
    EXPECT_EQ(got[1].query.at("len"), "51200");
    EXPECT_EQ(got[2].query.at("pos"), "51200");
    EXPECT_EQ(got[2].query.at("len"), std::to_string(image.size() - 51200));
    // Record 1 is the target although the image's kind is 10: the kind tells what was sent, not
    // where it goes.
    EXPECT_EQ(Records()[1], theirBytes);
    AppData reader;
    ASSERT_TRUE(reader.LoadSystem());
    EXPECT_EQ((*reader.sysSave_->strs)[AppData::SYSSAVES_SAVE1_NAME], String(u"Their Shop"));
    EXPECT_EQ((*reader.sysSave_->strs)[AppData::SYSSAVES_SAVE1_MONEY], String(u"987654"));
    EXPECT_EQ((*reader.sysSave_->ints)[AppData::SYSSAVEI_SAVE1_DATE], 20501);
    EXPECT_EQ(form->notice_, LT(u"受信完了しました。"));
    // The cloud-save bridge kept the image as it came.
    online::ZandelForZevode& bridge = online::ZandelForZevode::GetInstance();
    ASSERT_TRUE(bridge.HasDownloadData());
    EXPECT_EQ(online::ZandelForZevode::GameRecordsOf(tfw::ByteArray(image)).at(0).second.Span().size(),
              theirBytes.size());
    // The bridge is one shared instance; its download is dropped so that later tests do not find
    // it.
    bridge.ResetForTest();
}

TEST_F(SpFormReceive, AnAllRecordsImageReplacesEachRecordAndItsSummary) {
    StoreSave(1, "Mine", 1);
    // Taken before the second save is stored, so the entry for record 2 is put in separately.
    // Record and date are then wiped in the store, and both can come back only through the image.
    std::vector<std::vector<uint8_t>> records = Records();
    const tfw::ByteArray theirs = StoreSave(2, "Theirs", 2);
    records[2] = Bytes(theirs);
    tfw::RecordStore::WriteRecord(0, 2, tfw::ByteArray::New(0));
    (*app->sysSave_->ints)[AppData::SYSSAVEI_SAVE2_DATE] = -1;
    ASSERT_TRUE(app->SaveSystem());
    image = Image(-1, records);
    Open();
    Transfer(-4);
    EXPECT_TRUE(form->succeed_) << form->lastError_;
    EXPECT_EQ(Records()[2], records[2]);
    EXPECT_EQ((*app->sysSave_->strs)[AppData::SYSSAVES_SAVE2_NAME], String(u"Theirs"));
    EXPECT_EQ((*app->sysSave_->ints)[AppData::SYSSAVEI_SAVE2_DATE], 20501);
}

TEST_F(SpFormReceive, EveryBadReplyLeavesTheSavesUntouched) {
    StoreSave(1, "Mine", 1);
    // A valid save, so that each case below is refused for its one named defect and not for the
    // record.
    const std::vector<uint8_t> good = Bytes(AppData::NewSaveImage().ToByteArray());
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        std::string size;
        size_t skew;
        int failAt;
    };
    std::vector<uint8_t> cut = Image(0, {good});
    cut.pop_back();
    std::vector<uint8_t> trailing = Image(0, {good});
    trailing.push_back(0);
    // Request 1 is the size, so a failAt of 2 refuses the first part. In "short part" the claimed
    // size is one more than the image, and the clipped reply ends a byte early; in "long part" the
    // skew adds one.
    const std::vector<Case> cases{
        {"NG part", Image(0, {good}), "", 0, 2},
        {"bad size text", Image(0, {good}), "12x", 0, -1},
        {"negative size", Image(0, {good}), "-5", 0, -1},
        {"huge size", Image(0, {good}), "999999999", 0, -1},
        {"short part", Image(0, {good}), std::to_string(Image(0, {good}).size() + 1), 0, -1},
        {"long part", Image(0, {good}), "", 1, -1},
        {"record runs past the end", cut, "", 0, -1},
        {"bytes after the record", trailing, "", 0, -1},
        {"record is not a save", Image(0, {{1, 2, 3, 4}}), "", 0, -1},
        {"too few records", Image(-1, {good}), "", 0, -1},
        {"header-less garbage", Server::Bytes("garbage that is no save"), "", 0, -1},
    };
    const auto before = Records();
    const tfw::Property sysBefore = *app->sysSave_;
    for (const Case& c : cases) {
        image = c.image;
        sizeText = c.size;
        partSkew = c.skew;
        failAt = c.failAt < 0 ? -1 : served + c.failAt;
        failReply = "NG";
        Open();
        Transfer(-4);
        // Only a failed transfer asks to retry. An image that arrived whole but does not read goes
        // back to the list without a question, so `last` may be null here.
        if (last) {  // a transfer failure: the retry question, answered no
            last->Answer(1);
            last.reset();
            form->Update();
        }
        EXPECT_EQ(form->state_, SpForm::STATE_MAIN) << c.name;
        EXPECT_EQ(Records(), before) << c.name;
        EXPECT_TRUE(*app->sysSave_ == sysBefore) << c.name;
    }
}

TEST_F(SpFormReceive, AnEmptyImageIsNotFoundAndReturnsToTheList) {
    // Answer then reports a size of 0. That counts as a finished transfer with its own notice and
    // not as an error, so succeed_ is true though nothing is installed.
    image.clear();
    const auto before = Records();
    Open();
    Transfer(-4);
    EXPECT_TRUE(form->succeed_);
    EXPECT_EQ(form->notice_, LT(u"ファイルが見つかりません。"));
    EXPECT_EQ(form->state_, SpForm::STATE_MAIN);
    EXPECT_EQ(Records(), before);
}

#endif

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

/// The boot form without its loader thread: only the system save of its start.
class QuietBoot : public game::BootForm {
public:
    bool Init() override {
        // Names MyFormBase to step over BootForm's own Init and the loader it starts. The system
        // save is still begun, as the boot form would have done.
        MyFormBase::Init();
        apdat_->StartSystemSave();
        return true;
    }
};

/// A frame whose update fails, with the pound key held: the registered support screen opens.
class Failing : public game::MyFormBase {
public:
    Failing() : MyFormBase(AppData::FORMID_TITLE) {}
    bool Update() override {
        // The first two updates pass, which gives the test frames in which to press the pound key
        // before the third one throws.
        if (++updates_ >= 3) throw tfw::InvalidOperationException("boom");
        return true;
    }
    int updates_ = 0;
};

// Hands out one batch of events for each poll, in order, and nothing once the batches are used up.
// Events that must fall into different frames go into separate batches.
class KeyFeed : public host::IFrontEnd {
public:
    void PollEvents(int64_t, std::vector<host::HostEvent>& out) override {
        if (frames.empty()) return;
        for (auto& e : frames.front())
            out.push_back(e);
        frames.erase(frames.begin());
    }
    std::vector<std::vector<host::HostEvent>> frames;
};

class SpFormScreen : public gametest::GameStateFixture {
protected:
    void TearDown() override {
        // The engine is attached to `app` and polls `feed`, so it is shut down and destroyed
        // before either goes. It is null if the test stopped before making it.
        if (engine) engine->Shutdown();
        engine.reset();
        app.reset();
        tfw::TovraPlugin::ResetForTest();
        gametest::GameStateFixture::TearDown();
    }
    // Stops at the first frame that the engine reports as its last, so a true result means that
    // all n frames ran.
    bool Run(int n) {
        for (int i = 0; i < n; ++i)
            if (!engine->RunFrame()) return false;
        return true;
    }
    KeyFeed feed;
    std::unique_ptr<game::Main> app;
    std::unique_ptr<host::Engine> engine;
};

TEST_F(SpFormScreen, APoundKeyFailureOpensTheSupportScreenWhichDrawsItsList) {
    // The support screen has to be registered before the failure, or the engine would have no form
    // to open for it.
    game::RegisterSupportForm();
    host::EngineSettings s;
    s.width = 240;
    s.height = 280;
    s.dataRoot = root_ / "engine";
    engine = std::make_unique<host::Engine>(std::move(s));
    engine->AddFrontEnd(&feed);
    app = std::make_unique<game::Main>();
    engine->Attach(*app);
    auto boot = std::make_shared<QuietBoot>();
    AppData::GetInstance()->frmBoot_ = boot;
    game::FormManager::GetInstance()->ChangeCurrentForm(boot, false);
    ASSERT_TRUE(Run(2));
    game::FormManager::GetInstance()->Push(std::make_shared<Failing>());
    ASSERT_TRUE(Run(1));
    host::HostEvent pound;
    pound.type = host::HostEventType::KeyDown;
    pound.key = '#';
    // Only the key down is sent and no key up follows, so the key is still held when the update
    // throws.
    feed.frames.push_back({pound});
    ASSERT_TRUE(Run(6));
    // The cast gives null if another form is on top, which the next check reports.
    auto* form = dynamic_cast<SpForm*>(game::FormManager::GetInstance()->GetTopForm().get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ToString(), String(u"SpForm:0"));
    EXPECT_TRUE(form->text_.StartsWith(u"InvalidOperationException: boom")) << form->text_.ToUtf8();
    // The first row is selected: its light blue bar is on the screen.
    int bar = 0;
    const host::RenderTarget& fb = engine->Framebuffer();
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 240; ++x) {
            const host::Color32 c = fb.At(x, y);
            if (c.r == 200 && c.g == 200 && c.b == 255) ++bar;
        }
    // Asks for a good number of pixels, so that a few of the same colour elsewhere do not pass for
    // the bar.
    EXPECT_GT(bar, 100);
    // Drawing changes nothing of the form's state.
    const int32_t select = form->select_;
    const int32_t state = form->state_;
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(form->select_, select);
    EXPECT_EQ(form->state_, state);

    // A tap on the second row selects it: the first row (a slot) is 32 high and 3 apart.
    int top = -1, left = -1;
    // Scans row by row from the top, so the first match is the top left corner of the selected
    // row's bar.
    for (int y = 0; y < 280 && top < 0; ++y)
        for (int x = 0; x < 240; ++x) {
            const host::Color32 c = fb.At(x, y);
            if (c.r == 200 && c.g == 200 && c.b == 255) {
                top = y;
                left = x;
                break;
            }
        }
    ASSERT_GE(top, 0);
    for (host::HostEventType type : {host::HostEventType::PointerDown, host::HostEventType::PointerUp}) {
        host::HostEvent tap;
        tap.type = type;
        tap.x = left + 40;
        // The second row starts 32 + 3 = 35 below the first; 8 more puts the tap inside it and not
        // on its edge.
        tap.y = top + 35 + 8;
        // Down and up go into separate batches and so reach the form in different frames, as a
        // real tap does. The four frames below leave room for both and for the form's reaction.
        feed.frames.push_back({tap});
    }
    ASSERT_TRUE(Run(4));
    EXPECT_EQ(form->select_, 1);
}

}  // namespace
}  // namespace shelltest
