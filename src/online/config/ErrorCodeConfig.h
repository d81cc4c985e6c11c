#pragma once
// The error-code texts in four languages: root "Items", each child "Item" a row ("ID", "CN",
// "EN", "JP", "Other"). An absent "ID" is 0 and one that does not read is -1; an absent text is
// none (not the empty text). A later row of an id replaces the earlier.

#include <cstdint>
#include <unordered_map>

#include "online/config/ConfigBase.h"

namespace online {

/// The text column of the two text tables.
enum class GameLanguage : int32_t { LANGUAGE_CN = 0, LANGUAGE_EN = 1, LANGUAGE_JP = 2, LANGUAGE_OTHER = 3 };

class ErrorCodeConfig : public ConfigBase {
public:
    static constexpr const char* Name = "ErrorCodeConfig";

    struct WordElement {
        int32_t WordID = 0;
        String WordTextCN, WordTextEN, WordTextJP, WordTextOther;
    };

    bool Load(const XmlElement* root) override;
    /// The row's text in the language (0 CN, 1 EN, 2 JP, 3 Other), possibly none; the empty text
    /// for an id without a row or another index.
    String GetWordByID(int32_t id, int32_t language) const;
    const std::unordered_map<int32_t, WordElement>& Rows() const { return _mWordElementList; }

private:
    std::unordered_map<int32_t, WordElement> _mWordElementList;
};

}  // namespace online
