/*
 * Builds sprite sets in memory and checks their two file versions byte by byte and field by field.
 * Keys go into a SetSpec, sebwriter turns that into bytes, and the Seb constructor reads them
 * back. The tests then compare the looked-up records, the packed buffers behind them and the
 * bounding rectangles. Bytes written by hand cover what the reader must refuse, and text recipes
 * are parsed, written, loaded and dumped at the end. The tests share no state.
 */
#include "resources/Seb.h"

#include <gtest/gtest.h>

#include "SebWriter.h"
#include "core/Exception.h"

namespace tfw {
namespace {

using sebwriter::Key;
using sebwriter::SetSpec;

ByteArray Bytes(std::vector<uint8_t> b) {
    return ByteArray(std::move(b));
}

// Goes through both writer and reader, so an exception seen here can come from either. Tests of
// what the writer refuses call Write directly.
Seb LoadSet(const SetSpec& spec) {
    return Seb(Bytes(sebwriter::Write(spec)));
}

// The image number keeps Key's default, which reads back as image 0.
Key Piece(int32_t frame, int32_t x, int32_t y, int32_t w = 16, int32_t h = 16) {
    Key k;
    k.frame = frame;
    k.x = x;
    k.y = y;
    k.w = w;
    k.h = h;
    return k;
}

// The position stays at 0, 0. Width and height differ, so swapping them would show in a
// comparison.
Key Shape(int32_t frame, int32_t tex, uint32_t color, int32_t blend = 0) {
    Key k;
    k.frame = frame;
    k.tex = tex;
    k.w = 10;
    k.h = 6;
    k.color = color;
    k.blend = blend;
    return k;
}

// The twelve values of a record, in order.
std::vector<int32_t> V(const int32_t* s) {
    // A null record becomes an empty list, so a missing sprite fails the comparison instead of
    // being read through.
    return s ? std::vector<int32_t>(s, s + Seb::SP_END) : std::vector<int32_t>{};
}

// Records lie SPBUF_END bytes apart, and a first byte of -128 marks one whose values are held in
// the extended buffer. The record number counts through the whole buffer, not within a layer.
bool Extended(const Seb& seb, int32_t record) {
    return seb.SpriteBuffer()->at(static_cast<size_t>(record) * Seb::SPBUF_END) == -128;
}

TEST(SebFormat, GoldenFilesOfBothVersions) {
    // Version 1: the first byte -1, an int16 layer count; a textured record mirrored in u.
    SetSpec v1{1, 2, {{Piece(0, -8, -8)}}};
    v1.layers[0][0].flipU = true;
    // Numbers are stored high byte first: 0xFFF8 is -8 for x and y, 0x0010 is 16 for the size. The
    // last byte holds the mirror bits, with bit 0 for u.
    EXPECT_EQ(sebwriter::Write(v1), (std::vector<uint8_t>{0xFF, 0x00, 0x01, 0x00, 0x02, 0x00, 0x01,  // header
                                                          0x00, 0x00, 0x00, 0x00, 0xFF, 0xF8, 0xFF, 0xF8,
                                                          0x00,                    // blend
                                                          0x00, 0x00, 0x00, 0x00,  // u, v
                                                          0x00, 0x10, 0x00, 0x10,  // w, h
                                                          0x01}));
    // Version 0: two bytes of layer count, a reserved int16, ten int16 per record; a shape's
    // blend and colour ride in the mirror fields.
    SetSpec v0{0, 1, {{Shape(0, Seb::TEXID_FRECT, 0x80FF8040u, 2)}}};
    std::vector<uint8_t> file0 = sebwriter::Write(v0);
    // The last two fields are 0x40FF and 0x8040. Red FF is the low byte of the first, green 80 and
    // blue 40 fill the second, and the leading 0x40 carries blend 2 and alpha 0x80 together.
    EXPECT_EQ(file0, (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,  // header, layer
                                           0x00, 0x00, 0xFF, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A,
                                           0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x40, 0xFF, 0x80, 0x40}));
    Seb shape(Bytes(file0));
    // A shape's mirror bits are whatever its colour fields leave in the flag byte; nothing reads them.
    EXPECT_EQ(V(shape.GetSprite(0, 0)),
              (std::vector<int32_t>{0, -2, 0, 0, 10, 6, 0, 0, 1, 0, 2, static_cast<int32_t>(0x80FF8040u)}));

