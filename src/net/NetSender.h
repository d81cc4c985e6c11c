#pragma once
// The request builders of the game-server protocol, one per request opcode, each marked with its
// opcode, the game-packet flag and whether it is sequenced (role creation 4097 and game entry
// 4098 only). The dispatch table reads the marks when it is built. One shared instance, made on
// first use; it holds no state. The heartbeat's builder carries no mark.

#include <string>
#include <vector>

#include "net/PacketDeclarations.h"

namespace online {

class NetSender : public IPacketRequestClass {
public:
    static NetSender& Instance();

    std::string FullName() const override { return "NetSender"; }
    std::vector<PacketRequestMethod> PacketRequestMethods() const override;
};

}  // namespace online
