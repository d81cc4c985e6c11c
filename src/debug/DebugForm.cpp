// The debug menu exists only in debug builds: in a release build this file holds nothing.
#ifndef NDEBUG

#include "debug/DebugForm.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/Canvas.h"
#include "core/Exception.h"
#include "draw/Graphics.h"
#include "gamedata/ActData.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/GameTables.h"
#include "gamedata/HscData.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "screen/GameForm.h"
#include "store/UserData.h"
#include "store/UserDataTables.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;

namespace {

// Row i is drawn at kTop + i * kRowHeight, so row 2 sits at 24 + 32 = 56.
constexpr int32_t kRowHeight = 16;
constexpr int32_t kLeft = 8;
constexpr int32_t kTop = 24;
// Both limits are the last valid value, not a count: the range checks let them through, and
// `Change` adds one to get its modulus.
constexpr int32_t kLastWindowType = SubForm::TYPE_REPORT;
constexpr int32_t kLastShowState = UserData::TMSTATE_TM_END;
// Indexed by `page_`, so the order must follow the PAGE_ constants. A page added without a name
// here would leave a null pointer, which `Draw` would pass to std::string.
constexpr const char* kPageNames[DebugForm::PAGE_MAX] = {"game", "store", "tournament", "match", "viewer", "window"};
// Indexed by the operation mode wrapped to 3; that 3 is repeated in `Rows` and `Change` and must
// grow with this array.
constexpr const char* kOperationNames[3] = {"computer", "buttons", "ten keys"};
/// Feet of the viewer's fighter on the menu.
constexpr int32_t kViewerX = 120, kViewerY = 260;

String OnOff(const char* name, bool on) {
    return String::FromUtf8(std::string(name) + (on ? ": on" : ": off"));
}

String Valued(const char* name, int32_t value) {
    return String::FromUtf8(std::string(name) + ": " + std::to_string(value));
}

// Steps a value around the range 0 to count - 1. C++ keeps the sign of a remainder, so count is
// added and the remainder taken again: Wrap(0, -1, 3) gives -1, then 2. A delta of 0 just folds an
// out-of-range value back in, and an empty range gives 0 instead of dividing by zero.
int32_t Wrap(int32_t value, int32_t delta, int32_t count) {
    return count <= 0 ? 0 : ((value + delta) % count + count) % count;
}

// Null covers three cases alike: no application object, no game form in it yet, or a form there of
// another type. Callers need just the one test.
GameForm* TheGameScreen() {
    AppData* app = AppData::GetInstance();
    return app != nullptr ? dynamic_cast<GameForm*>(app->frmGame_.get()) : nullptr;
}

// Gives 0 while the character table is not loaded; `Wrap` then yields 0 and `ViewerFighter`
// returns null, so the menu still works without tables.
int32_t CharaCount() {
    const GameTables& t = GameTables::Current();
    return t.actChara_ != nullptr ? static_cast<int32_t>(t.actChara_->size()) : 0;
}

}  // namespace

DebugForm::DebugForm() : MyFormBase(AppDataConstants::FORMID_DEBUG) {}

// Defaulted here and not in the header because the unique_ptr member needs the full
// TournamentPlayer type to delete it, and the header has just a forward declaration.
DebugForm::~DebugForm() = default;

bool DebugForm::Init() {
    MyFormBase::Init();
    return true;
}

void DebugForm::ToggleRankUp() {
    // Any value other than 0 counts as on, as in `Rows`, so a 2 set elsewhere turns to 0 on the
    // first press.
    UserData::rankup_ok = UserData::rankup_ok == 0 ? 1 : 0;
}

void DebugForm::ToggleChallenge() {
    HscData::CH_HSC_OK = HscData::CH_HSC_OK == 0 ? 1 : 0;
}

void DebugForm::TogglePopFlag() {
    ch_popFlag = !ch_popFlag;
}

