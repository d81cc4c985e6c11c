#pragma once
// Text translation into the display language.
//
// For now this holds only the preparation of a source text; without translation tables every
// text translates to its prepared form. The language subsystem adds the tables behind it.

#include "core/String.h"

namespace tfw {

class Language {
  public:
    /// The display-language form of `text`, or its prepared form when there is no translation:
    /// backslashes become "¥", a text holding a backspace comes back at once without its
    /// backspaces, and colour tags "<co=...>" are lower-cased. A null text stays null.
    static String TranslateText(const String& text, bool tabCheck);
};

}  // namespace tfw
