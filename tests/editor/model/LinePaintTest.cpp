#include "platform/Fonts.h"
#include "editor/model/CharSelection.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/TextLine.h"
#include "tests/editor/model/PaintSurface.h"
#include "tests/support/QtPrinters.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

using namespace DerizeVizo;

namespace {

using Surface = PaintSurface;

struct OneLine {
  explicit OneLine(const QString& text, qint64 tabWidth = 4) {
    buffer.SetText(text);
    line = MakeTextLine(0, buffer.Length(), 0, tabWidth, 0, -1);
  }
  GapBuffer buffer;
  TextLinePtr line;
};

// Gives the line its words from a definition that knows "<#label#>" placeholders.
void PlaceholderWords(OneLine& l) {
  auto d = HighlightDefinition::Create(nullptr);
  d->LoadFromTOML(u"name = \"P\"\nengineVersion = \"2.0.0\"\n[placeholders.p]\nregex = '<#(.+?)#>'\n"_qs);
  l.line->Highlight(d.get(), l.buffer, nullptr, 0);
}

}  // namespace

TEST(LineMeasuring, TabsAreAsWideAsTheirSpaces) {
  Surface s;
  // Whatever fonts the machine has, "Menlo" maps to one that measures fixed.
  ASSERT_TRUE(Fonts::MeasuresFixedPitch(
      QFontMetricsF(Graphics::MakeFont(u"Menlo"_qs, 12, false, false, false), s.painter->device())));
  OneLine tab(u"ab\tc"_qs);
  const float width = tab.line->TextWidth(tab.buffer, *s.g, false, -1);
  EXPECT_NEAR(width, s.g->TextWidth(u"ab    c"_qs), 0.01);
  OneLine first(u"\tabc"_qs);
  EXPECT_NEAR(first.line->TextWidth(first.buffer, *s.g, false, -1), width, 0.01);
  // Quick widths of ASCII agree with the font's own measure.
  const QFontMetricsF fm(Graphics::MakeFont(u"Menlo"_qs, 12, false, false, false), s.painter->device());
  EXPECT_NEAR(s.g->TextWidth(u"hello, world"_qs), fm.horizontalAdvance(u"hello, world"_qs), 0.05);
}

// Quick widths of text beyond ASCII (one advance for letters measured as
// wide as ASCII) agree with the font's own measure of the whole string, for
// text held as one string and as the store's two pieces, in every style.
TEST(LineMeasuring, QuickWidthsAgreeWithTheFont) {
  Surface s;
  const QString cases[] = {
      u"caf\u00e9 cr\u00e8me br\u00fbl\u00e9e"_qs,       // Latin-1 letters
      u"\u00a0\u00ab\u00bb\u00a9\u00b0\u00b1\u00d7"_qs,  // signs
      u"\u0105\u0142\u017c \u0160\u0161"_qs,             // Latin Extended
      u"\u03b1\u03b2\u03b3 \u0416\u0436"_qs,             // Greek, Cyrillic
      u"e\u0301e\u0301 a\u0308"_qs,                      // combining marks
      u"tab\there\u00ad soft"_qs,                        // control, format
      u"\u4e2d\u6587 \u00e9"_qs,                         // CJK beside Latin-1
      u"\U0001F600 \u00e9"_qs,                           // emoji
      // A character that takes no room, after a run longer than the
      // check takes at a time.
      QString(70, QLatin1Char('x')) + u"\u00ad~"_qs,
  };
  for (int style = 0; style < 8; ++style) {
    const bool bold = style & 1, italic = style & 2, underline = style & 4;
    const QFontMetricsF fm(Graphics::MakeFont(u"Menlo"_qs, 12, bold, italic, underline), s.painter->device());
    s.g->SetBold(bold);
    s.g->SetItalic(italic);
    s.g->SetUnderline(underline);
    for (const QString& text : cases) {
      SCOPED_TRACE(text.toStdString() + " style " + std::to_string(style));
      const double expected = fm.horizontalAdvance(text);
      EXPECT_NEAR(s.g->TextWidth(text), expected, 0.05);
      const std::u32string all = text.toStdU32String();
      for (size_t cut : {size_t{0}, all.size() / 2, all.size()}) {
        const std::u32string_view whole(all);
        EXPECT_NEAR(s.g->TextWidth(whole.substr(0, cut), whole.substr(cut)), expected, 0.05);
      }
      // A store of one byte a character, for the texts that allow it.
      if (std::all_of(all.begin(), all.end(), [](char32_t c) { return c < 256; })) {
        const std::vector<Latin1> bytes(all.begin(), all.end());
        const std::span<const Latin1> narrow(bytes);
        for (size_t cut : {size_t{0}, bytes.size() / 2, bytes.size()}) {
          TextSpans spans;
          spans.narrowPieces = {narrow.first(cut), narrow.subspan(cut)};
          EXPECT_NEAR(s.g->TextWidth(spans), expected, 0.05);
        }
      }
    }
  }
}

