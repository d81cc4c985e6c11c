// The window painters the windows, the game screen and the table rows share: the bottom message
// buttons, the blinking cursor, the title-bar arrows, the small panels and backdrops, the icon
// painter (`Draw_icon`), the event and special characters and the portraits. They hold no state:
// each draws from the shared painters' packs at the caller's origin, and a picture the packs do
// not have draws nothing.
#include <algorithm>
#include <vector>

#include "app/TouchOption.h"
#include "draw/Graphics.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/MapchipDrawTarget.h"
#include "resources/Image.h"
#include "resources/Seb.h"
#include "screen/GameFormWorld.h"
#include "screen/GameView.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "shell/AppData.h"
#include "store/Human.h"
#include "store/UserData.h"
#include "tournament/TournamentPlayer.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;

namespace {

// Cells of the icon sheets.
constexpr int32_t kCell = 16, kItemCell = 10, kTabCell = 12, kActivitySetCell = 14;
// Trophy and sign sheets have one row of cells that are not square, so only u moves with the
// index: trophy 2 starts at u = 34, sign 2 at u = 16.
constexpr int32_t kTrophyW = 17, kTrophyH = 18, kSignW = 8, kSignH = 9;
// The portrait frames of the person icons.
constexpr int32_t kPortraitFill = WindowRgb(196, 236, 169), kPortraitEdge = WindowRgb(255, 164, 0);
// The outline Draw_charaBackRect uses when the caller gives no colours, which includes the event
// character icons. Guest portraits take kPortraitEdge instead.
constexpr int32_t kBackRectEdge = WindowRgb(204, 204, 204);
constexpr int32_t kFighterEdge = WindowRgb(208, 208, 208);
/// The frame of a battle character's set the fighter icons show.
constexpr int32_t kFighterFrame = 2;
/// Sets of one battle character in its pack.
constexpr int32_t kFighterSets = TournamentPlayer::BASEACT_SEB_NUM;
/// The blink of the "more" cursor: visible while counter mod 25 is at most 14.
constexpr int32_t kBlinkPeriod = 25, kBlinkShown = 14;
/// The default margins of a bottom button's touch region.
constexpr int32_t kButtonMargin = 30;

// The packs are fetched from the shared painters on each call and no pointer to them is kept here,
// so a pack replaced between two draws is picked up at once.
ScreenPacks& Packs() {
    return SubForm::Painters().packs_;
}

// The result can be null. Cell, Whole, Draw_blackBack and Draw_btmBar03_back test it first and
// then leave out the picture.
tfw::Image* ComImage(int32_t index) {
    return Packs().Image(Packs().com, index);
}
tfw::Seb* ComSeb(int32_t index) {
    return Packs().Seb(Packs().com, index);
}

/// A cell (u, v, w x h) of a common image with its top-left at (x, y).
void Cell(ScreenGraphics& g, int32_t img, int32_t x, int32_t y, int32_t u, int32_t v, int32_t w, int32_t h) {
    // u and v are taken as given. Callers turn an index into a cell themselves, so wrapping or
    // limiting an index is up to each case of Draw_icon.
    if (tfw::Image* image = ComImage(img)) g.DrawImage(*image, x, y, u, v, w, h);
}

void Whole(ScreenGraphics& g, int32_t img, int32_t x, int32_t y) {
    if (tfw::Image* image = ComImage(img)) g.DrawImage(*image, x, y);
}

/// `AppData.DrawSeb`: one frame of a common set drawn from one common image.
void ComSebFrame(ScreenGraphics& g, int32_t seb, int32_t img, int32_t frame, int32_t x, int32_t y) {
    tfw::Seb* set = ComSeb(seb);
    // The frame often comes straight from a caller's index, such as a rank or a heart number, so
    // this test is what turns an unknown number into no drawing.
    if (set == nullptr || !Packs().HasFrame(*set, frame)) return;
    SubForm::Painters().sprites_.DrawSeb(g, x, y, set, ComImage(img), frame);
}

/// Every layer of a common set's current frame (the pointing fingers).
void CurrentFrame(ScreenGraphics& g, int32_t seb, int32_t x, int32_t y) {
    // The frame number is kept in the set itself and only read here. Everything drawn from the
    // same set therefore shows the same step, and drawing it twice does not advance it.
    tfw::Seb* set = ComSeb(seb);
    if (set == nullptr || !Packs().HasFrame(*set, set->GetCurrentFrame())) return;
    g.DrawSebFrame(*set, ScreenPacks::Images(Packs().com), set->GetCurrentFrame(), x, y, -1);
}

/// A battle character's fighter set (`offset` inside its block of sets) standing on y at x.
tfw::Seb* FighterSet(int32_t chara, int32_t offset) {
    // Sets lie in blocks of kFighterSets per character, so character 2 with offset 1 is set 2 *
    // kFighterSets + 1. A negative character is refused first, because a large enough offset could
    // still turn it into a valid number of another set.
    if (chara < 0) return nullptr;
    tfw::Seb* set = Packs().Seb(Packs().tovra, kFighterSets * chara + offset);
    // The callers read the bounds of kFighterFrame without any test of their own, so a set has to
    // pass these checks before it is handed out.
    if (set == nullptr || !Packs().HasFrame(*set, kFighterFrame) || set->GetLayersNum() < 1) return nullptr;
    return set;
}

// The fighter's frame with the top-left corner of its bounds at (left, top), whatever point of the
// picture its sprite is anchored at.
void DrawFighter(ScreenGraphics& g, tfw::Seb& set, int32_t left, int32_t top) {
    // The box holds left, top, width and height relative to the anchor. With a box starting at
    // (-6, -20), a fighter wanted at (50, 40) is drawn with its anchor at (56, 60), which puts the
    // corner of its bounds at (50, 40).
    const auto& box = set.GetBoundingRect(kFighterFrame);
    g.DrawSebFrame(set, ScreenPacks::Images(Packs().tovra), kFighterFrame, left - box[0], top - box[1], -1);
}

/// A fighter standing on y with its left edge at x.
void Fighter(ScreenGraphics& g, int32_t x, int32_t y, int32_t chara, int32_t offset) {
    // The y given is the ground line: a fighter 24 high on y = 100 gets its top at 76. A missing
    // set draws nothing.
    if (tfw::Seb* set = FighterSet(chara, offset))
        DrawFighter(g, *set, x, y - set->GetBoundingRect(kFighterFrame)[3]);
}

/// The fighter's head in the 16 x 16 cell at (x, y - 15): its top in the cell, centred across it.
void FramedFighter(ScreenGraphics& g, int32_t x, int32_t y, int32_t chara, int32_t offset) {
    // The figure is aligned by its top and may be taller than the cell, so the clip cuts off what
    // hangs below y.
    g.PushClip(x, y - 15, kCell, kCell);
    // A figure wider than the cell gets a negative offset and loses about the same on both sides:
    // 24 wide gives (16 - 24) / 2 = -4.
    if (tfw::Seb* set = FighterSet(chara, offset))
        DrawFighter(g, *set, x + (kCell - set->GetBoundingRect(kFighterFrame)[2]) / 2, y - 15);
    // The clip ends before the outline is drawn, and the outline does not depend on the set, so an
    // unknown fighter still shows an empty frame.
    g.PopClip();
    g.SetColor(kFighterEdge);
    g.DrawRect(x, y - 15, 15, 15);
}

/// The frame of the person icons: a 14 x 14 fill with open-cornered edges.
void PortraitFrame(ScreenGraphics& g, int32_t x, int32_t y) {
    g.SetColor(kPortraitFill);
    g.FillRect(x + 1, y + 1, 14, 14);
    g.SetColor(kPortraitEdge);
    // The four strips each stop one pixel short of the corners, so the corner pixels such as (x,
    // y) and (x + 15, y + 15) keep whatever was drawn there before.
    g.FillRect(x + 1, y, 14, 1);
    g.FillRect(x + 1, y + 15, 14, 1);
    g.FillRect(x, y + 1, 1, 14);
    g.FillRect(x + 15, y + 1, 1, 14);
}

const GuestData* GuestRow(int32_t index) {
    // A missing table, an index outside it and an empty entry all come back as null. The negative
    // test must come before the cast, which would turn -1 into a huge size. The row stays owned by
    // the table.
    const RowList<GuestData>* rows = GameTables::Current().guestData_;
    if (rows == nullptr || index < 0 || static_cast<size_t>(index) >= rows->size()) return nullptr;
    return (*rows)[static_cast<size_t>(index)].get();
}

// Follows the same rules as GuestRow, for the item table: callers get a borrowed row or null and
// need no range check of their own.
const ItemData* ItemRow(int32_t index) {
    const RowList<ItemData>* rows = GameTables::Current().itemData_;
    if (rows == nullptr || index < 0 || static_cast<size_t>(index) >= rows->size()) return nullptr;
    return (*rows)[static_cast<size_t>(index)].get();
}

/// A guest's portrait: the frame, then the figure facing `direct`, clipped to the frame's inside.
void GuestPortrait(ScreenGraphics& g, int32_t x, int32_t y, int32_t index, int32_t direct, int32_t dx) {
    // The frame is drawn before the row is looked up, so an unknown guest leaves an empty frame
    // and not a gap.
    PortraitFrame(g, x, y);
    const GuestData* row = GuestRow(index);
    if (row == nullptr) return;
    // Clerks are drawn one pixel further right and down than other guests.
    const int32_t c = row->charaType_ == GuestData::CHARATYPE_CLERK ? 1 : 0;
    g.PushClip(x + 1, y + 1, 14, 14);
    // This fills the one shared display person that DrawDisplayPerson reads next. The two calls
    // must stay together, as any other portrait set up in between would be drawn here instead.
    UserData::SetDispPlayerData(Human::SEB_H_WALK, *row, 0, direct, 0);
    // The anchor lies 28 below the cell's top while the clip ends after 15, so only the upper part
    // of the figure shows. A clerk facing direction 1 is anchored at (x + 8, y + 29).
    SubForm::DrawDisplayPerson(g, x + 7 + c + dx, y + 28 + c);
    g.PopClip();
}

// The sheet has ten cells of 10 x 10 to a row: index 23 is column 3, row 2, so u = 30 and v = 20.
void IconItem(ScreenGraphics& g, int32_t x, int32_t y, int32_t index) {
    Cell(g, AppData::RESCOM_IMG_TREASUREICON00, x, y, kItemCell * (index % 10), kItemCell * (index / 10),
         kItemCell, kItemCell);
}

}  // namespace

