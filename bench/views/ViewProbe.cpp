// Mossglint's real main window, driven through one case of bench_views: the
// named tool is shown and settles, then the input (read from a file before
// the clock starts) is handed to it as a paste, or, for a keystroke case,
// handed over and left to settle before one key is typed into the input, or,
// for a case that changes what the view already shows, handed over and left
// to settle before a second paste or an option change.
// From that moment the probe records
//   shown:   when the watched output control first paints with no view's
//            work left on a worker thread (painted while such work ran:
//            when that work is done; a page viewer: when the page has
//            loaded, or when a script polling its content finds it
//            changed),
//   quiet:   when the event loop last had a busy stretch before a whole second
//            of calm (a heartbeat timer ticks every 5 ms; a 100 ms bucket is
//            busy when its ticks came more than 20 ms late in total, or while
//            a view's work ran on a worker thread; a busy bucket's stretch
//            ends at its last late tick, or at the first tick that found the
//            view's work done, not at the bucket's end),
//   blocked: the longest gap between two heartbeat ticks,
//   peak:    the process's peak resident size,
//   window:  the process's resident size as the clock starts (the settled
//            window with the input read, before the case does anything),
// and writes "shown_ms quiet_ms blocked_ms peak_kb window_kb unquiet" to the
// result file (readers of the first four figures alone still read them
// right). A window that is not quiet within five minutes fails the case;
// given --unquiet-after SECONDS, it is reported after that long with
// unquiet 1 (settling before the input or after it), else 0.
//
// With a fourth argument, BEFORE, the tool first takes that file's text and
// settles with it: the case starts from a window that has shown it.
//
// Usage: view_probe [--unquiet-after SECONDS] CASE INPUT RESULT [BEFORE]. Runs with its own temporary home
// (bench_views sets HOME and the XDG folders) and with the update check off.
#include "app/MainWindow.h"
#include "app/Shell.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/views/ToolView.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "platform/LatestWork.h"
#include "tools/AllTools.h"

#include <QAbstractScrollArea>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// What a case does to the window.
struct Case {
  const char* name;
  const char* tool;
  // Run on the shown view before the input arrives (a mode to select).
  std::function<void(ToolView*)> prepare;
  // The control whose first paint counts as the output being shown.
  const char* output;
  // Keystroke cases: where the key goes, after the input has settled;
  // empty for cases that measure the input's arrival.
  std::function<QWidget*(ToolView*)> keyTarget;
  // Change cases: what is done to the view once the input has settled;
  // measured instead of the arrival.
  std::function<void(ToolView*)> change = nullptr;
  // Or the change is a second paste of as much text.
  bool pasteAgain = false;
  // Or the input goes through Paste and Detect from the clipboard, to
  // whichever tool takes it (`output` then names no control).
  bool detect = false;
  // Or the input is put on the clipboard and pasted with Ctrl+V into the
  // control of this name, as a user pastes into a box.
  const char* pasteInto = nullptr;
};

QWidget* Child(ToolView* view, const char* name) { return view->findChild<QWidget*>(QString::fromLatin1(name)); }

void PressSegment(ToolView* view, const char* name, int index) {
  auto* button = view->findChild<SegmentedButton*>(QString::fromLatin1(name));
  if (button == nullptr) return;
  button->SetSelectedSegment(index);
  emit button->Pressed(index);
}

// The caret goes just after the input's first digit, so the typed digit
// changes a number and the document stays valid.
QWidget* CaretAfterFirstDigit(ToolView* view) {
  auto* editor = view->findChild<DerizeVizo::Editor*>(QStringLiteral("InputArea"));
  if (editor == nullptr) return nullptr;
  const QString text = editor->Text();
  qsizetype at = 0;
  while (at < text.size() && !text.at(at).isDigit()) ++at;
  editor->SetCaretPos(at + 1);
  return editor;
}

QWidget* CaretAtEndOf(ToolView* view, const char* name) {
  auto* editor = view->findChild<DerizeVizo::Editor*>(QString::fromLatin1(name));
  if (editor == nullptr) return nullptr;
  editor->SetCaretPos(editor->TextLength());
  return editor;
}

QWidget* CaretAtEnd(ToolView* view) { return CaretAtEndOf(view, "InputArea"); }

