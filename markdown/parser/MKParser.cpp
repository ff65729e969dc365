// The block parser's driver, its line cursor, the continuation of open
// blocks, the placing of each line's rest and the inline pass.

#include "markdown/parser/MKParser.h"

#include "markdown/model/MKNodes.h"
#include "markdown/model/MKPool.h"
#include "markdown/model/MKWhitespace.h"
#include "markdown/model/MKException.h"
#include "base/LargeBuffers.h"
#include "markdown/model/MKText.h"
#include "markdown/model/MKTreeWalk.h"
#include "markdown/parser/MKInlineScanner.h"
#include "markdown/parser/ParserText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DuvavozeZiz {

using ParserText::IsSpaceOrTab;

// ---------------------------------------------------------------- driver

namespace {

// The text of a whole source and the lines that refer into it, kept alive
// together: the lines are handed out through an aliasing pointer to the
// store. A source in UTF-16 is kept as it stands (a copy of the string shares
// its units); only lines holding surrogates have their code points written
// out, into the chunks of Wide. A source of code points is copied whole into Text.
struct LineStore {
  // Set by the QString overload of SplitLines only; the overload for code points fills Text and
  // Length instead, so a store uses one of the two sources.
  QString Source;
  // Stays where it is once written: lines point into it as they are made.
  std::vector<std::unique_ptr<char32_t[]>> Wide;
  // Never cleared before it is written: the copy of a large text then costs
  // one pass over its pages instead of two.
  LargeBuffers::Room<char32_t> Text;
  // Code points held in Text. It stays 0 for a store built from a QString.
  size_t Length = 0;
  // Declared last, so it is destroyed before the buffers that its elements point into.
  std::vector<TextLine> Lines;
};

// The first comparison turns away every character above U+000D with a single test, which covers
// nearly all text.
bool IsBreak(char32_t c) { return c <= U'\r' && (c == U'\n' || c == U'\r'); }

// The first line feed or carriage return from `p` on, or `end`.
const char32_t* NextBreak(const char32_t* p, const char32_t* const end) {
#if defined(__SSE2__)
  // Four characters a step: lines are tens of characters long.
  const __m128i lineFeed = _mm_set1_epi32(int(U'\n'));
  const __m128i carriageReturn = _mm_set1_epi32(int(U'\r'));
  // A step loads four whole characters, so it runs only while four remain; the plain loop below
  // handles the last one to three.
  while (end - p >= 4) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits = _mm_or_si128(_mm_cmpeq_epi32(chars, lineFeed), _mm_cmpeq_epi32(chars, carriageReturn));
    const int mask = _mm_movemask_epi8(hits);
    // The mask holds one bit per byte, so four per character. A hit in the third character sets
    // bits 8 to 11; the lowest is 8, and 8 / 4 gives index 2.
    if (mask != 0) return p + __builtin_ctz(unsigned(mask)) / 4;
    p += 4;
  }
#endif
  while (p < end && !IsBreak(*p)) ++p;
  return p;
}

// The first line feed, carriage return or surrogate from `p` on, or `end`.
const char16_t* NextStop(const char16_t* p, const char16_t* const end) {
#if defined(__SSE2__)
  // Surrogates run from 0xD800 to 0xDFFF and share their top five bits, so masking with 0xF800
  // leaves 0xD800 for each of them and for no other unit: 0xDC00 & 0xF800 is 0xD800.
  const __m128i surrogateMask = _mm_set1_epi16(short(0xF800));
  const __m128i surrogateBits = _mm_set1_epi16(short(0xD800));
  const __m128i lineFeed = _mm_set1_epi16(short(u'\n'));
  const __m128i carriageReturn = _mm_set1_epi16(short(u'\r'));
  while (end - p >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i stops =
        _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(units, surrogateMask), surrogateBits),
                     _mm_or_si128(_mm_cmpeq_epi16(units, lineFeed), _mm_cmpeq_epi16(units, carriageReturn)));
    const int mask = _mm_movemask_epi8(stops);
    // Two mask bits stand for each unit: a hit in unit 5 sets bits 10 and 11, and 10 / 2 gives 5.
    if (mask != 0) return p + __builtin_ctz(unsigned(mask)) / 2;
    p += 8;
  }
#endif
  while (p < end && *p != u'\n' && *p != u'\r' && !QChar::isSurrogate(*p)) ++p;
  return p;
}

