#pragma once
// The main game screen (form id 9): one or two logic passes a frame (the match hook, the
// screen's state machine, events, the store step, the select and soft keys, the game clock),
// the calendar ends, the activity level-up check, the screen drawing with its map layer, and
// the map camera by touch.
//
// Split by concern: GameForm.cpp (life cycle, frame entry, logic pass, states, script queue),
// GameFormClock.cpp (ProgressTime, calendar ends, ChActLvUp), GameFormDraw.cpp (Draw, the top
// bar, the map layer's callbacks and the map painter), GameFormTouch.cpp (camera by touch,
// zoom).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/String.h"
#include "gamedata/BaseGameData.h"
#include "screen/EffectManager.h"
#include "screen/GameFormServices.h"
#include "screen/NumberPainter.h"
#include "screen/PopupMessages.h"
#include "screen/ScreenPacks.h"
#include "screen/ScreenPainters.h"
#include "screen/SpritePainter.h"
#include "screen/ZSortList.h"
#include "shell/MyFormBase.h"
#include "world/Camera.h"

namespace tfw {
class Image;
}
namespace tfw::graphics {
class Offscreen;
}
namespace tfw::surface {
class TouchEvent;
}

namespace game {

class GameData;
class GameFormWorld;
class GameSaveWriter;
class HumanWorld;
class Map;
class Mapchip;
class ScreenGraphics;
class UserData;

/// The map layer as the screen uses it: the framework's offscreen layer, or a test's recorder.
class GameMapLayer {
public:
    virtual ~GameMapLayer() = default;
    virtual bool IsEmpty() const = 0;
    virtual void SetStaticsTransform(int32_t x, int32_t y, int32_t depth, float scaleX, float scaleY) = 0;
    /// Runs the static callback again.
    virtual void RenderStatics() = 0;
    /// Whether the layer painted its statics itself at the start of the render now running
    /// (a new layer), nothing painted into them since: a repaint now would paint the same.
    virtual bool StaticsPaintedThisRender() const { return false; }
    /// Paints into the statics so far, of any kind (repaints, additions, a new layer's own);
    /// -1: not counted.
    virtual int64_t StaticsPaints() const { return -1; }
    /// True while the layer runs its static callback (a paint it keeps).
    virtual bool PaintingStatics() const { return false; }
    /// The layer's picture (none: nothing to copy).
    virtual tfw::Image* Image() const { return nullptr; }
    /// The part of the picture the screen copies (the layer may leave the rest stale).
    virtual void SetShown(int32_t /*x*/, int32_t /*y*/, int32_t /*width*/, int32_t /*height*/) {}
};

class GameForm : public MyFormBase, public CameraHost {
public:
    // The states (STATE_MAIN to STATE_EXTENSION) come with the camera host (world/GameStates.h).
    static constexpr int32_t SCR_EVENT = 0, SCR_WAIT = 1, SCR_SCENE = 2, SCR_SPECIAL = 3;
    static constexpr int32_t MANYAPPEARHUMAN_TIME = 500;
    static constexpr int32_t WEEK_TIME = 10800;
    static constexpr int32_t ID_CAMERA = 17, ID_KEYCLICK = 4, KEYID_SOFT2 = 22;
    static constexpr int32_t PINCH_SACLE_PADDING = 40;
    static constexpr int32_t SCALE_MAX = 200, PINCH_MAX = 240;
    /// Soft-label numbers of each state (left, right).
    static constexpr std::array<std::array<int32_t, 2>, 6> softLabels_{{{7, 8}, {0, 3}, {0, 3}, {0, 0}, {0, 0}, {0, 0}}};
    static constexpr std::array<int32_t, 4> WEATHERALPHA_WEEK{255, 255, 128, 96};

