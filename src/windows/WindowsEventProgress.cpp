// The window family of the event-progress windows: the model, set-up, step and drawing that the
// tournament, vacation, development, activity-plan, challenge and game-room windows run through
// (`Init_eventCommon`, `Update_eventCommon`, `Draw_eventCommon`), the animated counters and the
// window animation states.
//
// The counters only animate what a window will pay: the owner applies the gains itself once the
// block reports it has finished. Every roll-up ends in a bounded number of frames, whatever the
// rows hold (a goal below its start, huge gains, no rows at all).
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "app/Canvas.h"
#include "app/TouchOption.h"
#include "core/Config.h"
#include "draw/Graphics.h"
#include "draw/TextLayout.h"
#include "gamedata/ActivityData.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataWorld.h"
#include "gamedata/GameTables.h"
#include "gamedata/TableAccess.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/ItemData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/TMData.h"
#include "screen/GameView.h"
#include "screen/NumberPainter.h"
#include "screen/PopupMessages.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/MyConfig.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/UserData.h"
#include "windows/SubForm.h"
#include "windows/WindowAccess.h"
#include "windows/SubFormTables.h"

namespace game {

namespace {

using T = SubFormTables;
using Anchor = tfw::ui::Graphics;

// ---- Positions and timing (window pixels, frames) -----------------------------------------------------
// The window, its inner box, the event backdrop and the clipped stage picture.
constexpr int32_t kWindowW = 222, kWindowH = 170;
constexpr std::array<int32_t, 4> kBox{15, 139, 224, 202};
constexpr std::array<int32_t, 2> kBackdrop{30, 66};
// The clip starts at the backdrop's corner and runs 180 pixels right and 82 down, so it covers x
// 30 to 210 and y 66 to 148. Machines and persons drawn inside it are cut at the picture's edge
// instead of running over the window frame. The person row at y 140 stays inside.
constexpr std::array<int32_t, 4> kStageClip{30, 66, 180, 82};
constexpr int32_t kCursorX = 212, kCursorY = 204;
constexpr int32_t kTop = Anchor::ANCHOR_LEFT | Anchor::ANCHOR_TOP;
constexpr int32_t kOutlineBlue = WindowRgb(0, 0, 153);
constexpr int32_t kDlgTouchFlags = 2;
// Lower panels open downwards between frames 5 and 40; the rest of a presentation waits for it.
constexpr int32_t kRevealStart = 5, kPresentation = 40, kRevealH = 58, kSparkleEnd = 51;
constexpr int32_t kGenerationRevealTop = 152;
// The generation label's width, taken for centring the icon, label and text as one group.
constexpr int32_t kIconW = 18;
// Persons: their row's height and the sets of the person animation table.
constexpr int32_t kPersonY = 140, kCheerSet = 8, kIconGeneration = 8;
constexpr int32_t kSetStand = 0, kSetJump = 9, kSetClerkStand = 12, kSetClerkWork = 13, kSetClerkCheer = 14;
constexpr int32_t kHisho = SubForm::EVENTCHARA_ID_HISHO, kPresident = SubForm::EVENTCHARA_ID_PRESIDENT,
                  kAward = SubForm::EVENTCHARA_ID_AWARD;
// Digit sets of the common pack.
constexpr int32_t kDigitsValue = 11, kDigitsNegative = 14, kDigitsGain = 9, kDigitsLevel = 17,
                  kDigitsBonus = 9, kDigitsPlain = 11, kDigitsMoney = 9, kDigitsScore = 20;
constexpr int32_t kRightAnchor = NumberPainter::ANCHOR_RIGHT, kCentreAnchor = NumberPainter::ANCHOR_CENTER;
// The counters: values above this are drawn apart in English; the second row's label.
constexpr int32_t kLargeValue = 99999;
constexpr int32_t kLabelWidth = 96, kLabelFontMax = 12, kLabelFontMin = 8, kLabelFontEnglish = 10;
// The closing message.
constexpr int32_t kMessageW = 173, kMessageH = 35, kMessageLineSpace = 6, kMessageSpeed = 1500;
// Vacation and game room: the jumps, the progress meter, the raises.
constexpr int32_t kJumpEffect = 23, kJumpY = 110, kIconParam = 19;
// The jump stage ignores a decide before frame 80 and leaves on its own once the frame passes 99,
// so a player who presses nothing still moves on. The progress meter fills over the same 80
// frames, so a full meter means a decide is accepted.
constexpr int32_t kJumpsMin = 80, kJumpsMax = 99, kFavourRaise = 3, kAuraSpent = 10;
// The bar is inset by 2 pixels from the frame's left and top (45 to 47, 184 to 186). Both come
// from one image: the frame is its top 12 rows and the bar is cut from the row just below, which
// is why the frame height doubles as the bar's source y.
constexpr int32_t kMeterFrameX = 45, kMeterFrameY = 184, kMeterW = 150, kMeterH = 12, kMeterBarX = 47,
                  kMeterBarY = 186, kMeterBarW = 148, kMeterBarH = 8, kMeterFull = 80;
constexpr size_t kDevelClerks = 2, kPlanPersons = 3;
constexpr int32_t kDevelGains = 8;
constexpr int32_t kFriendsFive = 5, kFriendsTen = 10;
// The challenge: a challenger's score record is a row of `HSC_MAX` in `hscValue_`.
constexpr size_t kHscRow = SubForm::HSC_MAX, kHscDisp = SubForm::HSC_DISP,
                 kHscDispGoal = SubForm::HSC_DISPGOAL, kHscGoal = SubForm::HSC_GOAL,
                 kHscFukiStart = SubForm::HSC_FUKIDASHI_START,
                 kHscFukiEndData = SubForm::HSC_FUKIDASHI_END_DATA,
                 kHscFukiEndIndex = SubForm::HSC_FUKIDASHI_END_INDEX;
// While select is held during the show, the challenge runs three animation steps per frame. The
// score count-up is part of each step, so speeding up does not change the final scores.
constexpr int32_t kHscChallengers = 3, kHscFastSteps = 3, kHscBonusMax = 99;
// Events, sounds, soft keys and the expense kind.
constexpr int32_t kEventNoMoney = 7, kEventNoHearts = 8, kEventPlanStarted = 66, kPopupPlanStarted = 12;
constexpr int32_t kEventHscAchieved1 = 73, kEventHscAchieved2 = 74, kEventHscFirstEnd = 219,
                  kEventHscMissed = 131;
constexpr int32_t kEventFoundItem = 117;
constexpr int32_t kJingleCounters = 14, kSeJump = 24, kSeHscDone = 15;
constexpr int32_t kSoftBack = 3, kSoftOpponents = 49;
constexpr int32_t kCostOther = 4;

// The counter block's positions as read here: 0 and 1 are the origin, 2 the row height, 3 and 4
// the x offsets of the value and the gain, and 6 the row that carries the activity meter. Both the
// step and the drawing read index 6, so the meter moves with the row it is drawn beside.
const std::array<int32_t, 7>& Layout() {
    return T::EFFV_POS[0];
}

void ComImageAt(ScreenGraphics& g, int32_t index, int32_t x, int32_t y) {
    ScreenPacks& p = SubForm::Painters().packs_;
    if (tfw::Image* image = p.Image(p.com, index)) g.DrawImage(*image, x, y);
}


// A pulse of the select key counts as a decide. With the debug switch on, a held key state of 64
// counts too, and that can stay true on successive frames, so several stages may be decided one
// after another without a release.
bool DecidePressed(SubForm& w) {
    tfw::Canvas& canvas = CanvasOf(w);
    if (canvas.CheckKeyPulse(tfw::Canvas::KEY_SELECT)) return true;
    return tfw::Config::DEBUG_CMD && canvas.CheckKeyState(64);
}

/// The shown value of a rolling row after `t` frames of the counter stage.
int32_t RollValue(int32_t start, int32_t goal, int32_t t) {
    // Differences are taken in 64 bits because goal minus start can exceed 32 bits for extreme
    // rows. The size of the difference then picks one of three roll-ups, and each one lands
    // exactly on the goal.
    const int64_t s = start, g = goal, d = std::llabs(g - s);
    int64_t v;
    // Small gains begin one above the start and are stretched over the minimum time, so they do
    // not flash past. From 10 to 13 the roll begins at 11 and reaches 13 at the minimum time. A
    // goal below the start makes the smaller value the goal itself, so it shows at once.
    if (d < SubForm::EFFCNTANIME_TIME_MIN) {
        v = std::min(s + 1, g);
        v = t <= SubForm::EFFCNTANIME_TIME_MIN ? v + (g - v) * t / SubForm::EFFCNTANIME_TIME_MIN : g;
    } else if (d < SubForm::EFFCNTANIME_TIME_MAX) {
        // Middle-sized gains go up by one per frame: from 100 to 140 the value is 125 after 25
        // frames and stops at 140 after 40. Because the difference is below the maximum time, the
        // goal is reached within it. A lower goal is taken at once by the minimum.
        v = std::min(g, s + t);
    } else {
        // Large gains are spread evenly over the maximum time, in either direction. The product
        // with the frame count is formed in 64 bits, and at the maximum time the division gives
        // the whole difference back, so no rounding remains at the end.
        v = t <= SubForm::EFFCNTANIME_TIME_MAX ? s + (g - s) * t / SubForm::EFFCNTANIME_TIME_MAX : g;
    }
    return static_cast<int32_t>(v);
}

}  // namespace

namespace {

// The window's own pointer comes first, then the global one, which may be null. Callers therefore
// test the result before playing sounds, running events or pushing windows.
AppData* AppOf(const SubForm& w) {
    return w.apdat_ != nullptr ? w.apdat_ : AppData::Peek();
}

// Turns a person id into its table row, or null when the id is not a row of the table. Callers use
// this to drop such ids from their lists instead of indexing with them.
GuestData* GuestAt(int32_t id) {
    RowList<GuestData>* rows = GameTables::Current().guestData_;
    return detail::HasRow(rows, id) ? (*rows)[static_cast<size_t>(id)].get() : nullptr;
}

// Returns a reference, so a store must exist by the time a window is stepped or drawn. The
// window's own store is preferred over the shared instance.
UserData& StoreOf(const SubForm& w) {
    return w.udat_ != nullptr ? *w.udat_ : *UserData::GetInstance();
}

/// The challenge's facility type: the row of the challenge's game.
BaseGameData* HscKind(const HscData* hsc) {
    // The challenge holds the index of its game in the facility table. The result is null for a
    // missing challenge or an index without a row, and callers then show and pay nothing for the
    // facility.
    if (hsc == nullptr) return nullptr;
    RowList<BaseGameData>* rows = GameTables::Current().baseGameData_;
    return detail::HasRow(rows, hsc->game_) ? (*rows)[static_cast<size_t>(hsc->game_)].get() : nullptr;
}

// Builds the typewriter text that the vacation, game-room and challenge results end on. The step
// functions advance it one frame at a time, the first decide flushes it to its full length, and a
// later decide moves on.
std::unique_ptr<tfw::TextLayout> ClosingMessage(const tfw::String& text) {
    auto layout = std::make_unique<tfw::TextLayout>();
    layout->SetSize(kMessageW, kMessageH);
    layout->SetLineSpace(kMessageLineSpace);
    layout->SetColor(WindowRgb(0, 0, 0));
    layout->SetAnchor(2);
    layout->SetSpeed(kMessageSpeed);
    layout->SetText(text);
    return layout;
}

/// The participant's amount with the bonuses of aura (x 3) and of a first game room (+ 10).
int32_t WithJoinBonus(const GuestData& guest, int32_t amount, int32_t& mark) {
    // The tripling comes before the flat 10, so the 10 is not tripled: 4 with both bonuses gives 4
    // x 3 + 10 = 22. The mark is 1 when either bonus applied and later selects the digit set of
    // the rising number.
    mark = 0;
    int64_t v = amount;
    if (guest.IsAura()) {
        mark = 1;
        v *= 3;
    }
    if (!guest.isJoinGameRoom_) {
        mark = 1;
        v += 10;
    }
    // The result is at least 1, so a zero or negative draw still raises something. The sum is held
    // in 64 bits until here, so tripling a large amount saturates instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(v, 1, INT32_MAX));
}

/// The results of a vacation (47) or a game room (75): the participants, their jumps and raises,
/// the counters of activity and development points, and the closing message.
void InitCapResults(SubForm& w, int32_t type) {
    UserData& store = w.udat_ != nullptr ? *w.udat_ : *UserData::GetInstance();
    // The two event types share this set-up and differ in where the title, the gains, the texts
    // and each participant's raise come from. The store's meter is read before anything is paid,
    // so the counters start from the state the player last saw.
    const bool room = type == SubForm::TYPE_GAMEROOM2_FINISH;
    const auto& meter = store.actMeter_;
    const int32_t p = meter[UserData::ACTM_VALUE], t = meter[UserData::ACTM_VALUESUM],
                  lv = meter[UserData::ACTM_LV];
    w.ary1.clear();
    std::vector<const GuestData*> joiners;
    // Empty places are skipped for both lists at once. The shown list, the joiners and the number
    // entries made further down therefore share one index, which the step and the settling rely
    // on.
    for (GuestData* guest : store.activityCapList_.List()) {
        if (guest == nullptr) continue;
        w.ary1.emplace_back(guest);
        joiners.push_back(guest);
    }
    // The title can be missing. The facility is then null, the development points start, gain and
    // end at zero, and a game room's activity gain stays zero as well.
    GameData* title = room ? store.GetGameRoomGameData() : store.GetVacanceGameData();
    BaseGameData* kind = title != nullptr ? &title->GetBaseGameData() : nullptr;
    const ActivityData* activity = w.activityData_;
    int32_t a = 0, d = 0;
    // The game room's gains are drawn at random and returned in a shared array, so they are copied
    // out at once. The vacation's gains are fixed values of its activity.
    if (room && kind != nullptr) {
        const auto& up = SubForm::GetGameRoomUpValue(*kind, joiners);
        a = up[0];
        d = up[1];
    } else if (!room && activity != nullptr) {
        a = activity->vacationValue_[0];
        d = activity->vacationValue_[1];
    }
    const int32_t g = kind != nullptr ? kind->GetDataParam(0) : 0;
    // The end value of the second counter is asked from the facility instead of being summed here,
    // so the row's goal need not equal start plus gain. The gain itself is what gets paid when the
    // results are settled.
    const int32_t goal = kind != nullptr ? kind->GetVirtualAddData(0, d) : 0;
    // Added in 64 bits and clamped, so a total close to the 32-bit limit cannot wrap and turn the
    // counter's goal negative.
    const int32_t tGoal = static_cast<int32_t>(std::clamp<int64_t>(int64_t{t} + a, INT32_MIN, INT32_MAX));
    // In each row the goal is third and the gain fourth; the other three places hold the starting
    // value. The first row counts the meter's running total, while the meter entry also carries
    // the progress within the level and the level itself.
    w.Init_effValue(type, {{t, t, tGoal, a, t}, {g, g, goal, d, g}}, {{p, t, lv}});

    const tfw::String name = room ? SubForm::LT(tfw::String(u"交流"))
                                  : (activity != nullptr ? SubForm::LT(activity->name_) : tfw::String(u""));
    const tfw::String head = room ? SubForm::LT(tfw::String(u"ｹﾞｰﾑ<0>会を開催しました。<br>"), name)
                                  : SubForm::LT(tfw::String(u"<0>を開催しました。<br>"), name);
    w.textLay_ = ClosingMessage(head + SubForm::LT(tfw::String(u"みなさん楽しめたようです!")));

    // Each participant gets six numbers: 0 the frame its jump starts, 1 the kind of raise, 2 the
    // amount with bonuses, 4 the fire value a game room adds, 5 the bonus mark. Place 3 stays
    // zero. Readers refuse entries shorter than six.
    w.ary2.clear();
    const int32_t n = static_cast<int32_t>(joiners.size());
    for (int32_t k = 0; k < n; ++k) {
        const GuestData& guest = *joiners[static_cast<size_t>(k)];
        std::vector<int32_t> entry(6, 0);
        entry[0] = SubForm::EventStartFrame(k, n);
        int32_t amount = 0;
        if (room) {
            const int32_t c = kind != nullptr ? kind->gameRoomUpValue_[BaseGameData::GRUPVALUE_VALUE] : 0;
            entry[1] = kind != nullptr ? kind->gameRoomUpValue_[BaseGameData::GRUPVALUE_TYPE] : 0;
            // The amount is spread over 70 to 130 percent of the base. A base of 20 gives 14 to
            // 26, and a draw of 50 gives 14 + 12 x 50 / 99 = 20. Dividing by 99 lets the highest
            // draw reach the upper end, and a further draw then moves the result by -1, 0 or 1.
            const int32_t lo = c * 7 / 10, hi = c * 13 / 10;
            const int32_t r = GameUtil::Random(100);
            amount = lo + (hi - lo) * r / 99;
            amount += GameUtil::Random(3) - 1;
        } else if (activity != nullptr) {
            // A vacation draws between half and one and a half times the base, both ends included:
            // a base of 20 gives 10 plus a draw below 21, so 10 to 30.
            const int32_t v = activity->effect_[ActivityData::EFFECTIDX_VALUE];
            entry[1] = activity->vacationEffect_;
            // A negative base would leave no range to draw from.
            amount = v / 2 + GameUtil::Random(std::max(1, v * 15 / 10 - v / 2 + 1));
        }
        // The amount is fixed here, bonuses included, and only shown and paid later. That matters
        // because the aura may be spent during the jumps and the first-time flag is set when the
        // results are settled; working it out again afterwards could give a different number.
        entry[2] = WithJoinBonus(guest, amount, entry[5]);
        // Gives 8 to 12. It is paid when the jump stage ends, apart from the raise in place 2,
        // which is paid with the final results.
        if (room) entry[4] = 8 + GameUtil::Random(5);
        w.ary2.push_back(WindowListEntry::Numbers(std::move(entry)));
    }
    // A copy: the shared list is rebuilt by the next game room.
    if (room) {
        const tfw::Vector<int32_t>& bonuses = SubForm::GetGameRoomSpBonusList(w.ary1);
        w.ary3.assign(bonuses.List().begin(), bonuses.List().end());
    } else {
        w.ary3.clear();
    }
    w.page_ = 0;
    w.frame_ = 0;
}

}  // namespace

namespace {

/// Shuffles by swapping each place with one drawn at random, then keeps the first `keep`.
void ShuffleKeep(std::vector<GuestData*>& rows, size_t keep) {
    // Each swap draws from the whole list, so a place already visited can move again. An empty
    // list makes no draw at all, and a list shorter than the limit is kept whole, only reordered.
    const int32_t n = static_cast<int32_t>(rows.size());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = GameUtil::Random(n);
        if (i != j) std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
    }
    if (rows.size() > keep) rows.resize(keep);
}

/// The development's popularity gains: up to two clerks at work and one effect per gain, their
/// starts spread over the effect's span.
void InitDevelGains(SubForm& w) {
    // The animation record is cleared first so the show starts at state 0. The gains themselves
    // were left by the development in a shared parameter array, and this set-up only reads them.
    w.Init_anime(w.type_);
    std::vector<GuestData*> clerks;
    for (Human* h : StoreOf(w).clerkList_.List())
        if (GuestData* row = h != nullptr ? h->GetCharaData() : nullptr) clerks.push_back(row);
    ShuffleKeep(clerks, kDevelClerks);
    w.ary1.clear();
    for (GuestData* row : clerks)
        w.ary1.emplace_back(row);
    std::vector<int32_t> gains;
    for (int32_t k = 0; k < kDevelGains; ++k)
        gains.push_back(BaseGameData::dParam[static_cast<size_t>(BaseGameData::D_GENE00 + k)]);
    // The nonzero gains are counted before any entry is built, because the spacing of the effects
    // depends on how many there will be.
    const int32_t m =
        static_cast<int32_t>(std::count_if(gains.begin(), gains.end(), [](int32_t g) { return g != 0; }));
    w.ary2.clear();
    int32_t c = 0;
    for (int32_t k = 0; k < kDevelGains; ++k) {
        if (gains[static_cast<size_t>(k)] == 0) continue;
        // Spreads the starts evenly between 5 and 90 percent of the show. With two gains the
        // percentages are 5 + 85 / 3 = 33 and 5 + 170 / 3 = 61. Zero gains take no slot, so they
        // leave no pause.
        const int32_t percent = 5 + 85 * (c + 1) / (m + 1);
        // The first six gains go by generation and keep their index. The rest form a second group
        // numbered from zero again: gain 7 is stored as group 1, index 1.
        const bool generation = k < 6;
        w.ary2.push_back(
            WindowListEntry::Numbers({SubForm::ANIME_GAMEDEVEL.back() * percent / 100, generation ? 0 : 1,
                                      generation ? k : k - 6, gains[static_cast<size_t>(k)], 0, 0}));
        ++c;
    }
}

/// The activity plan's three persons, found guests or found clerks by the plan's display, and the
/// comment one of them says.
void InitPlanRun(SubForm& w) {
    // The list is emptied before any early return, so a missing plan or another display pattern
    // shows nobody. The comment index is left untouched in those cases, and the drawing reads it
    // just for the two three-person patterns.
    w.ary1.clear();
    const ActivityData* plan = w.activityData_;
    if (plan == nullptr) return;
    const int32_t kind = plan->dispPattern_ == ActivityData::DISPPATTERN_GUEST3   ? GuestData::CHARATYPE_GUEST
                         : plan->dispPattern_ == ActivityData::DISPPATTERN_CLERK3 ? GuestData::CHARATYPE_CLERK
                                                                                  : -1;
    if (kind < 0) return;
    std::vector<GuestData*> candidates;
    if (RowList<GuestData>* rows = GameTables::Current().guestData_)
        for (auto& row : *rows)
            if (row && row->state_ == GuestData::STATE_FINDED && row->charaType_ == kind)
                candidates.push_back(row.get());
    ShuffleKeep(candidates, kPlanPersons);
    for (GuestData* row : candidates)
        w.ary1.emplace_back(row);
    // The cast turns a negative comment type into a huge index, which then fails the bounds test
    // like any other type outside the table. Such a type has no options and falls back to index 0.
    const size_t comment = static_cast<size_t>(plan->dispFukidashiType_);
    const int32_t options = comment < ActivityData::DISP_COMMENT.size()
                                ? static_cast<int32_t>(ActivityData::DISP_COMMENT[comment].size())
                                : 0;
    // The comment is drawn once here and kept in a shared field. Choosing it while drawing would
    // change the words every frame.
    ActivityData::DISP_COMMENTINDEX = options > 0 ? GameUtil::Random(options) : 0;
}

}  // namespace

