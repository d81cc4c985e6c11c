/*
 * Turns a folder of authored sources into the game's packed data files, checks them against the
 * tables and constants the game reads, and draws previews. Build runs the converters and keeps the
 * result twice in one Built: unpacked tables, maps and packs, and packed bytes in outputs, keyed
 * by path below the asset folder. Checks and previews read the unpacked form; Write reads outputs.
 * Converters throw ContentError at the first fault, while validators gather messages and go on, so
 * one run lists many faults. For a build, Main calls Build, Validate and Write in that order and
 * skips Write while any message stands.
 */
#include "Content.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <sstream>

#include "Art.h"
#include "ResPack.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/EventData.h"
#include "gamedata/RankUpTerm.h"
#include "windows/SubFormTables.h"
#include "host/PngCodec.h"
#include "host/RenderTarget.h"

namespace content {

namespace fs = std::filesystem;
using K = game::AppDataConstants;

namespace {

// Reads in binary mode, so line ends and other bytes arrive unchanged; a CR is left for the
// converters to strip. An empty file gives an empty string, and a file that cannot be opened
// throws.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::string Text(const std::vector<uint8_t>& b) {
    return std::string(b.begin(), b.end());
}

// Source lines without comment lines ("#" first) and without their CR.
std::vector<std::string> SourceLines(const std::string& source) {
    // A "#" counts only in the first column, so an indented one is data. Comment lines leave no
    // entry behind, so an index into the result counts kept lines; TableFromSource therefore
    // counts the header's line from the raw source.
    std::vector<std::string> out;
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        // getline removes the LF alone, so a CRLF source still carries its CR here. It goes before
        // the tests below, which makes a blank CRLF line empty and keeps CRs out of the last cell
        // of a row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;
        out.push_back(line);
    }
    // Blank lines at the end of a source are layout, not rows.
    while (!out.empty() && out.back().find_first_not_of(" \t") == std::string::npos)
        out.pop_back();
    // Blank lines between other lines are still in the result. PiecesFromSource turns one into an
    // empty record, so the records after it keep their numbers.
    return out;
}

// The separator goes between parts and not after the last, so joined rows end without a line
// break, as Rows demands. No parts give an empty string.
std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? sep : "") + parts[i];
    return out;
}

// Splits as the game does: at every separator, pieces trimmed of codes <= 32, empty pieces kept.
std::vector<std::string> SplitTrim(const std::string& s, char sep) {
    // n separators give n + 1 pieces: "a,,b" split at the comma gives a, an empty piece and b, and
    // an empty string gives one empty piece rather than none. Code that counts records therefore
    // tests for empty text first, as countOf does.
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        std::string piece = s.substr(start, at == std::string::npos ? std::string::npos : at - start);
        size_t a = 0, b = piece.size();
        // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 character are 128
        // and up, would compare as negative numbers and would be trimmed away as blanks.
        while (a < b && static_cast<unsigned char>(piece[a]) <= 32)
            ++a;
        while (b > a && static_cast<unsigned char>(piece[b - 1]) <= 32)
            --b;
        out.push_back(piece.substr(a, b - a));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// Accepts an optional sign and then decimal digits to the end of the string; blanks, an empty
// string or a lone sign fail. v is written on success only, so callers keep their own starting
// value on failure.
bool ParseInt(const std::string& s, int32_t& v) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    int64_t value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
        // Testing after every digit keeps value far inside 64 bits however long the text is. The
        // bound is one above the largest int32 so that "-2147483648" gets through; the positive
        // 2147483648 passes here and is refused after the sign is applied.
        if (value > 2147483648LL) return false;
    }
    if (s[0] == '-') value = -value;
    if (value > 2147483647LL) return false;
    v = static_cast<int32_t>(value);
    return true;
}

// Writes the low 16 bits, high byte first: 300 gives 01 2C and -1 gives FF FF. Short reads the
// same layout back with its sign.
void PutShort(std::vector<uint8_t>& out, int32_t v) {
    out.push_back(static_cast<uint8_t>((static_cast<uint32_t>(v) >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFF));
}


// PackFolder reads a folder, so the in-memory files are put into a Staging first, which stays in
// scope until the pack is made. Both library errors become ContentError, which leaves callers one
// type to handle.
std::vector<uint8_t> PackFiles(const Files& files, const packer::Scramble& scramble) {
    try {
        respack::Staging staging("arcade-content");
        for (const auto& [name, bytes] : files)
            staging.Put(name, bytes);
        tfw::ByteArray pack = packer::PackFolder(staging.Path(), scramble);
        return std::vector<uint8_t>(pack.Data(), pack.Data() + pack.Size());
    } catch (const packer::PackError& e) {
        throw ContentError(e.what());
    } catch (const respack::BuildError& e) {
        throw ContentError(e.what());
    }
}

// A folder that does not exist counts as empty, so that part of the sources is optional at this
// stage. Names must be longer than the suffix, so a file called just ".tsv" is passed over.
// Directory order is unspecified; sorting makes the order of work, and so which fault is thrown
// first, repeatable.
std::vector<std::string> SortedFiles(const fs::path& folder, const std::string& suffix) {
    std::vector<std::string> out;
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// ---- sources -------------------------------------------------------------------------------

std::string TableFromSource(const std::string& source, const std::string& where, size_t expectedColumns) {
    // Checks the header, drops it and returns the rows joined with line breaks and no final one.
    // An expectedColumns of 0 means the table has no schema, and then the header is held against
    // the rows alone.
    std::vector<std::string> lines = SourceLines(source);
    if (lines.empty()) throw ContentError(where + ": a table source starts with its header line");
    const size_t columns = SplitTrim(lines[0], '\t').size();
    // The header names the columns the game reads, in order: one lost or added shifts every
    // name after it even when the rows still fit.
    if (expectedColumns != 0 && columns != expectedColumns) {
        size_t headerLine = 1;
        std::istringstream in(source);
        for (std::string line; std::getline(in, line) && !line.empty() && line[0] == '#';) ++headerLine;
        throw ContentError(where + " line " + std::to_string(headerLine) + ": the header has " +
                           std::to_string(columns) + " columns, the table is read with " +
                           std::to_string(expectedColumns));
    }
    // With the header gone the first data row is row 0, which is the id ValidateTables expects in
    // column 0 of tables whose ids are positions.
    lines.erase(lines.begin());
    // Rows wider than the header pass here; ValidateTables compares widths exactly. A blank line
    // between rows has one cell, so it fails here as soon as the header has two columns.
    for (size_t i = 0; i < lines.size(); ++i) {
        // Rows are checked by the validator; the header only has to agree with every row.
        if (SplitTrim(lines[i], '\t').size() < columns)
            throw ContentError(where + ": row " + std::to_string(i + 1) +
                               " has fewer columns than the header (" + std::to_string(columns) + ")");
    }
    return Join(lines, "\n");
}

// Makes each line one record and joins the records with "|", the mark ValidateTables splits these
// texts at. TABs stay and divide a record's fields. A line's position is its record number, which
// scripts refer to, so a line put in the middle moves every number after it.
std::string PiecesFromSource(const std::string& source) {
    // "\n" in a line is a line break inside the piece (a manual page's title and text).
    std::vector<std::string> lines = SourceLines(source);
    // Two characters, a backslash and an n, shrink to one line break at the same place, so the
    // search goes on at at + 1, just past the replacement.
    for (std::string& line : lines)
        for (size_t at = line.find("\\n"); at != std::string::npos; at = line.find("\\n", at + 1))
            line.replace(at, 2, "\n");
    return Join(lines, "|");
}

std::string LinesFromSource(const std::string& source) {
    return Join(SourceLines(source), "\n");
}

std::string BanWordsFromSource(const std::string& source, const std::string& where) {
    // The game splits the list at the ideographic comma and skips blank words; a word holding the
    // comma would split into two, so it is refused here.
    static const std::string kComma = "\xE3\x80\x81";
    // Lines of only spaces or TABs are skipped, so blank lines can group the source without adding
    // empty words to the list.
    std::vector<std::string> words;
    const std::vector<std::string> lines = SourceLines(source);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& word = lines[i];
        if (word.find_first_not_of(" \t") == std::string::npos) continue;
        // A byte search is enough: the three bytes are one whole UTF-8 character, and in valid
        // UTF-8 a match cannot begin in the middle of another one.
        if (word.find(kComma) != std::string::npos)
            throw ContentError(where + " line " + std::to_string(i + 1) + ": a word holds the separator");
        words.push_back(word);
    }
    return Join(words, kComma);
}

// A check alone: on success the source comes back unchanged, comments and layout included. Lines
// are read here and not through SourceLines, because comments begin with ";" in this format and
// counting each raw line makes number match the file.
std::string LanguageListFromSource(const std::string& source, const std::string& where) {
    // The game reads the list leniently (unknown keys and lines outside a section are passed
    // over); an authored one is held to what it means, so that a slip fails here, not in play.
    enum class Section { None, Config, Global, Language };
    Section section = Section::None;
    // Set once the current language section has a good code line. priority and flag need it, so
    // code has to come first in its section.
    bool haveCode = false;
    std::istringstream in(source);
    size_t number = 0;
    auto trim = [](std::string v) {
        const size_t a = v.find_first_not_of(" \t\r");
        if (a == std::string::npos) return std::string();
        return v.substr(a, v.find_last_not_of(" \t\r") - a + 1);
    };
    // The size test stops a lone "-" from being taken as a sign, so it fails as a digit instead.
    // An empty value fails because i equals the size. Ten characters, sign included, is the
    // longest value allowed.
    auto integer = [](const std::string& v) {
        size_t i = v.size() > 1 && (v[0] == '-' || v[0] == '+') ? 1 : 0;
        if (i == v.size() || v.size() > 10) return false;
        for (; i < v.size(); ++i)
            if (v[i] < '0' || v[i] > '9') return false;
        return true;
    };
    // Accepts names joined by "|", such as "switch | create", with blanks around each. An empty
    // value gives the loop nothing to refuse, so the return tests for it.
    auto flags = [&](const std::string& v) {
        std::istringstream parts(v);
        for (std::string part; std::getline(parts, part, '|');) {
            part = trim(part);
            if (part != "switch" && part != "create" && part != "disable") return false;
        }
        return !v.empty();
    };
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::string at = where + " line " + std::to_string(number) + ": ";
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (line == "[config]") {
                section = Section::Config;
            } else if (line == "[global settings]") {
                section = Section::Global;
            } else if (line == "[language settings]") {
                section = Section::Language;
                // A new language section starts without a code, so the code of the section before
                // cannot stand in for its own.
                haveCode = false;
            } else {
                throw ContentError(at + "no such section " + line);
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos) throw ContentError(at + "not a \"key = value\" line");
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        bool ok = false;
        // Each key branch names its section, so a key outside all sections falls through to the
        // None branch, and a known key in the wrong section ends in the last one. ok stays false
        // for a value that does not fit, and the throw after the chain reports it.
        if (section == Section::Config && key == "version") {
            ok = integer(value);
        } else if (section == Section::Global && key == "flag") {
            ok = flags(value);
        } else if (section == Section::Language && key == "code") {
            // A "!" may stand before the code and is not part of it: "!en" is checked as "en", and
            // "!" alone leaves an empty code, which fails.
            const std::string code = !value.empty() && value[0] == '!' ? value.substr(1) : value;
            ok = !code.empty() &&
                 code.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") ==
                     std::string::npos;
            haveCode = haveCode || ok;
        } else if (section == Section::Language && key == "priority") {
            // A priority ahead of the section's code fails with the same message as a value that
            // is no number.
            ok = haveCode && integer(value);
        } else if (section == Section::Language && key == "flag") {
            ok = haveCode && flags(value);
        } else if (section == Section::None) {
            throw ContentError(at + "outside a section");
        } else {
            throw ContentError(at + "no key " + key + " in this section");
        }
        if (!ok) throw ContentError(at + "a bad " + key + " \"" + value + "\"");
    }
    return source;
}

