/*
 * Turns a parsed markdown tree into HTML text, which gathers in mOutput until VisitDocument hands
 * it over. A visit to a node with children writes any opening tag at once and schedules the rest
 * on mTasks, a stack that Drive empties from the back, so closing pieces are scheduled in the
 * reverse of the order they appear in. Headings and code spans also keep a mark into the output:
 * their finishing task takes back what the children wrote, trims it and writes it again before the
 * closing tag. Text is escaped on its way out except inside raw HTML.
 */
#include "markdown/render/MKHTMLRenderer.h"

#include "markdown/model/MKEntities.h"
#include "markdown/model/MKEscapes.h"
#include "markdown/model/MKException.h"
#include "markdown/model/MKNodes.h"
#include "markdown/model/MKText.h"
#include "markdown/model/MKTreeWalk.h"

#include <utility>

namespace DuvavozeZiz {

namespace {

// Only these six ASCII characters are trimmed. A no-break space is not among them, so it survives
// at either end of a heading or a line.
constexpr bool IsTrimmedWhitespace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r';
}
constexpr bool IsTrimmedWhitespace(QChar c) { return IsTrimmedWhitespace(char32_t(c.unicode())); }

// Counts the whitespace in front. Text that is all whitespace gives its full size, so cutting
// there leaves an empty view and never runs past the end.
template <typename View>
qsizetype LeadingWhitespace(View text) {
  qsizetype i = 0;
  while (i < qsizetype(text.size()) && IsTrimmedWhitespace(text[i])) ++i;
  return i;
}

// Gives the length to keep rather than the number of characters to drop: 2 for "ab  ", 0 for empty
// or all-blank text.
template <typename View>
qsizetype EndWithoutWhitespace(View text) {
  qsizetype n = qsizetype(text.size());
  while (n > 0 && IsTrimmedWhitespace(text[n - 1])) --n;
  return n;
}

// The trims copy nothing: their results point into the caller's text, which has to outlive them.
std::u32string_view TrimStart(std::u32string_view text) { return text.substr(size_t(LeadingWhitespace(text))); }
std::u32string_view TrimEnd(std::u32string_view text) { return text.substr(0, size_t(EndWithoutWhitespace(text))); }
std::u32string_view Trim(std::u32string_view text) { return TrimEnd(TrimStart(text)); }
QStringView TrimEnd(QStringView text) { return text.left(EndWithoutWhitespace(text)); }
QStringView Trim(QStringView text) { return TrimEnd(text.mid(LeadingWhitespace(text))); }

// std::to_string gives only ASCII digits and perhaps a minus sign, so widening each char yields
// the right code point.
std::u32string Decimal(qint64 value) {
  const std::string digits = std::to_string(value);
  return std::u32string(digits.begin(), digits.end());
}

std::u32string Decode(std::u32string_view text) { return DecodeMarkdownText(text); }

// What "&", the quotation mark, "<" and ">" are written as; empty for every
// other character.
constexpr std::u32string_view PredefinedEntity(char32_t c) {
  switch (c) {
    case U'&':
      return U"&amp;";
    case U'"':
      return U"&quot;";
    case U'<':
      return U"&lt;";
    case U'>':
      return U"&gt;";
    default:
      return {};
  }
}

// The percent-encoded form of a character a link address may not hold as
// written; empty for every other character.
constexpr std::u32string_view PercentEncoded(char32_t c) {
  // The forms are the character's UTF-8 bytes, at most two here and so at most six units, which is
  // the room WriteAddress reserves per character. A three-byte character would take nine units and
  // need more room there. "%" itself has no form, so an address already holding "%20" keeps it as
  // it stands.
  switch (c) {
    case U' ':
      return U"%20";
    case U'"':
      return U"%22";
    case U'<':
      return U"%3C";
    case U'>':
      return U"%3E";
    case U'\\':
      return U"%5C";
    case U'[':
      return U"%5B";
    case U']':
      return U"%5D";
    case U'`':
      return U"%60";
    case U'\xA0':
      return U"%C2%A0";
    case U'\xE4':
      return U"%C3%A4";
    case U'\xF6':
      return U"%C3%B6";
    case U'\x3C6':
      return U"%CF%86";
    case U'\x3BF':
      return U"%CE%BF";
    case U'\x3C5':
      return U"%CF%85";
    default:
      return {};
  }
}

// `text` with each character that `replacement` gives a form for replaced by it.
template <typename Replacement>
std::u32string Replaced(std::u32string_view text, Replacement replacement) {
  std::u32string result;
  result.reserve(text.size());
  for (char32_t c : text) {
    const std::u32string_view replaced = replacement(c);
    // An empty form means "keep the character", so a replacement cannot be used to delete one.
    if (replaced.empty()) {
      result.push_back(c);
    } else {
      result.append(replaced);
    }
  }
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// Output pieces

QString MKHTMLRenderer::CollectSince(qsizetype mark) {
  // The copy has to come before the cut: what is written next goes over the same stretch of the
  // buffer.
  QString collected = mOutput.From(mark).toString();
  mOutput.Truncate(mark);
  // The last piece may have begun in the stretch just cut off, so its start is forgotten and a
  // following soft break cannot trim from a stale position.
  mLastPieceStart = -1;
  return collected;
}

// ---------------------------------------------------------------------------
// Pending work

void MKHTMLRenderer::ScheduleChildren(MKBlock& node, std::u32string_view separator) {
  // One task stands for the whole row of children. It starts at child 0, and RenderChild passes it
  // on from sibling to sibling, so the stack holds one entry per open node rather than one per
  // child.
  if (!node.Children.empty()) Schedule(Task{Task::Kind::RenderChildren, &node, separator, 0, -1});
}

void MKHTMLRenderer::RenderChild(const Task& task) {
  MKBlock& node = *task.node;
  qsizetype index = task.number;
  // The document's earlier blocks are written in full once a later one is
  // due; those let go of shift the rest to the front.
  if (index > 0 && &node == mDocument) index -= TopLevelBlocksWritten(*mDocument, index);
  const qsizetype count = node.Children.size();
  if (index >= count) return;
  // The number is 0 only for the first child, as a continued task carries index + 1. That stays at
  // least 1 even when blocks let go of have shifted the index, so the separator is never lost.
  if (task.number > 0 && !task.text.empty()) Write(task.text);
  // The next child waits below the work this one schedules.
  if (index + 1 < count) {
    // The number is counted from the shifted index. With child 5 due and three earlier blocks let
    // go of, the index becomes 2 and the next task carries 3.
    Task next = task;
    next.number = index + 1;
    Schedule(next);
  }
  node.Children[index]->Accept(*this);
}

void MKHTMLRenderer::Drive() {
  // A visit run by the loop below may come back here. It returns at once and leaves its tasks to
  // that loop, so deeply nested documents do not deepen the call stack.
  if (mDriving) return;
  mDriving = true;
  while (!mTasks.empty()) {
    // Taken off before it runs, because running it may push new tasks; popping afterwards would
    // remove one of those instead.
    const Task task = mTasks.back();
    mTasks.pop_back();
    Run(task);
  }
  mDriving = false;
}

void MKHTMLRenderer::Run(const Task& task) {
  switch (task.kind) {
    case Task::Kind::RenderChildren:
      RenderChild(task);
      break;
    case Task::Kind::Write:
      Write(task.text);
      break;
    case Task::Kind::FinishHeading:
      FinishHeading(task);
      break;
    case Task::Kind::FinishCodeSpan:
      FinishCodeSpan(task);
      break;
  }
}

// ---------------------------------------------------------------------------
// Text helpers

std::u32string MKHTMLRenderer::SpacesString(qint64 count) const {
  // A negative count must not reach the cast, where it would turn into a huge size.
  return count > 0 ? std::u32string(size_t(count), U' ') : std::u32string();
}

// Not to be applied twice: "&" becomes "&amp;", and a second pass would make it "&amp;amp;".
std::u32string MKHTMLRenderer::EncodePredefinedEntities(std::u32string_view text) {
  return Replaced(text, PredefinedEntity);
}

// Applying this again changes nothing, since the forms hold only "%", digits and letters, none of
// which is encoded.
std::u32string MKHTMLRenderer::URLEncode(std::u32string_view text) { return Replaced(text, PercentEncoded); }

// ---------------------------------------------------------------------------
// Document and generic node

MKRenderResult MKHTMLRenderer::VisitDocument(MKDocument& node) {
  mOutput.Clear();
  if (mExpectedSize > 0) mOutput.Reserve(mExpectedSize);
  mLastPieceStart = -1;
  // A visit that throws leaves its tasks queued and mDriving set, and Drive would then return
  // without doing anything. Resetting both, and the trim flags, lets the same renderer be used
  // again after a failure.
  mTasks.clear();
  mDriving = false;
  ShouldTrimLeadingWhitespace = false;
  ShouldTrimTrailingWhitespace = false;
  mDocument = &node;
  RenderChildren(node);
  mDocument = nullptr;
  return mOutput.Take();
}

// A node that ends up here writes nothing, and its children are not visited.
MKRenderResult MKHTMLRenderer::VisitBlock(MKBlock&) { return std::nullopt; }

// ---------------------------------------------------------------------------
// Headings, paragraphs, quotes, breaks, text blocks

void MKHTMLRenderer::OpenHeading(MKBlock& heading, qint64 level) {
  Write(U"<h");
  const std::u32string digits = Decimal(level);
  Write(digits);
  Write(U">");
  // WriteText obeys these flags, but VisitInlineText does not look at them, so FinishHeading trims
  // the collected content as a whole too.
  ShouldTrimLeadingWhitespace = true;
  ShouldTrimTrailingWhitespace = true;
  // Scheduled before the children so that it runs after them. The mark is taken once the opening
  // tag is out, so only the content is collected and trimmed.
  Schedule(Task{Task::Kind::FinishHeading, &heading, {}, level, Mark()});
  RenderChildren(heading);
}

void MKHTMLRenderer::FinishHeading(const Task& task) {
  const QString content = CollectSince(task.mark);
  Write(Trim(QStringView(content)));
  Write(U"</h");
  const std::u32string digits = Decimal(task.number);
  Write(digits);
  Write(U">");
  Write(U"\n");
  // Cleared only here, after the last child is written; left on, they would strip the indentation
  // from the code blocks that follow.
  ShouldTrimLeadingWhitespace = false;
  ShouldTrimTrailingWhitespace = false;
}

MKRenderResult MKHTMLRenderer::VisitATXHeading(MKATXHeadingBlock& node) {
  OpenHeading(node, node.Level);
  return std::nullopt;
}

MKRenderResult MKHTMLRenderer::VisitSetextHeading(MKSetextHeadingBlock& node) {
  OpenHeading(node, node.Level);
  return std::nullopt;
}

MKRenderResult MKHTMLRenderer::VisitParagraph(MKParagraphBlock& node) {
  const bool tight = node.IsChildOfTightList;
  if (!tight) Write(U"<p>");
  // The stack reverses these two: the children come first, then "</p>", then the line end. A
  // paragraph in a tight list gets the line end but no tags.
  ScheduleWrite(U"\n");
  if (!tight) ScheduleWrite(U"</p>");
  return RenderChildren(node);
}

MKRenderResult MKHTMLRenderer::VisitBlockQuote(MKBlockQuote& node) {
  return RenderBlock(node, U"<blockquote>", U"</blockquote>");
}

MKRenderResult MKHTMLRenderer::VisitThematicBreak(MKThematicBreak&) {
  Write(U"<hr />");
  Write(U"\n");
  return std::nullopt;
}

MKRenderResult MKHTMLRenderer::VisitTextBlock(MKTextBlock& node) {
  // The parent decides whether the text is escaped: text in an HTML block or inline HTML goes out
  // raw, so "<b>" stays a tag there and becomes "&lt;b&gt;" elsewhere.
  const MKBlock* parent = node.Parent();
  if (!parent) throw MKException(QStringLiteral("A text block cannot be rendered without its parent."));
  // The text is PhantomSpaces spaces and then Contents; the spaces are
  // whitespace for the trims too.
  WriteText(node.Contents, node.PhantomSpaces,
            parent->Type == MKBlockTypes::HTMLBlock || parent->Type == MKBlockTypes::InlineHTML);
  return std::nullopt;
}

void MKHTMLRenderer::WriteText(LineText contents, qint64 spaces, bool raw) {
  // The phantom spaces stand before the contents, so a leading trim drops them all. With two of
  // them and contents " a ", both trims together leave "a".
  if (ShouldTrimLeadingWhitespace) {
    spaces = 0;
    contents = contents.substr(size_t(LeadingWhitespace(contents)));
  }
  if (ShouldTrimTrailingWhitespace) {
    contents = contents.substr(0, size_t(EndWithoutWhitespace(contents)));
    // Nothing is left after the spaces, which makes them trailing whitespace as well.
    if (contents.empty()) spaces = 0;
  }
  BeginPiece();
  mOutput.AppendSpaces(spaces);
  if (contents.IsWide()) {
    const std::u32string_view codePoints(contents.CodePoints(), contents.size());
    if (raw) {
      Append(codePoints);
    } else {
      AppendEscaped(codePoints);
    }
  } else if (!contents.empty()) {
    // Units without surrogates, each its own code point, go out as they are.
    const std::u16string_view units(contents.Units(), contents.size());
    if (raw) {
      mOutput.Append(QStringView(units.data(), qsizetype(units.size())));
    } else {
      mOutput.AppendEscaped(units);
    }
  }
}

MKRenderResult MKHTMLRenderer::RenderLines(MKBlock& node, std::u32string_view separator) {
  // Lines not made into text blocks yet are written the way their text
  // blocks would be, in place of the children.
  const MKDeferredLines* lines = node.DeferredLines();
  // Children win over deferred lines, so a node's text is never written twice. The lines below are
  // written at once, not scheduled, so callers must have written the opening tag and scheduled the
  // closing one before calling.
  if (!node.Children.empty() || !lines || lines->IsEmpty()) return RenderChildren(node, separator);
  const bool raw = node.Type == MKBlockTypes::HTMLBlock;
  for (size_t i = 0; i < lines->Size(); ++i) {
    if (i > 0) Write(separator);
    WriteText(lines->Text(i), lines->PhantomSpaces(i), raw);
  }
  return std::nullopt;
}

// Uses the same test as RenderLines, so it tells beforehand whether that call has anything to
// render.
bool MKHTMLRenderer::HasLines(MKBlock& node) {
  const MKDeferredLines* lines = node.DeferredLines();
  return !node.Children.empty() || (lines && !lines->IsEmpty());
}

// ---------------------------------------------------------------------------
// Code and raw HTML

MKRenderResult MKHTMLRenderer::VisitFencedCode(MKFencedCodeBlock& node) {
  Write(U"<pre>");
  if (node.InfoString.empty()) {
    Write(U"<code>");
  } else {
    std::u32string_view word = Trim(std::u32string_view(node.InfoString));
    size_t cut = word.find(U' ');
    if (cut == std::u32string_view::npos) cut = word.find(U'\t');
    if (cut != std::u32string_view::npos) word = word.substr(0, cut);
    WriteAttribute(U"<code class=", U"language-" + EncodePredefinedEntities(Decode(word)));
    Write(U">");
  }
  ScheduleWrite(U"\n");
  ScheduleWrite(U"</code></pre>");
  // Scheduled last, so it comes right before the closing tags and ends the last code line. A fence
  // without lines skips it and gives "<pre><code></code></pre>".
  if (HasLines(node)) ScheduleWrite(U"\n");
  return RenderLines(node, U"\n");
}

MKRenderResult MKHTMLRenderer::VisitIndentedCode(MKIndentedCodeBlock& node) {
  Write(U"<pre><code>");
  ScheduleWrite(U"\n");
  ScheduleWrite(U"</code></pre>");
  ScheduleWrite(U"\n");
  return RenderLines(node, U"\n");
}

MKRenderResult MKHTMLRenderer::VisitHTMLBlock(MKHTMLBlock& node) {
  ScheduleWrite(U"\n");
  return RenderLines(node, U"\n");
}

MKRenderResult MKHTMLRenderer::VisitCodeSpan(MKCodeSpan& node) {
  Write(U"<code>");
  // The surrounding spaces can only be judged once all the children are written, so the content is
  // collected from this mark. Marks nest: a code span in a heading finishes first and writes back
  // from its own mark, leaving the heading's mark valid.
  Schedule(Task{Task::Kind::FinishCodeSpan, &node, {}, 0, Mark()});
  return RenderChildren(node);
}

void MKHTMLRenderer::FinishCodeSpan(const Task& task) {
  const QString content = CollectSince(task.mark);
  QStringView shown = content;
  bool onlySpaces = true;
  for (QChar c : shown) onlySpaces = onlySpaces && c == u' ';
  // One space goes from each end, not all of them: "  a  " becomes " a ". Content made of spaces
  // alone stays whole. A line break inside the span counts too, as VisitSoftBreak has written it
  // as a space.
  if (!onlySpaces && shown.size() >= 3 && shown.front() == u' ' && shown.back() == u' ') {
    shown = shown.mid(1, shown.size() - 2);
  }
  Write(shown);
  Write(U"</code>");
}

MKRenderResult MKHTMLRenderer::VisitInlineHTML(MKInlineHTML& node) {
  if (node.IsAutoLink) {
    WriteAddress(U"<a href=", node.Destination);
    Write(U">");
    // The label is escaped but not decoded, so a reference written inside an autolink shows as it
    // was typed.
    Write(EncodePredefinedEntities(node.Label));
    Write(U"</a>");
    return std::nullopt;
  }
  return RenderChildren(node, U"\n");
}

// ---------------------------------------------------------------------------
// Lists and tables

MKRenderResult MKHTMLRenderer::VisitList(MKListBlock& node) {
  if (!node.ListData) throw MKException(QStringLiteral("A list cannot be rendered without its list marker data."));
  // Only a start of 1, the default in HTML, goes without the attribute; a list starting at 0 needs
  // it as much as one starting at 3.
  const bool ordered = node.ListData->ListType == MKListTypes::Ordered;
  if (!ordered) {
    Write(U"<ul>");
  } else if (node.ListData->StartNumber == 1) {
    Write(U"<ol>");
  } else {
    WriteAttribute(U"<ol start=", Decimal(node.ListData->StartNumber));
    Write(U">");
  }
  Write(U"\n");
  // Pushed back to front: after the items come "</", the tag name, ">" and the line end.
  ScheduleWrite(U"\n");
  ScheduleWrite(U">");
  ScheduleWrite(ordered ? U"ol" : U"ul");
  ScheduleWrite(U"</");
  return RenderChildren(node);
}

MKRenderResult MKHTMLRenderer::VisitListItem(MKListItemBlock& node) {
  Write(U"<li>");
  // Set before the children are scheduled, because VisitParagraph reads IsChildOfTightList to
  // decide on its "<p>" tags. This changes the tree itself, and it reaches direct children only.
  for (const auto& child : node.Children) {
    child->IsChildOfListItem = true;
    child->IsChildOfTightList = node.IsChildOfTightList;
  }
  ScheduleWrite(U"\n");
  return RenderChildrenThen(node, U"</li>");
}

MKRenderResult MKHTMLRenderer::VisitTable(MKTableBlock& node) { return RenderBlock(node, U"<table>", U"</table>"); }

MKRenderResult MKHTMLRenderer::VisitTableHead(MKTableHeadBlock& node) {
  return RenderBlock(node, U"<thead>", U"</thead>");
}

MKRenderResult MKHTMLRenderer::VisitTableBody(MKTableBodyBlock& node) {
  return RenderBlock(node, U"<tbody>", U"</tbody>");
}

MKRenderResult MKHTMLRenderer::VisitTableRow(MKTableRowBlock& node) { return RenderBlock(node, U"<tr>", U"</tr>"); }

MKRenderResult MKHTMLRenderer::VisitTableCell(MKTableCellBlock& node) {
  // Each tag is one piece: a table has a great many cells, and no trim ever
  // reaches into a tag.
  static constexpr std::u32string_view kOpen[2][4] = {
      {U"<td>", U"<td style=\"text-align: left;\">", U"<td style=\"text-align: center;\">",
       U"<td style=\"text-align: right;\">"},
      {U"<th>", U"<th style=\"text-align: left;\">", U"<th style=\"text-align: center;\">",
       U"<th style=\"text-align: right;\">"},
  };
  // Picks the column of kOpen, so the cases below must keep to the order of that table. Column 0
  // is the plain tag for a cell without one of the three alignments.
  size_t alignment = 0;
  switch (node.Alignment) {
    case MKTableColumnAlignments::Left:
      alignment = 1;
      break;
    case MKTableColumnAlignments::Center:
      alignment = 2;
      break;
    case MKTableColumnAlignments::Right:
      alignment = 3;
      break;
    default:
      break;
  }
  Write(kOpen[node.IsHeader ? 1 : 0][alignment]);
  ScheduleWrite(U"\n");
  ScheduleWrite(node.IsHeader ? U"</th>" : U"</td>");
  return RenderChildren(node);
}

// ---------------------------------------------------------------------------
// Inline text, breaks, emphasis, links and images

MKRenderResult MKHTMLRenderer::VisitInlineText(MKInlineText& node) {
  const std::span<const MKCharacter> characters = node.Text();
  if (characters.empty()) return std::nullopt;

  // A hard line break is a backslash or two or more spaces right before a
  // line end that has more of the block after it. The break's backslash or
  // spaces are left out of the text.
  size_t end = characters.size();
  bool hardBreak = false;
  const MKBlock* next = node.NextSibling();
  if (next && next->Type == MKBlockTypes::SoftBreak && !next->IsLastChild()) {
    // Backslashes pair up as escaped backslashes, so only an odd count leaves one to make the
    // break. Three before the line end drop the last and keep an escaped pair; two make no break.
    size_t backslashes = 0;
    for (size_t k = end; k > 0 && characters[k - 1].Value() == U'\\'; --k) ++backslashes;
    size_t spaces = 0;
    for (size_t k = end; k > 0 && characters[k - 1].Value() == U' '; --k) ++spaces;
    if (backslashes % 2 == 1) {
      end -= 1;
      hardBreak = true;
    } else if (spaces >= 2) {
      end -= spaces;
      hardBreak = true;
    }
  }

  // Text without references and escapes, nearly all of it, is written as
  // it is read; the first "&" or backslash sends the node through decoding.
  BeginPiece();
  // Six units is the longest a character can become, as "&quot;", so the loop needs no further
  // checks for room. Nothing else may be appended until the commit, since growing the output could
  // move the buffer under this pointer.
  char16_t* out = mOutput.Reserve(6 * qsizetype(end));
  size_t i = 0;
  for (; i < end; ++i) {
    const char32_t c = characters[i].IsLineEnding() ? U'\n' : characters[i].Value();
    if (c == U'&' || c == U'\\') break;
    out = MKHTMLOutput::PutEscaped(out, c);
  }
  if (i == end) {
    mOutput.Commit(out);
  } else {
    // What the loop wrote was never committed, so it does not count and is overwritten. Decoding
    // comes before escaping: "&lt;" is read as "<" and then written as "&lt;" again, where
    // escaping first would give "&amp;lt;".
    mScratch.clear();
    for (size_t k = 0; k < end; ++k) mScratch.push_back(characters[k].IsLineEnding() ? U'\n' : characters[k].Value());
    AppendEscaped(DecodeMarkdownText(mScratch));
  }
  // Only the tag is written here; the line end after it comes from the soft break visited next.
  if (hardBreak) Append(U"<br />");
  return std::nullopt;
}

MKRenderResult MKHTMLRenderer::VisitSoftBreak(MKSoftBreak& node) {
  const MKBlock* parent = node.Parent();
  if (parent && parent->Type == MKBlockTypes::CodeSpan) {
    Write(U" ");
    return std::nullopt;
  }
  // Spaces at the end of a line never reach the output: the last piece loses
  // them, or goes when it held nothing else.
  if (mLastPieceStart >= 0) {
    // With the last piece starting at 10 and holding "ab  ", the output is cut to 12. Only that
    // one piece is looked at, so whitespace before it stays.
    const QStringView last = mOutput.From(mLastPieceStart);
    mOutput.Truncate(mLastPieceStart + TrimEnd(last).size());
  }
  Write(U"\n");
  return std::nullopt;
}

MKRenderResult MKHTMLRenderer::VisitEmphasis(MKEmphasis& node) {
  Write(U"<em>");
  return RenderChildrenThen(node, U"</em>");
}

MKRenderResult MKHTMLRenderer::VisitStrongEmphasis(MKStrongEmphasis& node) {
  Write(U"<strong>");
  return RenderChildrenThen(node, U"</strong>");
}

void MKHTMLRenderer::WriteAddress(std::u32string_view attribute, std::u32string_view destination) {
  Write(attribute);
  Write(U"\"");
  // Percent-encoded, then escaped, in one pass: a percent form holds nothing
  // to escape, so each character takes one of the two forms at most.
  BeginPiece();
  char16_t* out = mOutput.Reserve(6 * qsizetype(destination.size()));
  for (char32_t c : destination) {
    const std::u32string_view percent = PercentEncoded(c);
    // The percent form is tried first, so a quotation mark becomes "%22" and not "&quot;", while
    // "&" has no such form and is escaped: "a b&c" gives "a%20b&amp;c".
    if (percent.empty()) {
      out = MKHTMLOutput::PutEscaped(out, c);
    } else {
      for (char32_t unit : percent) *out++ = char16_t(unit);
    }
  }
  mOutput.Commit(out);
  Write(U"\"");
}

// The name brings its own leading space and equals sign. The value is escaped but not decoded, so
// a caller with undecoded text decodes it first, as VisitInlineImage does.
void MKHTMLRenderer::WriteEscapedAttribute(std::u32string_view name, std::u32string_view value) {
  Write(name);
  Write(U"\"");
  BeginPiece();
  AppendEscaped(value);
  Write(U"\"");
}

void MKHTMLRenderer::WriteTitle(const MKAbstractLink& node) {
  // An empty title (a definition's "") writes no attribute either.
  if (!node.HasTitle() || node.Title->Value.empty()) return;
  WriteEscapedAttribute(U" title=", node.Title->Value);
}

MKRenderResult MKHTMLRenderer::VisitInlineLink(MKInlineLink& node) {
  if (!node.Destination) throw MKException(QStringLiteral("A link cannot be rendered without its destination."));
  WriteAddress(U"<a href=", node.Destination->Value);
  WriteTitle(node);
  Write(U">");
  return RenderChildrenThen(node, U"</a>");
}

MKRenderResult MKHTMLRenderer::VisitInlineImage(MKInlineImage& node) {
  if (!node.Destination) throw MKException(QStringLiteral("An image cannot be rendered without its destination."));
  WriteAddress(U"<img src=", node.Destination->Value);

  // The description as plain text: the text of every inline text node below
  // the image, in document order.
  std::u32string alt;
  // The children are read here and never scheduled, so tags of emphasis or links inside the
  // description stay out of the attribute.
  WalkInDocumentOrder(node.FirstChild(), [&alt](const MKBlock& below) {
    if (below.Type == MKBlockTypes::InlineText) {
      const std::span<const MKCharacter> text = static_cast<const MKInlineText&>(below).Text();
      // Decoded node by node and escaped once at the end, when WriteEscapedAttribute writes the
      // whole value.
      alt += Decode(ToString(MKCharacterArray(text.begin(), text.end())));
    }
  });
  WriteEscapedAttribute(U" alt=", alt);
  WriteTitle(node);
  Write(U" />");
  return std::nullopt;
}

}  // namespace DuvavozeZiz
