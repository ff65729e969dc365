#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QtTest/QTest>

// Helpers for driving the generator views through their real controls.
namespace GeneratorViewTesting {

inline const QColor kErrorColor(220, 60, 50);

// Replaces a field's text the way a user does: select all, delete, type.
inline void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

inline QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

template <typename View>
void Show(View& view) {
  view.show();
  QApplication::setActiveWindow(&view);
}

}  // namespace GeneratorViewTesting
