// The event-script interpreter: statements and their windows in order, integer references,
// delays and their resumption, events by id, delay ids, the main state's pass and the refusal of
// statements it cannot serve.
#include <gtest/gtest.h>

#include <limits>

#include "ScriptFixture.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "shell/AppDataScriptRows.h"
#include "store/DelayEvent.h"
#include "store/GameMachine.h"

namespace shelltest {
namespace {

using game::AppData;
using game::Script;
using game::ScriptStatement;
using game::ScriptWindow;
using game::ScriptWindows;
using tfw::String;
using Kind = ScriptWindow::Kind;

// Builds the reference to integer argument n: references count up from the lowest int, so Ref(1)
// is -2147483647 and stands for argi[1]. A negative n would overflow.
constexpr int32_t Ref(int32_t n) { return std::numeric_limits<int32_t>::min() + n; }

// Fields not named here keep their defaults. The tests compare whole windows, so a field the
// interpreter sets beyond these makes the comparison fail.
ScriptWindow Typed(int32_t type, int32_t kind, int32_t value, int32_t value2 = 0) {
    ScriptWindow w;
    w.type = type;
    w.getObjType = kind;
    w.getObjValue = value;
    w.getObjValue2 = value2;
    return w;
}
// Works on its own copy and adds the table rows a window refers to; -1 stands for no row.
ScriptWindow With(ScriptWindow w, int32_t guest, int32_t facility = -1, int32_t item = -1, int32_t corner = -1) {
    w.guestRow = guest;
    w.facilityRow = facility;
    w.itemRow = item;
    w.cornerRow = corner;
    return w;
}
ScriptWindow Talk(int32_t id, const String& text) {
    ScriptWindow w;
    w.kind = Kind::Talk;
    w.type = 0;
    w.id = id;
    w.text = text;
    return w;
}

// Runs statements through the interpreter against the fixture's tables. Opened windows are
// recorded in windows_, popups and camera moves in world_, and delayed scripts wait in
// app_.delayEvents_ until UpdateEvents() picks them up.
class AppDataScriptTest : public ScriptFixture {
protected:
    AppData::ScriptResult Run(const Script& script, const std::vector<int32_t>* argi = nullptr,
                              const String& args = String(u"Arcade")) {
        return app_.ExecuteScript(&script, true, args, argi, 0);
    }
    // A statement run this way has no script around it, hence the null last argument, so there is
    // nothing a delay could resume.
    AppData::ScriptResult One(const ScriptStatement& scr, const std::vector<int32_t>* argi = nullptr) {
        return app_.ExecuteScript(&scr, true, String(u"Arcade"), argi, static_cast<const Script*>(nullptr));
    }
};

TEST_F(AppDataScriptTest, CommaSeparateGroupsThreeDigitsFromTheRight) {
    // The sign stays out of the grouping, so -999 gets no comma. The lowest int64 is in the list
    // because it has no positive counterpart and cannot simply be negated.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},       {999, "999"},          {1000, "1,000"}, {-1234567, "-1,234,567"},
        {100000, "100,000"}, {-1, "-1"},       {-999, "-999"},  {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(AppData::CommaSeparate(value), String(text)) << value;
}

TEST_F(AppDataScriptTest, MoneyAddsWithAPopupAndTakesWithout) {
    Money() = 1000;
    EXPECT_EQ(One({0, 0}), nullptr);
    EXPECT_EQ(One({0, 12345}), nullptr);
    EXPECT_EQ(One({0, -500}), nullptr);
    EXPECT_EQ(Money(), 1000 + 12345 - 500);
    // Three statements leave two popups: the zero and the gain show one each, the loss shows none.
    ASSERT_EQ(world_.popups.size(), 2u);
    EXPECT_EQ(world_.popups[0], std::make_pair(int32_t{4}, String(u"0")));
    EXPECT_EQ(world_.popups[1], std::make_pair(int32_t{4}, String(u"12,345")));
    // The lowest int cannot be taken as a positive amount: refused.
    const std::vector<int32_t> argi{std::numeric_limits<int32_t>::min()};
    One({0, Ref(0)}, &argi);
    EXPECT_EQ(Money(), 12845);
}

TEST_F(AppDataScriptTest, IntegerReferencesAreServedFromTheRunsArgumentsOnACopy) {
    Money() = 0;
    const std::vector<int32_t> argi{9, 7};
    // This is Ref(1), so the amount is argi[1], which is 7.
    const ScriptStatement scr{0, -2147483647};
    One(scr, &argi);
    EXPECT_EQ(Money(), 7);
    // Scripts are table rows that run again with other arguments, so the reference must still be
    // there after the run.
    EXPECT_EQ(scr, (ScriptStatement{0, -2147483647}));
    // The opcode is never a reference; Ref(100) is a literal.
    EXPECT_EQ(One({Ref(0), 5}, &argi), nullptr);
    EXPECT_EQ(Money(), 7);
    One({8, Ref(100)}, &argi);
    // Opcode 8 sets bits in the flag word, so a number taken literally shows up there as its own
    // bits.
    EXPECT_EQ(SaveInt(AppData::SAVEI_FLAG) & Ref(100), Ref(100));
}

TEST_F(AppDataScriptTest, ReferencesThatCannotBeServedSkipTheStatementAndTheRunGoesOn) {
    // The middle amount is Ref(2), while the run has one argument and later none. Statements count
    // from 0, so the skipped one is statement 1. The other two add 100 + 1 each time, 101 and then
    // 202.
    Event(3, u"", u"0,100&0,-2147483646&0,1");
    Money() = 0;
    const std::vector<int32_t> argi{5};
    app_.ExecEvent(3, String(), &argi);
    EXPECT_EQ(Money(), 101);
    EXPECT_NE(app_.LastScriptError().ToUtf8().find("event 3, statement 1 {0,-2147483646} skipped: integer argument 2"),
              std::string::npos)
        << app_.LastScriptError();
    app_.ExecEvent(3, String(), nullptr);
    EXPECT_EQ(Money(), 202);
}

TEST_F(AppDataScriptTest, EachOpcodeOpensItsWindowsInOrder) {
    // Row 0 is "hello <0>" and row 1 "bye"; <0> is filled with the run's first text argument.
    // Statements that name rows join them with tabs in the order given: {2, 1, 0, 1} shows "hello
    // Arcade", a tab, "bye".
    game::EventData::LoadStringTable(String(u"hello <0>\nbye"));
    struct Case {
        ScriptStatement scr;
        std::vector<ScriptWindow> windows;
    };
    ScriptWindow talkChara = Talk(3, String(u"Arcade"));
    talkChara.speakerSet = true;
    talkChara.speakerType = 1;
    talkChara.speakerIndex = 4;
    // Opcode 4 opens two windows: a dialog with a fixed text, then the news window that carries
    // the id.
    ScriptWindow dialog;
    dialog.kind = Kind::Dialog;
    dialog.text = String(u"ｱﾐｭｰｽﾞﾒﾝﾄ通信\nが発行されました");
    ScriptWindow news;
    news.kind = Kind::News;
    news.type = ScriptWindows::TYPE_NEWS;
    news.id = 2;
    news.text = String(u"Arcade");
    ScriptWindow notice;
    notice.kind = Kind::EventMsg;
    notice.type = ScriptWindows::TYPE_EVENT;
    notice.id = 1;
    notice.text = String(u"bye\thello Arcade");
    notice.text2 = String(u"notice1");
    ScriptWindow wait;
    wait.kind = Kind::Wait;
    wait.type = ScriptWindows::TYPE_WAIT;
    wait.id = 30;
    ScriptWindow many;
    many.type = ScriptWindows::TYPE_MANYAPPEAHUMAN;
    many.value1 = 2;
    // Opcode 12 opens two windows as well, first the head count and then the information on the
    // guest in that row, which asks for confirmation.
    ScriptWindow info = With(ScriptWindow{}, 2);
    info.type = ScriptWindows::TYPE_CHARA_INFO;
    info.isConfirm = true;
    ScriptWindow shop;
    shop.type = ScriptWindows::TYPE_SHOPPING_ITEMSELECT;
    using W = ScriptWindows;
    // The last element can serve twice: in {27, 3, 1} the 1 is both the second value and the guest
    // row. Opcodes 10 and 35 open the same type and kind of window, but 35 names the guest row
    // too.
    const Case cases[] = {
        {{2, 1}, {Talk(1, String(u"Arcade"))}},
        {{2, 1, 0, 1}, {Talk(1, String(u"hello Arcade\tbye"))}},
        {{3, 3, 1, 4}, {talkChara}},
        {{4, 2}, {dialog, news}},
        {{5, 1, 1, 0}, {notice}},
        {{7, 30}, {wait}},
        {{10, 1}, {Typed(W::TYPE_GET_OBJ, 1, 1)}},
        {{11, 1, 9}, {Typed(W::TYPE_GET_OBJ_TOGATHER, 1, 1, 9)}},
        {{12, 2}, {many, info}},
        {{13, 4}, {Typed(W::TYPE_GET_OBJ, 3, 4)}},
        {{14, 0}, {Typed(W::TYPE_GET_OBJ, 4, 0)}},
        {{15, 50}, {Typed(W::TYPE_GET_OBJ_WIN, 7, 50)}},
        {{21}, {Typed(W::TYPE_GET_OBJ_FROM_AWARD, 5, 0)}},
        {{22}, {Typed(W::TYPE_GET_OBJ_FROM_AWARD, 6, 0)}},
        {{23, 5000}, {Typed(W::TYPE_GET_OBJ_FROM_HSC, 0, 5000)}},
        {{24, 1}, {Typed(W::TYPE_GET_OBJ_FROM_HSC, 3, 1)}},
        {{25, 2}, {Typed(W::TYPE_GET_OBJ_FROM_HSC, 4, 2)}},
        {{27, 3, 1}, {With(Typed(W::TYPE_GET_OBJ_FROM_CHARA, 8, 3, 1), 1)}},
        {{28, 6, 2}, {With(Typed(W::TYPE_GET_OBJ_FROM_CHARA, 9, 6, 2), 2)}},
        {{29, 4, 3}, {With(Typed(W::TYPE_GET_OBJ_FROM_CHARA, 10, 4, 3), 3)}},
        {{30, 2, 4}, {With(Typed(W::TYPE_GET_OBJ_FROM_CHARA, 3, 2, 4), 4, 2)}},
        {{31, 800, 0}, {With(Typed(W::TYPE_GET_OBJ_FROM_CHARA, 0, 800, 0), 0)}},
        {{32, 1, 2}, {With(Typed(W::TYPE_GET_OBJ_FROM_CHARA, 4, 1, 2), 2, -1, 1)}},
        {{33, 3}, {With(Typed(W::TYPE_GET_OBJ_FROM_AWARD, 3, 3), -1, 3)}},
        {{34, 2, 10}, {Typed(W::TYPE_GET_OBJ_FROM_AWARD_MANY, 4, 2, 10)}},
        {{35, 4}, {With(Typed(W::TYPE_GET_OBJ, 1, 4), 4)}},
        {{36, 0}, {With(Typed(W::TYPE_GET_OBJ, 3, 0), -1, 0)}},
        {{39, 1}, {Typed(W::TYPE_GET_OBJ_KUMAX, 10, 1)}},
        {{42}, {shop}},
    };
    for (const Case& c : cases) {
        // Both lists are emptied for each case, so the comparison also catches a window too many.
        windows_.opened.clear();
        windows_.forms.clear();
        AppData::ScriptResult result = One(c.scr);
        EXPECT_EQ(windows_.opened, c.windows) << "opcode " << c.scr[0];
        // The statement's result is its first window, the news window after its dialog.
        ASSERT_FALSE(windows_.forms.empty()) << "opcode " << c.scr[0];
        EXPECT_EQ(result, c.scr[0] == 4 ? windows_.forms.back() : windows_.forms.front()) << "opcode " << c.scr[0];
    }
    EXPECT_EQ(Store().extendAbleNum_, 1);
}

TEST_F(AppDataScriptTest, StateStatementsChangeTheGameAndOpenNothing) {
    SaveInt(AppData::SAVEI_FLAG) = 0x11;
    // The flag word starts at 0x11; opcode 8 sets the bits of 6, giving 0x17, and opcode 9 clears
    // 16, leaving 0x07.
    EXPECT_EQ(Run(S(u"8,6&9,16&16,2&18,1&26,3&20,2&20,6&20,-1&40")), nullptr);
    EXPECT_EQ(SaveInt(AppData::SAVEI_FLAG), 0x07);
    EXPECT_EQ(activities_[2]->state_, game::ActivityData::STATE_FINDED);
    EXPECT_EQ(tms_[1]->state_, game::TMData::STATE_FINDED);
    EXPECT_EQ(hscs_[3]->state_, game::HscData::STATE_FINDED);
    EXPECT_EQ(Store().eventActFlg_, game::UserData::EVENTFLG_MENU_RIVAL | game::UserData::EVENTFLG_MENU_RIVAL_NEW);
    ASSERT_EQ(world_.popups.size(), 3u);
    EXPECT_EQ(world_.popups[0], std::make_pair(int32_t{5}, String(u"Plan2")));
    EXPECT_EQ(world_.popups[1], std::make_pair(int32_t{8}, String(u"Cup1")));
    EXPECT_EQ(world_.popups[2], std::make_pair(int32_t{7}, String(u"大会に出場")));
    EXPECT_TRUE(world_.followed.empty());  // nobody with the aura
    EXPECT_TRUE(windows_.opened.empty());
}

TEST_F(AppDataScriptTest, TheCameraEndsOnTheLastAuraPerson) {
    world_.people = {{true, {1, 1}}, {false, {2, 2}}, {true, {3, 3}}};
    One({40});
    // Persons 0 and 2 have the aura and are followed in turn, so the later call decides where the
    // camera rests.
    EXPECT_EQ(world_.followed, (std::vector<int32_t>{0, 2}));
}

TEST_F(AppDataScriptTest, OpcodesWithoutAnActionDoNothing) {
    Money() = 10;
    // Opcode 6 is among them because a delay needs a script to go on with; as a lone statement it
    // queues nothing.
    for (int32_t op : {6, 17, 19, 38, 43, -1, 1000}) {
        EXPECT_EQ(One({op, 1, 2, 3}), nullptr) << op;
    }
    EXPECT_EQ(One({}), nullptr);
    // A bare null would fit both the statement and the script overload, so the casts choose one
    // each.
    EXPECT_EQ(app_.ExecuteScript(static_cast<const ScriptStatement*>(nullptr), true, String(), nullptr, nullptr),
              nullptr);
    EXPECT_EQ(app_.ExecuteScript(static_cast<const Script*>(nullptr), true, String(), nullptr, 0), nullptr);
    EXPECT_TRUE(windows_.opened.empty());
    EXPECT_TRUE(app_.delayEvents_.empty());
    EXPECT_EQ(Money(), 10);
}

TEST_F(AppDataScriptTest, BadStatementsAreSkippedNamedAndChangeNothing) {
    Money() = 0;
    // Statements come up short, such as {0} without its amount, or name a row the tables do not
    // have. Several sit right at the edge: {13, 4} opens a window in the table of opcodes above,
    // and {13, 5} is refused here.
    const ScriptStatement bad[] = {
        {0},         {2, 5},      {2, -1},     {2, 1, 2},  {3, 1, 0},  {4, 5},     {5, 7},  {10, 5},
        {12, -1},    {13, 5},     {14, 9},     {16, 5},    {18, -2},   {26, 5},    {27, 1, 5}, {29, 5, 0},
        {30, 5, 0},  {32, 5, 0},  {33, 5},     {34, 5, 1}, {35, 5},    {36, 5},    {37, 0},  {41, 5, 0},
        {41, 0, 5},  {12, 0, 1},
    };
    for (const ScriptStatement& scr : bad) {
        if (scr == ScriptStatement{12, 0, 1}) continue;  // a longer statement is fine: below
        Event(7, u"", u"");
        // The bad statement stands between two that add 1, so the money shows that the run went on
        // past it. It is at index 1, the number the message must give.
        app_.eventData_[7]->execsScript_ = Script{{0, 1}, scr, {0, 1}};
        app_.ExecEvent(7, String(), nullptr);
        // Rebuilds the statement as the message prints it, for example {27,1,5}.
        std::string text = "{";
        for (size_t i = 0; i < scr.size(); ++i) text += (i ? "," : "") + std::to_string(scr[i]);
        EXPECT_NE(app_.LastScriptError().ToUtf8().find("event 7, statement 1 " + text + "}"), std::string::npos)
            << app_.LastScriptError();
    }
    EXPECT_TRUE(windows_.opened.empty());
    // Of the 26 statements listed {12, 0, 1} is passed over, which leaves 25 runs of 1 + 1, so 50.
    EXPECT_EQ(Money(), 2 * 25);  // the statements around each bad one ran
    for (const auto& a : activities_) EXPECT_EQ(a->state_, 0);
    // Extra elements are not read.
    One({12, 0, 1});
    EXPECT_EQ(windows_.opened.size(), 2u);
}

TEST_F(AppDataScriptTest, ARunShowsItsWindowsInStatementOrderAndReturnsTheLast) {
    AppData::ScriptResult result = Run(S(u"2,1&14,2&0,5"));
    ASSERT_EQ(windows_.opened.size(), 2u);
    EXPECT_EQ(windows_.opened[0].kind, Kind::Talk);
    EXPECT_EQ(windows_.opened[1].type, ScriptWindows::TYPE_GET_OBJ);
    EXPECT_EQ(result, nullptr);  // the last statement opened nothing
    // With the same statements in another order the last one opens a window, and that window is
    // the result.
    result = Run(S(u"0,5&2,1&14,2"));
    EXPECT_EQ(result, windows_.forms.back());
}

TEST_F(AppDataScriptTest, ADelayQueuesTheRestAndTheDriverResumesItOnItsPass) {
    Event(0, u"0,0", u"6,3,17&2,1&6,0&2,2");
    SaveInt(AppData::SAVEI_RIDE_TALK_CHARA) = 4;
    const std::vector<int32_t> argi{1, 2};
    EXPECT_EQ(app_.ExecEvent(0, String(u"who"), &argi), nullptr);
    ASSERT_EQ(app_.delayEvents_.size(), 1u);
    const game::DelayEvent& d = app_.delayEvents_[0];
    EXPECT_EQ(d.delayId_, 0);
    EXPECT_EQ(d.line_, 1);
    EXPECT_EQ(d.wait_, 3);
    EXPECT_EQ(d.hour_, 17);
    EXPECT_EQ(d.rideChara_, 4);
    EXPECT_EQ(d.args_, String(u"who"));
    EXPECT_EQ(d.argi_, argi);
    // The entry carries the talking character as it was when queued. Changing it to 9 here makes
    // it visible that resuming puts 4 back.
    SaveInt(AppData::SAVEI_RIDE_TALK_CHARA) = 9;
    EXPECT_FALSE(app_.UpdateEvents());
    EXPECT_FALSE(app_.UpdateEvents());
    EXPECT_TRUE(windows_.opened.empty());
    // Each pass takes one off the wait, 3 to 2 to 1 to 0, and the entry fires when it gets to 0.
    EXPECT_TRUE(app_.UpdateEvents());  // the third pass
    EXPECT_EQ(SaveInt(AppData::SAVEI_RIDE_TALK_CHARA), 4);
    ASSERT_EQ(windows_.opened.size(), 1u);
    EXPECT_EQ(windows_.opened[0], Talk(1, String(u"who")));
    // {6, 0} queued again at line 3, due on the first pass.
    ASSERT_EQ(app_.delayEvents_.size(), 1u);
    EXPECT_EQ(app_.delayEvents_[0].line_, 3);
    EXPECT_EQ(app_.delayEvents_[0].hour_, -1);
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back(), Talk(2, String(u"who")));
    EXPECT_TRUE(app_.delayEvents_.empty());
    EXPECT_FALSE(app_.UpdateEvents());
    // A saved entry whose line lies before the script's start runs nothing.
    app_.delayEvents_.emplace_back(0, -3, 0, -1, 0, String(), nullptr);
    // The entry still uses up its pass: the answer is true although no window opens.
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.size(), 2u);
    EXPECT_NE(app_.LastScriptError().ToUtf8().find("event 0: no statement -3"), std::string::npos);
}

TEST_F(AppDataScriptTest, OnlyOneEntryFiresAPassAndAnEventPassReachesNone) {
    // The terms {0, 0} never hold, so events 0 and 1 start by ExecEvent alone and then sit in the
    // queue, in that order, with waits of 1 and 0.
    Event(0, u"0,0", u"6,1&2,0");
    Event(1, u"0,0", u"6,0&2,1");
    Event(2, u"0,1,100", u"2,2");
    app_.ExecEvent(0, String(), nullptr);
    app_.ExecEvent(1, String(), nullptr);
    Money() = 500;  // event 2 is due: this pass starts it and leaves the queue alone
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(app_.delayEvents_.size(), 2u);
    // The second entry was due at once, and its wait is untouched because the pass ended with
    // event 2.
    EXPECT_EQ(app_.delayEvents_[1].wait_, 0);
    // The first entry goes from 1 to 0 and fires. The pass ends with it, so the second entry,
    // although due, has to wait for the next one.
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 0);
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 1);
    EXPECT_EQ(windows_.opened.size(), 3u);
}

