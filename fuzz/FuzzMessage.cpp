// The game-server protocol's message reader: the first byte picks one of the 50 types, the rest is
// a body. Any body either decodes, and then its encoding decodes to the same encoding, or is
// refused with the codec's error.

#include <memory>
#include <span>
#include <vector>

#include "FuzzTarget.h"
#include "net/messages/MySerialize1.h"

using online::wy::MySerialize1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& types = MySerialize1::Types();
    const auto& type = types[data[0] % types.size()];
    MySerialize1 codec;
    std::unique_ptr<online::wy::Message> message;
    try {
        message = codec.Decode(std::span<const uint8_t>(data + 1, size - 1), type.type);
    } catch (const online::wy::ProtoException&) {
        return 0;
    }
    std::vector<uint8_t> once;
    codec.Encode(once, *message);
    std::vector<uint8_t> twice;
    codec.Encode(twice, *codec.Decode(once, type.type));
    if (once != twice) fuzz::Violation("an encoding decodes to the same encoding");
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    // Hand-made bodies: a heartbeat reply, a proof reply with two servers, a role push, an unknown
    // field and a group.
    const std::vector<std::vector<uint8_t>> bodies = {
        {0x08, 0x90, 0x4E},
        {0x08, 0x90, 0x4E, 0x12, 0x02, 0xAB, 0xCD, 0x22, 0x0C, 0x08, 0x01, 0x12,
         0x01, 0x61, 0x1A, 0x01, 0x62, 0x28, 0x01, 0x30, 0x02, 0x22, 0x00},
        {0x08, 0x01, 0x12, 0x0B, 0x08, 0x05, 0x12, 0x01, 0x6E, 0x1A, 0x01, 0x61, 0x20, 0x01, 0x28, 0x07},
        {0x08, 0x01, 0x7A, 0x02, 0x00, 0x00, 0x0D, 0x01, 0x02, 0x03, 0x04},
        {0x13, 0x08, 0x09, 0x14},
    };
    const auto& types = MySerialize1::Types();
    auto key = [&](const char* name) {
        for (const auto& t : types) {
            if (std::string_view(t.name) == name) return static_cast<uint8_t>(t.key);
        }
        return uint8_t{0};
    };
    const uint8_t keys[] = {key("GS2C_Heartbeat_Res"), key("LS2C_Login_Proof_Res"), key("Send_Player_Role"),
                            key("GS2C_Heartbeat_Res"), key("GS2C_Create_Player_Res")};
    std::vector<std::vector<uint8_t>> seeds;
    for (size_t i = 0; i < bodies.size(); ++i) {
        std::vector<uint8_t> seed{keys[i]};
        seed.insert(seed.end(), bodies[i].begin(), bodies[i].end());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}
