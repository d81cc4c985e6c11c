/*
 * Compiles shader source text into an immutable Shader and keeps a process-wide table of shaders
 * by name. Compile splits the source into tokens, then a recursive-descent parser walks them once
 * and writes properties, tags and pass state straight into the Shader it is building. Texture
 * stages are collected as text while the pass is read and matched against a few known patterns
 * when it closes. The first problem throws HostError with a line number, so a half-filled Shader
 * never reaches the caller. Compiling does not register a shader; AddToLibrary does that, and a
 * mutex guards the table.
 */
#include "host/Shader.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

#include "host/HostError.h"

namespace host {

namespace {

// One lexical unit. The text of a String excludes its quotes, Punct holds a single character, and
// End closes the list so the parser has something to look at after the last real token.
struct Token {
    enum Kind { Word, String, Punct, End } kind = End;
    std::string text;
    int line = 1;
};

// Splits the source into tokens, dropping white space and // comments. Signs and dots count as
// word characters, so "-0.5" and "1e-3" each arrive as one Word, while "texture*primary" becomes
// three tokens because '*' does not.
std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    int line = 1;
    size_t i = 0;
    auto wordChar = [](char c) {
        // The cast matters: std::isalnum is undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.' || c == '-' ||
               c == '+';
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line, ++i;
        } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            // Stops on the newline without consuming it, so the newline branch above still counts
            // the line.
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (c == '"') {
            // There are no escape sequences; a string runs to the very next quote.
            const size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos)
                throw HostError("shader line " + std::to_string(line) + ": open string");
            out.push_back({Token::String, std::string(s.substr(i + 1, end - i - 1)), line});
            i = end + 1;
        } else if (wordChar(c)) {
            const size_t start = i;
            while (i < s.size() && wordChar(s[i]))
                ++i;
            out.push_back({Token::Word, std::string(s.substr(start, i - start)), line});
        } else {
            out.push_back({Token::Punct, std::string(1, c), line});
            ++i;
        }
    }
    out.push_back({Token::End, "", line});
    return out;
}

// Compares a token with a keyword or punctuation mark. Strings are excluded so that a quoted "}"
// cannot close a block, and End is excluded so that Accept can never step past the end of the
// list.
bool Is(const Token& t, std::string_view text) {
    return t.kind != Token::String && t.kind != Token::End && t.text == text;
}

}  // namespace

// Recursive-descent parser over the token list. Each Parse method starts just after its keyword
// and consumes its block up to the closing brace. The block loops end on truncated input too,
// because their bodies either consume a token or call Fail, and at End they fail.
class ShaderParser {
public:
    explicit ShaderParser(std::string_view source) : tokens_(Tokenize(source)) {}

