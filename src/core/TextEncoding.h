#pragma once
// Encoding of UTF-16 text into the bytes of an encoding given by name, for the URL coders.
// "UTF-8" and "Shift_JIS" (any case) are built in; other names go to the C library's converter.

#include <string>
#include <string_view>

#include "core/String.h"

namespace tfw {

class TextEncoding {
  public:
    /// An encoder for `name`; an unknown name throws ArgumentException, a null one
    /// NullReferenceException.
    explicit TextEncoding(const String& name);

    bool IsUtf8() const noexcept { return kind_ == Kind::Utf8; }
    const String& Name() const noexcept { return name_; }
    /// Appends the bytes of `units` (one character: a unit or a surrogate pair). A lone surrogate
    /// is encoded as U+FFFD; a character the encoding lacks becomes "?".
    void Encode(std::u16string_view units, std::string& out) const;

  private:
    enum class Kind { Utf8, ShiftJis, Other };
    Kind kind_;
    String name_;
    std::string iconvName_;
};

}  // namespace tfw
