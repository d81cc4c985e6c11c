// The window family of the tournament windows: the set-up of the entry windows (34 to 37) and of
// the show, score, result and bonus windows (38 to 42), the steps of 38 to 42 and the drawing of
// all of them; the settlement of a tournament whose show ended; the tournament show behind the
// windows over it; and the small painters the event windows share (two-face characters, the
// selection frame, stars, the strength meter).
#include <algorithm>
#include <string>

#include "app/Canvas.h"
#include "core/Config.h"
#include "draw/Graph.h"
#include "draw/Graphics.h"
#include "app/TouchOption.h"
#include "gamedata/ActChara.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/TMBonusData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"
#include "localisation/Language.h"
#include "screen/GameView.h"
#include "screen/GameWindowMakers.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "screen/TouchEffect.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/ScriptWindows.h"
#include "store/Human.h"
#include "store/UserData.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;
using G = tfw::ui::Graphics;
using M = TournamentManager;

namespace {

constexpr int32_t kLeftTop = G::ANCHOR_LEFT | G::ANCHOR_TOP;
constexpr int32_t kRightTop = G::ANCHOR_RIGHT | G::ANCHOR_TOP;
constexpr int32_t kCentreTop = G::ANCHOR_CENTER | G::ANCHOR_TOP;

// The score tally: each page's wait (-1: a counting page), the jump of the experience, the combo
// bonus by the longest combo, the result texts.
constexpr std::array<int32_t, 11> kTallyWait{10, -1, -1, -1, 15, 8, 12, -1, 10, 12, 10};
// These are indices into kTallyWait. Page 10 is the end state: the step loop stops when it gets
// there, so its wait of 10 is tested only where the confirmation is accepted.
constexpr int32_t kTallyLastPage = 10, kTallyPrizePage = 9, kTallyJumpPage = 5, kTallyMeterPage = 7;
// The jump time equals the wait of page 5 in kTallyWait, so the jump lasts as long as its page;
// change both together. kTallyMove is the most points one pass moves from a bonus into the total.
constexpr int32_t kTallyJumpTime = 8, kTallyMove = 20;
// Indexed by the longest combo clamped to 0 to 4: a combo of 0 or 1 gives nothing, 2 gives 100, 3
// gives 300, and 4 or more gives 500.
constexpr std::array<int32_t, 5> kComboBonus{0, 0, 100, 300, 500};
// Indexed by the score window's value1_: 0 and 1 are the two defeats, 2 is a won match and 3 the
// won tournament.
constexpr std::array<const char16_t*, 4> kResultText{u"試合に敗北", u"試合に敗北", u"試合に勝利!",
                                                     u"優勝おめでとう!"};
constexpr int32_t kSeTally = 24, kSePrize = 21, kEffectPrize = 36;
// The bonus-achieved timeline.
constexpr std::array<int32_t, 3> kBonusTimes{10, 22, 32};
// Game events of the tournament.
constexpr int32_t kEvFirstLossOnce = 22, kEvFirstLoss = 23, kEvFinalLoss = 24, kEvWon = 25, kEvFirstWon = 201, kEvFirstLost = 202;
constexpr int32_t kPopupItem = 1;
constexpr int32_t kSoftHint = 17;
// The opponents' window (35): a column per opponent, from x 116 alone or from 67 99 apart.
constexpr int32_t kEnemyInfoW = 220, kEnemyInfoH = 168;
constexpr std::array<int32_t, 4> kEnemyInfoBox{17, 74, 219, 184};
// Two columns stand at 67 and 166, which centres the pair on about 116, the place of a single
// column.
constexpr int32_t kEnemyColumnOne = 116, kEnemyColumnFirst = 67, kEnemyColumnPitch = 99;

/// The entry's confirmation and its entrant picker react to "対戦者" by opening the opponents'
/// window; the left soft key, free on both, shows it so that a player can press it.
void ShowOpponentsLabel(SubForm& w) {
    const auto& labels = AppData::softLabels_();
    // The present right label is read back and set again, so this has to run after the set-up that
    // gave the window its labels.
    w.SetSoftLabel(labels.at(AppData::SOFT_BATTLE), w.GetRightSoftLabel(), String(u""), String(u""));
}
// Lists of five visible rows.
constexpr int32_t kRows = 5, kRowY = 89, kRowPitch = 22, kRowX = 23, kRowW = 191, kRowH = 19;

ScreenPacks& Packs() {
    return SubForm::Painters().packs_;
}

tfw::ResourceManager* Com() {
    return Packs().com;
}

// Takes the painters' tournament pack first and falls back on the one the application holds. The
// result can be null, so callers hand it only to helpers that look the image up and test it.
tfw::ResourceManager* TmPack() {
    if (Packs().tm != nullptr) return Packs().tm;
    AppData* ad = AppData::Peek();
    return ad != nullptr ? ad->resTM_.get() : nullptr;
}

// An image that the pack cannot deliver is skipped, so a window still draws its other parts.
void Img(ScreenGraphics& g, tfw::ResourceManager* pack, int32_t id, int32_t x, int32_t y) {
    if (tfw::Image* i = Packs().Image(pack, id)) g.DrawImage(*i, x, y);
}

void ImgPart(ScreenGraphics& g, tfw::ResourceManager* pack, int32_t id, int32_t x, int32_t y, int32_t sx, int32_t sy,
             int32_t w, int32_t h) {
    // An empty strength meter asks for a part of width 0 and ends here.
    if (w <= 0 || h <= 0) return;
    if (tfw::Image* i = Packs().Image(pack, id)) g.DrawImage(*i, x, y, sx, sy, w, h);
}

// Returns 0 for an image that cannot be found, so a layout built on the width still works out.
int32_t ImgW(tfw::ResourceManager* pack, int32_t id) {
    tfw::Image* i = Packs().Image(pack, id);
    return i != nullptr ? i->GetWidth() : 0;
}

void SebFrame(ScreenGraphics& g, tfw::ResourceManager* pack, int32_t seb, int32_t frame, int32_t x, int32_t y) {
    tfw::Seb* set = Packs().Seb(pack, seb);
    // The frame is tested before drawing, so a number outside the set draws nothing. The pack's
    // own images are used here, while SebImg below takes one named image.
    if (set != nullptr && Packs().HasFrame(*set, frame)) g.DrawSebFrame(*set, ScreenPacks::Images(pack), frame, x, y, -1);
}

void SebImg(ScreenGraphics& g, tfw::ResourceManager* pack, int32_t seb, int32_t img, int32_t frame, int32_t x,
            int32_t y) {
    tfw::Seb* set = Packs().Seb(pack, seb);
    tfw::Image* image = Packs().Image(pack, img);
    if (set != nullptr && image != nullptr && Packs().HasFrame(*set, frame))
        SubForm::Painters().sprites_.DrawSeb(g, x, y, set, image, frame);
}

void Num(ScreenGraphics& g, int32_t seb, int64_t value, int32_t x, int32_t y, int32_t anchor) {
    SubForm::Painters().numbers_.DrawNumImage(g, seb, value, x, y, 0, anchor);
}

String Lt(const String& text, const String& arg) {
    return tfw::Language::LT(text, arg);
}

String Str(int64_t v) {
    return String::FromUtf8(std::to_string(v));
}

TournamentManager& Match() {
    return *TournamentManager::GetInstance();
}

/// The tournament the show holds, null when its record names none.
TMData* ShowTournament(const UserData& u) {
    // The TM_MAKER slot of the store's tournament record is used as a row index into the
    // tournament table.
    return TableRowAt(GameTables::Current().tmData_, u.tm_[UserData::TM_MAKER], "tm.txt");
}

/// The store's entrant of the show, null when there is none.
GuestData* Entrant(const UserData& u) {
    const auto& team = u.playerList_[UserData::PLTEAM_STORE];
    // Just the first member of the store's team is the entrant; its PL_DATA slot is the row in the
    // guest table.
    if (team.Size() == 0) return nullptr;
    return TableRowAt(GameTables::Current().guestData_, team.ElementAt(0)[UserData::PL_DATA], "guestData.txt");
}

/// A random item of the tournament's prize level, null when there is none.
ItemData* PrizeItemOfLevel(int32_t level) {
    std::vector<ItemData*> candidates;
    // A level of 0 on an item means it is no prize, so asking for level 0 finds nothing and gives
    // null. The score window then pays hearts instead, and the result window shows no item.
    for (const auto& row : Rows(GameTables::Current().itemData_))
        if (row && row->tmJoinPrizeLv_ != 0 && row->tmJoinPrizeLv_ == level) candidates.push_back(row.get());
    // The empty case must leave before the draw, which needs at least one candidate to index.
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(candidates.size())))];
}

/// The rank shown for a tournament: its shown rank, or the rank of its first opponent's level.
int32_t ShownRank(const TMData& tm) {
    // A negative dispRank_ means that no rank is set for display, and the level of opponent 0
    // decides instead.
    return tm.dispRank_ >= 0 ? tm.dispRank_ : GuestData::GetTmCharaRankIndex(tm.GetTMLv(0, false));
}

bool HeldSelect(const tfw::Canvas* canvas) {
    // Without a canvas the key counts as not held, so the show and the tally run at their normal
    // speed.
    if (canvas == nullptr) return false;
    return canvas->CheckKeyState(tfw::Canvas::KEY_SELECT) ||
           (tfw::Config::DEBUG_CMD && canvas->CheckKeyState(tfw::Canvas::KEY_6));
}

/// The event characters' clipped faces (until the painter windows give their clip painter).
void EventCharaFace(ScreenGraphics& g, int32_t x, int32_t y, int32_t id, int32_t direct, int32_t w, int32_t h) {
    // The figure is centred on the box and placed 8 pixels below its lower edge; the clip keeps
    // what falls inside the box. Push and pop must stay paired, or later drawing would be cut as
    // well.
    g.PushClip(x, y, w, h);
    SubForm::Draw_eventChara(g, x + w / 2, y + h + 8, id, 0, direct, 0);
    g.PopClip();
}

