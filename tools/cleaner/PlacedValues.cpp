/*
 * Turns a span found by its place into at most one Take on the Reading. Propose first drops what
 * is empty, already marked or a reference, then tries quoted content, and only then the unquoted
 * kind. Spans count from the start of the piece; IsInString alone shifts them to the whole text.
 * BlockScalarLines and QuotedEnd only find bounds.
 */
#include "tools/cleaner/PlacedValues.h"

#include "tools/cleaner/TextLexer.h"
#include "tools/cleaner/WrittenValues.h"

namespace PlacedValues {

bool IsWordText(QStringView value) { return TextLexer::IsWordSpan(value, 0, value.size()); }

bool IsWord(QStringView text, qsizetype from, qsizetype to) {
  const auto glued = [&](qsizetype at) {
    return at > 0 && at + 1 < text.size() && (text.at(at) == u'\'' || text.at(at) == u'`') &&
           text.at(at - 1).isLetterOrNumber() && text.at(at + 1).isLetterOrNumber();
  };
  return TextLexer::IsWordSpan(text, from, to) && !glued(from - 1) && !glued(to);
}

QStringView Unquoted(QStringView value) {
  // The size check keeps a lone quote from serving as both its opening and its close.
  if (value.size() >= 2 && TextLexer::IsQuote(value.front()) && value.back() == value.front())
    return value.sliced(1, value.size() - 2);
  return value;
}

bool IsInString(const Reading& text, qsizetype from, qsizetype to) {
  if (to <= from) return false;
  const QStringView whole = text.WholeText();
  const qsizetype base = text.Offset();
  if (TextLexer::IsStringContent(whole, base + from, base + to)) return true;
  const QChar open = text.QuoteOpenAt(from);
  return !open.isNull() && TextLexer::ClosingQuote(whole, base + from, open) >= base + to;
}

void Propose(const Reading& text, qsizetype from, qsizetype to, ValueKind unquoted, Mark mark) {
  if (to <= from) return;
  const QStringView value = text.Text().sliced(from, to - from);
  const QStringView content = Unquoted(value);
  if (content.isEmpty() || content == QLatin1StringView("...") || WrittenValues::IsReference(content)) return;
  // Content is shorter only when quotes came off; "'a'b'" fails IsInString and falls through with
  // its quotes.
  if (content.size() < value.size() && IsInString(text, from + 1, to - 1)) {
    text.Take(from + 1, to - 1, ValueKind::Quoted);
    return;
  }
  if (unquoted == ValueKind::Word) {
    if (IsWord(text.Text(), from, to)) text.Take(from, to, ValueKind::Word, mark);
    return;
  }
  text.Take(from, to, unquoted, mark);
}

std::optional<std::pair<qsizetype, qsizetype>> BlockScalarLines(QStringView text, qsizetype keyLineEnd,
                                                                qsizetype column) {
  if (keyLineEnd >= text.size()) return std::nullopt;
  // (The first line's indent stays, as a one-line value's blanks do.)
  qsizetype from = TextLexer::NextLine(text, keyLineEnd);
  while (from < text.size() && TextLexer::IsBlank(text.at(from))) ++from;
  qsizetype to = -1;
  // Starts back at the line's start, since `from` is past the indent and would measure 0, ending
  // the block at once.
  for (qsizetype at = TextLexer::LineStart(text, from); at < text.size();) {
    const qsizetype end = TextLexer::LineEnd(text, at);
    qsizetype indent = at;
    while (indent < end && TextLexer::IsBlank(text.at(indent))) ++indent;
    // With the key at column 2, an indent of 2 ends the block and 3 stays in it.
    if (indent < end && indent - at <= column) break;
    // Blank lines don't move `to`, so those trailing the block are left out.
    if (indent < end) to = end;
    if (end >= text.size()) break;
    at = TextLexer::NextLine(text, end);
  }
  if (to < 0) return std::nullopt;
  return std::pair{from, to};
}

qsizetype QuotedEnd(QStringView text, qsizetype at, qsizetype longest) {
  if (at >= text.size()) return -1;
  // `longest` counts the opening quote: from 10 with 5, the close stands at 14 at the latest.
  const qsizetype close = TextLexer::StringClose(text.first(qMin(text.size(), at + longest)), at);
  return close < 0 ? -1 : close + 1;
}

}  // namespace PlacedValues