// Must run once the window has its data: the vacation, the activity plan and the challenge read
// the activity or challenge attached to the window, and the development reads its window type. The
// step and drawing functions then work from the lists and counters filled here.
void SubForm::Init_eventCommon(int32_t type) {
    switch (type) {
        case TYPE_GAMEROOM2_FINISH:
        case TYPE_VACATION_P2_CAP_FINISH:
            InitCapResults(*this, type);
            break;
        case TYPE_DEVEL_NV_ANIME:
            InitDevelGains(*this);
            break;
        case TYPE_APLAN_TOP_NEWVER_P2:
            InitPlanRun(*this);
            break;
        case TYPE_ASSO_CHALLENGE_ANIME_NEWVER:
            // The score records are made ready together with the animation record, because every
            // play state of the animation counts up one of those records.
            Init_hscValue();
            Init_anime(type);
            break;
        default:
            break;  // the tournament entry and the challenge's confirmation and bonus come filled
    }
}

namespace {

/// A vacation that can turn up development items gives one to a participant drawn at random.
void FindVacationItem(SubForm& w, AppData& app, ActivityData& activity) {
    // Both draws need a nonempty range, so the participant and item counts are tested before
    // either random number is taken. Without participants or possible items nothing is drawn and
    // nothing is shown.
    UserData& store = StoreOf(w);
    const int32_t people = store.activityCapList_.Size();
    const int32_t items = static_cast<int32_t>(activity.discoverDevelItem_.size());
    if (people < 1 || items < 1) return;
    GuestData* finder = store.activityCapList_.ElementAt(GameUtil::Random(people));
    const int32_t itemId = activity.discoverDevelItem_[static_cast<size_t>(GameUtil::Random(items))];
    if (finder == nullptr) return;
    AppData::ScriptResult told = app.ExecEvent(kEventFoundItem, tfw::String(), nullptr);
    // The event may hand back something other than a window, or nothing, hence the checked cast.
    // When it is a talk window, its speaker is changed to the participant who made the find.
    if (auto* talk = dynamic_cast<SubForm*>(told.get())) {
        talk->humanCharaType_ = SubForm::TALK_TYPE_CHARA;
        talk->humanCharaIndex_ = finder->id_;
    }
    auto got = std::make_shared<SubForm>(SubForm::TYPE_GET_OBJ_FROM_CHARA);
    got->getObjFromDataId_ = finder->id_;
    got->guestData_ = finder;
    got->getObjType_ = SubForm::ITEMGETTYPE_ITEM;
    got->getObjValue_ = itemId;
    RowList<ItemData>* rows = GameTables::Current().itemData_;
    // The item is recorded as discovered for this activity before its window is pushed. An item id
    // without a table row skips the recording, though the window is still opened with that id.
    if (detail::HasRow(rows, itemId)) activity.RegistDiscoverItem((*rows)[static_cast<size_t>(itemId)].get());
    app.Push(got);
}

/// The results of a vacation or game room, in order: the store's points, the title's development
/// points, each participant's raise and favour, the vacation's friendships and found item, the
/// friendships of everyone taking part, then the bonus window or the main track.
void SettleCapResults(SubForm& w, int32_t type) {
    const bool room = type == SubForm::TYPE_GAMEROOM2_FINISH;
    UserData& store = StoreOf(w);
    AppData* app = AppOf(w);
    GameData* title = room ? store.GetGameRoomGameData() : store.GetVacanceGameData();
    BaseGameData* kind = title != nullptr ? &title->GetBaseGameData() : nullptr;
    // The gains are taken from the counter rows, not drawn again, so the store receives exactly
    // what the player was shown. Both rows must exist, since the first pays the activity meter and
    // the second the facility's development points.
    if (w.effValue_.size() >= 2) {
        store.AddActivityMeter(0, w.effValue_[0][SubForm::EFFVALUE_ADD]);
        if (kind != nullptr) kind->AddDataParam(0, w.effValue_[1][SubForm::EFFVALUE_ADD]);
    }
    // The whole list is collected before the raises start, because a vacation's bonus call for one
    // participant is also given everyone who took part.
    std::vector<GuestData*> everyone;
    for (const auto& entry : w.ary1)
        if (GuestData* g = entry.As<GuestData>()) everyone.push_back(g);
    // Participants and number entries are paired by index, so the shorter list sets the limit. An
    // entry of the wrong kind or length skips that participant without stopping the others.
    const size_t n = std::min(w.ary1.size(), w.ary2.size());
    for (size_t k = 0; k < n; ++k) {
        GuestData* guest = w.ary1[k].As<GuestData>();
        const std::vector<int32_t>* e = w.ary2[k].NumbersValue();
        if (guest == nullptr || e == nullptr || e->size() < 6) continue;
        if (room)
            guest->AddParam((*e)[1], (*e)[2]);
        else
            ActivityData::AddBonusValue((*e)[1], (*e)[2], guest, title, everyone);
        if (kind != nullptr) guest->AddGameFavor(kind->id_, kFavourRaise);
        if (guest->charaType_ == GuestData::CHARATYPE_CLERK) guest->AddClerkPopular(1);
    }
    // This friendship round uses the points each person already carries in `addGoodFriendPoint_`.
    // The general round below sets those points to 1, so swapping the two would lose whatever had
    // been set.
    if (!room && w.activityData_ != nullptr) {
        if (w.activityData_->vacationEffect_ == ActivityData::VAEFF_GUEST_GFRIEND)
            w.Update_friendData(SubForm::FRIENDMODE_VACATION_2);
        if (app != nullptr) FindVacationItem(w, *app, *w.activityData_);
    }
    w.Update_friendData(SubForm::FRIENDMODE_VACATION);
    // A game room goes on to its bonus window, which gets its own copy of the number entries. The
    // main music starts here for a vacation alone.
    if (room) {
        auto bonus = std::make_shared<SubForm>(SubForm::TYPE_GAMEROOM2_FINISH_BONUS);
        bonus->ary2 = w.ary2;
        if (app != nullptr) app->Push(bonus);
    } else if (app != nullptr) {
        app->PlayBgmMain();
    }
    // The first-time flag is set last, after every raise is paid. The set-up reads it to add 10 to
    // the raise, so from the next event on this participant no longer gets that bonus.
    for (GuestData* g : everyone) {
        g->isJoinGameRoom_ = true;
        g->new_ = false;
    }
}

/// The stages of the vacation and game-room results: 0 jumps, 1 special bonuses, 2 counters,
/// 3 message; the last decide pays the results, once.
SubForm::StepEnd UpdateCapResults(SubForm& w, int32_t type) {
    const bool room = type == SubForm::TYPE_GAMEROOM2_FINISH;
    AppData* app = AppOf(w);
    // The counter jingle is tied to frame 1 of its stage. Changing to the stage sets the frame to
    // 0, so the sound comes once on entry as long as the frame goes up one at a time.
    if (w.page_ == 2 && w.frame_ == 1 && app != nullptr) app->PlayJingle(kJingleCounters);
    int32_t done = 0;
    // A flushed message stays whole: the typewriter only runs until it has shown everything.
    if (w.page_ == 3 && w.textLay_ && !w.textLay_->IsEnd()) w.textLay_->Frame();
    // The counters are stepped before the decide key is examined, so the press that finishes the
    // roll-up is first used there. The result is kept for the stage switch further down, which
    // leaves the counters only when it is 1.
    if (w.page_ == 2) done = w.Update_effValue(type);
    const int32_t n = static_cast<int32_t>(std::min(w.ary1.size(), w.ary2.size()));
    if (w.page_ == 0) {
        // The same span and spacing as in the drawing, so the rising numbers start over the
        // persons' heads. With one person the left end is used and the division by n - 1 is
        // skipped.
        const auto [xL, xR] = SubForm::CapRowSpan(n);
        for (int32_t k = 0; k < n; ++k) {
            GuestData* guest = w.ary1[static_cast<size_t>(k)].As<GuestData>();
            const std::vector<int32_t>* e = w.ary2[static_cast<size_t>(k)].NumbersValue();
            if (guest == nullptr || e == nullptr || e->size() < 6) continue;
            const int32_t since = w.frame_ - (*e)[0];
            const int32_t x = n == 1 ? xL : xL + k * (xR - xL) / (n - 1);
            // Equality, not a range, makes the number and the sound come once per participant,
            // halfway through that person's jump time. It depends on the frame advancing by one
            // per step.
            if (since == SubForm::CAP_JAMP_TIME[2] / 2) {
                int32_t mode = kIconParam, index = (*e)[1];
                if (!room) {
                    // A vacation's raise kind is translated through a table into an icon mode and
                    // index. The kind is clamped to the table, so an unknown kind shows the
                    // nearest end's icon. A game room uses the parameter icon with the kind as its
                    // index.
                    const size_t kind = static_cast<size_t>(std::clamp<int32_t>(
                        (*e)[1], 0, static_cast<int32_t>(ActivityData::VAEFF_ICONDATA.size()) - 1));
                    mode = ActivityData::VAEFF_ICONDATA[kind][0];
                    index = ActivityData::VAEFF_ICONDATA[kind][1];
                }
                w.AddEffectVStop(kJumpEffect, k < n / 2 ? x - 2 : x + 2, kJumpY, 0, mode, index, (*e)[2],
                                 (*e)[5] == 1 ? kDigitsBonus : kDigitsPlain);
                if (app != nullptr) app->PlaySe(kSeJump);
            }
            // The aura is spent at the end of the person's own jump. The tripled amount was
            // already worked out during set-up, so spending it here does not lower the raise.
            if (since == SubForm::CAP_JAMP_TIME[2] && guest->IsAura()) guest->SetFireParam(kAuraSpent);
        }
    }
    // Without a decide the step ends here, except in the jump stage after frame 99. The counters,
    // the special bonuses and the closing message all wait for the player.
    if (!DecidePressed(w) && !(w.page_ == 0 && w.frame_ > kJumpsMax)) return SubForm::StepEnd::Finished;
    switch (w.page_) {
        case 0:
            if (w.frame_ < kJumpsMin) break;
            // The special-bonus stage is skipped when there are no entries, since it would have
            // nothing to show and no length to wait for. Vacations go this way because their list
            // is cleared during set-up.
            w.page_ = w.ary3.empty() ? 2 : 1;
            w.frame_ = 0;
            // A game room pays the fire value here, on leaving the jumps, and not with the final
            // results. The stage number has just changed, so this cannot run a second time for the
            // same window.
            if (room)
                for (int32_t k = 0; k < n; ++k) {
                    GuestData* guest = w.ary1[static_cast<size_t>(k)].As<GuestData>();
                    const std::vector<int32_t>* e = w.ary2[static_cast<size_t>(k)].NumbersValue();
                    if (guest != nullptr && e != nullptr && e->size() >= 6)
                        guest->AddParam(GuestData::PARAM_FIRE, (*e)[4]);
                }
            break;
        case 1:
            if (w.frame_ < w.GetGameRoomSpBonusAllTime()) break;
            w.page_ = 2;
            w.frame_ = 0;
            break;
        case 2:
            // The counters report 1 only on a step that begins in their finished state. A decide
            // that merely ends the roll-up therefore stays on this stage, and a later one goes on
            // to the message.
            if (done != 1) break;
            w.page_ = 3;
            w.frame_ = 0;
            break;
        default:
            // The first decide completes the text, and the next one pays and closes. A player
            // hurrying through thus still sees the whole message before the window goes away.
            if (w.textLay_ && !w.textLay_->IsEnd()) {
                w.textLay_->Flush();
                break;
            }
            if (!w.rewardGranted_) {
                // Paid once: a window shown again after a load or a pop finds it settled.
                w.rewardGranted_ = true;
                SettleCapResults(w, type);
            }
            w.Pop();
            // After the pop the step reports an early end, the value this family returns whenever
            // the window has just closed or been left.
            return SubForm::StepEnd::Early;
    }
    return SubForm::StepEnd::Finished;
}

}  // namespace

