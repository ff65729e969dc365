#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include "tools/dataformat/XmlToken.h"

// One construct of XML text as the scanner found it, as views into that
// text: nothing is copied. Tags carry their name and the attribute part of
// their inner text as written (from the first white space after the name,
// without the "/" of an empty-element tag); every other kind carries its
// characters exactly as written.
struct XmlPiece {
  XmlTokenKind Kind = XmlTokenKind::Text;
  // 1-based; counts LF characters only.
  qint64 Line = 0;
  QStringView Name;
  QStringView Attributes;
  QStringView Text;
  // Every kind: the construct exactly as written, a tag's "<" and ">"
  // included.
  QStringView Source;
};

// One attribute of a tag: a name alone ("checked"), or a name, "=" and the
// value with the quotes it was written with. The value may be empty ("x=").
struct XmlAttribute {
  QStringView Name;
  QStringView Value;
  bool HasValue = false;
};

using XmlAttributes = QVarLengthArray<XmlAttribute, 16>;

// Splits XML text into pieces, one at a time, in a single forward pass. It
// stops at the first construct that is never closed and at the first tag
// without a name; Fault then holds the sentence, with the line of that
// construct's "<". The text must outlive the scanner and its pieces.
class XmlScanner {
 public:
  explicit XmlScanner(QStringView text) : mChars(text) {}

  // Fills `piece` with the next construct; false at the end of the text or
  // at a fault (the faulty construct is not returned).
  bool Next(XmlPiece& piece);
  // Empty unless scanning stopped at a fault.
  const QString& Fault() const { return mFault; }

  // Replaces `out` with the attributes of a tag's attribute part, in source
  // order, without the white space between them and around their "=".
  static void SplitAttributes(QStringView text, XmlAttributes& out);

  // Only space, tab, LF and CR; a no-break space is text.
  static bool IsSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

 private:
  qsizetype FindTagEnd(qsizetype start) const;
  qsizetype FindClose(qsizetype start, QStringView closer) const;
  qsizetype FindDoctypeEnd(qsizetype start) const;

  QStringView mChars;
  qsizetype mPos = 0;
  qint64 mLine = 1;
  QString mFault;
};
