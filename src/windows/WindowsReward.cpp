// The window family of the new game, the rewards, befriending and the generation windows (types 59
// and 94 to 108).
//
// The new-game window (94) sets up the store name, the manager's name, look and battle character
// before the title starts the game; the reward windows (95 to 102, and 59 without a grant) present
// what the store receives and grant it when the player dismisses them, 103 grants at once; the
// befriending windows (104 to 106) tell new friendships and friendship milestones; the generation
// windows (107, 108) announce an age group's bonus and show the store's popularity. Every window
// that grants does so once, however often it is stepped or shown.
#include <algorithm>
#include <string>

#include "app/Canvas.h"
#include "app/MainPanel.h"
#include "app/TouchOption.h"
#include "core/Log.h"
#include "draw/Graphics.h"
#include "gamedata/ActChara.h"
#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/SpCornerData.h"
#include "gamedata/StreamingData.h"
#include "gamedata/TableAccess.h"
#include "localisation/Language.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"
#include "screen/GameView.h"
#include "screen/GameWindowMakers.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "screen/TitleForm.h"
#include "screen/TouchEffect.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/MyConfig.h"
#include "shell/ScriptWorld.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/HumanTables.h"
#include "store/UserData.h"
#include "store/UserDataTables.h"
#include "windows/SubForm.h"
#include "windows/WindowAccess.h"

namespace game {

using tfw::String;
using tfw::surface::TouchOption;
using Anchor = tfw::ui::Graphics;

namespace {

// ---- Shared painters' numbers these windows use ------------------------------------------------------
constexpr int32_t kIconItemData = 3, kIconGenre = 6, kIconTmPlayer2pFrame = 15,
                  kIconStatus = 18, kIconSecret = 29, kIconMoney = 31;
// Indices into the kIconStatus icons. DrawRewardPicture and DrawRewardMessage pass the same pair,
// so the symbol in the picture matches the one in the sentence below it.
constexpr int32_t kStatusHeart = 0, kStatusDevel = 7;
constexpr int32_t kCharaPresident = 0, kCharaHisho = 1, kCharaAward = 2, kCharaKumax = 4;
// Digit styles for the number painter. Where a layout has to know a number's width beforehand it
// counts 8 pixels a digit for styles 9, 11 and 18, so one of these can be swapped only for a style
// of the same digit width. Style 19 is drawn centred and needs no such sum.
constexpr int32_t kDigits9 = 9, kDigits11 = 11, kDigits18 = 18, kDigits19 = 19;
constexpr int32_t kFingerSet = 21, kArrowSet = 1, kArrowImage = 27;
// Option bits for TouchOption::Create. They are separate bits because the start button combines
// two of them with a bitwise or.
constexpr int32_t kMinPriority = 2, kMarker = 16, kTouchFRect = 256;

// ---- New game (94) -----------------------------------------------------------------------------------
constexpr int32_t kNewFrameW = 220, kNewFrameH = 218;
constexpr std::array<int32_t, 4> kNewBox{17, 20, 219, 197};
/// The store front of the event pack: at (x, y), source (x, y, w, h).
constexpr std::array<int32_t, 6> kNewHeader{30, 37, 0, 9, 180, 63};
constexpr std::array<int32_t, 4> kNewHeaderLine{30, 37, 179, 62};
constexpr int32_t kNewHeaderColour = WindowRgb(52, 133, 255);
constexpr int32_t kNewCharaY = 99, kNewPresidentX = 163, kNewHishoX = 184;
constexpr std::array<int32_t, 2> kNewBubble{163, 46};
constexpr int32_t kNewStartX = 120, kNewStartTextY = 213, kNewStartTop = 211, kNewStartH = 16,
                  kNewStartCursorY = 220;
// The row numbers are also array positions: the first four index kNewRowY and kNewRowLabel, and
// ROW_LOOK is the base for the arrow slots in workI2_. ROW_START has to stay last, because the
// cursor cycles over ROW_START + 1 stops and the drawing loop ends at ROW_BCHARA.
constexpr int32_t ROW_STORE = 0, ROW_MANAGER = 1, ROW_LOOK = 2, ROW_BCHARA = 3, ROW_START = 4;
constexpr std::array<int32_t, 4> kNewRowY{107, 129, 154, 183};
constexpr std::array<const char16_t*, 4> kNewRowLabel{u"お店の名前", u"店長の名前", u"性別", u"ﾊﾞﾄﾙｷｬﾗ"};
constexpr int32_t kNewLabelX = 27, kNewNameX = 164, kNewValueGap = 8;
/// A row's field: the cursor bar and the touch region (x, y - 2, w, h).
constexpr int32_t kNewFieldX = 114, kNewFieldW = 100, kNewFieldH = 16;
// Position 0 is the left arrow and 1 the right one. The same number picks the frame of the arrow
// set, the arrow's key and its slots in workI2_, so the order cannot be changed here alone.
constexpr std::array<int32_t, 2> kNewArrowX{125, 196};
// The hand's width is taken off the room left for the gender text. That text starts at vx and may
// be 114 - 14 - vx pixels wide, which keeps it clear of the finger pointing at the field.
constexpr int32_t kNewArrowDy = 7, kNewHandW = 14;
constexpr int32_t kNewFigureX = 162, kNewFigureDy = 20;
/// The fighter's head cell stands just inside the left arrow, level with the row's text; its name
/// logo follows it.
constexpr int32_t kNewIconX = 131, kNewIconDy = 12, kNewLogoX = 168, kNewLogoDy = 13, kNewLogoSet = 6,
                  kNewLogoImage = 35;
constexpr int32_t kNewWelcomeFirst = 11, kNewWelcomeLast = 60;
// The panel labels promise 7 full-width characters for the store and 6 for the manager, so these
// limits count two units for each such character: 14 and 12. Label and limit have to change
// together.
constexpr int32_t kStoreNameMax = 14, kManagerNameMax = 12;
/// English name sizes by the name's width: wider than, font size, drop.
constexpr std::array<std::array<int32_t, 3>, 4> kEnStoreSizes{
    {{149, 7, 3}, {129, 8, 2}, {119, 9, 2}, {99, 10, 1}}};
// Both size tables run from the widest limit down, because EnglishNameSize takes the first row
// whose limit the name exceeds. With the rows in rising order, a very wide name would stop at the
// first small limit and get too large a font.
constexpr std::array<std::array<int32_t, 3>, 3> kEnManagerSizes{{{129, 8, 2}, {119, 9, 2}, {99, 10, 1}}};
constexpr int32_t kEnNameSize = 12, kEnLabelSize = 10, kEnLookSize = 9;

// ---- Rewards (59, 95 to 103) ---------------------------------------------------------------------------
constexpr int32_t kEventFrameW = 222, kEventFrameH = 170;
constexpr std::array<int32_t, 4> kEventBox{15, 139, 224, 202};
constexpr int32_t kEventBackImage = 17;
constexpr std::array<int32_t, 2> kRewardBack{30, 66};
constexpr int32_t kWideFrameImage = 16, kNarrowFrameImage = 15;
constexpr std::array<int32_t, 2> kWideFrame{77, 71}, kNarrowFrame{96, 81};
// The frame at which a presentation is complete. The text clip is then fully open, the cursor
// appears, and a confirm moves on. An earlier confirm just sets the frame to this value. The
// reward, milestone and generation bonus windows share this rule.
constexpr int32_t kPresentation = 40;
/// The message clip: top and full height; it opens from frame 5 to frame 40.
constexpr int32_t kRewardClipTop = 152, kRewardClipH = 58, kClipStart = 5;
constexpr int32_t kStandY = 141;
constexpr std::array<int32_t, 2> kDownCursor{212, 204};
constexpr int32_t kCornerConfirm = 32;
constexpr int32_t kJingleReward = 8, kJingleDevelop = 7;
constexpr int32_t kMoveTenantFlags = 0x8000 | 0x10000;
constexpr const char16_t* kBlue = u"<co=0065FF>";

// ---- Befriending (104 to 106) ----------------------------------------------------------------------------
constexpr std::array<int32_t, 2> kBefriendBack{30, 68};
constexpr int32_t kBefriendClipTop = 158, kBefriendClipH = 48;
// The three bonus pages must stay next to each other and in this span, since the update and the
// drawing recognise them with a range test from BONUS_GAP to BONUS_CLERK. Their order differs from
// that of the bonus kinds, so PageOfBonus does the mapping.
constexpr int32_t PAGE_BEFRIEND_START = 0, PAGE_BEFRIEND_BEFRIEND = 1, PAGE_BEFRIEND_GETHEART = 2,
                  PAGE_BEFRIEND_BONUS_GAP = 3, PAGE_BEFRIEND_BONUS_GENDER = 4, PAGE_BEFRIEND_BONUS_CLERK = 5;
// These kinds are stored in ary2 and are passed on to GuestData::GetGoodFriendBonusUpMoney, so
// their values are shared with that method and are not free to be renumbered here.
constexpr int32_t BONUS_GENDER = 0, BONUS_GAP = 1, BONUS_CLERK = 2;
constexpr int32_t EVENT_INIT_BEFRIEND = 33;
constexpr int32_t kBefriendShadowSet = 17;
constexpr int32_t kBadgeSet = 53, kBadgeImage = 217;
constexpr int32_t kSparkleSet = 3, kSparkleFrames = 12;
constexpr int32_t kSeFanfare = 21;
// The resting state of the opening animation. A confirm during the walk writes it directly to skip
// ahead, and the cursor on the opening page waits for it.
constexpr int32_t ANIMESTATE_FINISH = 999;
// Places are listed with the left side first. DrawMilestone turns the first places / 2 friends to
// the right and the rest to the left: for five places these are entries 0 and 1 against 2 to 4,
// for ten places 0 to 4 against 5 to 9.
constexpr std::array<std::array<int32_t, 2>, 5> kFriends5{
    {{59, 141}, {77, 135}, {154, 132}, {171, 138}, {189, 143}}};
constexpr std::array<std::array<int32_t, 2>, 10> kFriends10{{{69, 128},
                                                             {55, 135},
                                                             {95, 132},
                                                             {78, 139},
                                                             {60, 145},
                                                             {171, 128},
                                                             {185, 135},
                                                             {145, 132},
                                                             {162, 139},
                                                             {180, 145}}};

// ---- Generations (107, 108) --------------------------------------------------------------------------
constexpr int32_t kAllInfoFrameW = 220, kAllInfoFrameH = 168;
constexpr std::array<int32_t, 4> kAllInfoBox{17, 59, 219, 184};
constexpr std::array<int32_t, 2> kAllInfoButton{120, 199};
// One frame after kPresentation. A confirm that skips the reveal sets the frame to 40, so the
// count still passes through 41 and the sound is not lost by skipping.
constexpr int32_t kGenerationSeAt = 41;
// One numbering for two groups: ids 0 to 5 are generations and 6 to 7 are genders, written as
// POPID_GENDER00 plus the gender. POPID_NUM is the number of ids and the size of
// generationGuestAry.
constexpr int32_t POPID_GENE00 = 0, POPID_GENDER00 = 6, POPID_NUM = 8;

// ---- Look-ups -----------------------------------------------------------------------------------------
GuestData* GuestAt(int32_t id) {
    // A null result means there is no such guest, and the callers here test for it, because the
    // ids come from window fields and from table positions and need not name a present row.
    return RowAt(GameTables::Current().guestData_, id);
}
bool IsEnglish() {
    return SubForm::En();
}
String Lt(const char16_t* text) {
    return tfw::Language::LT(String(text), String(u""));
}
String Lt(const char16_t* text, const String& arg) {
    return tfw::Language::LT(String(text), arg);
}
String Blue(const String& inner) {
    // Puts the colour markup around the text. Widths have to be measured on the bare text and the
    // result drawn with DrawString2, as DrawIconAndName does.
    return String(kBlue) + inner + String(u"</co>");
}
/// The height of a text clip that opens from the top: none before frame 5, all after frame 40.
int32_t RevealHeight(int32_t frame, int32_t full) {
    // Between the limits the height grows linearly in whole pixels. For a full height of 58, frame
    // 5 gives 0, frame 20 gives (1160 - 290) / 35 = 24, and frame 40 gives exactly 58, so the text
    // does not jump when the last branch takes over.
    if (frame < kClipStart) return 0;
    if (frame > kPresentation) return full;
    return (full * frame - full * kClipStart) / (kPresentation - kClipStart);
}

// ---- Drawing helpers ---------------------------------------------------------------------------------
tfw::ResourceManager* EventPack() {
    // Gives null while there is no application data or the pack is not loaded. The pointer is
    // borrowed: AppData keeps the pack, so it should be asked for at each drawing and not stored.
    AppData* ad = AppData::Peek();
    return ad != nullptr ? ad->resEvent_.get() : nullptr;
}
tfw::ResourceManager* HumanPack() {
    AppData* ad = AppData::Peek();
    return ad != nullptr ? ad->resHuman_.get() : nullptr;
}
tfw::ResourceManager* TournamentPack() {
    AppData* ad = AppData::Peek();
    return ad != nullptr ? ad->resTM_.get() : nullptr;
}
void DrawPackImage(ScreenGraphics& g, tfw::ResourceManager* pack, int32_t index, int32_t x, int32_t y) {
    if (tfw::Image* image = SubForm::Painters().packs_.Image(pack, index)) g.DrawImage(*image, x, y);
}
/// A whole common image centred on x.
void DrawCentredComImage(ScreenGraphics& g, int32_t index, int32_t x, int32_t y) {
    ScreenPacks& packs = SubForm::Painters().packs_;
    if (tfw::Image* image = packs.Image(packs.com, index)) g.DrawImage(*image, x - image->GetWidth() / 2, y);
}
/// One frame of a set of a pack drawn with the pack's own images, all layers.
void DrawPackFrame(ScreenGraphics& g, tfw::ResourceManager* pack, int32_t set, int32_t frame, int32_t x,
                   int32_t y) {
    ScreenPacks& packs = SubForm::Painters().packs_;
    tfw::Seb* seb = packs.Seb(pack, set);
    // A missing set or a frame the set does not have draws nothing, so callers may pass a frame
    // worked out from a counter without checking it first.
    if (seb == nullptr || !packs.HasFrame(*seb, frame)) return;
    g.DrawSebFrame(*seb, ScreenPacks::Images(pack), frame, x, y, -1);
}
/// One frame of a common set drawn from one common image.
void DrawComSeb(ScreenGraphics& g, int32_t set, int32_t image, int32_t frame, int32_t x, int32_t y) {
    ScreenPainters& p = SubForm::Painters();
    p.sprites_.DrawSeb(g, x, y, p.packs_.Seb(p.packs_.com, set), p.packs_.Image(p.packs_.com, image), frame);
}
/// The pointing finger: animated (its current frame) or frame 0.
void DrawFinger(ScreenGraphics& g, int32_t x, int32_t y, bool animated) {
    ScreenPacks& packs = SubForm::Painters().packs_;
    tfw::Seb* seb = packs.Seb(packs.com, kFingerSet);
    if (seb == nullptr) return;
    // The animated finger takes its frame from the set itself, not from the window's counter, so
    // fingers drawn in different places move together.
    const int32_t frame = animated ? seb->GetCurrentFrame() : 0;
    if (!packs.HasFrame(*seb, frame)) return;
    g.DrawSebFrame(*seb, ScreenPacks::Images(packs.com), frame, x, y, -1);
}
/// The shared display person filled from a row and drawn with its feet at (x, y); the store's
/// painter draws on the framework's interface only.
void DrawPerson(ScreenGraphics& g, const GuestData& row, int32_t seb, int32_t animeIndex, int32_t direct,
                int32_t counter, int32_t x, int32_t y) {
    tfw::ui::Graphics* native = g.Native();
    if (native == nullptr) return;
    // The display person is one object shared by whoever draws people. It has to be filled
    // immediately before it is drawn: another fill between these two calls would put the wrong
    // guest on the screen.
    UserData::SetDispPlayerData(seb, row, animeIndex, direct, counter);
    UserData::DrawDispPlayer(*native, x, y);
}
/// The manager's walking figure, drawn from the window's own packs: the new-game window stands over
/// the title, where no store draws people.
void DrawFigure(ScreenGraphics& g, const GuestData& row, int32_t animeIndex, int32_t x, int32_t y) {
    UserData::SetDispPlayerData(HumanTables::SEB_H_WALK, row, animeIndex, 0, 0);
    SubForm::DrawDisplayPerson(g, x, y);
}
void Bubble(ScreenGraphics& g, const char16_t* text, int32_t x, int32_t y) {
    SubForm::Painters().bubbles_.Draw_fukidashi(g, Lt(text), x, y);
}
void FullScreenConfirm(ScreenGraphics& g) {
    g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, TouchOption::Create(kMinPriority));
}

// ---- Pushing ------------------------------------------------------------------------------------------
bool PushWindow(std::shared_ptr<SubForm> form, bool aboveScreen) {
    AppData* ad = AppData::Peek();
    if (ad == nullptr) return false;
    // A window meant to stand above the game screen goes to that form. With no game screen, or
    // when this was not asked for, it goes to the application instead. The result is false when
    // there is no application data, and the window is then dropped with the moved pointer.
    if (aboveScreen && ad->frmGame_) return ad->frmGame_->Push(std::move(form));
    return ad->Push(std::move(form));
}

// ---- Reward grants ------------------------------------------------------------------------------------
/// Types 95 and 101 only open what they name; the others hand it over.
bool Hands(int32_t type) {
    // GrantReward uses this to separate announcing from giving. A handing type adds the item
    // count, machine count, hearts or points. The two announcing types set the clerk or the
    // special corner to found, which the handing types leave alone. Money and guests are granted
    // by both groups.
    return type != SubForm::TYPE_GET_OBJ && type != SubForm::TYPE_GET_OBJ_TOGATHER;
}
void Popup(int32_t id, const String& text) {
    ScriptWorld::Current().AddPopupMessage(id, text);
}
String Num(int64_t value) {
    return AppData::CommaSeparate(value);
}

}  // namespace

