#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"
#include "editor/model/MessageCentre.h"
#include "editor/model/PreparedText.h"
#include "editor/model/Utf32.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <thread>

using namespace DerizeVizo;

namespace {

struct Notice {
  qint64 kind, a, b;
  bool operator==(const Notice& o) const { return kind == o.kind && a == o.a && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Notice& n) {
  return os << "{" << n.kind << "," << n.a << "," << n.b << "}";
}

// An editor-sized fixture: a buffer, its table, and the notices the table sends.
class Text : public MessageReceiver {
 public:
  explicit Text(const QString& text = QString()) {
    buffer = std::make_shared<GapBuffer>();
    lines = std::make_shared<LineManager>(buffer, 4);
    RegisterForMessage(this, lines->SelfType());
    Set(text);
  }
  ~Text() override { UnregisterReceiver(this); }

  void Set(const QString& text) {
    buffer->SetText(text);
    lines->SetText(buffer->Length());
    notices.clear();
  }
  // Loads a text made ready elsewhere, keeping the notices it sends.
  void Load(PreparedText&& text) {
    notices.clear();
    buffer->SetText(text);
    lines->SetText(text);
  }
  // The editor's two halves of an edit.
  void Replace(qint64 offset, qint64 length, const QString& text, bool user = true) {
    buffer->Replace(offset, length, text);
    lines->Replace(offset, length, text, user);
  }
  void Remove(qint64 offset, qint64 length) {
    buffer->Remove(offset, length);
    lines->Remove(offset, length);
  }

  void ReceiveMessage(const MessagePtr& m) override {
    const qint64 kind = m->Info(Message::kKind).toLongLong();
    if (LineManager::NoticeOf(*m) == LineManager::Notice::SymbolsRemoved) {
      notices.push_back({kind, static_cast<qint64>(LineManager::LinesWithoutSymbolsOf(*m).size()), 0});
      return;
    }
    notices.push_back({kind, m->Info(2).toLongLong(), m->Info(3).toLongLong()});
  }

  // (offset, length, delimiter) of every line.
  std::vector<std::array<qint64, 3>> Shape() const {
    std::vector<std::array<qint64, 3>> out;
    for (qint64 i = 0; i < lines->Count(); ++i) {
      auto l = lines->GetLine(i);
      out.push_back({l->Offset(), l->Length(), l->DelimiterLength});
    }
    return out;
  }

