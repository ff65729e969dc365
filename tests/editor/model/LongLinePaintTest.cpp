// A long line painted again from the same place starts at the first word
// that was not left of the view. Whatever happened to the line in between,
// it must paint, and measure its words, exactly as a line painted afresh.

#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/LineManager.h"
#include "editor/model/MessageCentre.h"
#include "editor/model/PreparedText.h"
#include "editor/model/TextLine.h"
#include "tests/editor/model/FakeEditor.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

using namespace DerizeVizo;

namespace {

struct Painted {
  QImage image;
  qint64 width;
  std::vector<double> wordWidths;
};

// Paints the line once on a fresh picture, scrolled so that most words lie
// left of it.
Painted Paint(TextLine& line, const GapBuffer& buffer, const QString& font, bool invisibles, bool leadingBlanks,
              double x = -4000) {
  Painted out{QImage(500, 40, QImage::Format_ARGB32), 0, {}};
  out.image.fill(Qt::white);
  {
    QPainter painter(&out.image);
    Graphics g(painter, 500, 40);
    g.SetFont(font, 12, false, false, false);
    line.Paint(buffer, g, x, 20,
               {.textColor = 0x00202020u,
                .showInvisible = invisibles,
                .invisibleColor = 0x00808080u,
                .drawLeadingBlanks = leadingBlanks});
  }
  out.width = line.TotalWidth();
  for (const auto& w : line.Words()) out.wordWidths.push_back(w->Width);
  return out;
}

// A JSON array of about 6,000 characters on one line, with escaped quotes
// inside strings, so that edits can open and close strings far from the view.
QString JsonArrayLine() {
  QString text = QStringLiteral("[");
  for (int i = 0; text.size() < 6000; ++i)
    text += QStringLiteral("{\"id\":%1,\"name\":\"n \\\"%1\\\"\",\"ok\":true,\"v\":[1.5,null]},").arg(i);
  text += QStringLiteral("{}]");
  return text;
}

// Two paints of a line kept across changes must each give what the same
// text painted afresh gives: picture, line width and every word's width.
template <typename Label>
void ExpectBothLikeFresh(const Painted& first, const Painted& second, const Painted& expected, const Label& label) {
  for (const Painted* p : {&first, &second}) {
    EXPECT_TRUE(p->image == expected.image) << label;
    EXPECT_EQ(p->width, expected.width) << label;
    EXPECT_EQ(p->wordWidths, expected.wordWidths) << label;
  }
}

// Where the caret at `at` of an editor's first line stands, in Menlo 12.
double CaretX(DerizeVizo::Testing::FakeEditor& e, qint64 at) {
  QImage image(8, 8, QImage::Format_ARGB32);
  QPainter painter(&image);
  Graphics g(painter, 500, 40);
  g.SetFont(QStringLiteral("Menlo"), 12, false, false, false);
  return e.lines->GetLine(0)->ExactTextWidth(*e.buffer, g, false, at);
}

}  // namespace

TEST(LongLinePainting, PaintingAgainAfterAChangeGivesWhatAFreshLineGives) {
  GapBuffer buffer;
  QString text = QStringLiteral("  ");
  for (int i = 0; i < 400; ++i) text += QStringLiteral("w%1\t\u00E9t\u00E9 ab ").arg(i);
  buffer.SetText(text);
  const auto made = [&](qint64 tabWidth) {
    auto line = MakeTextLine(0, buffer.Length(), 0, tabWidth, 0, -1);
    line->ParseLine(buffer, 0);
    return line;
  };
  struct Case {
    const char* name;
    std::function<void(TextLine&)> between;
    QString font = QStringLiteral("Menlo");
    bool invisibles = false;
    bool leadingBlanks = true;
    qint64 tabWidth = 4;
    double x = -4000;  // where the line is painted again
  };
  const Case cases[] = {
      {"nothing", [](TextLine&) {}},
      {"painted in another font", [&](TextLine& l) { Paint(l, buffer, QStringLiteral("System"), false, true); }},
      {"measured in another font",
       [&](TextLine& l) {
         QImage image(10, 10, QImage::Format_ARGB32);
         QPainter painter(&image);
         Graphics g(painter, 10, 10);
         g.SetFont(QStringLiteral("System"), 12, false, false, false);
         l.TextWidth(buffer, g, false, buffer.Length() - 3);
       }},
      {"a new tab width", [](TextLine& l) { l.SetTabWidth(8); }, QStringLiteral("Menlo"), false, true, 8},
      {"painted from elsewhere", [&](TextLine& l) { Paint(l, buffer, QStringLiteral("Menlo"), false, true, -2500); }},
      {"scrolled left", [](TextLine&) {}, QStringLiteral("Menlo"), false, true, 4, -1500},
      {"scrolled right", [](TextLine&) {}, QStringLiteral("Menlo"), false, true, 4, -6000},
      {"invisibles shown", [](TextLine&) {}, QStringLiteral("Menlo"), true},
      {"leading blanks left out", [](TextLine&) {}, QStringLiteral("Menlo"), false, false},
  };
  // (Something is painted at all.)
  {
    const auto line = made(4);
    EXPECT_FALSE(Paint(*line, buffer, QStringLiteral("Menlo"), false, true).image ==
                 Paint(*line, buffer, QStringLiteral("Menlo"), false, true, -8000).image);
  }
  for (const Case& c : cases) {
    const auto line = made(4);
    Paint(*line, buffer, QStringLiteral("Menlo"), false, true);
    c.between(*line);
    const Painted again = Paint(*line, buffer, c.font, c.invisibles, c.leadingBlanks, c.x);
    const Painted twice = Paint(*line, buffer, c.font, c.invisibles, c.leadingBlanks, c.x);
    // The same line painted the same way first, without what came between
    // (each of those changes makes painting measure every word again).
    const auto fresh = made(c.tabWidth);
    Paint(*fresh, buffer, QStringLiteral("Menlo"), false, true);
    const Painted expected = Paint(*fresh, buffer, c.font, c.invisibles, c.leadingBlanks, c.x);
    ExpectBothLikeFresh(again, twice, expected, c.name);
  }
}

