// The two windows that close a chain of windows: the return to the game screen (type 109), whose
// first step leaves the game screen as the only form, and the rematch report (type 110), which
// tells the player that last time's rival trained hard before the tournament starts again.
#include <algorithm>

#include "app/TouchOption.h"
#include "draw/Graphics.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/TMData.h"
#include "resources/Image.h"
#include "screen/GameView.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "store/Human.h"
#include "store/UserData.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;

namespace {

// The report window: frame, box, the machine panel and its contents.
constexpr int32_t kReportW = 210, kReportH = 112;
constexpr std::array<int32_t, 4> kReportBox{19, 85, 221, 171};
constexpr std::array<int32_t, 4> kMachinePanel{28, 106, 70, 70};
constexpr std::array<int32_t, 2> kMachine{26, 152}, kRival{51, 169}, kFighter{33, 125};
constexpr std::array<int32_t, 2> kRank{51, 111}, kMeter{63, 113}, kMark{103, 110};
constexpr std::array<int32_t, 2> kTraining{130, 115}, kTrainingEn{130, 109};
constexpr int32_t kLinesX = 161, kLine1Y = 143, kLine2Y = 159;
constexpr std::array<int32_t, 2> kCursor{209, 174};
constexpr int32_t kMeterWidth = 31;
/// The report's sound on its first step, and the steps before a confirm counts.
constexpr int32_t kReportSe = 15, kReportFirstConfirm = 11, kReportCursorFrom = 10;
/// The rival's hand: raised for most of every 70 steps.
constexpr int32_t kHandPeriod = 70, kHandLow = 19, kHandUp = 3, kHandDown = 2;
/// The display person's pose of the rival (standing at the machine).
constexpr int32_t kRivalPose = 2;
constexpr int32_t kImgExclamation = AppData::RESCOM_IMG_EXCLAMATION_MARK00;

}  // namespace

SubForm::StepEnd SubForm::UpdateReturn() {
    switch (type_) {
        case TYPE_CHANGE_MAINFORM:
            // Every window above the game screen closes at once; the game screen goes on as it
            // was left (in build mode when the build window chose).
            if (formMan_ != nullptr && apdat_->frmGame_) formMan_->ChangeCurrentForm(apdat_->frmGame_, false);
            return StepEnd::Finished;
        case TYPE_REPORT: {
            if (frame_ == 1) apdat_->PlaySe(kReportSe);
            // The keys are read every step, so a press before the window may close is spent.
            const bool confirm = ConfirmPressed();
            const bool back = apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0);
            if ((confirm || back) && frame_ >= kReportFirstConfirm) {
                Pop();
                return StepEnd::Early;
            }
            return StepEnd::Finished;
        }
        default:
            return StepEnd::Finished;
    }
}

void SubForm::DrawReturn(ScreenGraphics& g) {
    if (type_ != TYPE_REPORT) return;  // the return window is never seen
    DrawWindow(g, kReportW, kReportH, 0, LT(String(u"報告")), 0);
    DrawBox(g, kReportBox[0], kReportBox[1], kReportBox[2], kReportBox[3], 0);
    Draw_miniRectWindow(g, kMachinePanel[0], kMachinePanel[1], kMachinePanel[2], kMachinePanel[3], 0);

    // The tournament machine with its screen blinking every 6 steps.
    if (const BaseGameData* kind = BaseGameData::gameData_tmUse) {
        const RowList<MapchipData>* chips = GameTables::Current().mapchipData_;
        const int32_t id = kind->mapchipDataId_;
        if (chips != nullptr && id >= 0 && static_cast<size_t>(id) < chips->size() &&
            (*chips)[static_cast<size_t>(id)]) {
            gameDisplayParam = {};
            gameDisplayParam[0] = 1;
            gameDisplayParam[1] = 2;
            gameDisplayParam[2] = (frame_ % 12) / 6 + 1;
            DrawMapchip(g, kMachine[0], kMachine[1], 0, *(*chips)[static_cast<size_t>(id)],
                        gameDisplayParam.data());
        }
    }
    if (tmData_ == nullptr) return;
    const TMData& tm = *tmData_;

    // The rival at the machine, raising its hand.
    const RowList<GuestData>* guests = GameTables::Current().guestData_;
    const int32_t rival = tm.ntmGuestData_.empty() ? -1 : tm.ntmGuestData_[0];
    if (guests != nullptr && rival >= 0 && static_cast<size_t>(rival) < guests->size() &&
        (*guests)[static_cast<size_t>(rival)]) {
        UserData::SetDispPlayerData(kRivalPose, *(*guests)[static_cast<size_t>(rival)], 0, 0, frame2_);
        Human& shown = UserData::DispHuman();
        shown.handMotion_ = frame_ % kHandPeriod > kHandLow ? kHandUp : kHandDown;
        shown.handMotionCnt_ = frame2_;
        DrawDisplayPerson(g, kRival[0], kRival[1]);
        shown.handMotion_ = 0;
        shown.handMotionCnt_ = 0;
    }

    g.SetColor(SC_WINDOW_BLACK);
    if (!tm.ntmChara_.empty())
        Draw_icon(g, kFighter[0], kFighter[1], ICON_TM_PLAYER_1P_FRAME, tm.ntmChara_[0]);
    const int32_t level = tm.GetTMLv(0, true);
    Draw_icon(g, kRank[0], kRank[1], ICON_RANK, GuestData::GetTmCharaRankIndex(level));
    Draw_tmParamMeter(g, kMeter[0], kMeter[1], level, false, kMeterWidth);

    if (tfw::Image* mark = Painters().packs_.Image(Painters().packs_.com, kImgExclamation))
        g.DrawImage(*mark, kMark[0], kMark[1]);
    g.SetColor(SC_WINDOW_BLUE);
    if (En()) {
        g.DrawString2(LT(String(u"ゲーム猛練習!")), kTrainingEn[0], kTrainingEn[1]);
    } else {
        g.DrawString(LT(String(u"ゲーム猛練習!")), kTraining[0], kTraining[1],
                     tfw::ui::Graphics::ANCHOR_LEFT | tfw::ui::Graphics::ANCHOR_TOP);
    }
    g.SetColor(SC_WINDOW_BLACK);
    const String name = tm.ntmPlayerName_.empty() ? String(u"") : tm.ntmPlayerName_[0];
    const int32_t centre = tfw::ui::Graphics::ANCHOR_CENTER | tfw::ui::Graphics::ANCHOR_TOP;
    g.DrawString(LT(String(u"<0>選手の"), name), kLinesX, kLine1Y, centre);
    g.DrawString(LT(String(u"うでまえが上昇!!")), kLinesX, kLine2Y, centre);

    if (frame_ >= kReportCursorFrom) Draw_btmCursor(g, kCursor[0], kCursor[1], frame_ - kReportCursorFrom);
    g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0,
               tfw::surface::TouchOption::Create(tfw::surface::TouchOption::FLAG_MIN_PRIORITY));
}

}  // namespace game