// ======================================================================================================
// Shared entry points
// ======================================================================================================

bool SubForm::InitReward() {
    // Prepares the lists a window needs before its first step and drawing. The result is true on
    // each path, even where the window has nothing to tell and closes itself with Pop, so the
    // return value does not say whether the window stays open.
    switch (type_) {
        case TYPE_NEWGAME: {
            // A filled face list is the sign that the set-up was done. Running it again would put
            // the look, the fighter and the typed-name mark back to their starting values while
            // the player is still choosing.
            if (!faceList_.empty()) return true;  // set up once
            // Eight slots hold the arrow positions: two rows, two arrows each, and an x and a y
            // for each arrow. DrawNewGame writes them and StartArrowEffect reads them. The right
            // arrow of ROW_BCHARA, for example, uses (3 - 2) * 4 + 2, which is slots 6 and 7.
            workI2_.assign(8, 0);
            faceList_.assign(GuestData::INIT_SELECT_FACEDATA.begin(), GuestData::INIT_SELECT_FACEDATA.end());
            bcharaList_.clear();
            const GuestData* hero = GuestData::GetHeroData(0);
            int32_t chosen = 0;
            if (RowList<ActChara>* rows = GameTables::Current().actChara_) {
                for (const auto& row : *rows) {
                    if (!row) continue;
                    if (row->state_ != ActChara::STATE_FINDED && !MyConfig::DEBUG_NEWGAME_BATTLECHARA)
                        continue;
                    // The index is a position in bcharaList_, not in the table, because rows that
                    // are not listed leave gaps. The test stands before push_back, when the list's
                    // size is exactly the place this row is about to take. If the hero's fighter
                    // is not listed, the choice stays at 0.
                    if (hero != nullptr && row->id_ == hero->tmUseChara_)
                        chosen = static_cast<int32_t>(bcharaList_.size());
                    // The list borrows the table's rows. They stay owned by actChara_, so the
                    // pointers are good for as long as that table keeps its rows.
                    bcharaList_.push_back(row.get());
                }
            }
            workI_.assign(WORKI_NEWGAME_MAX, 0);
            workI_[WORKI_NEWGAME_BCHARAINDEX] = chosen;
            return true;
        }
        case TYPE_BEFRIEND_ACTIVITY: {
            GuestData* first = GuestAt(value1_);
            GuestData* second = GuestAt(value2_);
            ary1.clear();
            ary2.clear();
            // Counts the bonuses already shown and so is also the index of the next one in ary2.
            // It stays 0 until the hearts page hands over to the first bonus page.
            value3_ = 0;
            page_ = PAGE_BEFRIEND_START;
            Init_anime(TYPE_BEFRIEND_ACTIVITY);
            if (first == nullptr || second == nullptr) {
                // No pair to tell: nothing is shown or granted.
                Pop();
                return true;
            }
            // The order counts for the display: the first guest stands on the left and is named
            // first, the second stands on the right.
            ary1 = {first, second};
            // The bonus list, pairs of (kind, value) one after another.
            if (first->gender_ != second->gender_) ary2.insert(ary2.end(), {WindowListEntry::Number(BONUS_GENDER), WindowListEntry::Number(0)});
            // Entries are added in the order gender, gap, clerk, and the update relies on it:
            // after a gap page only a clerk page can follow. Two guests of different gender from
            // generations 1 and 4, for example, give the list 0, 0, 1, 3, meaning kind 0 with
            // value 0 and kind 1 with value 3.
            const int32_t gap = std::abs(first->generation_ - second->generation_);
            if (gap > 0) ary2.insert(ary2.end(), {WindowListEntry::Number(BONUS_GAP), WindowListEntry::Number(gap)});
            // The clerk bonus needs exactly one guest and one clerk, in either order. Two guests
            // or two clerks do not get it.
            const bool guestAndClerk = (first->charaType_ == GuestData::CHARATYPE_GUEST &&
                                        second->charaType_ == GuestData::CHARATYPE_CLERK) ||
                                       (first->charaType_ == GuestData::CHARATYPE_CLERK &&
                                        second->charaType_ == GuestData::CHARATYPE_GUEST);
            if (guestAndClerk) ary2.insert(ary2.end(), {WindowListEntry::Number(BONUS_CLERK), WindowListEntry::Number(0)});
            return true;
        }
        case TYPE_BEFRIEND5:
        case TYPE_BEFRIEND10: {
            ary1.clear();
            if (guestData_ == nullptr) {
                Pop();
                return true;
            }
            // The position of a flag is the id of the friend, so the list of friends comes out in
            // id order. A flag whose guest row is missing is passed over, which keeps null entries
            // out of ary1.
            const auto& flags = guestData_->goodFriend_appearWin_;
            for (size_t i = 0; i < flags.size(); ++i)
                if (flags[i])
                    if (GuestData* friendRow = GuestAt(static_cast<int32_t>(i))) ary1.push_back(friendRow);
            return true;
        }
        case TYPE_GENERATION_BONUSUP: {
            // Collects the guests of generation value1_ who have already come. Clerks of that
            // generation are left out. The list both feeds the window and decides whether there is
            // anything to announce.
            ary1.clear();
            page_ = 0;
            if (RowList<GuestData>* rows = GameTables::Current().guestData_)
                for (const auto& g : *rows)
                    if (g && g->generation_ == value1_ && g->state_ == GuestData::STATE_FINDED &&
                        g->charaType_ == GuestData::CHARATYPE_GUEST)
                        ary1.push_back(g.get());
            // A generation nobody of has come yet announces nothing.
            if (ary1.empty()) Pop();
            return true;
        }
        default:
            return true;
    }
}

// ======================================================================================================
// New game (94)
// ======================================================================================================