// Typing into a long highlighted line keeps what painting added up of the
// words after the edit, moved with them. Painted after each edit, before,
// inside or after the part in view, the line must look and measure as the
// same text highlighted and painted afresh.
TEST(LongLinePainting, EditsOfAHighlightedLineGiveWhatAFreshLineGives) {
  using DerizeVizo::Testing::FakeEditor;
  const QString text = JsonArrayLine();
  FakeEditor editor;
  const auto definition = DerizeVizo::Testing::LoadBuiltIn(&editor, QStringLiteral("json"));
  ASSERT_TRUE(definition);
  const auto paint = [&](FakeEditor& e, double x) {
    const TextLinePtr line = e.lines->GetLine(0);
    line->Highlight(definition.get(), *e.buffer, nullptr, 0x00202020u, true);
    return Paint(*line, *e.buffer, QStringLiteral("Menlo"), false, true, x);
  };
  editor.SetText(text);
  paint(editor, -4000);
  paint(editor, -4000);
  struct Edit {
    qint64 at, removed;
    QString typed;
    double x = -4000;  // the part in view starts some 550 characters in
  };
  const Edit edits[] = {
      {580, 0, QStringLiteral("7")},   {580, 1, {}},   // in view
      {5000, 0, QStringLiteral("\"")}, {5000, 1, {}},  // right of it
      {100, 0, QStringLiteral("x")},   {100, 1, {}},   // left of it
      {581, 0, QStringLiteral("ab")},  {300, 2, {}},  {600, 0, QStringLiteral(",")}, {590, 1, {}, -3000},
      {4000, 0, QStringLiteral("1")},
  };
  // And along the view's left edge, where a token made again may start left
  // of the view.
  std::vector<Edit> all(std::begin(edits), std::end(edits));
  for (qint64 at = 530; at < 580; at += 3) {
    all.push_back({at, 0, QStringLiteral("z")});
    all.push_back({at, 1, {}});
  }
  for (const Edit& e : all) {
    editor.PrivateReplace(e.at, e.removed, e.typed, true, -1, false, false, true);
    const Painted got = paint(editor, e.x);
    const Painted again = paint(editor, e.x);
    FakeEditor fresh;
    fresh.SetText(editor.buffer->GetText(0, editor.buffer->Length()));
    paint(fresh, -4000);
    const Painted expected = paint(fresh, e.x);
    ExpectBothLikeFresh(got, again, expected, e.at);
  }
  while (MessageCentre::Queue() && MessageCentre::Queue()->Count() > 0) MessageCentre::Queue()->Action();
}

// A long line without highlighting keeps its plain words across edits: the
// words the edit left alone are taken over with their widths, the rest split
// again. Painted after each edit (one at a time, or several before a paint),
// the line must look and measure as the same text split and painted afresh,
// its words the same runs with the same widths, and carets the same places.
TEST(LongLinePainting, EditsOfAPlainLineGiveWhatAFreshLineGives) {
  using DerizeVizo::Testing::FakeEditor;
  QString text;
  for (int i = 0; text.size() < 70000; ++i)
    text += QStringLiteral("w%1 \u00E9t\u00E9\tab  \u05E9\u05DC\u05D5\u05DD x ").arg(i);
  text += QStringLiteral("end");
  const auto paint = [](FakeEditor& e, double x) {
    const TextLinePtr line = e.lines->GetLine(0);
    return Paint(*line, *e.buffer, QStringLiteral("Menlo"), false, true, x);
  };
  const auto runs = [](const TextLine& line) {
    std::vector<std::tuple<qint64, qint64, int, float>> out;
    for (const auto& w : line.Words()) out.emplace_back(w->Offset(), w->Length(), w->Type, w->Width);
    return out;
  };
  FakeEditor editor;
  editor.SetText(text);
  paint(editor, -4000);
  const TextSegment* untouched = editor.lines->GetLine(0)->WordHolding(10000).get();
  struct Edit {
    qint64 at, removed;
    QString typed;
    double x = -4000;
  };
  const qint64 end = text.size();
  const std::vector<std::vector<Edit>> edits = {
      {{end, 0, QStringLiteral("x")}},                                               // onto the last word
      {{end, 1, {}}},                                                                // off it again
      {{end, 0, QStringLiteral(" ")}, {end + 1, 0, QStringLiteral("y")}},            // a new word
      {{end - 3, 3, {}}},                                                            // the last words joined
      {{500, 0, QStringLiteral("q")}},                                               // inside a word in view
      {{503, 0, QStringLiteral(" ")}},                                               // a word split
      {{503, 1, {}}},                                                                // and joined again
      {{4, 1, {}}, {2, 0, QStringLiteral("\t")}, {60000, 0, QStringLiteral("zz")}},  // several before a paint
      {{0, 0, QStringLiteral("a")}, {0, 1, {}}},                                     // at the start
      {{30000, 0, QStringLiteral("\u05D0")}, {30000, 0, QStringLiteral(" ")}},       // right to left
  };
  for (const auto& group : edits) {
    for (const Edit& e : group) editor.PrivateReplace(e.at, e.removed, e.typed, true, -1, false, false, true);
    const qint64 at = group.front().at;
    const Painted got = paint(editor, group.front().x);
    const Painted again = paint(editor, group.front().x);
    FakeEditor fresh;
    fresh.SetText(editor.buffer->GetText(0, editor.buffer->Length()));
    paint(fresh, -4000);
    const Painted expected = paint(fresh, group.front().x);
    ExpectBothLikeFresh(got, again, expected, at);
    EXPECT_EQ(runs(*editor.lines->GetLine(0)), runs(*fresh.lines->GetLine(0))) << at;
    for (const qint64 place : {qint64{0}, at / 2, at, at + 1, editor.buffer->Length() - 1, editor.buffer->Length()})
      EXPECT_EQ(CaretX(editor, place), CaretX(fresh, place)) << at << ", caret at " << place;
    // The highlighter's pass over a line it has no definition for leaves its
    // words as they are.
    const TextLinePtr line = editor.lines->GetLine(0);
    const TextSegment* before = line->Words().back().get();
    line->Highlight(nullptr, *editor.buffer, nullptr, 0x00202020u, true);
    EXPECT_EQ(line->Words().back().get(), before) << at;
  }
  // A word no edit touched was taken over, not made again.
  const auto& words = editor.lines->GetLine(0)->Words();
  EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const TextSegmentPtr& w) { return w.get() == untouched; }));
}

