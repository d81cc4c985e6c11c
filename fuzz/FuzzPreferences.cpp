// The preferences file: any text either decodes into entries whose file decodes back to the same
// entries (a text may spell a value in more ways than the writer does), or is refused with a
// reason.

#include <string>

#include "FuzzTarget.h"
#include "host/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto entries = host::Preferences::Decode(text, &why);
    if (!entries) {
        if (why.empty()) fuzz::Violation("a refusal without a reason");
        return 0;
    }
    const std::string again = host::Preferences::Encode(*entries);
    const auto back = host::Preferences::Decode(again, &why);
    if (!back || *back != *entries) fuzz::Violation("the written file reads back the same entries");
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    std::map<std::string, host::Preferences::Value> entries{
        {"coins", int32_t{-2147483647 - 1}}, {"name", std::string("Taro 日本")}, {"odd key%", std::string("a\nb c")},
        {"empty", std::string()}};
    const std::string full = host::Preferences::Encode(entries), none = host::Preferences::Encode({});
    return {std::vector<uint8_t>(full.begin(), full.end()), std::vector<uint8_t>(none.begin(), none.end())};
}
