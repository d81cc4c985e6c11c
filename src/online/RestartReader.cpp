#include "online/RestartReader.h"

#include "cloud/LocalSdk.h"
#include "cloud/ThirdPartyPlatform.h"
#include "net/GSNetManager.h"
#include "online/Debug.h"
#include "online/Globals.h"
#include "services/Dialog.h"

namespace online {

RestartReader& RestartReader::Instance() {
    static RestartReader reader;
    return reader;
}

void RestartReader::Tell(const char16_t* japanese) {
    Debug::LogWarning(tfw::String(u"[RestartReader]: ") + tfw::String(japanese));
    if (ShowNotice) {
        ShowNotice(tfw::String(japanese));
        return;
    }
    tfw::ui::Dialog dialog(0, tfw::String(u"お知らせ"));
    dialog.SetText(tfw::String(japanese));
    dialog.Show();
}

void RestartReader::Disconnect() {
    if (GSNetManager* net = Globals::Instance().MGSNetManager.get()) net->Disconnect();
    stopped_ = true;
    outage_ = false;
}

void RestartReader::Step() {
    Globals& g = Globals::Instance();
    const GSNetManager* net = g.MGSNetManager.get();
    if (outage_ && net && net->Connected() && net->HasEnterGS()) {
        outage_ = false;
        Tell(kBack);
    }
    // Without a login server nothing of the online layer was asked for: nothing to tell.
    if (!g.Is_NextFlagRestart() || ThirdPartyPlatform::LoginAdress.IsNullOrEmpty()) return;
    const uint32_t causes = g.RestartCauses();
    g.SetIs_NextFlagRestart(false);
    auto raised = [causes](RestartCause c) { return (causes & static_cast<uint32_t>(c)) != 0; };
    if (raised(RestartCause::KickOut)) {
        Disconnect();
        Tell(kKickedOut);
    } else if (raised(RestartCause::ReconnectRefused)) {
        Disconnect();
        Tell(kRefused);
    } else if (raised(RestartCause::Logout)) {
        Disconnect();
        Tell(kLoggedOut);
    } else if (raised(RestartCause::LongPause)) {
        // The session may have ended at the server meanwhile: a new login, as at start.
        if (!stopped_ && LocalSdk::Instance().BeginLogin()) {
            outage_ = false;
            Tell(kRelogin);
        }
    } else if (!stopped_ && !outage_) {
        // A lost connection (or a cause nobody named): the reconnects go on by themselves.
        outage_ = true;
        Tell(kLost);
    }
}

void RestartReader::ResetForTest() {
    outage_ = false;
    stopped_ = false;
    ShowNotice = nullptr;
}

}  // namespace online
