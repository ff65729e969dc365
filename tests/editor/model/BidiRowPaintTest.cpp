#include "editor/model/BidiPieces.h"
#include "editor/model/BidiRow.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/TextLine.h"
#include "tests/editor/model/PaintSurface.h"
#include "tests/support/LooseCarets.h"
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

// The characters as the store shows them (kept alive by the caller).
TextSpans SpansOf(const std::u32string& chars) {
  TextSpans spans;
  spans.narrow = false;
  spans.widePieces = {std::span<const char32_t>(chars), {}};
  return spans;
}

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
          // (Where the toolkit answers a place whose caret stands away from
          // the character, after the last letter of a run, the click lands
          // on the side drawn nearer it.)
          const qint64 landed = row->PlaceAt(x);
          const int answer = whole.line.xToCursor(x);
          const bool nearer = std::abs(row->CaretX(landed) - x) + 1 < std::abs(whole.line.cursorToX(answer) - x);
          if (landed != answer && !nearer && ++wrong <= 3)
            ADD_FAILURE() << "a click at " << x << " lands at " << landed << ", not " << answer;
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
  };

  const QString hebrew = RowOf(kRows[0].words, 600);
  const Case cases[] = {
      {"latin words between hebrew", RowOf(u"abc \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD def, gh "_qs, 600)},
      {"a hebrew paragraph", hebrew},
      {"after latin, with numbers", u"abc "_qs + RowOf(kRows[4].words, 600) + u" def"_qs},
      {"arabic numbers first", u"abc \u0661\u0662 "_qs + hebrew},
      {"brackets", RowOf(u"(abc \u05D0\u05D1 [\u05D2 d] \u05D4) x \u05D5 (\u05D6 yz \u05D7) "_qs, 600)},
      {"a pair that resolves apart otherwise",
       u"\u05D0 ("_qs + RowOf(u"\u05D1\u05D2 abc "_qs, 60) + u") \u05D3 xyz "_qs + hebrew},
  };
  for (const char* name : kFonts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ", " + c.name);
      PaintSurface s(8 * static_cast<int>(c.text.size()) + 40, 30);
      s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
      ToolkitRow whole(c.text, FontOn(QString::fromLatin1(name), &s.image));
      const std::u32string chars = c.text.toStdU32String();
      const TextSpans spans = SpansOf(chars);
      auto pieces = std::make_shared<const std::vector<BidiPiece>>(BidiPieces::Of(spans, 48));
      ASSERT_GT(pieces->size(), 4u);
      const QFontMetricsF metrics(FontOn(QString::fromLatin1(name), &s.image));
      BidiRow row(*s.g, {spans, pieces,
                         [](qint64 from, qint64 to) {
                           return std::vector<BidiRow::Style>{{from, to}};
                         },
                         [&](qint64 count) { return metrics.horizontalAdvance(c.text.left(count)); }});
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