// Works in two passes: the lines are read into size, legend, grid and lists first, then the binary
// map is written. Statement order is therefore free, except that size has to come before grid,
// since the number of rows and their width are needed as the rows are read.
std::vector<uint8_t> MapFromSource(const std::string& source, const std::string& where) {
    std::vector<std::string> lines = SourceLines(source);
    int32_t w = 0, h = 0;
    std::map<char, std::pair<int32_t, int32_t>> legend;
    std::vector<std::string> grid;
    std::vector<std::array<int32_t, 4>> towns, areas;
    std::vector<std::array<int32_t, 2>> entrances;
    bool inGrid = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string at = where + " line " + std::to_string(i + 1);
        const std::string& line = lines[i];
        // After "grid" the next h lines are taken whole as rows, so a row may look like a
        // statement or hold spaces. The first line past them falls through and is read as a
        // statement again. A row that begins with "#" does not get here, as SourceLines takes it
        // for a comment.
        if (inGrid) {
            if (static_cast<int32_t>(grid.size()) < h) {
                if (static_cast<int32_t>(line.size()) != w)
                    throw ContentError(at + ": a grid row has " + std::to_string(w) + " cells");
                grid.push_back(line);
                continue;
            }
            inGrid = false;
        }
        std::istringstream words(line);
        std::string op;
        if (!(words >> op)) continue;
        // Reads every word left on the line, so a number too many is refused as well as one too
        // few. It continues in words, so op, and a legend's character, must have been taken out
        // before the call.
        auto ints = [&](size_t n) {
            std::vector<int32_t> v;
            std::string s;
            while (words >> s) {
                int32_t x = 0;
                if (!ParseInt(s, x)) throw ContentError(at + ": '" + s + "' is not a whole number");
                v.push_back(x);
            }
            if (v.size() != n)
                throw ContentError(at + ": '" + op + "' takes " + std::to_string(n) + " numbers");
            return v;
        };
        if (op == "size") {
            auto v = ints(2);
            w = v[0];
            h = v[1];
            if (w < 1 || h < 1 || w > 200 || h > 200) throw ContentError(at + ": sizes are 1..200");
        } else if (op == "legend") {
            std::string ch;
            words >> ch;
            // The >> skips blanks, so a space cannot be a legend character. A character of several
            // UTF-8 bytes is refused too, in step with the grid, where a cell is one byte.
            if (ch.size() != 1) throw ContentError(at + ": a legend names one character");
            auto v = ints(2);
            // A second legend line for the same character replaces the first.
            legend[ch[0]] = {v[0], v[1]};
        } else if (op == "grid") {
            // w is 0 until a size line has been read, and accepted sizes start at 1.
            if (w < 1) throw ContentError(at + ": 'size' comes before the grid");
            inGrid = true;
        } else if (op == "town") {
            auto v = ints(4);
            towns.push_back({v[0], v[1], v[2], v[3]});
        } else if (op == "area") {
            auto v = ints(4);
            areas.push_back({v[0], v[1], v[2], v[3]});
        } else if (op == "entrance") {
            auto v = ints(2);
            entrances.push_back({v[0], v[1]});
        } else {
            throw ContentError(at + ": unknown statement '" + op + "'");
        }
    }
    // Catches a grid that stopped early and, through h == 0, a source with no size line, where an
    // empty grid would otherwise match.
    if (static_cast<int32_t>(grid.size()) != h || h == 0)
        throw ContentError(where + ": the grid has " + std::to_string(h) + " rows");
    std::vector<uint8_t> out;
    // The layout is a run of 16-bit values: width, height, tile and facing for each cell, then the
    // town, area and entrance lists, each led by its count. Validate and PreviewMap read by
    // position, so a change of order here needs the same change there.
    PutShort(out, w);
    PutShort(out, h);
    // The file keeps rows from the top game row down, and every stored y flipped.
    for (int32_t y = h - 1; y >= 0; --y) {
        for (int32_t x = 0; x < w; ++x) {
            // The grid's first line is the top row, y = h - 1 (y grows upward).
            const char ch = grid[static_cast<size_t>(h - 1 - y)][static_cast<size_t>(x)];
            // The lookup waits until all lines are read, so a legend may stand after the grid. A
            // legend character that the grid does not use is no error.
            auto it = legend.find(ch);
            if (it == legend.end())
                throw ContentError(where + ": cell (" + std::to_string(x) + ", " + std::to_string(y) + ") '" +
                                   std::string(1, ch) + "' is not in the legend");
            PutShort(out, it->second.first);
            PutShort(out, it->second.second);
        }
    }
    // Towns go first and areas second in the same record shape, so readers tell them apart by
    // order alone. Each record is two corners as x, y, x, y with y flipped: with h = 10, "town 1 9
    // 4 6" is stored as 1, 0, 4, 3. Corners are not range-checked here; Validate does that for
    // game.gmap.
    for (const auto* list : {&towns, &areas}) {
        PutShort(out, static_cast<int32_t>(list->size()));
        for (const auto& a : *list) {
            PutShort(out, a[0]);
            PutShort(out, h - 1 - a[1]);
            PutShort(out, a[2]);
            PutShort(out, h - 1 - a[3]);
        }
    }
    // Entrances are single cells of two numbers each. Their order matters: Validate walks the map
    // from the first one.
    PutShort(out, static_cast<int32_t>(entrances.size()));
    for (const auto& e : entrances) {
        PutShort(out, e[0]);
        PutShort(out, h - 1 - e[1]);
    }
    return out;
}

// ---- build ---------------------------------------------------------------------------------

namespace {

// The packs read as resource records, then the loose archives; "plain" packs hold only files.
// A pack loaded by its name ("sound") keeps its lists as ".txt" and its sounds in its own folder.
struct PackKind {
    // Serves as the folder under packs, the key in Built and the stem of the .dat file.
    const char* name;
    // Sends the pack through PackFiles, without its .inf lists, instead of through respack::Build.
    bool plain;
    // Is handed to respack::Build and puts the pack's sounds under Data/NAME/ instead of at the
    // top of the assets.
    bool byName = false;
};
// Build walks this list, so a folder under packs that is not named here is ignored. kNeeds further
// down says which of these packs must exist; "test" has no entry in it and may be absent.
constexpr PackKind kPacks[] = {
    {"test", false},  {"common", false},      {"image", false}, {"effect", false},     {"event", false},
    {"title", false}, {"sound", false, true}, {"tovra", false}, {"tournament", false}, {"gameAnime", false},
    {"human", false}, {"humanWoman", false},  {"clerk", false}, {"load", false},       {"system", true},
};

}  // namespace

// Declared ahead because its body needs the schemas, which stand below Build. With it a wrong
// header fails while the source line is still known.
size_t ExpectedColumns(const std::string& file);

// The order of the stages matters: the translation templates read the texts from built.xls, so
// tables and texts come first. Sources that do not exist are passed over without an error;
// Validate then reports the tables, texts, maps and packs the game cannot do without.
Built Build(const fs::path& source, const packer::Scramble& scramble) {
    if (!fs::is_directory(source)) throw ContentError(source.string() + " is not a folder");
    Built built;
    // Tables and texts.
    for (const std::string& name : SortedFiles(source / "tables", ".tsv")) {
        // "item.tsv" becomes "item.txt": the 4 is the length of the suffix. The .txt name is the
        // key that the schemas and checks use.
        const std::string table = name.substr(0, name.size() - 4) + ".txt";
        built.xls[table] =
            Bytes(TableFromSource(ReadText(source / "tables" / name), "tables/" + name, ExpectedColumns(table)));
    }
    // These four are lists of records joined by "|", while the two files after them are plain
    // lines. countOf and the text checks rely on that difference.
    for (const char* name : {"manual.txt", "talk.txt", "news.txt", "evtmsgs.txt"}) {
        const fs::path file = source / "texts" / name;
        if (fs::exists(file)) built.xls[name] = Bytes(PiecesFromSource(ReadText(file)));
    }
    for (const char* name : {"softkey.txt", "text.txt"}) {
        const fs::path file = source / "texts" / name;
        if (fs::exists(file)) built.xls[name] = Bytes(LinesFromSource(ReadText(file)));
    }
    built.outputs["Data/xls.dat"] = PackFiles(built.xls, scramble);
    // The translators' material: how the two translation files split (lines, TAB-separated
    // segments) and their templates, one record a line naming the file, the line and segment 1
    // (the text a language pack replaces) and that text in English or in Japanese; and the
    // packaged language list with its settings.
    {
        std::string en, ja;
        // One count runs through both files, so the ids of softkey continue after those of text.
        int32_t id = 1;
        for (const char* file : {"text", "softkey"}) {
            auto it = built.xls.find(std::string(file) + ".txt");
            if (it == built.xls.end()) continue;
            std::istringstream in(Text(it->second));
            // Counts from 0 and moves on in the loop header, so a line without a TAB gets no
            // record but still counts.
            size_t n = 0;
            for (std::string line; std::getline(in, line); ++n) {
                const size_t tab = line.find('\t');
                if (tab == std::string::npos) continue;
                std::string english = line.substr(tab + 1);
                // Without a second TAB find gives npos and the whole rest is kept; further
                // segments are cut off.
                english = english.substr(0, english.find('\t'));
                // If the first line of text.txt is A, a TAB and B, the English template gets
                // "1,text,0-1,B" and the Japanese one "1,text,0-1,A". Both share the head, so
                // their records pair up by id.
                const std::string head = std::to_string(id++) + "," + file + "," + std::to_string(n) + "-1,";
                en += head + english + "\n";
                ja += head + line.substr(0, tab) + "\n";
            }
        }
        // 10 and 9 are the character codes of line feed and TAB, the two separators the note above
        // speaks of.
        built.outputs["Data/language_pack_format.txt"] = Bytes("text,10,9\nsoftkey,10,9\n");
        built.outputs["Data/language_pack_template_en.txt"] = Bytes(en);
        built.outputs["Data/language_pack_template_ja.txt"] = Bytes(ja);
        if (const fs::path file = source / "texts" / "language.inf"; fs::exists(file))
            built.outputs["Data/language.dat"] = PackFiles(
                {{"config.inf", Bytes(LanguageListFromSource(ReadText(file), "texts/language.inf"))}},
                scramble);
    }
    // The ban-word list, read by the game from its streaming assets after start-up.
    if (const fs::path file = source / "texts" / "banwords.txt"; fs::exists(file))
        built.outputs["StreamingAssets/banwords.txt"] = Bytes(BanWordsFromSource(ReadText(file), "texts/banwords.txt"));
    // Maps.
    for (const std::string& name : SortedFiles(source / "maps", ".map.txt")) {
        // "game.map.txt" becomes "game.gmap"; 8 is the length of ".map.txt".
        const std::string file = name.substr(0, name.size() - 8) + ".gmap";
        built.maps[file] = MapFromSource(ReadText(source / "maps" / name), "maps/" + name);
    }
    built.outputs["Data/map.dat"] = PackFiles(built.maps, scramble);
    // Resource packs.
    for (const PackKind& kind : kPacks) {
        const fs::path folder = source / "packs" / kind.name;
        if (!fs::is_directory(folder)) continue;
        Files files;
        // The entry is made even when the pack has no art.txt; Validate then finds an empty index
        // and names what is lacking. A std::map does not move its elements, so the reference holds
        // while other work goes on.
        PackIndex& index = built.packs[kind.name];
        for (const auto& e : fs::directory_iterator(folder)) {
            if (!e.is_regular_file()) continue;
            const std::string name = e.path().filename().string();
            // The recipe is input rather than content, and .md files are left out as well, so
            // neither goes into the pack.
            if (name == "art.txt" || name.ends_with(".md")) continue;
            // Ready-made files go in first; RenderArt then adds its pictures, sets and lists to
            // the same map.
            files[name] = Bytes(ReadText(e.path()));
        }
        const fs::path art = folder / "art.txt";
        if (fs::exists(art))
            RenderArt(ReadText(art), std::string("packs/") + kind.name + "/art.txt", files, index);
        // The copy is taken before the .inf files are removed below, so ContactSheet gets the full
        // set for a plain pack too.
        built.packFiles[kind.name] = files;
        if (kind.plain) {
            // erase gives back the next element, so the step is written out by hand; advancing an
            // erased iterator would be undefined.
            for (auto it = files.begin(); it != files.end();)
                it = it->first.ends_with(".inf") ? files.erase(it) : std::next(it);
            built.outputs[std::string("Data/") + kind.name + ".dat"] = PackFiles(files, scramble);
            continue;
        }
        try {
            respack::Staging staging("arcade-content");
            for (const auto& [name, bytes] : files)
                staging.Put(name, bytes);
            // Unlike PackFiles, this hands the sounds back beside the pack, and they become output
            // files of their own.
            respack::BuiltPack pack = respack::Build(staging.Path(), scramble, kind.byName);
            built.outputs[std::string("Data/") + kind.name + ".dat"] =
                std::vector<uint8_t>(pack.pack.Data(), pack.pack.Data() + pack.pack.Size());
            // For the "sound" pack a sound x.ogg lands in Data/sound/x.ogg; for the others the
            // name is used as it is, from the top of the asset folder.
            const std::string soundFolder =
                kind.byName ? std::string("Data/") + kind.name + "/" : std::string();
            for (auto& [name, bytes] : pack.sounds)
                built.outputs[soundFolder + name] = std::move(bytes);
        } catch (const respack::BuildError& e) {
            // Puts the pack's folder in front, so the message leads back to the source and not
            // just to the staged files.
            throw ContentError(std::string("packs/") + kind.name + ": " + e.what());
        }
    }
    return built;
}

