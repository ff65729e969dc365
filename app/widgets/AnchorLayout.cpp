#include "app/widgets/AnchorLayout.h"

#include <QWidget>
#include <QWidgetItem>

AnchorLayout::AnchorLayout(QWidget* container, QSize designSize) : QLayout(container), mDesignSize(designSize) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
  setSizeConstraint(QLayout::SetNoConstraint);
}

AnchorLayout::~AnchorLayout() {
  for (Entry& entry : mEntries) delete entry.item;
}

void AnchorLayout::Place(QWidget* widget, const QRect& designRect, Qt::Edges edges) {
  addChildWidget(widget);
  mEntries.push_back({new QWidgetItem(widget), designRect, edges});
  widget->setGeometry(Resolve(designRect, edges, mDesignSize, parentWidget() ? parentWidget()->size() : mDesignSize));
  invalidate();
}

void AnchorLayout::Move(QWidget* widget, const QRect& designRect) {
  for (Entry& entry : mEntries) {
    if (entry.item->widget() != widget) continue;
    entry.designRect = designRect;
    if (parentWidget() != nullptr) widget->setGeometry(Resolve(designRect, entry.edges, mDesignSize, parentWidget()->size()));
  }
}

QRect AnchorLayout::DesignRect(const QWidget* widget) const {
  for (const Entry& entry : mEntries)
    if (entry.item->widget() == widget) return entry.designRect;
  return {};
}

QRect AnchorLayout::Resolve(const QRect& r, Qt::Edges edges, QSize design, QSize size) {
  int left = r.x();
  int width = r.width();
  const int rightGap = design.width() - (r.x() + r.width());
  if ((edges & Qt::RightEdge) && (edges & Qt::LeftEdge)) {
    width = size.width() - rightGap - left;
  } else if (edges & Qt::RightEdge) {
    left = size.width() - rightGap - width;
  }
  int top = r.y();
  int height = r.height();
  const int bottomGap = design.height() - (r.y() + r.height());
  if ((edges & Qt::BottomEdge) && (edges & Qt::TopEdge)) {
    height = size.height() - bottomGap - top;
  } else if (edges & Qt::BottomEdge) {
    top = size.height() - bottomGap - height;
  }
  return QRect(left, top, qMax(0, width), qMax(0, height));
}

void AnchorLayout::addItem(QLayoutItem* item) {
  mEntries.push_back({item, item->geometry(), Qt::LeftEdge | Qt::TopEdge});
}

QSize AnchorLayout::sizeHint() const { return mDesignSize; }

QSize AnchorLayout::minimumSize() const { return {0, 0}; }

void AnchorLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  for (const Entry& entry : mEntries) {
    QRect target = Resolve(entry.designRect, entry.edges, mDesignSize, rect.size());
    target.translate(rect.topLeft());
    if (QWidget* widget = entry.item->widget())
      widget->setGeometry(target);
    else
      entry.item->setGeometry(target);
  }
}

QLayoutItem* AnchorLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? mEntries[static_cast<size_t>(index)].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = mEntries[static_cast<size_t>(index)].item;
  mEntries.erase(mEntries.begin() + index);
  return item;
}

int AnchorLayout::count() const { return static_cast<int>(mEntries.size()); }
