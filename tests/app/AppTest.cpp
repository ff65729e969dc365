/*
 * Exercises the application's shell from the outside: menus are read as lists of captions, menu
 * items and tray entries are triggered, and the results are read back from the main window, the
 * settings file, the clipboard and the recorded messages. The fixture supplies fake tools whose
 * scores a test sets, and views that record the text they received. The application, its main
 * window, its menu bar and the clipboard are shared by the whole process, so tests that loop over
 * cases clear the window, the messages or the stored values before each one. Texts scored in the
 * background are held at a gate, which makes the order of events certain without timing. Two plain
 * tests at the end check the feedback address and the system's description.
 */
#include "app/App.h"
#include "app/Favorites.h"
#include "app/Feedback.h"
#include "app/MainMenuBar.h"
#include "platform/Appearance.h"
#include "platform/Problems.h"
#include "app/ToolMenuItem.h"
#include "app/TrayController.h"
#include "app/update/UpdateManager.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/ReadableText.h"
#include "tests/support/WaitForWork.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest/QTest>

#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// Separators become "-", so one list comparison checks the wording, the order and the grouping
// together.
QStringList Captions(const QMenu* menu) {
  QStringList captions;
  for (const QAction* action : menu->actions()) captions << (action->isSeparator() ? "-" : action->text());
  return captions;
}

// Comparing the result with a list of one caption also proves that no other item in the menu is
// checked.
QStringList Checked(const QMenu* menu) {
  QStringList checked;
  for (const QAction* action : menu->actions())
    if (action->isChecked()) checked << action->text();
  return checked;
}

QMenu* ToolsMenu() { return MainMenuBar::Instance()->Menu("ToolsMenu"); }
// This is the submenu that the Tools menu shows under the caption "All".
QMenu* AllMenu() { return MainMenuBar::Instance()->Menu("ToolsAll"); }

using AppTest = ShellTest;

TEST_F(AppTest, OpeningBuildsTheToolsMenuAndClosingSavesTheSettings) {
  App* app = App::Instance();
  app->Opening();
  ASSERT_TRUE(app->Tray);
  // The offscreen platform has no tray: the application runs without one,
  // and closing its window quits.
  EXPECT_FALSE(app->Tray->Installed());
  EXPECT_TRUE(QApplication::quitOnLastWindowClosed());

  EXPECT_EQ(Captions(ToolsMenu()), (QStringList{"No favorites yet", "-", "All"}));
  EXPECT_FALSE(ToolsMenu()->actions()[0]->isEnabled());
  // The 65 entries count category headings and separators as well as tools. A category is a
  // disabled heading followed by its tools, with a separator before the next heading.
  const QList<QAction*> all = AllMenu()->actions();
  ASSERT_EQ(all.size(), 65);
  EXPECT_EQ(all[0]->text(), "CONVERTERS");
  EXPECT_FALSE(all[0]->isEnabled());
  EXPECT_EQ(Captions(AllMenu()).mid(1, 5), (QStringList{"Cron Parser", "Number Base", "Unix Time", "-", "DATABASE"}));
  // The last category takes entries 61 to 64, a heading and three tools, which brings the total to
  // 65 with no separator left at the end.
  EXPECT_EQ(Captions(AllMenu()).mid(61),
            (QStringList{"TIME", "Date Calculator", "Time Zone Converter", "World Clock"}));
  // Opening made the main window, which shows the first tool.
  EXPECT_EQ(Checked(AllMenu()), QStringList{"Cron Parser"});

  // The file is removed first, so finding it afterwards proves that Closing wrote it.
  QFile::remove(Settings::SettingsFile());
  app->Closing();
  EXPECT_TRUE(QFile::exists(Settings::SettingsFile()));
}

TEST_F(AppTest, TheEndStateDoesNotDependOnWhichOpensFirst) {
  for (const bool windowFirst : {true, false}) {
    // Both orders start without a window and with the application reset; otherwise the second pass
    // would find the menus and window of the first. Deleting is harmless when no window exists.
    delete MainWindow::Existing();
    App::Instance()->ResetForTesting();
    // The remembered tool is also a favorite, so its check mark has to appear in both menus,
    // whichever of the window and the menus is made last.
    Settings::SetString("lastTool", "Base64");
    Favorites::SetFavorite("Base64", true);
    if (windowFirst) MainWindow::Instance();
    App::Instance()->Opening();
    if (!windowFirst) MainWindow::Instance();
    EXPECT_EQ(Checked(ToolsMenu()), QStringList{"Base64"}) << windowFirst;
    EXPECT_EQ(Checked(AllMenu()), QStringList{"Base64"}) << windowFirst;
  }
}

TEST_F(AppTest, QuittingClosesTheMainWindowFirstSoItsFrameIsStored) {
  MainWindow::Instance()->resize(1010, 790);
  MainWindow::Instance()->move(70, 80);
  App::Instance()->Quit();
  // The default of -1 stands for a value that was never stored. One value from the move and one
  // from the resize show that both position and size were saved.
  EXPECT_EQ(Settings::GetInteger("windowLeft", -1), 70);
  EXPECT_EQ(Settings::GetInteger("windowHeight", -1), 790);
}

