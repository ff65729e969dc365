#pragma once

// An editor in a shown, active window of fixed size on the offscreen
// platform, driven by synthesised key, input-method and mouse events, with
// the tick clock under the test's control.

#include "platform/Ticks.h"
#include "editor/control/CodeEditors.h"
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

  // Where a row's text begins in the view.
  double Origin() {
    return static_cast<double>(editor->LineNumberOffset() + editor->LeftMarginOffset() - editor->ScrollPositionX());
  }
  // The caret's place before `offset`, unrounded.
  std::pair<double, double> CaretAt(qint64 offset) {
    double x = 0, y = 0;
    editor->XYAtCharPos(offset, x, y);
    return {x, y};
  }
  // The text in an editor of the kind: "plain", "wrapping", or a code
  // editor's language, its text highlighted; in the font of that name and
  // size; painted.
  void ShowAs(const std::string& kind, const QString& text, const QString& font = QStringLiteral("Menlo"),
              int size = 12) {
    editor->SetWrapLines(kind == "wrapping");
    if (kind != "plain" && kind != "wrapping") {
      CodeEditors::Setup(editor, QString::fromStdString(kind), font, static_cast<float>(size), true, true);
      bool done = false;
      editor->Events.HighlightingComplete = [&] { done = true; };
      editor->SetText(text);
      for (int i = 0; i < 200000 && !done; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
      editor->Events.HighlightingComplete = nullptr;
    } else {
      editor->SetFontName(font);
      editor->SetFontSize(size);
      editor->SetText(text);
    }
    Paint();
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
