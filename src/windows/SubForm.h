#pragma once
// Every pop-up window of the game is one SubForm: its `type_` (a TYPE_ constant) chooses the window.
// The frame (set-up, step, drawing) is shared; four chained dispatchers per phase route each type
// to the code of its window family, one file per family under windows/ (README.md lists them).
//
// A window is made for one showing and pushed on the form stack; the stack and its opener hold
// it by shared ownership, so the opener still reads `result_` after the window closed.
//
// Split by concern: SubForm.cpp (constructors, the frame, the error trace, start-up
// registration), SubFormDispatch.cpp (the dispatchers: routing only), SubFormTouch.cpp (touch
// values), SubFormEffect.cpp (the window's effect list), SubFormTables.cpp (tables built on
// first use), and the family files Windows*.cpp.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/String.h"
#include "core/Vector3D.h"
#include "shell/SubFormBase.h"
#include "windows/SubFormTables.h"
#include "windows/WindowList.h"
#include "world/MapPerson.h"

namespace tfw {
class TextLayout;
namespace surface {
class TouchEvent;
class TouchOption;
}
namespace panel {
class MainPanel;
}
}  // namespace tfw

namespace game {

class ActChara;
class ActivityData;
class BaseGameData;
class GameData;
class GameMachine;
class GuestData;
class HscData;
class ItemData;
class MapchipData;
class ScreenGraphics;
class ScreenPainters;
class SpCornerData;
class TMBonusData;
class TMData;
class UserData;
class WindowGraphics;

class SubForm : public SubFormBase, public SubFormTables {
public:
    // Window types ---------------------------------------------------------------------------------
    static constexpr int32_t TYPE_TALK = 0, TYPE_DIALOG = 1, TYPE_MAIN_MENU = 2, TYPE_GAME_MENU = 3,
                             TYPE_ACT_MENU = 4, TYPE_SETTING_MENU = 5, TYPE_INFO_MENU = 6,
                             TYPE_SYSTEM_MENU = 7, TYPE_EVENT = 8, TYPE_CONFIG = 9, TYPE_MANUAL = 10,
                             TYPE_SAVE = 11, TYPE_NEWS = 12, TYPE_WAIT = 13, TYPE_CLEARPOINT = 14,
                             TYPE_SAVE_MENU = 17, TYPE_MATCH_MENU = 18, TYPE_BUILD = 20,
                             TYPE_DESTRUCT_DEVELGAME = 21, TYPE_INFO_TOWN = 22, TYPE_INFO_GUESTLIST = 23,
                             TYPE_INFO_ITEM = 26, TYPE_INFO_GAMEMACHINE_NEW = 27,
                             TYPE_INFO_GAMEMACHINE_SETUP = 28, TYPE_INFO_GAMEMACHINE_SETUP_BUNCH = 29,
                             TYPE_INFO_SPCORNER_TOP = 30, TYPE_INFO_SPCORNER_DICTIONARY = 31,
                             TYPE_INFO_SPCORNER_CONFIRM = 32, TYPE_INFO_SPCORNER_DISCOVER = 33,
                             TYPE_TM_P3_CHARASELECT = 34, TYPE_TM_P3ENEMYINFO = 35, TYPE_TM_TOP = 36,
                             TYPE_TM_P2 = 37, TYPE_TM = 38, TYPE_TM_BATTLESCORE = 39, TYPE_TM_RESULT = 40,
                             TYPE_TM_BONUS_LIST = 41, TYPE_TM_BONUS_ACHIVE = 42, TYPE_VACATION_P2_CAP = 43,
                             TYPE_VACATION_P2_CAP_SELE_GAME = 44, TYPE_VACATION_P2_CAP_SELE_G = 45,
                             TYPE_VACATION_P2_CAP_SELE_GADD = 46, TYPE_VACATION_P2_CAP_FINISH = 47,
                             TYPE_DEVEL_NV_TOP = 48, TYPE_DEVEL_NV_SELE_DEVELOPER = 49,
                             TYPE_DEVEL_NV_SELE_GAME = 50, TYPE_DEVEL_NV_SELE_ITEM = 51,
                             TYPE_DEVEL_NV_ANIME = 52, TYPE_DEVEL_NV_ANIME_ITEM = 53,
                             TYPE_DEVEL_NV_NEWGAME = 54, TYPE_DEVEL_NV_DEVELSTART = 55,
                             TYPE_DEVEL_NV_PARAMUP = 56, TYPE_DEVEL_NV_PARAMUP2 = 57,
                             TYPE_DEVEL_NV_LOCATIONTEST = 58, TYPE_DEVEL_NV_COMPLETE = 59,
                             TYPE_APLAN_TOP_NEWVER = 60, TYPE_APLAN_TOP_NEWVER_P2 = 61,
                             TYPE_APLAN_TOP_FINISH = 62, TYPE_VACATION_TOP = 63, TYPE_ASSO_CHALLENGE_TOP = 64,
                             TYPE_ASSO_CHALLENGE = 65, TYPE_ASSO_CHALLENGE_P2 = 66,
                             TYPE_ASSO_CHALLENGE_ANIME_NEWVER = 67, TYPE_ASSO_CHALLENGE_BONUS = 68,
                             TYPE_AS_RANKUP_TOWN = 69, TYPE_AS_RANKUP_TOWN_ANIME = 70,
                             TYPE_GAMEROOM2_TOP = 71, TYPE_GAMEROOM2_SELE_GAME = 72,
                             TYPE_GAMEROOM2_SELE_GUEST = 73, TYPE_GAMEROOM2_SELE_GUESTADD = 74,
                             TYPE_GAMEROOM2_FINISH = 75, TYPE_GAMEROOM2_FINISH_BONUS = 76,
                             TYPE_MANYAPPEAHUMAN = 77, TYPE_GETGUEST_CAP_FINISH = 78,
                             TYPE_GETGUEST_POPULAR_BUILD = 79, TYPE_CHARA_INFO = 80,
                             TYPE_CHARA_INFO_ITEMSELECT_UFO = 82, TYPE_CHARA_INFO_FAVORGAME_LIST = 83,
                             TYPE_CHARA_INFO_GOODFRIEND_LIST = 84, TYPE_CLERK_MANAGE = 85,
                             TYPE_CLERK_INFO_RECRUIT = 86, TYPE_CLERK_INFO2 = 87,
                             TYPE_TENANT_INFO_NEWVER = 88, TYPE_TENANT_INFO_ITEMSELECT_UFO = 89,
                             TYPE_TENANT_SETUP_CHANGE = 90, TYPE_SHOPPING_TOP = 91,
                             TYPE_SHOPPING_ITEMSELECT = 92, TYPE_SHOPPING_ITEMSELECT2 = 93, TYPE_NEWGAME = 94,
                             TYPE_GET_OBJ = 95, TYPE_GET_OBJ_FROM_CHARA = 96, TYPE_GET_OBJ_FROM_AWARD = 97,
                             TYPE_GET_OBJ_FROM_AWARD_MANY = 98, TYPE_GET_OBJ_FROM_TMAWARD = 99,
                             TYPE_GET_OBJ_FROM_HSC = 100, TYPE_GET_OBJ_TOGATHER = 101,
                             TYPE_GET_OBJ_KUMAX = 102, TYPE_GET_OBJ_WIN = 103, TYPE_BEFRIEND_ACTIVITY = 104,
                             TYPE_BEFRIEND5 = 105, TYPE_BEFRIEND10 = 106, TYPE_GENERATION_BONUSUP = 107,
                             TYPE_GENERATION_ALLINFO = 108, TYPE_CHANGE_MAINFORM = 109, TYPE_REPORT = 110;

    /// How a type's step ended: at the end of its case (the last dispatcher then marks the step's
    /// end) or early (a pop, a wait, a refusal), leaving the step's start mark; `Unfinished` ends
    /// early too and answers the form manager 0 (the step is not complete).
    enum class StepEnd { Finished, Early, Unfinished };

    // Construction ---------------------------------------------------------------------------------
    /// A window whose type a factory sets afterwards.
    SubForm();
    explicit SubForm(int32_t type);
    /// A window drawn from (x, y) (menus beside their parent).
    SubForm(int32_t type, int32_t x, int32_t y);
    ~SubForm() override;