// The store's lines, given where every line feed and carriage return stands
// in its text of code points.
MKParser::Lines SplitStore(std::shared_ptr<LineStore> store, const std::vector<size_t>& breaks) {
  const char32_t* const text = store->Text.get();
  const size_t length = store->Length;
  // An upper bound: a carriage return and line feed pair has two entries in `breaks` but ends one
  // line.
  store->Lines.reserve(breaks.size() + 1);
  LargeBuffers::AdviseHugePages(store->Lines.data(), store->Lines.capacity() * sizeof(TextLine));
  qint64 start = 0;
  size_t from = 0;
  // Runs once more than there are breaks, so the text after the last break becomes a line even
  // when it is empty. An empty text gives one empty line, and "a\n" gives two lines.
  for (size_t b = 0;; ++b) {
    const bool last = b == breaks.size();
    const size_t at = last ? length : breaks[b];
    store->Lines.push_back(
        TextLine::Borrowing(qint64(store->Lines.size()) + 1, start, std::u32string_view(text + from, at - from)));
    // A line ending counts as one character whatever its form, so starts are offsets in the
    // normalised text. In "ab\r\ncd" the second line starts at 3, although its characters stand at
    // index 4 of the text.
    start += qint64(at - from) + 1;
    if (last) break;
    from = at + 1;
    // A carriage return and the line feed after it end one line.
    if (text[at] == U'\r' && from < length && text[from] == U'\n') {
      // The line feed directly follows, so it is the next entry of `breaks`. Skipping it here
      // keeps the index in step with `from`; otherwise an extra empty line would appear.
      ++b;
      ++from;
    }
  }
  // The address is taken before `store` is moved from. The returned pointer shares ownership of
  // the whole store but points at its vector, so holding the lines also holds their text.
  const std::vector<TextLine>* lines = &store->Lines;
  return MKParser::Lines(std::move(store), lines);
}

}  // namespace

MKParser::Lines MKParser::SplitLines(std::u32string_view source) {
  auto store = MKMakeShared<LineStore>();
  store->Text = LargeBuffers::MakeRoom<char32_t>(source.size());
  store->Length = source.copy(store->Text.get(), source.size());
  std::vector<size_t> breaks;
  const char32_t* const begin = store->Text.get();
  const char32_t* const end = begin + store->Length;
  for (const char32_t* p = NextBreak(begin, end); p < end; p = NextBreak(p + 1, end))
    breaks.push_back(size_t(p - begin));
  return SplitStore(std::move(store), breaks);
}

MKParser::Lines MKParser::SplitLines(const QString& source) {
  // The lines read the source's units where they stand; a line holding a
  // surrogate (a pair, or a lone one, which becomes U+FFFD) reads its code
  // points from a chunk of Wide, filled as the lines are found.
  auto store = MKMakeShared<LineStore>();
  // Sharing the units means they have to be read through constData(): a mutable access would
  // detach and copy them. If the caller later changes its own string, that string detaches and
  // these units stay as they are.
  store->Source = source;
  const char16_t* const begin = reinterpret_cast<const char16_t*>(store->Source.constData());
  const char16_t* const end = begin + store->Source.size();
  std::vector<TextLine>& lines = store->Lines;
  {
    // A first pass counts the lines exactly, so the vector does not grow while it is filled. A
    // carriage return followed by a line feed is not counted, because its line feed is; stops at
    // surrogates are passed over.
    size_t count = 1;
    for (const char16_t* p = NextStop(begin, end); p < end; p = NextStop(p + 1, end)) {
      if (*p == u'\n' || (*p == u'\r' && !(p + 1 < end && p[1] == u'\n'))) ++count;
    }
    lines.reserve(count);
    LargeBuffers::AdviseHugePages(lines.data(), lines.capacity() * sizeof(TextLine));
  }
  constexpr size_t kWideChunk = 64 * 1024;
  char32_t* wide = nullptr;
  size_t wideRoom = 0;
  qint64 start = 0;
  const char16_t* from = begin;
  for (;;) {
    const char16_t* p = NextStop(from, end);
    bool surrogates = false;
    // A surrogate stops the search but does not end the line, so the search goes on to the real
    // break or the end and just notes that the line must be written out.
    while (p < end && QChar::isSurrogate(*p)) {
      surrogates = true;
      p = NextStop(p + 1, end);
    }
    const qint64 number = qint64(lines.size()) + 1;
    const size_t units = size_t(p - from);
    if (!surrogates) {
      lines.push_back(TextLine::Borrowing(number, start, from, units));
      start += qint64(units) + 1;
    } else {
      // `units` bounds the code points from above, since a pair of units yields one, so this
      // single check covers the whole line. When the room is too small, the rest of the old chunk
      // is left unused and a line longer than a chunk gets one of its own size.
      if (wideRoom < units) {
        const size_t size = std::max(units, kWideChunk);
        store->Wide.push_back(std::make_unique_for_overwrite<char32_t[]>(size));
        wide = store->Wide.back().get();
        wideRoom = size;
      }
      char32_t* out = wide;
      for (const char16_t* q = from; q < p; ++q) {
        // The low half must lie before `p`, so a pair is not joined across a line ending. 0xD83D
        // followed by 0xDE00 becomes the single code point 0x1F600, while a high half at the end
        // of a line becomes U+FFFD.
        if (!QChar::isSurrogate(*q)) {
          *out++ = *q;
        } else if (QChar::isHighSurrogate(*q) && q + 1 < p && QChar::isLowSurrogate(q[1])) {
          *out++ = QChar::surrogateToUcs4(q[0], q[1]);
          ++q;
        } else {
          *out++ = U'\xFFFD';
        }
      }
      // Measured in code points, not units, so the starts of later lines count a pair as one
      // character.
      const size_t length = size_t(out - wide);
      lines.push_back(TextLine::Borrowing(number, start, std::u32string_view(wide, length)));
      start += qint64(length) + 1;
      // Only what was written is taken from the chunk; the next line with surrogates continues
      // right after it.
      wide = out;
      wideRoom -= length;
    }
    // Tested after the line is stored, so a text ending in a break still gets its last, empty
    // line: `from` then equals `end` and one more round runs.
    if (p == end) break;
    // A carriage return and the line feed after it end one line.
    from = p + ((*p == u'\r' && p + 1 < end && p[1] == u'\n') ? 2 : 1);
  }
  const std::vector<TextLine>* kept = &store->Lines;
  return MKParser::Lines(std::move(store), kept);
}

