// Number, money and count texts by currency and display language.
#include <gtest/gtest.h>

#include "localisation/Language.h"
#include "shell/AppData.h"
#include "shell/MyFormBase.h"
#include "support/GameStateFixture.h"

namespace shelltest {
namespace {

using game::AppData;
using game::MyFormBase;
using tfw::String;

// Compares the texts MyFormBase builds for numbers, money and counts with tables of expected
// strings. The results depend on two shared settings: the currency, held in the system save data,
// and the priority language of tfw::Language. The tests set what they depend on before formatting,
// because a value stays in force until the next call changes it. The set-up creates the system
// save data first, since the currency is written straight into its integer list.
class Formats : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        AppData::GetInstance()->InitSystemSaveData();
    }
    // Needs the system save data from SetUp, as the currency goes through sysSave_->ints. Units
    // must be translated after this call, not before, because LT follows the language set here.
    static void Use(int32_t currency, int32_t language) {
        (*AppData::GetInstance()->sysSave_->ints)[AppData::SYSSAVEI_CURRENCY] = currency;
        tfw::Language::SetPriorityLanguage(language);
    }
};

TEST_F(Formats, UnitPutsCommasEveryThreeDigitsAndTheSignInFront) {
    struct Case {
        int64_t value;
        bool commas;
        const char* text;
    };
    // The last row is the one value whose magnitude does not fit int64_t, so negating it before
    // taking digits would overflow. The -100 row guards against a comma straight after the sign,
    // as in "-,100".
    const Case cases[] = {
        {0, true, "0"},
        {-1234567, true, "-1,234,567"},
        {999, true, "999"},
        {1000, false, "1000"},
        {1000, true, "1,000"},
        {-100, true, "-100"},
        {123456, true, "123,456"},
        {INT64_MIN, true, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyFormBase::Unit(c.value, c.commas), String(c.text)) << c.value;
    EXPECT_EQ(MyFormBase::Comma(50000), String("50,000"));
}

TEST_F(Formats, YenAndUnitTextsByCurrencyAndLanguage) {
    constexpr int32_t kYen = 0, kDollars = 1, kJapanese = 0, kEnglish = 1;
    struct Case {
        int32_t currency;
        int32_t language;
        const char16_t* unit;
        int64_t value;
        const char16_t* text;
    };
    // Worked rows: 123 ten-thousands are 1,230,000 yen, a hundredth is 12,300 dollars, hence
    // $12.3K. Plain yen drop the remainder, so 123456 gives $1,234, and -250 gives -2 rather than
    // -3. The -5 row matters because its whole part is zero, which carries no sign by itself.
    const Case cases[] = {
        // Ten-thousands of yen: thousands of dollars with one decimal, the sign kept.
        {kDollars, kEnglish, u"万円", 123, u"$12.3K"},
        {kYen, kEnglish, u"万円", 123, u"¥1,230K"},
        {kYen, kJapanese, u"万円", 123, u"123万円"},
        {kDollars, kJapanese, u"万", -5, u"$-0.5K"},
        {kDollars, kJapanese, u"万", -15, u"$-1.5K"},
        {kDollars, kJapanese, u"万", 12345, u"$1,234.5K"},
        // Yen: a hundredth in dollars.
        {kDollars, kEnglish, u"円", 123456, u"$1,234"},
        {kYen, kEnglish, u"円", 123456, u"¥123,456"},
        {kYen, kJapanese, u"円", 123456, u"123,456円"},
        {kDollars, kJapanese, u"\\", 500, u"$5"},
        {kYen, kEnglish, u"\\", 500, u"¥500"},
        {kYen, kJapanese, u"\\", 500, u"\\500"},
        // Points are never converted.
        {kDollars, kEnglish, u"G", 1500, u"1,500G"},
        {kDollars, kJapanese, u"Ｇ", 1500, u"1,500Ｇ"},
        // Any other unit: a hundredth in dollars, as it is in yen.
        {kDollars, kJapanese, u"人", 250, u"2人"},
        {kYen, kEnglish, u"人", 250, u"250人"},
        {kDollars, kJapanese, u"人", -250, u"-2人"},
    };
    // Callers pass the unit as shown, that is translated (the translation would turn a bare
    // backslash into a yen sign, so that one is passed as it is).
    for (const Case& c : cases) {
        Use(c.currency, c.language);
        const String unit = std::u16string_view(c.unit) == u"\\" ? String(c.unit) : MyFormBase::LT(c.unit);
        EXPECT_EQ(MyFormBase::YEN(unit, c.value), String(c.text))
            << "currency " << c.currency << " language " << c.language << " value " << c.value;
    }
    Use(kDollars, kEnglish);
    // The last argument turns the commas off: 1234567 / 100 is 12345 with the remainder dropped.
    EXPECT_EQ(MyFormBase::YEN(MyFormBase::LT(u"円"), 1234567, false), String(u"$12345"));
}

TEST_F(Formats, CountsByLanguage) {
    struct Case {
        int32_t language;
        const char16_t* unit;
        int64_t value;
        const char16_t* text;
    };
    // English folds ten-thousands into "k", so 12 becomes 120k, and shows no unit for single
    // people. Japanese keeps the unit behind the number.
    const Case cases[] = {
        {1, u"万人", 12, u"120k"},   {1, u"人", 12, u"12"},        {1, u"人", 1234, u"1,234"},
        {0, u"万人", 12, u"12万人"}, {0, u"人", 1234, u"1,234人"},
    };
    for (const Case& c : cases) {
        tfw::Language::SetPriorityLanguage(c.language);
        EXPECT_EQ(MyFormBase::UNI(c.unit, c.value), String(c.text)) << c.value;
    }
    // The table ends on Japanese rows, so English has to be set again before the check without
    // commas.
    tfw::Language::SetPriorityLanguage(1);
    EXPECT_EQ(MyFormBase::UNI(u"人", 1234, false), String(u"1234"));
}

TEST_F(Formats, PlaceholdersTakeEachTabSeparatedPart) {
    tfw::Language::SetPriorityLanguage(0);
    // The tab splits the argument into "A" and "B"; part 0 replaces <0> and part 1 replaces <1>.
    EXPECT_EQ(MyFormBase::LT(u"<0>と<1>", String(u"A\tB")), String(u"AとB"));
    EXPECT_EQ(MyFormBase::LT(u"<0>円", int64_t{42}), String(u"42円"));
    EXPECT_EQ(MyFormBase::Yen(50000, true), String(u"50,000円"));
}

}  // namespace
}  // namespace shelltest
