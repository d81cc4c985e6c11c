/*
 * Constant data with almost no logic: the person code looks up a row by pose, facing, bubble kind
 * or stage and acts on the number or string it finds. Tables that describe the same thing share an
 * index and must keep the same order and length, above all those indexed by the SEB_H_ poses and
 * by the CF_ID_ bubble kinds. Rows of unequal length are held in RaggedRow, whose count is written
 * by hand beside the values. The hand-over timelines are computed from the animation table, so a
 * change to that animation moves them too.
 */
#pragma once
// The people's fixed tables: animations and sprite offsets, speech bubbles, machine-use
// timelines, play, bench and clerk tables, choice and rating weights. Built once before the
// first person; the person class derives from this so they read as `Human::CF_RATE`.

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

/// A row of a ragged table: up to N values, `size()` of them used.
template <class T, size_t N>
struct RaggedRow {
    // Written by hand in each row and not checked against the list: {1, {10}} in a row of four
    // gives n = 1 and values 10, 0, 0, 0.
    int32_t n = 0;
    std::array<T, N> v{};
    constexpr int32_t size() const { return n; }
    // The check is against the capacity N, not against n. Index 2 of a one-value row of capacity
    // four quietly yields 0, while a negative index turns into a huge size_t and throws, so loops
    // should stop at size().
    constexpr T operator[](int32_t i) const { return v.at(static_cast<size_t>(i)); }
    // Needs at least one value: with n = 0 the index wraps to the largest size_t and at() throws,
    // or stops the build in a constant expression.
    constexpr T back() const { return v.at(static_cast<size_t>(n - 1)); }
};

template <size_t N>
using IntRow = RaggedRow<int32_t, N>;

// Holds static members alone, so deriving from it adds no data to a person. They are compile-time
// constants except MOVE_SPEED, a single value that everybody shares, so changing it affects all
// walkers at once.
struct HumanTables {
    // Body animation sets by pose (seb_).
    static constexpr int32_t SEB_H_WALK = 0, SEB_H_HAVEWALK = 1, SEB_H_SIT = 2, SEB_H_SIT_CHEER = 3,
                             SEB_H_SIT_TEST = 4, SEB_H_SIT_HANDM = 5, SEB_H_TATI = 6, SEB_H_TATI_HANDM = 7,
                             SEB_H_CHEER = 8, SEB_H_GLAD = 9, SEB_H_SAD = 10, SEB_H_HAND = 11,
                             SEB_H_CLERK_WALK = 12, SEB_H_CLERK_WORK = 13, SEB_H_CLERK_CHEER = 14,
                             SEB_H_CLERK_SIT = 15, SEB_H_CLERK_SIT_CHEER = 16, SEB_H_CLERK_SIT_HANDM = 17,
                             SEB_H_NUM = 18;
    // Equal to the gap between the thresholds 4, 8, 12, 16 of the walking rows, but those rows
    // spell their numbers out and do not follow a change made here.
    static constexpr int32_t SEB_H_WALK_ASPEED = 4;

