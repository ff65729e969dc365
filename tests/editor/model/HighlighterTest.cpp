#include "editor/model/Exceptions.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/LineHighlighter.h"
#include "editor/model/MessageCentre.h"
#include "editor/model/ModifiedLineRangeManager.h"
#include "tests/editor/model/FakeEditor.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace DerizeVizo;
using DerizeVizo::Testing::FakeEditor;

namespace {

std::vector<std::pair<qint64, qint64>> RangesOf(const ModifiedLineRangeManager& m) {
  std::vector<std::pair<qint64, qint64>> out;
  for (const auto& r : m.Ranges()) out.push_back({r.Offset(), r.Length()});
  return out;
}

using Ranges = std::vector<std::pair<qint64, qint64>>;

const QString kDefinition =
    u"name = \"Test\"\nengineVersion = \"2.0.0\"\n"
    "[blocks.braces]\nstart = '\\{\\s*$'\nend = '^\\s*\\}'\nindent = 1\n"
    "[contexts.comment]\nstart = '/\\*'\nend = '\\*/'\nfallback = 'comment'\n"
    "[contexts.word]\nregex = '\\w+'\n"_qs;

// An editor with a highlighter, recording the highlighter's notices.
class Fixture : public MessageReceiver {
 public:
  explicit Fixture(const QString& text) {
    definition = HighlightDefinition::Create(&editor);
    definition->LoadFromTOML(kDefinition);
    editor.SetText(text);
    changed = std::make_shared<ModifiedLineRangeManager>();
    highlighter = LineHighlighter::Create(&editor, definition, changed, editor.buffer, editor.lines);
    RegisterForMessage(this, highlighter->SelfType());
  }
  ~Fixture() override { UnregisterReceiver(this); }

  // A notice for several lines counts as one for each of them.
  void ReceiveMessage(const MessagePtr& m) override {
    const qint64 kind = m->Info(Message::kKind).toLongLong();
    if (LineHighlighter::NoticeOf(*m) != LineHighlighter::Notice::LineHighlighted) {
      kinds.push_back(kind);
      return;
    }
    ++lineNotices;
    const qint64 first = LineHighlighter::LineOf(*m);
    for (qint64 i = 0; i < LineHighlighter::LineCountOf(*m); ++i) {
      highlighted.push_back(first + i);
      kinds.push_back(kind);
      if (onLine) onLine(first + i);
    }
  }
  void HighlightAll() {
    changed->AddRange(0, editor.lines->Count());
    highlighter->RunUntilDone();
    highlighted.clear();
    kinds.clear();
  }
  // The editor's half of an edit of one line's text.
  void Edit(qint64 offset, qint64 length, const QString& text) {
    editor.buffer->Replace(offset, length, text);
    editor.lines->Replace(offset, length, text, true);
  }
  HighlightContextPtr ContextOf(qint64 line) { return editor.lines->GetLine(line)->Context(); }
  void Drain() {
    for (int i = 0; i < 50 && MessageCentre::Queue() && MessageCentre::Queue()->Count() > 0; ++i)
      QCoreApplication::processEvents();
  }

  FakeEditor editor;
  std::shared_ptr<HighlightDefinition> definition;
  std::shared_ptr<ModifiedLineRangeManager> changed;
  std::shared_ptr<LineHighlighter> highlighter;
  std::vector<qint64> highlighted;
  std::vector<qint64> kinds;
  qint64 lineNotices = 0;
  // What the receiver does for each line it is told of (an editor's part).
  std::function<void(qint64)> onLine;
};

QString Lines(int n, const QString& line = u"word"_qs) {
  QStringList all;
  for (int i = 0; i < n; ++i) all << line;
  return all.join(QLatin1Char('\n'));
}

}  // namespace

