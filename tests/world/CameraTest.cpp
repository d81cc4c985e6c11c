/*
 * Checks the camera's conversions between world, cell, screen and view positions, the movement of
 * cursor and view, picking under the cursor, and the save block. Screen positions have y growing
 * upwards; the conversion to the view turns it downwards. An update moves cursor_pos by keys, a
 * glide, a chased person or a touch, and pos then follows within CAMERA_RECT. The positions are
 * static and the camera is a single instance that reads clock, keys and zoom from a bound host, so
 * tests that move it start from a destroyed instance and bind their own host.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/StreamUtil.h"
#include "draw/Graphics.h"
#include "gamedata/AppDataConstants.h"
#include "store/HumanFixture.h"
#include "store/UserData.h"
#include "world/Camera.h"

namespace game::test {
namespace {

using Vector3D = tfw::m3d4::util3d::Vector3D;
using Pair = Camera::Pair;

/// A host with a settable clock, keys and zoom.
class TestHost : public CameraHost {
public:
    int64_t CurrentTimeMillis() override { return now; }
    bool KeyHeld(int32_t key) override { return keys[static_cast<size_t>(key)]; }
    int32_t Scale() override { return scale; }
    int64_t now = 0;
    std::array<bool, 4> keys{};
    int32_t scale = 100;
};

/// The singleton with a test host, dropped (and the class-wide fields reset) afterwards.
class CameraTest : public ::testing::Test {
protected:
    // Destroys a camera left by an earlier test before binding, and TearDown destroys this one
    // while host is still alive. The null world and store are enough for plain movement; tests
    // that need them bind again.
    void SetUp() override {
        Camera::DestroyInstance();
        cam().Bind(nullptr, nullptr, &host);
    }
    void TearDown() override { Camera::DestroyInstance(); }
    Camera& cam() { return Camera::GetInstance(); }
    /// A rectangle wide enough that nothing is clamped.
    static void OpenRect() { Camera::CAMERA_RECT = {{{-100000, 100000}, {100000, -100000}}}; }
    TestHost host;
};

TEST(CameraConvertTest, WorldScreenAndCellConversions) {
    Pair s{};
    // x is (250 + 350) * 0.3 = 180 and y is (350 - 250) * 0.15 = 15. Going back, 180 / 0.3 = 600
    // is the sum of x and z and 15 / 0.15 = 100 their difference; the height becomes 0, whatever g
    // held before.
    Camera::ConvertGlobalToScreen(Vector3D(250, 0, 350), s);
    EXPECT_EQ(s, (Pair{180, 15}));
    Vector3D g(1, 2, 3);
    Camera::ConvertScreenToGlobal(Pair{180, 15}, g);
    EXPECT_EQ(g, Vector3D(250, 0, 350));
    Camera::ConvertGlobalToScreen(Vector3D(0, 7.9f, 0), s);
    EXPECT_EQ(s, (Pair{0, 7})) << "height adds to y, truncated";
    struct Case {
        Vector3D world;
        Pair cell, half;
    };
    // Cells are 100 wide and half cells 50, and the division truncates towards zero. So -50 is in
    // cell 0 but in half cell -1, and 99.9 is in cell 0 and half cell 1.
    for (const Case& c : {Case{{250, 0, 350}, {2, 3}, {5, 7}}, Case{{-50, 0, 99.9f}, {0, 0}, {-1, 1}},
                          Case{{-150, 0, -250}, {-1, -2}, {-3, -5}}}) {
        Pair a{}, b{};
        Camera::ConvertGlobalToAddress(c.world, a);
        Camera::ConvertGlobalToAddress2(c.world, b);
        EXPECT_EQ(a, c.cell) << c.world.GetX();
        EXPECT_EQ(b, c.half) << c.world.GetX();
    }
    Pair a{};
    Camera::ConvertScreenToAddress(Pair{180, 15}, a);
    EXPECT_EQ(a, (Pair{2, 3}));
    // Only x and z are written by the conversion: the 5 set beforehand stays as the height and
    // raises the screen y from 15 to 20.
    Vector3D corner(0, 5, 0);
    Camera::ConvertAddressToGlobal(Pair{2, 3}, corner);
    EXPECT_EQ(corner, Vector3D(200, 5, 300));
    Pair spos{};
    Camera::ConvertGlobalToScreen(corner, spos);
    EXPECT_EQ(spos, (Pair{150, 20})) << "a cell corner, 5 up";
}

TEST(CameraConvertTest, TheJointConversionGivesEachValueAsTheScalarArithmeticDoes) {
    // The scalar forms, written out: the joint call works in vector lanes and must not differ
    // in any bit, near cell edges, below zero, at tiny or large positions.
    auto check = [](float x, float y, float z) {
        const Vector3D g(x, y, z);
        Pair a{}, b{}, s{};
        Camera::ConvertGlobalToAddressesAndScreen(g, a, b, s);
        const Pair cell{static_cast<int32_t>(x / 100), static_cast<int32_t>(z / 100)};
        const Pair half{static_cast<int32_t>(x / 50), static_cast<int32_t>(z / 50)};
        // For equality in each bit the order counts: multiply, divide, then add, in float. The
        // height is cut to a whole number before it is added, so 7.9 adds 7 and -7.9 takes away 7.
        const Pair screen{static_cast<int32_t>(x * 30 / 100 + z * 30 / 100),
                          static_cast<int32_t>(z * 15 / 100 + x * -15 / 100 + static_cast<float>(static_cast<int32_t>(y)))};
        Pair single{};
        Camera::ConvertGlobalToScreen(g, single);
        // On the ground the call that skips the height gives the same values.
        Pair ga{}, gb{}, gs{};
        if (y == 0) Camera::ConvertGroundToAddressesAndScreen(g, ga, gb, gs);
        // Off the ground the ground-only call is not compared. A height of -0.0f still counts as
        // ground, since it equals 0.
        const bool ground = y != 0 || (ga == cell && gb == half && gs == screen);
        return a == cell && b == half && s == screen && single == screen && ground;
    };
    const float below100 = std::nextafter(100.0f, 0.0f), below50 = std::nextafter(50.0f, 0.0f);
    for (float v : {0.0f, -0.0f, 1e-30f, -1e-30f, below50, 50.0f, below100, 100.0f, -below100, -100.0f, 99.5f,
                    333.33334f, -333.33334f, 1234.5677f, 9999.999f, -9999.999f, 8000000.0f})
        for (float w : {0.0f, below100, -50.0f, 250.25f, -3333.3f})
            EXPECT_TRUE(check(v, 0, w) && check(w, -0.0f, v) && check(w, 7.9f, v) && check(v, -7.9f, v))
                << v << " " << w;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed, centred on 0, fit a float exactly; dividing by 1024 spreads
        // them from -8192 to just under 8192. The fixed start seed gives the same points in each
        // run.
        return static_cast<float>(static_cast<int32_t>(seed >> 8) - (1 << 23)) / 1024.0f;
    };
    int32_t mismatches = 0;
    for (int32_t i = 0; i < 200000; ++i) {
        const float x = next(), z = next();
        if (!check(x, 0, z)) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(CameraTest, ViewPositionsFollowTheDrawingViewAndTheCentre) {
    Camera::SetDrawCenter(0, 24, 240, 256);
    EXPECT_EQ(Camera::DRAW_CENTER_X, 120);
    EXPECT_EQ(Camera::DRAW_CENTER_Y, 140);
    Camera::pos.Set(100.7f, 50.2f, 0);
    Pair v{};
    Camera::ConvertScreenToCamera(110, 40, v);
    // The camera's 100.7 and 50.2 are cut to 100 and 50 first. x is 110 + 120 - 100 = 130 and y is
    // 150. The static form below leaves the camera out and gives 230 and 100.
    EXPECT_EQ(v, (Pair{110 + 120 - 100, 50 + 24 + 256 - 140 - 40}));
    Camera::ConvertScreenToCamera_staticRender(110, 40, v);
    EXPECT_EQ(v, (Pair{230, 24 + 256 - 140 - 40}));
    Vector3D out;
    Camera::ConvertScreenToCamera(Vector3D(110.9f, 40.9f, 0), out);
    EXPECT_EQ(out, Vector3D(130, 150, 0));
}

// The map's walk converts its origin once and moves each cell's screen position by it.
TEST_F(CameraTest, ViewPositionsAreTheOriginsMovedByTheScreenPosition) {
    Camera::SetDrawCenter(0, 24, 480, 536);
    // Fractions and negative values are here because the equality needs the camera position to be
    // truncated on its own, before a point is added: -37.6 has to shift each point by the same
    // whole number.
    const std::array<Vector3D, 3> cameras{Vector3D(0, 0, 0), Vector3D(-37.6f, 412.9f, 0), Vector3D(300, -15.5f, 0)};
    const std::array<Pair, 3> points{Pair{0, 0}, Pair{1620, -825}, Pair{-30, 420}};
    for (const Vector3D& c : cameras) {
        Camera::pos = c;
        Pair o{}, so{}, v{}, sv{};
        Camera::ConvertScreenToCamera(0, 0, o);
        Camera::ConvertScreenToCamera_staticRender(0, 0, so);
        for (const Pair& p : points) {
            Camera::ConvertScreenToCamera(p, v);
            Camera::ConvertScreenToCamera_staticRender(p, sv);
            EXPECT_EQ(v, (Pair{o[0] + p[0], o[1] - p[1]})) << c.GetX() << "," << c.GetY();
            EXPECT_EQ(sv, (Pair{so[0] + p[0], so[1] - p[1]}));
        }
    }
}

TEST_F(CameraTest, TheCursorHidesAfter40FramesWithoutKeysAndAHeldKeyKeepsItShown) {
    OpenRect();
    for (int i = 0; i < 40; ++i) {
        EXPECT_LT(cam().cursorCnt_, Camera::CURSOR_MAX);
        cam().Update_pos();
    }
    EXPECT_EQ(cam().cursorCnt_, Camera::CURSOR_MAX);
    host.keys[CameraHost::KEY_UP] = true;
    for (int i = 0; i < 5; ++i) {
        cam().Update_pos();
        EXPECT_EQ(cam().cursorCnt_, 0);
    }
}

TEST_F(CameraTest, KeyAccelerationFollowsTheFrameGap) {
    OpenRect();
    struct Case {
        int64_t gap;
        float accel;
    };
    // The factor is gap / 50, held between 1 and 2: 75 gives 1.5, 20 stays at 1 and 5000 at 2. The
    // gap of -30 sets the clock back.
    for (Case c : {Case{20, 1.0f}, Case{50, 1.0f}, Case{75, 1.5f}, Case{100, 2.0f}, Case{5000, 2.0f}, Case{-30, 1.0f}}) {
        host.now += c.gap;
        cam().Update_pos();
        EXPECT_EQ(cam().cursorAccel_, c.accel) << c.gap;
    }
}

TEST_F(CameraTest, CursorStepsGrowWhileAKeyIsHeld) {
    OpenRect();
    host.keys[CameraHost::KEY_UP] = true;
    host.keys[CameraHost::KEY_RIGHT] = true;
    std::vector<float> dx;
    for (int i = 0; i < 24; ++i) {
        host.now += 50;
        const float before = Camera::cursor_pos.GetX();
        cam().Update_pos();
        dx.push_back(Camera::cursor_pos.GetX() - before);
    }
    EXPECT_EQ(dx[0], 4.0f);   // diagonal D = 4 for the first 4 steps
    EXPECT_EQ(dx[4], 8.0f);   // then 8 up to 20 steps
    EXPECT_EQ(dx[21], 10.0f);  // then 10
    EXPECT_EQ(Camera::pos, Camera::cursor_pos);
    host.keys = {};
    host.keys[CameraHost::KEY_DOWN] = true;
    const float y = Camera::cursor_pos.GetY();
    // No update without a key comes between, so the press count is still past 20; the straight
    // step is then 12 where the diagonal one was 10.
    cam().Update_normal();
    EXPECT_EQ(Camera::cursor_pos.GetY(), y - 12) << "a straight step keeps the press count";
}

TEST_F(CameraTest, AGlideTakesTheFullLastStepAndEndsInTheNext) {
    OpenRect();
    Camera::cursor_pos.Set(0, 0, 0);
    cam().camera_gopos = {5, 0};
    cam().ChangeState(Camera::STATE_MOVE);
    // The goal is nearer than one step, so the cursor lands right on it. The state changes only in
    // the following update, which finds nothing left to go.
    cam().Update_pos();
    EXPECT_EQ(Camera::cursor_pos.GetX(), 5.0f);
    EXPECT_EQ(cam().state_, Camera::STATE_MOVE);
    cam().Update_pos();
    EXPECT_EQ(cam().state_, Camera::STATE_NORMAL);
    // Long glides step 26, middle ones in between.
    Camera::cursor_pos.Set(0, 0, 0);
    cam().camera_gopos = {0, 300};
    cam().ChangeState(Camera::STATE_MOVE);
    cam().Update_pos();
    EXPECT_FLOAT_EQ(Camera::cursor_pos.GetY(), 26.0f);
    Camera::cursor_pos.Set(0, 0, 0);
    // At a distance of 80 the step is 70 * 21 / 140 + 5 = 15.5; the same formula reaches 26, the
    // long step, at 150. The state is still STATE_MOVE from the glide before, so a new goal is
    // enough.
    cam().camera_gopos = {80, 0};
    cam().Update_pos();
    EXPECT_FLOAT_EQ(Camera::cursor_pos.GetX(), (80.0f - 10) * 21 / 140 + 5);
}

TEST_F(CameraTest, TheScrollRectangleHoldsTheViewAndTheViewHoldsTheCursor) {
    struct Case {
        float px, py;
        float wantX, wantY;
    };
    Camera::CAMERA_RECT = {{{0, 420}, {1380, -330}}};
    // The view's centre stays 120 inside each edge: x from 0 + 120 to 1380 - 120, y from -330 +
    // 120 to 420 - 120.
    for (Case c : {Case{500, 0, 500, 0}, Case{-50, 900, 120, 300}, Case{5000, -5000, 1260, -210}}) {
        Camera::pos.Set(c.px, c.py, 0);
        Camera::cursor_pos.Set(c.px, c.py, 0);
        cam().SetCameraRect();
        EXPECT_EQ(Camera::pos.GetX(), c.wantX);
        EXPECT_EQ(Camera::pos.GetY(), c.wantY);
    }
    // A rectangle 200 wide: the upper bound wins.
    Camera::CAMERA_RECT = {{{1000, 420}, {1200, -330}}};
    Camera::pos.Set(0, 0, 0);
    cam().SetCameraRect();
    EXPECT_EQ(Camera::pos.GetX(), 1080.0f);
    // The cursor stays within half the view of the centre (less 24 at the top), by zoom.
    OpenRect();
    // Zoom 200 halves what the view shows: the cursor may go 120 / 2 = 60 to the side and 64 up,
    // less the 24 at the top.
    host.scale = 200;
    Camera::pos.Set(0, 0, 0);
    Camera::cursor_pos.Set(500, 500, 0);
    cam().SetCameraRect();
    EXPECT_EQ(Camera::cursor_pos.GetX(), 60.0f);
    EXPECT_EQ(Camera::cursor_pos.GetY(), 64.0f - 24);
}

TEST_F(CameraTest, ChaseFollowsThePersonUntilItLeaves) {
    HumanStore s({"fff", "fff"}, {{0, 0}});
    OpenRect();
    UserData store;
    cam().Bind(&s.world, &store, &host);
    Human& h = s.Person(1, 1);
    h.shadowPos_.Set(250, 0, 350);
    cam().SetSubPlayer(&h);
    cam().ChangeState(Camera::STATE_CHASE);
    cam().Update_pos();
    EXPECT_EQ(Camera::cursor_pos, Vector3D(180, 15, 0));
    EXPECT_EQ(Camera::pos, Camera::cursor_pos);
    EXPECT_TRUE(store.isDispBtmBar);
    // A newcomer with the same person id is not the one followed.
    s.world.RemoveHuman(&h);
    Human& other = s.Person(1, 1);
    // Makes sure that the newcomer really has number 0 again, so the camera cannot tell the two
    // apart by the number alone.
    EXPECT_EQ(other.uid_, 0);
    cam().Update_pos();
    EXPECT_EQ(cam().state_, Camera::STATE_NORMAL);
    EXPECT_EQ(cam().SubPlayer(), nullptr);
    EXPECT_FALSE(store.isDispBtmBar);
}

TEST_F(CameraTest, CollisionPicksTheNearestPersonElseTheMachineUnderTheCursor) {
    HumanStore s({"fff", "fff"}, {{0, 0}});
    HumanMachineStandIn& m = s.Machine(1, 1);
    cam().Bind(&s.world, nullptr, &host);
    Human& a = s.Person(0, 0);
    Human& b = s.Person(0, 0);
    Human& c = s.Person(0, 0);
    Camera::cursor_pos.Set(100, 10, 0);
    a.screen_pos_ = {100, 0};   // distance |10 - 14 - 0| = 4
    b.screen_pos_ = {104, 0};   // 4 and 4: 5.66
    c.screen_pos_ = {96, -8};   // 4 and 4: 5.66, outside the box
    c.flag_ = Human::FLG_NOTDISP;
    cam().Collision(100, 10);
    EXPECT_EQ(cam().SubPlayer(), &a);
    // Equal distances: the first of the list wins when it is among the nearest.
    b.screen_pos_ = {100, 0};
    cam().Collision(100, 10);
    EXPECT_EQ(cam().SubPlayer(), &a);
    // Nobody under the cursor: the machine of the cell, the person pick stays.
    Camera::cursor_pos.Set(500, 500, 0);
    // The cell is set by hand, as no update runs here to work it out from the cursor; it is the
    // one the machine was put in.
    cam().camera_address = {1, 1};
    cam().Collision(500, 500);
    EXPECT_EQ(cam().SubGameMachine(), &m);
    EXPECT_EQ(cam().SubPlayer(), &a);
    // Hidden cursor: nothing changes.
    cam().cursorCnt_ = Camera::CURSOR_MAX;
    // Cleared first, so a null afterwards shows that the call changed nothing, although the cell
    // still holds the machine.
    cam().subGameMachine_ = -1;
    cam().Collision(500, 500);
    EXPECT_EQ(cam().SubGameMachine(), nullptr);
}

TEST_F(CameraTest, TheScrollRectangleComesFromTheStoresCorners) {
    HumanStore s({"ffff", "ffff", "ffff"}, {{0, 0}});
    cam().Bind(&s.world, nullptr, &host);
    cam().UpdateCameraRect();  // the store's top-left inner cell is (0, 0) here
    const Pair c0 = s.map().Spos(0, 0);
    const Pair c1 = s.map().Spos(3, 0);
    // The corners' margins, widened where the store's own cells reach beyond them: each cell's
    // centre keeps room for the cursor on every side. Inside the store: right of and below the
    // top-left inner cell, so row 0 here.
    std::array<int32_t, 4> cells{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};  // left, right, bottom, top
    for (int32_t y = 0; y < 1; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            tfw::m3d4::util3d::Vector3D g;
            game::Map::GetGlobalPosFromAddressCenter(x, y, g);
            Pair c{};
            Camera::ConvertGlobalToScreen(g, c);
            cells = {std::min(cells[0], c[0]), std::max(cells[1], c[0]), std::min(cells[2], c[1]), std::max(cells[3], c[1])};
        }
    // The wider candidate wins on each side: the smaller for left and bottom, the larger for right
    // and top. The room beyond the cells' centres is 32 at the top and 8 elsewhere.
    EXPECT_EQ(Camera::CAMERA_RECT[0], (Pair{std::min(c0[0] + 250, cells[0] - 8), std::max(c0[1] + 100, cells[3] + 32)}));
    EXPECT_EQ(Camera::CAMERA_RECT[1], (Pair{std::max(c1[0] - 170, cells[1] + 8), std::min(c1[1] + 220, cells[2] - 8)}));
    // Widening happened here: the corners' margins alone would cut the store's outer cells off.
    EXPECT_LT(Camera::CAMERA_RECT[0][0], c0[0] + 250);
}

TEST_F(CameraTest, TheSaveBlockIsNineFloatsAndAShortOneChangesNothing) {
    Camera::pos.Set(1.5f, -2, 0);
    Camera::old_pos.Set(3, 4, 5);
    Camera::cursor_pos.Set(911, -69, 0);
    tfw::ByteArrayOutputStream out;
    cam().Serialize(out);
    const tfw::ByteArray bytes = out.ToByteArray();
    // Three vectors of three four-byte floats make 36 bytes. 1.5f is 0x3FC00000, so the block
    // starts with 3F C0.
    ASSERT_EQ(bytes.Size(), Camera::SAVE_SIZE);
    EXPECT_EQ(bytes.Data()[0], 0x3F);
    EXPECT_EQ(bytes.Data()[1], 0xC0);  // 1.5f big-endian
    Camera::pos = Camera::old_pos = Camera::cursor_pos = Vector3D();
    tfw::ByteArrayInputStream in(bytes);
    cam().Deserialize(in);
    EXPECT_EQ(Camera::pos, Vector3D(1.5f, -2, 0));
    EXPECT_EQ(Camera::old_pos, Vector3D(3, 4, 5));
    EXPECT_EQ(Camera::cursor_pos, Vector3D(911, -69, 0));
    // Only the last float is cut, while pos comes first and is complete. That pos keeps its 7s
    // shows that it is not stored before the whole block has been read.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    tfw::ByteArrayInputStream shortIn{tfw::ByteArray(cut)};
    Camera::pos.Set(7, 7, 7);
    EXPECT_ANY_THROW(cam().Deserialize(shortIn));
    EXPECT_EQ(Camera::pos, Vector3D(7, 7, 7));
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST(CameraBlockTest, APositionThatNoCellCanHoldIsRefused) {
    tfw::ByteArrayOutputStream out;
    // Only the fifth float is out of range. The three that belong to pos are fine, so its staying
    // at 2 shows that the later ones are checked before pos is stored.
    for (int i = 0; i < 9; ++i) tfw::StreamUtil::WriteFloat(out, i == 4 ? 1e30f : 1.0f);
    tfw::ByteArrayInputStream in(out.ToByteArray());
    Camera cam;
    Camera::pos.Set(2, 2, 2);
    EXPECT_ANY_THROW(cam.Deserialize(in));
    EXPECT_EQ(Camera::pos, tfw::m3d4::util3d::Vector3D(2, 2, 2));
    Camera::DestroyInstance();
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Adds touch, build mode and drawing to the host. The camera changes speed and rest through the
// pointers it gets, so a test sets the drag in speed and reads the slowing down there.
class DriftHost : public TestHost {
public:
    Vector3D* TouchCameraSpeed() override { return &speed; }
    Vector3D* TouchCameraDecimal() override { return &rest; }
    int32_t GameState() override { return state; }
    bool EdgeScrollTouch(std::array<int32_t, 2>& p) override {
        p = touch;
        return edge;
    }
    void DrawCommonImage(tfw::ui::Graphics&, int32_t id, int32_t x, int32_t y) override {
        drawn.push_back({id, x, y});
    }
    bool ChBuild(const std::array<int32_t, 2>&) override { return buildOk; }
    Vector3D speed, rest;
    int32_t state = STATE_MAIN;
    bool edge = false;
    bool buildOk = true;
    std::array<int32_t, 2> touch{};
    std::vector<std::array<int32_t, 3>> drawn;
};

TEST(CameraDriftTest, AReleasedDragDriftsTheCursorAndSlowsDown) {
    Camera::DestroyInstance();
    DriftHost host;
    Camera& cam = Camera::GetInstance();
    cam.Bind(nullptr, nullptr, &host);
    Camera::cursor_pos.Set(0, 0, 0);
    host.speed.Set(7, 0, 3.5f);
    // r += s, s /= 1.75 (below 0.5 gives 0), the whole part of r moves the cursor (z upwards).
    struct Step {
        float x, y, sx, sz;
    };
    // On z, the first step moves 3 of 3.5 and keeps 0.5. The second has 0.5 + 2 = 2.5 and moves 2,
    // the third has 0.5 + 1.143 = 1.643 and moves 1, so y goes -3, -5, -6.
    const std::vector<Step> steps{{7, -3, 4, 2}, {11, -5, 2.2857143f, 1.1428572f}, {13, -6, 1.3061224f, 0.65306126f}};
    for (const Step& s : steps) {
        cam.Update_normal();
        EXPECT_FLOAT_EQ(Camera::cursor_pos.GetX(), s.x);
        EXPECT_FLOAT_EQ(Camera::cursor_pos.GetY(), s.y);
        EXPECT_FLOAT_EQ(host.speed.GetX(), s.sx);
        EXPECT_FLOAT_EQ(host.speed.GetZ(), s.sz);
        EXPECT_EQ(cam.cursorCnt_, Camera::CURSOR_MAX) << "the cursor hides while the map drifts";
    }
    // Two more divisions take the x speed from 1.306 to 0.746 and then to 0.427, which becomes 0,
    // so 20 updates are ample.
    for (int i = 0; i < 20; ++i) cam.Update_normal();
    EXPECT_EQ(host.speed, Vector3D(0, 0, 0));
    EXPECT_EQ(Camera::pos, Camera::cursor_pos);
    Camera::DestroyInstance();
}

TEST(CameraDriftTest, EdgeTouchesOfABuildDragScrollTheView) {
    Camera::DestroyInstance();
    DriftHost host;
    Camera& cam = Camera::GetInstance();
    cam.Bind(nullptr, nullptr, &host);
    host.state = CameraHost::STATE_BUILD;
    host.edge = true;
    host.touch = {10, 100};  // the left edge
    Camera::pos.Set(0, 0, 0);
    // The cursor starts 50 away from the view, so a view that was set onto the cursor would end at
    // 47 and not at -3.
    Camera::cursor_pos.Set(50, 50, 0);
    cam.Update_normal();
    EXPECT_EQ(Camera::cursor_pos.GetX(), 47.0f);
    EXPECT_EQ(Camera::pos.GetX(), -3.0f) << "an edge scroll moves the view by the step, not onto the cursor";
    Camera::DestroyInstance();
}

TEST(CameraDriftTest, TheCursorIsDrawnScaledWithTheRefusalMarkInBuildMode) {
    Camera::DestroyInstance();
    DriftHost host;
    Camera& cam = Camera::GetInstance();
    cam.Bind(nullptr, nullptr, &host);
    Camera::SetDrawCenter(0, 0, 240, 256);
    Camera::pos.Set(100, 100, 0);
    Camera::cursor_pos.Set(110, 90, 0);
    host.scale = 200;
    tfw::ui::Graphics g{nullptr, nullptr};  // the host draws; the camera passes it on
    cam.Draw_cameraPos(g);
    ASSERT_EQ(host.drawn.size(), 1u);
    // The camera position is drawn at 120,128 in the view, and the cursor lies 10 to its right and
    // 10 below. That gives 130 and 138, which the zoom doubles to 260 and 276.
    EXPECT_EQ(host.drawn[0], (std::array<int32_t, 3>{game::AppDataConstants::RESCOM_IMG_CURSOR,
                                                     2 * (120 + 10), 2 * (256 - (128 - 10))}));
    host.drawn.clear();
    host.state = CameraHost::STATE_BUILD;
    host.buildOk = false;
    cam.Draw_cameraPos(g);
    ASSERT_EQ(host.drawn.size(), 2u);
    EXPECT_EQ(host.drawn[0][0], game::AppDataConstants::RESCOM_IMG_CURSOR_NO2);
    host.drawn.clear();
    cam.cursorCnt_ = Camera::CURSOR_MAX;
    cam.Draw_cameraPos(g);
    EXPECT_TRUE(host.drawn.empty());
    Camera::DestroyInstance();
}

TEST(CameraHostTest, AHostGoingAwayDropsOnlyItsOwnBinding) {
    Camera::DestroyInstance();
    Camera::ForgetHost(nullptr);  // no camera yet: none is made
    DriftHost first, second;
    Camera& cam = Camera::GetInstance();
    cam.Bind(nullptr, nullptr, &first);
    Camera::ForgetHost(&second);
    EXPECT_EQ(cam.BoundHost(), &first);
    Camera::ForgetHost(&first);
    EXPECT_EQ(cam.BoundHost(), nullptr);
    Camera::DestroyInstance();
}

}  // namespace
}  // namespace game::test