namespace {

/// Left and right on key repeat flip a two-button choice.
void FlipChoice(SubForm& w) {
    // With two buttons, left and right mean the same thing: the other button. Any nonzero
    // selection counts as 1, so the result is 0 or 1 whatever was stored before.
    tfw::Canvas& canvas = CanvasOf(w);
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_LEFT) || canvas.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT))
        w.select_ = 1 - (w.select_ != 0 ? 1 : 0);
}

SubForm::StepEnd Close(SubForm& w) {
    w.Pop();
    return SubForm::StepEnd::Early;
}

/// The tournament entry (37), the activity plan (61) and the challenge (65) confirmations.
SubForm::StepEnd UpdateConfirmation(SubForm& w, int32_t type) {
    // The choice is flipped before the decide is tested, so a direction and a decide in the same
    // frame answer with the newly selected button.
    AppData* app = AppOf(w);
    FlipChoice(w);
    if (!DecidePressed(w)) {
        if (app == nullptr) return SubForm::StepEnd::Finished;
        if (app->IsPushSoftLabel(kSoftBack, 0)) return Close(w);
        // The opponents' list belongs to the tournament entry alone. It opens on top, and this
        // window stays where it was, so returning leads back to the same question.
        if (type == SubForm::TYPE_TM_P2 && app->IsPushSoftLabel(kSoftOpponents, 0)) {
            auto opponents = std::make_shared<SubForm>(SubForm::TYPE_TM_P3ENEMYINFO);
            opponents->tmData_ = w.tmData_;
            app->Push(opponents);
        }
        return SubForm::StepEnd::Finished;
    }
    // Button 0 is the go-ahead; anything else closes the window without effect. Past this line the
    // application is known to exist, so the cases below use it without testing.
    if (w.select_ != 0 || app == nullptr) return Close(w);
    switch (type) {
        case SubForm::TYPE_TM_P2:
            if (w.tmData_ == nullptr) return Close(w);
            // Only whether the entry can be paid is settled here. This window stays open under the
            // picker or the no-money event, so backing out of either returns to the question.
            if (app->ChPayMoney(w.tmData_->joinCost_)) {
                // The entrant picker pays the entry once an entrant is chosen.
                auto picker = std::make_shared<SubForm>(SubForm::TYPE_TM_P3_CHARASELECT);
                picker->tmData_ = w.tmData_;
                app->Push(picker);
            } else {
                app->ExecEvent(kEventNoMoney, tfw::String(), nullptr);
            }
            return SubForm::StepEnd::Finished;
        case SubForm::TYPE_APLAN_TOP_NEWVER_P2: {
            ActivityData* plan = w.activityData_;
            if (plan == nullptr) return Close(w);
            // The plan starts on this confirmation: its state changes, the event and the popup
            // message name it, then its cost is charged and the window closes. No further window
            // asks again, unlike the tournament and the challenge.
            plan->ChangeActState(2);
            const tfw::String name = plan->name_;
            app->ExecEvent(kEventPlanStarted, name, nullptr);
            GameDataWorld::Current().AddPopupMessage(kPopupPlanStarted, name);
            app->SubMoney(plan->GetCost(), kCostOther);
            return Close(w);
        }
        // The challenge is the one remaining type sent here. Its price is in hearts or in money
        // depending on a global mode, and each mode has its own event for falling short. Nothing
        // is deducted at this point.
        default: {
            HscData* hsc = w.hscData_;
            if (hsc == nullptr) return Close(w);
            const int32_t cost = hsc->GetCost();
            if (HscData::COSTMODE == HscData::COSTMODE_HEART && StoreOf(w).heartNum_ < cost) {
                app->ExecEvent(kEventNoHearts, tfw::String(), nullptr);
            } else if (HscData::COSTMODE != HscData::COSTMODE_HEART && !app->ChPayMoney(cost)) {
                app->ExecEvent(kEventNoMoney, tfw::String(), nullptr);
            } else {
                // The challengers' window charges the entry when the challenge starts.
                auto challengers = std::make_shared<SubForm>(SubForm::TYPE_ASSO_CHALLENGE_P2);
                challengers->hscData_ = hsc;
                app->Push(challengers);
            }
            return SubForm::StepEnd::Finished;
        }
    }
}

// Gives the people on the store's activity list in the read-only form the game-room gain
// calculation takes, without the empty places.
std::vector<const GuestData*> CapJoiners(const SubForm& w) {
    std::vector<const GuestData*> out;
    for (GuestData* g : StoreOf(w).activityCapList_.List())
        if (g != nullptr) out.push_back(g);
    return out;
}

// An id of -1 marks an empty place. Empty and unknown places are dropped, so an index into this
// list is not the seat number; the drawing, which needs seats, reads the store's array directly.
std::vector<GuestData*> Challengers(const SubForm& w) {
    std::vector<GuestData*> out;
    for (int32_t id : StoreOf(w).hscGuestAry_)
        if (GuestData* g = id != -1 ? GuestAt(id) : nullptr) out.push_back(g);
    return out;
}

/// The high-score challenge run: 0 the show, 1 the message, 2 the counters; the last decide pays
/// the gains, once, and returns to the game screen.
SubForm::StepEnd UpdateChallengeRun(SubForm& w) {
    const int32_t type = SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER;
    AppData* app = AppOf(w);
    tfw::Canvas& canvas = CanvasOf(w);
    // Speeding up is limited to the show. In the later stages the animation is already finished
    // and further steps return at once, so one call per frame does no harm there.
    const int32_t steps = w.page_ == 0 && canvas.CheckKeyState(tfw::Canvas::KEY_SELECT) ? kHscFastSteps : 1;
    for (int32_t i = 0; i < steps; ++i)
        w.Update_anime(type);
    if (w.page_ == 2 && w.frame_ == 1 && app != nullptr) app->PlayJingle(kJingleCounters);
    int32_t done = 0;
    if (w.page_ == 2) done = w.Update_effValue(type);
    if (w.page_ == 1 && w.textLay_ && !w.textLay_->IsEnd()) w.textLay_->Frame();
    // A record too short to hold a state is read as finished, so a window without its animation
    // can still be decided through to the end.
    const int32_t state =
        w.animeData_.size() > 1 ? w.animeData_[SubForm::ANIME_STATE] : SubForm::ANIMESTATE_FINISH;
    if (w.page_ == 0 && w.animeData_.size() > 1 && w.animeData_[SubForm::ANIME_STATECNT] == 1 &&
        (state == SubForm::ANIMESTATE_HSC2_12_RET || state == SubForm::ANIMESTATE_HSC2_22_RET ||
         state == SubForm::ANIMESTATE_HSC2_32_RET) &&
        app != nullptr)
        app->PlaySe(kSeHscDone);
    if (!DecidePressed(w)) return SubForm::StepEnd::Finished;
    HscData* hsc = w.hscData_;
    BaseGameData* kind = HscKind(hsc);
    UserData& store = StoreOf(w);
    switch (w.page_) {
        case 0: {
            // The show cannot be skipped: a decide counts only after the last state is over.
            // Holding the key shortens it instead, through the extra steps above.
            if (state != SubForm::ANIMESTATE_FINISH) break;
            w.page_ = 1;
            w.frame_ = 0;
            // Decided once, on the shown scores (value3_ 1: reached): the target rises with the level later.
            w.value3_ = w.IsAchieveHighScore(w.hscData_) ? 1 : 0;
            w.textLay_ = ClosingMessage(SubForm::LT(
                tfw::String(w.value3_ == 1 ? u"やりました! ﾊｲｽｺｱ更新です!!"
                                           : u"ﾊｲｽｺｱを更新できませんでした<br>また次回がんばりましょう。")));
            // Auras are spent once the show is over and the result decided. Leaving this stage
            // keeps it from being done twice.
            for (GuestData* g : Challengers(w))
                if (g->IsAura()) g->SetFireParam(kAuraSpent);
            break;
        }
        case 1: {
            if (w.textLay_ && !w.textLay_->IsEnd()) {
                w.textLay_->Flush();
                break;
            }
            const bool achieved = w.value3_ == 1;
            // The achievement is celebrated before the counters appear. The bonus window is given
            // the rank as it stands now; the level goes up only when the results are paid, so the
            // window shows the rank that was just beaten.
            if (achieved && app != nullptr && hsc != nullptr) {
                app->ExecEvent(kEventHscAchieved1, tfw::String(), nullptr);
                app->ExecEvent(kEventHscAchieved2, tfw::String(), nullptr);
                auto bonus = std::make_shared<SubForm>(SubForm::TYPE_ASSO_CHALLENGE_BONUS);
                bonus->hscData_ = hsc;
                bonus->baseGameData_ = kind;
                bonus->value1_ = hsc->rank_;
                app->Push(bonus);
                ++store.hscAchieveNum_;
            }
            const auto& meter = store.actMeter_;
            const int32_t p = meter[UserData::ACTM_VALUE], t = meter[UserData::ACTM_VALUESUM],
                          lv = meter[UserData::ACTM_LV];
            int32_t a = 0, d = 0;
            if (kind != nullptr) {
                const auto& up = SubForm::GetGameRoomUpValue(*kind, CapJoiners(w));
                a = up[0];
                d = up[1];
            }
            if (achieved && hsc != nullptr) {
                // A success replaces the activity gain instead of adding to it. Rank 4 gives 4 x 2
                // + 3 = 11 plus 0 to 4, so 11 to 15, with a ceiling of 99. The development gain is
                // tripled. Both are done before the counters are filled, so the shown and paid
                // values agree.
                a = std::min(kHscBonusMax, hsc->rank_ * 2 + 3 + GameUtil::Random(5));
                d *= 3;
            }
            const int32_t g = kind != nullptr ? kind->GetDataParam(0) : 0;
            const int32_t goal = kind != nullptr ? kind->GetVirtualAddData(0, d) : 0;
            const int32_t tGoal =
                static_cast<int32_t>(std::clamp<int64_t>(int64_t{t} + a, INT32_MIN, INT32_MAX));
            // Set up from the meter's present state, with the same row layout as the vacation and
            // game-room results. Since the gains exist only from here on, this must come before
            // the stage changes to the counters.
            w.Init_effValue(type, {{t, t, tGoal, a, t}, {g, g, goal, d, g}}, {{p, t, lv}});
            w.page_ = 2;
            w.frame_ = 0;
            break;
        }
        default: {
            if (done != 1) break;
            // A window shown again after paying just closes. The mark is set before the first
            // payment, so windows or events started below cannot lead to the gains being added
            // twice.
            if (w.rewardGranted_) return Close(w);
            w.rewardGranted_ = true;
            const bool achieved = w.value3_ == 1;
            if (w.effValue_.size() >= 2) {
                store.AddActivityMeter(0, w.effValue_[0][SubForm::EFFVALUE_ADD]);
                if (kind != nullptr) kind->AddDataParam(0, w.effValue_[1][SubForm::EFFVALUE_ADD]);
            }
            // The level rises only now, after the result was judged and the bonus window was given
            // its rank. Raising it earlier would also move the target shown during the run.
            if (achieved && hsc != nullptr) hsc->LvUp();
            if (app != nullptr) {
                app->PlayBgmMain();
                // The run ends by returning to the game form instead of popping just this window,
                // so the windows that led here do not reappear. The window's own manager is
                // preferred over the shared one.
                tfw::FormManagerBase* forms = w.formMan_ != nullptr ? w.formMan_ : FormManager::GetInstance();
                if (app->frmGame_) forms->ChangeCurrentForm(app->frmGame_, false);
            }
            w.Update_friendData(SubForm::FRIENDMODE_HSC);
            if (!achieved && hsc != nullptr && w.hscValue_.size() >= kHscRow * kHscChallengers) {
                int64_t sum = 0;
                for (int32_t j = 0; j < kHscChallengers; ++j)
                    if (state >= 3 * j + 2) sum += w.hscValue_[static_cast<size_t>(j) * kHscRow + kHscDisp];
                hsc->priScore_ = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
            }
            // Each challenger gains 1 favour for the game, whether the target was reached or not.
            // A vacation or game room gives its participants 3.
            if (kind != nullptr)
                for (GuestData* c : Challengers(w))
                    c->AddGameFavor(kind->id_, 1);
            if (app != nullptr) {
                // Each of these two events runs once in a game. The first follows the first
                // finished challenge whatever its result, the second the first one that missed its
                // target, so a failed first challenge runs both.
                if (!app->CheckAlreadyEvent(kEventHscFirstEnd))
                    app->ExecEvent(kEventHscFirstEnd, tfw::String(), nullptr);
                if (!achieved && !app->CheckAlreadyEvent(kEventHscMissed))
                    app->ExecEvent(kEventHscMissed, tfw::String(), nullptr);
            }
            return SubForm::StepEnd::Early;
        }
    }
    return SubForm::StepEnd::Finished;
}

}  // namespace

// Types not listed here have nothing to step in this function and report a normal end of step. The
// confirmations, the results and the challenge run each keep their stage in the window itself, so
// this may be called every frame.
SubForm::StepEnd SubForm::Update_eventCommon(int32_t type) {
    switch (type) {
        case TYPE_GAMEROOM2_FINISH:
        case TYPE_VACATION_P2_CAP_FINISH:
            return UpdateCapResults(*this, type);
        case TYPE_TM_P2:
        case TYPE_APLAN_TOP_NEWVER_P2:
        case TYPE_ASSO_CHALLENGE:
            return UpdateConfirmation(*this, type);
        case TYPE_ASSO_CHALLENGE_ANIME_NEWVER:
            return UpdateChallengeRun(*this);
        default:
            return StepEnd::Finished;
    }
}

