/*
 * Gives windows their constant tables and their shared work state as static members of one base
 * struct, with no data per window. Many tables are linked by position only: a constant names the
 * index, and arrays of texts, values and times line up by it, so inserting an entry means changing
 * its partners too. Tables with rows of different length are spans over named arrays declared
 * earlier. The work state at the end outlives any one window and returns to its start through
 * ResetSharedStatics.
 */
#pragma once
// The window class's vocabulary and tuning: soft labels per window type, menu texts, the
// settings table, window colours, reward kinds, other texts, and the animation, position and
// tuning tables of the animated windows. `SubForm` derives from it, so windows read them by
// name (`SubForm::MENU_STR`).
//
// Constant tables are constexpr; the few taken from other classes' tables (a reward name, the
// element names of the event counters) are built on first use; the shared work statics at the end
// are state, rewritten by the window family that owns them, with a reset for tests.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/String.h"
#include "core/Vector.h"
#include "gamedata/AppDataTables.h"

namespace game {

/// (r, g, b) as the packed colour `Graphics.GetColorOfRGB` gives.
constexpr int32_t WindowRgb(int32_t r, int32_t g, int32_t b) {
    // The top byte is always 255, so the result is negative as int32_t: WindowRgb(255, 153, 0)
    // gives 0xFFFF9900, or -26368. Working in unsigned avoids shifting into the sign bit. Each
    // part must be 0 to 255, as a larger one would spill into its neighbour.
    return static_cast<int32_t>(0xFF000000u | (static_cast<uint32_t>(r) << 16) |
                                (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b));
}

struct SubFormTables : AppDataTables {
    using Text = const char16_t*;

    // Soft labels per window type ------------------------------------------------------------------
    static constexpr int32_t TYPE_COUNT = 111;
    /// (left, right) indices into AppData's soft-label texts, one row per window type.
    static constexpr std::array<std::array<int32_t, 2>, TYPE_COUNT> softLabels_ = [] {
        // Filled at compile time in passes, where a later write replaces an earlier one: first
        // every row gets label 0 and SOFT_MODORU, then the groups below change their rows. An
        // index outside 0 to 110 in these lists stops the build instead of writing past the table.
        std::array<std::array<int32_t, 2>, TYPE_COUNT> t{};
        for (auto& row : t)
            row = {0, SOFT_MODORU};
        // Both ends count, so none(i, i) clears a single row. Cleared means label 0 on both keys,
        // which Init looks up like any other index.
        auto none = [&t](int32_t from, int32_t to) {
            for (int32_t i = from; i <= to; ++i)
                t[static_cast<size_t>(i)] = {0, 0};
        };
        for (int32_t i : {0, 8, 14, 15, 19, 39, 40, 47, 52, 53, 62, 67, 68, 70, 75, 77, 78, 79})
            none(i, i);
        none(55, 59);
        // 94 and 110 lie just outside and keep the default pair.
        none(95, 109);
        // Replaces the whole row, so the right index has to be given even where just the left one
        // changes. Type 38 is the other way round, with 0 on the left and 17 on the right.
        auto set = [&t](std::initializer_list<int32_t> types, int32_t left, int32_t right) {
            for (int32_t i : types)
                t[static_cast<size_t>(i)] = {left, right};
        };
        set({2}, 7, 3);
        set({7}, 13, 3);
        set({20, 46, 50, 74}, 21, 3);
        set({27}, 58, 3);
        set({28}, 51, 3);
        set({36}, 52, 3);
        // The entry confirmation offers its opponents on the free left key.
        set({37}, 49, 3);
        set({38}, 0, 17);
        set({43, 71}, 54, 3);
        set({45, 73}, 19, 3);
        set({66}, 18, 3);
        set({87}, 53, 3);
        set({89, 92}, 55, 3);
        return t;
    }();

