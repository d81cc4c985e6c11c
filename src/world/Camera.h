#pragma once
// The game's view onto the map (namespace game; the host has cameras of its own): where the
// view is centred, the map cursor, the person or machine it picked, its three states (free,
// chase a person, glide to a point), the scroll limits and every coordinate conversion
// between world positions, cell addresses, map-screen positions and view positions.
//
// The picked person is held by its world handle and the picked machine by its uid, both found
// again through the people's world each time: someone who left is simply not found.

#include <array>
#include <cstdint>
#include <memory>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/Vector3D.h"
#include "world/CameraWorld.h"
#include "world/GameStates.h"
#include "world/MapCameraView.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class MapMachine;

/// What the camera asks of the game screen, the canvas and the clock. Every answer has a
/// neutral default (no keys, no touches, the main state, zoom 100 %, nothing drawn).
class CameraHost : public GameStates {
public:
    static constexpr int32_t KEY_UP = 0, KEY_DOWN = 1, KEY_LEFT = 2, KEY_RIGHT = 3;

    virtual ~CameraHost() = default;
    /// The clock in ms.
    virtual int64_t CurrentTimeMillis();
    /// A cursor key is held (`Canvas.CheckKeyState`).
    virtual bool KeyHeld(int32_t /*key*/) { return false; }
    /// The four cursor keys held, bit 1 << KEY_... each: KeyHeld of each key.
    virtual uint32_t KeysHeld();
    /// The game screen's state (`GameForm.state_`).
    virtual int32_t GameState() { return STATE_MAIN; }
    /// The top form is the game screen (`FORMID_GAME`).
    virtual bool IsFormGame() { return true; }
    /// The game screen is the top main window.
    virtual bool IsTopFormMain() { return true; }
    /// Zoom in percent (`GameForm.scale_`).
    virtual int32_t Scale() { return 100; }
    /// The game view surface (width, height).
    virtual std::array<int32_t, 2> GameViewSize() { return {240, 256}; }
    /// `GameForm.VIEW_W` and `VIEW_H`.
    virtual std::array<int32_t, 2> ViewSize() { return {240, 256}; }
    /// A build drag from the map region is on: the last touch point, for edge scrolling.
    virtual bool EdgeScrollTouch(std::array<int32_t, 2>& /*point*/) { return false; }
    /// The drift a released map drag left (`touchCameraSpeed_`, `touchCameraDecimal_`), or null.
    virtual tfw::m3d4::util3d::Vector3D* TouchCameraSpeed() { return nullptr; }
    virtual tfw::m3d4::util3d::Vector3D* TouchCameraDecimal() { return nullptr; }
    /// The store's top-left inner cell (`GameForm.GetInStoreLTAddress`).
    virtual std::array<int32_t, 2> InStoreLTAddress() { return {0, 0}; }
    /// Build mode accepts the cell (`GameForm.ChBuild`).
    virtual bool ChBuild(const std::array<int32_t, 2>& /*address*/) { return true; }
    /// Draws a common image (`AppData.resCom_`) at a view point.
    virtual void DrawCommonImage(tfw::ui::Graphics& /*g*/, int32_t /*id*/, int32_t /*x*/, int32_t /*y*/) {}
};

class Camera {
public:
    using Vector3D = tfw::m3d4::util3d::Vector3D;
    using Pair = std::array<int32_t, 2>;

    static constexpr int32_t STATE_NORMAL = 0, STATE_CHASE = 1, STATE_MOVE = 2;
    static constexpr int32_t CURSOR_MAX = 80;
    static constexpr int32_t SUBCURSOR_MAX = 100;
    static constexpr float MAP_STEP_SW = 60, MAP_STEP_SH = 30, MAP_STEP_GW = 100.0f, MAP_STEP_GH = 100.0f;
    /// Bytes of the camera save block.
    static constexpr int32_t SAVE_SIZE = 36;

    static Camera& GetInstance();
    /// Drops the singleton and puts the class-wide fields back (tests, a new run).
    static void DestroyInstance();

    Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    /// What the camera reads: the people's world (and through it the map and machines), the
    /// store's bottom bar, the host. Each may be null.
    void Bind(CameraWorld* world, CameraBar* bar, CameraHost* host);
    /// A host going away drops what it bound (without making the camera when none exists), so
    /// the camera never reads a screen of an earlier run.
    static void ForgetHost(const CameraHost* host);
    const CameraHost* BoundHost() const { return host_; }

    void Init();
    void NewGame() { Init(); }
    void ChangeState(int32_t state) { state_ = state; }
    /// The per-frame step.
    void Update_pos();
    void Update_normal() { Update_normal(Host().KeysHeld()); }
    void SetCameraRect();
    void UpdateCameraRect();
    void Collision(int32_t cursor_sx, int32_t cursor_sy);
    void Draw_cameraPos(tfw::ui::Graphics& g);
    static void SetDrawCenter(int32_t viewX, int32_t viewY, int32_t viewW, int32_t viewH);

