/*
 * Answers text lookups by fetching the matching table from the registry and handing it the current
 * language as a column number.
 */
#include "online/config/DataTableManager.h"

#include "online/config/StrParser.h"
#include "online/config/WordConfig.h"

namespace online {

DataTableManager::DataTableManager() : _mSystemConfig(std::make_unique<SystemConfig>()) {}

void DataTableManager::Awake() {
    _mSystemConfig->Initialize();
}

void DataTableManager::Dispose() {
    if (_mSystemConfig) _mSystemConfig->Dispose();
}

String DataTableManager::GetWordText(int32_t id) {
    const WordConfig* words = GetConfig<WordConfig>();
    if (!words) return String::Empty();
    return words->GetWordByID(id, static_cast<int32_t>(MCurrentLanguage));
}

String DataTableManager::GetWordText(const String& id) {
    // An unreadable id goes on as -1 through the virtual overload, so an override of that one
    // serves both.
    return GetWordText(StrParser::ParseDecInt(id, -1));
}

String DataTableManager::GetErrorCodeText(int32_t id) {
    const ErrorCodeConfig* codes = GetConfig<ErrorCodeConfig>();
    // This null String differs from the empty text that a missing word table gives.
    if (!codes) return nullptr;
    return codes->GetWordByID(id, static_cast<int32_t>(MCurrentLanguage));
}

}  // namespace online
