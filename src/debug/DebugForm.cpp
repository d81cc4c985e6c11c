// The debug menu exists only in debug builds: in a release build this file holds nothing.
#ifndef NDEBUG

#include "debug/DebugForm.h"

#include <exception>
#include <string>

#include "app/Canvas.h"
#include "core/Exception.h"
#include "draw/Graphics.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/HscData.h"
#include "shell/AppData.h"
#include "screen/GameForm.h"
#include "shell/FormManager.h"
#include "store/UserData.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;

namespace {

constexpr int32_t kRowHeight = 16;
constexpr int32_t kLeft = 8;
constexpr int32_t kTop = 24;
constexpr int32_t kLastWindowType = SubForm::TYPE_REPORT;
constexpr int32_t kLastShowState = UserData::TMSTATE_TM_END;
constexpr const char* kPageNames[DebugForm::PAGE_MAX] = {"game", "tournament", "window"};

String OnOff(const char* name, bool on) {
    return String::FromUtf8(std::string(name) + (on ? ": on" : ": off"));
}

}  // namespace

DebugForm::DebugForm() : MyFormBase(AppDataConstants::FORMID_DEBUG) {}

bool DebugForm::Init() {
    MyFormBase::Init();
    return true;
}

void DebugForm::ToggleRankUp() {
    UserData::rankup_ok = UserData::rankup_ok == 0 ? 1 : 0;
}

void DebugForm::ToggleChallenge() {
    HscData::CH_HSC_OK = HscData::CH_HSC_OK == 0 ? 1 : 0;
}

void DebugForm::TogglePopFlag() {
    ch_popFlag = !ch_popFlag;
}

bool DebugForm::StartWalkMode() {
    AppData* app = AppData::Peek();
    auto* game = app != nullptr ? dynamic_cast<GameForm*>(app->frmGame_.get()) : nullptr;
    if (game == nullptr || UserData::Existing() == nullptr) {
        message_ = String(u"no store is running");
        return false;
    }
    game->ChangeState(GameForm::STATE_USER);
    FormManager::GetInstance()->Pop(this);
    message_ = String::Empty();
    return true;
}

bool DebugForm::StartShow() {
    UserData* store = UserData::Existing();
    if (store == nullptr) {
        message_ = String(u"no store is running");
        return false;
    }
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
    if (store == nullptr || store->tm_[UserData::TM_STATE] == UserData::TMSTATE_NONE) {
        message_ = String(u"no show is running");
        return false;
    }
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
    window_ = window;
    message_ = String::Empty();
    return true;
}

int32_t DebugForm::RowCount() const {
    switch (page_) {
        case PAGE_GAME:
            return 4;
        case PAGE_TOURNAMENT:
            return 2;
        default:
            return 1;
    }
}

std::vector<String> DebugForm::Rows() const {
    std::vector<String> rows;
    switch (page_) {
        case PAGE_GAME:
            rows.push_back(OnOff("rank-up allowed", UserData::rankup_ok != 0));
            rows.push_back(OnOff("challenges achieved", HscData::CH_HSC_OK != 0));
            rows.push_back(OnOff("plain popups", ch_popFlag));
            rows.push_back(String(u"walk mode"));
            break;
        case PAGE_TOURNAMENT:
            rows.push_back(String(u"start the show"));
            rows.push_back(String::FromUtf8("jump to state " + std::to_string(tmState_)));
            break;
        default:
            rows.push_back(String::FromUtf8("open window " + std::to_string(windowType_)));
            break;
    }
    return rows;
}

void DebugForm::Run(int32_t row) {
    switch (page_) {
        case PAGE_GAME:
            if (row == ROW_RANKUP) ToggleRankUp();
            if (row == ROW_HSC) ToggleChallenge();
            if (row == ROW_POPFLAG) TogglePopFlag();
            if (row == ROW_WALKMODE) StartWalkMode();
            break;
        case PAGE_TOURNAMENT:
            if (row == ROW_TM_START) StartShow();
            if (row == ROW_TM_STATE) JumpShow(tmState_);
            break;
        default:
            OpenWindow(windowType_);
            break;
    }
}

void DebugForm::Change(int32_t delta) {
    if (page_ == PAGE_WINDOW) {
        windowType_ = (windowType_ + delta + kLastWindowType + 1) % (kLastWindowType + 1);
    } else if (page_ == PAGE_TOURNAMENT && select_ == ROW_TM_STATE) {
        tmState_ = (tmState_ + delta + kLastShowState + 1) % (kLastShowState + 1);
    } else {
        page_ = (page_ + delta + PAGE_MAX) % PAGE_MAX;
        select_ = 0;
    }
}

bool DebugForm::Update() {
    if (canvas_ == nullptr) return true;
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
        if (static_cast<int32_t>(i) == select_) {
            g->SetColor(200, 200, 255);
            g->FillRect(static_cast<float>(kLeft - 2), static_cast<float>(y - 1), 220.0f,
                        static_cast<float>(kRowHeight));
        }
        g->SetColor(30, 30, 30);
        g->DrawString(rows[i], static_cast<float>(kLeft), static_cast<float>(y),
                      G::ANCHOR_LEFT | G::ANCHOR_TOP);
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

PrintForm::PrintForm() : MyFormBase(AppDataConstants::FORMID_DEBUG) {}

String PrintForm::ToString() const {
    return String(u"PrintForm");
}

}  // namespace game

#endif
