#pragma once

// Checks a shown control's text the way a reader meets it: every line fits
// the room the style leaves for text at the control's own font, and the
// text stands out from what it is drawn on. Shared by the layout's tests
// and the test that walks every registered tool.

#include "app/widgets/MessageLine.h"
#include "app/widgets/RoundedCard.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ReadableText {

// The text as shown: rich text reduced to its words, mnemonics dropped.
inline QString ShownText(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich) return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
    QString text = button->text();
    return text.replace("&&", QString(QChar(0x1))).remove('&').replace(QChar(0x1), "&");
  }
  return {};
}

// The room the control leaves for its text.
inline QRect TextRoom(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control))
    return label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.rect = button->rect();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button) != nullptr)
      element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button) != nullptr)
      element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QPushButton*>(button) == nullptr)
      return button->contentsRect();
    QRect room = button->style()->subElementRect(element, &option, button);
    if (!button->icon().isNull()) room.setWidth(room.width() - button->iconSize().width() - 4);
    return room;
  }
  return control->contentsRect();
}

// Why the control's text does not show whole, or nothing when it does.
inline std::optional<QString> CutText(const QWidget* control) {
  QString text = ShownText(control);
  // A message line too long for its room is cut short on purpose, with its
  // whole text in the tool tip; what it draws must still fit.
  if (const auto* line = qobject_cast<const QLabel*>(control); line != nullptr && MessageLine::Is(line)) {
    if (const QString shown = MessageLine::Shown(line); shown != line->text()) text = shown;
  }
  if (text.trimmed().isEmpty()) return std::nullopt;
  const QFontMetrics metrics(control->font());
  const QRect room = TextRoom(control);
  const auto* label = qobject_cast<const QLabel*>(control);
  if (label != nullptr && label->wordWrap()) {
    // The lines the label wraps into at its width; each must fit, and all
    // of them together the label's height.
    int height = 0;
    for (const QString& paragraph : text.split('\n')) {
      QTextLayout layout(paragraph, control->font());
      QTextOption option;
      option.setWrapMode(QTextOption::WordWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        const QString shown = paragraph.mid(line.textStart(), line.textLength()).trimmed();
        if (metrics.horizontalAdvance(shown) > room.width())
          return QString("line \"%1\" is %2 px wide in %3 px")
              .arg(shown)
              .arg(metrics.horizontalAdvance(shown))
              .arg(room.width());
        height += metrics.lineSpacing();
      }
      layout.endLayout();
    }
    if (height - metrics.leading() > room.height())
      return QString("wrapped lines take %1 px in %2 px").arg(height).arg(room.height());
    return std::nullopt;
  }
  for (const QString& line : text.split('\n')) {
    const int width = metrics.horizontalAdvance(line);
    if (width > room.width()) return QString("\"%1\" is %2 px wide in %3 px").arg(line).arg(width).arg(room.width());
  }
  return std::nullopt;
}

// Lets layout requests run until they settle: each container's layout asks
// its own container's layout in turn, one posted event at a time.
inline void SettleLayouts() {
  for (int round = 0; round < 8; ++round) QCoreApplication::processEvents();
}

// Whether `widget` lies inside a scroll area below `window`: what scrolls
// shows only part of itself on purpose.
inline bool Scrolled(const QWidget* widget, const QWidget* window) {
  for (const QWidget* up = widget->parentWidget(); up != nullptr && up != window; up = up->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(up) != nullptr) return true;
  return false;
}

// Where a control draws, in `window`'s coordinates. A single-line label
// (not a message line, which keeps to its room), check box or radio button
// counts as far as its text reaches, not the room it was given.
inline QRect DrawnRect(const QWidget* widget, const QWidget* window) {
  QRect drawn(widget->mapTo(window, QPoint(0, 0)), widget->size());
  const auto* label = qobject_cast<const QLabel*>(widget);
  const bool leftLabel = label != nullptr && !label->wordWrap() && (label->alignment() & Qt::AlignLeft);
  if (leftLabel || qobject_cast<const QCheckBox*>(widget) != nullptr ||
      qobject_cast<const QRadioButton*>(widget) != nullptr)
    drawn.setWidth(std::min(drawn.width(), widget->sizeHint().width()));
  return drawn;
}

