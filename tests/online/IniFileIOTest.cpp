#include "online/config/IniFileIO.h"

#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "online/config/PreferSetting.h"
#include "online/resources/ResourceMgr.h"
#include "online/resources/WwwLoaderMgr.h"

namespace onlinetest {
namespace {

using online::IniFileIO;
using tfw::String;

class IniFileIOTest : public ShellTest {
protected:
    String PathOf(const char* name) const { return String::FromUtf8((folder.Path() / name).string()); }
    static std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
    TempFolder folder;
    Rig rig{folder.Path()};
    LogCapture log;
};

TEST_F(IniFileIOTest, LinesAreSectionsKeysOrNothing) {
    WriteFile(folder.Path() / "a.ini",
              "[Game]\r\nSpeed = Fast\r\na=b=c\nx\n\n[ Main ]\nName=Value With Case\n[]\nkey=[v]\nin=v\n; note=1\n");
    ASSERT_TRUE(IniFileIO::OpenFile(PathOf("a.ini"), false));
    EXPECT_EQ(IniFileIO::FileName(), PathOf("a.ini"));
    EXPECT_EQ(IniFileIO::ReadString("game", "speed"), "fast");
    EXPECT_EQ(IniFileIO::ReadString("GAME", "Speed"), "fast");
    EXPECT_EQ(IniFileIO::ReadString(" main ", "name"), "value with case");  // the blanks stay in the name
    EXPECT_EQ(IniFileIO::ReadString("main", "name"), "");
    EXPECT_EQ(IniFileIO::ReadString("v", "in"), "v");  // "key=[v]" opened a section
    EXPECT_EQ(IniFileIO::ReadString(" main ", "; note"), "");
    EXPECT_EQ(IniFileIO::ReadString("v", "; note"), "1");  // no comment syntax
    for (int line : {3, 4, 5, 8}) {
        EXPECT_EQ(log.With(" is not a INI config. The line num is " + std::to_string(line)).size(), 1u) << line;
    }
    EXPECT_EQ(log.With("is not a INI config").size(), 4u);
    IniFileIO::Close();
    EXPECT_EQ(IniFileIO::ReadString("game", "speed"), "");

    // The buffer reader skips the same lines silently.
    log.lines.clear();
    IniFileIO::OpenBuffer(Bytes("\xEF\xBB\xBF[S]\nn = 12\nf=2.5\nb=True\nbad\nnan=x\n"));
    EXPECT_TRUE(log.With("is not a INI config").empty());
    EXPECT_EQ(IniFileIO::ReadInt("s", "n"), 12);
    EXPECT_EQ(IniFileIO::ReadFloat("s", "f"), 2.5f);
    EXPECT_TRUE(IniFileIO::ReadBool("s", "b"));
    EXPECT_EQ(IniFileIO::ReadInt("s", "nan"), -1);
    EXPECT_EQ(IniFileIO::ReadInt("s", "missing"), -1);
    EXPECT_EQ(IniFileIO::ReadFloat("t", "f"), -1.0f);
    EXPECT_FALSE(IniFileIO::ReadBool("s", "missing"));
    EXPECT_EQ(IniFileIO::SplitSection("]x["), "");
    EXPECT_EQ(IniFileIO::SplitSection("pre[sec]post"), "sec");
}

TEST_F(IniFileIOTest, ReadingFailures) {
    EXPECT_FALSE(IniFileIO::OpenFile(PathOf("missing.ini"), false));
    EXPECT_EQ(log.With("[IniFileIO:]Cannot find the fie ").size(), 1u);
    EXPECT_FALSE(IniFileIO::IsOpen());
    EXPECT_EQ(IniFileIO::ReadString("a", "b"), "");

    struct Case {
        const char* name;
        const char* text;
    };
    for (const Case& c : {Case{"a section twice", "[a]\nk=1\n[A]\nk=2\n"}, Case{"a key twice", "[a]\nk=1\nK = 2\n"}}) {
        SCOPED_TRACE(c.name);
        WriteFile(folder.Path() / "dup.ini", c.text);
        EXPECT_THROW(IniFileIO::OpenFile(PathOf("dup.ini"), false), tfw::ArgumentException);
        EXPECT_EQ(IniFileIO::ReadString("a", "k"), "1");  // what was read stays
        EXPECT_TRUE(IniFileIO::IsOpen());
        EXPECT_THROW(IniFileIO::OpenBuffer(Bytes(c.text)), tfw::ArgumentException);
    }
    IniFileIO::Close();
    EXPECT_FALSE(IniFileIO::CreateFile(PathOf("no/such/folder.ini")));
    EXPECT_EQ(log.With("[IniFileIO:]Cannot create the fie ").size(), 1u);
    EXPECT_THROW(IniFileIO::Write("a", "k", String("v")), tfw::InvalidOperationException);
    WriteFile(folder.Path() / "ro.ini", "[a]\n");
    ASSERT_TRUE(IniFileIO::OpenFile(PathOf("ro.ini"), false));
    EXPECT_THROW(IniFileIO::Write("a", "k", String("v")), tfw::InvalidOperationException);
}

TEST_F(IniFileIOTest, AWritePassWritesEachSectionsHeaderOnceAndEachKeyOnce) {
    ASSERT_TRUE(IniFileIO::CreateFile(PathOf("w.ini")));
    IniFileIO::BeginWrite(false);
    IniFileIO::Write("A", "K1", String("One"));
    IniFileIO::Write("a", "k2", 7);
    IniFileIO::Write("b", "k1", true);
    IniFileIO::Write("a", "k1", String("again"));
    IniFileIO::Write("b", "f", 1.5f);
    IniFileIO::EndWrite();
    EXPECT_EQ(log.With("[IniFileIO:]The setting has a same key, don't write it again.").size(), 1u);
    EXPECT_EQ(TempFolder::Read(folder.Path() / "w.ini"), "");  // not flushed before Close
    IniFileIO::Close();
    const std::string written = "[a]\nk1=one\nk2=7\n[b]\nk1=true\nf=1.5\n";
    EXPECT_EQ(TempFolder::Read(folder.Path() / "w.ini"), written);

    // Open for writing: read back, then a new pass empties it; after BeginWrite the same pair
    // is written again.
    ASSERT_TRUE(IniFileIO::OpenFile(PathOf("w.ini"), true));
    EXPECT_EQ(IniFileIO::ReadString("b", "f"), "1.5");
    IniFileIO::BeginWrite(false);
    IniFileIO::Write("a", "k1", String("x"));
    IniFileIO::Write("a", "k1", String("y"));
    IniFileIO::BeginWrite(true);
    IniFileIO::Write("a", "k1", String("z"));
    IniFileIO::Write("raw line");
    const std::vector<uint8_t> raw = {'!', '\n'};
    IniFileIO::Write(std::span<const uint8_t>(raw));
    // Until the close the old file stands as it was.
    EXPECT_EQ(TempFolder::Read(folder.Path() / "w.ini"), written);
    IniFileIO::Close();
    EXPECT_EQ(TempFolder::Read(folder.Path() / "w.ini"), "[a]\nk1=x\n[a]\nk1=z\nraw line\n!\n");
    // Two headers of one name cannot be read back.
    EXPECT_THROW(IniFileIO::OpenFile(PathOf("w.ini"), false), tfw::ArgumentException);
    IniFileIO::Close();

    // Appending keeps what the file held.
    WriteFile(folder.Path() / "app.ini", "[old]\nk=v\n");
    ASSERT_TRUE(IniFileIO::OpenFile(PathOf("app.ini"), true));
    IniFileIO::BeginWrite(true);
    IniFileIO::Write("new", "k", String("v"));
    IniFileIO::Close();
    EXPECT_EQ(TempFolder::Read(folder.Path() / "app.ini"), "[old]\nk=v\n[new]\nk=v\n");
    // A missing file opened for writing is created.
    ASSERT_TRUE(IniFileIO::OpenFile(PathOf("made.ini"), true));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "made.ini"));
    IniFileIO::Close();
}

