/*
 * Forwards a fighting match's requests to the running game and keeps no match state of its own.
 * World calls go to AppData, its canvas, the touch effects and the shared effect painter; paint
 * calls wrap the given Graphics in a GraphicsScreen or go through the pack table. AppData, the
 * canvas and the painters are looked up at each call, and while one is absent the call does
 * nothing or answers false or zero. The constructor's bindings are undone in the destructor, so
 * overlapping instances have to go in reverse order of creation.
 */
#include "screen/MatchScreen.h"

#include <any>

#include "app/Canvas.h"
#include "resources/Image.h"
#include "resources/Seb.h"
#include "screen/GameForm.h"
#include "screen/GameView.h"
#include "screen/RunningPacks.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "screen/TouchEffect.h"
#include "shell/AppData.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"
#include "windows/SubForm.h"

namespace game {

namespace {

// The shared painters can be absent, so callers test the result before using it.
ScreenPainters* Painters() {
    return RunningPainters();
}

/// The match's pack numbers (`MatchPainter::PACK_TM` to `PACK_TOVRA`).
static_assert(MatchPainter::PACK_TM == 0 && MatchPainter::PACK_EFFECT == 1 && MatchPainter::PACK_COM == 2 &&
              MatchPainter::PACK_TOVRA == 3);
// The position in this list is the match's pack number, so pack 2 resolves to RunningPack::Common.
// A reorder has to change the constants asserted above as well.
constexpr RunningPackNumbers<4> kPacks{{RunningPack::Tournament, RunningPack::Effect, RunningPack::Common,
                                        RunningPack::Fighters}};

// The result can be null; DrawSeb and LayerCount test for that before they use it.
tfw::Seb* SebOf(int32_t pack, int32_t seb) {
    return kPacks.Seb(pack, seb);
}

tfw::Image* ImageOf(int32_t pack, int32_t img) {
    return kPacks.Image(pack, img);
}

}  // namespace

// Each Bind hands back what was bound before, which is kept for the destructor. The hold callback
// captures nothing and asks for the match at every call, so it can stay installed while no match
// exists.
MatchScreen::MatchScreen() : worldBefore_(MatchWorld::Bind(this)), painterBefore_(MatchPainter::Bind(this)) {
    GameView::SetButtonHold([](int32_t button, bool held) {
        if (TournamentManager* match = TournamentManager::Existing()) match->SetButtonHold(button, held);
    });
}

// The button hold is cleared, not restored like the other two, because the constructor keeps no
// earlier callback.
MatchScreen::~MatchScreen() {
    GameView::SetButtonHold(nullptr);
    MatchPainter::Bind(painterBefore_);
    MatchWorld::Bind(worldBefore_);
}

// --- The world ------------------------------------------------------------------------------------

bool MatchScreen::CheckAlreadyEvent(int32_t eventId) {
    const AppData* ad = AppData::Peek();
    return ad != nullptr && ad->CheckAlreadyEvent(eventId);
}

// Needs save_ as well as the AppData; without either the request is dropped and the caller is not
// told.
void MatchScreen::ExecEvent(int32_t eventId) {
    AppData* ad = AppData::Peek();
    if (ad != nullptr && ad->save_) ad->ExecEvent(eventId, tfw::String(), nullptr);
}

void MatchScreen::PlaySe(int32_t se) {
    if (AppData* ad = AppData::Peek()) ad->PlaySe(se);
}

void MatchScreen::PlayJingle(int32_t jingle) {
    if (AppData* ad = AppData::Peek()) ad->PlayJingle(jingle);
}

void MatchScreen::AddEffectAnime(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value) {
    if (ScreenPainters* p = Painters()) p->effects_.AddEffectAnime(id, x, y, wait, value);
}

void MatchScreen::UpdateEffect() {
    if (ScreenPainters* p = Painters()) p->effects_.UpdateEffect();
}

int32_t MatchScreen::GameHeight() const {
    return GameForm::GAME_VIEW_H;
}

// The button number travels inside a std::any as an int32_t, so whoever reads it has to cast to
// exactly that type.
void MatchScreen::AddButtonEffect(int32_t button) {
    TouchEffectManager::GetInstance()->AddEffect(GameView::GetInstance(), TouchEffect::ID_TM_BUTTON, 0, 0,
                                                 nullptr, std::any(button));
}

// The canvas test comes first and short-circuits, so without a canvas every key reads as up.
bool MatchScreen::KeyState(int32_t keys) const {
    return AppData::canvas_ != nullptr && AppData::canvas_->CheckKeyState(keys);
}

bool MatchScreen::KeyRepeat(int32_t keys) const {
    return AppData::canvas_ != nullptr && AppData::canvas_->CheckKeyRepeat(keys);
}

bool MatchScreen::KeyPressed(int32_t keys) {
    return AppData::canvas_ != nullptr && AppData::canvas_->CheckKeyPulse(keys);
}

// --- The painter ----------------------------------------------------------------------------------

void MatchScreen::SetColor(tfw::ui::Graphics& g, int32_t r, int32_t gr, int32_t b) {
    GraphicsScreen(g).SetColor(r, gr, b);
}

// An empty or negative size draws nothing, so a bar that has shrunk to width 0 can be passed as it
// is. DrawRect has no such test.
void MatchScreen::FillRect(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w > 0 && h > 0) GraphicsScreen(g).FillRect(x, y, w, h);
}

