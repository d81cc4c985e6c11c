#include "net/NetSender.h"

namespace online {

NetSender& NetSender::Instance() {
    static NetSender instance;
    return instance;
}

std::vector<PacketRequestMethod> NetSender::PacketRequestMethods() const {
    struct Mark {
        const char* method;
        int32_t opcode;
        bool sequenced;
    };
    static const Mark kMarks[] = {
        {"RequestCheckChannelAndVersion", 24582, false},
        {"RequestTh3PlatformVerifySession", 24583, false},
        {"RequestLoginChallenge", 24577, false},
        {"RequestLoginProof", 24578, false},
        {"RequestLoginConfirmGameServer", 24579, false},
        {"RequestUserBinding", 24580, false},
        {"RequestUserUnbinding", 24581, false},
        {"RequestCreatePlayer", 4097, true},
        {"RequestEnterGameServer", 4098, true},
        {"RequestReConnectGameServer", 4102, false},
        {"RequestCheckRandomNameRepeat", 4104, false},
        {"RequestSaveScord", 8193, false},
        {"RequestGetScordList", 8194, false},
        {"RequestDelScord", 8195, false},
        {"RequestOssKey", 8196, false},
        {"RequestCheckSaveResult", 8197, false},
    };
    std::vector<PacketRequestMethod> methods;
    for (const Mark& m : kMarks)
        methods.push_back({m.method, {PacketSequenceAttribute{m.opcode, true, m.sequenced}}});
    return methods;
}

}  // namespace online