/// A button label, highlighted when selected, registered as a dialog-select touch.
void Button(ScreenGraphics& g, const String& text, int32_t x, int32_t y, int32_t index, bool selected) {
    // The x is the middle of the label. The box is 6 pixels wider than the text on both sides, and
    // the same box serves as highlight and touch area, so an unselected button can be touched too.
    const int32_t w = g.StringWidth(text) + 12;
    if (selected) {
        g.SetColor(SubForm::SC_WINDOW_SELECT);
        g.FillRect(x - w / 2, y - 3, w, 17);
    }
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    g.DrawString(text, x, y, kCentreTop);
    g.AddTouch(GameView::ID_DLGSEL, std::array<int32_t, 4>{x - w / 2, y - 3, w, 17}, GameView::VALUE_SELECT | index,
               nullptr);
}

/// The framework's drawing interface behind `g`; a blank one where there is none (a recorder),
/// so that the show's own host still sees every call.
tfw::ui::Graphics& NativeOf(ScreenGraphics& g) {
    // The blank interface is static so that the returned reference stays valid after the call.
    static tfw::ui::Graphics none;
    tfw::ui::Graphics* native = g.Native();
    return native != nullptr ? *native : none;
}

void FullScreenSelectKey(ScreenGraphics& g) {
    g.AddTouch(GameView::ID_KEYPRESS, std::nullopt, GameView::VALUE_KEY + GameView::KEYID_SELECT, nullptr);
}

}  // namespace

// ==== Set-up ==========================================================================================

bool SubForm::InitTournament() {
    // Each case fills the fields that UpdateTournament and DrawTournament later read for the same
    // type. The return value is true in every case, also for a type that needs no set-up here.
    switch (type_) {
        case TYPE_TM_P3_CHARASELECT:
            // The entrant picker is the person picker's tournament mode.
            Init_guestSelectCommon(type_);
            ShowOpponentsLabel(*this);
            return true;
        case TYPE_TM_TOP:
            Init_tmSelectCommon(type_);
            return true;
        case TYPE_TM_P2:
            Init_eventCommon(type_);
            ShowOpponentsLabel(*this);
            // Button 0, the one that enters the tournament, starts out selected.
            select_ = 0;
            if (tmData_ != nullptr && tmData_->IsRevenge()) {
                // The opponents come back stronger.
                auto& r = tmData_->tm_;
                // LVUPNUM notes the number of victories at which the opponents were raised,
                // LVUP_ADD keeps the latest raise and LVUP_ADD_SUM the total of them. The raise
                // must be stored before it is added to the sum.
                r[TMData::TM_LVUPNUM] = r[TMData::TM_VICTORYNUM];
                r[TMData::TM_LVUP_ADD] = tmData_->GetTMLvUpAddValue();
                r[TMData::TM_LVUP_ADD_SUM] = SatAdd(r[TMData::TM_LVUP_ADD_SUM], r[TMData::TM_LVUP_ADD]);
                // The report window gets the same tournament row and goes on the stack during this
                // window's set-up, after the new values are stored, so it can read them.
                auto report = std::make_shared<SubForm>(TYPE_REPORT);
                report->tmData_ = tmData_;
                apdat_->Push(report);
            }
            return true;
        case TYPE_TM:
            // Running effects and touch marks are dropped, so none left by the entry windows plays
            // on over the show.
            Painters().effects_.RemoveeEffect();
            TouchEffectManager::GetInstance()->Clear();
            return true;
        case TYPE_TM_BATTLESCORE: {
            page_ = 0;
            // In the score window value2_ counts the steps for which the select key has been held;
            // it sets the speed of the tally.
            value2_ = 0;
            // The slots: 0 to 2 hold what is left to count of the power, time and combo bonuses, 3
            // to 5 the same bonuses for display, 6 the longest combo, 7 the running total, 8 the
            // experience won, 9 the hearts, 10 the entrant's strength as shown and 11 the
            // experience still to move into it.
            workI_.assign(12, 0);
            itemData_ = nullptr;
            const TMData* tm = ShowTournament(*udat_);
            GuestData* entrant = Entrant(*udat_);
            M& match = Match();
            // Without a tournament, an entrant or a first player the slots stay 0 and there is no
            // prize. The window still runs: a counting page with nothing left ends on its first
            // pass.
            if (tm == nullptr || entrant == nullptr || !match.bp_[0]) return true;
            const int32_t v = value1_;
            const int32_t power = match.Player(0).powerP_[TournamentPlayer::POWERP_NOW];
            // Rounded down to tens, with a negative power counted as 0: a power of 137 gives 130.
            workI_[0] = workI_[3] = std::max(0, power) / 10 * 10;
            // Every full 25 counts left on the fight clock give 10 points, so 260 left give 100. A
            // fight that ran past its time gives 0.
            workI_[1] = workI_[4] = std::max(0, M::FIGHTTIME - match.fightCnt_) / 25 * 10;
            workI_[2] = workI_[5] = kComboBonus[static_cast<size_t>(std::clamp(match.comboNumMax_, 0, 4))];
            workI_[6] = match.comboNumMax_;
            workI_[7] = udat_->tm_[UserData::TM_GAMEPLAY_SCORE_1P];
            const int32_t o = (v == 1 || v == 3) && !tm->IsOneMatch() ? 1 : 0;
            const int32_t level = tm->GetTMLv(o, false);
            const int32_t sum = workI_[3] + workI_[4] + workI_[5];
            // Maps a bonus sum from 500 to 2500 onto 0 to 1000 and holds it at the ends: 1500
            // gives (1500000 - 500000) / 2000 = 500.
            const int32_t ratio = sum < 500 ? 0 : sum > 2500 ? 1000 : (sum * 1000 - 500000) / 2000;
            const float weight = v == 2 ? 90.0f : v == 3 ? 300.0f : 0.0f;
            // Weighs the opponent's level, the kind of win and the bonus ratio into one value.
            // Level 500, a won match and a ratio of 500 give (150 + 90 + 150) / 0.9, which is cut
            // to 433.
            const int32_t hearts = static_cast<int32_t>(
                (static_cast<float>(level) * 0.3f + weight + static_cast<float>(ratio) * 0.3f) / 0.9f);
            if (hearts < 0) {
                workI_[9] = 1;
            } else if (hearts > 1000) {
                workI_[9] = 34 + GameUtil::Random(12);
            } else {
                // Turns 0 to 1000 into 1 to 40 hearts. From 6 upwards the number is spread by
                // about 15 percent either way: 433 gives 17, then 17 + (0 to 4) - 2, so 15 to 19.
                // Below 6 there is no spread, which also keeps a draw out of 0 from happening for
                // 1 to 3.
                const int32_t q = hearts * 39 / 1000 + 1;
                workI_[9] = q < 6 ? q : q + GameUtil::Random(3 * q / 10) - 3 * q / 20;
            }
            if (v == 2 || v == 3) {
                // Just a win counts for the fighter the entrant uses. The perfect mark compares
                // the unrounded power with its maximum, and it is set here but not taken back by a
                // later win.
                if (ActChara* chara = TableRowAt(GameTables::Current().actChara_, entrant->tmUseChara_,
                                                 "battleChara.txt")) {
                    chara->winNum_ = SatAdd(chara->winNum_, 1);
                    if (power >= match.Player(0).GetPowerMax()) chara->isAchivePerfect_ = true;
                }
            }
            int32_t a = tfw::graph::Graph::Easing(10, 40, 1000, level, 80);
            int32_t b = tfw::graph::Graph::Easing(15, 45, 1000, level, 80);
            // Above level 1000 both ends of the experience range go up further, by 15 at most:
            // level 1400 adds 6, and level 2000 or more adds 15. Testing the excess first also
            // keeps the product small for very high levels.
            if (level >= 1000) {
                const int32_t add = level - 1000 > 1000 ? 15 : (level - 1000) * 15 / 1000;
                a += add;
                b += add;
            }
            // Draws from a to b with both ends included. The lower limit of 1 keeps the draw valid
            // if the two ends ever cross.
            int32_t x = a + GameUtil::Random(std::max(1, b - a + 1));
            // A defeat earns 60 percent, so 25 becomes 15.
            if (v < 2) x = x * 60 / 100;
            // The experience is halved if the entrant's rank index is above the opponent's and
            // this tournament was won before. The limit of 1 comes last, so that neither cut can
            // bring the reward down to 0.
            if (GuestData::GetTmCharaRankIndex(entrant->GetTmCharaEva()) >
                    GuestData::GetTmCharaRankIndex(tm->GetTMLv(o, true)) &&
                tm->tm_[TMData::TM_VICTORYNUM] != 0)
                x /= 2;
            x = std::max(x, 1);
            // Slot 8 keeps the full amount for the display and the award, while slot 11 is used up
            // by the animation that raises slot 10. The entrant itself changes only when the
            // window is confirmed.
            workI_[8] = workI_[11] = x;
            workI_[10] = entrant->GetTmCharaEva();
            // The trophy is for the won tournament, a random item for a won match. After a defeat,
            // or if no item has the prize level, itemData_ stays null and the hearts are given.
            if (v == 3) {
                itemData_ = ItemData::itemData_trophy_;
            } else if (v == 2) {
                itemData_ = PrizeItemOfLevel(tm->tmJoinPrizeLv_);
            }
            return true;
        }
        case TYPE_TM_RESULT: {
            itemData_ = nullptr;
            const TMData* tm = ShowTournament(*udat_);
            if (tm == nullptr) return true;
            // The rank is clamped to the table, since it may come straight from the tournament's
            // own data.
            const size_t i = static_cast<size_t>(std::clamp(ShownRank(*tm), 0,
                                                            static_cast<int32_t>(TMData::TMRET_RANKRATE.size()) - 1));
            const int32_t rate = TMData::TMRET_RANKRATE[i];
            const int32_t score = udat_->tm_[UserData::TM_GAMEPLAY_SCORE_1P];
            // The popularity gain, never less than 3. The score is divided before the rate
            // applies, so parts of 150 are lost: a score of 3000 at a rate of 120 gives 20 * 120 /
            // 100 = 24. The activity in value3_ comes out as 12 * 120 / 100 = 14, with a lower
            // limit of 1.
            value2_ = std::max(3, (score / 150) * rate / 100);
            value3_ = std::max(1, (score / 240) * rate / 100);
            itemData_ = value1_ == 2 ? ItemData::itemData_trophy_ : PrizeItemOfLevel(tm->tmJoinPrizeLv_);
            return true;
        }
        case TYPE_TM_BONUS_LIST:
        case TYPE_TM_BONUS_ACHIVE: {
            tmBonusList_.clear();
            for (const auto& row : Rows(GameTables::Current().tmBonusData_)) {
                if (!row) continue;
                const bool listed = row->state_ == TMBonusData::STATE_FINDED || row->state_ == TMBonusData::STATE_ACHIVE;
                // The achieved window adds its own bonus whatever its state, so that the row it
                // celebrates is in the list.
                if (listed || (type_ == TYPE_TM_BONUS_ACHIVE && row.get() == tmBonusData_))
                    tmBonusList_.push_back(row.get());
            }
            scrollValue_ = 0;
            if (type_ == TYPE_TM_BONUS_ACHIVE) {
                const auto at = std::find(tmBonusList_.begin(), tmBonusList_.end(), tmBonusData_);
                select_ = at == tmBonusList_.end() ? 0 : static_cast<int32_t>(at - tmBonusList_.begin());
                // Scrolls the chosen row into view without leaving blank rows at the end: row 7 of
                // 9 gives min(4, 7) = 4, so rows 4 to 8 show. Fewer than five rows give a negative
                // limit, which becomes 0.
                scrollValue_ = std::max(0, std::min(static_cast<int32_t>(tmBonusList_.size()) - kRows, select_));
            }
            return true;
        }
        default:
            return true;
    }
}

