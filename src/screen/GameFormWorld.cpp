/*
 * Connects the map, people, machine and store code to the running game screen's packs, painters
 * and camera. One Parts object holds an adapter for each kind of host, binds them all when it is
 * built and puts the previous hosts back when it is destroyed. Most draw calls arrive with a
 * platform graphics and pass through Parts::Paint, which swaps in the frame's own screen graphics
 * when the two belong together. The frame's graphics therefore has to be given through SetDrawing
 * around the drawing; without it, each call paints through a short-lived wrapper.
 */
#include "screen/GameFormWorld.h"

#include <algorithm>
#include <optional>

#include "app/Canvas.h"
#include "debug/DebugForm.h"
#include "draw/Graphics.h"
#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/MapchipDrawTarget.h"
#include "gamedata/SpCornerData.h"
#include "localisation/Language.h"
#include "resources/ResourceManager.h"
#include "screen/BubblePainter.h"
#include "screen/GameForm.h"
#include "screen/NumberPainter.h"
#include "screen/PainterContext.h"
#include "screen/PainterHooks.h"
#include "screen/PopupMessages.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPacks.h"
#include "screen/ScreenTablePainter.h"
#include "screen/SpritePainter.h"
#include "screen/ZSortMapchipTarget.h"
#include "shell/AppData.h"
#include "store/GameMachine.h"
#include "store/GameMachineDraw.h"
#include "store/Human.h"
#include "store/HumanScreen.h"
#include "store/HumanWorld.h"
#include "store/SpCornerMap.h"
#include "store/UserData.h"
#include "store/UserDataDisplay.h"
#include "windows/SubForm.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapDraw.h"
#include "world/Mapchip.h"

namespace game {

using tfw::String;

namespace {

constexpr int32_t RESCOM_IMG_FOLLOW_TOP = 2, RESCOM_IMG_FOLLOW_FOOT = 1;

// Any pack number other than PACK_GAMEANIME means the common pack. Null before the application
// data exists, which the callers pass on as nothing to draw.
tfw::ResourceManager* GamePack(int32_t pack) {
    AppData* ad = AppData::Peek();
    if (ad == nullptr) return nullptr;
    return pack == MachinePainter::PACK_GAMEANIME ? ad->resGameAnime_.get() : ad->resCom_.get();
}

/// The sprite set `seb` of `pack` drawn with the pack's image `img`.
void DrawPackSeb(ScreenGraphics& g, const PeoplePacks& p, tfw::ResourceManager* pack, tfw::ResourceManager* images,
                 int32_t seb, int32_t img, int32_t frame, int32_t x, int32_t y) {
    // A missing pack, set or image leaves the sprite out and the rest of the frame goes on. The
    // set and the image come from separate packs so that one pack's frames can be painted with
    // another's picture.
    if (p.packs == nullptr || p.sprites == nullptr || pack == nullptr || images == nullptr) return;
    tfw::Seb* set = p.packs->Seb(pack, seb);
    tfw::Image* image = p.packs->Image(images, img);
    if (set == nullptr || image == nullptr) return;
    p.sprites->DrawSeb(g, x, y, set, image, frame);
}

HumanWorld* PeopleOf(GameForm& form) { return form.World(); }

}  // namespace

// Paints the follow marks, then the body, then a clerk's face, each over the one before. Sets,
// images, frames and offsets come from the person's draw_param, which must be up to date before
// this call.
void DrawHumanBody(ScreenGraphics& g, const PeoplePacks& p, const Human& h, int32_t x, int32_t y, bool window,
                   bool followed) {
    // The marks sit at the plain x, y without the body offset, and a window never shows them.
    if (!window && followed && p.packs != nullptr) {
        if (tfw::Image* top = p.packs->Image(p.com, RESCOM_IMG_FOLLOW_TOP)) g.DrawImage(*top, x - 5, y - 36);
        if (tfw::Image* foot = p.packs->Image(p.com, RESCOM_IMG_FOLLOW_FOOT)) g.DrawImage(*foot, x - 8, y - 4);
    }
    const auto& d = h.draw_param;
    const int32_t bx = x + d[Human::DRAW_BODY_OX], by = y + d[Human::DRAW_BODY_OY];
    if (h.charaType_ == Human::CHARATYPE_CLERK) {
        DrawPackSeb(g, p, p.clerk, p.clerk, d[Human::DRAW_BODY_SEB], d[Human::DRAW_BODY_IMG], d[Human::DRAW_BODY_F],
                    bx, by);
        // A negative face image means the clerk has no separate face now. The face has its own
        // offset from x, y and does not add the body's.
        if (d[Human::DRAW_FACE_IMG] >= 0)
            DrawPackSeb(g, p, p.clerk, p.clerk, d[Human::DRAW_FACE_SEB], d[Human::DRAW_FACE_IMG],
                        d[Human::DRAW_FACE_F], x + d[Human::DRAW_FACE_OX], y + d[Human::DRAW_FACE_OY]);
    } else {
        // Men and women share the sprite sets of the man pack; only the image pack changes with
        // the gender, so an image id must fit the same frames in both.
        DrawPackSeb(g, p, p.man, h.gender_ != 0 ? p.woman : p.man, d[Human::DRAW_BODY_SEB], d[Human::DRAW_BODY_IMG],
                    d[Human::DRAW_BODY_F], bx, by);
    }
}

// The state the adapters share: the form they answer from and the graphics of the current frame.
// Each adapter holds a reference to this object and the bound hosts point into it, so it must not
// move; GameFormWorld keeps it behind a unique_ptr for that. Members are built in the order they
// are declared, so the adapters have to stay above the bindings at the end.
struct GameFormWorld::Parts {
    explicit Parts(GameForm& f) : form(f) {}
    GameForm& form;
    // Not owned. Null when no frame graphics is set; code that changes it for a nested draw puts
    // the former value back.
    ScreenGraphics* drawing = nullptr;

