// The window family of the menus and the system windows: the main, activity, information, system,
// save-slot and match menus, the event notice, settings, manual, save, news, wait and clear-point
// windows and the store information (types 2 to 14, 17, 18, 22).
//
// A menu is a column of rows chosen with up/down (or a touch) and confirmed with select; a choice
// cascades a sub-menu, opens the window behind the entry (and closes the menus) or answers the
// opener. The system windows are each a small state machine stepped once a frame.
#include <algorithm>
#include <exception>

#include "app/Canvas.h"
#include "app/TouchOption.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/StringUtil.h"
#include "draw/TextLayout.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/RankUpTerm.h"
#include "localisation/Language.h"
#include "resources/ResourceManager.h"
#include "screen/GameView.h"
#include "screen/NumberPainter.h"
#include "screen/PopupMessages.h"
#include "screen/GameWindowMakers.h"
#include "screen/RankForm.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "screen/TitleForm.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "store/UserData.h"
#include "windows/SubForm.h"

namespace game {

using tfw::Canvas;
using tfw::String;
using tfw::surface::TouchOption;

namespace {

// ---- Menus -------------------------------------------------------------------------------------------
constexpr std::array<int32_t, 2> kRowWidth{73, 94};
// Height of one menu row. The row sprites, touch areas, outline and finger in DrawMenu2 are all
// spaced by it, so seven rows take 7 * 26 = 182 pixels before the border.
constexpr int32_t kRowPitch = 26;
// Offset of a sub-menu from the menu that opens it: 68 to the right and 23 down for each row above
// the selected one. The step is smaller than the 26-pixel row pitch, so lower entries open their
// sub-menu a little higher than their own row: row 3 gives 69 instead of 78.
constexpr int32_t kSubMenuDx = 68, kSubMenuPitch = 23;
constexpr int32_t kSelectBar = WindowRgb(255, 102, 51);
constexpr int32_t kFrameOuter = WindowRgb(0, 31, 42), kFrameInner = WindowRgb(116, 120, 167),
                  kFrameLight = WindowRgb(210, 210, 210);
constexpr int32_t kIconMenu = 0;
constexpr int32_t kBackKeyValue = 22;  // key bit 22: the right soft key, "戻る" on every menu
// Text anchors: left, centre or right, each from the top.
constexpr int32_t kLeftTop = 17, kCentreTop = 18, kRightTop = 20;
// Events some entries run the first time.
constexpr int32_t kEventGameRoom = 28, kEventDevelop = 116, kEventChallenge = 31;

// ---- Settings ----------------------------------------------------------------------------------------
constexpr int32_t kConfigW = 210, kConfigH = 162;
// Left, right, top and bottom edges of the settings box. DrawConfig derives its rows, touch areas
// and help lines from these, so moving an edge moves the touches along with the drawing.
constexpr int32_t kConfigL = 19, kConfigR = 221, kConfigT = 59, kConfigB = 162;
constexpr int32_t kConfigText = WindowRgb(30, 30, 30), kConfigHighlight = WindowRgb(159, 189, 255),
                  kConfigGrey = WindowRgb(128, 128, 128), kConfigRed = WindowRgb(200, 0, 0);

// ---- Save --------------------------------------------------------------------------------------------
constexpr int32_t kSaveOpened = 0, kSaveRunning = 1, kSaveDone = 2;

// ---- Event notice ------------------------------------------------------------------------------------
constexpr int32_t kEventOpening = 40;
// Jingles UpdateEvent plays once, on the notice's first frame, for the happy and unhappy kinds. A
// special notice plays neither.
constexpr int32_t kJingleHappy = 7, kJingleSad = 9;

// ---- News --------------------------------------------------------------------------------------------
constexpr int32_t kNewsLine = 18, kNewsPage = kNewsLine * SubForm::NEWS_LINES;

// ---- Manual ------------------------------------------------------------------------------------------
constexpr int32_t kManualText = WindowRgb(30, 30, 30), kManualOutline = WindowRgb(43, 116, 190);

// ---- Clear points ------------------------------------------------------------------------------------
constexpr int32_t kClearPointBgm = 6;
constexpr int32_t kEventChara_President = 0, kEventChara_Hisho = 1;
// Number of result rows read from clear_point, indexes 0 to 7. Update_clearPoint lets its index
// reach 8 after the last row, so every use as a subscript is checked or clamped against this.
constexpr int32_t kClearPointRows = 8;
// The month report's rows: the label's left edge, the figure's right edge, the least gap between
// them, and the English font size.
constexpr int32_t kReportLeft = 9, kReportRight = 101, kReportGap = 4, kReportEnSize = 11;

// ---- Store information -------------------------------------------------------------------------------
constexpr int32_t kInfoTownPages = 4;
constexpr int32_t kInfoTownW = 228, kInfoTownH = 176;
// Box edges in the order left, top, right, bottom, as DrawBox takes them, not left, top, width,
// height.
constexpr std::array<int32_t, 4> kInfoTownBox{12, 69, 227, 190};
/// The summary rows: labels from x 122, values right-aligned at 214.
constexpr int32_t kInfoTownLabelX = 122, kInfoTownValueX = 214;
// Lower limit handed to the font fitting, so a long translated label stops shrinking at this size
// even if it is still wider than its room.
constexpr int32_t kInfoTownSmallestFont = 6;

/// The form is on the stack and not closing.
bool StillOpen(const tfw::FormBase* form) {
    // Searches from the top of the stack and compares addresses only; the form is dereferenced
    // once it has been found there. A form that is finishing already counts as closed, so an
    // answer can be taken from it at once.
    FormManager* fm = FormManager::GetInstance();
    for (int32_t i = fm->GetFormsNum() - 1; i >= 0; --i)
        if (fm->GetForm(i).get() == form) return form->GetProcessMode() != tfw::FormBase::kFinishing;
    return false;
}

// A new option for each touch, with the lowest priority. It is used for touches without a
// rectangle, which cover the whole screen and must yield to the row and arrow touches registered
// beside them.
std::shared_ptr<TouchOption> MinPriority() {
    return TouchOption::Create(TouchOption::FLAG_MIN_PRIORITY);
}

// Looks the image up through the painters' shared packs. The result can be null, which DrawImageAt
// and DrawImagePart turn into drawing nothing.
tfw::Image* ImageOf(tfw::ResourceManager* pack, int32_t index) {
    return SubForm::Painters().packs_.Image(pack, index);
}

// Borrowed pointer: the application data keeps ownership of the pack. It is null as long as there
// is no application data, and callers pass it on unchecked to the image and sprite lookups.
tfw::ResourceManager* EventPack() {
    AppData* ad = AppData::Peek();
    return ad != nullptr ? ad->resEvent_.get() : nullptr;
}

void DrawImageAt(ScreenGraphics& g, tfw::ResourceManager* pack, int32_t index, int32_t x, int32_t y) {
    if (tfw::Image* image = ImageOf(pack, index)) g.DrawImage(*image, x, y);
}

// As DrawImageAt, but copies only the w by h part of the image that starts at (sx, sy). This is
// how one picture serves as an animation strip or is cropped to its box.
void DrawImagePart(ScreenGraphics& g, tfw::ResourceManager* pack, int32_t index, int32_t x, int32_t y,
                   int32_t sx, int32_t sy, int32_t w, int32_t h) {
    if (tfw::Image* image = ImageOf(pack, index)) g.DrawImage(*image, x, y, sx, sy, w, h);
}

// Draws one frame of a sprite set at full size. The last two arguments are the scale in
// thousandths; the opening menus pass smaller values through the same call.
void DrawSebAt(ScreenGraphics& g, tfw::ResourceManager* pack, int32_t seb, int32_t frame, int32_t x, int32_t y) {
    ScreenPainters& p = SubForm::Painters();
    p.sprites_.DrawSeb(g, x, y, p.packs_.Seb(pack, seb), ScreenPacks::Images(pack), frame, 1000, 1000);
}

/// The page arrows of the manual and the news: page touches sized by the arrow set's frames (the
/// game view draws the arrows), bobbing outwards by (frame mod 20) / 5.
void AddPageArrows(ScreenGraphics& g, int32_t leftX, int32_t rightX, int32_t y, int32_t frame) {
    ScreenPainters& p = SubForm::Painters();
    tfw::Seb* arrows = p.packs_.Seb(p.packs_.com, AppData::RESCOM_SEB_ARROW02);
    // Both arrow frames must be there because their sizes define the touch areas. Without them no
    // touch is added, while the left and right keys still turn the pages.
    if (arrows == nullptr || !p.packs_.HasFrame(*arrows, 3) || !p.packs_.HasFrame(*arrows, 0)) return;
    // Whole-number division gives four positions of five frames each: frames 0 to 4 give 0, frames
    // 15 to 19 give 3, then the arrows jump back.
    const int32_t b = (frame % 20) / 5;
    g.AddTouchSeb(GameView::ID_DLGPAGE, leftX - b, y, *arrows, 3, GameView::KEYID_LEFT, nullptr);
    g.AddTouchSeb(GameView::ID_DLGPAGE, rightX + b, y, *arrows, 0, GameView::KEYID_RIGHT, nullptr);
}

/// The store's name on the store information: in English its size follows its width.
void DrawStoreName(ScreenGraphics& g, const String& name) {
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    if (!MyFormBase::En()) {
        g.DrawString(name, 30, 67, kLeftTop);
        return;
    }
    // Measured in the font in force before any size is pushed, so the limits below refer to that
    // font and not to the size finally used. The widest case must be tested first: a width of 125
    // fails the 130 test and takes size 10.
    const int32_t w = g.StringWidth(name);
    int32_t size = 12, x = 26, y = 67;
    if (w >= 130) {
        size = 9, x = 24, y = 68;
    } else if (w >= 120) {
        size = 10, y = 68;
    } else if (w >= 110) {
        size = 11;
    }
    g.PushFontSize(size);
    g.DrawString(name, x, y, kLeftTop);
    g.PopFont();
}

/// A store-information label from x, in the size the language asks for (8 in en-US), smaller
/// still while it would reach its value at `right`.
void DrawFittedLabel(ScreenGraphics& g, const String& label, int32_t x, int32_t y, int32_t right) {
    const bool enUs = tfw::Language::GetLanguageCode() == String(u"en-US");
    // The room is right - x. With a value starting at pixel 190, DrawInfoTown passes 187 as the
    // limit, which leaves 187 - 122 = 65 pixels for the label.
    const int32_t size = PopupMessages::GetLimitFontSize(g, label, right - x, enUs ? 8 : g.FontSize(),
                                                         kInfoTownSmallestFont);
    g.PushFontSize(size);
    g.SetColor(SubForm::SC_WINDOW_BLUE);
    g.DrawString(label, x, y, kLeftTop);
    g.PopFont();
}

String ThousandsText(int64_t value) {
    return AppData::CommaSeparate(value);
}

/// The store's name in the running game save ("" without one).
String StoreName() {
    AppData* ad = AppData::Peek();
    if (ad == nullptr || !ad->save_) return String(u"");
    return ad->save_->strs->at(AppData::SAVES_NAME);
}

/// A menu entry's row shows a "new" mark.
bool EntryIsNew(const UserData& u, int32_t type, int32_t id) {
    using U = UserData;
    // The window type is looked at before the id, so a mark belongs to a row in a certain menu.
    // The main menu's rows gather the marks of the sub-menus behind them, which leads the player
    // from the outer mark to the inner one.
    switch (type) {
        case SubForm::TYPE_MAIN_MENU:
            switch (id) {
                case SubForm::MENU_BUILD:
                    return u.IsExistBuildNew();
                case SubForm::MENU_ACT_RIVAL:
                    // The first flag marks the entry itself as newly available and is cleared when
                    // the entry is opened. New content counts only once the entry is unlocked,
                    // because until then InitMenu leaves the row out.
                    return u.ChEventFlg(U::EVENTFLG_MENU_RIVAL_NEW) ||
                           (u.ChEventFlg(U::EVENTFLG_MENU_RIVAL) && u.IsExistNew_tm());
                case SubForm::MENU_ACT:
                    // Joins the marks of the activity menu's rows, so this row stays marked until
                    // each of them has lost its own. The tests mirror those under TYPE_ACT_MENU
                    // below; a mark added there needs its counterpart here to be seen from the
                    // main menu.
                    return u.ChEventFlg(U::EVENTFLG_MENU_ASSOCIATION_NEW) ||
                           u.ChEventFlg(U::EVENTFLG_MENU_HIGHSCORE_NEW) ||
                           u.ChEventFlg(U::EVENTFLG_MENU_DEVELOP_NEW) || u.IsExistNew_activity() ||
                           HscData::IsExistNewMark();
                case SubForm::MENU_ACT_SHOP:
                    return u.ChEventFlg(U::EVENTFLG_MENU_SHOP_NEW) ||
                           (u.ChEventFlg(U::EVENTFLG_MENU_SHOP) && u.IsExistNew_item());
                case SubForm::MENU_INFO:
                    return u.IsExistGuestNew() || u.IsExistNew_spCornerData();
                default:
                    return false;
            }
        case SubForm::TYPE_ACT_MENU:
            switch (id) {
                case SubForm::MENU_ACTIVITY:
                    return u.IsExistNew_activity();
                case SubForm::MENU_GAME_DEVELOP:
                    return u.ChEventFlg(U::EVENTFLG_MENU_DEVELOP_NEW);
                case SubForm::MENU_GUEST_CHALLENGE:
                    return u.ChEventFlg(U::EVENTFLG_MENU_HIGHSCORE_NEW) || HscData::IsExistNewMark();
                case SubForm::MENU_ACT_ASSOCIATION:
                    return u.ChEventFlg(U::EVENTFLG_MENU_ASSOCIATION_NEW);
                default:
                    return false;
            }
        case SubForm::TYPE_INFO_MENU:
            if (id == SubForm::MENU_INFO_CLERKLIST) return u.IsExistClerktNew();
            if (id == SubForm::MENU_INFO_GUESTLIST) return u.IsExistGuestNew();
            if (id == SubForm::MENU_INFO_SPCORNER) return u.IsExistNew_spCornerData();
            return false;
        default:
            return false;
    }
}

// Picks the icon frame for a main-menu row. The numbers are positions in the icon set and do not
// follow the order of the rows; -1 means no icon, and DrawMenu2 tests for it before drawing.
int32_t MenuIcon(int32_t id) {
    switch (id) {
        case SubForm::MENU_BUILD: return 0;
        case SubForm::MENU_ACT_RIVAL: return 2;
        case SubForm::MENU_ACT: return 3;
        case SubForm::MENU_ACT_SHOP: return 1;
        case SubForm::MENU_INFO: return 4;
        case SubForm::MENU_SYSTEM: return 5;
        case SubForm::MENU_GAME_ROOM: return 7;
        default: return -1;
    }
}

/// The English font size of a menu label and how much lower it is drawn.
std::array<int32_t, 2> EnglishLabelSize(const String& label, bool enUs) {
    // The label must still be the untranslated text from MENU_STR, since the comparisons below are
    // made against it. DrawMenu2 therefore asks for the size first and translates only when it
    // draws.
    if (!enUs) return {12, 0};
    if (label == String(u"ﾊｲｽｺｱﾁｬﾚﾝｼﾞ")) return {9, 1};
    if (label == String(u"ゲーム開発")) return {8, 2};
    if (label == String(u"ｼｽﾃﾑ") || label == String(u"ゲーム機一覧")) return {10, 1};
    if (label == String(u"交流")) return {11, 0};
    return {12, 0};
}

}  // namespace

// ---- Factories ---------------------------------------------------------------------------------------

std::shared_ptr<SubForm> SubForm::MakeWait(int32_t frames) {
    // The form is only built here; the caller has to push it. UpdateMenu closes it in the first
    // step it is given after the wait has run out.
    auto form = std::make_shared<SubForm>(TYPE_WAIT);
    form->wait_ = frames;
    return form;
}

// Builds an event notice from text of the form "kind&text", with several entries separated by
// tabs. "1&Hello" gives kind 1 with the text "Hello", and plain "Hello" gives EVENT_SPECIAL with
// the whole entry. The argument is filled in before the splitting, so a tab or & present after the
// replacement also separates.
std::shared_ptr<SubForm> SubForm::MakeEvent(const String& eventText, const String& arg) {
    const String text = arg.IsNull() ? eventText : tfw::util::StringUtil::Replace(eventText, arg);
    auto form = std::make_shared<SubForm>(TYPE_EVENT, 0, 0);
    for (const String& entry : tfw::util::StringUtil::Split(text, String(u"\t"))) {
        const std::vector<String> parts = tfw::util::StringUtil::Split(entry, String(u"&"));
        // An entry without its kind is a plain notice: its text with the picture alone.
        int32_t kind = EVENT_SPECIAL;
        // Only an entry with a separator can carry a kind. The number is read with std::stoi,
        // which accepts leading digits and throws on text without a number or on one too large for
        // int; both exceptions leave EVENT_SPECIAL in place.
        if (parts.size() > 1) {
            try {
                kind = std::stoi(parts[0].ToUtf8());
            } catch (...) {
                // A kind that is no number shows the picture alone.
            }
        }
        // Numbers outside the known kinds are folded into the special one, so the step and the
        // drawing code only ever meet values from 0 to EVENT_END - 1.
        if (kind < 0 || kind >= EVENT_END) kind = EVENT_SPECIAL;
        // The two lists are filled together and share their index: page_ selects a kind in one and
        // its text in the other.
        form->eventIds_.push_back(kind);
        form->eventTexts_.push_back(parts.size() > 1 ? parts[1] : entry);
    }
    // Guarantees at least one entry, so that page 0 exists for UpdateEvent and DrawEvent even when
    // the text splits into nothing.
    if (form->eventIds_.empty()) {
        form->eventIds_.push_back(EVENT_SPECIAL);
        form->eventTexts_.push_back(String(u""));
    }
    return form;
}

// Builds a news window for one article and lays its whole text out once; the pages are later shown
// by shifting that layout. An id without both a text and a title throws IndexOutOfRangeException
// before any form is made. A null argument is replaced by the store's name, while an empty one is
// used as given.
std::shared_ptr<SubForm> SubForm::MakeNews(int32_t id, const String& argIn) {
    AppData* ad = AppData::GetInstance();
    if (id < 0 || static_cast<size_t>(id) >= ad->newsTexts_.size() ||
        static_cast<size_t>(id) >= ad->newsTitles_.size())
        throw tfw::IndexOutOfRangeException(String::FromUtf8("no news " + std::to_string(id)));
    const String arg = argIn.IsNull() ? StoreName() : argIn;
    auto form = std::make_shared<SubForm>(TYPE_NEWS, 0, 0);
    const String& text = ad->newsTexts_[static_cast<size_t>(id)];
    form->text_ = LT(text, arg.IsNull() ? String(u"") : arg);
    form->name_ = LT(ad->newsTitles_[static_cast<size_t>(id)]);
    const bool en = En();
    form->textLay_ = Jp() ? std::make_unique<tfw::TextLayout>() : std::make_unique<tfw::TextLayout>(false, true);
    form->textLay_->SetSize(159, 106);
    form->textLay_->SetColor(WindowRgb(37, 35, 54));
    // In English a 10-pixel font with 8 pixels of space makes 18 pixels, the line height kNewsLine
    // stands for. Changing the font or the space without the other would make the page shift cut
    // through lines.
    form->textLay_->SetLineSpace(en ? 8 : 6);
    if (en) form->textLay_->SetFontSize(10);
    form->textLay_->SetText(form->text_);
    // The text is laid out before its height is read for the page count, so this has to stay ahead
    // of that calculation.
    form->textLay_->Flush();
    // Pages count from zero. The count below turns the height into lines and rounds up to whole
    // pages: a height of 120 gives (120 + 6) / 18 = 7 lines and (7 + 5) / 6 = 2 pages.
    form->page_ = 0;
    // Whole pages of six 18-pixel lines; an empty article still has its one page to close.
    form->pagesNum_ = std::max(1, ((form->textLay_->GetHeight() + 6) / kNewsLine + 5) / NEWS_LINES);
    return form;
}

// Appends one row as the pair {id, state}. FrameMenu reads both places back with at(), so a row
// must have two values. The order of the calls is the order on screen and the meaning of select_.
void SubForm::AddMenu(int32_t menuId, int32_t state) {
    menus_.push_back({menuId, state});
}

// Registers makers for the three windows that other code may request by type. OpenOver asks the
// same registry first, so after this call the save window of the system menu is also made here.
// Each maker returns false when there is no application data to push onto, and only the main menu
// uses the requested position.
void SubForm::RegisterMenu() {
    GameWindowMakers::Set(TYPE_MAIN_MENU, [](const GameWindowRequest& request) {
        AppData* ad = AppData::Peek();
        return ad != nullptr && ad->Push(std::make_shared<SubForm>(TYPE_MAIN_MENU, request.x, request.y));
    });
    GameWindowMakers::Set(TYPE_SAVE, [](const GameWindowRequest&) {
        AppData* ad = AppData::Peek();
        return ad != nullptr && ad->Push(std::make_shared<SubForm>(TYPE_SAVE));
    });
    GameWindowMakers::Set(TYPE_CLEARPOINT, [](const GameWindowRequest&) {
        AppData* ad = AppData::Peek();
        return ad != nullptr && ad->Push(std::make_shared<SubForm>(TYPE_CLEARPOINT));
    });
}

// ---- Set-up ------------------------------------------------------------------------------------------

bool SubForm::InitMenu() {
    using U = UserData;
    UserData* u = udat_;
    // Without user data every flag reads as off, so the optional rows are left out and only the
    // fixed ones appear.
    auto flag = [u](int32_t bit) { return u != nullptr && u->ChEventFlg(bit); };
    // Fills in what each window type needs before its first step. Types that are not listed, such
    // as the event and news windows filled by their factories, need nothing here and still report
    // success.
    switch (type_) {
        case TYPE_MAIN_MENU:
            // Done before the rows are drawn, because EntryIsNew reads IsExistBuildNew for the
            // mark on the build row.
            if (u != nullptr) u->SetIsExistBuildNew();
            menus_.clear();
            AddMenu(MENU_BUILD, 1);
            // Unlocked rows are inserted in their display place, so the index of the following
            // rows shifts. Choices are therefore handled by id in UpdateMenus and never by row
            // number.
            if (flag(U::EVENTFLG_MENU_RIVAL)) AddMenu(MENU_ACT_RIVAL, 1);
            AddMenu(MENU_GAME_ROOM, 1);
            AddMenu(MENU_ACT, 1);
            if (flag(U::EVENTFLG_MENU_SHOP)) AddMenu(MENU_ACT_SHOP, 1);
            AddMenu(MENU_INFO, 1);
            AddMenu(MENU_SYSTEM, 1);
            break;
        case TYPE_GAME_MENU:
            menus_.clear();
            if (flag(U::EVENTFLG_MENU_DEVELOP)) AddMenu(MENU_GAME_DEVELOP, 1);
            AddMenu(MENU_GAME_ROOM, 1);
            break;
        case TYPE_ACT_MENU:
            menus_.clear();
            if (flag(U::EVENTFLG_MENU_DEVELOP)) AddMenu(MENU_GAME_DEVELOP, 1);
            if (flag(U::EVENTFLG_MENU_HIGHSCORE)) AddMenu(MENU_GUEST_CHALLENGE, 1);
            if (flag(U::EVENTFLG_MENU_ASSOCIATION)) AddMenu(MENU_ACT_ASSOCIATION, 1);
            AddMenu(MENU_ACTIVITY, 1);
            AddMenu(MENU_ACT_CANGE_SETTING, 1);
            break;
        case TYPE_INFO_MENU:
            menus_.clear();
            for (int32_t id : {MENU_INFO_TOWN, MENU_INFO_GUESTLIST, MENU_INFO_CLERKLIST, MENU_GAME_GAMEMACHINE,
                               MENU_INFO_ITEMLIST, MENU_INFO_SPCORNER})
                AddMenu(id, 1);
            break;
        case TYPE_SYSTEM_MENU:
            menus_.clear();
            for (int32_t id : {MENU_SAVE, MENU_CONFIG, MENU_TUTORIAL, MENU_RANKING, MENU_EXIT})
                AddMenu(id, 1);
            break;
        case TYPE_SAVE_MENU:
            menus_.clear();
            for (int32_t id : {MENU_CONTINUE, MENU_NEWGAME, MENU_DELETE})
                AddMenu(id, 1);
            break;
        case TYPE_MATCH_MENU:
            menus_.clear();
            AddMenu(MENU_DEBUG_MATCH_WIN, 1);
            AddMenu(MENU_DEBUG_MATCH_LOSE, 1);
            break;
        case TYPE_MANUAL: {
            // value1_ tells where to start: 1 opens the manual at the first hint page, anything
            // else at the beginning. The system menu passes 0.
            page_ = value1_ == 1 ? MANUAL_HINT_PAGE[0] : 0;
            if (Jp()) {
                textLay_ = std::make_unique<tfw::TextLayout>();
                textLay_->SetSize(152, 124);
            } else {
                textLay_ = std::make_unique<tfw::TextLayout>(false, true);
                // 34 pixels wider than the Japanese layout, to suit the window that DrawManual
                // widens by 40 for the other languages.
                textLay_->SetSize(186, 124);
                textLay_->SetFontSize(9);
            }
            textLay_->SetLineSpace(6);
            textLay_->SetColor(kManualText);
            // A start page beyond the list gives an empty layout in place of an invalid subscript.
            // This also covers a manual without texts, whose single page is the closing one drawn
            // by DrawManual.
            const auto& texts = apdat_->manualTexts_;
            textLay_->SetText(static_cast<size_t>(page_) < texts.size() ? texts[static_cast<size_t>(page_)]
                                                                         : String(u""));
            textLay_->Flush();
            // Collects the guests already found, leaving out characters of other kinds. They are
            // borrowed pointers into guestData_ and are meant for the picture on the manual's last
            // page.
            std::vector<GuestData*> party;
            for (const auto& row : apdat_->guestData_)
                if (row && row->state_ == GuestData::STATE_FINDED && row->charaType_ == GuestData::CHARATYPE_GUEST)
                    party.push_back(row.get());
            const int32_t n = static_cast<int32_t>(party.size());
            // Swaps each place with a random one, so the guests shown differ between openings.
            // DrawManual takes only the first four. With an empty list the loop does not run and
            // Random is not called with 0.
            for (int32_t i = 0; i < n; ++i) {
                const int32_t j = GameUtil::Random(n);
                if (j != i) std::swap(party[static_cast<size_t>(i)], party[static_cast<size_t>(j)]);
            }
            ary1.assign(party.begin(), party.end());
            break;
        }
        case TYPE_SAVE:
            // The save window is an ordinary dialog whose text UpdateSave replaces once the result
            // is known. The saving itself does not start here but in the second step.
            InitDialog(LT(String(u"ゲームセーブ中")), String(u""));
            saveState_ = kSaveOpened;
            break;
        case TYPE_INFO_GUESTLIST:
            Init_guestSelectCommon(type_);
            break;
        case TYPE_CLEARPOINT:
            apdat_->PlayBgm(kClearPointBgm);
            // The old record is kept unchanged for the whole presentation, because it is compared
            // with the new score twice: before the high-score phase and again when the results are
            // stored.
            clearPoint_highScore = apdat_->GetHighScore();
            // Separate copy for display. It is raised to the new score as soon as the record is
            // beaten, while the value above stays as the measure.
            clearPoint_highScore_disp = clearPoint_highScore;
            clearPoint_mode = CLEARPOINT_MODE_INIT;
            clearPoint_cnt = 0;
            clearPoint_index = 0;
            clearPoint_score = 0;
            // Has to come before the phases run, since they read the rows of udat_->clear_point
            // for both the figures and the sum.
            if (u != nullptr) u->SetClearPoint();
            break;
        default:
            break;
    }
    return true;
}

// ---- Menus: input ------------------------------------------------------------------------------------

std::optional<SubForm::MenuEntry> SubForm::FrameMenu(int32_t backResult) {
    // Counts the opening up to 3 and holds it there. DrawMenu2 scales the rows by frame_ * 1000 /
    // 3, so the steps show 333, 666 and 1000 thousandths of the full size.
    frame_ = std::min(frame_ + 1, 3);
    FormManager::GetInstance()->DrawAllForms();
    const int32_t n = static_cast<int32_t>(menus_.size());
    const bool arrows = type_ >= TYPE_MAIN_MENU && type_ <= TYPE_SYSTEM_MENU;
    // Guards the modulo below against an empty menu, which would divide by zero.
    if (n > 0) {
        // Adding n - 1 moves one row up without going negative: with seven rows, 0 becomes 6 % 7 =
        // 6 and the selection wraps to the bottom.
        if (canvas_->CheckKeyRepeat(Canvas::KEY_UP)) select_ = (select_ + n - 1) % n;
        if (canvas_->CheckKeyRepeat(Canvas::KEY_DOWN)) select_ = (select_ + 1) % n;
        // Brings the selection back into the rows whatever value it held before, because it is
        // used as a subscript just below.
        select_ = std::clamp(select_, 0, n - 1);
    }
    // Right also confirms, and left backs out further down, but only in the range from the main to
    // the system menu. The save-slot and match menus answer to select and the back soft key alone.
    if (n > 0 && (canvas_->CheckKeyPulse(Canvas::KEY_SELECT) || (arrows && canvas_->CheckKeyPulse(Canvas::KEY_RIGHT)))) {
        // Ends the opening at once and draws the menu in full, so a quick choice does not leave a
        // half-grown menu behind the window it opens.
        frame_ = 3;
        FormManager::GetInstance()->DrawAllForms();
        const std::vector<int32_t>& entry = menus_[static_cast<size_t>(select_)];
        return MenuEntry{entry.at(0), entry.at(1)};
    }
    // Backing out closes the menu but still ends in the empty return below, the same as a step
    // without any input. The opener learns about it from result_, not from the return value.
    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0) || (arrows && canvas_->CheckKeyPulse(Canvas::KEY_LEFT))) {
        result_ = backResult;
        Pop();
    }
    return std::nullopt;
}

