#pragma once
// The configuration-table component of "GlobalScripts": it owns the registry of XML tables and
// looks word and error-code texts up in the current language (the "CN" column unless changed).

#include <cstdint>
#include <memory>

#include "core/String.h"
#include "host/Scene.h"
#include "online/config/ErrorCodeConfig.h"
#include "online/config/SystemConfig.h"

namespace online {

using tfw::String;

class DataTableManager : public host::Component {
public:
    DataTableManager();

    /// Initialises the registry.
    void Awake() override;
    /// The registry's disposal (it does nothing).
    void Dispose();

    /// The table (SystemConfig::GetConfig); null without a registry.
    template <class T>
    T* GetConfig() {
        return _mSystemConfig ? _mSystemConfig->GetConfig<T>() : nullptr;
    }
    SystemConfig* Registry() { return _mSystemConfig.get(); }

    /// The word's text in the current language; empty without the word or the table. Virtual so
    /// that a test can answer its own words.
    virtual String GetWordText(int32_t id);
    /// The same for an id written as text (one that does not read is -1).
    String GetWordText(const String& id);
    /// The error code's text in the current language: possibly none; none without the table.
    String GetErrorCodeText(int32_t id);

    GameLanguage MCurrentLanguage = GameLanguage::LANGUAGE_CN;

private:
    std::unique_ptr<SystemConfig> _mSystemConfig;
};

}  // namespace online