    /// `f` with the frame's screen graphics when `g` is its graphics (or it has none), else
    /// with a wrapper of `g`.
    template <class F>
    void Paint(tfw::ui::Graphics& g, F&& f) {
        if (drawing != nullptr && (drawing->Native() == &g || drawing->Native() == nullptr)) {
            f(*drawing);
            return;
        }
        GraphicsScreen s(g);
        f(s);
    }

    // Put together anew on each call, so it reflects the packs loaded at that moment. It holds
    // plain pointers, so it is meant for immediate use and must not outlive the packs.
    PeoplePacks People() const {
        PeoplePacks p;
        p.packs = &form.packs_;
        p.sprites = &form.sprites_;
        p.com = form.packs_.com;
        p.clerk = form.packs_.clerk;
        if (AppData* ad = AppData::Peek()) {
            p.man = ad->resHuman_.get();
            p.woman = ad->resHumanWoman_.get();
        }
        return p;
    }
    // Compares addresses, not ids: only the very object the camera follows matches, and a copy of
    // that person does not.
    bool Followed(const Human& h) const {
        const MapPerson* sub = Camera::GetInstance().SubPlayer();
        return sub != nullptr && sub == &h;
    }

    // The depth list's and the popups' hooks.
    struct Hooks final : PainterHooks {
        explicit Hooks(Parts& p) : p_(p) {}
        std::array<int32_t, 2> ToView(int32_t x, int32_t y) override {
            std::array<int32_t, 2> v{};
            Camera::ConvertScreenToCamera(x, y, v);
            return v;
        }
        int32_t ViewWidth() override { return GameForm::VIEW_W; }
        int32_t ViewHeight() override { return GameForm::VIEW_H; }
        // The index is a place in the people list; one outside the list draws nothing. The effects
        // start from the body's offset position, so they move with the body, while the body
        // routine adds that offset itself.
        void DrawPerson(ScreenGraphics& g, int32_t index, int32_t x, int32_t y) override {
            HumanWorld* people = PeopleOf(p_.form);
            if (people == nullptr || index < 0 || index >= people->HumanListCount()) return;
            const Human& h = people->HumanAt(index);
            DrawHumanBody(g, p_.People(), h, x, y, false, p_.Followed(h));
            p_.DrawPersonEffects(g, h, x + h.draw_param[Human::DRAW_BODY_OX], y + h.draw_param[Human::DRAW_BODY_OY]);
        }
        void DrawDisplayPerson(ScreenGraphics& g, int32_t x, int32_t y) override {
            // The display person is not one the camera can follow on the map, so the follow marks
            // are off.
            DrawHumanBody(g, p_.People(), UserData::DispHuman(), x, y, false, false);
        }
        void DrawIcon(ScreenGraphics& g, int32_t x, int32_t y, int32_t mode, int32_t index) override {
            SubForm::Draw_icon(g, x, y, mode, index);
        }
        int32_t WeatherAlpha() override { return p_.form.GetWeatherAlpha(); }
        int32_t Quality() override {
            AppData* ad = AppData::Peek();
            // The settings may not be loaded yet; quality 0 stands in until they are.
            if (ad == nullptr || !ad->save_ || !ad->save_->ints) return 0;
            return ad->save_->ints->at(AppData::SAVEI_QUALITY);
        }
        void PlaySe(int32_t se) override {
            if (AppData* ad = AppData::Peek()) ad->PlaySe(se);
        }
        bool InBuildState() override { return p_.form.state_ == GameForm::STATE_BUILD; }
        int32_t BuildMode() override { return BaseGameData::buildMode; }
        int32_t RoadCellCount() override { return p_.form.RoadCellsToLay(); }
        bool PlainPopups() override {
#ifndef NDEBUG
            // The flag is read in debug builds only; with NDEBUG defined the answer is fixed at
            // false.
            return DebugForm::ch_popFlag;
#else
            return false;
#endif
        }

    private:
        Parts& p_;
    } hooks{*this};

