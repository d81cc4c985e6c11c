// The offerwall screens: a reward notice only with a balance and only once on the stack, one
// offerwall at a time, and the game's wrapper shipping no SDK key.

#include <gtest/gtest.h>

#include "screen/TapjoyForm.h"
#include "shell/FormManager.h"
#include "support/GameStateFixture.h"

namespace screentest {
namespace {

using game::MyTapjoy;
using game::TapjoyForm;

class TapjoyFormTest : public gametest::GameStateFixture {
protected:
    void TearDown() override {
        MyTapjoy::ResetForTest();
        gametest::GameStateFixture::TearDown();
    }
    static int32_t Count(int32_t type) {
        game::FormManager* fm = game::FormManager::GetInstance();
        int32_t n = 0;
        for (int32_t i = 0; i < fm->GetFormsNum(); ++i) {
            auto* f = dynamic_cast<TapjoyForm*>(fm->GetForm(i).get());
            n += f != nullptr && f->Type() == type ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TapjoyFormTest, NoticesNeedABalanceAndOpenOnce) {
    MyTapjoy* tapjoy = MyTapjoy::GetInstance();
    EXPECT_TRUE(tapjoy->Key().IsNullOrEmpty());
    EXPECT_EQ(tapjoy->OfferwallName(), tfw::String("GetFreeTicket"));

    EXPECT_FALSE(TapjoyForm::AcquireBalance());  // balance 0: nothing pushed
    EXPECT_EQ(Count(TapjoyForm::TYPE_GET_TAP_JOY), 0);
    tapjoy->AddBalance(2);
    EXPECT_TRUE(TapjoyForm::AcquireBalance());
    EXPECT_FALSE(TapjoyForm::AcquireBalance());  // one is on the stack already
    EXPECT_EQ(Count(TapjoyForm::TYPE_GET_TAP_JOY), 1);

    TapjoyForm::ShowOfferwall();
    TapjoyForm::ShowOfferwall();
    EXPECT_EQ(Count(TapjoyForm::TYPE_OFFERWALL), 1);

    // The offerwall's set-up marks the offer failed; an empty notice closes itself.
    TapjoyForm wall(TapjoyForm::TYPE_OFFERWALL);
    EXPECT_TRUE(wall.Init());
    EXPECT_EQ(tapjoy->GetOfferState(), tfw::Tapjoy::OfferState::Failed);
    EXPECT_FALSE(wall.CheckMainWindow());
    EXPECT_EQ(wall.ToString(), tfw::String("TapjoyForm"));
    tapjoy->SubBalance(5);
    TapjoyForm notice(TapjoyForm::TYPE_GET_TAP_JOY);
    EXPECT_TRUE(notice.Init());
    EXPECT_EQ(notice.Balance(), 0);
    EXPECT_EQ(TapjoyForm::ResBilling(), nullptr);
}

}  // namespace
}  // namespace screentest