    // Menu texts -----------------------------------------------------------------------------------
    static constexpr int32_t MENU_BUILD = 0, MENU_TM = 1, MENU_GAME = 2, MENU_ACT = 3, MENU_GUEST = 4,
                             MENU_DEVELOP = 5, MENU_MAKER = 6, MENU_ACTIVITY = 7, MENU_ACCOCIATION = 8,
                             MENU_INFO = 9, MENU_SYSTEM = 10, MENU_TM_RANKING = 11,
                             MENU_GAME_GAMEMACHINE = 12, MENU_GAME_GAMEMACHINE_SETUP = 13,
                             MENU_GAME_DEVELOP = 14, MENU_GAME_INVENSION = 15, MENU_GAME_GAMEDAY = 16,
                             MENU_GAME_ROOM = 17, MENU_GUEST_CLASSUP = 18, MENU_GUEST_EQUIP = 19,
                             MENU_GUEST_CHALLENGE = 20, MENU_ACT_RIVAL = 21, MENU_ACT_ACTIVITYPLAN = 22,
                             MENU_ACT_SHOP = 23, MENU_ACT_ASSOCIATION = 24, MENU_ACT_CLERK = 25,
                             MENU_ACT_DEVELOP = 26, MENU_ACT_TOURNAMENT = 27, MENU_ACT_EVENT = 28,
                             MENU_ACT_CANGE_SETTING = 29, MENU_SHOP = 30, MENU_TOURNAMENT = 31,
                             MENU_INFO_TOWN = 32, MENU_INFO_GAMELIST = 33, MENU_INFO_INCOME = 34,
                             MENU_INFO_ITEMLIST = 35, MENU_INFO_CLERKLIST = 36, MENU_INFO_GUESTLIST = 37,
                             MENU_INFO_SPCORNER = 38, MENU_SAVE = 39, MENU_CONFIG = 40, MENU_TUTORIAL = 41,
                             MENU_RANKING = 42, MENU_EXIT = 43, MENU_CONTINUE = 44, MENU_NEWGAME = 45,
                             MENU_DELETE = 46, MENU_DEBUG_MATCH_WIN = 47, MENU_DEBUG_MATCH_LOSE = 48;
    // Indexed by the MENU_ constants, so 49 texts go with 0 to 48; a text dropped from the middle
    // shifts the later ones and leaves a null pointer at the end. Texts repeat, for instance at 7
    // and 22 or at 29 and 40, so an entry is known by its index and not by its text.
    static constexpr std::array<Text, 49> MENU_STR{
        u"設置",          u"大会に参加", u"ｹﾞｰﾑ",         u"行動",     u"お客",         u"開発",
        u"大会",          u"サービス",   u"協会",         u"情報",     u"ｼｽﾃﾑ",         u"ﾊﾞﾄﾙﾗﾝｷﾝｸﾞ",
        u"ゲーム機一覧",  u"難易度変更", u"ゲーム開発",   u"新規開発", u"交流会を開く", u"交流",
        u"ｸﾗｽｱｯﾌﾟ",       u"装備",       u"ﾊｲｽｺｱﾁｬﾚﾝｼﾞ",  u"大会",     u"サービス",     u"ｼｮｯﾌﾟ",
        u"お店のﾗﾝｸｱｯﾌﾟ", u"店員編成",   u"ﾊﾞｰｼﾞｮﾝｱｯﾌﾟ",  u"大会",     u"イベント",     u"設定変更",
        u"お買いもの",    u"大会情報",   u"お店情報",     u"ch_ｹﾞｰﾑ",  u"収支情報",     u"アイテム一覧",
        u"店員一覧",      u"お客一覧",   u"専門ｺｰﾅｰ辞典", u"セーブ",   u"設定変更",     u"遊び方",
        u"ハイスコア",    u"ゲーム終了", u"続きから",     u"最初から", u"削除する",     u"debug_win",
        u"debug_lose"};
    static constexpr int32_t MAINMENUBAR_ADD = 28;
    // The second row widens the first column by MAINMENUBAR_ADD, giving 63 + 28 = 91.
    static constexpr std::array<std::array<int32_t, 3>, 2> WIDTH_DATA{
        {{63, 84, 42}, {63 + MAINMENUBAR_ADD, 90, 42}}};

    // Settings -------------------------------------------------------------------------------------
    static constexpr int32_t CONFIG_QUALITY = 0, CONFIG_SPEED = 1, CONFIG_BGM = 2, CONFIG_SE = 3;
    static constexpr std::array<Text, 4> CONFIG_NAMES{u"画面", u"ｽﾋﾟｰﾄﾞ", u"BGM", u"効果音"};
    /// The named choices of the first two settings; the volumes are shown as numbers.
    static constexpr std::array<std::array<Text, 2>, 2> CONFIG_VALUE_NAMES{
        {{u"描画優先", u"速度優先"}, {u"高速", u"普通"}}};
    static constexpr std::array<int32_t, 4> CONFIG_VALUES{0x60000, 0x70000, 0x80000, 0x90000};
    // The first two entries equal the number of choices per row in CONFIG_VALUE_NAMES. Raising one
    // of them without adding a text there would leave the new choice without a name.
    static constexpr std::array<int32_t, 4> CONFIG_VALUE_MAX{2, 2, 6, 6};
    /// Five entries: the fifth belongs to no setting.
    static constexpr std::array<bool, 5> CONFIG_VALUE_REVERSE{true, true, false, false, false};

    // Window colours -------------------------------------------------------------------------------
    static constexpr int32_t SC_MAINMENU_SELECT = WindowRgb(255, 255, 255);
    static constexpr int32_t SC_MAINMENU_NOTSELECT = WindowRgb(0, 35, 51);
    static constexpr int32_t SC_BUILD_TAB_SELECT = WindowRgb(140, 119, 0);
    // The same value as SC_MAINMENU_SELECT and SC_WINDOW_WHITE, 0xFFFFFFFF, which is -1 as
    // int32_t. So -1 cannot double as a mark for no colour.
    static constexpr int32_t SC_BUILD_TAB_NOTSELECT = WindowRgb(255, 255, 255);
    static constexpr int32_t SC_BUILD_NAME = WindowRgb(33, 36, 51);
    static constexpr int32_t SC_BUILD_PRICE_BRACK = WindowRgb(99, 101, 112);
    static constexpr int32_t SC_BUILD_PRICE_RED = WindowRgb(210, 0, 0);
    static constexpr int32_t SC_WINDOW_TITLE = WindowRgb(0, 0, 0);
    static constexpr int32_t SC_WINDOW_TITLE2 = WindowRgb(173, 180, 185);
    static constexpr int32_t SC_WINDOW_BLACK = WindowRgb(25, 25, 51);
    static constexpr int32_t SC_WINDOW_BTM_BLACK = WindowRgb(68, 58, 21);
    static constexpr int32_t SC_WINDOW_RED = WindowRgb(255, 104, 149);
    static constexpr int32_t SC_WINDOW_BLUE = WindowRgb(0, 100, 255);
    static constexpr int32_t SC_WINDOW_SELECT = WindowRgb(255, 153, 0);
    static constexpr int32_t SC_WINDOW_GRAY = WindowRgb(156, 155, 155);
    static constexpr int32_t SC_WINDOW_WHITE = WindowRgb(255, 255, 255);
    static constexpr int32_t SC_WINDOW_NEW_BLACK = WindowRgb(0, 0, 0);
    static constexpr int32_t SC_WINDOW_NEW_RED = WindowRgb(255, 70, 0);
    static constexpr int32_t SC_WINDOW_NEW_BLUE = WindowRgb(0, 70, 255);

