// The dispatch table: what it is built from and how it refuses bad marks, decoding and handing
// packets on, and the sequenced requests, whose answers are released in request order, one per
// fixed step, also when the server answers out of order; and the re-sending of waiting requests.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "net/PacketOpcode.h"
#include "net/messages/MySerialize1.h"

namespace {

using namespace nettest;
using online::Packet;
using online::PacketManager;
using namespace online::wy;

TEST_F(NetTest, TheDefaultTablesMatchTheServersOpcodes) {
    PacketManager& pm = PacketManager::Instance();
    // The manager is a single shared instance, so the table is built here from the real receiver
    // and sender, whatever a test put into it before.
    pm.Rebuild(online::NetReceiver::Instance(), online::NetSender::Instance());

    std::set<int32_t> responses, requests;
    for (const auto& [opcode, types] : ServerOpcodes()) {
        // An opcode may lack a request, so the two sets are collected apart. The checks below run
        // for every opcode in the list, so each needs a response type and a handler.
        if (types.response) responses.insert(opcode);
        if (types.request) requests.insert(opcode);
        // Each response opcode is decoded as the type the server sends.
        auto type = pm.MessageTypeOf(opcode);
        ASSERT_TRUE(type) << opcode;
        EXPECT_STREQ(FindMessageType(*type)->name, types.response) << opcode;
        ASSERT_TRUE(pm.Item(opcode)) << "a handler for " << opcode;
    }
    // Every server opcode was found above; equal counts now show the reverse, that no handler
    // exists for an opcode the server does not send.
    EXPECT_EQ(pm.Handlers().size(), 22u);
    EXPECT_EQ(responses.size(), 22u);

    std::set<int32_t> marked;
    for (const auto& method : online::NetSender::Instance().PacketRequestMethods()) {
        for (const auto& mark : method.marks)
            marked.insert(mark.PacketOpcodeID);
    }
    requests.erase(4103);  // the heartbeat's builder carries no mark
    // Comparing whole sets catches both a request the server does not know and a server request
    // that no builder is marked for.
    EXPECT_EQ(marked, requests);
    EXPECT_EQ(marked.size(), 16u);
    for (int32_t opcode : marked)
        EXPECT_EQ(pm.IsSequenced(opcode), opcode == 4097 || opcode == 4098) << opcode;

    for (const MessageType& type : MySerialize1::Types())
        EXPECT_EQ(pm.GetSerializerType(type.type), &PacketManager::MySerialize1Type()) << type.name;
    EXPECT_EQ(pm.GetSerializerType(typeid(int)), nullptr);
    // An unknown opcode is an error for Item, while OpcodeName falls back to the number as text.
    EXPECT_THROW(pm.Item(4101), tfw::KeyNotFoundException);
    EXPECT_EQ(online::OpcodeName(4101), "4101");
    EXPECT_EQ(online::OpcodeName(24582), "CHANNEL_AND_VERSION_RES");
}

// Stands in for both the handler class and the request class, returning whatever lists a test puts
// in. Its FullName supplies the "Marks." prefix in the expected error messages.
class Marks : public online::IPacketHandlerClass, public online::IPacketRequestClass {
public:
    std::vector<online::PacketHandlerMethod> handlers;
    std::vector<online::PacketRequestMethod> requests;
    std::string FullName() const override { return "Marks"; }
    std::vector<online::PacketHandlerMethod> PacketHandlerMethods() override { return handlers; }
    std::vector<online::PacketRequestMethod> PacketRequestMethods() const override { return requests; }
};

// Each case breaks one rule, and the message must name the method that could not be added. For a
// duplicate that is the later one in the list, Second or B, since the first was already accepted.
TEST_F(NetTest, MarksThatCannotBothStandAreRefused) {
    PacketManager& pm = PacketManager::Instance();
    auto handler = [](Packet&) {};
    const auto heartbeat = online::PacketHandlerAttribute::Of<GS2C_Heartbeat_Res>(4103);
    const struct {
        const char* what;
        std::vector<online::PacketHandlerMethod> handlers;
        std::vector<online::PacketRequestMethod> requests;
        const char* message;
    } cases[] = {
        {"two handlers of one opcode",
         {{"First", {heartbeat}, handler}, {"Second", {heartbeat}, handler}},
         {},
         "Unable to register PacketHandler Marks.Second.\nAn item with the same key has already been added."},
        {"one method marked twice with one opcode",
         {{"Twice", {heartbeat, heartbeat}, handler}},
         {},
         "Unable to register PacketHandler Marks.Twice.\nAn item with the same key has already been added."},
        {"a method that takes no packet",
         {{"NoShape", {heartbeat}, nullptr}},
         {},
         "Unable to register PacketHandler Marks.NoShape.\nthe method does not take a packet"},
        {"two sequenced requests of one opcode",
         {},
         {{"A", {{4097, true, true}}}, {"B", {{4097, true, true}}}},
         "Unable to register sequence packet Marks.B.\nAn item with the same key has already been added."},
    };
    for (const auto& c : cases) {
        Marks marks;
        marks.handlers = c.handlers;
        marks.requests = c.requests;
        // The exception is caught by hand because its exact text is compared, and a case that
        // builds without error is reported by its description.
        try {
            pm.Rebuild(marks, marks);
            ADD_FAILURE() << c.what << ": built";
        } catch (const tfw::Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
    }
    // Unsequenced marks of one opcode are no conflict; neither is a handler's first entry kept.
    Marks fine;
    // The marks differ from the refused pair only in their last value, which makes a request
    // sequenced.
    fine.requests = {{"A", {{4097, true, false}}}, {"B", {{4097, true, false}}}};
    fine.handlers = {{"Only", {online::PacketHandlerAttribute(4100)}, handler}};
    EXPECT_NO_THROW(pm.Rebuild(fine, fine));
    // An earlier case had marked 4097 as sequenced before it failed, so this also shows that
    // nothing of a refused build is left in the new table.
    EXPECT_FALSE(pm.IsSequenced(4097));
    EXPECT_FALSE(pm.MessageTypeOf(4100)) << "a mark without a type";
    // Parsing looks up the type in the manager's table; with none stored for 4100, the bytes are
    // not decoded and the result is null.
    EXPECT_EQ(Packet::Parse(4100, std::vector<uint8_t>{0x08, 0x01}), nullptr);
}

TEST_F(NetTest, DecodingAndHandingPacketsOn) {
    PacketManager& pm = PacketManager::Instance();
    // 08 is the tag of field 1 as a varint, and 90 4e is 16 + 78 * 128 = 10000. The refused bytes
    // below differ by one and give 10001, the code that gets logged.
    const auto ok = Hex("08904e");
    auto packet = pm.HandlePacketStream(4103, ok);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->As<GS2C_Heartbeat_Res>()->errorCode, 10000);
    EXPECT_EQ(Lines("ErrorCode:"), 0u);
    const auto refused = Hex("08914e");
    pm.HandlePacketStream(4102, refused);
    EXPECT_EQ(Lines("[Warning]  ErrorCode:10001 In Opcode:GS2C_RECONNECT_RES"), 1u);
    EXPECT_EQ(pm.HandlePacketStream(4101, ok), nullptr) << "no type for the opcode";
    // A tag of 0 means field number 0, which protobuf does not allow, so decoding throws instead
    // of returning null as for an opcode without a type.
    const auto bad = Hex("00");
    EXPECT_THROW(pm.HandlePacketStream(4103, bad), ProtoException);

    // Handing on: remembered by type, then the handler; the heartbeat is not logged.
    pm.HandlePacket(packet);
    EXPECT_EQ(receiver.Opcodes(), std::vector<int32_t>{4103});
    EXPECT_EQ(Lines("Handle Packet: "), 0u);
    EXPECT_TRUE(online::GameDataManager::GetServerData<GS2C_Heartbeat_Res>());
    pm.HandlePacket(Packet::Make(8197, GS2C_OSS_Notify_End_Res()));
    EXPECT_EQ(Lines("Handle Packet: GS2C_OSS_NOTIFY_End_RES"), 1u);
    EXPECT_TRUE(online::GameDataManager::GetServerData<GS2C_OSS_Notify_End_Res>());
    // A null packet is accepted and ignored; the count at the end of the test includes no call for
    // it.
    pm.HandlePacket(nullptr);

    // No entry at all, and an entry without a handler.
    pm.HandlePacket(Packet::Make(4101, GS2C_Heartbeat_Res()));
    EXPECT_EQ(Lines("Do you forget add [PacketHandlerAttribute(id)], and the id is 4101"), 1u);
    // Registering a null handler still creates an entry. A packet for 4105 is therefore dropped
    // without the "forget" message that 4101, with no entry, has just caused.
    pm.Register(4105, nullptr);
    pm.HandlePacket(Packet::Make(4105, GS2C_Heartbeat_Res()));
    EXPECT_EQ(Lines("and the id is 4105"), 0u);
    // Register keeps a handler that is there.
    bool replaced = false;
    pm.Register(4103, [&](Packet&) { replaced = true; });
    pm.HandlePacket(packet);
    EXPECT_FALSE(replaced);
    // The three are the heartbeat, 8197 and the heartbeat again; the null packet and opcodes 4101
    // and 4105 reached no handler.
    EXPECT_EQ(receiver.handled.size(), 3u);
}

// Builds a response carrying a code that tells one answer from another. Any opcode except 4097
// gets the enter-game type, so call it only with the two sequenced opcodes.
std::shared_ptr<Packet> Answer(int32_t opcode, int32_t code) {
    if (opcode == 4097) {
        GS2C_Create_Player_Res m;
        m.errorCode = code;
        return Packet::Make(opcode, m);
    }
    GS2C_Enter_Game_Res m;
    m.errorCode = code;
    return Packet::Make(opcode, m);
}

TEST_F(NetTest, SequencedAnswersAreReleasedInRequestOrderOnePerUpdate) {
    PacketManager& pm = PacketManager::Instance();
    auto create = Packet::Make(4097, C2GS_Create_Player_Req());
    auto enter = Packet::Make(4098, C2GS_Enter_Game_Req());
    pm.RequestPacket(create);
    pm.RequestPacket(enter);
    pm.RequestPacket(create);                                    // the same object once
    pm.RequestPacket(Packet::Make(4103, C2GS_Heartbeat_Req()));  // not sequenced
    ASSERT_EQ(pm.RequestQueue().size(), 2u);

    // The answers arrive in the reverse of the request order, so neither may be handled on
    // arrival: both are held until Update looks at the oldest request.
    pm.ReceivePacket(Answer(4098, 1));
    pm.ReceivePacket(Answer(4097, 2));
    pm.ReceivePacket(Packet::Make(4103, GS2C_Heartbeat_Res()));  // handled at once
    EXPECT_EQ(receiver.Opcodes(), std::vector<int32_t>{4103});
    EXPECT_EQ(pm.ReceivedPackets().size(), 2u);

    // The oldest request is the create, so its answer goes first although it arrived second. One
    // release per call leaves the enter answer for the next Update, and a third finds nothing to
    // do.
    pm.Update();
    EXPECT_EQ(receiver.Opcodes(), (std::vector<int32_t>{4103, 4097}));
    pm.Update();
    EXPECT_EQ(receiver.Opcodes(), (std::vector<int32_t>{4103, 4097, 4098}));
    pm.Update();
    EXPECT_EQ(receiver.handled.size(), 3u);

    // An answer with no request waiting is held for the next request of its opcode; meanwhile the
    // oldest request waits, logged at each update.
    pm.ReceivePacket(Answer(4098, 3));
    // The same object can be queued again because its earlier request was answered and has left
    // the queue.
    pm.RequestPacket(create);
    pm.RequestPacket(enter);
    pm.Update();
    // The enter answer is already held, but the create request stands in front of it, so nothing
    // may be released yet.
    EXPECT_EQ(receiver.handled.size(), 3u);
    EXPECT_EQ(Lines("Handle the first packet which in the temporary cache list? GS2C_CREATE_ROLE_RES"), 1u);
    pm.ReceivePacket(Answer(4097, 4));
    pm.Update();
    pm.Update();
    ASSERT_EQ(receiver.Opcodes(), (std::vector<int32_t>{4103, 4097, 4098, 4097, 4098}));
    EXPECT_EQ(receiver.handled[3].As<GS2C_Create_Player_Res>()->errorCode, 4);
    // Code 3 arrived before its request was made, which shows that the held answer was used and
    // not lost.
    EXPECT_EQ(receiver.handled[4].As<GS2C_Enter_Game_Res>()->errorCode, 3);
    EXPECT_TRUE(pm.RequestQueue().empty());
    EXPECT_TRUE(pm.ReceivedPackets().empty());
}

TEST_F(NetTest, UnaskedAnswersAreHeldOnePerOpcodeTheNewestReplacingTheOld) {
    PacketManager& pm = PacketManager::Instance();
    // As gives null for a packet of another type, so the lambda tries the create type first and
    // then takes the packet as an enter answer.
    auto code = [](const Packet& p) {
        if (auto m = p.As<GS2C_Create_Player_Res>()) return m->errorCode;
        return p.As<GS2C_Enter_Game_Res>()->errorCode;
    };
    // A server that answers without end holds one answer per opcode.
    for (int32_t i = 1; i <= 50; ++i) {
        pm.ReceivePacket(Answer(4098, i));
        pm.ReceivePacket(Answer(4097, 100 + i));
    }
    // No request is waiting, so each new answer replaces the held one of its opcode: after 50
    // rounds only the codes 50 and 150 remain.
    ASSERT_EQ(pm.ReceivedPackets().size(), 2u);
    EXPECT_EQ(code(*pm.ReceivedPackets()[0]), 50);
    EXPECT_EQ(code(*pm.ReceivedPackets()[1]), 150);

    // Answers to waiting requests all stay, in arrival order, with one more for a later request.
    auto create = Packet::Make(4097, C2GS_Create_Player_Req());
    // A second object of the same opcode counts as a request of its own; only the very same object
    // is refused while it waits.
    auto again = Packet::Make(4097, C2GS_Create_Player_Req());
    pm.RequestPacket(create);
    pm.RequestPacket(again);
    pm.ReceivePacket(Answer(4097, 201));
    pm.ReceivePacket(Answer(4097, 202));
    // With two requests waiting, up to three answers of 4097 are held: 150 and 201 for the
    // requests and 202 as the spare. 203 then replaces 202, so the later request gets 203.
    pm.ReceivePacket(Answer(4097, 203));
    pm.Update();
    pm.Update();
    pm.RequestPacket(create);
    pm.Update();
    ASSERT_EQ(receiver.handled.size(), 3u);
    EXPECT_EQ(code(receiver.handled[0]), 150);
    EXPECT_EQ(code(receiver.handled[1]), 201);
    EXPECT_EQ(code(receiver.handled[2]), 203);
    ASSERT_EQ(pm.ReceivedPackets().size(), 1u);
    // The enter answer from the first loop is still there, as no request for 4098 was ever made.
    EXPECT_EQ(code(*pm.ReceivedPackets()[0]), 50);
}

TEST_F(NetTest, AnswersOutOfOrderFromTheServerAreHandledInRequestOrder) {
    Connect();
    // Holding the replies lets both requests reach the server before it answers, so that the
    // release can turn their order round.
    server.HoldReplies(true);
    net->Send(Packet::Make(4097, C2GS_Create_Player_Req()));
    net->Send(Packet::Make(4098, C2GS_Enter_Game_Req()));
    Step();
    ASSERT_TRUE(server.WaitForRequests(2));
    server.ReleaseHeld(/*reversed=*/true);
    // Both frames must have arrived before the step, or it might read only one of them and the
    // counts below would depend on timing.
    WaitArrived(18);
    Step();  // both read and held; the create answer released after the receive and send steps
    EXPECT_EQ(receiver.Opcodes(), std::vector<int32_t>{4097});
    // The enter answer came first but has to wait for the next step, as one step releases one
    // answer.
    EXPECT_EQ(PacketManager::Instance().ReceivedPackets().size(), 1u);
    Step();
    EXPECT_EQ(receiver.Opcodes(), (std::vector<int32_t>{4097, 4098}));
}

TEST_F(NetTest, WaitingRequestsAreSentAgainButNeverQueuedTwice) {
    PacketManager& pm = PacketManager::Instance();
    // Without automatic replies the request stays unanswered, so it can be sent again; the answers
    // are pushed by hand further down.
    server.SetAutoReply(false);
    C2GS_Create_Player_Req role;
    // A field with a value gives the request a body, so comparing the two sent bodies later means
    // something.
    role.roleName = "hero";
    auto create = Packet::Make(4097, role);
    // Sending puts a sequenced packet in two places, the send queue and the queue of requests
    // awaiting an answer. The checks below follow both counts separately.
    net->Send(create);  // not connected: it waits in the send queue
    ASSERT_EQ(net->PendingSendCount(), 1u);
    ASSERT_EQ(pm.RequestQueue().size(), 1u);

    pm.SendCacheRequestQueue();
    EXPECT_EQ(net->PendingSendCount(), 1u) << "still queued: not sent a second time";
    EXPECT_EQ(pm.RequestQueue().size(), 1u) << "and still awaiting its answer";

    Connect();
    Step();
    ASSERT_TRUE(server.WaitForRequests(1));
    // Waits a short while for a second request that must not come: the earlier call to send again
    // found the packet still queued and added nothing.
    EXPECT_FALSE(server.WaitForRequests(2, 0.3));

    // Once sent, it is sent again, and still awaited once.
    pm.SendCacheRequestQueue();
    // The packet has left the send queue, so this time it is queued again, while its single entry
    // among the awaited requests stays as it was.
    EXPECT_EQ(net->PendingSendCount(), 1u);
    EXPECT_EQ(pm.RequestQueue().size(), 1u);
    Step();
    ASSERT_TRUE(server.WaitForRequests(2));
    auto requests = server.Requests();
    EXPECT_EQ(requests[1].opcode, 4097);
    EXPECT_EQ(ToHex(requests[1].body), ToHex(requests[0].body));

    // The first answer answers it; a second stays held.
    GS2C_Create_Player_Res first, second;
    // Different codes show which of the two answers was handled.
    first.errorCode = 10000;
    second.errorCode = 10001;
    server.PushFrame(4097, Encode(first));
    server.PushFrame(4097, Encode(second));
    // Waits for both frames, so that the one step below reads both answers but releases only the
    // first.
    WaitArrived(9 + 9);
    Step();
    ASSERT_EQ(receiver.Opcodes(), std::vector<int32_t>{4097});
    EXPECT_EQ(receiver.handled[0].As<GS2C_Create_Player_Res>()->errorCode, 10000);
    // One request was awaited although it was sent twice, so the second answer finds no request
    // left and is kept for a later one.
    EXPECT_EQ(pm.ReceivedPackets().size(), 1u);
    EXPECT_TRUE(pm.RequestQueue().empty());
}

}  // namespace
