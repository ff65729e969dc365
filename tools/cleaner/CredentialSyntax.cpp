#include "tools/cleaner/CredentialSyntax.h"

#include "tools/cleaner/CommandCredentials.h"
#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/ProtocolCredentials.h"
#include "tools/cleaner/LegacyEdits.h"
#include "tools/cleaner/WrittenValues.h"
#include "tools/cleaner/SecretContainers.h"
#include "tools/cleaner/SecretFormats.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace Credentials {

namespace {

// How many URLs written in one another's parameters are followed; a value
// nested deeper is emptied.
constexpr int kUrlNesting = 4;

// Past this length, the text before a colon is no quoted name.
constexpr qsizetype kQuotedNameLimit = 1024;

bool StopsAt(const QString& clean, qsizetype stopAfter) { return stopAfter >= 0 && clean.size() > stopAfter; }

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }
bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }

// A pair's value without its words (LegacyEdits::Blanked). One that holds a
// quote, and does not begin with one, keeps "..." for each word, so that
// the quote never begins the value when it is read again, by this reader
// or another.
QString BlankedValue(QStringView value) {
  const bool quoteInside = std::any_of(value.begin(), value.end(), [](QChar c) { return IsQuote(c); });
  return LegacyEdits::Blanked(value, quoteInside ? QStringView(u"...") : QStringView());
}

bool IsSchemeLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsSchemeChar(QChar c) {
  return IsSchemeLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// A URL's scheme, also one written in parts ("jdbc:postgresql", as a JDBC
// URL begins): each part begins with a letter.
bool IsScheme(QStringView name) {
  if (name.isEmpty()) return false;
  for (QStringView part : name.split(QLatin1Char(':'))) {
    if (part.isEmpty() || !IsSchemeLetter(part.front()) || !std::all_of(part.begin(), part.end(), IsSchemeChar))
      return false;
  }
  return true;
}

// Where the authority of a URL written in free text ends: a URL's own
// delimiters, white space, what commonly closes a quoted or bracketed
// address, and what ends a pair's value in text ("&", ";", ","), so that
// emptying a value never joins an authority to an "@" beyond it. (User
// info holding those is read only in a value that is a URL whole.)
bool EndsEmbeddedAuthority(QChar c) { return c.isSpace() || QStringView(u"/?#\"'<>`\\&;,").contains(c); }

// For the "://" at `mark` in free text: the end of the "user:pass@" that
// follows it (just after its last "@"), or -1 when the "://" follows no
// scheme or its authority holds no user info.
qsizetype EmbeddedUserInfoEnd(QStringView text, qsizetype mark) {
  qsizetype scheme = mark;
  while (scheme > 0 && IsSchemeChar(text.at(scheme - 1))) --scheme;
  while (scheme < mark && !IsSchemeLetter(text.at(scheme))) ++scheme;
  if (scheme == mark) return -1;
  const qsizetype start = mark + 3;
  qsizetype end = start;
  qsizetype at = -1;
  for (; end < text.size() && !EndsEmbeddedAuthority(text.at(end)); ++end)
    if (text.at(end) == u'@') at = end;
  // (User info never holds what a URL must encode there: a brace, a square
  // or angle bracket, a quote but the apostrophe, a backtick.)
  const auto foreign = [](QChar c) { return QStringView(u"{}[]<>\"`").contains(c); };
  if (at < 0 || std::any_of(text.begin() + start, text.begin() + at, foreign)) return -1;
  return at + 1;
}

bool IsUrlMark(QStringView text, qsizetype at) { return text.sliced(at).startsWith(QLatin1StringView("://")); }

// How a URL is read for secrets of known formats: each piece of its text
// once, where it stands (its path, its parameters' names and the values
// that hold no URL), and a URL nested in a parameter where it is decoded,
// at its own depth. `formatsRead`: the text the URL stands in was read for
// them already, so only what is decoded from it is read again.
struct UrlReading {
  int depth = 0;
  bool formatsRead = false;
  // An AWS access key id stands beside the URL (SecretFormats.h).
  bool awsKeyId = false;
};

QString CleanUrl(const QString& url, UrlReading reading);

// Where a URL written in free text ends: at white space and at what
// commonly closes a quoted or bracketed address.
bool EndsEmbeddedUrl(QChar c) { return c.isSpace() || QStringView(u"\"'<>`\\)]}").contains(c); }

// Every URL in free text without its user info, and without the values of
// its credential parameters ("jdbc:postgresql://db/app?password=pw"). The
// text was read for secrets of known formats, as `awsKeyId` says.
QString WithoutEmbeddedUrlCredentials(const QString& text, bool awsKeyId) {
  qsizetype mark = text.indexOf(QLatin1StringView("://"));
  if (mark < 0) return text;
  QString clean;
  qsizetype copied = 0;
  for (; mark >= 0; mark = text.indexOf(QLatin1StringView("://"), mark + 3)) {
    if (mark < copied) continue;
    qsizetype scheme = mark;
    while (scheme > copied && IsSchemeChar(text.at(scheme - 1))) --scheme;
    while (scheme < mark && !IsSchemeLetter(text.at(scheme))) ++scheme;
    if (scheme == mark) continue;
    // The URL runs past its user info (which may hold what ends a URL in
    // text, a ")" in a password) to the next end.
    const qsizetype userInfoEnd = EmbeddedUserInfoEnd(text, mark);
    const qsizetype host = qMax(mark + 3, userInfoEnd);
    qsizetype path = host;
    while (path < text.size() && !EndsEmbeddedUrl(text.at(path)) && !QStringView(u"/?#").contains(text.at(path)))
      ++path;
    qsizetype end = path;
    while (end < text.size() && !EndsEmbeddedUrl(text.at(end))) ++end;
    // The user info is what EmbeddedUserInfoEnd finds, and only that: the
    // rest, from the path on, is cleaned as a URL's.
    const QString url = text.sliced(scheme, mark + 3 - scheme) + text.sliced(host, end - host);
    const QString kept = text.sliced(scheme, mark + 3 - scheme) + text.sliced(host, path - host) +
                         CleanUrl(text.sliced(path, end - path), {0, true, awsKeyId});
    // The URL is read whole: another "://" in it is its own.
    mark = end - 3;
    if (userInfoEnd < 0 && kept == url) continue;
    clean += QStringView(text).sliced(copied, scheme - copied);
    clean += kept;
    copied = end;
  }
  if (copied == 0) return text;
  clean += QStringView(text).sliced(copied);
  return clean;
}

// True for the characters of a connection string's key ("User ID",
// "AccountKey", "Shared Access Signature").
bool IsKeyChar(QChar c) { return c.isLetterOrNumber() || c == u' ' || c == u'_' || c == u'-' || c == u'.'; }

// The connection string's credential pairs without their values: each
// pair begins the text or follows a ";", its key made of IsKeyChar; a
// value in quotes or braces runs to their close, any other to the next ";"
// (with `entities`, one that ends no character reference).
QString WithoutConnectionPairs(const QString& text, bool entities) {
  if (!text.contains(QLatin1Char('='))) return text;
  QString clean;
  qsizetype copied = 0;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype equals = start;
    while (equals < text.size() && IsKeyChar(text.at(equals))) ++equals;
    const QStringView key = QStringView(text).sliced(start, equals - start).trimmed();
    const bool pair = equals < text.size() && text.at(equals) == u'=' && !key.isEmpty();
    // The end of this piece: past a quoted or braced value, the next ";".
    qsizetype end = pair ? equals + 1 : start;
    while (pair && end < text.size() && IsBlank(text.at(end))) ++end;
    if (pair && end < text.size() && (IsQuote(text.at(end)) || text.at(end) == u'{')) {
      // (One that does not close is no quoted value: it runs to the next
      // ";" as any other, so that what cleaning leaves of it reads the
      // same again.)
      const QChar close = text.at(end) == u'{' ? QChar(u'}') : text.at(end);
      const qsizetype closed = text.indexOf(close, end + 1);
      if (closed >= 0) end = closed + 1;
    }
    for (; end < text.size(); ++end) {
      if (text.at(end) != u';') continue;
      if (!entities) break;
      qsizetype name = end;
      while (name > start && (text.at(name - 1).isLetterOrNumber() || text.at(name - 1) == u'#')) --name;
      if (!(name > start && name < end && text.at(name - 1) == u'&')) break;
    }
    if (pair && IsCredentialName(key)) {
      clean += QStringView(text).sliced(copied, equals + 1 - copied);
      // (In XML text a character reference is part of the value: it goes
      // whole with it.)
      if (!entities) clean += BlankedValue(QStringView(text).sliced(equals + 1, end - equals - 1));
      copied = end;
    }
    start = end + 1;
  }
  if (copied == 0) return text;
  clean += QStringView(text).sliced(copied);
  return clean;
}

