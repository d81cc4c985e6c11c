// The window family of the build window (type 20), the game-recycling window (21) and the
// special-corner windows (30 to 33): their position and timing tables at the top, then set-up,
// step and drawing per type.
#include <algorithm>

#include "app/Canvas.h"
#include "app/TouchEvent.h"
#include "app/TouchOption.h"
#include "draw/Graphics.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GenerationData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/SpCornerData.h"
#include "resources/Image.h"
#include "resources/Seb.h"
#include "screen/GameForm.h"
#include "screen/GameView.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "screen/TouchEffect.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "store/GameMachine.h"
#include "store/HumanWorld.h"
#include "store/SpCornerMap.h"
#include "store/UserData.h"
#include "windows/SubForm.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace game {

using tfw::String;
using BGD = BaseGameData;

namespace {

// ---- Build window (20) --------------------------------------------------------------------------
/// The panel's top-left on the screen: centred on the game view (240 x 216 under the top bar).
constexpr int32_t kBuildX0 = 240 / 2 - 87, kBuildY0 = (216 + 24) / 2 - 104;
// A cell is 81 x 55, two to a row, so three visible rows show six entries. Tabs are 54 wide at a
// step of 57, which leaves 3 pixels between them.
constexpr int32_t kCellW = 81, kCellH = 55, kTabStep = 57, kTabW = 54, kVisibleRows = 3;
/// The list entries that are not titles.
constexpr int32_t kEntryFiller = -99;
// The position here is the tab number: the same 0 to 2 indexes buildList_, the tab icons and
// UserData::isBuildNew, so the order must match in each of them.
constexpr const char16_t* kTabLabels[3] = {u"設備", u"ﾋﾞﾃﾞｵ", u"体感"};
// The playHow_ values that Draw_buildBottomBar tells apart when it picks a balloon.
constexpr int32_t kPlayHowMedalExchange = 3, kPlayHowObj = 5, kPlayHowView = 6, kPlayHowObjEat = 7;

// ---- Game recycling (21) ------------------------------------------------------------------------
constexpr int32_t kRecycleSmokeX = 70, kRecycleSmokeY = 121;

// ---- Special corners (30-33) ---------------------------------------------------------------------
constexpr int32_t kCornerRows = 5, kCornerRowH = 22;
constexpr int32_t kDiscoverJingle = 14;
/// (cell width, gap) of a corner page's machine row, by the number of machines.
constexpr std::array<std::array<int32_t, 2>, 5> kCornerLayout{
    {{120, 0}, {120, 0}, {97, 2}, {64, 2}, {47, 2}}};

constexpr int32_t kLeftTop = tfw::ui::Graphics::ANCHOR_LEFT | tfw::ui::Graphics::ANCHOR_TOP;
constexpr int32_t kCentreTop = tfw::ui::Graphics::ANCHOR_CENTER | tfw::ui::Graphics::ANCHOR_TOP;
constexpr int32_t kRightTop = tfw::ui::Graphics::ANCHOR_RIGHT | tfw::ui::Graphics::ANCHOR_TOP;

// The cast answers null when the form is missing or is no GameForm, so callers test the result
// before they use it.
GameForm* Screen(AppData* ad) {
    return ad != nullptr ? dynamic_cast<GameForm*>(ad->frmGame_.get()) : nullptr;
}

// A missing save reads as 0, so the player then counts as having no money.
int64_t Money(AppData* ad) {
    return ad != nullptr && ad->save_ && ad->save_->lngs ? ad->save_->lngs->at(AppData::SAVEL_MONEY) : 0;
}

/// The facility type of a title, or null for a title the tables do not know.
BaseGameData* KindOf(const GameData* title) {
    if (title == nullptr) return nullptr;
    // An unknown type is reported by an exception; turned into null here, one such title is
    // skipped by the list and the drawing and does not end the whole window.
    try {
        return &title->GetBaseGameData();
    } catch (const std::exception&) {
        return nullptr;
    }
}

tfw::Image* ComImage(int32_t index) {
    ScreenPacks& p = SubForm::Painters().packs_;
    return p.Image(p.com, index);
}

void ComImageAt(ScreenGraphics& g, int32_t index, int32_t x, int32_t y) {
    if (tfw::Image* image = ComImage(index)) g.DrawImage(*image, x, y);
}

void ComSeb(ScreenGraphics& g, int32_t seb, int32_t img, int32_t frame, int32_t x, int32_t y) {
    ScreenPainters& p = SubForm::Painters();
    tfw::Seb* set = p.packs_.Seb(p.packs_.com, seb);
    // A missing set or a frame the set lacks draws nothing, so callers may pass a frame without
    // asking first.
    if (set == nullptr || !p.packs_.HasFrame(*set, frame)) return;
    p.sprites_.DrawSeb(g, x, y, set, ComImage(img), frame);
}

void Finger(ScreenGraphics& g, int32_t x, int32_t y) {
    ScreenPacks& p = SubForm::Painters().packs_;
    tfw::Seb* set = p.Seb(p.com, AppData::RESCOM_SEB_FINGER_R);
    // Shows the frame the shared set stands at. Nothing here moves it on, so fingers drawn in the
    // same pass are in the same phase.
    if (set == nullptr || !p.HasFrame(*set, set->GetCurrentFrame())) return;
    g.DrawSebFrame(*set, ScreenPacks::Images(p.com), set->GetCurrentFrame(), x, y, -1);
}

/// The drawing interface's outline of w x h, which covers w + 1 by h + 1 pixels (the cursor's bars
/// close around its outer outline so).
void Outline(ScreenGraphics& g, int32_t colour, int32_t x, int32_t y, int32_t w, int32_t h) {
    // The colour stays set after the call. The cursor bars in Draw_buildWindow rely on that: they
    // fill with the colour of the outline drawn just before them.
    g.SetColor(colour);
    g.DrawRect(x, y, w, h);
}

void Fill(ScreenGraphics& g, int32_t colour, int32_t x, int32_t y, int32_t w, int32_t h) {
    g.SetColor(colour);
    g.FillRect(x, y, w, h);
}

const MapchipData* ChipRow(int32_t id) {
    const RowList<MapchipData>* rows = GameTables::Current().mapchipData_;
    // The id is used as the row's position. Negative ids, such as the -1 that stands for no pair,
    // and ids past the end answer null.
    if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size()) return nullptr;
    return (*rows)[static_cast<size_t>(id)].get();
}

BaseGameData* KindRow(int32_t index) {
    RowList<BaseGameData>* rows = GameTables::Current().baseGameData_;
    // Corner tenant lists use -1 for an empty slot, which comes out here as null like an index
    // past the end.
    if (rows == nullptr || index < 0 || static_cast<size_t>(index) >= rows->size()) return nullptr;
    return (*rows)[static_cast<size_t>(index)].get();
}

/// The number of map cells showing the facility's chip or its paired chip.
int32_t RoadCells(const BaseGameData& kind) {
    AppData* ad = AppData::Peek();
    GameForm* screen = Screen(ad);
    Map* map = screen != nullptr && screen->World() != nullptr ? screen->World()->GetMap() : nullptr;
    if (map == nullptr) return 0;
    const MapchipData* chip = ChipRow(kind.mapchipDataId_);
    const int32_t pair = chip != nullptr ? chip->buildMathDataId_ : -1;
    int32_t n = 0;
    // Goes over the whole map on each call. A cell counts once even if both tests hold, and the
    // pair >= 0 test keeps a missing pair (-1) from matching cells whose own id is -1.
    for (int32_t y = 0; y < map->Height(); ++y)
        for (int32_t x = 0; x < map->Width(); ++x)
            if (const Mapchip* c = map->GetMapchip(x, y))
                if (c->mapchipDataId_ == kind.mapchipDataId_ || (pair >= 0 && c->mapchipDataId_ == pair)) ++n;
    return n;
}

