// The person picker: one list window for every place the player picks a guest, a clerk or a
// tournament entrant — the guest and clerk lists, the entrant choice, the participants of a vacation
// or game room and their additions, the developer, the game room's results and a guest's friends.
// The type decides the rows, the column pages, the title and bottom line and what a choice does.
#include <algorithm>

#include "app/Canvas.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/TMData.h"
#include "screen/GameView.h"
#include "shell/AppData.h"
#include "store/UserData.h"
#include "tournament/TournamentManager.h"
#include "windows/SubForm.h"
#include "windows/WindowsPickerParts.h"

namespace game {

using tfw::String;
using namespace picker;

namespace {

// The window, its list box and rows.
constexpr int32_t kFrameW = 220, kFrameH = 181;
constexpr std::array<int32_t, 4> kBox{17, 68, 219, 191};
// Row k starts at 89 + 22 * k and its bar is 19 high, which leaves a gap of 3 between bars. The
// bar begins 7 left of the row's x. The friends list starts 8 further right to make room for the
// heart in front of the face.
constexpr int32_t kHeadY = 64, kRowTop = 89, kRowPitch = 22, kRowX = 30, kFriendsRowX = 38;
constexpr int32_t kBarW = 191, kBarH = 19;
constexpr std::array<int32_t, 4> kScroll{221, 79, 4, 123};
constexpr int32_t kBottomY = 207;
/// The two event characters' faces left of the game room's thanks: x of each, and y.
constexpr std::array<int32_t, 3> kTwoFaces{30, 48, 202};
/// Participants of an activity at most.
constexpr int32_t kParticipantsMax = 7;
/// The invite and random-draw rows of the participant lists.
constexpr int32_t kInviteRow = -1, kDrawRow = -2;

// Events.
constexpr int32_t EVENT_NO_MONEY = 7, EVENT_NO_GUEST_TO_ADD = 15, EVENT_ENTRY_ANY = 75, EVENT_ENTRY_COMMENT = 76,
                  EVENT_PARTICIPANTS_FULL = 92, EVENT_ADDED = 111, EVENT_ADDED_MALE = 112, EVENT_ADDED_FEMALE = 113,
                  EVENT_NOT_ENTRYABLE = 129, EVENT_ENTRY_RULE_FIRST = 136, EVENT_ENTRY_RULE = 137,
                  EVENT_NO_ENTRANT = 138, EVENT_HOLIDAY = 149, EVENT_HOLIDAY_NAME = 154, EVENT_GAMEROOM_DONE = 217;
constexpr int32_t kHolidayEvents = 5;

// The counts here must agree with the arrays in ColumnsOf and with the totals written into
// TitleOf's texts. A count raised here alone would let the page run past the end of the array that
// ColumnsOf indexes.
int32_t PagesOf(int32_t type) {
    switch (type) {
        case SubForm::TYPE_TM_P3_CHARASELECT:
            return 3;
        case SubForm::TYPE_DEVEL_NV_SELE_DEVELOPER:
        case SubForm::TYPE_CHARA_INFO_GOODFRIEND_LIST:
            return 1;
        case SubForm::TYPE_GAMEROOM2_FINISH_BONUS:
        case SubForm::TYPE_CLERK_MANAGE:
            return 2;
        default:
            return 4;
    }
}

// These two lists hold participants as ids rather than rows, followed by the invite and draw rows,
// so code that reads their entries must go through GuestOf or NumberValue.
bool IsParticipantList(int32_t type) {
    return type == SubForm::TYPE_VACATION_P2_CAP_SELE_G || type == SubForm::TYPE_GAMEROOM2_SELE_GUEST;
}

// The add lists are opened by the participant lists and report back through result_: a choice sets
// it to 0 before the window closes.
bool IsAddList(int32_t type) {
    return type == SubForm::TYPE_VACATION_P2_CAP_SELE_GADD || type == SubForm::TYPE_GAMEROOM2_SELE_GUESTADD;
}

/// The guests' activity lists (vacation and game room) with their extra column page in front.
bool IsActivityList(int32_t type) {
    return IsParticipantList(type) || IsAddList(type);
}

GuestData* GuestRow(int32_t id) {
    return TableRowAt(GameTables::Current().guestData_, id, "guestData.txt");
}

/// The guest of a list entry: a row, or the row of a participant's id (none for the two last rows).
GuestData* GuestOf(const WindowListEntry& entry) {
    if (GuestData* row = entry.As<GuestData>()) return row;
    if (entry.IsNumber() && entry.NumberValue() >= 0) return GuestRow(entry.NumberValue());
    return nullptr;
}

// Reads a vector by an id without trusting the id: a negative index or one past the end gives the
// fallback. A guest whose vector is shorter than the guest table therefore reads as 0 points or as
// no friend.
template <class T>
T At(const std::vector<T>& values, int32_t index, T fallback) {
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : fallback;
}

int32_t Friendship(const GuestData& of, int32_t id) {
    return At(of.goodFriend_, id, 0);
}

// This flag, not the number of points, decides who counts as a good friend. It lifts a person to
// the top of the friends list, draws the heart and feeds the count in the bottom line.
bool GoodFriends(const GuestData& of, int32_t id) {
    return At<bool>(of.goodFriend_appearWin_, id, false);
}

/// Highest `tempPoint_` first by the windows' exchange sort (equal keys keep their places).
void SortByPointDescending(WindowList& rows) {
    // Pass i swaps in larger keys found while walking back from the end, so that place i ends up
    // with the highest key left. Each entry has to hold a guest row with tempPoint_ already set,
    // because the rows are read without a test. The test `i + 1 < size` also ends the loop at once
    // for an empty list.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        for (size_t j = rows.size() - 1; j > i; --j)
            if (rows[i].As<GuestData>()->tempPoint_ < rows[j].As<GuestData>()->tempPoint_) std::swap(rows[i], rows[j]);
}

/// The tournament's entry rule as a text: the gender, or the generation names.
String EntryConditionText(const TMData& tm, bool genderUnlessGeneration) {
    // A generation rule is worded in either mode. The flag matters for the other types: the
    // opening event passes false and gets an empty text unless the rule is a gender, while the
    // refusal passes true and gets a gender text for whatever is not a generation rule.
    if (tm.entry_type_ == TMData::ENTRYTYPE_GENERATION) {
        String text(u"");
        auto* generations = GameTables::Current().generationData_;
        for (size_t k = 0; k < tm.entry_value_.size(); ++k) {
            const GenerationData* row = TableRowAt(generations, tm.entry_value_[k], "generationData.txt");
            // The separator goes in front of each name but the first, so two generations read as
            // "A、B" with nothing trailing.
            if (k > 0) text = text + String(u"、");
            if (row != nullptr) text = text + row->name_;
        }
        return text;
    }
    if (tm.entry_type_ == TMData::ENTRYTYPE_GENDER || genderUnlessGeneration) {
        // An empty value list is read as gender 0, and a value outside the table of gender texts
        // gives an empty text instead of an index out of range.
        const int32_t g = tm.entry_value_.empty() ? 0 : tm.entry_value_.front();
        if (g < 0 || static_cast<size_t>(g) >= GuestData::GENDER_STR2.size()) return String(u"");
        return GuestData::GENDER_STR2[static_cast<size_t>(g)];
    }
    return String(u"");
}

/// Makes the person the speaker of the window an event opened.
void SetSpeaker(const AppData::ScriptResult& window, const GuestData& guest) {
    // The cast gives null when the event opened no window or one of another class, and then
    // nothing is set.
    if (auto* talk = dynamic_cast<SubForm*>(window.get())) {
        talk->humanCharaType_ = SubForm::TALK_TYPE_CHARA;
        talk->humanCharaIndex_ = guest.id_;
    }
}

void DrawIcon(ScreenGraphics& g, int32_t x, int32_t y, int32_t mode, int32_t index) {
    SubForm::Draw_icon(g, x, y, mode, index);
}

void Number(ScreenGraphics& g, int32_t digits, int64_t value, int32_t x, int32_t y) {
    // The figure is aligned right, so `x` is its right edge and the units of a column stay in line
    // whatever the number of digits.
    P().numbers_.DrawNumImage(g, digits, value, x, y, 0, kNumRight);
}

/// A heading text at the headings' line, in English a size smaller where the layout asks.
void Head(ScreenGraphics& g, const char16_t* text, int32_t x, int32_t anchor = kLeft, int32_t size = 0) {
    // Size 0 keeps the font in use; a positive size applies to this heading alone.
    DrawTextSized(g, MyFormBase::LT(String(text)), x, kHeadY, anchor, SubForm::SC_WINDOW_BLACK, size);
}
/// A heading that keeps within `width` (a longer word in English).
void HeadFit(ScreenGraphics& g, const char16_t* text, int32_t x, int32_t width) {
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    g.DrawStringFit(MyFormBase::LT(String(text)), x, kHeadY, kLeft, width);
}

}  // namespace

// ---- Filling the list ----------------------------------------------------------------------------------

void SubForm::Init_guestSelectCommon(int32_t type) {
    // This runs when the window opens and again whenever the participants change, so it starts
    // from an empty list. It leaves select_ and scrollValue_ alone: the code that rebuilds the
    // list has to correct them itself.
    ary1.clear();
    RowList<GuestData>* rows = GameTables::Current().guestData_;
    UserData* store = UserData::GetInstance();
    const tfw::Vector<GuestData*>& participants = store->activityCapList_;
    auto found = [](const GuestData& g, int32_t charaType) {
        return g.state_ == GuestData::STATE_FINDED && g.charaType_ == charaType;
    };
    // Rows are added in table order. With skipParticipants, people already in activityCapList_ are
    // left out, so nobody can be added to the activity twice.
    auto addFound = [&](int32_t charaType, bool skipParticipants) {
        if (rows == nullptr) return;
        for (auto& row : *rows)
            if (row && found(*row, charaType) && !(skipParticipants && participants.Contains(row.get())))
                ary1.emplace_back(row.get());
    };

    switch (type) {
        case TYPE_INFO_GUESTLIST:
        case TYPE_VACATION_P2_CAP_SELE_GADD:
            addFound(GuestData::CHARATYPE_GUEST, type == TYPE_VACATION_P2_CAP_SELE_GADD);
            break;
        case TYPE_GAMEROOM2_SELE_GUESTADD:
            // Two passes put the guests first and the clerks after them. The vacation's add list
            // above offers guests but no clerks.
            addFound(GuestData::CHARATYPE_GUEST, true);
            addFound(GuestData::CHARATYPE_CLERK, true);
            break;
        case TYPE_VACATION_P2_CAP_SELE_G:
        case TYPE_GAMEROOM2_SELE_GUEST:
            // Participants are stored as ids so that the two command rows can sit in the same list
            // as the negative numbers -1 and -2. With 3 participants the list has 5 entries:
            // invite at index 3 and draw at index 4.
            for (GuestData* g : participants.List())
                if (g != nullptr) ary1.push_back(WindowListEntry::Number(g->id_));
            ary1.push_back(WindowListEntry::Number(kInviteRow));
            ary1.push_back(WindowListEntry::Number(kDrawRow));
            break;
        case TYPE_GAMEROOM2_FINISH_BONUS:
            // The order of the participants must be kept, because the rise column looks up ary2 by
            // the same row number.
            for (GuestData* g : participants.List())
                if (g != nullptr) ary1.emplace_back(g);
            break;
        case TYPE_DEVEL_NV_SELE_DEVELOPER:
        case TYPE_CLERK_MANAGE:
            addFound(GuestData::CHARATYPE_CLERK, false);
            break;
        case TYPE_CHARA_INFO_GOODFRIEND_LIST:
            if (guestData_ == nullptr || rows == nullptr) break;
            for (auto& row : *rows) {
                // The person whose friends are listed is skipped, as are people not found yet.
                if (!row || row->state_ != GuestData::STATE_FINDED || row->id_ == guestData_->id_) continue;
                if (row->charaType_ != GuestData::CHARATYPE_GUEST && row->charaType_ != GuestData::CHARATYPE_CLERK)
                    continue;
                // The 1000 lifts flagged friends above the rest: a flagged friend with 20 points
                // sorts by 1020, ahead of an unflagged one with 90. tempPoint_ is a scratch field
                // on the shared guest row that the entrant list overwrites too, so it holds good
                // only until the next sort; the drawing reads the points afresh.
                row->tempPoint_ = Friendship(*guestData_, row->id_) + (GoodFriends(*guestData_, row->id_) ? 1000 : 0);
                ary1.emplace_back(row.get());
            }
            SortByPointDescending(ary1);
            break;
        case TYPE_TM_P3_CHARASELECT: {
            if (tmData_ == nullptr || rows == nullptr) break;
            // Resting guests are collected apart and appended after the sort, so they end up below
            // those who can play, however strong they are. They get no sort key, which is why they
            // must not be in the list while it is sorted.
            WindowList holiday;
            for (auto& row : *rows) {
                if (!row || row->state_ != GuestData::STATE_FINDED || !tmData_->IsEntryAble(*row)) continue;
                if (row->IsTmHoliday()) {
                    holiday.emplace_back(row.get());
                } else {
                    row->tempPoint_ = row->GetTmCharaEva();
                    ary1.emplace_back(row.get());
                }
            }
            SortByPointDescending(ary1);
            ary1.insert(ary1.end(), holiday.begin(), holiday.end());
            // With no entrant the event is raised here, the rule's event still follows, and the
            // empty list then closes the window at the end of the method.
            if (ary1.empty()) apdat_->ExecEvent(EVENT_NO_ENTRANT, String(), nullptr);
            const String rule = EntryConditionText(*tmData_, false);
            // A tournament without a rule has its own event. Otherwise event 136 announces the
            // rule until CheckAlreadyEvent reports it as done, and 137 takes over from then on.
            if (tmData_->entry_type_ == TMData::ENTRYTYPE_NONE)
                apdat_->ExecEvent(EVENT_ENTRY_ANY, String(), nullptr);
            else
                apdat_->ExecEvent(apdat_->CheckAlreadyEvent(EVENT_ENTRY_RULE_FIRST) ? EVENT_ENTRY_RULE
                                                                                    : EVENT_ENTRY_RULE_FIRST,
                                  rule, nullptr);
            break;
        }
        default:
            break;
    }

    // An empty list closes the window during its own set-up, and the add lists first tell the
    // player why. The participant lists can't get here, since their two command rows are put in
    // even when nobody takes part.
    if (ary1.empty()) {
        if (IsAddList(type)) apdat_->ExecEvent(EVENT_NO_GUEST_TO_ADD, String(), nullptr);
        Pop();
    }
}

// ---- The step -------------------------------------------------------------------------------------------

namespace {

/// The entrant goes into the tournament `tm`: paid, recorded as the store's holding, the show set
/// up, and the tournament window opened in place of the picker.
SubForm::StepEnd EnterWithEntrant(SubForm& w, TMData& tm, GuestData& guest) {
    AppData& ad = *w.apdat_;
    UserData& store = *UserData::GetInstance();
    const int32_t cost = tm.joinCost_;
    // The money is tested before anything is changed, so a refusal leaves the store, the
    // tournament and the guest as they were and the picker stays open.
    if (!ad.ChPayMoney(cost)) {
        ad.ExecEvent(EVENT_NO_MONEY, String(), nullptr);
        return SubForm::StepEnd::Finished;
    }
    ad.SubMoney(cost, UserData::RECORD_ID_ELSE);
    if (tm.type_ == TMData::TYPE_EXHIBITION) store.isTmJoin_exhibitionMatch_ = true;
    // The same tournament is recorded twice: in tHold_ with its month and in tm_ without it. The
    // month is kept one lower than GetTmMonth gives, so 4 is held as 3.
    store.tHold_[UserData::THOLD_TM_MAKER] = tm.id_;
    store.tHold_[UserData::THOLD_TM_TMINDEX] = 0;
    store.tHold_[UserData::THOLD_TM_MONTH] = tm.GetTmMonth() - 1;
    store.tm_[UserData::TM_MAKER] = tm.id_;
    store.tm_[UserData::TM_TMINDEX] = 0;
    // The trophy is changed to 1 only when it still stands at 0; a value already there is kept.
    if (tm.tm_[TMData::TM_TROPHY] == 0) tm.ChangeTrophy(1);
    // The list is emptied first so that the chosen guest is its single entry, whatever an earlier
    // tournament left behind.
    store.tHoldList_.RemoveAllElements();
    store.tHoldList_.AddElement(&guest);
    // The guest's comment id is an offset from event 76: id 3 raises event 79. An id of 16 would
    // reach 92, the event for a full participant list, so ids have to stay below that.
    SetSpeaker(ad.ExecEvent(EVENT_ENTRY_COMMENT + guest.tmJoinCommentId_, String(), nullptr), guest);
    // Entering already puts the guest into the holiday state, with the week count starting again
    // at 0.
    guest.tmInfo_[GuestData::TMINFOIDX_STATE] = GuestData::TMINFOSTATE_HOLIDAY;
    guest.tmInfo_[GuestData::TMINFOIDX_WEEKNUM] = 0;
    // The indices, the holding and the guest's state are in place before Init_tm runs, and the
    // tournament window is created after it.
    TournamentManager::GetInstance()->fromStartForm_ = 1;
    store.Init_tm();
    ad.Push(std::make_shared<SubForm>(SubForm::TYPE_TM));
    w.Pop();
    // In this file Early goes with a picker that has popped itself, and Finished with one that
    // stays open. A new path that calls Pop should return Early as well.
    return SubForm::StepEnd::Early;
}

/// The entrant picker's choice: refused with the reason's events, or the confirmation asked.
void ChooseEntrant(SubForm& w, GuestData& guest) {
    AppData& ad = *w.apdat_;
    TMData& tm = *w.tmData_;
    // The holiday is tested first, so a resting guest gets the holiday events even if the entry
    // rule would refuse them too. The caller has already made sure that tmData_ is set.
    if (guest.IsTmHoliday()) {
        // With a random number from 0 to 4 this raises one of the events 149 to 153. More variants
        // would run into 154, the event that follows with the guest's name.
        SetSpeaker(ad.ExecEvent(EVENT_HOLIDAY + GameUtil::Random(kHolidayEvents), String(), nullptr), guest);
        ad.ExecEvent(EVENT_HOLIDAY_NAME, guest.name_, nullptr);
    } else if (!tm.IsEntryAble(guest)) {
        // The tournament's name and the rule travel in one string, split by a tab, as the event's
        // two values.
        ad.ExecEvent(EVENT_NOT_ENTRYABLE, tm.name_ + String(u"\t") + EntryConditionText(tm, true), nullptr);
    } else {
        // The dialog is kept in dialog_ because the answer is read later, by the first step that
        // runs once it has closed. Nothing is paid or recorded before then.
        w.dialog_ = SubForm::MakeDialog(MyFormBase::LT(String(u"<0>選手で<br>出場します!"), guest.name_),
                                        MyFormBase::LT(String(u"出場する\t考え直す")));
        w.Push(w.dialog_);
    }
}

}  // namespace

SubForm::StepEnd SubForm::Update_guestSelectCommon(int32_t type) {
    UserData& store = *UserData::GetInstance();

    // The window this one opened has closed (the picker steps only while it is on top).
    if (type == TYPE_TM_P3_CHARASELECT && dialog_) {
        // A dialog that can't be read counts as -1, which is not a yes. An answer other than 0
        // drops through to the normal step, so the list reacts to keys again at once.
        auto* dialog = dynamic_cast<MyFormBase*>(dialog_.get());
        const int32_t answer = dialog != nullptr ? dialog->result_ : -1;
        // Forgotten before acting: a refused entry must not come back in every later step.
        dialog_.reset();
        // The guest is taken from select_ again, not remembered with the dialog. This works
        // because the cursor doesn't move while the dialog is on top.
        if (answer == 0 && tmData_ != nullptr && select_ >= 0 && static_cast<size_t>(select_) < ary1.size())
            if (GuestData* guest = GuestOf(ary1[static_cast<size_t>(select_)])) return EnterWithEntrant(*this, *tmData_, *guest);
        if (answer == 0) return StepEnd::Finished;
    }
    // subForm_ is the add list, opened from the invite row. Its result must be read before the
    // pointer is reset, since the reset may destroy the window.
    if (IsParticipantList(type) && subForm_) {
        const bool added = subForm_->result_ == 0;
        subForm_.reset();
        Init_guestSelectCommon(type);
        if (added) {
            // The cursor was on the invite row, and the new participant has gone in just above it.
            // With 3 participants invite was row 3 and is now row 4, so one step down keeps the
            // cursor on it and the next person can be invited straight away.
            ++select_;
            FollowCursor(select_, scrollValue_);
        }
    }

    // Counted after the possible rebuild above, so the cursor wraps on the present number of rows.
    const int32_t n = static_cast<int32_t>(ary1.size());
    StepCursor(*canvas_, select_, n);
    FollowCursor(select_, scrollValue_);
    StepPage(*canvas_, page_, PagesOf(type));

    // Taken after the cursor has moved, so a confirm in the same step acts on the new row. The
    // pointer leads into ary1 and is dead as soon as the list is filled again. `guest` points to a
    // table row and outlives that, but is null on the invite and draw rows.
    const WindowListEntry* entry =
        select_ >= 0 && select_ < n ? &ary1[static_cast<size_t>(select_)] : nullptr;
    GuestData* guest = entry != nullptr ? GuestOf(*entry) : nullptr;

    if (ConfirmPressed()) {
        if (entry == nullptr) return StepEnd::Finished;
        switch (type) {
            case TYPE_INFO_GUESTLIST:
            case TYPE_CLERK_MANAGE: {
                // The guest list and the clerk list share this path and differ only in the window
                // they open. The picker stays beneath it, so cursor and page are unchanged on
                // return.
                auto info = std::make_shared<SubForm>(type == TYPE_CLERK_MANAGE ? TYPE_CLERK_INFO2 : TYPE_CHARA_INFO);
                info->guestData_ = guest;
                Push(info);
                return StepEnd::Finished;
            }
            case TYPE_TM_P3_CHARASELECT:
                if (guest != nullptr && tmData_ != nullptr) ChooseEntrant(*this, *guest);
                return StepEnd::Finished;
            case TYPE_VACATION_P2_CAP_SELE_G:
            case TYPE_GAMEROOM2_SELE_GUEST: {
                // The number is copied out because the draw branch refills ary1, after which
                // `entry` must not be read.
                const int32_t row = entry->NumberValue();
                if (row == kDrawRow) {
                    // The draw replaces the participants, so the old cursor means nothing; the
                    // rebuilt list is shown from its top.
                    Proc_activityCapListSuffle();
                    Init_guestSelectCommon(type);
                    select_ = 0;
                    scrollValue_ = 0;
                } else if (row == kInviteRow) {
                    // The limit is tested here, before the add list opens. One test is enough
                    // because that list adds one person and then closes. With 6 participants it
                    // opens, with 7 the event is raised instead.
                    if (store.activityCapList_.Size() < kParticipantsMax) {
                        subForm_ = std::make_shared<SubForm>(type == TYPE_GAMEROOM2_SELE_GUEST ? TYPE_GAMEROOM2_SELE_GUESTADD
                                                                                              : TYPE_VACATION_P2_CAP_SELE_GADD);
                        Push(subForm_);
                    } else {
                        apdat_->ExecEvent(EVENT_PARTICIPANTS_FULL, String(), nullptr);
                    }
                }
                return StepEnd::Finished;
            }
            case TYPE_VACATION_P2_CAP_SELE_GADD:
            case TYPE_GAMEROOM2_SELE_GUESTADD: {
                if (guest == nullptr) return StepEnd::Finished;
                // The list keeps the pointer to the guest's table row, not a copy, which is what
                // lets the add list and the remove key find the same person by pointer.
                store.activityCapList_.AddElement(guest);
                int32_t event = EVENT_ADDED;
                // About half the time the general event is used, otherwise the one for the guest's
                // gender.
                if (GameUtil::Random(2) != 0)
                    event = guest->gender_ == GuestData::GENDER_MALE ? EVENT_ADDED_MALE : EVENT_ADDED_FEMALE;
                SetSpeaker(apdat_->ExecEvent(event, String(), nullptr), *guest);
                // Must be set before the window closes: the participant list reads 0 as "someone
                // was added" and moves its cursor down by one.
                result_ = 0;
                Pop();
                return StepEnd::Early;
            }
            case TYPE_DEVEL_NV_SELE_DEVELOPER:
                // The choice is handed on as an id in develParam_, not through result_. Without a
                // guest the old developer stays, and the window closes either way.
                if (guest != nullptr) store.develParam_[UserData::DEVELPARAM_DEVELOPER] = guest->id_;
                Pop();
                return StepEnd::Early;
            case TYPE_GAMEROOM2_FINISH_BONUS:
                // Leaving the results brings the main music back and raises event 217 if it has
                // not happened yet. The back key below does the same, so both ways out have to be
                // changed together.
                apdat_->PlayBgmMain();
                if (!apdat_->CheckAlreadyEvent(EVENT_GAMEROOM_DONE))
                    apdat_->ExecEvent(EVENT_GAMEROOM_DONE, String(), nullptr);
                Pop();
                return StepEnd::Early;
            case TYPE_CHARA_INFO_GOODFRIEND_LIST:
                Pop();
                return StepEnd::Early;
            default:
                return StepEnd::Finished;
        }
    }

    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        // Leaving by the back key calls RefreshNewGuest for each type of the picker; closing it by
        // a choice does not.
        store.RefreshNewGuest();
        if (type == TYPE_GAMEROOM2_FINISH_BONUS) {
            apdat_->PlayBgmMain();
            if (!apdat_->CheckAlreadyEvent(EVENT_GAMEROOM_DONE))
                apdat_->ExecEvent(EVENT_GAMEROOM_DONE, String(), nullptr);
        }
        // result_ is left alone on this way out, so the opener of an add list is not told that
        // someone was added.
        Pop();
        return StepEnd::Early;
    }
    if (type == TYPE_TM_P3_CHARASELECT && apdat_->IsPushSoftLabel(AppData::SOFT_BATTLE, 0)) {
        auto opponents = std::make_shared<SubForm>(TYPE_TM_P3ENEMYINFO);
        // The opponents' window needs the tournament handed over, as it is opened without going
        // through the entrant's confirmation.
        opponents->tmData_ = tmData_;
        Push(opponents);
        return StepEnd::Finished;
    }
    if (IsParticipantList(type) && apdat_->IsPushSoftLabel(AppData::SOFT_REMOVE, 0)) {
        // On the invite and draw rows guest is null and the key does nothing. After a removal the
        // cursor keeps its number and lands on the next row: with A, B and C, removing B at row 1
        // leaves it on C. The two command rows mean there is a row left to land on.
        if (guest != nullptr) {
            store.activityCapList_.RemoveElement(guest);
            Init_guestSelectCommon(type);
        }
        return StepEnd::Finished;
    }
    // Shows the person's details before adding them. Unlike the guest list's details window, this
    // one is opened with isConfirm_ set.
    if (IsAddList(type) && apdat_->IsPushSoftLabel(AppData::SOFT_INFO, 0) && guest != nullptr) {
        auto info = std::make_shared<SubForm>(TYPE_CHARA_INFO);
        info->guestData_ = guest;
        info->isConfirm_ = true;
        Push(info);
    }
    return StepEnd::Finished;
}

