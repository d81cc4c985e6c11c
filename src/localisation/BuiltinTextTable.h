#pragma once
// The built-in text table and soft-key label table as compiled in: Japanese keys and their
// English texts, in table order. Generated from tools/textgen/BuiltinTextRows.txt.

#include <span>

namespace tfw {

struct BuiltinRow {
    const char16_t* key;
    const char16_t* text;
};

class BuiltinTextTable {
public:
    BuiltinTextTable() = delete;

    /// The rows of the built-in text table.
    static std::span<const BuiltinRow> Translate();
    /// The rows of the built-in soft-key label table.
    static std::span<const BuiltinRow> SoftLabel();
};

}  // namespace tfw
