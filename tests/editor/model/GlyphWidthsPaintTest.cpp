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

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

using Surface = PaintSurface;

// Texts of every kind of character the editor meets in real data, each
// beside ASCII and repeated past the length of a run shaped at once.
const QString kTexts[] = {
    u"{\"name\":\"user 1 \U0001F600\",\"ok\":\U0001F389}"_qs,  // emoji
    u"\u4e2d\u6587\u6587\u672c\uff0c\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3002\ud55c\uad6d\uc5b4"_qs,  // CJK
                                                                                                                   // prose
    u" \u4e2d\u6587 (abc) \u6587\u672c, 12 \u3042 x"_qs,                                // CJK beside ASCII
    u"e\u0301te\u0301 n\u0303o a\u0308\u0304 \u0915\u093f\u0924\u093e\u092c"_qs,        // combining marks, Devanagari
    u"\u05e9\u05dc\u05d5\u05dd abc \u0645\u0631\u062d\u0628\u0627 123"_qs,              // right to left
    u"  \u0915\u093f\u0924\u093e\u092c, 12 \u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35 x"_qs,  // Indic and Thai after blanks
    u"\U0001F468\u200D\U0001F469\u200D\U0001F467 \u2764\uFE0F \U0001F44D\U0001F3FD \U0001F1E9\U0001F1EA"_qs,  // joined
                                                                                                              // emoji
    QString(3, QChar(0)) + u"nul\u0001\u0002\u001f\u007f\u0085 ctl"_qs,    // NUL and control characters
    u"\u00e9\u00a0\u00ad\u2028\ufeff\ue000"_qs + QChar(0xD800) + u"x"_qs,  // format, private use, lone surrogate
    u"tab\there\tand\t\tthere"_qs,
    // Blanks, digits and signs take the script of the text before them, and
    // so the fonts it is drawn in: after kana and Hangul, those of a CJK font
    // (which kerns kana and its own Latin); at the start, those after them.
    u"\u30c6\u30ad\u30b9\u30c8\u3092\u8aad\u307f\u307e\u3059\u3002 \u3072\u3089\u304c\u306a 12, (x)"_qs,
    u"\u6570\u636e 2024 \u5e74\u3001\u7b2c 3 \u56db\u534a\u671f\u3002(\u6ce8) \uff3b\u62ec\u5f27\uff3d"_qs,
    u"  \u3000\u30fb\u30ab\u30bf\u30ab\u30ca 12 AVA"_qs,
    u"\ud55c\uad6d\uc5b4 \ubb38\uc7a5\uc785\ub2c8\ub2e4. 2024\ub144 (\uac00)"_qs,
    u"\u4e2d\U0001F600\u6587 \u2705 \U0001F44D\U0001F3FD \u30c6\U0001F600 \u0410\u0412"_qs,  // emoji beside CJK
    u"AVATAR To Wa. \u201cfi\u201d ffl 1\u20442 3\u20444"_qs,  // kerning, ligatures, fractions
    // Signs before numbers that span their digits; blanks and digits after
    // a sign or mark that begins a right-to-left item.
    u"a\u060012 \u0600 1 2 \u06DD123, (\u0601\u0661\u0662) \u061C 12 \U0001F600 x"_qs,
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

// A run shaped in context is cut only where the toolkit cuts the text (its
// items end after 4096 UTF-16 units): a long line of kana or kerned Latin
// measures as the whole is drawn, in pieces of the parts.
TEST(GlyphWidths, ALongRunMeasuresAsItsItemsAreShaped) {
  Surface s;
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    s.g->SetFont(name, 12, false, false, false);
    for (const QString& unit : {u"\u30c6\u30ad\u30b9\u30c8"_qs, u"AVATAR To "_qs, u"\u4e2d\u6587\u3002\U0001F600"_qs}) {
      QString text;
      while (text.size() < 9000) text += unit;
      SCOPED_TRACE(name.toStdString() + ": " + unit.toStdString());
      const double expected = FontsOwnWidth(font, s.painter->device(), text);
      EXPECT_NEAR(s.g->TextWidth(text), expected, 0.01);
      const std::u32string all = text.toStdU32String();
      EXPECT_NEAR(s.g->TextWidth(std::u32string_view(all).substr(0, 4097), std::u32string_view(all).substr(4097)),
                  expected, 0.01);
    }
  }
}

