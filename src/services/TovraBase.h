#pragma once
// The maker's service base: the one service object of the process. It holds what the login
// service hands out (user id, friend id, package id, latest version), the login state, the access
// counters, the queue of requests that are retried later, the maker's app list, whether a game is
// played, and the reserved save that the form manager carries out. The game's subclass fills the
// hooks and registers itself; until it does, GetInstance hands out a do-nothing object.
//
// A request is named by a CGI name ("login.php" followed by MakeQuery pieces); MakeUrl turns it
// into a signed URL on one of the configured hosts, and it goes out through request batching, the
// calling thread's readied connection object or the HTTP pool. The hosts and the query key are
// settings (Config::TOVRA_*), empty by default, so no request leaves the machine until a build
// sets them. The signing is obfuscation that the server checks, not security.
//
// The retry queue is the process's, whichever service object queues or runs it, and is kept in
// the data folder ("app/connect.bin" of the files medium) from the moment a request is queued
// until the server takes it, so an exit loses none.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"
#include "services/GameAppli.h"
#include "services/HttpObject.h"
#include "services/PaymentDataRecord.h"

namespace tfw {

class InputStream;
class OutputStream;

class TovraBase {
public:
    /// One named count sent to the counter services.
    struct AccessCount {
        String name_;
        int64_t value_ = 0;
        /// The name, "+" unless the value is negative, and the value: "shop+3".
        String ToString() const;
    };

    /// One queued request.
    struct ConnectTask {
        /// The signed URL, made when the request was queued.
        String url_;
        /// The POST body, or null.
        ByteArray send_;
        /// Clock time (ClockTime) when it was queued.
        int64_t time_ = 0;
        /// Attempts made so far.
        int32_t count_ = 0;
        /// After a failure it is given up at this many whole days old; -1 never; at most 100.
        int32_t dayMax_ = -1;
        /// After a failure it is given up once count_ reaches this; -1 never; at most 100.
        int32_t countMax_ = -1;
        friend bool operator==(const ConnectTask&, const ConnectTask&) = default;
    };

    /// A request object readied for the calling thread's requests (retry off). While one is
    /// readied, that thread's requests through the service base use it; other threads keep using
    /// the HTTP pool. It leaves its thread's stack when disposed or destroyed.
    class ConnectObject : public HttpObject {
    public:
        explicit ConnectObject(TovraBase* base);
        ~ConnectObject() override;
        /// Leaves the stack of the thread that readied it; later calls do nothing.
        void Dispose();
        TovraBase* const base_;

    private:
        friend class TovraBase;
        std::thread::id thread_;
        bool disposed_ = false;
    };

    /// A request of a batch with its stored reply.
    struct ConnectCommand {
        ConnectCommand(String url, String decodeUrl, ByteArray send)
            : url_(std::move(url)), decodeUrl_(std::move(decodeUrl)), send_(std::move(send)) {}
        /// Same URL, and both bodies null or both present with the same bytes.
        bool Equals(const String& url, const ByteArray& send) const;
        String url_;
        String decodeUrl_;
        ByteArray send_;
        /// The whole stored reply (status bytes included); null when none or already used.
        ByteArray result_;
    };

    /// Attempts per payment mode (1 get, 2 add, 3 unused by callers).
    static constexpr std::array<int32_t, 4> CONNECT_TRY = {1, 2, 3, 1};
    /// Where the retry queue is kept on the files medium.
    static constexpr const char* kConnectTaskFile = "app/connect.bin";

    virtual ~TovraBase();
    TovraBase(const TovraBase&) = delete;
    TovraBase& operator=(const TovraBase&) = delete;

    // Registration ----------------------------------------------------------------------------
    /// The registered service object; else the do-nothing one, made (and its app list loaded) on
    /// the first call. Never null.
    static TovraBase* GetInstance();
    /// Registers a service object (not owned); null goes back to the do-nothing one.
    static void SetInstance(TovraBase* base);

