/*
 * Turns a text of one event per line, each led by its frame number, into a list of entries and
 * hands them out frame by frame. Parse gives every line to a LineReader, whose cursor moves from
 * left to right as the verb and its arguments are taken, and the first error throws HostError
 * naming the source and line. Because Parse refuses a frame number lower than the one before,
 * PollEvents needs to look only at the front of what is left. The cursor next_ moves forward only,
 * and AnswerComing looks ahead from it without moving it.
 */
#include "host/InputScript.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "host/KeyCode.h"

namespace host {

namespace {

// Reads one line by consuming it, so the order of the calls is the grammar. Words come back as
// views into the script text and must not outlive it.
class LineReader {
public:
    LineReader(std::string_view line, const std::string& where) : line_(line), where_(where) {}

    // Being noreturn, it lets callers go on as if the check had passed, and lets OnOff end without
    // a return value.
    [[noreturn]] void Fail(const std::string& why) const { throw HostError(where_ + ": " + why); }

    // Also moves the cursor past blanks, which leaves it on the next argument or at the end of the
    // line.
    bool AtEnd() {
        SkipSpace();
        return pos_ >= line_.size();
    }
    std::string_view Word() {
        SkipSpace();
        size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t')
            ++pos_;
        // A missing argument ends here, so a returned word is never empty.
        if (start == pos_) Fail("line ends too early");
        return line_.substr(start, pos_ - start);
    }
    int64_t Integer(int64_t lo, int64_t hi, const char* what) {
        std::string_view w = Word();
        int64_t v = 0;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // The whole word must be used up, so "12x" is refused, as is "+5", because from_chars
        // takes no plus sign. A value too large for int64_t also sets ec and is reported as bad
        // rather than out of range.
        if (ec != std::errc() || p != w.data() + w.size())
            Fail(std::string("bad ") + what + " '" + std::string(w) + "'");
        if (v < lo || v > hi) Fail(std::string(what) + " out of range: " + std::string(w));
        return v;
    }
    float Number(const char* what) {
        std::string_view w = Word();
        double v = 0;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // from_chars accepts "inf" and "nan", hence the isfinite test. The limit of 1e7 is
        // inclusive and applies to both signs.
        if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v) || std::fabs(v) > 1e7) {
            Fail(std::string("bad ") + what + " '" + std::string(w) + "'");
        }
        return static_cast<float>(v);
    }
    bool OnOff() {
        std::string_view w = Word();
        if (w == "on") return true;
        if (w == "off") return false;
        Fail("expected on or off, found '" + std::string(w) + "'");
    }
    std::string Quoted() {
        SkipSpace();
        if (pos_ >= line_.size() || line_[pos_] != '"') Fail("expected a quoted text");
        ++pos_;
        std::string out;
        for (;;) {
            if (pos_ >= line_.size()) Fail("quoted text does not end");
            char c = line_[pos_++];
            if (c == '"') break;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character of the line has nothing to escape, and reading on
            // would pass the end.
            if (pos_ >= line_.size()) Fail("quoted text does not end");
            char e = line_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    AppendCodeUnit(out);
                    break;
                default:
                    Fail(std::string("unknown escape \\") + e);
            }
        }
        // Checked over the finished text, since bytes outside escapes are copied from the script
        // as they are.
        if (!ValidUtf8(out)) Fail("text is not valid UTF-8");
        return out;
    }
    // Refuses leftovers, so a # comment must have a line of its own: "5 quit # done" fails.
    void End() {
        if (!AtEnd()) Fail("unexpected '" + std::string(line_.substr(pos_)) + "'");
    }