namespace {

// Gives an empty name when there is no save or the save has no texts, so the friendship scripts
// can still run early on.
tfw::String StoreNameOf(const AppData& app) {
    if (!app.save_ || !app.save_->strs) return tfw::String(u"");
    return app.save_->strs->at(static_cast<size_t>(AppData::SAVES_NAME));
}

/// A newly announced friendship of `g`: its first, fifth and tenth each run a script of the guest,
/// the fifth and tenth also open their own window.
void AnnounceFriends(AppData& app, GuestData& g) {
    // The count decides everything: 1 runs the first script, 5 the second and 10 the third, the
    // last two with a window pushed before the script starts. Any other count announces nothing.
    const int32_t k = g.GetGoodFriendNum();
    const tfw::String name = StoreNameOf(app);
    const Script* script = nullptr;
    if (k == kFriendsTen || k == kFriendsFive) {
        auto window =
            std::make_shared<SubForm>(k == kFriendsTen ? SubForm::TYPE_BEFRIEND10 : SubForm::TYPE_BEFRIEND5);
        window->guestData_ = &g;
        app.Push(window);
        script = k == kFriendsTen ? &g.execsScript_goodFriend3_ : &g.execsScript_goodFriend2_;
    } else if (k == 1) {
        script = &g.execsScript_goodFriend1_;
    }
    if (script != nullptr) app.ExecuteScript(script, true, name, nullptr, 0, 0, -1);
}

// The list of announced friends can be shorter than the highest id, so an id past its end simply
// means not announced yet. A negative id is never announced.
bool Announced(const GuestData& g, int32_t otherId) {
    return otherId >= 0 && static_cast<size_t>(otherId) < g.goodFriend_appearWin_.size() &&
           g.goodFriend_appearWin_[static_cast<size_t>(otherId)];
}

// The list grows to fit when needed, with the new places unset. For id 12 on a list of 5 it
// becomes 13 long and just the last place is true.
void MarkAnnounced(GuestData& g, int32_t otherId) {
    if (otherId < 0) return;
    if (static_cast<size_t>(otherId) >= g.goodFriend_appearWin_.size())
        g.goodFriend_appearWin_.resize(static_cast<size_t>(otherId) + 1, false);
    g.goodFriend_appearWin_[static_cast<size_t>(otherId)] = true;
}

}  // namespace

// Works in three passes: collect the ids of those who met, let everyone gain points towards
// everyone else, then announce each pair that has become friends. The shared list is emptied
// first, so an unknown mode leaves it empty and ends early.
void SubForm::Update_friendData(int32_t mode) {
    joinList.RemoveAllElements();
    UserData& store = StoreOf(*this);
    switch (mode) {
        case FRIENDMODE_HSC:
            for (int32_t id : store.hscGuestAry_)
                if (GuestData* g = id != -1 ? GuestAt(id) : nullptr) {
                    g->addGoodFriendPoint_ = 1;
                    joinList.Add(id);
                }
            break;
        case FRIENDMODE_VACATION:
            for (GuestData* g : store.activityCapList_.List())
                if (g != nullptr) {
                    g->addGoodFriendPoint_ = 1;
                    joinList.Add(g->id_);
                }
            break;
        // Takes the people from the window's own list and leaves their points as they are. The
        // other two modes read the store and set the points to 1.
        case FRIENDMODE_VACATION_2:
            for (const auto& entry : ary1)
                if (const GuestData* g = entry.As<GuestData>()) joinList.Add(g->id_);
            break;
        default:
            break;
    }
    std::vector<GuestData*> people;
    // Ids are turned back into rows, and those without a row are dropped. With fewer than two
    // people left there is no pair to work on.
    for (int32_t id : joinList.List())
        if (GuestData* g = GuestAt(id)) people.push_back(g);
    if (people.size() < 2) return;
    // Points go in both directions, each person giving by their own amount: four people make 12
    // additions. All of them are finished before the first pair is tested below, so no pair is
    // judged on half a round.
    for (GuestData* a : people)
        for (GuestData* b : people)
            if (a != b) a->AddGoodFriendPoint(b->id_, a->addGoodFriendPoint_);
    AppData* app = AppOf(*this);
    // Each unordered pair is visited once, six pairs for four people. The loop above needed both
    // directions, but a friendship is announced for the two together.
    for (size_t i = 0; i < people.size(); ++i)
        for (size_t j = i + 1; j < people.size(); ++j) {
            GuestData& g1 = *people[i];
            GuestData& g2 = *people[j];
            // A person listed twice must not befriend themselves, so the rows are compared by
            // address. One person's mark is enough to skip the pair, because both are marked
            // together.
            if (&g1 == &g2 || Announced(g1, g2.id_) || !GuestData::IsBeGoodFriend(g1, g2)) continue;
            // Marked before any window opens and also when there is no application. A friendship
            // reached without one is therefore recorded silently and not announced later.
            MarkAnnounced(g1, g2.id_);
            MarkAnnounced(g2, g1.id_);
            if (app == nullptr) continue;
            auto met = std::make_shared<SubForm>(TYPE_BEFRIEND_ACTIVITY);
            met->value1_ = g1.id_;
            met->value2_ = g2.id_;
            app->Push(met);
            AnnounceFriends(*app, g1);
            AnnounceFriends(*app, g2);
        }
}

// Rebuilds one shared list at each call, so a caller that keeps the entries has to copy them.
// Entries are added only with the debug switch on; otherwise the list stays empty and the results
// go straight from the jumps to the counters.
const tfw::Vector<int32_t>& SubForm::GetGameRoomSpBonusList(const WindowList& joiners) {
    if (!gameRoomSpBonusList) gameRoomSpBonusList.emplace();
    gameRoomSpBonusList->RemoveAllElements();
    if (MyConfig::DEBUG_GAMEROOM_SPBONUS)
        for (int32_t kind = GAMEROOM_SPBONUS_COMMON_GENERATION; kind <= GAMEROOM_SPBONUS_2PAIR_3; ++kind)
            for (int32_t v : {kind, static_cast<int32_t>(joiners.size()), 0, 1, 2})
                gameRoomSpBonusList->Add(v);
    return *gameRoomSpBonusList;
}

// Each entry is played for the full length of one bonus animation. The whole-number division
// ignores an incomplete entry at the end of the list, and an empty list takes no time.
int32_t SubForm::GetGameRoomSpBonusAllTime() const {
    return ANIME_GAMEROOM_SPBONUS_ONE.back() * static_cast<int32_t>(ary3.size() / GAMEROOM_SPBONUS_ENTRY);
}

namespace {

tfw::ResourceManager* EventPack() {
    AppData* ad = AppData::Peek();
    return ad != nullptr ? ad->resEvent_.get() : nullptr;
}

// The height grows linearly from 0 at frame 5 to 58 at frame 40 and then stays. At frame 20 it is
// (20 x 58 - 5 x 58) / 35 = 24. Used as a clip height, it uncovers the panel from the top down
// without moving its contents.
int32_t RevealHeight(int32_t frame) {
    if (frame < kRevealStart) return 0;
    if (frame > kPresentation) return kRevealH;
    return (frame * kRevealH - kRevealStart * kRevealH) / (kPresentation - kRevealStart);
}

// A missing animation or frame draws nothing. Callers pass frame numbers straight from their
// counters and rely on this test.
void PackFrame(ScreenGraphics& g, tfw::ResourceManager* pack, int32_t set, int32_t frame, int32_t x,
               int32_t y) {
    ScreenPacks& packs = SubForm::Painters().packs_;
    tfw::Seb* seb = packs.Seb(pack, set);
    if (seb == nullptr || !packs.HasFrame(*seb, frame)) return;
    g.DrawSebFrame(*seb, ScreenPacks::Images(pack), frame, x, y, -1);
}

void PackImage(ScreenGraphics& g, tfw::ResourceManager* pack, int32_t index, int32_t x, int32_t y) {
    if (tfw::Image* image = SubForm::Painters().packs_.Image(pack, index)) g.DrawImage(*image, x, y);
}

// The person to draw is handed over through shared display data, so setting and drawing have to
// stay together. Setting two persons first and drawing afterwards would show the second one twice.
void Person(ScreenGraphics& g, const GuestData& row, int32_t set, int32_t animeIndex, int32_t direct,
            int32_t counter, int32_t x, int32_t y) {
    UserData::SetDispPlayerData(set, row, animeIndex, direct, counter);
    SubForm::DrawDisplayPerson(g, x, y);
}

/// Bold white text with its blue outline.
void BoldText(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t anchor) {
    // The outline is the same text drawn in blue one pixel to each of the four sides. The white
    // copy has to come last, or the blue would cover it. The colour is left white, so later text
    // must set its own.
    g.SetColor(kOutlineBlue);
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        g.DrawString(text, x + dx, y + dy, anchor);
    g.SetColor(SubForm::SC_WINDOW_WHITE);
    g.DrawString(text, x, y, anchor);
}

// Unlike `PackFrame`, which takes all the images of a pack, this draws the animation with one
// chosen image of the common pack. That lets one set of frames be combined with different
// pictures.
void ComSebFrame(ScreenGraphics& g, int32_t set, int32_t image, int32_t frame, int32_t x, int32_t y) {
    ScreenPainters& p = SubForm::Painters();
    tfw::Seb* seb = p.packs_.Seb(p.packs_.com, set);
    if (seb == nullptr || !p.packs_.HasFrame(*seb, frame)) return;
    p.sprites_.DrawSeb(g, x, y, seb, p.packs_.Image(p.packs_.com, image), frame);
}

void EffectSebFrame(ScreenGraphics& g, int32_t set, int32_t image, int32_t frame, int32_t x, int32_t y) {
    ScreenPainters& p = SubForm::Painters();
    tfw::Seb* seb = p.packs_.Seb(p.packs_.effect, set);
    if (seb == nullptr || !p.packs_.HasFrame(*seb, frame)) return;
    p.sprites_.DrawSeb(g, x, y, seb, p.packs_.Image(p.packs_.effect, image), frame);
}

/// A facility type's machine picture at (x, y), running as a machine of that type does.
void MachineOf(ScreenGraphics& g, const BaseGameData* kind, int32_t x, int32_t y, int32_t frame,
               int32_t chipFrame, bool running) {
    // Draws nothing for a missing facility, an id outside the table or an empty row. The table is
    // checked here because the id comes from the facility's own data.
    if (kind == nullptr) return;
    const RowList<MapchipData>* rows = GameTables::Current().mapchipData_;
    const int32_t id = kind->mapchipDataId_;
    if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size() ||
        !(*rows)[static_cast<size_t>(id)])
        return;
    // A machine at rest is drawn without display values; the zero array exists only so both
    // branches have the same type. A running one gets values worked out from the frame count, so
    // the caller's frame drives its motion.
    const std::array<int32_t, 3> disp =
        running ? GameMachine::GetGameDisplayModeUpdate(kind, frame) : std::array<int32_t, 3>{};
    SubForm::DrawMapchip(g, x, y, chipFrame, *(*rows)[static_cast<size_t>(id)],
                         running ? disp.data() : nullptr);
}

const MapchipData* ChipOf(const BaseGameData* kind) {
    if (kind == nullptr) return nullptr;
    const RowList<MapchipData>* rows = GameTables::Current().mapchipData_;
    const int32_t id = kind->mapchipDataId_;
    if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size()) return nullptr;
    return (*rows)[static_cast<size_t>(id)].get();
}

/// The full-screen touch of a window: held as the decide key, or tapped as a decide press.
void ScreenTouch(ScreenGraphics& g, bool hold) {
    // An empty region stands for the whole screen. The held form reports the select key itself, so
    // keeping a finger down works like holding the key and speeds up the challenge's show; the tap
    // form gives a single decide.
    if (hold)
        g.AddTouch(GameView::ID_KEYPRESS, std::nullopt, GameView::VALUE_KEY | GameView::KEYID_SELECT,
                   nullptr);
    else
        g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, tfw::surface::TouchOption::Create(kDlgTouchFlags));
}

}  // namespace

