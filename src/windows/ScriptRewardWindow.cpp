/*
 * Names a reward in a message box and hands it to the store when the player dismisses the box. The
 * constructor turns the script's description into text for the base class and keeps a copy, from
 * which Grant later works. The base Update calls OnSelect and OnBack, and both grant before they
 * close; type 103 skips the box and does the same from its first Update. What is given depends on
 * two values together: `getObjType` says what kind of thing it is, and the window type says
 * whether it is handed over or only opened. `granted_` keeps the reward from being given twice.
 */
#include "windows/ScriptRewardWindow.h"

#include <string>

#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/SpCornerData.h"
#include "localisation/Language.h"
#include "shell/AppData.h"
#include "shell/ScriptWorld.h"
#include "store/UserData.h"
#include "store/UserDataTables.h"

namespace game {

using tfw::String;
using W = ScriptWindows;

namespace {

// Gives null for an id that HasRow refuses, so callers test the pointer and a script's bad id
// grants nothing.
template <class Row>
Row* RowOf(RowList<Row>* rows, int32_t id) {
    return detail::HasRow(rows, id) ? (*rows)[static_cast<size_t>(id)].get() : nullptr;
}

String Num(int64_t v) {
    return AppData::CommaSeparate(v);
}

String Lt(const char16_t* text, const String& arg) {
    return tfw::Language::LT(String(text), arg);
}

// Types 96 to 100 and 102 hand a title over with the facility; 95 and 101 only open the kind.
bool Handed(int32_t type) {
    return (type >= W::TYPE_GET_OBJ_FROM_CHARA && type <= W::TYPE_GET_OBJ_FROM_HSC) ||
           type == W::TYPE_GET_OBJ_KUMAX;
}

void Popup(int32_t id, const String& text) {
    ScriptWorld::Current().AddPopupMessage(id, text);
}

}  // namespace

// The base is built before `window_`, so Text is static and reads the parameter; reading the
// member here would use it before its construction.
ScriptRewardWindow::ScriptRewardWindow(const ScriptWindow& window)
    : ScriptMessageWindow(window.type, String(u"イベント"), Text(window)), window_(window) {}

// The wording follows `getObjType`. For guests and machines TYPE_GET_OBJ announces something newly
// available, while the other types speak of something received. An id without a row leaves the
// name empty and the sentence stays.
String ScriptRewardWindow::Text(const ScriptWindow& w) {
    const GameTables& t = GameTables::Current();
    switch (w.getObjType) {
        case W::ITEMGETTYPE_MONEY: return Lt(u"<0>円を\n手に入れました。", Num(w.getObjValue));
        case W::ITEMGETTYPE_GUEST: {
            const GuestData* g = RowOf(t.guestData_, w.getObjValue);
            const String name = g != nullptr ? g->name_ : String(u"");
            return w.type == W::TYPE_GET_OBJ ? Lt(u"新しく\n<0>さんが\n来店するようになりました。", name)
                                             : Lt(u"<0>さんを\n紹介してもらいました。", name);
        }
        case W::ITEMGETTYPE_GAMEMACHINE: {
            const BaseGameData* f = RowOf(t.baseGameData_, w.getObjValue);
            const String name = f != nullptr ? f->nameInitSet_ : String(u"");
            return w.type == W::TYPE_GET_OBJ ? Lt(u"新しく\n「<0>」が\n設置可能になりました。", name)
                                             : Lt(u"「<0>」を\n入手しました!", name);
        }
        case W::ITEMGETTYPE_ITEM: {
            const ItemData* i = RowOf(t.itemData_, w.getObjValue);
            const String name = i != nullptr ? i->name_ : String(u"");
            // Lt takes a single argument, so the tab separates the values for <0> and <1>: the
            // name, then the count.
            if (w.type == W::TYPE_GET_OBJ_FROM_AWARD_MANY)
                return Lt(u"<0>を<1>個\n手に入れました。", name + String(u"\t") + Num(w.getObjValue2));
            return Lt(u"<0>を\n手に入れました。", name);
        }
        case W::ITEMGETTYPE_GAMEDEVELKIT: return Lt(u"ゲーム開発キットを\n手に入れました。", String(u""));
        case W::ITEMGETTYPE_GAMEMACHINEMOVE: return Lt(u"機械の配置移動が\nできるようになりました。", String(u""));
        case W::ITEMGETTYPE_HEART: return Lt(u"満足ポイントを<0>\n手に入れました。", Num(w.getObjValue));
        case W::ITEMGETTYPE_DEVEL: return Lt(u"開発ポイントを<0>\n手に入れました。", Num(w.getObjValue));
        case W::ITEMGETTYPE_ACTIVITY: {
            const ActivityData* a = RowOf(t.activityData_, w.getObjValue);
            return Lt(u"サービスの<0>を\n手に入れました。", a != nullptr ? a->name_ : String(u""));
        }
        case W::ITEMGETTYPE_SPCORNER: {
            const SpCornerData* c = RowOf(t.spCornerData_, w.getObjValue);
            return Lt(u"専門コーナー<0>が\nわかりました。", c != nullptr ? c->name_ : String(u""));
        }
        default: return Lt(u"贈り物を\n受け取りました。", String(u""));
    }
}

// Marked as granted before anything is given, so later calls return at once. This also holds when
// nothing could be given, as with an id that has no row: there is no second try.
void ScriptRewardWindow::Grant() {
    if (granted_) return;
    granted_ = true;
    const GameTables& t = GameTables::Current();
    UserData* store = UserData::GetInstance();
    AppData* app = AppData::Peek();
    const int32_t type = window_.type;
    const int32_t value = window_.getObjValue;
    // Type 103 has its own switch because it gives without any popup message, and it alone handles
    // ITEMGETTYPE_POPULAR. The return keeps it out of the switch below, which therefore sees only
    // the other types.
    if (type == W::TYPE_GET_OBJ_WIN) {
        switch (window_.getObjType) {
            case W::ITEMGETTYPE_MONEY:
                // Money needs a running state with a save; without one the amount is not added.
                if (app != nullptr && app->save_) app->AddMoney(value, UserData::RECORD_ID_ELSE);
                break;
            case W::ITEMGETTYPE_GUEST:
                if (GuestData* g = RowOf(t.guestData_, value)) g->ChangeState(1);
                break;
            case W::ITEMGETTYPE_GAMEMACHINE:
                if (RowOf(t.baseGameData_, value) != nullptr) BaseGameData::GetGame(value);
                break;
            case W::ITEMGETTYPE_ITEM:
                if (ItemData* i = RowOf(t.itemData_, value)) i->AddItem(1);
                break;
            case W::ITEMGETTYPE_POPULAR: store->popularActBonus_ += value; break;
            default: break;
        }
        return;
    }
    switch (window_.getObjType) {
        case W::ITEMGETTYPE_MONEY:
            if (app != nullptr && app->save_) app->AddMoney(value, UserData::RECORD_ID_ELSE);
            break;
        case W::ITEMGETTYPE_GUEST:
            if (GuestData* g = RowOf(t.guestData_, value)) g->ChangeState(1);
            break;
        case W::ITEMGETTYPE_GAMEMACHINE:
            // GetGame returns a reference and so cannot report a missing row; the id is tested
            // first.
            if (RowOf(t.baseGameData_, value) == nullptr) break;
            // A handed title adds one to the number held and tells the player. Types 95 and 101
            // make the GetGame call alone, with no copy and no message.
            if (Handed(type)) {
                GameData& title = BaseGameData::GetGame(value);
                title.AddNum(1);
                Popup(UserDataTables::PUPID_GET_GAME, title.name_);
            } else {
                BaseGameData::GetGame(value);
            }
            break;
        case W::ITEMGETTYPE_ITEM: {
            ItemData* i = RowOf(t.itemData_, value);
            if (i == nullptr) break;
            if (type == W::TYPE_GET_OBJ_FROM_AWARD_MANY) {
                // The same `getObjValue2` goes to the stock, the popup and the window's text, so
                // the count the player reads is the count added.
                i->AddItem(window_.getObjValue2);
                Popup(UserDataTables::PUPID_GET_ITEM2, i->name_ + String(u"\t") + Num(window_.getObjValue2));
            } else {
                i->AddItem(1);
                Popup(UserDataTables::PUPID_GET_ITEM, i->name_);
            }
            break;
        }
        case W::ITEMGETTYPE_GAMEMACHINEMOVE:
            // Here and in the heart, development and activity cases, types 95 and 101 change
            // nothing.
            if (!Handed(type)) break;
            store->OnEventFlg(0x8000);
            store->OnEventFlg(0x10000);
            Popup(UserDataTables::PUPID_ABLE_MOVETENANT, String(u""));
            break;
        case W::ITEMGETTYPE_HEART:
            if (!Handed(type)) break;
            store->AddHeart(value);
            Popup(UserDataTables::PUPID_GET_HEART, Num(value));
            break;
        case W::ITEMGETTYPE_DEVEL:
            if (!Handed(type)) break;
            store->AddDevelPoint(value);
            Popup(UserDataTables::PUPID_GET_DEVEL, Num(value));
            break;
        case W::ITEMGETTYPE_ACTIVITY:
            if (!Handed(type)) break;
            if (ActivityData* a = RowOf(t.activityData_, value)) {
                a->ChangeState(1);
                Popup(UserDataTables::PUPID_GET_ACTIVITY, a->name_);
            }
            break;
        case W::ITEMGETTYPE_SPCORNER:
            // The corner's confirmation window is the window system's; the corner opens here.
            if (Handed(type)) break;
            // The test above is the reverse of the other cases: only types 95 and 101 open the
            // corner.
            if (SpCornerData* c = RowOf(t.spCornerData_, value)) c->ChangeState(1);
            break;
        default: break;
    }
}

bool ScriptRewardWindow::Update() {
    // The message step is passed over, so neither a key press nor `wait_` can delay this grant.
    if (type_ == W::TYPE_GET_OBJ_WIN) {
        MyFormBase::Update();
        Grant();
        Close();
        return true;
    }
    // Tested before the base step, which moves `frame_` on; after it the first frame would be
    // missed.
    if (frame_ == 0 && apdat_ != nullptr) apdat_->PlayJingle(8);
    return ScriptMessageWindow::Update();
}

// Replaces the base's page turn, so a reward's text has to fit the first four lines. A press at
// frame 12 sets the count to 40 and gives nothing; the next press grants and closes.
void ScriptRewardWindow::OnSelect() {
    if (frame_ < PRESENTATION_FRAMES) {
        frame_ = PRESENTATION_FRAMES;
        return;
    }
    Grant();
    Close();
}

// Back has no skipping stage: it grants even in the first frames. Close does not grant by itself,
// so Grant must be called here too.
void ScriptRewardWindow::OnBack() {
    Grant();
    Close();
}

}  // namespace game
