#pragma once
// A registry of handlers by type name: Process hands a record to the handler registered under
// its Type, or answers the record's DefaultReturn when there is none. The first registration
// under a name stays.

#include <functional>
#include <memory>
#include <unordered_map>

#include "core/String.h"
#include "online/resources/TextAsset.h"

namespace online::ResAssetBundle {

using tfw::String;

/// What a processed record offers.
class IProcessData {
public:
    virtual ~IProcessData() = default;
    /// The type name the handler is registered under.
    virtual String Type() const = 0;
    /// A description for logs.
    virtual String LogString() const = 0;
    /// The result when no handler is registered for the type.
    virtual std::shared_ptr<ResourceObject> DefaultReturn() const = 0;
};

template <class T>
class AssetProcessor {
public:
    using ProcessDelegate = std::function<std::shared_ptr<ResourceObject>(T& data)>;

    void Register(const String& typeName, ProcessDelegate handler) {
        _processDelegates.try_emplace(typeName, std::move(handler));
    }

    std::shared_ptr<ResourceObject> Process(T& data) const {
        auto it = _processDelegates.find(data.Type());
        if (it == _processDelegates.end() || !it->second) return data.DefaultReturn();
        return it->second(data);
    }

private:
    std::unordered_map<String, ProcessDelegate> _processDelegates;
};

}  // namespace online::ResAssetBundle