// Writes outputs alone. Files from an earlier build that are no longer in outputs are left where
// they are. Sizes are compared first, so an existing file is read back only when its size already
// matches.
void Write(const Built& built, const fs::path& assets) {
    for (const auto& [name, bytes] : built.outputs) {
        const fs::path file = assets / name;
        fs::create_directories(file.parent_path());
        // Unchanged files keep their time, so what depends on them is not rebuilt for nothing.
        if (fs::exists(file) && fs::file_size(file) == bytes.size() && Bytes(ReadText(file)) == bytes)
            continue;
        packer::WriteFile(file, tfw::ByteArray(std::vector<uint8_t>(bytes)));
    }
}

// ---- validation ----------------------------------------------------------------------------

namespace {

// Column kinds: i int, t text, L int list, T text list, S script.
struct Ref {
    // Counted from 0. The column may be of kind i or L; in a list every entry is held against the
    // table.
    int32_t column;
    const char* table;  ///< the table whose row the value names
    bool noneAllowed;   ///< -1 means "none"
};
// Describes one table file. kinds has one letter a column, so its length is the table's width.
// With idIsPosition, column 0 must equal the row's position from 0; events.txt alone turns it off,
// and its ids then have to be unique and not negative.
struct Schema {
    const char* file;
    std::string kinds;
    std::vector<Ref> refs;
    bool idIsPosition = true;
};

std::string Rep(char c, int n) {
    return std::string(static_cast<size_t>(n), c);
}

// Later checks spell some of these widths out as numbers, such as 26 for tm.txt, 35 for
// guestData.txt, 41 for tenantData.txt and 50 for mapchip_main.txt, and pass over rows of another
// width. They also name columns by number. A column added here therefore needs those numbers
// changed as well, or the checks quietly stop applying. The width of tm.txt, for example, is 2 + 8
// + 16 = 26.
const std::vector<Schema>& Schemas() {
    static const std::vector<Schema> schemas = {
        {"tm.txt",
         "it" + Rep('i', 8) + "TLLLiLSSSiSSStti",
         {{11, "guestData.txt", false}, {13, "battleChara.txt", false}, {19, "guestData.txt", true}}},
        {"tmBonusData.txt", "it" + Rep('i', 7), {{4, "battleChara.txt", true}}},
        {"mapchip_main.txt",
         "itiiiLLLL" + Rep('i', 15) + "L" + Rep('i', 23) + "Li",
         {{14, "tenantData.txt", true}, {27, "tenantData.txt", true}, {39, "mapchip_main.txt", true}}},
        {"tenantData.txt", "itt" + Rep('i', 29) + "LLL" + Rep('i', 6), {{15, "mapchip_main.txt", true}}},
        {"guestData.txt",
         "it" + Rep('i', 17) + "LSSSS" + Rep('i', 9) + "Ti",
         {{6, "generationData.txt", false}, {26, "battleChara.txt", true}}},
        {"activityPlan.txt", "it" + Rep('i', 12) + "Lti", {{14, "item.txt", false}}},
        {"generationData.txt", "itLi", {}},
        {"rankUpTerm.txt", "itLLi", {}},
        {"hscData.txt", "itiiiLi", {{2, "tenantData.txt", false}}},
        {"battleData.txt",
         "itiiiLL" + Rep('i', 14),
         {{2, "battleChara.txt", false}, {9, "attackData.txt", true}}},
        {"attackData.txt",
         "it" + Rep('i', 11),
         {{10, "battleData.txt", false}, {11, "battleData.txt", false}}},
        {"battleChara.txt", "it" + Rep('i', 8) + "TLii", {}},
        {"item.txt",
         "it" + Rep('i', 7) + "S" + Rep('i', 5) + "LiiiiLLitLii",
         {{4, "spCornerData.txt", true}}},
        {"spCornerData.txt", "itLiiti", {{2, "tenantData.txt", false}}},
        {"events.txt", "itiSS", {}, false},
    };
    return schemas;
}

// Cells are trimmed, and rows are kept even when their width is wrong, so code that indexes a cell
// tests the row's size first.
struct Table {
    std::vector<std::vector<std::string>> rows;
};

class Checker {
public:
    // Keeps a reference, so the list has to outlive the checker. Each Fail shows at once in the
    // list's size, which Validate uses to see whether a map has added messages.
    explicit Checker(std::vector<std::string>& problems) : problems_(problems) {}
    // Rows are given from 1 and columns from 0, with row 0 and column -1 meaning none: "item.txt",
    // 3 and 4 read "item.txt row 3 column 4". The fault is recorded and the caller goes on.
    void Fail(const std::string& file, size_t row, int32_t column, const std::string& what) {
        std::string at = file;
        if (row) at += " row " + std::to_string(row);
        if (column >= 0) at += " column " + std::to_string(column);
        problems_.push_back(at + ": " + what);
    }

private:
    std::vector<std::string>& problems_;
};

// The talk table: every record (numbered from 0, as events name them) is a name, a speaker kind,
// a speaker index, the record the talk goes on with and at least one page; the speaker is one of
// its kind's table and a talk never comes back round to a record it already showed.
void CheckTalks(const std::string& text, const std::vector<std::vector<std::string>>* guests,
                const std::vector<std::vector<std::string>>* tournaments, Checker& check) {
    const auto records = SplitTrim(text, '|');
    // Stays -1 for a record that cannot be read or whose link leaves the table, so the walk at the
    // end follows valid record numbers only.
    std::vector<int32_t> next(records.size(), -1);
    for (size_t i = 0; i < records.size(); ++i) {
        const auto f = SplitTrim(records[i], '\t');
        const std::string at = "record " + std::to_string(i) + ": ";
        int32_t kind = 0, index = 0, follow = 0;
        if (f.size() < 5) {
            check.Fail("talk.txt", i + 1, -1,
                       at + "a name, speaker kind, speaker index, next record and a page are needed");
            continue;
        }
        if (!ParseInt(f[1], kind) || !ParseInt(f[2], index) || !ParseInt(f[3], follow)) {
            check.Fail("talk.txt", i + 1, -1,
                       at + "the speaker kind, speaker index and next record are numbers");
            continue;
        }
        // Kind 1 takes its speaker from the guests, kinds 2 and 3 from the tournaments. A table
        // that was not found counts as 0 rows, so an index of 0 or more then fails.
        const size_t rows =
            kind == 1 ? (guests ? guests->size() : 0) : (tournaments ? tournaments->size() : 0);
        // Kind 0 has no table here and allows -1 to 4. Kinds 1 to 3 also allow -1, and otherwise
        // need an index below the row count; a kind outside 0 to 3 fails whatever the index.
        if (kind == 0 ? (index < -1 || index > 4)
                      : (kind < 0 || kind > 3 || index < -1 || index >= static_cast<int32_t>(rows)))
            check.Fail("talk.txt", i + 1, 2,
                       at + "speaker " + std::to_string(kind) + "/" + std::to_string(index) +
                           " is not in its table");
        if (follow < -1 || follow >= static_cast<int32_t>(records.size()))
            check.Fail("talk.txt", i + 1, 3,
                       at + "next record " + std::to_string(follow) + " is not in talk.txt");
        else
            next[i] = follow;
    }
    // Walks on from each record in turn. Coming back to i shows a circle through i; the step count
    // stops a walk that falls into a circle i is not part of. With the links 0 to 1, 1 to 2 and 2
    // to 1, the walk from 0 does not meet 0 again and ends when steps passes 3, so the record
    // leading in is reported too.
    for (size_t i = 0; i < next.size(); ++i) {
        size_t steps = 0;
        for (int32_t r = next[i]; r != -1; r = next[static_cast<size_t>(r)]) {
            if (r == static_cast<int32_t>(i) || ++steps > next.size()) {
                check.Fail("talk.txt", i + 1, 3,
                           "record " + std::to_string(i) + ": the talk continues in a circle");
                break;
            }
        }
    }
}

// Empty pieces are skipped, so "1&&2" gives 1 and 2, and an empty cell is a good, empty list. On a
// piece that is no number it returns false with the numbers before it still in out; callers that
// ignore the result work with that shorter list.
bool IntList(const std::string& s, std::vector<int32_t>& out) {
    out.clear();
    for (const std::string& p : SplitTrim(s, '&')) {
        if (p.empty()) continue;
        int32_t v = 0;
        if (!ParseInt(p, v)) return false;
        out.push_back(v);
    }
    return true;
}

// Statements are parted by "&" and their numbers by ",": "1,5&2,7" gives {1, 5} and {2, 7}. An
// empty statement is skipped, but an empty number inside one fails, so "1,,2" is refused. An empty
// cell is a script of no statements.
bool Script(const std::string& s, std::vector<std::vector<int32_t>>& out) {
    out.clear();
    if (s.empty()) return true;
    for (const std::string& st : SplitTrim(s, '&')) {
        if (st.empty()) continue;
        std::vector<int32_t> ints;
        for (const std::string& p : SplitTrim(st, ',')) {
            int32_t v = 0;
            if (!ParseInt(p, v)) return false;
            ints.push_back(v);
        }
        out.push_back(ints);
    }
    return true;
}

// Splits a table file into rows; a line end at the end, an empty line or a CR is a fault.
Table Rows(const std::string& file, const std::string& text, Checker& check) {
    Table t;
    if (text.empty()) {
        // The caller still stores the table, with no rows, so references to it fail their range
        // test as well.
        check.Fail(file, 0, -1, "the table is empty");
        return t;
    }
    if (text.back() == '\n')
        check.Fail(file, 0, -1, "ends with a line break (the game reads an empty last row)");
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t at = text.find('\n', start);
        lines.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    // The final break left an empty last piece; it has been reported already and must not count as
    // a row too.
    if (text.back() == '\n') lines.pop_back();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find_first_not_of(" \t\r") == std::string::npos)
            check.Fail(file, i + 1, -1, "a blank line (every line is a row)");
        // A blank line is reported and still becomes a row, so the row numbers of later messages
        // match the file.
        t.rows.push_back(SplitTrim(lines[i], '\t'));
    }
    return t;
}

}  // namespace

// 0 stands for a table without a schema, which TableFromSource takes as no width to check.
size_t ExpectedColumns(const std::string& file) {
    for (const Schema& s : Schemas())
        if (file == s.file) return s.kinds.size();
    return 0;
}

