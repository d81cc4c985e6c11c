/*
 * Serves the tournament show's requests from the running game. Building a ShowScreen binds it as
 * the current ShowHost, and destroying it binds the earlier host again. Sound, scripts and names
 * go through AppData, window requests through GameWindowMakers, and pictures through kPacks or the
 * shared painters, both addressed by the show's own pack numbers. These are looked up per call and
 * may be absent, in which case the request is dropped or answered with a neutral value. Wrappers
 * around the Graphics live for a single call, so state that must last between calls cannot be kept
 * in them.
 */
#include "screen/ShowScreen.h"

#include "app/Canvas.h"
#include "app/TouchOption.h"
#include "draw/Graphics.h"
#include "localisation/Language.h"
#include "resources/Image.h"
#include "resources/Seb.h"
#include "screen/GameFormServices.h"
#include "screen/GameView.h"
#include "screen/GameWindowMakers.h"
#include "screen/RunningPacks.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/MyFormBase.h"
#include "shell/SubFormBase.h"
#include "windows/SubForm.h"

namespace game {

namespace {

ScreenPainters* Painters() {
    return RunningPainters();
}

/// The show's pack numbers (`ShowHost::PACK_TM` to `PACK_CLERK`).
static_assert(ShowHost::PACK_TM == 0 && ShowHost::PACK_EFFECT == 1 && ShowHost::PACK_COM == 2 &&
              ShowHost::PACK_HUMAN == 3 && ShowHost::PACK_CLERK == 4);
// The position in this list is the show's pack number, so number 2 leads to Common. The order has
// to follow the numbers asserted above, or pictures would come from the wrong pack.
constexpr RunningPackNumbers<5> kPacks{{RunningPack::Tournament, RunningPack::Effect, RunningPack::Common,
                                        RunningPack::Human, RunningPack::Clerk}};

tfw::ResourceManager* Pack(int32_t pack) {
    return kPacks.Pack(pack);
}

tfw::Seb* SebOf(int32_t pack, int32_t seb) {
    return kPacks.Seb(pack, seb);
}

tfw::Image* ImageOf(int32_t pack, int32_t img) {
    return kPacks.Image(pack, img);
}

}  // namespace

// Bind installs this object and returns the host that was bound until now, which is kept for the
// destructor.
ShowScreen::ShowScreen() : before_(ShowHost::Bind(this)) {}

// Puts the earlier host back without asking who is bound now. Nested screens therefore have to be
// destroyed in reverse order of creation.
ShowScreen::~ShowScreen() {
    ShowHost::Bind(before_);
}

// --- Sound, scripts, windows, keys, texts ------------------------------------------------------------

void ShowScreen::StopBgm() {
    if (AppData* ad = AppData::Peek()) ad->StopBgm();
}

void ShowScreen::PlayBgm(int32_t bgm) {
    if (AppData* ad = AppData::Peek()) ad->PlayBgm(bgm);
}

void ShowScreen::PlaySe(int32_t se) {
    if (AppData* ad = AppData::Peek()) ad->PlaySe(se);
}

void ShowScreen::ExecuteScript(const Script& script) {
    AppData* ad = AppData::Peek();
    // The save is needed as well as the app, because the store's name is passed to the script and
    // comes from there.
    if (ad == nullptr || !ad->save_) return;
    ad->ExecuteScript(&script, true, StoreName(), nullptr, 0, 0, -1);
}

void ShowScreen::OpenBattleScore(int32_t value1) {
    GameWindowRequest request;
    request.type = SubForm::TYPE_TM_BATTLESCORE;
    request.value1 = value1;
    // The window is requested here, not built: the type and the value travel in the request.
    GameWindowMakers::Push(request);
}

bool ShowScreen::KeyPulse(int32_t keys) {
    // Before there is a canvas, no key counts as pressed.
    return AppData::canvas_ != nullptr && AppData::canvas_->CheckKeyPulse(keys);
}

bool ShowScreen::KeyRepeat(int32_t keys) {
    return AppData::canvas_ != nullptr && AppData::canvas_->CheckKeyRepeat(keys);
}

tfw::String ShowScreen::LT(const tfw::String& text, const tfw::String& arg) {
    // A null argument picks the form without a placeholder value; an argument that is not null
    // goes along with the text.
    return arg.IsNull() ? MyFormBase::LT(text) : MyFormBase::LT(text, arg);
}

bool ShowScreen::English() const {
    return tfw::Language::English();
}

bool ShowScreen::Japanese() const {
    return tfw::Language::Japanese();
}

tfw::String ShowScreen::StoreName() const {
    const AppData* ad = AppData::Peek();
    // Without a save the name is an empty string.
    if (ad == nullptr || !ad->save_) return {};
    return ad->save_->strs->at(static_cast<size_t>(AppData::SAVES_NAME));
}

int32_t ShowScreen::GameWidth() const {
    const GameView* view = GameView::Existing();
    // Without a view, 240 is given for the width, and likewise for the height below, so layout
    // sums do not work with 0.
    return view != nullptr ? view->GetGameWidth() : 240;
}

int32_t ShowScreen::GameHeight() const {
    const GameView* view = GameView::Existing();
    return view != nullptr ? view->GetGameHeight() : 240;
}

bool ShowScreen::ShowWindowOnTop() const {
    // The shared pointer is held in a local so that the form stays alive while its type is read.
    std::shared_ptr<tfw::FormBase> top = FormManager::GetInstance()->GetTopForm();
    // A top form that is not a sub-form, or no form, casts to null and answers false.
    const auto* window = dynamic_cast<const SubFormBase*>(top.get());
    return window != nullptr && window->type_ == SubForm::TYPE_TM;
}

// --- Drawing -----------------------------------------------------------------------------------------

void ShowScreen::SetColor(tfw::ui::Graphics& g, int32_t r, int32_t gr, int32_t b, int32_t a) {
    g.SetColor(r, gr, b, a);
}

void ShowScreen::FillRect(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Empty and negative sizes are dropped here, so a bar that has shrunk to width 0, or a
    // computed width of -3, needs no test by the caller.
    if (w > 0 && h > 0) GraphicsScreen(g).FillRect(x, y, w, h);
}

void ShowScreen::SetRenderMode(tfw::ui::Graphics& g, int32_t op, int32_t src, int32_t dst) {
    g.SetRenderMode(op, src, dst);
}

void ShowScreen::ResetRenderMode(tfw::ui::Graphics& g) {
    // Called without arguments, this falls back to the default mode declared by Graphics.
    g.SetRenderMode();
}

// Gives the pair in the order SetOrigin takes it, so a caller can save the origin, move it and put
// it back.
std::array<int32_t, 2> ShowScreen::Origin(tfw::ui::Graphics& g) {
    GraphicsScreen s(g);
    return {s.OriginX(), s.OriginY()};
}

void ShowScreen::SetOrigin(tfw::ui::Graphics& g, int32_t x, int32_t y) {
    GraphicsScreen(g).SetOrigin(x, y);
}

// Has to be matched by a PopClip on the same Graphics. The two calls use different wrappers, so
// the pairing relies on the clip being kept beyond the wrapper's life.
void ShowScreen::PushClip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) {
    GraphicsScreen(g).PushClip(x, y, w, h);
}

