/*
 * Shows the list of things the player can place and starts the chosen mode on the game screen:
 * building a title, moving or removing. Register ties the window to its type, and Init takes the
 * list from the user's titles. Keys in Update and taps in SetTouchValue move the same marked line,
 * and Choose closes the window before it starts the mode. The mark, the scroll position and the
 * touch values are all positions in that list. The lines point at the user's titles without owning
 * them, so those must outlive the window.
 */
#include "windows/BuildWindow.h"

#include <algorithm>
#include <string>

#include "app/Canvas.h"
#include "draw/Graphics.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "screen/GameForm.h"
#include "screen/GameView.h"
#include "screen/GameWindowMakers.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "store/UserData.h"

namespace game {

using tfw::String;
using tfw::ui::Graphics;

namespace {
constexpr int32_t kLeft = 8, kTop = 40, kWidth = 224;

// Gives 0 when there is no application data or save, so the list can still be drawn: lines with a
// price turn red and free ones do not.
int64_t MoneyNow() {
    AppData* ad = AppData::Peek();
    return ad != nullptr && ad->save_ && ad->save_->lngs ? ad->save_->lngs->at(AppData::SAVEL_MONEY) : 0;
}
}  // namespace

BuildWindow::BuildWindow(GameForm& screen) : SubFormBase(TYPE_BUILD), screen_(screen) {}

void BuildWindow::Register() {
    // The game screen is looked up when the window is asked for, not at registration. If it is
    // absent or of another type, the request is answered with false and nothing is pushed.
    GameWindowMakers::Set(TYPE_BUILD, [](const GameWindowRequest&) {
        AppData* ad = AppData::Peek();
        auto* screen = ad != nullptr ? dynamic_cast<GameForm*>(ad->frmGame_.get()) : nullptr;
        if (screen == nullptr) return false;
        return ad->Push(std::make_shared<BuildWindow>(*screen));
    });
}

std::vector<BuildWindow::Line> BuildWindow::Lines() {
    std::vector<Line> lines;
    if (UserData* u = UserData::GetInstance()) {
        const auto& titles = u->titles_;
        for (size_t i = 0; i < titles.size(); ++i) {
            GameData* t = titles[i].get();
            if (t == nullptr) continue;
            const BaseGameData* kind = nullptr;
            try {
                kind = &t->GetBaseGameData();
            } catch (...) {
                continue;  // a title of a kind the tables do not have is not offered
            }
            // Keeps the position in titles_, not the row in the list, because skipped titles leave
            // gaps. If only titles 0 and 2 can be built, rows 0 and 1 carry the indexes 0 and 2.
            if (kind->Check(BaseGameData::FLAG_BUILDABLE)) lines.push_back({static_cast<int32_t>(i), t});
        }
    }
    // These two lines are added even without user data, so the list is never empty. The clamp in
    // Init and the remainder in Update depend on that.
    lines.push_back({ENTRY_DESTRUCT, nullptr});
    lines.push_back({ENTRY_MOVE, nullptr});
    return lines;
}

bool BuildWindow::Init() {
    MyFormBase::Init();
    lines_ = Lines();
    // The list may be shorter than the mark's earlier position allows, so the mark is pulled back
    // onto the last line.
    sel_ = std::clamp(sel_, 0, static_cast<int32_t>(lines_.size()) - 1);
    const auto& labels = AppData::softLabels_();
    SetSoftLabel(labels.at(AppData::SOFT_KETTEI), labels.at(AppData::SOFT_MODORU), String(), String());
    return true;
}

// Takes a position in the list and returns false, with the window left open, if it is out of
// range. Money is not looked at here: the red price is only a display.
bool BuildWindow::Choose(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(lines_.size())) return false;
    // A copy, so the choice does not depend on the window's list once the window is popped.
    const Line line = lines_[static_cast<size_t>(index)];
    result_ = index;
    if (formMan_ != nullptr) formMan_->Pop(this);
    // The key that chose is spent: the screen under the window must not take it as its own select.
    if (canvas_ != nullptr) canvas_->ClearKeyBuffer();
    // The comma form returns true whatever the start call itself gives.
    if (line.titleIndex == ENTRY_DESTRUCT) return screen_.StartDestruct(), true;
    if (line.titleIndex == ENTRY_MOVE) return screen_.StartMove(), true;
    // Only the two special lines have a null title, and both have returned by now, so the pointer
    // can be followed.
    screen_.StartBuild(*line.title, line.titleIndex);
    return true;
}

bool BuildWindow::Update() {
    MyFormBase::Update();
    const int32_t n = static_cast<int32_t>(lines_.size());
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_UP)) sel_ = (sel_ + n - 1) % n;
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) sel_ = (sel_ + 1) % n;
    top_ = std::clamp(top_, std::max(0, sel_ - ROWS + 1), sel_);
    if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_SELECT) || apdat_->IsPushSoftLabel(AppData::SOFT_KETTEI, 0)) {
        Choose(sel_);
        // Leaves at once, so the back key is not also handled for a window that has just closed.
        return true;
    }
    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        // -1 marks a close without a choice, as the lines count from 0.
        result_ = -1;
        if (formMan_ != nullptr) formMan_->Pop(this);
    }
    return true;
}