private:
    void SkipSpace() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t'))
            ++pos_;
    }
    void AppendCodeUnit(std::string& out) {
        if (pos_ + 4 > line_.size()) Fail("\\u needs four hex digits");
        uint32_t cp = 0;
        for (int i = 0; i < 4; ++i) {
            char h = line_[pos_++];
            int d = (h >= '0' && h <= '9')   ? h - '0'
                    : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                    : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                             : -1;
            if (d < 0) Fail("\\u needs four hex digits");
            cp = cp * 16 + static_cast<uint32_t>(d);
        }
        // Half of a surrogate pair has no UTF-8 form, and pairs are not joined here, so characters
        // above 0xFFFF must stand in the script directly.
        if (cp >= 0xD800 && cp <= 0xDFFF) Fail("\\u of a surrogate; write the character itself");
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    static bool ValidUtf8(std::string_view s) {
        // The smallest code point for each number of continuation bytes; anything lower is an
        // overlong form. C0 80 has n = 1 and cp = 0, below 0x80, and is refused.
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        size_t i = 0;
        while (i < s.size()) {
            auto c = static_cast<unsigned char>(s[i]);
            size_t n = 0;
            uint32_t cp = 0;
            if (c < 0x80) {
                ++i;
                continue;
            } else if ((c >> 5) == 6) {
                n = 1;
                cp = c & 0x1F;
            } else if ((c >> 4) == 14) {
                n = 2;
                cp = c & 0x0F;
            } else if ((c >> 3) == 30) {
                n = 3;
                cp = c & 0x07;
            } else {
                return false;
            }
            // The lead byte and its n continuation bytes must fit in what is left. As i < s.size()
            // here, the subtraction cannot wrap.
            if (n >= s.size() - i) return false;
            for (size_t k = 1; k <= n; ++k) {
                auto cc = static_cast<unsigned char>(s[i + k]);
                if ((cc >> 6) != 2) return false;
                cp = (cp << 6) | (cc & 0x3F);
            }
            if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
            i += n + 1;
        }
        return true;
    }

    std::string_view line_;
    // A copy, not a reference: Parse passes a temporary string that is gone once the constructor
    // call ends.
    std::string where_;
    size_t pos_ = 0;
};

// Reads the finger id and, if asked, x and y in that order. It returns a whole new event, so a
// caller must set further fields after assigning the result.
HostEvent Pointer(HostEventType type, LineReader& r, bool withPosition) {
    HostEvent e;
    e.type = type;
    e.finger = static_cast<int32_t>(r.Integer(0, 31, "finger id"));
    if (withPosition) {
        e.x = r.Number("x");
        e.y = r.Number("y");
    }
    return e;
}

}  // namespace

