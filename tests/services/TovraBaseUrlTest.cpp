// Signed service URLs: the query pieces, the golden signed form of one request, where each kind of
// CGI name goes and what the readable form of a signed URL keeps.
#include "ServiceFixture.h"
#include "core/Exception.h"
#include "core/URLEncoder.h"

namespace servicetest {
namespace {

using tfw::TovraBase;

class UrlTest : public ServiceTest {
protected:
    UrlTest() { startServer_ = false; }
    void SetUp() override {
        ServiceTest::SetUp();
        // Hosts on loopback addresses nothing listens on: these tests send nothing.
        tfw::Config::TOVRA_HOST = "http://127.0.0.1:9/";
        tfw::Config::TOVRA_COMMON_DEV_HOST = "http://127.0.0.1:9/common/";
        tfw::Config::TOVRA_PAYMENT_TEST_HOST = "http://127.0.0.1:9/pay-test/";
        tfw::Config::TOVRA_PAYMENT_HOST = "http://127.0.0.1:9/pay/";
    }
};

TEST_F(UrlTest, QueryPieces) {
    const std::tuple<String, String, const char*> cases[] = {
        {"mode", "list", "&mode=%6C%69%73%74"},
        {"&mode=", "list", "&mode=%6C%69%73%74"},
        {"k", "a b*-._", "&k=%61+%62*-._"},
        {"k", String(u"x\bу"), "&k=%78%D1%83"},
        {"k", "", ""},
        {"k", String(), ""},
    };
    for (const auto& [key, value, expected] : cases)
        EXPECT_EQ(TovraBase::MakeQuery(key, value), String(expected)) << key << " " << value;
    EXPECT_EQ(TovraBase::MakeQuery("n", -12), String("&n=-%31%32"));
}

TEST_F(UrlTest, TheSignedFormOfATimeRequest) {
    tfw::Language::SetPriorityLanguage(0);
    const String url = base_->MakeUrl("time.php");
    // The query "pid=%38%38&ver=%30" scrambled with the key 5a 3c 96, in Base64, percent-encoded;
    // then the MD5 of the Base64 text.
    EXPECT_EQ(
        url,
        String("http://127.0.0.1:9/android/gm88/cgi/time.php?_1=%4B%6C%58%79%5A%78%6D%6C%59%68%6D%6C%59"
               "%68%72%67%50%30%36%72%66%77%2B%6D&_2=7682260c30ac34734e06c79554f6ea02&hl=ja&log=222&pkg="));
    EXPECT_EQ(base_->DecodeUrl(url),
              String("http://127.0.0.1:9/android/gm88/cgi/time.php?pid=88&ver=0&pkg="));

    // The server reads the same query back and finds the checks right.
    Server::Request r;
    const std::string s = url.ToUtf8();
    r.path = s.substr(std::string("http://127.0.0.1:9").size(),
                      s.find('?') - std::string("http://127.0.0.1:9").size());
    r.query = ParseQuery(s.substr(s.find('?') + 1));
    for (auto& [k, v] : r.query)
        v = tfw::URLEncoder::Encode(String::FromUtf8(v)).ToUtf8();
    const Call c = ReadCall(r);
    EXPECT_TRUE(c.signatureOk);
    EXPECT_EQ(c.plain, (std::map<std::string, std::string>{{"pid", "88"}, {"ver", "0"}}));

    tfw::Config::TOVRA_QUERY_KEY = "";
    EXPECT_THROW(base_->MakeUrl("time.php"), tfw::InvalidOperationException);
    tfw::Config::TOVRA_QUERY_KEY = "5a3c9";
    EXPECT_THROW(base_->MakeUrl("time.php"), tfw::InvalidOperationException);
}

class Rewriting : public TestBase {
public:
    std::vector<std::pair<String, String>> asked;
    String Proc_changeUrl(const String& url, const String& cgi) override {
        asked.emplace_back(url, cgi);
        return url + "&via=sub";
    }
};

TEST_F(UrlTest, WhereEachCgiNameGoes) {
    const String h = "http://127.0.0.1:9/android/gm88/cgi/";
    struct Case {
        String cgi;
        ByteArray body;
        String readable;
    };
    const Case cases[] = {
        {"lineup.php" + TovraBase::MakeQuery("mode", "list") + TovraBase::MakeQuery("time", "20140305"),
         {},
         h + "lineup.php?mode=list&time=20140305&pid=88&ver=0&pkg="},
        {"x.php?pid=5&a=1", {}, h + "x.php?pid=5&a=1&ver=0&pkg="},
        {"x.php&&a=1&&&b=2", {}, h + "x.php?a=1&b=2&pid=88&ver=0&pkg="},
        {"post.php", ByteArray::CopyOf(std::string_view("abc")),
         h + "post.php?pid=88&ver=0&_3=900150983cd24fb0d6963f7d28e17f72&pkg="},
        {"virtual_currency.php" + TovraBase::MakeQuery("startUpSync", "1"),
         {},
         "http://127.0.0.1:9/pay-test/vc/cgi/virtual_currency.php?startUpSync=1&pid=88&ver=0&pkg=&sus=1"},
        {"http://127.0.0.1:9/common/com/cgi/langpack.php" + TovraBase::MakeQuery("mode", "check"),
         {},
         "http://127.0.0.1:9/common/com/cgi/langpack.php?mode=check&pid=88&ver=0&pkg="},
        {"https://elsewhere.invalid/deep/path/a.php&k=v", {}, h + "a.php?k=v&pid=88&ver=0&pkg="},
    };
    for (const Case& c : cases) {
        const String url = base_->MakeUrl(c.cgi, c.body);
        EXPECT_EQ(base_->DecodeUrl(url), c.readable) << c.cgi;
        EXPECT_TRUE(url.Contains(u"&hl=en&log=222&pkg=")) << url;
    }

    // The log level goes by the base name: folders and ".cgi" left off.
    base_->SetCgiLogLevel("rank", 7);
    EXPECT_TRUE(base_->MakeUrl("dir/sub/rank.cgi?m=1").Contains(u"&log=7&"))
        << base_->MakeUrl("dir/sub/rank.cgi?m=1");
    EXPECT_TRUE(base_->MakeUrl("rank.php").Contains(u"&log=7&"));
    EXPECT_TRUE(base_->MakeUrl("ranking.php").Contains(u"&log=222&"));

    // Only game-service URLs are offered for rewriting, before they are signed.
    Rewriting sub;
    EXPECT_EQ(sub.DecodeUrl(sub.MakeUrl("a.php")), h + "a.php?pid=88&ver=0&via=sub&pkg=");
    sub.MakeUrl("virtual_currency.php");
    sub.MakeUrl("http://127.0.0.1:9/common/com/cgi/langpack.php");
    ASSERT_EQ(sub.asked.size(), 1u);
    EXPECT_EQ(sub.asked[0].second, String("a.php?pid=%38%38&ver=%30"));

    // Platform folders and the production payment host of a release build after a login.
    tfw::Config::APPLI_TYPE = 0;
    EXPECT_TRUE(base_->MakeUrl("a.php").StartsWith(u"http://127.0.0.1:9/docomo/gm88/cgi/a.php?"));
    tfw::Config::APPLI_TYPE = 1;
    EXPECT_TRUE(base_->MakeUrl("a.php").StartsWith(u"http://127.0.0.1:9/softbank/gm88/cgi/a.php?"));
    EXPECT_EQ(base_->GetPaymentHost(), String("http://127.0.0.1:9/pay-test/"));
    tfw::Config::DEBUG = false;
    EXPECT_EQ(base_->GetPaymentHost(), String("http://127.0.0.1:9/pay-test/"));  // the account type is unset
}

}  // namespace
}  // namespace servicetest
