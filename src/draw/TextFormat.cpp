/*
 * Turns a comma-separated override string into a font size, two coordinate operations and an
 * anchor, then applies them to values the caller passes in. Init resets the four fields before
 * parsing, so a reused instance carries nothing over. ParseCoordinate stores an operation with a
 * value in tenths, and GetXY divides by ten when applying it.
 */
#include "draw/TextFormat.h"

#include "core/JFloat.h"
#include "core/JInteger.h"
#include "core/StringUtil.h"

namespace tfw {

namespace {

// The part must not be empty, since its first character is read; Init skips empty ones. "-12.5"
// gives OP_SUBTRACT with 125, so a leading minus is an operation and not a negative position.
TextFormat::Element ParseCoordinate(const String& part) {
    int32_t op = TextFormat::OP_ABSOLUTE;
    String number = part;
    switch (part[0]) {
        case u'*':
            op = TextFormat::OP_MULTIPLY;
            break;
        case u'+':
            op = TextFormat::OP_ADD;
            break;
        case u'-':
            op = TextFormat::OP_SUBTRACT;
            break;
        case u'/':
            op = TextFormat::OP_DIVIDE;
            break;
        default:
            break;
    }
    if (op != TextFormat::OP_ABSOLUTE) number = part.Substring(1);
    const double tenths = static_cast<double>(JFloat::ParseFloat(number)) * 10.0;
    int32_t value = 0;
    // Clamped before the cast, because converting an out-of-range number to int32_t is undefined.
    if (tenths >= 2147483647.0) {
        value = INT32_MAX;
    } else if (tenths <= -2147483648.0) {
        value = INT32_MIN;
    } else {
        value = static_cast<int32_t>(static_cast<float>(tenths));
    }
    return std::array<int32_t, 2>{op, value};
}

}  // namespace

void TextFormat::Init(const String& format) {
    font_ = -1;
    x_.reset();
    y_.reset();
    anchor_ = -1;
    if (format.IsNull()) return;
    const std::vector<String> parts = util::StringUtil::Split(format, ",", true, false, false);
    for (size_t i = 0; i < parts.size() && i < 4; ++i) {
        const String& part = parts[i];
        if (part.IsNullOrEmpty()) continue;
        switch (i) {
            case 0:
                font_ = JInteger::ParseInt(part);
                break;
            case 1:
                x_ = ParseCoordinate(part);
                break;
            case 2:
                y_ = ParseCoordinate(part);
                break;
            default:
                anchor_ = JInteger::ParseInt(part);
                break;
        }
    }
}

TextFormat& TextFormat::Create(const String& format) {
    static TextFormat textFormat_;
    textFormat_.Init(format);
    return textFormat_;
}

float TextFormat::GetXY(float basis, const Element& element) {
    if (!element) return basis;
    const float v = static_cast<float>((*element)[1]) / 10;
    switch ((*element)[0]) {
        case OP_ADD:
            return basis + v;
        case OP_SUBTRACT:
            return basis - v;
        case OP_MULTIPLY:
            return basis * v;
        case OP_DIVIDE:
            return basis / v;
        default:
            return v;
    }
}

// A group the format leaves at 0 keeps the caller's bits: 36 passed in with a format anchor of 1
// becomes 32, then 33.
int32_t TextFormat::GetAnchor(int32_t anchor) const {
    if (anchor_ == -1) return anchor;
    if ((anchor_ & 7) != 0) anchor &= ~7;
    if ((anchor_ & 112) != 0) anchor &= ~112;
    return anchor | anchor_;
}

}  // namespace tfw