namespace {

/// Opens the window of `type` over `menu`: through the screen's maker when the type has one (a
/// window class of its own), else as a window of the type.
void OpenOver(SubForm& menu, int32_t type, int32_t value1 = 0) {
    if (GameWindowMakers::Has(type)) {
        GameWindowRequest request;
        request.type = type;
        request.value1 = value1;
        // The maker's answer is not looked at: when it pushes nothing, no window appears and the
        // caller carries on.
        GameWindowMakers::Push(request);
        return;
    }
    // For types without a maker. value1_ is set before the push, so it is already there for a
    // set-up that depends on it, such as the manual's start page.
    auto form = std::make_shared<SubForm>(type);
    form->value1_ = value1;
    menu.Push(form);
}

/// Opens a window and closes every menu under it.
void OpenAndClose(SubForm& menu, AppData& ad, int32_t type, int32_t value1 = 0) {
    OpenOver(menu, type, value1);
    // The window is pushed first and the menus are removed afterwards. The menu that called this
    // is among those removed, so callers return straight away without using it again.
    ad.RemoveAllMenuForms();
}

// Starts an introductory event unless it has been seen. The callers do this before they open the
// window the event belongs to.
void RunFirstTime(AppData& ad, int32_t event) {
    if (!ad.CheckAlreadyEvent(event)) ad.ExecEvent(event, String(), nullptr);
}

}  // namespace

