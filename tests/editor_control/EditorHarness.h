#pragma once

// An editor in a shown, active window of fixed size on the offscreen
// platform, driven by synthesised key, input-method and mouse events, with
// the tick clock under the test's control.

#include "platform/Ticks.h"
#include "editor/control/Editor.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"
#include "editor/undo/UndoManager.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace EditorTesting {

class EditorHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    Ticks::SetSourceForTesting([this] { return now; });
    window = std::make_unique<QWidget>();
    window->resize(640, 400);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    editor = new DerizeVizo::Editor(window.get());
    layout->addWidget(editor);
    window->show();
    window->activateWindow();
    editor->setFocus();
    QApplication::processEvents();
  }

  void TearDown() override {
    window.reset();
    Ticks::SetSourceForTesting(nullptr);
  }

  // Gives the editor an undo manager, as the set-up does for editable editors.
  void WithUndo() { editor->UndoManager = std::make_shared<UndoDeck::UndoManager>(); }

  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(editor, &release);
  }

  // Types each character as its own key press.
  void Type(const QString& text) {
    for (QChar c : text) {
      if (c == QLatin1Char('\n')) {
        Key(Qt::Key_Return);
      } else if (c == QLatin1Char('\t')) {
        Key(Qt::Key_Tab);
      } else {
        Key(Qt::Key_unknown, Qt::NoModifier, QString(c));
      }
    }
  }

  void Commit(const QString& text, int replaceFrom = 0, int replaceLength = 0) {
    QInputMethodEvent event;
    event.setCommitString(text, replaceFrom, replaceLength);
    QApplication::sendEvent(editor, &event);
  }

  QPoint At(qint64 offset) {
    double x = 0, y = 0;
    editor->XYAtCharPos(offset, x, y);
    return QPoint(static_cast<int>(x), static_cast<int>(y - editor->TextHeight() / 2));
  }

  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease        ? Qt::NoButton
                                     : type == QEvent::MouseMove && !mouseHeld ? Qt::NoButton
                                                                               : Qt::MouseButtons(button);
    QWidget* target = editor->viewport();
    QMouseEvent event(type, QPointF(p), QPointF(target->mapToGlobal(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, mods);
    QApplication::sendEvent(target, &event);
  }
  void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    mouseHeld = true;
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, mods);
  }
  void Release(QPoint p) {
    mouseHeld = false;
    Mouse(QEvent::MouseButtonRelease, p);
  }
  void Move(QPoint p) { Mouse(QEvent::MouseMove, p); }
  void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Press(p, mods);
    Release(p);
  }

  // Paints once, as the toolkit would, so that measured line heights and
  // the visible range are current.
  QImage Paint() { return editor->RenderForTesting(); }

  QString Text() const { return editor->Text(); }
  qint64 Caret() const { return editor->CaretPos(); }
  qint64 SelStart() const { return editor->SelectionStart(); }
  qint64 SelLength() const { return editor->SelectionLength(); }
  void Select(qint64 start, qint64 length) { editor->ChangeSelection(start, length, false); }

  double now = 1000;
  bool mouseHeld = false;
  std::unique_ptr<QWidget> window;
  DerizeVizo::Editor* editor = nullptr;
};

}  // namespace EditorTesting
