// The reward, befriending and generation windows on small tables: what every reward kind grants in
// every window family (once, however often the window is closed), the presentation a press skips,
// the message by kind and type (drawing changes nothing), the befriending pages with their hearts
// and raises, the naming callbacks, and the age-group bonus paid to its whole generation.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/Canvas.h"
#include "gamedata/ActChara.h"
#include "gamedata/GameData.h"
#include "gamedata/GenerationData.h"
#include "gamedata/SpCornerData.h"
#include "gamedata/StoreLinks.h"
#include "gamedata/PlainStoreLinks.h"
#include "gamedata/StreamingData.h"
#include "shell/FormManager.h"
#include "shell/ScriptFixture.h"
#include "store/UserDataTables.h"
#include "windows/SubForm.h"
#include "windows/WindowFixture.h"

namespace shelltest {
namespace {

using game::SubForm;
using tfw::String;

// Fixture for windows driven by hand: it adds its own character, corner and generation rows to the
// tables of ScriptFixture. Reset and State fix and read the values a reward may touch, Diff turns
// two readings into text, and Open, Step, Press and Closed move a window along without the game
// loop.
class RewardWindowsTest : public ScriptFixture {
protected:
    // The base set-up runs first because the tables copied at the end are the ones it has bound.
    // The save image must exist before Purse is called, since that reads straight through save_.
    void SetUp() override {
        ScriptFixture::SetUp();
        game::AppData& app = *game::AppData::GetInstance();
        app.InitSystemSaveData();
        app.save_ = game::AppData::NewSaveImage();
        // Room for the befriending event, which has no script here: running it only counts it.
        app.eventData_.resize(40);
        // Both event lists have 40 entries, so the befriending event at index 33 is in range and
        // its run count starts at 0.
        app.eventNum_.assign(40, 0);
        for (int32_t i = 0; i < kRows; ++i) {
            auto chara = std::make_unique<game::ActChara>();
            chara->id_ = i;
            charas_.push_back(std::move(chara));
            auto corner = std::make_unique<game::SpCornerData>();
            corner->id_ = i;
            corner->name_ = String::FromUtf8("Corner" + std::to_string(i));
            corners_.push_back(std::move(corner));
        }
        for (int32_t i = 0; i < game::GenerationData::GENERATION_MAX; ++i) {
            auto g = std::make_unique<game::GenerationData>();
            g->id_ = i;
            generations_.push_back(std::move(g));
        }
        // The current tables are copied and three pointers replaced, so the base fixture's other
        // rows stay bound. The new pointers refer to members of this fixture and must be unbound
        // before it is destroyed; Bind hands back the previous set for that.
        game::GameTables t = game::GameTables::Current();
        t.actChara_ = &charas_;
        t.spCornerData_ = &corners_;
        t.generationData_ = &generations_;
        before_ = game::GameTables::Bind(t);
        links_ = std::make_unique<game::ScopedStoreLinks>(titles_);
    }
    // Undoes SetUp in reverse: the links to titles_ go first, then the earlier tables come back,
    // and the base fixture tears down last.
    void TearDown() override {
        links_.reset();
        game::GameTables::Bind(before_);
        game::FormManager::ResetForTest();
        ScriptFixture::TearDown();
    }

    // Returns a reference into the save image, so Reset can assign the purse as well as State read
    // it.
    static int64_t& Purse() {
        return game::AppData::GetInstance()->save_->lngs->at(game::AppData::SAVEL_MONEY);
    }