    // Reward kinds ---------------------------------------------------------------------------------
    static constexpr int32_t ITEMGETTYPE_MONEY = 0, ITEMGETTYPE_GUEST = 1, ITEMGETTYPE_CLERK = 2,
                             ITEMGETTYPE_GAMEMACHINE = 3, ITEMGETTYPE_ITEM = 4, ITEMGETTYPE_GAMEDEVELKIT = 5,
                             ITEMGETTYPE_GAMEMACHINEMOVE = 6, ITEMGETTYPE_POPULAR = 7, ITEMGETTYPE_HEART = 8,
                             ITEMGETTYPE_DEVEL = 9, ITEMGETTYPE_ACTIVITY = 10, ITEMGETTYPE_UNIFORM = 11,
                             ITEMGETTYPE_SPCORNER = 12, ITEMGETTYPE_MAX = 13;
    /// Entry 9 is the first development-data name of the facility table (built on first use).
    static const std::array<tfw::String, ITEMGETTYPE_MAX>& ITEMGETTYPE_NAME();
    // Both value tables are indexed by the ITEMGETTYPE_ numbers and differ at ITEMGETTYPE_ITEM (4)
    // alone: 0 here and 10 in ITEMGETTYPE_VALUE2. Other amounts have to be changed in both to keep
    // them equal.
    static constexpr std::array<int32_t, ITEMGETTYPE_MAX> ITEMGETTYPE_VALUE{3000, 10, 3,  10, 0, 0, 0,
                                                                            10,   10, 10, 10, 0, 10};
    static constexpr std::array<int32_t, ITEMGETTYPE_MAX> ITEMGETTYPE_VALUE2{3000, 10, 3,  10, 10, 0, 0,
                                                                             10,   10, 10, 10, 0,  10};
    // Window types, paired by position with CH_TYPE_GET_NAME; 103 sits at index 8. The order is
    // not sorted, as 59 comes last, so a binary search would not work. Types 94 and 104 to 108
    // also go to UpdateReward but are not in this list.
    static constexpr std::array<int32_t, 10> CH_TYPE_GET{95, 96, 97, 98, 99, 100, 101, 102, 103, 59};
    static constexpr std::array<Text, 10> CH_TYPE_GET_NAME{
        u"獲得obj",          u"獲得obj_ｷｬﾗ",         u"獲得obj_協会",     u"獲得obj_協会_many",
        u"獲得obj_大会賞品", u"獲得obj_ﾊｲｽｺｱﾁｬﾚﾝｼﾞ", u"獲得obj_togather", u"獲得obj_kumax",
        u"獲得obj_win",      u"獲得obj_開発finish"};

