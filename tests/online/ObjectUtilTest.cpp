#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Scene.h"
#include "online/resources/ObjectUtil.h"

namespace onlinetest {
namespace {

using host::SceneObject;
using online::ObjectUtil;

std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (auto* o : objects) names.push_back(o->Name());
    return names;
}

// Root ─ Arm ─ Hand ─ Finger
//      └ arm ─ hand
struct Tree {
    host::Scene scene;
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& arm = root.AddChild("Arm");
    SceneObject& hand = arm.AddChild("Hand");
    SceneObject& finger = hand.AddChild("Finger");
    SceneObject& arm2 = root.AddChild("arm");
    SceneObject& hand2 = arm2.AddChild("hand");
};

TEST(ObjectUtilTest, FindsByNameDepthAndPath) {
    Tree t;
    EXPECT_EQ(ObjectUtil::FindChildObject(t.root, "root"), &t.root);
    EXPECT_EQ(ObjectUtil::FindChildObject(t.root, "HAND"), &t.hand);
    EXPECT_EQ(ObjectUtil::FindChildObject(t.root, ""), nullptr);
    EXPECT_EQ(Names(ObjectUtil::FindChildObjects(t.root, "arm")), (std::vector<std::string>{"Arm", "arm"}));
    EXPECT_TRUE(ObjectUtil::FindChildObjects(t.root, "").empty());
    // With a depth, names compare with case.
    EXPECT_EQ(ObjectUtil::FindChildObject(t.root, "arm", 1), &t.arm2);
    EXPECT_EQ(ObjectUtil::FindChildObject(t.root, "hand", 1), nullptr);
    EXPECT_EQ(Names(ObjectUtil::GetChildObjectsByDepth(t.root, 2)), (std::vector<std::string>{"Hand", "hand"}));
    EXPECT_EQ(Names(ObjectUtil::GetChildObjectsByDepth(t.arm, 0)), std::vector<std::string>{"Arm"});

    EXPECT_EQ(ObjectUtil::GetTransformDepth(t.root), 0u);
    EXPECT_EQ(ObjectUtil::GetTransformDepth(t.finger), 3u);
    EXPECT_EQ(ObjectUtil::GetTransRootPath(t.root), "Root");
    EXPECT_EQ(ObjectUtil::GetTransRootPath(t.hand), "Root/Arm/Hand");

    struct Case {
        const char* path;
        SceneObject* found;
    };
    const std::vector<Case> cases = {
        {"root", &t.root},       {"/root/", &t.root},           {"Root", nullptr},
        {"root/Arm/Hand", &t.hand}, {"root\\arm\\hand", &t.hand2}, {"\\root/Arm/Hand/Finger/", &t.finger},
        {"Root/Arm", nullptr},   {"root/Leg", nullptr},          {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(ObjectUtil::GetTransFromRoot(t.root, c.path), c.found) << c.path;
}

TEST(ObjectUtilTest, SignsAndDestroyingChildren) {
    EXPECT_EQ(ObjectUtil::KeepSign({1, -1, 0}, {-2, -3, -4}), (host::Vector3f{2, 3, 4}));
    EXPECT_EQ(ObjectUtil::KeepSign({-1, -0.0f, 5}, {2, -3, 4}), (host::Vector3f{-2, 3, 4}));
    Tree t;
    ObjectUtil::DestroyChildObjects(t.root);
    EXPECT_EQ(t.root.ChildCount(), 0);
    EXPECT_EQ(t.scene.Find("Root"), &t.root);
}

}  // namespace
}  // namespace onlinetest