  std::shared_ptr<GapBuffer> buffer;
  std::shared_ptr<LineManager> lines;
  std::vector<Notice> notices;
};

using Shape = std::vector<std::array<qint64, 3>>;

// The lines a plain re-split of the text gives.
Shape Split(const std::u32string& s) {
  Shape out;
  qint64 start = 0;
  for (qint64 i = 0; i < static_cast<qint64>(s.size()); ++i) {
    if (s[i] == U'\r' && i + 1 < static_cast<qint64>(s.size()) && s[i + 1] == U'\n') {
      out.push_back({start, i + 2 - start, 2});
      start = i + 2;
      ++i;
    } else if (s[i] == U'\r' || s[i] == U'\n') {
      out.push_back({start, i + 1 - start, 1});
      start = i + 1;
    }
  }
  out.push_back({start, static_cast<qint64>(s.size()) - start, 0});
  return out;
}

}  // namespace

TEST(LineManager, BuildsLinesWithTheirOwnLineEnds) {
  Text empty;
  EXPECT_EQ(empty.Shape(), (Shape{{0, 0, 0}}));
  EXPECT_EQ(empty.lines->GetLineNumberForOffset(0, 0), 0);
  EXPECT_EQ(empty.lines->LongestLineIdx(), -1);

  Text t(u"ab\n"_qs);
  EXPECT_EQ(t.Shape(), (Shape{{0, 3, 1}, {3, 0, 0}}));
  EXPECT_EQ(t.lines->GetLineNumberForOffset(3, 0), 1);
  EXPECT_EQ(t.lines->LineEnding, u"\n");

  Text crlf(u"\u00E9\U0001F600\r\nx"_qs);
  EXPECT_EQ(crlf.Shape(), (Shape{{0, 4, 2}, {4, 1, 0}}));
  EXPECT_EQ(crlf.lines->LineEnding, u"\r\n");

  Text mixed(u"a\rb\nc\r\nd"_qs);
  EXPECT_EQ(mixed.Shape(), (Shape{{0, 2, 1}, {2, 2, 1}, {4, 3, 2}, {7, 1, 0}}));
  EXPECT_EQ(mixed.lines->LineEnding, u"\r");

  Text none(u"abc"_qs);
  EXPECT_EQ(none.lines->LineEnding, u"\r");  // no line end found: stays CR
}

// Line ends are found many characters at a time: one at every position of
// the first blocks, in each width the store keeps (one byte, four bytes, and
// pairs), after a first line end and without one, is found where it is.
TEST(LineManager, FindsALineEndAtEveryPositionInEachWidth) {
  const QString fillers[] = {"a", u"\u00E9"_qs, u"\u0416"_qs, u"\U0001F600"_qs};
  const QString ends[] = {"\r", "\n", "\r\n"};
  for (const QString& fill : fillers) {
    for (const QString& end : ends) {
      for (const bool endFirst : {false, true}) {
        for (int at = 0; at < 70; ++at) {
          const QString text = (endFirst ? "\n" : "") + fill.repeated(at) + end + fill.repeated(70 - at);
          SCOPED_TRACE((fill + "/" + end + "/" + QString::number(at)).toStdString());
          Text t(text);
          EXPECT_EQ(t.Shape(), Split(Utf32::FromQString(text)));
          EXPECT_EQ(t.lines->LineEnding, endFirst ? u"\n"_qs : end);
          // The records made for a text prepared elsewhere are the same.
          Text loaded;
          loaded.Load(PreparedText(text, 4));
          EXPECT_EQ(loaded.Shape(), t.Shape());
        }
      }
    }
  }
}

TEST(LineManager, SetTextNotices) {
  Text t;
  t.buffer->SetText(u"abc\nde"_qs);
  t.lines->SetText(t.buffer->Length());
  const std::vector<Notice> expected{{3, 0, 0}, {2, 0, 2}, {1, 2, 0}, {3, 0, 0}};
  EXPECT_EQ(t.notices, expected);

  Text e;
  e.buffer->SetText(QString());
  e.lines->SetText(0);
  const std::vector<Notice> none{{2, 0, 1}, {1, 1, 0}, {3, -1, 0}};
  EXPECT_EQ(e.notices, none);
}

// A text made ready on another thread loads as the same buffer and table as
// the text set directly: line ranges and ends, the line-end sequence, the
// longest line, offsets of every line, and the last notices.
TEST(LineManager, APreparedTextLoadsAsTheSameTable) {
  std::mt19937 random(7);
  QString mixed;
  const QString pieces[] = {"a", "bc", "\r", "\n", "\r\n", u"\U0001F600"_qs, u"\u00E9"_qs, "    ", "\t"};
  for (int i = 0; i < 20000; ++i) mixed += pieces[random() % std::size(pieces)];
  // The same without characters above 255: its store is one byte a character.
  QString latin = mixed;
  latin.replace(u"\U0001F600"_qs, u"\u00FF"_qs);
  const QString texts[] = {"",
                           "abc",
                           "ab\n",
                           "\n",
                           "\r",
                           "\r\n",
                           "a\rb\nc\r\nd",
                           "\n\r\r\n\n",
                           "x\r",
                           u"\u00E9\U0001F600\r\nx\U0001F600"_qs,
                           "a\nbb\nccc\nbb",
                           mixed,
                           latin};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.left(40).toStdString());
    const bool narrow = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
    // A text below 256 can also be written straight into the store's cells.
    for (const bool fromCells : {false, true}) {
      if (fromCells && !narrow) continue;
      SCOPED_TRACE(fromCells ? "from cells" : "from a string");
      Text direct(text);
      Text loaded(u"old\r\ntext"_qs);
      PreparedText ready;
      std::thread([&] {
        if (!fromCells) {
          ready = PreparedText(text, 4);
          return;
        }
        ready = PreparedText(text.size(), 4, [&](Latin1* cells) {
          for (const QChar c : text) *cells++ = static_cast<Latin1>(c.unicode());
        });
      }).join();
      EXPECT_EQ(ready.LineCount(), direct.lines->Count());
      loaded.Load(std::move(ready));
      EXPECT_EQ(loaded.buffer->Length(), direct.buffer->Length());
      EXPECT_EQ(loaded.buffer->GetText(0, loaded.buffer->Length()), text);
      EXPECT_EQ(loaded.Shape(), direct.Shape());
      EXPECT_EQ(loaded.lines->LineEnding, direct.lines->LineEnding);
      EXPECT_EQ(loaded.lines->LongestLineIdx(), direct.lines->LongestLineIdx());
      // The table then takes edits as one built from the buffer does.
      loaded.Replace(0, 0, u"x\ny"_qs);
      direct.Replace(0, 0, u"x\ny"_qs);
      EXPECT_EQ(loaded.Shape(), direct.Shape());
      EXPECT_EQ(loaded.buffer->GetSpans(0, loaded.buffer->Length()).narrow, narrow);
      // A wide character typed into a narrow prepared store widens it in place.
      loaded.Replace(1, 0, u"\u0416\n"_qs);
      direct.Replace(1, 0, u"\u0416\n"_qs);
      EXPECT_EQ(loaded.Shape(), direct.Shape());
      EXPECT_EQ(loaded.buffer->GetText(0, loaded.buffer->Length()), direct.buffer->GetText(0, direct.buffer->Length()));
    }
  }
  // The notices end as SetText's do: lines changed, count, longest line.
  Text t;
  t.Load(PreparedText(u"abc\nde"_qs, 4));
  const std::vector<Notice> expected{{3, 0, 0}, {2, 0, 2}, {1, 2, 0}, {3, 0, 0}};
  EXPECT_EQ(t.notices, expected);
  t.Load(PreparedText(QString(), 4));
  const std::vector<Notice> none{{2, 0, 1}, {1, 1, 0}, {3, -1, 0}};
  EXPECT_EQ(t.notices, none);
}

