/*
 * Converts XML text into a tree of XmlElement values that own their strings. Parse lets pugixml
 * read the text, then Build copies the nodes recursively, checking and unescaping attribute values
 * on the way. The pugixml document lives only inside Parse, so nothing in the result may point
 * into it.
 */
#include "online/config/XmlElement.h"

#include <pugixml.hpp>

#include <string>

#include "core/Exception.h"
#include "online/TextOps.h"

namespace online {

namespace {

// A nesting deeper than any table needs: the tree is built recursively.
constexpr int kMaxDepth = 64;

String Unescape(const String& value) {
    String v = TextOps::ReplaceAll(value, u"&lt;", u"<");
    v = TextOps::ReplaceAll(v, u"&gt;", u">");
    v = TextOps::ReplaceAll(v, u"&quot;", u"\"");
    // "&amp;" has to come last: "&amp;lt;" then ends as "&lt;", whereas resolving it first would
    // let the "&lt;" pass turn it into "<".
    v = TextOps::ReplaceAll(v, u"&apos;", u"'");
    return TextOps::ReplaceAll(v, u"&amp;", u"&");
}

XmlElement Build(const pugi::xml_node& node, int depth) {
    // The root has depth 0, so 65 levels are accepted and the next one throws.
    if (depth > kMaxDepth) throw tfw::FormatException("the XML is nested too deeply");
    std::vector<std::pair<String, String>> attributes;
    for (const pugi::xml_attribute& a : node.attributes()) {
        const String value = String::FromUtf8(a.value());
        // Tested before Unescape on purpose: a value that pugixml delivers as "&lt;" passes and
        // becomes "<" afterwards, while one delivered as "<" is refused.
        if (value.Contains(u"\"") || value.Contains(u"<") || value.Contains(u">"))
            throw tfw::FormatException(String::FromUtf8(std::string("Invalid attribute value of ") + a.name() +
                                                        " in <" + node.name() + ">: " + a.value()));
        attributes.emplace_back(String::FromUtf8(a.name()), Unescape(value));
    }
    std::vector<XmlElement> children;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) children.push_back(Build(child, depth + 1));
    }
    return XmlElement(String::FromUtf8(node.name()), std::move(attributes), std::move(children));
}

}  // namespace

XmlElement XmlElement::Parse(const String& text) {
    const std::string utf8 = text.Checked().ToUtf8();
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw tfw::FormatException(String::FromUtf8(std::string("the XML is not well-formed: ") + result.description() +
                                                    " at offset " + std::to_string(result.offset)));
    const pugi::xml_node root = document.document_element();
    if (!root) throw tfw::FormatException("the XML has no root element");
    return Build(root, 0);
}

// A linear search in document order, so the first of several attributes with the same name wins.
String XmlElement::Attribute(std::u16string_view name) const {
    for (const auto& [key, value] : attributes_) {
        if (key.View() == name) return value;
    }
    return nullptr;
}

bool XmlElement::HasAttribute(std::u16string_view name) const {
    for (const auto& attribute : attributes_) {
        if (attribute.first.View() == name) return true;
    }
    return false;
}

}  // namespace online