bool DebugForm::StartShow() {
    UserData* store = UserData::Existing();
    if (store == nullptr) {
        message_ = String(u"no store is running");
        return false;
    }
    // Whatever the start throws ends here as text in `message_`, so a refused show leaves the menu
    // open with the reason under its rows. Success clears the text of an earlier failure.
    try {
        store->Init_tm();
        message_ = String::Empty();
        return true;
    } catch (...) {
        message_ = tfw::DescribeException(std::current_exception());
        return false;
    }
}

bool DebugForm::JumpShow(int32_t tmState) {
    UserData* store = UserData::Existing();
    // A jump needs a show already under way; `StartShow` is the row that begins one.
    if (store == nullptr || store->tm_[UserData::TM_STATE] == UserData::TMSTATE_NONE) {
        message_ = String(u"no show is running");
        return false;
    }
    // The lower bound is exclusive: TMSTATE_NONE means that no show runs, so it is no target for a
    // jump. The upper bound is inclusive.
    if (tmState <= UserData::TMSTATE_NONE || tmState > kLastShowState) {
        message_ = String::FromUtf8("no show state " + std::to_string(tmState));
        return false;
    }
    try {
        store->ChangeTmState(tmState);
        message_ = String::Empty();
        return true;
    } catch (...) {
        message_ = tfw::DescribeException(std::current_exception());
        return false;
    }
}

bool DebugForm::OpenWindow(int32_t type) {
    if (type < 0 || type > kLastWindowType) {
        message_ = String::FromUtf8("no window type " + std::to_string(type));
        return false;
    }
    // Set up by the form manager on its next frame, as for any other opener.
    auto window = std::make_shared<SubForm>(type);
    FormManager::GetInstance()->Push(window);
    // Kept as a weak pointer, so the menu does not prolong the window's life; `LastWindow` gives
    // null once its owners have let it go.
    window_ = window;
    message_ = String::Empty();
    return true;
}

bool DebugForm::StartWalkMode() {
    GameForm* screen = TheGameScreen();
    if (screen == nullptr || UserData::Existing() == nullptr) {
        message_ = String(u"no game screen");
        return false;
    }
    screen->ChangeState(GameForm::STATE_USER);
    // The walk takes the keys the menu would read.
    FormManager::GetInstance()->Pop(this);
    message_ = String::Empty();
    return true;
}

// Takes the next row of the extension table, publishes its two values and then either starts the
// show or rewrites the store directly. `extendNum_` is both the number of extensions made and the
// index of the next row: at 0 it uses row 0 and leaves 1.
bool DebugForm::Extend(bool show) {
    GameForm* screen = TheGameScreen();
    UserData* store = UserData::Existing();
    if (screen == nullptr || store == nullptr) {
        message_ = String(u"no game screen");
        return false;
    }
    // The index is tested before the table is read; once it equals the table's size there is no
    // row left.
    if (store->extendNum_ < 0 || store->extendNum_ >= static_cast<int32_t>(UserData::EXTEND_DATA.size())) {
        message_ = String(u"every extension is made");
        return false;
    }
    const auto& row = UserData::EXTEND_DATA.at(static_cast<size_t>(store->extendNum_));
    // Set before either branch, so the state change and the rewrite both start with this row's
    // values in place.
    UserData::ch_extension_direct = row[0];
    UserData::ch_extension_dis = row[1];
    if (show) {
        screen->ChangeState(GameForm::STATE_EXTENSION);
    } else {
        // The rewrite on its own, as the show's last step makes it.
        screen->ChangeExtensionState(GameForm::EXTENSIONSTATE_1_WAIT);
        // A refused rewrite returns before the count moves, so the next try uses the same row
        // again.
        if (!screen->ExtendStore()) {
            message_ = String(u"the store's walls do not show the extension");
            return false;
        }
    }
    // With the show this counts the extension as soon as the show's state is entered, not when the
    // show finishes.
    store->extendNum_ += 1;
    message_ = String::Empty();
    return true;
}

