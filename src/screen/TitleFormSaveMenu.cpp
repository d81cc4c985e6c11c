// The least save-menu window of the title.
#include "screen/TitleFormSaveMenu.h"

#include <string>
#include <vector>

#include "app/Canvas.h"
#include "app/Dialog.h"
#include "draw/Graphics.h"
#include "screen/GameView.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"

namespace game {

using tfw::String;
using tfw::ui::Graphics;

namespace {
// The order gives `sel_` its meaning: the index that picks a label here is also what `Update`
// stores in `result_`.
const std::array<String, 3>& Entries() {
    static const std::array<String, 3> kEntries{String(u"続きから"), String(u"最初から"), String(u"削除する")};
    return kEntries;
}
}  // namespace

TitleSaveMenu::TitleSaveMenu(int32_t x, int32_t y) : SubFormBase(TYPE_SAVE_MENU), x_(x), y_(y) {}

bool TitleSaveMenu::Init() {
    MyFormBase::Init();
    const std::vector<String>& labels = AppData::softLabels_();
    SetSoftLabel(labels.at(AppData::SOFT_NONE), labels.at(AppData::SOFT_MODORU), String(), String());
    return true;
}

// Entry 1 gets the overwrite text and every other value the deletion text, so `Update` never asks
// for entry 0. A Show() result of 4 counts as yes, anything else as no.
bool TitleSaveMenu::Confirm(int32_t entry) {
    tfw::ui::Dialog dialog(3, String(u""));
    dialog.SetText(String(entry == 1 ? u"今のセーブデータに<br>上書きされます" : u"今のセーブデータは<br>消えてしまいます"));
    dialog.SetButtons({LT(String(u"はい")), LT(String(u"いいえ"))});
    return dialog.Show() == 4;
}

bool TitleSaveMenu::Update() {
    MyFormBase::Update();
    // ENTRIES is added first because % keeps the sign in C++: from 0, a step up gives (0 + 3 - 1)
    // % 3 = 2 instead of -1.
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_UP)) sel_ = (sel_ + ENTRIES - 1) % ENTRIES;
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) sel_ = (sel_ + 1) % ENTRIES;
    if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_SELECT)) {
        // "いいえ" goes back to the menu.
        if (sel_ != 0 && !Confirm(sel_)) return true;
        // The result is stored before the pop, and the return below keeps the back key from
        // popping again in the same update.
        result_ = sel_;
        formMan_->Pop(this);
        return true;
    }
    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        result_ = -1;
        formMan_->Pop(this);
    }
    return true;
}

void TitleSaveMenu::Draw(Graphics* g) {
    MyFormBase::Draw(g);
    if (g == nullptr) return;
    const int32_t top = y_ - 100;
    const int32_t left = x_ - 40;
    g->SetColor(58, 52, 209);
    g->FillRect(static_cast<float>(left), static_cast<float>(top), 96, 64);
    g->SetColor(250, 250, 240);
    g->FillRect(static_cast<float>(left + 2), static_cast<float>(top + 2), 92, 60);
    // Rows are 19 units apart: the bar of row 2 runs from top + 43 to top + 59, inside the inner
    // area that ends at top + 62.
    for (int32_t i = 0; i < ENTRIES; ++i) {
        if (i == sel_) {
            g->SetColor(200, 200, 255);
            g->FillRect(static_cast<float>(left + 4), static_cast<float>(top + 5 + 19 * i), 88, 16);
        }
        // Entering an entry chooses it, releasing on it presses select.
        GameView::AddTouch(g, GameView::ID_DLGCMD, left + 4, top + 4 + 19 * i, 88, 19,
                           GameView::VALUE_SELMENU + i);
        g->SetColor(30, 30, 30);
        g->DrawString(LT(Entries()[static_cast<size_t>(i)]), static_cast<float>(left + 48),
                      static_cast<float>(top + 6 + 19 * i), Graphics::ANCHOR_CENTER | Graphics::ANCHOR_TOP);
    }
}

void TitleSaveMenu::SetTouchValue(int32_t type, int32_t value) {
    // The upper 16 bits alone decide the kind; the entry comes from `value`. An out-of-range entry
    // leaves the selection alone and is not passed to the base class.
    if ((static_cast<uint32_t>(type) & 0xFFFF0000u) == static_cast<uint32_t>(GameView::VALUE_SELMENU)) {
        if (value >= 0 && value < ENTRIES) sel_ = value;
        return;
    }
    SubFormBase::SetTouchValue(type, value);
}

String TitleSaveMenu::ToString() const {
    return String(("SubForm:" + std::to_string(type_) + ",,0").c_str());
}

}  // namespace game
