/*
 * Tests the four media of Storage: the files and records folders, the in-memory heap and the
 * read-only packaged assets. The tests go through both the static calls and objects from
 * Storage::Open, and check the results on the real disk. Where a disk fault or the order of
 * flushes matters, a write probe or a folder-flush hook takes part in the write. Those hooks are
 * static and often capture a test's local variables, so the tests clear them once they are done.
 */
#include "core/Storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "StorageFixture.h"
#include "TestStreams.h"
#include "core/Exception.h"
#include "core/NotPermitException.h"
#include "core/ScratchPad.h"
#include "host/AtomicFile.h"

namespace tfw {
namespace {

namespace fs = std::filesystem;
using test::Text;

class StorageTest : public test::StorageFixture {
protected:
    std::unique_ptr<Storage> OpenFiles() { return Storage::Open(Storage::kFiles, false); }
};

TEST_F(StorageTest, FoldersOfTheDataPath) {
    // With or without the final slash, the data path gives the same folders.
    Storage::SetDataPath("/srv/arcade/");
    EXPECT_EQ(Storage::GetFolder(Storage::kFiles), "/srv/arcade/files");
    EXPECT_EQ(Storage::GetFolder(Storage::kRecords), "/srv/arcade/records");
    // The heap and the packaged assets have no folder of their own, which shows as null.
    EXPECT_TRUE(Storage::GetFolder(Storage::kHeap).IsNull());
    EXPECT_TRUE(Storage::GetFolder(Storage::kAssets).IsNull());
    Storage::SetDataPath("/srv/arcade");
    EXPECT_EQ(Storage::GetFolder(Storage::kFiles), "/srv/arcade/files");

    // Numbers that name no medium give a null pointer, not an exception.
    EXPECT_EQ(Storage::Open(5, false), nullptr);
    EXPECT_EQ(Storage::Open(0, false), nullptr);
    // Unset: the host's rules choose the data folder.
    Storage::SetDataPath(nullptr);
    ::setenv("ARCADE_DATA_DIR", "/var/tmp/arcade-elsewhere", 1);
    // The variable belongs to the whole process, so it is removed right afterwards to keep it from
    // later tests.
    EXPECT_EQ(Storage::GetFolder(Storage::kRecords), "/var/tmp/arcade-elsewhere/records");
    ::unsetenv("ARCADE_DATA_DIR");

    Storage::Setup(2, 8, "tovrahaus/arcade");
    EXPECT_EQ(Storage::Access(), 2);
    EXPECT_EQ(Storage::Share(), 8);
    // Setup adds the closing slash to the root when it is missing.
    EXPECT_EQ(Storage::Root(), "tovrahaus/arcade/");
}

TEST_F(StorageTest, FilesInSubFolders) {
    // The write creates the missing folder "sub" itself.
    Storage::Write(Storage::kFiles, false, "sub/a.bin", Text("abc"));
    EXPECT_EQ(Slurp(FilesFolder() / "sub" / "a.bin"), Text("abc"));
    Storage::Write(Storage::kFiles, false, "b.bin", Text("b"));

    auto files = OpenFiles();
    // The listing goes into subfolders and gives names relative to the medium folder.
    EXPECT_EQ(*files->GetFiles(), (std::vector<String>{"b.bin", "sub/a.bin"}));
    EXPECT_TRUE(files->Exists("sub/a.bin"));
    // A closing slash asks for a folder; the same name without it asks for a file.
    EXPECT_TRUE(files->Exists("sub/"));
    EXPECT_FALSE(files->Exists("sub"));  // a folder is no file
    EXPECT_FALSE(files->Exists("none/a.bin"));
    EXPECT_EQ(files->GetSize("sub/a.bin"), 3);
    // -1 marks a missing file, while an empty one has size 0.
    EXPECT_EQ(files->GetSize("missing"), -1);
    EXPECT_EQ(files->Read("sub/a.bin"), Text("abc"));
    EXPECT_TRUE(files->Read("missing").IsNull());
    // Reading a folder gives null, just like a missing file.
    EXPECT_TRUE(files->Read("sub").IsNull());

    files->Delete("sub/a.bin");  // exactly that file
    EXPECT_EQ(*files->GetFiles(), (std::vector<String>{"b.bin"}));
    EXPECT_TRUE(fs::is_directory(FilesFolder() / "sub"));

    files->Write("dir/", Text("ignored"));  // a folder name only creates the folder
    EXPECT_TRUE(fs::is_directory(FilesFolder() / "dir"));
    Storage::Write(Storage::kFiles, false, "dir/deep/x", Text("x"));
    // With the slash, the delete takes the whole tree, including dir/deep/x.
    files->Delete("dir/");
    EXPECT_FALSE(fs::exists(FilesFolder() / "dir"));
    EXPECT_TRUE(fs::exists(FilesFolder() / "b.bin"));

    files->Write("empty", ByteArray());  // null writes an empty file
    EXPECT_EQ(files->GetSize("empty"), 0);
    files->Write("pic.gif", Text("p"));  // the platform's extension mapping
    EXPECT_TRUE(fs::exists(FilesFolder() / "pic.png"));
    // Reading maps the name as writing does, so the caller can go on using "pic.gif" although the
    // disk holds pic.png.
    EXPECT_EQ(files->Read("pic.gif"), Text("p"));

    files->Close();
    // After Close the folder is null and further use throws ObjectDisposedException.
    EXPECT_TRUE(files->Folder().IsNull());
    EXPECT_THROW(files->Read("b.bin"), ObjectDisposedException);
}

TEST_F(StorageTest, NamesCannotLeaveTheMediumFolder) {
    // Bait one level above the files folder: "../outside" would resolve to exactly this file.
    Put(root_ / "data" / "outside", "keep");
    Storage::Write(Storage::kFiles, false, "inside", Text("keep"));
    auto files = OpenFiles();
    // Names are judged by their text, not by where they lead: "a/../b" and "sub/.." would stay
    // inside and are still refused. Absolute paths and names with a colon are refused as well.
    for (const char* name : {"../outside", "a/../../outside", "..", "sub/..", "../", "/etc/passwd", "C:/x",
                             "file:x", "a/../b"}) {
        EXPECT_THROW(files->Read(name), ArgumentException) << name;
        EXPECT_THROW(files->Write(name, Text("x")), ArgumentException) << name;
        EXPECT_THROW(files->Delete(name), ArgumentException) << name;
        EXPECT_THROW(files->Exists(name), ArgumentException) << name;
    }
    // Names that mean the folder itself: a delete never removes it.
    for (const char* name : {"", "./", ".", "./."})
        EXPECT_THROW(files->Delete(name), ArgumentException) << name;
    // After all the refused calls, the bait and the file inside must be unchanged.
    EXPECT_EQ(Slurp(root_ / "data" / "outside"), Text("keep"));
    EXPECT_EQ(files->Read("inside"), Text("keep"));
}

TEST_F(StorageTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    Storage::Write(Storage::kFiles, false, "save", Text("old"));
    // Throws from within the write, in place of a failing disk.
    Storage::SetWriteProbeForTest([](size_t, size_t) { throw IOException("disk gone"); });
    EXPECT_THROW(Storage::Write(Storage::kFiles, false, "save", Text("new")), IOException);
    Storage::SetWriteProbeForTest(nullptr);
    EXPECT_EQ(Storage::Read(Storage::kFiles, false, "save"), Text("old"));
    // The listing would show a leftover temporary, so a single name proves that the failed write
    // removed its own.
    EXPECT_EQ(*OpenFiles()->GetFiles(), (std::vector<String>{"save"}));
}

TEST_F(StorageTest, StartUpRemovesTheTemporariesOfKilledWrites) {
    // A temporary is named ".tmp-", the file's name, a dash and six letters or digits. One of
    // these lies in a subfolder, so the search has to descend.
    const fs::path stale[] = {RecordFolder() / ".tmp-rec0001-Ab12Cd", FilesFolder() / "sub" / ".tmp-save-x9Y8z7"};
    // Each of these misses the pattern in one way: no suffix, a different beginning, five
    // characters instead of six, or a sixth that is no letter or digit. They are as old as the
    // stale ones, so the name alone saves them.
    const fs::path kept[] = {RecordFolder() / "rec0001", FilesFolder() / ".tmp-note", FilesFolder() / "a.tmp-123456",
                             FilesFolder() / ".tmp-save-12345", FilesFolder() / ".tmp-save-12345!"};
    // Left an hour ago; a temporary of a minute ago may be another program's write in progress.
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& p : stale) {
        Put(p, "half");
        // Must come after Put, as writing the file sets its time to now.
        fs::last_write_time(p, hourAgo);
    }
    for (const fs::path& p : kept) {
        Put(p, "mine");
        fs::last_write_time(p, hourAgo);
    }
    // Its name fits the pattern, so only its fresh time keeps it.
    const fs::path writing = RecordFolder() / ".tmp-rec0002-Zz9Yy8";
    Put(writing, "in progress");
    EXPECT_EQ(Storage::RemoveStaleTemporaries(Storage::kRecords), 1);
    EXPECT_EQ(Storage::RemoveStaleTemporaries(Storage::kFiles), 1);
    // The heap has no folder to search, which counts as nothing removed.
    EXPECT_EQ(Storage::RemoveStaleTemporaries(Storage::kHeap), 0);
    for (const fs::path& p : stale)
        EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : kept)
        EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(writing));
}

