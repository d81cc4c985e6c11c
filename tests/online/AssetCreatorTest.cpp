/*
 * Checks how a finished asset is put together from a template, the manifest's records for a name,
 * and a map of dependencies that are already loaded. Each test builds its own fixture, calls
 * CreateAsset, and compares the result with the template to see what was replaced and that the
 * template stayed as it was. The name passed in selects the records, so one template can be run
 * against several manifest entries. The flag handed in by reference reports whether the result is
 * a copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Exception.h"
#include "online/config/XmlElement.h"
#include "online/resources/AssetCreator.h"
#include "online/resources/EngineAssets.h"
#include "online/resources/Manifest.h"

namespace onlinetest {
namespace {

using online::AnimationClip;
using online::GameObjectAsset;
using online::MaterialAsset;
using online::Renderer;
using online::TextureAsset;
using online::ResAssetBundle::AssetCreator;
using online::ResAssetBundle::Manifest;
using tfw::String;

// "hero" has a body with two materials and a head with three; "skin" is a material.
const char* kManifest =
    "<Packages><Package File=\"p\">"
    "<Asset File=\"hero\">"
    "<DependentMaterial Asset=\"m1\" MaterialIndex=\"3\" TransformPath=\"hero/body\"/>"
    "<DependentMaterial Asset=\"m2\" MaterialIndex=\"0\" TransformPath=\"/hero/head/\"/>"
    "<DependentMaterial Asset=\"absent\" MaterialIndex=\"1\" TransformPath=\"hero/body\"/>"
    "<DependentMaterial Asset=\"tex\" MaterialIndex=\"1\" TransformPath=\"hero\\head\"/>"
    "<DependentAnimation Asset=\"run\" AnimationName=\"run\" TransformPath=\"hero\"/>"
    "<DependentAnimation Asset=\"m1\" AnimationName=\"odd\" TransformPath=\"hero\"/>"
    "</Asset>"
    "<Asset File=\"skin\"><DependentTexture Asset=\"tex\" PropertyName=\"_MainTex\"/>"
    "<DependentTexture Asset=\"tex2\" PropertyName=\"_MainTex\"/>"
    "<DependentTexture Asset=\"m1\" PropertyName=\"_Bump\"/></Asset>"
    "<Asset File=\"m1\"/><Asset File=\"m2\"/><Asset File=\"absent\"/><Asset File=\"tex\"/><Asset "
    "File=\"tex2\"/>"
    "<Asset File=\"run\"/><Asset File=\"broken\"><DependentMaterial Asset=\"m1\" "
    "TransformPath=\"hero/nothing\"/>"
    "</Asset></Package></Packages>";

// Holds the parsed manifest, a scene object to use as template and one object for each dependency.
// Every asset is a separate instance, so comparing pointers shows exactly which one ended up in a
// slot.
struct Fixture {
    Manifest manifest;
    std::shared_ptr<GameObjectAsset> hero = std::make_shared<GameObjectAsset>(u"Hero");
    std::shared_ptr<MaterialAsset> old[5];
    std::shared_ptr<MaterialAsset> m1 = std::make_shared<MaterialAsset>(),
                                   m2 = std::make_shared<MaterialAsset>();
    std::shared_ptr<TextureAsset> tex = std::make_shared<TextureAsset>(),
                                  tex2 = std::make_shared<TextureAsset>();
    std::shared_ptr<AnimationClip> run = std::make_shared<AnimationClip>();
    AssetCreator::DependObjects depends;

    Fixture() {
        manifest.Load(online::XmlElement::Parse(kManifest));
        for (auto& m : old)
            m = std::make_shared<MaterialAsset>();
        // The animation sits on the root because the clip records have the path "hero". The root
        // is named "Hero", so the first part of a path need not match it in case.
        hero->Root().AddComponent<online::Animation>();
        hero->Root().AddChild("body").AddComponent<Renderer>().sharedMaterials = {old[0], old[1]};
        hero->Root().AddChild("head").AddComponent<Renderer>().sharedMaterials = {old[2], old[3], old[4]};
        // "absent" is listed in the manifest but left out here, which stands for a dependency that
        // could not be loaded.
        depends = {{u"m1", m1}, {u"m2", m2}, {u"tex", tex}, {u"tex2", tex2}, {u"run", run}};
    }
};

TEST(AssetCreatorTest, SceneObjectsGetTheirMaterialsAndClipsOnACopy) {
    Fixture f;
    bool cloned = false;
    auto made = std::dynamic_pointer_cast<GameObjectAsset>(
        AssetCreator::CreateAsset(u"hero", f.hero, f.depends, f.manifest, cloned));
    ASSERT_NE(made, nullptr);
    // The flag started as false, so the call itself must have set it.
    EXPECT_TRUE(cloned);
    EXPECT_NE(made, f.hero);
    EXPECT_EQ(made->Name(), u"Hero");
    EXPECT_EQ(made->Root().Name(), "Hero");

    // Slot 3 of two: slots 0 and 1 kept, 2 empty, 3 the new material; the absent one changed nothing.
    const auto& body = made->Root().FindChild("body")->GetComponent<Renderer>()->sharedMaterials;
    // The array grows just far enough for the highest index used: index 3 needs four slots.
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[0], f.old[0]);
    EXPECT_EQ(body[1], f.old[1]);
    EXPECT_EQ(body[2], nullptr);
    EXPECT_EQ(body[3], f.m1);
    // Slot 0 of three replaced; a texture in a material slot empties it.
    const auto& head = made->Root().FindChild("head")->GetComponent<Renderer>()->sharedMaterials;
    // Both records reach the head, although one path has slashes at its ends and the other uses a
    // backslash, so paths are unified before the lookup.
    ASSERT_EQ(head.size(), 3u);
    EXPECT_EQ(head[0], f.m2);
    EXPECT_EQ(head[1], nullptr);
    EXPECT_EQ(head[2], f.old[4]);
    const auto* animation = made->Root().GetComponent<online::Animation>();
    // A clip is stored under the record's AnimationName, not under the name of the asset.
    EXPECT_EQ(animation->GetClip(u"run"), f.run);
    EXPECT_EQ(animation->ClipCount(), 2u);  // "odd" is there, as none
    EXPECT_EQ(animation->GetClip(u"odd"), nullptr);
    // The template is untouched.
    EXPECT_EQ(f.hero->Root().FindChild("body")->GetComponent<Renderer>()->sharedMaterials.size(), 2u);
    // The copy needs components of its own; if it shared them with the template, the clips added
    // above would show up here.
    EXPECT_EQ(f.hero->Root().GetComponent<online::Animation>()->ClipCount(), 0u);
}

// The kind of the template decides what happens: materials and scene objects are copied, while
// textures, clips and texts are handed back as the same object.
TEST(AssetCreatorTest, MaterialsGetTexturesAndOtherKindsComeBackAsTheyAre) {
    Fixture f;
    bool cloned = false;
    auto skin = std::make_shared<MaterialAsset>();
    skin->SetName(u"Skin");
    auto made = std::dynamic_pointer_cast<MaterialAsset>(
        AssetCreator::CreateAsset(u"skin", skin, f.depends, f.manifest, cloned));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(cloned);
    EXPECT_NE(made, skin);
    EXPECT_EQ(made->Name(), u"Skin");
    EXPECT_EQ(made->GetTexture(u"_MainTex"), f.tex2);  // the second record on a property wins
    EXPECT_EQ(made->Textures().size(), 2u);            // "_Bump" set to none by a material entry
    // Were the textures set on the template itself, each later assembly would start from the
    // leftovers of this one.
    EXPECT_TRUE(skin->Textures().empty());

    // A scene object without records is still a copy.
    auto plain = std::make_shared<GameObjectAsset>(u"m1");
    // "m1" has no records in the manifest and the dependency map is empty, so the copy is due to
    // the kind of asset alone.
    EXPECT_NE(AssetCreator::CreateAsset(u"m1", plain, {}, f.manifest, cloned), plain);
    EXPECT_TRUE(cloned);

    // The flag is still true from the call above, so the first round also shows that it is set
    // back to false. The explicit casts give the list a single element type.
    for (std::shared_ptr<online::ResourceObject> other :
         {std::shared_ptr<online::ResourceObject>(f.tex), std::shared_ptr<online::ResourceObject>(f.run),
          std::shared_ptr<online::ResourceObject>(std::make_shared<online::TextAsset>("t"))}) {
        EXPECT_EQ(AssetCreator::CreateAsset(u"tex", other, f.depends, f.manifest, cloned), other);
        EXPECT_FALSE(cloned);
    }
}

// The flag starts as true so that a false afterwards must have been written by the call, even
// though it ended in an exception.
TEST(AssetCreatorTest, APathToNothingStopsWithAnErrorAndNoCopyHandedOut) {
    Fixture f;
    bool cloned = true;
    EXPECT_THROW(AssetCreator::CreateAsset(u"broken", f.hero, f.depends, f.manifest, cloned),
                 tfw::ArgumentException);
    EXPECT_FALSE(cloned);

    // A target without a renderer, and a negative slot.
    f.manifest.AddDependMatToAsset(u"m2", u"m1", u"hero", 0);
    // Set back to true, since the first call left it false and the check below would otherwise
    // prove nothing. The new record points at the root, which has an Animation but no Renderer.
    cloned = true;
    EXPECT_THROW(AssetCreator::CreateAsset(u"m2", f.hero, f.depends, f.manifest, cloned),
                 tfw::ArgumentException);
    EXPECT_FALSE(cloned);
    // The path leads to a node with a renderer and the material is available, so the slot number
    // -1 is the only reason to refuse.
    f.manifest.AddDependMatToAsset(u"tex2", u"m1", u"hero/body", -1);
    EXPECT_THROW(AssetCreator::CreateAsset(u"tex2", f.hero, f.depends, f.manifest, cloned),
                 tfw::ArgumentException);
}

}  // namespace
}  // namespace onlinetest