namespace {

bool IsClerk(const GuestData& row) {
    return row.charaType_ == GuestData::CHARATYPE_CLERK;
}

/// The title a vacation (47) or game room (75) was held with, and its facility type.
BaseGameData* CapKind(const SubForm& w, int32_t type) {
    // Looks up the title in the same way as the set-up and the settling do, so the machines on the
    // stage are those of the title that earns the points. Null means no machines are drawn.
    UserData& store = w.udat_ != nullptr ? *w.udat_ : *UserData::GetInstance();
    GameData* title =
        type == SubForm::TYPE_GAMEROOM2_FINISH ? store.GetGameRoomGameData() : store.GetVacanceGameData();
    return title != nullptr ? &title->GetBaseGameData() : nullptr;
}

/// A participant's pose on the jump stage or cheering afterwards: {set, frame index, lift}.
std::array<int32_t, 3> CapPose(const SubForm& w, const GuestData& row, int32_t start) {
    const bool clerk = IsClerk(row);
    // After the jump stage everybody cheers on the ground, so the start frame no longer matters.
    if (w.page_ >= 1) {
        const int32_t set = clerk ? kSetClerkCheer : kCheerSet;
        return {set, Human::GetAnimeIndex(set, w.frame_), 0};
    }
    // Time is counted from the person's own start, negative while still waiting. Between the first
    // two jump times the person is in the air, with a lift of up to 10 pixels along a parabola.
    const int32_t t = w.frame_ - start;
    const auto& jump = SubForm::CAP_JAMP_TIME;
    if (t >= jump[0] && t < jump[1]) {
        const int32_t lift = static_cast<int32_t>(GameUtil::GetParabolaValue(10, 10, t - jump[0]));
        return {clerk ? kSetClerkCheer : kSetJump, clerk ? 1 : 0, lift};
    }
    const int32_t idle = clerk ? kSetClerkStand : kSetStand;
    // The person stands still just before and just after the jump, which sets it apart from the
    // idle movement around it. The idle movement itself stops at frame 80, when the meter is full.
    if ((t >= 0 && t < jump[0]) || (t >= jump[1] && t < jump[2])) return {idle, 0, 0};
    return {idle, w.frame_ < kMeterFull ? Human::GetAnimeIndex(idle, w.frame_) : 0, 0};
}

void DrawCapResults(SubForm& w, ScreenGraphics& g, int32_t type) {
    const bool room = type == SubForm::TYPE_GAMEROOM2_FINISH;
    const tfw::String roomName = SubForm::LT(tfw::String(u"交流"));
    SubForm::DrawWindow(
        g, kWindowW, kWindowH, 0,
        room ? SubForm::LT(tfw::String(u"ゲーム<0>会"), roomName) : SubForm::LT(tfw::String(u"イベント開催")),
        0);
    PackImage(g, EventPack(), AppDataConstants::RESEVENT_IMG_GAMEPARTY, kBackdrop[0], kBackdrop[1]);
    const BaseGameData* kind = CapKind(w, type);
    ScreenPacks& packs = SubForm::Painters().packs_;

    g.PushClip(kStageClip[0], kStageClip[1], kStageClip[2], kStageClip[3]);
    MachineOf(g, kind, 58, 107, w.frame_, 0, true);
    MachineOf(g, kind, 118, 107, w.frame_, 1, true);
    const int32_t n = static_cast<int32_t>(w.ary1.size());
    // The span is the one the step uses for its effects; a change to one has to be made in the
    // other. In a row of five the persons stand a quarter of the span apart.
    const auto [xL, xR] = SubForm::CapRowSpan(n);
    for (int32_t k = 0; k < n; ++k) {
        const GuestData* row = w.ary1[static_cast<size_t>(k)].As<GuestData>();
        if (row == nullptr) continue;
        const std::vector<int32_t>* e =
            static_cast<size_t>(k) < w.ary2.size() ? w.ary2[static_cast<size_t>(k)].NumbersValue() : nullptr;
        const int32_t start = e != nullptr && !e->empty() ? (*e)[0] : 0;
        const int32_t xk = n == 1 ? xL : xL + k * (xR - xL) / (n - 1);
        // The left half faces right and the right half faces left. With five persons, two are on
        // the left and three on the right. Each half is moved 2 pixels outwards, except that
        // clerks on the right keep their place.
        const bool left = k < n / 2;
        const int32_t x = left ? xk - 2 : (IsClerk(*row) ? xk : xk + 2);
        const auto [set, index, lift] = CapPose(w, *row, start);
        // The shadow is drawn at floor height, without the lift, and before the person. It
        // therefore stays on the ground under someone in the air and never covers them.
        if (set == kSetClerkCheer || lift > 0) {
            tfw::Seb* shadow = packs.Seb(packs.clerk, AppDataConstants::RESCLERK_SEB_CLERK_SHADOW);
            if (shadow != nullptr && packs.HasFrame(*shadow, 0))
                g.DrawSebFrame(*shadow, ScreenPacks::Images(packs.clerk), 0, x, kPersonY, 0);
        }
        // Drawn before the person so it lies behind, and raised by the same lift so it follows the
        // jump. The frame alternates every three counts between 0 and 1.
        if (row->IsAura())
            EffectSebFrame(g, AppDataConstants::RESEFFECT_SEB_AURA00, AppDataConstants::RESEFFECT_IMG_AURA00,
                           (w.frame2_ % 6) / 3, x, kPersonY + 2 - lift);
        Person(g, *row, set, index, left ? 1 : 2, w.frame2_, x, kPersonY - lift);
    }
    g.PopClip();
    if (w.page_ == 1 &&
        SubForm::GetGameRoomSpBonusAnimeCnt(w.frame_) >= SubForm::ANIME_GAMEROOM_SPBONUS_ONE[0]) {
        // The frame count alone tells which bonus is on: full lengths passed give the index, the
        // rest the time within it. The test makes sure the whole entry lies inside the list before
        // a part of it is handed over.
        const size_t i = static_cast<size_t>(SubForm::GetGameRoomSpBonusAnimeIndex(w.frame_));
        if ((i + 1) * SubForm::GAMEROOM_SPBONUS_ENTRY <= w.ary3.size())
            SubForm::Draw_gameRoomSpBonus(
                g, 0,
                std::span<const int32_t>(w.ary3).subspan(i * SubForm::GAMEROOM_SPBONUS_ENTRY,
                                                         SubForm::GAMEROOM_SPBONUS_ENTRY));
    }

    // The lower panel: the running text and its progress, the counters, then the closing message.
    if (w.page_ == 3) {
        SubForm::DrawBox(g, 26, 142, 214, 188, 1);
        ComSebFrame(g, AppDataConstants::RESCOM_SEB_WND_OBJ04, AppDataConstants::RESCOM_IMG_WND_OBJ05, 8, 179,
                    197);
        ComSebFrame(g, AppDataConstants::RESCOM_SEB_CHARA_HISHOKO01,
                    AppDataConstants::RESCOM_IMG_CHARA_HISHOKO01, 0, 199, 215);
        g.SetColor(SubForm::SC_WINDOW_BLACK);
        if (w.textLay_) g.DrawLayout(*w.textLay_, 36, 162);
    } else {
        SubForm::Draw_blackBack(g, 9, 156, 222, 56, false);
    }
    if (w.page_ == 2) w.Draw_effValue(g, type);
    if (w.page_ <= 1) {
        const tfw::String running =
            room ? SubForm::LT(tfw::String(u"ゲーム<0>会を開催中"), roomName)
                 : SubForm::LT(tfw::String(u"<0>を実行中"), w.activityData_ != nullptr
                                                                ? SubForm::LT(w.activityData_->name_)
                                                                : tfw::String(u""));
        BoldText(g, running, 120, 167, Anchor::ANCHOR_CENTER);
        if (tfw::Image* meter = packs.Image(packs.com, AppDataConstants::RESCOM_IMG_WND_CAP_METER)) {
            g.DrawImage(*meter, kMeterFrameX, kMeterFrameY, 0, 0, kMeterW, kMeterH);
            // The bar grows with the frames of the jump stage: at frame 40 it is 40 x 148 / 80 =
            // 74 pixels wide. During the special bonuses it stays full, because the frame has
            // started from zero again and would empty it.
            const int32_t bar =
                w.page_ == 1 ? kMeterBarW : std::clamp(w.frame_, 0, kMeterFull) * kMeterBarW / kMeterFull;
            if (bar > 0) g.DrawImage(*meter, kMeterBarX, kMeterBarY, 0, kMeterH, bar, kMeterBarH);
        }
    }
    // The cursor appears when a decide will be accepted: at frame 80 of the jumps and when the
    // counters are finished. In the message it comes at frame 40, although the text can be flushed
    // before that.
    const bool cursor =
        (w.page_ == 0 && w.frame_ >= kMeterFull) ||
        (w.page_ == 2 && w.effData_[SubForm::EFFDATA_STATE] == SubForm::EFFDATASTATE_6_FINISH) ||
        (w.page_ == 3 && w.frame_ >= kPresentation);
    if (cursor) w.Draw_btmCursor(g, kCursorX, kCursorY);
    ScreenTouch(g, w.page_ == 0);
}

// Sets its colour on every call, because outlined texts leave white behind and panels and icons
// are drawn in between.
void Text(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t anchor) {
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    g.DrawString(text, x, y, anchor);
}

void Bubble(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y) {
    SubForm::Painters().bubbles_.Draw_fukidashi(g, text, x, y);
}

/// The window, its inner box unless the type shows its own lower panel, and the event backdrop.
void CommonFrame(ScreenGraphics& g, const tfw::String& title, bool box) {
    SubForm::DrawWindow(g, kWindowW, kWindowH, 0, title, 0);
    if (box) SubForm::DrawBox(g, kBox[0], kBox[1], kBox[2], kBox[3], 0);
    PackImage(g, EventPack(), AppDataConstants::RESEVENT_IMG_GAMEPARTY, kBackdrop[0], kBackdrop[1]);
}

// Draws the persons and the comment chosen during set-up. The display pattern is tested in the
// same way there and here, so other patterns show just the backdrop and the explanation.
void PlanRun(SubForm& w, ScreenGraphics& g) {
    const ActivityData* plan = w.activityData_;
    CommonFrame(g, plan != nullptr ? SubForm::LT(plan->name_) : tfw::String(u""), true);
    if (plan != nullptr && (plan->dispPattern_ == ActivityData::DISPPATTERN_GUEST3 ||
                            plan->dispPattern_ == ActivityData::DISPPATTERN_CLERK3)) {
        SubForm::Draw_eventCharaFrame(g, 61, 142, kHisho, 0, 1, 0);
        SubForm::Draw_eventCharaFrame(g, 82, 142, kPresident, 0, 1, 0);
        constexpr std::array<int32_t, 3> xs{146, 168, 190};
        for (size_t k = 0; k < std::min(w.ary1.size(), xs.size()); ++k)
            if (const GuestData* row = w.ary1[k].As<GuestData>())
                Person(g, *row, kSetStand, 0, 2, w.frame_, xs[k], 142);
        const size_t kind = static_cast<size_t>(plan->dispFukidashiType_);
        const size_t index = static_cast<size_t>(ActivityData::DISP_COMMENTINDEX);
        // At least two persons are needed because the bubble at x 168 belongs to the second one,
        // who stands at that x. The index is tested against the comment list again, since the
        // shared field may still hold a value from another plan.
        if (w.ary1.size() >= 2 && kind < ActivityData::DISP_COMMENT.size() &&
            index < ActivityData::DISP_COMMENT[kind].size())
            Bubble(g, SubForm::LT(ActivityData::DISP_COMMENT[kind][index]), 168, 91);
    }
    const tfw::String explain = plan != nullptr ? SubForm::LT(plan->explain_) : tfw::String(u"");
    if (SubForm::En()) {
        const int32_t n = explain.Length();
        // Longer English explanations get a smaller font so they fit the box: 42 characters use
        // size 10, under 35 use size 12. The push must be matched by the pop below, or everything
        // drawn later keeps the small font.
        g.PushFontSize(n >= 45 ? 9 : n >= 40 ? 10 : n >= 35 ? 11 : 12);
        g.DrawText(explain, 20, 135, 200, 70, WindowRgb(30, 30, 30), 1,
                   Anchor::ANCHOR_CENTER | Anchor::ANCHOR_MIDDLE);
        g.PopFont();
    } else {
        Text(g, explain, 120, 165, Anchor::ANCHOR_CENTER);
    }
    // The last number is the button's index and must match the meaning in the step: 0 goes ahead,
    // 1 closes.
    SubForm::Draw_btmMsg_touch(g, SubForm::LT(tfw::String(u"実行する")), 76, 186, w.select_ == 0,
                               w.select_ == 0, SubForm::SC_WINDOW_BLACK, 0);
    SubForm::Draw_btmMsg_touch(g, SubForm::LT(tfw::String(u"考え直す")), 164, 186, w.select_ == 1,
                               w.select_ == 1, SubForm::SC_WINDOW_BLACK, 1);
    ScreenTouch(g, false);
}

/// The challenge's stage: the secretary and president on the left, the machine and the award
/// character on the right; from frame 40 of the bonus everyone cheers.
void ChallengeStage(SubForm& w, ScreenGraphics& g, const BaseGameData* kind, bool cheer) {
    // When cheering, the pose set changes and the frame alternates every three counts; otherwise
    // all three stand still. The secretary and the president are drawn before the clip, the
    // machine and the award character inside it.
    const int32_t set = cheer ? 1 : 0, frame = cheer ? (w.frame2_ % 6) / 3 : 0;
    SubForm::Draw_eventCharaFrame(g, 66, 141, kHisho, set, 1, frame);
    SubForm::Draw_eventCharaFrame(g, 86, 141, kPresident, set, 1, frame);
    g.PushClip(kStageClip[0], kStageClip[1], kStageClip[2], kStageClip[3]);
    MachineOf(g, kind, 95, 122, w.frame_, 0, false);
    SubForm::Draw_eventCharaFrame(g, 175, 141, kAward, set, 2, frame);
    g.PopClip();
}

void ChallengeConfirm(SubForm& w, ScreenGraphics& g) {
    const HscData* hsc = w.hscData_;
    const BaseGameData* kind = HscKind(hsc);
    const bool en = SubForm::En();
    CommonFrame(g, HscData::HSC_NAME(), true);
    ChallengeStage(w, g, kind, false);
    // English texts are wider, so they get a smaller font and their own positions. Push and pop
    // depend on the same flag and have to stay paired.
    if (en) g.PushFontSize(10);
    Bubble(g, SubForm::LT(tfw::String(u"ﾚｯﾂﾁｬﾚﾝｼﾞ!")), en ? 171 : 175, 90);
    if (en) g.PopFont();
    if (kind != nullptr) {
        SubForm::Draw_icon(g, 45, 157, SubForm::ICON_GENRE, kind->icon_);
        Text(g, SubForm::LT(kind->name_), 65, 159, kTop);
    }
    if (en) g.PushFontSize(10);
    Text(g, SubForm::LT(tfw::String(u"難度")), en ? 143 : 153, 159, kTop);
    if (en) g.PopFont();
    SubForm::Draw_icon(g, en ? 186 : 181, 158, SubForm::ICON_RANK, hsc != nullptr ? hsc->rank_ : 0);
    const int32_t cost = hsc != nullptr ? hsc->GetCost() : 0;
    const NumberPainter& numbers = SubForm::Painters().numbers_;
    // The same price mode as in the step decides whether hearts or money are shown. A heart price
    // above what the store owns is drawn with the negative digits, the case in which the step
    // refuses the challenge.
    if (HscData::COSTMODE == HscData::COSTMODE_HEART) {
        SubForm::Draw_icon(g, 45, 175, SubForm::ICON_STATUS, 0);
        Text(g, SubForm::LT(tfw::String(u"費用")), 65, 177, kTop);
        numbers.DrawNumImage(g, StoreOf(w).heartNum_ < cost ? kDigitsNegative : 18, cost, 180, 178, 0,
                             kRightAnchor);
    } else {
        Text(g, SubForm::LT(tfw::String(u"費用")), 70, 177, kTop);
        numbers.Draw_money(g, 170, 178, cost, kDigitsValue, kRightAnchor);
    }
    SubForm::Draw_btmMsg_touch(g, SubForm::LT(tfw::String(u"挑戦する!")), 75, 192, w.select_ == 0,
                               w.select_ == 0, SubForm::SC_WINDOW_BLACK, 0);
    SubForm::Draw_btmMsg_touch(g, SubForm::LT(tfw::String(u"考え直す")), 165, 192, w.select_ == 1,
                               w.select_ == 1, SubForm::SC_WINDOW_BLACK, 1);
    ScreenTouch(g, false);
}

void ChallengeBonus(SubForm& w, ScreenGraphics& g) {
    const BaseGameData* kind = HscKind(w.hscData_);
    // The facility handed over by the challenge run is the fallback when the challenge itself
    // gives none.
    if (kind == nullptr) kind = w.baseGameData_;
    CommonFrame(g, SubForm::LT(tfw::String(u"達成ﾎﾞｰﾅｽ")), true);
    const bool shown = w.frame_ >= kPresentation;
    ChallengeStage(w, g, kind, shown);
    // The rank is clamped to 0 to 4 before it is used as a table index. It is shown as one star
    // more than its number, so rank 2 has three of five stars.
    const size_t rank = static_cast<size_t>(std::clamp(w.value1_, 0, 4));
    const int32_t rise = HscData::RANKUP_ADDPRICE[rank];
    if (shown) {
        SubForm::Painters().numbers_.Draw_plusMoney(g, 120, 87, rise, kDigitsMoney, Anchor::ANCHOR_CENTER);
        // The sparkle plays from frame 40 to 51, each picture for four frames: (51 - 40) / 4 = 2
        // is the last.
        if (w.frame_ <= kSparkleEnd)
            PackFrame(g, SubForm::Painters().packs_.effect, AppDataConstants::RESEFFECT_SEB_DROPITEM,
                      (w.frame_ - kPresentation) / 4, 120, 92);
    }
    g.PushClip(0, 154, 240, RevealHeight(w.frame_));
    SubForm::Draw_star(g, 120, 158, static_cast<int32_t>(rank) + 1, 5, Anchor::ANCHOR_CENTER);
    const tfw::String genre = SubForm::LT(tfw::String(u"ｼﾞｬﾝﾙ")), of = SubForm::LT(tfw::String(u"の"));
    const tfw::String name = kind != nullptr ? SubForm::LT(kind->name_) : tfw::String(u"");
    const int32_t wGenre = g.StringWidth(genre), wName = g.StringWidth(name);
    // The line is centred as a whole: genre label, icon, name and particle, plus 24 pixels for the
    // icon and gaps. With widths 30, 60 and 10 the total is 124, so it starts at 58, the name at
    // 110 and the particle at 172, ending at 182.
    const int32_t x0 = 120 - (wGenre + wName + g.StringWidth(of) + 24) / 2;
    Text(g, genre, x0, 176, kTop);
    if (kind != nullptr) SubForm::Draw_icon(g, x0 + wGenre + 2, 174, SubForm::ICON_GENRE, kind->icon_);
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    g.DrawString2(tfw::String(u"<co=0064FF>") + name + tfw::String(u"</co>"), x0 + wGenre + 22, 176, kTop);
    Text(g, of, x0 + wGenre + 24 + wName, 176, kTop);
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    g.DrawString2(SubForm::LT(tfw::String(u"ﾌﾟﾚｲ料金が<co=0064FF><0>円</co>上昇しました!!"), int64_t{rise}),
                  120, 194, Anchor::ANCHOR_CENTER);
    g.PopClip();
    if (shown) w.Draw_btmCursor(g, kCursorX, kCursorY);
    ScreenTouch(g, false);
}

/// The development scenes: the gains (52) and the start (55).
void DevelScene(SubForm& w, ScreenGraphics& g, int32_t type) {
    const bool start = type == SubForm::TYPE_DEVEL_NV_DEVELSTART;
    CommonFrame(g, SubForm::LT(tfw::String(u"ゲーム開発")), true);
    // The start scene can be shown without an animation record; an empty one is read as state 0.
    const int32_t state = w.animeData_.empty() ? 0 : w.animeData_[SubForm::ANIME_STATE];
    g.PushClip(kStageClip[0], kStageClip[1], kStageClip[2], kStageClip[3]);
    // The pose follows the scene: working movement at the start, cheering once the result is
    // shown, and standing still while development runs.
    int32_t set = 0, frame = 0;
    if (start) {
        set = 3;
        frame = (w.frame_ % 12) / 6;
    } else if (w.page_ == 1) {
        set = 1;
        frame = (w.frame_ % 6) / 3;
    }
    SubForm::Draw_eventCharaFrame(g, 188, 137, kHisho, set, 2, frame);
    SubForm::Draw_eventCharaFrame(g, 168, 137, kPresident, set, 2, frame);
    if (start) Bubble(g, SubForm::LT(tfw::String(u"がんばれ!")), 168, 85);
    MachineOf(g, w.gameData_ != nullptr ? &w.gameData_->GetBaseGameData() : nullptr, 90, 119, w.frame_, 0,
              false);
    constexpr std::array<int32_t, 2> xs{57, 77};
    // Limited by both the list and the two fixed places, so a longer list cannot run past the
    // positions.
    for (size_t k = 0; k < std::min(w.ary1.size(), xs.size()); ++k) {
        const GuestData* row = w.ary1[k].As<GuestData>();
        if (row == nullptr) continue;
        if (start)
            Person(g, *row, kSetClerkWork, (w.frame_ % 6) / 3, 1, w.frame2_, xs[k], 136);
        else if (w.page_ == 0 && state >= 1)
            Person(g, *row, kSetClerkWork, Human::GetAnimeIndex(kSetClerkWork, w.frame_), 1, w.frame2_, xs[k],
                   136);
        else
            Person(g, *row, kSetStand, 0, 1, w.frame2_, xs[k], 136);
    }
    if (!start && w.page_ == 1 && w.frame_ >= 0 && w.frame_ <= 11)
        PackFrame(g, SubForm::Painters().packs_.effect, AppDataConstants::RESEFFECT_SEB_DROPITEM,
                  w.frame_ / 4, 120, 115);
    g.PopClip();
    if (start) {
        const tfw::String name = w.gameData_ != nullptr ? w.gameData_->name_ : tfw::String(u"");
        Text(g, SubForm::LT(tfw::String(u"<0>の開発を"), name), 120, 165, Anchor::ANCHOR_CENTER);
        Text(g, SubForm::LT(tfw::String(u"スタートしました!!")), 120, 187, Anchor::ANCHOR_CENTER);
        w.Draw_btmCursor(g, kCursorX, kCursorY);
    } else if (w.page_ == 0) {
        Text(g, SubForm::LT(tfw::String(u"ゲームを開発中")), 120, 175, Anchor::ANCHOR_CENTER);
        if (state == SubForm::ANIMESTATE_FINISH) w.Draw_btmCursor(g, kCursorX, kCursorY);
    } else {
        // The message is drawn at its final place and uncovered by the growing clip. The cursor
        // below gets the frame count since the reveal ended, so its movement starts from the
        // beginning when it appears.
        g.PushClip(0, 167, 240, RevealHeight(w.frame_));
        Text(g, SubForm::LT(tfw::String(u"新しいゲームを")), 120, 167, Anchor::ANCHOR_CENTER);
        Text(g, SubForm::LT(tfw::String(u"開発しました!!")), 120, 184, Anchor::ANCHOR_CENTER);
        g.PopClip();
        if (w.frame_ >= kPresentation)
            SubForm::Draw_btmCursor(g, kCursorX, kCursorY, w.frame_ - kPresentation);
    }
    ScreenTouch(g, false);
}

/// The facility type a challenge is played on: that of the store's plain title of its game.
const BaseGameData* ChallengeKind(const SubForm& w) {
    // Prefers the facility of the store's plain title of this game and falls back to the
    // challenge's own table row. Favour and development points are paid through the latter; this
    // one is for the picture and the counter label.
    if (w.hscData_ == nullptr) return nullptr;
    if (GameData* plain = GameData::GetPlainGameData(w.hscData_->game_)) return &plain->GetBaseGameData();
    return HscKind(w.hscData_);
}

// All challengers' records lie one after another in a flat list, so the value sits at seat times
// record size plus index. A list that is too short reads as 0, which lets the window draw before
// the scores are filled.
int32_t HscAt(const SubForm& w, int32_t j, size_t index) {
    const size_t at = static_cast<size_t>(j) * kHscRow + index;
    return at < w.hscValue_.size() ? w.hscValue_[at] : 0;
}

/// The score flickering while a challenger plays: as many digits as its score has (at least two),
/// changing every frame. Drawing keeps the game's random stream untouched, so the flicker comes
/// from the frame count.
int32_t PlayingScore(int32_t score, int32_t frame, int32_t j) {
    // A score of 4520 has four digits, so the flicker stays between 1000 and 9999; a score of 7 is
    // raised to two digits and gives 10 to 99. Nine digits at most keeps the result and the range
    // within 32 bits.
    int32_t digits = 1;
    for (int64_t v = std::llabs(int64_t{score}); v >= 10; v /= 10)
        ++digits;
    digits = std::clamp(digits, 2, 9);
    int64_t low = 1;
    for (int32_t i = 1; i < digits; ++i)
        low *= 10;
    // The frame is multiplied by a large odd number so that neighbouring frames give very
    // different values. The seat is mixed in, so the three challengers do not flicker through the
    // same numbers. Unsigned arithmetic makes the wrap-around well defined.
    const uint32_t mix =
        (static_cast<uint32_t>(frame) * 2654435761u) ^ (static_cast<uint32_t>(j + 1) * 40503u);
    return static_cast<int32_t>(low + static_cast<int64_t>(mix % static_cast<uint32_t>(9 * low)));
}

// The background square is drawn even without a person, so an empty place keeps its space in the
// row of faces.
void Face(ScreenGraphics& g, const GuestData* row, int32_t x, int32_t y) {
    SubForm::Draw_charaBackRect(g, x, y, 16, 16);
    if (row != nullptr) SubForm::Draw_charaClip(g, x, y, row->faceImg_, row->bodyImg_, 2, 16, 16);
}

void ChallengeRun(SubForm& w, ScreenGraphics& g) {
    const int32_t type = SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER;
    const BaseGameData* kind = ChallengeKind(w);
    const MapchipData* chip = ChipOf(kind);
    const int32_t s = w.animeData_.size() > 1 ? w.animeData_[SubForm::ANIME_STATE] : 0;
    const int32_t c = w.animeData_.size() > 1 ? w.animeData_[SubForm::ANIME_STATECNT] : 0;
    const bool finished = s == SubForm::ANIMESTATE_FINISH;
    const auto table = SubForm::AnimeTable(type);
    // The length of the current state, or 1 when the state is outside the table. It is used as a
    // divisor and as a jump time below, where it is also kept at 1 or more in case the table holds
    // -1.
    const int32_t length =
        s >= 0 && static_cast<size_t>(s) < table.size() ? table[static_cast<size_t>(s)] : 1;
    const bool achieved = w.value3_ == 1;
    const bool en = SubForm::En();
    const auto& order = StoreOf(w).hscGuestAry_;
    const NumberPainter& numbers = SubForm::Painters().numbers_;
    // States come in threes per challenger: 3j + 1 plays, 3j + 2 shows the score, 3j + 3 is the
    // remark afterwards. The second challenger thus has states 4, 5 and 6. A score joins the
    // running total as soon as its play is over.
    auto reached = [&](int32_t j) { return finished || s >= 3 * j + 2; };
    int64_t total = 0, all = 0;
    for (int32_t j = 0; j < kHscChallengers; ++j) {
        if (reached(j)) total += HscAt(w, j, kHscDisp);
        all += HscAt(w, j, kHscDisp);
    }
    CommonFrame(g, HscData::HSC_NAME(), false);

    // The totals so far against the target.
    BoldText(g, SubForm::LT(tfw::String(u"合計")), 36, 72, kTop);
    numbers.Draw_scoreValue(g, 106, 73, total, kDigitsScore, kRightAnchor);
    if (en) g.PushFontSize(9);
    BoldText(g, SubForm::LT(tfw::String(u"ﾊｲｽｺｱ")), en ? 113 : 125, en ? 74 : 72, kTop);
    if (en) g.PopFont();
    numbers.Draw_scoreValue(g, 203, 73, w.hscData_ != nullptr ? w.hscData_->GetPurposValue() : 0,
                            kDigitsScore, kRightAnchor);

    // The machines and their challengers.
    for (int32_t j = 0; j < kHscChallengers; ++j) {
        const int32_t mx = SubForm::HSCPOS_X[static_cast<size_t>(j)];
        // The machine keeps moving through the play and the showing of the score, one state longer
        // than the player's own playing pose.
        const bool running = w.page_ == 0 && (s == 3 * j + 1 || s == 3 * j + 2);
        MachineOf(g, kind, mx, 123, w.frame_, 0, running);
        const GuestData* row = GuestAt(order[static_cast<size_t>(j)]);
        if (row == nullptr) continue;
        // A challenger sits at the machine from the beginning until the remark state of their own
        // turn, then stands 20 pixels beside it. Those still waiting are therefore seated as well,
        // just without moving.
        const bool seated = w.page_ == 0 && !finished && s < 3 * j + 3;
        const bool playing = w.page_ == 0 && s == 3 * j + 1;
        int32_t x = mx + 20, y = 143, direct = 1, set = kSetStand, index = 0;
        if (seated) {
            const bool prepared = kind != nullptr && kind->preparation_ != 0;
            // The seat comes from the machine's picture data; without it the person is placed on
            // the machine's own origin.
            x = mx + (chip != nullptr ? chip->offPos_[0][0] : 0);
            y = 123 + (chip != nullptr ? chip->offPos_[0][1] : 0);
            direct = 0;
            set = prepared ? 5 : 6;
            if (playing) {
                set = prepared ? 5 : 7;
                index = (w.frame_ % 8) / 4;
                const auto& disp = GameMachine::GetGameDisplayModeUpdate(kind, w.frame_);
                // When the machine's display mode has this bit set, the player is raised by the
                // same amount the machine reports, so the two move together.
                if ((disp[0] & 2) != 0) y -= disp[2];
            }
        } else if (w.page_ == 1) {
            set = achieved ? kCheerSet : 10;
            index = Human::GetAnimeIndex(set, w.frame_);
        } else if (w.page_ == 2 && achieved) {
            set = kCheerSet;
            index = Human::GetAnimeIndex(set, w.frame_);
        }
        if (row->IsAura())
            EffectSebFrame(g, AppDataConstants::RESEFFECT_SEB_AURA00, AppDataConstants::RESEFFECT_IMG_AURA00,
                           (w.frame2_ % 6) / 3, x, y + 2);
        Person(g, *row, set, index, direct, w.frame2_, x, y);
        // Seated at a cabinet the player sits inside, the cabinet is drawn again over it.
        const bool drive = kind != nullptr && kind == game::BaseGameData::gameData_drive;
        const bool race = kind != nullptr && kind == game::BaseGameData::gameData_race;
        const bool shooting = kind != nullptr && kind == game::BaseGameData::gameData_shoting;
        if (seated && chip != nullptr && (drive || race || shooting)) {
            ScreenPacks& packs = SubForm::Painters().packs_;
            tfw::Seb* cabinet = packs.Seb(packs.mapChip, chip->seb_);
            const int32_t frame = race ? index : 8;
            if (cabinet != nullptr && packs.HasFrame(*cabinet, frame))
                g.DrawSebFrame(*cabinet, ScreenPacks::Images(packs.mapChip), frame, mx, 123, -1);
        }
        // The challenger's own turn: its progress gauge and what it says before and after.
        if (w.page_ == 0 && s >= 3 * j + 1 && s <= 3 * j + 3 && s < SubForm::ANIMESTATE_HSC2_40_WAIT) {
            ComSebFrame(g, AppDataConstants::RESCOM_SEB_GP_PROGRESSBAR,
                        AppDataConstants::RESCOM_IMG_GP_PROGRESSBAR02, 0, x - 14, y - 50);
            // The gauge has five marks, and during play they advance with sevenths of the state's
            // length. With a length of 70, count 10 gives mark 0, 20 gives 1 and 50 gives 4, where
            // it stays. Before count 10 the value is -1 and no mark is drawn.
            const int32_t u = playing ? std::min(4, c * 7 / std::max(1, length) - 1) : 4;
            if (u >= 0)
                ComSebFrame(g, AppDataConstants::RESCOM_SEB_GP_PROGRESSBAR,
                            AppDataConstants::RESCOM_IMG_GP_PROGRESSBAR02, 1, x + 5 * u - 12, y - 41);
            // The opening words are shown for the first 26 counts of the play and the closing ones
            // for the first 41 of the remark. Line numbers come from the score record; a negative
            // one becomes a huge index and fails the test.
            if (playing && c < 26) {
                const size_t line = static_cast<size_t>(HscAt(w, j, kHscFukiStart));
                if (line < SubForm::HSCFUKIDASHI_STR.size())
                    Bubble(g, SubForm::LT(tfw::String(SubForm::HSCFUKIDASHI_STR[line])), x + 2, y - 50);
            } else if (s == 3 * j + 3 && c < 41) {
                const size_t group = static_cast<size_t>(HscAt(w, j, kHscFukiEndData));
                const size_t line = static_cast<size_t>(HscAt(w, j, kHscFukiEndIndex));
                if (group < SubForm::HSCFUKIDASHI_END_STR.size() &&
                    line < SubForm::HSCFUKIDASHI_END_STR[group].size())
                    Bubble(g, SubForm::LT(tfw::String(SubForm::HSCFUKIDASHI_END_STR[group][line])), x + 2,
                           y - 50);
            }
        }
        // The middle challenger speaks for all three in the message stage.
        if (w.page_ == 1 && j == 1)
            Bubble(g, SubForm::LT(tfw::String(achieved ? u"やった!" : u"残念です")), x + 2, y - 50);
    }
    SubForm::Draw_eventCharaFrame(g, 187, 136, kAward, 0, 2, 0);

    // The lower panel.
    if (w.page_ == 0) {
        SubForm::DrawBox(g, 12, 136, 227, 205, 0);
        const bool totals = finished || s == SubForm::ANIMESTATE_HSC2_40_WAIT;
        if (s >= 1 && s <= 9) {
            // Maps a state to its seat: 1 to 3 give 0, 4 to 6 give 1, 7 to 9 give 2.
            const int32_t j = (s - 1) / 3;
            const GuestData* row = GuestAt(order[static_cast<size_t>(j)]);
            const tfw::String text =
                (row != nullptr ? row->name_ : tfw::String(u"")) +
                SubForm::LT(tfw::String(s == 3 * j + 1 ? u"さんがプレイ中" : u"さんの得点"));
            // The 18 extra pixels are the room for the 16-pixel face. The face is placed at the
            // left end and the text is aligned to the right end, so the pair is centred on x 120.
            const int32_t width = g.StringWidth(text) + 18;
            Face(g, row, 119 - width / 2, 162);
            Text(g, text, 120 + width / 2, 164, Anchor::ANCHOR_RIGHT | Anchor::ANCHOR_TOP);
        } else if (totals) {
            const tfw::String text = SubForm::LT(tfw::String(u"の合計得点"));
            // Three faces of 16 pixels and a gap of 6 make the 54 pixels before the text.
            const int32_t x0 = 120 - (g.StringWidth(text) + 54) / 2;
            for (int32_t j = 0; j < kHscChallengers; ++j)
                Face(g, GuestAt(order[static_cast<size_t>(j)]), x0 + 16 * j, 162);
            Text(g, text, x0 + 54, 164, kTop);
        }
        BoldText(g, SubForm::LT(tfw::String(u"スコア")), 65, 187, kTop);
        int64_t score = 0;
        int32_t hop = 0;
        if (totals) {
            score = all;
            for (int32_t j = 0; j < kHscChallengers; ++j)
                numbers.Draw_scoreValue(g, SubForm::HSCPOS_X[static_cast<size_t>(j)] + 20, 92,
                                        HscAt(w, j, kHscDisp), kDigitsScore, kCentreAnchor);
        } else if (s >= 1) {
            const int32_t j = (s - 1) / 3;
            if (s == 3 * j + 1) {
                // Flickers around the final score's number of digits, not around the value counted
                // so far, so the width does not change when the real score replaces it.
                score = PlayingScore(HscAt(w, j, kHscGoal), w.frame2_, j);
            } else {
                score = HscAt(w, j, kHscDisp);
                if (s == 3 * j + 2)
                    hop = static_cast<int32_t>(GameUtil::GetParabolaValue(6, std::max(1, length), c));
            }
        }
        numbers.Draw_scoreValue(g, 174, 187 - hop, score, kDigitsScore, kRightAnchor);
        if (finished) w.Draw_btmCursor(g, 214, 207);
    } else if (w.page_ == 1) {
        SubForm::DrawBox(g, 26, 142, 214, 188, 1);
        ComSebFrame(g, AppDataConstants::RESCOM_SEB_WND_OBJ04, AppDataConstants::RESCOM_IMG_WND_OBJ05, 8, 179,
                    197);
        ComSebFrame(g, AppDataConstants::RESCOM_SEB_CHARA_HISHOKO01,
                    AppDataConstants::RESCOM_IMG_CHARA_HISHOKO01, 0, 199, 215);
        g.SetColor(SubForm::SC_WINDOW_BLACK);
        if (w.textLay_) g.DrawLayout(*w.textLay_, 36, 162);
        if (w.frame_ >= kPresentation) w.Draw_btmCursor(g, 221, 204);
    } else {
        SubForm::Draw_blackBack(g, 9, 156, 222, 56, false);
        w.Draw_effValue(g, type);
        if (w.effData_[SubForm::EFFDATA_STATE] == SubForm::EFFDATASTATE_6_FINISH)
            w.Draw_btmCursor(g, kCursorX, kCursorY);
    }
    ScreenTouch(g, w.page_ == 0);
}

}  // namespace

