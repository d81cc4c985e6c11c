#include "core/LanguageHooks.h"

#include "services/Config.h"

namespace tfw {

namespace {

// Installed once at start-up, before workers read archives; read without a lock afterwards.
struct Hooks {
    LanguageHooks::PackConverter convert;
    LanguageHooks::FolderQuery folder;
    LanguageHooks::PackFoldersQuery packFolders;
    LanguageHooks::Translator lt;
};

Hooks& Installed() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

void LanguageHooks::SetConvertLanguagePack(PackConverter converter) {
    Installed().convert = std::move(converter);
}
void LanguageHooks::SetGetFolder(FolderQuery query) {
    Installed().folder = std::move(query);
}
void LanguageHooks::SetGetLanguagePackFolders(PackFoldersQuery query) {
    Installed().packFolders = std::move(query);
}
void LanguageHooks::SetLT(Translator translator) {
    Installed().lt = std::move(translator);
}
void LanguageHooks::Reset() {
    Installed() = Hooks{};
}

ByteArray LanguageHooks::ConvertLanguagePack(const String& name, ByteArray bytes) {
    const Hooks& h = Installed();
    return h.convert ? h.convert(name, std::move(bytes)) : std::move(bytes);
}

String LanguageHooks::GetFolder() {
    const Hooks& h = Installed();
    if (h.folder) return h.folder();
    switch (Config::LANGUAGE) {
        case 0:
            return "Japanese.lproj";
        case 1:
            return "English.lproj";
        default:
            return nullptr;
    }
}

std::optional<std::vector<String>> LanguageHooks::GetLanguagePackFolders() {
    const Hooks& h = Installed();
    return h.packFolders ? h.packFolders() : std::nullopt;
}

String LanguageHooks::LT(const String& text, const String& args) {
    const Hooks& h = Installed();
    return h.lt ? h.lt(text, args) : text;
}

}  // namespace tfw
