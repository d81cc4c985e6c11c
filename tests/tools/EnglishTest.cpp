// The game in English: every Japanese text the game can show has its English line. The texts come
// from the content pack (table cells, talk pages, notices, manual pages, news) and from the code's
// own string literals; a text is covered by a line of text.txt or softkey.txt or by the built-in
// table of the localisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(ARCADE_TEST_DIR) / ".." / "..";
const fs::path kTexts = kRoot / "content" / "game" / "texts";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = s.find(by, start);
        out.push_back(s.substr(start, at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Kana (full and half width) and the ideographs.
bool IsJapanese(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        size_t n = 1;
        if (c >= 0xF0) {
            cp = c & 0x07, n = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0F, n = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F, n = 2;
        }
        for (size_t k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xFF66 && cp <= 0xFF9F))
            return true;
        i += n;
    }
    return false;
}

// The keys of the translation files, as written there ("\n" and "\t" as two characters).
std::set<std::string> TranslatedKeys() {
    std::set<std::string> keys;
    for (const char* name : {"text.txt", "softkey.txt"}) {
        for (const std::string& line : Lines(ReadFile(kTexts / name))) {
            if (line.empty() || line[0] == '#') continue;
            const size_t tab = line.find('\t');
            if (tab != std::string::npos) keys.insert(line.substr(0, tab));
        }
    }
    // The built-in rows: {u"key", u"text"},
    for (const std::string& line : Lines(ReadFile(kRoot / "tools" / "textgen" / "BuiltinTextTable.inc"))) {
        const size_t at = line.find("{u\"");
        if (at == std::string::npos) continue;
        std::string key;
        for (size_t i = at + 3; i < line.size() && line[i] != '"'; ++i) {
            key += line[i];
            if (line[i] == '\\' && i + 1 < line.size()) key += line[++i];
        }
        keys.insert(key);
    }
    return keys;
}

