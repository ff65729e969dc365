#include "tools/cleaner/CredentialSyntax.h"

#include "tools/cleaner/CardNumbers.h"
#include "tools/cleaner/CommandCredentials.h"
#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/PlacedValues.h"
#include "tools/cleaner/ProtocolCredentials.h"
#include "tools/cleaner/SecretContainers.h"
#include "tools/cleaner/SentenceCredentials.h"
#include "tools/cleaner/SecretFormats.h"
#include "tools/cleaner/TextLexer.h"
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

// True when [from, to) of `text` holds no line end.
bool OnOneLine(QStringView text, qsizetype from, qsizetype to) {
  return std::none_of(text.begin() + from, text.begin() + to, TextLexer::IsLineEnd);
}

// The word [from, to) of `text` that its reader found (no blank, quote,
// bracket or separator in it): a word that holds an apostrophe ("don't")
// reads as a quote to the writer, and stays.
void TakeWord(const Reading& text, qsizetype from, qsizetype to, Mark mark = Mark::Auto) {
  if (PlacedValues::IsWord(text.Text(), from, to)) text.Take(from, to, ValueKind::Word, mark);
}

// True for a blank that is no separator of a field.
bool IsFieldBlank(QChar c) { return TextLexer::IsBlank(c) && c != u'\t'; }

// True when a field's separator ("=", ":", ",", ";", "&" or a tab), a line
// end or the text's edge stands before `from` and after `to`, blanks
// between.
bool IsBetweenSeparators(QStringView text, qsizetype from, qsizetype to) {
  while (from > 0 && IsFieldBlank(text.at(from - 1))) --from;
  while (to < text.size() && IsFieldBlank(text.at(to))) ++to;
  const auto separates = [](QChar c) { return TextLexer::IsLineEnd(c) || QStringView(u",;&\t").contains(c); };
  return (from == 0 || separates(text.at(from - 1)) || text.at(from - 1) == u'=' || text.at(from - 1) == u':') &&
         (to == text.size() || separates(text.at(to)));
}

