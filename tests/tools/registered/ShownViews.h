#pragma once

// What the tests over every registered tool read of the window a view is
// shown in: its captions, and a name for a control in a failure message.

#include "tests/support/ReadableText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

namespace ShownViews {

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
