// The machine list in five pages (type 27), the set-up of one machine's level (28), the level set
// for the whole store (29), and the income painters: the month and year income panels and one
// machine's running total.
//
// A machine's level (0 to 4) is its difficulty for a video game, its hit chance for a medal game
// and its arm strength for a crane; every change recomputes the machine's parameters.
#include <algorithm>
#include <cstdlib>

#include "app/Canvas.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/ItemData.h"
#include "resources/Seb.h"
#include "screen/GameForm.h"
#include "screen/GameView.h"
#include "screen/PopupMessages.h"
#include "screen/TouchEffect.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "windows/SubForm.h"
#include "windows/WindowsPickerParts.h"
#include "world/Camera.h"

namespace game {

using tfw::String;
using tfw::surface::TouchOption;
using namespace picker;

namespace {

// The machine list (27).
constexpr int32_t kPages = 5;
// These numbers index `arys`, `kTitles` and `kEmpty` alike, so a page added or moved here has to
// move in all three. The first two pages list the same machines and differ in their last column.
constexpr int32_t PAGE_GINFO_P1_ALL = 0, PAGE_GINFO_P11_ALL2 = 1, PAGE_GINFO_P2_VI00 = 2, PAGE_GINFO_P3_ME00 = 3,
                  PAGE_GINFO_P4_UFO00 = 4;
// Row tops are `kListRowTop` plus 19 for each row below the first: 95, 114, 133, 152 and 171. A
// row is painted 16 high, which leaves a gap of 3.
constexpr int32_t kListFrameH = 168, kListHeadY = 70, kListRowTop = 95, kRowPitch = 19;
constexpr std::array<int32_t, 4> kListBox{17, 74, 219, 184};
constexpr std::array<int32_t, 4> kListScroll{221, 85, 4, 110};
/// The width a setting's name has left of its value (centred at 143).
constexpr int32_t kSettingNameW = 72;
// The set-up of one machine (28).
constexpr int32_t kSetupFrameH = 189, kSetupRowTop = 85;
constexpr std::array<int32_t, 4> kSetupBox{17, 64, 219, 195};
constexpr std::array<int32_t, 4> kSetupScroll{221, 75, 4, 131};
// The store-wide set-up (29).
constexpr int32_t kBunchFrameH = 168, kBunchValueY = 84;
constexpr std::array<int32_t, 4> kBunchBox{17, 57, 219, 184};
// Common pictures and sets.
// The store-wide window's buttons and bar are the setting window's arrows and back.
constexpr int32_t kImgLevel = 38, kImgPip = 206, kImgArrowLeft = 359, kImgArrowRight = 360, kImgButtonLeft = 359,
                  kImgButtonRight = 360, kImgBar = 362, kImgSetting = 389;
constexpr int32_t kSebArrows = 1, kSebPip = 84, kSebArrowLeft = 88, kSebArrowRight = 89;
constexpr int32_t kFrameW = 220;
// The income panel's box ends here.
constexpr int32_t kIncomeBoxRight = 227;
// Events.
constexpr int32_t EVENT_SETUP_FIRST = 35, EVENT_SETUP_ALL = 124;
/// Play-style icons (ICON_GAMEROOT) by info type: video, medal, crane.
constexpr std::array<int32_t, 3> kPlayIcon{1, 4, 0};

// Play style, play info and icon come from the kind, while level, totals and prize sit on the
// machine itself.
BaseGameData& KindOf(const GameMachine& m) {
    return m.GetBaseGameData();
}

// Gives null for an index outside the list as well as for an entry that yields no machine, so
// callers test one result. A cursor of 0 on an empty list is such a case.
GameMachine* MachineAt(const WindowList& list, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].MachineValue() : nullptr;
}

/// By kind id, smallest first, by the windows' exchange sort (the order it leaves for one kind is
/// part of the lists' look).
void SortByKind(WindowList& list) {
    // An entry without a machine counts as kind 0, so the sort can compare it without a special
    // case.
    auto kind = [](const WindowListEntry& e) {
        const GameMachine* m = e.MachineValue();
        return m != nullptr ? m->baseGameDataId_ : 0;
    };
    // The swaps are not stable: kinds 2a, 2b, 1 become 1, 2b, 2a, where a stable sort would leave
    // 2a before 2b. Putting `i + 1` on the left of the test keeps an empty list out of the loop,
    // where `size() - 1` would wrap.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        for (size_t j = list.size() - 1; j > i; --j)
            if (kind(list[j]) < kind(list[i])) std::swap(list[i], list[j]);
}

// With the default anchor `x` is the right end of the number, so columns of different lengths line
// up.
void Number(ScreenGraphics& g, int32_t digits, int64_t value, int32_t x, int32_t y, int32_t anchor = kNumRight) {
    P().numbers_.DrawNumImage(g, digits, value, x, y, 0, anchor);
}

/// Money with commas and the money mark, a loss as its amount in the short digits.
void Money(ScreenGraphics& g, int64_t value, int32_t x, int32_t y, int32_t digits) {
    // A total of -1500 is drawn as 1500 with no minus sign, so the digit set alone tells the
    // reader it is a loss. The caller's `digits` applies to zero and above.
    P().numbers_.DrawNumImageComma_mark(g, value < 0 ? kDigits14 : digits, value < 0 ? -value : value, x, y, 0, 0,
                                        kNumRight);
}

void Pips(ScreenGraphics& g, int32_t filled, int32_t y) {
    // The level counts from 0, hence `<=`: level 2 lights pips 0, 1 and 2 at x 169, 177 and 185,
    // and level 0 still lights one. This agrees with the level plus one printed in the rows.
    for (int32_t j = 0; j < 5; ++j) DrawComSeb(g, kSebPip, kImgPip, j <= filled ? 0 : 1, 169 + 8 * j, y);
}

String DifficultyName(int32_t infoType, int32_t value) {
    // Both indexes are clamped because they go straight into a fixed table; a level of 7 would
    // read as 4.
    const int32_t t = std::clamp(infoType, 0, 2), v = std::clamp(value, 0, 4);
    return MyFormBase::LT(String(BaseGameData::INFO_DIFFICULTSTR3[t][v]));
}

/// The prize bubble over a crane's cursor row: the prize, its restock mark and its stock.
void DrawPrizeBubble(ScreenGraphics& g, const GameMachine& crane, int32_t y) {
    // A crane whose prize has no row in the item table gets no bubble at all.
    const ItemData* item = TableRowAt(GameTables::Current().itemData_, crane.ufoItem_, "item.txt");
    if (item == nullptr) return;
    const int32_t c = item->haveNum_;
    // The bubble widens by 8 for each figure of the stock. With two figures `w` is 42 and the x
    // passed is 34, half the width to the right of 13, where the icon starts.
    const int32_t w = 8 * NumberPainter::GetFig(c) + 26;
    P().bubbles_.Draw_fukidashiBack(g, w / 2 + 13, y - 24, w, true);
    DrawItemIcon(g, *item, 13, y - 21);
    // The content's restock mark (its set over its own picture), as the item lists and the crane's
    // bubble on the map draw it.
    DrawAutoStockMark(g, *item, 12, y - 25, AppData::RESCOM_SEB_WND_ITEMAUTOSTOCK, AppData::RESCOM_IMG_WND_ITEMAUTOSTOCK);
    // An empty stock takes the digit set that `Money` uses for a loss, so it stands out.
    Number(g, c < 1 ? kDigits14 : kDigits9, c, 31, y - 18, kNumLeft);
}

bool IsCrane(const GameMachine& m) {
    return KindOf(m).playHow_ == BaseGameData::PLAYHOW_UFO;
}

/// A common sprite frame with a touch over its bounds.
void SebTouch(ScreenGraphics& g, int32_t seb, int32_t frame, int32_t x, int32_t y, int32_t id, int32_t value,
              std::shared_ptr<TouchOption> option) {
    // The touch is registered even when the set or frame is missing; it then covers a 16 by 16
    // square at the given point, so the arrow still answers without its picture.
    ScreenPainters& p = P();
    tfw::Seb* set = p.packs_.Seb(p.packs_.com, seb);
    std::array<int32_t, 4> rect{x, y, 16, 16};
    if (set != nullptr && p.packs_.HasFrame(*set, frame)) {
        g.DrawSebFrame(*set, ScreenPacks::Images(p.packs_.com), frame, x, y, -1);
        // The bounds are relative to the sprite's own origin, so `x` and `y` are added to the
        // offsets but not to the width and height.
        const auto& b = set->GetBoundingRect(frame);
        rect = {x + b[0], y + b[1], b[2], b[3]};
    }
    g.AddTouch(id, rect, value, std::move(option));
}

}  // namespace