// A caret's place: the first characters of a text reach as far as they do
// where the whole text is drawn, which kerning and the script of the text
// after a blank decide.
TEST(GlyphWidths, APrefixReachesWhereTheWholeTextDrawsIt) {
  Surface s;
  const QString texts[] = {
      u"AVATAR To Wa. 12"_qs,
      u"\u30c6\u30ad\u30b9\u30c8\u3092\u8aad\u307f\u307e\u3059\u3002 12 \u3072\u3089"_qs,
      u"  \u3000\u30ab\u30bf\u30ab\u30ca (x) \u4e2d\u6587\uff0c12"_qs,
      u"ab\U0001F600\u4e2d\U0001F600 \u0644\u0627 cd"_qs,
  };
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    const QFontMetricsF metrics(font, s.painter->device());
    s.g->SetFont(name, 12, false, false, false);
    for (const QString& text : texts) {
      const std::u32string all = text.toStdU32String();
      TextSpans spans;
      spans.narrow = false;
      spans.widePieces = {std::span<const char32_t>(all).first(all.size() / 2),
                          std::span<const char32_t>(all).subspan(all.size() / 2)};
      qsizetype units = 0;
      for (size_t count = 0; count <= all.size(); ++count) {
        SCOPED_TRACE(name.toStdString() + ": " + text.toStdString() + " count " + std::to_string(count));
        EXPECT_NEAR(s.g->PrefixWidth(spans, static_cast<qint64>(count)),
                    count == 0 ? 0.0 : metrics.horizontalAdvance(text, static_cast<int>(units)), 0.01);
        if (count < all.size()) units += all[count] > 0xFFFF ? 2 : 1;
      }
    }
  }
}

// The caret stands where a line's words draw the character after it: each
// word drawn apart, a word counted in part reaching as far as its first
// characters do in the whole word.
TEST(GlyphWidths, ALineCountsItsWordsAsTheyAreDrawn) {
  Surface s;
  const QString text = u"\u30c6\u30ad\u30b9\u30c8 AVATAR \u4e2d\u6587\uff0c12 \u3042 x"_qs;
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    SCOPED_TRACE(name.toStdString());
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    const QFontMetricsF metrics(font, s.painter->device());
    s.g->SetFont(name, 12, false, false, false);
    GapBuffer buffer;
    buffer.SetText(text);
    TextLinePtr line = MakeTextLine(0, buffer.Length(), 0, 4, 0, -1);
    double before = 0;  // the width of the words before the one counted in
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
      const qsizetype blank = text.indexOf(u' ', wordStart);
      const QString word = text.mid(wordStart, (blank < 0 ? text.size() : blank) - wordStart);
      EXPECT_NEAR(line->TextWidth(buffer, *s.g, false, i),
                  before + metrics.horizontalAdvance(word, static_cast<int>(i - wordStart)), 0.01)
          << i;
      if (i == blank) {
        before += metrics.horizontalAdvance(word) + metrics.horizontalAdvance(u" "_qs);
        wordStart = i + 1;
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
      {U'a', S::Alone},      {0, S::Alone},         {1, S::Alone},        {0x85, S::Alone},     {0x00E9, S::Alone},
      {0x4E2D, S::Alone},    {0xAC00, S::Alone},    {0x1F600, S::Alone},  {0xD800, S::Alone},   {0xE000, S::Alone},
      {0x2400, S::Alone},    {0x0416, S::Alone},    {0x0301, S::Joining}, {0x200D, S::Joining}, {0xFE0F, S::Joining},
      {0x1F3FD, S::Joining}, {0x1F1E9, S::Joining}, {0x00AD, S::Joining}, {0x202E, S::Joining}, {0x093F, S::Joining},
      {0x05D0, S::Script},   {0x0627, S::Script},   {0x0915, S::Script},  {0x0E01, S::Script},  {0x1100, S::Script},
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphWidths::ShapingOf(c.c), c.shaping) << std::hex << unsigned(c.c);
}

// A caret before a mark that joins the ASCII character before it stands
// within the text, in the fixed-pitch font too, whichever font the pair is
// drawn in (on a bare machine's fonts a mark may pull it into a fallback).
TEST(GlyphWidths, ACaretBeforeAJoiningMarkStaysInsideTheText) {
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    for (const QString& text : {u" \u07EB"_qs, u"a\u0301"_qs, u"1\u093F"_qs, u"x\u200D"_qs, u"ab\u0F7A"_qs}) {
      SCOPED_TRACE(name.toStdString() + ": " + text.toStdString());
      Surface s;
      s.g->SetFont(name, 12, false, false, false);
      const std::u32string cells = text.toStdU32String();
      TextSpans spans;
      spans.narrow = false;
      spans.widePieces = {std::span<const char32_t>(cells), {}};
      const double whole = s.g->TextWidth(spans);
      EXPECT_LE(s.g->PrefixWidth(spans, static_cast<qint64>(cells.size()) - 1), whole + 0.01);
    }
  }
}

