// The cloud-save road after game entry: keys, slot list, uploads allowed and refused, the SDK's
// upload result, deletions, and the key refresh.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "cloud/QZReceiver.h"
#include "wy.pb.h"

namespace nettest {
namespace {

class CloudSaveTest : public LoginTest {
protected:
    // Counts what the server has received since the test began, the login's own requests included,
    // so expected totals have to allow for those.
    size_t Count(uint16_t opcode) {
        size_t n = 0;
        for (const auto& r : server.Requests())
            n += r.opcode == opcode;
        return n;
    }
    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
};

TEST_F(CloudSaveTest, TheKeyReplyStoresTheKnownKeyTypesAndTheSlotListFinishesTheLogin) {
    ThirdPartyPlatform::useSDKLogin = true;  // the analytics events pass only then
    Login();
    ASSERT_EQ(Opcodes(), kWholeRoad);
    // Stops the test when either set of credentials is missing, because the next lines dereference
    // both. The two sets must not be mixed up: uploads use "id2" and downloads "secret1".
    ASSERT_TRUE(oss->UpLoadOssStru() && oss->DownLoadOssStru());
    EXPECT_EQ(oss->UpLoadOssStru()->accessKeyId, "id2");
    EXPECT_EQ(oss->UpLoadOssStru()->securityToken, "token2");
    EXPECT_EQ(oss->DownLoadOssStru()->accessKeySecret, "secret1");
    EXPECT_LT(oss->fromLastGetKeyTime, 10.0f) << "the key reply starts the refresh time again";
    ASSERT_EQ(oss->ScordDic().size(), 2u);
    const auto& slot = oss->ScordDic().at(11);
    EXPECT_EQ(slot.objKey, "u70001/0001");
    EXPECT_EQ(slot.bucketName, "saves-bucket");
    EXPECT_EQ(slot.gold, 1500);
    EXPECT_EQ(slot.name, "abc");
    EXPECT_TRUE(GameDefines::loginFinish);
    size_t events = 0;
    // Each listed slot reports its name and gold in one event, so the slot "abc" with 1500 gives
    // "ossgetbucket_abc_1500". Two slots must give exactly two events.
    for (const auto& c : online::TalkingDataGA::Calls())
        events += c.argument == "ossgetbucket_abc_1500" || c.argument == "ossgetbucket_def_20";
    EXPECT_EQ(events, 2u);
}

TEST_F(CloudSaveTest, ARefusedUploadIsDroppedSoTheNextSaveUploadsItsOwnData) {
    Login();
    // Holds the answer for the first save only, a refusal. The second save finds no prepared code
    // and is accepted.
    peer.putCodes = {10001};
    online::ZandelData::SaveDataToOss(Bytes("first"), "u70001/0001", 10, "t1", "slot1");
    Settle();
    EXPECT_TRUE(uploads.empty());
    // A refused save left waiting would be taken for the next accepted one, and "first" would be
    // uploaded under the second save's permission.
    EXPECT_EQ(online::ZandelData::PendingUploads(), 0u);

    online::ZandelData::SaveDataToOss(Bytes("second"), "u70001/0002", 20, "t2", "slot2");
    Settle();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].data, Bytes("second"));
    EXPECT_EQ(uploads[0].objKey, "u70001/0002");
    EXPECT_EQ(uploads[0].credentials.accessKeyId, "id2");
    // Both saves sent a request with this opcode; the values below are those of the first, refused
    // one.
    const auto put = RequestOf<::wy::C2GS_OSS_Put_Bucket_Req>(8193);
    EXPECT_EQ(put.fname(), "slot1");
    EXPECT_EQ(put.gold(), 10);