    /// Installs the windows' answers at start-up: the dialog maker of the form base, the game
    /// view's menu test and the game screen's window makers of the types built here.
    static void Register();
    /// Whether a type is one of the menu types (2 to 7, 17, 18 and 20).
    static bool IsMenu(int32_t type);

    // The frame (SubForm.cpp) --------------------------------------------------------------------------
    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    /// The drawing frame over any drawing interface (the form's Draw wraps the framework's).
    void Draw(ScreenGraphics& g);
    bool Resume() override { return true; }
    bool Finish() override;
    bool CheckMainWindow() override { return false; }
    /// The device's back key: a talk closes at its next step; every window keeps it from the
    /// screens below.
    bool ProcessBackKey() override;
    /// "SubForm:" type "," step "," marker: where a window failed.
    tfw::String ToString() const override;
    /// The tournament show window draws under other windows.
    bool IsDrawWindow() const { return type_ == TYPE_TM; }
    /// The origin a window is drawn from on the game view: (x_, y_), moved to the centre of a
    /// view larger than 240 x 240 except for the types that never move.
    std::array<int32_t, 2> DrawOrigin() const;
    /// Whether the window draws itself this frame (it is visible by the stack's rule).
    bool IsVisible() const;

    // Dispatchers (SubFormDispatch.cpp): routing only ------------------------------------------------
    bool Init2();
    bool _update();
    bool Update2();
    bool Update3();
    void _draw(ScreenGraphics& g);
    void _draw2(ScreenGraphics& g);
    void _draw3(ScreenGraphics& g);
    void _draw4(ScreenGraphics& g);

    // Touch values (SubFormTouch.cpp) ----------------------------------------------------------------
    int32_t GetTouchValue(int32_t type, int32_t index) override;
    void SetTouchValue(int32_t type, int32_t value) override;

    // Effects (SubFormEffect.cpp) --------------------------------------------------------------------
    void AddEffectVStop(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value, int32_t value2,
                        int32_t value3, int32_t value4);
    void AddEffectAnime(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value);
    void AddEffectMoveParabolla(int32_t effId, int32_t sx, int32_t sy, int32_t goalX, int32_t goalY,
                                int32_t dis, int32_t time, int32_t wait, int32_t value1, int32_t value2);
    /// Every record advances once, in list order; finished ones are removed.
    void UpdateEffect();
    void DrawEffect(ScreenGraphics& g);
    /// Removes every record, last first.
    void RemoveeEffect();

    // Shared drawing services of the windows (SubForm.cpp) -------------------------------------------
    /// The painters the windows share with the game screen, with the packs of the global state.
    static ScreenPainters& Painters();
    /// `AppData.DrawWindow`: the centred titled frame.
    static void DrawWindow(ScreenGraphics& g, int32_t w, int32_t h, int32_t top, const tfw::String& title,
                           int32_t yOffset);
    /// `AppData.DrawBox`: a framed inner box.
    static void DrawBox(ScreenGraphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t style);
    /// The confirm key pulsed (also key 6 held while debug commands are on).
    bool ConfirmPressed() const;

    // Dialog: type 1, and the button row of type 11 (WindowsDialog.cpp) -------------------------------
    static constexpr const char16_t* BUTTONSTR_HAI_IIE = u"はい\tいいえ";
    static std::shared_ptr<SubForm> MakeDialog(const tfw::String& text);
    static std::shared_ptr<SubForm> MakeDialog(const tfw::String& text, const tfw::String& buttons);
    static std::shared_ptr<SubForm> MakeDialog(const tfw::String& text, const tfw::String& buttons,
                                               int32_t defaultSelect);
    void InitDialog(const tfw::String& text, const tfw::String& buttons);
    StepEnd UpdateDialog();
    void DrawDialog(ScreenGraphics& g);

    // Talk: type 0 (WindowsTalk.cpp) ----------------------------------------------------------------------
    // (Every record of the talk table has one layout: shell/TalkRecord.h.)
    static constexpr int32_t TALK_TYPE_SPCHARA = 0, TALK_TYPE_CHARA = 1, TALK_TYPE_MAKER = 2,
                             TALK_TYPE_TM = 3;
    static constexpr const char16_t* HISHOKO_NAME = u"ミナコ";
    static constexpr const char16_t* PUMPKIN_NAME = u"ﾊﾟﾝﾌﾟｷﾝ商会";
    static constexpr const char16_t* AWARD_NAME = u"日本ｹﾞｰｾﾝ協議会";
    static constexpr const char16_t* KUMAX_NAME = u"クマックス";
    static std::shared_ptr<SubForm> MakeTalkForm(int32_t msgId, const tfw::String& arg);
    static std::shared_ptr<SubForm> MakeTalkForm(int32_t msgId, const tfw::String& arg,
                                                 int32_t change_charaType, int32_t change_charaIndex);
    /// A talk from a text (pages separated by TAB) instead of a record.
    static std::shared_ptr<SubForm> MakeTalkForm(int32_t characterType, int32_t characterIndex,
                                                 const tfw::String& text, const tfw::String& arg);
    /// A record's fields (or a text's pages) after the placeholders took the argument's TAB-separated
    /// parts, each translated; split at TAB.
    static std::vector<tfw::String> TalkFields(const tfw::String& record, const tfw::String& arg);
    StepEnd UpdateTalk();
    void DrawTalk(ScreenGraphics& g);

    // Menus and system windows: types 2-14, 17, 18, 22, 23, 109, 110 (WindowsMenu.cpp) -----------------
    static constexpr int32_t EVENT_HAPPY = 0, EVENT_UNHAPPY = 1, EVENT_SPECIAL = 2, EVENT_END = 3;
    static constexpr int32_t NEWS_LINES = 6;
    static constexpr int32_t CLEARPOINT_MODE_INIT = 0, CLEARPOINT_MODE_NAME = 1, CLEARPOINT_MODE_CPOINT = 2,
                             CLEARPOINT_MODE_SCORE = 3, CLEARPOINT_MODE_HIGHSCORE = 4, CLEARPOINT_MODE_NEXT = 5,
                             CLEARPOINT_MODE_RESULT = 6, CLEARPOINT_MODE_END = 7;
    static constexpr std::array<int32_t, 8> CLEARPOINT_ANIMETIME{75, 75, 45, 45, 65, 45, 65, 9999};
    /// A menu entry: {menu id, state}.
    using MenuEntry = std::array<int32_t, 2>;
    static std::shared_ptr<SubForm> MakeWait(int32_t frames);
    /// The event notice of an event text ("kind&text" entries split at TAB) with its placeholders
    /// filled from the TAB-separated argument.
    static std::shared_ptr<SubForm> MakeEvent(const tfw::String& eventText, const tfw::String& arg);
    /// The news window of a news id; a null argument is the store's name.
    static std::shared_ptr<SubForm> MakeNews(int32_t id, const tfw::String& arg);
    bool InitMenu();
    StepEnd UpdateMenu();
    void DrawMenu(ScreenGraphics& g);
    void AddMenu(int32_t menuId, int32_t state);
    bool IsMenu() const { return IsMenu(type_); }
    /// The menus' input step: the entry chosen this step, or none (also after backing out, which
    /// pops the menu with `result_` = the back result).
    std::optional<MenuEntry> FrameMenu() { return FrameMenu(-1); }
    std::optional<MenuEntry> FrameMenu(int32_t backResult);
    /// Kind 0 the main menu's look, 1 a sub-menu's.
    void DrawMenu2(ScreenGraphics& g, int32_t kind);
    void DrawConfig(ScreenGraphics& g);
    StepEnd Update_clearPoint();
    void Draw_clearPoint(ScreenGraphics& g);
    /// The month report the game screen shows over the map in its main state (screen pixels).
    static void DrawMonthWindow(ScreenGraphics& g, const UserData& u);
    /// The game screen's makers of the main menu, the save window and the clear points.
    static void RegisterMenu();
    StepEnd UpdateMenus();
    StepEnd UpdateEvent();
    StepEnd UpdateConfig();
    StepEnd UpdateManual();
    StepEnd UpdateSave();
    StepEnd UpdateNews();
    StepEnd UpdateInfoTown();
    void DrawEvent(ScreenGraphics& g);
    void DrawManual(ScreenGraphics& g);
    void DrawNews(ScreenGraphics& g);
    void DrawInfoTown(ScreenGraphics& g);
    /// A setting's value as shown (the stored one turned for the reversed settings) / written.
    int32_t ConfigShown(int32_t item);
    void ConfigWrite(int32_t item, int32_t shown);
    /// The high speed stays locked until the game was once cleared.
    bool HighSpeedLocked() const;
    /// Saves the game, and only after a good save opens the game's site.
    void OpenSite();
    /// Lets the running game go and shows the title again.
    void ExitToTitle();
    // Steps of the tournament entry windows, types 34-37 (WindowsTournamentEntry.cpp) ----------------
    StepEnd UpdateTournamentEntry();