// A long line of NULs, CJK or emoji is drawn only where it shows, with its
// glyphs where drawing the whole text would put them.
TEST(GlyphWidths, ALongTextIsDrawnAsTheWholeTextWouldBe) {
  const QString units[] = {
      QString(QChar(0)),
      u"\u4e2d"_qs,
      u"ab\U0001F600"_qs,
      u"e\u0301"_qs,
      u"m"_qs,
      u"\u30c6\u30ad\u30b9\u30c8"_qs,
      u" (\u4e2d) 1"_qs,
      u"AVATAR"_qs,
      // A joined family and a word after it. (Sixteen units, so that where
      // the toolkit cuts a long text into items, after 4096 units, no family
      // is cut: drawn whole, a family cut there gets a box more.)
      u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 abcd"_qs,
      u"x"_qs + QString(20, QChar(0x0301)),  // bases with many marks
      // Syllables of conjoining jamo. (Eight units, so that where the toolkit
      // cuts a long text into items, after 4096 units, no syllable is cut:
      // drawn in pieces, a syllable is never cut.)
      u"\u1112\u1161\u11AB\u1100\u1173\u11AF  "_qs,
      u"ab \u0645\u0631\u062D\u0628\u0627 "_qs,    // right-to-left words in a left-to-right line
      u"\u4e2d"_qs + QString(300, QChar(0x2400)),  // pictures after CJK take its font
      QString(QChar(0x2400)),                      // and after emoji, their own
      // Emoji sequences one after another, each drawn as a piece of its own:
      // with skin tones, joined where a font joins them and where none does
      // (a cluster of several glyphs), a flag, and after a letter. (Sixteen
      // units, as the family above.)
      u"\U0001F44D\U0001F3FD\U0001F600\u200D\U0001F3FB\u2764\uFE0F\U0001F9D1\u200D\U0001F692"_qs,
      u"\U0001F468\u200D\U0001F9B0\u2600\u200D\u2744xy\U0001F600\U0001F1EB\U0001F1F7"_qs,
  };
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    for (const QString& unit : units) {
      SCOPED_TRACE(name.toStdString() + ": " + unit.toStdString());
      QString text;
      while (text.size() < 9000) text += unit;
      for (const double x : {0.0, -20000.0 - 0.5}) {
        Surface part(300, 30), whole(300, 30);
        for (Surface* s : {&part, &whole}) {
          s->g->SetFont(name, 12, false, false, false);
          s->g->SetDrawingColor(kBlack);
        }
        const std::u32string cells = text.toStdU32String();
        TextSpans spans;
        spans.narrow = false;
        spans.widePieces = {std::span<const char32_t>(cells).first(cells.size() / 3),
                            std::span<const char32_t>(cells).subspan(cells.size() / 3)};
        part.g->DrawVisibleText(spans, x, 20);
        whole.g->DrawText(text, x, 20);
        EXPECT_EQ(part.image, whole.image) << "from x " << x;
      }
    }
  }
}

// The caret's place inside a long shaped run is where drawing puts the
// character after it: the text drawn whole looks as its two parts drawn
// apart, the second from the first's measured width.
TEST(GlyphWidths, ACaretInsideALongRunStandsWhereTheTextIsDrawn) {
  struct Case {
    QString unit;
    int cut;  // the units (of `unit`) before the caret
  };
  const Case cases[] = {
      {u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs, 150},
      {u"x"_qs + QString(20, QChar(0x0301)), 150},
      {u"ab \u0645\u0631\u062D\u0628\u0627 "_qs, 60},
      {u"\u1112\u1161\u11AB\u1100\u1173\u11AF "_qs, 60},
  };
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(name.toStdString() + ": " + c.unit.toStdString());
      QString text;
      for (int i = 0; i < 2 * c.cut; ++i) text += c.unit;
      const std::u32string cells = text.toStdU32String();
      const auto spansOf = [&](size_t from, size_t count) {
        TextSpans spans;
        spans.narrow = false;
        spans.widePieces = {std::span<const char32_t>(cells).subspan(from, count), {}};
        return spans;
      };
      const size_t caret = c.unit.toStdU32String().size() * static_cast<size_t>(c.cut);
      Surface whole(300, 30), parts(300, 30);
      for (Surface* s : {&whole, &parts}) s->g->SetFont(name, 12, false, false, false);
      const double before = whole.g->PrefixWidth(spansOf(0, cells.size()), static_cast<qint64>(caret), false);
      const double x = 150 - before;
      whole.g->DrawVisibleText(spansOf(0, cells.size()), x, 20);
      parts.g->DrawVisibleText(spansOf(0, caret), x, 20);
      parts.g->DrawVisibleText(spansOf(caret, cells.size() - caret), 150, 20);
      EXPECT_EQ(whole.image, parts.image);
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
  line->Paint(buffer, *s.g, 0, 20, {.textColor = kBlack});
  EXPECT_NEAR(line->TextWidth(buffer, *s.g, false, 1000), one * 1000, 0.01);
}

