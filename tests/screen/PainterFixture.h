/*
 * Turns what the painters draw into lines of text in call order, so that a test can compare a
 * picture as a list of strings. The graphics and the hooks both append to a Lines list, and hooks
 * built on a graphics' own list put icons, persons and touches between its draw calls in their
 * true order. Recorders of work images write to the list of the graphics they came from. The packs
 * give images and sprite sets the names that those lines show. Child recorders and hooks keep a
 * pointer or reference to the list, so its owner must outlive them.
 */
#pragma once
// A recording graphics (every draw call as a line of text) and packs made by code: each image is
// named "<pack><number>", each sprite set "<pack>:<number>"; frame f of a set is one part with
// source (10 f, 0), of the set's width and height, drawn from image 0 of the set's list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SebWriter.h"
#include "core/ByteArray.h"
#include "resources/Image.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"
#include "screen/PainterHooks.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPacks.h"

namespace paintertest {

using tfw::String;
using Lines = std::vector<std::string>;

inline std::string N(int32_t v) { return std::to_string(v); }
// At(3, -4) gives "@3,-4". Graphics and hooks share this form, so positions read alike in all
// their lines.
inline std::string At(int32_t x, int32_t y) { return "@" + N(x) + "," + N(y); }

/// Texts are 6 pixels a unit wide at size 12 (scaled by the font size); the font is 12 high.
class RecordingGraphics : public game::ScreenGraphics {
public:
    // Filled only in a recorder without a sink; in a work image's recorder it stays empty.
    Lines lines;
    // The last colour set, as ARGB. Each recorder has its own, so a work image's context starts at
    // 0 and not at its parent's colour.
    int32_t colour = 0;
    // A stack whose last entry is the current size. The first entry, 12, is never popped, so
    // back() always has something to return.
    std::vector<int32_t> fonts{12};

    RecordingGraphics() = default;
    /// A context of a work image: its lines go to the parent's list, prefixed.
    RecordingGraphics(Lines* sink, std::string prefix) : sink_(sink), prefix_(std::move(prefix)) {}

    // Hands over the lines since the last call and leaves the list empty. The list object itself
    // stays in place, so hooks and child recorders that point to it go on working. Colour, fonts
    // and the work image count are not reset.
    Lines Take() { return std::exchange(lines, {}); }
    int32_t workImages = 0;

    // The first image is "work1", the next "work2". The requested size goes only into the line, as
    // in "create work1 20x10"; the image itself is given just a name.
    std::unique_ptr<tfw::Image> CreateWorkImage(int32_t w, int32_t h) override {
        auto img = std::make_unique<tfw::Image>();
        img->SetName(String(("work" + N(++workImages)).c_str()));
        Add("create " + img->GetName().ToUtf8() + " " + Size(w, h));
        return img;
    }
    std::unique_ptr<game::ScreenGraphics> GraphicsOf(tfw::Image& image) override {
        // A child of a child gets the first recorder's list, not the empty one of its parent, so
        // nested drawing still arrives in one list. The prefix names the innermost image alone.
        return std::make_unique<RecordingGraphics>(sink_ != nullptr ? sink_ : &lines, "[" + image.GetName().ToUtf8() + "] ");
    }
    void MakeBlackTransparent(tfw::Image& image) override { Add("transparent " + image.GetName().ToUtf8()); }

