// The game's text tables: any bytes either give rows of at least two fields that make a lookup
// table, or fail with a framework error (an encoding that cannot be read, a bad colour tag).

#include "FuzzTarget.h"
#include "core/Exception.h"
#include "localisation/Language.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool textFile : {false, true}) {
        try {
            auto rows = tfw::Language::ParseTableRows(std::span<const uint8_t>(data, size), textFile);
            for (const auto& row : rows) {
                if (row.size() < 2) fuzz::Violation("a row of fewer than two fields");
            }
            // The lookup table the game's text rows become (colour tags in keys checked).
            if (textFile) tfw::Language::MakeTextTable(rows);
        } catch (const tfw::Exception&) {
        }
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    const std::string tables[] = {
        "挨拶\tHello\n別れ\tGoodbye\n長文\tA line\\nand the next\n\n",
        "\xEF\xBB\xBF" "a\tb\tc\r\nd\te\r\n",
        std::string("\xFF\xFE" "a\0\t\0b\0\n\0", 10),
    };
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::string& t : tables)
        seeds.emplace_back(t.begin(), t.end());
    return seeds;
}