/// What the window's balloons ask of the painters: the window's icons and texts.
class BalloonHooks final : public PainterHooks {
public:
    // The overrides hand on to static functions of SubForm, so the object has no state and can
    // live on the stack for one balloon.
    tfw::String LT(const tfw::String& text, const tfw::String& args) override {
        return SubForm::LT(text, args);
    }
    bool English() override { return SubForm::En(); }
    void DrawIcon(ScreenGraphics& g, int32_t x, int32_t y, int32_t mode, int32_t index) override {
        SubForm::Draw_icon(g, x, y, mode, index);
    }
};

// Counts from the machine list at the moment of drawing, comparing uids, and does not use
// buildNumInStore_, which is only as fresh as the last CreateBuldList.
int32_t MachinesOf(const GameData& title) {
    int32_t n = 0;
    for (GameMachine* m : UserData::GetInstance()->gameMachineList_.List())
        if (m != nullptr && m->GetGameData() != nullptr && m->GetGameData()->uid_ == title.uid_) ++n;
    return n;
}

}  // namespace

// ---- Set-up ------------------------------------------------------------------------------------------

bool SubForm::InitBuild() {
    // Every branch answers true, also InitSpCorner when it finds no corner and closes the window
    // itself. apdat_ and udat_ must be set by now, as the branches use them without a test.
    switch (type_) {
        case TYPE_BUILD:
            if (!apdat_->CheckAlreadyEvent(EVENT_INIT_BUILD_WINDOW))
                apdat_->ExecEvent(EVENT_INIT_BUILD_WINDOW, String(), nullptr);
            udat_->SetIsExistBuildNew();
            CreateBuldList();
            return true;
        case TYPE_DESTRUCT_DEVELGAME:
            // Starts on the question (page_ 0) with the yes button chosen; page_ 1 is the
            // animation that UpdateRecycle switches to.
            select_ = 0;
            page_ = 0;
            apdat_->ExecEvent(EVENT_RECYCLE_WINDOW, gameData_ != nullptr ? gameData_->name_ : String(u""),
                              nullptr);
            return true;
        case TYPE_INFO_SPCORNER_TOP:
        case TYPE_INFO_SPCORNER_DICTIONARY:
        case TYPE_INFO_SPCORNER_CONFIRM:
        case TYPE_INFO_SPCORNER_DISCOVER:
            return InitSpCorner();
        default:
            return true;
    }
}

// Sorts the buildable titles into three tabs. An entry of 0 or more is an index into titles_, so
// the lists go stale when titles_ is reordered or shortened. Tools and fillers share the lists and
// are told apart by their negative ids, which BuildTitle answers with null.
void SubForm::CreateBuldList() {
    buildList_.assign(3, {});
    const auto& titles = udat_->titles_;
    for (size_t i = 0; i < titles.size(); ++i) {
        const GameData* title = titles[i].get();
        const BaseGameData* kind = KindOf(title);
        // The null test has to come first, since the tests after it read through kind.
        if (kind == nullptr || kind->state_ == 0 || !kind->Check(BGD::FLAG_BUILDABLE) ||
            title->IsLocationTestGameData())
            continue;
        // A tab number outside the three tabs lands in the nearest one, -1 in tab 0 and 5 in tab
        // 2, which keeps the index below in range.
        const int32_t tab = std::clamp(kind->buildTabType_, 0, 2);
        buildList_[static_cast<size_t>(tab)].push_back(static_cast<int32_t>(i));
    }
    // The tools follow the first facility; an empty first tab takes them first.
    auto& facilities = buildList_[0];
    // With titles 7 and 9 the list becomes 7, destruct, 9. The min gives position 0 for an empty
    // list, where a fixed 1 would insert past the end.
    facilities.insert(facilities.begin() + std::min<size_t>(1, facilities.size()), BGD::TENANTID_DESTRUCT);
    // The list holds at least the destruct entry by now, so move lands right behind it: 7,
    // destruct, move, 9, or just destruct, move when there is no facility.
    if (udat_->ChEventFlg(UserData::EVENTFLG_MOVETENANT))
        facilities.insert(facilities.begin() + std::min<size_t>(2, facilities.size()), BGD::TENANTID_MOVE);
    // The counts live on the titles and outlast the window, so they go back to zero first;
    // otherwise each opening would add the same machines again.
    for (const auto& title : titles)
        if (title) title->buildNumInStore_ = 0;
    for (GameMachine* m : udat_->gameMachineList_.List())
        if (m != nullptr && m->GetGameData() != nullptr) ++m->GetGameData()->buildNumInStore_;
    for (auto& tab : buildList_) {
        // The cursor steps by 2 modulo the size and the scroll bar counts size / 2 rows, so the
        // size must be even, or wrapping would change the column. Six entries fill the visible
        // rows. An empty tab ends at 6, one with 3 goes to 4 and then 6, one with 7 to 8.
        if (tab.empty()) tab.push_back(kEntryFiller);
        if (tab.size() % 2 == 1) tab.push_back(kEntryFiller);
        while (tab.size() <= 5)
            tab.push_back(kEntryFiller);
    }
}

// A page or position out of range reads as a filler, so callers can pass select_ without checking
// it, also one written by a touch.
int32_t SubForm::BuildEntry(int32_t position) const {
    if (page_ < 0 || static_cast<size_t>(page_) >= buildList_.size()) return kEntryFiller;
    const auto& tab = buildList_[static_cast<size_t>(page_)];
    return position >= 0 && static_cast<size_t>(position) < tab.size() ? tab[static_cast<size_t>(position)]
                                                                       : kEntryFiller;
}

// Null for tools, fillers and indices past the end. The pointer is borrowed from titles_ and must
// not be kept past a removal.
GameData* SubForm::BuildTitle(int32_t entry) const {
    if (entry < 0 || udat_ == nullptr || static_cast<size_t>(entry) >= udat_->titles_.size()) return nullptr;
    return udat_->titles_[static_cast<size_t>(entry)].get();
}

// ---- Steps -------------------------------------------------------------------------------------------

SubForm::StepEnd SubForm::UpdateBuild() {
    switch (type_) {
        case TYPE_BUILD:
            return UpdateBuildWindow();
        case TYPE_DESTRUCT_DEVELGAME:
            return UpdateRecycle();
        case TYPE_INFO_SPCORNER_TOP:
            return UpdateSpCornerTop();
        case TYPE_INFO_SPCORNER_DICTIONARY:
        case TYPE_INFO_SPCORNER_CONFIRM:
        case TYPE_INFO_SPCORNER_DISCOVER:
            return UpdateSpCornerPage();
        default:
            return StepEnd::Finished;
    }
}

