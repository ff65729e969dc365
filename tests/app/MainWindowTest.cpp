#include "app/Favorites.h"
#include "app/MainMenuBar.h"
#include "app/ToolSidebar.h"
#include "platform/Appearance.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Canvas.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/MessageLine.h"
#include "app/widgets/SegmentedButton.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/ReadableText.h"
#include "tests/support/WaitScale.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QToolTip>
#include <QtTest/QTest>

namespace {

const QList<QRect> kDisplay = {QRect(0, 25, 1440, 875)};

QStringList Names(const QList<ITool*>& tools) {
  QStringList names;
  for (const ITool* tool : tools) names << tool->ToolName();
  return names;
}

TEST(MainWindowFrameTest, RestoredFrame) {
  const QSize designed(1000, 800);
  struct Case {
    QList<QRect> displays;
    qint64 x, y, w, h;
    QRect expected;
    QMargins margins = {};
  };
  const QRect second(1440, 0, 1920, 1080);
  const QRect laptop(0, 0, 1280, 720);
  // A title bar and thin borders, as a window manager draws them.
  const QMargins frame(1, 25, 1, 1);
  const Case cases[] = {
      // First start: centred.
      {kDisplay, 0, 0, 0, 0, QRect(220, 42, 1000, 800)},
      {{QRect(0, 25, 1441, 875)}, 0, 0, 0, 0, QRect(220, 42, 1000, 800)},
      {{QRect(0, 25, 1440, 700)}, 0, 0, 0, 0, QRect(220, 35, 1000, 680)},
      // A saved frame that fits is used as it is.
      {kDisplay, 50, 60, 1000, 800, QRect(50, 60, 1000, 800)},
      {kDisplay, 50, 60, 1000, 800, QRect(50, 60, 1000, 800), frame},
      // Its height is limited by the display; then it moves up to stay on it.
      {kDisplay, 100, 100, 1200, 900, QRect(100, 85, 1200, 815)},
      // From a larger screen: shrunk (to no less than the minimum size) and
      // moved onto the display, title bar and borders included.
      {{laptop}, 900, 400, 1500, 1000, QRect(0, 40, 1280, 680)},
      {{laptop}, 900, 400, 1500, 1000, QRect(0, 14, 1278, 680), frame},
      // A display below the minimum size: the corner stays on it.
      {{QRect(0, 0, 800, 600)}, 0, 0, 1000, 800, QRect(0, 0, 940, 680)},
      // Below the minimum size: centred.
      {kDisplay, 100, 100, 939, 800, QRect(220, 42, 1000, 800)},
      {kDisplay, 100, 100, 1000, 679, QRect(220, 42, 1000, 800)},
      // On an attached second display: kept when it fits there, whatever the
      // main display's size; else moved onto it.
      {{kDisplay[0], second}, 2000, 100, 1200, 900, QRect(2000, 100, 1200, 900)},
      {{kDisplay[0], second}, 2000, 100, 1600, 1000, QRect(1760, 80, 1600, 1000)},
      // Its corner on the main display, most of it on the second: there.
      {{kDisplay[0], second}, 1000, 100, 1400, 800, QRect(1440, 100, 1400, 800)},
      // On a display that is no longer attached: centred on the main one.
      {kDisplay, 2000, 100, 1600, 1000, QRect(220, 42, 1000, 800)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainWindow::RestoredFrame(c.displays, c.x, c.y, c.w, c.h, designed, c.margins), c.expected)
        << c.x << "," << c.y << " " << c.w << "x" << c.h << " margins " << c.margins.top();
}

TEST(MainWindowFrameTest, IsOnScreenBoundaries) {
  struct Case {
    qint64 x, y;
    bool on;
  };
  const Case cases[] = {
      {-50, 25, true},  {-51, 25, false}, {1339, 25, true},  {1340, 25, false},
      {100, 24, false}, {100, 799, true}, {100, 800, false},
  };
  for (const Case& c : cases) EXPECT_EQ(MainWindow::IsOnScreen(kDisplay, c.x, c.y), c.on) << c.x << "," << c.y;
}

using MainWindowTest = ShellTest;

// The four frame keys the closed window left in the settings.
void ExpectStoredFrame(const QRect& frame) {
  EXPECT_EQ(Settings::GetInteger("windowLeft", -1), frame.x());
  EXPECT_EQ(Settings::GetInteger("windowTop", -1), frame.y());
  EXPECT_EQ(Settings::GetInteger("windowWidth", -1), frame.width());
  EXPECT_EQ(Settings::GetInteger("windowHeight", -1), frame.height());
}

// The frame, title bar included, stands where the frame is computed to go;
// the window's own area has the computed size.
TEST_F(MainWindowTest, FirstStartShowsTheFirstToolCentred) {
  MainWindow* window = MainWindow::Instance();
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(220, 42));
  EXPECT_EQ(window->size(), QSize(1000, 800));
  EXPECT_EQ(window->CurrentToolName(), "Cron Parser");
  EXPECT_EQ(window->windowTitle(), "Mossglint - Cron Parser");
  EXPECT_EQ(window->TitleLabel()->text(), "Cron Parser");
  EXPECT_EQ(window->DescLabel()->text(), "Explain a cron expression in plain English and list when it runs next");
  EXPECT_FALSE(window->EmptyLabel()->isVisible());
  EXPECT_EQ(window->ToolViewButton()->SelectedSegment(), 0);
  EXPECT_TRUE(window->Sidebar()->isVisible());
  EXPECT_EQ(window->SidebarListing().Tools.size(), 42);
  EXPECT_TRUE(window->SidebarListing().Grouped);
  EXPECT_EQ(Settings::GetString("lastTool", ""), "Cron Parser");
}

// The filter's clear button comes once the window has painted: typed text
// shows it, and pressing it empties the filter and lists every tool again.
TEST_F(MainWindowTest, TheFilterClearsWithItsButtonOnceTheWindowHasPainted) {
  MainWindow* window = MainWindow::Instance();
  QLineEdit* filter = window->FilterField();
  ASSERT_TRUE(QTest::qWaitFor([&] { return filter->isClearButtonEnabled(); }, TestTiming::Scaled(30000)));
  QTest::keyClicks(filter, "json");
  ASSERT_LT(window->SidebarListing().Tools.size(), 42);
  QToolButton* clear = nullptr;
  for (QToolButton* button : filter->findChildren<QToolButton*>())
    if (button->isVisible()) clear = button;
  ASSERT_NE(clear, nullptr);
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_EQ(filter->text(), "");
  EXPECT_EQ(window->SidebarListing().Tools.size(), 42);
}

// The first picture shows the tool's header; its view is made once the
// window has painted, at once when something asks for it first, and not at
// all when another tool is shown before.
TEST_F(MainWindowTest, TheFirstToolsViewComesAfterTheFirstPaint) {
  enum class Before { Nothing, AskForTheView, ShowAnotherTool };
  for (const Before before : {Before::Nothing, Before::AskForTheView, Before::ShowAnotherTool}) {
    SCOPED_TRACE(int(before));
    delete MainWindow::Existing();
    int made = 0;
    Fake("Cron Parser")->MakeView = [&made] {
      ++made;
      return new RecordingToolView(true);
    };
    MainWindow* window = MainWindow::Instance();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(window->CurrentToolName(), "Cron Parser");
    EXPECT_EQ(window->TitleLabel()->text(), "Cron Parser");
    EXPECT_EQ(window->windowTitle(), "Mossglint - Cron Parser");
    EXPECT_FALSE(window->EmptyLabel()->isVisible());
    EXPECT_FALSE(MainMenuBar::Instance()->Item("FileOpenFile")->isEnabled());
    switch (before) {
      case Before::Nothing:
        ASSERT_TRUE(QTest::qWaitFor([&] { return made > 0; }, TestTiming::Scaled(30000)));
        break;
      case Before::AskForTheView:
        EXPECT_NE(window->CurrentView(), nullptr);
        EXPECT_EQ(made, 1);
        break;
      case Before::ShowAnotherTool:
        window->ShowTool("Base64", "");
        break;
    }
    // Well past the first paint.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->FilterField()->isClearButtonEnabled(); }, TestTiming::Scaled(30000)));
    QTest::qWait(50);
    if (before == Before::ShowAnotherTool) {
      EXPECT_EQ(made, 0);
      EXPECT_EQ(window->CurrentToolName(), "Base64");
      EXPECT_EQ(window->CachedView("Cron Parser"), nullptr);
      continue;
    }
    EXPECT_EQ(made, 1);
    ToolView* view = window->CachedView("Cron Parser");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window->CurrentView(), view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(MainMenuBar::Instance()->Item("FileOpenFile")->isEnabled());
  }
}

TEST_F(MainWindowTest, ClosingStoresTheFrameAndTheNextStartRestoresItWithTheLastTool) {
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("JSON Formatter", "");
  window->resize(1000, 800);
  window->move(50, 60);
  window->close();
  delete MainWindow::Existing();
  ExpectStoredFrame(QRect(50, 60, 1000, 800));

  Settings::ResetForTesting();  // as a new start reads the file
  MainWindow* next = MainWindow::Instance();
  EXPECT_EQ(next->frameGeometry().topLeft(), QPoint(50, 60));
  EXPECT_EQ(next->size(), QSize(1000, 800));
  EXPECT_EQ(next->CurrentToolName(), "JSON Formatter");
}

// The window is placed before it appears: when it is first shown it already
// stands where it is restored to, at the restored size, so it neither jumps
// nor changes size once on screen, at a first start as after one that left a
// frame behind.
TEST_F(MainWindowTest, TheWindowIsPlacedBeforeItAppears) {
  struct FirstShow : QObject {
    QRect Frame;
    bool Seen = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (!Seen && event->type() == QEvent::Show && watched == MainWindow::Existing()) {
        const auto* window = static_cast<QWidget*>(watched);
        Frame = QRect(window->pos(), window->size());
        Seen = true;
      }
      return false;
    }
  };
  struct Case {
    const char* name;
    bool stored;
    QRect expected;
  };
  const Case cases[] = {
      {"first start", false, QRect(220, 42, 1000, 800)},
      {"stored frame", true, QRect(50, 60, 1100, 700)},
  };
  for (const Case& c : cases) {
    if (MainWindow* old = MainWindow::Existing()) {
      old->close();
      delete MainWindow::Existing();
    }
    Settings::ResetForTesting();
    if (c.stored) {
      Settings::SetInteger("windowLeft", c.expected.x());
      Settings::SetInteger("windowTop", c.expected.y());
      Settings::SetInteger("windowWidth", c.expected.width());
      Settings::SetInteger("windowHeight", c.expected.height());
    }
    FirstShow watch;
    qApp->installEventFilter(&watch);
    MainWindow* window = MainWindow::Instance();
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(watch.Seen) << c.name;
    EXPECT_EQ(watch.Frame, c.expected) << c.name;
    EXPECT_EQ(QRect(window->frameGeometry().topLeft(), window->size()), c.expected) << c.name;
  }
}

