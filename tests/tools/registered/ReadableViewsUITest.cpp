// Every registered tool's view, opened in the real main window at its
// smallest size, in the light and the dark appearance: no caption is cut,
// no control lies outside the window or over another, every caption stands
// out from what it is drawn on, every text box is light or dark with the
// palette and its text reads on it, and the window's minimum keeps to its
// designed 1000 x 800 (status lines and other messages never add to it).
// Walks the registry, so a tool added later is checked without a line here.
//
// The program runs a second time under a desktop theme that sets its own,
// larger fonts (MOSSGLINT_DESKTOP_FONTS, see CreateTestApplication): the
// same checks hold, and every control still has the application's fonts.
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/ToolRegistry.h"
#include "app/views/ToolView.h"
#include "app/widgets/MessageLine.h"
#include "editor/control/Editor.h"
#include "platform/Fonts.h"
#include "platform/Appearance.h"
#include "tools/AllTools.h"
#include "tools/preview/PreviewScheme.h"
#include "tests/support/ReadableText.h"
#include "tests/support/ShellTesting.h"
#include "tests/tools/registered/ShownViews.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolTip>

namespace {

// The desktop's fonts in the second run: 12 points, as qt6ct, KDE and many
// Qt desktops set them, far larger than the application's 13 pixels.
constexpr int kDesktopPointSize = 12;

bool DesktopFonts() { return qEnvironmentVariableIsSet("MOSSGLINT_DESKTOP_FONTS"); }

// qt6ct, when installed, is the desktop theme: it is a platform theme like
// any desktop's, reads its fonts from the test's own home, and sets them the
// way it does on a desktop (the application's font again once the event
// loop runs).
bool UseQt6ct() {
  const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platformthemes/libqt6ct.so";
  if (!QFileInfo::exists(plugin)) return false;
  const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/qt6ct";
  QDir().mkpath(folder);
  QFile config(folder + "/qt6ct.conf");
  if (!config.open(QIODevice::WriteOnly)) return false;
  config.write(QString("[Fonts]\ngeneral=\"DejaVu Sans,%1,-1,5,50,0,0,0,0,0\"\n"
                       "fixed=\"DejaVu Sans Mono,%1,-1,5,50,0,0,0,0,0\"\n")
                   .arg(kDesktopPointSize)
                   .toUtf8());
  config.close();
  qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
  return true;
}

// Fonts per widget class, as a platform theme files them in Qt's table of
// class fonts when the application starts.
void SetClassFonts() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(kDesktopPointSize + 1);
  for (const char* name : {"QPushButton", "QLabel", "QCheckBox", "QRadioButton", "QComboBox", "QComboMenuItem", "QMenu",
                           "QMenuBar", "QLineEdit", "QAbstractItemView", "QHeaderView", "QTipLabel"})
    QApplication::setFont(font, name);
}

bool gUsedQt6ct = false;

}  // namespace

// The shell needs the real application object, which also sets the
// application's default font as the application does.
QApplication* CreateTestApplication(int& argc, char** argv) {
  if (DesktopFonts()) gUsedQt6ct = UseQt6ct();
  PreviewScheme::Register();
  auto* app = new App(argc, argv);
  app->SetVersionData();
  if (DesktopFonts()) SetClassFonts();
  return app;
}

namespace {

// Contrast ratio the text of every label and button needs.
constexpr double kMinimumContrast = 4.5;
// The hint an empty field shows is quieter than text, yet must be seen.
constexpr double kMinimumPlaceholderContrast = 3.0;

// Labels whose colour shows a value or a status rather than text to read
// (a pass or fail result, a total in the accent colour); held to no contrast
// ratio, still held to showing their whole text. A name ending in '*' covers
// every object name it begins.
struct ColourExemption {
  const char* tool;
  const char* objectName;
};
const ColourExemption kColourExemptions[] = {
    {"Contrast Checker", "LightRes*"},
    {"Contrast Checker", "DarkRes*"},
    {"Dice Roller", "TotalLabel"},
};

bool ColourIsExempt(const QString& tool, const QString& objectName) {
  for (const ColourExemption& exemption : kColourExemptions) {
    const QString name = QString::fromLatin1(exemption.objectName);
    const bool matches = name.endsWith('*') ? objectName.startsWith(name.chopped(1)) : objectName == name;
    if (tool == QLatin1String(exemption.tool) && matches) return true;
  }
  return false;
}

// A desktop palette of the dark appearance.
QPalette DarkPalette() {
  QPalette palette;
  const QColor window(40, 40, 42), base(30, 30, 30), button(58, 58, 60), text(236, 236, 236);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, button);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::ToolTipBase, button);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
  palette.setColor(QPalette::Highlight, QColor(10, 95, 200));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, QColor(100, 170, 255));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
  return palette;
}