TEST_F(AppDataScriptTest, AnEventWaitingOnAFigureStartsOnceThatFigureMoves) {
    Event(0, u"0,0", u"2,0");
    Event(1, u"0,2,0", u"2,1");          // after event 0
    Event(2, u"0,5,3&0,1,100", u"2,2");  // from the third week, with 100 in hand
    Money() = 0;
    SaveInt(AppData::SAVEI_WEEK) = 0;
    EXPECT_FALSE(app_.UpdateEvents());
    // A second idle pass must not make the changes below go unnoticed.
    EXPECT_FALSE(app_.UpdateEvents());
    // Weeks count from 0, so 2 is the third week. The first term now holds, and the money of 0
    // still fails the second.
    SaveInt(AppData::SAVEI_WEEK) = 2;  // event 2 now waits on the money
    EXPECT_FALSE(app_.UpdateEvents());
    Money() = 100;
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 2);
    app_.ExecEvent(0, String(), nullptr);
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 1);
    EXPECT_FALSE(app_.UpdateEvents());
    // One window each from events 2, 0 and 1, in that order.
    EXPECT_EQ(windows_.opened.size(), 3u);
    // The run counters set back (a load does): event 2 holds again, event 1 waits for event 0.
    app_.eventNum_.assign(app_.eventNum_.size(), 0);
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 2);
    EXPECT_FALSE(app_.UpdateEvents());
}