TEST(LineMeasuring, PartialWidths) {
  Surface s;
  OneLine t(u"x hello"_qs);
  EXPECT_EQ(t.line->TextWidth(t.buffer, *s.g, false, 0), 0);
  EXPECT_NEAR(t.line->TextWidth(t.buffer, *s.g, false, 4), s.g->TextWidth(u"x he"_qs), 0.01);

  // A length that ends inside a placeholder counts all of it.
  OneLine p(u"a <#name#> b"_qs);
  PlaceholderWords(p);
  EXPECT_NEAR(p.line->TextWidth(p.buffer, *s.g, false, 5), s.g->TextWidth(u"a   name  "_qs), 0.01);
}

TEST(LineMeasuring, PaintedWidthIsReusedForTheSameFont) {
  Surface s;
  OneLine t(u"some words here"_qs);
  t.line->Paint(t.buffer, *s.g, 0, 20, {});
  const double painted = t.line->Width();
  EXPECT_GT(painted, 0);
  EXPECT_EQ(t.line->ScreenWidth(), static_cast<qint64>(painted));
  // The line has only been painted: the first whole-line measure measures.
  t.line->SetWidth(1);  // would be answered if the line's font were current
  const float measured = t.line->TextWidth(t.buffer, *s.g, false, -1);
  EXPECT_NEAR(measured, painted, 0.01);
  t.line->Paint(t.buffer, *s.g, 0, 20, {});
  t.line->SetWidth(5000.7);  // now answered from the line, as a whole number
  EXPECT_EQ(t.line->TextWidth(t.buffer, *s.g, false, -1), 5000.0f);
  // A fractional size never matches the cache, but measures the same.
  s.g->SetFontSize(11.5);
  const float a = t.line->TextWidth(t.buffer, *s.g, false, -1);
  const float b = t.line->TextWidth(t.buffer, *s.g, false, -1);
  EXPECT_EQ(a, b);
}

// Measuring the first `count` characters word by word, as a line does
// without keeping anything: a word's painted width when it has one for this
// font, else the width of what stands for it.
float MeasuredWordByWord(const TextLine& line, const GapBuffer& buffer, Graphics& g, bool invisibles, qint64 count) {
  float total = 0;
  for (const TextSegmentPtr& w : line.Words()) {
    qint64 n = w->Length();
    QString s;
    switch (w->Type) {
      case TextSegment::TypeSpace:
        s = u" "_qs;
        break;
      case TextSegment::TypeTab:
        s = line.TabText();
        break;
      case TextSegment::TypeLineEnd:
        s = invisibles ? u" "_qs : QString();
        break;
      case TextSegment::TypePlaceholder: {
        const auto& p = static_cast<const TextPlaceholder&>(*w);
        s = u"  "_qs + buffer.GetText(line.Offset() + p.TextRange.Offset(), p.TextRange.Length()) + u"  "_qs;
        break;
      }
      default:
        if (count < w->Offset() + w->Length()) n = count - w->Offset();
        s = buffer.GetText(line.Offset() + w->Offset(), n);
    }
    const bool current = w->LastFont == g.FontKey() && w->LastSize == g.FontSize() && w->Width >= 0;
    if (current && n == w->Length()) {
      total += static_cast<float>(w->Width);
    } else {
      g.SetBold(w->Bold);
      g.SetItalic(w->Italic);
      g.SetUnderline(w->Underline);
      total += static_cast<float>(g.TextWidth(s));
    }
    if (count <= w->Offset() + w->Length()) break;
  }
  return total;
}

