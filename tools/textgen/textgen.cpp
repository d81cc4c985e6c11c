// Writes the built-in text tables of the localisation as C++ source, from a rows file.
//
//   textgen <rows file> [<output file>]      (standard output without an output file)
//
// The rows file lists each table under a heading line that names it in backquotes
// ("... (`BUILTIN_TRANSLATE_TABLE`):"), one row per line:
//   - "Japanese key" / "English text"
// Inside the quotes \n is a line feed, \\ a backslash and \" a quote; everything else, spaces
// included, stands for itself. Other lines ending with ":" group the rows for reading and come
// out as comments; blank lines are skipped. Anything else is an error, and so is a key given
// twice in one table, so a damaged rows file fails here instead of changing the game's text.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string key;
    std::string text;
    std::string group;  // the group heading before this row, or empty
};

struct Table {
    std::string name;
    std::vector<Row> rows;
};

[[noreturn]] void Fail(int line, const std::string& why) {
    std::cerr << "textgen: line " << line << ": " << why << "\n";
    std::exit(1);
}

// Reads one quoted text at `at`, resolving its escapes; `at` ends after the closing quote.
std::string ReadQuoted(const std::string& s, size_t& at, int line) {
    if (at >= s.size() || s[at] != '"') Fail(line, "expected a quoted text");
    std::string out;
    for (++at; at < s.size(); ++at) {
        char c = s[at];
        if (c == '"') {
            ++at;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++at >= s.size()) break;
        switch (s[at]) {
            case 'n':
                out += '\n';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            default:
                Fail(line, std::string("unknown escape \\") + s[at]);
        }
    }
    Fail(line, "unterminated quoted text");
}

std::string TableName(const std::string& heading) {
    size_t open = heading.find('`');
    size_t close = open == std::string::npos ? open : heading.find('`', open + 1);
    if (close == std::string::npos) return {};
    return heading.substr(open + 1, close - open - 1);
}

std::vector<Table> Parse(std::istream& in) {
    std::vector<Table> tables;
    std::string group;
    std::string s;
    for (int line = 1; std::getline(in, s); ++line) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        if (s.empty()) continue;
        if (s.rfind("- \"", 0) == 0) {
            if (tables.empty()) Fail(line, "a row before the first table heading");
            size_t at = 2;
            Row row;
            row.key = ReadQuoted(s, at, line);
            if (s.compare(at, 3, " / ") != 0) Fail(line, "expected \" / \" between the two texts");
            at += 3;
            row.text = ReadQuoted(s, at, line);
            if (at != s.size()) Fail(line, "text after the second quoted text");
            row.group = std::move(group);
            group.clear();
            tables.back().rows.push_back(std::move(row));
            continue;
        }
        if (s.back() != ':') Fail(line, "neither a row, a heading nor a blank line");
        std::string name = TableName(s);
        if (name.empty()) {
            group = s.substr(0, s.size() - 1);
        } else {
            tables.push_back({name, {}});
            group.clear();
        }
    }
    for (const Table& t : tables) {
        std::set<std::string> keys;
        for (const Row& r : t.rows) {
            if (!keys.insert(r.key).second) Fail(0, t.name + ": key given twice: " + r.key);
        }
        if (t.rows.empty()) Fail(0, t.name + ": no rows");
    }
    return tables;
}

// A UTF-16 literal body: the UTF-8 text stays as it is (the compiler converts it), with quotes,
// backslashes and control characters escaped.
std::string Literal(const std::string& text) {
    std::string out = "u\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02X\"u\"", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// Table names become constant names: BUILTIN_TRANSLATE_TABLE -> kBuiltinTranslateTable.
std::string ConstantName(const std::string& name) {
    std::string out = "k";
    bool upper = true;
    for (char c : name) {
        if (c == '_') {
            upper = true;
        } else {
            out += upper ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            upper = false;
        }
    }
    return out;
}

void Write(std::ostream& out, const std::vector<Table>& tables, const std::string& source) {
    out << "// Generated by tools/textgen from " << source << ". Do not edit.\n";
    out << "// Each row: the Japanese key, then the English text.\n";
    for (const Table& t : tables) {
        out << "\n// " << t.name << ": " << t.rows.size() << " rows.\n";
        out << "inline constexpr BuiltinRow " << ConstantName(t.name) << "[] = {\n";
        for (const Row& r : t.rows) {
            if (!r.group.empty()) out << "    // " << r.group << "\n";
            out << "    {" << Literal(r.key) << ", " << Literal(r.text) << "},\n";
        }
        out << "};\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << "usage: textgen <rows file> [<output file>]\n";
        return 0;
    }
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: textgen <rows file> [<output file>]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "textgen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<Table> tables = Parse(in);
    std::string source = argv[1];
    source = source.substr(source.find_last_of('/') + 1);
    std::ostringstream text;
    Write(text, tables, source);
    if (argc == 2) {
        std::cout << text.str();
        return 0;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text.str();
    return out.good() ? 0 : 1;
}
