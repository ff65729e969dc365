#pragma once

#include <QLayout>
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
  QRect DesignRect(const QWidget* widget) const;
  QSize DesignSize() const { return mDesignSize; }

  // The rectangle a widget gets for a container of `size`.
  static QRect Resolve(const QRect& designRect, Qt::Edges edges, QSize designSize, QSize size);

  void addItem(QLayoutItem* item) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;

 private:
  struct Entry {
    QLayoutItem* item;
    QRect designRect;
    Qt::Edges edges;
  };
  std::vector<Entry> mEntries;
  QSize mDesignSize;
};
