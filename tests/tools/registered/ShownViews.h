#pragma once

// What the tests over every registered tool do with the window a view is
// shown in: show a tool at a size, read its captions, and name a control in
// a failure message.

#include "app/MainWindow.h"
#include "tests/support/ReadableText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

namespace ShownViews {

// Shows `tool` in `window` at `size` (or at the window's minimum, when that
// is larger) and lets the layouts, a web view's too, settle there.
inline void ShowAt(MainWindow* window, ITool* tool, QSize size) {
  window->DisplayTool(tool);
  for (int pass = 0; pass < 20; ++pass) {
    ReadableText::SettleLayouts();
    const QSize wanted = size.expandedTo(window->minimumSize());
    if (window->size() == wanted) break;
    window->resize(wanted);
  }
  ReadableText::SettleLayouts();
}

// Every caption shown in the window: labels, buttons, check boxes, radio
// buttons and the segments of segmented buttons (which are buttons).
inline QList<QWidget*> Captions(QWidget* window) {
  QList<QWidget*> captions;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window) || widget->width() <= 0) continue;
    if (qobject_cast<QLabel*>(widget) == nullptr && qobject_cast<QAbstractButton*>(widget) == nullptr) continue;
    if (ReadableText::ShownText(widget).trimmed().isEmpty()) continue;
    captions << widget;
  }
  return captions;
}

inline QString Describe(const QWidget* control) {
  return QString("%1 \"%2\"")
      .arg(control->objectName().isEmpty() ? control->metaObject()->className() : control->objectName(),
           ReadableText::ShownText(control));
}

}  // namespace ShownViews
