// The window's touch values, its own effect list and the class's tables.

#include "app/Canvas.h"
#include "screen/EffectManager.h"
#include "tournament/TournamentButtons.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::GameView;
using game::SubForm;

class SubFormPartsTest : public WindowFixture {};

TEST_F(SubFormPartsTest, TouchValuesGoToTheCursorTheFirstRowThePageOrTheMatchAndTheRestToTheFormBase) {
    SubForm w(SubForm::TYPE_DIALOG);
    struct Case {
        int32_t kind;
        int32_t SubForm::*field;  // null: the tournament button
    };
    const std::vector<Case> cases{{GameView::VALUE_SELECT, &SubForm::select_},
                                  {GameView::VALUE_SCROLL, &SubForm::scrollValue_},
                                  {GameView::VALUE_BUILDCATEGORY, &SubForm::page_},
                                  {GameView::VALUE_PAGE, &SubForm::page_},
                                  {GameView::VALUE_TM_BUTTON, nullptr}};
    int32_t value = 3;
    for (const Case& c : cases) {
        ++value;
        // The kind may come with an index in its low bits; only the kind chooses.
        w.SetTouchValue(c.kind | 0x12, value);
        const int32_t now = c.field != nullptr ? w.*c.field : game::TournamentButtons::buttonTouchIndex;
        EXPECT_EQ(now, value) << std::hex << c.kind;
        EXPECT_EQ(w.GetTouchValue(c.kind, 0), value) << std::hex << c.kind;
    }
    game::TournamentButtons::buttonTouchIndex = -1;

    // The up-and-down arrow count changes nothing.
    const int32_t select = w.select_, scroll = w.scrollValue_, page = w.page_;
    w.SetTouchValue(GameView::VALUE_UDARROWCNT, 9);
    EXPECT_EQ((std::array<int32_t, 3>{w.select_, w.scrollValue_, w.page_}),
              (std::array<int32_t, 3>{select, scroll, page}));

    // A key value clicks the key on the canvas (through the form base).
    tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    canvas->ClearKeyBuffer();
    w.SetTouchValue(GameView::VALUE_KEY, GameView::KEYID_SELECT);
    canvas->DecideKeyState();
    EXPECT_TRUE(canvas->CheckKeyPulse(tfw::Canvas::KEY_SELECT));
}

TEST_F(SubFormPartsTest, ARisingEffectWaitsRisesForItsAcceleratingStepsAndEndsAtItsLifetime) {
    SubForm w(SubForm::TYPE_DIALOG);
    // Id 23: rise and stop, 10 accelerating steps, 19 steps of life.
    w.AddEffectVStop(game::AppData::EFID_GETVALUE_ICON, 50, 100, 10, 1, 2, 300, 9);
    game::EffectManager speeds;
    speeds.SetEffectData();
    const int32_t v0 = speeds.GetEffectV0(game::AppData::EFID_GETVALUE_ICON);
    const int32_t a = speeds.GetEffectA(game::AppData::EFID_GETVALUE_ICON);
    ASSERT_EQ(w.effect_.size(), 1u);
    EXPECT_EQ(w.effect_[0], (std::vector<int32_t>{23, -10, 50, 10000, v0, a, 1, 2, 300, 9}));
    int32_t y = 10000, speed = v0;
    for (int32_t step = 1; step <= 10; ++step) {
        w.UpdateEffect();
        EXPECT_EQ(w.effect_[0][3], 10000) << "waiting, step " << step;
    }
    for (int32_t c = 0; c < 19; ++c) {
        ASSERT_EQ(w.effect_.size(), 1u) << "counter " << c;
        if (c < 10) {
            speed += a;
            y -= speed;
        }
        w.UpdateEffect();
        if (!w.effect_.empty()) {
            EXPECT_EQ(w.effect_[0][3], y) << "counter " << c;
        }
    }
    EXPECT_TRUE(w.effect_.empty());
}

TEST_F(SubFormPartsTest, EffectsEndingInOneStepGoTogetherAndTheNextOneStillAdvancesOnce) {
    SubForm w(SubForm::TYPE_DIALOG);
    // Id 36 lives 9 steps; id 29 lives 12.
    w.AddEffectAnime(game::AppData::EFID_KIRAN, 1, 1, 0, 0);
    w.AddEffectAnime(game::AppData::EFID_KIRAN_9, 2, 2, 0, 0);
    w.AddEffectAnime(game::AppData::EFID_SUBW_DEVELSAT, 3, 3, 0, 0);
    for (int32_t i = 0; i < 8; ++i)
        w.UpdateEffect();
    ASSERT_EQ(w.effect_.size(), 3u);
    w.UpdateEffect();
    ASSERT_EQ(w.effect_.size(), 1u);
    EXPECT_EQ(w.effect_[0][0], game::AppData::EFID_SUBW_DEVELSAT);
    EXPECT_EQ(w.effect_[0][1], 9);
    w.RemoveeEffect();
    EXPECT_TRUE(w.effect_.empty());
}

