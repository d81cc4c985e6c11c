#pragma once
// A language and country pair, the named locale constants and the default locale.

#include <memory>

#include "core/Object.h"
#include "core/String.h"

namespace tfw {

class JLocale : public Object {
  public:
    /// Either text may be null.
    JLocale(const String& language, const String& country) : language_(language), country_(country) {}

    const String& GetLanguage() const noexcept { return language_; }
    const String& GetCountry() const noexcept { return country_; }

    /// The default locale: the "LANGUAGE_EMULATION" preference ("lang-COUNTRY") when it is set,
    /// else the device's. Fetched once and kept for the run; a failed fetch is not kept.
    static std::shared_ptr<const JLocale> GetDefault();

    /// Same language and same country (exact texts, two nulls equal).
    bool Equals(const Object* other) const override;
    /// Both present and Equals, or both null.
    static bool op_Equality(const JLocale* a, const JLocale* b);
    /// "ja-JP"; the language alone when the country is null or empty.
    String ToString() const override;

    /// Forgets the cached default locale; for tests.
    static void ResetDefaultForTest();

    // Each constant is its own object: CHINA, PRC and SIMPLIFIED_CHINESE are equal, not the same.
    static const JLocale CANADA;
    static const JLocale CANADA_FRENCH;
    static const JLocale CHINA;
    static const JLocale CHINESE;
    static const JLocale ENGLISH;
    static const JLocale FRANCE;
    static const JLocale FRENCH;
    static const JLocale GERMAN;
    static const JLocale GERMANY;
    static const JLocale ITALIAN;
    static const JLocale ITALY;
    static const JLocale JAPAN;
    static const JLocale JAPANESE;
    static const JLocale KOREA;
    static const JLocale KOREAN;
    static const JLocale PRC;
    static const JLocale ROOT;
    static const JLocale SIMPLIFIED_CHINESE;
    static const JLocale TAIWAN;
    static const JLocale TRADITIONAL_CHINESE;
    static const JLocale UK;
    static const JLocale US;

  private:
    String language_;
    String country_;
};

}  // namespace tfw