    // Other texts ----------------------------------------------------------------------------------
    static constexpr std::array<Text, 5> TROPHY_NAME{u"", u"銅の", u"銀の", u"金の", u"金のﾄｳﾞﾗ"};
    static constexpr int32_t TMBATTLERESULT_RESULT_LOSE1 = 0, TMBATTLERESULT_RESULT_LOSE2 = 1,
                             TMBATTLERESULT_RESULT_WIN1 = 2, TMBATTLERESULT_RESULT_WIN2 = 3;
    // Both LOSE results show the same text, so the number has to be kept where the two must be
    // told apart.
    static constexpr std::array<Text, 4> TMBATTLERESULT_RESULT_STR{u"試合に敗北", u"試合に敗北",
                                                                   u"試合に勝利!", u"優勝おめでとう!"};
    static constexpr std::array<Text, 5> INFOTOWN_STR_FRONT{u"お客数", u"ｹﾞｰﾑ機数", u"店員数", u"大会優勝数",
                                                            u"ﾊｲｽｺｱﾁｬﾚﾝｼﾞ"};
    static constexpr std::array<Text, 2> INFOTOWN_STR_FRONT2{u"お店人気", u"活動Lv"};
    // Lines up with INFOTOWN_STR_FRONT by index: entry 0, the counter word for people, belongs to
    // the label for the number of guests.
    static constexpr std::array<Text, 5> INFOTOWN_STR_BACK{u"人", u"", u"", u"", u""};
    static constexpr int32_t INFOGM_INCOME = 0, INFOGM_POPULAR = 1;
    static constexpr std::array<Text, 2> INFOGM_NAME{u"年間利益", u"人気"};
    static constexpr std::array<Text, 3> DEVEL_INDEX_STR{u"ｹﾞｰﾑ", u"開発者", u"ｱｲﾃﾑ"};
    static constexpr std::array<Text, 6> PAGE_BEFRIEND_STR{
        u"PAGE_BEFRIEND_START",     u"PAGE_BEFRIEND_BEFRIEND",     u"PAGE_BEFRIEND_GETHEART",
        u"PAGE_BEFRIEND_BONUS_GAP", u"PAGE_BEFRIEND_BONUS_GENDER", u"PAGE_BEFRIEND_BONUS_CLERK"};
    static constexpr std::array<Text, 7> HSCFUKIDASHI_STR{
        u"よし!", u"やるぞ!", u"がんばるぞ!", u"緊張します", u"わくわく", u"ドキドキ", u"まかせて!"};
    // This row has 3 texts and the next two have 4, so a pick through HSCFUKIDASHI_END_STR must
    // take its limit from the chosen row's size().
    static constexpr std::array<Text, 3> HSCFUKIDASHI_END_STR0{u"上出来!", u"やった!", u"楽しい"};
    static constexpr std::array<Text, 4> HSCFUKIDASHI_END_STR1{u"まあまあ", u"よかった", u"ふー",
                                                               u"よいしょ"};
    static constexpr std::array<Text, 4> HSCFUKIDASHI_END_STR2{u"うーん", u"いまいち", u"むずかしい",
                                                               u"あれ？"};
    /// Three rows of different lengths.
    static constexpr std::array<std::span<const Text>, 3> HSCFUKIDASHI_END_STR{
        HSCFUKIDASHI_END_STR0, HSCFUKIDASHI_END_STR1, HSCFUKIDASHI_END_STR2};
    static constexpr std::array<Text, 5> APPEARGUEST_COMMENT{u"よろしく", u"こんにちは", u"ドキドキ",
                                                             u"ワクワク", u"楽しみ"};
    static constexpr std::array<Text, 2> SHOPMODE_HELPMSGS{u"何を買いますか", u"何を売りますか"};
    /// Row 2 is the facility table's parameter names (3, 0, 1, 2) and the guests' first parameter
    /// name (built on first use).
    static const std::array<std::vector<tfw::String>, 3>& EFFV_ELEMENTNAME();
    static constexpr std::array<Text, 8> DEVEL_FUKIDASHI_STR{u"うーむ", u"やるぞ!", u"まかせて!", u"",
                                                             u"",       u"",        u"",          u""};
    // Names just the first and last of the six kinds; 1 to 4 are plain indices into
    // GAMEROOM_SPBONUS_STR, so a new kind belongs after 5 if the old numbers are to stay.
    static constexpr int32_t GAMEROOM_SPBONUS_COMMON_GENERATION = 0, GAMEROOM_SPBONUS_2PAIR_3 = 5;
    static constexpr std::array<Text, 6> GAMEROOM_SPBONUS_STR{u"同世代ﾎﾞｰﾅｽ", u"男子会ﾎﾞｰﾅｽ", u"女子会ﾎﾞｰﾅｽ",
                                                              u"全世代ﾎﾞｰﾅｽ", u"店員ﾊﾟｰﾃｨｰ",  u"ﾚｯﾂﾊﾟｰﾃｨｰ"};

    // Guest comments on a location test: [kind][grade][n], grades best first.
    static constexpr std::array<Text, 11> LTC_00{u"とてもびっくり!", u"おもしろい!",    u"早く店頭に置いて!",
                                                 u"最高のｹﾞｰﾑです",  u"またやりたい!",  u"ずっと遊びたい",
                                                 u"持って帰りたい!", u"ｼﾘｰｽﾞ最高傑作!", u"面白のデパート",
                                                 u"時間を忘れそう!", u"うっとりします"};
    // In LTC_ names the first digit is the kind and the second the grade, as
    // LOCATIONTEST_GUEST_COMMENT puts them together. LTC_00 has 11 texts and the other seven
    // arrays have 10, so the limit for an index must come from the row's own size.
    static constexpr std::array<Text, 10> LTC_01{
        u"まあおもしろい", u"よさそうですね", u"味があります",     u"友達に教えたい", u"光る部分があります",
        u"アイデアの洪水", u"割と面白い",     u"雰囲気が凄く良い", u"これはイチオシ", u"もう1回やりたいな"};
    static constexpr std::array<Text, 10> LTC_02{
        u"まあまあ",     u"ふむふむ…",       u"なかなかいいよ", u"いいんじゃない?", u"私は好きです",
        u"嫌いじゃない", u"可も不可もなく…", u"何も言えない",   u"ふ～ん",          u"悪くないけど…"};
    static constexpr std::array<Text, 10> LTC_03{
        u"つまんない…",  u"うーん…",      u"物足りない",   u"びみょうです",  u"1回やれば充分",
        u"もう結構です", u"何このゲーム", u"ノーコメント", u"時間を返して!", u"眠くなりました"};
    static constexpr std::array<Text, 10> LTC_10{
        u"これはやりこめる!",  u"ほどよい難易度",    u"かっこいい!",     u"一生遊べる!",
        u"ｳｰﾝこのてごたえ",    u"作りこまれたｽﾄｰﾘｰ", u"最高のバランス!", u"待ち望んでいたｹﾞｰﾑ",
        u"全てがちょうどいい", u"これぞｹﾞｰﾑと言える"};
    static constexpr std::array<Text, 10> LTC_11{
        u"ボスが強い!",       u"やりごたえある",   u"よっしゃ!ｸﾘｱ!",      u"終盤が難しいかな",
        u"頑張ればｸﾘｱできる", u"やりこみ型のｹﾞｰﾑ", u"全体通していい感じ", u"こういうの好き",
        u"なんとかｸﾘｱしたい", u"ぜひ再挑戦したい!"};
    static constexpr std::array<Text, 10> LTC_12{
        u"かんたん",           u"うーむ",          u"そこそこ",         u"単調な部分が多い",
        u"難しくははないけど", u"ｸﾘｱできるのかな", u"遊ぶ人を選ぶかも", u"ｹﾞｰﾑの流れは好き",
        u"えっ?もう終わり?",   u"終わっちゃった…"};
    static constexpr std::array<Text, 10> LTC_13{
        u"手ごたえ無くてダメ", u"すぐ終わった…",       u"よくわかんない…",  u"クセがありすぎる",
        u"ただの作業ｹﾞｰﾑ",     u"操作が面倒くさい",    u"敵の強さがﾒﾁｬｸﾁｬ", u"子供だましでは？",
        u"どうしようもない",   u"変わり映えしない画面"};
    // The spans point at the arrays above and copy nothing, so [1][2][0] is the first text of
    // LTC_12. Being constant, this table needs those arrays declared before it.
    static constexpr std::array<std::array<std::span<const Text>, 4>, 2> LOCATIONTEST_GUEST_COMMENT{
        {{LTC_00, LTC_01, LTC_02, LTC_03}, {LTC_10, LTC_11, LTC_12, LTC_13}}};
    // Four rows, as many as there are grades, falling from {3, 5, 40, 3, 5} to a last row that
    // starts with -1 and -3. Whatever adds them has to allow for a value going down.
    static constexpr std::array<std::array<int32_t, 5>, 4> LOCATIONTEST_GUEST_UPDATA{
        {{3, 5, 40, 3, 5}, {2, 3, 20, 2, 3}, {1, 2, 10, 1, 2}, {-1, -3, 0, 0, 0}}};