// ---- The icon painter --------------------------------------------------------------------------------

void SubForm::Draw_icon(ScreenGraphics& g, int32_t x, int32_t y, int32_t mode, int32_t index) {
    // Cells left of the sheet never exist: a negative index draws nothing.
    if (index < 0 && mode != ICON_CHECK && mode != ICON_SECRET && mode != ICON_MONEY && mode != ICON_DEVEL &&
        mode != ICON_STOREPOPULAR && mode != ICON_ACTIVITY_EVENT)
        return;
    using A = AppData;
    // Sheets read with a modulo repeat past their last column, so status icon 17 shows cell 1.
    // Cases that multiply the plain index do not wrap and rely on the caller for the upper limit.
    switch (mode) {
        case ICON_MENU:
            Cell(g, A::RESCOM_IMG_WND_MENUICON, x, y, kCell * index, 0, kCell, kCell);
            break;
        case ICON_ITEM:
            IconItem(g, x, y, index);
            break;
        case ICON_ITEM_BACK:
            Cell(g, A::RESCOM_IMG_ICON_BACK00, x, y, 0, 0, kCell, kCell);
            IconItem(g, x, y, index);
            break;
        case ICON_ITEM_DATA: {
            // Here the index is a row of the item table, not a cell of the sheet: the row supplies
            // both the background, through its category, and the picture, through its icon.
            const ItemData* item = ItemRow(index);
            if (item == nullptr) break;
            // A category outside the table takes the nearest end: a negative one uses the first
            // background, one too large the last. This keeps the lookup below inside
            // CATEGORY_ICON.
            const int32_t category =
                std::clamp(item->category_, 0, static_cast<int32_t>(ItemData::CATEGORY_ICON.size()) - 1);
            Cell(g, A::RESCOM_IMG_ICON_BACK00, x, y,
                 kCell * ItemData::CATEGORY_ICON[static_cast<size_t>(category)], 0, kCell, kCell);
            // An item without an icon shows only its category background. The offset of 3 centres
            // the 10 x 10 picture in the 16 x 16 cell, as (16 - 10) / 2 = 3.
            if (item->icon_ >= 0) IconItem(g, x + 3, y + 3, item->icon_);
            break;
        }
        case ICON_BACK:
            Cell(g, A::RESCOM_IMG_ICON_BACK00, x, y, kCell * index, 0, kCell, kCell);
            break;
        case ICON_PRIZE:
            Cell(g, A::RESCOM_IMG_ICON_BACK00, x, y, 0, 0, kCell, kCell);
            // Prizes lie three to a row: index 7 is column 1, row 2, so u = 10 and v = 20. The
            // picture is inset by 3 to sit in the middle of its background.
            Cell(g, A::RESCOM_IMG_UFO_PRIZE, x + 3, y + 3, kItemCell * (index % 3), kItemCell * (index / 3),
                 kItemCell, kItemCell);
            break;
        case ICON_GENRE:
            // Twelve cells to a row: genre 14 is column 2, row 1, so u = 32 and v = 16.
            Cell(g, A::RESCOM_IMG_ICON_GENRE, x, y, kCell * (index % 12), kCell * (index / 12), kCell, kCell);
            break;
        case ICON_GAMEROOT:
            Cell(g, A::RESCOM_IMG_ICON_GAMEROOT, x, y, kCell * index, 0, kCell, kCell);
            break;
        case ICON_GENERATION:
            Cell(g, A::RESCOM_IMG_ICON_GENERATION, x, y, kCell * (index % 16), 0, kCell, kCell);
            break;
        case ICON_INSPIRE:
            break;
        case ICON_NICO:
            // Unlike the one-row sheets with the same modulo, this one continues on further rows:
            // index 18 gives u = 32 and v = 16.
            Cell(g, A::RESCOM_IMG_ICON_NICO, x, y, kCell * (index % 16), kCell * (index / 16), kCell, kCell);
            break;
        case ICON_TM_PLAYER_1P:
            Fighter(g, x, y, index, TournamentPlayer::ACT_BASESEB[0]);
            break;
        case ICON_TM_PLAYER_1P_FRAME:
            FramedFighter(g, x, y, index, TournamentPlayer::ACT_BASESEB[0]);
            break;
        case ICON_TM_PLAYER_2P:
            // The 2P set directly follows the 1P set inside a character's block, hence the offset
            // of 1 here and in the other 2P cases.
            Fighter(g, x, y, index, 1 + TournamentPlayer::ACT_BASESEB[0]);
            break;
        case ICON_TM_PLAYER_2P_FRAME:
            FramedFighter(g, x, y, index, 1 + TournamentPlayer::ACT_BASESEB[0]);
            break;
        case ICON_TM_PLAYERYARARE_1P:
            Fighter(g, x, y, index, TournamentPlayer::ACT_BASESEB[12]);
            break;
        case ICON_TM_PLAYERYARARE_2P:
            Fighter(g, x, y, index, 1 + TournamentPlayer::ACT_BASESEB[12]);
            break;
        case ICON_STATUS:
            Cell(g, A::RESCOM_IMG_ICON_STATUS, x, y, kCell * (index % 16), 0, kCell, kCell);
            break;
        case ICON_GUESTPARAM:
            Cell(g, A::RESCOM_IMG_ICON_GUESTPARAM, x, y, kCell * (index % 16), 0, kCell, kCell);
            break;
        case ICON_CHECK:
            Whole(g, A::RESCOM_IMG_ICON_CHECK, x, y);
            break;
        case ICON_ACTIVITYSET:
            // These cells are 14 x 14, so they are moved in by one pixel to sit centred in the
            // usual 16 x 16 place.
            Cell(g, A::RESCOM_IMG_ICON_ACTIVITYSET, x + 1, y + 1, kActivitySetCell * (index % 14), 0,
                 kActivitySetCell, kActivitySetCell);
            break;
        case ICON_ACTIVITY_EVENT:
            Whole(g, A::RESCOM_IMG_GP_EVENTMARK, x + 4, y);
            break;
        case ICON_RANK:
            // The index is used as a frame number of the set, not as a cell. A rank the set has no
            // frame for draws nothing.
            ComSebFrame(g, A::RESCOM_SEB_ICON_RANK, A::RESCOM_IMG_ICON_RANK, index, x, y);
            break;
        case ICON_CHARA:
            GuestPortrait(g, x, y, index, 1, 0);
            break;
        case ICON_CHARA_LEFT:
            // Direction 2 needs the figure moved two pixels right, which is the last argument;
            // direction 1 above uses no shift.
            GuestPortrait(g, x, y, index, 2, 2);
            break;
        case ICON_CHARA_QUESTION:
            PortraitFrame(g, x, y);
            g.PushClip(x + 1, y + 1, 14, 14);
            // The picture starts outside the frame on purpose of the clip: with its corner at x -
            // 4 and the clip at x + 1, its pixels from 5 to 18 are the ones seen in each
            // direction.
            Whole(g, A::RESCOM_IMG_WINOBJ_ELSE02, x - 4, y - 4);
            g.PopClip();
            break;
        case ICON_EVENTCHARA:
            // The background has to come first, since the figure is drawn over it. The clip then
            // keeps the figure off the one-pixel outline.
            Draw_charaBackRect(g, x, y, kCell, kCell);
            g.PushClip(x + 1, y + 1, 14, 14);
            Draw_eventCharaFrame(g, x + 7, y + 28, index, EVENTCHARA_SEB_MOVE, 1, 0);
            g.PopClip();
            break;
        case ICON_GENDER:
        case ICON_HEART:
            ComSebFrame(g, A::RESCOM_SEB_HEART01, A::RESCOM_IMG_HEART01, index, x + 8, y + 6);
            break;
        case ICON_SECRET:
            Whole(g, A::RESCOM_IMG_ICON_SECRET, x, y);
            break;
        case ICON_ACTIVITY:
            Cell(g, A::RESCOM_IMG_ICON_ACTIVITY, x, y, kCell * (index % 16), 0, kCell, kCell);
            break;
        case ICON_MONEY:
            Whole(g, A::RESCOM_IMG_ICON_MONEY, x, y);
            break;
        case ICON_TROPHY:
            Cell(g, A::RESCOM_IMG_ICON_TROPHY, x, y, kTrophyW * index, 0, kTrophyW, kTrophyH);
            break;
        case ICON_TROPHY01:
            Cell(g, A::RESCOM_IMG_ICON_TROPHY01, x, y, kTrophyW * index, 0, kTrophyW, kTrophyH);
            break;
        case ICON_SIGN_MINI:
            Cell(g, A::RESCOM_IMG_ICON_SIGN01, x, y, kSignW * index, 0, kSignW, kSignH);
            break;
        case ICON_SIGN_MINI2:
            Cell(g, A::RESCOM_IMG_ICON_SIGN02, x, y, kSignW * index, 0, kSignW, kSignH);
            break;
        case ICON_SIGN_MINI3:
            Cell(g, A::RESCOM_IMG_ICON_SIGN03, x, y, kSignW * index, 0, kSignW, kSignH);
            break;
        case ICON_SIGN_MINI4:
            Cell(g, A::RESCOM_IMG_ICON_SIGN04, x, y, kSignW * index, 0, kSignW, kSignH);
            break;
        case ICON_BUILD_TAB02:
            Cell(g, A::RESCOM_IMG_BUILDTAB02, x, y, kTabCell * index, 0, kTabCell, kTabCell);
            break;
        case ICON_STOREPOPULAR:
            Whole(g, A::RESCOM_IMG_RT_STR00, x, y);
            break;
        case ICON_DEVEL:
            Whole(g, A::RESCOM_IMG_ICON_DEVEL, x, y);
            break;
        case ICON_OKNG:
            Cell(g, A::RESCOM_IMG_ICON_OKNG, x, y, kTabCell * index, 0, kTabCell, kTabCell);
            break;
        case ICON_QUESTION:
            Cell(g, A::RESCOM_IMG_ICON_QUESTION, x, y, kCell * index, 0, kCell, kCell);
            break;
        default:
            break;
    }
}