SubForm::StepEnd SubForm::UpdateBuildWindow() {
    FormManager::GetInstance()->DrawAllForms();
    // Read before the keys, so the labels fit the cursor as the step found it; after a move the
    // info label follows one step later.
    const int32_t entry = BuildEntry(select_);
    const auto& labels = AppData::softLabels_();
    SetSoftLabel(labels.at(entry >= 0 ? AppData::SOFT_INFO : AppData::SOFT_NONE),
                 labels.at(AppData::SOFT_MODORU), String(u""), String(u""));
    // No key is read until frame_ has reached 3. Draw_buildWindow counts it up by one per drawing,
    // so the window is on the screen before it reacts.
    if (frame_ <= 2) return StepEnd::Finished;

    // page_ must be 0 to 2, or at() throws. CreateBuldList pads each tab to an even size of at
    // least 6, so the modulo below does not meet zero.
    const int32_t n = static_cast<int32_t>(buildList_.at(static_cast<size_t>(page_)).size());
    const int32_t pageBefore = page_;
    bool fromLeft = false;
    // Moves one row and wraps within the column: with n = 8, up from 1 gives (8 + 1 - 2) % 8 = 7,
    // still the right column.
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_UP)) select_ = (n + select_ - 2) % n;
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) select_ = (select_ + 2) % n;
    // Inside a row the key moves the cursor; from the left column it turns to the tab before,
    // where tab 0 goes to (0 + 2) % 3 = 2.
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_LEFT)) {
        if (select_ % 2 == 1) {
            --select_;
        } else {
            page_ = (page_ + 2) % 3;
            fromLeft = true;
        }
    }
    // The mirror of the left key: only from the right column does it turn the tab, and tab 2 goes
    // on to (2 + 1) % 3 = 0.
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) {
        if (select_ % 2 == 0) {
            ++select_;
        } else {
            page_ = (page_ + 1) % 3;
            fromLeft = false;
        }
    }
    // The cursor enters a new tab on the side it came from: by the left key at 1, the top right
    // cell, by the right key at 0. The scroll goes back too, as the old row may not exist in the
    // new tab.
    if (page_ != pageBefore) {
        scrollValue_ = 0;
        select_ = fromLeft ? 1 : 0;
    }
    // Pulls the visible rows after the cursor. With scrollValue_ 1 and the cursor on row 5, 5 >= 1
    // + 3 holds and the scroll becomes 5 - 2 = 3, showing rows 3 to 5.
    const int32_t row = select_ / 2;
    if (row < scrollValue_) scrollValue_ = row;
    if (row >= scrollValue_ + kVisibleRows) scrollValue_ = row - (kVisibleRows - 1);

    // Looked up again, because the keys may have moved select_ or page_ since `entry` was read.
    const int32_t chosen = BuildEntry(select_);
    GameForm* screen = Screen(apdat_);
    if (ConfirmPressed() && chosen != kEntryFiller) {
        // Tested before anything else happens: without the money the step ends with neither
        // RefreshNewGameData run nor the move started.
        if (chosen == BGD::TENANTID_MOVE && Money(apdat_) < BGD::COST_MOVE) {
            apdat_->ExecEvent(EVENT_NONE_MONEY, String(), nullptr);
            return StepEnd::Unfinished;
        }
        // Run when something is chosen and when the player goes back, but not when the info window
        // is opened on top, since this window then stays.
        udat_->RefreshNewGameData();
        if (chosen == BGD::TENANTID_DESTRUCT || chosen == BGD::TENANTID_MOVE) {
            if (screen != nullptr) {
                if (chosen == BGD::TENANTID_DESTRUCT) {
                    screen->StartDestruct();
                } else {
                    screen->StartMove();
                }
            }
            // This branch does not pop the window; it makes the game form the current one.
            if (formMan_ != nullptr && apdat_->frmGame_) formMan_->ChangeCurrentForm(apdat_->frmGame_, false);
            // The select that chose is spent: the screen must not take it as its own.
            canvas_->ClearKeyBuffer();
            return StepEnd::Early;
        }
        // The result is not needed: whether the screen accepted the title or refused it, the step
        // ends here.
        if (GameData* title = BuildTitle(chosen)) Proc_changeBuildState(*title, chosen);
        return StepEnd::Early;
    }
    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        udat_->RefreshNewGameData();
        Pop();
        return StepEnd::Early;
    }
    // Entries below 0 are tools and fillers and have nothing to show, which is also why the label
    // above is SOFT_NONE for them.
    if (chosen >= 0 && apdat_->IsPushSoftLabel(AppData::SOFT_INFO, 0)) {
        if (GameData* title = BuildTitle(chosen)) {
            // The new window gets its title and type before Push, so they are in place from its
            // first step on.
            auto info = std::make_shared<SubForm>(TYPE_TENANT_INFO_NEWVER);
            info->baseGameData_ = KindOf(title);
            info->gameData_ = title;
            info->isConfirm_ = true;
            apdat_->Push(info);
        }
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

bool SubForm::Proc_changeBuildState(GameData& gameData, int32_t buildGameDataIndex) {
    GameForm* screen = Screen(apdat_);
    // Without a game form there is nothing to build in; false leaves this window and the key
    // buffer as they were.
    if (screen == nullptr) return false;
    // The screen refuses a developed title out of stock (its event tells why); the window stays.
    if (!screen->StartBuild(gameData, buildGameDataIndex)) return false;
    // As with the tools, the confirming press must not reach the screen, where it could count as
    // the first placement. This comes only after StartBuild has agreed.
    canvas_->ClearKeyBuffer();
    apdat_->Push(std::make_shared<SubForm>(TYPE_CHANGE_MAINFORM));
    return true;
}

bool SubForm::OnTouchEvent(const tfw::surface::TouchEvent& e) {
    // Handles touches on the build window's arrows and tabs and answers false for them; other
    // events get true and are left to the caller.
    if (type_ != TYPE_BUILD || !e.component) return true;
    using tfw::surface::TouchEvent;
    const auto& c = *e.component;
    int32_t tab = -1;
    int32_t effect = TouchEffect::ID_BUILDTAB;
    int32_t texture = 0;
    if (e.type == TouchEvent::TYPE_CLICK && c.id == GameView::ID_ARROW) {
        // The arrows go round like the keys: from tab 0, left gives tab 2 and right gives tab 1.
        const bool left = c.value == GameView::KEYID_LEFT;
        tab = left ? (page_ + 2) % 3 : (page_ + 1) % 3;
        effect = TouchEffect::ID_BUTTON;
        texture = left ? GameView::TEX_LEFT_ARW_L : GameView::TEX_RIGHT_ARW_L;
    } else if ((e.type == TouchEvent::TYPE_UP || e.type == TouchEvent::TYPE_ENTER) &&
               c.id == GameView::ID_DLGSEL && (c.value & 0xFFFF0000) == GameView::VALUE_BUILDCATEGORY) {
        // The low 16 bits are the tab number that Draw_buildWindow put beside VALUE_BUILDCATEGORY.
        // If an enter has already turned to the tab, the up that follows on it ends here, so the
        // page is not reset again and no second effect is added.
        tab = c.value & 0xFFFF;
        if (tab == page_ || tab > 2) return false;
    } else {
        return true;
    }
    // Unlike the left key, a touch starts in the top left cell whichever way the tab was turned.
    page_ = tab;
    scrollValue_ = 0;
    select_ = 0;
    if (GameView* view = GameView::Existing()) {
        // AddEffect runs for tabs and arrows alike, but may answer null. Only an arrow's effect
        // gets a sideways speed, -10 for the left one and 10 for the right one.
        if (TouchEffect* fx = view->AddEffect(effect, static_cast<float>(c.x), static_cast<float>(c.y),
                                              texture, e.component.get());
            fx != nullptr && effect == TouchEffect::ID_BUTTON)
            fx->vx_ = texture == GameView::TEX_LEFT_ARW_L ? -10.0f : 10.0f;
    }
    return false;
}

SubForm::StepEnd SubForm::UpdateRecycle() {
    const bool confirm = ConfirmPressed();
    // Page 0 asks, page 1 plays the animation and recycles at its end. result_ becomes 0 only
    // after Recycle; each way out without it sets 1.
    if (page_ == 0) {
        // With two buttons both keys do the same: 0 becomes 1 and 1 becomes 0.
        if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_LEFT) || canvas_->CheckKeyRepeat(tfw::Canvas::KEY_RIGHT))
            select_ = (select_ + 1) % 2;
        if (confirm) {
            if (select_ == 0) {
                // frame_ starts again at 0 so that the times in ANIME_RECYCLE count from the yes
                // and not from the opening of the window.
                page_ = 1;
                frame_ = 0;
                return StepEnd::Early;
            }
            result_ = 1;
            Pop();
            return StepEnd::Early;
        }
        if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
            result_ = 1;
            Pop();
            return StepEnd::Early;
        }
        return StepEnd::Finished;
    }
    const BaseGameData* kind = KindOf(gameData_);
    const auto& t = ANIME_RECYCLE;
    // The sounds wait for one frame past a mark. A confirm that skips ahead sets frame_ to the
    // mark itself, so the frame after it still sets off the sound and the effect.
    if (frame_ == t[0] + 1) {
        apdat_->PlaySe(RESSOUND_SND_SE_07);
    } else if (frame_ == t[1] + 1) {
        // Only shown here; the points are added in Recycle, which asks the same function, so
        // picture and result agree.
        const int32_t points = gameData_ != nullptr ? gameData_->GetGameRecycleGenrePoint() : 0;
        AddEffectVStop(EFID_GETVALUE_ICON, 72, 109, 0, ICON_GENRE, kind != nullptr ? kind->icon_ : 0, points,
                       9);
        apdat_->PlaySe(RESSOUND_SND_SE_KIRAN2);
    }
    // Each press jumps to the next mark and does not end the animation at once. Only a press at or
    // after the last mark recycles.
    if (confirm) {
        if (frame_ < t[0]) {
            frame_ = t[0];
        } else if (frame_ < t[1]) {
            frame_ = t[1];
        } else if (frame_ < t[2]) {
            frame_ = t[2];
        } else if (frame_ < t.back()) {
            frame_ = t.back();
        } else {
            Recycle();
            result_ = 0;
            Pop();
        }
        return StepEnd::Early;
    }
    // Going back is still possible during the animation, as nothing but sounds and effects has
    // happened before Recycle runs.
    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        result_ = 1;
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