    // Return to the game screen and the rematch report: 109, 110 (WindowsReturn.cpp) -----------------
    StepEnd UpdateReturn();
    void DrawReturn(ScreenGraphics& g);

    // Build window, game recycling, special corners: 20, 21, 30-33 (WindowsBuild.cpp) ------------------
    bool InitBuild();
    StepEnd UpdateBuild();
    void DrawBuild(ScreenGraphics& g);
    /// The three tabs of entries: title indices, the two tools, fillers; each even and at least 6.
    void CreateBuldList();
    /// The entry at a position of the current tab (a filler past its end).
    int32_t BuildEntry(int32_t position) const;
    /// The owned title an entry names, or null for a tool or a filler.
    GameData* BuildTitle(int32_t entry) const;
    /// Enters build mode for a title, then closes every window; false when refused.
    bool Proc_changeBuildState(GameData& gameData, int32_t buildGameDataIndex);
    /// The build window's page arrows and tabs; true passes the touch on.
    using MyFormBase::OnTouchEvent;
    bool OnTouchEvent(const tfw::surface::TouchEvent& e) override;
    StepEnd UpdateBuildWindow();
    void Draw_buildWindow(ScreenGraphics& g);
    void Draw_buildBottomBar(ScreenGraphics& g);
    StepEnd UpdateRecycle();
    /// Adds the points, removes the title's machines last first, then the title.
    void Recycle();
    void DrawRecycle(ScreenGraphics& g);
    bool InitSpCorner();
    StepEnd UpdateSpCornerTop();
    StepEnd UpdateSpCornerPage();
    void DrawSpCornerTop(ScreenGraphics& g);
    void DrawSpCornerPage(ScreenGraphics& g);
    /// The corners a special-corner window shows.
    std::vector<SpCornerData*> spCorners_;
    // Shared window painters (WindowsPainters.cpp) -------------------------------------------------------
    // They draw from the common pack of the shared painters (the battle characters from their own
    // pack) and hold no state; a missing picture draws nothing.
    static constexpr int32_t ICON_MENU = 0, ICON_ITEM = 1, ICON_ITEM_BACK = 2, ICON_ITEM_DATA = 3,
                             ICON_BACK = 4, ICON_PRIZE = 5, ICON_GENRE = 6, ICON_GAMEROOT = 7,
                             ICON_GENERATION = 8, ICON_GENDER = 9, ICON_INSPIRE = 10, ICON_NICO = 11,
                             ICON_TM_PLAYER_1P = 12, ICON_TM_PLAYER_1P_FRAME = 13, ICON_TM_PLAYER_2P = 14,
                             ICON_TM_PLAYER_2P_FRAME = 15, ICON_TM_PLAYERYARARE_1P = 16,
                             ICON_TM_PLAYERYARARE_2P = 17, ICON_STATUS = 18, ICON_GUESTPARAM = 19,
                             ICON_CHECK = 20, ICON_ACTIVITYSET = 21, ICON_ACTIVITY_EVENT = 22, ICON_RANK = 23,
                             ICON_CHARA = 24, ICON_CHARA_LEFT = 25, ICON_CHARA_QUESTION = 26,
                             ICON_EVENTCHARA = 27, ICON_HEART = 28, ICON_SECRET = 29, ICON_ACTIVITY = 30,
                             ICON_MONEY = 31, ICON_TROPHY = 32, ICON_TROPHY01 = 33, ICON_SIGN_MINI = 34,
                             ICON_SIGN_MINI2 = 35, ICON_SIGN_MINI3 = 36, ICON_SIGN_MINI4 = 37,
                             ICON_BUILD_TAB02 = 38, ICON_STOREPOPULAR = 39, ICON_DEVEL = 40, ICON_OKNG = 41,
                             ICON_QUESTION = 42;
    static constexpr int32_t EVENTCHARA_ID_PRESIDENT = 0, EVENTCHARA_ID_HISHO = 1, EVENTCHARA_ID_AWARD = 2,
                             EVENTCHARA_ID_PUMPKIN = 3, EVENTCHARA_ID_KUMAX = 4;
    static constexpr int32_t SPCHARA_ID_HISHO = 0, SPCHARA_ID_HISHO2 = 1, SPCHARA_ID_PRESIDENT = 2,
                             SPCHARA_ID_PUMPKIN = 3, SPCHARA_ID_AWARD = 4, SPCHARA_ID_MINI_AWARD = 5,
                             SPCHARA_ID_MINI_HISHO = 6, SPCHARA_ID_MINI_PRESIDENT = 7,
                             SPCHARA_ID_TM_PRESENTER = 8;
    static constexpr int32_t SPCHARA_SEB_TATI = 0, SPCHARA_SEB_GLAD = 1, SPCHARA_SEB_SAD = 2,
                             SPCHARA_SEB_PASS = 3, SPCHARA_SEB_LEFTMOVE = 4;
    /// Icon `index` of icon mode `mode` at (x, y).
    static void Draw_icon(ScreenGraphics& g, int32_t x, int32_t y, int32_t mode, int32_t index);
    /// One frame of an event character's animation kind facing `direct` (0 to 3).
    static void Draw_eventCharaFrame(ScreenGraphics& g, int32_t ox, int32_t oy, int32_t id, int32_t anime,
                                     int32_t direct, int32_t frame);
    /// The same with the frame picked from a step counter.
    static void Draw_eventChara(ScreenGraphics& g, int32_t x, int32_t y, int32_t id, int32_t anime,
                                int32_t direct, int32_t frame);
    /// A face-sized cut-out of an event character walking, clipped to the rectangle at (ox, oy).
    static void Draw_eventCharaClip(ScreenGraphics& g, int32_t ox, int32_t oy, int32_t id, int32_t direct,
                                    int32_t clipW, int32_t clipH);
    /// The frame of a special character for an animation, direction and counter (also the painter).
    static int32_t SpCharaFrame(int32_t id, int32_t anime, int32_t direct, int32_t counter);
    static void Draw_spChara(ScreenGraphics& g, int32_t x, int32_t y, int32_t id, int32_t anime,
                             int32_t direct, int32_t counter);
    /// The frame of an event character's animation kind for a step counter.
    static int32_t EventCharaFrame(int32_t anime, int32_t counter);
    /// The shared display person from raw face and body numbers, clipped to the rectangle at (x, y).
    static void Draw_charaClip(ScreenGraphics& g, int32_t x, int32_t y, int32_t faceImg, int32_t bodyImg,
                               int32_t direct, int32_t clipW, int32_t clipH);
    static void Draw_charaBackRect(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h);
    static void Draw_charaBackRect(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h,
                                   int32_t fill, int32_t outline);
    /// The shared display person as `UserData.SetDispPlayerData` left it, feet at (x, y).
    static void DrawDisplayPerson(ScreenGraphics& g, int32_t x, int32_t y);

