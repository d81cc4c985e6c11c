#include "net/GSNetManager.h"

#include "host/SystemFacts.h"
#include "online/Debug.h"

namespace online {

tfw::String GSNetManager::GetUserMacDevice() {
    if (m_udid.IsNullOrEmpty())
        SetUserMacDerivce(tfw::String::FromUtf8(host::CurrentSystemFacts().deviceUniqueIdentifier));
    return m_udid;
}

void GSNetManager::SetUserMacDerivce(const tfw::String& id) {
    m_udid = id.IsNull() ? tfw::String::Empty() : id;
    Debug::RedactInLogs(m_udid);
}

}  // namespace online
