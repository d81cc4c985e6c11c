// The signed URLs of the service base: the query pieces, the host and path of a CGI name, and
// the scrambled query with its MD5 checks that the maker's server reads back.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/Base64.h"
#include "core/Config.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/MD5.h"
#include "core/StringUtil.h"
#include "core/URLDecoder.h"
#include "core/URLEncoder.h"
#include "localisation/Language.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

using util::StringUtil;

// Goes through std::to_string and a C string, so the text is plain decimal with a leading minus
// for negatives and no grouping.
String Decimal(int64_t v) {
    return String(std::to_string(v).c_str());
}

// The three bytes of the query key setting (six hex digits); none while it is unset or malformed.
std::optional<std::array<uint8_t, 3>> QueryKey() {
    const std::string text =
        Config::TOVRA_QUERY_KEY.IsNull() ? std::string() : Config::TOVRA_QUERY_KEY.ToUtf8();
    // A null setting has become the empty string by now, so one length test covers both unset and
    // wrong-sized keys.
    if (text.size() != 6) return std::nullopt;
    std::array<uint8_t, 3> key{};
    for (size_t i = 0; i < 6; ++i) {
        const char c = text[i];
        int v;
        if (c >= '0' && c <= '9') {
            v = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            v = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            v = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        // Two digits fill one byte, high half first, because i / 2 is the same for each pair. For
        // the digits 1 and a, the byte is first 1, then 1 << 4 | 10 = 26.
        key[i / 2] = static_cast<uint8_t>(key[i / 2] << 4 | v);
    }
    return key;
}

// Turns a missing key into an exception, so a URL is neither signed nor decoded with made-up
// bytes.
std::array<uint8_t, 3> RequireQueryKey() {
    std::optional<std::array<uint8_t, 3>> key = QueryKey();
    if (!key)
        throw InvalidOperationException("the service query key is not set (TOVRA_QUERY_KEY: six hex digits)");
    return *key;
}

// Null becomes empty text. MakeQuery then leaves the inner pkg parameter out, while the outer
// "&pkg=" in MakeUrl is still written, with nothing after it.
String PackageName() {
    String name = TovraPlugin::GetPackageName();
    return name.IsNull() ? String("") : name;
}

String PlatformFolder() {
    // Types 2 and 3 share one folder. An unlisted type gives empty text, so the URL continues with
    // "/gm" directly after the host.
    switch (Config::APPLI_TYPE) {
        case 0:
            return "docomo";
        case 1:
            return "softbank";
        case 2:
        case 3:
            return "android";
        default:
            return "";
    }
}

String Setting(const String& value) {
    return value.IsNull() ? String("") : value;
}

}  // namespace

// Builds one "&key=value" piece. The key may come with or without its "&" and "=", so "pid",
// "pid=" and "&pid=" with value 7 all give "&pid=7". A null or empty value gives empty text, which
// drops the parameter altogether.
String TovraBase::MakeQuery(const String& key, const String& value) {
    if (value.IsNullOrEmpty()) return "";
    // Backspace characters are taken out before encoding. The emptiness test has already run, so a
    // value made only of them still yields "&key=".
    const String clean = StringUtil::Replace(value, String::FromChar(u'\b'), "");
    String encoded;
    try {
        encoded = URLEncoder::Encode(clean, "UTF-8");
    } catch (const ArgumentException&) {
        encoded = URLEncoder::Encode(clean);
    }
    String k = key.IsNull() ? String("") : key;
    if (!k.StartsWith(u"&")) k = String("&") + k;
    if (!k.EndsWith(u"=")) k = k + "=";
    return k + encoded;
}

String TovraBase::MakeQuery(const String& key, int32_t value) {
    return MakeQuery(key, Decimal(value));
}

