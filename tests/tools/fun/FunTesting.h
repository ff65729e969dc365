#pragma once

#include "app/views/ToolView.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest/QTest>

// Mouse and menu steps for the fun tools' views, sent as the real events.
namespace FunTesting {

inline void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, modifiers);
  QApplication::sendEvent(target, &event);
}

inline void Press(QWidget* target, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  Mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
}
inline void Drag(QWidget* target, QPoint at) { Mouse(target, QEvent::MouseMove, at, Qt::LeftButton); }
inline void Release(QWidget* target, QPoint at) { Mouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton); }

// `notches` above 0 turn the wheel towards the user.
inline void Wheel(QWidget* target, QPoint at, int notchesX, int notchesY) {
  QWheelEvent event(QPointF(at), target->mapToGlobal(QPointF(at)), QPoint(), QPoint(-120 * notchesX, -120 * notchesY),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

// Chooses a row the way the keyboard does, which the menu reports as the
// user's choice.
inline void Choose(QComboBox* menu, int row) {
  menu->setFocus();
  while (menu->currentIndex() < row) QTest::keyClick(menu, Qt::Key_Down);
  while (menu->currentIndex() > row) QTest::keyClick(menu, Qt::Key_Up);
}

// The shell's commands on a view, which reach it only through ToolView.
struct Shell : ToolView {
  static void Sample(ToolView* view) {
    void (ToolView::*command)() = &Shell::LoadSample;
    (view->*command)();
  }
  static void Clear(ToolView* view) {
    void (ToolView::*command)() = &Shell::ClearInput;
    (view->*command)();
  }
};

}  // namespace FunTesting
