/*
 * Checks how GraphicsTools makes line objects by copying a template resource into the scene, then
 * setting the points, widths, colours and texture tiling. The fixture adds the resource components
 * and wires Globals to the scene, because creation looks up the resource manager there.
 * RecordingSink turns drawn segments into text, which shows the values interpolated along a line,
 * while the circle test reads the points directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/Exception.h"
#include "online/Globals.h"
#include "online/GraphicsTools.h"
#include "online/LineRenderer.h"
#include "online/resources/PackagedResources.h"
#include "online/resources/ResourceMgr.h"
#include "online/resources/WwwLoaderMgr.h"

namespace onlinetest {
namespace {

using online::GraphicsTools;
using online::LineRenderer;

// Each segment as a line of text.
struct RecordingSink : LineRenderer::Sink {
    std::string text;
    void Segment(const tfw::Vector3& a, const tfw::Vector3& b, float wa, float wb, host::ColorF ca,
                 host::ColorF cb, float ua, float ub) override {
        // Eighteen numbers in %g form take about a dozen characters each at most, so a segment
        // fits. snprintf would cut a longer one short, not overrun the buffer.
        char line[400];
        std::snprintf(line, sizeof line,
                      "(%g,%g,%g)-(%g,%g,%g) w %g-%g rgba %g,%g,%g,%g-%g,%g,%g,%g u %g-%g\n", a.x, a.y, a.z,
                      b.x, b.y, b.z, wa, wb, ca.r, ca.g, ca.b, ca.a, cb.r, cb.g, cb.b, cb.a, ua, ub);
        text += line;
    }
};

class GraphicsToolsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        host::SceneObject& global = rig.Scene().CreateObject("GlobalScripts");
        global.AddComponent<online::WwwLoaderMgr>();
        global.AddComponent<online::ResourceMgr>();
        // Comes after both components are added, since Globals is filled from what the scene
        // holds.
        online::Globals::Instance().Wire(&rig.Scene());
    }
    // Must stay above rig: members are initialised in the order of declaration, and rig's
    // initialiser uses this folder's path.
    TempFolder folder;
    Rig rig{folder.Path()};
    LogCapture log;
};

// Widths, colours and the texture coordinate are spread by point index, not by length. The
// segments are 2 and 4 long, yet each gets half: the width goes 1, 0.75, 0.5 and u goes 0, 1.5, 3,
// ending at the number of points.
TEST_F(GraphicsToolsTest, ADottedLineIsATemplateCopyTiledOncePerPoint) {
    host::SceneObject& obj =
        GraphicsTools::DrawDottedLine({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}}, 1, 0.5f, {1, 0, 0, 1}, {0, 0, 1, 0});
    EXPECT_EQ(obj.Name(), "LineInst");
    EXPECT_TRUE(obj.KeptAcrossScenes());
    EXPECT_EQ(rig.Scene().Find("LineInst"), &obj);
    const auto* line = obj.GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->useWorldSpace);
    RecordingSink sink;
    line->Draw(sink);
    EXPECT_EQ(sink.text,
              "(0,0,0)-(2,0,0) w 1-0.75 rgba 1,0,0,1-0.5,0,0.5,0.5 u 0-1.5\n"
              "(2,0,0)-(2,4,0) w 0.75-0.5 rgba 0.5,0,0.5,0.5-0,0,1,0 u 1.5-3\n");

    // Every line shares the template's material, so the latest line's tiling holds for all.
    host::SceneObject& second = GraphicsTools::DrawDottedLine({{0, 0, 0}, {1, 0, 0}}, 1, 1, {}, {});
    EXPECT_EQ(second.GetComponent<LineRenderer>()->sharedMaterial, line->sharedMaterial);
    // The two-point line has set the tiling to 2, which now holds for the three-point line as
    // well.
    EXPECT_EQ(line->sharedMaterial->TexturePlacement(u"_MainTex").scaleX, 2);

    rig.Scene().ChangeScene();
    EXPECT_EQ(rig.Scene().Find("LineInst"), &obj);
    GraphicsTools::ManualDestroyObject(obj, true);
    // Both lines have the same name. Find gave the older one while both lived, and gives the other
    // once that is destroyed.
    EXPECT_EQ(rig.Scene().Find("LineInst"), &second);
}

// Points lie at 0, step, 2 * step and so on, up to 360 degrees. Step 90 gives five, the last on
// top of the first; step 7 gives 52 and ends at 51 * 7 = 357, leaving a gap; step 400 gives only
// the one at 0.
TEST_F(GraphicsToolsTest, CirclesPlaceAPointEveryStepUpToAFullTurn) {
    struct Case {
        int32_t step;
        size_t points;
        float lastDegrees;
    };
    for (const Case& c : {Case{90, 5, 360}, Case{7, 52, 357}, Case{400, 1, 0}}) {
        auto& obj = GraphicsTools::DrawDottedCircle({1, 2, 3}, 2, c.step, 1, 1);
        const auto& points = obj.GetComponent<LineRenderer>()->Positions();
        ASSERT_EQ(points.size(), c.points) << c.step;
        // The centre is (1, 2, 3) and the radius 2, so angle 0 lies at (3, 2, 3). The circle is
        // flat in x and z, and y keeps the centre's value.
        EXPECT_NEAR(points.front().x, 3, 1e-5);
        EXPECT_NEAR(points.front().z, 3, 1e-5);
        // The factor is pi / 180, from degrees to radians.
        const float a = c.lastDegrees * 0.017453292f;
        EXPECT_NEAR(points.back().x, 1 + std::cos(a) * 2, 1e-5) << c.step;
        EXPECT_NEAR(points.back().z, 3 + std::sin(a) * 2, 1e-5) << c.step;
        for (const auto& p : points)
            EXPECT_EQ(p.y, 2);
    }
    // A step that can't advance is refused: zero as a division by zero, a negative one as an
    // argument out of range.
    EXPECT_THROW(GraphicsTools::DrawDottedCircle({}, 1, 0, 1, 1), tfw::DivideByZeroException);
    EXPECT_THROW(GraphicsTools::DrawDottedCircle({}, 1, -5, 1, 1), tfw::ArgumentOutOfRangeException);
}

TEST_F(GraphicsToolsTest, CreatingNeedsASceneObjectResource) {
    // This resource loads but is not a scene object, which tells a wrong kind apart from a missing
    // path. Both give the same exception type.
    online::PackagedResources::RegisterBuilt(u"Test/Text",
                                             [] { return std::make_shared<online::TextAsset>("x"); });
    EXPECT_THROW(GraphicsTools::ManualCreateObject(u"Test/Missing", "a", false), tfw::ArgumentException);
    EXPECT_THROW(GraphicsTools::ManualCreateObject(u"Test/Text", "a", false), tfw::ArgumentException);
    GraphicsTools::RegisterTemplates();
    host::SceneObject& made = GraphicsTools::ManualCreateObject(GraphicsTools::kDottedLine, "Mine", false);
    EXPECT_FALSE(made.KeptAcrossScenes());
    // Made with false as the last argument, the object goes with its scene, unlike the dotted
    // lines above.
    rig.Scene().ChangeScene();
    EXPECT_EQ(rig.Scene().Find("Mine"), nullptr);
    // Done last, as the calls above need the manager. Its absence is an invalid operation, not a
    // bad argument.
    online::Globals::Instance().MResourceManager = nullptr;
    EXPECT_THROW(GraphicsTools::ManualCreateObject(GraphicsTools::kDottedLine, "a", false),
                 tfw::InvalidOperationException);
}

}  // namespace
}  // namespace onlinetest
