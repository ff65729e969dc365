/*
 * Turns the text of a compact token into strings ready for display and checks its HMAC signature.
 * Decode strips and splits the text, decodes the first two parts, parses each once and hands the
 * parsed roots to PrettyOf, ClaimLinesOf and VerifyParsed. ClaimLines and Verify offer the same
 * work to callers that hold the decoded bytes. Bad input comes back as a status text or a verdict,
 * with JSON parse errors caught here. Nothing is kept between calls, and the current time is
 * passed in by the caller.
 */
#include "tools/security/JwtDecoding.h"

#include "base/TextScan.h"
#include "json/JSONParser.h"
#include "tools/security/Digests.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace JwtDecoding {

namespace {

// VerifyParsed compares signatures in this form, so the padding must be left out: a 32-byte
// SHA-256 code gives 43 characters, not 44.
QByteArray Base64Url(const QByteArray& bytes) {
  return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Seconds since 1970 beyond which a time claim is left as a number.
constexpr double kDateLimit = 253402000000.0;

}  // namespace

QString SampleToken() {
  const QByteArray header = Base64Url(R"({"alg":"HS256","typ":"JWT"})");
  const QByteArray payload = Base64Url(R"({"sub":"1234567890","name":"Tamsin Vell","admin":true,"iat":1516239022})");
  // The code is computed over the encoded text, dot included, exactly as VerifyParsed does it, so
  // the sample verifies with kSampleSecret.
  const QByteArray input = header + '.' + payload;
  const QByteArray mac = Digests::Hmac(Digests::Algorithm::Sha256, QByteArrayView(kSampleSecret), input);
  return QString::fromLatin1(input + '.' + Base64Url(mac));
}

qint64 Detect(const QString& text) {
  const QStringView t = QStringView(text).trimmed();
  // Base64 of {" followed by an ASCII letter begins with "eyJ", as a JSON object with a named
  // first key does.
  if (!t.startsWith(QLatin1StringView("eyJ"), Qt::CaseInsensitive)) return 0;
  if (t.contains(QLatin1Char(' '))) return 0;
  // At least two dots but not three means exactly two, so three parts.
  return TextScan::HasAtLeast(t, QLatin1Char('.'), 2) && !TextScan::HasAtLeast(t, QLatin1Char('.'), 3) ? 95 : 0;
}

std::optional<QByteArray> Base64UrlDecode(QStringView part) {
  QByteArray standard;
  // Room for the padding, which is at most three characters.
  standard.reserve(part.size() + 3);
  for (QChar c : part) {
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
      standard += static_cast<char>(u);
    else if (u == '-')
      standard += '+';
    else if (u == '_')
      standard += '/';
    else
      return std::nullopt;
  }
  while (standard.size() % 4 != 0) standard += '=';
  // The loop above has mapped the two url characters back and padded to a multiple of four, the
  // standard form: "eyJ" becomes "eyJ=" and yields the two bytes {". An empty part gives an empty
  // array, not nullopt.
  return QByteArray::fromBase64(standard);
}

QString Pretty(const QByteArray& json) {
  try {
    JSONParser parser;
    return QString::fromUtf8(parser.Parse(json)->ToJSON("  ", false));
  } catch (const JSONParseException&) {
    return QString::fromUtf8(json);
  }
}

// Rounds down within the chosen unit: -90 gives "1 minute ago", 7199 gives "in 1 hour". Zero
// counts as the future and takes the plural, "in 0 seconds".
QString Describe(double seconds) {
  const double a = std::fabs(seconds);
  const char* unit;
  double count;
  if (a < 60) {
    unit = "second";
    count = std::floor(a);
  } else if (a < 3600) {
    unit = "minute";
    count = std::floor(a / 60);
  } else if (a < 86400) {
    unit = "hour";
    count = std::floor(a / 3600);
  } else if (a < 31536000) {
    unit = "day";
    count = std::floor(a / 86400);
  } else {
    unit = "year";
    count = std::floor(a / 31536000);
  }
  QString text = QString::number(count, 'f', 0) + QLatin1Char(' ') + QLatin1StringView(unit);
  if (count != 1) text += QLatin1Char('s');
  return seconds < 0 ? text + QStringLiteral(" ago") : QStringLiteral("in ") + text;
}

QString Pad(qint64 n) {
  const QString digits = QString::number(n);
  return digits.size() < 2 ? QLatin1Char('0') + digits : digits;
}

QString DateText(double seconds, double now) {
  // Whole seconds, rounded down, so 0.9 is still the first second.
  const QDateTime moment = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(seconds)), QTimeZone::utc());
  // Taken from the floored value, which matters before 1970: -0.5 becomes -1 and shows 1969-12-31
  // 23:59:59, where a bare cast would give 0. The cast needs a value that fits qint64;
  // ClaimLinesOf ensures this with kDateLimit.
  const QDate date = moment.date();
  const QTime time = moment.time();
  const int year = date.year();
  QString yearText = QString::number(std::abs(year)).rightJustified(4, QLatin1Char('0'));
  // The sign is added after padding the absolute year, so -5 reads "-0005" and not "00-5".
  if (year < 0) yearText.prepend(QLatin1Char('-'));
  return yearText + QLatin1Char('-') + Pad(date.month()) + QLatin1Char('-') + Pad(date.day()) + QLatin1Char(' ') +
         Pad(time.hour()) + QLatin1Char(':') + Pad(time.minute()) + QLatin1Char(':') + Pad(time.second()) +
         QStringLiteral(" UTC (") + Describe(seconds - now) + QLatin1Char(')');
}