// A C++ source's string literals with the line each starts on; adjacent literals are joined as the
// compiler joins them. Comments, character literals and raw strings are skipped.
std::vector<std::pair<int, std::string>> Literals(const std::string& src) {
    std::vector<std::pair<int, std::string>> out;
    int line = 1;
    size_t lastEnd = std::string::npos;
    auto onlySpaceSince = [&](size_t at) {
        if (lastEnd == std::string::npos) return false;
        std::string between = src.substr(lastEnd, at - lastEnd);
        for (const char* prefix : {"u8", "u", "U", "L"})
            if (between.size() >= std::char_traits<char>::length(prefix) &&
                between.compare(between.size() - std::char_traits<char>::length(prefix), std::string::npos, prefix) == 0) {
                between.erase(between.size() - std::char_traits<char>::length(prefix));
                break;
            }
        return std::all_of(between.begin(), between.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    };
    for (size_t i = 0; i < src.size();) {
        const char c = src[i];
        if (c == '\n') {
            ++line, ++i;
        } else if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            const size_t end = src.find("*/", i + 2);
            line += static_cast<int>(std::count(src.begin() + static_cast<ptrdiff_t>(i),
                                                src.begin() + static_cast<ptrdiff_t>(end), '\n'));
            i = end + 2;
        } else if (c == '"' && i > 0 && src[i - 1] == 'R') {
            const size_t end = src.find(")\"", i);
            line += static_cast<int>(std::count(src.begin() + static_cast<ptrdiff_t>(i),
                                                src.begin() + static_cast<ptrdiff_t>(end), '\n'));
            i = end + 2;
        } else if (c == '\'') {
            const char before = i > 0 ? src[i - 1] : ' ';
            const bool prefix = (before == 'u' || before == 'U' || before == 'L') &&
                                !(i > 1 && std::isalnum(static_cast<unsigned char>(src[i - 2])));
            if (std::isalnum(static_cast<unsigned char>(before)) && !prefix) {
                ++i;  // a digit separator
                continue;
            }
            size_t j = i + 1;
            while (j < src.size() && src[j] != '\'') j += src[j] == '\\' ? 2 : 1;
            i = j + 1;
        } else if (c == '"') {
            std::string text;
            size_t j = i + 1;
            while (j < src.size() && src[j] != '"') {
                if (src[j] == '\\') text += src[j++];
                text += src[j++];
            }
            if (onlySpaceSince(i) && !out.empty())
                out.back().second += text;
            else
                out.emplace_back(line, text);
            lastEnd = i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Texts the player never sees: names of sprite sets and effects the code looks up, developer
// messages of the framework and the language names, which the language list shows in their own
// script on purpose.
const std::set<std::string> kNotShown{
    // sprite-set names of the people
    "歩き", "持ち歩き", "座る", "座る_万歳", "座る_ﾁｪｯｸ", "座る_手動く", "立ち", "立ち_手動く", "万歳", "喜び",
    "泣く", "手渡し", "店員_歩き", "店員_work", "店員_cheer", "店員_座る", "店員_座る_万歳", "店員_座る_手動く",
    // effect names of the reward scene
    "獲得obj", "獲得obj_ｷｬﾗ", "獲得obj_協会", "獲得obj_協会_many", "獲得obj_大会賞品", "獲得obj_ﾊｲｽｺｱﾁｬﾚﾝｼﾞ",
    "獲得obj_togather", "獲得obj_kumax", "獲得obj_win", "獲得obj_開発finish",
    // a talk record the code writes itself: its pages are English, its name is not shown
    "初めてハイスコアチャレンジお知らせ\\t0\\t-1\\t-1\\tThis month there is a hi-score challenge!\\tWhy not try "
    "practicing at the game mixer?",
    // units the number formats write as "¥...K" in English rather than translate
    "万円", "万",
    // the languages by their own names
    "日本語", "中文(简体)", "中文(繁體)", "Template (日本語)",
    // developer messages
    "ﾊﾟｯｹｰｼﾞ「", "」からAppleIdへの変換に失敗しました。\\n共有DBに登録されているか確認してください。", " の ",
    "() で false が返されました。", "JarInflater.getInputStream() 圧縮には対応していません", "Image.use() 失敗 [",
    "自動テキストレイアウトが無効になっています。\\nGraphics.SetAutoTextLayout() を使って有効にする事を推奨します。",
    "UIスレッドで通信が行われました。\\niOS版ではフリーズします。\\n"};

bool IsDeveloperLine(const std::string& line) {
    for (const char* mark : {"Log::", "LogOut", "throw", "Exception"})
        if (line.find(mark) != std::string::npos) return true;
    return false;
}

struct Missing {
    std::vector<std::string> found;
    const std::set<std::string>& keys;
    void Need(const std::string& text, const std::string& where) {
        if (!IsJapanese(text) || keys.count(text)) return;
        // The lookup also tries a text's line breaks written as <br>.
        std::string br = text;
        for (size_t at = br.find("\\n"); at != std::string::npos; at = br.find("\\n", at))
            br.replace(at, 2, "<br>");
        if (keys.count(br)) return;
        found.push_back(where + ": " + text);
    }
};

std::string Report(const std::vector<std::string>& found) {
    std::string s;
    for (size_t i = 0; i < found.size() && i < 40; ++i)
        s += found[i] + "\n";
    return s;
}

TEST(EnglishTest, EveryTextOfTheContentPackHasItsEnglishLine) {
    const std::set<std::string> keys = TranslatedKeys();
    Missing missing{{}, keys};
    // Tables: every cell; a list cell ("a&b") may be translated whole or part by part.
    for (const auto& entry : fs::directory_iterator(kRoot / "content" / "game" / "tables")) {
        if (entry.path().extension() != ".tsv") continue;
        const std::string name = entry.path().filename().string();
        const std::vector<std::string> lines = Lines(ReadFile(entry.path()));
        std::vector<std::string> header;
        for (size_t n = 0; n < lines.size(); ++n) {
            if (lines[n].empty() || lines[n][0] == '#') continue;
            const std::vector<std::string> cells = Split(lines[n], '\t');
            if (header.empty()) {
                header = cells;
                continue;
            }
            for (size_t c = 0; c < cells.size(); ++c) {
                if (!IsJapanese(cells[c]) || keys.count(cells[c])) continue;
                const std::string where = name + " line " + std::to_string(n + 1) + " " +
                                          (c < header.size() ? header[c] : std::to_string(c));
                for (const std::string& part : Split(cells[c], '&'))
                    missing.Need(part, where);
            }
        }
    }
    // Talk pages (after the name, speaker kind, speaker and continuation), news titles and texts,
    // notices and manual pages whole.
    auto eachLine = [&](const char* file, auto&& use) {
        const std::vector<std::string> lines = Lines(ReadFile(kTexts / file));
        for (size_t n = 0; n < lines.size(); ++n)
            if (!lines[n].empty() && lines[n][0] != '#') use(lines[n], std::string(file) + " line " + std::to_string(n + 1));
    };
    eachLine("talk.txt", [&](const std::string& line, const std::string& where) {
        const std::vector<std::string> f = Split(line, '\t');
        for (size_t i = 4; i < f.size(); ++i)
            missing.Need(f[i], where);
    });
    eachLine("news.txt", [&](const std::string& line, const std::string& where) {
        const std::vector<std::string> f = Split(line, '\t');
        for (size_t i = 1; i < f.size(); ++i)
            missing.Need(f[i], where);
    });
    eachLine("evtmsgs.txt", [&](const std::string& line, const std::string& where) { missing.Need(line, where); });
    eachLine("manual.txt", [&](const std::string& line, const std::string& where) { missing.Need(line, where); });
    EXPECT_TRUE(missing.found.empty()) << missing.found.size() << " texts without English:\n" << Report(missing.found);
}

TEST(EnglishTest, EveryJapaneseTextOfTheCodeHasItsEnglishLine) {
    const std::set<std::string> keys = TranslatedKeys();
    Missing missing{{}, keys};
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src"))
        if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    size_t seen = 0;
    for (const fs::path& file : files) {
        const std::string src = ReadFile(file);
        const std::vector<std::string> lines = Lines(src);
        for (const auto& [line, text] : Literals(src)) {
            if (!IsJapanese(text)) continue;
            ++seen;
            const std::string here = lines.at(static_cast<size_t>(line - 1));
            const std::string before = line > 1 ? lines.at(static_cast<size_t>(line - 2)) : std::string();
            if (kNotShown.count(text) || IsDeveloperLine(here) || IsDeveloperLine(before)) continue;
            missing.Need(text, fs::relative(file, kRoot).string() + ":" + std::to_string(line));
        }
    }
    EXPECT_GT(seen, 0u) << "no Japanese literal found: the scan is broken";
    EXPECT_TRUE(missing.found.empty()) << missing.found.size() << " texts without English:\n" << Report(missing.found);
}

// An English line holds no Japanese and keeps every placeholder (<0>, <1>, ...) of its text, so
// a name or a number the game passes is never lost in English.
TEST(EnglishTest, EnglishLinesHoldNoJapaneseAndKeepTheirPlaceholders) {
    std::vector<std::string> found;
    for (const char* name : {"text.txt", "softkey.txt"}) {
        const std::vector<std::string> lines = Lines(ReadFile(kTexts / name));
        for (size_t n = 0; n < lines.size(); ++n) {
            if (lines[n].empty() || lines[n][0] == '#') continue;
            const size_t tab = lines[n].find('\t');
            if (tab == std::string::npos) continue;
            const std::string japanese = lines[n].substr(0, tab), english = lines[n].substr(tab + 1);
            const std::string where = std::string(name) + " line " + std::to_string(n + 1) + ": ";
            if (IsJapanese(english)) found.push_back(where + "Japanese in the English " + english);
            for (int i = 0; i < 10; ++i) {
                const std::string mark = "<" + std::to_string(i) + ">";
                if (japanese.find(mark) != std::string::npos && english.find(mark) == std::string::npos)
                    found.push_back(where + mark + " lost in " + english);
            }
        }
    }
    EXPECT_TRUE(found.empty()) << Report(found);
}

// The scan itself: joined literals, comments and character literals.
TEST(EnglishTest, TheLiteralScanJoinsAdjacentLiteralsAndSkipsComments) {
    const auto found = Literals("// \"コメント\"\nauto a = u\"前\"\n    u\"後\"; /* \"x\" */ char c = '\"'; int n = 1'000;\nauto b = \"次\";");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (std::pair<int, std::string>{2, "前後"}));
    EXPECT_EQ(found[1], (std::pair<int, std::string>{4, "次"}));
    EXPECT_TRUE(IsJapanese("ｹﾞｰﾑ"));
    EXPECT_FALSE(IsJapanese("Game <0>"));
}

}  // namespace
