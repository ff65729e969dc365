#pragma once

#include <QLayout>
#include <QList>
#include <QRect>

#include <vector>

// The sets of edges controls are most often locked to.
namespace Anchors {
inline constexpr Qt::Edges kLeftTop = Qt::LeftEdge | Qt::TopEdge;
inline constexpr Qt::Edges kTopRight = Qt::TopEdge | Qt::RightEdge;
inline constexpr Qt::Edges kLeftTopRight = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
inline constexpr Qt::Edges kLeftBottom = Qt::LeftEdge | Qt::BottomEdge;
inline constexpr Qt::Edges kLeftRightBottom = Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge;
inline constexpr Qt::Edges kAll = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
}  // namespace Anchors

// Fixed layouts: each widget has a rectangle designed for the container's
// designed size and keeps its distance to the container edges it is locked
// to. Locked left and right it grows with the container's width; locked to
// neither it keeps its left. Likewise top and bottom for the height.
class AnchorLayout : public QLayout {
 public:
  AnchorLayout(QWidget* container, QSize designSize);
  ~AnchorLayout() override;

  // Places `widget` (made a child of the container) at `designRect`, in the
  // container's designed coordinates, locked to `edges`.
  void Place(QWidget* widget, const QRect& designRect, Qt::Edges edges = Qt::LeftEdge | Qt::TopEdge);
  // Changes a placed widget's designed rectangle (for example to move a
  // control aside when a panel is hidden) and lays it out again.
  void Move(QWidget* widget, const QRect& designRect);
  // Puts a placed widget at `rect` for the container's current size, as a
  // view's own layout does for the size it is given; its designed rectangle
  // and locks, and so the container's minimum, stay as placed. At another
  // size the widget follows its design again until it is arranged anew.
  void SetArranged(QWidget* widget, const QRect& rect);
  QRect DesignRect(const QWidget* widget) const;
  // Placed widgets that grow to their text as one: each takes the width the
  // widest of them needs, so captions in rows one above the other push what
  // stands beside them equally far and the rows stay aligned.
  void ShareWidth(const QList<QWidget*>& widgets);
  QSize DesignSize() const { return mDesignSize; }

  // The rectangle a widget gets for a container of `size`.
  static QRect Resolve(const QRect& designRect, Qt::Edges edges, QSize designSize, QSize size);

  // The smallest container size at which every control shows whole (its
  // text grown to fit, the controls it pushed aside, and whatever the design
  // puts far from the near edges), the heights taken at `width`. A window
  // whose design holds its content at its own minimum keeps that minimum;
  // one whose fonts or design need more can grow to hold it.
  QSize MinimumFor(int width) const;

  void addItem(QLayoutItem* item) override;
  QSize sizeHint() const override;
  // MinimumFor the container's current width (the designed one before the
  // container has a size).
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  void invalidate() override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;

 private:
  struct Entry {
    QLayoutItem* item;
    QRect designRect;
    Qt::Edges edges;
    // Entries of one ShareWidth call have the same group; -1: none.
    int widthGroup = -1;
    // Set by SetArranged: where the widget goes while the container has
    // the size it was arranged for.
    QRect arranged = QRect();
    QSize arrangedFor = QSize();
  };
  struct Arrangement {
    std::vector<QRect> designed;
    std::vector<QRect> targets;
  };
  // Where each control goes in a container of `size`: its designed
  // rectangle, then grown to its text with its neighbours moved aside
  // (widths only unless `heights`). `needs` are NeededWidths(), which do
  // not depend on the size: a caller trying many sizes finds them once.
  Arrangement Arrange(QSize size, bool heights, const std::vector<int>& needs) const;
  // How far what the controls draw reaches beyond `size`, across and down.
  QSize Overflow(QSize size, bool heights, const std::vector<int>& needs) const;

  // The width each entry needs for its text (and its group's).
  std::vector<int> NeededWidths() const;

  std::vector<Entry> mEntries;
  int mWidthGroups = 0;
  QSize mDesignSize;
  // Minimums are asked for often and change only when the layout is
  // invalidated; the height is kept for the width it was found at.
  mutable int mMinimumWidth = -1;
  mutable int mMinimumHeightWidth = -1;
  mutable int mMinimumHeight = -1;
};