// A big text with a character above 255 here and there (held one byte a
// character, those few marked) loads, from a string or from UTF-8 bytes, as
// the same table as the text set directly, and takes edits as it does.
TEST(LineManager, AMixedTextLoadsAsTheSameTable) {
  std::mt19937 random(11);
  QString text;
  const QString pieces[] = {"word ", "\r", "\n", "\r\n", "\t", u"\u00E9"_qs, "{\"k\":1}"};
  for (int i = 0; i < 6000; ++i) {
    text += pieces[random() % std::size(pieces)];
    if (i % 40 == 0) text += i % 80 ? u"\U0001F600"_qs : u"\u0416"_qs;
  }
  text += u"\U0001F389"_qs;  // and one at the very end
  // The lines read off the code points themselves.
  std::vector<std::array<qint64, 3>> expected;
  const std::u32string chars = Utf32::FromQString(text);
  qint64 start = 0;
  for (qint64 i = 0; i < qint64(chars.size()); ++i) {
    const char32_t c = chars[size_t(i)];
    if (c != U'\r' && c != U'\n') continue;
    const qint64 end = c == U'\r' && i + 1 < qint64(chars.size()) && chars[size_t(i) + 1] == U'\n' ? i + 2 : i + 1;
    expected.push_back({start, end - start, end - i});
    start = end;
    i = end - 1;
  }
  expected.push_back({start, qint64(chars.size()) - start, 0});
  for (const bool fromUtf8 : {false, true}) {
    SCOPED_TRACE(fromUtf8 ? "from UTF-8" : "from a string");
    Text direct(text);
    Text loaded;
    PreparedText ready = fromUtf8 ? PreparedText(PreparedText::Utf8{text.toUtf8()}, 4) : PreparedText(text, 4);
    loaded.Load(std::move(ready));
    EXPECT_TRUE(loaded.buffer->GetSpans(0, loaded.buffer->Length()).mixed);
    EXPECT_EQ(loaded.buffer->GetText(0, loaded.buffer->Length()), text);
    EXPECT_EQ(loaded.Shape(), expected);
    EXPECT_EQ(direct.Shape(), expected);
    EXPECT_EQ(loaded.lines->LineEnding, direct.lines->LineEnding);
    EXPECT_EQ(loaded.lines->LongestLineIdx(), direct.lines->LongestLineIdx());
    loaded.Replace(5, 0, u"x\n\U0001F600"_qs);
    direct.Replace(5, 0, u"x\n\U0001F600"_qs);
    loaded.Remove(loaded.buffer->Length() - 30, 20);
    direct.Remove(direct.buffer->Length() - 30, 20);
    EXPECT_EQ(loaded.Shape(), direct.Shape());
    EXPECT_EQ(loaded.buffer->GetText(0, loaded.buffer->Length()), direct.buffer->GetText(0, direct.buffer->Length()));
  }
}