// Gives null for an id without a row, so the caller has to test the result. The window keeps a
// plain pointer to the table's row, and the table must outlive it.
std::shared_ptr<SubForm> SubForm::MakeTmBonusAchieved(int32_t bonusId) {
    RowList<TMBonusData>* rows = GameTables::Current().tmBonusData_;
    if (!detail::HasRow(rows, bonusId)) return nullptr;
    TMBonusData* row = (*rows)[static_cast<size_t>(bonusId)].get();
    auto form = std::make_shared<SubForm>(TYPE_TM_BONUS_ACHIVE);
    form->tmBonusData_ = row;
    return form;
}

void SubForm::OpenTmBonus() {
    // The bonus rows ask their world to open the window of an achieved bonus.
    TMBonusData::ChTMBonus();
}

// ---- The picker -------------------------------------------------------------------------------------

void SubForm::Init_tmSelectCommon(int32_t type) {
    // Builds the picker's list in three groups: association tournaments, then general and person
    // matches, then exhibitions. The first two run from the end of the table to its start and take
    // only rows in the found state.
    tmList_.clear();
    select_ = 0;
    scrollValue_ = 0;
    if (type != TYPE_TM_TOP) return;
    const RowList<TMData>* rows = GameTables::Current().tmData_;
    const int32_t n = rows != nullptr ? static_cast<int32_t>(rows->size()) : 0;
    // Called only with indices below n, and n is 0 when there is no table, so the pointer is not
    // followed in that case.
    auto row = [&](int32_t i) { return (*rows)[static_cast<size_t>(i)].get(); };
    for (int32_t i = n - 1; i >= 0; --i)
        if (TMData* t = row(i); t && t->type_ == TMData::TYPE_ASSCOCIATION && t->state_ == TMData::STATE_FINDED)
            tmList_.push_back(t);
    for (int32_t i = n - 1; i >= 0; --i)
        if (TMData* t = row(i);
            t && (t->type_ == TMData::TYPE_GENERAL || t->type_ == TMData::TYPE_HUMANMATCH) &&
            t->state_ == TMData::STATE_FINDED)
            tmList_.push_back(t);
    // Exhibitions appear once the store has taken part in a tournament. Their state is not asked
    // for, unlike that of the other groups.
    if (udat_->tmTotalData_[UserData::TTD_NUM_JOIN] > 0) {
        for (int32_t i = 0; i < n; ++i) {
            TMData* t = row(i);
            if (t == nullptr || t->type_ != TMData::TYPE_EXHIBITION) continue;
            // A fresh opponent when one can be drawn; otherwise the last one stays.
            TMData::SetTmData(*t);
            // Added whether or not the draw above changed the opponent.
            tmList_.push_back(t);
        }
    }
    // With nothing to choose from, the window takes itself off the stack during its own set-up.
    if (tmList_.empty()) Pop();
}

// ==== Steps of 38 to 42 ==================================================================================

SubForm::StepEnd SubForm::UpdateTournament() {
    tfw::Canvas* canvas = canvas_ != nullptr ? canvas_ : tfw::Canvas::GetInstance();
    // Every branch that pops its window returns Early, and a step that leaves the window open
    // returns Finished.
    switch (type_) {
        case TYPE_TM: {
            const int32_t state = udat_->tm_[UserData::TM_STATE];
            // Holding the select key runs the show four steps at a time, except in the two playing
            // states, which keep a single step per call.
            int32_t n = state == UserData::TMSTATE_GAME_MAIN || state == UserData::TMSTATE_GAME_MAIN2 ? 1 : 4;
            if (!HeldSelect(canvas)) n = 1;
            bool over = false;
            // The loop stops at the step that ends the show, so a fast run does not update it
            // again after its end.
            for (int32_t i = 0; i < n && !over; ++i)
                over = udat_->Update_tm();
            if (!over) {
                if (apdat_->IsPushSoftLabel(kSoftHint, 0)) {
                    auto manual = std::make_shared<SubForm>(TYPE_MANUAL);
                    manual->value1_ = 1;
                    apdat_->Push(manual);
                }
                return StepEnd::Finished;
            }
            // Settles first, so that the windows for events and rewards are opened before the
            // return to the game screen is requested.
            SettleTournament();
            // Back to the game screen: the return window, under the windows the result opened,
            // replaces the stack once they are read; the entry windows under the show close now.
            GameWindowRequest back;
            back.type = TYPE_CHANGE_MAINFORM;
            GameWindowMakers::Push(back);
            FormManager* fm = FormManager::GetInstance();
            // Goes from the top of the stack down, because each removal shifts the forms above it;
            // counting up would skip one. The type test relies on the entry windows having
            // consecutive numbers from TYPE_TM_P3_CHARASELECT to TYPE_TM_P2.
            for (int32_t i = fm->GetFormsNum() - 1; i >= 0; --i) {
                std::shared_ptr<tfw::FormBase> form = fm->GetForm(i);
                auto* w = dynamic_cast<SubForm*>(form.get());
                if (w != nullptr && w != this && w->type_ >= TYPE_TM_P3_CHARASELECT && w->type_ <= TYPE_TM_P2)
                    fm->Pop(form.get());
            }
            Pop();
            return StepEnd::Early;
        }
        case TYPE_TM_BATTLESCORE: {
            int32_t steps = 1;
            if (HeldSelect(canvas)) {
                value2_ = SatAdd(value2_, 1);
                // Up to the jump page a key held for five steps or more runs as many passes as it
                // has been held, so the tally speeds up: 5, then 6, then 7. Before that, and on
                // the later pages, it runs three.
                steps = page_ <= kTallyJumpPage && value2_ >= 5 ? value2_ : 3;
            } else {
                value2_ = 0;
            }
            // The code below indexes slots up to 11, so the list must have its full length by now.
            if (workI_.size() < 12) workI_.assign(12, 0);
            for (int32_t s = 0; s < steps && page_ < kTallyLastPage; ++s) {
                // The first pass uses the frame number the window came in with; the extra passes
                // advance it themselves. A sped-up tally thus still meets each frame number, on
                // which the sound and the meter depend.
                if (s > 0) ++frame_;
                const int32_t wait = kTallyWait[static_cast<size_t>(page_)];
                const bool done = wait != -1 && frame_ >= wait;
                int32_t rest = 1;
                if (page_ >= 1 && page_ <= 3) {
                    // Page p drains slot p - 1 into the total by up to 20 a pass, so nothing is
                    // lost or added twice. A bonus of 130 takes seven passes, the last one moving
                    // 10.
                    int32_t& from = workI_[static_cast<size_t>(page_ - 1)];
                    const int32_t move = std::min(kTallyMove, from);
                    from -= move;
                    workI_[7] = SatAdd(workI_[7], move);
                    rest = from;
                } else if (page_ == kTallyJumpPage) {
                    // Tied to one frame, so the sound starts once for the page.
                    if (frame_ == 1) apdat_->PlaySe(kSeTally);
                } else if (page_ == kTallyMeterPage) {
                    // One point moves from the experience left into the strength shown on every
                    // third frame; only these display slots change.
                    if (frame_ % 3 == 0 && workI_[11] > 0) {
                        --workI_[11];
                        workI_[10] = SatAdd(workI_[10], 1);
                    }
                    rest = workI_[11];
                }
                // Counting pages have no wait and end when nothing is left; the others end by
                // their wait in kTallyWait. The frame starts again at 0 with each page, since
                // waits and animations count from there.
                const bool counting = (page_ >= 1 && page_ <= 3) || page_ == kTallyMeterPage;
                if (done || (counting && rest < 1)) {
                    ++page_;
                    frame_ = 0;
                    // Runs at the moment the prize page begins, so the effect and its sound start
                    // once, together with the uncovering of the prize.
                    if (page_ == kTallyPrizePage) {
                        AddEffectAnime(kEffectPrize, 150, 186, 0, 0);
                        apdat_->PlaySe(kSePrize);
                    }
                }
            }
            // A press is accepted only from frame 10 of the last page, so the rewards cannot be
            // taken while the tally is running.
            if (page_ == kTallyLastPage && frame_ >= kTallyWait[kTallyLastPage] && ConfirmPressed()) {
                // Score and combo go back to 0, so the next match starts its count afresh.
                udat_->tm_[UserData::TM_GAMEPLAY_SCORE_1P] = 0;
                Match().comboNumMax_ = 0;
                if (GuestData* entrant = Entrant(*udat_)) entrant->AddBattleExp(workI_[8]);
                // The player gets the item or the hearts, not both.
                if (itemData_ != nullptr) {
                    itemData_->AddItem();
                    Painters().popups_.AddPopupMessage(kPopupItem, itemData_->name_);
                } else {
                    udat_->AddHeart(workI_[9]);
                }
                // Comes after the rewards and the entrant's experience are booked, so the bonus
                // conditions are checked against the new values.
                OpenTmBonus();
                Pop();
                return StepEnd::Early;
            }
            return StepEnd::Finished;
        }
        case TYPE_TM_RESULT:
            if (ConfirmPressed()) {
                udat_->popularActBonus_ = SatAdd(udat_->popularActBonus_, value2_);
                udat_->AddActivityMeter(0, value3_);
                if (itemData_ != nullptr) {
                    itemData_->AddItem();
                    Painters().popups_.AddPopupMessage(kPopupItem, itemData_->name_);
                }
                Pop();
                return StepEnd::Early;
            }
            return StepEnd::Finished;
        case TYPE_TM_BONUS_LIST: {
            const int32_t n = static_cast<int32_t>(tmBonusList_.size());
            // With five rows or more the valid offsets are 0 to n - 5, and the modulo by n - 4
            // wraps them. For 8 rows, up from 0 gives (8 + 0 - 5) % 4 = 3, and down from 3 gives
            // 0. A shorter list is left alone, as its divisor would be 0 or less.
            if (n >= kRows) {
                if (canvas->CheckKeyRepeat(tfw::Canvas::KEY_UP)) {
                    scrollValue_ = (n + scrollValue_ - kRows) % (n - 4);
                } else if (canvas->CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) {
                    scrollValue_ = (scrollValue_ + 1) % (n - 4);
                }
            }
            if (ConfirmPressed() || apdat_->IsPushSoftLabel(SOFT_MODORU, 0)) {
                Pop();
                return StepEnd::Early;
            }
            return StepEnd::Finished;
        }
        case TYPE_TM_BONUS_ACHIVE:
            if (frame_ == kBonusTimes[0]) apdat_->PlaySe(kSePrize);
            if (canvas->CheckKeyRepeat(tfw::Canvas::KEY_SELECT)) {
                // The first press jumps to the frame before the uncovering, so that its sound and
                // picture are still to come. The next one jumps to the end of the timeline, and a
                // press there hands over the prize and closes the window.
                if (frame_ < kBonusTimes[0] - 1) {
                    frame_ = kBonusTimes[0] - 1;
                } else if (frame_ < kBonusTimes[2]) {
                    frame_ = kBonusTimes[2];
                } else if (tmBonusData_ != nullptr) {
                    // The prize, the achieved mark and the next achieved bonus.
                    tmBonusData_->GivePrize();
                    Pop();
                    return StepEnd::Early;
                }
            }
            return StepEnd::Finished;
        default:
            return StepEnd::Finished;
    }
}