namespace {

void OpenPanel(SubForm& w, const char16_t* label, const String& text, int32_t max,
               void (SubForm::*callback)(const String&)) {
    // The panel calls back into the window, which keeps it until the next one replaces it.
    w.panel_ = std::make_shared<tfw::panel::MainPanel>(String(label), text, max, 2, String());
    // The callback carries a plain pointer to the window. The window owns the panel through
    // panel_, so a shared pointer held by the callback would make the two keep each other alive.
    // The method is a parameter so that the store's and the manager's name can use the same
    // helper.
    SubForm* window = &w;
    w.panel_->Show(&CanvasOf(w), [window, callback](const String& entered) { (window->*callback)(entered); });
}

/// A name with a banned word is refused with a dialog over the window; true when it may be used.
bool NameAllowed(SubForm& w, const String& name) {
    // The test comes before anything is stored. On a refusal the callers return at once, so the
    // name from before the input stays in place behind the dialog.
    if (!StreamingData::GetInstance().CheckIfHaveBanWord(name)) return true;
    w.MyFormBase::Push(SubForm::LT(StreamingData::BANWORD_MESSAGE));
    return false;
}

void StartArrowEffect(const SubForm& w, int32_t row, bool left) {
    GameView* view = GameView::Existing();
    // Finds the slots that DrawNewGame filled: four for each arrow row, the left arrow first. The
    // row must be ROW_LOOK or ROW_BCHARA. The bounds test also covers a window whose slots were
    // not set up, and then no effect is started.
    const size_t at = static_cast<size_t>(row - ROW_LOOK) * 4 + (left ? 0 : 2);
    if (view == nullptr || at + 1 >= w.workI2_.size()) return;
    const int32_t x = w.workI2_[at], y = w.workI2_[at + 1];
    if (TouchEffect* e =
            view->AddEffect(TouchEffect::ID_ARROW, static_cast<float>(x), static_cast<float>(y), -1, nullptr))
        e->arg_ = std::vector<int32_t>{left ? 2 : 1, x, y};
}

// One step of the new-game window. Page 0 is the set-up: the cursor moves first, then the arrows
// change the selected row, then the select key acts on it, and the back key is looked at last.
// Page 1 is the welcome and waits to close. The window leaves through Pop with result_ 1 for a
// start and 0 for going back, and a step that pops ends with Early.
SubForm::StepEnd UpdateNewGame(SubForm& w) {
    tfw::Canvas& canvas = CanvasOf(w);
    if (w.page_ == 1) {
        // The welcome: the select key from frame 11, else on by itself after frame 60.
        if (w.frame_ < kNewWelcomeFirst) return SubForm::StepEnd::Finished;
        if (!canvas.CheckKeyPulse(tfw::Canvas::KEY_SELECT) && w.frame_ <= kNewWelcomeLast)
            return SubForm::StepEnd::Finished;
        // The result is written before Pop, so it is already in place when the window closes and
        // its opener looks at it.
        w.result_ = 1;
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    // A press of one of these four keys uses up the step: neither the cursor, the arrows, the
    // select key nor the back key is looked at after it.
    if (canvas.CheckKeyPulse(tfw::Canvas::KEY_1 | tfw::Canvas::KEY_3 | tfw::Canvas::KEY_7 |
                             tfw::Canvas::KEY_9))
        return SubForm::StepEnd::Early;
    // The cursor cycles over the four rows and the start button, so the keys alone start a game.
    constexpr int32_t kStops = ROW_START + 1;
    // Adding kStops before taking one away keeps the value from going below zero. From the store
    // row this gives (0 + 5 - 1) % 5 = 4, the start button, and moving down from the start button
    // gives 5 % 5 = 0, the store row.
    if (canvas.CheckKeyPulse(tfw::Canvas::KEY_UP)) w.select_ = (w.select_ + kStops - 1) % kStops;
    if (canvas.CheckKeyPulse(tfw::Canvas::KEY_DOWN)) w.select_ = (w.select_ + 1) % kStops;
    GuestData* hero = GuestData::GetHeroData(0);
    // The references taken below point into workI_, so it must have its full length first. Growing
    // it fills with zeros and keeps the values that are already there.
    if (w.workI_.size() < static_cast<size_t>(SubForm::WORKI_NEWGAME_MAX))
        w.workI_.resize(SubForm::WORKI_NEWGAME_MAX, 0);

    if (w.select_ == ROW_LOOK || w.select_ == ROW_BCHARA) {
        const bool left = canvas.CheckKeyRepeat(tfw::Canvas::KEY_LEFT);
        const bool right = canvas.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT);
        if (w.select_ == ROW_BCHARA) {
            // No battle character to pick (none found) leaves the index where it is.
            const int32_t n = static_cast<int32_t>(w.bcharaList_.size());
            int32_t& index = w.workI_[SubForm::WORKI_NEWGAME_BCHARAINDEX];
            const int32_t before = index;
            // Both directions wrap around the list, and the test for an empty list protects the
            // remainder from a division by zero. With three fighters, left from index 0 gives (0 +
            // 3 - 1) % 3 = 2. Left and right in the same step cancel out, so the index equals
            // before and nothing is written.
            if (n > 0 && left) index = (index + n - 1) % n;
            if (n > 0 && right) index = (index + 1) % n;
            // The hero's own name and face are handed back in, so this changes the fighter alone.
            // The name is not null here, which means SetNewGameCharaInfo takes it as it is and
            // does not choose a default.
            if (index != before && hero != nullptr && n > 0)
                w.SetNewGameCharaInfo(hero->name_, hero->faceImg_, hero->faceIndex_, hero->gender_,
                                      w.bcharaList_[static_cast<size_t>(index)]->id_);
        } else {
            const int32_t m = static_cast<int32_t>(w.faceList_.size());
            int32_t& index = w.workI_[SubForm::WORKI_NEWGAME_FACEINDEX];
            const int32_t before = index;
            if (m > 0 && left) index = (index + m - 1) % m;
            if (m > 0 && right) index = (index + 1) % m;
            if (index != before && hero != nullptr) {
                const auto& face = w.faceList_[static_cast<size_t>(index)];
                // The null name asks SetNewGameCharaInfo to decide: it keeps a name the player
                // typed and otherwise takes the default for the new face's gender. The fighter is
                // passed through unchanged.
                w.SetNewGameCharaInfo(String(), face[GuestData::FACEDATAIDX_01_IMGID],
                                      face[GuestData::FACEDATAIDX_02_INDEX],
                                      face[GuestData::FACEDATAIDX_00_GENDER], hero->tmUseChara_);
            }
        }
        // The arrow effect answers the key, not the change. It is started even when the list has
        // one entry or none and the index stays as it was.
        if (left) StartArrowEffect(w, w.select_, true);
        if (right) StartArrowEffect(w, w.select_, false);
    }

    if (canvas.CheckKeyPulse(tfw::Canvas::KEY_SELECT)) {
        switch (w.select_) {
            case ROW_START:
                w.page_ = 1;
                // The counter restarts so that the welcome's limits, frames 11 and 60, are
                // measured from its own beginning and not from the time spent setting up.
                w.frame_ = 0;
                break;
            case ROW_MANAGER:
                if (hero != nullptr)
                    OpenPanel(w, u"店長の名前(全角６文字)", hero->name_, kManagerNameMax,
                              &SubForm::OnFinishMethod_SetCharaName);
                break;
            case ROW_STORE:
                // The panel opens with the name as the row shows it, that is, after the
                // translation. The untranslated default would otherwise appear in the input
                // although the player sees another text.
                OpenPanel(w, u"お店の名前(全角７文字)", SubForm::LT(SubForm::NewGameName()), kStoreNameMax,
                          &SubForm::OnFinishMethod_SetNewGameName);
                break;
            default:
                break;
        }
        // A step that handled the select key ends here, so a back key pressed in the same step
        // does not close the window that has just opened a panel or the welcome.
        return SubForm::StepEnd::Finished;
    }
    if (App(w).IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        w.result_ = 0;
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    return SubForm::StepEnd::Finished;
}

/// The English font size and drop of a name by its width.
template <size_t N>
std::array<int32_t, 2> EnglishNameSize(ScreenGraphics& g, const String& name,
                                       const std::array<std::array<int32_t, 3>, N>& sizes) {
    const int32_t width = g.StringWidth(name);
    // The first limit that the width exceeds decides. For the store's name a width of 125 passes
    // over 149 and 129 and matches 119, which gives font size 9 and a drop of 2 pixels. A width of
    // 99 matches nothing and keeps size 12 with no drop.
    for (const auto& s : sizes)
        if (width > s[0]) return {s[1], s[2]};
    return {kEnNameSize, 0};
}

// Draws the set-up and the welcome with the same layout. Besides drawing, it stores the arrow
// positions in workI2_ for the next update and registers the touches. The touches come at the end
// because the row fields and the arrows overlap and the order of registration decides between
// them.
void DrawNewGame(SubForm& w, ScreenGraphics& g) {
    ScreenPainters& p = SubForm::Painters();
    const bool welcome = w.page_ == 1;
    const bool english = IsEnglish();
    SubForm::DrawWindow(g, kNewFrameW, kNewFrameH, 0, SubForm::LT(String(u"はじめから")), 0);
    SubForm::DrawBox(g, kNewBox[0], kNewBox[1], kNewBox[2], kNewBox[3], 0);
    if (tfw::Image* header = p.packs_.Image(EventPack(), AppData::RESEVENT_IMG_BACK_STOREFRONT))
        g.DrawImage(*header, kNewHeader[0], kNewHeader[1], kNewHeader[2], kNewHeader[3], kNewHeader[4],
                    kNewHeader[5]);
    g.SetColor(kNewHeaderColour);
    g.DrawRect(kNewHeaderLine[0], kNewHeaderLine[1], kNewHeaderLine[2], kNewHeaderLine[3]);

    // The president and the secretary: still while the player sets up, cheering at the welcome.
    const int32_t anime = welcome ? SubForm::EVENTCHARA_SEB_CHEER : SubForm::EVENTCHARA_SEB_MOVE;
    const int32_t counter = welcome ? w.frame_ : 0;
    SubForm::Draw_eventChara(g, kNewPresidentX, kNewCharaY, kCharaPresident, anime, 2, counter);
    SubForm::Draw_eventChara(g, kNewHishoX, kNewCharaY, kCharaHisho, anime, 2, counter);
    Bubble(g, welcome ? u"ようこそ!" : u"募集中です", kNewBubble[0], kNewBubble[1]);

    // The start button.
    const String start = SubForm::LT(String(u"ゲームを開始する"));
    // The button is as wide as its translated text plus 8 pixels on each side, and the same
    // numbers serve the bar, the finger and the touch. For a text of 96 pixels the field is 112
    // wide and starts at 120 - 56 = 64, and the finger points from 116 - 56 = 60.
    const int32_t fieldW = g.StringWidth(start) + 16;
    const int32_t fieldLeft = kNewStartX - fieldW / 2;
    if (w.select_ == ROW_START) {
        g.SetColor(SubForm::SC_WINDOW_SELECT);
        g.FillRect(fieldLeft, kNewStartTop, fieldW, kNewStartH);
    }
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    g.DrawString(start, kNewStartX, kNewStartTextY, Anchor::ANCHOR_CENTER);
    if (w.select_ == ROW_START) DrawFinger(g, 116 - fieldW / 2, kNewStartCursorY, !welcome);

    GuestData* hero = GuestData::GetHeroData(0);
    const int32_t n = static_cast<int32_t>(w.bcharaList_.size());
    const int32_t charaIndex = w.workI_.size() > 1 ? w.workI_[SubForm::WORKI_NEWGAME_BCHARAINDEX] : 0;
    // Null when the list is empty or the index lies outside it. The fighter's row then shows 0 as
    // the number and leaves out the head and the logo.
    const ActChara* chara =
        n > 0 && charaIndex >= 0 && charaIndex < n ? w.bcharaList_[static_cast<size_t>(charaIndex)] : nullptr;
    // With the debug setting for battle characters the list also holds fighters not found yet. In
    // a debug build these are marked by a red label and number.
    const bool charaNotFound =
        tfw::Config::DEBUG_CMD && chara != nullptr && chara->state_ == ActChara::STATE_UNFINDED;

    for (int32_t row = ROW_STORE; row <= ROW_BCHARA; ++row) {
        const int32_t y = kNewRowY[static_cast<size_t>(row)];
        const bool selected = w.select_ == row;
        // The label.
        if (english) g.PushFontSize(kEnLabelSize);
        const String label = SubForm::LT(String(kNewRowLabel[static_cast<size_t>(row)]));
        // Measured while the smaller English font is still active, since the value beside the
        // label starts at the label's x plus this width plus the gap. After PopFont the same text
        // would measure differently and the value would be placed wrongly.
        const int32_t labelW = g.StringWidth(label);
        g.SetColor(row == ROW_BCHARA && charaNotFound ? SubForm::SC_WINDOW_RED : SubForm::SC_WINDOW_BLUE);
        g.DrawString(label, kNewLabelX, y, Anchor::ANCHOR_LEFT | Anchor::ANCHOR_TOP);
        if (english) g.PopFont();

        // The bar is filled before the name is drawn so that the text lies on top of it. The look
        // and fighter rows have arrows in place of a bar.
        if (selected && (row == ROW_STORE || row == ROW_MANAGER)) {
            g.SetColor(SubForm::SC_WINDOW_SELECT);
            g.FillRect(kNewFieldX, y - 2, kNewFieldW, kNewFieldH);
        }
        switch (row) {
            case ROW_STORE:
            case ROW_MANAGER: {
                // Shown through the translation, which keeps a typed name as typed (without its end mark).
                const String name =
                    SubForm::LT(row == ROW_STORE ? SubForm::NewGameName()
                                                 : (hero != nullptr ? hero->name_ : String(u"")));
                // A size of 0 stands for the normal font and is kept outside English. The push and
                // the pop both test it, so the font stack stays balanced in either language.
                std::array<int32_t, 2> size{0, 0};
                if (english)
                    size = row == ROW_STORE ? EnglishNameSize(g, name, kEnStoreSizes)
                                            : EnglishNameSize(g, name, kEnManagerSizes);
                if (size[0] > 0) g.PushFontSize(size[0]);
                g.SetColor(SubForm::SC_WINDOW_BLACK);
                g.DrawString(name, kNewNameX, y + size[1], Anchor::ANCHOR_CENTER);
                if (size[0] > 0) g.PopFont();
                break;
            }
            case ROW_LOOK: {
                // Counts the faces of gender 0 and then reads the gender from the index alone.
                // This holds only while faceList_ has those faces in front: with three of them,
                // indices 0 to 2 show as male and 3 onwards as female.
                int32_t males = 0;
                for (const auto& face : w.faceList_)
                    if (face[GuestData::FACEDATAIDX_00_GENDER] == 0) ++males;
                const int32_t face = w.workI_.empty() ? 0 : w.workI_[SubForm::WORKI_NEWGAME_FACEINDEX];
                const bool male = face < males;
                // The gender in words; the figure between the arrows shows the look.
                const String text = SubForm::LT(String(male ? u"男性" : u"女性"));
                if (english) g.PushFontSize(kEnLookSize);
                g.SetColor(male ? SubForm::SC_WINDOW_BLACK : SubForm::SC_WINDOW_RED);
                const int32_t vx = kNewLabelX + labelW + kNewValueGap;
                // The value ends before the cursor's hand, which points at the field's left edge.
                g.DrawStringFit(text, vx, y + (english ? 1 : 0), Anchor::ANCHOR_LEFT | Anchor::ANCHOR_TOP,
                                kNewFieldX - kNewHandW - vx);
                if (english) g.PopFont();
                // The walk has four pictures of four frames each: frame 10 gives (10 % 16) / 4 =
                // 2, and frame 16 starts again at 0. The figure uses the hero's row, which the
                // arrows have already updated, so it shows the chosen look.
                if (hero != nullptr) DrawFigure(g, *hero, (w.frame_ % 16) / 4, kNewFigureX, y + kNewFigureDy);
                break;
            }
            default: {
                // The player sees numbers from 1, so the third of eight fighters reads 3/8.
                // Without a fighter the first number is 0.
                const String text = String::FromUtf8(std::to_string(chara != nullptr ? charaIndex + 1 : 0) +
                                                     "/" + std::to_string(n));
                if (english) g.PushFontSize(kEnLabelSize);
                g.SetColor(charaNotFound ? SubForm::SC_WINDOW_RED : SubForm::SC_WINDOW_BLACK);
                g.DrawString(text, kNewLabelX + labelW + kNewValueGap, y,
                             Anchor::ANCHOR_LEFT | Anchor::ANCHOR_TOP);
                if (english) g.PopFont();
                if (chara != nullptr) {
                    // The fighter's head in its cell (the whole fighter is taller than the row), and
                    // its name logo.
                    SubForm::Draw_icon(g, kNewIconX, y + kNewIconDy, kIconTmPlayer2pFrame, chara->id_);
                    tfw::ResourceManager* tm = TournamentPack();
                    tfw::Seb* logo = p.packs_.Seb(tm, kNewLogoSet);
                    // The logos differ in width, so half the width of this fighter's layer is
                    // taken off to centre the logo on its x.
                    const int32_t logoW = p.sprites_.LayerWidth(logo, chara->nameLogoIndex_);
                    p.sprites_.DrawSeb(g, kNewLogoX - logoW / 2, y + kNewLogoDy, logo,
                                       p.packs_.Image(tm, kNewLogoImage), chara->nameLogoIndex_);
                }
                break;
            }
        }
        if (selected) DrawFinger(g, kNewFieldX, y + 6, true);

        // The arrows of the look and the battle character; the selected row's are touches.
        if (row == ROW_LOOK || row == ROW_BCHARA) {
            for (int32_t side = 0; side < 2; ++side) {
                const int32_t ax = kNewArrowX[static_cast<size_t>(side)], ay = y + kNewArrowDy;
                // Where the arrow's feedback effect starts, in view coordinates.
                const size_t at = static_cast<size_t>(row - ROW_LOOK) * 4 + static_cast<size_t>(side) * 2;
                // The stored values include the drawing origin, because the effect is placed by
                // the view and not by this window. They are written for both arrow rows at each
                // drawing, so the effect follows the window if its origin moves.
                if (at + 1 < w.workI2_.size()) {
                    w.workI2_[at] = g.OriginX() + ax;
                    w.workI2_[at + 1] = g.OriginY() + ay;
                }
                if (!selected) DrawComSeb(g, kArrowSet, kArrowImage, side, ax, ay);
            }
        }
    }

    // The selected row's arrows are touches, registered after the rows so that they take a tap
    // over the row they lie in.
    auto arrowTouches = [&] {
        // The cursor can also stand on a name row or on the start button, and these have no arrows
        // to touch.
        if (w.select_ != ROW_LOOK && w.select_ != ROW_BCHARA) return;
        tfw::Seb* arrow = p.packs_.Seb(p.packs_.com, kArrowSet);
        if (arrow == nullptr) return;
        const int32_t ay = kNewRowY[static_cast<size_t>(w.select_)] + kNewArrowDy;
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t ax = kNewArrowX[static_cast<size_t>(side)];
            const int32_t key = side == 0 ? GameView::KEYID_LEFT : GameView::KEYID_RIGHT;
            // The option carries the selected row along with the arrow's key, so a tap on an arrow
            // also says which row it belongs to.
            auto option = TouchOption::Create()->ExtendValues(GameView::VALUE_SELECT | w.select_);
            if (tfw::ui::Graphics* native = g.Native()) {
                GameView::AddTouch(native, GameView::ID_ARROW, ax, ay, *arrow, side, key, std::move(option));
            } else {
                // Without the framework's interface the touch is built by hand. The bounding
                // rectangle is relative to the arrow's anchor, so its first two values are added
                // to the position and the last two are the width and height.
                const auto b = arrow->GetBoundingRect(side);
                g.AddTouch(GameView::ID_ARROW, std::array<int32_t, 4>{ax + b[0], ay + b[1], b[2], b[3]}, key,
                           std::move(option));
            }
        }
    };

    // Touches: each row and the start button while setting up, anywhere at the welcome.
    if (welcome) {
        FullScreenConfirm(g);
        arrowTouches();
        return;
    }
    for (int32_t row = ROW_STORE; row <= ROW_BCHARA; ++row) {
        const int32_t y = kNewRowY[static_cast<size_t>(row)];
        // The touch uses the same rectangle as the cursor bar, and its margin is set separately,
        // so the bar can stay slim. The row number goes into the touch value together with
        // VALUE_SELECT, which lets a tap name its row.
        auto option = TouchOption::Create(row <= ROW_MANAGER ? kTouchFRect : 0)->Margin(30, 20, 10, 10);
        g.AddTouch(GameView::ID_LIST, std::array<int32_t, 4>{kNewFieldX, y - 2, kNewFieldW, kNewFieldH},
                   GameView::VALUE_SELECT | row, std::move(option));
    }
    g.AddTouch(GameView::ID_LIST, std::array<int32_t, 4>{fieldLeft, kNewStartTop, fieldW, kNewStartH},
               GameView::VALUE_SELECT | ROW_START,
               TouchOption::Create(kTouchFRect | kMarker)->Margin(30, 30, 20, 20));
    arrowTouches();
}

}  // namespace

