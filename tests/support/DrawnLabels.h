#pragma once
// What the screen shows in words: every label the drawing engine draws while one of these watches
// (its text, top-left corner in screen pixels, width, pixel size and the clip it is drawn in), the
// languages a text reads in, and the device's language set as LANG names it, for a first start in
// that language.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/JLocale.h"
#include "core/String.h"
#include "draw/GL.h"
#include "host/DeviceInfo.h"

namespace gametest {

struct DrawnLabel {
    std::u16string text;
    float x = 0, y = 0, w = 0;
    int32_t size = 0;
    /// The clip rectangle the label was drawn in (screen pixels).
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    /// What the tag function answered when the label was drawn (the form drawing it, say).
    const void* tag = nullptr;
    float Right() const { return x + w; }
};

/// Records the labels drawn from its making to its end (or `Clear`); with `distinct` only the first
/// drawing of each text (a long session draws the same texts every frame).
class DrawnLabels {
public:
    explicit DrawnLabels(bool distinct = false) {
        tfw::GUI::SetLabelObserver([this, distinct](const tfw::String& text, float x, float y, float w,
                                                    int32_t size, const tfw::graphics::Rect& clip) {
            if (text.IsNullOrEmpty()) return;
            std::u16string t(text.View());
            if (distinct && !seen_.insert(t).second) return;
            labels_.push_back(
                {std::move(t), x, y, w, size, clip.x, clip.y, clip.width, clip.height, tag_ ? tag_() : nullptr});
        });
    }
    ~DrawnLabels() { tfw::GUI::SetLabelObserver(nullptr); }
    DrawnLabels(const DrawnLabels&) = delete;
    DrawnLabels& operator=(const DrawnLabels&) = delete;

    void Clear() {
        labels_.clear();
        seen_.clear();
    }
    const std::vector<DrawnLabel>& All() const { return labels_; }
    /// Asked for each label drawn from now on; its answer is the label's `tag`.
    void TagWith(std::function<const void*()> tag) { tag_ = std::move(tag); }
    /// The labels whose text is `text` (as drawn, translated).
    std::vector<DrawnLabel> Named(std::u16string_view text) const {
        std::vector<DrawnLabel> out;
        for (const DrawnLabel& l : labels_)
            if (l.text == text) out.push_back(l);
        return out;
    }

private:
    std::vector<DrawnLabel> labels_;
    std::set<std::u16string> seen_;
    std::function<const void*()> tag_;
};

// ---- The language a text reads in ----------------------------------------------------------------

inline bool IsJapaneseUnit(char16_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF9F) ||
           c == 0x3001 || c == 0x3002 || c == 0x300C || c == 0x300D;
}

/// Latin words a Japanese screen writes as they are.
inline const std::set<std::u16string>& LatinInJapanese() {
    static const std::set<std::u16string> words{u"Lv", u"LV",  u"HP", u"MAX", u"BGM", u"SE",
                                                u"OK", u"NEW", u"ON", u"OFF", u"UP", u"GET", u"EXP"};
    return words;
}

/// True when `text` reads as English: a Latin word of two letters or more that a Japanese screen
/// would not write.
inline bool HasEnglishWord(std::u16string_view text) {
    std::u16string word;
    auto ends = [&] {
        const bool english = word.size() >= 2 && !LatinInJapanese().contains(word);
        word.clear();
        return english;
    };
    for (char16_t c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            word.push_back(c);
        } else if (ends()) {
            return true;
        }
    }
    return ends();
}

inline bool HasJapanese(std::u16string_view text) {
    for (char16_t c : text)
        if (IsJapaneseUnit(c)) return true;
    return false;
}

/// True when `text`, with every `typed` name taken out, reads in the other language than `language`
/// (0 Japanese, 1 English).
inline bool OfTheOtherLanguage(std::u16string text, int32_t language, const std::vector<std::u16string>& typed) {
    for (const std::u16string& name : typed)
        for (size_t at; !name.empty() && (at = text.find(name)) != std::u16string::npos;)
            text.erase(at, name.size());
    return language == 0 ? HasEnglishWord(text) : HasJapanese(text);
}

/// The device set to `lang` (a LANG value such as "ja_JP.UTF-8"), read afresh by the next start;
/// the Linux device again at the end.
class DeviceLanguage {
public:
    explicit DeviceLanguage(const std::string& lang) {
        host::LinuxDeviceSources sources;
        sources.env = [lang](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "LANG") return lang;
            return std::nullopt;
        };
        host::SetDevice(host::CreateLinuxDeviceInfo(std::move(sources)));
        tfw::JLocale::ResetDefaultForTest();
    }
    ~DeviceLanguage() {
        host::SetDevice(nullptr);
        tfw::JLocale::ResetDefaultForTest();
    }
    DeviceLanguage(const DeviceLanguage&) = delete;
    DeviceLanguage& operator=(const DeviceLanguage&) = delete;
};

}  // namespace gametest
