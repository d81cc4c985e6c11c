// The game's fixed tables: record and sound names, soft-key labels, the defaults of both save
// images, the effect table and the small class-wide arrays; the print switch's log line.
#include "gamedata/AppDataTables.h"

#include <atomic>

#include "core/Config.h"
#include "core/Log.h"

namespace game {

using tfw::String;

// The lists live in a function-local static, built once on the first call, and that first build is
// thread-safe in C++. Later calls hand out the same object, so a returned reference stays valid
// until the program ends.
const std::array<std::vector<String>, 2>& AppDataTables::RSFILENAMESS() {
    static const std::array<std::vector<String>, 2> names{{
        {"system", "save1", "save2"},
        {"test", "common", "image", "effect", "map", "event", "xls", "title", "sound", "tovra", "tournament",
         "gameAnime", "human", "humanWoman", "clerk"},
    }};
    return names;
}

// The two groups have different lengths, seven names and eighteen, so a caller has to take the
// bound from the group it picked.
const std::array<std::vector<String>, 2>& AppDataTables::SOUND_FILENAME() {
    static const std::array<std::vector<String>, 2> names{{
        {"fightA1.mld", "fightB1.mld", "main-normal1.mld", "hyoushoudai.mld", "event1.mld", "main_upper1.mld",
         "title2.mld"},
        {"yorokobi1.mld", "yorokobi_small.mld", "kanashimi1.mld", "kanashimi-small1.mld", "SE_kuchibue1.mld",
         "SE_zawameki1.mld", "SE_cranegame.mld", "SE_medalgame.mld", "SE_videogame.mld", "SE_atk_lv1.mld",
         "SE_atk_lv2.mld", "SE_atk_lv3.mld", "SE_atk_hissatu.mld", "se_06_decide.mld", "se_00_kiran1.mld",
         "se_09_bu.mld", "z_se07.mld", "se_01_kiran2.mld"},
    }};
    return names;
}

// A label is known only by its position, so inserting one in the middle moves the ones behind it
// away from their SOFT_ constants. The text is no key either: 切替 stands at both 18 and 46, and the
// empty label at 0, 59 and 60.
const std::vector<String>& AppDataTables::softLabels_() {
    static const std::vector<String> labels{
        u"",         u"決定",     u"終了", u"戻る",     u"はい",     u"いいえ", u"確認",     u"セーブ",
        u"メニュー", u"MAP",      u"HELP", u"自分",     u"上位",     u"ｻｲﾄ",    u"←",        u"→",
        u"自動",     u"ヒント",   u"切替", u"外す",     u"説明",     u"情報",   u"追跡",     u"お客",
        u"店舗",     u"ON",       u"OFF",  u"ﾏｯﾌﾟ",     u"撤去",     u"降参",   u"攻撃",     u"ｽﾄｯｸ",
        u"ｷｬﾝｾﾙ",    u"ベンチ",   u"編成", u"進む",     u"print",    u"debug",  u"回転",     u"場所",
        u"中止",     u"ｻｰﾋﾞｽ",    u"転職", u"開始",     u"ﾘｰﾀﾞｰ",    u"大会",   u"切替",     u"入替え",
        u"名前",     u"対戦者",   u"設定", u"全体変更", u"ボーナス", u"解雇",   u"おまかせ", u"自動入荷",
        u"ﾘｻｲｸﾙ",    u"専門ｺｰﾅｰ", u"移動", u"",         u"",
    };
    return labels;
}

// The values have no names here; each one's place in the list is its meaning, so the order must
// stay in step with the constants used to index it. The first entry stamps a fresh image with the
// program's APPLI_VERSION.
const std::vector<int32_t>& AppDataTables::defSysSaveI_() {
    static const std::vector<int32_t> ints{APPLI_VERSION, 0, 0, 3, 3, 0, -1, -1, 0, 0, 0, -1, -1, -1, 0, 1};
    return ints;
}

const std::vector<int64_t>& AppDataTables::defSysSaveL_() {
    // The round brackets matter: they ask for SYSSAVEL_END zeros, while braces would make a list
    // of just two numbers.
    static const std::vector<int64_t> longs(SYSSAVEL_END, 0);
    return longs;
}

// Numbers are kept as text here, such as "50000", so a reader has to convert them. The twelve
// entries come in equal pairs: 0 and 1 match, as do 2 and 3, and so on.
const std::vector<String>& AppDataTables::defSysSaveS_() {
    static const std::vector<String> strings{u"記録がありません",
                                             u"記録がありません",
                                             u"",
                                             u"",
                                             u"50000",
                                             u"50000",
                                             u"",
                                             u"",
                                             u"5000",
                                             u"5000",
                                             u"",
                                             u""};
    return strings;
}

const std::vector<int32_t>& AppDataTables::defSaveI_() {
    // The lambda runs once, during the static's first initialisation. Setting entries by name
    // keeps a value with its constant when SAVEI_ constants are renumbered; slots not named here
    // start at 0.
    static const std::vector<int32_t> ints = [] {
        std::vector<int32_t> v(SAVEI_END, 0);
        v[SAVEI_MONTH] = 3;
        v[SAVEI_FLAG] = 255;
        v[SAVEI_RIDE_TALK_CHARA] = -1;
        v[SAVEI_QUALITY] = 1;
        return v;
    }();
    return ints;
}

const std::vector<int64_t>& AppDataTables::defSaveL_() {
    // Unlike the integers above, these are placed by position alone, so a new long has to be put
    // where its index expects it.
    static const std::vector<int64_t> longs{100000, 0, 20};
    return longs;
}

const std::vector<String>& AppDataTables::defSaveS_() {
    static const std::vector<String> strings{u""};
    return strings;
}

// Builds a separate image on each call. The static lists are copied into the optionals, so
// changing the result leaves the defaults as they were.
tfw::Property AppDataTables::NewSaveImage() {
    tfw::Property::Children children;
    children.push_back(std::make_unique<tfw::Property>());
    std::vector<tfw::ByteArray> blocks;
    // Creates the byte blocks with length 0, so that indices 0 to kDefSaveB - 1 exist before
    // anything has been stored in them.
    for (int32_t i = 0; i < kDefSaveB; ++i)
        blocks.push_back(tfw::ByteArray::New(0));
    tfw::Property image;
    image.SetData(children);
    image.SetData(std::optional<std::vector<int32_t>>(defSaveI_()));
    image.SetData(std::optional<std::vector<int64_t>>(defSaveL_()));
    image.SetData(std::optional<std::vector<String>>(defSaveS_()));
    image.SetData(std::optional<std::vector<tfw::ByteArray>>(std::move(blocks)));
    return image;
}

namespace {

// Keeps the end frame apart from the effect table, so it can be set before the table is first
// built.
std::atomic<int32_t>& FirebarEnd() {
    static std::atomic<int32_t> end{0};
    return end;
}

// Not const, because EFFECT_DATA() writes one cell of it. Rows are matched to EFID_ constants by
// order. With too few rows the array would be filled up with zeros without a compile error, so a
// new constant needs its row here at the same place.
std::array<std::array<int32_t, 4>, AppDataTables::EFID_MAX>& EffectTable() {
    static std::array<std::array<int32_t, 4>, AppDataTables::EFID_MAX> table{{
        {1, 10, 7, 25},  {1, 5, 7, 25},   {1, 15, 7, 25},  {1, 25, 7, 25},  {1, 35, 7, 25},  {1, 45, 7, 25},
        {1, 55, 7, 25},  {1, 65, 7, 25},  {1, 10, 7, 25},  {1, 6, 7, 25},   {5, 0, 0, 7},    {6, 0, 0, 0},
        {6, 0, 0, 0},    {6, 0, 0, 0},    {7, 0, 0, 18},   {8, 0, 0, 18},   {1, 16, 12, 16}, {9, 16, 12, 24},
        {5, 0, 0, 48},   {1, 16, 12, 24}, {1, 12, 10, 19}, {1, 12, 10, 19}, {1, 12, 10, 19}, {1, 12, 10, 19},
        {1, 12, 6, 26},  {1, 30, 12, 24}, {1, 12, 10, 19}, {10, 0, 0, 12},  {11, 0, 0, 12},  {5, 0, 0, 12},
        {1, 12, 10, 19}, {2, 8, 4, 16},   {32, 7, 10, 38}, {5, 0, 0, 24},   {5, 0, 0, 24},   {5, 0, 0, 16},
        {5, 0, 0, 9},    {5, 0, 0, 9},    {5, 0, 0, 15},   {5, 0, 0, 6},    {5, 0, 0, 6},    {5, 0, 0, 40},
        {5, 0, 0, 0},    {1, -10, 5, 10},
    }};
    return table;
}

}  // namespace

const std::array<std::array<int32_t, 4>, AppDataTables::EFID_MAX>& AppDataTables::EFFECT_DATA() {
    // The stored frame is copied in on each call. A caller holding an earlier reference sees a new
    // value only after someone calls EFFECT_DATA() again.
    EffectTable()[EFID_DISP_FIREBAR][ED_END] = FirebarEnd().load();
    return EffectTable();
}

void AppDataTables::SetFirebarEnd(int32_t frame) {
    FirebarEnd() = frame;
}

const std::array<String, 4>& AppDataTables::SEASON_STR() {
    static const std::array<String, 4> seasons{u"春", u"夏", u"秋", u"冬"};
    return seasons;
}

const std::array<std::vector<int32_t>, 2>& AppDataTables::FUKIDASHI_GENE_DATA() {
    // The inner braces are element lists: {23, 23} is two entries of 23, not 23 copies. The lists
    // hold six and two values, so index the second with the length of the list chosen.
    static const std::array<std::vector<int32_t>, 2> data{{{22, 22, 22, 22, 29, 33}, {23, 23}}};
    return data;
}

// Types 8 to 16 and 19 lie between the menu numbers but are not menus, so a range test would not
// do. A new menu window must be added here to be closed with the others.
bool AppDataTables::IsMenuType(int32_t type) {
    switch (type) {
        case 2:   // main menu
        case 3:   // game menu
        case 4:   // activity menu
        case 5:   // settings menu
        case 6:   // information menu
        case 7:   // system menu
        case 17:  // save menu
        case 18:  // match menu
        case 20:  // build
            return true;
        default:
            return false;
    }
}

void AppDataTables::LogOut(const String& text) {
    // The switch is read at each call, but the caller has already built the text by then, even
    // when nothing is printed.
    if (tfw::Config::PRINT) tfw::Log::Info(text);
}

}  // namespace game
