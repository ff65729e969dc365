#include "tools/cleaner/CredentialSyntax.h"

#include "tools/cleaner/CardNumbers.h"
#include "tools/cleaner/CommandCredentials.h"
#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/ProtocolCredentials.h"
#include "tools/cleaner/SecretContainers.h"
#include "tools/cleaner/SentenceCredentials.h"
#include "tools/cleaner/SecretFormats.h"
#include "tools/cleaner/WrittenValues.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace Credentials {

namespace {

// How many URLs written in one another's parameters are followed; a value
// nested deeper is taken whole.
constexpr int kUrlNesting = 4;

// Past this length, the text before a colon is no quoted name.
constexpr qsizetype kQuotedNameLimit = 1024;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsLineEnd(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029); }
bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }

// True for what ends an unquoted value: white space, line ends, quotes,
// brackets, and the separators "," ";" "&".
bool IsStop(QChar c) { return c.isSpace() || IsLineEnd(c) || QStringView(u"\"'`()[]{}<>,;&").contains(c); }

// The value [from, to) of `text` is proposed as the kind it is written as:
// one word, a part of a quoted string, the rest of a setting's line, or a
// part of an element's text (a pair in XML text, "&amp;" and all). One
// that is none of these (a value of several words between separators, in
// no quotes) is no one value the writer may take, and stays.
void TakeValue(const Reading& text, qsizetype from, qsizetype to, Mark mark = Mark::Auto) {
  if (to <= from) return;
  // (A quoted string's content whole is emptied as one, its quotes kept.)
  const QStringView view = text.Text();
  if (from > 0 && to < view.size() && IsQuote(view.at(from - 1)) && view.at(to) == view.at(from - 1) &&
      text.Fits(from, to, ValueKind::Quoted)) {
    text.Take(from, to, ValueKind::Quoted, mark);
    return;
  }
  // A quote that opens a value running to its line's end and does not
  // close there: what follows it is the quote's run. A quote alone, all
  // that run leaves once taken, holds nothing. (A value that ends sooner,
  // at a field's separator, stays: its quote's run would take the fields
  // after it, and what another reading then takes before it.)
  if (IsQuote(view.at(from))) {
    if (to == from + 1) return;
    qsizetype lineEnd = to;
    while (lineEnd < view.size() && IsBlank(view.at(lineEnd))) ++lineEnd;
    if ((lineEnd == view.size() || IsLineEnd(view.at(lineEnd))) &&
        text.TakeIfOne(from + 1, lineEnd, ValueKind::OpenQuote, mark))
      return;
  }
  for (ValueKind kind : {ValueKind::Word, ValueKind::Quoted, ValueKind::Setting, ValueKind::ElementText}) {
    if (text.Fits(from, to, kind)) {
      text.Take(from, to, kind, mark);
      return;
    }
  }
}