// Runs in passes. The first reads all tables and checks each on its own. References, matching list
// lengths, texts and scripts follow, since they look at tables that may come later in the list, as
// tm.txt does with guestData.txt. An empty result means that no fault was found.
std::vector<std::string> ValidateTables(const Files& xls) {
    std::vector<std::string> problems;
    Checker check(problems);
    std::map<std::string, Table> tables;
    for (const Schema& s : Schemas()) {
        auto it = xls.find(s.file);
        if (it == xls.end()) {
            // The table then has no entry in tables, so rowsOf gives null for it and the later
            // checks pass it over.
            check.Fail(s.file, 0, -1, "missing");
            continue;
        }
        Table t = Rows(s.file, Text(it->second), check);
        std::set<int32_t> ids;
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const auto& row = t.rows[r];
            // The smaller of the two widths is the first column lacking or left over: 12 cells in
            // a table of 14 are reported at column 12. The row stays in t, so the row numbers and
            // counts after it hold.
            if (row.size() != s.kinds.size()) {
                check.Fail(
                    s.file, r + 1, static_cast<int32_t>(std::min(row.size(), s.kinds.size())),
                    std::to_string(row.size()) + " columns, the table has " + std::to_string(s.kinds.size()));
                continue;
            }
            for (size_t c = 0; c < row.size(); ++c) {
                const int32_t col = static_cast<int32_t>(c);
                int32_t v = 0;
                std::vector<int32_t> list;
                std::vector<std::vector<int32_t>> script;
                // Kinds t and T are free text with nothing to parse, so they end in default.
                switch (s.kinds[c]) {
                    case 'i':
                        if (!ParseInt(row[c], v))
                            check.Fail(s.file, r + 1, col, "'" + row[c] + "' is not a number");
                        break;
                    case 'L':
                        if (!IntList(row[c], list))
                            check.Fail(s.file, r + 1, col, "'" + row[c] + "' is not a list of numbers");
                        break;
                    case 'S':
                        if (!Script(row[c], script))
                            check.Fail(s.file, r + 1, col, "'" + row[c] + "' is not a script");
                        break;
                    default:
                        break;
                }
            }
            int32_t id = 0;
            if (ParseInt(row[0], id)) {
                // References name rows by position, so the id has to equal it: the third row
                // carries id 2. Inserting a row therefore means renumbering the rows after it and
                // the references to them.
                if (s.idIsPosition && id != static_cast<int32_t>(r))
                    check.Fail(
                        s.file, r + 1, 0,
                        "id " + row[0] + " on line " + std::to_string(r + 1) + " (ids count lines from 0)");
                if (!s.idIsPosition && id < 0) check.Fail(s.file, r + 1, 0, "a negative event id");
                // insert gives false for an id already in the set, so the message names the second
                // row that uses it.
                if (!s.idIsPosition && !ids.insert(id).second)
                    check.Fail(s.file, r + 1, 0, "event " + row[0] + " twice (the later row would win)");
            }
        }
        tables[s.file] = std::move(t);
    }
    // Cross-references.
    for (const Schema& s : Schemas()) {
        auto it = tables.find(s.file);
        if (it == tables.end()) continue;
        for (const Ref& ref : s.refs) {
            auto target = tables.find(ref.table);
            if (target == tables.end()) continue;
            // Rows of a wrong width count too, because a reference names a position.
            const int32_t count = static_cast<int32_t>(target->second.rows.size());
            for (size_t r = 0; r < it->second.rows.size(); ++r) {
                const auto& row = it->second.rows[r];
                if (row.size() != s.kinds.size()) continue;
                std::vector<int32_t> values;
                if (s.kinds[static_cast<size_t>(ref.column)] == 'L') {
                    // The result is ignored: an unreadable list had its message in the first pass,
                    // and the numbers before the bad piece are still checked.
                    IntList(row[static_cast<size_t>(ref.column)], values);
                } else {
                    int32_t v = 0;
                    if (!ParseInt(row[static_cast<size_t>(ref.column)], v)) continue;
                    values.push_back(v);
                }
                for (int32_t v : values) {
                    // Where the schema does not allow none, -1 goes on to the range test below and
                    // fails like other negative numbers.
                    if (v == -1 && ref.noneAllowed) continue;
                    if (v < 0 || v >= count)
                        check.Fail(s.file, r + 1, ref.column,
                                   std::to_string(v) + " names no row of " + ref.table + " (" +
                                       std::to_string(count) + " rows)");
                }
            }
        }
    }
    // Lists that run parallel to a table or to each other.
    auto rowsOf = [&](const char* f) -> const std::vector<std::vector<std::string>>* {
        // Null tells callers that the file was not there. The pointer reaches into tables, which
        // is not changed from here on, so it stays good to the end of the function.
        auto it = tables.find(f);
        return it == tables.end() ? nullptr : &it->second.rows;
    };
    const auto* gen = rowsOf("generationData.txt");
    if (const auto* tenant = rowsOf("tenantData.txt"); tenant && gen) {
        for (size_t r = 0; r < tenant->size(); ++r) {
            std::vector<int32_t> l;
            // Column 32 holds one figure per age group, so its length follows the row count of
            // generationData.txt: a new age group needs one more number in every row here.
            if ((*tenant)[r].size() == 41 && IntList((*tenant)[r][32], l) && l.size() != gen->size())
                check.Fail("tenantData.txt", r + 1, 32,
                           "popularity for " + std::to_string(l.size()) + " age groups, there are " +
                               std::to_string(gen->size()));
        }
    }
    if (gen) {
        for (size_t r = 0; r < gen->size(); ++r) {
            std::vector<int32_t> l;
            // Each row lists a rate for every age group, its own included: with five rows in the
            // file, each list has five numbers.
            if ((*gen)[r].size() == 4 && IntList((*gen)[r][2], l) && l.size() != gen->size())
                check.Fail("generationData.txt", r + 1, 2, "one rate per age group");
        }
    }
    if (const auto* rank = rowsOf("rankUpTerm.txt")) {
        for (size_t r = 0; r < rank->size(); ++r) {
            // Both stay empty when the row has another width, so the loop over the terms then does
            // nothing.
            std::vector<int32_t> a, b;
            if ((*rank)[r].size() == 5 && IntList((*rank)[r][2], a) && IntList((*rank)[r][3], b) &&
                (a.size() != 4 || b.size() != 4))
                check.Fail("rankUpTerm.txt", r + 1, 2, "four terms and four values");
            // Each term is one of the kinds the rank-up window knows; "place this machine" names
            // a machine kind.
            const auto* tenant = rowsOf("tenantData.txt");
            // Runs even when unequal lengths were just reported, which is why j is tested against
            // b before b is read.
            for (size_t j = 0; j < a.size(); ++j) {
                using R = game::RankUpTerm;
                if (a[j] < 0 || a[j] >= R::TERMTYPE_MAX)
                    check.Fail("rankUpTerm.txt", r + 1, 2,
                               "term kind " + std::to_string(a[j]) + " (kinds are 0 to " +
                                   std::to_string(R::TERMTYPE_MAX - 1) + ")");
                else if (a[j] == R::TERMTYPE_TENANT && j < b.size() && tenant &&
                         (b[j] < 0 || static_cast<size_t>(b[j]) >= tenant->size()))
                    check.Fail("rankUpTerm.txt", r + 1, 3,
                               std::to_string(b[j]) + " names no row of tenantData.txt");
            }
        }
        // Rank numbers are row positions, so RANK_MAX rows cover ranks 0 to RANK_MAX - 1. More
        // rows are allowed.
        if (rank->size() < static_cast<size_t>(game::RankUpTerm::RANK_MAX))
            check.Fail("rankUpTerm.txt", 0, -1,
                       std::to_string(rank->size()) + " rows, every rank up to " +
                           std::to_string(game::RankUpTerm::RANK_MAX - 1) + " needs one");
    }
    if (const auto* tm = rowsOf("tm.txt")) {
        for (size_t r = 0; r < tm->size(); ++r) {
            const auto& row = (*tm)[r];
            if (row.size() != 26) continue;
            // Splitting an empty cell gives one empty name, so a tournament without opponents
            // counts as one here; the separate test of column 10 further down catches it.
            const size_t names = SplitTrim(row[10], '&').size();
            std::vector<int32_t> g, lv, ch;
            IntList(row[11], g);
            IntList(row[12], lv);
            IntList(row[13], ch);
            if (g.size() != names || lv.size() != names || ch.size() != names)
                check.Fail("tm.txt", r + 1, 10,
                           "opponents' names, guests, levels and characters differ in number");
        }
    }
    // Values the row classes refuse.
    auto eachRow = [&](const char* file, size_t columns, auto&& test) {
        // Calls test for rows of the given width alone, so the tests can index columns freely, and
        // hands on the row number from 1 as Fail expects.
        if (const auto* rows = rowsOf(file))
            for (size_t r = 0; r < rows->size(); ++r)
                if ((*rows)[r].size() == columns) test((*rows)[r], r + 1);
    };
    eachRow("battleChara.txt", 14, [&](const auto& row, size_t r) {
        int32_t v = 0;
        if (ParseInt(row[3], v) && v <= 0) check.Fail("battleChara.txt", r, 3, "the defence must be above 0");
    });
    eachRow("battleData.txt", 21, [&](const auto& row, size_t r) {
        // The order of the conditions below matters: once frames is not empty and both lists have
        // one length, times has a last entry, so back() is reached only when there is one.
        std::vector<int32_t> frames, times;
        if (IntList(row[5], frames) && IntList(row[6], times) &&
            (frames.empty() || frames.size() != times.size() || times.back() <= 0))
            check.Fail("battleData.txt", r, 6, "one end time per frame, the last above 0");
    });
    eachRow("activityPlan.txt", 17, [&](const auto& row, size_t r) {
        int32_t v = 0;
        if (ParseInt(row[12], v) && (v < 0 || v > 2))
            check.Fail("activityPlan.txt", r, 12, "bubble groups are 0 to 2");
    });
    eachRow("guestData.txt", 35, [&](const auto& row, size_t r) {
        std::vector<int32_t> w;
        if (IntList(row[19], w) && w.size() < 4)
            check.Fail("guestData.txt", r, 19, "four machine-choice weights");
    });
    eachRow("tm.txt", 26, [&](const auto& row, size_t r) {
        if (row[10].empty()) check.Fail("tm.txt", r, 10, "a tournament needs at least one opponent");
    });
    if (const auto* guests = rowsOf("guestData.txt")) {
        // A row counts once even with both bits set: a flag value of 48 adds one, not two, so two
        // separate rows are needed.
        int heroes = 0;
        for (const auto& row : *guests) {
            int32_t flag = 0;
            if (row.size() == 35 && ParseInt(row[34], flag) && (flag & (16 | 32))) ++heroes;
        }
        if (heroes < 2) check.Fail("guestData.txt", 0, 34, "two manager rows (flags 16 and 32) are needed");
    }
    // Texts.
    for (const char* name :
         {"manual.txt", "talk.txt", "news.txt", "evtmsgs.txt", "softkey.txt", "text.txt"}) {
        auto it = xls.find(name);
        if (it == xls.end()) {
            check.Fail(name, 0, -1, "missing");
            continue;
        }
        const std::string text = Text(it->second);
        if (std::string(name) == "news.txt") {
            const auto records = SplitTrim(text, '|');
            for (size_t i = 0; i < records.size(); ++i) {
                const auto f = SplitTrim(records[i], '\t');
                int32_t v = 0;
                // The first field is the type and has to be a number; fields beyond the third are
                // allowed.
                if (f.size() < 3 || !ParseInt(f[0], v))
                    check.Fail(name, i + 1, -1, "a news record is type, title and text");
            }
        } else if (std::string(name) == "talk.txt") {
            CheckTalks(text, rowsOf("guestData.txt"), rowsOf("tm.txt"), check);
        } else if (std::string(name) == "softkey.txt" || std::string(name) == "text.txt") {
            // These two files have no schema, so Rows gives them here the shape checks that the
            // tables got in the first pass.
            Table t = Rows(name, text, check);
            // Lines merged in from two branches may give one text two translations; the same
            // line twice is harmless.
            std::map<std::string, std::pair<std::string, size_t>> seen;
            for (size_t r = 0; r < t.rows.size(); ++r) {
                if (t.rows[r].size() < 2) {
                    check.Fail(name, r + 1, -1, "a row is a text, a TAB and its translation");
                    continue;
                }
                const std::string translation = t.rows[r][1];
                // try_emplace leaves an existing entry alone, so later rows are held against the
                // first row's translation, and that row's number goes into the message. With rows
                // A/x, A/x and A/y, only the third is reported.
                auto [at, added] = seen.try_emplace(t.rows[r][0], translation, r + 1);
                if (!added && at->second.first != translation)
                    check.Fail(name, r + 1, 1,
                               "'" + t.rows[r][0] + "' has another translation on row " +
                                   std::to_string(at->second.second));
            }
        }
    }
    // Every event the game runs by id has a row, and the map chips the game names exist.
    if (const auto* ev = rowsOf("events.txt")) {
        std::set<int32_t> ids;
        for (const auto& row : *ev) {
            int32_t id = 0;
            if (!row.empty() && ParseInt(row[0], id)) ids.insert(id);
        }
        // Both ends are included. Ids outside the two ranges asked for below are not demanded.
        auto need = [&](int32_t from, int32_t to) {
            for (int32_t id = from; id <= to; ++id)
                if (!ids.count(id)) check.Fail("events.txt", 0, -1, "no row for event " + std::to_string(id));
        };
        need(0, K::EVENT_INIT_WIN_DEVELGAMEMACHINE);
        need(K::EVENT_NEWS_OPEN, K::EVENT_NEWS_INIT_HSC);
    }
    // Chips are named by row position, so a chip number of n needs n + 1 rows; hence the <= in the
    // test.
    if (const auto* chips = rowsOf("mapchip_main.txt");
        chips && chips->size() <= static_cast<size_t>(K::CHIP_LOBBY_ENTRANCE))
        check.Fail("mapchip_main.txt", 0, -1,
                   "the game names chips up to " + std::to_string(K::CHIP_LOBBY_ENTRANCE));
    // Scripts: every row, talk, notice, news record and event a statement names, and the number of
    // arguments the game reads. Term scripts (events' terms, tournaments' opening terms, items' terms)
    // hold conditions; the others actions.
    auto countOf = [&](const char* name) -> int32_t {
        // Counts records, with empty text as 0, since SplitTrim would give one empty piece for it.
        auto it = xls.find(name);
        if (it == xls.end()) return 0;
        const std::string text = Text(it->second);
        return text.empty() ? 0 : static_cast<int32_t>(SplitTrim(text, '|').size());
    };
    // A set rather than a row count, because events.txt is the table whose ids are not positions.
    std::set<int32_t> eventIds;
    if (const auto* ev = rowsOf("events.txt"))
        for (const auto& row : *ev) {
            int32_t id = 0;
            if (!row.empty() && ParseInt(row[0], id)) eventIds.insert(id);
        }
    // A table that was not found counts as 0 rows, so every row number naming it is refused.
    auto rowCount = [&](const char* table) {
        const auto* r = rowsOf(table);
        return r ? static_cast<int32_t>(r->size()) : 0;
    };
    // What an argument names: a table's row, a text record, or an event id.
    struct Arg {
        // Position in the statement. In an action the op is number 0, so its first argument is
        // number 1. In a condition the op is number 1, so the first value after it is number 2.
        size_t at;
        const char* target;
    };
    struct Statement {
        int32_t op;
        // How many numbers must follow number 0; for a condition that includes the op itself. No
        // entry in args may have an at above this, since checkStatement tests the length once and
        // then indexes.
        size_t arguments;
        std::vector<Arg> args;
    };
    using E = game::EventData;
    // Ops that are not listed pass unchecked, so a new op needs a line here before its arguments
    // are held to anything. An argument without an Arg entry, such as the first of
    // SCR_GUEST_GF_HEART, must be present, but its value is not checked.
    static const std::vector<Statement> kActions = {
        {E::SCR_EVENT, 1, {{1, "events.txt"}}},
        {E::SCR_TALK, 1, {{1, "talk.txt"}}},
        {E::SCR_TALK_CHARA, 3, {{1, "talk.txt"}}},
        {E::SCR_NEWS, 1, {{1, "news.txt"}}},
        {E::SCR_EVTMSG, 1, {{1, "evtmsgs.txt"}}},
        {E::SCR_WAIT, 1, {}},
        {E::SCR_FLAG_ON, 1, {}},
        {E::SCR_FLAG_OFF, 1, {}},
        {E::SCR_GET_GUEST, 1, {{1, "guestData.txt"}}},
        {E::SCR_GET_GUEST_TOGATHER, 2, {{1, "guestData.txt"}}},
        {E::SCR_GET_GUEST_ANIME, 1, {{1, "guestData.txt"}}},
        {E::SCR_GET_GAMEDATA, 1, {{1, "tenantData.txt"}}},
        {E::SCR_GET_ITEM, 1, {{1, "item.txt"}}},
        {E::SCR_GET_POPULAR_WIN, 1, {}},
        {E::SCR_GET_ACTIVITY, 1, {{1, "activityPlan.txt"}}},
        {E::SCR_RIVAL_APPEAR, 1, {{1, "tm.txt"}}},
        {E::SCR_HSC_MONEY, 1, {}},
        {E::SCR_HSC_GAME, 1, {{1, "tenantData.txt"}}},
        {E::SCR_HSC_ITEM, 1, {{1, "item.txt"}}},
        {E::SCR_HSC_HSC, 1, {{1, "hscData.txt"}}},
        {E::SCR_GUEST_GF_HEART, 2, {{2, "guestData.txt"}}},
        {E::SCR_GUEST_GF_DEVEL, 2, {{2, "guestData.txt"}}},
        {E::SCR_GUEST_GF_ACTIVITY, 2, {{1, "activityPlan.txt"}, {2, "guestData.txt"}}},
        {E::SCR_GUEST_GF_GAME, 2, {{1, "tenantData.txt"}, {2, "guestData.txt"}}},
        {E::SCR_GUEST_GF_MONEY, 2, {{2, "guestData.txt"}}},
        {E::SCR_GUEST_GF_ITEM, 2, {{1, "item.txt"}, {2, "guestData.txt"}}},
        {E::SCR_ASSO_GAME, 1, {{1, "tenantData.txt"}}},
        {E::SCR_ASSO_ITEM_MANY, 2, {{1, "item.txt"}}},
        {E::SCR_PRIZE_GUEST, 1, {{1, "guestData.txt"}}},
        {E::SCR_PRIZE_GAME, 1, {{1, "tenantData.txt"}}},
        {E::SCR_PRIZE_SPCORNER, 1, {{1, "spCornerData.txt"}}},
        {E::SCR_GET_EXTEND, 1, {}},
        {E::SCR_GUEST_APPEAR_POPULARGAME, 2, {{1, "guestData.txt"}, {2, "tenantData.txt"}}},
    };
    // A condition on event 7 has the form n,TERM_EVENT,7, which is 2 numbers after the first.
    // TERM_TM_WINNUM_RANK needs one number more, and its values are not held against a table.
    static const std::vector<Statement> kTerms = {
        {E::TERM_EVENT, 2, {{2, "events.txt"}}},
        {E::TERM_RIVAL_WINNUM, 2, {{2, "tm.txt"}}},
        {E::TERM_TM_WINNUM, 2, {{2, "tm.txt"}}},
        {E::TERM_TM_WINNUM_RANK, 3, {}},
        {E::TERM_GAMEDATA, 2, {{2, "tenantData.txt"}}},
    };
    auto checkStatement = [&](const std::string& file, size_t r, int32_t col, const std::vector<int32_t>& st,
                              bool term) {
        const size_t opAt = term ? 1 : 0;
        // A statement this short has no op to look up, and reading st[opAt] would run past its
        // end.
        if (st.size() <= opAt) return;
        const auto& list = term ? kTerms : kActions;
        auto it = std::find_if(list.begin(), list.end(), [&](const Statement& s) { return s.op == st[opAt]; });
        if (it == list.end()) return;
        const std::string what = (term ? "condition " : "action ") + std::to_string(st[opAt]);
        if (st.size() < it->arguments + 1) {
            check.Fail(file, r, col, what + " needs " + std::to_string(it->arguments) + " arguments");
            return;
        }
        for (const Arg& a : it->args) {
            const int32_t v = st[a.at];
            const std::string target = a.target;
            // Events are looked up by id and leave the round here; the range test below suits
            // targets named by position.
            if (target == "events.txt") {
                if (!eventIds.count(v))
                    check.Fail(file, r, col, what + ": event " + std::to_string(v) + " is not in events.txt");
                continue;
            }
            // Texts are counted in records and tables in rows. Both kinds number from 0, so one
            // range test serves them.
            const bool text = target == "talk.txt" || target == "news.txt" || target == "evtmsgs.txt";
            const int32_t n = text ? countOf(a.target) : rowCount(a.target);
            if (v < 0 || v >= n) {
                const std::string noun = target == "talk.txt" ? "talk " : target == "news.txt" ? "news "
                                         : target == "evtmsgs.txt"                          ? "notice "
                                                                                            : "row ";
                check.Fail(file, r, col,
                           what + ": " + noun + std::to_string(v) + " is not in " + target + " (" +
                               std::to_string(n) + ")");
            }
        }
        // A talk with its speaker: a guest row (kind 1) or a tournament row (kinds 2 and 3).
        if (!term && st[0] == E::SCR_TALK_CHARA && st[3] >= 0) {
            // These are the speaker kinds of CheckTalks. Kinds without a table are passed over, as
            // are negative speaker indices.
            const char* table = st[2] == 1 ? "guestData.txt" : (st[2] == 2 || st[2] == 3) ? "tm.txt" : nullptr;
            if (table && st[3] >= rowCount(table))
                check.Fail(file, r, col, what + ": speaker " + std::to_string(st[3]) + " is not in " + table);
        }
    };
    for (const Schema& s : Schemas()) {
        const auto* rows = rowsOf(s.file);
        if (!rows) continue;
        for (size_t c = 0; c < s.kinds.size(); ++c) {
            const std::string file = s.file;
            if (s.kinds[c] != 'S') continue;
            // These three columns hold conditions, whose op is the second number; read as actions
            // they would be looked up by the wrong number. The column numbers come from the
            // schemas and must move with them.
            const bool term = (file == "events.txt" && c == 3) || (file == "tm.txt" && c == 16) ||
                              (file == "item.txt" && c == 9);
            for (size_t r = 0; r < rows->size(); ++r) {
                const auto& row = (*rows)[r];
                std::vector<std::vector<int32_t>> script;
                // Rows of a wrong width and unreadable scripts had their messages in the first
                // pass.
                if (row.size() != s.kinds.size() || !Script(row[c], script)) continue;
                for (const auto& st : script)
                    checkStatement(file, r + 1, static_cast<int32_t>(c), st, term);
            }
        }
    }
    // The manual holds every page the manual window and its hint pages open.
    {
        const int32_t pages = countOf("manual.txt");
        // Pages are indexed from 0, so opening page index p needs p + 1 records.
        const int32_t need = game::SubFormTables::MANUAL_HINT_PAGE[1] + 1;
        if (pages < need)
            check.Fail("manual.txt", 0, -1,
                       std::to_string(pages) + " pages, the hint pages run to page " + std::to_string(need));
    }
    return problems;
}