// A quit that comes while a modal dialog waits (a signal's, the status
// item's) ends the dialog's event loop too, and still closes the window so
// its frame is stored, whether or not the dialog would close by itself.
TEST_F(AppTest, QuittingEndsModalDialogsAndStillStoresTheFrame) {
  struct Case {
    const char* name;
    // Shows its dialog modally; returns once the dialog has ended.
    std::function<void()> run;
  };
  // Quits from inside the event loop that `exec` runs.
  const auto quitSoon = [] { QTimer::singleShot(0, App::Instance(), [] { App::Instance()->Quit(); }); };
  // Each case builds its dialog on its own stack and queues the quit before calling exec, so the
  // quit runs inside that dialog's event loop and run returns only when the loop has ended.
  const std::vector<Case> cases = {
      {"dialog",
       [&] {
         QDialog dialog;
         quitSoon();
         dialog.exec();
       }},
      {"message box",
       [&] {
         QMessageBox box(QMessageBox::Information, "Mossglint", "Saved.", QMessageBox::Ok);
         quitSoon();
         box.exec();
       }},
      // No button cancels, so the box refuses to be closed.
      {"message box without a cancelling button",
       [&] {
         QMessageBox box(QMessageBox::Question, "Mossglint", "Keep the changes?",
                         QMessageBox::Save | QMessageBox::Discard);
         quitSoon();
         box.exec();
       }},
      {"file dialog",
       [&] {
         QFileDialog dialog;
         // Qt's own dialog is an ordinary widget, which the watchdog below can find and reject; a
         // native one need not be.
         dialog.setOption(QFileDialog::DontUseNativeDialog);
         quitSoon();
         dialog.exec();
       }},
      {"dialog over a dialog",
       [&] {
         QDialog outer;
         // The inner box is opened from a timer that fires in the outer dialog's loop, so two
         // loops are nested when the quit comes. Both have to end, the inner first, before run can
         // return.
         QTimer::singleShot(0, &outer, [&] {
           QMessageBox inner(QMessageBox::Question, "Mossglint", "Really?", QMessageBox::Yes | QMessageBox::No, &outer);
           quitSoon();
           inner.exec();
         });
         outer.exec();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow::Instance()->resize(1010, 790);
    MainWindow::Instance()->move(70, 80);
    // A width of 0 wipes what the previous case stored; without it, the 1010 saved by an earlier
    // case would satisfy the check below.
    Settings::SetInteger("windowWidth", 0);
    // A dialog the quit left open is ended here, so the test goes on.
    bool leftOpen = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Rejecting goes on until no modal dialog is left, because with nested dialogs the outer one
    // becomes the active one once the inner has closed. The test then fails on leftOpen instead of
    // hanging.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      leftOpen = true;
      while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    // The watchdog lives only for this pass of the loop, so it cannot fire into a later case.
    watchdog.start(10000);
    c.run();
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Settings::GetInteger("windowWidth", -1), 1010);
    // Either outcome passes: the window is gone, or it still exists but is hidden.
    EXPECT_FALSE(MainWindow::Existing() && MainWindow::Existing()->isVisible());
    delete MainWindow::Existing();
  }
}

// The desktop session's request to commit the data saves what quitting
// saves, the window's frame among it, and the window stays.
TEST_F(AppTest, CommittingTheSessionsDataSavesTheFrameAndGoesOnRunning) {
  MainWindow* window = MainWindow::Instance();
  window->resize(1010, 790);
  window->move(70, 80);
  Favorites::SetFavorite("Base64", true);
  // With the old file gone, what is read below can only come from CommitData.
  QFile::remove(Settings::SettingsFile());
  App::Instance()->CommitData();
  QFile file(Settings::SettingsFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
  EXPECT_EQ(saved["windowLeft"].toInt(-1), 70);
  EXPECT_EQ(saved["windowTop"].toInt(-1), 80);
  EXPECT_EQ(saved["windowWidth"].toInt(-1), 1010);
  EXPECT_EQ(saved["windowHeight"].toInt(-1), 790);
  EXPECT_EQ(saved["favorites"].toString(), "Base64");
  // The same object, still visible, shows that the window was neither closed nor made again in
  // order to save its frame.
  EXPECT_EQ(MainWindow::Existing(), window);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(AppTest, AnExceptionFromAnEventHandlerReachesTheProblemDialog) {
  // Throws only for the User event, so the widget's construction and destruction go through the
  // normal handler.
  class Throwing : public QWidget {
   protected:
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) throw std::runtime_error("handler failed");
      return QWidget::event(e);
    }
  };
  std::vector<QString> explanations;
  Dialogs::SetMessageHookForTesting([&](const QString&, const QString& e) { explanations.push_back(e); });
  Problems::ResetForTesting();
  Throwing widget;
  QEvent event(QEvent::User);
  // sendEvent delivers at once, so the exception has to be caught on its way back up and reported
  // before this call returns; no event loop is needed.
  QApplication::sendEvent(&widget, &event);
  ASSERT_EQ(explanations.size(), 1u);
  // Only the end of the text is compared: the exception's type, then its message. What comes
  // before it is left open.
  EXPECT_TRUE(explanations[0].endsWith("std::runtime_error: handler failed"));
  Problems::ResetForTesting();
}

TEST_F(AppTest, ClosingBeforeOpeningOnlySaves) {
  App::Instance()->Closing();
  EXPECT_TRUE(QFile::exists(Settings::SettingsFile()));
  // Closing must cope with a tray that was never made, and must not make one.
  EXPECT_FALSE(App::Instance()->Tray);
}

TEST_F(AppTest, FavouritesAreListedByNameAndRebuildsLeaveNoStaleItems) {
  App* app = App::Instance();
  for (const char* name : {"Unix Time", "Base64", "cURL to Code", "JSON Formatter", "Hash Generator"})
    Favorites::SetFavorite(name, true);
  // A favorite that names no registered tool must not turn up in the menu, as the caption list
  // below confirms.
  Favorites::SetFavorite("No Such Tool", true);
  // Repeated rebuilds would lengthen both menus if old entries were kept; the exact captions and
  // the unchanged count of 65 rule that out.
  for (int i = 0; i < 5; ++i) app->RebuildToolsMenu();
  // The order ignores case: "cURL to Code" stands between "Base64" and "Hash Generator", while
  // plain character order would put its small c after "Unix Time".
  EXPECT_EQ(Captions(ToolsMenu()),
            (QStringList{"Base64", "cURL to Code", "Hash Generator", "JSON Formatter", "Unix Time", "-", "All"}));
  EXPECT_EQ(AllMenu()->actions().size(), 65);
  auto* item = qobject_cast<ToolMenuItem*>(ToolsMenu()->actions()[0]);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Tag(), "Base64");
  EXPECT_TRUE(item->isEnabled());

  for (const char* name : {"Unix Time", "Base64", "cURL to Code", "JSON Formatter", "Hash Generator"})
    Favorites::SetFavorite(name, false);
  app->RebuildToolsMenu();
  EXPECT_EQ(Captions(ToolsMenu()), (QStringList{"No favorites yet", "-", "All"}));
}