// Splits the stage's frame count into whole bonuses and the time within the current one. With the
// total time it forms one timetable: the index reaches the number of entries exactly when the
// total is reached.
int32_t SubForm::GetGameRoomSpBonusAnimeIndex(int32_t frame) {
    return frame / ANIME_GAMEROOM_SPBONUS_ONE.back();
}

int32_t SubForm::GetGameRoomSpBonusAnimeCnt(int32_t frame) {
    return frame % ANIME_GAMEROOM_SPBONUS_ONE.back();
}

void SubForm::Draw_gameRoomSpBonus(ScreenGraphics& /*g*/, int32_t /*oy*/, std::span<const int32_t> entry) {
    // Only the name is looked up: what a special bonus looks like was never drawn.
    if (entry.empty() || entry[0] < 0 || static_cast<size_t>(entry[0]) >= GAMEROOM_SPBONUS_STR.size()) return;
    [[maybe_unused]] const tfw::String name(GAMEROOM_SPBONUS_STR[static_cast<size_t>(entry[0])]);
}

std::array<int32_t, 2> SubForm::GenerationRowSpan(int32_t n) {
    // The row widens from 95-145 for two persons to 40-200 for ten; one person stands in the middle.
    if (n <= 1) return {120, 120};
    if (n > 10) return {40, 200};
    // For six persons the left end is 95 - 55 x 4 / 8 = 68 and the right end 145 + 55 x 4 / 8 =
    // 172. The division cuts towards zero on both sides, so the row stays symmetric around 120.
    return {95 + (40 - 95) * (n - 2) / 8, 145 + (200 - 145) * (n - 2) / 8};
}

