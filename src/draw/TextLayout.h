#pragma once
// Marked-up text laid out in an optional box, drawn whole or as a typewriter.
//
// The mark-up (no nesting: an opening tag sets the value, a closing tag restores the layout's):
//   <co=RRGGBB> or <co=r,g,b> ... </co>   colour          <bo=RRGGBB> ... </bo>  outline colour
//   <si=N> ... </si>  font size (0..2 presets)            <st=N> ... </st>  style 0 plain 1 bold 2 italic
//   <bl=N> ... </bl>  blink, N frames shown, N hidden     <po=letters>  alignment: r c l, b m t
//   <pic=key,frame,wait,x,y>  inline picture              <br> or '\n'  line break
// A '<' that opens no known tag is shown; one whose '>' is more than 32 characters on is dropped.
//
// Lines break between words in spaced languages and between any two characters in Japanese-style
// ones; with auto-scale the font shrinks until the text fits the box. Layouts drawn by the string
// drawers live in a ring cache of 20, keyed by text, box, colour, line space, anchor, font size
// and drawing scale. UI thread only; the cache and the picture registry are process-wide.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/String.h"
#include "draw/Font.h"
#include "draw/Matrix.h"

namespace tfw {

class Seb;
class TextFormat;
namespace ui {
class Graphics;
}

/// An inline picture of the registry: a sprite set drawn at the text's size (12 px units).
struct Pictograph {
    ::tfw::Seb* Seb = nullptr;
    int32_t Frame = -1;  // default frame; -1 animates
    int32_t Wait = 1;    // frames per animation step
    int32_t X = 0;       // offsets and extra width in 12-pixel font units
    int32_t Y = 0;
    int32_t Margin = 0;
    ui::Matrix Transform;
};

class TextLayout {
public:
    static constexpr int32_t DEFAULT_CACHE_SIZE = 20;

    /// One run of uniform font, colour, blink and outline, or one inline picture.
    class TextBlock {
    public:
        TextBlock(TextLayout* parent, const Font& font, int32_t color, float x, float y, int32_t blink);
        void Dispose();
        /// Draws the run's first `n` characters at its place from (x, y); returns the characters it
        /// consumed (a picture counts one).
        int32_t Draw(ui::Graphics& g, float x, float y, float boxTop, float boxHeight, int32_t n);
        /// The text outlined in `color` with `font` made current for the call.
        static void DrawStringBold(ui::Graphics& g, const Font& font, const String& text, float x, float y,
                                   int32_t color);

        TextLayout* parent_;
        std::unique_ptr<Font> font_;
        int32_t color_;
        String text_ = String::Empty();
        float x_;
        float y_;
        int32_t blink_;
        int32_t blinkCnt_ = 0;
        float width_ = 0;
        bool isPictograph_ = false;
        std::vector<String> pictographParam_;
        int32_t start_ = -1;
        int32_t length_ = 0;
        int32_t borderColor_ = -1;

    private:
        void DrawPictograph(ui::Graphics& g, float x, float y, float top, float boxTop, float boxHeight);
        std::u16string building_;  // the run's text while it is laid out
        friend class TextLayout;
    };

    /// Auto-scale when the display is not Japanese; localised fonts allowed.
    TextLayout();
    TextLayout(bool autoScale, bool localizeFontEnable);
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    ~TextLayout();

    // ---- Settings (they take effect at the next SetText) ---------------------------------------

    void SetSize(float width, float height) { width_ = width, height_ = height; }
    void SetColor(int32_t color) { color_ = color; }
    void SetAnchor(int32_t anchor) { anchor_ = anchor; }
    void SetLineSpace(int32_t lineSpace) { lineSpace_ = lineSpace; }
    void SetGraphicsScale(float scaleRatio) { scaleRatio_ = scaleRatio; }
    /// With the preset flag; the one-time font-scale compensation runs again at the next text.
    void SetFontSize(int32_t size);
    /// Thousandths of a character per 50 ms; half as fast again outside Japanese.
    void SetSpeed(int32_t speed);
    /// One line per explicit break instead of wrapping at the box width.
    void SetMultiLine(bool multiLine) { multiLine_ = multiLine; }
    /// Debug configurations only (-1: the layout font's height).
    void SetTextCheckSize(int32_t size);

    /// Lays the text out (null is empty) and restarts the typewriter.
    void SetText(const String& text);

