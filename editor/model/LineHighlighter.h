#pragma once

// The background highlighter of one editor. It runs on the user-interface
// thread in short slices driven by a zero-period timer: each slice first
// highlights the waiting lines on screen, then other waiting lines, lowest
// first, until its time budget is spent, so typing and painting interleave
// with long work. It carries a context left open at a line's end (a block
// comment, a string) down to the lines below, a bounded number of lines per
// step, queueing the rest; it repairs fold marks that new highlighting
// contradicts. Lines off screen keep only their closing context and symbols:
// their words are made when they are first painted or measured.
//
// A long line on screen is tokenized in parts, one per slice: it keeps the
// words it had until its last part is done, and only then counts as
// highlighted (and is carried down from).
//
// Notices (type and sender: the highlighter, see SelfType()), one Notice a
// message: lines were highlighted (sent at once, LineOf names the first and
// LineCountOf says how many follow it, consecutive and in order), the lines
// on screen are done (sent at once), nothing waits any more (queued; never
// two waiting).
//
// Lines highlighted one after the other in one slice are told in one
// notice: a notice per line cost about as much as highlighting a short line.
// The notice for a run of lines is sent before any other notice, before a
// fold mark is checked against the lines' visibility (which the receivers of
// the notice change), before the lines lock is left and before a slice
// ends, even by an exception; so a receiver sees every line once, in the
// order the lines were highlighted, and before anything that follows from
// them. Lines of a notice a receiver failed on wait to be highlighted again.
//
// Make it with Create, on the user-interface thread.

#include "editor/model/HighlightContext.h"
#include "editor/model/IEditor.h"
#include "editor/model/Message.h"

#include <QDeadlineTimer>
#include <QObject>

#include <algorithm>
#include <memory>

namespace DerizeVizo {

class GapBuffer;
class HighlightDefinition;
class LineManager;
class ModifiedLineRangeManager;

class LineHighlighter : public QObject, public std::enable_shared_from_this<LineHighlighter> {
 public:
  // What a notice of the highlighter says (the numbers are the message's kind).
  enum class Notice : qint64 {
    AllDone = 0,
    LineHighlighted = 1,  // LineOf, LineCountOf
    ScreenLinesDone = 2,
  };
  static Notice NoticeOf(const Message& message) { return message.KindAs<Notice>(); }
  // The first line a LineHighlighted notice tells of.
  static qint64 LineOf(const Message& message) { return message.Info(Message::kValue).toLongLong(); }
  // How many lines it tells of, from LineOf on (1 when the notice leaves it unsaid).
  static qint64 LineCountOf(const Message& message) {
    return std::max<qint64>(1, message.Info(Message::kExtra).toLongLong());
  }

  // Time one slice may take before it hands the thread back.
  static constexpr qint64 kSliceMilliseconds = 8;
  // Lines one carry-down step re-highlights before it queues the rest.
  static constexpr qint64 kCarryDownLines = 256;

  static std::shared_ptr<LineHighlighter> Create(IEditor* owner, std::shared_ptr<HighlightDefinition> definition,
                                                 std::shared_ptr<ModifiedLineRangeManager> changedLines,
                                                 std::shared_ptr<GapBuffer> buffer, std::shared_ptr<LineManager> lines);

  MessageType SelfType() const;
  IEditor* Owner();

  // Arms the slice timer unless the highlighter runs already.
  void Start();
  // Ends the run: no further slice starts.
  void Stop();
  bool IsRunning() const { return mRunning; }

  // Highlights one line and what follows from it; a long line gets one
  // slice's time, and what is left of it waits for the next slices.
  void HighlightLine(qint64 line);
  // One slice: the lines on screen, then waiting lines until budgetMs has
  // passed (0: no limit). Returns whether lines still wait.
  bool RunSlice(qint64 budgetMs);
  // Runs slices until no line waits (tests and measurements).
  void RunUntilDone();

  std::shared_ptr<HighlightDefinition> Definition;
  std::shared_ptr<ModifiedLineRangeManager> ChangedLines;
  std::shared_ptr<GapBuffer> Buffer;
  // Steps a part of a long line's walk may take (-1: as many as the slice's
  // time allows). For tests, which do not measure time.
  qint64 StepsPerPart = -1;

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  // What the lines highlighted under one hold of the lines lock share, read
  // once rather than for every line.
  struct Pass {
    Pass(LineHighlighter& highlighter, IEditor& owner);
    // Reads the lines on screen again (receivers of a notice may scroll or fold).
    void ReadScreen();
    bool OnScreen(qint64 line) const { return line >= firstOnScreen && line <= lastOnScreen; }

    IEditor& owner;
    std::shared_ptr<LineManager> lines;
    HighlightDefinition* definition;
    Color textColor;
    bool folding;
    qint64 firstOnScreen = 0;
    qint64 lastOnScreen = -1;
    // Characters of the lines highlighted so far (what the clock is read by).
    qint64 characters = 0;
    // The line highlighted last and the context it closes in (-1: none).
    qint64 lastLine = -1;
    HighlightContextPtr lastOut;
  };

  LineHighlighter() = default;
  void ProcessVisibleLines();
  bool ProcessDirtyLines(qint64 budgetMs);
  // HighlightLine for a caller that holds the lines lock already; false
  // when a part of the line's walk spent the slice and the line waits again.
  bool HighlightLineLocked(Pass& pass, qint64 line);
  // Notes a highlighted line for the next notice.
  void LineHighlighted(Pass& pass, qint64 line);
  // Sends the notice for the lines noted so far, if any; false when the
  // editor went away meanwhile.
  bool SendHighlightedLines();
  // The same in the midst of a pass, which reads again what receivers may change.
  void SendHighlightedLines(Pass& pass);
  // SendHighlightedLines on the way out of a failure: the failure travels on.
  void SendHighlightedLinesAfterFailure() noexcept;
  void DoneWithScreenLines();
  void HighlightingDone();
  void Send(Notice kind, qint64 line = -1, bool queue = false, qint64 count = 1);
  Color TextColor();

  std::weak_ptr<LineManager> mLines;
  EditorRef mOwner;
  int mTimerId = 0;
  bool mRunning = false;
  // When the slice running now ends (forever: no limit).
  QDeadlineTimer mSliceEnd{QDeadlineTimer::Forever};
  // Lines highlighted and not told of yet: mNoticeCount lines from mNoticeFirst.
  qint64 mNoticeFirst = 0;
  qint64 mNoticeCount = 0;
};

using LineHighlighterPtr = std::shared_ptr<LineHighlighter>;

}  // namespace DerizeVizo
