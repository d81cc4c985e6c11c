// On the booted game: the new-game window played by keys, taps and the text panel (the cursor's
// wrap over the rows and the start button, the look swapping the manager's default names, a typed
// name kept, the battle character, the welcome), the age-group bonus a finished construction opens
// and pays to its generation, kept by the save, and how the new-game window, a reward and a
// befriending page look.

#include <algorithm>
#include <filesystem>

#include "gamedata/ActChara.h"
#include "gamedata/GameTables.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "host/PngCodec.h"
#include "screen/GameView.h"
#include "screen/TitleForm.h"
#include "shell/FormManager.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"
#include "windows/SubForm.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::GuestData;
using game::SubForm;
using tfw::String;
namespace key = host::key;

class NewGameWindowTest : public gametest::HeadlessGameFixture {
protected:
    /// The title's new-game window of the first (empty) slot, kept alive past its closing.
    SubForm& OpenNewGame() {
        BootToTitle();
        Key(key::Return);
        Key(key::Return);
        EXPECT_NE(NewGameWindow(), nullptr);
        window_ = std::dynamic_pointer_cast<SubForm>(game::FormManager::GetInstance()->GetTopForm());
        return *window_;
    }
    static GuestData& Hero(int32_t i) { return *GuestData::GetHeroData(i); }
    /// The screen pixel of a point of the window.
    const host::Color32 At(const SubForm& w, int32_t x, int32_t y) {
        const game::GameView& view = *game::GameView::GetInstance();
        const float r = view.GetScaleRatio() / 100.0f;
        const auto o = w.DrawOrigin();
        return engine->Framebuffer().At(
            static_cast<int32_t>(static_cast<float>(view.GetX()) + (x + o[0]) * r),
            static_cast<int32_t>(static_cast<float>(view.GetY()) + (y + o[1]) * r));
    }
    void Shot(const char* name) {
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
            host::WritePng(std::filesystem::path(dir) / name, engine->Framebuffer());
    }

    std::shared_ptr<SubForm> window_;
};

TEST_F(NewGameWindowTest,
       TheCursorWrapsTheLookSwapsTheDefaultNamesUntilANameIsTypedAndTheGameStartsWithThem) {
    SubForm& w = OpenNewGame();
    ASSERT_FALSE(HasFailure());
    // Up and down cycle over the four rows and the start button after them.
    struct Move {
        int32_t from, key, to;
    };
    for (const Move& m : std::vector<Move>{
             {0, key::Up, 4}, {3, key::Down, 4}, {4, key::Down, 0}, {4, key::Up, 3}, {1, key::Up, 0}}) {
        w.select_ = m.from;
        Key(m.key);
        EXPECT_EQ(w.select_, m.to) << m.from;
    }

    // The look: the fifth face is the first woman's; her default name and the other hero's swap.
    w.select_ = 2;
    for (int32_t i = 0; i < 4; ++i)
        Key(key::Right);
    EXPECT_EQ(w.workI_[SubForm::WORKI_NEWGAME_FACEINDEX], 4);
    EXPECT_EQ(Hero(0).gender_, 1);
    EXPECT_EQ(Hero(0).name_, GuestData::DEFAULT_HERO_NAME[1]);
    EXPECT_EQ(Hero(0).faceImg_, 1);
    EXPECT_EQ(Hero(0).bodyImg_, 1);
    EXPECT_EQ(Hero(1).name_, GuestData::DEFAULT_HERO_NAME[0]);
    EXPECT_EQ(Hero(1).gender_, GuestData::DEFAULT_HERO_GENDER[0]);
    Key(key::Left);
    EXPECT_EQ(Hero(0).gender_, 0);
    EXPECT_EQ(Hero(0).name_, GuestData::DEFAULT_HERO_NAME[0]);
    EXPECT_EQ(Hero(0).faceIndex_, 6);
    EXPECT_EQ(Hero(1).name_, GuestData::DEFAULT_HERO_NAME[1]);
    // Left from the first face wraps to the last.
    for (int32_t i = 0; i < 4; ++i)
        Key(key::Left);
    EXPECT_EQ(w.workI_[SubForm::WORKI_NEWGAME_FACEINDEX], 7);
    // The selected row's arrows take taps over their row: right wraps to the first face, left back.
    Tap(w.DrawOrigin()[0] + 200, w.DrawOrigin()[1] + 154 + 11);
    EXPECT_EQ(w.select_, 2);
    EXPECT_EQ(w.workI_[SubForm::WORKI_NEWGAME_FACEINDEX], 0);
    EXPECT_EQ(Hero(0).gender_, 0);
    Tap(w.DrawOrigin()[0] + 125, w.DrawOrigin()[1] + 154 + 11);
    EXPECT_EQ(w.workI_[SubForm::WORKI_NEWGAME_FACEINDEX], 7);

    // A typed manager name stays whatever the look.
    w.select_ = 1;
    TypeInNewGameWindow("Taro");
    const String taro(u"Taro\b");
    EXPECT_EQ(Hero(0).name_, taro);
    {
        // Shown without its end mark, centred on its row.
        WindowRecorder g;
        w.Draw(g);
        EXPECT_EQ(g.With("text 'Taro"), (Lines{"text 'Taro' @164,129 a2"}));
    }
    w.select_ = 2;
    Key(key::Right);
    EXPECT_EQ(Hero(0).gender_, 0);
    EXPECT_EQ(Hero(0).name_, taro);

    // The battle character steps through the found ones, wrapping; the hero takes its id.
    w.select_ = 3;
    const int32_t n = static_cast<int32_t>(w.bcharaList_.size());
    ASSERT_GT(n, 0) << "a new game offers at least one battle character";
    const int32_t first = w.workI_[SubForm::WORKI_NEWGAME_BCHARAINDEX];
    Key(key::Right);
    const int32_t next = (first + 1) % n;
    EXPECT_EQ(w.workI_[SubForm::WORKI_NEWGAME_BCHARAINDEX], next);
    EXPECT_EQ(Hero(0).tmUseChara_, w.bcharaList_[static_cast<size_t>(next)]->id_);
    EXPECT_EQ(Hero(0).name_, taro);
    // With none to pick, the arrows change nothing (and divide by nothing).
    const auto kept = w.bcharaList_;
    w.bcharaList_.clear();
    Key(key::Right);
    Key(key::Left);
    EXPECT_EQ(w.workI_[SubForm::WORKI_NEWGAME_BCHARAINDEX], next);
    w.bcharaList_ = kept;

    // The welcome ignores select for its first frames and goes on by itself after frame 60.
    TapNewGameStart();
    EXPECT_EQ(w.page_, 0) << "the first tap only marks the button";
    TapNewGameStart();
    ASSERT_EQ(w.page_, 1);
    Key(key::Return);
    ASSERT_EQ(NewGameWindow(), &w);
    EXPECT_EQ(w.page_, 1);
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 120));
    EXPECT_EQ(w.result_, 1);
    EXPECT_GT(w.frame_, 60);
    EXPECT_EQ(Hero(0).name_, taro);
    EXPECT_EQ(Data().save_->strs->at(game::AppData::SAVES_NAME), String(u"すこやか店"));
}

