// A store's first year in the running game on the headless host with the content pack, played by
// keys: boot, title, a new game in an empty slot, one game machine placed through the build
// window, then twelve months at the fast game speed with every window over the screen read and
// closed as a player would. The calendar reaches the next year, the money moved by the machines'
// income and the upkeep, guests came and played the new machine, the month end wrote its
// autosave and the guide events ran once each. A second run from an empty data folder ends on the
// same game image and the same frame; a save of the final store loads and saves to the same bytes.
// The frames before the settling ones at the end go undrawn (the rasteriser drops their pixels,
// all else runs), unless screenshots are asked for.

#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include "host/Rasterizer.h"
#include "screen/GameFormBuildPlayFixture.h"
#include "support/StoreState.h"
#include "windows/SubForm.h"

namespace shelltest {
namespace {

using game::AppData;
using game::UserData;
using Address = std::array<int32_t, 2>;
using BGD = game::BaseGameData;
namespace key = host::key;

/// The guide events of the content pack, run by their terms (ids 173 to 180); the savings one
/// needs money the first year may not reach.
constexpr int32_t kGuideFirst = 173, kGuideLast = 180, kGuideSavings = 175;

struct YearEnd {
    std::vector<uint8_t> image, screen;
};

class FirstYearTest : public gameformtest::BuildPlayFixture {
protected:
    void TearDown() override {
        host::Rasterizer::SetDiscardAll(false);
        gameformtest::BuildPlayFixture::TearDown();
    }
    /// Pixels are drawn from here on (always when screenshots are written).
    static void Drawing(bool on) { host::Rasterizer::SetDiscardAll(!on && std::getenv("ARCADE_SHOT_DIR") == nullptr); }
    int32_t SaveInt(int32_t index) { return Data().save_->ints->at(static_cast<size_t>(index)); }
    int32_t Count(int32_t id) const {
        const auto& n = Data().eventNum_;
        return static_cast<size_t>(id) < n.size() ? n[static_cast<size_t>(id)] : 0;
    }
    std::string Where() {
        std::ostringstream s;
        s << "frame " << frame_ << ", year " << SaveInt(AppData::SAVEI_YEAR) << " month "
          << SaveInt(AppData::SAVEI_MONTH) << " week " << SaveInt(AppData::SAVEI_WEEK) << " time "
          << SaveInt(AppData::SAVEI_TIME) << ", screen state " << Screen().state_;
        return s.str();
    }

    /// One frame of a player: the game screen runs; a window standing over it is read and closed
    /// with select, and with the back key when select does not close it. False when a window
    /// stays up through both.
    bool PlayerFrame() {
        ++frame_;
        tfw::FormBase* top = Top();
        if (top == Data().frmGame_.get()) {
            stuck_ = 0;
            engine->RunFrame();
            return true;
        }
        if (top == nullptr) {
            ADD_FAILURE() << "no form at " << Where();
            return false;
        }
        if (stuck_ == 0) {
            ++windows_[typeid(*top).name()];
            // A talk told twice in one week (two tables naming the same piece) is a fault.
            if (const auto* talk = dynamic_cast<const game::SubForm*>(top);
                talk != nullptr && talk->type_ == game::SubForm::TYPE_TALK) {
                std::string text;
                for (const tfw::String& page : talk->textAry_) text += page.ToUtf8() + "|";
                const int32_t week = SaveInt(AppData::SAVEI_YEAR) * 10000 + SaveInt(AppData::SAVEI_MONTH) * 100 +
                                     SaveInt(AppData::SAVEI_WEEK);
                if (!talksOfWeek_.emplace(week, text).second)
                    ADD_FAILURE() << "the talk \"" << text << "\" shows twice in week " << week;
            }
        }
        // A window the player keeps coming back to (a choice that opens a picker and returns) is
        // backed out of, as it is when it does not move on at all.
        auto& [seen, visits] = visits_[top];
        if (seen.expired()) {  // a new window at a freed one's place
            seen = game::FormManager::GetInstance()->GetTopForm();
            visits = 0;
        }
        ++visits;
        gametest::HeadlessGameFixture::Key(stuck_ < 4 && visits <= 6 ? key::Return : 'x');
        frame_ += 2;
        stuck_ = Top() == top ? stuck_ + 1 : 0;
        if (stuck_ > 12) {
            ADD_FAILURE() << typeid(*top).name() << " does not close at " << Where();
            return false;
        }
        return true;
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
            host::WritePng(std::filesystem::path(dir) / (name + ".png"), engine->Framebuffer());
    }