void SubForm::ExitToTitle() {
    // The running game goes; its records stay, so the title can continue it.
    apdat_->ReleaseGame();
    // Without a title form the current form stays. UpdateMenus returns right after this call and
    // does not touch the released game's data again.
    if (apdat_->frmTitle_) FormManager::GetInstance()->ChangeCurrentForm(apdat_->frmTitle_, false);
}

// One step for all the menus: settle an open question, let FrameMenu handle movement and
// confirmation, then act on the chosen id according to the menu's type. A choice that opens or
// closes a window ends the step early; anything else finishes it normally.
SubForm::StepEnd SubForm::UpdateMenus() {
    using U = UserData;
    AppData& ad = *apdat_;
    UserData* u = udat_;
    // Clears a "new" flag if there is user data. It is called as the entry is opened, which
    // removes the mark EntryIsNew draws.
    auto clear = [u](int32_t bit) {
        if (u != nullptr) u->OffEventFlg(bit);
    };
    // A pending question is answered before any input.
    if (dialog_) {
        // dialog_ is held as a form, so the answer has to be reached through a cast. If the cast
        // fails, the answer stays -1, which counts as not confirmed.
        auto* dialog = dynamic_cast<SubFormBase*>(dialog_.get());
        // While the question is open or on the stack unfinished, the menu underneath takes no keys
        // at all.
        if (StillOpen(dialog_.get())) return StepEnd::Early;
        const int32_t answer = dialog != nullptr ? dialog->result_ : -1;
        // Dropped before the answer is acted on, so one answer is handled once and the next step
        // reads input again.
        dialog_.reset();
        // 0 is the first button, the yes of the yes/no pair. Any other answer falls through to the
        // normal input of this same step, so the menu simply goes on.
        if (answer == 0) {
            // result_ was set to 1 or 2 when the question was asked. Confirming only has to close
            // the menu for the opener to find it.
            if (type_ == TYPE_SAVE_MENU) {
                Pop();
                return StepEnd::Early;
            }
            if (type_ == TYPE_SYSTEM_MENU) {
                ExitToTitle();
                return StepEnd::Early;
            }
        }
    }
    // Shows a yes/no question and keeps it in dialog_. The call returns at once; the answer is
    // picked up at the top of a later step, and what it means depends on this menu's type.
    auto ask = [this](const char16_t* text) {
        dialog_ = MakeDialog(LT(String(text)), LT(String(BUTTONSTR_HAI_IIE)), 1);
        Push(dialog_);
    };

    const std::optional<MenuEntry> chosen = FrameMenu();
    // The soft keys of the main and system menus are tried only when no row was chosen, so a
    // choice takes precedence when both arrive in one step.
    if (!chosen) {
        if (type_ == TYPE_MAIN_MENU && Canvas::GetInstance() != nullptr &&
            ad.IsPushSoftLabel(AppData::SOFT_SAVE, 0)) {
            Pop();
            // Pushed through the application data, since this menu has just been taken off the
            // stack.
            ad.Push(std::make_shared<SubForm>(TYPE_SAVE));
            return StepEnd::Early;
        }
        if (type_ == TYPE_SYSTEM_MENU && ad.IsPushSoftLabel(AppData::SOFT_SITE, 0)) OpenSite();
        return StepEnd::Finished;
    }
    // Only the id is used. The state stored beside it travels through FrameMenu but does not
    // influence the choice here.
    const int32_t id = (*chosen)[0];
    switch (type_) {
        case TYPE_MAIN_MENU:
            switch (id) {
                case MENU_BUILD:
                    // Here the menus go before the window opens, the reverse of OpenAndClose.
                    ad.RemoveAllMenuForms();
                    OpenOver(*this, TYPE_BUILD);
                    return StepEnd::Early;
                case MENU_ACT_RIVAL:
                    clear(U::EVENTFLG_MENU_RIVAL_NEW);
                    OpenAndClose(*this, ad, TYPE_TM_TOP);
                    return StepEnd::Early;
                case MENU_GAME_ROOM:
                    clear(U::EVENTFLG_MENU_GAMEROOM_NEW);
                    // Comes before the window is opened; on later visits it does nothing and the
                    // window opens directly.
                    RunFirstTime(ad, kEventGameRoom);
                    OpenAndClose(*this, ad, TYPE_GAMEROOM2_TOP);
                    return StepEnd::Early;
                case MENU_ACT_SHOP:
                    clear(U::EVENTFLG_MENU_SHOP_NEW);
                    OpenAndClose(*this, ad, TYPE_SHOPPING_TOP);
                    return StepEnd::Early;
                case MENU_ACT:
                case MENU_INFO:
                case MENU_SYSTEM: {
                    const int32_t sub = id == MENU_ACT ? TYPE_ACT_MENU : id == MENU_INFO ? TYPE_INFO_MENU : TYPE_SYSTEM_MENU;
                    // The sub-menu is placed beside the selected row and the main menu stays
                    // beneath it. With y_ at 40 and row 3 selected it opens at 40 + 3 * 23 = 109;
                    // DrawMenu2 shifts it back if it would leave the view.
                    Push(std::make_shared<SubForm>(sub, x_ + kSubMenuDx, y_ + select_ * kSubMenuPitch));
                    return StepEnd::Early;
                }
                default:
                    return StepEnd::Finished;
            }
        case TYPE_ACT_MENU:
            switch (id) {
                case MENU_ACTIVITY:
                    OpenAndClose(*this, ad, TYPE_APLAN_TOP_NEWVER);
                    return StepEnd::Early;
                case MENU_GAME_DEVELOP:
                    clear(U::EVENTFLG_MENU_DEVELOP_NEW);
                    RunFirstTime(ad, kEventDevelop);
                    OpenAndClose(*this, ad, TYPE_DEVEL_NV_TOP);
                    return StepEnd::Early;
                case MENU_GUEST_CHALLENGE:
                    clear(U::EVENTFLG_MENU_HIGHSCORE_NEW);
                    RunFirstTime(ad, kEventChallenge);
                    OpenAndClose(*this, ad, TYPE_ASSO_CHALLENGE_TOP);
                    return StepEnd::Early;
                case MENU_ACT_ASSOCIATION:
                    clear(U::EVENTFLG_MENU_ASSOCIATION_NEW);
                    OpenAndClose(*this, ad, TYPE_AS_RANKUP_TOWN);
                    return StepEnd::Early;
                case MENU_ACT_CANGE_SETTING:
                    OpenAndClose(*this, ad, TYPE_INFO_GAMEMACHINE_SETUP);
                    return StepEnd::Early;
                default:
                    return StepEnd::Finished;
            }
        case TYPE_INFO_MENU: {
            // Start value only: each id that reaches OpenAndClose has set a type, and an unknown
            // one returns from the switch first.
            int32_t open = -1;
            switch (id) {
                case MENU_INFO_TOWN: open = TYPE_INFO_TOWN; break;
                case MENU_INFO_GUESTLIST: open = TYPE_INFO_GUESTLIST; break;
                case MENU_INFO_CLERKLIST: open = TYPE_CLERK_MANAGE; break;
                case MENU_GAME_GAMEMACHINE: open = TYPE_INFO_GAMEMACHINE_NEW; break;
                case MENU_INFO_ITEMLIST: open = TYPE_INFO_ITEM; break;
                case MENU_INFO_SPCORNER: open = TYPE_INFO_SPCORNER_TOP; break;
                default: return StepEnd::Finished;
            }
            OpenAndClose(*this, ad, open);
            return StepEnd::Early;
        }
        case TYPE_SYSTEM_MENU:
            switch (id) {
                case MENU_SAVE:
                    OpenAndClose(*this, ad, TYPE_SAVE);
                    return StepEnd::Early;
                case MENU_CONFIG:
                    OpenAndClose(*this, ad, TYPE_CONFIG);
                    return StepEnd::Early;
                case MENU_TUTORIAL:
                    OpenAndClose(*this, ad, TYPE_MANUAL, 0);
                    return StepEnd::Early;
                case MENU_RANKING:
                    // The ranking is a form class of its own, not a window type, so it is pushed
                    // directly and the menus are then removed by hand as OpenAndClose would do.
                    Push(std::make_shared<RankForm>());
                    ad.RemoveAllMenuForms();
                    return StepEnd::Early;
                case MENU_EXIT:
                    ask(u"ゲームを終了します");
                    return StepEnd::Early;
                default:
                    return StepEnd::Finished;
            }
        case TYPE_SAVE_MENU:
            switch (id) {
                case MENU_CONTINUE:
                    // The save-slot menu reports through result_: 0 continues, 1 starts anew, 2
                    // deletes. Continuing destroys nothing and therefore closes without a
                    // question.
                    result_ = 0;
                    Pop();
                    return StepEnd::Early;
                case MENU_NEWGAME:
                    // Set before the question, because the answer block only closes the menu and
                    // no longer knows which row was chosen. If the player declines, the menu stays
                    // open and the next choice or the back key writes result_ again.
                    result_ = 1;
                    ask(u"今のセーブデータに<br>上書きされます");
                    return StepEnd::Early;
                case MENU_DELETE:
                    result_ = 2;
                    ask(u"今のセーブデータは<br>消えてしまいます");
                    return StepEnd::Early;
                default:
                    return StepEnd::Finished;
            }
        case TYPE_MATCH_MENU:
            // The developer's match hooks belong to the tournament show; here the menu only closes.
            Pop();
            return StepEnd::Early;
        default:
            // An entry no menu handles does nothing.
            return StepEnd::Finished;
    }
}

