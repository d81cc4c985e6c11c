#pragma once
// What the screen shows in words: every label the drawing engine draws while one of these watches
// (its text, top-left corner in screen pixels, width and pixel size), and the device's language set
// as LANG names it, for a first start in that language.

#include <gtest/gtest.h>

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
    float Right() const { return x + w; }
};

/// Records the labels drawn from its making to its end (or `Clear`); with `distinct` only the first
/// drawing of each text (a long session draws the same texts every frame).
class DrawnLabels {
public:
    explicit DrawnLabels(bool distinct = false) {
        tfw::GUI::SetLabelObserver(
            [this, distinct](const tfw::String& text, float x, float y, float w, int32_t size) {
                if (text.IsNullOrEmpty()) return;
                std::u16string t(text.View());
                if (distinct && !seen_.insert(t).second) return;
                labels_.push_back({std::move(t), x, y, w, size});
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
};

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