// Gives a reference that callers both read and write through: the title form's own name while that
// form exists, otherwise a spare kept for the whole run. Because the target depends on the title
// form, the reference should be used at once and not kept.
String& SubForm::NewGameName() {
    AppData* ad = AppData::Peek();
    if (ad != nullptr && ad->frmTitle_) return ad->frmTitle_->newGameName_;
    static String spare(u"すこやか店");
    return spare;
}

// Writes the new game's two heroes together. The first takes the chosen look and fighter, the
// second becomes the default person of the other gender: gender 0 for the first gives entry 1 for
// the second, and other values give entry 0. A null name means that this method chooses the name,
// while an empty one would be taken as it is.
void SubForm::SetNewGameCharaInfo(const String& name, int32_t faceImg, int32_t faceIndex, int32_t gender,
                                  int32_t tmUseChara) {
    GuestData* hero = GuestData::GetHeroData(0);
    GuestData* second = GuestData::GetHeroData(1);
    String heroName = name;
    if (heroName.IsNull()) {
        // The length is tested first because this can run before the window's work values are set
        // up. A name counts as typed only after OnFinishMethod_SetCharaName has stored one.
        const bool typed = workI_.size() > static_cast<size_t>(WORKI_NEWGAME_NAMECHANGE) &&
                           workI_[WORKI_NEWGAME_NAMECHANGE] == 1;
        // Until the player types a name, the look's gender chooses the default one.
        heroName = typed && hero != nullptr ? hero->name_ : GuestData::DEFAULT_HERO_NAME[gender == 0 ? 0 : 1];
    }
    if (hero != nullptr) hero->SetGameInfo(heroName, faceImg, faceIndex, gender, tmUseChara);
    const size_t other = gender == 0 ? 1 : 0;
    if (second != nullptr)
        second->SetGameInfo(GuestData::DEFAULT_HERO_NAME[other], GuestData::DEFAULT_HERO_FACEIMG[other],
                            GuestData::DEFAULT_HERO_FACEINDEX[other], GuestData::DEFAULT_HERO_GENDER[other],
                            GuestData::DEFAULT_HERO_TMUSERCHARA[other]);
}

// Called by the input panel. A null text or a refused name changes nothing. The name goes through
// NewGameName, so it lands in the title form if there is one.
void SubForm::OnFinishMethod_SetNewGameName(const String& text) {
    if (text.IsNull() || !NameAllowed(*this, text)) return;
    NewGameName() = text;
}

void SubForm::OnFinishMethod_SetCharaName(const String& text) {
    if (text.IsNull() || !NameAllowed(*this, text)) return;
    GuestData* hero = GuestData::GetHeroData(0);
    if (hero == nullptr) return;
    hero->name_ = text;
    // The mark must be set along with the name. Without it the next change of look would replace
    // the typed name with the default for that gender.
    if (workI_.size() < static_cast<size_t>(WORKI_NEWGAME_MAX)) workI_.resize(WORKI_NEWGAME_MAX, 0);
    workI_[WORKI_NEWGAME_NAMECHANGE] = 1;
}

// Renames a game title from the input panel. The title of the placed machine with the uid in
// gameMachine_ comes first, where -1 stands for no machine. If no such machine is found, or it
// gives no title, the window's own gameData_ is used. With neither, or with a null or refused
// name, nothing changes.
void SubForm::SetGameDataName2_onFinishMethod(const String& text) {
    if (text.IsNull()) return;
    GameData* game = nullptr;
    if (gameMachine_ != -1 && udat_ != nullptr) {
        for (GameMachine* m : udat_->gameMachineList_.List())
            if (m != nullptr && m->uid_ == gameMachine_) game = m->GetGameData();
    }
    if (game == nullptr) game = gameData_;
    if (game == nullptr || !NameAllowed(*this, text)) return;
    game->name_ = String(text.View());
}

// ======================================================================================================
// Rewards (59, 95 to 103)
// ======================================================================================================

std::shared_ptr<SubForm> SubForm::MakeReward(int32_t type, int32_t kind, int32_t value, int32_t value2) {
    // Builds the window without opening it. The meaning of value depends on the kind: an amount
    // for money, hearts and points, and a row id for guests, machines, items, services and
    // corners. The second value is the item count of the many-items award and the companion's id
    // for the joint visit.
    auto form = std::make_shared<SubForm>(type);
    form->getObjType_ = kind;
    form->getObjValue_ = value;
    form->getObjValue2_ = value2;
    return form;
}

// Hands over the reward once. The mark is set before the granting, so a second call, or one
// reached from within the grant, finds it and returns. The completed development is excluded at
// the start, since its window just reports. A kind whose row is missing grants nothing but still
// counts as done.
void SubForm::GrantReward() {
    if (rewardGranted_ || type_ == TYPE_DEVEL_NV_COMPLETE) return;
    rewardGranted_ = true;
    const GameTables& t = GameTables::Current();
    UserData* store = UserData::GetInstance();
    AppData& app = App(*this);
    const int32_t value = getObjValue_;
    if (type_ == TYPE_GET_OBJ_WIN) {
        // The popularity win grants at once, without popups.
        switch (getObjType_) {
            case ITEMGETTYPE_MONEY:
                // Money is added only while a save is loaded. The reward still counts as granted
                // without one, so it is not paid later.
                if (app.save_) app.AddMoney(value, UserData::RECORD_ID_ELSE);
                break;
            case ITEMGETTYPE_GUEST:
                if (GuestData* g = RowAt(t.guestData_, value)) g->ChangeState(GuestData::STATE_FINDED);
                break;
            case ITEMGETTYPE_GAMEMACHINE:
                if (RowAt(t.baseGameData_, value) != nullptr) BaseGameData::GetGame(value);
                break;
            case ITEMGETTYPE_ITEM:
                if (ItemData* i = RowAt(t.itemData_, value)) i->AddItem(1);
                break;
            case ITEMGETTYPE_POPULAR:
                store->popularActBonus_ += value;
                break;
            default:
                break;
        }
        return;
    }
    const bool hands = Hands(type_);
    switch (getObjType_) {
        case ITEMGETTYPE_MONEY:
            if (app.save_) app.AddMoney(value, UserData::RECORD_ID_ELSE);
            break;
        case ITEMGETTYPE_GUEST:
            if (GuestData* g = RowAt(t.guestData_, value)) g->ChangeState(GuestData::STATE_FINDED);
            break;
        case ITEMGETTYPE_CLERK:
            // Announcing types alone set a clerk to found. For a handing type the pointer is made
            // null on purpose, and the case does nothing.
            if (GuestData* g = hands ? nullptr : RowAt(t.guestData_, value))
                g->ChangeState(GuestData::STATE_FINDED);
            break;
        case ITEMGETTYPE_GAMEMACHINE: {
            if (RowAt(t.baseGameData_, value) == nullptr) break;
            // GetGame is called before the test for handing, so a window that merely announces a
            // title makes this call too. Handing types go on to add one machine and tell the
            // player in a popup.
            GameData& title = BaseGameData::GetGame(value);
            if (!hands) break;
            title.AddNum(1);
            Popup(UserDataTables::PUPID_GET_GAME, title.name_);
            break;
        }
        case ITEMGETTYPE_ITEM: {
            ItemData* item = RowAt(t.itemData_, value);
            if (item == nullptr) break;
            if (type_ == TYPE_GET_OBJ_FROM_AWARD_MANY) {
                item->AddItem(getObjValue2_);
                // The popup text takes two values in one string, the item's name and the count,
                // separated by a tab. The single-item popup below has another id because it takes
                // the name alone.
                Popup(UserDataTables::PUPID_GET_ITEM2, item->name_ + String(u"\t") + Num(getObjValue2_));
            } else {
                item->AddItem(1);
                Popup(UserDataTables::PUPID_GET_ITEM, item->name_);
            }
            break;
        }
        case ITEMGETTYPE_GAMEMACHINEMOVE:
            if (!hands) break;
            store->OnEventFlg(kMoveTenantFlags);
            Popup(UserDataTables::PUPID_ABLE_MOVETENANT, String(u""));
            break;
        case ITEMGETTYPE_HEART:
            if (!hands) break;
            store->AddHeart(value);
            Popup(UserDataTables::PUPID_GET_HEART, Num(value));
            break;
        case ITEMGETTYPE_DEVEL:
            if (!hands) break;
            store->AddDevelPoint(value);
            Popup(UserDataTables::PUPID_GET_DEVEL, Num(value));
            break;
        case ITEMGETTYPE_ACTIVITY:
            if (!hands) break;
            if (ActivityData* a = RowAt(t.activityData_, value)) {
                a->ChangeState(ActivityData::STATE_FINDED);
                Popup(UserDataTables::PUPID_GET_ACTIVITY, a->name_);
            }
            break;
        case ITEMGETTYPE_SPCORNER:
            // Works the opposite way round from the cases above: a special corner is opened by the
            // announcing types. After the corner is found, a further window of type kCornerConfirm
            // is opened with the corner's id and row, so the player can go on from there.
            if (hands) break;
            if (SpCornerData* c = RowAt(t.spCornerData_, value)) {
                c->ChangeState(SpCornerData::STATE_FINDED);
                auto confirm = std::make_shared<SubForm>(kCornerConfirm);
                confirm->value1_ = c->id_;
                confirm->spCornerData_ = c;
                app.Push(confirm);
            }
            break;
        default:
            break;  // the development kit, popularity and uniform grant nothing here
    }
}