    // Hooks ------------------------------------------------------------------------------------
    virtual void OnInit() {}
    virtual void OnStart() {}
    /// The service object's own data from / to the stream handed over.
    virtual void OnLoad(InputStream& /*in*/) {}
    virtual void OnWrite(OutputStream& /*out*/) {}
    virtual void OnNewGame(bool /*take*/) {}
    /// The service object's part of a game save.
    virtual void OnLoadGame(InputStream& /*in*/) {}
    virtual void OnWriteGame(OutputStream& /*out*/) {}
    /// Clears the started flag.
    virtual void Finish() { start_ = false; }
    /// Logs in to the maker's service; see the .cpp for how a failure is reported.
    virtual bool ConnectLogin(bool enforce, bool retry);
    /// Sends the access and user counters (nothing before a login).
    virtual void ConnectAccessCounter();
    /// The step after each request with auto-login: the push id, the counters, the retry queue.
    /// Never fails.
    virtual void Connected(const String& cgi, const ByteArray& send, bool split);
    /// Once per frame, from the form manager.
    virtual void Update() {}
    /// The service state's save (the game's subclass saves the system save); nothing here.
    virtual void Save() {}
    /// The service state's and the game's save; nothing here.
    virtual void SaveAll() {}
    virtual void OnSaveGameBegin() {}
    virtual void OnSaveGameEnd() {}
    /// Rewrites a game-service URL before its query is signed; unchanged here.
    virtual String Proc_changeUrl(const String& url, const String& cgi);

    // Reserved saves, game state, identity ------------------------------------------------------
    /// Raises the request to 2 (all) or 1; a lower request never replaces a higher one.
    void SetReserveSave(bool all);
    void SetReserveSaveEnable(bool enable) { reserveSaveEnable = enable; }
    /// Records whether a game is played; a change cancels or schedules the notifications.
    void SetGameState(bool playing);
    bool IsGamePlaying() const { return isPlaying_.load(); }
    String GetUserId() const;
    bool CheckUserId() const { return !GetUserId().IsNullOrEmpty(); }
    String GetFriendId() const;
    int32_t GetPkgId() const { return pkgId_.load(); }
    /// The version the login reported, else the app's own.
    int32_t GetLatestVersion() const;
    bool IsLogin() const { return login_.load(); }
    /// The device reaches a network.
    virtual bool CheckNetwork() const;
    /// The start progress in percent (0 to 100, never decreasing).
    int32_t GetSystemStartProgress() const { return prgStart_[0].load(); }
    std::vector<String> GetArguments() const;
    std::vector<int32_t> GetArgumentsInt() const;
    int32_t GetAccountType() const { return accountType_.load(); }

    /// Where the settings do not decide: the game-service host (empty: Config::TOVRA_HOST), the
    /// app's version, how a failed login is reported (0 quietly, 1 only without a network, 2 or
    /// more always), the log level sent for a CGI base name (222 when unset).
    void SetHost(const String& host);
    void SetAppliVersion(int32_t version) { appliVersion_ = version; }
    int32_t GetAppliVersion() const { return appliVersion_.load(); }
    void SetNetworkLevel(int32_t level) { networkLevel_ = level; }
    void SetCgiLogLevel(const String& baseName, int32_t level);

    // App list ---------------------------------------------------------------------------------
    /// The entries of the app list that pass the filters: the display language (entries of any
    /// language stay) and a release on this platform. Loads the list first while it is empty.
    std::vector<GameAppli> GetAppList(bool languageOnly, bool releaseOnly);
    /// Parses one app list file: its entries and its date stamp (-1 for empty data). A bad file
    /// throws.
    static std::vector<GameAppli> LoadAppList(const ByteArray& bytes, int32_t& date);

    // Signed URLs ------------------------------------------------------------------------------
    /// "&key=" and the value URL-encoded (backspaces removed); "" for a null or empty value.
    static String MakeQuery(const String& key, const String& value);
    static String MakeQuery(const String& key, int32_t value);
    /// The signed URL of a CGI name, with the MD5 of the body when there is one. Throws
    /// InvalidOperationException while the query key is not set.
    String MakeUrl(const String& cgi) { return MakeUrl(cgi, ByteArray()); }
    String MakeUrl(const String& cgi, const ByteArray& body);
    /// The readable form of a signed URL: the plain query in place of "_1", without "_2", "hl",
    /// "log" and repeated parts.
    String DecodeUrl(const String& url) const;

