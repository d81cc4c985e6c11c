#pragma once
// The help pages: root "Items", every child a row ("ID_main", "ID_second", "Main_Name",
// "Second_Name", "Description"); ids are -1 when absent or unreadable, texts empty when absent.
// Rows are kept in document order, duplicates included.

#include <cstdint>
#include <vector>

#include "online/config/ConfigBase.h"

namespace online {

class HelpConfig : public ConfigBase {
public:
    static constexpr const char* Name = "HelpConfig";

    struct HelpObject {
        int32_t MainID = -1;
        int32_t SecondID = -1;
        String MainNameStr = String::Empty();
        String SecondNameStr = String::Empty();
        String Description = String::Empty();
        static HelpObject Load(const XmlElement& element);
    };

    bool Load(const XmlElement* root) override;
    /// The rows with a main id (not -1).
    std::vector<HelpObject> GetMainHelpObjList() const;
    /// The rows whose second id's decimal text begins with the first character of the main id's.
    std::vector<HelpObject> GetSecondHelpObjList(int32_t mainId) const;
    /// The first row whose second id is `id`.
    bool GetHelpObjByID(int32_t id, const HelpObject*& row) const;

private:
    std::vector<HelpObject> _helpList;
};

}  // namespace online
