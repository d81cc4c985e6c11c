#pragma once
// The build stamp: a placeholder that no build step replaces; nothing reads it.

namespace online::BuildInfos {

struct BuildInfo {
    static constexpr const char* BUILD_TIMESTAMP = "__BUILD_TIMESTAMP__";
};

}  // namespace online::BuildInfos