    // Event ids the screen starts.
    static constexpr int32_t EVENT_ENDING = 0, EVENT_MONEY_LACK = 7, EVENT_MACHINE_INFO = 27,
                             EVENT_VACATION_AUG = 38, EVENT_VACATION_DEC1 = 36, EVENT_VACATION_DEC = 39,
                             EVENT_VACATION_MAR = 37, EVENT_GETGUEST_ACTLVUP = 40, EVENT_CLERK_RECRUIT = 68,
                             EVENT_EXTENSION_START = 69, EVENT_EXTENSION_END = 70, EVENT_ACTIVITY_FINISH = 97,
                             EVENT_ACTIVITY_FINISH_FIRST = 115,
                             EVENT_MINUS_MONEY = 104, EVENT_CRANE_EMPTY = 109, EVENT_AURA = 128,
                             EVENT_ACTIVITYLVUP_GUESTNONE = 146, EVENT_EXTENSION_FIRST = 160,
                             EVENT_RANKUP_OK = 161, EVENT_NEWS_NEW_GUEST = 204, EVENT_FOUND10 = 205,
                             EVENT_FOUND25 = 206, EVENT_FOUNDALL = 207, EVENT_POPULAR1000 = 208,
                             EVENT_POPULAR3000 = 209, EVENT_POPULAR5000 = 210, EVENT_POPULAR10000 = 211;
    // Window types the screen opens.
    static constexpr int32_t TYPE_MAIN_MENU = 2, TYPE_SAVE = 11, TYPE_CLEARPOINT = 14, TYPE_BUILD = 20,
                             TYPE_APLAN_TOP_FINISH = 62, TYPE_VACATION_TOP = 63, TYPE_CLERK_INFO_RECRUIT = 86, TYPE_GETGUEST_CAP_FINISH = 78, TYPE_CHARA_INFO = 80,
                             TYPE_CLERK_INFO2 = 87, TYPE_TENANT_INFO_NEWVER = 88, TYPE_GET_OBJ_FROM_AWARD = 97,
                             TYPE_WAIT = 1;
    static constexpr int32_t ITEMGETTYPE_HEART = 8;
    static constexpr int32_t CLERKRECRUIT_REUP_WEEKNUM = 4;
    static constexpr int32_t ENDING_STORED_YEAR = 15, ENDING_MONTH = 3;

    GameForm();
    ~GameForm() override;

    // Form entries ---------------------------------------------------------------------------------
    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    bool Resume() override { return true; }
    bool Finish() override;
    /// A touch of the map component goes to the camera and is taken (false); the rest is not.
    using MyFormBase::OnTouchEvent;
    bool OnTouchEvent(int32_t componentId, const tfw::surface::TouchEvent& e);
    bool OnTouchEvent(const tfw::surface::TouchEvent& e) override;
    tfw::String ToString() const override;

    // Wiring (start-up; tests) -------------------------------------------------------------------------
    /// The features the screen calls (null: its own neutral ones).
    void SetServices(GameFormServices* services) { services_ = services; }
    GameFormServices& Services() { return services_ != nullptr ? *services_ : neutral_; }
    /// The month-end autosave's writer (null: no autosave).
    void SetSaveWriter(GameSaveWriter* writer) { saveWriter_ = writer; }
    /// The people's world (and through it the map and the machines); null: none.
    void SetWorld(HumanWorld* world) { world_ = world; }
    HumanWorld* World() const { return world_; }
    /// Makes the map layer in `Init` (default: none; the application binds the offscreen one).
    using LayerMaker = std::function<std::unique_ptr<GameMapLayer>(GameForm&)>;
    static void SetLayerMaker(LayerMaker maker);
    /// The framework's offscreen layer around this form's callbacks.
    static std::unique_ptr<GameMapLayer> MakeOffscreenLayer(GameForm& form);
    GameMapLayer* Layer() const { return layer_.get(); }
    /// A game was loaded into the running screen: transient queues go.
    void OnGameLoaded();

    // States -------------------------------------------------------------------------------------------
    void ChangeState(int32_t state);
    void SetAllDraw() {
        isUpdateStaticRender = true;
        updateStaticRenderNum = 2;
    }
    bool IsTopFormMain() override;

