#include "core/LanguageHooks.h"

#include "core/Config.h"

namespace tfw {

namespace {

// Installed once at start-up, before workers read archives; read without a lock afterwards.
struct Hooks {
    LanguageHooks::PackConverter convert;
    LanguageHooks::FolderQuery folder;
    LanguageHooks::PackFoldersQuery packFolders;
    LanguageHooks::Translator lt;
    LanguageHooks::TextTranslator translate;
    LanguageHooks::CodeQuery code;
    LanguageHooks::JapaneseQuery japanese;
    LanguageHooks::JapaneseQuery english;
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
void LanguageHooks::SetTranslateText(TextTranslator translator) {
    Installed().translate = std::move(translator);
}
void LanguageHooks::SetGetLanguageCode(CodeQuery query) {
    Installed().code = std::move(query);
}
void LanguageHooks::SetJapanese(JapaneseQuery query) {
    Installed().japanese = std::move(query);
}
void LanguageHooks::SetEnglish(JapaneseQuery query) {
    Installed().english = std::move(query);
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

String LanguageHooks::TranslateText(const String& text, bool tabCheck) {
    const Hooks& h = Installed();
    return h.translate ? h.translate(text, tabCheck) : text;
}

String LanguageHooks::GetLanguageCode() {
    const Hooks& h = Installed();
    if (h.code) return h.code();
    return Config::LANGUAGE == 0 ? "ja-JP" : "en-US";
}

bool LanguageHooks::Japanese() {
    const Hooks& h = Installed();
    return h.japanese ? h.japanese() : Config::LANGUAGE == 0;
}

bool LanguageHooks::English() {
    const Hooks& h = Installed();
    return h.english ? h.english() : Config::LANGUAGE == 1;
}

bool LanguageHooks::IsJapaneseStyleTextLayout() {
    return IsJapaneseStyleCode(GetLanguageCode());
}

bool LanguageHooks::IsJapaneseStyleCode(const String& code) {
    std::u16string_view c = code.View();
    if (c.size() < 2) return false;
    auto lower = [](char16_t u) {
        return u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u - u'A' + u'a') : u;
    };
    const char16_t pair[2] = {lower(c[0]), lower(c[1])};
    const std::u16string_view head(pair, 2);
    return head == u"ja" || head == u"zh" || head == u"th" || head == u"ar";
}

}  // namespace tfw
