// The tournament show painted: a dark veil over the game screen, the hall with its gallery, the
// button panel, the message window (presenter or match bar), the stage label, the big screen with
// the match, the display machines, the figures in depth order, the award scene, the curtain and
// the closing fade. Drawing changes no show state but the veil flag and the button places the
// match reads for its touch feedback, and draws no random number.

#include <algorithm>
#include <string>

#include "core/BitUtil.h"
#include "draw/Graphics.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/MapchipDrawTarget.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"
#include "gamedata/GameUtil.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/UserData.h"
#include "tournament/ShowHost.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"

namespace game {

namespace {

using C = AppDataConstants;
using G = tfw::ui::Graphics;
using tfw::String;
using Rec = std::array<int32_t, UserData::PL_MAX>;

constexpr int32_t kLeftTop = G::ANCHOR_LEFT | G::ANCHOR_TOP;
constexpr int32_t kRightTop = G::ANCHOR_RIGHT | G::ANCHOR_TOP;
constexpr int32_t kCentreTop = G::ANCHOR_CENTER | G::ANCHOR_TOP;

// The stage, from its top b (the stage is 240 high, centred in the game view).
constexpr int32_t kFigureOy = 13, kHallY = 39, kPodiumX = 63, kPodiumY = 166;
constexpr int32_t kGalleryBackX = -3, kGalleryBackY = 180, kGalleryFrontX = 2, kGalleryFrontY = 190;
constexpr int32_t kPanelY = 211, kPanelAlpha = 76;
constexpr int32_t kButtonX = 68, kButtonPitch = 51, kButtonY = 223, kButtonMidY = 221, kLockDy = 4;
// Passed with each button's touch rectangle; the drawn button keeps its own size.
constexpr std::array<int32_t, 4> kButtonMargins{20, 20, 25, 10};
constexpr int32_t kWindowY = 5, kScreenX = 31, kScreenY = 61, kCurtainY = 38, kLabelY = 146;
constexpr int32_t kVeilSrc = 100, kVeilDst = 155;
// 999999 is the largest value that fits six digits. Raise the limit and the digit count together,
// since the zero padding subtracts the length of the number from kScoreDigits.
constexpr int32_t kScoreDigits = 6, kScoreMax = 999999, kScorePitch = 8, kScoreY = 24;
// Added to the stage top without kFigureOy, while the figures are drawn 13 pixels lower, so a
// bubble is anchored 38 + 13 = 51 pixels above the point its figure stands on.
constexpr int32_t kBubbleDy = -38;
// Counted from b + kFigureOy: the match picture lands at b + 60 when started from the game and at
// b + 93 when started from the store.
constexpr int32_t kMatchFromGameY = 47, kMatchFromStoreY = 80;
/// The spectators' cheer words: drawn over the gallery, jumping 3 pixels.
constexpr int32_t kCheerDy = 40, kCheerFont = 8;

/// A text's font size in English by its width: (lower bound, size, pixels lower), widest first.
struct Fit {
    // The lower bound is inclusive, and dy moves smaller text down so that it stays level with the
    // text at full size.
    int32_t from, size, dy;
};
constexpr std::array<Fit, 5> kPresenterFit{{{210, 8, 2}, {190, 9, 2}, {170, 10, 1}, {150, 11, 0}, {0, 12, 0}}};
constexpr std::array<Fit, 6> kWinnerFit{{{220, 7, 2}, {200, 8, 2}, {190, 9, 2}, {170, 10, 1}, {150, 11, 0}, {0, 12, 0}}};

// Returns the first row whose bound the width reaches. With a last bound of 0 the fallback after
// the loop serves only a negative width. The width has to be measured before the smaller font is
// pushed.
template <size_t N>
Fit FitOf(const std::array<Fit, N>& table, int32_t w) {
    for (const Fit& f : table)
        if (w >= f.from) return f;
    return table.back();
}

// The result can be null, so every caller in this file tests it before reading the guest.
const GuestData* GuestOf(int32_t id) {
    return TableRowAt(GameTables::Current().guestData_, id, "guestData.txt");
}

/// The tournament's name of an opponent, empty when the list has no such entry.
String OpponentName(const TMData& tm, int32_t index) {
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || static_cast<size_t>(index) >= tm.ntmPlayerName_.size()) return String(u"");
    return tm.ntmPlayerName_[static_cast<size_t>(index)];
}

// False when there is no match or its first side has no object yet, so the buttons are shown
// locked only for a real empty gauge.
bool GaugeEmpty(const TournamentManager* m) {
    return m != nullptr && m->bp_[0] && m->bp_[0]->IsAssistStateGage0();
}

}  // namespace

