/*
 * Cuts XML text into pieces by looking for the next "<" and then for the end that suits the
 * characters after it. Next dispatches to one of three end finders, which return an index or -1,
 * and moves the shared position and line count forward only when a piece is complete. A fault is
 * sticky: once set, further calls return false. Tags are cut loosely here, so odd names and
 * unquoted values still come out as pieces.
 */
#include "tools/dataformat/XmlScanner.h"

#include <algorithm>

namespace {

using Kind = XmlTokenKind;

qint64 LineFeedsIn(QStringView text) { return std::count(text.utf16(), text.utf16() + text.size(), char16_t(u'\n')); }

QString LineFault(qint64 line, const char* sentence) {
  return QStringLiteral("Line ") + QString::number(line) + QString::fromLatin1(sentence);
}

}  // namespace

bool XmlScanner::Next(XmlPiece& piece) {
  const qsizetype n = mChars.size();
  if (mPos >= n || !mFault.isEmpty()) return false;
  const qsizetype p = mPos;
  piece = XmlPiece();
  piece.Line = mLine;
  if (mChars[p] != u'<') {
    qsizetype e = mChars.indexOf(u'<', p);
    if (e < 0) e = n;
    piece.Text = mChars.mid(p, e - p);
    piece.Source = piece.Text;
    mLine += LineFeedsIn(piece.Text);
    mPos = e;
    return true;
  }

  // The openers are told apart by the characters after the "<"; only
  // "CDATA" has letters, which match in either case.
  const auto at = [&](qsizetype i) { return i < n ? mChars[i].unicode() : char16_t(0); };
  // For a tag e is the index of its ">", for the other kinds the start of the closer, and -1 means
  // never closed.
  qsizetype e;
  qsizetype closerLength = 0;
  bool isTag = false;
  if (at(p + 1) == u'!' && at(p + 2) == u'-' && at(p + 3) == u'-') {
    piece.Kind = Kind::Comment;
    // The search starts behind the whole opener, so its own dashes cannot serve as part of the
    // closer.
    e = FindClose(p + 4, u"-->");
    closerLength = 3;
  } else if (at(p + 1) == u'!' && at(p + 2) == u'[' && n - p >= 9 &&
             mChars.mid(p + 3, 6).compare(u"CDATA[", Qt::CaseInsensitive) == 0) {
    piece.Kind = Kind::CData;
    e = FindClose(p + 9, u"]]>");
    closerLength = 3;
  } else if (at(p + 1) == u'?') {
    piece.Kind = Kind::Instruction;
    e = FindClose(p + 2, u"?>");
    closerLength = 2;
  } else if (at(p + 1) == u'!') {
    piece.Kind = Kind::Declaration;
    e = FindDoctypeEnd(p + 2);
    closerLength = 1;
  } else {
    isTag = true;
    e = FindTagEnd(p + 1);
  }
  if (e < 0) {
    mFault = LineFault(mLine, ": a tag, comment or section that starts here is never closed.");
    return false;
  }
  if (isTag) {
    QStringView inner = mChars.mid(p + 1, e - p - 1);
    if (inner.startsWith(u'/')) {
      piece.Kind = Kind::EndTag;
      piece.Name = inner.mid(1).trimmed();
    } else {
      piece.Kind = Kind::StartTag;
      // For <a/> the inner text is "a/" and loses its slash; in <a x="/"> it ends with a quote, so
      // the tag stays a StartTag.
      if (inner.endsWith(u'/')) {
        inner.chop(1);
        piece.Kind = Kind::EmptyTag;
      }
      qsizetype space = 0;
      while (space < inner.size() && !IsSpace(inner[space])) ++space;
      piece.Name = inner.left(space);
      piece.Attributes = inner.mid(space);
    }
    // A space straight after the "<" ends up here too, since the name stops at the first white
    // space.
    if (piece.Name.isEmpty()) {
      mFault = LineFault(mLine, ": a tag has no name.");
      return false;
    }
    ++e;
  }
  // For the other kinds e is still the start of the closer, which holds no
  // LF.
  mLine += LineFeedsIn(mChars.mid(p, e - p));
  if (!isTag) {
    e = std::min(n, e + closerLength);
    piece.Text = mChars.mid(p, e - p);
  }
  piece.Source = mChars.mid(p, e - p);
  mPos = e;
  return true;
}

void XmlScanner::SplitAttributes(QStringView text, XmlAttributes& out) {
  out.clear();
  const qsizetype n = text.size();
  const auto skipSpace = [&](qsizetype at) {
    while (at < n && IsSpace(text[at])) ++at;
    return at;
  };
  qsizetype i = 0;
  while (true) {
    i = skipSpace(i);
    if (i >= n) break;
    // A name may come out empty when the text starts with "=", but the "=" is then consumed below,
    // so each round moves forward.
    qsizetype j = i;
    while (j < n && !IsSpace(text[j]) && text[j] != u'=') ++j;
    XmlAttribute attribute;
    attribute.Name = text.mid(i, j - i);
    j = skipSpace(j);
    if (j < n && text[j] == u'=') {
      // White space around "=" is skipped: "x = y" gives the value y, while "x=" at the end gives
      // an empty value with HasValue set.
      const qsizetype k = skipSpace(j + 1);
      qsizetype e = k;
      if (k < n && (text[k] == u'"' || text[k] == u'\'')) {
        // A value whose quote is never closed runs to the end.
        const qsizetype q = text.indexOf(text[k], k + 1);
        e = q < 0 ? n : q + 1;
      } else {
        while (e < n && !IsSpace(text[e])) ++e;
      }
      attribute.Value = text.mid(k, e - k);
      attribute.HasValue = true;
      i = e;
    } else {
      i = j;
    }
    out.append(attribute);
  }
}

qsizetype XmlScanner::FindTagEnd(qsizetype start) const {
  char16_t quote = 0;
  const char16_t* chars = mChars.utf16();
  for (qsizetype i = start, n = mChars.size(); i < n; ++i) {
    const char16_t c = chars[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      return i;
    } else if (c == u'<') {
      // A "<" outside quotes means the tag before it was left open: <a <b> faults at the first
      // "<". Inside quotes it is passed over.
      return -1;
    }
  }
  return -1;
}

qsizetype XmlScanner::FindClose(qsizetype start, QStringView closer) const {
  if (start > mChars.size()) return -1;
  return mChars.indexOf(closer, start);
}

qsizetype XmlScanner::FindDoctypeEnd(qsizetype start) const {
  char16_t quote = 0;
  // Depth counts open "[", so the ">" of a declaration inside the internal subset does not end the
  // DOCTYPE; only one at depth 0 or below does.
  qint64 depth = 0;
  for (qsizetype i = start; i < mChars.size(); ++i) {
    const char16_t c = mChars[i].unicode();
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (depth > 0 && c == u'<' && mChars.mid(i).startsWith(u"<!--")) {
      // Comments and processing instructions of the internal subset are
      // free text: an apostrophe in them opens no quotation.
      const qsizetype end = mChars.indexOf(u"-->", i + 4);
      if (end < 0) return -1;
      // Stops on the closer's last character, because the loop's own ++i steps past it.
      i = end + 2;
    } else if (depth > 0 && c == u'<' && mChars.mid(i).startsWith(u"<?")) {
      const qsizetype end = mChars.indexOf(u"?>", i + 2);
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