    // Logic (GameForm.cpp) -----------------------------------------------------------------------------
    /// One logic pass; true when it pushed a form (the frame's passes stop).
    bool _update();
    /// The number of passes this frame would run.
    int32_t PassesPerFrame() const;

    // Command queue.
    const std::vector<int32_t>* GetFirstScript() const { return script_.empty() ? nullptr : &script_.front(); }
    void ClearScript() { script_.clear(); }
    void AddCommandEvent(int32_t id) { script_.push_back({SCR_EVENT, id}); }
    void AddCommandWait(int32_t passes) { script_.push_back({SCR_WAIT, passes}); }
    void AddCommandScene(int32_t flag) { script_.push_back({SCR_SCENE, flag}); }
    void AddCommandSpecial(const std::vector<int32_t>& ints);
    void Script();
    void StartManyAppearHuman();

    // Clock (GameFormClock.cpp) ------------------------------------------------------------------------
    void ProgressTime(int32_t units);
    static int32_t GetSeason(int32_t month);
    int32_t GetWeatherAlpha() const;
    void ChActLvUp();

    // Drawing (GameFormDraw.cpp) -----------------------------------------------------------------------
    /// The frame's drawing onto the screen graphics.
    void DrawScreen(ScreenGraphics& g);
    bool DynamicRender(ScreenGraphics& g);
    bool StaticRender(ScreenGraphics& g);
    void UpdateOffscreenTopBar(ScreenGraphics& g);
    int32_t GetGameWidth() const;
    int32_t GetGameHeight() const;
    /// The surface size (width, height) the screen lays out against.
    std::array<int32_t, 2> SurfaceSize() const { return surfaceSize_; }
    void SetSurfaceSize(int32_t w, int32_t h) { surfaceSize_ = {w, h}; }
    /// One layer of the map into the depth list, with the people and the display person in the
    /// per-frame one.
    void DrawMap(ScreenGraphics& g, bool staticRender);
    /// Binds what the map, machine, store and people drawing ask of this screen (Init; again
    /// harmless), the running game's world when none was set, and the camera.
    void BindDrawing();
    void UnbindDrawing();
    /// The global state's painters (a set of its own where there is no global state).
    static std::shared_ptr<ScreenPainters> SharedPainters();
    /// Sky colour of a week (RGB).
    static std::array<int32_t, 3> SkyColour(int32_t week);
    static bool IsInDrawScreen(int32_t x, int32_t y, int32_t w, int32_t h);

    // Camera by touch (GameFormTouch.cpp) -----------------------------------------------------------------
    void OnTouchCamera(int32_t type, const tfw::surface::TouchEvent& e);
    int32_t GetScaleMin() const { return surfaceSize_[0] <= 240 ? 60 : 75; }
    static int32_t GetScaleMax() { return SCALE_MAX; }
    std::array<int32_t, 2> GetScaleRange() const { return {GetScaleMin(), SCALE_MAX}; }
    void SetScale(int32_t scale);
    void SetCursorPosition(int32_t x, int32_t y);
    void SetCameraPosition(int32_t x, int32_t y);
    /// The finger count the drag rule reads (the platform's; tests set it).
    void SetTouchCount(int32_t n) { touchCount_ = n; }