// A line of one long right-to-left word (no blank in 70,000 characters),
// measured in part from places kept inside it: after edits at its end, in
// its middle and at its start (a blank typed into it and taken out again),
// it paints, and places carets, as the same text painted afresh.
TEST(LongLinePainting, EditsOfALongWordGiveWhatAFreshLineGives) {
  using DerizeVizo::Testing::FakeEditor;
  QString text;
  while (text.size() < 70000) text += u"\u05E9\u05DC\u05D5\u05DD\u0645\u0631\u062D\u0628\u0627"_qs;
  const auto paint = [](FakeEditor& e, double x) {
    return Paint(*e.lines->GetLine(0), *e.buffer, QStringLiteral("Menlo"), false, true, x);
  };
  FakeEditor editor;
  editor.SetText(text);
  paint(editor, -4000);
  const qint64 end = text.size();
  struct Edit {
    qint64 at, removed;
    QString typed;
  };
  const Edit edits[] = {
      {end, 0, u"\u05D0"_qs}, {end, 1, {}},   {end - 5, 2, {}},     {35000, 0, u"\u05D1"_qs},
      {35000, 0, u" "_qs},    {35000, 1, {}}, {0, 0, u"\u0645"_qs},
  };
  for (const Edit& e : edits) {
    editor.PrivateReplace(e.at, e.removed, e.typed, true, -1, false, false, true);
    const qint64 length = editor.buffer->Length();
    FakeEditor fresh;
    fresh.SetText(editor.buffer->GetText(0, length));
    for (const double x : {-4000.0, -200.0, -(static_cast<double>(paint(fresh, 0).width) - 300)}) {
      const Painted got = paint(editor, x);
      const Painted again = paint(editor, x);
      ExpectBothLikeFresh(got, again, paint(fresh, x), e.at);
    }
    for (const qint64 place : {qint64{1}, e.at / 2, e.at - 1, e.at, e.at + 1, length - 4100, length - 1, length})
      EXPECT_EQ(CaretX(editor, place), CaretX(fresh, place)) << e.at << ", caret at " << place;
  }
}

// A view scrolled past the end of a long line shows none of it: the paints
// after edits near its end and far before it must still give what a fresh
// line gives (width, every word's width, and the picture of the empty view).
TEST(LongLinePainting, AViewPastTheLineEndAfterEditsGivesWhatAFreshLineGives) {
  using DerizeVizo::Testing::FakeEditor;
  const QString text = JsonArrayLine();
  FakeEditor editor;
  const auto definition = DerizeVizo::Testing::LoadBuiltIn(&editor, QStringLiteral("json"));
  ASSERT_TRUE(definition);
  const auto paint = [&](FakeEditor& e, double x) {
    const TextLinePtr line = e.lines->GetLine(0);
    line->Highlight(definition.get(), *e.buffer, nullptr, 0x00202020u, true);
    return Paint(*line, *e.buffer, QStringLiteral("Menlo"), false, true, x);
  };
  editor.SetText(text);
  const double past = -(paint(editor, 0).width + 40);
  paint(editor, past);
  struct Edit {
    qint64 at, removed;
    QString typed;
  };
  const qint64 end = text.size();
  const Edit edits[] = {
      {end - 1, 0, QStringLiteral("x")}, {end - 1, 1, {}},  // before the closing bracket
      {end, 0, QStringLiteral("]]")},    {end, 2, {}},      // after it
      {3000, 0, QStringLiteral("\"")},   {3000, 1, {}},     // far before
      {10, 0, QStringLiteral("7")},      {10, 1, {}},
  };
  for (const Edit& e : edits) {
    editor.PrivateReplace(e.at, e.removed, e.typed, true, -1, false, false, true);
    const Painted got = paint(editor, past);
    const Painted again = paint(editor, past);
    FakeEditor fresh;
    fresh.SetText(editor.buffer->GetText(0, editor.buffer->Length()));
    const Painted expected = paint(fresh, past);
    ExpectBothLikeFresh(got, again, expected, e.at);
  }
  while (MessageCentre::Queue() && MessageCentre::Queue()->Count() > 0) MessageCentre::Queue()->Action();
}

// A line whose words were all made anew is measured (a caret), then painted,
// which measures every word for the first time: measuring afterwards keeps
// what it counted, and must give what a count made after the paint gives,
// the style it leaves on the painter included.
TEST(LongLinePainting, MeasuringAfterAPaintOfNewWordsGivesWhatAFreshCountGives) {
  using DerizeVizo::Testing::FakeEditor;
  const QString text = JsonArrayLine();
  struct Measured {
    float width;
    bool bold, italic, underline;
    bool operator==(const Measured&) const = default;
  };
  const qint64 places[] = {1, 700, 2999, 3000, 4500, 6000};
  const auto highlighted = [&](FakeEditor& e) {
    const auto definition = DerizeVizo::Testing::LoadBuiltIn(&e, QStringLiteral("json"));
    // Bold for some kinds of token, so that the style measuring leaves shows.
    e.AddStyle(QStringLiteral("jsonKey"), 0x00112233u, true);
    e.AddStyle(QStringLiteral("jsonString"), 0x00445566u, false);
    e.SetText(text);
    const TextLinePtr line = e.lines->GetLine(0);
    line->Highlight(definition.get(), *e.buffer, nullptr, 0x00202020u, true);
    return line;
  };
  const auto measure = [](TextLine& line, const GapBuffer& buffer, qint64 length) {
    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    Graphics g(painter, 500, 40);
    g.SetFont(QStringLiteral("Menlo"), 12, false, false, false);
    // A style no word has: what a count leaves of it shows.
    g.SetBold(true);
    g.SetItalic(true);
    g.SetUnderline(true);
    const float width = line.TextWidth(buffer, g, false, length);
    return Measured{width, g.Bold(), g.Italic(), g.Underline()};
  };
  FakeEditor editor;
  const TextLinePtr line = highlighted(editor);
  measure(*line, *editor.buffer, 3000);
  Paint(*line, *editor.buffer, QStringLiteral("Menlo"), false, true);
  FakeEditor fresh;
  const TextLinePtr freshLine = highlighted(fresh);
  Paint(*freshLine, *fresh.buffer, QStringLiteral("Menlo"), false, true);
  for (const qint64 at : places) {
    const Measured got = measure(*line, *editor.buffer, at);
    const Measured want = measure(*freshLine, *fresh.buffer, at);
    EXPECT_EQ(got.width, want.width) << at;
    EXPECT_TRUE(got == want) << at << ": style " << got.bold << got.italic << got.underline << ", fresh " << want.bold
                             << want.italic << want.underline;
  }
  while (MessageCentre::Queue() && MessageCentre::Queue()->Count() > 0) MessageCentre::Queue()->Action();
}

