// The window family of activity plans and vacations, high-score challenges and the store rank-up:
// the set-up and steps of types 43 to 47 and 60 to 70, the drawing of 43, 47 and 60 to 63, the
// participant draw, the challengers' favour lists and scores.
//
// Types 61, 65, 67 and 68 are event-progress windows: their confirmations and the run of 67 step
// through the event-progress family.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "app/Canvas.h"
#include "app/TouchOption.h"
#include "draw/Graphics.h"
#include "gamedata/ActivityData.h"
#include "gamedata/AppDataTables.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/ItemData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/RankUpTerm.h"
#include "gamedata/TableAccess.h"
#include "localisation/Language.h"
#include "screen/GameView.h"
#include "screen/GameWindowMakers.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/ScriptWorld.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/UserData.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;
using G = tfw::ui::Graphics;

namespace {

constexpr int32_t kLeftTop = G::ANCHOR_LEFT | G::ANCHOR_TOP;
constexpr int32_t kRightTop = G::ANCHOR_RIGHT | G::ANCHOR_TOP;
constexpr int32_t kCentreTop = G::ANCHOR_CENTER | G::ANCHOR_TOP;

// Lists: the plan list and the challenge list show 5 rows of 22 pixels, the vacation top 6 of 19.
constexpr int32_t kPlanRows = 5, kPlanRowY = 89, kPlanRowPitch = 22, kRowX = 23, kRowW = 191, kRowH = 17;
constexpr int32_t kVacationRows = 6, kVacationRowPitch = 19;
// The vacation window (43): its two plates (title, participants) like the game room's, the lower
// box with the explanation and the cost, and the buttons.
constexpr int32_t kVacationW = 220, kVacationH = 196;
// The four numbers of each box go to DrawBox in this order. The lower box starts at 145, two
// pixels below the 143 where the upper one stops, so moving either edge means moving its neighbour
// too.
constexpr std::array<int32_t, 4> kVacationBox{17, 56, 223, 143}, kVacationLowerBox{20, 145, 219, 199};
constexpr std::array<int32_t, 3> kVacationFaces{36, 204, 54};
// Plate j is drawn at 73 + 40 * j, so the title plate is at 73 and the participants plate at 113.
// With plates 38 high, that pitch leaves two pixels between them.
constexpr int32_t kVacationRowY = 73, kVacationPlatePitch = 40, kVacationButtonsY = 213;
// The label picture is chosen as kRowLabel + j, so image 346 belongs to the title row and 347 to
// the participants row; the two pictures have to stay next to each other.
constexpr int32_t kPlate = 348, kPlateOn = 349, kRowLabel = 346, kCountMark = 265, kPlateX = 24, kPlateW = 191,
                  kPlateH = 38;
constexpr int32_t kDigits16 = 16, kAuraSet = 5, kAuraImage = 10;
// The title's machine at the plate's right end, its foot near the plate's lower edge.
constexpr int32_t kMachineX = 185, kMachineBase = 34;
// The vacation top (63): each row's season icon before its name, centred in the row.
constexpr int32_t kSeasonIconX = 30;
// Caps the participant draw, and the plate is laid out for it: people stand 16 pixels apart from x
// 100, so the seventh is at 196, still inside the plate that ends at 24 + 191 = 215.
constexpr int32_t kParticipantsMax = 7;

// Soft labels.
constexpr int32_t kSoftOmakase = 54, kSoftSwitch = 18;

// Game events.
constexpr int32_t kEvMoney = 7, kEvHearts = 8, kEvNoClerk = 16, kEvNoActivity = 19, kEvVacationFirst = 32,
                  kEvRankUpFew = 45, kEvRankUpThree = 46, kEvRankUpCelebrate = 47, kEvRankUpBase = 48,
                  kEvRankUpTop = 53, kEvRankTop = 54, kEvTermBase = 55, kEvTermBase2 = 148,
                  kEvInPreparation = 72,
                  kEvNoParticipant = 93, kEvOneParticipant = 120, kEvHscTop = 123, kEvThreePreparing = 155;
// Popups.
constexpr int32_t kPopupActivityFound = 5, kPopupValue = 18;
// Sounds.
constexpr int32_t kJingleFinish = 7, kSeBonus = 21, kBgmEvent = 4;
// Frame numbers of the result windows. A confirm press before frame 40 sets frame_ to 40 instead
// of closing. The bonus sound is tested on exactly frame 41, one past that jump, so skipping the
// presentation does not jump over the sound. Keep kBonusSe above kFinishPresentation.
constexpr int32_t kFinishPresentation = 40, kBonusSe = 41;
/// At most this many activities prepare at once.
constexpr int32_t kPreparingMax = 3;

// Uses the window's own application pointer when it has one and the singleton otherwise. The steps
// dereference the result without a test.
AppData* App(SubForm& w) {
    return w.apdat_ != nullptr ? w.apdat_ : AppData::GetInstance();
}

String StoreName() {
    // Peek may give null, and there may be no save yet; both cases yield a text without a name, so
    // event calls can pass the result on without checking.
    AppData* ad = AppData::Peek();
    if (ad == nullptr || !ad->save_) return String(u"");
    return ad->save_->strs->at(AppData::SAVES_NAME);
}

String Num(int64_t v) {
    return String::FromUtf8(std::to_string(v));
}

String Lt(const String& text) {
    return tfw::Language::TranslateText(text, true);
}

/// The row of that id, or null (no table, or an id outside it: a challenge naming a kind the
/// pack lacks shows and scores nothing rather than failing the window).
template <class Row>
Row* RowOrNull(RowList<Row>* rows, int32_t id) {
    // The negative test stands before the cast because a negative id turned into size_t would
    // become a huge number. The pointer still belongs to the table, and it is null when the slot
    // itself is empty, so callers have to test it even for an id inside the range.
    if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size()) return nullptr;
    return (*rows)[static_cast<size_t>(id)].get();
}

void Popup(int32_t id, const String& text) {
    ScriptWorld::Current().AddPopupMessage(id, text);
}

/// A window opened earlier has closed (its answer is in `result_`).
bool Closed(const std::shared_ptr<SubForm>& w) {
    // Not being alive is not enough: a window that was just pushed can still be in kNew mode, and
    // without the last test its owner would read result_ before the player had answered anything.
    return w && !w->IsAlive() && w->GetProcessMode() != tfw::FormBase::kNew;
}

/// Cursor moves with wrap-around over n rows, the view keeping it among `rows` visible ones.
bool MoveCursor(tfw::Canvas& canvas, int32_t n, int32_t rows, int32_t& select, int32_t& scroll) {
    // An empty list returns before the modulo, which would divide by zero, and leaves the cursor
    // and the view as they were.
    if (n <= 0) return false;
    bool moved = false;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_UP)) {
        // Adding n first keeps the value from going negative: with n = 5 and select = 0 this gives
        // (5 + 0 - 1) % 5 = 4, the last row. Up is tested first, so a frame with both keys moves
        // up.
        select = (n + select - 1) % n;
        moved = true;
    } else if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) {
        select = (select + 1) % n;
        moved = true;
    }
    // The clamp also runs when no key was pressed, so a cursor left beyond the end of a list that
    // has become shorter is pulled back before it is used as an index.
    select = std::clamp(select, 0, n - 1);
    // The view moves just far enough to hold the cursor. With 5 visible rows and scroll 0, select
    // 6 gives scroll 6 - 4 = 2, so rows 2 to 6 show; wrapping back to row 0 sets scroll to 0.
    if (select < scroll) scroll = select;
    if (select >= scroll + rows) scroll = select - (rows - 1);
    return moved;
}

tfw::Canvas& CanvasOf(SubForm& w) {
    return *(w.canvas_ != nullptr ? w.canvas_ : tfw::Canvas::GetInstance());
}

template <class Row>
std::vector<Row*> RowsOf(RowList<Row>* list) {
    // Empty slots are left out, so a position in the result is not a table id; use the row's own
    // id_ for that. The pointers are borrowed from the table and are good only as long as its rows
    // live.
    std::vector<Row*> out;
    if (list == nullptr) return out;
    for (auto& row : *list)
        if (row) out.push_back(row.get());
    return out;
}

/// The season of a month index: 0 spring (2-4), 1 summer (5-7), 2 autumn (8-10), 3 winter.
int32_t Season(int32_t month) {
    // Everything outside the three ranges counts as winter: months 11, 0 and 1, and also the 0
    // that GameMonthIndex returns when there is no save.
    if (month >= 2 && month <= 4) return 0;
    if (month >= 5 && month <= 7) return 1;
    if (month >= 8 && month <= 10) return 2;
    return 3;
}

/// The activity flag of a season's vacation events (autumn has none).
int32_t SeasonFlag(int32_t season) {
    // Zero means that the season has no events. Init_vacationEventSelectCommon tests for it
    // explicitly, so in autumn its list stays empty and the window closes itself.
    switch (season) {
        case 0: return ActivityData::FLAG_VACATION_SPRING;
        case 1: return ActivityData::FLAG_VACATION_SUMMER;
        case 3: return ActivityData::FLAG_VACATION_WINTER;
        default: return 0;
    }
}

int32_t GameMonthIndex() {
    AppData* ad = AppData::Peek();
    if (ad == nullptr || !ad->save_ || !ad->save_->ints) return 0;
    return ad->save_->ints->at(AppData::SAVEI_MONTH);
}