TEST_F(NewGameWindowTest, AnAgeGroupReachingItsStepOpensItsWindowsAndPaysItsWholeGenerationKeptByTheSave) {
    BootToTitle();
    ChooseNewGame("Bonus Store");
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 60));
    CloseScriptWindows();
    game::RowList<GuestData>& guests = *game::GameTables::Current().guestData_;
    game::RowList<game::GenerationData>& generations = *game::GameTables::Current().generationData_;
    // An appeared guest's generation reaches the first step; the others are past the ladder.
    int32_t g = -1;
    for (const auto& row : guests)
        if (row->state_ == GuestData::STATE_FINDED && row->charaType_ == GuestData::CHARATYPE_GUEST)
            g = row->generation_;
    ASSERT_GE(g, 0) << "a new game has an appeared guest";
    for (const auto& row : generations)
        row->eventOccurIndex_ = row->id_ == g ? 0 : game::GenerationData::EVENTOCCUR_NUM;
    std::vector<int32_t> before;
    for (const auto& row : guests)
        before.push_back(row->playMoneyAdd_else_);
    auto& machines = game::UserData::GetInstance()->gameMachineList_;
    ASSERT_GT(machines.Size(), 0);
    game::UserData::storePopularData_.at(static_cast<size_t>(game::UserData::STOREPOPULAR_GENE00 + g)) = 120;
    machines.List()[0]->BuildFinish();
    Frames(2);

    // Outside the screen's step each window lands on top; the two are there in some order.
    std::vector<std::array<int32_t, 3>> opened;
    game::FormManager* fm = game::FormManager::GetInstance();
    for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
        if (auto* w = dynamic_cast<SubForm*>(fm->GetForm(i).get());
            w != nullptr && w->type_ >= SubForm::TYPE_GENERATION_BONUSUP)
            opened.push_back({w->type_, w->value1_, w->value2_});
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::array<int32_t, 3>>{{SubForm::TYPE_GENERATION_BONUSUP, g, 0},
                                                           {SubForm::TYPE_GENERATION_ALLINFO, 0, 0}}));
    EXPECT_EQ(generations[static_cast<size_t>(g)]->eventOccurIndex_, 1) << "one step a construction";
    // The overview shows the store's popularity, computed as it draws: each generation's meter
    // filled on the store's scale. The store's own breakdown, which guests choose by, stays as the
    // game's passes left it.
    for (int32_t i = 0; i < fm->GetFormsNum(); ++i) {
        auto* w = dynamic_cast<SubForm*>(fm->GetForm(i).get());
        if (w == nullptr || w->type_ != SubForm::TYPE_GENERATION_ALLINFO) continue;
        std::array<int32_t, game::UserData::STOREPOPULAR_MAX> shown{};
        game::UserData::GetInstance()->ShownStorePopular(shown);
        const auto kept = game::UserData::storePopularData_;
        WindowRecorder rec;
        w->Draw(rec);
        EXPECT_EQ(game::UserData::storePopularData_, kept) << "drawing refreshes nothing";
        std::vector<std::string> fills, expected;
        for (size_t k = 0; k + 1 < rec.lines.size(); ++k)
            if (rec.lines[k] == "color 0,135,255") fills.push_back(rec.lines[k + 1].substr(rec.lines[k + 1].rfind(' ') + 1));
        int32_t nonzero = 0;
        for (int32_t gi = 0; gi < 6; ++gi) {
            const int32_t value = shown.at(static_cast<size_t>(game::UserData::STOREPOPULAR_GENE00 + gi));
            expected.push_back(std::to_string(SubForm::GetMeterW(0, value, 30)) + "x6");
            nonzero += value != 0;
        }
        EXPECT_EQ(fills, expected) << "the generations' meters";
        EXPECT_GT(nonzero, 0) << "a store with machines is popular somewhere";
        EXPECT_EQ(rec.With("touch 3 ").size(), 1u) << "the 了解 button";
    }
    // The bonus: its opening, the result, the result's opening, leaving; the overview: one press.
    auto generationWindowUp = [&] {
        for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
            if (auto* w = dynamic_cast<SubForm*>(fm->GetForm(i).get());
                w != nullptr && w->type_ >= SubForm::TYPE_GENERATION_BONUSUP && w->CheckUsable())
                return true;
        return false;
    };
    for (int32_t i = 0; i < 12 && generationWindowUp(); ++i)
        Key(key::Return);
    EXPECT_FALSE(generationWindowUp());

    const int32_t raise =
        game::GenerationData::EVENTOCCUR_DATA[0][game::GenerationData::EVENTOCCURIDX_PLUSVALUE];
    for (size_t i = 0; i < guests.size(); ++i)
        EXPECT_EQ(guests[i]->playMoneyAdd_else_, before[i] + (guests[i]->generation_ == g ? raise : 0)) << i;

    // Saved, changed and loaded: the raises and the step come back.
    std::vector<int32_t> paid;
    for (const auto& row : guests)
        paid.push_back(row->playMoneyAdd_else_);
    Data().SaveGame(false);
    for (const auto& row : guests)
        row->playMoneyAdd_else_ = 0;
    generations[static_cast<size_t>(g)]->eventOccurIndex_ = 0;
    const game::GameLoadStatus status = Data().LoadGame(game::AppData::currentSaveSlot_, false);
    ASSERT_TRUE(status) << status.error;
    game::RowList<GuestData>& loaded = *game::GameTables::Current().guestData_;
    ASSERT_EQ(loaded.size(), paid.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(loaded[i]->playMoneyAdd_else_, paid[i]) << i;
    EXPECT_EQ((*game::GameTables::Current().generationData_)[static_cast<size_t>(g)]->eventOccurIndex_, 1);
}

