#pragma once
// The title screen: a store front with walking guests and blinking lights under the logo, a
// two-entry menu ("スタート", "ハイスコア") and the save-slot chooser, from which the player
// continues a game, starts a new one or deletes a save. It reads the slot stamps of the system
// save and never opens a game record itself, except to remove a deleted slot's records.
//
// Split by concern: TitleForm.cpp (life cycle, menu, slot chooser, new game, continue, delete),
// TitleFormAnime.cpp (walkers and lights), TitleFormDraw.cpp (the painting).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/String.h"
#include "shell/MyFormBase.h"

namespace tfw {
class Image;
class ResourceManager;
}  // namespace tfw

namespace game {

class AppData;

/// A page arrow of the title's screens (the common arrow sprite, `frame` 3 left and 0 right)
/// at (x, y), with its touch: a press holds `key`.
void DrawPageArrow(tfw::ui::Graphics* g, AppData* app, int32_t x, int32_t y, int32_t frame, int32_t key);

class GuestData;
class SubForm;
class UserData;

class TitleForm : public MyFormBase {
public:
    static constexpr int32_t STATE_MENU = 0;
    static constexpr int32_t STATE_SAVESLOT = 1;
    static constexpr int32_t MENU_START = 0;
    static constexpr int32_t MENU_RANKING = 1;
    static constexpr int32_t MENU_END = 2;
    static constexpr int32_t DIALOG_SAVEMENU = 100;
    static constexpr int32_t HOBJ_MAX = 60;
    static constexpr int32_t HOBJP_EXIST = 0, HOBJP_TYPE = 1, HOBJP_PDATAID = 2, HOBJP_PX = 3, HOBJP_PY = 4,
                             HOBJP_DIRECT = 5, HOBJP_FRAME = 6, HOBJP_END = 7;
    static constexpr int32_t TITLE_TYPE_GAMEMACHINE = 0, TITLE_TYPE_GUEST = 1, TITLE_TYPE_GLASS = 2;
    static constexpr int32_t TITLE_MOVE_V = 1;
    static constexpr int32_t LIGHT_W = 7, LIGHT_H = 7;
    static constexpr int32_t RESTITLE_IMG_TITLE00 = 0, RESTITLE_IMG_LOGO = 1, RESTITLE_IMG_OBJ00 = 2,
                             RESTITLE_IMG_OBJ01 = 3, RESTITLE_IMG_OBJ02 = 4, RESTITLE_IMG_OBJ03 = 5,
                             RESTITLE_IMG_OBJ04 = 6, RESTITLE_IMG_OBJ05 = 7, RESTITLE_IMG_OBJ06 = 8,
                             RESTITLE_IMG_OBJ07 = 9, RESTITLE_IMG_OBJ_SELECT00 = 10,
                             RESTITLE_IMG_OBJ_SELECT01 = 11, RESTITLE_IMG_OBJ_SELECTBACK00 = 12,
                             RESTITLE_IMG_OBJ_SELECTBACK01 = 13;
    static constexpr int32_t RESTITLE_SEB_OBJ02 = 0, RESTITLE_SEB_OBJ03 = 1;
    /// Touch value types of the save rows and the menu buttons.
    static constexpr int32_t TOUCH_SAVEROW = 0x20000, TOUCH_MENU = 0x30000;
    static constexpr int32_t LIGHT_POINTMAX_ALL = 86;

    // Per state: the left and right soft labels (indices into AppData's labels).
    static constexpr std::array<std::array<int32_t, 2>, 2> softLabels_{{{13, 0}, {0, 3}}};
    static constexpr std::array<int32_t, 3> title_anime{10, 53, 78};
    static constexpr int32_t LDIDX_TYPE = 0, LDIDX_TMIN = 1, LDIDX_TMAX = 2, LDIDX_TONE = 3;
    static constexpr std::array<std::array<int32_t, 4>, 5> LIGHT_DATA{
        {{0, 100, 150, 8}, {1, 100, 150, 3}, {2, 100, 150, 3}, {3, 40, 60, 3}, {4, 100, 150, 3}}};
    static constexpr std::array<std::array<int32_t, 6>, 2> IMG_SL{{{0, 0, 6, 3, 16, 16}, {-4, -2, 2, 23, 25, 20}}};
    static constexpr std::array<int32_t, 2> TITLE_PY1{153, 6};
    static constexpr std::array<int32_t, 2> TITLE_PY2{192, 8};
    static constexpr std::array<std::array<int32_t, 2>, 2> APPEAR_DATA{{{70, 20}, {15, 5}}};
    static constexpr std::array<int32_t, 4> LIGHT_NUM{15, 29, 14, 28};
    static constexpr std::array<int32_t, 4> LIGHT_NUM2{15, 44, 58, 86};