int32_t Sat(int64_t v) {
    // Clamps instead of letting the cast cut bits off: a sum of 3,000,000,000 becomes
    // 2,147,483,647 and not a negative number. Totals are therefore added up in 64 bits and
    // narrowed once at the end.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---- Start-up ---------------------------------------------------------------------------------------

void SubForm::RegisterPlan() {
    // The maker turns a request into a window of the requested type and hands it to a form
    // manager, which takes over the shared pointer. It answers false when there is no application
    // data. A request for a window above the screen goes to the game form if that exists, and
    // otherwise falls through to the application's own stack.
    auto make = [](const GameWindowRequest& r) {
        AppData* ad = AppData::Peek();
        if (ad == nullptr) return false;
        auto form = std::make_shared<SubForm>(r.type);
        // Rows are owned by their tables; the request only names them.
        form->activityData_ = const_cast<ActivityData*>(r.activity);
        if (r.aboveScreen && ad->frmGame_) return ad->frmGame_->Push(std::move(form));
        return ad->Push(std::move(form));
    };
    // One maker serves both types, because it reads the type from the request and not from the
    // registration.
    GameWindowMakers::Set(TYPE_APLAN_TOP_FINISH, make);
    GameWindowMakers::Set(TYPE_VACATION_TOP, make);
}

// ---- Set-up ------------------------------------------------------------------------------------------

bool SubForm::InitPlan() {
    // Set-up chosen by window type. Some cases call Pop() during set-up, when there is nothing to
    // list or no higher rank, and still return true, so true says that the type was dealt with and
    // not that the window stays open.
    switch (type_) {
        case TYPE_VACATION_P2_CAP:
            if (udat_ != nullptr) udat_->GetVacanceGameData();
            return true;
        case TYPE_VACATION_P2_CAP_FINISH:
            Init_eventCommon(type_);
            App(*this)->PlayBgm(kBgmEvent);
            return true;
        case TYPE_APLAN_TOP_NEWVER:
            Init_activitySelectCommon(type_);
            return true;
        case TYPE_APLAN_TOP_NEWVER_P2:
        case TYPE_ASSO_CHALLENGE:
        case TYPE_ASSO_CHALLENGE_BONUS:
            Init_eventCommon(type_);
            return true;
        case TYPE_VACATION_TOP:
            Init_vacationEventSelectCommon(type_);
            return true;
        case TYPE_ASSO_CHALLENGE_TOP:
            Init_hscTopSelectCommon(type_);
            return true;
        case TYPE_ASSO_CHALLENGE_P2: {
            // Without a challenge or a store, the set-up stops here and the challenger places keep
            // what they held before.
            if (hscData_ == nullptr || udat_ == nullptr) return true;
            std::vector<GuestData*> list;
            SetHscGuestFavorList(list, *hscData_);
            // The list comes sorted by favour, highest first, so places 0 to 2 get the three
            // keenest guests. A place nobody fills holds -1, which Init_hscValue skips and leaves
            // at zero.
            for (size_t c = 0; c < 3; ++c) udat_->hscGuestAry_[c] = c < list.size() ? list[c]->id_ : -1;
            // Has to follow the loop above, since the scores are rolled for the ids standing in
            // hscGuestAry_ at this moment.
            Init_hscValue();
            value1_ = 1;
            return true;
        }
        case TYPE_ASSO_CHALLENGE_ANIME_NEWVER:
            // The first and third places change over before the scores are rolled again; swapping
            // afterwards would leave scores with the wrong guests. Update_highScoreChallenge plays
            // place 0 first, so places filled with favours 50, 40 and 30 now play as 30, 40, 50,
            // the keenest guest last.
            if (udat_ != nullptr) std::swap(udat_->hscGuestAry_[0], udat_->hscGuestAry_[2]);
            Init_eventCommon(type_);  // the scores again, then the animation
            App(*this)->PlayBgm(kBgmEvent);
            return true;
        case TYPE_AS_RANKUP_TOWN:
            if (udat_ == nullptr) return true;
            // At the top rank there is nothing to raise, so the window reports that and closes
            // before rankUpFrom_ is set or any condition is evaluated.
            if (udat_->nowRank_ >= RankUpTerm::RANK_MAX) {
                App(*this)->ExecEvent(kEvRankTop, StoreName(), nullptr);
                Pop();
                return true;
            }
            // Remembers the rank this window was opened for. The confirm step compares it with the
            // store's current rank, so one window cannot raise the store twice, and the conditions
            // are checked against the rank that was shown.
            rankUpFrom_ = udat_->nowRank_;
            RankUpTerm::ChRankUpTerm(rankUpFrom_);
            return true;
        case TYPE_AS_RANKUP_TOWN_ANIME: {
            // The found guests and clerks, each shuffled.
            ary2.clear();
            ary3.clear();
            // Only found people are collected, and the two lists differ in kind: ary2 holds
            // entries that point to guest rows, while ary3 holds plain clerk ids. Readers have to
            // treat them accordingly.
            for (GuestData* g : RowsOf(GameTables::Current().guestData_)) {
                if (g->state_ != GuestData::STATE_FINDED) continue;
                if (g->charaType_ == GuestData::CHARATYPE_GUEST) ary2.emplace_back(g);
                if (g->charaType_ == GuestData::CHARATYPE_CLERK) ary3.push_back(g->id_);
            }
            // Each position changes places with a randomly chosen one. Swapping keeps the list
            // complete, with nobody lost or doubled, and for an empty list the loop body does not
            // run, so Random is not asked for a number out of zero.
            for (size_t i = 0; i < ary2.size(); ++i)
                std::swap(ary2[i], ary2[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(ary2.size())))]);
            for (size_t i = 0; i < ary3.size(); ++i)
                std::swap(ary3[i], ary3[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(ary3.size())))]);
            // page_ counts the stages of the animation. value1_ counts frames from the jingle
            // onwards and, unlike frame_, is not reset when the stage changes.
            page_ = 0;
            value1_ = 0;
            return true;
        }
        default:
            return true;
    }
}

void SubForm::Init_activitySelectCommon(int32_t /*type*/) {
    // Builds the list of activities on offer: the found, displayable, unfinished ones first, then
    // two corrections for recruiting and for extending the store. The list is gathered in a local
    // vector and copied into ary1 at the end, so the corrections can still add and remove rows.
    ary1.clear();
    std::vector<ActivityData*> rows = RowsOf(GameTables::Current().activityData_);
    std::vector<ActivityData*> list;
    for (ActivityData* a : rows)
        if (a->Check(ActivityData::FLAG_TESTDISP) && a->state_ == ActivityData::STATE_FINDED &&
            a->actState_ != ActivityData::ACTSTATE_FINISH)
            list.push_back(a);
    // Finds the first row in table order with the given effect root, whatever its state. It
    // searches all rows and not the filtered list, because the extension may have to be brought
    // back after it was finished.
    auto firstOfRoot = [&](int32_t root) -> ActivityData* {
        for (ActivityData* a : rows)
            if (a->effect_[ActivityData::EFFECTIDX_ROOT] == root) return a;
        return nullptr;
    };
    // While the store employs no clerk, the recruiting activity is taken off the list altogether.
    // The other obstacle, IsAbleClerkRecruit, leaves it listed in grey and is answered when it is
    // chosen.
    if (GuestData::GetEmployClerkNum() == 0)
        if (ActivityData* recruit = firstOfRoot(ActivityData::EFFECTROOT_CLERKRECRUIT))
            std::erase(list, recruit);
    // The extension can be carried out repeatedly. With extendNum_ 1 and extendAbleNum_ 3 it is
    // offered again even if it had been finished, by setting it back to found and not yet started.
    // If it is already in the list, for instance while preparing, its state is left alone, so its
    // progress is not lost.
    if (ActivityData* ext = firstOfRoot(ActivityData::EFFECTROOT_EXTENSION); ext != nullptr && udat_ != nullptr) {
        if (std::find(list.begin(), list.end(), ext) == list.end() && udat_->extendNum_ < udat_->extendAbleNum_) {
            ext->ChangeState(ActivityData::STATE_FINDED);
            ext->ChangeActState(ActivityData::ACTSTATE_YET);
            list.push_back(ext);
        }
        // Comes after the step that adds the extension and overrules it: once there are as many
        // extensions as EXTEND_DATA has entries, no further one is listed.
        if (udat_->extendNum_ >= static_cast<int32_t>(UserData::EXTEND_DATA.size())) std::erase(list, ext);
    }
    for (ActivityData* a : list) ary1.emplace_back(a);
    // An empty list shows its event and closes the window at once, so the steps and the drawing
    // rarely meet an empty ary1; they still guard against it.
    if (ary1.empty()) {
        App(*this)->ExecEvent(kEvNoActivity, StoreName(), nullptr);
        Pop();
    }
}

void SubForm::Init_vacationEventSelectCommon(int32_t /*type*/) {
    ary1.clear();
    // An event is listed when it has been found, is a vacation event, belongs to the current
    // season and asks for no higher rank than the store has. Without a store the rank counts as 0.
    const int32_t flag = SeasonFlag(Season(GameMonthIndex()));
    const int32_t rank = udat_ != nullptr ? udat_->nowRank_ : 0;
    for (ActivityData* a : RowsOf(GameTables::Current().activityData_))
        if (a->state_ != ActivityData::STATE_UNFINDED && a->Check(ActivityData::FLAG_VACATION) &&
            a->appearRank_ <= rank && flag != 0 && a->Check(flag))
            ary1.emplace_back(a);
    if (ary1.empty()) {
        AppDataTables::LogOut(String(u"vacation: no event this season"));
        Pop();
    }
}

