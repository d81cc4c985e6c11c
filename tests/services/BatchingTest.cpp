// Request batching: off by default; when on, requests that match a pattern are noted once, a
// stored reply answers its request once, and failed or broken stored replies behave as the
// reply form says.
#include "ServiceFixture.h"
#include "core/Exception.h"

namespace servicetest {
namespace {

using tfw::TovraBase;
using Command = TovraBase::ConnectCommand;

// Exercises TovraBase's static batching state in three ways: comparing commands directly, sending
// real requests with HttpConnect, and calling RegistConnectBatching on its own. Patterns are set
// and batching switched on before a command with a reply in result_ is stored, and a matching
// request then takes that reply instead of reaching the server. Because an answer uses the reply
// up, a test that needs another one has to store it again.
class BatchingTest : public ServiceTest {};

TEST_F(BatchingTest, CommandsEqualByAddressAndBody) {
    const ByteArray abc = ByteArray::CopyOf(std::string_view("abc"));
    // A null body and an empty one are different bodies: each equals only its own kind, even
    // though both carry no bytes.
    const ByteArray empty = ByteArray::New(0);
    const Command none("u", "r", ByteArray());
    const Command withAbc("u", "r", abc);
    EXPECT_TRUE(none.Equals("u", ByteArray()));
    EXPECT_FALSE(none.Equals("u", empty));
    EXPECT_FALSE(Command("u", "r", empty).Equals("u", ByteArray()));
    EXPECT_TRUE(Command("u", "r", empty).Equals("u", ByteArray::New(0)));
    EXPECT_TRUE(withAbc.Equals("u", ByteArray::CopyOf(std::string_view("abc"))));
    EXPECT_FALSE(withAbc.Equals("u", ByteArray::CopyOf(std::string_view("abd"))));
    EXPECT_FALSE(withAbc.Equals("v", abc));
}

TEST_F(BatchingTest, OffByDefaultThenNotedAndAnsweredOnce) {
    Route("lineup.php", Ok("from the network"));
    Route("time.php", Ok("1"));
    const String lineup = base_->MakeUrl(String("lineup.php") + TovraBase::MakeQuery("mode", "list"));
    const String time = base_->MakeUrl("time.php");

    EXPECT_FALSE(TovraBase::IsConnectBatching());
    EXPECT_FALSE(TovraBase::RegistConnectBatching(lineup, ByteArray(), true, false).has_value());
    EXPECT_EQ(Text(base_->HttpConnect(lineup, ByteArray(), true)), "from the network");
    EXPECT_TRUE(TovraBase::GetConnectBatchingCgi().empty());
    EXPECT_TRUE(TovraBase::GetConnectBatchingNew().empty());

    // The unclosed group makes the pattern invalid, and it is refused when the list is set, not
    // when a request is later matched against it.
    EXPECT_THROW(TovraBase::SetConnectBatchingCgiList({{0, "lineup("}}), tfw::ArgumentException);
    TovraBase::SetConnectBatchingCgiList({{1, "lineup\\.php\\?mode=list"}});
    TovraBase::SetConnectBatching(true);
    const String readable = base_->DecodeUrl(lineup);
    Command stored(lineup, readable, ByteArray());
    stored.result_ = ByteArray::CopyOf(std::string_view("OK\nbatched"));
    TovraBase::SetConnectBatchingCommands({stored});
    // From here three requests follow: one is answered from the store and two reach the server,
    // which gives the count of 2 below.
    server_.ClearRequests();

    // The stored reply answers once; the second identical request goes to the network.
    EXPECT_EQ(Text(base_->HttpConnect(lineup, ByteArray(), true)), "batched");
    EXPECT_EQ(Text(base_->HttpConnect(lineup, ByteArray(), true)), "from the network");
    EXPECT_EQ(Text(base_->HttpConnect(time, ByteArray(), true)), "1");
    EXPECT_EQ(server_.Requests().size(), 2u);
    // The command stays in the list after answering. Only its result_ becomes null, and that is
    // why the second identical request went out.
    EXPECT_TRUE(TovraBase::GetConnectBatchingCommands()[0].result_.IsNull());
    // Noted once each: the batchable one as a command, the other only in the record.
    ASSERT_EQ(TovraBase::GetConnectBatchingNew().size(), 1u);
    EXPECT_EQ(TovraBase::GetConnectBatchingNew()[0].decodeUrl_, readable);
    // The mark before the tab tells whether a pattern matched, and entries stand in the order of
    // first request.
    EXPECT_EQ(TovraBase::GetConnectBatchingCgi(),
              (std::vector<String>{String(u"○\t") + readable, String(u"×\t") + base_->DecodeUrl(time)}));

    // A ".cgi" address is never batched nor noted.
    EXPECT_FALSE(
        TovraBase::RegistConnectBatching("http://127.0.0.1:9/x.cgi?a=1", ByteArray(), true).has_value());
    EXPECT_EQ(TovraBase::GetConnectBatchingCgi().size(), 2u);
}

TEST_F(BatchingTest, StoredRepliesAsTheReplyFormSays) {
    TovraBase::SetConnectBatchingCgiList({{1, "."}});
    TovraBase::SetConnectBatching(true);
    const String url = base_->MakeUrl("a.php");
    auto store = [&](std::string reply) {
        Command c(url, base_->DecodeUrl(url), ByteArray());
        c.result_ = ByteArray::CopyOf(std::string_view(reply));
        TovraBase::SetConnectBatchingCommands({c});
    };
    // The explicit length 9 keeps the zero bytes, at which a plain C string would end: a four-byte
    // length 1, "x", then a four-byte length 0.
    const std::string blocks = std::string("OK\n") + std::string("\0\0\0\1x\0\0\0\0", 9);
    store(blocks);
    std::optional<std::vector<ByteArray>> got =
        TovraBase::RegistConnectBatching(url, ByteArray(), true, true);
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), 2u);
    EXPECT_EQ(Text((*got)[0]), "x");
    EXPECT_EQ((*got)[1].Size(), 0);
    // A bare status splits into no blocks at all, but read unsplit it is one empty array.
    store("OK");
    EXPECT_EQ(TovraBase::RegistConnectBatching(url, ByteArray(), true, true)->size(), 0u);
    store("OK");
    EXPECT_EQ(TovraBase::RegistConnectBatching(url, ByteArray(), true)->Size(), 0);
    for (const char* failed : {"NG\n2\nno", "O"}) {
        store(failed);
        EXPECT_FALSE(TovraBase::RegistConnectBatching(url, ByteArray(), true, false).has_value()) << failed;
    }
    store("raw");
    EXPECT_EQ(Text(*TovraBase::RegistConnectBatching(url, ByteArray(), false)), "raw");
    // The literal is broken after \x09 because "ab" are hex digits and would join the escape. The
    // block claims 9 bytes and only 2 follow, which throws, whereas a failed status just gives no
    // value.
    store(
        std::string("OK\n\0\0\0\x09"
                    "ab",
                    9));
    EXPECT_THROW(TovraBase::RegistConnectBatching(url, ByteArray(), true, true), tfw::EndOfStreamException);
}

}  // namespace
}  // namespace servicetest
