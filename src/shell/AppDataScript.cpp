// The event-script interpreter: runs scripts statement by statement, opens the windows they ask
// for through the script window sink, queues the rest of a script at a delay statement, runs
// events by id with their run counters, and drives events and delays in the main state's pass.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>

#include "core/Exception.h"
#include "core/Log.h"
#include "core/StringUtil.h"
#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/EventData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/TMData.h"
#include "localisation/Language.h"
#include "services/Config.h"
#include "services/Dialog.h"
#include "shell/AppData.h"
#include "shell/ScriptWindows.h"
#include "shell/ScriptWorld.h"
#include "shell/SubFormBase.h"
#include "store/DelayEvent.h"
#include "store/UserData.h"

namespace game {

using tfw::String;

namespace {

using W = ScriptWindows;
using E = EventData;

/// A statement the interpreter cannot serve; thrown before the statement changes anything.
class BadStatement : public tfw::ArgumentException {
public:
    using tfw::ArgumentException::ArgumentException;
};

// Leaves through BadStatement, which RunStatement catches and turns into a log line, so a refusal
// costs the script one statement and not the rest of its run.
[[noreturn]] void Refuse(const std::string& what) {
    throw BadStatement(String::FromUtf8(what));
}

// An unbound guest table reads as one shared empty list. It is static because callers get a
// reference that must outlive the call.
const RowList<GuestData>& GuestRows() {
    static const RowList<GuestData> none;
    const RowList<GuestData>* rows = GameTables::Current().guestData_;
    return rows != nullptr ? *rows : none;
}

/// The row of a bound table, or a refusal naming the table and the index.
template <class Row>
Row& RowOf(RowList<Row>* rows, int32_t id, const char* table) {
    // The test stands before the cast and the dereference below, so a bad index ends as a refusal
    // and not as a read outside the table.
    if (!detail::HasRow(rows, id)) Refuse(std::string(table) + " has no row " + std::to_string(id));
    return *(*rows)[static_cast<size_t>(id)];
}

/// The check of a table index a window is given (the row itself is resolved by the window).
void NeedRow(const char16_t* table, int32_t id) {
    // Callers make this check ahead of open(), so a bad index is refused before any window has
    // been asked for.
    if (!GameTables::Current().Has(table, id))
        Refuse(String(table).ToUtf8() + " has no row " + std::to_string(id));
}

// Writes a statement as its raw numbers, as in "{7,120,3}". RunStatement passes the stored
// statement, so a reference to integer argument 0 shows as -2147483648 and not as the value it
// stood for.
std::string StatementText(const ScriptStatement& scr) {
    std::string text = "{";
    for (size_t i = 0; i < scr.size(); ++i) {
        if (i) text += ",";
        text += std::to_string(scr[i]);
    }
    return text + "}";
}

/// The owner of a script as the log names it (found without the delay-id log line).
std::string ScriptName(const AppData& app, const Script* script) {
    const DelayEvent::Target t = DelayEvent::TargetOf(DelayEvent::FindDelayId(script, app.eventData_, GuestRows()));
    const std::string row = std::to_string(t.row);
    switch (t.script) {
        case DelayEvent::Script::Event: return "event " + row;
        case DelayEvent::Script::GuestAppear: return "guest " + row + " appearance script";
        case DelayEvent::Script::GoodFriend1: return "guest " + row + " friendship script 1";
        case DelayEvent::Script::GoodFriend2: return "guest " + row + " friendship script 2";
        case DelayEvent::Script::GoodFriend3: return "guest " + row + " friendship script 3";
        case DelayEvent::Script::None: break;
    }
    // A script that belongs to no event or guest row, or a target kind not listed above, gets this
    // plain name without a row number.
    return "script";
}

/// Menus of SCR_MENUOPEN: the two store event flags and the name shown.
struct MenuOpen {
    // Both bits are set together by one OR in SCR_MENUOPEN.
    int32_t flags;
    const char16_t* name;
};
// The statement's argument is the position in this array: 0 picks the association entry, 2 the
// rival entry. Reordering or inserting entries would change what existing scripts open; a new menu
// belongs at the end.
constexpr MenuOpen kMenus[] = {
    {UserData::EVENTFLG_MENU_ASSOCIATION | UserData::EVENTFLG_MENU_ASSOCIATION_NEW, u"お店のﾗﾝｸｱｯﾌﾟ"},
    {UserData::EVENTFLG_MENU_HIGHSCORE | UserData::EVENTFLG_MENU_HIGHSCORE_NEW, u"ﾊｲｽｺｱﾁｬﾚﾝｼﾞ"},
    {UserData::EVENTFLG_MENU_RIVAL | UserData::EVENTFLG_MENU_RIVAL_NEW, u"大会に出場"},
    {UserData::EVENTFLG_MENU_GAMEROOM | UserData::EVENTFLG_MENU_GAMEROOM_NEW, u"ゲーム体験会"},
    {UserData::EVENTFLG_MENU_DEVELOP | UserData::EVENTFLG_MENU_DEVELOP_NEW, u"ゲーム開発"},
    {UserData::EVENTFLG_MENU_SHOP | UserData::EVENTFLG_MENU_SHOP_NEW, u"ショップ"},
};

/// Counts script runs in progress for the nesting bound.
class DepthGuard {
public:
    // Tying the count to a scope lowers it again on each way out of ExecuteScript: the normal end,
    // the early return at a delay, and an exception.
    explicit DepthGuard(int32_t& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    // A copy would run the destructor a second time for one increment and leave the counter too
    // low, so copying is barred.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int32_t& depth_;
};

void ShowReferenceDialog(const String& text) {
    // Only the debug configuration stops to show it; the statement is refused either way.
    if (!tfw::Config::DEBUG) return;
    tfw::ui::Dialog dialog(0, tfw::Language::LT(u"ｴﾗｰ", String(u"")));
    dialog.SetText(text);
    dialog.Show();
}

}  // namespace

// Runs from statement `line` to the end or to the first delay. The result is that of the last
// statement run, so a script that opens a window and then sets a flag returns null. A `line` at or
// past the end runs nothing and also gives an empty result.
AppData::ScriptResult AppData::ExecuteScript(const Script* script, bool popup, const String& args,
                                             const std::vector<int32_t>* argi, int32_t line) {
    (void)popup;
    if (script == nullptr) return nullptr;
    // Tested before the cast to size_t below, where -1 would become a huge index and the loop
    // would silently run nothing.
    if (line < 0) {
        lastScriptError_ = tfw::Log::Info(String::FromUtf8(
            ScriptName(*this, script) + ": no statement " + std::to_string(line) + " to run from"));
        return nullptr;
    }
    // Nested runs come from SCR_EVENT and from the appearance script in
    // SCR_GUEST_APPEAR_POPULARGAME. The test precedes the guard, so a refused run is not counted
    // and at most SCRIPT_NEST_MAX runs are in progress.
    if (scriptDepth_ >= SCRIPT_NEST_MAX) {
        // A script that starts itself (directly or round a loop of events) stops here.
        lastScriptError_ = tfw::Log::Info(String::FromUtf8(ScriptName(*this, script) +
                                                           ": scripts nested deeper than " +
                                                           std::to_string(SCRIPT_NEST_MAX)));
        return nullptr;
    }
    DepthGuard depth(scriptDepth_);
    ScriptResult result;
    for (size_t i = static_cast<size_t>(line); i < script->size(); ++i) {
        const ScriptStatement& scr = (*script)[i];
        // Delay is handled here and not in ExecStatement because it needs the script and the
        // position in it. The statement is queued as stored, with its integer references
        // unresolved, and the run's args and argi go along for the later resume.
        if (!scr.empty() && scr[0] == E::SCR_DELAY) {
            // The value is taken now because the save may hold another one when the delay ends;
            // CountDownDelays writes it back before resuming. Without a save, DATA_NONE is kept.
            const int32_t ride =
                save_ ? save_->ints->at(static_cast<size_t>(SAVEI_RIDE_TALK_CHARA)) : DATA_NONE;
            delayEvents_.push_back(DelayEvent::FromDelayLine(GetDelayId(script), static_cast<int32_t>(i),
                                                             std::span<const int32_t>(scr), ride, args, argi));
            return result;
        }
        // Each statement overwrites the result, and a skipped one sets it to null. RunStatement
        // catches standard exceptions, so the loop goes on to the next statement.
        result = RunStatement(scr, args, argi, script, static_cast<int32_t>(i));
    }
    return result;
}

// The speaker arguments have no effect here; the run is the same as with the five-argument form.
AppData::ScriptResult AppData::ExecuteScript(const Script* script, bool popup, const String& args,
                                             const std::vector<int32_t>* argi, int32_t line,
                                             int32_t speakerType, int32_t speakerIndex) {
    (void)speakerType;
    (void)speakerIndex;
    return ExecuteScript(script, popup, args, argi, line);
}

// Runs a single statement outside any script. Without an owner or position, the log names it just
// "script". A lone SCR_DELAY falls to the default case of ExecStatement and queues nothing.
AppData::ScriptResult AppData::ExecuteScript(const ScriptStatement* scr, bool popup, const String& args,
                                             const std::vector<int32_t>* argi, const Script* script) {
    (void)popup;
    (void)script;
    if (scr == nullptr) return nullptr;
    return RunStatement(*scr, args, argi, nullptr, -1);
}

AppData::ScriptResult AppData::RunStatement(const ScriptStatement& scr, const String& args,
                                            const std::vector<int32_t>* argi, const Script* script,
                                            int32_t line) {
    // The catch takes std::exception and not just BadStatement, so an out-of-range at() on the
    // save arrays or a failure while opening a window also skips one statement. Statements of a
    // nested script are caught in their own RunStatement call and do not end the outer one.
    try {
        return ExecStatement(scr, args, argi);
    } catch (const std::exception& e) {
        std::string where = script != nullptr ? ScriptName(*this, script) : std::string("script");
        if (line >= 0) where += ", statement " + std::to_string(line);
        // The library's own exceptions carry their text in Message(); what() serves for standard
        // exceptions and for a null message.
        const auto* own = dynamic_cast<const tfw::Exception*>(&e);
        const std::string why = own != nullptr && !own->Message().IsNull() ? own->Message().ToUtf8() : e.what();
        // Holds the latest failure alone, each new one replacing the last. A line reads like
        // "event 12, statement 3 {7,120} skipped: " followed by the reason.
        lastScriptError_ = String::FromUtf8(where + " " + StatementText(scr) + " skipped: " + why);
        tfw::Log::Info(lastScriptError_);
        return nullptr;
    }
}

// Works in two steps: integer references are replaced in a copy, then the opcode picks the action.
// Checks come ahead of the changes in each case, so a refused statement leaves the game as it was.
AppData::ScriptResult AppData::ExecStatement(const ScriptStatement& stored, const String& args,
                                             const std::vector<int32_t>* argi) {
    if (stored.empty()) return nullptr;
    // A copy with the integer references served; the stored script is never changed.
    ScriptStatement scr = stored;
    // References are coded upward from the lowest int32: -2147483648 means integer argument 0,
    // -2147483647 means argument 1. The base is 64-bit because subtracting it from a positive
    // value would overflow 32 bits.
    constexpr int64_t kRefBase = std::numeric_limits<int32_t>::min();
    // Starts at 1 because element 0 is the opcode and is not read as a reference.
    for (size_t i = 1; i < scr.size(); ++i) {
        const int64_t n = static_cast<int64_t>(scr[i]) - kRefBase;
        if (n < 0 || n >= SCRIPT_ARG_REFS) continue;
        if (argi == nullptr) {
            ShowReferenceDialog(u"スクリプトの実行に失敗しました。整数引数への参照が null です。");
            Refuse("integer argument " + std::to_string(n) + " referred to, but the run has none");
        }
        // The index must be below the size: with two arguments, n = 1 is served and n = 2 refused.
        // The dialog's <0> and <1> are filled from the tab-separated pair, here "2" and "2".
        if (n >= static_cast<int64_t>(argi->size())) {
            ShowReferenceDialog(tfw::Language::LT(
                u"スクリプトの実行に失敗しました。整数引数への参照番号が範囲外です。<0>/<1>",
                String::FromUtf8(std::to_string(n) + "\t" + std::to_string(argi->size()))));
            Refuse("integer argument " + std::to_string(n) + " referred to, but the run has " +
                   std::to_string(argi->size()));
        }
        // The value is taken as it is. The loop has moved on by then, so an argument that itself
        // looks like a reference is not followed further.
        scr[i] = (*argi)[static_cast<size_t>(n)];
    }

    const int32_t op = stored[0];
    // Elements 1 to k must be there.
    auto need = [&scr](size_t k) {
        // The opcode counts as one element, so need(2) asks for a size of at least 3. It must be
        // called before scr[1] or scr[2] is read, since those accesses are unchecked.
        if (scr.size() < k + 1)
            Refuse("opcode " + std::to_string(scr[0]) + " needs " + std::to_string(k) + " arguments");
    };
    const GameTables& tables = GameTables::Current();
    ScriptWorld& world = ScriptWorld::Current();
    auto open = [](const ScriptWindow& w) { return ScriptWindows::Current().Open(w); };
    auto typed = [](int32_t type, int32_t kind, int32_t value, int32_t value2 = 0) {
        ScriptWindow w;
        w.type = type;
        w.getObjType = kind;
        w.getObjValue = value;
        w.getObjValue2 = value2;
        return w;
    };
    // The text of the talk and notice statements: the run's text, or string-table lines.
    auto talkText = [&scr, &args]() -> String {
        if (scr.size() == 2) return args;
        const std::vector<String>& table = EventData::StringTable();
        String text(u"");
        for (size_t i = 2; i < scr.size(); ++i) {
            // The whole list of lines is checked before any text is built, so the second loop can
            // index the table directly.
            if (scr[i] < 0 || static_cast<size_t>(scr[i]) >= table.size())
                Refuse("the string table has no line " + std::to_string(scr[i]));
        }
        for (size_t i = 2; i < scr.size(); ++i) {
            if (i > 2) text += String(u"\t");
            text += tfw::util::StringUtil::Replace(table[static_cast<size_t>(scr[i])], args);
        }
        return text;
    };
    // Gives a null String when no save is loaded.
    auto saveName = [this]() -> String {
        return save_ ? save_->strs->at(static_cast<size_t>(SAVES_NAME)) : String();
    };

    switch (op) {
        case E::SCR_MONEY: {
            need(1);
            const int32_t amount = scr[1];
            // The lowest int32 has no positive counterpart, so -amount below would overflow. It
            // can still get here as a value taken from argi.
            if (amount == std::numeric_limits<int32_t>::min()) Refuse("amount out of range");
            // Zero takes this branch and shows a popup for 0. A loss is passed on as a positive
            // figure, -500 becoming SubMoney(500), with no popup added here.
            if (amount >= 0) {
                AddMoney(amount, UserData::RECORD_ID_ELSE);
                world.AddPopupMessage(UserData::PUPID_GET_MONEY, CommaSeparate(amount));
            } else {
                SubMoney(-amount, UserData::RECORD_ID_ELSE);
            }
            return nullptr;
        }
        case E::SCR_EVENT:
            need(1);
            // The inner event gets the same args and argi, so its integer references resolve
            // against the outer run's list. Its last result becomes this statement's result.
            return ExecEvent(scr[1], args, argi);
        case E::SCR_TALK: {
            need(1);
            if (scr[1] < 0 || static_cast<size_t>(scr[1]) >= talks_.size())
                Refuse("no talk " + std::to_string(scr[1]));
            ScriptWindow w;
            w.kind = ScriptWindow::Kind::Talk;
            w.type = W::TYPE_TALK;
            w.id = scr[1];
            // talkText can still refuse a bad line number, which is why the text is built before
            // open().
            w.text = talkText();
            return open(w);
        }
        case E::SCR_TALK_CHARA: {
            need(3);
            if (scr[1] < 0 || static_cast<size_t>(scr[1]) >= talks_.size())
                Refuse("no talk " + std::to_string(scr[1]));
            ScriptWindow w;
            w.kind = ScriptWindow::Kind::Talk;
            w.type = W::TYPE_TALK;
            w.id = scr[1];
            // The text comes from args alone: elements 2 and 3 name the speaker here, and talkText
            // would read them as string-table lines.
            w.text = args;
            w.speakerSet = true;
            w.speakerType = scr[2];
            w.speakerIndex = scr[3];
            return open(w);
        }
        case E::SCR_NEWS: {
            need(1);
            if (scr[1] < 0 || static_cast<size_t>(scr[1]) >= newsTitles_.size())
                Refuse("no news " + std::to_string(scr[1]));
            ScriptWindow dialog;
            dialog.kind = ScriptWindow::Kind::Dialog;
            dialog.text = tfw::Language::LT(u"<0>\nが発行されました", String(u"ｱﾐｭｰｽﾞﾒﾝﾄ通信"));
            // The announcement goes to the sink before the paper itself. Its result is dropped and
            // the caller gets the news window; the index was checked above, so a bad id opens
            // neither.
            open(dialog);
            ScriptWindow news;
            news.kind = ScriptWindow::Kind::News;
            news.type = W::TYPE_NEWS;
            news.id = scr[1];
            news.text = args;
            return open(news);
        }
        case E::SCR_EVTMSG: {
            need(1);
            if (scr[1] < 0 || static_cast<size_t>(scr[1]) >= eventMsgs_.size())
                Refuse("no event notice " + std::to_string(scr[1]));
            ScriptWindow w;
            w.kind = ScriptWindow::Kind::EventMsg;
            w.type = W::TYPE_EVENT;
            w.id = scr[1];
            w.text = talkText();
            // The notice's own row goes in text2, while text holds the run's text or the table
            // lines.
            w.text2 = eventMsgs_[static_cast<size_t>(scr[1])];
            return open(w);
        }
        case E::SCR_WAIT: {
            need(1);
            ScriptWindow w;
            w.kind = ScriptWindow::Kind::Wait;
            w.type = W::TYPE_WAIT;
            w.id = scr[1];
            return open(w);
        }
        case E::SCR_FLAG_ON:
        case E::SCR_FLAG_OFF: {
            need(1);
            if (!save_) Refuse("no game in progress");
            int32_t& flag = save_->ints->at(static_cast<size_t>(SAVEI_FLAG));
            // The argument is a bit mask, not a bit number. With flags 5, switching 2 on gives 7,
            // and switching 1 off gives 4; the other bits stay.
            flag = op == E::SCR_FLAG_ON ? (flag | scr[1]) : (flag & ~scr[1]);
            return nullptr;
        }
        case E::SCR_GET_GUEST:
            need(1);
            NeedRow(u"guestData.txt", scr[1]);
            return open(typed(W::TYPE_GET_OBJ, W::ITEMGETTYPE_GUEST, scr[1]));
        case E::SCR_GET_GUEST_TOGATHER:
            need(2);
            NeedRow(u"guestData.txt", scr[1]);
            return open(typed(W::TYPE_GET_OBJ_TOGATHER, W::ITEMGETTYPE_GUEST, scr[1], scr[2]));
        case E::SCR_GET_GUEST_ANIME: {
            need(1);
            NeedRow(u"guestData.txt", scr[1]);
            ScriptWindow many;
            many.type = W::TYPE_MANYAPPEAHUMAN;
            many.value1 = scr[1];
            // Of the two windows opened here, the first one's result is returned, unlike SCR_NEWS,
            // which returns the second's.
            ScriptResult first = open(many);
            ScriptWindow info;
            info.type = W::TYPE_CHARA_INFO;
            info.guestRow = scr[1];
            info.isConfirm = true;
            open(info);
            return first;
        }
        case E::SCR_GET_GAMEDATA:
            need(1);
            NeedRow(u"tenantData.txt", scr[1]);
            return open(typed(W::TYPE_GET_OBJ, W::ITEMGETTYPE_GAMEMACHINE, scr[1]));
        case E::SCR_GET_ITEM:
            need(1);
            NeedRow(u"item.txt", scr[1]);
            return open(typed(W::TYPE_GET_OBJ, W::ITEMGETTYPE_ITEM, scr[1]));
        case E::SCR_GET_POPULAR_WIN:
            need(1);
            return open(typed(W::TYPE_GET_OBJ_WIN, W::ITEMGETTYPE_POPULAR, scr[1]));
        case E::SCR_GET_ACTIVITY: {
            need(1);
            // RowOf refuses before ChangeState runs, so a bad index changes no row and adds no
            // popup.
            ActivityData& row = RowOf(tables.activityData_, scr[1], "activityPlan.txt");
            row.ChangeState(ActivityData::STATE_FINDED);
            world.AddPopupMessage(UserData::PUPID_GET_ACTIVITY, row.name_);
            return nullptr;
        }
        case E::SCR_RIVAL_APPEAR: {
            need(1);
            TMData& row = RowOf(tables.tmData_, scr[1], "tm.txt");
            row.ChangeState(TMData::STATE_FINDED);
            world.AddPopupMessage(UserData::PUPID_ADD_RIVAL, row.GetTmName());
            return nullptr;
        }
        case E::SCR_MENUOPEN: {
            need(1);
            // An index outside the menu list ends quietly, with no refusal and so no log line.
            if (scr[1] < 0 || static_cast<size_t>(scr[1]) >= std::size(kMenus)) return nullptr;
            const MenuOpen& menu = kMenus[scr[1]];
            // Added by OR, so menus opened earlier keep their flags, and opening the same menu
            // twice leaves the flags as they were.
            UserData::GetInstance()->eventActFlg_ |= menu.flags;
            world.AddPopupMessage(UserData::PUPID_ADD_MENU, tfw::Language::LT(String(menu.name), String(u"")));
            return nullptr;
        }
        case E::SCR_GAMEDEVELKIT:
            return open(typed(W::TYPE_GET_OBJ_FROM_AWARD, W::ITEMGETTYPE_GAMEDEVELKIT, 0));
        case E::SCR_MOVETENANT:
            return open(typed(W::TYPE_GET_OBJ_FROM_AWARD, W::ITEMGETTYPE_GAMEMACHINEMOVE, 0));
        case E::SCR_HSC_MONEY:
            need(1);
            return open(typed(W::TYPE_GET_OBJ_FROM_HSC, W::ITEMGETTYPE_MONEY, scr[1]));
        case E::SCR_HSC_GAME:
            need(1);
            NeedRow(u"tenantData.txt", scr[1]);
            return open(typed(W::TYPE_GET_OBJ_FROM_HSC, W::ITEMGETTYPE_GAMEMACHINE, scr[1]));
        case E::SCR_HSC_ITEM:
            need(1);
            NeedRow(u"item.txt", scr[1]);
            return open(typed(W::TYPE_GET_OBJ_FROM_HSC, W::ITEMGETTYPE_ITEM, scr[1]));
        case E::SCR_HSC_HSC:
            need(1);
            // Changes the row's state alone; unlike the activity and rival cases, no popup is
            // added here.
            RowOf(tables.hscData_, scr[1], "hscData.txt").ChangeState(HscData::STATE_FINDED);
            return nullptr;
        case E::SCR_GUEST_GF_HEART:
        case E::SCR_GUEST_GF_DEVEL:
        case E::SCR_GUEST_GF_ACTIVITY:
        case E::SCR_GUEST_GF_GAME:
        case E::SCR_GUEST_GF_MONEY:
        case E::SCR_GUEST_GF_ITEM: {
            need(2);
            // In all six opcodes element 2 is the giving guest, so that row is checked once, ahead
            // of the inner switch.
            NeedRow(u"guestData.txt", scr[2]);
            // Money is the starting kind, and SCR_GUEST_GF_MONEY relies on it by falling to the
            // inner default. An opcode added to the outer case list without an inner case would be
            // treated as money too.
            int32_t kind = W::ITEMGETTYPE_MONEY;
            ScriptWindow w;
            switch (op) {
                case E::SCR_GUEST_GF_HEART: kind = W::ITEMGETTYPE_HEART; break;
                case E::SCR_GUEST_GF_DEVEL: kind = W::ITEMGETTYPE_DEVEL; break;
                case E::SCR_GUEST_GF_ACTIVITY:
                    // Element 1 is a table index for activities, games and items, and each is
                    // checked against its own table. For hearts, development and money it is
                    // passed on without a table check.
                    NeedRow(u"activityPlan.txt", scr[1]);
                    kind = W::ITEMGETTYPE_ACTIVITY;
                    break;
                case E::SCR_GUEST_GF_GAME:
                    NeedRow(u"tenantData.txt", scr[1]);
                    kind = W::ITEMGETTYPE_GAMEMACHINE;
                    w.facilityRow = scr[1];
                    break;
                case E::SCR_GUEST_GF_ITEM:
                    NeedRow(u"item.txt", scr[1]);
                    kind = W::ITEMGETTYPE_ITEM;
                    w.itemRow = scr[1];
                    break;
                default: break;
            }
            w.type = W::TYPE_GET_OBJ_FROM_CHARA;
            w.getObjType = kind;
            w.getObjValue = scr[1];
            w.getObjValue2 = scr[2];
            w.guestRow = scr[2];
            return open(w);
        }
        case E::SCR_ASSO_GAME: {
            need(1);
            NeedRow(u"tenantData.txt", scr[1]);
            ScriptWindow w = typed(W::TYPE_GET_OBJ_FROM_AWARD, W::ITEMGETTYPE_GAMEMACHINE, scr[1]);
            // The row is given twice: as the generic value set by typed() and as the facility the
            // window refers to. The item, guest and corner cases that set a row field do the same
            // with theirs.
            w.facilityRow = scr[1];
            return open(w);
        }
        case E::SCR_ASSO_ITEM_MANY:
            need(2);
            NeedRow(u"item.txt", scr[1]);
            return open(typed(W::TYPE_GET_OBJ_FROM_AWARD_MANY, W::ITEMGETTYPE_ITEM, scr[1], scr[2]));
        case E::SCR_PRIZE_GUEST: {
            need(1);
            NeedRow(u"guestData.txt", scr[1]);
            ScriptWindow w = typed(W::TYPE_GET_OBJ, W::ITEMGETTYPE_GUEST, scr[1]);
            w.guestRow = scr[1];
            return open(w);
        }
        case E::SCR_PRIZE_GAME: {
            need(1);
            NeedRow(u"tenantData.txt", scr[1]);
            ScriptWindow w = typed(W::TYPE_GET_OBJ, W::ITEMGETTYPE_GAMEMACHINE, scr[1]);
            w.facilityRow = scr[1];
            return open(w);
        }
        case E::SCR_PRIZE_SPCORNER: {
            need(1);
            NeedRow(u"spCornerData.txt", scr[1]);
            ScriptWindow w = typed(W::TYPE_GET_OBJ, W::ITEMGETTYPE_SPCORNER, scr[1]);
            w.cornerRow = scr[1];
            return open(w);
        }
        case E::SCR_GET_EXTEND: {
            need(1);
            // The window is opened before the count goes up, so a failure while opening leaves
            // extendAbleNum_ unchanged. The count stops at the int32 maximum and does not wrap.
            ScriptResult window = open(typed(W::TYPE_GET_OBJ_KUMAX, W::ITEMGETTYPE_ACTIVITY, scr[1]));
            int32_t& able = UserData::GetInstance()->extendAbleNum_;
            if (able < std::numeric_limits<int32_t>::max()) ++able;
            return window;
        }
        case E::SCR_CAMERACHASE_AURACHARA:
            // Every aura person in turn, so the last one in the list is followed.
            for (int32_t i = 0, n = world.HumanCount(); i < n; ++i)
                if (world.IsAura(i)) world.FollowHuman(i);
            return nullptr;
        case E::SCR_GUEST_APPEAR_POPULARGAME: {
            need(2);
            // Both rows are resolved first, so a bad facility index is refused before the guest's
            // appearance script has run.
            GuestData& guest = RowOf(tables.guestData_, scr[1], "guestData.txt");
            const BaseGameData& facility = RowOf(tables.baseGameData_, scr[2], "tenantData.txt");
            // The appearance script runs ahead of the two windows, with the save's name and the
            // facility's name as tab-separated text. It has no integer arguments, so a reference
            // in it is refused, and that skips just the statement holding it.
            ExecuteScript(&guest.execsScript_appear, true, saveName() + String(u"\t") + facility.nameInitSet_,
                          static_cast<const std::vector<int32_t>*>(nullptr), 0);
            ScriptWindow popular;
            popular.type = W::TYPE_GETGUEST_POPULAR_BUILD;
            popular.guestRow = scr[1];
            open(popular);
            ScriptWindow info;
            info.type = W::TYPE_CHARA_INFO;
            info.guestRow = scr[1];
            info.isConfirm = true;
            open(info);
            return nullptr;
        }
        case E::SCR_SHOP_OPEN: {
            ScriptWindow w;
            w.type = W::TYPE_SHOPPING_ITEMSELECT;
            w.value1 = 0;
            return open(w);
        }
        default:
            // SCR_DELAY alone, the opcodes without an action and unknown opcodes.
            return nullptr;
    }
}

int32_t& AppData::EventCounter(int32_t id) {
    // The counters grow on first use to the size of the event table, new ones starting at 0 and
    // old ones kept. Readers must therefore expect a shorter list, and a reference returned
    // earlier does not survive a resize.
    if (eventNum_.size() < eventData_.size()) eventNum_.resize(eventData_.size(), 0);
    return eventNum_.at(static_cast<size_t>(id));
}

AppData::ScriptResult AppData::ExecEvent(int32_t id, const String& args, const std::vector<int32_t>* argi) {
    // An id outside the table ends here, with no count and no log line.
    if (id < 0 || static_cast<size_t>(id) >= eventData_.size()) return nullptr;
    // A null text is replaced by the save's name, if there is a save. A text that is empty but not
    // null is kept.
    const String text = args.IsNull() && save_ ? save_->strs->at(static_cast<size_t>(SAVES_NAME)) : args;
    // Counted before the run, so the script and its conditions see the event as run.
    int32_t& count = EventCounter(id);
    // Stops at the maximum: a wrap to a negative count would make CheckAlreadyEvent report the
    // event as not run.
    if (count < std::numeric_limits<int32_t>::max()) ++count;
    const EventData* row = eventData_[static_cast<size_t>(id)].get();
    // The count has already gone up at this point, so an event without a script still reads as
    // run, and UpdateEvents does not pick it again.
    if (row == nullptr || row->execsScript_.empty()) {
        LogOut(String::FromUtf8("ID[" + std::to_string(id) + "] ") + String(u"のイベントは存在しません"));
        return nullptr;
    }
    return ExecuteScript(&row->execsScript_, true, text, argi, 0);
}

bool AppData::CheckAlreadyEvent(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= eventData_.size()) return false;
    // The size test covers events beyond the counters' present length, as before the first
    // ExecEvent; they read as not run.
    return static_cast<size_t>(id) < eventNum_.size() && eventNum_[static_cast<size_t>(id)] > 0;
}

int32_t AppData::GetDelayId(const Script* script) const {
    const int32_t id = DelayEvent::FindDelayId(script, eventData_, GuestRows());
    // The line is logged here and not in FindDelayId, which lets ScriptName look up an owner
    // without adding to the log.
    if (id == -1) LogOut(u"getDelayId:-1");
    return id;
}

// The way back from GetDelayId: CountDownDelays uses it to turn a queued id into the script to
// resume.
const Script* AppData::GetDelayScript(int32_t delayId) const {
    return DelayEvent::ScriptOf(delayId, eventData_, GuestRows());
}

String AppData::CommaSeparate(int64_t value) {
    // The magnitude in the unsigned type, so the lowest value has one too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three. For 1234567 that is at i
        // = 1 (six left) and i = 4 (three left), giving 1,234,567. The test i > 0 keeps 123 from
        // becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return String::FromUtf8(value < 0 ? "-" + text : text);
}

// Keeps the ids of events whose terms could hold, so a pass need not walk the whole table. The
// list is rebuilt when the table's address or size, or the terms' generation, differs from what
// was recorded.
const std::vector<uint32_t>& AppData::EventCandidates() {
    EventCandidateList& list = eventCandidates_;
    const uint64_t generation = EventTerms::Generation();
    if (list.known && list.rows == eventData_.data() && list.size == eventData_.size() &&
        list.generation == generation)
        return list.ids;
    list.ids.clear();
    for (size_t id = 0; id < eventData_.size(); ++id) {
        const EventData* row = eventData_[id].get();
        if (row == nullptr) continue;
        const Script& terms = row->termsScript_;
        // The first term alone decides. A row with no terms at all stays a candidate.
        if (!terms.empty() && TermNeverHolds(terms.front())) continue;
        list.ids.push_back(static_cast<uint32_t>(id));
    }
    // blocks runs parallel to ids, so both are reset together; a fresh block has nothing recorded
    // and its terms get a full check.
    list.blocks.assign(list.ids.size(), TermBlock{});
    // The watch lists were built from the former ids, and `open` holds positions in them, so they
    // must not be used with the new list.
    list.watched = false;
    list.rows = eventData_.data();
    list.size = eventData_.size();
    list.generation = generation;
    list.known = true;
    return list.ids;
}

// Starts at most one candidate per pass and returns true at once when it does; paused scripts are
// counted down in passes where none started. The order of candidates matters, since an earlier one
// that is ready holds back the later ones.
bool AppData::UpdateEvents() {
    // This event is tied to the balance and not to table terms. The run counter limits it to one
    // start while that counter stays above 0, and the pass goes on afterwards. Its text is
    // "30,000" put into the yen pattern.
    if (save_ && save_->lngs->at(static_cast<size_t>(SAVEL_MONEY)) < 0 && !CheckAlreadyEvent(EVENT_MONEY_MINUS))
        ExecEvent(EVENT_MONEY_MINUS, tfw::Language::LT(u"<0>円", CommaSeparate(30000)), nullptr);
    // Most rows are run by the game itself and carry a first term that never holds: only the
    // others are looked at, in table order as before.
    // A candidate whose terms failed on a term over one figure is passed over while that figure
    // keeps its value (most wait for a month, a week or another event). After a look at every
    // candidate, the pass reads only the figures they wait on and the runs of those already run;
    // while all stay, only the candidates that wait on nothing kept are looked at.
    const std::vector<uint32_t>& ids = EventCandidates();
    EventCandidateList& list = eventCandidates_;
    // The size test is needed because the counters are grown late, in EventCounter.
    auto ran = [this](uint32_t id) { return id < eventNum_.size() && eventNum_[id] > 0; };
    // Looks at candidate k: true when it started.
    auto look = [&](size_t k) {
        const uint32_t id = ids[k];
        const EventData* row = eventData_[id].get();
        if (row == nullptr || ran(id)) return false;
        TermBlock& block = list.blocks[k];
        // Source 0 means no figure is recorded for this candidate, so its terms are checked in
        // full. Otherwise the kept figure is compared first, which spares the whole check while it
        // is unchanged.
        if (block.source != 0 && StillBlocked(block)) {
#ifndef NDEBUG
            if (CheckTermScript(row->termsScript_))
                throw tfw::InvalidOperationException(String::FromUtf8(
                    "event " + std::to_string(id) + ": its terms hold past the kept figure"));
#endif
            return false;
        }
        // On failure the block passed in may record the figure waited on; the full look below
        // reads it to sort the candidate.
        if (!CheckTermScript(row->termsScript_, block)) return false;
        // The null String makes ExecEvent use the save's name as the text.
        ExecEvent(static_cast<int32_t>(id), String(), nullptr);
        return true;
    };
    if (list.watched) {
        // The runs are in table order: the last one in reach puts them all in reach.
#ifndef NDEBUG
        if (!std::is_sorted(list.runs.begin(), list.runs.end()))
            throw tfw::InvalidOperationException(u"events: the runs kept are out of table order");
#endif
        // With ascending ids, testing the last against the counters' size covers them all. The raw
        // reads through `runs` below depend on this, and && keeps them from happening when it
        // fails.
        const bool counted = list.runs.empty() || list.runs.back() < eventNum_.size();
        const int32_t* runs = eventNum_.data();
        // A counter back at 0 or a changed figure means a candidate may be ready again, and the
        // pass falls through to the full look.
        const bool still =
            counted &&
            std::all_of(list.runs.begin(), list.runs.end(), [runs](uint32_t id) { return runs[id] > 0; }) &&
            AllStillBlocked(list.watch);
        if (still) {
#ifndef NDEBUG
            for (size_t k = 0; k < ids.size(); ++k) {
                const EventData* row = eventData_[ids[k]].get();
                const bool open = std::find(list.open.begin(), list.open.end(), k) != list.open.end();
                if (row == nullptr || ran(ids[k]) || open) continue;
                if (CheckTermScript(row->termsScript_))
                    throw tfw::InvalidOperationException(String::FromUtf8(
                        "event " + std::to_string(ids[k]) + ": its terms hold past the watched figures"));
            }
#endif
            // `open` holds positions in ids, not event ids. One that starts here stays in the
            // list, but look() passes over it afterwards because its counter is above 0.
            for (const uint32_t k : list.open)
                if (look(k)) return true;
            return CountDownDelays();
        }
        // Cleared before the lists are rebuilt: if a candidate starts midway, the return leaves
        // them half filled, and the next pass must not trust them.
        list.watched = false;
    }
    list.watch.clear();
    list.runs.clear();
    list.open.clear();
    for (size_t k = 0; k < ids.size(); ++k) {
        if (look(k)) return true;
        const uint32_t id = ids[k];
        const TermBlock& block = list.blocks[k];
        // Each candidate lands in one list: already run in runs, waiting on a known figure in
        // watch, the rest in open. Walking ids in order is what keeps runs ascending.
        if (eventData_[id] != nullptr && ran(id)) {
            list.runs.push_back(id);
        } else if (eventData_[id] != nullptr && block.source != 0) {
            // Candidates waiting on the same source and argument share one entry, so ten events
            // waiting on one figure cost one comparison per pass.
            const bool seen = std::any_of(list.watch.begin(), list.watch.end(), [&](const TermBlock& b) {
                return b.source == block.source && b.arg == block.arg;
            });
            if (!seen) list.watch.push_back(block);
        } else {
            list.open.push_back(static_cast<uint32_t>(k));
        }
    }
    // Set only once the loop has reached the end, when the three lists cover all the candidates.
    list.watched = true;
    return CountDownDelays();
}

bool AppData::CountDownDelays() {
    // Most passes have no paused script: no countdown and no callback to build.
    if (delayEvents_.empty()) return false;
    return DelayEvent::Countdown(delayEvents_, [this](const DelayEvent& due) {
        // Puts back the value saved when the script paused, before its remaining statements run
        // and can read it.
        if (save_) save_->ints->at(static_cast<size_t>(SAVEI_RIDE_TALK_CHARA)) = due.rideChara_;
        // Resumes at the queued line with the text of the first run. Integer arguments are
        // optional in the entry; without them null is passed, and a reference in the remaining
        // statements is refused. A further delay in the script queues a new entry.
        ExecuteScript(GetDelayScript(due.delayId_), true, due.args_, due.argi_ ? &*due.argi_ : nullptr,
                      due.line_);
    });
}

}  // namespace game