void ShowScreen::PopClip(tfw::ui::Graphics& g) {
    GraphicsScreen(g).PopClip();
}

// Draws in one of two ways, depending on whether img finds an image. Nothing is drawn without the
// painters or the set.
void ShowScreen::DrawSeb(tfw::ui::Graphics& g, int32_t pack, int32_t seb, int32_t img, int32_t frame, int32_t x,
                         int32_t y) {
    ScreenPainters* p = Painters();
    tfw::Seb* set = SebOf(pack, seb);
    if (p == nullptr || set == nullptr) return;
    GraphicsScreen s(g);
    if (tfw::Image* image = ImageOf(pack, img)) {
        // With an image found, the sprite painter draws the set's frame from that one image.
        p->sprites_.DrawSeb(s, x, y, set, image, frame);
    } else if (p->packs_.HasFrame(*set, frame)) {
        // With none found, the frame is drawn from the pack's own images instead. HasFrame is
        // asked first, so a frame number the set does not have is skipped.
        s.DrawSebFrame(*set, ScreenPacks::Images(Pack(pack)), frame, x, y, -1);
    }
}

void ShowScreen::DrawSebFrame(tfw::ui::Graphics& g, int32_t pack, int32_t seb, int32_t frame, int32_t x,
                              int32_t y, int32_t layer) {
    kPacks.DrawSebFrame(g, pack, seb, frame, x, y, layer);
}