    // Animation steps (frames; -1 ends on an event) ------------------------------------------------
    static constexpr std::array<int32_t, 5> BUYMETER_ANIME{0, 3, 0, 60, 5};
    static constexpr std::array<int32_t, 1> FADE_TIME_V{12};
    static constexpr std::array<int32_t, 3> DUNGEONGATHER_ANIME{80, 110, 130};
    static constexpr std::array<int32_t, 3> BEFRIEND_EFF_TIME2{4, 8, 12};
    static constexpr std::array<int32_t, 4> BEFRIEND_ANIME{40, 40, 40, 40};
    static constexpr std::array<int32_t, 3> ANIME_GAMEROOM_SPBONUS_ONE{10, 22, 42};
    static constexpr int32_t ANIME_TBR_JT = 8;
    static constexpr int32_t ANIME_TM_BATTLE_RESULT_00_WAIT = 0, ANIME_TM_BATTLE_RESULT_99_WAIT = 10;
    // A -1 step has no length and has to be tested before any comparison with a frame count, since
    // every count from 0 up is already past -1. Here steps 1, 2, 3 and 7 are of that kind.
    static constexpr std::array<int32_t, 11> ANIME_TM_BATTLE_RESULT_DATA{10, -1, -1, -1, 15, ANIME_TBR_JT,
                                                                         12, -1, 10, 12, 10};
    static constexpr std::array<int32_t, 2> MANYHUMAN_ANIME{60, 70};
    static constexpr std::array<int32_t, 4> POPULARVALUE_ANIME{6, 16, 24, 34};
    static constexpr std::array<int32_t, 3> CAP_JAMP_TIME{4, 14, 18};
    static constexpr std::array<int32_t, 2> GREFF_TIME{6, 26};
    static constexpr std::array<int32_t, 5> TOWNRANKUP_ANIME{30, 60, 75, 95, 135};
    static constexpr std::array<int32_t, 5> TOWNRANKUP_ANIME3{10, 50, 70, 110, 140};
    // Takes the last entry of TOWNRANKUP_ANIME, 135, so that a change there carries over to this
    // row by itself.
    static constexpr std::array<int32_t, 1> TOWNRANKUP_ANIME_ALL0{TOWNRANKUP_ANIME.back()};
    static constexpr std::array<int32_t, 2> TOWNRANKUP_ANIME_ALL1{10, 20};
    static constexpr std::array<int32_t, 1> TOWNRANKUP_ANIME_ALL2{80};
    static constexpr std::array<std::span<const int32_t>, 3> TOWNRANKUP_ANIME_ALL{
        TOWNRANKUP_ANIME_ALL0, TOWNRANKUP_ANIME_ALL1, TOWNRANKUP_ANIME_ALL2};
    static constexpr std::array<int32_t, 2> TOWNRANKUP_CARRYTIME{14, 40};
    static constexpr std::array<int32_t, 7> HSC_GATHER_ANIME{2, 7, 4, 9, 6, 11, 13};
    static constexpr std::array<int32_t, 3> ANIME_TMBONUS{10, 22, 32};
    static constexpr int32_t ANIME_DEVEL_RESULT_FLASHING_ONE = 12;
    // Multiples of one flash length: 12, 24, 36 and 48. ANIME_DEVEL_RESULT builds on the last.
    static constexpr std::array<int32_t, 4> ANIME_DEVEL_RESULT_FLASHING{
        ANIME_DEVEL_RESULT_FLASHING_ONE, 2 * ANIME_DEVEL_RESULT_FLASHING_ONE,
        3 * ANIME_DEVEL_RESULT_FLASHING_ONE, 4 * ANIME_DEVEL_RESULT_FLASHING_ONE};
    // With 48 as the last flash, the entries come to 10, 58, 83, 88, 100 and 110. Changing
    // ANIME_DEVEL_RESULT_FLASHING_ONE moves all but the first: at 10 the second entry would be 50.
    static constexpr std::array<int32_t, 6> ANIME_DEVEL_RESULT{10,
                                                               ANIME_DEVEL_RESULT_FLASHING.back() + 10,
                                                               ANIME_DEVEL_RESULT_FLASHING.back() + 35,
                                                               ANIME_DEVEL_RESULT_FLASHING.back() + 40,
                                                               ANIME_DEVEL_RESULT_FLASHING.back() + 52,
                                                               ANIME_DEVEL_RESULT_FLASHING.back() + 62};
    // All entries after the first depend on the last value of EFTIME_SMOKE. Entries 1 to 3 are
    // equal, and the last lies 25 frames later.
    static constexpr std::array<int32_t, 5> ANIME_RECYCLE{10, EFTIME_SMOKE.back() + 10,
                                                          EFTIME_SMOKE.back() + 10, EFTIME_SMOKE.back() + 10,
                                                          EFTIME_SMOKE.back() + 35};
    static constexpr std::array<int32_t, 8> CLEARPOINT_ANIMETIME{75, 75, 45, 45, 65, 45, 65, 9999};
    static constexpr int32_t EVENTCHARA_ANIME_SAD_ONE = 6;
    static constexpr std::array<int32_t, 9> EVENTCHARA_ANIME_SAD = [] {
        // The braces set entry 0 to 20 and leave the rest 0 for the loop, which gives 16, 22, 28
        // and so on up to 58. Entry 1 is thus lower than entry 0, so the table cannot be searched
        // as a rising one.
        std::array<int32_t, 9> t{20};
        for (int32_t n = 1; n <= 8; ++n)
            t[static_cast<size_t>(n)] = 10 + n * EVENTCHARA_ANIME_SAD_ONE;
        return t;
    }();
    static constexpr std::array<int32_t, 7> EFFVALUE_ANIME{0, 15, -1, 12, -1, 12, 0};
    static constexpr std::array<int32_t, 3> GR_SIMPLEANIME{10, -1, 10};
    static constexpr std::array<int32_t, 3> ANIME_ACTLVUP_GETGUEST{10, 60, 5};
    // Step 8 is the last and ends on an event, so the sequence does not run out by frames alone;
    // ANIME_HIGHSCORE_CHALLENGE_NEWVER has a frame count in each step.
    static constexpr std::array<int32_t, 9> ANIME_HIGHSCORE_CHALLENGE{20, 30, 5, -1, 30, 10, 50, 50, -1};
    static constexpr std::array<int32_t, 11> ANIME_HIGHSCORE_CHALLENGE_NEWVER{10, 90, 10, 60, 90, 10,
                                                                              60, 90, 10, 60, 20};
    static constexpr std::array<int32_t, 7> ANIME_ACTLVUP_BEFRIEND{15, 20, 15, 30, 10, 30, 5};
    static constexpr std::array<int32_t, 5> ANIMESTATE_ACTBEFRIEND_FUKIDASHITIME{10, 40, 50, 80, 100};
    static constexpr std::array<int32_t, 3> ANIME_GAMESTREN{5, 22, 5};
    static constexpr std::array<int32_t, 2> ANIME_GAMEDEVEL{20, 70};
    static constexpr std::array<int32_t, 2> POPICONSCR_WAIT{30, 10};
    static constexpr std::array<int32_t, 5> ANIME_GAMEDEVEL_ITEM{10, -1, 10, -1, 10};
    static constexpr std::array<int32_t, 1> ANIME_GAMEDEVEL_ITEMTHROW_TIME{12};
    static constexpr std::array<int32_t, 2> ANIME_GAMEDEVEL_ITEMUP_TIME{12, 24};
    // Used again as step 3 of ANIME_DEVEL, so the scroll time and that step's length change
    // together.
    static constexpr int32_t ANIME_DEVEL_MSG_SGROLLTIME = 20;
    static constexpr std::array<int32_t, 5> ANIME_DEVEL{10, -1, 10, ANIME_DEVEL_MSG_SGROLLTIME, 10};
    static constexpr std::array<int32_t, 3> DEVEL_CLERKWORK_INTERVAL{7, 5, 3};
    // Eight entries, as in DEVEL_FUKIDASHI_TIME and DEVEL_FUKIDASHI_STR. The first three have 20
    // here with 30 frames there, the other five 100 with 40.
    static constexpr std::array<int32_t, 8> DEVEL_FUKIDASHI_RATE{20, 20, 20, 100, 100, 100, 100, 100};
    static constexpr std::array<int32_t, 8> DEVEL_FUKIDASHI_TIME{30, 30, 30, 40, 40, 40, 40, 40};
    static constexpr std::array<int32_t, 7> ANIME_LOCATIONTEST{10, -1, 10, 10, 10, 10, 0};
    static constexpr std::array<int32_t, 3> ANIME_LOCATIONTEST_ONE{12, 22, 32};

