/*
 * Declares the host that the tournament show talks to while the game runs. An object of this class
 * is active from construction to destruction, since it binds itself on creation and hands back to
 * the earlier host at the end. It stores nothing else, so answers about names, sizes and windows
 * reflect the game at the moment of the call. Drawing methods take the Graphics of the current
 * pass, and those that push a clip or font need the matching pop.
 */
#pragma once
// The tournament show in the running game: music, sounds and scripts through the global state,
// the score window opened through the window makers, the canvas keys, the texts, and the drawing
// over the game's packs and shared painters. The wiring binds one for the run.

#include "tournament/ShowHost.h"

namespace game {

class ShowScreen final : public ShowHost {
public:
    // Construction has an effect beyond the object: from here on the show's requests come to this
    // instance.
    ShowScreen();
    ~ShowScreen() override;
    // Copying is ruled out because a copy would run the same destructor: when it went away, it
    // would bind the earlier host while the first object was still in use.
    ShowScreen(const ShowScreen&) = delete;
    ShowScreen& operator=(const ShowScreen&) = delete;

    void StopBgm() override;
    void PlayBgm(int32_t bgm) override;
    void PlaySe(int32_t se) override;
    void ExecuteScript(const Script& script) override;
    void OpenBattleScore(int32_t value1) override;
    bool KeyPulse(int32_t keys) override;
    bool KeyRepeat(int32_t keys) override;
    tfw::String LT(const tfw::String& text, const tfw::String& arg) override;
    bool English() const override;
    bool Japanese() const override;
    // Also used by ExecuteScript to give the script the store's name.
    tfw::String StoreName() const override;
    int32_t GameWidth() const override;
    int32_t GameHeight() const override;
    // True when the top form is the tournament window itself; with another window above it the
    // answer is false.
    bool ShowWindowOnTop() const override;

    void SetColor(tfw::ui::Graphics& g, int32_t r, int32_t gr, int32_t b, int32_t a) override;
    void FillRect(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) override;
    void SetRenderMode(tfw::ui::Graphics& g, int32_t op, int32_t src, int32_t dst) override;
    void ResetRenderMode(tfw::ui::Graphics& g) override;
    std::array<int32_t, 2> Origin(tfw::ui::Graphics& g) override;
    void SetOrigin(tfw::ui::Graphics& g, int32_t x, int32_t y) override;
    void PushClip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) override;
    void PopClip(tfw::ui::Graphics& g) override;
    // Takes a set and an image by separate numbers within one pack, and falls back to the pack's
    // images when img finds none. DrawSebFrame and DrawSebNow take no image number but let the
    // caller choose the layer.
    void DrawSeb(tfw::ui::Graphics& g, int32_t pack, int32_t seb, int32_t img, int32_t frame, int32_t x,
                 int32_t y) override;
    void DrawSebFrame(tfw::ui::Graphics& g, int32_t pack, int32_t seb, int32_t frame, int32_t x, int32_t y,
                      int32_t layer) override;
    void DrawSebNow(tfw::ui::Graphics& g, int32_t pack, int32_t seb, int32_t x, int32_t y, int32_t layer) override;
    void DrawImage(tfw::ui::Graphics& g, int32_t pack, int32_t img, int32_t x, int32_t y) override;
    void DrawImagePart(tfw::ui::Graphics& g, int32_t pack, int32_t img, int32_t x, int32_t y, int32_t sx,
                       int32_t sy, int32_t w, int32_t h) override;
    std::array<int32_t, 2> ImageSize(int32_t pack, int32_t img) const override;
    // Width and height of one frame's first layer, or 0 by 0 when the set, the frame or the
    // painters are missing.
    std::array<int32_t, 2> SpriteSize(int32_t pack, int32_t seb, int32_t frame) const override;
    void DrawString(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t anchor) override;
    int32_t StringWidth(tfw::ui::Graphics& g, const tfw::String& text) override;
    void PushFontSize(tfw::ui::Graphics& g, int32_t size) override;
    void PopFont(tfw::ui::Graphics& g) override;
    void DrawFukidashi(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y) override;
    void DrawEventChara(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t id, int32_t anime, int32_t direct,
                        int32_t frame) override;
    void DrawEventCharaFrame(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t id, int32_t seb, int32_t direct,
                             int32_t frame) override;
    void AddTouch(tfw::ui::Graphics& g, int32_t id, std::optional<std::array<int32_t, 4>> rect, int32_t value,
                  std::optional<std::array<int32_t, 4>> margins, int32_t flags) override;

private:
    // The host bound before this one, not owned. It has to stay alive as long as this object,
    // because the destructor binds it again.
    ShowHost* before_;
};

}  // namespace game