namespace picker {

// ---- The machine list (27) ---------------------------------------------------------------------------

void InitMachineList(SubForm& w) {
    // Fresh lists are assigned before filling, so running this again does not double the entries.
    w.arys.assign(kPages, WindowList{});
    for (GameMachine* m : w.udat_->gameMachineList_.List()) {
        if (m == nullptr) continue;
        // The entry is made from the machine's uid, and the pointer is asked for again through
        // `MachineAt` when a row is used.
        const WindowListEntry entry = WindowListEntry::Machine(m->uid_);
        w.arys[PAGE_GINFO_P1_ALL].push_back(entry);
        w.arys[PAGE_GINFO_P11_ALL2].push_back(entry);
        // A machine lands on both full pages and on at most one page of its own style. Anything
        // with another play style, such as a facility, is found on the full pages alone.
        switch (KindOf(*m).playHow_) {
            case BaseGameData::PLAYHOW_GAMEPLAY:
                w.arys[PAGE_GINFO_P2_VI00].push_back(entry);
                break;
            case BaseGameData::PLAYHOW_MEDAL:
                w.arys[PAGE_GINFO_P3_ME00].push_back(entry);
                break;
            case BaseGameData::PLAYHOW_UFO:
                w.arys[PAGE_GINFO_P4_UFO00].push_back(entry);
                break;
            default:
                break;
        }
    }
    // Sorting comes after the filling and treats each page separately; the cursor's index refers
    // to this sorted order.
    for (WindowList& page : w.arys) SortByKind(page);
    w.page_ = 0;
    w.select_ = 0;
    w.scrollValue_ = 0;
}

// The cursor is stepped on the page that was showing, then the page may turn, and the machine is
// looked up last. Confirm and the soft keys therefore act on the row the player ends up on in this
// step.
SubForm::StepEnd UpdateMachineList(SubForm& w) {
    // Keeps the index valid for `at`, which would throw beyond the last page. The lists themselves
    // must already have been built by `InitMachineList`.
    w.page_ = std::clamp(w.page_, 0, kPages - 1);
    const WindowList& list = w.arys.at(static_cast<size_t>(w.page_));
    StepCursor(*w.canvas_, w.select_, static_cast<int32_t>(list.size()));
    const int32_t before = w.page_;
    StepPage(*w.canvas_, w.page_, kPages);
    // A cursor from a long page could lie past the end of a short one, so a page turn starts again
    // at the top.
    if (w.page_ != before) {
        w.select_ = 0;
        w.scrollValue_ = 0;
    }
    FollowCursor(w.select_, w.scrollValue_);
    // Read again because `list` still refers to the page from before the turn.
    const WindowList& shown = w.arys.at(static_cast<size_t>(w.page_));
    GameMachine* machine = MachineAt(shown, w.select_);

    // Confirm on an empty page opens nothing. The list is not popped when the set-up window is
    // pushed.
    if (w.ConfirmPressed()) {
        if (machine != nullptr) {
            auto setup = std::make_shared<SubForm>(SubForm::TYPE_INFO_GAMEMACHINE_SETUP);
            // The uid tells `InitMachineSetup` which row to put its cursor on.
            setup->gameMachine_ = machine->uid_;
            w.Push(setup);
        }
        return SubForm::StepEnd::Finished;
    }
    if (w.apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    // On an empty page there is no machine to follow, so the key is ignored.
    if (w.apdat_->IsPushSoftLabel(AppData::SOFT_MOVE, 0) && machine != nullptr) {
        // Every window goes; the game screen follows the machine.
        w.formMan_->ChangeCurrentForm(w.apdat_->frmGame_, false);
        if (auto* game = dynamic_cast<GameForm*>(w.apdat_->frmGame_.get())) game->ChangeState(GameForm::STATE_CHASE_TENANT);
        Camera& camera = Camera::GetInstance();
        // The camera is handed the uid rather than the pointer held here.
        camera.subGameMachine_ = machine->uid_;
        camera.state_ = Camera::STATE_NORMAL;
        return SubForm::StepEnd::Early;
    }
    return SubForm::StepEnd::Finished;
}

void DrawMachineList(SubForm& w, ScreenGraphics& g) {
    static constexpr std::array<const char16_t*, kPages> kTitles{u"ｹﾞｰﾑ機一覧 <0>/<1>", u"ｹﾞｰﾑ機一覧 <0>/<1>",
                                                                  u"ﾋﾞﾃﾞｵｹﾞｰﾑ機一覧 <0>/<1>", u"ﾒﾀﾞﾙｹﾞｰﾑ機一覧 <0>/<1>",
                                                                  u"ｸﾚｰﾝｹﾞｰﾑ機一覧 <0>/<1>"};
    // The two full pages have no text for an empty list; the null is tested before it is drawn.
    static constexpr std::array<const char16_t*, kPages> kEmpty{nullptr, nullptr, u"ﾋﾞﾃﾞｵｹﾞｰﾑは店内にありません",
                                                                 u"ﾒﾀﾞﾙｹﾞｰﾑは店内にありません",
                                                                 u"ｸﾚｰﾝｹﾞｰﾑは店内にありません"};
    const bool en = MyFormBase::En();
    const int32_t page = std::clamp(w.page_, 0, kPages - 1);
    // The values for `<0>` and `<1>` are passed in one string, parted by a tab: page 0 gives "1"
    // and "5", shown as 1/5.
    const String arg = String::FromUtf8(std::to_string(page + 1) + "\t" + std::to_string(kPages));
    SubForm::DrawWindow(g, kFrameW, kListFrameH, 0, MyFormBase::LT(String(kTitles[static_cast<size_t>(page)]), arg), 0);
    SubForm::DrawBox(g, kListBox[0], kListBox[1], kListBox[2], kListBox[3], 0);
    w.Draw_titleBarArrow(g, kFrameW, kListFrameH);

    auto head = [&](const char16_t* text, int32_t x, int32_t anchor = kLeft) {
        DrawText(g, MyFormBase::LT(String(text)), x, kListHeadY, anchor, SubForm::SC_WINDOW_BLACK);
    };
    head(u"名前", 26);
    switch (page) {
        case PAGE_GINFO_P1_ALL:
            head(u"年間利益", 161);
            break;
        case PAGE_GINFO_P11_ALL2: {
            const String text = MyFormBase::LT(String(u"開発ﾎﾟｲﾝﾄ"));
            // The heading is right-aligned at 211, so its start depends on the translated width.
            // For a width of 40 the text starts at 171 and the icon at 153, which is 18 to its
            // left.
            SubForm::Draw_icon(g, 193 - g.StringWidth(text), 68, ICON_DEVEL, 0);
            DrawText(g, text, 211, kListHeadY, kRight, SubForm::SC_WINDOW_BLACK);
            break;
        }
        // The three single-style pages share the setting column and differ in the heading of the
        // last one.
        default:
            DrawComImage(g, kImgSetting, 130, 71);
            if (page == PAGE_GINFO_P2_VI00) head(u"利益", 185);
            if (page == PAGE_GINFO_P3_ME00) head(u"払い出し", 172);
            if (page == PAGE_GINFO_P4_UFO00) head(u"年間獲得", 171);
            break;
    }

    // Drawing before the lists are built gives an empty table instead of an exception from `at`.
    const WindowList& list = w.arys.empty() ? WindowList{} : w.arys.at(static_cast<size_t>(page));
    const int32_t n = static_cast<int32_t>(list.size());
    // Five rows at most are drawn from the scroll offset: an offset of 3 shows entries 3 to 7. A
    // negative offset does not start the loop below entry 0.
    for (int32_t i = std::max(w.scrollValue_, 0); i < n && i - w.scrollValue_ <= 4; ++i) {
        const GameMachine* m = MachineAt(list, i);
        if (m == nullptr) continue;
        const int32_t y = kListRowTop + kRowPitch * (i - w.scrollValue_);
        const bool cursor = i == w.select_;
        if (cursor) {
            g.SetColor(SubForm::SC_WINDOW_SELECT);
            g.FillRect(23, y, 191, 16);
        }
        AddRowTouch(g, 23, y, 191, 16, n > kVisibleRows, i, false);
        const BaseGameData& kind = KindOf(*m);
        SubForm::Draw_icon(g, 26, y, ICON_GENRE, kind.icon_);
        // A machine without game data keeps its icon and figures, and just its name is left out.
        if (const GameData* title = m->GetGameData())
            DrawTextSized(g, MyFormBase::LT(title->name_), 44, y + 2, kLeft, SubForm::SC_WINDOW_BLACK, en ? 10 : 0);
        if (cursor) DrawFinger(g, 21, y + 10);
        switch (page) {
            case PAGE_GINFO_P1_ALL:
                Money(g, m->recordsTotal_, 210, y + 3, kDigits9);
                break;
            case PAGE_GINFO_P11_ALL2:
                Number(g, kDigits11, kind.GetDataParam(BaseGameData::DATA_GENREP), 208, y + 3);
                break;
            default:
                DrawComImage(g, kImgLevel, 130, y + 4);
                // Levels run from 0 to 4 inside the program and are shown to the player as 1 to 5.
                Number(g, kDigits17, int64_t{m->gameDifficult_} + 1, 151, y + 3);
                if (page == PAGE_GINFO_P2_VI00)
                    Money(g, m->recordsTotal_, 210, y + 3, kDigits9);
                else if (page == PAGE_GINFO_P3_ME00)
                    P().numbers_.Draw_medalValue(g, 210, y + 3, m->yearMedalTotal_, kDigits9, kNumRight);
                else
                    P().numbers_.Draw_count_objNum(g, 210, y + 3, m->yearPrize_, kDigits9, kNumRight);
                break;
        }
        // The bubble reaches 24 above its row, over rows that this loop has already painted, so
        // they cannot cover it.
        if (cursor && page == PAGE_GINFO_P4_UFO00 && IsCrane(*m)) DrawPrizeBubble(g, *m, y);
    }
    if (n == 0 && kEmpty[static_cast<size_t>(page)] != nullptr)
        DrawText(g, MyFormBase::LT(String(kEmpty[static_cast<size_t>(page)])), 120, 97, kCentre, SubForm::SC_WINDOW_BLACK);
    AddScrollBar(g, kListScroll[0], kListScroll[1], kListScroll[2], kListScroll[3], n);
    DrawText(g, MyFormBase::LT(String(u"タッチで設定を変更します")), 120, 201, kCentre, SubForm::SC_WINDOW_BLACK);
}

// ---- The set-up of one machine (28) ------------------------------------------------------------------

void InitMachineSetup(SubForm& w) {
    // Unlike the full pages of the machine list, this list admits just game machines of the three
    // styles that have a level, leaving facilities out.
    w.ary1.clear();
    for (GameMachine* m : w.udat_->gameMachineList_.List()) {
        if (m == nullptr) continue;
        const BaseGameData& kind = KindOf(*m);
        const int32_t how = kind.playHow_;
        if (kind.playInfo_ == BaseGameData::PLAYINFO_GAMEMACHINE &&
            (how == BaseGameData::PLAYHOW_GAMEPLAY || how == BaseGameData::PLAYHOW_MEDAL || how == BaseGameData::PLAYHOW_UFO))
            w.ary1.push_back(WindowListEntry::Machine(m->uid_));
    }
    SortByKind(w.ary1);
    // A value of -1 means that no machine was asked for. A uid that the filter left out, such as a
    // facility picked on a full page, matches no row and leaves the cursor where it was.
    if (w.gameMachine_ != -1) {
        for (size_t i = 0; i < w.ary1.size(); ++i)
            if (w.ary1[i].MachineUidValue() == w.gameMachine_) {
                w.select_ = static_cast<int32_t>(i);
                // The scroll offset has to follow the cursor, or a machine far down the list would
                // start out of view.
                FollowCursor(w.select_, w.scrollValue_);
                break;
            }
    }
    // With nothing to set up, a dialog is pushed and the method ends before the level is read or
    // the introduction event is run.
    if (w.ary1.empty()) {
        w.Push(SubForm::MakeDialog(MyFormBase::LT(String(u"ｹﾞｰﾑ機がありません"))));
        w.Pop();
        return;
    }
    // The arrows step `value1_`, so it must start from the level of the machine under the cursor.
    if (const GameMachine* m = MachineAt(w.ary1, w.select_)) w.value1_ = m->gameDifficult_;
    if (!w.apdat_->CheckAlreadyEvent(EVENT_SETUP_FIRST)) w.apdat_->ExecEvent(EVENT_SETUP_FIRST, String(), nullptr);
}

// Changes take effect at once: there is no pending value to confirm, and going back does not undo
// them.
SubForm::StepEnd UpdateMachineSetup(SubForm& w) {
    const int32_t n = static_cast<int32_t>(w.ary1.size());
    if (n > 0) {
        StepCursor(*w.canvas_, w.select_, n);
        // The new row's level is loaded before `before` is taken below. Otherwise moving the
        // cursor would look like a change and write one machine's level to another.
        if (w.select_ != w.oldSelect_)
            if (const GameMachine* m = MachineAt(w.ary1, w.select_)) w.value1_ = m->gameDifficult_;
    }
    const int32_t before = w.value1_;
    // Adding 4 modulo 5 steps down without going negative: 3 becomes 2, and 0 wraps to 4. Both
    // keys in one step cancel out, and nothing is written.
    if (w.canvas_->CheckKeyRepeat(tfw::Canvas::KEY_LEFT)) w.value1_ = (w.value1_ + 4) % 5;
    if (w.canvas_->CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) w.value1_ = (w.value1_ + 1) % 5;
    if (w.value1_ != before)
        if (GameMachine* m = MachineAt(w.ary1, w.select_)) {
            m->SetGameDifficult(w.value1_);
            // The parameters derive from the level, so this has to follow `SetGameDifficult`;
            // without it the machine would run on the old ones.
            m->UpdateParam();
        }
    FollowCursor(w.select_, w.scrollValue_);
    // Stored at the end of the step, so the next step can tell whether the cursor has moved.
    w.oldSelect_ = w.select_;
    // Confirm has no action of its own here, but it ends the step before the soft keys are looked
    // at.
    if (w.ConfirmPressed()) return SubForm::StepEnd::Finished;
    if (w.apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    if (w.apdat_->IsPushSoftLabel(AppData::SOFT_ALLCHANGE, 0))
        w.Push(std::make_shared<SubForm>(SubForm::TYPE_INFO_GAMEMACHINE_SETUP_BUNCH));
    return SubForm::StepEnd::Finished;
}

void DrawMachineSetup(SubForm& w, ScreenGraphics& g) {
    SubForm::DrawWindow(g, kFrameW, kSetupFrameH, 0, MyFormBase::LT(String(u"設定の変更")), 0);
    SubForm::DrawBox(g, kSetupBox[0], kSetupBox[1], kSetupBox[2], kSetupBox[3], 0);
    DrawText(g, MyFormBase::LT(String(u"名前")), 30, 60, kLeft, SubForm::SC_WINDOW_BLACK);
    DrawComImage(g, kImgSetting, 161, 61);
    const int32_t n = static_cast<int32_t>(w.ary1.size());
    // For 8 frames of every 16 both arrows shift outward by 3: the left one from 138 to 135, the
    // right one from 203 to 206.
    const int32_t bob = w.frame_ % 16 >= 8 ? 3 : 0;
    for (int32_t i = std::max(w.scrollValue_, 0); i < n && i - w.scrollValue_ <= 4; ++i) {
        const GameMachine* m = MachineAt(w.ary1, i);
        if (m == nullptr) continue;
        const int32_t y = kSetupRowTop + kRowPitch * (i - w.scrollValue_);
        const bool cursor = i == w.select_;
        if (cursor) {
            g.SetColor(SubForm::SC_WINDOW_SELECT);
            g.FillRect(23, y, 191, 16);
        }
        AddRowTouch(g, 23, y, 191, 16, n > kVisibleRows, i, false);
        SubForm::Draw_icon(g, 26, y, ICON_GENRE, KindOf(*m).icon_);
        if (const GameData* title = m->GetGameData())
            DrawText(g, MyFormBase::LT(title->name_), 44, y + 2, kLeft, SubForm::SC_WINDOW_BLACK);
        DrawComImage(g, kImgLevel, 161, y + 5);
        Number(g, kDigits17, int64_t{m->gameDifficult_} + 1, 182, y + 4, kNumCentre);
        // Everything below belongs to the selected row: the prize bubble of a crane and the two
        // arrows.
        if (!cursor) continue;
        if (IsCrane(*m)) DrawPrizeBubble(g, *m, y);
        // The touch carries the row index along with the key, so it names the row as well as the
        // direction.
        SebTouch(g, kSebArrows, 0, 138 - bob, y + 8, GameView::ID_ARROW, GameView::KEYID_LEFT,
                 TouchOption::Create()->Margin(-18, -5, 3, 3)->ExtendValues(GameView::VALUE_SELECT | i));
        SebTouch(g, kSebArrows, 1, 203 + bob, y + 8, GameView::ID_ARROW, GameView::KEYID_RIGHT,
                 TouchOption::Create()->Margin(-5, -18, 3, 3)->ExtendValues(GameView::VALUE_SELECT | i)->Collision(4096));
    }
    g.SetColor(245, 244, 186);
    g.DrawLine(20, 182, 215, 182);
    if (const GameMachine* m = MachineAt(w.ary1, w.select_)) {
        // The level is read from the machine and not from `value1_`, so the panel shows what is
        // really set.
        const int32_t t = KindOf(*m).GetInfoTypeIndex(), v = m->gameDifficult_;
        SubForm::Draw_icon(g, 28, 185, ICON_GAMEROOT, kPlayIcon[static_cast<size_t>(std::clamp(t, 0, 2))]);
        // The setting's name keeps left of its value centred at 143.
        g.SetColor(SubForm::SC_WINDOW_NEW_BLACK);
        // The name may reach from 46 to 118. The value is centred at 143, so a value up to 50 wide
        // does not touch it.
        g.DrawStringFit(MyFormBase::LT(String(BaseGameData::INFO_DIFFICULTSTR4[std::clamp(t, 0, 2)])), 46, 187,
                        kLeft, kSettingNameW);
        DrawText(g, DifficultyName(t, v), 143, 187, kCentre, SubForm::SC_WINDOW_NEW_BLUE);
        Pips(g, v, 188);
        const String place = String::FromUtf8(std::to_string(m->baseAddress_[0]) + "\t" + std::to_string(m->baseAddress_[1]));
        DrawText(g, MyFormBase::LT(String(u"設置場所(<0>,<1>)"), place), 26, 211, kLeft, SubForm::SC_WINDOW_BLACK);
        SubForm::Draw_yearIncome(g, 130, 222, 212, m);
    }
    AddScrollBar(g, kSetupScroll[0], kSetupScroll[1], kSetupScroll[2], kSetupScroll[3], n);
}

// ---- The store-wide set-up (29) ----------------------------------------------------------------------

void InitMachineSetupBunch(SubForm& w) {
    // The choice starts at the initial level whatever the machines are set to now; the store's
    // current levels are not read.
    w.workI_.assign(SubForm::WORKI_SETTING_MAX, 0);
    w.workI_[SubForm::WORKI_SETTING_VALUE] = GameMachine::GM_DIFFICULT_INIT;
    w.workI_[SubForm::WORKI_SETTING_VALUE_INIT] = GameMachine::GM_DIFFICULT_INIT;
    w.select_ = 0;
}

namespace {

/// The store's game machines take the level: v for video games, 4 - v for the medal games and
/// cranes, so one choice makes every game harder or easier for the player. Facilities keep theirs.
void ApplyToStore(SubForm& w, int32_t v) {
    // The event gets the level's name as used for video games, and it runs before any machine is
    // changed.
    w.apdat_->ExecEvent(EVENT_SETUP_ALL, DifficultyName(BaseGameData::INFOTYPE_GAME, v), nullptr);
    for (GameMachine* m : w.udat_->gameMachineList_.List()) {
        if (m == nullptr) continue;
        const BaseGameData& kind = KindOf(*m);
        if (kind.playInfo_ != BaseGameData::PLAYINFO_GAMEMACHINE) continue;
        // A higher level makes a video game harder but a medal game or crane easier, so those take
        // the mirror: a choice of 1 gives 1 and 3, and a choice of 2 gives 2 to all.
        // `DrawMachineSetupBunch` works out the same mirror as `4 - v`, and the two have to agree.
        const int32_t level = kind.playHow_ == BaseGameData::PLAYHOW_GAMEPLAY ? v : GameMachine::GM_DIFFICULT_MAX - v;
        // A machine already at the level is passed over, which spares recomputing its parameters.
        if (m->gameDifficult_ == level) continue;
        m->SetGameDifficult(level);
        m->UpdateParam();
    }
}

}  // namespace

// The level stays in the window until it is confirmed on the button. Going back drops it without
// touching any machine.
SubForm::StepEnd UpdateMachineSetupBunch(SubForm& w) {
    // `workI_` is indexed directly below, so a missing or short array is set up first. This must
    // come before the reference `v` is taken, because assigning the vector could move its storage.
    if (w.workI_.size() < static_cast<size_t>(SubForm::WORKI_SETTING_MAX)) InitMachineSetupBunch(w);
    tfw::Canvas& canvas = *w.canvas_;
    // With two lines, adding 1 or 3 modulo 2 does the same thing: both keys switch between the
    // level and the button.
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_UP)) w.select_ = (w.select_ + 1) % 2;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) w.select_ = (w.select_ + 3) % 2;
    int32_t& v = w.workI_[SubForm::WORKI_SETTING_VALUE];
    // Left and right do nothing while the button is selected.
    if (w.select_ == 0) {
        const int32_t before = v;
        const bool left = canvas.CheckKeyRepeat(tfw::Canvas::KEY_LEFT);
        if (left) v = (v + 4) % 5;
        if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) v = (v + 1) % 5;
        if (v != before) {
            const auto& at = w.workI_;
            // The positions are those `DrawMachineSetupBunch` stored, so the effect appears over
            // the arrow as drawn. They are zero until the window has been drawn once.
            std::vector<int32_t> arg =
                left ? std::vector<int32_t>{at[SubForm::WORKI_SETTING_ARROW1_X], at[SubForm::WORKI_SETTING_ARROW1_Y],
                                            kImgArrowLeft, kSebArrowLeft, 0}
                     : std::vector<int32_t>{at[SubForm::WORKI_SETTING_ARROW2_X], at[SubForm::WORKI_SETTING_ARROW2_Y],
                                            kImgArrowRight, kSebArrowRight, 0};
            // Without a view the effect is skipped, but the level has changed all the same.
            if (GameView* view = GameView::Existing())
                TouchEffectManager::GetInstance()->AddEffect(view, TouchEffect::ID_COM_IMG, static_cast<float>(arg[0]),
                                                             static_cast<float>(arg[1]), nullptr, arg);
        }
    }
    if (w.ConfirmPressed()) {
        // Confirm on the level line applies nothing; the player must be on the button.
        if (w.select_ != 1) return SubForm::StepEnd::Finished;
        ApplyToStore(w, v);
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    if (w.apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    return SubForm::StepEnd::Finished;
}

void DrawMachineSetupBunch(SubForm& w, ScreenGraphics& g) {
    // Draws nothing until the array exists, and leaves setting it up to the update.
    if (w.workI_.size() < static_cast<size_t>(SubForm::WORKI_SETTING_MAX)) return;
    const int32_t v = std::clamp(w.workI_[SubForm::WORKI_SETTING_VALUE], 0, 4);
    SubForm::DrawWindow(g, kFrameW, kBunchFrameH, 0, MyFormBase::LT(String(u"全体の設定変更")), 0);
    SubForm::DrawBox(g, kBunchBox[0], kBunchBox[1], kBunchBox[2], kBunchBox[3], 0);

    auto button = [&](int32_t image, int32_t x, int32_t key) {
        DrawComImage(g, image, x, kBunchValueY);
        g.AddTouch(GameView::ID_RECT_CLICK, std::array<int32_t, 4>{x, kBunchValueY, 23, 23}, GameView::VALUE_SELECT | 0,
                   TouchOption::Create()->Margin(20, 20, 20, 20)->ExtendValues(GameView::VALUE_KEY | key));
    };
    button(kImgButtonLeft, 51, GameView::KEYID_LEFT);
    DrawComImage(g, kImgBar, 76, kBunchValueY);
    button(kImgButtonRight, 164, GameView::KEYID_RIGHT);
    const String name = DifficultyName(BaseGameData::INFOTYPE_GAME, v);
    const int32_t width = g.StringWidth(name);
    // Icon and name are centred together at 117. For a name 40 wide the pair takes 58: the icon
    // starts at 88, the name at 106, and it ends at 146.
    SubForm::Draw_icon(g, 117 - (width + 18) / 2, 87, ICON_STATUS, ICONIDX_STA_DIFFICULT);
    // Only the two ends of the scale are coloured: blue for the easiest, red for the hardest.
    const int32_t colour = v == 0 ? WindowRgb(0, 191, 255) : v == 4 ? WindowRgb(255, 99, 71) : SubForm::SC_WINDOW_BLACK;
    DrawText(g, name, 117 + (width + 18) / 2, 89, kRight, colour);
    // These are the middles of the 23-wide buttons, 51 + 11 and 164 + 11, kept for the press
    // effect. The height, 84 + 11, has the graphics' origin added.
    w.workI_[SubForm::WORKI_SETTING_ARROW1_X] = 62;
    w.workI_[SubForm::WORKI_SETTING_ARROW2_X] = 175;
    w.workI_[SubForm::WORKI_SETTING_ARROW1_Y] = g.OriginY() + 95;
    w.workI_[SubForm::WORKI_SETTING_ARROW2_Y] = g.OriginY() + 95;

    // Previews what the button would set, in the order video, medal, crane. `r` serves as the info
    // type for the icon and both name tables, so that order must match theirs.
    for (int32_t r = 0; r < 3; ++r) {
        const int32_t y = 121 + 23 * r;
        const int32_t k = r == 0 ? v : 4 - v;
        SubForm::Draw_icon(g, 28, y, ICON_GAMEROOT, kPlayIcon[static_cast<size_t>(r)]);
        g.SetColor(SubForm::SC_WINDOW_NEW_BLACK);
        g.DrawStringFit(MyFormBase::LT(String(BaseGameData::INFO_DIFFICULTSTR4[r])), 46, y + 2, kLeft, kSettingNameW);
        DrawText(g, DifficultyName(r, k), 143, y + 2, kCentre, SubForm::SC_WINDOW_NEW_BLUE);
        Pips(g, k, y + 3);
    }
    SubForm::Draw_btmMsg_touch(g, MyFormBase::LT(String(u"決定")), 120, 199, w.select_ == 1, w.select_ == 1,
                      SubForm::SC_WINDOW_BLACK, 1,
                      TouchOption::Create(TouchOption::FLAG_MARKER | TouchOption::FLAG_TOUCH_F_RECT)->Margin(30, 30, 30, 30));
}

}  // namespace picker