// ---- Settlement --------------------------------------------------------------------------------------

void SubForm::SettleTournament() {
    M& match = Match();
    // The match is put back to its idle state even if no tournament is found below, so that it
    // does not go on after the show.
    if (match.state_ != M::STATE_NONE) {
        match.state_ = M::STATE_NONE;
        match.stateCnt_ = 0;
    }
    apdat_->PlayBgmMain();
    TMData* m = ShowTournament(*udat_);
    // Without a tournament row nothing is counted and no event or reward is opened.
    if (m == nullptr) return;
    const int32_t s = udat_->tm_[UserData::TM_STATE];
    // Both players must exist before the match is asked for its winner.
    const bool win = match.bp_[0] && match.bp_[1] && match.IsWin1P();
    const int32_t mode = udat_->TmResultMode();
    GuestData* entrant = Entrant(*udat_);
    auto& rec = m->tm_;
    auto& total = udat_->tmTotalData_;

    // The event matches the curtain the show stopped at. A defeat at the first curtain runs event
    // 22 until that one has happened, then 23; a defeat at the second runs 24. Result mode 2 is
    // the won tournament.
    if (s == UserData::TMSTATE_CURTAIN_CLOSE1 && !win) {
        apdat_->ExecEvent(apdat_->CheckAlreadyEvent(kEvFirstLossOnce) ? kEvFirstLoss : kEvFirstLossOnce, String(),
                          nullptr);
    } else if (s == UserData::TMSTATE_CURTAIN_CLOSE2 && !win) {
        apdat_->ExecEvent(kEvFinalLoss, String(), nullptr);
    } else if (mode == 2) {
        // Read before the victory is counted further down. If it were taken afterwards, the first
        // victory would already look like a repeated one and lose its money, prize guest and prize
        // script.
        const bool wonBefore = rec[TMData::TM_VICTORYNUM] != 0;
        m->ChangeTrophy(TMData::TROPHY_04_GOLD);
        const int32_t gain = m->GetTournamentVictoryAddPopular();
        apdat_->ExecEvent(kEvWon, Str(gain), nullptr);
        udat_->popularActBonus_ = SatAdd(udat_->popularActBonus_, gain);
        // The reward window, through the script windows' opener (it makes the reward family's
        // window).
        ScriptWindow reward;
        reward.type = TYPE_GET_OBJ_FROM_TMAWARD;
        // The first victory pays money, every later one hearts. Draw_tmP2 announces the reward by
        // the same test, so both have to change together.
        reward.getObjType = wonBefore ? ITEMGETTYPE_HEART : ITEMGETTYPE_MONEY;
        reward.getObjValue = wonBefore ? m->GetTournamentVictoryHeart() : m->GetTournamentVictoryMoney();
        ScriptWindows::Current().Open(reward);
        if (!wonBefore) {
            // The scripts below get the store's name as their text, or an empty one when no save
            // is loaded.
            const String storeName =
                apdat_->save_ ? apdat_->save_->strs->at(static_cast<size_t>(SAVES_NAME)) : String(u"");
            if (m->prizeGuest_ != -1)
                if (GuestData* prize = TableRowAt(GameTables::Current().guestData_, m->prizeGuest_, "guestData.txt"))
                    apdat_->ExecuteScript(&prize->execsScript_appear, true, storeName, nullptr, 0, 0, -1);
            apdat_->ExecuteScript(&m->execsScript_prize_, true, storeName, nullptr, 0, 0, -1);
        }
        // A clerk who wins for the store also gains a point of popularity of their own.
        if (entrant != nullptr && entrant->charaType_ == Human::CHARATYPE_CLERK) entrant->AddClerkPopular(1);
    }

    udat_->AddTmDataPoint(mode);
    rec[TMData::TM_HOLDNUM] = SatAdd(rec[TMData::TM_HOLDNUM], 1);
    total[UserData::TTD_NUM_JOIN] = SatAdd(total[UserData::TTD_NUM_JOIN], 1);
    // Tested after the count went up, so a total of 1 means that this was the store's first
    // tournament.
    if (total[UserData::TTD_NUM_JOIN] == 1) apdat_->ExecEvent(mode == 2 ? kEvFirstWon : kEvFirstLost, String(), nullptr);
    if (mode == 2) {
        // Each result adds to its own run and ends the other one: a victory clears the store's run
        // of defeats, a defeat clears this tournament's run of victories.
        rec[TMData::TM_VICTORYNUM] = SatAdd(rec[TMData::TM_VICTORYNUM], 1);
        rec[TMData::TM_VICTORYNUM_CONTINUE] = SatAdd(rec[TMData::TM_VICTORYNUM_CONTINUE], 1);
        total[UserData::TTD_NUM_VICTORY] = SatAdd(total[UserData::TTD_NUM_VICTORY], 1);
        if (entrant != nullptr)
            entrant->tmResult_[GuestData::TMRET_WINNUM] = SatAdd(entrant->tmResult_[GuestData::TMRET_WINNUM], 1);
        // The victory counters by rank lie side by side from RANK_F to RANK_S. The test keeps the
        // index inside them, and a tournament without a shown rank is not counted by rank.
        if (m->dispRank_ >= 0 && m->dispRank_ + UserData::TTD_WINNUM_RANK_F <= UserData::TTD_WINNUM_RANK_S) {
            auto& won = total[static_cast<size_t>(UserData::TTD_WINNUM_RANK_F + m->dispRank_)];
            won = SatAdd(won, 1);
        }
        total[UserData::TTD_NUM_LOSE_CONTINUE] = 0;
    } else {
        if (entrant != nullptr)
            entrant->tmResult_[GuestData::TMRET_LOSENUM] = SatAdd(entrant->tmResult_[GuestData::TMRET_LOSENUM], 1);
        total[UserData::TTD_NUM_LOSE_CONTINUE] = SatAdd(total[UserData::TTD_NUM_LOSE_CONTINUE], 1);
        rec[TMData::TM_VICTORYNUM_CONTINUE] = 0;
    }
    // The record goes back to preparation from week 0, whatever the result was.
    rec[TMData::TM_STATE] = TMData::TMSTATE_PREPARE;
    rec[TMData::TM_PREPAREWEEK] = 0;
    // A won tournament is finished and so no longer meets the picker's test for the found state.
    // An exhibition is left as it is and can be held again.
    if (mode == 2 && m->type_ != TMData::TYPE_EXHIBITION) m->ChangeState(TMData::STATE_FINISH);

    // Compares the store's battle points with the level of opponent 0; a negative value means the
    // store was the weaker side.
    const int32_t v = total[UserData::TTD_DATA_BATTLEPOINT] - m->GetTMLv(0, false);
    int32_t add = 0;
    if (mode == 2) {
        // Beating a stronger side earns more: 400 points against level 520 is -120 and adds 25,
        // while against level 360 it adds 5.
        add = v <= -100 ? 25 : v <= -30 ? 15 : 5;
    } else {
        // Losing to a weaker side costs more: 400 points against level 360 is 40 and takes 7,
        // while against level 520 it takes 3.
        add = v >= 100 ? -15 : v >= 30 ? -7 : -3;
    }
    total[UserData::TTD_DATA_BATTLEPOINT] = SatAdd(total[UserData::TTD_DATA_BATTLEPOINT], add);
    // The store's rank can only go up here, and only by a victory.
    if (mode == 2 && total[UserData::TTD_DATA_RANK] < m->rankUp_) total[UserData::TTD_DATA_RANK] = m->rankUp_;
}

// ==== Drawing ==============================================================================================