    // Build mode (GameFormBuild.cpp) -----------------------------------------------------------------
    static constexpr int32_t EVENT_LOCATE_CANCEL = 133, EVENT_LOCATE_PLACED = 134, EVENT_LOCATIONTEST_NOTDESTRUCT = 156,
                             EVENT_LOCATIONTEST_NOTMOVE = 171;
    static constexpr int32_t SE_BUILD = 22, SE_DESTRUCT = 23;
    /// The cell check of a build mode; with `updateHelpMsg` a refusal sets its notice.
    bool ChBuild(int32_t ax, int32_t ay) { return ChBuild(ax, ay, BaseGameData::buildMode, true); }
    bool ChBuild(int32_t ax, int32_t ay, int32_t mode, bool updateHelpMsg);
    bool ChBuild(const std::array<int32_t, 2>& address, int32_t mode, bool updateHelpMsg);
    /// FLAG_BUILD_ABLE of every cell by the current mode's check.
    void Update_buildable();
    void ClearBuildable();
    /// The chosen title; null while removing or moving.
    GameData* GetSelectGame() const;
    /// While a floor rectangle is being laid: the cells it would change (from its first corner to
    /// the cursor); 0 otherwise.
    int32_t RoadCellsToLay() const;
    /// What a confirm at `cursor` costs.
    int32_t Get_buildCost(const std::array<int32_t, 2>& cursor) const;
    /// A select at the cell: every cell the action covers checked, the price against the money,
    /// then the action. True when the action ran.
    bool ConfirmBuild(const std::array<int32_t, 2>& address);
    void ProcBuild(const std::array<int32_t, 2>& address, int32_t mapchipFrame);
    void DestructGameMachine(const std::array<int32_t, 2>& address, GameData* title, Mapchip* cell, bool isGameForm);
    /// The facings offered at a cell (modes 0 and 7: one per neighbour with road); shared list.
    const std::vector<int32_t>& GetBuildRotateList(int32_t ax, int32_t ay);
    /// The rotate key: the next offered facing after the current one.
    void RotateBuildFrame(const std::array<int32_t, 2>& address);
    /// The cancel key of the build state: back one step, or out of the state.
    void CancelBuild();
    /// One logic pass of the build state: help line, the select at the camera cell, the cancel key.
    void BuildPass();
    /// The facing and the rotate soft label at the camera cell; the rotate key turns the facing.
    void Update_rotateInfo(bool isSoftKeyUpdate);
    // Entering build mode (the build window): placing a title, removing, moving. False when
    // refused (a developed title out of stock, too little money for a move).
    static constexpr int32_t EVENT_LOCATE_START = 132, EVENT_DEVELMACHINE_ONLY1 = 143;
    bool StartBuild(GameData& title, int32_t titleIndex);
    bool StartDestruct();
    bool StartMove();
    /// The build cursor with its ghost, drawn into the map layer's per-frame pass.
    void Draw_buildObj(ScreenGraphics& g);
    /// The build help line and the price of the action at the cursor, over the view.
    void Draw_buildHelp(ScreenGraphics& g);
    std::array<int32_t, 2> buildTenant_cpos{};
    /// The view point of the current build drag, for the edge marks (the touch camera keeps it).
    std::optional<std::array<int32_t, 2>> buildTouchPos_;
    static inline std::array<int32_t, 2> chBuildAddress{};
    static inline std::vector<int32_t> buildRotateList;

    // Store extension (GameFormExtension.cpp) -------------------------------------------------------
    static constexpr int32_t EXTENSION_STATE = 0, EXTENSION_STATECNT = 1, EXTENSION_MODE = 2,
                             EXTENSION_EXTENSIONNUM = 3, EXTENSION_MAX = 4;
    static constexpr int32_t EXTENSIONMODE_LEFT = 0, EXTENSIONMODE_UP = 1, EXTENSIONMODE_RIGHT = 2;
    /// Finds the start and end corners of the side that moves; false (and the corners marked not
    /// found) when the store's walls do not show them.
    bool SetExtensionAddress();
    static constexpr int32_t EXTENSIONSTATE_0_NONE = 0, EXTENSIONSTATE_1_WAIT = 1, EXTENSIONSTATE_2_CAMERA = 2,
                             EXTENSIONSTATE_3_WAIT = 3, EXTENSIONSTATE_4_EFF_W = 4, EXTENSIONSTATE_5_UPDATE_W = 5;
    /// Passes of each show step; -1 until the camera arrives.
    static constexpr std::array<int32_t, 6> EXTENSION_ANIME{0, 5, -1, 12, 20, 30};
    /// Step 1 takes the store's direction and distance and finds the corners.
    void ChangeExtensionState(int32_t state);
    /// One pass of the show; true when it has ended.
    bool Update_extension();
    /// Rewrites walls, floor and build area for the found corners. Without them the extension is
    /// abandoned with a log line and the map stays as it was (false).
    bool ExtendStore();
    void UpdateBuildArea();
    /// The repair pass after a load: machines off the full-extension build area go.
    void Update_extendMaxBuldArea();
    /// The store's top-left inner corner; the previous value when no cell shows it.
    const std::array<int32_t, 2>& GetInStoreLTAddress();
    /// A game was started (false) or loaded (true) into the live world: the corner areas, then
    /// the build area of a new game or the repair pass of a loaded one.
    void OnGameReplaced(bool loaded);
    std::array<int32_t, EXTENSION_MAX> extension_{};
    std::array<std::array<int32_t, 2>, 2> extensionAddressStart_{};
    std::array<std::array<int32_t, 2>, 2> extensionAddressEnd_{};
    bool extensionCornersFound_ = false;
    static inline std::array<int32_t, 2> inStoreLeftTopAddress{};
    static inline std::array<std::array<int32_t, 2>, 2> COUNTER_ADDRESS{};

