#pragma once
// A configuration table of text substitutions: root "Items", each child a row with "from" and
// "to" texts, kept in document order.

#include <utility>
#include <vector>

#include "online/config/ConfigBase.h"

namespace online {

class changegaoji : public ConfigBase {
public:
    static constexpr const char* Name = "changegaoji";

    bool Load(const XmlElement* root) override;
    /// The text with each row's "from" replaced by its "to", row by row.
    String Apply(const String& text) const;
    const std::vector<std::pair<String, String>>& Rows() const { return rows_; }

private:
    std::vector<std::pair<String, String>> rows_;
};

}  // namespace online
