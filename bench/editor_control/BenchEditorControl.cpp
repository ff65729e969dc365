// The code editor beside the toolkit's stock editor (QPlainTextEdit) on the
// same 58 MB, one-million-line JSON text: time from setting the text to the
// first painted screen, a keystroke deep in the text until it is painted,
// a page down until it is painted; a keystroke, an arrow key and a click in a
// 9.4 MB single-line JSON text until painted; and the peak memory of a process that
// only loads and paints the text (measured in a child process per editor).
// The code editor alone on minified JSON of 10 and 40 MB on one line: loaded
// until highlighted, a keystroke until highlighted again, the caret's blink.
// The code editor alone on one and three million short lines: loaded until
// the first screen is painted. Both editors on text beyond ASCII (emoji, CJK,
// mixed scripts with marks, NUL and control characters): loaded until
// painted and highlighted, with the longest block.
// Shapes of about 1 MB that shaping and drawing used to choke on (a run of
// marks on one base, bases with a thousand marks each, joined emoji families,
// conjoining Hangul letters, right-to-left words, NUL after emoji, JSON of
// Latin keys, numbers and Hebrew and Arabic values, random country flags,
// random emoji with joiners and skin tones, random words in ten scripts,
// right-to-left words among bidi controls) beside plain ASCII of the same
// size, in a wrapping plain area and in a code editor: load, a paint of the
// text's middle once revealed, a keystroke, a resize and caret blinks, each
// with the longest stretch the event loop was held up, and the peak memory of
// a process per case. A key typed at the end of a 1,000,000-character row
// of Hebrew or Arabic in a plain area, beside a Latin row of the same
// length. Run with FONTCONFIG_FILE set to the build's bare-fonts/fonts.conf
// for a bare machine's fonts.

#include "bench/support/DenseLines.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <type_traits>
#include <memory>

namespace {

// About 58 bytes a line: objects of eleven lines, the last line closing
// the array.
const QString& SampleText() {
  static const QString text = [] {
    QString s;
    s.reserve(60'000'000);
    s += QStringLiteral("[\n");
    const int objects = 90'909;
    for (int i = 0; i < objects; ++i) {
      const int id = 100000 + i;
      s += QStringLiteral(
               "  {\n"
               "    \"id\": %1, \"guid\": \"6f1c2a9e-0b3d-4c55-9e2a-%2\", \"active\": %3,\n"
               "    \"name\": \"Customer %1 of the sample ledger for the fiscal year 2021\", \"balance\": %4.%5,\n"
               "    \"email\": \"customer%1@accounts.mail.example-ledger.com\", \"registered\": "
               "\"2021-03-14T09:26:53.000Z\",\n"
               "    \"tags\": [\"alpha\", \"bravo\", \"charlie\", \"delta\", \"echo\", \"foxtrot\", \"golf\", "
               "\"hotel\", \"india\"],\n"
               "    \"address\": {\n"
               "      \"street\": \"%6 Larkspur Crescent, Apartment %7, Building C, Floor 3\", \"city\": \"Port "
               "Wendham upon Tarn\"\n"
               "    },\n"
               "    \"notes\": \"Prefers contact by mail between nine and five on weekdays, never on holidays.\",\n"
               "    \"rank\": %8\n"
               "  }%9\n")
               .arg(id)
               .arg(id, 12, 10, QLatin1Char('0'))
               .arg(i % 3 ? QStringLiteral("true") : QStringLiteral("false"))
               .arg(id * 7 % 100000)
               .arg(id % 100, 2, 10, QLatin1Char('0'))
               .arg(id % 9000 + 1000)
               .arg(id % 40)
               .arg(i)
               .arg(i + 1 < objects ? QStringLiteral(",") : QString());
    }
    s += QStringLiteral("]\n");
    return s;
  }();
  return text;
}

// A minified JSON document of about `size` characters on one line: objects
// with nested strings, escapes and numbers, no line end anywhere.
QString OneLineJson(qsizetype size) {
  QString s;
  s.reserve(size + 400);
  s += QLatin1Char('[');
  for (int i = 0; s.size() < size; ++i) {
    if (i > 0) s += QLatin1Char(',');
    s += QStringLiteral(
             "{\"id\":%1,\"name\":\"Customer %1 \\\"the %2\\\"\",\"balance\":%3.%4,\"active\":%5,"
             "\"tags\":[\"alpha\",\"bravo\",\"charlie\"],\"address\":{\"street\":\"%6 Larkspur Crescent\","
             "\"city\":\"Port Wendham\",\"geo\":[51.%7,-0.%8]},\"notes\":\"Line one\\nline two\\t{not a brace}\"}")
             .arg(100000 + i)
             .arg(i % 7 ? QStringLiteral("first") : QStringLiteral("second"))
             .arg(i * 7 % 100000)
             .arg(i % 100, 2, 10, QLatin1Char('0'))
             .arg(i % 3 ? QStringLiteral("true") : QStringLiteral("null"))
             .arg(i % 9000 + 1000)
             .arg(i % 9973)
             .arg(i % 7919);
  }
  s += QLatin1Char(']');
  return s;
}

const QString& LongLineText() {
  static const QString text = OneLineJson(9'400'000);
  return text;
}

constexpr int kWidth = 900, kHeight = 700;

// Each editor in a shown window of a fixed size; painting is forced with
// grab(), which runs the widget's own paint.
struct StockEditor {
  QPlainTextEdit widget;
  StockEditor() {
    widget.resize(kWidth, kHeight);
    widget.setFont(QFont(QStringLiteral("Monospace"), 13));
    widget.show();
  }
  void Load(const QString& text = SampleText()) { widget.setPlainText(text); }
  void PaintNow() { widget.viewport()->grab(); }
  void CaretToOffset(int offset) {
    QTextCursor c(widget.document());
    c.setPosition(offset);
    widget.setTextCursor(c);
    widget.ensureCursorVisible();
  }
  void CaretToLine(int line) {
    QTextCursor c(widget.document()->findBlockByNumber(line));
    widget.setTextCursor(c);
    widget.ensureCursorVisible();
  }
  QWidget* target() { return &widget; }
};

struct CodeEditor {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  DerizeVizo::Editor* editor = new DerizeVizo::Editor(window.get());
  CodeEditor() {
    window->resize(kWidth, kHeight);
    editor->resize(kWidth, kHeight);
    CodeEditors::Setup(editor, QStringLiteral("json"), QStringLiteral("Menlo"), 13, true, true);
    window->show();
    // Active, so that the editor has the focus and paints its caret.
    QApplication::setActiveWindow(window.get());
    editor->setFocus();
  }
  void Load(const QString& text = SampleText()) {
    editor->SetText(text);
    editor->ResetScroll();
  }
  void PaintNow() { editor->viewport()->grab(); }
  void CaretToOffset(qint64 offset) {
    editor->SetSelectionLength(0);
    editor->SetCaretPos(offset);
    editor->RevealOffset(offset);
  }
  void CaretToLine(int line) { editor->RevealOffset(editor->PrivateLines()->GetLine(line)->Offset()); }
  QWidget* target() { return editor; }
};

void SendKey(QWidget* target, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

// Times one step and the paint after it per iteration; returns the slowest.
template <typename E, typename Step>
double TimePaintedSteps(benchmark::State& state, E& e, Step&& step) {
  double worst = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    step();
    e.PaintNow();
    const double seconds = timer.nsecsElapsed() / 1e9;
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  return worst;
}

// A character typed, then taken back with Backspace, each painted; the
// slowest goes in "worst_ms". The first edit after loading moves the text
// store's free space to the caret; that happens once per place, not per
// keystroke, so one pair goes first, untimed.
template <typename E>
void KeystrokesTakenBack(benchmark::State& state, E& e) {
  SendKey(e.target(), Qt::Key_X, QStringLiteral("x"));
  SendKey(e.target(), Qt::Key_Backspace);
  e.PaintNow();
  int n = 0;
  state.counters["worst_ms"] = 1000 * TimePaintedSteps(state, e, [&] {
                                 if (n++ % 2 == 0) {
                                   SendKey(e.target(), Qt::Key_X, QStringLiteral("x"));
                                 } else {
                                   SendKey(e.target(), Qt::Key_Backspace);
                                 }
                               });
}

template <typename E>
void BM_LoadToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    E e;
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    e.Load();
    e.PaintNow();
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
  }
}