TEST_F(IniFileIOTest, TheVersionSettingComesFromThePackagedResourceInLowerCase) {
    TempFolder assets;
    tfw::AssetReader::SetAssetFolder(assets.Path().string());
    host::SceneObject& global = rig.Scene().CreateObject("GlobalScripts");
    global.AddComponent<online::WwwLoaderMgr>();
    global.AddComponent<online::ResourceMgr>();
    online::Globals::Instance().Wire(&rig.Scene());

    online::VersionSetting missing;
    missing.LoadSettings();
    EXPECT_TRUE(missing.Version().IsNull());
    EXPECT_EQ(log.With("[VersionSetting:]Cannot find the file GameSetting/Version in the Resources directory.").size(), 1u);
    EXPECT_EQ(log.With("Load Res Failed :GameSetting/Version").size(), 1u);

    WriteFile(assets.Path() / "Resources" / "GameSetting" / "Version.txt", "[Version]\nVersion=1.0.0A\n");
    online::GameSystemSetting::InitConfigs();
    EXPECT_EQ(online::GameSystemSetting::GetVersionSetting()->Version(), "1.0.0a");
    EXPECT_EQ(online::GameSystemSetting::PersistentPath(),
              String::FromUtf8(folder.Path().string()) + "/Config/");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Config"));
    online::GameSystemSetting::InitConfigs();  // the folder is there now
    EXPECT_EQ(log.With("Create the folder").size(), 1u);
}

}  // namespace
}  // namespace onlinetest