void ToggleIgnoreCase(ToolView* view) {
  if (auto* check = view->findChild<QCheckBox*>(QStringLiteral("IgnoreCaseCheck"))) check->toggle();
}

// The input file's path: a case may read a file beside it.
QString gInputPath;

// Text Diff's changed box takes the file beside the input (INPUT.changed)
// through its paste button, before the input goes into the original box.
void PasteChangedBeside(ToolView* view) {
  QFile file(gInputPath + QStringLiteral(".changed"));
  if (!file.open(QIODevice::ReadOnly)) return;
  QGuiApplication::clipboard()->setText(QString::fromUtf8(file.readAll()));
  if (auto* button = view->findChild<QAbstractButton*>(QStringLiteral("PasteRightButton"))) button->click();
}

void DedupeOn(ToolView* view) {
  if (auto* dedupe = view->findChild<QCheckBox*>(QStringLiteral("DedupeCheck"))) dedupe->setChecked(true);
}

// The window a third narrower, as far as it goes, else wider: the views
// lay out again and a wrapping area cuts its rows again.
void ResizeWindow(ToolView* view) {
  QWidget* window = view->window();
  const int narrower = std::max(window->minimumWidth(), window->width() * 2 / 3);
  window->resize(narrower < window->width() ? narrower : window->width() * 4 / 3, window->height());
}

void ChooseLanguage(ToolView* view, int index) {
  if (auto* menu = view->findChild<QComboBox*>(QStringLiteral("LanguageMenu"))) menu->setCurrentIndex(index);
}

void ChooseStyle(ToolView* view, int index) {
  if (auto* menu = view->findChild<QComboBox*>(QStringLiteral("StyleMenu"))) menu->setCurrentIndex(index);
}

