#pragma once
// The element tree of an XML table: tags, attributes and the order of child elements; text
// content, comments and the declaration carry nothing. Parsed with pugixml, then held in the
// project's strings.
//
// Attribute values arrive with the standard escapes resolved. A value that then holds a double
// quote, "<" or ">" is refused, and an accepted value has the five standard escapes resolved once
// more (so "&amp;lt;" arrives as "<"). A table that needs those characters writes them with the
// textual escapes ("#lt#") and unescapes them itself.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/String.h"

namespace online {

using tfw::String;

class XmlElement {
public:
    /// The root element of an XML text. FormatException for text that is not well-formed XML
    /// (or has no root element) and for a refused attribute value.
    static XmlElement Parse(const String& text);

    const String& Tag() const { return tag_; }
    /// The attribute's value; null when the element has no attribute of that name (exact).
    String Attribute(std::u16string_view name) const;
    bool HasAttribute(std::u16string_view name) const;
    const std::vector<std::pair<String, String>>& Attributes() const { return attributes_; }
    const std::vector<XmlElement>& Children() const { return children_; }

    XmlElement() = default;
    XmlElement(String tag, std::vector<std::pair<String, String>> attributes, std::vector<XmlElement> children)
        : tag_(std::move(tag)), attributes_(std::move(attributes)), children_(std::move(children)) {}

private:
    String tag_;
    std::vector<std::pair<String, String>> attributes_;
    std::vector<XmlElement> children_;
};

}  // namespace online
