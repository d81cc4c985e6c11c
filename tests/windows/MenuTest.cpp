// The menus' rows by the store's event flags and their drawing at the view's edges, the event
// notice's entries, the news pages and the save failure's record in the error log.

#include "gamedata/GameTables.h"
#include "gamedata/SpCornerData.h"
#include "gamedata/TMData.h"
#include "store/UserData.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::SubForm;
using game::UserData;

// Checks windows by building them with hand-set state and reading back either their fields or a
// text record of what they draw. Menu rows depend on the shared UserData singleton's eventActFlg_,
// so a test sets the flags first and pushes the menu afterwards. Drawing tests pass a
// WindowRecorder in place of the screen and compare its lines, such as "text '...' @x,y", so
// expected positions are exact strings. The notice and news tests call SubForm's factory functions
// without pushing a window, while the log test works directly on the fixture's app_.
class MenuTest : public WindowFixture {
protected:
    // Turns each menu entry into its label: the entry's first number is an index into MENU_STR.
    // Both lookups use at(), so a bad index throws and fails the test instead of reading past the
    // table.
    static std::vector<std::string> Rows(const SubForm& w) {
        std::vector<std::string> out;
        for (const auto& e : w.menus_)
            out.push_back(String(SubForm::MENU_STR.at(static_cast<size_t>(e.at(0)))).ToUtf8());
        return out;
    }
};

TEST_F(MenuTest, EachMenuListsItsRowsAndAFlaggedRowOnlyWhileItsFlagIsSet) {
    // EVENTFLG_MENU_RIVAL_NEW is left out on purpose: a case below sets it alone and expects no 大会
    // row from it.
    constexpr int32_t all = UserData::EVENTFLG_MENU_RIVAL | UserData::EVENTFLG_MENU_SHOP |
                            UserData::EVENTFLG_MENU_DEVELOP | UserData::EVENTFLG_MENU_HIGHSCORE |
                            UserData::EVENTFLG_MENU_ASSOCIATION;
    struct Case {
        int32_t type, flags;
        std::vector<std::string> rows;
    };
    // With all five flags the main menu grows from 5 rows to 7 and the action menu from 2 to 5.
    // The flagged rows stand among or before the fixed ones, not at the end, and the vector
    // comparison checks that order too.
    const std::vector<Case> cases{
        {SubForm::TYPE_MAIN_MENU, 0, {"設置", "交流", "行動", "情報", "ｼｽﾃﾑ"}},
        {SubForm::TYPE_MAIN_MENU, all, {"設置", "大会", "交流", "行動", "ｼｮｯﾌﾟ", "情報", "ｼｽﾃﾑ"}},
        {SubForm::TYPE_MAIN_MENU, UserData::EVENTFLG_MENU_RIVAL_NEW, {"設置", "交流", "行動", "情報", "ｼｽﾃﾑ"}},
        {SubForm::TYPE_GAME_MENU, 0, {"交流"}},
        {SubForm::TYPE_ACT_MENU, 0, {"サービス", "設定変更"}},
        {SubForm::TYPE_ACT_MENU, all, {"ゲーム開発", "ﾊｲｽｺｱﾁｬﾚﾝｼﾞ", "お店のﾗﾝｸｱｯﾌﾟ", "サービス", "設定変更"}},
        {SubForm::TYPE_INFO_MENU, all, {"お店情報", "お客一覧", "店員一覧", "ゲーム機一覧", "アイテム一覧", "専門ｺｰﾅｰ辞典"}},
        {SubForm::TYPE_SYSTEM_MENU, 0, {"セーブ", "設定変更", "遊び方", "ハイスコア", "ゲーム終了"}},
        {SubForm::TYPE_SAVE_MENU, 0, {"続きから", "最初から", "削除する"}},
        {SubForm::TYPE_MATCH_MENU, 0, {"debug_win", "debug_lose"}},
    };
    UserData* u = UserData::GetInstance();
    for (const Case& c : cases) {
        u->eventActFlg_ = c.flags;
        auto menu = Push(std::make_shared<SubForm>(c.type));
        EXPECT_EQ(Rows(*menu), c.rows) << c.type << " flags " << c.flags;
        EXPECT_TRUE(menu->IsMenu());
    }
    // The kept main menu is filled afresh on every push.
    u->eventActFlg_ = 0;
    auto main = Push(std::make_shared<SubForm>(SubForm::TYPE_MAIN_MENU));
    u->eventActFlg_ = UserData::EVENTFLG_MENU_SHOP;
    main->Init();
    // Five unflagged rows plus the shop row. If Init() added to the old rows instead of replacing
    // them, there would be 11.
    EXPECT_EQ(Rows(*main).size(), 6u);
}