// ---- Event and special characters ----------------------------------------------------------------

void SubForm::Draw_eventCharaFrame(ScreenGraphics& g, int32_t ox, int32_t oy, int32_t id, int32_t anime,
                                   int32_t direct, int32_t frame) {
    using A = AppData;
    // These two characters have sets of their own with one frame per side. Directions 0 and 1 give
    // frame 0, higher ones frame 1; the pose and the frame passed in are ignored, so they are
    // handled before the range check below.
    switch (id) {
        case EVENTCHARA_ID_PUMPKIN:
            ComSebFrame(g, A::RESCOM_SEB_CHARA_PUMPKIN, A::RESCOM_IMG_CHARA_PUMPKIN, direct > 1 ? 1 : 0, ox,
                        oy);
            return;
        case EVENTCHARA_ID_KUMAX:
            ComSebFrame(g, A::RESCOM_SEB_CHARA_KUMAX, A::RESCOM_IMG_CHARA_KUMAX, direct > 1 ? 1 : 0, ox, oy);
            return;
        default:
            break;
    }
    // Pose and direction index the table of sets directly, so both are checked here. The frame is
    // left to ComSebFrame, which skips one the set does not have.
    if (anime < 0 || anime >= static_cast<int32_t>(EVENTCHARA_SEB_DATA.size()) || direct < 0 || direct > 3)
        return;
    const int32_t seb = EVENTCHARA_SEB_DATA[static_cast<size_t>(anime)][static_cast<size_t>(direct)];
    int32_t img = 0;
    switch (id) {
        case EVENTCHARA_ID_PRESIDENT:
            img = A::RESCOM_IMG_EVENTCHARA_PRESIDENT;
            break;
        case EVENTCHARA_ID_HISHO:
            img = A::RESCOM_IMG_EVENTCHARA_HISHO;
            break;
        case EVENTCHARA_ID_AWARD:
            img = A::RESCOM_IMG_EVENTCHARA_AWARD;
            break;
        default:
            break;  // an unknown character keeps the pack's first image
    }
    ComSebFrame(g, seb, img, frame, ox, oy);
}

