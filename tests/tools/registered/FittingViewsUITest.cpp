// Every registered tool's view in the window a laptop's screen gives it:
// 1280 x 720 and 1366 x 768, the window as it first opens there and the
// window filling the screen. No caption is cut, no control lies outside the
// window or over another, every list keeps room for rows, and a message the
// view shows as it opens is short enough to show whole. No view holds the
// window above its designed minimum. Walks the registry, so a tool added
// later is checked without a line here.
//
// The program runs a second time at a device pixel ratio of 2 (a 2560 x 1440
// screen at scale 2 gives the window the same room as 1280 x 720), where
// fonts are measured at twice the resolution.
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/ToolRegistry.h"
#include "app/views/ToolView.h"
#include "app/widgets/MessageLine.h"
#include "tools/AllTools.h"
#include "tools/preview/PreviewScheme.h"
#include "tests/support/ReadableText.h"
#include "tests/support/ShellTesting.h"
#include "tests/tools/registered/ShownViews.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

// The shell needs the real application object, which also sets the
// application's default font as the application does.
QApplication* CreateTestApplication(int& argc, char** argv) {
  PreviewScheme::Register();
  auto* app = new App(argc, argv);
  app->SetVersionData();
  return app;
}

namespace {

// A list shorter than this many rows of its font shows too little to pick
// from or to read.
constexpr int kRowsKept = 3;

struct Screen {
  const char* name;
  QSize size;
};

class FittingViewsTest : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    ShellTesting::Start(&mMessages);
    ToolRegistry::SetToolTable(AllTools());
    MainWindow::SetDisplaysForTesting({QRect(QPoint(0, 0), GetParam().size)});
  }
  void TearDown() override { ShellTesting::Finish(); }

  QStringList mMessages;
};

// Item views (lists, tables, trees) of `window` too short for a few rows.
QStringList ListsWithoutRoom(QWidget* window) {
  QStringList short_;
  for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>()) {
    if (!list->isVisibleTo(window) || ReadableText::Scrolled(list, window)) continue;
    const int row = std::max(QFontMetrics(list->font()).height(), list->sizeHintForRow(0));
    if (list->viewport()->height() >= kRowsKept * row) continue;
    short_ << QString("%1 shows %2 px for rows of %3 px")
                  .arg(list->objectName().isEmpty() ? list->metaObject()->className() : list->objectName())
                  .arg(list->viewport()->height())
                  .arg(row);
  }
  return short_;
}

// Message lines of `view` that cut what they show short.
QStringList CutMessages(QWidget* view) {
  QStringList cut;
  for (QLabel* line : view->findChildren<QLabel*>()) {
    if (!MessageLine::Is(line) || !line->isVisibleTo(view) || line->text().isEmpty()) continue;
    if (MessageLine::Shown(line) != line->text())
      cut << QString("%1 shows \"%2\" of \"%3\"").arg(line->objectName(), MessageLine::Shown(line), line->text());
  }
  return cut;
}

// Whether `menu` draws any text on its face: some pixel left of its arrow
// far from the face's own colour.
bool FaceShowsText(QComboBox* menu) {
  const QImage face = menu->grab().toImage();
  const QColor plain = face.pixelColor(face.width() / 2, 2);
  const int textEnd = face.width() - face.height();
  for (int y = face.height() / 4; y < face.height() * 3 / 4; ++y) {
    for (int x = face.height() / 4; x < textEnd; ++x) {
      const QColor c = face.pixelColor(x, y);
      if (std::abs(c.lightness() - plain.lightness()) > 60) return true;
    }
  }
  return false;
}

// Pop-up menus of `window` whose face shows nothing: no row chosen and no
// placeholder to say what the menu is for.
QStringList BlankPopUps(QWidget* window) {
  QStringList blank;
  for (QComboBox* menu : window->findChildren<QComboBox*>()) {
    if (!menu->isVisibleTo(window) || menu->isEditable()) continue;
    if (!FaceShowsText(menu)) blank << (menu->objectName().isEmpty() ? QString("QComboBox") : menu->objectName());
  }
  return blank;
}

TEST(WindowMinimumTest, NoViewHoldsTheWindowAboveItsDesignedMinimum) {
  QStringList messages;
  ShellTesting::Start(&messages);
  ToolRegistry::SetToolTable(AllTools());
  MainWindow* window = MainWindow::Instance();
  window->show();
  for (ITool* tool : ToolRegistry::All()) {
    ShownViews::ShowAt(window, tool, QSize(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight));
    EXPECT_EQ(window->minimumSize(), QSize(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight))
        << tool->ToolName().toStdString();
  }
  ShellTesting::Finish();
}