// Every combining mark of Unicode after what is not its base letter (a
// digit, a blank, a replacement character, a control character, nothing),
// in both fonts: measured as the toolkit measures the text, with a caret's
// place found inside it. A mark of a script no installed font has is drawn
// as the toolkit's box, whose font has no face to read.
TEST(GlyphWidths, AnyMarkAfterAnythingMeasuresAsDrawn) {
  std::vector<char32_t> marks;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
        category == QChar::Mark_Enclosing)
      marks.push_back(c);
  }
  ASSERT_GT(marks.size(), 2000u);
  const std::u32string befores[] = {U"1", U" ", U"\uFFFD", U"\u0001", U""};
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    const QImage surface(8, 8, QImage::Format_ARGB32);
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    const auto widths = GlyphWidths::For(font, &surface);
    const QFontMetricsF metrics(font, &surface);
    std::vector<std::string> wrong;
    for (const char32_t mark : marks) {
      for (const std::u32string& before : befores) {
        const std::u32string cells = before + mark;
        const QString text = QString::fromStdU32String(cells);
        TextSpans spans;
        spans.narrow = false;
        spans.widePieces = {std::span<const char32_t>(cells), {}};
        const double width = widths->Width(spans);
        const double prefix = widths->PrefixWidth(spans, static_cast<qint64>(before.size()));
        // (The toolkit counts no caret place inside a cluster: the place
        // before the mark is only checked to lie inside the text.)
        if (std::abs(width - metrics.horizontalAdvance(text)) > 0.01 || !(prefix >= 0 && prefix <= width + 0.01))
          wrong.push_back(QString::number(uint(mark), 16).toStdString() + " after " + text.left(1).toStdString());
      }
    }
    EXPECT_TRUE(wrong.empty()) << name.toStdString() << ": " << wrong.size() << " wrong, first "
                               << (wrong.empty() ? std::string() : wrong.front());
  }
}

// A run of one character repeated is measured from that character once, and
// kept by its length: it still measures as the toolkit shapes the whole text
// where the run meets other characters, crosses the toolkit's items (4096
// units), holds pairs of surrogates, follows a joiner or begins a script.
TEST(GlyphWidths, ARepeatedCharacterMeasuresAsTheWholeText) {
  struct Case {
    QString before;
    QString repeated;
    int times;
    QString after;
  };
  const Case cases[] = {
      {u""_qs, u"\u2400"_qs, 4095, u"x"_qs},                     // NUL pictures, one short of an item
      {u"\u4e2d"_qs, u"\u2400"_qs, 4097, u""_qs},                // in a CJK font, past an item
      {u"\U0001F600"_qs, u"\u2400"_qs, 9000, u"\u4e2d"_qs},      // after an emoji, into CJK
      {u"ab"_qs, u"\U0001F600"_qs, 3000, u"b"_qs},               // pairs of surrogates
      {u"x"_qs, u"\u0301"_qs, 5000, u"y"_qs},                    // marks on one base
      {u"\U0001F468"_qs, u"\u200D"_qs, 40, u"\U0001F469"_qs},    // joiners
      {u"\U0001F468\u200D"_qs, u"\U0001F469"_qs, 300, u"e"_qs},  // after a joiner
      {u"abc "_qs, u"\u0645"_qs, 5000, u" def"_qs},              // a script of its own, shaped
      {u"AV"_qs, u"A"_qs, 5000, u"V"_qs},                        // kerned at the ends
      {u"\u30c6"_qs, u"\u30c6"_qs, 4200, u"\u3002 1"_qs},        // kana, kerned in a CJK font
      {u""_qs, u" "_qs, 4500, u"\u30c6"_qs},                     // blanks take the script after them
      {u"1"_qs, u"\t"_qs, 50, u"2"_qs},                          // tabs, each an item
  };
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    Surface s;
    s.g->SetFont(name, 12, false, false, false);
    const QFontMetricsF metrics(font, s.painter->device());
    for (const Case& c : cases) {
      SCOPED_TRACE(name.toStdString() + ": " + c.before.toStdString() + " + " + c.repeated.toStdString() + " x " +
                   std::to_string(c.times) + " + " + c.after.toStdString());
      const QString text = c.before + c.repeated.repeated(c.times) + c.after;
      const std::u32string cells = text.toStdU32String();
      TextSpans spans;
      spans.narrow = false;
      spans.widePieces = {std::span<const char32_t>(cells).first(cells.size() / 2),
                          std::span<const char32_t>(cells).subspan(cells.size() / 2)};
      // Twice: the second time from the widths kept the first time.
      for (int pass = 0; pass < 2; ++pass) {
        EXPECT_NEAR(s.g->TextWidth(spans), metrics.horizontalAdvance(text), 0.01) << "pass " << pass;
        EXPECT_NEAR(s.g->TextWidth(text), metrics.horizontalAdvance(text), 0.01) << "pass " << pass;
      }
      // A caret's place inside the run and just past it.
      const qsizetype unit = c.repeated.size();
      for (const int inside : {1, c.times / 2, c.times}) {
        const qsizetype units = c.before.size() + unit * inside;
        const auto count = static_cast<qint64>(c.before.toStdU32String().size()) + inside;
        const double whole = metrics.horizontalAdvance(text);
        const double prefix = s.g->PrefixWidth(spans, count);
        // (The toolkit gives no caret place inside a cluster: there the
        // place only has to lie within the text.)
        if (GlyphWidths::ShapingOf(cells[static_cast<size_t>(count)]) == GlyphWidths::Shaping::Joining ||
            cells[static_cast<size_t>(count) - 1] == 0x200D) {
          EXPECT_GE(prefix, 0);
          EXPECT_LE(prefix, whole + 0.01);
        } else {
          EXPECT_NEAR(prefix, metrics.horizontalAdvance(text, static_cast<int>(units)), 0.01) << inside;
        }
      }
    }
  }
}