void SubForm::Init_hscTopSelectCommon(int32_t /*type*/) {
    // Fills three lists that run in parallel: ary1 has the open challenges, arys the guests of
    // each challenge in favour order, and ary2 the two sums of its best three. Entry i of each
    // belongs to challenge i, so none of them may be sorted or filtered alone.
    ary1.clear();
    ary2.clear();
    arys.clear();
    for (HscData* h : RowsOf(GameTables::Current().hscData_))
        if (h->state_ == HscData::STATE_FINDED) ary1.emplace_back(h);
    // Returns at once after Pop(), with the two companion lists still empty to match ary1.
    if (ary1.empty()) {
        AppDataTables::LogOut(String(u"high-score challenge: none open"));
        Pop();
        return;
    }
    auto* kinds = GameTables::Current().baseGameData_;
    for (const WindowListEntry& e : ary1) {
        HscData& h = *e.As<HscData>();
        std::vector<GuestData*> list;
        SetHscGuestFavorList(list, h);
        const BaseGameData* kind = RowOrNull(kinds, h.game_);
        // A challenge whose kind of game has no row falls back to parameter 0, so the list can
        // still be shown.
        const int32_t p = kind != nullptr ? kind->GetHscNeedParamId() : 0;
        int64_t favour = 0, ability = 0;
        // Adds up the first three guests, or fewer if there are fewer. Favours of 50, 40, 30 and
        // 20 give 120, as the fourth does not take part.
        for (size_t i = 0; i < list.size() && i < 3; ++i) {
            favour += list[i]->GetGameFavor(h.game_);
            ability += list[i]->GetParam(p);
        }
        WindowList page;
        for (GuestData* g : list) page.emplace_back(g);
        arys.push_back(std::move(page));
        ary2.push_back(WindowListEntry::Numbers({Sat(favour), Sat(ability)}));
    }
}

// ---- The participant draw ---------------------------------------------------------------------------

int64_t SubForm::VacationCost(const std::vector<GuestData*>& members) const {
    // The price is the activity's own cost, plus the chosen title's joining cost, plus the joining
    // cost of each member: 1000 for the event, 200 for the title and members at 50 and 70 make
    // 1320. The draw, the confirm step and the display all use this sum, so they agree. It is 64
    // bits wide, and callers compare it with INT32_MAX before paying.
    int64_t cost = activityData_ != nullptr ? activityData_->GetCost() : 0;
    if (udat_ != nullptr)
        if (const GameData* title = udat_->GetVacanceGameData()) cost += title->GetActivityJoinCost();
    for (const GuestData* g : members) cost += g->GetActivityJoinCost();
    return cost;
}

void SubForm::Proc_activityCapListSuffle() {
    // Draws a random group of participants into the store's activityCapList_. Two kinds of window
    // use it: the game room pays in hearts with GetGRCost, and the others pay in money with
    // VacationCost.
    if (udat_ == nullptr) udat_ = UserData::GetInstance();
    UserData& store = *udat_;
    const bool room = type_ == TYPE_GAMEROOM2_TOP || type_ == TYPE_GAMEROOM2_SELE_GUEST;
    // The old group is dropped before anything else, so a draw without candidates leaves the list
    // empty and not unchanged.
    store.activityCapList_.RemoveAllElements();
    if (room) store.GetGameRoomGameData();
    struct Candidate {
        GuestData* row;
        int32_t weight;
    };
    std::vector<Candidate> all;
    int64_t full = 0;
    for (GuestData* g : RowsOf(GameTables::Current().guestData_)) {
        if (g->state_ != GuestData::STATE_FINDED ||
            (g->charaType_ != GuestData::CHARATYPE_GUEST && g->charaType_ != GuestData::CHARATYPE_CLERK))
            continue;
        // People who have not joined the game room yet get three times the weight of those who
        // have. With one who has joined and two who have not, the total is 10 + 30 + 30 = 70, so
        // the first is drawn with a chance of 1 in 7 and each of the others with 3 in 7.
        g->tempPoint_ = g->isJoinGameRoom_ ? 10 : 30;
        all.push_back({g, g->tempPoint_});
        full += g->tempPoint_;
    }
    // No weight means no candidate, and a random number out of zero must not be asked for.
    if (full <= 0) {
        AppDataTables::LogOut(String(u"participant draw: no candidate"));
        return;
    }
    const size_t n = std::min<size_t>(all.size(), kParticipantsMax);
    std::vector<GuestData*> members;
    // Up to ten attempts. The first nine stay within the budget and count only if at least two
    // people fit in; the tenth ignores the price, so a poor store still gets a group. Such a group
    // may cost more than the store owns, and for vacations the payment check on confirming refuses
    // it. With a single candidate all ten passes run and one person is left.
    for (int32_t pass = 0; pass < 10; ++pass) {
        members.clear();
        // Every attempt starts from a full copy, because the pool loses each person as they are
        // picked; that is what keeps anyone from being drawn twice.
        std::vector<Candidate> pool = all;
        int64_t remaining = full;
        const int64_t budget = room ? store.heartNum_ : store.GameMoney();
        while (members.size() < n && remaining > 0) {
            // A weighted pick: the random number walks along the weights until it fits into one.
            // With weights 10, 30, 30 and r = 45, the first step leaves 35, the second leaves 5,
            // and 5 is below 30, so index 2 is picked. The bound k + 1 < pool.size() keeps k on a
            // real entry.
            int32_t r = GameUtil::Random(Sat(remaining));
            size_t k = 0;
            for (; k + 1 < pool.size() && r >= pool[k].weight; ++k) r -= pool[k].weight;
            GuestData* picked = pool[k].row;
            // The price is computed for the group including the new person. If it goes over the
            // budget, the attempt ends without that person; no cheaper one is tried in their
            // place.
            if (pass < 9) {
                std::vector<GuestData*> with = members;
                with.push_back(picked);
                int64_t cost = 0;
                if (room) {
                    for (const GuestData* g : with) cost += g->GetGRCost();
                } else {
                    cost = VacationCost(with);
                }
                if (cost > budget) break;
            }
            members.push_back(picked);
            // The total has to shrink together with the pool. Otherwise later numbers could lie
            // beyond the remaining weights, and the last entry would be favoured.
            remaining -= pool[k].weight;
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
        }
        if (members.size() >= 2) break;
    }
    // The store's list is filled only after the last attempt, so groups that were given up do not
    // appear in it.
    for (GuestData* g : members) store.activityCapList_.AddElement(g);
}

void SubForm::UpdateQuestGatherList() {
    // Lists the ids of the held guests, followed by one entry of -1 that stands for no guest.
    // Without a store the list stays fully empty, without even that last entry.
    ary1.clear();
    if (udat_ == nullptr) return;
    for (GuestData* g : udat_->tHoldList_.List())
        if (g != nullptr) ary1.push_back(WindowListEntry::Number(g->id_));
    ary1.push_back(WindowListEntry::Number(-1));
}

// ---- High-score challengers -------------------------------------------------------------------------

void SubForm::SetHscGuestFavorList(std::vector<GuestData*>& out, const HscData& hsc) {
    // Rebuilds out from scratch: all found guests, ordered by their favour for this challenge's
    // game, highest first. Clerks are left out. The pointers belong to the guest table.
    out.clear();
    const std::vector<GuestData*> rows = RowsOf(GameTables::Current().guestData_);
    for (GuestData* g : rows)
        if (g->state_ == GuestData::STATE_FINDED && g->charaType_ == GuestData::CHARATYPE_GUEST) out.push_back(g);
    // When fewer than three guests have been found, rows from the start of the table fill up the
    // places whatever their state. The result falls short of three only if the table itself does.
    for (size_t i = 0; out.size() < 3 && i < rows.size(); ++i) out.push_back(rows[i]);
    // The game's exchange sort: equal favours are never swapped.
    for (size_t i = 0; i + 1 < out.size(); ++i)
        for (size_t j = out.size() - 1; j > i; --j)
            if (out[i]->GetGameFavor(hsc.game_) < out[j]->GetGameFavor(hsc.game_)) std::swap(out[i], out[j]);
}

int32_t SubForm::HscValue(int32_t c, int32_t k) const {
    // The values lie in one flat array with HSC_MAX entries per challenger, so value k of
    // challenger 2 is at 2 * HSC_MAX + k. Any index out of range, or an array that has not been
    // set up, reads as 0, which lets callers ask before the scores exist.
    const size_t i = static_cast<size_t>(c) * HSC_MAX + static_cast<size_t>(k);
    return c >= 0 && c < 3 && k >= 0 && k < HSC_MAX && i < hscValue_.size() ? hscValue_[i] : 0;
}

void SubForm::Init_hscValue() {
    // Rolls the scores of the three challengers. The table is cleared and given its full size
    // before the checks, so it has a valid shape even when the challenge or the store is missing.
    hscValue_.assign(static_cast<size_t>(3 * HSC_MAX), 0);
    if (hscData_ == nullptr || udat_ == nullptr) return;
    const BaseGameData* kind = RowOrNull(GameTables::Current().baseGameData_, hscData_->game_);
    const int32_t p = kind != nullptr ? kind->GetHscNeedParamId() : 0;
    const int32_t target = hscData_->GetPurposValue();
    auto* guests = GameTables::Current().guestData_;
    int64_t sum = 0;
    for (int32_t c = 0; c < 3; ++c) {
        const int32_t id = udat_->hscGuestAry_[static_cast<size_t>(c)];
        const GuestData* g = id >= 0 ? RowOrNull(guests, id) : nullptr;
        auto at = [&](int32_t k) -> int32_t& { return hscValue_[static_cast<size_t>(c * HSC_MAX + k)]; };
        // An empty or unknown place keeps its zeros and adds nothing to the team's sum.
        if (g == nullptr) continue;
        const int32_t a = GameUtil::ConvertGameEva(g->GetParam(p));
        const int32_t f = g->GetGameFavor(hscData_->game_);
        // The luck is a tenth of the ability either way. With ability 120 and favour 30, m is 12
        // and r runs from 0 to 23, so the value handed on lies between 150 - 12 = 138 and 150 + 11
        // = 161. The minimum of 1 keeps some luck for abilities below 10 and keeps Random's range
        // above zero.
        const int32_t m = std::max(1, a / 10);
        const int32_t r = GameUtil::Random(Sat(int64_t{2} * m));
        int32_t score = HscData::GetHighScoreValue(Sat(int64_t{a} + f + r - m));
        // An aura raises the score to 170 percent, so 200 becomes 340, and marks the challenger as
        // on fire. The product is formed in 64 bits so that a high score does not overflow before
        // the division.
        if (g->IsAura()) {
            score = Sat(int64_t{score} * 170 / 100);
            at(HSC_IS_FIRE) = 1;
        }
        // The shown score starts at 0, while the goal already holds the final one.
        // IsAchieveHighScore adds up the shown values, so the result is not given away before they
        // have risen.
        at(HSC_DISP) = 0;
        at(HSC_DISPGOAL) = score;
        at(HSC_GOAL) = score;
        at(HSC_CONDITION) = 1;
        at(HSC_FUKIDASHI_START) = GameUtil::Random(static_cast<int32_t>(HSCFUKIDASHI_STR.size()));
        // The closing remark depends on the percentage of the whole target that this one
        // challenger reached: 40 and up is group 0, 20 to 39 is group 1, below 20 is group 2. For
        // a target of 600, a score of 240 gives 40 and group 0, while 239 is cut down to 39 and
        // group 1. A target of zero or less counts as 100 percent and avoids the division.
        const int64_t q = target > 0 ? int64_t{score} * 100 / target : 100;
        const int32_t group = q > 39 ? 0 : q < 20 ? 2 : 1;
        at(HSC_FUKIDASHI_END_DATA) = group;
        // Each group has its own number of remarks, so the index has to be drawn from the count of
        // the group just chosen.
        at(HSC_FUKIDASHI_END_INDEX) = GameUtil::Random(HSCFUKIDASHI_END_NUM[static_cast<size_t>(group)]);
        sum += score;
    }
    // The comment judges the team's sum and not a single score. It is stored in a static member of
    // HscData, so it is shared between windows, and each new roll replaces it.
    HscData::HSC_COMMENTINDEX = HscData::GetCommentIndex(Sat(sum), target, GameUtil::Random(60));
}

