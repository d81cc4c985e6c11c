/*
 * Turns a line-based recipe into encoded pictures, sprite set files and sound recipes, and fills
 * an index of what was made. Each line is split into words and dispatched: drawing words paint on
 * the open picture, set words collect key lines for the open set, and words that open or fill
 * something first close what is pending. Closing encodes the item into the file map and records
 * its number, refusing a number used twice. The numbered lists are written last, from the finished
 * index. Errors are thrown as ContentError with a place in the text, and the contact sheet later
 * reads the pictures back through the same index.
 */
#include "Art.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "SebWriter.h"
#include "host/Font.h"
#include "host/FontLibrary.h"
#include "host/PngCodec.h"
#include "host/RenderTarget.h"

namespace content {

namespace {

using host::Color32;
using host::RenderTarget;

// 3 x 5 glyphs, one row of three bits per digit of the octal-like code, top row first.
const std::map<char, const char*>& Glyphs() {
    // Each string is read as character j * 3 + i for row j and column i, so an entry must hold
    // exactly 15 characters. Text refuses a character that has no entry here; of the small letters
    // just 'x' has one.
    static const std::map<char, const char*> glyphs = {
        {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"},
        {'3', "111001111001111"}, {'4', "101101111001001"}, {'5', "111100111001111"},
        {'6', "111100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"},
        {'9', "111101111001111"}, {'A', "010101111101101"}, {'B', "110101110101110"},
        {'C', "011100100100011"}, {'D', "110101101101110"}, {'E', "111100110100111"},
        {'F', "111100110100100"}, {'G', "011100101101011"}, {'H', "101101111101101"},
        {'I', "111010010010111"}, {'J', "001001001101010"}, {'K', "101101110101101"},
        {'L', "100100100100111"}, {'M', "101111111101101"}, {'N', "110101101101101"},
        {'O', "010101101101010"}, {'P', "110101110100100"}, {'Q', "010101101110011"},
        {'R', "110101110101101"}, {'S', "011100010001110"}, {'T', "111010010010010"},
        {'U', "101101101101111"}, {'V', "101101101101010"}, {'W', "101101111111101"},
        {'X', "101101010101101"}, {'Y', "101101010010010"}, {'Z', "111001010100111"},
        {'+', "000010111010000"}, {'-', "000000111000000"}, {'/', "001001010100100"},
        {':', "000010000010000"}, {'!', "010010010000010"}, {'?', "110001010000010"},
        {'.', "000000000000010"}, {'%', "101001010100101"}, {'*', "101010111010101"},
        {'<', "001010100010001"}, {'>', "100010001010100"}, {'=', "000111000111000"},
        {'_', "000000000000000"}, {'$', "011110010011110"}, {'#', "101111101111101"},
        {'x', "000101010101000"}, {'^', "010101000000000"}, {'|', "010010010010010"},
        // The yen sign, written '~' in recipes (the digit sets' money mark).
        {'~', "101010111010010"},
    };
    return glyphs;
}

// 5 x 7 glyphs for the digit sets, one row of five bits a line, top row first.
const std::map<char, const char*>& Glyphs7() {
    // Read like the small set but with five columns, so character j * 5 + i and 35 characters an
    // entry. A new entry of another length would shift its rows or be read past its end. '_' has
    // no set dots, which is how a cell is left empty.
    static const std::map<char, const char*> glyphs = {
        {'0', "01110100011001110101110011000101110"}, {'1', "00100011000010000100001000010001110"},
        {'2', "01110100010000100010001000100011111"}, {'3', "11111000100010000010000011000101110"},
        {'4', "00010001100101010010111110001000010"}, {'5', "11111100001111000001000011000101110"},
        {'6', "00110010001000011110100011000101110"}, {'7', "11111000010001000100010000100001000"},
        {'8', "01110100011000101110100011000101110"}, {'9', "01110100011000101111000010001001100"},
        {'P', "11110100011000111110100001000010000"}, {'~', "10001010101111100100111110010000100"},
        {'+', "00000001000010011111001000010000000"}, {'-', "00000000000000011111000000000000000"},
        {'x', "00000100010101000100010101000100000"}, {'W', "10001100011000110101101011010101010"},
        {'M', "10001110111010110101100011000110001"}, {'%', "11000110010001000100010001001100011"},
        {'/', "00001000010001000100010001000010000"}, {'Y', "10001100010101000100001000010000100"},
        {',', "00000000000000000000011000010001000"}, {'_', "00000000000000000000000000000000000"},
    };
    return glyphs;
}

// The painting tools over one RenderTarget. Shapes are built from whole pixels with integer
// arithmetic, so a recipe gives the same pixels on each run; font labels are the one place where
// coverage is mixed in.
struct Canvas {
    RenderTarget image;
    // Points outside the picture are dropped, and a point inside replaces the old pixel with its
    // alpha, without mixing. Blend is the one that mixes.
    void Put(int32_t x, int32_t y, Color32 c) {
        if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) return;
        image.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(image.Width()) + static_cast<size_t>(x)] =
            c;
    }
    void Rect(int32_t x, int32_t y, int32_t w, int32_t h, Color32 c) { image.FillRect({x, y, w, h}, c); }
    void Frame(int32_t x, int32_t y, int32_t w, int32_t h, Color32 c) {
        Rect(x, y, w, 1, c);
        Rect(x, y + h - 1, w, 1, c);
        Rect(x, y, 1, h, c);
        Rect(x + w - 1, y, 1, h, c);
    }
    // Filled ellipse inscribed in the rectangle, by integer tests only.
    void Oval(int32_t x, int32_t y, int32_t w, int32_t h, Color32 c) {
        // Pixel centres are measured in half pixels from the middle, which keeps even sizes
        // symmetric without fractions. The test is (dx/w)² + (dy/h)² <= 1 multiplied out. For 4 x
        // 4 the corner has dx = dy = -3, giving 288 against 256, so it stays out; its neighbour
        // with dy = -1 gives 160 and is filled.
        const int64_t rx2 = int64_t{w} * w, ry2 = int64_t{h} * h;
        for (int32_t j = 0; j < h; ++j) {
            for (int32_t i = 0; i < w; ++i) {
                const int64_t dx = 2 * i + 1 - w, dy = 2 * j + 1 - h;
                if (dx * dx * ry2 + dy * dy * rx2 <= rx2 * ry2) Put(x + i, y + j, c);
            }
        }
    }
    // Filled diamond inscribed in the rectangle (the map's cell shape for 60 x 30).
    void Diamond(int32_t x, int32_t y, int32_t w, int32_t h, Color32 c) {
        for (int32_t j = 0; j < h; ++j) {
            // Distance from the middle row, in half rows; the row's half width follows it.
            const int32_t d = std::abs(2 * j + 1 - h);
            // For 60 x 30 the first row has d = 29 and half = 1, so it is 2 pixels wide; the next
            // has d = 27 and is 6 wide. The two middle rows have d = 1 and reach 58 pixels,
            // growing 4 a row as the map's 2:1 slope needs.
            const int32_t half = (w * (h - d)) / (2 * h);
            Rect(x + w / 2 - half, y + j, 2 * half, 1, c);
        }
    }
    // A box standing on a cell: its top diamond (w x h) at y, two sides d pixels high below.
    void Iso(int32_t x, int32_t y, int32_t w, int32_t h, int32_t d, Color32 top, Color32 side) {
        // The right side is drawn at three quarters of the given brightness, so that one side
        // colour still shows two faces. Alpha is left as it is.
        Color32 left = side, right = side;
        right.r = static_cast<uint8_t>(right.r * 3 / 4);
        right.g = static_cast<uint8_t>(right.g * 3 / 4);
        right.b = static_cast<uint8_t>(right.b * 3 / 4);
        // The sides are swept from the lower rows of the diamond, moved down by 1 to d pixels. The
        // upper half is skipped because the top covers it, and the top is drawn last so that its
        // lower edge stays whole. With d = 0 just the diamond remains.
        for (int32_t k = d; k >= 1; --k) {
            // Shift the lower diamond down: its left half in the left colour, right in the right.
            for (int32_t j = 0; j < h; ++j) {
                const int32_t dd = std::abs(2 * j + 1 - h);
                const int32_t half = (w * (h - dd)) / (2 * h);
                if (j < h / 2) continue;
                Rect(x + w / 2 - half, y + j + k, half, 1, left);
                Rect(x + w / 2, y + j + k, half, 1, right);
            }
        }
        Diamond(x, y, w, h, top);
    }
    // A wall panel standing on one edge of the cell diamond of a 60 x 80 frame at (fx, fy):
    // edge 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    void Wall(int32_t fx, int32_t fy, int32_t edge, int32_t h, Color32 c) {
        // The top two pixels of each column are 40 lighter per channel, held at 255 so that a
        // light wall does not wrap round to a dark edge.
        Color32 top{static_cast<uint8_t>(std::min(255, c.r + 40)),
                    static_cast<uint8_t>(std::min(255, c.g + 40)),
                    static_cast<uint8_t>(std::min(255, c.b + 40)), c.a};
        // A panel is 30 columns, half the cell's width: edges 0 and 3 take the left half, edges 1
        // and 2 the right.
        for (int32_t i = 0; i < 30; ++i) {
            const int32_t x = fx + ((edge == 0 || edge == 3) ? i : 30 + i);
            int32_t y = 0;
            // y is the foot of the column, one row below its last pixel, and moves one pixel for
            // every two columns along the cell's slope. Edge 0 runs from 65 up to 51, edge 1 from
            // 50 down to 64, edge 2 from 80 up to 66 and edge 3 from 65 down to 79, following the
            // diamond that floor4 draws at row 50.
            switch (edge) {
                case 0:
                    y = 65 - i / 2;
                    break;
                case 1:
                    y = 50 + i / 2;
                    break;
                case 2:
                    y = 80 - i / 2;
                    break;
                default:
                    y = 65 + i / 2;
                    break;
            }
            Rect(x, fy + y - h, 1, h, c);
            Rect(x, fy + y - h, 1, 2, top);
        }
    }
    // A machine on the cell of a 60 x 80 frame: a box with its screen on the side it faces
    // (0 front-left, 1 front-right, 2 back-right, 3 back-left) and a letter on top.
    void Machine(int32_t fx, int32_t fy, int32_t facing, int32_t h, Color32 top, Color32 side, Color32 screen,
                 const std::string& label, const std::string& where) {
        // The box is 44 wide and centred in the 60-pixel frame. Taking h off by keeps the foot
        // fixed: by + bh + h is fy + 76 for every height, so a taller machine grows upwards and
        // still stands on the same spot. With h = 20 the top diamond begins at fy + 34.
        const int32_t bx = fx + 8, bw = 44, bh = 22, by = fy + 80 - 4 - bh - h;
        Iso(bx, by, bw, bh, h, top, side);
        // The screen: a panel on the left or right face; faces at the back only show a rim.
        const bool left = facing == 0 || facing == 3;
        // Facings 2 and 3 turn the screen away, so the panel is painted in half the side colour
        // and the screen colour is not used.
        const bool back = facing >= 2;
        Color32 s = screen;
        if (back)
            s = Color32{static_cast<uint8_t>(side.r / 2), static_cast<uint8_t>(side.g / 2),
                        static_cast<uint8_t>(side.b / 2), 255};
        // The panel is 16 columns counted inwards from the outer edge of its face, each two
        // columns one pixel lower to follow the box's front edge. Its height is h - 6 but at least
        // 2, so that it still shows on a very low box.
        for (int32_t i = 3; i < 19; ++i) {
            const int32_t x = left ? bx + i : bx + bw - 1 - i;
            const int32_t y = by + bh / 2 + i / 2 + 3;
            Rect(x, y, 1, std::max(2, h - 6), s);
        }
        // Just the first character is drawn, at twice the glyph size; an empty label or "-" leaves
        // the top bare.
        if (!label.empty() && label != "-")
            Text(bx + bw / 2 - 5, by + bh / 2 - 5, 2, Color32{255, 255, 255, 255}, label.substr(0, 1), where);
    }
    // Source-over of colour `c` at coverage `a` (0..255).
    void Blend(int32_t x, int32_t y, Color32 c, uint32_t a) {
        if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height() || a == 0) return;
        // The colour's own alpha scales the coverage, so a half-transparent edge colour stays half
        // transparent where a glyph covers the pixel fully.
        a = a * c.a / 255;
        Color32& d = image.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(image.Width()) + static_cast<size_t>(x)];
        const uint32_t out = a + d.a * (255 - a) / 255;
        // Nothing visible on either side; going on would divide by zero in mix.
        if (out == 0) return;
        // Both colours are weighted by alpha and divided by the resulting alpha. White at 128 over
        // opaque black gives out = 255 and 128 in each channel. Over a fully transparent pixel the
        // old colour has no weight, so the new one is kept unchanged instead of darkening towards
        // the cleared background.
        auto mix = [&](uint8_t s, uint8_t t) {
            return static_cast<uint8_t>((s * a + t * d.a * (255 - a) / 255) / out);
        };
        d = Color32{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<uint8_t>(out)};
    }
    // A text in the game's font: its rectangle's top at y, x its left, middle or right by
    // `align` (l, c, r), with an optional one-pixel edge around every glyph.
    void Label(const host::Font& font, int32_t x, int32_t y, int32_t size, Color32 c, std::optional<Color32> edge,
               char align, host::FontStyle style, const std::string& text, const std::string& where) {
        // The measured width is rounded once and the start is derived from it: at x = 100 a text
        // 21 wide starts at 90 when centred and at 79 when right-aligned.
        const auto width = static_cast<int32_t>(std::lround(font.MeasureWidth(text, size, style)));
        const int32_t left = align == 'c' ? x - width / 2 : align == 'r' ? x - width : x;
        struct Dot {
            int32_t x, y;
            uint8_t a;
        };
        // The dots are collected before any is painted, for two reasons: the bounds are checked
        // first, so a label that does not fit leaves the picture untouched, and the edge can be
        // laid under the whole text.
        std::vector<Dot> dots;
        int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
        font.ForEachGlyph(text, size, style, 0, [&](const host::Glyph& g, int32_t gx, int32_t gy) {
            for (int32_t j = 0; j < g.height; ++j)
                for (int32_t i = 0; i < g.width; ++i) {
                    const uint8_t a = g.coverage[static_cast<size_t>(j * g.width + i)];
                    if (a == 0) continue;
                    dots.push_back({left + gx + i, y + gy + j, a});
                    minX = std::min(minX, left + gx + i);
                    maxX = std::max(maxX, left + gx + i);
                    minY = std::min(minY, y + gy + j);
                    maxY = std::max(maxY, y + gy + j);
                }
        });
        const int32_t grow = edge ? 1 : 0;
        // The edge counts as part of the label, so with one the text must keep a pixel free on
        // every side. Blend would cut the overhang silently, so it is refused here. A text without
        // any visible dot passes, as its limits were never set.
        if (!dots.empty() && (minX - grow < 0 || minY - grow < 0 || maxX + grow >= image.Width() ||
                              maxY + grow >= image.Height())) {
            const std::string message = where + ": the label '" + text + "' leaves its picture (" +
                                        std::to_string(minX - grow) + ".." + std::to_string(maxX + grow) + " x " +
                                        std::to_string(minY - grow) + ".." + std::to_string(maxY + grow) + ")";
            throw ContentError(message);
        }
        // All edges go down before any glyph dot; done glyph by glyph, the edge of one letter
        // would paint over its neighbour. Each dot spreads its own coverage to its eight
        // neighbours, and overlapping spreads add up.
        if (edge)
            for (const Dot& d : dots)
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx)
                        if (dx != 0 || dy != 0) Blend(d.x + dx, d.y + dy, *edge, d.a);
        for (const Dot& d : dots)
            Blend(d.x, d.y, c, d.a);
    }
    // One 5 x 7 glyph at (x, y), each dot s x s.
    void Glyph7(int32_t x, int32_t y, int32_t s, Color32 c, char ch, const std::string& where) {
        // An unknown character stops the build instead of leaving a gap, since a digit set is
        // addressed by cell.
        auto it = Glyphs7().find(ch);
        if (it == Glyphs7().end()) throw ContentError(where + ": no digit-set glyph for '" + std::string(1, ch) + "'");
        for (int32_t j = 0; j < 7; ++j)
            for (int32_t i = 0; i < 5; ++i)
                if (it->second[j * 5 + i] == '1') Rect(x + i * s, y + j * s, s, s, c);
    }
    void Text(int32_t x, int32_t y, int32_t s, Color32 c, const std::string& word, const std::string& where) {
        int32_t cx = x;
        for (char ch : word) {
            auto it = Glyphs().find(ch);
            if (it == Glyphs().end())
                throw ContentError(where + ": no glyph for '" + std::string(1, ch) + "'");
            for (int32_t j = 0; j < 5; ++j)
                for (int32_t i = 0; i < 3; ++i)
                    if (it->second[j * 3 + i] == '1') Rect(cx + i * s, y + j * s, s, s, c);
            // Three dots of glyph and one of space, so at s = 2 the letters start 8 pixels apart.
            // A word of n characters covers (4n - 1) * s pixels.
            cx += 4 * s;
        }
    }
    // One person, 16 x 24, feet at the cell's bottom middle. Facing 0 front-left, 1 front-right,
    // 2 back-right, 3 back-left; the step moves the legs; the pose bends or raises the arms.
    void Person(int32_t x, int32_t y, int32_t facing, int32_t pose, int32_t step, Color32 body, Color32 hair,
                Color32 skin) {
        const Color32 dark{static_cast<uint8_t>(body.r / 2), static_cast<uint8_t>(body.g / 2),
                           static_cast<uint8_t>(body.b / 2), 255};
        const Color32 eye{20, 20, 30, 255};
        const bool back = facing >= 2;
        // The side the person looks to: -1 left for facings 0 and 3, 1 right for the others. Feet,
        // eyes and mouth are shifted by it.
        const int32_t lean = (facing == 0 || facing == 3) ? -1 : 1;
        const bool sit = pose == 1;
        // Poses 3 and 4 hop two pixels on odd steps. All parts but the shadow are placed from top,
        // so the shadow stays on the ground while the body moves.
        const int32_t bob = (pose == 3 || pose == 4) && (step % 2) ? -2 : 0;
        const int32_t top = y + 2 + bob + (sit ? 4 : 0) + (pose == 6 ? 2 : 0);
        // Shadow.
        Oval(x + 3, y + 21, 10, 3, Color32{0, 0, 0, 70});
        // Legs.
        if (sit) {
            Rect(x + 5, top + 14, 6, 3, dark);
            Rect(x + 5 + lean * 2, top + 16, 3, 3, dark);
        } else {
            // Just pose 0 walks: step 1 lifts the left leg and step 3 the right, by drawing it a
            // pixel shorter and adding a foot beside it. Steps 0 and 2 stand on both legs, so the
            // four steps repeat as a cycle.
            const int32_t swing = (pose == 0) ? ((step == 1) ? 2 : (step == 3) ? -2 : 0) : 0;
            Rect(x + 5, top + 14, 2, 6 + (swing > 0 ? 0 : 1), dark);
            Rect(x + 9, top + 14, 2, 6 + (swing < 0 ? 0 : 1), dark);
            if (swing != 0) Rect(x + (swing > 0 ? 4 : 10), top + 19, 2, 1, dark);
        }
        // Body.
        Rect(x + 4, top + 7, 8, 8, body);
        // Arms.
        const bool up = pose == 3 || pose == 7 || (pose == 4 && step % 2 == 0);
        // Poses 3 and 7 hold the arms up throughout. Pose 4 raises them on even steps and hops on
        // odd ones, so the two movements alternate.
        if (up) {
            Rect(x + 2, top + 2, 2, 6, skin);
            Rect(x + 12, top + 2, 2, 6, skin);
        } else if (pose == 5 || pose == 6) {
            Rect(x + 3, top + 8, 2, 6, body);
            Rect(x + 11, top + 8, 2, 6, body);
        } else {
            // On odd steps of the walk the left arm drops a pixel and the right one rises a pixel,
            // giving a swing without more frames.
            const int32_t arm = (pose == 0 && step % 2 == 1) ? 1 : 0;
            Rect(x + 3, top + 8 + arm, 1, 5, skin);
            Rect(x + 12, top + 8 - arm + 1, 1, 5, skin);
        }
        // Head and hair.
        Rect(x + 4, top, 8, 7, skin);
        Rect(x + 4, top, 8, 2, hair);
        // Seen from behind, the hair covers six of the head's seven rows and leaves one of skin as
        // the neck; there is no face to draw. The head comes after the arms, so it lies over them
        // where they meet.
        if (back) {
            Rect(x + 4, top, 8, 6, hair);
        } else {
            Rect(x + (lean < 0 ? 4 : 11), top, 1, 4, hair);
            Rect(x + 7 + lean, top + 3, 1, 1, eye);
            Rect(x + 9 + lean, top + 3, 1, 1, eye);
            if (pose == 4 || pose == 3) Rect(x + 7 + lean, top + 5, 3, 1, Color32{200, 60, 60, 255});
            if (pose == 5 || pose == 6) Rect(x + 8 + lean, top + 5, 1, 1, eye);
        }
    }
};

