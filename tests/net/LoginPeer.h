#pragma once
// The login server's side of the login road, played on a loopback game server: the version
// check, the session, the SRP-6 challenge and proof (the local game server's verifier, with
// OpenSSL's numbers, independent of the client's), the bulletin push, the server confirmation and the game entry.
// Each step's reply code and the interesting fields can be changed before the login starts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackGameServer.h"
#include "wy.pb.h"

namespace nettest {

class LoginPeer {
public:
    // The replies' codes, by opcode.
    int32_t versionCode = 10000;
    bool enforceUpgrade = false;
    std::string downloadUrl = "https://example.invalid/arcade.apk";
    int32_t sessionCode = 10000;
    std::string cuid = "ab12";
    // The verify-session reply's account fields.
    int32_t bindFlag = 1;
    std::string replySessionId = "s-1", fPlayerId, dPlayerId, dTypeId;
    int32_t challengeCode = 10000;
    int32_t proofCode = 10000;
    /// How the server proof is sent: as computed, with a leading zero byte, or with a flipped bit.
    enum class ProofForm { AsComputed, LeadingZero, Flipped } proofForm = ProofForm::AsComputed;
    int64_t accountId = 70001;
    int32_t noticeCode = 10000;
    int32_t noticeCount = 1;
    int32_t confirmCode = 10000;
    int32_t enterCode = 10000;
    bool firstLogin = false;
    int64_t roleId = 90009;
    /// The role that entered the game; a reconnection is accepted only for it, so a role id
    /// alone, from a peer that never entered, takes over nothing.
    int64_t enteredRole = 0;
    /// The cloud saves: the slots the server lists, and the answers to upload requests in turn
    /// (10000 allows; once the list is used up every request is allowed).
    struct Slot {
        int32_t operateId;
        std::string objKey, fname;
        int64_t gold;
    };
    std::vector<Slot> slots = {{11, "u70001/0001", "abc", 1500}, {12, "u70001/0002", "def", 20}};
    std::vector<int32_t> putCodes;
    int32_t nextOperateId = 100;
    /// The password key the server derives the passwords with.
    std::string sandKey;

    /// The premaster secret's minimal bytes, once a proof has been checked.
    std::vector<uint8_t> session;
    /// The client's proof matched.
    bool clientProofOk = false;

    void Install(LoopbackGameServer& server) {
        using Req = LoopbackGameServer::Request;
        server.SetReply(24582, [this](const Req&) {
            auto r = std::make_unique<::wy::LS2C_Channel_And_Version_Res>();
            r->set_errorcode(versionCode);
            r->set_isenforceupgrade(enforceUpgrade);
            r->set_versiondownload(downloadUrl);
            return r;
        });
        server.SetReply(24583, [this](const Req&) {
            auto r = std::make_unique<::wy::LS2C_Verify_Session_Res>();
            r->set_errorcode(sessionCode);
            r->set_sessionid(replySessionId);
            r->set_cuid(cuid);
            r->set_bindflag(bindFlag);
            r->set_fplayerid(fPlayerId);
            r->set_dplayerid(dPlayerId);
            r->set_dtypeid(dTypeId);
            return r;
        });
        server.SetReply(24577, [this](const Req& q) { return Challenge(q); });
        server.SetReply(24578, [this, &server](const Req& q) { return Proof(q, server); });
        server.SetFollowUp(24578, 24584, [this](const Req&) -> std::unique_ptr<google::protobuf::Message> {
            if (proofCode != 10000 || !clientProofOk) return nullptr;
            auto r = std::make_unique<::wy::LS2C_Login_Game_Notify_Res>();
            r->set_errorcode(noticeCode);
            for (int32_t i = 0; i < noticeCount; ++i) {
                auto* b = r->add_bulletins();
                b->set_title("Notice " + std::to_string(i));
                b->set_content("Opening hours changed");
                b->set_linkmodelid(5);
                b->set_linkurl("https://example.invalid/news");
            }
            return r;
        });
        server.SetReply(24579, [this](const Req& q) {
            auto r = std::make_unique<::wy::LS2C_Confirm_Server_Res>();
            r->set_errorcode(confirmCode);
            r->set_serverid(dynamic_cast<const ::wy::C2LS_Confirm_Server_Req&>(*q.message).serverid());
            r->set_versionnum("1.0.0");
            return r;
        });
        server.SetReply(4102, [this](const Req& q) {
            auto r = std::make_unique<::wy::GS2C_Reconnection_Res>();
            const auto& req = dynamic_cast<const ::wy::C2GS_Reconnection_Req&>(*q.message);
            r->set_errorcode(enteredRole != 0 && req.roleid() == enteredRole ? 10000 : 10002);
            return r;
        });
        server.SetReply(8196, [](const Req&) {
            auto r = std::make_unique<::wy::GS2C_OSS_Get_Bucket_Key_Res>();
            r->set_errorcode(10000);
            for (int32_t type : {1, 2, 3}) {
                auto* k = r->add_userbucketkeys();
                k->set_keytype(type);
                k->set_accesskeyid("id" + std::to_string(type));
                k->set_accesskeysecret("secret" + std::to_string(type));
                k->set_securitytoken("token" + std::to_string(type));
            }
            return r;
        });
        server.SetReply(8194, [this](const Req&) {
            auto r = std::make_unique<::wy::GS2C_OSS_Get_Bucket_Res>();
            r->set_errorcode(10000);
            for (const Slot& s : slots) {
                auto* b = r->add_userbuckets();
                b->set_operateid(s.operateId);
                b->set_bucket("saves-bucket");
                b->set_objkey(s.objKey);
                b->set_fname(s.fname);
                b->set_gold(s.gold);
                b->set_savetime("2025-01-01");
                b->set_md5("00ff");
            }
            return r;
        });
        server.SetReply(8193, [this](const Req& q) {
            const auto& req = dynamic_cast<const ::wy::C2GS_OSS_Put_Bucket_Req&>(*q.message);
            auto r = std::make_unique<::wy::GS2C_OSS_Put_Bucket_Res>();
            const int32_t code = putCodes.empty() ? 10000 : putCodes.front();
            if (!putCodes.empty()) putCodes.erase(putCodes.begin());
            r->set_errorcode(code);
            r->set_operateid(nextOperateId++);
            r->set_bucket("saves-bucket");
            r->set_objkey(req.objkey());
            return r;
        });
        server.SetReply(8195, [](const Req& q) {
            auto r = std::make_unique<::wy::GS2C_OSS_Del_Bucket_Res>();
            r->set_errorcode(10000);
            r->set_operateid(dynamic_cast<const ::wy::C2GS_OSS_Del_Bucket_Req&>(*q.message).operateid());
            return r;
        });
        server.SetReply(4098, [this](const Req&) {
            if (enterCode == 10000 && !firstLogin) enteredRole = roleId;
            auto r = std::make_unique<::wy::GS2C_Enter_Game_Res>();
            r->set_errorcode(enterCode);
            r->set_isfirst(firstLogin);
            auto* role = r->mutable_playerrole();
            role->set_roleid(roleId);
            role->set_rolename("Mira");
            role->set_roleavatar("a1");
            role->set_rolegender(1);
            role->set_currtime(1735689600);
            return r;
        });
    }

