// TextLayout: the mark-up, line breaking, alignment and fitting. Drawing, the typewriter and the
// cache are in TextLayoutDraw.cpp.
#include "draw/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/Finally.h"
#include "core/JInteger.h"
#include "core/LanguageHooks.h"
#include "core/StringUtil.h"
#include "draw/Graphics.h"

namespace tfw {

using ui::Graphics;

namespace {

// The recognised tags; the index decides the effect.
constexpr std::u16string_view TAG[] = {u"<co=>", u"</co>", u"<si=>", u"</si>",  u"<st=>", u"</st>",
                                       u"<bl=>", u"</bl>", u"<po=>", u"<pic=>", u"<bo=>", u"</bo>"};
// The enumerators follow the order of TAG, because MatchTag returns an index into that table and
// LayOut compares it with them. A new tag needs the same position in both.
enum Tag { CO, CO_END, SI, SI_END, ST, ST_END, BL, BL_END, PO, PIC, BO, BO_END };

// A '<' whose '>' lies further on than this is dropped.
constexpr int32_t kMaxTagSpan = 32;

// An entry matches as a whole or, if it has a '=', by everything up to and including it, so
// "<co=FF0000>" matches the first entry and returns 0. For an unknown tag the result is -1, and
// LayOut then shows the '<' as plain text.
int32_t MatchTag(std::u16string_view candidate) {
    const size_t eq = candidate.find(u'=');
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(TAG)); ++i) {
        const std::u16string_view entry = TAG[i];
        if (entry == candidate) return i;
        const size_t entryEq = entry.find(u'=');
        if (entryEq != std::u16string_view::npos && eq != std::u16string_view::npos &&
            candidate.substr(0, entryEq + 1) == entry.substr(0, entryEq + 1)) {
            return i;
        }
    }
    return -1;
}

// A malformed number reads as 0 instead of ending the layout with an exception: a bad style
// argument selects style 0 and a bad blink argument turns blinking off.
int32_t DecimalOrZero(const String& text) {
    try {
        return JInteger::ParseInt(text);
    } catch (const Exception&) {
        return 0;
    }
}

int32_t HexOrZero(const String& text) {
    try {
        return JInteger::ParseInt(text, 16);
    } catch (const Exception&) {
        return 0;
    }
}

// RRGGBB in hexadecimal, or decimal r,g,b when that reads as 0 and holds a comma; opaque.
int32_t TagColor(const String& arg) {
    // "255,0,0" is no hexadecimal number, so it reads as 0 and the comma leads to the decimal
    // form: 255 * 65536 is 0xFF0000, and the result 0xFFFF0000. Components left out stay 0, and
    // bits above the lower 24 are masked off.
    auto value = static_cast<uint32_t>(HexOrZero(arg));
    if (value == 0 && arg.IndexOf(u',') >= 0) {
        const std::vector<String> parts = util::StringUtil::Split(arg, ",", false, false, false);
        uint32_t rgb[3] = {0, 0, 0};
        for (size_t i = 0; i < 3 && i < parts.size(); ++i)
            rgb[i] = static_cast<uint32_t>(JInteger::ParseInt(parts[i]));
        value = rgb[0] * 65536u + rgb[1] * 256u + rgb[2];
    }
    return static_cast<int32_t>(0xFF000000u | (value & 0xFFFFFFu));
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Tags skipped when a word's width is summed up.
bool SkippedInWord(std::u16string_view rest) {
    static constexpr std::u16string_view kSkipped[] = {u"<co=", u"<si=", u"<st=", u"<po=",
                                                       u"<bl=", u"</",   u"<br>"};
    for (auto prefix : kSkipped)
        if (rest.substr(0, prefix.size()) == prefix) return true;
    return false;
}

// NaN becomes 0 and values out of range stop at the int32_t limits, since a plain cast is
// undefined for them. The fraction is cut off toward zero.
int32_t ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}


}  // namespace

// ---- Runs ----------------------------------------------------------------------------------------

TextLayout::TextBlock::TextBlock(TextLayout* parent, const Font& font, int32_t color, float x, float y,
                                 int32_t blink)
    : parent_(parent), font_(std::make_unique<Font>(font)), color_(color), x_(x), y_(y), blink_(blink) {}

