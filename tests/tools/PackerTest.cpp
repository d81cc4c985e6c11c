/*
 * Packs temporary folders into archives and lists, extracts and repacks them, through the packer's
 * functions and through its command line. What the packer writes is also opened with the game's
 * own readers, so the two sides must agree on names, scrambling and the file list. Those readers
 * depend on process-wide settings, which a test sets before it opens anything and the fixture
 * restores around each test. Refusals are checked as well, as exceptions from the functions and as
 * exit codes from the command line.
 */
#include "Packer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/AssetReader.h"
#include "core/CRC64.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/Encrypter.h"
#include "core/JarInflater.h"
#include "core/JarWriter.h"
#include "core/UiThreadDispatcher.h"

namespace packer {
namespace {

namespace fs = std::filesystem;
using tfw::ByteArray;

// Gives each test its own temporary folder and default reader settings.
class PackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "arcade-packer-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the pattern holds the real folder name
        // only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Density, language, key and asset folder are shared by the whole process. Resetting them
        // before and after a test keeps its result independent of the order the tests run in.
        Reset();
    }
    void TearDown() override {
        Reset();
        fs::remove_all(root_);
    }
    static void Reset() {
        tfw::Config::ResetDefaults();
        tfw::Encrypter::ResetKey();
        tfw::AssetReader::Reset();
        tfw::DisplayMetrics::Reset();
    }
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on return. Binary mode and an explicit length keep each byte as given.
    static void Put(const fs::path& path, std::string_view bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Takes the arguments without a program name. Both streams are emptied first, so a check sees
    // the output of the last run alone.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return Main(args, out_, err_);
    }
    fs::path root_;
    std::ostringstream out_, err_;
};

TEST_F(PackerTest, OneFileGivesTheGoldenArchive) {
    Put(root_ / "in" / "a.txt", "hi");
    const ByteArray archive = PackFolder(root_ / "in", {});
    // Pins the layout byte by byte. The name follows its length 5 and the content its length 2,
    // each length written in four bytes, high byte first.
    EXPECT_EQ(archive, ByteArray({0,   0,   0,   0, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 0, 5, 'a', '.',
                                  't', 'x', 't', 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 'h', 'i'}));
}

TEST_F(PackerTest, RoundTripsAFolder) {
    std::string binary;
    // Holds each byte value once, zero included, so content cut at a zero or treated as text would
    // show.
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.txt", "text\n"},
        {"empty", ""},
        {"sub/b.bin", binary},
        {"drawable-hdpi/English.lproj/title.png", "hdpi english"},
        {"日本語.txt", "utf-8 name"}};
    for (const auto& [name, bytes] : files)
        Put(root_ / "in" / name, bytes);

    const ByteArray archive = PackFolder(root_ / "in", {});
    const auto entries = ListArchive(archive, {});
    ASSERT_EQ(entries.size(), files.size());
    EXPECT_EQ(entries[0].name, "a.txt");  // byte order of the paths
    EXPECT_EQ(entries[1].name, "drawable-hdpi/English.lproj/title.png");
    // Index 3 is sub/b.bin, after "empty"; the Japanese name comes last because its UTF-8 bytes
    // are above ASCII.
    EXPECT_EQ(entries[3].size, 256);

    // The game's reader finds the variant by its plain name.
    tfw::DisplayMetrics::SetDensity(1.5f);
    tfw::Config::LANGUAGE = 1;
    tfw::JarInflater jar(archive);
    EXPECT_EQ(jar.GetData("title.png"), ByteArray::CopyOf("hdpi english"));
    // The lookup ignores case, which is why two names that differ only in case cannot share an
    // archive.
    EXPECT_EQ(jar.GetData("SUB/B.BIN"), ByteArray::CopyOf(binary));

    ExtractArchive(archive, {}, root_ / "out");
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(Slurp(root_ / "out" / name), bytes) << name;
    // Repacking from another folder gives the same bytes, so an archive depends on relative names
    // and contents, not on where the folder lies.
    EXPECT_EQ(PackFolder(root_ / "out", {}), archive);
}

TEST_F(PackerTest, ScrambledArchivesOpenAsPackagedAssets) {
    Put(root_ / "in" / "x.txt", "scrambled");
    const Scramble scramble{true, ParseHexKey("a5 0f 3c")};
    const ByteArray archive = PackFolder(root_ / "in", scramble);
    EXPECT_NE(archive, PackFolder(root_ / "in", {}));
    EXPECT_EQ(ListArchive(archive, scramble).at(0).name, "x.txt");
    // Read without its scramble setting, the archive must raise an error and not yield garbled
    // names.
    EXPECT_THROW(ListArchive(archive, {}), PackError);

    WriteFile(root_ / "assets" / "Data" / "pack.dat.bytes", archive);
    tfw::AssetReader::SetAssetFolder((root_ / "assets").string());
    // The same three bytes as the key above: spaces and letter case do not matter to the parser.
    tfw::Encrypter::SetEncryptionKey(ParseHexKey("A50F3C"));
    tfw::AssetReader::SetSecurity(tfw::CRC64::Table(), true);
    // The reader is asked for "pack" and finds Data/pack.dat.bytes. Folder, key and security have
    // to be set before this.
    EXPECT_EQ(tfw::JarInflater(tfw::String("pack")).GetData("x.txt"), ByteArray::CopyOf("scrambled"));
}

