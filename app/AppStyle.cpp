#include "app/AppStyle.h"

#include "app/widgets/DeferredIcon.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QWidget>

void AppStyle::Install(QApplication& app) {
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (base == nullptr) return;
  app.setStyle(new AppStyle(base));
}

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  const bool overflow = icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton;
  // An option describes the moment it was made for; only an icon asked for
  // without one can be made later as it would be now.
  if (!overflow || option != nullptr) return QProxyStyle::standardIcon(icon, option, widget);
  // The style and the control may both be gone by the time it is shown.
  QPointer<QStyle> style(baseStyle());
  QPointer<QWidget> owner(const_cast<QWidget*>(widget));
  return DeferredIcon::Make([style, icon, owner] {
    const QStyle* maker = style ? style.data() : QApplication::style();
    return maker->standardIcon(icon, nullptr, owner.data());
  });
}
