// The played tour's first months run the same whether the store's frames are drawn or run their
// logic only (as the tour runs them): the same seed and keys give the same actions at the same
// frames and the same save. Drawing may show the store's state; it may not steer it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Property.h"
#include "shell/AppDataSave.h"
#include "support/PlayedTour.h"

namespace windowtest {
namespace {

/// What one tour did: each action with its frame, month and the form it met, and the save it left.
struct TourRecord {
    std::vector<std::string> actions;
    std::vector<uint8_t> save;
};

/// A tour of its own (the fixture set up and torn down around it), drawn or logic-only.
class FirstMonthsTour : public gametest::PlayedTourFixture {
public:
    TourRecord Play(bool drawEveryFrame) {
        TourRecord record;
        SetUp();
        gametest::TourOptions options;
        options.language = 1;
        options.drawEveryFrame = drawEveryFrame;
        options.until = [&] {
            std::string top = "none";
            if (tfw::FormBase* f = Top()) top = FormName(*f);
            record.actions.push_back(std::to_string(frames_) + " month " + std::to_string(CalendarIndex()) + " " +
                                     top + " money " + std::to_string(Money()));
            return CalendarIndex() >= kMonths;
        };
        PlayTour(options);
        if (!HasFatalFailure()) {
            tfw::Property image(*Data().save_);
            int32_t line = 0;
            game::GameSaveBlocks::Write(image, line);
            const tfw::ByteArray bytes = image.ToByteArray();
            record.save.assign(bytes.Span().begin(), bytes.Span().end());
        }
        TearDown();
        return record;
    }
    void TestBody() override {}

private:
    static constexpr int32_t kMonths = 4;
};

TEST(LogicOnlyTourTest, TheFirstMonthsDrawnAndLogicOnlyTakeTheSameActionsAndLeaveTheSameSave) {
    const TourRecord drawn = FirstMonthsTour().Play(true);
    ASSERT_FALSE(HasFatalFailure());
    const TourRecord logic = FirstMonthsTour().Play(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(drawn.save.empty());
    size_t i = 0;
    while (i < drawn.actions.size() && i < logic.actions.size() && drawn.actions[i] == logic.actions[i]) ++i;
    if (i < drawn.actions.size() || i < logic.actions.size())
        ADD_FAILURE() << "action " << i << " of " << drawn.actions.size() << " drawn and " << logic.actions.size()
                      << " logic-only: '" << (i < drawn.actions.size() ? drawn.actions[i] : "none") << "' drawn, '"
                      << (i < logic.actions.size() ? logic.actions[i] : "none") << "' logic-only";
    EXPECT_TRUE(drawn.save == logic.save) << "the saves differ";
}

}  // namespace
}  // namespace windowtest
