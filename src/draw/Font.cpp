/*
 * Turns a requested size, style and face into an engine text style, and picks the font asset that
 * follows the display language. SetSize multiplies the size by the font's own copy of the global
 * scale; AdjustFontSize refreshes that copy, so SetScale alone changes no existing font. A
 * language change is noticed lazily: GetDefaultGUIFont loads a new asset and lists the old one's
 * name as invalid, and UpdateGUIFont later swaps it out of a style. Measuring may resize the font
 * for a moment and puts it back, so it has to stay on the UI thread with the other writes to the
 * engine style.
 */
#include "draw/Font.h"

#include <algorithm>
#include <cmath>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/LanguageHooks.h"
#include "core/UiThreadDispatcher.h"
#include "draw/GL.h"
#include "draw/Graphics.h"
#include "draw/TextFormat.h"
#include "draw/TextLayout.h"

namespace tfw {

namespace {

// Built on first use, so it is ready even when static initialisers of other sources call in. An
// empty function means the engine's own loader.
Font::FontLoader& Loader() {
    static Font::FontLoader loader;
    return loader;
}

std::function<float()>& ScaleRatioQuery() {
    static std::function<float()> query;
    return query;
}

constexpr int64_t kMaxHeight = 1 << 20;

FontAsset Load(const String& path) {
    const Font::FontLoader& loader = Loader();
    return loader ? loader(path) : Resources::LoadFont(path);
}

// A float to int as the platform's cast does for the values that occur, without undefined
// behaviour for the others: NaN gives 0, out-of-range values the nearest end.
int32_t ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Only A to Z are lowered, so the result does not depend on the locale; other letters pass
// unchanged. Trimming drops every character up to and including the space, control characters too.
String LowerTrimmed(const String& code) {
    std::u16string s(code.View());
    for (char16_t& c : s) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    size_t begin = 0, end = s.size();
    while (begin < end && s[begin] <= u' ')
        ++begin;
    while (end > begin && s[end - 1] <= u' ')
        --end;
    return String(std::u16string_view(s).substr(begin, end - begin));
}

std::vector<String> SplitDash(const String& text) {
    std::vector<String> parts;
    std::u16string_view v = text.View();
    size_t start = 0;
    // Runs one step past the end so that the last part is emitted as well. "zh-hans" gives "zh"
    // and "hans", and an empty text gives one empty part, so callers may read parts[0] without a
    // check.
    for (size_t i = 0; i <= v.size(); ++i) {
        if (i == v.size() || v[i] == u'-') {
            parts.emplace_back(v.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

// ---- Construction and copying --------------------------------------------------------------------

Font::Font() : fontScale_(requestFontScale_) {
    Init();
}

// The scale is taken before Set runs because SetSize multiplies by it. Face and drawing scale keep
// their defaults, as Set does not touch them.
Font::Font(const Font& source) : fontScale_(requestFontScale_) {
    UiThreadDispatcher::Wait([&] {
        guiStyle_ = std::make_unique<GUIStyle>();
        Set(source);
    });
}

Font::Font(Font&& other) noexcept
    : size_(other.size_),
      style_(other.style_),
      face_(other.face_),
      usedSize_(other.usedSize_),
      usePreset_(other.usePreset_),
      guiStyle_(std::move(other.guiStyle_)),
      scale_(other.scale_),
      fontScale_(other.fontScale_) {}

Font::~Font() = default;

void Font::Init() {
    UiThreadDispatcher::Wait([&] { _init(); });
}

void Font::_init() {
    // The engine style must exist before SetSize and SetStyle, which write their results into it
    // only when it is there.
    if (!guiStyle_) guiStyle_ = std::make_unique<GUIStyle>();
    guiStyle_->font = GetDefaultGUIFont();
    face_ = FACE_PROPORTIONAL;
    SetSize(SIZE_SMALL, true);
    SetStyle(STYLE_PLAIN);
}

void Font::Set(const Font& source) {
    UiThreadDispatcher::Wait([&] {
        if (!guiStyle_) guiStyle_ = std::make_unique<GUIStyle>();
        // UpdateGUIFont may also replace the asset in the source's own style, so reading from a
        // const source can still change its engine style.
        guiStyle_->font = source.guiStyle_ ? source.UpdateGUIFont() : GetDefaultGUIFont();
        SetSize(source.size_, source.usePreset_);
        SetStyle(source.style_);
    });
}

void Font::Copy(const Font& source) {
    UiThreadDispatcher::Wait([&] {
        // The rendered height is taken over as it stands, not computed again as Set does through
        // SetSize.
        size_ = source.size_;
        style_ = source.style_;
        face_ = source.face_;
        usedSize_ = source.usedSize_;
        scale_ = source.scale_;
        fontScale_ = source.fontScale_;
        if (!guiStyle_) guiStyle_ = std::make_unique<GUIStyle>();
        if (source.guiStyle_) {
            guiStyle_->font = source.UpdateGUIFont();
            guiStyle_->fontSize = source.guiStyle_->fontSize;
            guiStyle_->fontStyle = source.guiStyle_->fontStyle;
            guiStyle_->normalTextColor = source.guiStyle_->normalTextColor;
        } else {
            guiStyle_->font = GetDefaultGUIFont();
            // A disposed source has no style to read, so size and style come from the fields
            // copied above; the text colour stays as it was.
            guiStyle_->fontSize = usedSize_;
            guiStyle_->fontStyle = GetFontStyle();
        }
    });
}

void Font::Dispose() {
    UiThreadDispatcher::Wait([&] { guiStyle_.reset(); });
}

// ---- Size and style ------------------------------------------------------------------------------

void Font::SetSize(int32_t size, bool usePreset) {
    UiThreadDispatcher::Wait([&] {
        // size_ keeps the request unscaled, so a later scale change starts from it and not from a
        // rounded height. Preset 1 at scale 50 gives 24 * 50 / 100 = 12. The product is formed in
        // 64 bits because size times scale can exceed 32.
        size_ = size;
        usedSize_ = size;
        usePreset_ = usePreset;
        // A size outside 0 to 2 is taken as pixels even with the flag set: 20 stays 20.
        if (usePreset && size >= 0 && size < static_cast<int32_t>(HEIGHT.size())) {
            usedSize_ = HEIGHT[static_cast<size_t>(size)];
        }
        // Held within a million pixels either way, so that sums of heights stay in range (the
        // engine draws at most Font's largest pixel size anyway).
        usedSize_ = static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(usedSize_) * fontScale_ / 100, -kMaxHeight, kMaxHeight));
        if (guiStyle_) guiStyle_->fontSize = usedSize_;
    });
}

void Font::SetStyle(int32_t style) {
    // Checked before the handover and before any write, so a bad value leaves the font untouched
    // and STYLE is never indexed out of range.
    if (style < 0 || style >= static_cast<int32_t>(STYLE.size())) {
        throw IndexOutOfRangeException(String("font style"));
    }
    UiThreadDispatcher::Wait([&] {
        style_ = style;
        if (guiStyle_) guiStyle_->fontStyle = STYLE[static_cast<size_t>(style)];
    });
}

void Font::AdjustFontSize(float scaleRatio) {
    UiThreadDispatcher::Wait([&] {
        // Comes first because it may change usedSize_, which is written to the engine style below.
        // The drawing scale is only recorded; it does not enter the font size here.
        UpdateFontScale();
        scale_ = scaleRatio / 100;
        if (guiStyle_) guiStyle_->fontSize = usedSize_;
    });
}

void Font::UpdateFontScale() {
    if (fontScale_ == requestFontScale_) return;
    // Must be stored before SetSize, which reads it as the factor.
    fontScale_ = requestFontScale_;
    SetSize(size_, true);
}

// ---- Global settings -----------------------------------------------------------------------------

void Font::SetScale(int32_t percent) {
    requestFontScale_ = percent;
}

void Font::SetOffset(float offset) {
    requestFontOffset_ = offset;
}

float Font::GetOffset() const {
    // Uses the scale this font was last sized with, not the requested one, so offset and height
    // match: offset 2 at scale 150 gives 3.
    return requestFontOffset_ * static_cast<float>(fontScale_) / 100;
}

bool Font::GetLocalizeSetting() {
    // The count is the stack's depth. The vector may be longer, as popping leaves old entries
    // behind.
    if (localizeSettingCount_ >= 1)
        return localizeSettingStack_.at(static_cast<size_t>(localizeSettingCount_ - 1));
    return Config::LOCALIZE_FONT_SCALE;
}

bool Font::IsNeedLocalizeScale() const {
    return GetLocalizeSetting() && !localizeSettingLock_ && !LanguageHooks::Japanese() && usedSize_ > 5;
}

int32_t Font::GetLocalizeScale() const {
    // The 0.1 lifts products that fall just short of a whole number: 24 gives 19.92 + 0.1, so 20
    // and not 19. With the limit of more than 5 px in IsNeedLocalizeScale the result is at least
    // 5, which SetSize cannot mistake for a preset index.
    return ToInt(static_cast<float>(usedSize_) * 0.83f + 0.1f);
}

void Font::PushLocalizeSetting(bool enable) {
    // Grows the vector only when the depth has reached its end; otherwise the assignment below
    // overwrites an entry left by an earlier pop.
    if (static_cast<size_t>(localizeSettingCount_) == localizeSettingStack_.size()) {
        localizeSettingStack_.push_back(enable);
    }
    localizeSettingStack_[static_cast<size_t>(localizeSettingCount_)] = enable;
    ++localizeSettingCount_;
}

void Font::PopLocalizeSetting() {
    if (localizeSettingCount_ > 0) --localizeSettingCount_;
}

// ---- Engine font ---------------------------------------------------------------------------------

FontAsset Font::UpdateGUIFont() const {
    return UiThreadDispatcher::Wait([&]() -> FontAsset {
        // Asked first because this call may notice a language change and add the old asset's name
        // to the list checked below.
        FontAsset def = GetDefaultGUIFont();
        if (!guiStyle_) return def;
        // No name marked invalid (the usual case): no key to build and compare.
        if (invalidFontNames_.empty()) return guiStyle_->font;
        const String key = GetFontKey(guiStyle_->font);
        if (std::find(invalidFontNames_.begin(), invalidFontNames_.end(), key) != invalidFontNames_.end()) {
            guiStyle_->font = def;
        }
        return guiStyle_->font;
    });
}

FontAsset Font::GetDefaultGUIFont() {
    return UiThreadDispatcher::Wait([] { return _getDefaultGUIFont(); });
}

FontAsset Font::_getDefaultGUIFont() {
    const String code = LanguageHooks::GetLanguageCode();
    if (code == defaultGUIFontLanguage_) return defaultGUIFont_;

    // Null until the first choice, when there is no earlier asset to supersede. The old name is
    // listed once, and fonts still holding that asset drop it at their next UpdateGUIFont.
    if (!defaultGUIFontLanguage_.IsNull()) {
        const String key = GetFontKey(defaultGUIFont_);
        if (std::find(invalidFontNames_.begin(), invalidFontNames_.end(), key) == invalidFontNames_.end()) {
            invalidFontNames_.push_back(key);
        }
    }
    defaultGUIFont_ = nullptr;
    const String base("Fonts/default");
    if (!code.IsNullOrEmpty()) {
        const std::vector<String> parts = SplitDash(LowerTrimmed(code));
        // Goes from the most specific name to the least: "zh-Hans-CN" tries
        // "Fonts/default-zh-hans", then "Fonts/default-zh", then "Fonts/default". Parts after the
        // second are ignored.
        if (parts.size() >= 2) defaultGUIFont_ = Load(base + "-" + parts[0] + "-" + parts[1]);
        if (!defaultGUIFont_) defaultGUIFont_ = Load(base + "-" + parts[0]);
    }
    if (!defaultGUIFont_ && LanguageHooks::Japanese()) defaultGUIFont_ = Load(base + "-ja");
    if (!defaultGUIFont_) defaultGUIFont_ = Load(base);

    // Recorded even when nothing could be loaded, so a failed search is not repeated until the
    // code changes.
    defaultGUIFontLanguage_ = code;
    const String key = GetFontKey(defaultGUIFont_);
    // The new language may resolve to an asset that was superseded before, or to the same one
    // again. Left in the list, its name would keep marking the current font as invalid.
    std::erase(invalidFontNames_, key);
    TextLayout::ClearCache();
    return defaultGUIFont_;
}

String Font::GetFontKey(const FontAsset& font) {
    // The "*" lets a missing asset be listed too: styles left without a font in one language then
    // get the next language's default.
    return font ? Resources::FontName(font) : String("*");
}

void Font::SetFontLoader(FontLoader loader) {
    // Does not drop the asset already chosen; the new loader is used at the next language change
    // or after ResetStatics.
    Loader() = std::move(loader);
}

void Font::SetScaleRatioQuery(std::function<float()> query) {
    ScaleRatioQuery() = std::move(query);
}

float Font::GetScaleRatio() {
    const auto& query = ScaleRatioQuery();
    return query ? query() : 100.0f;
}

// ---- Drawing and measuring -----------------------------------------------------------------------

void Font::Draw(ui::Graphics& g, const String& text, float x, float y) {
    UiThreadDispatcher::Wait([&] {
        const Font saved = g.GetFont();
        g.SetFont(*this);
        // Its destructor puts the old font back even when DrawString throws. It is declared after
        // `saved`, so it runs while that copy still exists.
        struct Restore {
            ui::Graphics& g;
            const Font& saved;
            ~Restore() { g.SetFont(saved); }
        } restore{g, saved};
        g.DrawString(nullptr, text, x, y, ui::Graphics::ANCHOR_LEFT | ui::Graphics::ANCHOR_TOP);
    });
}

int32_t Font::StringWidth(const TextFormat* lf, const String& text) {
    return UiThreadDispatcher::Wait([&]() -> int32_t {
        if (text.IsNull() || IsDisposed()) return 0;
        const String translated = LanguageHooks::TranslateText(text, true);
        if (ui::Graphics::PeekAutoTextLayout() && translated.IndexOf(u'<') >= 0) {
            return StringWidth2(lf, translated);
        }
        // The 0.01 keeps a width that rounding left just under a whole number from losing a pixel:
        // 41.995 gives 42, while 41.5 still gives 41.
        return ToInt(StringWidthF(lf, translated) + 0.01f);
    });
}

float Font::StringWidthF(const TextFormat* lf, const String& text) {
    return UiThreadDispatcher::Wait([&] { return _stringWidthF(lf, text); });
}

float Font::_stringWidthF(const TextFormat* lf, const String& source) {
    if (source.IsNull() || IsDisposed()) return 0;
    const String text = LT_DISABLE_TEXTLAYOUT ? source : LanguageHooks::TranslateText(source, true);
    if (text.IsNull()) return 0;
    if (ui::Graphics::PeekAutoTextLayout() && text.IndexOf(u'<') >= 0) return StringWidthF2(lf, text);

    // A size changed for the measurement is given back as it was, preset flag included.
    bool saved = false;
    const int32_t savedSize = size_;
    const bool savedPreset = usePreset_;
    // A format's own size wins outside Japanese; the localised size below applies only when the
    // format sets none. The two conditions exclude each other, so the font is resized at most
    // once.
    if (!LanguageHooks::Japanese() && lf != nullptr && lf->GetFont() != -1 && lf->GetFont() != size_) {
        saved = true;
        SetSize(lf->GetFont(), true);
    }
    if ((lf == nullptr || lf->GetFont() == -1) && IsNeedLocalizeScale()) {
        saved = true;
        SetSize(GetLocalizeScale(), true);
    }
    UpdateGUIFont();
    const int32_t p = guiStyle_->fontSize;
    float r = GetScaleRatio();
    if (!(r > 0) || !std::isfinite(r)) r = 100;
    // Measures at the size the text has on screen, then divides the ratio out again. At ratio 150
    // a 12 px font is measured at 18, and a width of 90 returns as 60.
    guiStyle_->fontSize = ToInt(r * static_cast<float>(p) / 100 + 0.001f);

    std::u16string measured(text.View());
    // A space counts with the width of a full stop, so MeasureAsIs can give another width for the
    // same text.
    std::replace(measured.begin(), measured.end(), u' ', u'.');
    const float w = GUI::CalcTextWidth(String(measured), *guiStyle_);

    // Undone before SetSize, which writes the size again only when it was changed above.
    guiStyle_->fontSize = p;
    if (saved) SetSize(savedSize, savedPreset);
    return w * 100 / r;
}

float Font::MeasureAsIs(const String& text) {
    return UiThreadDispatcher::Wait([&]() -> float {
        if (text.IsNull() || IsDisposed()) return 0;
        UpdateGUIFont();
        return GUI::CalcTextWidth(text, *guiStyle_);
    });
}

int32_t Font::StringWidth2(const TextFormat* lf, const String& text) {
    return ToInt(StringWidthF2(lf, text) + 0.01f);
}

float Font::StringWidthF2(const TextFormat* lf, const String& text) {
    return TextLayout::StringWidthF(lf, *this, text);
}

void Font::RunOnUiThread(const std::function<void()>& task) {
    UiThreadDispatcher::Run(
        [&task]() -> std::any {
            task();
            return {};
        },
        true);
}

void Font::ResetStatics() {
    // Fonts that already exist keep their assets and scale. With the language null again, the next
    // request chooses afresh and lists no old name.
    defaultGUIFont_ = nullptr;
    defaultGUIFontLanguage_ = nullptr;
    invalidFontNames_.clear();
    localizeSettingLock_ = false;
    localizeSettingStack_.clear();
    localizeSettingCount_ = 0;
    requestFontScale_ = 100;
    requestFontOffset_ = 0;
    LT_DISABLE_TEXTLAYOUT = false;
    Loader() = nullptr;
    ScaleRatioQuery() = nullptr;
}

}  // namespace tfw
