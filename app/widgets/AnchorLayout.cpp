#include "app/widgets/AnchorLayout.h"

#include "app/widgets/Arranging.h"
#include "app/widgets/TextFit.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <numeric>

AnchorLayout::AnchorLayout(QWidget* container, QSize designSize) : QLayout(container), mDesignSize(designSize) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
  setSizeConstraint(QLayout::SetNoConstraint);
}

namespace {

// Lays the container out now rather than at the next layout pass, so a
// control is where it belongs (grown to its text, its neighbours pushed
// aside) as soon as it is placed or moved.
void Relayout(AnchorLayout* layout) {
  layout->invalidate();
  if (QWidget* container = layout->parentWidget()) layout->setGeometry(container->rect());
}

}  // namespace

AnchorLayout::~AnchorLayout() {
  for (Entry& entry : mEntries) delete entry.item;
}

void AnchorLayout::Place(QWidget* widget, const QRect& designRect, Qt::Edges edges) {
  addChildWidget(widget);
  mEntries.push_back({new QWidgetItem(widget), designRect, edges});
  widget->setGeometry(Resolve(designRect, edges, mDesignSize, parentWidget() ? parentWidget()->size() : mDesignSize));
  Relayout(this);
}

void AnchorLayout::Move(QWidget* widget, const QRect& designRect) {
  // A view arranging itself for its current size changes no design.
  if (Arranging::Active()) {
    SetArranged(widget, designRect);
    return;
  }
  for (Entry& entry : mEntries) {
    if (entry.item->widget() != widget) continue;
    entry.designRect = designRect;
    entry.arrangedFor = QSize();
    widget->setGeometry(
        Resolve(designRect, entry.edges, mDesignSize, parentWidget() ? parentWidget()->size() : mDesignSize));
  }
  Relayout(this);
}

