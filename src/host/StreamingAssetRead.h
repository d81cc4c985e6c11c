#pragma once
// An asynchronous read of one packaged streaming asset, advanced by the frame loop: each Step
// reads one slice of the file, so a long list arrives over several frames without holding a
// frame up. The location is a "file://" URL (as the platform's URL loader takes it) or a path.
// A missing or unreadable file ends at once with no bytes and an error text, the way a failed
// web request ends with an empty response.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace host {

class StreamingAssetRead {
public:
    static constexpr size_t kDefaultSliceBytes = 4096;

    /// Opens the location; nothing is read until the first Step. A slice of 0 bytes reads 1.
    explicit StreamingAssetRead(const std::string& location, size_t sliceBytes = kDefaultSliceBytes);

    /// Reads the next slice. True while the read goes on; false once it has ended (then and
    /// afterwards Step does nothing).
    bool Step();
    bool Done() const { return done_; }
    /// The bytes read so far (the whole file once Done and no error).
    const std::string& Bytes() const { return bytes_; }
    /// Empty, or why the read failed.
    const std::string& Error() const { return error_; }
    /// Steps taken that read a slice (tests: a list that arrives over several frames).
    int32_t Slices() const { return slices_; }

    /// The file path of a location: a "file://" URL without its scheme, anything else as it is.
    static std::string PathOf(const std::string& location);

private:
    std::ifstream in_;
    size_t slice_;
    std::string bytes_;
    std::string error_;
    bool done_ = false;
    int32_t slices_ = 0;
};

}  // namespace host