namespace {

// The indices the game draws from each pack (images, sets, sounds: counts from 0), from the
// constants the game itself uses.
struct PackNeed {
    const char* pack;
    // These are counts, so every index from 0 to the count less 1 must exist; the entries below
    // add 1 to a constant that is itself an index. A count of 0 asks for nothing.
    int32_t images, sets, sounds;
};
constexpr PackNeed kNeeds[] = {
    {"common", K::RESCOM_IMG_GAME_MEDAL_CHAIR + 1, K::RESCOM_SEB_GAME_MEDAL_CHAIR + 1, 0},
    {"event", K::RESEVENT_IMG_SHOP_BACK + 1, K::RESEVENT_SEB_CHARASAD02 + 1, 0},
    {"effect", K::RESEFFECT_IMG_AURA02 + 1, K::RESEFFECT_SEB_EF_KIRAKIRA + 1, 0},
    {"tournament", K::RESTM_IMG_EFF_KO + 1, K::RESTM_SEB_EFF_KO + 1, 0},
    {"gameAnime", K::RESGA_IMG_UFO_HOLE + 1, K::RESGA_SEB_UFO_EFGET + 1, 0},
    {"sound", 0, 0, K::RESSOUND_SND_SE_04_KIRAN3 + 1},
    {"human", 1, K::RESHUMAN3_SEB_HAND + 1, 0},
    {"humanWoman", 1, K::RESHUMAN3_SEB_HAND + 1, 0},
    {"clerk", 1, K::RESCLERK_SEB_CLERK_FACE01 + 1, 0},
    // The loading screen's images 0 to 14 and its walking set; the title's 14 images and 2 sets.
    {"load", 15, 1, 0},
    {"title", 14, 2, 0},
    {"tovra", 1, 0, 0},
    {"image", 1, 1, 0},
    {"system", 5, 0, 0},
};

// The pictures the game names, by pack: none of them may be the shared stand-in.
struct NamedImages {
    const char* pack;
    // PackNeed asks only that an index exists, which a placeholder made by "blank" satisfies. The
    // indices listed here must hold a picture of their own as well.
    std::vector<int32_t> images;
};
const std::vector<NamedImages>& Named() {
    static const std::vector<NamedImages> named = {
        {"common",
         {K::RESCOM_IMG_MAIN_PLAYERCURSOR01, K::RESCOM_IMG_MAIN_PLAYERCURSOR02, K::RESCOM_IMG_WND_OBJ02,
          K::RESCOM_IMG_WND_OBJ03, K::RESCOM_IMG_WND_OBJ04, K::RESCOM_IMG_WND_OBJ05,
          K::RESCOM_IMG_FUKIDASHI_BACK, K::RESCOM_IMG_TREASUREICON00, K::RESCOM_IMG_ICON_STAR00,
          K::RESCOM_IMG_CURSOR_RECT00, K::RESCOM_IMG_CURSOR_RECT01, K::RESCOM_IMG_DESTRUCT,
          K::RESCOM_IMG_BAR_MIDDLEWINDOW, K::RESCOM_IMG_ICON_BACK00, K::RESCOM_IMG_MENU,
          K::RESCOM_IMG_TOP_BAR, K::RESCOM_IMG_ARROW00, K::RESCOM_IMG_WND_BAR, K::RESCOM_IMG_WND_LV,
          K::RESCOM_IMG_WND_EXP, K::RESCOM_IMG_EFF_OPEN01, K::RESCOM_IMG_FINGER_R, K::RESCOM_IMG_FINGER_D,
          K::RESCOM_IMG_ARROW01, K::RESCOM_IMG_ARROW02, K::RESCOM_IMG_RANK_GRADE, K::RESCOM_IMG_HISHO_TALK,
          K::RESCOM_IMG_BTMBAR01, K::RESCOM_IMG_BTMBAR02, K::RESCOM_IMG_CURSOR, K::RESCOM_IMG_MENURT01,
          K::RESCOM_IMG_ICON_SEASON, K::RESCOM_IMG_EF_LVUP, K::RESCOM_IMG_NUMBER05, K::RESCOM_IMG_NUMBER06,
          K::RESCOM_IMG_NUMBER08, K::RESCOM_IMG_NUMBER12, K::RESCOM_IMG_SMILE00, K::RESCOM_IMG_MOVETENANT,
          K::RESCOM_IMG_CHARA_HISHOKO01, K::RESCOM_IMG_WND_MAX, K::RESCOM_IMG_RANKUP_STAR,
          K::RESCOM_IMG_CURSOR_NO, K::RESCOM_IMG_WNDPOINT, K::RESCOM_IMG_EFF_COIN, K::RESCOM_IMG_WND_NEW,
          K::RESCOM_IMG_WND_GET, K::RESCOM_IMG_FUKIDASHI, K::RESCOM_IMG_CURSOR_NO2, K::RESCOM_IMG_ARROW03,
          K::RESCOM_IMG_WND_MENUICON, K::RESCOM_IMG_CHARA_PUMPKIN, K::RESCOM_IMG_CHARA_KUMAX,
          K::RESCOM_IMG_EVENTCHARA_PRESIDENT, K::RESCOM_IMG_EVENTCHARA_HISHO, K::RESCOM_IMG_EVENTCHARA_AWARD,
          K::RESCOM_IMG_SAVELOAD, K::RESCOM_IMG_WND_T_STONEGAGE2, K::RESCOM_IMG_WND_GSET_DIFFICULT,
          K::RESCOM_IMG_HEART, K::RESCOM_IMG_RT_BACK, K::RESCOM_IMG_RT_BAR, K::RESCOM_IMG_RT_STR00,
          K::RESCOM_IMG_RT_STR01, K::RESCOM_IMG_RB_STR00, K::RESCOM_IMG_RB_STR01, K::RESCOM_IMG_ICON_ACTIVITY,
          K::RESCOM_IMG_UFO_PRIZE, K::RESCOM_IMG_MEDAL, K::RESCOM_IMG_MEDAL_STR,
          K::RESCOM_IMG_COUNTRYPOINTBAR, K::RESCOM_IMG_MEDALBACK, K::RESCOM_IMG_HEART01,
          K::RESCOM_IMG_PUMPWIN01, K::RESCOM_IMG_BTMBAR00, K::RESCOM_IMG_BTMBAR03, K::RESCOM_IMG_GOODFRIEND00,
          K::RESCOM_IMG_GOODFRIEND01, K::RESCOM_IMG_HAVEOBJ_MEDAL00, K::RESCOM_IMG_HAVEOBJ_PRIZE00,
          K::RESCOM_IMG_HEARTBAR, K::RESCOM_IMG_ICON_GOODPOLICY, K::RESCOM_IMG_CURTAIN00,
          K::RESCOM_IMG_ICON_GENRE, K::RESCOM_IMG_ICON_MONEY, K::RESCOM_IMG_BUILD_ANIME00,
          K::RESCOM_IMG_BUILD_ANIME01, K::RESCOM_IMG_BUILD_ANIME02, K::RESCOM_IMG_BTMBARSTR00,
          K::RESCOM_IMG_BTMBARSTR01, K::RESCOM_IMG_BTMBARSTR02, K::RESCOM_IMG_BTMBARSTR03,
          K::RESCOM_IMG_ICON_GAMEROOT, K::RESCOM_IMG_GAMEPROCESS_METER, K::RESCOM_IMG_ICON_GENERATION,
          K::RESCOM_IMG_ICON_NICO, K::RESCOM_IMG_ICON_STATUS, K::RESCOM_IMG_WND_GSET_BACK,
          K::RESCOM_IMG_WND_GSET_BAR00, K::RESCOM_IMG_WND_GSET_BAR01, K::RESCOM_IMG_WND_GSET_BAR02,
          K::RESCOM_IMG_WND_GSET_MACHINE, K::RESCOM_IMG_WND_GSET_MACHINE2, K::RESCOM_IMG_WND_GSET_MACHINE3,
          K::RESCOM_IMG_WND_GSET_STAR, K::RESCOM_IMG_WND_GSET_STR, K::RESCOM_IMG_WND_GSET_STR2,
          K::RESCOM_IMG_WND_GDAY_BAR, K::RESCOM_IMG_WND_GDAY_BAR2, K::RESCOM_IMG_WND_GDAY_BG,
          K::RESCOM_IMG_WND_GDAY_OBJ, K::RESCOM_IMG_WND_GDAY_OBJ3, K::RESCOM_IMG_GP_GAMECLEAR,
          K::RESCOM_IMG_GP_EVENTMARK, K::RESCOM_IMG_GP_GETHEART, K::RESCOM_IMG_WND_GDAY_OBJ4,
          K::RESCOM_IMG_WND_GDAY_OBJ5, K::RESCOM_IMG_WND_CAP_METER, K::RESCOM_IMG_CURSOR_RECT02,
          K::RESCOM_IMG_AUTODOOR, K::RESCOM_IMG_ICON_GUESTPARAM, K::RESCOM_IMG_WALLWINDOW,
          K::RESCOM_IMG_RANKUP_FRAME, K::RESCOM_IMG_GP_PROGRESSBAR02, K::RESCOM_IMG_MEOCR_FACE,
          K::RESCOM_IMG_ICON_CHECK, K::RESCOM_IMG_ICON_ACTIVITYSET, K::RESCOM_IMG_ICON_RANK,
          K::RESCOM_IMG_BUILD_ANIME10, K::RESCOM_IMG_BUILD_ANIME11, K::RESCOM_IMG_UNIFORM,
          K::RESCOM_IMG_GENERATION_CATEGORY, K::RESCOM_IMG_EFF_UP, K::RESCOM_IMG_EFF_DOWN,
          K::RESCOM_IMG_EFF_TENANTSTREN, K::RESCOM_IMG_FUKIDASHI01, K::RESCOM_IMG_WND_T_STONEGAGE,
          K::RESCOM_IMG_ICON_SECRET, K::RESCOM_IMG_BUILDTAB, K::RESCOM_IMG_BTMBARYEARINCOME,
          K::RESCOM_IMG_WALLPUT00, K::RESCOM_IMG_WALLPUT01, K::RESCOM_IMG_GAMEDEVELKIT,
          K::RESCOM_IMG_TOUCH_ARROW, K::RESCOM_IMG_TOUCH_BARH, K::RESCOM_IMG_TOUCH_BARW,
          K::RESCOM_IMG_MINIGAME_COMBO, K::RESCOM_IMG_WND_GDAY_00_STR00, K::RESCOM_IMG_WND_GDAY_01_STR01,
          K::RESCOM_IMG_WND_GDAY_02_BACK00, K::RESCOM_IMG_WND_GDAY_03_BACK01,
          K::RESCOM_IMG_WND_GDAY_04_BACK02, K::RESCOM_IMG_WND_TMRET_BACK00, K::RESCOM_IMG_WND_TMRET_BACK01,
          K::RESCOM_IMG_WND_TMRET_BACK02, K::RESCOM_IMG_WND_TMRET_BACK03, K::RESCOM_IMG_WND_TMRET_BACK04,
          K::RESCOM_IMG_FUKIDASHI02, K::RESCOM_IMG_FUKIDASHI03, K::RESCOM_IMG_ICON_TROPHY,
          K::RESCOM_IMG_WND_SETTING_OBJ00, K::RESCOM_IMG_WND_SETTING_OBJ01, K::RESCOM_IMG_WND_SETTING_BACK00,
          K::RESCOM_IMG_WND_SETTING_BACK01, K::RESCOM_IMG_EXCLAMATION_MARK00, K::RESCOM_IMG_BUILD_SP_EFF00,
          K::RESCOM_IMG_BUILD_SP_EFF01, K::RESCOM_IMG_WND_SETTING_OBJ02, K::RESCOM_IMG_WND_SETTING_OBJ03,
          K::RESCOM_IMG_ICON_SIGN01, K::RESCOM_IMG_ICON_SIGN02, K::RESCOM_IMG_ICON_SIGN03,
          K::RESCOM_IMG_BUILDTAB01, K::RESCOM_IMG_BUILDTAB02, K::RESCOM_IMG_WND_TMP2_BACK00,
          K::RESCOM_IMG_WND_TMP2_BACK01, K::RESCOM_IMG_WND_TMP2_BACK02, K::RESCOM_IMG_ICON_SIGN04,
          K::RESCOM_IMG_ICON_TROPHY01, K::RESCOM_IMG_WND_REVENGE, K::RESCOM_IMG_FUKIDASHI_BACK01,
          K::RESCOM_IMG_LOCATIONTEST_SIGNBOARD, K::RESCOM_IMG_WND_ITEMAUTOSTOCK, K::RESCOM_IMG_ICONFRAME00,
          K::RESCOM_IMG_ICON_DEVEL, K::RESCOM_IMG_WINOBJ_GRADEUPOK, K::RESCOM_IMG_RT_STR02,
          K::RESCOM_IMG_WND_TMP2_BACK03, K::RESCOM_IMG_WINOBJ_ELSE02, K::RESCOM_IMG_ICON_OKNG,
          K::RESCOM_IMG_ICON_QUESTION, K::RESCOM_IMG_GAME_MEDAL_CHAIR, K::RESCOM2_IMG_WND_NEWSLOGO}},
        {"event",
         {K::RESEVENT_IMG_CHARAGLAD00, K::RESEVENT_IMG_CHARAGLAD01, K::RESEVENT_IMG_CHARAGLAD02,
          K::RESEVENT_IMG_CHARASAD00, K::RESEVENT_IMG_CHARASAD01, K::RESEVENT_IMG_CHARASAD02,
          K::RESEVENT_IMG_FIREWORK, K::RESEVENT_IMG_BACKMINI, K::RESEVENT_IMG_BACK_STOREFRONT,
          K::RESEVENT_IMG_BACK_SAD, K::RESEVENT_IMG_BACK_GLAD, K::RESEVENT_IMG_BACKMINI01,
          K::RESEVENT_IMG_BACKMINI02, K::RESEVENT_IMG_GAMEPARTY, K::RESEVENT_IMG_SHOP_BACK}},
        {"effect",
         {K::RESEFFECT_IMG_EFF02, K::RESEFFECT_IMG_EFF03, K::RESEFFECT_IMG_SATSMOKE00,
          K::RESEFFECT_IMG_DROPITEM, K::RESEFFECT_IMG_SATSMOKE03, K::RESEFFECT_IMG_AURA00,
          K::RESEFFECT_IMG_AURA10, K::RESEFFECT_IMG_AURA01, K::RESEFFECT_IMG_DESTRUCT,
          K::RESEFFECT_IMG_EF_KIRAKIRA, K::RESEFFECT_IMG_AURA02}},
        {"tournament",
         {K::RESTM_IMG_BG, K::RESTM_IMG_BTMWND, K::RESTM_IMG_GALLERY, K::RESTM_IMG_PRESENTER,
          K::RESTM_IMG_TOPBAR, K::RESTM_IMG_WINLOSE, K::RESTM_IMG_READYFIGHT, K::RESTM_IMG_SCREEN00,
          K::RESTM_IMG_SCREEN01, K::RESTM_IMG_SCREEN10, K::RESTM_IMG_SCREEN11, K::RESTM_IMG_SCREEN12,
          K::RESTM_IMG_OBJ00, K::RESTM_IMG_OBJ01, K::RESTM_IMG_OBJ02, K::RESTM_IMG_OBJ03, K::RESTM_IMG_OBJ04,
          K::RESTM_IMG_OBJ05, K::RESTM_IMG_EFF_HIT, K::RESTM_IMG_TM_BUTTON00, K::RESTM_IMG_TM_BUTTON01,
          K::RESTM_IMG_TM_BUTTON02, K::RESTM_IMG_TM_BUTTON0_BACK, K::RESTM_IMG_TM_GUARD00,
          K::RESTM_IMG_TM_GUARD01, K::RESTM_IMG_EFF_HIT01, K::RESTM_IMG_EFF_HIT02, K::RESTM_IMG_POWERDOWN,
          K::RESTM_IMG_OBJ06, K::RESTM_IMG_OBJ07, K::RESTM_IMG_EFF_PIYOPIYO, K::RESTM_IMG_TM_SHADOW00,
          K::RESTM_IMG_TM_SHADOW01, K::RESTM_IMG_TM_SHADOW02, K::RESTM_IMG_EFF_JUMPSMOKE,
          K::RESTM_IMG_STAMINASWEAT, K::RESTM_IMG_EFF_KO}},
        {"gameAnime",
         {K::RESGA_IMG_UFO_ARM, K::RESGA_IMG_UFO_BACK, K::RESGA_IMG_UFO_EFGET, K::RESGA_IMG_UFO_HOLE}},
    };
    return named;
}

// The inverse of PutShort: high byte first, with sign, so FF FF reads as -1. It moves at past the
// value, so the order of calls has to follow the file's layout. Running out of bytes throws, which
// Validate turns into a message for that map and PreviewMap passes on to its caller.
int16_t Short(const std::vector<uint8_t>& b, size_t& at) {
    if (at + 2 > b.size()) throw ContentError("ends early");
    const auto v = static_cast<int16_t>(static_cast<uint16_t>((b[at] << 8) | b[at + 1]));
    at += 2;
    return v;
}

}  // namespace

