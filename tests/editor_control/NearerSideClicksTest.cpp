// A click lands on the side of the cluster under it whose caret is drawn
// nearer the click, a cluster at a time, in rows that hold right-to-left
// text: a joined emoji sequence in a left-to-right stretch (drawn as boxes
// where no emoji font is installed), a lone right-to-left letter inside
// Latin, a tab before a number that reads the other way, the signs of
// records with Arabic fields. In every kind of editor, one rule.

#include "editor/control/CodeEditors.h"
#include "tests/editor_control/EditorHarness.h"
#include "tests/support/ToolkitRow.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <cmath>
#include <string>
#include <vector>

using EditorTesting::EditorHarness;

namespace {

// Records of a CSV file with Arabic names and cities, `length` characters
// or a little more.
QString Records(int length) {
  QString text;
  for (int i = 0; text.size() < length; ++i)
    text +=
        u"%1,\u0645\u062D\u0645\u062F \u0639\u0644\u064A,%2%,\u0627\u0644\u0642\u0627\u0647\u0631\u0629;"_qs.arg(i).arg(
            85 - i);
  return text;
}

class NearerSideClicks : public EditorHarness {
 protected:
  void SetUp() override {
    EditorHarness::SetUp();
    // (Wide enough that no row here wraps.)
    window->resize(2400, 300);
    QApplication::processEvents();
  }
  QFont Font() { return QFont(editor->EditorFont(), &surface); }
  double TabWidth() { return QFontMetricsF(Font()).horizontalAdvance(QString(editor->TabWidth(), u' ')); }
  // Clicks at a tenth to nine tenths across each cluster of the row where
  // the toolkit's layout of the whole row draws it: each lands at the
  // boundary of the cluster whose caret the editor draws nearer the click
  // (where the two are not as near within a pixel). The first few wrong
  // ones are reported.
  int ClickAcross(const QString& text) {
    ToolkitRow whole(text, Font(), {}, TabWidth());
    // The editor's offsets are code points.
    const auto pointOf = [&](qsizetype unit) {
      return static_cast<qint64>(QStringView(text).left(unit).toUcs4().size());
    };
    const int y = static_cast<int>(CaretAt(0).second - editor->TextHeight() / 2);
    int wrong = 0;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype u = 0, v = 0; u < text.size(); u = v) {
      clusters.setPosition(u);
      v = clusters.toNextBoundary();
      // (Where the toolkit fills a selection of it: a blank or a tab has
      // no trailing edge of its own.)
      const QImage selected = whole.Selected(static_cast<int>(whole.line.horizontalAdvance()) + 8, 0,
                                             static_cast<int>(u), static_cast<int>(v));
      int lo = -1, hi = -1;
      for (int column = 0; column < selected.width(); ++column) {
        if (selected.pixelColor(column, 1) != QColor(Qt::red)) continue;
        if (lo < 0) lo = column;
        hi = column + 1;
      }
      if (hi - lo < 4) continue;
      const qint64 before = pointOf(u), after = pointOf(v);
      const double beforeX = CaretAt(before).first, afterX = CaretAt(after).first;
      for (int tenth = 1; tenth <= 9; ++tenth) {
        // (A pixel inside its edges, which its neighbours share.)
        const double x = std::round(Origin() + lo + tenth * (hi - lo) / 10.0);
        if (x < Origin() + lo + 1 || x > Origin() + hi - 1) continue;
        const double toBefore = std::abs(beforeX - x), toAfter = std::abs(afterX - x);
        if (std::abs(toBefore - toAfter) <= 1) continue;
        const qint64 expected = toBefore < toAfter ? before : after;
        const qint64 landed = editor->CharPosAtXY(static_cast<qint64>(x), y);
        if (landed != expected && ++wrong <= 3)
          ADD_FAILURE() << "a click " << tenth << "0% across the cluster at " << before << " (" << x
                        << ") lands before " << landed << " (" << CaretAt(landed).first << "), not " << expected << " ("
                        << CaretAt(expected).first << ")";
      }
    }
    return wrong;
  }
  QImage surface{8, 8, QImage::Format_ARGB32};
};

}  // namespace

TEST_F(NearerSideClicks, EachClusterInEveryKindOfEditor) {
  const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs;
  struct Case {
    const char* name;
    QString text;
  };
  const Case cases[] = {
      {"a family after a hebrew letter", u"\u05E9 "_qs + family + u" a"_qs},
      {"a family after a latin letter", u"a "_qs + family + u" a"_qs},
      {"emoji between hebrew and latin words",
       u"\u05E9\u05DC\u05D5\u05DD "_qs + family +
           u" \U0001F44D\U0001F3FD ok \U0001F1EB\U0001F1F7 \u05E1\u05D5\u05E3"_qs},
      {"a lone arabic letter inside latin", u"abc \u0628 def \u0639 x"_qs},
      {"a lone hebrew letter between numbers", u"12 \u05D0 34"_qs},
      {"a tab before a number around a hebrew letter", u"abc\t1\u05E923 x"_qs},
      {"a tab after hebrew before a number", u"\u05E9\u05DD\t1\u05E923\tx"_qs},
      {"records of 60 characters", Records(60)},
      {"records of 100 characters", Records(100)},
      {"n'ko words beside latin", u"abc \u07D2\u07DE\u07CF \u07DE\u07CA\u07F2\u07DC\u07CD 123 def"_qs},
  };
  struct Font {
    QString name;
    int size;
  };
  for (const Font& font : {Font{u"Menlo"_qs, 12}, Font{u"System"_qs, 13}, Font{u"Menlo"_qs, 20}}) {
    for (const char* kind : {"plain", "wrapping", "sql", "json", "markdown"}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(font.name.toStdString() + " " + std::to_string(font.size) + ", " + kind + ", " + c.name);
        ShowAs(kind, c.text, font.name, font.size);
        EXPECT_EQ(ClickAcross(c.text), 0);
      }
    }
  }
}

// The click itself: a quarter into a family of emoji after a Hebrew letter
// puts the caret before the family, as it does after a Latin letter.
TEST_F(NearerSideClicks, AClickAQuarterIntoAJoinedFamilyPutsTheCaretBeforeIt) {
  for (const QString& first : {u"\u05E9"_qs, u"a"_qs}) {
    SCOPED_TRACE(first.toStdString());
    ShowAs("plain", first + u" \U0001F468\u200D\U0001F469\u200D\U0001F467 a"_qs);
    const double left = CaretAt(2).first, right = CaretAt(7).first;
    ASSERT_GT(right - left, 4);
    now += 1000;
    Click(QPoint(static_cast<int>(left + (right - left) / 4), static_cast<int>(CaretAt(0).second - 4)));
    EXPECT_EQ(Caret(), 2);
  }
}
