#include "services/TovraBase.h"

#include <algorithm>
#include <mutex>

#include "core/ByteArrayInputStream.h"
#include "core/Config.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/JLong.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "core/StreamUtil.h"
#include "host/WebClient.h"
#include "localisation/Language.h"
#include "services/NotifyManager.h"
#include "services/TovraDummy.h"

namespace tfw {

namespace {

std::atomic<TovraBase*> g_installed{nullptr};

// Lines of a text at every "\n", empty ones kept.
std::vector<String> SplitRaw(const String& text, char16_t separator) {
    std::vector<String> parts;
    const std::u16string_view v = text.View();
    size_t from = 0;
    for (;;) {
        const size_t at = v.find(separator, from);
        parts.emplace_back(
            v.substr(from, at == std::u16string_view::npos ? std::u16string_view::npos : at - from));
        if (at == std::u16string_view::npos) break;
        from = at + 1;
    }
    return parts;
}

String Trimmed(const String& s) {
    std::u16string_view v = s.View();
    while (!v.empty() && v.front() <= u' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() <= u' ')
        v.remove_suffix(1);
    return String(v);
}

String LowerAscii(const String& s) {
    std::u16string units = s.ToU16();
    for (char16_t& c : units)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return String(units);
}

// A release date: -1 stays, other negatives become 0, the rest is taken as a 32-bit int.
int32_t ParseDate(const String& text) {
    const int64_t v = JLong::ParseLong(text);
    if (v == -1) return -1;
    if (v < 0) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

}  // namespace

// Registration --------------------------------------------------------------------------------

TovraBase::TovraBase() = default;

TovraBase::~TovraBase() {
    TovraBase* self = this;
    g_installed.compare_exchange_strong(self, nullptr);
}

TovraBase* TovraBase::GetInstance() {
    if (TovraBase* base = g_installed.load()) return base;
    static TovraDummy* dummy = [] {
        static TovraDummy made;
        made.LoadAppList();
        return &made;
    }();
    return dummy;
}

void TovraBase::SetInstance(TovraBase* base) {
    g_installed.store(base);
}

String TovraBase::Proc_changeUrl(const String& url, const String& /*cgi*/) {
    return url;
}

// Reserved saves, game state, identity ----------------------------------------------------------

void TovraBase::SetReserveSave(bool all) {
    const int32_t wanted = all ? 2 : 1;
    int32_t current = reserveSave.load();
    while (current < wanted && !reserveSave.compare_exchange_weak(current, wanted)) {
    }
}

void TovraBase::SetGameState(bool playing) {
    if (isPlaying_.exchange(playing) == playing) return;
    // Playing: no reminders while the player is here; stopped: schedule them.
    if (NotifyManager* notify = NotifyManager::GetInstance()) {
        if (playing) {
            notify->DoCancel();
        } else {
            notify->DoNotify();
        }
    }
}

String TovraBase::GetUserId() const {
    std::lock_guard<std::mutex> hold(fieldLock_);
    return userId_;
}

String TovraBase::GetFriendId() const {
    std::lock_guard<std::mutex> hold(fieldLock_);
    return friendId_;
}

int32_t TovraBase::GetLatestVersion() const {
    const int32_t latest = latestVersion_.load();
    return latest != 0 ? latest : appliVersion_.load();
}

bool TovraBase::CheckNetwork() const {
    return host::NetworkReachable();
}

std::vector<String> TovraBase::GetArguments() const {
    std::lock_guard<std::mutex> hold(fieldLock_);
    return arguments_;
}

std::vector<int32_t> TovraBase::GetArgumentsInt() const {
    std::lock_guard<std::mutex> hold(fieldLock_);
    return argumentsInt_;
}

void TovraBase::SetHost(const String& host) {
    std::lock_guard<std::mutex> hold(fieldLock_);
    host_ = host;
}

void TovraBase::SetCgiLogLevel(const String& baseName, int32_t level) {
    std::lock_guard<std::mutex> hold(fieldLock_);
    cgiLogLevel_[baseName] = level;
}

void TovraBase::SetSystemStartProgress(int32_t progress) {
    const int32_t p = std::min(progress, 100);
    int32_t current = prgStart_[0].load();
    while (current < p && !prgStart_[0].compare_exchange_weak(current, p)) {
    }
}

// App list ------------------------------------------------------------------------------------

void TovraBase::LoadAppList() {
    struct Source {
        int32_t media;
        const char* name;
        bool scrambled;
    };
    // The packaged list, then the stored one, which wins only when it is strictly newer.
    for (const Source& source :
         {Source{Storage::kAssets, "applist.txt", false}, Source{Storage::kFiles, "app/list.bin", true}}) {
        // No data folder: no stored list, as when the file is missing.
        if (source.media == Storage::kFiles && Storage::GetFolder(Storage::kFiles).IsNull()) continue;
        try {
            ByteArray bytes = Storage::Read(source.media, false, source.name);
            if (bytes.IsNull()) continue;
            if (source.scrambled) Encrypter::Decode(bytes);
            int32_t date = -1;
            std::vector<GameAppli> list = LoadAppList(bytes, date);
            std::lock_guard<std::mutex> hold(appListLock_);
            if (date > appListDate_) {
                appList_ = std::move(list);
                appListDate_ = date;
            }
        } catch (...) {
            Log::Info(std::current_exception());
        }
    }
}

std::vector<GameAppli> TovraBase::LoadAppList(const ByteArray& bytes, int32_t& date) {
    date = -1;
    std::vector<GameAppli> entries;
    if (bytes.IsNull() || bytes.Size() == 0) return entries;
    ByteArrayInputStream in(bytes.Span());
    date = StreamUtil::ReadInt(in);
    const String text = StreamUtil::ReadString(in);
    if (text.IsNull()) throw FormatException("the app list has no text");
    const std::vector<String> lines = SplitRaw(text, u'\n');
    std::array<int32_t, 50> column{};
    column.fill(-1);
    const std::vector<String> header = SplitRaw(lines[0], u',');
    for (size_t j = 0; j < header.size(); ++j) {
        const int32_t id = JInteger::ParseInt(header[j]);
        if (id < 0 || id >= static_cast<int32_t>(column.size()))
            throw FormatException(String("an app list column id outside 0 to 49: ") + header[j]);
        column[static_cast<size_t>(id)] = static_cast<int32_t>(j);
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].IsNullOrEmpty()) throw FormatException("an empty line in the app list");
        const std::vector<String> fields = SplitRaw(lines[i], u',');
        auto field = [&](int32_t id) -> const String* {
            const int32_t at = column[static_cast<size_t>(id)];
            if (at < 0) return nullptr;
            if (static_cast<size_t>(at) >= fields.size())
                throw FormatException(String("an app list line with too few fields: ") + lines[i]);
            return &fields[static_cast<size_t>(at)];
        };
        GameAppli a;
        if (const String* f = field(0)) a.Pid = JInteger::ParseInt(*f);
        if (const String* f = field(1)) a.Language = LowerAscii(Trimmed(*f));
        if (const String* f = field(2)) a.Name = *f;
        if (const String* f = field(10)) a.AndPkg = *f;
        if (const String* f = field(11)) a.AndPrice = JInteger::ParseInt(*f);
        if (const String* f = field(12)) a.AndDate = ParseDate(*f);
        if (const String* f = field(20)) a.IOSId = *f;
        if (const String* f = field(21)) a.IOSPrice = JInteger::ParseInt(*f);
        if (const String* f = field(22)) a.IOSDate = ParseDate(*f);
        if (const String* f = field(23)) a.IOSPkg = *f;
        entries.push_back(std::move(a));
    }
    return entries;
}

std::vector<GameAppli> TovraBase::GetAppList(bool languageOnly, bool releaseOnly) {
    bool empty;
    {
        std::lock_guard<std::mutex> hold(appListLock_);
        empty = appList_.empty();
    }
    if (empty) LoadAppList();
    std::vector<GameAppli> list;
    {
        std::lock_guard<std::mutex> hold(appListLock_);
        list = appList_;
    }
    const bool japanese = Language::Japanese();
    const bool english = Language::English();
    std::erase_if(list, [&](const GameAppli& a) {
        if (languageOnly && !a.Language.IsNullOrEmpty() &&
            ((japanese && a.Language != "ja") || (english && a.Language != "en")))
            return true;
        return releaseOnly &&
               ((Config::APPLI_TYPE == 2 && a.AndDate == -1) || (Config::APPLI_TYPE == 3 && a.IOSDate == -1));
    });
    return list;
}

// Connection objects --------------------------------------------------------------------------

TovraBase::ConnectObject::ConnectObject(TovraBase* base)
    : HttpObject(false), base_(base), thread_(std::this_thread::get_id()) {}

TovraBase::ConnectObject::~ConnectObject() {
    Dispose();
}

void TovraBase::ConnectObject::Dispose() {
    if (disposed_ || base_ == nullptr) return;
    disposed_ = true;
    std::lock_guard<std::mutex> hold(base_->connectsLock_);
    auto it = base_->connects_.find(thread_);
    if (it == base_->connects_.end()) return;
    std::erase(it->second, this);
    if (it->second.empty()) base_->connects_.erase(it);
}

std::unique_ptr<TovraBase::ConnectObject> TovraBase::ReadyConnection() {
    auto connection = std::make_unique<ConnectObject>(this);
    std::lock_guard<std::mutex> hold(connectsLock_);
    connects_[connection->thread_].push_back(connection.get());
    return connection;
}

TovraBase::ConnectObject* TovraBase::ThreadConnection() {
    std::lock_guard<std::mutex> hold(connectsLock_);
    auto it = connects_.find(std::this_thread::get_id());
    return it == connects_.end() || it->second.empty() ? nullptr : it->second.back();
}

}  // namespace tfw