// The run owns its copy of the font. Afterwards font_ is null, which GetHeight and
// GetRenderingFontSize test for, and a second call finds no font to release.
void TextLayout::TextBlock::Dispose() {
    if (font_) font_->Dispose();
    font_.reset();
    text_ = nullptr;
}

// ---- Construction and settings -------------------------------------------------------------------

TextLayout::TextLayout() {
    Init(!LanguageHooks::Japanese(), true);
}

TextLayout::TextLayout(bool autoScale, bool localizeFontEnable) {
    Init(autoScale, localizeFontEnable);
}

TextLayout::~TextLayout() = default;

void TextLayout::Init(bool autoScale, bool localizeFontEnable) {
    textBlocks_.clear();
    font_ = std::make_unique<Font>();
    color_ = Graphics::BLACK;
    text_ = String::Empty();
    textHashCode_ = static_cast<int32_t>(static_cast<uint32_t>(text_.Hash()));
    length_ = 0;
    // -1 means no box on that axis. Without a width LayOut breaks only at line feeds, and it
    // aligns lines around or against x = 0 instead of inside a box.
    width_ = -1;
    height_ = -1;
    pos_ = 0;
    speed_ = 1000;
    beginTime_ = 0;
    lineSpace_ = Graphics::GetLineSpace();
    anchor_ = Graphics::ANCHOR_LEFT | Graphics::ANCHOR_TOP;
    textWidth_ = 0;
    frame_ = 0;
    draw_ = 0;
    autoScale_ = autoScale;
    scaleRatio_ = Font::GetScaleRatio();
    textCheckSize_ = 0;
    multiLine_ = true;
    localizeFontEnable_ = localizeFontEnable;
    adjustFontSize_ = false;
    overArea_ = false;
}

// Clearing the flag lets the next SetText on a multi-line layout convert the new size by the
// global scale once more.
void TextLayout::SetFontSize(int32_t size) {
    adjustFontSize_ = false;
    font_->SetSize(size, true);
}

// Outside Japanese the speed is raised by half, so 1000 becomes 1500. The product is formed in 64
// bits because three times a large speed would overflow int32_t.
void TextLayout::SetSpeed(int32_t speed) {
    speed_ = LanguageHooks::Japanese() ? speed : static_cast<int32_t>(static_cast<int64_t>(speed) * 3 / 2);
}

void TextLayout::SetTextCheckSize(int32_t size) {
    if (Config::DEBUG) textCheckSize_ = size;
}

// The runs go last to first, then the layout's own font. font_ is null afterwards, and SetFontSize
// and SetText dereference it, so neither may be called until Init has made a new one.
void TextLayout::Dispose() {
    for (auto it = textBlocks_.rbegin(); it != textBlocks_.rend(); ++it) {
        if (*it) (*it)->Dispose();
        it->reset();
    }
    textBlocks_.clear();
    if (font_) font_->Dispose();
    font_.reset();
    text_ = String::Empty();
}

