// The play presentation frame (record, start, per-pass update, the booking of a finished play,
// the play fee, experience) and the common presentation of video and medal games.

#include <algorithm>
#include <limits>

#include "core/Exception.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "store/GameMachine.h"
#include "store/UserData.h"

namespace game {

namespace {

// Counters stop at the int limits instead of wrapping; a negative step is allowed.
void Bump(int32_t& v, int32_t by = 1) {
    v = static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + by, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

/// Bit k of the hit flags; turns past the 32nd never win medals.
bool HitBit(int32_t flags, int32_t k) {
    // The range test must come first, because shifting a 32-bit value by a negative count or by 32
    // and more is undefined.
    return k >= 0 && k < 32 && ((static_cast<uint32_t>(flags) >> k) & 1u) != 0;
}

int32_t TurnLength(int32_t turn) {
    // Turns from the third on share the last row of the table.
    const auto& row = GameMachineTables::GAMEPLAY_TIME[static_cast<size_t>(std::clamp(turn, 0, 2))];
    return row[0] + GameUtil::Random(row[1] - row[0]);
}

int32_t PlayHowOf(const GameData& title) {
    BaseGameData* kind =
        TableRowAt(GameTables::Current().baseGameData_, title.baseGameDataId_, "tenantData.txt");
    if (kind == nullptr) throw tfw::InvalidOperationException(u"a title without a facility kind");
    return kind->playHow_;
}

}  // namespace

// The size of the play record. A length of 0 means the kind has no presentation, and starting,
// updating and drawing all stop on an empty record.
int32_t GameMachine::GameAnimeLength(int32_t playHow) {
    switch (playHow) {
        case BaseGameData::PLAYHOW_GAMEPLAY:
            return COMMON_MAX;
        case BaseGameData::PLAYHOW_MEDAL:
            return 42;
        case BaseGameData::PLAYHOW_UFO:
            return UFO_MAX;
        default:
            return 0;
    }
}

// Sizes the record for the title's play style, then hands over to the start step for its values.
// The sizing has to come first, since Init_gameAnimeParamStart only overwrites entries that exist.
void GameMachine::Init_gameAnimeParam(const GameData& title) {
    game_.clear();
    gameStage_.clear();
    const int32_t playHow = PlayHowOf(title);
    game_.assign(static_cast<size_t>(GameAnimeLength(playHow)), 0);
    if (playHow == BaseGameData::PLAYHOW_UFO) GameAt(UFO_PRIZEINDEX_LAST) = -1;
    meterEvent_.assign(3, std::vector<int32_t>(3, 0));
    Init_gameAnimeParamStart(title);
}

void GameMachine::Init_gameAnimeParamStart(const GameData& title) {
    std::fill(game_.begin(), game_.end(), 0);
    for (auto& row : gameStage_)
        std::fill(row.begin(), row.end(), 0);
    for (auto& row : meterEvent_)
        std::fill(row.begin(), row.end(), 0);
    const int32_t playHow = PlayHowOf(title);
    if (!game_.empty() &&
        (playHow == BaseGameData::PLAYHOW_GAMEPLAY || playHow == BaseGameData::PLAYHOW_MEDAL)) {
        GameMachineWorld& world = GameMachineWorld::Current();
        const int32_t p = GetTopHuman();
        // Without a player the machine gets a single repeat and, for medals, no hits.
        GameAt(COMMON_GAME_ROOPNUM) = p != -1 ? world.PlayGameRoopNum(p, *this) : 1;
        if (playHow == BaseGameData::PLAYHOW_MEDAL && p != -1) {
            int32_t flags = 0;
            const int32_t rate = world.MedalHitRate(p, *this);
            // The medal turns are decided up front, one bit each: hits on turns 0 and 2 give flags
            // 5. The draw stands before the test of k, so the number of random draws equals the
            // number of repeats even past 32.
            for (int32_t k = 0; k < GameAt(COMMON_GAME_ROOPNUM); ++k)
                if (GameUtil::Random(100) < rate && k < 32)
                    flags = static_cast<int32_t>(static_cast<uint32_t>(flags) | (1u << k));
            GameAt(COMMON_GAME_HITFLG) = flags;
        }
        GameAt(COMMON_GAME_PLAYTIME) = TurnLength(0);
    }
    Init_gameAnimeParamParts(title);
}

void GameMachine::Init_gameAnimeParamParts(const GameData& title) {
    // Must run after the zero fill, which would otherwise leave 0, a possible index, where -1 is
    // wanted.
    if (PlayHowOf(title) == BaseGameData::PLAYHOW_UFO && !game_.empty()) GameAt(UFO_PRIZEINDEX_LAST) = -1;
}

// Resets the record and enters the first state. Video and medal games take their payment later, in
// the first pass of the income wait, while a prize machine charges its fee here.
void GameMachine::Start_gameAnime() {
    if (gameData_ == nullptr) throw tfw::InvalidOperationException(u"a machine without a title");
    Init_gameAnimeParamStart(*gameData_);
    if (game_.empty()) return;
    switch (GetBaseGameData().playHow_) {
        case BaseGameData::PLAYHOW_GAMEPLAY:
            ChangeCommonState(COMMONSTATE_INCOMEWAIT);
            break;
        case BaseGameData::PLAYHOW_MEDAL:
            ChangeCommonState(COMMONSTATE_INCOMEWAIT);
            Bump(calP_[CALP_MEDAL_USERNUM]);
            break;
        case BaseGameData::PLAYHOW_UFO:
            // The prize is copied at the start, so the play has its own value apart from ufoItem_.
            playUfoItem_ = ufoItem_;
            ChangeUfoState(UFO_STATE0_NOTDISP2);
            if (const int32_t p = GetTopHuman(); p != -1) CollectPlayFee(p);
            break;
        default:
            break;
    }
}

int32_t GameMachine::PaymentRepeats(int32_t p) const {
    if (!GameMachineWorld::Current().IsAura(p)) return 1;
    // The last 1 is the ordinary payment and the rest is the aura's extra: with a lower bound of
    // 1, a draw of 0 already gives two payments.
    return GameUtil::Random(FIREAURA_INCOMEADD[1] - FIREAURA_INCOMEADD[0] + 1) + FIREAURA_INCOMEADD[0] + 1;
}

// The whole group pays at once: three members at 20 each plus a price of 80 make 300. An aura
// repeats that full amount, and each repeat is booked both to the store's money and to the
// machine's record.
void GameMachine::CollectPlayFee(int32_t p) {
    GameMachineWorld& world = GameMachineWorld::Current();
    const int64_t persons = static_cast<int64_t>(world.GroupOf(p).members.size());
    const int64_t one = int64_t{world.OnePlayMoney(p)} + GetParam(BaseGameData::PARAM_PRICE);
    const int32_t amount = static_cast<int32_t>(std::clamp<int64_t>(
        persons * one, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    const int32_t repeats = PaymentRepeats(p);
    const std::array<int32_t, 2> c = GetCenterSpos();
    for (int32_t i = 0; i < repeats; ++i) {
        world.AddEffectVStop(i + 1, c[0], c[1], i + 10, amount);
        world.AddMoney(amount, UserData::RECORD_ID_GAMEMACHINE);
        RecordAddValue(amount, world.SaveMonth());
    }
}

int32_t GameMachine::KindPlayHow() {
    const void* rows = GameTables::Current().baseGameData_;
    // The remembered style holds while neither the setting revision nor the table's address has
    // changed; a swapped table forces a new read even at the same revision.
    if (playHowSeenAt_ == SettingRevision() && playHowRowsSeen_ == rows) {
#ifndef NDEBUG
        // Debug builds compare with the real kind on each hit, which exposes a change of kind that
        // did not move the revision.
        if (GetBaseGameData().playHow_ != playHowSeen_)
            throw tfw::InvalidOperationException(u"a machine's kind changed past SettingChanged");
#endif
        return playHowSeen_;
    }
    playHowSeen_ = GetBaseGameData().playHow_;
    playHowSeenAt_ = SettingRevision();
    playHowRowsSeen_ = rows;
    return playHowSeen_;
}

// Advances the play by one pass and books it when it ends. The presentation's false return leaves
// early, so a finished common play, which reports false from then on, is booked once.
bool GameMachine::Update_gameAnime() {
    if (game_.empty()) return false;
    // Asked by every machine each pass.
    const int32_t playHow = KindPlayHow();
    bool ran = false;
    switch (playHow) {
        case BaseGameData::PLAYHOW_GAMEPLAY:
        case BaseGameData::PLAYHOW_MEDAL:
            ran = Update_commonGamePlay(playHow);
            break;
        case BaseGameData::PLAYHOW_UFO:
            ran = Update_ufoCatcher();
            break;
        default:
            return false;
    }
    if (!ran) return false;
    // Read for prize machines too, so their update has to report its end and result through these
    // same record slots.
    if (GameAt(COMMON_STATE) != COMMONSTATE_FINISH) return true;
    Bump(playData_[PLAYDATA_PLAYNUM]);
    // The play number above counts wins and losses alike; the rest of the booking is for wins.
    if (GameAt(COMMON_RESULT) != RESULT_WIN) {
        Bump(gameLoseNum_);
        return true;
    }
    Bump(playData_[PLAYDATA_CLEARNUM]);
    const size_t kindIndex = playHow == BaseGameData::PLAYHOW_GAMEPLAY ? 0
                             : playHow == BaseGameData::PLAYHOW_MEDAL  ? 1
                                                                       : 2;
    Bump(UserData::GetInstance()->gameClearNum_[kindIndex]);
    AddPopular(1);
    // The machine's and the store's counters are already booked, so a player who is gone loses
    // just the favour and the prize.
    if (const int32_t p = GetTopHuman(); p != -1) {
        GameMachineWorld& world = GameMachineWorld::Current();
        world.AddGameFavor(p, baseGameDataId_, 1);
        if (playHow == BaseGameData::PLAYHOW_UFO) {
            world.SetHaveObj(p, HAVEOBJ_PRIZE);
            Bump(yearPrize_);
        }
    }
    return true;
}

void GameMachine::Draw_gameAnime(tfw::ui::Graphics& g, bool isTournament, int32_t ox, int32_t oy) {
    // The size test guards the read of the game state, which an empty record does not have. A
    // finished common game draws nothing.
    if (game_.size() > 5 && GameAt(COMMON_GAME_STATE) == COMMONGAMESTATE_FINISH) return;
    if (game_.empty()) return;
    switch (GetBaseGameData().playHow_) {
        case BaseGameData::PLAYHOW_GAMEPLAY:
            Draw_commonGamePlay(g, ox, oy, BaseGameData::PLAYHOW_GAMEPLAY);
            break;
        case BaseGameData::PLAYHOW_MEDAL:
            Draw_commonGamePlay(g, ox, oy, BaseGameData::PLAYHOW_MEDAL);
            break;
        case BaseGameData::PLAYHOW_UFO:
            GameMachineWorld::Current().DrawUfo(g, *this, isTournament, ox - 17, oy - 53);
            break;
        default:
            break;
    }
}

// Experience follows difficulty, up to 150 at a rating of 1000, times the level's percentage. A
// rating of 500 gives 75, and a scale of 120 makes it 90. The result is never below 1.
int32_t GameMachine::GetAddExp() const {
    const int32_t e = GameUtil::ConvertGameEva(GetParam(BaseGameData::PARAM_DIFFICULT));
    const int32_t base = e < 0 ? 0 : e > 1000 ? 150 : e * 150 / 1000;
    const int32_t t = GetBaseGameData().GetInfoType();
    // Kinds without plays (info type 3) take the middle scale.
    const int32_t s = t >= 0 && t < 3 ? BaseGameData::SETUP_DATA[t][std::clamp(gameDifficult_, 0, 4)] : 100;
    return std::max(1, base * s / 100);
}

// --- The common presentation -------------------------------------------------------------------

void GameMachine::ChangeCommonState(int32_t state) {
    GameAt(COMMON_STATE) = state;
    // The count restarts with the state. Update_commonGamePlay raises it before looking, so the
    // first pass in a state sees 1.
    GameAt(COMMON_STATECNT) = 0;
}

void GameMachine::ChangeCommonGameState(int32_t state) {
    GameAt(COMMON_GAME_STATE) = state;
    GameAt(COMMON_GAME_STATECNT) = 0;
}

void GameMachine::SetCommonResult(int32_t result) {
    GameAt(COMMON_RESULT) = result;
}

// Tells whether another turn follows the current one. The turn index starts at 0 and is raised
// after this test, so a repeat number of 1 allows the first turn and one more. A location test
// title gets no further turn.
bool GameMachine::IsPlayGameRoop(int32_t playHow) const {
    if (GameAt(COMMON_GAME_ROOP) >= GameAt(COMMON_GAME_ROOPNUM)) return false;
    if (gameData_ != nullptr && gameData_->IsLocationTestGameData()) return false;
    // Turn 0 is exempt: its winnings are paid in the next income wait, so the guest's medals are
    // not asked about until turn 1.
    if (playHow == BaseGameData::PLAYHOW_MEDAL && GameAt(COMMON_GAME_ROOP) >= 1) {
        const int32_t p = GetTopHuman();
        if (p == -1 || GameMachineWorld::Current().GuestRowMedals(p) <= 0) return false;
    }
    return true;
}

// Cycles through income wait and play once per turn, then clear and finish. True comes back when
// play begins and when the game finishes; the other passes return false even though the count
// moved or the state changed.
bool GameMachine::Update_commonGamePlay(int32_t playHow) {
    const int32_t state = GameAt(COMMON_STATE);
    if (state == COMMONSTATE_NONE || state == COMMONSTATE_FINISH) return false;
    Bump(GameAt(COMMON_STATECNT));
    int32_t c = GameAt(COMMON_STATECNT);
    GameMachineWorld& world = GameMachineWorld::Current();
    const int32_t p = GetTopHuman();
    const bool medal = playHow == BaseGameData::PLAYHOW_MEDAL;
    switch (state) {
        case COMMONSTATE_INCOMEWAIT: {
            // Count 1 occurs once per entry into the state, so nothing is charged or paid twice.
            // Without a player the wait still runs its length.
            if (c == 1 && p != -1) {
                if (!medal) {
                    // The income wait comes back before each turn, so a video game charges its fee
                    // per turn, unlike the medal stake, which is taken before turn 0 alone.
                    CollectPlayFee(p);
                } else if (GameAt(COMMON_GAME_ROOP) == 0) {
                    world.AddMedal(p, -MEDAL_STAKE);
                } else {
                    // The turn before is paid out now, by its own hit bit.
                    const bool hit = HitBit(GameAt(COMMON_GAME_HITFLG), GameAt(COMMON_GAME_ROOP) - 1);
                    const int32_t repeats = PaymentRepeats(p);
                    const std::array<int32_t, 2> m = GetCenterSpos();
                    for (int32_t i = 0; i < repeats; ++i) {
                        // Asked anew for each repeat, so the payouts under an aura need not be
                        // equal.
                        const int32_t n = world.MedalNum(p, *this, hit);
                        world.AddEffectVStop(8, m[0], m[1], 10 + 8 * i, n);
                        world.AddMedal(p, n);
                        Bump(yearMedal_, n);
                        Bump(yearMedalTotal_, n);
                        Bump(calP_[CALP_MEDAL_MEDALNUM], n);
                    }
                }
            }
            // Tested after the payment, so even a wait of one pass would still charge or pay.
            if (c >= COMMONSTATEANIME[COMMONSTATE_INCOMEWAIT]) {
                ChangeCommonState(COMMONSTATE_PLAY_NEW);
                return true;
            }
            return false;
        }
        case COMMONSTATE_PLAY_NEW: {
            const int32_t t = GameAt(COMMON_GAME_PLAYTIME);
            // The kind is read only on the two counts that may show a bubble.
            const bool bubbles = p != -1 && (c == 20 || c == t - 30) &&
                                 GetBaseGameData().Check(BaseGameData::FLAG_PLAYFUKIDASHI);
            if (bubbles && c == 20) world.RegistCharaFukidashi(p, CF_ID_GAMEPLAYING, 0);
            // Thirty counts before the end, and only if another turn follows. For medals the
            // bubble shows the current turn's own bit, the same one the next income wait pays by:
            // with a length of 100 it appears at count 70.
            if (bubbles && c == t - 30 && IsPlayGameRoop(playHow)) {
                int32_t kind = CF_ID_CONTINUE_PLAY;
                if (medal)
                    kind = HitBit(GameAt(COMMON_GAME_HITFLG), GameAt(COMMON_GAME_ROOP)) ? CF_ID_MEDAL_HIT
                                                                                        : CF_ID_MEDAL_OUT;
                world.RegistCharaFukidashi(p, kind, 0);
            }
            if (c >= t) {
                if (IsPlayGameRoop(playHow)) {
                    ChangeCommonState(COMMONSTATE_INCOMEWAIT);
                    // The index goes up before the next length is drawn, because the length
                    // depends on the new turn. The payout also relies on this step when it looks
                    // at the index less 1.
                    Bump(GameAt(COMMON_GAME_ROOP));
                    GameAt(COMMON_GAME_PLAYTIME) = TurnLength(GameAt(COMMON_GAME_ROOP));
                } else {
                    ChangeCommonState(COMMONSTATE_CLEAR);
                }
            }
            return false;
        }
        case COMMONSTATE_CLEAR: {
            const int32_t end = COMMONSTATEANIME[COMMONSTATE_CLEAR];
            // Medal games have no clear scene, so the count jumps to its end and the game finishes
            // on the first pass here.
            if (medal) c = GameAt(COMMON_STATECNT) = end;
            if (c >= end) {
                // This path has no loss: a common game that reaches its end is a win. The result
                // is set in the same pass as the finish, since Update_gameAnime reads both right
                // after the return.
                SetCommonResult(RESULT_WIN);
                ChangeCommonState(COMMONSTATE_FINISH);
                ChangeCommonGameState(COMMONGAMESTATE_FINISH);
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

void GameMachine::Draw_commonGamePlay(tfw::ui::Graphics& g, int32_t ox, int32_t oy, int32_t playHow) {
    const int32_t state = GameAt(COMMON_STATE);
    // The clear scene belongs to video games; in other states, and for medals, nothing is drawn
    // here.
    if (state == COMMONSTATE_CLEAR && playHow == BaseGameData::PLAYHOW_GAMEPLAY)
        Draw_commonGameClear(g, ox - 17, oy - 52, GameAt(COMMON_STATECNT));
}

void GameMachine::Draw_commonGameClear(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t cnt) {
    // A new frame comes every second count and the last one stays: counts 0 and 1 show frame 0,
    // and from 10 on it is frame 5.
    GameMachineWorld::Current().DrawCommonClear(g, x + 14, y + 18, std::min(cnt / 2, 5));
}

}  // namespace game
