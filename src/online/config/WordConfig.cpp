/*
 * Keeps the word table and masks forbidden words in texts. Load fills the per-object map that
 * GetWordByID and HasThisWord read. The forbidden-word list is static, shared by all instances and
 * independent of Load: HasForbiddenWords and ProcessForbiddenWords obtain it through
 * ForbiddenWords, which requests it on demand.
 */
#include "online/config/WordConfig.h"

#include <string>

#include "online/Debug.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/TextOps.h"
#include "online/config/StrParser.h"
#include "online/resources/ResourceMgr.h"

namespace online {

namespace {

String TextOr(const XmlElement& row, std::u16string_view name) {
    const String value = row.Attribute(name);
    return value.IsNull() ? String::Empty() : value;
}

// An entry made only of "*" would match its own mask for ever: such entries mask nothing.
bool Usable(const String& entry) {
    if (entry.IsNullOrEmpty()) return false;
    for (char16_t c : entry.View()) {
        if (c != u'*') return true;
    }
    return false;
}

}  // namespace

bool WordConfig::Load(const XmlElement* root) {
    if (!root || root->Tag() != "Items" || root->Children().empty()) return false;
    for (const XmlElement& item : root->Children()) {
        WordStruct row;
        row._wordID = StrParser::ParseDecInt(item.Attribute(u"ID"), 0);
        row._wordTextCN = TextOr(item, u"CN");
        row._wordTextEN = TextOr(item, u"EN");
        row._wordTextJP = TextOr(item, u"JP");
        row._wordTextOther = TextOr(item, u"Other");
        // Rows with a missing or unreadable ID all share the key 0, so only the first of them is
        // kept.
        if (_wordDictionary.contains(row._wordID)) {
            Debug::LogError(String("----------------------chong fu chong fu wordID = ") +
                            String(std::to_string(row._wordID).c_str()));
            continue;
        }
        _wordDictionary.emplace(row._wordID, row);
    }
    return true;
}

String WordConfig::GetWordByID(int32_t id, int32_t language) const {
    const auto it = _wordDictionary.find(id);
    if (it == _wordDictionary.end()) return String::Empty();
    switch (language) {
        case 0: return it->second._wordTextCN;
        case 1: return it->second._wordTextEN;
        case 2: return it->second._wordTextJP;
        case 3: return it->second._wordTextOther;
        default: return String::Empty();
    }
}

// Scans the rows one by one, since the map is keyed by ID; the cost grows with the table.
bool WordConfig::HasThisWord(const String& text) const {
    for (const auto& [id, row] : _wordDictionary) {
        if (row._wordTextCN == text) return true;
    }
    return false;
}

// As long as the list is empty, each call requests it again, so a failed load is retried. The
// returned reference is to the shared member itself: ResetForbiddenWords empties it for whoever
// still holds the reference.
const std::optional<std::vector<String>>& WordConfig::ForbiddenWords() {
    if (!smForbiddenWords) {
        if (ResourceMgr* resources = Globals::Instance().MResourceManager.get()) {
            resources->Load(GameDefines::ConfigPath() + "/fobiddenWords",
                            [](std::shared_ptr<ResourceObject> asset, const String&) {
                                auto text = std::dynamic_pointer_cast<TextAsset>(asset);
                                // An asset that is absent or not a text leaves the list unset,
                                // which callers see as "not loaded" and not as a list without
                                // entries.
                                if (text) smForbiddenWords = TextOps::Split(text->Text(), u'\n');
                            });
        }
    }
    return smForbiddenWords;
}

void WordConfig::ResetForbiddenWords() {
    smForbiddenWords.reset();
}

String WordConfig::HasForbiddenWords(const String& text) {
    const auto& words = ForbiddenWords();
    if (!words || text.IsNull()) return nullptr;
    for (const String& entry : *words) {
        if (Usable(entry) && text.Contains(entry.View())) return entry;
    }
    return nullptr;
}

String WordConfig::ProcessForbiddenWords(const String& text) {
    const auto& words = ForbiddenWords();
    if (!words || text.IsNull()) return text;
    std::u16string out = text.ToU16();
    for (const String& entry : *words) {
        if (!Usable(entry)) continue;
        const std::u16string_view e = entry.View();
        // Each round turns at least one other character into "*", which is why Usable must hold or
        // the loop would not end. The search restarts at the front because a mask can complete a
        // new match: with the entry "a*", "aa*" becomes "a**" and then "***". Later entries see
        // the masked text, so "abcd" with "abc" and then "bcd" ends as "***d".
        for (size_t p = out.find(e); p != std::u16string::npos; p = out.find(e))
            out.replace(p, e.size(), e.size(), u'*');
    }
    return String(out);
}

}  // namespace online
