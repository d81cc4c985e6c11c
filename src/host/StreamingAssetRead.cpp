#include "host/StreamingAssetRead.h"

#include <algorithm>
#include <vector>

namespace host {

StreamingAssetRead::StreamingAssetRead(const std::string& location, size_t sliceBytes)
    : slice_(std::max<size_t>(sliceBytes, 1)) {
    const std::string path = PathOf(location);
    in_.open(path, std::ios::binary);
    if (!in_) {
        error_ = "cannot open " + path;
        done_ = true;
    }
}

bool StreamingAssetRead::Step() {
    if (done_) return false;
    std::vector<char> buffer(slice_);
    in_.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in_.gcount();
    if (got > 0) {
        bytes_.append(buffer.data(), static_cast<size_t>(got));
        ++slices_;
    }
    if (in_.bad()) {
        error_ = "read failed";
        bytes_.clear();
        done_ = true;
    } else if (in_.eof()) {
        done_ = true;
    }
    if (done_) in_.close();
    return !done_;
}

std::string StreamingAssetRead::PathOf(const std::string& location) {
    static const std::string scheme = "file://";
    if (location.compare(0, scheme.size(), scheme) == 0) return location.substr(scheme.size());
    return location;
}

}  // namespace host
