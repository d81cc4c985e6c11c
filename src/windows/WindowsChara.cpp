// The window family of the people: the character profile with its lists (80, 82 to 84), the clerk
// list, hiring and profile (85 to 87), the game room (71 to 76), the new-guest scenes (77 to 79) and
// the drawing of the high-score challenge and rank-up windows (64 to 70, the rank-up conditions in
// full).
//
// Lists and pickers (82, 84, 85, 72 to 74, 76) are the picker family's; this file sets up the
// profile's own lists, routes the rest and draws every window the pickers do not.
#include <algorithm>
#include <string>

#include "app/Canvas.h"
#include "app/TouchOption.h"
#include "draw/Graphics.h"
#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/TableAccess.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/RankUpTerm.h"
#include "localisation/Language.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"
#include "screen/GameForm.h"
#include "screen/GameView.h"
#include "screen/GameWindowMakers.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/ScriptWorld.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/HumanTables.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "store/UserDataTables.h"
#include "windows/SubForm.h"
#include "windows/WindowAccess.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace game {

using tfw::String;
using tfw::surface::TouchOption;
using G = tfw::ui::Graphics;

namespace {

// ---- Shared numbers ------------------------------------------------------------------------------------
constexpr int32_t kLeftTop = G::ANCHOR_LEFT | G::ANCHOR_TOP, kCentreTop = G::ANCHOR_CENTER | G::ANCHOR_TOP,
                  kRightTop = G::ANCHOR_RIGHT | G::ANCHOR_TOP;
// The number painter has its own anchor constants, separate from the text anchors above, so a
// number call takes a kNum value and a string call takes a Top value.
constexpr int32_t kNumLeft = NumberPainter::ANCHOR_LEFT, kNumCentre = NumberPainter::ANCHOR_CENTER,
                  kNumRight = NumberPainter::ANCHOR_RIGHT;
// Digit set numbers handed to the number painter. Set 14 marks an amount that falls short: the
// game room's cost when the hearts do not cover it, and the current value of a rank-up condition
// that is not met yet.
constexpr int32_t kDigits8 = 8, kDigits9 = 9, kDigits11 = 11, kDigits14 = 14, kDigits16 = 16, kDigits17 = 17,
                  kDigits18 = 18;
constexpr int32_t kFingerSet = 21, kArrowSet = 1, kArrowImage = 27;
// Index of the backdrop inside the event pack. The same picture serves the scene windows, uncut
// above their text box, and the profile's first page, where a piece of it is cut out.
constexpr int32_t kEventPicture = 9;
constexpr int32_t kFrameGrey = WindowRgb(148, 148, 148);
constexpr int32_t kStatusHeart = 0;

// ---- The profiles (80, 86, 87) --------------------------------------------------------------------------
constexpr int32_t kProfileW = 220, kProfileH = 168;
// The frame's left, top, right and bottom as handed to DrawBox, in contrast to the x, y, width,
// height order of the fields and clips that go to FillRect, PushClip and AddTouch.
constexpr std::array<int32_t, 4> kProfileBox{17, 74, 219, 184};
// The generation icon and name have wished-for places here; DrawGenerationHeader moves both left
// by the same amount when the name would pass kHeaderRight. The 18 pixels between kGenerationIconX
// and kGenerationNameX are kept as the distance between the two.
constexpr int32_t kHeaderY = 70, kHeaderNameX = 30, kGenerationIconX = 160, kGenerationIconY = 68,
                  kGenerationNameX = 178, kHeaderRight = 222, kGenerationNameMaxW = 56;
// The centre x and top y of the bottom button. DecideButton draws there, and the uniform row and
// the rank-up window's button borrow its y, so moving it moves them too.
constexpr std::array<int32_t, 2> kButton{120, 199};
constexpr std::array<int32_t, 4> kPageBar{221, 85, 4, 110};
// Page 0: the backdrop cut from the event picture, the figure, level and experience.
constexpr std::array<int32_t, 6> kBackdrop{25, 91, 89, 18, 90, 57};
constexpr std::array<int32_t, 2> kFigure{68, 144};
constexpr int32_t kLevelLabelImage = 38, kGaugeImage = 50;
constexpr std::array<int32_t, 2> kLevelLabel{131, 97}, kLevel{152, 96}, kGauge{176, 91}, kGaugeBar{179, 100};
// The gauge picture holds two things: the empty frame of 31 by 15 at its top left, and from row 15
// down the 3 pixel high strip that is cut to the filled length, at most kGaugeW wide.
constexpr int32_t kGaugeW = 25, kGaugeFrameW = 31, kGaugeFrameH = 15, kGaugeBarH = 3;
constexpr std::array<int32_t, 2> kBattleLabel{30, 154}, kBattleIcon{92, 168}, kStrengthLabel{30, 174},
    kRankIcon{65, 174}, kMeter{77, 175};
constexpr int32_t kMeterW = 35, kRankIconHalf = 8;
// One row for each guest parameter. Draw_charaInfo indexes this with p up to GuestData::PARAM_MAX
// and no bounds check, so a further parameter needs a further y here.
constexpr std::array<int32_t, 4> kParamY{114, 134, 154, 174};
constexpr int32_t kParamIconX = 127, kParamNameX = 145, kParamValueX = 206;
// Page 1 of the guest: medals, price, prizes, friends.
constexpr std::array<int32_t, 4> kInfoY{100, 119, 138, 157};
constexpr int32_t kInfoLabelX = 32, kInfoValueX = 207, kMedalImage = 213, kMedalImage2 = 214, kMedal2X = 197;
// Page 2: the top five favourites.
constexpr int32_t kFavorY = 98, kFavorPitch = 19, kFavorShown = 5, kFavorIconX = 30, kFavorNameX = 50,
                  kFavorValueX = 210;
// Page 3: the guest among his good friends.
constexpr int32_t kFriendsRowY = 190, kFriendsPitch = 14, kFriendsPerRow = 11, kFriendsWide = 12,
                  kFriendsLeft = 37, kFriendsGap = 27, kBubbleY = 138, kEmptySlot = 21;
// Clerks: the right half of page 0 and the uniform row.
constexpr std::array<int32_t, 5> kClerkY{97, 117, 137, 157, 177};
constexpr int32_t kClerkLabelX = 124, kClerkValueX = 209, kClerkHeartX = 160, kClerkFriendsX = 210;
// The uniform row's x, y, width and height, used both for the highlight that is filled and for the
// touch area laid over it.
constexpr std::array<int32_t, 4> kUniformField{114, 198, 76, 16};
constexpr int32_t kUniformLabelX = 48, kUniformCentre = 150, kUniformSet = 73, kUniformImage = 329;
constexpr std::array<int32_t, 2> kUniformLeft{106, 206}, kUniformRight{197, 206};

// ---- Game room (71) --------------------------------------------------------------------------------------
constexpr int32_t kRoomW = 220, kRoomH = 196;
constexpr std::array<int32_t, 4> kRoomBox{17, 47, 223, 190};
// Rows 0 and 1 of the game room sit at y 64 and 104 (64 + 40 * j), with plates 38 high that leave
// two pixels between them.
constexpr int32_t kRoomRowY = 64, kRoomRowPitch = 40, kRoomPlateX = 24, kRoomPlateW = 191, kRoomPlateH = 38;
/// The chosen title's map chip: its centre at the title plate's right end, its base below the row.
constexpr int32_t kRoomChipX = 185, kRoomChipBase = 34;
// The label pictures of the two rows follow one another, since row j draws kRoomLabel + j. The
// highlighted plate is a picture of its own, not a tint of the plain one.
constexpr int32_t kRoomPlate = 348, kRoomPlateOn = 349, kRoomLabel = 346, kRoomCountMark = 265,
                  kNewMark = 147;
constexpr int32_t kRoomBonusPlate = 350, kRoomUpSet = 63, kRoomUpImage = 263, kActPlate = 208,
                  kMaxImage = 129;
constexpr int32_t kRoomButtonsY = 207, kRoomHoldX = 70, kRoomBackX = 170;
// kRoomMax limits the random first line-up, and kRoomHeroBelow is the size under which the hero is
// added to it. kMaxLevel is the activity level from which a picture replaces the number.
constexpr int32_t kRoomMax = 7, kRoomHeroBelow = 7, kRoomBgm = 4, kMaxLevel = 99;
// Values of select_ in the game room. The first two double as the row index j while drawing, and
// the last two are also the touch values of the buttons, so renumbering them means changing the
// drawing and the key steps together.
constexpr int32_t SELECT_TITLE = 0, SELECT_MEMBERS = 1, SELECT_HOLD = 2, SELECT_BACK = 3;
constexpr int32_t kAuraSet = 5, kAuraImage = 10;

// ---- New guests (77 to 79) --------------------------------------------------------------------------------
constexpr int32_t kEventW = 222, kEventH = 170;
constexpr std::array<int32_t, 4> kEventBox{15, 139, 224, 202};
constexpr std::array<int32_t, 2> kScenePicture{30, 66};
// Clips in x, y, width, height order for the walking guests. Their right edges are 30 + 180 = 210
// and 33 + 174 = 207, both left of kWalkFrom, so the leading guest starts beyond the edge and
// walks into the picture.
constexpr std::array<int32_t, 4> kClip77{30, 67, 180, 80}, kClip78{33, 69, 174, 76};
// The walk covers 220 - 120 = 100 pixels in 60 frames, to the left. Guests after the first follow
// at 16 pixels each, so the third of a group ends at 120 + 32 = 152.
constexpr int32_t kWalkY = 144, kWalkFrom = 220, kWalkTo = 120, kWalkTime = 60, kWalkPitch = 16;
constexpr std::array<int32_t, 2> kGreeting{120, 90}, kDownCursor{212, 204};
// The text area's top and full height, and the frames at which the reveal starts and ends.
// RevealHeight turns them into a clip height for Draw_newGuest.
constexpr int32_t kRevealTop = 158, kRevealH = 48, kRevealFrom = 5, kRevealFull = 40;
constexpr int32_t kJingleNewGuest = 8;

// ---- Rank-up conditions (69) -----------------------------------------------------------------------------
constexpr int32_t kRankW = 228, kRankH = 168;
constexpr std::array<int32_t, 4> kRankBox{13, 74, 223, 184};
constexpr int32_t kRankNameX = 26, kRankStarsX = 211, kRankLineY = 97, kRankBadgeSet = 40,
                  kRankBadgeImage = 13;
// Condition rows start at y 114 and come every 19 pixels: 114, 133, 152 and so on. The highlight
// and the touch area share the same rectangle of 200 by 16.
constexpr int32_t kTermY = 114, kTermPitch = 19, kTermX = 18, kTermW = 200, kTermH = 16;
constexpr int32_t kTermNameX = 22, kTermNowX = 136, kTermNeedX = 200, kTermSlashX = 140, kTermMarkX = 204;

// ---- Rank-up celebration (70)
// ------------------------------------------------------------------------------
constexpr std::array<int32_t, 2> kCelebPicture{30, 67};

// ---- Look-ups
// ----------------------------------------------------------------------------------------------
GuestData* GuestAt(int32_t id) {
    // Guests and clerks share one table, so an id from either kind can be looked up here. Callers
    // in this file test the result for null before they use it.
    return RowAt(GameTables::Current().guestData_, id);
}
UserData& Store(const SubForm& w) {
    // Windows that were given a store of their own use that one; the rest fall back to the global
    // instance, so the helpers below need no null check on udat_.
    return w.udat_ != nullptr ? *w.udat_ : *UserData::GetInstance();
}
String Lt(const char16_t* text) {
    return tfw::Language::LT(String(text), String(u""));
}
String Lt(const char16_t* text, const String& arg) {
    // The argument fills the <0> of the translated text. Where a text has <0> and <1>, the caller
    // joins both values with a tab into this one string, as the recruitment title does.
    return tfw::Language::LT(String(text), arg);
}
String Num(int64_t value) {
    return String::FromUtf8(std::to_string(value));
}
bool RepeatKey(SubForm& w, int32_t key) {
    return CanvasOf(w).CheckKeyRepeat(key);
}
void RunOnce(AppData& ad, int32_t event) {
    // Starts the script event with no text argument unless the app data says it has already run,
    // which keeps a first-visit explanation from coming back.
    if (!ad.CheckAlreadyEvent(event)) ad.ExecEvent(event, String(), nullptr);
}
/// The clip of a text revealed from the top: none before frame 5, all after frame 40.
int32_t RevealHeight(int32_t frame) {
    // Before the start frame the height is zero, which also keeps the formula below from going
    // negative.
    if (frame < kRevealFrom) return 0;
    if (frame > kRevealFull) return kRevealH;
    // Linear growth in whole pixels: (48 * frame - 240) / 35. Frame 5 gives 0, frame 22 gives 816
    // / 35 = 23, and frame 40 gives 1680 / 35 = 48, so the curve meets both limits without a jump.
    return (kRevealH * frame - kRevealH * kRevealFrom) / (kRevealFull - kRevealFrom);
}

/// Descending exchange sort: each position against every later one from the last back, swapped
/// only when the later key is strictly greater (equal keys never swap).
template <class T, class Key>
void ExchangeSortDesc(std::vector<T>& list, Key key) {
    // The test is written p + 1 < size so that an empty list does not wrap the unsigned size below
    // zero. Equal keys are not swapped with each other, yet they can change order: with keys 1a,
    // 1b, 2 the first swap brings 2 to the front and leaves 2, 1b, 1a. Lists that must agree on
    // ties have to be built with this same routine from the same starting order.
    for (size_t p = 0; p + 1 < list.size(); ++p)
        for (size_t q = list.size() - 1; q > p; --q)
            if (key(list[q]) > key(list[p])) std::swap(list[p], list[q]);
}

// ---- Drawing helpers
// ----------------------------------------------------------------------------------------
ScreenPainters& P() {
    return SubForm::Painters();
}
tfw::Image* ComImage(int32_t index) {
    ScreenPacks& packs = P().packs_;
    // The result may be null, which the callers take as nothing to draw.
    return packs.Image(packs.com, index);
}
void DrawComImage(ScreenGraphics& g, int32_t index, int32_t x, int32_t y) {
    if (tfw::Image* image = ComImage(index)) g.DrawImage(*image, x, y);
}
void DrawComSeb(ScreenGraphics& g, int32_t set, int32_t image, int32_t frame, int32_t x, int32_t y) {
    ScreenPacks& packs = P().packs_;
    P().sprites_.DrawSeb(g, x, y, packs.Seb(packs.com, set), packs.Image(packs.com, image), frame);
}
tfw::ResourceManager* EventPack() {
    AppData* ad = AppData::Peek();
    // The event pack belongs to the app data and is lent out as a plain pointer. It is null when
    // there is no app data, or when the pack is not there.
    return ad != nullptr ? ad->resEvent_.get() : nullptr;
}
/// The scene picture, kept above the text box whose top is `boxTop` whatever the picture's size.
void DrawEventPicture(ScreenGraphics& g, int32_t x, int32_t y, int32_t boxTop) {
    tfw::Image* image = P().packs_.Image(EventPack(), kEventPicture);
    if (image == nullptr) return;
    // The clip leaves the same margin left and right on a 240 wide screen and stops at the box:
    // with x 30, y 66 and a box top of 139 it is 180 wide and 73 high. Every push of a clip needs
    // its pop, which is why the null test comes before it.
    g.PushClip(x, y, 240 - 2 * x, boxTop - y);
    g.DrawImage(*image, x, y);
    g.PopClip();
}
void DrawFinger(ScreenGraphics& g, int32_t x, int32_t y) {
    ScreenPacks& packs = P().packs_;
    tfw::Seb* seb = packs.Seb(packs.com, kFingerSet);
    if (seb == nullptr) return;
    // The finger follows the frame the animation itself is on, not a window counter, so fingers
    // drawn in one pass show the same frame.
    const int32_t frame = seb->GetCurrentFrame();
    // A frame the animation does not have is skipped here, before anything is drawn with it.
    if (!packs.HasFrame(*seb, frame)) return;
    g.DrawSebFrame(*seb, ScreenPacks::Images(packs.com), frame, x, y, -1);
}
void PutText(ScreenGraphics& g, const String& text, int32_t x, int32_t y, int32_t anchor, int32_t colour) {
    g.SetColor(colour);
    g.DrawString(text, x, y, anchor);
}
void PutTextSized(ScreenGraphics& g, const String& text, int32_t x, int32_t y, int32_t anchor, int32_t colour,
                  int32_t size) {
    // Size 0 means the current font. Push and pop stand under the same condition, so the font
    // stack is level again afterwards for either kind of call.
    if (size > 0) g.PushFontSize(size);
    PutText(g, text, x, y, anchor, colour);
    if (size > 0) g.PopFont();
}
/// A person of a row at (x, y): pose, cell, and the counter its animation runs on.
void DrawPerson(ScreenGraphics& g, const GuestData& row, int32_t pose, int32_t cell, int32_t counter,
                int32_t x, int32_t y) {
    // The pose goes through shared display data: SetDispPlayerData fills it and the next call
    // draws from it. The two belong together, and nothing that sets another person may come
    // between them.
    UserData::SetDispPlayerData(pose, row, cell, 0, counter);
    SubForm::DrawDisplayPerson(g, x, y);
}
void Bubble(ScreenGraphics& g, const String& text, int32_t x, int32_t y, int32_t size) {
    if (size > 0) g.PushFontSize(size);
    P().bubbles_.Draw_fukidashi(g, text, x, y);
    if (size > 0) g.PopFont();
}
/// The titled frame with a centred button that is the window's decide touch.
void DecideButton(ScreenGraphics& g, const String& text) {
    SubForm::Draw_btmMsg_touch(g, text, kButton[0], kButton[1], true, true, SubForm::SC_WINDOW_BLACK, 0);
}
void FullScreenTouch(ScreenGraphics& g, int32_t id, int32_t value) {
    // A touch over the whole screen gets the lowest priority, so that more specific areas win over
    // it.
    g.AddTouch(id, std::nullopt, value, TouchOption::Create(TouchOption::FLAG_MIN_PRIORITY));
}
// A new option object for each call, with finger room around a row: 20, 20, 10 and 10.
std::shared_ptr<TouchOption> RowMargins() {
    return TouchOption::Create()->Margin(20, 20, 10, 10);
}

// ---- The people's lists of a profile ----------------------------------------------------------------------
/// {base-game index, favour} of every game machine kind, most liked first.
WindowList FavorList(const GuestData& guest) {
    // The list is built as pairs first because the sort needs the favour as its key; the window
    // entries are made afterwards from the sorted pairs. The first number is the row index of the
    // base game table, which Draw_charaInfo looks up again.
    std::vector<std::array<int32_t, 2>> list;
    if (auto* kinds = GameTables::Current().baseGameData_)
        for (size_t i = 0; i < kinds->size(); ++i)
            if ((*kinds)[i] && (*kinds)[i]->playInfo_ == BaseGameData::PLAYINFO_GAMEMACHINE)
                list.push_back({static_cast<int32_t>(i), guest.GetGameFavor(static_cast<int32_t>(i))});
    ExchangeSortDesc(list, [](const std::array<int32_t, 2>& e) { return e[1]; });
    WindowList out;
    for (const auto& e : list)
        out.push_back(WindowListEntry::Numbers({e[0], e[1]}));
    return out;
}

/// {guest index, points, key} of everyone the guest knows, good friends first; {-1, 0} for nobody.
WindowList AcquaintanceList(const GuestData& guest) {
    std::vector<std::array<int32_t, 3>> list;
    const int32_t n = static_cast<int32_t>(guest.goodFriend_.size());
    for (int32_t m = 0; m < n; ++m) {
        const int32_t points = guest.goodFriend_[static_cast<size_t>(m)];
        // Zero points means the two do not know each other, and a guest's own slot is passed over,
        // so a person does not turn up in his own list.
        if (points == 0 || m == guest.id_) continue;
        const GuestData* other = GuestAt(m);
        if (other == nullptr || (other->charaType_ != GuestData::CHARATYPE_GUEST &&
                                 other->charaType_ != GuestData::CHARATYPE_CLERK))
            continue;
        // The flag vector may be shorter than the points vector, so its size is tested before the
        // index is used; a slot beyond its end counts as no good friend.
        const bool friends = static_cast<size_t>(m) < guest.goodFriend_appearWin_.size() &&
                             guest.goodFriend_appearWin_[static_cast<size_t>(m)];
        // The 1000 is a sort bonus that lifts good friends above the others as long as points stay
        // under 1000: a good friend with 20 points gets key 1020 and stands before an acquaintance
        // with 900. The real points are kept separately as the second number.
        list.push_back({m, points, points + (friends ? 1000 : 0)});
    }
    ExchangeSortDesc(list, [](const std::array<int32_t, 3>& e) { return e[2]; });
    WindowList out;
    for (const auto& e : list)
        out.push_back(WindowListEntry::Numbers({e[0], e[1], e[2]}));
    // An empty result gets one placeholder with the id -1, so readers of this list have to expect
    // an entry that stands for nobody.
    if (out.empty()) out.push_back(WindowListEntry::Numbers({-1, 0}));
    return out;
}

/// The guest ids of the good friends, in the acquaintance list's order.
std::vector<int32_t> GoodFriends(const GuestData& guest, const WindowList& acquaintances) {
    std::vector<int32_t> out;
    for (const auto& e : acquaintances) {
        // Entries that hold no numbers are passed over, because the front of an empty vector must
        // not be read.
        const std::vector<int32_t>* v = e.NumbersValue();
        if (v == nullptr || v->empty()) continue;
        const int32_t m = v->front();
        const GuestData* other = GuestAt(m);
        // The placeholder with the id -1 has no test of its own; it drops out here through the row
        // look-up that gives null.
        if (other == nullptr) continue;
        const auto id = static_cast<size_t>(other->id_);
        if (id < guest.goodFriend_appearWin_.size() && guest.goodFriend_appearWin_[id]) out.push_back(m);
    }
    return out;
}

// Rebuilds both lists of the friends page from the row in guestData_. ary2 has to be built first,
// since ary3 is filtered from it and takes over its order. Without a guest both stay empty.
void BuildFriendLists(SubForm& w) {
    w.ary2.clear();
    w.ary3.clear();
    if (w.guestData_ == nullptr) return;
    w.ary2 = AcquaintanceList(*w.guestData_);
    w.ary3 = GoodFriends(*w.guestData_, w.ary2);
}

/// The person of the window's row on the map (the followed one when it is the same row).
Human* PersonOnMap(const SubForm& w) {
    // The search goes by the person's table row, so the result can be another figure than the one
    // the window was opened from; FollowedPerson adds the test for that.
    if (w.guestData_ == nullptr) return nullptr;
    return Store(w).GetCharaInTownFromCharaInfoWindow(*w.guestData_);
}
/// The person the window was opened from while following, when still there.
Human* FollowedPerson(const SubForm& w) {
    if (w.chara_ == 0) return nullptr;
    Human* h = PersonOnMap(w);
    // Comparing the handle tells whether the figure on the map is still the same one. If the guest
    // left and came back as a new figure, the row matches but the handle does not, and the profile
    // falls back to the values of the row.
    return h != nullptr && h->Handle() == w.chara_ ? h : nullptr;
}

/// Follows the person on the map when it stands inside the store: true when the game screen now
/// follows it (every window closes).
bool StartFollowing(SubForm& w, Human* person) {
    AppData& ad = App(w);
    // The person can be followed only on the real game screen, so a missing or different form ends
    // the attempt before anything has been changed.
    auto* screen = dynamic_cast<GameForm*>(ad.frmGame_.get());
    if (person == nullptr || screen == nullptr) return false;
    Map* map = screen->World() != nullptr ? screen->World()->GetMap() : nullptr;
    const Mapchip* cell =
        map != nullptr ? map->GetMapchip(person->address_[0], person->address_[1]) : nullptr;
    const MapTileRow* row = cell != nullptr ? cell->GetMapchipData() : nullptr;
    // Every refusal comes before the first change to the camera or the screen: a person on a cell
    // outside the store, or on no cell, leaves both as they were.
    if (row == nullptr || !row->HasFlag(MapTileRow::FLAG_INSTORE)) return false;
    Camera& cam = Camera::GetInstance();
    // The camera gets its target first, then the game form and the camera are switched to the
    // chase, so neither state is entered without a person to follow.
    cam.SetSubPlayer(person);
    screen->ChangeState(GameForm::STATE_CHASE_CHARA);
    cam.state_ = Camera::STATE_CHASE;
    // Making the game screen the current form is what closes the windows. The caller must leave
    // its update at once when this returns true, as its own window is no longer the current one.
    if (w.formMan_ != nullptr) w.formMan_->ChangeCurrentForm(ad.frmGame_, false);
    return true;
}

// Counts clerk rows in the state found, which is what employed means for a clerk in this file;
// SetStoreUniform uses the same pair of tests.
int32_t EmployedClerks() {
    int32_t n = 0;
    if (auto* rows = GameTables::Current().guestData_)
        for (const auto& r : *rows)
            if (r && r->charaType_ == GuestData::CHARATYPE_CLERK && r->state_ == GuestData::STATE_FINDED) ++n;
    return n;
}

void SpeakAs(const AppData::ScriptResult& window, const GuestData& person) {
    // The script may have opened some other window or none, in which case the cast gives null and
    // nothing is changed. For a talk window, the type and index make the given person the speaker.
    if (auto* talk = dynamic_cast<SubForm*>(window.get())) {
        talk->humanCharaType_ = SubForm::TALK_TYPE_CHARA;
        talk->humanCharaIndex_ = person.id_;
    }
}

// ---- Profile drawing shared by guests and clerks ----------------------------------------------------------
void DrawGenerationHeader(SubForm& w, ScreenGraphics& g, const GuestData& guest, bool clerk) {
    const String& name = guest.name_;
    // Size 0 keeps the normal font. A clerk's name in English steps down by its measured width: up
    // to 119 uses 12, 120 to 129 uses 11, and wider names use 10 and sit one pixel lower.
    int32_t size = 0, y = kHeaderY;
    if (SubForm::En() && clerk) {
        const int32_t width = g.StringWidth(name);
        size = width > 129 ? 10 : width > 119 ? 11 : 12;
        if (width > 129) y = kHeaderY + 1;
    }
    // The generation's icon and name keep inside the frame: the name ends at the right margin
    // (smaller when it is long) and the icon stands before it.
    const GenerationData* gen = RowAt(GameTables::Current().generationData_, guest.generation_);
    const String genName = gen != nullptr ? SubForm::LT(gen->name_) : String(u"");
    // The size is chosen so that the generation's name fits 56 pixels. It must be pushed while the
    // width is measured below, or the left edge would be worked out for the wrong font.
    const int32_t genSize = g.FitSize(genName, kGenerationNameMaxW);
    if (genSize > 0) g.PushFontSize(genSize);
    // A name 44 pixels wide or less starts at 178. One of 56 starts at 222 - 56 = 166, and the
    // icon then moves from 160 to 148.
    const int32_t genLeft = std::min(kGenerationNameX, kHeaderRight - g.StringWidth(genName));
    if (genSize > 0) g.PopFont();
    const int32_t iconX = genLeft - (kGenerationNameX - kGenerationIconX);
    if (size > 0) g.PushFontSize(size);
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    // The person's name gets what is left before the icon, less 4 pixels: 160 - 4 - 30 = 126 in
    // the usual case, and 114 when the icon has moved to 148.
    g.DrawStringFit(name, kHeaderNameX, y, kLeftTop, iconX - 4 - kHeaderNameX);
    if (size > 0) g.PopFont();
    SubForm::Draw_icon(g, iconX, kGenerationIconY, SubForm::ICON_GENERATION, guest.generation_);
    if (gen != nullptr)
        PutTextSized(g, genName, genLeft, kHeaderY, kLeftTop, SubForm::SC_WINDOW_BLACK, genSize);
    (void)w;
}

void DrawFriendsHeader(ScreenGraphics& g) {
    const String text = Lt(u"仲良しさん");
    constexpr int32_t kHeart = 12, kGap = 4;
    // The row is heart, gap, text, gap, heart, centred on x 120. For a text 60 wide the total is
    // 92, the left heart stands at 74, the text at 90 and the right heart at 154, ending at 166.
    const int32_t tw = g.StringWidth(text), total = tw + 2 * (kHeart + kGap);
    const int32_t left = 120 - total / 2;
    SubForm::Draw_icon(g, left, kHeaderY, SubForm::ICON_HEART, 1);
    PutText(g, text, left + kHeart + kGap, kHeaderY, kLeftTop, SubForm::SC_WINDOW_BLACK);
    SubForm::Draw_icon(g, left + kHeart + 2 * kGap + tw, kHeaderY, SubForm::ICON_HEART, 0);
}

/// The left half of page 0: backdrop, walking figure, battle character and strength.
void DrawFigureHalf(SubForm& w, ScreenGraphics& g, const GuestData& guest) {
    if (tfw::Image* image = P().packs_.Image(EventPack(), kEventPicture))
        g.DrawImage(*image, kBackdrop[0], kBackdrop[1], kBackdrop[2], kBackdrop[3], kBackdrop[4],
                    kBackdrop[5]);
    g.SetColor(kFrameGrey);
    g.DrawRect(kBackdrop[0], kBackdrop[1], kBackdrop[4] - 1, kBackdrop[5] - 1);
    // The cell changes every fourth frame and runs 0 to 3 before it starts again: frame 9 gives 9
    // % 16 / 4 = 2.
    DrawPerson(g, guest, Human::SEB_H_WALK, (w.frame2_ % 16) / 4, w.frame2_, kFigure[0], kFigure[1]);
    const bool en = SubForm::En();
    PutTextSized(g, Lt(u"ﾊﾞﾄﾙｷｬﾗ"), kBattleLabel[0], kBattleLabel[1], kLeftTop, SubForm::SC_WINDOW_BLACK,
                 en ? 10 : 0);
    SubForm::Draw_icon(g, kBattleIcon[0], kBattleIcon[1], SubForm::ICON_TM_PLAYER_1P_FRAME,
                       guest.tmUseChara_);
    // The label ends before the rank icon, which is drawn about its centre.
    if (en) g.PushFontSize(10);
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    // The width left for the label is 65 - 8 - 1 - 30 = 26 pixels, the 8 being half the icon that
    // is drawn about its centre.
    g.DrawStringFit(Lt(u"強さ"), kStrengthLabel[0], kStrengthLabel[1], kLeftTop,
                    kRankIcon[0] - kRankIconHalf - 1 - kStrengthLabel[0]);
    if (en) g.PopFont();
    const int32_t strength = guest.GetTmCharaEva();
    SubForm::Draw_icon(g, kRankIcon[0], kRankIcon[1], SubForm::ICON_RANK,
                       GuestData::GetTmCharaRankIndex(strength));
    // The meter takes the same strength value from which the rank icon beside it was chosen, so
    // the two agree.
    SubForm::Draw_tmParamMeter(g, kMeter[0], kMeter[1], strength, false, kMeterW);
}

/// The friends page: the person among his good friends, and the bubble by their number.
void DrawFriendsBody(SubForm& w, ScreenGraphics& g, const GuestData& guest, bool clerk) {
    const auto& friends = w.ary3;
    const int32_t n = static_cast<int32_t>(friends.size());
    const bool en = SubForm::En();
    // The number of friends and the price bonus belong to the guest's page; a clerk's page leaves
    // this line empty.
    if (!clerk) {
        PutText(g, Lt(u"仲良し"), 27, 98, kLeftTop, SubForm::SC_WINDOW_BLACK);
        PutText(g, Lt(u"<co=0065FF><0></co>人", Num(n)), 92, 99, kRightTop, SubForm::SC_WINDOW_BLACK);
        PutText(g, Lt(u"1ﾌﾟﾚｲ料金"), 105, 98, kLeftTop, SubForm::SC_WINDOW_BLACK);
        P().numbers_.Draw_plusMoney(g, 211, 99, guest.playMoneyAdd_goodFriend_, kDigits9, kNumRight);
    }
    // The host's x depends on the number of friends because the whole group is centred;
    // GoodFriendPos works from the same value, so both must be given the same n.
    const int32_t x = SubForm::GoodFriendHostX(n);
    // Drawn from the last friend to the first: later places lie in higher rows, so the people
    // nearer the bottom are painted over those behind them. The host is drawn after them and
    // stands in front.
    for (int32_t i = n - 1; i >= 0; --i) {
        const GuestData* other = GuestAt(friends[static_cast<size_t>(i)]);
        if (other == nullptr) continue;
        const auto at = SubForm::GoodFriendPos(i, n, other->charaType_ == GuestData::CHARATYPE_CLERK);
        DrawPerson(g, *other, Human::SEB_H_CHEER, Human::GetAnimeIndex(Human::SEB_H_CHEER, w.frame_),
                   w.frame_, at[0], at[1]);
    }
    // With friends around him the person cheers in step with them on frame_. Alone he stands still
    // on cell 0, a clerk in his own walking pose.
    if (n > 0)
        DrawPerson(g, guest, Human::SEB_H_CHEER, Human::GetAnimeIndex(Human::SEB_H_CHEER, w.frame_), w.frame_,
                   x, kFriendsRowY);
    else
        DrawPerson(g, guest, clerk ? Human::SEB_H_CLERK_WALK : Human::SEB_H_TATI, 0, 0, x, kFriendsRowY);
    // The steps are none, 1 to 4, 5 to 9, and 10 or more friends, with a different wording for
    // clerks from the first friend on.
    const char16_t* say = n == 0   ? u"・・・"
                          : n < 5  ? (clerk ? u"よろしく!" : u"楽しい")
                          : n < 10 ? (clerk ? u"ありがとう!" : u"うれしい")
                                   : (clerk ? u"すごい!" : u"大好き!!");
    Bubble(g, Lt(say), x, kBubbleY, en && !clerk ? 10 : 0);
}

}  // namespace

