#include "tools/rest/CredentialXml.h"

#include "tools/rest/Credentials.h"

#include <vector>

namespace Credentials {

namespace {

class XmlCleaner {
 public:
  explicit XmlCleaner(const QString& text) : mText(text), mEnd(text.size()) { mOut.reserve(text.size()); }

  std::optional<QString> Run() {
    if (mAt < mEnd && mText[mAt] == QChar(0xFEFF)) Copy(1);
    bool element = false;
    while (mAt < mEnd) {
      if (mText[mAt] != u'<') {
        if (!Text()) return std::nullopt;
        continue;
      }
      bool ok = false;
      if (At("<?"))
        ok = CopyThrough(QLatin1StringView("?>"));
      else if (At("<!--"))
        ok = CopyThrough(QLatin1StringView("-->"));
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
    if (!element || !mOpen.empty()) return std::nullopt;
    return std::move(mOut);
  }

 private:
  struct Open {
    QString name;
    bool secret = false;
  };

  bool At(const char* literal) const { return QStringView(mText).sliced(mAt).startsWith(QLatin1StringView(literal)); }

  void Copy(qsizetype length) {
    mOut += QStringView(mText).sliced(mAt, length);
    mAt += length;
  }

  bool CopyThrough(QLatin1StringView close) {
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

  // Character data up to the next tag: dropped inside a credential
  // element; outside every element only white space may stand.
  bool Text() {
    qsizetype end = mText.indexOf(QLatin1Char('<'), mAt);
    if (end < 0) end = mEnd;
    const QStringView text = QStringView(mText).sliced(mAt, end - mAt);
    if (mOpen.empty() && !text.trimmed().isEmpty()) return false;
    if (!InSecret()) mOut += text;
    mAt = end;
    return true;
  }

  bool CData() {
    if (mOpen.empty()) return false;
    const qsizetype end = mText.indexOf(QLatin1StringView("]]>"), mAt + 9);
    if (end < 0) return false;
    if (InSecret()) {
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
    while (true) {
      SkipSpace();
      if (mAt >= mEnd) return false;
      if (At("/>")) {
        Copy(2);
        return true;
      }
      if (mText[mAt] == u'>') {
        Copy(1);
        const QString parent = mOpen.empty() ? QString() : mOpen.back().name;
        mOpen.push_back({name, IsCredentialMember(parent, name)});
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
      if (IsCredentialMember(name, attribute)) {
        mOut += quote;
        mOut += quote;
        mAt = close + 1;
      } else {
        Copy(close + 1 - mAt);
      }
    }
  }

  bool EndTag() {
    Copy(2);
    const QString name = Name();
    SkipSpace();
    if (mOpen.empty() || name != mOpen.back().name || mAt >= mEnd || mText[mAt] != u'>') return false;
    Copy(1);
    mOpen.pop_back();
    return true;
  }

  const QString& mText;
  const qsizetype mEnd;
  qsizetype mAt = 0;
  QString mOut;
  std::vector<Open> mOpen;
};

}  // namespace

std::optional<QString> WithoutXmlCredentials(const QString& text) { return XmlCleaner(text).Run(); }

}  // namespace Credentials