// Reads a colour word with alpha first. The length and digits are checked beforehand, so stoul can
// neither fail nor stop early, and a leading sign or "0x" is refused. "80FF0000" becomes a = 128,
// r = 255, g = 0, b = 0.
Color32 Colour(const std::string& word, const std::string& where) {
    if (word.size() != 8 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw ContentError(where + ": a colour is eight hex digits AARRGGBB, not '" + word + "'");
    const uint32_t c = static_cast<uint32_t>(std::stoul(word, nullptr, 16));
    return Color32{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
                   static_cast<uint8_t>(c >> 24)};
}

// Accepts a word just when stoi uses all of it: "-3" is read, "12px" is not. Both exceptions of
// stoi, no number and out of range, derive from logic_error, so they end in the same message as a
// partly used word.
int32_t Whole(const std::string& word, const std::string& where) {
    try {
        size_t used = 0;
        const int v = std::stoi(word, &used);
        if (used == word.size()) return v;
    } catch (const std::logic_error&) {
    }
    throw ContentError(where + ": '" + word + "' is not a whole number");
}

// A picture between its 'img' line and the statement that closes it. Nothing of it is in the files
// or the index until FlushImage runs, so a statement that needs its number has to flush first.
struct PendingImage {
    int32_t index;
    std::string name;
    Canvas canvas;                  // the picture, Japanese where the languages differ
    std::optional<Canvas> english;  // the English picture, once a line is for one language only
    int32_t only = 0;               // lines go to: 0 both, 1 Japanese, 2 English
};

// A picture made of the generic numbered boxes: a strip of 24 x 24 cells, each one colour inside
// a dark frame. The validator refuses it wherever the game draws it.
bool IsBoxStrip(const RenderTarget& image) {
    // Just the outer pixels of each cell are compared, alpha included; what lies inside a cell is
    // not looked at. One differing border pixel is enough to make the picture count as drawn.
    if (image.Height() != 24 || image.Width() % 24 != 0) return false;
    const Color32 edge{32, 32, 32, 255};
    auto same = [](Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    for (int32_t cell = 0; cell < image.Width(); cell += 24)
        for (int32_t i = 0; i < 24; ++i)
            if (!same(image.At(cell + i, 0), edge) || !same(image.At(cell + i, 23), edge) ||
                !same(image.At(cell, i), edge) || !same(image.At(cell + 23, i), edge))
                return false;
    return true;
}

// A set between its opening line and FlushSet. The key lines stay as recipe text, because the
// header in front of them needs the final frame count.
struct PendingSet {
    int32_t index;
    std::string name;
    int32_t frames = 0;
    std::string keys;  // sebwriter recipe lines after "frames"
    int32_t layerKeys = 0;
};

// Holds at most one open item: each statement that opens a picture or a set flushes both kinds
// first. The file map and the index belong to the caller and must outlive the builder.
class ArtBuilder {
public:
    ArtBuilder(Files& files, PackIndex& index) : files_(files), index_(index) {}

    // Reads the recipe line by line. Numbers start at 1 and count blank and comment lines too, so
    // that an error names the line an editor shows. A line is a comment when its first word starts
    // with '#'; a '#' further on is data.
    void Run(const std::string& recipe, const std::string& where) {
        std::istringstream in(recipe);
        std::string line;
        int32_t number = 0;
        while (std::getline(in, line)) {
            ++number;
            // A recipe with Windows line ends is read the same way.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string at = where + " line " + std::to_string(number);
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string s; words >> s;)
                w.push_back(s);
            if (w.empty() || w[0][0] == '#') continue;
            Statement(w, at);
        }
        // The end of the text closes the last item as a following statement would. The lists come
        // after both flushes, or that item would be missing from them.
        FlushImage();
        FlushSet();
        WriteLists();
    }

private:
    // n counts the statement word itself, so Need(w, 6, at) asks for five values. It runs before
    // the values are read, which keeps the index access in One within the line.
    void Need(const std::vector<std::string>& w, size_t n, const std::string& at) {
        if (w.size() != n)
            throw ContentError(at + ": '" + w[0] + "' takes " + std::to_string(n - 1) + " values");
    }
    // Gives the picture that drawing goes to: the one Statement has chosen, or else the shared
    // one. A drawing word before any 'img' ends here with an error.
    Canvas& Current(const std::string& at) {
        if (!image_) throw ContentError(at + ": drawing outside an image (start one with 'img')");
        return target_ != nullptr ? *target_ : image_->canvas;
    }
    // The game's font of the picture being drawn: the Japanese face for the picture both
    // languages share or the Japanese one, the Latin face for the English one.
    const host::Font& LabelFont(const std::string& at) {
        // Comparing addresses tells which of the two pictures is being painted, so one 'label'
        // line drawn into both gets a different face in each.
        const bool english = image_ && image_->english && target_ == &*image_->english;
        const char* name = english ? "Fonts/default" : "Fonts/default-ja";
        std::shared_ptr<const host::Font> font = host::FontLibrary::Load(name);
        if (!font) throw ContentError(at + ": the game's font " + name + " is not installed");
        // Load hands out shared ownership, but a plain reference is returned. Keeping the pointer
        // here makes that reference stay valid for as long as the builder lives.
        fonts_.push_back(font);
        return *font;
    }
    // Sits between the lines and One to send drawing to the right language. Once an English
    // picture exists, a line for both languages is carried out twice, once on each picture.
    void Statement(const std::vector<std::string>& w, const std::string& at) {
        const std::string& op = w[0];
        if (op == "ja" || op == "en" || op == "both") {
            // Lines for one language only: the English picture starts as the picture so far.
            Need(w, 1, at);
            Current(at);
            // The first 'ja' splits the picture as well as the first 'en': without the copy, a
            // Japanese line would land in the picture English still uses. Later switches keep the
            // copy, and a picture that is never split has one file for both languages.
            if (op != "both" && !image_->english) image_->english.emplace(Canvas{image_->canvas.image});
            image_->only = op == "ja" ? 1 : op == "en" ? 2 : 0;
            return;
        }
        // The words that do nothing but paint, so they can be repeated for the second picture. A
        // new drawing word must be added here, or it will reach the shared picture alone. Words
        // that open, flush or register must stay out, since carrying them out twice would register
        // things twice.
        static const std::set<std::string> drawing = {"fill", "rect", "frame", "oval", "diamond", "iso",
                                                      "text", "digits", "glyphs", "label", "person",
                                                      "personsheet", "floor4", "wall4", "machine4", "fightersheet"};
        if (!image_ || !drawing.count(op)) {
            One(w, at);
            return;
        }
        // With only = 0 both branches run, with 1 just the first and with 2 just the second.
        if (image_->only != 2) {
            target_ = &image_->canvas;
            One(w, at);
        }
        if (image_->english && image_->only != 1) {
            target_ = &*image_->english;
            One(w, at);
        }
        // Cleared so that the pointer does not outlive the picture it points into, which the next
        // 'img' replaces.
        target_ = nullptr;
    }
    PendingSet& CurrentSet(const std::string& at) {
        if (!set_) throw ContentError(at + ": a set line outside a set (start one with 'seb')");
        return *set_;
    }
    // Carries out one statement on the chosen picture or the open set. Values are converted where
    // they are used, so a bad number is reported with the line's own place.
    void One(const std::vector<std::string>& w, const std::string& at) {
        auto n = [&](size_t i) { return Whole(w.at(i), at); };
        auto c = [&](size_t i) { return Colour(w.at(i), at); };
        const std::string& op = w[0];
        if (op == "img") {
            Need(w, 5, at);
            FlushImage();
            FlushSet();
            const int32_t width = n(3), height = n(4);
            if (width < 1 || height < 1 || width > 2048 || height > 2048)
                throw ContentError(at + ": image sizes are 1..2048");
            // Opened after the size check and cleared to transparent, so parts that are never
            // painted stay see-through.
            image_.emplace(PendingImage{n(1), w[2], Canvas{RenderTarget(width, height)}});
            image_->canvas.image.Clear(Color32{0, 0, 0, 0});
        } else if (op == "fill") {
            Need(w, 2, at);
            Current(at).image.Clear(c(1));
        } else if (op == "rect") {
            Need(w, 6, at);
            Current(at).Rect(n(1), n(2), n(3), n(4), c(5));
        } else if (op == "frame") {
            Need(w, 6, at);
            Current(at).Frame(n(1), n(2), n(3), n(4), c(5));
        } else if (op == "oval") {
            Need(w, 6, at);
            Current(at).Oval(n(1), n(2), n(3), n(4), c(5));
        } else if (op == "diamond") {
            Need(w, 6, at);
            Current(at).Diamond(n(1), n(2), n(3), n(4), c(5));
        } else if (op == "iso") {
            Need(w, 8, at);
            Current(at).Iso(n(1), n(2), n(3), n(4), n(5), c(6), c(7));
        } else if (op == "text") {
            Need(w, 6, at);
            Current(at).Text(n(1), n(2), n(3), c(4), w[5], at);
        } else if (op == "digits") {
            Need(w, 6, at);
            Canvas& cv = Current(at);
            // The largest scale that leaves a dot of room around a 3 x 5 glyph, but at least 1.
            // Cells of 12 x 18 give s = 3, a glyph of 9 x 15 and offsets of 1 and 1.
            const int32_t cw = n(3), ch = n(4), s = std::max(1, std::min(cw / 4, ch / 6));
            for (int32_t d = 0; d < 10; ++d)
                cv.Text(n(1) + d * cw + (cw - 3 * s) / 2, n(2) + (ch - 5 * s) / 2, s, c(5),
                        std::string(1, static_cast<char>('0' + d)), at);
        } else if (op == "label") {
            // label X Y SIZE COLOUR EDGE ALIGN TEXT...: EDGE a colour or "-", ALIGN l, c or r
            // (with "b" after it for bold).
            if (w.size() < 8) throw ContentError(at + ": 'label X Y SIZE COLOUR EDGE ALIGN TEXT'");
            const std::string& align = w[6];
            // Allows l, c or r alone or followed by b: "cb" is centred and bold, while "b" and
            // "lc" are refused.
            if (align.empty() || align.find_first_not_of("lcrb") != std::string::npos || align.size() > 2 ||
                align[0] == 'b' || (align.size() == 2 && align[1] != 'b'))
                throw ContentError(at + ": a label's alignment is l, c or r, with b for bold");
            // The line was split at blanks, so the text is put together again with single spaces;
            // a run of several spaces in the recipe becomes one.
            std::string text;
            for (size_t i = 7; i < w.size(); ++i)
                text += (i > 7 ? " " : "") + w[i];
            std::optional<Color32> edge;
            if (w[5] != "-") edge = c(5);
            const int32_t size = n(3);
            if (size < 4 || size > 64) throw ContentError(at + ": a label's size is 4..64");
            Current(at).Label(LabelFont(at), n(1), n(2), size, c(4), edge, align[0],
                              align.size() == 2 ? host::FontStyle::Bold : host::FontStyle::Normal, text, at);
        } else if (op == "glyphs") {
            // Cells CW x CH left to right, one character of the word each ("_" leaves a cell empty).
            // With EDGE, a one-pixel shadow below and right of every glyph (white digits that read on any
            // back).
            if (w.size() != 7 && w.size() != 8) throw ContentError(at + ": 'glyphs X Y CW CH C CHARS [EDGE]'");
            Canvas& cv = Current(at);
            // Same idea for the 5 x 7 glyphs: cells of 12 x 16 give s = 2, a glyph of 10 x 14 and
            // offsets of 1 and 1.
            const int32_t cw = n(3), ch = n(4), s = std::max(1, std::min(cw / 6, ch / 8));
            if (cw < 6 || ch < 8) throw ContentError(at + ": digit-set cells are at least 6 x 8");
            const std::string& word = w[6];
            // With an edge colour, pass 0 lays the shadows of the whole word and pass 1 the
            // glyphs, so no shadow covers the next character. Without one, just pass 1 runs.
            for (int32_t pass = w.size() == 8 ? 0 : 1; pass < 2; ++pass)
                for (size_t k = 0; k < word.size(); ++k) {
                    const int32_t gx = n(1) + static_cast<int32_t>(k) * cw + (cw - 5 * s) / 2, gy = n(2) + (ch - 7 * s) / 2;
                    if (pass == 1) {
                        cv.Glyph7(gx, gy, s, c(5), word[k], at);
                        continue;
                    }
                    cv.Glyph7(gx + 1, gy, s, c(7), word[k], at);
                    cv.Glyph7(gx + 1, gy + 1, s, c(7), word[k], at);
                    cv.Glyph7(gx, gy + 1, s, c(7), word[k], at);
                }
        } else if (op == "person") {
            Need(w, 9, at);
            Current(at).Person(n(1), n(2), n(3), n(4), n(5), c(6), c(7), c(8));
        } else if (op == "personsheet") {
            // The sheet is 16 columns of 16 pixels, four steps for each facing, by eight pose rows
            // of 24. PoseSet cuts its frames from this layout, so the two must change together.
            Need(w, 4, at);
            Canvas& cv = Current(at);
            for (int32_t pose = 0; pose < 8; ++pose)
                for (int32_t facing = 0; facing < 4; ++facing)
                    for (int32_t step = 0; step < 4; ++step)
                        cv.Person((facing * 4 + step) * 16, pose * 24, facing, pose, step, c(1), c(2), c(3));
        } else if (op == "floor4") {
            // Every facing of a chip the same floor: the diamond and a darker rim.
            Need(w, 3, at);
            // The rim is the full diamond in the second colour; the floor, 2 pixels narrower at
            // each side and 1 lower at the top, is laid over it and leaves the edge showing.
            for (int32_t f = 0; f < 4; ++f) {
                Current(at).Diamond(f * 60, 50, 60, 30, c(2));
                Current(at).Diamond(f * 60 + 2, 51, 56, 28, c(1));
            }
        } else if (op == "wall4") {
            Need(w, 4, at);
            // The edge moves on by one with each facing and wraps, so the wall turns with the
            // cell: starting at edge 3, the four frames show edges 3, 0, 1 and 2.
            for (int32_t f = 0; f < 4; ++f)
                Current(at).Wall(f * 60, 0, (n(1) + f) % 4, n(2), c(3));
        } else if (op == "machine4") {
            Need(w, 6, at);
            for (int32_t f = 0; f < 4; ++f)
                Current(at).Machine(f * 60, 0, f, n(1), c(2), c(3), c(4), w[5], at);
        } else if (op == "fightersheet") {
            // Twice-size people, 32 x 48 cells: row = the action's base set / 2, column =
            // direction (0 right, 1 left) x 4 + step.
            Need(w, 4, at);
            // The Person pose used for each action row. Its ten entries match the ten rows below
            // and the twenty sets, two per row, that 'fightersets' makes.
            static const int32_t poses[10] = {3, 3, 7, 2, 3, 4, 0, 2, 5, 4};
            Canvas small{RenderTarget(16, 24)};
            for (int32_t row = 0; row < 10; ++row) {
                for (int32_t dir = 0; dir < 2; ++dir) {
                    for (int32_t step = 0; step < 4; ++step) {
                        small.image.Clear(Color32{0, 0, 0, 0});
                        small.Person(0, 0, dir == 0 ? 1 : 0, poses[row], step, c(1), c(2), c(3));
                        for (int32_t y = 0; y < 24; ++y)
                            for (int32_t x = 0; x < 16; ++x) {
                                const Color32 px = small.image.At(x, y);
                                // Each visible pixel becomes a 2 x 2 block. Clear pixels are
                                // skipped so that a background already painted on the sheet is
                                // kept.
                                if (px.a)
                                    Current(at).Rect((dir * 4 + step) * 32 + 2 * x, row * 48 + 2 * y, 2, 2,
                                                     px);
                            }
                    }
                }
            }
        } else if (op == "fightersets") {
            Need(w, 3, at);
            FlushImage();
            FlushSet();
            // Twenty sets over the fighter sheet: the row is base / 2 and the direction base % 2.
            // Base 5 reads from x = 128, y = 96, which is row 2 facing left. The anchor 16, 47 is
            // the middle of the cell's bottom row.
            for (int32_t base = 0; base < 20; ++base) {
                set_.emplace(PendingSet{n(1) + base, "fighter" + std::to_string(n(1) + base)});
                Grid(*set_, n(2), (base % 2) * 128, (base / 2) * 48, 32, 48, 4, 4, 16, 47, at);
                FlushSet();
            }
        } else if (op == "seb") {
            Need(w, 3, at);
            FlushImage();
            FlushSet();
            set_.emplace(PendingSet{n(1), w[2]});
        } else if (op == "frames") {
            Need(w, 2, at);
            // Replaces the count, while a later 'grid' can just raise it.
            CurrentSet(at).frames = n(1);
        } else if (op == "layer") {
            CurrentSet(at).keys += "layer\n";
        } else if (op == "key") {
            PendingSet& s = CurrentSet(at);
            std::string text;
            for (const auto& word : w)
                text += (text.empty() ? "" : " ") + word;
            s.keys += text + "\n";
            // The words go to the set writer as they stand; Ref reads them a second time for the
            // index.
            Ref(s.index, w, at);
        } else if (op == "grid") {
            Need(w, 10, at);
            PendingSet& s = CurrentSet(at);
            Grid(s, n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8), n(9), at);
        } else if (op == "posesets") {
            if (w.size() < 4) throw ContentError(at + ": 'posesets FIRST IMG ROW...'");
            FlushImage();
            FlushSet();
            const int32_t first = n(1), img = n(2);
            for (size_t r = 3; r < w.size(); ++r)
                for (int32_t facing = 0; facing < 4; ++facing)
                    PoseSet(first + static_cast<int32_t>(r - 3) * 4 + facing, img, n(r), facing, at);
        } else if (op == "poseset") {
            Need(w, 5, at);
            FlushImage();
            FlushSet();
            PoseSet(n(1), n(2), n(3), n(4), at);
        } else if (op == "snd") {
            if (w.size() < 4) throw ContentError(at + ": 'snd N NAME RECIPE'");
            FlushImage();
            FlushSet();
            const int32_t i = n(1);
            if (index_.sounds.count(i)) throw ContentError(at + ": sound " + std::to_string(i) + " twice");
            // The index names the sound file, while the file map gets its recipe under that name
            // with ".txt" added.
            index_.sounds[i] = w[2] + ".ogg";
            std::string recipe = w[3];
            if (w.size() == 6 && w[4] == "rate") recipe += "\nrate " + w[5];
            files_[w[2] + ".ogg.txt"] = std::vector<uint8_t>(recipe.begin(), recipe.end());
        } else if (op == "blank") {
            // One shared picture for every free index: the lists may name a file many times.
            Need(w, 6, at);
            FlushImage();
            FlushSet();
            // Size and colour are part of the name, so blanks that look alike share one file and
            // different ones cannot collide.
            const std::string file = "blank" + w[3] + "x" + w[4] + "_" + w[5] + ".png";
            if (!files_.count(file)) {
                Canvas cv{RenderTarget(n(3), n(4))};
                cv.image.Clear(Color32{0, 0, 0, 0});
                cv.Rect(0, 0, n(3), n(4), c(5));
                Color32 edge = c(5);
                edge.r = static_cast<uint8_t>(edge.r / 2);
                edge.g = static_cast<uint8_t>(edge.g / 2);
                edge.b = static_cast<uint8_t>(edge.b / 2);
                cv.Frame(0, 0, n(3), n(4), edge);
                files_[file] = host::EncodePng(cv.image);
            }
            for (int32_t i = n(1); i <= n(2); ++i) {
                // Numbers already taken are left alone, so 'blank' belongs after the real
                // pictures: an 'img' that later uses a number filled here is refused as a
                // duplicate.
                if (index_.images.count(i)) continue;
                index_.images[i] = file;
                index_.imageSizes[i] = {n(3), n(4)};
                index_.placeholders.insert(i);
            }
        } else if (op == "blankseb") {
            Need(w, 4, at);
            FlushImage();
            FlushSet();
            const int32_t img = n(3);
            // The flush above has just recorded the size of a picture opened right before this
            // line, so that one can be used too.
            auto size = index_.imageSizes.find(img);
            if (size == index_.imageSizes.end())
                throw ContentError(at + ": image " + std::to_string(img) + " is not drawn yet");
            for (int32_t i = n(1); i <= n(2); ++i) {
                if (index_.sets.count(i)) continue;
                set_.emplace(PendingSet{i, "set" + std::to_string(i)});
                // One frame showing the whole picture with its middle as the anchor; a 60 x 80
                // picture is placed at -30, -40.
                Grid(*set_, img, 0, 0, size->second.first, size->second.second, 1, 1, size->second.first / 2,
                     size->second.second / 2, at);
                FlushSet();
            }
        } else {
            throw ContentError(at + ": unknown statement '" + op + "'");
        }
    }

    // Adds one key line per frame to the set, read left to right and then down, and records the
    // same rectangle in the index for checks.
    void Grid(PendingSet& s, int32_t img, int32_t x, int32_t y, int32_t cw, int32_t ch, int32_t cols,
              int32_t count, int32_t ax, int32_t ay, const std::string& at) {
        if (cols < 1 || count < 1) throw ContentError(at + ": a grid has at least one column and frame");
        // Several grids may share a set, so the count grows to the longest of them and never
        // shrinks here.
        s.frames = std::max(s.frames, count);
        for (int32_t f = 0; f < count; ++f) {
            // Frame 5 of a grid with 4 columns of 32 x 48 lies at x + 32, y + 48.
            const int32_t u = x + (f % cols) * cw, v = y + (f / cols) * ch;
            s.keys += "key " + std::to_string(f) + " img " + std::to_string(img) + " src " +
                      std::to_string(u) + " " + std::to_string(v) + " size " + std::to_string(cw) + " " +
                      std::to_string(ch) + " at " + std::to_string(-ax) + " " + std::to_string(-ay) + "\n";
            index_.keys.push_back({s.index, f, img, u, v, cw, ch});
        }
    }
    void PoseSet(int32_t setIndex, int32_t img, int32_t row, int32_t facing, const std::string& at) {
        set_.emplace(PendingSet{setIndex, "pose" + std::to_string(setIndex)});
        // Each set starts its own layer; frames are the four steps of the facing.
        Grid(*set_, img, facing * 64, row * 24, 16, 24, 4, 4, 8, 23, at);
        FlushSet();
    }
    // Records the image and source rectangle of a hand-written key line for the frame checks.
    void Ref(int32_t setIndex, const std::vector<std::string>& w, const std::string& at) {
        // Image -1 stands for no image named. Such a key is not recorded, as there is no picture
        // to compare it with; a source or size that is left out stays 0.
        PackIndex::KeyRef k{setIndex, Whole(w.at(1), at), -1, 0, 0, 0, 0};
        for (size_t i = 2; i + 1 < w.size(); ++i) {
            if (w[i] == "img") k.img = Whole(w[i + 1], at);
            if (w[i] == "src" && i + 2 < w.size()) {
                k.u = Whole(w[i + 1], at);
                k.v = Whole(w[i + 2], at);
            }
            if (w[i] == "size" && i + 2 < w.size()) {
                k.w = Whole(w[i + 1], at);
                k.h = Whole(w[i + 2], at);
            }
        }
        if (k.img >= 0) index_.keys.push_back(k);
    }

    void FlushImage() {
        if (!image_) return;
        const std::string file = image_->name + ".png";
        // Checked before anything is stored, so a duplicate cannot replace the earlier picture's
        // file.
        if (index_.images.count(image_->index))
            throw ContentError(file + ": image " + std::to_string(image_->index) + " twice");
        files_[file] = host::EncodePng(image_->canvas.image);
        if (image_->english) {
            // Found before the shared picture when the game runs in English.
            const std::string english = std::string(kEnglishFolder) + file;
            files_[english] = host::EncodePng(image_->english->image);
            index_.english[image_->index] = english;
        }
        // Either language is enough to mark the number, because the two pictures may differ.
        if (IsBoxStrip(image_->canvas.image) || (image_->english && IsBoxStrip(image_->english->image)))
            index_.boxStrips.insert(image_->index);
        index_.images[image_->index] = file;
        index_.imageSizes[image_->index] = {image_->canvas.image.Width(), image_->canvas.image.Height()};
        // Leaves no open picture, which makes a second flush do nothing; most statements rely on
        // that and flush without asking.
        image_.reset();
    }
    void FlushSet() {
        if (!set_) return;
        const std::string file = set_->name + ".seb";
        if (index_.sets.count(set_->index))
            throw ContentError(file + ": set " + std::to_string(set_->index) + " twice");
        if (set_->frames < 1) throw ContentError(file + ": a set has at least one frame");
        std::string recipe = "version 1\nframes " + std::to_string(set_->frames) + "\n";
        // rfind at position 0 tests how the text starts. Keys need a layer to belong to, so one is
        // put in front unless the recipe wrote its own; a set begun by Grid gets it here.
        if (set_->keys.rfind("layer", 0) != 0) recipe += "layer\n";
        recipe += set_->keys;
        try {
            files_[file] = sebwriter::Write(sebwriter::ParseRecipe(recipe));
        } catch (const sebwriter::SebError& e) {
            // The writer knows nothing of the recipe, so its message is passed on with the set's
            // file name in front.
            throw ContentError(file + ": " + e.what());
        }
        index_.sets[set_->index] = file;
        index_.setFrames[set_->index] = set_->frames;
        set_.reset();
    }
    void WriteLists() {
        // Numbered lines, so gaps cannot shift the indices the game uses.
        auto list = [&](const std::string& name, const std::map<int32_t, std::string>& entries,
                        const std::string& options) {
            // A kind without entries gets no list file at all. The map is sorted, so the lines
            // come in rising order whatever the order of the recipe.
            if (entries.empty()) return;
            std::string text;
            // No line end after the last entry: an empty last line would take a number.
            for (const auto& [i, file] : entries)
                text += (text.empty() ? "" : "\n") + std::to_string(i) + "\t" + file + options;
            files_[name] = std::vector<uint8_t>(text.begin(), text.end());
        };
        list("img.inf", index_.images, "");
        list("seb.inf", index_.sets, "");
        list("snd.inf", index_.sounds, "");
    }

    Files& files_;
    PackIndex& index_;
    std::optional<PendingImage> image_;
    Canvas* target_ = nullptr;  // the picture a drawing line goes to
    std::vector<std::shared_ptr<const host::Font>> fonts_;
    std::optional<PendingSet> set_;
};

}  // namespace

