#include "tools/cleaner/ConnectionCredentials.h"

#include "tools/cleaner/PlacedValues.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/TextLexer.h"

#include <QStringView>

namespace ConnectionCredentials {

namespace {

// How far back a user and password are looked for: no text costs more
// than a walk through it.
constexpr qsizetype kLongestWord = 256;

bool IsIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

class Reader {
 public:
  explicit Reader(const Reading& text) : mReading(text), mText(text.Text()) {}

  // Go's MySQL DSN and Oracle's JDBC URLs here, the other shapes after.
  void Run() {
    for (const QLatin1StringView protocol :
         {QLatin1StringView("@tcp("), QLatin1StringView("@tcp6("), QLatin1StringView("@unix("),
          QLatin1StringView("@udp("), QLatin1StringView("@/")}) {
      // (Each walk back stops at the "@" before: the text is walked once.)
      qsizetype floor = 0;
      for (qsizetype at = mText.indexOf(protocol); at >= 0; floor = at + 1, at = mText.indexOf(protocol, at + 1)) {
        qsizetype start = at;
        while (start > floor && at - start < kLongestWord && !TextLexer::EndsWordAt(mText, start - 1) &&
               mText.at(start - 1) != u'=')
          --start;
        const qsizetype colon = mText.sliced(start, at - start).indexOf(u':');
        // The user is a name: "10:30@tcp(" is none.
        if (colon <= 0 || !(mText.at(start).isLetter() || mText.at(start) == u'_') ||
            mText.sliced(start, at - start).contains(QLatin1StringView("//")))
          continue;
        // user:password@/db, no address: not "@//" (Easy Connect's), nor a
        // run of colons (a URL's scheme).
        if (protocol.size() == 2 && (mText.sliced(at).startsWith(QLatin1StringView("@//")) ||
                                     mText.sliced(start + colon + 1, at - start - colon - 1).contains(u':')))
          continue;
        if (PlacedValues::IsWord(mText, start + colon + 1, at)) mReading.Take(start + colon + 1, at, ValueKind::Word);
      }
    }
    const QLatin1StringView oracle("jdbc:oracle:");
    for (qsizetype at = mText.indexOf(oracle); at >= 0; at = mText.indexOf(oracle, at + 1)) {
      qsizetype k = at + oracle.size();
      while (k < mText.size() && mText.at(k).isLetterOrNumber()) ++k;
      if (k >= mText.size() || mText.at(k) != u':') continue;
      const qsizetype user = k + 1;
      qsizetype end = user;
      while (end < mText.size() && end - user < kLongestWord && !TextLexer::EndsWordAt(mText, end) &&
             mText.at(end) != u'@')
        ++end;
      const qsizetype slash = mText.sliced(user, end - user).indexOf(u'/');
      if (end >= mText.size() || mText.at(end) != u'@' || slash <= 0) continue;
      if (PlacedValues::IsWord(mText, user + slash + 1, end)) mReading.Take(user + slash + 1, end, ValueKind::Word);
    }
    if (mText.contains(u'/') && mText.contains(u'@')) EasyConnect();
    if (mText.contains(QLatin1StringView("assword")) || mText.contains(QLatin1StringView("ASSWORD"))) KeywordStrings();
  }