void MatchScreen::DrawRect(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) {
    GraphicsScreen(g).DrawRect(x, y, w, h);
}

// The wrapper is a temporary that ends with this statement, and PopClip makes another over the
// same g. The caller has to pair the two calls on one Graphics.
void MatchScreen::PushClip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) {
    GraphicsScreen(g).PushClip(x, y, w, h);
}

void MatchScreen::PopClip(tfw::ui::Graphics& g) {
    GraphicsScreen(g).PopClip();
}

// Both seb and img are looked up in the same pack, so a sprite set cannot be combined with another
// pack's picture. The painters, the set and the image must all be present, or nothing is drawn.
void MatchScreen::DrawSeb(tfw::ui::Graphics& g, int32_t pack, int32_t seb, int32_t img, int32_t frame,
                          int32_t x, int32_t y) {
    ScreenPainters* p = Painters();
    tfw::Seb* set = SebOf(pack, seb);
    tfw::Image* image = ImageOf(pack, img);
    if (p == nullptr || set == nullptr || image == nullptr) return;
    GraphicsScreen s(g);
    p->sprites_.DrawSeb(s, x, y, set, image, frame);
}

void MatchScreen::DrawSebFrame(tfw::ui::Graphics& g, int32_t pack, int32_t seb, int32_t frame, int32_t x,
                               int32_t y, int32_t layer) {
    kPacks.DrawSebFrame(g, pack, seb, frame, x, y, layer);
}

void MatchScreen::DrawImage(tfw::ui::Graphics& g, int32_t pack, int32_t img, int32_t x, int32_t y) {
    kPacks.DrawImage(g, pack, img, x, y);
}

void MatchScreen::DrawImagePart(tfw::ui::Graphics& g, int32_t pack, int32_t img, int32_t x, int32_t y,
                                int32_t sx, int32_t sy, int32_t w, int32_t h) {
    kPacks.DrawImagePart(g, pack, img, x, y, sx, sy, w, h);
}

// Here digits is the number of the digit sprite set, not a count of digits; it arrives as seb in
// NumberPainter, and spacing arrives as padding.
void MatchScreen::DrawNumImage(tfw::ui::Graphics& g, int32_t digits, int64_t value, int32_t x, int32_t y,
                               int32_t spacing, int32_t anchor) {
    ScreenPainters* p = Painters();
    if (p == nullptr) return;
    GraphicsScreen s(g);
    p->numbers_.DrawNumImage(s, digits, value, x, y, spacing, anchor);
}

void MatchScreen::DrawFukidashi(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y) {
    ScreenPainters* p = Painters();
    if (p == nullptr) return;
    GraphicsScreen s(g);
    p->bubbles_.Draw_fukidashi(s, text, x, y);
}

void MatchScreen::DrawBattleIcon(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t mode, int32_t chara) {
    GraphicsScreen s(g);
    SubForm::Draw_icon(s, x, y, mode, chara);
}

// The shared context goes along so that effects can draw with the other painters.
void MatchScreen::DrawEffect(tfw::ui::Graphics& g) {
    ScreenPainters* p = Painters();
    if (p == nullptr) return;
    GraphicsScreen s(g);
    p->effects_.DrawEffect(s, p->context_);
}

// A missing image measures 0, so a caller that centres by half the width gets a shift of 0.
int32_t MatchScreen::ImageWidth(int32_t pack, int32_t img) const {
    tfw::Image* image = ImageOf(pack, img);
    return image != nullptr ? image->GetWidth() : 0;
}

int32_t MatchScreen::ImageHeight(int32_t pack, int32_t img) const {
    tfw::Image* image = ImageOf(pack, img);
    return image != nullptr ? image->GetHeight() : 0;
}

int32_t MatchScreen::SpriteWidth(int32_t pack, int32_t seb, int32_t frame) const {
    ScreenPainters* p = Painters();
    return p != nullptr ? p->sprites_.LayerWidth(SebOf(pack, seb), frame) : 0;
}

// A missing set has 0 layers, so a loop over the layers simply does not run.
int32_t MatchScreen::LayerCount(int32_t pack, int32_t seb) const {
    tfw::Seb* set = SebOf(pack, seb);
    return set != nullptr ? set->GetLayersNum() : 0;
}

}  // namespace game
