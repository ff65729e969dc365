#pragma once

#include <QProxyStyle>

class QApplication;

// The desktop's own style for every control, except that the icons of the
// buttons a tool bar or the menu bar shows only when the window is too
// narrow for them are made when first shown. Every menu bar makes its
// overflow button's icon as it is built, and that first icon reads image
// files and looks up the image format plug-ins before the window's first
// picture, for a button a window at its least width never shows.
class AppStyle : public QProxyStyle {
 public:
  // Wraps a new instance of the application's current style; `app` keeps
  // its style where that style cannot be made again by name.
  static void Install(QApplication& app);

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;

 private:
  explicit AppStyle(QStyle* base) : QProxyStyle(base) {}
};