TEST_F(SubFormPartsTest, AnArcStartsAtItsStartAndEndsInTheStepItReachesItsGoal) {
    SubForm w(SubForm::TYPE_DIALOG);
    w.AddEffectMoveParabolla(game::AppData::EFID_SUBW_PARABOLLA_MOVE, 10, 100, 70, 40, 20, 30, 2, 5, 0);
    auto point = [&] { return std::array<int32_t, 2>{w.effect_[0][10], w.effect_[0][11]}; };
    w.UpdateEffect();
    w.UpdateEffect();
    EXPECT_EQ(point(), (std::array<int32_t, 2>{10, 100})) << "still waiting";
    w.UpdateEffect();  // counter 0
    EXPECT_EQ(point(), (std::array<int32_t, 2>{10, 100}));
    for (int32_t c = 1; c < 30; ++c)
        w.UpdateEffect();
    ASSERT_EQ(w.effect_.size(), 1u);
    // Half way along, the arc is at its top above the straight line.
    w.effect_[0][1] = 15;
    w.UpdateEffect();
    EXPECT_EQ(point()[0], 40);
    EXPECT_LT(point()[1], 70);
    w.effect_[0][1] = 30;
    w.UpdateEffect();
    EXPECT_TRUE(w.effect_.empty());

    // Drawn after the window's own drawing, from its origin; a waiting effect is not drawn.
    w.AddEffectAnime(game::AppData::EFID_KIRAN, 30, 40, 1, 0);
    WindowRecorder g;
    w.DrawEffect(g);
    EXPECT_TRUE(g.lines.empty());
    w.UpdateEffect();
    w.DrawEffect(g);
    // Frame 0 of effect set 3 over effect image 6.
    EXPECT_EQ(g.lines, (Lines{"image eff6 @30,40 src 0,0 12x12"}));
}

TEST_F(SubFormPartsTest, TheItemThrowSendsEachItemOnAnArcAndItsSparkleAfterIt) {
    using A = game::AppData;
    SubForm w(SubForm::TYPE_DEVEL_NV_ANIME_ITEM);
    w.ary3 = {4, 7};
    EXPECT_EQ(w.GetAnimeGameDevelItemThrow_allTime(), 32);
    // The throw is the animation's second state; it lasts as long as its flights.
    w.Init_anime(w.type_);
    for (int32_t i = 0; i < 10; ++i) EXPECT_FALSE(w.Update_anime(w.type_));
    ASSERT_EQ(w.animeData_[SubForm::ANIME_STATE], SubForm::ANIMESTATE_GAMEDEVELITEM_01_THROW);
    std::vector<std::vector<int32_t>> thrown;
    int32_t steps = 0, most = 0;
    while (w.animeData_[SubForm::ANIME_STATE] == SubForm::ANIMESTATE_GAMEDEVELITEM_01_THROW && steps < 100) {
        w.UpdateEffect();
        const size_t before = w.effect_.size();
        w.Update_anime(w.type_);
        ++steps;
        for (size_t k = before; k < w.effect_.size(); ++k) {
            std::vector<int32_t> e = w.effect_[k];
            e.insert(e.begin(), steps);
            thrown.push_back(e);
        }
        most = std::max<int32_t>(most, static_cast<int32_t>(w.effect_.size()));
    }
    EXPECT_EQ(steps, 32);
    // Step, id, counter (minus the wait), start, goal, height, flight time, item, 0, the point.
    const std::vector<std::vector<int32_t>> expected{
        {1, A::EFID_SUBW_PARABOLLA_MOVE, -1, 78, 115, 119, 103, 30, 12, 4, 0, 0, 0},
        {1, A::EFID_KIRAN_9, -12, 121, 104, 0},
        {11, A::EFID_SUBW_PARABOLLA_MOVE, -1, 78, 115, 119, 103, 30, 12, 7, 0, 0, 0},
        {11, A::EFID_KIRAN_9, -12, 121, 104, 0},
    };
    EXPECT_EQ(thrown, expected);
    EXPECT_EQ(most, 4) << "the second item leaves before the first's sparkle is over";
    for (int32_t i = 0; i < 40 && !w.effect_.empty(); ++i) w.UpdateEffect();
    EXPECT_TRUE(w.effect_.empty()) << "every flight and sparkle ends";
}