    // CameraHost ---------------------------------------------------------------------------------------
    int32_t GameState() override { return state_; }
    bool IsFormGame() override { return IsTopFormMain(); }
    int32_t Scale() override { return scale_; }
    std::array<int32_t, 2> GameViewSize() override { return surfaceSize_; }
    std::array<int32_t, 2> ViewSize() override { return {VIEW_W, VIEW_H}; }
    // The camera's cursor keys, scroll limits and cursor pictures (GameFormDraw.cpp).
    bool KeyHeld(int32_t key) override;
    uint32_t KeysHeld() override;
    std::array<int32_t, 2> InStoreLTAddress() override { return GetInStoreLTAddress(); }
    void DrawCommonImage(tfw::ui::Graphics& g, int32_t id, int32_t x, int32_t y) override;
    bool ChBuild(const std::array<int32_t, 2>& address) override {
        return ChBuild(address, BaseGameData::buildMode, false);
    }

    // Fields ---------------------------------------------------------------------------------------------
    int32_t errFunc_ = -1;
    int32_t errLine_ = 0;
    UserData* udat_ = nullptr;
    int32_t state_ = STATE_MAIN;
    int32_t stateCnt_ = 0;
    /// Logic passes run since the screen was made (the simulation counts by it).
    int64_t passCount_ = 0;
    int64_t proc_time = 0;
    int64_t draw_time = 0;
    bool isUpdateStaticRender = false;
    int32_t updateStaticRenderNum = 0;
    int32_t weekDrawCnt = 0;
    int32_t scale_ = 100;
    int32_t pinchScaleValue_ = 120;
    int32_t manyAppearHumanCnt_ = 0;
    std::vector<std::vector<int32_t>> script_;
    /// The painters the screen draws with: the global state's shared ones (`AppData.Painters`),
    /// held while the screen lives.
    std::shared_ptr<ScreenPainters> sharedPainters_ = SharedPainters();
    ScreenPainters& painters_ = *sharedPainters_;
    /// The popup queue (cleared on start and on load).
    PopupMessages& popups_ = painters_.popups_;
    /// The map effects (aged once a pass).
    EffectManager& effects_ = painters_.effects_;
    /// The packs the screen draws from (taken from the global state each frame unless a test
    /// set its own with `usePacks_` false).
    ScreenPacks& packs_ = painters_.packs_;
    bool usePacks_ = true;
    SpritePainter& sprites_ = painters_.sprites_;
    NumberPainter& numbers_ = painters_.numbers_;
    /// Overrides `MyFormBase.Active` for the layer callbacks (tests); null: the form's own.
    std::function<bool()> isActive_;
    /// The depth lists of the map drawing.
    ZSortList& zsort_ = painters_.zsort_;
    /// The drawing's answers and bindings while the screen runs (GameFormWorld.h).
    std::shared_ptr<GameFormWorld> drawWorld_;
    /// The remembered calendar values of the top bar (-1: draw anew).
    std::array<int32_t, 3> topBarCalendar_{-1, -1, -1};