void SubForm::OpenSite() {
    // The page opens only after a good save; a failing save is told as the save window tells it.
    try {
        // A failed save is reported by an exception, so the lines after the handler are reached
        // only when it succeeded.
        apdat_->SaveGame(false);
    } catch (...) {
        // Kept as a pointer because two texts are made from it: the technical description for the
        // error log and the plain wording for the player.
        const std::exception_ptr e = std::current_exception();
        if (tfw::Config::PRINT) tfw::Log::Info(e);
        const String why = tfw::DescribeException(e);
        const String text = AppData::SaveFailureText(e, apdat_->saveLine_);
        apdat_->AppendErrorLog(why, text);
        // Not stored in dialog_, since this message asks nothing; a stored one would be taken for
        // the exit question when it closes.
        Push(MakeDialog(text));
        return;
    }
    Canvas::OpenBrowser(tfw::Config::URL_SITE.IsNull() ? String(u"") : tfw::Config::URL_SITE);
}

// ---- Steps -------------------------------------------------------------------------------------------

SubForm::StepEnd SubForm::UpdateMenu() {
    // Sends the step to the handler of the window type. The menus share one handler, the wait
    // window needs no more than a Pop, and types of other families finish here without effect.
    switch (type_) {
        case TYPE_MAIN_MENU:
        case TYPE_GAME_MENU:
        case TYPE_ACT_MENU:
        case TYPE_SETTING_MENU:
        case TYPE_INFO_MENU:
        case TYPE_SYSTEM_MENU:
        case TYPE_SAVE_MENU:
        case TYPE_MATCH_MENU:
            return UpdateMenus();
        case TYPE_EVENT:
            return UpdateEvent();
        case TYPE_CONFIG:
            return UpdateConfig();
        case TYPE_MANUAL:
            return UpdateManual();
        case TYPE_SAVE:
            return UpdateSave();
        case TYPE_NEWS:
            return UpdateNews();
        case TYPE_WAIT:
            // The frame counted the wait down: the step in which it ran out (or one that found none)
            // closes the window, so a wait of N frames holds the input for N steps.
            Pop();
            return StepEnd::Early;
        case TYPE_CLEARPOINT:
            return Update_clearPoint();
        case TYPE_INFO_TOWN:
            return UpdateInfoTown();
        case TYPE_INFO_GUESTLIST:
            return Update_guestSelectCommon(type_);
        default:
            return StepEnd::Finished;
    }
}

SubForm::StepEnd SubForm::UpdateEvent() {
    // Falls back to the special kind for a form whose list was not filled by MakeEvent.
    const int32_t kind = eventIds_.empty() ? EVENT_SPECIAL : eventIds_[static_cast<size_t>(page_)];
    // Compared with exactly 1 so that the jingle starts once; the frame count moves past it in the
    // following steps.
    if (frame_ == 1) {
        if (kind == EVENT_HAPPY) apdat_->PlayJingle(kJingleHappy);
        if (kind == EVENT_UNHAPPY) apdat_->PlayJingle(kJingleSad);
    }
    // The first press during the opening only completes it, and a press after that closes the
    // notice. A player who taps early therefore still sees the full text.
    if (canvas_->CheckKeyPulse(Canvas::KEY_SELECT)) {
        if (frame_ >= kEventOpening) {
            Pop();
            return StepEnd::Early;
        }
        // Jumps to the frame at which DrawEvent shows the text at its full 48 pixels.
        frame_ = kEventOpening;
    }
    return StepEnd::Finished;
}

// Value of a setting as the screen orders it. Some settings are stored the other way round, so a
// stored 0 appears as 1 and a stored 1 as 0. This flip assumes exactly two values, so only
// two-valued settings may be marked as reversed.
int32_t SubForm::ConfigShown(int32_t item) {
    const int32_t stored = GetTouchValue(CONFIG_VALUES[static_cast<size_t>(item)], 0);
    return CONFIG_VALUE_REVERSE[static_cast<size_t>(item)] ? (stored + 1) % 2 : stored;
}

// The inverse of ConfigShown: for a reversed setting, shown 0 is stored as 1. Both must flip under
// the same condition or a setting would change back as soon as it is read.
void SubForm::ConfigWrite(int32_t item, int32_t shown) {
    const int32_t stored = CONFIG_VALUE_REVERSE[static_cast<size_t>(item)] ? (shown + 1) % 2 : shown;
    SetTouchValue(CONFIG_VALUES[static_cast<size_t>(item)], stored);
}

// Locked until the system save says high speed has been opened; a missing system save also counts
// as locked. The key handling and the drawing both ask here, so the greyed value and the refused
// keys agree.
bool SubForm::HighSpeedLocked() const {
    return !apdat_->sysSave_ || apdat_->sysSave_->ints->at(AppData::SYSSAVEI_OPEN_HIGHSPEED) == 0;
}

