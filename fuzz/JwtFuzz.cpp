// The JWT Debugger's reading of a token on arbitrary text: a status always,
// marked as an error or not, never an exception; a signature verdict only
// for a token that got that far.
//
// A token made here from the input decodes again: its header and payload
// show as Pretty shows their bytes, its claims as ClaimLines lists them,
// and its HMAC signature verifies with the secret it was signed with and
// with no other.
//
// Input: the token text; cut at U+0001, also the payload and the secret of
// a token to make, the first byte picking HS256, HS384 or HS512.

#include "fuzz/FuzzCheck.h"
#include "tools/security/Digests.h"
#include "tools/security/JwtDecoding.h"

namespace {

constexpr double kNow = 1767225600.0;  // a fixed clock, so a finding replays

QByteArray Base64Url(const QByteArray& bytes) {
  return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

void CheckMadeToken(const QByteArray& payload, const QString& secret, uint8_t choice) {
  static const std::pair<const char*, Digests::Algorithm> kinds[] = {{"HS256", Digests::Algorithm::Sha256},
                                                                     {"HS384", Digests::Algorithm::Sha384},
                                                                     {"HS512", Digests::Algorithm::Sha512}};
  const auto& [name, digest] = kinds[choice % 3];
  const QByteArray header = QByteArray(R"({"alg":")") + name + R"(","typ":"JWT"})";
  const QByteArray signedPart = Base64Url(header) + '.' + Base64Url(payload);
  const QString token =
      QString::fromLatin1(signedPart + '.' + Base64Url(Digests::Hmac(digest, secret.toUtf8(), signedPart)));

  FUZZ_CHECK(JwtDecoding::Base64UrlDecode(QString::fromLatin1(Base64Url(payload))) == payload);
  const JwtDecoding::Decoded decoded = JwtDecoding::Decode(token, secret, kNow);
  FUZZ_CHECK_EQUAL(decoded.status, QStringLiteral("Decoded."));
  FUZZ_CHECK(!decoded.statusIsError);
  FUZZ_CHECK_EQUAL(decoded.header, JwtDecoding::Pretty(header));
  FUZZ_CHECK_EQUAL(decoded.payload, JwtDecoding::Pretty(payload));
  FUZZ_CHECK_EQUAL(decoded.claims, JwtDecoding::ClaimLines(payload, kNow));
  FUZZ_CHECK(decoded.verdict.has_value());
  const auto expected = secret.isEmpty() ? JwtDecoding::Verdict::Kind::Note : JwtDecoding::Verdict::Kind::Verified;
  FUZZ_CHECK(decoded.verdict->kind == expected);
  const JwtDecoding::Decoded other = JwtDecoding::Decode(token, secret + QLatin1Char('x'), kNow);
  FUZZ_CHECK(other.verdict && other.verdict->kind == JwtDecoding::Verdict::Kind::Invalid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));
  JwtDecoding::Detect(text);
  JwtDecoding::Base64UrlDecode(text);
  const JwtDecoding::Decoded decoded = JwtDecoding::Decode(text, QStringLiteral("secret"), kNow);
  if (decoded.verdict) FUZZ_CHECK(!decoded.statusIsError || !decoded.verdict->text.isEmpty());
  JwtDecoding::Pretty(FuzzBytes(data, size));
  JwtDecoding::ClaimLines(FuzzBytes(data, size), kNow);

  if (size > 0) {
    const QStringList parts = text.split(QChar(1));
    CheckMadeToken(parts.value(0).toUtf8(), parts.value(1), data[0]);
  }
  return 0;
}
