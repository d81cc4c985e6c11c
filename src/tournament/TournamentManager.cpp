// The match's set-up, its pass and states, the result, fire points and aura, the shouts and the
// boost and cheer records.

#include "tournament/TournamentManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"
#include "gamedata/TableException.h"
#include "store/UserData.h"
#include "tournament/MatchWorld.h"

namespace game {

namespace {

std::unique_ptr<TournamentManager>& Instance() {
    static std::unique_ptr<TournamentManager> instance;
    return instance;
}

std::vector<tfw::String> Texts(std::initializer_list<const char16_t*> texts) {
    std::vector<tfw::String> out;
    for (const char16_t* t : texts)
        out.emplace_back(t);
    return out;
}

/// Entry `index` of an opponent list of a tournament row; one outside it fails naming the row.
int32_t Opponent(const TMData& tm, const std::vector<int32_t>& list, int32_t index, int32_t column) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw TableException(u"tm.txt", tm.id_, column,
                             tfw::String::FromUtf8("has no opponent " + std::to_string(index)));
    return list[static_cast<size_t>(index)];
}

// Passed into the exception's text only; the list itself is read through ntmChara_.
constexpr int32_t TM_COLUMN_NTMCHARA = 13;

}  // namespace

// The first index is the shout's group, the second its text. Group 0 must keep the order of the
// PARAMFUKIDASHIID constants, which are used as indices into it, while group 1 is drawn at random
// by its size and can grow freely.
const std::array<std::vector<tfw::String>, 2> TournamentManager::PARAMFUKIDASHI_STR{
    Texts({u"えい", u"やぁ", u"とぅ!", u"おりゃ", u"あわわ"}),
    Texts({u"がんばれ!", u"それ!",   u"動け!",     u"動いて!",   u"えい!",    u"あれ!?", u"まずい!",
           u"しまった!", u"わー!",   u"まいった!", u"やられる!", u"ヒィッ!!", u"体が…",  u"指が…",
           u"うわっ!",   u"待って!", u"タンマ!",   u"ちょっと!", u"危ない!",  u"困った", u"早く!!"}),
};

// Writes the back pointer into the store on every call, so a store made again since the last one
// learns of the match. Instance() is still empty while the constructor runs, so nothing called
// from Init may come back through here, or it would start building a second match.
TournamentManager* TournamentManager::GetInstance() {
    if (!Instance()) Instance() = std::make_unique<TournamentManager>();
    Instance()->Store().tournamentManager_ = Instance().get();
    return Instance().get();
}

TournamentManager* TournamentManager::Existing() noexcept {
    return Instance().get();
}

void TournamentManager::DestroyInstance() {
    Instance().reset();
}

// Leaves bp_ empty and the state idle, so Update returns before it touches a fighter. The fighters
// first exist after Init, which ChangeState(STATE_START) runs.
TournamentManager::TournamentManager(int32_t) {}

TournamentManager::TournamentManager() {
    Store().tournamentManager_ = this;
    state_ = STATE_NONE;
    stateCnt_ = 0;
    Init();
}

// Clears the back pointer only while it still names this match, so another one registered since
// then keeps its entry.
TournamentManager::~TournamentManager() {
    UserData* store = UserData::Existing();
    if (store != nullptr && store->tournamentManager_ == this) store->tournamentManager_ = nullptr;
}

UserData& TournamentManager::Store() const {
    return *UserData::GetInstance();
}

const TMData& TournamentManager::Tournament() const {
    const int32_t index = Store().tm_[UserData::TM_MAKER];
    return RowRef(GameTables::Current().tmData_, index, "tm.txt");
}

// --- Set-up -------------------------------------------------------------------------------------