template <typename E>
E& Loaded() {
  static E* e = [] {
    auto* made = new E;
    made->Load();
    made->PaintNow();
    return made;
  }();
  return *e;
}

template <typename E>
void BM_KeystrokeDeepInTheText(benchmark::State& state) {
  E& e = Loaded<E>();
  e.CaretToLine(900'000);
  e.PaintNow();
  KeystrokesTakenBack(state, e);
}

// Typing without pause deep in the text: every keystroke painted; the worst
// one shows whether the text store ever stalls to make room.
template <typename E>
void BM_TypingRun(benchmark::State& state) {
  E& e = Loaded<E>();
  e.CaretToLine(800'000);
  e.PaintNow();
  state.counters["worst_ms"] =
      1000 * TimePaintedSteps(state, e, [&] { SendKey(e.target(), Qt::Key_Y, QStringLiteral("y")); });
}

template <typename E>
void BM_PageDown(benchmark::State& state) {
  E& e = Loaded<E>();
  e.CaretToLine(500'000);
  e.PaintNow();
  TimePaintedSteps(state, e, [&] { SendKey(e.target(), Qt::Key_PageDown); });
}

template <typename E>
E& LoadedLongLine() {
  static E* e = [] {
    auto* made = new E;
    made->Load(LongLineText());
    made->PaintNow();
    return made;
  }();
  return *e;
}

// Typing in a 9.4 MB single-line (minified) JSON text, in its middle or
// before its closing bracket: a character typed, then taken back with
// Backspace, each painted.
template <typename E>
void BM_LongLineKeystroke(benchmark::State& state) {
  E& e = LoadedLongLine<E>();
  const qsizetype size = LongLineText().size();
  e.CaretToOffset(static_cast<int>(state.range(0) == 0 ? size / 2 : size - 1));
  e.PaintNow();
  KeystrokesTakenBack(state, e);
}

// Moving the caret one character to the right in that line, painted.
template <typename E>
void BM_LongLineArrow(benchmark::State& state) {
  E& e = LoadedLongLine<E>();
  e.CaretToOffset(static_cast<int>(LongLineText().size() / 3));
  e.PaintNow();
  TimePaintedSteps(state, e, [&] { SendKey(e.target(), Qt::Key_Right); });
}

// A click in that line (left, then a little further right), painted.
template <typename E>
void BM_LongLineClick(benchmark::State& state) {
  E& e = LoadedLongLine<E>();
  e.CaretToOffset(static_cast<int>(LongLineText().size() / 3));
  e.PaintNow();
  QWidget* view = e.target();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(view)) view = area->viewport();
  int n = 0;
  for (auto _ : state) {
    const QPoint p(200 + (n++ % 2) * 50, 10);
    QElapsedTimer timer;
    timer.start();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    e.PaintNow();
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
  }
}

// Minified JSON on one line of 10 and 40 MB, as a formatter's input holds
// it: loading it until it is painted and until its highlighting is done, a
// keystroke in its middle until painted and until highlighted again, and
// the caret blinking in it. "blocked_ms" is the longest stretch the event
// loop did not turn (a heartbeat timer's longest gap).
const QString& OneLineJsonOf(int megabytes) {
  static const QString ten = OneLineJson(10'000'000);
  static const QString forty = OneLineJson(40'000'000);
  return megabytes == 10 ? ten : forty;
}

struct Quiet {
  double quietMs = 0;    // from the start until highlighting was done
  double blockedMs = 0;  // the longest gap between heartbeats
};

// Turns the event loop until the editor reports its highlighting done (or a
// minute passed), then a few more turns for the paint it asks for.
Quiet RunUntilQuiet(DerizeVizo::Editor* editor, const QElapsedTimer& since) {
  // (The editor may report the end of a run that began before the text
  // came: only an end with the line highlighted counts.)
  bool done = false;
  const auto line = editor->PrivateLines()->GetLine(0);
  editor->Events.HighlightingComplete = [&done, line] { done = line->IsHighlighted() && !line->HighlightUnfinished(); };
  Quiet result;
  QElapsedTimer beat;
  beat.start();
  int turnsAfter = 0;
  QEventLoop loop;
  QTimer heartbeat;
  heartbeat.setInterval(0);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    result.blockedMs = std::max(result.blockedMs, beat.nsecsElapsed() / 1e6);
    beat.restart();
    if (done && result.quietMs == 0) result.quietMs = since.nsecsElapsed() / 1e6;
    if ((done && ++turnsAfter > 3) || since.elapsed() > 60'000) loop.quit();
  });
  heartbeat.start();
  loop.exec();
  editor->Events.HighlightingComplete = nullptr;
  return result;
}

// Loads text into the fresh editor e, timed until painted ("shown_ms") and,
// in the code editor, until its highlighting is done ("quiet_ms");
// "blocked_ms" is the longest stretch the event loop did not turn.
template <typename E>
void TimeLoad(benchmark::State& state, E& e, const QString& text) {
  QApplication::processEvents();
  QElapsedTimer timer;
  timer.start();
  e.Load(text);
  e.PaintNow();
  const double shown = timer.nsecsElapsed() / 1e6;
  double quiet = shown, blocked = shown;
  if constexpr (std::is_same_v<E, CodeEditor>) {
    const Quiet after = RunUntilQuiet(e.editor, timer);
    quiet = after.quietMs;
    blocked = std::max(shown, after.blockedMs);
    state.counters["blocked_after_shown_ms"] = after.blockedMs;
  }
  state.SetIterationTime(quiet / 1e3);
  state.counters["shown_ms"] = shown;
  state.counters["quiet_ms"] = quiet;
  state.counters["blocked_ms"] = blocked;
}

void BM_OneLineJsonLoad(benchmark::State& state) {
  const QString& text = OneLineJsonOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CodeEditor e;
    TimeLoad(state, e, text);
    // (The runs the line shows once highlighting is done.)
    const auto& runs = e.editor->PrivateLines()->GetLine(0)->Words();
    state.counters["runs"] = static_cast<double>(runs.size());
    state.counters["styled_runs"] = static_cast<double>(
        std::count_if(runs.begin(), runs.end(), [](const auto& w) { return !w->UsesDefaultColor; }));
  }
}

