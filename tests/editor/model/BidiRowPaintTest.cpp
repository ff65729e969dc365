#include "editor/model/BidiPieces.h"
#include "editor/model/BidiRow.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/TextLine.h"
#include "tests/editor/model/PaintSurface.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ToolkitRow.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

QFont FontOn(const QString& name, const QPaintDevice* device) {
  return QFont(Graphics::MakeFont(name, 12, false, false, false), device);
}

struct OneLine {
  explicit OneLine(const QString& text) {
    buffer.SetText(text);
    line = MakeTextLine(0, buffer.Length(), 0, 4, 0, -1);
  }
  GapBuffer buffer;
  TextLinePtr line;
};

// Words repeated into a row of `length` characters (all in the first plane,
// so that a character is a UTF-16 unit).
QString RowOf(const QString& words, int length) {
  QString row;
  while (row.size() < length) row += words;
  return row.left(length);
}

// The row's caret places (the toolkit's), each checked by `check`.
template <class Check>
void EachPlace(ToolkitRow& whole, qsizetype length, Check&& check) {
  for (int p = 0; p <= length; ++p)
    if (whole.layout.isValidCursorPosition(p)) check(p);
}

const char* const kFonts[] = {"Menlo", "System"};

struct Row {
  const char* name;
  QString words;
};
const Row kRows[] = {
    {"hebrew",
     u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D0\u05D7\u05EA \u05E9\u05EA\u05D9\u05D9\u05DD "
     u"\u05E9\u05DC\u05D5\u05E9 \u05D0\u05E8\u05D1\u05E2 \u05D7\u05DE\u05E9 \u05E9\u05E9 \u05E9\u05D1\u05E2 "_qs},
    {"arabic",
     u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u0643\u064A\u0641 "
     u"\u062D\u0627\u0644\u0643 \u0627\u0644\u064A\u0648\u0645 "_qs},
    {"latin and arabic", u"abc \u0645\u0631\u062D\u0628\u0627 def 123 \u0643\u064A\u0641 (x) "_qs},
    {"json value", u"{\"msg\": \"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D0\u05D7\u05EA\"}, "_qs},
    {"hebrew with numbers", u"\u05E9\u05DC\u05D5\u05DD 123 \u05E2\u05D5\u05DC\u05DD 4.5, \u05D0\u05D7\u05EA: "_qs},
};

}  // namespace

// A line that holds right-to-left text is drawn as the toolkit lays out the
// whole row (words right to left, the row left to right), at any length;
// the caret stands where the toolkit puts it, and a click just past a
// character's middle lands where the toolkit says.
TEST(BidiRows, ALineDrawsCaretsAndClicksAsTheToolkitLaysOutTheWholeRow) {
  for (const char* name : kFonts) {
    for (const Row& r : kRows) {
      for (const int length : {20, 73, 300, 2000}) {
        SCOPED_TRACE(std::string(name) + ", " + r.name + ", " + std::to_string(length));
        const QString text = RowOf(r.words, length);
        PaintSurface s(8 * length + 40, 30);
        s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
        ToolkitRow whole(text, FontOn(QString::fromLatin1(name), &s.image));
        OneLine l(text);
        l.line->Paint(l.buffer, *s.g, 5, 20, {.textColor = kBlack});
        EXPECT_EQ(s.image, whole.Drawn(s.image.width(), 5));

        const std::unique_ptr<BidiRow> row = l.line->VisualRow(l.buffer, *s.g, false);
        ASSERT_TRUE(row);
        int wrong = 0;
        EachPlace(whole, text.size(), [&](int p) {
          if (std::abs(row->CaretX(p) - whole.line.cursorToX(p)) > 0.01 && ++wrong <= 3)
            ADD_FAILURE() << "caret before " << p << " at " << row->CaretX(p) << ", not " << whole.line.cursorToX(p);
          const double lead = whole.line.cursorToX(p), trail = whole.line.cursorToX(p, QTextLine::Trailing);
          if (p == text.size() || lead == trail) return;
          const double x = lead + 0.6 * (trail - lead);
          if (row->PlaceAt(x) != whole.line.xToCursor(x) && ++wrong <= 3)
            ADD_FAILURE() << "a click at " << x << " lands at " << row->PlaceAt(x) << ", not "
                          << whole.line.xToCursor(x);
        });
      }
    }
  }
}