// Soft wrap asks where a stretch passes a width and then the stretch's
// width: the second answer comes from the first walk, but only for the same
// characters measured the same way, never for a store changed in place.
TEST(GlyphWidths, AWidthAfterIndexAtIsOfTheTextAsItIsNow) {
  Surface s;
  s.g->SetFont(u"System"_qs, 12, false, false, false);
  const QFontMetricsF metrics(Graphics::MakeFont(u"System"_qs, 12, false, false, false), s.painter->device());
  std::u32string cells = U"\u4e2d\u6587 AV \u0001x";
  TextSpans spans;
  spans.narrow = false;
  spans.widePieces = {std::span<const char32_t>(cells), {}};
  const auto size = static_cast<qint64>(cells.size());
  const auto qt = [&] { return QString::fromStdU32String(cells); };

  ASSERT_EQ(s.g->IndexAt(spans, 1e6, true), size);
  EXPECT_NEAR(s.g->TextWidth(spans, true), metrics.horizontalAdvance(qt().replace(QChar(1), QChar(0x2400))), 0.01);

  ASSERT_EQ(s.g->IndexAt(spans, 1e6, true), size);
  EXPECT_NEAR(s.g->TextWidth(spans, false), metrics.horizontalAdvance(qt()), 0.01);  // the NUL not shown

  ASSERT_EQ(s.g->IndexAt(spans, 1e6, false), size);
  cells[0] = U'W';  // the same place and length, another character
  cells[3] = U'\U0001F600';
  EXPECT_NEAR(s.g->TextWidth(spans, false), metrics.horizontalAdvance(qt()), 0.01);
}

// A row of flags is measured and drawn a flag at a time, each as the toolkit
// shapes it alone: a font may pair a flag's second letter with the next
// flag's first where it has no flag for the pair, and a caret between them
// would stand inside a glyph. Where every pair is a flag, that is also how
// the toolkit shapes the whole row.
TEST(GlyphWidths, EachFlagIsMeasuredAndDrawnAsItself) {
  const auto flag = [](char a, char b) {
    return QString::fromUcs4(std::u32string{char32_t(0x1F1E6 + (a - 'A')), char32_t(0x1F1E6 + (b - 'A'))}.data(), 2);
  };
  const std::vector<QString> known = {flag('F', 'R'), flag('D', 'E'), flag('J', 'P'), flag('U', 'S'), flag('G', 'B')};
  const std::vector<QString> mixed = {flag('F', 'R'), flag('A', 'A'), flag('Q', 'O'), flag('T', 'B'),
                                      flag('H', 'P'), flag('J', 'P'), flag('Z', 'W')};
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    for (const auto* flags : {&known, &mixed}) {
      SCOPED_TRACE(name.toStdString() + (flags == &known ? ", flags" : ", pairs without flags among them"));
      Surface measured(600, 30), drawn(600, 30), apart(600, 30);
      for (Surface* s : {&measured, &drawn, &apart}) {
        s->g->SetFont(name, 12, false, false, false);
        s->g->SetDrawingColor(kBlack);
      }
      const QFontMetricsF metrics(font, measured.painter->device());
      QString text;
      double sum = 0;
      for (int i = 0; i < 12; ++i) {
        for (const QString& f : *flags) {
          apart.g->DrawText(f, sum, 20);
          sum += metrics.horizontalAdvance(f);
          text += f;
        }
      }
      for (int pass = 0; pass < 2; ++pass) EXPECT_NEAR(measured.g->TextWidth(text), sum, 0.01) << "pass " << pass;
      if (flags == &known) {
        EXPECT_NEAR(measured.g->TextWidth(text), metrics.horizontalAdvance(text), 0.01);
      }
      const std::u32string cells = text.toStdU32String();
      TextSpans spans;
      spans.narrow = false;
      spans.widePieces = {std::span<const char32_t>(cells).first(7), std::span<const char32_t>(cells).subspan(7)};
      EXPECT_NEAR(measured.g->TextWidth(spans), sum, 0.01);
      // A caret after the third flag.
      const double three = metrics.horizontalAdvance((*flags)[0]) + metrics.horizontalAdvance((*flags)[1]) +
                           metrics.horizontalAdvance((*flags)[2]);
      EXPECT_NEAR(measured.g->PrefixWidth(spans, 6), three, 0.01);
      drawn.g->DrawVisibleText(spans, 0, 20);
      EXPECT_EQ(drawn.image, apart.image);
    }
  }
}

