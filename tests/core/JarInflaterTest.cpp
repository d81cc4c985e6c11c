#include "core/JarInflater.h"

#include <gtest/gtest.h>

#include "StorageFixture.h"
#include "TestStreams.h"
#include "core/CRC64.h"
#include "core/EOFException.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/JarWriter.h"
#include "core/StreamUtil.h"
#include "core/StringUtil.h"

namespace tfw {
namespace {

using test::Hex;
using test::Text;

ByteArray Archive(std::initializer_list<std::pair<const char*, const char*>> entries) {
    JarWriter writer;
    for (const auto& [name, bytes] : entries)
        writer.Add(name, Text(bytes).Span());
    return writer.ToByteArray();
}

ByteArray ReadAll(std::unique_ptr<InputStream> in) {
    return in ? StreamUtil::Read(*in) : ByteArray();
}

class JarInflaterTest : public test::StorageFixture {};

const char* const kOneEntry =
    "00 00 00 00  00 00 00 06  00 00 00 01  00 00 00 05 61 2E 74 78 74  00 00 00 00  00 00 00 02  00"
    "  00 00 00 02 68 69";

TEST_F(JarInflaterTest, GoldenArchiveWithOneEntry) {
    EXPECT_EQ(Archive({{"a.txt", "hi"}}), Hex(kOneEntry));
    JarInflater jar(Hex(kOneEntry));
    for (const char* name : {"a.txt", "A.TXT", "  a.txt  "})
        EXPECT_EQ(jar.GetData(name), Text("hi")) << name;
    EXPECT_EQ(ReadAll(jar.GetInputStream("a.txt")), Text("hi"));
    EXPECT_TRUE(jar.Exist("a.txt"));
    EXPECT_EQ(jar.GetSize("a.txt"), 2);
    EXPECT_EQ(jar.GetSize("b.txt"), -1);
    EXPECT_TRUE(jar.GetData("b.txt").IsNull());
    EXPECT_EQ(jar.GetInputStream("b.txt"), nullptr);
    EXPECT_EQ(*jar.GetFiles(), (std::vector<String>{"a.txt"}));
    EXPECT_TRUE(jar.GetDirectory().IsNull());
    EXPECT_THROW(jar.GetData(""), ArgumentException);  // an empty name has no variants

    jar.Close();
    EXPECT_TRUE(jar.GetData("a.txt").IsNull());
    EXPECT_FALSE(jar.Exist("a.txt"));
}

TEST_F(JarInflaterTest, TableRules) {
    JarInflater empty(Hex("00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_TRUE(empty.GetFiles()->empty());
    EXPECT_FALSE(empty.Exist("a.txt"));

    // Equal in lower case: the later entry replaces the earlier in its place.
    JarInflater twice(Archive({{"A.txt", "first"}, {"b", "b"}, {"a.TXT", "second"}}));
    EXPECT_EQ(*twice.GetFiles(), (std::vector<String>{"a.txt", "b"}));
    EXPECT_EQ(twice.GetData("A.txt"), Text("second"));
    EXPECT_EQ(twice.GetData("a.TXT"), Text("second"));

    // Declared size 5, length prefix 2: the prefix's bytes are delivered, the size reported.
    ByteArray sized = Hex(kOneEntry);
    sized[28] = 5;
    JarInflater declared(sized);
    EXPECT_EQ(declared.GetData("a.txt"), Text("hi"));
    EXPECT_EQ(declared.GetSize("a.txt"), 5);

    // The compressed flag matters only with a declared size above 0.
    ByteArray flagged = Hex(kOneEntry);
    flagged[29] = JarInflater::FLAG_DEFLATE;
    sized[29] = JarInflater::FLAG_DEFLATE;
    flagged[28] = 0;
    EXPECT_EQ(JarInflater(flagged).GetData("a.txt"), Text("hi"));
    JarInflater compressed(sized);
    try {
        compressed.GetData("a.txt");
        FAIL();
    } catch (const IOException& e) {
        EXPECT_EQ(e.Message(), "JarInflater.getInputStream() 圧縮には対応していません");
    }
    EXPECT_THROW(compressed.GetInputStream("a.txt"), IOException);
}

TEST_F(JarInflaterTest, BadArchivesFailBeforeAnythingIsRead) {
    const ByteArray good = Archive({{"a.txt", "hi"}, {"dir/b.bin", "bytes"}});
    // Every truncation.
    for (int32_t n = 0; n < good.Size(); ++n)
        EXPECT_THROW(JarInflater{ByteArray::CopyOf(good.Span().first(static_cast<size_t>(n)))}, EOFException)
            << n;

    auto patched = [&](int32_t at, const char* hex) {
        ByteArray bytes = good;
        const ByteArray patch = Hex(hex);
        std::copy(patch.begin(), patch.end(), bytes.begin() + at);
        return bytes;
    };
    // Layout: head 0, dataSize 4, count 8, names 12 (9 + 13 bytes), offsets 34, sizes 42, flags 50.
    enum Kind { Eof, Overflow, Format };
    const struct {
        const char* what;
        ByteArray bytes;
        Kind kind;
    } cases[] = {
        {"negative data size", patched(4, "FF FF FF FF"), Overflow},
        {"negative count", patched(8, "80 00 00 00"), Overflow},
        {"huge count", patched(8, "7F FF FF FF"), Eof},
        {"negative name length", patched(12, "FF FF FF FE"), Overflow},
        {"name longer than the file", patched(12, "00 10 00 00"), Eof},
        {"data size beyond the file", patched(4, "00 00 10 00"), Eof},
        {"negative offset", patched(34, "FF FF FF FF"), Format},
        {"offset past the block", patched(38, "00 00 00 0F"), Format},
        {"offset without room for a length", patched(38, "00 00 00 0C"), Format},
        {"entry length past the block", patched(52 + 6, "00 00 00 06"), Format},
        {"negative entry length", patched(52, "FF FF FF FF"), Format},
    };
    for (const auto& c : cases) {
        switch (c.kind) {
            case Eof:
                EXPECT_THROW(JarInflater{c.bytes}, EOFException) << c.what;
                break;
            case Overflow:
                EXPECT_THROW(JarInflater{c.bytes}, OverflowException) << c.what;
                break;
            case Format:
                EXPECT_THROW(JarInflater{c.bytes}, FormatException) << c.what;
                break;
        }
    }
    EXPECT_THROW(JarInflater{ByteArray()}, NullReferenceException);
    EXPECT_EQ(JarInflater(good).GetData("dir/b.bin"), Text("bytes"));
}

TEST_F(JarInflaterTest, EntriesAreFoundThroughTheirVariants) {
    DisplayMetrics::SetDensity(1.5f);  // hdpi
    Config::LANGUAGE = 1;
    JarInflater jar(Archive({{"drawable-mdpi/title.png", "m"},
                             {"drawable-hdpi/English.lproj/title.png", "he"},
                             {"sub/drawable-ldpi/icon.png", "l"},
                             {"plain.txt", "p"},
                             {"both.png", "top"},
                             {"drawable-ldpi/both.png", "bl"}}));
    EXPECT_EQ(jar.GetData("title.png"), Text("he"));
    EXPECT_EQ(jar.GetData("title.gif"), Text("he"));  // the platform's extension mapping
    EXPECT_EQ(jar.GetData("sub/icon.png"), Text("l"));
    EXPECT_EQ(jar.GetData("plain.txt"), Text("p"));
    EXPECT_EQ(jar.GetData("both.png"), Text("bl"));  // any density before the plain name
    for (const char* found : {"title.png", "sub/icon.png", "plain.txt", "both.png"})
        EXPECT_EQ(jar.GetEntryData(found), jar.GetData(found)) << found;
    // Names are matched without case; a file name that an entry holds only in another folder,
    // or that no entry holds, is not found.
    EXPECT_EQ(jar.GetData("Sub/ICON.PNG"), Text("l"));
    for (const char* missing : {"icon.png", "sub/plain.txt", "missing.png", "sub/missing.png", "title"}) {
        EXPECT_FALSE(jar.Exist(missing)) << missing;
        EXPECT_TRUE(jar.GetData(missing).IsNull()) << missing;
        EXPECT_TRUE(jar.GetEntryData(missing).IsNull()) << missing;
    }
    Config::LANGUAGE = 0;
    EXPECT_EQ(jar.GetData("title.png"), Text("m"));
}

TEST_F(JarInflaterTest, TextEntriesPassTheLanguagePackConversion) {
    LanguageHooks::SetConvertLanguagePack([](const String& name, ByteArray bytes) {
        return name.EndsWith(u".txt") ? ByteArray::CopyOf("converted\nline") : bytes;
    });
    JarInflater jar(Archive({{"t.txt", "original"}, {"b.bin", "raw"}}));
    EXPECT_EQ(jar.GetData("t.txt"), Text("converted\nline"));
    EXPECT_EQ(ReadAll(jar.GetInputStream("t.txt")), Text("converted\nline"));
    EXPECT_EQ(jar.GetData("b.bin"), Text("raw"));
    EXPECT_EQ(*util::StringUtil::LoadStringArray(jar, "t.txt"), (std::vector<String>{"converted", "line"}));
    EXPECT_FALSE(util::StringUtil::LoadStringArray(jar, "none.txt").has_value());
}

TEST_F(JarInflaterTest, DirectoryModeFindsItsArchiveAndPrefersLooseFiles) {
    // img.dat is looked for first, then img/img.dat, each also with ".bytes".
    Put(Packaged("img/img.dat.bytes"), Archive({{"a.txt", "inner"}}));
    for (const char* directory : {"img", "img/"}) {
        JarInflater jar{String(directory)};
        EXPECT_EQ(jar.GetDirectory(), "img/");
        EXPECT_EQ(jar.GetData("a.txt"), Text("inner")) << directory;
    }
    Put(Packaged("img.dat"), Archive({{"a.txt", "outer"}}));
    EXPECT_EQ(JarInflater(String("img")).GetData("a.txt"), Text("outer"));

    Put(Packaged("dir.dat"), Archive({{"a.txt", "entry"}, {"only.txt", "archived"}, {"list.txt", "listed"}}));
    Put(Packaged("dir/a.txt"), "loose");
    JarInflater dir(String("dir"));
    EXPECT_EQ(dir.GetData("a.txt"), Text("loose"));
    EXPECT_EQ(ReadAll(dir.GetInputStream("a.txt")), Text("loose"));
    EXPECT_EQ(dir.GetSize("a.txt"), 5);
    EXPECT_FALSE(dir.Exist("only.txt"));  // loose files only
    EXPECT_EQ(dir.GetData("only.txt"), Text("archived"));
    EXPECT_FALSE(dir.GetFiles().has_value());
    // ".inf" and ".ini" read as ".txt" in directory mode only.
    EXPECT_EQ(dir.ConvertExtension("list.inf"), "list.txt");
    EXPECT_EQ(dir.ConvertExtension("LIST.INI"), "LIST.txt");
    EXPECT_EQ(dir.GetData("list.inf"), Text("listed"));
    JarInflater bytes(Archive({{"list.inf", "inf"}}));
    EXPECT_EQ(bytes.ConvertExtension("list.inf"), "list.inf");
    EXPECT_EQ(bytes.GetData("list.inf"), Text("inf"));
    EXPECT_TRUE(bytes.ConvertExtension(nullptr).IsNull());

    // No archive: loose files only.
    Put(Packaged("bare/x.txt"), "x");
    JarInflater bare(String("bare"));
    EXPECT_EQ(bare.GetData("x.txt"), Text("x"));
    EXPECT_TRUE(bare.GetData("y.txt").IsNull());
}

TEST_F(JarInflaterTest, PackagedTopLevelArchivesAreUnscrambled) {
    Encrypter::SetEncryptionKey(Hex("5A C3"));
    ByteArray scrambled = Archive({{"a.txt", "secret"}});
    Encrypter::Encode(scrambled);
    Put(Packaged("load.dat.bytes"), scrambled);
    AssetReader::SetSecurity(CRC64::Table(), true);
    EXPECT_EQ(JarInflater(String("load")).GetData("a.txt"), Text("secret"));
}

}  // namespace
}  // namespace tfw