TEST_F(MainWindowTest, HeaderTextsAreReadableInBothAppearances) {
  UseTools({});  // keeps the empty-list label up
  MainWindow* window = MainWindow::Instance();
  auto colour = [](const QLabel* label) { return label->palette().color(QPalette::WindowText); };
  for (const bool dark : {false, true, false}) {
    Appearance::SetDarkForTesting(dark);
    const QColor text = dark ? QColor(235, 235, 240) : QColor(0, 0, 0);
    EXPECT_EQ(colour(window->TitleLabel()), text) << dark;
    EXPECT_EQ(colour(window->EmptyLabel()), text) << dark;
    EXPECT_EQ(colour(window->DescLabel()), dark ? QColor(160, 160, 160) : QColor(96, 96, 96)) << dark;
  }
  Appearance::SetDarkForTesting(std::nullopt);
}

// X11 window managers show a title with the application's display name
// appended when the application set one of its own; the display name then
// no longer follows the application's name.
TEST_F(MainWindowTest, TheWindowSystemShowsTheTitleWithNothingAppended) {
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("JSON Formatter", "");
  EXPECT_EQ(window->windowTitle(), "Mossglint - JSON Formatter");
  const QString name = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName("Renamed");
  const QString display = QGuiApplication::applicationDisplayName();
  QCoreApplication::setApplicationName(name);
  EXPECT_EQ(display, "Renamed") << "an own display name is appended to every title";
}