void TournamentManager::Init() {
    const TMData& tm = Tournament();
    const auto& tmRec = Store().tm_;
    const int32_t firstEnemy = tmRec[UserData::TM_FIRSTENEMYINDEX];

    // These ratings stay, together with character 0, when the store's team is empty.
    setLv = {1, 1, 1};
    int32_t chara0 = 0;
    const auto& team = Store().playerList_[UserData::PLTEAM_STORE];
    if (team.Size() > 0) {
        const int32_t guestId = team.ElementAt(0)[UserData::PL_DATA];
        const GuestData& g = RowRef(GameTables::Current().guestData_, guestId, "guestData.txt");
        // Integer halving: a rating of 75 becomes 37.
        setLv[0] = g.GetTmCharaEva() / 2;
        setLv[1] = tm.GetTournamentBossLv(firstEnemy);
        setLv[2] = tm.GetTournamentBossLv();
        chara0 = g.tmUseChara_;
    }
    const bool firstMatch = tmRec[UserData::TM_STATE] == UserData::TMSTATE_GAME_MAIN;
    // The opponent's character and level are chosen by the same flag and must stay paired: the
    // first match takes the drawn enemy and its level, any other stage takes entry 0 and the level
    // without an index. An index outside the list throws here, before a fighter is replaced.
    int32_t chara1 = Opponent(tm, tm.ntmChara_, firstMatch ? firstEnemy : 0, TM_COLUMN_NTMCHARA);
    const int32_t lv1 = firstMatch ? setLv[1] : setLv[2];
    // Swaps the characters but keeps the ratings. The flag is cleared below, so the swap holds for
    // one set-up.
    if (DEBUG_FLG_CHANGECHARA) {
        chara0 = DEBUG_CHARACHANGE_DATA[0];
        chara1 = DEBUG_CHARACHANGE_DATA[1];
    }

    // Kept outside bp_, so neither Update nor Collision steps it.
    testP_ = std::make_unique<TournamentPlayer>(0, 0, 1, this);
    bp_[0] = std::make_unique<TournamentPlayer>(0, chara0, setLv[0], this);
    // The fighters start at 95 and 145, each 25 pixels from 120, the middle of both the arena and
    // the opening view. Direction 1 faces right and 3 faces left.
    bp_[0]->pos_.SetX(95.0f);
    bp_[0]->direct_ = 1;
    bp_[1] = std::make_unique<TournamentPlayer>(1, chara1, lv1, this);
    bp_[1]->pos_.SetX(145.0f);
    bp_[1]->direct_ = 3;
    DEBUG_FLG_CHANGECHARA = false;

    firePoint_ = {};
    goGo_ = {};
    // Without scrolling the walls are the edges of the view, 30 and 210. With it the arena is 240
    // wide and the 180-pixel view has 60 pixels of travel.
    if (bgMode_ == BGMODE_NORMAL) {
        WALLPX_LEFT = BG_SCREEN_LEFT;
        WALLPX_RIGHT = BG_SCREEN_RIGHT;
    } else {
        WALLPX_LEFT = 0;
        WALLPX_RIGHT = 240;
    }
    bgCameraPos = {BG_SCREEN_LEFT, BG_SCREEN_RIGHT};
    cheer_ = {};
    fightCnt_ = 0;
    comboNumMax_ = 0;
    isOnButton_ = {};
    isOnKeyPad_ = {};
    // Group -1 means that no shout shows.
    param_ = {-1, 0, 0};
}

// --- The pass -----------------------------------------------------------------------------------