  // user/password@host:port/service, user/password@//host...: a user
  // that begins a word, a password without a stop, a host with a port or
  // after "//".
  void EasyConnect() {
    qsizetype floor = 0;
    for (qsizetype at = mText.indexOf(u'@'); at >= 0; floor = at + 1, at = mText.indexOf(u'@', at + 1)) {
      qsizetype slash = at;
      while (slash > floor && at - slash < kLongestWord && mText.at(slash - 1) != u'/' &&
             !TextLexer::EndsWordAt(mText, slash - 1))
        --slash;
      if (slash == 0 || slash == at || mText.at(slash - 1) != u'/') continue;
      qsizetype user = slash - 1;
      while (user > 0 && slash - user < kLongestWord &&
             (IsIdentifierChar(mText.at(user - 1)) || mText.at(user - 1) == u'$' || mText.at(user - 1) == u'#' ||
              mText.at(user - 1) == u'.'))
        --user;
      if (user == slash - 1 || !mText.at(user).isLetter() ||
          (user > 0 && !TextLexer::EndsWordAt(mText, user - 1) && mText.at(user - 1) != u'=' &&
           mText.at(user - 1) != u':'))
        continue;
      // (A jdbc:oracle:...: user is read above; ":" before the user is
      // such a URL's.)
      if (user > 0 && mText.at(user - 1) == u':' &&
          !mText.sliced(0, user).endsWith(QLatin1StringView("thin:"), Qt::CaseInsensitive) &&
          !mText.sliced(0, user).endsWith(QLatin1StringView("oci:"), Qt::CaseInsensitive))
        continue;
      const QStringView after = mText.sliced(at + 1);
      bool host = after.startsWith(QLatin1StringView("//"));
      if (!host) {
        qsizetype k = 0;
        while (k < after.size() && k < kLongestWord &&
               (after.at(k).isLetterOrNumber() || after.at(k) == u'.' || after.at(k) == u'-'))
          ++k;
        qsizetype port = k + 1;
        while (port < after.size() && port - k < 7 && after.at(port).isDigit()) ++port;
        // (A port ends its run: image@sha256:4d5e... is a digest.)
        host = k > 0 && k < after.size() && after.at(k) == u':' && port > k + 1 &&
               (port == after.size() || after.at(port) == u'/' || after.at(port) == u':' ||
                TextLexer::EndsWordAt(after, port));
      }
      if (host && PlacedValues::IsWord(mText, slash, at)) mReading.Take(slash, at, ValueKind::Word);
    }
  }

  // A password in a string of keyword=value pairs separated by blanks or
  // commas, beside a host, a database or a user: libpq's conninfo,
  // StackExchange.Redis's configuration.
  void KeywordStrings() {
    for (qsizetype lineStart = 0, lineEnd = 0; lineStart < mText.size(); lineStart = lineEnd + 1) {
      lineEnd = lineStart;
      while (lineEnd < mText.size() && !TextLexer::IsLineEnd(mText.at(lineEnd))) ++lineEnd;
      const QStringView line = mText.sliced(lineStart, lineEnd - lineStart);
      if (!line.contains(QLatin1StringView("assword")) && !line.contains(QLatin1StringView("ASSWORD"))) continue;
      if (!(line.contains(QLatin1StringView("host="), Qt::CaseInsensitive) ||
            line.contains(QLatin1StringView("dbname="), Qt::CaseInsensitive) ||
            line.contains(QLatin1StringView("user="), Qt::CaseInsensitive) ||
            line.contains(QLatin1StringView(",password="), Qt::CaseInsensitive)))
        continue;
      for (qsizetype at = line.indexOf(QLatin1StringView("password"), 0, Qt::CaseInsensitive); at >= 0;
           at = line.indexOf(QLatin1StringView("password"), at + 8, Qt::CaseInsensitive)) {
        if (at > 0 && !(line.at(at - 1).isSpace() || line.at(at - 1) == u',' || TextLexer::IsQuote(line.at(at - 1))))
          continue;
        qsizetype k = at + 8;
        while (k < line.size() && TextLexer::IsBlank(line.at(k))) ++k;
        if (k >= line.size() || line.at(k) != u'=') continue;
        qsizetype start = lineStart + k + 1;
        while (start < lineEnd && TextLexer::IsBlank(mText.at(start))) ++start;
        // libpq quotes a value with single quotes.
        qsizetype end = start < lineEnd && mText.at(start) == u'\'' ? PlacedValues::QuotedEnd(mText, start, 4096) : -1;
        if (end < 0) {
          end = start;
          while (end < lineEnd && !TextLexer::EndsWordAt(mText, end)) ++end;
          // (A name before "(" calls what makes the password: none is
          // written here.)
          if (end < lineEnd && mText.at(end) == u'(') continue;
        }
        PlacedValues::Propose(mReading, start, end, ValueKind::Word);
      }
    }
  }

 private:
  const Reading& mReading;
  QStringView mText;
};

}  // namespace

void Propose(const Reading& text) { Reader(text).Run(); }

}  // namespace ConnectionCredentials
