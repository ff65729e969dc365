#include "tools/dataformat/XmlFormatter.h"

#include <QVarLengthArray>

namespace {

using Kind = XmlTokenKind;

bool StartsWithNoCase(QStringView chars, qsizetype at, QStringView opener) {
  return chars.mid(at, opener.size()).compare(opener, Qt::CaseInsensitive) == 0 && chars.size() - at >= opener.size();
}

QString LineFault(qint64 line, const char* sentence) {
  return QStringLiteral("Line ") + QString::number(line) + QString::fromLatin1(sentence);
}

// Whether the tag sets xml:space, and to what: 1 preserve, 0 default,
// -1 not set (or an unknown value, which changes nothing).
int XmlSpaceOf(const XmlToken& tag) {
  for (const QString& attribute : tag.AttrList) {
    const qsizetype eq = attribute.indexOf(u'=');
    if (eq < 0 || QStringView(attribute).left(eq) != u"xml:space") continue;
    QStringView value = QStringView(attribute).mid(eq + 1);
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
      value = value.mid(1, value.size() - 2);
    if (value == u"preserve") return 1;
    if (value == u"default") return 0;
  }
  return -1;
}

QString TagText(const XmlToken& token, QStringView closer, qint64 depth, const QString& unit, bool onePerLine) {
  QString text = u'<' + token.Name;
  if (onePerLine && token.AttrList.size() >= 2) {
    const QString pad = unit.repeated(depth + 1);
    for (const QString& attribute : token.AttrList) text += u'\n' + pad + attribute;
  } else {
    for (const QString& attribute : token.AttrList) text += u' ' + attribute;
  }
  // A start tag whose last word ends in "/" (as in <a b/ >) keeps a space
  // before its ">": written together they would read as an empty tag.
  if (closer == u">" && text.endsWith(u'/')) text += u' ';
  text += closer;
  return text;
}

// Collapses white space runs to one space. The edges go, except where the
// text meets a neighbouring item with white space between: "Hello <b>" must
// not become "Hello<b>". An empty result means white space only.
QString CollapseSpace(QStringView text, bool keepLeadingSpace, bool keepTrailingSpace) {
  QString out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (QChar c : text) {
    if (XmlFormatter::IsSpace(c)) {
      pendingSpace = true;
      continue;
    }
    if (pendingSpace && (!out.isEmpty() || keepLeadingSpace)) out += u' ';
    pendingSpace = false;
    out += c;
  }
  if (pendingSpace && keepTrailingSpace && !out.isEmpty()) out += u' ';
  return out;
}

// Writes the checked tokens again. Output goes straight into one string:
// items are joined with LF when pretty-printing and with nothing when
// minifying.
class Writer {
 public:
  Writer(const QList<XmlToken>& tokens, const QString& unit, bool minify, bool onePerLine, bool removeComments)
      : mTokens(tokens), mUnit(unit), mMinify(minify), mOnePerLine(onePerLine), mRemoveComments(removeComments) {}

  QString Run() {
    const qsizetype count = mTokens.size();
    for (qsizetype i = 0; i < count; ++i) {
      const XmlToken& token = mTokens[i];
      switch (token.Kind) {
        case Kind::Text:
          WriteText(i);
          break;
        case Kind::Comment:
          if (!mRemoveComments) Emit(token.Text);
          break;
        case Kind::CData:
        case Kind::Instruction:
        case Kind::Declaration:
          Emit(token.Text);
          break;
        case Kind::EmptyTag:
          Emit(TagText(token, u"/>", mDepth, mUnit, TagPerLine()));
          break;
        case Kind::EndTag:
          WriteEndTag(token);
          break;
        case Kind::StartTag:
          i = WriteStartTag(i);
          break;
      }
    }
    return mOut;
  }

 private:
  bool Preserving() const { return !mPreserve.isEmpty() && mPreserve.back(); }
  // Inside an element written on one line, tags are never split.
  bool TagPerLine() const { return mOnePerLine && !mMinify && mInline == 0; }

  void Emit(const QString& item) {
    if (mInline > 0 || mMinify) {
      (mInline > 0 ? mInlineText : mOut) += item;
      return;
    }
    if (!mFirst) mOut += u'\n';
    mFirst = false;
    for (qint64 level = 0; level < mDepth; ++level) mOut += mUnit;
    mOut += item;
  }

  void WriteText(qsizetype i) {
    const XmlToken& token = mTokens[i];
    if (Preserving()) {
      Emit(token.Text);
      return;
    }
    // A neighbour that is not the enclosing element's own tag is content the
    // space separated from this run.
    const bool siblingBefore = i > 0 && mTokens[i - 1].Kind != Kind::StartTag;
    const bool siblingAfter = i + 1 < mTokens.size() && mTokens[i + 1].Kind != Kind::EndTag;
    const QString text = CollapseSpace(token.Text, siblingBefore, siblingAfter);
    if (!text.isEmpty()) Emit(text);
  }

