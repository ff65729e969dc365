/*
 * Builds the frame shared by the fun views: a view of fixed design size, a card of controls at the
 * top and a canvas below it. BuildFrame has to run first, since OnCard, ButtonStrip and
 * PlaceCanvas place widgets in the layouts it creates. Callers give view coordinates throughout,
 * and OnCard converts them for the card.
 */
#include "tools/fun/FunForm.h"

#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Canvas.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"

#include <QComboBox>
#include <QSlider>

namespace FunForm {

void Frame::OnCard(QWidget* control, QRect viewRect) const {
  // The card's own layout starts at the card's corner, (4, 4) in the view.
  CardLayout->Place(control, viewRect.translated(-4, -4));
}

void Frame::ButtonStrip(QPoint start, int gap, std::initializer_list<std::pair<QWidget*, int>> buttons) const {
  int left = start.x();
  for (const auto& [button, width] : buttons) {
    OnCard(button, QRect(left, start.y(), width, 20));
    // The next button starts one gap after this one ends: from 12, a width of 70 and a gap of 8
    // lead to 90.
    left += width + gap;
  }
}

Frame BuildFrame(QWidget* view, const QString& name) {
  view->setObjectName(name);
  view->resize(744, 776);
  view->setFocusPolicy(Qt::NoFocus);
  Frame frame;
  frame.Layout = new AnchorLayout(view, QSize(744, 776));
  frame.Card = FormControls::Card(QStringLiteral("Card1"));
  frame.Layout->Place(frame.Card, QRect(4, 4, 736, 76), Anchors::kLeftTopRight);
  frame.CardLayout = new AnchorLayout(frame.Card, QSize(736, 76));
  return frame;
}

Canvas* PlaceCanvas(const Frame& frame, const QString& name) {
  auto* canvas = new Canvas();
  canvas->setObjectName(name);
  canvas->setFocusPolicy(Qt::NoFocus);
  // The card ends at 4 + 76 = 80, so the canvas starts 8 below it and ends at 706.
  frame.Layout->Place(canvas, QRect(4, 88, 736, 618), Anchors::kAll);
  return canvas;
}

QComboBox* Menu(const QString& name, QWidget* parent) {
  auto* menu = new QComboBox(parent);
  menu->setObjectName(name);
  return menu;
}

QSlider* Slider(const QString& name, int minimum, int maximum, int value, int lineStep, int pageStep, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(name);
  // The range must precede the value, because a slider clamps its value to the current range, at
  // first 0 to 99.
  slider->setRange(minimum, maximum);
  slider->setValue(value);
  slider->setSingleStep(lineStep);
  slider->setPageStep(pageStep);
  slider->setTracking(true);
  slider->setTickPosition(QSlider::NoTicks);
  return slider;
}

}  // namespace FunForm