    // A person's speech bubble (in the main state) and bench hearts above it.
    void DrawPersonEffects(ScreenGraphics& g, const Human& h, int32_t x, int32_t y) {
        // The person's own painters draw through the store host, which paints on this graphics.
        ScreenGraphics* before = drawing;
        // Paint compares its graphics with this field, so it has to be g for the draws below to
        // come back to g. The earlier value returns afterwards for the rest of the frame.
        drawing = &g;
        if (tfw::ui::Graphics* native = g.Native()) {
            DrawPersonEffectsOn(*native, h, x, y);
        } else {
            DrawPersonEffectsOnStandIn(h, x, y);
        }
        drawing = before;
    }
    // Draw_exp and Draw_medal run in every screen state; DrawEffect alone is told whether the
    // screen is in the main state.
    void DrawPersonEffectsOn(tfw::ui::Graphics& native, const Human& h, int32_t x, int32_t y) {
        h.Draw_exp(native, x, y);
        h.Draw_medal(native, x, y);
        h.DrawEffect(native, x, y, form.state_ == GameForm::STATE_MAIN);
    }
    // A stand-in only without a platform graphics: setting one up costs more than the draws, and
    // even the room for one on the stack (a large object, its pages probed) costs a person more.
    [[gnu::noinline]] void DrawPersonEffectsOnStandIn(const Human& h, int32_t x, int32_t y) {
        // Draws that pass through Paint do not land on this object: the frame graphics has no
        // native one here, so Paint picks the frame graphics.
        tfw::ui::Graphics none(nullptr, nullptr);
        DrawPersonEffectsOn(none, h, x, y);
    }

    // Only pointers into the form and this object are handed out, so a painter made from the
    // context must not outlive either.
    PainterContext Context() {
        PainterContext c;
        c.packs = &form.packs_;
        c.sprites = &form.sprites_;
        c.numbers = &form.numbers_;
        c.hooks = &hooks;
        return c;
    }

    // The map's questions.
    struct MapWorld final : MapDrawWorld {
        explicit MapWorld(Parts& p) : p_(p) {}
        int32_t Season() const override {
            AppData* ad = AppData::Peek();
            // The season is asked for only once the save's integers exist; until then it is 0.
            return ad != nullptr && ad->save_ && ad->save_->ints ? ad->GetSeason() : 0;
        }
        // Without store data the floor design is 0.
        int32_t FloorDesign() const override { return p_.form.udat_ != nullptr ? p_.form.udat_->mapchipFloorId_ : 0; }
        int32_t GameViewW() const override { return GameForm::GAME_VIEW_W; }
        int32_t GameViewH() const override { return GameForm::GAME_VIEW_H; }
        int32_t ScreenState() const override { return p_.form.state_; }
        int32_t ScreenStateCnt() const override { return p_.form.stateCnt_; }
        int32_t BuildMode() const override { return BaseGameData::buildMode; }
        int32_t BuildKind() const override {
            // With no kind chosen for building the answer is -1, which keeps it apart from a real
            // id of 0.
            return BaseGameData::buildGameData != nullptr ? BaseGameData::buildGameData->id_ : -1;
        }
        // A question while drawing: the help line is not touched.
        bool ChBuild(const Address& cell) const override {
            return p_.form.ChBuild(cell[0], cell[1], BaseGameData::buildMode, false);
        }
        std::vector<Address> SpCornerArea(int32_t kind, const Address& cursor) const override {
            // Finds the cells of the area that would become a corner of this kind. After the check
            // at the cursor, the first area holding the cursor's cell wins. An area of (3,4), null
            // and (4,4) with the cursor on (4,4) gives (3,4) and (4,4): null cells are passed over
            // in the search and in the copy. No match gives an empty list.
            if (!SpCornerMap::IsEstablish_spConner(kind, cursor[0], cursor[1])) return {};
            for (const auto& area : SpCornerMap::SetMathArea()) {
                const bool holds = std::any_of(area.begin(), area.end(), [&](const Mapchip* c) {
                    return c != nullptr && c->X() == cursor[0] && c->Y() == cursor[1];
                });
                if (!holds) continue;
                std::vector<Address> cells;
                for (const Mapchip* c : area)
                    if (c != nullptr) cells.push_back({c->X(), c->Y()});
                return cells;
            }
            return {};
        }
        int32_t MapchipImageHeight(int32_t img) const override {
            tfw::Image* image = p_.form.packs_.Image(p_.form.packs_.mapChip, img);
            // A missing image counts as height 0.
            return image != nullptr ? image->GetHeight() : 0;
        }
        int32_t MapchipSebHeight(int32_t seb, int32_t frame) const override {
            const ScreenPacks& packs = p_.form.packs_;
            tfw::Seb* set = packs.Seb(packs.mapChip, seb);
            // The frame is checked before GetSprite is asked for it, so a frame the set does not
            // have gives 0.
            if (set == nullptr || !packs.HasFrame(*set, frame)) return 0;
            // Only the frame's first sprite is looked at. The result is the height of the whole
            // image it names, not of the part the sprite shows.
            const int32_t* sprite = set->GetSprite(frame, 0);
            if (sprite == nullptr) return 0;
            tfw::Image* image = packs.Image(packs.mapChip, sprite[tfw::Seb::SP_TEX_ID]);
            return image != nullptr ? image->GetHeight() : 0;
        }

    private:
        Parts& p_;
    } mapWorld{*this};