void SubForm::Recycle() {
    // gameData_ is cleared at the end of this method, so a second call returns here and cannot add
    // the points twice.
    if (gameData_ == nullptr) return;
    GameData* title = gameData_;
    // Added while the title still exists, since the amount is asked of the title itself.
    if (BaseGameData* kind = KindOf(title))
        kind->AddDataParam(BGD::DATA_GENREP, title->GetGameRecycleGenrePoint());
    GameForm* screen = Screen(apdat_);
    Map* map = screen != nullptr && screen->World() != nullptr ? screen->World()->GetMap() : nullptr;
    // Last first, so a removal never skips the machine after it.
    auto& machines = udat_->gameMachineList_;
    for (int32_t i = static_cast<int32_t>(machines.Size()) - 1; i >= 0; --i) {
        // The size is read again on each turn, because a removal below shortens the list. If more
        // than one machine went at once, i may lie past the end and is counted down until it fits.
        if (i >= static_cast<int32_t>(machines.Size())) continue;
        GameMachine* m = machines.ElementAt(i);
        if (m == nullptr || m->GetGameData() == nullptr || m->GetGameData()->uid_ != title->uid_) continue;
        // Held in a variable of its own, so the address does not have to be read from the machine
        // during the call that removes it.
        const GameMachine::Address at = m->BaseAddress();
        Mapchip* cell = map != nullptr ? map->GetMapchip(at[0], at[1]) : nullptr;
        if (screen != nullptr) screen->DestructGameMachine(at, m->GetGameData(), cell, true);
    }
    // Cleared before the title is removed, so a later drawing of this window finds null and leaves
    // out the name and the points. The local pointer serves for the last call.
    gameData_ = nullptr;
    udat_->RemoveGameData(title);
}

// ---- Drawing -----------------------------------------------------------------------------------------

void SubForm::DrawBuild(ScreenGraphics& g) {
    switch (type_) {
        case TYPE_BUILD:
            Draw_buildWindow(g);
            break;
        case TYPE_DESTRUCT_DEVELGAME:
            DrawRecycle(g);
            break;
        case TYPE_INFO_SPCORNER_TOP:
            DrawSpCornerTop(g);
            break;
        case TYPE_INFO_SPCORNER_DICTIONARY:
        case TYPE_INFO_SPCORNER_CONFIRM:
        case TYPE_INFO_SPCORNER_DISCOVER:
            DrawSpCornerPage(g);
            break;
        default:
            break;
    }
}

