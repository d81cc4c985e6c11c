#include "online/SendMailHelper.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LoopbackTls.h"
#include "ShellFixture.h"
#include "SmtpSink.h"
#include "core/Exception.h"

namespace onlinetest {
namespace {

using online::SendMailHelper;
using tfw::String;

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

std::string Base64(const std::string& text) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < text.size(); i += 3) {
        uint32_t v = static_cast<uint8_t>(text[i]) << 16;
        if (i + 1 < text.size()) v |= static_cast<uint8_t>(text[i + 1]) << 8;
        if (i + 2 < text.size()) v |= static_cast<uint8_t>(text[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < text.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < text.size() ? kAlphabet[v & 63] : '=';
    }
    return out;
}

class SendMailHelperTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SendMailHelper::Providers = {{"first.test", "127.0.0.1"}, {"second.test", "127.0.0.2"},
                                     {"third.test", "127.0.0.3"}, {"fourth.test", "127.0.0.4"}};
        SendMailHelper::TrustedCertificates = cert.certFile;
    }
    void TearDown() override {
        SendMailHelper::WaitForSend();
        SendMailHelper::Providers.clear();
        SendMailHelper::TrustedCertificates.clear();
        SendMailHelper::SmtpPort = 465;
        SendMailHelper::Security = host::SmtpSecurity::ImplicitTls;
        ShellTest::TearDown();
    }
    String File(const char* name, const std::string& bytes) {
        WriteFile(folder.Path() / name, bytes);
        return String::FromUtf8((folder.Path() / name).string());
    }

    TempFolder folder;
    Rig rig{folder.Path()};  // the logger's file lives in its data folder
    LoopbackCertificate cert = LoopbackCertificate::Make(folder.Path());
    LogCapture log;
};

TEST_F(SendMailHelperTest, AMailWithAnAttachmentReachesTheSinkOverTls) {
    for (auto mode : {SmtpSink::Mode::ImplicitTls, SmtpSink::Mode::StartTls}) {
        SCOPED_TRACE(mode == SmtpSink::Mode::StartTls ? "STARTTLS" : "TLS from the start");
        log.lines.clear();
        SmtpSink sink(mode, cert.certFile, cert.keyFile, "me@first.test", "pa55wd!");
        SendMailHelper::SmtpPort = sink.Port();
        SendMailHelper::Security =
            mode == SmtpSink::Mode::StartTls ? host::SmtpSecurity::StartTls : host::SmtpSecurity::ImplicitTls;
        SendMailHelper::SetMailSender("me@first.test", "pa55wd!", "Me");
        const std::vector<String> to = {"a@x.test", "no-at-sign", "c@y.test"};
        const std::vector<String> cc = {"d@z.test"};
        const std::vector<String> files = {File("report.log", "line one\nline two\n") + "  "};
        SendMailHelper::SendMail("Feedback ✓", "<p>It works</p>", "me@first.test", to, &cc, &files);
        SendMailHelper::WaitForSend();
        ASSERT_TRUE(sink.WaitForConnections(1));

        const auto mails = sink.Mails();
        ASSERT_EQ(mails.size(), 1u);
        const SmtpSink::Mail& mail = mails[0];
        EXPECT_EQ(mail.authUser, "me@first.test");
        EXPECT_EQ(mail.from, "me@first.test");
        EXPECT_EQ(mail.rcpt, (std::vector<std::string>{"a@x.test", "c@y.test", "d@z.test"}));
        EXPECT_NE(mail.data.find("Subject: =?UTF-8?B?" + Base64("Feedback ✓") + "?="), std::string::npos);
        EXPECT_NE(mail.data.find("To: <a@x.test>, <c@y.test>\r\n"), std::string::npos);
        EXPECT_NE(mail.data.find("Cc: <d@z.test>\r\n"), std::string::npos);
        EXPECT_NE(mail.data.find("Content-Type: text/html; charset=utf-8"), std::string::npos);
        EXPECT_NE(mail.data.find(Base64("<p>It works</p>")), std::string::npos);
        EXPECT_NE(mail.data.find("Content-Type: application/octet-stream; name=\"=?UTF-8?B?" + Base64("report.log")),
                  std::string::npos);
        EXPECT_NE(mail.data.find(Base64("line one\nline two\n")), std::string::npos);
        EXPECT_FALSE(sink.SawClearCredentials());
        EXPECT_EQ(log.With("[Warning]  Have a wrong mailbox address! no-at-sign").size(), 1u);
        EXPECT_EQ(log.With("Send mail success, me@first.test").size(), 1u);
        EXPECT_TRUE(log.With("[Error]").empty());
        EXPECT_TRUE(log.With("pa55wd!").empty());
    }
}

TEST_F(SendMailHelperTest, TheHostComesFromTheFirstProviderWhoseDomainTheAddressHolds) {
    struct Case {
        const char* address;
        const char* host;  // null: no provider
    };
    for (const Case& c : {Case{"me@first.test", "127.0.0.1"}, Case{"me@third.test", "127.0.0.3"},
                          Case{"me@fourth.test.first.test", "127.0.0.4"},  // both domains: the earlier row
                          Case{"me@second.test@first.test", "127.0.0.1"}, Case{"me@FIRST.test", nullptr},
                          Case{"me@elsewhere.test", nullptr}}) {
        SCOPED_TRACE(c.address);
        SendMailHelper::Reset();
        if (c.host) {
            SendMailHelper::SetMailSender(c.address, "pw", "");
            ASSERT_TRUE(SendMailHelper::Settings().has_value());
            EXPECT_EQ(SendMailHelper::Settings()->host, c.host);
            EXPECT_EQ(SendMailHelper::Settings()->user, c.address);
            EXPECT_EQ(SendMailHelper::Settings()->port, 465);
        } else {
            EXPECT_THROW(SendMailHelper::SetMailSender(c.address, "pw", ""), tfw::ArgumentException);
            EXPECT_FALSE(SendMailHelper::Settings().has_value());
        }
    }
    // After a refused configuration the client exists: a send is refused by it, with a warning.
    log.lines.clear();
    SendMailHelper::SendMail("s", "b", "me@elsewhere.test", {"a@x.test"}, nullptr, nullptr);
    EXPECT_EQ(log.With("[Warning]  the SMTP host is empty").size(), 1u);
}