TEST_F(MenuTest, ANewTournamentAndANewCornerMarkTheRowsThatLeadToThem) {
    game::RowList<game::TMData> tournaments;
    tournaments.push_back(std::make_unique<game::TMData>());
    game::RowList<game::SpCornerData> corners;
    corners.push_back(std::make_unique<game::SpCornerData>());
    // A copy of the current tables with two pointers redirected to the local lists. The lists are
    // declared first, so they outlive both the copy and the binding that refer to them.
    game::GameTables tables = game::GameTables::Current();
    tables.tmData_ = &tournaments;
    tables.spCornerData_ = &corners;
    const game::ScopedGameTables bound(tables);
    UserData* u = UserData::GetInstance();
    // The labels whose rows carry the "new" picture (drawn 7 below the label's top).
    auto marked = [](SubForm& menu) {
        // Fixed by hand so that every menu is recorded in the same state.
        menu.frame_ = 3;
        menu.untilActiveHide_ = false;
        const Lines lines = Record(menu);
        std::vector<std::string> out;
        for (const std::string& mark : lines) {
            // rfind with position 0 matches only at the start of the line, so this is a prefix
            // test.
            if (mark.rfind("image com147 @", 0) != 0) continue;
            // stoi reads the number after the first comma and stops at the first character that is
            // no digit, which gives the picture's y.
            const int32_t y = std::stoi(mark.substr(mark.find(',') + 1));
            // For a picture at y 37 this looks for a text line holding ",30 a"; the trailing " a"
            // keeps 30 from matching 300. The label starts after the six characters of "text '"
            // and ends before "' @".
            for (const std::string& l : lines)
                if (l.rfind("text '", 0) == 0 && l.find("," + N(y - 7) + " a") != std::string::npos)
                    out.push_back(l.substr(6, l.find("' @") - 6));
        }
        return out;
    };
    struct Case {
        const char* what;
        int32_t type, flags;
        bool tm, corner;
        std::vector<std::string> marked;
    };
    // The main menu cases set the tournament flag even when nothing is new, since without it the
    // 大会 row would not be there to carry a mark.
    const std::vector<Case> cases{
        {"nothing new", SubForm::TYPE_MAIN_MENU, UserData::EVENTFLG_MENU_RIVAL, false, false, {}},
        {"a new tournament", SubForm::TYPE_MAIN_MENU, UserData::EVENTFLG_MENU_RIVAL, true, false, {"大会"}},
        {"a new corner", SubForm::TYPE_MAIN_MENU, UserData::EVENTFLG_MENU_RIVAL, false, true, {"情報"}},
        {"the corner's own row", SubForm::TYPE_INFO_MENU, 0, false, true, {"専門ｺｰﾅｰ辞典"}},
    };
    for (const Case& c : cases) {
        u->eventActFlg_ = c.flags;
        tournaments[0]->new_ = c.tm;
        corners[0]->new_ = c.corner;
        auto menu = Push(std::make_shared<SubForm>(c.type));
        EXPECT_EQ(marked(*menu), c.marked) << c.what;
        game::FormManager::GetInstance()->Pop(menu.get());
    }
}