TEST_F(AppTest, TheCurrentToolIsCheckedInBothPlaces) {
  Favorites::SetFavorite("Base64", true);
  App::Instance()->RebuildToolsMenu();
  // The name is given in small letters on purpose: tools are found without regard to case, and the
  // check mark still lands on "Base64".
  MainWindow::Instance()->ShowTool("base64", "");
  EXPECT_EQ(Checked(ToolsMenu()), QStringList{"Base64"});
  EXPECT_EQ(Checked(AllMenu()), QStringList{"Base64"});
  MainWindow::Instance()->ShowTool("Unix Time", "");
  // "Unix Time" is no favorite here, so the top level has nothing to check, and the mark of the
  // previous tool must be gone.
  EXPECT_TRUE(Checked(ToolsMenu()).isEmpty());
  EXPECT_EQ(Checked(AllMenu()), QStringList{"Unix Time"});
}

TEST_F(AppTest, ChoosingAToolItemShowsTheTool) {
  App::Instance()->RebuildToolsMenu();
  for (QAction* action : AllMenu()->actions())
    if (action->text() == "JSON Viewer") action->trigger();
  EXPECT_EQ(MainWindow::Instance()->CurrentToolName(), "JSON Viewer");
}

TEST_F(AppTest, PasteAndDetectOpensTheHighestScoreOfAtLeastTwenty) {
  struct Case {
    std::vector<std::pair<const char*, qint64>> scores;
    const char* opened;  // nullptr: no tool takes it
  };
  // The scores sit on both sides of the limit: 20 opens a tool, while 19 and a negative score do
  // not. In the tie the winner is listed in the middle, so the order in which the scores were set
  // cannot explain the result.
  const Case cases[] = {
      {{{"Base64", 30}, {"URL Tools", 80}}, "URL Tools"},
      {{{"Unix Time", 20}}, "Unix Time"},
      {{{"Unix Time", 19}, {"Base64", -5}}, nullptr},
      {{}, nullptr},
      // A tie goes to the tool earlier in registry order (by category, then name).
      {{{"XML Formatter", 85}, {"Unix Time", 85}, {"Color Picker", 85}}, "Unix Time"},
  };
  for (const Case& c : cases) {
    delete MainWindow::Existing();
    Messages.clear();
    // Clears the scorers of the previous case; a leftover 85 would otherwise beat the scores set
    // for this one.
    for (ITool* tool : ToolRegistry::All()) static_cast<FakeTool*>(tool)->Score = nullptr;
    // The score is copied into the lambda because the scorer is called after this loop has ended,
    // when the loop's own variables are gone.
    for (const auto& [name, score] : c.scores) Fake(name)->Score = [score = score](const QString&) { return score; };
    // The spaces and the line break at the ends must reach the tool unchanged, as the check of the
    // received text shows.
    QApplication::clipboard()->setText("  clipboard text \n");
    App::Instance()->PasteAndDetect();
    if (c.opened == nullptr) {
      EXPECT_EQ(Messages, QStringList{"Mossglint could not tell which tool this text is for."});
      // A text that no tool takes must not bring up the main window either.
      EXPECT_EQ(MainWindow::Existing(), nullptr);
      continue;
    }
    EXPECT_TRUE(Messages.isEmpty());
    ASSERT_NE(MainWindow::Existing(), nullptr);
    EXPECT_EQ(MainWindow::Existing()->CurrentToolName(), c.opened);
    EXPECT_EQ(ViewOf(c.opened)->Received, QStringList{"  clipboard text \n"});
  }
}