// Runs shaped once are kept by their text and the script of the item they
// are shaped in: many distinct emoji sequences, flags and words measure as
// the toolkit measures the whole text after text of any script, the second
// time from the widths kept.
TEST(GlyphWidths, KeptRunsMeasureAsTheWholeTextAfterAnyScript) {
  const QString bases[] = {u"\U0001F600"_qs, u"\U0001F44D"_qs, u"\U0001F468"_qs, u"\u2764"_qs, u"\U0001F9D1"_qs};
  const QString joins[] = {u"\U0001F3FD"_qs, u"\u200D\U0001F692"_qs, u"\uFE0F"_qs, u"\u200D\U0001F469\U0001F3FB"_qs};
  QString body;
  for (int i = 0; i < 400; ++i) {
    body += bases[i % 5] + joins[(i / 5) % 4] + joins[(i / 20) % 4];
    if (i % 7 == 0) body += u" \u0915\u093F"_qs + QString::number(i) + u" "_qs;
    if (i % 11 == 0) body += u"\U0001F1EB\U0001F1F7"_qs;
  }
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    Surface s;
    s.g->SetFont(name, 12, false, false, false);
    const QFontMetricsF metrics(Graphics::MakeFont(name, 12, false, false, false), s.painter->device());
    for (int pass = 0; pass < 2; ++pass) {
      for (const QString& before : {u""_qs, u"x"_qs, u"AV"_qs, u"\u4e2d"_qs, u"\u0645"_qs}) {
        SCOPED_TRACE(name.toStdString() + ": after " + before.toStdString() + ", pass " + std::to_string(pass));
        const QString text = before + body;
        EXPECT_NEAR(s.g->TextWidth(text), metrics.horizontalAdvance(text), 0.01);
      }
    }
  }
}