TEST_F(SendMailHelperTest, FaultsBeforeSendingReachTheCallerOrAreLogged) {
    // Never configured: one warning with an empty text.
    SendMailHelper::SendMail("s", "b", "me@first.test", {"a@x.test"}, nullptr, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].substr(log.lines[0].size() - 11), "[Warning]  ");  // the empty text

    SendMailHelper::SmtpPort = ClosedPort();
    SendMailHelper::SetMailSender("me@first.test", "pw", "");
    const std::vector<String> missing = {File("there.txt", "x"), String::FromUtf8((folder.Path() / "gone").string())};
    const std::vector<String> none;
    using Send = std::function<void()>;
    struct Case {
        const char* name;
        Send send;
    };
    const Case cases[] = {
        {"no recipients", [&] { SendMailHelper::SendMail("s", "b", "me@first.test", none, nullptr, nullptr); }},
        {"a malformed sender", [&] { SendMailHelper::SendMail("s", "b", "me first", {"a@x.test"}, nullptr, nullptr); }},
        {"a malformed first recipient", [&] { SendMailHelper::SendMail("s", "b", "me@first.test", {"a x"}, nullptr, nullptr); }},
        {"a recipient that would break a header",
         [&] { SendMailHelper::SendMail("s", "b", "me@first.test", {"a@x.test", "b@y.test\r\nBcc: c@z"}, nullptr, nullptr); }},
        {"a missing attachment", [&] { SendMailHelper::SendMail("s", "b", "me@first.test", {"a@x.test"}, nullptr, &missing); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.send(), tfw::Exception);
    }
    EXPECT_TRUE(log.With("Send mail").empty());
}

TEST_F(SendMailHelperTest, AttachmentsAboveTheLimitRefuseTheMail) {
    SendMailHelper::SmtpPort = ClosedPort();  // a send that is started fails and is logged
    SendMailHelper::SetMailSender("me@first.test", "pw", "");
    auto sized = [&](const char* name, uintmax_t size) {
        const String file = File(name, "");
        std::filesystem::resize_file(folder.Path() / name, size);
        return file;
    };
    const std::vector<String> justUnder = {sized("a.bin", 10 * 1048576 + 1), sized("b.bin", 1048575 - 1)};
    const std::vector<String> eleven = {sized("c.bin", 11 * 1048576)};
    EXPECT_THROW(SendMailHelper::SendMail("s", "b", "me@first.test", {"a@x.test"}, nullptr, &eleven),
                 tfw::ArgumentException);
    EXPECT_TRUE(log.With("[Error]").empty());
    SendMailHelper::SendMail("s", "b", "me@first.test", {"a@x.test"}, nullptr, &justUnder);  // 10.99 MiB
    SendMailHelper::WaitForSend();
    EXPECT_EQ(log.With("[Error]").size(), 1u);  // the closed port: the send's failure
    EXPECT_TRUE(log.With("Send mail success").empty());
}

TEST_F(SendMailHelperTest, AWrongPasswordIsAReportedFailure) {
    SmtpSink sink(SmtpSink::Mode::ImplicitTls, cert.certFile, cert.keyFile, "me@first.test", "right");
    SendMailHelper::SmtpPort = sink.Port();
    SendMailHelper::SetMailSender("me@first.test", "wrong", "");
    SendMailHelper::SendMail("s", "b", "me@first.test", {"a@x.test"}, nullptr, nullptr);
    SendMailHelper::WaitForSend();
    EXPECT_TRUE(sink.Mails().empty());
    EXPECT_EQ(log.With("[Error]").size(), 1u);
    EXPECT_TRUE(log.With("Send mail success").empty());
}

#ifndef NDEBUG
TEST_F(SendMailHelperTest, TheTestRoutineMailsTheFeedbackMailbox) {
    SmtpSink sink(SmtpSink::Mode::ImplicitTls, cert.certFile, cert.keyFile, "tester@fourth.test", "7chars!");
    SendMailHelper::SmtpPort = sink.Port();
    SendMailHelper::Providers[3].host = "127.0.0.1";
    SendMailHelper::TestMailbox = "tester@fourth.test";
    SendMailHelper::TestPassword = "7chars!";
    SendMailHelper::FeedbackMailbox = "feedback@first.test";
    SendMailHelper::TestCode();
    SendMailHelper::WaitForSend();
    ASSERT_EQ(sink.Mails().size(), 1u);
    EXPECT_EQ(sink.Mails()[0].rcpt, std::vector<std::string>{"feedback@first.test"});
    EXPECT_NE(sink.Mails()[0].data.find(Base64("TestMailContent")), std::string::npos);
    SendMailHelper::TestMailbox = SendMailHelper::TestPassword = SendMailHelper::FeedbackMailbox = String::Empty();
}
#endif

}  // namespace
}  // namespace onlinetest
