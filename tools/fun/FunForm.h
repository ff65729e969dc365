#pragma once

#include <QString>

class QComboBox;
class QSlider;
class QWidget;

// Controls the fun tools' forms share beyond FormControls.
namespace FunForm {

// A popup menu with no rows; the view fills it when it opens.
QComboBox* Menu(const QString& name, QWidget* parent);

// A horizontal slider that reports every value while its thumb is dragged
// and shows no tick marks.
QSlider* Slider(const QString& name, int minimum, int maximum, int value, int lineStep, int pageStep,
                QWidget* parent);

}  // namespace FunForm