void SubForm::Draw_buildWindow(ScreenGraphics& g) {
    // The drawing counts the frames that UpdateBuildWindow waits for; the cap of 3 is the first
    // value at which it reads keys.
    frame_ = std::min(frame_ + 1, 3);
    // The panel stands centred on the game view and the bar at the screen's foot, wherever the
    // window's own origin lies.
    g.SetOrigin(0, 0);
    // With the constants above this is 120 - 87 = 33 and 120 - 104 = 16.
    const int32_t x0 = kBuildX0, y0 = kBuildY0;
    using tfw::surface::TouchOption;

    // An outline of 175 x 191 covers 176 x 192 pixels, and the second one lies one pixel further
    // in on each side.
    Outline(g, WindowRgb(0, 31, 42), x0, y0, 175, 191);
    Outline(g, WindowRgb(210, 210, 210), x0 + 1, y0 + 1, 173, 189);
    g.SetColor(242, 253, 255);
    g.DrawLine(x0 + 2, y0 + 2, x0 + 2, y0 + 189);
    Fill(g, WindowRgb(255, 255, 255), x0 + 2, y0 + 2, 172, 20);

    for (int32_t t = 0; t < 3; ++t) {
        const int32_t tx = x0 + 5 + kTabStep * t;
        // Frames 0 to 2 are the tabs at rest, by number; frame 3 is the chosen look that the three
        // tabs share.
        ComSeb(g, RESCOM_SEB_BUILDTAB01, RESCOM_IMG_BUILDTAB01, t == page_ ? 3 : t, tx, y0 + 2);
        g.SetColor(t == page_ ? SC_BUILD_TAB_SELECT : SC_BUILD_TAB_NOTSELECT);
        if (En()) g.PushFontSize(10);
        // The label keeps between the tab's icon and its right edge.
        g.DrawStringFit(LT(String(kTabLabels[t])), tx + 17, y0 + 5, kLeftTop, kTabW - 19);
        // Pairs with the push above under the same En() test; the icon drawn next must not find
        // the small font still pushed.
        if (En()) g.PopFont();
        Draw_icon(g, tx + 3, y0 + 4, ICON_BUILD_TAB02, t);
        if (UserData::isBuildNew[static_cast<size_t>(t)]) ComImageAt(g, RESCOM_IMG_WND_NEW, tx, y0 - 6);
    }

    g.SetColor(255, 255, 255);
    g.DrawLine(x0 + 2, y0 + 22, x0 + 173, y0 + 22);
    g.SetColor(210, 210, 210);
    g.DrawLine(x0 + 2, y0 + 21, x0 + 173, y0 + 21);
    Outline(g, WindowRgb(242, 253, 255), x0 + 2, y0 + 22, 165, 167);
    Outline(g, WindowRgb(242, 253, 255), x0 + 3, y0 + 22, 163, 166);
    Fill(g, WindowRgb(238, 253, 255), x0 + 4, y0 + 23, 162, 165);

    const auto& tab = buildList_.at(static_cast<size_t>(page_));
    const int32_t count = static_cast<int32_t>(tab.size());
    auto cellOrigin = [&](int32_t p) {
        // p is the place on the screen, not in the list: p = 3 is the right column of the second
        // row, at x0 + 84 and y0 + 77.
        return std::array<int32_t, 2>{x0 + 3 + kCellW * (p % 2), y0 + 22 + kCellH * (p / 2)};
    };
    for (int32_t p = 0; p < 2 * kVisibleRows; ++p) {
        // From place to list position: with scrollValue_ 2, places 0 to 5 show entries 4 to 9.
        const int32_t e = 2 * scrollValue_ + p;
        if (e >= count) break;
        const auto [X, Y] = cellOrigin(p);
        const int32_t entry = tab[static_cast<size_t>(e)];
        Outline(g, WindowRgb(255, 199, 149), X, Y, kCellW, kCellH);
        if (e == select_) Fill(g, WindowRgb(255, 255, 230), X + 1, Y + 1, 80, 54);
        // The value carries the list position e, not the place p, so it can go into select_ as it
        // is, whatever the scroll. It must stay below 65536, because the kind takes the high 16
        // bits.
        g.AddTouch(
            GameView::ID_SLIST_2LINE, std::array<int32_t, 4>{X, Y, kCellW, kCellH + 1},
            GameView::VALUE_SELECT | e,
            TouchOption::Create(TouchOption::FLAG_MARKER)->Collision(0x40000000)->Margin(30, 30, 0, 0));
        GameData* title = BuildTitle(entry);
        BaseGameData* kind = KindOf(title);
        // The cursor is tested first, so a chosen UFO or medal cell loses its own colour; its
        // icon, drawn further down, still tells the kind.
        int32_t panel = WindowRgb(215, 251, 255);
        if (e == select_) {
            panel = WindowRgb(255, 255, 181);
        } else if (kind != nullptr && kind->GetInfoType() == BGD::INFOTYPE_UFO) {
            panel = WindowRgb(255, 206, 224);
        } else if (kind != nullptr && kind->GetInfoType() == BGD::INFOTYPE_MEDAL) {
            panel = WindowRgb(228, 216, 255);
        }
        Fill(g, panel, X + 7, Y + 2, 68, 52);
        if (title != nullptr && kind != nullptr) {
            if (const MapchipData* chip = ChipRow(kind->mapchipDataId_)) {
                // Where the chip goes in the cell, by layout pattern. The clamp draws an unknown
                // pattern 5 like pattern 2, at 11, 20.
                static constexpr std::array<std::array<int32_t, 2>, 3> kChipAt{{{4, 30}, {12, 28}, {11, 20}}};
                const auto& at = kChipAt[static_cast<size_t>(std::clamp(chip->buildLayoutPattern_, 0, 2))];
                // Keeps a chip larger than the 68 x 52 panel out of the neighbouring cells. It is
                // popped before the mark for new titles is drawn, which starts at X + 3, left of
                // the panel.
                g.PushClip(X + 7, Y + 2, 68, 52);
                DrawMapchip(g, X + at[0], Y + at[1], 0, *chip, nullptr);
                g.PopClip();
            }
            if (title->new_) ComImageAt(g, RESCOM_IMG_WND_NEW, X + 3, Y + 3);
            if (title->IsDevelopGameData()) {
                Painters().numbers_.Draw_multiValue(g, X + 78, Y + 43, title->haveNum_, RESCOM_SEB_NUMBER09,
                                                    NumberPainter::ANCHOR_RIGHT);
                Draw_icon(g, X + 64, Y + 2, ICON_DEVEL, 0);
            }
            if (kind->GetInfoType() == BGD::INFOTYPE_UFO) Draw_icon(g, X + 3, Y + 38, ICON_GAMEROOT, 0);
            if (kind->GetInfoType() == BGD::INFOTYPE_MEDAL) Draw_icon(g, X + 3, Y + 38, ICON_GAMEROOT, 4);
        } else if (entry == BGD::TENANTID_MOVE) {
            ComImageAt(g, RESCOM_IMG_MOVETENANT, X + 9, Y + 6);
            if (udat_->ChEventFlg(UserData::EVENTFLG_MOVETENANT_NEW))
                ComImageAt(g, RESCOM_IMG_WND_NEW, X + 3, Y + 3);
        } else if (entry == BGD::TENANTID_DESTRUCT) {
            ComSeb(g, RESCOM_SEB_CURSOR_RECT00, RESCOM_IMG_CURSOR_RECT00, 1, X + 11, Y + 20);
        }
    }

    // The cells end at x0 + 165 and y0 + 187, so these two strips, from 166 and from 188, border
    // on them without covering the outlines.
    Fill(g, WindowRgb(242, 253, 255), x0 + 166, y0 + 21, 8, 169);
    Fill(g, WindowRgb(242, 253, 255), x0 + 3, y0 + 188, 167, 2);
    // The scroll bar over the rows (its thumb is the game view's).
    if (tfw::ui::Graphics* native = g.Native(); native != nullptr && GameView::Existing() != nullptr)
        GameView::Existing()->DrawVerticalScroll(native, x0 + 170, y0 + 21, 4, 170, scrollValue_, count / 2,
                                                 kVisibleRows, false, 0);
    // Covers the same strip as the bar above. The bar counts in rows, as scrollValue_ does, so it
    // gets count / 2: a tab of 8 entries has 4 rows.
    g.AddTouch(GameView::ID_VSCROLLBAR_2LINE, std::array<int32_t, 4>{x0 + 170, y0 + 21, 4, 170},
               GameView::VALUE_SELECT, TouchOption::Create());

    // The current tab is registered as well; OnTouchEvent drops a touch on it.
    for (int32_t t = 0; t < 3; ++t)
        g.AddTouch(GameView::ID_DLGSEL, std::array<int32_t, 4>{x0 + 3 + kTabStep * t, y0 + 2, kTabW, 20},
                   GameView::VALUE_BUILDCATEGORY | t,
                   TouchOption::Create()->Collision(0x40000001)->Margin(20, 20, 30, 0));

    // The cursor's place on the screen: select_ 7 with scrollValue_ 2 is place 3. A touch may have
    // scrolled the cursor out of view, and then none is drawn until the next step pulls the rows
    // back.
    const int32_t c = select_ - 2 * scrollValue_;
    if (c >= 0 && c < 2 * kVisibleRows) {
        const auto [X, Y] = cellOrigin(c);
        // Drawn after the cells, because the frame reaches 2 pixels beyond its cell and a
        // neighbour's panel would otherwise paint over it.
        Outline(g, WindowRgb(255, 158, 61), X - 1, Y - 1, 83, 57);
        Outline(g, WindowRgb(255, 79, 19), X, Y, kCellW, kCellH);
        // The four bars lie just outside the outer outline and leave its corner pixels free, which
        // makes the frame look rounded.
        g.FillRect(X - 2, Y - 1, 1, 58);
        g.FillRect(X + 83, Y - 1, 1, 58);
        g.FillRect(X - 1, Y - 2, 84, 1);
        g.FillRect(X - 1, Y + 57, 84, 1);
        Finger(g, x0 + 14 + kCellW * (c % 2), y0 + 51 + kCellH * (c / 2));
    }
    Draw_buildBottomBar(g);
}