TEST_F(StorageTest, NewFoldersAndRenamesAreFlushedAndAFailedFlushIsReported) {
    std::vector<std::string> flushed;
    // Default-constructed it means success. The hook captures it by reference, so assigning it
    // later changes the result of later flushes.
    std::error_code answer;
    Storage::SetFolderFlushForTest([&](const std::string& folder) {
        // Paths are recorded relative to the temporary root, which itself appears as ".".
        flushed.push_back(fs::path(folder).lexically_relative(root_).generic_string());
        return answer;
    });
    Storage::Write(Storage::kFiles, false, "a/b/save", Text("one"));
    // A new folder is an entry in its parent, so creating data flushes ".", creating data/files
    // flushes data, and so on down to b. The last flush, of a/b, covers the rename of the file
    // itself.
    EXPECT_EQ(flushed, (std::vector<std::string>{".", "data", "data/files", "data/files/a", "data/files/a/b"}));
    flushed.clear();
    answer = std::make_error_code(std::errc::io_error);
    EXPECT_THROW(Storage::Write(Storage::kFiles, false, "a/b/save", Text("two")), IOException);
    // No folder is new this time, so the one holding the file is the only one flushed.
    EXPECT_EQ(flushed, (std::vector<std::string>{"data/files/a/b"}));
    // A run that throws its folder away writes the same bytes without waiting for the disk: no
    // folder is flushed, not even a new one, and a failing flush cannot fail the write.
    flushed.clear();
    Storage::SetFlushToDisk(false);
    // The hook would still answer with an error, so a flush of any folder would make this write
    // throw.
    Storage::Write(Storage::kFiles, false, "a/c/save", Text("three"));
    Storage::SetFlushToDisk(true);
    EXPECT_TRUE(flushed.empty());
    EXPECT_EQ(Slurp(FilesFolder() / "a" / "c" / "save"), Text("three"));
    Storage::SetFolderFlushForTest(nullptr);
}

