// The windows the event scripts open in the running game: which window each statement's
// description becomes (talks, dialogs, news, waits, rewards and the generation windows), the talk
// a statement gets whose window cannot be made, and the reward window's grant (once, by kind and
// type, with its popups).

#include <gtest/gtest.h>

#include "localisation/Language.h"
#include "screen/GameForm.h"
#include "shell/FormManager.h"
#include "shell/ScriptFixture.h"
#include "store/UserDataTables.h"
#include "windows/ScriptWindowSink.h"
#include "windows/SubForm.h"

namespace shelltest {
namespace {

using game::ScriptWindow;
using game::ScriptWindows;
using tfw::String;

std::vector<std::string> Utf8(const std::vector<String>& lines) {
    std::vector<std::string> out;
    for (const String& l : lines) out.push_back(l.ToUtf8());
    return out;
}

class ScriptWindowSinkTest : public ScriptFixture {};

TEST_F(ScriptWindowSinkTest, EachDescriptionBecomesItsWindow) {
    ScriptWindow talk;
    talk.kind = ScriptWindow::Kind::Talk;
    talk.type = ScriptWindows::TYPE_TALK;
    talk.id = 2;
    talk.text = String(u"Arcade");
    game::AppData::talks_[2] = String(u"greeting\t0\t-1\t-1\t<0>へようこそ\tまたね");
    auto form = game::ScriptWindowSink::Make(talk);
    auto* window = dynamic_cast<game::SubForm*>(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->type_, game::SubForm::TYPE_TALK);
    EXPECT_EQ(Utf8(window->textAry_), (std::vector<std::string>{"Arcadeへようこそ", "またね"}));
    // A speaker the statement names replaces the record's.
    talk.speakerSet = true;
    talk.speakerType = game::SubForm::TALK_TYPE_CHARA;
    talk.speakerIndex = 1;
    form = game::ScriptWindowSink::Make(talk);
    window = dynamic_cast<game::SubForm*>(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->humanCharaType_, game::SubForm::TALK_TYPE_CHARA);
    EXPECT_EQ(window->humanCharaIndex_, 1);

    ScriptWindow dialog;
    dialog.kind = ScriptWindow::Kind::Dialog;
    dialog.text = String(u"お知らせです");
    form = game::ScriptWindowSink::Make(dialog);
    window = dynamic_cast<game::SubForm*>(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->type_, game::SubForm::TYPE_DIALOG);
    EXPECT_EQ(window->text_, String(u"お知らせです"));

    ScriptWindow notice;
    notice.kind = ScriptWindow::Kind::EventMsg;
    notice.type = ScriptWindows::TYPE_EVENT;
    notice.text = String(u"Arcade");
    notice.text2 = String(u"<0>に荷物");
    form = game::ScriptWindowSink::Make(notice);
    window = dynamic_cast<game::SubForm*>(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->type_, game::SubForm::TYPE_EVENT);
    EXPECT_EQ(window->eventTexts_, std::vector<String>{tfw::Language::LT(String(u"<0>に荷物"), String(u"Arcade"))});

    ScriptWindow wait;
    wait.kind = ScriptWindow::Kind::Wait;
    wait.type = ScriptWindows::TYPE_WAIT;
    wait.id = 3;
    auto held = game::ScriptWindowSink::Make(wait);
    window = dynamic_cast<game::SubForm*>(held.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->type_, game::SubForm::TYPE_WAIT);
    EXPECT_EQ(window->wait_, 3);

    // Reward types are the window class's reward windows with the statement's fields, the
    // generation windows the class's own; any other typed window a message naming its subject.
    for (int32_t type : {ScriptWindows::TYPE_GET_OBJ, ScriptWindows::TYPE_GET_OBJ_FROM_CHARA,
                         ScriptWindows::TYPE_GET_OBJ_WIN}) {
        ScriptWindow w;
        w.type = type;
        w.getObjType = ScriptWindows::ITEMGETTYPE_ITEM;
        w.getObjValue = 2;
        w.getObjValue2 = 3;
        w.guestRow = 1;
        w.itemRow = 2;
        form = game::ScriptWindowSink::Make(w);
        window = dynamic_cast<game::SubForm*>(form.get());
        ASSERT_NE(window, nullptr) << type;
        EXPECT_EQ(window->type_, type);
        EXPECT_EQ(window->getObjType_, ScriptWindows::ITEMGETTYPE_ITEM);
        EXPECT_EQ(window->getObjValue_, 2);
        EXPECT_EQ(window->getObjValue2_, 3);
        EXPECT_EQ(window->guestData_, guests_[1].get());
        EXPECT_EQ(window->itemData_, items_[2].get());
        EXPECT_EQ(window->baseGameData_, nullptr);
    }
    ScriptWindow bonus;
    bonus.type = ScriptWindows::TYPE_GENERATION_BONUSUP;
    bonus.value1 = 4;
    bonus.value2 = 2;
    form = game::ScriptWindowSink::Make(bonus);
    window = dynamic_cast<game::SubForm*>(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->type_, game::SubForm::TYPE_GENERATION_BONUSUP);
    EXPECT_EQ(window->value1_, 4);
    EXPECT_EQ(window->value2_, 2);
    // The new guests and their confirming profiles are the windows themselves.
    ScriptWindow info;
    info.type = ScriptWindows::TYPE_CHARA_INFO;
    info.guestRow = 1;
    info.isConfirm = true;
    form = game::ScriptWindowSink::Make(info);
    window = dynamic_cast<game::SubForm*>(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->type_, game::SubForm::TYPE_CHARA_INFO);
    EXPECT_EQ(window->guestData_, guests_[1].get());
    EXPECT_TRUE(window->isConfirm_);
    ScriptWindow many;
    many.type = ScriptWindows::TYPE_MANYAPPEAHUMAN;
    many.value1 = 1;
    form = game::ScriptWindowSink::Make(many);
    window = dynamic_cast<game::SubForm*>(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->value1_, 1);

    // A news id the news do not hold, and a type no statement opens, are the secretary's talk
    // that there is news.
    ScriptWindow news;
    news.kind = ScriptWindow::Kind::News;
    news.type = ScriptWindows::TYPE_NEWS;
    news.id = 999;
    ScriptWindow unknown;
    unknown.type = 11;
    for (const ScriptWindow& w : {news, unknown}) {
        form = game::ScriptWindowSink::Make(w);
        window = dynamic_cast<game::SubForm*>(form.get());
        ASSERT_NE(window, nullptr) << w.type;
        EXPECT_EQ(window->type_, game::SubForm::TYPE_TALK);
        EXPECT_EQ(window->humanCharaType_, game::SubForm::TALK_TYPE_SPCHARA);
        EXPECT_EQ(Utf8(window->textAry_),
                  std::vector<std::string>{tfw::Language::TranslateText(String(u"お知らせがあります。"), true).ToUtf8()});
    }
}

TEST_F(ScriptWindowSinkTest, ARewardIsGrantedOnceByItsKindAndType) {
    using W = ScriptWindows;
    auto reward = [](int32_t type, int32_t kind, int32_t value, int32_t value2 = 0) {
        return game::SubForm::MakeReward(type, kind, value, value2);
    };
    // Money goes to the running game's purse.
    game::AppData& game = *game::AppData::GetInstance();
    game.InitSystemSaveData();
    game.save_ = game::AppData::NewSaveImage();
    int64_t& purse = game.save_->lngs->at(game::AppData::SAVEL_MONEY);
    purse = 1000;
    auto money = reward(W::TYPE_GET_OBJ, W::ITEMGETTYPE_MONEY, 500);
    money->GrantReward();
    money->GrantReward();
    EXPECT_TRUE(money->rewardGranted_);
    EXPECT_EQ(purse, 1500);

    // Hearts and points come only from the handing-over types, with their popup.
    Store().heartNum_ = 0;
    reward(W::TYPE_GET_OBJ, W::ITEMGETTYPE_HEART, 7)->GrantReward();
    EXPECT_EQ(Store().heartNum_, 0);
    reward(W::TYPE_GET_OBJ_FROM_CHARA, W::ITEMGETTYPE_HEART, 7)->GrantReward();
    EXPECT_EQ(Store().heartNum_, 7);

    // Items: one piece, or the count of the "many" type.
    items_[2]->name_ = String(u"Cola");
    items_[3]->name_ = String(u"Gum");
    reward(W::TYPE_GET_OBJ, W::ITEMGETTYPE_ITEM, 2)->GrantReward();
    reward(W::TYPE_GET_OBJ_FROM_AWARD_MANY, W::ITEMGETTYPE_ITEM, 3, 4)->GrantReward();
    EXPECT_EQ(items_[2]->haveNum_, 1);
    EXPECT_EQ(items_[3]->haveNum_, 4);

    // The popularity win adds to the store's bonus; a row outside its table grants nothing.
    Store().popularActBonus_ = 0;
    reward(W::TYPE_GET_OBJ_WIN, W::ITEMGETTYPE_POPULAR, 30)->GrantReward();
    EXPECT_EQ(Store().popularActBonus_, 30);
    reward(W::TYPE_GET_OBJ, W::ITEMGETTYPE_ITEM, 99)->GrantReward();

    using P = game::UserDataTables;
    const std::vector<std::pair<int32_t, tfw::String>> popups{
        {P::PUPID_GET_HEART, String(u"7")}, {P::PUPID_GET_ITEM, String(u"Cola")}, {P::PUPID_GET_ITEM2, String(u"Gum\t4")}};
    EXPECT_EQ(world_.popups, popups);
}

}  // namespace
}  // namespace shelltest
