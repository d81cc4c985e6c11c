// The global state: creation, its fixed tables, the soft-key test, the menu removal, money with
// the money high score, the season, the random stream and the clamps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Canvas.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "screen/BootForm.h"
#include "screen/TitleForm.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/SubFormBase.h"
#include "support/GameStateFixture.h"

namespace shelltest {
namespace {

using game::AppData;
using tfw::String;

class AppDataTest : public gametest::GameStateFixture {};

// Two calls must give the same AppData and the same boot form: the form is remembered before the
// second call, so making the forms again would show as a different pointer. Both saves stay unset
// until something fills them, which the Money fixture below does itself.
TEST_F(AppDataTest, TheFirstGetInstanceMakesTheFormsOnceAndLeavesTheSavesEmpty) {
    AppData* app = AppData::GetInstance();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->frmBoot_);
    EXPECT_EQ(app->frmBoot_->GetId(), AppData::FORMID_BOOT);
    EXPECT_EQ(app->frmTitle_->GetId(), AppData::FORMID_TITLE);
    EXPECT_EQ(app->frmGame_->GetId(), AppData::FORMID_GAME);
    EXPECT_FALSE(app->sysSave_.has_value());
    EXPECT_FALSE(app->save_.has_value());
    const auto boot = app->frmBoot_;
    EXPECT_EQ(AppData::GetInstance(), app);
    EXPECT_EQ(app->frmBoot_, boot);
    // The record key is the build's 44-byte setting.
    EXPECT_EQ(tfw::Encrypter::GetEncryptionKey().Length(), 44);
    EXPECT_EQ(app->ICON_EP_LEN, (std::array<int32_t, 4>{17, 25, 24, 25}));
    EXPECT_EQ(app->gameObjects_.size(), 4u);
}

TEST_F(AppDataTest, FixedTables) {
    ASSERT_EQ(AppData::softLabels_().size(), 61u);
    EXPECT_EQ(AppData::softLabels_()[AppData::SOFT_HAI], String(u"はい"));
    EXPECT_EQ(AppData::softLabels_()[AppData::SOFT_MOVE], String(u"移動"));
    EXPECT_EQ(AppData::softLabels_()[AppData::SOFT_CHARGE], String(u"攻撃"));
    EXPECT_EQ(AppData::softLabels_()[59], String(u""));
    EXPECT_FALSE(AppData::softLabels_()[59].IsNull());
    EXPECT_EQ(AppData::RSFILENAMESS()[1].size(), static_cast<size_t>(AppData::RSRES_END));
    EXPECT_EQ(AppData::RSFILENAMESS()[1][AppData::RSRES_XLS], String("xls"));
    EXPECT_EQ(AppData::RSFILENAMESS()[1][AppData::RSRES_TOVRA], String("tovra"));
    EXPECT_EQ(AppData::SOUND_FILENAME()[0].size(), 7u);
    EXPECT_EQ(AppData::SOUND_FILENAME()[1].size(), 18u);
    EXPECT_EQ(AppData::FRAME_TIME1, 27);
    // 400 frames of 27 make 10800, so a change to either constant has to keep this ratio.
    EXPECT_EQ(AppData::WEEK_SECOND / AppData::FRAME_TIME1, 400);
    const auto& effects = AppData::EFFECT_DATA();
    EXPECT_EQ(effects[AppData::EFID_GET_STOREPOPULAR], (std::array<int32_t, 4>{32, 7, 10, 38}));
    EXPECT_EQ(effects[AppData::EFID_TM_DAMAGE], (std::array<int32_t, 4>{1, -10, 5, 10}));
    // The table is not constant: this static call rewrites the end frame of one row, and the next
    // line reads it back through a new EFFECT_DATA call. The change belongs to the class, not to
    // this test's fixture.
    AppData::SetFirebarEnd(11);
    EXPECT_EQ(AppData::EFFECT_DATA()[AppData::EFID_DISP_FIREBAR][AppData::ED_END], 11);
    // The last step of each timing array is its row's end frame.
    EXPECT_EQ(effects[AppData::EFID_RECOVER02][AppData::ED_END], AppData::EFF_RECOVER02_TIME.back());
    EXPECT_EQ(effects[AppData::EFID_RECOVER01][AppData::ED_END], AppData::EFF_RECOVER01_TIME.back());
    EXPECT_EQ(effects[AppData::EFID_HEART][AppData::ED_END], AppData::EFTIME_HEART.back());

    const tfw::Property save = AppData::NewSaveImage();
    EXPECT_EQ(save.pros->size(), 1u);
    // Months are stored from 0, so a new store opens in the fourth month. The bookings in the
    // Money test carry the same 3.
    EXPECT_EQ((*save.ints)[AppData::SAVEI_MONTH], 3);
    EXPECT_EQ((*save.ints)[AppData::SAVEI_FLAG], 255);
    EXPECT_EQ((*save.ints)[AppData::SAVEI_RIDE_TALK_CHARA], -1);
    EXPECT_EQ((*save.ints)[AppData::SAVEI_QUALITY], 1);
    // The first value is the starting money, which is why adding 0 to a new save gives 100000 in
    // the Money test.
    EXPECT_EQ(*save.lngs, (std::vector<int64_t>{100000, 0, 20}));
    EXPECT_EQ(save.bins->size(), 18u);
}

// A press can answer in two ways: through the soft key whose label is the one asked for, or
// through the ordinary key passed as second argument. The soft key is tried first, and a press
// that did not give the answer stays for the next caller.
TEST_F(AppDataTest, SoftLabelPressesAreConsumedOnlyWhereTheyMatch) {
    AppData* app = AppData::GetInstance();
    tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    // Clearing first matters because the first check leaves KEY_5 pressed; if it carried over, the
    // later check that expects false for the right soft key could be answered by it.
    auto press = [canvas](int32_t keys) {
        canvas->ClearKeyBuffer();
        canvas->KeyDown(keys, true);
        canvas->DecideKeyState();
    };
    canvas->SetSoftLabel(0, String(u"はい"));
    canvas->SetSoftLabel(1, String(u"いいえ"));
    press(tfw::Canvas::KEY_SOFT1 | tfw::Canvas::KEY_5);
    EXPECT_TRUE(app->IsPushSoftLabel(AppData::SOFT_HAI, tfw::Canvas::KEY_5));
    EXPECT_TRUE(canvas->CheckKeyPulse(tfw::Canvas::KEY_5));  // left untouched

    // The right soft key's press is kept when its label is not the one asked for.
    press(tfw::Canvas::KEY_SOFT2);
    EXPECT_FALSE(app->IsPushSoftLabel(AppData::SOFT_HAI, tfw::Canvas::KEY_5));
    // This holds only because the failed question before it did not use up the press.
    EXPECT_TRUE(app->IsPushSoftLabel(AppData::SOFT_IIE, tfw::Canvas::KEY_5));

    // Neither label now reads はい, so the left soft key no longer answers for SOFT_HAI, while KEY_5
    // still does whatever the labels say.
    canvas->SetSoftLabel(0, String(u"決定"));
    canvas->SetSoftLabel(1, String(u""));
    press(tfw::Canvas::KEY_SOFT1);
    EXPECT_FALSE(app->IsPushSoftLabel(AppData::SOFT_HAI, tfw::Canvas::KEY_5));
    press(tfw::Canvas::KEY_5);
    EXPECT_TRUE(app->IsPushSoftLabel(AppData::SOFT_HAI, tfw::Canvas::KEY_5));
    EXPECT_FALSE(canvas->CheckKeyPulse(tfw::Canvas::KEY_5));  // consumed
}

// Types 2 and 20 count as menu windows; a talk window and the game screen do not. The talk is
// pushed last and must still be on top afterwards, so menus below another window are reached too.
TEST_F(AppDataTest, RemoveAllMenuFormsMarksOnlyMenuWindowsFinishing) {
    AppData* app = AppData::GetInstance();
    game::FormManager* fm = game::FormManager::GetInstance();
    auto game = std::make_shared<game::MyFormBase>(AppData::FORMID_GAME);
    auto menu = std::make_shared<game::SubFormBase>(2);
    auto build = std::make_shared<game::SubFormBase>(20);
    auto talk = std::make_shared<game::SubFormBase>(game::SubFormBase::TYPE_TALK);
    for (auto form : std::vector<std::shared_ptr<tfw::FormBase>>{game, menu, build, talk})
        fm->Push(form);
    EXPECT_TRUE(app->RemoveAllMenuForms());
    EXPECT_EQ(menu->GetProcessMode(), tfw::FormBase::kFinishing);
    EXPECT_EQ(build->GetProcessMode(), tfw::FormBase::kFinishing);
    EXPECT_NE(talk->GetProcessMode(), tfw::FormBase::kFinishing);
    EXPECT_NE(game->GetProcessMode(), tfw::FormBase::kFinishing);
    EXPECT_TRUE(app->IsTopForm(talk.get()));
}

// Gives each test a new game save and a system save, with a recording book in place of the store's
// own, so the tests can check both the balance and what was booked.
class Money : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        // The instance has to exist before its saves can be filled. The game save starts from
        // NewSaveImage, so money is 100000 and the month 3.
        app = AppData::GetInstance();
        app->InitSystemSaveData();
        app->save_ = AppData::NewSaveImage();
        (*app->save_->strs)[AppData::SAVES_NAME] = String(u"すこやか店");
        AppData::udat_ = &book;
    }
    int64_t MoneyNow() const { return (*app->save_->lngs)[AppData::SAVEL_MONEY]; }
    const String& HighName() const { return (*app->sysSave_->strs)[AppData::SYSSAVES_MONEY_HIGHSCORE_NAME]; }

    // Keeps each booking as month, kind and amount, in call order, with income and spending in
    // separate lists.
    struct Book : game::StoreBook {
        void RecordAddMoney(int32_t month, int32_t kind, int64_t add) override {
            in.push_back({month, kind, add});
        }
        void RecordSubMoney(int32_t month, int32_t kind, int64_t sub) override {
            out.push_back({month, kind, sub});
        }
        int32_t ExtendNum() const override { return 0; }
        std::vector<std::array<int64_t, 3>> in, out;
    } book;
    AppData* app = nullptr;
};

