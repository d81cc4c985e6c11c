#pragma once
// The protocol's opcodes and result codes. A request and its response share one opcode value
// under two names; the frame carries the value as an unsigned 16-bit number. The high byte
// groups them: 0x60 login server, 0x10 game server, 0x20 cloud saves, 0x25 server pushes.

#include <cstdint>

#include "core/String.h"

namespace online {

enum class PacketOpcode : int32_t {
    CHANNEL_AND_VERSION_REQ = 24582,
    CHANNEL_AND_VERSION_RES = 24582,
    VERIFY_SESSION_REQ = 24583,
    VERIFY_SESSION_RES = 24583,
    LOGIN_CHALLENGE_REQ = 24577,
    LOGIN_CHALLENGE_RES = 24577,
    LOGIN_PROOF_REQ = 24578,
    LOGIN_PROOF_RES = 24578,
    CONFORM_SERVER_REQ = 24579,
    CONFORM_SERVER_RES = 24579,
    USER_BINDING_REQ = 24580,
    USER_BINDING_RES = 24580,
    USER_UNBINDING_REQ = 24581,
    USER_UNBINDING_RES = 24581,
    ALL_GAME_BULLETIN_BOARD = 24584,
    C2GS_CREATE_ROLE_REQ = 4097,
    GS2C_CREATE_ROLE_RES = 4097,
    C2GS_LOGIN_GAME_SERVER_REQ = 4098,
    GS2C_LOGIN_GAME_SERVER_RES = 4098,
    GS2C_MULTIPLE_LOGIN = 4099,
    GS2C_MANAGER_KICK_OUT = 4100,
    C2GS_RECONNECT_REQ = 4102,
    GS2C_RECONNECT_RES = 4102,
    C2GS_HEARTBEAT_REQ = 4103,
    GS2C_HEARTBEAT_RES = 4103,
    Check_Player_Name_Req = 4104,
    Check_Player_Name_Res = 4104,
    C2GS_OSS_PUT_BUCKET_REQ = 8193,
    GS2C_OSS_PUT_BUCKET_RES = 8193,
    C2GS_OSS_GET_BUCKET_REQ = 8194,
    GS2C_OSS_GET_BUCKET_RES = 8194,
    C2GS_OSS_DEL_BUCKET_REQ = 8195,
    GS2C_OSS_DEL_BUCKET_RES = 8195,
    C2GS_OSS_GET_BUCKET_KEY_REQ = 8196,
    GS2C_OSS_GET_BUCKET_KEY_RES = 8196,
    C2GS_OSS_NOTIFY_End_REQ = 8197,
    GS2C_OSS_NOTIFY_End_RES = 8197,
    C2GS_RECHARGE_ADD_REQ = 9473,
    GS2C_RECHARGE_ADD_RES = 9473,
    C2GS_RECHARGE_UPDATE_STATE_REQ = 9474,
    GS2C_RECHARGE_UPDATE_STATE_RES = 9474,
    // The code of the wait indicator while the connection itself is lost; never in a frame.
    NETWORK_CHECK_CONNECT = 4096,
    // Never used.
    OPEN_GAME_REQ = 8,
    OPEN_GAME_RES = 8,
};

constexpr int32_t ToInt(PacketOpcode op) {
    return static_cast<int32_t>(op);
}

/// The name logs show for an opcode value: the response's name where a request and its response
/// share the value (logs mostly speak of received packets), the decimal value where none is
/// named (4101, say).
tfw::String OpcodeName(int32_t opcode);

enum class PacketErrorCode : int32_t {
    SUCCESS = 10000,
    UNKNOW = 10001,
    INVALID_CLIENT_PARAMETER = 10002,
    LOGIN_FAILED = 10003,
    INVALID_ACCOUNT = 10004,
    PLAYER_IS_FORBIDDEN = 10015,
    VERSION_NEED_UPDATE = 10037,
    ERROR_IS_BINDING_YET = 10053,
    PLAYERLEVEL_LOWER = 20003,
};

// A per-module packet processor's codes; nothing registers such a processor and no frame
// carries them.
enum class WYPacketOpcode : int32_t { C2S_Login = 257, S2C_Login = 257 };
enum class PacketModule : int32_t { Invalid = 0, Login = 1, Item = 2, Shop = 3, BluePrint = 4 };

}  // namespace online