// Cells written by a writer that knows they hold no line end are one line,
// the same table a scan of them makes, and take edits as it does.
TEST(LineManager, APreparedTextOfOneLineLoadsAsTheScannedTable) {
  for (const QString& text : {QString(), QString("x"), QString(100000, QLatin1Char('Q')) + u"\u00FF"_qs}) {
    SCOPED_TRACE(text.size());
    auto write = [&](Latin1* cells) {
      for (const QChar c : text) *cells++ = static_cast<Latin1>(c.unicode());
    };
    Text scanned, one;
    scanned.Load(PreparedText(text.size(), 4, write));
    one.Load(PreparedText(PreparedText::OneLine{}, text.size(), 4, write));
    EXPECT_EQ(one.buffer->GetText(0, one.buffer->Length()), text);
    EXPECT_EQ(one.Shape(), scanned.Shape());
    EXPECT_EQ(one.lines->LineEnding, scanned.lines->LineEnding);
    EXPECT_EQ(one.lines->LongestLineIdx(), scanned.lines->LongestLineIdx());
    EXPECT_EQ(one.notices, scanned.notices);
    for (Text* t : {&scanned, &one}) t->Replace(text.size() / 2, 0, u"\r\nz\n"_qs);
    EXPECT_EQ(one.Shape(), scanned.Shape());
  }
}

// A big text's list of records is sized from its first stretch: texts whose
// lines change length after it, or whose first line end straddles it, load
// as the same table as the text set directly.
TEST(LineManager, APreparedTextWhoseLinesChangeLengthLoadsAsTheSameTable) {
  const qsizetype stretch = qsizetype(1) << 16;
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"long lines, then short ones",
       QString("x").repeated(999).append('\n').repeated(80) + QString("\n").repeated(300000)},
      {"line ends only, then one long line", QString("\r\n").repeated(stretch) + QString(500000, QLatin1Char('y'))},
      {"CR LF across the first stretch's end",
       QString(stretch - 1, QLatin1Char('a')) + "\r\nb\rc\n" + QString("d\n").repeated(70000)},
      {"wide, short lines after", QString(QChar(0x0416)).repeated(stretch * 2) + QString("\r").repeated(200000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Text direct(c.text), loaded;
    loaded.Load(PreparedText(QString(c.text.constData(), c.text.size()), 4));
    EXPECT_EQ(loaded.Shape(), direct.Shape());
    EXPECT_EQ(loaded.lines->LineEnding, direct.lines->LineEnding);
    EXPECT_EQ(loaded.lines->LongestLineIdx(), direct.lines->LongestLineIdx());
  }
}

// The string a text is prepared from is let go once its characters are in
// the store, so a caller that hands over its only copy holds no second one
// while the line records are made; the characters come back exactly.
TEST(LineManager, APreparedTextLetsGoOfItsString) {
  QString text = QStringLiteral("ab\r\n").repeated(1000) + QChar(0xD800) + QStringLiteral("\U0001F600");
  const QString kept = text;
  PreparedText ready(std::move(text), 4);
  EXPECT_TRUE(kept.isDetached());
  EXPECT_EQ(ready.ToQString(), kept);
  EXPECT_EQ(PreparedText().ToQString(), QString());
}

