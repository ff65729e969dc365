#include "tools/cleaner/ProtocolCredentials.h"

#include "tools/cleaner/PlacedValues.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/TextLexer.h"
#include "tools/cleaner/WrittenValues.h"

#include <QStringView>

#include <algorithm>
#include <utility>
#include <vector>

namespace ProtocolCredentials {

namespace {

// Subprotocols that say the next one is a token, as servers and their
// clients name them (Hasura, Supabase, API gateways, graphql-ws servers).
const QLatin1StringView kTokenMarkers[] = {
    QLatin1StringView("access_token"), QLatin1StringView("access-token"), QLatin1StringView("token"),
    QLatin1StringView("auth_token"),   QLatin1StringView("auth-token"),   QLatin1StringView("authorization"),
    QLatin1StringView("bearer"),       QLatin1StringView("jwt"),          QLatin1StringView("auth"),
};

// Subprotocols that carry the token after a prefix.
const QLatin1StringView kTokenPrefixes[] = {
    QLatin1StringView("base64url.bearer.authorization.k8s.io."),  // Kubernetes API server
    QLatin1StringView("bearer."),                                 // common gateway convention
    QLatin1StringView("bearer "),                                 // the header's scheme, written whole
    QLatin1StringView("access_token."),
    QLatin1StringView("token."),
    QLatin1StringView("jwt."),
};

// Proposes [from, to) as one word that "..." stands for, unless it is no
// written value (a reference such as "$REDIS_PASSWORD", or the mark a
// value taken out left) or no one word (a password of several words,
// which no kind of value can say, stays).
void TakeWord(const Reading& reading, qsizetype from, qsizetype to) {
  const QStringView text = reading.Text();
  qsizetype lineEnd = to;
  while (lineEnd < text.size() && !TextLexer::IsLineEnd(text.at(lineEnd))) ++lineEnd;
  if (WrittenValues::IsWritten(text.sliced(from, to - from), text.sliced(to, lineEnd - to)) &&
      PlacedValues::IsWord(text, from, to))
    reading.Take(from, to, ValueKind::Word, Mark::Ellipsis);
}

// The tokens of the subprotocol list [from, to) of `text`.
void WebSocketTokens(const Reading& reading, qsizetype from, qsizetype to) {
  const QStringView text = reading.Text();
  bool next = false;  // the item before was a marker
  for (qsizetype start = from; start < to;) {
    qsizetype end = start;
    while (end < to && text.at(end) != u',') ++end;
    qsizetype itemStart = start;
    qsizetype itemEnd = end;
    while (itemStart < itemEnd && text.at(itemStart).isSpace()) ++itemStart;
    while (itemEnd > itemStart && text.at(itemEnd - 1).isSpace()) --itemEnd;
    const QStringView item = text.sliced(itemStart, itemEnd - itemStart);
    if (next && !item.isEmpty()) {
      TakeWord(reading, itemStart, itemEnd);
      next = false;
    } else {
      next = std::any_of(std::begin(kTokenMarkers), std::end(kTokenMarkers),
                         [&](QLatin1StringView marker) { return item.compare(marker, Qt::CaseInsensitive) == 0; });
      for (QLatin1StringView prefix : kTokenPrefixes) {
        if (item.size() > prefix.size() && item.startsWith(prefix, Qt::CaseInsensitive)) {
          TakeWord(reading, itemStart + prefix.size(), itemEnd);
          break;
        }
      }
    }
    start = end + 1;
  }
}

// RESP frames: elements separated by CR LF, or by "\r\n" written out.
class Frames {
 public:
  explicit Frames(QStringView text) : mText(text) {}

  // The length of the separator that begins at `at`, or 0.
  qsizetype SeparatorAt(qsizetype at) const {
    if (at >= mText.size()) return 0;
    if (mText.at(at) == u'\r') return at + 1 < mText.size() && mText.at(at + 1) == u'\n' ? 2 : 1;
    if (mText.at(at) == u'\n') return 1;
    if (mText.sliced(at).startsWith(QLatin1StringView("\\r\\n"))) return 4;
    return 0;
  }
  // The length of the separator that ends at `at`, or 0.
  qsizetype SeparatorBefore(qsizetype at) const {
    if (at <= 0) return 0;
    if (mText.at(at - 1) == u'\n') return at >= 2 && mText.at(at - 2) == u'\r' ? 2 : 1;
    if (mText.at(at - 1) == u'\r') return 1;
    if (at >= 4 && mText.sliced(at - 4, 4) == QLatin1StringView("\\r\\n")) return 4;
    return 0;
  }
  // The element that ends where a separator begins at or after `at`
  // (at most `most` characters on), as its end; -1 when there is none.
  qsizetype ElementEnd(qsizetype at, qsizetype most) const {
    for (qsizetype end = at; end < mText.size() && end <= at + most; ++end) {
      if (SeparatorAt(end) > 0) return end;
    }
    return at + most >= mText.size() ? mText.size() : -1;
  }
  // The element that ends at `end`, as its start (at most `most` back).
  qsizetype ElementStart(qsizetype end, qsizetype most) const {
    // (An element that begins the text, or a quoted string, or a word.)
    qsizetype start = end;
    while (start > 0 && end - start < most && SeparatorBefore(start) == 0 && !mText.at(start - 1).isSpace() &&
           mText.at(start - 1) != u'\'' && mText.at(start - 1) != u'"')
      --start;
    return end - start < most ? start : -1;
  }
  QStringView Slice(qsizetype from, qsizetype to) const { return mText.sliced(from, to - from); }