namespace {

// One step of a reward window. The popularity win grants and closes in its first step. The others
// play a jingle at frame 1 and need the presentation to be over: a confirm at frame 12 sets the
// frame to 40 and shows everything, and the next confirm grants the reward and closes the window.
SubForm::StepEnd UpdateRewardWindow(SubForm& w) {
    if (w.type_ == SubForm::TYPE_GET_OBJ_WIN) {
        w.GrantReward();
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    if (w.frame_ == 1)
        App(w).PlayJingle(w.type_ == SubForm::TYPE_DEVEL_NV_COMPLETE ? kJingleDevelop : kJingleReward);
    if (!w.ConfirmPressed()) return SubForm::StepEnd::Finished;
    if (w.frame_ < kPresentation) {
        w.frame_ = kPresentation;
        return SubForm::StepEnd::Finished;
    }
    w.GrantReward();
    w.Pop();
    return SubForm::StepEnd::Early;
}

// Decides the size of the picture frame, and the presenters move apart by the same answer. An item
// needs the wide frame only when a count is drawn beside its icon.
bool WideFrame(const SubForm& w) {
    switch (w.getObjType_) {
        case SubForm::ITEMGETTYPE_MONEY:
        case SubForm::ITEMGETTYPE_GUEST:
        case SubForm::ITEMGETTYPE_CLERK:
        case SubForm::ITEMGETTYPE_GAMEMACHINE:
        case SubForm::ITEMGETTYPE_GAMEDEVELKIT:
        case SubForm::ITEMGETTYPE_GAMEMACHINEMOVE:
            return true;
        case SubForm::ITEMGETTYPE_ITEM:
            return w.type_ == SubForm::TYPE_GET_OBJ_FROM_AWARD_MANY;
        default:
            return false;
    }
}

const BaseGameData* RewardFacility(const SubForm& w) {
    // A facility set on the window wins over the table row named by the reward value. Only the
    // message for the guest's gift and the award asks here. The picture reads the table row
    // directly.
    if (w.baseGameData_ != nullptr) return w.baseGameData_;
    return RowAt(GameTables::Current().baseGameData_, w.getObjValue_);
}

// Draws what is received inside the picture frame, centred around x 120. Kinds that are read from
// a table draw nothing when the row is missing, so the window still opens with an empty frame.
void DrawRewardPicture(SubForm& w, ScreenGraphics& g) {
    ScreenPainters& p = SubForm::Painters();
    const GameTables& t = GameTables::Current();
    const int32_t value = w.getObjValue_;
    switch (w.getObjType_) {
        case SubForm::ITEMGETTYPE_MONEY: {
            SubForm::Draw_icon(g, 112, 98, kIconMoney, 0);
            // The number is drawn from its right edge, which is moved by half the width to centre
            // it. For 5000 there are 4 digits, so the edge lies at 120 + (32 + 10) / 2 = 141.
            const int32_t digits = NumberPainter::GetFig(value);
            p.numbers_.DrawNumImageComma_mark(g, kDigits9, value, 120 + (8 * digits + 10) / 2, 118, 0, 0,
                                              Anchor::ANCHOR_RIGHT);
            break;
        }
        case SubForm::ITEMGETTYPE_GUEST:
        case SubForm::ITEMGETTYPE_CLERK:
            if (const GuestData* g2 = RowAt(t.guestData_, value))
                DrawPerson(g, *g2, HumanTables::SEB_H_WALK, (w.frame_ % 16) / 4, 0, 0, 120, 131);
            if (w.type_ == SubForm::TYPE_GET_OBJ && w.frame_ >= kPresentation)
                Bubble(g, u"よろしく!", 120, 81);
            break;
        case SubForm::ITEMGETTYPE_GAMEMACHINE: {
            const BaseGameData* kind = RowAt(t.baseGameData_, value);
            tfw::ui::Graphics* native = g.Native();
            if (kind == nullptr || native == nullptr) break;
            std::array<int32_t, 2> at{120, 106};
            // Facilities with a build type have their anchor in another place, which depends on
            // the layout: pattern 0 is drawn at x 113, pattern 1 at 121, and others, as well as a
            // missing chip, at 120. The clip that follows cuts off what reaches beyond the picture
            // frame.
            if (kind->buildType_ != 0) {
                const MapchipData* chip = kind->GetMapchipData();
                const int32_t pattern = chip != nullptr ? chip->buildLayoutPattern_ : -1;
                at = {pattern == 0 ? 113 : pattern == 1 ? 121 : 120, 111};
            }
            g.PushClip(80, 74, 80, 64);
            MapchipData::DrawMapchip2(*native, at[0], at[1], kind->mapchipDataId_, 0);
            g.PopClip();
            break;
        }
        case SubForm::ITEMGETTYPE_ITEM:
            if (w.type_ == SubForm::TYPE_GET_OBJ_FROM_AWARD_MANY) {
                // Centres icon and count as one group. For a count of 12 the half width is (16 +
                // 28) / 2 = 22, so the icon stands at 98 and the number ends at 142.
                const int32_t half = (8 * NumberPainter::GetFig(w.getObjValue2_) + 28) / 2;
                SubForm::Draw_icon(g, 120 - half, 98, kIconItemData, value);
                p.numbers_.Draw_multiValue(g, 120 + half, 101, w.getObjValue2_, kDigits9,
                                           Anchor::ANCHOR_RIGHT);
            } else {
                SubForm::Draw_icon(g, 112, 98, kIconItemData, value);
            }
            break;
        case SubForm::ITEMGETTYPE_GAMEDEVELKIT:
            DrawCentredComImage(g, 341, 120, 79);
            break;
        case SubForm::ITEMGETTYPE_GAMEMACHINEMOVE:
            DrawCentredComImage(g, 119, 120, 83);
            break;
        case SubForm::ITEMGETTYPE_HEART: {
            // The same centring as for the item count, with 18 pixels beside the digits: 50 hearts
            // give (16 + 18) / 2 = 17, with the icon at 103 and the number ending at 137.
            const int32_t half = (8 * NumberPainter::GetFig(value) + 18) / 2;
            SubForm::Draw_icon(g, 120 - half, 98, kIconStatus, kStatusHeart);
            p.numbers_.DrawNumImage(g, kDigits18, value, 120 + half, 101, 0, Anchor::ANCHOR_RIGHT);
            break;
        }
        case SubForm::ITEMGETTYPE_DEVEL:
            SubForm::Draw_icon(g, 112, 95, kIconStatus, kStatusDevel);
            p.numbers_.DrawNumImage(g, kDigits19, value, 120, 113, 0, Anchor::ANCHOR_CENTER);
            break;
        case SubForm::ITEMGETTYPE_ACTIVITY:
            if (const ActivityData* a = RowAt(t.activityData_, value))
                if (tfw::ui::Graphics* native = g.Native()) a->Draw_icon(*native, 112, 98);
            break;
        case SubForm::ITEMGETTYPE_UNIFORM:
            SubForm::Draw_icon(g, 112, 98, kIconItemData, value);
            break;
        case SubForm::ITEMGETTYPE_SPCORNER:
            SubForm::Draw_icon(g, 112, 98, kIconSecret, 0);
            break;
        default:
            break;
    }
}

void DrawRewardPresenters(SubForm& w, ScreenGraphics& g, bool wide) {
    const bool waiting = w.frame_ >= kPresentation;
    const int32_t cheer = waiting ? SubForm::EVENTCHARA_SEB_CHEER : SubForm::EVENTCHARA_SEB_MOVE;
    // The cheering starts its own count at the end of the presentation, so it begins with its
    // first picture however long the player waited or if the player skipped ahead.
    const int32_t cheerCount = waiting ? w.frame_ - kPresentation : 0;
    auto chara = [&](int32_t id, int32_t x, int32_t direct) {
        SubForm::Draw_eventChara(g, x, kStandY, id, cheer, direct, cheerCount);
    };
    auto still = [&](int32_t id, int32_t x, int32_t direct) {
        SubForm::Draw_eventChara(g, x, kStandY, id, SubForm::EVENTCHARA_SEB_MOVE, direct, 0);
    };
    switch (w.type_) {
        case SubForm::TYPE_GET_OBJ: {
            const int32_t anime = waiting ? SubForm::EVENTCHARA_SEB_OVATION : SubForm::EVENTCHARA_SEB_MOVE;
            const int32_t counter = waiting ? w.frame_ : 0;
            SubForm::Draw_eventChara(g, 54, kStandY, kCharaPresident, anime, 1, counter);
            SubForm::Draw_eventChara(g, 186, kStandY, kCharaHisho, anime, 2, counter);
            break;
        }
        case SubForm::TYPE_DEVEL_NV_COMPLETE: {
            const int32_t devX = wide ? 52 : 65;
            // The developer may be unknown, for example without store data. Then nobody is drawn
            // in that place, while the bubble and the two event characters still appear.
            if (const GuestData* developer =
                    w.udat_ != nullptr ? w.udat_->GetGameDevelDeveloperData() : nullptr)
                DrawPerson(g, *developer, HumanTables::SEB_H_WALK, 0, 1, 0, devX, kStandY);
            if (waiting) Bubble(g, u"やりました!", devX, 89);
            chara(kCharaHisho, wide ? 194 : 55, 2);
            chara(kCharaPresident, wide ? 177 : 34, 2);
            break;
        }
        case SubForm::TYPE_GET_OBJ_FROM_CHARA: {
            chara(kCharaHisho, wide ? 46 : 55, 1);
            chara(kCharaPresident, wide ? 63 : 76, 1);
            const int32_t guestX = wide ? 188 : 175;
            if (w.guestData_ != nullptr)
                DrawPerson(g, *w.guestData_, HumanTables::SEB_H_WALK, 0, 2, 0, guestX, kStandY);
            if (waiting) Bubble(g, u"どうぞ", guestX, 89);
            break;
        }
        case SubForm::TYPE_GET_OBJ_FROM_AWARD:
        case SubForm::TYPE_GET_OBJ_FROM_AWARD_MANY:
        case SubForm::TYPE_GET_OBJ_FROM_TMAWARD:
        case SubForm::TYPE_GET_OBJ_FROM_HSC:
        case SubForm::TYPE_GET_OBJ_KUMAX:
            chara(kCharaHisho, 46, 1);
            chara(kCharaPresident, 63, 1);
            still(w.type_ == SubForm::TYPE_GET_OBJ_KUMAX ? kCharaKumax : kCharaAward, 185, 2);
            if (waiting) Bubble(g, u"どうぞ", 185, 90);
            break;
        case SubForm::TYPE_GET_OBJ_TOGATHER: {
            int32_t lift = 0;
            int32_t anime = SubForm::EVENTCHARA_SEB_MOVE;
            if (waiting) {
                // The jump repeats every 28 frames after the presentation, with 16 frames in the
                // air. Frame 43 gives 3 - 6 = -3 and both stand, frame 50 gives 10 - 6 = 4 and
                // both are up, and phases 16 to 21 are a rest again. The lift is subtracted from y
                // because y grows downwards.
                const int32_t phase = (w.frame_ - kPresentation) % 28 - 6;
                if (phase >= 0 && phase <= 15) {
                    lift = static_cast<int32_t>(GameUtil::GetParabolaPos(5.0f, 16, phase));
                    anime = SubForm::EVENTCHARA_SEB_CHEER;
                }
            }
            // The president and the secretary jump for joy; the content's common set 0 holds the
            // menu rows, not the small characters, so they are the event characters here.
            SubForm::Draw_eventChara(g, 44, kStandY - lift, kCharaPresident, anime, 1, w.frame_);
            SubForm::Draw_eventChara(g, 64, kStandY - lift, kCharaHisho, anime, 1, w.frame_);
            if (const GuestData* companion = GuestAt(w.getObjValue2_))
                DrawPerson(g, *companion, HumanTables::SEB_H_WALK, 0, 2, 0, 190, kStandY);
            if (waiting) Bubble(g, u"一緒に来ます!", 190, 91);
            break;
        }
        default:
            break;
    }
}

// One message line with its finished text and its y. DrawRewardMessage centres it on x 120 and
// chooses the text painter by looking at the markup.
struct Line {
    String text;
    int32_t y;
};

/// The message lines of a reward by kind and type (the composite first lines of some kinds are
/// drawn by DrawRewardMessage itself).
std::vector<Line> RewardLines(const SubForm& w) {
    const GameTables& t = GameTables::Current();
    const int32_t type = w.type_, value = w.getObjValue_;
    // A missing guest gives an empty name, so the sentence is still drawn, just without the name.
    auto guestName = [&](int32_t id) {
        const GuestData* g = RowAt(t.guestData_, id);
        return g != nullptr ? g->name_ : String(u"");
    };
    const String amount = Num(value);
    // The heights follow the number of lines: two lines lie near 166 and 184, three near 158, 175
    // and 192. Kinds with an icon line drawn elsewhere give back a single line near 186, below
    // that icon line. A combination of kind and type that has no message gives an empty list.
    switch (w.getObjType_) {
        case SubForm::ITEMGETTYPE_MONEY:
            if (type == SubForm::TYPE_GET_OBJ_FROM_TMAWARD || type == SubForm::TYPE_GET_OBJ_FROM_HSC)
                return {
                    {Lt(type == SubForm::TYPE_GET_OBJ_FROM_TMAWARD ? u"優勝賞金として" : u"賞金として"), 158},
                    {Lt(u"<co=0065FF><0>円</co>を", amount), 175},
                    {Lt(u"獲得しました!!"), 192}};
            return {{Lt(u"<co=0065FF><0>円</co>を", amount), 166}, {Lt(u"手に入れました。"), 184}};
        case SubForm::ITEMGETTYPE_GUEST:
            if (type == SubForm::TYPE_GET_OBJ)
                return {{Lt(u"新しく"), 158},
                        {Lt(u"<co=0065FF><0></co>さんが", guestName(value)), 175},
                        {Lt(u"来店するようになりました。"), 192}};
            if (type == SubForm::TYPE_GET_OBJ_FROM_CHARA || type == SubForm::TYPE_GET_OBJ_TOGATHER)
                return {{Lt(u"<co=0065FF><0></co>さんを", guestName(value)), 166},
                        {Lt(u"紹介してもらいました。"), 184}};
            return {};
        case SubForm::ITEMGETTYPE_CLERK:
            if (type == SubForm::TYPE_GET_OBJ)
                return {{Lt(u"<co=0065FF><0></co>さんが", guestName(value)), 165},
                        {Lt(u"仲間になりました!"), 185}};
            return {};
        case SubForm::ITEMGETTYPE_GAMEMACHINE: {
            const BaseGameData* kind = RowAt(t.baseGameData_, value);
            const String initial = kind != nullptr ? kind->nameInitSet_ : String(u"");
            switch (type) {
                case SubForm::TYPE_DEVEL_NV_COMPLETE:
                    return {{Lt(u"完了しました!!"), 186}};
                case SubForm::TYPE_GET_OBJ:
                    return {{Lt(u"新しく"), 158},
                            {Lt(u"「<co=0065FF><0></co>」が", initial), 175},
                            {Lt(u"設置可能になりました。"), 192}};
                case SubForm::TYPE_GET_OBJ_FROM_CHARA:
                case SubForm::TYPE_GET_OBJ_FROM_AWARD: {
                    // The handed facility decides the layout. A game machine gets three lines,
                    // with the name of its kind above its title, and other facilities get two.
                    const BaseGameData* handed = RewardFacility(w);
                    const String name = handed != nullptr ? handed->nameInitSet_ : String(u"");
                    if (handed != nullptr && handed->playInfo_ == BaseGameData::PLAYINFO_GAMEMACHINE)
                        return {{Lt(u"<0>の", handed->name_), 160},
                                {Lt(u"「<co=0065FF><0></co>」を", name), 177},
                                {Lt(u"入手しました!"), 194}};
                    return {{Lt(u"「<co=0065FF><0></co>」を", name), 166}, {Lt(u"入手しました!"), 184}};
                }
                case SubForm::TYPE_GET_OBJ_FROM_TMAWARD:
                case SubForm::TYPE_GET_OBJ_FROM_HSC:
                    return {
                        {Lt(type == SubForm::TYPE_GET_OBJ_FROM_TMAWARD ? u"副賞として" : u"賞品として"), 158},
                        {Lt(u"「<co=0065FF><0></co>」を", initial), 175},
                        {Lt(u"獲得しました!!"), 192}};
                default:
                    return {};
            }
        }
        case SubForm::ITEMGETTYPE_ITEM: {
            const ItemData* item = RowAt(t.itemData_, value);
            const String name = item != nullptr ? item->name_ : String(u"");
            if (type == SubForm::TYPE_GET_OBJ_FROM_AWARD_MANY)
                return {{Lt(u"<0>個いただきました!", Num(w.getObjValue2_)), 186}};
            if (type == SubForm::TYPE_GET_OBJ_FROM_TMAWARD || type == SubForm::TYPE_GET_OBJ_FROM_HSC)
                return {{Lt(type == SubForm::TYPE_GET_OBJ_FROM_TMAWARD ? u"副賞として" : u"賞品として"), 158},
                        {Lt(u"「<co=0065FF><0></co>」を", name), 175},
                        {Lt(u"獲得しました!!"), 192}};
            return {{Lt(u"「<co=0065FF><0></co>」を", name), 166}, {Lt(u"入手しました。"), 184}};
        }
        case SubForm::ITEMGETTYPE_GAMEDEVELKIT:
            return {{Lt(u"「<co=0065FF>ゲーム開発キット</co>」を"), 166}, {Lt(u"入手しました。"), 184}};
        case SubForm::ITEMGETTYPE_GAMEMACHINEMOVE:
            return {{Lt(u"「<co=0065FF><0></co>」を", Lt(u"配置移動")), 166}, {Lt(u"入手しました。"), 184}};
        case SubForm::ITEMGETTYPE_HEART:
        case SubForm::ITEMGETTYPE_DEVEL:
            return {{Lt(u"入手しました。"), 187}};
        case SubForm::ITEMGETTYPE_ACTIVITY: {
            const ActivityData* a = RowAt(t.activityData_, value);
            return {{Lt(u"サービスの提供の"), 160},
                    {Lt(u"<co=0065FF><0></co>を", a != nullptr ? a->name_ : String(u"")), 177},
                    {Lt(u"入手しました!"), 194}};
        }
        case SubForm::ITEMGETTYPE_UNIFORM: {
            const ItemData* item = RowAt(t.itemData_, value);
            return {{Lt(u"「<co=0065FF><0></co>」を", item != nullptr ? item->name_ : String(u"")), 166},
                    {Lt(u"入手しました。"), 184}};
        }
        case SubForm::ITEMGETTYPE_SPCORNER: {
            const SpCornerData* c = RowAt(t.spCornerData_, value);
            return {{Lt(u"専門ｺｰﾅｰの"), 160},
                    {Lt(u"<co=0065FF><0></co>を", c != nullptr ? c->name_ : String(u"")), 177},
                    {Lt(u"教えてもらいました!"), 194}};
        }
        default:
            return {};
    }
}

/// In English the last line of these kinds is laid out as black marked-up text.
bool EnglishLastLineMarked(const SubForm& w) {
    switch (w.getObjType_) {
        case SubForm::ITEMGETTYPE_GUEST:
            return w.type_ == SubForm::TYPE_GET_OBJ;
        case SubForm::ITEMGETTYPE_GAMEMACHINE:
            return w.type_ == SubForm::TYPE_GET_OBJ || w.type_ == SubForm::TYPE_GET_OBJ_FROM_CHARA ||
                   w.type_ == SubForm::TYPE_GET_OBJ_FROM_AWARD;
        case SubForm::ITEMGETTYPE_HEART:
        case SubForm::ITEMGETTYPE_DEVEL:
        case SubForm::ITEMGETTYPE_ACTIVITY:
        case SubForm::ITEMGETTYPE_SPCORNER:
            return true;
        default:
            return false;
    }
}

/// An icon and a blue name followed by a word, the pair centred on x 120.
void DrawIconAndName(ScreenGraphics& g, int32_t iconMode, int32_t iconIndex, int32_t iconY,
                     const String& name, const String& after, int32_t textY) {
    // Widths are taken from the bare texts, with 18 pixels added to make room for the icon. For a
    // name of 60 and a word of 12 the half width is 45, so the icon stands at 75 and the text ends
    // at 165.
    const int32_t half = (g.StringWidth(name) + g.StringWidth(after) + 18) / 2;
    SubForm::Draw_icon(g, 120 - half, iconY, iconMode, iconIndex);
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    g.DrawString2(Blue(name) + after, 120 + half, textY, Anchor::ANCHOR_RIGHT);
}

void DrawRewardMessage(SubForm& w, ScreenGraphics& g) {
    const GameTables& t = GameTables::Current();
    // The clip opens with the frame counter and hides the lines that are not due yet, so the lines
    // themselves can be drawn completely at each step. It has to be closed at the end, after both
    // the icon line and the message lines.
    g.PushClip(0, kRewardClipTop, 240, RevealHeight(w.frame_, kRewardClipH));
    // The composite first lines: an icon with a name.
    if (w.getObjType_ == SubForm::ITEMGETTYPE_GAMEMACHINE && w.type_ == SubForm::TYPE_DEVEL_NV_COMPLETE) {
        // The icon and name come from the title being developed, not from the reward value, which
        // the picture uses. Without such a title the icon index is 0 and the name stays empty.
        const GameData* developed = GameData::Get_develGameData();
        const BaseGameData* kind = developed != nullptr ? &developed->GetBaseGameData() : nullptr;
        DrawIconAndName(g, kIconGenre, kind != nullptr ? kind->icon_ : 0, 164,
                        kind != nullptr ? kind->name_ : String(u""), Lt(u"のゲーム開発を"), 166);
    } else if (w.getObjType_ == SubForm::ITEMGETTYPE_ITEM &&
               w.type_ == SubForm::TYPE_GET_OBJ_FROM_AWARD_MANY) {
        const ItemData* item = RowAt(t.itemData_, w.getObjValue_);
        DrawIconAndName(g, kIconItemData, w.getObjValue_, 164, item != nullptr ? item->name_ : String(u""),
                        Lt(u"を"), 166);
    } else if (w.getObjType_ == SubForm::ITEMGETTYPE_HEART || w.getObjType_ == SubForm::ITEMGETTYPE_DEVEL) {
        const bool heart = w.getObjType_ == SubForm::ITEMGETTYPE_HEART;
        DrawIconAndName(g, kIconStatus, heart ? kStatusHeart : kStatusDevel, 167,
                        Lt(heart ? u"満足ﾎﾟｲﾝﾄ" : u"開発ﾎﾟｲﾝﾄ"), Lt(u"を"), 169);
    }
    const std::vector<Line> lines = RewardLines(w);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Set again for each line, so a colour used by the markup of the line before cannot carry
        // over.
        g.SetColor(SubForm::SC_WINDOW_BLACK);
        const bool last = i + 1 == lines.size();
        // The marked layout is tried first, because those English lines go to DrawString2 even if
        // they hold no markup of their own. For the remaining lines the colour tag decides between
        // the two painters.
        if (last && IsEnglish() && EnglishLastLineMarked(w)) {
            g.DrawString2(String(u"<co=000000>") + lines[i].text + String(u"</co>"), 120, lines[i].y,
                          Anchor::ANCHOR_CENTER);
        } else if (lines[i].text.Contains(u"<co=")) {
            g.DrawString2(lines[i].text, 120, lines[i].y, Anchor::ANCHOR_CENTER);
        } else {
            g.DrawString(lines[i].text, 120, lines[i].y, Anchor::ANCHOR_CENTER);
        }
    }
    g.PopClip();
}

// Draws from back to front: window and box, background, picture frame, reward, presenters,
// message. The touch for the confirm is registered at each frame, also before the presentation is
// over, because a tap is then needed to skip it.
void DrawRewardWindow(SubForm& w, ScreenGraphics& g) {
    ScreenPainters& p = SubForm::Painters();
    SubForm::DrawWindow(g, kEventFrameW, kEventFrameH, 0, SubForm::LT(String(u"イベント")), 0);
    SubForm::DrawBox(g, kEventBox[0], kEventBox[1], kEventBox[2], kEventBox[3], 0);
    DrawPackImage(g, EventPack(), kEventBackImage, kRewardBack[0], kRewardBack[1]);
    const bool wide = WideFrame(w);
    if (tfw::Image* frame = p.packs_.Image(EventPack(), wide ? kWideFrameImage : kNarrowFrameImage))
        g.DrawImage(*frame, wide ? kWideFrame[0] : kNarrowFrame[0], wide ? kWideFrame[1] : kNarrowFrame[1]);
    DrawRewardPicture(w, g);
    DrawRewardPresenters(w, g, wide);
    DrawRewardMessage(w, g);
    if (w.frame_ >= kPresentation) SubForm::Draw_btmCursor(g, kDownCursor[0], kDownCursor[1], w.frame_);
    FullScreenConfirm(g);
}

}  // namespace

