// Payment records against the loopback server: the record lines, the replies of each mode and
// their attempt limits, a rejected purchase, reports queued when they cannot be sent, and a
// queued report that outlives a killed program and is delivered once after the restart.
#include <csignal>

#include "ServiceFixture.h"
#include "app/IApplication.h"
#include "services/PaymentDataRecord.h"

namespace servicetest {
namespace {

using tfw::PaymentDataRecord;
using tfw::TovraBase;

std::string Int32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

class PaymentTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        RouteLogin();
        ASSERT_TRUE(base_->ConnectLogin(false, false));
        server_.ClearRequests();
    }
    std::vector<Call> Payments() { return CallsTo("virtual_currency.php"); }
};

PaymentDataRecord Record(const char* product, const char* order, int32_t amount, int64_t time,
                         const char* token, bool send) {
    PaymentDataRecord r(product, order, amount, 1);
    r.SetTimeStamp(time);
    r.purchaseToken_ = token;
    r.send_ = send;
    return r;
}

TEST_F(PaymentTest, RecordLines) {
    PaymentDataRecord r("p1", "o1", 100, 1);
    r.SetTimeStamp(5);
    EXPECT_EQ(r.ToString(), String("p1[5]\no1"));
    EXPECT_EQ(PaymentDataRecord("p", "o", 1, 1).purchaseToken_, String(" "));

    Route("virtual_currency.php", Ok(Int32(1)));
    const std::vector<PaymentDataRecord> records = {Record("p1", "o1", 100, 5, " ", true),
                                                    Record("p2", "o2", 200, 6, "tok", true),
                                                    Record("p3", "o3", 300, 7, "left out", false)};
    EXPECT_EQ(base_->ConnectPaymemtMoney(2, records, false), 1);
    EXPECT_EQ(base_->GetPaymentMoney(), 1);
    const std::vector<Call> calls = Payments();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].path, "/pay-test/vc/cgi/virtual_currency.php");
    EXPECT_TRUE(calls[0].signatureOk);
    EXPECT_TRUE(calls[0].bodyCheckOk);
    EXPECT_EQ(calls[0].plain.at("userid"), "u1");
    EXPECT_EQ(calls[0].plain.count("startUpSync"), 0u);
    EXPECT_EQ(calls[0].outer.count("sus"), 0u);
    EXPECT_EQ(std::string(calls[0].body.begin(), calls[0].body.end()),
              "2,o1,p1,,100,1,5, ,1\t2,o2,p2,,200,1,6,tok,1");
    EXPECT_EQ(std::string(calls[1].body.begin(), calls[1].body.end()), "1,get_product,get_order,,0,0,-1, ");

    // Nothing to send: no request.
    EXPECT_EQ(base_->ConnectPaymemtMoney(2, {Record("p", "o", 1, 1, " ", false)}, false), -1);
    EXPECT_EQ(base_->ConnectPaymemtMoney(2, {}, false), -1);
    EXPECT_EQ(Payments().size(), 2u);
}

TEST_F(PaymentTest, RepliesOfEachModeAndTheirAttempts) {
    struct Case {
        int32_t mode;
        Server::Reply reply;
        int32_t result;
        size_t attempts;
    };
    const Case cases[] = {
        {1, Ok("balance 12"), 1, 1}, {2, Ok(Int32(7)), 7, 1}, {2, Ok("\1\2\3"), -1, 3},
        {1, Ok("\1\2\3"), -1, 2},    {3, Ok("\1"), -1, 1},    {2, Ok(""), 0, 1},
        {2, Fails(), -1, 3},         {1, Fails(), -1, 2},     {0, Ok(Int32(1)), -1, 0},
        {4, Ok(Int32(1)), -1, 0},
    };
    for (const Case& c : cases) {
        Route("virtual_currency.php", c.reply);
        server_.ClearRequests();
        EXPECT_EQ(base_->ConnectPaymemtMoney(c.mode, {Record("p", "o", 1, 1, " ", true)}, false), c.result)
            << "mode " << c.mode << " reply " << c.reply.body.size();
        EXPECT_EQ(Payments().size(), c.attempts) << "mode " << c.mode << " reply " << c.reply.body.size();
    }
    EXPECT_EQ(base_->GetPaymentMoneyResponses(), std::vector<String>{"balance 12"});
    Route("virtual_currency.php", Fails());
    EXPECT_EQ(base_->GetPaymentMoney(), -1);
}