namespace {

// The root of the JSON text, or none when it is not strict JSON.
JSONNodePtr ParseOrNone(const QByteArray& json) {
  try {
    JSONParser parser;
    return parser.Parse(json);
  } catch (const JSONParseException&) {
    return nullptr;
  }
}

// A null root is the mark for text that is not strict JSON; the bytes are then shown as they are.
QString PrettyOf(const JSONNodePtr& root, const QByteArray& json) {
  return root ? QString::fromUtf8(root->ToJSON("  ", false)) : QString::fromUtf8(json);
}

QString ClaimLinesOf(const JSONNodePtr& root, double now) {
  if (!root) return {};
  static const char* const kClaims[] = {"iss", "sub", "aud", "jti", "iat", "nbf", "exp"};
  QStringList lines;
  for (const char* name : kClaims) {
    const JSONNode* member = root->ChildByKey(name);
    if (!member) continue;
    QString value = member->DecodedString();
    const std::string_view claim(name);
    const bool timeClaim = claim == "iat" || claim == "nbf" || claim == "exp";
    // A time written as a JSON string, such as "exp":"1516239022", keeps its text and is not
    // tested for expiry.
    if (timeClaim && member->Kind() == JSONNode::Kinds::Number) {
      const double v = member->RawText().toDouble();
      // A number outside the limit keeps its own text instead of a date, but the expiry test below
      // still applies to it.
      if (std::fabs(v) < kDateLimit) value = DateText(v, now);
      if (claim == "exp" && now > v) value += QStringLiteral("  EXPIRED");
    }
    lines << QLatin1StringView(name) + QStringLiteral(":  ") + value;
  }
  return lines.join(QLatin1Char('\n'));
}

// Declared ahead because Verify, outside the unnamed namespace, calls it before its definition.
// The unnamed namespace reopened below is the same one.
Verdict VerifyParsed(const QStringList& parts, const JSONNodePtr& header, const QString& secret);

}  // namespace

QString ClaimLines(const QByteArray& payload, double now) { return ClaimLinesOf(ParseOrNone(payload), now); }

Verdict Verify(const QStringList& parts, const QByteArray& header, const QString& secret) {
  return VerifyParsed(parts, ParseOrNone(header), secret);
}