TEST(ModifiedLineRanges, AddMergesAndRemoveSplits) {
  struct Case {
    Ranges before;
    std::pair<qint64, qint64> add;
    Ranges after;
  } cases[] = {
      {{}, {5, 0}, {}},
      {{{0, 3}}, {3, 2}, {{0, 5}}},
      {{{0, 3}}, {4, 2}, {{0, 3}, {4, 2}}},
      {{{0, 3}, {20, 5}}, {10, 5}, {{0, 3}, {10, 5}, {20, 5}}},
      {{{0, 5}, {10, 3}, {21, 4}}, {2, 20}, {{0, 25}}},
      {{{0, 5}, {10, 10}, {30, 10}}, {3, 9}, {{0, 20}, {30, 10}}},
  };
  for (const auto& c : cases) {
    ModifiedLineRangeManager m;
    for (const auto& [first, count] : c.before) m.AddRange(first, count);
    m.AddRange(c.add.first, c.add.second);
    EXPECT_EQ(RangesOf(m), c.after);
  }
  ModifiedLineRangeManager m;
  m.AddRange(5, 5);
  EXPECT_TRUE(m.RemoveLine(7));
  EXPECT_EQ(RangesOf(m), (Ranges{{5, 2}, {8, 2}}));
  EXPECT_FALSE(m.RemoveLine(3));
  ModifiedLineRangeManager one;
  one.AddRange(5, 1);
  EXPECT_TRUE(one.RemoveLine(5));
  EXPECT_EQ(one.RangeCount(), 0);

  ModifiedLineRangeManager next;
  next.AddRange(4, 2);
  next.AddRange(9, 1);
  std::vector<qint64> taken;
  qint64 line = -1;
  while (next.RemoveNextLine(line)) taken.push_back(line);
  EXPECT_EQ(taken, (std::vector<qint64>{4, 5, 9}));
  EXPECT_EQ(next.RangeCount(), 0);
  EXPECT_EQ(line, 9);  // unchanged by the last, failed call
}

TEST(LineHighlighter, NothingWaitingReportsOnlyTheEnd) {
  Fixture f(u"a\nb"_qs);
  EXPECT_FALSE(f.highlighter->RunSlice(0));
  EXPECT_FALSE(f.highlighter->RunSlice(0));  // a second end notice is not queued while one waits
  EXPECT_EQ(MessageCentre::Queue()->Count(), 1);
  f.Drain();
  EXPECT_EQ(f.kinds, (std::vector<qint64>{0}));
  f.highlighter->HighlightLine(99);
  EXPECT_EQ(f.kinds, (std::vector<qint64>{0}));
}

TEST(LineHighlighter, LinesOnScreenFirst) {
  Fixture f(Lines(201));
  f.editor.visible = std::make_shared<DataRange>(100, 40);
  f.editor.maxVisible = 30;
  f.changed->AddRange(0, 201);
  f.highlighter->RunSlice(0);
  ASSERT_GE(f.highlighted.size(), 42u);
  for (qint64 i = 0; i < 42; ++i) EXPECT_EQ(f.highlighted[static_cast<size_t>(i)], 100 + i);
  EXPECT_EQ(f.kinds[42], 2);  // the lines on screen are done, once
  EXPECT_EQ(f.highlighted[42], 0);
  EXPECT_EQ(std::count(f.kinds.begin(), f.kinds.end(), 2), 1);
}

TEST(LineHighlighter, OnlyLinesOnScreenKeepTheirWords) {
  Fixture f(Lines(50));
  f.editor.visible = std::make_shared<DataRange>(10, 5);
  f.editor.maxVisible = 5;
  f.HighlightAll();
  for (qint64 i = 0; i < 50; ++i) {
    const TextLinePtr line = f.editor.lines->GetLine(i);
    EXPECT_TRUE(line->IsHighlighted());
    EXPECT_EQ(!line->Words().empty(), i >= 10 && i <= 16) << i;
  }
}