// Returns a script only if every line parses; an error anywhere throws and nothing partial comes
// back.
InputScript InputScript::Parse(std::string_view text, const std::string& sourceName) {
    InputScript script;
    int64_t lastFrame = 1;
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // A last line without a line break ends the loop by moving to the end of the text.
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        // Counted before blank and comment lines are skipped, so messages give the line's real
        // place in the source.
        ++lineNo;
        // Lines ending in \r\n would otherwise leave a \r stuck to their last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        LineReader r(line, sourceName + ":" + std::to_string(lineNo));
        if (r.AtEnd()) continue;
        // Always finds something, since AtEnd has just ruled out a line of nothing but blanks.
        size_t first = line.find_first_not_of(" \t");
        if (line[first] == '#') continue;

        int64_t frame = r.Integer(1, INT64_MAX / 2, "frame number");
        // Equal frame numbers are allowed, and such events keep the order of their lines. A lower
        // one must be refused, because PollEvents would drop that entry as already past.
        if (frame < lastFrame)
            r.Fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
        lastFrame = frame;
        HostEvent e;
        std::string_view verb = r.Word();
        if (verb == "key") {
            std::string_view dir = r.Word();
            if (dir != "down" && dir != "up") r.Fail("expected key down or key up");
            e.type = dir == "down" ? HostEventType::KeyDown : HostEventType::KeyUp;
            std::string_view name = r.Word();
            auto code = ParseKeyName(name);
            if (!code) r.Fail("unknown key '" + std::string(name) + "'");
            e.key = *code;
        } else if (verb == "down") {
            e = Pointer(HostEventType::PointerDown, r, true);
        } else if (verb == "move") {
            e = Pointer(HostEventType::PointerMove, r, true);
        } else if (verb == "up") {
            e = Pointer(HostEventType::PointerUp, r, true);
        } else if (verb == "cancel") {
            e = Pointer(HostEventType::PointerCancel, r, false);
        } else if (verb == "touch") {
            std::string_view what = r.Word();
            if (what == "down") {
                e = Pointer(HostEventType::PointerDown, r, true);
            } else if (what == "move") {
                e = Pointer(HostEventType::PointerMove, r, true);
            } else if (what == "up") {
                e = Pointer(HostEventType::PointerUp, r, true);
            } else if (what == "cancel") {
                e = Pointer(HostEventType::PointerCancel, r, false);
            } else {
                r.Fail("expected touch down, move, up or cancel");
            }
            // Set after the assignment from Pointer, which replaces all of e. "touch down 0 10 20"
            // thus differs from "down 0 10 20" only in this flag.
            e.touchscreen = true;
        } else if (verb == "mouse") {
            std::string_view what = r.Word();
            if (what == "down" || what == "up") {
                e.type = what == "down" ? HostEventType::MouseDown : HostEventType::MouseUp;
                e.button = static_cast<int32_t>(r.Integer(0, 2, "mouse button"));
            } else if (what == "move") {
                e.type = HostEventType::MouseMove;
            } else {
                r.Fail("expected mouse down, up or move");
            }
            e.x = r.Number("x");
            e.y = r.Number("y");
        } else if (verb == "scroll") {
            e.type = HostEventType::Scroll;
            e.delta = r.Number("scroll steps");
            // The position may be left out, but an x requires a y.
            if (!r.AtEnd()) {
                e.x = r.Number("x");
                e.y = r.Number("y");
            }
        } else if (verb == "text") {
            e.type = HostEventType::Text;
            e.text = r.Quoted();
        } else if (verb == "dialog") {
            e.type = HostEventType::DialogAnswer;
            // The range given to Integer is that of int32_t, so the cast loses nothing. The quoted
            // answer after it is optional.
            e.button = static_cast<int32_t>(r.Integer(INT32_MIN, INT32_MAX, "dialog answer"));
            if (!r.AtEnd()) e.answerText = r.Quoted();
        } else if (verb == "pause" || verb == "focus") {
            e.type = verb == "pause" ? HostEventType::Pause : HostEventType::Focus;
            e.flag = r.OnOff();
        } else if (verb == "quit") {
            e.type = HostEventType::Close;
        } else if (verb == "message") {
            e.type = HostEventType::Message;
            // Target and method are single words and cannot contain blanks; the quoted text must
            // be there, though it may be empty.
            e.target = std::string(r.Word());
            e.method = std::string(r.Word());
            e.text = r.Quoted();
        } else {
            r.Fail("unknown event '" + std::string(verb) + "'");
        }
        r.End();
        script.entries_.push_back(Entry{frame, std::move(e)});
    }
    return script;
}

// The path becomes the source name in Parse's messages. A failed read throws instead of passing
// for an empty script.
InputScript InputScript::Load(const std::filesystem::path& file) {
    std::string text;
    if (!ReadWholeFile(file, text, 16u << 20)) throw HostError("no input script " + file.string());
    return Parse(text, file.string());
}

// Entries already handed out do not count, as the search starts at next_.
bool InputScript::AnswerComing() const {
    for (size_t i = next_; i < entries_.size(); ++i) {
        if (entries_[i].event.type == HostEventType::DialogAnswer) return true;
    }
    return false;
}

// Appends copies to `out` without clearing it. With entries at frames 3, 3 and 7, polling 3 gives
// two events, polling 3 again gives none, and going straight on to 8 drops the one at 7.
void InputScript::PollEvents(int64_t frame, std::vector<HostEvent>& out) {
    // Entries of frames already past (none, unless frames were skipped) are dropped.
    while (next_ < entries_.size() && entries_[next_].frame < frame)
        ++next_;
    while (next_ < entries_.size() && entries_[next_].frame == frame)
        out.push_back(entries_[next_++].event);
}

}  // namespace host
