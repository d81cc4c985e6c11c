#pragma once
// Whole-file writes that a crash cannot leave half done: the bytes go to a temporary file in
// the same folder ("<name>.tmp-XXXXXX"), which is flushed to disk and then renamed over the
// target. Until the rename the old file is untouched; after it the new one is complete.

#include <filesystem>
#include <string_view>

namespace host {

/// Replaces `path` with `bytes`. Throws HostError (the old file, if any, stays) on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Reads a whole file of at most `maxBytes`. False when it does not exist; throws HostError
/// when it cannot be read or is larger.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out, size_t maxBytes);

}  // namespace host