// The host is chosen on the first call and then kept, so a later change of Config::DEBUG has no
// effect here. The function takes fieldLock_, which is not recursive, so a caller must not hold
// it.
String TovraBase::GetCommonServer() const {
    std::lock_guard<std::mutex> hold(fieldLock_);
    if (COMMON_SERVER.IsNull())
        COMMON_SERVER = Setting(Config::DEBUG ? Config::TOVRA_COMMON_DEV_HOST : Config::TOVRA_COMMON_HOST);
    return COMMON_SERVER;
}

// The real payment host needs both a non-debug build and account type 1; every other combination
// gets the test host. Nothing is cached, so a changed account type counts from the next call.
String TovraBase::GetPaymentHost() const {
    return Setting(!Config::DEBUG && accountType_.load() == 1 ? Config::TOVRA_PAYMENT_HOST
                                                              : Config::TOVRA_PAYMENT_TEST_HOST);
}

// Completes the CGI's query, picks the host, then replaces the plain query with its scrambled form
// and checksums. The key is fetched first, so a missing one throws before any other work.
String TovraBase::MakeUrl(const String& cgiName, const ByteArray& body) {
    const std::array<uint8_t, 3> key = RequireQueryKey();
    String cgi = cgiName.IsNull() ? String("") : cgiName;

    // A full URL keeps its folder as the prefix.
    String prefix;
    if (cgi.StartsWith(u"http://") || cgi.StartsWith(u"https://")) {
        const int32_t slash = cgi.LastIndexOf(u'/');
        prefix = cgi.Substring(0, slash + 1);
        cgi = cgi.Substring(slash + 1);
    }

    // The base name picks the log level.
    String baseName = cgi;
    // "sub/login.php?x=1" gives "login". A name with neither extension is looked up whole in the
    // log level table.
    int32_t end = cgi.IndexOf(u".php");
    if (end < 0) end = cgi.IndexOf(u".cgi");
    if (end >= 0) {
        const String head = cgi.Substring(0, end);
        baseName = head.Substring(head.LastIndexOf(u'/') + 1);
    }

    String query("");
    int32_t cut = cgi.IndexOf(u'?');
    // A name may start its parameters with "&" instead of "?", so "a.php&x=1" is read like
    // "a.php?x=1".
    if (cut < 0) cut = cgi.IndexOf(u'&');
    if (cut >= 0) {
        query = cgi.Substring(cut + 1);
        cgi = cgi.Substring(0, cut);
        // The leading "&" lets the "&pid=" style tests below also match the first parameter.
        // Values the caller gave win, and only missing ones are added.
        if (query.Size() > 0) query = String("&") + query;
    }
    const String package = PackageName();
    const String userId = GetUserId();
    if (!query.Contains(u"&pid=")) query = query + MakeQuery("pid=", Config::PID);
    if (!query.Contains(u"&ver=")) query = query + MakeQuery("ver=", appliVersion_.load());
    if (!query.Contains(u"&userid=")) query = query + MakeQuery("userid=", userId);
    if (!query.Contains(u"&pkg=")) query = query + MakeQuery("pkg=", package);
    while (query.Contains(u"&&"))
        query = StringUtil::Replace(query, "&&", "&");
    if (query.Size() > 0) cgi = cgi + "?" + (query.StartsWith(u"&") ? query.Substring(1) : query);

    String url;
    const String common = GetCommonServer();
    // The caller's folder is kept only when it contains the common server; otherwise the last path
    // segment moves to the usual host. The size test keeps an unset common host from matching.
    if (!prefix.IsNull() && common.Size() > 0 && prefix.Contains(common.View())) {
        url = prefix + cgi;
    } else if (cgi.Contains(u"virtual_currency.php")) {
        url = GetPaymentHost() + "vc/cgi/" + cgi;
    } else {
        String host;
        {
            // Only the copy is made under the lock, so Proc_changeUrl below runs without it.
            std::lock_guard<std::mutex> hold(fieldLock_);
            host = host_;
        }
        if (host.IsNullOrEmpty()) host = Setting(Config::TOVRA_HOST);
        // With type 2 and PID 7 this is host + "android/gm7/cgi/" + cgi. No slash is added after
        // the host, so the setting has to end with one.
        url = host + PlatformFolder() + "/gm" + Decimal(Config::PID) + "/cgi/" + cgi;
        url = Proc_changeUrl(url, cgi);
    }

    String signedQuery("");
    const int32_t mark = url.IndexOf(u'?');
    if (mark >= 0) {
        // Taken after Proc_changeUrl, so any query change made there is covered by the signature.
        const std::string plain = url.Substring(mark + 1).ToUtf8();
        url = url.Substring(0, mark);
        std::vector<uint8_t> bytes(plain.begin(), plain.end());
        Encrypter::Apply(bytes, key);
        const String base64 = Base64::Encode(bytes);
        // The MD5 in _2 covers the Base64 text before URL encoding, so a reader has to URL-decode
        // _1 before comparing.
        const std::string b64 = base64.ToUtf8();
        signedQuery = String("&_1=") + URLEncoder::Encode(base64) + "&_2=" +
                      MD5::GetValue(std::span(reinterpret_cast<const uint8_t*>(b64.data()), b64.size()));
    }
    // A null body sends no _3, while an empty but non-null one still sends its checksum.
    if (!body.IsNull()) signedQuery = signedQuery + "&_3=" + MD5::GetValue(body.Span());
    int32_t level = 222;
    {
        std::lock_guard<std::mutex> hold(fieldLock_);
        if (auto it = cgiLogLevel_.find(baseName); it != cgiLogLevel_.end()) level = it->second;
    }
    signedQuery = signedQuery + "&hl=" + (Language::Japanese() ? "ja" : "en") + "&log=" + Decimal(level) +
                  "&pkg=" + package;
    if (cgi.Contains(u"startUpSync")) signedQuery = signedQuery + "&sus=1";
    // Each piece starts with "&" and hl is always present, so dropping one character leaves a
    // well-formed query.
    return url + "?" + signedQuery.Substring(1);
}

