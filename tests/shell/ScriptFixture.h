/*
 * Lets a test run event scripts against state held in memory and then inspect what they did. The
 * set-up fills small tables with matching ids, binds their addresses as the current tables and
 * installs the window recorder and the fake world, keeping whatever was installed before. A test
 * then adds events, arranges people, machines or tiles, and reads the recorded windows, popups and
 * followed people. The bound and installed pointers lead into the fixture itself, so the tear-down
 * must replace them before the fixture is destroyed.
 */
#pragma once
// A game in progress for the event scripts: a game save, small tables bound as the current ones,
// a recording window sink and a fake world of people, machines and popups. Everything is put
// back at the end (store instance, string table, bound tables, sink, world).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/EventData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/ItemData.h"
#include "gamedata/TMData.h"
#include "shell/AppData.h"
#include "shell/ScriptWindows.h"
#include "shell/ScriptWorld.h"
#include "shell/SubFormBase.h"
#include "store/UserData.h"
#include "support/GameStateFixture.h"

namespace shelltest {

/// Keeps every window a script opens, in push order, and hands out a bare window for each.
class RecordingScriptWindows : public game::ScriptWindows {
public:
    // Both lists grow together, so opened[i] is the request that produced forms[i]. The recorder
    // shares ownership of each form, which keeps it alive for checks after the script has let go
    // of it.
    std::shared_ptr<game::SubFormBase> Open(const game::ScriptWindow& window) override {
        opened.push_back(window);
        forms.push_back(std::make_shared<game::SubFormBase>(window.type));
        return forms.back();
    }
    std::vector<game::ScriptWindow> opened;
    std::vector<std::shared_ptr<game::SubFormBase>> forms;
};

/// People, machines, map tiles and popups as plain lists.
class FakeScriptWorld : public game::ScriptWorld {
public:
    struct Person {
        bool aura;
        Address at;
    };
    struct Machine {
        int32_t state;
        int32_t baseGameDataId;
    };

    void AddPopupMessage(int32_t id, const tfw::String& text) override { popups.emplace_back(id, text); }
    int32_t HumanCount() const override { return static_cast<int32_t>(people.size()); }
    // A negative index turns into a huge size_t in the cast, so at() throws for it just as for one
    // past the end. The other indexed lookups here work the same way.
    bool IsAura(int32_t i) const override { return people.at(static_cast<size_t>(i)).aura; }
    Address HumanAddress(int32_t i) const override { return people.at(static_cast<size_t>(i)).at; }
    void FollowHuman(int32_t i) override { followed.push_back(i); }
    // A tile that was never listed gives nullopt, which a script can tell apart from a listed tile
    // whose flag is 0.
    std::optional<int32_t> CellTileFlag(int32_t x, int32_t y) const override {
        auto it = tiles.find({x, y});
        if (it == tiles.end()) return std::nullopt;
        return it->second;
    }
    int32_t MachineCount() const override {
        // Counts the calls, so a test can tell whether a script asked about the machines at all.
        ++machineQueries;
        return static_cast<int32_t>(machines.size());
    }
    int32_t MachineState(int32_t i) const override { return machines.at(static_cast<size_t>(i)).state; }
    int32_t MachineBaseGameDataId(int32_t i) const override {
        return machines.at(static_cast<size_t>(i)).baseGameDataId;
    }
    bool GameSettingLvInfo(int32_t type, int32_t which) const override {
        return lvInfo.at(static_cast<size_t>(type)).at(static_cast<size_t>(which));
    }