// Styles (colour, weight, underline) fall on the characters they belong to
// in a row read right to left, drawn as the toolkit draws the row with the
// same format ranges: an underline under a Hebrew word, a link's address in
// a Markdown line, a colour that changes inside an Arabic word (the toolkit
// shapes the two parts apart), and styled words in a row cut into pieces.
TEST(BidiRows, StylesFallOnTheirCharacters) {
  struct Styled {
    int from, to;
    bool bold, italic, underline;
    Color color;
  };
  constexpr Color kLink = 0x000000C0u, kCode = 0x00B00000u, kMark = 0x00008000u;
  struct Case {
    const char* name;
    QString text;
    std::vector<Styled> styles;
    qint64 most = BidiPieces::kPiece;
  };
  const QString link = u"abc [\u05E9\u05DC\u05D5\u05DD](https://example.com/zz) def"_qs;
  const QString arabicLink =
      u"\u0641\u0642\u0631\u0629 \u0648 [\u0631\u0627\u0628\u0637](https://example.com/\u0632). \u0648 "
      u"`\u0643\u0648\u062F` \u0645\u0639 *\u0645\u0627\u0626\u0644\u0629*"_qs;
  std::vector<Styled> everyFortieth;
  for (int at = 10; at + 6 < 600; at += 40) everyFortieth.push_back({at, at + 6, false, false, true, kLink});
  const Case cases[] = {
      {"an underlined hebrew word", u"abc \u05E9\u05DC\u05D5\u05DD def"_qs, {{4, 8, false, false, true, kBlack}}},
      {"a markdown link",
       link,
       {{4, 5, false, false, false, kMark},
        {5, 9, false, false, false, kLink},
        {9, 11, false, false, false, kMark},
        {11, 33, false, false, true, kLink},
        {33, 34, false, false, false, kMark}}},
      {"an arabic markdown line",
       arabicLink,
       {{7, 8, false, false, false, kMark},
        {8, 12, false, false, false, kLink},
        {12, 14, false, false, false, kMark},
        {14, 35, false, false, true, kLink},
        {35, 36, false, false, false, kMark},
        {40, 45, false, false, false, kCode},
        {49, 56, false, true, false, kMark}}},
      {"bold and coloured arabic words",
       RowOf(kRows[1].words, 40),
       {{0, 5, true, false, false, kBlack}, {6, 13, false, false, false, kCode}, {14, 17, false, false, true, kLink}}},
      {"a colour that changes inside an arabic word",
       u"abc \u0645\u0631\u062D\u0628\u0627 def"_qs,
       {{4, 6, false, false, false, kCode}, {6, 9, false, false, true, kLink}}},
      {"underlined words in a long hebrew row", RowOf(kRows[0].words, 600), everyFortieth, 48},
  };
  for (const char* name : kFonts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ", " + c.name);
      const int length = static_cast<int>(c.text.size());
      PaintSurface s(8 * length + 40, 30);
      s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
      // Every character styled: the given ranges, plain black between them.
      std::vector<BidiRow::Style> styles;
      QList<QTextLayout::FormatRange> formats;
      for (int at = 0; const Styled& st : c.styles) {
        if (at < st.from) styles.push_back({at, st.from});
        styles.push_back({st.from, st.to, st.bold, st.italic, st.underline, st.color});
        QTextLayout::FormatRange range;
        range.start = st.from;
        range.length = st.to - st.from;
        if (st.bold) range.format.setFontWeight(QFont::Bold);
        range.format.setFontItalic(st.italic);
        range.format.setFontUnderline(st.underline);
        range.format.setForeground(ToQColor(st.color));
        formats.push_back(range);
        at = st.to;
      }
      if (styles.back().to < length) styles.push_back({styles.back().to, length});
      const std::u32string chars = c.text.toStdU32String();
      const TextSpans spans = SpansOf(chars);
      const QFont font = FontOn(QString::fromLatin1(name), &s.image);
      ToolkitRow whole(c.text, font, formats);
      BidiRow row(*s.g, {spans, std::make_shared<const std::vector<BidiPiece>>(BidiPieces::Of(spans, c.most)),
                         [&](qint64 from, qint64 to) {
                           std::vector<BidiRow::Style> within;
                           for (const BidiRow::Style& st : styles)
                             if (st.to > from && st.from < to) within.push_back(st);
                           return within;
                         },
                         // (As rows are measured: each style's stretch in its font.)
                         [&](qint64 count) {
                           double width = 0;
                           for (const BidiRow::Style& st : styles) {
                             if (st.from >= count) break;
                             QFont styled = font;
                             styled.setBold(st.bold);
                             styled.setItalic(st.italic);
                             styled.setUnderline(st.underline);
                             const auto from = static_cast<int>(st.from), to = static_cast<int>(std::min(count, st.to));
                             width += QFontMetricsF(styled).horizontalAdvance(c.text.mid(from, to - from));
                           }
                           return width;
                         }});
      row.Draw(5, 20);
      EXPECT_EQ(s.image, whole.Drawn(s.image.width(), 5));
    }
  }
}