void AnchorLayout::SetArranged(QWidget* widget, const QRect& rect) {
  const QSize size = parentWidget() ? parentWidget()->size() : mDesignSize;
  for (Entry& entry : mEntries) {
    if (entry.item->widget() != widget) continue;
    entry.arranged = rect;
    entry.arrangedFor = size;
  }
  Relayout(this);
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

namespace {

// Gap kept between a grown control and one it pushes aside, unless the two
// were designed closer than that.
constexpr int kPushGap = 6;

// Growing the container by what spills over settles within a few rounds;
// this only bounds a pathological case.
constexpr int kMinimumRounds = 64;

bool OverlapVertically(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }
bool OverlapHorizontally(const QRect& a, const QRect& b) { return a.left() <= b.right() && b.left() <= a.right(); }

bool Visible(const QLayoutItem* item) {
  const QWidget* widget = item->widget();
  return widget != nullptr && !widget->isHidden();
}

// A container laid out by an anchor layout needs at least its layout's
// minimum, so a card whose captions grew grows with them.
const AnchorLayout* NestedLayout(const QWidget* widget) { return dynamic_cast<const AnchorLayout*>(widget->layout()); }

int NeededWidth(const QWidget* widget) {
  int need = TextFit::NeededWidth(widget);
  if (const AnchorLayout* nested = NestedLayout(widget)) need = std::max(need, nested->MinimumFor(0).width());
  return need;
}

int NeededHeight(const QWidget* widget, int width) {
  int need = TextFit::NeededHeight(widget, width);
  if (const AnchorLayout* nested = NestedLayout(widget)) need = std::max(need, nested->MinimumFor(width).height());
  return need;
}

}  // namespace

QSize AnchorLayout::MinimumFor(int width) const {
  const int at = mMinimumWidth < 0 ? -1 : std::max(width, mMinimumWidth);
  if (mMinimumWidth >= 0 && mMinimumHeight >= 0 && mMinimumHeightWidth == at) return {mMinimumWidth, mMinimumHeight};
  // The texts' widths are the same at every size tried below: measured once.
  const std::vector<int> needs = NeededWidths();
  if (mMinimumWidth < 0) {
    // Start from nothing and widen by whatever spills over until nothing
    // does: the first width that holds everything.
    int w = 0;
    for (int round = 0; round < kMinimumRounds; ++round) {
      const int over = Overflow({w, mDesignSize.height()}, false, needs).width();
      if (over <= 0) break;
      w += over;
    }
    mMinimumWidth = w;
  }
  const int heightAt = std::max(width, mMinimumWidth);
  if (mMinimumHeight < 0 || mMinimumHeightWidth != heightAt) {
    int h = 0;
    for (int round = 0; round < kMinimumRounds; ++round) {
      const int over = Overflow({heightAt, h}, true, needs).height();
      if (over <= 0) break;
      h += over;
    }
    mMinimumHeightWidth = heightAt;
    mMinimumHeight = h;
  }
  return {mMinimumWidth, mMinimumHeight};
}

QSize AnchorLayout::minimumSize() const {
  const QWidget* container = parentWidget();
  const int width = container != nullptr && container->width() > 0 ? container->width() : mDesignSize.width();
  return MinimumFor(width);
}

void AnchorLayout::invalidate() {
  mMinimumWidth = -1;
  mMinimumHeight = -1;
  QLayout::invalidate();
}

QSize AnchorLayout::Overflow(QSize size, bool heights, const std::vector<int>& needs) const {
  const Arrangement a = Arrange(size, heights, needs);
  QSize over(0, 0);
  for (size_t i = 0; i < mEntries.size(); ++i) {
    if (!Visible(mEntries[i].item)) continue;
    const QRect& target = a.targets[i];
    // A wide label with a short text ending past the edge loses nothing.
    const int drawn = TextFit::DrawnWidth(mEntries[i].item->widget(), target.width());
    if (drawn <= 0 || target.height() <= 0) continue;
    // A control locked to an edge keeps its designed margin to it.
    const QRect& design = mEntries[i].designRect;
    const Qt::Edges edges = mEntries[i].edges;
    const int right = edges.testFlag(Qt::RightEdge) ? std::max(0, mDesignSize.width() - design.right() - 1) : 0;
    const int bottom = edges.testFlag(Qt::BottomEdge) ? std::max(0, mDesignSize.height() - design.bottom() - 1) : 0;
    over.rwidth() = std::max(over.width(), target.left() + drawn + right - size.width());
    over.rheight() = std::max(over.height(), target.bottom() + 1 + bottom - size.height());
  }
  return over;
}

// No control's text is cut: a label, button, check box or segmented button
// narrower than its text at its font grows to fit, and what was designed to
// its right in the same row moves aside; a word-wrapped label grows to the
// lines it needs, and what was designed below it moves down. The window's
// fonts then need not be the ones the rectangles were drawn for.
AnchorLayout::Arrangement AnchorLayout::Arrange(QSize size, bool heights, const std::vector<int>& needs) const {
  Arrangement out;
  out.designed.reserve(mEntries.size());
  for (const Entry& entry : mEntries) out.designed.push_back(Resolve(entry.designRect, entry.edges, mDesignSize, size));
  const std::vector<QRect>& designed = out.designed;
  std::vector<QRect>& targets = out.targets;
  targets = designed;
  for (size_t i = 0; i < mEntries.size(); ++i)
    if (mEntries[i].arrangedFor == size) targets[i] = mEntries[i].arranged;
  std::vector<size_t> order(mEntries.size());
  std::iota(order.begin(), order.end(), size_t{0});

  // Widths first, left to right: a control too narrow for its text grows,
  // and whatever was designed to its right in the same row moves on (a
  // control stretched to the far edge keeps that edge and gives up width).
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return mEntries[a].designRect.left() < mEntries[b].designRect.left(); });
  for (size_t i : order) {
    if (!Visible(mEntries[i].item)) continue;
    const int need = needs[i];
    if (need > targets[i].width()) targets[i].setWidth(need);
    const QRect& from = mEntries[i].designRect;
    for (size_t j = 0; j < targets.size(); ++j) {
      // Which controls stand to the right is read from the design, not from
      // the rectangles at this size: squeezed far below its design width, a
      // card stretched between both edges ends before the controls drawn on
      // top of it begin, and would push them all aside.
      const QRect& to = mEntries[j].designRect;
      if (j == i || to.left() <= from.right() || !OverlapVertically(from, to)) continue;
      const int gap = std::min(to.left() - from.right() - 1, kPushGap);
      const int push = targets[i].right() + 1 + gap - targets[j].left();
      if (push <= 0) continue;
      const Qt::Edges edges = mEntries[j].edges;
      if (edges.testFlag(Qt::LeftEdge) && edges.testFlag(Qt::RightEdge) && targets[j].width() - push > 0)
        targets[j].setLeft(targets[j].left() + push);
      else
        targets[j].translate(push, 0);
    }
  }
  if (!heights) return out;

  // Then heights, top to bottom: a word-wrapped label takes the lines its
  // width needs, and what was designed below it moves down.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return mEntries[a].designRect.top() < mEntries[b].designRect.top(); });
  for (size_t i : order) {
    if (!Visible(mEntries[i].item)) continue;
    const int need = NeededHeight(mEntries[i].item->widget(), targets[i].width());
    if (need > targets[i].height()) targets[i].setHeight(need);
    const QRect& from = mEntries[i].designRect;
    for (size_t j = 0; j < targets.size(); ++j) {
      const QRect& to = mEntries[j].designRect;
      if (j == i || to.top() <= from.bottom() || !OverlapHorizontally(from, to)) continue;
      const int gap = std::min(to.top() - from.bottom() - 1, kPushGap);
      const int push = targets[i].bottom() + 1 + gap - targets[j].top();
      if (push <= 0) continue;
      const Qt::Edges edges = mEntries[j].edges;
      if (edges.testFlag(Qt::TopEdge) && edges.testFlag(Qt::BottomEdge) && targets[j].height() - push > 0)
        targets[j].setTop(targets[j].top() + push);
      else
        targets[j].translate(0, push);
    }
  }
  return out;
}

std::vector<int> AnchorLayout::NeededWidths() const {
  std::vector<int> needs(mEntries.size(), 0);
  std::vector<int> groupNeeds(static_cast<size_t>(mWidthGroups), 0);
  for (size_t i = 0; i < mEntries.size(); ++i) {
    if (!Visible(mEntries[i].item)) continue;
    needs[i] = NeededWidth(mEntries[i].item->widget());
    const int group = mEntries[i].widthGroup;
    if (group >= 0) groupNeeds[static_cast<size_t>(group)] = std::max(groupNeeds[static_cast<size_t>(group)], needs[i]);
  }
  for (size_t i = 0; i < mEntries.size(); ++i)
    if (mEntries[i].widthGroup >= 0) needs[i] = groupNeeds[static_cast<size_t>(mEntries[i].widthGroup)];
  return needs;
}

void AnchorLayout::ShareWidth(const QList<QWidget*>& widgets) {
  const int group = mWidthGroups++;
  for (Entry& entry : mEntries)
    if (widgets.contains(entry.item->widget())) entry.widthGroup = group;
  invalidate();
}

void AnchorLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const Arrangement a = Arrange(rect.size(), true, NeededWidths());
  for (size_t i = 0; i < mEntries.size(); ++i) {
    const QRect target = a.targets[i].translated(rect.topLeft());
    if (QWidget* widget = mEntries[i].item->widget())
      widget->setGeometry(target);
    else
      mEntries[i].item->setGeometry(target);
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