TEST_F(AppDataScriptTest, AnEventWaitingOnABuiltMachineStartsOnceItsBuildEnds) {
    game::ScriptWorld::Install(nullptr);  // the store's own machines
    Event(0, u"0,19,2", u"2,0");
    auto machine = std::make_unique<game::GameMachine>();
    machine->baseGameDataId_ = 2;
    machine->ChangeState(game::GameMachine::STATE_BUILD);
    // The list takes a plain pointer and the test keeps the ownership, so the machine must be out
    // of the list again before it is destroyed.
    Store().gameMachineList_.Add(machine.get());
    game::GameMachine::SettingChanged();  // the list written here
    EXPECT_FALSE(app_.UpdateEvents());
    EXPECT_FALSE(app_.UpdateEvents());
    // Unlike the direct write to the list, a change of state needs no SettingChanged() call for
    // the waiting event to notice it.
    machine->ChangeState(game::GameMachine::STATE_NORMAL);
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 0);
    Store().gameMachineList_.RemoveAllElements();
    game::GameMachine::SettingChanged();
    // Puts the fixture's recording world back in place of the store's own.
    game::ScriptWorld::Install(&world_);
}

TEST_F(AppDataScriptTest, AnEventRunInsideAScriptKeepsItsOwnDelay) {
    Event(1, u"0,0", u"2,0&6,2&2,1");
    Event(2, u"0,0", u"1,1&2,2");
    app_.ExecEvent(2, String(u"x"), nullptr);
    ASSERT_EQ(windows_.opened.size(), 2u);
    EXPECT_EQ(windows_.opened[1], Talk(2, String(u"x")));  // the outer script went on
    ASSERT_EQ(app_.delayEvents_.size(), 1u);
    // The entry names event 1, the script that holds the delay, and not event 2, which started it.
    EXPECT_EQ(app_.delayEvents_[0].delayId_, 1);
    EXPECT_EQ(app_.delayEvents_[0].line_, 2);
    EXPECT_TRUE(app_.CheckAlreadyEvent(1));
    EXPECT_TRUE(app_.CheckAlreadyEvent(2));
}