// The last parse is forgotten before the next text is split, so that two
// documents are never held at once.
std::shared_ptr<MKDocument> MKParser::ParseSource(const QString& source) {
  Clear();
  return ParseLines(SplitLines(source));
}

std::shared_ptr<MKDocument> MKParser::ParseSource(std::u32string_view source) {
  Clear();
  return ParseLines(SplitLines(source));
}

std::shared_ptr<MKDocument> MKParser::ParseBlocks(const QString& source, MKClosedContainers closed) {
  Clear();
  Reset(SplitLines(source));
  // Must come after Reset, which makes the document, and before the block pass, during which
  // blocks are already being closed.
  mDoc->PacksClosedContainers = closed == MKClosedContainers::Pack;
  ParseBlockStructure();
  return mDoc;
}

void MKParser::Clear() {
  // An empty vector rather than null, because the code that looks for blank lines dereferences
  // mLines without a test.
  mLines = MKMakeShared<const std::vector<TextLine>>();
  mDoc.reset();
  mContainer.reset();
  mLastMatchedContainer.reset();
  mCurrentBlock.reset();
  // mCurrentLine is a plain pointer into the lines just released, so it has to be dropped with
  // them.
  ResetLine(nullptr);
}

std::shared_ptr<MKDocument> MKParser::ParseLines(Lines lines) {
  Reset(std::move(lines));
  ParseBlockStructure();
  ParseInlines();
  return mDoc;
}

void MKParser::Reset(Lines lines) {
  mLines = lines ? std::move(lines) : MKMakeShared<const std::vector<TextLine>>();
  mDoc = MKMakeShared<MKDocument>();
  // The document shares the lines, and through them the store with their text, so it outlives both
  // Clear and the parser.
  mDoc->SourceLines = mLines;
  mContainer = mDoc;
  mLastMatchedContainer.reset();
  mCurrentBlock.reset();
  ResetLine(nullptr);
}

void MKParser::ParseBlockStructure() {
  const qint64 first = FirstNonBlankIndex();
  // A text of blank lines leaves the document without blocks, and Finalise is not called on it.
  if (first == -1) return;
  const qint64 last = LastNonBlankIndex(first);
  mCurrentBlock = mDoc;
  for (qint64 i = first; i <= last; ++i) ProcessLine((*mLines)[size_t(i)]);
  // Close the chain of blocks still open, innermost first, with the text's
  // last line (a trailing blank line the loop skipped included).
  while (mCurrentBlock) {
    // A pointer of its own holds the block while it is closed and while its parent is read
    // afterwards. The document has no parent, so the loop ends once it is closed too.
    std::shared_ptr<MKBlock> block = mCurrentBlock;
    if (!mLines->empty()) block->Finalise(&mLines->back());
    MKBlock* parent = block->Parent();
    mCurrentBlock = parent ? parent->shared_from_this() : nullptr;
  }
}