TEST_F(SubFormPartsTest, TablesHoldTheirValuesAndTheDerivedOnesFollowTheirSources) {
    // Soft labels: the talk and the reward types show none; the rest "戻る" on the right at least.
    for (int32_t t : {0, 95, 100, 109})
        EXPECT_EQ(SubForm::softLabels_[static_cast<size_t>(t)], (std::array<int32_t, 2>{0, 0})) << t;
    EXPECT_EQ(SubForm::softLabels_[2], (std::array<int32_t, 2>{7, 3}));
    EXPECT_EQ(SubForm::softLabels_[110], (std::array<int32_t, 2>{0, 3}));
    EXPECT_EQ(SubForm::MENU_STR[SubForm::MENU_EXIT], std::u16string_view(u"ゲーム終了"));
    EXPECT_EQ(SubForm::WIDTH_DATA[1][0], 91);
    // Two choices for the first two settings, steps 0 to 6 for the volumes.
    EXPECT_EQ(SubForm::CONFIG_VALUE_MAX, (std::array<int32_t, 4>{2, 2, 6, 6}));
    EXPECT_EQ(SubForm::CONFIG_VALUE_REVERSE.size(), 5u);
    EXPECT_EQ(SubForm::SC_WINDOW_SELECT, static_cast<int32_t>(0xFFFF9900u));
    // Derived tables.
    EXPECT_EQ(SubForm::EVENTCHARA_ANIME_SAD, (std::array<int32_t, 9>{20, 16, 22, 28, 34, 40, 46, 52, 58}));
    EXPECT_EQ(SubForm::ANIME_DEVEL_RESULT_FLASHING, (std::array<int32_t, 4>{12, 24, 36, 48}));
    EXPECT_EQ(SubForm::ANIME_DEVEL_RESULT, (std::array<int32_t, 6>{10, 58, 83, 88, 100, 110}));
    EXPECT_EQ(SubForm::ANIME_RECYCLE, (std::array<int32_t, 5>{10, 17, 17, 17, 42}));
    EXPECT_EQ(SubForm::ANIME_TM_BATTLE_RESULT_DATA[5], SubForm::ANIME_TBR_JT);
    EXPECT_EQ(SubForm::TOWNRANKUP_ANIME_ALL[0][0], 135);
    EXPECT_EQ(SubForm::DEVELMODE_RANDOM_DATA[5], (std::array<int32_t, 3>{315, 675, 1350}));
    EXPECT_EQ(SubForm::CLEARPOINT_ANIMETIME.back(), 9999);
    EXPECT_EQ(SubForm::LOCATIONTEST_GUEST_COMMENT[0][0].size(), 11u);
    EXPECT_EQ(SubForm::HSCFUKIDASHI_END_STR[2][3], std::u16string_view(u"あれ？"));
    EXPECT_EQ(SubForm::ITEMGETTYPE_NAME()[SubForm::ITEMGETTYPE_DEVEL].ToUtf8(), "開発P");
    const auto& names = SubForm::EFFV_ELEMENTNAME()[2];
    std::vector<std::string> utf8;
    for (const auto& n : names)
        utf8.push_back(n.ToUtf8());
    EXPECT_EQ(utf8, (std::vector<std::string>{"1ﾌﾟﾚｲ", "面白さ", "難しさ", "魅力", "ｹﾞｰﾑ"}));
    EXPECT_EQ(SubForm::WORKI_SETTING_MAX, 6);

    // The shared work statics go back to their start.
    SubForm::PUPULARVALUE_NOW = 40;
    SubForm::shopMode_helpMsg = String(u"help");
    SubForm::joinList.AddElement(3);
    SubForm::gameRoomSpBonusList.emplace();
    SubForm::ResetSharedStatics();
    EXPECT_EQ(SubForm::PUPULARVALUE_NOW, 0);
    EXPECT_EQ(SubForm::shopMode_helpMsg, String(u""));
    EXPECT_EQ(SubForm::joinList.Size(), 0);
    EXPECT_FALSE(SubForm::gameRoomSpBonusList.has_value());
}

}  // namespace
}  // namespace windowtest