// A big text whose string the caller keeps is held as that string (or,
// with surrogate pairs, has its records made from it while its characters
// are stored): it loads as the same buffer and table as the text prepared
// from its only copy, wide or narrow, any line ends; and it takes edits,
// reads and a widening exactly as that one does, never changing the
// caller's string.
TEST(LineManager, ABigTextTheCallerKeepsIsPreparedAsOneItLetsGo) {
  const QString pieces[] = {"ab", "\r", "\n", "\r\n", "c\td", u"\u00E9"_qs, "xyzxyzxyz"};
  std::mt19937 random(3);
  QString latin;
  while (latin.size() < (qsizetype(1) << 20) + 5) latin += pieces[random() % std::size(pieces)];
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"narrow", latin},
      {"wide", QString(latin).replace(u"\u00E9"_qs, u"\u0416"_qs)},
      {"surrogate pairs", QString(latin).replace(u"\u00E9"_qs, u"\U0001F600"_qs)},
      {"a lone surrogate", QString(latin).replace(u"\u00E9"_qs, QString(QChar(0xD800)))},
      {"lone surrogates at both ends", QString(QChar(0xDC00)) + latin + QChar(0xD800)},
      {"one long line", QString((qsizetype(1) << 20) + 1, QLatin1Char('q'))},
      {"ASCII only", QString(latin).replace(u"\u00E9"_qs, "e")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString kept = c.text;  // shared: the caller keeps it
    Text beside, alone;
    beside.Load(PreparedText(kept, 4));
    alone.Load(PreparedText(QString(c.text.constData(), c.text.size()), 4));  // an only copy
    const auto all = [](Text& t) { return t.buffer->GetText(0, t.buffer->Length()); };
    EXPECT_EQ(all(beside), c.text);
    EXPECT_EQ(beside.Shape(), alone.Shape());
    EXPECT_EQ(beside.lines->LineEnding, alone.lines->LineEnding);
    EXPECT_EQ(beside.lines->LongestLineIdx(), alone.lines->LongestLineIdx());
    // Reads of every kind agree, across the middle where the gap is.
    const qint64 n = alone.buffer->Length();
    ASSERT_EQ(beside.buffer->Length(), n);
    for (const qint64 at : {qint64(0), n / 2 - 3, n / 2, n - 1}) {
      EXPECT_EQ(beside.buffer->CharAt(at), alone.buffer->CharAt(at)) << at;
      EXPECT_EQ(beside.buffer->GetText(at, 7), alone.buffer->GetText(at, 7)) << at;
      EXPECT_EQ(beside.buffer->GetText32(at, 7), alone.buffer->GetText32(at, 7)) << at;
    }
    // Edits: typing in the middle, a line end at the front, removing across
    // the middle, a character beyond Latin-1 and one outside the plane.
    for (Text* t : {&beside, &alone}) {
      t->Replace(n / 2, 0, u"x"_qs);
      t->Replace(0, 0, u"\r\n"_qs);
      t->Remove(n / 2 - 10, 25);
      t->Replace(n / 3, 0, u"\u0416\U0001F600"_qs);
      t->Replace(t->buffer->Length(), 0, u"end"_qs);
    }
    EXPECT_EQ(all(beside), all(alone));
    EXPECT_EQ(beside.Shape(), alone.Shape());
    EXPECT_EQ(beside.lines->LongestLineIdx(), alone.lines->LongestLineIdx());
    EXPECT_EQ(kept, c.text);
  }
}