// Paints from back to front, so the order of the blocks decides what covers what. All stage
// coordinates are offsets from b. The state tests with < and >= rely on the TMSTATE values rising
// in the order of the show, so a new state has to be inserted at its place in that order.
void UserData::Draw_tm(tfw::ui::Graphics& g) {
    ShowHost& h = ShowHost::Current();
    const int32_t b = TmStageTop(h.GameHeight());

    // The veil, once a step however often the frame is painted.
    if (!isDrawBackAlpha) {
        // The origin is moved to the corner so that the veil covers the whole game view and not
        // just the area of the stage, then it is put back for everything drawn below.
        const std::array<int32_t, 2> o = h.Origin(g);
        h.SetOrigin(g, 0, 0);
        h.SetRenderMode(g, G::OP_ADD, kVeilSrc, kVeilDst);
        h.SetColor(g, 0, 0, 0, 255);
        h.FillRect(g, 0, 0, h.GameWidth(), h.GameHeight());
        // Without this the hall and everything after it would still be drawn with the veil's
        // blending.
        h.ResetRenderMode(g);
        h.SetOrigin(g, o[0], o[1]);
        // Painting the veil twice over the same screen would darken it twice. The flag is not
        // cleared here, so whoever starts a new step has to do it.
        isDrawBackAlpha = true;
    }
    const int32_t state = tm_[TM_STATE];
    // The veil is already down at this point, so an idle show still darkens the screen.
    if (state == TMSTATE_NONE) return;
    const TMData* row = TableRowAt(GameTables::Current().tmData_, tm_[TM_MAKER], "tm.txt");
    if (row == nullptr) return;
    const TMData& tm = *row;
    const bool oneMatch = tm.IsOneMatch();
    TournamentManager* match = TournamentManager::Existing();
    // One value steers the dark panel, the third button frame, the extra picture on each button
    // and the additional touch entry, so they change together.
    const bool empty = GaugeEmpty(match);
    const auto& store = playerList_[PLTEAM_STORE];
    // The first member of the store team stands for the whole team in the texts. An empty team or
    // an unknown guest leaves the pointer null and the name empty.
    const GuestData* entrant = store.Size() > 0 ? GuestOf(store.ElementAt(0)[PL_DATA]) : nullptr;
    const String entrantName = entrant != nullptr ? entrant->name_ : String(u"");

    // The hall and, for the award, the podium.
    h.DrawSeb(g, ShowHost::PACK_TM, C::RESTM_SEB_BG, C::RESTM_IMG_BG, 0, 0, b + kHallY);
    // From this state on the podium stands in front of the hall; the figures come later and so
    // stand on top of it.
    if (state >= TMSTATE_CURTAIN_OPEN3)
        h.DrawSeb(g, ShowHost::PACK_TM, C::RESTM_SEB_BG, C::RESTM_IMG_BG, 1, kPodiumX, b + kPodiumY);

    // The gallery, and the spectators' cheers over it.
    h.PushClip(g, 0, b + kFigureOy, 240, 240);
    // The back row goes first so that the front row, 10 pixels lower, overlaps it.
    h.DrawSeb(g, ShowHost::PACK_TM, C::RESTM_SEB_GALLERY, C::RESTM_IMG_GALLERY, 1, kGalleryBackX, b + kGalleryBackY);
    h.DrawSeb(g, ShowHost::PACK_TM, C::RESTM_SEB_GALLERY, C::RESTM_IMG_GALLERY, 0, kGalleryFrontX, b + kGalleryFrontY);
    bool cheerFont = false;
    for (const auto& s : galleryList_) {
        if (s[GALLERY_FUKIDASHICNT] <= 0) continue;
        // The small font is pushed by the first spectator who has something to say, and popped
        // after the loop only if that happened. Push and pop must stay paired, or the font would
        // leak into the later texts.
        if (!cheerFont) {
            h.PushFontSize(g, kCheerFont);
            h.SetColor(g, 255, 255, 255, 255);
            cheerFont = true;
        }
        // Clamped to 0..3 so that a stray index cannot read outside the cheer texts.
        const size_t text = static_cast<size_t>(std::clamp(s[GALLERY_FUKIDASHIINDEX], 0, 3));
        // The parabola gives a height above the ground, and it is subtracted below because y grows
        // downward. A spectator who is not jumping has a height of 0.
        const int32_t jump = s[GALLERY_ACTSTATE] == GALLERYACTSTATE_JAMP
                                 ? static_cast<int32_t>(GameUtil::GetParabolaValue(
                                       GALLERYJAMP_DIS, GALLERYJAMP_TIME, s[GALLERY_ACTSTATECNT]))
                                 : 0;
        // Gallery positions are stored multiplied by GALLERYPOS_MULTI and are divided back to
        // pixels only here; the jump is already in pixels.
        h.DrawString(g, h.LT(String(GALLERYFUKIDASHI_STR[text])), s[GALLERY_PX] / GALLERYPOS_MULTI,
                     b + kCheerDy + s[GALLERY_PY] / GALLERYPOS_MULTI - jump, kCentreTop);
    }
    if (cheerFont) h.PopFont(g);
    h.PopClip(g);

    // The button panel and the three match buttons.
    h.DrawImage(g, ShowHost::PACK_TM, C::RESTM_IMG_TM_BUTTON0_BACK, 0, b + kPanelY);
    // Black at alpha 76 of 255, about 30 percent, over exactly the area of the panel picture. The
    // buttons are drawn afterwards and are not dimmed by it; they have a frame of their own for
    // this case.
    if (empty) {
        const std::array<int32_t, 2> size = h.ImageSize(ShowHost::PACK_TM, C::RESTM_IMG_TM_BUTTON0_BACK);
        h.SetColor(g, 0, 0, 0, kPanelAlpha);
        h.FillRect(g, 0, b + kPanelY, size[0], size[1]);
    }
    const bool onTop = h.ShowWindowOnTop();
    for (int32_t i = 0; i < 3; ++i) {
        const size_t k = static_cast<size_t>(i);
        // The buttons are centred at x 68, 119 and 170, the middle one two pixels higher than its
        // neighbours.
        const int32_t x = kButtonX + kButtonPitch * i, y = b + (i == 1 ? kButtonMidY : kButtonY);
        // Frame 1 shows a button held by touch or by key, frame 0 one at rest. An empty gauge
        // overrides both with frame 2.
        int32_t frame = match != nullptr && (match->isOnButton_[k] || match->isOnKeyPad_[k]) ? 1 : 0;
        if (empty) frame = 2;
        h.DrawSeb(g, ShowHost::PACK_TM, C::RESTM_SEB_TM_BUTTON00 + i, C::RESTM_IMG_TM_BUTTON00 + i, frame, x, y);
        if (onTop) {
            // The size is taken from frame 0 whatever frame is shown, so the touch area stays the
            // same while the button is pressed or locked. The rectangle is built around the
            // centre: a sprite 40 wide at x 68 starts at 48.
            const std::array<int32_t, 2> sp = h.SpriteSize(ShowHost::PACK_TM, C::RESTM_SEB_TM_BUTTON00 + i, 0);
            h.AddTouch(g, ShowHost::ID_TOUCH_BUTTON, std::array<int32_t, 4>{x - sp[0] / 2, y - sp[1] / 2, sp[0], sp[1]},
                       ShowHost::VALUE_TM_BUTTON + TournamentManager::TOUCHID_BUTTON00 + i, kButtonMargins, 0);
        }
        if (empty) h.DrawSeb(g, ShowHost::PACK_TM, C::RESTM_SEB_OBJ07, C::RESTM_IMG_OBJ07, 0, x, y - kLockDy);
        // Stored even when no touch area was added and no match exists, so the places are valid as
        // soon as a match asks for them.
        TournamentManager::button_pos[k] = {x, y};
    }
    // This entry has no rectangle and no margins and carries the lowest priority, unlike the three
    // button areas, which pass no flag.
    if (empty) h.AddTouch(g, ShowHost::ID_DLGCMD, std::nullopt, 0, std::nullopt, ShowHost::FLAG_MIN_PRIORITY);

    // The message window.
    h.DrawImage(g, ShowHost::PACK_TM, C::RESTM_IMG_BTMWND, 0, b + kWindowY);
    // The opponent lists hold the final's opponent at 0 and the first match's at 1. A tournament
    // of one match uses entry 0 throughout.
    const int32_t enemyNow = oneMatch ? 0 : state < TMSTATE_CURTAIN_OPEN2 ? 1 : 0;
    // The window has three layouts: a picture alone from the award on, the bar with faces, names
    // and scores during a match, and the presenter with a line of text otherwise.
    if (state >= TMSTATE_AWARD) {
        h.DrawImage(g, ShowHost::PACK_TM, C::RESTM_IMG_OBJ02, 48, b + 12);
    } else if (state == TMSTATE_GAME_MAIN || state == TMSTATE_GAME_MAIN2) {
        h.DrawImage(g, ShowHost::PACK_TM, C::RESTM_IMG_OBJ03, 105, b + 12);
        for (int32_t side = 0; side < 2; ++side) {
            // Side 0 is the store's entrant, side 1 the current opponent. The size check covers a
            // guest list shorter than expected; the side then keeps its frame, name and score but
            // shows no face.
            const GuestData* who =
                side == 0 ? entrant
                          : (static_cast<size_t>(enemyNow) < tm.ntmGuestData_.size()
                                 ? GuestOf(tm.ntmGuestData_[static_cast<size_t>(enemyNow)])
                                 : nullptr);
            const int32_t faceX = side == 0 ? 5 : 217;
            h.DrawImagePart(g, ShowHost::PACK_TM, C::RESTM_IMG_OBJ01, faceX, b + 8, 18 * side, 0, 18, 18);
            if (who != nullptr) {
                // The clip is the inside of the 18-pixel frame, two pixels in from each edge. The
                // figure is placed at b + 37, 13 pixels below the lower edge at b + 24, so only
                // its upper part shows as a portrait.
                h.PushClip(g, side == 0 ? 7 : 219, b + 10, 14, 14);
                // Facing 1 is right and 2 is left, so the two portraits look at each other across
                // the bar.
                SetDispPlayerData(Human::SEB_H_WALK, *who, 0, side == 0 ? 1 : 2, 0);
                DrawDispPlayer(g, side == 0 ? 13 : 226, b + 37);
                h.PopClip(g);
            }
            h.SetColor(g, 255, 255, 255, 255);
            if (side == 1) {
                if (h.English()) h.PushFontSize(g, 10);
                h.DrawString(g, h.LT(OpponentName(tm, enemyNow)), 211, b + 11, kRightTop);
                if (h.English()) h.PopFont(g);
            } else if (h.English()) {
                // (size, x, y) by the name's width.
                const int32_t w = h.StringWidth(g, entrantName);
                // The bounds apply to the width in the font in force before the push, so measure
                // first. A name 125 pixels wide gets size 8 at x 29, y b + 13.
                const std::array<int32_t, 3> f = w >= 130   ? std::array<int32_t, 3>{7, 27, 13}
                                                 : w >= 120 ? std::array<int32_t, 3>{8, 29, 13}
                                                 : w >= 90  ? std::array<int32_t, 3>{9, 29, 12}
                                                            : std::array<int32_t, 3>{10, 29, 11};
                h.PushFontSize(g, f[0]);
                h.DrawString(g, entrantName, f[1], b + f[2], kLeftTop);
                h.PopFont(g);
            } else {
                h.DrawString(g, entrantName, 29, b + 11, kLeftTop);
            }
            // The clamp is needed by the padding below: a seventh digit would make its unsigned
            // subtraction wrap around, and a minus sign would be taken for a digit.
            const int32_t score = std::clamp(tm_[side == 0 ? TM_GAMEPLAY_SCORE_1P : TM_GAMEPLAY_SCORE_2P], 0, kScoreMax);
            std::string digits = std::to_string(score);
            // A score of 4200 has four digits, so two zeros go in front and the bar shows 004200.
            digits.insert(0, static_cast<size_t>(kScoreDigits) - digits.size(), '0');
            for (int32_t d = 0; d < kScoreDigits; ++d)
                h.DrawSebFrame(g, ShowHost::PACK_COM, C::RESCOM_SEB_NUMBER16, digits[static_cast<size_t>(d)] - '0',
                               (side == 0 ? 29 : 163) + kScorePitch * d, b + kScoreY, -1);
        }
    } else {
        h.DrawImage(g, ShowHost::PACK_TM, C::RESTM_IMG_OBJ04, 17, b + 6);
        h.DrawEventCharaClip(g, 0, b + 18, 2, 1, 16, 16);
        String line;
        // A state without a case leaves the line empty, and the window then shows the presenter
        // without text.
        switch (state) {
            case TMSTATE_TM_START:
            case TMSTATE_CURTAIN_OPEN1:
            case TMSTATE_INTRODUCT:
                line = h.LT(tm.name_) + h.LT(String(u"を開催します！"));
                break;
            case TMSTATE_INTRODUCT2:
                line = h.LT(String(u"予選第１回戦!"));
                break;
            case TMSTATE_APPEAR_ATEAM:
            case TMSTATE_APPEAR_ATEAM2:
                line = h.LT(String(u"1P側 <0>選手の入場"), entrantName);
                break;
            case TMSTATE_APPEAR_BTEAM:
            case TMSTATE_APPEAR_BTEAM2:
                // The first opponent is looked up through TM_FIRSTENEMYINDEX, the opponent of the
                // final is entry 0 of the list.
                line = h.LT(String(u"2P側 <0>選手の入場"),
                            OpponentName(tm, state == TMSTATE_APPEAR_BTEAM ? tm_[TM_FIRSTENEMYINDEX] : 0));
                break;
            case TMSTATE_GAME_LETS_START:
            case TMSTATE_GAME_LETS_START2:
                line = h.LT(String(u"それではゲームスタート!"));
                break;
            case TMSTATE_GAME_MAIN_FINISH:
            case TMSTATE_GAME_MAIN_RESULT:
            case TMSTATE_CURTAIN_CLOSE1:
            case TMSTATE_GAME_MAIN_FINISH2:
            case TMSTATE_GAME_MAIN_RESULT2:
            case TMSTATE_CURTAIN_CLOSE2: {
                // Without a match this is false, and the line then names the opponent as the
                // winner.
                const bool win = match != nullptr && match->IsWin1P();
                // The finish, result and closing states of the first match come before those of
                // the final, so one comparison tells which opponent was played.
                const int32_t enemy = state <= TMSTATE_CURTAIN_CLOSE1 ? tm_[TM_FIRSTENEMYINDEX] : 0;
                line = h.LT(String(u"<0>選手の勝利です!"), win ? entrantName : OpponentName(tm, enemy));
                break;
            }
            case TMSTATE_CURTAIN_OPEN2:
            case TMSTATE_INTRODUCT2_2:
                line = h.LT(String(u"いよいよ決勝戦です!"));
                break;
            default:
                break;
        }
        if (!line.IsNullOrEmpty()) {
            h.SetColor(g, 0, 0, 0, 255);
            if (h.English()) {
                const Fit f = FitOf(kPresenterFit, h.StringWidth(g, line));
                h.PushFontSize(g, f.size);
                h.DrawString(g, line, 35, b + 16 + f.dy, kLeftTop);
                h.PopFont(g);
            } else {
                h.DrawString(g, line, 35, b + 16, kLeftTop);
            }
        }
    }

    // The stage label.
    h.SetColor(g, 204, 187, 75, 255);
    // Pushed before the widths below are measured, so the centring uses the size that is really
    // drawn.
    if (h.English()) h.PushFontSize(g, 10);
    const String name = h.LT(tm.name_);
    if (oneMatch) {
        h.DrawString(g, name, 120, b + kLabelY, kCentreTop);
    } else {
        const String word = h.LT(String(state < TMSTATE_CURTAIN_OPEN2 ? u"予選" : state < TMSTATE_CURTAIN_OPEN3 ? u"決勝" : u"表彰式"));
        // Centres name and word as one block with a gap of 10 pixels. Widths of 60 and 30 give
        // half = 50: the name runs from 70 to 130, the word from 140 to 170.
        const int32_t half = (h.StringWidth(g, name) + h.StringWidth(g, word) + 10) / 2;
        h.DrawString(g, name, 120 - half, b + kLabelY, kLeftTop);
        h.DrawString(g, word, 120 + half, b + kLabelY, kRightTop);
    }
    if (h.English()) h.PopFont(g);

    // The big screen: its pictures, the winner after the final, the match while it plays.
    if (state < TMSTATE_GAME_LETS_START || (state >= TMSTATE_CURTAIN_OPEN2 && state <= TMSTATE_GAME_START_PRIPARE2)) {
        h.DrawImage(g, ShowHost::PACK_TM, C::RESTM_IMG_SCREEN00, kScreenX, b + kScreenY);
    } else if (state >= TMSTATE_CURTAIN_OPEN3) {
        h.DrawImage(g, ShowHost::PACK_TM, C::RESTM_IMG_SCREEN01, kScreenX, b + kScreenY);
        String storeName = h.StoreName();
        // Turned into an empty string so that the comparison and the joining below work on a real
        // one.
        if (storeName.IsNull()) storeName = String(u"");
        // Only this one store name is looked up for English; any other is drawn as it was entered.
        if (h.English() && !h.Japanese() && storeName == String(u"すこやか店")) storeName = h.LT(storeName);
        // A table name (a guest, the default manager) has its English line; a typed one stays.
        const String shownName = h.English() && !h.Japanese() ? h.LT(entrantName) : entrantName;
        // The two names are separated by an ideographic space, which also counts toward the width
        // measured for the fit.
        const String winner = storeName + String(u"\u3000") + shownName;
        h.SetColor(g, 0, 0, 0, 255);
        if (h.English()) {
            const Fit f = FitOf(kWinnerFit, h.StringWidth(g, winner));
            h.PushFontSize(g, f.size);
            h.DrawString(g, winner, 120, b + 119 + f.dy, kCentreTop);
            h.PopFont(g);
        } else {
            h.DrawString(g, winner, 120, b + 119, kCentreTop);
        }
    } else if (match != nullptr) {
        const int32_t top = b + kFigureOy;
        // The match picture is placed by where the match was started from; any other start puts it
        // at the top of the figure area.
        const int32_t y = match->fromStartForm_ == TournamentManager::STARTFORM_GAMEFORM ? top + kMatchFromGameY
                          : match->fromStartForm_ == TournamentManager::STARTFORM_USERDATA ? top + kMatchFromStoreY
                                                                                           : top;
        match->Draw(g, y, false);
    }

    // The display machines, showing the match while it is fought.
    if (state < TMSTATE_CURTAIN_OPEN3 && dispGameMachine1_ != nullptr && MapchipDrawTarget::Current() != nullptr) {
        if (const MapchipData* chip = dispGameMachine1_->GetBaseGameData().GetMapchipData()) {
            // Being in a match state is not enough: before and after the fighting itself the
            // machines show their resting picture.
            const bool fight = (state == TMSTATE_GAME_MAIN || state == TMSTATE_GAME_MAIN2) && match != nullptr &&
                               match->state_ == TournamentManager::STATE_FIGHT;
            for (int32_t i = 0; i < 2; ++i) {
                // (The window class's shared display-mode array, kept here as the show's own.)
                std::array<int32_t, 3> disp{};
                disp[0] = tfw::BitUtil::On(disp[0], 1);
                disp[1] = 2;
                // During the fight the value changes every six frames: frames 0 to 5 give 1,
                // frames 6 to 11 give 2, then it starts over.
                disp[2] = fight ? (frame_ % 12) / 6 + 1 : 1;
                // The shift of 30 pixels also appears in the left seat computed by TmGamePlay.
                // Change both together, or the player will sit beside the machine.
                MapchipData::Draw_mapchip(g, TM_GAMEMACHINE_PX[static_cast<size_t>(i)] - 30,
                                          TM_GAMEMACHINE_PY + b + kFigureOy, i, *chip, MapchipData::DISPMODE_NOW,
                                          disp.data(), 0);
            }
        }
    }

    // The figures, with the store side's bubbles.
    zsortList.RemoveAllElements();
    for (int32_t t = 0; t < PLTEAM_MAX; ++t) {
        // From the award on the opponents are drawn separately below. The loop stops here and does
        // not skip, so the store team has to come before the other teams.
        if (t != PLTEAM_STORE && state >= TMSTATE_CURTAIN_OPEN3) break;
        const auto& team = playerList_[static_cast<size_t>(t)];
        for (int32_t i = 0; i < team.Size(); ++i) {
            const Rec& r = team.ElementAt(i);
            // The list receives copies, so sorting it leaves the order of the teams alone. That
            // order matters, because a member's index decides its place and its turn at the
            // machine.
            zsortList.AddElement(r);
            if (t != PLTEAM_STORE) continue;
            const int32_t bx = r[PL_PX] / 100, by = b + kBubbleDy + r[PL_PY] / 100;
            if (i == 0 && state == TMSTATE_AWARD && animeData_[ANIME_STATE] == ANIMESTATE_AWARD_5_THANK)
                h.DrawFukidashi(g, h.LT(String(u"ありがとう")), bx, by);
            // An id of -1 means no shout. Every member of the store team gets the same bubble, and
            // a null text draws none.
            if (match != nullptr && match->param_[TournamentManager::PARAM_FUKIDASHI_ID] != -1 &&
                match->param_[TournamentManager::PARAM_FUKIDASHI_CNT] >= 1) {
                const String shout = match->PlayerFukidashiText();
                if (!shout.IsNull()) h.DrawFukidashi(g, h.LT(shout), bx, by);
            }
        }
    }
    // All teams are sorted in one list, so members of different teams can overlap correctly.
    DrawZSortList(g, 0, b + kFigureOy);

    // The award: the presenter, the trophy, the two staff and the two opponents applauding.
    if (state >= TMSTATE_CURTAIN_OPEN3) {
        // Outside TMSTATE_AWARD the value is -1 and fails all the phase tests below. During the
        // closing fade the presenter therefore stands still and holds nothing, and the applause
        // stops.
        const int32_t a = state == TMSTATE_AWARD ? animeData_[ANIME_STATE] : -1;
        if (a == ANIMESTATE_AWARD_34_HAND1) {
            h.DrawEventCharaFrame(g, 139, b + 180, 2, 2, 2, 1);
        } else if (a >= ANIMESTATE_AWARD_9_GLAD) {
            h.DrawEventChara(g, 139, b + 180, 2, 1, 2, frame_);
        } else {
            h.DrawEventCharaFrame(g, 139, b + 180, 2, 0, 2, 0);
        }
        // The presenter has the trophy until the handing over, which moves it four pixels toward
        // the winner on the left. After that DrawZSortList draws it with the winner.
        if (state == TMSTATE_CURTAIN_OPEN3 || (state == TMSTATE_AWARD && a < ANIMESTATE_AWARD_34_HAND1)) {
            h.DrawSeb(g, ShowHost::PACK_TM, C::RESTM_SEB_OBJ00, C::RESTM_IMG_OBJ00, tm.trophy_, 131, b + 172);
        } else if (a == ANIMESTATE_AWARD_34_HAND1) {
            h.DrawSeb(g, ShowHost::PACK_TM, C::RESTM_SEB_OBJ00, C::RESTM_IMG_OBJ00, tm.trophy_, 127, b + 173);
        }
        if (a == ANIMESTATE_AWARD_3_CONGRATULATION) h.DrawFukidashi(g, h.LT(String(u"おめでとう")), 139, b + 129);
        const bool applause = a >= ANIMESTATE_AWARD_5_THANK;
        // Pairs of character id and x; the one at 46 is drawn first.
        for (const auto& [id, x] : {std::pair<int32_t, int32_t>{1, 46}, {0, 63}}) {
            if (applause) {
                h.DrawEventChara(g, x, b + 171, id, 1, 1, frame_);
            } else {
                h.DrawEventCharaFrame(g, x, b + 171, id, 0, 1, 0);
            }
        }
        // These two are painted at fixed places because TmAwardLineUp sets their stage positions
        // to 0. A team without members or with an unknown guest is left out.
        for (const auto& [t, x] : {std::pair<int32_t, int32_t>{PLTEAM_FIRST, 194}, {PLTEAM_FINAL, 177}}) {
            const auto& team = playerList_[static_cast<size_t>(t)];
            if (team.Size() == 0) continue;
            const GuestData* who = GuestOf(team.ElementAt(0)[PL_DATA]);
            if (who == nullptr) continue;
            const int32_t motion = applause ? Human::SEB_H_CHEER : Human::SEB_H_WALK;
            const int32_t index = applause ? Human::GetAnimeIndex(Human::SEB_H_CHEER, frame_) : 0;
            SetDispPlayerData(motion, *who, index, 2, frame_);
            DrawDispPlayer(g, x, b + 171, 2, frame_);
        }
    }

    // The curtain, and the fade at the end.
    const int32_t curtain = TmCurtainHeight();
    // A negative height means that no curtain state is running. A height of 0 still calls the
    // drawing, but its clip then lets nothing through.
    if (curtain >= 0) Draw_curtain(g, 0, b + kCurtainY, 240, curtain);
    if (state == TMSTATE_TM_END) {
        const int32_t t = TMSTATE_TIME[TMSTATE_TM_END];
        // Rises in proportion to the step count: halfway through, 255 / 2 gives 127. The product
        // is formed in 64 bits so that it cannot overflow, and the duration in the table must not
        // be 0.
        const int32_t alpha = std::clamp(static_cast<int32_t>(int64_t{255} * tm_[TM_STATECNT] / t), 0, 255);
        const std::array<int32_t, 2> o = h.Origin(g);
        h.SetColor(g, 0, 0, 0, alpha);
        // The stage origin stays in force here, so the rectangle starts at its negative to reach
        // the corner of the game view.
        h.FillRect(g, -o[0], -o[1], h.GameWidth(), h.GameHeight());
    }
}