    /// pos, old_pos and cursor_pos as nine big-endian floats.
    void Serialize(tfw::OutputStream& os) const;
    /// Reads all three vectors before changing any (a short block changes nothing).
    void Deserialize(tfw::InputStream& stream);

    // Picks, resolved through the world.
    MapPerson* SubPlayer() const;
    void SetSubPlayer(const MapPerson* human) { subPlayer_ = human != nullptr ? human->Handle() : 0; }
    MapMachine* SubGameMachine() const;
    void SetSubGameMachine(const MapMachine* machine);

    // Conversions.
    static void ConvertGlobalToScreen(const Vector3D& global_pos, Pair& screen_pos);
    static void ConvertScreenToGlobal(const Pair& screen_pos, Vector3D& global_pos);
    static void ConvertScreenToGlobal(const Vector3D& screen_pos, Vector3D& global_pos);
    static void ConvertAddressToGlobal(const Pair& address, Vector3D& global_pos);
    static void ConvertGlobalToAddress(const Vector3D& global_pos, Pair& address);
    static void ConvertGlobalToAddress2(const Vector3D& global_pos, Pair& address);
    /// The three above at once, each value exactly as its own call gives it.
    static void ConvertGlobalToAddressesAndScreen(const Vector3D& global_pos, Pair& address, Pair& address2,
                                                  Pair& screen_pos);
    /// The same for a position on the ground (a height of 0): the height is not read.
    static void ConvertGroundToAddressesAndScreen(const Vector3D& global_pos, Pair& address, Pair& address2,
                                                  Pair& screen_pos);
    static void ConvertScreenToAddress(const Pair& screen_pos, Pair& address);
    static void ConvertScreenToAddress(const Vector3D& screen_pos, Pair& address);
    static void ConvertScreenToCamera(const Pair& screen_pos, Pair& camera_pos);
    static void ConvertScreenToCamera(int32_t sx, int32_t sy, Pair& camera_pos);
    static void ConvertScreenToCamera(const Vector3D& screen_pos, Pair& camera_pos);
    static void ConvertScreenToCamera(const Vector3D& screen_pos, Vector3D& camera_pos);
    static void ConvertScreenToCamera_staticRender(const Pair& screen_pos, Pair& camera_pos);
    static void ConvertScreenToCamera_staticRender(int32_t sx, int32_t sy, Pair& camera_pos);
    static void ConvertScreenToCamera_staticRender(const Vector3D& screen_pos, Pair& camera_pos);
    static void ConvertScreenToCamera_staticRender(const Vector3D& screen_pos, Vector3D& camera_pos);
    static void ConvertGlobalToCamera(const Vector3D& global_pos, Pair& camera_pos);
    static void ConvertGlobalToCamera_staticRender(const Vector3D& global_pos, Pair& camera_pos);

    /// The camera as the map's screen conversions see it.
    static const MapCameraView& View();

    // Class-wide fields.
    static inline Vector3D pos;
    static inline Vector3D old_pos;
    static inline Vector3D cursor_pos;
    static inline Pair camera_spos{};
    static inline Pair camera_address{};
    static inline Pair camera_address_old{};
    static inline Pair camera_gopos{};
    static inline int32_t DRAW_CENTER_X = 0, DRAW_CENTER_Y = 0;
    static inline int32_t DRAW_VIEW_X = 0, DRAW_VIEW_Y = 0, DRAW_VIEW_W = 0, DRAW_VIEW_H = 0;
    /// Scroll rectangle on the map screen: (left, top), (right, bottom).
    static inline std::array<Pair, 2> CAMERA_RECT{{{0, 420}, {1380, -330}}};
    static inline Vector3D staticRender_cameraPos;
    static inline bool DEBUG_CAMERA_NOTLIMIT = false;

    // Instance fields.
    int32_t state_ = STATE_NORMAL;
    WorldHandle subPlayer_ = 0;
    int32_t subGameMachine_ = -1;  ///< uid, -1 none
    WorldHandle old_subPlayer_ = 0;
    int32_t old_subGameMachine_ = -1;
    Vector3D v;
    int32_t cursorCnt_ = 0;
    int32_t subCursorCnt_ = 0;
    int64_t lastKeyTime_ = 0;
    int64_t diffKeyTime_ = 0;
    float cursorAccel_ = 1.0f;
    bool flg_disp = true;
    int32_t cursorPressCnt_ = 0;
    std::array<Pair, 4> CAMERARECT_ADDRESS{};
    std::array<Pair, 4> CAMERARECT_SPOS{};

private:
    static void ResetStatics();
    CameraHost& Host();
    /// Update_normal with the cursor keys as the host holds them (Update_pos has asked already).
    void Update_normal(uint32_t held);

    CameraWorld* world_ = nullptr;
    CameraBar* bar_ = nullptr;
    CameraHost* host_ = nullptr;
};

}  // namespace game
