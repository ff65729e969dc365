// Rows of right-to-left scripts beyond Hebrew and Arabic (N'Ko, Syriac,
// Thaana, Samaritan, Mandaic, Adlam, Hanifi Rohingya), alone and beside
// Latin, digits and signs, are drawn, carry carets and fill a selection
// where the toolkit's layout of the whole row does, in every kind of
// editor. Where the editor's font lacks a script, the toolkit draws it in
// another font, blanks and digits beside it too: the row's pieces stand
// as wide as those draw, not as a measure of its words gives.
//
// A script no installed font draws is left out (its letters would be the
// toolkit's boxes), and so is one the toolkit does not read right to left.

#include "editor/control/CodeEditors.h"
#include "tests/editor_control/EditorHarness.h"
#include "tests/support/ToolkitRow.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextBoundaryFinder>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using EditorTesting::EditorHarness;

namespace {

struct Script {
  const char* name;
  std::u32string first, second;  // two words of it
};

const Script kScripts[] = {
    {"nko", U"\u07D2\u07DE\u07CF", U"\u07DE\u07CA\u07F2\u07DC\u07CD"},
    {"syriac", U"\u072B\u0720\u0721\u0710", U"\u0725\u0720\u0721\u0710"},
    {"thaana", U"\u078B\u07A8\u0788\u07AC\u0780\u07A8", U"\u0784\u07A6\u0790\u07B0"},
    {"samaritan", U"\u0800\u0801\u0802\u0803", U"\u0804\u0805\u0806"},
    {"mandaic", U"\u0840\u0841\u0842\u0843", U"\u0844\u0845\u0846"},
    {"adlam", U"\U0001E922\U0001E923\U0001E924\U0001E925", U"\U0001E926\U0001E927\U0001E928"},
    {"hanifi rohingya", U"\U00010D00\U00010D01\U00010D02", U"\U00010D03\U00010D04\U00010D05"},
};

class RareScriptRows : public EditorHarness {
 protected:
  QFont Font() { return QFont(editor->EditorFont(), &surface); }
  // Whether a font that has them draws each of the letters (none is drawn
  // as a box), and the toolkit reads them right to left.
  bool Shown(const std::u32string& letters) {
    const QString text = QString::fromStdU32String(letters);
    ToolkitRow row(text, Font());
    std::vector<QRawFont> fonts;
    // (The toolkit's boxes come from a font of no tables that claims every
    // character.)
    for (const QGlyphRun& run : row.layout.glyphRuns())
      if (!run.rawFont().fontTable("cmap").isEmpty()) fonts.push_back(run.rawFont());
    for (const char32_t c : letters)
      if (std::none_of(fonts.begin(), fonts.end(), [&](const QRawFont& f) { return f.supportsCharacter(c); }))
        return false;
    return row.line.cursorToX(0) > row.line.cursorToX(static_cast<int>(text.size())) + 1;
  }
  // The text in an editor of the kind, black on white.
  void Show(const std::string& kind, const QString& text) {
    ShowAs(kind, text);
    editor->SetBackColor(DerizeVizo::RGB(255, 255, 255));
    editor->SetTextColor(DerizeVizo::RGB(0, 0, 0));
    Paint();
  }
  // The columns of `image` in rows [top, bottom) where anything differs
  // clearly from `background`.
  static std::vector<bool> Ink(const QImage& image, int top, int bottom, QColor background) {
    std::vector<bool> ink(static_cast<size_t>(image.width()), false);
    for (int x = 0; x < image.width(); ++x)
      for (int y = std::max(top, 0); y < std::min(bottom, image.height()) && !ink[static_cast<size_t>(x)]; ++y) {
        const QColor c = image.pixelColor(x, y);
        ink[static_cast<size_t>(x)] = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                                          std::abs(c.blue() - background.blue()) >
                                      240;
      }
    return ink;
  }
  // How many columns show something where the other image shows nothing
  // within a column of it (the edge of a glyph may go either way); the
  // first few are reported.
  static int Differing(const std::vector<bool>& shown, const std::vector<bool>& expected, int from, const char* what) {
    int differing = 0;
    const auto near = [](const std::vector<bool>& columns, size_t x) {
      return columns[x - 1] || columns[x] || columns[x + 1];
    };
    for (size_t x = static_cast<size_t>(from) + 1; x + 1 < shown.size(); ++x)
      if (((shown[x] && !near(expected, x)) || (expected[x] && !near(shown, x))) && ++differing <= 3)
        ADD_FAILURE() << what << ": column " << x << (expected[x] ? " not shown" : " shown");
    return differing;
  }
  QImage surface{8, 8, QImage::Format_ARGB32};
};

}  // namespace