// ---- The income painters -----------------------------------------------------------------------------

void SubForm::Draw_incomeWindow(ScreenGraphics& g, int32_t page, int32_t pageMax) {
    // Page 1 is the year and any other page the current month. The title adds 3, so these two
    // count as pages 3 and 4 of the larger set.
    const bool yearly = page == 1;
    const String title = LT(String(u"収支情報 <0>/<1>"),
                            String::FromUtf8(std::to_string(page + 3) + "\t" + std::to_string(pageMax)));
    DrawWindow(g, 228, 176, 0, title, 0);
    DrawBox(g, 12, 69, kIncomeBoxRight, 190, 0);
    Draw_titleBarArrow(g, 228, 176);
    DrawText(g, LT(String(yearly ? u"年間" : u"月間")), 28, 66, kLeft, SC_WINDOW_BLACK);
    DrawText(g, LT(String(u"収入")), 121, 66, kLeft, SC_WINDOW_GRAY);
    // In English the heading shrinks to end inside the box.
    const String spending = LT(String(u"支出"));
    const int32_t spendingX = En() ? 179 : 194;
    // The room left is 47 in English and 32 otherwise, and the font goes no smaller than 8. The
    // `PopFont` below must stay paired with this push, or the later text would keep the reduced
    // size.
    g.PushFontSize(PopupMessages::GetLimitFontSize(g, spending, kIncomeBoxRight - 1 - spendingX, g.FontSize(), 8));
    DrawText(g, spending, spendingX, 66, kLeft, SC_WINDOW_GRAY);
    g.PopFont();

    UserData& store = *UserData::GetInstance();
    // The month indexes `records_` from 0, and the clamp keeps it inside the twelve slots.
    const int32_t month = std::clamp(store.GameCalendar()[1], 0, 11);
    auto yen = [](int64_t value) { return LT(String(u"<0>円"), AppData::CommaSeparate(value)); };
    int64_t profit = 0;
    const int32_t kinds = static_cast<int32_t>(UserData::RECORD_NAME.size());
    for (int32_t r = 0; r < kinds; ++r) {
        const int32_t y = 90 + 18 * r;
        DrawText(g, String(UserData::RECORD_NAME[static_cast<size_t>(r)]), 22, y, kLeft, SC_WINDOW_BLACK);
        // The last row has no line of its own, because the rule above the profit closes the table.
        if (r != kinds - 1) {
            g.SetColor(199, 223, 148);
            g.DrawLine(22, 104 + 18 * r, 220, 104 + 18 * r);
        }
        int64_t income = 0, expense = 0;
        // One loop serves both panels: months 0 to 11 for the year, or the current month alone,
        // where start and end are equal.
        for (int32_t m = yearly ? 0 : month; m <= (yearly ? 11 : month); ++m) {
            const auto& record = store.records_[static_cast<size_t>(m)][static_cast<size_t>(r)];
            income += record[0];
            expense += record[1];
        }
        DrawText(g, yen(income), 143, y, kRight, SC_WINDOW_BLUE);
        DrawText(g, yen(expense), 216, y, kRight, SC_WINDOW_RED);
        // Gathered over all rows, so the profit at the bottom is the sum of the figures shown
        // above it.
        profit += income - expense;
    }
    g.SetColor(146, 184, 247);
    g.DrawLine(22, 180, 220, 180);
    DrawText(g, LT(String(u"利益")), 22, 184, kLeft, SC_WINDOW_BLACK);
    // A profit of exactly zero counts as a gain and is drawn in blue.
    DrawText(g, yen(profit), 216, 184, kRight, profit < 0 ? SC_WINDOW_RED : SC_WINDOW_BLUE);
    DrawText(g, LT(String(yearly ? u"年間の収支情報です" : u"月間の収支情報です")), 120, 206, kCentre, SC_WINDOW_BLACK);
}

void SubForm::Draw_yearIncome(ScreenGraphics& g, int32_t dx1, int32_t dx2, int32_t dy, const GameMachine* machine) {
    if (machine == nullptr) return;
    // Video games and cranes show money, medal games a count of medals, each with its own caption
    // picture. Any other play style draws nothing, not even a caption.
    switch (machine->GetBaseGameData().playHow_) {
        case BaseGameData::PLAYHOW_GAMEPLAY:
        case BaseGameData::PLAYHOW_UFO:
            DrawComImage(g, AppData::RESCOM_IMG_BTMBARSTR01, dx1, dy);
            Money(g, machine->recordsTotal_, dx2, dy, kDigits11);
            break;
        case BaseGameData::PLAYHOW_MEDAL:
            DrawComImage(g, AppData::RESCOM_IMG_BTMBARSTR02, dx1, dy);
            // `Money` switches to the loss digits by itself, but this painter does not go through
            // it, so the choice for a negative total is made here.
            P().numbers_.Draw_medalValue(g, dx2, dy, machine->yearMedalTotal_,
                                         machine->yearMedalTotal_ < 0 ? kDigits14 : kDigits11, kNumRight);
            break;
        default:
            break;
    }
}

}  // namespace game
