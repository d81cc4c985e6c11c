// The talk window (type 0): a scripted conversation, typed out page by page in a framed box with
// the speaker's figure and name below. A confirm (the select key or a tap anywhere) shows the
// page at once, or turns to the next; after the last page of a record the talk closes or goes on
// with the record the table names. The speaker stays for the whole talk.
#include <algorithm>
#include <utility>

#include "core/Exception.h"
#include "core/StringUtil.h"
#include "draw/TextLayout.h"
#include "gamedata/GuestData.h"
#include "gamedata/TMData.h"
#include "localisation/Language.h"
#include "resources/Seb.h"
#include "screen/GameView.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/TalkRecord.h"
#include "store/HumanTables.h"
#include "store/UserData.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;

namespace {

// The frame, the text box and the decoration.
constexpr int32_t kFrameW = 202, kFrameH = 122;
constexpr std::array<int32_t, 4> kTextBox{27, 82, 214, 159};
constexpr int32_t kBoxStyle = 1;
constexpr std::array<int32_t, 2> kDecoration{174, 168};
constexpr int32_t kDecorationImage = 6, kDecorationFrame = 8;
constexpr std::array<int32_t, 2> kPage{37, 101};
// The typewriter.
constexpr int32_t kLayoutW = 172, kLayoutH = 60, kLayoutLineSpace = 4;
constexpr int32_t kLayoutColour = WindowRgb(37, 35, 54);
// The speaker.
constexpr std::array<int32_t, 2> kFace{194, 191};
constexpr std::array<int32_t, 2> kName{84, 177};
constexpr int32_t kNameColour = WindowRgb(0, 0, 0);
constexpr int32_t kNameAnchor = 17;  // left, top
/// Fixed characters drawn from a common sprite set over a common image: index, set, image, frame.
struct FixedFace {
    int32_t index, seb, image, frame;
    const char16_t* name;
};
constexpr std::array<FixedFace, 3> kFixedFaces{{
    {-1, 48, 126, 0, SubForm::HISHOKO_NAME},
    {2, 44, 173, 1, SubForm::PUMPKIN_NAME},
    {4, 45, 174, 1, SubForm::KUMAX_NAME},
}};
constexpr int32_t kAwardIndex = 3;
/// The English name sizes of a guest by its width: (width from, font size, y).
constexpr std::array<std::array<int32_t, 3>, 4> kEnglishNameSizes{
    {{130, 9, 179}, {120, 10, 179}, {100, 11, 178}, {0, 12, 177}}};
constexpr int32_t kEnglishAwardSize = 9;
/// The talk English players read instead of record 36.
constexpr int32_t kHighScoreNotice = 36;

std::unique_ptr<tfw::TextLayout> TalkLayout(bool checkSize) {
    auto layout = std::make_unique<tfw::TextLayout>();
    layout->SetSize(kLayoutW, kLayoutH);
    layout->SetSpeed(SubForm::talkFormSpeed);
    layout->SetColor(kLayoutColour);
    layout->SetLineSpace(kLayoutLineSpace);
    if (!checkSize && tfw::Config::DEBUG) layout->SetTextCheckSize(-1);
    return layout;
}

void ShowPage(SubForm& w) {
    const size_t i = static_cast<size_t>(w.textIdx_);
    w.textLay_->SetText(i < w.textAry_.size() ? w.textAry_[i] : String(u""));
}

bool EnglishCode() {
    return tfw::Language::GetLanguageCode() == String(u"en-US");
}

const TMData* Tournament(int32_t index) {
    const AppData* ad = AppData::Peek();
    if (ad == nullptr || index < 0 || static_cast<size_t>(index) >= ad->tmData_.size()) return nullptr;
    return ad->tmData_[static_cast<size_t>(index)].get();
}

const GuestData* Guest(int32_t index) {
    const AppData* ad = AppData::Peek();
    if (ad == nullptr || index < 0 || static_cast<size_t>(index) >= ad->guestData_.size()) return nullptr;
    return ad->guestData_[static_cast<size_t>(index)].get();
}

}  // namespace