  void WriteEndTag(const XmlToken& token) {
    if (!mPreserve.isEmpty()) mPreserve.pop_back();
    if (mInline > 0) {
      mInlineText += QStringLiteral("</") + token.Name + u'>';
      if (--mInline == 0) Emit(std::exchange(mInlineText, QString()));
      return;
    }
    --mDepth;
    Emit(QStringLiteral("</") + token.Name + u'>');
  }

  // Returns the index of the last token it wrote.
  qsizetype WriteStartTag(qsizetype i) {
    const XmlToken& token = mTokens[i];
    const int space = XmlSpaceOf(token);
    const bool preserve = space < 0 ? Preserving() : space == 1;
    const qsizetype count = mTokens.size();
    if (mInline > 0) {
      ++mInline;
      mPreserve.push_back(preserve);
      mInlineText += TagText(token, u">", mDepth, mUnit, false);
      return i;
    }
    if (preserve && !mMinify) {
      // Text kept as written must not gain line breaks or indentation, so
      // the whole element goes on one line.
      mInline = 1;
      mPreserve.push_back(true);
      mInlineText = TagText(token, u">", mDepth, mUnit, false);
      return i;
    }
    if (!preserve) {
      if (i + 1 < count && mTokens[i + 1].Kind == Kind::EndTag) {
        Emit(TagText(token, u">", mDepth, mUnit, TagPerLine()) + QStringLiteral("</") + mTokens[i + 1].Name + u'>');
        return i + 1;
      }
      if (i + 2 < count && mTokens[i + 1].Kind == Kind::Text && mTokens[i + 2].Kind == Kind::EndTag &&
          !(mOnePerLine && token.AttrList.size() >= 2 && !mMinify) && !mTokens[i + 1].Text.contains(u'\n')) {
        const QString text = CollapseSpace(mTokens[i + 1].Text, false, false);
        if (!text.isEmpty()) {
          Emit(TagText(token, u">", mDepth, mUnit, false) + text + QStringLiteral("</") + mTokens[i + 2].Name +
               u'>');
          return i + 2;
        }
      }
    }
    Emit(TagText(token, u">", mDepth, mUnit, TagPerLine()));
    mPreserve.push_back(preserve);
    ++mDepth;
    return i;
  }

  const QList<XmlToken>& mTokens;
  const QString& mUnit;
  const bool mMinify;
  const bool mOnePerLine;
  const bool mRemoveComments;
  QString mOut;
  bool mFirst = true;
  qint64 mDepth = 0;
  // xml:space="preserve" in force, one entry per open element written on
  // its own.
  QVarLengthArray<bool, 32> mPreserve;
  // Open elements of the one-line item being built, and its text.
  qint64 mInline = 0;
  QString mInlineText;
};

}  // namespace

QString XmlFormatter::ErrorMessage() const { return mError; }

QString XmlFormatter::Format(const QString& text, const QString& indentUnit, bool minify, bool oneAttributePerLine,
                             bool removeComments) {
  mError.clear();
  // A byte-order mark may stand before the document; the result is written
  // without it.
  QString normalised = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
  if (normalised.contains(u'\r')) {
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
  }
  const QList<XmlToken> tokens = Tokenize(normalised);
  if (!mError.isEmpty() || !Validate(tokens)) return {};
  return Writer(tokens, indentUnit, minify, oneAttributePerLine, removeComments).Run();
}

QList<XmlToken> XmlFormatter::Tokenize(const QString& text) {
  const QStringView chars(text);
  const qsizetype n = chars.size();
  QList<XmlToken> tokens;
  qsizetype p = 0;
  qint64 line = 1;
  while (p < n) {
    XmlToken token;
    token.Line = line;
    if (chars[p] != u'<') {
      qsizetype e = p;
      while (e < n && chars[e] != u'<') {
        if (chars[e] == u'\n') ++line;
        ++e;
      }
      token.Text = chars.mid(p, e - p).toString();
      tokens.append(std::move(token));
      p = e;
      continue;
    }
    qsizetype e;
    qsizetype closerLength = 0;
    bool isTag = false;
    if (StartsWithNoCase(chars, p, u"<!--")) {
      token.Kind = Kind::Comment;
      e = FindClose(chars, p + 4, u"-->");
      closerLength = 3;
    } else if (StartsWithNoCase(chars, p, u"<![CDATA[")) {
      token.Kind = Kind::CData;
      e = FindClose(chars, p + 9, u"]]>");
      closerLength = 3;
    } else if (StartsWithNoCase(chars, p, u"<?")) {
      token.Kind = Kind::Instruction;
      e = FindClose(chars, p + 2, u"?>");
      closerLength = 2;
    } else if (StartsWithNoCase(chars, p, u"<!")) {
      token.Kind = Kind::Declaration;
      e = FindDoctypeEnd(chars, p + 2);
      closerLength = 1;
    } else {
      isTag = true;
      e = FindTagEnd(chars, p + 1);
    }
    if (e < 0) {
      mError = LineFault(line, ": a tag, comment or section that starts here is never closed.");
      return tokens;
    }
    if (isTag) {
      QStringView inner = chars.mid(p + 1, e - p - 1);
      if (inner.startsWith(u'/')) {
        token.Kind = Kind::EndTag;
        token.Name = inner.mid(1).trimmed().toString();
      } else {
        token.Kind = Kind::StartTag;
        if (inner.endsWith(u'/')) {
          inner.chop(1);
          token.Kind = Kind::EmptyTag;
        }
        qsizetype space = 0;
        while (space < inner.size() && !IsSpace(inner[space])) ++space;
        token.Name = inner.left(space).toString();
        if (space < inner.size()) token.AttrList = NormalizeAttributes(inner.mid(space));
      }
      if (token.Name.isEmpty()) {
        mError = LineFault(line, ": a tag has no name.");
        return tokens;
      }
      ++e;
    }
    for (qsizetype i = p; i < e; ++i)
      if (chars[i] == u'\n') ++line;
    if (!isTag) {
      e = std::min(n, e + closerLength);
      token.Text = chars.mid(p, e - p).toString();
    }
    tokens.append(std::move(token));
    p = e;
  }
  return tokens;
}

