/*
 * Checks the scene helpers against small object trees built in a fresh host::Scene, and the
 * picking helpers against a scripted physics. Tree lookups compare the addresses of the returned
 * objects, so two objects whose names differ only in case stay distinguishable. The transform test
 * is one long sequence in which a step starts from the state the previous one left, so its steps
 * can't be reordered freely. The picking helpers are reached through static calls that share one
 * installed physics and one list of hits, so their test installs FakePhysics first and takes it
 * out at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cmath>
#include <memory>

#include "core/Exception.h"
#include "host/HostError.h"
#include "host/Scene.h"
#include "online/resources/EngineAssets.h"
#include "online/resources/ObjectUtil.h"
#include "online/resources/SceneQueryUtil.h"

namespace onlinetest {
namespace {

using host::SceneObject;
using online::ObjectUtil;

std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (auto* o : objects)
        names.push_back(o->Name());
    return names;
}

// Root ─ Arm ─ Hand ─ Finger
//      └ arm ─ hand
struct Tree {
    // Must stay the first member: the references below are initialised in declaration order, each
    // from an object made through the one before it.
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
    // The search includes the object it starts from and ignores case when no depth is given.
    EXPECT_EQ(ObjectUtil::FindChildObject(t.root, "root"), &t.root);
    EXPECT_EQ(ObjectUtil::FindChildObject(t.root, "HAND"), &t.hand);
    EXPECT_EQ(ObjectUtil::FindChildObject(t.root, ""), nullptr);
    EXPECT_EQ(Names(ObjectUtil::FindChildObjects(t.root, "arm")), (std::vector<std::string>{"Arm", "arm"}));
    EXPECT_TRUE(ObjectUtil::FindChildObjects(t.root, "").empty());
    // With a depth, names compare with case.
    EXPECT_EQ(ObjectUtil::FindChildObject(t.root, "arm", 1), &t.arm2);
    // Both hands lie two levels below the root, so depth 1 finds neither of them.
    EXPECT_EQ(ObjectUtil::FindChildObject(t.root, "hand", 1), nullptr);
    EXPECT_EQ(Names(ObjectUtil::GetChildObjectsByDepth(t.root, 2)),
              (std::vector<std::string>{"Hand", "hand"}));
    // Depth counts from the object passed in, not from the scene's root, so 0 is that object
    // itself.
    EXPECT_EQ(Names(ObjectUtil::GetChildObjectsByDepth(t.arm, 0)), std::vector<std::string>{"Arm"});

    EXPECT_EQ(ObjectUtil::GetTransformDepth(t.root), 0u);
    EXPECT_EQ(ObjectUtil::GetTransformDepth(t.finger), 3u);
    EXPECT_EQ(ObjectUtil::GetTransRootPath(t.root), "Root");
    EXPECT_EQ(ObjectUtil::GetTransRootPath(t.hand), "Root/Arm/Hand");

    struct Case {
        const char* path;
        SceneObject* found;
    };
    // The first segment must be the root's name in lower case, while later segments match with
    // case: "root/Arm/Hand" and "root\arm\hand" reach different objects. Either slash separates,
    // and one at the start or end is ignored. "Root/Arm" finds nothing, so what GetTransRootPath
    // returns can't be passed back here unchanged.
    const std::vector<Case> cases = {
        {"root", &t.root},          {"/root/", &t.root},           {"Root", nullptr},
        {"root/Arm/Hand", &t.hand}, {"root\\arm\\hand", &t.hand2}, {"\\root/Arm/Hand/Finger/", &t.finger},
        {"Root/Arm", nullptr},      {"root/Leg", nullptr},         {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectUtil::GetTransFromRoot(t.root, c.path), c.found) << c.path;
}

TEST(ObjectUtilTest, SignsAndDestroyingChildren) {
    // Where the first vector's component is zero or more, the result is the size of the second's:
    // 1 with -2 gives 2, and 0 with -4 gives 4. Where it is negative, the second is negated: -1
    // with -3 gives 3, and -1 with 2 below gives -2. Negative zero counts as zero.
    EXPECT_EQ(ObjectUtil::KeepSign({1, -1, 0}, {-2, -3, -4}), (host::Vector3f{2, 3, 4}));
    EXPECT_EQ(ObjectUtil::KeepSign({-1, -0.0f, 5}, {2, -3, 4}), (host::Vector3f{-2, 3, 4}));
    Tree t;
    ObjectUtil::DestroyChildObjects(t.root);
    // No frame runs in between, so the children must have left the parent by the time the call
    // returns.
    EXPECT_EQ(t.root.ChildCount(), 0);
    EXPECT_EQ(t.scene.Find("Root"), &t.root);
}

// Compares axis by axis with a tolerance, since the rotation built from a square root leaves
// rounding errors that an exact comparison would reject.
void ExpectNear(const host::Vector3f& a, const host::Vector3f& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(ObjectUtilTest, AttachingKeepsOrResetsTheTransforms) {
    host::Scene scene;
    SceneObject& parent = scene.CreateObject("Parent");
    const float h = std::sqrt(0.5f);
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation({0, 0, h, h});  // a quarter turn about z
    parent.SetLocalScale({2, 2, 2});
    SceneObject& child = scene.CreateObject("Child");
    child.SetLocalPosition({1, 2, 3});
    child.SetLocalScale({3, 3, 3});

    ObjectUtil::AttachToParentAndKeepWorldTrans(parent, child);
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_EQ(scene.RootCount(), 1);
    // The world position survives, so the local one is worked back through the parent: (1, 2, 3)
    // less (10, 0, 0) is (-9, 2, 3), turned back a quarter it is (2, 9, 3), and halved for the
    // scale it is (1, 4.5, 1.5).
    ExpectNear(child.WorldPosition(), {1, 2, 3});
    ExpectNear(child.LocalPosition(), {1, 4.5f, 1.5f});
    EXPECT_NEAR(child.WorldRotation().w, 1, 1e-6);

    ObjectUtil::AttachToParentAndKeepLocalTrans(parent, child);
    ExpectNear(child.LocalPosition(), {1, 4.5f, 1.5f});
    ObjectUtil::AttachToParentAndResetLocalPosAndRotation(parent, child);
    EXPECT_EQ(child.LocalPosition(), (host::Vector3f{}));
    // The scale set before the first attach is still the local scale, though the parent scales by
    // 2; only the next call resets it.
    EXPECT_EQ(child.LocalScale(), (host::Vector3f{3, 3, 3}));
    ObjectUtil::AttachToParentAndResetLocalTrans(parent, child);
    EXPECT_EQ(child.LocalScale(), (host::Vector3f{1, 1, 1}));
    ObjectUtil::AttachToParent(parent, child, {1, 0, 0}, {});
    // The local (1, 0, 0) doubles to (2, 0, 0), turns to (0, 2, 0) and moves with the parent to
    // (10, 2, 0).
    ExpectNear(child.WorldPosition(), {10, 2, 0});
    // The child already hangs under the parent, so this would close a loop in the hierarchy.
    EXPECT_THROW(ObjectUtil::AttachToParent(child, parent, {}, {}), host::HostError);

    SceneObject& other = scene.CreateObject("Other");
    ObjectUtil::UnifyWorldTrans(child, other);
    ExpectNear(other.WorldPosition(), {10, 2, 0});
    // The second object takes the first one's placement. It has no parent, so its local rotation
    // is also its world rotation.
    EXPECT_EQ(other.LocalRotation(), child.WorldRotation());

    ObjectUtil::SetObjectLayer(parent, 8);
    EXPECT_EQ(parent.Layer(), 8);
    EXPECT_EQ(child.Layer(), 8);
    EXPECT_EQ(other.Layer(), 0);
}

TEST(ObjectUtilTest, MaxBoundsEncloseTheRenderersButParticles) {
    host::Scene scene;
    SceneObject& root = scene.CreateObject("Root");
    root.SetLocalPosition({4, 5, 6});
    // Without a renderer the result is an empty box at the object's position.
    auto bounds = ObjectUtil::GetMaxBounds(root);
    EXPECT_EQ(bounds.center, (host::Vector3f{4, 5, 6}));
    EXPECT_EQ(bounds.size, (host::Vector3f{}));

    auto& a = root.AddChild("a").AddComponent<online::Renderer>();
    a.boundsMin = {0, 0, 0};
    a.boundsMax = {1, 1, 1};
    auto& b = root.AddChild("b").AddChild("c").AddComponent<online::Renderer>();
    b.boundsMin = {-2, 0.5f, 0};
    b.boundsMax = {0, 3, 0.5f};
    auto& p = root.AddComponent<online::ParticleRenderer>();
    p.boundsMin = {-100, -100, -100};
    p.boundsMax = {100, 100, 100};
    // The box joins both renderers, the deeper one included: the lowest x is -2 and the highest y
    // is 3. The particles' box would stretch it to 100 each way, and the root's own position (4,
    // 5, 6) no longer counts.
    bounds = ObjectUtil::GetMaxBounds(root);
    EXPECT_EQ(bounds.Min(), (host::Vector3f{-2, 0, 0}));
    EXPECT_EQ(bounds.Max(), (host::Vector3f{1, 3, 1}));
}

// Casts that answer a fixed list of hits.
struct FakePhysics : online::SceneQueryUtil::Physics {
    std::vector<online::SceneQueryUtil::RaycastHit> hits;
    tfw::Vector3 camera{0, 0, -10};
    // Mutable because the const ScreenPointToRay records each ray it hands out.
    mutable std::vector<online::SceneQueryUtil::Ray> rays;
    online::SceneQueryUtil::Ray ScreenPointToRay(const tfw::Vector3& s) const override {
        rays.push_back({{s.x, s.y, camera.z}, {0, 0, 1}});
        return rays.back();
    }
    // Answers the first hit in the list, not the nearest, so the test can tell a plain cast from a
    // search by distance.
    bool Raycast(const online::SceneQueryUtil::Ray&, float,
                 online::SceneQueryUtil::RaycastHit& hit) const override {
        if (hits.empty()) return false;
        hit = hits.front();
        return true;
    }
    std::vector<online::SceneQueryUtil::RaycastHit> RaycastAll(const online::SceneQueryUtil::Ray&,
                                                               float) const override {
        return hits;
    }
    tfw::Vector3 CameraPosition() const override { return camera; }
    // Passes the depth through untouched, which lets the test see the one GetWorldPos chose: 10
    // for a camera at z -10.
    tfw::Vector3 ScreenToWorldPoint(const tfw::Vector3& s) const override {
        return {s.x / 100, s.y / 100, s.z};
    }
};

TEST(SceneQueryUtilTest, TaggedPicksTakeTheNearestAndListInCastOrder) {
    using online::SceneQueryUtil;
    host::Scene scene;
    SceneObject& far = scene.CreateObject("far");
    SceneObject& nearer = scene.CreateObject("near");
    SceneObject& plain = scene.CreateObject("plain");
    far.SetTag("Unit");
    nearer.SetTag("Unit");
    auto physics = std::make_shared<FakePhysics>();
    // The third value is the distance. The nearest hit, at 1, has no "Unit" tag, and one object is
    // hit twice.
    physics->hits = {
        {{}, {}, 5, {}, &far}, {{}, {}, 1, {}, &plain}, {{}, {}, 2, {}, &nearer}, {{}, {}, 7, {}, &far}};
    SceneQueryUtil::SetPhysics(physics);

    EXPECT_EQ(SceneQueryUtil::PickObject({3, 4}), &far);
    // Of the tagged hits at 5, 2 and 7 the one at 2 wins.
    EXPECT_EQ(SceneQueryUtil::PickObject({3, 4}, "Unit"), &nearer);
    ASSERT_EQ(SceneQueryUtil::HitInfoList().size(), 3u);
    EXPECT_EQ(SceneQueryUtil::HitInfoList().back().distance, 7);
    // Keeps the cast's order and the repeated object.
    EXPECT_EQ(SceneQueryUtil::PickObjects({3, 4}, "Unit"), (std::vector<SceneObject*>{&far, &nearer, &far}));
    EXPECT_EQ(SceneQueryUtil::PickObject({3, 4}, "Enemy"), nullptr);
    // A pick that finds nothing also empties the list the earlier pick left.
    EXPECT_TRUE(SceneQueryUtil::HitInfoList().empty());
    EXPECT_TRUE(SceneQueryUtil::PickObjects({3, 4}, "Enemy").empty());
    EXPECT_EQ(physics->rays.back().origin, (tfw::Vector3{3, 4, -10}));

    EXPECT_EQ(SceneQueryUtil::GetWorldPos({300, 400}), (tfw::Vector3{3, 4, 10}));
    physics->hits.clear();
    EXPECT_EQ(SceneQueryUtil::PickObject({0, 0}), nullptr);
    EXPECT_EQ(SceneQueryUtil::HitInfoComparer::Compare({{}, {}, 1, {}, nullptr}, {{}, {}, 1, {}, nullptr}),
              0);

    // The installed physics outlives the test, so it is removed here; a pick without one throws.
    SceneQueryUtil::SetPhysics(nullptr);
    EXPECT_THROW(SceneQueryUtil::PickObject({0, 0}), tfw::InvalidOperationException);
}

}  // namespace
}  // namespace onlinetest
