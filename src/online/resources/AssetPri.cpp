/*
 * Keeps two tables, asset files by level and policies by network key, and turns them into an
 * ordered download sequence. Load fills the tables from XML. GetAssetsInLevelAndNetwork records
 * the level and network, picks the policy and runs its rules in the listed order; the rules add
 * entries to the shared _linkedList through Append, and a copy of that list is returned.
 */
#include "online/resources/AssetPri.h"

#include <cstdint>

#include "core/Exception.h"
#include "online/config/StrParser.h"

namespace online::ResAssetBundle {

namespace {

String Text(const XmlElement& e, std::u16string_view name) {
    return StrParser::ParseStr(e.Attribute(name), String::Empty());
}

int32_t Int(const XmlElement& e, std::u16string_view name) {
    return StrParser::ParseDecInt(e.Attribute(name), 0);
}

// Splits at '#', so "2#3#5" gives the rules 2, 3 and 5. The part after the last '#' is added
// before the loop ends, so even a text without '#' gives one item.
std::vector<int32_t> Rules(const String& text) {
    std::vector<int32_t> rules;
    const std::u16string_view all = text.View();
    size_t start = 0;
    while (true) {
        const size_t hash = all.find(u'#', start);
        const std::u16string_view item =
            all.substr(start, hash == std::u16string_view::npos ? all.npos : hash - start);
        rules.push_back(StrParser::ParseDecInt(String(item), 0));
        if (hash == std::u16string_view::npos) break;
        start = hash + 1;
    }
    return rules;
}

}  // namespace

void AssetPri::Load(const XmlElement& root) {
    if (root.Tag() != u"Packages" || root.Children().empty()) return;
    for (const XmlElement& child : root.Children()) {
        if (child.Tag() == u"Policys") {
            if (child.Children().empty()) throw tfw::FormatException("\"Policys\" element without policies");
            for (const XmlElement& p : child.Children()) {
                Policy policy(Text(p, u"PlayerType"), Rules(Text(p, u"PolicyCollection")),
                              Int(p, u"Policy3Num"), Int(p, u"Policy4Num"), Int(p, u"Policy5Num"));
                // Policies with the same PlayerType replace one another, so the last one read
                // counts.
                _policyDict.insert_or_assign(policy.PlayerType(), std::move(policy));
            }
        } else if (child.Tag() == u"Package") {
            if (child.Children().empty()) throw tfw::FormatException("\"Package\" element without assets");
            std::vector<String> files;
            for (const XmlElement& a : child.Children()) {
                if (a.Tag() != u"Asset") return;
                files.push_back(Text(a, u"FileName"));
            }
            // Stored only after all its children were read, so a package is kept whole or not at
            // all.
            _packageDict.insert_or_assign(Int(child, u"Level"), std::move(files));
        } else {
            return;
        }
    }
}

AssetPri::Sequence AssetPri::GetAssetsInLevelAndNetwork(int32_t level, int32_t network,
                                                        const Sequence& list) {
    if (level == _currentLevel && network == _currentNetWork) return list;
    _linkedList = Sequence();
    // Must be set before the rules run, since rules 2 and 5 read the level from here.
    _currentLevel = level;
    _currentNetWork = network;
    const String key = network == 1 ? String(u"1") : network == 0 ? String(u"0") : String::Empty();
    auto it = _policyDict.find(key);
    if (it == _policyDict.end()) throw tfw::KeyNotFoundException(String("no policy for network ") + key);
    const Policy& policy = it->second;
    // The order of rules is the order of priority, and repeats are kept: level 3 with rules 2 and
    // 3 and a Policy3Num of 3 gives 3, 1, 2, 3.
    for (int32_t rule : policy.PolicyCollections()) {
        switch (rule) {
            case 2:
                policyRule2(policy);
                break;
            case 3:
                policyRule3(policy);
                break;
            case 4:
                policyRule4(policy);
                break;
            case 5:
                policyRule5(policy);
                break;
            // Other numbers, 1 included, add nothing.
            default:
                break;
        }
    }
    return _linkedList;
}

void AssetPri::Append(int64_t level) {
    // A level beyond 32 bits is not in the table either.
    auto it = level < INT32_MIN || level > INT32_MAX ? _packageDict.end()
                                                     : _packageDict.find(static_cast<int32_t>(level));
    if (it == _packageDict.end()) {
        throw tfw::KeyNotFoundException(
            String(("no assets listed for level " + std::to_string(level)).c_str()));
    }
    // The entry gets its own copy of the file list, so a later Load does not alter sequences
    // already built.
    _linkedList.push_back(Entry{{it->first, listCopy(it->second)}});
}

void AssetPri::policyRule1(const Policy&) {}

void AssetPri::policyRule2(const Policy&) {
    Append(_currentLevel);
}

void AssetPri::policyRule3(const Policy& policy) {
    // Counts up from level 1; a count of 0 or less adds nothing.
    for (int32_t k = 1; k <= policy.Policy3Num(); ++k)
        Append(k);
}

void AssetPri::policyRule4(const Policy& policy) {
    // Counted in 64 bits: a huge count must not overflow the bound.
    for (int64_t k = 100; k > 100 - static_cast<int64_t>(policy.Policy4Num()); --k)
        Append(k);
}

void AssetPri::policyRule5(const Policy& policy) {
    const int64_t n = policy.Policy5Num();
    // A count of 1 or less adds no neighbours.
    if (n <= 1) return;
    const int64_t h = n / 2;
    const int64_t c = _currentLevel;
    // At level 10, a count of 4 runs from 8 to 12 and adds 8, 9, 11 and 12; a count of 5 has the
    // same half, 2, but starts one higher and adds 9, 11 and 12. The current level is left to rule
    // 2. Near the ends of the table the range can reach an unlisted level, and Append then throws.
    // The 64-bit sums cannot overflow.
    for (int64_t k = c - h + (n & 1); k <= c + h; ++k) {
        if (k != c) Append(k);
    }
}

}  // namespace online::ResAssetBundle
