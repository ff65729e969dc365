/*
 * Turns a node kind into its display name through a single switch, with a fixed fallback text
 * instead of a failure for the rest.
 */
#include "markdown/model/MKTypes.h"

namespace DuvavozeZiz {

QString ToString(MKBlockTypes kind) {
  switch (kind) {
    case MKBlockTypes::ATXHeading:
      return QStringLiteral("ATX Heading");
    // The names are not simply the enumerators with spaces put in: BlockQuote gives one word, and
    // HTMLBlock below gives just "HTML".
    case MKBlockTypes::BlockQuote:
      return QStringLiteral("Blockquote");
    case MKBlockTypes::Document:
      return QStringLiteral("Document");
    case MKBlockTypes::FencedCode:
      return QStringLiteral("Fenced Code");
    case MKBlockTypes::HTMLBlock:
      return QStringLiteral("HTML");
    case MKBlockTypes::IndentedCode:
      return QStringLiteral("Indented Code");
    case MKBlockTypes::List:
      return QStringLiteral("List");
    case MKBlockTypes::ListItem:
      return QStringLiteral("List Item");
    case MKBlockTypes::Paragraph:
      return QStringLiteral("Paragraph");
    case MKBlockTypes::ReferenceDefinition:
      return QStringLiteral("Reference Definition");
    case MKBlockTypes::SetextHeading:
      return QStringLiteral("Setext Heading");
    case MKBlockTypes::Table:
      return QStringLiteral("Table");
    case MKBlockTypes::TableBody:
      return QStringLiteral("Table Body");
    case MKBlockTypes::TableCell:
      return QStringLiteral("Table Cell");
    case MKBlockTypes::TableHead:
      return QStringLiteral("Table Head");
    case MKBlockTypes::TableRow:
      return QStringLiteral("Table Row");
    case MKBlockTypes::ThematicBreak:
      return QStringLiteral("Thematic Break");
    // Since an enumeration variable can hold an unnamed number, this branch makes every path
    // return a string. It also keeps compilers from warning about an enumerator without a case
    // under the usual switch check, so a new block kind needs its name added by hand.
    default:
      return QStringLiteral("Unknown block type");
  }
}

}  // namespace DuvavozeZiz