// Many short lines (about 17 characters each, the shape of a clipboard
// dump or a sorted word list), loaded until the first screen is painted.
// Run one case per process to read its peak memory (e.g. /usr/bin/time -v
// with --benchmark_filter), as the line table is most of it.
const QString& ShortLinesOf(int lines) {
  static std::map<int, QString> made;
  QString& s = made[lines];
  if (s.isEmpty()) {
    s.reserve(static_cast<qsizetype>(lines) * 18);
    for (int i = 0; i < lines; ++i) {
      s += QStringLiteral("entry %1 word").arg(i, 7, 10, QLatin1Char('0'));
      s += QLatin1Char('\n');
    }
  }
  return s;
}

void BM_ShortLinesLoad(benchmark::State& state) {
  const QString& text = ShortLinesOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CodeEditor e;
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    e.Load(text);
    e.PaintNow();
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    state.counters["lines"] = static_cast<double>(e.editor->PrivateLines()->Count());
  }
}

CodeEditor& LoadedOneLineJson(int megabytes) {
  static std::map<int, CodeEditor*> loaded;
  CodeEditor*& e = loaded[megabytes];
  if (!e) {
    e = new CodeEditor;
    e->Load(OneLineJsonOf(megabytes));
    e->PaintNow();
    QElapsedTimer since;
    since.start();
    RunUntilQuiet(e->editor, since);
  }
  return *e;
}

// A character typed in the middle of the line, then taken back: each until
// painted ("ms") and until highlighted again ("quiet_ms", worst of all).
void BM_OneLineJsonKeystroke(benchmark::State& state) {
  const int megabytes = static_cast<int>(state.range(0));
  CodeEditor& e = LoadedOneLineJson(megabytes);
  e.CaretToOffset(OneLineJsonOf(megabytes).size() / 2);
  e.PaintNow();
  int n = 0;
  double worstQuiet = 0, worstBlocked = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    if (n++ % 2 == 0)
      SendKey(e.target(), Qt::Key_X, QStringLiteral("x"));
    else
      SendKey(e.target(), Qt::Key_Backspace);
    e.PaintNow();
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    const double painted = timer.nsecsElapsed() / 1e6;
    const Quiet quiet = RunUntilQuiet(e.editor, timer);
    worstQuiet = std::max(worstQuiet, quiet.quietMs);
    worstBlocked = std::max({worstBlocked, quiet.blockedMs, painted});
  }
  state.counters["quiet_ms"] = worstQuiet;
  state.counters["blocked_ms"] = worstBlocked;
}

// The caret's blink in the middle of the line: its repaint request and the
// paint, as the blink timer makes them every half second.
void BM_OneLineJsonCaretBlink(benchmark::State& state) {
  const int megabytes = static_cast<int>(state.range(0));
  CodeEditor& e = LoadedOneLineJson(megabytes);
  const qsizetype size = OneLineJsonOf(megabytes).size();
  const qsizetype at[] = {0, size / 2 + 7, size};
  e.CaretToOffset(at[state.range(1)]);
  e.PaintNow();
  TimePaintedSteps(state, e, [&] { e.editor->RedrawCaret(); });
}

