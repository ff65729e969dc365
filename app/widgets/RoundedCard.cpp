/*
 * Paints a rounded panel from two colour pairs. Setters only store and ask for a repaint;
 * paintEvent picks the current colours each time, so an appearance change needs nothing but an
 * update.
 */
#include "app/widgets/RoundedCard.h"

#include "app/widgets/PanelColors.h"
#include "platform/Appearance.h"

#include <QPainter>

RoundedCard::RoundedCard(QWidget* parent) : QWidget(parent), mFill(PanelFill()), mBorder(PanelBorder()) {
  connect(Appearance::Changes(), &Appearance::Notifier::Changed, this, qOverload<>(&QWidget::update));
}

void RoundedCard::SetFill(const ColorPair& fill) {
  mFill = fill;
  update();
}

void RoundedCard::SetBorder(const ColorPair& border) {
  mBorder = border;
  update();
}

void RoundedCard::SetCornerSize(int pixels) {
  mCornerSize = pixels;
  update();
}

void RoundedCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A pen is centred on its path: at thickness 1 the box shrinks by 0.5 on each side, or the
  // line's outer half would be cut off.
  const qreal inset = mBorderThickness / 2.0;
  const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  const qreal radius = mCornerSize / 2.0;
  painter.setBrush(mFill.Current());
  if (mBorderThickness > 0)
    painter.setPen(QPen(mBorder.Current(), mBorderThickness));
  else
    painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(box, radius, radius);
}