    /// A bottom message button: text + 16 wide centred on x, its dialog-select touch carrying
    /// `VALUE_SELECT` | index (the given option, or margins 30 all round).
    static void Draw_btmMsg_touch(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, bool selected,
                                  bool cursor, int32_t colour, int32_t index,
                                  std::shared_ptr<tfw::surface::TouchOption> option);
    static void Draw_btmMsg_touch(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, bool selected,
                                  bool cursor, int32_t colour, int32_t index);
    static void Draw_btmMsg_touch(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, bool selected,
                                  bool cursor, int32_t index);
    static void Draw_btmMsg_touch(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t index);
    /// The blinking "more" cursor: shown for 15 steps of every 25.
    static void Draw_btmCursor(ScreenGraphics& g, int32_t x, int32_t y, int32_t counter);
    void Draw_btmCursor(ScreenGraphics& g, int32_t x, int32_t y) const;
    /// The bobbing page arrows of a window's title bar, registered as page touches.
    void Draw_titleBarArrow(ScreenGraphics& g, int32_t w, int32_t h) const;
    /// A small bevelled panel, colour pattern 0 or 1.
    static void Draw_miniRectWindow(ScreenGraphics& g, int32_t ox, int32_t oy, int32_t w, int32_t h,
                                    int32_t pattern);
    /// The tiled dark backdrop, with its double edge when asked.
    static void Draw_blackBack(ScreenGraphics& g, int32_t ox, int32_t oy, int32_t w, int32_t h, bool edge);
    /// A vertical gradient quad from the top colour to the bottom colour.
    static void Draw_gradation(ScreenGraphics& g, int32_t leftX, int32_t rightX, int32_t topY, int32_t btmY,
                               int32_t topR, int32_t topG, int32_t topB, int32_t btmR, int32_t btmG, int32_t btmB);
    /// The three-part bottom bar w pixels wide.
    static void Draw_btmBar03_back(ScreenGraphics& g, int32_t ox, int32_t oy, int32_t w);
    /// A map chip row's picture drawn now at (x, y) from the map-chip pack (`MapchipData.Draw_mapchip`
    /// in display mode 1); `disp` is a machine's three display values or null.
    static void DrawMapchip(ScreenGraphics& g, int32_t x, int32_t y, int32_t frame, const MapchipData& row,
                            const int32_t* disp);
    /// Map chip `id` of the table centred on x (chips are 60 wide); nothing for a missing row.
    static void DrawMapchip2(ScreenGraphics& g, int32_t centreX, int32_t y, int32_t id, int32_t frame,
                             const int32_t* disp = nullptr);

    // Pickers, item list, machine lists and set-up: 26-29, the pickers' types 44-46, 49-51, 72-74, 76,
    // 82-85 and 89, and the common set-up, step and drawing other families call for theirs
    // (WindowsPicker*.cpp) ----------------------------------------------------------------------------
    bool InitPicker();
    StepEnd UpdatePicker();
    void DrawPicker(ScreenGraphics& g);
    /// The person picker (types 23, 34, 45, 46, 49, 73, 74, 76, 84, 85): fills `ary1` for the type
    /// and closes the window when nothing is listed; one input step; the drawing.
    void Init_guestSelectCommon(int32_t type);
    StepEnd Update_guestSelectCommon(int32_t type);
    void Draw_guestSelectCommon(ScreenGraphics& g, int32_t type);
    /// The title picker (types 44, 50, 72).
    void Init_gameSelectCommon(int32_t type);
    StepEnd Update_gameSelectCommon(int32_t type);
    void Draw_gameSelectCommon(ScreenGraphics& g, int32_t type);
    /// The item picker (types 51, 82, 89; type 51 is drawn by the development windows).
    void Init_itemSelectCommon(int32_t type);
    StepEnd Update_itemSelectCommon(int32_t type);
    void Draw_itemSelectCommon(ScreenGraphics& g, int32_t type);
    /// The facility-kind list of type 83, over the kinds its set-up put in `ary1`.
    StepEnd Update_baseGameSelectCommon(int32_t type);
    void Draw_baseGameSelectCommon(ScreenGraphics& g, int32_t type);
    /// A whole income page: page 0 the current month, 1 the year; `pageMax` is shown in the title.
    void Draw_incomeWindow(ScreenGraphics& g, int32_t page, int32_t pageMax);
    /// A machine's running money (video games, cranes) or medal total: the kind's icon at (dx1, dy),
    /// the value right-aligned at dx2; nothing for no machine or another kind.
    static void Draw_yearIncome(ScreenGraphics& g, int32_t dx1, int32_t dx2, int32_t dy, const GameMachine* machine);

    // Character, clerk, challenge and rank-up drawing, game room, new guests: 64-87 (WindowsChara.cpp) ---
    static constexpr int32_t PAGE_GUEST_P1_TOP1 = -1, PAGE_GUEST_P2_TOP2 = 0, PAGE_GUEST_P25_TOP3 = 1,
                             PAGE_GUEST_P3_FAVOR = 2, PAGE_GUEST_P4_GOODFRIEND = 3, PAGE_GUEST_PMAX = 4;
    static constexpr int32_t PAGE_CLERK_P1_TOP = 0, PAGE_CLERK_P2_GOODFRIEND = 1, PAGE_CLERK_PMAX = 2;
    static constexpr int32_t CHARAINFO_CHASE_NG = 0, CHARAINFO_CHASE_OK = 1;
    static constexpr int32_t DIALOGID_CLERKRECRUIT_EMPLOY = 0, DIALOGID_CLERKRECRUIT_STOP = 1;
    bool InitChara();
    StepEnd UpdateChara();
    void DrawChara(ScreenGraphics& g);
    /// Installs the game screen's makers of the profiles, the clerk recruitment and the new guests.
    static void RegisterChara();
    StepEnd Update_charaInfo();
    void Draw_charaInfo(ScreenGraphics& g);
    /// The clerk profile's set-up: the owned uniforms, the clerk's, the friend lists.
    void Init_clerkInfo();
    StepEnd Update_clerkInfo();
    void Draw_clerkInfo(ScreenGraphics& g);
    /// The uniform is the store's: every employed clerk row takes it.
    static void SetStoreUniform(int32_t uniform);
    /// Brings the candidate into the store with its reward, greeting and notice.
    void Hire(GuestData& clerk);
    /// Lets the profile's clerk go and returns to the game screen.
    void Dismiss();
    void Init_gameRoom();
    StepEnd Update_gameRoom();
    void Draw_gameRoom(ScreenGraphics& g);
    /// The hearts the participants of the game room cost together.
    int32_t GameRoomCost() const;
    void Init_newGuest();
    StepEnd Update_newGuest();
    void Draw_newGuest(ScreenGraphics& g);
    /// Every guest shown becomes the store's, then the window closes.
    void Close_newGuest();
    void Draw_rankUpTerms(ScreenGraphics& g);
    void Draw_hscTopSelectCommon(ScreenGraphics& g, int32_t type);
    void Draw_3GuestSelectCommon(ScreenGraphics& g, int32_t type);
    void Draw_townRankUp(ScreenGraphics& g, int32_t frame, int32_t unused, int32_t page, int32_t unused2);
    /// Where the host of the friends page stands with n good friends, and where friend i stands.
    static int32_t GoodFriendHostX(int32_t n);
    static std::array<int32_t, 2> GoodFriendPos(int32_t i, int32_t n, bool clerk);
    /// The profiles' page of the previous step.
    int32_t old_page_ = 0;

    // Machine information and shop: 88-93 (WindowsMachine.cpp) ------------------------------------------
    static constexpr int32_t PAGE_GAMEMACHINEINFO_P1_TOP = 0, PAGE_GAMEMACHINEINFO_P3_GENE = 1,
                             PAGE_GAMEMACHINEINFO_P6_SPCOR = 2, PAGE_GAMEMACHINEINFO_PAGEMAX = 3;
    static constexpr int32_t PAGE_SHOPITEM_P00_CRANE1 = 0, PAGE_SHOPITEM_P01_CRANE2 = 1, PAGE_SHOPITEM_P02_DEVEL1 = 2,
                             PAGE_SHOPITEM_P03_DEVEL2 = 3, PAGE_SHOPITEM_P99_MAX = 4;
    bool InitMachine();
    StepEnd UpdateMachine();
    void DrawMachine(ScreenGraphics& g);
    /// Installs the game screen's maker of the machine information window and the store's deal
    /// report (sound, thanks line, the reward of a buy-once item).
    static void RegisterMachine();
    /// The shop's help line: a deal's text, item, unit price and pieces, shown for 40 list steps.
    static void SetHelpMsg(const tfw::String& text, int32_t itemId, int32_t price, int32_t num);
    /// The resting text of the mode (0 buy, 1 sell); the line hides.
    static void SetHelpMsgInit(int32_t mode);
    /// One list step of the help line; at its end the resting text comes back.
    static void UpdateHelpMsg(int32_t mode);

