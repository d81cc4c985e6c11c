// The JSON reader of the publisher's messages, against nlohmann-json as an independent reading of
// the same text: one refuses what the other refuses, and what both read has the same shape, kinds
// and strings. Where they may rightly differ nothing is compared: a byte-order mark (nlohmann skips
// it), a number beyond a double (nlohmann refuses it), nesting beyond the reader's limit (it
// refuses, nlohmann reads on), a raw NUL (nlohmann stops there; the reader must refuse).

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "core/Exception.h"
#include "online/JsonText.h"

using online::JsonText;

namespace {

// The deepest level of a value, counted as the reader counts (the document itself is level 0).
int Depth(const nlohmann::json& j) {
    int deepest = 0;
    if (j.is_structured()) {
        for (const auto& item : j)
            deepest = std::max(deepest, 1 + Depth(item));
    }
    return deepest;
}

bool Same(const JsonText& ours, const nlohmann::json& theirs) {
    switch (ours.Type()) {
        case JsonText::Kind::Null:
            return theirs.is_null();
        case JsonText::Kind::Bool:
            return theirs.is_boolean() && ours.Text() == (theirs.get<bool>() ? "true" : "false");
        case JsonText::Kind::Number:
            // The source text of the number reads as the same number.
            return theirs.is_number() && nlohmann::json::parse(ours.Text()) == theirs;
        case JsonText::Kind::String:
            return theirs.is_string() && ours.Text() == theirs.get<std::string>();
        case JsonText::Kind::Array:
            if (!theirs.is_array() || ours.Items().size() != theirs.size()) return false;
            for (size_t i = 0; i < theirs.size(); ++i) {
                if (!Same(ours.Items()[i], theirs[i])) return false;
            }
            return true;
        case JsonText::Kind::Object:
            if (!theirs.is_object() || !ours.Items().empty()) return false;
            for (const auto& [name, value] : theirs.items()) {
                const JsonText* member = ours.Member(name);
                if (!member || !Same(*member, value)) return false;
            }
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<JsonText> ours;
    try {
        ours = JsonText::Parse(text);
    } catch (const tfw::FormatException&) {
    }
    if (text.find('\0') != std::string_view::npos) {
        // No JSON text holds a raw NUL (nlohmann takes it for the end of the input).
        if (ours) fuzz::Violation("a text with a NUL is read");
        return 0;
    }
    if (text.starts_with("\xEF\xBB\xBF")) return 0;
    nlohmann::json theirs;
    try {
        theirs = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error&) {
        if (ours) fuzz::Violation("a text that is not JSON is read");
        return 0;
    } catch (const nlohmann::json::out_of_range&) {
        return 0;
    }
    if (Depth(theirs) > JsonText::kMaxDepth) {
        if (ours) fuzz::Violation("a text nested beyond the limit is read");
        return 0;
    }
    if (!ours) fuzz::Violation("a JSON text is refused");
    if (!Same(*ours, theirs)) fuzz::Violation("the text reads differently");
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    const std::string texts[] = {
        R"({"code":0,"msg":"ok","data":{"uid":"12345","token":"a\"b\\c\/d","vip":true,"list":[1,-2.5e+3,0.0,null]}})",
        R"(["\u65e5\u672c\ud83d\ude00", "日本語", "\b\f\n\r\t", "\u0000"])",
        " [ [ [ ] ] , { } , false ] ",
        "-0",
        R"({"a":1,"a":2})",
        std::string(JsonText::kMaxDepth + 1, '[') + std::string(JsonText::kMaxDepth + 1, ']'),
    };
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::string& t : texts)
        seeds.emplace_back(t.begin(), t.end());
    return seeds;
}