    // A version 0 file whose first byte is 0 and second 3 has three layers.
    std::vector<uint8_t> three = {0x00, 0x03, 0x00, 0x05};
    // Four zero bytes make an empty layer: a record count of 0 and the reserved int16.
    for (int i = 0; i < 3; ++i)
        three.insert(three.end(), {0x00, 0x00, 0x00, 0x00});
    Seb empty(Bytes(three));
    EXPECT_EQ(empty.GetLayersNum(), 3);
    EXPECT_EQ(empty.GetMaxFrame(), 5);
    // Layer 2 exists but has no keys, so the lookup gives null and does not throw.
    EXPECT_EQ(empty.GetSprite(0, 2), nullptr);
}

TEST(SebFormat, RecordsReadBackFieldForField) {
    struct Case {
        const char* what;
        int32_t version;
        Key key;
        std::vector<int32_t> expected;  // frame, tex, u, v, w, h, x, y, ru, rv, blend, colour
        bool extended;
    };
    // The position, source and size values all differ, so a reader that mixed up two fields would
    // fail.
    Key mirrored = Piece(0, 3, 4, 20, 30);
    mirrored.u = 7, mirrored.v = 9, mirrored.flipU = false, mirrored.flipV = true;
    Key blended = mirrored;
    blended.blend = 2, blended.color = 0x7F102030u;
    Key opaqueBlend = mirrored;
    // Alpha FF makes blend 1 the same as plain drawing, so blend and colour are dropped and the
    // record can stay compact.
    opaqueBlend.blend = 1, opaqueBlend.color = 0xFF102030u;
    Key line = Shape(0, Seb::TEXID_LINE, 0xC0123456u, 3);
    // The white given here is not kept: a hidden line stores its u and v but reads back with
    // colour 0.
    Key hidden = Shape(0, Seb::TEXID_HIDELINE, 0xFFFFFFFFu);
    hidden.u = 2, hidden.v = 5;
    // One step below the signed byte range of -128 to 127, while the next key's width is one above
    // the unsigned limit of 255.
    Key far = Piece(0, -129, 0);
    Key wide = Piece(0, 0, 0, 256, 1);
    Key edge = Piece(0, -128, 127, 255, 255);
    Key image128 = Piece(0, 0, 0);
    image128.tex = -128;
    const Case cases[] = {
        {"v1 textured, compact", 1, mirrored, {0, 0, 7, 9, 20, 30, 3, 4, 0, 1, 0, 0}, false},
        {"v1 textured with a blend carries its colour",
         1,
         blended,
         {0, 0, 7, 9, 20, 30, 3, 4, 0, 1, 2, 0x7F102030},
         true},
        {"v1 blend 1 at full alpha is no blend",
         1,
         opaqueBlend,
         {0, 0, 7, 9, 20, 30, 3, 4, 0, 1, 0, 0},
         false},
        {"v1 line: coloured, always extended",
         1,
         line,
         {0, -4, 0, 0, 10, 6, 0, 0, 0, 0, 3, -1072548778},
         true},
        {"v1 hidden line carries u and v", 1, hidden, {0, -8, 2, 5, 10, 6, 0, 0, 0, 0, 0, 0}, true},
        // Compact records carry no colour: the work record's stays (0 in a fresh set).
        {"v0 textured: never blended", 0, mirrored, {0, 0, 7, 9, 20, 30, 3, 4, 0, 1, 0, 0}, false},
        {"x of -129 is extended", 1, far, {0, 0, 0, 0, 16, 16, -129, 0, 0, 0, 0, 0}, true},
        {"width 256 is extended", 1, wide, {0, 0, 0, 0, 256, 1, 0, 0, 0, 0, 0, 0}, true},
        {"x -128, y 127, size 255 fit", 1, edge, {0, 0, 0, 0, 255, 255, -128, 127, 0, 0, 0, 0}, false},
        // Its byte 0x80 would read as the extended mark: kept out of the compact form.
        {"image number -128 is extended", 1, image128, {0, -128, 0, 0, 16, 16, 0, 0, 0, 0, 0, 0}, true},
    };
    // Every case loads a new set, so the expected colour 0 of a compact record cannot be left over
    // from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seb seb = LoadSet({c.version, 1, {{c.key}}});
        EXPECT_EQ(V(seb.GetSprite(0, 0)), c.expected);
        EXPECT_EQ(Extended(seb, 0), c.extended);
        // The set has a single record, so the extended buffer exists exactly when that record
        // needed it.
        EXPECT_EQ(seb.SpritesBufferEx() != nullptr, c.extended);
    }
}

