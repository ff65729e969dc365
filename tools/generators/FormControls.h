#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

// Small constructors for the controls of the generator views. Every control
// carries its name, so status colours and tests can tell them apart.
namespace FormControls {

inline constexpr Qt::Edges kLeftTop = Qt::LeftEdge | Qt::TopEdge;
inline constexpr Qt::Edges kLeftTopRight = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
inline constexpr Qt::Edges kAll = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
inline constexpr Qt::Edges kLeftBottom = Qt::LeftEdge | Qt::BottomEdge;
inline constexpr Qt::Edges kLeftRightBottom = Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge;

inline QPushButton* Button(const char* name, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

inline QLabel* Label(const char* name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

inline QLineEdit* Field(const char* name, const QString& text) {
  auto* field = new QLineEdit(text);
  field->setObjectName(QString::fromLatin1(name));
  return field;
}

inline QCheckBox* Check(const char* name, const QString& caption, bool on) {
  auto* check = new QCheckBox(caption);
  check->setObjectName(QString::fromLatin1(name));
  check->setChecked(on);
  return check;
}

// A read-only output area of plain text, scrolling vertically.
inline QPlainTextEdit* OutputArea(const char* name) {
  auto* area = new QPlainTextEdit;
  area->setObjectName(QString::fromLatin1(name));
  area->setReadOnly(true);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return area;
}

}  // namespace FormControls