const Case kCases[] = {
    {"json", "JSON Formatter", nullptr, "OutputArea", nullptr},
    {"json-key", "JSON Formatter", nullptr, "OutputArea", CaretAfterFirstDigit},
    {"base64", "Base64", nullptr, "OutputArea", nullptr},
    {"base64-again", "Base64", nullptr, "OutputArea", nullptr, nullptr, true},
    {"base64-decode", "Base64", [](ToolView* view) { PressSegment(view, "ModeMenu", 1); }, "OutputArea", nullptr},
    {"linesort", "Line Sort and Dedupe", DedupeOn, "OutputArea", nullptr},
    {"linesort-again", "Line Sort and Dedupe", DedupeOn, "OutputArea", nullptr, nullptr, true},
    {"linesort-option", "Line Sort and Dedupe", DedupeOn, "OutputArea", nullptr, ToggleIgnoreCase},
    {"xml", "XML Formatter", nullptr, "OutputArea", nullptr},
    {"csv", "JSON and CSV", [](ToolView* view) { PressSegment(view, "ModeMenu", 1); }, "OutputArea", nullptr},
    {"json-csv", "JSON and CSV", [](ToolView* view) { PressSegment(view, "ModeMenu", 0); }, "OutputArea", nullptr},
    // The style is chosen each time: the view keeps the last one chosen.
    {"case-upper", "String Case Converter", [](ToolView* view) { ChooseStyle(view, 11); }, "OutputArea", nullptr},
    {"case-snake", "String Case Converter", [](ToolView* view) { ChooseStyle(view, 2); }, "OutputArea", nullptr},
    {"entities", "HTML Entities", [](ToolView* view) { ChooseStyle(view, 2); }, "OutputArea", nullptr},
    // The same texts pasted with Ctrl+V into the input.
    {"csv-paste", "JSON and CSV", [](ToolView* view) { PressSegment(view, "ModeMenu", 1); }, "OutputArea", nullptr,
     nullptr, false, false, "InputArea"},
    {"json-csv-paste", "JSON and CSV", [](ToolView* view) { PressSegment(view, "ModeMenu", 0); }, "OutputArea", nullptr,
     nullptr, false, false, "InputArea"},
    {"regexp-paste", "RegExp Tester",
     [](ToolView* view) {
       if (auto* field = view->findChild<QLineEdit*>(QStringLiteral("PatternField"))) field->setText("[a-z]+");
     },
     "MatchesArea", nullptr, nullptr, false, false, "TestArea"},
    {"base64-decode-paste", "Base64", [](ToolView* view) { PressSegment(view, "ModeMenu", 1); }, "OutputArea", nullptr,
     nullptr, false, false, "InputArea"},
    {"case-upper-paste", "String Case Converter", [](ToolView* view) { ChooseStyle(view, 11); }, "OutputArea", nullptr,
     nullptr, false, false, "InputArea"},
    {"xml-paste", "XML Formatter", nullptr, "OutputArea", nullptr, nullptr, false, false, "InputArea"},
    {"entities-paste", "HTML Entities", [](ToolView* view) { ChooseStyle(view, 2); }, "OutputArea", nullptr, nullptr,
     false, false, "InputArea"},
    {"diff", "Text Diff", nullptr, "DiffArea", nullptr},
    {"regexp-key", "RegExp Tester",
     [](ToolView* view) {
       if (auto* field = view->findChild<QLineEdit*>(QStringLiteral("PatternField"))) field->setText("[a-z]+");
     },
     "MatchesArea", [](ToolView* view) { return Child(view, "PatternField"); }},
    {"markdown-key", "Markdown Preview", nullptr, "Viewer", CaretAtEnd},
    // Big pastes, for the longest block and the memory they take.
    {"sql", "SQL Formatter", nullptr, "OutputArea", nullptr},
    {"markdown", "Markdown Preview", nullptr, "Viewer", nullptr},
    {"regexp", "RegExp Tester",
     [](ToolView* view) {
       if (auto* field = view->findChild<QLineEdit*>(QStringLiteral("PatternField"))) field->setText("[a-z]+");
     },
     "MatchesArea", nullptr},
    {"textdiff", "Text Diff", nullptr, "DiffArea", nullptr},
    {"textdiff-pair", "Text Diff", PasteChangedBeside, "DiffArea", nullptr},
    {"jsonviewer", "JSON Viewer", nullptr, "JSONTree", nullptr},
    {"detect", "JSON Formatter", nullptr, "", nullptr, nullptr, false, true},
    // One long line pasted into a tool's box.
    {"hash-line", "Hash Generator", nullptr, "Md5Field", nullptr, nullptr, false, false, "InputArea"},
    {"jwt-line", "JWT Debugger", nullptr, "ClaimsArea", nullptr, nullptr, false, false, "TokenArea"},
    {"url-line", "URL Tools", nullptr, "OutputArea", nullptr, nullptr, false, false, "InputArea"},
    {"barcode-line", "Barcodes", nullptr, "InputArea", nullptr, nullptr, false, false, "InputArea"},
    {"entities-line", "HTML Entities", nullptr, "OutputArea", nullptr, nullptr, false, false, "InputArea"},
    {"backslash-line", "Backslash Escape", nullptr, "OutputArea", nullptr, nullptr, false, false, "InputArea"},
    // A key typed at the end of a text the tool has taken whole.
    {"hash-key", "Hash Generator", nullptr, "Md5Field", CaretAtEnd},
    {"url-key", "URL Tools", nullptr, "OutputArea", CaretAtEnd},
    {"textdiff-key", "Text Diff", nullptr, "DiffArea", [](ToolView* view) { return CaretAtEndOf(view, "LeftArea"); }},
    {"json-key-end", "JSON Formatter", nullptr, "OutputArea", CaretAtEnd},
    // A text pasted with Ctrl+V into JSON Formatter's input.
    {"json-paste", "JSON Formatter", nullptr, "OutputArea", nullptr, nullptr, false, false, "InputArea"},
    // The window resized once the text has settled.
    {"hash-resize", "Hash Generator", nullptr, "InputArea", nullptr, ResizeWindow},
    {"json-resize", "JSON Formatter", nullptr, "InputArea", nullptr, ResizeWindow},
    // The language is chosen each time: the probes share a home, where the
    // view keeps the last one chosen.
    {"curl-code", "cURL to Code", [](ToolView* view) { ChooseLanguage(view, 0); }, "OutputArea", nullptr},
    {"curl-code-go", "cURL to Code", [](ToolView* view) { ChooseLanguage(view, 3); }, "OutputArea", nullptr},
};

class Probe : public QObject {
  Q_OBJECT
 public:
  Probe(const Case& c, QString input, QString resultFile, QString before)
      : mCase(c), mInput(std::move(input)), mResultFile(std::move(resultFile)), mBefore(std::move(before)) {}