bool SubForm::IsAchieveHighScore(const HscData* hsc) const {
    // A non-zero CH_HSC_OK counts every challenge as achieved, ahead of any other check. Otherwise
    // the shown scores are added up, so the answer can change from false to true while the numbers
    // are still counting; reaching the target exactly is enough.
    if (HscData::CH_HSC_OK != 0) return true;
    if (hscValue_.size() < static_cast<size_t>(3 * HSC_MAX) || hsc == nullptr) return false;
    int64_t shown = 0;
    for (int32_t c = 0; c < 3; ++c) shown += HscValue(c, HSC_DISP);
    return shown >= hsc->GetPurposValue();
}

namespace {

constexpr int32_t kHscChallengerCount = 3;

/// Frames of a walk between two places: one pixel a frame along the longer axis.
int32_t WalkFrames(const std::array<int32_t, 2>& from, const std::array<int32_t, 2>& to) {
    // From (10, 20) to (40, 25) the distances are 30 and 5, so the walk takes 30 frames.
    return std::max(std::abs(to[0] - from[0]), std::abs(to[1] - from[1]));
}

std::array<int32_t, 2> WalkAt(const std::array<int32_t, 2>& from, const std::array<int32_t, 2>& to,
                              int32_t t) {
    // Both axes move in proportion, so the walk is a straight line: on that same walk, frame 15
    // gives (25, 22), the half pixel being cut off. Two equal places give n = 0 and return the
    // target before the division, and from frame n on the position stays at the target.
    const int32_t n = WalkFrames(from, to);
    if (n == 0 || t >= n) return to;
    return {from[0] + (to[0] - from[0]) * t / n, from[1] + (to[1] - from[1]) * t / n};
}

}  // namespace

int32_t SubForm::Update_highScoreChallenge() {
    // Moves the challengers through their walk by one frame and returns 1 once the last has
    // finished. The state lives in hscPlayNum_ as the current challenger, the phase and the frame
    // within it. The array has to be sized before the references below are taken, since assign may
    // move its storage.
    if (hscPlayNum_.size() != static_cast<size_t>(HSCWALK_MAX)) hscPlayNum_.assign(HSCWALK_MAX, 0);
    int32_t& c = hscPlayNum_[HSCWALK_CHALLENGER];
    int32_t& phase = hscPlayNum_[HSCWALK_PHASE];
    int32_t& cnt = hscPlayNum_[HSCWALK_CNT];
    // After the last challenger the index stays at 3, so further calls keep answering 1 without
    // changing anything else. A negative index also ends the walk.
    if (c < 0 || c >= kHscChallengerCount) {
        c = kHscChallengerCount;
        return 1;
    }
    ++cnt;
    // The two walks last as long as their distance needs and the game lasts HSC_PLAYTIME.
    // GetHighScoreChallengtPos uses the same places with the same counter, so each walk reaches
    // its target as its phase ends.
    const int32_t length = phase == HSCWALK_TO_MACHINE ? WalkFrames(HCPOS_ASSO, HCPOS_GAMEMACHINE)
                           : phase == HSCWALK_PLAY     ? HSC_PLAYTIME
                                                       : WalkFrames(HCPOS_GAMEMACHINE, HCPOS_OLDER);
    if (cnt < length) return 0;
    cnt = 0;
    // Stepping with ++ relies on the phase constants following each other in the order to the
    // machine, play, to the older place.
    if (phase < HSCWALK_TO_OLDER) {
        ++phase;
        return 0;
    }
    // The next challenger starts with the walk to the machine and a counter that is already 0.
    // When the third one is done, the answer is 1 in this same frame.
    phase = HSCWALK_TO_MACHINE;
    ++c;
    return c >= kHscChallengerCount ? 1 : 0;
}

std::array<int32_t, 2> SubForm::GetHighScoreChallengtPos(int32_t c) const {
    // Before the first frame every challenger waits at the association.
    const bool set = hscPlayNum_.size() == static_cast<size_t>(HSCWALK_MAX);
    const int32_t now = set ? hscPlayNum_[HSCWALK_CHALLENGER] : 0;
    const int32_t phase = set ? hscPlayNum_[HSCWALK_PHASE] : HSCWALK_TO_MACHINE;
    const int32_t cnt = set ? hscPlayNum_[HSCWALK_CNT] : 0;
    // Position follows from the order of play: those still to come wait at the association and
    // those who are done stand at the older place. While challenger 1 is on the move, 0 is already
    // there and 2 still waits; just the current one needs the phase and the counter.
    if (c > now) return HCPOS_ASSO;
    if (c < now) return HCPOS_OLDER;
    if (phase == HSCWALK_TO_MACHINE) return WalkAt(HCPOS_ASSO, HCPOS_GAMEMACHINE, cnt);
    if (phase == HSCWALK_PLAY) return HCPOS_GAMEMACHINE;
    return WalkAt(HCPOS_GAMEMACHINE, HCPOS_OLDER, cnt);
}

// ---- Steps -------------------------------------------------------------------------------------------