void SubForm::Draw_buildBottomBar(ScreenGraphics& g) {
    const GameView* view = GameView::Existing();
    // Without a game view the height falls back to 240, which puts the bar at 218 and the text at
    // 223.
    const int32_t gameH = view != nullptr ? view->GetGameHeight() : 240;
    ComImageAt(g, RESCOM_IMG_BTMBAR03, 0, gameH - 22);
    const int32_t b = gameH - 17;
    const int32_t entry = BuildEntry(select_);
    String name;
    int32_t nameX = 5;
    // -1 means there is no price to show, as for a filler; 0 is a real price, that of removing,
    // and is drawn.
    int64_t price = -1;
    String count;
    GameData* title = BuildTitle(entry);
    BaseGameData* kind = KindOf(title);
    if (title != nullptr && kind != nullptr) {
        name = title->name_;
        price = title->GetBuildCost();
        // Titles with FLAG_ROAD are counted in map cells, the others in machines. Only the others
        // get a genre icon, and their name moves from 5 to 25 to make room for it.
        if (kind->Check(BGD::FLAG_ROAD)) {
            count = LT(String(u"店内:<0>ﾏｽ"), String::FromUtf8(std::to_string(RoadCells(*kind)).c_str()));
        } else {
            nameX = 25;
            Draw_icon(g, 5, gameH - 19, ICON_GENRE, kind->icon_);
            const int32_t placed = MachinesOf(*title);
            const String n = String::FromUtf8(std::to_string(placed).c_str());
            // With none placed, the number alone is coloured, through the tag inside the text.
            count = placed == 0 ? LT(String(u"店内:<co=FF6895><0></co>台"), n) : LT(String(u"店内:<0>台"), n);
        }
    } else if (entry == BGD::TENANTID_MOVE) {
        name = LT(String(u"配置移動"));
        price = BGD::COST_MOVE;
    } else if (entry == BGD::TENANTID_DESTRUCT) {
        name = LT(String(u"撤去"));
        price = 0;
    }
    if (!name.IsNullOrEmpty()) {
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString(name, nameX, b, kLeftTop);
    }
    if (price >= 0) {
        // A price of 0 does not ask ChPayMoney at all and so is not shown in red.
        const bool short_ = price != 0 && !apdat_->ChPayMoney(static_cast<int32_t>(price));
        g.SetColor(short_ ? SC_WINDOW_RED : SC_WINDOW_BLACK);
        g.DrawString(LT(String(u"<0>円"), AppData::CommaSeparate(price)), 234, b, kRightTop);
    }
    if (!count.IsNullOrEmpty()) {
        g.SetColor(30, 30, 30);
        g.DrawString2(count, 118, b, kLeftTop);
    }
    if (title == nullptr || kind == nullptr) return;
    // The balloon over the name: the machine's category, or what a facility offers.
    BubblePainter::Content content;
    // The number picks the balloon's form; -1 draws none.
    int32_t balloon = -1;
    // The first test that fits decides. The machine tabs show the type's name whatever playHow_
    // says, and on the facility tab the view comes before the build type. A road with no
    // generation to name gets no balloon.
    if (page_ != 0) {
        balloon = 0;
        content.text = kind->name_;
        content.colour = SC_WINDOW_BLUE;
    } else if (kind->playHow_ == kPlayHowView) {
        balloon = 1;
    } else if (kind->buildType_ == BGD::BUILDTYPE_ROAD) {
        for (const GenerationData* gen : kind->GetGenerationPlusList())
            if (gen != nullptr) content.values.push_back(gen->id_);
        if (!content.values.empty()) balloon = 2;
    } else if (kind->buildType_ == BGD::BUILDTYPE_OBJ &&
               (kind->playHow_ == kPlayHowObj || kind->playHow_ == kPlayHowObjEat)) {
        balloon = 4;
        content.values.push_back(kind->GetParam(BGD::PARAM_PRICE));
    } else if (kind->buildType_ == BGD::BUILDTYPE_OBJ && kind->playHow_ == kPlayHowMedalExchange) {
        balloon = 3;
    }
    if (balloon < 0) return;
    BalloonHooks hooks;
    // A copy, because the hooks live on this call's stack: put into the shared context, their
    // address would outlast them.
    PainterContext context = Painters().context_;
    context.hooks = &hooks;
    // With a height of 240, b is 223, so the balloon sits at 197 on the facility tab and at 199 on
    // the others.
    BubblePainter(context).Draw_fukidashi_fromLeftBtm(g, 8, b - (page_ == 0 ? 26 : 24), balloon, content);
}

