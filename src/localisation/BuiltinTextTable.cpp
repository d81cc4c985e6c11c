/*
 * Hands out views of tables compiled in through the include, so the spans stay valid for the whole
 * run.
 */
#include "localisation/BuiltinTextTable.h"

namespace tfw {

namespace {
#include "../../tools/textgen/BuiltinTextTable.inc"
}  // namespace

std::span<const BuiltinRow> BuiltinTextTable::Translate() {
    return kBuiltinTranslateTable;
}

std::span<const BuiltinRow> BuiltinTextTable::SoftLabel() {
    return kBuiltinSoftlabelTable;
}

}  // namespace tfw