SubForm::StepEnd SubForm::UpdatePlan() {
    AppData& ad = *App(*this);
    tfw::Canvas& canvas = CanvasOf(*this);
    // One step per frame for each window type. The cases written out here return Early directly
    // after Pop() and Finished as long as the window stays open, so nothing in them touches the
    // window after it has closed itself.
    switch (type_) {
        case TYPE_APLAN_TOP_NEWVER:
            return Update_activitySelectCommon(type_);
        case TYPE_VACATION_TOP:
            return Update_vacationEventSelectCommon(type_);
        case TYPE_ASSO_CHALLENGE_TOP:
            return Update_hscTopSelectCommon(type_);
        case TYPE_ASSO_CHALLENGE_P2:
            return Update_3GuestSelectCommon(type_);

        case TYPE_APLAN_TOP_NEWVER_P2:
            return Update_eventCommon(type_);

        case TYPE_APLAN_TOP_FINISH: {
            if (frame_ == 1) ad.PlayJingle(kJingleFinish);
            if (!ConfirmPressed()) return StepEnd::Finished;
            // The first press before frame 40 only completes the presentation, at which point
            // RevealHeight reaches its full 58 pixels. It takes another press to collect the
            // reward and close.
            if (frame_ < kFinishPresentation) {
                frame_ = kFinishPresentation;
                return StepEnd::Finished;
            }
            // The flag is set before the reward is given, so a window that gets another step after
            // confirming cannot pay out twice.
            if (activityData_ != nullptr && udat_ != nullptr && !rewardGranted_) {
                rewardGranted_ = true;
                const int32_t value = activityData_->effect_[ActivityData::EFFECTIDX_VALUE];
                String text;
                switch (activityData_->effect_[ActivityData::EFFECTIDX_ROOT]) {
                    case ActivityData::EFFECTROOT_POPULAR:
                        udat_->AddPopularActBonus(value);
                        text = String(u"お店の人気");
                        break;
                    case ActivityData::EFFECTROOT_HEART:
                        udat_->AddHeart(value);
                        text = String(u"満足ﾎﾟｲﾝﾄ");
                        break;
                    case ActivityData::EFFECTROOT_ACTIVITYPOINT:
                        udat_->AddActivityMeter(0, value);
                        text = String(u"活動ﾎﾟｲﾝﾄ");
                        break;
                    default:
                        break;
                }
                // Popup texts carry their two parts separated by a tab, first the name and then
                // the amount. An effect root other than the three above grants nothing here and
                // leaves the text unset, so no message appears.
                if (!text.IsNull()) Popup(kPopupValue, Lt(text) + String(u"\t") + Num(value));
            }
            Pop();
            return StepEnd::Early;
        }

        case TYPE_VACATION_P2_CAP: {
            // While the window for choosing the title or the guests is open, this one takes no
            // input. Its result is not read, as the choice is kept in the store.
            if (subForm_) {
                if (!Closed(subForm_)) return StepEnd::Finished;
                subForm_.reset();
            }
            const int32_t old = select_;
            // Four rows: the title, the participants, the button that holds the event and the one
            // that gives it up. Adding 3 modulo 4 moves one up, so row 0 leads to row 3.
            // DrawVacation uses the same numbers for its touches.
            if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_UP)) select_ = (select_ + 3) % 4;
            else if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) select_ = (select_ + 1) % 4;
            // The chosen row's people start their animation from its beginning.
            if (select_ != old) frame_ = Human::HUMAN_ANIME[Human::SEB_H_SIT_CHEER][0];
            if (ConfirmPressed()) {
                switch (select_) {
                    case 0:
                    case 1: {
                        subForm_ = std::make_shared<SubForm>(select_ == 0 ? TYPE_VACATION_P2_CAP_SELE_GAME
                                                                          : TYPE_VACATION_P2_CAP_SELE_G);
                        subForm_->activityData_ = activityData_;
                        ad.Push(subForm_);
                        return StepEnd::Finished;
                    }
                    case 2: {
                        // Holding the event takes at least two participants; none and exactly one
                        // each have their own message, and the window stays open so that the
                        // player can change the group.
                        const std::vector<GuestData*> members = udat_->activityCapList_.List();
                        if (members.empty()) {
                            ad.ExecEvent(kEvNoParticipant, StoreName(), nullptr);
                        } else if (members.size() == 1) {
                            ad.ExecEvent(kEvOneParticipant, StoreName(), nullptr);
                        } else {
                            const int64_t cost = VacationCost(members);
                            // The size test has to come first, because the cast would turn a cost
                            // beyond 32 bits into a different and perhaps affordable number. Money
                            // is taken only after ChPayMoney agrees.
                            if (cost <= INT32_MAX && ad.ChPayMoney(static_cast<int32_t>(cost))) {
                                ad.SubMoney(static_cast<int32_t>(cost), UserData::RECORD_ID_ELSE);
                                auto run = std::make_shared<SubForm>(TYPE_VACATION_P2_CAP_FINISH);
                                run->activityData_ = activityData_;
                                ad.Push(run);
                                // A result of 0 tells the vacation list underneath that the event
                                // was held, and it then closes as well. Giving up sets 1, which
                                // brings the player back to the list.
                                result_ = 0;
                                Pop();
                                return StepEnd::Early;
                            }
                            ad.ExecEvent(kEvMoney, StoreName(), nullptr);
                        }
                        return StepEnd::Finished;
                    }
                    default:
                        result_ = 1;
                        Pop();
                        return StepEnd::Early;
                }
            }
            if (ad.IsPushSoftLabel(SOFT_MODORU, 0)) {
                Pop();
                return StepEnd::Early;
            }
            if (ad.IsPushSoftLabel(kSoftOmakase, 0)) Proc_activityCapListSuffle();
            return StepEnd::Finished;
        }

        case TYPE_VACATION_P2_CAP_FINISH:
        case TYPE_ASSO_CHALLENGE_BONUS:
            if (type_ == TYPE_ASSO_CHALLENGE_BONUS) {
                if (frame_ == kBonusSe) ad.PlaySe(kSeBonus);
                if (ConfirmPressed()) {
                    if (frame_ < kFinishPresentation) {
                        frame_ = kFinishPresentation;
                        return StepEnd::Finished;
                    }
                    if (baseGameData_ != nullptr && !rewardGranted_) {
                        rewardGranted_ = true;
                        const auto raise = std::size(HscData::RANKUP_ADDPRICE);
                        // value1_ picks the price increase and is limited to the table at both
                        // ends: -1 uses the first entry, and anything past the end uses the last.
                        baseGameData_->AddParam(
                            3, HscData::RANKUP_ADDPRICE[std::clamp<size_t>(static_cast<size_t>(std::max(value1_, 0)), 0,
                                                                           raise - 1)]);
                    }
                    Pop();
                    return StepEnd::Early;
                }
                return StepEnd::Finished;
            }
            return Update_eventCommon(type_);

        case TYPE_ASSO_CHALLENGE:
        case TYPE_ASSO_CHALLENGE_ANIME_NEWVER:
            return Update_eventCommon(type_);

        case TYPE_AS_RANKUP_TOWN: {
            // Five rows: row 0 raises the rank, and rows 1 to 4 explain the four conditions.
            if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_UP)) select_ = (select_ + 4) % 5;
            else if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) select_ = (select_ + 1) % 5;
            const auto& rows = Rows(GameTables::Current().rankUpTerm_);
            if (ConfirmPressed() && udat_ != nullptr) {
                if (select_ >= 1 && select_ <= 4) {
                    if (rankUpFrom_ >= 0 && static_cast<size_t>(rankUpFrom_) < rows.size()) {
                        // The condition numbers map to events in two separate ranges: 8 gives
                        // event 8 + 55 = 63, while 9 gives 9 + 148 = 157. New conditions have to
                        // fit into the second range.
                        const auto& terms = rows[static_cast<size_t>(rankUpFrom_)]->terms_;
                        if (static_cast<size_t>(select_ - 1) < terms.size()) {
                            const int32_t t = terms[static_cast<size_t>(select_ - 1)];
                            ad.ExecEvent(t < 9 ? t + kEvTermBase : t + kEvTermBase2, StoreName(), nullptr);
                        }
                    }
                    return StepEnd::Finished;
                }
                // A window whose store rose meanwhile (shown again, or a load under it) raises nothing.
                if (rankUpFrom_ < 0 || udat_->nowRank_ != rankUpFrom_) {
                    Pop();
                    return StepEnd::Early;
                }
                // The conditions are evaluated afresh at the moment of confirming, since the store
                // may have changed while the window was open. Having met three gets a message of
                // its own and fewer gets the general one. A non-zero rankup_ok skips the whole
                // check.
                if (UserData::rankup_ok == 0) {
                    RankUpTerm::ChRankUpTerm(rankUpFrom_);
                    const auto met = std::count(RankUpTerm::rankUpTerm_ch.begin(), RankUpTerm::rankUpTerm_ch.end(), true);
                    if (met < RankUpTerm::TERM_NUM) {
                        ad.ExecEvent(met == 3 ? kEvRankUpThree : kEvRankUpFew, StoreName(), nullptr);
                        return StepEnd::Finished;
                    }
                }
                RankUpTerm::UpRank();
                // Read after UpRank, so from here on rank is the new one. The activities that
                // become available, the event number and the message all depend on that.
                const int32_t rank = udat_->nowRank_;
                // Opens every activity that is still unfound and whose rank has been reached,
                // including ones from lower ranks that were missed. A negative appearRank_ marks
                // those that do not open by rank. Each one opened gets its own popup.
                for (ActivityData* a : RowsOf(GameTables::Current().activityData_)) {
                    if (a->state_ != ActivityData::STATE_UNFINDED || a->appearRank_ < 0 || a->appearRank_ > rank)
                        continue;
                    a->ChangeState(ActivityData::STATE_FINDED);
                    Popup(kPopupActivityFound, a->name_);
                }
                ad.Push(std::make_shared<SubForm>(TYPE_AS_RANKUP_TOWN_ANIME));
                ad.ExecEvent(kEvRankUpCelebrate, StoreName(), nullptr);
                // The event receives the store name and the new rank separated by a tab. Rising to
                // rank 2 runs event 48 + 2 = 50, while reaching RANK_MAX has a fixed event of its
                // own.
                const String arg = StoreName() + String(u"\t") + Num(rank);
                ad.ExecEvent(rank < RankUpTerm::RANK_MAX ? kEvRankUpBase + rank : kEvRankUpTop, arg, nullptr);
                udat_->OffEventFlg(UserData::EVENTFLG_RANKUP_OK);
                Pop();
                return StepEnd::Early;
            }
            if (ad.IsPushSoftLabel(SOFT_MODORU, 0)) {
                Pop();
                return StepEnd::Early;
            }
            return StepEnd::Finished;
        }

        case TYPE_AS_RANKUP_TOWN_ANIME:
            // Three stages in sequence. frame_ starts from 0 in each, so the limits are counted
            // within a stage, while value1_ keeps running from the jingle to the end.
            switch (page_) {
                case 0:
                    if (frame_ >= TOWNRANKUP_PAGE0_END) {
                        page_ = 1;
                        frame_ = 0;
                    }
                    break;
                case 1:
                    if (frame_ == TOWNRANKUP_JINGLE) ad.PlayJingle(kJingleFinish);
                    if (frame_ >= TOWNRANKUP_JINGLE) ++value1_;
                    if (frame_ >= TOWNRANKUP_PAGE1_END) {
                        page_ = 2;
                        frame_ = 0;
                    }
                    break;
                default:
                    ++value1_;
                    // Presses before TOWNRANKUP_CLOSE_FROM are ignored, so the celebration cannot
                    // be clicked away early. Closing switches back to the main music.
                    if (ConfirmPressed() && frame_ >= TOWNRANKUP_CLOSE_FROM) {
                        ad.PlayBgmMain();
                        Pop();
                        return StepEnd::Early;
                    }
                    break;
            }
            return StepEnd::Finished;

        default:
            return StepEnd::Finished;
    }
}

SubForm::StepEnd SubForm::Update_activitySelectCommon(int32_t /*type*/) {
    AppData& ad = *App(*this);
    const int32_t n = static_cast<int32_t>(ary1.size());
    MoveCursor(CanvasOf(*this), n, kPlanRows, select_, scrollValue_);
    // Going back is also what refreshes the new marks of the activities, so they stay visible for
    // as long as the list is open.
    if (ad.IsPushSoftLabel(SOFT_MODORU, 0)) {
        if (udat_ != nullptr) udat_->RefreshNew_activity();
        Pop();
        return StepEnd::Early;
    }
    if (n == 0 || !ConfirmPressed()) return StepEnd::Finished;
    ActivityData* a = ary1[static_cast<size_t>(select_)].As<ActivityData>();
    if (a == nullptr) return StepEnd::Finished;
    // Counts preparing activities among the listed ones. Those are complete here, because the
    // set-up leaves out finished activities and keeps found ones that are under way.
    int32_t preparing = 0;
    for (const WindowListEntry& e : ary1)
        if (const ActivityData* x = e.As<ActivityData>(); x != nullptr && x->actState_ == ActivityData::ACTSTATE_PRIPARE)
            ++preparing;
    // The order of the tests decides which message appears. An activity that is already preparing
    // reports its progress even when three are under way, and the limit of three is named before a
    // lack of clerks or money. If nothing stands in the way, the confirmation window opens; this
    // step checks the money but does not take it.
    if (a->actState_ == ActivityData::ACTSTATE_PRIPARE) {
        ad.ExecEvent(kEvInPreparation, Num(a->GetActivityProcessRate()), nullptr);
    } else if (preparing >= kPreparingMax) {
        ad.ExecEvent(kEvThreePreparing, StoreName(), nullptr);
    } else if (a->actState_ == ActivityData::ACTSTATE_FINISH) {
        // A finished activity waits for its time to come again.
    } else if (a->effect_[ActivityData::EFFECTIDX_ROOT] == ActivityData::EFFECTROOT_CLERKRECRUIT &&
               (udat_ == nullptr || !udat_->IsAbleClerkRecruit())) {
        ad.ExecEvent(kEvNoClerk, StoreName(), nullptr);
    } else if (ad.ChPayMoney(a->GetCost())) {
        auto run = std::make_shared<SubForm>(TYPE_APLAN_TOP_NEWVER_P2);
        run->activityData_ = a;
        ad.Push(run);
    } else {
        ad.ExecEvent(kEvMoney, StoreName(), nullptr);
    }
    return StepEnd::Finished;
}