// The store holds a kept big string as it is until anything changes it; a
// text with surrogate pairs (whose units are no character offsets) or one
// the caller does not keep gets cells of its own.
TEST(LineManager, OnlyABigKeptTextWithoutPairsIsHeldAsItsString) {
  const QString big = QString("ab\r\n").repeated(300000);
  const QString pairs = big + u"\U0001F600"_qs;
  const struct {
    const char* name;
    QString text;
    bool keep;
    bool units;
  } cases[] = {
      {"big, kept", big, true, true},
      {"big, an only copy", big, false, false},
      {"a surrogate pair", pairs, true, false},
      {"small, kept", QString("ab\r\n"), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString text(c.text.constData(), c.text.size());
    const QString kept = c.keep ? text : QString();
    Text t;
    t.Load(PreparedText(std::move(text), 4));
    EXPECT_EQ(t.buffer->GetSpans(0, t.buffer->Length()).units, c.units);
    EXPECT_EQ(t.buffer->GetText(0, t.buffer->Length()), c.text);
    t.Replace(1, 0, u"z"_qs);
    EXPECT_FALSE(t.buffer->GetSpans(0, t.buffer->Length()).units);
    EXPECT_EQ(t.buffer->GetText(0, 3), "azb");
  }
}

TEST(LineManager, APreparedTextTakesTheTabWidthOfTheTableItLoadsInto) {
  Text t;
  t.Load(PreparedText(u"a\tb\n\tc"_qs, 8));
  for (qint64 i = 0; i < t.lines->Count(); ++i) EXPECT_EQ(t.lines->GetLine(i)->TabText(), "    ");
}

TEST(LineManager, LookupsAndLongestLine) {
  Text t(u"ab\ncd\nef\nxy"_qs);
  struct Case {
    qint64 offset, line;
  } cases[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {9, 3}, {10, 3}, {99, 3}};
  for (const auto& c : cases) EXPECT_EQ(t.lines->GetLineNumberForOffset(c.offset, 0), c.line) << c.offset;
  EXPECT_EQ(t.lines->GetLine(-1), nullptr);
  EXPECT_EQ(t.lines->GetLine(t.lines->Count()), nullptr);
  EXPECT_EQ(t.lines->LongestLineIdx(), 0);  // the first of the equally long lines
  t.lines->RescanLengths();
  EXPECT_EQ(t.lines->LongestLineIdx(), 0);
}

// The editor measures the line each longest-line notice names: lines made
// together name only the first of their longest, never each line that was
// the longest for a moment.
TEST(LineManager, LinesMadeTogetherNameOnlyTheirLongestLine) {
  const auto longestNotices = [](const Text& t) {
    std::vector<qint64> named;
    for (const auto& n : t.notices)
      if (n.kind == static_cast<qint64>(LineManager::Notice::LongestLineChanged)) named.push_back(n.a);
    return named;
  };
  Text t;
  t.buffer->SetText(u"a\nbb\nccc\ndddd\neeee\nf"_qs);
  t.lines->SetText(t.buffer->Length());
  EXPECT_EQ(t.lines->LongestLineIdx(), 3);
  for (qint64 named : longestNotices(t)) EXPECT_EQ(named, 3);

  // Lines pasted in the middle, growing, one longer than any before.
  t.notices.clear();
  t.Replace(2, 0, u"gg\nhhh\niiiiii\njjjjjj\n"_qs);
  EXPECT_EQ(t.lines->LongestLineIdx(), 3);
  EXPECT_EQ(t.lines->GetLongestLine()->Length(), 7);
  const std::vector<qint64> named = longestNotices(t);
  ASSERT_FALSE(named.empty());
  for (qint64 index : named) EXPECT_EQ(index, 3);
}

TEST(LineManager, AttributesFollowTheLinesOfARange) {
  Text t(u"a\nb\nc\nd"_qs);
  auto records = t.lines->GetAttributesOfLinesInRange(2, 2);  // ends at the start of line 2: included
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], t.lines->GetLine(1)->GetAttributes());
  EXPECT_EQ(t.lines->GetAttributesOfLinesInRange(2, 0).size(), 1u);

  auto a = std::make_shared<TextLineAttributes>();
  // Fewer records than lines: the records there are are applied, nothing fails.
  t.lines->SetAttributesOfLinesInRange(0, 6, {a});
  EXPECT_EQ(t.lines->GetLine(0)->GetAttributes(), a);
  EXPECT_NE(t.lines->GetLine(1)->GetAttributes(), a);
}

TEST(LineManager, PendingIndentationRange) {
  Text t(u"0\n1\n2\n3\n4\n5\n6"_qs);
  t.lines->IndentationFinished();
  t.lines->LineNeedsIndentation(5);
  t.lines->LineNeedsIndentation(2);
  EXPECT_EQ(t.lines->FirstLineForIndentation(), 2);
  EXPECT_EQ(t.lines->LastLineForIndentation(), 5);
  EXPECT_TRUE(t.lines->GetLine(2)->NeedsIndentation);
  t.lines->LineIsIndented(2);
  EXPECT_EQ(t.lines->FirstLineForIndentation(), 3);
  t.lines->LineIsIndented(4);
  EXPECT_EQ(t.lines->FirstLineForIndentation(), 3);
  t.lines->LineNeedsIndentation(99);  // no such line: nothing
  EXPECT_EQ(t.lines->LastLineForIndentation(), 5);
}