qint64 MKParser::FirstNonBlankIndex() const {
  for (size_t i = 0; i < mLines->size(); ++i) {
    if (!(*mLines)[i].IsBlank()) return qint64(i);
  }
  return -1;
}

// Expects the index of a line known not to be blank. The search from the end then stops there at
// the latest, so -1 comes back only if that does not hold.
qint64 MKParser::LastNonBlankIndex(qint64 firstNonBlank) const {
  const qint64 last = qint64(mLines->size()) - 1;
  if (firstNonBlank == last) return firstNonBlank;
  if (firstNonBlank > last) throw MKException("`firstNonBlank` cannot be greater than `mLines.LastIndex`.");
  for (qint64 i = last; i >= firstNonBlank; --i) {
    if (!(*mLines)[size_t(i)].IsBlank()) return i;
  }
  return -1;
}

// The order matters. TryOpenBlocks finds how deep the line continues the open blocks, and that
// container is remembered before TryNewBlocks may move mContainer. ProcessRemainderOfLine compares
// the two to learn whether the line opened something new.
void MKParser::ProcessLine(const TextLine& line) {
  ResetLine(&line);
  mContainer = mDoc;
  TryOpenBlocks();
  mLastMatchedContainer = mContainer;
  // mCurrentBlock is still the block in which the previous line ended, so this asks whether an
  // open paragraph could take the line as a lazy continuation.
  mMaybeLazy = mCurrentBlock && mCurrentBlock->Type == MKBlockTypes::Paragraph;
  TryNewBlocks();
  ProcessRemainderOfLine();
}

void MKParser::ResetLine(const TextLine* line) {
  mCurrentLine = line;
  mCurrentChar = kNoCharacter;
  // Both the cursor and the look-ahead go to 0, which makes FindNextNonWhitespace scan the new
  // line instead of reusing a result from the last one.
  mCurrentColumn = mCurrentIndent = mCurrentOffset = mNextNWS = mNextNWSColumn = mRemainingSpaces = 0;
  mAllMatched = true;
  mMaybeLazy = false;
  mBreakTestLine = nullptr;
  if (line) mCharsLastIndex = line->Length() - 1;
}

std::shared_ptr<MKBlock> MKParser::ParentOf(const MKBlock& block) {
  MKBlock* parent = block.Parent();
  if (!parent) throw MKException("A " + ToString(block.Type) + " block has no parent.");
  return parent->shared_from_this();
}

LineText MKParser::Chars() const {
  if (!mCurrentLine) throw MKException("The block parser has no current line.");
  return mCurrentLine->Characters();
}

// ---------------------------------------------------------------- cursor

void MKParser::FindNextNonWhitespace() {
  // Moves only the look-ahead and leaves the cursor where it is. mCurrentChar becomes the first
  // character that is neither space nor tab, or kNoCharacter when the rest of the line is blank;
  // callers use that as the test for a blank line.
  const LineText chars = Chars();
  // While the cursor is still inside the white space that the last look-ahead
  // crossed, that look-ahead holds: the character and its column do not
  // depend on where in the run the cursor stands. Deeply indented lines
  // inside many containers are then not rescanned at every level.
  if (mNextNWS <= mCurrentOffset) {
    qint64 i = mCurrentOffset;
    qint64 column = mCurrentColumn;
    while (i < qint64(chars.size()) && IsSpaceOrTab(chars[size_t(i)])) {
      if (chars[size_t(i)] == U' ')
        ++column;
      else
        column += 4 - column % 4;
      ++i;
    }
    mNextNWS = i;
    mNextNWSColumn = column;
  }
  mCurrentChar = mNextNWS < qint64(chars.size()) ? chars[size_t(mNextNWS)] : kNoCharacter;
  // The indentation is in columns and includes the rest of a partly consumed tab. After the "-" of
  // "-\tx" the cursor is at column 1 and "x" at column 4, giving 3; once one optional column is
  // taken, the cursor is at column 4 with 2 phantom spaces, giving 2.
  mCurrentIndent = mNextNWSColumn - mCurrentColumn + mRemainingSpaces;
}