int32_t SubForm::GoodFriendHostX(int32_t n) {
    // Centres one row of host and friends: n = 5 gives 120 - 83 / 2 = 79, and n = 0 gives 114. At
    // n = 11 the formula reaches 120 - 167 / 2 = 37, which equals kFriendsLeft, so the fixed value
    // from 12 on continues without a jump; further friends go into the rows behind.
    return n < kFriendsWide ? 120 - (14 * n + 13) / 2 : kFriendsLeft;
}

std::array<int32_t, 2> SubForm::GoodFriendPos(int32_t i, int32_t n, bool clerk) {
    // Eleven places a row, every other row set off by half a place; place 21 stays empty.
    const int32_t slot = i < kEmptySlot ? i : i + 1;
    // Slot 21 would be the last place of the second row, which is already shifted right by 7.
    // Skipping it sends friend 21 to slot 22, that is row 2, column 0.
    const int32_t row = slot / kFriendsPerRow, column = slot % kFriendsPerRow;
    // For i = 13 and n = 20 the slot is in row 1, column 2: x = 37 + 27 + 28 + 7 = 99 and y = 190
    // - 14 = 176. A clerk is moved two pixels left.
    return {GoodFriendHostX(n) + kFriendsGap + kFriendsPitch * column + 7 * (row % 2) - (clerk ? 2 : 0),
            kFriendsRowY - kFriendsPitch * row};
}