    String GetText() const { return text_; }
    float GetTextWidthF() const { return textWidth_; }
    /// The lowest run bottom + 0.9, truncated; 0 without text.
    int32_t GetHeight() const;
    /// The first run's font height, -1 without runs.
    int32_t GetRenderingFontSize() const;
    int32_t GetLength() const { return length_; }
    float GetWidth() const { return width_; }
    float GetBoxHeight() const { return height_; }
    bool IsOverArea() const { return overArea_; }
    const Font& GetFont() const { return *font_; }
    int32_t GetPos() const { return pos_; }
    int32_t GetSpeed() const { return speed_; }
    const std::vector<std::unique_ptr<TextBlock>>& GetTextBlocks() const { return textBlocks_; }

    void Dispose();

    // ---- Drawing and the typewriter ------------------------------------------------------------

    /// Draws with the box's top-left at (dx, dy), scrolled up by `scroll`; laid out again first
    /// when the drawing scale changed.
    void Draw(ui::Graphics& g, float dx, float dy, int32_t scroll);
    void Draw(ui::Graphics& g, float dx, float dy) { Draw(g, dx, dy, 0); }
    /// Advances the typewriter by the clock and the blink counters by one frame.
    void Frame();
    /// Shows the whole text.
    void Flush();
    bool IsEnd() const;

    /// Marked-up text through the cache: no box, the drawers' line space.
    static void Draw(const TextFormat* lf, ui::Graphics& g, const String& text, float x, float y,
                     int32_t color, int32_t anchor);
    static void Draw(ui::Graphics& g, const String& text, float x, float y, float w, float h, int32_t color,
                     int32_t lineSpace, int32_t anchor);
    static void Draw(const TextFormat* lf, ui::Graphics& g, const String& text, float x, float y, float w,
                     float h, int32_t color, int32_t lineSpace, int32_t anchor);
    /// The width of a marked-up text laid out on one line.
    static float StringWidthF(const TextFormat* lf, Font& font, const String& text);

    // ---- Cache ---------------------------------------------------------------------------------

    static TextLayout* SearchCache(const String& text, float w, float h, int32_t color, int32_t lineSpace,
                                   int32_t anchor, int32_t fontSize, float scale);
    /// Into the next slot of the ring (the layout there is disposed); returns the layout.
    static TextLayout* AddCache(std::unique_ptr<TextLayout> layout);
    /// The ring starts again at slot 0; the layouts stay findable until overwritten.
    static void ClearCache();
    /// Empties every slot (tests, shutdown).
    static void DisposeCache();
    /// Layouts laid out since the start (each SetText and each re-layout counts); for tests.
    static int64_t LayoutCount() { return layoutCount_; }

    // ---- Mark-up helpers and pictures ----------------------------------------------------------

    /// The text without colour tags (<co=...> and </co>).
    static String RemoveColorTag(const String& text);
    static const Pictograph* GetPictograph(const String& key);
    /// Adds or replaces an entry of the picture registry.
    static void RegisterPictograph(const String& key, Pictograph pictograph);
    static void ClearPictographs();
    static void SetPictographVisible(bool visible) { pictographVisible_ = visible; }
    static bool IsPictographVisible() { return pictographVisible_; }

private:
    void Init(bool autoScale, bool localizeFontEnable);
    void _makeTextBlocks();
    void LayOut(const String& s);
    void ShowWhole();
    static int64_t NowMillis();
    /// Width of a picture run with the `pic` arguments at the working font's size.
    static float PictographWidth(const std::vector<String>& args, const Font& work);

    std::vector<std::unique_ptr<TextBlock>> textBlocks_;
    std::unique_ptr<Font> font_;
    int32_t color_ = -16777216;
    String text_ = String::Empty();
    int32_t textHashCode_ = 0;
    int32_t length_ = 0;
    float width_ = -1;
    float height_ = -1;
    int32_t pos_ = 0;
    int32_t speed_ = 1000;
    int64_t beginTime_ = 0;
    int32_t lineSpace_ = 0;
    int32_t anchor_ = 17;
    float textWidth_ = 0;
    int32_t frame_ = 0;
    int32_t draw_ = 0;
    bool autoScale_ = false;
    float scaleRatio_ = 100;
    int32_t textCheckSize_ = 0;
    bool multiLine_ = true;
    bool localizeFontEnable_ = true;
    bool adjustFontSize_ = false;
    bool overArea_ = false;

    // The ring cache lives in TextLayoutDraw.cpp.
    static inline std::map<String, Pictograph> pictographList_;
    static inline bool pictographVisible_ = true;
    static inline int64_t layoutCount_ = 0;
};

}  // namespace tfw
