#pragma once
// A dynamic font of the engine: faces read with FreeType from font files, rendered at a pixel
// size and a style, with the rendered glyphs cached.
//
// A font has a main face and fallback faces: a character the main face lacks is drawn by the
// first fallback that has it (so English text may hold a Japanese name), and a character no face
// has is drawn as the main face's missing-glyph box.
//
// Rendering is repeatable: outlines are rendered unhinted (hinting depends on how FreeType was
// built), embedded bitmaps are ignored, kerning is not applied, and advances are the outlines'
// linear advances. Bold and italic are made from the outline (emboldened, slanted) for every
// face, so both styles exist whatever files are installed.
//
// Layout rules, fixed for the whole program:
// - Pen positions advance in 1/64 pixels; a glyph's bitmap stands at the pen position rounded to
//   a whole pixel, so a text is never re-rendered for a sub-pixel offset.
// - The baseline of a text's first line lies BaselineOffset(size) = round(size * 7 / 8) pixels
//   below the top of its rectangle. Japanese faces put an ideograph's em box 0.88 of the size
//   above the baseline and 0.12 below, so a line of size u drawn at y fills the rows y to y + u,
//   which is what the drawing code's anchors assume.
// - '\n' starts a new line LineHeight(size) = round(size * 1.2) pixels lower at the first
//   column; other control characters have no width and draw nothing.
// - A pixel size outside 1..kMaxPixelSize is clamped into it; 0 or less means kDefaultPixelSize.
//
// Safe to share between threads: glyph lookups hold the font's own lock.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// One rendered glyph: 8-bit coverage rows (top row first) and where they stand.
struct Glyph {
    int32_t left = 0;   // columns from the pen position to the bitmap's left edge
    int32_t top = 0;    // rows from the baseline up to the bitmap's top edge
    int32_t width = 0;  // bitmap size in pixels
    int32_t height = 0;
    int32_t advance = 0;            // pen advance in 1/64 pixels
    std::vector<uint8_t> coverage;  // width * height
    bool rendered = false;          // the bitmap is made (a glyph only measured has its advance)
};

class Font {
public:
    static constexpr int32_t kMaxPixelSize = 256;
    static constexpr int32_t kDefaultPixelSize = 16;
    /// Bytes of rendered glyphs a font keeps; beyond it the cache starts again empty.
    static constexpr size_t kCacheBytes = 8u << 20;

    /// Opens the files in order: the first one that opens is the main face, the others that open
    /// are fallbacks. Null when none opens.
    static std::shared_ptr<Font> Open(std::string name, const std::vector<std::filesystem::path>& files);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The name it was opened under (the asset name).
    const std::string& Name() const { return name_; }
    /// The files of the faces in use, main face first.
    const std::vector<std::filesystem::path>& Files() const { return files_; }

    static int32_t ClampPixelSize(int32_t size);
    static int32_t BaselineOffset(int32_t pixelSize);
    static int32_t LineHeight(int32_t pixelSize);

    /// Width in pixels of the widest line of a UTF-8 text, as drawn (the sum of the advances).
    float MeasureWidth(std::string_view utf8, int32_t pixelSize, FontStyle style) const;

    /// A glyph placed by the layout rules: its bitmap's top-left corner in pixels relative to the
    /// text's top-left corner.
    using GlyphSink = std::function<void(const Glyph& glyph, int32_t x, int32_t y)>;
    /// Lays out a UTF-8 text starting at `penX` (1/64 pixels, relative to the text's left) and
    /// hands each glyph with pixels to `sink`, under the font's lock (the sink must not use the
    /// font).
    void ForEachGlyph(std::string_view utf8, int32_t pixelSize, FontStyle style, int64_t penX,
                      const GlyphSink& sink) const;

    /// Glyphs rendered since the font was opened (drawn first, not only measured); drawing the
    /// same text again adds none.
    int64_t RenderedGlyphCount() const;

private:
    struct Face;
    Font() = default;
    /// The cached glyph, its bitmap made with `bitmap` (lock held).
    const Glyph& GlyphOf(char32_t codepoint, int32_t pixelSize, FontStyle style, bool bitmap) const;
    void TrimCache() const;                                                              // lock held

    std::string name_;
    std::vector<std::filesystem::path> files_;
    std::vector<std::unique_ptr<Face>> faces_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<uint64_t, Glyph> cache_;
    mutable size_t cacheBytes_ = 0;
    mutable int64_t rendered_ = 0;
};

/// Decodes one code point of UTF-8 at `i` and moves `i` past it; a malformed sequence gives
/// U+FFFD and moves one byte.
char32_t NextCodepoint(std::string_view utf8, size_t& i);

}  // namespace host
