#pragma once

#include "platform/Dialogs.h"
#include "app/Settings.h"
#include "editor/control/Editor.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitScale.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

// Helpers for the views that pair an input code editor with a result editor
// and a status line (InputArea, OutputArea, StatusLabel).
namespace ViewTesting {

// On the box and its caption, which is all of a check box that a click hits.
inline void ClickCheck(QCheckBox* check) {
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
}

// Types into `editor` as a user does: Return ends a line (the editor stores CR).
inline void TypeInto(DerizeVizo::Editor* editor, const QString& text) {
  editor->setFocus();
  for (QChar c : text) {
    const bool enter = c == u'\n';
    QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                    enter ? QString() : QString(c));
    QApplication::sendEvent(editor, &press);
  }
}

// The view starts without stored settings, and no file dialog hook outlives
// a test.
template <typename Tool, typename View>
class EditorViewFixture : public ToolViewFixture<Tool, View> {
 protected:
  void SetUp() override {
    QFile::remove(Settings::SettingsFile());
    Settings::ResetForTesting();
    ToolViewFixture<Tool, View>::SetUp();
  }
  void TearDown() override { Dialogs::SetFileHookForTesting(nullptr); }

  QString Output() const { return this->mUI->OutputArea->Text(); }
  QString Status() const { return this->mUI->StatusLabel->text(); }
  void TypeIntoInput(const QString& text) { TypeInto(this->mUI->InputArea, text); }

  // The settings the data-format forms give both editors, still in force
  // after the view has opened and set its editors up.
  void CheckNarrowEditorSettings() {
    for (DerizeVizo::Editor* editor : {this->mUI->InputArea, this->mUI->OutputArea}) {
      SCOPED_TRACE(editor->objectName().toStdString());
      EXPECT_FALSE(editor->AutocompleteAppliesStandardCase);
      EXPECT_EQ(editor->LeftMarginOffset(), 5);
      EXPECT_EQ(editor->TabWidth(), 1);
      EXPECT_FALSE(editor->ThickInsertionPoint());
    }
  }

  // Lets the recompute that typing started run.
  void WaitForRecompute() {
    ASSERT_NE(this->mUI->mTimer, nullptr);
    EXPECT_TRUE(this->mUI->mTimer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!this->mUI->mTimer->isActive(), TestTiming::Scaled(2000));
  }

  // Copy and Save with an empty result (Save asks nothing, Copy empties the
  // clipboard), then with the result of `pasted` through the Clipboard
  // button: Copy takes it, Save offers `fileName` and writes it unchanged.
  // Last, Clear empties both editors and shows `hint`.
  void CheckCopySaveAndClear(const QString& fileName, const QString& pasted, const QString& result,
                             const QString& hint) {
    int dialogs = 0;
    QTemporaryDir dir;
    Dialogs::SetFileHookForTesting([&](bool save, const QString& name) {
      ++dialogs;
      EXPECT_TRUE(save);
      EXPECT_EQ(name, fileName);
      return dir.filePath("out");
    });
    Click(this->mUI->SaveButton);
    EXPECT_EQ(dialogs, 0);
    QApplication::clipboard()->setText("old");
    Click(this->mUI->CopyButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "");
    EXPECT_EQ(Status(), "Copied.");

    QApplication::clipboard()->setText(pasted);
    Click(this->mUI->ClipboardButton);
    EXPECT_EQ(Output(), result);
    Click(this->mUI->CopyButton);
    EXPECT_EQ(QApplication::clipboard()->text(), result);
    Click(this->mUI->SaveButton);
    EXPECT_EQ(dialogs, 1);
    QFile saved(dir.filePath("out"));
    EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), result.toUtf8());
    Dialogs::SetFileHookForTesting(nullptr);

    Click(this->mUI->ClearButton);
    EXPECT_EQ(this->mUI->InputArea->Text(), "");
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(Status(), hint);
  }
};

}  // namespace ViewTesting
