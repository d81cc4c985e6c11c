#pragma once
// A row of "events.txt": a scripted happening with its conditions and its actions. The class also
// reads the script text form every table with script columns uses, and keeps the talk action's
// string table.

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/TableFile.h"
#include "gamedata/TableRow.h"

namespace game {

/// An event's term script. Every change of one (made, assigned, dropped) moves one counter, so a
/// reader that keeps what it learnt from all the terms knows when to read them again. Read only
/// through the const script: a change is a new script assigned.
class EventTerms {
public:
    EventTerms() noexcept { Changed(); }
    EventTerms(Script script) noexcept : script_(std::move(script)) { Changed(); }
    EventTerms(const EventTerms& other) : script_(other.script_) { Changed(); }
    EventTerms(EventTerms&& other) noexcept : script_(std::move(other.script_)) {
        Changed();
        other.script_.clear();
    }
    EventTerms& operator=(const EventTerms& other) {
        script_ = other.script_;
        Changed();
        return *this;
    }
    EventTerms& operator=(EventTerms&& other) noexcept {
        script_ = std::move(other.script_);
        other.script_.clear();
        Changed();
        return *this;
    }
    EventTerms& operator=(Script script) noexcept {
        script_ = std::move(script);
        Changed();
        return *this;
    }
    ~EventTerms() { Changed(); }

    operator const Script&() const noexcept { return script_; }
    const Script& Get() const noexcept { return script_; }
    bool empty() const noexcept { return script_.empty(); }
    size_t size() const noexcept { return script_.size(); }
    const ScriptStatement& front() const { return script_.front(); }
    Script::const_iterator begin() const noexcept { return script_.begin(); }
    Script::const_iterator end() const noexcept { return script_.end(); }
    friend bool operator==(const EventTerms& a, const Script& b) { return a.script_ == b; }

    /// Moves on every change of any event's terms (never twice the same value in a run).
    static uint64_t Generation() noexcept { return generation_.load(std::memory_order_relaxed); }

private:
    static void Changed() noexcept { generation_.fetch_add(1, std::memory_order_relaxed); }

    Script script_;
    static inline std::atomic<uint64_t> generation_{0};
};

class EventData : public BaseData {
public:
    static constexpr int32_t TYPE_SYSTEM = 0;

    // Action numbers: element 0 of an exec statement.
    static constexpr int32_t SCR_MONEY = 0;
    static constexpr int32_t SCR_EVENT = 1;
    static constexpr int32_t SCR_TALK = 2;
    static constexpr int32_t SCR_TALK_CHARA = 3;
    static constexpr int32_t SCR_NEWS = 4;
    static constexpr int32_t SCR_EVTMSG = 5;
    static constexpr int32_t SCR_DELAY = 6;
    static constexpr int32_t SCR_WAIT = 7;
    static constexpr int32_t SCR_FLAG_ON = 8;
    static constexpr int32_t SCR_FLAG_OFF = 9;
    static constexpr int32_t SCR_GET_GUEST = 10;
    static constexpr int32_t SCR_GET_GUEST_TOGATHER = 11;
    static constexpr int32_t SCR_GET_GUEST_ANIME = 12;
    static constexpr int32_t SCR_GET_GAMEDATA = 13;
    static constexpr int32_t SCR_GET_ITEM = 14;
    static constexpr int32_t SCR_GET_POPULAR_WIN = 15;
    static constexpr int32_t SCR_GET_ACTIVITY = 16;
    static constexpr int32_t SCR_ASSOCIATION_PRIZE = 17;
    static constexpr int32_t SCR_RIVAL_APPEAR = 18;
    static constexpr int32_t SCR_RANKUP = 19;
    static constexpr int32_t SCR_MENUOPEN = 20;
    static constexpr int32_t SCR_GAMEDEVELKIT = 21;
    static constexpr int32_t SCR_MOVETENANT = 22;
    static constexpr int32_t SCR_HSC_MONEY = 23;
    static constexpr int32_t SCR_HSC_GAME = 24;
    static constexpr int32_t SCR_HSC_ITEM = 25;
    static constexpr int32_t SCR_HSC_HSC = 26;
    static constexpr int32_t SCR_GUEST_GF_HEART = 27;
    static constexpr int32_t SCR_GUEST_GF_DEVEL = 28;
    static constexpr int32_t SCR_GUEST_GF_ACTIVITY = 29;
    static constexpr int32_t SCR_GUEST_GF_GAME = 30;
    static constexpr int32_t SCR_GUEST_GF_MONEY = 31;
    static constexpr int32_t SCR_GUEST_GF_ITEM = 32;
    static constexpr int32_t SCR_ASSO_GAME = 33;
    static constexpr int32_t SCR_ASSO_ITEM_MANY = 34;
    static constexpr int32_t SCR_PRIZE_GUEST = 35;
    static constexpr int32_t SCR_PRIZE_GAME = 36;
    static constexpr int32_t SCR_PRIZE_SPCORNER = 37;
    static constexpr int32_t SCR_TM_JOINNUM = 38;
    static constexpr int32_t SCR_GET_EXTEND = 39;
    static constexpr int32_t SCR_CAMERACHASE_AURACHARA = 40;
    static constexpr int32_t SCR_GUEST_APPEAR_POPULARGAME = 41;
    static constexpr int32_t SCR_SHOP_OPEN = 42;

