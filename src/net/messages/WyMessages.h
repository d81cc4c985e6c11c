#pragma once
// The game-server protocol's 50 message types (namespace wy): plain records with one member per
// field, named and numbered as on the wire (the number is in each member's comment).
//
// Start values: required integers 0, required texts, bytes and sub-messages unset; optional
// fields their zero value (0, 0.0, false, the empty text) except bytes and sub-messages, which
// are unset; repeated fields an empty list. A text is unset when it is the null string; bytes and
// sub-messages when the optional is empty. The reader starts from these values, so a field absent
// from a body keeps its start value.
//
// Each type derives from wy::Message only so that a packet can hold any of them and the
// serializer can tell which one it holds; the base has nothing of the protocol in it.

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "core/String.h"

namespace online::wy {

using tfw::String;
/// A bytes field: empty when unset (an empty array is set).
using Bytes = std::optional<std::vector<uint8_t>>;

class Message {
public:
    virtual ~Message() = default;
};

// Sub-messages --------------------------------------------------------------------------------

struct Player_Role : Message {
    int64_t roleId = 0;      // 1 required
    String roleName;         // 2 required
    String roleAvatar;       // 3 required
    int32_t roleGender = 0;  // 4 required
    int64_t currTime = 0;    // 5 required
};

struct Role_Wealth : Message {
    double gold = 0;   // 1 optional
    double money = 0;  // 2 optional
};

// Login-server requests -----------------------------------------------------------------------

struct C2LS_Channel_And_Version_Req : Message {
    String channelId;                     // 1 required
    String versionNum;                    // 2 required
    String deviceUniqueID;                // 3 required
    String sdkVersion = String::Empty();  // 4 optional
    String system = String::Empty();      // 5 optional
};

struct C2LS_Verify_Session_Req : Message {
    String channelId;                       // 1 required
    String sessionId;                       // 2 required
    String deviceUniqueID;                  // 3 required
    String sdkVersion = String::Empty();    // 4 optional
    String system = String::Empty();        // 5 optional
    String pmtChannelId = String::Empty();  // 6 optional
    int32_t bindFlag = 0;                   // 7 optional
    int32_t serverId = 0;                   // 8 optional
    String verifyId = String::Empty();      // 9 optional
    int32_t gameId = 0;                     // 10 optional
};

struct C2LS_Login_Challenge_Req : Message {
    String accountName;                     // 1 required
    String deviceUniqueID;                  // 2 required
    String cooperateID;                     // 3 required
    String pmtChannelId = String::Empty();  // 6 optional
};

struct C2LS_Login_Proof_Req : Message {
    Bytes a;                              // 1 required
    Bytes m1;                             // 2 required
    String sdkVersion = String::Empty();  // 3 optional
    int32_t serverId = 0;                 // 4 optional
    int32_t gameId = 0;                   // 5 optional
};

struct C2LS_Confirm_Server_Req : Message {
    int64_t accountID = 0;       // 1 required
    int32_t serverID = 0;        // 2 required
    String distributeChannelID;  // 3 required
    int32_t gameId = 0;          // 4 required
};

struct C2LS_Account_Bind_Req : Message {
    String accountName;     // 1 required
    String password;        // 2 required
    String deviceUniqueID;  // 3 required
    String cooperateID;     // 4 required
};

struct C2LS_Account_Unbind_Req : Message {
    String accountName;     // 1 required
    String deviceUniqueID;  // 2 required
    String cooperateID;     // 3 required
};

// Login-server responses ----------------------------------------------------------------------

struct LS2C_Channel_And_Version_Res : Message {
    int32_t errorCode = 0;                     // 1 required
    bool isEnforceUpgrade = false;             // 2 optional
    String versionDownload = String::Empty();  // 3 optional
};

struct LS2C_Verify_Session_Res : Message {
    int32_t errorCode = 0;               // 1 required
    String sessionId;                    // 2 required
    String cuid = String::Empty();       // 3 optional
    String fPlayerId = String::Empty();  // 4 optional
    String fDeviceId = String::Empty();  // 5 optional
    String fTypeId = String::Empty();    // 6 optional
    String dTypeId = String::Empty();    // 7 optional
    String dPlayerId = String::Empty();  // 8 optional
    int32_t bindFlag = 0;                // 9 optional
};

struct LS2C_Login_Challenge_Res : Message {
    int32_t errorCode = 0;  // 1 required
    Bytes salt;             // 3 optional
    Bytes b;                // 4 optional
};

struct LS2C_Login_Proof_Res : Message {
    struct LoginGameServer : Message {
        int32_t id = 0;              // 1 required
        String name;                 // 2 required
        String ip;                   // 3 required
        int32_t port = 0;            // 4 optional
        int32_t loginState = 0;      // 5 required
        int32_t recommendState = 0;  // 6 required
    };
    int32_t errorCode = 0;                     // 1 required
    Bytes m2;                                  // 2 optional
    int64_t accountID = 0;                     // 3 optional
    std::vector<LoginGameServer> allGameList;  // 4 repeated
    String playerName = String::Empty();       // 5 optional
    int32_t playerDegree = 0;                  // 6 optional
    String playerAvatar = String::Empty();     // 7 optional
};

struct LS2C_Confirm_Server_Res : Message {
    int32_t errorCode = 0;  // 1 required
    int32_t serverID = 0;   // 2 required
    String versionNum;      // 3 required
};

struct LS2C_Account_Bind_Res : Message {
    int32_t errorCode = 0;  // 1 required
};

struct LS2C_Account_Unbind_Res : Message {
    int32_t errorCode = 0;  // 1 required
};

struct LS2C_Login_Game_Notify_Res : Message {
    struct BulletinBoardInfo : Message {
        String title = String::Empty();    // 1 optional
        String content = String::Empty();  // 2 optional
        int32_t linkModelId = 0;           // 4 optional
        int32_t type = 0;                  // 5 optional
        String linkUrl = String::Empty();  // 6 optional
    };
    int32_t errorCode = 0;                     // 1 required
    std::vector<BulletinBoardInfo> bulletins;  // 2 repeated
};

// Game-server requests ------------------------------------------------------------------------

struct C2GS_Create_Player_Req : Message {
    String roleName;      // 1 required
    String roleAvatar;    // 2 required
    int32_t roleSex = 0;  // 3 required
    String deviceToken;   // 4 required
    int32_t gameId = 0;   // 5 optional
};

struct C2GS_Enter_Game_Req : Message {
    struct node : Message {
        int32_t nodeId = 0;                // 1 optional
        String version = String::Empty();  // 2 optional
    };
    int64_t roleId = 0;          // 1 required
    int32_t deviceModel = 0;     // 2 required
    std::vector<node> nodeList;  // 3 repeated
    String deviceToken;          // 4 required
    int32_t gameId = 0;          // 5 required
};

struct C2GS_Reconnection_Req : Message {
    int64_t roleId = 0;  // 1 required
};

struct C2GS_Heartbeat_Req : Message {
    int32_t roleId = 0;  // 1 required
};

struct C2GS_Check_Player_Name_Req : Message {
    String roleName;  // 1 required
};

struct C2GS_OSS_Put_Bucket_Req : Message {
    String objKey = String::Empty();    // 1 optional
    int64_t gold = 0;                   // 2 optional
    String saveTime = String::Empty();  // 3 optional
    String fname = String::Empty();     // 4 optional
};

struct C2GS_OSS_Get_Bucket_Req : Message {};

struct C2GS_OSS_Del_Bucket_Req : Message {
    int32_t operateId = 0;  // 1 required
};

struct C2GS_OSS_Get_Bucket_Key_Req : Message {
    int32_t keyType = 0;  // 1 optional
};

struct C2GS_OSS_Notify_End_Req : Message {
    int32_t operateId = 0;         // 1 required
    int32_t result = 0;            // 2 optional
    String md5 = String::Empty();  // 3 optional
};

// Game-server responses and pushes ------------------------------------------------------------

struct GS2C_Create_Player_Res : Message {
    int32_t errorCode = 0;                  // 1 required
    std::optional<Player_Role> playerRole;  // 2 optional
};

struct GS2C_Enter_Game_Res : Message {
    int32_t errorCode = 0;                  // 1 required
    bool isFirst = false;                   // 2 optional
    std::optional<Player_Role> playerRole;  // 3 optional
};

struct GS2C_Multiple_Login_Res : Message {
    int32_t errorCode = 0;  // 1 required
};

struct GS2C_Manager_Kick_Out_Res : Message {
    int32_t errorCode = 0;  // 1 required
};

struct GS2C_Reconnection_Res : Message {
    int32_t errorCode = 0;  // 1 required
};

struct GS2C_Heartbeat_Res : Message {
    int32_t errorCode = 0;  // 1 required
};

struct GS2C_Check_Player_Name_Res : Message {
    int32_t errorCode = 0;  // 1 required
};

struct GS2C_OSS_Put_Bucket_Res : Message {
    int32_t errorCode = 0;            // 1 required
    int32_t operateId = 0;            // 2 optional
    String bucket = String::Empty();  // 3 optional
    String objKey = String::Empty();  // 4 optional
};

struct GS2C_OSS_Get_Bucket_Res : Message {
    struct UserBucket : Message {
        int32_t operateId = 0;              // 1 required
        int32_t gameId = 0;                 // 2 optional
        String bucket = String::Empty();    // 3 optional
        String objKey = String::Empty();    // 4 optional
        int64_t gold = 0;                   // 5 optional
        String saveTime = String::Empty();  // 6 optional
        String md5 = String::Empty();       // 7 optional
        String fname = String::Empty();     // 8 optional
    };
    int32_t errorCode = 0;                // 1 required
    std::vector<UserBucket> userBuckets;  // 2 repeated
};

struct GS2C_OSS_Del_Bucket_Res : Message {
    int32_t errorCode = 0;  // 1 required
    int32_t operateId = 0;  // 2 optional
};

struct GS2C_OSS_Get_Bucket_Key_Res : Message {
    struct UserBucketKey : Message {
        int32_t keyType = 0;                       // 1 optional
        String endpoint = String::Empty();         // 2 optional
        String accessKeyId = String::Empty();      // 3 optional
        String accessKeySecret = String::Empty();  // 4 optional
        String securityToken = String::Empty();    // 5 optional
        String expiration = String::Empty();       // 6 optional
    };
    int32_t errorCode = 0;                      // 1 required
    std::vector<UserBucketKey> userBucketKeys;  // 2 repeated
};

struct GS2C_OSS_Notify_End_Res : Message {
    int32_t errorCode = 0;  // 1 required
    int32_t operateId = 0;  // 2 required
};

struct Send_Player_Role : Message {
    int32_t reasonCode = 0;                 // 1 required
    std::optional<Player_Role> playerRole;  // 2 required
};

struct Send_Player_Wealth : Message {
    int32_t reasonCode = 0;                 // 1 required
    std::optional<Role_Wealth> roleWealth;  // 2 required
};

// Types that no opcode carries ----------------------------------------------------------------

struct C2LS_Create_Account_Req : Message {
    String accountName;  // 1 required
    String password;     // 2 required
    String signature;    // 3 required
    String imei;         // 4 required
};

struct LS2C_Create_Account_Res : Message {
    int32_t errorCode = 0;  // 1 required
};

struct C2LS_Login_Game_Notify_Req : Message {};

struct C2GS_Manager_Kick_Out_Res : Message {
    int32_t errorCode = 0;  // 1 required
};

/// The 50 types in the serializer's key order (key = position).
using AllMessageTypes = std::tuple<
    Player_Role, Role_Wealth, C2GS_Check_Player_Name_Req, C2GS_Create_Player_Req, C2GS_Enter_Game_Req::node,
    C2GS_Enter_Game_Req, C2GS_Heartbeat_Req, C2GS_Manager_Kick_Out_Res, C2GS_OSS_Del_Bucket_Req,
    C2GS_OSS_Get_Bucket_Key_Req, C2GS_OSS_Get_Bucket_Req, C2GS_OSS_Notify_End_Req, C2GS_OSS_Put_Bucket_Req,
    C2GS_Reconnection_Req, C2LS_Account_Bind_Req, C2LS_Account_Unbind_Req, C2LS_Channel_And_Version_Req,
    C2LS_Confirm_Server_Req, C2LS_Create_Account_Req, C2LS_Login_Challenge_Req, C2LS_Login_Game_Notify_Req,
    C2LS_Login_Proof_Req, C2LS_Verify_Session_Req, GS2C_Check_Player_Name_Res, GS2C_Create_Player_Res,
    GS2C_Enter_Game_Res, GS2C_Heartbeat_Res, GS2C_Manager_Kick_Out_Res, GS2C_Multiple_Login_Res,
    GS2C_OSS_Del_Bucket_Res, GS2C_OSS_Get_Bucket_Key_Res::UserBucketKey, GS2C_OSS_Get_Bucket_Key_Res,
    GS2C_OSS_Get_Bucket_Res::UserBucket, GS2C_OSS_Get_Bucket_Res, GS2C_OSS_Notify_End_Res,
    GS2C_OSS_Put_Bucket_Res, GS2C_Reconnection_Res, LS2C_Account_Bind_Res, LS2C_Account_Unbind_Res,
    LS2C_Channel_And_Version_Res, LS2C_Confirm_Server_Res, LS2C_Create_Account_Res, LS2C_Login_Challenge_Res,
    LS2C_Login_Game_Notify_Res::BulletinBoardInfo, LS2C_Login_Game_Notify_Res,
    LS2C_Login_Proof_Res::LoginGameServer, LS2C_Login_Proof_Res, LS2C_Verify_Session_Res, Send_Player_Role,
    Send_Player_Wealth>;

}  // namespace online::wy