// ======================================================================================================
// Befriending (104 to 106)
// ======================================================================================================

namespace {

size_t BonusCount(const SubForm& w) {
    // The bonus list holds two entries for each bonus, the kind followed by its value, so the
    // count is half its length.
    return w.ary2.size() / 2;
}
int32_t BonusKind(const SubForm& w, size_t i) {
    return w.ary2[2 * i].NumberValue();
}
int32_t BonusValue(const SubForm& w, size_t i) {
    return w.ary2[2 * i + 1].NumberValue();
}

// Ends the befriending story. The introduction event is run if it has not happened yet, with both
// names joined by a tab. Then the raises of the listed bonuses are added up, and both guests
// receive the full sum once. This payment has its own mark, separate from that of the hearts,
// because the two are granted at different moments.
void CloseBefriend(SubForm& w) {
    const GuestData* first = w.ary1.size() > 0 ? w.ary1[0].As<GuestData>() : nullptr;
    const GuestData* second = w.ary1.size() > 1 ? w.ary1[1].As<GuestData>() : nullptr;
    AppData& app = App(w);
    if (first != nullptr && second != nullptr && !app.CheckAlreadyEvent(EVENT_INIT_BEFRIEND))
        app.ExecEvent(EVENT_INIT_BEFRIEND, first->name_ + String(u"\t") + second->name_, nullptr);
    if (!w.rewardGranted_) {
        w.rewardGranted_ = true;
        int32_t raise = 0;
        for (size_t i = 0; i < BonusCount(w); ++i)
            raise += GuestData::GetGoodFriendBonusUpMoney(BonusKind(w, i), BonusValue(w, i));
        if (raise >= 1) {
            for (const WindowListEntry& e : w.ary1)
                if (GuestData* g = e.As<GuestData>()) g->AddPlayMoney(raise, GuestData::ADDPLAYMONEY_TYPE_GOODFRIEND);
        }
    }
    w.Pop();
}

// Needed because kinds and pages are numbered differently: kind 0, gender, is page 4, kind 1, gap,
// is page 3, and the clerk bonus is page 5.
int32_t PageOfBonus(int32_t kind) {
    return kind == BONUS_GENDER ? PAGE_BEFRIEND_BONUS_GENDER
           : kind == BONUS_GAP  ? PAGE_BEFRIEND_BONUS_GAP
                                : PAGE_BEFRIEND_BONUS_CLERK;
}

// Leads through the pages: meeting, befriending, hearts, then one page for each bonus, then the
// close. On the first three pages a confirm during the animation only completes it, and the next
// one moves on. Setting frame_ back to 0 at a page change is what lets the sounds at frame 1 play
// for the new page.
SubForm::StepEnd UpdateBefriend(SubForm& w) {
    AppData& app = App(w);
    if (w.frame_ == 1) {
        if (w.page_ == PAGE_BEFRIEND_BEFRIEND) app.PlayJingle(kJingleReward);
        if (w.page_ >= PAGE_BEFRIEND_BONUS_GAP && w.page_ <= PAGE_BEFRIEND_BONUS_CLERK)
            app.PlaySe(kSeFanfare);
    }
    if (w.page_ == PAGE_BEFRIEND_START) w.Update_anime(SubForm::TYPE_BEFRIEND_ACTIVITY);
    if (!w.ConfirmPressed()) return SubForm::StepEnd::Finished;
    const size_t n = BonusCount(w);
    switch (w.page_) {
        case PAGE_BEFRIEND_START:
            // The first confirm ends the walk by writing the resting state, which also brings both
            // guests to their final places. The next confirm finds that state and turns the page.
            // frame2_ restarts too, since it drives the figures on the following pages.
            if (w.animeData_[0] != ANIMESTATE_FINISH) {
                w.animeData_[0] = ANIMESTATE_FINISH;
            } else {
                w.frame_ = 0;
                w.frame2_ = 0;
                w.page_ = PAGE_BEFRIEND_BEFRIEND;
            }
            break;
        case PAGE_BEFRIEND_BEFRIEND:
            if (w.frame_ < SubForm::BEFRIEND_ANIME[1]) {
                w.frame_ = SubForm::BEFRIEND_ANIME[1];
            } else {
                w.frame_ = 0;
                w.page_ = PAGE_BEFRIEND_GETHEART;
            }
            break;
        case PAGE_BEFRIEND_GETHEART:
            if (w.frame_ < SubForm::BEFRIEND_ANIME[2]) {
                w.frame_ = SubForm::BEFRIEND_ANIME[2];
                break;
            }
            // Once, even when the window is shown again.
            if (w.ary1.size() == 2 && w.udat_ != nullptr && !w.heartsGranted_) {
                // The hearts are given when the page is left, not when it appears. The page shows
                // the amount from the same calculation, so the two agree. The mark is set before
                // the hearts are added.
                w.heartsGranted_ = true;
                w.udat_->AddHeart(GuestData::GetGoodFriendBonusHeart(*w.ary1[0].As<GuestData>(), *w.ary1[1].As<GuestData>()));
            }
            if (n == 0) {
                CloseBefriend(w);
                return SubForm::StepEnd::Early;
            }
            // A pair with a gender and a clerk bonus shows how the list is followed: page 4 opens
            // and value3_ becomes 1. The next confirm reads entry 1, opens page 5 and sets value3_
            // to 2. The last confirm leaves through the default case and closes the window.
            w.page_ = PageOfBonus(BonusKind(w, 0));
            w.frame_ = 0;
            w.value3_ = 1;
            break;
        case PAGE_BEFRIEND_BONUS_GAP:
            if (static_cast<size_t>(w.value3_) >= n) {
                CloseBefriend(w);
                return SubForm::StepEnd::Early;
            }
            // Only the clerk bonus is looked for, because InitReward puts the gap after the gender
            // and before the clerk, so nothing else can follow it.
            if (BonusKind(w, static_cast<size_t>(w.value3_)) == BONUS_CLERK) {
                w.frame_ = 0;
                w.page_ = PAGE_BEFRIEND_BONUS_CLERK;
            }
            ++w.value3_;
            break;
        case PAGE_BEFRIEND_BONUS_GENDER:
            w.frame_ = 0;
            if (static_cast<size_t>(w.value3_) >= n) {
                CloseBefriend(w);
                return SubForm::StepEnd::Early;
            }
            w.page_ = PageOfBonus(BonusKind(w, static_cast<size_t>(w.value3_)));
            ++w.value3_;
            break;
        default:
            CloseBefriend(w);
            return SubForm::StepEnd::Early;
    }
    return SubForm::StepEnd::Finished;
}

// The milestone windows just tell the news and grant nothing. The first confirm completes the
// reveal and the second closes the window.
SubForm::StepEnd UpdateMilestone(SubForm& w) {
    if (w.frame_ == 1) App(w).PlayJingle(kJingleReward);
    if (!w.ConfirmPressed()) return SubForm::StepEnd::Finished;
    if (w.frame_ < kPresentation) {
        w.frame_ = kPresentation;
        return SubForm::StepEnd::Finished;
    }
    w.Pop();
    return SubForm::StepEnd::Early;
}

void DrawEventFrame(ScreenGraphics& g) {
    SubForm::DrawWindow(g, kEventFrameW, kEventFrameH, 0, SubForm::LT(String(u"イベント")), 0);
    SubForm::DrawBox(g, kEventBox[0], kEventBox[1], kEventBox[2], kEventBox[3], 0);
    DrawPackImage(g, EventPack(), kEventBackImage, kBefriendBack[0], kBefriendBack[1]);
}

void DrawShadow(ScreenGraphics& g, int32_t x, int32_t y) {
    DrawPackFrame(g, HumanPack(), kBefriendShadowSet, 1, x, y);
}

// Draws a page of the befriending story: the text by page, then the cursor, the two guests and
// their bubbles. A missing guest gives an empty name and no figure. Amounts are calculated with
// the same GuestData methods that grant them.
void DrawBefriend(SubForm& w, ScreenGraphics& g) {
    ScreenPainters& p = SubForm::Painters();
    DrawEventFrame(g);
    const GuestData* first = w.ary1.size() > 0 ? w.ary1[0].As<GuestData>() : nullptr;
    const GuestData* second = w.ary1.size() > 1 ? w.ary1[1].As<GuestData>() : nullptr;
    // Without animation data the meeting counts as finished, which draws the guests side by side.
    const int32_t state = w.animeData_.size() > 0 ? w.animeData_[0] : ANIMESTATE_FINISH;
    const int32_t counter = w.animeData_.size() > 1 ? w.animeData_[1] : 0;
    // Only the befriending and hearts pages open their text from the top. The same value decides
    // whether the clip is closed again further down, so both places have to keep using it or the
    // clip stack loses its balance.
    const bool reveal = w.page_ == PAGE_BEFRIEND_BEFRIEND || w.page_ == PAGE_BEFRIEND_GETHEART;
    if (reveal) g.PushClip(0, kBefriendClipTop, 240, RevealHeight(w.frame_, kBefriendClipH));
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    switch (w.page_) {
        case PAGE_BEFRIEND_START:
            g.DrawString(Lt(u"<0>により", Lt(u"お店の活動")), 120, 158, Anchor::ANCHOR_CENTER);
            g.DrawString2(Lt(u"<co=0064FF><0></co>さんと", first != nullptr ? first->name_ : String(u"")),
                          120, 176, Anchor::ANCHOR_CENTER);
            g.SetColor(SubForm::SC_WINDOW_BLACK);
            g.DrawString2(Lt(u"<co=0064FF><0></co>さんが…", second != nullptr ? second->name_ : String(u"")),
                          120, 194, Anchor::ANCHOR_CENTER);
            break;
        case PAGE_BEFRIEND_BEFRIEND:
            g.DrawString(Lt(u"仲良くなりました!!"), 120, 176, Anchor::ANCHOR_CENTER);
            break;
        case PAGE_BEFRIEND_GETHEART: {
            const int32_t hearts = first != nullptr && second != nullptr
                                       ? GuestData::GetGoodFriendBonusHeart(*first, *second)
                                       : 0;
            const String word = Lt(u"満足ﾎﾟｲﾝﾄ"), wo = Lt(u"を");
            const int32_t ww = g.StringWidth(word);
            // Centres word, icon, number and closing word as one line, with 26 pixels for the icon
            // and the gaps. For a word of 50, two digits and a closing word of 10 the half width
            // is 51: the line starts at 69, the icon stands at 121, the number at 141, and the
            // line ends at 171.
            const int32_t half = (ww + 8 * NumberPainter::GetFig(hearts) + g.StringWidth(wo) + 26) / 2;
            const int32_t x0 = 120 - half;
            g.DrawString(word, x0, 166, Anchor::ANCHOR_LEFT | Anchor::ANCHOR_TOP);
            SubForm::Draw_icon(g, x0 + ww + 2, 164, kIconStatus, kStatusHeart);
            p.numbers_.DrawNumImage(g, kDigits11, hearts, x0 + ww + 22, 167, 0, Anchor::ANCHOR_LEFT);
            g.SetColor(SubForm::SC_WINDOW_BLACK);
            g.DrawString(wo, 120 + half, 166, Anchor::ANCHOR_RIGHT | Anchor::ANCHOR_TOP);
            g.DrawString(Lt(u"獲得しました!"), 120, 186, Anchor::ANCHOR_CENTER);
            break;
        }
        case PAGE_BEFRIEND_BONUS_GAP:
        case PAGE_BEFRIEND_BONUS_GENDER:
        case PAGE_BEFRIEND_BONUS_CLERK: {
            const int32_t kind = w.page_ == PAGE_BEFRIEND_BONUS_GENDER ? BONUS_GENDER
                                 : w.page_ == PAGE_BEFRIEND_BONUS_GAP  ? BONUS_GAP
                                                                       : BONUS_CLERK;
            const char16_t* label = kind == BONUS_GAP      ? u"世代ｷﾞｬｯﾌﾟﾎﾞｰﾅｽ"
                                    : kind == BONUS_GENDER ? u"異性ﾎﾞｰﾅｽ"
                                                           : u"店員ﾎﾞｰﾅｽ";
            for (size_t i = 0; i < BonusCount(w); ++i) {
                // The page finds its bonus by kind and not by value3_, which already points to the
                // next one. A kind occurs at most once in the list, so the loop draws one entry.
                if (BonusKind(w, i) != kind) continue;
                const String translated = Lt(label);
                const int32_t half = (g.StringWidth(translated) + 18) / 2;
                DrawComSeb(g, kBadgeSet, kBadgeImage, w.page_ == PAGE_BEFRIEND_BONUS_GENDER ? 0 : 1,
                           128 - half, 172);
                // In Japanese the label is wrapped directly. For other languages the text to be
                // looked up is the label together with its opening colour tag, so the translation
                // tables need that exact key.
                const String marked = tfw::Language::Japanese()
                                          ? String(u"<co=0064FF>") + String(label) + String(u"</co>")
                                          : Lt((std::u16string(u"<co=0064FF>") + label).c_str());
                g.SetColor(SubForm::SC_WINDOW_BLACK);
                g.DrawString2(marked, 138 - half, 166, Anchor::ANCHOR_LEFT | Anchor::ANCHOR_TOP);
                // CloseBefriend adds up the same values, so the raise shown on the bonus pages is
                // the one the guests receive.
                const int32_t raise = GuestData::GetGoodFriendBonusUpMoney(kind, BonusValue(w, i));
                const String price = Lt(u"１プレイ料金");
                const int32_t v = (g.StringWidth(price) + 8 * NumberPainter::GetFig(raise) + 38) / 2;
                g.SetColor(SubForm::SC_WINDOW_BLACK);
                g.DrawString(price, 120 - v, 186, Anchor::ANCHOR_LEFT | Anchor::ANCHOR_TOP);
                p.numbers_.Draw_plusMoney(g, 120 + v, 187, raise, kDigits9, Anchor::ANCHOR_RIGHT);
            }
            // The sparkle runs once, at the start of a bonus page: three pictures of four frames
            // each, with frames 0 to 3 showing picture 0 and frames 8 to 11 picture 2.
            if (w.frame_ < kSparkleFrames)
                DrawPackFrame(g, p.packs_.effect, kSparkleSet, (w.frame_ % kSparkleFrames) / 4, 120, 176);
            break;
        }
        default:
            break;
    }
    if (reveal) g.PopClip();

    // The down cursor once the page may be left.
    const bool bonusPage = w.page_ >= PAGE_BEFRIEND_BONUS_GAP && w.page_ <= PAGE_BEFRIEND_BONUS_CLERK;
    if (bonusPage || (reveal && w.frame_ >= kPresentation) ||
        (w.page_ == PAGE_BEFRIEND_START && state == ANIMESTATE_FINISH))
        SubForm::Draw_btmCursor(g, kDownCursor[0], kDownCursor[1], w.frame_ - kPresentation);

    // The two guests walk up to each other, then stand side by side.
    int32_t u = 12, animeIndex = 0;
    if (w.page_ == PAGE_BEFRIEND_START) {
        if (state == 0) {
            u = 32;
        } else if (state == 1) {
            u = 32 - (20 * counter) / 20;
            animeIndex = Human::GetAnimeIndex(0, counter);
        }
    } else {
        animeIndex = Human::GetAnimeIndex(8, w.frame2_);
    }
    const bool walking = w.page_ == PAGE_BEFRIEND_START;
    // Clerks and guests have separate figure sets, one for walking on the opening page and one for
    // the later pages. The sets of the later pages are the same two that the milestone window
    // uses.
    auto kindOf = [walking](const GuestData& g2) {
        const bool clerk = g2.charaType_ == GuestData::CHARATYPE_CLERK;
        return walking ? (clerk ? 12 : 0) : (clerk ? 14 : 8);
    };
    if (first != nullptr) {
        DrawShadow(g, 120 - u, kStandY);
        DrawPerson(g, *first, kindOf(*first), animeIndex, 1, w.frame2_, 120 - u, kStandY + 1);
    }
    if (second != nullptr) {
        const int32_t x = 120 + u - (second->charaType_ == GuestData::CHARATYPE_CLERK ? 2 : 0);
        DrawShadow(g, x, kStandY);
        DrawPerson(g, *second, kindOf(*second), animeIndex, 2, w.frame2_, x, kStandY + 1);
    }
    if (w.page_ == PAGE_BEFRIEND_START) {
        if (state == 3) Bubble(g, u"やあ", 120 - u, 91);
        if (state == 5) Bubble(g, u"こんにちは", 120 + u, 91);
    } else if (w.page_ == PAGE_BEFRIEND_BEFRIEND) {
        // Two bubbles take turns in a cycle of 100 frames: the first from frame 10 to 39, the
        // second from 50 to 79, with pauses between them.
        const int32_t t = w.frame_ % 100;
        if (t >= 10 && t < 40) Bubble(g, u"わいわい", 120, 91);
        if (t >= 50 && t < 80) Bubble(g, u"がやがや", 120, 91);
    }
    FullScreenConfirm(g);
}

// Draws the milestone: the text in a clip that opens from the top, the friends at fixed places,
// and the guest in the middle. The type decides between five and ten places and the number in the
// text.
void DrawMilestone(SubForm& w, ScreenGraphics& g) {
    DrawEventFrame(g);
    g.PushClip(0, kBefriendClipTop, 240, RevealHeight(w.frame_, kBefriendClipH));
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    g.DrawString(Lt(u"<0>さんの", w.guestData_ != nullptr ? w.guestData_->name_ : String(u"")), 120, 158,
                 Anchor::ANCHOR_CENTER);
    g.DrawString(Lt(u"仲良しさんの人数が"), 120, 176, Anchor::ANCHOR_CENTER);
    g.DrawString2(Lt(w.type_ == SubForm::TYPE_BEFRIEND5 ? u"<co=0064FF>５</co>名を突破しました!!"
                                                        : u"<co=0064FF>１０</co>名を突破しました!!"),
                  120, 194, Anchor::ANCHOR_CENTER);
    g.PopClip();
    if (w.frame_ >= kPresentation)
        SubForm::Draw_btmCursor(g, kDownCursor[0], kDownCursor[1], w.frame_ - kPresentation);

    // The friends around the guest: the left half faces right, the right half left.
    const bool five = w.type_ == SubForm::TYPE_BEFRIEND5;
    const size_t places = five ? kFriends5.size() : kFriends10.size();
    // Stops at whichever is smaller, the places or the friends. Friends beyond the last place are
    // not drawn, and with fewer friends the remaining places stay empty.
    for (size_t i = 0; i < places && i < w.ary1.size(); ++i) {
        const GuestData* f = w.ary1[i].As<GuestData>();
        if (f == nullptr) continue;
        const auto& at = five ? kFriends5[i] : kFriends10[i];
        const int32_t kind = f->charaType_ == GuestData::CHARATYPE_CLERK ? 14 : 8;
        DrawShadow(g, at[0], at[1] - 1);
        DrawPerson(g, *f, kind, Human::GetAnimeIndex(kind, w.frame_), i < places / 2 ? 1 : 2, w.frame2_,
                   at[0], at[1]);
    }
    if (w.guestData_ != nullptr) {
        const int32_t kind = w.guestData_->charaType_ == GuestData::CHARATYPE_CLERK ? 14 : 8;
        // The guest thanks one side and then the other. A whole cycle is two turns, t is the place
        // in the cycle and s the place within the turn, so the animation and the bubble start
        // again at each change of side. With a turn of 60 frames, frame 70 would give s 10 in the
        // second half, facing direction 1.
        const int32_t turn = 5 * HumanTables::HUMAN_ANIME[8].back();
        const int32_t t = w.frame2_ % (2 * turn);
        const int32_t s = t % turn;
        DrawShadow(g, 120, 139);
        DrawPerson(g, *w.guestData_, kind, Human::GetAnimeIndex(8, s), t < turn ? 2 : 1, w.frame2_, 120, 140);
        if (s <= 29) Bubble(g, u"ありがとう", 120, 89);
    }
    FullScreenConfirm(g);
}

// ======================================================================================================
// Generations (107, 108)
// ======================================================================================================

SubForm::StepEnd UpdateGenerationBonus(SubForm& w) {
    // Two pages, each with its own presentation: a confirm before frame 40 completes it, the next
    // one goes on. The sound belongs to the second page and is tested before the confirm, so a
    // press at that very frame does not swallow it. Leaving the second page applies the bonus and
    // closes the window.
    if (w.page_ == 1 && w.frame_ == kGenerationSeAt) App(w).PlaySe(kSeFanfare);
    if (!w.ConfirmPressed()) return SubForm::StepEnd::Finished;
    if (w.frame_ < kPresentation) {
        w.frame_ = kPresentation;
        return SubForm::StepEnd::Finished;
    }
    if (w.page_ == 0) {
        w.frame_ = 0;
        w.page_ = 1;
        return SubForm::StepEnd::Finished;
    }
    if (!w.rewardGranted_) {
        w.rewardGranted_ = true;
        // value1_ is the generation and value2_ the event whose bonus applies. A missing row or an
        // event number outside the valid range applies nothing, and the window closes all the
        // same.
        const GenerationData* row = RowAt(GameTables::Current().generationData_, w.value1_);
        if (row != nullptr && w.value2_ >= 0 && w.value2_ < GenerationData::EVENTOCCUR_NUM)
            row->ApplyEventBonus(w.value2_);
    }
    w.Pop();
    return SubForm::StepEnd::Early;
}

SubForm::StepEnd UpdateGenerationAllInfo(SubForm& w) {
    if (!w.ConfirmPressed()) return SubForm::StepEnd::Finished;
    w.Pop();
    return SubForm::StepEnd::Early;
}

void DrawGenerationAllInfo(SubForm& w, ScreenGraphics& g) {
    SubForm::DrawWindow(g, kAllInfoFrameW, kAllInfoFrameH, 0, SubForm::LT(String(u"お店全体の人気")), 0);
    SubForm::DrawBox(g, kAllInfoBox[0], kAllInfoBox[1], kAllInfoBox[2], kAllInfoBox[3], 0);
    w.Draw_gameDevelInfoInBody(g, SubForm::TYPE_GENERATION_ALLINFO, SubForm::DEVELINFO_INBODY_GENERATION, nullptr);
    SubForm::Draw_btmMsg_touch(g, SubForm::LT(String(u"了解")), kAllInfoButton[0], kAllInfoButton[1], 0);
}

}  // namespace

