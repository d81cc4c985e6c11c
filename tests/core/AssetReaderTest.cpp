/*
 * Checks how an asset name is turned into an ordered list of candidate paths and how those are
 * looked up, loaded and unscrambled. Density, language and language pack decide the order of the
 * paths. A packaged "filelist", when present, answers existence by itself, while GetData still
 * loads a file the list does not name. The settings are static, so each test sets the ones it
 * depends on before it asks.
 */
#include "core/AssetReader.h"

#include <gtest/gtest.h>

#include <atomic>

#include "StorageFixture.h"
#include "TestStreams.h"
#include "core/CRC64.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/StreamUtil.h"

namespace tfw {
namespace {

using test::Hex;
using test::Text;

std::vector<String> Strings(std::initializer_list<const char*> items) {
    return std::vector<String>(items.begin(), items.end());
}

class AssetReaderTest : public test::StorageFixture {};

TEST_F(AssetReaderTest, VariantOrder) {
    DisplayMetrics::SetDensity(1.5f);
    Config::LANGUAGE = 1;
    // Each density folder is tried with the language folder and then without it, before the next
    // density. The paths without a density folder come last, which makes 5 * 2 = 10.
    EXPECT_EQ(AssetReader::GetAccessFilesList("title.png"),
              Strings({"drawable-hdpi/English.lproj/title.png", "drawable-hdpi/title.png",
                       "drawable-xhdpi/English.lproj/title.png", "drawable-xhdpi/title.png",
                       "drawable-mdpi/English.lproj/title.png", "drawable-mdpi/title.png",
                       "drawable-ldpi/English.lproj/title.png", "drawable-ldpi/title.png",
                       "English.lproj/title.png", "title.png"}));

    // A language pack's folders come first; folders of the name lead every variant.
    LanguageHooks::SetGetLanguagePackFolders([] { return std::optional(Strings({"Pack.lproj"})); });
    // The spaces around the file name are dropped and .gif is looked up as .png, while the leading
    // "ui/" stays in front of the density folder.
    EXPECT_EQ(AssetReader::GetAccessFilesList("ui/ icon.gif ").front(),
              "ui/drawable-hdpi/Pack.lproj/icon.png");
    const auto withPack = AssetReader::GetAccessFilesList("ui/icon.png");
    // Four densities and no density, each with the pack folder, the language folder and neither: 5
    // * 3 = 15.
    ASSERT_EQ(withPack.size(), 15u);
    EXPECT_EQ(withPack[1], "ui/drawable-hdpi/English.lproj/icon.png");
    EXPECT_EQ(withPack[2], "ui/drawable-hdpi/icon.png");
    EXPECT_EQ(withPack.back(), "ui/icon.png");

    // Without a display-language folder only the empty folder is left.
    LanguageHooks::Reset();
    Config::LANGUAGE = -1;
    EXPECT_EQ(AssetReader::GetAccessFilesList("t.png").size(), 5u);
    EXPECT_THROW(AssetReader::GetAccessFilesList(""), ArgumentException);
}

TEST_F(AssetReaderTest, DensityBands) {
    // The matching density comes first, then the higher ones going up, then the lower ones going
    // down: "mhxl" for index 1, "hxml" for index 2. Pairs such as 0.87 and 0.875 sit on either
    // side of a band's edge.
    const struct {
        float density;
        int32_t index;
        const char* order;  // first letters after "drawable-"
    } cases[] = {
        {0.75f, 0, "lmhx"},   {0.87f, 0, "lmhx"}, {0.875f, 1, "mhxl"},  {1.0f, 1, "mhxl"},
        {1.1f, 1, "mhxl"},    {1.15f, 1, "mhxl"}, {1.1875f, 2, "hxml"}, {1.5f, 2, "hxml"},
        {1.5625f, 3, "xhml"}, {2.0f, 3, "xhml"},
    };
    // With no language folder each density yields one path, so each letter turns up once in the
    // collected order.
    Config::LANGUAGE = -1;
    for (const auto& c : cases) {
        AssetReader::Reset();
        DisplayMetrics::SetDensity(c.density);
        EXPECT_EQ(AssetReader::DpiIndex(), c.index) << c.density;
        std::string order;
        for (const String& v : AssetReader::GetAccessFilesList("a.png"))
            if (v.StartsWith(u"drawable-")) order += static_cast<char>(v[9]);
        EXPECT_EQ(order, c.order) << c.density;
    }
}

TEST_F(AssetReaderTest, FilelistAnswersExistence) {
    // The padding and the blank line check that entries are trimmed. An entry also answers for its
    // name without the last extension, so "dir/y.txt.bytes" covers "dir/y.txt".
    Put(Packaged("filelist"), " x.png \n\n dir/y.txt.bytes\nREADME\n");
    EXPECT_TRUE(AssetReader::Exist("x.png"));
    EXPECT_TRUE(AssetReader::Exist("x.jpg"));
    EXPECT_TRUE(AssetReader::Exist("x"));
    EXPECT_FALSE(AssetReader::Exist("X.png"));  // case counts
    EXPECT_TRUE(AssetReader::Exist("dir/y.txt"));
    EXPECT_TRUE(AssetReader::Exist("README"));
    EXPECT_FALSE(AssetReader::Exist("y"));
    EXPECT_FALSE(AssetReader::Exist("z.png"));
    // The list decides alone: a file it does not name does not exist for Exist.
    Put(Packaged("z.png"), "z");
    EXPECT_FALSE(AssetReader::Exist("z.png"));
    EXPECT_EQ(AssetReader::GetInputStream("z.png"), nullptr);
    EXPECT_EQ(AssetReader::GetData("z.png"), Text("z"));
}

TEST_F(AssetReaderTest, WithoutFilelistExistenceLoadsTheFile) {
    Put(Packaged("a.txt"), "a");
    Put(Packaged("load.dat.bytes"), "L");
    Put(Packaged("pic.png"), "P");
    EXPECT_TRUE(AssetReader::Exist("a.txt"));
    EXPECT_FALSE(AssetReader::Exist("b.txt"));
    // A path asked for finds the file of that path plus one extension.
    EXPECT_EQ(AssetReader::GetData("load.dat"), Text("L"));
    EXPECT_EQ(AssetReader::GetData("pic.jpg"), Text("P"));  // cut before the last "." and found as pic.png
    EXPECT_EQ(AssetReader::GetData("pic"), Text("P"));
    EXPECT_TRUE(AssetReader::GetData("load").IsNull());  // load.dat.bytes has two extensions
    EXPECT_EQ(StreamUtil::Read(*AssetReader::GetInputStream("a.txt")), Text("a"));
    // The second path begins in a subfolder but still climbs one level above its starting folder.
    for (const char* outside : {"../escape", "sub/../../escape", "/etc/hostname"})
        EXPECT_TRUE(AssetReader::GetData(outside).IsNull()) << outside;
}

TEST_F(AssetReaderTest, TopLevelArchivesAreUnscrambled) {
    Encrypter::SetEncryptionKey(Hex("77"));
    const ByteArray plain = Text("archive");
    ByteArray scrambled = plain;
    Encrypter::Encode(scrambled);
    // Every file gets the same bytes, so the path and the settings alone decide whether a load
    // returns them unscrambled.
    for (const char* name : {"load.dat", "pack.bytes", "sub/load.dat", "a.txt", "save.bytes"})
        Put(Packaged(name), scrambled);

    EXPECT_EQ(AssetReader::GetData("load.dat"), scrambled);  // security still off
    AssetReader::SetSecurity(CRC64::Table(), true);
    EXPECT_TRUE(AssetReader::Security());
    EXPECT_EQ(AssetReader::GetData("load.dat"), plain);
    EXPECT_EQ(AssetReader::GetData("pack.bytes"), plain);
    EXPECT_EQ(AssetReader::GetData("sub/load.dat"), scrambled);
    EXPECT_EQ(AssetReader::GetData("a.txt"), scrambled);
    // The debug flag is switched under one unchanged file, so the two results for save.bytes
    // differ by that flag alone.
    Config::DEBUG = true;
    EXPECT_EQ(AssetReader::GetData("save.bytes"), scrambled);
    Config::DEBUG = false;
    EXPECT_EQ(AssetReader::GetData("save.bytes"), plain);
}

TEST_F(AssetReaderTest, LoadsRunOnTheUiThread) {
    Put(Packaged("a.txt"), "a");
    std::atomic<int> handed{0};
    // Runs the load at once on the calling thread and passes its result back. It refers to the
    // local counter, so it must not be called after this test ends.
    UiThreadDispatcher::Install([&handed](const UiThreadDispatcher::UIMethod& method, bool wait) {
        EXPECT_TRUE(wait);
        ++handed;
        return method();
    });
    EXPECT_EQ(AssetReader::GetData("a.txt"), Text("a"));
    // The first load may take several trips, so only a minimum is checked here; the Exist call
    // below is held to exactly two.
    EXPECT_GE(handed.load(), 1);
    const int before = handed.load();
    EXPECT_TRUE(AssetReader::Exist("a.txt"));  // the file list, then the file itself
    EXPECT_EQ(handed.load(), before + 2);
}

}  // namespace
}  // namespace tfw