// A shown, enabled box the user reads or writes text in: a field, a text
// area or an editor, with the colours its text is painted in.
struct TextBox {
  QString name;
  QColor background, text;
};

QList<TextBox> TextBoxes(QWidget* view) {
  QList<TextBox> boxes;
  for (QWidget* widget : view->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(view) || !widget->isEnabled()) continue;
    const QString name = widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
    if (auto* editor = qobject_cast<DerizeVizo::Editor*>(widget)) {
      boxes.append({name, DerizeVizo::ToQColor(editor->BackColor()), DerizeVizo::ToQColor(editor->TextColor())});
    } else if (qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QPlainTextEdit*>(widget) != nullptr ||
               qobject_cast<QTextEdit*>(widget) != nullptr) {
      boxes.append({name, widget->palette().color(QPalette::Base), widget->palette().color(QPalette::Text)});
    }
  }
  return boxes;
}

class ReadableViewsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ShellTesting::Start(&mMessages);
    ToolRegistry::SetToolTable(AllTools());
    mLight = QApplication::palette();
    if (Dark()) QApplication::setPalette(DarkPalette());
    Appearance::SetDarkForTesting(Dark());
  }

  void TearDown() override {
    ShellTesting::Finish();
    QApplication::setPalette(mLight);
    Appearance::SetDarkForTesting(std::nullopt);
  }

  bool Dark() const { return GetParam(); }

  QStringList mMessages;
  QPalette mLight;
};

// The larger of the designed window and the window's minimum at the
// designed minimum's fonts: the window never needs more for any tool.
constexpr QSize kDesignedSize(1000, 800);

// Widgets whose font is not the application's: a theme's font is in points,
// the application's fonts are all in pixels.
QStringList ThemeFonts(QWidget* window) {
  QStringList found;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->font().pixelSize() <= 0)
      found << QString("%1 (%2) has %3")
                   .arg(widget->objectName().isEmpty() ? "unnamed" : widget->objectName(),
                        widget->metaObject()->className(), widget->font().toString());
  }
  return found;
}

TEST(DesktopFontsTest, TheApplicationsFontWinsOverTheDesktops) {
  if (!DesktopFonts()) GTEST_SKIP() << "run with MOSSGLINT_DESKTOP_FONTS=1";
  // qt6ct sets the application's font again once the event loop runs.
  ReadableText::SettleLayouts();
  EXPECT_EQ(QApplication::font().pixelSize(), Fonts::kDefaultPixelSize);
  EXPECT_EQ(QToolTip::font().pixelSize(), Fonts::kDefaultPixelSize);
  for (const char* name : {"QPushButton", "QLabel", "QMenu", "QComboMenuItem", "QAbstractItemView"})
    EXPECT_EQ(QApplication::font(name).pixelSize(), Fonts::kDefaultPixelSize) << name;
}

TEST(DesktopFontsTest, Qt6ctIsTheDesktopTheme) {
  if (!DesktopFonts()) GTEST_SKIP() << "run with MOSSGLINT_DESKTOP_FONTS=1";
  if (!gUsedQt6ct)
    GTEST_SKIP() << "the qt6ct platform theme is not installed: the desktop's fonts are class fonts only";
  EXPECT_EQ(QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSize(), kDesktopPointSize);
}

