#pragma once
// A response handler for every opcode of the protocol that records the packets it is handed, for
// the connection's tests and its fuzz target.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/NetReceiver.h"
#include "net/PacketDeclarations.h"

namespace nettest {

/// Handles every response opcode of the protocol by recording the packet; a hook per opcode may
/// act on it as well (switch the cipher on, throw).
class RecordingReceiver : public online::IPacketHandlerClass {
public:
    std::string FullName() const override { return "RecordingReceiver"; }
    std::vector<online::PacketHandlerMethod> PacketHandlerMethods() override {
        std::vector<online::PacketHandlerMethod> methods;
        for (const auto& mark : online::NetReceiver::Marks()) {
            online::PacketHandlerMethod m;
            m.name = mark.method;
            m.marks.emplace_back(mark.opcode, mark.type);
            m.call = [this](online::Packet& p) {
                handled.push_back(p);
                auto hook = hooks.find(p.m_packetType);
                if (hook != hooks.end()) hook->second(p);
            };
            methods.push_back(std::move(m));
        }
        return methods;
    }
    /// The opcodes handled so far, in order.
    std::vector<int32_t> Opcodes() const {
        std::vector<int32_t> out;
        for (const auto& p : handled)
            out.push_back(p.m_packetType);
        return out;
    }
    std::vector<online::Packet> handled;
    std::map<int32_t, std::function<void(online::Packet&)>> hooks;
};

}  // namespace nettest
