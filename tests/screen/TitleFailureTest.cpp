// The title's ways into a game when they fail, on the booted content pack: a damaged save record
// and a new game whose map cannot be built each show their notice and leave nothing behind (no
// game, no machines, people or map, the system save and the records as they were), and the title
// goes on working: the same slot then starts or continues.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/Exception.h"
#include "core/RecordStore.h"
#include "screen/GameForm.h"
#include "core/Storage.h"
#include "shell/AppDataSaveHarness.h"
#include "shell/ShellHooks.h"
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

TEST_F(TitleFailureTest, ADamagedRecordShowsTheLoadFailureGoesAsideAndTheSlotStillContinues) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    SaveAPlayedGame(0, "First");
    ExpectNoGame();
    const std::vector<uint8_t> good = ReadFile(RecordFile(AppData::RSSYS_SAVE1));
    ASSERT_GT(good.size(), 16u);
    const auto records = RecordFile(AppData::RSSYS_SAVE1).parent_path();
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
    int32_t aside = 0;
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        // The slot listed from its good record, then the record damaged under it.
        WriteFile(RecordFile(AppData::RSSYS_SAVE1), good);
        Data().RefreshSlotStamps();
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
        // The damaged record is kept aside for the support screen and the slot no longer offers
        // it; the other records, the running slot and the other stamps are as they were.
        char name[16];
        std::snprintf(name, sizeof name, "bad-%04d", ++aside);
        EXPECT_EQ(ReadFile(records / name), d.bytes);
        EXPECT_FALSE(RecordFileExists(AppData::RSSYS_SAVE1));
        EXPECT_EQ(Data().SlotDate(0, false), -1);
        Kept expected = before;
        expected.files[AppData::RSSYS_SAVE1].clear();
        expected.stamps[0] = -1;
        Kept now = Now();
        now.systemSave = expected.systemSave;  // the cleared stamp is written
        now.files[AppData::RSSYS_SYSSAVE] = expected.files[AppData::RSSYS_SYSSAVE];
        EXPECT_EQ(now.files, expected.files) << "a record changed";
        EXPECT_EQ(now.stamps, expected.stamps);
        EXPECT_EQ(now.currentSlot, expected.currentSlot);
        EXPECT_EQ(now.currentInSystem, expected.currentInSystem);
    }

    // The record mended and listed again at the next start, the same slot continues its store.
    WriteFile(RecordFile(AppData::RSSYS_SAVE1), good);
    ASSERT_TRUE(Data().LoadSystem());
    EXPECT_NE(Data().SlotDate(0, false), -1);
    Key(key::Return);
    Key(key::Return);
    ASSERT_TRUE(GameScreenUp());
    ASSERT_TRUE(Data().save_);
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String("First"));
    EXPECT_GT(game::UserData::GetInstance()->gameMachineList_.Size(), 0);
}

TEST_F(TitleFailureTest, ALoadWhoseScreenRebuildFailsLeavesNoGameAndKeepsTheRecord) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    SaveAPlayedGame(0, "First");
    const Kept before = Now();
    // The rebuild after the swap throws: the load reports it and nothing of the game is left.
    const auto real = game::ShellHooks::GameReplaced;
    game::ShellHooks::GameReplaced = [](AppData&, bool) { throw tfw::InvalidOperationException(String(u"no screen")); };
    const game::GameLoadStatus status = Data().LoadGame(0, false);
    game::ShellHooks::GameReplaced = real;
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("no screen"), std::string::npos) << status.error;
    ExpectNoGame();
    EXPECT_TRUE(Now() == before) << "a failure that is not the record's own changed the saves";
    EXPECT_TRUE(Data().LoadGame(0, false));
}

TEST_F(TitleFailureTest, AnAutosaveThatCannotBeWrittenIsToldInADialogLoggedAndTheGameGoesOn) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    ChooseNewGame("Shop");
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 60));
    CloseScriptWindows();
    // A month end with an autosave already written, then the next one into a full disk.
    auto& ints = *Data().save_->ints;
    auto toMonthEnd = [&] {
        ints.at(AppData::SAVEI_WEEK) = 3;
        ints.at(AppData::SAVEI_TIME) = game::GameForm::WEEK_TIME - 27;
    };
    toMonthEnd();
    // Played as a player would: the store's windows read and closed as they come.
    auto playUntil = [&](auto done) {
        for (int i = 0; i < 300 && !done(); ++i) PlayFrame();
        return done();
    };
    ASSERT_TRUE(playUntil([&] { return Data().SlotDate(0, true) != -1; }));
    const std::vector<uint8_t> lastGood = ReadFile(RecordFile(AppData::RSSYS_AUTO1));
    const int32_t month = ints.at(AppData::SAVEI_MONTH);
    toMonthEnd();
    tfw::Storage::SetWriteProbeForTest([](size_t, size_t) { throw tfw::IOException(String(u"the disk is full")); });
    // The player reads that the folder cannot be written; the exception goes to the error log.
    const std::string plain =
        "セーブできませんでした。\n保存先のフォルダに書き込めません。\n前回のセーブはそのまま残っています。";
    ASSERT_TRUE(playUntil([&] { return TopDialog() != nullptr; }));
    const std::string text = TopDialog()->text_.ToUtf8();
    EXPECT_EQ(text.find("disk is full"), std::string::npos) << text;
    EXPECT_TRUE(ConfirmDialog(plain)) << text;
    tfw::Storage::SetWriteProbeForTest(nullptr);
    // The log has it, the last good autosave stays, and the month went on.
    EXPECT_NE(Data().sysSave_->strs->at(AppData::SYSSAVES_ERROR).ToUtf8().find("disk is full"), std::string::npos);
    EXPECT_EQ(ReadFile(RecordFile(AppData::RSSYS_AUTO1)), lastGood);
    EXPECT_EQ(ints.at(AppData::SAVEI_MONTH), (month + 1) % 12);
    EXPECT_TRUE(GameScreenUp());
    // A save once the disk has room works, and takes the log along.
    Data().SaveGame(false);
    AppData reader;
    ASSERT_TRUE(reader.LoadSystem());
    EXPECT_NE((*reader.sysSave_->strs)[AppData::SYSSAVES_ERROR].ToUtf8().find("disk is full"), std::string::npos);
}