TEST_F(NewGameWindowTest, OnTheScreenTheNewGameWindowARewardAndABefriendingPageShowTheirFrames) {
    SubForm& w = OpenNewGame();
    ASSERT_FALSE(HasFailure());
    Frames(2);
    Shot("newgame.png");
    const host::Color32 header{52, 133, 255, 255}, select{255, 153, 0, 255};
    EXPECT_EQ(At(w, 100, 37), header) << "the outline of the store front";
    EXPECT_EQ(At(w, 116, 105), select) << "the store name's cursor bar";
    EXPECT_NE(At(w, 116, 127), select) << "the manager's row is not selected";

    // A reward over the title, its presentation done.
    auto reward = SubForm::MakeReward(SubForm::TYPE_GET_OBJ, SubForm::ITEMGETTYPE_MONEY, 1500, 0);
    Data().Push(reward);
    Frames(45);
    ASSERT_TRUE(TopIs(reward.get()));
    Shot("reward.png");
    const host::Color32 body{245, 244, 186, 255}, box{251, 251, 255, 255};
    EXPECT_EQ(At(*reward, 20, 130), body) << "the frame's body beside the stage";
    EXPECT_EQ(At(*reward, 20, 180), box) << "the message box";

    // A befriending pair on its friends' page.
    auto befriend = std::make_shared<SubForm>(SubForm::TYPE_BEFRIEND_ACTIVITY);
    befriend->value1_ = 2;
    befriend->value2_ = 3;
    Data().Push(befriend);
    Frames(2);
    Key(key::Return);
    Key(key::Return);
    ASSERT_TRUE(TopIs(befriend.get()));
    EXPECT_EQ(befriend->page_, 1);
    Frames(45);
    Shot("befriend.png");
    EXPECT_EQ(At(*befriend, 20, 130), body);
    EXPECT_EQ(At(*befriend, 20, 180), box);
}

}  // namespace
}  // namespace windowtest
