#include "services/LineupManager.h"

#include <algorithm>
#include <exception>

#include "core/Compressor.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/JRandom.h"
#include "core/JSystem.h"
#include "core/JarInflater.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "core/StringUtil.h"
#include "localisation/Language.h"
#include "resources/Image.h"
#include "services/ServiceApp.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

// Product ids index the show counts, whose save form counts them in 16 bits.
constexpr int32_t kMaxGameId = 32767;

void LogFailure(const char* where) {
    if (Config::PRINT) Log::Info(String("LineupManager ") + where, std::current_exception());
}

String Utf8(const ByteArray& bytes) {
    return bytes.IsNull() ? String() : String::FromUtf8(bytes.View());
}

String PackageName() {
    if (ServiceApp* app = ServiceApp::Current()) return app->GetPackageName();
    return TovraPlugin::GetPackageName();
}

}  // namespace

// Entry --------------------------------------------------------------------------------------

LineupData::~LineupData() = default;

void LineupData::Load(int32_t gameId, const String& column) {
    gameId_ = gameId;
    const std::vector<String> fields = util::StringUtil::Split(column, "@");
    if (fields.size() < 5) throw FormatException("a line-up entry needs five fields");
    explain_ = fields[0];
    url_ = fields[1];
    file_ = fields[2];
    priority_ = JInteger::ParseInt(fields[3]);
    ratio_.clear();
    for (const String& pair : util::StringUtil::Split(fields[4], "&")) {
        const std::vector<String> numbers = util::StringUtil::Split(pair, ",");
        if (numbers.size() < 2) throw FormatException("a line-up weight needs an id and a weight");
        ratio_.push_back({JInteger::ParseInt(numbers[0]), JInteger::ParseInt(numbers[1])});
    }
}

String LineupData::GetFileName() const {
    String name = String("gm") + String(std::to_string(gameId_).c_str());
    if (!file_.IsNullOrEmpty()) name += file_;
    return name + ".png";
}

bool LineupData::HasSafeFileName() const {
    if (file_.IsNull()) return true;
    for (char16_t c : file_.View()) {
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                        c == u'_' || c == u'-';
        if (!ok) return false;
    }
    return true;
}

int32_t LineupData::GetRatio() const {
    if (explain_.IsNullOrEmpty() || url_.IsNullOrEmpty()) return 0;
    if (gameId_ == Config::PID) return 0;
    bool listed = false;
    for (const GameAppli& app : TovraBase::GetInstance()->GetAppList(true, true))
        listed = listed || app.Pid == gameId_;
    if (!listed) return 0;
    for (size_t i = 1; i < ratio_.size(); ++i)
        if (ratio_[i][0] == Config::PID && ratio_[i][1] != -1) return ratio_[i][1];
    if (ratio_.empty()) return 0;
    return std::max(ratio_[0][1], 0);
}

// Manager ------------------------------------------------------------------------------------

void LineupManager::LoadLineupList(const ByteArray& bytes) {
    try {
        const String text = Utf8(Compressor::Expand(bytes));
        std::vector<std::vector<Entry>> lines;  // per line, the kept entry of each language
        for (const String& line : util::StringUtil::Split(text, "\n")) {
            const std::vector<String> columns = util::StringUtil::Split(line, "\t");
            const int32_t id = JInteger::ParseInt(columns.empty() ? String("") : columns[0]);
            if (id < 0 || id > kMaxGameId) throw FormatException("a line-up product id out of range");
            std::vector<Entry> slots(columns.empty() ? 0 : columns.size() - 1);
            for (size_t j = 1; j < columns.size(); ++j) {
                if (columns[j].IsNullOrEmpty()) continue;
                auto entry = std::make_shared<LineupData>();
                entry->Load(id, columns[j]);
                if (!entry->url_.Contains(u"http://"))
                    entry->url_ = util::StringUtil::Replace(appliLinkUrl_.IsNull() ? String("") : appliLinkUrl_,
                                                            entry->url_);
                if (entry->GetRatio() > 0) slots[j - 1] = std::move(entry);
            }
            lines.push_back(std::move(slots));
        }
        std::vector<Entry> chosen;
        for (int32_t language = std::max(Language::Get(), 0); language >= 0 && chosen.empty(); --language)
            for (const std::vector<Entry>& slots : lines)
                if (static_cast<size_t>(language) < slots.size() && slots[static_cast<size_t>(language)])
                    chosen.push_back(slots[static_cast<size_t>(language)]);
        lineupList_ = std::move(chosen);
    } catch (...) {
        LogFailure("LoadLineupList");
    }
}

void LineupManager::Load(const ByteArray& block) {
    const std::string_view b = block.IsNull() ? std::string_view() : block.View();
    if (b.size() < 2) throw IOException("the show-count block is cut short");
    const size_t n = (static_cast<uint8_t>(b[0]) << 8) | static_cast<uint8_t>(b[1]);
    if (b.size() - 2 < n) throw IOException("the show-count block is cut short");
    std::vector<int32_t> counts(n);
    for (size_t i = 0; i < n; ++i)
        counts[i] = static_cast<uint8_t>(b[2 + i]);
    showCount_ = std::move(counts);
}

ByteArray LineupManager::Write() const {
    const size_t n = std::min<size_t>(showCount_.size(), 0xFFFF);
    std::string out;
    out += static_cast<char>((n >> 8) & 0xFF);
    out += static_cast<char>(n & 0xFF);
    for (size_t i = 0; i < n; ++i)
        out += static_cast<char>(std::clamp(showCount_[i], 0, 255));
    return ByteArray::CopyOf(std::string_view(out));
}