// The visible controls of `window` that draw (partly) outside it, each
// named with its place in the window. What scrolls inside a scroll area is
// left out.
inline QStringList OutsideTheWindow(QWidget* window) {
  QStringList outside;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->isWindow() || !widget->isVisibleTo(window) || widget->size().isEmpty()) continue;
    if (Scrolled(widget, window)) continue;
    const QRect drawn = DrawnRect(widget, window);
    if (drawn.isEmpty() || window->rect().contains(drawn)) continue;
    const QString name = widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
    outside << QString("%1 at %2,%3 %4 x %5")
                   .arg(name)
                   .arg(drawn.x())
                   .arg(drawn.y())
                   .arg(drawn.width())
                   .arg(drawn.height());
  }
  return outside;
}

// Pairs of shown controls of `window` that draw over each other: captions
// (labels with text, buttons, check boxes, radio buttons) and the fields
// beside them, each as far as it draws. A control and one inside it are no
// pair; neither is what scrolls inside a scroll area.
inline QStringList Overlapping(QWidget* window) {
  QList<QWidget*> controls;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->isWindow() || !widget->isVisibleTo(window) || widget->size().isEmpty()) continue;
    if (Scrolled(widget, window)) continue;
    const auto* label = qobject_cast<const QLabel*>(widget);
    const bool caption = (label != nullptr && !label->text().trimmed().isEmpty()) ||
                         qobject_cast<const QAbstractButton*>(widget) != nullptr;
    const bool field = qobject_cast<const QLineEdit*>(widget) != nullptr ||
                       qobject_cast<const QComboBox*>(widget) != nullptr ||
                       qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
    if (caption || field) controls << widget;
  }
  const auto name = [](const QWidget* widget) {
    const QString text = qobject_cast<const QLabel*>(widget) != nullptr ? static_cast<const QLabel*>(widget)->text()
                         : qobject_cast<const QAbstractButton*>(widget) != nullptr
                             ? static_cast<const QAbstractButton*>(widget)->text()
                             : QString();
    const QString id = widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
    return text.isEmpty() ? id : QString("%1 \"%2\"").arg(id, text.left(40));
  };
  QStringList pairs;
  for (qsizetype i = 0; i < controls.size(); ++i) {
    const QRect a = DrawnRect(controls[i], window);
    for (qsizetype j = i + 1; j < controls.size(); ++j) {
      if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i])) continue;
      const QRect b = DrawnRect(controls[j], window);
      if (!a.intersects(b)) continue;
      pairs << QString("%1 and %2 share %3,%4 %5 x %6")
                   .arg(name(controls[i]), name(controls[j]))
                   .arg(a.intersected(b).x())
                   .arg(a.intersected(b).y())
                   .arg(a.intersected(b).width())
                   .arg(a.intersected(b).height());
    }
  }
  return pairs;
}

// The contrast ratio of two colours by the relative luminance of each.
inline double ContrastRatio(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& colour) {
    const auto channel = [](double value) {
      return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What the control's text is drawn on: a push button's own face, else the
// nearest card's fill or filled background among the control and its
// containers.
inline QColor Backdrop(const QWidget* control) {
  if (qobject_cast<const QPushButton*>(control) != nullptr) return control->palette().color(QPalette::Button);
  for (const QWidget* widget = control; widget != nullptr; widget = widget->parentWidget()) {
    if (const auto* card = qobject_cast<const RoundedCard*>(widget)) return card->Fill().Current();
    if (widget->autoFillBackground() || widget->isWindow()) return widget->palette().color(widget->backgroundRole());
  }
  return control->palette().color(QPalette::Window);
}

// The colour an empty field's hint is drawn in, laid over the field's own
// colour where it is see-through.
inline QColor PlaceholderColour(const QWidget* field) {
  const QColor hint = field->palette().color(QPalette::PlaceholderText);
  const QColor base = field->palette().color(QPalette::Base);
  const double a = hint.alphaF();
  return QColor::fromRgbF(hint.redF() * a + base.redF() * (1 - a), hint.greenF() * a + base.greenF() * (1 - a),
                          hint.blueF() * a + base.blueF() * (1 - a));
}

inline QColor TextColour(const QWidget* control) {
  if (qobject_cast<const QPushButton*>(control) != nullptr) return control->palette().color(QPalette::ButtonText);
  return control->palette().color(control->foregroundRole());
}

}  // namespace ReadableText
