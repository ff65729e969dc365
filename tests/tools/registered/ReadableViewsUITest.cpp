// Every registered tool's view, opened in the real main window at its
// smallest size, in the light and the dark appearance: no caption is cut,
// no control lies outside the window, and every caption stands out from
// what it is drawn on. Walks the registry,
// so a tool added later is checked without a line here.
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/ToolRegistry.h"
#include "app/views/ToolView.h"
#include "platform/Appearance.h"
#include "tools/AllTools.h"
#include "tools/preview/PreviewScheme.h"
#include "tests/support/ReadableText.h"
#include "tests/support/ShellTesting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPalette>

// The shell needs the real application object, which also sets the
// application's default font as the application does.
QApplication* CreateTestApplication(int& argc, char** argv) {
  PreviewScheme::Register();
  auto* app = new App(argc, argv);
  app->SetVersionData();
  return app;
}

namespace {

// Contrast ratio the text of every label and button needs.
constexpr double kMinimumContrast = 4.5;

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

// Every caption shown in the window: labels, buttons, check boxes, radio
// buttons and the segments of segmented buttons (which are buttons).
QList<QWidget*> ShownCaptions(QWidget* window) {
  QList<QWidget*> captions;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window) || widget->width() <= 0) continue;
    if (qobject_cast<QLabel*>(widget) == nullptr && qobject_cast<QAbstractButton*>(widget) == nullptr) continue;
    if (ReadableText::ShownText(widget).trimmed().isEmpty()) continue;
    captions << widget;
  }
  return captions;
}

QString Describe(const QWidget* control) {
  return QString("%1 \"%2\"").arg(control->objectName().isEmpty() ? control->metaObject()->className()
                                                                     : control->objectName(),
                                  ReadableText::ShownText(control));
}

TEST_P(ReadableViewsTest, EveryToolShowsItsCaptionsWholeAndReadable) {
  const char* appearance = Dark() ? "dark" : "light";
  MainWindow* window = MainWindow::Instance();
  window->show();
  const std::vector<ITool*> tools = ToolRegistry::All();
  ASSERT_FALSE(tools.empty());
  for (ITool* tool : tools) {
    const QString name = tool->ToolName();
    window->DisplayTool(tool);
    ReadableText::SettleLayouts();  // the window's minimum follows the view
    window->resize(window->minimumSize());
    ReadableText::SettleLayouts();
    ASSERT_NE(window->CurrentView(), nullptr) << name.toStdString();
    // For a look by eye: MOSSGLINT_VIEW_PICTURES names a folder that gets a
    // picture of the window per tool and appearance.
    if (const QString folder = qEnvironmentVariable("MOSSGLINT_VIEW_PICTURES"); !folder.isEmpty())
      window->grab().save(QString("%1/%2-%3.png").arg(folder, QString(name).replace('/', '-'), appearance));
    for (const QString& control : ReadableText::OutsideTheWindow(window))
      ADD_FAILURE() << name.toStdString() << " (" << appearance << "): " << control.toStdString()
                    << " lies outside the window at its minimum size " << window->width() << " x "
                    << window->height();
    for (QWidget* control : ShownCaptions(window)) {
      if (const auto cut = ReadableText::CutText(control))
        ADD_FAILURE() << name.toStdString() << " (" << appearance << "): " << Describe(control).toStdString()
                      << " is cut: " << cut->toStdString();
      if (!control->isEnabled() || ColourIsExempt(name, control->objectName())) continue;
      const QColor text = ReadableText::TextColour(control);
      const QColor backdrop = ReadableText::Backdrop(control);
      const double ratio = ReadableText::ContrastRatio(text, backdrop);
      if (ratio < kMinimumContrast)
        ADD_FAILURE() << name.toStdString() << " (" << appearance << "): " << Describe(control).toStdString()
                      << " has contrast " << ratio << " (" << text.name().toStdString() << " on "
                      << backdrop.name().toStdString() << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Appearances, ReadableViewsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