    // New game, rewards, befriending, generations: 59, 94-108 (WindowsReward.cpp) ------------------------
    bool InitReward();
    StepEnd UpdateReward();
    void DrawReward(ScreenGraphics& g);
    /// Installs the game screen's makers of the reward, befriending and generation windows.
    static void RegisterReward();
    /// A reward window (59, 95 to 103) of a kind, with its amount or row and its second value.
    static std::shared_ptr<SubForm> MakeReward(int32_t type, int32_t kind, int32_t value, int32_t value2);
    /// Grants the reward of this window by its kind and type, once: a window shown again grants nothing.
    void GrantReward();
    /// The store name the next new game takes: the title form's, or a spare one without a title.
    static tfw::String& NewGameName();
    /// Writes the manager's look into the first hero row and the other gender's defaults into the
    /// second; a null name keeps a typed name, else takes the gender's default name.
    void SetNewGameCharaInfo(const tfw::String& name, int32_t faceImg, int32_t faceIndex, int32_t gender,
                             int32_t tmUseChara);
    /// The text panels' answers (null: backed out); a name holding a banned word is refused with a
    /// dialog and the old name kept.
    void OnFinishMethod_SetNewGameName(const tfw::String& text);
    void OnFinishMethod_SetCharaName(const tfw::String& text);
    /// The machine information window's game-name panel: renames its machine's game or its title.
    void SetGameDataName2_onFinishMethod(const tfw::String& text);
    /// The popularity id (0 to 5 a generation, 6 and 7 a gender) an item is most popular with.
    static int32_t GetPopularGuestId(const ItemData& item);
    /// Fills `list` with the appeared guests of the item's popularity id (frame_ back to 0).
    std::vector<GuestData*>& Update_popularGuestList(const ItemData& item, std::vector<GuestData*>& list);
    /// `generationGuestAry`: a random appeared guest of each of the 6 generations, then of each
    /// gender (null where there is none; no number is drawn for those).
    void SetGenerationGuestAry();

    // Tournament windows: set-up of 34-42, steps of 38-42, drawing of 34-42 (WindowsTournament.cpp) ------
    bool InitTournament();
    StepEnd UpdateTournament();
    void DrawTournament(ScreenGraphics& g);
    /// The tournament show behind the window when a shown tournament window lies under it.
    void Draw_tm_back(ScreenGraphics& g);
    /// The bonus-achieved window (42) of a bonus row; null when there is no such row.
    static std::shared_ptr<SubForm> MakeTmBonusAchieved(int32_t bonusId);
    void Init_tmSelectCommon(int32_t type);
    void Update_tmSelectCommon(int32_t type);
    void Draw_tmSelectCommon(ScreenGraphics& g, int32_t type);
    void Draw_tmP2(ScreenGraphics& g);
    /// The opponents of `tmData_` (35): a column each with the guest, the match, the name, the battle
    /// character and the strength, and the "了解" button.
    void Draw_tmEnemyInfo(ScreenGraphics& g);
    void Draw_tmBonusListCommon(ScreenGraphics& g, int32_t type);
    /// The entry rule of a tournament centred on x (icons at y - 2).
    void Draw_tmEntryRule(ScreenGraphics& g, const TMData& tm, int32_t x, int32_t y);
    /// Settles the tournament whose show has ended: events, prizes, totals and the row's record.
    void SettleTournament();
    /// Opens the next achieved tournament bonus, if any.
    static void OpenTmBonus();
    // Shared event-window painters.
    void SetTwoFaceChara(int32_t kind);
    void Draw_twoFaceCharaIcon(ScreenGraphics& g, int32_t x1, int32_t x2, int32_t y, int32_t kind);
    void Draw_twoFaceCharaIcon_president(ScreenGraphics& g, int32_t x1, int32_t x2, int32_t y, int32_t direct1,
                                         int32_t direct2);
    void Draw_twoFaceCharaIcon_president(ScreenGraphics& g, int32_t x1, int32_t x2, int32_t y);
    static void Draw_selectFrame(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, bool selected);
    static void Draw_star(ScreenGraphics& g, int32_t x, int32_t y, int32_t stars, int32_t maximum, int32_t anchor);
    static void Draw_tmParamMeter(ScreenGraphics& g, int32_t x, int32_t y, int32_t point, bool oldVersion,
                                  int32_t barW);
    static void Draw_tmParamMeter(ScreenGraphics& g, int32_t x, int32_t y, int32_t point);
    /// The filled width of a popularity meter of full width `fullW`.
    static int32_t GetMeterW(int32_t mode, int32_t point, int32_t fullW);
    /// The fill width of a strength meter whose fill is `fullFill` wide.
    static int32_t TmParamMeterFill(int32_t point, bool oldVersion, int32_t fullFill);

    // Event-progress windows: the model other families call (WindowsEventProgress.cpp) -------------------
    void Init_eventCommon(int32_t type);
    StepEnd Update_eventCommon(int32_t type);
    void Draw_eventCommon(ScreenGraphics& g, int32_t type);
    /// {left, right} of the row the generation bonus's persons stand on.
    static std::array<int32_t, 2> GenerationRowSpan(int32_t persons);
    /// The frame at which participant `k` of `n` jumps on the first stage of a vacation or game room.
    static int32_t EventStartFrame(int32_t k, int32_t n);
    /// {left, right} of the row the participants of a vacation or game room stand on.
    static std::array<int32_t, 2> CapRowSpan(int32_t participants);
    /// A random vacation bonus amount by event and activity level; 0 for an event outside the table.
    static int32_t GetCapGetBonusData(int32_t vaEventId, int32_t nowLv);
    /// {activity points, development points} a game room of these participants brings for the
    /// facility type; the shared result is overwritten by the next call.
    static const std::array<int32_t, 2>& GetGameRoomUpValue(const BaseGameData& baseGameData,
                                                            const std::vector<const GuestData*>& joiners);
    /// Who shares out friendship points: the challengers, the vacation's participants with one point
    /// each, or with the points their vacation effect gave them.
    static constexpr int32_t FRIENDMODE_GAMEROOM = 0, FRIENDMODE_HSC = 1, FRIENDMODE_VACATION = 2,
                             FRIENDMODE_VACATION_2 = 3;
    /// Shares friendship points between every two participants of `mode` and announces each new
    /// friendship (the befriend window, and the five- and ten-friends windows and scripts).
    void Update_friendData(int32_t mode);
    /// The shared special-bonus list rebuilt for these participants (empty unless the debug switch
    /// is on); the next call overwrites it.
    static const tfw::Vector<int32_t>& GetGameRoomSpBonusList(const WindowList& joiners);
    /// The frames of the special-bonus stage: 42 for each bonus in `ary3`.
    int32_t GetGameRoomSpBonusAllTime() const;
    /// Special bonuses of a game room: five values an entry in `ary3` {kind, participants, value 0, 1, 2}.
    static constexpr size_t GAMEROOM_SPBONUS_ENTRY = 5;
    /// The special bonus shown at a frame of the bonus stage, and the frames into it.
    static int32_t GetGameRoomSpBonusAnimeIndex(int32_t frame);
    static int32_t GetGameRoomSpBonusAnimeCnt(int32_t frame);
    static void Draw_gameRoomSpBonus(ScreenGraphics& g, int32_t oy, std::span<const int32_t> entry);
    // The animated counters: one row {current, start, goal, gain, shown} per gain, and the activity
    // meter {points in the level, total points, level} of the vacation, challenge and game room.
    static constexpr int32_t EFFDATA_STATE = 0, EFFDATA_STATECNT = 1, EFFDATA_MAX = 2;
    static constexpr int32_t EFFVALUE_VALUE = 0, EFFVALUE_VALUE_START = 1, EFFVALUE_VALUE_GOAL = 2,
                             EFFVALUE_ADD = 3, EFFVALUE_VALUE_DISP = 4, EFFVALUE_EFFVALUE = 5, EFFVALUE_MAX = 6;
    static constexpr int32_t EFFMETER_VALUE = 0, EFFMETER_VALUESUM = 1, EFFMETER_LV = 2, EFFMETER_MAX = 3;
    static constexpr int32_t EFFDATASTATE_0_NONE = 0, EFFDATASTATE_1_WAIT = 1, EFFDATASTATE_2_ADD = 2,
                             EFFDATASTATE_3_WAIT = 3, EFFDATASTATE_4_CNTANIME = 4, EFFDATASTATE_5_WAIT = 5,
                             EFFDATASTATE_6_FINISH = 6;
    static constexpr int32_t EFFADD_WAIT = 8, EFFADD_JAMP_TIME = 10, EFFADD_JAMP_DIS = 6,
                             EFFCNTANIME_TIME_MIN = 10, EFFCNTANIME_TIME_MAX = 45;
    /// Whether a counter block of this type carries the activity meter.
    static bool EffHasMeter(int32_t type);
    void Init_effValue(int32_t type, const std::vector<std::array<int32_t, 5>>& valueAry,
                       const std::vector<std::array<int32_t, 3>>& meterAry);
    /// One frame of the counters; 1 once they have finished.
    int32_t Update_effValue(int32_t type);
    void Draw_effValue(ScreenGraphics& g, int32_t type);
    // The game room's plain roll-up, which no window shows: a wait, the counter rows rolling up by
    // the counters' rules (at most 45 frames), a wait, by GR_SIMPLEANIME.
    static constexpr int32_t GRSIMPLE_STATE = 0, GRSIMPLE_STATECNT = 1, GRSIMPLE_MAX = 2;
    void Init_grSimpleAnime(int32_t type);
    /// One frame; 1 once the last wait has run its frames (and on every frame after).
    int32_t Update_grSimpleAnime(int32_t type);
    bool IsFinishGRSimpleAnime() const;

