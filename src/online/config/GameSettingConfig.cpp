/*
 * Loads numbered setting rows into a map by id and serves them whole or, for the two convoy rows,
 * as lists of five integers.
 */
#include "online/config/GameSettingConfig.h"

#include <string>

#include "core/Exception.h"
#include "online/config/StrParser.h"

namespace online {

bool GameSettingConfig::Load(const XmlElement* root) {
    if (!root || root->Tag() != "Configs" || root->Children().empty()) return false;
    for (const XmlElement& item : root->Children()) {
        GameSettingData row;
        row._ID = StrParser::ParseDecInt(item.Attribute(u"ID"), 0);
        for (int32_t n = 1; n <= 9; ++n) {
            // Builds the attribute name from one digit: n = 3 gives "Value3", stored at index 2.
            // Adding to u'0' works only up to 9.
            const std::u16string name = u"Value" + std::u16string(1, static_cast<char16_t>(u'0' + n));
            const String value = item.Attribute(name);
            row._values[static_cast<size_t>(n - 1)] = value.IsNull() ? String::Empty() : value;
        }
        const String desc = item.Attribute(u"Desc");
        row._desc = desc.IsNull() ? String::Empty() : desc;
        _dictGameSetting[row._ID] = row;
    }
    return true;
}

bool GameSettingConfig::GetSettingConfig(int32_t id, const GameSettingData*& row) const {
    const auto it = _dictGameSetting.find(id);
    // The caller gets a pointer into the map, not a copy. It stays valid while the table lives and
    // its row is not erased, and a repeated id loaded later changes the row behind it.
    row = it == _dictGameSetting.end() ? nullptr : &it->second;
    return row != nullptr;
}

std::vector<int32_t> GameSettingConfig::FiveValues(int32_t id) const {
    std::vector<int32_t> values;
    const GameSettingData* row = nullptr;
    if (!GetSettingConfig(id, row)) return values;
    for (int32_t n = 1; n <= 5; ++n) {
        std::optional<int32_t> v = StrParser::TryParseDecInt(row->Value(n));
        // One unreadable value abandons the whole list, so callers never get fewer than five
        // values from an existing row.
        if (!v) throw tfw::FormatException("Input string was not in a correct format.");
        values.push_back(*v);
    }
    return values;
}

std::vector<int32_t> GameSettingConfig::GetConvoyCoinList() const {
    return FiveValues(kConvoyCoinRow);
}

std::vector<int32_t> GameSettingConfig::GetConvoyHonorList() const {
    return FiveValues(kConvoyHonorRow);
}

}  // namespace online
