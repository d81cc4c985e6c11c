// The least new-game window: the store's name through the text-input panel, banned words refused.
#include "windows/NewGameWindow.h"

#include <string>

#include "app/Canvas.h"
#include "app/Dialog.h"
#include "draw/Graphics.h"
#include "services/MainPanel.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"

namespace game {

using tfw::String;
using tfw::ui::Graphics;

NewGameWindow::NewGameWindow(String* name) : SubFormBase(TYPE_NEWGAME), name_(name) {}

NewGameWindow::~NewGameWindow() = default;

// The loader is created only while StreamingData holds no banned-word list yet, so a later
// new-game window finds the list in place and starts no second read.
bool NewGameWindow::Init() {
    MyFormBase::Init();
    result_ = 0;
    // The list is read while the window waits for the first name; a name entered before it is
    // in is checked against nothing.
    if (!StreamingData::GetInstance().BanWords()) banWords_ = StreamingData::GetInstance().LoadBanWordData();
    return true;
}

// The current text of `*name_` is the panel's default. A refused name is not written back, so the
// next panel starts again from the last accepted proposal and not from the refused entry.
void NewGameWindow::OpenPanel() {
    panel_ = std::make_unique<tfw::panel::MainPanel>(String(u"お店の名前(全角７文字)"), LT(*name_), kNameMax, 2,
                                                     String(u"お店の名前"));
    // Set before Show, so a callback that ran inside Show would still leave the flag false at the
    // end.
    panelOpen_ = true;
    panel_->Show(canvas_, [this](const String& entered) {
        // A refused name clears only this flag. With `done_` still false, the next Update opens a
        // new panel, and that is how the question is asked again. Replacing `panel_` there and not
        // here keeps the panel alive while its own callback runs.
        panelOpen_ = false;
        if (entered.IsNull()) {
            result_ = 0;
            done_ = true;
        } else if (OnFinishMethod_SetNewGameName(entered)) {
            result_ = 1;
            done_ = true;
        }
    });
}

bool NewGameWindow::OnFinishMethod_SetNewGameName(const String& entered) {
    // One trailing end mark is cut before the check, so the checked text and the stored text are
    // the same. The length test keeps At from being asked for index -1 on an empty name.
    String name = entered;
    if (name.Length() > 0 && name.At(name.Length() - 1) == tfw::panel::MainPanel::kEndMark)
        name = name.Substring(0, name.Length() - 1);
    if (StreamingData::GetInstance().CheckIfHaveBanWord(name)) {
        tfw::ui::Dialog dialog(0, String(u""));
        dialog.SetText(String(u"不可使用禁用词，请重试"));
        dialog.Show();
        return false;
    }
    *name_ = name;
    return true;
}

bool NewGameWindow::Update() {
    MyFormBase::Update();
    // The list is read one step a frame, and the loader is dropped when Step reports false.
    if (banWords_ && !banWords_->Step()) banWords_.reset();
    if (done_) {
        formMan_->Pop(this);
        return true;
    }
    if (!panelOpen_) OpenPanel();
    return true;
}

void NewGameWindow::Draw(Graphics* g) {
    MyFormBase::Draw(g);
    if (g == nullptr) return;
    g->SetColor(58, 52, 209);
    g->FillRect(30, 90, 180, 60);
    g->SetColor(250, 250, 240);
    g->FillRect(33, 108, 174, 39);
    g->SetColor(255, 255, 255);
    g->DrawString(LT(String(u"新しいゲーム")), 120, 93, Graphics::ANCHOR_CENTER | Graphics::ANCHOR_TOP);
    g->SetColor(30, 30, 30);
    g->DrawString(LT(*name_), 120, 120, Graphics::ANCHOR_CENTER | Graphics::ANCHOR_TOP);
}

String NewGameWindow::ToString() const {
    return String(("SubForm:" + std::to_string(type_) + ",,0").c_str());
}

}  // namespace game
