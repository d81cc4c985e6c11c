#include "online/resources/ResourceMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackHttp.h"
#include "ShellFixture.h"
#include "core/Exception.h"
#include "host/Sha256.h"
#include "online/resources/WwwLoaderMgr.h"

namespace onlinetest {
namespace {

using online::ResourceMgr;
using online::ResourceObject;
using online::TextAsset;
using tfw::String;

std::string TextOf(const std::shared_ptr<ResourceObject>& asset) {
    auto text = std::dynamic_pointer_cast<TextAsset>(asset);
    return text ? text->Text().ToUtf8() : std::string("<none>");
}

class ResourceMgrTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Attach();
    }
    void Attach() {
        if (host::SceneObject* old = rig.Scene().Find("GlobalScripts")) rig.Scene().Destroy(*old);
        host::SceneObject& global = rig.Scene().CreateObject("GlobalScripts");
        global.AddComponent<online::WwwLoaderMgr>();
        resources = &global.AddComponent<ResourceMgr>();
        online::Globals::Instance().Wire(&rig.Scene());
    }
    bool FramesUntil(const std::function<bool()>& done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            rig.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    // Serves `body` at `path` and sets its expected hash.
    void Serve(LoopbackHttp& server, const std::string& path, const std::string& body) {
        server.Put(path, body);
        const std::string name = path.substr(path.rfind('/') + 1);
        online::GameDefines::DownloadHashes.push_back(
            {String::FromUtf8(name), String::FromUtf8(host::Sha256Hex(std::vector<uint8_t>(body.begin(), body.end())))});
    }

    TempFolder folder;
    Rig rig{folder.Path()};
    LogCapture log;
    ResourceMgr* resources = nullptr;
};

TEST_F(ResourceMgrTest, PackagedResourcesLoadAndCallBackBeforeTheCallReturns) {
    EXPECT_EQ(TextOf(resources->Load(String("SDKPlatform"))), "wolm");
    EXPECT_EQ(resources->Load(String("Config/ fobiddenWords")), nullptr);  // spaces kept: not found
    EXPECT_EQ(log.With("[Error]  Load Res Failed :Config/ fobiddenWords").size(), 1u);
    EXPECT_EQ(resources->Load(String("../online/Resources/SDKPlatform")), nullptr);  // never outside the folder

    std::vector<std::string> calls;
    resources->Load(String("Config/ fobidden Words"), [&](std::shared_ptr<ResourceObject> asset, const String& error) {
        calls.push_back(error.ToUtf8() + "|" + std::to_string(TextOf(asset).size() > 0));
    });
    EXPECT_EQ(calls, std::vector<std::string>{"|1"});  // the spaces go, the error is empty
    resources->Load(String("Config/Nothing"), [&](auto, const String&) { calls.push_back("missing"); });
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(log.With("[Error]  ----------------Config/Nothing------ Res Does not exist!").size(), 1u);
    resources->Load(String("Config/Nothing"), nullptr);  // no callback: nothing reported
    EXPECT_EQ(log.With("Res Does not exist!").size(), 1u);

    EXPECT_FALSE(resources->IsPreloadLoaded());
    rig.Frames(1);
    EXPECT_TRUE(resources->IsPreloadLoaded());  // no server path: nothing to preload
    EXPECT_EQ(resources->GetCachePath("version"), "");
    EXPECT_EQ(resources->GetCachePath("items"), "error999");
    EXPECT_EQ(resources->GetCacheID("items"), -1);
}

TEST_F(ResourceMgrTest, DownloadedArchivesReplacePackagedResourcesWhenSwitchedOn) {
    WriteFile(folder.Path() / "DownloadRes" / "Config~WordConfig.AssetBundle", "<Items/>");
    online::GameDefines::UpgradCanBeUse = true;
    EXPECT_EQ(TextOf(resources->Load(String("Config/WordConfig"))), "<Items/>");
    EXPECT_EQ(TextOf(resources->Load(String("SDKPlatform"))), "wolm");  // no archive: packaged
    std::string got;
    resources->Load(String("Config/Word Config"), [&](auto asset, const String&) { got = TextOf(asset); });
    EXPECT_EQ(got, "<Items/>");
    // A name that is missing in both is logged in its archive form.
    EXPECT_EQ(resources->Load(String("a/b\\c")), nullptr);
    EXPECT_EQ(log.With("Load Res Failed :a~b~c").size(), 1u);
}

TEST_F(ResourceMgrTest, TheVersionTableGivesEachArchiveItsPathAndCacheVersion) {
    auto text = [](const char* s) { return std::make_shared<TextAsset>(s); };
    resources->ParseVersionData(text("items$abc$201201010005\r\nui$p$201301010000$extra\n"));
    EXPECT_EQ(resources->GetCachePath("items"), "201201010005_abc/");
    EXPECT_EQ(resources->GetCacheID("items"), 5);
    EXPECT_EQ(resources->GetCacheID("ui"), static_cast<int32_t>(201301010000 - 201201010000));
    EXPECT_EQ(resources->GetCachePath("version"), "");

    struct Case {
        const char* name;
        const char* table;
    };
    for (const Case& c : {Case{"two fields", "a$b$201201010001\nc$d\nz$y$201201010002"},
                          Case{"an empty line", "a$b$201201010001\n\nz$y$201201010002"},
                          Case{"not a number", "a$b$201201010001\nc$d$soon\nz$y$201201010002"},
                          Case{"a name twice", "a$b$201201010001\na$d$201201010003\nz$y$201201010002"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(resources->ParseVersionData(text(c.table)), tfw::Exception);
        EXPECT_EQ(resources->GetCacheID("a"), 1);  // the lines before it stay
        EXPECT_EQ(resources->GetCacheID("z"), -1);
        EXPECT_EQ(resources->GetCacheID("items"), -1);  // the table was emptied first
    }
    resources->ParseDownloadStrategy(text("one\n\ntwo\n"));
    EXPECT_EQ(resources->StrategyList().size(), 3u);
    resources->ParseLocalLevel(text("l1\nl2\n"));
    EXPECT_EQ(resources->LocalLevelList().size(), 2u);
    EXPECT_THROW(resources->ParseLocalLevel(text("l3\nl1\n")), tfw::ArgumentException);
    EXPECT_EQ(resources->LocalLevelList().size(), 3u);
    EXPECT_THROW(resources->ParseLocalLevel(std::make_shared<ResourceObject>()), tfw::InvalidCastException);
}

TEST_F(ResourceMgrTest, TheServerPathPreloadsItsTablesAndLoadsArchivesOverHttpsWithTheirHash) {
    const LoopbackCertificate cert = LoopbackCertificate::Make(folder.Path());
    LoopbackHttp server(cert);
    host::SetWebClient(host::CreateCurlWebClient(cert.certFile));
    Serve(server, "/version.assetbundle", "items$abc$201201010005\n");
    Serve(server, "/DownloadStrategy.assetbundle", "items\n");
    Serve(server, "/LocalLevel.assetbundle", "level1\n");
    Serve(server, "/201201010005_abc/items.assetbundle", "<Items/>");
    online::GameDefines::UseStream = true;
    online::GameDefines::RESOURCE_URL_BASE = String::FromUtf8(server.Base() + "/");
    Attach();

    ASSERT_TRUE(FramesUntil([&] { return resources->IsPreloadLoaded(); }));
    EXPECT_EQ(resources->GetCacheID("items"), 5);
    EXPECT_EQ(resources->StrategyList(), std::vector<String>{"items"});

    std::string got = "<not called>";
    String error = "x";
    resources->Load(String("Config/items"), [&](auto asset, const String& e) {
        got = TextOf(asset);
        error = e;
    });
    ASSERT_TRUE(FramesUntil([&] { return got != "<not called>"; }));
    EXPECT_EQ(got, "<Items/>");
    EXPECT_TRUE(error.IsNullOrEmpty());
    EXPECT_EQ(server.Requests("/201201010005_abc/items.assetbundle"), 1);
    EXPECT_TRUE(std::filesystem::exists(
        online::WwwRequest::CacheFile(String::FromUtf8(server.Base() + "/201201010005_abc/items.assetbundle"), 5)));
    EXPECT_EQ(log.With("[LoadBundle:End:], the version is 5").size(), 1u);

    // Refused before any download: no expected hash, or not https.
    struct Case {
        const char* name;
        std::string base;
        const char* archive;
        const char* refusal;
    };
    const Case cases[] = {
        {"no expected hash", server.Base() + "/", "Config/other", "no expected SHA-256 is set for error999other.assetbundle"},  // unknown: no "/" after it
        {"plain http", "http://127.0.0.1:1/", "Config/items", "only https downloads are allowed: http://127.0.0.1:1/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        online::GameDefines::RESOURCE_URL_BASE = String::FromUtf8(c.base);
        std::string refusal;
        resources->Load(String(c.archive), [&](auto asset, const String& e) {
            EXPECT_EQ(asset, nullptr);
            refusal = e.ToUtf8();
        });
        EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << refusal;
    }

    // Bytes that are not the expected ones are refused after the download.
    server.Put("/201201010005_abc/items.assetbundle", "tampered");
    online::GameDefines::RESOURCE_URL_BASE = String::FromUtf8(server.Base() + "/");
    Attach();  // a fresh manager, without the first download kept
    std::filesystem::remove_all(folder.Path() / "cache");
    ASSERT_TRUE(FramesUntil([&] { return resources->IsPreloadLoaded(); }));
    std::string bad = "<not called>";
    resources->Load(String("Config/items"), [&](auto asset, const String& e) {
        bad = e.ToUtf8();
        EXPECT_EQ(asset, nullptr);
    });
    ASSERT_TRUE(FramesUntil([&] { return bad != "<not called>"; }));
    EXPECT_NE(bad.find("the SHA-256 of items.assetbundle is "), std::string::npos);
}

TEST_F(ResourceMgrTest, APreloadTableThatFailsLeavesThePreloadIncomplete) {
    const LoopbackCertificate cert = LoopbackCertificate::Make(folder.Path());
    LoopbackHttp server(cert);
    host::SetWebClient(host::CreateCurlWebClient(cert.certFile));
    Serve(server, "/version.assetbundle", "");
    Serve(server, "/LocalLevel.assetbundle", "");
    online::GameDefines::DownloadHashes.push_back({"DownloadStrategy.assetbundle", String(std::string(64, 'a').c_str())});
    online::GameDefines::UseStream = true;
    online::GameDefines::RESOURCE_URL_BASE = String::FromUtf8(server.Base() + "/");
    Attach();
    ASSERT_TRUE(FramesUntil([&] { return server.Requests("/DownloadStrategy.assetbundle") == 1 &&
                                         !log.With("[PreLoad-Error:] DownloadStrategy").empty(); }));
    rig.Frames(5);
    EXPECT_FALSE(resources->IsPreloadLoaded());

    // A "file://" name is downloaded as it stands (with its hash).
    WriteFile(folder.Path() / "local.assetbundle", "local");
    online::GameDefines::DownloadHashes.push_back(
        {"local.assetbundle", String::FromUtf8(host::Sha256Hex(std::vector<uint8_t>{'l', 'o', 'c', 'a', 'l'}))});
    std::string got;
    resources->Load(String::FromUtf8("file://" + (folder.Path() / "local.assetbundle").string()),
                    [&](auto asset, const String&) { got = TextOf(asset); });
    ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "local");
}

}  // namespace
}  // namespace onlinetest