// Text beyond ASCII, in both editors: the same one-line JSON with an emoji in
// every record, CJK prose, words of many scripts with combining marks and
// joined emoji, a line of NULs and a line of control characters, each
// loaded as TimeLoad times it.
QString EmojiOneLineJson(qsizetype size) {
  static const char32_t emoji[] = {0x1F600, 0x1F389, 0x1F680, 0x1F44D, 0x1F525, 0x1F4A1, 0x2705, 0x1F30D};
  QString s = OneLineJson(size);
  // One emoji for each record's closing brace, where a record ends.
  QString out;
  out.reserve(s.size() + s.size() / 100);
  int n = 0;
  for (const QChar c : s) {
    if (c == QLatin1Char('}') && out.endsWith(QLatin1Char('"'))) {
      out.chop(1);
      out += QString::fromUcs4(&emoji[n++ % 8], 1) + QLatin1Char('"');
    }
    out += c;
  }
  return out;
}

QString RepeatedLines(const QStringList& pieces, qsizetype size, int perLine, const QString& between) {
  QString s;
  s.reserve(size + 200);
  for (int i = 0; s.size() < size; ++i) {
    s += pieces[(i * 7 + i / 5) % pieces.size()];
    s += (i + 1) % perLine == 0 ? QStringLiteral("\n") : between;
  }
  return s;
}

const QString& CharsText(int which) {
  static std::map<int, QString> made;
  QString& s = made[which];
  if (!s.isEmpty()) return s;
  switch (which) {
    case 0:
      s = EmojiOneLineJson(10'000'000);
      break;
    case 1:
      s = RepeatedLines(
          {QStringLiteral("今天的天气很好，我们去公园散步。"), QStringLiteral("日本語のテキストを読みます。"),
           QStringLiteral("한국어 문장입니다."), QStringLiteral("数据 2024 年、第 3 四半期。")},
          10'000'000, 6, QString());
      break;
    case 2:
      s = RepeatedLines(
          {QStringLiteral("cafe\u0301"), QStringLiteral("n\u0303o"), QStringLiteral("αβγ"), QStringLiteral("Жизнь"),
           QStringLiteral("שלום"), QStringLiteral("مرحبا"), QStringLiteral("किताब"), QStringLiteral("สวัสดี"),
           QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), QStringLiteral("\u2764\uFE0F"),
           QStringLiteral("plain"), QStringLiteral("text")},
          10'000'000, 14, QStringLiteral(" "));
      break;
    case 3:
      s = QString(5'000'000, QChar(0));
      break;
    default:
      s.reserve(5'000'000);
      for (int i = 0; s.size() < 5'000'000; ++i) {
        const char16_t c = char16_t(1 + i % 31);
        s += QChar(c == u'\n' || c == u'\r' ? u'\x01' : c);
      }
  }
  return s;
}

template <typename E>
void BM_CharsLoad(benchmark::State& state) {
  const QString& text = CharsText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    E e;
    TimeLoad(state, e, text);
  }
}

// ---- Shapes ----

enum class Shape {
  Ascii,
  MarkRun,
  BasesWithMarks,
  EmojiFamilies,
  Jamo,
  RightToLeft,
  NulAfterEmoji,
  MixedBidi,
  Flags,
  RandomEmoji,
  TenScripts,
  Bidi
};
constexpr int kShapeCount = 12;
const char* const kShapeNames[kShapeCount] = {"ascii",        "mark_run",      "x_1000_marks",    "emoji_families",
                                              "jamo",         "right_to_left", "nul_after_emoji", "mixed_bidi",
                                              "random_flags", "random_emoji",  "ten_scripts",     "bidi_controls"};

// About `bytes` of UTF-8 made of `unit` repeated, with `between` after each.
QString Repeat(const QString& unit, qsizetype bytes, const QString& between = QString()) {
  const qsizetype each = (unit + between).toUtf8().size();
  QString s;
  const qsizetype times = std::max<qsizetype>(1, bytes / each);
  s.reserve(times * (unit.size() + between.size()));
  for (qsizetype i = 0; i < times; ++i) s += unit + between;
  return s;
}

const QString& ShapeText(Shape shape) {
  static std::map<Shape, QString> made;
  QString& s = made[shape];
  if (!s.isEmpty()) return s;
  constexpr qsizetype kBytes = 1'000'000;
  switch (shape) {
    case Shape::Ascii:
      s = Repeat(QStringLiteral("plain ascii text"), kBytes, QStringLiteral(" "));
      break;
    case Shape::MarkRun:
      s = QStringLiteral("a") + QString(kBytes / 2, QChar(0x0301));
      break;
    case Shape::BasesWithMarks:
      s = Repeat(QStringLiteral("x") + QString(1000, QChar(0x0301)), kBytes);
      break;
    case Shape::EmojiFamilies:
      s = Repeat(QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"), kBytes);
      break;
    case Shape::Jamo:
      // Syllables of a leading consonant, a vowel and a final one, three to a word.
      s = Repeat(QStringLiteral("\u1112\u1161\u11AB\u1100\u1173\u11AF\u1109\u1161\u11BC"), kBytes, QStringLiteral(" "));
      break;
    case Shape::RightToLeft:
      s = Repeat(QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD"), kBytes,
                 QStringLiteral(" "));
      break;
    case Shape::NulAfterEmoji:
      s = QString(5'000'000, QChar(0));
      break;
    case Shape::MixedBidi:
      s = Repeat(QStringLiteral("{\"msg\": \"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD\", \"n\": 12, \"ar\": "
                                "\"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 4.5\"},"),
                 kBytes, QStringLiteral(" "));
      break;
    case Shape::Flags:
      s = DenseLines::Make(DenseLines::Kind::Flags, kBytes);
      break;
    case Shape::RandomEmoji:
      s = DenseLines::Make(DenseLines::Kind::Emoji, kBytes);
      break;
    case Shape::TenScripts:
      s = DenseLines::Make(DenseLines::Kind::TenScripts, kBytes);
      break;
    case Shape::Bidi:
      s = DenseLines::Make(DenseLines::Kind::Bidi, kBytes);
      break;
  }
  return s;
}

// An editor for a shape: a plain area that wraps at its width, or a code
// editor (JSON, gutter) that keeps each line on one row.
struct ShapeEditor {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  DerizeVizo::Editor* editor = new DerizeVizo::Editor(window.get());
  explicit ShapeEditor(bool wrap) {
    window->resize(kWidth, kHeight);
    editor->resize(kWidth, kHeight);
    if (wrap) {
      CodeEditors::Setup(editor, QStringLiteral("plain"), QStringLiteral("Menlo"), 13, true, false);
      editor->SetWrapLines(true);
    } else {
      CodeEditors::Setup(editor, QStringLiteral("json"), QStringLiteral("Menlo"), 13, true, true);
    }
    window->show();
    QApplication::setActiveWindow(window.get());
    editor->setFocus();
  }
  // Painted as the window system paints it (into the window's own buffer),
  // so a paint that runs out of time leaves the rest to the paints it asks
  // for, as in the app; a grab would draw everything at once.
  void PaintNow() { editor->viewport()->repaint(); }
};

// Turns the event loop until it has been quiet (no stretch over 50 ms) for a
// second, or for at most 60 s: the longest stretch it was held up.
double LongestBlockUntilQuiet() {
  QElapsedTimer beat, calm, all;
  beat.start();
  calm.start();
  all.start();
  double longest = 0;
  QEventLoop loop;
  QTimer heartbeat;
  heartbeat.setInterval(0);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const double gap = beat.nsecsElapsed() / 1e6;
    beat.restart();
    longest = std::max(longest, gap);
    if (gap > 50) calm.restart();
    if (calm.elapsed() > 1000 || all.elapsed() > 60'000) loop.quit();
  });
  heartbeat.start();
  loop.exec();
  return longest;
}

