/*
 * Turns UTF-8 text into positioned glyph bitmaps and line widths, using FreeType faces tried in
 * file order. Opening a font builds its list of faces; drawing and measuring then walk the text
 * with the same decoder and take each glyph from one shared cache. Measuring fills in advances
 * alone, and the first draw adds the bitmap. Two locks are used: a process-wide one around opening
 * and closing faces, and one per font around its cache, its faces' current size and its counters.
 * Pen positions are in 1/64 pixels, sink positions in whole pixels.
 */
#include "host/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

namespace host {

namespace {

// One FreeType library for the process; opening and closing faces holds its lock.
std::mutex g_libraryMutex;
FT_Library g_library = nullptr;

// The caller holds g_libraryMutex. A failed initialisation leaves null, so the next call tries
// again.
FT_Library Library() {
    if (g_library == nullptr && FT_Init_FreeType(&g_library) != 0) g_library = nullptr;
    return g_library;
}

bool IsBold(FontStyle s) {
    return s == FontStyle::Bold || s == FontStyle::BoldAndItalic;
}
bool IsItalic(FontStyle s) {
    return s == FontStyle::Italic || s == FontStyle::BoldAndItalic;
}

// Emboldening strength in 1/64 pixels: a twenty-fourth of the size, at least a quarter pixel.
FT_Pos BoldStrength(int32_t pixelSize) {
    // At 12 pixels this is 32, half a pixel; the floor of 16 takes over below 6 pixels.
    return std::max<FT_Pos>(16, static_cast<FT_Pos>(pixelSize) * 64 / 24);
}

// Style takes bits 0-1, size bits 2-15 and the code point the bits from 16 up, so keys stay
// distinct only while the size is below 16384.
uint64_t CacheKey(char32_t cp, int32_t size, FontStyle style) {
    return (static_cast<uint64_t>(cp) << 16) | (static_cast<uint64_t>(size) << 2) |
           static_cast<uint64_t>(static_cast<uint32_t>(style) & 3u);
}

}  // namespace

// Decodes the code point at `i` and moves `i` past it; `i` must be below s.size(). Bad input gives
// U+FFFD and skips a single byte, so a caller's loop moves on and picks up again at the next lead
// byte. Example: E2 82 AC starts with 0x02, becomes 0x82, then 0x20AC, and `i` grows by 3.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last continuation byte sits at i + extra, so that index must lie inside the text before
    // the loop reads it.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        ++i;  // cut short
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp > 0x10FFFF ? 0xFFFD : cp;
}

// Owns one FreeType face and closes it under the library lock, so a Face must not be destroyed
// while that lock is held.
struct Font::Face {
    FT_Face face = nullptr;
    int32_t size = 0;  // pixel size last set on the face
    ~Face() {
        if (face != nullptr) {
            std::lock_guard<std::mutex> lock(g_libraryMutex);
            FT_Done_Face(face);
        }
    }
    void SetSize(int32_t pixelSize) {
        if (size == pixelSize) return;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        size = pixelSize;
    }
};

// Files that cannot be opened are skipped, and null is returned when none is left. A returned font
// therefore has at least one face, which GlyphOf relies on.
std::shared_ptr<Font> Font::Open(std::string name, const std::vector<std::filesystem::path>& files) {
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    for (const auto& file : files) {
        FT_Face face = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_libraryMutex);
            FT_Library library = Library();
            if (library == nullptr || FT_New_Face(library, file.c_str(), 0, &face) != 0) continue;
        }
        // The lock's scope has ended by here: dropping an unscalable face below runs ~Face, which
        // takes the same mutex.
        auto f = std::make_unique<Face>();
        f->face = face;
        // Scalable faces only: a bitmap-only face cannot be drawn at every size.
        if (!FT_IS_SCALABLE(face)) continue;
        font->faces_.push_back(std::move(f));
        font->files_.push_back(file);
    }
    if (font->faces_.empty()) return nullptr;
    return font;
}

Font::~Font() = default;

int32_t Font::ClampPixelSize(int32_t size) {
    if (size <= 0) return kDefaultPixelSize;
    return std::min(size, kMaxPixelSize);
}

// Distance from a line's top to its baseline: seven eighths of the size, rounded, so 16 gives 116
// / 8 = 14.
int32_t Font::BaselineOffset(int32_t pixelSize) {
    const int32_t s = ClampPixelSize(pixelSize);
    return (s * 7 + 4) / 8;
}

// 1.2 times the size, rounded: 16 gives 197 / 10 = 19.
int32_t Font::LineHeight(int32_t pixelSize) {
    const int32_t s = ClampPixelSize(pixelSize);
    return (s * 12 + 5) / 10;
}

void Font::TrimCache() const {
    if (cacheBytes_ <= kCacheBytes) return;
    // Starting again empty keeps the behaviour simple and the same on every run.
    cache_.clear();
    cacheBytes_ = 0;
}