TEST_F(PaymentTest, PurchasesAcceptedRejectedOrQueued) {
    auto add = [&](bool async) { return base_->AddPaymentMoney("item1", "order1", "token1", 300, 1, async); };
    Route("virtual_currency.php", Ok(Int32(1)));
    EXPECT_TRUE(add(false));
    EXPECT_EQ(base_->GetPaymentList()[0].purchaseToken_, String("token1"));
    EXPECT_EQ(base_->GetPaymentList()[0].timestamp_, tfw::ClockTime::GetTime());
    for (uint32_t rejected : {2u, 3u}) {
        Route("virtual_currency.php", Ok(Int32(rejected)));
        EXPECT_THROW(add(false), tfw::IllegalPurchaseException) << rejected;
    }
    EXPECT_EQ(base_->GetAsyncConnectNum(), 0);

    // Unreachable: three attempts, then the report is queued for 15 attempts without an age limit.
    Route("virtual_currency.php", Fails());
    server_.ClearRequests();
    const int saves = base_->saves.load();
    EXPECT_FALSE(add(false));
    EXPECT_EQ(Payments().size(), 3u);
    ASSERT_EQ(base_->GetAsyncConnectNum(), 1);
    const TovraBase::ConnectTask task = base_->GetConnectTasks()[0];
    EXPECT_EQ(task.countMax_, 15);
    EXPECT_EQ(task.dayMax_, -1);
    EXPECT_EQ(base_->saves.load(), saves + 1);
    const String readable = base_->DecodeUrl(task.url_);
    EXPECT_TRUE(readable.Contains(u"virtual_currency.php?startUpSync=1&")) << readable;
    EXPECT_TRUE(readable.EndsWith(u"&sus=1")) << readable;

    // Queued at once: with async (true), from the UI thread (false), before any user id (false).
    server_.ClearRequests();
    EXPECT_TRUE(add(true));
    {
        class UiApp : public tfw::IApplication {
        public:
            UiApp() {
                RecordUiThread();
                created_ = true;
            }
            tfw::FormManagerBase* GetFormManager() override { return nullptr; }

        protected:
            void OnUpdate() override {}
            void OnDraw() override {}
        } app;
        EXPECT_FALSE(add(false));
    }
    TestBase fresh;
    TovraBase::SetInstance(&fresh);
    EXPECT_FALSE(fresh.AddPaymentMoney("item2", "order2", "token2", 100, 1, false));
    EXPECT_EQ(fresh.GetPaymentMoney(), -1);
    TovraBase::SetInstance(base_.get());
    EXPECT_TRUE(Payments().empty());
    // One queue for the process, whichever object queued.
    EXPECT_EQ(base_->GetAsyncConnectNum(), 4);
    EXPECT_EQ(fresh.GetAsyncConnectNum(), 4);
}

class KilledProgramTest : public ServiceTest {
protected:
    // The server's port is bound but no thread runs, so the test may fork.
    KilledProgramTest() { startServer_ = false; }
};

TEST_F(KilledProgramTest, AQueuedReportIsDeliveredOnceAfterARestart) {
    StartServer(false);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            base_->AddPaymentMoney("item1", "order1", "token1", 300, 1, false);  // no user id yet: queued
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    ASSERT_TRUE(server_.Run());
    RouteLogin();
    Route("virtual_currency.php", Ok(Int32(1)));

    // The restarted program finds the report and sends it after its login.
    TovraBase::ResetConnectTasksForTest();
    auto restarted = std::make_unique<TestBase>();
    TovraBase::SetInstance(restarted.get());
    EXPECT_EQ(restarted->GetAsyncConnectNum(), 1);
    ASSERT_TRUE(restarted->ConnectLogin(false, false));
    EXPECT_EQ(restarted->GetAsyncConnectNum(), 0);
    restarted.reset();

    TovraBase::ResetConnectTasksForTest();
    TestBase again;
    TovraBase::SetInstance(&again);
    EXPECT_EQ(again.GetAsyncConnectNum(), 0);
    ASSERT_TRUE(again.ConnectLogin(false, false));
    TovraBase::SetInstance(base_.get());

    const std::vector<Call> delivered = CallsTo("virtual_currency.php");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].outer.at("userid"), "u1");
    EXPECT_EQ(delivered[0].outer.at("sus"), "1");
    EXPECT_EQ(delivered[0].plain.at("startUpSync"), "1");
    EXPECT_TRUE(delivered[0].bodyCheckOk);
    EXPECT_EQ(std::string(delivered[0].body.begin(), delivered[0].body.end()),
              "2,order1,item1,,300,1," + std::to_string(kNow) + ",token1,1");
}

}  // namespace
}  // namespace servicetest