std::vector<std::string> Validate(const Files& xls, const Files& maps,
                                  const std::map<std::string, PackIndex>& packs) {
    // Starts from the list of table faults and appends to it. The pack and map checks run even
    // when tables have faults, so they test widths and numbers again before using a cell.
    std::vector<std::string> problems = ValidateTables(xls);
    Checker check(problems);
    // Every index the game names.
    for (const PackNeed& need : kNeeds) {
        auto it = packs.find(need.pack);
        const std::string file = std::string(need.pack) + ".dat";
        if (it == packs.end()) {
            check.Fail(file, 0, -1, "missing");
            continue;
        }
        const PackIndex& p = it->second;
        // There may be no gap: every index from 0 up to the count is looked for, and each one that
        // is absent gets its own message.
        for (int32_t i = 0; i < need.images; ++i)
            if (!p.images.count(i)) check.Fail(file, 0, -1, "no image " + std::to_string(i));
        for (int32_t i = 0; i < need.sets; ++i)
            if (!p.sets.count(i)) check.Fail(file, 0, -1, "no sprite set " + std::to_string(i));
        for (int32_t i = 0; i < need.sounds; ++i)
            if (!p.sounds.count(i)) check.Fail(file, 0, -1, "no sound " + std::to_string(i));
    }
    // Every picture drawn as what it is: no generic numbered boxes anywhere, and no picture the
    // game names left to the shared stand-in.
    for (const auto& [name, p] : packs)
        for (int32_t i : p.boxStrips)
            check.Fail(name + ".dat", 0, -1, "image " + std::to_string(i) + " (" + p.images.at(i) +
                                                 ") is a placeholder of numbered boxes, not its picture");
    for (const NamedImages& named : Named()) {
        auto it = packs.find(named.pack);
        // The loop over kNeeds has already reported a pack that is absent.
        if (it == packs.end()) continue;
        for (int32_t i : named.images)
            if (it->second.placeholders.count(i))
                check.Fail(std::string(named.pack) + ".dat", 0, -1,
                           "image " + std::to_string(i) + " is named by the game but left to the stand-in picture");
    }
    // The game view cuts its page arrows, steppers and slider from "buttoneffect" by a table that
    // counts the picture 128 wide and reaches row 113: another size shows slivers of the picture.
    if (auto sys = packs.find("system"); sys != packs.end())
        for (const auto& [i, file] : sys->second.images) {
            // The picture is found by its file name, so its index in the pack may change. One
            // without a recorded size fails like one of the wrong size.
            if (file != "buttoneffect.png") continue;
            const auto size = sys->second.imageSizes.find(i);
            if (size == sys->second.imageSizes.end() || size->second.first != 128 || size->second.second < 113)
                check.Fail("system.dat", 0, -1,
                           "image " + std::to_string(i) +
                               " (buttoneffect.png) must be 128 wide and 113 high: the game view cuts its controls"
                               " from it");
        }
    // Twenty sets of the battle-character pack for each battle character.
    if (auto chara = xls.find("battleChara.txt"); chara != xls.end() && packs.count("tovra")) {
        // A converted table has no header and no final line break, so its rows are its line breaks
        // plus one.
        const std::string text = Text(chara->second);
        const int32_t rows =
            text.empty() ? 0 : static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        const PackIndex& p = packs.at("tovra");
        // Sets are laid out twenty to a character, so number 47 is set 7 of character 2.
        for (int32_t i = 0; i < rows * 20; ++i)
            if (!p.sets.count(i))
                check.Fail("tovra.dat", 0, -1,
                           "no sprite set " + std::to_string(i) + " (battle character " +
                               std::to_string(i / 20) + ")");
    }
    // Every key of every set cuts from an image of its pack, inside it.
    for (const auto& [name, p] : packs) {
        for (const auto& k : p.keys) {
            // An area that ends exactly at the picture's edge fits: in a picture 64 wide, u = 48
            // with w = 16 passes and u = 49 does not.
            auto size = p.imageSizes.find(k.img);
            const std::string where = "set " + std::to_string(k.set) + " frame " + std::to_string(k.frame);
            if (size == p.imageSizes.end()) {
                // People's sets are drawn with any sheet of the pack; their own image 0 must exist.
                check.Fail(name + ".dat", 0, -1,
                           where + " uses image " + std::to_string(k.img) + ", not in the pack");
            } else if (k.u < 0 || k.v < 0 || k.u + k.w > size->second.first ||
                       k.v + k.h > size->second.second) {
                check.Fail(name + ".dat", 0, -1, where + " cuts outside image " + std::to_string(k.img));
            }
        }
    }
    // Table columns that index packs.
    auto rows = [&](const char* f) {
        // Splits the tables again, since ValidateTables does not hand its rows out. A file that
        // was not found gives no rows; for the map chips that makes every tile of a map fail its
        // range test.
        std::vector<std::vector<std::string>> out;
        auto it = xls.find(f);
        if (it == xls.end()) return out;
        std::istringstream in(Text(it->second));
        for (std::string line; std::getline(in, line);)
            out.push_back(SplitTrim(line, '\t'));
        return out;
    };
    auto packHas = [&](const char* pack, bool image, int32_t i) {
        // A pack that was not built holds nothing, so each lookup in it fails.
        auto it = packs.find(pack);
        if (it == packs.end()) return false;
        return image ? it->second.images.count(i) > 0 : it->second.sets.count(i) > 0;
    };
    const auto chips = rows("mapchip_main.txt");
    for (size_t r = 0; r < chips.size(); ++r) {
        int32_t img = 0, seb = 0;
        // Rows of another width, or with cells that are no numbers, had their messages from
        // ValidateTables.
        if (chips[r].size() != 50 || !ParseInt(chips[r][2], img) || !ParseInt(chips[r][3], seb)) continue;
        if (img >= 0 && !packHas("image", true, img))
            check.Fail("mapchip_main.txt", r + 1, 2, "image " + std::to_string(img) + " is not in image.dat");
        if (seb >= 0 && !packHas("image", false, seb))
            check.Fail("mapchip_main.txt", r + 1, 3,
                       "sprite set " + std::to_string(seb) + " is not in image.dat");
    }
    const auto guests = rows("guestData.txt");
    for (size_t r = 0; r < guests.size(); ++r) {
        int32_t body = 0, gender = 0, type = 0;
        if (guests[r].size() != 35 || !ParseInt(guests[r][4], body) || !ParseInt(guests[r][5], gender) ||
            !ParseInt(guests[r][7], type))
            continue;
        // The type is asked first, so a row of type 1 uses the clerk pack whatever its gender.
        const char* pack = type == 1 ? "clerk" : gender == 1 ? "humanWoman" : "human";
        if (!packHas(pack, true, body))
            check.Fail("guestData.txt", r + 1, 4,
                       "body image " + std::to_string(body) + " is not in " + std::string(pack) + ".dat");
    }
    // Maps: sizes, tiles, facings, areas and entrances.
    const int32_t chipCount = static_cast<int32_t>(chips.size());
    // -1 means that no map has given its size yet. game.gmap comes first in the loop, so it
    // normally sets the size that game_max.gmap is held against.
    std::pair<int32_t, int32_t> size{-1, -1};
    for (const char* name : {"game.gmap", "game_max.gmap"}) {
        auto it = maps.find(name);
        if (it == maps.end()) {
            check.Fail(name, 0, -1, "missing");
            continue;
        }
        const auto& b = it->second;
        // Remembers the length of the list, so the walk at the end can tell whether this map has
        // added a message. The walk is skipped if it has, because it indexes chips by tile without
        // testing the range again.
        const size_t before = problems.size();
        try {
            size_t at = 0;
            // Declarators are evaluated left to right, so the width is read before the height; the
            // pairs read below rely on the same rule.
            const int32_t w = Short(b, at), h = Short(b, at);
            if (w < 1 || h < 1) throw ContentError("a size below 1");
            if (size.first < 0) {
                size = {w, h};
            } else if (size != std::pair<int32_t, int32_t>{w, h}) {
                check.Fail(name, 0, -1, "its size differs from game.gmap");
            }
            for (int32_t r = 0; r < h; ++r) {
                for (int32_t x = 0; x < w; ++x) {
                    const int32_t tile = Short(b, at), facing = Short(b, at);
                    // Undoes the row order of MapFromSource, so messages name cells by game
                    // coordinates: with h = 10, the first stored row is y = 9.
                    const int32_t y = h - 1 - r;
                    const std::string cell = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    if (tile < 0 || tile >= chipCount)
                        check.Fail(name, 0, -1,
                                   cell + ": tile " + std::to_string(tile) + " is no map-chip row");
                    if (facing < 0 || facing > 3)
                        check.Fail(name, 0, -1, cell + ": facing " + std::to_string(facing));
                }
            }
            // game_max.gmap is read no further than its cells; its lists and entrances are not
            // looked at and no walk is made.
            if (std::string(name) == "game_max.gmap") continue;
            // The first round reads the towns, the second the areas. All their numbers are read
            // even when a corner is bad, since the entrance count follows right after them.
            for (int list = 0; list < 2; ++list) {
                const int32_t n = Short(b, at);
                for (int32_t i = 0; i < n; ++i) {
                    const int32_t x1 = Short(b, at), y1 = h - 1 - Short(b, at);
                    const int32_t x2 = Short(b, at), y2 = h - 1 - Short(b, at);
                    for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}})
                        if (x < 0 || y < 0 || x >= w || y >= h)
                            check.Fail(name, 0, -1, "an area corner outside the map");
                }
            }
            const int32_t n = Short(b, at);
            if (n < 1) check.Fail(name, 0, -1, "no entrance");
            std::vector<std::pair<int32_t, int32_t>> entrances;
            for (int32_t i = 0; i < n; ++i) {
                const int32_t x = Short(b, at), y = h - 1 - Short(b, at);
                if (x < 0 || y < 0 || x >= w || y >= h) {
                    check.Fail(name, 0, -1, "an entrance outside the map");
                } else {
                    entrances.emplace_back(x, y);
                }
            }
            // People walk from the first entrance over cells not closed on every side; the store's
            // floor (a build-area cell) must be among the cells they reach.
            if (!entrances.empty() && problems.size() == before) {
                auto tileAt = [&](int32_t x, int32_t y) {
                    // The header takes 4 bytes and each cell 4 more, of which the first 2 are the
                    // tile. With w = 10 and h = 5, cell (2, 3) is in stored row 1 and starts at 4
                    // + 4 * (1 * 10 + 2) = 52.
                    const size_t cell = 4 + 4 * (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) +
                                                 static_cast<size_t>(x));
                    return static_cast<int32_t>(static_cast<int16_t>((b[cell] << 8) | b[cell + 1]));
                };
                auto closed = [&](int32_t tile) {
                    std::vector<int32_t> sides;
                    // A chip row of the wrong width counts as closed, so the walk does not go on
                    // to read column 31 of a row that may lack it. Otherwise a tile is closed when
                    // the first four numbers of column 24 are all 1; a list of fewer than four
                    // leaves it open.
                    if (chips[static_cast<size_t>(tile)].size() != 50) return true;
                    return IntList(chips[static_cast<size_t>(tile)][24], sides) && sides.size() >= 4 &&
                           std::all_of(sides.begin(), sides.begin() + 4, [](int32_t v) { return v == 1; });
                };
                // char and not bool, because vector<bool> gives no real reference for mark to bind
                // to.
                std::vector<char> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
                // A depth-first walk with its own stack. Neighbours are pushed untested and sorted
                // out when taken off, so bounds are checked before seen is indexed. A cell pushes
                // its neighbours once, when it is marked, so the loop ends.
                std::vector<std::pair<int32_t, int32_t>> todo{entrances[0]};
                bool floor = false;
                while (!todo.empty()) {
                    auto [x, y] = todo.back();
                    todo.pop_back();
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    char& mark =
                        seen[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                    const int32_t tile = tileAt(x, y);
                    // If the first entrance itself is closed, nothing more is pushed and the
                    // message about the floor follows.
                    if (mark || closed(tile)) continue;
                    mark = 1;
                    // A "0" in column 31 marks a build-area cell; one within reach is enough.
                    if (chips[static_cast<size_t>(tile)][31] == "0") floor = true;
                    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
                }
                if (!floor)
                    check.Fail(name, 0, -1, "no build-area floor can be reached from the first entrance");
            }
        } catch (const ContentError& e) {
            // A map that ends early or has a size below 1 is reported, and the loop goes on to the
            // next one.
            check.Fail(name, 0, -1, e.what());
        }
    }
    return problems;
}

