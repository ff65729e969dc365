/*
 * Walks XML text once from start to end and builds a second text from which the credentials are
 * missing. WithoutXmlCredentials hands the text to one XmlCleaner, whose Run looks at the
 * characters at mAt and picks the reader for that kind of markup. The readers move mAt forward and
 * append to mOut; a credential disappears because mAt passes it while nothing of it is appended.
 * StartTag pushes its judgement of an element onto mOpen, Text, CData and Comment consult the top
 * entry, and EndTag pops it. A reader that returns false makes the whole result nothing.
 */
#include "tools/rest/CredentialXml.h"

#include "tools/rest/CredentialSyntax.h"
#include "tools/rest/Credentials.h"

#include <algorithm>
#include <vector>

namespace Credentials {

namespace {

// Good for a single run: Run moves mOut away and leaves mAt where it stopped. The text is held by
// reference, so the caller's string must outlive the cleaner.
class XmlCleaner {
 public:
  // A negative `stopAfter` means no limit. With a limit of 100, a longer text reserves 101
  // characters, as Run stops only once the output exceeds the limit.
  XmlCleaner(const QString& text, qsizetype stopAfter) : mText(text), mEnd(text.size()), mStopAfter(stopAfter) {
    mOut.reserve(stopAfter >= 0 ? qMin(text.size(), stopAfter + 1) : text.size());
  }

  std::optional<QString> Run() {
    // A byte order mark is not white space, so Text would reject it as content outside every
    // element.
    if (mAt < mEnd && mText[mAt] == QChar(0xFEFF)) Copy(1);
    bool element = false;
    while (mAt < mEnd) {
      // Tested only between pieces of markup, so the output can pass the limit by a whole tag or
      // text. What comes back is a cleaned beginning: elements may still be open and the rest is
      // unread.
      if (mStopAfter >= 0 && mOut.size() > mStopAfter) return std::move(mOut);
      if (mText[mAt] != u'<') {
        if (!Text()) return std::nullopt;
        continue;
      }
      bool ok = false;
      // Comments and CDATA also begin with "<!", so they must be tried before Declaration, which
      // would copy their content unjudged.
      if (At("<?"))
        ok = CopyThrough(QLatin1StringView("?>"));
      else if (At("<!--"))
        ok = Comment();
      else if (At("<![CDATA["))
        ok = CData();
      else if (At("<!"))
        ok = Declaration();
      else if (At("</"))
        ok = EndTag();
      else
        ok = element = StartTag();
      if (!ok) return std::nullopt;
    }
    // Both tests are needed: "<a/>" sets `element` without ever entering mOpen, while "<a>" sets
    // it and stays open.
    if (!element || !mOpen.empty()) return std::nullopt;
    return std::move(mOut);
  }

 private:
  struct Open {
    QString name;
    // Everything inside is a credential's.
    bool secret = false;
    // A group's name: the text it holds itself is a credential.
    bool group = false;
  };

  bool At(const char* literal) const { return QStringView(mText).sliced(mAt).startsWith(QLatin1StringView(literal)); }

  void Copy(qsizetype length) {
    mOut += QStringView(mText).sliced(mAt, length);
    mAt += length;
  }

  bool CopyThrough(QLatin1StringView close) {
    // Starting after "<?" keeps its question mark from serving twice, so "<?>" does not close
    // itself.
    const qsizetype end = mText.indexOf(close, mAt + 2);
    if (end < 0) return false;
    Copy(end + close.size() - mAt);
    return true;
  }

  void SkipSpace() {
    const qsizetype from = mAt;
    while (mAt < mEnd && mText[mAt].isSpace()) ++mAt;
    mOut += QStringView(mText).sliced(from, mAt - from);
  }

  bool InSecret() const { return !mOpen.empty() && mOpen.back().secret; }
  // A group withholds only its own text and CDATA; `secret` reaches all descendants, because
  // StartTag hands it on.
  bool InSecretText() const { return !mOpen.empty() && (mOpen.back().secret || mOpen.back().group); }

  static bool IsXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

  // Character data up to the next tag: dropped inside a credential element,
  // but for white space alone, which keeps the element's layout; outside
  // every element only white space may stand.
  bool Text() {
    qsizetype end = mText.indexOf(QLatin1Char('<'), mAt);
    if (end < 0) end = mEnd;
    const QStringView text = QStringView(mText).sliced(mAt, end - mAt);
    if (mOpen.empty() && !text.trimmed().isEmpty()) return false;
    // Only the four XML white space characters count here, so a no-break space in a credential
    // element is content and is dropped.
    if (std::all_of(text.begin(), text.end(), IsXmlSpace))
      mOut += text;
    else if (!InSecretText())
      mOut += WithoutValueCredentials(text.toString(), true);
    mAt = end;
    return true;
  }

