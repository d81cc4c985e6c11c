// Sprite sets in use: lookups, interpolation, caches, mirroring, copies and disposal.
#include <gtest/gtest.h>

#include <thread>

#include "SebWriter.h"
#include "core/Exception.h"
#include "resources/Seb.h"

namespace tfw {
namespace {

using sebwriter::Key;
using sebwriter::SetSpec;

Seb Load(const SetSpec& spec) {
    return Seb(ByteArray(sebwriter::Write(spec)));
}

Key At(int32_t frame, int32_t x, int32_t y = 0, int32_t w = 8, int32_t h = 8) {
    Key k;
    k.frame = frame;
    k.x = x;
    k.y = y;
    k.w = w;
    k.h = h;
    return k;
}

TEST(SebLookup, KeyFramesAndInterpolation) {
    Key before = At(2, 0, 0, 5, 6);
    before.u = 3, before.v = 4, before.flipU = true, before.blend = 1, before.color = 0x80112233u;
    Key after = At(8, 60, -30, 20, 20);
    after.tex = 1;
    Seb seb = Load({1, 12, {{before, after}, {At(0, 0), At(3, 10)}, {At(0, 0), At(3, -10)}}});

    for (int32_t f : {0, 1, 9, 11, -1})
        EXPECT_EQ(seb.GetSprite(f, 0), nullptr) << f;
    const int32_t* last = seb.GetSprite(8, 0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last[Seb::SP_TEX_ID], 1);
    EXPECT_EQ(last[Seb::SP_TRANS_X], 60);
    for (int32_t f = 3; f <= 7; ++f) {
        SCOPED_TRACE(f);
        const int32_t* s = seb.GetSprite(f, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s[Seb::SP_FRAME_NO], f);
        EXPECT_EQ(s[Seb::SP_TRANS_X], (60 * 4096 / 6) * (f - 2) / 4096);
        EXPECT_EQ(s[Seb::SP_TRANS_Y], (-30 * 4096 / 6) * (f - 2) / 4096);
        // Everything but the position is the key record's before it.
        for (int32_t field : {Seb::SP_TEX_ID, Seb::SP_U, Seb::SP_V, Seb::SP_W, Seb::SP_H, Seb::SP_REVERS_U,
                              Seb::SP_BLEND, Seb::SP_COLOR}) {
            EXPECT_EQ(s[field], seb.GetSpriteLocal(2, 0)[field]) << field;
        }
    }
    // 10 * 4096 / 3 = 13653; 13653 * 1 / 4096 = 3: truncation in this order.
    int32_t expect[] = {0, 3, 6, 10};
    for (int32_t f = 0; f < 4; ++f) {
        EXPECT_EQ(seb.GetSprite(f, 1)[Seb::SP_TRANS_X], expect[f]);
        EXPECT_EQ(seb.GetSprite(f, 2)[Seb::SP_TRANS_X], -expect[f]);
    }
    // A list has one entry per layer; layers without a record there are null.
    auto list = seb.GetSprites(9);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(list[1], nullptr);
    EXPECT_THROW(seb.GetSprite(0, 3), IndexOutOfRangeException);
    EXPECT_THROW(seb.GetSprite(0, -1), IndexOutOfRangeException);
}

TEST(SebLookup, HalvingSearchFindsWhatAScanFinds) {
    // Key frames 0, 3, 6, ... 57 with x = frame * 2; uneven gaps at the end.
    SetSpec spec{1, 80, {{}}};
    for (int32_t f = 0; f < 60; f += 3)
        spec.layers[0].push_back(At(f, f * 2));
    spec.layers[0].push_back(At(61, 0));
    spec.layers[0].push_back(At(75, 100));
    Seb seb = Load(spec);
    for (int32_t f = 0; f <= 75; ++f) {
        SCOPED_TRACE(f);
        const int32_t* s = seb.GetSpriteLocal(f, 0);
        ASSERT_NE(s, nullptr);
        int32_t want;
        if (f <= 57) {
            int32_t p = f / 3 * 3;
            want = f == p ? f * 2 : p * 2 + ((6 * 4096 / 3) * (f - p) / 4096);
        } else if (f < 61) {
            want = 114 + ((0 - 114) * 4096 / 4) * (f - 57) / 4096;
        } else {
            want = f == 75 ? 100 : ((100 * 4096 / 14) * (f - 61)) / 4096;
        }
        EXPECT_EQ(s[Seb::SP_TRANS_X], want);
    }
    EXPECT_EQ(seb.GetSpriteLocal(76, 0), nullptr);
}

TEST(SebLookup, MirroringRecordsAndRectangles) {
    Key odd = At(0, 5, 5, 7, 7);
    Key even = At(0, 5, 5, 8, 8);
    Key line;
    line.tex = Seb::TEXID_HIDELINE, line.x = 5, line.y = 5, line.u = 2, line.v = 3, line.w = 7, line.h = -4;
    Seb seb = Load({1, 1, {{odd}, {even}, {line}}});
    seb.Reverse(true, false);
    EXPECT_EQ(seb.GetSprite(0, 0)[Seb::SP_TRANS_X], -11);
    EXPECT_EQ(seb.GetSprite(0, 0)[Seb::SP_REVERS_U], 1);
    EXPECT_EQ(seb.GetSprite(0, 0)[Seb::SP_TRANS_Y], 5);
    EXPECT_EQ(seb.GetSprite(0, 1)[Seb::SP_TRANS_X], -13);
    const int32_t* l = seb.GetSprite(0, 2);
    EXPECT_EQ((std::array{l[Seb::SP_TRANS_X], l[Seb::SP_U], l[Seb::SP_W]}), (std::array{-5, -2, -7}));
    seb.Reverse(false, true);  // replaces the mirroring
    EXPECT_EQ(seb.GetSprite(0, 0)[Seb::SP_TRANS_X], 5);
    EXPECT_EQ(seb.GetSprite(0, 0)[Seb::SP_TRANS_Y], -11);
    EXPECT_EQ(seb.GetSprite(0, 0)[Seb::SP_REVERS_V], 1);
    l = seb.GetSprite(0, 2);
    EXPECT_EQ((std::array{l[Seb::SP_TRANS_Y], l[Seb::SP_V], l[Seb::SP_H]}), (std::array{-5, -3, 4}));

    // Rectangle (-10, -20, 31, 40), mirrored both ways: (-20, -20, 31, 40); its pieces still inside.
    Seb box = Load({1, 1, {{At(0, -10, -20, 31, 40)}}});
    box.Reverse(true, true);
    EXPECT_EQ(box.GetBoundingRect(), (std::array<int32_t, 4>{-20, -20, 31, 40}));
    EXPECT_EQ(box.GetBoundingRect(0), (std::array<int16_t, 4>{-20, -20, 31, 40}));
    EXPECT_EQ(box.GetSprite(0, 0)[Seb::SP_TRANS_X], -20);

    // A copy shares the data but not the mirroring.
    Seb copy(box);
    EXPECT_EQ(copy.GetFlip(), 0);
    EXPECT_EQ(copy.GetBoundingRect()[0], -10);
    EXPECT_EQ(copy.GetSprite(0, 0)[Seb::SP_TRANS_X], -10);
    EXPECT_EQ(copy.SpriteBuffer(), box.SpriteBuffer());
}

TEST(SebLookup, CacheKeepsTheMostRecentFramesFirst) {
    Seb seb = Load({1, 10, {{At(0, 0), At(9, 90)}, {At(0, 0)}}});
    seb.SetCacheSize(2);
    EXPECT_EQ(seb.CachedFrames(0), (std::vector<int32_t>{-1, -1}));
    const int32_t* one = seb.GetSprite(1, 0);
    EXPECT_EQ(one[Seb::SP_TRANS_X], 10);
    seb.GetSprite(2, 0);
    EXPECT_EQ(seb.GetSprite(1, 0), one);  // a hit: the same record, moved to the front
    seb.GetSprite(3, 0);
    EXPECT_EQ(seb.CachedFrames(0), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(seb.CachedFrames(1), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(seb.GetSprite(1, 0)[Seb::SP_TRANS_X], 10);

    // Mirroring empties the cache, so no record of the old mirroring is handed out.
    seb.Reverse(true, false);
    EXPECT_EQ(seb.CachedFrames(0), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(seb.GetSprite(1, 0)[Seb::SP_TRANS_X], -18);
    EXPECT_THROW(seb.SetCacheSize(0), ArgumentOutOfRangeException);
}

TEST(SebLookup, WorkArraysBelongToTheSetOrTheThread) {
    Seb a = Load({1, 10, {{At(0, 0), At(9, 90)}}});
    Seb b = Load({1, 10, {{At(0, 5)}}});
    const int32_t* mine = a.GetSprite(4, 0);
    const int32_t* local = a.GetSpriteLocal(5, 0);
    EXPECT_NE(mine, local);
    EXPECT_EQ(mine[Seb::SP_TRANS_X], 40);
    // Sets of the same layer count share the thread's list.
    auto la = a.GetSpritesLocal(1);
    auto lb = b.GetSpritesLocal(0);
    EXPECT_EQ(la.data(), lb.data());
    EXPECT_EQ(la[0][Seb::SP_TRANS_X], 5);
    EXPECT_EQ(local[Seb::SP_TRANS_X], 5);  // the thread's record for one layer, overwritten by b
    local = a.GetSpriteLocal(5, 0);
    // Another thread has its own.
    const int32_t* other = nullptr;
    int32_t otherX = 0;
    std::thread([&] {
        other = a.GetSpriteLocal(5, 0);
        otherX = other[Seb::SP_TRANS_X];
    }).join();
    EXPECT_NE(other, local);
    EXPECT_EQ(otherX, 50);
    EXPECT_EQ(local[Seb::SP_TRANS_X], 50);
}

// The thread's list answers each call for the set, frame and mirroring asked, however the calls
// follow one another: the same frame again, a mirrored copy, a lookup of one layer in between,
// a set loaded anew in the same place, a set with a cache.
TEST(SebLookup, ThreadListAnswersEachCallAsAsked) {
    Seb a = Load({1, 10, {{At(0, 0, 0, 4), At(9, 90, 0, 4)}}});
    Seb mirrored(a);
    mirrored.Reverse(true, false);
    Seb other = Load({1, 10, {{At(0, 7, 0, 4)}}});
    Seb cached = Load({1, 10, {{At(0, 0, 0, 4), At(9, 9, 0, 4)}}});
    cached.SetCacheSize(2);
    struct Step {
        Seb* set;
        int32_t frame;
        bool oneLayer;  // GetSpriteLocal of layer 0 first
        int32_t x;      // layer 0's position
    } steps[] = {
        {&a, 3, false, 30},       {&a, 3, false, 30},        {&mirrored, 3, false, -34},
        {&a, 3, false, 30},       {&a, 4, false, 40},        {&a, 4, true, 40},
        {&other, 0, false, 7},    {&cached, 4, false, 4},    {&cached, 4, false, 4},
        {&a, 4, false, 40},       {&cached, 5, false, 5},    {&a, 4, false, 40},
    };
    for (const Step& step : steps) {
        if (step.oneLayer) a.GetSpriteLocal(9, 0);
        auto list = step.set->GetSpritesLocal(step.frame);
        ASSERT_EQ(list.size(), 1u);
        ASSERT_NE(list[0], nullptr);
        EXPECT_EQ(list[0][Seb::SP_TRANS_X], step.x) << step.frame;
    }
    EXPECT_EQ(cached.CachedFrames(0), (std::vector<int32_t>{5, 4}));
    // Loaded anew with other data, the set answers from that.
    EXPECT_EQ(a.GetSpritesLocal(0)[0][Seb::SP_TRANS_X], 0);
    a._load(ByteArray(sebwriter::Write({1, 10, {{At(0, -3, 0, 4)}}})));
    EXPECT_EQ(a.GetSpritesLocal(0)[0][Seb::SP_TRANS_X], -3);
}

TEST(SebLookup, FramesAndDisposal) {
    Seb seb = Load({1, 4, {{At(0, 0)}}});
    seb.SetName("walk.seb");
    EXPECT_TRUE(seb.ToString().StartsWith(u"[walk.seb] "));
    for (int i = 0; i < 3; ++i)
        seb.Frame();
    EXPECT_EQ(seb.GetCurrentFrame(), 3);
    seb.Frame();
    EXPECT_EQ(seb.GetCurrentFrame(), 0);

    Seb copy(seb);
    seb.SetCacheSize(3);
    seb.Dispose();
    EXPECT_EQ(seb.GetMaxFrame(), 0);
    EXPECT_EQ(seb.GetLayersNum(), 0);
    EXPECT_THROW(seb.GetSprite(0, 0), ObjectDisposedException);
    EXPECT_THROW(seb.GetSpritesLocal(0), ObjectDisposedException);
    EXPECT_EQ(seb.GetBoundingRect(0), (std::array<int16_t, 4>{0, 0, 8, 8}));  // rectangles stay
    EXPECT_EQ(seb.GetName(), "walk.seb");
    ASSERT_NE(copy.GetSprite(0, 0), nullptr);  // an earlier copy keeps its data
    EXPECT_EQ(copy.GetMaxFrame(), 4);

    // A set without frames does not divide by zero.
    Seb none = Load({1, 0, {{At(0, 0)}}});
    none.Frame();
    EXPECT_EQ(none.GetCurrentFrame(), 0);
}

}  // namespace
}  // namespace tfw
