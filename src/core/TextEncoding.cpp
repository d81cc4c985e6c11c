#include "core/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <unordered_map>

#include "core/Exception.h"
#include "core/JString.h"

namespace tfw {

namespace {

bool EqualsIgnoreCase(std::u16string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i];
        char y = b[i];
        if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - u'a' + u'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != static_cast<unsigned char>(y)) return false;
    }
    return true;
}

// Unit to Shift_JIS code, the reverse of the decoding table. Where several codes give one unit
// the first wins, except that the IBM extension rows (FA-FC) win over their NEC copies (ED-EE),
// as the platform's encoder prefers them.
const std::unordered_map<char16_t, uint16_t>& ShiftJisCodes() {
    static const std::unordered_map<char16_t, uint16_t> codes = [] {
        std::unordered_map<char16_t, uint16_t> map;
        for (std::span<const uint16_t> range : JString::SJIS_UNICODE) {
            if (range.size() < 2) continue;
            uint32_t code = range[0];
            for (size_t i = 2; i < range.size(); ++i, ++code) {
                char16_t unit = static_cast<char16_t>(range[i]);
                if (unit == 0 && code != 0) continue;
                auto [it, added] = map.emplace(unit, static_cast<uint16_t>(code));
                uint32_t had = it->second >> 8;
                if (!added && had >= 0xED && had <= 0xEE && (code >> 8) >= 0xFA)
                    it->second = static_cast<uint16_t>(code);
            }
        }
        return map;
    }();
    return codes;
}

char32_t CodePoint(std::u16string_view units) {
    if (units.size() == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 &&
        units[1] <= 0xDFFF) {
        return 0x10000 + ((char32_t{units[0]} - 0xD800) << 10) + (char32_t{units[1]} - 0xDC00);
    }
    if (units.size() == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF)) return units[0];
    return 0xFFFD;
}

class Iconv {
  public:
    explicit Iconv(const std::string& to) : cd_(iconv_open(to.c_str(), "UTF-32LE")) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // False when the encoding has no form for the character.
    bool Convert(char32_t c, std::string& out) {
        char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF),
                      static_cast<char>(c >> 16 & 0xFF), static_cast<char>(c >> 24 & 0xFF)};
        char buf[32];
        char* inp = in;
        char* outp = buf;
        size_t inLeft = sizeof in, outLeft = sizeof buf;
        size_t r = iconv(cd_, &inp, &inLeft, &outp, &outLeft);
        if (r == static_cast<size_t>(-1)) return false;
        // Flush any shift state so that every character stands alone.
        iconv(cd_, nullptr, nullptr, &outp, &outLeft);
        out.append(buf, static_cast<size_t>(outp - buf));
        return true;
    }

  private:
    iconv_t cd_;
};

}  // namespace

TextEncoding::TextEncoding(const String& name) : name_(name.Checked()) {
    if (EqualsIgnoreCase(name.View(), "UTF-8")) {
        kind_ = Kind::Utf8;
    } else if (EqualsIgnoreCase(name.View(), "Shift_JIS")) {
        kind_ = Kind::ShiftJis;
    } else {
        kind_ = Kind::Other;
        iconvName_ = name.ToUtf8();
        if (!Iconv(iconvName_).ok()) throw ArgumentException(String("Unknown encoding: ") + name);
    }
}

void TextEncoding::Encode(std::u16string_view units, std::string& out) const {
    char32_t c = CodePoint(units);
    switch (kind_) {
        case Kind::Utf8:
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                out += static_cast<char>(0xC0 | c >> 6);
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                out += static_cast<char>(0xE0 | c >> 12);
                out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | c >> 18);
                out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
                out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
            return;
        case Kind::ShiftJis: {
            const auto& codes = ShiftJisCodes();
            auto it = c < 0x10000 ? codes.find(static_cast<char16_t>(c)) : codes.end();
            if (it == codes.end()) {
                out += '?';
            } else if (it->second > 0xFF) {
                out += static_cast<char>(it->second >> 8);
                out += static_cast<char>(it->second & 0xFF);
            } else {
                out += static_cast<char>(it->second);
            }
            return;
        }
        case Kind::Other: {
            Iconv cv(iconvName_);
            if (!cv.ok() || !cv.Convert(c, out)) out += '?';
            return;
        }
    }
}

}  // namespace tfw