SubForm::StepEnd SubForm::UpdateConfig() {
    // Four rows with wrap-around: adding 3 is one step up, so row 0 goes to row 3.
    if (canvas_->CheckKeyRepeat(Canvas::KEY_UP)) select_ = (select_ + 3) % 4;
    if (canvas_->CheckKeyRepeat(Canvas::KEY_DOWN)) select_ = (select_ + 1) % 4;
    select_ = std::clamp(select_, 0, 3);
    // The old value f and the new value d are both in screen order, so left and right follow what
    // is drawn even for settings that are stored reversed.
    const int32_t f = ConfigShown(select_);
    int32_t d = f;
    // The locked speed row can still be selected, which shows its help text, but its value does
    // not move.
    if (!(select_ == CONFIG_SPEED && HighSpeedLocked())) {
        // The number of values, not the highest one: results run from 0 to max - 1. With max 2,
        // left and right both toggle; with more values they step and wrap at the ends.
        const int32_t max = CONFIG_VALUE_MAX[static_cast<size_t>(select_)];
        if (canvas_->CheckKeyRepeat(Canvas::KEY_LEFT)) d = (d + max - 1) % max;
        if (canvas_->CheckKeyRepeat(Canvas::KEY_RIGHT)) d = (d + 1) % max;
    }
    // Written in the same step as the key press, so a change takes hold while the window is open.
    // Storing the system save waits until the window is left.
    if (d != f) ConfigWrite(select_, d);
    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        // A failed store does not keep the player in the window. It is logged when printing is
        // enabled, and the window closes either way.
        const SaveStatus status = apdat_->SaveSystem();
        if (!status && tfw::Config::PRINT)
            tfw::Log::Info(String::FromUtf8("settings: the system save was not stored: " + status.error));
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

SubForm::StepEnd SubForm::UpdateManual() {
    // The texts fill pages 0 to n - 1, and page n is the extra closing page about the game. That
    // is why the page arithmetic below uses n + 1.
    const int32_t n = static_cast<int32_t>(apdat_->manualTexts_.size());
    const int32_t before = page_;
    const bool select = canvas_->CheckKeyPulse(Canvas::KEY_SELECT);
    if (canvas_->CheckKeyRepeat(Canvas::KEY_RIGHT)) page_ = (page_ + 1) % (n + 1);
    // Adding n modulo n + 1 is one page back. With 10 texts, page 0 goes to 10 and page 5 to 15 %
    // 11 = 4.
    if (canvas_->CheckKeyRepeat(Canvas::KEY_LEFT)) page_ = (page_ + n) % (n + 1);
    // The layout is rebuilt only when the page really changed, and not for page n, which has no
    // text. It then keeps the earlier page's text, and going back to a text page reloads it.
    if (page_ != before && page_ != n && textLay_) {
        textLay_->SetText(apdat_->manualTexts_[static_cast<size_t>(page_)]);
        textLay_->Flush();
    }
    if (select || apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

// Goes through opened, running and done, one state a step. Saving blocks the step, so the first
// one ends without work to get the message on screen. Keys are read only when done, so the window
// cannot be closed before the result is known.
SubForm::StepEnd SubForm::UpdateSave() {
    switch (saveState_) {
        case kSaveOpened:
            // Drawn once with "saving" before the save runs.
            saveState_ = kSaveRunning;
            return StepEnd::Finished;
        case kSaveRunning:
            try {
                // Reports failure by throwing; the success text below is set only if it returns.
                apdat_->SaveGame(false);
                text_ = LT(String(u"ゲームセーブ完了"));
            } catch (...) {
                const std::exception_ptr e = std::current_exception();
                if (tfw::Config::PRINT) tfw::Log::Info(e);
                const String why = tfw::DescribeException(e);
                // The player reads what failed in plain words; the exception goes to the error log.
                text_ = AppData::SaveFailureText(e, apdat_->saveLine_);
                // The record stays for support; a failure to store it changes nothing shown.
                (void)apdat_->AppendErrorLog(why, text_);
            }
            // Reached after success and failure alike, so a failed save is shown and not tried
            // again on the next step.
            saveState_ = kSaveDone;
            return StepEnd::Finished;
        default:
            if (canvas_->CheckKeyPulse(Canvas::KEY_SELECT) || apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
                Pop();
                return StepEnd::Early;
            }
            return StepEnd::Finished;
    }
}

SubForm::StepEnd SubForm::UpdateNews() {
    // One more on top of the frame's own count: the arrows bob through their cycle in ten steps.
    frame_ = (frame_ + 1) % 20;
    // At least one page, which keeps the modulo valid for a form whose page count was left at 0.
    const int32_t n = std::max(1, pagesNum_);
    if (canvas_->CheckKeyRepeat(Canvas::KEY_LEFT)) page_ = (page_ + n - 1) % n;
    if (canvas_->CheckKeyRepeat(Canvas::KEY_RIGHT)) page_ = (page_ + 1) % n;
    // Select reads on and closes after the last page, whereas the right key wraps to the first.
    // With two pages the first press goes from 0 to 1, and the second would reach 2 and closes
    // instead.
    if (canvas_->CheckKeyPulse(Canvas::KEY_SELECT)) {
        ++page_;
        if (page_ >= n) {
            // Put back to the last page so that a drawing during the closing still shows a page
            // that exists, both in the title and in the text position.
            page_ = n - 1;
            Pop();
            return StepEnd::Early;
        }
    }
    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

// Left and right turn through four pages with wrap-around, so left from page 0 goes to page 3.
// Select and back both close the window at any page.
SubForm::StepEnd SubForm::UpdateInfoTown() {
    if (canvas_->CheckKeyRepeat(Canvas::KEY_LEFT)) page_ = (page_ + kInfoTownPages - 1) % kInfoTownPages;
    if (canvas_->CheckKeyRepeat(Canvas::KEY_RIGHT)) page_ = (page_ + 1) % kInfoTownPages;
    if (canvas_->CheckKeyPulse(Canvas::KEY_SELECT) || apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

// Steps the clear-point presentation. It opens with INIT, then for each of the eight rows goes
// through NAME, CPOINT and SCORE, with NEXT between rows. After the last row it passes through
// HIGHSCORE if the record fell, and ends with RESULT, which stores the outcome. INIT and SCORE
// wait for select; the phases between run on by time.
SubForm::StepEnd SubForm::Update_clearPoint() {
    // The clamp keeps the mode inside the table of eight durations.
    const int32_t t = CLEARPOINT_ANIMETIME[static_cast<size_t>(std::clamp(clearPoint_mode, 0, 7))];
    if (clearPoint_cnt < t) {
        ++clearPoint_cnt;
        // The row's points are added in the one step that completes the SCORE phase. The count
        // then stays at t while the phase waits for select, so the block is not entered again and
        // the points are not added twice.
        if (clearPoint_cnt == t && clearPoint_mode == CLEARPOINT_MODE_SCORE && udat_ != nullptr &&
            clearPoint_index >= 0 && clearPoint_index < kClearPointRows)
            clearPoint_score += udat_->clear_point[static_cast<size_t>(clearPoint_index)][1];
        // A phase lasts its own steps: the step that fills its time goes on to what follows.
        if (clearPoint_cnt < t) return StepEnd::Finished;
    }
    const bool select = canvas_->CheckKeyPulse(Canvas::KEY_SELECT);
    // Changing the phase always restarts its count; a phase entered with the old count could be
    // over at once.
    auto next = [this](int32_t mode) {
        clearPoint_mode = mode;
        clearPoint_cnt = 0;
    };
    switch (clearPoint_mode) {
        case CLEARPOINT_MODE_INIT:
            if (select) next(CLEARPOINT_MODE_NAME);
            break;
        case CLEARPOINT_MODE_NAME:
            next(CLEARPOINT_MODE_CPOINT);
            break;
        case CLEARPOINT_MODE_CPOINT:
            next(CLEARPOINT_MODE_SCORE);
            break;
        case CLEARPOINT_MODE_SCORE:
            if (!select) break;
            // Becomes 8 after the last row, which is why Draw_clearPoint clamps it before using it
            // as a subscript.
            ++clearPoint_index;
            if (clearPoint_index < kClearPointRows) {
                next(CLEARPOINT_MODE_NEXT);
            } else if (clearPoint_score > clearPoint_highScore) {
                // Only the displayed record changes here. clearPoint_highScore must keep the old
                // value, or the comparison in the RESULT phase would no longer see a new record.
                clearPoint_highScore_disp = clearPoint_score;
                next(CLEARPOINT_MODE_HIGHSCORE);
            } else {
                next(CLEARPOINT_MODE_RESULT);
            }
            break;
        case CLEARPOINT_MODE_HIGHSCORE:
            next(CLEARPOINT_MODE_RESULT);
            break;
        case CLEARPOINT_MODE_NEXT:
            next(CLEARPOINT_MODE_NAME);
            break;
        case CLEARPOINT_MODE_RESULT: {
            // The window leaves the stack before the events below are started, and the main music
            // replaces the one InitMenu began.
            Pop();
            apdat_->PlayBgmMain();
            apdat_->ExecEvent(3, String(), nullptr);
            // Strictly greater, as in the SCORE phase: a score equal to the record is treated as
            // an ordinary result and does not replace the stored name.
            if (clearPoint_score > clearPoint_highScore) {
                // Without a system save the first trophy name is used; the clamp then keeps a
                // stored number within the five names.
                const int32_t trophy =
                    apdat_->sysSave_ ? apdat_->sysSave_->ints->at(AppData::SYSSAVEI_TROPHY) : 0;
                const String name(TROPHY_NAME[static_cast<size_t>(std::clamp(trophy, 0, 4))]);
                // The event gets two values in one argument, the score and the trophy name,
                // separated by a tab.
                apdat_->ExecEvent(1, ThousandsText(clearPoint_score) + String(u"\t") + name, nullptr);
                if (apdat_->sysSave_) {
                    // The score and the store's name are written together and before SaveSystem
                    // below, so the stored record carries the name it belongs to.
                    apdat_->sysSave_->lngs->at(AppData::SYSSAVEL_HIGHSCORE) = clearPoint_score;
                    apdat_->sysSave_->strs->at(AppData::SYSSAVES_HIGHSCORE_NAME) = StoreName();
                }
            } else {
                apdat_->ExecEvent(2, ThousandsText(clearPoint_score), nullptr);
            }
            // Leaves the RESULT phase, so that a further step on this form would not run the
            // events or store the record a second time.
            next(CLEARPOINT_MODE_END);
            const SaveStatus status = apdat_->SaveSystem();
            // Logged whether or not printing is enabled. The record already set in memory is not
            // taken back.
            if (!status) tfw::Log::Info(String::FromUtf8("clear points: the system save was not stored: " + status.error));
            return StepEnd::Early;
        }
        default:
            break;
    }
    return StepEnd::Finished;
}

// ---- Drawing -----------------------------------------------------------------------------------------

void SubForm::DrawMenu(ScreenGraphics& g) {
    // Chooses the drawing by window type. The save and wait windows have no case of their own
    // here, so nothing is drawn for them by this method.
    switch (type_) {
        case TYPE_MAIN_MENU:
        case TYPE_GAME_MENU:
        case TYPE_ACT_MENU:
        case TYPE_SETTING_MENU:
        case TYPE_INFO_MENU:
        case TYPE_SYSTEM_MENU:
        case TYPE_SAVE_MENU:
        case TYPE_MATCH_MENU:
            DrawMenu2(g, type_ == TYPE_MAIN_MENU ? 0 : 1);
            // A touch outside the rows backs out, as the back soft key does.
            g.AddTouch(GameView::ID_KEYCLICK, std::nullopt, kBackKeyValue, MinPriority());
            return;
        case TYPE_EVENT:
            DrawEvent(g);
            return;
        case TYPE_CONFIG:
            DrawConfig(g);
            return;
        case TYPE_MANUAL:
            DrawManual(g);
            return;
        case TYPE_NEWS:
            DrawNews(g);
            return;
        case TYPE_CLEARPOINT:
            Draw_clearPoint(g);
            return;
        case TYPE_INFO_TOWN:
            DrawInfoTown(g);
            return;
        case TYPE_INFO_GUESTLIST:
            Draw_guestSelectCommon(g, type_);
            return;
        default:
            return;
    }
}

// Draws a menu column relative to the form's origin. Kind 0 is the narrow main menu and 1 the
// wider sub-menu. While the menu opens, only the scaled row sprites, the icons and the selection
// bar appear; the labels and outline wait for full size. Row touches are registered from the first
// frame.
void SubForm::DrawMenu2(ScreenGraphics& g, int32_t kind) {
    kind = std::clamp(kind, 0, 1);
    const int32_t w = kRowWidth[static_cast<size_t>(kind)];
    const int32_t n = static_cast<int32_t>(menus_.size());
    const GameView* view = GameView::Existing();
    // Until a game view exists, a 240 by 240 view is assumed.
    const int32_t viewW = view != nullptr ? view->GetGameWidth() : 240;
    const int32_t viewH = view != nullptr ? view->GetGameHeight() : 240;
    // Shift to the left when the menu would cross the right edge. A sub-menu 94 wide at origin 160
    // would end at 254 in a 240-pixel view, so sx becomes 240 - 94 - 160 = -14; otherwise it is 0.
    const int32_t sx = g.OriginX() + w > viewW ? viewW - w - g.OriginX() : 0;
    // The same for the bottom edge, with 5 pixels for the border. Six rows at origin 100 need 100
    // + 156 + 5 = 261, which moves the menu up by 21 in a 240-pixel view.
    const int32_t sy = g.OriginY() + kRowPitch * n + 5 > viewH ? viewH - kRowPitch * n - g.OriginY() - 5 : 0;
    const bool main = type_ == TYPE_MAIN_MENU;

    if (type_ != TYPE_SAVE_MENU && type_ != TYPE_MATCH_MENU && udat_ != nullptr) {
        if (tfw::ui::Graphics* native = g.Native()) {
            const int32_t ox = g.OriginX(), oy = g.OriginY();
            // The information bar is placed in screen coordinates, so the menu's origin is set
            // aside for this call and restored afterwards. Without restoring it, the rows would
            // all be drawn from the corner of the screen.
            g.SetOrigin(0, 0);
            udat_->Draw_btmBarActivityInfo2(*native, 0, 39, type_);
            g.SetOrigin(ox, oy);
        }
    }
    ScreenPainters& p = Painters();
    tfw::ResourceManager* com = p.packs_.com;
    const bool enUs = tfw::Language::GetLanguageCode() == String(u"en-US");
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = menus_[static_cast<size_t>(i)][0];
        // Top line of the row's text. The row itself begins 6 pixels higher, which is where its
        // sprite and touch area are placed.
        const int32_t ry = sy + 9 + kRowPitch * i;
        // Size in thousandths for the opening animation: 333 at frame 1, 666 at frame 2 and 1000
        // from frame 3.
        const int32_t grow = frame_ * 1000 / 3;
        p.sprites_.DrawSeb(g, sx + 1, ry - 6, p.packs_.Seb(com, AppData::RESCOM_SEB_MENU), ScreenPacks::Images(com),
                           kind * 2 + (i == select_ ? 0 : 1), grow, grow);
        if (main) {
            const int32_t icon = MenuIcon(id);
            if (icon >= 0) Draw_icon(g, sx + 4, ry - 2, kIconMenu, icon);
            if (id == MENU_ACT && udat_ != nullptr && RankUpTerm::MeetsRankUpTerm(udat_->nowRank_))
                DrawImageAt(g, com, AppData::RESCOM_IMG_WINOBJ_GRADEUPOK, sx + 75, ry - 5);
        }
        // The touch value carries the row number together with the select bit, so the touch names
        // the row it belongs to. Each row covers its full pitch, leaving no gaps between rows.
        g.AddTouch(main ? GameView::ID_MAINMENU : GameView::ID_SUBMENU,
                   std::array<int32_t, 4>{sx, ry - 6, w, kRowPitch}, GameView::VALUE_SELECT | i, nullptr);
        // The text starts at sx + 27 in the main menu, which leaves room for the icon, and at sx +
        // 7 in a sub-menu.
        const int32_t base = kind == 0 ? sx + 20 : sx + 10;
        const int32_t lx = base + (main ? 7 : -3);
        if (i == select_) {
            g.SetColor(kSelectBar);
            if (kind == 0) {
                g.FillRect(lx - 4, ry - 2, w - 35, 16);
            } else {
                g.FillRect(lx - 3, ry - 2, w - 8, 16);
            }
        }
        if (frame_ > 2) {
            // Taken untranslated: EnglishLabelSize compares this text, and LT is applied only when
            // it is drawn. The clamp keeps an id outside the table from reading past its ends.
            const String label(MENU_STR[static_cast<size_t>(std::clamp(id, 0, 48))]);
            g.SetColor(i == select_ ? SC_MAINMENU_SELECT : SC_MAINMENU_NOTSELECT);
            if (En()) {
                const auto size = EnglishLabelSize(label, enUs);
                g.PushFontSize(size[0]);
                g.DrawString(LT(label), lx, ry + size[1], kLeftTop);
                g.PopFont();
            } else {
                g.DrawString(LT(label), lx, ry, kLeftTop);
            }
            if (udat_ != nullptr && EntryIsNew(*udat_, type_, id))
                DrawImageAt(g, com, AppData::RESCOM_IMG_WND_NEW, base + (main ? 31 : 62), ry + 7);
        }
    }
    // The outline goes on after the rows, so it lies over the edges of their sprites. It waits for
    // full size like the labels, because its measures do not follow the scaling.
    if (frame_ > 2) {
        g.SetColor(kFrameInner);
        g.DrawRect(sx + 2, sy + 2, w - 2, kRowPitch * n + 1);
        g.SetColor(kFrameOuter);
        g.DrawRect(sx + 1, sy + 1, w, kRowPitch * n + 3);
        g.SetColor(kFrameLight);
        g.DrawLine(sx + 3, sy + 2, sx + w - 1, sy + 2);
        g.DrawLine(sx + 2, sy + 2, sx + 2, sy + kRowPitch * n + 2);
    }
    // The finger belongs to the menu that takes the input. A menu beneath a sub-menu or a question
    // is still drawn, but without it.
    if (FormManager::GetInstance()->GetTopForm().get() == this && n > 0) {
        const int32_t fy = sy + kRowPitch * select_ + 13;
        if (sx < 120) {
            DrawSebAt(g, com, AppData::RESCOM_SEB_FINGER_L, 0, sx + w - 2, fy);
        } else {
            DrawSebAt(g, com, AppData::RESCOM_SEB_FINGER_R, 0, sx - 10, fy);
        }
    }
}

// Draws the four settings and registers their touches. The first two rows offer two named values
// side by side; the rows from CONFIG_BGM on show a number with minus, plus and a drag bar. Values
// are shown in screen order, but the touches of the named values carry them as stored.
void SubForm::DrawConfig(ScreenGraphics& g) {
    DrawWindow(g, kConfigW, kConfigH, 0, LT(String(u"設定")), 0);
    DrawBox(g, kConfigL, kConfigT, kConfigR, kConfigB, 0);
    const bool locked = HighSpeedLocked();
    const bool jp = Jp();
    for (int32_t k = 0; k < 4; ++k) {
        // Rows start at 69, 93, 117 and 141. The touch areas begin 6 pixels higher and are 24
        // tall, so they join without gaps.
        const int32_t y = kConfigT + 10 + 24 * k;
        const int32_t key = CONFIG_VALUES[static_cast<size_t>(k)];
        if (k == select_) {
            g.SetColor(kConfigHighlight);
            g.FillRect(kConfigL + 9, y - 1, jp && k < CONFIG_BGM ? 38 : 56, 14);
        }
        // Touching the name only selects the row. The area starts far outside the left edge and
        // ends at -120 + 179 = 59, where the areas of the values begin.
        g.AddTouch(GameView::ID_KEYDOWN, std::array<int32_t, 4>{-120, y - 6, kConfigL + 160, 24},
                   GameView::VALUE_SELECT | k, nullptr);
        g.SetColor(kConfigText);
        g.DrawString(LT(String(CONFIG_NAMES[static_cast<size_t>(k)])), kConfigL + 10, y, kLeftTop);
        const int32_t shown = ConfigShown(k);
        if (k >= CONFIG_BGM) {
            g.DrawString(String::FromUtf8(std::to_string(shown)), kConfigL + 63, y, kRightTop);
            auto extra = [](int32_t value) {
                auto option = TouchOption::Create();
                option->extendValues = std::vector<int32_t>{value};
                return option;
            };
            auto minus = extra(0x10010);
            // Covers x 59 to 114, the number included, so a touch on the figure itself also counts
            // as minus.
            g.AddTouch(GameView::ID_MINUS, std::array<int32_t, 4>{kConfigL + 40, y - 6, 55, 24},
                       GameView::VALUE_SELECT | k, minus);
            auto plus = extra(0x10012);
            // Starts at x 186 and runs on past the right edge of the box, which gives the small
            // plus a generous target.
            g.AddTouch(GameView::ID_PLUS, std::array<int32_t, 4>{kConfigR - 35, y - 6, 240, 24},
                       GameView::VALUE_SELECT | k, plus);
            // The drag bar gets the highest priority so that a drag on it is not taken by a
            // neighbouring touch. It spans x 119 to 181, between the minus and plus areas.
            auto bar = TouchOption::Create(TouchOption::FLAG_MAX_PRIORITY);
            const int32_t bw = kConfigR - kConfigL - 140;
            bar->dragCell = std::vector<int32_t>{kConfigL + 100, y - 6, bw, 24, 6, 1};
            bar->extendValues = std::vector<int32_t>{GameView::VALUE_SELECT | k};
            // Here the setting's key is the touch value and the row goes into the extra values;
            // the minus and plus touches have the row as their value.
            g.AddTouch(GameView::ID_TRACKBAR, std::array<int32_t, 4>{kConfigL + 100, y - 6, bw, 24}, key, bar);
            continue;
        }
        // Two named values in two equal parts of L + 75 .. R - 15 with a 2-pixel gap.
        const int32_t left = kConfigL + 75, right = kConfigR - 15;
        // With edges at 94 and 206 each part is (206 - 94 - 2) / 2 = 55 wide, so the parts run
        // from 94 to 149 and from 151 to 206, with centres at 121 and 178.
        const int32_t part = (right - left - 2) / 2;
        const std::array<std::array<int32_t, 2>, 2> parts{{{left, left + part}, {left + part + 2, right}}};
        for (int32_t v = 0; v < 2; ++v) {
            const auto& r = parts[static_cast<size_t>(v)];
            const int32_t cx = (r[0] + r[1]) / 2;
            if (v == shown) {
                g.SetColor(kConfigHighlight);
                g.FillRect(cx - 27, y - 1, 54, 14);
            }
            // While high speed is locked, the first value of the speed row is greyed. It also gets
            // no touch below, matching the keys that UpdateConfig ignores on this row.
            const bool grey = k == CONFIG_SPEED && v == 0 && locked;
            g.SetColor(grey ? kConfigGrey : kConfigText);
            g.DrawString(LT(String(CONFIG_VALUE_NAMES[static_cast<size_t>(k)][static_cast<size_t>(v)])), cx, y, kCentreTop);
            if (grey) continue;
            // The touch writes the setting directly and does not pass through ConfigWrite, so the
            // reversal has to be applied here as well. In a reversed row, touching the first value
            // sends 1.
            const int32_t stored = CONFIG_VALUE_REVERSE[static_cast<size_t>(k)] ? (v + 1) % 2 : v;
            auto option = TouchOption::Create();
            option->extendValues = std::vector<int32_t>{GameView::VALUE_SELECT | k};
            // The areas reach beyond the drawn parts: the first starts at x 59, right after the
            // name's touch, and the second runs on past the right edge of the box.
            const std::array<int32_t, 4> rect = v == 0 ? std::array<int32_t, 4>{kConfigL + 40, y - 6, r[1] + 2 - (kConfigL + 40), 24}
                                                       : std::array<int32_t, 4>{r[0] - 2, y - 6, 240, 24};
            // Key and value are combined into one number, which works only while the keys leave
            // the bits of the value free. The row goes along as an extra value so that the touch
            // also selects it.
            g.AddTouch(GameView::ID_KEYDOWN, rect, key | stored, option);
        }
    }
    struct Help {
        const char16_t* first;
        const char16_t* second;
        int32_t secondColour;
    };
    const std::array<Help, 4> help{{{u"速度優先にすると一部の演出や", u"表示が削除されます", kConfigText},
                                    {u"ゲームの動作速度を変更します", u"ｹﾞｰﾑをｸﾘｱすると変更できます", kConfigRed},
                                    {u"ゲーム中のボリュームを", u"設定します", kConfigText},
                                    {u"ゲーム中のボリュームを", u"設定します", kConfigText}}};
    // The help follows the selected row. Its second line has its own colour, so that the condition
    // for the speed setting stands out in red.
    const Help& h = help[static_cast<size_t>(std::clamp(select_, 0, 3))];
    g.SetColor(kConfigText);
    g.DrawString(LT(String(h.first)), kConfigL + 15, kConfigB + 4, kLeftTop);
    g.SetColor(h.secondColour);
    g.DrawString(LT(String(h.second)), kConfigL + 15, kConfigB + 22, kLeftTop);
}

void SubForm::DrawEvent(ScreenGraphics& g) {
    const size_t at = static_cast<size_t>(page_);
    // The same fallback as in UpdateEvent, so that picture and sound agree on the kind.
    const int32_t kind = at < eventIds_.size() ? eventIds_[at] : EVENT_SPECIAL;
    DrawWindow(g, 222, 170, 0, LT(String(u"イベント")), 0);
    DrawBox(g, 15, 139, 224, 202, 0);
    tfw::ResourceManager* ev = EventPack();
    // Only the happy kind has the glad background; the unhappy and the special ones share the
    // other.
    DrawImageAt(g, ev, kind == EVENT_HAPPY ? AppData::RESEVENT_IMG_BACK_GLAD : AppData::RESEVENT_IMG_BACK_SAD, 30, 67);
    // Height of the visible text, which unrolls from frame 5 to frame 40: (48 * 5 - 240) / 35 = 0,
    // at frame 19 it is 19, and (48 * 40 - 240) / 35 = 48 is the full height. UpdateEvent jumps to
    // frame 40 for the same reason.
    const int32_t h = frame_ < 5 ? 0 : frame_ <= kEventOpening ? (48 * frame_ - 240) / 35 : 48;
    g.PushClip(0, 159, 240, h);
    const bool small = AppData::smallFlag;
    // The smaller font is pushed and popped under the same flag, which is copied first so that
    // both tests agree.
    if (small) g.PushFontSize(11);
    if (at < eventTexts_.size()) g.DrawText(eventTexts_[at], 28, 159, 182, 49, SC_WINDOW_BLACK, 6, 2);
    if (small) g.PopFont();
    g.PopClip();
    tfw::ResourceManager* com = Painters().packs_.com;
    // The arrow shows that the notice can be closed. It blinks in a cycle of 40 frames, visible at
    // positions 21 to 39, so it first appears at frame 61.
    if (frame_ >= kEventOpening && frame_ % 40 >= 21) {
        Painters().sprites_.DrawSeb(g, 213, 204, Painters().packs_.Seb(com, AppData::RESCOM_SEB_ARROW01),
                                    ImageOf(com, AppData::RESCOM_IMG_ARROW01), 0);
    }
    // Keeps the jumping characters and the fireworks within the picture, from y 67 to 146.
    g.PushClip(0, 67, 240, 79);
    const int32_t xs[3] = {65, 120, 175};
    if (kind == EVENT_HAPPY) {
        // The offset table advances every second frame and then holds its last entry, so the
        // characters come to rest.
        const int32_t a = std::min(frame_ / 2, static_cast<int32_t>(EVENT_HAPPY_ANIME_OY.size()) - 1);
        for (int32_t c = 0; c < 3; ++c)
            Painters().sprites_.DrawSeb(g, xs[c], 147 + EVENT_HAPPY_ANIME_OY[static_cast<size_t>(a)],
                                        Painters().packs_.Seb(ev, AppData::RESEVENT_SEB_CHARAGLAD00 + c),
                                        ImageOf(ev, AppData::RESEVENT_IMG_CHARAGLAD00 + c), 0);
        // The picture is a strip of two frames, each 24 pixels high; the upper one is shown for
        // ten frames and then the lower one for ten.
        DrawImagePart(g, ev, AppData::RESEVENT_IMG_FIREWORK, 30, 67, 0, frame_ % 20 < 10 ? 0 : 24, 180, 24);
    } else if (kind == EVENT_UNHAPPY) {
        const int32_t a = std::min(frame_ / 2, static_cast<int32_t>(EVENT_SAD_ANIME_OY.size()) - 1);
        for (int32_t c = 0; c < 3; ++c)
            Painters().sprites_.DrawSeb(g, xs[c], 143 + EVENT_SAD_ANIME_OY[static_cast<size_t>(a)],
                                        Painters().packs_.Seb(ev, AppData::RESEVENT_SEB_CHARASAD00 + c),
                                        ImageOf(ev, AppData::RESEVENT_IMG_CHARASAD00 + c), 0);
    }
    g.PopClip();
    g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, MinPriority());
}

void SubForm::DrawManual(ScreenGraphics& g) {
    const int32_t n = static_cast<int32_t>(apdat_->manualTexts_.size());
    // Extra width outside Japanese. Half of it goes to each side, so window, box and arrows stay
    // centred.
    const int32_t h = Jp() ? 0 : 40;
    const bool hint = page_ >= MANUAL_HINT_PAGE[0] && page_ <= MANUAL_HINT_PAGE[1];
    // The title changes for the hint pages, and the total includes the closing page: the first of
    // ten texts reads 1/11.
    const String title = LT(String(hint ? u"大会ﾊﾞﾄﾙのﾋﾝﾄ" : u"遊び方")) + String(u" ") +
                         String::FromUtf8(std::to_string(page_ + 1) + "/" + std::to_string(n + 1));
    DrawWindow(g, 180 + h, 166, 0, title, 0);
    AddPageArrows(g, 44 - h / 2, 193 + h / 2, 56, frame_);
    DrawBox(g, 37 - h / 2, 60, 203 + h / 2, 197, 0);
    if (page_ < n) {
        if (textLay_) g.DrawLayout(*textLay_, Jp() ? 47 : 28, 80);
    } else {
        g.SetColor(kManualText);
        g.DrawString(LT(String(u"このゲームについて")), 120, 80, kCentreTop);
        g.DrawString(tfw::util::StringUtil::Replace(LT(String(u"ﾌﾞﾘﾝﾃﾞﾙ館<0>")), String(u" ")), 123, 166, kCentreTop);
        DrawImagePart(g, EventPack(), AppData::RESEVENT_IMG_GAMEPARTY, 43, 101, 9, 15, 154, 56);
        // Up to four known guests at the party, two facing each way, and their chatter.
        static constexpr std::array<int32_t, 4> kSlotOf{1, 2, 0, 3};
        // Slots from left to right; kSlotOf fills the inner two before the outer two, so the first
        // two guests stand at x 102 and 138. One or two guests thus appear in the middle of the
        // scene and not at its edge.
        static constexpr std::array<int32_t, 4> kSlotX{78, 102, 138, 162};
        if (tfw::ui::Graphics* native = g.Native()) {
            for (size_t i = 0; i < ary1.size() && i < kSlotOf.size(); ++i) {
                GuestData* guest = ary1[i].As<GuestData>();
                if (guest == nullptr) continue;
                const int32_t slot = kSlotOf[i];
                // The first call sets shared display data and the second draws from it, so the two
                // must stay together for each guest. The pose alternates every 6 frames, and
                // guests in the left two slots face the other way from those in the right two.
                UserData::SetDispPlayerData(8, *guest, (frame_ % 12) / 6, slot < 2 ? 1 : 2, frame2_);
                UserData::DrawDispPlayer(*native, kSlotX[static_cast<size_t>(slot)], 154);
            }
        }
        // The chatter repeats every 100 frames. The loop counts how many of the table's times have
        // passed, which turns the position in the cycle into a numbered moment.
        const int32_t p = frame_ % 100;
        size_t moment = 0;
        while (moment < ANIMESTATE_ACTBEFRIEND_FUKIDASHITIME.size() && p >= ANIMESTATE_ACTBEFRIEND_FUKIDASHITIME[moment])
            ++moment;
        // Bubbles appear in moments 1 and 3 and the rest are pauses. The first needs a guest at
        // the party and the second needs at least two.
        if (moment == 1 && !ary1.empty()) Painters().bubbles_.Draw_fukidashi(g, LT(String(u"わいわい")), 120, 103);
        if (moment == 3 && ary1.size() > 1) Painters().bubbles_.Draw_fukidashi(g, LT(String(u"がやがや")), 120, 103);
        g.SetColor(kManualOutline);
        g.DrawRect(43, 101, 153, 55);
    }
    g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, MinPriority());
}

void SubForm::DrawNews(ScreenGraphics& g) {
    const bool en = En();
    const String title = LT(String(u"ｱﾐｭｰｽﾞﾒﾝﾄ通信")) + String(u" ") +
                         String::FromUtf8(std::to_string(page_ + 1) + "/" + std::to_string(pagesNum_));
    // The smaller font applies only to the title bar and is popped before the article's name is
    // drawn.
    if (en) g.PushFontSize(10);
    DrawWindow(g, 194, 186, 0, title, 0);
    if (en) g.PopFont();
    ScreenPainters& p = Painters();
    DrawImageAt(g, p.packs_.com, AppData::RESCOM2_IMG_WND_NEWSLOGO, 29, 62);
    g.SetColor(SC_WINDOW_BLUE);
    g.DrawString(name_, 120, 69, kCentreTop);
    // A single page gets no arrows. The keys are still accepted there and wrap to the same page.
    if (pagesNum_ >= 2) AddPageArrows(g, 49, 188, 46, frame_);
    DrawBox(g, 31, 82, 210, 209, 0);
    if (textLay_) {
        g.PushClip(31, 82, 180, 128);
        // The layout holds the whole article; each page shifts it up by 108 pixels, so page 1 is
        // drawn from 106 - 108 = -2. The clip hides the lines of the other pages above and below
        // the box.
        g.DrawLayout(*textLay_, 41, 106 - page_ * kNewsPage);
        g.PopClip();
    }
    g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, MinPriority());
}

// Draws the current phase from the mode, the phase count and the running score, and changes
// nothing itself. Lines of text appear in turn as the count grows, then stay until
// Update_clearPoint changes the mode.
void SubForm::Draw_clearPoint(ScreenGraphics& g) {
    DrawWindow(g, 222, 155, 0, LT(String(u"ｸﾘｱﾎﾟｲﾝﾄ発表")), 0);
    DrawBox(g, 17, 81, 224, 177, 0);
    DrawImageAt(g, EventPack(), AppData::RESEVENT_IMG_GAMEPARTY, 30, 105);
    DrawBox(g, 21, 85, 220, 137, 0);
    const int32_t mode = std::clamp(clearPoint_mode, 0, 7);
    const int32_t t = CLEARPOINT_ANIMETIME[static_cast<size_t>(mode)];
    // The two characters applaud once the points of a row are shown and all through the high-score
    // phase.
    const bool cheer = (mode == CLEARPOINT_MODE_SCORE && clearPoint_cnt > 14) || mode == CLEARPOINT_MODE_HIGHSCORE;
    const int32_t anime = cheer ? EVENTCHARA_SEB_OVATION : EVENTCHARA_SEB_MOVE;
    // A fixed 0 outside the applause holds the pair in the first picture of their movement.
    const int32_t counter = cheer ? frame_ : 0;
    Draw_eventChara(g, 51, 181, kEventChara_President, anime, 1, counter);
    Draw_eventChara(g, 190, 181, kEventChara_Hisho, anime, 2, counter);
    // The first line appears from count 15, so each phase begins with a short pause.
    const bool first = clearPoint_cnt > 14;
    // The second line follows halfway between count 15 and the end of the phase: for a phase of 45
    // steps it appears at (45 + 15) / 2 = 30.
    const bool second = clearPoint_cnt >= (t + 15) / 2;
        g.SetColor(SC_WINDOW_BLACK);
    // The index is 8 once the last row is done, while the high-score and result phases are drawn;
    // the clamp keeps the subscript on the last row.
    const size_t row = static_cast<size_t>(std::clamp(clearPoint_index, 0, kClearPointRows - 1));
    switch (mode) {
        case CLEARPOINT_MODE_INIT:
            if (first) g.DrawString(LT(String(u"それではさっそく")), 120, 105, kCentreTop);
            if (second) g.DrawString(LT(String(u"ｸﾘｱﾎﾟｲﾝﾄの計算に入ります。")), 120, 127, kCentreTop);
            break;
        case CLEARPOINT_MODE_NAME: {
            if (first) g.DrawString(LT(String(UserData::CPOINT_STR[row][0])), 120, 105, kCentreTop);
            if (second && udat_ != nullptr) {
                // A row may have no unit, so the pointer is tested before a string is made from
                // it.
                const char16_t* unit = UserData::CPOINT_STR[row][1];
                String u = unit != nullptr ? String(unit) : String(u"");
                // The English screen writes amounts of money with G. The test is made on the
                // table's own text, before any translation.
                if (En() && u == String(u"円")) u = String(u"G");
                g.DrawString(ThousandsText(udat_->clear_point[row][0]) + u, 120, 127, kCentreTop);
            }
            break;
        }
        case CLEARPOINT_MODE_CPOINT:
            if (first) g.DrawString(LT(String(u"ｸﾘｱﾎﾟｲﾝﾄに…")), 120, 117, kCentreTop);
            break;
        case CLEARPOINT_MODE_SCORE:
            if (first && udat_ != nullptr) {
                const String points = ThousandsText(udat_->clear_point[row][1]);
                const int32_t w = g.StringWidth(points);
                // Centres the figure and its suffix as one piece, counting 48 pixels for the
                // suffix: a figure 30 wide starts at 120 - 39 = 81.
                const int32_t x = 120 - (w + 48) / 2;
                g.SetColor(SC_WINDOW_BLUE);
                g.DrawString(points, x, 117, kLeftTop);
                g.SetColor(SC_WINDOW_BLACK);
                g.DrawString(LT(String(u"点追加!!")), x + w, 117, kLeftTop);
            }
            break;
        case CLEARPOINT_MODE_HIGHSCORE:
            g.SetColor(SC_WINDOW_BLUE);
            g.DrawString(LT(String(u"ハイスコア更新！")), 120, 117, kCentreTop);
            break;
        case CLEARPOINT_MODE_NEXT:
            if (first) g.DrawString(LT(String(u"つづきまして…")), 120, 117, kCentreTop);
            break;
        case CLEARPOINT_MODE_RESULT:
            if (first) g.DrawString(LT(String(u"ｸﾘｱﾎﾟｲﾝﾄの計算は")), 120, 105, kCentreTop);
            if (second) g.DrawString(LT(String(u"以上となります。")), 120, 127, kCentreTop);
            break;
        default:
            break;
    }
    if ((mode == CLEARPOINT_MODE_INIT || mode == CLEARPOINT_MODE_SCORE || mode == CLEARPOINT_MODE_RESULT) &&
        clearPoint_cnt >= t && frame_ % 40 > 20) {
        tfw::ResourceManager* com = Painters().packs_.com;
        Painters().sprites_.DrawSeb(g, 213, mode == CLEARPOINT_MODE_RESULT ? 167 : 179,
                                    Painters().packs_.Seb(com, AppData::RESCOM_SEB_ARROW01),
                                    ImageOf(com, AppData::RESCOM_IMG_ARROW01), 0);
    }
    g.SetColor(SC_WINDOW_BLACK);
    g.DrawString(LT(String(u"現在ﾎﾟｲﾝﾄ:")), 93, 78, kRightTop);
    // The running total rises only when a SCORE phase has filled its time, so the row's points are
    // seen in the middle before they are counted here.
    g.DrawString(LT(String(u"<0>点"), ThousandsText(clearPoint_score)), 213, 78, kRightTop);
    g.SetColor(SC_WINDOW_BLUE);
    g.DrawString(LT(String(u"ﾊｲｽｺｱ  :")), 93, 194, kRightTop);
    // Shows the display copy, which jumps to the new score when the high-score phase starts.
    g.DrawString(LT(String(u"<0>点"), ThousandsText(clearPoint_highScore_disp)), 213, 194, kRightTop);
    g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, nullptr);
}

void SubForm::DrawInfoTown(ScreenGraphics& g) {
    // Pages 2 and 3 are numbered from 0 within the income panel, but the total is passed on so
    // that its title can count all four.
    if (page_ >= 2) {
        // The income pages are the income panel's own window, drawn over this one.
        Draw_incomeWindow(g, page_ - 2, kInfoTownPages);
        return;
    }
    const String title = tfw::util::StringUtil::Replace(LT(String(u"お店情報 <0>/4")),
                                                        String::FromUtf8(std::to_string(page_ + 1)));
    DrawWindow(g, kInfoTownW, kInfoTownH, 0, title, 0);
    DrawBox(g, kInfoTownBox[0], kInfoTownBox[1], kInfoTownBox[2], kInfoTownBox[3], 0);
    Draw_titleBarArrow(g, kInfoTownW, kInfoTownH);
    DrawStoreName(g, StoreName());
    UserData* u = udat_;
    // Without user data only the window, its title and the store's name are drawn.
    if (u == nullptr) return;
    ScreenPainters& p = Painters();
    tfw::ResourceManager* com = p.packs_.com;
    std::array<int32_t, UserData::STOREPOPULAR_MAX> shown{};
    // The returned total is used on both pages, so the summary and the machine page show the same
    // popularity.
    const int32_t popular = u->ShownStorePopular(shown);
    if (page_ == 1) {
        DrawImageAt(g, com, AppData::RESCOM_IMG_RT_STR00, 144, 68);
        p.numbers_.DrawNumImage(g, AppData::RESCOM_SEB_NUMBER05, popular, 218, 69, 0,
                                NumberPainter::ANCHOR_RIGHT);
        Draw_gameDevelInfoInBody(g, TYPE_INFO_TOWN, DEVELINFO_INBODY_GENERATION, nullptr);
        g.SetColor(SC_WINDOW_BLACK);
        if (En()) g.PushFontSize(9);
        g.DrawString(LT(String(u"ゲーム機の設置でお店の人気上昇")), 120, 205, kCentreTop);
        if (En()) g.PopFont();
        return;
    }
    p.windows_.Draw_star(g, 215, 67, u->nowRank_, 5, 24);
    DrawImagePart(g, EventPack(), AppData::RESEVENT_IMG_BACK_STOREFRONT, 25, 96, 4, 21, 84, 54);
    // Counts only guests already found, by the same condition InitMenu uses for the party in the
    // manual.
    int32_t guests = 0;
    for (const auto& row : apdat_->guestData_)
        if (row && row->state_ == GuestData::STATE_FINDED && row->charaType_ == GuestData::CHARATYPE_GUEST) ++guests;
    // The order must match the labels in INFOTOWN_STR_FRONT, since both are read with the same
    // index.
    const std::array<int64_t, 5> values{guests, static_cast<int64_t>(u->gameMachineList_.Size()),
                                        static_cast<int64_t>(u->clerkList_.Size()), u->tmTotalData_[1],
                                        u->hscAchieveNum_};
    for (size_t j = 0; j < values.size(); ++j) {
        // Five rows from y 97 to 177, the last one ending above the lower edge of the box at 190.
        const int32_t y = 97 + 20 * static_cast<int32_t>(j);
        // The label ends where the value begins.
        const int32_t valueLeft =
            kInfoTownValueX - NumberPainter::GetFig(values[j]) * p.numbers_.DigitWidth(AppData::RESCOM_SEB_NUMBER05);
        // The left edge of the value is found from its number of digits, so a longer number leaves
        // its label less room. Three pixels are kept free between them.
        DrawFittedLabel(g, LT(String(INFOTOWN_STR_FRONT[j])), kInfoTownLabelX, y - 1, valueLeft - 3);
        p.numbers_.DrawNumImage(g, AppData::RESCOM_SEB_NUMBER05, values[j], kInfoTownValueX, y, 0,
                                NumberPainter::ANCHOR_RIGHT);
    }
    for (int32_t k = 0; k < static_cast<int32_t>(INFOTOWN_STR_FRONT2.size()); ++k) {
        // Two rows at y 160 and 180 under the store's picture: popularity first, then the activity
        // level.
        const int32_t y = 160 + 20 * k;
        if (k == 0) {
            DrawImageAt(g, com, AppData::RESCOM_IMG_RT_STR00, 24, y - 2);
            p.numbers_.DrawNumImage(g, AppData::RESCOM_SEB_NUMBER05, popular, 111, y - 2, 0,
                                    NumberPainter::ANCHOR_RIGHT);
        } else {
            DrawImageAt(g, com, AppData::RESCOM_IMG_RT_STR01, 24, y - 2);
            DrawImageAt(g, com, AppData::RESCOM_IMG_WND_LV, 82, y);
            p.numbers_.DrawNumImage(g, AppData::RESCOM_SEB_NUMBER16, u->actMeter_[UserData::ACTM_LV], 110, y - 1, 0,
                                    NumberPainter::ANCHOR_RIGHT);
        }
    }
    // The president and the secretary peep up from below the box.
    g.PushClip(0, 200, 240, 20);
    // Drawn from y 230 while the clip shows only y 200 to 219, so just the part of each character
    // that rises into that strip is seen.
    Draw_eventChara(g, 42, 230, EVENTCHARA_ID_PRESIDENT, EVENTCHARA_SEB_MOVE, 1, frame_);
    Draw_eventChara(g, 200, 230, EVENTCHARA_ID_HISHO, EVENTCHARA_SEB_MOVE, 2, frame_);
    g.PopClip();
    // The save counts years from 0 and the screen from 1. Without a running game the first year is
    // shown.
    const int32_t year = apdat_->save_ ? apdat_->save_->ints->at(AppData::SAVEI_YEAR) + 1 : 1;
    g.SetColor(SC_WINDOW_BLACK);
    g.DrawString(LT(String(u"プレイ年数 <0>年目"), static_cast<int64_t>(year)), 120, 206, kCentreTop);
}

void SubForm::DrawMonthWindow(ScreenGraphics& g, const UserData& u) {
    using U = UserData;
    // The window's state and count are kept in the user data and only read here. A state outside
    // the animation table draws nothing, which also protects the lookup of the following state.
    const int32_t state = u.monthWindowState_;
    if (state == U::MWSTATE_NOTDISP || state < 0 || state >= static_cast<int32_t>(U::MWANIME_NEXTSTATE.size()))
        return;
    const int32_t c = u.monthWindowStateCnt_;
    int32_t dx = 0;
    if (state == U::MWSTATE_INCOME && c < 7) {
        // Slides in from the left over the first six counts: -112 at 0, -112 + 112 * 3 / 6 = -56
        // at 3, and 0 at 6.
        dx = c < 0 ? -112 : -112 + 112 * c / 6;
    } else if (U::MWANIME_NEXTSTATE[static_cast<size_t>(state)] == 0 && c >= U::MWANIME_POPULAR.back() - 6) {
        // Slides out during the last six counts of a state that is followed by state 0. With a
        // final count of 60 the movement starts at 54, and at 57 the offset is -112 * 3 / 6 = -56.
        // The clamp holds it outside once the time is over.
        dx = std::clamp(-112 * (c - (U::MWANIME_POPULAR.back() - 6)) / 6, -112, 0);
    }
    ScreenPainters& p = Painters();
    // dx is added to every position in this method, so the frame, box, text and character move as
    // one.
    p.windows_.DrawWindow3(g, dx, 24, 111, 61);
    DrawBox(g, dx + 3, 14, dx + 107, 71, 0);
    const bool en = En();
    const auto& d = u.monthDispData_;
    if (state == U::MWSTATE_INCOME) {
        // Each row: its label, and its figure in the text font, right-aligned in the box and as
        // large as the space after the label allows, in a colour that reads on the white box.
        auto row = [&](const char16_t* text, int32_t y, int64_t value, int32_t colour) {
            if (en) g.PushFontSize(kReportEnSize);
            const String name = LT(String(text));
            g.SetColor(SC_WINDOW_BLACK);
            g.DrawString(name, dx + kReportLeft, y, kLeftTop);
            // Space left for the figure: a label 24 pixels wide leaves 101 - 9 - 24 - 4 = 64. The
            // label is measured in the font just pushed, so this must stay after the push.
            const int32_t room = kReportRight - kReportLeft - g.StringWidth(name) - kReportGap;
            g.SetColor(colour);
            // Shrinks the figure as needed to fit the room, so large sums do not run into their
            // label.
            g.DrawStringFit(YEN(String(u"円"), value), dx + kReportRight, y, kRightTop, room);
            if (en) g.PopFont();
        };
        row(u"収入", 32, d[U::MDISP_ADD], SC_WINDOW_BLACK);
        row(u"経費", 49, d[U::MDISP_SUB], SC_WINDOW_RED);
        // The total is red when negative and blue otherwise, zero included.
        row(u"合計", 66, d[U::MDISP_SUM], d[U::MDISP_SUM] < 0 ? SC_WINDOW_RED : SC_WINDOW_BLUE);
        return;
    }
    if (state != U::MWSTATE_POPULAR) return;
    g.SetColor(SC_WINDOW_BLACK);
    g.DrawString(LT(String(u"お店人気")), dx + 55, 32, kCentreTop);
    const int32_t before = d[U::MDISP_POPU_OLD], now = d[U::MDISP_POPU_NOW];
    g.DrawString(String::FromUtf8(std::to_string(before)), dx + 43, 49, kRightTop);
    g.DrawString(LT(String(u"→")), dx + 55, 49, kCentreTop);
    // Blue for a rise, red for a fall and black when the popularity did not change.
    g.SetColor(before < now ? SC_WINDOW_BLUE : before == now ? SC_WINDOW_BLACK : SC_WINDOW_RED);
    g.DrawString(String::FromUtf8(std::to_string(now)), dx + 67, 49, kLeftTop);
    const int32_t id = d[U::MDISP_POPU_MSGID];
    // The message number packs a group and a position: 203 means group 2, index 3.
    const int32_t group = id / 100, index = id % 100;
    const char16_t* text = U::MDISP_POPU_MSG2[0];
    // Group 0, an unknown group or an index outside the group's count keeps the default text
    // chosen above. The bounds are needed because not each group has the same number of messages.
    if (group != 0 && group < static_cast<int32_t>(U::MDISP_POPU_MSG.size()) && index >= 0 &&
        index < U::MDISP_POPU_MSG_NUM[static_cast<size_t>(group)])
        text = U::MDISP_POPU_MSG[static_cast<size_t>(group)][static_cast<size_t>(index)];
    const String comment = LT(String(text));
    // The 18 extra pixels hold the character's face in front of the text, so both are centred
    // together: a comment 40 wide gives 58 and starts at dx + 26, with its text at dx + 44.
    const int32_t w = g.StringWidth(comment) + 18;
    const int32_t x = dx + 55 - w / 2;
    // Only a 16 by 16 piece of the character shows through this clip, which makes a small portrait
    // of it.
    g.PushClip(x - 1, 64, 16, 16);
    Draw_eventChara(g, x - 1, 64, 1, EVENTCHARA_SEB_MOVE, 1, 0);
    g.PopClip();
    g.SetColor(SC_WINDOW_BLACK);
    g.DrawString(comment, x + 18, 66, kLeftTop);
}

}  // namespace game
