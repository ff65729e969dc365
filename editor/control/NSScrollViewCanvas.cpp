#include "editor/control/NSScrollViewCanvas.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace DerizeVizo {

NSScrollViewCanvas::NSScrollViewCanvas(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFrameShape(QFrame::NoFrame);
}

NSScrollViewCanvas::CGRect NSScrollViewCanvas::VisibleRect() const {
  CGRect r;
  r.X = horizontalScrollBar()->value();
  r.Y = verticalScrollBar()->value();
  r.Width = viewport()->width();
  r.Height = viewport()->height();
  return r;
}

void NSScrollViewCanvas::SetDocumentSize(double width, double height) {
  mDocWidth = std::max(0.0, width);
  mDocHeight = std::max(0.0, height);
  // A new extent is no move of the user's: the bars may clamp, the editor's
  // position stays its own.
  ++mQuiet;
  UpdateRanges();
  --mQuiet;
  ScrollX_ = horizontalScrollBar()->value();
  ScrollY_ = verticalScrollBar()->value();
}

void NSScrollViewCanvas::UpdateRanges() {
  const int w = viewport()->width(), h = viewport()->height();
  // Qt's scroll bars count in int; a document of more than 2^31 pixels
  // keeps its last reachable part at that limit.
  auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 2147483647.0)); };
  QScrollBar* hb = horizontalScrollBar();
  QScrollBar* vb = verticalScrollBar();
  hb->setRange(0, clampInt(std::ceil(mDocWidth) - w));
  hb->setPageStep(std::max(1, w));
  vb->setRange(0, clampInt(std::ceil(mDocHeight) - h));
  vb->setPageStep(std::max(1, h));
}

void NSScrollViewCanvas::ScrollToPoint(double x, double y) {
  auto toInt = [](double v) { return static_cast<int>(std::clamp(std::trunc(v), -2147483647.0, 2147483647.0)); };
  const int oldX = horizontalScrollBar()->value(), oldY = verticalScrollBar()->value();
  horizontalScrollBar()->setValue(toInt(x));
  verticalScrollBar()->setValue(toInt(y));
  // The native view reports a bounds change for every scroll request, also
  // one that leaves the rectangle where it was.
  if (horizontalScrollBar()->value() == oldX && verticalScrollBar()->value() == oldY) PerformBoundsChanged();
}

void NSScrollViewCanvas::SetScrollBarsQuietly(double x, double y) {
  ++mQuiet;
  horizontalScrollBar()->setValue(static_cast<int>(std::clamp(x, 0.0, 2147483647.0)));
  verticalScrollBar()->setValue(static_cast<int>(std::clamp(y, 0.0, 2147483647.0)));
  --mQuiet;
  ScrollX_ = horizontalScrollBar()->value();
  ScrollY_ = verticalScrollBar()->value();
}

void NSScrollViewCanvas::scrollContentsBy(int, int) {
  // The canvas draws from the editor's own position; nothing is moved
  // here, the move is only reported.
  if (mQuiet == 0) PerformBoundsChanged();
}

void NSScrollViewCanvas::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  ++mQuiet;
  UpdateRanges();
  --mQuiet;
  PerformBoundsChanged();
}

void NSScrollViewCanvas::PerformBoundsChanged() {
  const CGRect r = VisibleRect();
  ScrollX_ = static_cast<int>(r.X);
  ScrollY_ = static_cast<int>(r.Y);
  Event_NSScrollViewBoundsChanged(r);
}

}  // namespace DerizeVizo
