/*
 * Checks host::Preferences, which holds typed entries in memory and writes them to a text file on
 * Flush, along with the atomic file writes and folder flushes it rests on. Each test works in its
 * own TempFolder and judges the result by the bytes on disk or by a second Preferences object that
 * reads them. Some tests install a log sink or a replacement for the folder flush; both are shared
 * by the whole program and hold references to the test's locals, so they are reset before the test
 * ends. Inside a FolderFlushBatch, folder flushes and the preferences' own write wait for the
 * commit.
 */
#include "host/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "TempFolder.h"
#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "host/HostLog.h"

namespace hosttest {
namespace {

TEST(Preferences, RoundTripsAwkwardKeysAndValues) {
    TempFolder dir;
    auto file = dir / "preferences";
    {
        host::Preferences p(file);
        p.SetString("_language_pack", "pack 1.dat");
        p.SetString("line\nbreak", "100% \t\r\x7F");
        // An empty key with an empty value is a real entry. In the file it is the type letter
        // followed by two spaces.
        p.SetString("", "");
        p.SetString("名前", "タロウ");
        p.SetInt("min", INT32_MIN);
        p.SetInt("max", INT32_MAX);
        // Set and deleted before the flush, so it never reaches the file.
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
        // Strings and ints share one order, by bytes: the empty key first, "_" before the small
        // letters, and the UTF-8 key last.
        EXPECT_EQ(p.Keys(),
                  (std::vector<std::string>{"", "_language_pack", "line\nbreak", "max", "min", "名前"}));
        p.Flush();
    }
    // Golden bytes of the format: sorted keys, escapes, the end line.
    EXPECT_EQ(TempFolder::Read(file),
              "arcade-preferences 1\n"
              "s  \n"
              "s _language_pack pack%201.dat\n"
              "s line%0Abreak 100%25%20%09%0D%7F\n"
              "i max 2147483647\n"
              "i min -2147483648\n"
              "s 名前 タロウ\n"
              "end\n");
    host::Preferences q(file);
    EXPECT_EQ(q.GetString("line\nbreak"), "100% \t\r\x7F");
    EXPECT_EQ(q.GetString("名前"), "タロウ");
    EXPECT_TRUE(q.HasKey(""));
    EXPECT_EQ(q.GetInt("min"), INT32_MIN);
    EXPECT_FALSE(q.HasKey("gone"));
    // A key of the other type answers the fallback.
    EXPECT_EQ(q.GetInt("_language_pack", -7), -7);
    EXPECT_EQ(q.GetString("max", "none"), "none");
    q.DeleteAll();
    q.Flush();
    // DeleteAll changes the entries in memory; the flush after it carries the change to the file
    // that this new object reads.
    EXPECT_FALSE(host::Preferences(file).HasKey("max"));
}

TEST(Preferences, TheTemporariesOfKilledWritesAreRemovedAndTheOldFileStays) {
    TempFolder dir;
    auto file = dir / "preferences";
    {
        host::Preferences p(file);
        p.SetInt("coins", 10);
        p.Flush();
    }
    std::string before = TempFolder::Read(file);
    // What kills in the middle of Flush leave: half-written temporary files. Files of other
    // names stay.
    TempFolder::Write(dir / "preferences.tmp-Ab12Cd", "arcade-preferences 1\ni coins 99");
    TempFolder::Write(dir / "preferences.tmp-xY34zW", "arcade-preferences 1\ni coins 98");
    TempFolder::Write(dir / "preferences.tmp-notes", "mine");
    TempFolder::Write(dir / "other.tmp-Ab12Cd", "mine");
    // Old enough to count as left over. With the age equal, preferences.tmp-notes is kept for its
    // name alone, while preferences.tmp-Fresh1 below has a fitting name and is kept for its age
    // alone.
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"preferences.tmp-Ab12Cd", "preferences.tmp-xY34zW", "preferences.tmp-notes",
                             "other.tmp-Ab12Cd"})
        std::filesystem::last_write_time(dir / name, hourAgo);
    // A fresh one may be another program's write in progress.
    TempFolder::Write(dir / "preferences.tmp-Fresh1", "arcade-preferences 1\n");
    std::vector<std::string> lines;
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    // The constructor does the clean-up, and logs it, so the sink is needed only around this line.
    host::Preferences after(file);
    host::SetLogSink({});
    EXPECT_EQ(after.GetInt("coins"), 10);
    EXPECT_EQ(TempFolder::Read(file), before);
    // Flush with no change writes nothing.
    after.Flush();
    EXPECT_EQ(TempFolder::Read(file), before);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        left.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.tmp-Ab12Cd", "preferences", "preferences.tmp-Fresh1",
                                              "preferences.tmp-notes"}));
    // Both removals are reported in a single line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("removed 2 unfinished writes"), std::string::npos) << lines[0];
}