    // Reads the whole source: the name, then Properties and exactly one SubShader. Properties used
    // by texture stages must come before the SubShader, since the stages look them up as soon as
    // the pass closes.
    std::shared_ptr<const Shader> Parse() {
        auto shader = std::make_shared<Shader>();
        // The raw pointer lets the other methods fill the object; the local shared_ptr owns it and
        // hands it out as const at the end.
        s_ = shader.get();
        Expect("Shader");
        s_->name_ = ExpectString();
        Expect("{");
        bool subShader = false;
        while (!Accept("}")) {
            if (Accept("Properties")) {
                ParseProperties();
            } else if (Accept("SubShader")) {
                if (subShader) Fail("one sub-shader only");
                subShader = true;
                ParseSubShader();
            } else {
                Fail("unexpected '" + Peek().text + "'");
            }
        }
        if (Peek().kind != Token::End) Fail("text after the shader");
        if (!subShader) Fail("no sub-shader");
        return shader;
    }

private:
    // ---- tokens ----
    const Token& Peek() const { return tokens_[pos_]; }
    // End is returned but not passed, so pos_ stays a valid index however often this is called.
    const Token& Next() {
        const Token& t = tokens_[pos_];
        if (t.kind != Token::End) ++pos_;
        return t;
    }
    // The line of the token read last: the one a complaint is about, or the one just before it.
    [[noreturn]] void Fail(const std::string& what) const {
        const int line = pos_ > 0 ? tokens_[pos_ - 1].line : Peek().line;
        throw HostError("shader line " + std::to_string(line) + ": " + what);
    }
    // Consumes the token if it matches and otherwise leaves the position alone, which lets callers
    // try alternatives in turn.
    bool Accept(std::string_view text) {
        if (!Is(Peek(), text)) return false;
        ++pos_;
        return true;
    }
    void Expect(std::string_view text) {
        if (!Accept(text)) Fail("expected '" + std::string(text) + "', found '" + Peek().text + "'");
    }
    std::string ExpectString() {
        if (Peek().kind != Token::String) Fail("expected a string");
        return Next().text;
    }
    std::string ExpectWord() {
        if (Peek().kind != Token::Word) Fail("expected a word");
        return Next().text;
    }
    // Requires the entire word to be numeric: for "1.0f" strtof stops at the 'f', so the word is
    // rejected rather than read as 1.
    float ExpectNumber() {
        const std::string text = ExpectWord();
        char* end = nullptr;
        const float v = std::strtof(text.c_str(), &end);
        if (end == nullptr || *end != '\0') Fail("expected a number, found '" + text + "'");
        return v;
    }
    // Reads a whole number within lo and hi, both inclusive. The round trip through int exposes
    // fractions: 2.5 becomes 2, which differs, so it fails, while "2.0" is accepted as 2.
    int ExpectInt(int lo, int hi) {
        const float v = ExpectNumber();
        if (v != static_cast<float>(static_cast<int>(v)) || v < static_cast<float>(lo) ||
            v > static_cast<float>(hi)) {
            Fail("number out of range");
        }
        return static_cast<int>(v);
    }

    // ---- properties ----
    void ParseProperties() {
        Expect("{");
        while (!Accept("}")) {
            ShaderProperty p;
            p.name = ExpectWord();
            Expect("(");
            ExpectString();
            Expect(",");
            const std::string type = ExpectWord();
            // The limits of a Range must be present but are discarded; from here on it is an
            // ordinary Float property, and its default is not checked against them.
            if (type == "Range") {
                Expect("(");
                ExpectNumber();
                Expect(",");
                ExpectNumber();
                Expect(")");
            }
            Expect(")");
            Expect("=");
            if (type == "2D") {
                p.kind = ShaderProperty::Kind::Texture;
                // The default texture name is parsed and dropped, and the braces after it must be
                // empty.
                ExpectString();
                Expect("{");
                Expect("}");
            } else if (type == "Color") {
                p.kind = ShaderProperty::Kind::Color;
                p.color = ParseColorValue();
            } else if (type == "Range" || type == "Float") {
                p.kind = ShaderProperty::Kind::Float;
                p.value = ExpectNumber();
            } else {
                Fail("unknown property type '" + type + "'");
            }
            // Names must be unique because FindProperty returns the first match, which would hide
            // a later duplicate.
            if (s_->FindProperty(p.name) != nullptr) Fail("property '" + p.name + "' twice");
            s_->properties_.push_back(std::move(p));
        }
    }
    ColorF ParseColorValue() {
        Expect("(");
        ColorF c;
        c.r = ExpectNumber();
        Expect(",");
        c.g = ExpectNumber();
        Expect(",");
        c.b = ExpectNumber();
        Expect(",");
        c.a = ExpectNumber();
        Expect(")");
        return c;
    }