// A long isolate or override reads as one layout of the whole row would:
// its pieces stand in the order the bidirectional algorithm gives them (an
// isolate's Hebrew, an unclosed override's Latin, right to left), carets
// and clicks where the toolkit puts them.
TEST(BidiRows, LongIsolatesAndOverridesReadInTheirOrder) {
  struct Case {
    const char* name;
    QString text;
  };
  // (Latin forced right to left is shaped without its kerning, which the
  // row's measure of its words keeps: in a proportional font an override's
  // Latin is drawn narrower than it measures, and the text after it moves.)
  const Case cases[] = {
      {"an isolate", u"a \u2067"_qs + RowOf(kRows[0].words, 4990) + u"\u2069 b"_qs},
      {"an unclosed override", u"a \u202E"_qs + RowOf(u"lorem ipsum dolor sit amet "_qs, 4990)},
      {"latin words after a closed override", u"abc \u202E"_qs + RowOf(u"lorem ipsum dolor sit amet "_qs, 3000) +
                                                  u"\u202C def "_qs + RowOf(u"Wave AVAIL To "_qs, 1500)},
      {"an embedding between latin words",
       u"abc \u202B"_qs + RowOf(kRows[4].words, 3000) + u"\u202C def "_qs + RowOf(kRows[1].words, 3000) + u" xyz"_qs},
  };
  for (const char* name : kFonts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ", " + c.name);
      PaintSurface s(900, 30);
      s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
      ToolkitRow whole(c.text, FontOn(QString::fromLatin1(name), &s.image));
      OneLine l(c.text);
      const std::unique_ptr<BidiRow> row = l.line->VisualRow(l.buffer, *s.g, false);
      ASSERT_TRUE(row);
      int wrong = 0;
      EachPlace(whole, c.text.size(), [&](int p) {
        if (std::abs(row->CaretX(p) - whole.line.cursorToX(p)) > 1.5 && ++wrong <= 3)
          ADD_FAILURE() << "caret before " << p << " at " << row->CaretX(p) << ", not " << whole.line.cursorToX(p);
        const double lead = whole.line.cursorToX(p), trail = whole.line.cursorToX(p, QTextLine::Trailing);
        if (p % 7 != 0 || p == c.text.size() || std::abs(trail - lead) < 2) return;
        const double x = lead + 0.4 * (trail - lead);
        // (The toolkit answers a click on Latin forced right to left with
        // the place a character past the one its own carets put there: the
        // row answers with the caret place nearest the click.)
        const qint64 slack = c.text.contains(QChar(0x202E)) ? 1 : 0;
        if (std::abs(row->PlaceAt(x) - whole.line.xToCursor(x)) > slack && ++wrong <= 3)
          ADD_FAILURE() << "a click at " << x << " lands at " << row->PlaceAt(x) << ", not " << whole.line.xToCursor(x);
      });
      EXPECT_EQ(wrong, 0);
      // Shown mid-way, as the whole row is drawn there.
      const double x = -whole.line.cursorToX(2500) + 400;
      l.line->Paint(l.buffer, *s.g, x, 20, {.textColor = kBlack});
      EXPECT_EQ(s.image, whole.Drawn(s.image.width(), x));
    }
  }
}

// A row of right-to-left words between many tabs reads as one layout of it
// with every tab as wide as its spaces: neutrals before a tab, numbers after
// one and words in an isolate resolve as they do across the tab.
TEST(BidiRows, ARowOfManyTabsReadsAsOneLayoutOfIt) {
  const QString cells[] = {
      RowOf(u"\u05E9\u05DC\u05D5 \u05E2\u05D5\u05DC\t"_qs, 1000),
      RowOf(u"\u0645\u0631\u062D, 12\t\u0628\u0627\u0644 (x)\t"_qs, 1000),
      u"a \u2067"_qs + RowOf(u"\u05E9\u05DC\u05D5 \u05E2\u05D5\u05DC\t"_qs, 1000) + u"\u2069 b"_qs,
  };
  for (const char* name : kFonts) {
    for (const QString& text : cells) {
      SCOPED_TRACE(std::string(name) + ", " + text.left(12).toStdString());
      PaintSurface s(900, 30);
      s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
      OneLine l(text);
      const std::unique_ptr<BidiRow> row = l.line->VisualRow(l.buffer, *s.g, false);
      ASSERT_TRUE(row);
      ToolkitRow whole(text, FontOn(QString::fromLatin1(name), &s.image), {}, s.g->TextWidth(u"    "_qs));
      int wrong = 0;
      EachPlace(whole, text.size(), [&](int p) {
        if (std::abs(row->CaretX(p) - whole.line.cursorToX(p)) > 0.05 && ++wrong <= 3)
          ADD_FAILURE() << "caret before " << p << " at " << row->CaretX(p) << ", not " << whole.line.cursorToX(p);
      });
    }
  }
}

