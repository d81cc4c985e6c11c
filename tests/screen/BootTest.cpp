// The boot on the headless host with the built content pack: the hand-over to the title with the
// full progress count, the version raise, the event table by id, and the failures of a missing
// table, text or pack, each ending in one dialog and a clean end of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/Encrypter.h"
#include "core/JarInflater.h"
#include "core/JarWriter.h"
#include "core/RecordStore.h"
#include "gamedata/EventData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/SpCornerData.h"
#include "gamedata/TableRow.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "resources/ResourceManager.h"
#include "resources/SoundBase.h"
#include "resources/SoundPlayer.h"
#include "screen/BootForm.h"
#include "screen/TitleForm.h"
#include "services/DisplayMetrics.h"
#include "services/TovraPlugin.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/Main.h"
#include "shell/MyConfig.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;
using game::AppData;
using game::BootForm;
using game::FormManager;
using tfw::String;

// Both loop tests copy this tree into root_ again after each round, so what one case deletes or
// rewrites there neither reaches the next case nor touches the built assets.
const fs::path kBuiltAssets = fs::path(ARCADE_BINARY_DIR) / "apps" / "arcade" / "assets";

class BootTest : public gametest::HeadlessGameFixture {
protected:
    // The first test derives its meter row from the same 280, so the two have to change together.
    void Start() { StartEngine(280, false); }
    /// Frames until the program ends or `done` holds, at most `limit`; false once it ended.
    template <class Done>
    bool RunUntil(Done done, int limit = 2000) {
        // The end of the program is checked before `done`, so a state first reached on the ending
        // frame is not seen by the predicate and the result is false.
        for (int i = 0; i < limit; ++i) {
            if (!engine->RunFrame()) return false;
            if (done()) return true;
        }
        // ADD_FAILURE does not stop the test. The true returned after it lets an ASSERT_TRUE
        // caller carry on with the failure recorded, and makes an EXPECT_FALSE caller fail as
        // well.
        ADD_FAILURE() << "no end after " << limit << " frames";
        return true;
    }
    // Looked up anew on each call because the loop tests restart the program. The tests also read
    // the form after it has left the stack, so it has to outlive its removal.
    BootForm& Boot() { return *AppData::GetInstance()->frmBoot_; }
    // Counts over the whole log since it was last cleared. A test that starts the program several
    // times must clear the log between rounds or earlier dialogs are added in.
    int Dialogs() const {
        int n = 0;
        for (const std::string& l : log)
            if (l.find("dialog 0 ") != std::string::npos) ++n;
        return n;
    }
    /// Rewrites the packaged master-data archive without `entry` (or with it replaced by `text`).
    void EditXls(const std::string& entry, const std::string* text = nullptr) {
        // Decodes, unpacks, copies entry by entry, then packs and encodes with the same key, so
        // the boot can open the result and stumbles only over the changed entry. Call it before
        // the frames that load the tables.
        const fs::path file = root_ / "assets" / "Data" / "xls.dat";
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        tfw::ByteArray bytes = tfw::ByteArray::CopyOf(std::span<const uint8_t>(raw));
        tfw::Encrypter::Decode(bytes, game::MyConfig::RecordKey());
        tfw::JarInflater jar(bytes);
        tfw::JarWriter out;
        const std::vector<String> names = jar.GetFiles().value();
        for (const String& name : names) {
            // A name that matches no entry raises no error here: the archive is written back with
            // all its entries, and the mistake shows only when the boot succeeds.
            if (name.ToUtf8() == entry) {
                if (text != nullptr)
                    out.Add(name, std::span(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
                // Reached with or without a replacement. A replaced entry keeps its place in the
                // order, while a dropped one is simply not added.
                continue;
            }
            const tfw::ByteArray data = jar.GetData(name);
            out.Add(name, data.Span());
        }
        tfw::ByteArray packed = out.ToByteArray();
        tfw::Encrypter::Encode(packed, game::MyConfig::RecordKey());
        WriteFile(file, std::vector<uint8_t>(packed.Span().begin(), packed.Span().end()));
    }

};

TEST_F(BootTest, TheContentPackBootsToTheTitleWithTheFullProgressCount) {
    Start();
    FormManager* fm = FormManager::GetInstance();
    // The meter's width on the frames drawn with every step done: 32 x 88 / 35 = 80 pixels.
    const int32_t barY = 280 - 163;
    std::vector<int32_t> fullWidths;
    // The predicate runs after the frame is drawn, so the count may have become full after the
    // picture was made. Only when the previous frame already ended full is this picture known to
    // show the full meter.
    bool fullBefore = false;
    ASSERT_TRUE(RunUntil([&] {
        const bool full = Boot().State() == BootForm::STATE_LOAD && Boot().LoadCnt() == BootForm::LOAD_STEPS;
        if (fullBefore && full) {
            int32_t width = 0;
            // Measures the run of meter-coloured pixels from x = 78. The bound of 240 - 78 = 162
            // keeps the read inside the 240-pixel row even if the colour never stops.
            while (width < 240 - 78 && engine->Framebuffer().At(78 + width, barY) == host::Color32{255, 217, 0, 255})
                ++width;
            fullWidths.push_back(width);
            EXPECT_EQ(engine->Framebuffer().At(78, barY + 5), (host::Color32{255, 79, 0, 255}));
        }
        fullBefore = full;
        return fm->GetTopForm() == AppData::GetInstance()->frmTitle_;
    }));
    // Without this check a run that caught no full frame would pass, since the width loop below
    // would have nothing to compare.
    EXPECT_FALSE(fullWidths.empty()) << "the pause after loading waits for the UI thread's frames";
    for (int32_t width : fullWidths)
        EXPECT_EQ(width, 80);
    AppData* data = AppData::GetInstance();
    EXPECT_EQ(Boot().State(), BootForm::STATE_FINISH);
    // The count ends at 32 of 35, which is why the full meter measures 80 pixels and not 88.
    EXPECT_EQ(Boot().LoadCnt(), 32);
    EXPECT_EQ(Boot().LoadMax(), 35);
    EXPECT_FALSE(Boot().Loading());
    EXPECT_EQ(fm->GetFormsNum(), 1);
    EXPECT_FALSE(Boot().resLoad_);  // released when the boot form was finished

    // Tables, texts and the event table are in place and the rows look each other up.
    EXPECT_FALSE(data->tmData_.empty());
    EXPECT_FALSE(data->guestData_.empty());
    EXPECT_FALSE(data->spCornerData_.empty());
    EXPECT_FALSE(data->itemData_.empty());
    // Compares addresses: the lookup has to point at the table held by AppData itself, not at a
    // copy of it.
    EXPECT_EQ(game::GameTables::Current().guestData_, &data->guestData_);
    EXPECT_FALSE(data->eventData_.empty());
    // The index is the event id. Ids without a row leave a null slot, which is skipped here.
    for (size_t i = 0; i < data->eventData_.size(); ++i) {
        if (data->eventData_[i]) {
            EXPECT_EQ(data->eventData_[i]->id_, static_cast<int32_t>(i));
        }
    }
    EXPECT_FALSE(AppData::talks_.empty());
    EXPECT_FALSE(data->manualTexts_.empty());
    EXPECT_FALSE(data->eventMsgs_.empty());
    // Fatal because element 0 is read below. The three news lists are parallel, one entry per
    // record, so their sizes must agree.
    ASSERT_FALSE(data->newsTypes_.empty());
    EXPECT_EQ(data->newsTypes_.size(), data->newsTitles_.size());
    EXPECT_EQ(data->newsTypes_.size(), data->newsTexts_.size());
    EXPECT_EQ(data->newsTitles_[0], String(u"開店"));

    // Eleven packs on their holders, the title pack on the title form, the sound pack's types.
    for (auto* pack : {&data->resCom_, &data->resMapChip_, &data->resEvent_, &data->resEffect_, &data->resHuman_,
                       &data->resHumanWoman_, &data->resClerk_, &data->resTovra_, &data->resTM_,
                       &data->resGameAnime_, &data->resSound_})
        EXPECT_TRUE(*pack && (*pack)->IsLoaded());
    // Fatal because the next line dereferences the pack.
    ASSERT_TRUE(data->frmTitle_->resTitle_);
    EXPECT_FALSE(data->frmTitle_->resTitle_->img.empty());
    for (int32_t i : AppData::BGM) EXPECT_EQ(data->resSound_->sound.at(static_cast<size_t>(i))->SoundType(), 0);
    for (int32_t i : AppData::SE) EXPECT_EQ(data->resSound_->sound.at(static_cast<size_t>(i))->SoundType(), 1);

    // The first run made the records; the default save has the current version.
    EXPECT_EQ(tfw::RecordStore::OpenRecordStore(0).GetNumRecords(), 4);
    EXPECT_EQ((*data->sysSave_->ints)[AppData::SYSSAVEI_VER], AppData::APPLI_VERSION);
    EXPECT_EQ(Dialogs(), 0);
}

TEST_F(BootTest, AnOlderSystemSaveIsRaisedToTheCurrentVersionAndANewerOneIsKept) {
    for (int32_t stored : {103, 90, 104, 105}) {
        Start();
        {
            // Written where the started program keeps its records, before its first frame.
            AppData writer;
            // A separate AppData writes the save and is destroyed at the end of this block, so the
            // boot has to find the version in the records.
            ASSERT_TRUE(writer.CreateSystemRecords());
            (*writer.sysSave_->ints)[AppData::SYSSAVEI_VER] = stored;
            ASSERT_TRUE(writer.SaveSystem());
        }
        FormManager* fm = FormManager::GetInstance();
        ASSERT_TRUE(RunUntil([&] { return fm->GetTopForm() == AppData::GetInstance()->frmTitle_; })) << stored;
        // A fresh object reads the records back, which proves that the raised version was saved
        // and not merely changed in the running program's memory.
        AppData reader;
        ASSERT_TRUE(reader.LoadSystem());
        // The maximum covers both directions: a lower stored version becomes APPLI_VERSION, an
        // equal or higher one stays as it was.
        EXPECT_EQ((*reader.sysSave_->ints)[AppData::SYSSAVEI_VER], std::max(stored, AppData::APPLI_VERSION))
            << stored;
        // Ends the round by hand, engine first, then main, then the user data singleton. The
        // qualified TearDown and SetUp run just the GameStateFixture part, so the assets have to
        // be copied in again afterwards.
        engine->Shutdown();
        engine.reset();
        main.reset();
        game::UserData::DestroyInstance();
        gametest::GameStateFixture::TearDown();
        gametest::GameStateFixture::SetUp();
        fs::copy(kBuiltAssets, root_ / "assets", fs::copy_options::recursive);
    }
}

TEST_F(BootTest, AMissingTableTextOrPackEndsInOneDialogAndAnEmptyFormStack) {
    struct Case {
        const char* name;
        // Run at the start of its own round, not when the table is built, so root_ is read at that
        // moment and names the folder then in use.
        std::function<void()> breakIt;
        const char* logged;  // the file the error log names
    };
    const std::string badNews = "0\tonly a title";
    // The first field is the id, so this row is refused for its -1.
    const std::string badEvent = "-1\tnegative\t0\t\t";
    // A talk record whose pages are missing, and one whose speaker is not a guest of the table.
    const std::string shortTalk = "hello\t0\t-1\t-1|bye\t0\t-1";
    // Records are split by | and fields by tabs. The third field is the speaker: -1 in record 0
    // passes, so the error has to name record 1 and its 9999.
    const std::string strangerTalk = "hello\t0\t-1\t-1\tpage|who\t1\t9999\t-1\tpage";
    const std::vector<Case> cases{
        {"item table", [&] { EditXls("item.txt"); }, "item.txt"},
        {"talk text", [&] { EditXls("talk.txt"); }, "talk.txt"},
        {"talk record without pages", [&] { EditXls("talk.txt", &shortTalk); },
         "record 0: a talk record needs at least one page"},
        {"talk speaker outside the guests", [&] { EditXls("talk.txt", &strangerTalk); },
         "record 1: speaker 9999 is not a row of the guest table"},
        {"news record", [&] { EditXls("news.txt", &badNews); }, "news.txt"},
        {"event table", [&] { EditXls("events.txt"); }, "events.txt"},
        {"negative event id", [&] { EditXls("events.txt", &badEvent); }, "events.txt"},
        {"master data", [&] { fs::remove(root_ / "assets" / "Data" / "xls.dat"); }, "xls.dat"},
        {"common pack", [&] { fs::remove(root_ / "assets" / "Data" / "common.dat"); }, "common.dat"},
        {"map-chip pack", [&] { fs::remove(root_ / "assets" / "Data" / "image.dat"); }, "image.dat"},
        {"sound pack",
         [&] {
             // The sound folder goes along with the pack file, and the log must still name
             // sound.dat.
             fs::remove(root_ / "assets" / "Data" / "sound.dat");
             fs::remove_all(root_ / "assets" / "Data" / "sound");
         },
         "sound.dat"},
    };
    for (const Case& c : cases) {
        c.breakIt();
        Start();
        // The predicate holds on the sixth frame seen in the error state. A program that stays
        // there makes RunUntil return true and the case fails; one that ends by then gives the
        // expected false.
        int errorFrames = 0;
        const bool running = RunUntil(
            [&] {
                if (Boot().State() == BootForm::STATE_ERROR) ++errorFrames;
                return errorFrames > 5;
            },
            2000);
        EXPECT_FALSE(running) << c.name << ": the program should have ended";
        EXPECT_EQ(Boot().State(), BootForm::STATE_ERROR) << c.name;
        EXPECT_EQ(Dialogs(), 1) << c.name;
        EXPECT_EQ(FormManager::GetInstance()->GetFormsNum(), 0) << c.name;
        EXPECT_NE(FormManager::GetInstance()->GetTopForm(), AppData::GetInstance()->frmTitle_) << c.name;
        const String& errors = (*AppData::GetInstance()->sysSave_->strs)[AppData::SYSSAVES_ERROR];
        EXPECT_NE(errors.ToUtf8().find(c.logged), std::string::npos) << c.name << ": " << errors.ToUtf8();
        EXPECT_TRUE(AppData::GetInstance()->tmData_.empty()) << c.name << ": nothing is kept of a failed load";
        engine->Shutdown();
        engine.reset();
        main.reset();
        // Keeps Dialogs() to one round; otherwise the second case would count two.
        log.clear();
        game::UserData::DestroyInstance();
        gametest::GameStateFixture::TearDown();
        gametest::GameStateFixture::SetUp();
        fs::copy(kBuiltAssets, root_ / "assets", fs::copy_options::recursive);
    }
}

TEST_F(BootTest, EndingTheProgramDuringLoadingStopsTheLoaderQuietly) {
    Start();
    // Three finished steps put the loader in the middle of its work when the forms are taken away.
    ASSERT_TRUE(RunUntil([&] { return Boot().State() == BootForm::STATE_LOAD && Boot().LoadCnt() >= 3; }));
    FormManager::GetInstance()->RemoveAllForms();
    // The predicate never holds, so false can only mean that the program ended within 200 frames.
    EXPECT_FALSE(RunUntil([] { return false; }, 200));
    EXPECT_FALSE(Boot().Loading());
    EXPECT_EQ(Dialogs(), 0);
    EXPECT_EQ((*AppData::GetInstance()->sysSave_->strs)[AppData::SYSSAVES_ERROR], String(u""));
}

TEST_F(BootTest, AMissingLoadingPackFailsTheFirstFrame) {
    fs::remove(root_ / "assets" / "Data" / "load.dat");
    Start();
    EXPECT_FALSE(RunUntil([] { return false; }, 20));
    EXPECT_EQ(Dialogs(), 1);
    EXPECT_FALSE(Boot().Loading());
}

// Builds a row of the same five-field shape as an events.txt record, with only the id varying.
std::unique_ptr<game::EventData> Event(int32_t id) {
    return std::make_unique<game::EventData>(
        game::TableRow(String::FromUtf8(std::to_string(id) + "\tevent\t0\t\t")));
}

TEST(AdjustDataList, EventRowsByIdWithGapsAndRefusedIds) {
    struct Case {
        const char* name;
        std::vector<int32_t> ids;
        // An empty list can stand for a refusal because even an input without rows yields one
        // slot.
        std::vector<int32_t> slots;  // the id in each slot, -1 for a gap; empty when refused
    };
    // The result has highest id + 1 slots: ids 0, 2, 5 give six, with gaps at 1, 3 and 4. Input
    // order does not matter, but a repeated or negative id is refused.
    const std::vector<Case> cases{
        {"gaps", {0, 2, 5}, {0, -1, 2, -1, -1, 5}},
        {"out of order", {3, 1}, {-1, 1, -1, 3}},
        {"empty", {}, {-1}},
        {"only zero", {0}, {0}},
        {"duplicate", {0, 2, 2}, {}},
        {"negative", {1, -1}, {}},
    };
    for (const Case& c : cases) {
        game::RowList<game::EventData> rows;
        for (int32_t id : c.ids)
            rows.push_back(Event(id));
        if (c.slots.empty()) {
            EXPECT_THROW(AppData::AdjustDataList(std::move(rows), AppData::ADJUST_EVENT), tfw::Exception) << c.name;
            continue;
        }
        const auto byId = AppData::AdjustDataList(std::move(rows), AppData::ADJUST_EVENT);
        // Fatal because the loop indexes c.slots by the size of the result.
        ASSERT_EQ(byId.size(), c.slots.size()) << c.name;
        for (size_t i = 0; i < byId.size(); ++i)
            EXPECT_EQ(byId[i] ? byId[i]->id_ : -1, c.slots[i]) << c.name << " slot " << i;
    }
    // An unknown kind is refused even when there are no rows to arrange.
    EXPECT_THROW(AppData::AdjustDataList({}, 2), tfw::ArgumentOutOfRangeException);
}

TEST(SpCornerRows, DuplicateMachineSetsAreReportedInBothOrders) {
    // 3&3&4 and 4&3&3 match because order is ignored, while 3&4 does not because repeats count.
    // The one match is reported from each side, as {0, 1} and {1, 0}.
    game::RowList<game::SpCornerData> rows;
    for (const char* line : {"0\ta\t3&3&4\t1\t2\tx\t1", "1\tb\t4&3&3\t1\t2\tx\t0", "2\tc\t3&4\t1\t2\tx\t0"})
        rows.push_back(std::make_unique<game::SpCornerData>(game::TableRow(String::FromUtf8(line))));
    const auto pairs = game::SpCornerData::ChOverLapData(rows);
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}}));
    // The comparison must leave the row's own list in its written order.
    EXPECT_EQ(rows[1]->tenantList_, (std::vector<int32_t>{4, 3, 3}));
    EXPECT_EQ(rows[0]->efValue2_, 2);
}

}  // namespace
}  // namespace shelltest