    // ---- sub-shader and pass ----
    void ParseSubShader() {
        Expect("{");
        bool pass = false;
        while (!Accept("}")) {
            if (Accept("Tags")) {
                ParseTags();
            } else if (Accept("Pass")) {
                if (pass) Fail("one pass only");
                pass = true;
                ParsePass();
            } else {
                Fail("unexpected '" + Peek().text + "'");
            }
        }
        if (!pass) Fail("no pass");
    }
    // Keeps the Queue and RenderType tags and skips other keys silently. If a key is repeated, the
    // last value wins.
    void ParseTags() {
        Expect("{");
        while (!Accept("}")) {
            const std::string key = ExpectString();
            Expect("=");
            const std::string value = ExpectString();
            if (key == "Queue") {
                s_->renderQueue_ = QueueOf(value);
            } else if (key == "RenderType") {
                s_->renderType_ = value;
            }
        }
    }
    // Turns a queue name with an optional signed offset into a number: "Transparent+100" splits at
    // the '+' into "Transparent" and "100", giving kQueueTransparent + 100, and "Geometry-1" gives
    // kQueueGeometry - 1.
    int32_t QueueOf(const std::string& value) {
        static const std::map<std::string, int32_t, std::less<>> kBase = {
            {"Geometry", kQueueGeometry}, {"AlphaTest", kQueueAlphaTest}, {"Transparent", kQueueTransparent}};
        const size_t sign = value.find_first_of("+-");
        // Without a sign, find_first_of returns npos and substr yields the whole value, so a plain
        // name takes the same path.
        const auto found = kBase.find(value.substr(0, sign));
        if (found == kBase.end()) Fail("unknown queue '" + value + "'");
        if (sign == std::string::npos) return found->second;
        const std::string offset = value.substr(sign + 1);
        // Five digits at most keeps the offset to 99999, so std::stoi cannot overflow. The digit
        // check also rejects a second sign, as in "Geometry+1+2".
        if (offset.empty() || offset.size() > 5 ||
            offset.find_first_not_of("0123456789") != std::string::npos) {
            Fail("bad queue offset '" + value + "'");
        }
        const int32_t n = std::stoi(offset);
        return value[sign] == '+' ? found->second + n : found->second - n;
    }

