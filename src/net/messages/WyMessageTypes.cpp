// The serializer's table: each message type's protocol name and its fields in ascending number.

#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "net/messages/MessageType.h"

namespace online::wy {

namespace {

// What a Describe specialization supplies by hand. RowOf adds the parts it can derive from the
// type itself: the type index, the factory and the key.
struct Row {
    const char* name;
    std::vector<FieldInfo> fields;
};

// One mention of the member yields both the member pointer, as a template argument, and its name
// as text, so the two cannot drift apart. Renaming a member therefore also changes the name stored
// in the table, which ErrorCodeField depends on.
#define F(T, member, number, label) Field<&T::member>(number, #member, FieldLabel::label)

// Declared without a body on purpose of lookup by type: a type listed in AllMessageTypes needs its
// own specialization below, or the build fails instead of producing an empty row.
template <class T>
Row Describe();

// Also used as a sub-message by GS2C_Create_Player_Res, GS2C_Enter_Game_Res and Send_Player_Role,
// so a change of number here alters the bodies of all three.
template <>
Row Describe<Player_Role>() {
    return {"Player_Role",
            {
                F(Player_Role, roleId, 1, Required),
                F(Player_Role, roleName, 2, Required),
                F(Player_Role, roleAvatar, 3, Required),
                F(Player_Role, roleGender, 4, Required),
                F(Player_Role, currTime, 5, Required),
            }};
}

// Both members are doubles. The gold of the bucket messages is an int64_t, so the two fields share
// a name but not a type.
template <>
Row Describe<Role_Wealth>() {
    return {"Role_Wealth",
            {
                F(Role_Wealth, gold, 1, Optional),
                F(Role_Wealth, money, 2, Optional),
            }};
}

template <>
Row Describe<C2GS_Check_Player_Name_Req>() {
    return {"C2GS_Check_Player_Name_Req",
            {
                F(C2GS_Check_Player_Name_Req, roleName, 1, Required),
            }};
}

// The value at number 3 is roleSex here, while Player_Role has roleGender at number 4. gameId is
// optional here but required in C2GS_Enter_Game_Req.
template <>
Row Describe<C2GS_Create_Player_Req>() {
    return {"C2GS_Create_Player_Req",
            {
                F(C2GS_Create_Player_Req, roleName, 1, Required),
                F(C2GS_Create_Player_Req, roleAvatar, 2, Required),
                F(C2GS_Create_Player_Req, roleSex, 3, Required),
                F(C2GS_Create_Player_Req, deviceToken, 4, Required),
                F(C2GS_Create_Player_Req, gameId, 5, Optional),
            }};
}

// The stored name leaves out the enclosing type. That causes no clash, because FindMessageType
// looks rows up by C++ type and not by name.
template <>
Row Describe<C2GS_Enter_Game_Req::node>() {
    return {"node",
            {
                F(C2GS_Enter_Game_Req::node, nodeId, 1, Optional),
                F(C2GS_Enter_Game_Req::node, version, 2, Optional),
            }};
}

// The repeated nodeList sits between required fields: rows follow the field number, not the label.
// Its elements are described by the node row above.
template <>
Row Describe<C2GS_Enter_Game_Req>() {
    return {"C2GS_Enter_Game_Req",
            {
                F(C2GS_Enter_Game_Req, roleId, 1, Required),
                F(C2GS_Enter_Game_Req, deviceModel, 2, Required),
                F(C2GS_Enter_Game_Req, nodeList, 3, Repeated),
                F(C2GS_Enter_Game_Req, deviceToken, 4, Required),
                F(C2GS_Enter_Game_Req, gameId, 5, Required),
            }};
}

// roleId is an int32_t in this message, but an int64_t in C2GS_Enter_Game_Req and
// C2GS_Reconnection_Req.
template <>
Row Describe<C2GS_Heartbeat_Req>() {
    return {"C2GS_Heartbeat_Req",
            {
                F(C2GS_Heartbeat_Req, roleId, 1, Required),
            }};
}

// Has the same single field as GS2C_Manager_Kick_Out_Res but is a separate type with its own key,
// 7 against 27.
template <>
Row Describe<C2GS_Manager_Kick_Out_Res>() {
    return {"C2GS_Manager_Kick_Out_Res",
            {
                F(C2GS_Manager_Kick_Out_Res, errorCode, 1, Required),
            }};
}

template <>
Row Describe<C2GS_OSS_Del_Bucket_Req>() {
    return {"C2GS_OSS_Del_Bucket_Req",
            {
                F(C2GS_OSS_Del_Bucket_Req, operateId, 1, Required),
            }};
}

template <>
Row Describe<C2GS_OSS_Get_Bucket_Key_Req>() {
    return {"C2GS_OSS_Get_Bucket_Key_Req",
            {
                F(C2GS_OSS_Get_Bucket_Key_Req, keyType, 1, Optional),
            }};
}

// A message without fields still needs a row, since AllMessageTypes lists it and its position
// counts as a key. The order check in RowOf makes no comparison for an empty list, and Find
// returns null for every number.
template <>
Row Describe<C2GS_OSS_Get_Bucket_Req>() {
    return {"C2GS_OSS_Get_Bucket_Req", {}};
}

// operateId is the only required field; result starts at 0 and md5 as the empty text, so a reader
// cannot tell those values from absent fields.
template <>
Row Describe<C2GS_OSS_Notify_End_Req>() {
    return {"C2GS_OSS_Notify_End_Req",
            {
                F(C2GS_OSS_Notify_End_Req, operateId, 1, Required),
                F(C2GS_OSS_Notify_End_Req, result, 2, Optional),
                F(C2GS_OSS_Notify_End_Req, md5, 3, Optional),
            }};
}

// All four fields are optional, so an absent one leaves 0 or the empty text in the record. The
// same four member names recur in GS2C_OSS_Get_Bucket_Res::UserBucket under other numbers: objKey
// is 1 here and 4 there.
template <>
Row Describe<C2GS_OSS_Put_Bucket_Req>() {
    return {"C2GS_OSS_Put_Bucket_Req",
            {
                F(C2GS_OSS_Put_Bucket_Req, objKey, 1, Optional),
                F(C2GS_OSS_Put_Bucket_Req, gold, 2, Optional),
                F(C2GS_OSS_Put_Bucket_Req, saveTime, 3, Optional),
                F(C2GS_OSS_Put_Bucket_Req, fname, 4, Optional),
            }};
}

template <>
Row Describe<C2GS_Reconnection_Req>() {
    return {"C2GS_Reconnection_Req",
            {
                F(C2GS_Reconnection_Req, roleId, 1, Required),
            }};
}

// password takes number 2, which puts deviceUniqueID at 3 and cooperateID at 4. In
// C2LS_Account_Unbind_Req, which has no password, they are 2 and 3, so the two tables are not
// interchangeable.
template <>
Row Describe<C2LS_Account_Bind_Req>() {
    return {"C2LS_Account_Bind_Req",
            {
                F(C2LS_Account_Bind_Req, accountName, 1, Required),
                F(C2LS_Account_Bind_Req, password, 2, Required),
                F(C2LS_Account_Bind_Req, deviceUniqueID, 3, Required),
                F(C2LS_Account_Bind_Req, cooperateID, 4, Required),
            }};
}

template <>
Row Describe<C2LS_Account_Unbind_Req>() {
    return {"C2LS_Account_Unbind_Req",
            {
                F(C2LS_Account_Unbind_Req, accountName, 1, Required),
                F(C2LS_Account_Unbind_Req, deviceUniqueID, 2, Required),
                F(C2LS_Account_Unbind_Req, cooperateID, 3, Required),
            }};
}

template <>
Row Describe<C2LS_Channel_And_Version_Req>() {
    return {"C2LS_Channel_And_Version_Req",
            {
                F(C2LS_Channel_And_Version_Req, channelId, 1, Required),
                F(C2LS_Channel_And_Version_Req, versionNum, 2, Required),
                F(C2LS_Channel_And_Version_Req, deviceUniqueID, 3, Required),
                F(C2LS_Channel_And_Version_Req, sdkVersion, 4, Optional),
                F(C2LS_Channel_And_Version_Req, system, 5, Optional),
            }};
}

// Unlike the login proof and session requests, where gameId is optional, this one labels it
// required. distributeChannelID is a text and starts unset, while the three integers start at 0.
template <>
Row Describe<C2LS_Confirm_Server_Req>() {
    return {"C2LS_Confirm_Server_Req",
            {
                F(C2LS_Confirm_Server_Req, accountID, 1, Required),
                F(C2LS_Confirm_Server_Req, serverID, 2, Required),
                F(C2LS_Confirm_Server_Req, distributeChannelID, 3, Required),
                F(C2LS_Confirm_Server_Req, gameId, 4, Required),
            }};
}

template <>
Row Describe<C2LS_Create_Account_Req>() {
    return {"C2LS_Create_Account_Req",
            {
                F(C2LS_Create_Account_Req, accountName, 1, Required),
                F(C2LS_Create_Account_Req, password, 2, Required),
                F(C2LS_Create_Account_Req, signature, 3, Required),
                F(C2LS_Create_Account_Req, imei, 4, Required),
            }};
}

// The numbers jump from 3 to 6. Gaps are allowed, since RowOf asks only for ascending order, but
// they mean that a field's index is not its number minus one: number 6 is at index 3.
template <>
Row Describe<C2LS_Login_Challenge_Req>() {
    return {"C2LS_Login_Challenge_Req",
            {
                F(C2LS_Login_Challenge_Req, accountName, 1, Required),
                F(C2LS_Login_Challenge_Req, deviceUniqueID, 2, Required),
                F(C2LS_Login_Challenge_Req, cooperateID, 3, Required),
                F(C2LS_Login_Challenge_Req, pmtChannelId, 6, Optional),
            }};
}

template <>
Row Describe<C2LS_Login_Game_Notify_Req>() {
    return {"C2LS_Login_Game_Notify_Req", {}};
}

// The first two fields are Bytes, so an unset value stays distinct from an empty array; the
// optional text and integers below have no such distinction.
template <>
Row Describe<C2LS_Login_Proof_Req>() {
    return {"C2LS_Login_Proof_Req",
            {
                F(C2LS_Login_Proof_Req, a, 1, Required),
                F(C2LS_Login_Proof_Req, m1, 2, Required),
                F(C2LS_Login_Proof_Req, sdkVersion, 3, Optional),
                F(C2LS_Login_Proof_Req, serverId, 4, Optional),
                F(C2LS_Login_Proof_Req, gameId, 5, Optional),
            }};
}

// Number 10 still fits a one-byte tag: 10 × 8 plus a wire type of at most 5 is 85, below the 128
// at which WriteVarint needs a second byte. That holds up to number 15.
template <>
Row Describe<C2LS_Verify_Session_Req>() {
    return {"C2LS_Verify_Session_Req",
            {
                F(C2LS_Verify_Session_Req, channelId, 1, Required),
                F(C2LS_Verify_Session_Req, sessionId, 2, Required),
                F(C2LS_Verify_Session_Req, deviceUniqueID, 3, Required),
                F(C2LS_Verify_Session_Req, sdkVersion, 4, Optional),
                F(C2LS_Verify_Session_Req, system, 5, Optional),
                F(C2LS_Verify_Session_Req, pmtChannelId, 6, Optional),
                F(C2LS_Verify_Session_Req, bindFlag, 7, Optional),
                F(C2LS_Verify_Session_Req, serverId, 8, Optional),
                F(C2LS_Verify_Session_Req, verifyId, 9, Optional),
                F(C2LS_Verify_Session_Req, gameId, 10, Optional),
            }};
}

// The member must keep the exact name errorCode for ErrorCodeField to find it. The same holds for
// the other response rows that carry the field.
template <>
Row Describe<GS2C_Check_Player_Name_Res>() {
    return {"GS2C_Check_Player_Name_Res",
            {
                F(GS2C_Check_Player_Name_Res, errorCode, 1, Required),
            }};
}

// playerRole is a std::optional, so a response without the sub-message leaves it empty instead of
// holding a zeroed Player_Role.
template <>
Row Describe<GS2C_Create_Player_Res>() {
    return {"GS2C_Create_Player_Res",
            {
                F(GS2C_Create_Player_Res, errorCode, 1, Required),
                F(GS2C_Create_Player_Res, playerRole, 2, Optional),
            }};
}

// isFirst takes number 2, so playerRole is at 3 here, against 2 in GS2C_Create_Player_Res and
// Send_Player_Role.
template <>
Row Describe<GS2C_Enter_Game_Res>() {
    return {"GS2C_Enter_Game_Res",
            {
                F(GS2C_Enter_Game_Res, errorCode, 1, Required),
                F(GS2C_Enter_Game_Res, isFirst, 2, Optional),
                F(GS2C_Enter_Game_Res, playerRole, 3, Optional),
            }};
}

template <>
Row Describe<GS2C_Heartbeat_Res>() {
    return {"GS2C_Heartbeat_Res",
            {
                F(GS2C_Heartbeat_Res, errorCode, 1, Required),
            }};
}

template <>
Row Describe<GS2C_Manager_Kick_Out_Res>() {
    return {"GS2C_Manager_Kick_Out_Res",
            {
                F(GS2C_Manager_Kick_Out_Res, errorCode, 1, Required),
            }};
}

template <>
Row Describe<GS2C_Multiple_Login_Res>() {
    return {"GS2C_Multiple_Login_Res",
            {
                F(GS2C_Multiple_Login_Res, errorCode, 1, Required),
            }};
}

// operateId is optional here and in GS2C_OSS_Put_Bucket_Res, but required in
// GS2C_OSS_Notify_End_Res. When it is absent the record holds 0.
template <>
Row Describe<GS2C_OSS_Del_Bucket_Res>() {
    return {"GS2C_OSS_Del_Bucket_Res",
            {
                F(GS2C_OSS_Del_Bucket_Res, errorCode, 1, Required),
                F(GS2C_OSS_Del_Bucket_Res, operateId, 2, Optional),
            }};
}

// Element type of userBucketKeys in the row below. It has a key of its own, 30, directly before
// its container's 31, and can be looked up like a top-level message.
template <>
Row Describe<GS2C_OSS_Get_Bucket_Key_Res::UserBucketKey>() {
    return {"UserBucketKey",
            {
                F(GS2C_OSS_Get_Bucket_Key_Res::UserBucketKey, keyType, 1, Optional),
                F(GS2C_OSS_Get_Bucket_Key_Res::UserBucketKey, endpoint, 2, Optional),
                F(GS2C_OSS_Get_Bucket_Key_Res::UserBucketKey, accessKeyId, 3, Optional),
                F(GS2C_OSS_Get_Bucket_Key_Res::UserBucketKey, accessKeySecret, 4, Optional),
                F(GS2C_OSS_Get_Bucket_Key_Res::UserBucketKey, securityToken, 5, Optional),
                F(GS2C_OSS_Get_Bucket_Key_Res::UserBucketKey, expiration, 6, Optional),
            }};
}

template <>
Row Describe<GS2C_OSS_Get_Bucket_Key_Res>() {
    return {"GS2C_OSS_Get_Bucket_Key_Res",
            {
                F(GS2C_OSS_Get_Bucket_Key_Res, errorCode, 1, Required),
                F(GS2C_OSS_Get_Bucket_Key_Res, userBucketKeys, 2, Repeated),
            }};
}

// Only operateId is required, so an element may arrive with any of the other seven fields at its
// start value.
template <>
Row Describe<GS2C_OSS_Get_Bucket_Res::UserBucket>() {
    return {"UserBucket",
            {
                F(GS2C_OSS_Get_Bucket_Res::UserBucket, operateId, 1, Required),
                F(GS2C_OSS_Get_Bucket_Res::UserBucket, gameId, 2, Optional),
                F(GS2C_OSS_Get_Bucket_Res::UserBucket, bucket, 3, Optional),
                F(GS2C_OSS_Get_Bucket_Res::UserBucket, objKey, 4, Optional),
                F(GS2C_OSS_Get_Bucket_Res::UserBucket, gold, 5, Optional),
                F(GS2C_OSS_Get_Bucket_Res::UserBucket, saveTime, 6, Optional),
                F(GS2C_OSS_Get_Bucket_Res::UserBucket, md5, 7, Optional),
                F(GS2C_OSS_Get_Bucket_Res::UserBucket, fname, 8, Optional),
            }};
}

// Absence of field 2 leaves userBuckets an empty list, so no buckets and no field look the same to
// a reader.
template <>
Row Describe<GS2C_OSS_Get_Bucket_Res>() {
    return {"GS2C_OSS_Get_Bucket_Res",
            {
                F(GS2C_OSS_Get_Bucket_Res, errorCode, 1, Required),
                F(GS2C_OSS_Get_Bucket_Res, userBuckets, 2, Repeated),
            }};
}

template <>
Row Describe<GS2C_OSS_Notify_End_Res>() {
    return {"GS2C_OSS_Notify_End_Res",
            {
                F(GS2C_OSS_Notify_End_Res, errorCode, 1, Required),
                F(GS2C_OSS_Notify_End_Res, operateId, 2, Required),
            }};
}

// bucket and objKey have the same numbers, 3 and 4, as in UserBucket, but number 2 is operateId
// here and gameId there.
template <>
Row Describe<GS2C_OSS_Put_Bucket_Res>() {
    return {"GS2C_OSS_Put_Bucket_Res",
            {
                F(GS2C_OSS_Put_Bucket_Res, errorCode, 1, Required),
                F(GS2C_OSS_Put_Bucket_Res, operateId, 2, Optional),
                F(GS2C_OSS_Put_Bucket_Res, bucket, 3, Optional),
                F(GS2C_OSS_Put_Bucket_Res, objKey, 4, Optional),
            }};
}

template <>
Row Describe<GS2C_Reconnection_Res>() {
    return {"GS2C_Reconnection_Res",
            {
                F(GS2C_Reconnection_Res, errorCode, 1, Required),
            }};
}

template <>
Row Describe<LS2C_Account_Bind_Res>() {
    return {"LS2C_Account_Bind_Res",
            {
                F(LS2C_Account_Bind_Res, errorCode, 1, Required),
            }};
}

template <>
Row Describe<LS2C_Account_Unbind_Res>() {
    return {"LS2C_Account_Unbind_Res",
            {
                F(LS2C_Account_Unbind_Res, errorCode, 1, Required),
            }};
}

template <>
Row Describe<LS2C_Channel_And_Version_Res>() {
    return {"LS2C_Channel_And_Version_Res",
            {
                F(LS2C_Channel_And_Version_Res, errorCode, 1, Required),
                F(LS2C_Channel_And_Version_Res, isEnforceUpgrade, 2, Optional),
                F(LS2C_Channel_And_Version_Res, versionDownload, 3, Optional),
            }};
}

// All three fields are required. versionNum is a text despite its name, so it starts unset and not
// at 0.
template <>
Row Describe<LS2C_Confirm_Server_Res>() {
    return {"LS2C_Confirm_Server_Res",
            {
                F(LS2C_Confirm_Server_Res, errorCode, 1, Required),
                F(LS2C_Confirm_Server_Res, serverID, 2, Required),
                F(LS2C_Confirm_Server_Res, versionNum, 3, Required),
            }};
}

template <>
Row Describe<LS2C_Create_Account_Res>() {
    return {"LS2C_Create_Account_Res",
            {
                F(LS2C_Create_Account_Res, errorCode, 1, Required),
            }};
}

// Number 2 is not in use, so Find(2) returns null. Fields 3 and 4 are Bytes and stay empty
// optionals when absent.
template <>
Row Describe<LS2C_Login_Challenge_Res>() {
    return {"LS2C_Login_Challenge_Res",
            {
                F(LS2C_Login_Challenge_Res, errorCode, 1, Required),
                F(LS2C_Login_Challenge_Res, salt, 3, Optional),
                F(LS2C_Login_Challenge_Res, b, 4, Optional),
            }};
}

// Number 3 is skipped: linkModelId, third in the list, has number 4. Every field is optional, so
// an element with no fields at all is a valid entry.
template <>
Row Describe<LS2C_Login_Game_Notify_Res::BulletinBoardInfo>() {
    return {"BulletinBoardInfo",
            {
                F(LS2C_Login_Game_Notify_Res::BulletinBoardInfo, title, 1, Optional),
                F(LS2C_Login_Game_Notify_Res::BulletinBoardInfo, content, 2, Optional),
                F(LS2C_Login_Game_Notify_Res::BulletinBoardInfo, linkModelId, 4, Optional),
                F(LS2C_Login_Game_Notify_Res::BulletinBoardInfo, type, 5, Optional),
                F(LS2C_Login_Game_Notify_Res::BulletinBoardInfo, linkUrl, 6, Optional),
            }};
}

template <>
Row Describe<LS2C_Login_Game_Notify_Res>() {
    return {"LS2C_Login_Game_Notify_Res",
            {
                F(LS2C_Login_Game_Notify_Res, errorCode, 1, Required),
                F(LS2C_Login_Game_Notify_Res, bulletins, 2, Repeated),
            }};
}

// port is the one optional field among required ones; an absent port reads as 0.
template <>
Row Describe<LS2C_Login_Proof_Res::LoginGameServer>() {
    return {"LoginGameServer",
            {
                F(LS2C_Login_Proof_Res::LoginGameServer, id, 1, Required),
                F(LS2C_Login_Proof_Res::LoginGameServer, name, 2, Required),
                F(LS2C_Login_Proof_Res::LoginGameServer, ip, 3, Required),
                F(LS2C_Login_Proof_Res::LoginGameServer, port, 4, Optional),
                F(LS2C_Login_Proof_Res::LoginGameServer, loginState, 5, Required),
                F(LS2C_Login_Proof_Res::LoginGameServer, recommendState, 6, Required),
            }};
}

// allGameList is the only repeated field and its elements are LoginGameServer records. accountID
// is an int64_t, as in C2LS_Confirm_Server_Req.
template <>
Row Describe<LS2C_Login_Proof_Res>() {
    return {"LS2C_Login_Proof_Res",
            {
                F(LS2C_Login_Proof_Res, errorCode, 1, Required),
                F(LS2C_Login_Proof_Res, m2, 2, Optional),
                F(LS2C_Login_Proof_Res, accountID, 3, Optional),
                F(LS2C_Login_Proof_Res, allGameList, 4, Repeated),
                F(LS2C_Login_Proof_Res, playerName, 5, Optional),
                F(LS2C_Login_Proof_Res, playerDegree, 6, Optional),
                F(LS2C_Login_Proof_Res, playerAvatar, 7, Optional),
            }};
}

// sessionId is required alongside errorCode and starts as the null string, while the optional
// texts from 3 to 8 start as the empty text.
template <>
Row Describe<LS2C_Verify_Session_Res>() {
    return {"LS2C_Verify_Session_Res",
            {
                F(LS2C_Verify_Session_Res, errorCode, 1, Required),
                F(LS2C_Verify_Session_Res, sessionId, 2, Required),
                F(LS2C_Verify_Session_Res, cuid, 3, Optional),
                F(LS2C_Verify_Session_Res, fPlayerId, 4, Optional),
                F(LS2C_Verify_Session_Res, fDeviceId, 5, Optional),
                F(LS2C_Verify_Session_Res, fTypeId, 6, Optional),
                F(LS2C_Verify_Session_Res, dTypeId, 7, Optional),
                F(LS2C_Verify_Session_Res, dPlayerId, 8, Optional),
                F(LS2C_Verify_Session_Res, bindFlag, 9, Optional),
            }};
}

// The first field is reasonCode, not errorCode, so ErrorCodeField returns null for this row and
// for Send_Player_Wealth. Callers must allow for that.
template <>
Row Describe<Send_Player_Role>() {
    return {"Send_Player_Role",
            {
                F(Send_Player_Role, reasonCode, 1, Required),
                F(Send_Player_Role, playerRole, 2, Required),
            }};
}

// roleWealth is required yet held in a std::optional, because an unset sub-message needs a state
// apart from one whose amounts are zero.
template <>
Row Describe<Send_Player_Wealth>() {
    return {"Send_Player_Wealth",
            {
                F(Send_Player_Wealth, reasonCode, 1, Required),
                F(Send_Player_Wealth, roleWealth, 2, Required),
            }};
}
#undef F

// Gives every row a factory of one common signature, so code that knows only a row can create the
// right type. The result is owned through Message, whose virtual destructor makes deletion through
// the base correct.
template <class T>
std::unique_ptr<Message> Make() {
    return std::make_unique<T>();
}

// Completes a Describe result into a table row, after checking the field order that the rest of
// the table promises.
template <class T>
MessageType RowOf(int32_t key) {
    Row row = Describe<T>();
    // Compares neighbours, so starting at 1 leaves lists of no or one field alone. The test is
    // strict: 3 then 6 passes, while 3 then 3 or 5 then 4 throws. A duplicate would otherwise hide
    // its second field from Find, which stops at the first match.
    for (size_t i = 1; i < row.fields.size(); ++i) {
        if (row.fields[i - 1].number >= row.fields[i].number)
            throw std::logic_error(std::string("fields out of order in ") + row.name);
    }
    // Only the field list is moved; the name is a pointer to a string literal and lives as long as
    // the program.
    return MessageType{row.name, std::type_index(typeid(T)), std::move(row.fields), &Make<T>, key};
}

// The pointer parameter is there just to deduce T... from the tuple type; it is never read, so the
// caller passes null and no message is constructed. The comma fold runs left to right, which makes
// each key equal to the type's position: Player_Role gets 0 and Send_Player_Wealth 49. Reordering
// AllMessageTypes therefore renumbers the keys.
template <class... T>
std::vector<MessageType> BuildRows(std::tuple<T...>*) {
    std::vector<MessageType> rows;
    rows.reserve(sizeof...(T));
    int32_t key = 0;
    (rows.push_back(RowOf<T>(key++)), ...);
    return rows;
}

// byType points into rows, so rows must not grow or be reordered once the map is filled. Moving a
// Table keeps the pointers good, since a moved vector hands over its storage; a copy would still
// point into the source.
struct Table {
    std::vector<MessageType> rows;
    std::unordered_map<std::type_index, const MessageType*> byType;
};

// Built on the first call and shared from then on. Initialization of a local static runs once even
// with concurrent callers, and the table is const afterwards. If RowOf throws, the exception
// reaches that caller and the next call tries again.
const Table& TheTable() {
    static const Table table = [] {
        Table t;
        t.rows = BuildRows(static_cast<AllMessageTypes*>(nullptr));
        // The loop variable has to be a reference: the map stores its address, and the address of
        // a copy would dangle after each pass. Filling starts only when rows is complete.
        for (const MessageType& row : t.rows)
            t.byType.emplace(row.type, &row);
        return t;
    }();
    return table;
}

}  // namespace

// Searches instead of indexing because numbers may have gaps. The pointer refers into this row's
// own list and is valid only as long as the row is; for table rows that is until the program's
// static objects are destroyed.
const FieldInfo* MessageType::Find(int32_t number) const {
    for (const FieldInfo& f : fields) {
        if (f.number == number) return &f;
    }
    return nullptr;
}

// Compares the text of the name, not a number, and returns null for requests, sub-messages and
// pushes that have no such field.
const FieldInfo* MessageType::ErrorCodeField() const {
    for (const FieldInfo& f : fields) {
        if (std::string_view(f.name) == "errorCode") return &f;
    }
    return nullptr;
}

// The index in the returned vector is the key, so a row can be reached from its key directly once
// the key is known to be in range.
const std::vector<MessageType>& AllMessageTypeRows() {
    return TheTable().rows;
}

// Matches the exact type only: the index of the base Message, or of a type outside
// AllMessageTypes, gives null. The returned pointer refers into the shared table, so the caller
// must not delete it.
const MessageType* FindMessageType(std::type_index type) {
    const auto& byType = TheTable().byType;
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

}  // namespace online::wy
