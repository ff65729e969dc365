#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// The JWT Debugger's logic: reading a compact token (three base64url parts
// joined by dots) into its header, payload and registered claims, and
// checking HMAC signatures. Decoded parts stay bytes until they are parsed
// or shown, so a bad UTF-8 byte is seen by the JSON parser instead of being
// replaced on the way.
namespace JwtDecoding {

inline constexpr char kSampleSecret[] = "demo-hmac-passkey12";
// HS256 over fixed header and payload, signed with kSampleSecret.
QString SampleToken();

// Paste and Detect: 95 for text shaped like a token, else 0.
qint64 Detect(const QString& text);

// The unpadded base64url alphabet only; nothing when any other character
// (padding included) is present.
std::optional<QByteArray> Base64UrlDecode(QStringView part);

// Indented JSON (two spaces, source order), or the text as it is when it is
// not strict JSON.
QString Pretty(const QByteArray& json);

// "in 3 days", "1 minute ago": the largest whole unit, years of 365 days.
QString Describe(double seconds);
// At least two digits.
QString Pad(qint64 n);
// "YYYY-MM-DD hh:mm:ss UTC (relative)" for a moment in seconds since 1970.
QString DateText(double seconds, double now);

// The registered claims of the payload, one "name:  value" line each, in a
// fixed order; times as dates, an "exp" in the past marked. Empty when the
// payload is not JSON.
QString ClaimLines(const QByteArray& payload, double now);

struct Verdict {
  enum class Kind { Verified, Invalid, HeaderNotJson, Note };
  Kind kind = Kind::Note;
  QString text;
};

// The signature line for three parts and the decoded header; HS256, HS384
// and HS512 are checked against the secret's UTF-8 bytes.
Verdict Verify(const QStringList& parts, const QByteArray& header, const QString& secret);

struct Decoded {
  QString status;
  bool statusIsError = false;
  QString header;
  QString payload;
  QString claims;
  // Only when the token got as far as the signature check.
  std::optional<Verdict> verdict;
};

// One whole pass over the token text and the secret at time `now`.
Decoded Decode(const QString& tokenText, const QString& secret, double now);

}  // namespace JwtDecoding