TEST(Preferences, NewFoldersAndTheRenameAreFlushedAndAFailedFlushIsReported) {
    TempFolder dir;
    std::vector<std::string> flushed;
    std::error_code answer;
    // Stands in for the real folder flush. It notes each folder relative to the test's own, which
    // itself shows as ".", and returns whatever answer holds at that moment, so the test can make
    // a later flush fail.
    host::SetFolderFlushForTest([&](const std::filesystem::path& folder) {
        flushed.push_back(folder.lexically_relative(dir.Path()).generic_string());
        return answer;
    });
    host::Preferences p(dir / "a" / "b" / "preferences");
    p.SetInt("a", 1);
    p.Flush();
    // A new entry lasts only once the folder that holds it is flushed: "." for the new "a", "a"
    // for the new "b", and "a/b" for the renamed file.
    EXPECT_EQ(flushed, (std::vector<std::string>{".", "a", "a/b"}));
    flushed.clear();
    p.SetInt("a", 2);
    answer = std::make_error_code(std::errc::io_error);
    EXPECT_THROW(p.Flush(), host::HostError);
    // The folders exist by now, so only the one that holds the file is flushed, and its error
    // reaches the caller of Flush.
    EXPECT_EQ(flushed, (std::vector<std::string>{"a/b"}));
    host::SetFolderFlushForTest({});
}

// A batch of writes: the files are renamed into place at once, each folder is flushed once at
// the commit, and the preferences' several flushes write the file once, with the last entries.
TEST(Preferences, ABatchFlushesEachFolderOnceAfterItsFilesAndWritesThePreferencesOnce) {
    TempFolder dir;
    std::vector<std::string> flushed;
    host::SetFolderFlushForTest([&](const std::filesystem::path& folder) {
        flushed.push_back(folder.lexically_relative(dir.Path()).generic_string());
        return std::error_code{};
    });
    // Made without the host's own functions, so this folder's creation adds no flush to the
    // record.
    std::filesystem::create_directories(dir / "prefs");
    host::Preferences p(dir / "prefs" / "preferences");
    {
        host::FolderFlushBatch batch;
        host::WriteFileAtomically(dir / "one", "1");
        host::WriteFileAtomically(dir / "two", "2");
        // Makes two levels, which leaves "." and "made" waiting for a flush; the file written next
        // adds "made/in".
        host::MakeFolders(dir / "made" / "in");
        host::WriteFileAtomically(dir / "made" / "in" / "three", "3");
        for (int32_t i = 1; i <= 3; ++i) {
            p.SetInt("n", i);
            p.Flush();
        }
        EXPECT_EQ(TempFolder::Read(dir / "two"), "2");  // in place before the commit
        // Unlike the plain files above, the preferences are not written at all until the commit,
        // which is how three flushes become one write.
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs" / "preferences"));
        EXPECT_TRUE(flushed.empty());
        {
            host::FolderFlushBatch inner;  // joins the outer: its commit leaves the flushes waiting
            host::WriteFileAtomically(dir / "four", "4");
            inner.Commit();
        }
        EXPECT_TRUE(flushed.empty());
        batch.Commit();
    }
    // "." held three new files and a new folder, and is still flushed once.
    EXPECT_EQ(flushed, (std::vector<std::string>{".", "made", "made/in", "prefs"}));
    EXPECT_EQ(host::Preferences(dir / "prefs" / "preferences").GetInt("n"), 3);
    // Without a batch every write flushes its folder at once.
    flushed.clear();
    p.SetInt("n", 4);
    p.Flush();
    EXPECT_EQ(flushed, (std::vector<std::string>{"prefs"}));
    host::SetFolderFlushForTest({});
}

