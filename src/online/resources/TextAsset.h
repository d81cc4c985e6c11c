#pragma once
// What a resource load gives: an engine object. The online layer loads texts (tables, INI and
// settings texts), so the one kind here is the text resource; other kinds derive from the base.

#include <memory>
#include <string>

#include "core/String.h"

namespace online {

using tfw::String;

/// An object loaded by name from the packaged resources or an asset archive.
class ResourceObject {
public:
    virtual ~ResourceObject() = default;
    /// The simple name of the object's kind ("TextAsset", "Material", "GameObject").
    virtual String TypeName() const { return u"Object"; }
    const String& Name() const { return name_; }
    void SetName(String name) { name_ = std::move(name); }

private:
    String name_ = String::Empty();
};

/// A text resource: its bytes, and its text as UTF-8 (a byte-order mark skipped).
class TextAsset : public ResourceObject {
public:
    explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}
    String TypeName() const override { return u"TextAsset"; }
    const std::string& Bytes() const { return bytes_; }
    String Text() const;

private:
    std::string bytes_;
};

}  // namespace online