int32_t SubForm::EventCharaFrame(int32_t anime, int32_t counter) {
    switch (anime) {
        case EVENTCHARA_SEB_MOVE:
            // Four frames of 4 ticks each: counter 25 gives 25 % 16 = 9, and 9 / 4 is frame 2.
            return (counter % 16) / 4;
        case EVENTCHARA_SEB_OVATION:
            return (counter % 6) / 3;
        case EVENTCHARA_SEB_CHEER:
        case EVENTCHARA_SEB_GLAD:
            return (counter % 12) / 6;
        case EVENTCHARA_SEB_SAD: {
            // The table is read as rising end times of the steps, and its last entry is the length
            // of the whole cycle. That entry must not be zero, because it is the divisor.
            const int32_t t = counter % EVENTCHARA_ANIME_SAD.back();
            size_t i = EVENTCHARA_ANIME_SAD.size() - 1;
            // The first end time above t marks the current step. With end times of 10, 14 and 18,
            // for example, t = 12 falls into step 1. As t is below the last entry, the search ends
            // inside the table.
            for (size_t k = 0; k < EVENTCHARA_ANIME_SAD.size(); ++k) {
                if (t < EVENTCHARA_ANIME_SAD[k]) {
                    i = k;
                    break;
                }
            }
            // Step 0 holds frame 0, and the later steps alternate between frames 1 and 2, so the
            // pose runs 0, 1, 2, 1, 2 and then starts again.
            return i == 0 ? 0 : (i % 2 == 1 ? 1 : 2);
        }
        default:
            return 0;
    }
}