TEST(LineHighlighter, OpenContextsAreCarriedDownAndWithdrawn) {
  Fixture f(u"x a\nb\nc"_qs);
  f.HighlightAll();
  EXPECT_EQ(f.ContextOf(0), nullptr);
  f.Edit(0, 1, u"/*"_qs);
  f.highlighter->HighlightLine(0);
  EXPECT_EQ(f.highlighted, (std::vector<qint64>{0, 1, 2}));
  const HighlightContextPtr comment = f.ContextOf(0);
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(f.ContextOf(1), comment);
  EXPECT_EQ(f.ContextOf(2), comment);

  f.highlighted.clear();
  f.Edit(0, 2, u"x"_qs);
  f.highlighter->HighlightLine(0);
  EXPECT_EQ(f.highlighted, (std::vector<qint64>{0, 1, 2}));
  EXPECT_EQ(f.ContextOf(1), nullptr);
  EXPECT_EQ(f.ContextOf(2), nullptr);
}

TEST(LineHighlighter, LongCarryDownIsSpreadOverSlices) {
  const int n = 1000;
  Fixture f(Lines(n));
  f.HighlightAll();
  f.Edit(0, 0, u"/*"_qs);
  f.highlighter->HighlightLine(0);
  // One step re-highlights a bounded number of lines and queues the rest.
  EXPECT_EQ(f.highlighted.size(), static_cast<size_t>(LineHighlighter::kCarryDownLines) + 1);
  EXPECT_EQ(f.changed->RangeCount(), 1);
  f.highlighter->RunUntilDone();
  const HighlightContextPtr comment = f.ContextOf(0);
  for (qint64 i = 0; i < n - 1; ++i) ASSERT_EQ(f.ContextOf(i), comment) << i;
  // Taking the opening away withdraws the comment from every line, in slices too.
  f.Edit(0, 2, QString());
  f.highlighter->HighlightLine(0);
  f.highlighter->RunUntilDone();
  for (qint64 i = 0; i < n; ++i) ASSERT_EQ(f.ContextOf(i), nullptr) << i;
}

