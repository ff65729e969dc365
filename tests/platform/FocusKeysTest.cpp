#include "platform/FocusKeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

#include <memory>
#include <optional>
#include <string>

namespace {

// The keys of an area that types tabs, in the forms a keyboard sends them.
TEST(FocusKeysTest, KeysOfAnAreaThatTypesTabs) {
  const struct {
    const char* what;
    int key;
    Qt::KeyboardModifiers mods;
    std::optional<bool> forward;
  } cases[] = {
      {"Tab types", Qt::Key_Tab, Qt::NoModifier, std::nullopt},
      {"Shift+Tab as Backtab", Qt::Key_Backtab, Qt::ShiftModifier, false},
      {"Shift+Tab as Tab with Shift", Qt::Key_Tab, Qt::ShiftModifier, false},
      {"Backtab without Shift", Qt::Key_Backtab, Qt::NoModifier, false},
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, true},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false},
      {"Meta+Tab", Qt::Key_Tab, Qt::MetaModifier, true},
      {"Alt+Tab is the desktop's", Qt::Key_Tab, Qt::AltModifier, std::nullopt},
      {"Ctrl+Alt+Shift+Tab is the desktop's", Qt::Key_Backtab, Qt::ControlModifier | Qt::AltModifier, std::nullopt},
      {"another key", Qt::Key_A, Qt::ControlModifier, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QKeyEvent key(QEvent::KeyPress, c.key, c.mods, QStringLiteral("\t"));
    EXPECT_EQ(FocusKeys::MoveFor(key, {}), c.forward);
  }
  // A code editor outdents with Shift+Tab; Ctrl+Shift+Tab still leaves it.
  const QKeyEvent shiftTab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(FocusKeys::MoveFor(shiftTab, {.shiftTabLeaves = false}), std::nullopt);
  const QKeyEvent ctrlShiftTab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(FocusKeys::MoveFor(ctrlShiftTab, {.shiftTabLeaves = false}), false);
}

// The name of the control a focused widget belongs to (a spin box's or an
// editable combo box's line edit is the box).
QString ControlName(const QWidget* widget) {
  while (widget != nullptr && (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_")))
    widget = widget->parentWidget();
  return widget != nullptr ? widget->objectName() : QString();
}

// A form of the controls Tab passes over or enters in its own way: a label,
// a disabled button, a hidden field, a canvas taking clicks only, a spin box
// and an editable combo box (each a box around its line edit), a check box
// inside a container, and a window of the form's own.
class FocusChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form.get());
    const auto add = [layout](QWidget* widget, const char* name) {
      widget->setObjectName(name);
      layout->addWidget(widget);
      return widget;
    };
    add(new QLineEdit, "Name");
    add(new QLabel("Caption"), "Caption");
    add(new QPushButton("Off"), "Disabled")->setEnabled(false);
    add(new QSpinBox, "Count");
    add(new QLineEdit, "Hidden")->hide();
    auto* unit = static_cast<QComboBox*>(add(new QComboBox, "Unit"));
    unit->setEditable(true);
    add(new QWidget, "Canvas")->setFocusPolicy(Qt::ClickFocus);
    auto* group = add(new QWidget, "Group");
    auto* inner = new QCheckBox("Inner", group);
    inner->setObjectName("Inner");
    (new QVBoxLayout(group))->addWidget(inner);
    add(new QPushButton("Go"), "Go");
    // A window of its own (a tool palette) is never reached from the form.
    auto* palette = new QWidget(form.get(), Qt::Tool);
    palette->setObjectName("Palette");
    (new QLineEdit(palette))->setObjectName("Floating");
    form->show();
    palette->show();
    QApplication::setActiveWindow(form.get());
  }

  std::unique_ptr<QWidget> form;
};

TEST_F(FocusChainTest, TabGoesRoundTheControlsThatTakeItsFocus) {
  QStringList forward, backward;
  for (const bool ahead : {true, false}) {
    form->findChild<QWidget*>("Name")->setFocus();
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(FocusKeys::Move(QApplication::focusWidget(), ahead));
      (ahead ? forward : backward) << ControlName(QApplication::focusWidget());
    }
  }
  EXPECT_EQ(forward, (QStringList{"Count", "Unit", "Inner", "Go", "Name"}));
  EXPECT_EQ(backward, (QStringList{"Go", "Inner", "Unit", "Count", "Name"}));
}

// From every control, either way, the focus goes where Qt's own Tab and
// Shift+Tab take it.
TEST_F(FocusChainTest, TheNextControlIsTheOneQtsTabReaches) {
  for (const char* name : {"Name", "Count", "Unit", "Inner", "Go"}) {
    for (const bool forward : {true, false}) {
      SCOPED_TRACE(std::string(name) + (forward ? ", Tab" : ", Shift+Tab"));
      form->findChild<QWidget*>(name)->setFocus();
      QWidget* from = QApplication::focusWidget();
      ASSERT_EQ(ControlName(from), name);
      QWidget* next = FocusKeys::Next(from, forward);
      ASSERT_NE(next, nullptr);
      QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
      EXPECT_EQ(QApplication::focusWidget(), next) << ControlName(QApplication::focusWidget()).toStdString();
      // Moving lands on the same widget.
      from->setFocus();
      EXPECT_TRUE(FocusKeys::Move(from, forward));
      EXPECT_EQ(QApplication::focusWidget(), next);
    }
  }
}

TEST(FocusKeysTest, TheFocusStaysWhereNoOtherControlTakesIt) {
  QWidget form;
  auto* only = new QLineEdit(&form);
  auto* off = new QLineEdit(&form);
  off->setEnabled(false);
  form.show();
  QApplication::setActiveWindow(&form);
  only->setFocus();
  for (const bool forward : {true, false}) {
    EXPECT_EQ(FocusKeys::Next(only, forward), nullptr);
    EXPECT_FALSE(FocusKeys::Move(only, forward));
    EXPECT_EQ(QApplication::focusWidget(), only);
  }
}

}  // namespace