bool XmlFormatter::Validate(const QList<XmlToken>& tokens) {
  QList<const XmlToken*> open;
  for (const XmlToken& token : tokens) {
    if (token.Kind == Kind::StartTag) {
      open.append(&token);
    } else if (token.Kind == Kind::EndTag) {
      if (open.isEmpty()) {
        mError = QStringLiteral("Line %1: found </%2> with no matching start tag.").arg(token.Line).arg(token.Name);
        return false;
      }
      if (open.back()->Name != token.Name) {
        mError = QStringLiteral("Line %1: expected </%2> (opened on line %3) but found </%4>.")
                     .arg(QString::number(token.Line), open.back()->Name, QString::number(open.back()->Line),
                          token.Name);
        return false;
      }
      open.pop_back();
    }
  }
  if (open.isEmpty()) return true;
  mError = u'<' + open.back()->Name + QStringLiteral("> opened on line ") + QString::number(open.back()->Line) +
           QStringLiteral(" is never closed.");
  return false;
}

QStringList XmlFormatter::NormalizeAttributes(QStringView text) {
  QStringList result;
  const qsizetype n = text.size();
  qsizetype i = 0;
  const auto skipSpace = [&](qsizetype at) {
    while (at < n && IsSpace(text[at])) ++at;
    return at;
  };
  while (true) {
    i = skipSpace(i);
    if (i >= n) break;
    qsizetype j = i;
    while (j < n && !IsSpace(text[j]) && text[j] != u'=') ++j;
    const QStringView name = text.mid(i, j - i);
    j = skipSpace(j);
    if (j < n && text[j] == u'=') {
      const qsizetype k = skipSpace(j + 1);
      qsizetype e = k;
      if (k < n && (text[k] == u'"' || text[k] == u'\'')) {
        const qsizetype q = text.indexOf(text[k], k + 1);
        e = q < 0 ? n : q + 1;
      } else {
        while (e < n && !IsSpace(text[e])) ++e;
      }
      result.append(name.toString() + u'=' + text.mid(k, e - k).toString());
      i = e;
    } else {
      result.append(name.toString());
      i = j;
    }
  }
  return result;
}

qsizetype XmlFormatter::FindTagEnd(QStringView chars, qsizetype start) {
  QChar quote;
  for (qsizetype i = start; i < chars.size(); ++i) {
    const QChar c = chars[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      return i;
    } else if (c == u'<') {
      return -1;
    }
  }
  return -1;
}

qsizetype XmlFormatter::FindClose(QStringView chars, qsizetype start, QStringView closer) {
  if (start > chars.size()) return -1;
  return chars.indexOf(closer, start);
}

qsizetype XmlFormatter::FindDoctypeEnd(QStringView chars, qsizetype start) {
  QChar quote;
  qint64 depth = 0;
  for (qsizetype i = start; i < chars.size(); ++i) {
    const QChar c = chars[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (depth > 0 && c == u'<' && chars.mid(i).startsWith(u"<!--")) {
      // Comments and processing instructions of the internal subset are
      // free text: an apostrophe in them opens no quotation.
      const qsizetype end = chars.indexOf(u"-->", i + 4);
      if (end < 0) return -1;
      i = end + 2;
    } else if (depth > 0 && c == u'<' && chars.mid(i).startsWith(u"<?")) {
      const qsizetype end = chars.indexOf(u"?>", i + 2);
      if (end < 0) return -1;
      i = end + 1;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'[') {
      ++depth;
    } else if (c == u']') {
      --depth;
    } else if (c == u'>' && depth <= 0) {
      return i;
    }
  }
  return -1;
}