    // Positions and layouts (window pixels) ----------------------------------------------------------
    static constexpr std::array<int32_t, 1> MAKERAREA_POS_OFF_BASE0{90};
    static constexpr std::array<int32_t, 2> MAKERAREA_POS_OFF_BASE1{60, 120};
    static constexpr std::array<int32_t, 3> MAKERAREA_POS_OFF_BASE2{33, 90, 149};
    // Row n holds n + 1 offsets, so the row index is one less than the number of places: two
    // places use row 1, {60, 120}.
    static constexpr std::array<std::span<const int32_t>, 3> MAKERAREA_POS_OFF_BASE{
        MAKERAREA_POS_OFF_BASE0, MAKERAREA_POS_OFF_BASE1, MAKERAREA_POS_OFF_BASE2};
    static constexpr std::array<int32_t, 3> GSET_GOALPOS{31, 93, 155};
    static constexpr std::array<int32_t, 3> HSCPOS_X{30, 69, 108};
    static constexpr std::array<int32_t, 3> GRPOS_X{30, 82, 134};
    static constexpr std::array<int32_t, 2> TOWNRANKUP_CARRYPY{130, 105};
    /// The order in which the 18 places of TORUNRANKUP_POS2 are filled.
    static constexpr std::array<int32_t, 18> TROLDER2{1, 2,  5, 4,  3,  6,  0,  8,  11,
                                                      7, 10, 9, 12, 16, 14, 15, 13, 17};
    static constexpr int32_t TRUIDX_PX = 0, TRUIDX_PY = 1, TRUIDX_DATA = 2, TRUIDX_CHARATYPE = 3,
                             TRUIDX_DIRECT = 4;
    // The columns follow the TRUIDX_ numbers. TRUIDX_DATA and TRUIDX_CHARATYPE are 0 in all rows,
    // and since the table is constant, other values can go only into a copy. TRUIDX_DIRECT is 1 in
    // the rows with x up to 91 and 2 in those from 164 on.
    static constexpr std::array<std::array<int32_t, 5>, 18> TORUNRANKUP_POS2{{
        {45, 145, 0, 0, 1},
        {59, 139, 0, 0, 1},
        {71, 136, 0, 0, 1},
        {86, 135, 0, 0, 1},
        {176, 135, 0, 0, 2},
        {189, 138, 0, 0, 2},
        {200, 142, 0, 0, 2},
        {67, 146, 0, 0, 1},
        {80, 142, 0, 0, 1},
        {91, 145, 0, 0, 1},
        {169, 139, 0, 0, 2},
        {179, 144, 0, 0, 2},
        {39, 138, 0, 0, 1},
        {51, 132, 0, 0, 1},
        {56, 145, 0, 0, 1},
        {164, 143, 0, 0, 2},
        {188, 144, 0, 0, 2},
        {200, 133, 0, 0, 2},
    }};
    // Left and right mirror each other about x 120: 95 and 145 add up to 240, as do 40 and 200,
    // and the second pair of tables keeps to this as well.
    static constexpr std::array<int32_t, 2> YOKOLINE_POS_L{95, 40}, YOKOLINE_POS_R{145, 200};
    static constexpr std::array<int32_t, 2> YOKOLINE_POS_L2{80, 50}, YOKOLINE_POS_R2{160, 190};
    static constexpr std::array<std::array<int32_t, 4>, 6> DLGSEL_TRECT{{{-20, -20, 40, 40},
                                                                         {-20, -20, 40, 40},
                                                                         {-20, -20, 40, 40},
                                                                         {-20, -20, 40, 40},
                                                                         {-20, -20, 40, 40},
                                                                         {-20, -20, 40, 40}}};
    // Row numbers of EVENTCHARA_SEB_DATA, where the second index is the direction:
    // EVENTCHARA_SEB_SAD with direction 2 gives 37. The MOVE row has a set of its own for each
    // direction, while the other rows share one between 0 and 1 and another between 2 and 3.
    static constexpr int32_t EVENTCHARA_SEB_MOVE = 0, EVENTCHARA_SEB_OVATION = 1, EVENTCHARA_SEB_PASS = 2,
                             EVENTCHARA_SEB_CHEER = 3, EVENTCHARA_SEB_GLAD = 4, EVENTCHARA_SEB_SAD = 5;
    /// Common sprite sets of the event-character animations, one per direction 0 to 3.
    static constexpr std::array<std::array<int32_t, 4>, 6> EVENTCHARA_SEB_DATA{{{24, 25, 26, 27},
                                                                                {28, 28, 29, 29},
                                                                                {30, 30, 31, 31},
                                                                                {32, 32, 33, 33},
                                                                                {34, 34, 35, 35},
                                                                                {36, 36, 37, 37}}};
    // Column numbers of EFFV_POS. The EFFVP_METER_INDEX column holds 0 in the first row and -1 in
    // the other two, so it has to be tested before it serves as an index.
    static constexpr int32_t EFFVP_OX = 0, EFFVP_METER_INDEX = 6;
    static constexpr std::array<std::array<int32_t, 7>, 3> EFFV_POS{
        {{25, 167, 20, 148, 187, 66, 0}, {52, 158, 18, 99, 148, 62, -1}, {52, 94, 21, 83, 142, 62, -1}}};
    static constexpr std::array<int32_t, 2> HCPOS_GAMEMACHINE{105, 123}, HCPOS_OLDER{104, 141},
        HCPOS_ASSO{190, 137};
    static constexpr std::array<std::array<int32_t, 2>, 2> BASE_POS{{{107, 142}, {139, 142}}};
    static constexpr std::array<std::array<int32_t, 2>, 5> BASESTAR_POS{
        {{133, 130}, {129, 131}, {119, 131}, {116, 130}, {116, 130}}};
    static constexpr std::array<std::array<int32_t, 4>, 2> DRAW_WB_POSDATA{
        {{34, 70, 56, 38}, {34, 70, 56, 38}}};
    /// Source rectangles of the bottom bar's left, middle (tiled) and right parts.
    static constexpr std::array<std::array<int32_t, 4>, 3> btmBar03Info{
        {{0, 0, 5, 22}, {7, 0, 20, 22}, {235, 0, 5, 22}}};

