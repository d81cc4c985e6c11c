#pragma once
// A played tour of the whole game on the headless host and the content pack: from the title (the
// high scores, the language screen when its button shows), a new game, then a scripted player who
// plays by keys and taps only, for as many game years as it takes, through every window family as
// the store's own events open its menus: each menu and sub-menu entry as it appears, the build
// window, the information windows, an activity, the game room, a high-score challenge, the
// rank-up, a tournament watched to its end, a development to its location test, the shop, the
// vacations and the rewards the events bring. A watcher sees every form on the stack after every
// frame and tells a hook the first time each window type (or screen) appears, with the game month.
//
// Between the moments the player acts the frames run their logic only (as the simulation's passes
// do); with `drawSightings` the frame that shows a newly met window is drawn first, so the hook can
// keep a screenshot of it (the framebuffer it gets) or draw the window into a recorder of its own.

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/JLocale.h"
#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/ItemData.h"
#include "gamedata/SpCornerData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"
#include "online/GameDefines.h"
#include "screen/GameForm.h"
#include "screen/GameView.h"
#include "screen/LanguageForm.h"
#include "shell/AppDataSave.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"
#include "support/MapCursor.h"
#include "windows/SubForm.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace gametest {

/// The first time the tour met a window type, or a screen that is not a window.
struct TourSighting {
    /// "TYPE_TM_TOP" for a window; the class name for a screen ("RankForm").
    std::string name;
    /// The window's type; -1 for a screen.
    int32_t type = -1;
    /// The game's calendar (year from 1, month 1 to 12); 0 while no game runs (the title).
    int32_t year = 0, month = 0;
    /// The form, on the stack while the hook runs (null when it left before it could be shown).
    tfw::FormBase* form = nullptr;
    /// The framebuffer the hook gets holds a frame drawn with the form on top.
    bool drawn = false;
};

struct TourOptions {
    /// The language of the run: 0 Japanese, 1 English (the locale the run starts with).
    int32_t language = 0;
    /// The game years the tour plays at most.
    int32_t years = 8;
    /// Each first sighting waits for a frame drawn with its form on top before the hook runs.
    bool drawSightings = false;
    /// Every frame of the store drawn, none logic-only (the tour plays the same either way).
    bool drawEveryFrame = false;
    /// Told of every first sighting, with the frame the engine presented last.
    std::function<void(const TourSighting&, const host::RenderTarget& framebuffer)> onFirstSight;
    /// Told after every frame the engine presented, once the first sightings in it were told.
    std::function<void()> onPresent;
    /// The title's language button is shown (the settings line a player writes), and the tour
    /// opens the language screen and its transmission screen from the title.
    bool languageScreens = false;
    const char* storeName = "Tour";
    /// The tour ends early once this holds (it is asked before each action of the player).
    std::function<bool()> until;
    /// Prints every action of the player (also with the environment variable TOUR_LOG set).
    bool log = false;
};

class PlayedTourFixture : public HeadlessGameFixture {
protected:
    using SubForm = game::SubForm;
    using U = game::UserData;