// Before the NUL line, an emoji text in another editor of the same process,
// so that the emoji font is among the fallbacks already.
void ShowEmojiFirst() {
  static bool shown = false;
  if (shown) return;
  shown = true;
  static ShapeEditor* first = new ShapeEditor(false);
  first->editor->SetText(EmojiOneLineJson(1'000'000));
  first->PaintNow();
  LongestBlockUntilQuiet();
  first->window->hide();
}

// Load ("load_ms": set and painted; "set_ms" and "first_paint_ms", the
// setting of the text and the paint after it, separate events in the app;
// "blocked_ms": the longest single hold-up of those and of the loop until
// quiet), the middle of the text revealed and painted ("paint_ms"), a
// character typed in the middle and taken back ("key_ms", the longest
// single hold-up: the key, its paint or the loop until quiet), narrower and
// back ("resize_ms", likewise), and six caret blinks in the loop as the
// timer makes them ("idle_ms", all six).
void BM_Shape(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const bool wrap = state.range(1) != 0;
  const QString& text = ShapeText(shape);
  if (shape == Shape::NulAfterEmoji) ShowEmojiFirst();
  // How long `step` holds the thread, in milliseconds.
  const auto held = [](const auto& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
  };
  for (auto _ : state) {
    ShapeEditor e(wrap);
    QApplication::processEvents();
    const double set = held([&] {
      e.editor->SetText(text);
      e.editor->ResetScroll();
    });
    const double firstPaint = held([&] { e.PaintNow(); });
    const double load = set + firstPaint;
    const double after = LongestBlockUntilQuiet();
    state.SetIterationTime(load / 1e3);
    state.counters["load_ms"] = load;
    state.counters["set_ms"] = set;
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["blocked_ms"] = std::max({set, firstPaint, after});

    e.editor->SetSelectionLength(0);
    e.editor->SetCaretPos(text.size() / 2);
    state.counters["paint_ms"] = held([&] {
      e.editor->RevealOffset(text.size() / 2);
      e.PaintNow();
    });
    LongestBlockUntilQuiet();
    double key = 0;
    for (int i = 0; i < 4; ++i) {
      const double typed = held([&] {
        if (i % 2 == 0)
          SendKey(e.editor, Qt::Key_X, QStringLiteral("x"));
        else
          SendKey(e.editor, Qt::Key_Backspace);
      });
      const double painted = held([&] { e.PaintNow(); });
      key = std::max({key, typed, painted, LongestBlockUntilQuiet()});
    }
    state.counters["key_ms"] = key;

    // Narrower and back, each until painted and quiet: a wrapping area cuts
    // its rows again, with the caret (in the middle) kept in view.
    double resize = 0;
    for (const int width : {kWidth * 2 / 3, kWidth}) {
      const double resized = held([&] {
        e.window->resize(width, kHeight);
        e.editor->resize(width, kHeight);
      });
      const double painted = held([&] { e.PaintNow(); });
      resize = std::max({resize, resized, painted, LongestBlockUntilQuiet()});
    }
    state.counters["resize_ms"] = resize;

    QElapsedTimer idle;
    idle.start();
    for (int i = 0; i < 6; ++i) {
      e.editor->RedrawCaret();
      QApplication::processEvents();
    }
    state.counters["idle_ms"] = idle.nsecsElapsed() / 1e6;
  }
  state.counters["input_MB"] = text.toUtf8().size() / 1e6;
}

// Sets the text in the editor and paints it ("load_ms", the iteration's
// time), then the longest block until quiet ("blocked_ms"), then the caret
// put in the middle and painted there ("paint_ms").
void SetAndPaintTheMiddle(benchmark::State& state, ShapeEditor& e, const QString& text) {
  QApplication::processEvents();
  QElapsedTimer timer;
  timer.start();
  e.editor->SetText(text);
  e.editor->ResetScroll();
  e.PaintNow();
  const double load = timer.nsecsElapsed() / 1e6;
  state.SetIterationTime(load / 1e3);
  state.counters["load_ms"] = load;
  state.counters["blocked_ms"] = LongestBlockUntilQuiet();
  timer.restart();
  e.editor->SetCaretPos(text.size() / 2);
  e.editor->RevealOffset(text.size() / 2);
  e.PaintNow();
  state.counters["paint_ms"] = timer.nsecsElapsed() / 1e6;
}