// The value [from, to) of a field that its separators end (a form field, a
// connection string's pair, a CSV cell), found whole by its reader: one
// word as a word (its mark as a word's), any other as the field's value,
// its quotes, blanks and separators inside it included. False when it is
// no one value of either kind, and nothing was proposed.
bool TakeField(const Reading& text, qsizetype from, qsizetype to) {
  const QStringView view = text.Text();
  while (from < to && IsFieldBlank(view.at(from))) ++from;
  while (to > from && IsFieldBlank(view.at(to - 1))) --to;
  if (to <= from || !OnOneLine(view, from, to)) return false;
  // (A field read in a piece of a text, a URL's query before its
  // fragment, ends where the whole text's separators end it.)
  if (PlacedValues::IsWord(view, from, to))
    text.Take(from, to, ValueKind::Word);
  else if (IsBetweenSeparators(text.WholeText(), text.Offset() + from, text.Offset() + to))
    text.Take(from, to, ValueKind::Field);
  else
    return false;
  return true;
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
// text (a ")" or a ";" left unencoded) is no one word, and stays.
void TakeUserInfo(const Reading& url, qsizetype from, qsizetype to) {
  // (A user name alone, "postgresql://orders@db/", stays.)
  if (to - 1 <= from || !UserNameIsSecret(url.Text().sliced(from, to - 1 - from))) return;
  if (TextLexer::IsWordSpan(url.Text(), from, to)) url.Take(from, to, ValueKind::Word, Mark::Empty);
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

// True when the "://" at `mark` of free text follows a scheme, and so
// begins a URL.
bool FollowsScheme(QStringView text, qsizetype mark) {
  qsizetype scheme = mark;
  while (scheme > 0 && mark - scheme < 64 && IsSchemeChar(text.at(scheme - 1))) --scheme;
  while (scheme < mark && !IsSchemeLetter(text.at(scheme))) ++scheme;
  return scheme < mark;
}

// Whether places of free text stand inside a URL written in it (after its
// "://", before what ends a URL there), for places asked in increasing
// order: a pair there ends where that URL's own separators end it, as the
// URLs' reader reads its parameters, so a value taken never takes a "#" or
// "&" that parts the URL.
class UrlsRead {
 public:
  explicit UrlsRead(QStringView text) : mText(text) {}

  bool Inside(qsizetype at) {
    for (; mRead < at; ++mRead) {
      if (EndsEmbeddedUrl(mText.at(mRead))) {
        mOpen = false;
      } else if (IsUrlMark(mText, mRead) && FollowsScheme(mText, mRead)) {
        mOpen = true;
        mMark = mRead;
      }
    }
    return mOpen;
  }

  // A value [from, to) was taken: a URL whose "://" it held is gone.
  void Forget(qsizetype from, qsizetype to) {
    if (Inside(to) && mMark >= from && mMark < to) mOpen = false;
  }

 private:
  QStringView mText;
  qsizetype mRead = 0;
  bool mOpen = false;
  qsizetype mMark = -1;
};

// Every URL in free text: its user info, and, with `parts`, its credential
// parameters ("jdbc:postgresql://db/app?password=pw"). The text was read
// for secrets of known formats, as `awsKeyId` says.
void ProposeEmbeddedUrls(const Reading& reading, bool awsKeyId, bool parts = true) {
  const QStringView text = reading.Text();
  qsizetype done = 0;
  for (qsizetype mark = text.indexOf(QLatin1StringView("://")); mark >= 0;
       mark = text.indexOf(QLatin1StringView("://"), mark + 3)) {
    if (!FollowsScheme(text, mark)) continue;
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

// One piece of a text read as a connection string: a "key=value" pair or
// what stands between two ";" without one.
struct ConnectionPiece {
  QStringView key;  // empty when the piece is no pair
  qsizetype valueStart = 0;
  qsizetype end = 0;                // the ";", the line end or the text's end after it
  qsizetype open = -1, close = -1;  // the quotes or braces around its value
  bool endsLine = false;
};

// Where a connection string's piece stands: in no URL, in a URL that is
// the whole text, or in a URL written in free text, which ends where a URL
// in text ends.
enum class InUrl { No, Whole, Written };

// The piece of `text` that begins at `start` (see ProposeConnectionPairs);
// `quotes` reads `text`'s quotes, asked at places past those of the pieces
// before.
ConnectionPiece ConnectionPieceAt(QStringView text, qsizetype start, bool entities, InUrl inUrl,
                                  TextLexer::QuoteState& quotes) {
  ConnectionPiece piece;
  qsizetype equals = start;
  while (equals < text.size() && IsKeyChar(text.at(equals))) ++equals;
  const QStringView key = text.sliced(start, equals - start).trimmed();
  const bool pair = equals < text.size() && text.at(equals) == u'=' && !key.isEmpty();
  if (pair) piece.key = key;
  // The end of this piece: past a quoted or braced value, the next ";" on
  // its line.
  qsizetype end = pair ? equals + 1 : start;
  while (pair && end < text.size() && TextLexer::IsBlank(text.at(end))) ++end;
  piece.valueStart = end;
  if (pair && end < text.size() && (TextLexer::IsQuote(text.at(end)) || text.at(end) == u'{')) {
    // (One that does not close on its line is no quoted value: it runs to
    // the next ";" as any other.)
    qsizetype closed = end + 1;
    if (text.at(end) == u'{') {
      while (closed < text.size() && text.at(closed) != u'}' && !TextLexer::IsLineEnd(text.at(closed))) ++closed;
      if (closed == text.size() || text.at(closed) != u'}') closed = -1;
    } else {
      closed = TextLexer::StringClose(text, end);
    }
    if (closed >= 0) {
      piece.open = end;
      piece.close = closed;
      end = closed + 1;
    }
  }
  for (; end < text.size() && !TextLexer::IsLineEnd(text.at(end)); ++end) {
    // (In a URL, its own separators end a value too, and so does the end
    // of a URL written in text.)
    if (inUrl != InUrl::No && (text.at(end) == u'&' || text.at(end) == u'#')) break;
    if (inUrl == InUrl::Written && EndsEmbeddedUrl(text.at(end))) break;
    if (text.at(end) != u';') continue;
    // (A ";" in a quoted string of its line is the string's, whoever takes
    // that string.)
    if (quotes.InClosedString(end)) continue;
    if (!entities) break;
    qsizetype name = end;
    while (name > start && end - name < 12 && (text.at(name - 1).isLetterOrNumber() || text.at(name - 1) == u'#'))
      --name;
    if (!(name > start && name < end && text.at(name - 1) == u'&')) break;
  }
  piece.end = end;
  piece.endsLine = end >= text.size() || TextLexer::IsLineEnd(text.at(end));
  return piece;
}

// True when a word after the first of `run` is a command's option ("-h",
// "--eval").
bool HoldsOption(QStringView run) {
  for (qsizetype at = 1; at + 1 < run.size(); ++at)
    if (run.at(at) == u'-' && TextLexer::IsBlank(run.at(at - 1)) &&
        (run.at(at + 1).isLetter() || run.at(at + 1) == u'-'))
      return true;
  return false;
}

// The value of a connection string's credential pair: up to its ";", or
// what its quotes or braces hold. A value of several words is taken whole
// only in a line that is a `connection` string. Code is judged by its first
// word and what follows it ("data['password']" reads a subscript).
void ProposeConnectionValue(const Reading& reading, const ConnectionPiece& piece, bool connection) {
  const QStringView text = reading.Text();
  const qsizetype from = piece.valueStart;
  const qsizetype end = piece.end;
  qsizetype to = end;
  while (to > from && TextLexer::IsBlank(text.at(to - 1))) --to;
  if (to <= from) return;
  // A run to the line's end is the pair's whole value only when the pair
  // is all the line holds: after words ("please set password=x and
  // restart", "mysql --password='a b' -e ...") or before a command's
  // options ("PGPASSWORD=x psql -h db") the value is one word or one
  // quoted string, which the sentences' and commands' readers take.
  const bool wholeRun =
      connection || (piece.endsLine && !piece.key.contains(u' ') && !HoldsOption(text.sliced(from, to - from)));
  // (A quoted string or braces that more of the value follows ("'a;b'z")
  // hold no value of their own: the value is the whole run to its ";".)
  if (piece.open >= 0 && piece.close + 1 < to &&
      (text.at(piece.open) == u'{' || PlacedValues::IsInString(reading, piece.open + 1, piece.close))) {
    // (A run without blanks is one value wherever it stands.)
    if (wholeRun || std::none_of(text.begin() + from, text.begin() + to, TextLexer::IsBlank))
      TakeField(reading, from, to);
    return;
  }
  if (piece.open >= 0) {
    const qsizetype open = piece.open, close = piece.close;
    const QStringView content = text.sliced(open + 1, close - open - 1);
    if (content.isEmpty() || !WrittenValues::IsWritten(content, text.sliced(close + 1, end - close - 1))) return;
    // Quotes and braces keep their place when what they hold is one value
    // of a kind: a quoted string's content, one word in braces. Braces
    // around words go with them, the pair's whole value.
    if (text.at(open) != u'{')
      reading.Take(open + 1, close, ValueKind::Quoted);
    else if (PlacedValues::IsWord(text, open + 1, close))
      reading.Take(open + 1, close, ValueKind::Word);
    else if (connection)
      TakeField(reading, open, close + 1);
    return;
  }
  qsizetype word = from;
  while (word < to && !TextLexer::EndsWordAt(text, word)) ++word;
  if (word == from) word = to;
  if (!WrittenValues::IsWritten(text.sliced(from, word - from), text.sliced(word, end - word))) return;
  // (A value of several words that runs to its line's end is its field's
  // whole value too.)
  if (PlacedValues::IsWord(text, from, to))
    reading.Take(from, to, ValueKind::Word);
  else if (wholeRun)
    TakeField(reading, from, to);
}

// The values of a connection string's credential pairs: each pair begins
// the text, a line or follows a ";", its key made of IsKeyChar; a value in
// quotes or braces is what they hold, any other runs to the next ";" on
// its line (with `entities`, one that ends no character reference; `inUrl`,
// in a URL, to a "&" or "#" too). A value of several words is one only on
// a line that is a connection string: two pairs or more, and nothing else
// between its ";".
void ProposeConnectionPairs(const Reading& reading, bool entities, bool inUrl = false) {
  const QStringView text = reading.Text();
  if (!text.contains(QLatin1Char('='))) return;
  std::vector<ConnectionPiece> line;
  const auto proposeLine = [&] {
    const bool connection =
        std::count_if(line.begin(), line.end(), [](const auto& p) { return !p.key.isEmpty(); }) >= 2 &&
        std::all_of(line.begin(), line.end(), [&](const ConnectionPiece& p) {
          // (A JDBC URL's address begins its line of pairs:
          // "jdbc:sqlserver://db:1433;user=app;password={...}".)
          const QStringView piece = text.sliced(p.valueStart, p.end - p.valueStart).trimmed();
          return !p.key.isEmpty() || piece.isEmpty() || (&p == &line.front() && piece.contains(u"://"));
        });
    for (const ConnectionPiece& piece : line)
      if (!piece.key.isEmpty() && IsCredentialName(piece.key)) ProposeConnectionValue(reading, piece, connection);
    line.clear();
  };
  UrlsRead urls(text);
  TextLexer::QuoteState quotes(text);
  for (qsizetype start = 0; start < text.size();) {
    const ConnectionPiece piece = ConnectionPieceAt(text, start, entities,
                                                    inUrl                ? InUrl::Whole
                                                    : urls.Inside(start) ? InUrl::Written
                                                                         : InUrl::No,
                                                    quotes);
    line.push_back(piece);
    if (piece.endsLine) proposeLine();
    start = piece.end + 1;
  }
  proposeLine();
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
  for (qsizetype at = hostStart; at < hostStart + info.size(); ++at) {
    const QChar c = url.at(at);
    if (c != u';' && c != u'&' && c != u',' && TextLexer::EndsWordAt(url, at)) return std::nullopt;
  }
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
    TakeField(value, 0, value.Size());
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

// The card numbers in a query's value, written as they are or encoded
// ("+" or "%20" between their groups), read decoded once.
void ProposeQueryCards(const Reading& value) {
  const QStringView text = value.Text();
  // (Most values hold fewer digits than a card's shortest number.)
  qsizetype digits = 0;
  for (QChar c : text) digits += c >= u'0' && c <= u'9' ? 1 : 0;
  if (digits < CardNumbers::kFewestDigits) return;
  CardNumbers::Propose(EncodesValue(text) ? value.Decoded(0, value.Size(), Escapes::Form) : value);
}

// A form field's value read as ProposeValue reads one: as written, or,
// when it encodes what it holds, percent-decoded, once. (The URLs written
// in it as they are are read so too: a URL keeps its own escapes, and its
// user info "u:p%40ss@" ends at the "@" written.)
void ProposeFieldValue(const Reading& value) {
  const QStringView text = value.Text();
  if (!EncodesValue(text)) {
    ProposeValue(value);
    return;
  }
  if (text.contains(u'@')) ProposeEmbeddedUrls(value, true, false);
  ProposeValue(value.Decoded(0, value.Size(), Escapes::Form));
}

// A field's value as it is stored, for judging what it names.
QString StoredFieldValue(QStringView value) {
  const QString text = value.toString();
  Redactions edits(text);
  ProposeFieldValue(edits.Whole());
  return edits.Apply();
}

// The start of each field of a form that holds a pair's value beside a
// field naming a credential, in order, whatever the pair's naming
// (Credentials::FieldPairMemberOf: "key" and "value", "ParameterKey" and
// "ParameterValue"): each such field is paired with the nearest one of
// the same path and prefix before or after it.
std::vector<qsizetype> BesideValues(QStringView text, QStringView separators) {
  struct Waiting {
    qsizetype value = -1;  // a value field not paired yet
    int named = -1;        // a name field not paired yet: 1 for a credential's
  };
  QHash<QString, Waiting> paths;  // by path and prefix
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
           {"value",     "val",      "v",    "values", "text",      "content", "data",     "default", "name",
            "key",       "id",       "path", "field",  "attribute", "attr",    "property", "prop",    "param",
            "parameter", "variable", "var",  "option", "setting",   "label",   "k"})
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
      const PairMember member = FieldPairMemberOf(last);
      const bool isName = member.role == PairRole::Names;
      if (member.role != PairRole::None) {
        Waiting& waiting = paths[name.first(field).toString() + u'\n' + member.prefix];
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

// Where the form field that begins at `start` ends: at the first of
// `separators`. Where ";" is one, a ";" inside a value in quotes or braces
// (opened right after the "=", closed on its line, holding no other
// separator) is the value's, as a connection string's reader reads it:
// taking that value then changes no field's bounds.
qsizetype FormFieldEnd(QStringView text, qsizetype start, QStringView separators) {
  const auto separates = [separators](QChar c) { return separators.contains(c); };
  qsizetype end = start;
  while (end < text.size() && !separates(text.at(end)) && text.at(end) != u'=') ++end;
  if (end < text.size() && text.at(end) == u'=' && separators.contains(u';')) {
    qsizetype open = end + 1;
    while (open < text.size() && TextLexer::IsBlank(text.at(open))) ++open;
    if (open < text.size() && (TextLexer::IsQuote(text.at(open)) || text.at(open) == u'{')) {
      const QChar closer = text.at(open) == u'{' ? QChar(u'}') : text.at(open);
      qsizetype close = open + 1;
      while (close < text.size() && text.at(close) != closer && !TextLexer::IsLineEnd(text.at(close)) &&
             (text.at(close) == u';' || !separates(text.at(close))))
        ++close;
      if (close < text.size() && text.at(close) == closer) end = close + 1;
    }
  }
  while (end < text.size() && !separates(text.at(end))) ++end;
  return end;
}

// True when a form separates its fields by ";" (HTML 4's recommendation
// for servers, which many still follow): it holds no "&", and every field
// between its ";" and line ends is a "name=value" as a form writes it
// ("a=1;b=2"), its value without quotes or one quoted string. In any
// other form a ";" is a value's ("password=s3cr;et99" is one field), and
// what its values lose never makes the rest read as fields of their own.
bool SeparatesBySemicolons(QStringView form) {
  if (form.contains(u'&') || !form.contains(u';')) return false;
  for (qsizetype start = 0; start <= form.size();) {
    const qsizetype end = FormFieldEnd(form, start, u";\r\n");
    const QStringView field = form.sliced(start, end - start).trimmed();
    start = end + 1;
    if (field.isEmpty()) continue;
    const qsizetype equals = field.indexOf(u'=');
    if (equals <= 0) return false;
    const QStringView value = field.sliced(equals + 1).trimmed();
    const bool quoted = value.size() >= 2 && TextLexer::IsQuote(value.front()) && value.back() == value.front();
    if (!quoted && std::any_of(value.begin(), value.end(), TextLexer::IsQuote)) return false;
  }
  return true;
}

// True when a pair's `name` makes its `value` a credential's. A URL
// parameter's name (`url`, when its tokens are read) is judged as sent and
// as kept without its tokens, either making it one: cleaning the name
// never makes it name a credential it did not.
bool NamesCredential(QStringView name, QStringView value, Place place, const UrlReading* url) {
  const auto names = [&](QStringView name) {
    return IsCredentialField(name, place) && !KeptAsData(LastSegment(FormDecoded(name)), FormDecoded(value));
  };
  if (names(name)) return true;
  if (url == nullptr) return false;
  const QString kept = Redactions::Once(
      name.toString(), [url](const Reading& reading) { SecretFormats::ProposeTokens(reading, url->awsKeyId); });
  return kept != name && names(kept);
}

// The pairs of `reading`, separated by any of `separators`: the value of
// every credential pair is taken. Parameters of a URL (`url` says how it
// is read) have the URLs in their values read and their names and other
// values read for secrets of known formats; fields of a body (Place::Body)
// have their values read, and lose a value beside a credential's name.
// Returns where reading stopped (-1: the whole).
qsizetype ProposePairs(const Reading& reading, QStringView separators, Place place, const UrlReading* url = nullptr,
                       qsizetype stopAfter = -1, bool pathNamed = false) {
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
    if (place == Place::Body)
      end = FormFieldEnd(text, start, separators);
    else
      while (end < text.size() && !separates(text.at(end))) ++end;
    const QStringView pair = text.sliced(start, end - start);
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    while (nextBeside != beside.end() && *nextBeside < start) ++nextBeside;
    const bool besideCredential = nextBeside != beside.end() && *nextBeside == start;
    const qsizetype valueStart = start + equals + 1;
    // A parameter's name is read for tokens whatever it names, so a name
    // read otherwise once cleaned (user info gone from it) reads the same.
    if (url != nullptr && !url->formatsRead && equals > 0)
      SecretFormats::ProposeTokens(reading.Mid(start, start + equals), url->awsKeyId);
    // An ordinary pair's value is read for what it holds.
    const auto readValue = [&] {
      if (url != nullptr) {
        if (valueStart < end) ProposeNestedUrl(reading.Mid(valueStart, end), *url);
        if (valueStart < end && !HoldsNestedUrl(text.sliced(valueStart, end - valueStart)))
          ProposeQueryCards(reading.Mid(valueStart, end));
      } else if (place == Place::Body && valueStart < end) {
        ProposeFieldValue(reading.Mid(valueStart, end));
      }
    };
    if (equals < 0) {
      if (url != nullptr && !url->formatsRead && !pair.isEmpty())
        SecretFormats::ProposeTokens(reading.Mid(start, end), url->awsKeyId);
    } else if (besideCredential || (pathNamed && HoldsThePathsValue(FormDecoded(pair.first(equals).trimmed()))) ||
               SecretContainers::IsShortCredential(pair.first(equals).trimmed(), shortFields) ||
               NamesCredential(pair.first(equals).trimmed(), pair.sliced(equals + 1), place,
                               url != nullptr && !url->formatsRead ? url : nullptr)) {
      // A reference written where the value would be stays. (Blanks around
      // the value are none of it, nor a line end, which a URL's pairs can
      // hold.)
      qsizetype valueEnd = end;
      while (valueEnd > valueStart && text.at(valueEnd - 1).isSpace()) --valueEnd;
      qsizetype from = valueStart;
      while (from < valueEnd && text.at(from).isSpace()) ++from;
      // Quotes with nothing between them, or a mark, are what a value
      // leaves when it is taken.
      const QStringView value = text.sliced(from, valueEnd - from);
      const bool emptyQuotes = value.size() == 2 && TextLexer::IsQuote(value.front()) && value.back() == value.front();
      // A value that is no one field (it runs over lines) is read as an
      // ordinary one's is: what it holds goes whatever its name, so a name
      // read otherwise once cleaned (user info gone from it) changes
      // nothing.
      // (What is public whatever its name stays: the name of the header
      // that carries the credential, "key=api_key&value=X-Api-Key".)
      if (from < valueEnd && !emptyQuotes && !WrittenValues::IsMark(value) &&
          !WrittenValues::IsReference(FormDecoded(value), {.expandsVariables = false}) &&
          !WrittenValues::IsPublic(FormDecoded(value)) && !TakeField(reading, from, valueEnd))
        readValue();
    } else {
      readValue();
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
    // Without a scheme, what follows may start with one ("x@https://u:p@h/")
    // or with the "//" of an authority ("x@//u:p@h/"), whose user info goes
    // too: once the first is gone, what follows reads so.
    if (!scheme) {
      bool inner = false;
      Reading rest = url.Mid(info->second, url.Size());
      const bool relative = rest.Text().startsWith(QLatin1StringView("//"));
      if (relative) rest = rest.Mid(2, rest.Size());
      if (const auto more = UserInfoOf(rest.Text(), inner); more && (inner || relative))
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
    while (end < text.size() && !TextLexer::IsLineEnd(text.at(end))) ++end;
    // The words of the line, as offsets: a quoted one may hold blanks.
    std::vector<std::pair<qsizetype, qsizetype>> words;
    TextLexer::ForEachWord(text, start, end, [&](qsizetype from, qsizetype to) { words.emplace_back(from, to); });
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
      // (A word that holds quotes and is no one string, '"a"b"', is no
      // value of a kind, and stays.)
      const auto [from, to] = words[i + 1];
      if (to - from >= 2 && text.at(from) == u'"' && text.at(to - 1) == u'"') {
        if (to - from > 2 && TextLexer::StringClose(text, from) == to - 1)
          reading.Take(from + 1, to - 1, ValueKind::Quoted);
      } else {
        TakeWord(reading, from, to);
      }
      ++i;
    }
    start = end;
    while (start < text.size() && TextLexer::IsLineEnd(text.at(start))) ++start;
  }
}

// A .pgpass line, host:port:database:user:password, loses its password,
// the rest of its line. The port is digits or "*", the host holds a
// letter, "." or "*", no field before the password holds a blank, "=",
// "/" or "@", and the password no blank before a "=" or ":" (a backslash
// makes the ":" after it part of a field). This is that password in the
// line [start, end) of `reading`, as [from, to) (the rest of a setting's
// line after its ":"; empty when the entry holds none); nothing when the
// line is no such entry.
std::optional<std::pair<qsizetype, qsizetype>> PgpassPassword(const Reading& reading, qsizetype start, qsizetype end) {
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
  if (colons.size() != 4 || !plain || line.startsWith(QLatin1Char('#'))) return std::nullopt;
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
  while (last > 0 && TextLexer::IsBlank(password.at(last - 1))) --last;
  if (!hostShaped || !portShaped || !named || (last > 0 && TextLexer::IsBlank(password.front())) ||
      std::any_of(beforePair.begin(), beforePair.end(), [](QChar c) { return c.isSpace(); }))
    return std::nullopt;
  const qsizetype from = start + colons[3] + 1;
  return std::pair{from, from + last};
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
  while (end > floor && TextLexer::IsBlank(text.at(end - 1))) --end;
  if (text.at(mark) == u':' && end > floor && TextLexer::IsQuote(text.at(end - 1))) {
    const QChar quote = text.at(end - 1);
    const qsizetype lowest = qMax(floor, end - 1 - kQuotedNameLimit);
    // (A quoted name holds no "/": it never reaches back across a URL.)
    for (qsizetype open = end - 2; open >= lowest && !TextLexer::IsLineEnd(text.at(open)) && text.at(open) != u'/';
         --open) {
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
    // A bare name before a colon counts only at the start of its line, or
    // of a list item there ("- password: pw").
    qsizetype before = start;
    while (before > floor && TextLexer::IsBlank(text.at(before - 1))) --before;
    if (before > floor && before < start && text.at(before - 1) == u'-') {
      --before;
      while (before > floor && TextLexer::IsBlank(text.at(before - 1))) --before;
    }
    if (before > 0 && !TextLexer::IsLineEnd(text.at(before - 1))) return {};
  }
  return text.sliced(start, end - start);
}

// True when `value` reads as a "name=value" pair of its own: a name, a
// "=", and a value that is not more "=", or nothing (a pair whose value
// was taken). (Base64's padding is none: a run as long as four times some
// count that ends with "=".)
bool IsPairText(QStringView value) {
  const qsizetype equals = value.indexOf(u'=');
  if (equals <= 0 || std::any_of(value.begin(), value.begin() + equals, EndsTextName)) return false;
  if (equals + 1 == value.size()) return IsCredentialName(value.first(equals)) || value.size() % 4 != 0;
  return value.at(equals + 1) != u'=';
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
  while (before > 0 && TextLexer::IsBlank(text.at(before - 1))) --before;
  if (before > 0 && !TextLexer::IsLineEnd(text.at(before - 1))) return false;
  if (text.at(mark) == u':') return true;
  if ((mark > 0 && TextLexer::IsBlank(text.at(mark - 1))) ||
      (mark + 1 < text.size() && TextLexer::IsBlank(text.at(mark + 1))))
    return true;
  // "password=pw 1" sets a value with a blank in it; "PGPASSWORD=pw psql
  // -h db" runs a command: options, paths, pairs or a command's separators
  // after the first word tell one.
  qsizetype end = mark + 1;
  while (end < text.size() && !TextLexer::IsLineEnd(text.at(end))) ++end;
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
    if (end > from && TextLexer::IsBlank(text.at(end - 1)) &&
        (text.at(end) == u'#' || text.at(end) == u';' || text.sliced(end).startsWith(QLatin1StringView("//"))))
      break;
  }
  while (end > from && TextLexer::IsBlank(text.at(end - 1))) --end;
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
    while (open >= 0 && text.at(open) != u'>' && text.at(open) != u'<' && !TextLexer::IsLineEnd(text.at(open))) --open;
    if (open < 0 || text.at(open) != u'>') continue;
    const qsizetype tag = text.lastIndexOf(u'<', open);
    if (tag < 0 || !text.sliced(tag + 1).startsWith(name) ||
        !(text.at(tag + 1 + name.size()) == u'>' || TextLexer::IsBlank(text.at(tag + 1 + name.size()))))
      continue;
    qsizetype from = open + 1, to = close;
    while (from < to && text.at(from).isSpace()) ++from;
    while (to > from && text.at(to - 1).isSpace()) --to;
    const QStringView value = text.sliced(from, to - from);
    if (from < to && WrittenValues::IsWritten(value, {}) && !KeptAsData(name, value))
      reading.Take(from, to, ValueKind::ElementText);
  }
}

// A free text's line whose fields its separators end, read as such: a
// form ("a=1&password=s3cr;et99", no blank, every field a pair) or a
// connection string ("Server=db;Password=my pass;Database=x", pairs
// parted by ";").
enum class FieldLine { None, Form, Connection };

FieldLine FieldLineOf(QStringView line) {
  line = line.trimmed();
  if (line.size() < 3 || !line.contains(u'=')) return FieldLine::None;
  const auto pairs = [&](QChar separator, const auto& isName) {
    int count = 0;
    for (QStringView field : line.split(separator)) {
      if (field.trimmed().isEmpty()) continue;
      const qsizetype equals = field.indexOf(u'=');
      if (equals <= 0 || !isName(field.first(equals).trimmed())) return 0;
      ++count;
    }
    return count;
  };
  // (A URL's query is the URLs' reader's.)
  const auto formName = [](QStringView name) {
    return !name.isEmpty() &&
           std::none_of(name.begin(), name.end(), [](QChar c) { return QStringView(u"/?#:").contains(c); });
  };
  if (line.contains(u'&') && std::none_of(line.begin(), line.end(), [](QChar c) { return c.isSpace(); }) &&
      pairs(u'&', formName) >= 2)
    return FieldLine::Form;
  if (!line.contains(u';') || line.contains(u'&')) return FieldLine::None;
  // Its pieces as the connection string's reader reads them: a ";" inside
  // a quoted or braced value is the value's, so that taking that value
  // does not make the line one of another kind.
  int keys = 0;
  TextLexer::QuoteState quotes(line);
  for (qsizetype start = 0; start < line.size();) {
    const ConnectionPiece piece = ConnectionPieceAt(line, start, false, InUrl::No, quotes);
    const QStringView text = line.sliced(start, piece.end - start).trimmed();
    if (!piece.key.isEmpty() && piece.key.front().isLetter()) ++keys;
    // (A JDBC URL's address begins its pairs.)
    else if (!text.isEmpty() && !(start == 0 && text.contains(u"://")))
      return FieldLine::None;
    start = piece.end + 1;
  }
  return keys >= 2 ? FieldLine::Connection : FieldLine::None;
}

// The credential fields of a form written as a line of free text: each
// value up to its "&" whole.
void ProposeFormLine(const Reading& line) {
  const QStringView text = line.Text();
  for (qsizetype start = 0; start < text.size();) {
    qsizetype end = text.indexOf(u'&', start);
    if (end < 0) end = text.size();
    const QStringView field = text.sliced(start, end - start);
    const qsizetype equals = field.indexOf(u'=');
    if (equals > 0) {
      const QStringView name = field.first(equals).trimmed();
      const QStringView value = field.sliced(equals + 1).trimmed();
      if (!value.isEmpty() && IsCredentialField(name, Place::Body) &&
          !KeptAsData(LastSegment(FormDecoded(name)), FormDecoded(value)) &&
          !WrittenValues::IsReference(FormDecoded(value), {.expandsVariables = false}))
        TakeField(line, start + equals + 1, end);
    }
    start = end + 1;
  }
}

// The pairs of free text, or of a header's value, as ProposeText and
// ProposeHeaderValue say, walked mark by mark ("=" or ":"), each line
// read from its start once.
class TextPairs {
 public:
  TextPairs(const Reading& reading, const PairSyntax& syntax)
      : mReading(reading), mText(reading.Text()), mSyntax(syntax) {}

  void Run() {
    for (qsizetype mark = 0; mark < mText.size(); ++mark) {
      while (mark < mText.size() && mText.at(mark) != u'=' && mText.at(mark) != u':') ++mark;
      if (mark >= mText.size()) break;
      EnterLine(mark);
      if (mLineRead) {
        mark = mLineEnd;
        continue;
      }
      mark = Pair(mark);
    }
  }

 private:
  // Proposes [from, to) of kind `kind` (a Field as TakeField reads one). A
  // URL whose "://" it takes is one no longer: the pairs after it are read
  // as the kept text's are.
  void TakeValue(qsizetype from, qsizetype to, ValueKind kind) {
    if (kind == ValueKind::Field)
      TakeField(mReading, from, to);
    else
      mReading.Take(from, to, kind);
    mUrls.Forget(from, to);
  }

  // The line that holds `mark`, once: a line of fields is read whole
  // (free text only).
  void EnterLine(qsizetype mark) {
    if (mark >= mLineStart && mark < mLineEnd) return;
    mLineStart = TextLexer::LineStart(mText, mark);
    mLineEnd = TextLexer::LineEnd(mText, mark);
    mBraces.clear();
    mBracesRead = mLineStart;
    mLineRead = false;
    if (!mSyntax.colons) return;
    const FieldLine kind = FieldLineOf(mText.sliced(mLineStart, mLineEnd - mLineStart));
    if (kind == FieldLine::Form) ProposeFormLine(mReading.Mid(mLineStart, mLineEnd));
    if (kind == FieldLine::Connection) ProposeConnectionPairs(mReading.Mid(mLineStart, mLineEnd), false);
    mLineRead = kind != FieldLine::None;
  }

  // Which quote is open at `at`, read from its line's start.
  QChar OpenQuoteAt(qsizetype at) { return mQuotes.OpenAt(at); }

  // The name of the object whose braces, opened on this line, hold `at`
  // ("auth_requests_total" for a label in "auth_requests_total{code=...}";
  // "{" for braces that follow no name), or nothing outside braces.
  QString ParentAt(qsizetype at) {
    for (; mBracesRead < at; ++mBracesRead) {
      const QChar c = mText.at(mBracesRead);
      if (c == u'{' && OpenQuoteAt(mBracesRead).isNull()) mBraces.push_back(mBracesRead);
      if (c == u'}' && OpenQuoteAt(mBracesRead).isNull() && !mBraces.empty()) mBraces.pop_back();
    }
    if (mBraces.empty()) return {};
    qsizetype end = mBraces.back();
    while (end > mLineStart && QStringView(u" \t:=\"'").contains(mText.at(end - 1))) --end;
    qsizetype start = end;
    while (start > mLineStart &&
           (mText.at(start - 1).isLetterOrNumber() || QStringView(u"_-.").contains(mText.at(start - 1))))
      --start;
    return start < end ? mText.sliced(start, end - start).toString() : QStringLiteral("{");
  }

  // True when `name`, whose pair stands at `at`, is a credential's: inside
  // braces, as a member of what they belong to (a label "code" is data).
  bool IsCredentialAt(QStringView name, qsizetype at) {
    const QString parent = ParentAt(at);
    if (parent.isEmpty()) return IsCredentialField(name, Place::Body);
    return IsCredentialMember(parent, name) || IsCredentialMember(parent, FormDecoded(name));
  }

  // The pair whose "=" or ":" stands at `mark`: where reading goes on from.
  qsizetype Pair(qsizetype mark) {
    const bool colon = mText.at(mark) == u':';
    if (colon && IsUrlMark(mText, mark)) return mark + 2;  // a URL's user info is the URLs' reader's
    if (colon && !mSyntax.colons) return mark;
    // ":=" assigns (Go, Pascal); "==", "!=", "<=", ">=", "=>" compare or
    // map, and are no pairs.
    const bool assigns = colon && mark + 1 < mText.size() && mText.at(mark + 1) == u'=' &&
                         !(mark + 2 < mText.size() && mText.at(mark + 2) == u'=');
    if (!colon && mark > 0 && QStringView(u"=!<>:").contains(mText.at(mark - 1))) return mark;
    if (!assigns && mark + 1 < mText.size() && (mText.at(mark + 1) == u'=' || (mText.at(mark + 1) == u'>' && !colon)))
      return mark + 1;
    bool quotedName = false;
    const QStringView name = PairName(mText, mark, mFloor, quotedName);
    if (name.isEmpty()) return mark;
    // A quoted "name" that holds a pair or a blank is a value, not a name.
    if (quotedName &&
        std::any_of(name.begin(), name.end(), [](QChar c) { return c == u'=' || c == u';' || c.isSpace(); }))
      return mark;
    qsizetype valueStart = mark + (assigns ? 2 : 1);
    while (valueStart < mText.size() && TextLexer::IsBlank(mText.at(valueStart))) ++valueStart;
    if (valueStart >= mText.size() || TextLexer::IsLineEnd(mText.at(valueStart))) return mark;
    // A YAML block scalar's lines are its value; its "|" or ">" stays.
    if (colon && !quotedName && OpensBlock(valueStart))
      return IsCredentialAt(name, mark) ? BlockScalar(name, mark) : mark;
    if (!IsCredentialAt(name, mark)) return mark;
    // A literal's prefix before its quote (SQL's N'...', E'...').
    if (valueStart + 1 < mText.size() && mText.at(valueStart).isLetter() &&
        TextLexer::IsQuote(mText.at(valueStart + 1)))
      ++valueStart;
    if (TextLexer::IsQuote(mText.at(valueStart))) {
      // A quote that closes the string the pair stands in ("a="b" c")
      // opens no value.
      if (OpenQuoteAt(valueStart) == mText.at(valueStart)) return mark;
      return QuotedValue(name, valueStart);
    }
    // An option's optional argument in help text ("--password[=name]").
    if (!colon && mark > 0 && mText.at(mark - 1) == u'[') return mark;
    return UnquotedValue(name, quotedName, mark, valueStart);
  }

  // True when the rest of the line from `at` is a block scalar's
  // indicator ("|", ">-", "|2"), a comment after it allowed.
  bool OpensBlock(qsizetype at) const {
    if (mText.at(at) != u'|' && mText.at(at) != u'>') return false;
    qsizetype end = at + 1;
    while (end < mLineEnd && (mText.at(end).isDigit() || mText.at(end) == u'-' || mText.at(end) == u'+')) ++end;
    while (end < mLineEnd && TextLexer::IsBlank(mText.at(end))) ++end;
    return end == mLineEnd || (mText.at(end) == u'#' && TextLexer::IsBlank(mText.at(end - 1)));
  }

  // The lines of the block scalar under the key `name` (its ":" at
  // `mark`): each blank or indented past the key, up to the first that is
  // not; what reading goes on from.
  qsizetype BlockScalar(QStringView name, qsizetype mark) {
    const auto lines = PlacedValues::BlockScalarLines(mText, mLineEnd, name.data() - mText.data() - mLineStart);
    if (!lines) return mark;
    const auto [from, to] = *lines;
    const QStringView content = mText.sliced(from, to - from).trimmed();
    if (!KeptAsData(LastSegment(name), content) &&
        (!OnOneLine(content, 0, content.size()) || WrittenValues::IsWritten(content, {})))
      TakeValue(from, to, ValueKind::BlockLines);
    mFloor = to;
    return to;
  }

  // The quoted value that opens at `open`, up to its closing quote on its
  // line; a quote that does not close there runs to the line's end, when
  // the line's quotes read it as opening a string there (one inside
  // another string, or a backslash's, opens none, and the rest stays).
  // A string that runs past the end of the string it stands in (another
  // quote's, as its line reads it) is no one value, and stays: taking it
  // would take the quote the rest of the line is read by.
  qsizetype QuotedValue(QStringView name, qsizetype open) {
    const qsizetype close = TextLexer::StringClose(mText, open);
    if (const QChar outer = close < 0 ? QChar() : OpenQuoteAt(open); !outer.isNull() && outer != mText.at(open)) {
      const qsizetype outerClose = TextLexer::ClosingQuote(mText, open + 1, outer);
      if (outerClose >= 0 && outerClose < close) {
        mFloor = close;
        return close;
      }
    }
    if (close < 0) {
      if (open + 1 < mLineEnd && OpensToLineEnd(open)) TakeValue(open + 1, mLineEnd, ValueKind::OpenQuote);
      mFloor = mLineEnd;
      return mLineEnd - 1;
    }
    const QStringView value = mText.sliced(open + 1, close - open - 1);
    if (!WrittenValues::IsWritten(value, mText.sliced(close + 1, mLineEnd - close - 1)) ||
        KeptAsData(LastSegment(name), value))
      return close;
    if (!value.isEmpty()) TakeValue(open + 1, close, ValueKind::Quoted);
    mFloor = close;
    return close;
  }

  // True when the quote at `open` opens a string that runs to its line's
  // end, as the whole text's line reads it (this one may be a piece).
  bool OpensToLineEnd(qsizetype open) {
    const QStringView whole = mReading.WholeText();
    const qsizetype base = mReading.Offset();
    return TextLexer::LineEnd(whole, base + mLineEnd) == base + mLineEnd && mWholeQuotes.OpensUnclosed(base + open);
  }

  // True when `at` follows a pair's "=" or ":" and the blanks after it.
  bool IsSettingStart(qsizetype at) const {
    while (at > mLineStart && TextLexer::IsBlank(mText.at(at - 1))) --at;
    return at > mLineStart && (mText.at(at - 1) == u'=' || mText.at(at - 1) == u':');
  }

  // The end of a word without quotes from `from`: up to a blank or what
  // ends a value.
  // (Inside a URL written in the text, at its "&" or "#" too.)
  qsizetype WordEnd(qsizetype from, bool quotedName) {
    const bool inUrl = mUrls.Inside(from);
    while (from < mText.size() && !TextLexer::EndsWordAt(mText, from) && !mSyntax.valueStops.contains(mText.at(from)) &&
           !(mText.at(from) == u':' && quotedName) && !(inUrl && (mText.at(from) == u'&' || mText.at(from) == u'#')))
      ++from;
    return from;
  }

  // A value without quotes: one word, or in a setting's line the rest of
  // the line up to a comment.
  // Where the "@" stands that ends the user info of a URL written in the
  // text ("u=pw:x@" after "https://") that holds `at`, or -1.
  qsizetype UserInfoEndAround(qsizetype at) {
    if (!mUserInfosRead) {
      mUserInfosRead = true;
      for (qsizetype mark = mText.indexOf(QLatin1StringView("://")); mark >= 0;
           mark = mText.indexOf(QLatin1StringView("://"), mark + 3))
        if (const qsizetype end = EmbeddedUserInfoEnd(mText, mark); end >= 0) mUserInfos.push_back({mark + 3, end});
    }
    // (User infos hold no "/": they stand apart, in order.)
    const auto after = std::upper_bound(mUserInfos.begin(), mUserInfos.end(), at,
                                        [](qsizetype at, const auto& span) { return at < span.first; });
    if (after == mUserInfos.begin() || at >= std::prev(after)->second) return -1;
    return std::prev(after)->second - 1;
  }

  qsizetype UnquotedValue(QStringView name, bool quotedName, qsizetype mark, qsizetype valueStart) {
    // A pair inside a URL's user info ("https://u=pw:x@h/") ends at its
    // "@": the user info is the URLs' reader's, which takes it whole, and
    // the host after it stays.
    if (const qsizetype at = UserInfoEndAround(valueStart); at >= 0) {
      const qsizetype end = qMin(WordEnd(valueStart, quotedName), at);
      const QStringView value = mText.sliced(valueStart, end - valueStart);
      if (value.isEmpty() || !WrittenValues::IsWritten(value, mText.sliced(end, mLineEnd - qMin(end, mLineEnd))) ||
          KeptAsData(LastSegment(name), value) || !PlacedValues::IsWord(mText, valueStart, end))
        return mark;
      TakeValue(valueStart, end, ValueKind::Word);
      mFloor = end;
      return end - 1;
    }
    qsizetype valueEnd = WordEnd(valueStart, quotedName);
    // An authorization's scheme stays; the credentials after it go.
    const bool afterScheme = IsAuthScheme(mText.sliced(valueStart, valueEnd - valueStart)) && valueEnd < mText.size() &&
                             TextLexer::IsBlank(mText.at(valueEnd));
    if (afterScheme) {
      valueStart = valueEnd;
      while (valueStart < mText.size() && TextLexer::IsBlank(mText.at(valueStart))) ++valueStart;
      valueEnd = WordEnd(valueStart, quotedName);
    }
    const QStringView value = mText.sliced(valueStart, valueEnd - valueStart);
    // (The parameters after a scheme, "AWS4-HMAC-SHA256 Credential=...,
    // Signature=...", are pairs of their own, each read as one.)
    if (afterScheme &&
        (IsPairText(value) || (value.endsWith(u'=') && valueEnd < mLineEnd && TextLexer::IsQuote(mText.at(valueEnd)))))
      return mark;
    const QStringView after = mText.sliced(valueEnd, mLineEnd - qMin(valueEnd, mLineEnd));
    if (value.isEmpty() || !WrittenValues::IsWritten(value, after, {quotedName}) ||
        KeptAsData(LastSegment(name), value))
      return mark;
    // A name where a value would stand is a variable's ("password =
    // password"), and an object's member set in code ("self.token = x")
    // takes a value from code unless it is quoted.
    if (IsVariableOf(name, value) || IsCodeMember(name)) return mark;
    if (quotedName && (value == u"0" || value == u"true" || value == u"false" || value == u"null")) return mark;
    // A setting's value of several words is the rest of its line, up to a
    // comment: one value ("password = correct horse battery").
    if (!quotedName && !afterScheme && !value.contains(u'=') && valueEnd < mText.size() &&
        TextLexer::IsBlank(mText.at(valueEnd)) && IsSettingLine(mText, name.data() - mText.data(), mark)) {
      const qsizetype end = SettingEnd(mText, valueStart, mLineEnd);
      // (The whole value is judged: a label of several words,
      // "password_confirmation: Подтверждение пароля", stays.)
      if (end > valueEnd) {
        if (!KeptAsData(LastSegment(name), mText.sliced(valueStart, end - valueStart)))
          TakeValue(valueStart, end, ValueKind::Setting);
        mFloor = end;
        return end - 1;
      }
    }
    // A word that a ";" ends with no blank or quote after it on its line
    // runs to the line's end: the line sets one value
    // ("PASSWORD=s3cr;et99").
    if (mSyntax.colons && !quotedName && !afterScheme && valueEnd < mLineEnd && mText.at(valueEnd) == u';' &&
        std::none_of(mText.begin() + valueEnd, mText.begin() + mLineEnd,
                     [](QChar c) { return c.isSpace() || TextLexer::IsQuote(c); }) &&
        IsSettingStart(valueStart)) {
      TakeValue(valueStart, mLineEnd, ValueKind::Setting);
      mFloor = mLineEnd;
      return mLineEnd - 1;
    }
    // A credential a unit file sets by its id (SetCredential=ID:DATA): the
    // id names it, and only its data goes.
    if (const QStringView last = LastSegment(name);
        (last == QLatin1StringView("SetCredential") || last == QLatin1StringView("SetCredentialEncrypted")) &&
        value.indexOf(u':') > 0 && value.indexOf(u':') + 1 < value.size())
      valueStart += value.indexOf(u':') + 1;
    if (PlacedValues::IsWord(mText, valueStart, valueEnd))
      TakeValue(valueStart, valueEnd, ValueKind::Word);
    else
      TakeValue(valueStart, valueEnd, ValueKind::Field);
    mFloor = valueEnd;
    return valueEnd - 1;
  }

  const Reading& mReading;
  const QStringView mText;
  const PairSyntax mSyntax;
  // Where the last value taken ended: a name is never read back across it.
  qsizetype mFloor = 0;
  // The line read now; `mLineRead` when its fields were read whole.
  qsizetype mLineStart = 0;
  qsizetype mLineEnd = -1;
  bool mLineRead = false;
  TextLexer::QuoteState mQuotes{mText};
  TextLexer::QuoteState mWholeQuotes{mReading.WholeText()};
  UrlsRead mUrls{mText};
  // The braces open on this line, read up to mBracesRead.
  std::vector<qsizetype> mBraces;
  qsizetype mBracesRead = 0;
  // The user infos of the URLs written in the text, [from, after "@"),
  // found when first asked.
  std::vector<std::pair<qsizetype, qsizetype>> mUserInfos;
  bool mUserInfosRead = false;
};

void ProposeTextPairs(const Reading& reading, const PairSyntax& syntax) {
  const QStringView text = reading.Text();
  // Most large bodies hold no pair at all.
  if (!text.contains(QLatin1Char('=')) && !(syntax.colons && text.contains(QLatin1Char(':')))) return;
  TextPairs(reading, syntax).Run();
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

// True when `text` holds a private key's BEGIN line ("-----BEGIN PRIVATE
// KEY-----", "-----BEGIN OPENSSH PRIVATE KEY-----", PGP's "-----BEGIN PGP
// PRIVATE KEY BLOCK-----").
bool HoldsPrivateKey(QStringView text) {
  for (qsizetype at = text.indexOf(QLatin1StringView("-----BEGIN ")); at >= 0;
       at = text.indexOf(QLatin1StringView("-----BEGIN "), at + 11)) {
    const qsizetype end = text.indexOf(QLatin1StringView("-----"), at + 11);
    if (end < 0) return false;
    const QStringView label = text.sliced(at + 11, end - at - 11);
    if (label.contains(QLatin1StringView("PRIVATE KEY")) && OnOneLine(label, 0, label.size())) return true;
    at = end;
  }
  return false;
}

// One line of a body with its line end, as offsets into the body.
struct Line {
  qsizetype start = 0;
  qsizetype end = 0;  // after the line end
  QStringView text;   // without the line end
};

Line LineAt(QStringView text, qsizetype start) {
  qsizetype end = start;
  while (end < text.size() && !TextLexer::IsHeaderLineEnd(text.at(end))) ++end;
  return {start, TextLexer::NextLine(text, end), text.sliced(start, end - start)};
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
    while (end < view.size() && !TextLexer::IsLineEnd(view.at(end))) ++end;
    // (An entry whose password was taken reads as one still: what stands
    // before it is never read as running on to a cut.)
    if (const auto entry = PgpassPassword(text, start, end)) {
      const auto [from, to] = *entry;
      if (to > from) text.Take(from, to, ValueKind::Setting);
      if (from > read) ProposeAroundPgpass(text.Mid(read, from), false, awsKeyId);
      read = to;
    }
    start = end;
    while (start < view.size() && TextLexer::IsLineEnd(view.at(start))) ++start;
  }
  if (read == 0)
    ProposeAroundPgpass(text, atCut, awsKeyId);
  else if (read < view.size())
    ProposeAroundPgpass(text.Mid(read, view.size()), atCut, awsKeyId);
}

// `text` read once by `propose`; with `stopAfter`, as far as the reader
// went.
template <typename Propose>
QString Clean(const QString& text, qsizetype stopAfter, Propose propose) {
  if (stopAfter < 0) return Redactions::Once(text, [&](const Reading& reading) { propose(reading, -1); });
  Redactions edits(text);
  const qsizetype stopped = propose(edits.Whole(), stopAfter);
  return edits.Apply(stopped);
}

}  // namespace

void ProposeUrl(const Reading& url) {
  const Reading trimmed = Trimmed(url);
  // A reference without a scheme ("//u:p@h/x") begins with its authority.
  const bool schemeRelative = trimmed.Text().startsWith(QLatin1StringView("//"));
  ProposeUrlParts(schemeRelative ? trimmed.Mid(2, trimmed.Size()) : trimmed, {});
  // What the address field holds need not begin with its scheme (a method
  // or a word pasted before it, a misspelt scheme after a blank, quotes
  // around it, an address inside another's path): every "scheme://" in it
  // opens an authority whose user info goes, as it does in text.
  ProposeEmbeddedUrls(url, false, false);
}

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
    ProposeConnectionPairs(value, context.entities, true);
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
  CardNumbers::Propose(value);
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
    qsizetype textEnd = start;
    while (textEnd < text.size() && !TextLexer::IsHeaderLineEnd(text.at(textEnd))) ++textEnd;
    const QStringView line = text.sliced(start, textEnd - start);
    if (credentialStart >= 0 && !line.isEmpty() && TextLexer::IsBlank(line.front()) && !line.trimmed().isEmpty() &&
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
    if (textEnd >= text.size()) break;
    start = TextLexer::NextLine(text, textEnd);
  }
  endCredential();
}

QString WithoutHeaderCredentials(const QString& headers) {
  QString lines = headers;
  lines.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Redactions::Once(lines, [](const Reading& reading) { ProposeHeaders(reading); });
}

qsizetype ProposeForm(const Reading& body, qsizetype stopAfter, bool pathNamed) {
  const QStringView separators = SeparatesBySemicolons(body.Text()) ? QStringView(u"&;\r\n") : QStringView(u"&\r\n");
  return ProposePairs(body, separators, Place::Body, nullptr, stopAfter, pathNamed);
}

QString WithoutFormCredentials(const QString& body, qsizetype stopAfter) {
  return Clean(body, stopAfter, [](const Reading& reading, qsizetype stop) { return ProposeForm(reading, stop); });
}

void ProposeText(const Reading& text) { ProposeFreeText(text, false); }

bool IsCredentialSetting(QStringView word) {
  const qsizetype colon = word.indexOf(u':');
  if (colon <= 0) return false;
  const QStringView name = word.first(colon);
  return std::none_of(name.begin(), name.end(), EndsTextName) && IsCredentialField(name, Place::Body);
}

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

namespace {

// A part's header line: a credential header loses its value. True when it
// is the part's Content-Disposition and names a credential (also written
// name*=UTF-8''...).
bool ProposePartHeader(const Reading& reading, const Line& header) {
  const qsizetype colon = header.text.indexOf(QLatin1Char(':'));
  const QStringView name = colon > 0 ? header.text.first(colon).trimmed() : QStringView();
  if (name.isEmpty()) return false;
  if (IsCredentialHeader(name)) {
    qsizetype from = header.start + colon + 1;
    qsizetype to = header.start + header.text.size();
    while (from < to && TextLexer::IsBlank(reading.Text().at(from))) ++from;
    while (to > from && TextLexer::IsBlank(reading.Text().at(to - 1))) --to;
    if (from < to) reading.Take(from, to, ValueKind::Setting);
  }
  if (name.compare(QLatin1StringView("content-disposition"), Qt::CaseInsensitive) != 0) return false;
  const QStringView value = header.text.mid(colon + 1);
  const QString field = HeaderParameter(value, QLatin1StringView("name"));
  const QString extended = HeaderParameter(value, QLatin1StringView("name*"));
  return (!field.isEmpty() && IsCredentialName(field)) ||
         (!extended.isEmpty() && IsCredentialName(ExtendedParameter(extended)));
}

// The content [from, to) of a part: a credential's, or one that holds a
// private key whatever its name or type (an uploaded key file), goes
// whole; any other is read by what it is (a file of .env lines, a CSV
// file, a request of a batch with its headers).
void ProposePartContent(const Reading& reading, qsizetype from, qsizetype to, bool secret) {
  if (to <= from) return;
  if (secret || HoldsPrivateKey(reading.Text().sliced(from, to - from)))
    reading.Take(from, to, ValueKind::PartContent);
  else
    ProposeText(reading.Mid(from, to));
}

// The boundary of a multipart body: its content type's, or the one its
// first line that is not blank begins with "--"; empty when there is none.
QString BoundaryOf(QStringView body, QStringView contentType) {
  const QString boundary = HeaderParameter(contentType, QLatin1StringView("boundary"));
  if (!boundary.isEmpty()) return boundary;
  for (qsizetype at = 0; at < body.size();) {
    const Line line = LineAt(body, at);
    at = line.end;
    if (line.text.trimmed().isEmpty()) continue;
    if (line.text.startsWith(QLatin1StringView("--")) && line.text.size() > 2)
      return line.text.mid(2).trimmed().toString();
    break;
  }
  return {};
}

}  // namespace

std::optional<qsizetype> ProposeMultipart(const Reading& reading, QStringView contentType, qsizetype stopAfter) {
  const QStringView body = reading.Text();
  const QString boundary = BoundaryOf(body, contentType);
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
    // The part's headers, up to a blank line.
    bool secret = false;
    Line header = LineAt(body, at);
    for (; at < body.size() && !delimiter(header) && !header.text.trimmed().isEmpty(); header = LineAt(body, at)) {
      secret = ProposePartHeader(reading, header) || secret;
      at = header.end;
    }
    if (at >= body.size() || delimiter(header)) continue;
    // The blank line, then the content up to the next boundary; the line
    // end just before the boundary belongs to the boundary.
    at = header.end;
    qsizetype contentEnd = at;
    qsizetype next = at;
    while (next < body.size()) {
      const Line candidate = LineAt(body, next);
      if (delimiter(candidate)) break;
      contentEnd = candidate.start + candidate.text.size();
      next = candidate.end;
    }
    ProposePartContent(reading, at, next < body.size() ? contentEnd : next, secret);
    at = next;
  }
  if (!seen) return std::nullopt;
  return -1;
}

std::optional<QString> WithoutMultipartCredentials(const QString& body, QStringView contentType, qsizetype stopAfter) {
  Redactions edits(body);
  const std::optional<qsizetype> stopped = ProposeMultipart(edits.Whole(), contentType, stopAfter);
  if (!stopped) return std::nullopt;
  return edits.Apply(*stopped);
}

}  // namespace Credentials