// The value [from, to) of `text`, which the reader found to be of kind
// `kind`, when the writer reads it so too (which quotes are open, which
// lines end, are read alike); else it stays.
void TakeIfOne(const Reading& text, qsizetype from, qsizetype to, ValueKind kind) {
  if (to > from && text.Fits(from, to, kind)) text.Take(from, to, kind);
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
// address, and what ends a pair's value in text ("&", ";", ",").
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

// User info [from, to) of `url` (its "@" included) goes when it is a
// secret's, as one word with its URL; one that holds what ends a word in
// text (a ")" or a ";" left unencoded) is no one value, and stays.
void TakeUserInfo(const Reading& url, qsizetype from, qsizetype to) {
  // (A user name alone, "postgresql://orders@db/", stays.)
  if (to - 1 <= from || !UserNameIsSecret(url.Text().sliced(from, to - 1 - from))) return;
  if (url.Fits(from, to, ValueKind::Word)) url.Take(from, to, ValueKind::Word, Mark::Empty);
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

void ProposeUrlParts(const Reading& url, UrlReading reading);

// Where a URL written in free text ends: at white space and at what
// commonly closes a quoted or bracketed address.
bool EndsEmbeddedUrl(QChar c) { return c.isSpace() || QStringView(u"\"'<>`\\)]}").contains(c); }

// Every URL in free text: its user info, and, with `parts`, its credential
// parameters ("jdbc:postgresql://db/app?password=pw"). The text was read
// for secrets of known formats, as `awsKeyId` says.
void ProposeEmbeddedUrls(const Reading& reading, bool awsKeyId, bool parts = true) {
  const QStringView text = reading.Text();
  qsizetype done = 0;
  for (qsizetype mark = text.indexOf(QLatin1StringView("://")); mark >= 0;
       mark = text.indexOf(QLatin1StringView("://"), mark + 3)) {
    qsizetype scheme = mark;
    while (scheme > 0 && mark - scheme < 64 && IsSchemeChar(text.at(scheme - 1))) --scheme;
    while (scheme < mark && !IsSchemeLetter(text.at(scheme))) ++scheme;
    if (scheme == mark) continue;
    // Every URL loses its user info, one written inside another's path
    // too ("https://proxy.test/https://u:p@h/").
    const qsizetype userInfoEnd = EmbeddedUserInfoEnd(text, mark);
    if (userInfoEnd >= 0) TakeUserInfo(reading, mark + 3, userInfoEnd);
    if (mark < done || !parts) continue;
    // The URL runs past its user info (which may hold what ends a URL in
    // text, a ")" in a password) to the next end.
    const qsizetype host = qMax(mark + 3, userInfoEnd);
    qsizetype path = host;
    while (path < text.size() && !EndsEmbeddedUrl(text.at(path)) && !QStringView(u"/?#").contains(text.at(path)))
      ++path;
    qsizetype end = path;
    while (end < text.size() && !EndsEmbeddedUrl(text.at(end))) ++end;
    if (end > path) ProposeUrlParts(reading.Mid(path, end), {0, true, awsKeyId});
    // The URL's parameters are read whole: another "://" in it is its own.
    done = end;
  }
}

// True for the characters of a connection string's key ("User ID",
// "AccountKey", "Shared Access Signature").
bool IsKeyChar(QChar c) { return c.isLetterOrNumber() || c == u' ' || c == u'_' || c == u'-' || c == u'.'; }

// The values of a connection string's credential pairs: each pair begins
// the text or follows a ";", its key made of IsKeyChar; a value in quotes
// or braces is what they hold, any other runs to the next ";" (with
// `entities`, one that ends no character reference).
void ProposeConnectionPairs(const Reading& reading, bool entities) {
  const QStringView text = reading.Text();
  if (!text.contains(QLatin1Char('='))) return;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype equals = start;
    while (equals < text.size() && IsKeyChar(text.at(equals))) ++equals;
    const QStringView key = text.sliced(start, equals - start).trimmed();
    const bool pair = equals < text.size() && text.at(equals) == u'=' && !key.isEmpty();
    // The end of this piece: past a quoted or braced value, the next ";".
    qsizetype end = pair ? equals + 1 : start;
    while (pair && end < text.size() && IsBlank(text.at(end))) ++end;
    const qsizetype valueStart = end;
    qsizetype open = -1, close = -1;
    if (pair && end < text.size() && (IsQuote(text.at(end)) || text.at(end) == u'{')) {
      // (One that does not close is no quoted value: it runs to the next
      // ";" as any other.)
      const QChar closer = text.at(end) == u'{' ? QChar(u'}') : text.at(end);
      const qsizetype closed = text.indexOf(closer, end + 1);
      if (closed >= 0) {
        open = end;
        close = closed;
        end = closed + 1;
      }
    }
    for (; end < text.size(); ++end) {
      if (text.at(end) != u';') continue;
      if (!entities) break;
      qsizetype name = end;
      while (name > start && (text.at(name - 1).isLetterOrNumber() || text.at(name - 1) == u'#')) --name;
      if (!(name > start && name < end && text.at(name - 1) == u'&')) break;
    }
    if (pair && IsCredentialName(key)) {
      qsizetype from = open >= 0 ? open + 1 : valueStart;
      qsizetype to = open >= 0 ? close : end;
      while (to > from && IsBlank(text.at(to - 1))) --to;

      // Code is judged by its first word and what follows it
      // ("data['password']" reads a subscript).
      qsizetype word = from;
      while (open < 0 && word < to && !IsStop(text.at(word))) ++word;
      if (open >= 0 || word == from) word = to;
      if (to > from && WrittenValues::IsWritten(text.sliced(from, word - from), text.sliced(word, end - word))) {
        TakeValue(reading, from, to);
      }
    }
    start = end + 1;
  }
}

// The first "user:pass@" of a URL with or without a scheme: [from, to)
// with its "@", or nothing. The scheme ends at the first "/" of the URL,
// so a "://" further on (in the query, say) is no scheme.
std::optional<std::pair<qsizetype, qsizetype>> UserInfoOf(QStringView url, bool& scheme) {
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
  // "a;password=://u@h/" is a path. Blanks before the scheme are trimmed
  // when the request is sent.
  qsizetype lead = 0;
  while (lead < first && url.at(lead).isSpace()) ++lead;
  scheme = first >= lead + 2 && url.sliced(first - 1).startsWith(QLatin1StringView("://")) &&
           IsScheme(url.sliced(lead, first - 1 - lead));
  const qsizetype hostStart = scheme ? first + 2 : 0;
  const qsizetype hostEnd = firstStop(hostStart);
  if (hostEnd == hostStart) return std::nullopt;
  const qsizetype at = url.lastIndexOf(QLatin1Char('@'), hostEnd - 1);
  if (at < hostStart) return std::nullopt;
  // User info is one word: a blank, a quote or a bracket before the "@"
  // (which a URL encodes) says the text is no URL's authority.
  const QStringView info = url.sliced(hostStart, at - hostStart);
  const auto separates = [](QChar c) { return c == u';' || c == u'&' || c == u','; };
  if (std::any_of(info.begin(), info.end(), [&](QChar c) { return IsStop(c) && !separates(c); })) return std::nullopt;
  return std::pair{hostStart, at + 1};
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

// True for a parameter's value that holds a URL, as written or
// percent-encoded.
bool HoldsNestedUrl(QStringView value) {
  return value.contains(QLatin1StringView("://")) ||
         value.contains(QLatin1StringView("%3A%2F%2F"), Qt::CaseInsensitive);
}

// A parameter's value that holds a URL: the URL is read where it is
// decoded, as a URL is read, or the value taken when URLs nest too deep to
// follow; any other value is read for secrets of known formats (unless the
// text it stands in was read for them).
void ProposeNestedUrl(const Reading& value, UrlReading reading) {
  if (!HoldsNestedUrl(value.Text())) {
    if (!reading.formatsRead) SecretFormats::Propose(value, reading.awsKeyId);
    return;
  }
  if (reading.depth >= kUrlNesting) {
    TakeValue(value, 0, value.Size());
    return;
  }
  const bool encoded = value.Text().contains(QLatin1Char('%'));
  const Reading url = encoded ? value.Decoded(0, value.Size(), Escapes::Percent) : value;
  // (What is decoded is new text; a URL written as it is was read with the
  // text it stands in, if that was read.)
  ProposeUrlParts(url, {reading.depth + 1, reading.formatsRead && !encoded, reading.awsKeyId});
  // (A URL further on in it, past its authority, loses its user info too;
  // its parameters are read as the URL's.)
  ProposeEmbeddedUrls(url, reading.awsKeyId, false);
}

// True when a form value is written encoded ("%3A", "+" for a blank): it
// is read decoded as well (a text sent as a form field: "Das+Kennwort+
// lautet%3A+...").
bool EncodesValue(QStringView value) {
  if (value.contains(u'+')) return true;
  for (qsizetype at = value.indexOf(u'%'); at >= 0 && at + 2 < value.size(); at = value.indexOf(u'%', at + 1))
    if (isxdigit(value.at(at + 1).unicode()) && isxdigit(value.at(at + 2).unicode())) return true;
  return false;
}

// A form field's value read as ProposeValue reads one, as written and,
// when it encodes what it holds, percent-decoded.
void ProposeFieldValue(const Reading& value) {
  const QStringView text = value.Text();
  const bool encoded = EncodesValue(text);
  // (A value encoded whole is read decoded alone, once; one that holds an
  // "@", a "=" or a "://" as written is read as written too.)
  if (!encoded || text.contains(u'@') || text.contains(u'=') || text.contains(QLatin1StringView("://")))
    ProposeValue(value);
  if (encoded) ProposeValue(value.Decoded(0, value.Size(), Escapes::Form));
}

// A field's value as it is stored, for judging what it names.
QString StoredFieldValue(QStringView value) {
  const QString text = value.toString();
  Redactions edits(text);
  ProposeFieldValue(edits.Whole());
  return edits.Apply();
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
    const QStringView pair = text.sliced(start, end - start);
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    // Most fields are neither: their names are not decoded.
    const auto mayPair = [&pair, equals] {
      QStringView raw = pair.first(equals).trimmed();
      while (raw.endsWith(u']') || raw.endsWith(u'.')) raw.chop(1);
      for (const char* field :
           {"value", "text", "name", "key", "path", "field", "attribute", "property", "param", "parameter", "variable"})
        if (raw.endsWith(QLatin1StringView(field), Qt::CaseInsensitive)) return true;
      return raw.contains(QLatin1Char('%')) || raw.contains(QLatin1Char('+'));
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
          const bool credential = IsCredentialField(StoredFieldValue(pair.sliced(equals + 1)).trimmed(), Place::Body);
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

// The pairs of `reading`, separated by any of `separators`: the value of
// every credential pair is taken. Parameters of a URL (`url` says how it
// is read) have the URLs in their values read and their names and other
// values read for secrets of known formats; fields of a body (Place::Body)
// have their values read, and lose a value beside a credential's name.
// Returns where reading stopped (-1: the whole).
qsizetype ProposePairs(const Reading& reading, QStringView separators, Place place, const UrlReading* url = nullptr,
                       qsizetype stopAfter = -1) {
  const QStringView text = reading.Text();
  const std::vector<qsizetype> beside =
      place == Place::Body ? BesideValues(text, separators) : std::vector<qsizetype>();
  const SecretContainers::ShortFields shortFields = SecretContainers::ReadShortFields(text, separators);
  auto nextBeside = beside.begin();
  const auto separates = [separators](QChar c) {
    for (QChar s : separators)
      if (s == c) return true;
    return false;
  };
  qsizetype start = 0;
  while (start <= text.size()) {
    if (stopAfter >= 0 && start > stopAfter) return start;
    qsizetype end = start;
    while (end < text.size() && !separates(text.at(end))) ++end;
    const QStringView pair = text.sliced(start, end - start);
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    while (nextBeside != beside.end() && *nextBeside < start) ++nextBeside;
    const bool besideCredential = nextBeside != beside.end() && *nextBeside == start;
    const qsizetype valueStart = start + equals + 1;
    if (equals < 0) {
      if (url != nullptr && !url->formatsRead && !pair.isEmpty())
        SecretFormats::ProposeTokens(reading.Mid(start, end), url->awsKeyId);
    } else if (besideCredential || SecretContainers::IsShortCredential(pair.first(equals).trimmed(), shortFields) ||
               (IsCredentialField(pair.first(equals).trimmed(), place) &&
                !KeptAsData(LastSegment(FormDecoded(pair.first(equals).trimmed())),
                            FormDecoded(pair.sliced(equals + 1))))) {
      // A reference written where the value would be stays. (Blanks around
      // the value are none of it, nor a line end, which a URL's pairs can
      // hold.)
      qsizetype valueEnd = end;
      while (valueEnd > valueStart && text.at(valueEnd - 1).isSpace()) --valueEnd;
      qsizetype from = valueStart;
      while (from < valueEnd && text.at(from).isSpace()) ++from;
      if (from < valueEnd &&
          !WrittenValues::IsReference(FormDecoded(text.sliced(from, valueEnd - from)), {.expandsVariables = false}))
        TakeValue(reading, from, valueEnd);
    } else if (url != nullptr) {
      if (!url->formatsRead && equals > 0)
        SecretFormats::ProposeTokens(reading.Mid(start, start + equals), url->awsKeyId);
      if (valueStart < end) ProposeNestedUrl(reading.Mid(valueStart, end), *url);
    } else if (place == Place::Body && valueStart < end) {
      ProposeFieldValue(reading.Mid(valueStart, end));
    }
    start = end + 1;
  }
  return -1;
}

// Path parameters: what follows a ";" in a segment of the path
// ("/app;jsessionid=A1/x").
void ProposePathParameters(const Reading& path) {
  const QStringView text = path.Text();
  if (!text.contains(QLatin1Char(';'))) return;
  for (qsizetype start = 0; start <= text.size();) {
    qsizetype end = text.indexOf(QLatin1Char('/'), start);
    if (end < 0) end = text.size();
    const qsizetype semicolon = text.sliced(start, end - start).indexOf(QLatin1Char(';'));
    if (semicolon >= 0) ProposePairs(path.Mid(start + semicolon + 1, end), u";", Place::Query);
    start = end + 1;
  }
}

void ProposeUrlParts(const Reading& url, UrlReading reading) {
  const QStringView text = url.Text();
  bool scheme = false;
  if (const auto info = UserInfoOf(text, scheme)) {
    TakeUserInfo(url, info->first, info->second);
    // Without a scheme, what follows may start with one ("x@https://u:p@h/"),
    // whose user info goes too.
    if (!scheme) {
      bool inner = false;
      const Reading rest = url.Mid(info->second, url.Size());
      if (const auto more = UserInfoOf(rest.Text(), inner); more && inner)
        TakeUserInfo(rest, more->first, more->second);
    }
  }
  qsizetype fragment = text.indexOf(QLatin1Char('#'));
  qsizetype query = text.indexOf(QLatin1Char('?'));
  if (fragment < 0) fragment = text.size();
  if (query < 0 || query > fragment) query = fragment;
  ProposePathParameters(url.Mid(0, query));
  // A token of a known format may stand in the path itself. (Only tokens:
  // a key block's content may hold the "/" that ends the authority.)
  if (!reading.formatsRead && query > 0) SecretFormats::ProposeTokens(url.Mid(0, query), reading.awsKeyId);
  if (query < fragment) ProposePairs(url.Mid(query + 1, fragment), u"&;", Place::Query, &reading);
  if (fragment < text.size()) ProposePairs(url.Mid(fragment + 1, text.size()), u"&;", Place::Query, &reading);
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

// The words of .netrc: a password is the word that follows "password" on
// a line of an entry (which begins with "machine" or "default").
bool IsNetrcKeyword(QStringView word) {
  for (const char* keyword : {"machine", "default", "login", "password", "account", "macdef"})
    if (word == QLatin1StringView(keyword)) return true;
  return false;
}

void ProposeNetrcPasswords(const Reading& reading) {
  const QStringView text = reading.Text();
  if (!text.contains(QLatin1StringView("password"))) return;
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
    const auto word = [&](std::size_t i) { return text.sliced(words[i].first, words[i].second - words[i].first); };
    if (!words.empty()) {
      const QStringView first = word(0);
      if (first == QLatin1StringView("machine") || first == QLatin1StringView("default"))
        entry = true;
      else if (!IsNetrcKeyword(first))
        entry = false;
    }
    for (std::size_t i = 0; entry && i + 1 < words.size(); ++i) {
      if (word(i) != QLatin1StringView("password") || IsNetrcKeyword(word(i + 1))) continue;
      // .netrc's words are parted by blanks: the password is the one word
      // after its keyword, quoted or not.
      const auto [from, to] = words[i + 1];
      if (to - from >= 2 && text.at(from) == u'"' && text.at(to - 1) == u'"')
        TakeValue(reading, from + 1, to - 1);
      else
        TakeValue(reading, from, to);
      ++i;
    }
    start = end;
    while (start < text.size() && IsLineEnd(text.at(start))) ++start;
  }
}

// A .pgpass line, host:port:database:user:password, loses its password,
// the rest of its line. The port is digits or "*", the host holds a
// letter, "." or "*", no field before the password holds a blank, "=",
// "/" or "@", and the password no blank before a "=" or ":" (a backslash
// makes the ":" after it part of a field). This is that password in the
// line [start, end) of `reading`, as [from, to); empty when the line is no
// such entry or the writer would not take it, and [from, from) for an
// entry whose password is empty.
std::pair<qsizetype, qsizetype> PgpassPassword(const Reading& reading, qsizetype start, qsizetype end) {
  const QStringView line = reading.Text().sliced(start, end - start);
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
  if (colons.size() != 4 || !plain || line.startsWith(QLatin1Char('#'))) return {};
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
  qsizetype last = password.size();
  while (last > 0 && IsBlank(password.at(last - 1))) --last;
  if (!hostShaped || !portShaped || !named || (last > 0 && IsBlank(password.front())) ||
      std::any_of(beforePair.begin(), beforePair.end(), [](QChar c) { return c.isSpace(); }))
    return {};
  // (An entry whose password is empty, as a cleaning leaves it, is read
  // as the entry it is, so that the kept text reads as the sent one did.)
  const qsizetype from = start + colons[3] + 1;
  if (last > 0 && !reading.Fits(from, from + last, ValueKind::Setting)) return {};
  return {from, from + last};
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
QStringView PairName(QStringView text, qsizetype mark, qsizetype floor, bool& quoted) {
  quoted = false;
  qsizetype end = mark;
  while (end > floor && IsBlank(text.at(end - 1))) --end;
  if (text.at(mark) == u':' && end > floor && IsQuote(text.at(end - 1))) {
    const QChar quote = text.at(end - 1);
    const qsizetype lowest = qMax(floor, end - 1 - kQuotedNameLimit);
    // (A quoted name holds no "/": it never reaches back across a URL.)
    for (qsizetype open = end - 2; open >= lowest && !IsLineEnd(text.at(open)) && text.at(open) != u'/'; --open) {
      if (text.at(open) != quote) continue;
      quoted = true;
      return text.sliced(open + 1, end - open - 2);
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
  return text.sliced(start, end - start);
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
bool IsSettingLine(QStringView text, qsizetype nameStart, qsizetype mark) {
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

// Where a setting's value ends on its line: before a comment ("#", ";" or
// "//" after a blank) and the blanks before it.
qsizetype SettingEnd(QStringView text, qsizetype from, qsizetype lineEnd) {
  qsizetype end = from;
  for (; end < lineEnd; ++end) {
    if (end > from && IsBlank(text.at(end - 1)) &&
        (text.at(end) == u'#' || text.at(end) == u';' || text.sliced(end).startsWith(QLatin1StringView("//"))))
      break;
  }
  while (end > from && IsBlank(text.at(end - 1))) --end;
  return end;
}

// An element written inside a line of text whose name is a credential's
// ("<password>pw</password>" in a log or a note) loses its text; the tags
// stay.
void ProposeInlineElements(const Reading& reading) {
  const QStringView text = reading.Text();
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
    qsizetype from = open + 1, to = close;
    while (from < to && text.at(from).isSpace()) ++from;
    while (to > from && text.at(to - 1).isSpace()) --to;
    const QStringView value = text.sliced(from, to - from);
    if (from < to && WrittenValues::IsWritten(value, {}) && !KeptAsData(name, value))
      TakeIfOne(reading, from, to, ValueKind::ElementText);
  }
}

void ProposeTextPairs(const Reading& reading, const PairSyntax& syntax) {
  const QStringView text = reading.Text();
  // Most large bodies hold no pair at all.
  if (!text.contains(QLatin1Char('=')) && !(syntax.colons && text.contains(QLatin1Char(':')))) return;
  // Which quotes are open, read from each line's start.
  QChar open;
  qsizetype quotesRead = 0;
  const auto openAt = [&](qsizetype at) {
    for (; quotesRead < at; ++quotesRead) {
      const QChar c = text.at(quotesRead);
      if (IsLineEnd(c)) {
        open = QChar();
      } else if ((IsQuote(c) || c == u'`') && !(quotesRead > 0 && text.at(quotesRead - 1) == u'\\')) {
        if (open.isNull())
          open = c;
        else if (open == c)
          open = QChar();
      }
    }
    return open;
  };
  // Where the last value taken ended: a name is never read back across it.
  qsizetype floor = 0;
  // The end of the line `from` stands in, found once a line: a body of one
  // long line holds many pairs. (No line end stands in [knownFrom,
  // knownLineEnd).)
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
      // A URL's user info is the URLs' reader's.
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
    // no value.
    if (IsQuote(text.at(valueStart)) && openAt(valueStart) == text.at(valueStart)) continue;
    if (IsQuote(text.at(valueStart))) {
      // A quoted value runs to its closing quote on its line.
      const QChar quote = text.at(valueStart);
      qsizetype close = valueStart + 1;
      while (close < text.size() && !IsLineEnd(text.at(close)) &&
             !(text.at(close) == quote && text.at(close - 1) != u'\\'))
        ++close;
      if (close >= text.size() || text.at(close) != quote) {
        // A quote that does not close on its line: what follows it, to the
        // line's end, is the value.
        if (close > valueStart + 1) TakeIfOne(reading, valueStart + 1, close, ValueKind::OpenQuote);
        floor = close;
        mark = close - 1;
        continue;
      }
      const QStringView value = text.sliced(valueStart + 1, close - valueStart - 1);
      if (!WrittenValues::IsWritten(value, text.sliced(close + 1, lineEnd(close + 1) - close - 1)) ||
          KeptAsData(LastSegment(name), value)) {
        mark = close;
        continue;
      }
      if (!value.isEmpty()) TakeValue(reading, valueStart + 1, close);
      floor = close;
      mark = close;
      continue;
    }
    // Without quotes: one word, up to a blank or what ends a value; in a
    // setting's line, the rest of the line.
    const auto wordEnd = [&](qsizetype from) {
      while (from < text.size() && !IsStop(text.at(from)) && !syntax.valueStops.contains(text.at(from)) &&
             !(text.at(from) == u':' && quotedName))
        ++from;
      return from;
    };
    // An option's optional argument in help text ("--password[=name]").
    if (!colon && mark > 0 && text.at(mark - 1) == u'[') continue;
    qsizetype valueEnd = wordEnd(valueStart);
    // An authorization's scheme stays; the credentials after it go.
    if (IsAuthScheme(text.sliced(valueStart, valueEnd - valueStart)) && valueEnd < text.size() &&
        IsBlank(text.at(valueEnd))) {
      valueStart = valueEnd;
      while (valueStart < text.size() && IsBlank(text.at(valueStart))) ++valueStart;
      valueEnd = wordEnd(valueStart);
    }
    const QStringView value = text.sliced(valueStart, valueEnd - valueStart);
    const QStringView after = text.sliced(valueEnd, lineEnd(valueEnd) - valueEnd);
    if (value.isEmpty() || !WrittenValues::IsWritten(value, after, {quotedName}) ||
        KeptAsData(LastSegment(name), value))
      continue;
    // A name where a value would stand is a variable's ("password =
    // password"), and an object's member set in code ("self.token = x")
    // takes a value from code unless it is quoted.
    if (IsVariableOf(name, value) || IsCodeMember(name)) continue;
    if (quotedName && (value == u"0" || value == u"true" || value == u"false" || value == u"null")) continue;
    // A setting's value of several words is the rest of its line, up to a
    // comment: one value ("password = correct horse battery"). A word that
    // a separator ends is the value alone ("Password=P7;Encrypt=False").
    if (!quotedName && !value.contains(u'=') && valueEnd < text.size() && IsBlank(text.at(valueEnd)) &&
        IsSettingLine(text, name.data() - text.data(), mark)) {
      const qsizetype end = SettingEnd(text, valueStart, lineEnd(valueStart));
      // (The whole value is judged: a label of several words,
      // "password_confirmation: Подтверждение пароля", stays.)
      if (end > valueEnd && reading.Fits(valueStart, end, ValueKind::Setting)) {
        if (KeptAsData(LastSegment(name), text.sliced(valueStart, end - valueStart))) {
          floor = end;
          mark = end - 1;
          continue;
        }
        valueEnd = end;
      }
    }
    TakeValue(reading, valueStart, valueEnd);
    floor = valueEnd;
    mark = valueEnd - 1;
  }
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

Line LineAt(QStringView text, qsizetype start) {
  qsizetype end = start;
  while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r') ++end;
  const QStringView content = text.sliced(start, end - start);
  if (end < text.size() && text.at(end) == u'\r') ++end;
  if (end < text.size() && text.at(end) == u'\n') ++end;
  return {start, end, content};
}

// True for a value that is a URL whole: a scheme and "://", no blank inside.
bool IsWholeUrl(QStringView text) {
  text = text.trimmed();
  const qsizetype mark = text.indexOf(QLatin1StringView("://"));
  return mark > 0 && IsScheme(text.first(mark)) &&
         std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// The text without the blanks around it, which a URL's sending trims.
Reading Trimmed(const Reading& text) {
  const QStringView view = text.Text();
  qsizetype start = 0;
  qsizetype end = view.size();
  while (start < end && view.at(start).isSpace()) ++start;
  while (end > start && view.at(end - 1).isSpace()) --end;
  return text.Mid(start, end);
}

// A text's readers but .pgpass's, each on the whole of `text`. `atCut`:
// the text ends where a longer one was cut.
void ProposeAroundPgpass(const Reading& text, bool atCut, bool awsKeyId) {
  if (atCut)
    SecretFormats::ProposeBeforeCut(text, awsKeyId);
  else
    SecretFormats::Propose(text, awsKeyId);
  ProposeNetrcPasswords(text);
  ProposeEmbeddedUrls(text, true);
  ProposeTextPairs(text, {u"&", true});
  ProposeInlineElements(text);
  CommandCredentials::ProposePlaced(text);
  SentenceCredentials::Propose(text);
  CardNumbers::Propose(text);
}

// A text's readers. A .pgpass entry's password is the rest of its line, so
// a value another reader finds in the entry's fields (a host that names a
// secret, a tag, a token that begins in the user's field) would run into
// it: the password is taken whole, and the others read the text around it.
void ProposeFreeText(const Reading& text, bool atCut) {
  const QStringView view = text.Text();
  const bool awsKeyId = SecretFormats::HoldsAwsKeyId(view);
  qsizetype read = 0;  // where the text not yet given to the others begins
  for (qsizetype start = 0; start < view.size();) {
    qsizetype end = start;
    while (end < view.size() && !IsLineEnd(view.at(end))) ++end;
    if (const auto [from, to] = PgpassPassword(text, start, end); from > 0) {
      if (to > from) text.Take(from, to, ValueKind::Setting);
      if (from > read) ProposeAroundPgpass(text.Mid(read, from), false, awsKeyId);
      read = to;
    }
    start = end;
    while (start < view.size() && IsLineEnd(view.at(start))) ++start;
  }
  if (read == 0)
    ProposeAroundPgpass(text, atCut, awsKeyId);
  else if (read < view.size())
    ProposeAroundPgpass(text.Mid(read, view.size()), atCut, awsKeyId);
}

// `text` read by `propose` until cleaning it again changes nothing; with
// `stopAfter`, read once, as far as the reader went.
template <typename Propose>
QString Clean(const QString& text, qsizetype stopAfter, Propose propose) {
  if (stopAfter < 0) return Redactions::Once(text, [&](const Reading& reading) { propose(reading, -1); });
  Redactions edits(text);
  const qsizetype stopped = propose(edits.Whole(), stopAfter);
  return edits.Apply(stopped);
}

}  // namespace

void ProposeUrl(const Reading& url) { ProposeUrlParts(Trimmed(url), {}); }

QString WithoutUrlCredentials(const QString& url) {
  return Redactions::Once(url, [](const Reading& reading) { ProposeUrl(reading); });
}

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

void ProposeValue(const Reading& value, ValueContext context) {
  const QStringView text = value.Text();
  const bool awsKeyId = context.awsKeyId || SecretFormats::HoldsAwsKeyId(text);
  SecretFormats::Propose(value, awsKeyId);
  // A URL whole is read as the request's is (a JDBC URL with its
  // connection pairs too); every URL in it, a nested one too, loses its
  // user info. It holds no command, sentence or card.
  if (IsWholeUrl(text)) {
    ProposeConnectionPairs(value, context.entities);
    ProposeUrlParts(Trimmed(value), {0, true, awsKeyId});
    ProposeEmbeddedUrls(value, awsKeyId, false);
    return;
  }
  // Most values hold neither an "@" nor a "=".
  if (text.contains(QLatin1Char('@')) || text.contains(QLatin1Char('='))) {
    ProposeConnectionPairs(value, context.entities);
    ProposeEmbeddedUrls(value, awsKeyId);
  }
  CommandCredentials::ProposePlaced(value);
  SentenceCredentials::Propose(value);
  CardNumbers::Propose(value);
}

QString WithoutValueCredentials(const QString& value, ValueContext context) {
  return Redactions::Once(value, [context](const Reading& reading) { ProposeValue(reading, context); });
}

void ProposeHeaderValue(const Reading& value) {
  SecretFormats::Propose(value, SecretFormats::HoldsAwsKeyId(value.Text()));
  ProposeEmbeddedUrls(value, true);
  ProposeTextPairs(value, {u"&;,", false});
  CommandCredentials::ProposePlaced(value);
}

QString WithoutHeaderValueCredentials(const QString& value) {
  return Redactions::Once(value, [](const Reading& reading) { ProposeHeaderValue(reading); });
}

void ProposeHeaders(const Reading& headers) {
  const QStringView text = headers.Text();
  // A credential header's lines, from its own to its last folded one.
  qsizetype credentialStart = -1, credentialEnd = -1;
  QString comment;
  const auto endCredential = [&] {
    if (credentialStart >= 0) headers.ReplaceHeaderLines(credentialStart, credentialEnd, comment);
    credentialStart = -1;
  };
  for (qsizetype start = 0; start <= text.size();) {
    qsizetype end = start;
    while (end < text.size() && text.at(end) != u'\n') ++end;
    // (A CR before the LF is the line's end, not its text.)
    const qsizetype textEnd = end > start && text.at(end - 1) == u'\r' ? end - 1 : end;
    const QStringView line = text.sliced(start, textEnd - start);
    if (credentialStart >= 0 && !line.isEmpty() && IsBlank(line.front()) && !line.trimmed().isEmpty() &&
        !IsSentHeader(line)) {
      credentialEnd = textEnd;
    } else {
      endCredential();
      const QStringView name = HeaderName(line);
      const qsizetype colon = name.isEmpty() ? -1 : line.indexOf(QLatin1Char(':'));
      if (!name.isEmpty() && IsCredentialHeader(name)) {
        credentialStart = start;
        credentialEnd = textEnd;
        comment = name.compare(QLatin1StringView("authorization"), Qt::CaseInsensitive) == 0
                      ? QStringLiteral("# Authorization: (not saved)")
                      : QStringLiteral("# ") + name.toString() + QStringLiteral(": (not saved)");
      } else if (colon >= 0 && colon + 1 < line.size()) {
        const Reading value = headers.Mid(start + colon + 1, textEnd);
        ProposeHeaderValue(value);
        // A WebSocket's subprotocols may carry a token, which browsers can
        // send no other way.
        if (name.compare(QLatin1StringView("sec-websocket-protocol"), Qt::CaseInsensitive) == 0)
          ProtocolCredentials::ProposeWebSocketTokens(value);
      }
    }
    if (end >= text.size()) break;
    start = end + 1;
  }
  endCredential();
}

QString WithoutHeaderCredentials(const QString& headers) {
  QString lines = headers;
  lines.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Redactions::Once(lines, [](const Reading& reading) { ProposeHeaders(reading); });
}

qsizetype ProposeForm(const Reading& body, qsizetype stopAfter) {
  // A form without "&" may separate its fields by ";" instead (HTML 4's
  // recommendation for servers, which many still follow); one that has
  // "&" uses it, and a ";" there is a value's.
  const QStringView separators =
      body.Text().contains(QLatin1Char('&')) ? QStringView(u"&\r\n") : QStringView(u"&;\r\n");
  return ProposePairs(body, separators, Place::Body, nullptr, stopAfter);
}

QString WithoutFormCredentials(const QString& body, qsizetype stopAfter) {
  return Clean(body, stopAfter, [](const Reading& reading, qsizetype stop) { return ProposeForm(reading, stop); });
}

void ProposeText(const Reading& text) { ProposeFreeText(text, false); }

QString WithoutTextCredentials(const QString& text, qsizetype stopAfter) {
  // (What a text holds is read whole: a command or a manifest read where
  // a reader stopped would read otherwise than in the whole.)
  (void)stopAfter;
  return Redactions::Once(text, [](const Reading& reading) { ProposeText(reading); });
}

void ProposeCutText(const Reading& text) { ProposeFreeText(text, true); }

QString WithoutCutTextCredentials(const QString& text) {
  return Redactions::Once(text, [](const Reading& reading) { ProposeCutText(reading); });
}

std::optional<qsizetype> ProposeMultipart(const Reading& reading, QStringView contentType, qsizetype stopAfter) {
  const QStringView body = reading.Text();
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
  bool seen = false;
  qsizetype at = 0;
  while (at < body.size()) {
    if (stopAfter >= 0 && at > stopAfter) return at;
    const Line line = LineAt(body, at);
    at = line.end;
    if (!delimiter(line)) continue;
    seen = true;
    if (line.text.trimmed() == close) continue;
    // The part's headers, up to a blank line; a credential header among
    // them loses its value.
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
        qsizetype from = header.start + colon + 1;
        const qsizetype to = header.start + header.text.size();
        while (from < to && IsBlank(body.at(from))) ++from;
        if (from < to) TakeIfOne(reading, from, to, ValueKind::Setting);
      }
      at = header.end;
      header = LineAt(body, at);
    }
    if (at >= body.size() || delimiter(header)) continue;
    // The blank line, then the content up to the next boundary; the line
    // end just before the boundary belongs to the boundary. A credential's
    // content goes; any other is read by what it is (a file of .env
    // lines, a request of a batch with its headers).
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
      if (secret && contentEnd > at)
        TakeIfOne(reading, at, contentEnd, ValueKind::PartContent);
      else if (contentEnd > at)
        ProposeText(reading.Mid(at, contentEnd));
    }
    at = next;
  }
  if (!seen) return std::nullopt;
  return -1;
}

std::optional<QString> WithoutMultipartCredentials(const QString& body, QStringView contentType, qsizetype stopAfter) {
  Redactions edits(body);
  const std::optional<qsizetype> stopped = ProposeMultipart(edits.Whole(), contentType, stopAfter);
  if (!stopped) return std::nullopt;
  QString kept = edits.Apply(*stopped);
  if (stopAfter >= 0) return kept;
  // Read again until it reads the same.
  for (int round = 1; round < 4; ++round) {
    Redactions again(kept);
    ProposeMultipart(again.Whole(), contentType);
    QString next = again.Apply();
    if (next == kept) break;
    kept = std::move(next);
  }
  return kept;
}

}  // namespace Credentials