TEST(LineMeasuring, MeasuresKeptBetweenCallsAgreeWithMeasuringWordByWord) {
  // A line keeps what measuring its first characters found, so that a caret
  // or a click in a long line does not walk every word again. Whatever
  // happened to the line in between (painted, tab width, font, invisibles,
  // words made anew), it must answer as measuring word by word does.
  Surface s;
  GapBuffer buffer;
  buffer.SetText(u"ab\tcd e  f\u0001g \u00E9t\u00E9 \U0001F600 x<#ph#>y zz\r"_qs);
  auto d = HighlightDefinition::Create(nullptr);
  d->LoadFromTOML(u"name = \"P\"\nengineVersion = \"2.0.0\"\n[placeholders.p]\nregex = '<#(.+?)#>'\n"_qs);
  TextLine line(0, buffer.Length(), 1, 4, 0, -1);
  line.Highlight(d.get(), buffer, nullptr, 0);
  bool invisibles = false;
  auto expectAgreement = [&](const char* after) {
    const qint64 n = buffer.Length();
    for (qint64 count : {n + 2, qint64(5), qint64(1), n, qint64(11), qint64(3), qint64(22), qint64(17), qint64(30)}) {
      // (Words emptied are made again first, as measuring makes them.)
      if (line.Words().empty() && !line.EnsureWords(buffer)) line.ParseLine(buffer, kBlack);
      const float expected = MeasuredWordByWord(line, buffer, *s.g, invisibles, count);
      ASSERT_EQ(line.TextWidth(buffer, *s.g, invisibles, count), expected) << after << ", count " << count;
    }
  };
  expectAgreement("first use");
  for (const auto& w : line.Words()) EXPECT_LT(w->Width, 0) << "measuring does not store a word's width";
  invisibles = true;
  expectAgreement("invisibles shown");
  // In a font of varying widths, painting a bold line stores its words'
  // bold widths, which measuring then takes instead of its own.
  s.g->SetFontName(u"System"_qs);
  expectAgreement("another font");
  for (const auto& w : line.Words()) w->Bold = true;
  line.Paint(buffer, *s.g, 0, 20, {.showInvisible = invisibles});
  for (const auto& w : line.Words()) w->Bold = false;
  expectAgreement("painting");
  line.SetTabWidth(8);
  expectAgreement("a new tab width");
  s.g->SetFontSize(15);
  expectAgreement("a new font size");
  line.Paint(buffer, *s.g, 0, 20, {.showInvisible = invisibles});
  expectAgreement("painting at that size");
  s.g->SetFontSize(11.5);
  expectAgreement("a fractional size");
  line.InvalidateWords();
  expectAgreement("words made anew");
}

TEST(LineMeasuring, WordUnderAPositionAndDisplayedCharacters) {
  GapBuffer buffer;
  buffer.SetText(u"a b\t\r"_qs);
  TextLine line(0, 5, 1, 4, 0, -1);
  EXPECT_EQ(line.LocalSegmentForXPos(5), nullptr);
  line.ParseLine(buffer, 0);
  const double widths[] = {10, 20, 30};
  for (size_t i = 0; i < line.Words().size(); ++i) line.Words()[i]->Width = i < 3 ? widths[i] : 0;
  EXPECT_EQ(line.LocalSegmentForXPos(0), line.Words()[0]);
  EXPECT_EQ(line.LocalSegmentForXPos(10), line.Words()[0]);
  EXPECT_EQ(line.LocalSegmentForXPos(11), line.Words()[1]);
  EXPECT_EQ(line.LocalSegmentForXPos(30), line.Words()[1]);
  EXPECT_EQ(line.LocalSegmentForXPos(61), line.Words().back());

  EXPECT_EQ(line.CharToDisplayAt(buffer, 1, true), u" ");
  EXPECT_EQ(line.CharToDisplayAt(buffer, 3, false), u"    ");
  EXPECT_EQ(line.CharToDisplayAt(buffer, 4, true), u"\u00B6");
  EXPECT_EQ(line.CharToDisplayAt(buffer, 4, false), QString());
  EXPECT_EQ(line.CharToDisplayAt(buffer, 0, false), u"a");
}

TEST(LinePainting, WordBackgroundsBecomeColouredRanges) {
  GapBuffer buffer;
  buffer.SetText(QString(100, QLatin1Char(' ')) + u"ab cde"_qs);
  TextLine line(100, 6, 0, 4, 0, -1);
  line.ParseLine(buffer, 0);
  line.Words()[2]->HasBackgroundColor = true;
  line.Words()[2]->BackgroundColor = 0x00FF0000;
  std::vector<CharSelectionPtr> ranges{std::make_shared<CharSelection>(0, 1, 7, 7, 0)};
  line.AppendHighlightedWords(ranges, 7);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[1]->Offset(), 103);
  EXPECT_EQ(ranges[1]->Length(), 3);
  EXPECT_EQ(ranges[1]->StartLine, 7);
  EXPECT_EQ(ranges[1]->SelectionColor, 0x00FF0000u);
}