TEST_P(FittingViewsTest, EveryViewFitsTheWindowTheScreenGives) {
  MainWindow* window = MainWindow::Instance();
  window->show();
  ReadableText::SettleLayouts();
  const QSize opening = window->size();
  const QSize filling = GetParam().size;
  ASSERT_LE(opening.width(), filling.width());
  const std::vector<ITool*> tools = ToolRegistry::All();
  ASSERT_FALSE(tools.empty());
  for (const QSize size : {opening, filling}) {
    for (ITool* tool : tools) {
      const std::string where = QString("%1 at %2 x %3 on %4")
                                    .arg(tool->ToolName())
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(GetParam().name)
                                    .toStdString();
      ShownViews::ShowAt(window, tool, size);
      ASSERT_NE(window->CurrentView(), nullptr) << where;
      if (const QString folder = qEnvironmentVariable("MOSSGLINT_VIEW_PICTURES"); !folder.isEmpty())
        window->grab().save(QString("%1/%2-%3x%4-%5.png")
                                .arg(folder, QString(tool->ToolName()).replace('/', '-'))
                                .arg(size.width())
                                .arg(size.height())
                                .arg(window->devicePixelRatio()));
      EXPECT_EQ(window->width(), size.width()) << where << ": the view widens the window";
      for (QWidget* control : ShownViews::Captions(window)) {
        if (const auto cut = ReadableText::CutText(control))
          ADD_FAILURE() << where << ": " << ShownViews::Describe(control).toStdString()
                        << " is cut: " << cut->toStdString();
      }
      for (const QString& control : ReadableText::OutsideTheWindow(window))
        ADD_FAILURE() << where << ": " << control.toStdString() << " lies outside the window";
      for (const QString& pair : ReadableText::Overlapping(window))
        ADD_FAILURE() << where << ": " << pair.toStdString();
      for (const QString& list : ListsWithoutRoom(window)) ADD_FAILURE() << where << ": " << list.toStdString();
      for (const QString& menu : BlankPopUps(window))
        ADD_FAILURE() << where << ": the pop-up " << menu.toStdString() << " shows a blank face";
      for (const QString& line : CutMessages(window->CurrentView()))
        ADD_FAILURE() << where << ": " << line.toStdString();
    }
  }
}

// A caption names the control right of it, at whatever width the window has:
// the two move as one. A control that begins a row lines up with the one
// that begins the row below.
struct Pairing {
  const char* tool;
  const char* first;
  const char* second;
};
const Pairing kCaptionsBeside[] = {
    {"Cron Parser", "ExamplesLabel", "ExamplesMenu"},
    {"Cron Parser", "ZoneLabel", "ZoneMenu"},
    {"Cron Parser", "CountLabel", "CountMenu"},
    {"SQL Query", "TablesLabel", "TableMenu"},
};
const Pairing kRowStartsAligned[] = {
    {"Cron Parser", "ClipboardButton", "DialectMenu"},
};
// The widest gap between a caption and its control.
constexpr int kCaptionGap = 12;

ITool* ToolNamed(const char* name) {
  for (ITool* tool : ToolRegistry::All())
    if (tool->ToolName() == QLatin1String(name)) return tool;
  return nullptr;
}

QRect Placed(QWidget* view, const char* name) {
  auto* control = view->findChild<QWidget*>(QLatin1String(name));
  return control != nullptr ? QRect(control->mapTo(view, QPoint(0, 0)), control->size()) : QRect();
}

TEST(ControlRowsTest, CaptionsStayBesideTheirControlsAtEveryWidth) {
  QStringList messages;
  ShellTesting::Start(&messages);
  ToolRegistry::SetToolTable(AllTools());
  MainWindow* window = MainWindow::Instance();
  window->show();
  for (const int width : {MainWindow::kMinimumWidth, 1000, 1300, 1440}) {
    for (const Pairing& pair : kCaptionsBeside) {
      const std::string where = std::string(pair.tool) + " at " + std::to_string(width) + ": " + pair.first;
      ITool* tool = ToolNamed(pair.tool);
      ASSERT_NE(tool, nullptr) << where;
      ShownViews::ShowAt(window, tool, QSize(width, 800));
      const QRect caption = Placed(window->CurrentView(), pair.first);
      const QRect control = Placed(window->CurrentView(), pair.second);
      ASSERT_FALSE(caption.isNull()) << where;
      ASSERT_FALSE(control.isNull()) << where;
      const int gap = control.left() - caption.right() - 1;
      EXPECT_GE(gap, 0) << where;
      EXPECT_LE(gap, kCaptionGap) << where;
      EXPECT_TRUE(caption.top() <= control.bottom() && control.top() <= caption.bottom()) << where;
    }
    for (const Pairing& pair : kRowStartsAligned) {
      const std::string where = std::string(pair.tool) + " at " + std::to_string(width) + ": " + pair.first;
      ITool* tool = ToolNamed(pair.tool);
      ASSERT_NE(tool, nullptr) << where;
      ShownViews::ShowAt(window, tool, QSize(width, 800));
      EXPECT_EQ(Placed(window->CurrentView(), pair.first).left(), Placed(window->CurrentView(), pair.second).left())
          << where;
    }
  }
  ShellTesting::Finish();
}

INSTANTIATE_TEST_SUITE_P(Screens, FittingViewsTest,
                         ::testing::Values(Screen{"1280x720", {1280, 720}}, Screen{"1366x768", {1366, 768}}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string("Screen") + info.param.name;
                         });

}  // namespace