// The balance runs 100000, 100001, -99999, 400001 and, after the ending, 1400001. The high score
// and its name move together, and only when the balance is strictly higher.
TEST_F(Money, TheMoneyHighScoreFollowsTheMoneyUntilTheEnding) {
    app->SetMoneyHighScore(100000);
    EXPECT_EQ(app->AddMoney(0, 4), 100000);
    EXPECT_EQ(HighName(), String(u"記録がありません"));  // equal is not higher
    EXPECT_EQ(app->AddMoney(1, 0), 100001);
    EXPECT_EQ(app->GetMoneyHighScore(), 100001);
    EXPECT_EQ(HighName(), String(u"すこやか店"));
    // Spending never lowers it; money may go below zero.
    EXPECT_EQ(app->SubMoney(200000, 3), -99999);
    EXPECT_EQ(app->GetMoneyHighScore(), 100001);
    // The test is balance against price, with equality enough: -99999 cannot pay 1 but does cover
    // -99999.
    EXPECT_FALSE(app->ChPayMoney(1));
    EXPECT_TRUE(app->ChPayMoney(-99999));
    // After the ending the high score stays where it was.
    app->AddMoney(500000, 0);
    EXPECT_EQ(app->GetMoneyHighScore(), 400001);
    (*app->save_->ints)[AppData::SAVEI_ENDING] = 1;
    (*app->save_->strs)[AppData::SAVES_NAME] = String(u"別の店");
    app->AddMoney(1000000, 0);
    EXPECT_EQ(app->GetMoneyHighScore(), 400001);
    EXPECT_EQ(HighName(), String(u"すこやか店"));
    // Every change was booked in the month of the game save.
    ASSERT_EQ(book.in.size(), 4u);
    // AddMoney takes the amount first and the kind second, while the book gets month, kind,
    // amount, so AddMoney(1, 0) arrives as 3, 0, 1. Adding 0 is booked as well, which makes this
    // the second entry.
    EXPECT_EQ(book.in[1], (std::array<int64_t, 3>{3, 0, 1}));
    ASSERT_EQ(book.out.size(), 1u);
    // Spending is booked as a positive amount.
    EXPECT_EQ(book.out[0], (std::array<int64_t, 3>{3, 3, 200000}));
}