// Returns the visible height of the curtain in pixels, from 0 for fully open to TM_CURTAION_H for
// fully closed, or -1 when the state has no curtain movement.
int32_t UserData::TmCurtainHeight() const {
    const int32_t state = tm_[TM_STATE];
    const bool opening =
        state == TMSTATE_CURTAIN_OPEN1 || state == TMSTATE_CURTAIN_OPEN2 || state == TMSTATE_CURTAIN_OPEN3;
    const bool closing = state == TMSTATE_CURTAIN_CLOSE1 || state == TMSTATE_CURTAIN_CLOSE2;
    if (!opening && !closing) return -1;
    // The first opening has its own start and end step; the other two openings and both closings
    // share the second pair.
    const auto& timing = state == TMSTATE_CURTAIN_OPEN1 ? TMTIME_CURTAION_OPEN : TMTIME_CURTAION_OPEN2;
    const int32_t c = tm_[TM_STATECNT], s = timing[0], e = timing[1];
    const int32_t full = TM_CURTAION_H;
    if (opening) {
        if (c < s) return full;
        if (c > e) return 0;
        // Moves linearly between the two steps. With s = 10 and e = 30, step 15 has taken off a
        // quarter of the height and step 30 all of it. Equal steps would divide by zero, so the
        // curtain stays closed for that one step and is gone on the next.
        return s == e ? full : full - static_cast<int32_t>(int64_t{c - s} * full / (e - s));
    }
    if (c < s) return 0;
    if (c > e) return full;
    // The mirror of the opening: equal start and end steps leave the curtain open for that step,
    // and the next one finds it closed.
    return s == e ? 0 : static_cast<int32_t>(int64_t{c - s} * full / (e - s));
}

