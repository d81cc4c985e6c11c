#include "screen/Simulation.h"

#include <stdlib.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/Canvas.h"
#include "core/AssetReader.h"
#include "core/ByteArray.h"
#include "core/Clock.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/JRandom.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "gamedata/ActChara.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "host/AtomicFile.h"
#include "host/DataFolders.h"
#include "host/HostError.h"
#include "host/HostLog.h"
#include "host/HostMain.h"
#include "resources/ResourceManager.h"
#include "screen/GameForm.h"
#include "screen/ScreenForms.h"
#include "screen/SurfaceManager.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "shell/AppDataSaveHarness.h"
#include "shell/BootLoader.h"
#include "shell/FormManager.h"
#include "shell/Main.h"
#include "shell/MyConfig.h"
#include "shell/ShellHooks.h"
#include "store/Human.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "windows/SubForm.h"
#include "world/Camera.h"

namespace game {

// The calendar the figures stand for is the game clock's own.
static_assert(Simulation::PASSES_PER_WEEK * AppData::FRAME_TIME1 == GameForm::WEEK_TIME);
static_assert(Simulation::WEEKS_PER_MONTH == AppData::WEEKDAY_NUM);

namespace {

using Json = nlohmann::ordered_json;

uint64_t Fnv(uint64_t h, std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ULL;
    }
    return h;
}

// The run's folder is thrown away at its end, so it goes to memory where the system keeps a
// folder there with room to spare (a rename over a file on a disk's file system sends the new
// file to the disk each month end). A folder the user named in TMPDIR is kept.
std::filesystem::path RunFolderBase() {
    namespace fs = std::filesystem;
    constexpr unsigned long long kRoom = 256ull << 20;
    const char* tmpdir = std::getenv("TMPDIR");
    struct statvfs vfs {};
    if ((tmpdir == nullptr || *tmpdir == 0) && ::access("/dev/shm", W_OK | X_OK) == 0 &&
        ::statvfs("/dev/shm", &vfs) == 0 && static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize >= kRoom)
        return "/dev/shm";
    return fs::temp_directory_path();
}

bool ParseInt(const char* s, int64_t& out) {
    if (s == nullptr || *s == 0) return false;
    const char* end = s + std::strlen(s);
    auto [ptr, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

void Simulation::ResetGameStatics() {
    if (ShellHooks::Unwire) ShellHooks::Unwire();
    SurfaceManager::Teardown();
    AppData::ResetForTest();
    FormManager::ResetForTest();
    Main::ResetForTest();
    UserData::DestroyInstance();
    Camera::DestroyInstance();
    tfw::Config::ResetDefaults();
    tfw::Encrypter::ResetKey();
    tfw::RecordStore::Reset();
    tfw::Storage::ClearHeap();
    tfw::Storage::SetDataPath(nullptr);
    tfw::Storage::SetFlushToDisk(true);
    tfw::AssetReader::Reset();
    tfw::Canvas::ResetForTest();
    tfw::Clock::UseReal();
}

struct Simulation::Impl {
    std::filesystem::path root;
    /// The game screen of the global state (it lives as long as the state).
    GameForm* screen = nullptr;
    bool started = false;
    tfw::JRandom savedRandom;
    /// The key steps of a press under way: the bit pressed (0: none) and the frames it has left.
    int32_t key = 0;
    int32_t keyStep = 0;
    /// How often each open window was answered, also when other windows came and went between
    /// (a choice that opens a picker which returns to it would otherwise be answered forever).
    std::map<const tfw::FormBase*, std::pair<std::weak_ptr<tfw::FormBase>, int32_t>> answered;
    int32_t answeredTimes = 0;
    /// The window being answered (its count is in `answered`).
    const tfw::FormBase* answering = nullptr;
    /// The closed year's totals by record kind ([income, expense]), read just before the pass of
    /// the year end clears the monthly records.
    std::vector<std::array<int64_t, 2>> yearTotals;
    std::vector<std::array<int64_t, 2>> lastYear;
};

Simulation::Simulation(SimulationOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    impl_->savedRandom = GameUtil::GetRandom();
}

Simulation::~Simulation() {
    if (impl_->started) {
        try {
            ResetGameStatics();
        } catch (...) {
        }
        std::error_code ec;
        std::filesystem::remove_all(impl_->root, ec);
    }
    GameUtil::GetRandom() = impl_->savedRandom;
}

void Simulation::StartNewGame(AppData& app, int64_t seed, const tfw::String& storeName) {
    // As the title's new-game setting: the battle characters afresh and the carry-over of a
    // finished game (one that cannot be read is only logged).
    if (RowList<ActChara>* rows = GameTables::Current().actChara_)
        for (auto& row : *rows)
            if (row) row->NewGame();
    try {
        UserData::GetInstance()->ReflectContinueGameData();
    } catch (...) {
        host::WriteLog("new game: the carry-over of the finished game was not read", host::LogKind::Warning);
    }
    GameUtil::SetSeed(seed);
    AppData::SetRandomSeed(static_cast<int64_t>(static_cast<uint64_t>(seed) + 0x9E3779B97F4A7C15ull));
    app.NewGame(0, storeName);
    FormManager::GetInstance()->ChangeCurrentForm(app.frmGame_, false);
}

void Simulation::Start() {
    if (impl_->started) throw tfw::InvalidOperationException(u"the simulation has started already");
    namespace fs = std::filesystem;
    std::string pattern = (RunFolderBase() / "arcade-simulate-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw tfw::IOException(u"no temporary folder for the simulation");
    impl_->root = pattern;
    impl_->started = true;

    // A fresh global state over the temporary folder, on a clock that moves by the frame.
    ResetGameStatics();
    RegisterScreenForms();
    tfw::Clock::SetFixedMillis(EPOCH_MILLIS);
    tfw::Config::Create(&MyConfig::Overrides());
    tfw::Storage::SetDataPath(tfw::String::FromUtf8((impl_->root / "data").string()));
    // The run's own saves go with its temporary folder: they need not wait for the disk.
    tfw::Storage::SetFlushToDisk(false);
    if (!options_.assetFolder.empty()) tfw::AssetReader::SetAssetFolder(options_.assetFolder);

    // The boot form's work: the system save, the loading block and the game's world.
    AppData* app = AppData::GetInstance();
    app->StartSystemSave();
    BootLoader().Load(*app);
    // No sound device here: the sounds go (what plays changes nothing of the game's state).
    if (app->resSound_) {
        app->resSound_->Dispose();
        app->resSound_.reset();
    }
    BindGameWorld(*app);
    if (ShellHooks::Wire) ShellHooks::Wire(*app);
    if (!app->frmGame_) throw tfw::InvalidOperationException(u"the game screen was not made");

    StartNewGame(*app, options_.seed, options_.storeName);
    if (!options_.loadFile.empty()) {
        std::ifstream file(options_.loadFile, std::ios::binary);
        if (!file) throw tfw::IOException(tfw::String::FromUtf8("cannot read " + options_.loadFile));
        try {
            LoadImage(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
        } catch (const std::exception& e) {
            // The reader's own words (a count past the end, a bad block) go to the log; the player
            // learns which file it was and what is wrong with it.
            host::WriteLog("simulation: --load " + options_.loadFile + ": " + e.what());
            throw tfw::IOException(
                tfw::String::FromUtf8(options_.loadFile + " is not a saved game of this game"));
        }
    }
    startPasses_ = Screen().passCount_;
    startMonth_ = CalendarMonth();
}

GameForm& Simulation::Screen() const {
    if (impl_->screen == nullptr) {
        AppData* app = AppData::Peek();
        impl_->screen = app != nullptr ? dynamic_cast<GameForm*>(app->frmGame_.get()) : nullptr;
        if (impl_->screen == nullptr) throw tfw::InvalidOperationException(u"no game screen");
    }
    return *impl_->screen;
}

int32_t Simulation::CalendarMonth() const {
    const AppData* app = AppData::Peek();
    if (app == nullptr || !app->save_) return 0;
    const auto& ints = *app->save_->ints;
    return ints.at(AppData::SAVEI_YEAR) * 12 + ints.at(AppData::SAVEI_MONTH);
}

int32_t Simulation::MonthsRun() const {
    return CalendarMonth() - startMonth_;
}

void Simulation::SelectEachWindow(Simulation& sim, tfw::FormBase& /*window*/) {
    sim.Press(sim.AnswersToWindow() <= SELECTS_PER_WINDOW ? tfw::Canvas::KEY_SELECT : tfw::Canvas::KEY_SOFT2);
}

int32_t Simulation::AnswersToWindow() const {
    return impl_->answeredTimes;
}

void Simulation::Press(int32_t key) {
    impl_->key = key;
    impl_->keyStep = 3;
}

void Simulation::Wait() {
    Impl& m = *impl_;
    auto it = m.answered.find(m.answering);
    if (it == m.answered.end() || it->second.second <= 0) return;
    --it->second.second;
    --m.answeredTimes;
}

void Simulation::Close(tfw::FormBase& window) {
    FormManager::GetInstance()->Pop(&window);
}

void Simulation::TakeYearTotals(const AppData& app) {
    // The year ends in a pass of the last week of the last month: the totals are read before
    // each such pass, the records of the other months stand still meanwhile.
    const auto& ints = *app.save_->ints;
    if (ints.at(AppData::SAVEI_MONTH) != 11 || ints.at(AppData::SAVEI_WEEK) != 3) return;
    const UserData* u = UserData::GetInstance();
    auto& totals = impl_->yearTotals;
    totals.assign(u->records_[0].size(), {0, 0});
    for (const auto& month : u->records_)
        for (size_t k = 0; k < month.size(); ++k) {
            totals[k][0] += month[k][0];
            totals[k][1] += month[k][1];
        }
}

void Simulation::Frame() {
    FormManager* fm = FormManager::GetInstance();
    tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    Impl& m = *impl_;
    GameForm& screen = Screen();
    // Most frames find the game screen on top: no share of it is taken to see that.
    if (m.keyStep == 0 && !fm->IsTopForm(&screen)) {
        std::shared_ptr<tfw::FormBase> top = fm->GetTopForm();
        if (top && top.get() != &screen && top->GetProcessMode() == tfw::FormBase::kRunning) {
            auto& [seen, times] = m.answered[top.get()];
            if (seen.expired()) {  // a new window at a freed one's place
                seen = top;
                times = 0;
            }
            m.answeredTimes = ++times;
            m.answering = top.get();
            if (m.answered.size() > 64) std::erase_if(m.answered, [](const auto& e) { return e.second.first.expired(); });
            ++answers_;
            if (m.answeredTimes > ANSWERS_PER_WINDOW) {
                host::WriteLog("simulation: closed a window its answers did not close (" + top->GetTypeName() + ")",
                               host::LogKind::Warning);
                Close(*top);
            } else if (options_.answer) {
                options_.answer(*this, *top);
            } else {
                SelectEachWindow(*this, *top);
            }
        }
    }
    if (m.keyStep == 3) {
        canvas->KeyDown(m.key, true);
    } else if (m.keyStep == 2) {
        canvas->KeyUp(m.key);
    }
    if (m.keyStep > 0) --m.keyStep;

    UserData* u = UserData::GetInstance();
    if (options_.crowd > 0 && PeopleCount() < options_.crowd) {
        u->PASSER_LIMIT = std::max(u->PASSER_LIMIT, options_.crowd);
        u->appear_rate = 0;
    }
    // The state object stays for the run; its save may be replaced within the frame.
    AppData* app = AppData::GetInstance();
    const int32_t year = app->save_->ints->at(AppData::SAVEI_YEAR);
    TakeYearTotals(*app);
    fm->Execute();
    fm->EndFrameWithoutDraw();
    ++frames_;
    tfw::Clock::Advance(std::chrono::milliseconds(FRAME_MILLIS));
    if (app->save_->ints->at(AppData::SAVEI_YEAR) != year) m.lastYear = m.yearTotals;
}

void Simulation::Pass() {
    const int64_t before = Screen().passCount_;
    // A frame of windows alone never passes; the window answers close them in a few frames.
    for (int32_t guard = 0; Screen().passCount_ == before; ++guard) {
        if (guard > 100000) {
            // Name what stands in the way, so that a stuck run can be told from a slow one.
            std::shared_ptr<tfw::FormBase> top = FormManager::GetInstance()->GetTopForm();
            const auto* window = dynamic_cast<const SubForm*>(top.get());
            throw tfw::InvalidOperationException(tfw::String::FromUtf8(
                "the game screen no longer runs; on top: " +
                (window != nullptr ? "window " + std::to_string(window->type_)
                                   : top ? "form " + std::to_string(top->GetId()) : std::string("nothing")) +
                ", screen state " + std::to_string(Screen().state_)));
        }
        Frame();
    }
}

void Simulation::Run(std::ostream& periodLines) {
    const int64_t period = int64_t{options_.digestEveryWeeks} * PASSES_PER_WEEK;
    int64_t nextLine = PassCount() + period;
    while (MonthsRun() < options_.months) {
        Pass();
        if (period > 0 && PassCount() >= nextLine) {
            periodLines << PeriodLine() << '\n';
            nextLine += period;
        }
    }
}

int64_t Simulation::PassCount() const {
    return Screen().passCount_ - startPasses_;
}

int64_t Simulation::Money() const {
    const AppData* app = AppData::Peek();
    return app != nullptr && app->save_ ? app->save_->lngs->at(AppData::SAVEL_MONEY) : 0;
}

int32_t Simulation::PeopleCount() const {
    GameSaveWorld* world = AppData::SaveWorld();
    return world != nullptr ? world->People().HumanListCount() : 0;
}

std::vector<uint8_t> Simulation::SaveImage() const {
    AppData* app = AppData::GetInstance();
    if (!app->save_) throw tfw::InvalidOperationException(u"no game in progress");
    tfw::Property image(*app->save_);
    int32_t line = 0;
    GameSaveBlocks::Write(image, line);
    tfw::ByteArray bytes = image.ToByteArray();
    return {bytes.Span().begin(), bytes.Span().end()};
}

void Simulation::LoadImage(const std::vector<uint8_t>& image) {
    AppData* app = AppData::GetInstance();
    GameSaveBlocks::Restore(tfw::ByteArray(image));
    // As a load from a slot: the world and the screen drop what they held of the game before.
    if (GameSaveWorld* world = AppData::SaveWorld()) world->GameReplaced(true);
    if (ShellHooks::GameReplaced) ShellHooks::GameReplaced(*app, true);
    if (auto* screen = dynamic_cast<GameForm*>(app->frmGame_.get())) screen->OnGameLoaded();
    startMonth_ = CalendarMonth();
}

std::string Simulation::SaveHash() const {
    const std::vector<uint8_t> image = SaveImage();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(Fnv(1469598103934665603ULL, image)));
    return text;
}

std::string Simulation::PeriodLine() const {
    const auto& ints = *AppData::GetInstance()->save_->ints;
    Json line;
    line["week"] = PassCount() / PASSES_PER_WEEK;
    line["year"] = ints.at(AppData::SAVEI_YEAR);
    line["month"] = ints.at(AppData::SAVEI_MONTH);
    line["money"] = Money();
    line["popularity"] = UserData::save_storePopular_;
    line["people"] = PeopleCount();
    line["appearRate"] = UserData::GetInstance()->appear_rate;
    return line.dump();
}

std::string Simulation::Digest() const {
    AppData* app = AppData::GetInstance();
    UserData* u = UserData::GetInstance();
    const auto& ints = *app->save_->ints;
    int32_t guests = 0, clerks = 0, passers = 0, groups = 0;
    if (GameSaveWorld* world = AppData::SaveWorld()) {
        const HumanWorld& people = world->People();
        for (int32_t i = 0; i < people.HumanListCount(); ++i) {
            switch (people.HumanAt(i).charaType_) {
                case Human::CHARATYPE_GUEST: ++guests; break;
                case Human::CHARATYPE_CLERK: ++clerks; break;
                default: ++passers; break;
            }
        }
        groups = people.GroupListCount();
    }
    Json d;
    d["seed"] = options_.seed;
    d["months"] = options_.months;
    d["passes"] = PassCount();
    d["frames"] = frames_;
    d["answers"] = answers_;
    d["store"] = app->save_->strs->at(AppData::SAVES_NAME).ToUtf8();
    d["year"] = ints.at(AppData::SAVEI_YEAR);
    d["month"] = ints.at(AppData::SAVEI_MONTH);
    d["week"] = ints.at(AppData::SAVEI_WEEK);
    d["money"] = Money();
    std::array<int32_t, UserData::STOREPOPULAR_MAX> breakdown{};
    d["popularity"] = u->ShownStorePopular(breakdown);  // the digest looks, it changes nothing
    d["rank"] = u->nowRank_;
    d["hearts"] = u->heartNum_;
    d["people"] = {{"total", PeopleCount()}, {"guests", guests}, {"clerks", clerks}, {"passers", passers}};
    d["groups"] = groups;
    d["machines"] = u->gameMachineList_.Size();
    d["titles"] = u->titles_.size();
    Json records = Json::array();
    for (const auto& month : u->records_) {
        Json kinds = Json::array();
        for (const auto& kind : month) kinds.push_back({kind[0], kind[1]});
        records.push_back(std::move(kinds));
    }
    d["records"] = std::move(records);
    Json lastYear = Json::array();
    for (const auto& kind : impl_->lastYear) lastYear.push_back({kind[0], kind[1]});
    d["lastYear"] = std::move(lastYear);
    d["saveHash"] = SaveHash();
    // A name the save holds is the player's text: escaped, and bytes that are no UTF-8 replaced.
    return d.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int Simulation::RunFromCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, int64_t seed,
                                   const std::string& assetFolder) {
    SimulationOptions options;
    options.seed = seed;
    options.assetFolder = assetFolder;
    bool simulate = false;
    const char* needsSimulate = nullptr;  // the first option that means something only to a simulation
    std::vector<std::string> others;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&](int64_t& v) {
            if (i + 1 >= argc || !ParseInt(argv[i + 1], v)) return false;
            ++i;
            return true;
        };
        int64_t v = 0;
        if (std::strcmp(a, "--simulate") == 0) {
            if (!value(v) || v < 0 || v > 12000) {
                err << "arcade: --simulate needs a number of months (0 to 12000)\n";
                return 2;
            }
            simulate = true;
            options.months = static_cast<int32_t>(v);
        } else if (std::strcmp(a, "--digest-every") == 0) {
            if (!value(v) || v < 1 || v > 1000000) {
                err << "arcade: --digest-every needs a number of weeks (1 or more)\n";
                return 2;
            }
            options.digestEveryWeeks = static_cast<int32_t>(v);
            if (needsSimulate == nullptr) needsSimulate = a;
        } else if (std::strcmp(a, "--load") == 0 || std::strcmp(a, "--save") == 0) {
            if (i + 1 >= argc) {
                err << "arcade: " << a << " needs a file\n";
                return 2;
            }
            (a[2] == 'l' ? options.loadFile : options.saveFile) = argv[++i];
            if (needsSimulate == nullptr) needsSimulate = a;
        } else if (std::strcmp(a, "--seed") == 0) {
            if (!value(v)) {
                err << "arcade: --seed needs a number\n";
                return 2;
            }
            options.seed = v;
        } else {
            others.emplace_back(a);
        }
    }
    if (!simulate && needsSimulate != nullptr) {
        err << "arcade: " << needsSimulate << " works only with --simulate MONTHS\n";
        return 2;
    }
    if (!simulate) return -1;
    // The host's options mean nothing to a simulation, but a mistake among them is still one.
    host::HostOptions hostOptions;
    try {
        hostOptions = host::ParseHostOptions(others);
    } catch (const host::HostError& e) {
        err << "arcade: " << e.what() << '\n';
        return 2;
    }
    // Standard error carries the run's errors only; the game's log lines go to a log file in
    // the data folder (or nowhere when there is none). The game's own saves of the run (the
    // system save, the month-end autosaves) stay in a temporary folder and never touch the
    // player's.
    std::ofstream logFile;
    try {
        const std::filesystem::path root = host::DataFolders::ResolveRoot(hostOptions.dataDir);
        host::MakeFolders(root);
        logFile.open(root / "simulate.log", std::ios::trunc);
    } catch (const host::HostError&) {
    }
    host::SetLogSink([&logFile](std::string_view line) {
        if (logFile) logFile << line << '\n';
    });
    struct SinkReset {
        ~SinkReset() { host::SetLogSink({}); }
    } sinkReset;
    try {
        Simulation sim(options);
        sim.Start();
        sim.Run(out);
        out << sim.Digest() << '\n';
        if (!options.saveFile.empty()) {
            const std::vector<uint8_t> image = sim.SaveImage();
            // Written whole or not at all: a failed write keeps the file that was there.
            try {
                host::WriteFileAtomically(options.saveFile,
                                          std::string_view(reinterpret_cast<const char*>(image.data()), image.size()),
                                          host::FileAccess::Shared);
            } catch (const host::HostError& e) {
                err << "arcade: " << e.what() << '\n';
                return 1;
            }
        }
    } catch (const std::exception& e) {
        err << "arcade: simulation failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace game