void SubForm::Draw_tmEnemyInfo(ScreenGraphics& g) {
    DrawWindow(g, kEnemyInfoW, kEnemyInfoH, 0, tmData_ != nullptr ? LT(tmData_->name_) : String(u""), 0);
    DrawBox(g, kEnemyInfoBox[0], kEnemyInfoBox[1], kEnemyInfoBox[2], kEnemyInfoBox[3], 0);
    g.SetColor(SC_WINDOW_BLACK);
    g.DrawString(LT(String(u"対戦相手情報")), 120, 70, kCentreTop);
    if (tmData_ != nullptr) {
        const TMData& tm = *tmData_;
        const bool one = tm.IsOneMatch();
        const RowList<GuestData>* guests = GameTables::Current().guestData_;
        for (int32_t i = 0; i < tm.GetMemberNum(); ++i) {
            const size_t k = static_cast<size_t>(i);
            const int32_t x = (one ? kEnemyColumnOne : kEnemyColumnFirst) + kEnemyColumnPitch * i;
            // The opponent's guest, facing the player.
            const int32_t row = k < tm.ntmGuestData_.size() ? tm.ntmGuestData_[k] : -1;
            // The opponent's row can be -1, outside the table or empty; the figure is then left
            // out and the rest of the column is still drawn.
            if (guests != nullptr && row >= 0 && static_cast<size_t>(row) < guests->size() &&
                (*guests)[static_cast<size_t>(row)]) {
                // The person to draw is left in shared state, which the next call reads. The two
                // calls must stay together, or another person could be drawn.
                UserData::SetDispPlayerData(0, *(*guests)[static_cast<size_t>(row)], 0, 2, frame_);
                DrawDisplayPerson(g, x, 145);
            }
            g.SetColor(SC_WINDOW_BLACK);
            // The members are stored with the final's opponent first, so column 0 is the final and
            // column 1 the first round.
            g.DrawString(LT(String(one ? u"1ﾏｯﾁ" : i == 0 ? u"決勝戦" : u"１回戦")), x, 97, kCentreTop);
            // The lists of names and fighters may be shorter than the number of members, so each
            // is tested for itself.
            if (k < tm.ntmPlayerName_.size()) g.DrawString(LT(tm.ntmPlayerName_[k]), x, 153, kCentreTop);
            if (k < tm.ntmChara_.size()) Draw_icon(g, x - 33, 185, ICON_TM_PLAYER_1P_FRAME, tm.ntmChara_[k]);
            const int32_t strength = tm.GetTMLv(i, true);
            Draw_icon(g, x - 9, 172, ICON_RANK, GuestData::GetTmCharaRankIndex(strength));
            Draw_tmParamMeter(g, x + 3, 173, strength, false, 35);
        }
    }
    Draw_btmMsg_touch(g, LT(String(u"了解")), 120, 199, 0);
}

void SubForm::DrawTournament(ScreenGraphics& g) {
    switch (type_) {
        case TYPE_TM_P3_CHARASELECT:
            Draw_guestSelectCommon(g, type_);
            return;
        case TYPE_TM_P3ENEMYINFO:
            Draw_tmEnemyInfo(g);
            return;
        case TYPE_TM_TOP:
            Draw_tmSelectCommon(g, type_);
            return;
        case TYPE_TM_P2:
            Draw_tmP2(g);
            return;
        case TYPE_TM: {
            udat_->Draw_tm(NativeOf(g));
            const int32_t state = udat_->tm_[UserData::TM_STATE];
            // Outside play a touch anywhere counts as the select key, which moves the show on and
            // speeds it up. During play this touch is not added.
            if (state != UserData::TMSTATE_GAME_MAIN && state != UserData::TMSTATE_GAME_MAIN2) FullScreenSelectKey(g);
            return;
        }
        case TYPE_TM_BATTLESCORE: {
            // Until the set-up has filled the slots there is nothing to show, and indexing them
            // would go out of range.
            if (workI_.size() < 12) return;
            DrawWindow(g, 207, 217, 0, LT(String(u"スコアボーナス")), 0);
            DrawBox(g, 25, 38, 214, 192, 0);
            const size_t v = static_cast<size_t>(std::clamp(value1_, 0, 3));
            g.SetColor(SC_WINDOW_BLACK);
            g.DrawString(LT(String(kResultText[v])), 120, 34, kCentreTop);
            // Just the strip from y 30 to 49 is open, so the two figures placed at y 60 show only
            // the part that reaches into it.
            g.PushClip(0, 30, 240, 20);
            // The figures stand mirrored on the 240 wide screen and face in different directions.
            // They keep pose 0 until the last page, then take the winning or the losing pose; the
            // winning one changes its picture every 6 frames.
            for (const auto& [id, x, dir] : {std::array<int32_t, 3>{0, 46, 1}, {1, 194, 2}}) {
                if (page_ < kTallyLastPage) {
                    Draw_eventChara(g, x, 60, id, 0, dir, 0);
                } else if (value1_ >= 2) {
                    Draw_eventChara(g, x, 60, id, 3, dir, (frame_ % 12) / 6);
                } else {
                    Draw_eventChara(g, x, 60, id, 5, dir, frame_);
                }
            }
            g.PopClip();
            // Drawing asks for an existing match and accepts that there is none, in which case the
            // perfect mark stays away.
            const M* match = TournamentManager::Existing();
            const bool perfect = match != nullptr && match->bp_[0] &&
                                 match->bp_[0]->powerP_[TournamentPlayer::POWERP_NOW] >= match->bp_[0]->GetPowerMax();
            constexpr std::array<const char16_t*, 3> labels{u"体力", u"残り時間", u"最大"};
            for (int32_t r = 0; r < 4; ++r) {
                const int32_t y = 62 + 18 * r;
                if (r < 3) {
                    Img(g, Com(), RESCOM_IMG_WND_TMRET_BACK00, 51, y - 1);
                    g.SetColor(SC_WINDOW_BLACK);
                    const String label = LT(String(labels[static_cast<size_t>(r)]));
                    g.DrawString(label, 58, y, kLeftTop);
                    if (r == 0 && perfect) Img(g, TmPack(), RESTM_IMG_OBJ06, 99, y + 1);
                    if (r == 2) {
                        // The combo number follows its label, and the combo picture follows the
                        // number at 8 pixels per digit: a combo of 12 moves it by 16.
                        const int32_t x = g.StringWidth(label) + 61;
                        Num(g, RESCOM_SEB_NUMBER05, workI_[6], x, y + 1, kLeftTop);
                        Img(g, Com(), RESCOM_IMG_MINIGAME_COMBO, x + 8 * static_cast<int32_t>(Str(workI_[6]).Length()),
                            y + 1);
                    }
                    // Shows the full bonuses from slots 3 to 5, so they stand still while slots 0
                    // to 2 run empty and the total below grows.
                    Num(g, RESCOM_SEB_NUMBER16, std::max(0, workI_[static_cast<size_t>(3 + r)]), 186, y + 2, kRightTop);
                } else {
                    Img(g, Com(), RESCOM_IMG_WND_TMRET_BACK01, 47, y - 1);
                    g.SetColor(SC_WINDOW_WHITE);
                    g.PushFontSize(10);
                    g.DrawString(LT(String(u"トータルスコア")), 55, y + 1, kLeftTop);
                    g.PopFont();
                    Num(g, RESCOM_SEB_NUMBER16, std::max(0, workI_[7]), 186, y + 2, kRightTop);
                }
            }
            Img(g, Com(), RESCOM_IMG_WND_TMRET_BACK02, 47, 137);
            if (const GuestData* entrant = Entrant(*udat_)) {
                Draw_icon(g, 52, 140, 24, entrant->id_);
                Draw_icon(g, 70, 155, 13, entrant->tmUseChara_);
            }
            // Rank and meter both read the shown strength, so they climb together while the
            // experience moves in, and the rank icon can change on the way.
            Draw_icon(g, 92, 142, 23, GuestData::GetTmCharaRankIndex(workI_[10]));
            Draw_tmParamMeter(g, 131, 144, workI_[10], false, 35);
            if (page_ >= kTallyJumpPage) {
                // The number hops along a parabola on the jump page only and stands still on the
                // pages after it.
                const int32_t j = page_ == kTallyJumpPage
                                      ? static_cast<int32_t>(GameUtil::GetParabolaValue(6.0f, kTallyJumpTime, frame_))
                                      : 0;
                g.SetColor(SC_WINDOW_BLACK);
                Num(g, RESCOM_SEB_NUMBER05, workI_[8], 171, 144 - j, kLeftTop);
            }
            Img(g, Com(), RESCOM_IMG_WND_TMRET_BACK03, 28, 167);
            Img(g, Com(), RESCOM_IMG_WND_TMRET_BACK04, 96, 173);
            const TMData* tm = ShowTournament(*udat_);
            String label = LT(String(u"参加賞"));
            // Without an item the hearts are called a participation prize. The trophy, or an item
            // from a tournament of one match, is named as the prize for the victory, and other
            // items simply as a prize.
            if (itemData_ != nullptr)
                label = LT(String(itemData_ == ItemData::itemData_trophy_ || (tm != nullptr && tm->IsOneMatch())
                                      ? u"優勝賞品"
                                      : u"賞品"));
            g.SetColor(WindowRgb(254, 254, 0));
            g.DrawString(label, 93, 179, kRightTop);
            // The prize is settled in the set-up already but stays hidden behind question marks
            // until the prize page.
            if (page_ < kTallyPrizePage) {
                g.SetColor(SC_WINDOW_BLACK);
                g.DrawString(LT(String(u"？？？？？")), 100, 178, kLeftTop);
            } else if (itemData_ != nullptr) {
                Draw_icon(g, 100, 176, 3, itemData_->id_);
                g.SetColor(SC_WINDOW_BLACK);
                g.DrawString(LT(itemData_->name_), 119, 178, kLeftTop);
            } else {
                Draw_icon(g, 126, 176, 18, 0);
                Num(g, RESCOM_SEB_NUMBER05, workI_[9], 145, 179, kLeftTop);
            }
            // The button is there all the time and lights up when the tally is over. The whole
            // screen acts as the select key, so holding a finger on it speeds up the tally.
            Button(g, LT(String(u"了解")), 120, 209, 0, page_ >= kTallyLastPage);
            FullScreenSelectKey(g);
            return;
        }
        case TYPE_TM_RESULT: {
            DrawWindow(g, 220, 158, 0, LT(String(u"大会結果")), 0);
            DrawBox(g, 17, 78, 219, 178, 0);
            g.SetColor(SC_WINDOW_BLACK);
            g.DrawString(LT(String(u"スコア")), 59, 75, kLeftTop);
            Num(g, RESCOM_SEB_NUMBER16, udat_->tm_[UserData::TM_GAMEPLAY_SCORE_1P], 176, 76, kRightTop);
            g.SetColor(SC_WINDOW_BLACK);
            g.DrawString(LT(String(u"お店人気")), 70, 137, kLeftTop);
            g.DrawString(String(u"+") + Str(value2_), 170, 137, kRightTop);
            g.DrawString(LT(String(u"活動")), 70, 155, kLeftTop);
            g.DrawString(String(u"+") + Str(value3_), 170, 155, kRightTop);
            g.DrawString(LT(String(value1_ == 2 ? u"優勝賞品" : u"参加賞")) +
                             (itemData_ != nullptr ? String(u" ") + LT(itemData_->name_) : String(u"")),
                         120, 172, kCentreTop);
            Button(g, LT(String(u"了解")), 120, 193, 0, true);
            g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, nullptr);
            return;
        }
        case TYPE_TM_BONUS_LIST:
        case TYPE_TM_BONUS_ACHIVE:
            Draw_tmBonusListCommon(g, type_);
            return;
        default:
            return;
    }
}

