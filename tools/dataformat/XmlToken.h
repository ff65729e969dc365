#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The constructs the XML tokenizer tells apart. The numbers are fixed: they
// are the kinds other code and tests name.
enum class XmlTokenKind : qint64 {
  Text = 0,         // character data, verbatim
  StartTag = 1,     // <name ...>
  EndTag = 2,       // </name>
  EmptyTag = 3,     // <name .../>
  Comment = 4,      // <!-- ... -->
  CData = 5,        // <![CDATA[ ... ]]>
  Instruction = 6,  // <? ... ?>, the XML declaration included
  Declaration = 7,  // <!DOCTYPE ...> and any other <! markup
};

// One token: tags carry their name and normalised attributes, every other
// kind its characters exactly as written.
struct XmlToken {
  QStringList AttrList;
  XmlTokenKind Kind = XmlTokenKind::Text;
  // 1-based; counts LF characters only.
  qint64 Line = 0;
  QString Name;
  QString Text;
};

// Its members move by their bytes alone, so a growing list of a million
// tokens is moved with memcpy and realloc instead of one token at a time.
Q_DECLARE_TYPEINFO(XmlToken, Q_RELOCATABLE_TYPE);
