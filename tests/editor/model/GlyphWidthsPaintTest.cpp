#include "editor/model/GapBuffer.h"
#include "editor/model/GlyphWidths.h"
#include "editor/model/Graphics.h"
#include "editor/model/TextLine.h"
#include "tests/editor/model/PaintSurface.h"
#include "tests/support/QtPrinters.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

using Surface = PaintSurface;

// Texts of every kind of character the editor meets in real data, each
// beside ASCII and repeated past the length of a run shaped at once.
const QString kTexts[] = {
    u"{\"name\":\"user 1 \U0001F600\",\"ok\":\U0001F389}"_qs,             // emoji
    u"\u4e2d\u6587\u6587\u672c\uff0c\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3002\ud55c\uad6d\uc5b4"_qs,  // CJK prose
    u" \u4e2d\u6587 (abc) \u6587\u672c, 12 \u3042 x"_qs,                           // CJK beside ASCII
    u"e\u0301te\u0301 n\u0303o a\u0308\u0304 \u0915\u093f\u0924\u093e\u092c"_qs,  // combining marks, Devanagari
    u"\u05e9\u05dc\u05d5\u05dd abc \u0645\u0631\u062d\u0628\u0627 123"_qs,           // right to left
    u"  \u0915\u093f\u0924\u093e\u092c, 12 \u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35 x"_qs,       // Indic and Thai after blanks
    u"\U0001F468\u200D\U0001F469\u200D\U0001F467 \u2764\uFE0F \U0001F44D\U0001F3FD \U0001F1E9\U0001F1EA"_qs,  // joined emoji
    QString(3, QChar(0)) + u"nul\u0001\u0002\u001f\u007f\u0085 ctl"_qs,               // NUL and control characters
    u"\u00e9\u00a0\u00ad\u2028\ufeff\ue000"_qs + QChar(0xD800) + u"x"_qs,           // format, private use, lone surrogate
    u"tab\there\tand\t\tthere"_qs,
};

QString Repeated(const QString& text) {
  QString out;
  while (out.size() < 700) out += text;
  return out;
}

double FontsOwnWidth(const QFont& font, const QPaintDevice* device, const QString& text) {
  return QFontMetricsF(font, device).horizontalAdvance(text);
}

}  // namespace

// Any text measures what the font's own shaping of the whole text gives,
// in the editor's fixed-pitch font (every style) and in the proportional
// one, as one string and as the store's pieces of every width.
TEST(GlyphWidths, TextMeasuresAsTheFontShapesItWhole) {
  Surface s;
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    for (int style = 0; style < 8; ++style) {
      const bool bold = style & 1, italic = style & 2, underline = style & 4;
      const QFont font = Graphics::MakeFont(name, 12, bold, italic, underline);
      s.g->SetFont(name, 12, bold, italic, underline);
      for (const QString& text : kTexts) {
        for (const QString& t : {text, Repeated(text)}) {
          SCOPED_TRACE(name.toStdString() + " style " + std::to_string(style) + ": " + t.left(40).toStdString());
          const double expected = FontsOwnWidth(font, s.painter->device(), t);
          EXPECT_NEAR(s.g->TextWidth(t), expected, 0.01);
          const std::u32string all = t.toStdU32String();
          const std::u32string_view whole(all);
          for (size_t cut : {size_t{0}, all.size() / 3, all.size()})
            EXPECT_NEAR(s.g->TextWidth(whole.substr(0, cut), whole.substr(cut)), expected, 0.01);
          // A text without surrogate pairs may be held as its units.
          if (t.size() == static_cast<qsizetype>(all.size())) {
            TextSpans units;
            units.narrow = false;
            units.units = true;
            const auto* u = reinterpret_cast<const char16_t*>(t.utf16());
            units.unitPieces = {{u, static_cast<size_t>(t.size() / 2)},
                                {u + t.size() / 2, static_cast<size_t>(t.size() - t.size() / 2)}};
            EXPECT_NEAR(s.g->TextWidth(units), expected, 0.01);
          }
        }
      }
    }
  }
}