    // Game tuning ----------------------------------------------------------------------------------
    static constexpr std::array<std::array<std::array<int32_t, 2>, 3>, 4> CAP_GETBONUS_DATA{{
        {{{1, 3}, {1, 3}, {3, 10}}},
        {{{2, 6}, {2, 6}, {6, 20}}},
        {{{3, 9}, {3, 9}, {9, 40}}},
        {{{4, 12}, {4, 12}, {12, 80}}},
    }};
    // Four rising entries, as many as CAP_GETBONUS_DATA has rows; adding a level means extending
    // both.
    static constexpr std::array<int32_t, 4> CAP_GETBONUS_TERMLV{1, 4, 7, 9};
    // Rises by 15 and at the end by 10, so that the last entry is exactly 100 and a value below
    // 100 always finds an entry above it.
    static constexpr std::array<int32_t, 7> MYSTORE_GUESTPARSENT_DATA{15, 30, 45, 60, 75, 90, 100};
    static constexpr std::array<int32_t, 2> gameRoomUp_activiy{5, 30};
    static constexpr std::array<int32_t, 2> gameRoomUp_genrePoint{5, 20};
    static constexpr int32_t DRD_B00 = 210, DRD_B01 = 450, DRD_B02 = 900;
    static constexpr int32_t DEVELMODE_NORMAL = 0, DEVELMODE_QUESTION = 5;
    // Row 0 holds the base values, rows 1 to 4 twice these and row 5 one and a half times.
    // Multiplying before dividing matters in whole numbers: 210 * 15 / 10 is 315, while 15 / 10
    // taken first would give 1 and leave 210.
    static constexpr std::array<std::array<int32_t, 3>, 6> DEVELMODE_RANDOM_DATA{{
        {DRD_B00, DRD_B01, DRD_B02},
        {DRD_B00 * 2, DRD_B01 * 2, DRD_B02 * 2},
        {DRD_B00 * 2, DRD_B01 * 2, DRD_B02 * 2},
        {DRD_B00 * 2, DRD_B01 * 2, DRD_B02 * 2},
        {DRD_B00 * 2, DRD_B01 * 2, DRD_B02 * 2},
        {DRD_B00 * 15 / 10, DRD_B01 * 15 / 10, DRD_B02 * 15 / 10},
    }};
    // Low and high ends of four ranges that do not overlap: each row starts above the end of the
    // row before, 4 after 3, 8 after 6 and 13 after 11.
    static constexpr std::array<std::array<int32_t, 2>, 4> DEVEL_GAMEPARAMUP_DATA{
        {{1, 3}, {4, 6}, {8, 11}, {13, 18}}};
    static constexpr int32_t DEVEL_INCOME_EVARATE = 50;

