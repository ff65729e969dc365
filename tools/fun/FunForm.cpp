#include "tools/fun/FunForm.h"

#include <QComboBox>
#include <QSlider>

namespace FunForm {

QComboBox* Menu(const QString& name, QWidget* parent) {
  auto* menu = new QComboBox(parent);
  menu->setObjectName(name);
  return menu;
}

QSlider* Slider(const QString& name, int minimum, int maximum, int value, int lineStep, int pageStep,
                QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(name);
  slider->setRange(minimum, maximum);
  slider->setValue(value);
  slider->setSingleStep(lineStep);
  slider->setPageStep(pageStep);
  slider->setTracking(true);
  slider->setTickPosition(QSlider::NoTicks);
  return slider;
}

}  // namespace FunForm