// Right-to-left text with numbers in it, as records of SQL dumps and
// minified JSON hold it: it measures as the toolkit shapes it whole, however
// its numbers, signs and marks stand beside the letters; and records that
// differ only in their numbers are not each shaped again.
TEST(GlyphWidths, RightToLeftTextWithNumbersMeasuresAsShapedWhole) {
  const QString pieces[] = {u"\u05d3\u05d5\u05d3"_qs,
                            u"\u05db\u05d4\u05df"_qs,
                            u"\u0642\u064a\u0645\u0629"_qs,
                            u"\u0645\u0641\u062a\u0627\u062d"_qs,
                            u"\u0644\u0627"_qs,
                            u"12"_qs,
                            u"7"_qs,
                            u"\u0661\u0662"_qs,
                            u"\u06f3"_qs,
                            u" "_qs,
                            u"  "_qs,
                            u","_qs,
                            u"."_qs,
                            u"'"_qs,
                            u"\""_qs,
                            u"("_qs,
                            u")"_qs,
                            u":"_qs,
                            u"["_qs,
                            u"]"_qs,
                            u"%"_qs,
                            u"$"_qs,
                            u"+"_qs,
                            u"-"_qs,
                            u"/"_qs,
                            u"\u066a"_qs,
                            u"\u060c"_qs,
                            u"\u200f"_qs,
                            u"\u200e"_qs,
                            u"\u0642\u064b"_qs,
                            u"\u05d3\u05b8"_qs,
                            u"\u0640"_qs,
                            u"x"_qs,
                            u"\u2067"_qs,
                            u"\u2069"_qs,
                            u"\u0600"_qs,
                            u"\U0001F600"_qs,
                            u"\u00a0"_qs,
                            u"#"_qs};
  const QString records[] = {u"INSERT INTO t VALUES "_qs, u"(%1,'\u05d3\u05d5\u05d3 \u05db\u05d4\u05df'),"_qs,
                             u"\"\u05de\u05e4\u05ea\u05d7%1\":\"\u05e2\u05e8\u05da \u05de\u05e1\u05e4\u05e8 %1\","_qs,
                             u"\"\u0645\u0641\u062a\u0627\u062d%1\":[%1,\"\u0642\u064a\u0645\u0629 %1\"],"_qs,
                             u"\u0642\u064a\u0645\u0629 %1%, \u05e9\u05dd %1.5 \u05e9\u05e7\u05dc, "_qs};
  std::mt19937 rng(92);
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    Surface s;
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    const QFontMetricsF metrics(font, s.painter->device());
    GlyphWidths widths(font, s.painter->device());
    for (int round = 0; round < 2000; ++round) {
      QString text;
      const int length = 1 + static_cast<int>(rng() % 40);
      for (int i = 0; i < length; ++i) text += pieces[rng() % std::size(pieces)];
      SCOPED_TRACE(name.toStdString() + ": " + text.toStdString());
      EXPECT_NEAR(widths.Width(text), metrics.horizontalAdvance(text), 0.01);
    }
    // Records: each alone, then many of them in one line.
    QString line;
    for (int i = 0; i < 600; ++i) line += records[1 + i % (std::size(records) - 1)].arg(i * 37 % 1000);
    for (const QString& text : {records[0] + line, u"{"_qs + line + u"\"end\":true}"_qs, u"\u05d0"_qs + line}) {
      SCOPED_TRACE(name.toStdString() + ": " + text.left(60).toStdString());
      const qint64 shaped = widths.RunsShaped();
      EXPECT_NEAR(widths.Width(text), metrics.horizontalAdvance(text), 0.05);
      EXPECT_LT(widths.RunsShaped() - shaped, 600);
    }
  }
}

// A letter typed into a line of emoji sequences gives the whole line its
// script: the sequences measure as the toolkit draws them after it, from the
// widths they were first shaped with, not shaped again. (The pictographs are
// ones a bare machine's fonts have too, joined in twos: each pair is a run.)
TEST(GlyphWidths, EmojiSequencesAreNotShapedAgainAfterALetter) {
  QString line;
  const char32_t first[] = {0x2600, 0x2602, 0x2614, 0x2615, 0x263A, 0x2660, 0x2665, 0x26A1, 0x2708, 0x2744};
  const char32_t second[] = {0x1F600, 0x1F601, 0x1F609, 0x1F60E, 0x1F622, 0x2603, 0x2618, 0x2622, 0x2764, 0x2734};
  for (const char32_t a : first)
    for (const char32_t b : second) {
      line += QString::fromUcs4(&a, 1) + u"‍"_qs + QString::fromUcs4(&b, 1);
      if (b == 0x1F60E) line += u"️"_qs;
    }
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    Surface s;
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    const QFontMetricsF metrics(font, s.painter->device());
    GlyphWidths widths(font, s.painter->device());
    SCOPED_TRACE(name.toStdString());
    EXPECT_NEAR(widths.Width(line), metrics.horizontalAdvance(line), 0.01);
    EXPECT_GE(widths.RunsShaped(), 100);
    for (const QString& text : {u"x"_qs + line, line.left(line.size() / 2) + u"x"_qs + line.mid(line.size() / 2)}) {
      const qint64 shaped = widths.RunsShaped();
      EXPECT_NEAR(widths.Width(text), metrics.horizontalAdvance(text), 0.01);
      // (A font that kerns the letter shapes it, in a run of its own.)
      EXPECT_LE(widths.RunsShaped() - shaped, 1);
    }
  }
}

// A pictograph measures alone as it does in the font's own measure after a
// text of any script, each of its page measured together with the others
// the first time one is met (skin tones and flags' letters among them).
TEST(GlyphWidths, EachPictographMeasuresAsDrawnAfterAnyScript) {
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    Surface s;
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    const QFontMetricsF metrics(font, s.painter->device());
    for (const QString& before : {u""_qs, u"x"_qs, u"\u4e2d"_qs, u"\u0645"_qs}) {
      GlyphWidths widths(font, s.painter->device());
      for (const char32_t first : {char32_t{0x1F3C0}, char32_t{0x2700}, char32_t{0x1F1E6}}) {
        for (char32_t c = first; c < first + 64; ++c) {
          const QString text = before + QString::fromUcs4(&c, 1) + u" "_qs;
          SCOPED_TRACE(name.toStdString() + ": " + text.toStdString());
          EXPECT_NEAR(widths.Width(text), metrics.horizontalAdvance(text), 0.01);
        }
      }
    }
  }
}