namespace {

// Needs three entries in `parts`. The algorithm is settled before the secret is looked at, so a
// token this code can't check is not answered with a request for a secret. A header without "alg"
// leaves the name empty and ends in the last branch.
Verdict VerifyParsed(const QStringList& parts, const JSONNodePtr& header, const QString& secret) {
  QString alg;
  if (!header)
    return {Verdict::Kind::HeaderNotJson,
            QStringLiteral("The header is not valid JSON, so the signature can't be checked.")};
  if (const JSONNode* member = header->ChildByKey("alg")) alg = member->DecodedString();
  // Left unset here: each branch below either assigns it or returns.
  Digests::Algorithm digest;
  if (alg.compare(QLatin1StringView("HS256"), Qt::CaseInsensitive) == 0)
    digest = Digests::Algorithm::Sha256;
  else if (alg.compare(QLatin1StringView("HS384"), Qt::CaseInsensitive) == 0)
    digest = Digests::Algorithm::Sha384;
  else if (alg.compare(QLatin1StringView("HS512"), Qt::CaseInsensitive) == 0)
    digest = Digests::Algorithm::Sha512;
  else if (alg.compare(QLatin1StringView("none"), Qt::CaseInsensitive) == 0)
    return {Verdict::Kind::Note, QStringLiteral("Unsecured token (alg: none): there is no signature to check.")};
  else
    return {Verdict::Kind::Note, QStringLiteral("Algorithm ") + alg +
                                     QStringLiteral(": the signature is not checked (it needs a public key).")};

  if (secret.isEmpty())
    return {Verdict::Kind::Note,
            QStringLiteral("Enter the secret above to check the ") + alg + QStringLiteral(" signature.")};
  // Built from the encoded parts as received. JSON written out again could differ in spacing and
  // would give another code.
  const QByteArray input = (parts.at(0) + QLatin1Char('.') + parts.at(1)).toUtf8();
  const QByteArray expected = Base64Url(Digests::Hmac(digest, secret.toUtf8(), input));
  // Compared as encoded text, so the third part is never decoded: stray characters or padding in
  // it lead to Invalid, not to a Base64 error.
  if (expected == parts.at(2).toUtf8())
    return {Verdict::Kind::Verified, QStringLiteral("Signature verified (") + alg + QLatin1Char(')')};
  return {Verdict::Kind::Invalid, QStringLiteral("Invalid signature (") + alg + QLatin1Char(')')};
}

}  // namespace

Decoded Decode(const QString& tokenText, const QString& secret, double now) {
  Decoded out;
  QString token = tokenText;
  // Lets a token wrapped over several lines decode. Other white space, such as a tab, stays and
  // makes the header or payload invalid.
  token.remove(QLatin1Char('\n'));
  token.remove(QLatin1Char('\r'));
  token.remove(QLatin1Char(' '));
  if (token.isEmpty()) {
    // An empty field is a prompt, not an error, so statusIsError stays false.
    out.status = QStringLiteral("Paste a JSON Web Token (it looks like xxxxx.yyyyy.zzzzz).");
    return out;
  }
  // Empty pieces are kept: "a.b." has three parts, which lets a token with an empty signature
  // through, while "a.b" is reported as having 2.
  const QStringList parts = token.split(QLatin1Char('.'));
  if (parts.size() != 3) {
    out.status = QStringLiteral("A JWT has three parts separated by dots; this has %1.").arg(parts.size());
    out.statusIsError = true;
    return out;
  }
  const std::optional<QByteArray> header = Base64UrlDecode(parts.at(0));
  const std::optional<QByteArray> payload = header ? Base64UrlDecode(parts.at(1)) : std::nullopt;
  if (!header || !payload) {
    out.status = QStringLiteral("The header or payload is not valid Base64.");
    out.statusIsError = true;
    return out;
  }
  // Each part is parsed once, for its display and for the claims or the
  // signature check.
  const JSONNodePtr headerRoot = ParseOrNone(*header);
  const JSONNodePtr payloadRoot = ParseOrNone(*payload);
  out.header = PrettyOf(headerRoot, *header);
  out.payload = PrettyOf(payloadRoot, *payload);
  out.claims = ClaimLinesOf(payloadRoot, now);
  // Also the status when a part is not JSON: a plain-text payload is shown as it is, without
  // claims, and its signature is still checked.
  out.status = QStringLiteral("Decoded.");
  out.verdict = VerifyParsed(parts, headerRoot, secret);
  return out;
}

}  // namespace JwtDecoding
