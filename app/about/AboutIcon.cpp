/*
 * Keeps the icon in a function-local static; a failed load stays a null image.
 */
#include "app/about/AboutIcon.h"

const QImage& AboutIconImage() {
  static const QImage image(QStringLiteral(":/app/icons/AboutIconImage.png"));
  return image;
}