TEST(Preferences, ABatchsFailedFlushIsThrownByItsCommitAfterEveryFolderWasTried) {
    TempFolder dir;
    std::vector<std::string> flushed;
    host::SetFolderFlushForTest([&](const std::filesystem::path& folder) {
        const std::string name = folder.lexically_relative(dir.Path()).generic_string();
        flushed.push_back(name);
        // Only folder "a" fails, so the record shows whether "b" was still tried after it.
        return name == "a" ? std::make_error_code(std::errc::io_error) : std::error_code{};
    });
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    {
        host::FolderFlushBatch batch;
        host::WriteFileAtomically(dir / "a" / "file", "new a");
        host::WriteFileAtomically(dir / "b" / "file", "new b");
        EXPECT_THROW(batch.Commit(), host::HostError);
    }
    EXPECT_EQ(flushed, (std::vector<std::string>{"a", "b"}));
    // The rename came before the flush, so the new bytes are in place even though the commit
    // threw.
    EXPECT_EQ(TempFolder::Read(dir / "a" / "file"), "new a");
    // Left without a commit (an exception on its way), the batch still flushes at its end.
    flushed.clear();
    {
        host::FolderFlushBatch batch;
        host::WriteFileAtomically(dir / "b" / "file", "newer b");
    }
    EXPECT_EQ(flushed, (std::vector<std::string>{"b"}));
    host::SetFolderFlushForTest({});
}

// A flush put off by the batch needs the entries, which go away with the object. The object
// therefore writes them as it is destroyed, without waiting for the commit.
TEST(Preferences, PreferencesGoneBeforeTheirBatchsCommitWriteTheirChangeThen) {
    TempFolder dir;
    host::FolderFlushBatch batch;
    {
        host::Preferences p(dir / "preferences");
        p.SetString("k", "v");
        p.Flush();
        EXPECT_FALSE(std::filesystem::exists(dir / "preferences"));
    }
    // Read before the commit, so the value can only have come from the write at the end of the
    // block above.
    EXPECT_EQ(host::Preferences(dir / "preferences").GetString("k"), "v");
    batch.Commit();
}