// Finds the group that likes an item best, among generations first and then genders. A tie keeps
// the earlier group, since a later value must be greater. Generation values 3, 5, 5 with gender
// values 5, 7 first give id 1, then id 7 for the second gender. Negative values are skipped, and
// with no usable value the result is the first generation.
int32_t SubForm::GetPopularGuestId(const ItemData& item) {
    int32_t id = POPID_GENE00, best = -1;
    // The limit of six keeps generation positions out of the gender ids, even if the item's row
    // has more values.
    for (size_t i = 0; i < item.develGenerationPopular_.size() && i < static_cast<size_t>(POPID_GENDER00);
         ++i) {
        const int32_t v = item.develGenerationPopular_[i];
        if (v >= 0 && v > best) {
            best = v;
            id = POPID_GENE00 + static_cast<int32_t>(i);
        }
    }
    for (size_t i = 0; i < item.develGenderPopular_.size() && i < 2; ++i) {
        const int32_t v = item.develGenderPopular_[i];
        if (v >= 0 && v > best) {
            best = v;
            id = POPID_GENDER00 + static_cast<int32_t>(i);
        }
    }
    return id < POPID_NUM ? id : POPID_GENE00;
}

std::vector<GuestData*>& SubForm::Update_popularGuestList(const ItemData& item,
                                                          std::vector<GuestData*>& list) {
    // Refills the caller's list with the guests who have come and belong to the item's best group,
    // and returns that same list. The entries are borrowed from the guest table. Setting the
    // window's frame counter back to 0 at the end restarts what is animated by it, so this belongs
    // to a change of item and not to each drawing.
    list.clear();
    const int32_t id = GetPopularGuestId(item);
    if (RowList<GuestData>* rows = GameTables::Current().guestData_) {
        for (const auto& g : *rows) {
            if (!g || g->state_ != GuestData::STATE_FINDED || g->charaType_ != GuestData::CHARATYPE_GUEST)
                continue;
            // An id below 6 is compared with the generation, a higher one with the gender moved up
            // by 6, so id 7 matches guests of gender 1.
            const bool match = id < POPID_GENDER00 ? g->generation_ == id : g->gender_ + POPID_GENDER00 == id;
            if (match) list.push_back(g.get());
        }
    }
    frame_ = 0;
    return list;
}