// A big clipboard text is scored on a worker: the window answers meanwhile,
// the busy cursor shows, and the latest Paste and Detect is the one that
// opens a tool. The worker is held at a gate inside a tool's scorer.
class BigPasteTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Short test texts can now go to the worker: "big text from the clipboard" has 27 characters
    // and is scored there, while "second" has 6 and is scored at once.
    App::Instance()->DetectInBackgroundFrom = 16;
    NewGate();
  }
  // The order matters. A worker held at the gate would never finish, so the gate opens first; the
  // scorers use this fixture's lock and gate, so the work must end before the fixture is taken
  // down.
  void TearDown() override {
    Release();
    EXPECT_TRUE(ViewTesting::WaitForWork());
    // The application object outlives the test, so the limit goes back to 256 * 1024 = 262144 for
    // the tests that follow.
    App::Instance()->DetectInBackgroundFrom = qsizetype(256) * 1024;
    AppTest::TearDown();
  }
  // The tool scores `score` for texts starting with `lead`, once the gate
  // opens. (Set once per test: a superseded scoring may still be running.)
  void Gated(const char* tool, const QString& lead, qint64 score) {
    // Runs on the worker for a big text. Texts with another beginning score 0 without waiting, so
    // a newer paste is not held up by this scorer at the gate meant for the older one.
    Fake(tool)->Score = [this, lead, score](const QString& text) {
      if (!text.startsWith(lead)) return qint64(0);
      std::shared_future<void> gate;
      {
        // The future is copied under the lock and waited for outside it. Waiting with the lock
        // held would block NewGate on the test's thread, and the copy keeps this call tied to the
        // gate that was current when it began.
        const std::lock_guard<std::mutex> hold(mLock);
        gate = mGateOpens;
      }
      gate.wait();
      return score;
    };
  }
  // Needed before each new round, since a promise can be fulfilled only once. A scorer still
  // holding the earlier future is not moved to the new gate.
  void NewGate() {
    const std::lock_guard<std::mutex> hold(mLock);
    mGate = std::promise<void>();
    mGateOpens = mGate.get_future().share();
    mReleased = false;
  }
  // May be called twice, by the test and again by TearDown: the flag prevents a second set_value,
  // which would throw.
  void Release() {
    if (!mReleased) mGate.set_value();
    mReleased = true;
  }
  // Asks for both signs at once, the application's own state and the cursor the user sees. Qt
  // returns a null pointer when no override cursor is set.
  static bool Busy() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return App::Instance()->Detecting() && cursor != nullptr && cursor->shape() == Qt::BusyCursor;
  }
  static void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    App::Instance()->PasteAndDetect();
  }

  std::mutex mLock;
  std::promise<void> mGate;
  std::shared_future<void> mGateOpens;
  // Starts as true because there is no gate to open until NewGate has run, so an early Release
  // does nothing.
  bool mReleased = true;
};