    std::vector<Person> people;
    std::vector<Machine> machines;
    std::map<std::pair<int32_t, int32_t>, int32_t> tiles;
    // Indexed by type (0 to 2), then by which (0 or 1); everything is false until a test sets it.
    std::array<std::array<bool, 2>, 3> lvInfo{};
    std::vector<std::pair<int32_t, tfw::String>> popups;
    std::vector<int32_t> followed;
    // Mutable because MachineCount is const yet has to count its own calls.
    mutable int32_t machineQueries = 0;
};

class ScriptFixture : public gametest::GameStateFixture {
protected:
    static constexpr int32_t kRows = 5;

    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        // Drops a store left over from earlier, so that no test starts on another one's state.
        game::UserData::DestroyInstance();
        // Copied before the test reads any script, so that TearDown can load the same strings
        // back.
        savedStrings_ = game::EventData::StringTable();
        app_.InitSystemSaveData();
        // The save image has to exist before the name is written below and before Money() or
        // SaveInt() is used, as they all reach through save_.
        app_.save_ = game::AppData::NewSaveImage();
        app_.save_->strs->at(game::AppData::SAVES_NAME) = tfw::String(u"Arcade");
        // Row i carries id i, so an id doubles as an index, and names end in the same number:
        // facility 3 is "Kind3", activity 3 is "Plan3".
        for (int32_t i = 0; i < kRows; ++i) {
            auto guest = std::make_unique<game::GuestData>();
            guest->id_ = i;
            guests_.push_back(std::move(guest));
            auto facility = std::make_unique<game::BaseGameData>();
            facility->id_ = i;
            facility->nameInitSet_ = tfw::String::FromUtf8("Kind" + std::to_string(i));
            facilities_.push_back(std::move(facility));
            auto item = std::make_unique<game::ItemData>();
            item->id_ = i;
            items_.push_back(std::move(item));
            auto activity = std::make_unique<game::ActivityData>();
            activity->id_ = i;
            activity->name_ = tfw::String::FromUtf8("Plan" + std::to_string(i));
            activities_.push_back(std::move(activity));
            auto tm = std::make_unique<game::TMData>();
            tm->id_ = i;
            tm->name_ = tfw::String::FromUtf8("Cup" + std::to_string(i));
            tms_.push_back(std::move(tm));
            auto hsc = std::make_unique<game::HscData>();
            hsc->id_ = i;
            hscs_.push_back(std::move(hsc));
            // Records of the talk table: name, speaker kind and index, no next record, one page.
            game::AppData::talks_.push_back(
                tfw::String::FromUtf8("talk" + std::to_string(i) + "\t0\t-1\t-1\ttalk" + std::to_string(i)));
            app_.newsTitles_.push_back(tfw::String::FromUtf8("news" + std::to_string(i)));
            app_.eventMsgs_.push_back(tfw::String::FromUtf8("notice" + std::to_string(i)));
        }
        game::GameTables t;
        t.guestData_ = &guests_;
        t.baseGameData_ = &facilities_;
        t.itemData_ = &items_;
        t.activityData_ = &activities_;
        t.tmData_ = &tms_;
        t.hscData_ = &hscs_;
        // The address of the list is bound, not its contents, so events added later by Event() are
        // seen without binding again.
        t.eventData_ = &app_.eventData_;
        tablesBefore_ = game::GameTables::Bind(t);
        windowsBefore_ = game::ScriptWindows::Install(&windows_);
        worldBefore_ = game::ScriptWorld::Install(&world_);
    }

    void TearDown() override {
        // Undone in the reverse order of SetUp, while the members those pointers refer to still
        // exist.
        game::ScriptWorld::Install(worldBefore_);
        game::ScriptWindows::Install(windowsBefore_);
        game::GameTables::Bind(tablesBefore_);
        tfw::String joined;
        // Rebuilds one text with a newline between entries: "a" and "b" give "a\nb". The first
        // entry gets no separator, which would otherwise put an empty string in front and shift
        // every index by one.
        for (size_t i = 0; i < savedStrings_.size(); ++i)
            joined = i ? joined + tfw::String(u"\n") + savedStrings_[i] : savedStrings_[i];
        game::EventData::LoadStringTable(joined);
        game::UserData::DestroyInstance();
        // A static member, so destroying the store instance does not reset it.
        game::UserData::save_storePopular_ = 0;
        gametest::GameStateFixture::TearDown();
    }

    /// Event `id` with its terms and actions in the table's text form.
    game::EventData& Event(int32_t id, const char16_t* terms, const char16_t* exec) {
        // Grows the table only when the id lies beyond its end: id 7 in an empty table makes eight
        // rows, of which 0 to 6 hold no event.
        if (app_.eventData_.size() <= static_cast<size_t>(id)) app_.eventData_.resize(static_cast<size_t>(id) + 1);
        auto row = std::make_unique<game::EventData>();
        row->id_ = id;
        row->termsScript_ = game::EventData::ReadScript(tfw::String(terms));
        row->execsScript_ = game::EventData::ReadScript(tfw::String(exec));
        // Using an id twice replaces the earlier event, so a reference returned for it before must
        // no longer be used.
        app_.eventData_[static_cast<size_t>(id)] = std::move(row);
        // Keeps one counter per event. Only the added counters start at 0; those already there
        // keep their values.
        app_.eventNum_.resize(app_.eventData_.size(), 0);
        return *app_.eventData_[static_cast<size_t>(id)];
    }
    // Parses a script without putting it in the event table, for tests that need no event row.
    static game::Script S(const char16_t* text) { return game::EventData::ReadScript(tfw::String(text)); }

    int64_t& Money() { return app_.save_->lngs->at(game::AppData::SAVEL_MONEY); }
    int32_t& SaveInt(int32_t index) { return app_.save_->ints->at(static_cast<size_t>(index)); }
    // Looks the instance up on each call, so a store replaced during a test is not missed.
    game::UserData& Store() { return *game::UserData::GetInstance(); }

    game::AppData app_;
    RecordingScriptWindows windows_;
    FakeScriptWorld world_;
    game::RowList<game::GuestData> guests_;
    game::RowList<game::BaseGameData> facilities_;
    game::RowList<game::ItemData> items_;
    game::RowList<game::ActivityData> activities_;
    game::RowList<game::TMData> tms_;
    game::RowList<game::HscData> hscs_;

private:
    std::vector<tfw::String> savedStrings_;
    game::GameTables tablesBefore_;
    game::ScriptWindows* windowsBefore_ = nullptr;
    game::ScriptWorld* worldBefore_ = nullptr;
};

}  // namespace shelltest