TEST_F(MenuTest, AMenuPastTheViewsEdgesIsPulledBackOnScreen) {
    struct Case {
        const char* what;
        int32_t type, x, y;
        // Relative to the window's own position, so an unmoved menu gives the same corner wherever
        // it is opened.
        std::array<int32_t, 2> firstRow;  // the first row's touch region's corner
    };
    // Near the bottom the shift is 240 - 130 - 200 - 5 = -95, so the menu's top moves from 200 to
    // 105 and the row's y from 3 to -92. Near the right it is -54: the left edge moves from 200 to
    // 146, and 146 + 94 = 240.
    const std::vector<Case> cases{
        {"in the view", SubForm::TYPE_SYSTEM_MENU, 68, 25, {0, 3}},
        // Five rows from y 200 on a 240-high view: 130 + 5 pixels more than fit.
        {"near the bottom", SubForm::TYPE_SYSTEM_MENU, 68, 200, {0, 240 - 130 - 200 - 5 + 3}},
        // A sub-menu 94 wide from x 200.
        {"near the right", SubForm::TYPE_INFO_MENU, 200, 0, {240 - 94 - 200, 3}},
    };
    for (const Case& c : cases) {
        auto menu = Push(std::make_shared<SubForm>(c.type, c.x, c.y));
        menu->Update();
        const Lines touches = [&] {
            WindowRecorder g;
            menu->Draw(g);
            return g.With("touch 9");
        }();
        // Stops the test here, because front() on an empty list is undefined.
        ASSERT_FALSE(touches.empty()) << c.what;
        EXPECT_EQ(touches.front(), "touch 9 @" + N(c.firstRow[0]) + "," + N(c.firstRow[1]) + " 94x26 value 131072")
            << c.what;
    }
}

TEST_F(MenuTest, TheEventNoticeKeepsEveryEntryWithItsKindAndFillsThePlaceholders) {
    // TABs separate both the entries and the values. A placeholder's number counts through the
    // whole value list, not per entry, so the second entry's <1> takes 田中.
    auto w = SubForm::MakeEvent(String(u"0&<0>が来た\t1&<1>が去った"), String(u"山田\t田中"));
    EXPECT_EQ(w->type_, SubForm::TYPE_EVENT);
    EXPECT_EQ(w->eventIds_, (std::vector<int32_t>{SubForm::EVENT_HAPPY, SubForm::EVENT_UNHAPPY}));
    ASSERT_EQ(w->eventTexts_.size(), 2u);
    EXPECT_EQ(w->eventTexts_[0].ToUtf8(), "山田が来た");
    EXPECT_EQ(w->eventTexts_[1].ToUtf8(), "田中が去った");
    // One entry without a TAB; a kind that is no number or out of range shows the picture alone,
    // and so does a plain text without its kind, which is kept whole.
    EXPECT_EQ(SubForm::MakeEvent(String(u"2&特別"), String())->eventIds_.size(), 1u);
    auto plain = SubForm::MakeEvent(String(u"お知らせがあります。"), String());
    EXPECT_EQ(plain->eventIds_, (std::vector<int32_t>{SubForm::EVENT_SPECIAL}));
    EXPECT_EQ(plain->eventTexts_, (std::vector<String>{String(u"お知らせがあります。")}));
    EXPECT_EQ(SubForm::MakeEvent(String(u"x&何か"), String())->eventIds_,
              (std::vector<int32_t>{SubForm::EVENT_SPECIAL}));
    EXPECT_EQ(SubForm::MakeEvent(String(u"7&何か"), String())->eventIds_,
              (std::vector<int32_t>{SubForm::EVENT_SPECIAL}));
}

TEST_F(MenuTest, NewsHasAtLeastOnePageAndALongArticleMore) {
    // Titles and texts are matched by index: article 0 is empty, article 1 is long, and index 2 is
    // one past the end.
    app_->newsTitles_ = {String(u"見出し"), String(u"長い")};
    std::u16string longText;
    for (int i = 0; i < 20; ++i)
        longText += u"行<br>";
    app_->newsTexts_ = {String(u""), String(longText.c_str())};
    auto empty = SubForm::MakeNews(0, String(u"店"));
    EXPECT_EQ(empty->pagesNum_, 1) << "an empty article still has a page to close";
    EXPECT_EQ(empty->name_.ToUtf8(), "見出し");
    auto longer = SubForm::MakeNews(1, String(u"店"));
    EXPECT_GE(longer->pagesNum_, 2);
    EXPECT_THROW(SubForm::MakeNews(2, String()), tfw::IndexOutOfRangeException);
}