TEST(LineManager, SymbolsRemovedNoticeIsSentOrQueued) {
  Text t(u"0\n1\n2\n3\n4\n5\n6\n7\n8\n9"_qs);
  auto symbols = std::make_shared<SymbolDictionary>();
  symbols->Insert(std::make_shared<DocumentSymbol>(QStringLiteral("f"), 0, QStringLiteral("function")));
  t.lines->GetLine(6)->SetLineSymbols(symbols);
  // Lines 5 to 7 (three lines): delivered before Replace returns.
  t.Remove(t.lines->GetLine(5)->Offset(), 6);
  EXPECT_NE(std::find(t.notices.begin(), t.notices.end(), Notice{4, 1, 0}), t.notices.end());

  Text u(u"0\n1\n2\n3\n4\n5\n6\n7\n8\n9"_qs);
  u.lines->GetLine(6)->SetLineSymbols(symbols);
  u.Remove(u.lines->GetLine(5)->Offset(), 8);  // lines 5 to 9 go: queued
  EXPECT_EQ(std::find(u.notices.begin(), u.notices.end(), Notice{4, 1, 0}), u.notices.end());
  for (int i = 0; i < 10 && u.notices.back().kind != 4; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(u.notices.back(), (Notice{4, 1, 0}));
}

TEST(LineEdits, TypingOneLetter) {
  Text t(u"ab\ncd"_qs);
  t.Replace(1, 0, u"x"_qs);
  EXPECT_EQ(t.Shape(), (Shape{{0, 4, 1}, {4, 2, 0}}));
  EXPECT_EQ(t.notices, (std::vector<Notice>{{2, 0, 1}, {3, 0, 0}}));
  EXPECT_TRUE(t.lines->GetLine(0)->IsDirty);
}

TEST(LineEdits, TypingALineEnd) {
  Text t(u"abc"_qs);
  t.Replace(3, 0, u"\r"_qs);
  EXPECT_EQ(t.Shape(), (Shape{{0, 4, 1}, {4, 0, 0}}));
  EXPECT_EQ(t.notices, (std::vector<Notice>{{3, 0, 0}, {2, 0, 2}, {3, 0, 0}, {1, 2, 0}}));
}

TEST(LineEdits, DeletingALineEndJoinsLines) {
  Text t(u"ab\ncd"_qs);
  t.Remove(2, 1);
  EXPECT_EQ(t.Shape(), (Shape{{0, 4, 0}}));
  EXPECT_EQ(t.notices, (std::vector<Notice>{{2, 0, 1}, {3, 0, 0}, {1, 1, 0}}));
}

TEST(LineEdits, DeletingEverything) {
  Text t(u"ab\ncd"_qs);
  t.Remove(0, 5);
  EXPECT_EQ(t.Shape(), (Shape{{0, 0, 0}}));
  EXPECT_EQ(t.notices.back(), (Notice{1, 1, 0}));
}

TEST(LineEdits, PastingLinesRebuildsOnlyTheTouchedLine) {
  Text t(u"ab\ncd"_qs);
  t.Replace(1, 0, u"X\nY"_qs);
  EXPECT_EQ(t.Shape(), (Shape{{0, 3, 1}, {3, 3, 1}, {6, 2, 0}}));
  EXPECT_EQ(t.notices, (std::vector<Notice>{{2, 0, 2}, {3, 0, 0}, {1, 3, 0}}));
  EXPECT_EQ(t.lines->LongestLineIdx(), 0);
}

TEST(LineEdits, LongestLineFollowsInsertionsAndRemovalsBeforeIt) {
  Text t(u"a\nb\nlongest line\nc"_qs);
  EXPECT_EQ(t.lines->LongestLineIdx(), 2);
  t.Replace(0, 0, u"x\ny\n"_qs);
  EXPECT_EQ(t.lines->LongestLineIdx(), 4);
  EXPECT_EQ(t.lines->GetLongestLine()->Length(), 13);
  t.Remove(0, 4);
  EXPECT_EQ(t.lines->LongestLineIdx(), 2);
  EXPECT_EQ(t.lines->GetLongestLine()->Length(), 13);
}

TEST(LineEdits, OneCharacterEditsInsideCrLfKeepTheTableInStep) {
  struct Case {
    const char16_t* text;
    qint64 offset, length;
    const char16_t* insert;
  } cases[] = {
      {u"ab\r\ncd", 3, 0, u"x"},                            // typing between CR and LF
      {u"ab\r\ncd", 2, 1, u""},                             // deleting the CR
      {u"ab\r\ncd", 3, 1, u""},                             // deleting the LF
      {u"ab\rc\nd", 3, 1, u""},                             // deleting brings a lone CR and an LF together
      {u"ab\r\n", 3, 1, u""},    {u"ab\rcd", 3, 0, u"\n"},  // an LF typed after a lone CR joins it
  };
  for (const auto& c : cases) {
    Text t(QString::fromUtf16(c.text));
    t.Replace(c.offset, c.length, QString::fromUtf16(c.insert));
    EXPECT_EQ(t.Shape(), Split(t.buffer->GetText32(0, t.buffer->Length())))
        << QString::fromUtf16(c.text).toStdString() << " @" << c.offset;
  }
}

TEST(LineEdits, RandomEditsAgainstARebuiltTable) {
  std::mt19937 rng(11);
  for (int round = 0; round < 4; ++round) {
    // Mixed line ends at the start; inserted line ends follow the table's
    // LineEnding, except in odd rounds, which insert raw CR and LF as well.
    const bool raw = round % 2 == 1;
    Text t(u"first\r\nsecond\rthird\nfourth\r\n\r\nlast"_qs);
    const char32_t letters[] = {U'a', U'b', U' ', U'\t', U'\u00E9', U'\U0001F600'};
    for (int step = 0; step < 1500; ++step) {
      const qint64 len = t.buffer->Length();
      const qint64 offset = std::uniform_int_distribution<qint64>(0, len)(rng);
      const int what = std::uniform_int_distribution<int>(0, 9)(rng);
      qint64 removed = 0;
      std::u32string insert;
      if (what < 3) {
        insert.push_back(letters[std::uniform_int_distribution<int>(0, 5)(rng)]);
      } else if (what < 6) {
        removed = std::min<qint64>(1, len - offset);
      } else {
        removed = std::uniform_int_distribution<qint64>(0, std::min<qint64>(len - offset, 12))(rng);
        const int n = std::uniform_int_distribution<int>(0, 8)(rng);
        for (int i = 0; i < n; ++i) {
          const int r = std::uniform_int_distribution<int>(0, 9)(rng);
          if (r < 2) {
            if (raw)
              insert.push_back(r == 0 ? U'\r' : U'\n');
            else
              Utf32::Append(insert, t.lines->LineEnding);
          } else {
            insert.push_back(letters[r % 6]);
          }
        }
      }
      const QString text = Utf32::ToQString(insert);
      t.Replace(offset, removed, text);
      const std::u32string all = t.buffer->GetText32(0, t.buffer->Length());
      const Shape expected = Split(all);
      // A lookup by offset before the lines are walked in order.
      const qint64 probe = std::uniform_int_distribution<qint64>(0, std::max<qint64>(t.buffer->Length() - 1, 0))(rng);
      qint64 holder = 0;
      while (holder + 1 < static_cast<qint64>(expected.size()) && expected[holder + 1][0] <= probe) ++holder;
      ASSERT_EQ(t.lines->GetLineNumberForOffset(probe, 0), holder) << "round " << round << " step " << step;
      ASSERT_EQ(t.Shape(), expected) << "round " << round << " step " << step;
      qint64 longest = 0;
      for (const auto& s : t.Shape()) longest = std::max(longest, s[1]);
      ASSERT_NE(t.lines->GetLongestLine(), nullptr);
      ASSERT_EQ(t.lines->GetLongestLine()->Length(), longest) << "round " << round << " step " << step;
    }
  }
}