// Undoes MakeUrl: the steps for _1 run in reverse order, and the plain query is put back where the
// signed one stood. A URL without "_1=" needs no key and is only URL-decoded and tidied.
String TovraBase::DecodeUrl(const String& signedUrl) const {
    String url = signedUrl;
    const int32_t at = url.IndexOf(u"_1=");
    if (at >= 0) {
        const int32_t from = at + 3;
        int32_t to = url.IndexOf(u'&', from);
        if (to < 0) to = url.Size();
        std::optional<std::vector<uint8_t>> bytes =
            Base64::Decode(URLDecoder::Decode(url.Substring(from, to - from)));
        if (!bytes) throw FormatException(String("the signed query is not Base64: ") + signedUrl);
        const std::array<uint8_t, 3> key = RequireQueryKey();
        // Apply is called with the same key as in MakeUrl; the same operation serves both
        // directions.
        Encrypter::Apply(*bytes, key);
        const String plain =
            String::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        url = url.Substring(0, at) + plain + url.Substring(to);
    }
    url = URLDecoder::Decode(url);
    const int32_t mark = url.IndexOf(u'?');
    if (mark < 0) return url;
    std::vector<String> kept;
    for (const String& part : StringUtil::Split(url.Substring(mark + 1), "&", false, false, false)) {
        if (part.StartsWith(u"_2=") || part.StartsWith(u"hl=") || part.StartsWith(u"log=")) continue;
        // MakeUrl writes pkg both inside and outside the scrambled part, so the repeat is dropped
        // here and the first occurrence keeps its place.
        if (std::find(kept.begin(), kept.end(), part) != kept.end()) continue;
        kept.push_back(part);
    }
    String joined("");
    for (size_t i = 0; i < kept.size(); ++i)
        joined = i == 0 ? kept[i] : joined + "&" + kept[i];
    return url.Substring(0, mark) + "?" + joined;
}

}  // namespace tfw