    // The fake SDK reports the upload; the result goes to the server.
    auto& receiver = rig.Scene().CreateObject("SDK").AddComponent<online::QZReceiver>();
    // The three parts are the result, the operation's id and the MD5 text. The id is taken from
    // the recorded upload, so the server can match the result to the permission it gave.
    receiver.QZ_SaveScordCallBack(
        tfw::String::FromUtf8("1|" + std::to_string(uploads[0].operateId) + "|abcd"));
    Settle();
    const auto result = RequestOf<::wy::C2GS_OSS_Notify_End_Req>(8197);
    EXPECT_EQ(result.operateid(), uploads[0].operateId);
    EXPECT_EQ(result.result(), 1);
    EXPECT_EQ(result.md5(), "abcd");
}

// Both saves start before any answer arrives, so two sets of data wait together. A single shared
// place for them would upload "b" twice.
TEST_F(CloudSaveTest, TwoSavesInFlightEachUploadTheirOwnData) {
    Login();
    peer.putCodes = {10000, 10000};
    online::ZandelData::SaveDataToOss(Bytes("a"), "u/0001", 1, "t", "s1");
    online::ZandelData::SaveDataToOss(Bytes("b"), "u/0002", 2, "t", "s2");
    Settle();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].data, Bytes("a"));
    EXPECT_EQ(uploads[1].data, Bytes("b"));
}

TEST_F(CloudSaveTest, ADeletionRemovesOnlyASaveFileInsideTheSavesFolder) {
    const auto saves = folder.Path() / "saves";
    std::filesystem::create_directories(saves);
    auto write = [](const std::filesystem::path& p) { std::ofstream(p) << "x"; };
    write(saves / "0001");
    // No slot names this file, so it has to survive all the deletions.
    write(saves / "0002");
    write(folder.Path() / "0003");
    write(saves / "notes.txt");
    // Only the first key ends in a save file's name directly below its prefix. The second would
    // lead from the saves folder up to "0003", and the last two name no file at all.
    peer.slots = {{1, "u70001/0001", "a", 1},
                  {2, "u70001/../0003", "b", 1},
                  {3, "u70001/notes.txt", "c", 1},
                  {4, "..", "d", 1},
                  {5, "", "e", 1}};
    Login();
    ASSERT_EQ(oss->ScordDic().size(), 5u);
    // 77 is not in the slot list, yet its request is sent too, which makes six requests for five
    // slots.
    for (int32_t id : {1, 2, 3, 4, 5, 77})
        online::NetSender::Instance().RequestDelScord(id);
    Settle();
    EXPECT_EQ(Count(8195), 6u);
    EXPECT_FALSE(std::filesystem::exists(saves / "0001"));
    EXPECT_TRUE(std::filesystem::exists(saves / "0002"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "0003")) << "a path out of the folder";
    EXPECT_TRUE(std::filesystem::exists(saves / "notes.txt")) << "not a save file's name";
    // The slots leave the list even where no local file was removed.
    EXPECT_TRUE(oss->ScordDic().empty());
}

TEST_F(CloudSaveTest, TheKeyRefreshAsksOnceAtATimeAndOnlyInTheGame) {
    // Set before Login so that the login's own key request stays unanswered as well.
    server.SetReply(8196, [](const LoopbackGameServer::Request&) { return nullptr; });  // never answers
    Login();
    ASSERT_EQ(Count(8196), 1u);
    // Puts the timer at its limit, so the refresh is due on the next step without waiting out the
    // whole interval.
    oss->fromLastGetKeyTime = online::OssManager::keyFreshTime;
    for (int i = 0; i < 5; ++i)
        Step();
    // One request is the login's and one the refresh's; the four further steps add none while that
    // one is open.
    EXPECT_EQ(Count(8196), 2u) << "one outstanding request, not one a second";

    net->Disconnect();
    oss->fromLastGetKeyTime = online::OssManager::keyFreshTime;
    for (int i = 0; i < 5; ++i)
        rig.Frames(1);
    // The disconnect has to forget the open request. Its answer can no longer come, and a request
    // still marked as open would block later refreshes.
    EXPECT_FALSE(oss->KeyRequestPending());
    EXPECT_EQ(net->PendingSendCount(), 0u) << "nothing queued while disconnected";
}

}  // namespace
}  // namespace nettest
