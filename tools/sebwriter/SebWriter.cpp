/*
 * Converts sprite-set recipes to binary set files and prints existing set files as text.
 * ParseRecipe checks the syntax of the text and fills a SetSpec; Write checks the values, lays out
 * the bytes for version 0 or 1 and has the framework's own Seb reader load them before they are
 * returned. Dump works the other way, from a loaded Seb. Main connects these to files and turns
 * exceptions into one line and status 1.
 */
#include "SebWriter.h"

#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "core/ByteArray.h"
#include "core/Exception.h"
#include "resources/Seb.h"

namespace sebwriter {

namespace {

using tfw::Seb;

// Collects the output with 16-bit values high byte first: 300 becomes 01 2C and -2 becomes FF FE.
class Out {
public:
    // Keeps only the low eight bits, so callers may pass a shifted or negative value without
    // masking it.
    void Byte(int32_t v) { bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFFu)); }
    void Short(int32_t v, const std::string& what) {
        // Refuses rather than truncates, and `what` tells the user which value was too large.
        if (v < INT16_MIN || v > INT16_MAX)
            throw SebError(what + " " + std::to_string(v) + " does not fit 16 bits");
        Byte(v >> 8);
        Byte(v);
    }
    std::vector<uint8_t> bytes;
};

// Both numbers count from 0: the first key of the second layer is "layer 1 key 0".
std::string Where(size_t layer, size_t key) {
    return "layer " + std::to_string(layer) + " key " + std::to_string(key);
}

// Decides whether a version 1 record has the four colour bytes. Image pieces have them only with a
// blend mode, kinds -2 to -6 have them in every case, and other kinds never. The record holds no
// flag for this, so the layout follows from tex and blend alone.
bool CarriesColour1(const Key& k) {
    return (k.tex >= 0 && k.blend != 0) || (k.tex <= -2 && k.tex >= -6);
}

// Writes a fixed record of ten 16-bit fields, 20 bytes. The last two depend on the kind: mirror
// flags for an image piece, blend and colour for a shape.
void WriteKey0(Out& o, const Key& k, const std::string& at) {
    int32_t ru = 0, rv = 0;
    if (k.tex >= 0) {
        // An image piece's last two fields are taken by the mirror flags, so a blend or a colour
        // other than opaque white would be lost.
        if (k.blend != 0 || k.color != 0xFFFFFFFFu) {
            throw SebError(at + ": version 0 draws image pieces without blend or colour");
        }
        ru = k.flipU ? 1 : 0;
        rv = k.flipV ? 1 : 0;
    } else {
        if (k.flipU || k.flipV) throw SebError(at + ": only image pieces are mirrored");
        // Indexed by blend without a test of its own; Write has already limited blend to 0 to 3.
        static const int32_t kBlendByte[] = {0, 0x20, 0x40, 0x80};
        uint32_t alpha = k.color >> 24;
        // Alpha is not written to a version 0 record, so only the value that goes with the blend
        // mode is accepted.
        if (alpha != (k.blend == 0 ? 0xFFu : 0x80u)) {
            throw SebError(at + ": a version 0 shape has alpha FF without blend and 80 with one");
        }
        // The first field holds the blend byte and red, the second green and blue. Blend 1 with
        // colour 80FF8040 gives 20FF and 8040, that is 8447 and, read as signed, -32704.
        ru =
            static_cast<int32_t>(static_cast<uint32_t>(kBlendByte[k.blend]) << 8 | ((k.color >> 16) & 0xFFu));
        rv = static_cast<int32_t>(k.color & 0xFFFFu);
        // The fields are int16 in the file: the same bits, read back signed.
        ru = static_cast<int16_t>(static_cast<uint16_t>(ru));
        rv = static_cast<int16_t>(static_cast<uint16_t>(rv));
    }
    // The order of this list is the order of the fields in the file.
    for (auto [v, name] : {std::pair{k.frame, "frame"},
                           {k.tex, "tex"},
                           {k.u, "u"},
                           {k.v, "v"},
                           {k.w, "w"},
                           {k.h, "h"},
                           {k.x, "x"},
                           {k.y, "y"},
                           {ru, "mirror u"},
                           {rv, "mirror v"}}) {
        o.Short(v, at + " " + name);
    }
}

