#include "tools/rest/SecretFormats.h"

#include <algorithm>
#include <array>
#include <vector>

namespace SecretFormats {

namespace {

// The characters that may follow a token's prefix.
enum class Chars {
  Alnum,           // A-Z a-z 0-9
  AlnumUnder,      // and "_"
  AlnumDash,       // and "-"
  Base64Url,       // A-Z a-z 0-9 "-" "_"
  Base64UrlDot,    // and "."
  Base64UrlEqual,  // and "="
  Hex,             // 0-9 a-f A-F
  Letters,         // A-Z a-z
};

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiAlnum(char16_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }

bool Allows(Chars chars, char16_t c) {
  switch (chars) {
    case Chars::Alnum:
      return IsAsciiAlnum(c);
    case Chars::AlnumUnder:
      return IsAsciiAlnum(c) || c == u'_';
    case Chars::AlnumDash:
      return IsAsciiAlnum(c) || c == u'-';
    case Chars::Base64Url:
      return IsAsciiAlnum(c) || c == u'-' || c == u'_';
    case Chars::Base64UrlDot:
      return IsAsciiAlnum(c) || c == u'-' || c == u'_' || c == u'.';
    case Chars::Base64UrlEqual:
      return IsAsciiAlnum(c) || c == u'-' || c == u'_' || c == u'=';
    case Chars::Hex:
      return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    case Chars::Letters:
      return IsAsciiLetter(c);
  }
  return false;
}

struct Format {
  QLatin1StringView prefix;
  Chars chars;
  // How many characters follow the prefix.
  int least;
  int most;
  // What follows mixes capitals, small letters and digits, as random keys
  // do and words joined by dashes do not.
  bool mixed = false;
};

// Prefixes are matched as written (letter case counts). The shapes are the
// issuers' own, a little wider where an issuer has changed a length.
const Format kFormats[] = {
    // GitHub: personal access token (classic), OAuth access token,
    // user-to-server, server-to-server and refresh tokens; fine-grained
    // personal access token.
    {QLatin1StringView("ghp_"), Chars::Alnum, 30, 255},
    {QLatin1StringView("gho_"), Chars::Alnum, 30, 255},
    {QLatin1StringView("ghu_"), Chars::Alnum, 30, 255},
    {QLatin1StringView("ghs_"), Chars::Alnum, 30, 255},
    {QLatin1StringView("ghr_"), Chars::Alnum, 30, 255},
    {QLatin1StringView("github_pat_"), Chars::AlnumUnder, 40, 255},
    // GitLab: personal, deploy, runner, pipeline trigger, CI/CD job, feed,
    // incoming mail, agent, SCIM and OAuth application tokens.
    {QLatin1StringView("glpat-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("gldt-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glrt-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glptt-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glcbt-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glft-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glimt-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glagent-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glsoat-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("gloas-"), Chars::Base64Url, 20, 255},
    // Slack: bot, user, workspace access, refresh and configuration tokens,
    // app-level tokens.
    {QLatin1StringView("xoxb-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxp-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxa-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxr-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxs-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxe-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxe.xoxp-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xapp-"), Chars::AlnumDash, 10, 255},
    // Stripe: secret and restricted keys, live and test; webhook signing
    // secrets. (Publishable keys, pk_, are public.)
    {QLatin1StringView("sk_live_"), Chars::Alnum, 16, 255},
    {QLatin1StringView("sk_test_"), Chars::Alnum, 16, 255},
    {QLatin1StringView("rk_live_"), Chars::Alnum, 16, 255},
    {QLatin1StringView("rk_test_"), Chars::Alnum, 16, 255},
    {QLatin1StringView("whsec_"), Chars::Alnum, 16, 255},
    // OpenAI ("sk-", "sk-proj-", "sk-svcacct-") and Anthropic ("sk-ant-")
    // API keys.
    {QLatin1StringView("sk-"), Chars::Base64Url, 32, 255, true},
    // Google API keys.
    {QLatin1StringView("AIza"), Chars::Base64Url, 35, 35},
    // npm access tokens.
    {QLatin1StringView("npm_"), Chars::Alnum, 36, 36},
    // PyPI API tokens (a macaroon whose header names pypi.org).
    {QLatin1StringView("pypi-AgEIcHlwaS5vcmc"), Chars::Base64Url, 50, 1000},
    // SendGrid API keys: SG.<22>.<43>.
    {QLatin1StringView("SG."), Chars::Base64UrlDot, 60, 80},
    // Shopify: admin API access, custom app, partner and shared secrets.
    {QLatin1StringView("shpat_"), Chars::Hex, 32, 32},
    {QLatin1StringView("shpca_"), Chars::Hex, 32, 32},
    {QLatin1StringView("shppa_"), Chars::Hex, 32, 32},
    {QLatin1StringView("shpss_"), Chars::Hex, 32, 32},
    // Hugging Face user access tokens.
    {QLatin1StringView("hf_"), Chars::Letters, 30, 40},
    // DigitalOcean: personal access, OAuth and refresh tokens.
    {QLatin1StringView("dop_v1_"), Chars::Hex, 64, 64},
    {QLatin1StringView("doo_v1_"), Chars::Hex, 64, 64},
    {QLatin1StringView("dor_v1_"), Chars::Hex, 64, 64},
    // HashiCorp Vault: service, batch and recovery tokens.
    {QLatin1StringView("hvs."), Chars::Base64Url, 24, 255},
    {QLatin1StringView("hvb."), Chars::Base64Url, 24, 255},
    {QLatin1StringView("hvr."), Chars::Base64Url, 24, 255},
    // Postman API keys.
    {QLatin1StringView("PMAK-"), Chars::AlnumDash, 50, 80},
    // Linear API keys.
    {QLatin1StringView("lin_api_"), Chars::Alnum, 32, 64},
    // Databricks personal access tokens.
    {QLatin1StringView("dapi"), Chars::Hex, 32, 32},
    // Atlassian API tokens.
    {QLatin1StringView("ATATT"), Chars::Base64UrlEqual, 50, 300},
    // Mailgun API keys.
    {QLatin1StringView("key-"), Chars::Hex, 32, 32},
    // Square access tokens and application secrets.
    {QLatin1StringView("sq0atp-"), Chars::Base64Url, 22, 64},
    {QLatin1StringView("sq0csp-"), Chars::Base64Url, 22, 64},
    // Doppler: personal, service, service account and CLI tokens.
    {QLatin1StringView("dp.pt."), Chars::Alnum, 40, 64},
    {QLatin1StringView("dp.st."), Chars::Base64UrlDot, 40, 80},
    {QLatin1StringView("dp.sa."), Chars::Alnum, 40, 64},
    {QLatin1StringView("dp.ct."), Chars::Alnum, 40, 64},
    // Notion integration tokens.
    {QLatin1StringView("secret_"), Chars::Alnum, 43, 43},
    {QLatin1StringView("ntn_"), Chars::Alnum, 40, 60},
    // Grafana service account tokens.
    {QLatin1StringView("glsa_"), Chars::AlnumUnder, 32, 64},
    // age encryption secret keys.
    {QLatin1StringView("AGE-SECRET-KEY-1"), Chars::Alnum, 58, 58},
};

// AWS access key ids: long-term (AKIA), temporary (ASIA) and the older
// kinds (ABIA, ACCA), each followed by 16 capitals and digits.
const QLatin1StringView kAwsKeyIdPrefixes[] = {QLatin1StringView("AKIA"), QLatin1StringView("ASIA"),
                                               QLatin1StringView("ABIA"), QLatin1StringView("ACCA")};
constexpr int kAwsKeyIdTail = 16;
// AWS secret access keys: 40 characters of base64 without padding.
constexpr int kAwsSecretLength = 40;

// The formats whose prefix begins with each ASCII character, in the
// table's order, for a quick test of each place.
const std::vector<const Format*>& FormatsBeginningWith(char16_t c) {
  static const auto byFirst = [] {
    std::array<std::vector<const Format*>, 128> formats;
    for (const Format& format : kFormats) formats[format.prefix.front().unicode()].push_back(&format);
    return formats;
  }();
  static const std::vector<const Format*> none;
  return c < byFirst.size() ? byFirst[c] : none;
}

// True when `text` holds `prefix` at `at`; its first character is known to.
bool HoldsPrefix(QStringView text, qsizetype at, QLatin1StringView prefix) {
  if (at + prefix.size() > text.size()) return false;
  for (qsizetype i = 1; i < prefix.size(); ++i)
    if (text.at(at + i).unicode() != static_cast<uchar>(prefix.at(i).toLatin1())) return false;
  return true;
}

// True when nothing that would join a token stands before `at`.
bool StartsWord(QStringView text, qsizetype at) { return at == 0 || !IsAsciiAlnum(text.at(at - 1).unicode()); }

// The ends of runs of a kind of character, each run walked once however
// many places inside it are asked about: a run of a prefix written again
// and again ("xoxb-xoxb-...") costs what its length does.
class Runs {
 public:
  explicit Runs(QStringView text) : mText(text) {}

  // Where the run of `chars` characters that begins at `from` ends.
  qsizetype EndFrom(Chars chars, qsizetype from) {
    Known* known = nullptr;
    for (Known& candidate : mKnown)
      if (candidate.chars == chars) known = &candidate;
    if (known == nullptr) known = &mKnown.emplace_back(Known{chars, 0, -1});
    // Every character from `start` up to `end` is of the kind.
    if (from >= known->start && from <= known->end) return known->end;
    qsizetype end = from;
    while (end < mText.size() && Allows(chars, mText.at(end).unicode())) ++end;
    *known = {chars, from, end};
    return end;
  }

 private:
  struct Known {
    Chars chars;
    qsizetype start;
    qsizetype end;
  };
  QStringView mText;
  std::vector<Known> mKnown;
};

// What a place holds for one format: where the run of its characters after
// its prefix ends, and whether that run is its token.
struct Candidate {
  bool prefixed = false;
  bool token = false;
  qsizetype end = 0;
};

// The token of `format` at `at`, where a word starts. With `cutAtEnd`, a run
// that reaches the end of the text may have gone on past it: unless it is
// too long already, it may be a token, whatever its length and letters.
Candidate TokenAt(QStringView text, qsizetype at, const Format& format, Runs& runs, bool cutAtEnd) {
  if (!HoldsPrefix(text, at, format.prefix)) return {};
  const qsizetype start = at + format.prefix.size();
  const qsizetype end = runs.EndFrom(format.chars, start);
  const qsizetype length = end - start;
  if (length > format.most) return {true, false, end};
  if (cutAtEnd && end == text.size()) return {true, true, end};
  if (length < format.least) return {true, false, end};
  if (format.mixed) {
    const QStringView tail = text.sliced(start, length);
    const auto has = [&](auto test) {
      return std::any_of(tail.begin(), tail.end(), [&](QChar c) { return test(c.unicode()); });
    };
    if (!has([](char16_t c) { return c >= u'A' && c <= u'Z'; }) ||
        !has([](char16_t c) { return c >= u'a' && c <= u'z'; }) || !has(IsAsciiDigit))
      return {true, false, end};
  }
  return {true, true, end};
}

bool IsAwsSecretChar(char16_t c) { return IsAsciiAlnum(c) || c == u'/' || c == u'+'; }

// A run of 40 characters at `at` shaped as an AWS secret access key: none of
// its characters around it, capitals and small letters mixed (a hex digest
// of the same length has one case), and a digit, "/" or "+" in it.
bool AwsSecretAt(QStringView text, qsizetype at) {
  if (at > 0 && (IsAwsSecretChar(text.at(at - 1).unicode()) || text.at(at - 1) == u'=')) return false;
  if (at + kAwsSecretLength > text.size()) return false;
  const qsizetype end = at + kAwsSecretLength;
  if (end < text.size() && (IsAwsSecretChar(text.at(end).unicode()) || text.at(end) == u'=')) return false;
  bool upper = false, lower = false, other = false;
  for (qsizetype i = at; i < end; ++i) {
    const char16_t c = text.at(i).unicode();
    if (!IsAwsSecretChar(c)) return false;
    upper = upper || (c >= u'A' && c <= u'Z');
    lower = lower || (c >= u'a' && c <= u'z');
    other = other || !IsAsciiLetter(c);
  }
  return upper && lower && other;
}

constexpr QLatin1StringView kPemBegin("-----BEGIN ");
constexpr QLatin1StringView kPemEnd("-----END ");
constexpr QLatin1StringView kPemDashes("-----");

// The end of the BEGIN line at `at`: a line end, also one written as an
// escape ("\n" in a JSON string shown as text), stays with the line.
qsizetype AfterLineEnd(QStringView text, qsizetype at) {
  for (QLatin1StringView end : {QLatin1StringView("\r\n"), QLatin1StringView("\n"), QLatin1StringView("\r"),
                                QLatin1StringView("\\r\\n"), QLatin1StringView("\\n"), QLatin1StringView("\\r")})
    if (text.sliced(at).startsWith(end)) return at + end.size();
  return at;
}

// For a PEM BEGIN line at `at` whose label names a private key ("RSA
// PRIVATE KEY", "OPENSSH PRIVATE KEY", "PGP PRIVATE KEY BLOCK"): where its
// content starts (after the line) and ends (at its END line, or at the end
// of the text when it has none). False for any other text.
bool PrivateKeyBlockAt(QStringView text, qsizetype at, qsizetype& contentStart, qsizetype& contentEnd) {
  if (!text.sliced(at).startsWith(kPemBegin)) return false;
  // A label of capitals, digits and spaces, ended by the dashes.
  const qsizetype labelStart = at + kPemBegin.size();
  qsizetype labelEnd = labelStart;
  while (labelEnd < text.size() && labelEnd - labelStart <= 64) {
    const QChar c = text.at(labelEnd);
    if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ')) break;
    ++labelEnd;
  }
  if (!text.sliced(labelEnd).startsWith(kPemDashes)) return false;
  const QStringView label = text.sliced(labelStart, labelEnd - labelStart);
  if (!(label.endsWith(QLatin1StringView("PRIVATE KEY")) || label.endsWith(QLatin1StringView("PRIVATE KEY BLOCK"))))
    return false;
  contentStart = AfterLineEnd(text, labelEnd + kPemDashes.size());
  const QString end = QString(kPemEnd) + label.toString() + QString(kPemDashes);
  const qsizetype close = text.indexOf(end, contentStart);
  contentEnd = close < 0 ? text.size() : close;
  return true;
}

}  // namespace

bool HoldsAwsKeyId(QStringView text) {
  for (qsizetype at = text.indexOf(QLatin1Char('A')); at >= 0; at = text.indexOf(QLatin1Char('A'), at + 1)) {
    if (!StartsWord(text, at) || at + 4 + kAwsKeyIdTail > text.size()) continue;
    const QStringView candidate = text.sliced(at);
    if (std::none_of(std::begin(kAwsKeyIdPrefixes), std::end(kAwsKeyIdPrefixes),
                     [&](QLatin1StringView prefix) { return candidate.startsWith(prefix); }))
      continue;
    const QStringView tail = candidate.sliced(4, kAwsKeyIdTail);
    const bool shaped = std::all_of(tail.begin(), tail.end(),
                                    [](QChar c) { return (c >= u'A' && c <= u'Z') || IsAsciiDigit(c.unicode()); });
    const qsizetype after = at + 4 + kAwsKeyIdTail;
    if (shaped && (after == text.size() || !IsAsciiAlnum(text.at(after).unicode()))) return true;
  }
  return false;
}

namespace {

// Removes [from, to) pieces of a text, copying the rest once.
class Dropper {
 public:
  explicit Dropper(const QString& text) : mText(text) {}
  void Drop(qsizetype from, qsizetype to) {
    if (mClean.isNull()) mClean.reserve(mText.size());
    mClean += QStringView(mText).sliced(mCopied, from - mCopied);
    mCopied = to;
  }
  QString Result() {
    if (mCopied == 0) return mText;
    mClean += QStringView(mText).sliced(mCopied);
    return std::move(mClean);
  }