    // Requests ---------------------------------------------------------------------------------
    // Each static request runs on GetInstance's object: a login first while logged out (with
    // auto-login), the request, then Connected. Failures reach the caller. A null CGI name
    // sends nothing and gives no blocks.
    static std::vector<ByteArray> Connect(const String& cgi, const ByteArray& body, bool split,
                                          bool autoLogin);
    /// Block 0 (null when none): no body, split off, auto-login.
    static ByteArray Connect(const String& cgi);
    static std::vector<ByteArray> Connect(const String& cgi, bool split);
    static ByteArray Connect(const String& cgi, const ByteArray& body);

    /// Asks the time service and sets the clock.
    void ConnectTime();
    /// Adds a count to the named counter (type 0 the access counters, else the user counters),
    /// then saves unless told not to (a failed save is ignored).
    void AccessCounter(int32_t type, const String& name) { AccessCounter(type, name, 1, true); }
    void AccessCounter(int32_t type, const String& name, int32_t count, bool save);
    /// Copies of the counter lists (type 0 access, else user).
    std::vector<AccessCount> GetAccessCounters(int32_t type) const;
    /// The app line-up's list and image blocks; no auto-login.
    std::vector<ByteArray> ConnectLineupList(const String& time);
    std::vector<ByteArray> ConnectLineupImage(const String& files);
    /// The language-pack services of the common service host (IOException while it is unset).
    bool ConnectLangPackCheck(const String& file, int32_t ver, int32_t hash);
    void ConnectLangPackSet(const String& file, int32_t ver, int32_t hash, const String& text);
    /// Opens the shared pack's page in the browser; `copy` may be null.
    void ConnectLangPackWeb(const String& file, const String& copy);
    /// The language-pack library for the default locale, as blocks; none while the common service
    /// host is unset.
    virtual std::vector<ByteArray> ConnectLangPackLib();

    // Retry queue ------------------------------------------------------------------------------
    /// Queues a request on GetInstance's object, signed now, with its attempt and day limits
    /// (each at most 100; -1 no limit), and keeps it in the data folder.
    static void ConnectAsync(const String& cgi, const ByteArray& body, int32_t countLimit, int32_t dayLimit);
    /// ExecuteConnectTask on GetInstance's object; failures are ignored.
    static void ExecuteAsyncConnects();
    /// Queued requests (those being sent included).
    int32_t GetAsyncConnectNum();
    /// A copy of the queue, the request being sent first (tests).
    std::vector<ConnectTask> GetConnectTasks();
    /// Forgets the queue in memory; the next use reads it from the data folder again, as a
    /// restarted program does (tests).
    static void ResetConnectTasksForTest();
    /// A connection object for the calling thread's requests until it is disposed.
    std::unique_ptr<ConnectObject> ReadyConnection();

    // Payment records --------------------------------------------------------------------------
    /// Reports one purchase: true when the service took it, or when it was queued with `async`.
    /// A report that cannot be sent now (UI thread, no user id yet, service unreachable) is
    /// queued. IllegalPurchaseException when the service rejects the purchase.
    bool AddPaymentMoney(const String& productId, const String& orderCode, const String& token,
                         int32_t amount, int32_t action, bool async);
    /// The service's answer before a purchase flow; -1 on any failure.
    int32_t GetPaymentMoney();
    /// Sends (or queues, with `async`) the records whose send_ is set. 1 a text reply, the
    /// 4-byte value of the reply, 0 queued (or an empty reply on the first attempt), -1 nothing
    /// to send or every attempt failed.
    int32_t ConnectPaymemtMoney(int32_t mode, const std::vector<PaymentDataRecord>& records, bool async);
    /// The records of the last payment request.
    std::vector<PaymentDataRecord> GetPaymentList() const;
    /// Texts the virtual-currency service sent back, oldest first.
    std::vector<String> GetPaymentMoneyResponses() const;