    /// Everything a reward may change, as named values.
    std::map<std::string, int64_t> State() {
        std::map<std::string, int64_t> s;
        s["money"] = Purse();
        s["guest"] = guests_[1]->state_;
        s["facility"] = facilities_[1]->state_;
        // -1 stands for no title row at all and 0 for a row with none held. That difference is
        // what separates an opened cabinet (-1->0) from one handed over (-1->1).
        const game::GameData* title = game::GameData::GetPlainGameData(1);
        s["title"] = title != nullptr ? title->haveNum_ : -1;
        s["item"] = items_[1]->haveNum_;
        s["hearts"] = Store().heartNum_;
        s["devel"] = Store().develPointNum_;
        s["activity"] = activities_[1]->state_;
        s["flags"] = Store().eventActFlg_;
        s["popular"] = Store().popularActBonus_;
        s["corner"] = corners_[1]->state_;
        s["popups"] = static_cast<int64_t>(world_.popups.size());
        return s;
    }
    // Gives the starting values that the expected texts are written against, such as money 1000.
    // Titles and the window stack are not touched, so a test that needs an empty title list clears
    // it itself.
    void Reset() {
        Purse() = 1000;
        guests_[1]->state_ = game::GuestData::STATE_UNFINDED;
        facilities_[1]->state_ = game::BaseGameData::STATE_UNFINDED;
        items_[1]->haveNum_ = 0;
        items_[1]->state_ = game::ItemData::STATE_UNFINDED;
        Store().heartNum_ = 0;
        Store().develPointNum_ = 0;
        activities_[1]->state_ = game::ActivityData::STATE_UNFINDED;
        Store().eventActFlg_ = 0;
        Store().popularActBonus_ = 0;
        corners_[1]->state_ = game::SpCornerData::STATE_UNFINDED;
        world_.popups.clear();
    }
    /// The changes from `a` to `b`, as "name a->b".
    static std::string Diff(const std::map<std::string, int64_t>& a,
                            const std::map<std::string, int64_t>& b) {
        // The map is sorted, so changes come out in alphabetical order of their names whatever
        // order State filled them in. Expected texts must follow it: "facility", then "popups",
        // then "title". Both maps need the same names, because at() throws on a missing one.
        std::string out;
        for (const auto& [name, v] : b)
            if (a.at(name) != v)
                out += (out.empty() ? "" : " ") + name + " " + std::to_string(a.at(name)) + "->" +
                       std::to_string(v);
        return out;
    }

    /// A select press as the frame's key state, then one step of the window.
    static void Press(SubForm& w) {
        // The buffer is emptied before the click so that exactly one select press is decided for
        // this frame, and the key state must be decided before Update reads it.
        tfw::Canvas* canvas = tfw::Canvas::GetInstance();
        canvas->ClearKeyBuffer();
        canvas->KeyClick(tfw::Canvas::KEY_SELECT);
        canvas->DecideKeyState();
        w.Update();
    }
    // Advances n frames with no key down. Deciding the state from an empty buffer each time keeps
    // an earlier Press from being seen again.
    static void Step(SubForm& w, int32_t n = 1) {
        tfw::Canvas* canvas = tfw::Canvas::GetInstance();
        for (int32_t i = 0; i < n; ++i) {
            canvas->ClearKeyBuffer();
            canvas->DecideKeyState();
            w.Update();
        }
    }
    /// Pushes the window and sets it up; one closed before leaves the stack first.
    static std::shared_ptr<SubForm> Open(std::shared_ptr<SubForm> w) {
        // A window that already has a form manager was pushed before. Running the pending finishes
        // takes it off the stack, so the same object can be pushed a second time, which the "shown
        // again" checks rely on.
        if (w->GetFormManager() != nullptr) game::FormManager::GetInstance()->ExecuteInitAndFinish();
        game::FormManager::GetInstance()->Push(w);
        // Init is called directly, so a window that closes itself during set-up is already Closed
        // when Open returns.
        w->Init();
        return w;
    }

    // These lists own the rows, while the bound tables only point at the lists.
    game::RowList<game::ActChara> charas_;
    game::RowList<game::SpCornerData> corners_;
    game::RowList<game::GenerationData> generations_;
    /// The window has popped itself.
    static bool Closed(const SubForm& w) { return !w.CheckUsable(); }

