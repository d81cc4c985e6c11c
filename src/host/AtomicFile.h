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

/// Replaces `path` with `bytes`. Throws HostError (the old file, if any, stays) on failure;
/// also when the folder cannot be flushed after the rename (the new file may not survive a
/// crash).
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileAccess access = FileAccess::Private);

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

/// Reads a whole file of at most `maxBytes`. False when it does not exist; throws HostError
/// when it cannot be read or is larger.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out, size_t maxBytes);

}  // namespace host