void SubForm::Draw_tmSelectCommon(ScreenGraphics& g, int32_t type) {
    DrawWindow(g, 220, 181, 0, type == TYPE_TM_TOP ? LT(String(u"大会選択")) : String(u""), 0);
    DrawBox(g, 17, 68, 219, 191, 0);
    g.SetColor(SC_WINDOW_BLACK);
    g.DrawString(LT(String(u"名前")), 30, 64, kLeftTop);
    if (tfw::Language::English()) {
        g.PushFontSize(10);
        g.DrawString(LT(String(u"ﾗﾝｸ")), 159, 64, kLeftTop);
        g.PopFont();
    } else {
        g.DrawString(LT(String(u"ﾗﾝｸ")), 161, 64, kLeftTop);
    }
    // The trophy column's heading keeps right of the rank's (English words are longer).
    g.DrawStringFit(LT(String(u"ﾄﾛﾌｨｰ")), 201, 64, kCentreTop, 36);
    const int32_t n = static_cast<int32_t>(tmList_.size());
    for (int32_t r = scrollValue_; r < scrollValue_ + kRows && r < n; ++r) {
        const TMData& tm = *tmList_[static_cast<size_t>(r)];
        const int32_t y = kRowY + kRowPitch * (r - scrollValue_);
        if (r == select_) {
            g.SetColor(SC_WINDOW_SELECT);
            g.FillRect(kRowX, y, kRowW, kRowH);
        }
        auto option = tfw::surface::TouchOption::Create(16);
        option->Margin(20, 20, 10, 10);
        // The touch value carries the row's index in the whole list, not its place on screen, so
        // it stays right after scrolling. A list longer than the window registers under the
        // scrolling id.
        g.AddTouch(n > kRows ? GameView::ID_SLIST : GameView::ID_LIST, std::array<int32_t, 4>{kRowX, y, kRowW, kRowH},
                   GameView::VALUE_SELECT + r, option);
        if (tm.type_ == TMData::TYPE_EXHIBITION) {
            Draw_icon(g, 29, y + 1, 18, 5);
        } else if (tm.type_ == TMData::TYPE_ASSCOCIATION) {
            Draw_icon(g, 29, y + 1, 27, 2);
        } else if (!tm.ntmGuestData_.empty()) {
            // General and person matches are shown by their first opponent, and without one the
            // icon is left out.
            Draw_icon(g, 29, y + 1, 24, tm.ntmGuestData_[0]);
        }
        // Grey marks an exhibition while the flag says that one has been joined already.
        const bool grey = tm.type_ == TMData::TYPE_EXHIBITION && udat_->isTmJoin_exhibitionMatch_;
        g.SetColor(grey ? SC_WINDOW_GRAY : SC_WINDOW_BLACK);
        g.DrawString(LT(tm.name_), 50, y + 3, kLeftTop);
        // The mark for a new tournament goes before the one for a revenge, so a row carries at
        // most one of them.
        if (tm.new_) {
            Img(g, Com(), RESCOM_IMG_WND_NEW, 10, y + 5);
        } else if (tm.IsRevenge()) {
            Img(g, Com(), RESCOM_IMG_WND_REVENGE, 22, y + 14);
        }
        Draw_icon(g, 165, y + 3, 23, ShownRank(tm));
        Draw_icon(g, 190, y + 1, 32, tm.tm_[TMData::TM_TROPHY]);
        if (r == select_) SebFrame(g, Com(), RESCOM_SEB_FINGER_R, 0, 21, y + 11);
    }
    Painters().windows_.DrawVerticalScroll(g, 221, 79, 4, 123, scrollValue_, std::max(0, n - 1), kRows,
                                           GameView::VALUE_SELECT);
    // The entry rule and the cost belong to the selected row; the test also covers an empty list.
    if (select_ >= 0 && select_ < n) {
        const TMData& tm = *tmList_[static_cast<size_t>(select_)];
        g.SetColor(SC_WINDOW_BLACK);
        // The label keeps left of the rule centred at 98.
        g.DrawStringFit(LT(String(u"出場条件")), 20, 207, kLeftTop, 56);
        Draw_tmEntryRule(g, tm, 98, 207);
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString(LT(String(u"費用")), 137, 207, kLeftTop);
        // A cost the store cannot pay is drawn with another set of digits.
        Num(g, apdat_->ChPayMoney(tm.joinCost_) ? RESCOM_SEB_NUMBER08 : RESCOM_SEB_NUMBER12, tm.joinCost_, 218, 208,
            kRightTop);
    }
}

// Draws the rule centred on x, in the font the caller has set: gender or a single generation as
// icon and name, several generations as icons alone, and anything else, a rule without values
// included, as open to all.
void SubForm::Draw_tmEntryRule(ScreenGraphics& g, const TMData& tm, int32_t x, int32_t y) {
    g.SetColor(SC_WINDOW_BLACK);
    if (tm.entry_type_ == TMData::ENTRYTYPE_GENDER && !tm.entry_value_.empty()) {
        const int32_t gender = tm.entry_value_[0];
        const String text = LT(GuestData::GENDER_STR2.at(static_cast<size_t>(std::clamp(gender, 0, 1))));
        // The 18 pixels are the icon's place, so icon and text are centred as one block: the icon
        // starts at its left edge and the text ends at its right.
        const int32_t w = g.StringWidth(text) + 18;
        Draw_icon(g, x - w / 2, y - 2, 28, 1 - gender);
        g.DrawString(text, x + w / 2, y, kRightTop);
    } else if (tm.entry_type_ == TMData::ENTRYTYPE_GENERATION && tm.entry_value_.size() == 1) {
        const int32_t gen = tm.entry_value_[0];
        const auto* row = TableRowAt(GameTables::Current().generationData_, gen, "generation.txt");
        const String text = row != nullptr ? LT(row->name_) : String(u"");
        const int32_t w = g.StringWidth(text) + 18;
        Draw_icon(g, x - w / 2, y - 2, 8, gen);
        g.DrawString(text, x + w / 2, y, kRightTop);
    } else if (tm.entry_type_ == TMData::ENTRYTYPE_GENERATION && !tm.entry_value_.empty()) {
        const int32_t n = static_cast<int32_t>(tm.entry_value_.size());
        // A row of 18 pixel cells centred on x: three generations begin at x - 27, x - 9 and x +
        // 9.
        for (int32_t i = 0; i < n; ++i)
            Draw_icon(g, x - 9 * n + 18 * i, y - 2, 8, tm.entry_value_[static_cast<size_t>(i)]);
    } else {
        g.DrawString(LT(String(u"ＡＬＬ")), x, y, kCentreTop);
    }
}

