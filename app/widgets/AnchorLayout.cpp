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

namespace {

struct Span {
  int start;
  int length;
};

// One axis of a placement. Locked to both edges, a control keeps its gaps to
// both and so stretches; locked to the far edge only, it keeps its gap to
// that edge and moves; otherwise it stays where it was designed.
Span ResolveAxis(Span designed, int designExtent, int extent, bool nearEdge, bool farEdge) {
  const int farGap = designExtent - (designed.start + designed.length);
  if (farEdge && nearEdge) return {designed.start, extent - farGap - designed.start};
  if (farEdge) return {extent - farGap - designed.length, designed.length};
  return designed;
}

}  // namespace

QRect AnchorLayout::Resolve(const QRect& r, Qt::Edges edges, QSize design, QSize size) {
  const Span x = ResolveAxis({r.x(), r.width()}, design.width(), size.width(), edges.testFlag(Qt::LeftEdge),
                             edges.testFlag(Qt::RightEdge));
  const Span y = ResolveAxis({r.y(), r.height()}, design.height(), size.height(), edges.testFlag(Qt::TopEdge),
                             edges.testFlag(Qt::BottomEdge));
  return QRect(x.start, y.start, qMax(0, x.length), qMax(0, y.length));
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