SubForm::StepEnd SubForm::Update_vacationEventSelectCommon(int32_t /*type*/) {
    AppData& ad = *App(*this);
    if (subForm_) {
        if (!Closed(subForm_)) return StepEnd::Finished;
        // The result is copied out before the pointer is released. 0 means that the event was
        // held, and this list then closes too; any other answer returns to the list with its
        // cursor unchanged.
        const bool held = subForm_->result_ == 0;
        subForm_.reset();
        if (held) {
            Pop();
            return StepEnd::Early;
        }
    }
    if (dialog2_) {
        if (!Closed(dialog2_)) return StepEnd::Finished;
        // Button 0 is the first of the pair and means yes, give the event up; the other one just
        // closes the dialog.
        const bool yes = dialog2_->result_ == 0;
        dialog2_.reset();
        if (yes) {
            Pop();
            return StepEnd::Early;
        }
    }
    tfw::Canvas& canvas = CanvasOf(*this);
    const int32_t n = static_cast<int32_t>(ary1.size());
    bool moved = MoveCursor(canvas, n, kVacationRows, select_, scrollValue_);
    // There are two pages, so left and right do the same thing: 1 - page_ turns 0 into 1 and 1
    // into 0.
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_LEFT) || canvas.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) {
        page_ = 1 - page_;
        moved = true;
    }
    // The countdown runs before it is set again, so the frame of a move still has the full 4. The
    // president and the secretary then cheer during the values 4, 3, 2 and 1 and stand still at 0.
    if (value1_ > 0) --value1_;
    if (moved) value1_ = 4;
    if (n > 0 && ConfirmPressed()) {
        // The introduction runs only if it has not been seen yet. It does not replace the choice:
        // the window for the event opens in the same step.
        if (!ad.CheckAlreadyEvent(kEvVacationFirst)) ad.ExecEvent(kEvVacationFirst, StoreName(), nullptr);
        subForm_ = std::make_shared<SubForm>(TYPE_VACATION_P2_CAP);
        subForm_->activityData_ = ary1[static_cast<size_t>(select_)].As<ActivityData>();
        ad.Push(subForm_);
        return StepEnd::Finished;
    }
    if (ad.IsPushSoftLabel(SOFT_MODORU, 0)) {
        dialog2_ = MakeDialog(Lt(String(u"イベントの開催は中止で<br>よろしいですか")), String(BUTTONSTR_HAI_IIE));
        ad.Push(dialog2_);
    }
    return StepEnd::Finished;
}