    // Request batching -------------------------------------------------------------------------
    // Off unless whoever sends batches turns it on: it then answers requests from stored replies
    // of a batch and records the batchable requests it sees.
    /// A stored reply's blocks for this request, or none (then it goes to the network).
    static std::optional<std::vector<ByteArray>> RegistConnectBatching(const String& url,
                                                                       const ByteArray& body, bool check,
                                                                       bool split);
    static std::optional<ByteArray> RegistConnectBatching(const String& url, const ByteArray& body,
                                                          bool check);
    static void SetConnectBatching(bool on);
    static bool IsConnectBatching();
    /// The batchable patterns: regular expressions searched in readable URLs (the int is the
    /// batcher's). A bad expression throws ArgumentException and changes nothing.
    static void SetConnectBatchingCgiList(const std::vector<std::pair<int32_t, String>>& patterns);
    /// The requests of the last batch with their stored replies.
    static void SetConnectBatchingCommands(std::vector<ConnectCommand> commands);
    static std::vector<ConnectCommand> GetConnectBatchingCommands();
    /// Batchable requests seen since the last batch.
    static std::vector<ConnectCommand> GetConnectBatchingNew();
    /// "○" or "×", a tab and the readable URL of every request seen while batching is on.
    static std::vector<String> GetConnectBatchingCgi();
    static void ResetConnectBatching();

    /// Logged in; set by the first successful login and never cleared.
    std::atomic<bool> login_{false};
    /// Reserved save: 0 none, 1 save, 2 save everything.
    std::atomic<int32_t> reserveSave{0};
    /// The form manager may carry out a reserved save.
    std::atomic<bool> reserveSaveEnable{true};

protected:
    TovraBase();

    /// The readied connection object of the calling thread, or null.
    ConnectObject* ThreadConnection();
    /// Batching, then the calling thread's connection object, else the HTTP pool. The error code
    /// of the request object that ran a failed request is left in `failCode` when given.
    std::vector<ByteArray> HttpConnect(const String& url, const ByteArray& body, bool check, bool split,
                                       int32_t* failCode = nullptr);
    ByteArray HttpConnect(const String& url, const ByteArray& body, bool check);
    /// Works through the retry queue until it is empty or a request fails (nothing before a
    /// login). Runs one at a time; queueing meanwhile does not wait for it.
    void ExecuteConnectTask();
    /// The common service host and the payment host in force.
    String GetCommonServer() const;
    String GetPaymentHost() const;
    /// Raises the start progress (at most 100).
    void SetSystemStartProgress(int32_t progress);

    std::atomic<int32_t> appliVersion_{0};
    std::atomic<int32_t> latestVersion_{0};
    std::atomic<int32_t> pkgId_{-1};
    std::atomic<int32_t> networkLevel_{0};
    std::atomic<bool> start_{false};
    std::atomic<int32_t> accountType_{-1};
    std::atomic<bool> isPlaying_{false};

private:
    void LoadAppList();
    std::vector<String> CgiLogin(const String& userId, const String& country, const String& package,
                                 const String& r);
    void ConnectNotificationRegist(const String& gcmId);
    void SendCounters(int32_t type, const String& cgiName, const String& extra);
    String LangPackUrl() const;

    mutable std::mutex fieldLock_;  // the strings and lists below that several threads read
    String host_;
    String userId_;
    String friendId_;
    String gcmId_;
    std::vector<String> arguments_;
    std::vector<int32_t> argumentsInt_;
    std::map<String, int32_t> cgiLogLevel_;
    std::vector<AccessCount> accessCounter_;
    std::vector<AccessCount> userCounter_;
    std::vector<PaymentDataRecord> paymemtList_;
    std::vector<String> connectPaymemtMoneyResponse_;
    mutable String COMMON_SERVER;
    std::array<std::atomic<int32_t>, 2> prgStart_{};

    std::mutex appListLock_;
    std::vector<GameAppli> appList_;
    int32_t appListDate_ = 0;

    std::mutex connectsLock_;
    std::map<std::thread::id, std::vector<ConnectObject*>> connects_;
};

}  // namespace tfw