void SubForm::Draw_eventChara(ScreenGraphics& g, int32_t x, int32_t y, int32_t id, int32_t anime,
                              int32_t direct, int32_t frame) {
    // The frame parameter is a running counter here, turned into a real frame by EventCharaFrame.
    // Callers that already know the frame use Draw_eventCharaFrame.
    Draw_eventCharaFrame(g, x, y, id, anime, direct, EventCharaFrame(anime, frame));
}

void SubForm::Draw_eventCharaClip(ScreenGraphics& g, int32_t ox, int32_t oy, int32_t id, int32_t direct,
                                  int32_t clipW, int32_t clipH) {
    g.PushClip(ox, oy, clipW, clipH);
    // The figure stands in the first frame of its walk, centred across the clip. Its anchor stays
    // 28 below the top whatever clipH is, so a lower clip hides the legs and keeps the head.
    Draw_eventCharaFrame(g, ox + clipW / 2, oy + 28, id, EVENTCHARA_SEB_MOVE, direct, 0);
    g.PopClip();
}

int32_t SubForm::SpCharaFrame(int32_t id, int32_t anime, int32_t direct, int32_t counter) {
    // Both offsets move in steps of two because the direction is added to them, leaving room for a
    // pair of directions in each step. glad swaps between 4 and 6 every 4 ticks, sad between 0 and
    // 2 every 6. Direction 1 at counter 5 gives glad frame 1 + 6 = 7.
    const int32_t glad = 4 + 2 * ((counter % 8) / 4);
    const int32_t sad = 2 * ((counter % 12) / 6);
    switch (id) {
        case SPCHARA_ID_HISHO2:
        case SPCHARA_ID_PRESIDENT:
            if (anime == SPCHARA_SEB_GLAD) return direct + glad;
            if (anime == SPCHARA_SEB_SAD) return direct + sad;
            if (anime == SPCHARA_SEB_PASS) return direct + 8;
            return direct;
        case SPCHARA_ID_PUMPKIN:
        case SPCHARA_ID_HISHO:
        case SPCHARA_ID_AWARD:
            return direct;
        case SPCHARA_ID_MINI_AWARD: {
            if (anime == SPCHARA_SEB_LEFTMOVE) {
                // The walk takes 16 ticks: the plain frame for 0 to 3, plus 8 for 4 to 7, the
                // plain frame again for 8 to 11, then plus 10 for 12 to 15.
                const int32_t t = counter % 16;
                return direct + (t >= 4 && t <= 7 ? 8 : t >= 12 ? 10 : 0);
            }
            if (anime == SPCHARA_SEB_PASS) return direct + 2;
            if (anime == SPCHARA_SEB_GLAD) return direct + glad;
            return direct;
        }
        case SPCHARA_ID_MINI_HISHO:
            // The two small figures below have one fixed frame per pose, so direction and counter
            // play no part for them.
            return anime == SPCHARA_SEB_TATI   ? 3
                   : anime == SPCHARA_SEB_GLAD ? 5
                   : anime == SPCHARA_SEB_SAD  ? 7
                                               : 0;
        case SPCHARA_ID_MINI_PRESIDENT:
            return anime == SPCHARA_SEB_TATI   ? 2
                   : anime == SPCHARA_SEB_GLAD ? 4
                   : anime == SPCHARA_SEB_SAD  ? 6
                                               : 0;
        case SPCHARA_ID_TM_PRESENTER:
            if (anime == SPCHARA_SEB_GLAD) return direct + glad;
            // The presenter reuses the sad offsets for its TATI pose, so it alternates between two
            // frames even then.
            if (anime == SPCHARA_SEB_TATI) return direct + sad;
            return direct;
        default:
            return 0;
    }
}

void SubForm::Draw_spChara(ScreenGraphics& g, int32_t x, int32_t y, int32_t id, int32_t anime, int32_t direct,
                           int32_t counter) {
    using A = AppData;
    const int32_t frame = SpCharaFrame(id, anime, direct, counter);
    if (id == SPCHARA_ID_PUMPKIN) {
        ComSebFrame(g, A::RESCOM_SEB_CHARA_PUMPKIN, A::RESCOM_IMG_CHARA_PUMPKIN, frame, x, y);
        return;
    }
    // The presenter is drawn with the pack's whole image list. The characters in the last call of
    // this method take their frame from the same set but from the pack's first image only.
    if (id == SPCHARA_ID_TM_PRESENTER) {
        tfw::Seb* set = ComSeb(A::RESCOM_SEB_MENU);
        if (set != nullptr && Packs().HasFrame(*set, frame))
            g.DrawSebFrame(*set, ScreenPacks::Images(Packs().com), frame, x, y, -1);
        return;
    }
    ComSebFrame(g, A::RESCOM_SEB_MENU, 0, frame, x, y);
}

