#pragma once

// The line table of an editor: the lines laid over the editor's gap buffer,
// in text order, plus folding, the mapping between visible rows and lines,
// and the edits that keep the lines in step with the buffer.
//
// Contract:
// - After SetText and after every edit there is at least one line; lines are
//   contiguous from offset 0 and their lengths add up to the buffer's length.
//   Each line but the last ends with its own line end (CR LF, CR or LF); a text
//   that ends with a line end ends with an empty line.
// - Every change of the buffer is followed at once by the matching Replace,
//   Insert or Remove here, with the same offset, length and text, and with the
//   text's line ends already converted to LineEnding.
// - The table tells its editor what changed through the message centre, with
//   the table itself as type and sender (see SelfType()), one Notice a
//   message: the line count, a range of changed lines, the longest line, or
//   lines whose symbols went away (queued when more than three lines). The
//   static accessors below read what each kind carries.
// - A line lookup that finds nothing answers -1 or null.
// - Line offsets are brought up to date as lines are fetched (GetLine and the
//   lookups), so an edit does not walk every line after it: fetch a line again
//   after an edit rather than reading the Offset of a line kept from before.
// - LinesLock is the re-entrant lock the editor and the highlighter share for
//   the table; the table never takes it itself.
//
// Create it with std::make_shared: queued notices keep it alive through
// shared_from_this.

#include "editor/model/Message.h"
#include "editor/model/TextLine.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <algorithm>

#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace DerizeVizo {

class GapBuffer;
class PreparedText;

using TextLineList = std::vector<TextLinePtr>;

class LineManager : public std::enable_shared_from_this<LineManager> {
 public:
  LineManager(std::shared_ptr<GapBuffer> buffer, qint64 tabWidth);
  virtual ~LineManager();

  // The message type (and sender) of this table's notices.
  MessageType SelfType() const;

  // What a notice of this table says (the numbers are the message's kind).
  enum class Notice : qint64 {
    LineCountChanged = 1,    // LineCountOf
    LinesChanged = 2,        // FirstChangedLineOf, ChangedLineCountOf
    LongestLineChanged = 3,  // LongestLineOf
    SymbolsRemoved = 4,      // LinesWithoutSymbolsOf
  };
  static Notice NoticeOf(const Message& message) { return message.KindAs<Notice>(); }
  static qint64 LineCountOf(const Message& message) { return message.Info(Message::kValue).toLongLong(); }
  static qint64 FirstChangedLineOf(const Message& message) { return message.Info(Message::kValue).toLongLong(); }
  static qint64 ChangedLineCountOf(const Message& message) { return message.Info(Message::kExtra).toLongLong(); }
  static qint64 LongestLineOf(const Message& message) { return message.Info(Message::kValue).toLongLong(); }
  static TextLineList LinesWithoutSymbolsOf(const Message& message) {
    return message.Info(Message::kValue).value<TextLineList>();
  }

  // --- the table ----------------------------------------------------------
  // The owner says no highlighter has touched the records since they were
  // made: clearing a big table then drops them on another thread (see
  // RecordDisposal). False until said; any highlighting makes it false.
  void SetRecordsPlain(bool plain) { RecordsPlain = plain; }
  bool RecordsArePlain() const { return RecordsPlain; }
  virtual void Clear();
  // Rebuilds the table from the first `length` characters of the buffer.
  virtual void SetText(qint64 length);
  // Rebuilds the table from the records of a prepared text whose characters
  // the buffer has just taken (GapBuffer::SetText with it), with the same
  // notices as SetText(length).
  void SetText(PreparedText& text);
  // Makes the records of a prepared text from its characters, as
  // SetText(length) would make them; on any thread, sending nothing.
  static void PrepareLines(PreparedText& text);
  // The same from the text's UTF-16 units, before or while its characters
  // are stored: only right for a text without surrogate pairs, whose units
  // are its characters.
  static void PrepareLines(PreparedText& text, QStringView units);
  qint64 Count() const { return static_cast<qint64>(Lines.size()); }
  TextLinePtr GetLine(qint64 index) const;
  // The line holding a character offset; `extra` is the length of the range
  // being worked on (the editor passes 0).
  qint64 GetLineNumberForOffset(qint64 offset, qint64 extra) const;
  TextLinePtr GetLongestLine() const;
  qint64 LongestLineIdx() const { return LongestLineIndex; }
  void RescanLengths();
  qint64 TabWidth() const { return mTabwidth; }
  void SetTabWidth(qint64 tabWidth);
  void ClearDirtyLines();
  void MarkAllLinesAsChanged();
  std::vector<TextLineAttributesPtr> GetAttributesOfLinesInRange(qint64 offset, qint64 length) const;
  // Gives the lines of the range the records in order; extra records are
  // ignored and missing ones leave the remaining lines unchanged.
  void SetAttributesOfLinesInRange(qint64 offset, qint64 length, const std::vector<TextLineAttributesPtr>& records);