// "user:pass@" before the host of a URL with or without a scheme. The
// scheme ends at the first "/" of the URL, so a "://" further on (in the
// query, say) is no scheme.
QString WithoutUserInfo(const QString& url) {
  const auto firstStop = [&](qsizetype from) {
    qsizetype end = url.size();
    for (QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
      const qsizetype at = url.indexOf(stop, from);
      if (at >= 0 && at < end) end = at;
    }
    return end;
  };
  const qsizetype first = firstStop(0);
  // Only a scheme's letters before "://" make what follows an authority:
  // "a;password=://u@h/" is a path, whose "://" the cleaning may change.
  // Blanks before the scheme are trimmed when the request is sent.
  qsizetype lead = 0;
  while (lead < first && url.at(lead).isSpace()) ++lead;
  const bool scheme = first >= lead + 2 && QStringView(url).sliced(first - 1).startsWith(QLatin1StringView("://")) &&
                      IsScheme(QStringView(url).sliced(lead, first - 1 - lead));
  const qsizetype hostStart = scheme ? first + 2 : 0;
  const qsizetype hostEnd = firstStop(hostStart);
  if (hostEnd == hostStart) return url;
  const qsizetype at = url.lastIndexOf(QLatin1Char('@'), hostEnd - 1);
  if (at < hostStart) return url;
  // User info is one word: a blank, a quote or a bracket before the "@"
  // (which a URL encodes) says the text is no URL's authority.
  const QStringView info = QStringView(url).sliced(hostStart, at - hostStart);
  const auto separates = [](QChar c) { return c == u';' || c == u'&' || c == u','; };
  if (std::any_of(info.begin(), info.end(), [&](QChar c) { return LegacyEdits::IsStop(c) && !separates(c); }))
    return url;
  // User info that holds a separator (which a URL may leave unencoded)
  // loses its words and keeps its separators and "@"; any other goes with
  // its "@", one word with the host.
  if (std::any_of(info.begin(), info.end(), separates))
    return url.left(hostStart) + LegacyEdits::Blanked(info) + url.mid(at);
  const QString rest = url.left(hostStart) + url.mid(at + 1);
  // Without a scheme, what is left may start with one ("x@https://u:p@h/"),
  // whose user info goes too; with one, nothing is left to find.
  return scheme ? rest : WithoutUserInfo(rest);
}

// A form's name percent-decoded, "+" standing for a space.
QString FormDecoded(QStringView name) {
  if (!name.contains(QLatin1Char('%')) && !name.contains(QLatin1Char('+'))) return name.toString();
  QByteArray encoded = name.toUtf8();
  encoded.replace('+', ' ');
  return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
}

// A name as written or percent-decoded ("api%5Fkey" is a key too).
bool IsCredentialField(QStringView name, Place place) {
  if (IsCredentialName(name, place)) return true;
  if (!name.contains(QLatin1Char('%')) && !name.contains(QLatin1Char('+'))) return false;
  return IsCredentialName(FormDecoded(name), place);
}

bool IsPathMarkChar(QChar c) { return c == u'[' || c == u']' || c == u'.'; }

// The last segment of a form field's path ("user[password][min_length]"
// gives "min_length").
QStringView LastSegment(QStringView name) {
  qsizetype end = name.size();
  while (end > 0 && IsPathMarkChar(name.at(end - 1))) --end;
  qsizetype start = end;
  while (start > 0 && !IsPathMarkChar(name.at(start - 1))) --start;
  return name.sliced(start, end - start);
}

// A form's or a URL's text percent-decoded (UTF-8).
QString PercentDecoded(QStringView text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8())); }

// True for a parameter's value that holds a URL, as written or
// percent-encoded.
bool HoldsNestedUrl(QStringView value) {
  return value.contains(QLatin1StringView("://")) ||
         value.contains(QLatin1StringView("%3A%2F%2F"), Qt::CaseInsensitive);
}

// A parameter's value that holds a URL without that URL's credentials: the
// URL is read where it is decoded, as CleanUrl reads one, or emptied when
// URLs nest too deep to follow; any other value loses its secrets of known
// formats (unless the text it stands in was read for them). A URL that no
// longer reads as one once cleaned is read whole again, as any other value
// is, so that cleaning it again finds nothing more.
QString WithoutNestedUrlCredentials(QStringView value, UrlReading reading) {
  if (!HoldsNestedUrl(value))
    return reading.formatsRead ? value.toString() : SecretFormats::Without(value.toString(), reading.awsKeyId);
  if (reading.depth >= kUrlNesting) return {};
  const bool encoded = value.contains(QLatin1Char('%'));
  const QString url = encoded ? PercentDecoded(value) : value.toString();
  // (What is decoded is new text; a URL written as it is was read with the
  // text it stands in, if that was read.)
  const QString clean = CleanUrl(url, {reading.depth + 1, reading.formatsRead && !encoded, reading.awsKeyId});
  if (clean == url) return value.toString();
  const QString kept = encoded ? QString::fromLatin1(QUrl::toPercentEncoding(clean)) : clean;
  return HoldsNestedUrl(kept) ? kept : SecretFormats::Without(kept, reading.awsKeyId);
}

// A form field's value cleaned as WithoutValueCredentials says, as written,
// then percent-decoded when it holds an encoded "@" or "=" (and encoded again
// when that changes it). Cleaning the written form first means what it
// encodes anew (a URL nested in a parameter) is already clean when decoded.
// A value whose every "@", "=" and "://" is encoded is read decoded alone,
// once.
QString WithoutFieldValueCredentials(QStringView value) {
  // (A value that holds a blank, a quote or a bracket as written is no
  // encoded one: encoding it again would change what stands around its
  // values.)
  const auto encodes = [](QStringView text) {
    return (text.contains(QLatin1StringView("%40"), Qt::CaseInsensitive) ||
            text.contains(QLatin1StringView("%3D"), Qt::CaseInsensitive)) &&
           std::none_of(text.begin(), text.end(), [](QChar c) { return LegacyEdits::IsStop(c) || c.isNull(); });
  };
  if (encodes(value) && !value.contains(QLatin1Char('@')) && !value.contains(QLatin1Char('=')) &&
      !value.contains(QLatin1StringView("://"))) {
    const QString decoded = PercentDecoded(value);
    const QString clean = WithoutValueCredentials(decoded);
    return clean == decoded ? value.toString() : QString::fromLatin1(QUrl::toPercentEncoding(clean));
  }
  const QString written = WithoutValueCredentials(value.toString());
  if (!encodes(written)) return written;
  const QString decoded = PercentDecoded(written);
  const QString clean = WithoutValueCredentials(decoded);
  return clean == decoded ? written : QString::fromLatin1(QUrl::toPercentEncoding(clean));
}