// ---- Portraits and backdrops ---------------------------------------------------------------------

void SubForm::DrawDisplayPerson(ScreenGraphics& g, int32_t x, int32_t y) {
    // The person is shared by every portrait. It must be set up just before this call, usually by
    // UserData::SetDispPlayerData, or the last one drawn appears again.
    Human& h = UserData::DispHuman();
    h.SetDrawParam(h.faceImg_, h.faceIndex_, h.bodyImg_, h.seb_, h.animeIndex_, h.sebCnt_);
    PeoplePacks people;
    ScreenPainters& p = Painters();
    // All the pointers gathered here are borrowed and used only for this one draw; the painters
    // and the app data keep ownership.
    people.packs = &p.packs_;
    people.sprites = &p.sprites_;
    people.com = p.packs_.com;
    people.clerk = p.packs_.clerk;
    // The guest packs come from the app data, and without it they are simply not filled in. The
    // clerk pack of the painters goes first, with the app data's own as the fallback.
    if (AppData* ad = AppData::Peek()) {
        people.man = ad->resHuman_.get();
        people.woman = ad->resHumanWoman_.get();
        if (people.clerk == nullptr) people.clerk = ad->resClerk_.get();
    }
    DrawHumanBody(g, people, h, x, y, true, false);
    // The next user sets the person again; a raw face and body never counts as a clerk.
    h.charaType_ = 0;
}

void SubForm::Draw_charaClip(ScreenGraphics& g, int32_t x, int32_t y, int32_t faceImg, int32_t bodyImg,
                             int32_t direct, int32_t clipW, int32_t clipH) {
    g.PushClip(x, y, clipW, clipH);
    // This overload takes face and body images directly, without a guest row. It overwrites the
    // shared person, which DrawDisplayPerson reads in the next line.
    UserData::SetDispPlayerData(Human::SEB_H_WALK, faceImg, bodyImg, 0, direct, 0);
    DrawDisplayPerson(g, x + 8, y + 27);
    g.PopClip();
}

void SubForm::Draw_charaBackRect(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h) {
    Draw_charaBackRect(g, x, y, w, h, kPortraitFill, kBackRectEdge);
}

void SubForm::Draw_charaBackRect(ScreenGraphics& g, int32_t x, int32_t y, int32_t /*w*/, int32_t /*h*/,
                                 int32_t fill, int32_t outline) {
    g.SetColor(fill);
    g.FillRect(x, y, kCell, kCell);
    g.SetColor(outline);
    g.DrawRect(x, y, kCell - 1, kCell - 1);
}

// ---- Buttons, cursors, arrows -------------------------------------------------------------------------

void SubForm::Draw_btmMsg_touch(ScreenGraphics& g, const String& text, int32_t x, int32_t y, bool selected,
                                bool cursor, int32_t colour, int32_t index,
                                std::shared_ptr<tfw::surface::TouchOption> option) {
    // A null text is treated as an empty one, so the button keeps a width of 16 and can still be
    // touched.
    const String shown = text.IsNull() ? String(u"") : text;
    // The text gets 8 pixels of room on either side, and x is the centre of the button: a text 40
    // wide at x = 120 gives w = 56 and left = 92.
    const int32_t w = g.StringWidth(shown) + 16;
    const int32_t left = x - w / 2;
    // The highlight is filled before the text is drawn, otherwise it would cover it.
    if (selected) {
        g.SetColor(SC_WINDOW_SELECT);
        g.FillRect(left, y, w, 16);
    }
    // An option passed by the caller replaces the default one entirely, so it has to bring its own
    // margins.
    if (!option)
        option = tfw::surface::TouchOption::Create()->Margin(kButtonMargin, kButtonMargin, kButtonMargin,
                                                             kButtonMargin);
    // The index is merged into the same number as VALUE_SELECT. It must not use that constant's
    // bits, or the receiver could not get it back unchanged. The region is registered whether or
    // not the button is selected.
    g.AddTouch(GameView::ID_DLGSEL, std::array<int32_t, 4>{left, y, w, 16}, GameView::VALUE_SELECT | index,
               std::move(option));
    g.SetColor(colour);
    g.DrawString(shown, x, y + 2, tfw::ui::Graphics::ANCHOR_CENTER | tfw::ui::Graphics::ANCHOR_TOP);
    // The finger is placed from the button's left edge, not from x, so it moves outwards as the
    // text gets longer.
    if (cursor) CurrentFrame(g, AppData::RESCOM_SEB_FINGER_R, left - 4, y + 9);
}

void SubForm::Draw_btmMsg_touch(ScreenGraphics& g, const String& text, int32_t x, int32_t y, bool selected,
                                bool cursor, int32_t colour, int32_t index) {
    Draw_btmMsg_touch(g, text, x, y, selected, cursor, colour, index, nullptr);
}

void SubForm::Draw_btmMsg_touch(ScreenGraphics& g, const String& text, int32_t x, int32_t y, bool selected,
                                bool cursor, int32_t index) {
    Draw_btmMsg_touch(g, text, x, y, selected, cursor, SC_WINDOW_BLACK, index, nullptr);
}

void SubForm::Draw_btmMsg_touch(ScreenGraphics& g, const String& text, int32_t x, int32_t y, int32_t index) {
    // The short form is for a button that stands alone: it is always highlighted and always has
    // the finger.
    Draw_btmMsg_touch(g, text, x, y, true, true, SC_WINDOW_BLACK, index, nullptr);
}

void SubForm::Draw_btmCursor(ScreenGraphics& g, int32_t x, int32_t y, int32_t counter) {
    // A negative counter leaves a negative remainder: still shown.
    if (counter % kBlinkPeriod > kBlinkShown) return;
    ComSebFrame(g, AppData::RESCOM_SEB_ARROW01, AppData::RESCOM_IMG_ARROW01, 0, x, y);
}