// ---- preview -------------------------------------------------------------------------------

std::vector<uint8_t> PreviewMap(const Built& built, const std::string& map) {
    // Draws the converted map with the pictures of the "image" pack, from back to front, onto one
    // picture. It reads the size and the cells and stops before the lists. Cells whose tile, chip
    // row or picture cannot be found are left as background.
    const auto& b = built.maps.at(map);
    size_t at = 0;
    const int32_t w = Short(b, at), h = Short(b, at);
    std::vector<std::vector<std::string>> chips;
    {
        std::istringstream in(Text(built.xls.at("mapchip_main.txt")));
        for (std::string line; std::getline(in, line);)
            chips.push_back(SplitTrim(line, '\t'));
    }
    const PackIndex& index = built.packs.at("image");
    const Files& files = built.packFiles.at("image");
    // Keeps decoded pictures by image index, so one used by many cells is decoded once.
    std::map<int32_t, host::RenderTarget> pictures;
    // Screen position of a cell's left corner, shifted so the whole map fits.
    const int32_t oy = 15 * (w - 1) + 65;
    // The cell highest on the screen is (w - 1, 0). With w = 10 its sy is -120 and oy is 200, so
    // its frame starts at row -120 + 200 - 65 = 15 and is not cut off. The extra 60 and 100 pixels
    // leave room at the right and bottom edges.
    host::RenderTarget out(30 * (w + h) + 60, 15 * (w + h) + 100);
    out.Clear(host::Color32{40, 44, 60, 255});
    std::vector<std::array<int32_t, 4>> cells;  // screen y, screen x, tile, facing
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t y = h - 1 - r;
            const int32_t tile = Short(b, at), facing = Short(b, at);
            // One step in x goes 30 right and 15 up, one step in y 30 right and 15 down. The
            // screen row stands first because arrays compare by their first element first.
            cells.push_back({15 * (y - x) + 15, 30 * (x + y), tile, facing});
        }
    }
    // Cells higher on the screen are drawn first, so nearer ones cover what lies behind them.
    std::stable_sort(cells.begin(), cells.end());
    for (const auto& [sy, sx, tile, facing] : cells) {
        if (tile < 0 || static_cast<size_t>(tile) >= chips.size() ||
            chips[static_cast<size_t>(tile)].size() < 3)
            continue;
        int32_t img = 0;
        if (!ParseInt(chips[static_cast<size_t>(tile)][2], img) || !index.images.count(img)) continue;
        auto pic = pictures.find(img);
        if (pic == pictures.end())
            pic = pictures.emplace(img, host::DecodePng(files.at(index.images.at(img)))).first;
        const host::RenderTarget& src = pic->second;
        // The four frames lie side by side, 60 wide, so facing 2 starts at 120. The mask brings
        // other values into 0 to 3.
        const int32_t fx = (facing & 3) * 60;
        // The limits let a picture smaller than 240 x 80 be drawn as far as it goes.
        for (int32_t j = 0; j < std::min(80, src.Height()); ++j) {
            for (int32_t i = 0; i < 60 && fx + i < src.Width(); ++i) {
                const host::Color32 c = src.At(fx + i, j);
                // The diamond takes the lowest 30 of a frame's 80 rows, so row 65 is its middle.
                // Taking 65 off puts that row at sy + oy, level with the cell's left corner.
                const int32_t dx = sx + i, dy = sy + oy - 65 + j;
                if (c.a == 0 || dx < 0 || dy < 0 || dx >= out.Width() || dy >= out.Height()) continue;
                host::Color32& d = out.Pixels()[static_cast<size_t>(dy) * static_cast<size_t>(out.Width()) +
                                                static_cast<size_t>(dx)];
                auto mix = [&](uint8_t s2, uint8_t d2) {
                    // Blends source over background: a channel of 200 with alpha 128 over 100
                    // gives (200 * 128 + 100 * 127) / 255 = 150. The result stays opaque, like the
                    // background it started from.
                    return static_cast<uint8_t>((s2 * c.a + d2 * (255 - c.a)) / 255);
                };
                d = host::Color32{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), 255};
            }
        }
    }
    return host::EncodePng(out);
}