// ---- Drawing ----------------------------------------------------------------------------------------------

namespace {

String TitleOf(int32_t type, int32_t page) {
    // Pages count from 0 inside and from 1 on the screen, so page 0 of the guest list reads 1/4.
    // The total is part of the translated text and doesn't follow PagesOf by itself.
    const int64_t p = page + 1;
    switch (type) {
        case SubForm::TYPE_INFO_GUESTLIST:
            return MyFormBase::LT(String(u"お客一覧 <0>/4"), p);
        case SubForm::TYPE_TM_P3_CHARASELECT:
            return MyFormBase::LT(String(u"出場者の選択 <0>/3"), p);
        case SubForm::TYPE_VACATION_P2_CAP_SELE_G:
        case SubForm::TYPE_GAMEROOM2_SELE_GUEST:
            return MyFormBase::LT(String(u"参加希望者 <0>/4"), p);
        case SubForm::TYPE_VACATION_P2_CAP_SELE_GADD:
        case SubForm::TYPE_GAMEROOM2_SELE_GUESTADD:
            return MyFormBase::LT(String(u"参加者の追加 <0>/4"), p);
        case SubForm::TYPE_DEVEL_NV_SELE_DEVELOPER:
            return MyFormBase::LT(String(u"開発者を選択"));
        case SubForm::TYPE_GAMEROOM2_FINISH_BONUS:
            return MyFormBase::LT(String(u"参加者一覧 <0>/2"), p);
        case SubForm::TYPE_CHARA_INFO_GOODFRIEND_LIST:
            return MyFormBase::LT(String(u"仲良しﾘｽﾄ"));
        default:
            return MyFormBase::LT(String(u"店員編成 <0>/2"), p);
    }
}

/// The column layouts of the pages.
enum class Columns { Battle, Friends, FriendsMoney, Params, Medals, TmLevel, TmRecord, Vacation, GameRoom,
                     GameRoomRise, Developer, GoodFriends, ClerkPopular, ClerkData };

// Picks the layout that the headings and the rows both draw, so the two can't differ within a
// frame. The page indexes the arrays directly and must already be within PagesOf; the drawing
// clamps it first. For the entrant picker, page 1 gives TmLevel.
Columns ColumnsOf(int32_t type, int32_t page) {
    switch (type) {
        case SubForm::TYPE_INFO_GUESTLIST:
            return std::array{Columns::Battle, Columns::Friends, Columns::Params, Columns::Medals}[static_cast<size_t>(page)];
        case SubForm::TYPE_TM_P3_CHARASELECT:
            return std::array{Columns::Battle, Columns::TmLevel, Columns::TmRecord}[static_cast<size_t>(page)];
        case SubForm::TYPE_VACATION_P2_CAP_SELE_G:
        case SubForm::TYPE_VACATION_P2_CAP_SELE_GADD:
            return std::array{Columns::Vacation, Columns::Battle, Columns::FriendsMoney, Columns::Params}[static_cast<size_t>(page)];
        case SubForm::TYPE_GAMEROOM2_SELE_GUEST:
        case SubForm::TYPE_GAMEROOM2_SELE_GUESTADD:
            return std::array{Columns::GameRoom, Columns::Battle, Columns::FriendsMoney, Columns::Params}[static_cast<size_t>(page)];
        case SubForm::TYPE_GAMEROOM2_FINISH_BONUS:
            return page == 0 ? Columns::GameRoomRise : Columns::Friends;
        case SubForm::TYPE_DEVEL_NV_SELE_DEVELOPER:
            return Columns::Developer;
        case SubForm::TYPE_CHARA_INFO_GOODFRIEND_LIST:
            return Columns::GoodFriends;
        default:
            return page == 0 ? Columns::ClerkPopular : Columns::ClerkData;
    }
}

/// The kind row of a title, or null.
const BaseGameData* KindOf(const GameData* title) {
    // Null comes back when there is no title, so callers need a stand-by: the headings use icon 0,
    // and the game room's parameter falls back to 0.
    return title != nullptr ? TableRowAt(GameTables::Current().baseGameData_, title->baseGameDataId_, "tenantData.txt")
                            : nullptr;
}

/// The parameter the game room raises (its game's first rise type).
int32_t GameRoomParam() {
    const BaseGameData* kind = KindOf(UserData::GetInstance()->GetGameRoomGameData());
    const int32_t u = kind != nullptr ? kind->gameRoomUpValue_[BaseGameData::GRUPVALUE_TYPE] : 0;
    // The clamp matters because the result indexes PARAM_NAME and is passed to GetParam. Without a
    // game in the room the answer is parameter 0.
    return std::clamp(u, 0, GuestData::PARAM_MAX - 1);
}

// The x positions here are matched by hand to the figures in DrawColumns. Moving a heading means
// moving its column there too, and the English offsets need checking on their own.
void DrawHeadings(SubForm& w, ScreenGraphics& g, int32_t type, Columns columns) {
    const bool en = MyFormBase::En();
    const auto& params = GuestData::PARAM_NAME;
    switch (columns) {
        case Columns::Battle:
            Head(g, u"名前", 30);
            Head(g, u"ﾊﾞﾄﾙｷｬﾗ", 117);
            Head(g, u"強さ", 182);
            break;
        case Columns::Friends: {
            // Two windows share this layout, but only the guest list uses the smaller English
            // headings; the game room's results keep the normal size.
            const bool small = en && type == SubForm::TYPE_INFO_GUESTLIST;
            Head(g, u"名前", 30);
            DrawIcon(g, 105, 64, ICON_HEART, 1);
            Head(g, u"仲良し", small ? 121 : 123, kLeft, small ? 10 : 0);
            Head(g, u"ﾌﾟﾚｲ料金", small ? 167 : 169, kLeft, small ? 10 : 0);
            break;
        }
        case Columns::FriendsMoney: {
            const bool small = en && (type == SubForm::TYPE_GAMEROOM2_SELE_GUEST || type == SubForm::TYPE_GAMEROOM2_SELE_GUESTADD);
            Head(g, u"名前", 30);
            DrawIcon(g, small ? 100 : 105, 64, ICON_HEART, 1);
            Head(g, u"仲良し", small ? 118 : 123, kLeft, small ? 10 : 0);
            Head(g, u"1ﾌﾟﾚｲ料金", small ? 164 : 169, kLeft, small ? 10 : 0);
            break;
        }
        case Columns::Params:
            // Headings are centred at 71, 111, 151 and so on, while the figures end at 83 + 40 *
            // k. Each figure thus ends 12 to the right of its heading's centre.
            for (size_t k = 0; k < params.size(); ++k)
                DrawText(g, MyFormBase::LT(params[k]), 71 + 40 * static_cast<int32_t>(k), kHeadY, kCentre,
                         SubForm::SC_WINDOW_BLACK);
            break;
        case Columns::Medals:
            DrawComImage(g, AppData::RESCOM_IMG_WND_LV, 65, 67);
            Head(g, u"メダル数", 127, kCentre);
            Head(g, u"景品獲得", 165);
            break;
        case Columns::TmLevel:
            DrawComImage(g, AppData::RESCOM_IMG_WND_LV, 67, 66);
            DrawIcon(g, 106, 62, ICON_GUESTPARAM, 0);
            DrawText(g, MyFormBase::LT(params[0]), 124, kHeadY, kLeft, SubForm::SC_WINDOW_BLACK);
            Head(g, u"出場数", 171);
            break;
        case Columns::TmRecord:
            Head(g, u"勝ち数", 62);
            Head(g, u"負け数", 117);
            Head(g, u"勝率", en ? 174 : 183, kLeft, en ? 10 : 0);
            break;
        case Columns::Vacation:
        case Columns::GameRoom: {
            UserData& store = *UserData::GetInstance();
            // The two layouts differ in where the game comes from and in the last column. The icon
            // is that of the game's kind, and the figures beneath show how much each person likes
            // that kind.
            const GameData* game = columns == Columns::Vacation ? store.GetVacanceGameData() : store.GetGameRoomGameData();
            const BaseGameData* kind = KindOf(game);
            Head(g, u"名前", 30);
            DrawIcon(g, 125, 62, ICON_GENRE, kind != nullptr ? kind->icon_ : 0);
            Head(g, u"好み", 143);
            if (columns == Columns::Vacation) {
                Head(g, u"費用", 182);
            } else {
                DrawIcon(g, 175, 62, ICON_STATUS, ICONIDX_STA_HEART);
                Head(g, u"費用", 193);
            }
            break;
        }
        case Columns::GameRoomRise: {
            // Heading and rows both ask GameRoomParam, so the name shown here belongs to the value
            // printed below it.
            const int32_t u = GameRoomParam();
            Head(g, u"名前", 30);
            DrawIcon(g, en ? 125 : 129, 62, ICON_GUESTPARAM, u);
            DrawTextSized(g, MyFormBase::LT(params[static_cast<size_t>(u)]), en ? 143 : 147, kHeadY, kLeft,
                          SubForm::SC_WINDOW_BLACK, en ? 10 : 0);
            Head(g, u"上昇", en ? 184 : 188, kLeft, en ? 10 : 0);
            break;
        }
        case Columns::Developer:
            Head(g, u"名前", 30);
            DrawIcon(g, 124, 62, ICON_GUESTPARAM, 0);
            DrawTextSized(g, MyFormBase::LT(params[0]), 142, kHeadY, kLeft, SubForm::SC_WINDOW_BLACK, en ? 9 : 0);
            DrawIcon(g, 174, 62, ICON_GUESTPARAM, 1);
            DrawTextSized(g, MyFormBase::LT(params[1]), 192, kHeadY, kLeft, SubForm::SC_WINDOW_BLACK, en ? 9 : 0);
            break;
        case Columns::GoodFriends: {
            if (w.guestData_ == nullptr) break;
            const String text = MyFormBase::LT(String(u"<0>さんと仲良しな人達"), w.guestData_->name_);
            // The 18 is the room for the face in front of the text, and both are centred together
            // on 120. A text 100 wide makes 118: the face starts at 61, the text at 79, and the
            // text ends at 179.
            const int32_t width = g.StringWidth(text) + 18;
            DrawIcon(g, 120 - width / 2, 62, ICON_CHARA, w.guestData_->id_);
            DrawText(g, text, 138 - width / 2, kHeadY, kLeft, SubForm::SC_WINDOW_BLACK);
            break;
        }
        case Columns::ClerkPopular:
            Head(g, u"名前", 30);
            DrawIcon(g, 117, 64, ICON_HEART, 1);
            // Starting at 135 with at most 46 of width, this heading ends by 181, just before the
            // next one at 184.
            HeadFit(g, u"仲良し", 135, 46);
            HeadFit(g, u"人気", 184, 219 - 184);  // inside the list's box
            break;
        case Columns::ClerkData:
            Head(g, u"接客", 65);
            Head(g, u"清掃", 120);
            Head(g, u"給料", 185);
            break;
    }
}

/// Whether the page shows the name, and whether it is shrunk in English.
bool ShowsName(Columns c) {
    // The layouts without a name use its space for figures. The person can still be told by the
    // face, which is drawn on each page.
    return c != Columns::Params && c != Columns::Medals && c != Columns::TmLevel && c != Columns::TmRecord &&
           c != Columns::ClerkData;
}

// This matters in English only, as DrawShrunkName draws the plain name otherwise. For the entrants
// and the clerks page 0 is the one page with a name. The vacation lists fall to the default and
// keep the full size.
bool ShrinksName(int32_t type, int32_t page) {
    switch (type) {
        case SubForm::TYPE_TM_P3_CHARASELECT:
        case SubForm::TYPE_CLERK_MANAGE:
            return page == 0;
        case SubForm::TYPE_DEVEL_NV_SELE_DEVELOPER:
        case SubForm::TYPE_GAMEROOM2_FINISH_BONUS:
            return true;
        case SubForm::TYPE_GAMEROOM2_SELE_GUEST:
        case SubForm::TYPE_GAMEROOM2_SELE_GUESTADD:
            return page <= 2;
        default:
            return false;
    }
}

void GoodFriendCount(ScreenGraphics& g, const GuestData& guest, int32_t x, int32_t y) {
    // Nothing is drawn when `g` has no framework graphics behind it.
    if (tfw::ui::Graphics* native = g.Native()) guest.Draw_goodFriendNum(*native, x, y);
}

void DrawColumns(SubForm& w, ScreenGraphics& g, int32_t type, int32_t page, Columns columns, GuestData& guest,
                 int32_t x, int32_t t, int32_t row) {
    NumberPainter& num = P().numbers_;
    // Text goes at t + 3 and figures at t + 4. Names and icons follow `x`, but most figures stand
    // at fixed screen positions, so a change of kRowX would shift one and not the other.
    const int32_t y = t + 4;
    if (ShowsName(columns)) {
        int32_t colour = SubForm::SC_WINDOW_BLACK;
        // In the entrant picker a name is grey under the same conditions for which ChooseEntrant
        // refuses the guest, so the list shows beforehand who can't enter.
        if (type == SubForm::TYPE_TM_P3_CHARASELECT && w.tmData_ != nullptr &&
            (!w.tmData_->IsEntryAble(guest) || guest.IsTmHoliday()))
            colour = SubForm::SC_WINDOW_GRAY;
        const int32_t nx = columns == Columns::GoodFriends ? x + 20 : x + 18;
        const String name = MyFormBase::LT(guest.name_);
        if (ShrinksName(type, page))
            DrawShrunkName(g, name, nx, t + 3, colour);
        else
            DrawText(g, name, nx, t + 3, kLeft, colour);
    }
    switch (columns) {
        case Columns::Battle: {
            // The rating is computed once and used for both the rank icon and the meter, so they
            // agree.
            const int32_t s = guest.GetTmCharaEva();
            DrawIcon(g, x + 101, t + 17, ICON_TM_PLAYER_1P_FRAME, guest.tmUseChara_);
            DrawIcon(g, x + 133, t + 3, ICON_RANK, GuestData::GetTmCharaRankIndex(s));
            SubForm::Draw_tmParamMeter(g, x + 145, t + 4, s, false, 35);
            break;
        }
        case Columns::Friends:
            GoodFriendCount(g, guest, 152, y);
            num.Draw_plusMoney(g, 210, y, guest.Get1PlayMoney(true), kDigits9, kNumRight);
            break;
        case Columns::FriendsMoney:
            GoodFriendCount(g, guest, 152, y);
            // Shows the extra play money from friendship alone, where the Friends layout above
            // shows Get1PlayMoney(true).
            num.Draw_plusMoney(g, 210, y, guest.playMoneyAdd_goodFriend_, kDigits9, kNumRight);
            break;
        case Columns::Params:
            for (int32_t k = 0; k < GuestData::PARAM_MAX; ++k) Number(g, kDigits11, guest.GetParam(k), 83 + 40 * k, y);
            break;
        case Columns::Medals:
            Number(g, kDigits17, guest.gameLv_, 78, y);
            num.Draw_medalValue(g, 139, y, guest.medal_[GuestData::MEDAL_NUM], kDigits9, kNumRight);
            Number(g, kDigits11, guest.GetUfoGetParam()[GuestData::UFOGETPARAM_NUM], 196, y);
            if (MyFormBase::En())
                DrawTextSized(g, MyFormBase::LT(String(u"種")), 212, t + 4, kRight, SubForm::SC_WINDOW_BLACK, 7);
            else
                DrawText(g, MyFormBase::LT(String(u"種")), 210, t + 3, kRight, SubForm::SC_WINDOW_BLACK);
            break;
        case Columns::TmLevel:
            Number(g, kDigits17, guest.gameLv_, 78, y);
            Number(g, kDigits11, guest.GetParam(GuestData::PARAM_GAME), 141, y);
            // The first count is widened to 64 bits so that the sum of wins and losses is formed
            // without 32-bit overflow.
            num.Draw_count2(g, 203, y,
                            int64_t{guest.tmResult_[GuestData::TMRET_WINNUM]} + guest.tmResult_[GuestData::TMRET_LOSENUM],
                            kDigits9);
            break;
        case Columns::TmRecord: {
            const int64_t wins = guest.tmResult_[GuestData::TMRET_WINNUM];
            const int64_t losses = guest.tmResult_[GuestData::TMRET_LOSENUM];
            Number(g, kDigits9, wins, 89, y);
            Number(g, kDigits9, losses, 144, y);
            // Someone who has never played shows 0, which also avoids a division by zero. The
            // division cuts off the remainder: 2 wins and 1 loss give 200 / 3 = 66.
            num.Draw_parsent(g, 205, y, wins + losses == 0 ? 0 : wins * 100 / (wins + losses), kDigits9, kNumRight);
            break;
        }
        case Columns::Vacation:
        case Columns::GameRoom: {
            UserData& store = *UserData::GetInstance();
            const GameData* game = columns == Columns::Vacation ? store.GetVacanceGameData() : store.GetGameRoomGameData();
            // The liking is looked up by the kind of the game. It shows 0 when no game is set or
            // the person has no entry for that kind.
            Number(g, kDigits11, game != nullptr ? At(guest.gameFavor_, game->baseGameDataId_, 0) : 0, 159, y);
            if (columns == Columns::Vacation)
                num.DrawNumImageComma_mark(g, kDigits11, guest.GetActivityJoinCost(), 210, y, 0, 0, kNumRight);
            else
                Number(g, kDigits18, guest.GetGRCost(), 209, y);
            break;
        }
        case Columns::GameRoomRise: {
            const int32_t u = GameRoomParam();
            Number(g, kDigits11, guest.GetParam(u), 165, y);
            int32_t rise = 0;
            // The rise is the third number of the ary2 entry with the same row number. A row
            // without such an entry, or with fewer than three numbers, shows 0.
            if (row >= 0 && static_cast<size_t>(row) < w.ary2.size())
                if (const std::vector<int32_t>* entry = w.ary2[static_cast<size_t>(row)].NumbersValue())
                    rise = At(*entry, 2, 0);
            num.Draw_plusValue(g, 210, y, rise, kDigits9, kNumRight);
            break;
        }
        case Columns::Developer:
            Number(g, kDigits11, guest.GetParam(0), 161, y);
            Number(g, kDigits11, guest.GetParam(1), 211, y);
            break;
        case Columns::GoodFriends: {
            // Both the heart and the points are read from the person whose list is open, not from
            // the person in the row. The heart stands for the flag and has one form for the same
            // gender and another for a different one.
            if (w.guestData_ == nullptr) break;
            if (GoodFriends(*w.guestData_, guest.id_))
                DrawIcon(g, x - 18, t + 3, ICON_HEART, guest.gender_ == w.guestData_->gender_ ? 1 : 0);
            const int32_t points = Friendship(*w.guestData_, guest.id_);
            // Zero points are drawn in another digit set, so people with no friendship stand out
            // from the rest.
            Number(g, points == 0 ? kDigits11 : kDigits18, points, 210, y);
            break;
        }
        case Columns::ClerkPopular:
            GoodFriendCount(g, guest, 164, y);
            Number(g, kDigits11, guest.GetClerkPopular(), 210, y);
            break;
        case Columns::ClerkData:
            Number(g, kDigits11, guest.GetClerkData(GuestData::CLERKDATA_SERVICE), 87, y);
            Number(g, kDigits11, guest.GetClerkData(GuestData::CLERKDATA_CLEANING), 141, y);
            num.DrawNumImageComma_mark(g, kDigits11, guest.GetClerkData(GuestData::CLERKDATA_SALARY), 210, y, 0, 0,
                                       kNumRight);
            break;
    }
}

void DrawBottomLine(SubForm& w, ScreenGraphics& g, int32_t type) {
    auto centred = [&](const char16_t* text) {
        DrawText(g, MyFormBase::LT(String(text)), 120, kBottomY, kCentre, SubForm::SC_WINDOW_BLACK);
    };
    switch (type) {
        case SubForm::TYPE_INFO_GUESTLIST:
        case SubForm::TYPE_CLERK_MANAGE:
            centred(u"タッチで詳細");
            break;
        case SubForm::TYPE_TM_P3_CHARASELECT:
            centred(u"出場選手を選択してください");
            break;
        case SubForm::TYPE_VACATION_P2_CAP_SELE_GADD:
        case SubForm::TYPE_GAMEROOM2_SELE_GUESTADD:
            centred(u"参加者を選択してください");
            break;
        case SubForm::TYPE_DEVEL_NV_SELE_DEVELOPER:
            centred(u"開発者を選択してください");
            break;
        case SubForm::TYPE_VACATION_P2_CAP_SELE_G:
        case SubForm::TYPE_GAMEROOM2_SELE_GUEST: {
            // The count gets a width of 34, and the block of count and text is centred on 120.
            // With a text 80 wide the half width is 57: the count starts at 63 and the text ends
            // at 177.
            const String text = MyFormBase::LT(String(u"参加します"));
            const int32_t width = g.StringWidth(text);
            P().numbers_.Draw_divValue(g, 120 - (width + 34) / 2, kBottomY + 1, UserData::GetInstance()->activityCapList_.Size(),
                                       kParticipantsMax, kDigits11, kNumLeft);
            DrawText(g, text, 120 + (width + 34) / 2, kBottomY, kRight, SubForm::SC_WINDOW_BLACK);
            break;
        }
        case SubForm::TYPE_GAMEROOM2_FINISH_BONUS:
            w.Draw_twoFaceCharaIcon_president(g, kTwoFaces[0], kTwoFaces[1], kTwoFaces[2]);
            centred(u"お疲れさまでした!");
            break;
        case SubForm::TYPE_CHARA_INFO_GOODFRIEND_LIST: {
            if (w.guestData_ == nullptr) break;
            // Counted afresh from the rows on each draw. The list also holds people without the
            // flag, so this number can be smaller than the number of rows.
            int32_t friends = 0;
            for (const WindowListEntry& e : w.ary1)
                if (const GuestData* g2 = e.As<GuestData>(); g2 != nullptr && GoodFriends(*w.guestData_, g2->id_))
                    ++friends;
            // The English words are longer: the count goes without its "people", and the labels
            // keep left of the figures.
            const bool en = MyFormBase::En();
            g.SetColor(SubForm::SC_WINDOW_BLACK);
            g.DrawStringFit(MyFormBase::LT(String(u"仲良し")), 27, kBottomY, kLeft, 50);
            g.DrawString2(en ? MyFormBase::LT(String(u"<co=0065FF><0></co>"), friends)
                             : MyFormBase::LT(String(u"<co=0065FF><0></co>人"), friends),
                          92, kBottomY, kRight);
            // The colour is set again because the count before it was drawn with a colour tag of
            // its own.
            g.SetColor(SubForm::SC_WINDOW_BLACK);
            g.DrawStringFit(MyFormBase::LT(String(u"1ﾌﾟﾚｲ料金")), 105, kBottomY, kLeft, 64);
            P().numbers_.Draw_plusMoney(g, 211, kBottomY + 1, w.guestData_->playMoneyAdd_goodFriend_, kDigits9,
                                        kNumRight);
            break;
        }
        default:
            break;
    }
}

}  // namespace