    void SetColor(int32_t r, int32_t g, int32_t b) override {
        // The parts are shifted as unsigned numbers because a red of 128 or more reaches the top
        // bit. Alpha is always FF: 255,128,0 becomes FFFF8000. Each part is expected in 0..255, as
        // a larger one would run into its neighbour's bits.
        colour = static_cast<int32_t>(0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                                      static_cast<uint32_t>(b));
        Add("color " + N(r) + "," + N(g) + "," + N(b));
    }
    void SetColor(int32_t argb) override {
        colour = argb;
        char buf[16];
        // Eight digits with leading zeros, alpha included, so 0x80FF is written "color #000080FF".
        // The three-part overload writes decimals instead, which lets a test see which of the two
        // was called.
        std::snprintf(buf, sizeof buf, "%08X", static_cast<uint32_t>(argb));
        Add(std::string("color #") + buf);
    }
    int32_t GetColor() override { return colour; }
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h) override { Add("fill " + At(x, y) + " " + Size(w, h)); }
    void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h) override { Add("rect " + At(x, y) + " " + Size(w, h)); }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        Add("line " + At(x1, y1) + " to " + At(x2, y2));
    }
    void DrawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t s, int32_t a) override {
        Add("arc " + At(x, y) + " " + Size(w, h) + " " + N(s) + "+" + N(a));
    }
    void FillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t s, int32_t a) override {
        Add("fillarc " + At(x, y) + " " + Size(w, h) + " " + N(s) + "+" + N(a));
    }
    void DrawImage(tfw::Image& image, int32_t x, int32_t y) override {
        Add("image " + image.GetName().ToUtf8() + " " + At(x, y));
    }
    void DrawImage(tfw::Image& image, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w, int32_t h) override {
        Add("image " + image.GetName().ToUtf8() + " " + At(dx, dy) + " src " + N(sx) + "," + N(sy) + " " + Size(w, h));
    }
    void DrawScaledImage(tfw::Image& image, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx, int32_t sy,
                         int32_t sw, int32_t sh) override {
        // Target position and size come first, then the source: "scaled com3 @10,20 32x16 src 0,0
        // 16x8".
        Add("scaled " + image.GetName().ToUtf8() + " " + At(dx, dy) + " " + Size(w, h) + " src " + N(sx) + "," +
            N(sy) + " " + Size(sw, sh));
    }
    void DrawSebFrame(tfw::Seb& seb, tfw::Seb::ImageTable, int32_t frame, int32_t x, int32_t y,
                      int32_t layer) override {
        // Frame 2 of set 6 at 5,7 gives "seb com:6 f2 @5,7"; a layer is added only when it is not
        // -1. The image table passed in is not recorded.
        Add("seb " + seb.GetName().ToUtf8() + " f" + N(frame) + " " + At(x, y) +
            (layer == -1 ? std::string() : " layer " + N(layer)));
    }
    void SetRenderMode(int32_t op, int32_t src, int32_t dst) override {
        Add("mode " + N(op) + "," + N(src) + "," + N(dst));
    }
    void SetDepth(int32_t depth) override { Add("depth " + N(depth)); }
    // The clip is recorded but not applied: later calls outside it are still listed.
    void PushClip(int32_t x, int32_t y, int32_t w, int32_t h) override { Add("clip " + At(x, y) + " " + Size(w, h)); }
    void PopClip() override { Add("popclip"); }
    void DrawString(const String& text, int32_t x, int32_t y, int32_t anchor) override {
        Add("text '" + text.ToUtf8() + "' " + At(x, y) + " a" + N(anchor));
    }
    void DrawString2(const String& text, int32_t x, int32_t y, int32_t anchor) override {
        // Anchor 17 is left out of the line, so an anchor shows up here only when it differs from
        // that. DrawString writes its anchor every time.
        Add("text2 '" + text.ToUtf8() + "' " + At(x, y) + (anchor == 17 ? std::string() : " a" + N(anchor)));
    }
    // Multiplies before halving: three units at size 12 give 18, and at size 9 give 27 / 2 = 13,
    // rounded down.
    int32_t StringWidth(const String& text) override { return text.Size() * fonts.back() / 2; }
    // Stays 12 whatever size is pushed; only the width follows the font size.
    int32_t FontHeight() override { return 12; }
    int32_t FontSize() override { return fonts.back(); }
    void PushFontSize(int32_t size) override {
        fonts.push_back(size);
        Add("font " + N(size));
    }
    void PopFont() override {
        // An extra pop leaves the first size in place but is still recorded, so a test can see
        // unbalanced calls.
        if (fonts.size() > 1) fonts.pop_back();
        Add("popfont");
    }

