/*
 * Takes archive loaders, and the asset loaders built on top of them, through creation, start,
 * completion and release. Most tests put a fake web under the loader manager, call Update so that
 * waiting loaders make their requests, complete those requests by hand and then look at counts,
 * results and unload flags. The managers keep their state in statics, so the fixtures have to
 * empty them between tests. The last fixture uses the engine's own requests instead, with real
 * files in a temporary folder, and calls Update until the loader is done.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveFakes.h"
#include "ShellFixture.h"
#include "online/Debug.h"
#include "online/config/XmlElement.h"
#include "online/resources/AssetLoader.h"
#include "online/resources/AssetProcessor.h"
#include "online/resources/EngineAssets.h"
#include "online/resources/Manifest.h"
#include "online/resources/WwwLoader.h"

namespace onlinetest {
namespace {

using online::AssertExpeption;
using online::XmlElement;
using online::ResAssetBundle::AssetLoader;
using online::ResAssetBundle::AssetLoaderManager;
using online::ResAssetBundle::Manifest;
using online::ResAssetBundle::WwwLoader;
using online::ResAssetBundle::WwwLoaderManager;

// The order of clean-up matters. The destructor's body runs before the members are destroyed, so
// asset loaders give back their archive loaders while the pool still exists, and only then does
// the scope reset the pool.
class AssetLoaderTest : public ::testing::Test {
protected:
    ~AssetLoaderTest() override { AssetLoaderManager::DestroyAllLoaders(); }
    FakeWebScope scope;
    // Has to be declared after the scope, because members are initialised in the order of
    // declaration. The loader manager was given ownership of the fake, so a test that resets the
    // pool or installs another one must not use this reference afterwards.
    FakeWeb& web = *scope.web;
};

// Archive loaders are shared and counted: each CreateLoader for a path adds a reference, and each
// has to be matched by one DestroyLoader.
TEST_F(AssetLoaderTest, OnePathIsOneLoaderUntilItsLastReference) {
    auto a = WwwLoaderManager::CreateLoader(u"Pack", 1, true);
    auto b = WwwLoaderManager::CreateLoader(u"pack", 7, false);  // version and flag ignored
    ASSERT_EQ(a, b);
    EXPECT_EQ(a->RefCount(), 2);
    EXPECT_EQ(a->Version(), 1);
    EXPECT_TRUE(a->UseCache());

    // The request is only made once the loader starts, so without this Update the lookup on the
    // next line would return null.
    WwwLoaderManager::Update();
    web.For("pack_1.assetbundle")->Succeed();
    // The count goes from 2 to 1, so the loader stays in the pool and its archive stays loaded;
    // the second release below removes it.
    WwwLoaderManager::DestroyLoader(a);
    EXPECT_EQ(WwwLoaderManager::LiveCount(), 1u);
    EXPECT_EQ(WwwLoaderManager::StartedCount(), 1u);
    WwwLoaderManager::DestroyLoader(b);
    EXPECT_EQ(WwwLoaderManager::LiveCount(), 0u);
    EXPECT_EQ(WwwLoaderManager::StartedCount(), 0u);
    // A successful archive is unloaded keeping what was taken from it.
    EXPECT_EQ(web.For("pack_1.assetbundle")->archive->unloads, std::vector<bool>{false});

    // A newer loader of the path is not touched by a stale extra release of the old one.
    auto fresh = WwwLoaderManager::CreateLoader(u"pack", 2, true);
    // The old loader has the same path as the fresh one, so a release that went by path alone
    // would take the fresh loader's only reference.
    EXPECT_THROW(WwwLoaderManager::DestroyLoader(a), AssertExpeption);
    EXPECT_EQ(fresh->RefCount(), 1);
    EXPECT_EQ(WwwLoaderManager::LiveCount(), 1u);
    // Null is accepted and ignored, so callers need no check of their own.
    WwwLoaderManager::DestroyLoader(nullptr);
    WwwLoaderManager::DestroyLoader(fresh);
}

TEST_F(AssetLoaderTest, KeysAndUrlsAreUnifiedPaths) {
    struct Case {
        const char* base;
        const char* path;
        const char* key;
    };
    // Path and base are lower-cased, backslashes turn into slashes and slashes at the end go. An
    // empty path leaves the base alone, with no slash added.
    const std::vector<Case> cases = {
        {nullptr, "Pack\\00001", "pack/00001"},
        {"HTTP://Host/Assets\\", "Sub\\00002/", "http://host/assets/sub/00002"},
        {"http://h/a", "", "http://h/a"},
    };
    for (const Case& c : cases) {
        WwwLoaderManager::Reset();
        auto owned = std::make_unique<FakeWeb>();
        // The reference is taken before the pointer is moved away; moving a unique_ptr leaves the
        // object where it is.
        FakeWeb& w = *owned;
        WwwLoaderManager::SetWeb(std::move(owned));
        if (c.base) WwwLoaderManager::SetBasePath(String(c.base));
        auto loader = WwwLoaderManager::CreateLoader(String(c.path), 4, false);
        EXPECT_EQ(loader->AssetPath().ToUtf8(), c.key) << c.path;
        loader->Start();
        EXPECT_EQ(w.Urls(), std::vector<std::string>{std::string(c.key) + "_4.assetbundle"}) << c.path;
        // The loader was created without the cache flag, so the version shows up in the URL only
        // and the request itself is a plain one.
        EXPECT_EQ(w.requests.at(0)->version, -1);
        WwwLoaderManager::DestroyLoader(loader);
    }
}

// Starting version 3 also asks for version 2 when the cache holds it, so that the old archive can
// be unloaded.
TEST_F(AssetLoaderTest, CachedDownloadsDropThePreviousVersion) {
    web.cached = {{"p_2.assetbundle", 2}, {"q_0.assetbundle", 0}};
    auto v3 = WwwLoaderManager::CreateLoader(u"p", 3, true);
    v3->Start();
    v3->Start();  // once only
    // The new version is requested first and the previous one second. The second Start adds
    // nothing to the list.
    ASSERT_EQ(web.Urls(), (std::vector<std::string>{"p_3.assetbundle", "p_2.assetbundle"}));
    EXPECT_EQ(web.requests[0]->version, 3);
    EXPECT_EQ(web.requests[1]->archive->unloads, std::vector<bool>{});  // not complete: nothing to unload

    // A previous version that the cache answers at once is unloaded with its objects.
    struct Instant : FakeWeb {
        // Completes the request before handing it back, as a cache would that already has the
        // archive, so the loader finds it done within the same Start.
        std::shared_ptr<ArchiveRequest> LoadFromCacheOrDownload(const String& url, int32_t v) override {
            auto r = Make(url, v);
            r->Succeed();
            return r;
        }
    };
    WwwLoaderManager::Reset();
    auto owned = std::make_unique<Instant>();
    Instant& instant = *owned;
    instant.cached = {{"p_2.assetbundle", 2}};
    WwwLoaderManager::SetWeb(std::move(owned));
    auto again = WwwLoaderManager::CreateLoader(u"p", 3, true);
    again->Start();
    EXPECT_EQ(instant.For("p_2.assetbundle")->archive->unloads, std::vector<bool>{true});

    // Version 0 looks for no previous one; without the engine's cache the request is plain.
    auto zero = WwwLoaderManager::CreateLoader(u"q", 0, true);
    zero->Start();
    EXPECT_EQ(instant.Urls().back(), "q_0.assetbundle");
    // Whether the cache is used is settled by more than the caller's flag: the engine's caching
    // has to be on as well.
    instant.caching = false;
    auto plain = WwwLoaderManager::CreateLoader(u"r", 5, true);
    EXPECT_FALSE(plain->UseCache());
    // Now the engine caches but the manager's own switch is off, which shows that either of the
    // two is enough to turn caching off.
    WwwLoaderManager::SetEnableCache(false);
    instant.caching = true;
    EXPECT_FALSE(WwwLoaderManager::CreateLoader(u"s", 5, true)->UseCache());
}

// At most ten loaders run at a time by default, so of these twelve two have to wait.
TEST_F(AssetLoaderTest, UpdateKeepsTheLimitAndPausing) {
    std::vector<std::shared_ptr<WwwLoader>> loaders;
    for (int i = 0; i < 12; ++i) {
        loaders.push_back(
            WwwLoaderManager::CreateLoader(String(("a" + std::to_string(i)).c_str()), 0, false));
    }
    WwwLoaderManager::Update();
    EXPECT_EQ(WwwLoaderManager::StartedCount(), 10u);
    EXPECT_EQ(WwwLoaderManager::PendingCount(), 2u);
    // Nothing has finished since the last call, so no place is free and the two stay pending.
    WwwLoaderManager::Update();
    EXPECT_EQ(WwwLoaderManager::StartedCount(), 10u);

    web.For("a3_0.assetbundle")->Succeed();
    web.For("a7_0.assetbundle")->Fail("404");
    // Pausing holds back new starts only. The two finished loaders are still moved out of the
    // running ones, which frees their places.
    WwwLoaderManager::SetPaused(true);
    WwwLoaderManager::Update();
    EXPECT_EQ(WwwLoaderManager::FinishedCount(), 2u);
    EXPECT_EQ(WwwLoaderManager::PendingCount(), 2u);
    WwwLoaderManager::SetPaused(false);
    WwwLoaderManager::Update();
    // Eight loaders were still running and the two waiting ones joined them, so the count is back
    // at ten. Failed and successful loaders both free a place.
    EXPECT_EQ(WwwLoaderManager::StartedCount(), 10u);
    EXPECT_EQ(WwwLoaderManager::PendingCount(), 0u);
    EXPECT_EQ(web.Urls().back(), "a11_0.assetbundle");
    EXPECT_TRUE(loaders[7]->IsDone());
    EXPECT_FALSE(loaders[7]->Success());
    EXPECT_EQ(loaders[7]->Error(), u"404");

    // A pending loader destroyed before it starts never requests anything.
    auto late = WwwLoaderManager::CreateLoader(u"late", 0, false);
    // A limit of zero keeps the new loader waiting, so that it can be destroyed before it ever
    // starts. The limit is then raised, so a start would be possible if the loader were still
    // queued.
    WwwLoaderManager::SetMaxRunLoaderNumber(0);
    WwwLoaderManager::Update();
    WwwLoaderManager::DestroyLoader(late);
    WwwLoaderManager::SetMaxRunLoaderNumber(100);
    WwwLoaderManager::Update();
    EXPECT_EQ(web.For("late_0.assetbundle"), nullptr);
    EXPECT_EQ(WwwLoaderManager::PendingCount(), 0u);

    // A failed download is retried by a new loader once the old one is given back.
    WwwLoaderManager::DestroyLoader(loaders[7]);
    auto retry = WwwLoaderManager::CreateLoader(u"a7", 0, false);
    WwwLoaderManager::Update();
    auto second = web.For("a7_0.assetbundle");
    ASSERT_NE(second, nullptr);
    // The lookup returns the latest request for the URL. The failed one is done, so an unfinished
    // one must be new.
    EXPECT_FALSE(second->done);
    second->Succeed();
    // There is no Update in between: the loader asks its request for the state each time.
    EXPECT_TRUE(retry->Success());
}

// A scene object needing a material, which needs a texture; the object and the texture share a
// package, the material has its own.
const char* kLoaderManifest =
    "<Packages>"
    "<Package File=\"00001\" Version=\"2\"><Asset File=\"hero\">"
    "<DependentMaterial Asset=\"skin.mat\" MaterialIndex=\"0\" TransformPath=\"hero\"/></Asset>"
    "<Asset File=\"skin.png\"/></Package>"
    "<Package File=\"00002\" Version=\"1\"><Asset File=\"skin.mat\">"
    "<DependentTexture Asset=\"skin.png\" PropertyName=\"_MainTex\"/></Asset></Package>"
    "</Packages>";

// The loaders form a chain: the object depends on the material, which depends on the texture.
// Nothing can be assembled before both archives are in, and the assembly then runs from the
// texture up to the object.
TEST_F(AssetLoaderTest, AnAssetLoadsOnceEveryArchiveIsInAndIsAssembled) {
    Manifest manifest;
    manifest.Load(XmlElement::Parse(kLoaderManifest));
    auto hero = AssetLoaderManager::CreateLoader(u"hero", &manifest);
    // A second call for the same asset hands out the same loader and does not build the chain
    // again.
    EXPECT_EQ(AssetLoaderManager::CreateLoader(u"hero", &manifest), hero);
    ASSERT_EQ(hero->DependLoaders().size(), 1u);
    EXPECT_EQ(hero->DependLoaders()[0].second->DependLoaders()[0].first, u"skin.png");
    // The object and the texture share one archive loader.
    EXPECT_EQ(hero->Loader()->RefCount(), 2);
    EXPECT_EQ(hero->Progress(), 0.0f);
    // Asking too early gives null and does no lasting harm: the same loader delivers its object
    // further down.
    EXPECT_EQ(hero->Load(), nullptr);

    WwwLoaderManager::Update();
    auto pack1 = web.For("00001_2.assetbundle");
    auto pack2 = web.For("00002_1.assetbundle");
    ASSERT_TRUE(pack1 && pack2);
    auto templ = std::make_shared<online::GameObjectAsset>(u"hero");
    // The renderer starts with no material slots, so slot 0 has to be created by the assembly.
    templ->Root().AddComponent<online::Renderer>();
    auto texture = std::make_shared<online::TextureAsset>();
    auto material = std::make_shared<online::MaterialAsset>();
    pack1->archive->assets = {{"hero", templ}, {"skin.png", texture}};
    pack2->archive->assets = {{"skin.mat", material}};

    // The material's archive fails while the object's own succeeds, so the error has to come up
    // through the chain. The fake sets progress to 1 on failure too, yet the total must stay below
    // 1 while something is missing.
    pack2->Fail("timed out");
    pack1->Succeed();
    EXPECT_LT(hero->Progress(), 1.0f);
    EXPECT_EQ(hero->Error(), u"timed out");
    EXPECT_EQ(hero->Load(), nullptr);

    // Clearing the error turns the failed request into a successful one, since it is already
    // marked done. The earlier null from Load must not have been kept as the result.
    pack2->error = String();
    EXPECT_TRUE(hero->IsDone());
    auto made = std::dynamic_pointer_cast<online::GameObjectAsset>(hero->Load());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, templ);
    EXPECT_TRUE(hero->ClonedObject());
    // The assembled object is kept, so later calls return it and do not make another copy.
    EXPECT_EQ(hero->Load(), made);
    auto slot = made->Root().GetComponent<online::Renderer>()->sharedMaterials.at(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot, material);  // the material was assembled as a copy with its texture
    EXPECT_EQ(slot->GetTexture(u"_MainTex"), texture);
    // The template belongs to the archive and may be used again, so the new slot may exist on the
    // copy only.
    EXPECT_TRUE(templ->Root().GetComponent<online::Renderer>()->sharedMaterials.empty());

    // One release gives back every reference, for all holders; a second is an error.
    AssetLoaderManager::DestroyLoader(hero);
    EXPECT_EQ(WwwLoaderManager::LiveCount(), 0u);
    EXPECT_EQ(AssetLoaderManager::Count(), 0u);
    // The local pointer keeps the loader object alive after the manager has let go of it, which is
    // why the second release can be reported.
    EXPECT_THROW(hero->Release(), AssertExpeption);
}

// An asset the manifest does not list gets an empty package name and version 0, so its URL is the
// base path followed directly by the version suffix.
TEST_F(AssetLoaderTest, UnlistedAssetsAndPlainPackagesUseTheBaseUrlAlone) {
    WwwLoaderManager::SetBasePath(u"http://cdn/x");
    Manifest manifest;
    auto stray = AssetLoaderManager::CreateLoader(u"stray", &manifest);
    EXPECT_EQ(stray->PackageFile(), u"");
    WwwLoaderManager::Update();
    EXPECT_EQ(web.Urls(), std::vector<std::string>{"http://cdn/x_0.assetbundle"});

    // This form names the package directly and has no manifest, so there are no records to follow,
    // the version is 0 and the cache is not used.
    auto plain = AssetLoaderManager::CreateLoader(u"note", u"texts");
    EXPECT_FALSE(plain->UseCache());
    WwwLoaderManager::Update();
    auto request = web.For("http://cdn/x/texts_0.assetbundle");
    ASSERT_NE(request, nullptr);
    auto text = std::make_shared<online::TextAsset>("hello");
    request->archive->assets = {{"note", text}};
    request->Succeed();
    EXPECT_EQ(plain->Load(), text);  // no manifest: the archive's own object
    EXPECT_FALSE(plain->ClonedObject());
    AssetLoaderManager::DestroyAllLoaders();
    EXPECT_EQ(AssetLoaderManager::Count(), 0u);
    EXPECT_EQ(WwwLoaderManager::LiveCount(), 0u);
}

// Here a needs b and b needs a. Loaders for dependencies are built inside the constructor, so
// following the records without a check would never come to an end.
TEST_F(AssetLoaderTest, AnEditedCycleIsRefusedNotFollowed) {
    Manifest manifest;
    manifest.Load(
        XmlElement::Parse("<Packages><Package File=\"p\"><Asset File=\"a\"/><Asset File=\"b\"/>"
                          "</Package></Packages>"));
    // The two records are added after parsing, which leaves the detection to the loader.
    manifest.AddDependMatToAsset(u"a", u"b", u"a", 0);
    manifest.AddDependTexToAsset(u"b", u"a", u"_MainTex");
    EXPECT_THROW(AssetLoader(u"a", &manifest), tfw::FormatException);
}

// Data whose type and default result can be chosen freely, so a test can tell a handler's answer
// from the fallback.
struct Data : online::ResAssetBundle::IProcessData {
    String type;
    std::shared_ptr<ResourceObject> fallback;
    String Type() const override { return type; }
    String LogString() const override { return u"data"; }
    std::shared_ptr<ResourceObject> DefaultReturn() const override { return fallback; }
};

// Registering a type twice does not replace the first handler. A type that nobody handles is no
// error: the data supplies its own default object.
TEST(AssetProcessorTest, FirstHandlerWinsAndUnknownTypesGetTheDefault) {
    online::ResAssetBundle::AssetProcessor<Data> processor;
    auto first = std::make_shared<online::TextAsset>("1");
    auto second = std::make_shared<online::TextAsset>("2");
    processor.Register(u"T", [&](Data&) -> std::shared_ptr<ResourceObject> { return first; });
    processor.Register(u"T", [&](Data&) -> std::shared_ptr<ResourceObject> { return second; });
    Data d;
    d.fallback = std::make_shared<online::TextAsset>("default");
    d.type = u"T";
    EXPECT_EQ(processor.Process(d), first);
    d.type = u"Other";
    EXPECT_EQ(processor.Process(d), d.fallback);
}

}  // namespace
}  // namespace onlinetest

namespace onlinetest {
namespace {

// The engine's own requests: archive files read through file URLs and kept in the cache folder.
class EngineArchiveTest : public ShellTest {
protected:
    // The base fixture is set up first, and the pool is reset afterwards, so nothing left by an
    // earlier test is carried into this one. The process id in the folder name keeps test
    // processes that run side by side apart.
    void SetUp() override {
        ShellTest::SetUp();
        WwwLoaderManager::Reset();
        // Keys are lower-cased, so the archives sit in a lower-case folder of their own.
        archives = std::filesystem::temp_directory_path() / ("oc-archives-" + std::to_string(::getpid()));
        std::filesystem::create_directories(archives);
    }
    // Taken down in the opposite order: the loaders go first, so none is left working with a
    // folder that is being deleted.
    void TearDown() override {
        WwwLoaderManager::Reset();
        std::filesystem::remove_all(archives);
        ShellTest::TearDown();
    }
    // Calls Update until the loader is done or 20000 rounds of at least 200 microseconds have
    // passed, about four seconds or more. The loader is returned in either case, so callers have
    // to check it, and they hold a reference that they must give back.
    std::shared_ptr<WwwLoader> LoadedArchive(const std::string& name, int32_t version) {
        auto loader = WwwLoaderManager::CreateLoader(String::FromUtf8("file://" + (archives / name).string()),
                                                     version, true);
        for (int i = 0; i < 20000 && !loader->IsDone(); ++i) {
            WwwLoaderManager::Update();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return loader;
    }
    TempFolder folder;
    // Built from the folder's path, so the folder has to be declared before it. Destruction runs
    // the other way, and the rig is gone before the folder is.
    Rig rig{folder.Path()};
    std::filesystem::path archives;
};

TEST_F(EngineArchiveTest, ArchivesDownloadIntoTheCacheAndAreReadFromIt) {
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before anything tries to load it. Its name is the loader's path plus the version suffix.
    std::ofstream(archives / "pack_1.assetbundle") << "first";
    auto loader = LoadedArchive("pack", 1);
    ASSERT_TRUE(loader->Success()) << loader->Error().ToUtf8();
    EXPECT_TRUE(loader->UseCache());
    // The file is bare text and no real archive; it comes back as a text asset although the name
    // asked for occurs nowhere in it.
    auto text = std::dynamic_pointer_cast<online::TextAsset>(loader->ResAssetBundle()->LoadAsset(u"any"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Bytes(), "first");
    // Puts the URL together as the loader does, because the cache is asked by full URL and
    // version.
    const String url = loader->AssetPath() + u"_1.assetbundle";
    EXPECT_TRUE(WwwLoaderManager::Web().IsVersionCached(url, 1));
    EXPECT_FALSE(WwwLoaderManager::Web().IsVersionCached(url, 2));
    // Without this release, the next request for the path would get the same finished loader back,
    // and the cache would not be tested at all.
    WwwLoaderManager::DestroyLoader(loader);

    // Gone from its folder, the archive still comes from the cache.
    std::filesystem::remove(archives / "pack_1.assetbundle");
    auto again = LoadedArchive("pack", 1);
    ASSERT_TRUE(again->Success());
    WwwLoaderManager::DestroyLoader(again);

    auto missing = LoadedArchive("none", 0);
    // A file that does not exist ends in a finished loader with an error text. Checking for done
    // first tells this apart from the polling loop running out.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Success());
    EXPECT_FALSE(missing->Error().IsNullOrEmpty());
    WwwLoaderManager::DestroyLoader(missing);
}

}  // namespace
}  // namespace onlinetest