void SubForm::Draw_guestSelectCommon(ScreenGraphics& g, int32_t type) {
    const int32_t pages = PagesOf(type);
    // The clamp protects ColumnsOf, which indexes its arrays by page without a test. It works on a
    // copy and leaves page_ itself unchanged.
    const int32_t page = std::clamp(page_, 0, pages - 1);
    DrawWindow(g, kFrameW, kFrameH, 0, TitleOf(type, page), 0);
    DrawBox(g, kBox[0], kBox[1], kBox[2], kBox[3], 0);
    if (pages > 1) Draw_titleBarArrow(g, kFrameW, kFrameH);
    const Columns columns = ColumnsOf(type, page);
    DrawHeadings(*this, g, type, columns);

    const int32_t n = static_cast<int32_t>(ary1.size());
    const bool friends = type == TYPE_CHARA_INFO_GOODFRIEND_LIST;
    const int32_t x = friends ? kFriendsRowX : kRowX;
    // Row k of the window shows entry scrollValue_ + k. The loop ends at the end of the list, so a
    // short list leaves the lower places empty and without touch areas.
    for (int32_t k = 0; k < kVisibleRows; ++k) {
        const int32_t i = scrollValue_ + k;
        if (i < 0 || i >= n) break;
        const WindowListEntry& entry = ary1[static_cast<size_t>(i)];
        const int32_t t = kRowTop + kRowPitch * k;
        const bool cursor = i == select_;
        GuestData* guest = GuestOf(entry);
        // Friends' rows can be touched but have neither marker nor selection bar. The game room's
        // results get neither bar nor row touch, since a confirm there just closes the window.
        if (friends) {
            AddRowTouch(g, x - 7, t, kBarW, kBarH, n >= 6, i, false);
        } else if (type != TYPE_GAMEROOM2_FINISH_BONUS) {
            if (cursor) {
                g.SetColor(SC_WINDOW_SELECT);
                g.FillRect(x - 7, t, kBarW, kBarH);
            }
            // In the game room's participant list the people's rows go without a marker, while the
            // invite and draw rows keep theirs. The value passed is the entry number `i`, not the
            // place `k` on the screen.
            const bool participant = type == TYPE_GAMEROOM2_SELE_GUEST && guest != nullptr;
            AddRowTouch(g, x - 7, t, kBarW, kBarH, n >= 6, i, !participant);
        }
        if (!friends) {
            // In the activity lists the mark also goes to people whose isJoinGameRoom_ is not set,
            // besides those who are new. Friends' rows never show it.
            if (guest != nullptr && (guest->new_ || (IsActivityList(type) && !guest->isJoinGameRoom_)))
                DrawNewMark(g, x - 20, t + 5);
            if (cursor) DrawFinger(g, x - 9, t + 11);
        } else if (cursor) {
            DrawFinger(g, x - 19, t + 11);
        }

        if (guest == nullptr) {
            // The invite and random-draw rows.
            if (entry.IsNumber()) {
                const bool invite = entry.NumberValue() == kInviteRow;
                DrawComSeb(g, AppData::RESCOM_SEB_HEART01, AppData::RESCOM_IMG_HEART01, invite ? 0 : 1, x + 7, t + 9);
                DrawText(g, LT(String(invite ? u"参加者を誘う" : u"おまかせ")), x + 17, t + 3, kLeft, SC_WINDOW_BLACK);
            }
            // Must skip the rest of the loop, as the face and the columns below read the guest
            // without a test.
            continue;
        }
        // Outside the friends list each person is shown by the face icon. In it clerks still use
        // the icon, but guests are put together from their face and body images, clipped to 16 by
        // 16 over a backing.
        if (!friends || guest->charaType_ == GuestData::CHARATYPE_CLERK) {
            DrawIcon(g, x - 1, t + 1, ICON_CHARA, guest->id_);
        } else if (guest->charaType_ == GuestData::CHARATYPE_GUEST) {
            Draw_charaBackRect(g, x - 1, t + 1, 16, 16);
            Draw_charaClip(g, x - 1, t + 1, guest->faceImg_, guest->bodyImg_, 1, 16, 16);
        }
        DrawColumns(*this, g, type, page, columns, *guest, x, t, i);
    }
    AddScrollBar(g, kScroll[0], kScroll[1], kScroll[2], kScroll[3], n);
    // Called once after the rows, since for the friends list it walks over ary1 itself.
    DrawBottomLine(*this, g, type);
    AddScreenConfirmTouch(g);
}

}  // namespace game
