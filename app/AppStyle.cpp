#include "app/AppStyle.h"

#include "app/widgets/DeferredIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>
#include <QPointer>
#include <QStyleOption>
#include <QStyleFactory>
#include <QWidget>

#include <cmath>

namespace {

// The widest header section, in device pixels, the style draws as it is.
// Qt's raster painter keeps a fill of fewer than 96 pieces on the painting
// thread.
constexpr int kNarrowDevicePixels = 64;

// How far a header section's ends reach into it: what a style draws at a
// section's ends (its dividers) lies within this many pixels.
constexpr int kSectionEdge = 8;

}  // namespace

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

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
  const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
  const qreal ratio = painter != nullptr && painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
  // Under a fractional scale, or a painter that scales or turns, a pixel of
  // the narrow section is not a whole number of device pixels, and its
  // stretched middle would not match.
  if (element != CE_HeaderSection || header == nullptr || header->orientation != Qt::Horizontal || painter == nullptr ||
      ratio != std::round(ratio) || painter->worldTransform().type() > QTransform::TxTranslate ||
      option->rect.width() * ratio <= kNarrowDevicePixels) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // Styles draw a section into a picture of its own size, which no clip
  // reaches, so a wide one is drawn narrow and its middle stretched.
  const QRect area = option->rect;
  const int narrowWidth = 2 * kSectionEdge + 1;
  QPixmap narrow(QSize(narrowWidth, area.height()) * ratio);
  narrow.setDevicePixelRatio(ratio);
  narrow.fill(Qt::transparent);
  {
    QPainter narrowPainter(&narrow);
    const QRect narrowRect(0, 0, narrowWidth, area.height());
    if (const auto* header2 = qstyleoption_cast<const QStyleOptionHeaderV2*>(option)) {
      QStyleOptionHeaderV2 copy = *header2;
      copy.rect = narrowRect;
      QProxyStyle::drawControl(element, &copy, &narrowPainter, widget);
    } else {
      QStyleOptionHeader copy = *header;
      copy.rect = narrowRect;
      QProxyStyle::drawControl(element, &copy, &narrowPainter, widget);
    }
  }
  const auto source = [ratio, &area](int x, int width) {
    return QRectF(x * ratio, 0, width * ratio, area.height() * ratio);
  };
  const int top = area.top();
  const int height = area.height();
  painter->drawPixmap(QRectF(area.left(), top, kSectionEdge, height), narrow, source(0, kSectionEdge));
  painter->drawPixmap(QRectF(area.left() + kSectionEdge, top, area.width() - 2 * kSectionEdge, height), narrow,
                      source(kSectionEdge, 1));
  painter->drawPixmap(QRectF(area.right() + 1 - kSectionEdge, top, kSectionEdge, height), narrow,
                      source(kSectionEdge + 1, kSectionEdge));
}