 private:
  const QString& mText;
  QString mClean;
  qsizetype mCopied = 0;
};

QString WithoutTokensOf(const QString& text, bool awsKeyIdBeside, bool cutAtEnd) {
  Dropper dropper(text);
  const QStringView view(text);
  Runs runs(view);
  for (qsizetype at = 0; at < text.size(); ++at) {
    const char16_t c = text.at(at).unicode();
    if (!StartsWord(view, at)) continue;
    // The first format whose token stands here; else the end of the
    // shortest run too long for the format whose prefix begins it.
    qsizetype tokenPrefix = 0;
    qsizetype tokenEnd = 0;
    qsizetype passed = 0;
    for (const Format* format : FormatsBeginningWith(c)) {
      const Candidate candidate = TokenAt(view, at, *format, runs, cutAtEnd);
      if (candidate.token) {
        tokenPrefix = format->prefix.size();
        tokenEnd = candidate.end;
        break;
      }
      if (candidate.prefixed && candidate.end - at - format->prefix.size() > format->most)
        passed = passed == 0 ? candidate.end : qMin(passed, candidate.end);
    }
    if (tokenEnd > 0) {
      dropper.Drop(at + tokenPrefix, tokenEnd);
      at = tokenEnd - 1;
      continue;
    }
    // A run too long for its format holds no token further in ("xoxb-"
    // written again and again): it is passed over whole, so what lies in it
    // is read once, and taking a token out of it later cannot make one of
    // what was left.
    if (passed > 0) {
      at = passed - 1;
      continue;
    }
    if (awsKeyIdBeside && IsAwsSecretChar(c) && AwsSecretAt(view, at)) {
      dropper.Drop(at, at + kAwsSecretLength);
      at += kAwsSecretLength - 1;
    }
  }
  return dropper.Result();
}

QString WithoutKeyBlocks(const QString& text) {
  Dropper dropper(text);
  const QStringView view(text);
  for (qsizetype at = text.indexOf(kPemBegin); at >= 0; at = text.indexOf(kPemBegin, at + 1)) {
    qsizetype contentStart = 0, contentEnd = 0;
    if (!PrivateKeyBlockAt(view, at, contentStart, contentEnd)) continue;
    dropper.Drop(contentStart, contentEnd);
    at = qMax(at, contentEnd - 1);
  }
  return dropper.Result();
}

}  // namespace

QString WithoutTokens(const QString& text, bool awsKeyIdBeside) { return WithoutTokensOf(text, awsKeyIdBeside, false); }

QString Without(const QString& text, bool awsKeyIdBeside) {
  // The blocks after the tokens: taking a token out may leave a block's
  // BEGIN line whole, and taking a block's key out leaves no token.
  return WithoutKeyBlocks(WithoutTokensOf(text, awsKeyIdBeside, false));
}

QString WithoutBeforeCut(const QString& text, bool awsKeyIdBeside) {
  return WithoutKeyBlocks(WithoutTokensOf(text, awsKeyIdBeside, true));
}

}  // namespace SecretFormats