void TournamentManager::Update() {
    // Must stay ahead of the Player calls, since an idle match may have no fighters yet.
    if (state_ == STATE_NONE) return;
    TournamentPlayer& p0 = Player(0);
    TournamentPlayer& p1 = Player(1);
    // Facing and distance are renewed before the decisions, so DecideAct works with this pass's
    // values. At equal x fighter 0 faces right.
    if (p0.pos_.GetX() <= p1.pos_.GetX()) {
        p0.direct_ = 1;
        p1.direct_ = 3;
    } else {
        p0.direct_ = 3;
        p1.direct_ = 1;
    }
    const float dx = p1.pos_.GetX() - p0.pos_.GetX(), dy = p1.pos_.GetY() - p0.pos_.GetY();
    p0.battleLen_ = p1.battleLen_ = std::sqrt(dx * dx + dy * dy);
    if (state_ == STATE_FIGHT) {
        p0.DecideAct();
        p1.DecideAct();
        ++fightCnt_;
    }
    if (operationMode == OPERATIONMODE_INPUT || operationMode == OPERATIONMODE_10KEY) Update_keyControl();
    // After the fight only the power bars move. Collision is skipped, so no further hit can change
    // the result while the banners play.
    if (state_ == STATE_KO || state_ == STATE_FINISH) {
        p0.UpdatePowerBar();
        p1.UpdatePowerBar();
    } else {
        p0.Update();
        p1.Update();
        Collision();
    }
    // Counted before StepState, so a state's first step sees 1 and STATE_START, with its limit of
    // 20, ends on its twentieth pass. The buttons come after the step, so a press in the pass that
    // opens the fight already counts.
    ++stateCnt_;
    StepState();
    Update_button();
    MatchWorld::Current().UpdateEffect();
}

void TournamentManager::StepState() {
    MatchWorld& world = MatchWorld::Current();
    const bool first = stateCnt_ == 1;
    switch (state_) {
        case STATE_START:
            if (stateCnt_ >= START_TIME) ChangeState(STATE_START2);
            break;
        case STATE_START2:
            if (first) {
                // At most one explanation runs per match: the second is considered only once the
                // first has been seen.
                if (!world.CheckAlreadyEvent(EVENT_FIRST_MATCH)) {
                    world.ExecEvent(EVENT_FIRST_MATCH);
                } else if (!world.CheckAlreadyEvent(EVENT_SECOND_MATCH)) {
                    world.ExecEvent(EVENT_SECOND_MATCH);
                }
            }
            if (stateCnt_ >= START2_ANIME.back()) ChangeState(STATE_FIGHT);
            break;
        case STATE_FIGHT:
            // The knock-out is seen in the pass of the hits that caused it.
            if (IsKnockOut()) {
                // Tested before the clock, so a knock-out in the very last pass still goes through
                // STATE_KO.
                ChangeState(STATE_KO);
            } else if (fightCnt_ >= FIGHTTIME) {
                ChangeState(STATE_FINISH);
            }
            break;
        case STATE_KO:
            if (stateCnt_ >= KO_ANIME.back()) ChangeState(STATE_FINISH);
            break;
        case STATE_FINISH:
            if (first) world.PlayJingle(IsWin1P() ? JINGLE_WIN : JINGLE_LOSE);
            if (stateCnt_ >= FINISH_ANIME.back()) ChangeState(STATE_NONE);
            break;
        default:
            break;
    }
}

void TournamentManager::ChangeState(int32_t state) {
    // A match stopped before its result counts as run out of time, so the show waiting for a
    // knock-out or the time-up goes on.
    if (state == STATE_NONE && state_ != STATE_NONE && bp_[0] && bp_[1] && !IsKnockOut() && !IsTimeUp())
        fightCnt_ = FIGHTTIME;
    state_ = state;
    stateCnt_ = 0;
    // Init destroys and remakes both fighters, so a reference obtained from Player before this
    // call is dead afterwards.
    if (state == STATE_START) Init();
}

// --- The result -------------------------------------------------------------------------------

bool TournamentManager::IsWin1P() const {
    // A double knock-out with equal power left is also a win for fighter 0.
    return Player(0).powerP_[TournamentPlayer::POWERP_NOW] >= Player(1).powerP_[TournamentPlayer::POWERP_NOW];
}

bool TournamentManager::IsKnockOut() const {
    return Player(0).powerP_[TournamentPlayer::POWERP_NOW] < 1 ||
           Player(1).powerP_[TournamentPlayer::POWERP_NOW] < 1;
}