TEST_F(AppDataScriptTest, EventsByIdCountTheirRunsFirst) {
    Event(4, u"0,0", u"");
    Event(6, u"0,0", u"2,0");
    EXPECT_EQ(app_.ExecEvent(-1, String(), nullptr), nullptr);
    // The highest event is 6, so the table has rows 0 to 6 and 7 is one past its end. Neither this
    // call nor the one with -1 may lengthen the counters.
    EXPECT_EQ(app_.ExecEvent(7, String(), nullptr), nullptr);
    EXPECT_EQ(app_.eventNum_.size(), 7u);
    EXPECT_FALSE(app_.CheckAlreadyEvent(4));
    EXPECT_EQ(app_.ExecEvent(4, String(), nullptr), nullptr);  // an empty script still counts
    EXPECT_TRUE(app_.CheckAlreadyEvent(4));
    EXPECT_EQ(app_.ExecEvent(5, String(), nullptr), nullptr);  // a gap too
    EXPECT_TRUE(app_.CheckAlreadyEvent(5));
    EXPECT_FALSE(app_.CheckAlreadyEvent(7));
    // Null text arguments are the save's name; the script already sees its event as run.
    app_.eventData_[6]->execsScript_ = S(u"2,0");
    app_.eventData_[6]->termsScript_ = S(u"0,2,6");
    AppData::ScriptResult result = app_.ExecEvent(6, String(), nullptr);
    EXPECT_EQ(result, windows_.forms.back());
    EXPECT_EQ(windows_.opened.back().text, String(u"Arcade"));
    EXPECT_EQ(app_.eventNum_[6], 1);
    // Counters shorter than the table (an older save) grow to it.
    app_.eventNum_.resize(2);
    app_.ExecEvent(6, String(u"y"), nullptr);
    EXPECT_EQ(app_.eventNum_.size(), 7u);
    // The cut dropped the earlier count of event 6. Growing brings it back as 0, and this run
    // makes it 1.
    EXPECT_EQ(app_.eventNum_[6], 1);
}