TEST(LineHighlighter, RunsInTimeSlicesFromTheEventLoop) {
  Fixture f(Lines(3000, u"a /* b */ c"_qs));
  f.changed->AddRange(0, 3000);
  f.highlighter->Start();
  EXPECT_TRUE(f.highlighter->IsRunning());
  for (int i = 0; i < 100000 && f.highlighter->IsRunning(); ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(f.highlighter->IsRunning());
  EXPECT_EQ(f.changed->RangeCount(), 0);
  EXPECT_EQ(f.highlighted.size(), 3000u);
  for (qint64 i = 0; i < 3000; ++i) ASSERT_TRUE(f.editor.lines->GetLine(i)->IsHighlighted()) << i;
  f.Drain();
  EXPECT_EQ(f.kinds.back(), 0);
}

TEST(LineHighlighter, FoldMarksAreRepairedOnlyWithFolding) {
  Fixture f(u"a {\nb\n}\nc"_qs);
  for (qint64 i = 0; i < f.editor.lines->Count(); ++i) {
    auto line = f.editor.lines->GetLine(i);
    line->UpdateIndentationState(
        f.definition.get(), QString(),
        f.editor.buffer->GetText(line->Offset(), line->Length() - line->DelimiterLength).trimmed());
  }
  ASSERT_EQ(f.editor.lines->ToggleLineFolding(0), 0);
  // The block end is made visible behind the fold's back.
  f.editor.lines->GetLine(2)->Visible = true;
  f.highlighter->HighlightLine(0);
  EXPECT_TRUE(f.editor.lines->GetLine(0)->Folded);
  f.editor.folding = true;
  f.highlighter->HighlightLine(0);
  EXPECT_FALSE(f.editor.lines->GetLine(0)->Folded);
}

// A long line on screen is tokenized in parts, one slice at a time: until
// the last part it shows the words it had and counts as not highlighted;
// then it gets what one walk gives and is carried down from. An edit
// between two parts starts the walk again on the new text.
TEST(LineHighlighter, ALongLineIsTokenizedInPartsOverSlices) {
  QString longLine;
  for (int i = 0; longLine.size() < 90000; ++i) longLine += QStringLiteral("w%1 /* c */ x ").arg(i);
  longLine += QStringLiteral("/* left open");
  const auto runsOf = [](const TextLine& line) {
    std::vector<std::tuple<qint64, qint64, int, Color>> out;
    for (const auto& w : line.Words()) out.emplace_back(w->Offset(), w->Length(), w->Type, w->TextColor);
    return out;
  };
  const auto walkedOnce = [&](const QString& text) {
    Fixture fresh(text);
    fresh.editor.AddStyle(u"comment"_qs, 0x00AA0000u);
    fresh.editor.visible = std::make_shared<DataRange>(0, 3);
    fresh.HighlightAll();
    return std::make_pair(runsOf(*fresh.editor.lines->GetLine(0)), fresh.ContextOf(1) != nullptr);
  };
  for (const bool editMidway : {false, true}) {
    SCOPED_TRACE(editMidway);
    Fixture f(longLine + u"\nb\nc"_qs);
    f.editor.AddStyle(u"comment"_qs, 0x00AA0000u);
    f.editor.visible = std::make_shared<DataRange>(0, 3);
    f.editor.maxVisible = 3;
    f.highlighter->StepsPerPart = 400;
    TextLinePtr line = f.editor.lines->GetLine(0);
    line->ParseLine(*f.editor.buffer, 0x00202020u);
    const std::vector<TextSegmentPtr> plain = line->Words();
    f.changed->AddRange(0, 3);

    EXPECT_TRUE(f.highlighter->RunSlice(8));
    EXPECT_TRUE(line->HighlightUnfinished());
    EXPECT_EQ(line->Words(), plain);
    // Plain words made again meanwhile (a paint does so) leave the walk going.
    line->ParseLine(*f.editor.buffer, 0x00202020u);
    EXPECT_TRUE(line->HighlightUnfinished());
    EXPECT_EQ(std::count(f.highlighted.begin(), f.highlighted.end(), 0), 0);
    EXPECT_EQ(f.ContextOf(0), nullptr);
    if (editMidway) {
      f.Edit(10, 0, u"/* */"_qs);
      line = f.editor.lines->GetLine(0);
      EXPECT_FALSE(line->HighlightUnfinished());
      f.changed->AddRange(0, 1);
    }
    int slices = 1;
    while (f.highlighter->RunSlice(8)) ASSERT_LT(++slices, 10000);
    EXPECT_GT(slices, 3);
    EXPECT_FALSE(line->HighlightUnfinished());
    EXPECT_EQ(std::count(f.highlighted.begin(), f.highlighted.end(), 0), 1);
    const QString text = f.editor.buffer->GetText(0, f.editor.buffer->Length());
    const auto [runs, carried] = walkedOnce(text);
    EXPECT_TRUE(runsOf(*line) == runs);
    EXPECT_NE(f.ContextOf(0), nullptr);
    EXPECT_TRUE(carried);
    EXPECT_EQ(f.ContextOf(1), f.ContextOf(0));
    f.Drain();
  }
}

// Lines highlighted one after the other are told of in few notices, and
// every line exactly once, in order: all at once, in timed slices, and with
// the lines on screen first.
TEST(LineHighlighter, EveryLineIsToldOfOnceInOrderInFewNotices) {
  const qint64 n = 5000;
  std::vector<qint64> all(static_cast<size_t>(n));
  std::iota(all.begin(), all.end(), 0);
  for (const int way : {0, 1, 2}) {
    SCOPED_TRACE(way);
    Fixture f(Lines(static_cast<int>(n), u"a /* b */ c"_qs));
    f.changed->AddRange(0, n);
    if (way == 0) {
      f.highlighter->RunUntilDone();
    } else if (way == 1) {
      // A slice may end after any line: what was taken and not reached waits.
      while (f.highlighter->RunSlice(1)) {
      }
    } else {
      f.editor.visible = std::make_shared<DataRange>(2000, 40);
      f.editor.maxVisible = 40;
      f.highlighter->RunUntilDone();
      // The lines on screen come first, as one run.
      ASSERT_GE(f.highlighted.size(), 42u);
      EXPECT_EQ(f.highlighted.front(), 2000);
      EXPECT_EQ(f.highlighted[41], 2041);
      std::sort(f.highlighted.begin(), f.highlighted.end());
    }
    EXPECT_EQ(f.highlighted, all);
    // (Slices that end by the clock end runs early: how many depends on the machine.)
    if (way != 1) {
      EXPECT_LT(f.lineNotices, n / 16);
    }
    EXPECT_EQ(f.changed->RangeCount(), 0);
  }
}

// A receiver that fails on a notice does not lose its lines: they wait to
// be highlighted and told of again, with the lines not reached yet.
TEST(LineHighlighter, TheLinesOfANoticeAReceiverFailedOnWaitAgain) {
  const qint64 n = 1000;
  Fixture f(Lines(static_cast<int>(n)));
  bool failed = false;
  f.onLine = [&](qint64 line) {
    if (line == 300 && !failed) {
      failed = true;
      throw RuntimeException(QStringLiteral("receiver failed"));
    }
  };
  f.changed->AddRange(0, n);
  EXPECT_THROW(f.highlighter->RunSlice(0), RuntimeException);
  ASSERT_TRUE(failed);
  const auto ranges = f.changed->Ranges();
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_LE(ranges[0].Offset(), 300);
  EXPECT_EQ(ranges[0].EndOffset(), n);
  f.highlighter->RunUntilDone();
  std::vector<qint64> told = f.highlighted;
  std::sort(told.begin(), told.end());
  told.erase(std::unique(told.begin(), told.end()), told.end());
  EXPECT_EQ(static_cast<qint64>(told.size()), n);
}

// Telling of a line whose fold was lost shows the fold's hidden lines (the
// editor does so): the fold check of a line below reads the lines'
// visibility only after the lines above it were told of.
TEST(LineHighlighter, FoldsAreCheckedAfterTheLinesAboveAreToldOf) {
  Fixture f(u"x\nb {\nc\n}\nd"_qs);
  f.editor.folding = true;
  auto& lines = *f.editor.lines;
  for (qint64 i = 0; i < lines.Count(); ++i) {
    auto line = lines.GetLine(i);
    line->UpdateIndentationState(
        f.definition.get(), QString(),
        f.editor.buffer->GetText(line->Offset(), line->Length() - line->DelimiterLength).trimmed());
  }
  ASSERT_TRUE(lines.GetLine(1)->IsBlockStart());
  // Line 0 once opened a fold over lines 1 to 3 and lost its bracket.
  lines.GetLine(0)->Folded = true;
  for (qint64 i = 1; i <= 3; ++i) lines.GetLine(i)->Visible = false;
  f.onLine = [&](qint64 line) { lines.ShowLinesOfALostFold(line); };
  f.changed->AddRange(0, lines.Count());
  f.highlighter->RunUntilDone();
  for (qint64 i = 0; i < lines.Count(); ++i) {
    EXPECT_TRUE(lines.GetLine(i)->Visible) << i;
    EXPECT_FALSE(lines.GetLine(i)->Folded) << i;
  }
}

TEST(ModifiedLineRanges, TakeLinesTakesTheFirstRunUpToALimit) {
  ModifiedLineRangeManager m;
  qint64 first = -1;
  qint64 count = -1;
  EXPECT_FALSE(m.TakeLines(10, first, count));
  EXPECT_EQ(first, -1);
  m.AddRange(5, 4);
  m.AddRange(20, 1);
  struct Step {
    qint64 most, first, count;
  };
  for (const Step& step : {Step{3, 5, 3}, Step{3, 8, 1}, Step{0, 20, 1}}) {
    ASSERT_TRUE(m.TakeLines(step.most, first, count));
    EXPECT_EQ(first, step.first);
    EXPECT_EQ(count, step.count);
  }
  EXPECT_EQ(m.RangeCount(), 0);
}