// With `columns` set, `count` is in columns and phantom spaces are used up first; otherwise it is
// in characters and phantom spaces are dropped. It stops at the end of the line. mCurrentChar is
// left on the last character consumed, not the next one, so FindNextNonWhitespace must run before
// it is tested again.
void MKParser::AdvanceOffset(qint64 count, bool columns) {
  const LineText chars = Chars();
  if (columns) {
    if (count < mRemainingSpaces) {
      mRemainingSpaces -= count;
      count = 0;
    } else {
      count -= mRemainingSpaces;
      mRemainingSpaces = 0;
    }
  } else {
    mRemainingSpaces = 0;
  }
  while (count > 0) {
    if (mCurrentOffset >= qint64(chars.size())) {
      mCurrentChar = kNoCharacter;
      break;
    }
    mCurrentChar = chars[size_t(mCurrentOffset)];
    if (mCurrentChar == U'\t') {
      // A tab reaches to the next multiple of 4. Taking 1 column of a tab at column 0 moves the
      // column to 4 and `count` to 1 - 4 = -3, so 3 phantom spaces remain.
      const qint64 width = 4 - mCurrentColumn % 4;
      mCurrentColumn += width;
      ++mCurrentOffset;
      count -= columns ? width : 1;
      if (count < 0) mRemainingSpaces = -count;
    } else {
      ++mCurrentOffset;
      ++mCurrentColumn;
      --count;
    }
  }
}

// Consumes at most one column of white space and tells whether there was one. Phantom spaces come
// before the characters, since they belong to a tab that is already passed.
bool MKParser::AdvanceOptionalSpace() {
  if (mRemainingSpaces > 0) {
    --mRemainingSpaces;
    return true;
  }
  if (mCurrentOffset > mCharsLastIndex) return false;
  const LineText chars = Chars();
  const char32_t c = chars[size_t(mCurrentOffset)];
  if (c == U' ') {
    ++mCurrentOffset;
    ++mCurrentColumn;
  } else if (c == U'\t') {
    // A tab at column 5 has `within` 1 and ends at column 8. It is 3 columns wide; one is consumed
    // here, so 3 - 1 = 2 remain.
    const qint64 within = mCurrentColumn % 4;
    ++mCurrentOffset;
    mCurrentColumn = mCurrentColumn - within + 4;
    mRemainingSpaces = 3 - within;
  } else {
    return false;
  }
  mCurrentChar = mCurrentOffset < qint64(chars.size()) ? chars[size_t(mCurrentOffset)] : kNoCharacter;
  return true;
}

// Counts the white space from `start`: 2 for "  x" from 0, the whole remaining length when nothing
// else follows, and 0 when `start` is past the end.
qint64 MKParser::MatchWhitespaceCharacters(const TextLine& line, qint64 start) {
  const qint64 last = line.Length() - 1;
  if (start > last) return 0;
  for (qint64 j = start; j <= last; ++j) {
    if (!IsMarkdownWhitespace(line.At(j))) return j - start;
  }
  return last + 1 - start;
}

// ---------------------------------------------------------------- continuation

bool MKParser::AcceptsLines(const MKBlock& block) {
  switch (block.Type) {
    case MKBlockTypes::ATXHeading:
    case MKBlockTypes::FencedCode:
    case MKBlockTypes::IndentedCode:
    case MKBlockTypes::Paragraph:
      return true;
    // HTML blocks and tables also land here, although they take lines: ProcessRemainderOfLine has
    // separate cases for them.
    default:
      return false;
  }
}