    // Fills the pipeline state from the pass commands, which may come in any order; when one is
    // repeated, the later one overrides what it sets, except that SetTexture adds a stage each
    // time.
    void ParsePass() {
        PipelineState& p = s_->pass_;
        // Starts from the defaults, then sets what a pass means when it says nothing: back faces
        // culled, and no vertex colour until BindChannels asks for it.
        p = PipelineState{};
        p.cull = CullMode::Back;
        p.useVertexColor = false;
        p.combine = TextureCombine::VertexColor;
        std::vector<Stage> stages;
        Expect("{");
        while (!Accept("}")) {
            const std::string command = ExpectWord();
            if (command == "Lighting") {
                // The setting must be a valid On or Off but has no effect on the pipeline state.
                OnOff();
            } else if (command == "Cull") {
                const std::string v = ExpectWord();
                if (v == "Off") {
                    p.cull = CullMode::Off;
                } else if (v == "Back") {
                    p.cull = CullMode::Back;
                } else if (v == "Front") {
                    p.cull = CullMode::Front;
                } else {
                    Fail("bad cull mode");
                }
            } else if (command == "ZWrite") {
                p.depth.write = OnOff();
            } else if (command == "ZTest") {
                p.depth.compare = Compare(ExpectWord());
            } else if (command == "AlphaTest") {
                if (Accept("Off")) {
                    p.alphaTest = {};
                } else {
                    p.alphaTest.compare = Compare(ExpectWord());
                    p.alphaTest.threshold = ExpectNumber();
                }
            } else if (command == "Blend") {
                ParseBlend(p.blend);
            } else if (command == "BlendOp") {
                p.blend.color.op = Op(ExpectWord());
                // One operation serves both channels unless a second follows a comma: "BlendOp
                // Sub" subtracts in both, while "BlendOp Add, Max" uses Max for alpha.
                p.blend.alpha.op = Accept(",") ? Op(ExpectWord()) : p.blend.color.op;
            } else if (command == "ColorMask") {
                p.colorMask = Mask(ExpectWord());
            } else if (command == "Stencil") {
                ParseStencil(p.stencil);
            } else if (command == "BindChannels") {
                p.useVertexColor = ParseBindings();
            } else if (command == "SetTexture") {
                stages.push_back(ParseStage());
            } else {
                Fail("unknown command '" + command + "'");
            }
        }
        // Runs after the loop because the choice depends on how many stages there are and how they
        // combine, not on one stage alone.
        ResolveCombiner(stages);
    }
    // Fail is declared [[noreturn]], which is why the function can end without a return value.
    bool OnOff() {
        const std::string v = ExpectWord();
        if (v == "On") return true;
        if (v == "Off") return false;
        Fail("expected On or Off");
    }
    // Shared by ZTest, AlphaTest and the stencil Comp setting. The lookup is case-sensitive, and
    // the table is built once, on the first call.
    CompareFunction Compare(const std::string& v) {
        static const std::map<std::string, CompareFunction, std::less<>> k = {
            {"Never", CompareFunction::Never},         {"Less", CompareFunction::Less},
            {"Equal", CompareFunction::Equal},         {"LEqual", CompareFunction::LessEqual},
            {"Greater", CompareFunction::Greater},     {"NotEqual", CompareFunction::NotEqual},
            {"GEqual", CompareFunction::GreaterEqual}, {"Always", CompareFunction::Always}};
        const auto found = k.find(v);
        if (found == k.end()) Fail("unknown comparison '" + v + "'");
        return found->second;
    }
    BlendOp Op(const std::string& v) {
        static const std::map<std::string, BlendOp, std::less<>> k = {{"Add", BlendOp::Add},
                                                                      {"Sub", BlendOp::Subtract},
                                                                      {"RevSub", BlendOp::ReverseSubtract},
                                                                      {"Min", BlendOp::Min},
                                                                      {"Max", BlendOp::Max}};
        const auto found = k.find(v);
        if (found == k.end()) Fail("unknown blend operation '" + v + "'");
        return found->second;
    }
    BlendFactor Factor(const std::string& v) {
        static const std::map<std::string, BlendFactor, std::less<>> k = {
            {"Zero", BlendFactor::Zero},         {"One", BlendFactor::One},
            {"SrcColor", BlendFactor::SrcColor}, {"OneMinusSrcColor", BlendFactor::OneMinusSrcColor},
            {"SrcAlpha", BlendFactor::SrcAlpha}, {"OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha},
            {"DstColor", BlendFactor::DstColor}, {"OneMinusDstColor", BlendFactor::OneMinusDstColor},
            {"DstAlpha", BlendFactor::DstAlpha}, {"OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha}};
        const auto found = k.find(v);
        if (found == k.end()) Fail("unknown blend factor '" + v + "'");
        return found->second;
    }
    // Reads Off, or a source and destination factor with an optional alpha pair after a comma.
    // "SrcAlpha OneMinusSrcAlpha" applies to colour and alpha alike; adding ", One Zero" gives
    // alpha its own factors. The operations are left untouched, so Blend and BlendOp may come in
    // either order.
    void ParseBlend(BlendState& b) {
        if (Accept("Off")) {
            b.enabled = false;
            b.color.src = b.alpha.src = BlendFactor::One;
            b.color.dst = b.alpha.dst = BlendFactor::Zero;
            return;
        }
        b.enabled = true;
        b.color.src = Factor(ExpectWord());
        b.color.dst = Factor(ExpectWord());
        if (Accept(",")) {
            b.alpha.src = Factor(ExpectWord());
            b.alpha.dst = Factor(ExpectWord());
        } else {
            b.alpha.src = b.color.src;
            b.alpha.dst = b.color.dst;
        }
    }
    // Accepts "0" for no channels, or letters from RGBA in any order: "RGB" sets three bits and
    // leaves alpha unwritten. The lone "0" needs its own test because the loop rejects anything
    // that is not a channel letter.
    uint8_t Mask(const std::string& v) {
        if (v == "0") return 0;
        uint8_t mask = 0;
        for (char c : v) {
            const uint8_t bit = c == 'R'   ? kColorWriteR
                                : c == 'G' ? kColorWriteG
                                : c == 'B' ? kColorWriteB
                                : c == 'A' ? kColorWriteA
                                           : 0;
            if (bit == 0) Fail("bad colour mask '" + v + "'");
            mask |= bit;
        }
        return mask;
    }
    StencilOp StencilOperation(const std::string& v) {
        static const std::map<std::string, StencilOp, std::less<>> k = {
            {"Keep", StencilOp::Keep},
            {"Zero", StencilOp::Zero},
            {"Replace", StencilOp::Replace},
            {"IncrSat", StencilOp::IncrementSaturate},
            {"DecrSat", StencilOp::DecrementSaturate},
            {"Invert", StencilOp::Invert},
            {"IncrWrap", StencilOp::IncrementWrap},
            {"DecrWrap", StencilOp::DecrementWrap}};
        const auto found = k.find(v);
        if (found == k.end()) Fail("unknown stencil operation '" + v + "'");
        return found->second;
    }
    void ParseStencil(StencilState& st) {
        // Resetting first means that settings left out take their defaults, and that a second
        // Stencil block replaces the first instead of merging with it.
        st = StencilState{};
        st.enabled = true;
        Expect("{");
        while (!Accept("}")) {
            const std::string key = ExpectWord();
            if (key == "Ref") {
                st.ref = static_cast<uint8_t>(ExpectInt(0, 255));
            } else if (key == "ReadMask") {
                st.readMask = static_cast<uint8_t>(ExpectInt(0, 255));
            } else if (key == "WriteMask") {
                st.writeMask = static_cast<uint8_t>(ExpectInt(0, 255));
            } else if (key == "Comp") {
                st.compare = Compare(ExpectWord());
            } else if (key == "Pass") {
                st.pass = StencilOperation(ExpectWord());
            } else if (key == "Fail") {
                st.fail = StencilOperation(ExpectWord());
            } else if (key == "ZFail") {
                st.depthFail = StencilOperation(ExpectWord());
            } else {
                Fail("unknown stencil setting '" + key + "'");
            }
        }
    }
    // Reports whether the block binds the "Color" source to the color target. Other bindings must
    // be well formed but change nothing.
    bool ParseBindings() {
        bool colour = false;
        Expect("{");
        while (!Accept("}")) {
            Expect("Bind");
            const std::string source = ExpectString();
            Expect(",");
            const std::string target = ExpectWord();
            if (source == "Color" && target == "color") colour = true;
        }
        return colour;
    }

    // ---- texture stages ----
    struct Stage {
        std::string texture;
        std::string constant;  // a property name, or empty
        std::string colour, alpha;
    };
    Stage ParseStage() {
        Stage st;
        Expect("[");
        st.texture = ExpectWord();
        Expect("]");
        Expect("{");
        while (!Accept("}")) {
            if (Accept("constantColor")) {
                Expect("[");
                st.constant = ExpectWord();
                Expect("]");
            } else if (Accept("combine")) {
                st.colour = Expression();
                if (Accept(",")) st.alpha = Expression();
            } else {
                Fail("unknown texture stage setting '" + Peek().text + "'");
            }
        }
        return st;
    }
    // The tokens of one combiner expression, joined by single spaces.
    std::string Expression() {
        std::string out;
        while (!Is(Peek(), ",") && !Is(Peek(), "}") && Peek().kind != Token::End &&
               !Is(Peek(), "constantColor") && !Is(Peek(), "combine")) {
            if (!out.empty()) out += ' ';
            out += Next().text;
        }
        if (out.empty()) Fail("empty combiner");
        return out;
    }
    // Maps the stage list to one of the fixed combine modes by exact text comparison. A new
    // combination needs its own case here, since anything unmatched ends in Fail.
    void ResolveCombiner(const std::vector<Stage>& stages) {
        PipelineState& p = s_->pass_;
        // True for a stage without a constant whose alpha is either omitted or the same expression
        // as its colour.
        auto plain = [](const Stage& st, std::string_view colour) {
            return st.constant.empty() && st.colour == colour && (st.alpha.empty() || st.alpha == colour);
        };
        if (stages.empty()) {
            p.combine = TextureCombine::VertexColor;
            return;
        }
        if (stages.size() == 1 && plain(stages[0], "primary")) {
            p.combine = TextureCombine::VertexColor;
            return;
        }
        if (stages.size() == 1 && (plain(stages[0], "texture * primary") || plain(stages[0], "texture"))) {
            RequireMainTexture(stages[0]);
            p.combine = TextureCombine::Modulate;
            return;
        }
        // The three-stage tint pattern: the first stage multiplies a constant colour by the
        // texture's alpha, the second blends between that and the texture by a constant weight,
        // and the third multiplies by the primary colour. It needs all three stages in this order.
        if (stages.size() == 3 && stages[0].colour == "constant * texture alpha" &&
            stages[0].alpha == "texture" && stages[1].colour == "previous lerp ( constant ) texture" &&
            stages[1].alpha == "texture" && plain(stages[2], "previous * primary")) {
            RequireMainTexture(stages[0]);
            const ShaderProperty* colour = s_->FindProperty(stages[0].constant);
            const ShaderProperty* weight = s_->FindProperty(stages[1].constant);
            // The first constant must be a Color property and the second a Float one, which
            // includes those declared as Range.
            if (colour == nullptr || colour->kind != ShaderProperty::Kind::Color || weight == nullptr ||
                weight->kind != ShaderProperty::Kind::Float) {
                Fail("tint stages need a colour and a weight property");
            }
            // The property names are stored, not their default values.
            s_->tintColor_ = colour->name;
            s_->tintWeight_ = weight->name;
            p.combine = TextureCombine::BlendColor;
            return;
        }
        Fail("texture stages the engine cannot combine");
    }
    // Insists that the stage names a declared 2D property, so a misspelt or wrongly typed name
    // fails at compile time.
    void RequireMainTexture(const Stage& st) {
        const ShaderProperty* p = s_->FindProperty(st.texture);
        if (p == nullptr || p->kind != ShaderProperty::Kind::Texture)
            Fail("stage samples no texture property");
    }

    std::vector<Token> tokens_;
    size_t pos_ = 0;
    Shader* s_ = nullptr;
};

namespace {

// The lock and the table are function-local statics, created on first use, so shaders can be
// registered even while other static objects are still being initialised.
std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, std::shared_ptr<const Shader>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<const Shader>, std::less<>> library;
    return library;
}

}  // namespace

std::shared_ptr<const Shader> Shader::Compile(std::string_view source) {
    return ShaderParser(source).Parse();
}

// Returns null for an unknown name. The shared_ptr is copied while the lock is held, so the
// caller's shader stays alive even if the library is cleared afterwards.
std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    std::lock_guard lock(LibraryLock());
    const auto found = Library().find(name);
    return found == Library().end() ? nullptr : found->second;
}

// Ignores null. A shader with a name already in the table replaces the earlier entry, while
// holders of the old one keep it.
void Shader::AddToLibrary(std::shared_ptr<const Shader> shader) {
    if (!shader) return;
    std::lock_guard lock(LibraryLock());
    // std::move is just a cast here; the name is read before the assignment empties the pointer.
    Library()[shader->Name()] = std::move(shader);
}

void Shader::ClearLibrary() {
    std::lock_guard lock(LibraryLock());
    Library().clear();
}

// Linear search, null when nothing matches. The pointer refers into properties_, so it must not
// outlive the shader or be kept across an insertion while parsing.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const ShaderProperty& p : properties_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace host
