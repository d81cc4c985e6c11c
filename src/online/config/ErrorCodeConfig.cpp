/*
 * Reads the error-code rows into a map by id and picks one of four text columns by language
 * number.
 */
#include "online/config/ErrorCodeConfig.h"

#include "online/config/StrParser.h"

namespace online {

bool ErrorCodeConfig::Load(const XmlElement* root) {
    if (!root || root->Tag() != "Items" || root->Children().empty()) return false;
    for (const XmlElement& item : root->Children()) {
        if (item.Tag() != "Item") continue;
        WordElement row;
        const String id = item.Attribute(u"ID");
        row.WordID = id.IsNull() ? 0 : StrParser::ParseDecInt(id, -1);
        // An absent column stays a null String here, and GetWordByID hands it on as null, so
        // callers can meet both null and empty texts.
        row.WordTextCN = item.Attribute(u"CN");
        row.WordTextEN = item.Attribute(u"EN");
        row.WordTextJP = item.Attribute(u"JP");
        row.WordTextOther = item.Attribute(u"Other");
        // The whole row is replaced: if a second row 7 has only "EN", the first row's "CN" is
        // lost.
        _mWordElementList[row.WordID] = row;
    }
    return true;
}

String ErrorCodeConfig::GetWordByID(int32_t id, int32_t language) const {
    const auto it = _mWordElementList.find(id);
    if (it == _mWordElementList.end()) return String::Empty();
    switch (language) {
        case 0: return it->second.WordTextCN;
        case 1: return it->second.WordTextEN;
        case 2: return it->second.WordTextJP;
        case 3: return it->second.WordTextOther;
        default: return String::Empty();
    }
}

}  // namespace online