// A long line edited since it was highlighted, measured (the caret) or
// painted before the highlighter comes by: its words are made again around
// the edit only, as highlighting would make them, not split into plain words
// all along the line; the context it closes with stays what the highlighter
// last found, so that the highlighter still sees the change when it comes.
TEST(LongLinePainting, AnEditedLineMeasuredBeforeItIsHighlightedKeepsItsRunsAroundTheEdit) {
  using DerizeVizo::Testing::FakeEditor;
  const QString text = JsonArrayLine();
  const auto highlighted = [&](FakeEditor& e, const QString& lineText) {
    const auto definition = DerizeVizo::Testing::LoadBuiltIn(&e, QStringLiteral("json"));
    e.AddStyle(QStringLiteral("jsonString"), 0x00445566u, true);
    e.SetText(lineText);
    const TextLinePtr line = e.lines->GetLine(0);
    line->Highlight(definition.get(), *e.buffer, nullptr, 0x00202020u, true);
    return std::make_pair(definition, line);
  };
  const auto runs = [](const TextLine& line) {
    QStringList out;
    for (const auto& w : line.Words())
      out << QStringLiteral("%1+%2 %3 %4 %5")
                 .arg(w->Offset())
                 .arg(w->Length())
                 .arg(w->Type)
                 .arg(w->TextColor, 0, 16)
                 .arg(w->Bold);
    return out;
  };
  const auto measure = [](TextLine& line, const GapBuffer& buffer, qint64 length) {
    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    Graphics g(painter, 500, 40);
    g.SetFont(QStringLiteral("Menlo"), 12, false, false, false);
    return line.TextWidth(buffer, g, false, length);
  };
  struct Edit {
    qint64 at, removed;
    QString typed;
    bool measured;  // else painted
  };
  // A quote typed near the end leaves a string open at the line's end.
  const Edit edits[] = {{3000, 0, QStringLiteral("7"), true},
                        {3000, 1, {}, false},
                        {text.size() - 2, 0, QStringLiteral("\""), true},
                        {40, 0, QStringLiteral("{\"k\":"), false}};
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.at);
    FakeEditor editor;
    const auto [definition, highlightedLine] = highlighted(editor, text);
    const HighlightContextPtr closing = highlightedLine->Context();
    const std::vector<TextSegmentPtr> before = highlightedLine->Words();
    editor.PrivateReplace(e.at, e.removed, e.typed, true, -1, false, false, true);
    // (The table may have made the line again, taking over what it kept.)
    const TextLinePtr line = editor.lines->GetLine(0);
    ASSERT_TRUE(line->Words().empty());
    const qint64 caret = e.at + e.typed.size();
    float width = 0;
    if (e.measured)
      width = measure(*line, *editor.buffer, caret);
    else
      Paint(*line, *editor.buffer, QStringLiteral("Menlo"), false, true);

    FakeEditor fresh;
    const auto [freshDefinition, freshLine] = highlighted(fresh, editor.buffer->GetText(0, editor.buffer->Length()));
    EXPECT_TRUE(runs(*line) == runs(*freshLine));
    // The runs well before the edit are the runs it had.
    const TextSegment& kept = *line->Words()[2];
    EXPECT_TRUE(kept.Offset() == before[2]->Offset() && kept.Length() == before[2]->Length() &&
                kept.TextColor == before[2]->TextColor && kept.Type == before[2]->Type);
    if (e.measured) {
      EXPECT_EQ(width, measure(*freshLine, *fresh.buffer, caret));
    }
    EXPECT_EQ(line->Context(), closing);
    // The highlighter, coming by, finds the new closing context.
    line->Highlight(definition.get(), *editor.buffer, nullptr, 0x00202020u, true);
    EXPECT_EQ(line->Context() != nullptr, freshLine->Context() != nullptr);
    EXPECT_TRUE(runs(*line) == runs(*freshLine));
    while (MessageCentre::Queue() && MessageCentre::Queue()->Count() > 0) MessageCentre::Queue()->Action();
  }
}