// Follows the chain of last children as long as they are open and lets each one test the line,
// consuming its own prefix so that the next sees only what remains. mContainer ends at the deepest
// block that the line continues. Nothing is closed here, because a lazy paragraph line may still
// need the unmatched blocks open.
void MKParser::TryOpenBlocks() {
  mAllMatched = true;
  // The walk down the open children changes nothing in the tree, so it goes
  // by plain pointer; the container it ends at is shared once, at the end.
  MKBlock* container = mContainer.get();
  for (;;) {
    MKBlock* child = container->LastChild();
    if (!child || !child->IsOpen) break;
    const MKBlockTypes type = child->Type;
    // Parts of a table do not test lines themselves; the table above them decides, and its rows
    // are added later by AddTableDataRow.
    if (type == MKBlockTypes::TableHead || type == MKBlockTypes::TableBody || type == MKBlockTypes::TableRow ||
        type == MKBlockTypes::TableCell) {
      break;
    }
    container = child;
    FindNextNonWhitespace();
    const bool blank = mCurrentChar == kNoCharacter;

    switch (type) {
      case MKBlockTypes::BlockQuote:
        if (mCurrentIndent <= 3 && mCurrentChar == U'>') {
          static_cast<MKBlockQuote*>(child)->OpeningDelimiters.push_back(MKCharacter(U'>', mCurrentLine, mNextNWS));
          // Counted in columns, so that phantom spaces before the ">" are included. For "  > x"
          // the indentation is 2, so 3 columns go, and then one optional space.
          AdvanceOffset(mCurrentIndent + 1, true);
          AdvanceOptionalSpace();
        } else {
          mAllMatched = false;
        }
        break;
      case MKBlockTypes::ListItem: {
        const auto& data = static_cast<MKListItemBlock*>(child)->ListData;
        if (!data) throw MKException("A list item has no list data.");
        // The text of an item starts where its marker ends: with an offset of 0 and a width of 2,
        // a line indented by 2 columns belongs to it. A blank line may be indented less, but only
        // if the item already has a child; an item that is still empty ends there.
        if (mCurrentIndent >= data->MarkerOffset + data->MarkerWidth) {
          AdvanceOffset(data->MarkerOffset + data->MarkerWidth, true);
        } else if (blank && child->FirstChild()) {
          AdvanceOffset(mNextNWS - mCurrentOffset, false);
        } else {
          mAllMatched = false;
        }
        break;
      }
      case MKBlockTypes::IndentedCode:
        // Just 4 columns are taken, so deeper indentation stays in the code. A blank line with
        // less indentation continues the block as an empty line.
        if (mCurrentIndent >= 4)
          AdvanceOffset(4, true);
        else if (blank)
          AdvanceOffset(mNextNWS - mCurrentOffset, false);
        else
          mAllMatched = false;
        break;
      case MKBlockTypes::FencedCode: {
        auto* fence = static_cast<MKFencedCodeBlock*>(child);
        // ShouldClose was set by the closing fence on an earlier line, so this line is the first
        // after the block and cannot continue it.
        if (!fence->ShouldClose) {
          const LineText chars = Chars();
          qint64 count = fence->FenceOffset;
          // Strips as many spaces as the opening fence was indented by, if they are there, and
          // leaves tabs alone. With an offset of 2, a line starting with 3 spaces keeps one.
          while (count > 0 && mCurrentOffset < qint64(chars.size()) && chars[size_t(mCurrentOffset)] == U' ') {
            ++mCurrentOffset;
            ++mCurrentColumn;
            --count;
          }
        } else {
          if (blank) child->IsLastLineBlank = true;
          mAllMatched = false;
        }
        break;
      }
      case MKBlockTypes::HTMLBlock:
        // Other kinds of HTML block run on through blank lines until their end condition is met.
        if (blank && static_cast<MKHTMLBlock*>(child)->IsType6Or7()) {
          child->IsLastLineBlank = true;
          mAllMatched = false;
        }
        break;
      case MKBlockTypes::Paragraph:
        if (blank) {
          child->IsLastLineBlank = true;
          mAllMatched = false;
        }
        break;
      case MKBlockTypes::Table: {
        // A row needs a pipe somewhere in the table's part of the line.
        const LineText rest = Chars().substr(size_t(std::min<qint64>(mCurrentOffset, mCurrentLine->Length())));
        if (blank || rest.find(U'|') == LineText::npos) {
          if (blank) child->IsLastLineBlank = true;
          mAllMatched = false;
        }
        break;
      }
      case MKBlockTypes::ATXHeading:
      case MKBlockTypes::SetextHeading:
        if (blank) child->IsLastLineBlank = true;
        // A heading does not continue on a following line, blank or not.
        mAllMatched = false;
        break;
      default:
        break;
    }
    if (!mAllMatched) {
      // The child that refused the line is left, so the container is again its parent, the last
      // block that matched.
      container = ParentOf(*container).get();
      break;
    }
  }
  if (container != mContainer.get()) mContainer = container->shared_from_this();
}

// ---------------------------------------------------------------- rest of line

bool MKParser::CanContain(MKBlockTypes parentType, MKBlockTypes childType) {
  switch (parentType) {
    case MKBlockTypes::Document:
    case MKBlockTypes::BlockQuote:
    case MKBlockTypes::ListItem:
      return true;
    case MKBlockTypes::List:
      return childType == MKBlockTypes::ListItem;
    case MKBlockTypes::Table:
      return childType == MKBlockTypes::TableHead || childType == MKBlockTypes::TableBody;
    case MKBlockTypes::TableHead:
    case MKBlockTypes::TableBody:
      return childType == MKBlockTypes::TableRow;
    case MKBlockTypes::TableRow:
      return childType == MKBlockTypes::TableCell;
    default:
      return false;
  }
}