void SubForm::DrawRecycle(ScreenGraphics& g) {
    DrawWindow(g, 220, 152, 0, LT(String(u"開発ｹﾞｰﾑのﾘｻｲｸﾙ")), 0);
    DrawBox(g, 17, 65, 219, 175, 0);
    Outline(g, WindowRgb(181, 219, 166), 30, 84, 80, 74);
    Fill(g, WindowRgb(219, 249, 207), 31, 85, 79, 73);
    const BaseGameData* kind = KindOf(gameData_);
    const auto& t = ANIME_RECYCLE;
    const bool animating = page_ == 1;
    // The machine stays until t[1] and the smoke runs from t[0] to t[1], so the machine disappears
    // in the frame the smoke ends.
    if (kind != nullptr && (!animating || frame_ < t[1])) {
        g.PushClip(30, 84, 81, 75);
        DrawMapchip2(g, 70, 121, kind->mapchipDataId_, 0);
        g.PopClip();
    }
    if (animating && frame_ >= t[0] && frame_ < t[1]) {
        int32_t f = 0;
        // Takes the first time that has not been reached, and its index is the smoke's frame, so
        // the table must rise. With times 3, 6 and 9, four frames after t[0] would give index 1.
        // Past the last time f stays 0.
        for (size_t j = 0; j < BEFRIEND_EFF_TIME2.size(); ++j)
            if (frame_ - t[0] < BEFRIEND_EFF_TIME2[j]) {
                f = static_cast<int32_t>(j);
                break;
            }
        ScreenPainters& p = Painters();
        if (tfw::Seb* smoke = p.packs_.Seb(p.packs_.effect, RESEFFECT_SEB_SATSMOKE00);
            smoke != nullptr && p.packs_.HasFrame(*smoke, f))
            p.sprites_.DrawSeb(g, kRecycleSmokeX, kRecycleSmokeY, smoke,
                               p.packs_.Image(p.packs_.effect, RESEFFECT_IMG_SATSMOKE00), f);
    }
    g.SetColor(SC_WINDOW_BLACK);
    // The text changes at the same mark from which UpdateRecycle takes a confirm as the end.
    const bool done = animating && frame_ >= t.back();
    if (!done) {
        g.DrawString2(
            LT(String(u"<co=0064FF><0></co>を"), gameData_ != nullptr ? gameData_->name_ : String(u"")), 163,
            107, kCentreTop);
        g.DrawString(LT(String(u"ﾘｻｲｸﾙします")), 163, 125, kCentreTop);
    } else {
        g.DrawString(LT(String(u"ﾘｻｲｸﾙしました")), 163, 116, kCentreTop);
    }
    // KindOf answers null for a null title, so inside this block gameData_ is known to be set. The
    // total does not yet hold the plus value beside it; Recycle adds that when the animation is
    // over.
    if (kind != nullptr) {
        Draw_icon(g, 31, 163, ICON_GENRE, kind->icon_);
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString(LT(String(u"開発ﾎﾟｲﾝﾄ")), 49, 165, kLeftTop);
        Painters().numbers_.DrawNumImage(g, RESCOM_SEB_NUMBER11, kind->GetDataParam(BGD::DATA_GENREP), 161,
                                         166, 0, NumberPainter::ANCHOR_RIGHT);
        Painters().numbers_.Draw_plusValue(g, 203, 166, gameData_->GetGameRecycleGenrePoint(),
                                           RESCOM_SEB_NUMBER09, NumberPainter::ANCHOR_RIGHT);
    }
    // During the animation both buttons carry index 0: a tap there confirms.
    const bool question = page_ == 0;
    Draw_btmMsg_touch(g, LT(String(u"はい")), 70, 190, select_ == 0, question && select_ == 0,
                      SC_WINDOW_BLACK, 0);
    Draw_btmMsg_touch(g, LT(String(u"いいえ")), 170, 190, select_ == 1, question && select_ == 1,
                      SC_WINDOW_BLACK, question ? 1 : 0);
    // Counted from the last mark, so the cursor's animation starts at 0 when it appears.
    if (done) Draw_btmCursor(g, 207, 178, frame_ - t.back());
}

// ---- Special corners ---------------------------------------------------------------------------------

bool SubForm::InitSpCorner() {
    spCorners_.clear();
    RowList<SpCornerData>* rows = SpCornerData::Rows();
    // Three ways to fill the list: the overview and the dictionary take the found rows that are in
    // use, the confirm window the row numbered value1_, the discover window the row handed over in
    // spCornerData_. The pointers stay owned by the table.
    if (type_ == TYPE_INFO_SPCORNER_TOP || type_ == TYPE_INFO_SPCORNER_DICTIONARY) {
        if (rows != nullptr)
            for (auto& row : *rows)
                if (row && !row->Check(SpCornerData::FLAG_NOTUSE) &&
                    row->state_ == SpCornerData::STATE_FINDED)
                    spCorners_.push_back(row.get());
    } else if (type_ == TYPE_INFO_SPCORNER_CONFIRM) {
        if (rows != nullptr && value1_ >= 0 && static_cast<size_t>(value1_) < rows->size() &&
            (*rows)[static_cast<size_t>(value1_)])
            spCorners_.push_back((*rows)[static_cast<size_t>(value1_)].get());
    } else if (spCornerData_ != nullptr) {
        spCorners_.push_back(spCornerData_);
    }
    // With no corner to show, a dialog takes the window's place. The step methods still test for
    // an empty list, as their modulo would divide by zero.
    if (spCorners_.empty()) {
        apdat_->Push(MakeDialog(LT(String(u"専門フロアが存在しません"))));
        Pop();
        return true;
    }
    SpCornerData::SetBuildable();
    SpCornerMap::SetDepartSpFloorInfo();
    page_ = 0;
    // Opens at the corner chosen in the overview. Both windows fill their lists by the same rule,
    // so the corner is found there; one that is not leaves page 0.
    if (type_ == TYPE_INFO_SPCORNER_DICTIONARY && spCornerData_ != nullptr) {
        const auto at = std::find(spCorners_.begin(), spCorners_.end(), spCornerData_);
        if (at != spCorners_.end()) page_ = static_cast<int32_t>(at - spCorners_.begin());
    }
    return true;
}

SubForm::StepEnd SubForm::UpdateSpCornerTop() {
    const int32_t n = static_cast<int32_t>(spCorners_.size());
    if (n == 0) return StepEnd::Finished;
    // Adding n first keeps the value from going negative: with 6 corners, up from 0 gives (0 + 6 -
    // 1) % 6 = 5.
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_UP)) select_ = (select_ + n - 1) % n;
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) select_ = (select_ + 1) % n;
    // select_ can also be written by a touch through SetTouchValue, so it is brought into range
    // before it serves as an index.
    select_ = std::clamp(select_, 0, n - 1);
    // The rows follow the cursor as in the build window, with five visible: from scroll 0, cursor
    // 7 gives 7 - 4 = 3.
    if (select_ < scrollValue_) scrollValue_ = select_;
    if (select_ >= scrollValue_ + kCornerRows) scrollValue_ = select_ - (kCornerRows - 1);
    if (ConfirmPressed()) {
        auto page = std::make_shared<SubForm>(TYPE_INFO_SPCORNER_DICTIONARY);
        // Set before Push, because InitSpCorner reads it to choose the opening page.
        page->spCornerData_ = spCorners_[static_cast<size_t>(select_)];
        apdat_->Push(page);
        return StepEnd::Early;
    }
    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        udat_->RefreshNew_spCornerData();
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