// ======================================================================================================
// Routing
// ======================================================================================================

bool SubForm::InitChara() {
    // Window types that are not named here pass through unchanged, and the result is true for them
    // as well.
    switch (type_) {
        case TYPE_GAMEROOM2_TOP:
            Init_gameRoom();
            break;
        case TYPE_GAMEROOM2_FINISH:
            Init_eventCommon(type_);
            App(*this).PlayBgm(kRoomBgm);
            break;
        case TYPE_MANYAPPEAHUMAN:
        case TYPE_GETGUEST_CAP_FINISH:
        case TYPE_GETGUEST_POPULAR_BUILD:
            Init_newGuest();
            break;
        case TYPE_CHARA_INFO:
            // A profile opened while following keeps the soft labels that are already set;
            // otherwise just the back label is put up.
            if (!charaInfoChase_)
                SetSoftLabel(String(u""), AppData::softLabels_().at(SOFT_MODORU), String(u""), String(u""));
            // The profile's lists are built once here and not on each drawing. ary1 holds pairs of
            // numbers in this window, while the full favourites list below fills it with pointers
            // to table rows.
            ary1 = guestData_ != nullptr ? FavorList(*guestData_) : WindowList{};
            BuildFriendLists(*this);
            // Starting with equal values keeps the first update from seeing a page change that did
            // not happen.
            old_page_ = page_;
            break;
        case TYPE_CHARA_INFO_FAVORGAME_LIST: {
            ary1.clear();
            std::vector<BaseGameData*> kinds;
            if (auto* rows = GameTables::Current().baseGameData_)
                for (auto& r : *rows)
                    if (r && r->playInfo_ == BaseGameData::PLAYINFO_GAMEMACHINE) kinds.push_back(r.get());
            const GuestData* guest = guestData_;
            // Without a guest each key is 0, so nothing is swapped and the kinds stay in table
            // order.
            ExchangeSortDesc(kinds, [guest](const BaseGameData* k) {
                return guest != nullptr ? guest->GetGameFavor(k->id_) : 0;
            });
            for (BaseGameData* k : kinds)
                ary1.emplace_back(k);
            break;
        }
        case TYPE_CLERK_INFO_RECRUIT:
            // ary1 is left alone on purpose of the data flow: the candidates are put into it by
            // the maker in RegisterChara. Just the positions go back to the first candidate.
            value1_ = 0;
            scrollValue_ = 0;
            old_page_ = 0;
            page_ = 0;
            break;
        case TYPE_CLERK_INFO2:
            Init_clerkInfo();
            break;
        default:
            break;
    }
    return true;
}

// Passes one step to the update of the window's type. The challenge windows that DrawChara paints
// have no case here and get Finished from the default, without any work.
SubForm::StepEnd SubForm::UpdateChara() {
    switch (type_) {
        case TYPE_GAMEROOM2_TOP:
            return Update_gameRoom();
        case TYPE_GAMEROOM2_FINISH:
            return Update_eventCommon(type_);
        case TYPE_MANYAPPEAHUMAN:
        case TYPE_GETGUEST_CAP_FINISH:
        case TYPE_GETGUEST_POPULAR_BUILD:
            return Update_newGuest();
        case TYPE_CHARA_INFO:
            return Update_charaInfo();
        case TYPE_CLERK_INFO_RECRUIT:
        case TYPE_CLERK_INFO2:
            return Update_clerkInfo();
        default:
            return StepEnd::Finished;
    }
}

// Has more cases than the two routings above, as it also paints the challenge and rank-up windows,
// whose set-up and steps are not routed in this file.
void SubForm::DrawChara(ScreenGraphics& g) {
    switch (type_) {
        case TYPE_ASSO_CHALLENGE_TOP:
            Draw_hscTopSelectCommon(g, type_);
            break;
        case TYPE_ASSO_CHALLENGE:
        case TYPE_ASSO_CHALLENGE_ANIME_NEWVER:
        case TYPE_ASSO_CHALLENGE_BONUS:
        case TYPE_GAMEROOM2_FINISH:
            Draw_eventCommon(g, type_);
            break;
        case TYPE_ASSO_CHALLENGE_P2:
            Draw_3GuestSelectCommon(g, type_);
            break;
        case TYPE_AS_RANKUP_TOWN:
            Draw_rankUpTerms(g);
            break;
        case TYPE_AS_RANKUP_TOWN_ANIME:
            Draw_townRankUp(g, frame_, 0, page_, 0);
            break;
        case TYPE_GAMEROOM2_TOP:
            Draw_gameRoom(g);
            break;
        case TYPE_MANYAPPEAHUMAN:
        case TYPE_GETGUEST_CAP_FINISH:
        case TYPE_GETGUEST_POPULAR_BUILD:
            Draw_newGuest(g);
            break;
        case TYPE_CHARA_INFO:
            Draw_charaInfo(g);
            break;
        case TYPE_CLERK_INFO_RECRUIT:
        case TYPE_CLERK_INFO2:
            Draw_clerkInfo(g);
            break;
        default:
            break;
    }
}