// A long line without words is measured whole without being split into
// words (highlighting makes them soon): to what its plain words add up.
TEST(LongLinePainting, ALongLineWithoutWordsIsMeasuredWholeWithoutWords) {
  QString json;
  for (int i = 0; json.size() < 100000; ++i) json += QStringLiteral("{\"k%1\": [1, 2]},\tx  ").arg(i);
  QString unbroken;  // stretches with no space to end them after
  for (int i = 0; unbroken.size() < 100000; ++i)
    unbroken += QString(5000 + i * 37, QLatin1Char('z')) + QLatin1Char('\t');
  struct Case {
    const char* name;
    QString text;
    bool splitByGap;  // an edit leaves the store's gap inside the line
  };
  const Case cases[] = {
      {"ASCII", json, false},
      {"ASCII across the gap", json, true},
      {"Latin-1", QString(json).replace(QLatin1Char('x'), QChar(0xE9)), true},
      {"wide", QString(json).replace(QLatin1Char('x'), QChar(0x416)), true},
      {"no spaces", unbroken, true},
  };
  QImage image(8, 8, QImage::Format_ARGB32);
  QPainter painter(&image);
  Graphics g(painter, 500, 40);
  g.SetFont(QStringLiteral("Menlo"), 12, false, false, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GapBuffer buffer;
    buffer.SetText(c.text + QStringLiteral("\r"));
    if (c.splitByGap) {
      buffer.Insert(c.text.size() / 3, u"q");
      buffer.Remove(c.text.size() / 3, 1);
    }
    float wholes[2];
    for (const bool invisibles : {false, true}) {
      SCOPED_TRACE(invisibles);
      TextLine line(0, buffer.Length(), 1, 4, 0, -1);
      const float whole = line.TextWidth(buffer, g, invisibles, -1);
      EXPECT_TRUE(line.Words().empty());
      TextLine split(0, buffer.Length(), 1, 4, 0, -1);
      split.ParseLine(buffer, 0);
      // (Words add up in single precision, which drifts over a long line.)
      const float added = split.TextWidth(buffer, g, invisibles, -1);
      EXPECT_NEAR(whole, added, added * 1e-3);
      wholes[invisibles] = whole;
    }
    // A shown line end is as wide as a space.
    EXPECT_NEAR(wholes[1] - wholes[0], g.TextWidth(QStringLiteral(" ")), 0.1);
  }
}