void TournamentManager::AddScore(int32_t index, int32_t add) {
    // The index must be 0 or 1: at() checks the bounds of the whole record, not of the two scores.
    int32_t& score = Store().tm_.at(static_cast<size_t>(UserData::TM_GAMEPLAY_SCORE_1P + index));
    score = SatAdd(score, add);
}

int32_t TournamentManager::GetBaseDrawY() const {
    if (fromStartForm_ == STARTFORM_USERDATA) return 80;
    if (fromStartForm_ == STARTFORM_GAMEFORM) return 47;
    return 0;
}

// --- Fire points, boost and cheer -----------------------------------------------------------------

void TournamentManager::Add_firePoint(int32_t index, int32_t add) {
    auto& f = firePoint_.at(static_cast<size_t>(index));
    // Points gained during the aura are dropped, so hits neither prolong it nor save up for the
    // next one.
    if (f[FIREPOINT_STATE] == FIREPOINTSTATE_AURA) return;
    f[FIREPOINT_POINT] = SatAdd(f[FIREPOINT_POINT], add);
    // At 97 points, a landed hit's 3 reach 100 and start the aura. The count restarts because
    // Update_firePoint also advances it in the normal state.
    if (f[FIREPOINT_POINT] >= FIREPOINT_AURA_POINT) {
        f[FIREPOINT_STATE] = FIREPOINTSTATE_AURA;
        f[FIREPOINT_CNT] = 0;
    }
}

void TournamentManager::Update_firePoint(int32_t index) {
    auto& f = firePoint_.at(static_cast<size_t>(index));
    // Stops at the limit, since going past it would overflow a signed integer.
    if (f[FIREPOINT_CNT] < INT32_MAX) ++f[FIREPOINT_CNT];
    if (f[FIREPOINT_STATE] == FIREPOINTSTATE_AURA &&
        f[FIREPOINT_CNT] >= FIREPOINT_AURA_TIME.at(static_cast<size_t>(index)))
        f = {};
}

// Time passes only during the fight, but the expiry test runs in any state. State 1 ends when the
// count reaches 100.
void TournamentManager::Update_gogo(int32_t index) {
    auto& g = goGo_.at(static_cast<size_t>(index));
    if (state_ == STATE_FIGHT && g[GOGO_CNT] < INT32_MAX) ++g[GOGO_CNT];
    if (g[GOGO_STATE] == 1 && g[GOGO_CNT] > 99) {
        g[GOGO_STATE] = 0;
        g[GOGO_CNT] = 0;
    }
}

void TournamentManager::Update_cheer() {
    if (cheer_[0] != CHEERSTATE_CHEER) return;
    // The increment comes first, so a cheer ends on its 57th call.
    if (++cheer_[1] >= CHEER_ANIME.back()) ChangeCheerState(CHEERSTATE_NONE);
}

void TournamentManager::ChangeCheerState(int32_t next) {
    cheer_[0] = next;
    cheer_[1] = 0;
}

void TournamentManager::SetPlayerFukidashi(int32_t id, int32_t index) {
    // Group 0 and the clearing -1 always get through; only the tap shouts of group 1 wait for an
    // empty slot.
    if (id == 1 && param_[PARAM_FUKIDASHI_ID] != -1) return;
    param_ = {id, index, 0};
}

tfw::String TournamentManager::PlayerFukidashiText() const {
    const int32_t id = param_[PARAM_FUKIDASHI_ID], index = param_[PARAM_FUKIDASHI_INDEX];
    // Catches the -1 of an empty slot as well as a group beyond the table, so callers can ask
    // without testing first.
    if (id < 0 || id >= static_cast<int32_t>(PARAMFUKIDASHI_STR.size())) return {};
    const auto& texts = PARAMFUKIDASHI_STR[static_cast<size_t>(id)];
    if (index < 0 || index >= static_cast<int32_t>(texts.size())) return {};
    return texts[static_cast<size_t>(index)];
}

}  // namespace game