private:
    static std::string Size(int32_t w, int32_t h) { return N(w) + "x" + N(h); }
    void Add(std::string s) { (sink_ != nullptr ? *sink_ : lines).push_back(prefix_ + std::move(s)); }
    Lines* sink_ = nullptr;
    std::string prefix_;
};

/// Hooks that record what they are asked to draw and answer from fields.
class RecordingHooks : public game::PainterHooks {
public:
    // Give it the graphics' own list to get one common order of calls.
    explicit RecordingHooks(Lines& out) : out_(out) {}
    bool english = false;
    int32_t weather = 255;
    int32_t quality = 0;
    bool build = false;
    int32_t buildMode = 0;
    int32_t roads = 0;
    std::optional<CursorMachine> machine;
    // Kept apart from the drawn lines, so their order relative to the drawing is not recorded, and
    // Take() on the graphics does not clear them.
    std::vector<int32_t> sounds;
    /// The camera: view = map - offset.
    int32_t offX = 0, offY = 0;

    String LT(const String& text, const String& args) override {
        // Fill "<0>", "<1>" from the tab-separated arguments (no translation).
        std::u16string s(text.View());
        std::u16string a(args.IsNull() ? std::u16string() : std::u16string(args.View()));
        std::vector<std::u16string> parts;
        size_t start = 0;
        // Without this check, empty arguments would count as one empty part and "<0>" would vanish
        // from the text. As it is, the mark stays visible.
        if (!a.empty()) {
            for (size_t i = 0; i <= a.size(); ++i) {
                // The end of the text counts as a separator too, or the last part would be lost:
                // "a\tb" yields "a" at i = 1 and "b" at i = 3.
                if (i == a.size() || a[i] == u'\t') {
                    parts.push_back(a.substr(start, i - start));
                    start = i + 1;
                }
            }
        }
        for (size_t k = 0; k < parts.size(); ++k) {
            std::u16string key = u"<" + std::u16string(1, static_cast<char16_t>(u'0' + k)) + u">";
            // Replaces every occurrence, searching from the start each time, so an argument must
            // not contain its own mark. A later mark inside an argument is filled in by a later
            // round.
            for (size_t p = s.find(key); p != std::u16string::npos; p = s.find(key)) s.replace(p, key.size(), parts[k]);
        }
        return String(s.c_str());
    }
    bool English() override { return english; }
    void DrawIcon(game::ScreenGraphics&, int32_t x, int32_t y, int32_t mode, int32_t index) override {
        // The graphics passed in is ignored, so an icon drawn into a work image carries no prefix.
        out_.push_back("icon " + N(mode) + "/" + N(index) + " " + At(x, y));
    }
    // With offsets 10 and 5, map point 30,20 becomes 20,15.
    std::array<int32_t, 2> ToView(int32_t x, int32_t y) override { return {x - offX, y - offY}; }
    void DrawPerson(game::ScreenGraphics&, int32_t index, int32_t x, int32_t y) override {
        out_.push_back("person " + N(index) + " " + At(x, y));
    }
    void DrawDisplayPerson(game::ScreenGraphics&, int32_t x, int32_t y) override {
        out_.push_back("display person " + At(x, y));
    }
    int32_t WeatherAlpha() override { return weather; }
    int32_t Quality() override { return quality; }
    void PlaySe(int32_t se) override { sounds.push_back(se); }
    bool InBuildState() override { return build; }
    int32_t BuildMode() override { return buildMode; }
    int32_t RoadCellCount() override { return roads; }
    std::optional<CursorMachine> MachineAtCursor() override { return machine; }
    void AddTouch(game::ScreenGraphics&, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t value,
                  const std::array<int32_t, 3>& args) override {
        out_.push_back("touch " + N(id) + " " + At(x, y) + " " + N(w) + "x" + N(h) + " value " + N(value) + " args " +
                       N(args[0]) + "," + N(args[1]) + "," + N(args[2]));
    }

private:
    Lines& out_;
};