    // What machines paint with.
    struct Machines final : MachinePainter {
        explicit Machines(Parts& p) : p_(p) {}
        void DrawSeb(tfw::ui::Graphics& g, int32_t pack, int32_t seb, int32_t img, int32_t frame, int32_t x,
                     int32_t y) override {
            tfw::ResourceManager* from = GamePack(pack);
            // Here one pack supplies both the set and the image, unlike people, whose images may
            // come from another pack.
            p_.Paint(g, [&](ScreenGraphics& s) { DrawPackSeb(s, p_.People(), from, from, seb, img, frame, x, y); });
        }
        void DrawImage(tfw::ui::Graphics& g, int32_t pack, int32_t img, int32_t x, int32_t y) override {
            // The image is looked up before Paint, so a missing one costs no wrapper.
            if (tfw::Image* image = p_.form.packs_.Image(GamePack(pack), img))
                p_.Paint(g, [&](ScreenGraphics& s) { s.DrawImage(*image, x, y); });
        }
        void DrawImagePart(tfw::ui::Graphics& g, int32_t pack, int32_t img, int32_t x, int32_t y, int32_t sx,
                           int32_t sy, int32_t w, int32_t h) override {
            if (tfw::Image* image = p_.form.packs_.Image(GamePack(pack), img))
                p_.Paint(g, [&](ScreenGraphics& s) { s.DrawImage(*image, x, y, sx, sy, w, h); });
        }
        // The clip and its PopClip pass through Paint separately, so the frame graphics must stay
        // the same between the two for the pop to undo this push.
        void PushClip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) override {
            p_.Paint(g, [&](ScreenGraphics& s) { s.PushClip(x, y, w, h); });
        }
        void PopClip(tfw::ui::Graphics& g) override {
            p_.Paint(g, [&](ScreenGraphics& s) { s.PopClip(); });
        }
        void DrawFukidashiAddPopular(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t value) override {
            // The bubble painter is made for this one call from a new context and keeps nothing
            // between draws.
            p_.Paint(g, [&](ScreenGraphics& s) { BubblePainter(p_.Context()).Draw_fukidashiAddPopular(s, x, y, value); });
        }
        void DrawFukidashiBack(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t len, bool isLongSize) override {
            p_.Paint(g, [&](ScreenGraphics& s) { BubblePainter(p_.Context()).Draw_fukidashiBack(s, x, y, len, isLongSize); });
        }
        void DrawCountObjNum(tfw::ui::Graphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                             int32_t anchor) override {
            p_.Paint(g, [&](ScreenGraphics& s) { p_.form.numbers_.Draw_count_objNum(s, x, y, value, seb, anchor); });
        }
        String LanguageCode() const override { return tfw::Language::GetLanguageCode(); }
        void DrawStringBold(tfw::ui::Graphics& g, const String& text, int32_t x, int32_t y, int32_t rgb,
                            int32_t outline, int32_t size) override {
            p_.Paint(g, [&](ScreenGraphics& s) {
                s.PushFontSize(size);
                // The colour arrives without alpha and is made opaque: 0x112233 becomes
                // 0xFF112233. The bits are joined as unsigned because 0xFF000000 does not fit a
                // signed 32-bit value. The outline colour is passed on unchanged.
                s.DrawStringBold(text, x, y, static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(rgb)), outline,
                                 tfw::ui::Graphics::ANCHOR_LEFT | tfw::ui::Graphics::ANCHOR_TOP);
                // Undoes the PushFontSize above, so later text in the frame keeps its own size.
                s.PopFont();
            });
        }
        void DrawItemIcon(tfw::ui::Graphics& g, int32_t item, int32_t mode, int32_t x, int32_t y) override {
            const auto* rows = GameTables::Current().itemData_;
            // The item number is used as an index into the rows, so both ends are checked. A row
            // that is empty draws nothing either.
            if (rows == nullptr || item < 0 || item >= static_cast<int32_t>(rows->size())) return;
            const ItemData* row = (*rows)[static_cast<size_t>(item)].get();
            if (row == nullptr) return;
            if (mode == 1) {
                // The window class's item icon.
                p_.Paint(g, [&](ScreenGraphics& s) { p_.hooks.DrawIcon(s, x, y, 1, item); });
            } else if (p_.drawing == nullptr || p_.drawing->Native() != nullptr) {
                row->Draw_icon(g, x, y, 0);  // the rows paint on a platform graphics only
            }
        }
        // The touch code stores -1 here when no machine is selected.
        int32_t SelectedMachineUid() const override { return Camera::GetInstance().subGameMachine_; }
        // Touching the map turns this off when the finger goes down and on again at the release or
        // click.
        bool CursorShown() const override { return Camera::GetInstance().flg_disp; }
        int32_t CursorCnt() const override { return Camera::GetInstance().cursorCnt_; }
        std::array<int32_t, 2> ScreenToView(const std::array<int32_t, 2>& spos) const override {
            std::array<int32_t, 2> v{};
            Camera::ConvertScreenToCamera(spos, v);
            return v;
        }