TEST_F(BigPasteTest, TheWindowAnswersWhileABigTextIsScored) {
  Gated("Unix Time", "big", 50);
  Paste("big text from the clipboard");
  EXPECT_TRUE(Busy());
  EXPECT_EQ(MainWindow::Existing(), nullptr);
  bool ticked = false;
  // A zero timer fires only if the event loop turns. The worker is still held at the gate, so the
  // tick proves that scoring does not block the window's thread.
  QTimer::singleShot(0, [&] { ticked = true; });
  QTest::qWait(20);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(MainWindow::Existing(), nullptr);

  Release();
  // Waits for the scoring to finish and its result to be handled, so the checks below need no
  // delay of their own.
  ASSERT_TRUE(ViewTesting::WaitForWork());
  EXPECT_FALSE(Busy());
  // No override cursor may be left at all: one set without a matching restore would keep the busy
  // cursor over the whole application.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ASSERT_NE(MainWindow::Existing(), nullptr);
  EXPECT_EQ(MainWindow::Existing()->CurrentToolName(), "Unix Time");
  EXPECT_EQ(ViewOf("Unix Time")->Received, QStringList{"big text from the clipboard"});
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(BigPasteTest, TheLatestPasteWins) {
  struct Case {
    const char* name;
    QString second;  // what is pasted while the first text is scored
    const char* opened;
    QStringList messages;
  };
  const Case cases[] = {
      {"a newer big text", "second big text here", "URL Tools", {}},
      {"a newer small text", "second", "URL Tools", {}},
      {"a newer text no tool takes",
       "nothing claims this one",
       nullptr,
       {"Mossglint could not tell which tool this text is for."}},
  };
  // The first text would score 90 against the 40 of the newer one, so a stale result that was not
  // dropped would show up as "Unix Time" being opened.
  Gated("Unix Time", "first", 90);
  Fake("URL Tools")->Score = [](const QString& text) { return text.startsWith("second") ? 40 : 0; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete MainWindow::Existing();
    Messages.clear();
    NewGate();
    // This text is held at the gate, so it is certain to be unfinished when the second paste
    // comes.
    Paste("first big text, scored slowly");
    ASSERT_TRUE(Busy());
    Paste(c.second);
    // The gate opens only after the second paste, so the first scoring ends last and its late
    // result has to be ignored.
    Release();
    ASSERT_TRUE(ViewTesting::WaitForWork());
    EXPECT_FALSE(Busy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Messages, c.messages);
    if (c.opened == nullptr) {
      EXPECT_EQ(MainWindow::Existing(), nullptr);
      continue;
    }
    ASSERT_NE(MainWindow::Existing(), nullptr);
    EXPECT_EQ(MainWindow::Existing()->CurrentToolName(), c.opened);
    EXPECT_EQ(ViewOf(c.opened)->Received, QStringList{c.second});
    // A view would remain in the cache if the superseded result had opened its tool even for a
    // moment before the right one was shown.
    EXPECT_EQ(MainWindow::Existing()->CachedView("Unix Time"), nullptr);
  }
}

TEST_F(BigPasteTest, ABigTextNoToolTakesIsSaidSoAfterItsScoring) {
  // 19 is one below the lowest score that opens a tool.
  Gated("Unix Time", "big", 19);
  Paste("big text that scores too low");
  // While scoring is still going on it is too early to say that no tool fits.
  EXPECT_TRUE(Messages.isEmpty());
  Release();
  ASSERT_TRUE(ViewTesting::WaitForWork());
  EXPECT_EQ(Messages, QStringList{"Mossglint could not tell which tool this text is for."});
  EXPECT_EQ(MainWindow::Existing(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(AppTest, PasteAndDetectWithoutTextOnTheClipboard) {
  // The clipboard takes ownership of this object, so the test does not delete it.
  auto* picture = new QMimeData;
  picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
  QApplication::clipboard()->setMimeData(picture);
  // This tool would claim any text with 99, so the message shows that a clipboard holding only a
  // picture is never offered for scoring.
  Fake("Base64")->Score = [](const QString&) { return 99; };
  App::Instance()->PasteAndDetect();
  EXPECT_EQ(Messages, QStringList{"There is no text on the clipboard."});
  EXPECT_EQ(MainWindow::Existing(), nullptr);
}

TEST_F(AppTest, ActivateToolShowsTheWindowAndKeepsTheToolForUnknownOrEmptyNames) {
  App* app = App::Instance();
  app->ActivateTool("Base64");
  EXPECT_EQ(MainWindow::Instance()->CurrentToolName(), "Base64");
  EXPECT_TRUE(MainWindow::Instance()->isVisible());
  app->ActivateTool("");
  app->ActivateTool("No Such Tool");
  EXPECT_EQ(MainWindow::Instance()->CurrentToolName(), "Base64");
  // Activating a tool by name only shows it; no text is handed to its view.
  EXPECT_TRUE(ViewOf("Base64")->Received.isEmpty());
}

TEST_F(AppTest, TrayMenuListsFavouritesThenAllToolsThenCommands) {
  Favorites::SetFavorite("Unix Time", true);
  Favorites::SetFavorite("Base64", true);
  // The menu is complete once the object is constructed; Rebuild is needed only after the
  // favorites change, as below.
  TrayController tray;
  EXPECT_EQ(Captions(tray.RootMenu.get()), (QStringList{"Base64", "Unix Time", "-", "All Tools", "-",
                                                        "Paste and Detect", "Show Mossglint", "Quit Mossglint"}));
  const QList<QAction*> root = tray.RootMenu->actions();
  // The data carries what a choice means: a tool's name, a reserved tag for pasting or quitting,
  // or an empty text for showing the window.
  EXPECT_EQ(root[0]->data().toString(), "Base64");
  EXPECT_EQ(root[5]->data().toString(), "__paste__");
  EXPECT_EQ(root[6]->data().toString(), "");
  EXPECT_EQ(root[7]->data().toString(), "__quit__");
  const QMenu* all = root[3]->menu();
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->actions().size(), 65);
  EXPECT_EQ(all->actions()[0]->text(), "CONVERTERS");
  EXPECT_FALSE(all->actions()[0]->isEnabled());

  Favorites::SetFavorite("Unix Time", false);
  Favorites::SetFavorite("Base64", false);
  tray.Rebuild();
  // The actions are fetched again from the menu, since the list taken before the rebuild describes
  // the old entries.
  EXPECT_EQ(Captions(tray.RootMenu.get()).mid(0, 3), (QStringList{"No favorites yet", "-", "All Tools"}));
  EXPECT_FALSE(tray.RootMenu->actions()[0]->isEnabled());
}

// A click on the status item opens its menu: under the icon where the tray
// reports where that is, else at the pointer where the platform knows it
// (X11 beside a tray that speaks to the desktop over D-Bus), else not at
// all, the desktop opening it where it does (Wayland). Other activations
// are the tray's own.
TEST_F(AppTest, AClickOnTheStatusItemOpensItsMenuWhereThePlatformCanTell) {
  TrayController tray;
  QMenu* menu = tray.RootMenu.get();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The icon lies in the middle of the screen, which leaves the menu room to open there instead of
  // being pushed in from an edge. The pointer is well away from it, so the two opening places
  // cannot be confused.
  const QRect icon(screen.center(), QSize(22, 22));
  const QPoint pointer = screen.center() - QPoint(100, 80);
  using R = QSystemTrayIcon;
  struct Case {
    const char* what;
    R::ActivationReason reason;
    QRect icon;
    std::optional<QPoint> pointer;
    // No value means that the menu must stay closed.
    std::optional<QPoint> opensAt;
  };
  // Where the icon's place is known it wins over the pointer. QRect counts its last row as the
  // bottom, so an icon at y = 300 that is 22 high opens its menu at y = 321.
  const Case cases[] = {
      {"a tray that reports the icon", R::Trigger, icon, pointer, icon.bottomLeft()},
      {"a tray that does not, on X11", R::Trigger, QRect(), pointer, pointer},
      {"a tray that does not, on Wayland", R::Trigger, QRect(), std::nullopt, std::nullopt},
      {"a right click", R::Context, icon, pointer, std::nullopt},
      {"a double click", R::DoubleClick, QRect(), pointer, std::nullopt},
      {"a middle click", R::MiddleClick, icon, pointer, std::nullopt},
  };
  for (const Case& c : cases) {
    // Hidden before each case, so a visible menu can only come from this activation.
    menu->hide();
    tray.Activated(c.reason, c.icon, c.pointer);
    EXPECT_EQ(menu->isVisible(), c.opensAt.has_value()) << c.what;
    if (c.opensAt && menu->isVisible()) {
      EXPECT_EQ(menu->geometry().topLeft(), *c.opensAt) << c.what;
    }
  }
  menu->hide();
}

// The panel holding the tray is the desktop's, light or dark whatever the
// application's own appearance: at the sizes trays draw icons, the icon
// stands out from a light panel and from a dark one, in either appearance.
TEST_F(AppTest, TheTrayIconStandsOutOnLightAndDarkPanels) {
  const QColor panels[] = {QColor(255, 255, 255), QColor(239, 239, 239), QColor(128, 128, 128), QColor(48, 48, 48),
                           QColor(0, 0, 0)};
  for (const bool dark : {false, true}) {
    Appearance::SetDarkForTesting(dark);
    const QIcon icon = TrayController::Icon();
    for (const int size : {16, 22, 24, 32}) {
      for (const QColor& panel : panels) {
        QImage shown(size, size, QImage::Format_ARGB32);
        // The picture starts as the bare panel and the icon is blended over it, so
        // half-transparent edges are judged by the color that is really seen.
        shown.fill(panel);
        QPainter painter(&shown);
        icon.paint(&painter, shown.rect());
        painter.end();
        // The pixels that differ from the panel as much as large text must.
        int standingOut = 0;
        for (int y = 0; y < size; ++y)
          for (int x = 0; x < size; ++x)
            if (ReadableText::ContrastRatio(shown.pixelColor(x, y), panel) >= 3.0) ++standingOut;
        // An eighth of the area has to stand out: 32 of 256 pixels at size 16, and 60 of 484 at
        // size 22, where the division rounds down.
        EXPECT_GE(standingOut, size * size / 8)
            << (dark ? "dark" : "light") << " appearance, " << size << " px on " << panel.name().toStdString();
      }
    }
  }
  Appearance::SetDarkForTesting(std::nullopt);
}

TEST_F(AppTest, TrayChoicesRepeatedWithinAThirdOfASecondRunOnce) {
  // The test's own clock in ticks, sixty to the second; it moves only where the test adds to it.
  double now = 6000;
  Ticks::SetSourceForTesting([&] { return now; });
  App* app = App::Instance();
  app->Opening();
  MainWindow* window = MainWindow::Instance();
  TrayController& tray = *app->Tray;

  tray.Choose("Base64");
  EXPECT_EQ(window->CurrentToolName(), "Base64");
  // Switching to another tool makes the next choice visible: "Base64" would come back if the
  // repeat were not dropped.
  window->ShowTool("Unix Time", "");
  now += 17;  // 0.283 s
  // Another spelling of the same name still counts as a repeat.
  tray.Choose("base64");
  EXPECT_EQ(window->CurrentToolName(), "Unix Time");
  // Now 19 ticks after the choice that ran, and only 2 after the one that was dropped. The entry
  // runs again, so time is counted from the last choice that was carried out.
  now += 2;  // an ignored repeat does not extend the window
  tray.Choose("Base64");
  EXPECT_EQ(window->CurrentToolName(), "Base64");

  window->ShowTool("Unix Time", "");
  tray.Choose("JSON Viewer");  // a different entry right away runs
  EXPECT_EQ(window->CurrentToolName(), "JSON Viewer");

  QApplication::clipboard()->setText("x");
  Messages.clear();
  // No scorer is set for this text, so the message proves that the tag led to Paste and Detect.
  tray.Choose(TrayController::kPasteTag);
  EXPECT_EQ(Messages, QStringList{"Mossglint could not tell which tool this text is for."});
}

TEST_F(AppTest, MenuBarHasItsItemsOnce) {
  MainMenuBar* bar = MainMenuBar::Instance();
  EXPECT_EQ(bar, MainMenuBar::Instance());
  struct Case {
    const char* name;
    const char* caption;
    const char* shortcut;
  };
  const Case cases[] = {
      {"FileOpenFile", "&Open File\u2026", "Ctrl+O"},
      {"FileQuit", "&Quit", "Ctrl+Q"},
      {"EditUndo", "&Undo", "Ctrl+Z"},
      {"EditCut", "Cu&t", "Ctrl+X"},
      {"EditCopy", "&Copy", "Ctrl+C"},
      {"EditPaste", "&Paste", "Ctrl+V"},
      {"EditClear", "&Delete", ""},
      {"EditSelectAll", "Select &All", "Ctrl+A"},
      {"EditPasteAndDetect", "Paste and D&etect", ""},
      {"ViewToggleSidebar", "Hide Sidebar", "Ctrl+B"},
      {"ViewFilter", "&Filter", "Ctrl+F"},
      {"ToolsAll", "All", ""},
      {"WindowMinimize", "Minimize", "Ctrl+M"},
      {"WindowMaximize", "Maximize", ""},
      {"HelpAboutMossglint", "About Mossglint", ""},
      {"HelpCheckForUpdates", "Check for Updates\u2026", ""},
      {"HelpReportBug", "Report a Bug\u2026", ""},
      {"HelpSuggestTool", "Suggest a Tool\u2026", ""},
  };
  for (const Case& c : cases) {
    QAction* item = bar->Item(c.name);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->text(), c.caption) << c.name;
    EXPECT_EQ(item->shortcut().toString(), c.shortcut) << c.name;
    EXPECT_TRUE(item->isEnabled()) << c.name;
  }
  // The list of tools is not part of the bar itself: it stays empty until the application rebuilds
  // the Tools menu.
  EXPECT_TRUE(AllMenu()->actions().isEmpty());
  EXPECT_EQ(Captions(ToolsMenu()), QStringList{"All"});

  QWidget first;
  QWidget second;
  QMenuBar* a = bar->CreateBarFor(&first);
  QMenuBar* b = bar->CreateBarFor(&second);
  QStringList titles;
  for (QAction* action : a->actions()) titles << action->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "View", "Tools", "Window", "&Help"}));
  // The lists hold pointers, so equality means that both windows' bars share the very same
  // actions, and a change to one item shows in every bar.
  EXPECT_EQ(a->actions(), b->actions());
}

