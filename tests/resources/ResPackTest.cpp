/*
 * Exercises respack::Build on small source folders written to a temporary directory. One test
 * builds a folder mixing lists, text recipes and raw files, then reopens the resulting archive and
 * decodes an image from it, so the packed bytes are checked along with the entry names. The other
 * feeds Build folders it must refuse and compares the error text. Both share src_, which the
 * fixture empties before use and removes afterwards.
 */
#include "ResPack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/JarInflater.h"
#include "host/PngCodec.h"

namespace {

namespace fs = std::filesystem;

class ResPackTest : public ::testing::Test {
protected:
    ResPackTest() {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        src_ = fs::temp_directory_path() / ("arcade-respack-test-" + std::to_string(::getpid()));
        fs::remove_all(src_);
        fs::create_directories(src_);
    }
    ~ResPackTest() override { fs::remove_all(src_); }
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((src_ / name).parent_path());
        std::ofstream(src_ / name, std::ios::binary) << text;
    }
    fs::path src_;
};

TEST_F(ResPackTest, RecipesBecomeTheFilesTheyDescribe) {
    // Not every name here has a file of its own: "../later.png" and "old.wav" have none and the
    // build still succeeds, "sub/b.png" is met by b.png, and "x.mld" by the recipe for x.ogg.
    Write("img.inf", "a.png\n../later.png\n2\tsub/b.png,pt\n");
    Write("seb.inf", "s.seb,u");
    Write("snd.inf", "x.mld\nold.wav");
    Write("a.png.txt", "size 3 2\nfill FF000000\nrect 1 0 1 1 80FF0000\n");
    Write("b.png", "raw bytes stay raw");
    Write("s.seb.txt", "frames 1\nlayer\nkey 0 img 0 size 3 2");
    Write("x.ogg.txt", "sine:440:50");
    Write("notes.md", "not packed");
    respack::BuiltPack built = respack::Build(src_);
    EXPECT_EQ(built.entries,
              (std::vector<std::string>{"a.png", "b.png", "img.inf", "s.seb", "seb.inf", "snd.inf"}));
    ASSERT_EQ(built.sounds.size(), 1u);
    EXPECT_EQ(built.sounds[0].first, "x.ogg");

    tfw::JarInflater jar(built.pack);
    host::RenderTarget png = host::DecodePng(jar.GetData("a.png").Span());
    EXPECT_EQ(png.Width(), 3);
    // The recipe colour is AARRGGBB, so 80FF0000 gives alpha 0x80 = 128 and red 255.
    EXPECT_EQ(png.At(1, 0), (host::Color32{255, 0, 0, 128}));
    EXPECT_EQ(png.At(0, 1), (host::Color32{0, 0, 0, 255}));

    // Lists stored as text for a pack loaded by its directory.
    respack::BuiltPack txt = respack::Build(src_, {}, true);
    EXPECT_NE(std::find(txt.entries.begin(), txt.entries.end(), "img.txt"), txt.entries.end());
}

TEST_F(ResPackTest, WhatAListNamesMustBeThere) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        const char* message;
    } cases[] = {
        {{{"img.inf", "a.png\nmissing.png,bin"}, {"a.png", "x"}},
         "img.inf line 2: nothing for 'missing.png,bin'"},
        {{{"seb.inf", "7\tgone.seb"}}, "seb.inf line 1: nothing for 'gone.seb'"},
        {{{"snd.inf", "bgm.mld"}}, "snd.inf line 1: nothing for 'bgm.mld'"},
        {{{"s.seb.txt", "layer\nkey 0 blob"}}, "s.seb.txt: line 2: unknown kind 'blob'"},
        {{{"a.png.txt", "fill FF000000"}}, "a.png.txt: line 1: an image recipe starts with 'size W H'"},
        {{{"x.ogg.txt", "sine:440"}}, "x.ogg.txt: a note is wave:frequency:millis"},
        {{{"A.png", "1"}, {"a.png", "2"}}, "names differ only in case"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts from an empty folder, since a file left by the case before could supply
        // the very name that should be absent.
        fs::remove_all(src_);
        fs::create_directories(src_);
        for (const auto& [name, text] : c.files)
            Write(name, text);
        try {
            respack::Build(src_);
            // Reached only when Build did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "built";
        } catch (const respack::BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