    TitleForm();
    ~TitleForm() override;

    // Form life cycle ---------------------------------------------------------------------------
    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    bool Resume() override { return true; }
    bool Finish() override;
    /// The language button's touches go to it (a release opens the language screen); others on.
    bool OnTouchEvent(const tfw::surface::TouchEvent& e) override;
    using MyFormBase::OnTouchEvent;
    int32_t GetTouchValue(int32_t type, int32_t index) override;
    void SetTouchValue(int32_t type, int32_t value) override;
    tfw::String ToString() const override;

    void ChangeState(int32_t state);
    /// Starts the new game in the shown slot and hands over to the game screen.
    void NewGame();
    /// Loads the chosen record of the shown slot and hands over to the game screen.
    void ContinueGame();
    /// Prepares a new game and opens the new-game window.
    void Proc_gameStartSetting();
    /// Removes both records of the shown slot and marks both stamps empty.
    void DeleteSave();
    /// The language screen's callback after a new language was set: the program reloads from the
    /// boot form.
    void LanguageChanged();
    /// Frames the "#" key must be held for before the support screen opens (it opens on the next).
    static constexpr int32_t POUND_HOLD_FRAMES = 80;
    /// The game size (width, height) of the view the screens draw in: the game view's, which
    /// leaves out the key pad below it; else the application's viewport; else 240 x 280.
    static std::array<int32_t, 2> GameSize();
    static int32_t GameHeight() { return GameSize()[1]; }

    // Animation (TitleFormAnime.cpp) --------------------------------------------------------------
    void Update_titleAnime();
    void SetAppearCnt();
    void ResetHobjExist(int32_t index);
    void Update_light();
    void ChangeLightType();
    /// The position of light `index` (the shared `lPos`, overwritten by the next call).
    const std::array<int32_t, 2>& GetLightPos(int32_t index);
    /// Light `index` is lit in the current pattern.
    bool IsLightOn(int32_t index) const;
    /// The guests that may walk past, from the system save's guest states.
    void ChooseAppearGuests();

    // Drawing (TitleFormDraw.cpp) ---------------------------------------------------------------
    void Draw_titleAnime(tfw::ui::Graphics* g);
    void Draw_allLight(tfw::ui::Graphics* g);
    void DrawTrophyEffect(tfw::ui::Graphics*, int32_t, int32_t, int32_t, int32_t) {}

    // Fields -------------------------------------------------------------------------------------
    UserData* udat_ = nullptr;
    /// The title pack (record 7), filled by the boot, released by `Finish`.
    std::unique_ptr<tfw::ResourceManager> resTitle_;
    int32_t state_ = STATE_MENU;
    int32_t selMenu_ = 0;
    int32_t titleFrame_ = 0;
    int32_t POUND_PRESS_CNT = 0;
    int32_t selectSave_ = 0;
    int32_t selectSaveType_ = 1;
    tfw::String newGameName_{u"すこやか店"};
    std::shared_ptr<SubForm> newGame_form;
    std::array<int32_t, 3> light_{};
    int32_t titleBtmY_ = 280;
    int32_t frame_ = 0;
    std::array<std::array<int32_t, HOBJP_END>, HOBJ_MAX> ta_data{};
    std::vector<const GuestData*> titleAppearGuestList;
    int32_t APPEAR_TIME = 0;
    int32_t apeear_cnt = 0;
    std::vector<const GuestData*> appearList;
    std::array<std::array<int32_t, 2>, HOBJ_MAX> zsort_mhobj{};
    int32_t LIGHT_POINTMAX = LIGHT_POINTMAX_ALL;
    std::array<int32_t, 2> lPos{};

private:
    /// Reads the title's pack again (it is let go when the title is left); a missing or bad pack
    /// leaves the title without its pictures.
    void LoadTitlePack();
    void UpdateSaveSlot();
    void UpdateMenu();
    /// A translated notice over the title: the window system's dialog, else the device's own.
    void Notice(const tfw::String& text);
    /// The chosen record's date stamp.
    int32_t ChosenDate() const;
    void DrawMenu(tfw::ui::Graphics* g, int32_t h);
    void DrawSaveSlot(tfw::ui::Graphics* g, int32_t h);
    tfw::Image* TitleImage(int32_t index) const;
    void DrawTitleImage(tfw::ui::Graphics* g, int32_t index, int32_t x, int32_t y, int32_t anchor);
};

}  // namespace game
