#pragma once
// The contract of an XML configuration table. A table class derives from ConfigBase, has a
// constructor without arguments that makes its empty containers, and names itself with a static
// `Name` (its simple class name), which is both its registry key and its file name. Load fills it
// from the root element once per run: false when the root is not what the table expects (the
// wrong tag, no children, or no root at all); an error it raises reaches the requester.

#include "online/config/XmlElement.h"

namespace online {

class ConfigBase {
public:
    virtual ~ConfigBase() = default;
    /// `root` is null only when a remote table yields nothing.
    virtual bool Load(const XmlElement* root) = 0;
};

/// The base of the registry's modules: a start, a frame step, a drawing step and a disposal.
class SystemModule {
public:
    virtual ~SystemModule() = default;
    virtual bool Initialize() = 0;
    virtual void Dispose() = 0;
    virtual void Start(const void* info) = 0;
    virtual void Update() = 0;
    virtual void OnGUI() = 0;

protected:
    SystemModule() = default;
};

}  // namespace online