    void TearDown() override {
        if (engine) engine->SetLogicOnly(false);
        HeadlessGameFixture::TearDown();
        online::GameDefines::NoLanguageFrom = true;
        if (savedLocale_) {
            ::setenv("LC_ALL", savedLocale_->c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
        tfw::JLocale::ResetDefaultForTest();
    }

    // ---- What was reached --------------------------------------------------------------------

    /// The window types of `SubForm`, by value, with their constants' names, as the class
    /// declares them.
    static std::map<int32_t, std::string> WindowTypeNames() {
        std::ifstream in(std::filesystem::path(ARCADE_CONTENT_DIR).parent_path() / "src" / "windows" /
                         "SubForm.h");
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        const size_t from = s.find("TYPE_TALK = 0");
        const size_t to = s.find(';', from);
        std::map<int32_t, std::string> out;
        if (from == std::string::npos || to == std::string::npos) return out;
        // "TYPE_NAME = value" pairs, comma-separated.
        std::stringstream block(s.substr(from, to - from));
        for (std::string item; std::getline(block, item, ',');) {
            const size_t name = item.find("TYPE_"), eq = item.find('=');
            if (name == std::string::npos || eq == std::string::npos) continue;
            std::string constant = item.substr(name, eq - name);
            constant.erase(constant.find_last_not_of(" \n") + 1);
            out[std::stoi(item.substr(eq + 1))] = constant;
        }
        return out;
    }
    const std::vector<TourSighting>& Sightings() const { return sightings_; }
    /// The menu entries (`MENU_` ids) seen in a menu, with the calendar month (year * 12 + month,
    /// from 0) they first showed in.
    const std::map<int32_t, int32_t>& MenuEntries() const { return menuEntries_; }
    bool Reached(const std::string& name) const { return seen_.count(name) > 0; }
    bool Reached(int32_t type) const { return Reached(TypeName(type)); }

    // ---- The tour -------------------------------------------------------------------------------

    void PlayTour(TourOptions options) {
        options_ = std::move(options);
        if (std::getenv("TOUR_LOG") != nullptr) options_.log = true;
        names_ = WindowTypeNames();
        ASSERT_FALSE(names_.empty()) << "no window types read";
        // The language as a player chooses it: the system's locale, which a data folder follows.
        const char* was = std::getenv("LC_ALL");
        savedLocale_ = was != nullptr ? std::optional<std::string>(was) : std::nullopt;
        ::setenv("LC_ALL", options_.language == 0 ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);
        tfw::JLocale::ResetDefaultForTest();
        if (options_.languageScreens) ShowLanguageButton();
        game::GameUtil::SetSeed(41);
        StartEngine();
        watcher_.tour = this;
        engine->AddFrontEnd(&watcher_);
        ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmTitle_.get()); }));
        Frames(2);
        TitleErrands();
        if (HasFatalFailure()) return;
        NewGameFromTitle();
        if (HasFatalFailure()) return;
        logicOnlyWanted_ = !options_.drawEveryFrame;
        engine->SetLogicOnly(logicOnlyWanted_);
        const int32_t start = CalendarIndex();
        const int32_t end = start + options_.years * 12;
        frames_ = 0;
        while (CalendarIndex() < end && !(options_.until && options_.until())) {
            Act();
            if (HasFatalFailure()) return;
            if (++actions_ > kActionLimit) {
                ADD_FAILURE() << "the tour took more than " << kActionLimit << " actions";
                return;
            }
        }
        logicOnlyWanted_ = false;
        engine->SetLogicOnly(false);
        EndAtTheTitle();
    }

    /// The settings line that shows the title's language button, in the online settings of the
    /// data folder (read at the start).
    void ShowLanguageButton() {
        const std::filesystem::path file = root_ / "engine" / "online.set";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "no_language_from=false\n";
        std::filesystem::permissions(
            file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }

    // ---- Frames and input ------------------------------------------------------------------

    static constexpr int kActionLimit = 400000;

    int32_t CalendarIndex() const {
        if (!Data().save_ || !Data().save_->ints) return 0;
        const auto& ints = *Data().save_->ints;
        return ints.at(game::AppData::SAVEI_YEAR) * 12 + ints.at(game::AppData::SAVEI_MONTH);
    }
    static SubForm* TopWindow() { return dynamic_cast<SubForm*>(Top()); }
    static int32_t TopType() {
        SubForm* w = TopWindow();
        return w != nullptr ? w->type_ : -1;
    }
    game::GameForm* Screen() const { return dynamic_cast<game::GameForm*>(Data().frmGame_.get()); }
    static bool OnStack(const tfw::FormBase* f) {
        game::FormManager* fm = game::FormManager::GetInstance();
        for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
            if (fm->GetForm(i).get() == f) return true;
        return false;
    }
    bool OnGameScreen() const { return Data().frmGame_ && TopIs(Data().frmGame_.get()); }

    void Frame() {
        engine->RunFrame();
        ++frames_;
    }
    void Run(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Press(int32_t key) {
        Log("press " + KeyName(key));
        host::HostEvent e;
        e.type = host::HostEventType::KeyDown;
        e.key = key;
        feeder.Queue(e);
        Frame();
        e.type = host::HostEventType::KeyUp;
        feeder.Queue(e);
        Frame();
        Frame();
    }
    /// Holds a key for `n` frames.
    void Hold(int32_t key, int n) {
        host::HostEvent e;
        e.type = host::HostEventType::KeyDown;
        e.key = key;
        feeder.Queue(e);
        Run(n);
        e.type = host::HostEventType::KeyUp;
        feeder.Queue(e);
        Frame();
    }
    void Log(const std::string& what) const {
        if (!options_.log) return;
        std::string top = "nothing";
        if (tfw::FormBase* f = Top()) top = FormName(*f);
        if (SubForm* w = TopWindow())
            top += " select " + std::to_string(w->select_) + " page " + std::to_string(w->page_) + " frame " +
                   std::to_string(w->frame_);
        std::printf("[tour y%d m%d] %s  (%s)\n", CalendarIndex() / 12 + 1, CalendarIndex() % 12 + 1,
                    what.c_str(), top.c_str());
    }
    static std::string KeyName(int32_t key) {
        switch (key) {
            case host::key::Return:
                return "Return";
            case host::key::Up:
                return "Up";
            case host::key::Down:
                return "Down";
            case host::key::Left:
                return "Left";
            case host::key::Right:
                return "Right";
            case host::key::Escape:
                return "Escape";
            default:
                return std::string(1, static_cast<char>(key));
        }
    }

    // ---- The watcher --------------------------------------------------------------------------

    std::string TypeName(int32_t type) const {
        auto it = names_.find(type);
        return it != names_.end() ? it->second : "TYPE_" + std::to_string(type);
    }
    std::string FormName(tfw::FormBase& f) const {
        if (auto* w = dynamic_cast<SubForm*>(&f)) return TypeName(w->type_);
        int status = 0;
        char* plain = abi::__cxa_demangle(typeid(f).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && plain != nullptr ? plain : typeid(f).name();
        std::free(plain);
        const size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
    static bool Visible(tfw::FormBase& f) {
        auto* w = dynamic_cast<SubForm*>(&f);
        return w == nullptr || (!w->untilActiveHide_ && w->wait_ < 1 && w->frame_ >= 2);
    }

    /// Sees the stack after a frame: records what is new and tells the hook.
    void Watch(const host::RenderTarget& framebuffer) {
        game::FormManager* fm = game::FormManager::GetInstance();
        const bool drawn = !engine->LogicOnly();
        for (int32_t i = 0; i < fm->GetFormsNum(); ++i) {
            std::shared_ptr<tfw::FormBase> f = fm->GetForm(i);
            if (auto* menu = dynamic_cast<SubForm*>(f.get()); menu != nullptr && menu->IsMenu())
                for (const std::vector<int32_t>& entry : menu->menus_)
                    if (!entry.empty()) menuEntries_.emplace(entry[0], CalendarIndex());
            const std::string name = FormName(*f);
            if (!seen_.insert(name).second) continue;
            TourSighting s;
            s.name = name;
            s.form = f.get();
            if (auto* w = dynamic_cast<SubForm*>(f.get())) s.type = w->type_;
            if (Data().frmGame_ && Data().save_) {
                s.year = CalendarIndex() / 12 + 1;
                s.month = CalendarIndex() % 12 + 1;
            }
            sightings_.push_back(s);
            sightings_.back().form = nullptr;
            Log("new: " + name);
            if (!options_.onFirstSight) continue;
            if (options_.drawSightings) {
                pending_.push_back({f, sightings_.size() - 1});
            } else {
                s.form = f.get();
                options_.onFirstSight(s, framebuffer);
            }
        }
        // A pending sighting is told once a frame drawn with it on top and visible is there.
        wantDraw_ = false;
        for (auto it = pending_.begin(); it != pending_.end();) {
            std::shared_ptr<tfw::FormBase> f = it->form.lock();
            bool onStack = false;
            for (int32_t i = 0; f && i < fm->GetFormsNum(); ++i)
                onStack = onStack || fm->GetForm(i) == f;
            TourSighting& s = sightings_[it->sighting];
            if (!onStack) {
                options_.onFirstSight(s, framebuffer);
                it = pending_.erase(it);
                continue;
            }
            if (Top() == f.get() && Visible(*f)) {
                // A window is told with a frame drawn after the one it first showed in: the first
                // shows its step before it drew its rows (menus show them from their third step).
                if (drawn && (it->wasVisible || dynamic_cast<SubForm*>(f.get()) == nullptr)) {
                    s.form = f.get();
                    s.drawn = true;
                    options_.onFirstSight(s, framebuffer);
                    s.form = nullptr;
                    it = pending_.erase(it);
                    continue;
                }
                it->wasVisible = true;
                wantDraw_ = true;
            }
            ++it;
        }
        if (logicOnlyWanted_) engine->SetLogicOnly(!wantDraw_);
        if (options_.onPresent) options_.onPresent();
    }

    /// The top form's first sighting waits for its drawn frame (for a few frames at most).
    bool WaitingToBeShown() {
        for (Pending& p : pending_)
            if (p.form.lock().get() == Top() && ++p.waited <= 30) return true;
        return false;
    }

    struct Watcher : host::IFrontEnd {
        PlayedTourFixture* tour = nullptr;
        void Present(const host::RenderTarget& framebuffer, int64_t /*frame*/) override {
            tour->Watch(framebuffer);
        }
    };

    // ---- The title ------------------------------------------------------------------------------

    /// The high scores, and the language screens when the button shows.
    void TitleErrands() {
        game::TitleForm& title = Title();
        // "ハイスコア": the second entry of the title's menu.
        while (title.selMenu_ != game::TitleForm::MENU_RANKING)
            Press(host::key::Right);
        Press(host::key::Return);
        ASSERT_TRUE(RunUntil([&] { return Top() != &title; }, 30)) << "no high-score screen";
        Press(host::key::Right);
        Press('x');
        ASSERT_TRUE(RunUntil([&] { return TopIs(&title); }, 30)) << "the high scores did not close";
        while (title.selMenu_ != game::TitleForm::MENU_START)
            Press(host::key::Left);
        if (options_.languageScreens) LanguageScreens();
    }

    /// The language button opens the language screen; its template button asks the transmission
    /// screen for an upload that fails here (no service host), whose notice is confirmed.
    void LanguageScreens() {
        const int32_t bx = game::GameView::GetInstance()->GetGameWidth() - 20;
        Tap(bx, 20);
        // The panel waits for its answer only until the next frame begins.
        for (int i = 0; i < 20 && engine->PendingListPanel() == nullptr; ++i)
            Frame();
        ASSERT_NE(engine->PendingListPanel(), nullptr) << "no language panel";
        Answer(game::LanguageForm::RESULT_TEMPLATE, "en");
        ASSERT_TRUE(RunUntil([&] { return TopDialog() != nullptr; }, 600)) << "no transmission notice";
        while (WaitingToBeShown())
            Frame();
        Press(host::key::Return);
        ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmTitle_.get()); }, 60));
    }

    /// "スタート", the empty slot, the store's name typed, the start button tapped (keys cannot
    /// reach it yet), and the game screen.
    void NewGameFromTitle() {
        ChooseNewGame(options_.storeName);
        ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 200)) << "no game screen";
    }

    /// Saved and back to the title through the system menu, and the saved store continued from
    /// its slot.
    void EndAtTheTitle() {
        Errand save{
            "save", {SubForm::MENU_SYSTEM, SubForm::MENU_SAVE}, 0, [] { return true; }, [] { return false; }};
        Errand quit{
            "quit", {SubForm::MENU_SYSTEM, SubForm::MENU_EXIT}, 0, [] { return true; }, [] { return false; }};
        bool saved = false;
        for (int i = 0; i < 400 && !TopIs(Data().frmTitle_.get()); ++i) {
            if (OnGameScreen()) {
                errand_ = saved ? &quit : &save;
                saved = true;
                Press('x');
            } else if (auto* w = TopWindow(); w != nullptr && w->type_ == SubForm::TYPE_DIALOG) {
                Press(w->select_ != 0 ? host::key::Left : host::key::Return);  // the yes button
            } else {
                Act();
            }
            if (HasFatalFailure()) return;
        }
        errand_ = nullptr;
        ASSERT_TRUE(TopIs(Data().frmTitle_.get())) << "the system menu did not end the game";
        Frames(5);
        // "スタート", the slot's manual save: the slot menu; its first entry continues.
        Press(host::key::Return);
        Press(host::key::Return);
        ASSERT_TRUE(RunUntil([&] { return TopType() == SubForm::TYPE_SAVE_MENU; }, 60))
            << "no save-slot menu";
        while (WaitingToBeShown())
            Frame();
        Press(host::key::Return);
        ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 300)) << "the saved store did not continue";
    }

    // ---- The player -----------------------------------------------------------------------------

    /// One action of the player: a key, a tap or frames.
    void Act() {
        // A window met for the first time is shown to the hook before the player touches it.
        if (WaitingToBeShown()) {
            Frame();
            return;
        }
        if (options_.log && CalendarIndex() != loggedMonth_) {
            loggedMonth_ = CalendarIndex();
            U* u = U::GetInstance();
            Log("money " + std::to_string(Money()) + " rank " + std::to_string(u->nowRank_) + " hearts " +
                std::to_string(u->heartNum_) + " machines " + std::to_string(Machines()) + " guests " +
                std::to_string(KnownGuests()) + " people " +
                std::to_string(game::AppData::SaveWorld() != nullptr
                                   ? game::AppData::SaveWorld()->People().HumanListCount()
                                   : 0) +
                " friends " + std::to_string(MostFriends()));
        }
        tfw::FormBase* top = Top();
        if (top == nullptr || top->GetProcessMode() != tfw::FormBase::kRunning) {
            Frame();
            return;
        }
        if (top == Data().frmGame_.get()) {
            GameScreen();
            return;
        }
        if (auto* w = dynamic_cast<SubForm*>(top)) {
            Count(*w);
            if (HasFatalFailure()) return;
            Window(*w);
            return;
        }
        OtherScreen(*top);
    }

    /// Actions on one window; one that takes too many is stuck.
    void Count(SubForm& w) {
        Acted& a = actionsOn_[&w];
        if (a.held.expired()) a = {game::FormManager::GetInstance()->GetTopForm(), 0, frames_, 0};
        ++a.times;
        if (a.times > 400 || frames_ - a.since > 40000)
            FAIL() << "the player is stuck on " << FormName(w) << " (select " << w.select_ << ", page "
                   << w.page_ << ")";
    }
    /// How often the player has acted on the window, this time included.
    int32_t Times(SubForm& w) { return actionsOn_[&w].times; }
    /// Marks of what the player did on the window (bits of its own choosing).
    bool Marked(SubForm& w, uint32_t mark) { return (actionsOn_[&w].marks & mark) != 0; }
    void Mark(SubForm& w, uint32_t mark) { actionsOn_[&w].marks |= mark; }

    void OtherScreen(tfw::FormBase& f) {
        const std::string name = FormName(f);
        if (name == "RankForm") {
            Press('x');
        } else {
            Frame();
        }
    }

    // ---- The store's errands ------------------------------------------------------------------

    /// What the player sets out to do from the game screen: a path of menu entries (from the
    /// main menu) or a key, and the windows that tell it is done.
    struct Errand {
        std::string name;
        std::vector<int32_t> path;  ///< menu entries; empty: `key` on the game screen
        int32_t key = 0;
        std::function<bool()> ready;
        /// Done for good; until then it is tried whenever ready, `every` weeks apart at most.
        std::function<bool()> done;
        int32_t every = 2;
        /// The week (year * 48 + month * 4 + week) it was last tried in; -1 never.
        int32_t lastTry = -1;
    };

    std::vector<Errand> MakeErrands() {
        using S = SubForm;
        U* u = U::GetInstance();
        auto always = [] { return true; };
        auto never = [] { return false; };
        auto reached = [this](std::vector<int32_t> goals) {
            return [this, goals] { return AllReached(goals); };
        };
        auto flag = [u](int32_t f) { return u->ChEventFlg(f); };
        std::vector<Errand> e;
        e.push_back({"build",
                     {S::MENU_BUILD},
                     0,
                     [this] { return Money() >= 30000 && (Machines() < 20 || DevelopedTitleToPlace()); },
                     never,
                     4});
        e.push_back({"store information",
                     {S::MENU_INFO, S::MENU_INFO_TOWN},
                     0,
                     always,
                     reached({S::TYPE_INFO_TOWN})});
        e.push_back({"guest list",
                     {S::MENU_INFO, S::MENU_INFO_GUESTLIST},
                     0,
                     always,
                     reached({S::TYPE_INFO_GUESTLIST, S::TYPE_CHARA_INFO, S::TYPE_CHARA_INFO_ITEMSELECT_UFO,
                              S::TYPE_CHARA_INFO_FAVORGAME_LIST, S::TYPE_CHARA_INFO_GOODFRIEND_LIST})});
        e.push_back({"clerks",
                     {S::MENU_INFO, S::MENU_INFO_CLERKLIST},
                     0,
                     always,
                     reached({S::TYPE_CLERK_MANAGE, S::TYPE_CLERK_INFO2})});
        e.push_back({"machines",
                     {S::MENU_INFO, S::MENU_GAME_GAMEMACHINE},
                     0,
                     always,
                     reached({S::TYPE_INFO_GAMEMACHINE_NEW, S::TYPE_INFO_GAMEMACHINE_SETUP})});
        e.push_back(
            {"items", {S::MENU_INFO, S::MENU_INFO_ITEMLIST}, 0, always, reached({S::TYPE_INFO_ITEM})});
        e.push_back({"corners",
                     {S::MENU_INFO, S::MENU_INFO_SPCORNER},
                     0,
                     [] { return CornerKnown(); },
                     reached({S::TYPE_INFO_SPCORNER_TOP, S::TYPE_INFO_SPCORNER_DICTIONARY})});
        e.push_back({"save", {S::MENU_SYSTEM, S::MENU_SAVE}, 0, always, reached({S::TYPE_SAVE})});
        e.push_back({"settings", {S::MENU_SYSTEM, S::MENU_CONFIG}, 0, always, reached({S::TYPE_CONFIG})});
        e.push_back({"manual", {S::MENU_SYSTEM, S::MENU_TUTORIAL}, 0, always, reached({S::TYPE_MANUAL})});
        e.push_back({"high scores", {S::MENU_SYSTEM, S::MENU_RANKING}, 0, always, [this] {
                         return rankSeenInGame_;
                     }});
        e.push_back({"machine settings",
                     {S::MENU_ACT, S::MENU_ACT_CANGE_SETTING},
                     0,
                     always,
                     reached({S::TYPE_INFO_GAMEMACHINE_SETUP, S::TYPE_INFO_GAMEMACHINE_SETUP_BUNCH})});
        // Activities again and again: the activity level grows with them.
        e.push_back(
            {"activity", {S::MENU_ACT, S::MENU_ACTIVITY}, 0, [this] { return Money() >= 25000; }, never, 6});
        e.push_back({"machine information",
                     {},
                     host::key::Return,
                     [this] { return MachineToLookAt() != nullptr; },
                     reached({S::TYPE_TENANT_INFO_NEWVER, S::TYPE_TENANT_SETUP_CHANGE,
                              S::TYPE_TENANT_INFO_ITEMSELECT_UFO})});
        // The game room as often as the hearts allow: its friendships grow with it.
        e.push_back({"game room",
                     {S::MENU_GAME_ROOM},
                     0,
                     [u] { return KnownGuests() >= 3 && u->heartNum_ >= 100; },
                     never,
                     4});
        e.push_back({"rank-up",
                     {S::MENU_ACT, S::MENU_ACT_ASSOCIATION},
                     0,
                     [flag] { return flag(U::EVENTFLG_MENU_ASSOCIATION) && flag(U::EVENTFLG_RANKUP_OK); },
                     never,
                     1});
        e.push_back({"challenge",
                     {S::MENU_ACT, S::MENU_GUEST_CHALLENGE},
                     0,
                     [this, u, flag] {
                         return flag(U::EVENTFLG_MENU_HIGHSCORE) && u->heartNum_ >= 5 && KnownGuests() >= 3;
                     },
                     reached({S::TYPE_ASSO_CHALLENGE_TOP, S::TYPE_ASSO_CHALLENGE, S::TYPE_ASSO_CHALLENGE_P2,
                              S::TYPE_ASSO_CHALLENGE_ANIME_NEWVER, S::TYPE_ASSO_CHALLENGE_BONUS}),
                     6});
        e.push_back(
            {"tournament",
             {S::MENU_ACT_RIVAL},
             0,
             [this, flag] { return flag(U::EVENTFLG_MENU_RIVAL) && Money() >= 5000 && OpenTournament(); },
             never,
             4});
        e.push_back({"shop",
                     {S::MENU_ACT_SHOP},
                     0,
                     [this, flag] { return flag(U::EVENTFLG_MENU_SHOP) && Money() >= 10000 && !ShopDone(); },
                     never,
                     4});
        e.push_back({"development",
                     {S::MENU_ACT, S::MENU_GAME_DEVELOP},
                     0,
                     [flag] { return flag(U::EVENTFLG_MENU_DEVELOP) && DevelopmentReady(); },
                     reached({S::TYPE_DEVEL_NV_COMPLETE, S::TYPE_DEVEL_NV_NEWGAME}),
                     4});
        e.push_back({"recycle",
                     {},
                     host::key::Return,
                     [] { return DevelopedMachine() != nullptr; },
                     reached({S::TYPE_DESTRUCT_DEVELGAME})});
        return e;
    }

    /// The shop has nothing more to do: a corner's book bought, an item bought and one sold, and
    /// the development's items in stock once it needs them.
    bool ShopDone() const {
        U* u = U::GetInstance();
        const bool develop =
            u->ChEventFlg(U::EVENTFLG_MENU_DEVELOP) && !Reached(SubForm::TYPE_DEVEL_NV_ANIME_ITEM);
        return Reached(SubForm::TYPE_INFO_SPCORNER_CONFIRM) && bought_ && sold_ &&
               !(develop && !DevelItemInStock());
    }
    static bool DevelItemInStock() {
        for (const auto& i : game::Rows(game::GameTables::Current().itemData_))
            if (i && i->haveNum_ > 0 && !i->IsBuyOnce() && i->develGenreCost_ > 0) return true;
        return false;
    }

    int64_t Money() const { return Data().save_->lngs->at(game::AppData::SAVEL_MONEY); }
    static int32_t Machines() { return static_cast<int32_t>(U::GetInstance()->gameMachineList_.Size()); }
    static int32_t KnownGuests() {
        int32_t n = 0;
        for (const auto& g : game::Rows(game::GameTables::Current().guestData_))
            if (g && g->state_ == game::GuestData::STATE_FINDED &&
                g->charaType_ == game::GuestData::CHARATYPE_GUEST)
                ++n;
        return n;
    }
    /// A corner not found yet needs a machine of the kind that the store does not have enough of.
    static bool CornerNeeds(int32_t kind) {
        for (const auto& c : game::Rows(game::SpCornerData::Rows())) {
            if (!c || c->state_ != game::SpCornerData::STATE_UNFINDED) continue;
            const auto need = std::count(c->tenantList_.begin(), c->tenantList_.end(), kind);
            int32_t have = 0;
            for (game::GameMachine* m : U::GetInstance()->gameMachineList_.List())
                if (m != nullptr && m->baseGameDataId_ == kind) ++have;
            if (need > have) return true;
        }
        return false;
    }
    static int32_t MostFriends() {
        int32_t most = 0;
        for (const auto& g : game::Rows(game::GameTables::Current().guestData_))
            if (g) most = std::max(most, g->GetGoodFriendNum());
        return most;
    }
    static bool CornerKnown() {
        for (const auto& c : game::Rows(game::SpCornerData::Rows()))
            if (c && c->state_ == game::SpCornerData::STATE_FINDED &&
                !c->Check(game::SpCornerData::FLAG_NOTUSE))
                return true;
        return false;
    }
    static bool OpenTournament() {
        for (const auto& t : game::Rows(game::GameTables::Current().tmData_))
            if (t && t->state_ == game::TMData::STATE_FINDED && t->type_ != game::TMData::TYPE_EXHIBITION)
                return true;
        return false;
    }
    /// A development can start: a plain title, a clerk, items in stock and the points for one.
    static bool DevelopmentReady() {
        U* u = U::GetInstance();
        if (u->develParam_[U::DEVELPARAM_STATE] != U::DEVELPARAMSTATE_NOTHING) return false;
        return CheapestDevelItem() != nullptr;
    }
    /// The cheapest development item in stock whose cost the base title's kind can pay.
    static game::ItemData* CheapestDevelItem() {
        U* u = U::GetInstance();
        game::GameData* base = u->GetGameDevelGameData();
        if (base == nullptr) return nullptr;
        const int32_t points = base->GetBaseGameData().GetDataParam(game::BaseGameData::DATA_GENREP);
        game::ItemData* best = nullptr;
        for (const auto& i : game::Rows(game::GameTables::Current().itemData_))
            if (i && i->haveNum_ > 0 && !i->IsBuyOnce() && i->develGenreCost_ > 0 &&
                i->develGenreCost_ <= points &&
                (best == nullptr || i->develGenreCost_ < best->develGenreCost_))
                best = i.get();
        return best;
    }
    /// A developed title in stock, to be placed and recycled.
    bool DevelopedTitleToPlace() const {
        if (Reached(SubForm::TYPE_DESTRUCT_DEVELGAME) || DevelopedMachine() != nullptr) return false;
        for (const auto& t : U::GetInstance()->titles_)
            if (t && t->IsDevelopGameData() && !t->IsLocationTestGameData() && t->haveNum_ > 0) return true;
        return false;
    }
    static game::GameMachine* DevelopedMachine() {
        for (game::GameMachine* m : U::GetInstance()->gameMachineList_.List())
            if (m != nullptr && m->GetGameData() != nullptr &&
                m->GetGameData()->setInfo_ == game::GameData::SETINFO_DEVELOP &&
                m->state_ == game::GameMachine::STATE_NORMAL)
                return m;
        return nullptr;
    }

    bool AllReached(const std::vector<int32_t>& goals) const {
        return std::all_of(goals.begin(), goals.end(), [this](int32_t t) { return Reached(t); });
    }

    /// The game screen: a build placed, an errand started, or the store left to run.
    void GameScreen() {
        game::GameForm& s = *Screen();
        errand_ = nullptr;
        if (s.state_ == game::GameForm::STATE_BUILD) {
            if (!inBuild_) machinesBeforeBuild_ = Machines();
            inBuild_ = true;
            Place();
            return;
        }
        inBuild_ = false;
        if (s.state_ != game::GameForm::STATE_MAIN) {
            // Following someone, or the store growing: the back key returns to the store.
            if (s.state_ == game::GameForm::STATE_CHASE_CHARA ||
                s.state_ == game::GameForm::STATE_CHASE_TENANT) {
                Press('x');
            } else {
                Frame();
            }
            return;
        }
        if (errands_.empty()) errands_ = MakeErrands();
        // Each errand waits a while before it is tried again.
        const int32_t now = CalendarIndex() * 4 + Data().save_->ints->at(game::AppData::SAVEI_WEEK);
        for (Errand& e : errands_) {
            if (e.done() || !e.ready()) continue;
            if (e.lastTry >= 0 && now - e.lastTry < e.every) continue;
            e.lastTry = now;
            errand_ = &e;
            Log("errand " + e.name);
            if (e.path.empty()) {
                if (!WalkToMachine(e.name == "recycle" ? DevelopedMachine() : MachineToLookAt())) return;
                if (OnGameScreen()) Press(e.key);
            } else {
                Press('x');
            }
            return;
        }
        Idle();
    }

    /// The store runs on until a window opens or a week has passed.
    void Idle() {
        for (int i = 0; i < 400 && OnGameScreen() && Screen()->state_ == game::GameForm::STATE_MAIN; ++i)
            Frame();
    }

    // ---- The cursor on the map ------------------------------------------------------------------

    using Address = MapAddress;
    static game::Map* Map() {
        return game::AppData::SaveWorld() != nullptr ? game::AppData::SaveWorld()->CurrentMap() : nullptr;
    }
    /// A crane for its prize picker, else a video game for its level.
    game::GameMachine* MachineToLookAt() const {
        const bool crane = !Reached(SubForm::TYPE_TENANT_INFO_ITEMSELECT_UFO);
        for (game::GameMachine* m : U::GetInstance()->gameMachineList_.List()) {
            if (m == nullptr || m->state_ != game::GameMachine::STATE_NORMAL || m->GetGameData() == nullptr)
                continue;
            const game::GameData& title = *m->GetGameData();
            const game::BaseGameData& kind = title.GetBaseGameData();
            if (title.IsDevelopGameData() || kind.playInfo_ != game::BaseGameData::PLAYINFO_GAMEMACHINE)
                continue;
            if ((kind.playHow_ == game::BaseGameData::PLAYHOW_UFO) == crane) return m;
        }
        return nullptr;
    }
    /// The cursor onto one of the machine's cells, where the camera takes it as the machine: a
    /// person walking by is taken first, and the cursor fades when left alone, so the player
    /// steps off and back until the machine is under it.
    bool WalkToMachine(game::GameMachine* m) {
        if (m == nullptr) return false;
        const int32_t pattern =
            m->GetGameData() != nullptr ? m->GetGameData()->GetBaseGameData().mapchipPattern_ : 0;
        for (int attempt = 0; attempt < 12; ++attempt)
            for (const Address& cell : game::GameMachine::CoveredCells(
                     pattern, m->inversion_, {m->baseAddress_[0], m->baseAddress_[1]})) {
                if (!CursorReaches(cell)) continue;
                if (CameraCell() == cell && !WalkTo({cell[0] + (attempt % 2 == 0 ? 1 : -1), cell[1]}))
                    return false;
                if (!WalkTo(cell)) return false;
                Frame();
                const auto* shown =
                    dynamic_cast<const game::GameMachine*>(game::Camera::GetInstance().SubGameMachine());
                if (shown != nullptr && shown->uid_ == m->uid_) return true;
                Run(10);  // someone is there: let them walk on
            }
        Log("the cursor found no cell of the machine");
        return false;
    }
    /// Holds the cursor keys towards the cell until the camera's cell is it; false when a window
    /// came up on the way or the cursor never got there.
    bool WalkTo(const Address& target) {
        const bool there = WalkCursor(
            feeder, target, 600, [this] { return OnGameScreen(); }, [this] { Frame(); });
        if (!there)
            Log("the walk to " + std::to_string(target[0]) + "," + std::to_string(target[1]) + " ended at " +
                std::to_string(CameraCell()[0]) + "," + std::to_string(CameraCell()[1]));
        return there && OnGameScreen();
    }

    /// Build mode: the title chosen in the build window goes on a free cell.
    void Place() {
        const game::GameData* title = game::BaseGameData::buildGameData;
        if (title == nullptr || game::BaseGameData::buildMode != game::BaseGameData::TBMODE_B_TENANT ||
            Machines() > machinesBeforeBuild_) {
            Press('x');
            return;
        }
        const Address spot = FreeSpot(*Screen(), *Map(), title->GetBaseGameData().mapchipPattern_);
        if (spot[0] < 0 || !WalkTo(spot)) {
            Log("no spot to place");
            Press('x');
            return;
        }
        Press(host::key::Return);
    }

    // ---- Windows ------------------------------------------------------------------------------

    /// Moves a list cursor (up and down) to `row`, then presses `then`.
    void CursorTo(SubForm& w, int32_t row, int32_t then = host::key::Return) {
        for (int i = 0; i < 60 && w.select_ != row && Top() == &w; ++i)
            Press(w.select_ < row ? host::key::Down : host::key::Up);
        if (Top() == &w) Press(then);
    }
    /// Row `row` chosen with select; back when there is none (-1) or the window has been tried
    /// `limit` times.
    void ChooseRow(SubForm& w, int32_t row, int32_t limit = 30) {
        if (row < 0 || Times(w) > limit) {
            Back();
            return;
        }
        CursorTo(w, row);
    }
    /// Presses the soft key that shows `label` (a soft label index); false when neither does.
    bool PressSoft(int32_t label) {
        const auto& labels = game::AppData::softLabels_();
        tfw::Canvas* canvas = tfw::Canvas::GetInstance();
        if (canvas->GetSoftLabelL() == labels.at(static_cast<size_t>(label))) {
            Press('a');
            return true;
        }
        if (canvas->GetSoftLabelR() == labels.at(static_cast<size_t>(label))) {
            Press('x');
            return true;
        }
        return false;
    }
    void Back() {
        if (!PressSoft(game::AppData::SOFT_MODORU)) Press('x');
    }

    using Handler = void (PlayedTourFixture::*)(SubForm&);
    /// The windows with a way of their own (the functions below).
    static const std::map<int32_t, Handler>& Handlers() {
        using S = SubForm;
        using F = PlayedTourFixture;
        static const std::map<int32_t, Handler> handlers{
            {S::TYPE_MAIN_MENU, &F::Menu},
            {S::TYPE_ACT_MENU, &F::Menu},
            {S::TYPE_INFO_MENU, &F::Menu},
            {S::TYPE_SYSTEM_MENU, &F::Menu},
            {S::TYPE_DIALOG, &F::Dialog},
            {S::TYPE_CLEARPOINT, &F::ClearPoints},
            {S::TYPE_BUILD, &F::BuildWindow},
            {S::TYPE_CHARA_INFO, &F::CharaInfo},
            {S::TYPE_TENANT_INFO_NEWVER, &F::MachineInfo},
            {S::TYPE_APLAN_TOP_NEWVER, &F::ActivityPlan},
            {S::TYPE_APLAN_TOP_NEWVER_P2, &F::Confirmation},
            {S::TYPE_TM_P2, &F::Confirmation},
            {S::TYPE_ASSO_CHALLENGE, &F::Confirmation},
            {S::TYPE_GAMEROOM2_TOP, &F::Gathering},
            {S::TYPE_VACATION_P2_CAP, &F::Gathering},
            {S::TYPE_GAMEROOM2_SELE_GUEST, &F::Participants},
            {S::TYPE_VACATION_P2_CAP_SELE_G, &F::Participants},
            {S::TYPE_GAMEROOM2_SELE_GUESTADD, &F::AddParticipant},
            {S::TYPE_VACATION_P2_CAP_SELE_GADD, &F::AddParticipant},
            {S::TYPE_VACATION_TOP, &F::VacationTop},
            {S::TYPE_ASSO_CHALLENGE_TOP, &F::ChallengeList},
            {S::TYPE_TM_TOP, &F::TournamentList},
            {S::TYPE_TM_P3_CHARASELECT, &F::Entrant},
            {S::TYPE_SHOPPING_TOP, &F::ShopFront},
            {S::TYPE_SHOPPING_ITEMSELECT, &F::ShopList},
            {S::TYPE_SHOPPING_ITEMSELECT2, &F::Quantity},
            {S::TYPE_DEVEL_NV_TOP, &F::DevelopmentTop},
            {S::TYPE_DEVEL_NV_SELE_ITEM, &F::DevelopmentItems},
        };
        return handlers;
    }

    /// A window on top: its own way of going on.
    void Window(SubForm& w) {
        using S = SubForm;
        namespace key = host::key;
        if (const auto it = Handlers().find(w.type_); it != Handlers().end()) {
            (this->*(it->second))(w);
            return;
        }
        switch (w.type_) {
            // Windows that stand a while by themselves.
            case S::TYPE_WAIT:
            case S::TYPE_CHANGE_MAINFORM:
                Frame();
                return;
            // Scenes that select, held, speeds up.
            case S::TYPE_ASSO_CHALLENGE_ANIME_NEWVER:
            case S::TYPE_DEVEL_NV_ANIME_ITEM:
            case S::TYPE_TM:
            case S::TYPE_TM_BATTLESCORE:
                Hold(key::Return, w.type_ == S::TYPE_TM ? 20 : 8);
                return;
            // Looked at: a key or two, then back.
            case S::TYPE_CONFIG:
                Look(w, key::Down, 1);
                return;
            case S::TYPE_MANUAL:
            case S::TYPE_INFO_TOWN:
                Look(w, key::Right, 2);
                return;
            case S::TYPE_TENANT_SETUP_CHANGE:  // one level up, and back keeps the level as it was
                Look(w, key::Right, 1);
                return;
            case S::TYPE_TENANT_INFO_ITEMSELECT_UFO:
            case S::TYPE_CHARA_INFO_ITEMSELECT_UFO:
            case S::TYPE_CHARA_INFO_FAVORGAME_LIST:
            case S::TYPE_CHARA_INFO_GOODFRIEND_LIST:
            case S::TYPE_INFO_ITEM:
                Look(w, key::Down, 1);
                return;
            case S::TYPE_CLERK_INFO2:
            case S::TYPE_TM_BONUS_LIST:
                Look(w, key::Down, 0);
                return;
            // Lists: select while the windows they open are not seen yet.
            case S::TYPE_INFO_GUESTLIST:
                OpenUnseen(w,
                           {S::TYPE_CHARA_INFO_ITEMSELECT_UFO, S::TYPE_CHARA_INFO_FAVORGAME_LIST,
                            S::TYPE_CHARA_INFO_GOODFRIEND_LIST},
                           8);
                return;
            case S::TYPE_CLERK_MANAGE:
                OpenUnseen(w, {S::TYPE_CLERK_INFO2}, 4);
                return;
            case S::TYPE_INFO_GAMEMACHINE_NEW:
                OpenUnseen(w, {S::TYPE_INFO_GAMEMACHINE_SETUP}, 4);
                return;
            case S::TYPE_INFO_SPCORNER_TOP:
                OpenUnseen(w, {S::TYPE_INFO_SPCORNER_DICTIONARY}, 4);
                return;
            case S::TYPE_INFO_GAMEMACHINE_SETUP:
                if (Reached(S::TYPE_INFO_GAMEMACHINE_SETUP_BUNCH) || Times(w) > 4 ||
                    !PressSoft(game::AppData::SOFT_ALLCHANGE))
                    Back();
                return;
            case S::TYPE_INFO_GAMEMACHINE_SETUP_BUNCH:
                // The store-wide level: the second row applies it.
                Press(w.select_ != 1 && Times(w) < 4 ? key::Down : key::Return);
                return;
            case S::TYPE_CLERK_INFO_RECRUIT:
                // The store keeps its one clerk (wages would outrun the income): the recruitment
                // is stopped, which the window asks to confirm.
                dialogYes_ = true;
                Back();
                return;
            case S::TYPE_AS_RANKUP_TOWN:
                if (Times(w) < 4) {
                    Press(key::Return);
                } else {
                    Back();
                }
                return;
            case S::TYPE_DEVEL_NV_NEWGAME:
                // "了解" (the first row) keeps the title's name.
                Press(w.select_ != 0 ? key::Up : key::Return);
                return;
            default:
                // Talks, notices, news, rewards, results, pickers: select reads on or takes the
                // first row.
                Press(key::Return);
                return;
        }
    }
    /// A key on the first `times` visits, then back.
    void Look(SubForm& w, int32_t key, int32_t times) {
        if (Times(w) <= times) {
            Press(key);
        } else {
            Back();
        }
    }
    /// Select (at most `times` times) while a window it opens is not seen yet, then back.
    void OpenUnseen(SubForm& w, std::initializer_list<int32_t> opens, int32_t times) {
        if (!AllReached(opens) && Times(w) <= times) {
            Press(host::key::Return);
        } else {
            Back();
        }
    }
    /// The yes the asking window wants, else the dialog's own default.
    void Dialog(SubForm& w) {
        if (dialogYes_ && w.select_ != 0) {
            Press(host::key::Left);
            return;
        }
        dialogYes_ = false;
        Press(host::key::Return);
    }
    /// Each line of the points takes its time; select goes on once it has come.
    void ClearPoints(SubForm& w) {
        const size_t mode = static_cast<size_t>(std::clamp(w.clearPoint_mode, 0, 7));
        if (w.clearPoint_cnt < SubForm::CLEARPOINT_ANIMETIME[mode]) {
            Run(5);
        } else {
            Press(host::key::Return);
        }
    }
    /// One vacation is held; the later ones (they cost a share per participant) are called off,
    /// which the window asks to confirm.
    void VacationTop(SubForm& w) {
        if (Times(w) < 6 && !Reached(SubForm::TYPE_VACATION_P2_CAP_FINISH)) {
            Press(host::key::Return);
        } else {
            dialogYes_ = true;
            Back();
        }
    }

    /// A menu: the errand's next entry, else back.
    void Menu(SubForm& w) {
        const int32_t depth = w.type_ == SubForm::TYPE_MAIN_MENU ? 0 : 1;
        if (errand_ != nullptr && depth < static_cast<int32_t>(errand_->path.size())) {
            const int32_t want = errand_->path[static_cast<size_t>(depth)];
            for (size_t i = 0; i < w.menus_.size(); ++i)
                if (w.menus_[i].at(0) == want) {
                    if (w.select_ != static_cast<int32_t>(i)) {
                        Press(host::key::Down);
                    } else {
                        if (want == SubForm::MENU_RANKING) rankSeenInGame_ = true;
                        Press(host::key::Return);
                    }
                    return;
                }
            Log("no entry " + std::to_string(want));
        }
        errand_ = nullptr;
        Back();
    }

    void BuildWindow(SubForm& w) {
        // The cheapest title of the store not yet placed much: the cursor to it, select.
        if (errand_ == nullptr || errand_->name != "build" || Times(w) > 30) {
            Back();
            return;
        }
        const auto& tabs = w.buildList_;
        int32_t tab = -1, pos = -1;
        int64_t best = INT64_MAX;
        const auto& titles = U::GetInstance()->titles_;
        for (size_t t = 0; t < tabs.size(); ++t)
            for (size_t p = 0; p < tabs[t].size(); ++p) {
                const int32_t entry = tabs[t][p];
                if (entry < 0 || static_cast<size_t>(entry) >= titles.size()) continue;
                const game::GameData& title = *titles[static_cast<size_t>(entry)];
                if (title.IsLocationTestGameData()) continue;
                const game::BaseGameData& kind = title.GetBaseGameData();
                if (kind.playInfo_ != game::BaseGameData::PLAYINFO_GAMEMACHINE) continue;
                // A developed title to recycle later first, then the machines a corner not found
                // yet needs, then kinds the store has none of, the cheapest of each.
                int64_t cost = kind.buildCost_ + 1000 * title.buildNum_;
                if (title.IsDevelopGameData()) {
                    // One out of stock is refused (every machine of it stands).
                    if (title.haveNum_ <= 0 || Reached(SubForm::TYPE_DESTRUCT_DEVELGAME) ||
                        DevelopedMachine() != nullptr)
                        continue;
                    cost -= 3000000;
                }
                if (!CornerNeeds(kind.id_)) cost += 1000000;
                if (title.buildNum_ > 0) cost += 500000;
                if (kind.buildCost_ > Money() - 10000 || cost >= best) continue;
                best = cost;
                tab = static_cast<int32_t>(t);
                pos = static_cast<int32_t>(p);
            }
        if (tab < 0) {
            Back();
            return;
        }
        if (w.page_ != tab) {
            Press(host::key::Right);
        } else if (w.select_ / 2 < pos / 2) {
            Press(host::key::Down);
        } else if (w.select_ / 2 > pos / 2) {
            Press(host::key::Up);
        } else if (w.select_ != pos) {
            Press(w.select_ < pos ? host::key::Right : host::key::Left);
        } else {
            Press(host::key::Return);
        }
    }

    void CharaInfo(SubForm& w) {
        using S = SubForm;
        // Pages: a list behind three of them (the prizes, the favourite games, the friends).
        const std::vector<std::pair<int32_t, int32_t>> lists{
            {S::PAGE_GUEST_P25_TOP3, S::TYPE_CHARA_INFO_ITEMSELECT_UFO},
            {S::PAGE_GUEST_P3_FAVOR, S::TYPE_CHARA_INFO_FAVORGAME_LIST},
            {S::PAGE_GUEST_P4_GOODFRIEND, S::TYPE_CHARA_INFO_GOODFRIEND_LIST}};
        if (!w.isConfirm_ && Times(w) < 40)
            for (const auto& [page, type] : lists) {
                if (Reached(type)) continue;
                if (w.page_ != page) {
                    Press(host::key::Down);
                } else {
                    Press(host::key::Return);
                }
                return;
            }
        if (w.isConfirm_) {
            Press(host::key::Return);
        } else {
            Back();
        }
    }

    void MachineInfo(SubForm& w) {
        using S = SubForm;
        if (errand_ != nullptr && errand_->name == "recycle") {
            if (!PressSoft(game::AppData::SOFT_RECYCLE)) Back();
            return;
        }
        if (w.isConfirm_) {
            Press(host::key::Return);
            return;
        }
        if (!Reached(S::TYPE_TENANT_SETUP_CHANGE) && w.page_ == 0 && w.select_ != 0 && Times(w) < 6) {
            Press(host::key::Left);
            return;
        }
        if ((!Reached(S::TYPE_TENANT_SETUP_CHANGE) || !Reached(S::TYPE_TENANT_INFO_ITEMSELECT_UFO)) &&
            Times(w) < 6) {
            Press(host::key::Return);
            return;
        }
        Back();
    }

    void ActivityPlan(SubForm& w) {
        // The clerk recruitment once (to see its candidates), then the cheapest activity that
        // costs nothing a month; with a reserve of money kept.
        int32_t want = -1;
        int32_t cheapest = INT32_MAX;
        for (size_t i = 0; i < w.ary1.size(); ++i) {
            const game::ActivityData* a = w.ary1[i].As<game::ActivityData>();
            if (a == nullptr || a->actState_ != game::ActivityData::ACTSTATE_YET ||
                a->GetCost() > Money() - 20000)
                continue;
            const bool recruit =
                a->effect_[game::ActivityData::EFFECTIDX_ROOT] == game::ActivityData::EFFECTROOT_CLERKRECRUIT;
            if (recruit) {
                if (Reached(SubForm::TYPE_CLERK_INFO_RECRUIT) || !U::GetInstance()->IsAbleClerkRecruit())
                    continue;
                want = static_cast<int32_t>(i);
                break;
            }
            if (a->upKeep_ > 0 || a->GetCost() >= cheapest) continue;
            cheapest = a->GetCost();
            want = static_cast<int32_t>(i);
        }
        ChooseRow(w, want);
    }

    /// The challenge with the lowest score to beat.
    void ChallengeList(SubForm& w) {
        int32_t want = -1;
        for (size_t i = 0; i < w.ary1.size(); ++i) {
            const game::HscData* h = w.ary1[i].As<game::HscData>();
            if (h == nullptr || h->rank_ >= game::HscData::RANKMAX) continue;
            if (want < 0 ||
                h->GetPurposValue() < w.ary1[static_cast<size_t>(want)].As<game::HscData>()->GetPurposValue())
                want = static_cast<int32_t>(i);
        }
        ChooseRow(w, want);
    }
    /// A yes-or-no confirmation with the choice on "yes".
    void Confirmation(SubForm& w) {
        if (w.type_ == SubForm::TYPE_TM_P2 && !Reached(SubForm::TYPE_TM_P3ENEMYINFO) && Times(w) == 1 &&
            PressSoft(game::AppData::SOFT_BATTLE))
            return;
        if (w.select_ != 0) {
            Press(host::key::Left);
            return;
        }
        Press(host::key::Return);
    }

    /// The game room and the vacation: the title, the participants, then the start.
    void Gathering(SubForm& w) {
        // Rows: the title, the participants, hold it, back.
        int32_t want = 2;
        if (!Marked(w, 1))
            want = 0;
        else if (!Marked(w, 2))
            want = 1;
        // Held once (or refused): back to the store.
        if (Times(w) > 40 || Marked(w, 4)) want = 3;
        if (w.select_ != want) {
            Press(host::key::Down);
            return;
        }
        if (want < 3) Mark(w, 1u << want);
        Press(host::key::Return);
    }
    /// The participants: guests invited until there are three, then back.
    /// Whom the player wants at the next gathering: the guest with the most friends, and those
    /// of the others who are closest to becoming that guest's friends (so one guest ends up with
    /// many of them).
    static std::vector<game::GuestData*> WantedMembers() {
        std::vector<game::GuestData*> people;
        for (const auto& g : game::Rows(game::GameTables::Current().guestData_))
            if (g && g->state_ == game::GuestData::STATE_FINDED &&
                (g->charaType_ == game::GuestData::CHARATYPE_GUEST ||
                 g->charaType_ == game::GuestData::CHARATYPE_CLERK))
                people.push_back(g.get());
        if (people.empty()) return people;
        game::GuestData* hub = people.front();
        for (game::GuestData* g : people)
            if (g->GetGoodFriendNum() > hub->GetGoodFriendNum()) hub = g;
        auto friends = [hub](const game::GuestData* g) {
            const size_t id = static_cast<size_t>(g->id_);
            return id < hub->goodFriend_appearWin_.size() && hub->goodFriend_appearWin_[id];
        };
        auto points = [hub](const game::GuestData* g) {
            const size_t id = static_cast<size_t>(g->id_);
            return id < hub->goodFriend_.size() ? hub->goodFriend_[id] : 0;
        };
        std::vector<game::GuestData*> others;
        for (game::GuestData* g : people)
            if (g != hub && !friends(g)) others.push_back(g);
        std::stable_sort(
            others.begin(), others.end(),
            [&](const game::GuestData* x, const game::GuestData* y) { return points(x) > points(y); });
        std::vector<game::GuestData*> wanted{hub};
        for (game::GuestData* g : others)
            if (wanted.size() < static_cast<size_t>(kMembers)) wanted.push_back(g);
        return wanted;
    }
    /// The participants: one not wanted goes, a wanted one is invited, then back.
    void Participants(SubForm& w) {
        U* u = U::GetInstance();
        const int32_t invite = static_cast<int32_t>(w.ary1.size()) - 2;
        const std::vector<game::GuestData*> members = u->activityCapList_.List();
        const std::vector<game::GuestData*> wanted = WantedMembers();
        auto isWanted = [&](const game::GuestData* g) {
            return std::find(wanted.begin(), wanted.end(), g) != wanted.end();
        };
        int32_t out = -1;
        for (size_t i = 0; i < members.size() && out < 0; ++i)
            if (!isWanted(members[i])) out = static_cast<int32_t>(i);
        bool missing = false;
        for (game::GuestData* g : wanted)
            missing = missing || std::find(members.begin(), members.end(), g) == members.end();
        // The list of those who may be added is seen once at least.
        const int32_t add = w.type_ == SubForm::TYPE_GAMEROOM2_SELE_GUEST
                                ? SubForm::TYPE_GAMEROOM2_SELE_GUESTADD
                                : SubForm::TYPE_VACATION_P2_CAP_SELE_GADD;
        if (out < 0 && !missing && !Reached(add)) {
            if (members.size() >= static_cast<size_t>(kMembers)) {
                out = kMembers - 1;
            } else {
                missing = true;
            }
        }
        if (Times(w) > 40 || invite < 0 || (out < 0 && !missing)) {
            Back();
            return;
        }
        if (out >= 0) {
            if (w.select_ != out) {
                Press(w.select_ < out ? host::key::Down : host::key::Up);
            } else if (!PressSoft(game::AppData::SOFT_REMOVE)) {
                Back();
            }
            return;
        }
        CursorTo(w, invite);
    }
    /// The guest to add: the first wanted one not there yet.
    void AddParticipant(SubForm& w) {
        const std::vector<game::GuestData*> wanted = WantedMembers();
        int32_t want = -1;
        for (game::GuestData* g : wanted)
            for (size_t i = 0; i < w.ary1.size() && want < 0; ++i)
                if (w.ary1[i].As<game::GuestData>() == g) want = static_cast<int32_t>(i);
        if (want < 0 && !w.ary1.empty()) want = 0;
        ChooseRow(w, want, 40);
    }
    static constexpr int32_t kMembers = 7;

    void TournamentList(SubForm& w) {
        if (!Reached(SubForm::TYPE_TM_BONUS_LIST) && Times(w) == 1 && PressSoft(game::AppData::SOFT_BONUS))
            return;
        // An open tournament that can be paid for; the rematch first once one is back.
        int32_t want = -1;
        for (size_t i = 0; i < w.tmList_.size(); ++i) {
            const game::TMData* t = w.tmList_[i];
            if (t->type_ == game::TMData::TYPE_EXHIBITION || t->joinCost_ > Money() - 2000 ||
                t->state_ != game::TMData::STATE_FINDED)
                continue;
            if (want < 0 || (t->IsRevenge() && !Reached(SubForm::TYPE_REPORT)))
                want = static_cast<int32_t>(i);
        }
        ChooseRow(w, want);
    }
    void Entrant(SubForm& w) {
        // The strongest guest who may enter (the list starts with them).
        if (w.ary1.empty() || Times(w) > 6) {
            Back();
            return;
        }
        Press(host::key::Return);
    }

    /// The shop: buying first, then selling once, then back.
    void ShopFront(SubForm& w) {
        int32_t want = -1;
        if (Times(w) <= 2)
            want = 0;
        else if (!sold_ && Times(w) <= 4)
            want = 1;
        if (want < 0 || Times(w) > 20) {
            Back();
            return;
        }
        if (w.select_ != want) {
            Press(host::key::Down);
        } else {
            Press(host::key::Return);
        }
    }
    /// What the player buys now, in this order: a corner's book, a development item the studio
    /// needs, one plain item; none: -1.
    int32_t ToBuy(const SubForm& w) const {
        U* u = U::GetInstance();
        const bool develop = u->ChEventFlg(U::EVENTFLG_MENU_DEVELOP) && !DevelItemInStock();
        int32_t book = -1, part = -1, plain = -1;
        for (size_t i = 0; i < w.ary1.size(); ++i) {
            const game::ItemData* item = w.ary1[i].As<game::ItemData>();
            if (item == nullptr) continue;
            const int64_t price = item->GetPrice(game::ItemData::PRICE_BUY);
            if (price > Money() - 10000) continue;
            const int32_t row = static_cast<int32_t>(i);
            if (item->IsBuyOnce()) {
                if (item->spCorner_ >= 0 && item->haveNum_ == 0 &&
                    !Reached(SubForm::TYPE_INFO_SPCORNER_CONFIRM) && book < 0)
                    book = row;
                continue;
            }
            if (item->haveNum_ >= game::ItemData::HAVENUM_MAX) continue;
            if (item->develGenreCost_ > 0 && develop &&
                (part < 0 || item->develGenreCost_ <
                                 w.ary1[static_cast<size_t>(part)].As<game::ItemData>()->develGenreCost_))
                part = row;
            if (item->develGenreCost_ == 0 && !bought_ && plain < 0) plain = row;
        }
        return book >= 0 ? book : part >= 0 ? part : plain;
    }
    void ShopList(SubForm& w) {
        const bool buying = w.value1_ == 0;
        int32_t want = -1;
        if (buying) {
            want = ToBuy(w);
        } else if (!sold_) {
            for (size_t i = 0; i < w.ary1.size() && want < 0; ++i)
                if (const game::ItemData* item = w.ary1[i].As<game::ItemData>();
                    item != nullptr && item->haveNum_ > 0 && !item->IsBuyOnce() && item->develGenreCost_ == 0)
                    want = static_cast<int32_t>(i);
        }
        if (want >= 0 && buying && w.ary1[static_cast<size_t>(want)].As<game::ItemData>()->IsBuyOnce())
            bought_ = true;
        ChooseRow(w, want, 40);
    }
    void Quantity(SubForm& w) {
        if (w.value2_ < 1) {
            Press(host::key::Right);
            return;
        }
        if (w.value1_ == 0)
            bought_ = true;
        else
            sold_ = true;
        Press(host::key::Return);
    }

    void DevelopmentTop(SubForm& w) {
        using S = SubForm;
        U* u = U::GetInstance();
        int32_t want = 3;
        if (!Reached(S::TYPE_DEVEL_NV_SELE_GAME))
            want = 0;
        else if (!Reached(S::TYPE_DEVEL_NV_SELE_DEVELOPER))
            want = 1;
        else if (u->develBtmItemList_.Size() <= 1)
            want = 2;
        if (Times(w) > 40) {
            Back();
            return;
        }
        if (w.page_ != 0) {
            Press(host::key::Right);
        } else if (w.select_ != want) {
            Press(host::key::Down);
        } else {
            Press(host::key::Return);
        }
    }
    void DevelopmentItems(SubForm& w) {
        U* u = U::GetInstance();
        if (u->develBtmItemList_.Size() > 1 || Times(w) > 30) {
            // The decide button follows the last item: up from the first reaches it.
            Press(w.select_ == 9999 ? host::key::Return : host::key::Up);
            return;
        }
        game::ItemData* item = CheapestDevelItem();
        int32_t want = -1;
        for (size_t i = 0; i < w.ary1.size(); ++i)
            if (w.ary1[i].As<game::ItemData>() == item) want = static_cast<int32_t>(i);
        if (want < 0) {
            Back();
            return;
        }
        CursorTo(w, want);
    }

    Errand* errand_ = nullptr;
    std::vector<Errand> errands_;
    struct Acted {
        std::weak_ptr<tfw::FormBase> held;
        int32_t times = 0;
        int64_t since = 0;
        uint32_t marks = 0;
    };
    std::map<const tfw::FormBase*, Acted> actionsOn_;
    bool rankSeenInGame_ = false, bought_ = false, sold_ = false;
    int32_t machinesBeforeBuild_ = 0;
    bool inBuild_ = false, dialogYes_ = false;
    int32_t loggedMonth_ = -1;

    TourOptions options_;
    std::optional<std::string> savedLocale_;
    std::map<int32_t, std::string> names_;
    std::set<std::string> seen_;
    std::map<int32_t, int32_t> menuEntries_;
    std::vector<TourSighting> sightings_;
    struct Pending {
        std::weak_ptr<tfw::FormBase> form;
        size_t sighting;  ///< index in sightings_
        int32_t waited = 0;
        /// It was on top and visible after a frame before: the next drawn frame shows it settled.
        bool wasVisible = false;
    };
    std::vector<Pending> pending_;
    bool wantDraw_ = false;
    bool logicOnlyWanted_ = false;
    int64_t frames_ = 0;
    int64_t actions_ = 0;
    Watcher watcher_;
};

}  // namespace gametest
