#pragma once
// Download priorities: from a table ("AssetWeight.xml") of the asset files every level needs and
// of policies chosen by network condition, the sequence of (level, asset files) entries to fetch,
// highest priority first. Policy rules: 2 the current level, 3 the lowest levels, 4 the highest
// levels (100 down), 5 the levels around the current one.

#include <cstdint>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/String.h"
#include "online/config/XmlElement.h"

namespace online::ResAssetBundle {

using tfw::String;

class AssetPri {
public:
    class Policy {
    public:
        Policy(String playerType, std::vector<int32_t> policyCollections, int32_t policy3Num,
               int32_t policy4Num, int32_t policy5Num)
            : playerType(std::move(playerType)),
              policyCollections(std::move(policyCollections)),
              policy3Num(policy3Num),
              policy4Num(policy4Num),
              policy5Num(policy5Num) {}
        const String& PlayerType() const { return playerType; }
        const std::vector<int32_t>& PolicyCollections() const { return policyCollections; }
        int32_t Policy3Num() const { return policy3Num; }
        int32_t Policy4Num() const { return policy4Num; }
        int32_t Policy5Num() const { return policy5Num; }

    private:
        String playerType;
        std::vector<int32_t> policyCollections;
        int32_t policy3Num;
        int32_t policy4Num;
        int32_t policy5Num;
    };

    /// One entry of a sequence: a map holding one level and a copy of its list.
    using Entry = std::map<int32_t, std::vector<String>>;
    using Sequence = std::list<Entry>;

    AssetPri() = default;

    /// Adds to (or replaces entries of) the tables. A root other than "Packages" or without
    /// children changes nothing; reading stops at a root child of another tag and at a "Package"
    /// holding anything but "Asset" (that package is not stored). FormatException for a "Policys"
    /// or "Package" element without children; what was stored before stays.
    void Load(const XmlElement& root);

    /// The priority sequence for a level and network condition (1, 0, anything else choosing the
    /// policies "1", "0" and ""). The same pair as the last computation gives `list` back
    /// unchanged. KeyNotFoundException when no policy is stored under the key or a rule reaches a
    /// level the table does not list.
    Sequence GetAssetsInLevelAndNetwork(int32_t level, int32_t network, const Sequence& list);

    void policyRule1(const Policy& policy);
    void policyRule2(const Policy& policy);
    void policyRule3(const Policy& policy);
    void policyRule4(const Policy& policy);
    void policyRule5(const Policy& policy);
    static std::vector<String> listCopy(const std::vector<String>& list) { return list; }

    int32_t CurrentLevel() const { return _currentLevel; }
    int32_t CurrentNetWork() const { return _currentNetWork; }
    /// The sequence of the last computation (the next one replaces it).
    const Sequence& LinkedList() const { return _linkedList; }

private:
    void Append(int64_t level);

    std::unordered_map<int32_t, std::vector<String>> _packageDict;
    std::unordered_map<String, Policy> _policyDict;
    Sequence _linkedList;
    int32_t _currentLevel = 0;
    int32_t _currentNetWork = 0;
};

}  // namespace online::ResAssetBundle
