// The JWT Debugger's reading of a token on arbitrary text: a status always,
// marked as an error or not, never an exception; a signature verdict only
// for a token that got that far.

#include "fuzz/FuzzCheck.h"
#include "tools/security/JwtDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));
  JwtDecoding::Detect(text);
  JwtDecoding::Base64UrlDecode(text);
  // A fixed clock, so a finding replays.
  const JwtDecoding::Decoded decoded = JwtDecoding::Decode(text, QStringLiteral("secret"), 1767225600.0);
  if (decoded.verdict) FUZZ_CHECK(!decoded.statusIsError || !decoded.verdict->text.isEmpty());
  JwtDecoding::Pretty(FuzzBytes(data, size));
  JwtDecoding::ClaimLines(FuzzBytes(data, size), 1767225600.0);
  return 0;
}