// ---- command line --------------------------------------------------------------------------

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // args starts with the command, without the program's name. The result is 0 for success, 1 for
    // faults in the content or a failed step, and 2 for a command line that fits no form.
    const char* usage =
        "usage: arcade-content build SOURCE ASSETS [--key HEX]\n"
        "       arcade-content validate SOURCE\n"
        "       arcade-content validate-tables DIR\n"
        "       arcade-content preview SOURCE OUT.png [game.gmap|game_max.gmap]\n"
        "       arcade-content sheet SOURCE PACK OUT.png [ja|en]\n";
    if (args.size() < 2) {
        err << usage;
        return 2;
    }
    try {
        // Checks a folder of tables and texts that are already converted, so Build, packs and maps
        // play no part. Files are taken from this folder alone, not from folders below it.
        if (args[0] == "validate-tables" && args.size() == 2) {
            Files xls;
            for (const auto& e : fs::directory_iterator(args[1]))
                if (e.is_regular_file()) xls[e.path().filename().string()] = Bytes(ReadText(e.path()));
            const auto problems = ValidateTables(xls);
            for (const auto& p : problems)
                err << p << "\n";
            return problems.empty() ? 0 : 1;
        }
        // sheet and preview do not call Validate, so a pack or map can be looked at while its
        // content still has faults, as long as the sources build.
        if (args[0] == "sheet" && (args.size() == 4 || (args.size() == 5 && (args[4] == "en" || args[4] == "ja")))) {
            const Built built = Build(args[1], {});
            // Build fills packs and packFiles under the same names, so this one test covers both
            // lookups below.
            if (!built.packs.count(args[2])) throw ContentError("no pack " + args[2]);
            const std::vector<uint8_t> png =
                ContactSheet(built.packFiles.at(args[2]), built.packs.at(args[2]), args.size() == 5 && args[4] == "en");
            packer::WriteFile(args[3], tfw::ByteArray(std::vector<uint8_t>(png)));
            out << args[3] << "\n";
            return 0;
        }
        if (args[0] == "preview" && (args.size() == 3 || args.size() == 4)) {
            const Built built = Build(args[1], {});
            const std::vector<uint8_t> png = PreviewMap(built, args.size() == 4 ? args[3] : "game.gmap");
            packer::WriteFile(args[2], tfw::ByteArray(std::vector<uint8_t>(png)));
            out << args[2] << "\n";
            return 0;
        }
        // Keeps its default unless --key is given; validate uses that default too.
        packer::Scramble scramble;
        if (args[0] == "build" && args.size() >= 3) {
            // Options come in pairs, hence the step of 2; a --key with no value behind it ends in
            // the usage text. A second --key replaces the first.
            for (size_t i = 3; i < args.size(); i += 2) {
                if (args[i] != "--key" || i + 1 >= args.size()) {
                    err << usage;
                    return 2;
                }
                scramble = {true, packer::ParseHexKey(args[i + 1])};
            }
        } else if (!(args[0] == "validate" && args.size() == 2)) {
            // sheet and preview with a wrong number of arguments end here too, since their
            // branches above test the count.
            err << usage;
            return 2;
        }
        // validate runs the whole Build as well, packing included, so packing errors show up
        // although nothing is written to an asset folder.
        const Built built = Build(args[1], scramble);
        const auto problems = Validate(built.xls, built.maps, built.packs);
        for (const auto& p : problems)
            err << "arcade-content: " << p << "\n";
        // Faults stop a build ahead of Write, so the asset folder keeps its earlier state.
        if (!problems.empty()) return 1;
        if (args[0] == "build") {
            Write(built, args[2]);
            out << args[2] << ": " << built.outputs.size() << " files\n";
        } else {
            out << args[1] << ": the content is sound\n";
        }
        return 0;
    } catch (const ContentError& e) {
        err << "arcade-content: " << e.what() << "\n";
        return 1;
    } catch (const packer::PackError& e) {
        // PackFiles has already turned its own packing errors into ContentError; this clause is
        // for packer calls outside it.
        err << "arcade-content: " << e.what() << "\n";
        return 1;
    } catch (const fs::filesystem_error& e) {
        // Directory iteration and create_directories throw this type when a folder cannot be read
        // or made.
        err << "arcade-content: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace content