int32_t SubForm::EventStartFrame(int32_t k, int32_t n) {
    // Spreads the starts over the 80 frames of the jump stage, from the 5 percent mark up. For
    // four persons the first starts at (85 / 5 + 5) x 80 / 100 = 17 and the last at (340 / 5 + 5)
    // x 80 / 100 = 58. Whatever the number, the last start stays below frame 72.
    return (85 * (k + 1) / (n + 1) + 5) * 80 / 100;
}

std::array<int32_t, 2> SubForm::CapRowSpan(int32_t n) {
    // Up to three persons use the narrow span and ten or more the wide one; in between both ends
    // move outwards in sevenths. Because the step and the drawing both call this, effects and
    // persons stay lined up.
    if (n <= 2) return {YOKOLINE_POS_L2[0], YOKOLINE_POS_R2[0]};
    if (n > 10) return {YOKOLINE_POS_L2[1], YOKOLINE_POS_R2[1]};
    return {YOKOLINE_POS_L2[0] + (YOKOLINE_POS_L2[1] - YOKOLINE_POS_L2[0]) * (n - 3) / 7,
            YOKOLINE_POS_R2[0] + (YOKOLINE_POS_R2[1] - YOKOLINE_POS_R2[0]) * (n - 3) / 7};
}

int32_t SubForm::GetCapGetBonusData(int32_t vaEventId, int32_t nowLv) {
    if (vaEventId < 0 || vaEventId >= static_cast<int32_t>(CAP_GETBONUS_DATA[0].size())) return 0;
    size_t band = 0;
    // Keeps the last band whose threshold is not above the level, so the thresholds have to be in
    // rising order. A level below the first threshold still uses band 0.
    for (size_t b = 0; b < CAP_GETBONUS_TERMLV.size(); ++b)
        if (CAP_GETBONUS_TERMLV[b] <= nowLv) band = b;
    const auto& range = CAP_GETBONUS_DATA[band][static_cast<size_t>(vaEventId)];
    // The upper end is not reached: a range of 5 to 9 gives 5, 6, 7 or 8.
    return range[0] + GameUtil::Random(range[1] - range[0]);
}

const std::array<int32_t, 2>& SubForm::GetGameRoomUpValue(const BaseGameData& b,
                                                          const std::vector<const GuestData*>& joiners) {
    const int32_t a = b.GetDataParam(0);
    const int32_t n = static_cast<int32_t>(joiners.size());
    // The size of the group as a share of 1000: two people give 0, four give (4000 - 2000) / 5 =
    // 400, seven or more give 1000.
    const int32_t people = n < 2 ? 0 : n > 7 ? 1000 : (1000 * n - 2000) / 5;
    int64_t friends = 0, favour = 0;
    for (const GuestData* guest : joiners) {
        if (guest == nullptr) continue;
        // Friendships count once for each side that has them marked, so two participants who are
        // friends with each other add 2. Favour counts for this facility only, and a person whose
        // list is too short for its id adds nothing.
        friends += std::count(guest->goodFriend_appearWin_.begin(), guest->goodFriend_appearWin_.end(), true);
        if (b.id_ >= 0 && static_cast<size_t>(b.id_) < guest->gameFavor_.size())
            favour += guest->gameFavor_[static_cast<size_t>(b.id_)];
    }
    // Both sums are brought to the same 0 to 1000 scale: 35 friendships give 500, and a favour of
    // 50 gives 500. Values above 70 and 100 earn nothing more.
    const int32_t e = friends < 0 ? 0 : friends > 70 ? 1000 : static_cast<int32_t>(friends * 1000 / 70);
    const int32_t f = favour < 0 ? 0 : favour > 100 ? 1000 : static_cast<int32_t>(favour * 10);
    // Single precision in this order of additions, as the stored results were tuned on.
    const float sum =
        static_cast<float>(people) * 0.5f +
        (static_cast<float>(a) * 0.1f + (static_cast<float>(e) * 0.2f + static_cast<float>(f) * 0.2f));
    // Example: four people (400), facility value 300, 35 friendships (500) and favour 50 (500)
    // give 200 + 30 + 100 + 100 = 430. The gains are then drawn around this score.
    const int32_t g = static_cast<int32_t>(sum);
    // The spread is 15 percent of the score, at least 2, so the random range is never empty. A
    // score of 430 gives 64, and each draw lies between 366 and 493; the clamp keeps it a valid
    // share of 1000.
    const int32_t w = std::max(2, g * 15 / 100);
    auto draw = [&] { return std::clamp(g - w + GameUtil::Random(2 * w), 0, 1000); };
    // The two gains use separate draws, so good activity points need not come with good
    // development points. Their order fixes which random number goes to which gain.
    const int32_t x1 = draw();
    const int32_t x2 = draw();
    const auto& act = gameRoomUp_activiy;
    const auto& genre = gameRoomUp_genrePoint;
    // The draw picks a place between the low and high ends of each range: 0 gives the low end,
    // 1000 the high end. The final -1, 0 or 1 is added after that, so a result can lie one outside
    // the range.
    gameRoomUpValue[0] = act[0] + (act[1] - act[0]) * x1 / 1000;
    gameRoomUpValue[1] = genre[0] + (genre[1] - genre[0]) * x2 / 1000;
    gameRoomUpValue[0] += GameUtil::Random(3) - 1;
    gameRoomUpValue[1] += GameUtil::Random(3) - 1;
    // The result lives in a shared array that the next call overwrites, so callers copy both
    // numbers before doing anything else.
    return gameRoomUpValue;
}

void SubForm::Draw_eventCommon(ScreenGraphics& g, int32_t type) {
    switch (type) {
        case TYPE_VACATION_P2_CAP_FINISH:
        case TYPE_GAMEROOM2_FINISH:
            DrawCapResults(*this, g, type);
            return;
        case TYPE_DEVEL_NV_ANIME:
        case TYPE_DEVEL_NV_DEVELSTART:
            DevelScene(*this, g, type);
            return;
        case TYPE_APLAN_TOP_NEWVER_P2:
            PlanRun(*this, g);
            return;
        case TYPE_ASSO_CHALLENGE:
            ChallengeConfirm(*this, g);
            return;
        case TYPE_ASSO_CHALLENGE_BONUS:
            ChallengeBonus(*this, g);
            return;
        case TYPE_ASSO_CHALLENGE_ANIME_NEWVER:
            ChallengeRun(*this, g);
            return;
        // The generation bonus is the one type drawn in this function itself, after the switch.
        // Types not listed draw nothing.
        case TYPE_GENERATION_BONUSUP:
            break;
        default:
            return;
    }
    const NumberPainter& numbers = Painters().numbers_;
    DrawWindow(g, kWindowW, kWindowH, 0, LT(tfw::String(u"世代人気ﾎﾞｰﾅｽ")), 0);
    DrawBox(g, kBox[0], kBox[1], kBox[2], kBox[3], 0);
    PackImage(g, EventPack(), AppDataConstants::RESEVENT_IMG_GAMEPARTY, kBackdrop[0], kBackdrop[1]);

    // The generation's persons cheering on one row, the left half facing right.
    const int32_t n = static_cast<int32_t>(ary1.size());
    const auto [xL, xR] = GenerationRowSpan(n);
    for (int32_t k = 0; k < n; ++k) {
        const GuestData* row = ary1[static_cast<size_t>(k)].As<GuestData>();
        if (row == nullptr) continue;
        const int32_t x = n == 1 ? xL : xL + k * (xR - xL) / (n - 1);
        const bool left = n == 1 || k < n / 2;
        Person(g, *row, kCheerSet, Human::GetAnimeIndex(kCheerSet, frame_), left ? 1 : 2, frame2_,
               left ? x - 2 : x + 2, kPersonY);
    }

    // A step outside the table shows 0 for both threshold and raise. Row 0 is then bound only
    // because the reference needs some row, and its values are not used.
    const bool stepKnown = value2_ >= 0 && value2_ < GenerationData::EVENTOCCUR_NUM;
    const auto& occur = GenerationData::EVENTOCCUR_DATA[stepKnown ? static_cast<size_t>(value2_) : 0];
    const int32_t threshold = stepKnown ? occur[0] : 0, raise = stepKnown ? occur[1] : 0;
    if (page_ == 1 && frame_ >= kPresentation) {
        numbers.Draw_plusMoney(g, 120, 87, raise, kDigitsMoney, Anchor::ANCHOR_CENTER);
        if (frame_ <= kSparkleEnd)
            PackFrame(g, Painters().packs_.effect, AppDataConstants::RESEFFECT_SEB_DROPITEM,
                      (frame_ - kPresentation) / 4, 120, 92);
    }

    // The lower panel, opening downwards.
    g.PushClip(0, kGenerationRevealTop, 240, RevealHeight(frame_));
    // The generation's name goes into the texts, so every language places it where it reads.
    const GenerationData* generation =
        TableRowAt(GameTables::Current().generationData_, value1_, "generationData.txt");
    const tfw::String name = generation != nullptr ? generation->name_ : tfw::String(u"");
    auto group = [&](const tfw::String& text, int32_t y) {
        // Icon and text centred together.
        const int32_t w = kIconW + g.StringWidth(text);
        const int32_t x0 = 120 - w / 2;
        Draw_icon(g, x0, y, kIconGeneration, value1_);
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString(text, x0 + kIconW, y + 2, Anchor::ANCHOR_LEFT | Anchor::ANCHOR_TOP);
    };
    g.SetColor(SC_WINDOW_BLACK);
    if (page_ == 0) {
        group(LT(tfw::String(u"<0>の世代人気が"), name), 162);
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString2(LT(tfw::String(u"<co=0065FF><0></co>を突破しました!!"), int64_t{threshold}), 120, 186,
                      Anchor::ANCHOR_CENTER);
    } else {
        g.DrawString(LT(tfw::String(u"大人気の影響で")), 120, 159, Anchor::ANCHOR_CENTER);
        group(LT(tfw::String(u"<0>のﾌﾟﾚｲ料金が"), name), 175);
        const tfw::String rose = LT(tfw::String(u"上昇しました!!"));
        // An estimate of the drawn amount's width: 26 pixels for one digit and 8 for each further
        // one, so a three-digit raise takes 42. The amount is aligned to the right of that space
        // and the text begins where it ends.
        const int32_t moneyW = 26 + 8 * (NumberPainter::GetFig(raise) - 1);
        const int32_t x0 = 120 - (moneyW + g.StringWidth(rose)) / 2;
        numbers.Draw_plusMoney(g, x0 + moneyW, 195, raise, kDigitsMoney, Anchor::ANCHOR_RIGHT);
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString(rose, x0 + moneyW, 195, Anchor::ANCHOR_LEFT | Anchor::ANCHOR_TOP);
    }
    g.PopClip();

    if (frame_ >= kPresentation) Draw_btmCursor(g, 212, 204);
    g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, tfw::surface::TouchOption::Create(kDlgTouchFlags));
}

// ---- The animated counters ---------------------------------------------------------------------------

bool SubForm::EffHasMeter(int32_t type) {
    // These types count activity points, so they carry the level meter. The answer also guards the
    // drawing: `Draw_effValue` shows nothing for any other type.
    return type == TYPE_VACATION_P2_CAP_FINISH || type == TYPE_ASSO_CHALLENGE_ANIME_NEWVER ||
           type == TYPE_GAMEROOM2_FINISH;
}

void SubForm::Init_effValue(int32_t type, const std::vector<std::array<int32_t, 5>>& valueAry,
                            const std::vector<std::array<int32_t, 3>>& meterAry) {
    // Starts the counter block from its first state, replacing any rows left from before. Callers
    // pass five numbers per row, and the remaining places of the wider row are zero.
    effData_ = {EFFDATASTATE_0_NONE, 0};
    effValue_.clear();
    for (const auto& row : valueAry) {
        std::array<int32_t, EFFVALUE_MAX> r{};
        std::copy(row.begin(), row.end(), r.begin());
        effValue_.push_back(r);
    }
    effMeter_.clear();
    // Of the given meters just the first is copied and later used. Types without a meter keep the
    // list empty, which the step and the drawing test before touching it.
    if (EffHasMeter(type) && !meterAry.empty()) {
        effMeter_.assign(meterAry.size(), {});
        effMeter_[0] = meterAry[0];
    }
}