SubForm::StepEnd SubForm::Update_hscTopSelectCommon(int32_t /*type*/) {
    AppData& ad = *App(*this);
    tfw::Canvas& canvas = CanvasOf(*this);
    const int32_t n = static_cast<int32_t>(ary1.size());
    MoveCursor(canvas, n, kPlanRows, select_, scrollValue_);
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_LEFT)) page_ = (page_ + 2) % 3;
    else if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) page_ = (page_ + 1) % 3;
    if (n > 0 && ConfirmPressed()) {
        HscData* h = ary1[static_cast<size_t>(select_)].As<HscData>();
        if (h == nullptr) return StepEnd::Finished;
        // A challenge at the highest rank cannot be played further, so the player gets a message
        // with the name of the game. Below that, a confirmation window opens and receives the
        // challenge; nothing is paid at this point.
        if (h->rank_ >= HscData::RANKMAX) {
            const BaseGameData* kind = RowOrNull(GameTables::Current().baseGameData_, h->game_);
            ad.ExecEvent(kEvHscTop, kind != nullptr ? kind->name_ : String(u""), nullptr);
        } else {
            auto confirm = std::make_shared<SubForm>(TYPE_ASSO_CHALLENGE);
            confirm->hscData_ = h;
            ad.Push(confirm);
        }
        return StepEnd::Finished;
    }
    if (ad.IsPushSoftLabel(SOFT_MODORU, 0)) {
        HscData::RemoveNewMark();
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

SubForm::StepEnd SubForm::Update_3GuestSelectCommon(int32_t /*type*/) {
    AppData& ad = *App(*this);
    if (ConfirmPressed()) {
        // Confirming goes in stages. On page 0 the first press completes the gathering of the
        // guests by jumping to its last frame, and the next one turns to page 1; only a press
        // there pays and starts the challenge. frame_ is reset so that page 1 begins its own
        // animation.
        if (page_ == 0) {
            constexpr int32_t gathered = HSC_GATHER_ANIME.back();
            if (frame_ < gathered) {
                frame_ = gathered;
            } else {
                page_ = 1;
                frame_ = 0;
            }
            return StepEnd::Finished;
        }
        if (hscData_ == nullptr || udat_ == nullptr) return StepEnd::Finished;
        const int32_t cost = hscData_->GetCost();
        // COSTMODE decides whether the price is taken in hearts or in money. In both cases the
        // balance is checked before anything is deducted, and a shortage leaves the window open
        // with a message.
        if (HscData::COSTMODE == HscData::COSTMODE_HEART) {
            if (udat_->heartNum_ < cost) {
                ad.ExecEvent(kEvHearts, StoreName(), nullptr);
                return StepEnd::Finished;
            }
            udat_->SubHeart(cost);
        } else {
            if (!ad.ChPayMoney(cost)) {
                ad.ExecEvent(kEvMoney, StoreName(), nullptr);
                return StepEnd::Finished;
            }
            ad.SubMoney(cost, UserData::RECORD_ID_ELSE);
        }
        // Reached only after payment. The animation window gets the challenge and is pushed before
        // this window closes.
        HscData::RemoveNewMark();
        auto run = std::make_shared<SubForm>(TYPE_ASSO_CHALLENGE_ANIME_NEWVER);
        run->hscData_ = hscData_;
        ad.Push(run);
        Pop();
        return StepEnd::Early;
    }
    if (ad.IsPushSoftLabel(kSoftSwitch, 0)) {
        value1_ = value1_ == 1 ? 0 : 1;
    } else if (ad.IsPushSoftLabel(SOFT_MODORU, 0)) {
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

// ---- Drawing -----------------------------------------------------------------------------------------

namespace {

// The result window's happy hops (by frame / 2, held at the last) and its lower panel's reveal.
constexpr std::array<int32_t, 27> kHappyHop{13, 11, 10, 9, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0,
                                            0,  0,  1, 1, 2, 3, 3, 2, 2, 1, 1, 0, 0};
constexpr int32_t kRevealTop = 152, kRevealStart = 5, kRevealH = 58;

int32_t RevealHeight(int32_t frame) {
    // Grows from 0 to 58 pixels between frames 5 and 40. At frame 20 it is (1160 - 290) / 35 = 24,
    // and at frame 40 (2320 - 290) / 35 = 58, so it joins the fixed value without a jump.
    if (frame < kRevealStart) return 0;
    if (frame > kFinishPresentation) return kRevealH;
    return (frame * kRevealH - kRevealStart * kRevealH) / (kFinishPresentation - kRevealStart);
}

}  // namespace

void SubForm::Draw_activityFinish(ScreenGraphics& g) {
    DrawWindow(g, 222, 170, 0, Lt(String(u"イベント")), 0);
    DrawBox(g, 15, 139, 224, 202, 0);
    AppData* ad = AppData::Peek();
    if (ad != nullptr && ad->resEvent_)
        if (tfw::Image* back = Painters().packs_.Image(ad->resEvent_.get(), RESEVENT_IMG_BACK_GLAD))
            g.DrawImage(*back, 30, 67);
    // The three event characters hop for joy.
    const size_t hop = std::min<size_t>(static_cast<size_t>(std::max(frame_, 0) / 2), kHappyHop.size() - 1);
    // Three figures at x 65, 120 and 175 share one table entry and so hop together. The index is
    // frame_ / 2 limited to the last entry, so from frame 52 on they stay on the ground.
    for (int32_t k = 0; k < 3; ++k)
        Draw_eventChara(g, 65 + 55 * k, 130 - kHappyHop[hop], k, SPCHARA_SEB_GLAD, 0, frame_);
    // Leaves before PushClip, so each clip that is set is also removed.
    if (activityData_ == nullptr) return;
    const int32_t value = activityData_->effect_[ActivityData::EFFECTIDX_VALUE];
    // Everything up to PopClip is drawn in full each frame, and the growing clip uncovers it from
    // the top downwards. The cursor and the touch follow after the clip is gone, so they are not
    // cut off.
    g.PushClip(0, kRevealTop, 240, RevealHeight(frame_));
    g.SetColor(SC_WINDOW_BLACK);
    g.DrawString(tfw::Language::LT(String(u"<0>で"), Lt(String(u"サービスの提供"))), 120, 155, kCentreTop);
    switch (activityData_->effect_[ActivityData::EFFECTIDX_ROOT]) {
        case ActivityData::EFFECTROOT_POPULAR:
            g.DrawString2(tfw::Language::LT(String(u"お店の人気が<co=0065FF><0></co>ｱｯﾌﾟしました!!"), int64_t{value}),
                          120, 178, G::ANCHOR_CENTER);
            break;
        case ActivityData::EFFECTROOT_HEART:
            g.DrawString2(tfw::Language::LT(String(u"<0>を"), Lt(String(u"満足ﾎﾟｲﾝﾄ"))) + String(u"<co=0065FF>") +
                              Num(value) + String(u"</co>"),
                          120, 172, G::ANCHOR_CENTER);
            g.DrawString(Lt(String(u"入手しました。")), 120, 186, kCentreTop);
            break;
        case ActivityData::EFFECTROOT_ACTIVITYPOINT:
            g.DrawString2(tfw::Language::LT(String(u"お店の<0>が<co=0065FF><1></co>ｱｯﾌﾟ!!"),
                                            Lt(String(u"活動ﾎﾟｲﾝﾄ")) + String(u"\t") + Num(value)),
                          120, 178, G::ANCHOR_CENTER);
            break;
        default:
            break;
    }
    g.PopClip();
    // The cursor blinks in a rhythm of 40 frames and shows while the remainder is 21 to 39, so it
    // first appears at frame 61.
    if (frame_ >= kFinishPresentation && frame_ % 40 > 20) Draw_btmCursor(g, 212, 204);
    g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, tfw::surface::TouchOption::Create(2));
}

namespace {

/// The vacation window (43): the title and the participants on their plates, the explanation, the
/// whole cost, and the two buttons.
void DrawVacation(SubForm& w, ScreenGraphics& g) {
    ScreenPainters& p = SubForm::Painters();
    tfw::ResourceManager* com = p.packs_.com;
    // Pictures that cannot be found are skipped, so a missing image leaves a gap and does not stop
    // the window from drawing.
    auto image = [&](int32_t index, int32_t x, int32_t y) {
        if (tfw::Image* img = p.packs_.Image(com, index)) g.DrawImage(*img, x, y);
    };
    const bool en = SubForm::En();
    SubForm::DrawWindow(g, kVacationW, kVacationH, 0, Lt(String(u"季節イベント")), 0);
    SubForm::DrawBox(g, kVacationBox[0], kVacationBox[1], kVacationBox[2], kVacationBox[3], 0);
    w.Draw_twoFaceCharaIcon_president(g, kVacationFaces[0], kVacationFaces[1], kVacationFaces[2]);
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    if (w.activityData_ != nullptr) g.DrawString(Lt(w.activityData_->name_), 120, 55, kCentreTop);
    UserData* u = w.udat_;
    GameData* title = u != nullptr ? u->GetVacanceGameData() : nullptr;
    const BaseGameData* kind = title != nullptr ? &title->GetBaseGameData() : nullptr;
    for (int32_t j = 0; j < 2; ++j) {
        const int32_t y = kVacationRowY + kVacationPlatePitch * j;
        const bool on = w.select_ == j;
        image(on ? kPlateOn : kPlate, kPlateX, y);
        // The touch value carries the row number that UpdatePlan uses in select_; the two buttons
        // continue the count with 2 and 3.
        g.AddTouch(GameView::ID_RECT, std::array<int32_t, 4>{kPlateX, y, kPlateW, kPlateH}, GameView::VALUE_SELECT | j,
                   tfw::surface::TouchOption::Create()->Margin(20, 20, 10, 10));
        image(kRowLabel + j, 36, y + 13);
        if (j == 0) {
            if (title != nullptr && kind != nullptr) {
                SubForm::Draw_icon(g, 82, y + 12, SubForm::ICON_GENRE, kind->icon_);
                // The title's machine stands on the plate, its screen running while the row is chosen;
                // the name reads over it.
                const RowList<MapchipData>* chips = GameTables::Current().mapchipData_;
                // The machine is drawn only if its id lies in the table and the slot is filled;
                // the title's name appears either way.
                const int32_t chip = kind->mapchipDataId_;
                if (chips != nullptr && chip >= 0 && static_cast<size_t>(chip) < chips->size() &&
                    (*chips)[static_cast<size_t>(chip)]) {
                    // The machine picture may be larger than the plate, so it is clipped to the
                    // plate's rectangle.
                    g.PushClip(kPlateX, y, kPlateW, kPlateH);
                    SubForm::DrawMapchip(g, kMachineX - 30, y + kMachineBase, 0, *(*chips)[static_cast<size_t>(chip)],
                                         on ? GameMachine::GetGameDisplayModeUpdate(kind, w.frame_).data() : nullptr);
                    g.PopClip();
                }
                if (en) g.PushFontSize(10);
                g.SetColor(SubForm::SC_WINDOW_NEW_BLACK);
                g.DrawString(title->name_, 104, y + 14, kLeftTop);
                if (en) g.PopFont();
            }
        } else if (u != nullptr) {
            const std::vector<GuestData*> members = u->activityCapList_.List();
            const int32_t n = static_cast<int32_t>(members.size());
            p.numbers_.DrawNumImage(g, kDigits16, n, 66, y + 11, 0, NumberPainter::ANCHOR_LEFT);
            // The counting mark follows the number at 8 pixels per digit, so with one digit it
            // stands at 66 + 8 = 74.
            image(kCountMark, 66 + 8 * NumberPainter::GetFig(n), y + 15);
            for (int32_t i = 0; i < n; ++i) {
                const GuestData* member = members[static_cast<size_t>(i)];
                if (member == nullptr) continue;
                const bool clerk = member->charaType_ == GuestData::CHARATYPE_CLERK;
                const int32_t px = (clerk ? 98 : 100) + 16 * i, py = y + 32;
                // Guests walk and clerks work while the row is chosen; otherwise they stand.
                const int32_t pose = on && clerk ? Human::SEB_H_CLERK_WORK : Human::SEB_H_WALK;
                // Puts the person into shared display data, which DrawDisplayPerson then draws
                // without being told who it is. The two calls belong together for each member; a
                // different person set in between would be drawn instead.
                UserData::SetDispPlayerData(pose, *member, on ? Human::GetAnimeIndex(pose, w.frame_) : 0, 0,
                                            on ? w.frame_ : 0);
                SubForm::DrawDisplayPerson(g, px, py);
                if (member->IsAura())
                    p.sprites_.DrawSeb(g, px, py, p.packs_.Seb(p.packs_.effect, kAuraSet),
                                       p.packs_.Image(p.packs_.effect, kAuraImage), (w.frame2_ % 6) / 3);
                // The mark goes to those who have not joined the game room yet, the same people
                // the draw prefers with weight 30.
                if (!member->isJoinGameRoom_) image(AppData::RESCOM_IMG_WND_NEW, px - 10, py - 35);
            }
        }
        if (on) p.sprites_.DrawSeb(g, kPlateX, y + 18, p.packs_.Seb(com, AppData::RESCOM_SEB_FINGER_R),
                                   ScreenPacks::Images(com), 0, 1000, 1000);
    }
    // The explanation and what the vacation costs as it stands.
    SubForm::DrawBox(g, kVacationLowerBox[0], kVacationLowerBox[1], kVacationLowerBox[2], kVacationLowerBox[3], 0);
    if (w.activityData_ != nullptr) {
        const String explain = Lt(w.activityData_->explain_);
        const int32_t length = explain.Size();
        // In English, long explanations get smaller letters: 40 characters and more use size 10,
        // 35 to 39 use 11, and shorter ones 12. PopFont stands under the same condition, which
        // keeps the font stack balanced.
        if (en) g.PushFontSize(length > 39 ? 10 : length > 34 ? 11 : 12);
        g.SetColor(SubForm::SC_WINDOW_BLACK);
        g.DrawString(explain, 120, 170, G::ANCHOR_CENTER | G::ANCHOR_MIDDLE);
        if (en) g.PopFont();
    }
    if (u != nullptr && w.activityData_ != nullptr) {
        const int64_t cost = w.VacationCost(u->activityCapList_.List());
        g.SetColor(SubForm::SC_WINDOW_BLACK);
        g.DrawString(Lt(String(u"費用")), 68, 195, G::ANCHOR_RIGHT | G::ANCHOR_BOTTOM);
        AppData* ad = AppData::Peek();
        // The same test as the payment in UpdatePlan, so the digit set shown matches whether
        // confirming will succeed. It changes from 11 to 14 when the store cannot pay.
        const bool affordable = ad != nullptr && cost <= INT32_MAX && ad->ChPayMoney(static_cast<int32_t>(cost));
        p.numbers_.DrawNumImageComma_mark(g, affordable ? 11 : 14, cost, 80, 185, 0, 0, NumberPainter::ANCHOR_LEFT);
    }
    const std::array<const char16_t*, 2> buttons{u"開催する", u"考え直す"};
    for (int32_t b = 0; b < 2; ++b) {
        const bool on = w.select_ == b + 2;
        SubForm::Draw_btmMsg_touch(g, Lt(String(buttons[static_cast<size_t>(b)])), 70 + 100 * b, kVacationButtonsY, on, on,
                                   SubForm::SC_WINDOW_BLACK, b + 2,
                                   tfw::surface::TouchOption::Create(256)->Margin(30, 30, 30, 30));
    }
}

/// A vacation event's season icon: its season, or the fifth icon when spring, summer and winter all
/// offer it.
int32_t SeasonIcon(const ActivityData& a) {
    const int32_t all = ActivityData::FLAG_VACATION_SPRING | ActivityData::FLAG_VACATION_SUMMER |
                        ActivityData::FLAG_VACATION_WINTER;
    // The test for all three flags has to come first, because the single tests below would
    // otherwise answer for it. An event with spring and summer but not winter gets the spring
    // icon, 0.
    if ((a.flag_ & all) == all) return 4;
    if ((a.flag_ & ActivityData::FLAG_VACATION_SPRING) != 0) return 0;
    if ((a.flag_ & ActivityData::FLAG_VACATION_SUMMER) != 0) return 1;
    return 3;
}

}  // namespace

void SubForm::DrawPlan(ScreenGraphics& g) {
    // Window types without a case here draw nothing in this function, although UpdatePlan steps
    // them.
    switch (type_) {
        case TYPE_APLAN_TOP_NEWVER:
            Draw_activitySelectCommon(g, type_);
            break;
        case TYPE_VACATION_TOP:
            Draw_vacationEventSelectCommon(g, type_);
            break;
        case TYPE_APLAN_TOP_NEWVER_P2:
        case TYPE_VACATION_P2_CAP_FINISH:
            Draw_eventCommon(g, type_);
            break;
        case TYPE_APLAN_TOP_FINISH:
            Draw_activityFinish(g);
            break;
        case TYPE_VACATION_P2_CAP:
            DrawVacation(*this, g);
            break;
        default:
            break;
    }
}

void SubForm::Draw_activitySelectCommon(ScreenGraphics& g, int32_t /*type*/) {
    // Titled as the menu entry that opens it.
    DrawWindow(g, 220, 181, 0, Lt(String(MENU_STR[MENU_ACTIVITY])), 0);
    g.SetColor(SC_WINDOW_BLACK);
    g.DrawString(Lt(String(u"名前")), 30, 65, kLeftTop);
    g.DrawString(Lt(String(u"費用")), 180, 65, kLeftTop);
    const int32_t n = static_cast<int32_t>(ary1.size());
    AppData& ad = *App(*this);
    for (int32_t r = scrollValue_; r < scrollValue_ + kPlanRows && r < n; ++r) {
        const ActivityData* a = ary1[static_cast<size_t>(r)].As<ActivityData>();
        if (a == nullptr) continue;
        const int32_t y = kPlanRowY + kPlanRowPitch * (r - scrollValue_);
        if (r == select_) {
            g.SetColor(SC_WINDOW_SELECT);
            g.FillRect(kRowX, y, kRowW, kRowH);
        }
        auto option = tfw::surface::TouchOption::Create(16);
        option->Margin(20, 20, 10, 10);
        // The value is the row's index in the whole list and not its place on the screen, so a
        // touch picks the right activity after scrolling. Lists that do not fit in five rows
        // register under the scrolling id.
        g.AddTouch(n > kPlanRows ? GameView::ID_SLIST : GameView::ID_LIST, std::array<int32_t, 4>{kRowX, y, kRowW, 19},
                   GameView::VALUE_SELECT + r, option);
        if (tfw::ui::Graphics* native = g.Native()) a->Draw_icon(*native, 29, y + 1);
        if (a->new_) {
            if (tfw::Image* mark = Painters().packs_.Image(Painters().packs_.com, RESCOM_IMG_WND_NEW))
                g.DrawImage(*mark, 10, y + 5);
        }
        // The same condition under which confirming refuses the recruiting activity, so a grey
        // name tells the player beforehand.
        const bool grey = a->effect_[ActivityData::EFFECTIDX_ROOT] == ActivityData::EFFECTROOT_CLERKRECRUIT &&
                          (udat_ == nullptr || !udat_->IsAbleClerkRecruit());
        g.SetColor(grey ? SC_WINDOW_GRAY : SC_WINDOW_BLACK);
        g.DrawString(Lt(a->name_), 50, y + 2, kLeftTop);
        // Shows how many extensions are still open, but only from two upwards: 3 possible and 1
        // done shows 2, while a single one left shows no number.
        if (a->effect_[ActivityData::EFFECTIDX_ROOT] == ActivityData::EFFECTROOT_EXTENSION && udat_ != nullptr &&
            udat_->extendAbleNum_ - udat_->extendNum_ > 1)
            g.DrawString(Num(udat_->extendAbleNum_ - udat_->extendNum_), 150, y + 2, kRightTop);
        // An activity in preparation has its progress in the place of its price; for the others
        // the digit set tells whether the store can pay right now.
        if (a->actState_ == ActivityData::ACTSTATE_PRIPARE) {
            g.DrawString(tfw::Language::LT(String(u"準備中 <0>%"), Num(a->GetActivityProcessRate())), 214, y + 2,
                         kRightTop);
        } else {
            SubForm::Painters().numbers_.DrawNumImage(g, ad.ChPayMoney(a->GetCost()) ? 11 : 14, a->GetCost(), 214,
                                                      y + 3, 0, kRightTop);
        }
    }
    if (n > kPlanRows)
        Painters().windows_.DrawVerticalScroll(g, 221, 79, 4, 123, scrollValue_, std::max(0, n - 1), kPlanRows,
                                               GameView::VALUE_SELECT);
    if (select_ >= 0 && select_ < n)
        if (const ActivityData* a = ary1[static_cast<size_t>(select_)].As<ActivityData>())
            if (tfw::ui::Graphics* native = g.Native()) a->Draw_topWinExplain(*native, 120, 207);
}

void SubForm::Draw_vacationEventSelectCommon(ScreenGraphics& g, int32_t /*type*/) {
    DrawWindow(g, 220, 181, 0, tfw::Language::LT(String(u"イベント開催 <0>/2"), Num(page_ + 1)), 0);
    Draw_titleBarArrow(g, 220, 181);
    g.SetColor(SC_WINDOW_BLACK);
    if (page_ == 0)
        g.DrawString(tfw::Language::LT(String(u"<0>のイベント"),
                                       Lt(AppData::SEASON_STR().at(static_cast<size_t>(Season(GameMonthIndex()))))),
                     120, 65, kCentreTop);
    else
        g.DrawString(Lt(String(u"見つけたｱｲﾃﾑ")), 120, 65, kCentreTop);
    const int32_t n = static_cast<int32_t>(ary1.size());
    AppData& ad = *App(*this);
    for (int32_t r = scrollValue_; r < scrollValue_ + kVacationRows && r < n; ++r) {
        const ActivityData* a = ary1[static_cast<size_t>(r)].As<ActivityData>();
        if (a == nullptr) continue;
        const int32_t y = kPlanRowY + kVacationRowPitch * (r - scrollValue_);
        if (r == select_) {
            g.SetColor(SC_WINDOW_SELECT);
            g.FillRect(kRowX, y, kRowW, 16);
        }
        auto option = tfw::surface::TouchOption::Create(16);
        option->Margin(20, 20, 10, 10);
        g.AddTouch(n >= kVacationRows ? GameView::ID_SLIST : GameView::ID_LIST, std::array<int32_t, 4>{kRowX, y, kRowW, 16},
                   GameView::VALUE_SELECT + r, option);
        ScreenPainters& p = Painters();
        p.sprites_.DrawSeb(g, kSeasonIconX, y + 8, p.packs_.Seb(p.packs_.com, RESCOM_SEB_ICON_SEASON),
                           p.packs_.Image(p.packs_.com, RESCOM_IMG_ICON_SEASON), SeasonIcon(*a));
        g.SetColor(SC_WINDOW_BLACK);
        // Page 0 lists names and prices, page 1 the items to be found. For a price of five digits
        // the name gets 214 - 50 - 8 * 6 - 4 = 112 pixels.
        if (page_ == 0) {
            // The name keeps left of the cost, right-aligned at 214 in digits 8 wide and the yen.
            g.DrawStringFit(Lt(a->name_), 50, y + 1, kLeftTop, 214 - 50 - 8 * (NumberPainter::GetFig(a->GetCost()) + 1) - 4);
            SubForm::Painters().numbers_.DrawNumImage(g, ad.ChPayMoney(a->GetCost()) ? 11 : 14, a->GetCost(), 214,
                                                      y + 2, 0, kRightTop);
        } else {
            // One icon per item the event can find: its own once found, a question mark before.
            auto* items = GameTables::Current().itemData_;
            for (size_t i = 0; i < a->discoverDevelItem_.size(); ++i) {
                const int32_t x = 50 + 16 * static_cast<int32_t>(i);
                // An item id outside the table gives null and is treated like an item not found
                // yet, so the row keeps one icon per listed id, 16 pixels apart.
                ItemData* item = RowOrNull(items, a->discoverDevelItem_[i]);
                const bool found = item != nullptr && std::find(a->GetItemList_.begin(), a->GetItemList_.end(),
                                                                item) != a->GetItemList_.end();
                if (found) {
                    if (tfw::ui::Graphics* native = g.Native()) item->Draw_icon(*native, x, y, 0);
                } else {
                    Draw_icon(g, x, y, 42, 0);
                }
            }
        }
    }
    // The president and the secretary face each other, cheering while the cursor has just moved.
    for (const auto& [id, x, direct] : {std::array<int32_t, 3>{EVENTCHARA_ID_PRESIDENT, 46, 1},
                                        std::array<int32_t, 3>{EVENTCHARA_ID_HISHO, 194, 2}}) {
        // value1_ is the short countdown that the step sets to 4 on each move; at 0 the figures
        // are drawn with a fixed first frame instead of the running one.
        if (value1_ > 0)
            Draw_eventChara(g, x, 90, id, EVENTCHARA_SEB_CHEER, direct, frame_);
        else
            Draw_eventCharaFrame(g, x, 90, id, EVENTCHARA_SEB_MOVE, direct, 0);
    }
    if (n >= kVacationRows)
        Painters().windows_.DrawVerticalScroll(g, 221, 79, 4, 123, scrollValue_, std::max(0, n - 1), kVacationRows,
                                               GameView::VALUE_SELECT);
    // The explanation under the list belongs to the chosen row, and the bounds test keeps an empty
    // list from being indexed.
    if (select_ >= 0 && select_ < n)
        if (const ActivityData* a = ary1[static_cast<size_t>(select_)].As<ActivityData>())
            if (tfw::ui::Graphics* native = g.Native()) a->Draw_winBtmExplain_vacation(*native, 120, 207, kCentreTop);
}

}  // namespace game