// Finds the lowest bottom edge among the runs that have text; pictures and empty runs do not
// count. The first edge is taken as it is, so text placed wholly above y = 0 gives a negative
// bottom and not 0. Adding 0.9 before truncating rounds up from a tenth: 20.2 gives 21, while
// 20.05 gives 20.
int32_t TextLayout::GetHeight() const {
    float bottom = 0;
    bool any = false;
    for (const auto& run : textBlocks_) {
        if (!run || run->text_.IsNullOrEmpty() || !run->font_) continue;
        const float b = run->y_ + static_cast<float>(run->font_->GetHeight());
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    return any ? ToInt(bottom + 0.9f) : 0;
}

// Read from the first run and not from font_, because SetText puts the unshrunk font back after
// fitting, while the runs keep copies at the size they were laid out with.
int32_t TextLayout::GetRenderingFontSize() const {
    if (textBlocks_.empty() || !textBlocks_.front()->font_) return -1;
    return textBlocks_.front()->font_->GetHeight();
}

// ---- Fitting -------------------------------------------------------------------------------------

void TextLayout::SetText(const String& text) {
    // The text is laid out at full size, laid out again at smaller sizes until it fits, and then
    // counted. Null is stored as the empty string, which produces no runs and a length of 0.
    text_ = text.IsNull() ? String::Empty() : text;
    textHashCode_ = static_cast<int32_t>(static_cast<uint32_t>(text_.Hash()));
    pos_ = 0;
    beginTime_ = 0;

    if (!adjustFontSize_ && multiLine_) {
        // Multi-line layouts draw at the height the font had before the global scale.
        const int64_t h = font_->GetHeight();
        // The percentage is divided out twice: a height of 10 at a scale of 50 gives 20, then 40.
        // The 64-bit arithmetic and the clamp keep a small scale from overflowing the size.
        const int64_t scale = Font::GetRequestScale();
        if (scale > 0)
            font_->SetSize(
                static_cast<int32_t>(std::clamp<int64_t>((h * 100 / scale) * 100 / scale, 0, INT32_MAX)),
                false);
        // Without this flag each further SetText would convert the already converted size again.
        adjustFontSize_ = true;
    }

    _makeTextBlocks();
    // Copied after the scale conversion but before any shrinking, and put back at the end, so a
    // long text does not leave a smaller font for the next one.
    auto kept = std::make_unique<Font>(*font_);

    if (autoScale_ && height_ > 0) {
        // One pixel at a time, down to 1 px at most; a step that does not make the font smaller
        // (a global scale above 100) ends the fitting.
        auto shrink = [&] {
            const int32_t before = font_->GetHeight();
            if (before <= 1) return false;
            font_->SetSize(before - 1, false);
            if (font_->GetHeight() >= before) return false;
            _makeTextBlocks();
            return true;
        };
        if (multiLine_) {
            // One pixel of excess is tolerated: with a box height of 30, a text 31 high stays and
            // one 32 high is shrunk.
            while (height_ + 1 < static_cast<float>(GetHeight()) && shrink()) {
            }
            // What still sticks out, by the tolerated pixel or because the font could not shrink
            // further, enlarges the box itself. The new height_ stays in force for later texts
            // too.
            if (height_ < static_cast<float>(GetHeight())) height_ = static_cast<float>(GetHeight());
        } else if (width_ > 0) {
            while (width_ < textWidth_ && shrink()) {
            }
        }
    }

    int64_t length = 0;
    // A picture counts as one character. Line feeds and spaces dropped at a wrapped line start
    // belong to no run and so are not counted.
    for (const auto& run : textBlocks_)
        length += run->isPictograph_ ? 1 : run->text_.Size();
    length_ = static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
    font_ = std::move(kept);
}

// ---- Laying out ----------------------------------------------------------------------------------

void TextLayout::_makeTextBlocks() {
    // Rebuilds the runs from text_ and font_. SetText calls it once and again after every shrink
    // step, so it must leave font_ and the global font settings as it found them.
    ++layoutCount_;
    overArea_ = false;
    for (auto& run : textBlocks_)
        if (run) run->Dispose();
    textBlocks_.clear();
    if (text_.IsNullOrEmpty()) return;

    Graphics::PushAutoTextLayout(false);
    int32_t pushes = 0;
    std::unique_ptr<Font> keptFont;
    const bool savedDisable = Font::LT_DISABLE_TEXTLAYOUT;
    // Undoes the temporary state on every way out, including an exception from LayOut or the
    // translation. The pushes are counted because zero, one or two localize settings may be on the
    // stack, and an unbalanced one would affect other text.
    Finally cleanup{[&] {
        Font::LT_DISABLE_TEXTLAYOUT = savedDisable;
        for (; pushes > 0; --pushes)
            Font::PopLocalizeSetting();
        if (keptFont) font_ = std::move(keptFont);
        Graphics::PopAutoTextLayout();
    }};
    if (!localizeFontEnable_) {
        Font::PushLocalizeSetting(false);
        ++pushes;
    }
    // LayOut reads font_ directly, so the scaled copy takes its place while the original waits in
    // keptFont. Shrinking in SetText therefore works on the original size and not on the scaled
    // one.
    if (font_->IsNeedLocalizeScale()) {
        auto localized = std::make_unique<Font>(*font_);
        localized->SetSize(font_->GetLocalizeScale(), true);
        keptFont = std::move(font_);
        font_ = std::move(localized);
        Font::PushLocalizeSetting(false);
        ++pushes;
    }
    Font::LT_DISABLE_TEXTLAYOUT = true;

    // Breaks are replaced after translating, so those that the translation brings in count as
    // well.
    const String s = util::StringUtil::Replace(LanguageHooks::TranslateText(text_, true), "<br>", "\n");
    LayOut(s);

    // A run ending exactly on the edge still fits: x 80 with width 20 is inside a box of 100, and
    // width 21 is not. The first run outside settles the answer.
    if (width_ != -1) {
        for (const auto& run : textBlocks_) {
            // Without a box height only the width can be exceeded.
            if (run->x_ + run->width_ > width_ ||
                (height_ != -1 && run->y_ + static_cast<float>(run->font_->GetHeight()) > height_)) {
                overArea_ = true;
                break;
            }
        }
    }
}

// Walks the text once and collects runs, stretches with the same font, colour and blink on one
// line. For the current line, r is the width so far, lineTop the top, d the height and lineFirst
// the first run not yet placed. Positions are set by placeLine when a line ends, since alignment
// needs its full width. After the loop the runs are shifted vertically and given their text.
void TextLayout::LayOut(const String& s) {
    const bool japaneseStyle = LanguageHooks::IsJapaneseStyleTextLayout();
    // Word mode looks at the text shown: a Japanese source translated into English has spaces
    // only after its translation.
    const bool wordMode = !japaneseStyle && multiLine_ && (s.IndexOf(u' ') >= 0 || s.IndexOf(u'-') >= 0);

    int32_t color = color_;
    Font work(*font_);
    work.AdjustFontSize(scaleRatio_);
    int32_t d = font_->GetHeight();
    textWidth_ = 0;
    int32_t vertical = anchor_ & 112;
    int32_t horizontal = anchor_ & 7;
    int32_t blink = 0;
    int32_t border = -1;
    float lineTop = 0;
    float r = 0;
    bool newRun = true;
    bool wordStart = true;
    TextBlock* run = nullptr;
    size_t lineFirst = 0;
    std::vector<std::unique_ptr<TextBlock>> runs;

    // A text is measured once while the working font stays (a tag that changes it forgets the
    // widths): each character's look at the one before and its run's growth measure the same
    // texts again.
    std::unordered_map<std::u16string, float> measured;
    auto width = [&work, &measured](std::u16string_view text) {
        auto [at, fresh] = measured.try_emplace(std::u16string(text), 0.0f);
        if (fresh) at->second = work.StringWidthF(nullptr, String(text));
        return at->second;
    };
    // With a box width of 100 and a line of 60, centring starts at 20 and right alignment at 40;
    // without a box they start at -30 and -60. Smaller fonts are centred in the line: a height of
    // 12 in a line of 20 is moved down by 4. The alignment is read when the line ends, so a po tag
    // anywhere in the line moves the whole line.
    auto placeLine = [&] {
        float x0 = 0;
        if ((horizontal & Graphics::ANCHOR_CENTER) != 0) {
            x0 = width_ != -1 ? width_ * 0.5f - r * 0.5f : -r * 0.5f;
        } else if ((horizontal & Graphics::ANCHOR_RIGHT) != 0) {
            x0 = (width_ != -1 ? width_ : 0) - r;
        }
        for (size_t i = lineFirst; i < runs.size(); ++i) {
            TextBlock& b = *runs[i];
            b.x_ = x0;
            b.y_ = lineTop + static_cast<float>((static_cast<int64_t>(d) - b.font_->GetHeight()) / 2);
            x0 += b.width_;
        }
        // Moves on so that the next call leaves the runs of finished lines where they are.
        lineFirst = runs.size();
    };

    const std::u16string_view text = s.View();
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t g = 0; g < length; ++g) {
        char16_t ch = text[static_cast<size_t>(g)];
        bool picture = false;
        float v = 0;
        std::vector<String> pictureArgs;

        if (ch == u'<') {
            // A '<' without a later '>' falls through and is laid out as an ordinary character.
            const int32_t close = s.IndexOf(u'>', g);
            if (close >= 0) {
                if (close - g > kMaxTagSpan) {
                    // The '<' alone is dropped; the run ends so that its text leaves it out.
                    newRun = true;
                    continue;
                }
                const std::u16string_view candidate =
                    text.substr(static_cast<size_t>(g), static_cast<size_t>(close - g + 1));
                const int32_t tag = MatchTag(candidate);
                if (tag >= 0) {
                    const size_t eq = candidate.find(u'=');
                    // The argument lies between '=' and '>': for "<si=16>" the length is 7 and eq
                    // is 3, so 7 - 3 - 2 = 2 characters are taken from index 4, giving "16".
                    const String arg = eq == std::u16string_view::npos
                                           ? String::Empty()
                                           : String(candidate.substr(eq + 1, candidate.size() - eq - 2));
                    if (tag != PIC) {
                        switch (tag) {
                            case CO:
                                color = TagColor(arg);
                                break;
                            case CO_END:
                                // Tags do not nest: an end tag returns to the layout's own colour
                                // and not to that of an enclosing tag. Size and style work alike,
                                // while blink and border go back to none.
                                color = color_;
                                break;
                            case SI:
                                work.SetSize(DecimalOrZero(arg), true);
                                measured.clear();
                                // Within a line the height can only grow, so one large word makes
                                // the whole line taller, and a smaller size leaves it unchanged.
                                d = std::max(d, work.GetHeight());
                                break;
                            case SI_END:
                                work.SetSize(font_->GetSize(), true);
                                measured.clear();
                                d = std::max(d, work.GetHeight());
                                break;
                            case ST: {
                                // A style outside 0..2 keeps the current one.
                                const int32_t style = DecimalOrZero(arg);
                                if (style >= 0 && style <= 2) {
                                    work.SetStyle(style);
                                    measured.clear();
                                }
                                break;
                            }
                            case ST_END:
                                work.SetStyle(font_->GetStyle());
                                measured.clear();
                                break;
                            case BL:
                                blink = DecimalOrZero(arg);
                                break;
                            case BL_END:
                                blink = 0;
                                break;
                            // The horizontal and vertical letters are looked up separately, and a
                            // group without a letter keeps its setting: "r" changes the side and
                            // leaves the vertical anchor. If several letters of a group are
                            // present, the first one tested wins.
                            case PO: {
                                const std::u16string_view letters = arg.View();
                                auto has = [&](char16_t c) {
                                    return letters.find(c) != std::u16string_view::npos;
                                };
                                if (has(u'r')) {
                                    horizontal = Graphics::ANCHOR_RIGHT;
                                } else if (has(u'c')) {
                                    horizontal = Graphics::ANCHOR_CENTER;
                                } else if (has(u'l')) {
                                    horizontal = Graphics::ANCHOR_LEFT;
                                }
                                if (has(u'b')) {
                                    vertical = Graphics::ANCHOR_BOTTOM;
                                } else if (has(u'm')) {
                                    vertical = Graphics::ANCHOR_MIDDLE;
                                } else if (has(u't')) {
                                    vertical = Graphics::ANCHOR_TOP;
                                }
                                // Lines are stacked from the top again, including the one in
                                // progress, which has not been placed yet. The vertical anchor is
                                // read just once, after the loop, so the last po tag with such a
                                // letter decides it for the whole text.
                                lineTop = 0;
                                break;
                            }
                            case BO:
                                border = TagColor(arg);
                                break;
                            default:  // BO_END
                                border = -1;
                                break;
                        }
                        // Each run's text is a single unbroken slice of s, so a run that went on
                        // past a tag would show the tag's characters.
                        newRun = true;
                        g = close;
                        continue;
                    }
                    picture = true;
                    newRun = true;
                    pictureArgs = util::StringUtil::Split(arg, ",", false, false, false);
                    v = PictographWidth(pictureArgs, work);
                    // Both move to the closing '>', so the tests below do not take the picture for
                    // a space, a hyphen or a line feed, and the loop goes on after the tag.
                    g = close;
                    ch = text[static_cast<size_t>(g)];
                }
            }
        }

        // A character of no width of its own joins the one before it and never breaks a line.
        bool combining = false;
        if (!picture && g >= 1) {
            const char16_t prev = text[static_cast<size_t>(g - 1)];
            if (IsHighSurrogate(prev) && IsLowSurrogate(ch)) {
                combining = true;  // never split a surrogate pair
            } else if (prev >= 0x100 && ch >= 0x100) {
                // If the pair is no wider than its first character alone, the second adds nothing
                // and is taken as combining. Requiring both codes to be 0x100 or more spares plain
                // ASCII text this measuring.
                combining = width(text.substr(static_cast<size_t>(g - 1), 2)) ==
                            width(text.substr(static_cast<size_t>(g - 1), 1));
            }
        }

        float cw = 0;
        if (picture) {
            cw = v;
        } else if (ch == u'\n' || ch == u'\r' || combining) {
            cw = 0;
        } else if (run != nullptr && !newRun) {
            // A tag or a break ended the run: the character starts the next one.
            std::u16string joined = run->building_;
            joined.push_back(ch);
            // The width is the growth of the run and not that of the character alone, so kerning
            // is included: if "A" is 10 wide and "AV" 18, the V counts as 8.
            cw = width(joined) - run->width_;
        } else {
            cw = width(std::u16string_view(&ch, 1));
        }

        bool e = ch == u'\n';
        // A line may be filled exactly: in a width of 100 with r at 92, a character of 8 stays and
        // one of 9 wraps.
        if (!e) e = width_ != -1 && !combining && multiLine_ && width_ < r + cw;

        if (ch != u' ' && wordStart && wordMode) {
            // A word runs to the next space or line break, or through its next hyphen.
            int32_t end = g;
            while (end < length && text[static_cast<size_t>(end)] != u' ' &&
                   text[static_cast<size_t>(end)] != u'\n') {
                // The increment happens before the break, so the hyphen belongs to the word it
                // ends: "well-known" is measured as "well-" and later as "known".
                if (text[static_cast<size_t>(end++)] == u'-') break;
            }
            wordStart = false;
            if (g < end) {
                float word = 0;
                for (int32_t k = g; k < end; ++k) {
                    // Tags inside the word add no width. Setting k to the '>' skips the whole tag,
                    // since the loop then steps past it.
                    if (text[static_cast<size_t>(k)] == u'<' &&
                        SkippedInWord(text.substr(static_cast<size_t>(k)))) {
                        const int32_t close = s.IndexOf(u'>', k);
                        if (close >= 0) {
                            k = close;
                            continue;
                        }
                    }
                    word += width(text.substr(static_cast<size_t>(k), 1));
                }
                // The word starts a new line; one wider than a whole line is the only one split
                // between characters.
                if (width_ != -1 && r + word > width_ && r > 0) e = true;
            }
        }

        if (ch == u' ' && !japaneseStyle) {
            wordStart = true;
            if (e) cw = 0;  // a space that begins a line is dropped
        }
        if (ch == u'-' && wordMode) wordStart = true;  // the hyphen ends its word, the next one starts

        if (e) {
            // The finished line must be placed before lineTop, d and r change, because placeLine
            // reads all three. The current character already belongs to the new line, whose height
            // starts from the working font.
            placeLine();
            lineTop += static_cast<float>(static_cast<int64_t>(d) + lineSpace_);
            d = work.GetHeight();
            r = 0;
            newRun = true;
        }

        // A run is created only when there is something to show, so successive tags, line feeds
        // and dropped spaces leave no empty runs behind. It copies the working font, and later
        // size or style tags do not affect it.
        if ((picture || cw > 0) && newRun) {
            runs.push_back(std::make_unique<TextBlock>(this, work, color, 0.0f, 0.0f, blink));
            run = runs.back().get();
            if (!picture) run->borderColor_ = border;
            newRun = false;
        }

        if (picture) {
            run->isPictograph_ = true;
            run->pictographParam_ = pictureArgs;
            run->width_ = v;
            r += v;
            textWidth_ = std::max(textWidth_, r);
            // Opens an empty run after the picture, so that the following characters do not end up
            // in the picture's run. If none follow, it stays without text.
            runs.push_back(std::make_unique<TextBlock>(this, work, color, 0.0f, 0.0f, blink));
            run = runs.back().get();
            continue;
        }

        if ((combining || cw > 0) && run != nullptr) {
            if (!combining) {
                std::u16string joined = run->building_;
                joined.push_back(ch);
                // Measured again because a break or tag may have put the character into a new run,
                // where the growth against the previous run no longer applies.
                cw = width(joined) - run->width_;
            }
            if (run->start_ == -1) run->start_ = g;
            // Counted in positions of s, so combining characters are part of the text shown even
            // though building_, which serves for measuring, leaves them out.
            run->length_ = g - run->start_ + 1;
            if (!combining) run->building_.push_back(ch);
            run->width_ += cw;
            r += cw;
            textWidth_ = std::max(textWidth_, r);
        }
    }
    // The last line usually has no line feed after it to trigger its placing.
    if (runs.size() > lineFirst) placeLine();
    // The last line adds its height without line spacing: two lines of 20 with a spacing of 4 make
    // 20 + 4 + 20 = 44.
    lineTop += static_cast<float>(d);

    float o = 0;
    const float H = height_, T = lineTop;
    // For a text 44 high in a box of 100, middle gives an offset of 28 and bottom 56. Without a
    // box height the text is set around or above y = 0, at -22 or -44.
    if ((vertical & Graphics::ANCHOR_MIDDLE) != 0) {
        o = H != -1 ? (H - T) * 0.5f : -T * 0.5f;
    } else if ((vertical & Graphics::ANCHOR_BOTTOM) != 0) {
        o = H != -1 ? H - T : -T;
    }
    // A text taller than its box starts at the top edge and runs out at the bottom, so its
    // beginning stays in the box.
    if (H != -1 && o < 0) o = 0;

    for (auto& b : runs) {
        b->y_ += o;
        // A start of -1 marks a run that received no characters, such as a picture; it gets no
        // text.
        if (b->start_ != -1) b->text_ = s.Substring(b->start_, b->length_);
        b->building_.clear();
        b->building_.shrink_to_fit();
    }
    textBlocks_ = std::move(runs);
}

