// The keyboard leaves every text area of every registered tool's view: Qt's
// text areas and the project's editor control alike, as each view makes
// them. Shift+Tab goes back, Tab goes on (Ctrl+Tab where the area takes
// Tab), and a read-only area types nothing.
#include "app/App.h"
#include "app/ToolRegistry.h"
#include "app/views/ToolView.h"
#include "editor/control/Editor.h"
#include "platform/FocusKeys.h"
#include "tests/support/ShellTesting.h"
#include "tools/AllTools.h"
#include "tools/preview/PreviewScheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest/QTest>

#include <memory>
#include <string>

// The views need the real application object.
QApplication* CreateTestApplication(int& argc, char** argv) {
  PreviewScheme::Register();
  auto* app = new App(argc, argv);
  app->SetVersionData();
  return app;
}

namespace {

bool IsTextArea(const QWidget* widget) {
  return qobject_cast<const DerizeVizo::Editor*>(widget) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(widget) != nullptr || qobject_cast<const QTextEdit*>(widget) != nullptr;
}

QString TextOf(const QWidget* area) {
  if (const auto* editor = qobject_cast<const DerizeVizo::Editor*>(area)) return editor->Text();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(area)) return plain->toPlainText();
  return static_cast<const QTextEdit*>(area)->toPlainText();
}

bool IsReadOnly(const QWidget* area) {
  if (const auto* editor = qobject_cast<const DerizeVizo::Editor*>(area)) return editor->ReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(area)) return plain->isReadOnly();
  return static_cast<const QTextEdit*>(area)->isReadOnly();
}

QString Describe(const QWidget* widget) {
  if (widget == nullptr) return "nothing";
  return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

// A key as the keyboard sends it: Tab and Shift+Tab carry a tab character,
// which an area that took the key for text would type.
void Press(QWidget* area, Qt::Key key, Qt::KeyboardModifiers mods) {
  QTest::sendKeyEvent(QTest::Click, area, key, QStringLiteral("\t"), mods);
}

class AreaKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShellTesting::Start(&mMessages);
    ToolRegistry::SetToolTable(AllTools());
  }
  void TearDown() override { ShellTesting::Finish(); }

  QStringList mMessages;
};

// The code editors of the views: as their key commands have it, Shift+Tab
// types a tab there as Tab does, so Ctrl+Shift+Tab is the key that leaves
// them backwards (Ctrl+Tab forwards).
const QStringList kShiftTabTypes = {
    "SQL Formatter/InputArea",  "SQL Query/InputArea",        "JSON and CSV/InputArea",
    "JSON Formatter/InputArea", "cURL to Code/InputArea",     "REST Client/HeadersArea",
    "HTML Preview/InputArea",   "Markdown Preview/InputArea", "XML Formatter/InputArea",
};

// The read-only areas made to keep Tab; Ctrl+Tab leaves them.
const QStringList kReadOnlyKeepsTab = {"Color Palette Generator/CssArea", "Clipboard Inspector/DetailArea",
                                       "Date Calculator/ResultArea"};

TEST_F(AreaKeysTest, TheKeyboardLeavesEveryTextAreaOfEveryView) {
  QStringList shiftTabTypes, keepingTab, typingTab;
  for (ITool* tool : ToolRegistry::All()) {
    // Views are heavy: each is made once and all its areas walked in it.
    std::unique_ptr<ToolView> view(tool->CreateView());
    view->show();
    QApplication::setActiveWindow(view.get());
    for (QWidget* area : view->findChildren<QWidget*>()) {
      if (!IsTextArea(area) || !area->isVisibleTo(view.get()) || !area->isEnabled() ||
          !(area->focusPolicy() & Qt::TabFocus))
        continue;
      const QString name = tool->ToolName() + "/" + area->objectName();
      SCOPED_TRACE(name.toStdString());
      const QString text = TextOf(area);
      const bool readOnly = IsReadOnly(area);
      QWidget* previous = FocusKeys::Next(area, false);
      QWidget* next = FocusKeys::Next(area, true);
      ASSERT_NE(previous, nullptr);
      ASSERT_NE(next, nullptr);

      // A key that leaves goes to the control before or after the area; one
      // that stays types nothing in a read-only area, and one tab in an
      // editable one (which Backspace takes away again).
      const auto leaves = [&](Qt::Key key, Qt::KeyboardModifiers mods, Qt::KeyboardModifiers otherwise,
                              QStringList& staying) {
        area->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), area);
        Press(area, key, mods);
        if (QApplication::focusWidget() == area) {
          staying << name;
          if (!readOnly) {
            EXPECT_EQ(TextOf(area).size(), text.size() + 1);
            QTest::keyClick(area, Qt::Key_Backspace);
          }
          EXPECT_EQ(TextOf(area), text);
          Press(area, key, mods | otherwise);
        }
        QWidget* wanted = key == Qt::Key_Tab ? next : previous;
        EXPECT_EQ(QApplication::focusWidget(), wanted)
            << Describe(QApplication::focusWidget()).toStdString() << " in place of " << Describe(wanted).toStdString();
        EXPECT_EQ(TextOf(area), text);
      };
      leaves(Qt::Key_Backtab, Qt::ShiftModifier, Qt::ControlModifier, shiftTabTypes);
      leaves(Qt::Key_Tab, Qt::NoModifier, Qt::ControlModifier, readOnly ? keepingTab : typingTab);

      if (readOnly) {
        area->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(area, "x");
        EXPECT_EQ(TextOf(area), text);
      }
    }
  }
  // The walk reached the areas made to take the keys (so that a view whose
  // areas were all hidden would not pass unnoticed), and no other area took
  // them.
  EXPECT_EQ(shiftTabTypes, kShiftTabTypes);
  EXPECT_EQ(keepingTab, kReadOnlyKeepsTab);
  EXPECT_FALSE(typingTab.isEmpty());
}

}  // namespace