bool DebugForm::RecordYear() {
    UserData* store = UserData::Existing();
    if (store == nullptr) {
        message_ = String(u"no store is running");
        return false;
    }
    store->RegistDParam();
    message_ = String::Empty();
    return true;
}

// Picks the object to draw, then poses it from the viewer's act and frame. It runs anew for each
// drawn frame of the viewer page, so a change of act or frame needs no other notice, and a failure
// sets `message_` again until the choice changes.
TournamentPlayer* DebugForm::ViewerFighter() {
    const int32_t charas = CharaCount();
    if (viewChara_ < 0 || viewChara_ >= charas) return nullptr;
    UserData* store = UserData::Existing();
    TournamentManager* match = store != nullptr ? store->tournamentManager_ : nullptr;
    TournamentPlayer* p = nullptr;
    try {
        // Character 0 borrows the match's own test fighter when there is one. The pose is then set
        // on that object itself, not on a copy.
        if (match != nullptr && match->testP_ != nullptr && viewChara_ == 0) {
            p = match->testP_.get();
        } else {
            // The spare is rebuilt just when the character differs from the one it was made for;
            // stepping through acts and frames reuses it. `spareChara_` is written after the
            // construction, so if that throws, the old pair stays matched and the next draw tries
            // again.
            if (spare_ == nullptr || spareChara_ != viewChara_) {
                spare_ = std::make_unique<TournamentPlayer>(0, viewChara_, 1);
                spareChara_ = viewChara_;
            }
            p = spare_.get();
        }
        const int32_t act = Wrap(viewAct_, 0, TournamentPlayer::ACT_MAX);
        const auto& row = p->ActRow(act);
        p->SetDrawParam2(row.seb_, TournamentPlayer::GetAnimeIndex(row.animeId_, viewFrame_, viewChara_), act);
    } catch (...) {
        message_ = tfw::DescribeException(std::current_exception());
        return nullptr;
    }
    return p;
}

// These counts must equal the number of rows that `Rows` builds for the same page, since `Update`
// wraps the selection by them. None may be 0, as the count is used as a divisor.
int32_t DebugForm::RowCount() const {
    switch (page_) {
        case PAGE_GAME:
            return 3;
        case PAGE_STORE:
            return 4;
        case PAGE_TOURNAMENT:
            return 2;
        case PAGE_MATCH:
            return 7;
        case PAGE_VIEWER:
            return 3;
        default:
            return 1;
    }
}

// The push order is a contract: `Run` and `Change` know a row by its index, so each text must
// stand at the position of its ROW_ constant.
std::vector<String> DebugForm::Rows() const {
    std::vector<String> rows;
    switch (page_) {
        case PAGE_GAME:
            rows.push_back(OnOff("rank-up allowed", UserData::rankup_ok != 0));
            rows.push_back(OnOff("challenges achieved", HscData::CH_HSC_OK != 0));
            rows.push_back(OnOff("plain popups", ch_popFlag));
            break;
        case PAGE_STORE:
            rows.push_back(String(u"walk mode"));
            rows.push_back(String(u"extension, shown"));
            rows.push_back(String(u"extension at once"));
            rows.push_back(String(u"record the year's statistics"));
            break;
        case PAGE_TOURNAMENT:
            rows.push_back(String(u"start the show"));
            rows.push_back(String::FromUtf8("jump to state " + std::to_string(tmState_)));
            break;
        case PAGE_MATCH: {
            using M = TournamentManager;
            // Folded for the lookup alone, without writing it back: a mode of 4 is shown as
            // "buttons", entry 1, and stays 4.
            const int32_t mode = Wrap(M::operationMode, 0, 3);
            rows.push_back(String::FromUtf8(std::string("operation: ") + kOperationNames[mode]));
            rows.push_back(OnOff("auto guard", M::autoGuardMode != 0));
            rows.push_back(OnOff("collision boxes", M::DEBUG_DISP_COLLISON != 0));
            rows.push_back(OnOff("change fighters", M::DEBUG_FLG_CHANGECHARA));
            rows.push_back(Valued("fighter 1", M::DEBUG_CHARACHANGE_DATA[0]));
            rows.push_back(Valued("fighter 2", M::DEBUG_CHARACHANGE_DATA[1]));
            rows.push_back(OnOff("fighters' debug", TournamentPlayer::isDebugMode));
            break;
        }
        case PAGE_VIEWER:
            rows.push_back(Valued("character", viewChara_));
            rows.push_back(Valued("act", viewAct_));
            rows.push_back(Valued("frame", viewFrame_));
            break;
        default:
            rows.push_back(String::FromUtf8("open window " + std::to_string(windowType_)));
            break;
    }
    return rows;
}