    // Touch camera.
    bool touchDragCamera_ = false;
    bool touchBuildDrag_ = false;
    int32_t buildDownX_ = 0, buildDownY_ = 0;
    bool buildLock_ = false;
    bool isBuildTrack_ = false;
    int32_t touchBuildDragFrame_ = 0;
    std::deque<std::array<int32_t, 2>> touchCameraPoint_;
    static inline std::array<int32_t, 2> touch_startDragPos{};
    static inline std::array<int32_t, 2> touch_startDragSPosCenter{};

    static inline int32_t VIEW_W = 240, VIEW_H = 216;
    static inline int32_t GAME_VIEW_W = 240, GAME_VIEW_H = 216;
    static inline int32_t SHOW_MAPCHIPDEPTH = 0;
    static inline int64_t pri_calTIme = 0, calTime = 0;

private:
    bool UpdateMain();
    bool UpdateBuild();
    bool UpdateUser();
    bool UpdateChase();
    bool UpdateExtension();
    bool SelectOnMap();
    bool Tail();
    void MonthEnd();
    void WeekEnd(int32_t week);
    void YearEnd();
    void ActivitiesInPreparation();
    bool Push(const GameWindowRequest& request) { return Services().PushWindow(request); }
    tfw::String StoreName() const;
    std::vector<int32_t>& SaveInts();
    int64_t Money() const;
    Map* GetMap() const;
    PainterContext Context();
    void TakePacks();
    bool LayerActive();
    /// The still layer's depth list, queued with the camera at the origin; false (nothing
    /// queued) while the layer is inactive.
    bool QueueStatics(ScreenGraphics& g);
    /// True when the statics would be painted now as the layer holds them: the last paint's
    /// depth list and painting state, and nothing painted into the layer since.
    bool StaticsAsPainted(ScreenGraphics& g);
    void DrawFrame(ScreenGraphics& g, tfw::Seb* seb, int32_t frame, int32_t x, int32_t y);
    std::array<int32_t, 2> TouchMapPoint(const tfw::surface::TouchEvent& e) const;

    GameFormServices neutral_;
    GameFormServices* services_ = nullptr;
    GameSaveWriter* saveWriter_ = nullptr;
    HumanWorld* world_ = nullptr;
    std::unique_ptr<GameMapLayer> layer_;
    std::array<int32_t, 2> surfaceSize_{240, 240};
    int32_t touchCount_ = 1;
    /// The autosave failed: reported once until a save succeeds.
    bool autosaveFailureReported_ = false;
    /// The state's work pushed a form / the select key ended the pass without one.
    bool lastPassPushed_ = false;
    bool selectEndedPass_ = false;

    static LayerMaker& Maker();

    /// What the still layer's last paint by StaticRender drew from. The same records painted in
    /// the same state give the same meshes: the records hold all the map, machines and season
    /// give the painters, the rest is the packs, the darkening and the additive ratios.
    struct StaticsPaint {
        bool valid = false;
        int64_t layerPaints = -1;  // the layer's count of static paints with this one
        std::vector<ZSortList::Record> records;
        std::array<const void*, 6> packs{};
        std::array<int32_t, 4> state{};  // weather alpha, quality, door and window ratios
        std::vector<int64_t> inputs;     // StaticsInputs as the paint was queued (none: untold)
    };
    std::vector<int64_t> inputs_;  // StaticsInputs' scratch
    /// What the statics' queue reads of the map, the machines and the view, into `out`; false
    /// where it reads more.
    bool StaticsInputs(ScreenGraphics& g, std::vector<int64_t>& out);
    StaticsPaint staticsPaint_;
    std::array<int32_t, 4> StaticsState();
    std::array<const void*, 6> StaticsPacks() const;
};

}  // namespace game