TEST(SebFormat, Version1RecordsInheritWhatTheyLeaveOut) {
    Key a = Piece(0, 0, 0);
    a.u = 40, a.v = 50, a.blend = 2, a.color = 0x11223344u;
    Key rect = Shape(1, Seb::TEXID_RECT, 0xFF00FF00u);  // carries a colour, no u, v
    Key none = Shape(2, Seb::TEXID_NONE, 0);            // carries neither
    Key last = Piece(3, 0, 0);                          // no blend: no colour
    last.u = 1, last.v = 2;
    Seb seb = LoadSet({1, 4, {{a, rect, none, last}}});
    std::vector<std::vector<int32_t>> got;
    // GetSprite hands out a work array that belongs to the set, so the values are copied before
    // the next lookup.
    for (int32_t f = 0; f < 4; ++f)
        got.push_back(V(seb.GetSprite(f, 0)));
    EXPECT_EQ(got[1][Seb::SP_U], 40);  // u and v of the record before
    EXPECT_EQ(got[1][Seb::SP_COLOR], static_cast<int32_t>(0xFF00FF00u));
    EXPECT_EQ(got[2][Seb::SP_U], 40);
    EXPECT_EQ(got[2][Seb::SP_V], 50);
    EXPECT_EQ(got[3][Seb::SP_U], 1);
    // Stored, though a compact record is never drawn with it: the extended ones keep it.
    EXPECT_TRUE(Extended(seb, 1));
    EXPECT_FALSE(Extended(seb, 3));
}

TEST(SebFormat, BoundingRectangles) {
    // Frame 0: 10..20; frame 1: -100..100 (too wide for a byte); frame 2: left exactly -128;
    // frame 3: nothing visible; frame 5 lies between keys at 4 and 6.
    Key hiddenRect = Shape(3, Seb::TEXID_HIDERECT, 0);
    // Were hidden shapes counted, this would move the left edge of frame 3, and of the whole set,
    // to -500.
    hiddenRect.x = -500;
    SetSpec spec{1,
                 7,
                 {{Piece(0, 10, 10, 10, 10), Piece(1, -100, 0, 200, 4), Piece(2, -128, 0, 8, 8), hiddenRect,
                   Piece(4, 0, 0, 4, 4), Piece(6, 40, 20, 4, 4)}}};
    Seb seb = LoadSet(spec);
    struct Want {
        int16_t x, y, w, h;
        bool extended;
    } want[] = {{10, 10, 10, 10, false}, {-100, 0, 200, 4, true}, {-128, 0, 8, 8, true}, {0, 0, 0, 0, false},
                {0, 0, 4, 4, false},     {20, 10, 4, 4, false},   {40, 20, 4, 4, false}};
    for (int32_t f = 0; f < 7; ++f) {
        SCOPED_TRACE(f);
        // Frame 5 has no key and takes the interpolated position: x = (40 * 4096 / 2) * 1 / 4096 =
        // 20, and y = 10 likewise.
        const auto& r = seb.GetBoundingRect(f);
        EXPECT_EQ(r, (std::array<int16_t, 4>{want[f].x, want[f].y, want[f].w, want[f].h}));
        // The first of a frame's four bytes doubles as the extended mark. That is why frame 2,
        // whose left edge really is -128, has to be extended although the number fits a byte.
        EXPECT_EQ(seb.BoundingRects()->at(static_cast<size_t>(f) * 4) == -128, want[f].extended);
    }
    ASSERT_NE(seb.BoundingRectsEx(), nullptr);
    // Two extended rectangles, frames 1 and 2, of four values each.
    EXPECT_EQ(seb.BoundingRectsEx()->size(), 8u);
    // Overall: from -128 to 100 across, 0 to 20 + 4 down (the empty frame reaches the origin).
    EXPECT_EQ(seb.GetBoundingRect(), (std::array<int32_t, 4>{-128, 0, 228, 24}));

    // An empty frame pulls the overall rectangle to the origin.
    Seb gap = LoadSet({1, 4, {{Piece(0, 10, 10, 10, 10), Piece(2, 10, 10, 10, 10)}}});
    // Frame 1 is interpolated and covers 10 to 20 as well. Frame 3, after the last key, is the
    // empty one that draws the corner to 0, 0.
    EXPECT_EQ(gap.GetBoundingRect(), (std::array<int32_t, 4>{0, 0, 20, 20}));
    EXPECT_EQ(LoadSet({1, 0, {{Piece(0, 10, 10)}}}).BoundingRectPacked(), 0);
    EXPECT_THROW(gap.GetBoundingRect(4), IndexOutOfRangeException);
}

