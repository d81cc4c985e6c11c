// The high-score screen.
#include "screen/RankForm.h"

#include <string>

#include "app/Canvas.h"
#include "app/IApplication.h"
#include "draw/Graphics.h"
#include "resources/ResourceManager.h"
#include "screen/GameView.h"
#include "screen/TitleForm.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"

namespace game {

using tfw::String;
using tfw::ui::Graphics;

RankForm::RankForm() : MyFormBase(AppDataConstants::FORMID_RANK) {}

// Sets the state and its labels but leaves the page and frame counter as they are.
bool RankForm::Init() {
    MyFormBase::Init();
    state_ = STATE_TOP;
    SetSoftLabel();
    return true;
}

void RankForm::ChangeState(int32_t state) {
    state_ = state;
    SetSoftLabel();
}

void RankForm::SetSoftLabel() {
    const std::vector<String>& labels = AppData::softLabels_();
    // The two label indices are looked up with a range check, so a label list that is too short
    // throws here. The other two label places stay empty.
    tfw::FormBase::SetSoftLabel(labels.at(static_cast<size_t>(softLabels_[0])),
                                labels.at(static_cast<size_t>(softLabels_[1])), String(), String());
}

bool RankForm::Update() {
    MyFormBase::Update();
    // Wraps to 0 before the addition could overflow the 32-bit counter.
    frame_ = frame_ >= 2147483646 ? 0 : frame_ + 1;
    if (state_ != STATE_TOP) return true;
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_LEFT) || canvas_->CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) {
        // With two pages, left and right do the same thing: 0 becomes 1 and 1 becomes 0. A page
        // turn also takes precedence over the back label in the same update.
        page_ = (page_ + 1) % 2;
    } else if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        formMan_->Pop(this);
    }
    return true;
}

void RankForm::Draw(Graphics* g) {
    MyFormBase::Draw(g);
    if (g == nullptr) return;
    const std::array<int32_t, 2> size = TitleForm::GameSize();
    const int32_t ox = g->GetOriginX();
    const int32_t oy = g->GetOriginY();
    // Centres a 240 by 240 area and moves it 13 pixels down: a 480 by 320 screen shifts the origin
    // by 120 and 53.
    g->SetOrigin(ox + (size[0] - 240) / 2, oy + (size[1] - 240) / 2 + 13);
    try {
        _draw(g);
    } catch (...) {
        // The caller's origin is put back before the exception travels on, so later drawing is not
        // displaced.
        g->SetOrigin(ox, oy);
        throw;
    }
    g->SetOrigin(ox, oy);
}

void RankForm::_draw(Graphics* g) {
    AppData* app = apdat_ != nullptr ? apdat_ : AppData::GetInstance();
    const int64_t value = page_ == 0 ? app->GetHighScore() : app->GetMoneyHighScore();
    if (state_ != STATE_TOP) return;
    constexpr int32_t kCentre = Graphics::ANCHOR_CENTER | Graphics::ANCHOR_TOP;
    constexpr int32_t kRight = Graphics::ANCHOR_RIGHT | Graphics::ANCHOR_TOP;
    // The window, in the game's window frame.
    AppData::DrawWindow(g, 200, 170, 0,
                        LT(String(u"ハイスコア")) + String(" ") + String(std::to_string(page_ + 1).c_str()) +
                            String("/2"),
                        -12);
    // Runs through 0 to 3, changing every five updates, and moves the arrows apart: the left one
    // from 44 to 41, the right one from 193 to 196.
    const int32_t wobble = (frame_ % 20) / 5;
    // A press on an arrow holds left or right, which turns the page.
    DrawPageArrow(g, app, 44 - wobble, 42, 3, GameView::KEYID_LEFT);
    DrawPageArrow(g, app, 193 + wobble, 42, 0, GameView::KEYID_RIGHT);
    g->SetColor(60, 100, 200);
    g->DrawString(page_ == 0 ? LT(String(u"最高クリアポイント")) : LT(String(u"<0>年までの最高資金"), int64_t{16}),
                  120, 59, kCentre);
    // The list size is checked before indexing, and an empty slot is skipped, so the page still
    // paints without its picture.
    if (app->resEvent_ && AppData::RESEVENT_IMG_BACK_GLAD < static_cast<int32_t>(app->resEvent_->img.size())) {
        if (tfw::Image* img = app->resEvent_->img[AppData::RESEVENT_IMG_BACK_GLAD].get()) g->DrawImage(img, 30, 78);
    }
    String name;
    // Without a system save the name stays empty while the score is still drawn.
    if (app->sysSave_)
        name = app->sysSave_->strs->at(page_ == 0 ? AppData::SYSSAVES_HIGHSCORE_NAME
                                                  : AppData::SYSSAVES_MONEY_HIGHSCORE_NAME);
    g->SetColor(0, 0, 60);
    g->DrawString(LT(name), 120, 166, kCentre);
    g->SetColor(60, 100, 200);
    g->DrawString(LT(String(u"ﾊｲｽｺｱ")), Jp() ? 58 : 46, 186);
    g->SetColor(200, 100, 60);
    const String shown = page_ == 0 ? UNI(String("P"), value) : YEN(String(u"円"), value);
    // Outside Japanese the line is 12 pixels wider on both sides: the label starts at 46 instead
    // of 58 and the value ends at 198 instead of 186.
    g->DrawString(shown, Jp() ? 186 : 198, 186, kRight);
}

String RankForm::ToString() const {
    return String(("RankForm:" + std::to_string(state_)).c_str());
}

}  // namespace game
