#include "online/EZUIPlaceUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "online/LoadingInfoPublisher.h"

namespace onlinetest {
namespace {

using online::EZUIPlaceUtil;
using T = EZUIPlaceUtil::EPlaceType;

TEST(EZUIPlaceUtil, TheScaleIsTheSmallerScreenToDesignRatio) {
    host::Scene scene;
    auto& place = scene.CreateObject("ui").AddComponent<EZUIPlaceUtil>();
    struct Case {
        float w, h, r;
    };
    for (const Case& c : {Case{1920, 1080, 1.6875f}, Case{960, 640, 1}, Case{480, 800, 0.5f}, Case{2880, 1280, 2}}) {
        place.PlaceOnScreen(c.w, c.h);
        EXPECT_EQ(place.zoomRatio, c.r) << c.w << "x" << c.h;
        EXPECT_EQ(place.widthRatio, c.r);
        EXPECT_EQ(place.heightRatio, c.r);
        EXPECT_EQ(place.Object().LocalScale(), (host::Vector3f{c.r, c.r, 1}));
    }
    // Stretched across the width at the design proportion.
    place.place.type = T::StrethHorizontal;
    place.PlaceOnScreen(1920, 1080);
    EXPECT_EQ(place.Object().LocalScale(), (host::Vector3f{2, 1.6875f, 1}));
}

TEST(EZUIPlaceUtil, EachAnchorKeepsItsOffsetFromTheScreensEdge) {
    // A 1920 x 1280 screen (ratio 2), offset (10, 20), size (100, 50), a start at (7, 9, 3).
    struct Case {
        T type;
        float x, y;
    };
    const Case cases[] = {
        {T::LeftTop, 20 + 100 - 960, 640 - 50 - 40},
        {T::LeftBottom, 20 + 100 - 960, 50 + 40 - 640},
        {T::Bottom, 7, 50 + 40 - 640},
        {T::RightBottom, 960 - 120, 50 + 40 - 640},
        {T::RightTop, 960 - 120, 640 - 50 - 40},
        {T::BeyondLeftTop, -2 * (20 + 50) - 960, 640 - 50 - 40},  // the zoom scales the offset too
        {T::BeyongLeft, -2 * (20 + 50) - 960, 9},
        {T::BeyondRight, 20 + 100 + 960, 9},
        {T::BeyongBottom, 7, -(50 + 40) - 640},
        {T::BeyongRightBottom, 20 + 100 + 960, 50 + 40 - 640},
        {T::StrethHorizontal, 7, 50 + 40 - 640},
        {T::Left, 0, 0},
        {T::Right, 0, 0},
        {T::Top, 0, 0},
    };
    for (const Case& c : cases) {
        host::Scene scene;
        host::SceneObject& object = scene.CreateObject("ui");
        object.SetLocalPosition({7, 9, 3});
        auto& place = object.AddComponent<EZUIPlaceUtil>();
        place.size = {100, 50};
        place.place = {c.type, {10, 20}};
        place.PlaceOnScreen(1920, 1280);
        EXPECT_EQ(object.LocalPosition(), (host::Vector3f{c.x, c.y, 3})) << static_cast<int>(c.type);
        if (c.type == T::StrethHorizontal) {
            EXPECT_EQ(object.LocalScale(), (host::Vector3f{2, 2, 1}));  // 1920 / 960 wide
        }
    }
}

TEST(EZUIPlaceUtil, TheFirstRunPlacesOnceOnTheEnginesScreen) {
    host::EngineSettings s;
    s.width = 960;
    s.height = 640;
    host::Engine engine(std::move(s));
    host::ApplicationComponent app;
    engine.Attach(app);
    host::SceneObject& object = engine.Objects().CreateObject("ui");
    auto& place = object.AddComponent<EZUIPlaceUtil>();
    place.size = {100, 50};
    place.place = {T::LeftTop, {10, 20}};
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_EQ(object.LocalPosition(), (host::Vector3f{-420, 275, 0}));
    engine.SetResolution(1920, 1080, false);
    ASSERT_TRUE(engine.RunFrame());
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_EQ(object.LocalPosition(), (host::Vector3f{-420, 275, 0}));  // not moved again
}

TEST(LoadingInfoPublisher, PublishesItsFourEventsUnderLoading) {
    online::EventManager::UnsubscribeAll();
    std::vector<std::string> seen;
    std::vector<std::shared_ptr<online::ISubscriber>> subscribers;
    for (const char* key : {"loading:name", "loading:phase", "loading:progress", "loading:init_ok"}) {
        auto s = online::EventManager::Subscribe(key);
        const std::string k = key;
        s->Handler([&seen, k](online::Args& args) {
            std::string line = k;
            for (const auto& a : args)
                line += " " + a.ToText().ToUtf8();
            seen.push_back(line);
        });
        subscribers.push_back(s);
    }
    online::LoadingInfoPublisher loading;
    loading.NotifyLoadingName("tables");
    loading.NotifyPhase(2, 5);
    loading.NotifyProgress(0.25f);
    loading.NotifyInitOk();
    EXPECT_EQ(seen, (std::vector<std::string>{"loading:name tables", "loading:phase 2 5", "loading:progress 0.25",
                                              "loading:init_ok"}));
    online::EventManager::UnsubscribeAll();
}

}  // namespace
}  // namespace onlinetest