// Within a batch (the engine's frame) a folder is flushed once, after its files; a save of the
// bytes the file holds leaves the file and still flushes its folder.
TEST_F(StorageTest, ABatchFlushesEachFolderOnceAndASaveOfTheSameBytesLeavesTheFile) {
    std::vector<std::string> flushed;
    Storage::SetFolderFlushForTest([&](const std::string& folder) {
        flushed.push_back(fs::path(folder).lexically_relative(root_).generic_string());
        return std::error_code{};
    });
    {
        // While the batch is open, writes only note their folders, and Commit flushes them.
        host::FolderFlushBatch batch;
        Storage::Write(Storage::kFiles, false, "a/one", Text("one"));
        Storage::Write(Storage::kFiles, false, "a/two", Text("two"));
        Storage::Write(Storage::kFiles, false, "a/one", Text("one again"));
        // Nothing is flushed after three writes, yet the files already hold their new contents.
        EXPECT_TRUE(flushed.empty());
        EXPECT_EQ(Slurp(FilesFolder() / "a" / "one"), Text("one again"));
        batch.Commit();
    }
    // Folder a took three writes but appears once, and each parent comes before its child.
    EXPECT_EQ(flushed, (std::vector<std::string>{".", "data", "data/files", "data/files/a"}));
    flushed.clear();
    int32_t written = 0;
    Storage::SetWriteProbeForTest([&](size_t, size_t) { ++written; });
    Storage::Write(Storage::kFiles, false, "a/two", Text("two"));
    // The probe did not run, so no bytes were written for unchanged content.
    EXPECT_EQ(written, 0);
    EXPECT_EQ(flushed, (std::vector<std::string>{"data/files/a"}));
    // Same length as "two", so comparing sizes alone would miss the change.
    Storage::Write(Storage::kFiles, false, "a/two", Text("tww"));
    EXPECT_EQ(written, 1);
    EXPECT_EQ(Slurp(FilesFolder() / "a" / "two"), Text("tww"));
    Storage::SetWriteProbeForTest(nullptr);
    Storage::SetFolderFlushForTest(nullptr);
}

