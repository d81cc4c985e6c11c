#pragma once
// Whole-file writes that a crash cannot leave half done: the bytes go to a temporary file in
// the same folder ("<name>.tmp-XXXXXX"), which is flushed to disk and then renamed over the
// target. Until the rename the old file is untouched; after it the new one is complete.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace host {

/// Who may read the file: the program's own state is kept to its user (0600); an output the
/// user asked for (a screenshot, a written save) follows the umask like any other new file.
enum class FileAccess { Private, Shared };

/// Replaces `path` with `bytes` (nothing when it holds them already: HoldsAlready). Throws
/// HostError (the old file, if any, stays) on failure; also when the folder cannot be flushed
/// after the rename (the new file may not survive a crash).
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileAccess access = FileAccess::Private);

/// Whether `path` is a regular file (not a link) of mode `mode` that holds `bytes` already, its
/// data now flushed to disk: a rewrite would change nothing but its time, so the writes skip it.
bool HoldsAlready(const std::filesystem::path& path, std::string_view bytes, mode_t mode);

/// The process's file-mode creation mask (read without changing it).
mode_t CurrentUmask();

/// Removes the temporary files that writes of `path` killed mid-way left beside it: those last
/// written more than ten minutes ago (a younger one may be another program's write in progress).
/// The number removed; run before the first write of the file.
int RemoveStaleTemporaries(const std::filesystem::path& path);
/// The same for every file of `folder` ("<any name>.tmp-XXXXXX"): for a folder that only this
/// program writes, such as the screenshots.
int RemoveStaleTemporariesIn(const std::filesystem::path& folder);

/// Makes `folder` and its missing parents, each flushed into its parent. Throws HostError.
void MakeFolders(const std::filesystem::path& folder);

/// Flushes a folder's entries to disk; the default opens and syncs it. A test replaces it to
/// see the flushes or make one fail; an empty function restores the default.
using FolderFlush = std::function<std::error_code(const std::filesystem::path& folder)>;
void SetFolderFlushForTest(FolderFlush flush);

/// While one is open on a thread, the folder flushes of that thread's whole-file writes wait
/// for its Commit, which flushes each folder once, after all the files (a frame that writes
/// five files into one folder flushes it once, not five times). Each file is still flushed
/// before its rename, so a crash before the commit leaves, of each file, the old one or the new
/// one whole; the commit makes the renames durable. Batches nest: an inner one joins the outer.
class FolderFlushBatch {
  public:
    FolderFlushBatch();
    /// Flushes what is still waiting; a failure is dropped (an exception is on its way, or
    /// Commit was not called).
    ~FolderFlushBatch();
    FolderFlushBatch(const FolderFlushBatch&) = delete;
    FolderFlushBatch& operator=(const FolderFlushBatch&) = delete;

    /// Flushes each waiting folder once (an inner batch leaves them to the outer). Every folder
    /// is tried; the first failure is then thrown.
    void Commit();

    /// Hands the flush of `folder` to the calling thread's open batch (the first flush given
    /// for a folder is the one run); false, and nothing kept, when none is open.
    static bool Defer(const std::filesystem::path& folder, std::function<void()> flush);
    /// Hands a whole write of an object that may write again within the batch (`key`: the
    /// object) to the commit, which runs it once before the folder flushes; false when no batch
    /// is open on the calling thread. Forget drops it (the object is going, on this thread) and
    /// tells whether one was waiting.
    static bool DeferWrite(const void* key, std::function<void()> write);
    static bool Forget(const void* key);
};

/// Reads a whole file of at most `maxBytes`. False when it does not exist; throws HostError
/// when it cannot be read or is larger.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out, size_t maxBytes);

}  // namespace host
