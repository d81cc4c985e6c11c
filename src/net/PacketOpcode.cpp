/*
 * Gives opcodes readable names for the log lines of PacketManager, through one switch that keeps
 * no state.
 */
#include "net/PacketOpcode.h"

#include <string>

namespace online {

// Requests and their answers share a number, and the names are mostly those of the answers. A
// waiting request for 4098 is therefore logged by Update as GS2C_LOGIN_GAME_SERVER_RES. The
// spellings are log text, and no lookup in PacketManager depends on them.
tfw::String OpcodeName(int32_t opcode) {
    switch (opcode) {
        case 24582:
            return "CHANNEL_AND_VERSION_RES";
        case 24583:
            return "VERIFY_SESSION_RES";
        case 24577:
            return "LOGIN_CHALLENGE_RES";
        case 24578:
            return "LOGIN_PROOF_RES";
        case 24579:
            return "CONFORM_SERVER_RES";
        case 24580:
            return "USER_BINDING_RES";
        case 24581:
            return "USER_UNBINDING_RES";
        case 24584:
            return "ALL_GAME_BULLETIN_BOARD";
        case 4097:
            return "GS2C_CREATE_ROLE_RES";
        case 4098:
            return "GS2C_LOGIN_GAME_SERVER_RES";
        case 4099:
            return "GS2C_MULTIPLE_LOGIN";
        case 4100:
            return "GS2C_MANAGER_KICK_OUT";
        case 4102:
            return "GS2C_RECONNECT_RES";
        case 4103:
            return "GS2C_HEARTBEAT_RES";
        case 4104:
            return "Check_Player_Name_Res";
        case 8193:
            return "GS2C_OSS_PUT_BUCKET_RES";
        case 8194:
            return "GS2C_OSS_GET_BUCKET_RES";
        case 8195:
            return "GS2C_OSS_DEL_BUCKET_RES";
        case 8196:
            return "GS2C_OSS_GET_BUCKET_KEY_RES";
        case 8197:
            return "GS2C_OSS_NOTIFY_End_RES";
        case 9473:
            return "GS2C_RECHARGE_ADD_RES";
        case 9474:
            return "GS2C_RECHARGE_UPDATE_STATE_RES";
        case 4096:
            return "NETWORK_CHECK_CONNECT";
        case 8:
            return "OPEN_GAME_RES";
        default:
            // An opcode without a case appears as its decimal number, so 5000 gives "5000" and a
            // log line still tells which packet it was about.
            return tfw::String(std::to_string(opcode).c_str());
    }
}

}  // namespace online
