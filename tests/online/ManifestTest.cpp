#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exception.h"
#include "online/config/XmlElement.h"
#include "online/resources/Manifest.h"

namespace onlinetest {
namespace {

using online::XmlElement;
using online::ResAssetBundle::Manifest;
using tfw::String;

XmlElement Xml(const std::string& text) {
    return XmlElement::Parse(String::FromUtf8(text));
}

std::vector<std::string> Utf8(const std::vector<String>& list) {
    std::vector<std::string> out;
    for (const String& s : list)
        out.push_back(s.ToUtf8());
    return out;
}

// Two packages, a scene object needing two materials (one listed twice), an animation and a
// texture of one material: the shapes every reader and writer path meets.
const char* kDocument =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Packages>\n"
    "\t<Package File=\"00001\" Version=\"3\" CreateTime=\"1234.5\">\n"
    "\t\t<Asset File=\"hero.prefab\" Version=\"2\" FromAsset=\"hero.fbx\">\n"
    "\t\t\t<DependentMaterial Asset=\"skin.mat\" MaterialIndex=\"1\" TransformPath=\"hero/body\"/>\n"
    "\t\t\t<DependentAnimation Asset=\"run.anim\" AnimationName=\"run\" TransformPath=\"hero\"/>\n"
    "\t\t\t<DependentMaterial Asset=\"skin.mat\" MaterialIndex=\"1\" TransformPath=\"hero/body\"/>\n"
    "\t\t\t<DependentMaterial Asset=\"skin.mat\" MaterialIndex=\"abc\"/>\n"
    "\t\t\t<Unknown Asset=\"x\"/>\n"
    "\t\t</Asset>\n"
    "\t\t<Asset File=\"skin.mat\">\n"
    "\t\t\t<DependentTexture Asset=\"skin.png\" PropertyName=\"_MainTex\"/>\n"
    "\t\t</Asset>\n"
    "\t</Package>\n"
    "\t<Package File=\"00002\" Version=\"1\">\n"
    "\t\t<Asset File=\"skin.png\" Version=\"1\"/>\n"
    "\t\t<Asset File=\"run.anim\" Version=\"1\"/>\n"
    "\t</Package>\n"
    "</Packages>\n";

TEST(ManifestTest, ReadsRecordsWithDefaultsAndDropsEqualDependencies) {
    Manifest m;
    m.Load(Xml(kDocument));
    EXPECT_EQ(Utf8(m.GetAllPackageFiles()), (std::vector<std::string>{"00001", "00002"}));
    EXPECT_EQ(m.GetPackageVersion(u"00001"), 3);
    EXPECT_EQ(m.GetPackageVersion(u"00002"), 1);
    EXPECT_EQ(Utf8(m.GetAllAssetFileInPackage(u"00002")), (std::vector<std::string>{"skin.png", "run.anim"}));
    EXPECT_TRUE(m.GetAllAssetFileInPackage(u"00009").empty());
    EXPECT_THROW(m.GetPackageVersion(u"00009"), tfw::KeyNotFoundException);

    String package;
    int32_t version = -1;
    double created = -1;
    ASSERT_TRUE(m.GetAssetPackage(u"hero.prefab", package, version, created));
    EXPECT_EQ(package, u"00001");
    EXPECT_EQ(version, 3);
    EXPECT_EQ(created, 1234.5);
    EXPECT_FALSE(m.GetAssetPackage(u"nothing", package, version, created));
    EXPECT_EQ(package, u"");
    EXPECT_EQ(version, 0);
    EXPECT_EQ(created, 0);

    // The repeated material is one record; "abc" reads as slot 0 and a missing path as empty.
    EXPECT_EQ(m.GetAssetDependMatCount(u"hero.prefab"), 2);
    EXPECT_EQ(m.GetAssetDependAnimCount(u"hero.prefab"), 1);
    EXPECT_EQ(m.GetAssetDependTexCount(u"hero.prefab"), 0);
    EXPECT_EQ(m.GetAssetDependTexCount(u"skin.mat"), 1);
    EXPECT_EQ(m.GetAssetDependMatCount(u"nothing"), 0);
    String asset, path;
    int32_t slot = -1;
    ASSERT_TRUE(m.GetAssetDependMatByIndex(u"hero.prefab", 1, asset, slot, path));
    EXPECT_EQ(asset, u"skin.mat");
    EXPECT_EQ(slot, 0);
    EXPECT_TRUE(path.IsNullOrEmpty() && !path.IsNull());

    String name, from;
    for (int32_t bad : {-1, 1}) {
        asset = u"x";
        name = u"x";
        path = u"x";
        EXPECT_FALSE(m.GetAssetDependAnimByIndex(u"hero.prefab", bad, asset, name, path)) << bad;
        EXPECT_EQ(asset, u"");
        EXPECT_EQ(name, u"");
        EXPECT_EQ(path, u"");
    }
    ASSERT_TRUE(m.GetAssetDependAnim(u"hero.prefab", u"run.anim", asset, name, path));
    EXPECT_EQ(name, u"run");
    ASSERT_TRUE(m.GetFromAssetFlag(u"hero.prefab", from));
    EXPECT_EQ(from, u"hero.fbx");
    ASSERT_TRUE(m.GetFromAssetFlag(u"skin.mat", from));
    EXPECT_EQ(from, u"");
    EXPECT_FALSE(m.GetFromAssetFlag(u"nothing", from));
}

TEST(ManifestTest, WritesTheExactTextAndReadsItBackStable) {
    Manifest m;
    m.Load(Xml(kDocument));
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Packages>\n"
        "\t<Package File=\"00001\" Version=\"3\" CreateTime=\"1234.5\">\n"
        "\t\t<Asset File=\"hero.prefab\" Version=\"2\" FromAsset=\"hero.fbx\">\n"
        "\t\t\t<DependentMaterial Asset=\"skin.mat\" MaterialIndex=\"1\" TransformPath=\"hero/body\"/>\n"
        "\t\t\t<DependentMaterial Asset=\"skin.mat\" MaterialIndex=\"0\" TransformPath=\"\"/>\n"
        "\t\t\t<DependentAnimation Asset=\"run.anim\" AnimationName=\"run\" TransformPath=\"hero\"/>\n"
        "\t\t</Asset>\n"
        "\n"
        "\t\t<Asset File=\"skin.mat\" Version=\"0\" FromAsset=\"\">\n"
        "\t\t\t<DependentTexture Asset=\"skin.png\" PropertyName=\"_MainTex\"/>\n"
        "\t\t</Asset>\n"
        "\n"
        "\t</Package>\n"
        "\n"
        "\t<Package File=\"00002\" Version=\"1\" CreateTime=\"0\">\n"
        "\t\t<Asset File=\"skin.png\" Version=\"1\" FromAsset=\"\">\n"
        "\t\t</Asset>\n"
        "\n"
        "\t\t<Asset File=\"run.anim\" Version=\"1\" FromAsset=\"\">\n"
        "\t\t</Asset>\n"
        "\n"
        "\t</Package>\n"
        "\n"
        "</Packages>\n";
    const std::string written = m.ToXMLString().ToUtf8();
    EXPECT_EQ(written, expected);

    Manifest again;
    again.Load(Xml(written));
    EXPECT_EQ(again.ToXMLString().ToUtf8(), expected);

    EXPECT_EQ(Manifest().ToXMLString().ToUtf8(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Packages>\n</Packages>\n");
    EXPECT_EQ(Manifest::DependentTexture(u"a", u"b").ToXMLString(),
              u"<DependentTexture Asset=\"a\" PropertyName=\"b\"/>");
}

TEST(ManifestTest, RefusesBadDocumentsWholeNamingTheCulprit) {
    struct Case {
        const char* what;
        std::string body;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"package twice", "<Package File=\"p\"/><Package File=\"p\"><Asset File=\"other\"/></Package>", "p"},
        {"asset twice in one package", "<Package File=\"p\"><Asset File=\"a\"/><Asset File=\"a\"/></Package>",
         "a"},
        {"asset in two packages",
         "<Package File=\"00002\"><Asset File=\"a\"/></Package><Package File=\"00001\"><Asset "
         "File=\"a\"/></Package>",
         "a"},
        {"missing dependency",
         "<Package File=\"p\"><Asset File=\"a\"><DependentTexture Asset=\"gone.png\"/></Asset></Package>",
         "gone.png"},
        {"self cycle",
         "<Package File=\"p\"><Asset File=\"a\"><DependentMaterial Asset=\"a\"/></Asset></Package>", "a"},
        {"long cycle",
         "<Package File=\"p\"><Asset File=\"a\"><DependentMaterial Asset=\"b\"/></Asset>"
         "<Asset File=\"b\"><DependentAnimation Asset=\"c\"/></Asset></Package>"
         "<Package File=\"q\"><Asset File=\"c\"><DependentTexture Asset=\"a\"/></Asset></Package>",
         "a"},
        // Texts the writer would put out raw and then could not read again (or would read as
        // something else): quotes and angle brackets the second unescaping makes, escaped white
        // space. A lone "&" and an apostrophe write back as they are.
        {"angle bracket", "<Package File=\"a&amp;lt;b\"/>", "a<b"},
        {"quote", "<Package File=\"p\"><Asset File=\"a\" FromAsset=\"say &amp;quot;hi\"/></Package>",
         "say \"hi"},
        {"escape kept",
         "<Package File=\"p\"><Asset File=\"a\"><DependentTexture Asset=\"t\" "
         "PropertyName=\"&amp;amp;lt;\"/></Asset><Asset File=\"t\"/></Package>",
         "&lt;"},
        {"escaped tab", "<Package File=\"p\"><Asset File=\"a&#9;b\"/></Package>", "a\tb"},
    };
    for (const Case& c : cases) {
        Manifest m;
        m.Load(Xml("<Packages><Package File=\"kept\"><Asset File=\"k\"/></Package></Packages>"));
        const std::string before = m.ToXMLString().ToUtf8();
        try {
            m.Load(Xml("<Packages>" + c.body + "</Packages>"));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const tfw::FormatException& e) {
            const std::string message = e.Message().ToUtf8();
            EXPECT_NE(message.find(std::string(": ") + c.named), std::string::npos)
                << c.what << ": " << message;
        }
        EXPECT_EQ(m.ToXMLString().ToUtf8(), before) << c.what;
    }

    // A diamond shares a dependency without a cycle; a dependency may sit in a package loaded earlier.
    Manifest m;
    m.Load(Xml("<Packages><Package File=\"base\"><Asset File=\"t.png\"/></Package></Packages>"));
    m.Load(
        Xml("<Packages><Package File=\"p\"><Asset File=\"a\"><DependentMaterial Asset=\"b\"/>"
            "<DependentMaterial Asset=\"c\"/></Asset><Asset File=\"b\"><DependentTexture "
            "Asset=\"t.png\"/></Asset>"
            "<Asset File=\"c\"><DependentTexture Asset=\"t.png\"/></Asset></Package></Packages>"));
    EXPECT_EQ(Utf8(m.GetAllPackageFiles()), (std::vector<std::string>{"base", "p"}));

    Manifest plain;
    plain.Load(Xml("<Packages><Package File=\"R&amp;D's\"/></Packages>"));
    Manifest back;
    back.Load(Xml(plain.ToXMLString().ToUtf8()));
    EXPECT_EQ(Utf8(back.GetAllPackageFiles()), std::vector<std::string>{"R&D's"});
}

TEST(ManifestTest, IgnoresOtherRootsAndKeepsPackagesLoadedBefore) {
    Manifest m;
    m.Load(Xml("<Other><Package File=\"p\"/></Other>"));
    m.Load(Xml("<Packages/>"));
    EXPECT_TRUE(m.GetAllPackageFiles().empty());
    m.Load(Xml("<Packages><Package File=\"p\" Version=\"1\"><Asset File=\"a\"/></Package></Packages>"));
    m.Load(
        Xml("<Packages><Package File=\"p\" Version=\"9\"><Asset File=\"b\"/></Package>"
            "<Package File=\"q\"/></Packages>"));
    EXPECT_EQ(Utf8(m.GetAllPackageFiles()), (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(m.GetPackageVersion(u"p"), 1);
    EXPECT_FALSE(m.HasAsset(u"b"));
}

TEST(ManifestTest, DependentTypeLooksAtTexturesThenAnimationsThenMaterials) {
    Manifest m;
    m.Load(Xml(
        "<Packages><Package File=\"p\"><Asset File=\"a\">"
        "<DependentMaterial Asset=\"x\"/><DependentAnimation Asset=\"y\"/><DependentMaterial Asset=\"y\"/>"
        "<DependentTexture Asset=\"x\"/></Asset><Asset File=\"x\"/><Asset "
        "File=\"y\"/></Package></Packages>"));
    String type = u"stale";
    ASSERT_TRUE(m.GetDependentType(u"a", u"x", type));
    EXPECT_EQ(type, u"DependentTexture");
    ASSERT_TRUE(m.GetDependentType(u"a", u"y", type));
    EXPECT_EQ(type, u"DependentAnimation");
    EXPECT_FALSE(m.GetDependentType(u"a", u"z", type));
    EXPECT_EQ(type, u"");
    EXPECT_FALSE(m.GetDependentType(u"none", u"x", type));
}

TEST(ManifestTest, EditingBuildsPackagesWithTheNextNumber) {
    Manifest m;
    EXPECT_EQ(m.CreateNewPackage(10.25), u"00001");
    m.Load(Xml("<Packages><Package File=\"00004\"/><Package File=\"abc\"/></Packages>"));
    EXPECT_EQ(m.CreateNewPackage(0), u"00005");
    m.Load(Xml("<Packages><Package File=\"123455\"/></Packages>"));
    EXPECT_EQ(m.CreateNewPackage(0), u"123456");

    EXPECT_TRUE(m.AddAssetToPackage(u"a", 2, u"src", u"00001"));
    EXPECT_FALSE(m.AddAssetToPackage(u"a", 3, u"", u"00005"));  // another package holds it
    EXPECT_FALSE(m.AddAssetToPackage(u"b", 1, u"", u"missing"));
    EXPECT_TRUE(m.GetAllAssetFileInPackage(u"00005").empty());
    EXPECT_TRUE(m.AddDependMatToAsset(u"a", u"m", u"root/x", 2));
    EXPECT_TRUE(m.AddDependMatToAsset(u"a", u"m", u"root/x", 2));
    EXPECT_TRUE(m.AddDependMatToAsset(u"a", u"m", u"root/x", 3));
    EXPECT_TRUE(m.AddDependTexToAsset(u"a", u"t", u"_MainTex"));
    EXPECT_TRUE(m.AddDependAnimToAsset(u"a", u"c", u"walk", u"root"));
    EXPECT_FALSE(m.AddDependTexToAsset(u"nothing", u"t", u"_MainTex"));
    EXPECT_EQ(m.GetAssetDependMatCount(u"a"), 2);

    EXPECT_TRUE(m.UpdatePackageVersion(u"00001", 4));
    EXPECT_TRUE(m.UpdatePackageVersion(u"00001", 4));
    EXPECT_TRUE(m.UpdatePackageVersion(u"00001", 1));
    EXPECT_EQ(m.GetPackageVersion(u"00001"), 4);
    EXPECT_FALSE(m.UpdatePackageVersion(u"missing", 1));

    const std::string head =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Packages>\n"
        "\t<Package File=\"00001\" Version=\"4\" CreateTime=\"10.25\">\n"
        "\t\t<Asset File=\"a\" Version=\"2\" FromAsset=\"src\">\n"
        "\t\t\t<DependentTexture Asset=\"t\" PropertyName=\"_MainTex\"/>\n"
        "\t\t\t<DependentMaterial Asset=\"m\" MaterialIndex=\"2\" TransformPath=\"root/x\"/>\n"
        "\t\t\t<DependentMaterial Asset=\"m\" MaterialIndex=\"3\" TransformPath=\"root/x\"/>\n"
        "\t\t\t<DependentAnimation Asset=\"c\" AnimationName=\"walk\" TransformPath=\"root\"/>\n";
    EXPECT_EQ(m.ToXMLString().ToUtf8().substr(0, head.size()), head);

    EXPECT_TRUE(m.RemovePackage(u"00001"));
    EXPECT_FALSE(m.RemovePackage(u"00001"));
    EXPECT_FALSE(m.HasAsset(u"a"));
    EXPECT_EQ(Utf8(m.GetAllPackageFiles()),
              (std::vector<std::string>{"00004", "abc", "00005", "123455", "123456"}));
}

}  // namespace
}  // namespace onlinetest