// A rewrite of the bytes a file holds leaves the file (its inode) as it is, but still flushes
// its folder; another mode, a link or other bytes are written as before.
TEST(Preferences, ARewriteOfTheSameBytesLeavesTheFileAndFlushesItsFolder) {
    TempFolder dir;
    std::vector<std::string> flushed;
    host::SetFolderFlushForTest([&](const std::filesystem::path& folder) {
        flushed.push_back(folder.lexically_relative(dir.Path()).generic_string());
        return std::error_code{};
    });
    // Uses lstat so that a link answers for itself and not for its target. Gives 0 when there is
    // nothing at the path.
    auto inode = [](const std::filesystem::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const auto file = dir / "file";
    host::WriteFileAtomically(file, "bytes");
    const ino_t first = inode(file);
    flushed.clear();
    host::WriteFileAtomically(file, "bytes");
    // Writing through a temporary file and a rename would give the path a new inode, so the same
    // number shows that the file was not replaced.
    EXPECT_EQ(inode(file), first);
    EXPECT_EQ(flushed, (std::vector<std::string>{"."}));
    struct Case {
        const char* name;
        std::string bytes;
        host::FileAccess access;
    };
    // The cases run in turn on one file, each against what the one before left: "bytes", "bytez",
    // "bytes!". The last keeps the bytes and changes only the access, which alone must cause a new
    // file.
    const Case cases[] = {
        {"other bytes, the same length", "bytez", host::FileAccess::Private},
        {"longer", "bytes!", host::FileAccess::Private},
        {"the same bytes, shared", "bytes!", host::FileAccess::Shared},
    };
    for (const Case& c : cases) {
        const ino_t before = inode(file);
        host::WriteFileAtomically(file, c.bytes, c.access);
        EXPECT_NE(inode(file), before) << c.name;
        EXPECT_EQ(TempFolder::Read(file), c.bytes) << c.name;
    }
    // A link holding the bytes is replaced by a file.
    TempFolder::Write(dir / "target", "linked");
    std::filesystem::create_symlink(dir / "target", dir / "link");
    // The bytes read through the link are equal, but the path is a link, so the shortcut for equal
    // bytes must not apply.
    host::WriteFileAtomically(dir / "link", "linked");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link"));
    host::SetFolderFlushForTest({});
}

TEST(Preferences, ADamagedFileIsKeptAsideAndNotOverwritten) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each text breaks one rule of the format. A missing end line or line end shows a file that
    // was cut short, 99999999999 is beyond the largest int32_t, 2147483647, and a bare space
    // inside a value is refused because it should have been %20.
    const Case cases[] = {
        {"", "empty file"},
        {"arcade-preferences 1\ni a 1\n", "no end line"},
        {"arcade-preferences 1\ni a 1", "no line end"},
        {"arcade-preferences 2\nend\n", "not a preferences file"},
        {"arcade-preferences 1\ni a 99999999999\nend\n", "bad int value"},
        {"arcade-preferences 1\ni a 1x\nend\n", "bad int value"},
        {"arcade-preferences 1\ns a %4\nend\n", "badly escaped value"},
        {"arcade-preferences 1\ns a%zz b\nend\n", "badly escaped key"},
        {"arcade-preferences 1\ns a b c\nend\n", "badly escaped value"},
        {"arcade-preferences 1\ns a b\ns a c\nend\n", "key listed twice"},
        {"arcade-preferences 1\nx a b\nend\n", "unknown entry"},
        {"arcade-preferences 1\nend\ni a 1\n", "text after the end line"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        auto file = dir / "preferences";
        TempFolder::Write(file, c.text);
        std::vector<std::string> lines;
        host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
        host::Preferences p(file);
        host::SetLogSink({});
        // Nothing is taken from a damaged file, not even good entries before the fault, such as
        // the first "a" in the text that lists it twice.
        EXPECT_FALSE(p.HasKey("a")) << c.text;
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        // The damaged bytes are moved aside unchanged and the original name is free again, so a
        // later flush cannot write over them.
        EXPECT_EQ(TempFolder::Read(dir / "preferences.bad"), c.text);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // A second and a third damaged file are kept beside the first, which stays as it was.
    TempFolder dir;
    auto file = dir / "preferences";
    // None of these texts has the header line, so merely opening each one moves it aside. The
    // names run .bad, .bad.2, .bad.3.
    for (const char* text : {"first", "second", "third"}) {
        TempFolder::Write(file, text);
        host::Preferences p(file);
    }
    EXPECT_EQ(TempFolder::Read(dir / "preferences.bad"), "first");
    EXPECT_EQ(TempFolder::Read(dir / "preferences.bad.2"), "second");
    EXPECT_EQ(TempFolder::Read(dir / "preferences.bad.3"), "third");
}

TEST(Preferences, AFailedFlushKeepsTheChangesPending) {
    TempFolder dir;
    auto file = dir / "sub" / "preferences";
    // Neither opening nor setting a value makes the folder, so the name "sub" is still free for
    // the plain file written below.
    host::Preferences p(file);
    p.SetInt("a", 1);
    // A file where the folder should be: the folder cannot be made, the write fails.
    TempFolder::Write(dir / "sub", "not a folder");
    EXPECT_THROW(p.Flush(), host::HostError);
    // With the obstacle gone, the next flush can make the folder itself.
    std::filesystem::remove(dir / "sub");
    p.Flush();  // still dirty: this one writes
    // A new object reads from disk, so this shows that the second flush wrote the value and did
    // not just keep it in memory.
    EXPECT_EQ(host::Preferences(file).GetInt("a"), 1);
}

}  // namespace
}  // namespace hosttest