TEST(LinePainting, LeadingBlanksAndPlainWordColour) {
  Surface s;
  OneLine t(u"    }"_qs);
  t.line->Paint(t.buffer, *s.g, 10, 30, {.textColor = 0x00FF0000, .drawLeadingBlanks = false});
  EXPECT_NEAR(t.line->Width(), s.g->TextWidth(u"}"_qs), 0.01);
  // Plain words are drawn in the colour the painter is given (the theme's text colour).
  EXPECT_TRUE(s.HasReddish(10, 10 + static_cast<int>(t.line->Width()) + 1, 10, 35));
  Surface u;
  OneLine all(u"    }"_qs);
  all.line->Paint(all.buffer, *u.g, 10, 30, {.textColor = 0x00FF0000});
  EXPECT_NEAR(all.line->Width(), u.g->TextWidth(u"    }"_qs), 0.01);
  EXPECT_FALSE(u.HasReddish(10, 12 + static_cast<int>(u.g->TextWidth(u"   "_qs)), 10, 35));
}

TEST(LinePainting, SelectedPlaceholderIsShadedAndFoldPictureFollowsTheText) {
  Surface s(400, 80);
  OneLine ph(u"<#x#>"_qs);
  PlaceholderWords(ph);
  ASSERT_EQ(ph.line->Placeholders().size(), 1u);
  ph.line->EditPlaceholders()[0]->PlaceholderBackgroundColor = 0x0000FF00;
  TextLine& line = *ph.line;
  GapBuffer& buffer = ph.buffer;
  line.Paint(buffer, *s.g, 0, 30, {.selectionLength = 5});  // wholly selected
  const int midY = static_cast<int>(30 - s.g->FontAscent() + s.g->TextHeight() / 2);
  EXPECT_EQ(s.At(static_cast<int>(line.Width() / 2 - s.g->TextWidth(u"x"_qs)), midY).rgb() & 0xFFFFFF, 0x00CD00u);

  Surface f(400, 80);
  OneLine folded(u"ab {"_qs);
  folded.line->Folded = true;
  QImage mark(4, 4, QImage::Format_ARGB32);
  mark.fill(QColor(0, 0, 255));
  folded.line->Paint(folded.buffer, *f.g, 0, 30, {.foldPicture = &mark});
  const int markX = static_cast<int>(folded.line->Width()) + 3;
  const int markY = static_cast<int>(30 - f.g->FontAscent() + (f.g->TextHeight() - 4) / 2 + 1);
  EXPECT_EQ(f.At(markX + 1, markY + 1), QColor(0, 0, 255));
  EXPECT_NE(f.At(markX - 2, markY + 1), QColor(0, 0, 255));
}

TEST(LinePrinting, RowsAndCuts) {
  Surface s(800, 400);
  OneLine t(u"aa bbbbbbbbbbbbbbbbbbbb cc"_qs);
  const qint64 row = static_cast<qint64>(s.g->TextWidth(u"aaaaaaaa"_qs));
  EXPECT_EQ(t.line->PrinterPaint(t.buffer, *s.g, 0, 20, row, 0, false, false, false), 1);
  const qint64 rows = t.line->PrinterPaint(t.buffer, *s.g, 0, 20, row, 0, false, true, false);
  EXPECT_GE(rows, 4);
  EXPECT_NEAR(t.line->Width(), s.g->TextWidth(t.buffer.GetText(0, t.buffer.Length())), 0.5);
  EXPECT_EQ(t.line->Words().size(), 5u);  // the line's own words are not cut
  // A row narrower than one character still ends, one character a row.
  OneLine narrow(u"abcdef"_qs);
  EXPECT_EQ(narrow.line->PrinterPaint(narrow.buffer, *s.g, 0, 20, 1, 0, false, true, false), 6);
}

TEST(LinePainting, AVeryLongWordIsDrawnAroundTheVisiblePart) {
  Surface s(300, 40);
  OneLine t(QString(20000, QLatin1Char('m')));
  t.line->Paint(t.buffer, *s.g, -50000, 30, {.textColor = 0x00FF0000});
  EXPECT_NEAR(t.line->Width(), s.g->TextWidth(QString(20000, QLatin1Char('m'))), 0.5);
  // The glyphs reach across the whole surface, right from its left edge.
  EXPECT_TRUE(s.HasReddish(0, 20, 5, 35));
  EXPECT_TRUE(s.HasReddish(280, 300, 5, 35));
}