    // Window animation states: {state, steps in it, value, shown value}; each state lasts its entry of
    // the type's timing table (-1 holds it until the window changes it), then 999, finished.
    static constexpr int32_t ANIME_STATE = 0, ANIME_STATECNT = 1, ANIME_VALUE1 = 2, ANIME_VALUE1_DISP = 3,
                             ANIME_MAX = 4, ANIMESTATE_FINISH = 999;
    static constexpr int32_t ANIMESTATE_GAMEDEVEL_0_WAIT = 0, ANIMESTATE_GAMEDEVEL_1_EFF = 1;
    static constexpr int32_t ANIMESTATE_HSC2_0_WAIT = 0, ANIMESTATE_HSC2_11_PLAY = 1, ANIMESTATE_HSC2_12_RET = 2,
                             ANIMESTATE_HSC2_13_WAIT = 3, ANIMESTATE_HSC2_21_PLAY = 4, ANIMESTATE_HSC2_22_RET = 5,
                             ANIMESTATE_HSC2_23_WAIT = 6, ANIMESTATE_HSC2_31_PLAY = 7, ANIMESTATE_HSC2_32_RET = 8,
                             ANIMESTATE_HSC2_33_WAIT = 9, ANIMESTATE_HSC2_40_WAIT = 10;
    static constexpr int32_t ANIMESTATE_ACTLVUP_0_WAIT = 0, ANIMESTATE_ACTLVUP_1_MOVE = 1,
                             ANIMESTATE_ACTLVUP_2_WAIT = 2;
    static constexpr int32_t ANIMESTATE_ACTBEFRIEND_0_WAIT = 0, ANIMESTATE_ACTBEFRIEND_1_MOVE = 1,
                             ANIMESTATE_ACTBEFRIEND_2_WAIT = 2, ANIMESTATE_ACTBEFRIEND_3_FUKI_YAA = 3,
                             ANIMESTATE_ACTBEFRIEND_4_WAIT = 4, ANIMESTATE_ACTBEFRIEND_5_FUKI_HELLO = 5,
                             ANIMESTATE_ACTBEFRIEND_6_WAIT = 6;
    /// The timing table of a type's animation (types 52, 67, 78, 79, 104); empty for any other.
    static std::span<const int32_t> AnimeTable(int32_t type);
    /// A fresh record: state 0, no steps, both values 0.
    void Init_anime(int32_t type);
    void ChangeAnimeState(int32_t state);
    /// One step; true when the record is, or has just become, finished. The challenge run (67)
    /// also counts its current challenger's shown score up.
    bool Update_anime(int32_t type);