    // One name per SEB_H_ pose, in that order. A new pose needs an entry here and in the three
    // animation tables below: a missing last entry still compiles and reads as a null pointer or
    // an empty row.
    static constexpr std::array<const char16_t*, SEB_H_NUM> SEB_NAME{
        u"歩き",     u"持ち歩き",   u"座る",      u"座る_万歳",      u"座る_ﾁｪｯｸ",      u"座る_手動く",
        u"立ち",     u"立ち_手動く", u"万歳",      u"喜び",           u"泣く",           u"手渡し",
        u"店員_歩き", u"店員_work", u"店員_cheer", u"店員_座る", u"店員_座る_万歳", u"店員_座る_手動く"};
    /// Rising frame thresholds per pose; the last is the loop length.
    static constexpr std::array<IntRow<4>, SEB_H_NUM> HUMAN_ANIME{{
        {4, {4, 8, 12, 16}}, {4, {4, 8, 12, 16}}, {1, {10}},        {2, {6, 12}},   {4, {4, 8, 12, 16}},
        {2, {3, 6}},         {1, {10}},           {2, {3, 6}},      {2, {6, 12}},   {1, {10}},
        {2, {6, 12}},        {3, {6, 16, 22}},    {4, {4, 8, 12, 16}}, {2, {6, 12}}, {2, {6, 12}},
        {1, {10}},           {2, {6, 12}},        {2, {3, 6}},
    }};
    // Several poses may share a value: the four seated poses all have 4, and the three seated
    // clerk poses all have 13.
    static constexpr std::array<int32_t, SEB_H_NUM> HUMAN_ANIME_SEB2{0, 0, 4, 4,  4,  4,  8, 8,  12,
                                                                     16, 20, 22, 1, 5, 9, 13, 13, 13};
    // Row for row as long as HUMAN_ANIME, with one value for each threshold there. The hand-over
    // pose, for example, pairs thresholds 6, 16, 22 with 0, 1, 2. Give both rows the same length
    // when a pose gains or loses a frame.
    static constexpr std::array<IntRow<4>, SEB_H_NUM> HUMAN_ANIME_SEB_F{{
        {4, {0, 1, 2, 3}}, {4, {0, 1, 2, 3}}, {1, {0}},          {2, {0, 1}}, {4, {0, 1, 2, 3}}, {2, {1, 2}},
        {1, {0}},          {2, {1, 2}},       {2, {0, 1}},       {1, {0}},    {2, {0, 1}},       {3, {0, 1, 2}},
        {4, {0, 1, 2, 3}}, {2, {0, 1}},       {2, {0, 1}},       {1, {0}},    {2, {0, 1}},       {2, {1, 2}},
    }};
    // Value-initialised, so the offset is {0, 0} for every pose.
    static constexpr std::array<std::array<int32_t, 2>, SEB_H_NUM> body_off{};

    using Off = std::array<int32_t, 2>;
    /// Face offsets by facing, then body frame.
    static constexpr std::array<std::array<Off, 4>, 4> face_off_walk{{
        {{{0, -13}, {0, -12}, {0, -13}, {0, -12}}},
        {{{0, -13}, {0, -12}, {0, -13}, {0, -12}}},
        {{{1, -13}, {1, -12}, {1, -13}, {1, -12}}},
        {{{1, -13}, {1, -12}, {1, -13}, {1, -12}}},
    }};
    // Facing 0 is towards +z, 1 towards +x, 2 towards -z and 3 towards -x, as the person's pass
    // sets it from movement. Two frames per facing here, against four for walking.
    static constexpr std::array<std::array<Off, 2>, 4> face_off_work{{
        {{{0, -9}, {0, -8}}},
        {{{2, -9}, {2, -8}}},
        {{{-1, -9}, {-1, -8}}},
        {{{1, -9}, {1, -8}}},
    }};
    // The second frame goes from -13 to -14, the opposite way to the work table, where it goes
    // from -9 to -8.
    static constexpr std::array<std::array<Off, 2>, 4> face_off_cheer{{
        {{{0, -13}, {0, -14}}},
        {{{0, -13}, {0, -14}}},
        {{{1, -13}, {1, -14}}},
        {{{1, -13}, {1, -14}}},
    }};
    // Frames 1 and 2 have the same offset, so the face shifts only between frame 0 and the other
    // two.
    static constexpr std::array<std::array<Off, 3>, 4> face_off_sit{{
        {{{-1, -12}, {0, -11}, {0, -11}}},
        {{{-1, -12}, {0, -11}, {0, -11}}},
        {{{2, -12}, {1, -11}, {1, -11}}},
        {{{2, -12}, {1, -11}, {1, -11}}},
    }};
    /// A held medal cup or prize relative to the person, by facing, then body frame.
    static constexpr std::array<std::array<Off, 4>, 4> HAVEOBJ_POS_MEDAL{{
        {{{6, -11}, {6, -10}, {6, -11}, {6, -10}}},
        {{{0, -11}, {0, -10}, {0, -11}, {0, -10}}},
        {{{-1, -11}, {-1, -10}, {-1, -11}, {-1, -10}}},
        {{{-7, -11}, {-7, -10}, {-7, -11}, {-7, -10}}},
    }};
    static constexpr std::array<std::array<Off, 4>, 4> HAVEOBJ_POS_PRIZE{{
        {{{5, -8}, {5, -7}, {5, -8}, {5, -7}}},
        {{{-4, -8}, {-4, -7}, {-4, -8}, {-4, -7}}},
        {{{3, -8}, {3, -7}, {3, -8}, {5, -7}}},
        {{{-5, -8}, {-5, -8}, {-5, -8}, {-4, -7}}},
    }};