void SubForm::SetGenerationGuestAry() {
    // Chooses one guest at random for each of the eight groups. Slots are null at first and stay
    // null for a group nobody has come from, or without a guest table, so users of the array must
    // test them. The same guest may stand for both a generation and a gender.
    generationGuestAry.assign(POPID_NUM, nullptr);
    RowList<GuestData>* rows = GameTables::Current().guestData_;
    if (rows == nullptr) return;
    for (int32_t id = POPID_GENE00; id < POPID_NUM; ++id) {
        std::vector<GuestData*> candidates;
        for (const auto& g : *rows) {
            if (!g || g->state_ != GuestData::STATE_FINDED || g->charaType_ != GuestData::CHARATYPE_GUEST) continue;
            if (id < POPID_GENDER00 ? g->generation_ == id : g->gender_ + POPID_GENDER00 == id)
                candidates.push_back(g.get());
        }
        // An empty group has to be left out before the draw, because the random number is used
        // directly as an index and there would be nothing to choose from.
        if (candidates.empty()) continue;
        generationGuestAry[static_cast<size_t>(id)] =
            candidates[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(candidates.size())))];
    }
}

// ======================================================================================================
// The family's step and drawing
// ======================================================================================================

SubForm::StepEnd SubForm::UpdateReward() {
    // Sends the step to the window's own method by type. Early comes back when the window has
    // closed itself or the step was cut short, and a type outside this family does nothing.
    switch (type_) {
        case TYPE_NEWGAME:
            return UpdateNewGame(*this);
        case TYPE_DEVEL_NV_COMPLETE:
        case TYPE_GET_OBJ:
        case TYPE_GET_OBJ_FROM_CHARA:
        case TYPE_GET_OBJ_FROM_AWARD:
        case TYPE_GET_OBJ_FROM_AWARD_MANY:
        case TYPE_GET_OBJ_FROM_TMAWARD:
        case TYPE_GET_OBJ_FROM_HSC:
        case TYPE_GET_OBJ_TOGATHER:
        case TYPE_GET_OBJ_KUMAX:
        case TYPE_GET_OBJ_WIN:
            return UpdateRewardWindow(*this);
        case TYPE_BEFRIEND_ACTIVITY:
            return UpdateBefriend(*this);
        case TYPE_BEFRIEND5:
        case TYPE_BEFRIEND10:
            return UpdateMilestone(*this);
        case TYPE_GENERATION_BONUSUP:
            return UpdateGenerationBonus(*this);
        case TYPE_GENERATION_ALLINFO:
            return UpdateGenerationAllInfo(*this);
        default:
            return StepEnd::Finished;
    }
}

void SubForm::DrawReward(ScreenGraphics& g) {
    // The popularity win has no case here, since it grants and closes in its first step. The
    // generation bonus uses the common event drawing instead of a painter of its own.
    switch (type_) {
        case TYPE_NEWGAME:
            DrawNewGame(*this, g);
            break;
        case TYPE_DEVEL_NV_COMPLETE:
        case TYPE_GET_OBJ:
        case TYPE_GET_OBJ_FROM_CHARA:
        case TYPE_GET_OBJ_FROM_AWARD:
        case TYPE_GET_OBJ_FROM_AWARD_MANY:
        case TYPE_GET_OBJ_FROM_TMAWARD:
        case TYPE_GET_OBJ_FROM_HSC:
        case TYPE_GET_OBJ_TOGATHER:
        case TYPE_GET_OBJ_KUMAX:
            DrawRewardWindow(*this, g);
            break;
        case TYPE_BEFRIEND_ACTIVITY:
            DrawBefriend(*this, g);
            break;
        case TYPE_BEFRIEND5:
        case TYPE_BEFRIEND10:
            DrawMilestone(*this, g);
            break;
        case TYPE_GENERATION_BONUSUP:
            Draw_eventCommon(g, TYPE_GENERATION_BONUSUP);
            break;
        case TYPE_GENERATION_ALLINFO:
            DrawGenerationAllInfo(*this, g);
            break;
        default:
            break;
    }
}

void SubForm::RegisterReward() {
    // The windows the game screen asks for: the rewards (59, 95 to 103) with their kind and value,
    // the befriending and the generation windows with their subjects.
    auto make = [](const GameWindowRequest& r) {
        // One maker serves all the types registered below: fields that a type does not use are
        // filled in but not read by it.
        auto form = MakeReward(r.type, r.getObjType, r.getObjValue, 0);
        form->value1_ = r.value1;
        // Rows are owned by their tables; the request only names them.
        form->guestData_ = const_cast<GuestData*>(r.guest);
        // The request decides whether the window goes to the game screen or to the application,
        // and the result tells the asker whether it could be opened.
        return PushWindow(std::move(form), r.aboveScreen);
    };
    GameWindowMakers::Set(TYPE_DEVEL_NV_COMPLETE, make);
    // The loop relies on the types from TYPE_GET_OBJ to TYPE_GENERATION_ALLINFO being consecutive
    // numbers. A new type placed between them is registered with this maker too. The completed
    // development lies outside the range and is set separately above, and the new-game window is
    // not registered here.
    for (int32_t type = TYPE_GET_OBJ; type <= TYPE_GENERATION_ALLINFO; ++type)
        GameWindowMakers::Set(type, make);
}

}  // namespace game
