// The XML tables: any text either is refused with a framework error or reads into an element tree
// that, written out again with its values escaped, reads back as the same tree; and the word table
// read from that tree holds, for every id, the texts of the id's first row.

#include <map>
#include <string>

#include "FuzzTarget.h"
#include "core/Exception.h"
#include "host/HostLog.h"
#include "online/config/StrParser.h"
#include "online/config/WordConfig.h"
#include "online/config/XmlElement.h"

using online::XmlElement;
using tfw::String;

namespace {

// Feeds arbitrary bytes through the XML reader and stops at the first broken promise. The entry
// point decodes the bytes and parses them, then Put writes the tree out and a second parse is
// compared with the first by Same. CheckWords then loads the word table from the first tree and
// checks it against its own reading of the rows. A mismatch goes to fuzz::Violation, while a
// refused input simply ends the run. The constant here replaces the log sink during static
// initialisation, before the first input, so that log lines do not flood the run.
const bool kQuiet = (host::SetLogSink([](std::string_view) {}), true);

// A value as the reader wants it: its own characters escaped once for the second unescaping, then
// once more for XML, with white space as character references (XML would turn it into blanks).
void PutValue(std::u16string& out, std::u16string_view value) {
    for (char16_t c : value) {
        switch (c) {
            // Two layers, because the reader unescapes twice. The value "&lt;" is written as
            // "&amp;amp;lt;"; XML turns that into "&amp;lt;" and the second unescaping gives
            // "&lt;" back. With one layer it would come back as "<".
            case u'&':
                out += u"&amp;amp;";
                break;
            case u'<':
                out += u"&amp;lt;";
                break;
            case u'>':
                out += u"&amp;gt;";
                break;
            case u'"':
                out += u"&amp;quot;";
                break;
            case u'\t':
                out += u"&#9;";
                break;
            case u'\n':
                out += u"&#10;";
                break;
            case u'\r':
                out += u"&#13;";
                break;
            default:
                out += c;
        }
    }
}

void Put(std::u16string& out, const XmlElement& e) {
    out += u"<";
    out += e.Tag().View();
    for (const auto& [name, value] : e.Attributes()) {
        out += u" ";
        out += name.View();
        out += u"=\"";
        PutValue(out, value.View());
        out += u"\"";
    }
    // Only tags, attributes and child elements are written, so text between elements does not take
    // part in the comparison.
    if (e.Children().empty()) {
        out += u"/>";
        return;
    }
    out += u">";
    for (const XmlElement& child : e.Children())
        Put(out, child);
    out += u"</";
    out += e.Tag().View();
    out += u">";
}

bool Same(const XmlElement& a, const XmlElement& b) {
    // The child counts are compared before the loop, which indexes both lists with one counter.
    // Children must match in order.
    if (a.Tag() != b.Tag() || a.Attributes() != b.Attributes() || a.Children().size() != b.Children().size())
        return false;
    for (size_t i = 0; i < a.Children().size(); ++i) {
        if (!Same(a.Children()[i], b.Children()[i])) return false;
    }
    return true;
}

void CheckWords(const XmlElement& root) {
    online::WordConfig words;
    const bool loaded = words.Load(&root);
    // Checked both ways: a bare "<Items/>" has to be refused, and a root with a single child has
    // to be taken.
    if (loaded != (root.Tag() == u"Items" && !root.Children().empty()))
        fuzz::Violation("the word table takes an \"Items\" root with rows");
    if (!loaded) return;
    std::map<int32_t, const XmlElement*> first;
    // emplace leaves an existing key alone, so a repeated id stays with its earliest row. The
    // pointers refer to children of root, which outlives the map.
    for (const XmlElement& row : root.Children())
        first.emplace(online::StrParser::ParseDecInt(row.Attribute(u"ID"), 0), &row);
    if (words.Rows().size() != first.size()) fuzz::Violation("one word row per id");
    // The position is the language number handed to GetWordByID, so the order matters: 0 is CN and
    // 3 is Other.
    const char16_t* columns[] = {u"CN", u"EN", u"JP", u"Other"};
    for (const auto& [id, row] : first) {
        for (int32_t language = 0; language < 4; ++language) {
            const String text = row->Attribute(columns[language]);
            // A column the row lacks reads as null here, while the table is expected to answer an
            // empty string.
            if (words.GetWordByID(id, language) != (text.IsNull() ? String::Empty() : text))
                fuzz::Violation("an id's texts are those of its first row");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kQuiet;
    // The size is passed explicitly because the data has no terminator and may contain zero bytes.
    const String text = String::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    XmlElement root;
    // Only framework exceptions count as a refusal; another kind escapes and shows up as a fault.
    try {
        root = XmlElement::Parse(text);
    } catch (const tfw::Exception&) {
        return 0;
    }
    std::u16string written;
    Put(written, root);
    // A refusal is no longer acceptable here, since this text was written from a tree that had
    // parsed.
    try {
        if (!Same(XmlElement::Parse(String(written)), root))
            fuzz::Violation("the written tree reads back the same");
    } catch (const tfw::Exception&) {
        fuzz::Violation("the written tree reads");
    }
    CheckWords(root);
    return 0;
}

// The samples cover repeated and odd ids, missing columns, both quote styles, character references
// and the two ends of the int32_t range. Keep at least one entry, as the smoke driver picks seeds
// modulo their count.
std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    const std::string texts[] = {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Items>\n"
        "  <Item ID=\"1\" CN=\"你好\" EN=\"Hello\" JP=\"こんにちは\" Other=\"Hallo\"/>\n"
        "  <Item ID=\"2\" EN=\"a &amp;amp; b, #lt#tag#gt#\"/>\n"
        "  <Item ID=\" 1\" CN=\"again\"/>\n"
        "  <Item ID=\"x\"/>\n"
        "</Items>\n",
        "<!-- a table --><Root a='1' b=\"&#9;&#x41;&apos;\"><Row><Cell v=\"\"/>text</Row><Row/></Root>",
        "<Items><Item ID=\"2147483647\" CN=\"max\"/><Item ID=\"-2147483648\" CN=\"min\"/></Items>",
    };
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::string& t : texts)
        seeds.emplace_back(t.begin(), t.end());
    return seeds;
}