// Carries out the select key for one row of the current page. The actions' results are dropped
// because a refusal already left its reason in `message_`. Rows that hold a value, such as the
// operation or the fighters, have no branch here and react to left and right alone.
void DebugForm::Run(int32_t row) {
    switch (page_) {
        case PAGE_GAME:
            if (row == ROW_RANKUP) ToggleRankUp();
            if (row == ROW_HSC) ToggleChallenge();
            if (row == ROW_POPFLAG) TogglePopFlag();
            break;
        case PAGE_STORE:
            if (row == ROW_FREEWALK) StartWalkMode();
            if (row == ROW_EXTENSION_SHOW) Extend(true);
            if (row == ROW_EXTEND_NOW) Extend(false);
            if (row == ROW_DPARAM) RecordYear();
            break;
        case PAGE_TOURNAMENT:
            if (row == ROW_TM_START) StartShow();
            if (row == ROW_TM_STATE) JumpShow(tmState_);
            break;
        case PAGE_MATCH:
            if (row == ROW_AUTOGUARD) TournamentManager::autoGuardMode = TournamentManager::autoGuardMode == 0 ? 1 : 0;
            if (row == ROW_COLLISION)
                TournamentManager::DEBUG_DISP_COLLISON = TournamentManager::DEBUG_DISP_COLLISON == 0 ? 1 : 0;
            if (row == ROW_CHANGECHARA) TournamentManager::DEBUG_FLG_CHANGECHARA = !TournamentManager::DEBUG_FLG_CHANGECHARA;
            if (row == ROW_PLAYERDEBUG) TournamentPlayer::isDebugMode = !TournamentPlayer::isDebugMode;
            break;
        case PAGE_VIEWER:
            break;
        default:
            OpenWindow(windowType_);
            break;
    }
}

// Handles left (-1) and right (+1). A row that holds a steppable value consumes the key; on the
// other rows the last branch turns the page instead, so a new value row needs its own branch
// before it.
void DebugForm::Change(int32_t delta) {
    using M = TournamentManager;
    if (page_ == PAGE_WINDOW) {
        // The modulus is added first so that a step down from 0 stays positive: with 110 as the
        // last type, (0 - 1 + 111) % 111 gives 110.
        windowType_ = (windowType_ + delta + kLastWindowType + 1) % (kLastWindowType + 1);
    } else if (page_ == PAGE_TOURNAMENT && select_ == ROW_TM_STATE) {
        tmState_ = (tmState_ + delta + kLastShowState + 1) % (kLastShowState + 1);
    } else if (page_ == PAGE_MATCH && select_ == ROW_OPERATION) {
        M::operationMode = Wrap(M::operationMode, delta, 3);
    } else if (page_ == PAGE_MATCH && (select_ == ROW_CHARA0 || select_ == ROW_CHARA1)) {
        // A reference, so the step is written straight into the match's static array. With no
        // characters loaded the entry becomes 0.
        int32_t& chara = M::DEBUG_CHARACHANGE_DATA[select_ == ROW_CHARA0 ? 0 : 1];
        chara = Wrap(chara, delta, CharaCount());
    } else if (page_ == PAGE_VIEWER && select_ == ROW_VIEW_CHARA) {
        viewChara_ = Wrap(viewChara_, delta, CharaCount());
        // The frame was chosen within the previous character's animation, so it starts over; a
        // change of act does the same.
        viewFrame_ = 0;
    } else if (page_ == PAGE_VIEWER && select_ == ROW_VIEW_ACT) {
        viewAct_ = Wrap(viewAct_, delta, TournamentPlayer::ACT_MAX);
        viewFrame_ = 0;
    } else if (page_ == PAGE_VIEWER && select_ == ROW_VIEW_FRAME) {
        // Stops at 0 and has no upper limit here; `ViewerFighter` has GetAnimeIndex turn the
        // number into an animation index.
        viewFrame_ = std::max(0, viewFrame_ + delta);
    } else {
        page_ = (page_ + delta + PAGE_MAX) % PAGE_MAX;
        // Pages differ in length: row 6 of the match page would lie beyond the end of every other
        // page.
        select_ = 0;
    }
}