    private:
        Parts& p_;
    } machines{*this};

    // What the store's bar, display player and walk mode need.
    struct Store final : StoreDrawHost {
        explicit Store(Parts& p) : p_(p) {}
        int32_t GameWidth() const override { return p_.form.SurfaceSize()[0]; }
        int32_t GameHeight() const override { return p_.form.SurfaceSize()[1]; }
        int32_t ViewW() const override { return GameForm::VIEW_W; }
        int32_t ViewH() const override { return GameForm::VIEW_H; }
        // Lets the store code tell whether the game screen itself is on top or a window covers it.
        bool TopFormIsGame() const override { return p_.form.IsTopFormMain(); }
        int32_t PopupMessageTopY(int32_t bottom) const override { return p_.form.popups_.GetPopupMessageTopY(bottom); }
        void PlaySe(int32_t se) override {
            if (AppData* ad = AppData::Peek()) ad->PlaySe(se);
        }
        bool KeyHeld(int32_t key) const override {
            // The key is a place in this table, not a canvas key code: 0 up, 1 down, 2 left, 3
            // right. Any other number counts as not held, as does a missing canvas.
            static constexpr int32_t keys[4] = {tfw::Canvas::KEY_UP, tfw::Canvas::KEY_DOWN, tfw::Canvas::KEY_LEFT,
                                                tfw::Canvas::KEY_RIGHT};
            if (key < 0 || key > 3) return false;
            tfw::Canvas* canvas = tfw::Canvas::GetInstance();
            return canvas != nullptr && canvas->CheckKeyState(keys[key]);
        }
        void DrawImage(tfw::ui::Graphics& g, int32_t img, int32_t x, int32_t y) override {
            // The store host's images come from the common pack, so its calls carry no pack number
            // as the machines' calls do.
            if (tfw::Image* image = p_.form.packs_.Image(p_.form.packs_.com, img))
                p_.Paint(g, [&](ScreenGraphics& s) { s.DrawImage(*image, x, y); });
        }
        void DrawImagePart(tfw::ui::Graphics& g, int32_t img, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                           int32_t h) override {
            if (tfw::Image* image = p_.form.packs_.Image(p_.form.packs_.com, img))
                p_.Paint(g, [&](ScreenGraphics& s) { s.DrawImage(*image, x, y, sx, sy, w, h); });
        }
        void PushClip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) override {
            p_.Paint(g, [&](ScreenGraphics& s) { s.PushClip(x, y, w, h); });
        }
        void PopClip(tfw::ui::Graphics& g) override {
            p_.Paint(g, [&](ScreenGraphics& s) { s.PopClip(); });
        }
        void DrawNumber(tfw::ui::Graphics& g, int32_t seb, int64_t value, int32_t x, int32_t y,
                        int32_t anchor) override {
            // DrawNumImage takes the set and value before the position, while the percent, plus
            // and minus painters take the position first. All are integers, so a swapped pair
            // would still compile.
            p_.Paint(g, [&](ScreenGraphics& s) { p_.form.numbers_.DrawNumImage(s, seb, value, x, y, 0, anchor); });
        }
        void DrawPercent(tfw::ui::Graphics& g, int32_t seb, int64_t value, int32_t x, int32_t y,
                         int32_t anchor) override {
            p_.Paint(g, [&](ScreenGraphics& s) { p_.form.numbers_.Draw_parsent(s, x, y, value, seb, anchor); });
        }
        void DrawSeb(tfw::ui::Graphics& g, int32_t seb, int32_t img, int32_t frame, int32_t x, int32_t y) override {
            tfw::ResourceManager* com = p_.form.packs_.com;
            // The common pack serves as both the set's and the image's source.
            p_.Paint(g, [&](ScreenGraphics& s) { DrawPackSeb(s, p_.People(), com, com, seb, img, frame, x, y); });
        }
        void DrawIcon(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t mode, int32_t index) override {
            p_.Paint(g, [&](ScreenGraphics& s) { SubForm::Draw_icon(s, x, y, mode, index); });
        }
        void DrawPlusValue(tfw::ui::Graphics& g, int32_t seb, int64_t value, int32_t x, int32_t y,
                           int32_t anchor) override {
            p_.Paint(g, [&](ScreenGraphics& s) { p_.form.numbers_.Draw_plusValue(s, x, y, value, seb, anchor); });
        }
        void DrawMinusValue(tfw::ui::Graphics& g, int32_t seb, int64_t value, int32_t x, int32_t y,
                            int32_t anchor) override {
            p_.Paint(g, [&](ScreenGraphics& s) { p_.form.numbers_.Draw_minusValue(s, x, y, value, seb, anchor); });
        }
        void DrawText(tfw::ui::Graphics& g, const String& text, int32_t x, int32_t y, int32_t argb,
                      int32_t anchor) override {
            p_.Paint(g, [&](ScreenGraphics& s) {
                // The colour is used as given, with its own alpha; nothing makes it opaque here.
                s.SetColor(argb);
                // The top anchor is added here, so y is the top of the text and the caller chooses
                // only the horizontal side.
                s.DrawString(text, x, y, anchor | tfw::ui::Graphics::ANCHOR_TOP);
            });
        }
        void DrawBalloon(tfw::ui::Graphics& g, const String& text, int32_t argb, int32_t x, int32_t y) override {
            // The speech-bubble painter places its box by its top, 20 pixels over the tail.
            p_.Paint(g, [&](ScreenGraphics& s) { BubblePainter(p_.Context()).Draw_fukidashi(s, text, x, y - 20, argb); });
        }
        // Unlike the machines' bold text, the colour here already carries its alpha and is passed
        // on unchanged.
        void DrawTextBold(tfw::ui::Graphics& g, const String& text, int32_t x, int32_t y, int32_t argb, int32_t outline,
                          int32_t size) override {
            p_.Paint(g, [&](ScreenGraphics& s) {
                s.PushFontSize(size);
                s.DrawStringBold(text, x, y, argb, outline, tfw::ui::Graphics::ANCHOR_LEFT | tfw::ui::Graphics::ANCHOR_TOP);
                s.PopFont();
            });
        }
        String LanguageCode() const override { return tfw::Language::GetLanguageCode(); }
        String LT(const String& text) const override { return p_.hooks.LT(text); }
        void DrawActivityRow(tfw::ui::Graphics& g, const ActivityData& a, int32_t x, int32_t y,
                             int32_t width) override {
            // The bar has to come first, since the icon and the name are painted over it. Paint is
            // entered twice because the icon between them draws on g itself.
            p_.Paint(g, [&](ScreenGraphics& s) { SubForm::Draw_btmBar03_back(s, x, y, width); });
            a.Draw_icon(g, x + 2, y + 3);
            p_.Paint(g, [&](ScreenGraphics& s) {
                s.SetColor(p_.hooks.WindowBlack());
                const int32_t size = PopupMessages::GetLimitFontSize(s, a.name_, 48, 10, 8);
                s.PushFontSize(size);
                s.DrawString(a.name_, x + 20, y + 5 + (12 - size) / 2, kTextLeftTop);
                // Pairs with the push above; the width limit was measured before the push, with
                // the same graphics.
                s.PopFont();
            });
        }
        void DrawFollowed(tfw::ui::Graphics& g, int32_t oy) override {
            p_.Paint(g, [&](ScreenGraphics& s) {
                const Camera& c = Camera::GetInstance();
                // A person goes before a machine. The cast of a null pointer gives null, so with
                // nothing followed neither branch draws.
                if (const auto* h = dynamic_cast<const Human*>(c.SubPlayer()))
                    DrawFollowedPerson(s, *h, oy);
                else if (const auto* m = dynamic_cast<const GameMachine*>(c.SubGameMachine()))
                    DrawFollowedMachine(s, *m, oy);
            });
        }
        int32_t FollowedKind() const override {
            const Camera& c = Camera::GetInstance();
            // Tests the person first, as DrawFollowed does, so the kind reported is the one drawn:
            // 1 a person, 2 a machine, 0 nothing.
            if (c.SubPlayer() != nullptr) return 1;
            return c.SubGameMachine() != nullptr ? 2 : 0;
        }
        void DrawHuman(tfw::ui::Graphics& g, const Human& human, int32_t x, int32_t y, bool window) override {
            p_.Paint(g, [&](ScreenGraphics& s) {
                // The camera is asked about the person only outside a window, where the marks may
                // be shown.
                DrawHumanBody(s, p_.People(), human, x, y, window, !window && p_.Followed(human));
            });
        }
        void InsertGameObject(int32_t type, int32_t id, int32_t depth, int32_t img, int32_t seb, int32_t frame,
                              int32_t x, int32_t y, bool dark, int32_t layer) override {
            // Store objects join the same depth list that the people adapter fills, so both are
            // sorted together.
            p_.form.zsort_.InsertGameObject(type, id, depth, img, seb, frame, x, y, dark, layer);
        }
        std::array<float, 2> MapPosUnderCamera() const override {
            Camera::Vector3D global;
            // Turns the camera's map-screen position into a world position and returns its x and
            // z; the y component is left out.
            Camera::ConvertScreenToGlobal(Camera::pos, global);
            return {global.GetX(), global.GetZ()};
        }

        void Name(ScreenGraphics& s, const String& name, int32_t x, int32_t y, bool shrink) {
            int32_t size = 0, dy = 0;
            // Only English names shrink, and only when asked. Size 0 stands for no font pushed,
            // which the end of this method relies on.
            if (shrink && p_.hooks.English()) {
                const int32_t w = s.StringWidth(name);
                // The steps run from the widest down, so the first match counts. A name 125 wide
                // gets size 8, one 105 wide size 9, and one 80 wide size 12. The width is measured
                // before the push, in the font already set.
                size = w >= 130 ? 7 : w >= 120 ? 8 : w >= 100 ? 9 : w >= 90 ? 10 : 12;
                // Smaller text is moved down to keep its place in the line: 125 wide moves by 2,
                // 105 by 1, 80 by 0.
                dy = w >= 120 ? 2 : w >= 90 ? 1 : 0;
                s.PushFontSize(size);
            }
            s.SetColor(0, 0, 0);
            s.DrawString(name, x, y + dy, kTextLeftTop);
            // Pops only if a size was pushed above; an unmatched pop would upset the caller's
            // font.
            if (size != 0) s.PopFont();
        }
        void Popular(ScreenGraphics& s, int32_t value, int32_t oy) {
            const NumberPainter& n = p_.form.numbers_;
            // Both draws share the right edge at 239, the height and set 9, so a change of
            // position has to be made to the two together.
            n.DrawNumImage(s, 9, value, 239, oy + 12, 0, NumberPainter::ANCHOR_RIGHT);
            n.Draw_plusValue(s, 239, oy + 12, value, 9, NumberPainter::ANCHOR_RIGHT);
        }
        void Image(ScreenGraphics& s, int32_t img, int32_t x, int32_t y) {
            if (tfw::Image* image = p_.form.packs_.Image(p_.form.packs_.com, img)) s.DrawImage(*image, x, y);
        }
        // A person: icon, name, then a clerk's uniform and popularity or a guest's enthusiasm
        // label and good-friend mark (a passer-by shows icon and name only).
        void DrawFollowedPerson(ScreenGraphics& s, const Human& h, int32_t oy) {
            const GuestData* row = h.GetCharaData();
            // A person without a table row has no name or icon to show, so the bar stays empty.
            if (row == nullptr) return;
            p_.hooks.DrawIcon(s, 3, oy + 3, kIconPerson, row->id_);
            Name(s, row->name_, 26, oy + 6, true);
            if (row->charaType_ == Human::CHARATYPE_CLERK) {
                // Keeps the uniform within the seven entries used: -1 gives 0 and 9 gives 6. The
                // same index picks the sprite frame and the name below, so the two agree.
                const size_t u = static_cast<size_t>(std::clamp(row->uniform_, 0, 6));
                // Any non-zero gender uses the second column.
                const int32_t frame = UserData::UNIFORM_FRAME[u][row->gender_ != 0 ? 1 : 0];
                if (tfw::Seb* seb = p_.form.packs_.Seb(p_.form.packs_.com, kSebUniform))
                    p_.form.sprites_.DrawSeb(s, 123, oy + 4, seb, p_.form.packs_.Image(p_.form.packs_.com, kImgUniform),
                                             frame);
                s.SetColor(p_.hooks.WindowBlack());
                s.DrawString(String(UserData::UNIFORM_NAME[u]), 141, oy + 6, kTextLeftTop);
                Image(s, kImgPopular, 191, oy + 2);
                Popular(s, row->GetClerkPopular(), oy);
            } else if (h.charaType_ != Human::CHARATYPE_PASSER) {
                s.SetColor(102, 0, 51);
                const bool en = p_.hooks.English();
                // The English label is drawn smaller, 2 further left and 1 lower. The push here
                // and the pop below hang on the same flag, so they stay paired.
                if (en) s.PushFontSize(9);
                s.DrawString(p_.hooks.LT(u"熱中"), en ? 117 : 119, en ? oy + 7 : oy + 6, kTextLeftTop);
                if (en) s.PopFont();
                {
                    // The gauge paints through this host, onto this graphics.
                    ScreenGraphics* before = p_.drawing;
                    // Set to s for the gauge's calls, so that Paint sends them here, and put back
                    // right after.
                    p_.drawing = &s;
                    std::optional<tfw::ui::Graphics> none;
                    Human::Draw_fireBar(s.Native() != nullptr ? *s.Native() : none.emplace(nullptr, nullptr), 146,
                                        oy + 3, h);
                    p_.drawing = before;
                }
                // The mark is drawn on every graphics; the number beside it needs a native one.
                Image(s, kImgFriend, 191, oy + 2);
                // The rows paint on a platform graphics only.
                if (tfw::ui::Graphics* native = s.Native()) row->Draw_goodFriendNum(*native, 239, oy + 12, false);
            }
        }
        // A machine: icon and title name; a game machine's income or medal total, then its
        // popularity or its difficulty.
        void DrawFollowedMachine(ScreenGraphics& s, const GameMachine& m, int32_t oy) {
            const BaseGameData& kind = m.GetBaseGameData();
            p_.hooks.DrawIcon(s, 3, oy + 3, kIconKind, kind.icon_);
            // A machine may have no title; then only its icon is shown before the figures.
            if (const GameData* title = m.GetGameData()) {
                s.PushFontSize(12);
                Name(s, title->name_, 22, oy + 5, false);
                s.PopFont();
            }
            // Kinds of any other type end here with icon and name; the totals and the right-hand
            // figure are for type 0.
            if (kind.type_ != 0) return;
            const NumberPainter& n = p_.form.numbers_;
            const bool medals = kind.playHow_ == kPlayHowMedal;
            // A medal machine shows yearMedalTotal_, any other recordsTotal_; the image, value and
            // painter all follow the same flag.
            const int64_t v = medals ? m.yearMedalTotal_ : m.recordsTotal_;
            // Set 14 is for negative totals, set 9 for the rest. For income the set alone marks
            // the sign, as the amount is passed without it: -1500 is drawn as 1500 from set 14.
            // Medal totals are passed with their sign.
            const int32_t seb = v < 0 ? 14 : 9;
            // The image at 113 is shown only beside a short total. The number grows leftward from
            // 187, so a long one would reach it. The width tested is that of the plain digits and
            // sign in the current font, without commas.
            if (s.StringWidth(String::FromUtf8(std::to_string(v))) < 36) Image(s, medals ? 239 : 238, 113, oy + 2);
            if (medals)
                n.Draw_medalValue(s, 187, oy + 8, v, seb, NumberPainter::ANCHOR_RIGHT);
            else
                n.DrawNumImageComma_mark(s, seb, v < 0 ? -v : v, 187, oy + 8, 0, 0, NumberPainter::ANCHOR_RIGHT);
            // Info type 3 shows popularity in the last place; every other type shows difficulty
            // there.
            if (kind.GetInfoType() == 3) {
                Image(s, kImgPopular, 191, oy + 2);
                Popular(s, m.GetPopular(), oy);
            } else {
                Image(s, 385, 191, oy + 2);
                Image(s, 38, 215, oy + 9);
                // Difficulty counts from 0 inside and from 1 on the screen, so 0 is shown as 1.
                n.DrawNumImage(s, 17, m.gameDifficult_ + 1, 232, oy + 8, 0, NumberPainter::ANCHOR_CENTER);
            }
        }
        static constexpr int32_t kIconPerson = 24, kIconKind = 6, kSebUniform = 73, kImgUniform = 329,
                                 kImgPopular = 207, kImgFriend = 210, kPlayHowMedal = 2;
        static constexpr int32_t kTextLeftTop = tfw::ui::Graphics::ANCHOR_LEFT | tfw::ui::Graphics::ANCHOR_TOP;

    private:
        Parts& p_;
    } store{*this};

    // What people show beyond themselves.
    struct People final : HumanScreen {
        explicit People(Parts& p) : p_(p) {}
        void AddEffectAnime(int32_t id, int32_t sx, int32_t sy) override { p_.form.effects_.AddEffectAnime(id, sx, sy, 0, 0); }
        void AddEffectVStop(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value, int32_t value2) override {
            p_.form.effects_.AddEffectVStop(id, sx, sy, wait, value, value2);
        }
        void AddPopupMessageLvUp(int32_t popupId, int32_t guestId) override {
            // The message has no text of its own; the guest id is its single argument.
            p_.form.popups_.AddPopuupMessageLvUp(popupId, String::Empty(), {guestId});
        }
        void InsertGameObject(const GameObject& e) override {
            // Unpacks the object into the form's depth list, the one the store adapter also fills,
            // so people and store objects cover each other by depth.
            p_.form.zsort_.InsertGameObject(e.type, e.id, e.depth, e.image, e.set, e.frame, e.x, e.y, e.dark, e.layer);
        }
        int32_t EffectV0(int32_t id) const override { return p_.form.effects_.GetEffectV0(id); }
        int32_t EffectA(int32_t id) const override { return p_.form.effects_.GetEffectA(id); }
        std::array<int32_t, 2> GameViewSize() const override { return {GameForm::GAME_VIEW_W, GameForm::GAME_VIEW_H}; }

    private:
        Parts& p_;
    } people{*this};

    // Works on the form's depth list and packs by reference, so the form has to outlive this
    // object.
    ZSortMapchipTarget chips{form.zsort_, form.packs_};
    // What table rows draw with (icons, counts, explanations), over the screen's packs.
    PainterContext rowsContext{&form.packs_, &form.sprites_, &form.numbers_, &hooks};
    // Built from rowsContext, so it must stay declared after it.
    ScreenTablePainter table{rowsContext};
    ScreenExplainPainter explain{rowsContext};

    // The bindings, undone in reverse order.
    MapDrawWorld* mapBefore = MapDrawWorld::Bind(&mapWorld);
    // Bind installs the adapter and hands back the one before, which is kept for the destructor.
    // As a member initialiser it runs while this object is being built, after the adapters above
    // are ready.
    MachinePainter* machinesBefore = MachinePainter::Bind(&machines);
    StoreDrawHost* storeBefore = StoreDrawHost::Bind(&store);
    HumanScreen* peopleBefore = HumanScreen::Bind(&people);
    MapchipDrawTarget* chipsBefore = MapchipDrawTarget::Bind(&chips);
    TablePainter* tableBefore = TablePainter::Bind(&table);
    ExplainPainter* explainBefore = ExplainPainter::Bind(&explain);

    // The body runs before the members are destroyed, so no host is left pointing at a dead
    // adapter. Each object puts back what it found, so when two exist the later one has to go
    // first.
    ~Parts() {
        ExplainPainter::Bind(explainBefore);
        TablePainter::Bind(tableBefore);
        MapchipDrawTarget::Bind(chipsBefore);
        HumanScreen::Bind(peopleBefore);
        StoreDrawHost::Bind(storeBefore);
        MachinePainter::Bind(machinesBefore);
        MapDrawWorld::Bind(mapBefore);
    }
};

// The adapters are built and bound first, so the hooks set in the body already point to a finished
// object.
GameFormWorld::GameFormWorld(GameForm& form) : parts_(std::make_unique<Parts>(form)) {
    // The shared painters answer with the running game (windows drawing with them too).
    form.painters_.SetHooks(&parts_->hooks);
}

// The form's painters let go of the hooks here, before parts_ is destroyed and the hooks with it.
GameFormWorld::~GameFormWorld() { parts_->form.painters_.SetHooks(nullptr); }

// The reference is good only as long as this object lives.
PainterHooks& GameFormWorld::Hooks() { return parts_->hooks; }

PeoplePacks GameFormWorld::People() const { return parts_->People(); }

// Returns the former graphics so that a caller can put it back after a nested draw. Null is
// allowed and makes Paint wrap each graphics it is given. The object is not owned, so it has to be
// replaced here before it is destroyed.
ScreenGraphics* GameFormWorld::SetDrawing(ScreenGraphics* g) {
    ScreenGraphics* before = parts_->drawing;
    parts_->drawing = g;
    return before;
}

}  // namespace game