// Writes a record of varying length. An image piece without blend takes 18 bytes, and 22 with one,
// because the colour is added. Reordering or dropping a field shifts everything after it.
void WriteKey1(Out& o, const Key& k, const std::string& at) {
    // Only image pieces get the mirror byte at the end, so flags on a shape would vanish without
    // notice.
    if (k.tex < 0 && (k.flipU || k.flipV)) throw SebError(at + ": only image pieces are mirrored");
    o.Short(k.frame, at + " frame");
    o.Short(k.tex, at + " tex");
    o.Short(k.x, at + " x");
    o.Short(k.y, at + " y");
    o.Byte(k.blend);
    if (CarriesColour1(k)) {
        o.Byte(static_cast<int32_t>(k.color >> 24));
        o.Byte(static_cast<int32_t>(k.color >> 16));
        o.Byte(static_cast<int32_t>(k.color >> 8));
        o.Byte(static_cast<int32_t>(k.color));
    }
    // For the other shapes u and v are left out, even if the recipe gave a "src".
    if (k.tex >= 0 || k.tex == Seb::TEXID_HIDELINE) {
        o.Short(k.u, at + " u");
        o.Short(k.v, at + " v");
    }
    o.Short(k.w, at + " w");
    o.Short(k.h, at + " h");
    // Bit 0 is u and bit 1 is v, so "flip uv" is stored as 3.
    if (k.tex >= 0) o.Byte((k.flipU ? 1 : 0) | (k.flipV ? 2 : 0));
}

int32_t Int(const std::string& word, const std::string& where) {
    try {
        size_t used = 0;
        long v = std::stol(word, &used, 10);
        // A long may be wider than 32 bits, so 99999999999 can parse and still has to be refused.
        // Throwing here leads to the same message as std::stol's own failures, since all of these
        // are logic_errors.
        if (used != word.size() || v < INT32_MIN || v > INT32_MAX) throw std::invalid_argument(word);
        return static_cast<int32_t>(v);
    } catch (const std::logic_error&) {
        throw SebError(where + ": '" + word + "' is not a whole number");
    }
}

}  // namespace

// Checks and writes in one pass. Any failure throws, so a caller gets a complete set or none.
std::vector<uint8_t> Write(const SetSpec& set) {
    if (set.version != 0 && set.version != 1) throw SebError("only versions 0 and 1 are written");
    const auto layers = static_cast<int32_t>(set.layers.size());
    if (layers > INT16_MAX) throw SebError("too many layers");
    Out o;
    if (set.version == 0) {
        // The count is at most 32767, so a version 0 file starts with a byte from 00 to 7F.
        // Version 1 starts with FF, which keeps the two apart.
        o.Byte(layers >> 8);
        o.Byte(layers);
    } else {
        o.Byte(-1);
        o.Short(layers, "layer count");
    }
    // Tested separately because Short accepts negative values; a count above 32767 is refused
    // there.
    if (set.frames < 0) throw SebError("a negative frame count");
    o.Short(set.frames, "frame count");
    for (size_t l = 0; l < set.layers.size(); ++l) {
        const auto& keys = set.layers[l];
        o.Short(static_cast<int32_t>(keys.size()), "record count of layer " + std::to_string(l));
        if (set.version == 0) o.Short(0, "reserved");
        for (size_t i = 0; i < keys.size(); ++i) {
            const Key& k = keys[i];
            std::string at = Where(l, i);
            // Equal frames are refused too: 0, 4, 4 fails at the third key.
            if (i > 0 && k.frame <= keys[i - 1].frame)
                throw SebError(at + ": key frames must ascend in a layer");
            // Must stay ahead of WriteKey0, which uses blend as an array index.
            if (k.blend < 0 || k.blend > 3) throw SebError(at + ": blend is 0 to 3");
            if (set.version == 0) {
                WriteKey0(o, k, at);
            } else {
                WriteKey1(o, k, at);
            }
        }
    }
    try {
        // The object itself is not used. Constructing it makes the reader parse a copy of the
        // bytes, and its exception becomes a SebError.
        tfw::Seb check(tfw::ByteArray(std::vector<uint8_t>(o.bytes)));
    } catch (const tfw::Exception& e) {
        throw SebError(std::string("the reader refuses the set: ") + e.what());
    }
    return o.bytes;
}