// Each script's words alone and beside Latin, digits, signs and isolates:
// every caret place within a pixel of the toolkit's, the ink of the row
// where the toolkit draws it, and a selection of one letter (the second
// cluster of the first word) filling where the toolkit fills it. In a
// plain area, a wrapping one and the JSON and Markdown editors.
TEST_F(RareScriptRows, DrawCaretsAndSelectionsAsTheToolkitsLayoutOfTheRow) {
  std::set<std::string> shown, left;
  for (const Script& script : kScripts) {
    if (!Shown(script.first + script.second)) {
      left.insert(script.name);
      continue;
    }
    shown.insert(script.name);
    const QString first = QString::fromStdU32String(script.first), second = QString::fromStdU32String(script.second);
    const QString rows[] = {
        first + u" "_qs + second,
        u"abc "_qs + first + u" "_qs + second + u" 123 def"_qs,
        first + u" 42, "_qs + second + u" x"_qs,
        u"12 ("_qs + first + u") ok "_qs + second,
        first + u"\"\u2066ok\u2069 \u2067"_qs + second + u"\u2069."_qs,
    };
    for (const char* kind : {"plain", "wrapping", "json", "markdown"}) {
      for (const QString& text : rows) {
        SCOPED_TRACE(std::string(script.name) + ", " + kind + ": " + text.toStdString());
        Show(kind, text);
        ToolkitRow whole(text, Font());
        // The editor's offsets are code points.
        std::vector<int> unitOf;
        for (int u = 0; u <= text.size(); ++u)
          if (u == text.size() || !text[u].isLowSurrogate()) unitOf.push_back(u);
        int wrong = 0;
        for (size_t k = 0; k < unitOf.size(); ++k) {
          if (!whole.layout.isValidCursorPosition(unitOf[k])) continue;
          const double expected = std::trunc(Origin() + whole.line.cursorToX(unitOf[k]));
          const double caret = CaretAt(static_cast<qint64>(k)).first;
          if (std::abs(caret - expected) > 1.5 && ++wrong <= 3)
            ADD_FAILURE() << "caret before " << k << " at " << caret << ", not " << expected;
        }
        EXPECT_EQ(wrong, 0);

        // The ink, without the caret.
        editor->clearFocus();
        const QImage image = Paint();
        const int top = static_cast<int>(CaretAt(0).second - editor->TextHeight());
        const QColor background = image.pixelColor(image.width() - 5, top + 1);
        QImage drawn = whole.Drawn(image.width(), Origin());
        const int baseline = top + static_cast<int>(std::round(QFontMetricsF(Font()).ascent()));
        // (Above the baseline, where a code editor marks nothing it cannot
        // read, and below the view's frame.)
        const std::vector<bool> ink = Ink(image, top + 2, baseline, background);
        const std::vector<bool> expectedInk = Ink(drawn, 20 - (baseline - top - 2), 20, Qt::white);
        EXPECT_EQ(Differing(ink, expectedInk, editor->LineNumberOffset(), "ink"), 0);
        editor->setFocus();

        // A selection of the second cluster of the first word.
        const qsizetype at = text.indexOf(first);
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
        clusters.setPosition(at);
        const qsizetype from = clusters.toNextBoundary(), to = clusters.toNextBoundary();
        const auto pointOf = [&](qsizetype unit) {
          return static_cast<qint64>(std::lower_bound(unitOf.begin(), unitOf.end(), unit) - unitOf.begin());
        };
        Select(pointOf(from), pointOf(to) - pointOf(from));
        const QImage selected = Paint();
        const QImage reference =
            whole.Selected(selected.width(), Origin(), static_cast<int>(from), static_cast<int>(to));
        std::vector<bool> expectedFill(static_cast<size_t>(selected.width())), fill(expectedFill.size());
        int firstFilled = -1;
        for (int x = 0; x < reference.width(); ++x) {
          expectedFill[static_cast<size_t>(x)] = reference.pixelColor(x, 1) == QColor(Qt::red);
          if (expectedFill[static_cast<size_t>(x)] && firstFilled < 0) firstFilled = x;
        }
        ASSERT_GE(firstFilled, 0);
        const QColor filled = selected.pixelColor(firstFilled + 1, top + 1);
        ASSERT_NE(filled, background);
        for (int x = 0; x < selected.width(); ++x)
          fill[static_cast<size_t>(x)] = selected.pixelColor(x, top + 1) == filled;
        EXPECT_EQ(Differing(fill, expectedFill, editor->LineNumberOffset(), "selection"), 0);
      }
    }
  }
  // (N'Ko is drawn by DejaVu Sans, found on any machine.)
  if (shown.empty()) GTEST_SKIP() << "no font draws any of these scripts right to left";
  std::string names;
  for (const std::string& name : left) names += (names.empty() ? "" : ", ") + name;
  if (!left.empty()) std::printf("left out (no font draws them, or not read right to left): %s\n", names.c_str());
}