    /// The machine kind a new store can build and afford whose single cell fits: the first line of
    /// the build window that is a game machine.
    int32_t AffordableMachineTitle() {
        const auto& titles = game::UserData::GetInstance()->titles_;
        for (size_t i = 0; i < titles.size(); ++i) {
            const game::GameData* title = titles[i].get();
            if (title == nullptr) continue;
            const BGD& kind = Kind(title->baseGameDataId_);
            if (kind.state_ == 0 || !kind.Check(BGD::FLAG_BUILDABLE) || title->IsLocationTestGameData()) continue;
            if (kind.playInfo_ == BGD::PLAYINFO_GAMEMACHINE && kind.mapchipPattern_ == 0 && kind.buildCost_ <= Money())
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    YearEnd Run() {
        YearEnd end;
        frame_ = 0;
        windows_.clear();
        talksOfWeek_.clear();
        Drawing(false);
        BootToTitle();
        if (HasFatalFailure()) return end;
        ChooseNewGame("First Year");  // the first slot, empty: the new-game window
        if (!RunUntil([&] { return GameScreenUp(); }, 60)) return end;
        EXPECT_EQ(AppData::currentSaveSlot_, 0);
        const int32_t startYear = SaveInt(AppData::SAVEI_YEAR), startMonth = SaveInt(AppData::SAVEI_MONTH);
        const int64_t startMoney = Money();

        // The opening talk comes in the second week; once it is read, one machine is placed.
        while (Count(kGuideFirst) == 0 || !TopIs(Data().frmGame_.get()))
            if (frame_ > 1200 || !PlayerFrame()) break;
        EXPECT_EQ(Count(kGuideFirst), 1) << Where();
        const int32_t title = AffordableMachineTitle();
        if (title < 0) {
            ADD_FAILURE() << "no game machine to build for " << Money();
            return end;
        }
        const int32_t kind = game::UserData::GetInstance()->titles_.at(static_cast<size_t>(title))->baseGameDataId_;
        const Address at = FreeSpot(0);
        EXPECT_TRUE(WalkTo(at));
        ChooseInBuildWindow(title);
        if (HasFatalFailure()) return end;
        EXPECT_EQ(Screen().state_, game::GameForm::STATE_BUILD);
        const int64_t beforeBuild = Money();
        Key(key::Return);
        game::GameMachine* placed = MachineAt(at);
        if (placed == nullptr) {
            ADD_FAILURE() << "nothing placed at " << at[0] << "," << at[1] << " " << Where();
            return end;
        }
        const int32_t placedUid = placed->uid_;
        EXPECT_EQ(placed->baseGameDataId_, kind);
        EXPECT_EQ(Money(), beforeBuild - Kind(kind).buildCost_);
        Key('x');
        EXPECT_EQ(Screen().state_, game::GameForm::STATE_MAIN);
        Shot("year-placed");

        // Twelve months at the fast speed, the windows read and closed as they come.
        Data().frmGame_->SetTouchValue(game::MyFormBase::VALUE_GAMESPEED, 1);
        UserData& store = *UserData::GetInstance();
        auto findPlaced = [&]() -> game::GameMachine* {
            for (game::GameMachine* m : store.gameMachineList_.List())
                if (m != nullptr && m->uid_ == placedUid) return m;
            return nullptr;
        };
        // The records as they stood before the year end cleared them.
        decltype(store.records_) storeRecords{};
        decltype(placed->records_) machineRecords{};
        int32_t mostPeople = 0, monthsEnded = 0, lastMonth = startMonth;
        const int32_t extendAble = store.extendAbleNum_;
        const int32_t limit = 12 * 900 + frame_;
        while (!(SaveInt(AppData::SAVEI_YEAR) == startYear + 1 && SaveInt(AppData::SAVEI_MONTH) == startMonth)) {
            if (frame_ > limit) {
                ADD_FAILURE() << "the year did not end by " << Where();
                break;
            }
            if (SaveInt(AppData::SAVEI_YEAR) == startYear) {
                storeRecords = store.records_;
                if (game::GameMachine* m = findPlaced()) machineRecords = m->records_;
            }
            if (!PlayerFrame()) break;
            mostPeople = std::max(mostPeople, AppData::SaveWorld()->People().HumanListCount());
            if (SaveInt(AppData::SAVEI_MONTH) != lastMonth) {
                lastMonth = SaveInt(AppData::SAVEI_MONTH);
                ++monthsEnded;
                Shot("year-month" + std::to_string(monthsEnded));
            }
        }
        if (HasFailure()) return end;
        // Settle: a few frames more, windows closed, back on the running screen, drawn.
        Drawing(true);
        for (int i = 0; i < 60 || !TopIs(Data().frmGame_.get()); ++i)
            if (i > 200 || !PlayerFrame()) break;
        EXPECT_TRUE(TopIs(Data().frmGame_.get())) << Where();
        Shot("year-end");

        // The calendar: a year on, at the month it started.
        EXPECT_EQ(monthsEnded, 12);
        EXPECT_EQ(SaveInt(AppData::SAVEI_YEAR), startYear + 1);
        EXPECT_EQ(SaveInt(AppData::SAVEI_MONTH), startMonth);
        // Money: the machines earned in some month, the upkeep was paid, the total moved.
        bool earned = false, paid = false;
        for (const auto& month : storeRecords) {
            earned = earned || month[UserData::RECORD_ID_GAMEMACHINE][0] > 0;
            paid = paid || month[UserData::RECORD_ID_GAMEMACHINE][1] > 0;
        }
        EXPECT_TRUE(earned) << "no machine income recorded in the year";
        EXPECT_TRUE(paid) << "no machine upkeep recorded in the year";
        EXPECT_NE(Money(), startMoney);
        // Guests came and played the new machine.
        EXPECT_GT(mostPeople, 0);
        game::GameMachine* after = findPlaced();
        EXPECT_NE(after, nullptr) << "the placed machine is gone";
        bool played = false;
        for (const auto& month : machineRecords) played = played || month[0] > 0;
        EXPECT_TRUE(played) << "the placed machine earned nothing before the year end";
        if (after != nullptr) {
            EXPECT_GT(after->recordsTotal_, 0);
            // The year end cleared last year's months (the new year has not reached them); the
            // total stays.
            for (int32_t m = startMonth + 1; m < 12; ++m) EXPECT_EQ(after->records_.at(static_cast<size_t>(m))[0], 0) << m;
        }
        // The month end's autosave of the last month.
        EXPECT_TRUE(RecordFileExists(AppData::RSSYS_AUTO1));
        EXPECT_EQ(Data().SlotDate(0, true),
                  SaveInt(AppData::SAVEI_YEAR) * 10000 + ((startMonth + 11) % 12) * 100 + 3);
        // The guide events ran once each (the savings one at most once).
        for (int32_t id = kGuideFirst; id <= kGuideLast; ++id) {
            if (id == kGuideSavings)
                EXPECT_LE(Count(id), 1) << id;
            else
                EXPECT_EQ(Count(id), 1) << id;
        }
        // Every event of the year ran at most once: the vacations of December and March once, and
        // the guide's store extension made one extension possible.
        for (size_t id = 0; id < Data().eventNum_.size(); ++id) EXPECT_LE(Data().eventNum_[id], 1) << "event " << id;
        EXPECT_EQ(Count(game::GameForm::EVENT_VACATION_DEC1), 1);
        EXPECT_EQ(Count(game::GameForm::EVENT_VACATION_MAR), 1);
        EXPECT_EQ(store.extendAbleNum_, extendAble + 1);
        int32_t windows = 0;
        for (const auto& [name, n] : windows_) windows += n;
        EXPECT_GE(windows, kGuideLast - kGuideFirst) << "the guide's talks were not all read";

        end.image = gametest::StoreState::Read().image;
        end.screen = gametest::HeadlessGameFixture::Screen();

        // Save, load, save: the same bytes.
        Data().SaveGame(false);
        const tfw::ByteArray first = tfw::RecordStore::OpenRecordStore(0).ReadRecord(AppData::RSSYS_SAVE1);
        EXPECT_GT(first.Length(), 0);
        const game::GameLoadStatus status = Data().LoadGame(0, false);
        EXPECT_TRUE(status) << status.error;
        Data().SaveGame(false);
        const tfw::ByteArray second = tfw::RecordStore::OpenRecordStore(0).ReadRecord(AppData::RSSYS_SAVE1);
        EXPECT_TRUE(first.Span().size() == second.Span().size() &&
                    std::equal(first.Span().begin(), first.Span().end(), second.Span().begin()))
            << "the save of the loaded year differs from the save loaded";
        EXPECT_TRUE(gametest::StoreState::Read().image == end.image);
        return end;
    }

    int32_t frame_ = 0, stuck_ = 0;
    std::map<std::string, int32_t> windows_;
    std::map<const tfw::FormBase*, std::pair<std::weak_ptr<tfw::FormBase>, int32_t>> visits_;
    std::set<std::pair<int32_t, std::string>> talksOfWeek_;
};

TEST_F(FirstYearTest, AStorePlaysItsFirstYearByKeysAndASecondRunEndsTheSame) {
    const YearEnd first = Run();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(first.image.empty());

    RestartFromEmptyFolder();
    const YearEnd second = Run();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(second.image == first.image) << "two runs of the same year end on different game images";
    EXPECT_TRUE(second.screen == first.screen) << "two runs of the same year end on different frames";
}

}  // namespace
}  // namespace shelltest