// Sorts zsortList in place and paints it from the smallest y to the largest, so that figures
// nearer the front cover those behind. The caller fills the list first; ox and oy are pixels added
// to the stage positions.
void UserData::DrawZSortList(tfw::ui::Graphics& g, int32_t ox, int32_t oy) {
    ShowHost& h = ShowHost::Current();
    // An exchange sort by y; its order of comparisons decides between equal depths.
    const int32_t n = zsortList.Size();
    // Not interchangeable with a stable sort. For A and B at depth 5 followed by C at depth 3, C
    // changes places with A, giving C, B, A, and the equal pair ends up reversed.
    for (int32_t i = 0; i < n - 1; ++i)
        for (int32_t j = n - 1; j > i; --j) {
            const Rec ri = zsortList.ElementAt(i), rj = zsortList.ElementAt(j);
            if (rj[PL_PY] < ri[PL_PY]) {
                zsortList.SetElementAt(rj, i);
                zsortList.SetElementAt(ri, j);
            }
        }
    const TournamentManager* match = TournamentManager::Existing();
    const int32_t state = tm_[TM_STATE];
    const int32_t award = animeData_[ANIME_STATE];
    const TMData* row = TableRowAt(GameTables::Current().tmData_, tm_[TM_MAKER], "tm.txt");
    const int32_t trophy = row != nullptr ? row->trophy_ : 0;
    // One shared figure is used for every record, which is why its hand motion is saved before
    // each drawing and restored after it.
    Human& person = DispHuman();
    for (const Rec& r : zsortList) {
        const GuestData* guest = GuestOf(r[PL_DATA]);
        if (guest == nullptr) continue;
        const int32_t px = ox + r[PL_PX] / 100, py = oy + r[PL_PY] / 100;
        // The height is 0 on the ground and negative in the air, so adding it to py lifts the
        // figure.
        const int32_t motion = r[PL_SEB], height = r[PL_AY], facing = r[PL_DIRECT];
        const int32_t savedHand = person.handMotion_, savedHandCnt = person.handMotionCnt_;
        person.handMotion_ = r[PL_HANDMOTION];
        person.handMotionCnt_ = r[PL_HANDMOTIONCNT];
        const bool jumping = motion == Human::SEB_H_GLAD && height != 0;
        // Drawn at py without the height, so this part stays on the ground while the figure rises.
        if (jumping) h.DrawSeb(g, ShowHost::PACK_HUMAN, C::RESHUMAN3_SEB_GLAD + facing, 0, 1, px, py);
        const int32_t side = r[PL_PLAYSIDE] == 0 ? 0 : 1;
        // Drawn before the figure so that it lies behind, and lifted with it. Its two frames
        // change every second step. The side is reduced to 0 or 1 first because it indexes goGo_.
        if (match != nullptr && match->goGo_[static_cast<size_t>(side)][TournamentManager::GOGO_STATE] == 1)
            h.DrawSeb(g, ShowHost::PACK_EFFECT, C::RESEFFECT_SEB_AURA01, C::RESEFFECT_IMG_AURA01, (frame_ % 4) / 2, px,
                      py + height);
        // The record's own motion is the default. Clerks have separate sprite sets, so the switch
        // below replaces the set and, where that set has no matching animation, the index or the
        // counter as well.
        int32_t set = motion, index = r[PL_ANIMEINDEX], counter = r[PL_FRAME];
        bool shadow = false;
        if (guest->charaType_ == Human::CHARATYPE_CLERK) {
            switch (motion) {
                case Human::SEB_H_WALK:
                    set = Human::SEB_H_CLERK_WALK;
                    break;
                case Human::SEB_H_SAD:
                    set = Human::SEB_H_CLERK_WALK;
                    // A clerk has no mourning pose here and is shown standing, with the walk set
                    // held at counter 0.
                    counter = 0;
                    break;
                case Human::SEB_H_SIT:
                    set = Human::SEB_H_CLERK_SIT;
                    break;
                case Human::SEB_H_SIT_CHEER:
                    set = Human::SEB_H_CLERK_SIT_CHEER;
                    break;
                case Human::SEB_H_SIT_HANDM:
                    set = Human::SEB_H_CLERK_SIT_HANDM;
                    break;
                case Human::SEB_H_HAND:
                    set = Human::SEB_H_CLERK_WALK;
                    index = 0;
                    counter = 0;
                    break;
                case Human::SEB_H_GLAD:
                    shadow = true;
                    set = Human::SEB_H_CLERK_CHEER;
                    index = 1;
                    counter = 0;
                    break;
                default:
                    shadow = true;
                    set = Human::SEB_H_CLERK_CHEER;
                    // Any motion not listed, the ordinary cheer among them, becomes the clerk's
                    // cheer, with the counter reduced to 0 or 1.
                    counter = r[PL_FRAME] != 0 ? 1 : 0;
                    break;
            }
        } else if (motion == Human::SEB_H_CLERK_CHEER) {
            // A record that already carries the clerk's cheer gets the same shadow, even when the
            // guest is not of the clerk type.
            shadow = true;
        }
        if (shadow) h.DrawSebNow(g, ShowHost::PACK_CLERK, C::RESCLERK_SEB_CLERK_SHADOW, px, py + height, 0);
        SetDispPlayerData(set, *guest, index, facing, counter);
        DrawDispPlayer(g, px, py + height, facing, counter);
        // Has to follow the drawing, which reads these two fields from the shared figure;
        // restoring them earlier would lose the record's hand motion.
        person.handMotion_ = savedHand;
        person.handMotionCnt_ = savedHandCnt;

        if (state == TMSTATE_AWARD || state == TMSTATE_TM_END) {
            if (award == ANIMESTATE_AWARD_35_HAND2) {
                // For a winner at the goal of (99, 167) and a stage offset of b + 13, the trophy
                // is at (111, b + 173), the same height as in the presenter's outstretched hand.
                h.DrawSeb(g, ShowHost::PACK_TM, C::RESTM_SEB_OBJ00, C::RESTM_IMG_OBJ00, trophy, px + 12, py - 7);
            } else if (award >= ANIMESTATE_AWARD_4_WAIT) {
                // In these phases a jump raises the trophy overhead: with a height of -8 it is
                // drawn at py - 28, otherwise at py - 8.
                const bool high = (award == ANIMESTATE_AWARD_8_WAIT || award == ANIMESTATE_AWARD_9_GLAD) && jumping;
                h.DrawSeb(g, ShowHost::PACK_TM, C::RESTM_SEB_OBJ00, C::RESTM_IMG_OBJ00, trophy, px + 8,
                          high ? py - 20 + height : py - 8);
            }
        }
    }
}

