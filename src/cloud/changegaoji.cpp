#include "cloud/changegaoji.h"

#include "online/TextOps.h"

namespace online {

bool changegaoji::Load(const XmlElement* root) {
    if (!root || root->Tag() != "Items" || root->Children().empty()) return false;
    for (const XmlElement& row : root->Children()) {
        const String from = row.Attribute(u"from");
        const String to = row.Attribute(u"to");
        if (from.IsNullOrEmpty()) continue;
        rows_.emplace_back(from, to.IsNull() ? String::Empty() : to);
    }
    return true;
}

String changegaoji::Apply(const String& text) const {
    String out = text;
    for (const auto& [from, to] : rows_)
        out = TextOps::ReplaceAll(out, from.View(), to.View());
    return out;
}

}  // namespace online