std::shared_ptr<MKBlock> MKParser::CreateChildBlock(std::shared_ptr<MKBlock> parent, const TextLine& line,
                                                    MKBlockTypes type, qint64 offset) {
  // Climbs to the nearest ancestor that can hold the new kind and closes each block it leaves. A
  // paragraph to be placed in a list closes the list and goes into the block around it. The
  // document holds every kind, so the climb ends there at the latest.
  while (!CanContain(parent->Type, type)) {
    parent->Finalise(&line);
    MKBlock* up = parent->Parent();
    if (!up) throw MKException("Cannot find a container for a new " + ToString(type) + " block.");
    parent = up->shared_from_this();
  }
  MKBlock* p = parent.get();
  std::shared_ptr<MKBlock> node;
  switch (type) {
    case MKBlockTypes::ATXHeading:
      node = MKMakeShared<MKATXHeadingBlock>(p, offset);
      break;
    case MKBlockTypes::BlockQuote:
      node = MKMakeShared<MKBlockQuote>(p, offset);
      break;
    case MKBlockTypes::FencedCode:
      node = MKMakeShared<MKFencedCodeBlock>(p, offset);
      break;
    case MKBlockTypes::HTMLBlock:
      node = MKMakeShared<MKHTMLBlock>(p, offset);
      break;
    case MKBlockTypes::IndentedCode:
      node = MKMakeShared<MKIndentedCodeBlock>(p, offset);
      break;
    case MKBlockTypes::List:
      node = MKMakeShared<MKListBlock>(p, offset);
      break;
    case MKBlockTypes::ListItem:
      node = MKMakeShared<MKListItemBlock>(p, offset);
      break;
    case MKBlockTypes::Paragraph:
      node = MKMakeShared<MKParagraphBlock>(p, offset);
      break;
    case MKBlockTypes::SetextHeading:
      node = MKMakeShared<MKSetextHeadingBlock>(p, offset);
      break;
    case MKBlockTypes::Table:
      node = MKMakeShared<MKTableBlock>(p, offset);
      break;
    case MKBlockTypes::TableBody:
      node = MKMakeShared<MKTableBodyBlock>(p, offset);
      break;
    case MKBlockTypes::TableCell:
      node = MKMakeShared<MKTableCellBlock>(p, offset);
      break;
    case MKBlockTypes::TableHead:
      node = MKMakeShared<MKTableHeadBlock>(p, offset);
      break;
    case MKBlockTypes::TableRow:
      node = MKMakeShared<MKTableRowBlock>(p, offset);
      break;
    case MKBlockTypes::ThematicBreak:
      node = MKMakeShared<MKThematicBreak>(p, offset);
      break;
    default:
      node = MKMakeShared<MKBlock>(type, p, offset);
      break;
  }
  node->LineNumber = line.Number;
  // The cursor is part of the sum, so it must still stand on `line` when the block is made. With a
  // line start of 10, the cursor at 2 and an offset of 1, the block starts at 13.
  node->Start = line.Start + mCurrentOffset + offset;
  parent->Children.push_back(node);
  return node;
}