// Within a menu no two items share an access key, so each key reaches its
// item: with the Edit menu open, E runs Paste and Detect.
TEST_F(AppTest, AccessKeysAreUniqueWithinEachMenu) {
  MainMenuBar* bar = MainMenuBar::Instance();
  for (const char* name : {"FileMenu", "EditMenu", "ViewMenu", "ToolsMenu", "WindowMenu", "HelpMenu"}) {
    QMenu* menu = bar->Menu(name);
    ASSERT_NE(menu, nullptr) << name;
    QMap<QString, QString> keys;
    for (const QAction* item : menu->actions()) {
      // "&Quit" gives "alt+q", and "Paste and D&etect" gives "alt+e". A caption without a marked
      // letter gives an empty text and is skipped, as several of those may stand in one menu.
      const QString key = QKeySequence::mnemonic(item->text()).toString().toLower();
      if (key.isEmpty()) continue;
      EXPECT_FALSE(keys.contains(key)) << name << ": " << item->text().toStdString() << " and "
                                       << keys.value(key).toStdString() << " share " << key.toStdString();
      keys.insert(key, item->text());
    }
  }

  QWidget window;
  bar->CreateBarFor(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  QMenu* edit = bar->Menu("EditMenu");
  // The second spy makes sure that the key does not run Delete, whose caption also contains an e
  // but marks its D.
  QSignalSpy pasteAndDetect(bar->Item("EditPasteAndDetect"), &QAction::triggered);
  QSignalSpy clear(bar->Item("EditClear"), &QAction::triggered);
  edit->popup(QPoint(0, 0));
  QTest::keyClick(edit, Qt::Key_E);
  EXPECT_EQ(pasteAndDetect.count(), 1);
  EXPECT_EQ(clear.count(), 0);
  EXPECT_FALSE(edit->isVisible());
}

TEST_F(AppTest, EditItemsActOnTheFocusedWidget) {
  QWidget window;
  auto* line = new QLineEdit("hello world", &window);
  auto* area = new QPlainTextEdit("first\nsecond", &window);
  window.show();
  QApplication::setActiveWindow(&window);
  MainMenuBar* bar = MainMenuBar::Instance();

  line->setFocus();
  // Selects "hello " with its space, six characters, so cutting leaves "world".
  line->setSelection(0, 6);
  EXPECT_TRUE(EditCommands::Available("EditCut", line));
  bar->Item("EditCut")->trigger();
  EXPECT_EQ(line->text(), "world");
  EXPECT_EQ(QApplication::clipboard()->text(), "hello ");
  bar->Item("EditUndo")->trigger();
  EXPECT_EQ(line->text(), "hello world");
  // Undoing may leave text selected, and the next checks need a field with no selection.
  line->deselect();
  line->setCursorPosition(0);
  EXPECT_FALSE(EditCommands::Available("EditClear", line));
  bar->Item("EditClear")->trigger();  // nothing selected: nothing removed
  EXPECT_EQ(line->text(), "hello world");

  area->setFocus();
  bar->Item("EditSelectAll")->trigger();
  bar->Item("EditClear")->trigger();
  EXPECT_EQ(area->toPlainText(), "");
  // The text pasted is still the "hello " cut from the line above: the Delete item ran twice since
  // then and left the clipboard alone.
  bar->Item("EditPaste")->trigger();
  EXPECT_EQ(area->toPlainText(), "hello ");
  area->setReadOnly(true);
  EXPECT_FALSE(EditCommands::Available("EditPaste", area));
  // With no focused widget the answer is simply false, so callers may pass a null pointer.
  EXPECT_FALSE(EditCommands::Available("EditCopy", nullptr));
}

TEST_F(AppTest, TheEditMenusPasteAndDetectRunsWhicheverWindowIsInFront) {
  // Connects the menu items without a full Opening, so no main window exists until the item is
  // triggered.
  App::Instance()->InstallMenuHandlers();
  Fake("Unix Time")->Score = [](const QString&) { return 60; };
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::clipboard()->setText("1760000000");
  MainMenuBar::Instance()->Item("EditPasteAndDetect")->trigger();
  ASSERT_NE(MainWindow::Existing(), nullptr);
  EXPECT_EQ(MainWindow::Existing()->CurrentToolName(), "Unix Time");
  EXPECT_EQ(ViewOf("Unix Time")->Received, QStringList{"1760000000"});
}

// Receives the addresses the application asks the desktop to open.
class AddressCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> Opened;
 public slots:
  // Qt calls this slot by its name, which is why the class needs Q_OBJECT and the generated code
  // is included at the end.
  void Open(const QUrl& url) { Opened << url; }
};