TEST_F(AppDataScriptTest, AScriptThatStartsItselfStopsAtTheNestingBound) {
    // Each level adds 1 and then starts the event again, so the money counts the levels that
    // really ran.
    Event(5, u"0,0", u"0,1&1,5");
    Money() = 0;
    app_.ExecEvent(5, String(), nullptr);
    EXPECT_EQ(Money(), AppData::SCRIPT_NEST_MAX);
    // One more than the money: a run is counted before the nesting bound turns it away.
    EXPECT_EQ(app_.eventNum_[5], AppData::SCRIPT_NEST_MAX + 1);
    EXPECT_NE(app_.LastScriptError().ToUtf8().find("nested"), std::string::npos);
}

TEST_F(AppDataScriptTest, DelayIdsFindScriptsByIdentity) {
    Event(0, u"", u"2,0");
    Event(12, u"", u"2,0");
    // Three of the scripts have the same contents on purpose, so their ids can be told apart by
    // address alone.
    guests_[3]->execsScript_appear = S(u"2,1");
    guests_[3]->execsScript_goodFriend1_ = S(u"2,1");
    guests_[3]->execsScript_goodFriend2_ = S(u"2,1");
    guests_[3]->execsScript_goodFriend3_ = S(u"2,3");
    EXPECT_EQ(app_.GetDelayId(&app_.eventData_[12]->execsScript_), 12);
    EXPECT_EQ(app_.GetDelayId(&guests_[3]->execsScript_appear), 2003);
    EXPECT_EQ(app_.GetDelayId(&guests_[3]->execsScript_goodFriend1_), 5003);
    EXPECT_EQ(app_.GetDelayId(&guests_[3]->execsScript_goodFriend2_), 6003);
    EXPECT_EQ(app_.GetDelayId(&guests_[3]->execsScript_goodFriend3_), 7003);
    const Script copy = app_.eventData_[12]->execsScript_;
    // Equal contents are not enough: a copy belongs to no table row and has no id.
    EXPECT_EQ(app_.GetDelayId(&copy), -1);
    struct Case {
        int32_t delayId;
        const Script* script;
    };
    // Guest scripts sit in bands of 1000 with the guest's row added, so 7003 is the third
    // friendship script of guest 3. The way back accepts more ids than GetDelayId hands out: 1003
    // finds the same script as 2003, and 3003 the same as 5003.
    const Case cases[] = {
        {0, &app_.eventData_[0]->execsScript_},
        {12, &app_.eventData_[12]->execsScript_},
        {5, nullptr},  // a gap
        {999, nullptr},
        {1003, &guests_[3]->execsScript_appear},
        {2003, &guests_[3]->execsScript_appear},
        {3003, &guests_[3]->execsScript_goodFriend1_},
        {5003, &guests_[3]->execsScript_goodFriend1_},
        {6003, &guests_[3]->execsScript_goodFriend2_},
        {7003, &guests_[3]->execsScript_goodFriend3_},
        {7999, nullptr},  // no guest row 999
        {8000, nullptr},
        {-1, nullptr},
        {std::numeric_limits<int32_t>::min(), nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(app_.GetDelayScript(c.delayId), c.script) << c.delayId;
}

TEST_F(AppDataScriptTest, TheDelayQueueSurvivesASaveAndLoad) {
    guests_[3]->execsScript_goodFriend3_ = S(u"2,0&6,2,8&2,3");
    const std::vector<int32_t> argi{4};
    app_.ExecuteScript(&guests_[3]->execsScript_goodFriend3_, true, String(u"pal"), &argi, 0);
    // A script outside the event and guest tables can still be delayed, but its entry gets -1,
    // from which it cannot be found again.
    Script unowned = S(u"6,1&2,4");
    app_.ExecuteScript(&unowned, true, String(), nullptr, 0);
    ASSERT_EQ(app_.delayEvents_.size(), 2u);
    EXPECT_EQ(app_.delayEvents_[0].delayId_, 7003);
    EXPECT_EQ(app_.delayEvents_[1].delayId_, -1);

    tfw::ByteArrayOutputStream out;
    game::DelayEvent::SerializeList(out, app_.delayEvents_);
    const tfw::ByteArray bytes = out.ToByteArray();
    // Emptied before loading, so that what follows rests on the saved bytes alone.
    app_.delayEvents_.clear();
    tfw::ByteArrayInputStream in(bytes);
    app_.delayEvents_ = game::DelayEvent::DeserializeList(in);
    ASSERT_EQ(app_.delayEvents_.size(), 2u);

    windows_.opened.clear();
    // The waits of 2 and 1 go down to 1 and 0, so the later entry is the first to fire.
    EXPECT_TRUE(app_.UpdateEvents());  // the unowned script's entry falls due first and runs nothing
    EXPECT_TRUE(windows_.opened.empty());
    EXPECT_TRUE(app_.UpdateEvents());  // the third friendship script of guest 3, from line 2
    ASSERT_EQ(windows_.opened.size(), 1u);
    EXPECT_EQ(windows_.opened[0], Talk(3, String(u"pal")));
    EXPECT_TRUE(app_.delayEvents_.empty());
}

TEST_F(AppDataScriptTest, AGuestDrawnByAPopularGameRunsItsAppearanceThenTwoWindows) {
    // The appearance script stops at its delay after window 4. The two windows of opcode 41 follow
    // at once, while the talk with id 0 stays queued.
    guests_[2]->execsScript_appear = S(u"2,4&6,1&2,0");
    EXPECT_EQ(One({41, 2, 3}), nullptr);
    ASSERT_EQ(windows_.opened.size(), 3u);
    // The kind's name is added to the text arguments after a tab, so the guest's script can use it
    // as a further argument.
    EXPECT_EQ(windows_.opened[0], Talk(4, String(u"Arcade\tKind3")));
    EXPECT_EQ(windows_.opened[1].type, ScriptWindows::TYPE_GETGUEST_POPULAR_BUILD);
    EXPECT_EQ(windows_.opened[1].guestRow, 2);
    EXPECT_EQ(windows_.opened[2].type, ScriptWindows::TYPE_CHARA_INFO);
    EXPECT_TRUE(windows_.opened[2].isConfirm);
    ASSERT_EQ(app_.delayEvents_.size(), 1u);
    EXPECT_EQ(app_.delayEvents_[0].delayId_, 2002);
    // The run had no integer arguments, and the entry records that as absent instead of as an
    // empty list.
    EXPECT_EQ(app_.delayEvents_[0].argi_, std::nullopt);
}

TEST_F(AppDataScriptTest, TheMainPassRunsTheMoneyEventThenTheFirstDueEventInIdOrder) {
    // Terms that never hold keep event 104 out of the ordinary search; the pass starts it because
    // the money is below zero.
    Event(104, u"0,0", u"2,1");
    Event(10, u"0,1,100", u"2,2");
    Event(20, u"0,1,100", u"2,3");
    Event(30, u"0,2,10", u"2,4");
    Money() = -5;
    // The window opens, yet the answer is false: the money event does not count as the event of
    // this pass.
    EXPECT_FALSE(app_.UpdateEvents());
    ASSERT_EQ(windows_.opened.size(), 1u);
    EXPECT_EQ(windows_.opened[0], Talk(1, String(u"30,000円")));
    EXPECT_FALSE(app_.UpdateEvents());  // event 104 runs once
    EXPECT_EQ(windows_.opened.size(), 1u);
    Money() = 100;
    // Events 10 and 20 are both due, and the lower id goes first. Once 10 has run, 30 is due as
    // well, but 20 still comes before it.
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back(), Talk(2, String(u"Arcade")));
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 3);
    EXPECT_TRUE(app_.UpdateEvents());  // event 30 waited for event 10
    EXPECT_EQ(windows_.opened.back().id, 4);
    EXPECT_FALSE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.size(), 4u);
}