// Where a row is cut into pieces, each laid out alone with its context, the
// pieces draw and place carets as the whole row: cut before left-to-right
// words (not inside a bracket pair that would resolve otherwise), and a
// right-to-left run cut after its blanks, its pieces in reverse order.
// (Cut far shorter here than rows are, to cut at every kind of place.)
TEST(BidiRows, PiecesOfARowReadAsTheWholeRow) {
  struct Case {
    const char* name;
    QString text;
    bool run;  // the row holds a right-to-left run cut into pieces
  };
  const QString hebrew = RowOf(kRows[0].words, 600);
  const Case cases[] = {
      {"latin words between hebrew", RowOf(u"abc \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD def, gh "_qs, 600),
       false},
      {"a hebrew paragraph", hebrew, true},
      {"after latin, with numbers", u"abc "_qs + RowOf(kRows[4].words, 600) + u" def"_qs, true},
      {"arabic numbers first", u"abc \u0661\u0662 "_qs + hebrew, true},
      {"brackets", RowOf(u"(abc \u05D0\u05D1 [\u05D2 d] \u05D4) x \u05D5 (\u05D6 yz \u05D7) "_qs, 600), false},
      {"a pair that resolves apart otherwise",
       u"\u05D0 ("_qs + RowOf(u"\u05D1\u05D2 abc "_qs, 60) + u") \u05D3 xyz "_qs + hebrew, true},
  };
  for (const char* name : kFonts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ", " + c.name);
      PaintSurface s(8 * static_cast<int>(c.text.size()) + 40, 30);
      s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
      ToolkitRow whole(c.text, FontOn(QString::fromLatin1(name), &s.image));
      const std::u32string chars = c.text.toStdU32String();
      TextSpans spans;
      spans.narrow = false;
      spans.widePieces = {std::span<const char32_t>(chars), {}};
      auto pieces = std::make_shared<const std::vector<BidiPiece>>(BidiPieces::Of(spans, 48));
      ASSERT_GT(pieces->size(), 4u);
      EXPECT_EQ(std::any_of(pieces->begin(), pieces->end(), [](const BidiPiece& p) { return p.InRun(); }), c.run);
      const QFontMetricsF metrics(FontOn(QString::fromLatin1(name), &s.image));
      BidiRow row(*s.g, {spans, pieces,
                         [](qint64 from, qint64 to) {
                           return std::vector<BidiRow::Style>{{from, to}};
                         },
                         [&](qint64 count) { return metrics.horizontalAdvance(c.text.left(count)); }, 28});
      row.Draw(5, 20);
      EXPECT_EQ(s.image, whole.Drawn(s.image.width(), 5));
      int wrong = 0;
      EachPlace(whole, c.text.size(), [&](int p) {
        if (std::abs(row.CaretX(p) - whole.line.cursorToX(p)) > 0.01 && ++wrong <= 3)
          ADD_FAILURE() << "caret before " << p << " at " << row.CaretX(p) << ", not " << whole.line.cursorToX(p);
      });
    }
  }
}

// A line far longer than a piece, a paragraph of Hebrew, shows in the
// middle as the whole line would there, its caret where the toolkit puts it.
TEST(BidiRows, AVeryLongLineShowsAsTheWholeLine) {
  const QString text = RowOf(kRows[0].words, 5000);
  for (const char* name : kFonts) {
    SCOPED_TRACE(name);
    PaintSurface s(900, 30);
    s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
    ToolkitRow whole(text, FontOn(QString::fromLatin1(name), &s.image));
    OneLine l(text);
    const double x = -whole.line.cursorToX(2500) + 400;
    l.line->Paint(l.buffer, *s.g, x, 20, {.textColor = kBlack});
    EXPECT_EQ(s.image, whole.Drawn(s.image.width(), x));
    const std::unique_ptr<BidiRow> row = l.line->VisualRow(l.buffer, *s.g, false);
    for (const int p : {0, 1, 2047, 2048, 2500, 2503, 4096, 4999, 5000})
      EXPECT_NEAR(row->CaretX(p), whole.line.cursorToX(p), 0.01) << p;
  }
}