// A row of tab-separated right-to-left words, as data copied from a
// spreadsheet reads: 5,000 characters, a tab every 7, set and painted in a
// plain area that wraps and in a code editor that does not ("load_ms"),
// then painted again with the caret at its middle ("paint_ms").
void BM_TabbedRightToLeftRow(benchmark::State& state) {
  const bool arabic = state.range(0) != 0;
  const bool wrap = state.range(1) != 0;
  const QString word = arabic ? QStringLiteral("\u0645\u0631\u062D \u0628\u0627\u0644")
                              : QStringLiteral("\u05E9\u05DC\u05D5 \u05E2\u05D5\u05DC");
  QString text;
  while (text.size() < 5000) text += word + QLatin1Char('\t');
  text.truncate(5000);
  for (auto _ : state) {
    ShapeEditor e(wrap);
    SetAndPaintTheMiddle(state, e, text);
  }
}

// Long rows of everyday mixed text, as minified API responses and SQL
// dumps reach them: a one-line SQL INSERT of rows with Hebrew names (kind
// 0), a minified JSON document with Hebrew keys and Arabic values (1), a
// Hebrew Markdown paragraph with links (2).
QString LongMixedRow(int kind, int length) {
  QString text;
  text.reserve(length + 200);
  if (kind == 0) {
    const QString names[] = {QStringLiteral("\u05D3\u05D5\u05D3 \u05DB\u05D4\u05DF"),
                             QStringLiteral("\u05E9\u05E8\u05D4 \u05DC\u05D5\u05D9")};
    text = QStringLiteral("INSERT INTO t VALUES ");
    for (int i = 0; text.size() < length; ++i)
      text += (i ? QStringLiteral(",") : QString()) + QStringLiteral("(%1,'%2')").arg(i).arg(names[i % 2]);
  } else if (kind == 1) {
    text = QStringLiteral("{");
    for (int i = 0; text.size() < length; ++i)
      text += QStringLiteral(
                  "\"\u05DE\u05E4\u05EA\u05D7%1\":\"\u05E2\u05E8\u05DA %1\",\"\u0645\u0641\u062A\u0627\u062D%1\":"
                  "[%1,\"\u0642\u064A\u0645\u0629 %1\"],")
                  .arg(i);
    text += QStringLiteral("\"end\":true}");
  } else {
    for (int i = 0; text.size() < length; ++i)
      text += QStringLiteral(
                  "\u05D6\u05D5\u05D4\u05D9 \u05E4\u05E1\u05E7\u05D4 [\u05E7\u05D9\u05E9\u05D5\u05E8 %1]"
                  "(https://example.com/page/%1) \u05D5\u05E2\u05D5\u05D3. ")
                  .arg(i);
  }
  return text;
}

// A long mixed row of 5,000, 50,000 and 1,000,000 characters on one line,
// in a code editor and in a plain area that wraps: set and painted, then
// painted at its middle (SetAndPaintTheMiddle), and a click in the view
// ("click_ms").
void BM_LongMixedRow(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const int length = static_cast<int>(state.range(1));
  const bool wrap = state.range(2) != 0;
  const QString text = LongMixedRow(kind, length);
  for (auto _ : state) {
    ShapeEditor e(wrap);
    SetAndPaintTheMiddle(state, e, text);
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(e.editor->CharPosAtXY(kWidth / 2, 8));
    state.counters["click_ms"] = timer.nsecsElapsed() / 1e6;
  }
  state.counters["chars"] = text.size();
}

// A plain area: the editor as it comes, no highlighting, no gutter, in a
// shown window, scrolling sideways or wrapping at its width.
struct PlainArea {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  DerizeVizo::Editor* editor = new DerizeVizo::Editor(window.get());
  explicit PlainArea(bool wrap) {
    window->resize(kWidth, kHeight);
    editor->resize(kWidth, kHeight);
    editor->SetWrapLines(wrap);
    window->show();
    QApplication::setActiveWindow(window.get());
    editor->setFocus();
  }
  void PaintNow() { editor->viewport()->repaint(); }
};

// A row of random words of one script, `length` characters on one line:
// Latin (script 0), Hebrew (1), Arabic (2); with `unbroken`, one word of
// them all.
QString WordsRow(int script, bool unbroken, qsizetype length) {
  constexpr char32_t kLetters[][2] = {{U'a', U'z'}, {0x05D0, 0x05EA}, {0x0627, 0x064A}};
  const auto& letters = kLetters[script];
  std::mt19937 random(31);
  QString text;
  text.reserve(length);
  while (text.size() < length) {
    const unsigned count = 2 + random() % 8;
    for (unsigned i = 0; i < count && text.size() < length; ++i)
      text += QChar(char16_t(letters[0] + random() % (letters[1] - letters[0] + 1)));
    if (!unbroken && text.size() < length) text += QLatin1Char(' ');
  }
  return text;
}

// A letter of the row's script typed at the end of a 1,000,000-character
// row in a plain area, and taken back with Backspace, in turns: rows of
// Hebrew and of Arabic words, and the same as one unbroken word, each beside
// a Latin row of the same shape and length (a row that reads left to right,
// as in any editor), in an area that scrolls sideways and in one that
// wraps. "key_ms" is the worst key with its paint (how long the letter
// takes to show, the iteration's time), "blocked_ms" the longest stretch
// the event loop was held up, the loop until quiet after each key
// included.
void BM_KeyAtRowEnd(benchmark::State& state) {
  const int script = static_cast<int>(state.range(0));
  const bool unbroken = state.range(1) != 0;
  const bool wrap = state.range(2) != 0;
  const QString text = WordsRow(script, unbroken, 1'000'000);
  const QString letters[] = {QStringLiteral("x"), QStringLiteral("\u05E9"), QStringLiteral("\u0645")};
  PlainArea e(wrap);
  e.editor->SetText(text);
  e.editor->SetCaretPos(text.size());
  e.editor->RevealOffset(text.size());
  e.PaintNow();
  LongestBlockUntilQuiet();
  double worstKey = 0, worstBlock = 0;
  int n = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    if (n++ % 2 == 0)
      SendKey(e.editor, Qt::Key_X, letters[script]);
    else
      SendKey(e.editor, Qt::Key_Backspace);
    e.PaintNow();
    const double key = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(key / 1e3);
    worstKey = std::max(worstKey, key);
    worstBlock = std::max({worstBlock, key, LongestBlockUntilQuiet()});
  }
  state.counters["key_ms"] = worstKey;
  state.counters["blocked_ms"] = worstBlock;
  state.counters["chars"] = static_cast<double>(text.size());
}