TEST_F(AppDataScriptTest, TermsThatNeverHoldArePassedOverUntilTheTermsOrTheTableChange) {
    // 1 never holds; 2 is that term negated, so it holds; 3 starts with a never-holding term (its
    // second term, too short to be read, is not reached); 4 holds by the money.
    Event(1, u"0,0", u"2,1");
    // The first element of a term turns its result round, and the second says what is tested.
    Event(2, u"1,0", u"2,2");
    Event(3, u"0,0&0,2", u"2,3");
    Event(4, u"0,1,0", u"2,4");
    Money() = 10;
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 2);
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 4);
    EXPECT_FALSE(app_.UpdateEvents());
    // New terms on a row of the table are read at the next pass, and so is a new row.
    app_.eventData_[1]->termsScript_ = S(u"0,1,5");
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 1);
    Event(3, u"0,1,5", u"2,3");
    // Row 9 lies past the old end of the table, so the table grows and the search must take in the
    // new rows. It opens window 0, which is the id checked last.
    Event(9, u"0,1,5", u"2,0");
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 3);
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 0);
    // A table read afresh (a new boot) is learnt again, with its counters.
    game::RowList<game::EventData> fresh(2);
    // A row is text with tabs between its columns; the terms are in the fourth and the statements
    // in the fifth.
    fresh[1] = std::make_unique<game::EventData>(String(u"1\tx\t0\t0,1,5\t2,2"));
    app_.eventData_ = std::move(fresh);
    // Event 1 has run before in this test; with its old count it would not start again.
    app_.eventNum_.assign(2, 0);
    EXPECT_TRUE(app_.UpdateEvents());
    EXPECT_EQ(windows_.opened.back().id, 2);
    EXPECT_FALSE(app_.UpdateEvents());
}