std::vector<String> SubForm::TalkFields(const String& record, const String& arg) {
    const String text = arg.IsNull() ? record : tfw::util::StringUtil::Replace(record, arg);
    return tfw::util::StringUtil::Split(text, String(u"\t"));
}

std::shared_ptr<SubForm> SubForm::MakeTalkForm(int32_t msgId, const String& arg) {
    return MakeTalkForm(msgId, arg, -1, -1);
}

std::shared_ptr<SubForm> SubForm::MakeTalkForm(int32_t msgId, const String& arg, int32_t change_charaType,
                                               int32_t change_charaIndex) {
    String record;
    if (msgId == kHighScoreNotice && En()) {
        record = String(
            u"初めてハイスコアチャレンジお知らせ\t0\t-1\t-1\tThis month there is a hi-score challenge!\t"
            u"Why not try practicing at the game mixer?");
    } else {
        if (msgId < 0 || static_cast<size_t>(msgId) >= AppData::talks_.size())
            throw tfw::IndexOutOfRangeException(String::FromUtf8("no talk record " + std::to_string(msgId)));
        record = AppData::talks_[static_cast<size_t>(msgId)];
    }
    const TalkRecord r = TalkRecord::Read(TalkFields(record, arg));
    auto form = std::make_shared<SubForm>();
    form->talkArg_ = arg;
    form->type_ = TYPE_TALK;
    form->x_ = form->y_ = 0;
    form->select_ = 0;
    form->humanCharaType_ = change_charaType != -1 ? change_charaType : r.kind;
    form->humanCharaIndex_ = change_charaIndex != -1 ? change_charaIndex : r.index;
    form->nextIndex_ = r.next;
    form->textAry_ = r.pages;
    form->textIdx_ = 0;
    form->textLay_ = TalkLayout(true);
    ShowPage(*form);
    return form;
}

std::shared_ptr<SubForm> SubForm::MakeTalkForm(int32_t characterType, int32_t characterIndex,
                                               const String& text, const String& arg) {
    auto form = std::make_shared<SubForm>();
    form->talkArg_ = arg;
    form->type_ = TYPE_TALK;
    form->humanCharaType_ = characterType;
    form->humanCharaIndex_ = characterIndex;
    form->nextIndex_ = -1;
    form->textAry_ = TalkFields(text, arg);
    form->textIdx_ = 0;
    form->textLay_ = TalkLayout(false);
    ShowPage(*form);
    return form;
}

bool SubForm::ProcessBackKey() {
    if (type_ == TYPE_TALK) talkBack_ = true;
    return true;
}

SubForm::StepEnd SubForm::UpdateTalk() {
    // A talk window made without its factory has no pages: the first confirm closes it.
    if (!textLay_) {
        textLay_ = TalkLayout(true);
        ShowPage(*this);
    }
    textLay_->Frame();
    if (std::exchange(talkBack_, false)) {
        // The back key leaves the talk whole, its later pages and records unread.
        Pop();
        return StepEnd::Early;
    }
    if (!ConfirmPressed()) return StepEnd::Finished;
    if (!textLay_->IsEnd()) {
        textLay_->Flush();
        return StepEnd::Finished;
    }
    ++textIdx_;
    if (static_cast<size_t>(textIdx_) < textAry_.size()) {
        ShowPage(*this);
        return StepEnd::Finished;
    }
    if (nextIndex_ == -1) {
        Pop();
        return StepEnd::Early;
    }
    // The talk goes on with the next record, read by the same layout; the speaker stays.
    if (nextIndex_ < 0 || static_cast<size_t>(nextIndex_) >= AppData::talks_.size())
        throw tfw::IndexOutOfRangeException(String::FromUtf8("no talk record " + std::to_string(nextIndex_)));
    const TalkRecord r =
        TalkRecord::Read(TalkFields(AppData::talks_[static_cast<size_t>(nextIndex_)], talkArg_));
    nextIndex_ = r.next;
    textAry_ = r.pages;
    textIdx_ = 0;
    ShowPage(*this);
    return StepEnd::Finished;
}