// The pieces of a very long Arabic row join without drifting apart: every
// caret step is the toolkit's advance of its letter, as far along the row
// as it stands. (The row repeats a line of words, whose advances one layout
// of three of them gives.)
TEST(BidiRows, PiecesOfAVeryLongRowJoinWithoutDrift) {
  const QString& words = kRows[1].words;
  const qsizetype period = words.size();
  const QString text = RowOf(words, 200000);
  for (const char* name : kFonts) {
    SCOPED_TRACE(name);
    PaintSurface s(900, 30);
    s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
    ToolkitRow three(words + words + words, FontOn(QString::fromLatin1(name), &s.image));
    OneLine l(text);
    const std::unique_ptr<BidiRow> row = l.line->VisualRow(l.buffer, *s.g, false);
    ASSERT_TRUE(row);
    int wrong = 0;
    double before = row->CaretX(period);
    for (qsizetype p = period; p + 2 * period < text.size(); ++p) {
      const double after = row->CaretX(p + 1);
      const int k = static_cast<int>(period + p % period);
      const double advance = three.line.cursorToX(k) - three.line.cursorToX(k + 1);
      if (std::abs((before - after) - advance) > 1.5 && ++wrong <= 3)
        ADD_FAILURE() << "the step after " << p << " is " << before - after << ", not " << advance;
      before = after;
    }
    EXPECT_EQ(wrong, 0);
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
    const TextSpans spans = SpansOf(chars);
    EXPECT_EQ(BidiPieces::Needed(spans), c.needed);
  }
}

// A row cut into pieces is never cut between letters the font draws as one
// glyph (a lam and the alef after it): the carets after such a pair stand
// where the toolkit's layout of the whole row puts them, at the short piece
// lengths that cut there and at the usual one. (In a right-to-left run that
// holds the pair, and beside marks of direction, the toolkit's own carets
// stand apart from what it draws: there each caret stands inside the row.)
TEST(BidiRows, NoPieceIsCutInsideALigature) {
  struct Case {
    const char* name;
    std::u32string chars;
    qint64 most;
  };
  const std::u32string beh(2047, U'\u0628');
  const Case cases[] = {
      {"a lam-alef after an arabic letter mark",
       U"\u200F\u061C\u200F\u0627\u0644\u0627*\"\u061C\u0644\u0623*\u2069$\u061Co\u200Fbo\u0662/", 10},
      {"a lam-alef among brackets", U"\u061C\u200F\u0627\u0644\u0627(\"\u061C\u0644\u0623(*$\u061C.n\"o/", 9},
      {"a lam-alef after a piece's length of joined letters", beh + U"\u0644\u0627*\u061C", BidiPieces::kPiece},
  };
  for (const char* name : kFonts) {
    for (const Case& c : cases) {
      const std::vector<bool> loose = LooseCarets(c.chars);
      for (const qint64 most : {c.most, c.most + 1, BidiPieces::kPiece}) {
        SCOPED_TRACE(std::string(name) + ", " + c.name + ", pieces of " + std::to_string(most));
        const QString text = QString::fromStdU32String(c.chars);
        PaintSurface s(8 * static_cast<int>(text.size()) + 40, 30);
        s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
        OneLine l(text);
        const TextSpans spans = l.buffer.GetSpans(0, l.buffer.Length());
        BidiRow row(
            *s.g, {spans, std::make_shared<const std::vector<BidiPiece>>(BidiPieces::Of(spans, most)),
                   [](qint64 from, qint64 to) {
                     return std::vector<BidiRow::Style>{{from, to}};
                   },
                   [&](qint64 count) { return static_cast<double>(l.line->TextWidth(l.buffer, *s.g, false, count)); }});
        ToolkitRow whole(text, FontOn(QString::fromLatin1(name), &s.image));
        const double width = whole.line.horizontalAdvance();
        int wrong = 0;
        EachPlace(whole, text.size(), [&](int p) {
          const double caret = row.CaretX(p), expected = whole.line.cursorToX(p);
          const bool apart = loose[static_cast<size_t>(p)];
          if (apart ? caret < -1.5 || caret > width + 1.5 : std::abs(caret - expected) > 1.5)
            if (++wrong <= 3) ADD_FAILURE() << "caret before " << p << " at " << caret << ", not " << expected;
        });
        EXPECT_EQ(wrong, 0);
      }
    }
  }
}