void ShowScreen::DrawSebNow(tfw::ui::Graphics& g, int32_t pack, int32_t seb, int32_t x, int32_t y,
                            int32_t layer) {
    // No frame number is passed, so the set itself decides which frame to show, unlike in
    // DrawSebFrame.
    if (tfw::Seb* set = SebOf(pack, seb))
        set->Draw(g, static_cast<float>(x), static_cast<float>(y), ScreenPacks::Images(Pack(pack)), layer);
}

void ShowScreen::DrawImage(tfw::ui::Graphics& g, int32_t pack, int32_t img, int32_t x, int32_t y) {
    kPacks.DrawImage(g, pack, img, x, y);
}

void ShowScreen::DrawImagePart(tfw::ui::Graphics& g, int32_t pack, int32_t img, int32_t x, int32_t y, int32_t sx,
                               int32_t sy, int32_t w, int32_t h) {
    kPacks.DrawImagePart(g, pack, img, x, y, sx, sy, w, h);
}

std::array<int32_t, 2> ShowScreen::ImageSize(int32_t pack, int32_t img) const {
    tfw::Image* image = ImageOf(pack, img);
    // A missing image measures 0 by 0, so callers need no null test.
    return image != nullptr ? std::array<int32_t, 2>{image->GetWidth(), image->GetHeight()}
                            : std::array<int32_t, 2>{0, 0};
}

std::array<int32_t, 2> ShowScreen::SpriteSize(int32_t pack, int32_t seb, int32_t frame) const {
    tfw::Seb* set = SebOf(pack, seb);
    ScreenPainters* p = Painters();
    // These tests come before GetSprite, which is asked for layer 0 of this frame: the frame has
    // to exist and the set must have at least one layer.
    if (set == nullptr || p == nullptr || !p->packs_.HasFrame(*set, frame) || set->GetLayersNum() < 1) return {0, 0};
    // The size is that of the first layer alone; further layers of the frame are not counted in.
    const int32_t* sp = set->GetSprite(frame, 0);
    return sp != nullptr ? std::array<int32_t, 2>{sp[tfw::Seb::SP_W], sp[tfw::Seb::SP_H]}
                         : std::array<int32_t, 2>{0, 0};
}

void ShowScreen::DrawString(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t anchor) {
    GraphicsScreen(g).DrawString(text, x, y, anchor);
}

int32_t ShowScreen::StringWidth(tfw::ui::Graphics& g, const tfw::String& text) {
    return GraphicsScreen(g).StringWidth(text);
}

// Each push needs its PopFont, or later texts would keep this size.
void ShowScreen::PushFontSize(tfw::ui::Graphics& g, int32_t size) {
    GraphicsScreen(g).PushFontSize(size);
}

void ShowScreen::PopFont(tfw::ui::Graphics& g) {
    GraphicsScreen(g).PopFont();
}

void ShowScreen::DrawFukidashi(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y) {
    ScreenPainters* p = Painters();
    if (p == nullptr) return;
    GraphicsScreen s(g);
    p->bubbles_.Draw_fukidashi(s, text, x, y);
}

void ShowScreen::DrawEventChara(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t id, int32_t anime,
                                int32_t direct, int32_t frame) {
    GraphicsScreen s(g);
    // This painter is a static method of SubForm, so unlike the bubbles it does not depend on
    // Painters().
    SubForm::Draw_eventChara(s, x, y, id, anime, direct, frame);
}

void ShowScreen::DrawEventCharaFrame(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t id, int32_t seb,
                                     int32_t direct, int32_t frame) {
    // A still frame of the set: the animated painter at that frame (until the painter windows
    // give the frame painter).
    GraphicsScreen s(g);
    // The set number goes in the place of the animation number, so for equal numbers this draws
    // the same as DrawEventChara.
    SubForm::Draw_eventChara(s, x, y, id, seb, direct, frame);
}

void ShowScreen::AddTouch(tfw::ui::Graphics& g, int32_t id, std::optional<std::array<int32_t, 4>> rect,
                          int32_t value, std::optional<std::array<int32_t, 4>> margins, int32_t flags) {
    std::shared_ptr<tfw::surface::TouchOption> option = tfw::surface::TouchOption::Create(flags);
    // Margins are applied just when given; otherwise the option stays as Create made it from the
    // flags. A missing rect is passed on as missing.
    if (margins) option->Margin((*margins)[0], (*margins)[1], (*margins)[2], (*margins)[3]);
    GraphicsScreen(g).AddTouch(id, rect, value, option);
}

}  // namespace game