void SubForm::Draw_btmCursor(ScreenGraphics& g, int32_t x, int32_t y) const {
    // The window's own frame_ serves as the blink counter, so cursors drawn this way in one window
    // blink together.
    Draw_btmCursor(g, x, y, frame_);
}

void SubForm::Draw_titleBarArrow(ScreenGraphics& g, int32_t w, int32_t h) const {
    tfw::Seb* arrows = ComSeb(AppData::RESCOM_SEB_ARROW02);
    // Both frames are checked before either arrow is added, so the arrows appear as a pair or not
    // at all.
    if (arrows == nullptr || !Packs().HasFrame(*arrows, 3) || !Packs().HasFrame(*arrows, 0)) return;
    // The arrows step 3 pixels outwards for 8 frames out of every 16.
    const int32_t b = frame_ % 16 >= 8 ? 3 : 0;
    // The two x positions add up to 240 for an even w, so they mirror each other around 120. With
    // w = 200 they are 36 and 204, and 33 and 207 in the outward step. Frame 3 belongs to the left
    // key, frame 0 to the right.
    g.AddTouchSeb(GameView::ID_DLGPAGE, 136 - w / 2 - b, 139 - h / 2, *arrows, 3, GameView::KEYID_LEFT,
                  nullptr);
    g.AddTouchSeb(GameView::ID_DLGPAGE, w / 2 + 104 + b, 139 - h / 2, *arrows, 0, GameView::KEYID_RIGHT,
                  nullptr);
}

// ---- Panels and backdrops ------------------------------------------------------------------------

void SubForm::Draw_miniRectWindow(ScreenGraphics& g, int32_t ox, int32_t oy, int32_t w, int32_t h,
                                  int32_t pattern) {
    // The three line colours are packed values, while top and bottom stay as separate red, green
    // and blue parts so that the rows can be mixed part by part.
    struct Colours {
        int32_t edge, light, inner;
        std::array<int32_t, 3> top, bottom;
    };
    static constexpr std::array<Colours, 2> kPatterns{{
        {WindowRgb(122, 85, 12),
         WindowRgb(253, 246, 135),
         WindowRgb(241, 213, 103),
         {244, 255, 203},
         {255, 241, 113}},
        {WindowRgb(116, 87, 19),
         WindowRgb(224, 183, 72),
         WindowRgb(175, 129, 54),
         {252, 255, 232},
         {255, 251, 146}},
    }};
    const bool known = pattern == 0 || pattern == 1;
    const Colours* c = known ? &kPatterns[static_cast<size_t>(pattern)] : nullptr;
    // An unknown pattern sets no edge colours: the edges take whatever colour is current.
    if (c != nullptr) g.SetColor(c->edge);
    // The panel covers the rows oy + 1 to oy + h, one lower than the origin suggests. The side
    // lines start at oy + 2 and end at oy + h - 1, which leaves the four corners open.
    g.FillRect(ox + 1, oy + 1, w - 2, 1);
    g.FillRect(ox + 1, oy + h, w - 2, 1);
    g.FillRect(ox, oy + 2, 1, h - 2);
    g.FillRect(ox + w - 1, oy + 2, 1, h - 2);
    if (c != nullptr) g.SetColor(c->light);
    g.DrawRect(ox + 1, oy + 2, w - 3, h - 3);
    if (c != nullptr) g.SetColor(c->inner);
    g.DrawRect(ox + 2, oy + 3, w - 5, h - 5);
    // The top and bottom lines take three rows each, so h = 20 leaves 14 rows, from oy + 4 to oy +
    // 17. With h of 6 or less the loop does not run.
    const int32_t rows = h - 6;
    for (int32_t i = 0; i < rows; ++i) {
        // Rows run from the top colour to the bottom one; a single row (h = 7) takes the top
        // colour, where the plain rule would divide by zero.
        int32_t rgb[3] = {0, 0, 0};
        // For pattern 0 with h = 20, row 6 has red 244 + 11 * 6 / 13 = 249 and blue 203 - 90 * 6 /
        // 13 = 162. The product comes before the division, as whole numbers would otherwise lose
        // the fraction. An unknown pattern leaves the rows black.
        if (c != nullptr)
            for (size_t k = 0; k < 3; ++k)
                rgb[k] = rows == 1 ? c->top[k] : c->top[k] + (c->bottom[k] - c->top[k]) * i / (h - 7);
        g.SetColor(rgb[0], rgb[1], rgb[2]);
        g.FillRect(ox + 3, oy + 4 + i, w - 6, 1);
    }
}

void SubForm::Draw_blackBack(ScreenGraphics& g, int32_t ox, int32_t oy, int32_t w, int32_t h, bool edge) {
    constexpr int32_t kTile = 8;
    // The columns below run up to and including w / 8, so they reach past the right edge: w = 20
    // draws 24 pixels. The clip cuts off the rest.
    g.PushClip(ox, oy, w, h);
    if (tfw::Image* tile = ComImage(AppData::RESCOM_IMG_WND_GDAY_BG)) {
        for (int32_t i = 0; i <= w / kTile; ++i) {
            int32_t done = 0;
            do {
                // The last piece of a column is shortened to fit: h = 20 gives 8, 8 and 4. The
                // lower limit of 1 keeps the piece's height positive when h is zero or less, since
                // the loop body runs once in any case.
                const int32_t piece = std::max(1, std::min(kTile, h - done));
                g.DrawImage(*tile, ox + kTile * i, oy + done, 0, 0, kTile, piece);
                done += piece;
            } while (done < h);
        }
    }
    // The edge is drawn without the clip and without needing the tile, so it appears even if the
    // background picture is missing.
    g.PopClip();
    if (!edge) return;
    g.SetColor(0, 51, 51);
    g.DrawRect(ox, oy, w - 1, h - 1);
    g.SetColor(141, 162, 203);
    g.DrawRect(ox + 1, oy + 1, w - 3, h - 3);
    g.SetColor(255, 255, 255);
    // The white lines go over the left and top sides of the inner rectangle just drawn, so they
    // must come after it. This gives the panel a lit upper left side.
    g.DrawLine(ox + 1, oy + 1, ox + 1, oy + h - 3);
    g.DrawLine(ox + 1, oy + 1, ox + w - 3, oy + 1);
}