TEST_P(ReadableViewsTest, EveryToolShowsItsCaptionsWholeAndReadable) {
  const char* appearance = Dark() ? "dark" : "light";
  MainWindow* window = MainWindow::Instance();
  window->show();
  const std::vector<ITool*> tools = ToolRegistry::All();
  ASSERT_FALSE(tools.empty());
  for (ITool* tool : tools) {
    const QString name = tool->ToolName();
    const std::string where = name.toStdString() + " (" + appearance + ")";
    window->DisplayTool(tool);
    // The window's minimum follows the view; a view with a web page takes a
    // few passes to settle, so the window is fitted until it holds still.
    for (int pass = 0; pass < 20; ++pass) {
      ReadableText::SettleLayouts();
      const QSize minimum = window->minimumSize();
      window->resize(minimum);
      ReadableText::SettleLayouts();
      if (window->minimumSize() == minimum && window->size() == minimum) break;
    }
    ASSERT_NE(window->CurrentView(), nullptr) << name.toStdString();
    // For a look by eye: MOSSGLINT_VIEW_PICTURES names a folder that gets a
    // picture of the window per tool and appearance.
    if (const QString folder = qEnvironmentVariable("MOSSGLINT_VIEW_PICTURES"); !folder.isEmpty())
      window->grab().save(
          QString("%1/%2-%3%4.png")
              .arg(folder, QString(name).replace('/', '-'), appearance, DesktopFonts() ? "-desktop" : ""));
    EXPECT_LE(window->minimumWidth(), kDesignedSize.width()) << where;
    EXPECT_LE(window->minimumHeight(), kDesignedSize.height()) << where;
    for (const QString& control : ReadableText::OutsideTheWindow(window))
      ADD_FAILURE() << where << ": " << control.toStdString() << " lies outside the window at its minimum size "
                    << window->width() << " x " << window->height();
    for (const QString& pair : ReadableText::Overlapping(window)) ADD_FAILURE() << where << ": " << pair.toStdString();
    for (const QString& control : ThemeFonts(window)) ADD_FAILURE() << where << ": " << control.toStdString();
    for (QWidget* control : ShownViews::Captions(window)) {
      if (const auto cut = ReadableText::CutText(control))
        ADD_FAILURE() << where << ": " << ShownViews::Describe(control).toStdString()
                      << " is cut: " << cut->toStdString();
      if (!control->isEnabled() || ColourIsExempt(name, control->objectName())) continue;
      const QColor text = ReadableText::TextColour(control);
      const QColor backdrop = ReadableText::Backdrop(control);
      const double ratio = ReadableText::ContrastRatio(text, backdrop);
      if (ratio < kMinimumContrast)
        ADD_FAILURE() << where << ": " << ShownViews::Describe(control).toStdString() << " has contrast " << ratio
                      << " (" << text.name().toStdString() << " on " << backdrop.name().toStdString() << ")";
    }
    for (const TextBox& box : TextBoxes(window->CurrentView())) {
      if ((box.background.lightness() < 128) != Dark())
        ADD_FAILURE() << where << ": " << box.name.toStdString() << " has the background "
                      << box.background.name().toStdString();
      const double ratio = ReadableText::ContrastRatio(box.text, box.background);
      if (ratio < kMinimumContrast)
        ADD_FAILURE() << where << ": the text of " << box.name.toStdString() << " has contrast " << ratio;
    }
    for (QLineEdit* field : window->CurrentView()->findChildren<QLineEdit*>()) {
      if (!field->isVisibleTo(window) || field->placeholderText().isEmpty() || !field->text().isEmpty()) continue;
      const double ratio =
          ReadableText::ContrastRatio(ReadableText::PlaceholderColour(field), field->palette().color(QPalette::Base));
      if (ratio < kMinimumPlaceholderContrast)
        ADD_FAILURE() << where << ": the hint of " << field->objectName().toStdString() << " has contrast " << ratio;
    }
    // A message of any length leaves the window as it is.
    const QSize size = window->size();
    const QSize minimum = window->minimumSize();
    for (QLabel* line : window->findChildren<QLabel*>()) {
      if (!MessageLine::Is(line) || !line->isVisibleTo(window)) continue;
      const QString before = line->text();
      line->setText(QString("A message far longer than any line it could stand in, ").repeated(12));
      ReadableText::SettleLayouts();
      EXPECT_EQ(window->minimumSize(), minimum) << where << ": " << line->objectName().toStdString();
      EXPECT_EQ(window->size(), size) << where << ": " << line->objectName().toStdString();
      EXPECT_EQ(ReadableText::CutText(line), std::nullopt) << where << ": " << line->objectName().toStdString();
      line->setText(before);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Appearances, ReadableViewsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
