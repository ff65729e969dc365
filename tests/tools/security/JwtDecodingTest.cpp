/*
 * Checks the token decoding without any widgets: recognising a token, Base64url, splitting, JSON
 * layout, claim lines, relative times and HMAC verdicts. Decode takes the token, the secret and
 * the current time in seconds, and returns a status, the three texts and an optional verdict; the
 * tests follow that path from the inputs it stops at to the signature check. Passing the time in
 * as a number keeps the expected dates and ages fixed. Fixed signed tokens test verification
 * against results computed elsewhere, while Token() builds the ones whose signature is not
 * compared.
 */
#include "tools/security/JwtDecoding.h"

#include <gtest/gtest.h>

namespace {

using namespace JwtDecoding;
using Kind = Verdict::Kind;

// The URL alphabet without trailing "=" is the form tokens use, and the decoder under test refuses
// padding.
QString B64(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A token of the given header and payload bytes, with an arbitrary signature.
QString Token(const QByteArray& header, const QByteArray& payload, const QString& signature = "sig") {
  // The signature goes in as it stands, without encoding. That suffices because the tokens built
  // here have an unreadable header or an algorithm that is not checked.
  return B64(header) + "." + B64(payload) + "." + signature;
}

// Made with Python's hmac and hashlib: the payload
// {"sub":"42","name":"Zoë","iat":1700000000} under the header shown, signed
// with the secret named.
const QString kPayloadPart = "eyJzdWIiOiI0MiIsIm5hbWUiOiJab8OrIiwiaWF0IjoxNzAwMDAwMDAwfQ";
// {"alg":"HS256","typ":"JWT"}, "correct horse"
const QString kHs256 =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9." + kPayloadPart + ".69ZvAlXRVWEU3sJEZlpj_BwWdE8_JYzzEhReDxdwyIw";
// {"alg":"HS384","typ":"JWT"}, "correct horse"
const QString kHs384 = "eyJhbGciOiJIUzM4NCIsInR5cCI6IkpXVCJ9." + kPayloadPart +
                       ".ZQmeMiTtMQFxCFA9BKKC33CtZw2JSWqhSEfRp8fvMguYXblN4GtrgnGdKX8Es6AB";
// {"alg":"HS512","typ":"JWT"}, "correct horse"
const QString kHs512 = "eyJhbGciOiJIUzUxMiIsInR5cCI6IkpXVCJ9." + kPayloadPart +
                       ".cD82flMsNLLm0Nb3gjIHvOZpLJi4zV5u5ND4L6EVyzXE7oJ8DLEKdf5h4QHxX2V46V1kjc9AZrh627smCeJ47A";
// {"alg":"hs256"}, "correct horse"
const QString kLowerAlg = "eyJhbGciOiJoczI1NiJ9." + kPayloadPart + ".e88UA-eG8Rg1NyO7cp6SK46XhvJkB33j3gBrE0pvWz8";
// {"alg":"H\u0053256"}, "k"
const QString kEscapedAlg =
    "eyJhbGciOiJIXHUwMDUzMjU2In0." + kPayloadPart + ".NF017gBxt_VwF1cr2U9Mzf7ue_rEJI0i9tXRO1zgFhk";
// {"alg":"HS256"}, "k " (with a trailing space)
const QString kSpaceSecret = "eyJhbGciOiJIUzI1NiJ9." + kPayloadPart + ".rgQWHQKyliazg1tNdpSjRm8wBNgJEsh23JiPzGmZCEg";

// Uses EXPECT, not ASSERT, because a function that returns a value can't use the latter. A missing
// verdict is reported and a default one returned, so the caller's table runs on to its end.
Verdict VerdictOf(const QString& token, const QString& secret) {
  const Decoded decoded = Decode(token, secret, 0);
  EXPECT_TRUE(decoded.verdict.has_value()) << token.toStdString();
  return decoded.verdict.value_or(Verdict{});
}

// The score is 95 or 0 and rests on shape alone: three parts, beginning with the eyJ that Base64
// makes of {" (capitals pass too). Line breaks inside the token are accepted, but a space inside
// is not, and the signature may be empty.
TEST(JwtDecodingTest, Detect) {
  const QString token = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.abc";
  const std::pair<QString, qint64> cases[] = {
      {" \n" + token + "\r\n ", 95},
      {"eyJhbGciOiJIUzI1NiJ9.eyJzdWIi OiIxIn0.abc", 0},
      {"eyJa.b", 0},
      {"eyJa.b.c.d", 0},
      {"eyJa.b.", 95},
      {"EYJa.b.c", 95},
      {"eyJhbGciOiJI\nUzI1NiJ9.eyJzdWIiOiIxIn0.abc", 95},
      {"xeyJa.b.c", 0},
      {"", 0},
  };
  for (const auto& [text, score] : cases) EXPECT_EQ(Detect(text), score) << text.toStdString();
}

// Empty input is a valid, empty result and not a failure. In "-_8" the characters stand for 62, 63
// and 60, whose bits give the bytes FB FF. Padding, the standard alphabet's "+" and "/", a tab and
// a non-ASCII letter are all refused.
TEST(JwtDecodingTest, Base64Url) {
  EXPECT_EQ(Base64UrlDecode(u""), QByteArray());
  EXPECT_EQ(Base64UrlDecode(u"eyJ9"), QByteArray("{\"}"));
  EXPECT_EQ(Base64UrlDecode(u"-_8"), QByteArray("\xfb\xff", 2));
  EXPECT_EQ(Base64UrlDecode(u"YQ"), QByteArray("a"));
  for (const char16_t* bad : {u"YQ==", u"+/8", u"Y\tQ", u"Y\u00e9"}) EXPECT_FALSE(Base64UrlDecode(bad).has_value());
  // A length that leaves one character over is not refused.
  EXPECT_TRUE(Base64UrlDecode(u"YWJjZ").has_value());
}

// Covers the inputs for which decoding ends before any part is shown. Only blank input is a prompt
// and not an error.
TEST(JwtDecodingTest, StopsBeforeTheParts) {
  struct Case {
    QString token;
    QString status;
    bool error;
  };
  // Spaces and line breaks are dropped before the parts are counted, but a tab is not and makes
  // its part invalid. A dot at the end opens another part, so "a.b.c." has four.
  const Case cases[] = {
      {"  \r\n \n", "Paste a JSON Web Token (it looks like xxxxx.yyyyy.zzzzz).", false},
      {"abc.def", "A JWT has three parts separated by dots; this has 2.", true},
      {"a.b.c.", "A JWT has three parts separated by dots; this has 4.", true},
      {"eyJ9\t.eyJ9.x", "The header or payload is not valid Base64.", true},
      {"YQ==.YQ.x", "The header or payload is not valid Base64.", true},
      {"YQ.Y+Q.x", "The header or payload is not valid Base64.", true},
  };
  for (const Case& c : cases) {
    const Decoded decoded = Decode(c.token, "secret", 0);
    EXPECT_EQ(decoded.status, c.status) << c.token.toStdString();
    EXPECT_EQ(decoded.statusIsError, c.error);
    // Nothing is shown in part: in "YQ.Y+Q.x" the header decodes on its own, yet it stays empty
    // because the payload fails. No verdict is given either, although a secret was passed.
    EXPECT_EQ(decoded.header, "");
    EXPECT_EQ(decoded.payload, "");
    EXPECT_EQ(decoded.claims, "");
    EXPECT_FALSE(decoded.verdict.has_value());
  }
}

TEST(JwtDecodingTest, DecodesIgnoringSpacesAndLineBreaks) {
  QString broken = kHs256;
  // The later position goes first, so that this insertion doesn't shift the other. The header part
  // is 36 characters long, so 40 falls inside the payload and 10 inside the header.
  broken.insert(40, " \r\n ");
  broken.insert(10, "\n");
  const Decoded decoded = Decode(broken, "correct horse", 1700000000);
  EXPECT_EQ(decoded.status, "Decoded.");
  EXPECT_FALSE(decoded.statusIsError);
  EXPECT_EQ(decoded.header, "{\n  \"alg\": \"HS256\",\n  \"typ\": \"JWT\"\n}");
  EXPECT_EQ(decoded.payload,
            QString::fromUtf8("{\n  \"sub\": \"42\",\n  \"name\": \"Zoë\",\n  \"iat\": 1700000000\n}"));
  // The time passed in equals iat, and a difference of zero reads as "in", not "ago". The name
  // claim has no line of its own.
  EXPECT_EQ(decoded.claims, "sub:  42\niat:  2023-11-14 22:13:20 UTC (in 0 seconds)");
  ASSERT_TRUE(decoded.verdict.has_value());
  // The signature was made over the unbroken text, so it can match only if the blanks are gone
  // before the HMAC is computed.
  EXPECT_EQ(decoded.verdict->kind, Kind::Verified);
}

// Parts that decode as Base64 but are not JSON still give the status "Decoded."; what can't be
// parsed is shown as it is, without indentation.
TEST(JwtDecodingTest, PartsThatAreNotJson) {
  // Two dots make three empty parts, which is a complete token as far as the status goes. Only the
  // verdict reports the empty header.
  Decoded empty = Decode("..", "", 0);
  EXPECT_EQ(empty.status, "Decoded.");
  EXPECT_EQ(empty.header, "");
  EXPECT_EQ(empty.claims, "");
  EXPECT_EQ(empty.verdict->kind, Kind::HeaderNotJson);
  EXPECT_EQ(empty.verdict->text, "The header is not valid JSON, so the signature can't be checked.");

  const Decoded badUtf8 = Decode(Token("{\"alg\":\"none\"}", "{\"sub\":\"\xff\"}"), "", 0);
  EXPECT_EQ(badUtf8.status, "Decoded.");
  EXPECT_EQ(badUtf8.claims, "") << "bytes that are not UTF-8 are not JSON";
  EXPECT_TRUE(badUtf8.payload.startsWith("{\"sub\":\""));

  // An array is valid JSON and is indented, but claims are read from a top-level object, so the
  // exp inside its second element is not listed.
  const Decoded array = Decode(Token("{\"alg\":\"none\"}", "[1,{\"exp\":1}]"), "", 0);
  EXPECT_EQ(array.payload, "[\n  1,\n  {\n    \"exp\": 1\n  }\n]");
  EXPECT_EQ(array.claims, "");
  const Decoded text = Decode(Token("{\"alg\":\"none\"}", "not json"), "", 0);
  EXPECT_EQ(text.payload, "not json");

  // A secret is given, yet no HMAC is tried: without a readable header there is no algorithm to
  // use.
  const Decoded badHeader = Decode(Token("{alg:HS256}", "{}"), "k", 0);
  EXPECT_EQ(badHeader.header, "{alg:HS256}");
  EXPECT_EQ(badHeader.verdict->kind, Kind::HeaderNotJson);
}

// Lines follow a fixed order whatever the order in the payload, here nearly reversed. Unknown
// claims are left out, the first of two equal names wins, an array leaves its line without a
// value, and escapes in strings are resolved.
TEST(JwtDecodingTest, ClaimsInFixedOrder) {
  const QByteArray payload =
      R"({"exp":90,"custom":1,"nbf":86400,"iat":0,"jti":"j\"1","aud":["a","b"],"sub":42,"iss":"me","iss":"later"})";
  // With the time at 1800, iat 0 is 30 minutes back. For nbf, 86400 - 1800 = 84600 seconds is 23.5
  // hours, cut to 23; for exp, 1800 - 90 = 1710 seconds is 28.5 minutes, cut to 28.
  EXPECT_EQ(ClaimLines(payload, 1800), QStringList({"iss:  me", "sub:  42", "aud:  ", "jti:  j\"1",
                                                    "iat:  1970-01-01 00:00:00 UTC (30 minutes ago)",
                                                    "nbf:  1970-01-02 00:00:00 UTC (in 23 hours)",
                                                    "exp:  1970-01-01 00:01:30 UTC (28 minutes ago)  EXPIRED"})
                                           .join("\n"));
}

