#pragma once

#include <QProxyStyle>

class QApplication;

// The desktop's own style for every control, with two differences in how,
// never in what, it draws:
// - The icons of the buttons a tool bar or the menu bar shows only when the
//   window is too narrow for them are made when first shown. Every menu bar
//   makes its overflow button's icon as it is built, and that first icon
//   reads image files and looks up the image format plug-ins before the
//   window's first picture, for a button a window at its least width never
//   shows.
// - A header section wider than 64 device pixels, painted unscaled at a
//   whole number of device pixels a pixel, is drawn by the style at a narrow width and its
//   middle stretched, its ends kept: a section's shading runs from top to
//   bottom, so the picture is the one the style draws. Qt's raster painter
//   hands a fill of about a hundred pieces or more (the pixels of a
//   translucent line, say) to a pool of threads and waits for them, and
//   styles draw a section's edges that way, into a picture of the
//   section's size: a window showing lists would start those threads and
//   wait for them a score of times in its first paint.
class AppStyle : public QProxyStyle {
 public:
  // Wraps a new instance of the application's current style; `app` keeps
  // its style where that style cannot be made again by name.
  static void Install(QApplication& app);

  // Wraps `base`, which it then owns.
  explicit AppStyle(QStyle* base) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};