void SubForm::RegisterChara() {
    // The people's windows the game screen asks for: profiles while following or after new guests,
    // the clerk recruitment with its candidates, the new guests of an activity level.
    auto push = [](std::shared_ptr<SubForm> form, bool aboveScreen) {
        // The makers can be called at a time without app data; they then report false and the new
        // window is dropped.
        AppData* ad = AppData::Peek();
        if (ad == nullptr) return false;
        // A window asked for above the game screen is pushed on that form when it exists;
        // otherwise it goes to the app data's own push.
        if (aboveScreen && ad->frmGame_) return ad->frmGame_->Push(std::move(form));
        return ad->Push(std::move(form));
    };
    auto profile = [push](const GameWindowRequest& r) {
        auto form = std::make_shared<SubForm>(r.type);
        // The request carries a read-only row, but the window keeps a writable one, because
        // closing, hiring, dismissal and the uniform change rows of this table.
        form->guestData_ = const_cast<GuestData*>(r.guest);
        form->isConfirm_ = r.confirm;
        // Following needs both the request's permission and a person. The handle kept in chara_ is
        // 0 without one, which FollowedPerson reads as nobody.
        form->charaInfoChase_ = r.value1 == CHARAINFO_CHASE_OK && r.chara != nullptr;
        form->chara_ = r.chara != nullptr ? r.chara->Handle() : 0;
        return push(std::move(form), r.aboveScreen);
    };
    GameWindowMakers::Set(TYPE_CHARA_INFO, profile);
    GameWindowMakers::Set(TYPE_CLERK_INFO2, profile);
    GameWindowMakers::Set(TYPE_CLERK_INFO_RECRUIT, [push](const GameWindowRequest& r) {
        auto form = std::make_shared<SubForm>(TYPE_CLERK_INFO_RECRUIT);
        // The candidates travel in ary1 in the order of the request, and page_ later picks among
        // them.
        for (const GuestData* g : r.guests)
            form->ary1.emplace_back(const_cast<GuestData*>(g));
        return push(std::move(form), r.aboveScreen);
    });
    GameWindowMakers::Set(TYPE_GETGUEST_CAP_FINISH, [push](const GameWindowRequest& r) {
        auto form = std::make_shared<SubForm>(TYPE_GETGUEST_CAP_FINISH);
        // This value is the activity level that was reached; Init_newGuest looks for the guest
        // rows that appear at it.
        form->value1_ = r.value1;
        return push(std::move(form), r.aboveScreen);
    });
}

// ======================================================================================================
// Character information (80)
// ======================================================================================================