void SubForm::Draw_tmP2(ScreenGraphics& g) {
    DrawWindow(g, 222, 200, 0, String(u""), 0);
    DrawBox(g, 15, 43, 224, 195, 0);
    if (tmData_ == nullptr) return;
    const TMData& tm = *tmData_;
    const String name = LT(tm.name_);
    // Half the width of icon and name together. A name 81 wide gives 50, so the icon starts at 70
    // and the text ends at 170.
    const int32_t a = (g.StringWidth(name) + 19) / 2;
    Draw_icon(g, 120 - a, 31, 33, tm.tm_[TMData::TM_TROPHY]);
    g.SetColor(SC_WINDOW_WHITE);
    g.DrawString(name, 120 + a, 34, kRightTop);
    const bool one = tm.IsOneMatch();
    // A single match takes one row at 92, otherwise two rows stand at 79 and 102.
    for (int32_t i = 0; i < (one ? 1 : 2) && i < tm.GetMemberNum(); ++i) {
        const int32_t y = one ? 92 : 79 + 23 * i;
        const size_t k = static_cast<size_t>(i);
        g.SetColor(255, 231, 191);
        g.DrawRect(25, y - 17, 190, 19);
        g.FillRect(141, y - 16, 74, 18);
        // The guest, name and fighter lists are indexed directly here, so each needs an entry for
        // every member shown.
        Draw_icon(g, 27, y - 15, 24, tm.ntmGuestData_[k]);
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString(LT(tm.ntmPlayerName_[k]), 49, y - 13, kLeftTop);
        Draw_icon(g, 143, y, 13, tm.ntmChara_[k]);
        const int32_t s = tm.GetTMLv(i, true);
        Draw_icon(g, 166, y - 14, 23, GuestData::GetTmCharaRankIndex(s));
        Draw_tmParamMeter(g, 179, y - 12, s, false, 35);
    }
    Img(g, Com(), RESCOM_IMG_WND_TMP2_BACK01, 18, 108);
    Img(g, Com(), RESCOM_IMG_WND_TMP2_BACK02, 180, 108);
    for (int32_t j = 0; j < 2; ++j) {
        Img(g, Com(), RESCOM_IMG_WND_TMP2_BACK00, 63, 109 + 18 * j);
        g.SetColor(180, 109, 1);
        g.DrawString(LT(String(j == 0 ? u"参加費" : u"出場条件")), 66, 109 + 18 * j, kLeftTop);
    }
    Num(g, apdat_->ChPayMoney(tm.joinCost_) ? RESCOM_SEB_NUMBER08 : RESCOM_SEB_NUMBER12, tm.joinCost_, 173, 110,
        kRightTop);
    g.PushFontSize(11);
    Draw_tmEntryRule(g, tm, 149, 128);
    g.PopFont();
    Img(g, Com(), RESCOM_IMG_WND_TMP2_BACK03, 25, 158);
    Img(g, Com(), RESCOM_IMG_WND_TMP2_BACK03, 120, 158);
    g.PushFontSize(11);
    // The same test as in the settlement: money and a special prize are offered for the first
    // victory, hearts and popularity for later ones.
    const bool wonBefore = tm.tm_[TMData::TM_VICTORYNUM] != 0;
    if (!wonBefore) {
        g.SetColor(255, 229, 43);
        g.DrawString(LT(String(u"賞金")), 33, 148, kLeftTop);
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString(AppData::CommaSeparate(tm.GetTournamentVictoryMoney()), 71, 163,
                     kCentreTop);
    } else {
        g.SetColor(SC_WINDOW_WHITE);
        g.DrawString(LT(String(u"ﾎﾞｰﾅｽ")), 33, 148, kLeftTop);
        g.DrawString2(Lt(String(u"満足P<co=0064FF>+<0></co>"), Str(tm.GetTournamentVictoryHeart())), 69, 162,
                      kCentreTop);
        Draw_icon(g, 98, 157, 18, 0);
    }
    g.SetColor(SC_WINDOW_WHITE);
    g.DrawString(String(tfw::Language::GetLanguageCode() == String(u"zh-CN") ? u"获得" : u"GET"), 128, 148, kLeftTop);
    if (wonBefore) {
        const int32_t w = ImgW(Com(), RESCOM_IMG_RT_STR00);
        // The picture and the number are centred on 168 as one block, with 8 pixels per digit and
        // one more cell. A gain of 12 counts as 3 cells, or 24 pixels.
        const int32_t digits = static_cast<int32_t>(Str(tm.GetTournamentVictoryAddPopular()).Length()) + 1;
        const int32_t left = 168 - (w + 8 * digits) / 2;
        Img(g, Com(), RESCOM_IMG_RT_STR00, left, 162);
        Num(g, RESCOM_SEB_NUMBER05, tm.GetTournamentVictoryAddPopular(), left + w, 162, kLeftTop);
    } else {
        const auto& info = tm.GetSubPrizeInfo();
        // A type of -1 means there is no further prize, so neither name nor icon is drawn. The
        // slot after ICONTYPE holds the icon's number within its kind.
        if (info[TMData::SUBPRIZEINFOIDX_TYPE] != -1) {
            const size_t kind = static_cast<size_t>(
                std::clamp(info[TMData::SUBPRIZEINFOIDX_TYPE], 0, static_cast<int32_t>(TMData::SUBPRIZEINFOTYPE_NAME.size()) - 1));
            g.SetColor(SC_WINDOW_BLACK);
            g.DrawString(LT(TMData::SUBPRIZEINFOTYPE_NAME[kind]), 164, 162, kCentreTop);
            Draw_icon(g, 193, 157, info[TMData::SUBPRIZEINFOIDX_ICONTYPE], info[TMData::SUBPRIZEINFOIDX_ICONTYPE + 1]);
        }
    }
    g.PopFont();
    g.SetColor(12, 149, 255);
    g.FillRect(18, 180, 202, 18);
    Draw_eventChara(g, 33, 204, 0, 0, 1, 0);
    Draw_eventChara(g, 207, 204, 1, 0, 2, 0);
    g.SetColor(SC_WINDOW_WHITE);
    const String explain = LT(tm.explain_);
    if (tfw::Language::English()) {
        const int32_t n = explain.Length();
        // Longer English texts get a smaller font and a slightly lower line so that they fit the
        // band: 45 characters use size 7 at y 185, 30 to 39 size 8, 25 to 29 size 10 and shorter
        // ones size 11.
        const std::array<int32_t, 2> f = n > 39 ? std::array<int32_t, 2>{7, 185}
                                         : n >= 30 ? std::array<int32_t, 2>{8, 184}
                                         : n >= 25 ? std::array<int32_t, 2>{10, 183}
                                                   : std::array<int32_t, 2>{11, 183};
        g.PushFontSize(f[0]);
        g.DrawString(explain, 120, f[1], kCentreTop);
        g.PopFont();
    } else {
        g.DrawString(explain, 120, 189 - g.FontHeight() / 2, kCentreTop);
    }
    Button(g, LT(String(u"出場する")), 76, 213, 0, select_ == 0);
    Button(g, LT(String(u"考え直す")), 164, 213, 1, select_ == 1);
}

void SubForm::Draw_tmBonusListCommon(ScreenGraphics& g, int32_t type) {
    DrawWindow(g, 220, 181, 0, LT(String(u"大会ボーナス")), 0);
    DrawBox(g, 17, 68, 219, 191, 0);
    g.SetColor(SC_WINDOW_BLACK);
    // One painter serves both windows: the plain list with its headings and touches, and the
    // achieved window, which plays the kBonusTimes timeline over the same rows.
    const bool achieved = type == TYPE_TM_BONUS_ACHIVE;
    if (!achieved) {
        g.DrawString(LT(String(u"条件")), 30, 64, kLeftTop);
        g.DrawString(LT(String(u"賞品")), 196, 64, kCentreTop);
    } else {
        g.DrawString(LT(String(u"達成おめでとう!")), 120, 64, kCentreTop);
        g.PushClip(0, 60, 240, 20);
        for (const auto& [id, x, dir] : {std::array<int32_t, 3>{0, 46, 1}, {1, 194, 2}}) {
            // The two figures stand still until frame 22 and then change between two pictures
            // every 6 frames.
            if (frame_ < kBonusTimes[1]) {
                Draw_eventChara(g, x, 90, id, 0, dir, 0);
            } else {
                Draw_eventChara(g, x, 90, id, 3, dir, ((frame_ - kBonusTimes[1]) % 12) / 6);
            }
        }
        g.PopClip();
    }
    const int32_t n = static_cast<int32_t>(tmBonusList_.size());
    auto prizeIcon = [&](const TMBonusData& b, int32_t x, int32_t y) {
        if (b.prize_type_ == TMBonusData::PRIZETYPE_ITEM) {
            Draw_icon(g, x, y, 3, b.prize_dataId_);
        } else {
            Draw_icon(g, x, y, 18, 0);
        }
    };
    for (int32_t r = scrollValue_; r < scrollValue_ + kRows && r < n; ++r) {
        const TMBonusData& b = *tmBonusList_[static_cast<size_t>(r)];
        const int32_t y = kRowY + kRowPitch * (r - scrollValue_);
        const bool mine = achieved && &b == tmBonusData_;
        // Name and prize stay hidden until the bonus is achieved. The bonus being celebrated opens
        // at frame 10 of the timeline, before its state has changed, as that happens only when the
        // prize is given.
        const bool revealed = b.state_ == TMBonusData::STATE_ACHIVE || (mine && frame_ >= kBonusTimes[0]);
        // Rows can be touched in the plain list only; the achieved window registers one touch for
        // the whole dialog at its end.
        if (!achieved) {
            auto option = tfw::surface::TouchOption::Create();
            option->Margin(20, 20, 10, 10);
            g.AddTouch(n > kRows ? GameView::ID_SLIST : GameView::ID_LIST,
                       std::array<int32_t, 4>{kRowX, y, kRowW, kRowH}, GameView::VALUE_SELECT + r, option);
        }
        int32_t nameX = 30;
        // The three term types in this range concern a certain fighter, so the row shows the head
        // and moves the name to the right.
        if (b.term_type_ >= TMBonusData::TERMTYPE_00_WINNUM && b.term_type_ <= TMBonusData::TERMTYPE_02_STRENGTH_S) {
            // The fighter's head in its cell: the content's fighters stand twice a row's height.
            Draw_icon(g, 30, y + 16, ICON_TM_PLAYER_1P_FRAME, b.actChara_);
            nameX = 50;
        }
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString(revealed ? LT(b.name_) : LT(String(u"？？？？")), nameX, y + 3, kLeftTop);
        if (revealed) {
            prizeIcon(b, 167, y + 1);
            g.DrawString(String(u"×"), 185, y + 4, kLeftTop);
            Num(g, RESCOM_SEB_NUMBER05, b.prize_num_, 195, y + 4, kLeftTop);
        }
        // Frames 10 to 21 play the effect once: three pictures of 4 frames each.
        if (mine && frame_ >= kBonusTimes[0] && frame_ < kBonusTimes[1])
            SebImg(g, Packs().effect, RESEFFECT_SEB_DROPITEM, RESEFFECT_IMG_DROPITEM,
                   ((frame_ - kBonusTimes[0]) % 12) / 4, 120, y + 8);
    }
    Painters().windows_.DrawVerticalScroll(g, 221, 79, 4, 123, scrollValue_, std::max(0, n - 1), kRows,
                                           GameView::VALUE_SELECT);
    Draw_icon(g, 30, 205, 27, 2);
    if (!achieved) {
        g.SetColor(SC_WINDOW_BLACK);
        if (tfw::Language::English()) g.PushFontSize(9);
        g.DrawString(LT(String(u"条件を満たして賞品をGET!")), 50, 207, kLeftTop);
        if (tfw::Language::English()) g.PopFont();
    } else if (tmBonusData_ != nullptr) {
        const TMBonusData& b = *tmBonusData_;
        prizeIcon(b, 50, 205);
        String prize = LT(String(u"満足ﾎﾟｲﾝﾄ"));
        if (b.prize_type_ == TMBonusData::PRIZETYPE_ITEM)
            if (const ItemData* item = TableRowAt(GameTables::Current().itemData_, b.prize_dataId_, "item.txt"))
                prize = LT(item->name_);
        g.SetColor(SC_WINDOW_BLUE);
        g.DrawString(prize, 68, 207, kLeftTop);
        const int32_t w = g.StringWidth(prize);
        g.DrawString(String(u"×"), 68 + w + 2, 208, kLeftTop);
        Num(g, RESCOM_SEB_NUMBER05, b.prize_num_, 68 + w + 12, 208, kLeftTop);
        g.SetColor(SC_WINDOW_BLACK);
        // Placed behind the number, at 8 pixels per digit, so the sentence closes up whatever the
        // amount is.
        g.DrawString(LT(String(u"をﾌﾟﾚｾﾞﾝﾄ!!")), 68 + w + 8 * static_cast<int32_t>(Str(b.prize_num_).Length()) + 13, 207,
                     kLeftTop);
        g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, nullptr);
    }
}

