/*
 * Turns short column settings into table lines, parses them into rows and makes those rows the
 * bound tables for as long as a test object lives. A row's id is its position in the table,
 * because the helpers for kinds and map chips take the current size as the id. Tests add the rows
 * they need first and then call the game classes, which find the rows through the bound tables and
 * the store. Drawing can be checked as well: a recording target writes the calls it receives as
 * text lines.
 */
#pragma once
// Tables made from lines written here, bound with a stand-in store; every class-wide value the
// rows keep is put back when the test ends.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/ByteArray.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/EventData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/HscData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/MapchipDrawTarget.h"
#include "gamedata/PlainStoreLinks.h"
#include "gamedata/TableRow.h"

namespace gamedatatest {

/// A table line of `columns` columns: "0" everywhere but where `defaults` and then `set` say.
inline tfw::String Line(int columns, const std::map<int, std::string>& defaults,
                        const std::map<int, std::string>& set) {
    // Line(3, {{1, "x"}}, {{2, "7"}}) gives "0", "x" and "7" with tabs between them. An entry in
    // `set` wins over one in `defaults`, and column numbers from `columns` upward are never
    // reached, so they have no effect.
    std::string s;
    for (int c = 0; c < columns; ++c) {
        if (c) s += '\t';
        auto it = set.find(c);
        if (it == set.end()) it = defaults.find(c);
        s += it == defaults.end() ? "0" : it->second;
    }
    return tfw::String::FromUtf8(s);
}

inline tfw::String KindLine(int id, const std::map<int, std::string>& set) {
    std::map<int, std::string> set2 = set;
    // emplace does not replace an existing entry, so a test that sets column 0 itself keeps its
    // own id.
    set2.emplace(0, std::to_string(id));
    // These columns cannot stay "0": that would point at map chip 0 in column 15 and slot 0 in
    // column 39, and column 33 would have a single entry, which the row refuses.
    return Line(game::BaseGameData::COLUMNS, {{1, "Kind"}, {2, "Title"}, {15, "-1"}, {33, "1&1"}, {39, "-1"}}, set2);
}

inline tfw::String ChipLine(int id, const std::map<int, std::string>& set) {
    std::map<int, std::string> set2 = set;
    set2.emplace(0, std::to_string(id));
    return Line(game::MapchipData::COLUMNS,
                {{1, "chip"}, {14, "-1"}, {24, "0&0&0&0"}, {27, "-1"}, {28, "-1"}, {30, "-1"}, {31, "-1"},
                 {32, "-1"}, {33, "-1"}, {39, "-1"}, {45, "-1"}},
                set2);
}

inline std::string Hex(const tfw::ByteArray& b) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (int32_t i = 0; i < b.Size(); ++i) {
        if (i) s += ' ';
        // The high half of the byte comes first: 0x4f gives "4", then "f".
        s += digits[b[i] >> 4];
        s += digits[b[i] & 15];
    }
    return s;
}

class GameDataTest : public ::testing::Test {
protected:
    // The members are built in the order of their declaration, so the tables and the store exist
    // before they are bound here. They are destroyed in reverse, which ends the binding before the
    // rows disappear.
    GameDataTest() : store_(store), tables_(Bound()) {}
    ~GameDataTest() override {
        // The destructor body runs while the members still live, so the class-wide pointers are
        // dropped before the rows they point to are freed.
        game::MapchipData::baseRoadMapchipData.clear();
        game::MapchipData::buildAreaMapchipData.clear();
        game::MapchipData::wallDatas.fill(nullptr);
        game::MapchipData::clerkUsePosMapchipData = nullptr;
        game::BaseGameData::SettingSpecialRows({});
        game::BaseGameData::develItemList.clear();
        game::EventData::LoadStringTable(tfw::String());
        game::HscData::COSTMODE = game::HscData::COSTMODE_HEART;
        game::HscData::HSC_COMMENTINDEX = 0;
    }

    // The size is read before the row is appended, so the first kind gets id 0. Rows are held by
    // pointer, so references to them survive later additions.
    void AddKind(const std::map<int, std::string>& set) {
        kinds.push_back(std::make_unique<game::BaseGameData>(
            game::TableRow(u"tenantData.txt", static_cast<int32_t>(kinds.size()),
                           KindLine(static_cast<int>(kinds.size()), set))));
    }
    void AddChip(const std::map<int, std::string>& set) {
        chips.push_back(std::make_unique<game::MapchipData>(
            game::TableRow(u"mapchip_main.txt", static_cast<int32_t>(chips.size()),
                           ChipLine(static_cast<int>(chips.size()), set))));
    }
    // The line is passed on as it stands, so the caller has to write the id that fits the
    // position.
    void AddHsc(const std::string& line) {
        hsc.push_back(std::make_unique<game::HscData>(game::TableRow(tfw::String::FromUtf8(line))));
    }

    game::RowList<game::BaseGameData> kinds;
    game::RowList<game::MapchipData> chips;
    game::RowList<game::HscData> hsc;
    game::PlainStoreLinks store;

private:
    // The tables are bound by address, not copied, so rows added during the test are visible at
    // once.
    game::GameTables Bound() {
        game::GameTables t;
        t.baseGameData_ = &kinds;
        t.mapchipData_ = &chips;
        t.hscData_ = &hsc;
        return t;
    }
    game::ScopedStoreLinks store_;
    game::ScopedGameTables tables_;
};

/// Records what map-chip drawing does, one line per frame drawn or entry queued.
class RecordingDrawTarget : public game::MapchipDrawTarget {
public:
    // Binds itself as the drawing target and stays bound until it is destroyed.
    RecordingDrawTarget() : scope_(*this) {}
    void DrawFrame(tfw::ui::Graphics&, int32_t seb, int32_t frame, int32_t x, int32_t y) override {
        lines.push_back("draw seb " + std::to_string(seb) + " frame " + std::to_string(frame) + " at " +
                        std::to_string(x) + "," + std::to_string(y));
    }
    void InsertGameObject(const game::MapObjectEntry& e) override {
        lines.push_back("queue kind " + std::to_string(e.kind) + " depth " + std::to_string(e.depth) + " img " +
                        std::to_string(e.img) + " seb " + std::to_string(e.seb) + " frame " +
                        std::to_string(e.frame) + " at " + std::to_string(e.x) + "," + std::to_string(e.y) +
                        (e.dark ? " dark" : ""));
    }
    /// The lines recorded since the last call, joined by "\n".
    std::string Take() {
        // Emptying the list means that each check sees only what was drawn since the one before.
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        lines.clear();
        return s;
    }
    std::vector<std::string> lines;

private:
    game::ScopedMapchipDrawTarget scope_;
};

}  // namespace gamedatatest
