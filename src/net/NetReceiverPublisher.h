#pragma once
// The event the game-server handlers publish for the cloud-save side: the server allows an
// upload ("NetReceiver:ServerAllowPutToOss": operate id, bucket name, object key) or refuses it
// ("NetReceiver:ServerRefusePutToOss": the reply's code), so that each waiting upload is either
// sent or dropped.

#include <cstdint>

#include "online/EventManager.h"

namespace online {

class NetReceiverPublisher : public EventManager::Publisher {
public:
    static constexpr const char* NAME = "NetReceiver";
    static constexpr const char* SERVER_ALLOW_PUT_TO_OSS = "ServerAllowPutToOss";
    static constexpr const char* SERVER_REFUSE_PUT_TO_OSS = "ServerRefusePutToOss";

    String Name() const override { return NAME; }

    void NotifySaveScordToOss(int32_t operateId, const String& bucketName, const String& objKey) const {
        Notify(SERVER_ALLOW_PUT_TO_OSS, Args{Value(operateId), Value(bucketName), Value(objKey)});
    }
    void NotifySaveScordRefused(int32_t code) const { Notify(SERVER_REFUSE_PUT_TO_OSS, Args{Value(code)}); }

    /// "NetReceiver:" + the event name.
    static String Key(const char* eventName) { return String(NAME) + ":" + eventName; }
};

/// A publisher nothing creates.
class NetRewardPackagePublisher : public EventManager::Publisher {
public:
    String Name() const override { return "NetRewardPackage"; }
};

}  // namespace online