  // Pending auto-indentation range.
  void LineNeedsIndentation(qint64 line);
  void LineIsIndented(qint64 line);
  void IndentationFinished();
  qint64 FirstLineForIndentation() const { return mFirstLineForIndentation; }
  qint64 LastLineForIndentation() const { return mLastLineForIndentation; }

  // Notices (sent at once).
  void NotifyLineChangedRange(qint64 firstLine, qint64 count);
  void NotifyLineCountChanged();
  void NotifyMaxLineLengthChanged(qint64 lineIndex);

  // --- folding and visible rows -------------------------------------------
  qint64 ToggleLineFolding(qint64 line);
  void FoldAll();
  void UnfoldAll();
  void RevealLine(qint64 line);
  // Lines hidden right after a shown line that no longer opens a folded
  // block belong to no fold: shows them again (blocks among them that are
  // folded stay folded) and drops the line's fold mark. True when anything
  // changed.
  bool ShowLinesOfALostFold(qint64 line);
  qint64 NextBlockEndLine(qint64 line, bool force);
  qint64 PreviousBlockStartLine(qint64 line, bool force);
  qint64 NextVisibleLine(qint64 line);
  qint64 PreviousVisibleLine(qint64 line);
  // Visible row to line index, and line index to visible row.
  qint64 GetNumberOfLinesNeededToView(qint64 row);
  qint64 GetNumberOfVisibleLinesUpToLine(qint64 line);
  qint64 InvisibleLines();

  // --- edits ---------------------------------------------------------------
  void Replace(qint64 offset, qint64 length, QStringView text, bool userEdit);
  void Insert(qint64 offset, QStringView text, bool userEdit) { Replace(offset, 0, text, userEdit); }
  void Remove(qint64 offset, qint64 length) { Replace(offset, length, 0, 0, true); }

  // The line-end sequence of the text: CR until a scan finds another.
  QString LineEnding = QStringLiteral("\r");
  std::shared_ptr<std::recursive_mutex> LinesLock;

 protected:
  void AppendLine(const TextLinePtr& line);
  void InsertLine(qint64 index, const TextLinePtr& line);
  qint64 CreateLines(qint64 firstLine, qint64 offset, qint64 length, qint64 indent, qint64 continuedFrom,
                     bool markDirty);
  qint64 FindLineNumberForOffset(qint64 offset) const;
  void RemoveLineSymbols(qint64 firstLine, qint64 lastLine);
  qint64 TextLength() const;
  qint64 CalculateInvisibleLines();
  qint64 GetNumberOfAffectedLines(qint64 line, qint64 offset, qint64 length) const;
  void FixOffsets(qint64 firstLine, qint64 startOffset);
  void RemoveLine(qint64 index);
  void RemoveLineSlice(qint64 from, qint64 to);

  qint64 CurrentInvisibleLines = -1;
  TextLineList Lines;
  qint64 LongestLineIndex = -1;
  qint64 LongestLineLength = 0;
  bool NeedsLongestRescan = false;
  bool RecordsPlain = false;
  std::shared_ptr<GapBuffer> TextStorage;
  QHash<qint64, qint64> NeededCache;
  QHash<qint64, qint64> VisibleCache;

 private:
  // Calls each(line length, line-end length) for every line of the range in
  // order; the last call is the rest after the last line end (line end 0).
  // Replace for inserted text of textLength characters starting with `first`
  // (all the line table needs of it: the buffer has it already).
  void Replace(qint64 offset, qint64 length, qint64 textLength, char32_t first, bool userEdit);
  template <class Each>
  void FindLineLengths(qint64 offset, qint64 length, Each&& each);
  template <class Pieces, class Each>
  void FindLineLengths(const Pieces& spans, Each& each);
  template <class Char>
  static void PrepareLines(PreparedText& text, std::span<const Char> chars);
  TextLineList LinesInRange(qint64 offset, qint64 length) const;
  const TextLinePtr& LineAt(qint64 index) const;  // raises OutOfBoundsException
  // The line that ends (forward) or starts (backward) the block of rule
  // that the line at lineIndex opens or closes; -1 when there is none.
  qint64 BlockPartnerLine(qint64 lineIndex, const RegEx* rule, bool forward);
  // Makes the offsets of lines up to index correct (each is where the one before ends).
  void Validate(qint64 index) const;
  void Invalidate(qint64 from) { mValidLines = std::min(mValidLines, std::max<qint64>(from, 0)); }
  void Send(Notice kind, const QVariant& value, const QVariant& extra = QVariant());
  void NoteLongest(qint64 index);

  mutable qint64 mValidLines = 0;  // lines before this index have correct offsets
  qint64 mFirstLineForIndentation = 0;
  qint64 mLastLineForIndentation = 0;
  qint64 mTabwidth = 0;
};

using LineManagerPtr = std::shared_ptr<LineManager>;

}  // namespace DerizeVizo

Q_DECLARE_METATYPE(DerizeVizo::TextLineList)