TEST_F(Money, SeasonsRandomNumbersAndClamps) {
    // Indexed by the stored month, so 2 to 4 (March to May) are season 0 and 11, 0 and 1 share
    // season 3. The table equals (month + 10) % 12 / 3: month 11 gives 9 / 3 = 3, month 2 gives 0.
    const int32_t seasons[12] = {3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
    for (int32_t month = 0; month < 12; ++month) {
        (*app->save_->ints)[AppData::SAVEI_MONTH] = month;
        EXPECT_EQ(app->GetSeason(), seasons[month]) << month;
    }
    // With crossed bounds the lower one wins: 5 is held to 10 although the upper bound is 3.
    EXPECT_EQ(AppData::Clamp(5, 10, 3), 10);
    EXPECT_EQ(AppData::Clamp(5, 0, 3), 3);
    EXPECT_EQ(AppData::Clamp(-1, 0, 3), 0);
    EXPECT_EQ(AppData::ClampMin(-1, 0), 0);
    EXPECT_EQ(AppData::ClampMax(9, 3), 3);

    AppData::SetRandomSeed(42);
    std::vector<int32_t> first;
    for (int i = 0; i < 50; ++i) {
        const int32_t r = AppData::Random(7);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
        first.push_back(r);
    }
    // Setting the seed again must replay the stream from its start, so all 50 draws are compared
    // in order; any draw added between seed and loop would shift them.
    AppData::SetRandomSeed(42);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(AppData::Random(7), first[static_cast<size_t>(i)]);
    // The result lies from 0 up to but not including the argument, so 0 leaves no possible value
    // and is refused by an exception.
    EXPECT_THROW(AppData::Random(0), tfw::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace shelltest