TEST_F(StorageTest, MemoryStore) {
    auto heap = Storage::Open(Storage::kHeap, false);
    EXPECT_TRUE(heap->Folder().IsNull());
    heap->Write("b", Text("1"));
    // Null is stored as an empty array, so it reads back as empty while a missing name reads as
    // null.
    heap->Write("a", ByteArray());
    heap->Write("b", Text("22"));  // replaces without adding a name
    // Names keep the order of their first write, unlike a sorted listing.
    EXPECT_EQ(*heap->GetFiles(), (std::vector<String>{"b", "a"}));
    EXPECT_EQ(heap->Read("b"), Text("22"));
    EXPECT_EQ(heap->Read("a"), ByteArray::New(0));
    EXPECT_EQ(heap->GetSize("b"), 2);
    EXPECT_EQ(heap->GetSize("c"), -1);
    EXPECT_TRUE(heap->Read("c").IsNull());
    heap->Delete("b");
    EXPECT_FALSE(heap->Exists("b"));
    EXPECT_EQ(*heap->GetFiles(), (std::vector<String>{"a"}));
    // Lives for the process, whichever storage object opened it.
    EXPECT_TRUE(Storage::Exists(Storage::kHeap, "a"));

    // With the heap switched off, Open throws. The try block is there because the message is
    // checked too, and FAIL catches an Open that succeeds.
    Config::USE_HEAP_STORAGE = false;
    try {
        Storage::Open(Storage::kHeap, false);
        FAIL();
    } catch (const IOException& e) {
        EXPECT_EQ(e.Message(), "media not found");
    }
}

TEST_F(StorageTest, PackagedAssetsAreReadOnly) {
    Put(Packaged("a.txt"), "asset");
    auto assets = Storage::Open(Storage::kAssets, false);
    EXPECT_EQ(assets->Read("a.txt"), Text("asset"));
    EXPECT_TRUE(assets->Exists("a.txt"));
    EXPECT_EQ(assets->GetSize("a.txt"), 5);
    EXPECT_EQ(assets->GetSize("b.txt"), -1);
    // Write and Delete on assets are silently ignored, as the next read shows.
    assets->Write("a.txt", Text("changed"));
    assets->Delete("a.txt");
    EXPECT_EQ(assets->Read("a.txt"), Text("asset"));
    // No value at all, as opposed to an empty list: assets cannot be listed.
    EXPECT_FALSE(assets->GetFiles().has_value());
}

TEST_F(StorageTest, RefusedAccessBecomesNotPermitException) {
    // Mode 0555 forbids new entries. The folder stays empty, so the fixture can remove it without
    // needing write permission inside it.
    const fs::path locked = FilesFolder() / "locked";
    fs::create_directories(locked);
    ::chmod(locked.c_str(), 0555);
    // A child drops root's rights (root is never refused) and reports through its exit status.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after giving up the user id the process may no longer
        // change it. Rights cannot be regained afterwards, which is why a child does this. Status
        // 77 means they could not be dropped.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
        // Exit status 0 means the expected exception with the expected contents, 2 the right type
        // with wrong contents, 3 another exception, and 4 a write that was not refused.
        try {
            Storage::Write(Storage::kFiles, false, "locked/x", Text("x"));
        } catch (const NotPermitException& e) {
            const bool ok =
                e.Type() == NotPermitException::PermissionType::Storage && e.InnerException() &&
                e.DisplayMessage().StartsWith(u"権限：ストレージを許可して起動し直してください。");
            ::_exit(ok ? 0 : 2);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Checked before the comparison with 0, so an environment that cannot drop rights skips the
    // test instead of failing it.
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop rights";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(StorageTest, NotPermitExceptionTexts) {
    const auto inner = std::make_exception_ptr(UnauthorizedAccessException("denied"));
    const NotPermitException plain(NotPermitException::PermissionType::Storage, "denied", inner);
    // The fixed permission text comes first, then "<br>" and the message.
    EXPECT_EQ(plain.DisplayMessage(), String(NotPermitException::kStoragePermissionText) + "<br>denied");
    // With an inner exception, ToString shows the inner type and message; without one it shows its
    // own.
    EXPECT_EQ(plain.ToString(), "System.UnauthorizedAccessException: denied");
    EXPECT_EQ(NotPermitException(NotPermitException::PermissionType::Storage, "m").ToString(),
              "tfw.NotPermitException: m");

    // Translates the fixed text alone and returns other text unchanged. The message is joined on
    // afterwards, so "<br>m" stays as it was.
    LanguageHooks::SetLT([](const String& text, const String& args) {
        return text == NotPermitException::kStoragePermissionText && args.Size() == 0
                   ? String("Allow storage.")
                   : text;
    });
    EXPECT_EQ(NotPermitException(NotPermitException::PermissionType::Storage, "m").DisplayMessage(),
              "Allow storage.<br>m");
}

// A write is accepted but dropped: the two bytes just written read back as null, and the size is
// 0.
TEST(ScratchPadTest, KeepsNothing) {
    ScratchPad::WriteByteArray(0, 0, ByteArray{1, 2});
    EXPECT_TRUE(ScratchPad::ReadByteArray(0, 0, 2).IsNull());
    EXPECT_EQ(ScratchPad::GetSPSize(0), 0);
}

}  // namespace
}  // namespace tfw
