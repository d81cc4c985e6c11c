// Number and money texts: digits with commas, amounts in the player's currency, counts by
// display language.
#include <string>

#include "localisation/Language.h"
#include "shell/AppData.h"
#include "shell/MyFormBase.h"

namespace game {

using tfw::String;

namespace {

// |value| in decimal; the magnitude of the lowest int64 is taken unsigned.
std::string Digits(int64_t value) {
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return std::to_string(magnitude);
}

String N(int64_t value, bool comma) {
    return comma ? MyFormBase::Unit(value, true) : MyFormBase::Unit(value, false);
}

}  // namespace

String MyFormBase::Unit(int64_t value, bool cs) {
    const std::string digits = Digits(value);
    std::string out;
    if (cs) {
        const size_t n = digits.size();
        for (size_t i = 0; i < n; ++i) {
            const size_t fromRight = n - 1 - i;
            out += digits[i];
            if (fromRight != 0 && fromRight % 3 == 0) out += ',';
        }
    } else {
        out = digits;
    }
    if (value < 0) out.insert(0, 1, '-');
    return String(out.c_str());
}

String MyFormBase::Yen(int64_t value, bool cs) {
    return LT(u"<0>円", Unit(value, cs));
}

int32_t MyFormBase::Currency() {
    const AppData* app = AppData::Peek();
    if (app == nullptr || !app->sysSave_ || !app->sysSave_->ints) return 0;
    return app->sysSave_->ints->at(AppData::SYSSAVEI_CURRENCY);
}

String MyFormBase::YEN(const String& unit, int64_t value, bool comma) {
    const bool dollars = Currency() == 1;
    const bool japanese = Jp();
    if (unit == LT(u"Ｇ") || unit == String(u"G")) return N(value, comma) + unit;
    // A unit arrives as shown or as the code names it: both are the same unit.
    auto is = [&unit](const char16_t* name) { return unit == LT(name) || unit == String(name); };
    if (is(u"万円") || is(u"万")) {
        if (dollars) {
            // Tens of thousands of yen are hundreds of dollars, written as thousands with one
            // decimal; the sign goes before the digits even when the whole part is 0.
            const String sign = value < 0 && value / 10 == 0 ? String(u"-") : String(u"");
            const int64_t tenth = value % 10;
            return String(u"$") + sign + N(value / 10, comma) + String(u".") +
                   String(std::to_string(tenth < 0 ? -tenth : tenth).c_str()) + String(u"K");
        }
        if (!japanese) return String(u"¥") + N(value * 10, comma) + String(u"K");
        return N(value, comma) + unit;
    }
    if (is(u"円")) {
        if (dollars) return String(u"$") + N(value / 100, comma);
        if (!japanese) return String(u"¥") + N(value, comma);
        return N(value, comma) + unit;
    }
    if (unit == String(u"\\")) {
        if (dollars) return String(u"$") + N(value / 100, comma);
        if (!japanese) return String(u"¥") + N(value, comma);
        return String(u"\\") + N(value, comma);
    }
    if (dollars) return N(value / 100, comma) + unit;
    return N(value, comma) + unit;
}

String MyFormBase::UNI(const String& unit, int64_t value, bool comma) {
    if (Jp()) return N(value, comma) + unit;
    if (unit.Contains(LT(u"万").View())) return N(value * 10, comma) + String(u"k");
    return N(value, comma);
}

}  // namespace game
