#pragma once

// The enumerations of the Markdown engine and the engine's character unit.
//
// Text inside the engine is std::u32string: one element per Unicode code
// point, so every position and length counts code points, never UTF-16 units
// or bytes. kNoCharacter stands where a single character is missing: past the
// end of a line, and as the value of a line-ending character.
//
// Every enumeration is held as a signed 64-bit integer; a value outside the
// named members can be stored and is handled by the rule of its reader.

#include <QString>
#include <QtGlobal>

#include <string>
#include <string_view>

namespace DuvavozeZiz {

inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// Node kinds, numbered in the alphabetical order of their names.
enum class MKBlockTypes : qint64 {
  ATXHeading = 0,
  Block = 1,
  BlockQuote = 2,
  CodeSpan = 3,
  Document = 4,
  Emphasis = 5,
  FencedCode = 6,
  HTMLBlock = 7,
  IndentedCode = 8,
  InlineHTML = 9,
  InlineImage = 10,
  InlineLink = 11,
  InlineText = 12,
  List = 13,
  ListItem = 14,
  Paragraph = 15,
  ReferenceDefinition = 16,
  SetextHeading = 17,
  SoftBreak = 18,
  StrongEmphasis = 19,
  Table = 20,
  TableBody = 21,
  TableCell = 22,
  TableHead = 23,
  TableRow = 24,
  TextBlock = 25,
  ThematicBreak = 26,
};

enum class MKListTypes : qint64 { Bullet = 0, Ordered = 1 };

enum class MKListDelimiters : qint64 { Period = 0, Parenthesis = 1 };

enum class MKTableColumnAlignments : qint64 { None = 0, Left = 1, Center = 2, Right = 3 };

// 0 means "not set yet": the block parser sets the kind right after making the block.
enum class MKHTMLBlockTypes : qint64 {
  None = 0,
  Type1 = 1,
  Type2 = 2,
  Type3 = 3,
  Type4 = 4,
  Type5 = 5,
  Type6 = 6,
  Type7 = 7,
};

enum class MKLinkTypes : qint64 {
  CollapsedReference = 0,
  FullReference = 1,
  ShortcutReference = 2,
  Inline = 3,
};

// Display name of a node kind for messages ("List Item", "Blockquote"); inline
// kinds, Block, TextBlock and values outside the enumeration give
// "Unknown block type".
QString ToString(MKBlockTypes kind);

}  // namespace DuvavozeZiz
