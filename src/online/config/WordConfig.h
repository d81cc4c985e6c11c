#pragma once
// The word texts in four languages: root "Items", every child a row ("ID", "CN", "EN", "JP",
// "Other"). An absent or unreadable "ID" is 0, an absent text the empty text; the first row of an
// id wins and each later one is reported as an error. Beside the table, the shared forbidden-word
// list ("Config/fobiddenWords", one entry a line, split at line feeds only) masks words with "*".

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "online/config/ConfigBase.h"

namespace online {

class WordConfig : public ConfigBase {
public:
    static constexpr const char* Name = "WordConfig";

    struct WordStruct {
        int32_t _wordID = 0;
        String _wordTextCN = String::Empty();
        String _wordTextEN = String::Empty();
        String _wordTextJP = String::Empty();
        String _wordTextOther = String::Empty();
    };

    bool Load(const XmlElement* root) override;
    /// The row's text in the language (0 CN, 1 EN, 2 JP, 3 Other); the empty text for an id
    /// without a row or another index.
    String GetWordByID(int32_t id, int32_t language) const;
    /// Some row's "CN" text equals the text exactly.
    bool HasThisWord(const String& text) const;
    const std::unordered_map<int32_t, WordStruct>& Rows() const { return _wordDictionary; }

    /// The first entry of the list (in list order) that the text contains; none when no entry
    /// does, or while the list cannot be loaded.
    static String HasForbiddenWords(const String& text);
    /// The text with each occurrence of each entry, in list order, replaced by as many "*"; the
    /// text unchanged while the list cannot be loaded.
    static String ProcessForbiddenWords(const String& text);
    /// The list, loading it when absent; empty while it cannot be loaded.
    static const std::optional<std::vector<String>>& ForbiddenWords();
    /// Forgets the list, so the next use loads it again (tests).
    static void ResetForbiddenWords();

private:
    std::unordered_map<int32_t, WordStruct> _wordDictionary;
    static inline std::optional<std::vector<String>> smForbiddenWords;
};

}  // namespace online