void SubForm::Draw_tm_back(ScreenGraphics& g) {
    FormManager* fm = FormManager::GetInstance();
    for (int32_t i = 0; i < fm->GetFormsNum(); ++i) {
        std::shared_ptr<tfw::FormBase> form = fm->GetForm(i);
        const auto* window = dynamic_cast<const SubForm*>(form.get());
        // A show that has not taken a step yet is passed over.
        if (window == nullptr || window->type_ != TYPE_TM || window->frame_ <= 0) continue;
        // When the show is the top form it draws itself through DrawTournament; drawing it here
        // too would paint it twice.
        if (fm->GetTopForm() != form && udat_ != nullptr) {
            // The show is drawn from the screen's corner under this window, which then goes on
            // from its own origin.
            const int32_t ox = g.OriginX(), oy = g.OriginY();
            g.SetOrigin(0, 0);
            udat_->Draw_tm(NativeOf(g));
            g.SetOrigin(ox, oy);
        }
        return;
    }
}

// ==== Shared event-window painters ==========================================================================

void SubForm::SetTwoFaceChara(int32_t kind) {
    // Both faces fall back to 0 when no found guest has the wanted type.
    twoFaceChara1_ = 0;
    twoFaceChara2_ = 0;
    std::vector<int32_t> ids;
    for (const auto& row : Rows(GameTables::Current().guestData_))
        if (row && row->state_ == GuestData::STATE_FINDED && row->charaType_ == kind) ids.push_back(row->id_);
    if (ids.empty()) return;
    const size_t first = static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(ids.size())));
    twoFaceChara1_ = ids[first];
    // The first choice is taken out before the second draw, so the two differ unless there is only
    // one guest to choose from, who then fills both places.
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(first));
    twoFaceChara2_ = ids.empty() ? twoFaceChara1_
                                 : ids[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(ids.size())))];
}

void SubForm::Draw_twoFaceCharaIcon(ScreenGraphics& g, int32_t x1, int32_t x2, int32_t y, int32_t kind) {
    if (kind != 0 && kind != 1) return;
    tfw::ui::Graphics* native = g.Native();
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t x = i == 0 ? x1 : x2;
        const GuestData* who =
            TableRowAt(GameTables::Current().guestData_, i == 0 ? twoFaceChara1_ : twoFaceChara2_, "guestData.txt");
        // Leaves before the clip is set, so that pushes and pops stay in balance.
        if (who == nullptr) continue;
        if (kind == 1) {
            g.PushClip(x - 9, y - 2, 19, 15);
        } else {
            g.PushClip(x - 1, y - 2, 15, 15);
        }
        // The face to draw goes through shared state, so it is set just before each drawing. The
        // left person faces direction 1, the right one direction 2.
        UserData::SetDispPlayerData(0, *who, 0, i == 0 ? 1 : 2, 0);
        if (native != nullptr) UserData::DrawDispPlayer(*native, kind == 1 ? x : x + 7, kind == 1 ? y + 25 : y + 21);
        g.PopClip();
    }
}

void SubForm::Draw_twoFaceCharaIcon_president(ScreenGraphics& g, int32_t x1, int32_t x2, int32_t y, int32_t direct1,
                                              int32_t direct2) {
    // Takes the event characters 0 and 1 rather than guests, so SetTwoFaceChara is not needed for
    // this pair.
    EventCharaFace(g, x1 - 8, y - 1, 0, direct1, 16, 17);
    EventCharaFace(g, x2 - 8, y - 1, 1, direct2, 16, 17);
}

void SubForm::Draw_twoFaceCharaIcon_president(ScreenGraphics& g, int32_t x1, int32_t x2, int32_t y) {
    Draw_twoFaceCharaIcon_president(g, x1, x2, y, 1, 2);
}

void SubForm::Draw_selectFrame(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, bool selected) {
    const int32_t outer = selected ? WindowRgb(196, 196, 2) : WindowRgb(196, 203, 206);
    const int32_t inner = selected ? WindowRgb(255, 255, 112) : WindowRgb(219, 226, 231);
    auto fill = [&](int32_t colour, int32_t fx, int32_t fy, int32_t fw, int32_t fh) {
        g.SetColor(colour);
        g.FillRect(fx, fy, fw, fh);
    };
    // Four bars of 3 pixels, each with a light line along its middle. They leave 3 pixels free at
    // every corner, so width and height have to be above 6 for the bars to have any length.
    fill(outer, x, y + 3, 3, h - 6);
    fill(inner, x + 1, y + 3, 1, h - 6);
    fill(outer, x + 3, y, w - 6, 3);
    fill(inner, x + 3, y + 1, w - 6, 1);
    fill(outer, x + w - 3, y + 3, 3, h - 6);
    fill(inner, x + w - 2, y + 3, 1, h - 6);
    fill(outer, x + 3, y + h - 3, w - 6, 3);
    fill(inner, x + 3, y + h - 2, w - 6, 1);
    // Two dark pixels on each corner round the frame off, and the four light ones after them join
    // the inner lines.
    for (const auto& [cx, cy] : {std::pair{x + 1, y + 2}, {x + 2, y + 1}, {x + w - 3, y + 1}, {x + w - 2, y + 2},
                                 {x + 1, y + h - 3}, {x + 2, y + h - 2}, {x + w - 3, y + h - 2}, {x + w - 2, y + h - 3}})
        fill(outer, cx, cy, 1, 1);
    for (const auto& [cx, cy] : {std::pair{x + 2, y + 2}, {x + w - 3, y + 2}, {x + 2, y + h - 3}, {x + w - 3, y + h - 3}})
        fill(inner, cx, cy, 1, 1);
}

void SubForm::Draw_star(ScreenGraphics& g, int32_t x, int32_t y, int32_t stars, int32_t maximum, int32_t anchor) {
    int32_t start = x;
    // Each star takes 12 pixels and the row is as wide as its maximum, so it does not move with
    // the number earned: five stars centred on 120 start at 90.
    if ((anchor & G::ANCHOR_CENTER) != 0) start -= 6 * maximum;
    if ((anchor & G::ANCHOR_RIGHT) != 0) start -= 12 * maximum;
    g.SetColor(SC_WINDOW_BLACK);
    for (int32_t i = 0; i < maximum; ++i)
        SebImg(g, Com(), RESCOM_SEB_ICON_STAR00, RESCOM_IMG_ICON_STAR00, i < stars ? 0 : 1, start + 12 * i, y);
}

int32_t SubForm::TmParamMeterFill(int32_t point, bool oldVersion, int32_t fullFill) {
    const int32_t r = GuestData::GetTmCharaRankIndex(point);
    const auto& t = GuestData::RANK_VALUE;
    // The meter shows the way through the current rank, from the threshold before it to its own.
    // The old version measures from 0 to 1000 instead, so 250 with a full width of 33 fills 250 *
    // 33 / 1000 = 8.
    const int32_t lo = r == 0 || oldVersion ? 0 : t[static_cast<size_t>(r - 1)];
    const int32_t hi = oldVersion ? 1000 : t[static_cast<size_t>(std::min<int32_t>(r, static_cast<int32_t>(t.size()) - 1))];
    // Both tests allow for thresholds that rise or fall: a point before the start gives an empty
    // meter and one past the end a full one. Equal ends give 0 and would otherwise divide by zero.
    if ((lo > point && hi > lo) || (lo < point && hi < lo)) return 0;
    if ((hi < point && hi > lo) || (hi > point && hi < lo)) return fullFill;
    if (hi == lo) return 0;
    return static_cast<int32_t>(int64_t{point - lo} * fullFill / (hi - lo));
}

void SubForm::Draw_tmParamMeter(ScreenGraphics& g, int32_t x, int32_t y, int32_t point, bool oldVersion,
                                int32_t barW) {
    ImgPart(g, Com(), RESCOM_IMG_GAMEPROCESS_METER, x, y, 0, 0, barW, 10);
    // The fill lies inside the border, 2 pixels narrower than the bar, and its picture starts at
    // row 10 of the same image. The right border is a single column taken from x 51, so the bar
    // can be drawn at other widths.
    ImgPart(g, Com(), RESCOM_IMG_GAMEPROCESS_METER, x + 1, y + 1, 1, 10, TmParamMeterFill(point, oldVersion, barW - 2),
            8);
    ImgPart(g, Com(), RESCOM_IMG_GAMEPROCESS_METER, x + barW - 1, y, 51, 0, 1, 10);
    // The number ends a sixth of the bar before its right edge: at width 35 that is x + 29.
    Num(g, RESCOM_SEB_NUMBER11, point, x + barW - (barW + 1) / 6, y + 1, kRightTop);
}

void SubForm::Draw_tmParamMeter(ScreenGraphics& g, int32_t x, int32_t y, int32_t point) {
    Draw_tmParamMeter(g, x, y, point, false, 35);
}

int32_t SubForm::GetMeterW(int32_t mode, int32_t point, int32_t fullW) {
    int64_t q = 0;
    // Modes 2 and 3 stretch the point by 5, so 200 already fills the meter, which takes 1000 in
    // modes 0 and 1. Other modes give 0.
    if (mode == 2 || mode == 3) {
        q = int64_t{point} * 5;
    } else if (mode == 0 || mode == 1) {
        q = point;
    } else {
        return 0;
    }
    if (point == 0) return 0;
    // The first 255 take 70 percent of the width and the range from there to 1000 the rest, so low
    // values stay easy to tell apart.
    const int32_t a = fullW * 7 / 10;
    // In mode 2 with a width of 100, a point of 100 gives q = 500 and 70 + 30 * 245 / 745 = 79.
    // The wide type keeps the products from overflowing.
    if (q > 255) return q > 1000 ? fullW : static_cast<int32_t>(a + int64_t{fullW - a} * (q - 255) / 745);
    if (point < 0) return 1;
    // The added 1 keeps a small value visible: in mode 0 with a width of 100, a point of 200 gives
    // 200 * 69 / 255 + 1 = 55 and a point of 1 still gives 1. Only 0 itself draws nothing.
    return static_cast<int32_t>(q * (a - 1) / 255 + 1);
}

}  // namespace game
