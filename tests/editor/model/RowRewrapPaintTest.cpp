// An edit in a wrapped line cuts it again only around the edit, and the
// rows it gives are exactly those of wrapping the whole new line: for edits
// at its start, middle and end, at a row's start, of blanks, marks, joiners
// and whole clusters, in text of every kind the cluster walker treats apart.

#include "base/GraphemeBreaker.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/RowBreaks.h"
#include "tests/editor/model/PaintSurface.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

const QString kTab = u"    "_qs;

// One edit: `removed` characters at `at` (negative: -1 is the line's end)
// replaced by `text`; with `atRow`, `at` counts from the start of that row.
struct Edit {
  const char* name;
  qint64 at;
  qint64 removed;
  QString text;
  int atRow = -1;
};

qint64 CodePointCount(const QString& text) { return static_cast<qint64>(text.toStdU32String().size()); }

// Applies the edits one after the other to `text` wrapped at `width`,
// keeping the rows with RewrapRows, and checks them after each against
// wrapping the whole line.
void CheckEdits(PaintSurface& s, const QString& text, double width, const std::vector<Edit>& edits) {
  GapBuffer buffer;
  buffer.SetText(text);
  LineRows rows = WrapRows(buffer, 0, buffer.Length(), *s.g, width, kTab);
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    qint64 at = e.at < 0 ? buffer.Length() + 1 + e.at : e.at;
    if (e.atRow >= 0) {
      ASSERT_LT(static_cast<size_t>(e.atRow), rows.starts.size());
      at = rows.starts[static_cast<size_t>(e.atRow)] + e.at;
    }
    const qint64 removed = std::min(e.removed, buffer.Length() - at);
    ASSERT_GE(at, 0);
    buffer.Replace(at, removed, e.text);
    RewrapRows(rows, buffer, 0, buffer.Length(), *s.g, width, kTab, at, removed, CodePointCount(e.text));
    const LineRows whole = WrapRows(buffer, 0, buffer.Length(), *s.g, width, kTab);
    ASSERT_EQ(rows.starts, whole.starts);
    ASSERT_EQ(rows.walks.size(), whole.walks.size());
    for (size_t i = 0; i < whole.walks.size(); ++i)
      ASSERT_TRUE(rows.walks[i].clusters == whole.walks[i].clusters) << "row " << i;
  }
}

const std::vector<Edit>& Edits() {
  static const std::vector<Edit> edits = {
      {"a letter typed in the middle", 200, 0, u"x"_qs},
      {"and taken back", 200, 1, QString()},
      {"a letter at the start", 0, 0, u"y"_qs},
      {"the first character deleted", 0, 1, QString()},
      {"a letter at the end", -1, 0, u"z"_qs},
      {"the last character deleted", -2, 1, QString()},
      {"a blank in the middle", 150, 0, u" "_qs},
      {"a blank at a row's start", 0, 0, u" "_qs, 2},
      {"a letter at a row's start", 0, 0, u"w"_qs, 3},
      {"the character before a row's start deleted", -1, 1, QString(), 4},
      {"a mark in the middle", 170, 0, u"\u0301"_qs},
      {"a mark at a row's start", 0, 0, u"\u0308"_qs, 2},
      {"a joiner and an emoji", 120, 0, u"\u200D\U0001F466"_qs},
      {"a word replaced", 90, 7, u"replaced"_qs},
      {"a long paste", 60, 0, u"pasted words, "_qs.repeated(20)},
      {"a long stretch deleted", 30, 250, QString()},
  };
  return edits;
}

TEST(RowRewrap, AnEditGivesTheRowsOfTheWholeLine) {
  const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs;
  const struct {
    const char* name;
    QString text;
  } texts[] = {
      {"words", u"lorem ipsum dolor sit amet, consectetur "_qs.repeated(40)},
      {"one long word", u"abcdefghij"_qs.repeated(150)},
      {"marks", u"e\u0301\u0323a\u0308 \u0301b c\u0327"_qs.repeated(120)},
      {"emoji families", (family + u" "_qs + family + family).repeated(60)},
      {"jamo", u"\u1112\u1161\u11AB\u1100\u1173\u11AF \u1109\u1161\u11BC"_qs.repeated(120)},
      {"tabs", u"key\tvalue\t\tnext "_qs.repeated(80)},
      {"right to left", u"\u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD "_qs.repeated(80)},
  };
  PaintSurface s;
  for (const auto& t : texts) {
    SCOPED_TRACE(t.name);
    for (double width : {37.0, 150.0, 420.0}) {
      SCOPED_TRACE(width);
      CheckEdits(s, t.text, width, Edits());
    }
  }
}

// A run of marks is cut into clusters counted from its base: a character
// typed inside it moves every cut after it, and the rows after it with them.
TEST(RowRewrap, AnEditInsideARunOfMarksMovesTheCutsAfterIt) {
  PaintSurface s;
  const QString run = u"a"_qs + QString(3000, QChar(0x0301)) + u" tail end"_qs;
  CheckEdits(s, run, 120,
             {{"a letter inside the run", 1000, 0, u"x"_qs},
              {"and taken back", 1000, 1, QString()},
              {"a mark added to the run", 5, 0, u"\u0301"_qs},
              {"the base deleted", 0, 1, QString()}});
}

