#include "tools/cleaner/SecretShapes.h"

#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/TextLexer.h"

#include <QStringView>

namespace SecretShapes {

namespace {

bool IsLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsAlnum(QChar c) { return IsLetter(c) || IsDigit(c); }
bool IsLowerHex(QChar c) { return IsDigit(c) || (c >= u'a' && c <= u'f'); }
bool IsBase64Url(QChar c) { return IsAlnum(c) || c == u'-' || c == u'_'; }
// The characters of an Azure client secret.
bool IsAzureSecretChar(QChar c) { return IsAlnum(c) || c == u'_' || c == u'~' || c == u'.' || c == u'-'; }

// The length of the run at `at` of characters `in` allows, read no further
// than `most` + 1 characters.
template <typename Test>
qsizetype RunAt(QStringView text, qsizetype at, qsizetype most, Test in) {
  qsizetype end = at;
  while (end < text.size() && end - at <= most && in(text.at(end)) && !TextLexer::IsKeyMarkerAt(text, end)) ++end;
  return end - at;
}

// The length of the run that ends just before `at`, read no further back
// than `most` + 1 characters.
template <typename Test>
qsizetype RunBefore(QStringView text, qsizetype at, qsizetype most, Test in) {
  qsizetype start = at;
  while (start > 0 && at - start <= most && in(text.at(start - 1))) --start;
  return at - start;
}

bool Is(QStringView text, qsizetype at, bool (*test)(QChar)) {
  return at >= 0 && at < text.size() && test(text.at(at));
}

// After a ":" at `colon`:
// - Telegram's bot tokens, <bot id: 8 to 10 digits>:<35 of A-Z a-z 0-9 _ ->,
//   also written after "bot" as the Bot API's URLs have them; the part
//   after the colon goes.
// - Asana's personal access tokens, 1/<digits>[/<digits>]:<32 hex> (and
//   2/... for the current form); the hex goes.
void AfterColon(QStringView text, qsizetype colon, Words& words) {
  const qsizetype digits = RunBefore(text, colon, 20, IsDigit);
  if (digits == 0) return;
  const qsizetype idStart = colon - digits;
  // Telegram.
  const qsizetype token = RunAt(text, colon + 1, 35, IsBase64Url);
  const bool afterBot =
      idStart >= 3 && text.sliced(idStart - 3, 3) == QLatin1StringView("bot") && !Is(text, idStart - 4, IsAlnum);
  if (digits >= 8 && digits <= 10 && token == 35 && (!Is(text, idStart - 1, IsAlnum) || afterBot)) {
    words.push_back({colon + 1, colon + 1 + token});
    return;
  }
  // Asana: the hex, then the ids back to "1/" or "2/".
  const qsizetype hex = RunAt(text, colon + 1, 32, IsLowerHex);
  if (hex != 32 || Is(text, colon + 33, IsAlnum) || digits < 10) return;
  qsizetype at = idStart;
  if (at >= 1 && text.at(at - 1) == u'/') {
    const qsizetype more = RunBefore(text, at - 1, 20, IsDigit);
    if (more >= 10) at -= more + 1;
  }
  const bool versioned = at >= 2 && text.at(at - 1) == u'/' && (text.at(at - 2) == u'1' || text.at(at - 2) == u'2');
  if (versioned && !Is(text, at - 3, IsAlnum)) words.push_back({colon + 1, colon + 33});
}

// Before a "." at `dot`: Discord's bot tokens, <base64 of the bot's id,
// 24 to 28, beginning M, N or O>.<6>.<27 to 38>; what follows the id goes.
void AtDot(QStringView text, qsizetype dot, Words& words) {
  if (dot + 8 > text.size() || text.at(dot + 7) != u'.') return;
  if (RunAt(text, dot + 1, 6, IsBase64Url) != 6) return;
  const qsizetype id = RunBefore(text, dot, 28, IsBase64Url);
  if (id < 24 || id > 28) return;
  const QChar first = text.at(dot - id);
  if ((first != u'M' && first != u'N' && first != u'O') || Is(text, dot - id - 1, IsAlnum)) return;
  const qsizetype last = RunAt(text, dot + 8, 38, IsBase64Url);
  // Ended by what no part holds: the id left before it then begins no
  // token again.
  if (last < 27 || last > 38 || (dot + 8 + last < text.size() && text.at(dot + 8 + last) == u'.')) return;
  words.push_back({dot, dot + 8 + last});
}

// Shapes marked by a text inside or at their end, each found where its mark
// stands.
void Marked(QStringView text, Words& words) {
  // Microsoft Entra ID (Azure AD) client secrets: <3 of the secret's
  // characters><digit>Q~<31 to 34>, 40 in all; the whole secret goes.
  for (qsizetype at = text.indexOf(QLatin1StringView("Q~")); at >= 0;
       at = text.indexOf(QLatin1StringView("Q~"), at + 2)) {
    if (at < 4 || !IsDigit(text.at(at - 1))) continue;
    if (RunBefore(text, at - 1, 3, IsAzureSecretChar) != 3) continue;
    const qsizetype tail = RunAt(text, at + 2, 34, IsAzureSecretChar);
    if (tail >= 31 && tail <= 34) words.push_back({at - 4, at + 2 + tail});
  }
  // Terraform Cloud / HCP Terraform API tokens:
  // <14 letters and digits>.atlasv1.<60 to 70 of A-Z a-z 0-9 _ - =>; what
  // follows the mark goes.
  const QLatin1StringView atlas(".atlasv1.");
  for (qsizetype at = text.indexOf(atlas); at >= 0; at = text.indexOf(atlas, at + atlas.size())) {
    if (RunBefore(text, at, 14, IsAlnum) != 14) continue;
    const qsizetype start = at + atlas.size();
    const qsizetype tail = RunAt(text, start, 70, [](QChar c) { return IsBase64Url(c) || c == u'='; });
    if (tail >= 60 && tail <= 70) words.push_back({start, start + tail});
  }
  // New Relic license (ingest) keys: <36 hex>NRAL; the hex goes.
  for (qsizetype at = text.indexOf(QLatin1StringView("NRAL")); at >= 0;
       at = text.indexOf(QLatin1StringView("NRAL"), at + 4)) {
    if (Is(text, at + 4, IsAlnum)) continue;
    const qsizetype hex = RunBefore(text, at, 36, IsLowerHex);
    if (hex == 36 && !Is(text, at - 37, IsAlnum)) words.push_back({at - 36, at});
  }
  // Mailchimp API keys: <32 hex>-us<data centre>; the hex goes.
  for (qsizetype at = text.indexOf(QLatin1StringView("-us")); at >= 0;
       at = text.indexOf(QLatin1StringView("-us"), at + 3)) {
    const qsizetype centre = RunAt(text, at + 3, 2, IsDigit);
    if (centre < 1 || centre > 2 || Is(text, at + 3 + centre, IsAlnum)) continue;
    const qsizetype hex = RunBefore(text, at, 32, IsLowerHex);
    if (hex == 32 && !Is(text, at - 33, IsAlnum)) words.push_back({at - 32, at});
  }
}

// Twilio: an account SID (AC) or API key SID (SK) is 32 hex after its two
// letters; a run of exactly 32 letters and digits beside one is its auth
// token or API key secret.
bool HoldsTwilioSid(QStringView text) {
  for (const QLatin1StringView kind : {QLatin1StringView("AC"), QLatin1StringView("SK")}) {
    for (qsizetype at = text.indexOf(kind); at >= 0; at = text.indexOf(kind, at + 2)) {
      if (Is(text, at - 1, IsAlnum)) continue;
      const qsizetype hex = RunAt(text, at + 2, 32, [](QChar c) { return IsLowerHex(c) || (c >= u'A' && c <= u'F'); });
      if (hex == 32 && !Is(text, at + 34, IsAlnum)) return true;
    }
  }
  return false;
}

void TwilioSecrets(QStringView text, Words& words) {
  for (qsizetype at = 0; at < text.size();) {
    if (!IsAlnum(text.at(at))) {
      ++at;
      continue;
    }
    const qsizetype run = RunAt(text, at, text.size(), IsAlnum);
    const bool mixed = RunAt(text, at, run, IsDigit) < run && RunAt(text, at, run, IsLetter) < run;
    if (run == 32 && mixed) words.push_back({at, at + run});
    at += run;
  }
}

}  // namespace

void Find(QStringView text, Words& words) {
  for (qsizetype at = 0; at < text.size(); ++at) {
    const QChar c = text.at(at);
    if (c == u':')
      AfterColon(text, at, words);
    else if (c == u'.')
      AtDot(text, at, words);
  }
  Marked(text, words);
  if (HoldsTwilioSid(text)) TwilioSecrets(text, words);
}

void Propose(const Reading& reading) {
  Words words;
  Find(reading.Text(), words);
  // (A shape's characters hold no blank, quote, bracket or separator.)
  for (const auto& [from, to] : words) reading.Take(from, to, ValueKind::Word);
}

}  // namespace SecretShapes