TEST(SebFormat, FilesTheReaderRefuses) {
    SetSpec good{1, 3, {{Piece(0, 1, 2), Piece(2, 3, 4)}, {Shape(1, Seb::TEXID_FRECT, 0xFF0000FFu)}}};
    std::vector<uint8_t> file = sebwriter::Write(good);
    // Tries every proper prefix, starting with no bytes at all. With two layers and both kinds of
    // record, the cuts fall inside each part of the format.
    for (size_t cut = 0; cut < file.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(Seb(Bytes(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(cut)))),
                     EndOfStreamException);
    }
    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"negative frame count", {0x00, 0x00, 0x80, 0x00}},
        {"negative layer count", {0xFF, 0x80, 0x00, 0x00, 0x01}},
        {"negative record count", {0xFF, 0x00, 0x01, 0x00, 0x01, 0xFF, 0xFF}},
        {"version 2", {0xFE, 0x00, 0x00, 0x00, 0x00}},
        {"blend 4",
         {0xFF, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0x04, 0, 0, 0, 0}},
    };
    // These fail on a value and not on length, so the exception must be FormatException rather
    // than EndOfStreamException.
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_THROW(Seb(Bytes(b.bytes)), FormatException);
    }
    // Counts larger than the file are refused before anything is made for them.
    EXPECT_THROW(Seb(Bytes({0xFF, 0x7F, 0xFF, 0x00, 0x01})), EndOfStreamException);
    // One layer claims 0x7FFF = 32767 records with two bytes left to read.
    EXPECT_THROW(Seb(Bytes({0xFF, 0x00, 0x01, 0x00, 0x01, 0x7F, 0xFF, 0, 0})), EndOfStreamException);
    EXPECT_THROW(Seb(ByteArray(nullptr)), ArgumentNullException);

    // Layers times frames is bounded: the rectangle of every frame is worked out at load.
    auto emptyLayers = [](int32_t layers, int32_t frames) {
        std::vector<uint8_t> b{0xFF, static_cast<uint8_t>(layers >> 8), static_cast<uint8_t>(layers),
                               static_cast<uint8_t>(frames >> 8), static_cast<uint8_t>(frames)};
        // Adds a zero record count for each layer. The file is then complete, and only the size
        // bound can refuse it.
        b.resize(b.size() + static_cast<size_t>(layers) * 2);
        return Bytes(std::move(b));
    };
    EXPECT_EQ(Seb(emptyLayers(1024, 1024)).GetLayersNum(), 1024);
    // 1024 * 1024 = 1048576 is still accepted above; one more layer makes 1049600 and is refused.
    EXPECT_THROW(Seb(emptyLayers(1025, 1024)), FormatException);
    EXPECT_THROW(Seb(emptyLayers(32767, 32767)), FormatException);
}

