#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <utility>

class AnchorLayout;
class Canvas;
class QComboBox;
class QSlider;
class QWidget;
class RoundedCard;

// Controls the fun tools' forms share beyond FormControls.
namespace FunForm {

// The frame the three fun views share: the view at 744 x 776 with its layout,
// and the 736 x 76 card of controls across its top.
struct Frame {
  AnchorLayout* Layout = nullptr;
  RoundedCard* Card = nullptr;
  AnchorLayout* CardLayout = nullptr;
  // Places `control` on the card; `viewRect` is in the view's coordinates.
  void OnCard(QWidget* control, QRect viewRect) const;
  // Places a strip of buttons on the card, left to right from `start` (in
  // the view's coordinates), each 20 high at its width, `gap` apart.
  void ButtonStrip(QPoint start, int gap, std::initializer_list<std::pair<QWidget*, int>> buttons) const;
};

// Names `view`, gives it the designed size, no focus of its own, and the frame.
Frame BuildFrame(QWidget* view, const QString& name);

// The drawing area below the card, filling the view down to the status line;
// it never takes the focus.
Canvas* PlaceCanvas(const Frame& frame, const QString& name);

// A popup menu with no rows; the view fills it when it opens.
QComboBox* Menu(const QString& name, QWidget* parent);

// A horizontal slider that reports every value while its thumb is dragged
// and shows no tick marks.
QSlider* Slider(const QString& name, int minimum, int maximum, int value, int lineStep, int pageStep, QWidget* parent);

}  // namespace FunForm
