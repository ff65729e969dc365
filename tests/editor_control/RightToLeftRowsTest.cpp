#include "editor/control/CodeEditors.h"
#include "editor/model/BidiPieces.h"
#include "tests/editor_control/EditorHarness.h"
#include "tests/support/LooseCarets.h"
#include "tests/support/ToolkitRow.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using EditorTesting::EditorHarness;

namespace {

QString Repeated(const QString& unit, int length) {
  QString row;
  while (row.size() < length) row += unit;
  return row.left(length);
}

// A one-line SQL dump of rows with Hebrew names, as the SQL Formatter gets it.
QString SqlValues(int length) {
  const QString names[] = {u"\u05D3\u05D5\u05D3 \u05DB\u05D4\u05DF"_qs, u"\u05E9\u05E8\u05D4 \u05DC\u05D5\u05D9"_qs,
                           u"\u05D9\u05D5\u05E1\u05D9 \u05DE\u05D6\u05E8\u05D7\u05D9"_qs,
                           u"\u05E8\u05D7\u05DC \u05E4\u05E8\u05E5"_qs};
  QString sql = u"INSERT INTO t VALUES "_qs;
  for (int i = 0; sql.size() < length; ++i) sql += (i ? u","_qs : QString()) + u"(%1,'%2')"_qs.arg(i).arg(names[i % 4]);
  return sql + u";"_qs;
}

// A minified JSON document with Hebrew keys and Arabic values, ending in Latin.
QString MinifiedJson(int length) {
  QString json = u"{"_qs;
  for (int i = 0; json.size() < length; ++i)
    json +=
        u"\"\u05DE\u05E4\u05EA\u05D7%1\":\"\u05E2\u05E8\u05DA \u05DE\u05E1\u05E4\u05E8 %1 \u05E9\u05DC "
        u"\u05D4\u05E8\u05E9\u05D5\u05DE\u05D4\",\"\u0645\u0641\u062A\u0627\u062D%1\":[%1,\"\u0642\u064A\u0645\u0629 "
        u"%1\"],"_qs.arg(i);
  return json + u"\"end\":true}"_qs;
}

// A long Hebrew Markdown paragraph with links.
QString MarkdownParagraph(int length) {
  QString text;
  for (int i = 0; text.size() < length; ++i)
    text +=
        u"\u05D6\u05D5\u05D4\u05D9 \u05E4\u05E1\u05E7\u05D4 \u05E2\u05DD [\u05E7\u05D9\u05E9\u05D5\u05E8 "
        u"%1](https://example.com/page/%1) \u05D5\u05E2\u05D5\u05D3 \u05DE\u05D9\u05DC\u05D9\u05DD. "_qs.arg(i);
  return text;
}

// Rows are cut into pieces of this length while it lives (short ones too).
struct PieceLength {
  explicit PieceLength(qint64 most) { DerizeVizo::BidiPieces::SetLengthForTesting(most); }
  ~PieceLength() { DerizeVizo::BidiPieces::SetLengthForTesting(0); }
  PieceLength(const PieceLength&) = delete;
  PieceLength& operator=(const PieceLength&) = delete;
};

class RightToLeftRows : public EditorHarness {
 protected:
  QFont Font() { return QFont(editor->EditorFont(), &surface); }
  double TabWidth() { return QFontMetricsF(Font()).horizontalAdvance(QString(editor->TabWidth(), u' ')); }
  // The toolkit's layout of a whole row in the editor's font, each tab as
  // wide as the editor's tab text.
  std::unique_ptr<ToolkitRow> Whole(const QString& text) {
    return std::make_unique<ToolkitRow>(text, Font(), QList<QTextLayout::FormatRange>{}, TabWidth());
  }
  // A code editor for the language, its text highlighted.
  void CodeEditor(const QString& language, const QString& text) {
    CodeEditors::Setup(editor, language, QStringLiteral("Menlo"), 12, true, true);
    bool done = false;
    editor->Events.HighlightingComplete = [&] { done = true; };
    editor->SetText(text);
    for (int i = 0; i < 200000 && !done; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    editor->Events.HighlightingComplete = nullptr;
    Paint();
  }
  // The carets of a row that is one line (p from `from` to `to`, stepping
  // by `step`) against the toolkit's whole row, and clicks in the middle of
  // every `clickEvery`th character; the first few wrong ones are reported.
  int CompareRow(const QString& text, const ToolkitRow& whole, int step = 1, int clickEvery = 7) {
    int wrong = 0;
    const int y = static_cast<int>(CaretAt(0).second - editor->TextHeight() / 2);
    for (int p = 0; p <= text.size(); p += step) {
      if (!whole.layout.isValidCursorPosition(p)) continue;
      const double expected = std::trunc(Origin() + whole.line.cursorToX(p));
      if (std::abs(CaretAt(p).first - expected) > 1.5 && ++wrong <= 3)
        ADD_FAILURE() << "caret before " << p << " at " << CaretAt(p).first << ", not " << expected;
      const double lead = whole.line.cursorToX(p), trail = whole.line.cursorToX(p, QTextLine::Trailing);
      if (p % clickEvery != 0 || p == text.size() || std::abs(trail - lead) < 3) continue;
      const double x = std::floor(Origin() + lead + 0.5 * (trail - lead));
      const qint64 landed = editor->CharPosAtXY(static_cast<qint64>(x), y);
      const int answer = whole.line.xToCursor(x - Origin());
      // (Either side of a character that takes no room, a paragraph
      // separator, is one caret place. Where the toolkit answers a place
      // whose caret stands away from the character, after the last letter
      // of a run, the click lands on the side drawn nearer it.)
      const bool same = std::abs(whole.line.cursorToX(static_cast<int>(landed)) - whole.line.cursorToX(answer)) < 0.5;
      const bool nearer = std::abs(CaretAt(landed).first - x) + 1 < std::abs(CaretAt(answer).first - x);
      if (landed != answer && !same && !nearer && ++wrong <= 3)
        ADD_FAILURE() << "a click at " << x << " lands before " << landed << ", not " << answer;
    }
    return wrong;
  }
  // The toolkit's layout of a whole line cut into the rows the editor cut
  // it into (each row's first character in `starts`, then the line's end).
  struct CutLine {
    std::vector<qint64> starts;
    std::unique_ptr<QTextLayout> layout;
    std::vector<QTextLine> lines;
  };
  CutLine CutAsTheEditor(const QString& text) {
    CutLine cut;
    // The editor's rows: where the caret's row changes.
    cut.starts.push_back(0);
    for (qint64 p = 1; p < text.size(); ++p)
      if (CaretAt(p).second != CaretAt(p - 1).second) cut.starts.push_back(p);
    cut.starts.push_back(text.size());
    cut.layout = std::make_unique<QTextLayout>(text, Font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    // (Anywhere: the editor ends a row inside a word longer than a row.)
    option.setWrapMode(QTextOption::WrapAnywhere);
    cut.layout->setTextOption(option);
    cut.layout->setCacheEnabled(true);
    cut.layout->beginLayout();
    for (size_t r = 0; r + 1 < cut.starts.size(); ++r) {
      QTextLine line = cut.layout->createLine();
      if (!line.isValid()) {
        ADD_FAILURE() << "the toolkit's rows end before row " << r;
        break;
      }
      line.setNumColumns(static_cast<int>(cut.starts[r + 1] - cut.starts[r]));
      cut.lines.push_back(line);
    }
    cut.layout->endLayout();
    return cut;
  }
  // The toolkit keeps the blanks that end a wrapped row at the level of
  // what they follow, where the row's own order puts them at the row's
  // end, past its edge: so a place may stand as far over as those blanks
  // are wide. How far the editor's caret before p stands from the
  // toolkit's, 0 or so far over, or NaN where it is neither.
  double Over(const CutLine& cut, size_t r, qint64 p, const QString& text) {
    qint64 end = cut.starts[r + 1];
    while (end > cut.starts[r] && text[end - 1] == QLatin1Char(' ')) --end;
    const double hanging =
        std::trunc(static_cast<double>(cut.starts[r + 1] - end) * QFontMetricsF(Font()).horizontalAdvance(u' '));
    const double over = CaretAt(p).first - std::trunc(Origin() + cut.lines[r].cursorToX(static_cast<int>(p)));
    for (const double shift : {0.0, hanging, -hanging})
      if (std::abs(over - shift) <= 1.5) return shift;
    return std::nan("");
  }
  // A line set in a wrapping editor, in more than a few rows: its carets
  // against the toolkit's layout of the whole line cut into the same rows;
  // the first few wrong ones are reported.
  void ExpectWrappedRowsAsTheToolkit(const QString& text) {
    editor->SetText(text);
    Paint();
    const CutLine cut = CutAsTheEditor(text);
    EXPECT_GT(cut.lines.size(), 5u);
    int wrong = 0;
    for (size_t r = 0; r < cut.lines.size(); ++r) {
      qint64 end = cut.starts[r + 1];
      while (end > cut.starts[r] && text[end - 1] == QLatin1Char(' ')) --end;
      for (qint64 p = cut.starts[r]; p < end; ++p) {
        if (!cut.layout->isValidCursorPosition(static_cast<int>(p))) continue;
        if (std::isnan(Over(cut, r, p, text)) && ++wrong <= 3)
          ADD_FAILURE() << "row " << r << ", caret before " << p << " at " << CaretAt(p).first << ", not "
                        << std::trunc(Origin() + cut.lines[r].cursorToX(static_cast<int>(p)));
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  // Clicks a quarter of the way into each character that `clicked` picks,
  // from either of its edges, where the editor draws it (the toolkit's
  // layout of the line cut into the editor's rows, moved as far as the
  // editor's caret before it is): each lands on the side of the character
  // whose caret is drawn nearer the click (on the side clicked, unless
  // that caret stands elsewhere). The first few wrong ones are reported.
  int ClickQuarters(const QString& text, const std::function<bool(qint64)>& clicked) {
    const CutLine cut = CutAsTheEditor(text);
    int wrong = 0;
    for (size_t r = 0; r < cut.lines.size(); ++r) {
      const QTextLine& line = cut.lines[r];
      const int y = static_cast<int>(CaretAt(cut.starts[r]).second - editor->TextHeight() / 2);
      for (qint64 p = cut.starts[r]; p + 1 < cut.starts[r + 1]; ++p) {
        if (!clicked(p) || !cut.layout->isValidCursorPosition(static_cast<int>(p))) continue;
        const qint64 next = cut.layout->nextCursorPosition(static_cast<int>(p));
        const double lead = line.cursorToX(static_cast<int>(p)),
                     trail = line.cursorToX(static_cast<int>(p), QTextLine::Trailing);
        const double over = Over(cut, r, p, text);
        if (std::abs(trail - lead) < 4 || std::isnan(over)) continue;
        for (const double quarter : {0.25, 0.75}) {
          const double x = std::floor(Origin() + over + lead + quarter * (trail - lead));
          const qint64 side = quarter < 0.5 ? p : next, other = quarter < 0.5 ? next : p;
          const qint64 expected =
              std::abs(CaretAt(other).first - x) + 1 < std::abs(CaretAt(side).first - x) ? other : side;
          const qint64 landed = editor->CharPosAtXY(static_cast<qint64>(x), y);
          if (landed != expected && ++wrong <= 3)
            ADD_FAILURE() << "a click " << quarter << " into the character at " << p << " (" << x << ") lands before "
                          << landed << " (" << CaretAt(landed).first << "), not " << expected << " ("
                          << CaretAt(expected).first << ")";
        }
      }
    }
    return wrong;
  }
  QImage surface{8, 8, QImage::Format_ARGB32};
};

}  // namespace

// Long rows of everyday mixed text, which minified API responses and SQL
// dumps reach, read, place carets and answer clicks as one layout of the
// whole row: however the row is cut, tuples, keys and links stand in
// their order. In a plain area and in a code editor of the row's language.
TEST_F(RightToLeftRows, LongEverydayRowsReadAsOneLayoutOfThem) {
  struct Case {
    const char* name;
    QString text;
    const char* language;
  };
  const Case cases[] = {
      {"sql values", SqlValues(5040), "sql"},
      {"minified json", MinifiedJson(7000), "json"},
      {"markdown paragraph", MarkdownParagraph(6000), "markdown"},
      {"a url in an isolate",
       u"\u05E8\u05D0\u05D5 \u2067"_qs + u"https://example.com/"_qs + Repeated(u"abc/"_qs, 2500) +
           u"\u2069 \u05DB\u05D0\u05DF"_qs,
       "markdown"},
  };
  for (const bool code : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (code ? ", code editor" : ", plain"));
      if (code) {
        CodeEditor(QString::fromLatin1(c.language), c.text);
      } else {
        editor->SetText(c.text);
        Paint();
      }
      const auto whole = Whole(c.text);
      EXPECT_EQ(CompareRow(c.text, *whole), 0);
    }
  }
}

// A tab before a number in right-to-left text is as wide as its tab text,
// however far along the row it stands: in a plain area, in code editors (a
// Markdown one with a tab of one space) and in a wrapping area, where each
// row holds whole cells.
TEST_F(RightToLeftRows, ATabBeforeANumberIsAsWideAsItsTabText) {
  const QString cells = u"\u05E9\u05DD\t12 \u05E9\u05E7\u05DC\tx "_qs;
  const QString text = Repeated(cells, 200);
  for (const char* area : {"plain", "code", "markdown"}) {
    SCOPED_TRACE(area);
    if (std::string(area) == "plain") {
      editor->SetText(text);
      Paint();
    } else {
      CodeEditor(QString::fromLatin1(area == std::string("code") ? "sql" : "markdown"), text);
      if (std::string(area) == "markdown") editor->SetTabWidth(1);
      Paint();
    }
    EXPECT_EQ(CompareRow(text, *Whole(text), 1, 3), 0);
  }
  // Wrapped: rows of whole cells, each against the toolkit's layout of it.
  editor->SetWrapLines(true);
  editor->SetText(Repeated(cells, cells.size() * 40));
  Paint();
  int wrong = 0, rows = 0;
  for (qint64 start = 0, p = 1; p <= editor->TextLength(); ++p) {
    if (p < editor->TextLength() && CaretAt(p).second == CaretAt(start).second) continue;
    ++rows;
    const QString row = editor->Text().mid(start, p - start);
    const auto whole = Whole(row);
    for (qint64 k = start; k < p; ++k)
      if (std::abs(CaretAt(k).first - std::trunc(Origin() + whole->line.cursorToX(static_cast<int>(k - start)))) >
              1.5 &&
          ++wrong <= 3)
        ADD_FAILURE() << "caret before " << k << " at " << CaretAt(k).first;
    start = p;
  }
  EXPECT_GT(rows, 3);
  EXPECT_EQ(wrong, 0);
}

// A selection over a right-to-left row of tabbed cells fills its tabs as
// the toolkit's selection of the row does, in a plain, a code and a
// wrapping area; one that starts at an isolate's opening character fills
// nothing where that character stands.
TEST_F(RightToLeftRows, ASelectionFillsItsTabs) {
  struct Case {
    const char* name;
    QString text;
    int from, to;
  };
  const Case cases[] = {
      {"tabbed cells",
       u"\u05E9\u05DD\t12 \u05E9\u05E7\u05DC\tx \u05E9\u05DD\t345 \u05D9\u05D7\t\u05E1\u05D4\"\u05DB"_qs, 0, 24},
      {"from an isolate's opening", u"ab \u2067\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD\u2069 cd"_qs, 3, 16},
  };
  for (const char* area : {"plain", "code", "wrapping"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(area) + ", " + c.name);
      if (std::string(area) == "code") {
        CodeEditor(QStringLiteral("sql"), c.text);
      } else {
        editor->SetWrapLines(std::string(area) == "wrapping");
        editor->SetText(c.text);
      }
      Select(c.from, c.to - c.from);
      const QImage image = Paint();
      const auto whole = Whole(c.text);
      const QImage reference = whole->Selected(image.width(), Origin(), c.from, c.to);
      const int top = static_cast<int>(CaretAt(0).second - editor->TextHeight()) + 1;
      int first = 0;
      while (first < reference.width() && reference.pixelColor(first, 1) != QColor(Qt::red)) ++first;
      const QColor fill = image.pixelColor(first + 1, top);
      ASSERT_NE(fill, image.pixelColor(image.width() - 5, top));
      int differing = 0, filled = 0;
      for (int column = editor->LineNumberOffset() + 1; column < image.width() - 1; ++column) {
        const bool expected = reference.pixelColor(column, 1) == QColor(Qt::red);
        const bool is = image.pixelColor(column, top) == fill || image.pixelColor(column, top - 1) == fill;
        filled += is;
        // (A column on the edge of a span may go either way.)
        if (expected != is && reference.pixelColor(column - 1, 1) == reference.pixelColor(column + 1, 1) &&
            ++differing <= 3)
          ADD_FAILURE() << "column " << column << (expected ? " not filled" : " filled");
      }
      EXPECT_GT(filled, 40);
    }
  }
}

// Wrapped rows of a line go on inside the isolates opened on the rows
// before them, as one layout of the whole line cut into the same rows:
// Latin in a left-to-right isolate inside a Hebrew paragraph, and an
// isolate whose direction its first letter gives, closed rows later.
TEST_F(RightToLeftRows, WrappedRowsCarryTheIsolatesOpenAtTheirStart) {
  const QString hebrew = Repeated(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D0\u05D7\u05EA "_qs, 300);
  const QString latin = Repeated(u"lorem ipsum dolor sit amet "_qs, 400);
  const QString texts[] = {
      hebrew + u"\u2066"_qs + latin + u"\u2069 "_qs + hebrew,
      u"abc \u2068"_qs + hebrew + u" "_qs + latin + u"\u2069 def "_qs + latin.left(200),
  };
  editor->SetWrapLines(true);
  for (const int width : {420, 900}) {
    window->resize(width, 400);
    QApplication::processEvents();
    for (const QString& text : texts) {
      SCOPED_TRACE(std::to_string(width) + ", " + text.left(8).toStdString());
      ExpectWrappedRowsAsTheToolkit(text);
    }
  }
}

// Inside a right-to-left word every caret place stands within the word,
// one step from the next no longer than the character between them
// measures alone, however the run ends: a run that holds an emoji (with a
// skin tone, or a family joined by joiners) or a lam-alef or another
// ligature, followed by a blank, Latin, digits or punctuation. In every
// kind of editor.
TEST_F(RightToLeftRows, CaretsInsideAWordStandBesideEachOther) {
  const QString runs[] = {
      u"\u05E9\u05DC\u05D5\u05DD \U0001F600 \u05E1\u05D5\u05E3"_qs,
      u"\u05EA\u05D5\u05D3\u05D4 \u05E8\u05D1\u05D4 \U0001F44D\U0001F3FD \u05E0\u05EA\u05E8\u05D0\u05D4 "
      u"\u05DE\u05D7\u05E8"_qs,
      u"\u05D0\u05D1\u05D0 \U0001F468\u200D\U0001F469\u200D\U0001F467 \u05D1\u05D1\u05D9\u05EA"_qs,
      u"\u0645\u0631\u062D\u0628\u0627 \U0001F600 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"_qs,
      u"\u0644\u0627 \u0625\u0644\u0647 \u0625\u0644\u0627 \u0627\u0644\u0644\u0647"_qs,
      u"\u0633\u0644\u0627\u0645 \U0001F339 \u0639\u0644\u064A\u0643\u0645"_qs,
      u"\u0644\u0623\u0646 \u0627\u0644\u0622\u0646 \u0644\u0625\u064A\u0631\u0627\u0646"_qs,
  };
  const QString neutrals[] = {u" "_qs, u" ok"_qs, u" 123 "_qs, u", ok"_qs, u"!"_qs};
  for (const char* kind : {"plain", "wrapping", "json", "markdown"}) {
    for (const QString& run : runs) {
      for (const QString& neutral : neutrals) {
        const QString text = run + neutral;
        SCOPED_TRACE(std::string(kind) + ": " + text.toStdString());
        editor->SetWrapLines(std::string(kind) == "wrapping");
        if (std::string(kind) == "json" || std::string(kind) == "markdown")
          CodeEditor(QString::fromLatin1(kind), text);
        else
          editor->SetText(text);
        Paint();
        const QFontMetricsF metrics(Font());
        // Each word of the run, by its code points (the editor's offsets).
        const std::u32string chars = text.toStdU32String();
        const size_t runEnd = run.toStdU32String().size();
        for (size_t from = 0; from < runEnd;) {
          size_t to = from;
          while (to < runEnd && chars[to] != U' ') ++to;
          // Its caret places, a cluster apart, and what each cluster measures.
          const QString word = QString::fromStdU32String(chars.substr(from, to - from));
          QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, word);
          std::vector<qint64> places;
          std::vector<double> widths;
          for (qsizetype u = 0, next = 0; u < word.size(); u = next) {
            clusters.setPosition(u);
            next = clusters.toNextBoundary();
            places.push_back(static_cast<qint64>(from + word.left(u).toStdU32String().size()));
            widths.push_back(metrics.horizontalAdvance(word.mid(u, next - u)));
          }
          places.push_back(static_cast<qint64>(to));
          // (The place after the word may stand elsewhere: before a blank
          // that ends the row, at the run's far end.)
          const double right = CaretAt(places.front()).first, left = right - metrics.horizontalAdvance(word);
          for (size_t k = 0; k + 1 < places.size(); ++k) {
            const double x = CaretAt(places[k]).first;
            EXPECT_TRUE(x <= right + 1 && x >= left - 1.5) << "caret before " << places[k] << " at " << x;
            if (k + 2 == places.size()) break;
            const double next = CaretAt(places[k + 1]).first;
            EXPECT_LE(next, x + 1) << "caret before " << places[k + 1];
            EXPECT_LE(x - next, widths[k] + 1.5) << "caret before " << places[k + 1] << " at " << next;
          }
          from = to + 1;
        }
      }
    }
  }
}

// The Arabic letter mark inside a word keeps its letters joined, as the
// toolkit draws the row (where marks of either direction cut a word in
// two, they do so there too): the row's ink falls apart in as many places
// as the toolkit's drawing of it, in every kind of editor.
TEST_F(RightToLeftRows, TheArabicLetterMarkKeepsAWordJoined) {
  const QString words =
      u"\u0628\u0628\u061C\u0628\u0628 \u0644\u0633\u061C\u0645 \u0628\u061C\u061C\u0628\u0647 "
      u"\u0645\u0646\u200F\u0646 \u0643\u062A\u200E\u0628 \u061C\u0628\u0628\u061C"_qs;
  for (const char* kind : {"plain", "wrapping", "json", "markdown"}) {
    SCOPED_TRACE(kind);
    const std::string k = kind;
    const QString text = k == "json" ? u"{\""_qs + words + u"\": 1}"_qs : words;
    editor->SetWrapLines(k == "wrapping");
    if (k == "json" || k == "markdown") {
      CodeEditor(QString::fromLatin1(kind), text);
    } else {
      editor->SetBackColor(DerizeVizo::RGB(255, 255, 255));
      editor->SetTextColor(DerizeVizo::RGB(0, 0, 0));
      editor->SetText(text);
    }
    // (No caret among the ink.)
    editor->clearFocus();
    const QImage image = Paint();
    const int bottom = static_cast<int>(CaretAt(0).second), top = bottom - static_cast<int>(editor->TextHeight());
    ASSERT_EQ(CaretAt(text.size()).second, CaretAt(0).second);
    const auto whole = Whole(text);
    // (Right of the gutter's edge.)
    const int left = static_cast<int>(std::floor(Origin())) + 1;
    const int right = static_cast<int>(std::ceil(Origin() + whole->line.naturalTextWidth())) + 2;
    ASSERT_LT(right + 4, image.width());
    const QImage drawn = whole->Drawn(image.width(), Origin());
    // The stretches of columns that hold ink, left to right.
    const auto stretches = [&](const QImage& picture, int from, int to) {
      const QColor paper = picture.pixelColor(right + 2, (from + to) / 2);
      const auto inked = [&](int x) {
        for (int y = from; y < to; ++y) {
          const QColor c = picture.pixelColor(x, y);
          if (std::abs(c.red() - paper.red()) + std::abs(c.green() - paper.green()) +
                  std::abs(c.blue() - paper.blue()) + std::abs(c.alpha() - paper.alpha()) >
              60)
            return true;
        }
        return false;
      };
      int count = inked(left);
      for (int x = left + 1; x < right; ++x) count += inked(x) && !inked(x - 1);
      return count;
    };
    // (The view's frame may take the top line of pixels.)
    EXPECT_EQ(stretches(image, top + 1, bottom), stretches(drawn, 0, 30));
  }
}

// A paragraph separator inside a row starts the levels afresh, as the
// toolkit reads the row: nothing before it gives the numbers after it their
// direction, and an override left open before it forces what follows it
// left to right. In rows with a tab, longer than a piece, and wrapped, in a
// plain area and a code editor.
TEST_F(RightToLeftRows, AParagraphSeparatorStartsTheLevelsAfresh) {
  const QString unit = u"\u05D0\u2029 12 34 x "_qs;
  const QString overridden = u"\u202E12 ab\u2029 34 \u05D0\u05D1 x\u202C \u05D2 \u202B\u05D3 5\u2029 y "_qs;
  for (const QString& text : {u"\u05D0\u2029 12 34\tx"_qs, Repeated(unit, 2100), u"\u202Ea\u2029 \u05D0"_qs,
                              u"\u202E12\u2029 34 \u05D0\t"_qs, Repeated(overridden, 2100)}) {
    for (const bool code : {false, true}) {
      SCOPED_TRACE(std::to_string(text.size()) + (code ? ", code editor" : ", plain"));
      if (code) {
        CodeEditor(QStringLiteral("sql"), text);
      } else {
        editor->SetText(text);
        Paint();
      }
      EXPECT_EQ(CompareRow(text, *Whole(text), 1, 3), 0);
    }
  }
  editor->SetWrapLines(true);
  ExpectWrappedRowsAsTheToolkit(Repeated(unit, 600));
  ExpectWrappedRowsAsTheToolkit(Repeated(overridden, 900));
}

// A click a quarter of the way into a character, from either edge, lands
// on the nearer side of it as it is drawn: in a run of Latin under a
// right-to-left override and in a Hebrew paragraph, wrapped (where the
// blank that ends each row stands at its other end) and not, and in lines
// of records with Arabic values, numbers and percentages, short and longer
// than a piece, in the code editor of their language.
TEST_F(RightToLeftRows, AClickLandsOnTheNearerSideOfItsCharacter) {
  const QString overridden = u"abc \u202E"_qs + Repeated(u"lorem ipsum dolor sit amet "_qs, 600) + u"\u202C def"_qs;
  const QString hebrew = Repeated(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D0\u05D7\u05EA "_qs, 600);
  QString records, latinRecords;
  for (int i = 0; records.size() < 2600; ++i) {
    records +=
        u"%1,\u0645\u062D\u0645\u062F \u0639\u0644\u064A,%2%,\u0627\u0644\u0642\u0627\u0647\u0631\u0629;"_qs.arg(i).arg(
            40 + i % 60);
    latinRecords += u"%1,\u0623\u062D\u0645\u062F,%2%,ok "_qs.arg(i).arg(40 + i % 60);
  }
  struct Case {
    const char* name;
    QString text;
    const char* area;  // "plain", "wrapping", or a code editor's language
  };
  const Case cases[] = {
      {"an override", overridden, "plain"},
      {"a wrapped override", overridden, "wrapping"},
      {"a short override ending the line", u"abc \u202Elorem ip "_qs, "plain"},
      {"a wrapped hebrew paragraph", hebrew, "wrapping"},
      {"a short hebrew row ending the line", u"abc \u05E9\u05DC\u05D5\u05DD "_qs, "plain"},
      {"records", records.left(200), "sql"},
      {"records longer than a piece", records, "sql"},
      {"records ending in latin, longer than a piece", latinRecords, "sql"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string area = c.area;
    editor->SetWrapLines(area == "wrapping");
    if (area == "plain" || area == "wrapping") {
      editor->SetText(c.text);
      Paint();
    } else {
      CodeEditor(QString::fromLatin1(c.area), c.text);
    }
    // Every seventh character, every sign, and each row's last letters.
    const auto clicked = [&](qint64 p) {
      return p % 7 == 0 || c.text[p].isPunct() || c.text[p] == u'%' || c.text.mid(p + 1, 1) == u" "_qs;
    };
    EXPECT_EQ(ClickQuarters(c.text, clicked), 0);
  }
}

// A row is never cut into pieces between letters the font draws as one
// glyph (a lam and the alef after it): the carets after the pair stand
// where the toolkit's layout of the line (cut into the editor's rows)
// puts them, in every kind of editor, at the short piece lengths that cut
// there and at the usual one. (In a right-to-left run that holds the pair,
// and beside marks of direction, the toolkit's own carets stand apart from
// what it draws: there each caret stands inside its row. The code editors
// are those that only colour these rows: Markdown would set the text
// between the asterisks in italics.)
TEST_F(RightToLeftRows, NoPieceIsCutInsideALigature) {
  struct Case {
    const char* name;
    std::u32string chars;
    const char* font;
    qint64 most;
  };
  const Case cases[] = {
      {"a lam-alef after an arabic letter mark",
       U"\u200F\u061C\u200F\u0627\u0644\u0627*\"\u061C\u0644\u0623*\u2069$\u061Co\u200Fbo\u0662/", "System", 10},
      {"a lam-alef among brackets", U"\u061C\u200F\u0627\u0644\u0627(\"\u061C\u0644\u0623(*$\u061C.n\"o/", "Menlo", 9},
      {"a lam-alef after a piece's length of joined letters", std::u32string(2047, U'\u0628') + U"\u0644\u0627*\u061C",
       "Menlo", DerizeVizo::BidiPieces::kPiece},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromStdU32String(c.chars);
    const std::vector<bool> loose = LooseCarets(c.chars);
    std::vector<qint64> lengths{c.most};
    if (c.most != DerizeVizo::BidiPieces::kPiece) lengths.push_back(DerizeVizo::BidiPieces::kPiece);
    for (const qint64 most : lengths) {
      const PieceLength length(most);
      for (const char* kind : {"plain", "wrapping", "json", "sql"}) {
        SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(most) + ", " + kind);
        ShowAs(kind, text, QString::fromLatin1(c.font));
        const CutLine cut = CutAsTheEditor(text);
        ASSERT_EQ(cut.lines.size() + 1, cut.starts.size());
        int wrong = 0;
        for (size_t r = 0; r < cut.lines.size(); ++r) {
          const QTextLine& line = cut.lines[r];
          const qint64 end = r + 2 == cut.starts.size() ? cut.starts[r + 1] : cut.starts[r + 1] - 1;
          for (qint64 p = cut.starts[r]; p <= end; ++p) {
            if (!cut.layout->isValidCursorPosition(static_cast<int>(p))) continue;
            const double caret = CaretAt(p).first;
            const double left = Origin() + line.x(),
                         expected = std::trunc(Origin() + line.cursorToX(static_cast<int>(p)));
            const bool apart = loose[static_cast<size_t>(p)];
            if (apart ? caret < left - 1.5 || caret > left + line.horizontalAdvance() + 1.5
                      : std::abs(caret - expected) > 1.5)
              if (++wrong <= 3)
                ADD_FAILURE() << "row " << r << ", caret before " << p << " at " << caret << ", not " << expected;
          }
        }
        EXPECT_EQ(wrong, 0);
      }
    }
  }
}