TEST_F(MenuTest, TheErrorLogKeepsItsLastCharactersAndNeverHalfACharacter) {
    app_->InitSystemSaveData();
    // A reference into the system save, so it can be seeded here and shows what AppendErrorLog
    // leaves. InitSystemSaveData() has to run before sysSave_ is used.
    String& log = app_->sysSave_->strs->at(game::AppData::SYSSAVES_ERROR);
    // 1,100 characters in all: the last 1,024 stay.
    log = String(std::u16string(1000, u'a').c_str());
    (void)app_->AppendErrorLog(String(std::u16string(50, u'b').c_str()), String(std::u16string(49, u'c').c_str()));
    ASSERT_EQ(log.Length(), 1024);
    EXPECT_EQ(log[0], u'a');
    EXPECT_EQ(log[1023], u'c');
    // 1000 + 50 + 1 for the colon + 49 = 1100, so 76 of the a's are cut and 924 stay. The b's then
    // fill 924 to 973, and the colon lands on 974.
    EXPECT_EQ(log[1024 - 50], u':');
    // A cut inside a character written as two units drops its second half too.
    std::u16string pairs;
    for (int i = 0; i < 600; ++i)
        pairs += u"\U0001F3AE";
    log = String(u"");
    (void)app_->AppendErrorLog(String(pairs.c_str()), String(u"xy"));
    // 600 pairs, the colon and "xy" make 1203 units. Cutting to 1024 drops 179, an odd number that
    // would split a pair, so one more unit goes and 1023 remain.
    EXPECT_EQ(log.Length(), 1023);
    EXPECT_FALSE(log[0] >= 0xDC00 && log[0] <= 0xDFFF);
    // This character takes four bytes in UTF-8, so the first four must be one whole picture.
    EXPECT_EQ(log.ToUtf8().substr(0, 4), "\U0001F3AE");
}


TEST_F(MenuTest, TheMonthReportSlidesInWithTheIncomeAndOutWithThePopularity) {
    // A local object, not the singleton: DrawMonthWindow draws from the UserData it is given.
    UserData u;
    u.monthDispData_[UserData::MDISP_ADD] = 1200;
    u.monthDispData_[UserData::MDISP_SUB] = 300;
    u.monthDispData_[UserData::MDISP_SUM] = 900;
    u.monthDispData_[UserData::MDISP_POPU_OLD] = 10;
    u.monthDispData_[UserData::MDISP_POPU_NOW] = 12;
    u.monthDispData_[UserData::MDISP_POPU_MSGID] = 100;
    struct Case {
        int32_t state, count;
        std::string first;  // the page's first text line, empty for none
    };
    // The income heading starts at x -103, is 56 further right at count 3 and stands at 9 by count
    // 40. The popularity heading stands at 55 and by count 67 has moved 56 to the left.
    const std::vector<Case> cases{
        {UserData::MWSTATE_NOTDISP, 0, ""},
        {UserData::MWSTATE_INCOME, 0, "text '収入' @-103,32 a17"},
        {UserData::MWSTATE_INCOME, 3, "text '収入' @-47,32 a17"},
        {UserData::MWSTATE_INCOME, 40, "text '収入' @9,32 a17"},
        {UserData::MWSTATE_POPULAR, 10, "text 'お店人気' @55,32 a18"},
        {UserData::MWSTATE_POPULAR, 67, "text 'お店人気' @-1,32 a18"},  // dx -56
    };
    for (const Case& c : cases) {
        u.monthWindowState_ = c.state;
        u.monthWindowStateCnt_ = c.count;
        WindowRecorder g;
        SubForm::DrawMonthWindow(g, u);
        const Lines texts = g.With("text '");
        // When no report is shown nothing at all may be drawn, not just no text.
        if (c.first.empty()) {
            EXPECT_TRUE(g.lines.empty()) << c.count;
            continue;
        }
        ASSERT_FALSE(texts.empty()) << c.state << "," << c.count;
        EXPECT_EQ(texts.front(), c.first) << c.state << "," << c.count;
    }
    // The risen popularity in blue, and the comment of its message id.
    u.monthWindowState_ = UserData::MWSTATE_POPULAR;
    u.monthWindowStateCnt_ = 10;
    WindowRecorder g;
    SubForm::DrawMonthWindow(g, u);
    const Lines texts = g.With("text '");
    // The exact count guards the fixed indexes 3 and 4 below.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[3], "text '12' @67,49 a17");
    EXPECT_NE(texts[4].find("がんばろう"), std::string::npos) << texts[4];
}

}  // namespace
}  // namespace windowtest