// Typing at the end of a short right-to-left row, as in a chat log or a
// translation file: 2,000 rows of Hebrew and Arabic words with numbers,
// emoji and Latin, 40 to 120 characters each, in a code editor and in a
// plain area that wraps. A Hebrew letter typed, then taken back, each
// painted; the slowest in "worst_ms".
void BM_ShortRightToLeftRowKeystroke(benchmark::State& state) {
  const bool wrap = state.range(0) != 0;
  const QString words[] = {QStringLiteral("\u05E9\u05DC\u05D5\u05DD"),
                           QStringLiteral("\u05E2\u05D5\u05DC\u05DD"),
                           QStringLiteral("\u0645\u0631\u062D\u0628\u0627"),
                           QStringLiteral("\u0644\u0627 \u0625\u0644\u0647"),
                           QStringLiteral("\U0001F600"),
                           QStringLiteral("\U0001F44D\U0001F3FD"),
                           QStringLiteral("ok"),
                           QStringLiteral("2024"),
                           QStringLiteral("12.5%,"),
                           QStringLiteral("(\u05D0)")};
  QString text;
  for (int row = 0; row < 2000; ++row) {
    const int length = 40 + (row * 37) % 81;
    QString line;
    for (int w = row; line.size() < length; ++w) line += words[(w * 7) % std::size(words)] + QLatin1Char(' ');
    text += line.left(length) + QLatin1Char('\n');
  }
  ShapeEditor e(wrap);
  QApplication::processEvents();
  e.editor->SetText(text);
  const auto line = e.editor->PrivateLines()->GetLine(1000);
  const qint64 end = line->Offset() + line->Length() - line->DelimiterLength;
  e.editor->SetCaretPos(end);
  e.editor->RevealOffset(end);
  e.PaintNow();
  LongestBlockUntilQuiet();
  int n = 0, typed = 0;
  state.counters["worst_ms"] = 1000 * TimePaintedSteps(state, e, [&] {
                                 const qint64 before = e.editor->TextLength();
                                 if (n++ % 2 == 0)
                                   SendKey(e.editor, Qt::Key_unknown, QStringLiteral("\u05E9"));
                                 else
                                   SendKey(e.editor, Qt::Key_Backspace);
                                 typed += e.editor->TextLength() != before;
                               });
  state.counters["edits"] = typed;
}

double PeakMegabytesOfShape(int shape, bool wrap) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--shape-memory-of"), QString::number(shape), QString::number(wrap ? 1 : 0)});
  child.waitForFinished(-1);
  return QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble();
}

// A child's shape argument for a process that makes the shape's text, then
// shows and paints an empty editor of the same kind beside it.
constexpr int kEmptyEditorOf = -1000;

// The peak of a process that loads and paints the shape, less the peak of
// one that only makes its text ("editor_MB", with everything a shown editor
// costs whatever it holds: its window, fonts and glyph caches), and less the
// peak of one that makes the text and shows an empty editor ("text_MB", what
// holding and drawing this text adds), each against the input's size.
void BM_ShapeMemory(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  const bool wrap = state.range(1) != 0;
  double mb = 0, base = 0, empty = 0;
  for (auto _ : state) {
    mb = PeakMegabytesOfShape(shape, wrap);
    base = PeakMegabytesOfShape(-1 - shape, wrap);
    empty = PeakMegabytesOfShape(kEmptyEditorOf + shape, wrap);
  }
  const double input = ShapeText(static_cast<Shape>(shape)).toUtf8().size() / 1e6;
  state.counters["peak_MB"] = mb;
  state.counters["editor_MB"] = mb - base;
  state.counters["input_MB"] = input;
  state.counters["memory_ratio"] = (mb - base) / input;
  state.counters["text_MB"] = mb - empty;
  state.counters["text_ratio"] = (mb - empty) / input;
}

void ShapeArguments(benchmark::internal::Benchmark* b) {
  for (int shape = 0; shape < kShapeCount; ++shape)
    for (int wrap = 1; wrap >= 0; --wrap) b->Args({shape, wrap});
  b->ArgNames({"shape", "wrap"});
}

// Peak resident memory of a child process that loads and paints the text.
double PeakMegabytes(const char* which) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-memory-of"), QLatin1String(which)});
  child.waitForFinished(-1);
  return QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble();
}

// Reports the child's peak and that peak less the peak of a child that only
// builds the sample text, which both editors are handed.
void BM_PeakMemory(benchmark::State& state, const char* which) {
  double mb = 0, base = 0;
  for (auto _ : state) {
    mb = PeakMegabytes(which);
    base = PeakMegabytes("text");
  }
  state.counters["peak_MB"] = mb;
  state.counters["editor_MB"] = mb - base;
  state.counters["text_MB"] = SampleText().toUtf8().size() / 1e6;
  state.counters["lines"] = SampleText().count(QLatin1Char('\n'));
}

double OwnPeakMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  }
  return 0;
}

}  // namespace