void LineupManager::UnloadImage() {
    for (const Entry& e : lineupList_) {
        if (e->image_) e->image_->Dispose();
        e->image_.reset();
    }
}

ByteArray LineupManager::GetPreferences(const String& key) {
    return Storage::Read(Storage::kFiles, false, String(kFolder) + key);
}

void LineupManager::PutPreferences(const String& key, const ByteArray& bytes) {
    Storage::Write(Storage::kFiles, false, String(kFolder) + key, bytes.IsNull() ? ByteArray::New(0) : bytes);
}

bool LineupManager::ExistPreferences(const String& key) {
    return Storage::Exists(Storage::kFiles, String(kFolder) + key);
}

int32_t LineupManager::PickIndex(const std::vector<int32_t>& weights, int32_t r) {
    int64_t sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (sum > r) return static_cast<int32_t>(i);
    }
    return -1;
}

String LineupManager::MakeAppliLinkUrl(const String& packageName) {
    String part = packageName.IsNull() ? String("") : packageName;
    const int32_t dot = part.LastIndexOf(u'.');
    if (dot >= 0) part = part.Substring(dot + 1);
    return String("market://details?id=<0>&referrer=utm_source%3Dappli%26utm_medium%3Dhouse_ad%26utm_content%3D") +
           part + "_title%26utm_campaign%3Dbanner";
}

void LineupManager::LoadImage(LineupData& entry, JarInflater& archive) {
    if (!entry.HasSafeFileName()) {
        Log::Info(String("LineupManager: refused the banner name ") + entry.GetFileName());
        return;
    }
    const String f = entry.GetFileName();
    ByteArray bytes;
    if (archive.Exist(f)) {
        bytes = archive.GetData(f);
    } else if (ExistPreferences(f)) {
        bytes = GetPreferences(f);
    } else {
        const std::vector<ByteArray> reply = TovraBase::GetInstance()->ConnectLineupImage(f);
        if (reply.empty()) return;
        PutPreferences(f, reply[0]);
        bytes = GetPreferences(f);
    }
    if (bytes.IsNull()) return;
    entry.image_ = Image::Load(bytes, Image::Format::Default, Image::Filter::Default);
}

void LineupManager::Start(int32_t num) {
    try {
        TovraBase* base = TovraBase::GetInstance();
        appliLinkUrl_ = MakeAppliLinkUrl(PackageName());
        const ByteArray packed = Storage::Read(Storage::kAssets, false, kArchive);
        if (packed.IsNull()) return;
        JarInflater archive(packed);
        String stamp = String("");
        try {
            if (ExistPreferences("update.txt")) stamp = Utf8(GetPreferences("update.txt"));
        } catch (...) {
            LogFailure("update.txt");
        }
        try {
            const std::vector<ByteArray> reply = base->ConnectLineupList(stamp);
            if (!reply.empty()) {
                PutPreferences("list.bin", reply.at(0));
                PutPreferences("update.txt", reply.at(1));
            }
        } catch (...) {
            LogFailure("ConnectLineupList");
        }
        ByteArray list;
        try {
            list = GetPreferences("list.bin");
        } catch (...) {
            LogFailure("list.bin");
        }
        if (list.IsNull()) list = archive.GetData("list.bin");
        if (list.IsNull()) return;
        LoadLineupList(list);

        int32_t highest = 0;
        for (const Entry& e : lineupList_)
            highest = std::max(highest, e->gameId_);
        if (showCount_.size() < static_cast<size_t>(highest) + 1) showCount_.resize(static_cast<size_t>(highest) + 1, 0);

        std::vector<int32_t> weights;
        for (const Entry& e : lineupList_) {
            int32_t w = e->GetRatio();
            if (showCount_[static_cast<size_t>(e->gameId_)] == 0 && e->priority_ >= 1)
                w = static_cast<int32_t>(std::min<int64_t>(int64_t{w} + kPriorityBonus, INT32_MAX));
            if (e->gameId_ == Config::PID) w = 0;
            weights.push_back(w);
        }
        JRandom random(JSystem::CurrentTimeMillis());
        std::vector<Entry> chosen;
        while (static_cast<int32_t>(chosen.size()) < num) {
            int64_t total = 0;
            for (int32_t w : weights)
                total += w;
            if (total < 1) break;
            const int32_t bound = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
            const int32_t r = random_ ? random_(bound) : random.NextInt(bound);
            const int32_t pick = PickIndex(weights, r);
            if (pick < 0) break;
            LineupData& entry = *lineupList_[static_cast<size_t>(pick)];
            try {
                LoadImage(entry, archive);
            } catch (...) {
                LogFailure("image");
            }
            if (entry.image_) chosen.push_back(lineupList_[static_cast<size_t>(pick)]);
            weights[static_cast<size_t>(pick)] = 0;
        }
        if (static_cast<int32_t>(chosen.size()) >= num) {
            chosen.resize(static_cast<size_t>(std::max(num, 0)));
            for (const Entry& e : chosen)
                if (static_cast<size_t>(e->gameId_) < showCount_.size())
                    showCount_[static_cast<size_t>(e->gameId_)] =
                        std::min(showCount_[static_cast<size_t>(e->gameId_)] + 1, 255);
            showLineups_ = std::move(chosen);
        } else {
            UnloadImage();
        }
    } catch (...) {
        LogFailure("Start");
    }
}

MyLineup* MyLineup::GetInstance() {
    static MyLineup* instance = new MyLineup();  // lives as long as the program
    return instance;
}

}  // namespace tfw
