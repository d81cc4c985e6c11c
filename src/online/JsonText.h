#pragma once
// A small reader of JSON texts as the publisher SDK sends them in its messages: objects, arrays,
// strings, numbers, true, false and null. Untrusted input: a malformed text (a number with a
// leading zero and ill-formed UTF-8 in a string among them), one nested deeper than kMaxDepth,
// or anything after the value raises tfw::FormatException.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace online {

class JsonText {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    static constexpr int kMaxDepth = 64;

    static JsonText Parse(std::string_view text);

    Kind Type() const { return kind_; }
    /// The member of an object; null when it is missing or this is no object.
    const JsonText* Member(const std::string& name) const;
    /// A string as it stands, a number as its source text, true/false; empty for the rest.
    std::string Text() const;
    const std::vector<JsonText>& Items() const { return items_; }

private:
    class Reader;
    Kind kind_ = Kind::Null;
    std::string text_;  // a string's value, a number's source, "true"/"false"
    std::vector<JsonText> items_;
    std::map<std::string, JsonText> members_;
};

}  // namespace online
