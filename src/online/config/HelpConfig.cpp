/*
 * Keeps the help rows in a vector in document order and answers queries by scanning it, either
 * copying the matching rows or pointing at one.
 */
#include "online/config/HelpConfig.h"

#include <string>

#include "online/config/StrParser.h"

namespace online {

namespace {

String TextOr(const XmlElement& row, std::u16string_view name) {
    const String value = row.Attribute(name);
    return value.IsNull() ? String::Empty() : value;
}

}  // namespace

HelpConfig::HelpObject HelpConfig::HelpObject::Load(const XmlElement& element) {
    HelpObject row;
    row.MainID = StrParser::ParseDecInt(element.Attribute(u"ID_main"), -1);
    row.SecondID = StrParser::ParseDecInt(element.Attribute(u"ID_second"), -1);
    row.MainNameStr = TextOr(element, u"Main_Name");
    row.SecondNameStr = TextOr(element, u"Second_Name");
    row.Description = TextOr(element, u"Description");
    return row;
}

bool HelpConfig::Load(const XmlElement* root) {
    if (!root || root->Tag() != "Items" || root->Children().empty()) return false;
    // Rows are appended without clearing, so a second Load on the same object would add to the
    // first one's rows.
    for (const XmlElement& item : root->Children())
        _helpList.push_back(HelpObject::Load(item));
    return true;
}

std::vector<HelpConfig::HelpObject> HelpConfig::GetMainHelpObjList() const {
    std::vector<HelpObject> rows;
    for (const HelpObject& row : _helpList) {
        // A row that spells out -1 as its main id is left out just like one without the attribute.
        if (row.MainID != -1) rows.push_back(row);
    }
    return rows;
}

std::vector<HelpConfig::HelpObject> HelpConfig::GetSecondHelpObjList(int32_t mainId) const {
    // Only the leading character counts: mainId 2 selects second ids 2, 21 and 205, and mainId 25
    // selects the same rows.
    const char first = std::to_string(mainId).front();
    std::vector<HelpObject> rows;
    for (const HelpObject& row : _helpList) {
        if (std::to_string(row.SecondID).front() == first) rows.push_back(row);
    }
    return rows;
}

bool HelpConfig::GetHelpObjByID(int32_t id, const HelpObject*& row) const {
    for (const HelpObject& r : _helpList) {
        if (r.SecondID == id) {
            // Points into the vector, so a later Load may leave the pointer dangling. With
            // duplicate ids the earliest row wins.
            row = &r;
            return true;
        }
    }
    row = nullptr;
    return false;
}

}  // namespace online
