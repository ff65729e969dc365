/*
 * Holds the shared light and dark colour pairs, each built on the first call and returned by
 * reference afterwards.
 */
#include "app/widgets/PanelColors.h"

const ColorPair& PanelFill() {
  static const ColorPair fill{QColor(255, 255, 255), QColor(47, 47, 50)};
  return fill;
}

const ColorPair& LabelText() {
  static const ColorPair text{QColor(0, 0, 0), QColor(235, 235, 240)};
  return text;
}

const ColorPair& PanelBorder() {
  static const ColorPair border{QColor(218, 218, 223), QColor(71, 71, 76)};
  return border;
}