// The rows kept after an edit move with it, and so does how far each read:
// a later edit near the line's end still finds the rows that read into it.
TEST(RowRewrap, KeptRowsMoveWithTheEdit) {
  PaintSurface s;
  GapBuffer buffer;
  buffer.SetText(u"lorem ipsum dolor sit amet "_qs.repeated(2000));
  const double width = 300;
  LineRows rows = WrapRows(buffer, 0, buffer.Length(), *s.g, width, kTab);
  ASSERT_GT(rows.starts.size(), 100u);
  const qint64 at = buffer.Length() / 2;
  buffer.Replace(at, 0, u"inserted words "_qs);
  RewrapRows(rows, buffer, 0, buffer.Length(), *s.g, width, kTab, at, 0, 15);
  EXPECT_EQ(rows.starts, WrapRows(buffer, 0, buffer.Length(), *s.g, width, kTab).starts);
  const qint64 end = buffer.Length() - 40;
  buffer.Replace(end, 0, u"more words that make the last rows wrap again"_qs);
  RewrapRows(rows, buffer, 0, buffer.Length(), *s.g, width, kTab, end, 0, 45);
  EXPECT_EQ(rows.starts, WrapRows(buffer, 0, buffer.Length(), *s.g, width, kTab).starts);
}

// Rows worked out a few at a time, with edits before, inside and past the
// rows worked out so far between the steps: the rows placed are always the
// first rows of the whole line, and once worked out to the end they are
// the whole line's rows.
TEST(RowRewrap, RowsWorkedOutInStepsAreTheRowsOfTheWholeLine) {
  const struct {
    const char* name;
    QString text;
  } texts[] = {
      {"flags, some pairs no font has",
       u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1E6\U0001F1E6\U0001F1F6\U0001F1F4\U0001F1F9\U0001F1E7"
       u"\U0001F1ED\U0001F1F5 "_qs.repeated(60)},
      {"emoji sequences",
       u"\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\u200D\U0001F467\u2764\uFE0F\U0001F600\u200D\U0001F3FB"_qs
           .repeated(80)},
      {"words in several scripts",
       u"word \u0441\u043B\u043E\u0432\u043E \u0643\u0644\u0645\u0629 \u0936\u092C\u094D\u0926 \u0E04\u0E33 "
       u"\u5355\u8BCD \uB2E8\uC5B4 "_qs.repeated(50)},
      {"bidi controls",
       u"abc \u202B\u05E9\u05DC\u05D5\u05DD 12\u202C \u2067\u0645\u0631\u062D\u0628\u0627\u2069 \u200F"_qs.repeated(
           60)},
  };
  PaintSurface s;
  const double width = 150;
  for (const auto& t : texts) {
    for (const qint64 step : {1, 3, 17}) {
      SCOPED_TRACE(std::string(t.name) + ", " + std::to_string(step) + " rows a step");
      GapBuffer buffer;
      buffer.SetText(t.text);
      const auto enough = [step](const LineRows& rows) { return rows.Known() % step == 0; };
      LineRows rows = NoRowsYet();
      ContinueRows(rows, buffer, 0, buffer.Length(), *s.g, width, kTab, enough);
      ASSERT_FALSE(rows.complete);
      // Edits before the rows worked out, inside the last of them, and past them.
      const std::vector<Edit> edits = {
          {"a letter at the start", 0, 0, u"y"_qs},
          {"a flag in the middle", 400, 0, u"\U0001F1EB\U0001F1F7"_qs},
          {"a word deleted near the end", -40, 5, QString()},
          {"a joiner and an emoji", 7, 0, u"\u200D\U0001F466"_qs},
      };
      for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        const qint64 at = e.at < 0 ? buffer.Length() + 1 + e.at : std::min(e.at, buffer.Length());
        const qint64 removed = std::min(e.removed, buffer.Length() - at);
        buffer.Replace(at, removed, e.text);
        RewrapRows(rows, buffer, 0, buffer.Length(), *s.g, width, kTab, at, removed, CodePointCount(e.text), enough);
        const LineRows whole = WrapRows(buffer, 0, buffer.Length(), *s.g, width, kTab);
        const auto placed = static_cast<size_t>(rows.Known());
        ASSERT_LE(placed, whole.starts.size());
        for (size_t i = 0; i < rows.starts.size() && i < whole.starts.size(); ++i) {
          ASSERT_EQ(rows.starts[i], whole.starts[i]) << "row " << i;
          ASSERT_TRUE(rows.walks[i].clusters == whole.walks[i].clusters) << "row " << i;
        }
        // A few more rows, then the rest: the whole line's rows.
        ContinueRows(rows, buffer, 0, buffer.Length(), *s.g, width, kTab, enough);
        LineRows rest = rows;
        ContinueRows(rest, buffer, 0, buffer.Length(), *s.g, width, kTab, nullptr);
        ASSERT_TRUE(rest.complete);
        ASSERT_EQ(rest.starts, whole.starts);
      }
    }
  }
}

// An empty line and a line emptied and filled again.
TEST(RowRewrap, EmptyLines) {
  PaintSurface s;
  CheckEdits(s, QString(), 100,
             {{"typed into an empty line", 0, 0, u"some words that wrap at a hundred points or so"_qs},
              {"all deleted", 0, 1000, QString()},
              {"one letter", 0, 0, u"a"_qs}});
}

}  // namespace
