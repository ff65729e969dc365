#include "editor/model/Graphics.h"
#include "editor/model/ShapedPieces.h"
#include "tests/support/QtPrinters.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

using namespace DerizeVizo;

// A piece shaped between its neighbours moves the pen as far as its text
// reaches in the whole text, also when it ends in a cluster of several
// glyphs (a joined family drawn as one box per pictograph where no font has
// it, hearts joined where no font joins them into one).
TEST(ShapedPieces, APieceAdvancesAsFarAsItsTextReachesInTheWhole) {
  const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs;
  const QString hearts = u"\u2764\u200D\u2764"_qs;
  struct Case {
    QString before, text, after;
  };
  const Case cases[] = {
      {family, family, family},          {family, family + family + family, family}, {u"ab"_qs, hearts, u"cd"_qs},
      {hearts, hearts + hearts, hearts}, {u"x"_qs, u"AVATAR e\u0301"_qs, u"To"_qs},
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