// Builds the curtain from columns of three pieces: a top, as many middles as needed, and a bottom
// hem. Each table row holds the piece's source x, source y, width and height. Everything is
// clipped to w by h, so pieces may stick out at the right and below.
void UserData::Draw_curtain(tfw::ui::Graphics& g, int32_t ox, int32_t oy, int32_t w, int32_t h) {
    ShowHost& host = ShowHost::Current();
    const auto& top = TBDATA_CURTAIN[0];
    const auto& middle = TBDATA_CURTAIN[1];
    const auto& bottom = TBDATA_CURTAIN[2];
    host.PushClip(g, ox, oy, w, h);
    // The <= adds one column for the remainder: a width of 240 with pieces 50 wide gives columns 0
    // to 4, covering 250.
    for (int32_t i = 0; i <= w / top[2]; ++i) {
        const int32_t x = ox + top[2] * i;
        host.DrawImagePart(g, ShowHost::PACK_COM, C::RESCOM_IMG_CURTAIN00, x, oy, top[0], top[1], top[2], top[3]);
        int32_t y = top[3];
        // When h is smaller than top and bottom together, no middle is drawn; the hem follows the
        // top directly and the clip cuts off what is too much.
        for (int32_t rest = h - top[3] - bottom[3]; rest > 0;) {
            // The last middle is shortened to what is left, which puts the hem exactly at the
            // lower edge. The minimum of 1 makes the loop end even if the piece had no height.
            const int32_t part = std::max(1, std::min(middle[3], rest));
            host.DrawImagePart(g, ShowHost::PACK_COM, C::RESCOM_IMG_CURTAIN00, x, oy + y, middle[0], middle[1],
                               middle[2], part);
            y += part;
            rest -= part;
        }
        host.DrawImagePart(g, ShowHost::PACK_COM, C::RESCOM_IMG_CURTAIN00, x, oy + y, bottom[0], bottom[1],
                           bottom[2], bottom[3]);
    }
    host.PopClip(g);
}

}  // namespace game