BENCHMARK_TEMPLATE(BM_LoadToFirstPaint, StockEditor)
    ->Name("LoadToFirstPaint/QPlainTextEdit")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LoadToFirstPaint, CodeEditor)
    ->Name("LoadToFirstPaint/Editor")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_KeystrokeDeepInTheText, StockEditor)
    ->Name("KeystrokeDeep/QPlainTextEdit")
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_KeystrokeDeepInTheText, CodeEditor)
    ->Name("KeystrokeDeep/Editor")
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TypingRun, StockEditor)
    ->Name("TypingRun/QPlainTextEdit")
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TypingRun, CodeEditor)
    ->Name("TypingRun/Editor")
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PageDown, StockEditor)
    ->Name("PageDown/QPlainTextEdit")
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PageDown, CodeEditor)
    ->Name("PageDown/Editor")
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineKeystroke, StockEditor)
    ->Name("LongLineKeystroke/QPlainTextEdit/middle")
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineKeystroke, CodeEditor)
    ->Name("LongLineKeystroke/Editor/middle")
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineKeystroke, StockEditor)
    ->Name("LongLineKeystroke/QPlainTextEdit/end")
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineKeystroke, CodeEditor)
    ->Name("LongLineKeystroke/Editor/end")
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineArrow, StockEditor)
    ->Name("LongLineArrow/QPlainTextEdit")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineArrow, CodeEditor)
    ->Name("LongLineArrow/Editor")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineClick, StockEditor)
    ->Name("LongLineClick/QPlainTextEdit")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineClick, CodeEditor)
    ->Name("LongLineClick/Editor")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineJsonLoad)
    ->Name("OneLineJsonLoad/Editor/10MB")
    ->Arg(10)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineJsonLoad)
    ->Name("OneLineJsonLoad/Editor/40MB")
    ->Arg(40)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineJsonKeystroke)
    ->Name("OneLineJsonKeystroke/Editor/10MB")
    ->Arg(10)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineJsonKeystroke)
    ->Name("OneLineJsonKeystroke/Editor/40MB")
    ->Arg(40)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineJsonCaretBlink)
    ->Name("OneLineJsonCaretBlink/Editor/10MB/start")
    ->Args({10, 0})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineJsonCaretBlink)
    ->Name("OneLineJsonCaretBlink/Editor/10MB/middle")
    ->Args({10, 1})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineJsonCaretBlink)
    ->Name("OneLineJsonCaretBlink/Editor/10MB/end")
    ->Args({10, 2})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineJsonCaretBlink)
    ->Name("OneLineJsonCaretBlink/Editor/40MB/start")
    ->Args({40, 0})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineJsonCaretBlink)
    ->Name("OneLineJsonCaretBlink/Editor/40MB/middle")
    ->Args({40, 1})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineJsonCaretBlink)
    ->Name("OneLineJsonCaretBlink/Editor/40MB/end")
    ->Args({40, 2})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLinesLoad)
    ->Name("ShortLinesLoad/Editor/1M")
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLinesLoad)
    ->Name("ShortLinesLoad/Editor/2M")
    ->Arg(2'000'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLinesLoad)
    ->Name("ShortLinesLoad/Editor/3M")
    ->Arg(3'000'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CharsLoad, StockEditor)
    ->Name("CharsLoad/QPlainTextEdit/emoji_json_10MB")
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CharsLoad, CodeEditor)
    ->Name("CharsLoad/Editor/emoji_json_10MB")
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CharsLoad, StockEditor)
    ->Name("CharsLoad/QPlainTextEdit/cjk_10MB")
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CharsLoad, CodeEditor)
    ->Name("CharsLoad/Editor/cjk_10MB")
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CharsLoad, StockEditor)
    ->Name("CharsLoad/QPlainTextEdit/mixed_scripts_10MB")
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CharsLoad, CodeEditor)
    ->Name("CharsLoad/Editor/mixed_scripts_10MB")
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CharsLoad, StockEditor)
    ->Name("CharsLoad/QPlainTextEdit/nul_line_5MB")
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CharsLoad, CodeEditor)
    ->Name("CharsLoad/Editor/nul_line_5MB")
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CharsLoad, StockEditor)
    ->Name("CharsLoad/QPlainTextEdit/control_line_5MB")
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CharsLoad, CodeEditor)
    ->Name("CharsLoad/Editor/control_line_5MB")
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabbedRightToLeftRow)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"arabic", "wrap"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongMixedRow)
    ->ArgsProduct({{0, 1, 2}, {5000, 50000, 1000000}, {0, 1}})
    ->ArgNames({"kind", "chars", "wrap"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyAtRowEnd)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})
    ->ArgNames({"script", "unbroken", "wrap"})
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortRightToLeftRowKeystroke)
    ->ArgName("wrap")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shape)->Apply(ShapeArguments)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeMemory)->Apply(ShapeArguments)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, QPlainTextEdit, "stock")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, Editor, "editor")->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--peak-memory-of") {
    if (QByteArray(argv[2]) == "text") {
      (void)SampleText().size();
    } else if (QByteArray(argv[2]) == "stock") {
      StockEditor e;
      e.Load();
      e.PaintNow();
    } else {
      CodeEditor e;
      e.Load();
      e.PaintNow();
    }
    std::printf("%.1f\n", OwnPeakMegabytes());
    return 0;
  }
  if (argc == 4 && QByteArray(argv[1]) == "--shape-memory-of") {
    const int shape = QByteArray(argv[2]).toInt();
    if (shape >= kEmptyEditorOf && shape < kEmptyEditorOf + kShapeCount) {
      const auto of = static_cast<Shape>(shape - kEmptyEditorOf);
      if (of == Shape::NulAfterEmoji) ShowEmojiFirst();
      (void)ShapeText(of).size();
      ShapeEditor e(QByteArray(argv[3]) == "1");
      e.PaintNow();
      LongestBlockUntilQuiet();
    } else if (shape < 0) {
      if (static_cast<Shape>(-1 - shape) == Shape::NulAfterEmoji) ShowEmojiFirst();
      (void)ShapeText(static_cast<Shape>(-1 - shape)).size();
    } else {
      if (static_cast<Shape>(shape) == Shape::NulAfterEmoji) ShowEmojiFirst();
      ShapeEditor e(QByteArray(argv[3]) == "1");
      e.editor->SetText(ShapeText(static_cast<Shape>(shape)));
      e.PaintNow();
      LongestBlockUntilQuiet();
    }
    std::printf("%.1f\n", OwnPeakMegabytes());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