// The caller holds mutex_ and passes a clamped size. The reference lasts until TrimCache next
// empties the cache.
const Glyph& Font::GlyphOf(char32_t cp, int32_t size, FontStyle style, bool bitmap) const {
    const uint64_t key = CacheKey(cp, size, style);
    const auto it = cache_.find(key);
    if (it != cache_.end() && (it->second.rendered || !bitmap)) return it->second;
    // A glyph only measured keeps its advance alone: its bitmap is made when it is first drawn
    // (a run without a screen measures its windows' texts and draws none).
    const bool fresh = it == cache_.end();
    Glyph& glyph = fresh ? cache_.emplace(key, Glyph{}).first->second : it->second;
    if (fresh) cacheBytes_ += sizeof(Glyph);
    Face* face = faces_.front().get();
    // The first face that has the character wins. If none has it, index stays 0 and the first face
    // draws its missing-glyph shape.
    FT_UInt index = 0;
    for (const auto& f : faces_) {
        index = FT_Get_Char_Index(f->face, cp);
        if (index != 0) {
            face = f.get();
            break;
        }
    }
    // Faces are shared by all sizes, so the size must be set before the load.
    face->SetSize(size);
    FT_Face ft = face->face;
    constexpr FT_Int32 kLoad = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_NO_AUTOHINT;
    if (FT_Load_Glyph(ft, index, kLoad) == 0) {
        FT_GlyphSlot slot = ft->glyph;
        // 16.16 linear advance to 1/64 pixels, rounded.
        glyph.advance = static_cast<int32_t>((slot->linearHoriAdvance + 512) >> 10);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (IsBold(style)) {
                const FT_Pos strength = BoldStrength(size);
                if (bitmap) FT_Outline_EmboldenXY(&slot->outline, strength, strength);
                // Added when only measuring too, so measured and drawn widths agree. A later draw
                // assigns the advance afresh above, so the strength is not counted twice.
                glyph.advance += static_cast<int32_t>(strength);
            }
            if (bitmap && IsItalic(style)) {
                const FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // x += 0.2 y
                FT_Outline_Transform(&slot->outline, &shear);
            }
        }
        if (bitmap && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
            slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& bm = slot->bitmap;
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            glyph.width = static_cast<int32_t>(bm.width);
            glyph.height = static_cast<int32_t>(bm.rows);
            glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
            for (int32_t row = 0; row < glyph.height; ++row) {
                // Rows are copied one by one because FreeType's pitch can differ from the width;
                // coverage is tightly packed.
                const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                std::memcpy(
                    glyph.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width), src,
                    static_cast<size_t>(glyph.width));
            }
        }
    }
    if (bitmap) {
        // Set even when loading or rendering failed, so a failing glyph is not tried again until
        // the cache is emptied.
        glyph.rendered = true;
        ++rendered_;
        cacheBytes_ += glyph.coverage.size();
    }
    return glyph;
}

// The sink runs with mutex_ held, so it must not draw or measure with this same font, which would
// lock it again.
void Font::ForEachGlyph(std::string_view utf8, int32_t pixelSize, FontStyle style, int64_t penX,
                        const GlyphSink& sink) const {
    const int32_t size = ClampPixelSize(pixelSize);
    const int32_t baseline = BaselineOffset(size);
    const int32_t lineHeight = LineHeight(size);
    std::lock_guard<std::mutex> lock(mutex_);
    TrimCache();  // only here, so that references stay valid for the whole text
    const int64_t startX = penX;
    int32_t line = 0;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodepoint(utf8, i);
        if (cp == U'\n') {
            penX = startX;
            ++line;
            continue;
        }
        // Other control characters, tabs included, draw nothing and take no width; MeasureWidth
        // skips the same ones.
        if (cp < 0x20 || cp == 0x7F) continue;
        const Glyph& g = GlyphOf(cp, size, style, true);
        if (g.width > 0 && g.height > 0) {
            // Rounds the pen to the nearest pixel: 100 gives 132 >> 6 = 2. The pen itself keeps
            // its fraction, so rounding errors do not add up along the line.
            const auto x = static_cast<int32_t>((penX + 32) >> 6) + g.left;
            const int32_t y = line * lineHeight + baseline - g.top;
            sink(g, x, y);
        }
        penX += g.advance;
    }
}

// Gives the widest line in pixels: lines of 640 and 512 units give 10.0.
float Font::MeasureWidth(std::string_view utf8, int32_t pixelSize, FontStyle style) const {
    const int32_t size = ClampPixelSize(pixelSize);
    std::lock_guard<std::mutex> lock(mutex_);
    TrimCache();
    int64_t widest = 0, pen = 0;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodepoint(utf8, i);
        if (cp == U'\n') {
            widest = std::max(widest, pen);
            pen = 0;
            continue;
        }
        if (cp < 0x20 || cp == 0x7F) continue;
        pen += GlyphOf(cp, size, style, false).advance;
    }
    // The last line has no newline to close it, so it is compared here.
    widest = std::max(widest, pen);
    return static_cast<float>(static_cast<double>(widest) / 64.0);
}

// Counts bitmaps made, including those made again after a trim; measuring adds nothing.
int64_t Font::RenderedGlyphCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rendered_;
}

}  // namespace host