// A long text drawn from far into it is cut near where it shows, also
// before its first character with a script of its own (which gives the
// whole text before it its script, as it does the part after a cut there).
TEST(GlyphWidths, ALongTextBeforeItsFirstLetterIsCutNearWhereItShows) {
  const QString unit = u"\U0001F44D\U0001F3FD\U0001F600\u200D\U0001F3FB\u2764\uFE0F "_qs;
  QString text;
  while (text.size() < 9000) text += unit;
  text += u"x and words"_qs;
  const std::u32string cells = text.toStdU32String();
  TextSpans spans;
  spans.narrow = false;
  spans.widePieces = {std::span<const char32_t>(cells), {}};
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    SCOPED_TRACE(name.toStdString());
    Surface part(300, 30), whole(300, 30);
    for (Surface* s : {&part, &whole}) {
      s->g->SetFont(name, 12, false, false, false);
      s->g->SetDrawingColor(kBlack);
    }
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    const GlyphWidths::Cut cut = GlyphWidths::For(font, part.painter->device())->CutBefore(spans, 20000, 64);
    EXPECT_GT(cut.index, static_cast<qint64>(cells.size()) / 4);
    EXPECT_NEAR(cut.width, part.g->PrefixWidth(spans, cut.index), 0.01);
    part.g->DrawVisibleText(spans, -20000.5, 20);
    whole.g->DrawText(text, -20000.5, 20);
    EXPECT_EQ(part.image, whole.image);
  }
}

// A long word (no blank in tens of thousands of characters) measured from
// the places kept inside it, where measuring starts over, measures what a
// walk from its start measures, at any count and in any order, after a
// change that kept the places before it too; and a word of letters has
// such places (one of emoji or NUL and letters may have none).
TEST(GlyphWidths, MeasuringFromKeptPlacesGivesWhatAWalkFromTheStartGives) {
  Surface s;
  const struct {
    QString unit;
    bool letters;
  } words[] = {
      {u"\u05E9\u05DC\u05D5\u05DD"_qs, true},
      {u"\u0645\u0631\u062D\u0628\u0627\u0661\u0662"_qs, true},
      {u"\u0915\u093f\u0924\u093e\u092c"_qs, true},
      {u"\u30c6\u30ad\u30b9\u30c8\u4e2d\u6587"_qs, true},
      {u"AVATAR\u0301To"_qs, true},
      // (Letters measured alone before kerned ones that fill an item.)
      {QString(1500, u'x') + u"AV"_qs.repeated(2000), true},
      {u"\u05D0b\u0645\u4e2d\u0915\U0001F600"_qs, true},
      {u"\U0001F468\u200D\U0001F469\U0001F44D\U0001F3FD"_qs, false},
      {QString(QChar(1)) + u"\u05D0"_qs, false},
  };
  std::mt19937 random(13);
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    s.g->SetFont(name, 12, false, false, false);
    const auto widths = GlyphWidths::For(Graphics::MakeFont(name, 12, false, false, false), s.painter->device());
    for (const auto& [unit, letters] : words) {
      QString text;
      while (text.size() < 20000) text += unit;
      GapBuffer buffer;
      buffer.SetText(text);
      GlyphWidths::Restarts restarts;
      for (int round = 0; round < 3; ++round) {
        const auto spans = buffer.GetSpans(0, buffer.Length());
        SCOPED_TRACE(name.toStdString() + ": " + unit.toStdString() + ", round " + std::to_string(round));
        EXPECT_EQ(widths->Width(spans, true, restarts), widths->Width(spans, true));
        for (int i = 0; i < 40; ++i) {
          const qint64 count = static_cast<qint64>(random() % static_cast<unsigned>(spans.size() + 1));
          ASSERT_EQ(widths->PrefixWidth(spans, count, true, restarts), widths->PrefixWidth(spans, count, true))
              << "count " << count;
        }
        EXPECT_TRUE(!letters || !restarts.places.empty());
        // A change halfway: the places before it stay.
        const qint64 at = buffer.Length() / 2 + static_cast<qint64>(random() % 100);
        buffer.Replace(at, 1 + random() % 3, unit.left(1 + static_cast<int>(random() % unit.size())));
        restarts.ChangedFrom(at);
        EXPECT_TRUE(restarts.places.empty() || restarts.places.back().first < at);
      }
    }
  }
}
