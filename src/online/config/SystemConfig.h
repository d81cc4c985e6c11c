#pragma once
// The registry of XML tables: a table loads the first time it is requested, keyed by its class's
// simple name, and stays for the rest of the run, whatever its load gave. Tables come from the
// packaged resources ("Config/" + name), or, when UseConfigWebPath is on and the name is not
// listed in NotUsingWebPath, from ConfigWebPath + name + ".xml" over https, refused without the
// SHA-256 it must have (GameDefines::DownloadHashes). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Exception.h"
#include "online/config/ConfigBase.h"

namespace online {

class SystemConfig : public SystemModule {
public:
    bool Initialize() override { return true; }
    void Dispose() override {}
    void Start(const void*) override {}
    void Update() override {}
    void OnGUI() override {}

    /// The table, loading it on the first request; null when that first load returned false.
    /// An error of the load reaches the caller (the table stays registered as it was left).
    template <class T>
    T* GetConfig() {
        const String key(T::Name);
        auto it = _configs.find(key);
        if (it == _configs.end()) {
            if (!AddConfig<T>(key)) return nullptr;
            it = _configs.find(key);
        }
        T* table = dynamic_cast<T*>(it->second.get());
        if (!table)
            throw tfw::InvalidCastException(String("the table registered as ") + key + " is of another class");
        return table;
    }

    /// Registers a new T under its name, then loads it from the file; false when the name is
    /// registered already (nothing is read) or the load returned false.
    template <class T>
    bool AddConfig(const String& fileName) {
        const String key(T::Name);
        if (_configs.contains(key)) return false;
        auto owned = std::make_unique<T>();
        T* table = owned.get();
        _configs.emplace(key, std::move(owned));
        const std::optional<XmlElement> root = LoadConfig(fileName);
        return table->Load(root ? &*root : nullptr);
    }

    /// The root element of a table file; empty when a remote table yields nothing. An error
    /// (missing resource, malformed XML, refused value or download) is logged and raised.
    std::optional<XmlElement> LoadConfig(const String& fileName);

    int32_t Count() const { return static_cast<int32_t>(_configs.size()); }

    static String UTF8ByteArrayToString(const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> StringToUTF8ByteArray(const String& text);

private:
    std::unordered_map<String, std::unique_ptr<ConfigBase>> _configs;
};

}  // namespace online