    // Game development: 48-58 (WindowsDevel.cpp) ------------------------------------------------------------
    // An item stack entry: row ADD what it brings, row NOW the totals after it, by the DEVELITEMIDX_
    // columns; a road record by the DEVELROAD_ fields.
    using DevelRow = std::array<int32_t, 15>;
    using DevelEntry = std::array<DevelRow, 2>;
    using DevelRoad = std::array<int32_t, 8>;
    static constexpr int32_t DEVELITEMIDX0_ADD = 0, DEVELITEMIDX0_NOW = 1, DEVELITEMIDX0_MAX = 2;
    static constexpr int32_t DEVELITEMIDX_00_INCOME = 0, DEVELITEMIDX_01_QUALITY = 1, DEVELITEMIDX_02_DIFFICULT = 2,
                             DEVELITEMIDX_03_CHARM = 3, DEVELITEMIDX_04_GENERATION00 = 4,
                             DEVELITEMIDX_10_GENDER00 = 10, DEVELITEMIDX_12_COMBI = 12,
                             DEVELITEMIDX_13_DATA_TYPE = 13, DEVELITEMIDX_14_DATA_ID = 14, DEVELITEMIDX_99_MAX = 15;
    static constexpr int32_t DEVELITEM_DATATYPE_GAMEDATA = 0, DEVELITEM_DATATYPE_ITEMDATA = 1;
    static constexpr int32_t DEVELITEM_COMBI_NORMAL = 0, DEVELITEM_COMBI_BAD = 1, DEVELITEM_COMBI_GAME_INCOME = 10,
                             DEVELITEM_COMBI_GAME_QUALITY = 11, DEVELITEM_COMBI_GAME_DIFFICULT = 12,
                             DEVELITEM_COMBI_GAME_CHARM = 13, DEVELITEM_COMBI_QUESTION = 20;
    static constexpr int32_t DEVELROAD_PX = 0, DEVELROAD_STATE = 1, DEVELROAD_STATECNT = 2, DEVELROAD_ISDISP = 3,
                             DEVELROAD_ITEMDATAID = 4, DEVELROAD_COMBIID = 5, DEVELROAD_COMBICNT = 6,
                             DEVELROAD_COMBI_SET = 7, DEVELROAD_MAX = 8;
    static constexpr int32_t DEVELROADSTATE_MOVE = 0, DEVELROADSTATE_STOP = 1, DEVELROAD_DISP_OFF = 0,
                             DEVELROAD_DISP_ON = 1;
    static constexpr int32_t DEVELROAD_PX_LEFT = 3000, DEVELROAD_PX_RIGHT = 20000, DEVELROAD_MOVE_V = -1000,
                             DEVELROAD_ONEBLOCK_W = 1600, DEVELROAD_DISPMAX = 10, DEVELROAD_PY = 170;
    static constexpr int32_t DEVEL_STATE = 0, DEVEL_STATECNT = 1, DEVEL_MODE = 2, DEVEL_MODECNT = 3,
                             DEVEL_MODETIME = 4, DEVEL_MODE2 = 5, DEVEL_MODE2CNT = 6, DEVEL_MODE2TIME = 7,
                             DEVEL_EFFWAIT = 8, DEVEL_FUKIDASHI_ID = 9, DEVEL_FUKIDASHI_CNT = 10,
                             DEVEL_INCOME_ADDNUM = 11, DEVEL_INCOME_ADDNUM_GUARANTEE = 12, DEVEL_MAX = 13;
    static constexpr int32_t ANIMEDEVEL_STATE00_WAIT = 0, ANIMEDEVEL_STATE01_METER = 1, ANIMEDEVEL_STATE04_WAIT = 4;
    static constexpr int32_t DEVELMODE_MAX = 6;
    static constexpr int32_t DEVELMODE2_SLOW = 0, DEVELMODE2_NORMAL = 1, DEVELMODE2_FAST = 2, DEVELMODE2_MAX = 3;
    static constexpr int32_t DEVEL_FUKIDASHIID_MODE2_SLOW = 0, DEVEL_FUKIDASHIID_MODE1_INCOME = 3,
                             DEVEL_FUKIDASHIID_MODE1_QUESTION = 7;
    static constexpr int32_t DEVELEFF_WAITTIME = 3;
    static constexpr int32_t DEVELINFO_INBODY_PARAM = 0, DEVELINFO_INBODY_GENERATION = 1, DEVELINFO_INBODY_ITEMNUM = 2;
    static constexpr int32_t LOCATIONTEST_STATE = 0, LOCATIONTEST_STATECNT = 1, LOCATIONTEST_MSG_INDEX = 2,
                             LOCATIONTEST_MSG_CNT = 3, LOCATIONTEST_MAX = 4;
    bool InitDevel();
    StepEnd UpdateDevel();
    void DrawDevel(ScreenGraphics& g);
    /// Installs the game screen's maker of the location test's verdict window.
    static void RegisterDevel();
    // The item stack and the road (in the store state).
    void Init_develItem();
    void InitDevelRoadItem();
    /// Appends an entry for the title or the item (exactly one given); false when the stack is full.
    bool Add_develItem(const GameData* title, ItemData* item);
    void Remove_develItem();
    /// Appends a road record for the item (null: the base title); false when the road is full.
    bool Add_DevelRoadItem(const ItemData* item);
    void RemoveDevelRoadItem();
    void UpdateDevelRoadItem();
    void DrawDevelRoadItem(ScreenGraphics& g, int32_t y);
    void UpdateDevelList() { ary1.clear(); }
    void Update_develItemHaveNum();
    // Combinations, the meter and its gains.
    int32_t GetDevelItemCombi(const DevelRow* prev, const DevelRow* add, const ItemData* prevItem, const ItemData& item);
    bool IsDevelItemCombGood(const ItemData& item);
    void Init_devel();
    void Update_devel();
    int32_t GetDevelEffAllTime() const;
    void Update_develMode();
    void Update_develMode2();
    void Update_develFukidashi();
    void Regist_develFukidashi(int32_t id);
    std::array<int32_t, 2> GetDevelAddValue();
    int32_t GetDevelParamUpValue();
    void Draw_develFukidashi(ScreenGraphics& g, int32_t x, int32_t y);
    // The location test's verdict window (58).
    void Init_locationTest();
    StepEnd Update_locationTest();
    int32_t GetLocationTestEffAllTime() const;
    void Draw_locationTest(ScreenGraphics& g);
    /// The name panel's answer of window 54: null (cancelled) keeps the name, a banned word is
    /// refused with a dialog.
    void SetGameDataName1_onFinishMethod(const tfw::String& text);
    // Painting.
    void Draw_gameDevelInfoInBody(ScreenGraphics& g, int32_t type, int32_t kind, const GameData* title);
    void Draw_develItemSelect(ScreenGraphics& g);
    void Draw_devel(ScreenGraphics& g);
    static void Draw_develItemSelectBox(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
    // The development's parts no window shows: the white board and the item animations of type 53,
    // which the window animation steps (states 1 and 3 last as long as their effects).
    static constexpr int32_t DRAW_WB_MODE_DEVELP2 = 0, DRAW_WB_MODE_DEVELP_ANIME = 1;
    static constexpr int32_t ANIMESTATE_GAMEDEVELITEM_00_WAIT = 0, ANIMESTATE_GAMEDEVELITEM_01_THROW = 1,
                             ANIMESTATE_GAMEDEVELITEM_02_WAIT = 2, ANIMESTATE_GAMEDEVELITEM_03_UP = 3,
                             ANIMESTATE_GAMEDEVELITEM_04_WAIT = 4;
    /// The kinds of a rise entry {kind, index, value} of `ary1`.
    static constexpr int32_t DEVELITEMUP_GENERATION = 0, DEVELITEMUP_GENDER = 1;
    /// The board with the development cost of `gameData_` (mode 0) or the shown animation value
    /// (mode 1); nothing for another mode.
    void Draw_whiteBoard(ScreenGraphics& g, int32_t mode);
    /// At count 10 i + 1, the item of id `ary3`[i] flies into the machine and sparkles there.
    void Update_animeGameDevelItemThrow_itemThrow(int32_t count);
    int32_t GetAnimeGameDevelItemThrow_allTime() const;
    /// At count 10 i + 1, rise entry i of `ary1` shows as a rising value.
    void Update_animeGameDevelItemUp(int32_t count);
    int32_t GetAnimeGameDevelItemUp_allTime() const;
    /// The verdicts window 58 reads (its copy of the store's list).
    std::vector<std::array<int32_t, 8>> locationTestList_;

    // Activity plans, vacations, high-score challenges, rank-up: 43-47, 60-70 (WindowsPlan.cpp) -----------
    bool InitPlan();
    StepEnd UpdatePlan();
    void DrawPlan(ScreenGraphics& g);
    /// The activity result window (62): the reward revealed by its effect root.
    void Draw_activityFinish(ScreenGraphics& g);
    /// Installs the game screen's makers of the activity result (62) and the vacation top (63).
    static void RegisterPlan();
    /// The plan list (60): the found, listed activities not finished, and the store extension while
    /// one is open; an empty list runs event 19 and closes.
    void Init_activitySelectCommon(int32_t type);
    StepEnd Update_activitySelectCommon(int32_t type);
    void Draw_activitySelectCommon(ScreenGraphics& g, int32_t type);
    /// The vacation top (63): the found vacation events of the season offered at the store's rank.
    void Init_vacationEventSelectCommon(int32_t type);
    StepEnd Update_vacationEventSelectCommon(int32_t type);
    void Draw_vacationEventSelectCommon(ScreenGraphics& g, int32_t type);
    /// The participant draw: fills the store's participant list with a weighted choice of known
    /// guests and clerks the budget can pay (type 43 and 45 the vacation's money, 71 and 73 the
    /// game room's hearts). No candidate, or no weight, draws nothing and asks for no number.
    void Proc_activityCapListSuffle();
    /// The rows again from the tournament entry list, then the entry -1.
    void UpdateQuestGatherList();
    /// The vacation's whole cost for the participants: activity, title and each member.
    int64_t VacationCost(const std::vector<GuestData*>& members) const;
    // High-score challenges (64-68).
    static constexpr int32_t HSC_DISP = 0, HSC_DISPGOAL = 1, HSC_GOAL = 2, HSC_FUKIDASHI_START = 3,
                             HSC_FUKIDASHI_END_DATA = 4, HSC_FUKIDASHI_END_INDEX = 5, HSC_CONDITION = 6,
                             HSC_FACEICON = 7, HSC_IS_FIRE = 8, HSC_MAX = 9;
    static constexpr std::array<const char16_t*, 7> HSCFUKIDASHI_STR{
        u"よし!", u"やるぞ!", u"がんばるぞ!", u"緊張します", u"わくわく", u"ドキドキ", u"まかせて!"};
    /// The closing balloons by group (0 good, 1 middling, 2 poor); empty entries end a group.
    static constexpr std::array<std::array<const char16_t*, 4>, 3> HSCFUKIDASHI_END_STR{
        {{u"上出来!", u"やった!", u"楽しい", nullptr},
         {u"まあまあ", u"よかった", u"ふー", u"よいしょ"},
         {u"うーん", u"いまいち", u"むずかしい", u"あれ？"}}};
    static constexpr std::array<int32_t, 3> HSCFUKIDASHI_END_NUM{3, 4, 4};
    static constexpr std::array<int32_t, 7> HSC_GATHER_ANIME{2, 7, 4, 9, 6, 11, 13};
    void Init_hscTopSelectCommon(int32_t type);
    StepEnd Update_hscTopSelectCommon(int32_t type);
    /// The known guests (at least three, padded with the first rows of the table) ordered by
    /// their favour for the challenge's facility, highest first; equal favours keep their order.
    static void SetHscGuestFavorList(std::vector<GuestData*>& out, const HscData& hsc);
    /// `hscValue_` (3 rows of HSC_MAX, row c for element c of `UserData.hscGuestAry_`) for the
    /// current challengers of `hscData_`, and the secretary's comment.
    void Init_hscValue();
    /// Element k of challenger c's row of `hscValue_` (0 outside the table).
    int32_t HscValue(int32_t c, int32_t k) const;
    /// The challenge counts as achieved: the debug switch, or the shown scores reach the target.
    bool IsAchieveHighScore(const HscData* hsc) const;
    void Init_3GuestSelectCommon(int32_t /*type*/) {}
    StepEnd Update_3GuestSelectCommon(int32_t type);
    // The walk of the challengers no window shows (the run of 67 plays its animation states): one
    // after another they walk from the association (HCPOS_ASSO) to the game machine
    // (HCPOS_GAMEMACHINE), one pixel a frame along the longer axis, play HSC_PLAYTIME frames there
    // and walk on to the elder (HCPOS_OLDER). `hscPlayNum_` holds {challenger, phase, frames}.
    static constexpr int32_t HSC_PLAYTIME = 90;
    static constexpr int32_t HSCWALK_CHALLENGER = 0, HSCWALK_PHASE = 1, HSCWALK_CNT = 2, HSCWALK_MAX = 3;
    static constexpr int32_t HSCWALK_TO_MACHINE = 0, HSCWALK_PLAY = 1, HSCWALK_TO_OLDER = 2;
    /// One frame of the walk (set up by the first); 1 once the third challenger has reached the
    /// elder (and on every frame after).
    int32_t Update_highScoreChallenge();
    /// Where challenger c (0 to 2) stands: at the association before its turn, on its way or at the
    /// machine during it, at the elder after it.
    std::array<int32_t, 2> GetHighScoreChallengtPos(int32_t c) const;
    // Rank-up (69, 70).
    static constexpr std::array<int32_t, 5> TOWNRANKUP_ANIME{30, 60, 75, 95, 135};
    static constexpr int32_t TOWNRANKUP_PAGE0_END = 135, TOWNRANKUP_JINGLE = 10, TOWNRANKUP_PAGE1_END = 20,
                             TOWNRANKUP_CLOSE_FROM = 80;
    static constexpr std::array<int32_t, 2> TOWNRANKUP_JUMP{14, 24};
    /// The rank the terms window checked at set-up: it raises the store only from that rank.
    int32_t rankUpFrom_ = -1;

    // Fields shared by the frame and most windows ---------------------------------------------------------
    /// The step in progress, for error reports.
    tfw::String err_method = tfw::String(u"");
    /// A marker set at points inside the drawing step.
    int32_t err_line = 0;
    UserData* udat_ = nullptr;
    /// True until the first step: the window draws nothing before.
    bool untilActiveHide_ = true;
    int32_t select_ = 0, oldSelect_ = 0;
    int32_t scrollValue_ = 0;
    int32_t x_ = 0, y_ = 0;
    int32_t loopCounter_ = 0;
    /// Steps since set-up (the first step sees 1) and since construction.
    int32_t frame_ = 0, frame2_ = 0;
    int32_t page_ = 0, pagesNum_ = 0;
    /// The jingle the next step plays, -1 none.
    int32_t jingle_ = -1;
    /// Tells the opener which question this window answers.
    int32_t dialogId_ = -1;
    /// Windows this one opened and polls (`dialog_` is the form base's).
    std::shared_ptr<SubForm> dialog2_, subForm_;
    /// The effect records: [0] id, [1] counter (negative while waiting), then the adder's slots.
    std::vector<std::vector<int32_t>> effect_;
    std::array<int32_t, 2> ef_cpos{};
    int32_t value1_ = 0, value2_ = 0, value3_ = 0, value4_ = 0;
    tfw::String text_;
    std::vector<tfw::String> textAry_;
    int32_t textIdx_ = 0;
    std::unique_ptr<tfw::TextLayout> textLay_;
    std::vector<tfw::String> selectButtons_;
    std::vector<std::vector<int32_t>> menus_;
    std::array<int32_t, 27> EVENT_HAPPY_ANIME_OY{};
    std::array<int32_t, 25> EVENT_SAD_ANIME_OY{};
    std::array<int32_t, 2> tempCameraPos{};

    // Fields of one family each ------------------------------------------------------------------------
    // Talk (the speaker index is the base's humanCharaIndex_).
    int32_t humanCharaType_ = 0;
    tfw::String talkArg_;
    int32_t nextIndex_ = -1;
    bool talkBack_ = false;  // the back key came: the talk closes at its next step
    // Event notice.
    std::vector<int32_t> eventIds_;
    std::vector<tfw::String> eventTexts_;
    // Save.
    int32_t saveState_ = 0;
    // Clear points.
    int32_t clearPoint_mode = 0, clearPoint_cnt = 0, clearPoint_index = 0;
    int64_t clearPoint_score = 0, clearPoint_highScore = 0, clearPoint_highScore_disp = 0;
    // Build window: its tabs of entries (element type settled by the build window).
    std::vector<std::vector<int32_t>> buildList_;
    // Subject records: table rows by pointer (rows live as long as their tables); a person by its
    // world handle and a machine by its uid, resolved through the store's lists when used, so a
    // person who left or a machine removed is simply not found.
    WorldHandle chara_ = 0;
    GuestData* guestData_ = nullptr;
    int32_t gameMachine_ = -1;
    BaseGameData* baseGameData_ = nullptr;
    GameData* gameData_ = nullptr;
    ActivityData* activityData_ = nullptr;
    HscData* hscData_ = nullptr;
    ItemData* itemData_ = nullptr;
    TMData* tmData_ = nullptr;
    TMBonusData* tmBonusData_ = nullptr;
    SpCornerData* spCornerData_ = nullptr;
    // Rewards (granted once).
    int32_t getObjType_ = -1, getObjValue_ = 0, getObjValue2_ = 0, getObjFromDataId_ = -1;
    bool rewardGranted_ = false;
    bool heartsGranted_ = false;  // befriending: the hearts of its hearts page
    // New game: the face entries (gender, face image, face index) and the battle characters the
    // player may pick, and the open text panel (kept until the next one: it calls back into us).
    std::vector<std::array<int32_t, 3>> faceList_;
    std::vector<ActChara*> bcharaList_;
    std::shared_ptr<tfw::panel::MainPanel> panel_;
    int32_t presentEva_ = 0;
    tfw::String presentMsg_;
    // Lists and work arrays (ints until the family that fills one settles its element type). Each
    // window fills `ary1` and `ary2` with one kind of entry (rows, machines, numbers) and reads
    // them back as that kind; `arys` holds a list per page.
    WindowList ary1, ary2;
    std::vector<int32_t> ary3;
    std::vector<WindowList> arys;
    std::vector<int32_t> buy_;
    std::vector<int64_t> highScoreAry_;
    std::vector<int32_t> workI_, workI2_;
    std::vector<int32_t> hscValue_, hscPlayNum_;
    std::vector<GuestData*> generationGuestAry;
    std::vector<int32_t> devel_;
    std::vector<int32_t> ary_sumItem_param, ary_sumItem_pop, ary_sumItem_param_addNum, ary_sumItem_pop_addNum;
    std::vector<int32_t> locationTest_;
    std::array<int32_t, 2> effData_{};
    std::vector<std::array<int32_t, 6>> effValue_;
    std::vector<std::array<int32_t, 3>> effMeter_;
    /// {state, frames in it} of the game-room roll-up (empty until set up).
    std::vector<int32_t> tempEffData_;
    /// State, counter and two values of a window animation (empty until set up).
    std::vector<int32_t> animeData_;
    // Tournament windows: the picker's tournaments and the bonus lists' rows.
    std::vector<TMData*> tmList_;
    std::vector<TMBonusData*> tmBonusList_;
    // Flags and values.
    bool firstMedalList = false, changeName = false, charaInfoChase_ = false, isConfirm_ = false,
         isRecycle_ = false;
    int32_t inputFig_ = 0, twoFaceChara1_ = 0, twoFaceChara2_ = 0;
    tfw::String name_;
    int32_t mode_ = 0;
    // The maker area and world map views.
    float makerArea_cameraPx = 0;
    int32_t makerArea_userPx = 0, makerArea_userPxOld = 0;
    tfw::m3d4::util3d::Vector3D wm_cameraPos_, wm_cursorPos_, wm_cursorGoalPos_;

private:
    void Construct();
    /// What the drawing frame always does afterwards: the origin back at (0, 0) and, within half a
    /// second of `touchInvalidTime_`, every touch region removed.
    void AfterDraw(WindowGraphics& g);
};

}  // namespace game
