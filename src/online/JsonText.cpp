#include "online/JsonText.h"

#include <cstdint>

#include "core/Exception.h"
#include "core/Utf8Sequence.h"

namespace online {

class JsonText::Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    JsonText Document() {
        JsonText v = Value(0);
        Space();
        if (at_ != s_.size()) Fail("text after the value");
        return v;
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw tfw::FormatException(
            tfw::String::FromUtf8(std::string("JSON: ") + what + " at " + std::to_string(at_)));
    }
    void Space() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
            ++at_;
    }
    char Peek() {
        Space();
        if (at_ >= s_.size()) Fail("unexpected end");
        return s_[at_];
    }
    void Expect(char c) {
        if (Peek() != c) Fail("unexpected character");
        ++at_;
    }
    void Word(std::string_view w) {
        if (s_.substr(at_, w.size()) != w) Fail("unknown word");
        at_ += w.size();
    }

    JsonText Value(int depth) {
        if (depth > kMaxDepth) Fail("nested too deep");
        JsonText v;
        const char c = Peek();
        if (c == '{') {
            v.kind_ = Kind::Object;
            ++at_;
            if (Peek() == '}') {
                ++at_;
                return v;
            }
            while (true) {
                if (Peek() != '"') Fail("a member name must be a string");
                std::string name = String();
                Expect(':');
                v.members_[name] = Value(depth + 1);
                if (Peek() == ',') {
                    ++at_;
                    continue;
                }
                Expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind_ = Kind::Array;
            ++at_;
            if (Peek() == ']') {
                ++at_;
                return v;
            }
            while (true) {
                v.items_.push_back(Value(depth + 1));
                if (Peek() == ',') {
                    ++at_;
                    continue;
                }
                Expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind_ = Kind::String;
            v.text_ = String();
            return v;
        }
        if (c == 't' || c == 'f') {
            v.kind_ = Kind::Bool;
            v.text_ = c == 't' ? "true" : "false";
            Word(v.text_);
            return v;
        }
        if (c == 'n') {
            Word("null");
            return v;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind_ = Kind::Number;
            const size_t start = at_;
            if (s_[at_] == '-') ++at_;
            if (at_ + 1 < s_.size() && s_[at_] == '0' && s_[at_ + 1] >= '0' && s_[at_ + 1] <= '9')
                Fail("a number with a leading zero");
            auto digits = [&] {
                const size_t from = at_;
                while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9')
                    ++at_;
                if (at_ == from) Fail("a number without digits");
            };
            digits();
            if (at_ < s_.size() && s_[at_] == '.') {
                ++at_;
                digits();
            }
            if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
                ++at_;
                if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
                digits();
            }
            v.text_ = std::string(s_.substr(start, at_ - start));
            return v;
        }
        Fail("unexpected character");
    }

    uint32_t Hex4() {
        if (at_ + 4 > s_.size()) Fail("a short \\u escape");
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = s_[at_++];
            v <<= 4;
            if (h >= '0' && h <= '9') {
                v |= static_cast<uint32_t>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                v |= static_cast<uint32_t>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                v |= static_cast<uint32_t>(h - 'A' + 10);
            } else {
                Fail("a bad \\u escape");
            }
        }
        return v;
    }
    std::string String() {
        ++at_;  // the opening quote
        std::string out;
        while (true) {
            if (at_ >= s_.size()) Fail("an unterminated string");
            const char c = s_[at_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) Fail("a control character in a string");
            if (static_cast<unsigned char>(c) >= 0x80) {
                // Raw bytes go through as they are, so they must be well-formed UTF-8.
                const size_t from = at_ - 1;
                const tfw::Utf8Sequence seq = tfw::DecodeUtf8Sequence(
                    reinterpret_cast<const uint8_t*>(s_.data()) + from, s_.size() - from);
                if (!seq.ok) Fail("ill-formed UTF-8 in a string");
                out.append(s_.substr(from, seq.length));
                at_ = from + seq.length;
                continue;
            }
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (at_ >= s_.size()) Fail("an unterminated escape");
            const char e = s_[at_++];
            switch (e) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case '/':
                    out.push_back('/');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    uint32_t cp = Hex4();
                    if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(at_, 2) == "\\u") {
                        at_ += 2;
                        const uint32_t low = Hex4();
                        if (low < 0xDC00 || low > 0xDFFF) Fail("a lone surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xD800 && cp < 0xE000) {
                        Fail("a lone surrogate");
                    }
                    tfw::AppendUtf8(out, cp);
                    break;
                }
                default:
                    Fail("an unknown escape");
            }
        }
    }

    std::string_view s_;
    size_t at_ = 0;
};

JsonText JsonText::Parse(std::string_view text) {
    return Reader(text).Document();
}

const JsonText* JsonText::Member(const std::string& name) const {
    if (kind_ != Kind::Object) return nullptr;
    auto it = members_.find(name);
    return it == members_.end() ? nullptr : &it->second;
}

std::string JsonText::Text() const {
    return kind_ == Kind::String || kind_ == Kind::Number || kind_ == Kind::Bool ? text_ : std::string();
}

}  // namespace online
