// The title's ways into a game when they fail, on the booted content pack: a damaged save record
// and a new game whose map cannot be built each show their notice and leave nothing behind (no
// game, no machines, people or map, the system save and the records as they were), and the title
// goes on working: the same slot then starts or continues.
#include <gtest/gtest.h>

#include <vector>

#include "core/Exception.h"
#include "core/RecordStore.h"
#include "shell/AppDataSaveHarness.h"
#include "support/HeadlessGame.h"
#include "support/StoreState.h"

namespace shelltest {
namespace {

using game::AppData;
using game::TitleForm;
using tfw::String;
namespace key = host::key;

class TitleFailureTest : public gametest::HeadlessGameFixture {
protected:
    /// What a failed way into a game must leave as it was.
    struct Kept {
        std::vector<uint8_t> systemSave;
        /// The files of the system save and the four game records.
        std::vector<std::vector<uint8_t>> files;
        int32_t currentSlot = 0, currentInSystem = 0;
        std::vector<int32_t> stamps;
        bool operator==(const Kept&) const = default;
    };
    Kept Now() {
        Kept k;
        const tfw::ByteArray bytes = Data().sysSave_->ToByteArray();
        k.systemSave.assign(bytes.begin(), bytes.end());
        for (int32_t record = AppData::RSSYS_SYSSAVE; record <= AppData::RSSYS_AUTO2; ++record)
            k.files.push_back(RecordFileExists(record) ? ReadFile(RecordFile(record)) : std::vector<uint8_t>{});
        k.currentSlot = AppData::currentSaveSlot_;
        k.currentInSystem = Data().sysSave_->ints->at(AppData::SYSSAVEI_CURRENT_SAVE);
        for (int32_t slot : {0, 1})
            for (bool autosave : {false, true}) k.stamps.push_back(Data().SlotDate(slot, autosave));
        return k;
    }
    /// No game in memory and an empty live world, as at the title after the boot.
    void ExpectNoGame() {
        EXPECT_FALSE(Data().save_);
        EXPECT_EQ(game::UserData::GetInstance()->gameMachineList_.Size(), 0);
        ASSERT_NE(AppData::SaveWorld(), nullptr);
        EXPECT_EQ(AppData::SaveWorld()->People().HumanListCount(), 0);
        EXPECT_EQ(AppData::SaveWorld()->CurrentMap(), nullptr);
    }
    /// A game of the content pack played for a while and saved into the slot's manual record;
    /// then back to the title's state (no game, the world emptied as the boot empties it).
    void SaveAPlayedGame(int32_t slot, const char* name) {
        Data().NewGame(slot, String(name));
        game::RunStorePasses(600);
        Data().SaveGame(false);
        Data().save_.reset();
        game::BindGameWorld(Data());
    }
};

/// The build pass of the new game's map refuses every machine; everything else is the real world.
class RefusingBuilder : public game::MapBuilder {
public:
    explicit RefusingBuilder(game::MapBuilder& real) : real_(real) {}
    void ClearMachines() override { real_.ClearMachines(); }
    void BuildRoad(game::Map& map, int32_t x, int32_t y, const game::MapFacilityRow& road) override {
        real_.BuildRoad(map, x, y, road);
    }
    void BuildMachine(game::Map&, int32_t, int32_t, const game::MapFacilityRow&, int32_t) override {
        throw tfw::FormatException(String(u"no machine can stand here"));
    }

private:
    game::MapBuilder& real_;
};

class RefusingWorld : public gametest::GameWorldTap {
public:
    RefusingWorld() : gametest::GameWorldTap([](bool) {}), builder_(gametest::GameWorldTap::Builder()) {}
    game::MapBuilder& Builder() override { return builder_; }

private:
    RefusingBuilder builder_;
};

TEST_F(TitleFailureTest, ADamagedRecordShowsTheLoadFailureChangesNothingAndTheSlotStillContinues) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    SaveAPlayedGame(0, "First");
    ExpectNoGame();
    const std::vector<uint8_t> good = ReadFile(RecordFile(AppData::RSSYS_SAVE1));
    ASSERT_GT(good.size(), 16u);
    Key(key::Return);
    ASSERT_EQ(Title().state_, TitleForm::STATE_SAVESLOT);

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } damaged[] = {
        {"a few stray bytes", {1, 2, 3, 4, 5}},
        {"an empty record", {}},
        {"the first half", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}},
        {"all but the last byte", {good.begin(), good.end() - 1}},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        WriteFile(RecordFile(AppData::RSSYS_SAVE1), d.bytes);
        const Kept before = Now();
        Key(key::Return);  // the save menu over the stamped manual save
        ASSERT_TRUE(SaveMenuOnTop());
        Key(key::Return);  // "続きから"
        Frames(2);
        EXPECT_TRUE(ConfirmDialog("ロードに失敗しました"));
        EXPECT_TRUE(TopIs(&Title()));
        EXPECT_EQ(Title().state_, TitleForm::STATE_SAVESLOT);
        ExpectNoGame();
        EXPECT_TRUE(Now() == before) << "the system save, a record, the running slot or a stamp changed";
    }

    // The record mended, the same slot continues with its store.
    WriteFile(RecordFile(AppData::RSSYS_SAVE1), good);
    Key(key::Return);
    Key(key::Return);
    ASSERT_TRUE(GameScreenUp());
    ASSERT_TRUE(Data().save_);
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String("First"));
    EXPECT_GT(game::UserData::GetInstance()->gameMachineList_.Size(), 0);
}

TEST_F(TitleFailureTest, ANewGameThatCannotBeBuiltShowsItsNoticeLeavesNoHalfGameAndTheSlotStillStarts) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    Key(key::Return);
    Key(key::Left);  // slot 1, empty; slot 0 is the running one
    ASSERT_EQ(Title().selectSave_, 1);
    const Kept before = Now();
    {
        RefusingWorld refusing;
        Answer(1, "Half Store");
        Key(key::Return);
        Frames(2);
    }
    EXPECT_TRUE(ConfirmDialog("ゲーム開始に失敗しました"));
    EXPECT_TRUE(TopIs(&Title()));
    EXPECT_EQ(Title().state_, TitleForm::STATE_SAVESLOT);
    ExpectNoGame();
    EXPECT_TRUE(Now() == before) << "the system save, a record, the running slot or a stamp changed";
    EXPECT_EQ(tfw::RecordStore::OpenRecordStore(0).ReadRecord(AppData::RSSYS_SAVE2).Length(), 0);

    // The same slot starts a game once its map can be built.
    Answer(1, "Whole Store");
    Key(key::Return);
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 30));
    ASSERT_TRUE(Data().save_);
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String("Whole Store"));
    EXPECT_EQ(AppData::currentSaveSlot_, 1);
    EXPECT_GT(game::UserData::GetInstance()->gameMachineList_.Size(), 0);
    EXPECT_NE(AppData::SaveWorld()->CurrentMap(), nullptr);
}

}  // namespace
}  // namespace shelltest