  // The window not quiet this long after the input (or while settling
  // before it) is reported as such instead of failing the case.
  void ReportUnquietAfter(double seconds) {
    mGiveUpMs = seconds * 1000;
    mReportUnquiet = true;
  }

  void Start() {
    MainWindow* window = MainWindow::Instance();
    window->ShowTool(QString::fromLatin1(mCase.tool), QString());
    mView = window->CurrentView();
    if (mView == nullptr) return Fail("the tool did not show");
    if (mCase.prepare) mCase.prepare(mView);
    if (mBefore.isNull()) return Run();
    // The text before is shown and settles, and goes before the clock.
    window->ShowTool(QString::fromLatin1(mCase.tool), mBefore);
    Settle([this] {
      mBefore = QString();
      Run();
    });
  }

  void Run() {
    if (mCase.detect) {
      QGuiApplication::clipboard()->setText(mInput);
      Settle([this] {
        Begin();
        Shell::Instance()->PasteAndDetect();
      });
      return;
    }
    WatchOutput();
    if (mCase.pasteInto != nullptr) {
      QWidget* box = Child(mView, mCase.pasteInto);
      if (box == nullptr) return Fail("no box to paste into");
      Settle([this, box] {
        QGuiApplication::clipboard()->setText(mInput);
        box->setFocus(Qt::OtherFocusReason);
        Begin();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
      });
    } else if (mCase.pasteAgain) {
      // The same amount of text again, not the same text (a paste of what is
      // already there could be taken for no change), made before the clock.
      QString again = mInput;
      if (!again.isEmpty()) again[0] = again[0] == QLatin1Char('#') ? QLatin1Char('%') : QLatin1Char('#');
      Hand();
      Settle([this, again = std::move(again)] {
        Begin();
        MainWindow::Instance()->ShowTool(QString::fromLatin1(mCase.tool), again);
      });
    } else if (mCase.change) {
      Hand();
      Settle([this] {
        Begin();
        mCase.change(mView);
      });
    } else if (mCase.keyTarget) {
      Hand();
      Settle([this] {
        if (!mWatchingPage) return Type();
        // A page takes changes by script, not by loading again: its
        // content is counted before the key and watched after it.
        CountPage([this](qint64 count) {
          mPageBaseline = count;
          Type();
        });
      });
    } else {
      Settle([this] {
        if (!mWatchingPage) {
          Begin();
          return Hand();
        }
        // A page that has loaded takes the input by script, as for a key.
        CountPage([this](qint64 count) {
          mPageBaseline = count;
          Begin();
          Hand();
        });
      });
    }
  }

