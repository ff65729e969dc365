#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/ShapedPieces.h"
#include "editor/model/TextLine.h"
#include "tests/support/QtPrinters.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace DerizeVizo;

// A piece shaped between its neighbours moves the pen as far as its text
// reaches in the whole text, also when it ends in a cluster of several
// glyphs (a joined family drawn as one box per pictograph where no font has
// it, hearts joined where no font joins them into one), with text after it
// or none.
TEST(ShapedPieces, APieceAdvancesAsFarAsItsTextReachesInTheWhole) {
  const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs;
  const QString hearts = u"\u2764\u200D\u2764"_qs;
  struct Case {
    QString before, text, after;
  };
  const Case cases[] = {
      {family, family, family},
      {family, family + family + family, family},
      {u"ab"_qs, hearts, u"cd"_qs},
      {hearts, hearts + hearts, hearts},
      {u"x"_qs, u"AVATAR e\u0301"_qs, u"To"_qs},
      // An emoji sequence with nothing after it, as the next one is drawn
      // apart: the last cluster's glyphs all count.
      {u""_qs, family, u""_qs},
      {u"x"_qs, hearts, u""_qs},
      {u"\u05E9"_qs, family + hearts, u""_qs},
  };
  const QImage surface(8, 8, QImage::Format_ARGB32);
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    const QFontMetricsF metrics(font, &surface);
    const auto pieces = ShapedPieces::For(font, &surface);
    for (const Case& c : cases) {
      SCOPED_TRACE(name.toStdString() + ": " + c.text.toStdString());
      const QString whole = c.before + c.text + c.after;
      const double expected = metrics.horizontalAdvance(whole, static_cast<int>(c.before.size() + c.text.size())) -
                              metrics.horizontalAdvance(whole, static_cast<int>(c.before.size()));
      EXPECT_NEAR(pieces->Shape(c.before, c.text, c.after)->advance, expected, 0.01);
    }
  }
}

// Emoji sequences shaped together are each the piece shaped alone: the
// same glyphs at the same places and the same advance, those kept already
// among them too.
TEST(ShapedPieces, SequencesShapedTogetherAreThePiecesShapedAlone) {
  const std::vector<QString> sequences = {
      u"\U0001F44D\U0001F3FD"_qs, u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs,
      u"\u2764\u200D\u2764"_qs,  // joined where no font joins them: a cluster of several glyphs
      u"\U0001F600"_qs,           u"\U0001F9D1\u200D\U0001F692"_qs,
      u"\u2615\uFE0F"_qs,
  };
  const QImage surface(8, 8, QImage::Format_ARGB32);
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    const QFont font = Graphics::MakeFont(name, 12, false, false, false);
    for (const QString& before : {u""_qs, u"x"_qs, u"\u4e2d"_qs}) {
      SCOPED_TRACE(name.toStdString() + ", after " + before.toStdString());
      ShapedPieces together(QFont(font, &surface)), alone(QFont(font, &surface));
      (void)together.Shape(before, sequences[2], {});
      const auto pieces = together.ShapeSequences(before, sequences);
      ASSERT_EQ(pieces.size(), sequences.size());
      for (size_t i = 0; i < sequences.size(); ++i) {
        SCOPED_TRACE(sequences[i].toStdString());
        const auto one = alone.Shape(before, sequences[i], {});
        EXPECT_NEAR(pieces[i]->advance, one->advance, 0.01);
        ASSERT_EQ(pieces[i]->runs.size(), one->runs.size());
        for (qsizetype r = 0; r < one->runs.size(); ++r) {
          EXPECT_EQ(pieces[i]->runs[r].glyphIndexes(), one->runs[r].glyphIndexes());
          const QList<QPointF> got = pieces[i]->runs[r].positions(), expected = one->runs[r].positions();
          ASSERT_EQ(got.size(), expected.size());
          for (qsizetype g = 0; g < got.size(); ++g) {
            EXPECT_NEAR(got[g].x(), expected[g].x(), 0.01);
            EXPECT_NEAR(got[g].y(), expected[g].y(), 0.01);
          }
        }
      }
    }
  }
}

// A separator in a line hides nothing after it: the text draws as the
// toolkit draws it all on one line (the line separator as nothing, where
// the toolkit would end a line), and measures as far as it draws, in pieces
// and in a row read right to left alike.
TEST(ShapedPieces, EveryCharacterAfterASeparatorIsDrawn) {
  QString words;
  for (int i = 0; i < 120; ++i) words += u"w%1 "_qs.arg(i, 3, 10, QLatin1Char('0'));
  const QString hebrew = u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "_qs.repeated(12);
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    for (const char16_t separator : {u'\u2028', u'\u2029', u'\u0085', u'\u000B', u'\u000C'}) {
      for (const QString& after : {words, hebrew}) {
        const QString text = u"abc"_qs + QChar(separator) + after;
        SCOPED_TRACE(name.toStdString() + ", U+" + QString::number(separator, 16).toStdString() + ", " +
                     (after == words ? "words" : "hebrew"));
        const QFont font = Graphics::MakeFont(name, 12, false, false, false);
        const int width = static_cast<int>(QFontMetricsF(font).horizontalAdvance(text)) + 40;
        QImage drawn(width, 30, QImage::Format_ARGB32), whole(width, 30, QImage::Format_ARGB32);
        GapBuffer buffer;
        buffer.SetText(text);
        const TextLinePtr line = MakeTextLine(0, buffer.Length(), 0, 4, 0, -1);
        for (QImage* image : {&drawn, &whole}) image->fill(Qt::white);
        float measured = 0;
        {
          QPainter painter(&drawn);
          Graphics g(painter, width, 30);
          g.SetFont(name, 12, false, false, false);
          line->Paint(buffer, g, 5, 20, {.textColor = kBlack});
          measured = line->TextWidth(buffer, g, false, buffer.Length());
        }
        {
          QPainter painter(&whole);
          Graphics g(painter, width, 30);
          g.SetFont(name, 12, false, false, false);
          g.DrawText(text, 5, 20);
        }
        EXPECT_EQ(drawn, whole);
        EXPECT_NEAR(measured, QFontMetricsF(QFont(font, &whole)).horizontalAdvance(text), 0.5);
      }
    }
  }
}