 private:
  QStringView mText;
};

// A bulk string's length element: "$" and digits.
int BulkLength(QStringView element) {
  if (element.size() < 2 || element.front() != u'$') return -1;
  bool ok = false;
  const int length = element.sliced(1).toInt(&ok);
  return ok ? length : -1;
}

void AuthFrames(const Reading& reading) {
  const QStringView text = reading.Text();
  const Frames frames(text);
  const QLatin1StringView auth("AUTH");
  // Each "$4" that a separator and the command (in any case) follow.
  for (qsizetype length = text.indexOf(QLatin1StringView("$4")); length >= 0;
       length = text.indexOf(QLatin1StringView("$4"), length + 2)) {
    const qsizetype gap = frames.SeparatorAt(length + 2);
    const qsizetype at = length + 2 + gap;
    if (gap == 0 || !text.sliced(at).startsWith(auth, Qt::CaseInsensitive)) continue;
    const qsizetype before = frames.SeparatorBefore(at);
    const qsizetype after = frames.SeparatorAt(at + auth.size());
    if (before == 0 || after == 0) continue;
    // "$4" before it, and the array's "*N" (or HELLO's protocol version)
    // before that.
    const qsizetype lengthEnd = at - before;
    const qsizetype lengthStart = frames.ElementStart(lengthEnd, 12);
    if (lengthStart < 0 || BulkLength(frames.Slice(lengthStart, lengthEnd)) != 4) continue;
    int arguments = 0;
    const qsizetype separator = frames.SeparatorBefore(lengthStart);
    const qsizetype arrayEnd = lengthStart - separator;
    const qsizetype arrayStart = separator > 0 ? frames.ElementStart(arrayEnd, 12) : -1;
    if (arrayStart >= 0) {
      const QStringView array = frames.Slice(arrayStart, arrayEnd);
      bool ok = false;
      const int count = array.size() > 1 && array.front() == u'*' ? array.sliced(1).toInt(&ok) : 0;
      bool version = false;
      (void)array.toInt(&version);
      // AUTH [user] password as a command of its own; HELLO <version>
      // AUTH user password.
      arguments = ok ? count - 1 : version ? 2 : 0;
    }
    if (arguments < 1 || arguments > 2) continue;
    // The arguments: a length, then the string; the last is the password.
    qsizetype next = at + auth.size() + after;
    qsizetype valueStart = -1;
    qsizetype valueEnd = -1;
    for (int i = 0; i < arguments; ++i) {
      const qsizetype end = frames.ElementEnd(next, 12);
      if (end < 0) break;
      const int length = BulkLength(frames.Slice(next, end));
      const qsizetype separator = frames.SeparatorAt(end);
      if (length < 0 || separator == 0) break;
      valueStart = end + separator;
      // The string is as long as its length says when a separator follows
      // there; else it runs to the next separator.
      valueEnd = valueStart + length <= text.size() && frames.SeparatorAt(valueStart + length) > 0
                     ? valueStart + length
                     : frames.ElementEnd(valueStart, 4096);
      if (valueEnd < 0) break;
      if (i + 1 == arguments && valueEnd > valueStart) TakeWord(reading, valueStart, valueEnd);
      next = valueEnd + frames.SeparatorAt(valueEnd);
    }
  }
}

// The words of [from, to) of `text`, split at blanks.
std::vector<std::pair<qsizetype, qsizetype>> WordsOf(QStringView text, qsizetype from, qsizetype to) {
  std::vector<std::pair<qsizetype, qsizetype>> words;
  for (qsizetype at = from; at < to;) {
    while (at < to && TextLexer::IsBlank(text.at(at))) ++at;
    const qsizetype start = at;
    while (at < to && !TextLexer::IsBlank(text.at(at))) ++at;
    if (at > start) words.emplace_back(start, at);
  }
  return words;
}

// The argument [from, to) of an inline command: a word, or a string in
// quotes, which may hold blanks and so run past the word.
void TakeArgument(const Reading& reading, qsizetype from, qsizetype to, qsizetype lineEnd) {
  const QStringView text = reading.Text();
  const QChar quote = text.at(from);
  if (quote == u'"' || quote == u'\'') {
    const qsizetype close = TextLexer::StringClose(text, from);
    if (close > from && close < lineEnd && WrittenValues::IsWritten(text.sliced(from + 1, close - from - 1), {}))
      reading.Take(from + 1, close, ValueKind::Quoted);
    return;
  }
  TakeWord(reading, from, to);
}

// A key-value store's commands that carry a password inline, beside its
// AUTH (read with the other protocol commands): HELLO <version> AUTH user
// password, and MIGRATE's AUTH password or AUTH2 user password; and
// MongoDB's shell, db.auth("user", "password").
void InlineCommands(const Reading& reading) {
  const QStringView text = reading.Text();
  for (qsizetype start = 0, end = 0; start < text.size(); start = end + 1) {
    end = start;
    while (end < text.size() && !TextLexer::IsLineEnd(text.at(end))) ++end;
    const QStringView line = text.sliced(start, end - start);
    const bool hello = line.contains(QLatin1StringView("HELLO")) || line.contains(QLatin1StringView("hello"));
    const bool migrate = line.contains(QLatin1StringView("MIGRATE")) || line.contains(QLatin1StringView("migrate"));
    if (hello || migrate) {
      const auto words = WordsOf(text, start, end);
      const auto word = [&](std::size_t i) { return text.sliced(words[i].first, words[i].second - words[i].first); };
      for (std::size_t i = 0; i < words.size(); ++i) {
        if (hello && word(i).compare(QLatin1StringView("HELLO"), Qt::CaseInsensitive) == 0 && i + 4 < words.size() &&
            word(i + 2).compare(QLatin1StringView("AUTH"), Qt::CaseInsensitive) == 0)
          TakeArgument(reading, words[i + 4].first, words[i + 4].second, end);
        if (migrate && word(i).compare(QLatin1StringView("MIGRATE"), Qt::CaseInsensitive) == 0) {
          for (std::size_t k = i + 1; k < words.size(); ++k) {
            if (word(k).compare(QLatin1StringView("AUTH"), Qt::CaseInsensitive) == 0 && k + 1 < words.size())
              TakeArgument(reading, words[k + 1].first, words[k + 1].second, end);
            if (word(k).compare(QLatin1StringView("AUTH2"), Qt::CaseInsensitive) == 0 && k + 2 < words.size())
              TakeArgument(reading, words[k + 2].first, words[k + 2].second, end);
          }
        }
      }
    }
  }
  const QLatin1StringView call("db.auth(");
  for (qsizetype at = text.indexOf(call); at >= 0; at = text.indexOf(call, at + call.size())) {
    // Two quoted arguments: the second is the password.
    qsizetype k = at + call.size();
    while (k < text.size() && text.at(k) == u' ') ++k;
    if (k >= text.size() || (text.at(k) != u'"' && text.at(k) != u'\'')) continue;
    const qsizetype userEnd = text.indexOf(text.at(k), k + 1);
    if (userEnd < 0 || userEnd - k > 256) continue;
    k = userEnd + 1;
    while (k < text.size() && text.at(k) == u' ') ++k;
    if (k >= text.size() || text.at(k) != u',') continue;
    ++k;
    while (k < text.size() && text.at(k) == u' ') ++k;
    if (k >= text.size() || (text.at(k) != u'"' && text.at(k) != u'\'')) continue;
    const qsizetype close = TextLexer::StringClose(text, k);
    if (close > k + 1 && close - k < 4096 && WrittenValues::IsWritten(text.sliced(k + 1, close - k - 1), {}))
      reading.Take(k + 1, close, ValueKind::Quoted);
  }
}

}  // namespace

void ProposeWebSocketTokens(const Reading& value) { WebSocketTokens(value, 0, value.Size()); }

void Propose(const Reading& reading) {
  const QStringView view = reading.Text();
  const QLatin1StringView header("Sec-WebSocket-Protocol:");
  // (Found by the part of its name after "-", in its spellings, and read
  // back: a search that ignores case costs many times more.)
  for (const QLatin1StringView tail :
       {QLatin1StringView("-Protocol:"), QLatin1StringView("-protocol:"), QLatin1StringView("-PROTOCOL:")}) {
    for (qsizetype found = view.indexOf(tail); found >= 0; found = view.indexOf(tail, found + tail.size())) {
      const qsizetype at = found + tail.size() - header.size();
      if (at < 0 || !view.sliced(at).startsWith(header, Qt::CaseInsensitive)) continue;
      // The value runs to the end of its line, or to the quote that closes
      // a quoted header (curl -H '...').
      const QChar quote = at > 0 && (view.at(at - 1) == u'\'' || view.at(at - 1) == u'"') ? view.at(at - 1) : QChar();
      qsizetype end = at + header.size();
      while (end < view.size() && !TextLexer::IsLineEnd(view.at(end)) && view.at(end) != quote) ++end;
      WebSocketTokens(reading, at + header.size(), end);
    }
  }
  if (view.contains(QLatin1StringView("$4"))) AuthFrames(reading);
  if (view.contains(QLatin1StringView("HELLO")) || view.contains(QLatin1StringView("hello")) ||
      view.contains(QLatin1StringView("MIGRATE")) || view.contains(QLatin1StringView("migrate")) ||
      view.contains(QLatin1StringView("db.auth(")))
    InlineCommands(reading);
}

}  // namespace ProtocolCredentials