TEST_F(MainWindowTest, AnUnknownLastToolShowsTheFirstTool) {
  Settings::SetString("lastTool", "Gone Tool");
  EXPECT_EQ(MainWindow::Instance()->CurrentToolName(), "Cron Parser");
}

TEST_F(MainWindowTest, AnEmptyRegistryLeavesTheEmptyLabel) {
  UseTools({});
  MainWindow* window = MainWindow::Instance();
  EXPECT_EQ(window->CurrentToolName(), "");
  EXPECT_EQ(window->windowTitle(), "Mossglint");
  EXPECT_FALSE(window->EmptyLabel()->isHidden());
  EXPECT_EQ(window->SidebarListing().Fills, 1);
}

TEST_F(MainWindowTest, ViewsAreMadeOnceAndKept) {
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("Base64", "");
  RecordingToolView* view = ViewOf("Base64");
  ASSERT_NE(view, nullptr);
  window->ShowTool("Unix Time", "");
  EXPECT_TRUE(view->isHidden());
  const int arranged = view->Arranged;
  window->ShowTool("BASE64", "");
  EXPECT_EQ(ViewOf("Base64"), view);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->Arranged, arranged + 1);
  EXPECT_EQ(view->geometry(), window->ToolPanel()->rect());
  EXPECT_EQ(Settings::GetString("lastTool", ""), "Base64");
}

TEST_F(MainWindowTest, AViewOpensOnceAsItIsEmbeddedBeforeItIsShownOrArranged) {
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("Base64", "");
  RecordingToolView* view = ViewOf("Base64");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Opened, 1);
  EXPECT_FALSE(view->VisibleWhenOpened);
  EXPECT_EQ(view->ArrangedWhenOpened, 0);
  EXPECT_GE(view->Arranged, 1);
  window->ShowTool("Unix Time", "");
  window->ShowTool("Base64", "");
  EXPECT_EQ(view->Opened, 1);
}

TEST_F(MainWindowTest, ShowToolHandsOverTextOnlyWhenThereIsSome) {
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("Base64", "");
  window->ShowTool("Base64", "some text");
  EXPECT_EQ(ViewOf("Base64")->Received, QStringList{"some text"});
}

TEST_F(MainWindowTest, ShowToolWithAnUnknownNameChangesNothing) {
  MainWindow* window = MainWindow::Instance();
  window->FilterField()->setText("json");
  const int fills = window->SidebarListing().Fills;
  window->ShowTool("Nothing", "text");
  EXPECT_EQ(window->FilterField()->text(), "json");
  EXPECT_EQ(window->SidebarListing().Fills, fills);
  EXPECT_EQ(window->CurrentToolName(), "Cron Parser");
}

TEST_F(MainWindowTest, ShowToolEmptiesTheFilterAndRefillsOnce) {
  MainWindow* window = MainWindow::Instance();
  window->FilterField()->setText("json");
  EXPECT_EQ(window->SidebarListing().Tools.size(), 6);
  const int fills = window->SidebarListing().Fills;
  window->ShowTool("Base64", "");
  EXPECT_EQ(window->FilterField()->text(), "");
  EXPECT_EQ(window->SidebarListing().Fills, fills + 1);
  EXPECT_EQ(window->SidebarListing().Tools.size(), 42);
}

TEST_F(MainWindowTest, ToolWithoutAViewLeavesEverythingAsItWas) {
  MainWindow* window = MainWindow::Instance();
  Fake("Base64")->MakeView = [] { return nullptr; };
  window->ShowTool("Base64", "text");
  EXPECT_EQ(window->CurrentToolName(), "Cron Parser");
  EXPECT_EQ(window->windowTitle(), "Mossglint - Cron Parser");
  EXPECT_EQ(Settings::GetString("lastTool", ""), "Cron Parser");
}