  // A comment inside a credential element may hold it too.
  bool Comment() {
    const qsizetype end = mText.indexOf(QLatin1StringView("-->"), mAt + 4);
    if (end < 0) return false;
    if (InSecret()) {
      mOut += QLatin1StringView("<!---->");
      mAt = end + 3;
    } else {
      Copy(end + 3 - mAt);
    }
    return true;
  }

  bool CData() {
    if (mOpen.empty()) return false;
    const qsizetype end = mText.indexOf(QLatin1StringView("]]>"), mAt + 9);
    if (end < 0) return false;
    if (InSecretText()) {
      mOut += QLatin1StringView("<![CDATA[]]>");
      mAt = end + 3;
      return true;
    }
    Copy(end + 3 - mAt);
    return true;
  }

  // <!DOCTYPE ...> with its internal subset in brackets.
  bool Declaration() {
    int depth = 0;
    QChar quote;
    // In `<!DOCTYPE a [<!ENTITY b "x>y">]>` the first ">" is quoted and the second stands at depth
    // 1, so only the last one ends the declaration.
    for (qsizetype i = mAt + 2; i < mEnd; ++i) {
      const QChar c = mText[i];
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'[') {
        ++depth;
      } else if (c == u']') {
        --depth;
      } else if (c == u'>' && depth <= 0) {
        Copy(i + 1 - mAt);
        return true;
      }
    }
    return false;
  }

  static bool EndsName(QChar c) { return c.isSpace() || c == u'/' || c == u'>' || c == u'=' || c == u'<'; }

  // Appends the name as it reads it, so callers must not copy it again. An empty result means no
  // name stands here, which they treat as unreadable.
  QString Name() {
    const qsizetype from = mAt;
    while (mAt < mEnd && !EndsName(mText[mAt])) ++mAt;
    mOut += QStringView(mText).sliced(from, mAt - from);
    return mText.sliced(from, mAt - from);
  }

  bool StartTag() {
    Copy(1);
    const QString name = Name();
    if (name.isEmpty()) return false;
    const Verdict verdict =
        InSecret() ? Verdict::Secret : mJudgements.Of(mOpen.empty() ? QString() : mOpen.back().name, name);
    while (true) {
      SkipSpace();
      if (mAt >= mEnd) return false;
      if (At("/>")) {
        Copy(2);
        return true;
      }
      if (mText[mAt] == u'>') {
        Copy(1);
        // Pushed only for a tag that stays open; "/>" returned earlier, since no end tag would
        // come to pop it.
        mOpen.push_back({name, verdict == Verdict::Secret, verdict == Verdict::Group});
        return true;
      }
      const QString attribute = Name();
      if (attribute.isEmpty()) return false;
      SkipSpace();
      if (mAt >= mEnd || mText[mAt] != u'=') return false;
      Copy(1);
      SkipSpace();
      if (mAt >= mEnd || (mText[mAt] != u'"' && mText[mAt] != u'\'')) return false;
      const QChar quote = mText[mAt];
      const qsizetype close = mText.indexOf(quote, mAt + 1);
      if (close < 0) return false;
      // An attribute of a credential element is a credential's too.
      if (verdict == Verdict::Secret || mJudgements.Of(name, attribute) != Verdict::Ordinary) {
        // Writing just the two quotes turns a withheld pin="1234" into pin="", which still reads
        // as XML.
        mOut += quote;
        mOut += quote;
        mAt = close + 1;
      } else {
        mOut += quote;
        mOut += WithoutValueCredentials(mText.sliced(mAt + 1, close - mAt - 1), true);
        mOut += quote;
        mAt = close + 1;
      }
    }
  }

  bool EndTag() {
    Copy(2);
    const QString name = Name();
    SkipSpace();
    // Names must match exactly, letter case and prefix included. The end check has to come before
    // mText[mAt] is read.
    if (mOpen.empty() || name != mOpen.back().name || mAt >= mEnd || mText[mAt] != u'>') return false;
    Copy(1);
    mOpen.pop_back();
    return true;
  }

  const QString& mText;
  const qsizetype mEnd;
  const qsizetype mStopAfter;
  qsizetype mAt = 0;
  QString mOut;
  std::vector<Open> mOpen;
  Judgements mJudgements;
};

}  // namespace

std::optional<QString> WithoutXmlCredentials(const QString& text, qsizetype stopAfter) {
  return XmlCleaner(text, stopAfter).Run();
}

}  // namespace Credentials