    game::GameTables before_;
    game::PlainStoreLinks titles_;
    // Declared after titles_, so even without TearDown it would be destroyed before the list it
    // refers to.
    std::unique_ptr<game::ScopedStoreLinks> links_;
};

// Runs 13 kinds through 10 window types, 130 pairs. Each pair is granted twice: the first
// difference must match the table and the second must be empty.
TEST_F(RewardWindowsTest, EveryKindInEveryWindowFamilyGrantsWhatItsFamilyGivesAndOnlyOnce) {
    using W = SubForm;
    const std::vector<int32_t> types{W::TYPE_DEVEL_NV_COMPLETE,       W::TYPE_GET_OBJ,
                                     W::TYPE_GET_OBJ_FROM_CHARA,      W::TYPE_GET_OBJ_FROM_AWARD,
                                     W::TYPE_GET_OBJ_FROM_AWARD_MANY, W::TYPE_GET_OBJ_FROM_TMAWARD,
                                     W::TYPE_GET_OBJ_FROM_HSC,        W::TYPE_GET_OBJ_TOGATHER,
                                     W::TYPE_GET_OBJ_KUMAX,           W::TYPE_GET_OBJ_WIN};
    // Per kind: the value it carries and what it changes in the families that grant it. Opening
    // families (95, 101) and handing-over families (96 to 100, 102) differ; 103 grants its own few
    // kinds without popups; 59 grants nothing.
    struct Kind {
        // Each text is a whole Diff result, so an empty one demands that nothing changes at all,
        // and any side effect that is not listed fails the pair.
        int32_t kind, value;
        const char* opening;  // 95, 101
        const char* handing;  // 96, 97, 99, 100, 102
        const char* many;     // 98
        const char* win;      // 103
    };
    const char* money = "money 1000->1500";
    const char* guest = "guest 0->1";
    // Opening a cabinet makes its title known with none held; handing it over also gives one piece
    // and shows a popup.
    const char* facility = "facility 0->1 title -1->0";
    const char* facilityHanded = "facility 0->1 popups 0->1 title -1->1";
    const char* item = "item 0->1 popups 0->1";
    // 98304 is 32768 + 65536, so two bits of the flags are set by the one reward.
    const char* move = "flags 0->98304 popups 0->1";
    const std::vector<Kind> kinds{
        {W::ITEMGETTYPE_MONEY, 500, money, money, money, money},
        {W::ITEMGETTYPE_GUEST, 1, guest, guest, guest, guest},
        {W::ITEMGETTYPE_CLERK, 1, guest, "", "", ""},
        {W::ITEMGETTYPE_GAMEMACHINE, 1, facility, facilityHanded, facilityHanded, facility},
        {W::ITEMGETTYPE_ITEM, 1, item, item, "item 0->3 popups 0->1", "item 0->1"},
        {W::ITEMGETTYPE_GAMEDEVELKIT, 0, "", "", "", ""},
        {W::ITEMGETTYPE_GAMEMACHINEMOVE, 0, "", move, move, ""},
        {W::ITEMGETTYPE_POPULAR, 30, "", "", "", "popular 0->30"},
        {W::ITEMGETTYPE_HEART, 7, "", "hearts 0->7 popups 0->1", "hearts 0->7 popups 0->1", ""},
        {W::ITEMGETTYPE_DEVEL, 7, "", "devel 0->7 popups 0->1", "devel 0->7 popups 0->1", ""},
        {W::ITEMGETTYPE_ACTIVITY, 1, "", "activity 0->1 popups 0->1", "activity 0->1 popups 0->1", ""},
        {W::ITEMGETTYPE_UNIFORM, 1, "", "", "", ""},
        {W::ITEMGETTYPE_SPCORNER, 1, "corner 0->1", "", "", ""},
    };
    for (const Kind& k : kinds) {
        for (int32_t type : types) {
            // Reset does not cover the titles, so they are cleared next to it. Otherwise a cabinet
            // granted in the previous pair would make the title start at 0 or 1 instead of -1.
            Reset();
            titles_.gameDataList_.clear();
            const auto before = State();
            // The last argument, 3, is a number of pieces that only the many family uses: its item
            // goes 0->3 where the others go 0->1.
            auto w = SubForm::MakeReward(type, k.kind, k.value, 3);
            // The grant is called without opening the window, so neither presentation nor key
            // press plays a part. The same object is used for both calls because the guard against
            // a second grant belongs to the window.
            w->GrantReward();
            const auto once = State();
            w->GrantReward();
            // Picks the column for the type. The five types not named here, from a character, an
            // award, a tournament award, HSC and KUMAX, fall through to the handing-over column.
            const char* expected = type == W::TYPE_DEVEL_NV_COMPLETE                             ? ""
                                   : type == W::TYPE_GET_OBJ || type == W::TYPE_GET_OBJ_TOGATHER ? k.opening
                                   : type == W::TYPE_GET_OBJ_FROM_AWARD_MANY                     ? k.many
                                   : type == W::TYPE_GET_OBJ_WIN                                 ? k.win
                                                                                                 : k.handing;
            EXPECT_EQ(Diff(before, once), expected) << "kind " << k.kind << " type " << type;
            EXPECT_EQ(Diff(once, State()), "") << "granted again: kind " << k.kind << " type " << type;
        }
    }
    // The corner's confirmation window opens over the reward, naming the corner.
    auto* top = dynamic_cast<SubForm*>(game::FormManager::GetInstance()->GetCurrentForm().get());
    // This depends on the corner being the last row of the table: its confirmation is still the
    // current form when the loops end, as Reset leaves the stack alone.
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->type_, SubForm::TYPE_INFO_SPCORNER_CONFIRM);
    EXPECT_EQ(top->value1_, 1);
    // Rows outside their tables grant nothing and do not fail.
    Reset();
    const auto before = State();
    // -1 lies just before the first row and kRows just past the last, so both ends of the range
    // are tried for the five kinds whose value is a row number.
    for (int32_t kind : {W::ITEMGETTYPE_GUEST, W::ITEMGETTYPE_GAMEMACHINE, W::ITEMGETTYPE_ITEM,
                         W::ITEMGETTYPE_ACTIVITY, W::ITEMGETTYPE_SPCORNER})
        for (int32_t type : {W::TYPE_GET_OBJ, W::TYPE_GET_OBJ_FROM_CHARA, W::TYPE_GET_OBJ_WIN})
            for (int32_t row : {-1, kRows})
                EXPECT_NO_THROW(SubForm::MakeReward(type, kind, row, 1)->GrantReward())
                    << kind << " " << type;
    EXPECT_EQ(Diff(before, State()), "");
}

// Follows one window through its two-press life, then shows it again, and contrasts it with a
// window that grants nothing and one that needs no press.
TEST_F(RewardWindowsTest, APressInThePresentationOnlyShowsItAllTheNextGrantsAndClosesAndTheWinGrantsAtOnce) {
    Reset();
    auto w = Open(SubForm::MakeReward(SubForm::TYPE_GET_OBJ_FROM_CHARA, SubForm::ITEMGETTYPE_HEART, 7, 0));
    Step(*w, 9);
    EXPECT_EQ(w->frame_, 9);
    Press(*w);
    // One press moves the frame from 9 straight to 40, not to 10. It only ends the presentation,
    // so the hearts are still unpaid and the window is still open.
    EXPECT_EQ(w->frame_, 40);
    EXPECT_EQ(Store().heartNum_, 0);
    EXPECT_FALSE(Closed(*w));
    Press(*w);
    EXPECT_EQ(Store().heartNum_, 7);
    EXPECT_TRUE(Closed(*w));
    // Shown again and closed again, it grants nothing more.
    Open(w);
    // 45 frames carry the window past frame 40 by waiting, so the single press after it closes
    // instead of skipping.
    Step(*w, 45);
    Press(*w);
    EXPECT_TRUE(Closed(*w));
    EXPECT_EQ(Store().heartNum_, 7);

    // The development window closes the same way without a grant.
    auto done =
        Open(SubForm::MakeReward(SubForm::TYPE_DEVEL_NV_COMPLETE, SubForm::ITEMGETTYPE_GAMEMACHINE, 1, 0));
    Step(*done, 41);
    Press(*done);
    EXPECT_TRUE(Closed(*done));
    EXPECT_EQ(facilities_[1]->state_, game::BaseGameData::STATE_UNFINDED);

    // The popularity win grants in its first step, without a press, and is gone.
    auto win = Open(SubForm::MakeReward(SubForm::TYPE_GET_OBJ_WIN, SubForm::ITEMGETTYPE_POPULAR, 30, 0));
    Step(*win);
    EXPECT_EQ(Store().popularActBonus_, 30);
    EXPECT_TRUE(Closed(*win));
}

TEST_F(RewardWindowsTest, TheMessageOpensFromTheTopSaysWhatTheKindAndTypeGiveAndDrawingChangesNothing) {
    tfw::Language::SetPriorityLanguage(0);
    guests_[1]->name_ = String(u"ハナコ");
    items_[2]->name_ = String(u"ガム");
    // Shown once stepped, at the frame asked for.
    auto draw = [](const std::shared_ptr<SubForm>& w, int32_t frame) {
        // The first call for a window pushes it and steps it once; later calls with the same
        // window only change the frame.
        if (w->GetFormManager() == nullptr) {
            Open(w);
            Step(*w);
        }
        // Setting the frame directly allows any moment of the presentation to be drawn without
        // stepping there, so no update can grant or close in between.
        w->frame_ = frame;
        windowtest::WindowRecorder g;
        w->Draw(g);
        windowtest::Lines out;
        // Keeps only the texts and the clip of the message band. The prefix "text" also matches
        // "text2", the coloured lines.
        for (const std::string& l : g.lines)
            if (l.rfind("text", 0) == 0 || l.rfind("clip @0,152", 0) == 0) out.push_back(l);
        return out;
    };
    struct Case {
        const char* what;
        int32_t type, kind, value, value2, frame;
        windowtest::Lines lines;
    };
    // The clip height shows how far the band is open: 0 at frame 4, 24 at frame 20 and 58 at frame
    // 41. The message texts are recorded even at height 0, as the clip alone hides them. Values of
    // a thousand and more are grouped, 12345 becoming 12,345.
    const std::vector<Case> cases{
        {"a new guest, the presentation over: the bubble and the whole message",
         SubForm::TYPE_GET_OBJ,
         SubForm::ITEMGETTYPE_GUEST,
         1,
         0,
         41,
         {"text 'よろしく!' @120,84 a18", "clip @0,152 240x58", "text '新しく' @120,158 a2",
          "text2 '<co=0065ff>ハナコ</co>さんが' @120,175 a2",
          "text '来店するようになりました。' @120,192 a2"}},
        {"the winner's prize, half open",
         SubForm::TYPE_GET_OBJ_FROM_TMAWARD,
         SubForm::ITEMGETTYPE_MONEY,
         12345,
         0,
         20,
         {"clip @0,152 240x24", "text '優勝賞金として' @120,158 a2",
          "text2 '<co=0065ff>12,345円</co>を' @120,175 a2", "text '獲得しました!!' @120,192 a2"}},
        {"several pieces, not yet open: the name and its word centred with the icon",
         SubForm::TYPE_GET_OBJ_FROM_AWARD_MANY,
         SubForm::ITEMGETTYPE_ITEM,
         2,
         12,
         4,
         {"clip @0,152 240x0", "text2 '<co=0065FF>ガム</co>を' @138,166 a4",
          "text '12個いただきました!' @120,186 a2"}},
        {"a clerk handed over has no message lines, only the giver's bubble",
         SubForm::TYPE_GET_OBJ_FROM_CHARA,
         SubForm::ITEMGETTYPE_CLERK,
         1,
         0,
         41,
         {"text 'どうぞ' @188,92 a18", "clip @0,152 240x58"}},
    };
    for (const Case& c : cases) {
        windowtest::Lines lines = draw(SubForm::MakeReward(c.type, c.kind, c.value, c.value2), c.frame);
        lines.erase(lines.begin());  // the title
        EXPECT_EQ(lines, c.lines) << c.what;
    }

    // Drawing any kind in any family that draws grants nothing and leaves the window as it was.
    Reset();
    const auto before = State();
    // The bound is one past the last type on purpose: the extra pass stands for the development
    // window, whose number lies outside this run. The win type is left out, since a popularity win
    // grants and closes in its first step.
    for (int32_t type = SubForm::TYPE_GET_OBJ; type <= SubForm::TYPE_GET_OBJ_KUMAX + 1; ++type) {
        const int32_t t = type > SubForm::TYPE_GET_OBJ_KUMAX ? SubForm::TYPE_DEVEL_NV_COMPLETE : type;
        for (int32_t kind = 0; kind < SubForm::ITEMGETTYPE_MAX; ++kind) {
            auto w = SubForm::MakeReward(t, kind, 1, 2);
            for (int32_t frame : {0, 20, 41})
                draw(w, frame);
            // The frame set for the last drawing must still be there afterwards, which shows that
            // Draw does not advance the window.
            EXPECT_EQ(w->frame_, 41) << t << " " << kind;
            EXPECT_FALSE(w->rewardGranted_) << t << " " << kind;
            EXPECT_FALSE(Closed(*w)) << t << " " << kind;
        }
    }
    EXPECT_EQ(Diff(before, State()), "");
}

// Calls each naming callback three times, backing out, with a banned word and with a good name,
// and reads the name back from where that callback stores it.
TEST_F(RewardWindowsTest, ANameWithABannedWordIsRefusedWithADialogAndTheOldNameKeptInEachNamingCallback) {
    tfw::Language::SetPriorityLanguage(0);
    game::StreamingData::GetInstance().SetBanWords(std::vector<String>{String(u"悪い")});
    guests_[0]->flag_ = game::GuestData::FLAG_HERO;
    guests_[0]->name_ = String(u"店長");
    game::GameData title(*facilities_[0]);
    title.name_ = String(u"Old Game");
    // A reference to the stored name itself, so the first case's reader sees what the callback
    // writes.
    String& store = SubForm::NewGameName();
    store = String(u"Old Store");
    struct Case {
        const char* what;
        // The callbacks are held as member pointers, so one loop can serve all three; name reads
        // the current value anew at each call.
        void (SubForm::*callback)(const String&);
        std::function<String()> name;
    };
    const std::vector<Case> cases{
        {"the store", &SubForm::OnFinishMethod_SetNewGameName, [&] { return store; }},
        {"the manager", &SubForm::OnFinishMethod_SetCharaName, [&] { return guests_[0]->name_; }},
        {"a developed game", &SubForm::SetGameDataName2_onFinishMethod, [&] { return title.name_; }},
    };
    for (const Case& c : cases) {
        auto w = Open(std::make_shared<SubForm>(SubForm::TYPE_NEWGAME));
        w->gameData_ = &title;
        const String before = c.name();
        ((*w).*c.callback)(String());
        EXPECT_EQ(c.name(), before) << c.what << ": backed out";
        ((*w).*c.callback)(String(u"とても悪い名前\b"));
        // The banned word sits in the middle of a longer name, so a match on the whole name would
        // not be enough.
        EXPECT_EQ(c.name(), before) << c.what << ": banned";
        auto* dialog = dynamic_cast<SubForm*>(game::FormManager::GetInstance()->GetTopForm().get());
        ASSERT_NE(dialog, nullptr) << c.what;
        EXPECT_EQ(dialog->type_, SubForm::TYPE_DIALOG) << c.what;
        EXPECT_EQ(dialog->text_, game::StreamingData::BANWORD_MESSAGE) << c.what;
        ((*w).*c.callback)(String(u"良い名前\b"));
        // The trailing control character is part of the expected name: the callback stores the
        // text exactly as it was given.
        EXPECT_EQ(c.name(), String(u"良い名前\b")) << c.what;
        // The work value is compared with a bool, so it must be 1 after naming the manager and 0
        // after the other two. A new window per case keeps it from carrying over.
        EXPECT_EQ(w->workI_.at(SubForm::WORKI_NEWGAME_NAMECHANGE),
                  c.callback == &SubForm::OnFinishMethod_SetCharaName)
            << c.what;
    }
    // The ban words live in a shared instance that outlasts the test, so they are removed for the
    // tests that follow.
    game::StreamingData::GetInstance().SetBanWords(std::nullopt);
}

// Befriending ------------------------------------------------------------------------------------------

struct Friend {
    int32_t gender, generation, charaType;
};

// Counts presses page by page: two for the meeting, two for the friends' page, two for the hearts,
// then one for each raise page that applies.
TEST_F(RewardWindowsTest, BefriendingShowsItsPagesInOrderPaysTheHeartsAndTheRaisesOnceAndRunsItsEventOnce) {
    struct Case {
        const char* what;
        Friend a, b;
        std::vector<int32_t> pages;  // after the hearts page
        int32_t raise;
    };
    // Page 3 appears for a gap in generation, 4 for different genders and 5 when exactly one of
    // the two is a clerk. Different genders alone raise by 20, a gap of one by 10 and a gap of
    // five by 20. In the second case 20 comes from the genders and the other 20 from the gap of
    // two and the clerk together. A first friend of type 2 earns no clerk page even beside a
    // clerk.
    const std::vector<Case> cases{
        {"same gender and age, both guests", {0, 2, 0}, {0, 2, 0}, {}, 0},
        {"a man and a woman two apart, one a clerk", {0, 1, 0}, {1, 3, 1}, {4, 3, 5}, 40},
        {"one apart", {1, 0, 0}, {1, 1, 0}, {3}, 10},
        {"five apart, both clerks", {0, 0, 1}, {0, 5, 1}, {3}, 20},
        {"the first of another kind gives no clerk bonus", {0, 2, 2}, {1, 2, 1}, {4}, 20},
    };
    game::AppData& app = *game::AppData::GetInstance();
    constexpr int32_t kEvent = 33;
    for (const Case& c : cases) {
        // The same two rows serve every case, so the raise is set back to 0 and the final value
        // belongs to this case alone.
        for (int32_t i : {1, 2}) {
            const Friend& f = i == 1 ? c.a : c.b;
            guests_[static_cast<size_t>(i)]->gender_ = f.gender;
            guests_[static_cast<size_t>(i)]->generation_ = f.generation;
            guests_[static_cast<size_t>(i)]->charaType_ = f.charaType;
            guests_[static_cast<size_t>(i)]->playMoneyAdd_goodFriend_ = 0;
        }
        Store().heartNum_ = 0;
        auto w = std::make_shared<SubForm>(SubForm::TYPE_BEFRIEND_ACTIVITY);
        w->value1_ = 1;
        w->value2_ = 2;
        Open(w);
        // The meeting: a press finishes it, the next turns to the friends' page.
        Step(*w, 3);
        Press(*w);
        EXPECT_EQ(w->page_, 0) << c.what;
        Press(*w);
        ASSERT_EQ(w->page_, 1) << c.what;
        Press(*w);  // the page's opening
        Press(*w);
        ASSERT_EQ(w->page_, 2) << c.what;
        Press(*w);
        EXPECT_EQ(Store().heartNum_, 0) << c.what << ": the opening first";
        Press(*w);
        EXPECT_EQ(Store().heartNum_, game::GuestData::GetGoodFriendBonusHeart(*guests_[1], *guests_[2]))
            << c.what;
        std::vector<int32_t> pages;
        // The page is noted before the press that leaves it. The longest list has three pages, so
        // the guard of 5 ends the loop, and fails the test, if the window never closes.
        for (int32_t guard = 0; !Closed(*w) && guard < 5; ++guard) {
            pages.push_back(w->page_);
            Press(*w);
        }
        EXPECT_TRUE(Closed(*w)) << c.what;
        EXPECT_EQ(pages, c.pages) << c.what;
        EXPECT_EQ(guests_[1]->playMoneyAdd_goodFriend_, c.raise) << c.what;
        EXPECT_EQ(guests_[2]->playMoneyAdd_goodFriend_, c.raise) << c.what;
        // The counter is not reset between cases, so 1 after the fifth pair means the later pairs
        // did not run the event again.
        EXPECT_EQ(app.eventNum_[kEvent], 1) << c.what << ": the first befriending only";
        // Shown again and read through, it pays nothing more.
        const int32_t hearts = Store().heartNum_;
        Open(w);
        // Waiting 41 frames passes each page's opening, so one press is enough to turn it.
        for (int32_t guard = 0; !Closed(*w) && guard < 20; ++guard) {
            Step(*w, 41);
            Press(*w);
        }
        EXPECT_TRUE(Closed(*w)) << c.what;
        EXPECT_EQ(Store().heartNum_, hearts) << c.what;
        EXPECT_EQ(guests_[1]->playMoneyAdd_goodFriend_, c.raise) << c.what;
    }
    // A pair naming a row outside the table is not shown and grants nothing.
    auto bad = std::make_shared<SubForm>(SubForm::TYPE_BEFRIEND_ACTIVITY);
    bad->value1_ = 1;
    bad->value2_ = kRows;
    Open(bad);
    // Closed right after Open, with no step taken: the pair is turned down during set-up, before
    // any page could pay.
    EXPECT_TRUE(Closed(*bad));
}

// The flags sit on the guest the window is for, one for each guest row, and set-up turns them into
// a list of guests.
TEST_F(RewardWindowsTest, AMilestoneShowsTheAnnouncedFriendsInTableOrderAndClosesAfterItsOpening) {
    guests_[0]->goodFriend_appearWin_.assign(kRows, false);
    guests_[0]->goodFriend_appearWin_[4] = true;
    guests_[0]->goodFriend_appearWin_[2] = true;
    auto w = std::make_shared<SubForm>(SubForm::TYPE_BEFRIEND5);
    w->guestData_ = guests_[0].get();
    Open(w);
    // Row 4 was flagged before row 2, yet row 2 comes first, because the list follows the row
    // numbers.
    EXPECT_EQ(w->ary1, (game::WindowList{guests_[2].get(), guests_[4].get()}));
    Press(*w);
    EXPECT_FALSE(Closed(*w));
    Press(*w);
    EXPECT_TRUE(Closed(*w));
}

// Generations ------------------------------------------------------------------------------------------

TEST_F(RewardWindowsTest,
       TheAgeGroupBonusPaysEveryRowOfItsGenerationOnceAndAGroupWithNobodyHereClosesAtOnce) {
    // Generation 3: row 1 an appeared guest, row 2 a clerk, row 3 not come yet; row 4 another age.
    for (int32_t i = 1; i <= 4; ++i)
        guests_[static_cast<size_t>(i)]->generation_ = i == 4 ? 2 : 3;
    guests_[1]->state_ = game::GuestData::STATE_FINDED;
    guests_[2]->state_ = game::GuestData::STATE_FINDED;
    guests_[2]->charaType_ = game::GuestData::CHARATYPE_CLERK;
    auto w = std::make_shared<SubForm>(SubForm::TYPE_GENERATION_BONUSUP);
    w->value1_ = 3;
    w->value2_ = 2;
    Open(w);
    // Only row 1 is shown. The clerk in row 2 and the guest in row 3 who has not come are left off
    // the list, though both are paid below.
    EXPECT_EQ(w->ary1, (game::WindowList{guests_[1].get()}));
    Press(*w);  // the opening
    Press(*w);
    EXPECT_EQ(w->page_, 1);
    Press(*w);  // the opening of the result
    EXPECT_FALSE(Closed(*w));
    EXPECT_EQ(guests_[1]->playMoneyAdd_else_, 0) << "paid when the player leaves";
    Press(*w);
    EXPECT_TRUE(Closed(*w));
    // The window's value2_ of 2 selects this row of the event data, and its plus value of 40 is
    // the amount each guest receives.
    const int32_t raise =
        game::GenerationData::EVENTOCCUR_DATA[2][game::GenerationData::EVENTOCCURIDX_PLUSVALUE];
    EXPECT_EQ(raise, 40);
    // Payment goes by generation alone, so rows 1 to 3 each get 40 whether shown or not, while row
    // 4, of generation 2, gets nothing.
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(guests_[static_cast<size_t>(i)]->playMoneyAdd_else_, raise) << i;
    EXPECT_EQ(guests_[4]->playMoneyAdd_else_, 0);
    EXPECT_EQ(guests_[0]->playMoneyAdd_else_, 0);
    // Shown again, it pays nothing more.
    Open(w);
    // Jumps straight to the result page, where the closing press would pay. The raise must stay 40
    // and not become 80.
    w->page_ = 1;
    Step(*w, 41);
    Press(*w);
    EXPECT_EQ(guests_[1]->playMoneyAdd_else_, raise);

    // Nobody of generation 5 has come: the window closes on set-up and pays nobody.
    guests_[0]->generation_ = 5;
    auto none = std::make_shared<SubForm>(SubForm::TYPE_GENERATION_BONUSUP);
    none->value1_ = 5;
    none->value2_ = 0;
    Open(none);
    EXPECT_TRUE(Closed(*none));
    EXPECT_EQ(guests_[0]->playMoneyAdd_else_, 0);
}

// Checks the choice of the strongest group first, then the guest list built from it.
TEST_F(RewardWindowsTest, ThePopularityListHoldsTheAppearedGuestsOfTheItemsStrongestGroup) {
    struct Case {
        const char* what;
        std::vector<int32_t> generations;
        std::vector<int32_t> genders;
        int32_t id;
    };
    // Ids 0 to 5 are the generations and 6 and 7 the genders, so the second gender gives 7. Only a
    // strictly higher value replaces the best so far, hence 0 when the first generation ties at 7
    // with later groups. With every value at -1 the result is also 0.
    const std::vector<Case> cases{
        {"a generation", {1, 5, 2, 0, 0, 0}, {3, 4}, 1},
        {"a tie goes to the first, generations before genders", {7, 1, 1, 1, 1, 7}, {7, 7}, 0},
        {"the second gender", {1, 2, 3, 4, 5, 6}, {0, 9}, 7},
        {"nothing at least 0", {-1, -1, -1, -1, -1, -1}, {-1, -1}, 0},
    };
    for (const Case& c : cases) {
        game::ItemData item;
        item.develGenerationPopular_ = c.generations;
        item.develGenderPopular_ = c.genders;
        EXPECT_EQ(SubForm::GetPopularGuestId(item), c.id) << c.what;
    }
    // Gender 1: the appeared guests of that gender, not the clerks or those to come.
    for (int32_t i = 0; i < kRows; ++i)
        guests_[static_cast<size_t>(i)]->gender_ = i % 2;
    // Of the appeared rows 1, 3 and 4, rows 1 and 3 have gender 1, and row 1 is made a clerk,
    // which leaves row 3 alone.
    for (int32_t i : {1, 3, 4})
        guests_[static_cast<size_t>(i)]->state_ = game::GuestData::STATE_FINDED;
    guests_[1]->charaType_ = game::GuestData::CHARATYPE_CLERK;
    game::ItemData item;
    item.develGenderPopular_ = {0, 9};
    SubForm w(SubForm::TYPE_DIALOG);
    w.frame_ = 12;
    std::vector<game::GuestData*> list{guests_[0].get()};
    EXPECT_EQ(w.Update_popularGuestList(item, list), (std::vector<game::GuestData*>{guests_[3].get()}));
    // The list passed in held row 0 and the new one holds row 3; with that change the frame goes
    // from 12 back to 0.
    EXPECT_EQ(w.frame_, 0);
}

}  // namespace
}  // namespace shelltest