SubForm::StepEnd SubForm::Update_charaInfo() {
    AppData& ad = App(*this);
    // The steps are written as additions so that the remainder stays positive. With four pages, +3
    // goes one back and +5 one forward: from page 0, up gives 3 and down gives 5 % 4 = 1.
    if (RepeatKey(*this, tfw::Canvas::KEY_UP)) page_ = (page_ + 3) % PAGE_GUEST_PMAX;
    if (RepeatKey(*this, tfw::Canvas::KEY_DOWN)) page_ = (page_ + 5) % PAGE_GUEST_PMAX;
    page_ = std::clamp(page_, 0, PAGE_GUEST_PMAX - 1);
    // Leaving the friends page has the other forms drawn again. The test needs the page of the
    // previous step, so old_page_ may be updated just after it.
    if (old_page_ == PAGE_GUEST_P4_GOODFRIEND && page_ != old_page_)
        FormManager::GetInstance()->DrawAllForms();
    old_page_ = page_;

    if (ConfirmPressed()) {
        switch (page_) {
            case PAGE_GUEST_P2_TOP2: {
                // A profile shown for confirmation has no following: the same button reads as an
                // acknowledgement and closes the window.
                if (isConfirm_) {
                    Pop();
                    return StepEnd::Early;
                }
                // On success the game screen is already the current form, so the step ends at
                // once. Otherwise the window stays open and an event tells the player, by name,
                // that this guest cannot be followed.
                if (StartFollowing(*this, PersonOnMap(*this))) return StepEnd::Early;
                ad.ExecEvent(EVENT_NOT_GUESTCHASE, guestData_ != nullptr ? guestData_->name_ : String(u""),
                             nullptr);
                return StepEnd::Finished;
            }
            default: {
                // The remaining pages each open their full list on top of the profile, with the
                // same guest. The friends list is the fallback for the last page.
                const int32_t list = page_ == PAGE_GUEST_P25_TOP3   ? TYPE_CHARA_INFO_ITEMSELECT_UFO
                                     : page_ == PAGE_GUEST_P3_FAVOR ? TYPE_CHARA_INFO_FAVORGAME_LIST
                                                                    : TYPE_CHARA_INFO_GOODFRIEND_LIST;
                auto form = std::make_shared<SubForm>(list);
                form->guestData_ = guestData_;
                Push(form);
                return StepEnd::Finished;
            }
        }
    }
    if (ad.IsPushSoftLabel(SOFT_MODORU, 0)) {
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

void SubForm::Draw_charaInfo(ScreenGraphics& g) {
    // Nothing is drawn without a guest, not even the frame, since title and content both read the
    // row.
    if (guestData_ == nullptr) return;
    const GuestData& guest = *guestData_;
    const bool en = En();
    DrawWindow(g, kProfileW, kProfileH, 0, LT(String(u"<0>さんのﾌﾟﾛﾌｨｰﾙ"), guest.name_), 0);
    DrawBox(g, kProfileBox[0], kProfileBox[1], kProfileBox[2], kProfileBox[3], 0);
    switch (page_) {
        case PAGE_GUEST_P2_TOP2:
        case PAGE_GUEST_P25_TOP3:
            DrawGenerationHeader(*this, g, guest, false);
            break;
        case PAGE_GUEST_P3_FAVOR:
            PutText(g, Lt(u"お気に入りのｼﾞｬﾝﾙ TOP5"), 120, kHeaderY, kCentreTop, SC_WINDOW_BLACK);
            break;
        default:
            DrawFriendsHeader(g);
            break;
    }
    // Null unless the exact figure from which the window was opened is still on the map. Two
    // values below prefer its live state to the row's stored one.
    Human* followed = FollowedPerson(*this);
    switch (page_) {
        case PAGE_GUEST_P2_TOP2: {
            DrawFigureHalf(*this, g, guest);
            DrawComImage(g, kLevelLabelImage, kLevelLabel[0], kLevelLabel[1]);
            P().numbers_.DrawNumImage(g, kDigits17, guest.gameLv_, kLevel[0], kLevel[1], 0, kNumCentre);
            if (tfw::Image* gauge = ComImage(kGaugeImage)) {
                g.DrawImage(*gauge, kGauge[0], kGauge[1], 0, 0, kGaugeFrameW, kGaugeFrameH);
                const int32_t need = GuestData::GetNextLvUpExp(guest.gameLv_);
                const int32_t now = guest.exp_[GuestData::EXP_VALUE_NOW];
                // The filled length in pixels, 0 to 25. At the top level the bar is full whatever
                // the experience; a need of zero or less gives an empty bar instead of a division
                // by zero. With 30 of 100 points it is 25 * 30 / 100 = 7. The product is taken in
                // 64 bits, so large experience values do not overflow.
                int32_t fill =
                    guest.gameLv_ >= GuestData::GAMELV_MAX ? kGaugeW
                    : need <= 0
                        ? 0
                        : static_cast<int32_t>(std::min<int64_t>(kGaugeW, int64_t{kGaugeW} * now / need));
                // Keeps a negative experience value from giving a negative width.
                fill = std::max(0, fill);
                if (fill > 0)
                    g.DrawImage(*gauge, kGaugeBar[0], kGaugeBar[1], 0, kGaugeFrameH, fill, kGaugeBarH);
            }
            if (tfw::Language::GetLanguageCode() == String(u"zh-CN"))
                PutTextSized(g, String(u"经验值"), 178, 90, kLeftTop, WindowRgb(255, 255, 0), 6);
            for (int32_t p = 0; p < GuestData::PARAM_MAX; ++p) {
                const int32_t y = kParamY[static_cast<size_t>(p)];
                Draw_icon(g, kParamIconX, y, ICON_GUESTPARAM, p);
                PutTextSized(g, LT(GuestData::PARAM_NAME[static_cast<size_t>(p)]), kParamNameX, y, kLeftTop,
                             SC_WINDOW_BLACK, en ? 8 : 0);
                // PARAM_FIRE is read from the followed person, whose value can differ from the
                // table row while he is in the store; the other parameters come from the row.
                const int32_t value = p == GuestData::PARAM_FIRE && followed != nullptr
                                          ? followed->GetParam(p)
                                          : guest.GetParam(p);
                P().numbers_.DrawNumImage(g, kDigits11, value, kParamValueX, y, 0, kNumRight);
            }
            DecideButton(g, Lt(isConfirm_ ? u"了解" : u"追跡する"));
            break;
        }
        case PAGE_GUEST_P25_TOP3: {
            const std::array<const char16_t*, 4> labels{u"ﾒﾀﾞﾙ", u"1ﾌﾟﾚｲ", u"ｸﾚｰﾝ景品GET", u"仲良し"};
            const bool enUs = tfw::Language::GetLanguageCode() == String(u"en-US");
            for (size_t i = 0; i < labels.size(); ++i)
                PutTextSized(g, Lt(labels[i]), kInfoLabelX, kInfoY[i] - 1, kLeftTop, SC_WINDOW_BLACK,
                             i == 2 && enUs ? 10 : 0);
            // The medal picture stands right after the translated word, so its place depends on
            // the measured width of the label.
            DrawComImage(g, kMedalImage, kInfoLabelX + g.StringWidth(Lt(labels[0])) + 2, kInfoY[0]);
            DrawComImage(g, kMedalImage2, kMedal2X, kInfoY[0]);
            // As with PARAM_FIRE, the medals in hand are those of the followed person when there
            // is one.
            const int32_t medals = followed != nullptr ? followed->medal_[GuestData::MEDAL_NUM]
                                                       : guest.medal_[GuestData::MEDAL_NUM];
            P().numbers_.DrawNumImage(g, kDigits9, medals, kInfoValueX, kInfoY[0], 0, kNumRight);
            P().numbers_.Draw_plusMoney(g, kInfoValueX, kInfoY[1], guest.Get1PlayMoney(true), kDigits9,
                                        kNumRight);
            const int32_t prizes = guest.GetUfoGetParam()[GuestData::UFOGETPARAM_NUM];
            PutText(g, Lt(u"<co=0065FF><0></co>種", Num(prizes)), kInfoValueX, kInfoY[2], kRightTop,
                    SC_WINDOW_BLACK);
            Draw_icon(g, kInfoLabelX + g.StringWidth(Lt(labels[3])) + 4, kInfoY[3], ICON_HEART,
                      1 - guest.gender_);
            if (tfw::ui::Graphics* native = g.Native())
                guest.Draw_goodFriendNum(*native, kInfoValueX, kInfoY[3], false);
            DecideButton(g, Lt(u"ｸﾚｰﾝ景品獲得ﾘｽﾄ"));
            break;
        }
        case PAGE_GUEST_P3_FAVOR: {
            // Fewer than five kinds simply give fewer rows. The list is sorted already, so its
            // first entries are the top five.
            const int32_t shown = std::min<int32_t>(kFavorShown, static_cast<int32_t>(ary1.size()));
            for (int32_t i = 0; i < shown; ++i) {
                const std::vector<int32_t>* e = ary1[static_cast<size_t>(i)].NumbersValue();
                if (e == nullptr || e->size() < 2) continue;
                const BaseGameData* kind = RowAt(GameTables::Current().baseGameData_, (*e)[0]);
                if (kind == nullptr) continue;
                const int32_t y = kFavorY + kFavorPitch * i;
                Draw_icon(g, kFavorIconX, y - 3, ICON_GENRE, kind->icon_);
                PutText(g, LT(kind->name_), kFavorNameX, y - 1, kLeftTop, SC_WINDOW_BLACK);
                P().numbers_.DrawNumImage(g, kDigits11, (*e)[1], kFavorValueX, y, 0, kNumRight);
            }
            DecideButton(g, Lt(u"お気に入りﾘｽﾄ"));
            break;
        }
        default:
            DrawFriendsBody(*this, g, guest, false);
            DecideButton(g, Lt(u"仲良しﾘｽﾄ"));
            break;
    }
    // The last argument but two is the highest page, not the number of pages. Touches on the bar
    // come back marked as page values.
    P().windows_.DrawVerticalScroll(g, kPageBar[0], kPageBar[1], kPageBar[2], kPageBar[3], page_,
                                    PAGE_GUEST_PMAX - 1, 1, GameView::VALUE_PAGE);
}

// ======================================================================================================
// Clerk hiring (86) and profile (87)
// ======================================================================================================

void SubForm::Init_clerkInfo() {
    if (!charaInfoChase_)
        SetSoftLabel(String(u""), AppData::softLabels_().at(SOFT_MODORU), String(u""), String(u""));
    ary1.clear();
    // The owned uniforms are bits of one number. The value 5, binary 101, gives the list {0, 2}.
    const int32_t owned = Store(*this).uniformFlag_;
    for (int32_t n = 0; n < static_cast<int32_t>(UserData::UNIFORM_NAME.size()); ++n)
        if ((owned >> n) & 1) ary1.push_back(WindowListEntry::Number(n));
    value1_ = 0;
    // value1_ is a position in the list of owned uniforms, not a uniform number: with the list {0,
    // 2} a clerk wearing 2 gives value1_ = 1. A uniform that is not in the list leaves it at 0.
    if (guestData_ != nullptr)
        for (size_t i = 0; i < ary1.size(); ++i)
            if (ary1[i].NumberValue() == guestData_->uniform_) value1_ = static_cast<int32_t>(i);
    // Selects the uniform field, whose touch carries the value 1. A confirmation profile has no
    // such field, so its selection is left as it is.
    if (!isConfirm_) select_ = 1;
    scrollValue_ = 0;
    old_page_ = 0;
    BuildFriendLists(*this);
}

/// Writes the uniform into every employed clerk row: the uniform is the whole store's.
void SubForm::SetStoreUniform(int32_t uniform) {
    // Candidates and dismissed clerks are not in the state found and keep their value.
    if (auto* rows = GameTables::Current().guestData_)
        for (auto& r : *rows)
            if (r && r->charaType_ == GuestData::CHARATYPE_CLERK && r->state_ == GuestData::STATE_FINDED)
                r->uniform_ = uniform;
}

SubForm::StepEnd SubForm::Update_clerkInfo() {
    AppData& ad = App(*this);
    // One update serves two windows that use their fields differently. When recruiting, page_ is
    // the candidate within ary1; in the profile, scrollValue_ is the page and value1_ the uniform
    // within ary1.
    const bool recruit = type_ == TYPE_CLERK_INFO_RECRUIT;
    // A question asked in an earlier step is settled before any key is read, so the press that
    // answered it cannot also act on this window.
    if (dialog_) {
        auto* asked = dynamic_cast<SubForm*>(dialog_.get());
        // The answer and the id are copied out because asked points into the dialog that the reset
        // below lets go.
        const int32_t answer = asked != nullptr ? asked->result_ : -1;
        const int32_t id = asked != nullptr ? asked->dialogId_ : -1;
        if (answer == 0) {
            if (recruit && id == DIALOGID_CLERKRECRUIT_STOP) {
                dialog_.reset();
                Pop();
                return StepEnd::Early;
            }
            if (recruit) {
                // The candidate is still the one on page_, since no key was handled between the
                // question and this answer. An index out of range gives null, and the window then
                // closes without hiring.
                GuestData* clerk = page_ >= 0 && page_ < static_cast<int32_t>(ary1.size())
                                       ? ary1[static_cast<size_t>(page_)].As<GuestData>()
                                       : nullptr;
                dialog_.reset();
                if (clerk != nullptr) Hire(*clerk);
                Pop();
                return StepEnd::Early;
            }
            // The profile asks just one question, the dismissal, so an agreement outside
            // recruitment needs no id to be told apart.
            dialog_.reset();
            Dismiss();
            return StepEnd::Early;
        }
        // Any other answer drops the dialog and the step goes on as usual, with the window still
        // open.
        dialog_.reset();
    }

    if (recruit) {
        const int32_t n = static_cast<int32_t>(ary1.size());
        if (n > 0) {
            // Adding n before the step keeps the remainder positive: with three candidates, left
            // from 0 gives (3 + 0 - 1) % 3 = 2. An empty list is kept out by the test above, as
            // the remainder by zero is undefined.
            if (RepeatKey(*this, tfw::Canvas::KEY_LEFT)) page_ = (n + page_ - 1) % n;
            if (RepeatKey(*this, tfw::Canvas::KEY_RIGHT)) page_ = (n + page_ + 1) % n;
        }
    } else {
        if (RepeatKey(*this, tfw::Canvas::KEY_UP)) scrollValue_ = (scrollValue_ + 1) % PAGE_CLERK_PMAX;
        if (RepeatKey(*this, tfw::Canvas::KEY_DOWN)) scrollValue_ = (scrollValue_ + 3) % PAGE_CLERK_PMAX;
        scrollValue_ = std::clamp(scrollValue_, 0, PAGE_CLERK_PMAX - 1);
        if (old_page_ == PAGE_CLERK_P2_GOODFRIEND && scrollValue_ != old_page_)
            FormManager::GetInstance()->DrawAllForms();
        // No uniform owned (a new store): nothing to change, and nothing read from the empty list.
        const int32_t n = static_cast<int32_t>(ary1.size());
        if (scrollValue_ == PAGE_CLERK_P1_TOP && n > 0) {
            const int32_t before = value1_;
            if (RepeatKey(*this, tfw::Canvas::KEY_LEFT)) value1_ = (n + value1_ - 1) % n;
            if (RepeatKey(*this, tfw::Canvas::KEY_RIGHT)) value1_ = (n + value1_ + 1) % n;
            // The uniform is written as soon as the choice changes, without a confirmation. With a
            // single uniform owned the position comes back to itself, and nothing is written.
            if (value1_ != before) SetStoreUniform(ary1[static_cast<size_t>(value1_)].NumberValue());
        }
    }
    old_page_ = recruit ? 0 : scrollValue_;

    if (ConfirmPressed()) {
        if (recruit) {
            const GuestData* clerk = page_ >= 0 && page_ < static_cast<int32_t>(ary1.size())
                                         ? ary1[static_cast<size_t>(page_)].As<GuestData>()
                                         : nullptr;
            if (clerk == nullptr) return StepEnd::Finished;
            auto ask =
                MakeDialog(LT(String(u"<0>さんを<br>雇用しますか"), clerk->name_), String(BUTTONSTR_HAI_IIE));
            // The id tells the two recruitment questions apart when the answer comes back: hiring
            // this candidate or passing on them all.
            ask->dialogId_ = DIALOGID_CLERKRECRUIT_EMPLOY;
            dialog_ = ask;
            Push(ask);
            return StepEnd::Finished;
        }
        if (scrollValue_ == PAGE_CLERK_P2_GOODFRIEND) {
            auto list = std::make_shared<SubForm>(TYPE_CHARA_INFO_GOODFRIEND_LIST);
            list->guestData_ = guestData_;
            Push(list);
            return StepEnd::Finished;
        }
        if (isConfirm_) {
            Pop();
            return StepEnd::Early;
        }
        // Confirming the first page follows the clerk when the window allows it. If that is not
        // possible the window stays open, here without a message.
        if (charaInfoChase_ && StartFollowing(*this, PersonOnMap(*this))) return StepEnd::Early;
        return StepEnd::Finished;
    }
    if (ad.IsPushSoftLabel(SOFT_MODORU, 0)) {
        if (recruit) {
            // Going back during recruitment would give up the candidates, so it asks first; the
            // window closes when the answer arrives.
            auto ask = MakeDialog(LT(String(u"今回の採用は見送りますか")), String(BUTTONSTR_HAI_IIE));
            ask->dialogId_ = DIALOGID_CLERKRECRUIT_STOP;
            dialog_ = ask;
            Push(ask);
            return StepEnd::Finished;
        }
        Pop();
        return StepEnd::Early;
    }
    if (!recruit && ad.IsPushSoftLabel(SOFT_DISMISSAL, 0) && guestData_ != nullptr) {
        const GuestData* hero = GuestData::GetHeroData(0);
        // The refusals come before the question. The last employed clerk is tested first, so a
        // hero who is also the last one gets the message about the only clerk.
        if (EmployedClerks() <= 1) {
            ad.ExecEvent(EVENT_CLERKDISMISSAL_ONLY1, String(u""), nullptr);
        } else if (hero != nullptr && hero->id_ == guestData_->id_) {
            ad.ExecEvent(EVENT_NOTDISMISSAL_HERO, guestData_->name_, nullptr);
        } else {
            auto ask = MakeDialog(LT(String(u"<0>さんを<br>解雇しますか"), guestData_->name_),
                                  String(BUTTONSTR_HAI_IIE));
            // This dialog carries no id of its own; the answer is recognised by the window not
            // being the recruitment one.
            dialog_ = ask;
            Push(ask);
        }
    }
    return StepEnd::Finished;
}

void SubForm::Hire(GuestData& clerk) {
    AppData& ad = App(*this);
    UserData& store = Store(*this);
    // The clerk joins the store first; the reward window, the greeting and the popup message that
    // follow all speak of someone already employed.
    store.People().AppearClerk(store, clerk, false);
    Push(MakeReward(TYPE_GET_OBJ, ITEMGETTYPE_CLERK, clerk.id_, 0));
    // One of four greetings that follow MSG00 in the event numbers, picked at random and spoken by
    // the new clerk.
    SpeakAs(ad.ExecEvent(EVENT_CLERKEMPLOY_MSG00 + GameUtil::Random(4), clerk.name_, nullptr), clerk);
    ScriptWorld::Current().AddPopupMessage(UserData::PUPID_EMPLOY, clerk.name_);
}

void SubForm::Dismiss() {
    AppData& ad = App(*this);
    if (guestData_ != nullptr) {
        GuestData& clerk = *guestData_;
        // The farewell is started while the clerk is still on the staff, before the figure or the
        // row is changed.
        SpeakAs(ad.ExecEvent(EVENT_CLERKDISMISSAL_MSG00 + GameUtil::Random(4), clerk.name_, nullptr), clerk);
        // The search just remembers the figure and the removal waits until the loop is over, so
        // the list is not altered while it is being walked.
        Human* person = nullptr;
        for (Human* h : Store(*this).clerkList_.List()) {
            const GuestData* row = h != nullptr ? h->GetCharaData() : nullptr;
            if (row != nullptr && row->id_ == clerk.id_) person = h;
        }
        // A clerk off the map (gone home, on holiday) leaves the staff all the same.
        if (person != nullptr)
            person->DeleteChara();
        else
            clerk.ChangeState(GuestData::STATE_DISMISSAL);
    }
    // Pushed whether or not a row was there, so a dismissal always ends in this change of form.
    ad.Push(std::make_shared<SubForm>(TYPE_CHANGE_MAINFORM));
}

void SubForm::Draw_clerkInfo(ScreenGraphics& g) {
    const bool recruit = type_ == TYPE_CLERK_INFO_RECRUIT;
    const int32_t n = static_cast<int32_t>(ary1.size());
    const GuestData* clerk =
        recruit ? (page_ >= 0 && page_ < n ? ary1[static_cast<size_t>(page_)].As<GuestData>() : nullptr)
                : guestData_;
    // The title has two places, <0> and <1>, filled from one string with a tab between the values:
    // the first of three candidates passes 1 and 3. page_ counts from 0, hence the + 1.
    const String title = recruit
                             ? LT(String(u"店員募集 <0>/<1>"), Num(page_ + 1) + String(u"\t") + Num(n))
                             : LT(String(u"<0>さんのﾌﾟﾛﾌｨｰﾙ"), clerk != nullptr ? clerk->name_ : String(u""));
    DrawWindow(g, kProfileW, kProfileH, 0, title, 0);
    DrawBox(g, kProfileBox[0], kProfileBox[1], kProfileBox[2], kProfileBox[3], 0);
    if (recruit && n > 1) Draw_titleBarArrow(g, kProfileW, kProfileH);
    // With no clerk to show, the empty frame and its title stay on screen but nothing below is
    // drawn.
    if (clerk == nullptr) return;
    // Recruitment has just the first page; left and right change the candidate there, not the
    // page.
    const int32_t page = recruit ? PAGE_CLERK_P1_TOP : scrollValue_;
    const bool en = En();
    if (page == PAGE_CLERK_P1_TOP) {
        DrawGenerationHeader(*this, g, *clerk, true);
        DrawFigureHalf(*this, g, *clerk);
        const std::array<const char16_t*, 5> labels{u"仲良し", u"接客", u"清掃", u"人気", u"給料"};
        for (size_t i = 0; i < labels.size(); ++i)
            PutTextSized(g, Lt(labels[i]), kClerkLabelX, i == 0 ? 94 : kClerkY[i], kLeftTop, SC_WINDOW_BLACK,
                         en ? 10 : 0);
        Draw_icon(g, kClerkHeartX, 94, ICON_HEART, 1);
        if (tfw::ui::Graphics* native = g.Native())
            clerk->Draw_goodFriendNum(*native, kClerkFriendsX, 95, false);
        P().numbers_.DrawNumImage(g, kDigits11, clerk->GetClerkData(GuestData::CLERKDATA_SERVICE),
                                  kClerkValueX, kClerkY[1], 0, kNumRight);
        P().numbers_.DrawNumImage(g, kDigits11, clerk->GetClerkData(GuestData::CLERKDATA_CLEANING),
                                  kClerkValueX, kClerkY[2], 0, kNumRight);
        P().numbers_.DrawNumImage(g, kDigits11, clerk->GetClerkPopular(), kClerkValueX, kClerkY[3], 0,
                                  kNumRight);
        P().numbers_.DrawNumImageComma_mark(g, kDigits11, clerk->GetSalary(), kClerkValueX, kClerkY[4], 0, 0,
                                            kNumRight);
    } else {
        DrawFriendsHeader(g);
        DrawFriendsBody(*this, g, *clerk, true);
    }
    if (recruit) {
        DecideButton(g, Lt(u"雇用する"));
    } else if (page == PAGE_CLERK_P2_GOODFRIEND) {
        DecideButton(g, Lt(u"仲良しﾘｽﾄ"));
    } else if (isConfirm_) {
        DecideButton(g, Lt(u"了解"));
    } else if (charaInfoChase_) {
        // The uniform can be changed just in a profile that allows following. A profile that is
        // neither that, nor a confirmation, nor on the friends page has no bottom row at all.
        PutText(g, Lt(u"ﾕﾆﾌｫｰﾑ"), kUniformLabelX, kButton[1], kLeftTop, SC_WINDOW_BLACK);
        g.SetColor(SC_WINDOW_SELECT);
        g.FillRect(kUniformField[0], kUniformField[1], kUniformField[2], kUniformField[3]);
        auto field = RowMargins();
        g.AddTouch(GameView::ID_LIST, kUniformField, GameView::VALUE_SELECT | 1, field);
        if (!ary1.empty() && value1_ >= 0 && value1_ < static_cast<int32_t>(ary1.size())) {
            // The number came from the set-up loop, which stays inside UNIFORM_NAME. The at()
            // calls throw if the name or frame table is ever shorter than that.
            const int32_t uniform = ary1[static_cast<size_t>(value1_)].NumberValue();
            const String name = LT(String(UserData::UNIFORM_NAME.at(static_cast<size_t>(uniform))));
            const auto& frames = UserData::UNIFORM_FRAME.at(static_cast<size_t>(uniform));
            const int32_t frame = frames[clerk->gender_ == GuestData::GENDER_WOMAN ? 1 : 0];
            constexpr int32_t kIconW = 16, kGap = 2;
            // Icon, gap and name are centred together on x 150: a name 40 wide makes 58 in total,
            // so the icon starts at 121 and the name at 139.
            const int32_t total = kIconW + kGap + g.StringWidth(name), left = kUniformCentre - total / 2;
            DrawComSeb(g, kUniformSet, kUniformImage, frame, left, kUniformField[1]);
            PutText(g, name, left + kIconW + kGap, kUniformField[1] + 1, kLeftTop, SC_WINDOW_BLACK);
            DrawComSeb(g, kArrowSet, kArrowImage, 0, kUniformLeft[0], kUniformLeft[1]);
            DrawComSeb(g, kArrowSet, kArrowImage, 1, kUniformRight[0], kUniformRight[1]);
            // The arrow is given by its centre, so the touch area of 16 by 16 starts 8 before it.
            // It sends the left key, and Update_clerkInfo changes the uniform through the same
            // path as a real key press.
            g.AddTouch(GameView::ID_KEYCLICK,
                       std::array<int32_t, 4>{kUniformLeft[0] - 8, kUniformLeft[1] - 8, 16, 16},
                       GameView::VALUE_KEY | GameView::KEYID_LEFT, nullptr);
            g.AddTouch(GameView::ID_KEYCLICK,
                       std::array<int32_t, 4>{kUniformRight[0] - 8, kUniformRight[1] - 8, 16, 16},
                       GameView::VALUE_KEY | GameView::KEYID_RIGHT, nullptr);
        } else {
            // An empty list means no uniform is owned: a dash stands in the field and there are no
            // arrows.
            PutText(g, String(u"-"), kUniformCentre, kUniformField[1] + 1, kCentreTop, SC_WINDOW_BLACK);
        }
    }
    P().windows_.DrawVerticalScroll(g, kPageBar[0], kPageBar[1], kPageBar[2], kPageBar[3],
                                    recruit ? 0 : scrollValue_, recruit ? 0 : PAGE_CLERK_PMAX - 1, 1,
                                    GameView::VALUE_SCROLL);
}

// ======================================================================================================
// Game room (71)
// ======================================================================================================

void SubForm::Init_gameRoom() {
    AppData& ad = App(*this);
    UserData& store = Store(*this);
    // Collects the guests already found, and notes whether one of them has not yet taken part in a
    // meeting.
    std::vector<GuestData*> found;
    bool newcomer = false;
    if (auto* rows = GameTables::Current().guestData_)
        for (auto& r : *rows)
            if (r && r->state_ == GuestData::STATE_FINDED && r->charaType_ == GuestData::CHARATYPE_GUEST) {
                found.push_back(r.get());
                if (!r->isJoinGameRoom_) newcomer = true;
            }
    // An empty member list is filled here; one that has members is kept as the player left it, and
    // just then may the event about newcomers run.
    if (store.activityCapList_.Size() == 0) {
        const int32_t n = static_cast<int32_t>(found.size());
        for (int32_t i = 0; i < n; ++i) {
            // Each place is swapped with a random one, so the first entries taken below are a
            // random choice of the found guests.
            const int32_t j = GameUtil::Random(n);
            if (j != i) std::swap(found[static_cast<size_t>(i)], found[static_cast<size_t>(j)]);
        }
        for (int32_t i = 0; i < std::min(n, kRoomMax); ++i)
            store.activityCapList_.AddElement(found[static_cast<size_t>(i)]);
        // With five guests found, five are added and the hero makes six; with seven or more the
        // list is full and the hero stays out.
        if (store.activityCapList_.Size() < kRoomHeroBelow)
            if (GuestData* hero = GuestData::GetHeroData(0)) store.activityCapList_.AddElement(hero);
    } else if (!ad.CheckAlreadyEvent(EVENT_INIT_NEWGUEST_GAMEROOM) && newcomer) {
        ad.ExecEvent(EVENT_INIT_NEWGUEST_GAMEROOM, String(u""), nullptr);
    }
    select_ = SELECT_TITLE;
}

int32_t SubForm::GameRoomCost() const {
    int32_t cost = 0;
    // The sum over the present members. The display, the check and the payment all go through this
    // method, so they agree as long as the members do not change in between.
    for (const GuestData* g : Store(*this).activityCapList_.List())
        if (g != nullptr) cost += g->GetGRCost();
    return cost;
}

SubForm::StepEnd SubForm::Update_gameRoom() {
    AppData& ad = App(*this);
    UserData& store = Store(*this);
    const int32_t before = select_;
    // The four entries form a ring: up from 0 gives 3, and down from 3 gives 0.
    if (RepeatKey(*this, tfw::Canvas::KEY_UP)) select_ = (select_ + 3) % 4;
    if (RepeatKey(*this, tfw::Canvas::KEY_DOWN)) select_ = (select_ + 1) % 4;
    // frame_ drives both the title's running screen and the cheering members, so moving to another
    // entry restarts it at a fixed value.
    if (select_ != before) frame_ = Human::HUMAN_ANIME[Human::SEB_H_SIT_CHEER][0];
    // The two buttons lie side by side, so either sideways key switches to the other one.
    if (select_ == SELECT_HOLD || select_ == SELECT_BACK) {
        if (RepeatKey(*this, tfw::Canvas::KEY_LEFT) || RepeatKey(*this, tfw::Canvas::KEY_RIGHT))
            select_ = select_ == SELECT_HOLD ? SELECT_BACK : SELECT_HOLD;
    }
    if (ConfirmPressed()) {
        switch (select_) {
            case SELECT_TITLE:
                RunOnce(ad, EVENT_INIT_WIN_GAMEROOM_GAMESELE);
                Push(std::make_shared<SubForm>(TYPE_GAMEROOM2_SELE_GAME));
                return StepEnd::Finished;
            case SELECT_MEMBERS:
                Push(std::make_shared<SubForm>(TYPE_GAMEROOM2_SELE_GUEST));
                return StepEnd::Finished;
            case SELECT_HOLD: {
                const int32_t members = store.activityCapList_.Size();
                const GameData* title = store.GetGameRoomGameData();
                // The conditions are tested in order, and the first that fails gives its own
                // message: no members, a single member, no title, too few hearts. Nothing is paid
                // or opened until all four have passed.
                if (members == 0) {
                    ad.ExecEvent(EVENT_GR_MEMBER0, String(u""), nullptr);
                } else if (members == 1) {
                    ad.ExecEvent(EVENT_GAMEROOM_NONE_2HUMAN, String(u""), nullptr);
                } else if (title == nullptr || store.grData_[UserData::GRDATA_GAME] == -1) {
                    // A title counts as chosen when there is a row for it and the stored number is
                    // not -1.
                    ad.ExecEvent(EVENT_GAMEROOM_NOTSET_GAME, String(u""), nullptr);
                } else if (store.heartNum_ < GameRoomCost()) {
                    ad.ExecEvent(EVENT_NONE_HEART, String(u""), nullptr);
                } else {
                    // The cost is taken from the hearts before the finishing window opens, and the
                    // number of meetings held goes up once for each one. A result of 0 stands for
                    // held, and 1 for the choice to go back.
                    store.SubHeart(GameRoomCost());
                    Push(std::make_shared<SubForm>(TYPE_GAMEROOM2_FINISH));
                    store.grNum_ += 1;
                    result_ = 0;
                }
                return StepEnd::Early;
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
    if (ad.IsPushSoftLabel(SOFT_SHUFFLE, 0)) Proc_activityCapListSuffle();
    return StepEnd::Finished;
}

void SubForm::Draw_gameRoom(ScreenGraphics& g) {
    UserData& store = Store(*this);
    const bool en = En();
    DrawWindow(g, kRoomW, kRoomH, 0, LT(String(u"ゲーム<0>会"), LT(String(u"交流"))), 0);
    DrawBox(g, kRoomBox[0], kRoomBox[1], kRoomBox[2], kRoomBox[3], 0);
    GameData* title = store.GetGameRoomGameData();
    // The genre is optional: without a chosen title, the name, the chip and the parameter line are
    // left out and the rest is still drawn.
    const BaseGameData* kind = title != nullptr ? &title->GetBaseGameData() : nullptr;
    for (int32_t j = 0; j < 2; ++j) {
        const int32_t y = kRoomRowY + kRoomRowPitch * j;
        const bool on = select_ == j;
        DrawComImage(g, on ? kRoomPlateOn : kRoomPlate, kRoomPlateX, y);
        auto option = RowMargins();
        g.AddTouch(GameView::ID_LIST, std::array<int32_t, 4>{kRoomPlateX, y, kRoomPlateW, kRoomPlateH},
                   GameView::VALUE_SELECT | j, option);
        DrawComImage(g, kRoomLabel + j, 36, y + 13);
        if (j == SELECT_TITLE) {
            if (title != nullptr && kind != nullptr) {
                Draw_icon(g, 82, y + 12, ICON_GENRE, kind->icon_);
                // The chip is taller than the plate: as on the vacation's plate, it stands on the
                // plate at its right end, clipped to it (off the title bar), and the name reads over it.
                // It faces the player; its screen runs while the row is chosen (the window's frame
                // counter times the running screen, the chip's frame is its facing).
                g.PushClip(kRoomPlateX, y, kRoomPlateW, kRoomPlateH);
                DrawMapchip2(g, kRoomChipX, y + kRoomChipBase, kind->mapchipDataId_, 0,
                             on ? GameMachine::GetGameDisplayModeUpdate(kind, frame_).data() : nullptr);
                g.PopClip();
                PutTextSized(g, title->name_, 104, y + 14, kLeftTop, SC_WINDOW_NEW_BLACK, en ? 9 : 0);
            }
        } else {
            const auto& list = store.activityCapList_.List();
            const int32_t n = static_cast<int32_t>(list.size());
            P().numbers_.DrawNumImage(g, kDigits16, n, 66, y + 11, 0, kNumLeft);
            // The mark follows the number at 8 pixels a digit: 7 members put it at 66 + 8 = 74.
            DrawComImage(g, kRoomCountMark, 66 + 8 * NumberPainter::GetFig(n), y + 15);
            for (int32_t i = 0; i < n; ++i) {
                const GuestData* p = list[static_cast<size_t>(i)];
                if (p == nullptr) continue;
                const bool clerk = p->charaType_ == GuestData::CHARATYPE_CLERK;
                // Members stand 16 pixels apart, clerks two pixels further left than guests. The
                // seventh guest stands at 100 + 96 = 196.
                const int32_t px = (clerk ? 98 : 100) + 16 * i, py = y + 32;
                // Members cheer while their row is chosen and stand still on cell 0 otherwise.
                if (on)
                    DrawPerson(g, *p, Human::SEB_H_CHEER, Human::GetAnimeIndex(Human::SEB_H_CHEER, frame_),
                               frame_, px, py);
                else
                    DrawPerson(g, *p, Human::SEB_H_WALK, 0, 0, px, py);
                if (p->IsAura()) {
                    ScreenPacks& packs = P().packs_;
                    // The aura is painted over the person and switches between two frames, three
                    // ticks each.
                    P().sprites_.DrawSeb(g, px, py, packs.Seb(packs.effect, kAuraSet),
                                         packs.Image(packs.effect, kAuraImage), (frame2_ % 6) / 3);
                }
                if (!p->isJoinGameRoom_) DrawComImage(g, kNewMark, px - 10, py - 3 - 32);
            }
        }
        if (on) DrawFinger(g, kRoomPlateX, y + 18);
    }
    // The parameter the title raises.
    DrawComImage(g, kRoomBonusPlate, 27, 153);
    if (kind != nullptr) {
        const int32_t param = kind->gameRoomUpValue_[BaseGameData::GRUPVALUE_TYPE];
        Draw_icon(g, 46, 157, ICON_GUESTPARAM, param);
        DrawComSeb(g, kRoomUpSet, kRoomUpImage, 0, 65, 158);
        // A parameter number outside the table gives an empty name, not a read past the names.
        const String name = param >= 0 && param < GuestData::PARAM_MAX
                                ? LT(GuestData::PARAM_NAME[static_cast<size_t>(param)])
                                : String(u"");
        PutTextSized(g, LT(String(u"<0>ﾊﾟﾗﾒｰﾀがアップ"), name), 84, 158, kLeftTop, SC_WINDOW_BLACK,
                     en ? 9 : 0);
    }
    // The store's activity.
    DrawComImage(g, kActPlate, 33, 182);
    DrawComImage(g, kLevelLabelImage, en ? 58 : 59, 184);
    const int32_t level = store.actMeter_[UserData::ACTM_LV];
    if (level >= kMaxLevel)
        DrawComImage(g, kMaxImage, 74, 185);
    else
        P().numbers_.DrawNumImage(g, kDigits17, level, 82, 183, 0, kNumCentre);
    if (tfw::ui::Graphics* native = g.Native())
        UserData::Draw_activityBar(*native, en ? 94 : 90, 183, store.actMeter_[UserData::ACTM_VALUE], 0,
                                   ActivityData::GetNextLvUpValue(level));
    // The cost in hearts, in the warning digits when the hearts fall short.
    const int32_t cost = GameRoomCost();
    Draw_icon(g, 174, 180, ICON_STATUS, kStatusHeart);
    if (en)
        PutTextSized(g, Lt(u"消費"), 142, tfw::Language::GetLanguageCode() == String(u"en-US") ? 184 : 183,
                     kLeftTop, SC_WINDOW_BLACK, tfw::Language::GetLanguageCode() == String(u"en-US") ? 7 : 9);
    else
        PutText(g, Lt(u"消費"), 147, 182, kLeftTop, SC_WINDOW_BLACK);
    // The test is the same as the one that refuses the meeting in Update_gameRoom, so the warning
    // digits show exactly when the hearts would not be enough.
    P().numbers_.DrawNumImage(g, store.heartNum_ < cost ? kDigits14 : kDigits18, cost, 192, 183, 0, kNumLeft);
    // The two buttons.
    auto option = TouchOption::Create(256)->Margin(30, 30, 30, 30);
    // Both buttons send the number of their entry, and both share the one option made above, so a
    // change of its margins applies to the two.
    Draw_btmMsg_touch(g, Lt(u"開催する"), kRoomHoldX, kRoomButtonsY, select_ == SELECT_HOLD,
                      select_ == SELECT_HOLD, SC_WINDOW_BLACK, SELECT_HOLD, option);
    Draw_btmMsg_touch(g, Lt(u"考え直す"), kRoomBackX, kRoomButtonsY, select_ == SELECT_BACK,
                      select_ == SELECT_BACK, SC_WINDOW_BLACK, SELECT_BACK, option);
}

// ======================================================================================================
// New guests (77 to 79)
// ======================================================================================================

void SubForm::Init_newGuest() {
    ary1.clear();
    switch (type_) {
        case TYPE_MANYAPPEAHUMAN:
            // For this type value1_ is the guest's own row id, in contrast to the next case, where
            // it is an activity level.
            if (GuestData* g = GuestAt(value1_)) ary1.emplace_back(g);
            break;
        case TYPE_GETGUEST_CAP_FINISH: {
            std::vector<GuestData*> list;
            // A level of -1 marks a guest who is not tied to an activity level, so such rows are
            // ruled out even if value1_ were -1 too.
            if (auto* rows = GameTables::Current().guestData_)
                for (auto& r : *rows)
                    if (r && r->appearActGroup_[GuestData::APPEARACTGROUP_LV] != -1 &&
                        r->appearActGroup_[GuestData::APPEARACTGROUP_LV] == value1_)
                        list.push_back(r.get());
            // The sort is descending, so the negated order number turns it round: the orders 2, 0,
            // 1 get the keys -2, 0, -1 and come out as 0, 1, 2.
            ExchangeSortDesc(list, [](const GuestData* r) {
                return -r->appearActGroup_[GuestData::APPEARACTGROUP_ORDER];
            });
            for (GuestData* r : list)
                ary1.emplace_back(r);
            // A level without new guests has nothing to show. The window closes itself and returns
            // before the animation is set up.
            if (ary1.empty()) {
                Pop();
                return;
            }
            Init_anime(type_);
            break;
        }
        default:
            if (guestData_ != nullptr) ary1.emplace_back(guestData_);
            Init_anime(type_);
            break;
    }
}

void SubForm::Close_newGuest() {
    // The guests become found at the end of the scene, not at its start. From then on they count
    // in the look-ups by that state, such as the one that fills the game room.
    for (const auto& e : ary1)
        if (GuestData* g = e.As<GuestData>()) g->ChangeState(GuestData::STATE_FINDED);
    Pop();
}

SubForm::StepEnd SubForm::Update_newGuest() {
    AppData& ad = App(*this);
    if (type_ == TYPE_MANYAPPEAHUMAN) {
        // frame_ passes 1 once, so the jingle sounds a single time. A press before the last time
        // in MANYHUMAN_ANIME has no effect.
        if (frame_ == 1) ad.PlayJingle(kJingleNewGuest);
        if (ConfirmPressed() && frame_ >= MANYHUMAN_ANIME.back()) {
            Close_newGuest();
            return StepEnd::Early;
        }
        return StepEnd::Finished;
    }
    // The state and its counter need two entries; a window that comes here without them gets its
    // animation set up now.
    if (animeData_.size() < 2) Init_anime(type_);
    // The held key and the fresh press are separate things: holding runs the scene at double
    // speed, and closing takes a press. Both are read once, before the loop, so the two steps work
    // with the same input.
    const bool held = CanvasOf(*this).CheckKeyState(tfw::Canvas::KEY_SELECT);
    const bool pressed = ConfirmPressed();
    for (int32_t k = 0; k < (held ? 2 : 1); ++k) {
        // This test stands inside the loop, because at double speed the counter could pass 1
        // between two updates and the jingle would be missed.
        if (animeData_[ANIME_STATE] == ANIMESTATE_ACTLVUP_0_WAIT && animeData_[ANIME_STATECNT] == 1)
            ad.PlayJingle(kJingleNewGuest);
        const bool finished = Update_anime(type_);
        // A press during the scene does not close it; the animation has to report its end in the
        // same step.
        if (finished && pressed) {
            Close_newGuest();
            return StepEnd::Early;
        }
    }
    return StepEnd::Finished;
}

void SubForm::Draw_newGuest(ScreenGraphics& g) {
    const bool many = type_ == TYPE_MANYAPPEAHUMAN;
    // Drawing does not rely on the animation being set up: without data it shows the opening
    // state, with the guests still outside the picture.
    const int32_t state = animeData_.size() >= 2 ? animeData_[ANIME_STATE] : ANIMESTATE_ACTLVUP_0_WAIT;
    const int32_t counter = animeData_.size() >= 2 ? animeData_[ANIME_STATECNT] : 0;
    DrawWindow(g, kEventW, kEventH, 0, LT(String(u"イベント")), 0);
    DrawBox(g, kEventBox[0], kEventBox[1], kEventBox[2], kEventBox[3], 0);
    DrawEventPicture(g, kScenePicture[0], kScenePicture[1], kEventBox[1]);
    int32_t base = kWalkTo;
    if (many) {
        // At frame 30 the first guest is at 220 - 100 * 30 / 60 = 170; from frame 60 on he stays
        // at 120.
        base = frame_ < kWalkTime ? kWalkFrom - (kWalkFrom - kWalkTo) * frame_ / kWalkTime : kWalkTo;
    } else if (state == ANIMESTATE_ACTLVUP_0_WAIT) {
        base = kWalkFrom;
    } else if (state == ANIMESTATE_ACTLVUP_1_MOVE) {
        // The counter may run on past 60, so the position is held at 120 from below.
        base = std::max(kWalkTo, kWalkFrom - (kWalkFrom - kWalkTo) * counter / kWalkTime);
    }
    const auto& clip = many ? kClip77 : kClip78;
    g.PushClip(clip[0], clip[1], clip[2], clip[3]);
    for (size_t i = 0; i < ary1.size(); ++i)
        if (const GuestData* guest = ary1[i].As<GuestData>())
            DrawPerson(g, *guest, Human::SEB_H_WALK, (frame_ % 16) / 4, frame_,
                       base + kWalkPitch * static_cast<int32_t>(i), kWalkY);
    g.PopClip();
    const bool greet = many ? frame_ >= MANYHUMAN_ANIME.front()
                            : state == ANIMESTATE_ACTLVUP_2_WAIT || state == ANIMESTATE_FINISH;
    const GuestData* first = ary1.empty() ? nullptr : ary1.front().As<GuestData>();
    if (greet && first != nullptr)
        Bubble(g, LT(String(APPEARGUEST_COMMENT[static_cast<size_t>(first->id_ % 5)])), kGreeting[0],
               kGreeting[1], 0);
    // The text is drawn in full each time and cut by the clip, which grows with frame_. For the
    // animated types this counter is separate from animeData_, so the text does not wait for the
    // guests.
    g.PushClip(0, kRevealTop, 240, RevealHeight(frame_));
    if (many) {
        PutText(g, LT(String(u"<co=0065FF><0></co>さんが"), first != nullptr ? first->name_ : String(u"")),
                120, 165, kCentreTop, SC_WINDOW_BLACK);
        PutText(g, Lt(u"来店するようになりました!"), 120, 188, kCentreTop, SC_WINDOW_BLACK);
    } else {
        const int32_t size = En() ? 9 : 0;
        PutTextSized(
            g, Lt(type_ == TYPE_GETGUEST_CAP_FINISH ? u"お店の活動Lvが高まり" : u"人気ゲーム機の設置により"),
            120, 158, kCentreTop, SC_WINDOW_BLACK, size);
        PutTextSized(g, Lt(u"新しいお客さんが"), 120, 176, kCentreTop, SC_WINDOW_BLACK, size);
        PutTextSized(g, Lt(u"やってきました!!"), 120, 194, kCentreTop, SC_WINDOW_BLACK, size);
    }
    g.PopClip();
    if (many ? frame_ >= MANYHUMAN_ANIME.back() : state == ANIMESTATE_FINISH)
        Draw_btmCursor(g, kDownCursor[0], kDownCursor[1]);
    if (many)
        FullScreenTouch(g, GameView::ID_DLGCMD, 0);
    else
        FullScreenTouch(g, GameView::ID_KEYPRESS, GameView::VALUE_KEY | GameView::KEYID_SELECT);
}

// ======================================================================================================
// Rank-up conditions (69)
// ======================================================================================================

void SubForm::Draw_rankUpTerms(ScreenGraphics& g) {
    UserData& store = Store(*this);
    const bool en = En();
    DrawWindow(g, kRankW, kRankH, 0, LT(String(u"お店のﾗﾝｸｱｯﾌﾟ")), 0);
    DrawBox(g, kRankBox[0], kRankBox[1], kRankBox[2], kRankBox[3], 0);
    AppData* ad = AppData::Peek();
    // The store's name comes from the save; without app data or a save, it is empty and the rest
    // is still drawn.
    const String name = ad != nullptr && ad->save_ ? ad->save_->strs->at(AppData::SAVES_NAME) : String(u"");
    int32_t size = 0, y = kHeaderY;
    if (en) {
        const int32_t w = g.StringWidth(name);
        // Here the lower line applies from the middle size on: a name 125 wide uses size 11 and y
        // 71.
        size = w > 129 ? 10 : w > 119 ? 11 : 12;
        if (w > 119) y = kHeaderY + 1;
    }
    PutTextSized(g, name, kRankNameX, y, kLeftTop, SC_WINDOW_BLACK, size);
    Draw_star(g, kRankStarsX, kHeaderY, store.nowRank_, RankUpTerm::RANK_MAX, kNumRight);

    // "<badge><rank>のランクアップ条件" centred as one group.
    const String line = Lt(u"のランクアップ条件");
    // The 27 extra pixels hold the badge and the rank number in front of the text. The number
    // starts 13 after the badge, and the text is set against the group's right edge.
    const int32_t groupW = g.StringWidth(line) + 27, left = 120 - groupW / 2;
    DrawComSeb(g, kRankBadgeSet, kRankBadgeImage, 0, left, kRankLineY);
    P().numbers_.DrawNumImage(g, kDigits8, store.nowRank_ + 1, left + 13, kRankLineY, 0, kNumLeft);
    PutText(g, line, left + groupW, kRankLineY, kRightTop, SC_WINDOW_BLACK);

    // The conditions for the next rank are kept in the row of the current one, which is why the
    // rank shown above is nowRank_ + 1 while the look-up uses nowRank_.
    const RankUpTerm* row = RowAt(GameTables::Current().rankUpTerm_, store.nowRank_);
    bool all = true;
    // Limited by TERM_NUM as well as by the row's own length, because the loop also indexes the
    // shared arrays rankUpTerm_ch and rankUpTerm_value. No row means no conditions.
    const int32_t terms =
        row != nullptr ? std::min<int32_t>(RankUpTerm::TERM_NUM, static_cast<int32_t>(row->terms_.size()))
                       : 0;
    for (int32_t i = 0; i < terms; ++i) {
        const auto k = static_cast<size_t>(i);
        const int32_t type = row->terms_[k];
        // A condition without a stored value counts as needing 0.
        const int32_t need = k < row->termValues_.size() ? row->termValues_[k] : 0;
        const bool met = RankUpTerm::rankUpTerm_ch[k];
        all = all && met;
        const int32_t ty = kTermY + kTermPitch * i;
        // Selection 0 is the button at the bottom, so condition i is number i + 1, in the
        // highlight as well as in the touch value.
        if (select_ == i + 1) {
            g.SetColor(SC_WINDOW_SELECT);
            g.FillRect(kTermX, ty, kTermW, kTermH);
            DrawFinger(g, 16, ty + 10);
        }
        auto option = RowMargins();
        g.AddTouch(GameView::ID_LIST, std::array<int32_t, 4>{kTermX, ty, kTermW, kTermH},
                   GameView::VALUE_SELECT | (i + 1), option);
        String termName;
        if (type >= 0 && type < RankUpTerm::TERMTYPE_MAX) {
            const String& raw = RankUpTerm::TERM_NAME[static_cast<size_t>(type)][0];
            if (type == RankUpTerm::TERMTYPE_TENANT) {
                // For this type the stored value is not an amount but the index of a game kind,
                // whose name goes into the text. That is also why no pair of numbers is drawn for
                // it below.
                const BaseGameData* kind = RowAt(GameTables::Current().baseGameData_, need);
                termName = LT(raw, kind != nullptr ? LT(kind->name_) : String(u""));
            } else {
                termName = LT(raw);
            }
        }
        int32_t nameSize = 0;
        if (en) {
            // The size follows the number of characters, not the measured width: 20 or more use
            // size 7, 14 to 19 use 9, and shorter names use 10.
            const int32_t len = termName.Length();
            nameSize = len > 19 ? 7 : len > 13 ? 9 : 10;
        }
        PutTextSized(g, termName, kTermNameX, ty + 2, kLeftTop, SC_WINDOW_BLUE, nameSize);
        if (type != RankUpTerm::TERMTYPE_TENANT) {
            const int32_t now = RankUpTerm::rankUpTerm_value[k];
            const int32_t nowSet = met ? kDigits11 : kDigits14;
            if (type == RankUpTerm::TERMTYPE_MONTHSELL) {
                P().numbers_.DrawNumImageComma_mark(g, nowSet, now, kTermNowX + 1, ty + 3, 0, 0, kNumRight);
                P().numbers_.DrawNumImageComma_mark(g, kDigits11, need, kTermNeedX + 1, ty + 3, 0, 0,
                                                    kNumRight);
            } else if (type == RankUpTerm::TERMTYPE_TOWNPOPULAR) {
                P().numbers_.DrawNumImage(g, nowSet, now, kTermNowX, ty + 3, 0, kNumRight);
                P().numbers_.DrawNumImage(g, kDigits11, need, kTermNeedX, ty + 3, 0, kNumRight);
            } else {
                P().numbers_.DrawNumImageComma(g, nowSet, now, kTermNowX, ty + 3, 0, 0, kNumRight);
                P().numbers_.DrawNumImageComma(g, kDigits11, need, kTermNeedX, ty + 3, 0, 0, kNumRight);
            }
            PutText(g, String(u"/"), kTermSlashX, ty + 2, kLeftTop, SC_WINDOW_BLACK);
        }
        Draw_icon(g, kTermMarkX, ty + 2, ICON_OKNG, met ? 0 : 1);
    }
    // Being ready takes either the flag or at least one condition with all of them met. Without
    // the count, a rank with no conditions would pass, because all starts out true.
    const bool possible = UserData::rankup_ok != 0 || (terms > 0 && all);
    const String button = Lt(possible ? u"ランクアップする!" : u"申請する");
    const int32_t bw = g.StringWidth(button) + 16, bl = 120 - bw / 2;
    if (select_ == 0) {
        g.SetColor(SC_WINDOW_SELECT);
        g.FillRect(bl, kButton[1], bw, kTermH);
        DrawFinger(g, bl - 4, 208);
    }
    auto option = RowMargins();
    g.AddTouch(GameView::ID_LIST, std::array<int32_t, 4>{bl, kButton[1], bw, kTermH},
               GameView::VALUE_SELECT | 0, option);
    PutText(g, button, 120, 201, kCentreTop, SC_WINDOW_BLUE);
}

// ======================================================================================================
// Painters of the challenge and the rank-up celebration
// ======================================================================================================

void SubForm::Draw_hscTopSelectCommon(ScreenGraphics& g, int32_t /*type*/) {
    // The open challenges, as the list's set-up takes them: table order, state open.
    std::vector<const HscData*> open;
    if (auto* rows = GameTables::Current().hscData_)
        for (const auto& r : *rows)
            if (r && r->state_ == 1) open.push_back(r.get());
    const int32_t pages = 3;
    DrawWindow(g, 220, 181, 0, LT(String(u"ﾊｲｽｺｱﾁｬﾚﾝｼﾞ")) + String(u" ") + Num(page_ + 1) + String(u"/3"), 0);
    DrawBox(g, 17, 64, 219, 204, 0);
    Draw_titleBarArrow(g, 220, 181);
    const bool en = En();
    switch (page_ % pages) {
        case 0:
            PutText(g, Lt(u"ジャンル"), 40, 70, kLeftTop, SC_WINDOW_BLACK);
            PutText(g, Lt(u"ランク"), 180, 70, kCentreTop, SC_WINDOW_BLACK);
            break;
        case 1:
            PutTextSized(g, Lt(u"前回の記録"), en ? 100 : 90, 70, kLeftTop, SC_WINDOW_BLACK, en ? 10 : 0);
            PutTextSized(g, Lt(u"ハイスコア"), en ? 165 : 155, 70, kLeftTop, SC_WINDOW_BLACK, en ? 10 : 0);
            break;
        default:
            PutText(g, Lt(u"ＴＯＰ３"), 110, 70, kCentreTop, SC_WINDOW_BLACK);
            PutText(g, Lt(u"好み"), 168, 70, kCentreTop, SC_WINDOW_BLACK);
            PutText(g, Lt(u"能力"), 200, 70, kCentreTop, SC_WINDOW_BLACK);
            break;
    }
    const int32_t n = static_cast<int32_t>(open.size());
    // With more than five challenges the rows register as parts of a scrolling list, otherwise as
    // a plain one.
    const bool slist = n > kFavorShown;
    for (int32_t row = 0; row < kFavorShown; ++row) {
        // i is the position in the whole list, row the place on screen. With scrollValue_ 2 the
        // first row shows entry 2, and its touch sends 2 as well.
        const int32_t i = scrollValue_ + row;
        if (i >= n) break;
        const HscData& hsc = *open[static_cast<size_t>(i)];
        const BaseGameData* kind = RowAt(GameTables::Current().baseGameData_, hsc.game_);
        const int32_t y = 89 + 22 * row;
        if (select_ == i) {
            g.SetColor(SC_WINDOW_SELECT);
            g.FillRect(20, y - 2, 196, 20);
            DrawFinger(g, 18, y + 8);
        }
        g.AddTouch(slist ? GameView::ID_SLIST : GameView::ID_LIST, std::array<int32_t, 4>{20, y - 2, 196, 20},
                   GameView::VALUE_SELECT | i, RowMargins());
        if (kind != nullptr) Draw_icon(g, 24, y - 1, ICON_GENRE, kind->icon_);
        if (hsc.new_) DrawComImage(g, kNewMark, 20, y - 4);
        switch (page_ % pages) {
            case 0:
                if (kind != nullptr) PutText(g, LT(kind->name_), 44, y, kLeftTop, SC_WINDOW_BLACK);
                Draw_star(g, 180, y, hsc.rank_, 5, kNumCentre);
                break;
            case 1:
                P().numbers_.DrawNumImageComma(g, kDigits11, hsc.priScore_, 140, y + 1, 0, 0, kNumRight);
                P().numbers_.DrawNumImageComma(g, kDigits11, hsc.GetPurposValue(), 210, y + 1, 0, 0,
                                               kNumRight);
                break;
            default: {
                // The lists of fans and sums may be shorter than the challenges, so each is tested
                // for its own length and the columns stay empty where there is no data.
                if (static_cast<size_t>(i) < arys.size()) {
                    const WindowList& fans = arys[static_cast<size_t>(i)];
                    for (size_t k = 0; k < std::min<size_t>(3, fans.size()); ++k)
                        if (const GuestData* fan = fans[k].As<GuestData>())
                            Draw_charaClip(g, 70 + 18 * static_cast<int32_t>(k), y - 2, fan->faceImg_,
                                           fan->bodyImg_, 0, 16, 16);
                }
                if (static_cast<size_t>(i) < ary2.size())
                    if (const std::vector<int32_t>* sums = ary2[static_cast<size_t>(i)].NumbersValue();
                        sums != nullptr && sums->size() >= 2) {
                        P().numbers_.DrawNumImage(g, kDigits11, (*sums)[0], 176, y + 1, 0, kNumRight);
                        P().numbers_.DrawNumImage(g, kDigits11, (*sums)[1], 210, y + 1, 0, kNumRight);
                    }
                break;
            }
        }
    }
    PutText(g, Lt(u"挑戦するジャンル選択してください"), 120, 210, kCentreTop, SC_WINDOW_BLACK);
}

void SubForm::Draw_3GuestSelectCommon(ScreenGraphics& g, int32_t /*type*/) {
    UserData& store = Store(*this);
    DrawWindow(g, 236, 176, 0, LT(String(u"ﾊｲｽｺｱﾁｬﾚﾝｼﾞ")), 0);
    DrawBox(g, 5, 136, 235, 205, 0);
    DrawEventPicture(g, kScenePicture[0], 64, 136);
    // Start and end frames of each guest's walk in pairs, 2 to 7, 4 to 9 and 6 to 11, so they
    // arrive one after another. The last number, 13, is when the bubble and the cursor appear.
    constexpr std::array<int32_t, 7> kGather{2, 7, 4, 9, 6, 11, 13};
    const bool gathering = page_ == 0;
    g.PushClip(33, 67, 174, 76);
    for (int32_t i = 0; i < 3; ++i) {
        const GuestData* c = GuestAt(store.hscGuestAry_[static_cast<size_t>(i)]);
        if (c == nullptr) continue;
        // The three places are 117, 89 and 61, from right to left; the walk starts 110 pixels to
        // the left of each.
        const int32_t home = 117 - 28 * i;
        int32_t x = home;
        bool moving = false;
        if (gathering) {
            const int32_t from = kGather[static_cast<size_t>(2 * i)],
                          to = kGather[static_cast<size_t>(2 * i + 1)];
            if (frame_ < from) {
                x = home - 110;
            } else if (frame_ < to) {
                // The first guest at frame 4 is at 117 - 110 + 110 * 2 / 5 = 51. From the end
                // frame on, x keeps the value of his place and he stands still.
                x = home - 110 + 110 * (frame_ - from) / (to - from);
                moving = true;
            }
        }
        DrawPerson(g, *c, moving ? Human::SEB_H_WALK : Human::SEB_H_TATI, moving ? (frame_ % 16) / 4 : 0,
                   frame_, x, 138);
        if (!gathering) {
            const BaseGameData* kind =
                hscData_ != nullptr ? RowAt(GameTables::Current().baseGameData_, hscData_->game_) : nullptr;
            // value1_ chooses which number stands over the guests: 1 is the liking for the
            // challenge's game, anything else the parameter it asks for. Without a challenge row
            // it is 0.
            const int32_t value = value1_ == 1
                                      ? (kind != nullptr ? c->GetGameFavor(kind->id_) : 0)
                                      : (kind != nullptr ? c->GetParam(kind->GetHscNeedParamId()) : 0);
            P().numbers_.DrawNumImage(g, kDigits11, value, x, 95, 0, kNumCentre);
        }
    }
    g.PopClip();
    if (gathering) {
        if (frame_ >= kGather.back()) Bubble(g, Lt(u"がんばるぞ!"), 117, 100, 0);
        PutText(g, Lt(u"参加者が駆けつけてくれました!!"), 120, 165, kCentreTop, SC_WINDOW_BLACK);
        if (frame_ >= kGather.back()) Draw_btmCursor(g, 222, 207);
        FullScreenTouch(g, GameView::ID_DLGCMD, 0);
    } else {
        PutText(g, Lt(value1_ == 1 ? u"好みBEST3" : u"能力"), 117, 80, kCentreTop, SC_WINDOW_BLUE);
        Draw_btmMsg_touch(g, Lt(u"挑戦する!"), 120, 188, select_ == 0, select_ == 0, SC_WINDOW_BLACK, 0);
        // The comment number is shared by the class and not kept in this window, so it is brought
        // into 0 to 19 and then tested against the table's real size before it is used.
        const auto index = static_cast<size_t>(std::clamp(HscData::HSC_COMMENTINDEX, 0, 19));
        if (index < std::size(HscData::HSC_COMMENT))
            PutText(g, LT(String::FromUtf8(HscData::HSC_COMMENT[index])), 120, 162, kCentreTop,
                    SC_WINDOW_BLACK);
    }
}

void SubForm::Draw_townRankUp(ScreenGraphics& g, int32_t frame, int32_t /*unused*/, int32_t page,
                              int32_t /*unused2*/) {
    UserData& store = Store(*this);
    DrawWindow(g, kEventW, kEventH, 0, LT(String(u"お店のランクアップ")), 0);
    DrawBox(g, kEventBox[0], kEventBox[1], kEventBox[2], kEventBox[3], 0);
    DrawEventPicture(g, kCelebPicture[0], kCelebPicture[1], kEventBox[1]);
    // On page 0 this character changes to animation 3 for frames 30 to 59, along with the
    // congratulation, and again from frame 95; the later pages keep 3 throughout.
    const int32_t anime = page == 0 ? (frame >= 95 ? 3 : frame >= 30 && frame < 60 ? 3 : 0) : 3;
    Draw_eventChara(g, 139, 142, EVENTCHARA_ID_AWARD, anime == 3 && page == 0 && frame < 60 ? 3 : anime, 1,
                    frame);
    if (page == 0 && frame >= 30 && frame < 60) Bubble(g, Lt(u"おめでとう!"), 139, 142 - 51, 0);
    int32_t rise = 0;
    if (value1_ > 0) {
        // value1_ drives a hop that repeats every 24 counts: 14 in the air and 10 on the ground.
        // At value1_ = 30 the count is 6, in mid-hop; at 40 it is 16 and rise stays 0.
        const int32_t n = value1_ % 24;
        if (n < 14) rise = static_cast<int32_t>(GameUtil::GetParabolaValue(12.0f, 14, n));
    }
    Draw_eventChara(g, 107, 142 - rise, EVENTCHARA_ID_PRESIDENT,
                    page == 0 && frame >= 60 && frame < 75 ? 3 : 0, 2, frame);
    if (page == 0 && frame >= 95 && frame < 135) Bubble(g, Lt(u"やったー!"), 107, 100, 0);
    Draw_eventChara(g, 68, 137, EVENTCHARA_ID_HISHO, page == 0 ? 0 : 1, 2, frame);
    // In this window ary3 holds row ids and ary2 holds the rows themselves, so the two loops fetch
    // their people differently. At most two and three people are drawn, and shorter lists give
    // fewer.
    for (int32_t i = 0; i < std::min<int32_t>(2, static_cast<int32_t>(ary3.size())); ++i)
        if (const GuestData* c = GuestAt(ary3[static_cast<size_t>(i)]))
            DrawPerson(g, *c, page == 0 ? Human::SEB_H_TATI : Human::SEB_H_CLERK_WORK, 0, frame, 42 + 13 * i,
                       145 - 4 * i);
    for (int32_t i = 0; i < std::min<int32_t>(3, static_cast<int32_t>(ary2.size())); ++i)
        if (const GuestData* c = ary2[static_cast<size_t>(i)].As<GuestData>())
            DrawPerson(g, *c, page == 0 ? Human::SEB_H_TATI : Human::SEB_H_WALK, (frame % 16) / 4, frame,
                       172 + 13 * i, 137 + 4 * i);
    // The store's rank has already gone up when this scene runs, so the first page shows one star
    // less and the later pages the new number. The lower limit of 0 covers a rank of 0.
    const int32_t shownRank = page == 0 ? store.nowRank_ - 1 : store.nowRank_;
    Draw_star(g, 94, 172, std::max(0, shownRank), std::max(0, shownRank), kNumLeft);
    // The sentence with the new rank appears from frame 10 of page 1 and stays through page 2; the
    // cursor that invites the player to go on waits until frame 80 of page 2.
    if ((page == 1 && frame >= 10) || page == 2) {
        // The rank goes into the text, where each language puts it.
        PutText(g, Lt(u"ランク<0>にランクアップしました！", Num(store.nowRank_)), 120, 193, kCentreTop,
                SC_WINDOW_BLACK);
    }
    if (page == 2 && frame >= 80) Draw_btmCursor(g, kDownCursor[0], kDownCursor[1]);
    FullScreenTouch(g, GameView::ID_DLGCMD, 0);
}

}  // namespace game