TEST_F(PackerTest, RefusesWhatTheReaderCouldNotServe) {
    Put(root_ / "clash" / "A.txt", "1");
    Put(root_ / "clash" / "a.TXT", "2");
    EXPECT_THROW(PackFolder(root_ / "clash", {}), PackError);
    EXPECT_THROW(PackFolder(root_ / "missing", {}), PackError);

    for (const char* hostile : {"../escape", "/abs", "a//b", "./x", "c:x"}) {
        // The writer takes these names as they are, so it can build archives to test extraction on
        // its own.
        tfw::JarWriter writer;
        const ByteArray bytes = ByteArray::CopyOf("x");
        writer.Add(hostile, bytes.Span());
        EXPECT_THROW(ExtractArchive(writer.ToByteArray(), {}, root_ / "out"), PackError) << hostile;
    }
    EXPECT_FALSE(fs::exists(root_ / "escape"));
    // The output folder must not exist either: a name is refused before anything is created.
    EXPECT_FALSE(fs::exists(root_ / "out"));
    // Empty, an odd number of digits, a letter that is not hex, and three digits once the spaces
    // are dropped.
    for (const char* bad : {"", "abc", "0g", "a 5 0"})
        EXPECT_THROW(ParseHexKey(bad), PackError) << bad;
}

TEST_F(PackerTest, FilelistNamesEveryPackagedFile) {
    const fs::path data = root_ / "assets" / "Data";
    Put(data / "load.dat.bytes", "");
    Put(data / "img" / "x.png", "");
    Put(data / "filelist", "stale");
    // The count is 2 because the list leaves itself out, and the stale content is replaced. An
    // empty file still counts.
    EXPECT_EQ(WriteFilelist(data), 2u);
    EXPECT_EQ(Slurp(data / "filelist"), "img/x.png\nload.dat.bytes\n");

    tfw::AssetReader::SetAssetFolder((root_ / "assets").string());
    EXPECT_TRUE(tfw::AssetReader::Exist("load.dat"));
    // The .gif request is answered by the packaged x.png, while a different base name is not
    // found.
    EXPECT_TRUE(tfw::AssetReader::Exist("img/x.gif"));
    EXPECT_FALSE(tfw::AssetReader::Exist("img/y.png"));
}

TEST_F(PackerTest, CommandLine) {
    Put(root_ / "in" / "a.txt", "hi");
    const std::string in = (root_ / "in").string(), dat = (root_ / "a.dat").string(),
                      out = (root_ / "out").string();
    EXPECT_EQ(Run({"pack", "--scramble", "--key", "5a", in, dat}), 0) << err_.str();
    // The options come in the other order here and must mean the same.
    EXPECT_EQ(Run({"list", "--key", "5a", "--scramble", dat}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "2\t0\ta.txt\n");
    EXPECT_EQ(Run({"list", dat}), 1);
    EXPECT_NE(err_.str().find("not a readable archive"), std::string::npos);
    EXPECT_EQ(Run({"extract", "--scramble", "--key", "5a", dat, out}), 0) << err_.str();
    EXPECT_EQ(Slurp(root_ / "out" / "a.txt"), "hi");
    EXPECT_EQ(Run({"filelist", out}), 0);
    EXPECT_EQ(Slurp(root_ / "out" / "filelist"), "a.txt\n");

    EXPECT_EQ(Run({"pack", "--scramble", in, dat}), 1);  // scrambling needs the key
    EXPECT_EQ(Run({"pack", "--key", "5a", in, dat}), 1);  // and a key is only for scrambling
    EXPECT_NE(err_.str().find("only used with --scramble"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"list", (root_ / "in" / "a.txt").string()}), 1);  // the problem, no exception type
    EXPECT_EQ(err_.str().find("System."), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out_.str().find("usage: arcade-pack"), std::string::npos);
    // A missing operand, an unknown command and an empty command line give 2; a failed job gives
    // 1, and so does an unknown option.
    EXPECT_EQ(Run({"pack", in}), 2);
    EXPECT_EQ(Run({"frobnicate"}), 2);
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"pack", "--bogus", in, dat}), 1);
}

}  // namespace
}  // namespace packer