    // Condition numbers: element 1 of a term statement (element 0 is the negation flag).
    static constexpr int32_t TERM_NG = 0;
    static constexpr int32_t TERM_MONEY = 1;
    static constexpr int32_t TERM_EVENT = 2;
    static constexpr int32_t TERM_YEAR = 3;
    static constexpr int32_t TERM_MONTH = 4;
    static constexpr int32_t TERM_WEEK = 5;
    static constexpr int32_t TERM_HOUR = 6;
    static constexpr int32_t TERM_STOREPOPULAR = 7;
    static constexpr int32_t TERM_ACTIVITYLV = 8;
    static constexpr int32_t TERM_STORERANK = 9;
    static constexpr int32_t TERM_RIVAL_WINNUM = 10;
    static constexpr int32_t TERM_TM_WINNUM = 11;
    static constexpr int32_t TERM_TM_WINNUM_RANK = 12;
    static constexpr int32_t TERM_TM_RANK = 13;
    static constexpr int32_t TERM_TM_POINT = 14;
    static constexpr int32_t TERM_TM_WIN_ALL_EXCEPTINGBOSS = 15;
    static constexpr int32_t TERM_EXIST_AURACHARA = 16;
    static constexpr int32_t TERM_GAMESETTING_LVMIN = 17;
    static constexpr int32_t TERM_GAMESETTING_LVMAX = 18;
    static constexpr int32_t TERM_GAMEDATA = 19;

    static constexpr const char16_t* TABLE = u"events.txt";

    /// An empty row.
    EventData() = default;
    /// A row from a line of the table (columns 0 to 4).
    explicit EventData(const TableRow& row) { Load(row); }
    explicit EventData(const tfw::String& line) : EventData(TableRow(line)) {}

    void Load(const TableRow& row);

    /// The rows re-indexed by id into a list of length largest id + 1, gaps null. A negative id, an
    /// id above MAX_ID or one that two rows share fails, naming the row.
    static RowList<EventData> IndexById(RowList<EventData> rows);
    static constexpr int32_t MAX_ID = 65535;

    /// The statements of a script text: "&" between statements, "," between integers.
    static Script ReadScript(const tfw::String& text) { return TableRow::ParseScript(text); }
    /// The lines of `text` (split at "\n", trimmed, empty lines kept) become the string table.
    static void LoadStringTable(const tfw::String& text);
    static const std::vector<tfw::String>& StringTable() noexcept { return stringTable_; }

    tfw::String name_;
    int32_t type_ = 0;
    EventTerms termsScript_;
    Script execsScript_;

private:
    static inline std::vector<tfw::String> stringTable_;
};

}  // namespace game
