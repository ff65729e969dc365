// The application's font against a desktop theme's: the three ways a theme's
// fonts reach the widgets, each answered by the rule set at start-up.
#include "platform/FontRule.h"
#include "platform/Fonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// A theme's font: another family, in points, far larger than the rule.
QFont DesktopFont() {
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPointSize(16);
  return font;
}

class FontRuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FontRule::HoldSystemFont();  // as the application does at start-up
    ASSERT_TRUE(FontRule::Holds());
    Rule = QApplication::font();
    ASSERT_EQ(Rule.pixelSize(), Fonts::kDefaultPixelSize);
  }
  void TearDown() override { EXPECT_TRUE(FontRule::Holds()); }

  QFont Rule;
};

// Themes fill Qt's table of class fonts before the widgets exist; the first
// widget of such a class brings the rule back for every class.
TEST_F(FontRuleTest, ClassFontsFromAThemeGiveWayAtTheFirstWidget) {
  for (const char* name : {"QPushButton", "QLabel", "QCheckBox", "QMenu", "QComboMenuItem", "QAbstractItemView"})
    QApplication::setFont(DesktopFont(), name);
  QWidget form;
  auto* button = new QPushButton("Generate", &form);
  auto* label = new QLabel("Count", &form);
  auto* check = new QCheckBox("Uppercase", &form);
  auto* combo = new QComboBox(&form);
  combo->addItem("UTC");
  auto* list = new QTreeWidget(&form);
  QMenu menu;
  form.ensurePolished();
  menu.ensurePolished();
  for (const QWidget* widget : std::initializer_list<const QWidget*>{button, label, check, combo, list, &menu})
    EXPECT_EQ(widget->font(), Rule) << widget->metaObject()->className();
  EXPECT_EQ(combo->view()->font(), Rule) << "the pop-up's rows";
  EXPECT_TRUE(FontRule::Holds());
}

// Some themes set the application's font again once the event loop runs.
TEST_F(FontRuleTest, AThemeReplacingTheApplicationFontIsUndoneAtOnce) {
  QWidget form;
  auto* label = new QLabel("Count", &form);
  auto* title = new QLabel("Unix Time", &form);
  title->setFont(Fonts::Named("System", 22, true));
  form.ensurePolished();
  QApplication::setFont(DesktopFont());
  EXPECT_EQ(QApplication::font(), Rule);
  EXPECT_EQ(label->font(), Rule);
  EXPECT_EQ(title->font().pixelSize(), 22) << "a widget's own font stays its own";
  EXPECT_TRUE(title->font().bold());
}

// A theme change refills the class table without a word to the widgets.
TEST_F(FontRuleTest, AThemeChangeBringsTheRuleBack) {
  QApplication::setFont(DesktopFont(), "QTipLabel");
  ASSERT_FALSE(FontRule::Holds());
  QWidget form;
  QEvent change(QEvent::ThemeChange);
  QApplication::sendEvent(&form, &change);
  EXPECT_EQ(QToolTip::font(), Rule);
}

}  // namespace
