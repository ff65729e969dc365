#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

#include "tools/dataformat/XmlScanner.h"

// The rules of XML 1.0 that make a document well-formed, beyond the nesting
// that XmlNesting checks and the closing of constructs that XmlScanner
// checks: one root element, with only comments, processing instructions, a
// document type declaration and white space around it; valid names; each
// attribute once, quoted, apart from the next by white space, without a raw
// "<" and with whole references; references in text to characters XML
// allows and to declared entities; no "]]>" in text and no "--" in comments;
// the XML declaration first and written as its grammar says.
//
// It reads the scanner's pieces in order, the first piece being the start
// of the document (after a byte-order mark). Only the first fault counts:
// Fault holds its sentence, which names the rule and the line, and later
// pieces are not looked at. The internal subset of a document type
// declaration is read only for its general entities; its declarations are
// not checked further.
class XmlWellFormedness {
 public:
  void Visit(const XmlPiece& piece);
  // After the last piece.
  void Finish();
  // Empty while no rule is broken.
  const QString& Fault() const { return mFault; }

 private:
  void CheckText(const XmlPiece& piece);
  void CheckTag(const XmlPiece& piece);
  void CheckEndTag(const XmlPiece& piece);
  void CheckComment(const XmlPiece& piece);
  void CheckInstruction(const XmlPiece& piece, bool first);
  void CheckXmlDeclaration(const XmlPiece& piece);
  void CheckDeclaration(const XmlPiece& piece);
  void CheckDocumentType(const XmlPiece& piece);
  // Checks the characters of source[from, to) and the references in them;
  // `attribute`: a "<" is a fault too.
  bool CheckCharacters(const XmlPiece& piece, qsizetype from, qsizetype to, bool references, bool attribute);
  bool CheckReference(const XmlPiece& piece, qsizetype at, qsizetype to, qsizetype& end);
  void Fail(const XmlPiece& piece, qsizetype at, const QString& sentence);

  bool mStarted = false;
  qint64 mDepth = 0;
  qint64 mRoots = 0;
  bool mDocumentType = false;
  // Declared in the internal subset.
  QSet<QString> mEntities;
  // An external subset or a parameter entity may declare any entity, which
  // the check cannot see: then every entity name is taken as declared.
  bool mEntitiesUnknown = false;
  QString mFault;
};