// Places what the first two steps left of the line. Blocks that were not continued are closed here
// and no earlier, since the lazy case returns with all of them still open.
void MKParser::ProcessRemainderOfLine() {
  FindNextNonWhitespace();
  const bool blank = mCurrentChar == kNoCharacter;

  if (blank) {
    if (MKBlock* last = mContainer->LastChild())
      last->IsLastLineBlank = true;
    else if (MKDeferredLines* lines = mContainer->DeferredLines())
      lines->MarkLastLineBlank();
  }
  const MKBlockTypes containerType = mContainer->Type;
  // For the excluded kinds a blank line leaves the flag false. The loop below then clears it on
  // every ancestor, so a mark from an earlier blank line does not survive there.
  mContainer->IsLastLineBlank = blank && containerType != MKBlockTypes::BlockQuote &&
                                containerType != MKBlockTypes::SetextHeading &&
                                containerType != MKBlockTypes::FencedCode &&
                                !(containerType == MKBlockTypes::ListItem && !mContainer->FirstChild());
  for (MKBlock* up = mContainer->Parent(); up; up = up->Parent()) up->IsLastLineBlank = false;

  // Lazy continuation: a paragraph line that claimed no container of its own.
  if (mCurrentBlock != mLastMatchedContainer && mContainer == mLastMatchedContainer && !blank && mCurrentBlock &&
      mCurrentBlock->Type == MKBlockTypes::Paragraph) {
    // For "> a" followed by "b", just the document matches and no block was started, yet "b" joins
    // the paragraph inside the quote. The early return leaves mCurrentBlock on that paragraph, so
    // the next line can be lazy as well.
    mCurrentBlock->AddLine(*mCurrentLine, mCurrentOffset, mRemainingSpaces);
    return;
  }

  // Closes from the innermost block up to the last one matched. Reaching null means that container
  // was not an ancestor of the current block, which is an internal error.
  while (mCurrentBlock != mLastMatchedContainer) {
    if (!mCurrentBlock) {
      throw MKException("Cannot finalise container block. Last matched container type = " +
                        ToString(mLastMatchedContainer ? mLastMatchedContainer->Type : MKBlockTypes::Block) + ".");
    }
    std::shared_ptr<MKBlock> block = mCurrentBlock;
    block->Finalise(mCurrentLine);
    MKBlock* parent = block->Parent();
    mCurrentBlock = parent ? parent->shared_from_this() : nullptr;
  }

  switch (mContainer->Type) {
    case MKBlockTypes::IndentedCode:
      // Code takes its text from the cursor, together with the phantom spaces, so indentation
      // beyond the 4 columns is kept.
      mContainer->AddLine(*mCurrentLine, mCurrentOffset, mRemainingSpaces);
      break;
    case MKBlockTypes::FencedCode: {
      auto* fence = static_cast<MKFencedCodeBlock*>(mContainer.get());
      if (mCurrentIndent <= 3 && mCurrentChar == fence->FenceChar && IsClosingCodeFence(fence->FenceLength)) {
        // The closing fence is not added to the text. The block stays open for now; the next line,
        // finding ShouldClose set, fails to continue it and so closes it.
        fence->ShouldClose = true;
        fence->ClosingFenceStart = mCurrentLine->Start + mNextNWS;
        fence->ClosingFenceLocalStart = mNextNWS;
        fence->ClosingFenceLineNumber = mCurrentLine->Number;
      } else {
        mContainer->AddLine(*mCurrentLine, mCurrentOffset, mRemainingSpaces);
      }
      break;
    }
    case MKBlockTypes::HTMLBlock: {
      // Added before the end test, so the line that meets the end condition is still part of the
      // block.
      mContainer->AddLine(*mCurrentLine, mCurrentOffset, mRemainingSpaces);
      const auto kind = static_cast<MKHTMLBlock*>(mContainer.get())->HTMLBlockType;
      if (IsCorrectHtmlBlockEnd(kind, *mCurrentLine, mNextNWS)) {
        mContainer->Finalise(mCurrentLine);
        // The closed block must not become mCurrentBlock below, so its parent takes over.
        mContainer = ParentOf(*mContainer);
      }
      break;
    }
    case MKBlockTypes::ATXHeading:
      mContainer->Finalise(mCurrentLine);
      mContainer = ParentOf(*mContainer);
      break;
    case MKBlockTypes::Table: {
      auto* table = static_cast<MKTableBlock*>(mContainer.get());
      // The delimiter row also arrives here once the table exists, and it must not become a row of
      // data.
      if (mCurrentLine->Number != table->DelimiterLineNumber) AddTableDataRow(*table, *mCurrentLine, mCurrentOffset);
      break;
    }
    default:
      // Of the kinds AcceptsLines names, only the paragraph gets this far; the others have cases
      // above. Its text starts at mNextNWS, so leading white space is dropped.
      if (AcceptsLines(*mContainer)) {
        mContainer->AddLine(*mCurrentLine, mNextNWS, mRemainingSpaces);
      } else if (containerType != MKBlockTypes::ThematicBreak && containerType != MKBlockTypes::SetextHeading &&
                 !blank) {
        // The line of a thematic break or setext heading is already used up, so neither gets a
        // paragraph for it. Elsewhere text that is not blank opens one, and CreateChildBlock may
        // first climb out of a container such as a list.
        mContainer = CreateChildBlock(mContainer, *mCurrentLine, MKBlockTypes::Paragraph, 0);
        mContainer->AddLine(*mCurrentLine, mNextNWS, mRemainingSpaces);
      }
      break;
  }
  // The next line starts from this block, both in its test for a lazy paragraph and when it closes
  // what it does not continue.
  mCurrentBlock = mContainer;
}

// ---------------------------------------------------------------- inline pass

void MKParser::ParseInlines() {
  // One stack serves the whole document and is passed from block to block. The pass runs after the
  // block structure is complete; kinds not listed below, such as code and HTML blocks, are passed
  // over.
  MKDelimiterStack delimiters;
  WalkInDocumentOrder(mDoc.get(), [&delimiters](MKBlock& node) {
    switch (node.Type) {
      case MKBlockTypes::ATXHeading:
      case MKBlockTypes::Paragraph:
      case MKBlockTypes::SetextHeading:
      case MKBlockTypes::TableCell:
        MKInlineScanner::ParseInlines(node, delimiters);
        break;
      default:
        break;
    }
  });
}

}  // namespace DuvavozeZiz