    // Indices of the work array workI_ (each family counts from 0; _MAX is the length) ---------------
    static constexpr int32_t WORKI_NEWGAME_FACEINDEX = 0, WORKI_NEWGAME_BCHARAINDEX = 1,
                             WORKI_NEWGAME_NAMECHANGE = 2, WORKI_NEWGAME_MAX = 3;
    // The same slot means different things per family: 2 is WORKI_NEWGAME_NAMECHANGE for one and
    // WORKI_SETTING_ARROW1_X for another. Code must not read workI_ with another family's
    // constants, and the array needs at least its own family's _MAX entries.
    static constexpr int32_t WORKI_SETTING_VALUE = 0, WORKI_SETTING_VALUE_INIT = 1,
                             WORKI_SETTING_ARROW1_X = 2, WORKI_SETTING_ARROW1_Y = 3,
                             WORKI_SETTING_ARROW2_X = 4, WORKI_SETTING_ARROW2_Y = 5, WORKI_SETTING_MAX = 6;
    static constexpr int32_t WORKI_DEVEL_PARAMUP_FINISHANIME = 0, WORKI_DEVEL_PARAMUP_MAX = 1;
    /// The talk window's typing speed.
    static constexpr int32_t talkFormSpeed = 3000;
    /// The manual's hint pages.
    static constexpr std::array<int32_t, 2> MANUAL_HINT_PAGE{23, 28};

    // Shared work statics: state, not constants ------------------------------------------------------
    /// The shop's help line.
    static inline tfw::String shopMode_helpMsg = tfw::String(u"");
    // One copy for the whole program, not one per window: a value stays after its window has
    // closed, and the next one sees it until it writes its own. There is no locking, so these
    // belong to a single thread.
    static inline int32_t shopMode_helpMsgCnt = 0, shopMode_helpMsg_itemId = 0, shopMode_helpMsg_price = 0,
                          shopMode_helpMsg_num = 0;
    /// Store popularity values (a new game sets the first to the store's popularity).
    static inline int32_t PUPULARVALUE_NOW = 0, PUPULARVALUE_PRI = 0;
    static inline int32_t LASTSELECT_MAKERID = 0;
    static inline std::array<int32_t, 3> gameDisplayParam{};
    static inline std::array<int32_t, 2> hcpPos{};
    static inline std::array<int32_t, 2> gameRoomUpValue{};
    static inline std::array<int32_t, 3> EFFMETER_OUTARY{};
    static inline std::array<int32_t, 15> chCombiGood_ary_add{}, chCombiGood_ary_now{};
    static inline std::array<int32_t, 4> develAddAry_param{}, develAddAry_rateParam{};
    static inline std::array<int32_t, 8> develAddAry_popular{};
    // Work lists; the family that fills one settles its element type (plain ints until then).
    static inline tfw::Vector<int32_t> joinList, genePopularList, buildLbList, chCombiList;
    /// None until first filled.
    static inline std::optional<tfw::Vector<int32_t>> gameRoomSpBonusList;

    /// Puts the shared work statics back at their start (tests, a new run).
    static void ResetSharedStatics();
};

}  // namespace game
