/*
 * Turns a script's window description into a form, logs it and puts it on the running game's form
 * stack. Make only builds: it goes by the description's kind first and, for typed windows, by the
 * type number, with a secretary's notice for whatever it cannot place. Open adds the effects, in
 * the order build, log, push, and does none of them without a game state.
 */
#include "windows/ScriptWindowSink.h"

#include <string>

#include "gamedata/GameTables.h"
#include "gamedata/TableAccess.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/SpCornerData.h"
#include "host/HostLog.h"
#include "localisation/Language.h"
#include "shell/AppData.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;
using W = ScriptWindows;

namespace {

// A null argument becomes an empty string, so a statement without an argument can be passed
// straight on.
String Lt(const String& text, const String& arg) {
    return tfw::Language::LT(text, arg.IsNull() ? String(u"") : arg);
}

template <class T>
const T& At(const std::vector<T>& list, int32_t i) {
    static const T none{};
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : none;
}


// The test takes in both ends, so the reward types must stay one unbroken run of numbers from
// TYPE_GET_OBJ to TYPE_GET_OBJ_WIN.
bool Reward(int32_t type) {
    return type >= W::TYPE_GET_OBJ && type <= W::TYPE_GET_OBJ_WIN;
}


/// A reward window with the fields its statement gives.
std::shared_ptr<SubForm> RewardWindow(const ScriptWindow& w) {
    const GameTables& t = GameTables::Current();
    std::shared_ptr<SubForm> form = SubForm::MakeReward(w.type, w.getObjType, w.getObjValue, w.getObjValue2);
    // These rows come from the description's own row fields, apart from the `getObjValue` passed
    // to MakeReward above.
    form->guestData_ = RowAt(t.guestData_, w.guestRow);
    form->baseGameData_ = RowAt(t.baseGameData_, w.facilityRow);
    form->itemData_ = RowAt(t.itemData_, w.itemRow);
    form->spCornerData_ = RowAt(t.spCornerData_, w.cornerRow);
    return form;
}

/// What a statement gets whose window cannot be made (a news id outside the news, a window type
/// scripts do not open): the secretary's talk that there is news.
std::shared_ptr<SubForm> Notice() {
    constexpr int32_t kSecretary = -1;  // the talks' index of the secretary's face
    return SubForm::MakeTalkForm(SubForm::TALK_TYPE_SPCHARA, kSecretary, Lt(String(u"お知らせがあります。"), String()),
                                 String(u""));
}

}  // namespace

// Open reads the result without a null test, so a new branch here must return a form or go on to
// Notice.
std::shared_ptr<SubFormBase> ScriptWindowSink::Make(const ScriptWindow& w) {
    const AppData* app = AppData::Peek();
    switch (w.kind) {
        case ScriptWindow::Kind::Talk:
            // A talk without a speaker uses the shorter call, so the unset speaker fields are not
            // passed on as if they meant someone.
            return w.speakerSet ? SubForm::MakeTalkForm(w.id, w.text, w.speakerType, w.speakerIndex)
                                : SubForm::MakeTalkForm(w.id, w.text);
        case ScriptWindow::Kind::Dialog:
            return SubForm::MakeDialog(w.text);
        case ScriptWindow::Kind::News:
            // The id must lie inside both the texts and the titles, since the two lists may differ
            // in length. A negative id is ruled out before the cast, which would turn it into a
            // huge index.
            if (app != nullptr && w.id >= 0 && static_cast<size_t>(w.id) < app->newsTexts_.size() &&
                static_cast<size_t>(w.id) < app->newsTitles_.size())
                return SubForm::MakeNews(w.id, w.text);
            return Notice();
        case ScriptWindow::Kind::EventMsg:
            // `text2` is the sentence with the placeholder and `text` is what fills it, the
            // reverse of what the names suggest.
            return SubForm::MakeEvent(Lt(w.text2, w.text), String());
        case ScriptWindow::Kind::Wait:
            return SubForm::MakeWait(w.id);
        case ScriptWindow::Kind::Typed: break;
    }
    // A null bonus form is not an error: control goes on to the tests below, and to Notice if none
    // of them takes the type.
    if (w.type == SubForm::TYPE_TM_BONUS_ACHIVE)
        if (std::shared_ptr<SubForm> bonus = SubForm::MakeTmBonusAchieved(w.value1)) return bonus;
    if (Reward(w.type)) return RewardWindow(w);
    if (w.type == W::TYPE_SHOPPING_ITEMSELECT) {
        auto shop = std::make_shared<SubForm>(w.type);
        shop->value1_ = w.value1;
        return shop;
    }
    // The three groups from the shop down differ only in the fields they copy. A type added to one
    // of them gets just those fields, and the others keep the form's defaults.
    if (w.type == W::TYPE_MANYAPPEAHUMAN || w.type == W::TYPE_GETGUEST_POPULAR_BUILD || w.type == W::TYPE_CHARA_INFO) {
        auto form = std::make_shared<SubForm>(w.type);
        form->value1_ = w.value1;
        form->guestData_ = RowAt(GameTables::Current().guestData_, w.guestRow);
        form->isConfirm_ = w.isConfirm;
        return form;
    }
    if (w.type == W::TYPE_GENERATION_BONUSUP || w.type == W::TYPE_GENERATION_ALLINFO ||
        w.type == W::TYPE_DEVEL_NV_LOCATIONTEST) {
        auto form = std::make_shared<SubForm>(w.type);
        form->value1_ = w.value1;
        form->value2_ = w.value2;
        return form;
    }
    return Notice();
}

std::shared_ptr<SubFormBase> ScriptWindowSink::Open(const ScriptWindow& window) {
    AppData* app = AppData::Peek();
    // Tested before Make, so without a game state no form is built and no line is logged.
    if (app == nullptr) return nullptr;
    std::shared_ptr<SubFormBase> form = Make(window);
    // One line a window in the run's log, as the host logs its dialogs and panels (headless runs
    // are read through it).
    std::string line = "event window " + std::to_string(form->type_);
    // Only the four types below add their title and text; any other form is logged by its number
    // alone.
    if (const auto* sub = dynamic_cast<const SubForm*>(form.get())) {
        if (sub->type_ == SubForm::TYPE_TALK) {
            line += " \"" + tfw::Language::LT(String(u"会話ウィンドウ"), String(u"")).ToUtf8() + "\"";
            // A talk's pages are joined with spaces, which keeps the window to one entry in the
            // log.
            for (const String& page : sub->textAry_)
                line += " " + page.ToUtf8();
        } else if (sub->type_ == SubForm::TYPE_EVENT) {
            line += " \"" + tfw::Language::LT(String(u"イベント"), String(u"")).ToUtf8() + "\"";
            for (const String& text : sub->eventTexts_)
                line += " " + text.ToUtf8();
        } else if (sub->type_ == SubForm::TYPE_NEWS) {
            line += " \"" + sub->name_.ToUtf8() + "\" " + sub->text_.ToUtf8();
        } else if (sub->type_ == SubForm::TYPE_DIALOG) {
            line += " \"" + tfw::Language::LT(String(u"メッセージ"), String(u"")).ToUtf8() + "\" " +
                    sub->text_.ToUtf8();
        }
    }
    // Written before the push, so the window's line stands ahead of anything the push itself may
    // log.
    host::WriteLog(line);
    app->Push(form);
    // The caller shares the form with the stack and can follow it after the push.
    return form;
}

}  // namespace game