 public slots:
  void PageLoaded() {
    mPageSeen = true;
    if (mClock.isValid() && !mSettling && mShownMs < 0) mShownMs = Now();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A page's widgets repaint before the new page has loaded: only the
    // viewer's signal says the change is shown.
    // Nor does a paint while the view's work still runs on a worker thread:
    // that shows the output from before.
    if (event->type() == QEvent::Paint && !mWatchingPage && mClock.isValid() && !mSettling && mShownMs < 0) {
      if (LatestWork::Outstanding() == 0)
        mShownMs = Now();
      else
        mPaintedBeforeDone = true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  double Now() const { return double(mClock.nsecsElapsed()) / 1e6; }

  void Fail(const char* why) {
    std::fprintf(stderr, "view_probe: %s\n", why);
    QCoreApplication::exit(1);
  }

  void WatchOutput() {
    QWidget* output = Child(mView, mCase.output);
    if (output == nullptr) return Fail("no output control");
    // A scroll area paints on its viewport; a web view on a child of its own.
    output->installEventFilter(this);
    for (QWidget* child : output->findChildren<QWidget*>()) child->installEventFilter(this);
    // A page shows the change once it has loaded, which is no paint of a
    // widget; the viewer says so by its signal.
    if (output->metaObject()->indexOfSignal("DocumentComplete(QUrl)") >= 0) {
      connect(output, SIGNAL(DocumentComplete(QUrl)), this, SLOT(PageLoaded()));
      mWatchingPage = true;
    }
  }

  // The number of top-level nodes of the page's content, by a script in a
  // world of the application's (the page's own scripts may be off).
  void CountPage(std::function<void(qint64)> then) {
    auto* viewer = qobject_cast<QWebEngineView*>(Child(mView, mCase.output));
    if (viewer == nullptr) return Fail("the output is no page viewer");
    viewer->page()->runJavaScript(QStringLiteral("(function(){var c=document.getElementById('c');"
                                                 "return c?c.childNodes.length:-1})()"),
                                  QWebEngineScript::ApplicationWorld,
                                  [then = std::move(then)](const QVariant& value) { then(value.toLongLong()); });
  }

  // Polls the page after the key or paste until its content has changed.
  void WatchPage() {
    if (mShownMs >= 0 || mPolling) return;
    mPolling = true;
    CountPage([this](qint64 count) {
      mPolling = false;
      if (mShownMs < 0 && count != mPageBaseline) mShownMs = Now();
    });
  }

  void Hand() { MainWindow::Instance()->ShowTool(QString::fromLatin1(mCase.tool), mInput); }

  void Type() {
    QWidget* target = mCase.keyTarget(mView);
    if (target == nullptr) return Fail("no key target");
    target->setFocus(Qt::OtherFocusReason);
    Begin();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }

  // Runs `then` once the event loop has been calm for a second.
  void Settle(std::function<void()> then) {
    mSettling = true;
    mThen = std::move(then);
    StartHeartbeat();
  }

  void Begin() {
    mWindowKilobytes = StatusKilobytes("VmRSS:");
    mClock.start();
    mShownMs = -1;
    mPaintedBeforeDone = false;
    mLongestGapMs = 0;
    mLastBusyMs = 0;
    mBucketStartMs = 0;
    mBucketLateMs = 0;
    mBucketBusyEndMs = 0;
    mBucketWorked = false;
    mWorkSeen = false;
    mLastTickMs = 0;
    mSettling = false;
    StartHeartbeat();
  }

  void StartHeartbeat() {
    if (!mBeat.isActive()) {
      mBeat.setTimerType(Qt::PreciseTimer);
      mBeat.setInterval(kBeatMs);
      connect(&mBeat, &QTimer::timeout, this, &Probe::Tick, Qt::UniqueConnection);
      mBeat.start();
    }
    if (!mClock.isValid()) mClock.start();
    mLastTickMs = Now();
    mBucketStartMs = mLastTickMs;
    mBucketLateMs = 0;
    mBucketBusyEndMs = 0;
    mBucketWorked = false;
    mLastBusyMs = mLastTickMs;
  }

  void Tick() {
    const double now = Now();
    if (!mSettling && mWatchingPage && mClock.isValid()) WatchPage();
    // The output painted while other work of the view (its input on the way)
    // still ran: shown once that work is done.
    if (!mSettling && mPaintedBeforeDone && mShownMs < 0 && LatestWork::Outstanding() == 0) mShownMs = now;
    const double gap = now - mLastTickMs;
    mLastTickMs = now;
    if (!mSettling && gap > mLongestGapMs) mLongestGapMs = gap;
    if (gap > kBeatMs + 1) {
      mBucketLateMs += gap - kBeatMs;
      mBucketBusyEndMs = now;
    }
    const bool working = LatestWork::Outstanding() > 0;
    if (working || mWorkSeen) {
      mBucketBusyEndMs = now;
      mBucketWorked = true;
    }
    mWorkSeen = working;
    if (now - mBucketStartMs >= kBucketMs) {
      // Work on a worker thread keeps the view busy however calm the loop.
      if (mBucketLateMs > kBusyLateMs || mBucketWorked) mLastBusyMs = std::max(mLastBusyMs, mBucketBusyEndMs);
      mBucketStartMs = now;
      mBucketLateMs = 0;
      mBucketBusyEndMs = 0;
      mBucketWorked = false;
    }
    if (now - mLastBusyMs < kCalmMs) {
      if (now <= mGiveUpMs) return;
      if (!mReportUnquiet) return Fail("the event loop never became quiet");
      // A window that stays busy for good (a paint that takes seconds, made
      // again on every caret blink) is a figure too: the case goes on, and
      // the result says that the limit was reached.
      mNeverQuiet = true;
    }
    // A page still loading is not quiet, however calm the loop: the input
    // goes to a view whose first page has loaded.
    if (mSettling && mWatchingPage && !mPageSeen && now < mGiveUpMs) return;
    if (!mSettling && mWatchingPage && mShownMs < 0 && now < mGiveUpMs) return;
    if (mSettling) {
      mSettling = false;
      mBeat.stop();
      mClock.invalidate();
      auto then = std::move(mThen);
      then();
      return;
    }
    mBeat.stop();
    Finish();
  }

  void Finish() {
    const double quiet = std::max(mLastBusyMs, mShownMs);
    QFile result(mResultFile);
    if (!result.open(QIODevice::WriteOnly)) return Fail("cannot write the result");
    result.write(QByteArray::number(mShownMs, 'f', 1) + ' ' + QByteArray::number(quiet, 'f', 1) + ' ' +
                 QByteArray::number(mLongestGapMs, 'f', 1) + ' ' + QByteArray::number(StatusKilobytes("VmHWM:")) + ' ' +
                 QByteArray::number(mWindowKilobytes) + ' ' + (mNeverQuiet ? "1" : "0") + '\n');
    result.close();
    QCoreApplication::exit(0);
  }

  // A size line of /proc/self/status ("VmHWM:" the peak, "VmRSS:" now), in KB.
  static long StatusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const qsizetype length = qsizetype(std::strlen(field));
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith(field)) return line.mid(length).trimmed().split(' ').first().toLong();
    return 0;
  }

