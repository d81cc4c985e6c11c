#pragma once
// The fighting match in the running game: its sounds, scripted explanations, screen effects,
// keys and button feedback (MatchWorld), and its drawing over the game's packs and the shared
// painters (MatchPainter). The wiring binds one for the run; the game view's button hold goes to
// the match while it is bound.

#include "tournament/MatchPainter.h"
#include "tournament/MatchWorld.h"

namespace game {

class MatchScreen final : public MatchWorld, public MatchPainter {
public:
    /// Binds itself as the match's world and painter and the game view's button hold.
    MatchScreen();
    /// Puts back what was bound before.
    ~MatchScreen() override;
    MatchScreen(const MatchScreen&) = delete;
    MatchScreen& operator=(const MatchScreen&) = delete;

    // MatchWorld.
    bool CheckAlreadyEvent(int32_t eventId) override;
    void ExecEvent(int32_t eventId) override;
    void PlaySe(int32_t se) override;
    void PlayJingle(int32_t jingle) override;
    void AddEffectAnime(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value) override;
    void UpdateEffect() override;
    int32_t GameHeight() const override;
    void AddButtonEffect(int32_t button) override;
    bool KeyState(int32_t keys) const override;
    bool KeyRepeat(int32_t keys) const override;
    bool KeyPressed(int32_t keys) override;

    // MatchPainter.
    void SetColor(tfw::ui::Graphics& g, int32_t r, int32_t gr, int32_t b) override;
    void FillRect(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) override;
    void DrawRect(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) override;
    void PushClip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) override;
    void PopClip(tfw::ui::Graphics& g) override;
    void DrawSeb(tfw::ui::Graphics& g, int32_t pack, int32_t seb, int32_t img, int32_t frame, int32_t x,
                 int32_t y) override;
    void DrawSebFrame(tfw::ui::Graphics& g, int32_t pack, int32_t seb, int32_t frame, int32_t x, int32_t y,
                      int32_t layer) override;
    void DrawImage(tfw::ui::Graphics& g, int32_t pack, int32_t img, int32_t x, int32_t y) override;
    void DrawImagePart(tfw::ui::Graphics& g, int32_t pack, int32_t img, int32_t x, int32_t y, int32_t sx,
                       int32_t sy, int32_t w, int32_t h) override;
    void DrawNumImage(tfw::ui::Graphics& g, int32_t digits, int64_t value, int32_t x, int32_t y,
                      int32_t spacing, int32_t anchor) override;
    void DrawFukidashi(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y) override;
    /// The character's fighter icon by the windows' icon painter (standing on y).
    void DrawBattleIcon(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t mode, int32_t chara) override;
    void DrawEffect(tfw::ui::Graphics& g) override;
    int32_t ImageWidth(int32_t pack, int32_t img) const override;
    int32_t ImageHeight(int32_t pack, int32_t img) const override;
    int32_t SpriteWidth(int32_t pack, int32_t seb, int32_t frame) const override;
    int32_t LayerCount(int32_t pack, int32_t seb) const override;

private:
    MatchWorld* worldBefore_;
    MatchPainter* painterBefore_;
};

}  // namespace game