int32_t SubForm::Update_effValue(int32_t type) {
    // Moves the block one frame on and returns 1 when it is finished. The call that reaches the
    // finished state still returns 0 and the next one returns 1, so owners can keep calling it and
    // compare with 1.
    int32_t& state = effData_[EFFDATA_STATE];
    int32_t& count = effData_[EFFDATA_STATECNT];
    // A state outside the table (a block never set up, a damaged one) has nothing left to show.
    if (state < EFFDATASTATE_0_NONE || state >= static_cast<int32_t>(T::EFFVALUE_ANIME.size()) ||
        state >= EFFDATASTATE_6_FINISH) {
        state = EFFDATASTATE_6_FINISH;
        return 1;
    }
    ++count;
    // A length of -1 marks a state that ends by its own condition, the gains popping up and the
    // roll-up. All other states end after their number of frames and cannot be shortened by a
    // decide.
    const int32_t length = T::EFFVALUE_ANIME[static_cast<size_t>(state)];
    bool advance = true;
    if (length != -1) {
        advance = count >= length;
    } else if (state == EFFDATASTATE_2_ADD) {
        // Gives each row its waiting time and two frames more, after which the state ends without
        // a key. A decide ends it at once.
        advance = DecidePressed(*this) || count >= static_cast<int32_t>(effValue_.size()) * EFFADD_WAIT + 2;
    } else if (state == EFFDATASTATE_4_CNTANIME) {
        const bool meter = EffHasMeter(type) && !effMeter_.empty();
        // Writes one row's new value and, for the meter's row, passes the change on to the meter.
        // The difference has to be taken before the row is overwritten. As it is relative to the
        // last shown value, calling this twice in a frame, once for the roll and once for the
        // goal, adds nothing twice.
        auto show = [&](size_t row, int32_t v) {
            auto& r = effValue_[row];
            if (meter && static_cast<int32_t>(row) == Layout()[6]) {
                auto& m = effMeter_[0];
                const int64_t delta = int64_t{v} - r[EFFVALUE_VALUE];
                m[EFFMETER_VALUE] = static_cast<int32_t>(
                    std::clamp<int64_t>(m[EFFMETER_VALUE] + delta, INT32_MIN, INT32_MAX));
                m[EFFMETER_VALUESUM] = static_cast<int32_t>(
                    std::clamp<int64_t>(m[EFFMETER_VALUESUM] + delta, INT32_MIN, INT32_MAX));
                // The meter's value is progress within a level, so after each change it is brought
                // back into range with the level adjusted. Doing it every frame lets the level
                // climb during the roll-up instead of jumping at the end.
                const auto& out = ActivityData::UpdateMeterValue(m[EFFMETER_LV], m[EFFMETER_VALUE]);
                m[EFFMETER_LV] = out[ActivityData::OUTMETER_LV];
                m[EFFMETER_VALUE] = out[ActivityData::OUTMETER_VALUE];
            }
            r[EFFVALUE_VALUE] = v;
            r[EFFVALUE_VALUE_DISP] = v;
        };
        for (size_t i = 0; i < effValue_.size(); ++i)
            show(i, RollValue(effValue_[i][EFFVALUE_VALUE_START], effValue_[i][EFFVALUE_VALUE_GOAL], count));
        // A decide, or the last allowed frame, puts every row on its goal. This bounds the roll-up
        // even if a row could not get there by itself.
        if (DecidePressed(*this) || count > EFFCNTANIME_TIME_MAX - 1)
            for (size_t i = 0; i < effValue_.size(); ++i)
                show(i, effValue_[i][EFFVALUE_VALUE_GOAL]);
        // The state ends when every row shows its goal. With no rows the condition holds at once,
        // so an empty block does not hang.
        advance = std::all_of(effValue_.begin(), effValue_.end(),
                              [](const auto& r) { return r[EFFVALUE_VALUE_DISP] == r[EFFVALUE_VALUE_GOAL]; });
    }
    if (advance) {
        // The count returns to 0 with each new state, because both the table lengths and the
        // roll-up measure time from the state's start.
        ++state;
        count = 0;
    }
    return 0;
}

void SubForm::Init_grSimpleAnime(int32_t /*type*/) {
    tempEffData_.assign(GRSIMPLE_MAX, 0);
}

int32_t SubForm::Update_grSimpleAnime(int32_t /*type*/) {
    // A record that is too short is filled with zeros and thus starts from the beginning. The
    // references below point into this list, so the resize has to come first.
    if (tempEffData_.size() < static_cast<size_t>(GRSIMPLE_MAX)) tempEffData_.resize(GRSIMPLE_MAX, 0);
    int32_t& state = tempEffData_[GRSIMPLE_STATE];
    int32_t& count = tempEffData_[GRSIMPLE_STATECNT];
    // Past the table (finished, or a damaged record) nothing is left to show.
    if (state < 0 || static_cast<size_t>(state) >= T::GR_SIMPLEANIME.size()) {
        state = static_cast<int32_t>(T::GR_SIMPLEANIME.size());
        return 1;
    }
    ++count;
    const int32_t length = T::GR_SIMPLEANIME[static_cast<size_t>(state)];
    bool advance = true;
    if (length != -1) {
        advance = count >= length;
    } else {
        // Rolls the same rows as the counter block but without a meter and without a decide to cut
        // it short. On the last allowed frame all rows are set to their goals.
        const bool out = count > EFFCNTANIME_TIME_MAX - 1;
        for (auto& r : effValue_) {
            const int32_t v = out ? r[EFFVALUE_VALUE_GOAL]
                                  : RollValue(r[EFFVALUE_VALUE_START], r[EFFVALUE_VALUE_GOAL], count);
            r[EFFVALUE_VALUE] = v;
            r[EFFVALUE_VALUE_DISP] = v;
        }
        advance = std::all_of(effValue_.begin(), effValue_.end(),
                              [](const auto& r) { return r[EFFVALUE_VALUE_DISP] == r[EFFVALUE_VALUE_GOAL]; });
    }
    if (!advance) return 0;
    ++state;
    count = 0;
    // Returns 1 already on the step that completes the last state, one call earlier than
    // `Update_effValue` reports its own end.
    return IsFinishGRSimpleAnime() ? 1 : 0;
}

// A record that was never set up counts as not finished.
bool SubForm::IsFinishGRSimpleAnime() const {
    return tempEffData_.size() >= static_cast<size_t>(GRSIMPLE_MAX) &&
           tempEffData_[GRSIMPLE_STATE] >= static_cast<int32_t>(T::GR_SIMPLEANIME.size());
}

namespace {

/// The second counter row's label: the genre icon and "<title> 開発P" of the event's title (the
/// challenge's facility for a challenge), as large as fits.
void CounterTitleLabel(const SubForm& w, ScreenGraphics& g, int32_t type, int32_t ox, int32_t y) {
    // The challenge shows the facility's name, the other events the name of the title they were
    // held with. Without either there is no label and no icon.
    const BaseGameData* kind = nullptr;
    tfw::String name(u"");
    if (type == SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER) {
        kind = ChallengeKind(w);
        if (kind != nullptr) name = kind->name_;
    } else {
        UserData& store = StoreOf(w);
        if (GameData* title = type == SubForm::TYPE_GAMEROOM2_FINISH ? store.GetGameRoomGameData()
                                                                     : store.GetVacanceGameData()) {
            kind = &title->GetBaseGameData();
            name = title->name_;
        }
    }
    if (kind == nullptr) return;
    SubForm::Draw_icon(g, ox, y - 2, SubForm::ICON_GENRE, kind->icon_);
    const tfw::String text = SubForm::LT(tfw::String(u"<0> 開発P"), name);
    // Finds the largest size from 12 down to 8 at which the text fits 96 pixels. The drawing below
    // moves smaller text down by half the difference, so size 8 sits 2 pixels lower and stays
    // level with the digits.
    const int32_t fit = PopupMessages::GetLimitFontSize(g, text, kLabelWidth, kLabelFontMax, kLabelFontMin);
    g.PushFontSize(SubForm::En() ? kLabelFontEnglish : fit);
    Text(g, text, ox + 18, y + (kLabelFontMax - fit) / 2, kTop);
    g.PopFont();
}

}  // namespace

void SubForm::Draw_effValue(ScreenGraphics& g, int32_t type) {
    if (!EffHasMeter(type)) return;
    const auto& pos = Layout();
    const int32_t ox = pos[0], oy = pos[1], lineH = pos[2], nowX = ox + pos[3], addX = ox + pos[4];
    const NumberPainter& numbers = Painters().numbers_;
    const int32_t state = effData_[EFFDATA_STATE], count = effData_[EFFDATA_STATECNT];
    const bool english = En();
    // A very large first value in English moves the value column 10 pixels to the right for the
    // rows drawn in it, so they stay aligned with each other.
    const bool wideRow0 =
        english && page_ == 2 && !effValue_.empty() && effValue_[0][EFFVALUE_VALUE_DISP] > kLargeValue;
    for (size_t i = 0; i < effValue_.size(); ++i) {
        const auto& r = effValue_[i];
        const int32_t row = static_cast<int32_t>(i);
        const int32_t y = oy + lineH * row;
        const bool meterRow = row == pos[6];
        if (row == 0) ComImageAt(g, AppDataConstants::RESCOM_IMG_RT_STR01, ox + 1, y + 1);
        if (row == 1) CounterTitleLabel(*this, g, type, ox, y);
        // The value.
        const int32_t shown = r[EFFVALUE_VALUE_DISP];
        // The sign is shown by the choice of digits, so just the magnitude is drawn. It is taken
        // in 64 bits because the lowest 32-bit number has no positive counterpart.
        const int64_t magnitude = std::llabs(int64_t{shown});
        if (english && page_ == 2 && shown > kLargeValue) {
            if (meterRow) numbers.DrawNumImage(g, kDigitsValue, magnitude, 183, y + 1, 0, kRightAnchor);
        } else {
            const int32_t x = nowX + (wideRow0 ? 10 : 0);
            numbers.DrawNumImage(g, shown < 0 ? kDigitsNegative : kDigitsValue, magnitude, x, y + 1, 0,
                                 kRightAnchor);
        }
        // The gain, popping up row by row while the gains are added.
        const int32_t add = r[EFFVALUE_ADD];
        if (state >= EFFDATASTATE_2_ADD && add != 0) {
            bool visible = true;
            int32_t hop = 0;
            if (state == EFFDATASTATE_2_ADD) {
                // Each row's gain appears a fixed wait after the one above and hops once along a
                // parabola. A negative time means its turn has not come. In the later states all
                // nonzero gains stay in place without hopping.
                const int32_t since = count - EFFADD_WAIT * row;
                visible = since >= 0;
                if (visible && since < EFFADD_JAMP_TIME)
                    hop = static_cast<int32_t>(
                        GameUtil::GetParabolaValue(EFFADD_JAMP_DIS, EFFADD_JAMP_TIME, since));
            }
            if (visible) {
                if (add > 0)
                    numbers.Draw_plusValue(g, addX, y + 1 - hop, add, kDigitsGain, kRightAnchor);
                else
                    numbers.Draw_minusValue(g, addX, y + 1 - hop, std::llabs(int64_t{add}), kDigitsNegative,
                                            kRightAnchor);
            }
        }
        // The activity meter beside its row.
        if (meterRow && !effMeter_.empty()) {
            const auto& m = effMeter_[0];
            const int32_t lv = m[EFFMETER_LV];
            // The bar needs the underlying graphics object and is left out when there is none. The
            // level beside it is still drawn, and at the highest level a picture takes the place
            // of the number.
            if (tfw::ui::Graphics* native = g.Native())
                UserData::Draw_activityBar(*native, 88, y + 1, m[EFFMETER_VALUE], 0,
                                           ActivityData::GetNextLvUpValue(lv));
            ComImageAt(g, AppDataConstants::RESCOM_IMG_WND_LV, english ? 51 : 54, y + 2);
            if (lv >= ActivityData::ACTLV_MAX)
                ComImageAt(g, AppDataConstants::RESCOM_IMG_WND_MAX, 67, y + 3);
            else
                numbers.DrawNumImage(g, kDigitsLevel, lv, 75, y + 1, 0, kCentreAnchor);
        }
    }
}

// ---- The window animation states ----------------------------------------------------------------------

namespace {

/// The challenge's shown score after step `n` of a play lasting `time` steps: one point a step
/// while that reaches the target by the last checkpoint (5/7 of the play), larger steps otherwise.
int32_t CountUpScore(int32_t shown, int32_t goal, int32_t n, int32_t time) {
    if (shown >= goal) return shown;
    // With a play of 70 steps the checkpoint is step 50. A goal of 30 counts up by one per step; a
    // goal of 500 needs 500 / 49 + 1 = 11 on the first step. The step size is worked out anew each
    // time from what is left.
    const int32_t checkpoint = 5 * time / 7;
    const int32_t d = n < checkpoint ? checkpoint - n : time - n;
    if (int64_t{d} + shown >= goal) return shown + 1;
    // When no steps remain the score is set to its goal, so the play cannot end on a partial
    // score. The added 1 in the step size makes up for the rounded-down division, and the minimum
    // stops it from overshooting.
    if (d < 1) return goal;
    const int64_t step = std::max<int64_t>(1, (int64_t{goal} - shown) / d + 1);
    return static_cast<int32_t>(std::min<int64_t>(goal, shown + step));
}

}  // namespace

// Gives the state lengths of a window type. A type without an animation gets an empty table, which
// the step takes as finished on its first call.
std::span<const int32_t> SubForm::AnimeTable(int32_t type) {
    switch (type) {
        case TYPE_DEVEL_NV_ANIME:
            return ANIME_GAMEDEVEL;
        case TYPE_DEVEL_NV_ANIME_ITEM:
            return ANIME_GAMEDEVEL_ITEM;
        case TYPE_ASSO_CHALLENGE_ANIME_NEWVER:
            return ANIME_HIGHSCORE_CHALLENGE_NEWVER;
        case TYPE_GETGUEST_CAP_FINISH:
        case TYPE_GETGUEST_POPULAR_BUILD:
            return ANIME_ACTLVUP_GETGUEST;
        case TYPE_BEFRIEND_ACTIVITY:
            return ANIME_ACTLVUP_BEFRIEND;
        default:
            return {};
    }
}

void SubForm::Init_anime(int32_t /*type*/) {
    animeData_.assign(ANIME_MAX, 0);
}

// State and count are changed together, because the lengths in the table count from the start of
// each state. Setting the state alone would let the next one inherit the time already passed.
void SubForm::ChangeAnimeState(int32_t state) {
    if (animeData_.size() < static_cast<size_t>(ANIME_MAX)) animeData_.resize(ANIME_MAX, 0);
    animeData_[ANIME_STATE] = state;
    animeData_[ANIME_STATECNT] = 0;
}

bool SubForm::Update_anime(int32_t type) {
    // The record is brought to full size before references into it are taken. Later calls to
    // `ChangeAnimeState` then need no resize, so the references stay valid throughout this
    // function.
    if (animeData_.size() < static_cast<size_t>(ANIME_MAX)) animeData_.resize(ANIME_MAX, 0);
    int32_t& state = animeData_[ANIME_STATE];
    int32_t& count = animeData_[ANIME_STATECNT];
    if (state == ANIMESTATE_FINISH) return true;
    const std::span<const int32_t> table = AnimeTable(type);
    // A state the table does not reach (a damaged record, a type without a table) has nothing
    // left to play.
    if (state < 0 || static_cast<size_t>(state) >= table.size()) {
        ChangeAnimeState(ANIMESTATE_FINISH);
        return true;
    }
    count = Advance(count);
    // A length of -1 means the state does not end by time. For the item window it is replaced
    // below by the running time of the item's own effects, which are also moved on here.
    int32_t time = table[static_cast<size_t>(state)];
    if (type == TYPE_DEVEL_NV_ANIME_ITEM && time == -1) {
        // The item throw and the rise last as long as their effects.
        if (state == ANIMESTATE_GAMEDEVELITEM_01_THROW) {
            Update_animeGameDevelItemThrow_itemThrow(count);
            time = GetAnimeGameDevelItemThrow_allTime();
        } else {
            Update_animeGameDevelItemUp(count);
            time = GetAnimeGameDevelItemUp_allTime();
        }
    }
    const bool over = time != -1 && count >= time;
    // Every third state from the first play on is a challenger's play. The waiting state after the
    // ninth also fits the pattern but gives a fourth seat, which the test against the number of
    // challengers turns away.
    if (type == TYPE_ASSO_CHALLENGE_ANIME_NEWVER && (state - ANIMESTATE_HSC2_11_PLAY) % 3 == 0) {
        const size_t c = static_cast<size_t>((state - ANIMESTATE_HSC2_11_PLAY) / 3);
        if (c < static_cast<size_t>(kHscChallengers) && hscValue_.size() >= (c + 1) * kHscRow) {
            int32_t& shown = hscValue_[c * kHscRow + kHscDisp];
            // The score is advanced before the end of the state is acted on. On the final step no
            // time remains, so the shown score is set to its goal before the next state displays
            // it.
            shown = CountUpScore(shown, hscValue_[c * kHscRow + kHscDispGoal], count, time);
        }
    }
    if (!over) return false;
    if (static_cast<size_t>(state) + 1 >= table.size()) {
        // Finished: the steps of the last state stay counted.
        state = ANIMESTATE_FINISH;
        return true;
    }
    // The next state starts on the following call with its count at 0. The result is true only
    // when the whole animation is over, not when a single state ends.
    ChangeAnimeState(state + 1);
    return false;
}

}  // namespace game