TEST_F(TitleFailureTest, AStoreNameThatDidNotComeThroughThePanelKeepsItsLimits) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    // A name as a script's answer may bring it: sixteen characters, one the panel forbids.
    Data().NewGame(0, String(u"ABCDEFGHIJKLMN/OP"));
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String(u"ABCDEFGHIJKLMN"));
    // A save written elsewhere with a longer name loads with the name cut to the limit.
    game::RunStorePasses(10);
    Data().save_->strs->at(AppData::SAVES_NAME) = String(u"ながいながいおみせのなまえ");
    Data().SaveGame(false);
    Data().save_.reset();
    game::BindGameWorld(Data());
    ASSERT_TRUE(Data().LoadGame(0, false));
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String(u"ながいながいお"));
}

TEST_F(TitleFailureTest, TheStartListsEverySlotFromItsRecordWhenTheSystemSaveIsLostOrBehind) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    SaveAPlayedGame(0, "First");
    SaveAPlayedGame(1, "Second");
    const int32_t first = Data().SlotDate(0, false), second = Data().SlotDate(1, false);
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);

    // A damaged system save is set aside; both games stay listed, as their records say.
    std::vector<uint8_t> system = ReadFile(RecordFile(AppData::RSSYS_SYSSAVE));
    system[system.size() / 2] ^= 0x5a;
    WriteFile(RecordFile(AppData::RSSYS_SYSSAVE), system);
    ASSERT_TRUE(Data().LoadSystem());
    EXPECT_TRUE(std::filesystem::exists(RecordFile(AppData::RSSYS_SYSSAVE).parent_path() / AppData::kBadSystemSaveName));
    EXPECT_EQ(Data().SlotDate(0, false), first);
    EXPECT_EQ(Data().SlotDate(1, false), second);
    EXPECT_EQ(Data().sysSave_->strs->at(AppData::SYSSAVES_SAVE1_NAME + 1), String("Second"));
    EXPECT_EQ(Data().SlotDate(0, true), -1);  // no autosave was written

    // A stamp one save behind its record (a kill between the two writes) follows the record.
    Data().sysSave_->ints->at(AppData::SYSSAVEI_SAVE1_DATE) = first - 1;
    Data().sysSave_->strs->at(AppData::SYSSAVES_SAVE1_MONEY) = String("1");
    ASSERT_TRUE(Data().SaveSystem());
    ASSERT_TRUE(Data().LoadSystem());
    EXPECT_EQ(Data().SlotDate(0, false), first);
    EXPECT_NE(Data().sysSave_->strs->at(AppData::SYSSAVES_SAVE1_MONEY), String("1"));
    // And it was written: a second start reads it as it is.
    AppData reader;
    ASSERT_TRUE(reader.LoadSystem());
    EXPECT_EQ(reader.SlotDate(0, false), first);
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
        Key(key::Return);
        TypeInNewGameWindow("Half Store");
        StartFromNewGameWindow();
        Frames(2);
    }
    EXPECT_TRUE(ConfirmDialog("ゲーム開始に失敗しました"));
    EXPECT_TRUE(TopIs(&Title()));
    EXPECT_EQ(Title().state_, TitleForm::STATE_SAVESLOT);
    ExpectNoGame();
    EXPECT_TRUE(Now() == before) << "the system save, a record, the running slot or a stamp changed";
    EXPECT_EQ(tfw::RecordStore::OpenRecordStore(0).ReadRecord(AppData::RSSYS_SAVE2).Length(), 0);

    // The same slot starts a game once its map can be built.
    Key(key::Return);
    TypeInNewGameWindow("Whole Store");
    StartFromNewGameWindow();
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 30));
    ASSERT_TRUE(Data().save_);
    EXPECT_EQ(Data().save_->strs->at(AppData::SAVES_NAME), String(u"Whole Store\b"));
    EXPECT_EQ(AppData::currentSaveSlot_, 1);
    EXPECT_GT(game::UserData::GetInstance()->gameMachineList_.Size(), 0);
    EXPECT_NE(AppData::SaveWorld()->CurrentMap(), nullptr);
}

}  // namespace
}  // namespace shelltest
