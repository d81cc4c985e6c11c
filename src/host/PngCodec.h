#pragma once
// PNG files of render targets (screenshots, test images). Encoding is deterministic: the
// same pixels give the same bytes (no time stamp or other varying chunk is written).

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "host/RenderTarget.h"

namespace host {

/// An 8-bit RGBA PNG of the target.
std::vector<uint8_t> EncodePng(const RenderTarget& target);
/// Decodes any PNG into RGBA8. Throws HostError for damaged data.
RenderTarget DecodePng(std::span<const uint8_t> bytes);
/// Writes EncodePng(target) to `file` atomically. Throws HostError.
void WritePng(const std::filesystem::path& file, const RenderTarget& target);

}  // namespace host
