#pragma once
// One-line notices that slide in above the game screen's bottom bar and slide out again, queued
// by popup id from anywhere in the game. Only the first two queue entries age and show; the
// others wait their turn. The same strip, with its background, is the build mode's help line.

#include <array>
#include <cstdint>
#include <vector>

#include "core/String.h"
#include "screen/PainterConstants.h"
#include "screen/PainterContext.h"

namespace game {

class ScreenGraphics;

class PopupMessages : public PainterConstants {
public:
    struct Message {
        /// The finished text (colour mark-up, shown whole).
        tfw::String text;
        /// Popup id, counter, show time.
        std::array<int32_t, 3> ints{};
        /// For the guest kinds: slot PUP_LVUP_ARY_DATA is the guest's index in the guest table.
        std::vector<int32_t> guest;
    };

    explicit PopupMessages(PainterHooks* hooks = nullptr) : hooks_(hooks) {}
    void SetHooks(PainterHooks* hooks) { hooks_ = hooks; }

    /// The id's text with the id's wait.
    void AddPopupMessage(int32_t id, const tfw::String& args);
    /// The id's source text translated, "<0>"... filled from the tab-separated arguments.
    void AddPopupMessage(int32_t id, const tfw::String& args, int32_t wait);
    /// A finished text with its counter and show time.
    void AddPopupMessage(int32_t id, const tfw::String& text, int32_t counter, int32_t showTime);
    /// A guest's level-up or rank-up, shown at once; dropped while a level-up (id 13) of the same
    /// guest is queued, whatever the new id is.
    void AddPopuupMessageLvUp(int32_t id, const tfw::String& args, const std::vector<int32_t>& guest);
    void AddPopuupMessageGetTPoint(int32_t id, const tfw::String& args, const std::vector<int32_t>& guest);
    void AddPopuupMessageBossExist(int32_t id, const tfw::String& args, const std::vector<int32_t>& guest);

    /// One pass: the entries at index 1 and 0 count up, sound when shown, go when done.
    void UpdatePopupMessage();
    /// Lays out and paints the shown entries upwards from `bottom`.
    void DrawPopupMessage(ScreenGraphics& g, int32_t bottom, const PainterContext& context);
    /// The top of the stack as the painter lays it out.
    int32_t GetPopupMessageTopY(int32_t bottom);

    void ClearPopupMessages() { popupMessages_.clear(); }
    void RemovePopupMessages(int32_t id);
    bool ChExistPopup(int32_t id) const { return GetExistPopupNum(id) > 0; }
    int32_t GetExistPopupNum(int32_t id) const;
    /// The newest queued message of the guest at `guestIndex` in the guest table (slot
    /// PUP_LVUP_ARY_DATA of its guest array), or null; the next change of the queue invalidates it.
    const Message* GetPopupMessage(int32_t guestIndex) const;

    /// One strip with a text at y (also the build mode's help line).
    void Draw_helpMessage(ScreenGraphics& g, const tfw::String& text, int32_t y, const PainterContext& context);
    void Draw_helpMessage_guestLvUp(ScreenGraphics& g, const Message& m, int32_t y, const PainterContext& context);
    void Draw_helpMessage_guestTMRankUp(ScreenGraphics& g, const Message& m, int32_t y,
                                        const PainterContext& context);

    /// The activity strip: "活動中", then each positive gain of `gains` (popularity after "人気",
    /// then two gains after status icons 0 and 2), signed, the pen 8 pixels a digit.
    void Draw_helpMessage_activityPUp(ScreenGraphics& g, int32_t y, const std::array<int32_t, 3>& gains,
                                      const PainterContext& context);
    /// The guest-face strip: the guest's face clipped to 18 by 18 at (2, y + 2), the text at x 30,
    /// then the positive gains after status icons as wide as ICON_EP_LEN, none reaching x 228.
    void Draw_helpMessage2(ScreenGraphics& g, const tfw::String& text, int32_t y, int32_t guestIndex,
                           const std::array<int32_t, 4>& gains, const PainterContext& context);
    /// Icon widths of the guest-face strip's gains.
    static constexpr std::array<int32_t, 4> ICON_EP_LEN{17, 25, 24, 25};

    static void PushFontSize(ScreenGraphics& g, int32_t size);
    static void BackFontSize(ScreenGraphics& g);
    /// The largest size from `first` down at which the text is narrower than `limit`, never below
    /// `smallest`.
    static int32_t GetLimitFontSize(ScreenGraphics& g, const tfw::String& text, int32_t limit, int32_t first,
                                    int32_t smallest);

    std::vector<Message> popupMessages_;
    std::array<int32_t, 100> drawPopupMessage_heights{};

private:
    PainterHooks& Hooks() const { return hooks_ != nullptr ? *hooks_ : PainterHooks::Neutral(); }
    tfw::String BuildText(int32_t id, const tfw::String& args) const;
    int32_t Layout(int32_t bottom);

    PainterHooks* hooks_;
};

}  // namespace game
