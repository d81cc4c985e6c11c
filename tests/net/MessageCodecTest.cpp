// The client's own codec: the byte examples of the protocol, a round trip of every message type
// through protobuf's independent encoder, the read rules (merge, concatenation, skipping, order)
// and the bodies it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include <google/protobuf/descriptor.h>

#include "LoopbackGameServer.h"
#include "NetTestSupport.h"
#include "net/messages/MySerialize1.h"
#include "net/messages/WyMessages.h"
#include "wy.pb.h"

namespace {

using namespace online::wy;
using nettest::Decode;
using nettest::Encode;
using nettest::Hex;
using nettest::ToHex;

// Each message is encoded and compared with its bytes as hex text, so a mismatch prints both
// strings. A few are then decoded again, to show that whatever was left out comes back as its
// start value.
TEST(MessageCodec, ByteExamplesOfTheProtocol) {
    GS2C_Heartbeat_Res heartbeat;
    heartbeat.errorCode = 10000;
    C2GS_OSS_Get_Bucket_Key_Req key2, keyMinus1, key0;
    key2.keyType = 2;
    // A negative int32 is widened to 64 bits before it is written. A varint carries seven bits per
    // byte, so the 64 one-bits of -1 need nine bytes of ff and a last 01.
    keyMinus1.keyType = -1;
    Role_Wealth wealth;
    wealth.gold = 1.5;
    C2GS_Enter_Game_Req enter;
    // Id 0 is left out of the first node: its ten bytes (0a) are the tag 12, the length 08 and
    // eight characters. The second node writes 0801 as well, and its shorter version brings it to
    // eleven (0b).
    for (auto [id, version] : {std::pair{0, "1.0.0.10"}, {1, "1.0.0.1"}, {2, "0"}}) {
        auto& node = enter.nodeList.emplace_back();
        node.nodeId = id;
        node.version = version;
    }
    // A null text and an empty one differ on the wire. The unset roleName stays null and writes
    // nothing, while String::Empty() writes its tag and a length of zero, 0a00.
    C2GS_Check_Player_Name_Req unsetName, emptyName;
    emptyName.roleName = String::Empty();
    C2GS_OSS_Put_Bucket_Req emptyOptional;  // optional texts empty, numbers 0
    GS2C_Enter_Game_Res entered;
    entered.errorCode = 10000;
    // The outcome is that of a comparison with 0: NaN is unequal to it and is written, while -0.0
    // equals it and is dropped, so the sign of a zero does not survive the trip.
    Role_Wealth nan, negativeZero;
    nan.gold = std::numeric_limits<double>::quiet_NaN();
    negativeZero.gold = -0.0;
    // The emplace makes the optional hold an empty vector, which is not the same as holding
    // nothing: it goes out as 1a00. The 0800 before it is the required errorCode.
    LS2C_Login_Challenge_Res emptyBytes;
    emptyBytes.salt.emplace();

    // The rows hold references, so the messages above must outlive the array. The temporary in the
    // bucket list row is bound directly in the braces and therefore lives as long as the array
    // does.
    const struct {
        const char* what;
        const Message& message;
        const char* hex;
    } cases[] = {
        {"heartbeat reply", heartbeat, "08904e"},
        {"key type 2", key2, "0802"},
        {"key type -1 takes ten value bytes", keyMinus1, "08ffffffffffffffffff01"},
        {"key type 0 is left out", key0, ""},
        {"the bucket list request has no fields", C2GS_OSS_Get_Bucket_Req(), ""},
        {"gold 1.5, money 0 left out", wealth, "09000000000000f83f"},
        // Required integers always go out; the unset required text does not.
        {"game entry with three nodes", enter,
         "0800"
         "1000"
         "1a0a1208312e302e302e3130"
         "1a0b08011207312e302e302e31"
         "1a050802120130"
         "2800"},
        {"required text unset", unsetName, ""},
        {"required text empty", emptyName, "0a00"},
        {"optional texts empty", emptyOptional, ""},
        {"isFirst false, no role", entered, "08904e"},
        {"NaN is written", nan, "09000000000000f87f"},
        {"negative zero is left out", negativeZero, ""},
        {"optional bytes set and empty", emptyBytes, "08001a00"},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the others.
    for (const auto& c : cases)
        EXPECT_EQ(ToHex(Encode(c.message)), c.hex) << c.what;

    // And back.
    EXPECT_EQ(Decode<C2GS_OSS_Get_Bucket_Key_Req>(Hex("08ffffffffffffffffff01")).keyType, -1);
    // The varint 904e is 0x10 + (0x4e << 7) = 16 + 9984 = 10000.
    auto back = Decode<GS2C_Enter_Game_Res>(Hex("08904e"));
    EXPECT_EQ(back.errorCode, 10000);
    EXPECT_FALSE(back.isFirst);
    EXPECT_FALSE(back.playerRole.has_value());
    auto nodes = Decode<C2GS_Enter_Game_Req>(Encode(enter));
    // This has to be an ASSERT, since the lines below index into the list.
    ASSERT_EQ(nodes.nodeList.size(), 3u);
    EXPECT_EQ(nodes.nodeList[0].nodeId, 0);
    EXPECT_EQ(nodes.nodeList[0].version, "1.0.0.10");
    // A text that never arrived must read back as null, not as empty; otherwise encoding the
    // message again would add a field.
    EXPECT_TRUE(nodes.deviceToken.IsNull());
}

// protobuf's descriptors of the peer's schema, by short name (unique in this schema).
const google::protobuf::Descriptor* PeerType(const std::string& name) {
    // Built once, on the first call. The raw pointers stay valid because protobuf keeps the
    // descriptors of generated types for the life of the program.
    static const auto byName = [] {
        std::map<std::string, const google::protobuf::Descriptor*> out;
        const auto* file = ::wy::Player_Role::descriptor()->file();
        // A std::function, because the lambda has to call itself by name to reach nested types
        // such as the node of the game entry request. Those are entered under their short name,
        // without their parent's.
        std::function<void(const google::protobuf::Descriptor*)> add =
            [&](const google::protobuf::Descriptor* d) {
                out[d->name()] = d;
                for (int i = 0; i < d->nested_type_count(); ++i)
                    add(d->nested_type(i));
            };
        for (int i = 0; i < file->message_type_count(); ++i)
            add(file->message_type(i));
        return out;
    }();
    auto it = byName.find(name);
    // An unknown name gives null, which lets a caller report the name itself.
    return it == byName.end() ? nullptr : it->second;
}

// Equal field counts plus a lookup of each of our numbers catch a field absent from either side.
// Names, labels and types are then compared one by one, so a failure names the exact field.
TEST(MessageCodec, TheTableAgreesWithThePeersSchemaFieldByField) {
    using google::protobuf::FieldDescriptor;
    // A new message type changes this count, and with it the key bounds 49 and 50 used in the test
    // of the serializer's operations.
    ASSERT_EQ(MySerialize1::Types().size(), 50u);
    for (const MessageType& type : MySerialize1::Types()) {
        const auto* peer = PeerType(type.name);
        ASSERT_NE(peer, nullptr) << type.name;
        ASSERT_EQ(peer->field_count(), static_cast<int>(type.fields.size())) << type.name;
        for (const FieldInfo& f : type.fields) {
            const FieldDescriptor* pf = peer->FindFieldByNumber(f.number);
            ASSERT_NE(pf, nullptr) << type.name << " " << f.number;
            EXPECT_EQ(pf->name(), f.name) << type.name;
            const auto label = f.label == FieldLabel::Required   ? FieldDescriptor::LABEL_REQUIRED
                               : f.label == FieldLabel::Optional ? FieldDescriptor::LABEL_OPTIONAL
                                                                 : FieldDescriptor::LABEL_REPEATED;
            EXPECT_EQ(pf->label(), label) << type.name << "." << f.name;
            // The switch has no default, so a kind without a case of its own would be compared as
            // a message.
            FieldDescriptor::Type expected = FieldDescriptor::TYPE_MESSAGE;
            switch (f.kind) {
                case FieldKind::Int32:
                    expected = FieldDescriptor::TYPE_INT32;
                    break;
                case FieldKind::Int64:
                    expected = FieldDescriptor::TYPE_INT64;
                    break;
                case FieldKind::Double:
                    expected = FieldDescriptor::TYPE_DOUBLE;
                    break;
                case FieldKind::Bool:
                    expected = FieldDescriptor::TYPE_BOOL;
                    break;
                case FieldKind::String:
                    expected = FieldDescriptor::TYPE_STRING;
                    break;
                case FieldKind::Bytes:
                    expected = FieldDescriptor::TYPE_BYTES;
                    break;
                case FieldKind::Message:
                case FieldKind::MessageList:
                    expected = FieldDescriptor::TYPE_MESSAGE;
                    break;
            }
            EXPECT_EQ(pf->type(), expected) << type.name << "." << f.name;
            // Lists and repeated labels must coincide: the protocol has no repeated numbers or
            // texts, only repeated messages.
            EXPECT_EQ(f.label == FieldLabel::Repeated, f.kind == FieldKind::MessageList)
                << type.name << "." << f.name;
            // Only message fields have a subtype to compare. Without this check two fields could
            // agree on being messages and still hold different ones.
            if (pf->type() == FieldDescriptor::TYPE_MESSAGE) {
                EXPECT_EQ(pf->message_type()->name(), f.subType().name) << type.name << "." << f.name;
            }
        }
    }
}

// Two independent codecs must agree in both directions, which shows up errors that a codec reading
// only its own output would cancel out.
TEST(MessageCodec, EveryTypeRoundTripsThroughThePeersEncoder) {
    for (const MessageType& type : MySerialize1::Types()) {
        auto ours = type.make();
        nettest::Fill(type, *ours, 3);
        const std::vector<uint8_t> bytes = Encode(*ours);

        // protobuf reads every byte as a declared field and writes the same bytes back.
        auto peer = nettest::NewMessage(PeerType(type.name)->full_name().substr(3));
        ASSERT_NE(peer, nullptr) << type.name;
        // Parsing also fails when a proto2 required field is absent, so this checks that the codec
        // wrote every required one.
        ASSERT_TRUE(peer->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) << type.name;
        // protobuf keeps fields it does not know and writes them out again, so the byte comparison
        // below could pass with an undeclared field. This check rules that out.
        EXPECT_TRUE(peer->GetReflection()->GetUnknownFields(*peer).empty()) << type.name;
        std::string again;
        ASSERT_TRUE(peer->SerializeToString(&again)) << type.name;
        // protobuf's encoder writes declared fields in number order, so equal bytes also fix the
        // order in which ours writes them.
        EXPECT_EQ(ToHex({again.begin(), again.end()}), ToHex(bytes)) << type.name;

        // Ours reads protobuf's bytes into the same message.
        auto back =
            MySerialize1().Decode({reinterpret_cast<const uint8_t*>(again.data()), again.size()}, type.type);
        // The messages are compared through their encodings, which covers each written field
        // without needing an equality operator for every type.
        EXPECT_EQ(ToHex(Encode(*back)), ToHex(bytes)) << type.name;
    }
}

TEST(MessageCodec, DefaultsThatProtobufWritesAreLeftOutAndReadBackTheSame) {
    // proto2 writes an optional field that was set, even to its default; the protocol does not.
    ::wy::C2LS_Verify_Session_Req peer;
    peer.set_channelid("c");
    peer.set_sessionid("");
    peer.set_deviceuniqueid("d");
    peer.set_sdkversion("");
    peer.set_bindflag(0);
    peer.set_gameid(0);
    std::string bytes;
    ASSERT_TRUE(peer.SerializeToString(&bytes));
    auto ours = Decode<C2LS_Verify_Session_Req>({bytes.begin(), bytes.end()});
    EXPECT_EQ(ours.sessionId, "");
    EXPECT_FALSE(ours.sessionId.IsNull());
    EXPECT_EQ(ours.sdkVersion, "");
    EXPECT_EQ(ours.bindFlag, 0);
    // Of the two empty texts, sessionId stays as 1200 and sdkVersion vanishes, as do both zero
    // numbers. Eight bytes remain: 0a0163, 1200 and 1a0164.
    EXPECT_EQ(ToHex(Encode(ours)),
              "0a01631200"
              "1a0164");
    EXPECT_GT(bytes.size(), Encode(ours).size());
}

// Each check makes its own assertions. A failed ASSERT returns only from that lambda, so the
// remaining cases still run.
struct ReadCase {
    const char* what;
    std::function<void()> check;
};

TEST(MessageCodec, ReadRules) {
    const ReadCase cases[] = {
        {"undeclared fields of every wire type and a whole group are skipped",
         [] {
             // 5: varint, 6: 64-bit, 7: length-delimited, 8: group holding a varint, 9: 32-bit.
             auto m = Decode<LS2C_Account_Bind_Res>(
                 Hex("2801 310102030405060708 3a03616263 43080144 4d01020304 0815"));
             // The declared field comes last on purpose: 21 is read only if each skip before it
             // consumed exactly its own length.
             EXPECT_EQ(m.errorCode, 21);
         }},
        {"field order does not matter",
         [] {
             auto m = Decode<LS2C_Confirm_Server_Res>(Hex("1a0131 1007 0805"));
             EXPECT_EQ(m.errorCode, 5);
             EXPECT_EQ(m.serverID, 7);
             EXPECT_EQ(m.versionNum, "1");
         }},
        {"repeated elements split by other fields are all appended in arrival order",
         [] {
             auto m = Decode<GS2C_OSS_Get_Bucket_Res>(Hex("12020801 0805 12020802 12020803"));
             ASSERT_EQ(m.userBuckets.size(), 3u);
             EXPECT_EQ(m.userBuckets[0].operateId, 1);
             EXPECT_EQ(m.userBuckets[2].operateId, 3);
             EXPECT_EQ(m.errorCode, 5);
         }},
        {"a sub-message twice is merged",
         [] {
             // roleId 1 and roleName "a", then roleName "b" and roleGender 2.
             auto m = Decode<GS2C_Create_Player_Res>(Hex("12050801120161 12051201622002"));
             ASSERT_TRUE(m.playerRole);
             EXPECT_EQ(m.playerRole->roleId, 1);
             // The second occurrence overwrites just what it carries: the name changes to "b",
             // while roleId 1 from the first one stays.
             EXPECT_EQ(m.playerRole->roleName, "b");
             EXPECT_EQ(m.playerRole->roleGender, 2);
         }},
        {"a sub-message's occurrences merge across other fields",
         [] {
             auto m = Decode<GS2C_Create_Player_Res>(Hex("12020801 0803 12022007"));
             ASSERT_TRUE(m.playerRole);
             EXPECT_EQ(m.playerRole->roleId, 1);
             EXPECT_EQ(m.playerRole->roleGender, 7);
             EXPECT_EQ(m.errorCode, 3);
         }},
        {"bytes twice are concatenated",
         [] {
             auto m = Decode<LS2C_Login_Challenge_Res>(Hex("1a020102 1a0103"));
             ASSERT_TRUE(m.salt);
             // Texts keep the last occurrence, but bytes are appended: {1, 2} followed by {3}
             // gives {1, 2, 3}. Standard protobuf would keep {3} alone.
             EXPECT_EQ(*m.salt, (std::vector<uint8_t>{1, 2, 3}));
         }},
        {"an integer twice keeps the last",
         [] { EXPECT_EQ(Decode<GS2C_Heartbeat_Res>(Hex("0801 0802 0803")).errorCode, 3); }},
        {"a text twice keeps the last",
         [] { EXPECT_EQ(Decode<C2GS_Check_Player_Name_Req>(Hex("0a0161 0a0162")).roleName, "b"); }},
        {"a missing repeated field is an empty list; a missing required one keeps its start value",
         [] {
             auto m = Decode<LS2C_Login_Proof_Res>(Hex("0801"));
             EXPECT_TRUE(m.allGameList.empty());
             // An empty body decodes without an error. Absent required fields are not a fault
             // here, whereas protobuf's own parser would refuse them.
             auto empty = Decode<LS2C_Confirm_Server_Res>({});
             EXPECT_EQ(empty.errorCode, 0);
             EXPECT_TRUE(empty.versionNum.IsNull());
         }},
        {"integers also arrive as fixed 32- and 64-bit values; a float widens",
         [] {
             // Tag 0d is field 1 as a 32-bit value and 09 is field 1 as a 64-bit one, both
             // little-endian: feffffff is 0xfffffffe, or -2.
             EXPECT_EQ(Decode<GS2C_Heartbeat_Res>(Hex("0dfeffffff")).errorCode, -2);
             EXPECT_EQ(Decode<GS2C_Heartbeat_Res>(Hex("09ffffff7f00000000")).errorCode, 2147483647);
             EXPECT_EQ(Decode<C2GS_Reconnection_Req>(Hex("0dffffffff")).roleId, -1);
             // 0000c03f is the float 0x3fc00000, exactly 1.5, so widening it to double loses
             // nothing and plain equality holds.
             EXPECT_EQ(Decode<Role_Wealth>(Hex("0d0000c03f")).gold, 1.5);
         }},
        {"an int32 in its plain 32-bit varint form wraps",
         [] {
             // ffffffff0f is 4294967295, the largest unsigned 32-bit value, which wraps to -1. The
             // next case is the 64-bit sign-extended form of -2^31, the lowest value accepted.
             EXPECT_EQ(Decode<GS2C_Heartbeat_Res>(Hex("08ffffffff0f")).errorCode, -1);
             EXPECT_EQ(Decode<GS2C_Heartbeat_Res>(Hex("0880808080f8ffffffff01")).errorCode,
                       std::numeric_limits<int32_t>::min());
         }},
        {"a sub-message may come as a group",
         [] {
             // Tag 13 opens field 2 as a group and 14 closes it. No length is given, so the reader
             // must stop at the matching end tag.
             auto m = Decode<GS2C_Create_Player_Res>(Hex("13 0809 14"));
             ASSERT_TRUE(m.playerRole);
             EXPECT_EQ(m.playerRole->roleId, 9);
         }},
        {"invalid UTF-8 becomes replacement characters",
         [] { EXPECT_EQ(Decode<C2GS_Check_Player_Name_Req>(Hex("0a0261ff")).roleName, u"a\uFFFD"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

// T selects the message type at run time through typeid, because whether a body is valid depends
// on what the type declares: 0801 is fine for a heartbeat reply but not for Role_Wealth. An
// exception of another kind also fails the check.
template <class T>
void ExpectRefused(const char* what, const std::string& hex) {
    const auto bytes = Hex(hex);
    EXPECT_THROW(MySerialize1().Decode(bytes, typeid(T)), ProtoException) << what;
}

TEST(MessageCodec, BodiesThatAreRefused) {
    ExpectRefused<GS2C_Heartbeat_Res>("field number 0", "00");
    ExpectRefused<GS2C_Heartbeat_Res>("field number 0 after a good field", "0801 0001");
    ExpectRefused<GS2C_Heartbeat_Res>("wire type 6", "0e01");
    ExpectRefused<GS2C_Heartbeat_Res>("wire type 7", "0f01");
    ExpectRefused<GS2C_Heartbeat_Res>("end-group outside a group", "0c");
    ExpectRefused<GS2C_Heartbeat_Res>("a group that never ends", "1b0801");
    // 1b opens field 3 and 24 closes field 4, so the end tag's number has to be compared with the
    // opening one.
    ExpectRefused<GS2C_Heartbeat_Res>("a group ended by another field's end", "1b24");
    ExpectRefused<GS2C_Create_Player_Res>("end-group inside a length-delimited sub-message", "12010c");
    ExpectRefused<GS2C_Heartbeat_Res>("the body ends after a tag", "08");
    ExpectRefused<GS2C_Heartbeat_Res>("the body ends inside a varint", "0890");
    ExpectRefused<GS2C_Heartbeat_Res>("the body ends inside a 64-bit value", "090000");
    ExpectRefused<GS2C_Heartbeat_Res>("the body ends inside a 32-bit value", "0d00");
    ExpectRefused<C2GS_Check_Player_Name_Req>("a text longer than the body", "0a0541");
    ExpectRefused<GS2C_Heartbeat_Res>("an undeclared run longer than the body", "1205 41");
    // Ten bytes in a row have the continuation bit set, so the tenth, the last one allowed, still
    // asks for more.
    ExpectRefused<GS2C_Heartbeat_Res>("a varint longer than ten bytes", "08808080808080808080800100");
    // Nine bytes give 63 bits, leaving room for one bit in the tenth. 02 there would set bit 64.
    ExpectRefused<GS2C_Heartbeat_Res>("a varint beyond 64 bits", "08ffffffffffffffffff02");
    ExpectRefused<LS2C_Channel_And_Version_Res>("a bool of 2", "0801 1002");
    // 8080808010 is 2^32, one more than the ffffffff0f accepted by the read rules.
    ExpectRefused<GS2C_Heartbeat_Res>("an int32 varint above 32 bits", "088080808010");
    // This is -2^31 - 1 in sign-extended form, one below the lowest value accepted.
    ExpectRefused<GS2C_Heartbeat_Res>("an int32 varint below -2^31", "08fffffffff7ffffffff01");
    // The 64-bit value is 2^31, one above the largest int32; ffffff7f, one less, is accepted by
    // the read rules.
    ExpectRefused<GS2C_Heartbeat_Res>("an int32 as a 64-bit value out of range", "090000008000000000");
    ExpectRefused<GS2C_Heartbeat_Res>("an int32 as length-delimited", "0a00");
    ExpectRefused<C2GS_Check_Player_Name_Req>("a text as a varint", "0801");
    ExpectRefused<LS2C_Login_Challenge_Res>("bytes as a 32-bit value", "1d00000000");
    ExpectRefused<Role_Wealth>("a double as a varint", "0801");
    ExpectRefused<GS2C_Create_Player_Res>("a sub-message as a varint", "1001");
    ExpectRefused<GS2C_OSS_Get_Bucket_Res>("a repeated element as a 64-bit value", "110000000000000000");
    // The length 1 is correct and the fault is the tag 00 within it, so an error at an inner level
    // must refuse the whole body.
    ExpectRefused<GS2C_Create_Player_Res>("a bad field inside a sub-message", "120100");

    // Groups nested past any sensible depth are refused before they exhaust the stack.
    std::string deep;
    for (int i = 0; i < 500; ++i)
        deep += "1b";
    ExpectRefused<GS2C_Heartbeat_Res>("groups nested 500 deep", deep);
}

TEST(MessageCodec, TheSerializersOwnOperations) {
    MySerialize1 s;
    // Keys run from 0 to 49 and nested types have their own. A C++ type that is not in the table
    // gives -1 instead of throwing.
    EXPECT_EQ(s.GetKeyImpl(typeid(Player_Role)), 0);
    EXPECT_EQ(s.GetKeyImpl(typeid(C2GS_Enter_Game_Req::node)), 4);
    EXPECT_EQ(s.GetKeyImpl(typeid(Send_Player_Wealth)), 49);
    EXPECT_EQ(s.GetKeyImpl(typeid(int)), -1);
    // Each key is also its entry's index, so a key can be used directly to look up its type.
    for (int32_t key = 0; key < MySerialize1::kTypeCount; ++key)
        EXPECT_EQ(MySerialize1::Types()[static_cast<size_t>(key)].key, key);

    std::vector<uint8_t> out;
    ProtoWriter writer(out);
    GS2C_Heartbeat_Res m;
    // The keys just past both ends of the table write nothing and do not throw, which the empty
    // output shows.
    s.Serialize(50, m, writer);
    s.Serialize(-1, m, writer);
    EXPECT_TRUE(out.empty());
    const auto one = Hex("0801");
    ProtoReader reader(one);
    // With a key outside the table and no message given, null comes back, so a caller has to check
    // the result.
    EXPECT_EQ(s.Deserialize(50, nullptr, reader), nullptr);

    // Deserialize merges into a message it is given.
    auto given = std::make_unique<GS2C_OSS_Put_Bucket_Res>();
    given->bucket = "kept";
    const auto seven = Hex("0807");
    ProtoReader more(seven);
    // Ownership moves in with the message and back out with the result; given is empty afterwards.
    // The body 0807 carries only errorCode, so the bucket text set beforehand must survive.
    auto merged = s.Deserialize(s.GetKeyImpl(typeid(GS2C_OSS_Put_Bucket_Res)), std::move(given), more);
    auto* put = dynamic_cast<GS2C_OSS_Put_Bucket_Res*>(merged.get());
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->errorCode, 7);
    EXPECT_EQ(put->bucket, "kept");

    // A writer given another type's message refuses it.
    ProtoWriter w2(out);
    // The key asks for the Player_Role writer while m is a heartbeat reply. The mismatch has to
    // end in an exception, not in m being read as the wrong type.
    EXPECT_THROW(s.Serialize(s.GetKeyImpl(typeid(Player_Role)), m, w2), ProtoException);
}

}  // namespace
