#pragma once
// The numbered game settings: root "Configs", every child a row ("ID", "Value1" to "Value9",
// "Desc"); an absent or unreadable id is 0, texts are empty when absent, and a later row of an id
// replaces the earlier.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "online/config/ConfigBase.h"

namespace online {

struct GameSettingData {
    int32_t _ID = 0;
    /// Value1 to Value9.
    std::array<String, 9> _values;
    String _desc = String::Empty();
    const String& Value(int32_t n) const { return _values.at(static_cast<size_t>(n - 1)); }
};

class GameSettingConfig : public ConfigBase {
public:
    static constexpr const char* Name = "GameSettingConfig";
    static constexpr int32_t kConvoyCoinRow = 10000031;
    static constexpr int32_t kConvoyHonorRow = 10000032;

    bool Load(const XmlElement* root) override;
    bool GetSettingConfig(int32_t id, const GameSettingData*& row) const;
    /// Value1 to Value5 of the row, read strictly as decimal integers (FormatException for one
    /// that does not read); empty without the row.
    std::vector<int32_t> GetConvoyCoinList() const;
    std::vector<int32_t> GetConvoyHonorList() const;

private:
    std::vector<int32_t> FiveValues(int32_t id) const;
    std::unordered_map<int32_t, GameSettingData> _dictGameSetting;
};

}  // namespace online
