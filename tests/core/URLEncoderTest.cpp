/*
 * Checks percent-encoding and decoding against tables of exact expected strings, then with single
 * calls for named encodings and for failures. Both directions work on the bytes of the chosen
 * encoding, UTF-8 in the tables, so one character can take up to four escapes. The last check
 * feeds the encoder's output to the decoder, tying the two halves together.
 */
#include "core/URLEncoder.h"

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/URLDecoder.h"

using tfw::String;
using tfw::URLDecoder;
using tfw::URLEncoder;

TEST(URLEncoderTest, EncodesEveryUnitButTheFiveKept) {
    struct Case {
        std::u16string text;
        const char* encoded;
    };
    const Case cases[] = {
        {u"a b-c", "%61+%62-%63"},
        {u".", "."},
        {u"*_-. ", "*_-.+"},
        {u"A~/%+", "%41%7E%2F%25%2B"},
        {u"あ", "%E3%81%82"},
        {u"é", "%C3%A9"},
        {u"", ""},
        // Outside the basic plane: the UTF-8 bytes of the whole code point.
        {u"\U0001F600", "%F0%9F%98%80"},
        {u"x\U00020BB7y", "%78%F0%A0%AE%B7%79"},
        // A lone surrogate has no UTF-8 form: the replacement character.
        {std::u16string(1, u'\xD83D') + u"a", "%EF%BF%BD%61"},
        {u"\xDE00", "%EF%BF%BD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLEncoder::Encode(String(c.text)), c.encoded) << String(c.text);
    EXPECT_EQ(URLEncoder::Encode(u"あ", "utf-8"), "%E3%81%82");
    EXPECT_EQ(URLEncoder::Encode(u"あa", "Shift_JIS"), "%82%A0%61");
    EXPECT_EQ(URLEncoder::Encode(u"é", "ISO-8859-1"), "%E9");
    EXPECT_THROW(URLEncoder::Encode("a", "no-such-encoding"), tfw::ArgumentException);
    // A null string throws, unlike the empty one in the table, which encodes to an empty result.
    EXPECT_THROW(URLEncoder::Encode(String()), tfw::NullReferenceException);
    EXPECT_EQ(URLEncoder::ConvertTable().size(), 5u);
}

TEST(URLDecoderTest, DecodesAndRejectsMalformedEscapes) {
    struct Case {
        const char* text;
        std::u16string decoded;
    };
    const Case cases[] = {
        {"%61+b", u"a b"},
        {"%e3%81%82", u"あ"},
        {"%E3%81%82x", u"あx"},
        {"plain", u"plain"},
        {"a%2Bb", u"a+b"},
        {"あ%20\U0001F600", u"あ \U0001F600"},  // other characters are taken as their own bytes
        {"%F0%9F%98%80", u"\U0001F600"},
        {"%FF", u"\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLDecoder::Decode(c.text), String(c.decoded)) << c.text;
    EXPECT_EQ(URLDecoder::Decode("%82%A0", "Shift_JIS"), u"あ");
    // Both characters after a percent sign must be hex digits, so the signs in %+1 and %-1 are
    // refused even though many number parsers accept them.
    for (const char* bad : {"%", "%4", "a%G1", "%+1", "%-1", "%%41"}) {
        EXPECT_THROW(URLDecoder::Decode(bad), tfw::FormatException) << bad;
    }
    EXPECT_THROW(URLDecoder::Decode("a", "no-such-encoding"), tfw::ArgumentException);
    EXPECT_THROW(URLDecoder::Decode(String()), tfw::NullReferenceException);
    // Round trip of everything the encoder writes.
    String text = u"Ünïcødé ~ 100% \U0001F600 & more+";
    // The literal + and % have to travel as %2B and %25, since a bare + decodes to a space.
    EXPECT_EQ(URLDecoder::Decode(URLEncoder::Encode(text)), text);
}