  static constexpr int kBeatMs = 5;
  static constexpr double kBucketMs = 100;
  static constexpr double kBusyLateMs = 20;
  static constexpr double kCalmMs = 1000;

  const Case& mCase;
  QString mInput;
  QString mResultFile;
  QString mBefore;  // null: none
  double mGiveUpMs = 300000;
  bool mReportUnquiet = false;
  bool mNeverQuiet = false;  // the limit was reached, settling or after the input
  QPointer<ToolView> mView;
  QTimer mBeat;
  QElapsedTimer mClock;
  bool mSettling = false;
  bool mWatchingPage = false;
  bool mPageSeen = false;
  bool mPolling = false;
  qint64 mPageBaseline = -1;
  std::function<void()> mThen;
  double mShownMs = -1;
  long mWindowKilobytes = 0;
  bool mPaintedBeforeDone = false;
  double mLongestGapMs = 0;
  double mLastTickMs = 0;
  double mLastBusyMs = 0;
  double mBucketStartMs = 0;
  double mBucketLateMs = 0;
  // The bucket's last late tick, or the first tick after its work was seen.
  double mBucketBusyEndMs = 0;
  bool mBucketWorked = false;  // the view's work ran during the bucket
  bool mWorkSeen = false;      // ... at the last tick
};

}  // namespace

int main(int argc, char** argv) {
  double unquietSeconds = 0;
  if (argc > 2 && std::strcmp(argv[1], "--unquiet-after") == 0) {
    unquietSeconds = std::atof(argv[2]);
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  if (argc != 4 && argc != 5) {
    std::fputs("usage: view_probe [--unquiet-after SECONDS] CASE INPUT RESULT [BEFORE]\n", stderr);
    return 2;
  }
  const Case* chosen = nullptr;
  for (const Case& c : kCases)
    if (std::strcmp(c.name, argv[1]) == 0) chosen = &c;
  if (chosen == nullptr) {
    std::fprintf(stderr, "view_probe: unknown case %s\n", argv[1]);
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::ReadOnly)) return 2;
  const QString input = QString::fromUtf8(file.readAll());
  file.close();
  gInputPath = QString::fromLocal8Bit(argv[2]);
  const QString resultFile = QString::fromLocal8Bit(argv[3]);
  QString before;
  if (argc == 5) {
    QFile beforeFile(QString::fromLocal8Bit(argv[4]));
    if (!beforeFile.open(QIODevice::ReadOnly)) return 2;
    before = QString::fromUtf8(beforeFile.readAll());
  }

  // No update check: its network traffic is no part of any case.
  Settings::SetInteger("updateCheckEnabled", 0);
  Probe* probe = nullptr;
  int code = Startup::Run(argc, argv, AllTools(), [&] {
    probe = new Probe(*chosen, input, resultFile, std::move(before));
    if (unquietSeconds > 0) probe->ReportUnquietAfter(unquietSeconds);
    probe->setParent(QCoreApplication::instance());
    // After the window's own opening, which follows its first paint.
    QTimer::singleShot(0, probe, [probe] { probe->Start(); });
  });
  return code;
}

#include "ViewProbe.moc"