TEST_F(AppTest, TheHelpMenusFeedbackItemsOpenTheFormWithTheirType) {
  AddressCatcher catcher;
  QDesktopServices::setUrlHandler("https", &catcher, "Open");
  MainWindow::Instance();
  MainMenuBar::Instance()->Item("HelpReportBug")->trigger();
  MainMenuBar::Instance()->Item("HelpSuggestTool")->trigger();
  // Removed before the first check that can leave the test early, so the handler never points to a
  // catcher that is gone.
  QDesktopServices::unsetUrlHandler("https");
  ASSERT_EQ(catcher.Opened.size(), 2);
  const char* const types[] = {"bug", "suggestion"};
  for (int i = 0; i < 2; ++i) {
    const QUrl& url = catcher.Opened[i];
    EXPECT_EQ(url.path(), "/mossglint/feedback/");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("type"), types[i]);
    EXPECT_EQ(query.queryItemValue("v"), "1.1.0");
    // Full decoding turns the percent codes back into plain text, so the value can be compared
    // with the system text itself.
    EXPECT_EQ(query.queryItemValue("os", QUrl::FullyDecoded), Feedback::SystemText());
  }
}

TEST(FeedbackTest, AddressCarriesTypeVersionAndSystem) {
  EXPECT_EQ(UpdateManager::CurrentVersion(), "1.1.0");
  const QString address = Feedback::Address("bug");
  EXPECT_TRUE(address.startsWith(QString(Feedback::kServer) + "/mossglint/feedback/?type=bug&v=1.1.0&os="));
  // Skips the four characters of "&os=" and takes the rest, which works because the system text is
  // the last item in the address.
  const QString os = address.mid(address.indexOf("&os=") + 4);
  EXPECT_EQ(os, QString::fromLatin1(QUrl::toPercentEncoding(Feedback::SystemText())));
  EXPECT_FALSE(os.contains(' '));
  EXPECT_TRUE(Feedback::Address("a b&c").contains("?type=a b&c&v="));
}

TEST(FeedbackTest, SystemTextNamesDistributionVersionAndProcessor) {
  struct Case {
    const char* osRelease;
    const char* cpu;
    const char* expected;
  };
  // The name and version number are used rather than the longer PRETTY_NAME, so "(bookworm)" does
  // not appear. Values may stand in double quotes, single quotes or none, a system without a
  // version gives its name alone, and x86_64 is written x86-64.
  const Case cases[] = {
      {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n", "x86_64",
       "Debian GNU/Linux 12 (x86-64)"},
      {"NAME=Fedora Linux\nVERSION_ID=40", "arm64", "Fedora Linux 40 (arm64)"},
      {"NAME='Arch Linux'\nID=arch", "x86_64", "Arch Linux (x86-64)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Feedback::SystemTextFrom(c.osRelease, c.cpu), c.expected);
  // With nothing to read, the text falls back to "Linux"; what follows depends on the machine and
  // is not compared.
  EXPECT_TRUE(Feedback::SystemTextFrom("", "x86_64").startsWith("Linux "));
}

}  // namespace

#include "AppTest.moc"