void SubForm::Draw_gradation(ScreenGraphics& g, int32_t leftX, int32_t rightX, int32_t topY, int32_t btmY,
                             int32_t topR, int32_t topG, int32_t topB, int32_t btmR, int32_t btmG,
                             int32_t btmB) {
    const auto l = static_cast<float>(leftX), r = static_cast<float>(rightX);
    const auto t = static_cast<float>(topY), b = static_cast<float>(btmY);
    // The corners run clockwise from the top left, each as x, y and a zero depth. The colours
    // below must keep this order: the first two belong to the top edge, the last two to the
    // bottom.
    const std::array<float, 12> vertices{l, t, 0, r, t, 0, r, b, 0, l, b, 0};
    const int32_t top = WindowRgb(topR, topG, topB), bottom = WindowRgb(btmR, btmG, btmB);
    const std::array<int32_t, 4> colours{top, top, bottom, bottom};
    // Two triangles share the diagonal from corner 0 to corner 2 and together fill the rectangle.
    static constexpr std::array<int32_t, 6> kTriangles{0, 2, 3, 0, 1, 2};
    g.DrawPolygons(vertices, colours, kTriangles);
}

namespace {

/// Map chips drawn now into the window's own graphics, from the shared painters' map-chip pack.
class WindowChipTarget final : public MapchipDrawTarget {
public:
    // Only a reference is kept, so the graphics must outlive the target. DrawMapchip ensures this
    // by making the target a local object.
    explicit WindowChipTarget(ScreenGraphics& g) : g_(g) {}
    // The graphics passed in is ignored and the window's own is used, so the chip lands in the
    // same drawing as the rest of the window.
    void DrawFrame(tfw::ui::Graphics& /*g*/, int32_t seb, int32_t frame, int32_t x, int32_t y) override {
        ScreenPacks& packs = Packs();
        tfw::Seb* set = packs.Seb(packs.mapChip, seb);
        if (set == nullptr || !packs.HasFrame(*set, frame)) return;
        g_.DrawSebFrame(*set, ScreenPacks::Images(packs.mapChip), frame, x, y, -1);
    }
    // Objects that a chip would add to the scene are dropped, as a window shows only the frames
    // drawn directly.
    void InsertGameObject(const MapObjectEntry& /*entry*/) override {}

private:
    ScreenGraphics& g_;
};

}  // namespace

void SubForm::DrawMapchip(ScreenGraphics& g, int32_t x, int32_t y, int32_t frame, const MapchipData& row,
                          const int32_t* disp) {
    // The target must be declared before the binding. Locals are destroyed in reverse order, so
    // the binding ends while the target it refers to still exists.
    WindowChipTarget target(g);
    ScopedMapchipDrawTarget bound(target);
    // The row's drawing asks for a platform graphics it never draws on here.
    std::unique_ptr<tfw::ui::Graphics> scratch;
    // Draw_mapchip takes a reference and so needs a real object. If the window's graphics has no
    // native one, a scratch object stands in; it is held outside the if block so that it lives
    // until the call is over.
    tfw::ui::Graphics* native = g.Native();
    if (native == nullptr) {
        scratch = std::make_unique<tfw::ui::Graphics>(static_cast<tfw::Image*>(nullptr), nullptr);
        native = scratch.get();
    }
    MapchipData::Draw_mapchip(*native, x, y, frame, row, MapchipData::DISPMODE_NOW, disp, 0);
}

void SubForm::DrawMapchip2(ScreenGraphics& g, int32_t centreX, int32_t y, int32_t id, int32_t frame,
                           const int32_t* disp) {
    const RowList<MapchipData>* rows = GameTables::Current().mapchipData_;
    // The id is checked for range before the entry is read, and an empty entry counts as missing.
    // In either case nothing is drawn.
    if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size() ||
        !(*rows)[static_cast<size_t>(id)])
        return;
    // DrawMapchip expects a left origin, so the centre is moved by 30: a centre of 120 gives x =
    // 90.
    DrawMapchip(g, centreX - 30, y, frame, *(*rows)[static_cast<size_t>(id)], disp);
}

void SubForm::Draw_btmBar03_back(ScreenGraphics& g, int32_t ox, int32_t oy, int32_t w) {
    tfw::Image* bar = ComImage(AppData::RESCOM_IMG_BTMBAR03);
    if (bar == nullptr) return;
    // Each piece is described by u, v, width and height in the bar image, in the order left end,
    // middle, right end.
    const auto& left = btmBar03Info[0];
    const auto& middle = btmBar03Info[1];
    const auto& right = btmBar03Info[2];
    g.DrawImage(*bar, ox, oy, left[0], left[1], left[2], left[3]);
    g.DrawImage(*bar, ox + w - right[2], oy, right[0], right[1], right[2], right[3]);
    // The room between the two ends is filled with copies of the middle piece, the last one cut to
    // fit. With a middle 10 wide, a span of 25 gives 10, 10 and 5. If w is no more than both ends
    // together, the loop does not run and only the ends are drawn.
    const int32_t span = w - left[2] - right[2];
    for (int32_t done = 0; done < span; done += middle[2])
        g.DrawImage(*bar, ox + left[2] + done, oy, middle[0], middle[1], std::min(middle[2], span - done),
                    middle[3]);
}

}  // namespace game
