// Where a wrapping text area cuts a line into rows (measured in the
// editor's own fonts, so the widths below are given in measured text).

#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/RowBreaks.h"
#include "tests/editor/model/PaintSurface.h"
#include "tests/support/QtPrinters.h"

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace DerizeVizo;

namespace {

// The rows of `text` as texts, cut to fit `width`.
std::vector<QString> Rows(PaintSurface& s, const QString& text, double width, qint64 tabWidth = 4) {
  GapBuffer buffer;
  buffer.SetText(text);
  const std::vector<qint64> starts =
      RowStarts(buffer, 0, buffer.Length(), *s.g, width, QString(static_cast<qsizetype>(tabWidth), u' '));
  std::vector<QString> rows;
  for (size_t i = 0; i < starts.size(); ++i) {
    const qint64 end = i + 1 < starts.size() ? starts[i + 1] : buffer.Length();
    rows.push_back(buffer.GetText(starts[i], end - starts[i]));
  }
  return rows;
}

QString WithoutTrailingBlanks(QString text) {
  while (text.endsWith(u' ') || text.endsWith(u'\t')) text.chop(1);
  return text;
}

QString FirstCluster(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  const qsizetype end = finder.toNextBoundary();
  return text.left(end < 0 ? text.size() : end);
}

struct WrapCase {
  const char* name;
  QString text;
  // The widest text a row takes (plus half a point, so that exactly that
  // text fits and nothing more). None: the widest of the rows, as the
  // machine's fonts measure them (CJK and emoji are boxes where no font
  // has them), without the blanks that end a row past its edge.
  std::optional<QString> fits;
  std::vector<QString> rows;
};

}  // namespace

TEST(RowBreaks, Cases) {
  const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs;  // one cluster of five characters
  const std::vector<WrapCase> cases = {
      {"fits whole", u"abcd"_qs, u"abcd"_qs, {u"abcd"_qs}},
      {"empty line", QString(), u"ab"_qs, {QString()}},
      {"after the last blank that fits", u"aaa bbb ccc"_qs, u"aaaaaaaa"_qs, {u"aaa bbb "_qs, u"ccc"_qs}},
      {"blanks past the edge stay on the row", u"aaaa    bbbb"_qs, u"aaaaa"_qs, {u"aaaa    "_qs, u"bbbb"_qs}},
      {"a blank just past the edge", u"abcd efgh"_qs, u"abcd"_qs, {u"abcd "_qs, u"efgh"_qs}},
      {"a long word is cut anywhere", u"abcdefghij"_qs, u"abcd"_qs, {u"abcd"_qs, u"efgh"_qs, u"ij"_qs}},
      {"a long word after a short one", u"ab cdefghijkl"_qs, u"abcde"_qs, {u"ab "_qs, u"cdefg"_qs, u"hijkl"_qs}},
      {"a row narrower than a character", u"abc"_qs, QString(), {u"a"_qs, u"b"_qs, u"c"_qs}},
      {"a tab is a blank as wide as its spaces", u"a\tb"_qs, u"aaa"_qs, {u"a\t"_qs, u"b"_qs}},
      {"a tab that fits", u"a\tbc de"_qs, u"aaaaaaa"_qs, {u"a\tbc "_qs, u"de"_qs}},
      {"CJK is cut between characters", u"漢字漢字漢字"_qs, std::nullopt, {u"漢字"_qs, u"漢字"_qs, u"漢字"_qs}},
      {"CJK after a blank", u"ab 漢字漢字"_qs, std::nullopt, {u"ab "_qs, u"漢字"_qs, u"漢字"_qs}},
      {"a character beyond the BMP is never split",
       u"ab\U0001F600\U0001F600cd"_qs,
       std::nullopt,
       {u"ab\U0001F600"_qs, u"\U0001F600cd"_qs}},
      {"a mark stays with its letter", u"abe\u0301e\u0301"_qs, std::nullopt, {u"ab\u0065\u0301"_qs, u"e\u0301"_qs}},
      {"a joined emoji stays whole", u"ab"_qs + family + u"cd"_qs, std::nullopt, {u"ab"_qs + family, u"cd"_qs}},
      {"a joiner stays with the letter before it", u"xa\u200Dbc"_qs, u"xa"_qs, {u"xa\u200D"_qs, u"bc"_qs}},
      {"a cluster wider than a row stands alone", family + u"ab"_qs, u"a"_qs, {family, u"a"_qs, u"b"_qs}},
      {"flags are cut between pairs",
       u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"_qs,
       std::nullopt,
       {u"\U0001F1EB\U0001F1F7"_qs, u"\U0001F1E9\U0001F1EA"_qs}},
  };
  PaintSurface s;
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    double width = 0;
    if (c.fits) {
      width = s.g->TextWidth(*c.fits);
    } else {
      for (const QString& row : c.rows) width = std::max(width, s.g->TextWidth(WithoutTrailingBlanks(row)));
      // Each row must end because the next one's first cluster does not fit
      // beside it, or the case tells nothing on these fonts.
      for (size_t i = 0; i + 1 < c.rows.size(); ++i)
        ASSERT_GT(s.g->TextWidth(c.rows[i] + FirstCluster(c.rows[i + 1])), width + 0.5) << i;
    }
    EXPECT_EQ(Rows(s, c.text, width + 0.5), c.rows);
  }
}

// Rows hold what fits however long the line: a megabyte without a blank
// is cut into rows of the same width, each at a character boundary.
TEST(RowBreaks, LongUnbrokenLine) {
  PaintSurface s;
  GapBuffer buffer;
  QString text;
  for (int i = 0; i < 200000; ++i) text += i % 7 == 0 ? u"字"_qs : u"x"_qs;
  buffer.SetText(text);
  buffer.Replace(1000, 0, u"y"_qs);  // a gap inside the line
  const double width = 300;
  const std::vector<qint64> starts = RowStarts(buffer, 0, buffer.Length(), *s.g, width, u"    "_qs);
  ASSERT_GT(starts.size(), 100u);
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    const GapBuffer::Spans row = buffer.GetSpans(starts[i], starts[i + 1] - starts[i]);
    ASSERT_LE(s.g->TextWidth(row, true), width) << i;
    const GapBuffer::Spans more = buffer.GetSpans(starts[i], starts[i + 1] - starts[i] + 1);
    ASSERT_GT(s.g->TextWidth(more, true), width) << i;
  }
}