// Reads one statement a line, with '#' starting a comment. Ranges such as version, blend and frame
// order are left to Write.
SetSpec ParseRecipe(const std::string& text) {
    static const std::map<std::string, int32_t> kKinds = {
        {"none", Seb::TEXID_NONE}, {"frect", Seb::TEXID_FRECT},       {"rect", Seb::TEXID_RECT},
        {"line", Seb::TEXID_LINE}, {"hideline", Seb::TEXID_HIDELINE}, {"hiderect", Seb::TEXID_HIDERECT},
    };
    SetSpec set;
    std::istringstream in(text);
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty()) continue;
        std::string where = "line " + std::to_string(number);
        // Fetches a word by position and reports a line that ends too early, instead of reading
        // past the vector.
        auto need = [&](size_t i) -> const std::string& {
            if (i >= w.size()) throw SebError(where + ": '" + w[0] + "' needs more values");
            return w[i];
        };
        if (w[0] == "version") {
            set.version = Int(need(1), where);
        } else if (w[0] == "frames") {
            set.frames = Int(need(1), where);
        } else if (w[0] == "layer") {
            set.layers.emplace_back();
        } else if (w[0] == "key") {
            // A key belongs to the latest "layer" line, so there must be one already.
            if (set.layers.empty()) throw SebError(where + ": a key before the first layer");
            Key k;
            k.frame = Int(need(1), where);
            size_t i = 2;
            const std::string& what = need(i++);
            if (what == "img" || what == "tex") {
                k.tex = Int(need(i++), where);
                // "tex" takes any number, including the negative ones of shapes, while "img" is
                // limited to image pieces.
                if (what == "img" && k.tex < 0) throw SebError(where + ": image numbers are 0 or more");
            } else if (auto found = kKinds.find(what); found != kKinds.end()) {
                k.tex = found->second;
            } else {
                throw SebError(where + ": unknown kind '" + what + "'");
            }
            // Fields may come in any order, a repeated one overrides the earlier, and an absent
            // one keeps the default of Key. In "key 0 img 3 at 10 -4 flip u" the loop starts at
            // word 4, "at" reads words 5 and 6, and i moves on to 7, "flip".
            while (i < w.size()) {
                const std::string& field = w[i++];
                if (field == "at") {
                    k.x = Int(need(i), where), k.y = Int(need(i + 1), where), i += 2;
                } else if (field == "src") {
                    k.u = Int(need(i), where), k.v = Int(need(i + 1), where), i += 2;
                } else if (field == "size") {
                    k.w = Int(need(i), where), k.h = Int(need(i + 1), where), i += 2;
                } else if (field == "flip") {
                    const std::string& f = need(i++);
                    // The accepted spellings are exact, so "vu" is an error.
                    if (f != "u" && f != "v" && f != "uv") throw SebError(where + ": flip is u, v or uv");
                    k.flipU = f.find('u') != std::string::npos;
                    k.flipV = f.find('v') != std::string::npos;
                } else if (field == "blend") {
                    k.blend = Int(need(i++), where);
                } else if (field == "color") {
                    const std::string& c = need(i++);
                    if (c.size() != 8 || c.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                        throw SebError(where + ": a colour is eight hex digits AARRGGBB");
                    }
                    k.color = static_cast<uint32_t>(std::stoul(c, nullptr, 16));
                } else {
                    throw SebError(where + ": unknown field '" + field + "'");
                }
            }
            set.layers.back().push_back(k);
        } else {
            throw SebError(where + ": unknown statement '" + w[0] + "'");
        }
    }
    return set;
}