TEST_F(MainWindowTest, FilterAndFavouritesListing) {
  for (const char* name : {"SQL Formatter", "Base64", "JSON Viewer"}) Favorites::SetFavorite(name, true);
  MainWindow* window = MainWindow::Instance();
  QTest::mouseClick(window->ToolViewButton()->Segment(1), Qt::LeftButton);
  EXPECT_EQ(Settings::GetInteger("sidebarView", 0), 1);
  struct Case {
    const char* filter;
    QStringList tools;
    const char* message;
  };
  const Case cases[] = {
      {"", {"Base64", "JSON Viewer", "SQL Formatter"}, "No favorites yet.|Click the heart on a tool|to add it here."},
      {"   ",
       {"Base64", "JSON Viewer", "SQL Formatter"},
       "No favorites yet.|Click the heart on a tool|to add it here."},
      {"json", {"JSON Viewer"}, "No favorites match."},
      {"xyz", {}, "No favorites match."},
  };
  for (const Case& c : cases) {
    window->FilterField()->setText(c.filter);
    EXPECT_EQ(Names(window->SidebarListing().Tools), c.tools) << c.filter;
    EXPECT_FALSE(window->SidebarListing().Grouped);
    EXPECT_EQ(window->SidebarListing().EmptyMessage, c.message);
  }
  QTest::mouseClick(window->ToolViewButton()->Segment(0), Qt::LeftButton);
  EXPECT_EQ(Names(window->SidebarListing().Tools), QStringList{});
  EXPECT_EQ(window->SidebarListing().EmptyMessage, "No tools match");
  window->FilterField()->setText("");
  EXPECT_EQ(Names(window->SidebarListing().Tools).mid(3, 2), (QStringList{"SQL Formatter", "SQL Query"}));
}

TEST_F(MainWindowTest, TheAllOrFavouritesModeComesBackAtTheNextStart) {
  QTest::mouseClick(MainWindow::Instance()->ToolViewButton()->Segment(1), Qt::LeftButton);
  delete MainWindow::Existing();
  Settings::ResetForTesting();  // as a new start reads the file
  MainWindow* next = MainWindow::Instance();
  EXPECT_EQ(next->ToolViewButton()->SelectedSegment(), 1);
  EXPECT_FALSE(next->SidebarListing().Grouped);
  EXPECT_EQ(next->SidebarListing().EmptyMessage, "No favorites yet.|Click the heart on a tool|to add it here.");
}