// ---- Mark-up helpers and pictures ----------------------------------------------------------------

String TextLayout::RemoveColorTag(const String& text) {
    // Removes colour tags and leaves other mark-up in place. An opening tag goes only if its
    // argument has at least one character and consists of letters, digits and commas; otherwise it
    // is copied like normal text. Null is returned as null.
    if (text.IsNull()) return text;
    const std::u16string_view v = text.View();
    std::u16string out;
    out.reserve(v.size());
    auto colourChar = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u',';
    };
    for (size_t i = 0; i < v.size();) {
        if (v.substr(i, 5) == u"</co>") {
            i += 5;
            continue;
        }
        if (v.substr(i, 4) == u"<co=") {
            size_t j = i + 4;
            while (j < v.size() && colourChar(v[j]))
                ++j;
            if (j > i + 4 && j < v.size() && v[j] == u'>') {
                i = j + 1;
                continue;
            }
        }
        out.push_back(v[i++]);
    }
    return String(out);
}

// The pointer leads into the registry itself: ClearPictographs makes it invalid, and registering
// the same key again replaces what it points to. An unknown key gives null.
const Pictograph* TextLayout::GetPictograph(const String& key) {
    auto it = pictographList_.find(key);
    return it == pictographList_.end() ? nullptr : &it->second;
}

// A key already present is overwritten. Runs laid out earlier keep the picture width measured
// then, until their text is laid out again.
void TextLayout::RegisterPictograph(const String& key, Pictograph pictograph) {
    pictographList_.insert_or_assign(key, std::move(pictograph));
}

void TextLayout::ClearPictographs() {
    pictographList_.clear();
}

}  // namespace tfw