// Lists each layer's keys, then the bounds of the whole set and of each frame.
std::string Dump(const tfw::Seb& seb) {
    std::ostringstream out;
    const int32_t layers = seb.GetLayersNum();
    out << "frames " << seb.GetMaxFrame() << " layers " << layers << "\n";
    const auto* heads = seb.LayerHeads();
    const auto* frames = seb.SpriteFrames();
    for (int32_t l = 0; heads && l < layers; ++l) {
        // A head is the index of its layer's first record, and a layer ends where the next begins;
        // the last runs to the end of the records. Heads 0, 3, 5 with 9 records give 0-2, 3-4 and
        // 5-8.
        int32_t end =
            l + 1 < layers ? (*heads)[static_cast<size_t>(l) + 1] : static_cast<int32_t>(frames->size());
        out << "layer " << l << "\n";
        for (int32_t i = (*heads)[static_cast<size_t>(l)]; i < end; ++i) {
            Seb::Sprite s{};
            seb.ConvBufferToSprite(i, s.data());
            // Looks at the first element of the record in the raw buffer. Colour is printed only
            // for records with this mark.
            bool ext = (*seb.SpriteBuffer())[static_cast<size_t>(i) * Seb::SPBUF_END] == -128;
            out << "  key " << s[Seb::SP_FRAME_NO] << " tex " << s[Seb::SP_TEX_ID] << " at "
                << s[Seb::SP_TRANS_X] << " " << s[Seb::SP_TRANS_Y] << " src " << s[Seb::SP_U] << " "
                << s[Seb::SP_V] << " size " << s[Seb::SP_W] << " " << s[Seb::SP_H] << " mirror "
                << s[Seb::SP_REVERS_U] << s[Seb::SP_REVERS_V] << " blend " << s[Seb::SP_BLEND];
            if (ext) {
                char colour[16];
                // The unsigned cast gives plain AARRGGBB digits for colours whose top bit is set.
                // Eight digits and the terminator fit the 16 characters.
                std::snprintf(colour, sizeof colour, "%08X", static_cast<uint32_t>(s[Seb::SP_COLOR]));
                out << " color " << colour << " extended";
            }
            out << "\n";
        }
    }
    const auto& all = seb.GetBoundingRect();
    out << "bounds " << all[0] << " " << all[1] << " " << all[2] << " " << all[3] << "\n";
    for (int32_t f = 0; f < seb.GetMaxFrame(); ++f) {
        const auto& r = seb.GetBoundingRect(f);
        out << "frame " << f << " " << r[0] << " " << r[1] << " " << r[2] << " " << r[3] << "\n";
    }
    return out.str();
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* usage =
        "usage: arcade-seb write RECIPE OUT.seb   (a recipe text to a set file)\n"
        "       arcade-seb dump FILE.seb          (a set file as text)\n";
    // Throws SebError for a missing file, so it has to be called inside the try block below.
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw SebError("cannot read " + path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << usage;
        return 0;
    }
    try {
        if (args.size() == 3 && args[0] == "write") {
            std::vector<uint8_t> bytes = Write(ParseRecipe(read(args[1])));
            // The bytes go to a temporary name first, so a failed write does not damage an
            // existing output file.
            std::string tmp = args[2] + ".tmp";
            {
                // The inner block closes the stream before the rename.
                std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
                file.write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
                if (!file.flush()) throw SebError("cannot write " + tmp);
            }
            if (std::rename(tmp.c_str(), args[2].c_str()) != 0) throw SebError("cannot write " + args[2]);
            out << args[2] << ": " << bytes.size() << " bytes\n";
            return 0;
        }
        if (args.size() == 2 && args[0] == "dump") {
            std::string bytes = read(args[1]);
            tfw::Seb seb(tfw::ByteArray::CopyOf(bytes));
            // Dump builds the whole text before anything is printed, so a failure in it leaves no
            // partial listing.
            out << Dump(seb);
            return 0;
        }
        // Any other command or number of words ends here with status 2.
        err << usage;
        return 2;
    } catch (const SebError& e) {
        err << "arcade-seb: " << e.what() << "\n";
        return 1;
    } catch (const tfw::Exception& e) {
        err << "arcade-seb: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "arcade-seb: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace sebwriter