// The start of each "value" field of a form that goes beside a "key" or
// "name" field naming a credential, in order: each such field is paired
// with the nearest one of the same path before or after it.
std::vector<qsizetype> BesideValues(QStringView text, QStringView separators) {
  struct Waiting {
    qsizetype value = -1;  // a value field not paired yet
    int named = -1;        // a name field not paired yet: 1 for a credential's
  };
  Waiting top;  // the fields without a path
  QHash<QString, Waiting> paths;
  std::vector<qsizetype> found;
  const auto separates = [separators](QChar c) {
    return std::any_of(separators.begin(), separators.end(), [c](QChar s) { return s == c; });
  };
  for (qsizetype start = 0; start <= text.size();) {
    qsizetype end = start;
    while (end < text.size() && !separates(text.at(end))) ++end;
    const QStringView pair = QStringView(text).sliced(start, end - start);
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    // Most fields are neither: their names are not decoded.
    const auto mayPair = [&pair, equals] {
      QStringView raw = pair.first(equals).trimmed();
      while (raw.endsWith(u']') || raw.endsWith(u'.')) raw.chop(1);
      return raw.endsWith(QLatin1StringView("value"), Qt::CaseInsensitive) ||
             raw.endsWith(QLatin1StringView("name"), Qt::CaseInsensitive) ||
             raw.endsWith(QLatin1StringView("key"), Qt::CaseInsensitive) || raw.contains(QLatin1Char('%')) ||
             raw.contains(QLatin1Char('+'));
    };
    if (equals > 0 && mayPair()) {
      const QStringView raw = pair.first(equals).trimmed();
      const bool encoded = raw.contains(QLatin1Char('%')) || raw.contains(QLatin1Char('+'));
      const QString decoded = encoded ? FormDecoded(raw) : QString();
      const QStringView name = encoded ? QStringView(decoded) : raw;
      // "vars[0][value]": the path "vars[0]", the field "value".
      qsizetype field = name.size();
      while (field > 0 && (name.at(field - 1) == u']' || name.at(field - 1) == u'.')) --field;
      const qsizetype fieldEnd = field;
      while (field > 0 && !IsPathMarkChar(name.at(field - 1))) --field;
      const QStringView last = name.sliced(field, fieldEnd - field);
      const bool isValue = HoldsThePairValue(last);
      const bool isName = NamesThePair(last);
      if (isValue || isName) {
        Waiting& waiting = field == 0 ? top : paths[name.first(field).toString()];
        if (isName) {
          // Judged as it is stored, so that reading the stored form again
          // pairs the same.
          const bool credential =
              IsCredentialField(WithoutFieldValueCredentials(pair.sliced(equals + 1)).trimmed(), Place::Body);
          if (waiting.value >= 0) {
            if (credential) found.push_back(waiting.value);
            waiting.value = -1;
          } else {
            waiting.named = credential ? 1 : 0;
          }
        } else if (waiting.named >= 0) {
          if (waiting.named == 1) found.push_back(start);
          waiting.named = -1;
        } else {
          waiting.value = start;
        }
      }
    }
    start = end + 1;
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Empties the value of every credential pair in `text`, whose pairs are
// separated by any of `separators`. Parameters of a URL (`url` says how
// it is read) have the URLs in their values cleaned and their names and
// other values read for secrets of known formats; fields of a body
// (Place::Body) have their values cleaned, and lose a value beside a
// credential's name. Nothing when no pair changes; the text is then kept
// as it is.
std::optional<QString> WithoutSecretPairs(QStringView text, QStringView separators, Place place,
                                          const UrlReading* url = nullptr, qsizetype stopAfter = -1) {
  const std::vector<qsizetype> beside =
      place == Place::Body ? BesideValues(text, separators) : std::vector<qsizetype>();
  const SecretContainers::ShortFields shortFields = SecretContainers::ReadShortFields(text, separators);
  auto nextBeside = beside.begin();
  // The clean text is written only from the first change on: up to
  // `copied`, the text is in it.
  QString clean;
  qsizetype copied = 0;
  const auto replace = [&](qsizetype from, qsizetype to, QStringView with) {
    if (clean.isNull()) clean.reserve(stopAfter >= 0 ? qMin(text.size(), stopAfter + 1) : text.size());
    clean += text.sliced(copied, from - copied);
    clean += with;
    copied = to;
  };
  const auto written = [&](qsizetype upTo) { return clean.size() + (upTo - copied); };
  qsizetype start = 0;
  while (start <= text.size() && !(stopAfter >= 0 && written(start) > stopAfter)) {
    qsizetype end = start;
    while (end < text.size() && !separators.contains(text.at(end))) ++end;
    const QStringView pair = text.sliced(start, end - start);
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    while (nextBeside != beside.end() && *nextBeside < start) ++nextBeside;
    const bool besideCredential = nextBeside != beside.end() && *nextBeside == start;
    const qsizetype valueStart = start + equals + 1;
    if (equals < 0) {
      if (url != nullptr && !url->formatsRead) {
        const QString name = SecretFormats::WithoutTokens(pair.toString(), url->awsKeyId);
        if (name != pair) replace(start, end, name);
      }
    } else if (besideCredential || SecretContainers::IsShortCredential(pair.first(equals).trimmed(), shortFields) ||
               (IsCredentialField(pair.first(equals).trimmed(), place) &&
                !KeptAsData(LastSegment(FormDecoded(pair.first(equals).trimmed())),
                            FormDecoded(pair.sliced(equals + 1))))) {
      if (valueStart < end) replace(valueStart, end, BlankedValue(text.sliced(valueStart, end - valueStart)));
    } else if (url != nullptr) {
      if (!url->formatsRead) {
        const QString name = SecretFormats::WithoutTokens(pair.first(equals).toString(), url->awsKeyId);
        if (name != pair.first(equals)) replace(start, start + equals, name);
      }
      const QStringView value = pair.sliced(equals + 1);
      const QString kept = WithoutNestedUrlCredentials(value, *url);
      if (kept != value) replace(valueStart, end, kept);
    } else if (place == Place::Body) {
      const QStringView value = pair.sliced(equals + 1);
      const QString kept = WithoutFieldValueCredentials(value);
      if (kept != value) replace(valueStart, end, kept);
    }
    start = end + 1;
  }
  if (clean.isNull()) {
    if (start > text.size()) return std::nullopt;
    // Stopped early, with nothing changed.
    return text.first(start).toString();
  }
  clean += text.sliced(copied, qMin(start, text.size()) - copied);
  return clean;
}

// Path parameters: what follows a ";" in a segment of the path
// ("/app;jsessionid=A1/x").
QString WithoutPathParameterCredentials(const QString& path) {
  if (!path.contains(QLatin1Char(';'))) return path;
  QStringList segments = path.split(QLatin1Char('/'));
  for (QString& segment : segments) {
    const qsizetype semicolon = segment.indexOf(QLatin1Char(';'));
    if (semicolon < 0) continue;
    if (const std::optional<QString> pairs =
            WithoutSecretPairs(QStringView(segment).mid(semicolon + 1), u";", Place::Query))
      segment = segment.left(semicolon + 1) + *pairs;
  }
  return segments.join(QLatin1Char('/'));
}

QString CleanUrl(const QString& url, UrlReading reading) {
  const QString clean = WithoutUserInfo(url);
  qsizetype fragment = clean.indexOf(QLatin1Char('#'));
  qsizetype query = clean.indexOf(QLatin1Char('?'));
  if (fragment < 0) fragment = clean.size();
  if (query < 0 || query > fragment) query = fragment;
  // A token of a known format may stand in the path itself. (Only tokens:
  // a key block's content may hold the "/" that ends the authority.)
  const QString path = WithoutPathParameterCredentials(clean.left(query));
  const QString keptPath = reading.formatsRead ? path : SecretFormats::WithoutTokens(path, reading.awsKeyId);
  const std::optional<QString> queryPairs =
      query < fragment ? WithoutSecretPairs(QStringView(clean).sliced(query + 1, fragment - query - 1), u"&;",
                                            Place::Query, &reading)
                       : std::nullopt;
  const std::optional<QString> fragmentPairs =
      fragment < clean.size()
          ? WithoutSecretPairs(QStringView(clean).sliced(fragment + 1), u"&;", Place::Query, &reading)
          : std::nullopt;
  if (keptPath == QStringView(clean).first(query) && !queryPairs && !fragmentPairs) return clean;
  QString result = keptPath;
  if (query < fragment) {
    result += QLatin1Char('?');
    result += queryPairs ? QStringView(*queryPairs) : QStringView(clean).sliced(query + 1, fragment - query - 1);
  }
  if (fragment < clean.size()) {
    result += QLatin1Char('#');
    result += fragmentPairs ? QStringView(*fragmentPairs) : QStringView(clean).sliced(fragment + 1);
  }
  return result;
}

// The name of a header line (a "#" in front turns it off, but it may still
// hold a secret), or nothing when the line is no header.
QStringView HeaderName(QStringView line) {
  QStringView header = line.trimmed();
  while (header.startsWith(QLatin1Char('#'))) header = header.mid(1).trimmed();
  const qsizetype colon = header.indexOf(QLatin1Char(':'));
  if (colon < 1) return {};
  return header.left(colon).trimmed();
}

// True for a line the request sends as a header of its own: not blank, not
// turned off, with a name before its colon.
bool IsSentHeader(QStringView line) {
  const QStringView trimmed = line.trimmed();
  return !trimmed.startsWith(QLatin1Char('#')) && trimmed.indexOf(QLatin1Char(':')) >= 1;
}

// Characters that end the name before a "=" in free text; before a colon,
// a colon ends it too.
bool EndsTextName(QChar c) { return c.isSpace() || QStringView(u"&;,=?\"'`<>(){}|/").contains(c); }

// The words of .netrc: a password is what follows "password" on a line of
// an entry (which begins with "machine" or "default") up to the next
// keyword.
bool IsNetrcKeyword(QStringView word) {
  for (const char* keyword : {"machine", "default", "login", "password", "account", "macdef"})
    if (word == QLatin1StringView(keyword)) return true;
  return false;
}

QString WithoutNetrcPasswords(const QString& text) {
  if (!text.contains(QLatin1StringView("password"))) return text;
  QString clean;
  qsizetype copied = 0;
  bool entry = false;  // the lines above belong to a machine's entry
  for (qsizetype start = 0; start < text.size();) {
    qsizetype end = start;
    while (end < text.size() && !IsLineEnd(text.at(end))) ++end;
    // The words of the line, as offsets.
    std::vector<std::pair<qsizetype, qsizetype>> words;
    for (qsizetype at = start; at < end;) {
      while (at < end && text.at(at).isSpace()) ++at;
      const qsizetype from = at;
      while (at < end && !text.at(at).isSpace()) ++at;
      if (at > from) words.emplace_back(from, at);
    }
    const auto word = [&](std::size_t i) {
      return QStringView(text).sliced(words[i].first, words[i].second - words[i].first);
    };
    if (!words.empty()) {
      const QStringView first = word(0);
      if (first == QLatin1StringView("machine") || first == QLatin1StringView("default"))
        entry = true;
      else if (!IsNetrcKeyword(first))
        entry = false;
    }
    for (std::size_t i = 0; entry && i + 1 < words.size(); ++i) {
      if (word(i) != QLatin1StringView("password") || IsNetrcKeyword(word(i + 1))) continue;
      // The value runs to the next keyword of the line, so that what is
      // left after "password" is a keyword or nothing.
      std::size_t next = i + 1;
      while (next < words.size() && !IsNetrcKeyword(word(next))) ++next;
      clean += QStringView(text).sliced(copied, words[i + 1].first - copied);
      copied = next < words.size() ? words[next].first : end;
      // (Its words go; the blanks between them stay.)
      clean += LegacyEdits::Blanked(QStringView(text).sliced(words[i + 1].first, copied - words[i + 1].first));
      i = next - 1;
    }
    start = end;
    while (start < text.size() && IsLineEnd(text.at(start))) ++start;
  }
  if (copied == 0) return text;
  clean += QStringView(text).sliced(copied);
  return clean;
}

// A .pgpass line, host:port:database:user:password, loses its password. The
// port is digits or "*", the host holds a letter, "." or "*", no field
// before the password holds a blank, "=", "/" or "@", and the password no blank
// before a "=" or ":" (a backslash makes the ":" after it part of a
// field). (What a pair's value may hold, after a "=" or ":", is left to the
// pairs: their cleaning cannot make a line read as .pgpass that did not.)
QString WithoutPgpassPasswords(const QString& text) {
  QString clean;
  qsizetype copied = 0;
  for (qsizetype start = 0; start < text.size();) {
    qsizetype end = start;
    while (end < text.size() && !IsLineEnd(text.at(end))) ++end;
    const QStringView line = QStringView(text).sliced(start, end - start);
    std::vector<qsizetype> colons;
    bool plain = true;  // no blank and no "=" in the fields before the password
    for (qsizetype i = 0; i < line.size() && colons.size() < 4 && plain; ++i) {
      const QChar c = line.at(i);
      if (c == u'\\')
        ++i;
      else if (c == u':')
        colons.push_back(i);
      else
        plain = !c.isSpace() && c != u'=' && c != u'/' && c != u'@';
    }
    if (colons.size() == 4 && plain && !line.startsWith(QLatin1Char('#'))) {
      const QStringView host = line.first(colons[0]);
      const QStringView port = line.sliced(colons[0] + 1, colons[1] - colons[0] - 1);
      const bool hostShaped =
          std::any_of(host.begin(), host.end(), [](QChar c) { return c.isLetter() || c == u'.' || c == u'*'; });
      const bool portShaped =
          port == QLatin1StringView("*") ||
          (!port.isEmpty() && std::all_of(port.begin(), port.end(), [](QChar c) { return c.isDigit(); }));
      const bool named = colons[2] > colons[1] + 1 && colons[3] > colons[2] + 1;
      const QStringView password = line.sliced(colons[3] + 1);
      qsizetype mark = 0;
      while (mark < password.size() && password.at(mark) != u'=' && password.at(mark) != u':') ++mark;
      const QStringView beforePair = password.first(mark);
      if (hostShaped && portShaped && named && !password.isEmpty() &&
          std::none_of(beforePair.begin(), beforePair.end(), [](QChar c) { return c.isSpace(); })) {
        clean += QStringView(text).sliced(copied, start + colons[3] + 1 - copied);
        clean += LegacyEdits::Blanked(password);
        copied = end;
      }
    }
    start = end;
    while (start < text.size() && IsLineEnd(text.at(start))) ++start;
  }
  if (copied == 0) return text;
  clean += QStringView(text).sliced(copied);
  return clean;
}

// How a pair's value is read in free text.
struct PairSyntax {
  // Characters that end an unquoted value after "=", besides a line end.
  QStringView valueStops;
  // Also "name": value and name: value at the start of a line.
  bool colons = false;
};

// The name before the "=" or ":" at `mark`, no further back than `floor`;
// empty when there is none. `quoted` tells whether it was written in quotes.
QStringView PairName(const QString& text, qsizetype mark, qsizetype floor, bool& quoted) {
  quoted = false;
  qsizetype end = mark;
  while (end > floor && IsBlank(text.at(end - 1))) --end;
  if (text.at(mark) == u':' && end > floor && IsQuote(text.at(end - 1))) {
    const QChar quote = text.at(end - 1);
    const qsizetype lowest = qMax(floor, end - 1 - kQuotedNameLimit);
    // (A quoted name holds no "/": it never reaches back across a URL,
    // whose user info may have gone.)
    for (qsizetype open = end - 2; open >= lowest && !IsLineEnd(text.at(open)) && text.at(open) != u'/'; --open) {
      if (text.at(open) != quote) continue;
      quoted = true;
      return QStringView(text).sliced(open + 1, end - open - 2);
    }
    return {};
  }
  qsizetype start = end;
  while (start > floor && !EndsTextName(text.at(start - 1)) && !(text.at(mark) == u':' && text.at(start - 1) == u':'))
    --start;
  if (text.at(mark) == u':') {
    // A bare name before a colon counts only at the start of its line.
    qsizetype before = start;
    while (before > floor && IsBlank(text.at(before - 1))) --before;
    if (before > 0 && !IsLineEnd(text.at(before - 1))) return {};
  }
  return QStringView(text).sliced(start, end - start);
}

// True when `value` is a variable named for a credential where `name`'s
// value would stand: the same name ("password = password"), or a name of
// two words or more that is a credential's ("token: api_key").
bool IsVariableOf(QStringView name, QStringView value) {
  if (value.isEmpty() || !(value.front().isLetter() || value.front() == u'_')) return false;
  if (!std::all_of(value.begin(), value.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; })) return false;
  const QStringList words = NameParts(value);
  const QStringList nameWords = NameParts(LastSegment(name));
  if (words == nameWords) return true;
  return words.size() >= 2 && IsCredentialName(value);
}

// A member of the object code runs in ("self.token", "this.password",
// "@api_key"), or a variable ("$password").
bool IsCodeMember(QStringView name) {
  // (A variable written with "$", as PowerShell, PHP and Perl write them,
  // takes a value from code too: a literal there is quoted.)
  for (QLatin1StringView prefix : {QLatin1StringView("self."), QLatin1StringView("this."), QLatin1StringView("@"),
                                   QLatin1StringView("$"), QLatin1StringView("cls.")})
    if (name.startsWith(prefix)) return true;
  return false;
}

// An authorization's scheme, which credentials follow ("Basic abc").
bool IsAuthScheme(QStringView word) {
  for (QLatin1StringView scheme :
       {QLatin1StringView("basic"), QLatin1StringView("bearer"), QLatin1StringView("digest"),
        QLatin1StringView("token"), QLatin1StringView("negotiate"), QLatin1StringView("ntlm"),
        QLatin1StringView("apikey"), QLatin1StringView("dpop"), QLatin1StringView("mac"), QLatin1StringView("hoba")})
    if (word.compare(scheme, Qt::CaseInsensitive) == 0) return true;
  return word.startsWith(QLatin1StringView("AWS4-HMAC-"));
}

// True when a pair's name begins its line and a blank stands before or
// after its "=" or ":": a setting of a configuration file, whose value is
// the rest of its line ("password = correct horse battery"). Anywhere else
// (a command line, code) a value is one word.
bool IsSettingLine(const QString& text, qsizetype nameStart, qsizetype mark) {
  qsizetype before = nameStart;
  while (before > 0 && IsBlank(text.at(before - 1))) --before;
  if (before > 0 && !IsLineEnd(text.at(before - 1))) return false;
  if (text.at(mark) == u':') return true;
  if ((mark > 0 && IsBlank(text.at(mark - 1))) || (mark + 1 < text.size() && IsBlank(text.at(mark + 1)))) return true;
  // "password=pw 1" sets a value with a blank in it; "PGPASSWORD=pw psql
  // -h db" runs a command: options, paths, pairs or a command's separators
  // after the first word tell one.
  qsizetype end = mark + 1;
  while (end < text.size() && !IsLineEnd(text.at(end))) ++end;
  bool first = true;
  for (QStringView word : text.sliced(mark + 1, end - mark - 1).split(u' ', Qt::SkipEmptyParts)) {
    if (std::exchange(first, false)) continue;
    if (word.startsWith(u'-') || word.contains(u'/') || word.contains(u'=') || word == u"|" || word == u"&&" ||
        word == u";" || word.startsWith(u'>') || word.startsWith(u'<'))
      return false;
  }
  return true;
}

// An element written inside a line of text whose name is a credential's
// ("<password>pw</password>" in a log or a note) loses its text, word by
// word; the tags stay.
void InlineElements(QStringView text, LegacyEdits& edits) {
  for (qsizetype close = text.indexOf(QLatin1StringView("</")); close >= 0;
       close = text.indexOf(QLatin1StringView("</"), close + 2)) {
    qsizetype nameEnd = close + 2;
    while (nameEnd < text.size() &&
           (text.at(nameEnd).isLetterOrNumber() || QStringView(u"_-.:").contains(text.at(nameEnd))))
      ++nameEnd;
    if (nameEnd >= text.size() || text.at(nameEnd) != u'>' || nameEnd == close + 2) continue;
    const QStringView name = text.sliced(close + 2, nameEnd - close - 2);
    if (!IsCredentialName(name)) continue;
    // Its start tag, on the same line, with nothing but text between.
    qsizetype open = close - 1;
    while (open >= 0 && text.at(open) != u'>' && text.at(open) != u'<' && !IsLineEnd(text.at(open))) --open;
    if (open < 0 || text.at(open) != u'>') continue;
    const qsizetype tag = text.lastIndexOf(u'<', open);
    if (tag < 0 || !text.sliced(tag + 1).startsWith(name) ||
        !(text.at(tag + 1 + name.size()) == u'>' || IsBlank(text.at(tag + 1 + name.size()))))
      continue;
    const QStringView value = text.sliced(open + 1, close - open - 1);
    if (WrittenValues::IsWritten(value.trimmed(), {}) && !KeptAsData(name, value)) edits.Blank(text, open + 1, close);
  }
}

QString WithoutTextPairs(const QString& text, const PairSyntax& syntax, qsizetype stopAfter) {
  // (Read whole: what a value is depends on the rest of its line.)
  (void)stopAfter;
  // Most large bodies hold no pair at all: they are shared, not copied.
  if (!text.contains(QLatin1Char('=')) && !(syntax.colons && text.contains(QLatin1Char(':'))) &&
      !text.contains(QLatin1StringView("://")) && !text.contains(QLatin1StringView("</")))
    return text;
  LegacyEdits edits;
  const QStringView view(text);
  LegacyEdits::OpenQuotes quotes(view);
  // Where the last value taken ended: a name is never read back across it.
  qsizetype floor = 0;
  // The end of the line `from` stands in, found once a line: a body of one
  // long line holds many pairs.
  // (No line end stands in [knownFrom, knownLineEnd).)
  qsizetype knownFrom = 0, knownLineEnd = -1;
  const auto lineEnd = [&](qsizetype from) {
    if (from >= knownFrom && from <= knownLineEnd) return knownLineEnd;
    knownFrom = from;
    knownLineEnd = from;
    while (knownLineEnd < text.size() && !IsLineEnd(text.at(knownLineEnd))) ++knownLineEnd;
    return knownLineEnd;
  };
  for (qsizetype mark = 0; mark < text.size(); ++mark) {
    while (mark < text.size() && text.at(mark) != u'=' && text.at(mark) != u':') ++mark;
    if (mark >= text.size()) break;
    const bool colon = text.at(mark) == u':';
    if (colon && IsUrlMark(text, mark)) {
      // A URL's user info goes, whatever stands around it ("user:pass@",
      // one word with its URL).
      // (One that holds a separator a URL may leave unencoded there, "p)w",
      // loses its words beside it.)
      const qsizetype end = EmbeddedUserInfoEnd(text, mark);
      if (end >= 0 && std::none_of(text.begin() + mark + 3, text.begin() + end, LegacyEdits::IsStop))
        edits.Replace(mark + 3, end);
      else if (end >= 0)
        edits.Blank(view, mark + 3, end);
      mark += 2;
      continue;
    }
    if (colon && !syntax.colons) continue;
    // ":=" assigns (Go, Pascal); "==", "!=", "<=", ">=", "=>" compare or
    // map, and are no pairs.
    const bool assigns = colon && mark + 1 < text.size() && text.at(mark + 1) == u'=' &&
                         !(mark + 2 < text.size() && text.at(mark + 2) == u'=');
    if (!colon && mark > 0 && QStringView(u"=!<>:").contains(text.at(mark - 1))) continue;
    if (!assigns && mark + 1 < text.size() && (text.at(mark + 1) == u'=' || (text.at(mark + 1) == u'>' && !colon))) {
      ++mark;
      continue;
    }
    bool quotedName = false;
    const QStringView name = PairName(text, mark, floor, quotedName);
    if (name.isEmpty() || !IsCredentialField(name, Place::Body)) continue;
    // A quoted "name" that holds a pair or a blank is a value, not a name.
    if (quotedName &&
        std::any_of(name.begin(), name.end(), [](QChar c) { return c == u'=' || c == u';' || c.isSpace(); }))
      continue;
    qsizetype valueStart = mark + (assigns ? 2 : 1);
    while (valueStart < text.size() && IsBlank(text.at(valueStart))) ++valueStart;
    if (valueStart >= text.size() || IsLineEnd(text.at(valueStart))) continue;
    // A literal's prefix before its quote (SQL's N'...', E'...').
    if (valueStart + 1 < text.size() && text.at(valueStart).isLetter() && IsQuote(text.at(valueStart + 1)))
      ++valueStart;
    // A quote that closes the string the pair stands in ("a="b" c") opens
    // no value: the pair's value is empty.
    if (IsQuote(text.at(valueStart)) && quotes.At(valueStart) == text.at(valueStart)) continue;
    if (IsQuote(text.at(valueStart))) {
      // A quoted value runs to its closing quote on its line, and loses its
      // words.
      const QChar quote = text.at(valueStart);
      qsizetype close = valueStart + 1;
      while (close < text.size() && !IsLineEnd(text.at(close)) &&
             !(text.at(close) == quote && text.at(close - 1) != u'\\'))
        ++close;
      if (close >= text.size() || text.at(close) != quote) {
        // A quote that does not close on its line: each word to the line's
        // end goes, alone.
        edits.Blank(view, valueStart + 1, close);
        floor = close;
        mark = close - 1;
        continue;
      }
      const QStringView value = view.sliced(valueStart + 1, close - valueStart - 1);
      if (!WrittenValues::IsWritten(value, view.sliced(close + 1, lineEnd(close + 1) - close - 1)) ||
          KeptAsData(LastSegment(name), value))
        continue;
      // (Its words, each alone: the blanks between them stay.)
      edits.Blank(view, valueStart + 1, close);
      floor = close;
      mark = close;
      continue;
    }
    // Without quotes: one word, up to a blank or what ends a value; in a
    // setting's line, each word of the rest of the line.
    const auto wordEnd = [&](qsizetype from) {
      while (from < text.size() && !LegacyEdits::IsStop(text.at(from)) && !syntax.valueStops.contains(text.at(from)) &&
             !(text.at(from) == u':' && quotedName))
        ++from;
      return from;
    };
    // An option's optional argument in help text ("--password[=name]").
    if (!colon && mark > 0 && text.at(mark - 1) == u'[') continue;
    qsizetype valueEnd = wordEnd(valueStart);
    // An authorization's scheme stays; the credentials after it go.
    if (IsAuthScheme(view.sliced(valueStart, valueEnd - valueStart)) && valueEnd < text.size() &&
        IsBlank(text.at(valueEnd))) {
      valueStart = valueEnd;
      while (valueStart < text.size() && IsBlank(text.at(valueStart))) ++valueStart;
      valueEnd = wordEnd(valueStart);
    }
    const QStringView value = view.sliced(valueStart, valueEnd - valueStart);
    const QStringView after = view.sliced(valueEnd, lineEnd(valueEnd) - valueEnd);
    if (!WrittenValues::IsWritten(value, after, {quotedName}) || KeptAsData(LastSegment(name), value)) continue;
    // A name where a value would stand is a variable's ("password =
    // password"), and an object's member set in code ("self.token = x")
    // takes a value from code unless it is quoted.
    if (IsVariableOf(name, value) || IsCodeMember(name)) continue;
    if (quotedName && (value == u"0" || value == u"true" || value == u"false" || value == u"null")) continue;
    // A value that ends at a separator or a line's end is emptied; one that
    // ends at a blank or a quote becomes "...", so the word or quote after
    // it is never read as its value when the text is cleaned again.
    const auto markFor = [&](qsizetype end) {
      return end < text.size() && (IsBlank(text.at(end)) || IsQuote(text.at(end))) ? QStringLiteral("...") : QString();
    };
    edits.Replace(valueStart, valueEnd, markFor(valueEnd));
    if (!quotedName && !value.contains(u'=') && IsSettingLine(text, name.data() - text.data(), mark)) {
      // The other words of the line, each alone; a comment ends them.
      const qsizetype end = lineEnd(valueEnd);
      qsizetype at = valueEnd;
      while (at < end) {
        // Blanks part its words; any other stop ends the value.
        if (IsBlank(text.at(at))) {
          ++at;
          continue;
        }
        if (LegacyEdits::IsStop(text.at(at)) || text.at(at) == u'#') break;
        const qsizetype stop = wordEnd(at);
        if (stop == at) break;
        edits.Replace(at, stop, markFor(stop));
        at = stop;
      }
      valueEnd = at;
    }
    floor = valueEnd;
    mark = valueEnd - 1;
  }
  InlineElements(view, edits);
  return edits.Apply(text);
}

// Free text that has lost its secrets known by their format, without its
// .netrc and .pgpass passwords and its credential pairs. The line readers
// (like the formats before them) read the whole text, a quick walk, so
// that where the pairs' reader stops, what comes before it is what the
// whole text gives.
QString WithoutLineAndPairCredentials(const QString& text, qsizetype stopAfter) {
  return WithoutTextPairs(WithoutPgpassPasswords(WithoutNetrcPasswords(text)), {u"&", true}, stopAfter);
}

// The parameter `key` of a header value ("boundary" of a content type),
// unquoted; empty when absent.
QString HeaderParameter(QStringView value, QLatin1StringView key) {
  for (QStringView part : value.split(QLatin1Char(';'))) {
    part = part.trimmed();
    const qsizetype equals = part.indexOf(QLatin1Char('='));
    if (equals < 0 || part.first(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
    QStringView found = part.mid(equals + 1).trimmed();
    if (found.size() >= 2 && found.startsWith(QLatin1Char('"')) && found.endsWith(QLatin1Char('"')))
      found = found.sliced(1, found.size() - 2);
    return found.toString();
  }
  return {};
}

// A parameter written as charset'language'percent-encoded text
// ("UTF-8''pass%77ord"), decoded.
QString ExtendedParameter(const QString& value) {
  const qsizetype first = value.indexOf(QLatin1Char('\''));
  const qsizetype second = first < 0 ? -1 : value.indexOf(QLatin1Char('\''), first + 1);
  const QByteArray bytes = QByteArray::fromPercentEncoding(value.mid(second + 1).toUtf8());
  return value.left(qMax<qsizetype>(first, 0)).compare(QLatin1StringView("utf-8"), Qt::CaseInsensitive) == 0
             ? QString::fromUtf8(bytes)
             : QString::fromLatin1(bytes);
}

// One line of a body with its line end, as offsets into the body.
struct Line {
  qsizetype start = 0;
  qsizetype end = 0;  // after the line end
  QStringView text;   // without the line end
};

Line LineAt(const QString& text, qsizetype start) {
  qsizetype end = start;
  while (end < text.size() && !IsLineEnd(text.at(end))) ++end;
  const QStringView content = QStringView(text).sliced(start, end - start);
  if (end < text.size() && text.at(end) == u'\r') ++end;
  if (end < text.size() && text.at(end) == u'\n') ++end;
  return {start, end, content};
}

// The URL cleaned as CleanUrl reads it, the blanks around it kept: "  https://u:p@h/"
// is sent trimmed, and its blanks hide nothing.
QString WithoutTrimmedUrlCredentials(const QString& url, UrlReading reading) {
  qsizetype start = 0;
  qsizetype end = url.size();
  while (start < end && url.at(start).isSpace()) ++start;
  while (end > start && url.at(end - 1).isSpace()) --end;
  if (start == 0 && end == url.size()) return CleanUrl(url, reading);
  return url.left(start) + CleanUrl(url.sliced(start, end - start), reading) + url.sliced(end);
}

// True for a value that is a URL whole: a scheme and "://", no blank inside.
bool IsWholeUrl(QStringView text) {
  text = text.trimmed();
  const qsizetype mark = text.indexOf(QLatin1StringView("://"));
  return mark > 0 && IsScheme(text.first(mark)) &&
         std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

}  // namespace

QString WithoutUrlCredentials(const QString& url) { return WithoutTrimmedUrlCredentials(url, {}); }

qsizetype SafeUrlCut(QStringView url, qsizetype from) {
  if (from <= 0 || from >= url.size()) return -1;
  const auto isDelimiter = [](QChar c) { return QStringView(u"/&;#?").contains(c); };
  const auto isAuthorityEnd = [](QChar c) { return c == u'/' || c == u'?' || c == u'#'; };
  const qsizetype scheme = url.first(from).indexOf(QLatin1StringView("://"));
  qsizetype authorityEnd = scheme >= 0 ? scheme + 3 : 0;
  while (authorityEnd < from && !isAuthorityEnd(url.at(authorityEnd))) ++authorityEnd;
  if (authorityEnd >= from) return -1;
  constexpr qsizetype kReach = 4096;
  for (qsizetype at = from; at < url.size() && at < from + kReach; ++at)
    if (isDelimiter(url.at(at))) return at;
  for (qsizetype at = from - 1; at > authorityEnd && !isDelimiter(url.at(at)); --at)
    if (url.at(at) == u'@' || url.at(at) == u'%' || url.at(at) == u':') return -1;
  return from;
}

namespace {

// A value cleaned by every rule but the reading of what commands hold by
// place.
QString ValueWithoutCredentials(const QString& value, ValueContext context) {
  const bool awsKeyId = context.awsKeyId || SecretFormats::HoldsAwsKeyId(value);
  // A URL whole with its connection pairs ("jdbc:sqlserver://db;password=pw"),
  // the pairs first: emptying one may take with it what the URL's reading
  // depends on (a "#" that begins its fragment).
  const auto url = [&](const QString& text, bool formatsRead) {
    return WithoutTrimmedUrlCredentials(WithoutConnectionPairs(text, context.entities), {0, formatsRead, awsKeyId});
  };
  // Any other value is read whole for secrets of known formats first.
  const auto asText = [&](const QString& text) {
    const QString formats = SecretFormats::Without(text, awsKeyId);
    // Most values hold neither an "@" nor a "=": they are shared, not copied.
    if (!formats.contains(QLatin1Char('@')) && !formats.contains(QLatin1Char('='))) return formats;
    if (IsWholeUrl(formats)) return url(formats, true);
    // The pairs first: emptying one may join a URL to the text after it,
    // which the URLs' cleaning then reads as the URL's.
    const QString clean = WithoutEmbeddedUrlCredentials(WithoutConnectionPairs(formats, context.entities), awsKeyId);
    // Emptying a pair may leave a URL whole: it is cleaned as one.
    return IsWholeUrl(clean) ? url(clean, true) : clean;
  };
  // A URL whole is read as the URL's cleaning reads it, each piece once
  // (a URL nested in a parameter where it is decoded); one that no longer
  // reads as a URL whole once cleaned is read as any other value is.
  if (!IsWholeUrl(value)) return asText(value);
  const QString clean = url(value, false);
  return IsWholeUrl(clean) ? clean : asText(clean);
}

// How many times a text is read again at most after what commands hold by
// place was taken out of it.
constexpr int kSettleRounds = 4;

// What commands, statements, key files and manifests hold by place goes
// last (CommandCredentials.h). When that takes anything out, the text is
// read again by the other rules (`again`), as what it took out may change
// how they read it, until nothing changes: what is stored then reads the
// same when it is cleaned again. Each round is linear in the text, and a
// text with nothing of the kind is read once.
template <typename Clean>
QString Settled(QString clean, Clean again) {
  for (int round = 0; round < kSettleRounds; ++round) {
    QString placed = CommandCredentials::WithoutPlaced(clean);
    if (placed == clean) break;
    clean = again(placed);
  }
  return clean;
}

}  // namespace

QString WithoutValueCredentials(const QString& value, ValueContext context) {
  return Settled(ValueWithoutCredentials(value, context),
                 [&](const QString& text) { return ValueWithoutCredentials(text, context); });
}

QString WithoutHeaderValueCredentials(const QString& value) {
  const auto clean = [](const QString& text) {
    return WithoutTextPairs(SecretFormats::Without(text, SecretFormats::HoldsAwsKeyId(text)), {u"&;,", false}, -1);
  };
  return Settled(clean(value), clean);
}

QString WithoutHeaderCredentials(const QString& headers) {
  QString kept;
  kept.reserve(headers.size());
  bool first = true;
  const auto keep = [&](QStringView piece) {
    if (!std::exchange(first, false)) kept += QLatin1Char('\n');
    kept += piece;
  };
  bool folding = false;  // the lines above continue a credential header
  for (qsizetype start = 0;;) {
    qsizetype end = start;
    while (end < headers.size() && !IsLineEnd(headers.at(end))) ++end;
    const QStringView line = QStringView(headers).sliced(start, end - start);
    if (!(folding && !line.isEmpty() && IsBlank(line.front()) && !line.trimmed().isEmpty() && !IsSentHeader(line))) {
      folding = false;
      const QStringView name = HeaderName(line);
      const qsizetype colon = name.isEmpty() ? -1 : line.indexOf(QLatin1Char(':'));
      const QStringView value = line.sliced(colon + 1);
      if (!name.isEmpty() && IsCredentialHeader(name)) {
        folding = true;
        keep(name.compare(QLatin1StringView("authorization"), Qt::CaseInsensitive) == 0
                 ? QStringLiteral("# Authorization: (not saved)")
                 : QStringLiteral("# ") + name.toString() + QStringLiteral(": (not saved)"));
      } else {
        QString kept = colon < 0 ? QString() : WithoutHeaderValueCredentials(value.toString());
        // A WebSocket's subprotocols may carry a token, which browsers can
        // send no other way.
        if (name.compare(QLatin1StringView("sec-websocket-protocol"), Qt::CaseInsensitive) == 0)
          kept = ProtocolCredentials::WithoutWebSocketTokens(kept);
        if (colon < 0 || kept == value)
          keep(line);
        else
          keep(line.first(colon + 1).toString() + kept);
      }
    }
    if (end >= headers.size()) break;
    start = end + (headers.at(end) == u'\r' && end + 1 < headers.size() && headers.at(end + 1) == u'\n' ? 2 : 1);
  }
  return kept;
}

QString WithoutFormCredentials(const QString& body, qsizetype stopAfter) {
  // A form without "&" may separate its fields by ";" instead (HTML 4's
  // recommendation for servers, which many still follow); one that has
  // "&" uses it, and a ";" there is a value's.
  const QStringView separators = body.contains(QLatin1Char('&')) ? QStringView(u"&\r\n") : QStringView(u"&;\r\n");
  return WithoutSecretPairs(body, separators, Place::Body, nullptr, stopAfter).value_or(body);
}

QString WithoutTextCredentials(const QString& text, qsizetype stopAfter) {
  // What commands and manifests hold by place is read last, on the whole
  // clean text: a command or a manifest read where the pairs' reader
  // stopped would read otherwise than in the whole.
  (void)stopAfter;
  const auto clean = [](const QString& whole) {
    return WithoutLineAndPairCredentials(SecretFormats::Without(whole, SecretFormats::HoldsAwsKeyId(whole)), -1);
  };
  return Settled(clean(text), clean);
}

QString WithoutCutTextCredentials(const QString& text) {
  const auto clean = [](const QString& whole) {
    QString kept =
        WithoutLineAndPairCredentials(SecretFormats::WithoutBeforeCut(whole, SecretFormats::HoldsAwsKeyId(whole)), -1);
    // A value the lines' or the pairs' reader empties at the end (a .pgpass
    // line's password) leaves what stood before it running to the cut,
    // where it may be a token the cut ran through: it is read so again.
    for (int round = 0; round < kSettleRounds; ++round) {
      const QString cut = SecretFormats::WithoutBeforeCut(kept, SecretFormats::HoldsAwsKeyId(kept));
      if (cut == kept) break;
      kept = WithoutLineAndPairCredentials(cut, -1);
    }
    return kept;
  };
  return Settled(clean(text), clean);
}

std::optional<QString> WithoutMultipartCredentials(const QString& body, QStringView contentType, qsizetype stopAfter) {
  QString boundary = HeaderParameter(contentType, QLatin1StringView("boundary"));
  for (qsizetype at = 0; boundary.isEmpty() && at < body.size();) {
    const Line line = LineAt(body, at);
    at = line.end;
    if (line.text.trimmed().isEmpty()) continue;
    if (line.text.startsWith(QLatin1StringView("--")) && line.text.size() > 2)
      boundary = line.text.mid(2).trimmed().toString();
    break;
  }
  if (boundary.isEmpty()) return std::nullopt;
  const QString open = QStringLiteral("--") + boundary;
  const QString close = open + QStringLiteral("--");
  const auto delimiter = [&](const Line& line) {
    const QStringView text = line.text.trimmed();
    return text == open || text == close;
  };
  const auto copy = [&](const Line& line) { return QStringView(body).sliced(line.start, line.end - line.start); };
  QString clean;
  clean.reserve(stopAfter >= 0 ? qMin(body.size(), stopAfter + 1) : body.size());
  bool seen = false;
  qsizetype at = 0;
  while (at < body.size() && !StopsAt(clean, stopAfter)) {
    const Line line = LineAt(body, at);
    clean += copy(line);
    at = line.end;
    if (!delimiter(line)) continue;
    seen = true;
    if (line.text.trimmed() == close) continue;
    // The part's headers, up to a blank line; a credential header among
    // them keeps only its name.
    bool secret = false;
    Line header = LineAt(body, at);
    while (at < body.size() && !delimiter(header) && !header.text.trimmed().isEmpty()) {
      const qsizetype colon = header.text.indexOf(QLatin1Char(':'));
      const QStringView headerName = colon > 0 ? header.text.first(colon).trimmed() : QStringView();
      if (headerName.compare(QLatin1StringView("content-disposition"), Qt::CaseInsensitive) == 0) {
        const QStringView value = header.text.mid(colon + 1);
        const QString name = HeaderParameter(value, QLatin1StringView("name"));
        const QString extended = HeaderParameter(value, QLatin1StringView("name*"));
        secret = (!name.isEmpty() && IsCredentialName(name)) ||
                 (!extended.isEmpty() && IsCredentialName(ExtendedParameter(extended)));
      }
      if (!headerName.isEmpty() && IsCredentialHeader(headerName)) {
        clean += header.text.first(colon + 1);
        clean +=
            QStringView(body).sliced(header.start + header.text.size(), header.end - header.start - header.text.size());
      } else {
        clean += copy(header);
      }
      at = header.end;
      header = LineAt(body, at);
    }
    if (at >= body.size() || delimiter(header)) continue;
    // The blank line, then the content up to the next boundary; the line
    // end just before the boundary belongs to the boundary. A credential's
    // content goes; any other is cleaned by what it is (a file of .env
    // lines, a JSON document, a request of a batch with its headers).
    clean += copy(header);
    at = header.end;
    Line last;
    bool content = false;
    qsizetype next = at;
    while (next < body.size()) {
      const Line candidate = LineAt(body, next);
      if (delimiter(candidate)) break;
      last = candidate;
      content = true;
      next = candidate.end;
    }
    if (content) {
      const qsizetype contentEnd = next < body.size() ? last.start + last.text.size() : next;
      const qsizetype room = stopAfter < 0 ? -1 : qMax<qsizetype>(0, stopAfter - clean.size());
      // A credential's content loses its words; its blanks and line ends stay.
      clean += secret ? LegacyEdits::Blanked(QStringView(body).sliced(at, contentEnd - at))
                      : WithoutTextCredentials(body.sliced(at, contentEnd - at), room);
      if (StopsAt(clean, stopAfter)) break;
    }
    if (content && next < body.size())
      clean += QStringView(body).sliced(last.start + last.text.size(), last.end - last.start - last.text.size());
    at = next;
  }
  if (!seen && !StopsAt(clean, stopAfter)) return std::nullopt;
  return clean;
}

}  // namespace Credentials