void SubForm::DrawTalk(ScreenGraphics& g) {
    ScreenPainters& p = Painters();
    DrawWindow(g, kFrameW, kFrameH, 0, LT(String(u"会話ウィンドウ")), 0);
    DrawBox(g, kTextBox[0], kTextBox[1], kTextBox[2], kTextBox[3], kBoxStyle);
    p.sprites_.DrawSeb(g, kDecoration[0], kDecoration[1], p.packs_.Seb(p.packs_.com, RESCOM_SEB_WND_OBJ04),
                       p.packs_.Image(p.packs_.com, kDecorationImage), kDecorationFrame);
    g.SetColor(SC_WINDOW_BLACK);
    if (textLay_) g.DrawLayout(*textLay_, kPage[0], kPage[1]);

    // The speaker: a fixed character, a guest or clerk, or a tournament's first entrant.
    String name;
    int32_t nameSize = 0, nameY = kName[1];
    const GuestData* figure = nullptr;
    bool award = false;
    const int32_t index = humanCharaIndex_;
    if (humanCharaType_ == TALK_TYPE_SPCHARA) {
        for (const FixedFace& f : kFixedFaces) {
            if (f.index != index) continue;
            p.sprites_.DrawSeb(g, kFace[0], kFace[1], p.packs_.Seb(p.packs_.com, f.seb),
                               p.packs_.Image(p.packs_.com, f.image), f.frame);
            name = String(f.name);
        }
        award = index == kAwardIndex;
    } else if (index >= 0 && humanCharaType_ == TALK_TYPE_CHARA) {
        figure = Guest(index);
        if (figure != nullptr) {
            name = figure->name_;
            if (EnglishCode()) {
                const int32_t width = g.StringWidth(name);
                for (const auto& s : kEnglishNameSizes) {
                    if (width < s[0]) continue;
                    nameSize = s[1];
                    nameY = s[2];
                    break;
                }
            }
        }
    } else if (index >= 0 && (humanCharaType_ == TALK_TYPE_MAKER || humanCharaType_ == TALK_TYPE_TM)) {
        if (const TMData* tm = Tournament(index)) {
            if (humanCharaType_ == TALK_TYPE_TM && tm->type_ == TMData::TYPE_ASSCOCIATION) {
                award = true;
            } else {
                if (!tm->ntmGuestData_.empty()) figure = Guest(tm->ntmGuestData_.front());
                if (!tm->ntmPlayerName_.empty()) name = tm->ntmPlayerName_.front();
            }
        }
    }
    if (award) {
        Draw_eventChara(g, kFace[0], kFace[1], EVENTCHARA_ID_AWARD, EVENTCHARA_SEB_MOVE, 2, 0);
        name = String(AWARD_NAME);
        if (EnglishCode()) nameSize = kEnglishAwardSize;
    }
    if (figure != nullptr) {
        // The person's figure is drawn by the store's painter on the framework's drawing interface.
        if (tfw::ui::Graphics* native = g.Native()) {
            UserData::SetDispPlayerData(HumanTables::SEB_H_WALK, *figure, 0, 0, 0);
            UserData::DrawDispPlayer(*native, kFace[0], kFace[1]);
        }
    }
    if (!name.IsNull()) {
        if (nameSize > 0) g.PushFontSize(nameSize);
        g.SetColor(kNameColour);
        g.DrawString(LT(name), kName[0], nameY, kNameAnchor);
        if (nameSize > 0) g.PopFont();
    }
    // A tap anywhere confirms, as the select key does.
    g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, nullptr);
}

}  // namespace game
