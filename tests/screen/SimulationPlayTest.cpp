// A game played by keys on the headless host and the simulation of the same game reach the same
// state: the same new game and seed, the windows over the game screen answered alike (select,
// the second soft key once select has not closed one), and the save images compared byte for
// byte, block by block, after a month. The played frames go undrawn (the rasteriser drops their
// pixels, all else runs).

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Property.h"
#include "host/Rasterizer.h"
#include "screen/Simulation.h"
#include "support/HeadlessGame.h"

namespace screentest {
namespace {

using game::AppData;
using game::Simulation;

constexpr int64_t kSeed = 7;
const tfw::String kStore(u"Simulation");

class SimulationPlayTest : public gametest::HeadlessGameFixture {
protected:
    void TearDown() override {
        host::Rasterizer::SetDiscardAll(false);
        gametest::HeadlessGameFixture::TearDown();
    }
    int32_t CalendarMonth() {
        const auto& ints = *Data().save_->ints;
        return ints.at(AppData::SAVEI_YEAR) * 12 + ints.at(AppData::SAVEI_MONTH);
    }
    /// One frame of the player the simulation stands for: a window on top (the game screen's
    /// own frames aside) gets a key press of three frames.
    void PlayerFrame() {
        if (keyStep_ == 0) {
            tfw::FormBase* top = Top();
            if (top != nullptr && top != Data().frmGame_.get() && top->GetProcessMode() == tfw::FormBase::kRunning) {
                auto& [seen, times] = answered_[top];
                if (seen.expired()) {
                    seen = game::FormManager::GetInstance()->GetTopForm();
                    times = 0;
                }
                const int32_t answered = ++times;
                if (answered > Simulation::ANSWERS_PER_WINDOW) {
                    game::FormManager::GetInstance()->Pop(top);
                } else {
                    key_ = answered <= Simulation::SELECTS_PER_WINDOW ? host::key::Return : 'x';
                    keyStep_ = 3;
                }
            }
        }
        if (keyStep_ == 3 || keyStep_ == 2) {
            host::HostEvent e;
            e.type = keyStep_ == 3 ? host::HostEventType::KeyDown : host::HostEventType::KeyUp;
            e.key = key_;
            feeder.Queue(e);
        }
        if (keyStep_ > 0) --keyStep_;
        engine->RunFrame();
    }
    /// The played game's save image after `months` months of the calendar.
    std::vector<uint8_t> Play(int32_t months) {
        BootToTitle();
        if (HasFatalFailure()) return {};
        host::Rasterizer::SetDiscardAll(true);
        Simulation::StartNewGame(Data(), kSeed, kStore);
        const int32_t start = CalendarMonth();
        for (int64_t frame = 0; CalendarMonth() - start < months; ++frame) {
            if (frame > int64_t{months} * 4 * Simulation::PASSES_PER_MONTH) {
                ADD_FAILURE() << "the played game did not reach its month";
                return {};
            }
            PlayerFrame();
        }
        tfw::Property image(*Data().save_);
        int32_t line = 0;
        game::GameSaveBlocks::Write(image, line);
        const tfw::ByteArray bytes = image.ToByteArray();
        return {bytes.Span().begin(), bytes.Span().end()};
    }
    /// The two images alike, block by block (a difference names its block).
    static void ExpectSameImage(const std::vector<uint8_t>& played, const std::vector<uint8_t>& simulated) {
        tfw::Property a, b;
        a.Load(tfw::ByteArray(played));
        b.Load(tfw::ByteArray(simulated));
        ASSERT_TRUE(a.ints && b.ints && a.bins && b.bins);
        EXPECT_EQ(*a.ints, *b.ints) << "the calendar and counters differ";
        EXPECT_EQ(*a.lngs, *b.lngs) << "the money differs";
        ASSERT_EQ(a.bins->size(), b.bins->size());
        for (size_t i = 0; i < a.bins->size(); ++i) {
            const auto x = (*a.bins)[i].Span(), y = (*b.bins)[i].Span();
            EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end())) << "save block " << i << " differs";
        }
        EXPECT_TRUE(played == simulated);
    }

    /// Plays `months`, then simulates them, and compares.
    void PlayAndSimulate(int32_t months) {
        const std::vector<uint8_t> played = Play(months);
        ASSERT_FALSE(played.empty());
        Stop();
        ResetStatics();

        Simulation sim({months, 0, kSeed, (root_ / "assets").string()});
        sim.Start();
        std::ostringstream lines;
        sim.Run(lines);
        // Events opened windows on the way, and the player answered them.
        EXPECT_GT(sim.Answers(), 0);
        EXPECT_EQ(sim.MonthsRun(), months);
        ExpectSameImage(played, sim.SaveImage());
    }

    int32_t keyStep_ = 0;
    int32_t key_ = 0;
    std::map<const tfw::FormBase*, std::pair<std::weak_ptr<tfw::FormBase>, int32_t>> answered_;
};

TEST_F(SimulationPlayTest, AMonthPlayedByKeysEndsInTheSimulatedMonthsSaveImage) {
    PlayAndSimulate(1);
}

// The year end, the tournaments and activities that a year brings, and the month-end autosaves.
TEST_F(SimulationPlayTest, AYearPlayedByKeysEndsInTheSimulatedYearsSaveImage) {
    PlayAndSimulate(12);
}

}  // namespace
}  // namespace screentest