// NUL is held as code 1 and shown as its picture: measured as that picture.
TEST(GlyphWidths, AShownNulMeasuresAsItsPicture) {
  Surface s;
  const std::vector<Latin1> cells{'a', 1, 1, 'b', 0, 1};
  TextSpans spans;
  spans.narrowPieces = {std::span<const Latin1>(cells), {}};
  const QFont font = Graphics::MakeFont(u"Menlo"_qs, 12, false, false, false);
  EXPECT_NEAR(s.g->TextWidth(spans, true),
              FontsOwnWidth(font, s.painter->device(), u"a\u2400\u2400b"_qs + QChar(0) + u"\u2400"_qs), 0.01);
  EXPECT_NEAR(s.g->TextWidth(spans, false),
              FontsOwnWidth(font, s.painter->device(), u"a\u0001\u0001b"_qs + QChar(0) + u"\u0001"_qs), 0.01);
}

TEST(GlyphWidths, HowEachCharacterIsShaped) {
  using S = GlyphWidths::Shaping;
  struct Case {
    char32_t c;
    S shaping;
  };
  const Case cases[] = {
      {U'a', S::Alone},       {0, S::Alone},          {1, S::Alone},          {0x85, S::Alone},
      {0x00E9, S::Alone},     {0x4E2D, S::Alone},     {0xAC00, S::Alone},     {0x1F600, S::Alone},
      {0xD800, S::Alone},     {0xE000, S::Alone},     {0x2400, S::Alone},     {0x0416, S::Alone},
      {0x0301, S::Joining},   {0x200D, S::Joining},   {0xFE0F, S::Joining},   {0x1F3FD, S::Joining},
      {0x1F1E9, S::Joining},  {0x00AD, S::Joining},   {0x202E, S::Joining},   {0x093F, S::Joining},
      {0x05D0, S::Script},    {0x0627, S::Script},    {0x0915, S::Script},    {0x0E01, S::Script},
      {0x1100, S::Script},
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphWidths::ShapingOf(c.c), c.shaping) << std::hex << unsigned(c.c);
}

// A long line of NULs, CJK or emoji is drawn only where it shows, with its
// glyphs where drawing the whole text would put them.
TEST(GlyphWidths, ALongTextIsDrawnAsTheWholeTextWouldBe) {
  for (const QString& unit : {QString(QChar(0)), u"\u4e2d"_qs, u"ab\U0001F600"_qs, u"e\u0301"_qs, u"m"_qs}) {
    SCOPED_TRACE(unit.toStdString());
    QString text;
    while (text.size() < 9000) text += unit;
    for (const double x : {0.0, -20000.0 - 0.5}) {
      Surface part(300, 30), whole(300, 30);
      for (Surface* s : {&part, &whole}) s->g->SetDrawingColor(kBlack);
      const std::u32string cells = text.toStdU32String();
      TextSpans spans;
      spans.narrow = false;
      spans.widePieces = {std::span<const char32_t>(cells).first(cells.size() / 3),
                          std::span<const char32_t>(cells).subspan(cells.size() / 3)};
      part.g->DrawVisibleText(spans, x, 20);
      whole.g->DrawText(text, x, 20);
      EXPECT_EQ(part.image, whole.image);
    }
  }
}

// A long line of NULs is measured and painted without shaping it whole.
TEST(GlyphWidths, ALongLineOfNulsPaintsAndMeasures) {
  Surface s(300, 30);
  GapBuffer buffer;
  buffer.SetText(QString(1 << 20, QChar(0)));
  TextLinePtr line = MakeTextLine(0, buffer.Length(), 0, 4, 0, -1);
  const double one = s.g->TextWidth(QString(QChar(0)));
  EXPECT_NEAR(line->TextWidth(buffer, *s.g, false, -1), one * (1 << 20), 0.5);
  line->Paint(buffer, *s.g, 0, 20, kBlack, false, 0, 0, 0, true, false, nullptr);
  EXPECT_NEAR(line->TextWidth(buffer, *s.g, false, 1000), one * 1000, 0.01);
}