// Paints every indexed picture on one sheet with its number above it. With english set, a
// picture's English version is shown where there is one and the shared one otherwise.
std::vector<uint8_t> ContactSheet(const Files& files, const PackIndex& index, bool english) {
    // Rows of cells as wide as the widest picture of the row allows, at most 512 pixels a row.
    struct Placed {
        int32_t i, x, y;
        RenderTarget picture;
    };
    std::vector<Placed> placed;
    int32_t x = 0, y = 0, rowHeight = 0, width = 0;
    for (const auto& [i, shared] : index.images) {
        auto own = index.english.find(i);
        const std::string& file = english && own != index.english.end() ? own->second : shared;
        RenderTarget picture = host::DecodePng(files.at(file));
        // Large pictures are cut to 512 pixels each way on the sheet; the 8 extra rows hold the
        // number.
        const int32_t w = std::min(picture.Width(), 512), h = std::min(picture.Height(), 512) + 8;
        // After a picture 300 wide x is 304, so one 250 wide starts a new row. The test x > 0 lets
        // a picture of the full 512 stand alone instead of wrapping again from an empty row.
        if (x > 0 && x + w > 512) {
            x = 0;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        placed.push_back({i, x, y, std::move(picture)});
        // A narrow picture still takes 16 pixels, room for a number of four digits at 4 pixels
        // each.
        x += std::max(w, 16) + 4;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    // Sized after placing, when the extent is known; at least 1 x 1, so an empty index still gives
    // a picture.
    Canvas sheet{RenderTarget(std::max(width, 1), std::max(y + rowHeight, 1))};
    sheet.image.Clear(Color32{60, 64, 80, 255});
    for (const Placed& p : placed) {
        sheet.Text(p.x, p.y, 1, Color32{255, 255, 255, 255}, std::to_string(p.i), "sheet");
        for (int32_t j = 0; j < std::min(p.picture.Height(), 512); ++j)
            for (int32_t i = 0; i < std::min(p.picture.Width(), 512); ++i) {
                const Color32 c = p.picture.At(i, j);
                // Fully clear pixels let the sheet's background through. The others replace it
                // with their alpha, without mixing.
                if (c.a) sheet.Put(p.x + i, p.y + 8 + j, c);
            }
    }
    return host::EncodePng(sheet.image);
}

// Runs one recipe with a builder of its own, so no open picture or set carries over to the next
// call. The files and the index do, and numbers must be unique across calls that share them. After
// an error they keep what was finished before it.
void RenderArt(const std::string& recipe, const std::string& where, Files& files, PackIndex& index) {
    ArtBuilder(files, index).Run(recipe, where);
}

}  // namespace content