    /// The password both sides derive from the device id.
    static std::string Md5Hex(const std::string& text) { return gameserver::Md5Hex(text); }
    static std::string Password(const std::string& deviceId, const std::string& key) {
        return gameserver::LoginPassword(deviceId, key);
    }

private:
    std::unique_ptr<google::protobuf::Message> Challenge(const LoopbackGameServer::Request& q) {
        auto r = std::make_unique<::wy::LS2C_Login_Challenge_Res>();
        r->set_errorcode(challengeCode);
        if (challengeCode != 10000) return r;
        const auto& req = dynamic_cast<const ::wy::C2LS_Login_Challenge_Req&>(*q.message);
        // A fixed salt and secret: the exchange repeats from run to run.
        srp_ = std::make_unique<gameserver::SrpServer>(
            Password(req.deviceuniqueid(), sandKey), gameserver::Bytes{0x5a, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07},
            *gameserver::FromHex("6d3f1e2a9b8c7d6e5f4a3b2c1d0e0f1a2b3c4d5e6f708192a3b4c5d6e7f80911"));
        const auto salt = srp_->Salt();
        r->set_salt(std::string(salt.begin(), salt.end()));
        const auto bb = srp_->PublicB();
        r->set_b(std::string(bb.begin(), bb.end()));
        return r;
    }

    std::unique_ptr<google::protobuf::Message> Proof(const LoopbackGameServer::Request& q,
                                                     LoopbackGameServer& server) {
        auto r = std::make_unique<::wy::LS2C_Login_Proof_Res>();
        const auto& req = dynamic_cast<const ::wy::C2LS_Login_Proof_Req&>(*q.message);
        std::optional<gameserver::SrpServer::Proof> proof;
        if (srp_) proof = srp_->Verify({req.a().begin(), req.a().end()}, {req.m1().begin(), req.m1().end()});
        clientProofOk = proof.has_value();
        if (!clientProofOk) {
            r->set_errorcode(10004);
            return r;
        }
        session = proof->session;
        server.SetSessionFromReply(proof->session);
        r->set_errorcode(proofCode);
        std::vector<uint8_t> m2b = proof->m2;
        if (proofForm == ProofForm::LeadingZero) m2b.insert(m2b.begin(), 0);
        if (proofForm == ProofForm::Flipped) m2b.back() ^= 1;
        r->set_m2(std::string(m2b.begin(), m2b.end()));
        r->set_accountid(accountId);
        r->set_playername("Mira");
        r->set_playerdegree(3);
        r->set_playeravatar("a1");
        return r;
    }

    std::unique_ptr<gameserver::SrpServer> srp_;
};

}  // namespace nettest