// A text whose writer promised printable ASCII is measured without a look
// at its cells: to the very width a scan of the same cells gives, also after
// an edit that puts in what the promise does not cover (the buffer then
// stops claiming it).
TEST(LongLinePainting, ALineKnownToBePrintableAsciiMeasuresAsTheScanDoes) {
  QString spaced;
  for (int i = 0; spaced.size() < 100000; ++i) spaced += QStringLiteral("word%1 ").arg(i);
  const QString unbroken(100000, QLatin1Char('Q'));
  struct Case {
    const char* name;
    QString text;
    QString inserted;  // put in at a third of the text (none: no edit)
    bool stillKnown;
  };
  const Case cases[] = {
      {"ASCII with spaces", spaced, QString(), true},
      {"ASCII, no space", unbroken, QString(), true},
      {"an ASCII edit", unbroken, u"a b~"_qs, true},
      {"a tab", unbroken, u"\t"_qs, false},
      {"a Latin-1 letter", unbroken, u"\u00e9"_qs, false},
      {"a wide character", spaced, u"\u4e2d"_qs, false},
      {"a zero-width character after a long run", unbroken, u"\u200b"_qs, false},
      {"empty", QString(), QString(), true},
  };
  QImage image(8, 8, QImage::Format_ARGB32);
  QPainter painter(&image);
  Graphics g(painter, 500, 40);
  g.SetFont(QStringLiteral("Menlo"), 12, false, false, false);
  ASSERT_GE(g.AsciiAdvance(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GapBuffer known, scanned;
    PreparedText ready(PreparedText::OneLine{.printableAscii = true}, c.text.size(), 4, [&](Latin1* cells) {
      for (const QChar ch : c.text) *cells++ = Latin1(ch.unicode());
    });
    known.SetText(ready);
    scanned.SetText(c.text);
    EXPECT_TRUE(known.PrintableAscii());
    EXPECT_FALSE(scanned.PrintableAscii());
    if (!c.inserted.isEmpty())
      for (GapBuffer* b : {&known, &scanned}) b->Insert(c.text.size() / 3, c.inserted);
    EXPECT_EQ(known.PrintableAscii(), c.stillKnown);
    for (const bool invisibles : {false, true}) {
      TextLine fromKnown(0, known.Length(), 0, 4, 0, -1), fromScan(0, scanned.Length(), 0, 4, 0, -1);
      EXPECT_EQ(fromKnown.TextWidth(known, g, invisibles, -1), fromScan.TextWidth(scanned, g, invisibles, -1));
    }
  }
}

// A long line that has no words yet is painted without making any, and
// shows what its plain words show: blanks, tabs, a NUL picture, letters
// beyond ASCII, a word longer than the pieces it is drawn in, scrolled or not,
// also far along (where a paste leaves the caret): passed from its start,
// or from its end once its whole width has been measured.
TEST(LongLinePainting, ALongLineWithoutWordsPaintsAsItsPlainWordsWithoutMakingThem) {
  QString giant(9000, QLatin1Char('z'));
  giant[4500] = QChar(1);
  const QString texts[] = {
      [] {
        QString t;
        for (int i = 0; t.size() < 70000; ++i) t += QStringLiteral("{\"k%1\": [1, \u00e9t\u00e9]},\tx \u0001 ").arg(i);
        return t;
      }(),
      QStringLiteral("ab ") + giant + QStringLiteral(" cd") + QString(70000, QLatin1Char('y')),
      // (No tab: stretches are passed all along.)
      [] {
        QString t;
        for (int i = 0; t.size() < 70000; ++i) t += QStringLiteral("<b id='%1'>caf\u00e9 &amp; \u4e2d</b> ").arg(i);
        return t;
      }(),
  };
  for (const QString& text : texts) {
    GapBuffer buffer;
    buffer.SetText(text + QStringLiteral("\r"));
    TextLine split(0, buffer.Length(), 1, 4, 0, -1);
    split.ParseLine(buffer, 0x00202020u);
    // The line measured whole, as the caret at its end is.
    const auto measureWhole = [&](TextLine& line) {
      QImage image(8, 8, QImage::Format_ARGB32);
      QPainter painter(&image);
      Graphics g(painter, 500, 40);
      g.SetFont(QStringLiteral("Menlo"), 12, false, false, false);
      return line.ExactTextWidth(buffer, g, false, line.Length());
    };
    const double whole = measureWhole(split);
    for (const double x : {0.0, 12.0, -300.0, -497.0, -501.0, -9000.25, 480 - whole, 250.5 - whole}) {
      for (const bool measuredFirst : {false, true}) {
        SCOPED_TRACE(testing::Message() << x << (measuredFirst ? " measured first" : ""));
        TextLine plain(0, buffer.Length(), 1, 4, 0, -1);
        if (measuredFirst) measureWhole(plain);
        const Painted painted = Paint(plain, buffer, QStringLiteral("Menlo"), false, true, x);
        EXPECT_TRUE(plain.Words().empty());
        const Painted expected = Paint(split, buffer, QStringLiteral("Menlo"), false, true, x);
        EXPECT_TRUE(painted.image == expected.image);
      }
    }
  }
  // Shown blanks use the words.
  GapBuffer buffer;
  buffer.SetText(texts[0]);
  TextLine line(0, buffer.Length(), 0, 4, 0, -1);
  Paint(line, buffer, QStringLiteral("Menlo"), true, true, 0);
  EXPECT_FALSE(line.Words().empty());
}

// A long line keeps its runs compactly and makes real ones only for a
// stretch at a time: runs far past the first stretch (with a style seen
// nowhere before them), hit tests and measures deep into the line, and an
// edit across the edge of a stretch must all read what the walk made.
TEST(LongLinePainting, RunsKeptCompactlyReadAsTheWalkMadeThem) {
  using DerizeVizo::Testing::FakeEditor;
  QString text = JsonArrayLine();
  while (text.size() < 40000) text = text.chopped(1) + QLatin1Char(',') + JsonArrayLine().sliced(1);
  // A string only at the very end, in a style of its own.
  text = text.chopped(1) + QStringLiteral(",\"tail\"]");
  FakeEditor editor;
  const auto definition = DerizeVizo::Testing::LoadBuiltIn(&editor, QStringLiteral("json"));
  editor.AddStyle(QStringLiteral("jsonString"), 0x00445566u, true);
  editor.SetText(text);
  const TextLinePtr line = editor.lines->GetLine(0);
  line->Highlight(definition.get(), *editor.buffer, nullptr, 0x00202020u, true);

  // What one walk makes, as real runs.
  std::vector<TextSegmentPtr> walked;
  std::vector<TextPlaceholderPtr> placeholders;
  definition->Highlight(text + QStringLiteral("\r"), walked, placeholders, nullptr);
  walked.pop_back();
  const std::vector<TextSegmentPtr> words = line->Words();
  ASSERT_EQ(words.size(), walked.size());
  ASSERT_GT(words.size(), 4000u);
  for (size_t i = 0; i < words.size(); ++i) {
    const TextSegment& a = *words[i];
    const TextSegment& b = *walked[i];
    ASSERT_TRUE(a.Offset() == b.Offset() && a.Length() == b.Length() && a.Type == b.Type &&
                a.TextColor == b.TextColor && a.Bold == b.Bold && a.HasBackgroundColor == b.HasBackgroundColor)
        << i;
  }
  EXPECT_EQ(words[words.size() - 2]->TextColor, 0x00445566u);

  // Painted scrolled past its end, every run is measured; hit tests far
  // into the line find the run under the point, as the widths add up.
  Paint(*line, *editor.buffer, QStringLiteral("Menlo"), false, true, -1e7);
  ASSERT_TRUE(line->AllWordsMeasured());
  const std::vector<TextSegmentPtr> measured = line->Words();
  std::vector<double> starts;
  double x = 0;
  for (const auto& w : measured) {
    starts.push_back(x);
    x += w->Width;
  }
  for (const size_t i : {size_t{0}, size_t{511}, size_t{512}, size_t{513}, measured.size() / 2, measured.size() - 1}) {
    const qint64 px = static_cast<qint64>(std::ceil(starts[i] + measured[i]->Width / 2));
    const TextSegmentPtr hit = line->LocalSegmentForXPos(px);
    ASSERT_TRUE(hit) << i;
    EXPECT_EQ(hit->Offset(), measured[i]->Offset()) << i;
    EXPECT_EQ(line->WordHolding(measured[i]->Offset())->Offset(), measured[i]->Offset()) << i;
  }

  // Measures deep into the line agree with a line measured afresh.
  FakeEditor fresh;
  const auto freshDefinition = DerizeVizo::Testing::LoadBuiltIn(&fresh, QStringLiteral("json"));
  fresh.AddStyle(QStringLiteral("jsonString"), 0x00445566u, true);
  const auto measure = [](TextLine& l, const GapBuffer& buffer, qint64 length) {
    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    Graphics g(painter, 500, 40);
    g.SetFont(QStringLiteral("Menlo"), 12, false, false, false);
    return l.TextWidth(buffer, g, false, length);
  };
  for (const qint64 at : {qint64{1}, measured[600]->Offset() + 1, text.size() / 2, text.size() - 3}) {
    fresh.SetText(text);
    const TextLinePtr freshLine = fresh.lines->GetLine(0);
    freshLine->Highlight(freshDefinition.get(), *fresh.buffer, nullptr, 0x00202020u, true);
    EXPECT_EQ(measure(*line, *editor.buffer, at), measure(*freshLine, *fresh.buffer, at)) << at;
  }

  // An edit across the edge of a stretch: the runs well before and well
  // after it keep their measured widths (they are not made again), those
  // around it are made as a fresh walk makes them.
  const qint64 from = measured[508]->Offset(), to = measured[516]->Offset();
  editor.PrivateReplace(from, to - from, QStringLiteral("\"x\":1,"), true, -1, false, false, true);
  const TextLinePtr edited = editor.lines->GetLine(0);
  edited->Highlight(definition.get(), *editor.buffer, nullptr, 0x00202020u, true);
  const std::vector<TextSegmentPtr> after = edited->Words();
  EXPECT_GE(after[100]->Width, 0);
  EXPECT_EQ(after[100]->Width, measured[100]->Width);
  EXPECT_GE(after[after.size() - 2]->Width, 0);
  EXPECT_EQ(after[after.size() - 2]->Offset(), measured[measured.size() - 2]->Offset() - (to - from) + 6);
  const QString now = editor.buffer->GetText(0, editor.buffer->Length());
  std::vector<TextSegmentPtr> again;
  placeholders.clear();
  definition->Highlight(now + QStringLiteral("\r"), again, placeholders, nullptr);
  again.pop_back();
  ASSERT_EQ(after.size(), again.size());
  for (size_t i = 0; i < after.size(); ++i)
    ASSERT_TRUE(after[i]->Offset() == again[i]->Offset() && after[i]->Length() == again[i]->Length() &&
                after[i]->TextColor == again[i]->TextColor)
        << i;
  while (MessageCentre::Queue() && MessageCentre::Queue()->Count() > 0) MessageCentre::Queue()->Action();
}

// Right of the view, a long line's words only move the pen: they are added up
// straight from the runs kept compactly. Whatever came before, the line must
// paint, add up its width, keep its words' widths and leave measuring (the
// caret) as a view wide enough to show every word does.
TEST(LongLinePainting, WordsRightOfTheViewAddUpAsInAViewShowingThemAll) {
  using DerizeVizo::Testing::FakeEditor;
  // Strings bold and italic with a background, placeholders underlined,
  // comments plain; tabs, spaces and non-ASCII letters between them, and
  // words that start with a character not measured as a letter (code 1,
  // shown as its picture; a soft hyphen).
  const QString definitionText = QStringLiteral(
      "name = \"Tail\"\nengineVersion = \"2.0.0\"\n"
      "[contexts.comment]\nstart = '/\\*'\nend = '\\*/'\nfallback = 'comment'\n"
      "[contexts.string]\nstart = '\"'\nend = '\"'\nfallback = 'string'\n"
      "[placeholders.curly]\nregex = '{{(.+?)}}'\nfallback = 'placeholder'\n");
  QString text;
  for (int i = 0; text.size() < 6000; ++i)
    text += QStringLiteral("k%1 \"s %1\"\t/* c\u00E9 */ {{p%1}} x%1 \u0001ab \u00ADcd  ").arg(i);
  struct Made {
    FakeEditor editor;
    HighlightDefinitionPtr definition;
    TextLinePtr line;
  };
  const auto made = [&](bool italic) {
    auto m = std::make_unique<Made>();
    m->editor.AddStyle(QStringLiteral("comment"), 0x00AA0000u);
    m->editor.styles.Set(QStringLiteral("string"),
                         std::make_shared<TokenStyle>(0x0000AA00u, true, true, false, 0x00EEEEEEu, true));
    m->editor.styles.Set(QStringLiteral("placeholder"),
                         std::make_shared<TokenStyle>(0x000000AAu, false, false, true, 0x00DDDDFFu, true));
    m->definition = HighlightDefinition::Create(&m->editor);
    m->definition->LoadFromTOML(definitionText);
    m->editor.SetText(text);
    m->line = m->editor.lines->GetLine(0);
    m->line->Highlight(m->definition.get(), *m->editor.buffer, nullptr, 0x00202020u, true);
    m->line->Italic = italic;
    return m;
  };
  struct Way {
    QString font = QStringLiteral("Menlo");
    float size = 12;
    bool invisibles = false;
    double x = -4000;
  };
  // A paint on a 500-point picture, by a painter that takes the view to be
  // `viewWidth` wide.
  const auto paint = [](Made& m, const Way& way, double viewWidth) {
    Painted out{QImage(500, 40, QImage::Format_ARGB32), 0, {}};
    out.image.fill(Qt::white);
    {
      QPainter painter(&out.image);
      Graphics g(painter, viewWidth, 40);
      g.SetFont(way.font, way.size, false, false, false);
      m.line->Paint(*m.editor.buffer, g, way.x, 20,
                    {.textColor = 0x00202020u, .showInvisible = way.invisibles, .invisibleColor = 0x00808080u});
    }
    out.width = m.line->TotalWidth();
    for (const auto& w : m.line->Words()) out.wordWidths.push_back(w->Width);
    return out;
  };
  struct Measured {
    float width;
    bool bold, italic, underline;
    bool operator==(const Measured&) const = default;
  };
  const auto measure = [](Made& m, const Way& way, qint64 length) {
    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    Graphics g(painter, 500, 40);
    g.SetFont(way.font, way.size, true, true, true);
    const float width = m.line->TextWidth(*m.editor.buffer, g, way.invisibles, length);
    return Measured{width, g.Bold(), g.Italic(), g.Underline()};
  };
  const Way menlo;
  struct Case {
    const char* name;
    Way way;
    std::function<void(Made&)> before = [](Made&) {};
    bool italicLine = false;
  };
  const auto paintedNarrow = [&](Way way) { return [&paint, way](Made& m) { paint(m, way, 500); }; };
  const Case cases[] = {
      {"first paint", menlo},
      {"the view at the line's start", {QStringLiteral("Menlo"), 12, false, 0}},
      {"blanks shown", {QStringLiteral("Menlo"), 12, true}},
      {"blanks hidden again", menlo, paintedNarrow({QStringLiteral("Menlo"), 12, true})},
      {"after a paint in another font", menlo, paintedNarrow({QStringLiteral("System"), 12})},
      {"after a paint in another size", menlo, paintedNarrow({QStringLiteral("Menlo"), 15})},
      {"a size between whole points", {QStringLiteral("Menlo"), 12.5f}},
      {"after the caret was measured", menlo,
       [&](Made& m) {
         measure(m, menlo, 3000);
         measure(m, menlo, 5000);
       }},
      {"after a paint further right", menlo, paintedNarrow({QStringLiteral("Menlo"), 12, false, -2500})},
      {"after a paint further left", menlo, paintedNarrow({QStringLiteral("Menlo"), 12, false, -6000})},
      {"an italic line", menlo, [](Made&) {}, true},
      // (Words on both sides of the store's gap, and across it.)
      {"the store's gap inside the line", menlo,
       [](Made& m) {
         m.editor.PrivateReplace(3000, 0, QStringLiteral("q"), true, -1, false, false, true);
         m.line = m.editor.lines->GetLine(0);
         m.line->Highlight(m.definition.get(), *m.editor.buffer, nullptr, 0x00202020u, true);
       }},
      // (Bold words and blanks are wider than plain ones here.)
      {"a proportional font", {QStringLiteral("System"), 12}},
      {"an italic line in a proportional font", {QStringLiteral("System"), 12}, [](Made&) {}, true},
      {"blanks shown in a proportional font", {QStringLiteral("System"), 12, true}},
      // (Both sizes are noted as 12 on a word.)
      {"after a paint in a size of the same whole points",
       {QStringLiteral("System"), 12.1f},
       paintedNarrow({QStringLiteral("System"), 12.9f})},
  };
  const qint64 places[] = {1, 700, 2999, 4500, 5990};
  for (const Case& c : cases) {
    const auto narrow = made(c.italicLine);
    c.before(*narrow);
    const Painted first = paint(*narrow, c.way, 500);
    const Painted second = paint(*narrow, c.way, 500);
    const auto wide = made(c.italicLine);
    c.before(*wide);
    const Painted expected = paint(*wide, c.way, 1e9);
    ExpectBothLikeFresh(first, second, expected, c.name);
    // (Some words were right of the narrow view.)
    EXPECT_GT(expected.width, 500 - c.way.x) << c.name;
    for (const qint64 at : places) {
      const Measured got = measure(*narrow, c.way, at);
      const Measured want = measure(*wide, c.way, at);
      EXPECT_TRUE(got == want) << c.name << " at " << at << ": " << got.width << " against " << want.width;
    }
  }
}

// Left of the view, a long line's words only move the pen too: a line shown
// far along (the caret at the end of a long paste) is passed along its runs
// kept compactly. It must paint as the same line drawn word by word from
// its start in a view wide enough to show it all, moved left as far, and
// leave measuring (the caret) as that line does.
TEST(LongLinePainting, WordsLeftOfTheViewMoveThePenAsWhenAllAreDrawn) {
  using DerizeVizo::Testing::FakeEditor;
  const QString definitionText = QStringLiteral(
      "name = \"Left\"\nengineVersion = \"2.0.0\"\n"
      "[contexts.comment]\nstart = '/\\*'\nend = '\\*/'\nfallback = 'comment'\n"
      "[contexts.string]\nstart = '\"'\nend = '\"'\nfallback = 'string'\n");
  QString text = QStringLiteral("   ");
  for (int i = 0; text.size() < 8000; ++i)
    text += QStringLiteral("k%1 \"s %1\"\t/* c\u00E9 */ x%1 \u0001ab \u4E2D  ").arg(i);
  struct Made {
    FakeEditor editor;
    HighlightDefinitionPtr definition;
    TextLinePtr line;
  };
  const auto made = [&] {
    auto m = std::make_unique<Made>();
    m->editor.AddStyle(QStringLiteral("comment"), 0x00AA0000u);
    m->editor.styles.Set(QStringLiteral("string"),
                         std::make_shared<TokenStyle>(0x0000AA00u, true, true, false, 0x00EEEEEEu, true));
    m->definition = HighlightDefinition::Create(&m->editor);
    m->definition->LoadFromTOML(definitionText);
    m->editor.SetText(text);
    m->line = m->editor.lines->GetLine(0);
    m->line->Highlight(m->definition.get(), *m->editor.buffer, nullptr, 0x00202020u, true);
    return m;
  };
  struct Way {
    QString font;
    bool invisibles = false;
    bool leadingBlanks = true;
  };
  // The line painted at x in a 500-point view, or (shift) at 0 in a view
  // wide enough for all of it, by a painter moved `shift` points.
  const auto paint = [](Made& m, const Way& way, double x, double shift) {
    Painted out{QImage(500, 40, QImage::Format_ARGB32), 0, {}};
    out.image.fill(Qt::white);
    {
      QPainter painter(&out.image);
      painter.translate(shift, 0);
      Graphics g(painter, shift < 0 ? 1e9 : 500, 40);
      g.SetFont(way.font, 12, false, false, false);
      m.line->Paint(*m.editor.buffer, g, x, 20,
                    {.textColor = 0x00202020u,
                     .showInvisible = way.invisibles,
                     .invisibleColor = 0x00808080u,
                     .drawLeadingBlanks = way.leadingBlanks});
    }
    out.width = m.line->TotalWidth();
    for (const auto& w : m.line->Words()) out.wordWidths.push_back(w->Width);
    return out;
  };
  const auto caret = [](Made& m, const Way& way, qint64 at) {
    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    Graphics g(painter, 500, 40);
    g.SetFont(way.font, 12, true, true, true);
    const double x = m.line->ExactTextWidth(*m.editor.buffer, g, way.invisibles, at);
    return std::tuple{x, g.Bold(), g.Italic(), g.Underline()};
  };
  const Way ways[] = {
      {QStringLiteral("Menlo")},
      {QStringLiteral("Menlo"), true},
      {QStringLiteral("Menlo"), false, false},
      {QStringLiteral("System")},
  };
  const qint64 places[] = {2, 901, 4000, 7990};
  for (const Way& way : ways) {
    for (const double x : {-3000.0, -6543.5}) {
      SCOPED_TRACE(testing::Message() << way.font.toStdString() << " blanks " << way.invisibles << " leading "
                                      << way.leadingBlanks << " at " << x);
      const auto passed = made();
      const Painted first = paint(*passed, way, x, 0);
      const Painted again = paint(*passed, way, x, 0);
      const auto drawn = made();
      const Painted expected = paint(*drawn, way, 0, x);
      ExpectBothLikeFresh(first, again, expected, "");
      // (The view showed some of the line's middle.)
      EXPECT_GT(expected.width, 500 - x);
      EXPECT_FALSE(expected.image == paint(*made(), way, x - 700, 0).image);
      for (const qint64 at : places) EXPECT_EQ(caret(*passed, way, at), caret(*drawn, way, at)) << at;
    }
  }
}