void BuildWindow::SetTouchValue(int32_t type, int32_t value) {
    // A tap marks its line; the game view sends the select key for a second tap.
    if (type == GameView::VALUE_SELECT) {
        // A value outside the list leaves the mark alone, but the touch still counts as handled
        // and does not reach the base class.
        if (value >= 0 && value < static_cast<int32_t>(lines_.size())) sel_ = value;
        return;
    }
    MyFormBase::SetTouchValue(type, value);
}

void BuildWindow::Draw(Graphics* g) {
    MyFormBase::Draw(g);
    if (g == nullptr) return;
    const int32_t shown = std::min<int32_t>(ROWS, static_cast<int32_t>(lines_.size()));
    // 22 pixels for the title, the rows, and 4 below, so a short list gets a short box: with a
    // ROW_H of 16, three rows give 22 + 48 + 4 = 74.
    const int32_t height = 22 + ROW_H * shown + 4;
    g->SetColor(58, 52, 209);
    g->FillRect(static_cast<float>(kLeft), static_cast<float>(kTop), static_cast<float>(kWidth),
                static_cast<float>(height));
    g->SetColor(250, 250, 240);
    // Drawn 2 pixels inside the first rectangle, which leaves that one visible as a border.
    g->FillRect(static_cast<float>(kLeft + 2), static_cast<float>(kTop + 2), static_cast<float>(kWidth - 4),
                static_cast<float>(height - 4));
    g->SetColor(30, 30, 30);
    g->DrawString(LT(String(u"設置")), static_cast<float>(kLeft + kWidth / 2), static_cast<float>(kTop + 5),
                  Graphics::ANCHOR_CENTER | Graphics::ANCHOR_TOP);
    const int64_t money = MoneyNow();
    for (int32_t row = 0; row < shown; ++row) {
        const int32_t i = top_ + row;
        // Stops the rows at the end of the list, whatever the scroll position, before the line is
        // read.
        if (i >= static_cast<int32_t>(lines_.size())) break;
        const Line& line = lines_[static_cast<size_t>(i)];
        const int32_t y = kTop + 22 + ROW_H * row;
        if (i == sel_) {
            g->SetColor(200, 200, 255);
            g->FillRect(static_cast<float>(kLeft + 4), static_cast<float>(y), static_cast<float>(kWidth - 8),
                        static_cast<float>(ROW_H - 1));
        }
        String name;
        String price;
        bool affordable = true;
        if (line.titleIndex == ENTRY_DESTRUCT) {
            name = LT(String(u"撤去"));
        } else if (line.titleIndex == ENTRY_MOVE) {
            name = LT(String(BaseGameData::MOVETENANT_NAME));
            price = LT(String(u"<0>円"), Comma(BaseGameData::COST_MOVE));
            affordable = money >= BaseGameData::COST_MOVE;
        } else {
            name = line.title->name_;
            // Location test titles are free to place, so their build cost is not asked for.
            const int32_t cost = line.title->IsLocationTestGameData() ? 0 : line.title->GetBuildCost();
            price = LT(String(u"<0>円"), Comma(cost));
            affordable = money >= cost;
            // Titles of this sort show the number left in front of the price, such as 残3 and then
            // the yen.
            if (line.title->IsDevelopGameData())
                price = LT(String(u"残<0>"), Comma(line.title->haveNum_)) + String(u" ") + price;
        }
        g->SetColor(30, 30, 30);
        g->DrawString(name, static_cast<float>(kLeft + 8), static_cast<float>(y + 2), Graphics::ANCHOR_LEFT | Graphics::ANCHOR_TOP);
        if (affordable) {
            g->SetColor(30, 30, 30);
        } else {
            g->SetColor(220, 0, 0);
        }
        g->DrawString(price, static_cast<float>(kLeft + kWidth - 8), static_cast<float>(y + 2),
                      Graphics::ANCHOR_RIGHT | Graphics::ANCHOR_TOP);
        // The touch area matches the highlighted bar and carries the list position, not the screen
        // row, so a tap on a scrolled list marks the right line. The position is packed into the
        // same number as VALUE_SELECT and must not reach into its bits.
        GameView::AddTouch(g, GameView::ID_DLGSEL, kLeft + 4, y, kWidth - 8, ROW_H - 1, GameView::VALUE_SELECT | i);
    }
}

String BuildWindow::ToString() const {
    // Gives the window's type and marked line, with a fixed 0 as the last field.
    return String::FromUtf8("SubForm:" + std::to_string(type_) + "," + std::to_string(sel_) + ",0");
}

}  // namespace game
