// The dialog (type 1): a framed message with a row of buttons that hands the chosen button to
// whoever opened it (`result_`, -1 when backed out of). The save window (type 11) shares its
// drawing. Every question and plain notice of the game is one of these.
#include <algorithm>

#include "app/Canvas.h"
#include "core/StringUtil.h"
#include "draw/Graphics.h"
#include "screen/GameView.h"
#include "screen/ScreenGraphics.h"
#include "shell/AppData.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;

namespace {

// The frame and the message box.
constexpr int32_t kFrameW = 210, kFrameH = 110;
constexpr std::array<int32_t, 4> kMessageBox{26, 90, 213, 148};
constexpr std::array<int32_t, 4> kMessageText{26, 115, 187, 32};
constexpr int32_t kMessageLineSpace = 6;
constexpr int32_t kMessageAnchor = 34;  // centred both ways
// The button row: 72 pixels apart, centred on x 120.
constexpr int32_t kButtonPitch = 72, kButtonCentre = 120;
constexpr int32_t kButtonY = 164, kButtonH = 17, kLabelY = 167;
/// A button's touch region is its highlight grown by this on every side.
constexpr int32_t kButtonTouchMargin = 100;
// Trace markers of the drawing.
constexpr int32_t kLineFrame = 205, kLineButtons = 206, kLineMeasure = 2061, kLineRow = 2062, kLineDone = 207;
/// The save window's state in which it shows its button.
constexpr int32_t kSaveStateDone = 2;

}  // namespace

std::shared_ptr<SubForm> SubForm::MakeDialog(const String& text) {
    return MakeDialog(text, String(u""));
}

std::shared_ptr<SubForm> SubForm::MakeDialog(const String& text, const String& buttons) {
    auto form = std::make_shared<SubForm>();
    form->type_ = TYPE_DIALOG;
    form->InitDialog(text, buttons);
    return form;
}

std::shared_ptr<SubForm> SubForm::MakeDialog(const String& text, const String& buttons,
                                             int32_t defaultSelect) {
    std::shared_ptr<SubForm> form = MakeDialog(text, buttons);
    form->select_ = defaultSelect;
    return form;
}

void SubForm::InitDialog(const String& text, const String& buttons) {
    x_ = 0;
    y_ = 0;
    select_ = 0;
    text_ = text;
    // A dialog always has a button to answer with.
    const String labels = buttons.IsNullOrEmpty() ? LT(String(u"了解")) : buttons;
    selectButtons_ = tfw::util::StringUtil::Split(labels, String(u"\t"));
}

SubForm::StepEnd SubForm::UpdateDialog() {
    const int32_t n = static_cast<int32_t>(selectButtons_.size());
    if (n > 0 && canvas_->CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) {
        select_ = (select_ + 1) % n;
    } else if (n > 0 && canvas_->CheckKeyRepeat(tfw::Canvas::KEY_LEFT)) {
        select_ = (n + select_ - 1) % n;
    } else if (ConfirmPressed()) {
        result_ = select_;
        Pop();
        return StepEnd::Early;
    } else if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

void SubForm::DrawDialog(ScreenGraphics& g) {
    err_line = kLineFrame;
    // The frame, box or message may fail to draw; the buttons, and so a way to answer, still come.
    try {
        DrawWindow(g, kFrameW, kFrameH, 0, LT(String(u"メッセージ")), 0);
        DrawBox(g, kMessageBox[0], kMessageBox[1], kMessageBox[2], kMessageBox[3], 0);
        if (!text_.IsNull())
            g.DrawText(text_, kMessageText[0], kMessageText[1], kMessageText[2], kMessageText[3],
                       SC_WINDOW_BLACK, kMessageLineSpace, kMessageAnchor);
    } catch (...) {
    }

    err_line = kLineButtons;
    if (type_ == TYPE_SAVE && saveState_ != kSaveStateDone) return;
    const std::vector<String>& labels = selectButtons_;
    err_line = kLineMeasure;
    int32_t m = 0;
    for (const String& label : labels)
        if (!label.IsNull()) m = std::max(m, g.StringWidth(LT(label)));
    err_line = kLineRow;
    const int32_t n = static_cast<int32_t>(labels.size());
    for (int32_t i = 0; i < n; ++i) {
        const String& label = labels[static_cast<size_t>(i)];
        if (label.IsNull()) continue;
        const int32_t cx = kButtonCentre + kButtonPitch * i - kButtonPitch / 2 * (n - 1);
        const int32_t left = cx - (m + 2) / 2 - 5;
        if (i == select_) {
            g.SetColor(SC_WINDOW_SELECT);
            g.FillRect(left, kButtonY, m + 12, kButtonH);
        }
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString(LT(label), cx, kLabelY, tfw::ui::Graphics::ANCHOR_CENTER);
        g.AddTouch(GameView::ID_DLGSEL,
                   std::array<int32_t, 4>{left - kButtonTouchMargin, kButtonY - kButtonTouchMargin,
                                          m + 12 + 2 * kButtonTouchMargin, kButtonH + 2 * kButtonTouchMargin},
                   GameView::VALUE_SELECT | i, nullptr);
    }
    err_line = kLineDone;
}

}  // namespace game
