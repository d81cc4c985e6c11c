/*
 * Default text lookups that forward to Language; a painter overrides them only to answer
 * differently.
 */
#include "gamedata/TablePainter.h"

#include "localisation/Language.h"

namespace game {

tfw::String TablePainter::LT(const tfw::String& text, const tfw::String& arg) {
    return tfw::Language::LT(text, arg);
}

tfw::String TablePainter::LanguageCode() {
    return tfw::Language::GetLanguageCode();
}

}  // namespace game
