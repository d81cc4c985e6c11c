#pragma once
// The ids of the output platforms a build may be published on.

namespace online {

struct OutputPlatformFroms {
    static constexpr const char* TongBuWangLuo = "1005";
    static constexpr const char* _91Zhushou = "1055";
    static constexpr const char* PPZhushou = "1058";
};

}  // namespace online