bool DebugForm::Update() {
    if (canvas_ == nullptr) return true;
    // Taken once, before the keys that can turn the page, so up and down wrap within the page the
    // frame began with. Up from row 0 of 3 gives (0 + 3 - 1) % 3 = 2.
    const int32_t rows = RowCount();
    if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_UP)) select_ = (select_ + rows - 1) % rows;
    if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_DOWN)) select_ = (select_ + 1) % rows;
    if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_LEFT)) Change(-1);
    if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_RIGHT)) Change(1);
    // The first soft key turns the page, the second closes the menu.
    if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_SOFT1)) {
        page_ = (page_ + 1) % PAGE_MAX;
        select_ = 0;
    }
    // Reads the page and row as the keys above left them: if the page turned in this same frame,
    // select acts on row 0 of the new page.
    if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_SELECT)) Run(select_);
    if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_SOFT2)) Pop();
    return true;
}

void DebugForm::Draw(tfw::ui::Graphics* g) {
    if (g == nullptr) return;
    using G = tfw::ui::Graphics;
    g->SetColor(0, 0, 0);
    g->DrawString(String::FromUtf8(std::string("debug: ") + kPageNames[page_]), static_cast<float>(kLeft),
                  6.0f, G::ANCHOR_LEFT | G::ANCHOR_TOP);
    const std::vector<String> rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t y = kTop + static_cast<int32_t>(i) * kRowHeight;
        // The bar is filled before the row's text, which it would otherwise cover. The text colour
        // is set again afterwards because the bar changed it.
        if (static_cast<int32_t>(i) == select_) {
            g->SetColor(200, 200, 255);
            g->FillRect(static_cast<float>(kLeft - 2), static_cast<float>(y - 1), 220.0f,
                        static_cast<float>(kRowHeight));
        }
        g->SetColor(30, 30, 30);
        g->DrawString(rows[i], static_cast<float>(kLeft), static_cast<float>(y),
                      G::ANCHOR_LEFT | G::ANCHOR_TOP);
    }
    // Drawn before the message, so that a failure inside `ViewerFighter` shows in the same frame.
    if (page_ == PAGE_VIEWER) {
        if (TournamentPlayer* p = ViewerFighter()) p->Draw(*g, kViewerX, kViewerY, kViewerY);
    }
    if (message_.Length() > 0) {
        g->SetColor(200, 30, 30);
        g->DrawString(message_, static_cast<float>(kLeft),
                      static_cast<float>(kTop + static_cast<int32_t>(rows.size()) * kRowHeight + 4),
                      G::ANCHOR_LEFT | G::ANCHOR_TOP);
    }
}

String DebugForm::ToString() const {
    return String::FromUtf8("DebugForm(page " + std::to_string(page_) + ")");
}

PrintForm::PrintForm() : MyFormBase(AppDataConstants::FORMID_PRINT) {}

String PrintForm::ToString() const {
    return String(u"PrintForm");
}

}  // namespace game

#endif