TEST_F(AppDataScriptTest, TableRowsReachTheInterpreterThroughTheirWorld) {
    Event(6, u"0,1,100", u"2,3");
    game::ScriptRowsWorld rows(app_);
    // Makes the rows' world the current one until the end of the test, so the calls below reach
    // app_ the way a table row's own code would.
    game::ScopedGameDataWorld installed(rows);
    game::GameDataWorld& world = game::GameDataWorld::Current();
    Money() = 50;
    EXPECT_FALSE(world.CheckTermScript(app_.eventData_[6]->termsScript_));
    EXPECT_FALSE(world.CheckAlreadyEvent(6));
    // Running an event by id does not look at its terms: they have just failed with 50 against
    // 100, and the script runs all the same.
    world.ExecEvent(6);
    EXPECT_TRUE(world.CheckAlreadyEvent(6));
    // Here 42 is a window type handed straight through, not the opcode 42 of a script.
    world.PushWindow(42, 3);
    world.AddPopupMessage(8, String(u"Cup"));
    ASSERT_EQ(windows_.opened.size(), 2u);
    EXPECT_EQ(windows_.opened[0], Talk(3, String(u"Arcade")));
    EXPECT_EQ(windows_.opened[1].type, 42);
    EXPECT_EQ(windows_.opened[1].value1, 3);
    ASSERT_EQ(world_.popups.size(), 1u);
    EXPECT_EQ(world_.popups[0].second, String(u"Cup"));
}

}  // namespace
}  // namespace shelltest