/// A pack with named images 0..images-1 and the listed sets (index, frames, width, height).
struct SetSpec {
    // The set's place in the pack's seb list, and the number in its name.
    int32_t index;
    int32_t frames;
    int32_t w;
    int32_t h;
};

inline std::unique_ptr<tfw::ResourceManager> MakePack(const std::string& name, int32_t images,
                                                      const std::vector<SetSpec>& sets) {
    auto pack = std::make_unique<tfw::ResourceManager>();
    for (int32_t i = 0; i < images; ++i) {
        auto img = std::make_shared<tfw::Image>();
        img->SetName(String((name + N(i)).c_str()));
        pack->img.push_back(img);
    }
    int32_t top = 0;
    // One more than the highest index, so the sets may be listed in any order: indexes 6, 95 and 7
    // give 96 places. Places not listed stay null.
    for (const SetSpec& s : sets) top = std::max(top, s.index + 1);
    pack->seb.resize(static_cast<size_t>(top));
    for (const SetSpec& s : sets) {
        std::vector<sebwriter::Key> keys;
        for (int32_t f = 0; f < s.frames; ++f) {
            sebwriter::Key k;
            k.frame = f;
            k.tex = 0;
            // The source x tells the frames apart: frame 2 starts at 20. The step is 10 whatever
            // the width, so the sources of wider sets overlap.
            k.u = 10 * f;
            k.w = s.w;
            k.h = s.h;
            keys.push_back(k);
        }
        // The set is written as bytes and read back by Seb's own constructor, so painters work
        // with a set that was really parsed.
        auto seb = std::make_unique<tfw::Seb>(tfw::ByteArray(sebwriter::Write({1, s.frames, {keys}})));
        seb->SetName(String((name + ":" + N(s.index)).c_str()));
        // A plain pointer to the pack; it stays valid after the return because only the owning
        // pointer moves, not the pack.
        seb->SetManager(pack.get());
        pack->seb[static_cast<size_t>(s.index)] = std::move(seb);
    }
    return pack;
}

/// The packs the painters draw from. Digit sets are 7 pixels wide.
struct TestPacks {
    // Only the listed indexes hold a set, so a painter test that needs another one has to add it
    // here with its frame count and size.
    std::unique_ptr<tfw::ResourceManager> com = MakePack(
        "com", 400,
        {{6, 4, 6, 6},   {9, 23, 7, 10},  {11, 23, 7, 10}, {13, 23, 7, 10}, {14, 23, 7, 10}, {19, 23, 7, 10},
         {39, 2, 6, 21}, {40, 2, 10, 10}, {47, 6, 5, 8},   {49, 7, 8, 8},   {66, 4, 12, 12}, {74, 6, 14, 10},
         {95, 2, 6, 24}, {7, 1, 4, 4}});
    std::unique_ptr<tfw::ResourceManager> mapChip = MakePack("chip", 4, {{0, 2, 30, 15}, {1, 3, 30, 15}});
    std::unique_ptr<tfw::ResourceManager> effect =
        MakePack("eff", 21, {{0, 4, 16, 16}, {1, 4, 16, 16}, {2, 5, 20, 20}, {10, 4, 9, 9}});
    std::unique_ptr<tfw::ResourceManager> clerk = MakePack("clerk", 2, {{0, 2, 12, 6}});
    std::unique_ptr<tfw::ResourceManager> tm = MakePack("tm", 60, {{3, 3, 20, 20}, {12, 3, 20, 20}, {13, 3, 20, 20},
                                                                    {17, 6, 16, 8}});
    // Holds plain pointers to the packs above, set once in the constructor. A test that replaces
    // one of those packs must set its pointer here again.
    game::ScreenPacks packs;

    TestPacks() {
        packs.com = com.get();
        packs.mapChip = mapChip.get();
        packs.effect = effect.get();
        packs.clerk = clerk.get();
        packs.tm = tm.get();
    }
};

}  // namespace paintertest