TEST(SebFormat, MoreExtendedRecordsOrRectanglesThanOneByteReachesAreRefused) {
    // A coloured shape is always extended, so n keys need n extended records.
    auto records = [](int32_t n) {
        SetSpec s{1, 1, {{}}};
        for (int32_t i = 0; i < n; ++i)
            s.layers[0].push_back(Shape(i, Seb::TEXID_FRECT, 0xFF000000u));
        // Follows the number of keys, so that every key frame, 0 to n - 1, lies inside the set.
        s.frames = n;
        return s;
    };
    EXPECT_NO_THROW(LoadSet(records(256)));
    EXPECT_THROW(sebwriter::Write(records(257)), sebwriter::SebError);
    auto rects = [](int32_t n) {
        SetSpec s{1, n, {{}}};
        // An x of -200 does not fit a signed byte, which makes both the record and its frame's
        // rectangle extended.
        for (int32_t i = 0; i < n; ++i)
            s.layers[0].push_back(Piece(i, -200, 0, 1, 1));
        return s;
    };
    Seb ok = LoadSet(rects(128));
    EXPECT_EQ(ok.GetBoundingRect(127), (std::array<int16_t, 4>{-200, 0, 1, 1}));
    try {
        sebwriter::Write(rects(129));
        ADD_FAILURE() << "129 extended rectangles were accepted";
    } catch (const sebwriter::SebError& e) {
        // Both limits raise SebError, so the text has to show which was hit. 129 extended records
        // alone would still be within the 256 allowed.
        EXPECT_NE(std::string(e.what()).find("extended rectangle"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace tfw

namespace tfw {
namespace {

TEST(SebRecipe, TextRecipesWriteTheSetsTheyDescribe) {
    const char* recipe = R"(# spinner: two layers
version 1
frames 8
layer
key 0 img 2 at -8 -8 src 16 0 size 16 16 flip uv
key 7 img 2 at 8 -8 src 16 0 size 16 16 blend 1 color 80FFFFFF
layer
key 0 frect at 0 0 size 4 4 color FF102030   # a dot
key 4 hideline at 1 2 src 3 4 size 5 6
)";
    sebwriter::SetSpec spec = sebwriter::ParseRecipe(recipe);
    ASSERT_EQ(spec.layers.size(), 2u);
    Seb seb(ByteArray(sebwriter::Write(spec)));
    std::string dump = sebwriter::Dump(seb);
    EXPECT_NE(dump.find("frames 8 layers 2"), std::string::npos) << dump;
    // The newline is part of the match: it proves that neither a colour nor the extended mark
    // follows on this key's line.
    EXPECT_NE(dump.find("key 0 tex 2 at -8 -8 src 16 0 size 16 16 mirror 11 blend 0\n"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("key 7 tex 2 at 8 -8 src 16 0 size 16 16 mirror 00 blend 1 color 80FFFFFF extended"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("key 4 tex -8 at 1 2 src 3 4 size 5 6"), std::string::npos) << dump;
    // 16 * 4096 / 7 = 9362, times 3 is 28086, and / 4096 gives 6, so x is -2. The divisions
    // truncate in this order.
    EXPECT_EQ(seb.GetSprite(3, 0)[Seb::SP_TRANS_X], -8 + (16 * 4096 / 7) * 3 / 4096);

    struct Bad {
        const char* text;
        const char* message;
    } bad[] = {
        {"key 0 img 1", "line 1: a key before the first layer"},
        {"layer\nkey 0 blob", "line 2: unknown kind 'blob'"},
        {"layer\nkey 0 img 1 at 3", "line 2: 'key' needs more values"},
        {"layer\n\nkey 0 img 1 color 123", "line 3: a colour is eight hex digits"},
        {"frames x", "line 1: 'x' is not a whole number"},
    };
    for (const Bad& b : bad) {
        try {
            sebwriter::ParseRecipe(b.text);
            ADD_FAILURE() << b.text;
        } catch (const sebwriter::SebError& e) {
            // rfind from position 0 matches only at the start, so a message may go on after the
            // expected text. Blank lines count towards the line number, as the fourth recipe
            // shows.
            EXPECT_EQ(std::string(e.what()).rfind(b.message, 0), 0u) << e.what();
        }
    }
    // What a version cannot hold is refused, not changed.
    sebwriter::SetSpec v0 =
        sebwriter::ParseRecipe("version 0\nframes 1\nlayer\nkey 0 img 0 blend 2 color 80FFFFFF");
    // In version 0 a shape's blend and colour take the place of the mirror fields, which an image
    // piece needs for itself, so a blended image cannot be stored.
    EXPECT_THROW(sebwriter::Write(v0), sebwriter::SebError);
    sebwriter::SetSpec order = sebwriter::ParseRecipe("frames 4\nlayer\nkey 2 img 0\nkey 2 img 0");
    // Two keys on the same frame of a layer get through the parser; it is the writer that rejects
    // them.
    EXPECT_THROW(sebwriter::Write(order), sebwriter::SebError);
}

}  // namespace
}  // namespace tfw