    // Speech bubbles by kind.
    static constexpr int32_t CF_ID_NOTRETURN = 0, CF_ID_LINEUP = 1, CF_ID_GAMEPLAYING = 2, CF_ID_BENCH = 3,
                             CF_ID_GAMEPLAY_RETURN = 4, CF_ID_OUTWALK_GO = 5, CF_ID_OUTWALK_RETURN = 6,
                             CF_ID_CLERKWALK = 7, CF_ID_CONTINUE_PLAY = 8, CF_ID_MEDAL_HIT = 9,
                             CF_ID_MEDAL_OUT = 10, CF_ID_RETURN = 11, CF_ID_AFTER_MEDALEXC = 12,
                             CF_ID_TENANT_VIEW00 = 13, CF_ID_TENANT_VIEW01 = 14, CF_ID_TENANT_VIEW02 = 15,
                             CF_ID_TENANT_VIEW03 = 16, CF_ID_TENANT_VIEW04 = 17, CF_ID_TENANT_VIEW05 = 18,
                             CF_ID_TENANT_VIEW06 = 19, CF_ID_CLERKWORK_GREETING = 20, CF_ID_CREAN_GET = 21,
                             CF_ID_NUM = 22;
    /// Chance of showing a requested bubble, in 10,000ths.
    static constexpr std::array<int32_t, CF_ID_NUM> CF_RATE{10000, 15,    500,   10000, 0,     15,
                                                            15,    15,    10000, 10000, 10000, 10000,
                                                            5000,  10000, 10000, 10000, 10000, 10000,
                                                            10000, 10000, 10000, 10000};
    /// Display time in passes.
    static constexpr std::array<int32_t, CF_ID_NUM> CF_TIME{30, 30, 15, 30, 30, 30, 30, 30, 30, 30, 30,
                                                            30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
    using TextRowF = RaggedRow<const char16_t*, 11>;
    // One row per CF_ID_ kind, in that order. The leading number must equal the number of lines:
    // too low hides the last ones, too high hands out null pointers. The longest row already fills
    // all 11 places, so a twelfth line there needs a wider TextRowF.
    static constexpr std::array<TextRowF, CF_ID_NUM> fuki{{
        {1, {u"帰れない…"}},
        {7, {u"まだかなぁ", u"面白そう!", u"ふむふむ", u"やるなあ…", u"すごいテク!!", u"うまい!!", u"神だ"}},
        {11,
         {u"うりゃー", u"おお!", u"えいっ!", u"この!", u"ヤバい!!", u"もうすぐだ!", u"うっ…", u"ぎゃー", u"げげっ…",
          u"しまった", u"そうきたか"}},
        {5, {u"ふぅ～", u"いっぷく", u"お休み中", u"回復!!", u"お尻に優しい"}},
        {9,
         {u"また遊ぼう", u"よかった", u"おもしろい", u"やられた", u"ｶﾞｯﾃﾑ", u"これはハマる", u"惜しかったな～",
          u"もう1回!!", u"楽しい!"}},
        {7, {u"わくわく", u"何しよう", u"楽しみ", u"るんるん", u"寄ってこう", u"新台あるかな？", u"今日は勝つぞ"}},
        {6, {u"面白かった", u"楽しかった", u"満足", u"よかった…", u"明日も来よう", u"またやりたい"}},
        {5, {u"いらっしゃい", u"ようこそ", u"こんにちわ", u"いい感じ", u"てくてく"}},
        {6, {u"もう1回!", u"楽しい", u"いいぞ!", u"よし!", u"最後の1回!", u"あとちょっと!"}},
        {7, {u"やった!", u"当たり!", u"うれしい♪", u"うお～!!", u"キタッ!!", u"ｼﾞｬﾗｼﾞｬﾗ♪", u"マジで!?"}},
        {7, {u"むむ", u"なんと", u"そんな", u"あちゃ～", u"今度こそ！", u"ガーン", u"しょんぼりん"}},
        {7, {u"帰ろう", u"楽しかった", u"満足!", u"いい店だ", u"いいね!", u"また明日!", u"ひいきにしよう"}},
        {6, {u"ほふほふ", u"さあやるぞ!", u"ﾒﾀﾞﾙｹﾞｯﾄ!", u"ドキドキ", u"使いすぎたかな…", u"今度こそ"}},
        {5, {u"ステキ", u"きれい", u"ほんわか", u"りらっくす", u"さわやか"}},
        {5, {u"新作だ!!", u"やってみたい!", u"すごい映像…", u"ナウい", u"面白そう!!"}},
        {4, {u"あったあった", u"便利だね", u"見つけた", u"助かる"}},
        {4, {u"萌え～", u"かわいい!!", u"たまらん!!", u"すばらしい!"}},
        {6, {u"ｶﾞﾁｬﾝ!", u"どれにしよう", u"よいしょ", u"これにしよう", u"出てきた", u"回復!!"}},
        {7, {u"これこれ", u"食べたい", u"おいしそう", u"じゅる…", u"お腹すいた", u"回復!!", u"やる気でた!"}},
        {7, {u"なるほど", u"これはいい", u"欲しい!!", u"買おうかな", u"見つけた!!", u"ふむふむ", u"う～ん"}},
        {3, {u"こんにちは!", u"ようこそ", u"いらっしゃい"}},
        {3, {u"やったー!", u"ゲット!", u"とれました"}},
    }};
    static constexpr const char16_t* str_jenre = u"ｼﾞｬﾝﾙ";
    static constexpr const char16_t* str_up = u"↑";

    /// Machine-use timelines, built from the loop length of the hand-over animation.
    static constexpr int32_t HAND_LOOP = HUMAN_ANIME[SEB_H_HAND].back();
    // HAND_LOOP is 22, the last threshold of {6, 16, 22}, so the marks are 3, 25, 30, 74, 134 and
    // 144. They have to keep rising if the animation is changed.
    static constexpr std::array<int32_t, 6> MEDALEXCHANGE_TIME{
        3, HAND_LOOP + 3, HAND_LOOP + 8, HAND_LOOP + 52, HAND_LOOP + 112, HAND_LOOP + 122};
    // Comes to 3, 25, 25, 69: the second and third marks coincide, where the medal exchange leaves
    // 5 between them.
    static constexpr std::array<int32_t, 4> USETENANT_TIME{3, HAND_LOOP + 3, HAND_LOOP + 3, HAND_LOOP + 47};
    // The first four marks equal those of USETENANT_TIME; the fifth, 164, adds another 95.
    static constexpr std::array<int32_t, 5> USETENANT_EAT_TIME{3, HAND_LOOP + 3, HAND_LOOP + 3, HAND_LOOP + 47,
                                                               HAND_LOOP + 142};
    // Plain numbers, not tied to HAND_LOOP, so a new hand-over animation leaves this timeline as
    // it is.
    static constexpr std::array<int32_t, 5> VIEWTENANT_TIME{30, 60, 70, 110, 120};

    // Play, bench and clerk tables.
    static constexpr std::array<int32_t, 6> GP_ANIME{0, -1, -1, 40, 24, -1};
    // Has as many entries as GP_HANDMOTION_FRAME, so an index that fits one fits the other.
    static constexpr std::array<int32_t, 4> GP_HANDMOTION_RATE{0, 40, 10, 10};
    static constexpr std::array<int32_t, 4> GP_HANDMOTION_FRAME{12, 12, 8, 4};
    static constexpr std::array<int32_t, 6> BP_ANIME{0, 1000, -1, 240, -1, 180};
    // Spreads outwards from the middle in steps of 20, alternating sides, so the first one, three
    // or five entries are balanced about 0.
    static constexpr std::array<int32_t, 5> LINE_OX{0, 20, -20, 40, -40};
    // Swaps 1 and 3, the two facings along x, and keeps 0 and 2. Applied twice it gives back the
    // facing it started from.
    static constexpr std::array<int32_t, 4> GAPLAYDIRECT{0, 3, 2, 1};
    static constexpr std::array<int32_t, 3> CLERK_MAINTENANCE_TIME{25, 65, 115};
    // The corners of a 24 by 16 rectangle centred on the origin, listed in order around its edge.
    static constexpr std::array<Off, 4> EFFKIRAKIRA_OFF{{{12, -8}, {12, 8}, {-12, 8}, {-12, -8}}};
    // DecideClerkWork draws the index with a literal 3, so a longer list needs that number raised
    // as well.
    static constexpr std::array<int32_t, 3> CERLKWORKARY_GM_EXIST{0, 1, 2};
    // The list for a store without a game machine: work 1 is left out. It is drawn with a literal
    // 2.
    static constexpr std::array<int32_t, 2> CERLKWORKARY_GM_NONE{0, 2};
    static constexpr std::array<int32_t, 2> CERLKWORKARY_GM_WALK_MAINTENANCE{0, 1};
    static constexpr std::array<int32_t, 3> FIREBAR_ANIME{20, 28, 58};

    // Choice and rating tables.
    static constexpr std::array<IntRow<4>, 2> USETENANT_RATE{{{3, {60, 30, 10}}, {4, {80, 40, 20, 10}}}};
    /// Percent points by count, one row per USE_ constant.
    static constexpr std::array<IntRow<6>, 8> USE_PLACEPOINT{{
        {1, {40}},
        {2, {40, 0}},
        {3, {30, 10, 5}},
        {3, {40, 20, 10}},
        {1, {20}},
        {6, {3, 5, 10, 20, 30, 50}},
        {6, {12, 14, 16, 18, 20, 22}},
        {4, {15, 17, 19, 20}},
    }};
    // The six weights add up to 1, so changing one calls for adjusting another to keep the scale.
    static constexpr float w_game_popular = 0.4f, w_guest_gameFavor = 0.05f, w_guest_fire = 0.05f,
                           w_generation = 0.05f, w_generationGender = 0.05f, w_setting = 0.4f;
    // These four also add up to 1.
    static constexpr float w_abilitySub = 0.3f, w_gameDifficult = 0.5f, w_upF_generation = 0.1f,
                           w_upF_generationGender = 0.1f;
    // These three add up to 1 as well.
    static constexpr float w_me_abilitySub = 0.8f, w_me_guest_gameFavor = 0.1f, w_me_guest_fire = 0.1f;
    static constexpr std::array<int32_t, 2> MEDAL_HIT_RATE{10, 90};
    static constexpr std::array<int32_t, 5> DIFFICULT_GETCHANCE{10, 7, 5, 3, 1};
    // Five entries, matching the five rows of both tables below.
    static constexpr std::array<int32_t, 5> PLAYGAME_ROOPDATA_EVA{100, 200, 300, 400, 500};
    // The rows add up to 100, 100, 110, 120 and 130, so the entries are not percentages of a fixed
    // 100.
    static constexpr std::array<std::array<int32_t, 6>, 5> PLAYGAME_ROOPDATA{{
        {80, 20, 0, 0, 0, 0},
        {60, 30, 10, 0, 0, 0},
        {50, 30, 20, 10, 0, 0},
        {40, 40, 20, 15, 5, 0},
        {30, 40, 30, 15, 10, 5},
    }};
    // Column 0 is 0 in all five rows, and the totals run from 90 to 170, so these are not
    // percentages either.
    static constexpr std::array<std::array<int32_t, 8>, 5> PLAYGAME_ROOPDATA_MEDAL{{
        {0, 10, 20, 30, 20, 10, 0, 0},
        {0, 10, 25, 35, 25, 15, 0, 0},
        {0, 10, 20, 40, 30, 20, 10, 0},
        {0, 10, 20, 30, 30, 20, 10, 10},
        {0, 10, 20, 30, 40, 30, 20, 20},
    }};
    /// World units a person walks per pass at full speed; the debug tools step it by 0.1.
    static inline float MOVE_SPEED = 6.7f;
};

}  // namespace game