SubForm::StepEnd SubForm::UpdateSpCornerPage() {
    const int32_t n = static_cast<int32_t>(spCorners_.size());
    if (n == 0) return StepEnd::Finished;
    if (type_ == TYPE_INFO_SPCORNER_DISCOVER && frame_ == 1) apdat_->PlayJingle(kDiscoverJingle);
    // With a single corner both keys stay at 0, since anything modulo 1 is 0; the confirm and
    // discover windows have just one.
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_LEFT)) page_ = (page_ + n - 1) % n;
    if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) page_ = (page_ + 1) % n;
    if (ConfirmPressed() || apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        // Only the dictionary refreshes the marks for new corners on closing; the confirm and
        // discover windows leave them as they are.
        if (type_ == TYPE_INFO_SPCORNER_DICTIONARY) udat_->RefreshNew_spCornerData();
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

void SubForm::DrawSpCornerTop(ScreenGraphics& g) {
    const int32_t n = static_cast<int32_t>(spCorners_.size());
    DrawWindow(g, 220, 181, 0, LT(String(u"専門ｺｰﾅｰ辞典")), 0);
    DrawBox(g, 17, 68, 219, 191, 0);
    g.SetColor(SC_WINDOW_BLACK);
    g.DrawString(LT(String(u"名前")), 30, 64, kLeftTop);
    // The headings keep apart in English too.
    g.DrawStringFit(LT(String(u"店内")), 124, 64, kLeftTop, 36);
    g.DrawStringFit(LT(String(u"ｹﾞｰﾑ機")), 189, 64, kCentreTop, 44);
    using tfw::surface::TouchOption;
    // Up to five corners fit without scrolling and use the plain list's id; from the sixth on the
    // id of the scrolling list is used.
    const int32_t list = n > kCornerRows ? GameView::ID_SLIST : GameView::ID_LIST;
    for (int32_t r = 0; r < kCornerRows; ++r) {
        const int32_t i = scrollValue_ + r;
        if (i >= n) break;
        const SpCornerData& c = *spCorners_[static_cast<size_t>(i)];
        const int32_t y = kCornerRowH * r;
        // Filled before the name and icons so that they lie on top of the highlight.
        if (i == select_) Fill(g, SC_WINDOW_SELECT, 23, 89 + y, 191, 19);
        g.AddTouch(list, std::array<int32_t, 4>{23, 89 + y, 191, 19}, GameView::VALUE_SELECT | i,
                   TouchOption::Create()->Margin(20, 20, 10, 10));
        g.SetColor(c.isBuildable_ ? SC_WINDOW_BLACK : SC_WINDOW_GRAY);
        g.DrawString(c.name_, 30, 92 + y, kLeftTop);
        if (c.new_) ComImageAt(g, RESCOM_IMG_WND_NEW, 10, 94 + y);
        Draw_icon(g, 130, 92 + y, ICON_OKNG, c.isExist_ ? 0 : 1);
        // The icon's place follows the slot number j, so an empty slot leaves a gap of 16 pixels.
        // DrawSpCornerPage closes such gaps.
        for (size_t j = 0; j < c.tenantList_.size(); ++j)
            if (const BaseGameData* kind = KindRow(c.tenantList_[j]))
                Draw_icon(g, 162 + 16 * static_cast<int32_t>(j), 90 + y, ICON_GENRE, kind->icon_);
        if (i == select_) Finger(g, 21, 100 + y);
    }
    if (tfw::ui::Graphics* native = g.Native(); native != nullptr && GameView::Existing() != nullptr)
        GameView::Existing()->DrawVerticalScroll(native, 221, 79, 4, 123, scrollValue_, n, kCornerRows, false,
                                                 0);
    // Counted over the whole list and not just the five visible rows.
    int32_t present = 0;
    for (const SpCornerData* c : spCorners_)
        if (c->isExist_) ++present;
    g.SetColor(SC_WINDOW_BLACK);
    g.DrawString2(LT(String(u"店内の専門ｺｰﾅｰ <co=0064FF><0></co>種"),
                     String::FromUtf8(std::to_string(present).c_str())),
                  120, 207, kCentreTop);
}

void SubForm::DrawSpCornerPage(ScreenGraphics& g) {
    const int32_t n = static_cast<int32_t>(spCorners_.size());
    if (n == 0) return;
    // page_ may have been written by a touch since the last step, so it is brought into range for
    // the lookup.
    const SpCornerData& c = *spCorners_[static_cast<size_t>(std::clamp(page_, 0, n - 1))];
    // The two arguments go in one string with a tab between them: page_ 0 of 12 passes 1 and 12,
    // giving 1/12.
    const String title = type_ == TYPE_INFO_SPCORNER_DICTIONARY
                             ? LT(String(u"専門ｺｰﾅｰ辞典 <0>/<1>"),
                                  String::FromUtf8(std::to_string(page_ + 1).c_str()) + String(u"\t") +
                                      String::FromUtf8(std::to_string(n).c_str()))
                             : LT(String(u"専門ｺｰﾅｰ辞典"));
    DrawWindow(g, 230, 168, 0, title, 0);
    DrawBox(g, 10, 74, 230, 184, 0);
    if (n > 1) Draw_titleBarArrow(g, 220, 168);
    g.SetColor(SC_WINDOW_BLACK);
    g.DrawString(c.name_, 120, 70, kCentreTop);
    if (type_ == TYPE_INFO_SPCORNER_DISCOVER) {
        // Keeps the mark left of the centred name however long it is: a name 50 wide starts at 95
        // and the mark is put at 70.
        ComImageAt(g, RESCOM_IMG_WND_NEW, 95 - g.StringWidth(c.name_) / 2, 72);
        // Only the band from 66 to 85 shows, which cuts off what the two figures, placed at height
        // 96, would draw below it over the box.
        g.PushClip(0, 66, 240, 20);
        // Six frames for each picture: 0 to 5 give 0, 6 to 11 give 1, then it starts again.
        const int32_t f = (frame_ % 12) / 6;
        Draw_eventCharaFrame(g, 31, 96, EVENTCHARA_ID_PRESIDENT, EVENTCHARA_SEB_CHEER, 1, f);
        Draw_eventCharaFrame(g, 209, 96, EVENTCHARA_ID_HISHO, EVENTCHARA_SEB_CHEER, 2, f);
        g.PopClip();
    } else if (c.new_) {
        ComImageAt(g, RESCOM_IMG_WND_NEW, 23, 72);
    }
    std::vector<const BaseGameData*> kinds;
    // Empty slots are dropped here so that the rest close up. An id the table does not know stays
    // in as null and keeps its cell, which the loop below leaves blank.
    for (int32_t t : c.tenantList_)
        if (t != -1) kinds.push_back(KindRow(t));
    const int32_t k = static_cast<int32_t>(kinds.size());
    // kCornerLayout is indexed by the number of machines and ends at 4; with none or more than
    // four the row is left out.
    if (k >= 1 && k <= 4) {
        const auto [w, s] = kCornerLayout[static_cast<size_t>(k)];
        for (int32_t l = 0; l < k; ++l) {
            const BaseGameData* kind = kinds[static_cast<size_t>(l)];
            if (kind == nullptr) continue;
            // The centre of the cell: with three machines, 64 wide with a gap of 2, the centres
            // are 54, 120 and 186.
            const int32_t x = w / 2 + l * (w + s) + 22;
            if (const MapchipData* chip = ChipRow(kind->mapchipDataId_))
                DrawMapchip(g, x - 30, 118, 0, *chip, nullptr);
            Draw_icon(g, x - 30, 132, ICON_GENRE, kind->icon_);
            // Pushed after the null test above, whose continue would otherwise skip the pop and
            // leave the small font on.
            g.PushFontSize(En() ? 9 : 10);
            g.SetColor(kind->state_ == BGD::STATE_FINDED ? SC_WINDOW_BLUE : SC_WINDOW_GRAY);
            g.DrawString(kind->name_, x, 158, kCentreTop);
            g.PopFont();
        }
    }
    g.SetColor(c.isBuildable_ ? SC_WINDOW_BLUE : SC_WINDOW_RED);
    g.DrawString(LT(String(c.isBuildable_ ? u"配置可能" : u"配置不可")), 120, 178, kCentreTop);
    if (type_ == TYPE_INFO_SPCORNER_DISCOVER) {
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString(LT(String(u"新しい専門ｺｰﾅｰを発見しました!!")), 120, 200, kCentreTop);
    } else {
        g.SetColor(c.isExist_ ? SC_WINDOW_BLUE : SC_WINDOW_RED);
        g.DrawString(LT(String(c.isExist_ ? u"お店内に存在します" : u"お店内に存在しません")), 120, 200,
                     kCentreTop);
    }
    // A region without a rectangle and with the lowest priority, so the other regions, such as the
    // title bar's arrows, come before it.
    g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0,
               tfw::surface::TouchOption::Create(tfw::surface::TouchOption::FLAG_MIN_PRIORITY));
}

}  // namespace game