// A range of characters fills where the toolkit draws them selected: a
// range across a change of direction in as many spans as it takes.
TEST(BidiRows, ARangeSpansWhereItsCharactersAreDrawn) {
  const QString text = RowOf(kRows[2].words, 73);
  struct Range {
    int from, to;
  };
  for (const char* name : kFonts) {
    PaintSurface s(700, 30);
    s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
    ToolkitRow whole(text, FontOn(QString::fromLatin1(name), &s.image));
    OneLine l(text);
    const std::unique_ptr<BidiRow> row = l.line->VisualRow(l.buffer, *s.g, false);
    for (const Range range : {Range{2, 7}, Range{5, 12}, Range{10, 30}, Range{0, 73}}) {
      SCOPED_TRACE(std::string(name) + ", " + std::to_string(range.from) + ".." + std::to_string(range.to));
      // The toolkit's selection, in red, read along the row's top.
      const QImage image = whole.Selected(700, 0, range.from, range.to);
      std::vector<std::pair<int, int>> expected;
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, 1) != QColor(Qt::red)) continue;
        if (!expected.empty() && expected.back().second == x)
          expected.back().second = x + 1;
        else
          expected.emplace_back(x, x + 1);
      }
      const auto spans = row->Spans(range.from, range.to, 0, 700);
      ASSERT_EQ(spans.size(), expected.size());
      for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_NEAR(spans[i].first, expected[i].first, 1.0);
        EXPECT_NEAR(spans[i].second, expected[i].second, 1.0);
      }
    }
  }
}

// A tab in a row read right to left is as wide as its spaces wherever it
// stands, as it is in any row: what follows it moves by that much (to the
// toolkit's 1/64 of a pixel a tab).
TEST(BidiRows, ATabIsAsWideAsItsSpaces) {
  for (const char* name : kFonts) {
    SCOPED_TRACE(name);
    PaintSurface s(700, 30);
    s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
    const double tab = s.g->TextWidth(u"    "_qs);
    OneLine spaced(u"ab    \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD    cd"_qs);
    OneLine tabbed(u"ab\t\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD\tcd"_qs);
    const std::unique_ptr<BidiRow> a = spaced.line->VisualRow(spaced.buffer, *s.g, false);
    const std::unique_ptr<BidiRow> b = tabbed.line->VisualRow(tabbed.buffer, *s.g, false);
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(b->CaretX(3) - b->CaretX(2), tab, 0.02);
    // The words between and after the tabs stand where they do after spaces.
    for (const auto& [p, q] : {std::pair{3, 6}, std::pair{7, 10}, std::pair{13, 19}, std::pair{14, 20}})
      EXPECT_NEAR(b->CaretX(p), a->CaretX(q), 0.04) << p;
  }
}

// Only a row with right-to-left characters (letters, Arabic numbers, a
// right-to-left embedding) is drawn otherwise than in the order of its
// characters.
TEST(BidiRows, WhichRowsReadInAnotherOrder) {
  struct Case {
    QString text;
    bool needed;
  };
  const Case cases[] = {
      {u"plain ascii"_qs, false},
      {u"caf\u00E9 \u4E2D\u6587 \U0001F600 \u0915\u093F"_qs, false},
      {u"x \u202Ay\u202C \u2066z\u2069"_qs, false},  // left-to-right embedding and isolate
      {u"abc \u05D0"_qs, true},
      {u"abc \u0627"_qs, true},
      {u"12 \u0661\u0662"_qs, true},  // Arabic-Indic digits
      {u"a\u202Bb\u202C"_qs, true},   // right-to-left embedding
      {u"a\u2067b\u2069"_qs, true},   // right-to-left isolate
      {u"a\u200Fb"_qs, true},         // right-to-left mark
      {u"\U00010900 phoenician"_qs, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const std::u32string chars = c.text.toStdU32String();
    TextSpans spans;
    spans.narrow = false;
    spans.widePieces = {std::span<const char32_t>(chars), {}};
    EXPECT_EQ(BidiPieces::Needed(spans), c.needed);
  }
}