TEST_F(MainWindowTest, TheHeartTogglesTheCurrentToolEverywhere) {
  App::Instance()->RebuildToolsMenu();
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("Base64", "");
  QTest::mouseClick(window->ToolViewButton()->Segment(1), Qt::LeftButton);
  window->FilterField()->setText("base");
  QTest::mouseClick(window->FavoriteButton(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(Favorites::IsFavorite("Base64"));
  EXPECT_EQ(Names(window->SidebarListing().Tools), QStringList{"Base64"});
  EXPECT_EQ(window->FilterField()->text(), "base");
  EXPECT_EQ(MainMenuBar::Instance()->Menu("ToolsMenu")->actions()[0]->text(), "Base64");
  EXPECT_EQ(window->FavoriteButton()->toolTip(), "Remove from Favorites");

  emit window->Sidebar()->FavoriteToggled(ToolRegistry::Find("Base64"));
  EXPECT_FALSE(Favorites::IsFavorite("Base64"));
  EXPECT_EQ(window->FavoriteButton()->toolTip(), "Add to Favorites");
  EXPECT_EQ(MainMenuBar::Instance()->Menu("ToolsMenu")->actions()[0]->text(), "No favorites yet");
}

// The most opaque colour a canvas paints on a clear background.
QColor Ink(QWidget* canvas) {
  QImage image(canvas->size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  canvas->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  QColor ink(Qt::transparent);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() > ink.alpha()) ink = image.pixelColor(x, y);
  return ink;
}

TEST_F(MainWindowTest, TheHeaderShowsTheBadgeAndARedOrGreyHeart) {
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("Base64", "");
  EXPECT_EQ(Ink(window->HeaderIcon()), QColor(175, 82, 222));  // the Encoding badge
  const QColor grey = Ink(window->FavoriteButton());
  EXPECT_EQ(grey.red(), grey.green());
  EXPECT_EQ(grey.green(), grey.blue());
  EXPECT_NEAR(grey.red(), 128, 40);
  QTest::mouseClick(window->FavoriteButton(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(Ink(window->FavoriteButton()), QColor(255, 69, 58));
}

TEST_F(MainWindowTest, ChoosingInTheSidebarShowsTheToolWithoutRefilling) {
  MainWindow* window = MainWindow::Instance();
  window->FilterField()->setText("url");
  const int fills = window->SidebarListing().Fills;
  emit window->Sidebar()->ToolChosen(ToolRegistry::Find("URL Tools"));
  EXPECT_EQ(window->CurrentToolName(), "URL Tools");
  EXPECT_EQ(window->SidebarListing().Fills, fills);
  EXPECT_EQ(window->FilterField()->text(), "url");
}

TEST_F(MainWindowTest, HidingAndShowingTheSidebarMovesTheRightSide) {
  MainWindow* window = MainWindow::Instance();
  const QRect panel = window->ToolPanel()->geometry();
  const QRect title = window->TitleLabel()->geometry();
  const QRect icon = window->HeaderIcon()->geometry();
  QAction* toggle = MainMenuBar::Instance()->Item("ViewToggleSidebar");
  toggle->trigger();
  EXPECT_TRUE(window->Sidebar()->isHidden());
  EXPECT_TRUE(window->FilterField()->isHidden());
  EXPECT_EQ(window->ToolPanel()->geometry(), QRect(12, panel.y(), panel.width() + 232, panel.height()));
  EXPECT_EQ(window->TitleLabel()->x(), 72);
  EXPECT_EQ(window->HeaderIcon()->x(), 24);
  EXPECT_EQ(toggle->text(), "Show Sidebar");
  EXPECT_EQ(Settings::GetInteger("sidebarHidden", 0), 1);
  toggle->trigger();
  EXPECT_EQ(window->ToolPanel()->geometry(), panel);
  EXPECT_EQ(window->TitleLabel()->geometry(), title);
  EXPECT_EQ(window->HeaderIcon()->geometry(), icon);
  EXPECT_EQ(toggle->text(), "Hide Sidebar");
  EXPECT_EQ(Settings::GetInteger("sidebarHidden", 1), 0);
}

TEST_F(MainWindowTest, AHiddenSidebarIsRestoredAndTheFilterCommandShowsIt) {
  Settings::SetInteger("sidebarHidden", 1);
  MainWindow* window = MainWindow::Instance();
  EXPECT_TRUE(window->SidebarHidden());
  QApplication::setActiveWindow(window);
  MainMenuBar::Instance()->Item("ViewFilter")->trigger();
  EXPECT_FALSE(window->SidebarHidden());
  EXPECT_EQ(QApplication::focusWidget(), window->FilterField());
}

// Tab goes from the filter into the list it narrows, Shift+Tab back; a
// contextual click on the list leaves the focus where it was.
TEST_F(MainWindowTest, TabLeadsFromTheFilterIntoTheSidebarAndAContextualClickLeavesTheFocus) {
  MainWindow* window = MainWindow::Instance();
  QApplication::setActiveWindow(window);
  window->FilterField()->setFocus();
  // The row of "Number Base": the list starts 84 pixels down, under the
  // header of its category and the row of "Cron Parser".
  const QPoint row(60, 84 + 30 + 32 + 16);
  QTest::mousePress(window->Sidebar(), Qt::RightButton, {}, row);
  QTest::mouseRelease(window->Sidebar(), Qt::RightButton, {}, row);
  EXPECT_EQ(QApplication::focusWidget(), window->FilterField());
  EXPECT_EQ(window->CurrentToolName(), "Cron Parser");

  QTest::keyClick(window->FilterField(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window->Sidebar());
  QTest::keyClick(window->Sidebar(), Qt::Key_Down);
  EXPECT_EQ(window->CurrentToolName(), "Number Base");
  QTest::keyClick(window->Sidebar(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), window->FilterField());
}

// The filter field's keys lead on into the list: Return opens a listed tool
// as a click would and keeps the filter, Down moves into the list, Escape
// empties the filter.
TEST_F(MainWindowTest, TheFilterFieldsKeysLeadIntoTheList) {
  MainWindow* window = MainWindow::Instance();
  QApplication::setActiveWindow(window);
  QLineEdit* filter = window->FilterField();
  filter->setFocus();

  QTest::keyClicks(filter, "base64");
  ASSERT_FALSE(window->SidebarListing().Tools.isEmpty());
  const QString first = window->SidebarListing().Tools.front()->ToolName();
  ASSERT_NE(first, window->CurrentToolName());
  const int fills = window->SidebarListing().Fills;
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_EQ(window->CurrentToolName(), first);
  EXPECT_EQ(filter->text(), "base64");
  EXPECT_EQ(window->SidebarListing().Fills, fills);  // the list stays as it was
  EXPECT_EQ(QApplication::focusWidget(), filter);
  QTest::keyClick(filter, Qt::Key_Enter, Qt::KeypadModifier);  // the keypad's Enter too
  EXPECT_EQ(window->CurrentToolName(), first);

  // Escape empties the filter and lists every tool again; on an empty
  // filter it does nothing more.
  QTest::keyClick(filter, Qt::Key_Escape);
  EXPECT_EQ(filter->text(), "");
  EXPECT_EQ(window->SidebarListing().Tools.size(), 42);
  QTest::keyClick(filter, Qt::Key_Escape);
  EXPECT_EQ(filter->text(), "");
  EXPECT_EQ(QApplication::focusWidget(), filter);

  // Down with the current tool not listed: into the list, on its first tool.
  QTest::keyClicks(filter, "jwt");
  ASSERT_EQ(Names(window->SidebarListing().Tools), QStringList{"JWT Debugger"});
  QTest::keyClick(filter, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), window->Sidebar());
  EXPECT_EQ(window->CurrentToolName(), "JWT Debugger");
  EXPECT_EQ(filter->text(), "jwt");

  // Down with the current tool listed: into the list, the tool stays.
  filter->setFocus();
  filter->setText("json");
  ASSERT_GE(window->SidebarListing().Tools.size(), 2);
  window->ShowTool("JSON Viewer", "");
  filter->setText("json");
  QTest::keyClick(filter, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), window->Sidebar());
  EXPECT_EQ(window->CurrentToolName(), "JSON Viewer");

  // Return opens the tool the filter names, else the first whose name holds
  // the filter's words, before the first row (listed by its description or
  // keywords alone); the list keeps its order.
  const std::pair<const char*, const char*> opened[] = {
      {"SQL Query", "SQL Query"},   {"world clock", "World Clock"},        {"json", "JSON and CSV"},
      {"random", "Random Numbers"}, {"string", "Random String Generator"}, {"time", "Unix Time"}};
  for (const auto& [text, tool] : opened) {
    filter->setFocus();
    filter->setText(text);
    const QStringList listed = Names(window->SidebarListing().Tools);
    ASSERT_NE(listed.front(), tool) << text;
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(window->CurrentToolName(), tool) << text;
    EXPECT_EQ(Names(window->SidebarListing().Tools), listed) << text;
  }
  // No listed name holds it (the keywords and descriptions do): the first row.
  filter->setText("token");
  ASSERT_EQ(Names(window->SidebarListing().Tools), (QStringList{"Random String Generator", "JWT Debugger"}));
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_EQ(window->CurrentToolName(), "Random String Generator");
  window->ShowTool("JSON Viewer", "");

  // A filter that lists nothing: Return changes nothing.
  filter->setFocus();
  filter->setText("xyz");
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_EQ(window->CurrentToolName(), "JSON Viewer");
}

TEST_F(MainWindowTest, OpenFileFollowsTheShownView) {
  Fake("Base64")->MakeView = [] { return new RecordingToolView(true); };
  MainWindow* window = MainWindow::Instance();
  QAction* open = MainMenuBar::Instance()->Item("FileOpenFile");
  EXPECT_FALSE(open->isEnabled());
  window->ShowTool("Base64", "");
  EXPECT_TRUE(open->isEnabled());
  window->ShowTool("Unix Time", "");
  EXPECT_FALSE(open->isEnabled());
}

TEST_F(MainWindowTest, ResizingArrangesTheShownViewAndTheEndArrangesAll) {
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("Base64", "");
  window->ShowTool("Unix Time", "");
  RecordingToolView* hidden = ViewOf("Base64");
  RecordingToolView* shown = ViewOf("Unix Time");
  const int hiddenBefore = hidden->Arranged;
  const int shownBefore = shown->Arranged;
  window->resize(1100, 850);
  EXPECT_EQ(hidden->Arranged, hiddenBefore);
  EXPECT_GT(shown->Arranged, shownBefore);
  window->Resized();
  EXPECT_EQ(hidden->Arranged, hiddenBefore + 1);
}

// A view whose first row was drawn for a far narrower font: at the window's
// designed minimum its caption, grown to its text, pushes the button beside
// it off the window.
class CrampedView : public ToolView {
 public:
  CrampedView() {
    auto* layout = new AnchorLayout(this, {744, 716});
    Caption = FormControls::Label("CrampedLabel", QString("How many identifiers to make at once, ").repeated(3));
    layout->Place(Caption, {12, 12, 60, 20});
    Button = FormControls::Button("GoButton", "Generate");
    layout->Place(Button, {300, 10, 90, 24});
    auto* area = FormControls::Field("InputField");
    layout->Place(area, {12, 48, 720, 22}, Anchors::kLeftTopRight);
  }
  QLabel* Caption;
  QPushButton* Button;
};

TEST_F(MainWindowTest, TheMinimumSizeGrowsOnlyWhileAViewCannotFitInIt) {
  const QSize designed(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight);
  CrampedView* cramped = nullptr;
  Fake("Unix Time")->MakeView = [&cramped] { return cramped = new CrampedView(); };
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("Base64", "");
  window->resize(window->minimumSize());
  ReadableText::SettleLayouts();
  EXPECT_EQ(window->minimumSize(), designed) << "a view that fits keeps the designed minimum";

  window->ShowTool("Unix Time", "");
  ReadableText::SettleLayouts();
  window->resize(window->minimumSize());
  ReadableText::SettleLayouts();
  ASSERT_NE(cramped, nullptr);
  EXPECT_GT(window->minimumWidth(), designed.width());
  EXPECT_EQ(window->minimumHeight(), designed.height());
  EXPECT_EQ(window->size(), window->minimumSize());
  EXPECT_EQ(ReadableText::OutsideTheWindow(window), QStringList());
  EXPECT_GT(cramped->Button->x(), cramped->Caption->geometry().right());

  // A caption that fits again gives the window its designed minimum back.
  cramped->Caption->setText("Count");
  ReadableText::SettleLayouts();
  EXPECT_EQ(window->minimumSize(), designed);
  cramped->Caption->setText(QString("How many identifiers to make at once, ").repeated(3));
  ReadableText::SettleLayouts();
  window->ShowTool("Base64", "");
  ReadableText::SettleLayouts();
  EXPECT_EQ(window->minimumSize(), designed) << "only the shown view counts";
}

// A view with a status line along its bottom, as most tools have.
class StatusView : public ToolView {
 public:
  StatusView() {
    auto* layout = new AnchorLayout(this, {744, 716});
    Status = FormControls::Label("StatusLabel", QString());
    layout->Place(Status, {100, 690, 632, 20}, Anchors::kLeftRightBottom);
  }
  void Say(const QString& text) { ShowStatus(Status, text, false); }
  QLabel* Status;
};

TEST_F(MainWindowTest, AStatusLineOfAnyLengthLeavesTheWindowAsItIs) {
  StatusView* view = nullptr;
  Fake("JSON Formatter")->MakeView = [&view] { return view = new StatusView(); };
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("JSON Formatter", "");
  ReadableText::SettleLayouts();
  ASSERT_NE(view, nullptr);
  const QSize size = window->size();
  const QSize minimum = window->minimumSize();
  const QString status = "Valid JSON: " + QString("object with 3 top-level entries, ").repeated(40);
  view->Say(status);
  ReadableText::SettleLayouts();
  EXPECT_EQ(window->size(), size);
  EXPECT_EQ(window->minimumSize(), minimum);
  EXPECT_EQ(view->Status->text(), status);
  EXPECT_EQ(view->Status->geometry().right(), view->width() - 13) << "the line keeps its designed room";
  const QString shown = MessageLine::Shown(view->Status);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(status.startsWith(shown.chopped(1)));
  EXPECT_EQ(ReadableText::CutText(view->Status), std::nullopt);

  // Resting the pointer on the line shows it whole.
  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), view->Status->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(view->Status, &help);
  EXPECT_EQ(QToolTip::text(), status);
  QToolTip::hideText();

  view->Say("Valid JSON");
  EXPECT_EQ(MessageLine::Shown(view->Status), "Valid JSON");
}

// The header's description is a message line too: the longest of the
// tools' descriptions does not widen the window.
TEST_F(MainWindowTest, ALongDescriptionIsCutShortNotMadeRoomFor) {
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("IP / Subnet Calculator", "");
  ReadableText::SettleLayouts();
  EXPECT_EQ(window->minimumSize(), QSize(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight));
  EXPECT_EQ(window->size(), QSize(1000, 800));
  EXPECT_EQ(window->DescLabel()->text(),
            "Work out the network, broadcast, host range and mask for an IPv4 or IPv6 CIDR block, and split it into "
            "subnets");
  EXPECT_EQ(ReadableText::CutText(window->DescLabel()), std::nullopt);
}

// Captions may still grow the window, but never past the screen, and a view
// that needs less gives the size back unless the user chose another since.
TEST_F(MainWindowTest, GrowthStopsAtTheScreenAndIsGivenBack) {
  CrampedView* cramped = nullptr;
  Fake("Unix Time")->MakeView = [&cramped] { return cramped = new CrampedView(); };
  MainWindow::SetDisplaysForTesting({QRect(0, 25, 1200, 875)});
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("Base64", "");
  ReadableText::SettleLayouts();
  ASSERT_EQ(window->size(), QSize(1000, 800));

  window->ShowTool("Unix Time", "");
  ASSERT_NE(cramped, nullptr);
  cramped->Caption->setText(QString("How many identifiers to make at once, ").repeated(6));
  ReadableText::SettleLayouts();
  // The screen's width, less the window's borders, and no more.
  const int borders = window->frameGeometry().width() - window->width();
  EXPECT_EQ(window->minimumSize(), QSize(1200 - borders, MainWindow::kMinimumHeight));
  EXPECT_EQ(window->size(), QSize(1200 - borders, 800));

  window->ShowTool("Base64", "");
  ReadableText::SettleLayouts();
  EXPECT_EQ(window->minimumSize(), QSize(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight));
  EXPECT_EQ(window->size(), QSize(1000, 800)) << "the size before the growth";

  window->ShowTool("Unix Time", "");
  ReadableText::SettleLayouts();
  window->resize(1250, 820);
  window->ShowTool("Base64", "");
  ReadableText::SettleLayouts();
  EXPECT_EQ(window->size(), QSize(1250, 820)) << "a size the user chose stays";

  // A screen narrower than the designed minimum leaves that minimum alone.
  MainWindow::SetDisplaysForTesting({QRect(0, 0, 800, 600)});
  window->ShowTool("Unix Time", "");
  ReadableText::SettleLayouts();
  EXPECT_EQ(window->minimumSize(), QSize(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight));
}

// A view designed taller than a laptop's screen: the window grows no taller
// than the screen's available height less 60, and a window placed low on
// the screen moves up so that all of it stays there.
class TallView : public ToolView {
 public:
  TallView() {
    auto* layout = new AnchorLayout(this, {744, 716});
    layout->Place(FormControls::Label("LowLabel", "Far down"), {12, 1000, 200, 20});
  }
};

TEST_F(MainWindowTest, GrowthInHeightStaysOnALaptopScreen) {
  Fake("Unix Time")->MakeView = [] { return new TallView(); };
  const QRect laptop(0, 0, 1366, 768);
  MainWindow::SetDisplaysForTesting({laptop});
  const struct {
    int savedTop;  // 0: none saved
  } cases[] = {{0}, {300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savedTop);
    if (c.savedTop > 0) {
      Settings::SetInteger("windowLeft", 100);
      Settings::SetInteger("windowTop", c.savedTop);
      Settings::SetInteger("windowWidth", 1000);
      Settings::SetInteger("windowHeight", 700);
    }
    MainWindow* window = MainWindow::Instance();
    window->ShowTool("Unix Time", "");
    ReadableText::SettleLayouts();
    EXPECT_EQ(window->minimumHeight(), laptop.height() - 60);
    EXPECT_EQ(window->height(), laptop.height() - 60);
    EXPECT_TRUE(laptop.contains(window->frameGeometry())) << window->frameGeometry().y();
    delete MainWindow::Existing();
  }
}

// Closed maximised, the window keeps the frame it goes back to in the four
// frame keys and comes back maximised; closed as it is, it comes back so.
TEST_F(MainWindowTest, TheMaximisedStateComesBackWithTheFrameToGoBackTo) {
  MainWindow* window = MainWindow::Instance();
  window->resize(1000, 800);
  window->move(50, 60);
  ReadableText::SettleLayouts();
  window->MenuItem("WindowMaximize")->trigger();
  ReadableText::SettleLayouts();
  ASSERT_TRUE(window->isMaximized());
  window->close();
  delete MainWindow::Existing();
  EXPECT_EQ(Settings::GetInteger("windowMaximized", -1), 1);
  ExpectStoredFrame(QRect(50, 60, 1000, 800));

  Settings::ResetForTesting();  // as a new start reads the file
  MainWindow* next = MainWindow::Instance();
  ReadableText::SettleLayouts();
  EXPECT_TRUE(next->isMaximized());
  next->showNormal();
  ReadableText::SettleLayouts();
  EXPECT_EQ(QRect(next->frameGeometry().topLeft(), next->size()), QRect(50, 60, 1000, 800));
  next->close();
  delete MainWindow::Existing();
  EXPECT_EQ(Settings::GetInteger("windowMaximized", -1), 0);

  Settings::ResetForTesting();
  EXPECT_FALSE(MainWindow::Instance()->isMaximized());
}

TEST_F(MainWindowTest, ClosingBelowTheMinimumSizeStoresNothing) {
  MainWindow* window = MainWindow::Instance();
  window->setMinimumSize(0, 0);
  window->setGeometry(10, 10, 939, 800);
  window->close();
  EXPECT_EQ(Settings::GetInteger("windowWidth", -1), -1);
}

// Window > Maximize maximises a window in its normal state and restores a
// maximised one, and is checked exactly while the window is maximised,
// however it got so.
TEST_F(MainWindowTest, MaximizeRestoresAMaximisedWindowAndIsCheckedWhileMaximised) {
  MainWindow* window = MainWindow::Instance();
  ReadableText::SettleLayouts();
  QAction* maximize = window->MenuItem("WindowMaximize");
  EXPECT_EQ(maximize->text(), "Maximize");
  EXPECT_FALSE(maximize->isChecked());
  maximize->trigger();
  ReadableText::SettleLayouts();
  EXPECT_TRUE(window->isMaximized());
  EXPECT_TRUE(maximize->isChecked());
  maximize->trigger();
  ReadableText::SettleLayouts();
  EXPECT_FALSE(window->isMaximized());
  EXPECT_FALSE(maximize->isChecked());
  // Maximised by the window system (the title bar's button).
  window->showMaximized();
  ReadableText::SettleLayouts();
  EXPECT_TRUE(maximize->isChecked());
  window->showNormal();
  ReadableText::SettleLayouts();
  EXPECT_FALSE(maximize->isChecked());
}

// Where the compositor places windows (Wayland), only the size comes back:
// a position the platform made up neither rejects the saved frame nor
// replaces the one a placing session kept, and the window keeps within its
// screen. (Maximised on a small output: window_cycle_tests, under weston.)
TEST_F(MainWindowTest, WhereTheCompositorPlacesWindowsOnlyTheSizeIsKept) {
  MainWindow::SetPlacesWindowsForTesting(false);
  const auto placing = qScopeGuard([] { MainWindow::SetPlacesWindowsForTesting(std::nullopt); });
  const QRect desktop(0, 0, 1280, 800);
  struct Case {
    const char* name;
    QRect saved;
    QSize expected;
  };
  const Case cases[] = {
      // The decoration's margins, which Wayland reports while maximised.
      {"a made-up position", QRect(-3, -30, 1000, 720), QSize(1000, 720)},
      {"a position no display holds", QRect(5000, 4000, 1000, 720), QSize(1000, 720)},
      // Larger than the output: the output less room for the desktop's
      // panels (sized before it is shown, the window has no decoration yet).
      {"larger than the output", QRect(40, 30, 1600, 1200), QSize(1220, 740)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow::SetDisplaysForTesting({desktop});
    Settings::ResetForTesting();
    Settings::SetInteger("windowLeft", c.saved.x());
    Settings::SetInteger("windowTop", c.saved.y());
    Settings::SetInteger("windowWidth", c.saved.width());
    Settings::SetInteger("windowHeight", c.saved.height());
    MainWindow* window = MainWindow::Instance();
    ReadableText::SettleLayouts();
    const QSize expected = c.expected;
    EXPECT_EQ(window->size(), expected);
    EXPECT_EQ(window->minimumSize(), QSize(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight));
    window->move(300, 200);
    window->close();
    delete MainWindow::Existing();
    EXPECT_EQ(Settings::GetInteger("windowLeft", -1), c.saved.x());
    EXPECT_EQ(Settings::GetInteger("windowTop", -1), c.saved.y());
    // The size is kept as ever.
    EXPECT_EQ(Settings::GetInteger("windowWidth", -1), expected.width());
    EXPECT_EQ(Settings::GetInteger("windowHeight", -1), expected.height());
  }
}

}  // namespace
