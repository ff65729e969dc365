#pragma once

#include <QAbstractScrollArea>

namespace DerizeVizo {

// The scrolling host of the code editor. The editor paints its own canvas
// (the viewport) from its own scroll position; this class shows the scroll
// bars, turns wheel, trackpad and scroll-bar input into moves of a visible
// rectangle over an empty "document" of the size the editor gives, and
// reports every change of that rectangle back as BoundsChanged.
//
// Document coordinates: origin at the top left, y downwards, in pixels.
// The visible rectangle's origin is the scroll bars' values, its size the
// viewport's size.
class NSScrollViewCanvas : public QAbstractScrollArea {
  Q_OBJECT

 public:
  struct CGRect {
    double X = 0, Y = 0, Width = 0, Height = 0;
  };

  explicit NSScrollViewCanvas(QWidget* parent = nullptr);

  // Brings the point of the document to the top left of the visible area,
  // as far as the document allows; the move comes back as BoundsChanged.
  virtual void ScrollToPoint(double x, double y);
  // The scrollable extent of the content.
  virtual void SetDocumentSize(double width, double height);

  double DocumentWidth() const { return mDocWidth; }
  double DocumentHeight() const { return mDocHeight; }
  // The visible rectangle as it stands now.
  CGRect VisibleRect() const;

 protected:
  // The subclass's answer to a move of the visible rectangle.
  virtual void Event_NSScrollViewBoundsChanged(const CGRect& bounds) {}

  // Moves both scroll bars without reporting the move: for a subclass that
  // changed its own position and only wants the bars to follow.
  void SetScrollBarsQuietly(double x, double y);

  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

  int ScrollX_ = 0;
  int ScrollY_ = 0;

 private:
  void UpdateRanges();
  void PerformBoundsChanged();

  double mDocWidth = 0;
  double mDocHeight = 0;
  int mQuiet = 0;
};

}  // namespace DerizeVizo