TEST(JwtDecodingTest, TimeClaimEdges) {
  struct Case {
    const char* payload;
    const char* claims;
  };
  // The time is 1000 throughout. An exp equal to it has not expired, but 999 has. Numbers too
  // large for a date are printed as written, and -1e12 is still marked as expired. A time given as
  // a string is plain text and never expires. Fractions are cut off, and names must match exactly,
  // without escapes.
  const Case cases[] = {
      {R"({"exp":1000})", "exp:  1970-01-01 00:16:40 UTC (in 0 seconds)"},
      {R"({"exp":999})", "exp:  1970-01-01 00:16:39 UTC (1 second ago)  EXPIRED"},
      {R"({"exp":1e12})", "exp:  1e12"},
      {R"({"exp":-1e12})", "exp:  -1e12  EXPIRED"},
      {R"({"iat":"1000"})", "iat:  1000"},
      {R"({"exp":"0"})", "exp:  0"},
      {R"({"iat":1000.75})", "iat:  1970-01-01 00:16:40 UTC (in 0 seconds)"},
      {R"({"nbf":253401999999})", "nbf:  9999-12-28 12:26:39 UTC (in 8035 years)"},
      {R"({"Exp":1,"ex\u0070":1})", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ClaimLines(c.payload, 1000), c.claims) << c.payload;
}

TEST(JwtDecodingTest, DescribeAndPad) {
  // The sign picks "in" or "ago", and the amount is cut down, not rounded, to the largest unit
  // that fits: 86399 seconds is one short of a day and stays at 23 hours. Days run up to a year of
  // 365, so 364 days stay days, while 34560000 seconds, which is 400 days, becomes 1 year.
  const std::pair<double, const char*> cases[] = {
      {0, "in 0 seconds"},    {-0.5, "0 seconds ago"}, {59.9, "in 59 seconds"},   {-90, "1 minute ago"},
      {86399, "in 23 hours"}, {-172800, "2 days ago"}, {31449600, "in 364 days"}, {34560000, "in 1 year"},
      {1, "in 1 second"},     {-3600, "1 hour ago"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(Describe(seconds), text) << seconds;
  EXPECT_EQ(Pad(5), "05");
  EXPECT_EQ(Pad(12), "12");
  EXPECT_EQ(Pad(0), "00");
}

TEST(JwtDecodingTest, HmacVerdicts) {
  QString caseSwapped = kHs256;
  // Flips the case of the letters after the last dot only; digits, "-" and "_" stay as they are.
  // Base64 tells upper from lower case, so a comparison that ignored case would wrongly accept the
  // result.
  for (qsizetype i = kHs256.lastIndexOf('.') + 1; i < caseSwapped.size(); ++i) {
    const QChar c = caseSwapped[i];
    caseSwapped[i] = c.isUpper() ? c.toLower() : c.toUpper();
  }
  struct Case {
    QString token;
    QString secret;
    Kind kind;
    QString text;
  };
  // The algorithm name is matched in any case but reported as the header spells it, with escapes
  // in its value resolved. Spaces in the secret count. A signature that is empty or has an "="
  // added is invalid, whereas an empty secret gives a note, since nothing was compared.
  const Case cases[] = {
      {kHs256, "correct horse", Kind::Verified, "Signature verified (HS256)"},
      {kHs256, "correct horsf", Kind::Invalid, "Invalid signature (HS256)"},
      {kHs384, "correct horse", Kind::Verified, "Signature verified (HS384)"},
      {kHs384, "wrong", Kind::Invalid, "Invalid signature (HS384)"},
      {kHs512, "correct horse", Kind::Verified, "Signature verified (HS512)"},
      {kHs512, "correct hors", Kind::Invalid, "Invalid signature (HS512)"},
      {kLowerAlg, "correct horse", Kind::Verified, "Signature verified (hs256)"},
      {kEscapedAlg, "k", Kind::Verified, "Signature verified (HS256)"},
      {kSpaceSecret, "k ", Kind::Verified, "Signature verified (HS256)"},
      {kSpaceSecret, "k", Kind::Invalid, "Invalid signature (HS256)"},
      {kHs256 + "=", "correct horse", Kind::Invalid, "Invalid signature (HS256)"},
      {caseSwapped, "correct horse", Kind::Invalid, "Invalid signature (HS256)"},
      {kHs256.left(kHs256.lastIndexOf('.') + 1), "correct horse", Kind::Invalid, "Invalid signature (HS256)"},
      {kHs512, "", Kind::Note, "Enter the secret above to check the HS512 signature."},
      {SampleToken(), kSampleSecret, Kind::Verified, "Signature verified (HS256)"},
  };
  for (const Case& c : cases) {
    const Verdict verdict = VerdictOf(c.token, c.secret);
    EXPECT_EQ(verdict.kind, c.kind) << c.token.toStdString() << " / " << c.secret.toStdString();
    EXPECT_EQ(verdict.text, c.text);
  }
}

TEST(JwtDecodingTest, UncheckedAlgorithms) {
  // "none" is recognised in any case. Any other name without HMAC support is quoted in the note, a
  // number included. The name stays empty when alg is missing, the header is an array or the key
  // is written with an escape; the last case differs from an escaped value, which is resolved.
  const std::pair<QByteArray, QString> cases[] = {
      {R"({"alg":"NoNe"})", "Unsecured token (alg: none): there is no signature to check."},
      {R"({"alg":"RS256"})", "Algorithm RS256: the signature is not checked (it needs a public key)."},
      {R"({"alg":"EdDSA"})", "Algorithm EdDSA: the signature is not checked (it needs a public key)."},
      {R"({"alg":256})", "Algorithm 256: the signature is not checked (it needs a public key)."},
      {R"({"typ":"JWT"})", "Algorithm : the signature is not checked (it needs a public key)."},
      {R"(["alg"])", "Algorithm : the signature is not checked (it needs a public key)."},
      {R"({"\u0061lg":"HS256"})", "Algorithm : the signature is not checked (it needs a public key)."},
  };
  for (const auto& [header, text] : cases) {
    const Verdict verdict = VerdictOf(Token(header, "{}"), "secret");
    // A secret is passed along each time and must not turn the note into a verdict of valid or
    // invalid.
    EXPECT_EQ(verdict.kind, Kind::Note) << header.constData();
    EXPECT_EQ(verdict.text, text);
  }
}

TEST(JwtDecodingTest, SampleToken) {
  const QStringList parts = SampleToken().split('.');
  // Stops here if the split is wrong, because the parts are indexed below.
  ASSERT_EQ(parts.size(), 3);
  // Compares the exact bytes, so the order of the keys and the lack of spaces in the sample are
  // fixed as well.
  EXPECT_EQ(Base64UrlDecode(parts[0]), QByteArray(R"({"alg":"HS256","typ":"JWT"})"));
  EXPECT_EQ(Base64UrlDecode(parts[1]),
            QByteArray(R"({"sub":"1234567890","name":"Tamsin Vell","admin":true,"iat":1516239022})"));
  EXPECT_EQ(QString(kSampleSecret).size(), 19);
  // Three times 86400 seconds after iat gives exactly "3 days ago". Of the four members only sub
  // and iat yield a line.
  EXPECT_EQ(ClaimLines(*Base64UrlDecode(parts[1]), 1516239022 + 3 * 86400),
            "sub:  1234567890\niat:  2018-01-18 01:30:22 UTC (3 days ago)");
}

}  // namespace
