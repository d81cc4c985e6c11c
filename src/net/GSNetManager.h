#pragma once
// The game-server connection component, as far as the device report uses it: the device id of
// the login. The id is registered with the logger's redaction as soon as it is known, since the
// login password follows from it.

#include "core/String.h"
#include "host/Scene.h"

namespace online {

class GSNetManager : public host::Component {
public:
    /// The stored id, or (when none is stored) the device's unique identifier, which is stored.
    tfw::String GetUserMacDevice();
    /// The stored id as it is, possibly empty.
    const tfw::String& M_udid() const { return m_udid; }
    void SetUserMacDerivce(const tfw::String& id);

private:
    tfw::String m_udid = tfw::String::Empty();
};

}  // namespace online
