// Dragging the selected text out, and text, files and links dropped in.
#include "editor/control/Editor.h"
#include "editor/control/OutgoingText.h"

#include "base/CodePoints.h"
#include "platform/Guarded.h"
#include "editor/model/DataRange.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace DerizeVizo {

namespace {

// Whatever is dropped here is copied in, also where the source proposes a
// move: a move would have the source delete its text, or its file.
void AcceptAsCopy(QDropEvent* e) {
  if (e->possibleActions() & Qt::CopyAction) {
    e->setDropAction(Qt::CopyAction);
    e->accept();
  } else {
    e->acceptProposedAction();
  }
}

std::function<Qt::DropAction(QDrag&)>& DragRunner() {
  static std::function<Qt::DropAction(QDrag&)> runner;
  return runner;
}

}  // namespace

void Editor::SetDragRunnerForTesting(std::function<Qt::DropAction(QDrag&)> runner) { DragRunner() = std::move(runner); }

// ---- Drag and drop ----

void Editor::HandleTextDrag(qint64 x, qint64 y) {
  DragTextSelection = std::make_unique<DataRange>(mSelectionStart, mSelectionLength);
  const QImage image = SelectedTextDragImage();
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setText(OutgoingSelectionText(*this));
  drag->setMimeData(data);
  drag->setPixmap(QPixmap::fromImage(image));
  drag->setHotSpot(QPoint(0, 0));
  DragSource = this;
  if (DragRunner()) {
    DragRunner()(*drag);
  } else {
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  }
  drag->deleteLater();
  // The drag loop swallowed the button's release: end the press here.
  mMousePressed = false;
  Dragging = false;
  DragTextOnDrag = false;
  DragSource = nullptr;
  DragTextSelection.reset();
  InvalidateAllLines();
  Redraw(false);
}

QImage Editor::SelectedTextDragImage() {
  const QString text = SelectionText();
  QString shown = text.left(200) + QLatin1Char(' ');
  if (CodePoints::Count(text) > 200) shown += QStringLiteral("...");
  const QFontMetricsF metrics(EditorFont());
  const int w = static_cast<int>(std::min<double>(metrics.horizontalAdvance(shown + QLatin1Char(' ')), width()));
  const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1, w), 1e6), Qt::TextWordWrap, shown);
  const int h = std::max(1, static_cast<int>(bounds.height()));
  QImage image(std::max(1, w), h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setFont(EditorFont());
  p.setPen(ToQColor(TextColor()));
  p.drawText(QRectF(0, 0, w, h), Qt::TextWordWrap, shown);
  return image;
}

void Editor::dragEnterEvent(QDragEnterEvent* e) {
  const QMimeData* data = e->mimeData();
  const bool file = data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile();
  // A read-only text area says at once that it takes no text, rather than
  // take the drop and refuse it with a beep.
  const bool textRefused = mReadOnly && ActsAsTextArea;
  if ((file && Events.FileDropped) || (!file && data->hasText() && !textRefused)) {
    setFocus(Qt::OtherFocusReason);
    AcceptAsCopy(e);
  } else {
    e->ignore();
  }
}

void Editor::dragMoveEvent(QDragMoveEvent* e) {
  const QPoint p = e->position().toPoint();  // drag events arrive from the canvas
  DragTextPos = CharPosAtXY(p.x(), p.y());
  if (!DragTextSelection) ChangeSelection(DragTextPos, 0, false);
  CaretVisible = true;
  Redraw(false);
  AcceptAsCopy(e);
}

void Editor::dropEvent(QDropEvent* e) {
  const QMimeData* data = e->mimeData();
  if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile()) {
    if (Events.FileDropped) Events.FileDropped(data->urls().first().toLocalFile());
    AcceptAsCopy(e);
    return;
  }
  if (!data->hasText() || (mReadOnly && ActsAsTextArea)) {
    e->ignore();
    return;
  }
  QString text = data->text();
  const bool fromHere = DragSource == this;
  // The editor's own text travelled with NUL for its inner U+0001.
  if (fromHere && HoldsNulAsU0001) text.replace(QChar(0x0000), QChar(0x0001));
  CurrentEventID = TickCount();
  SetIgnoreRepaint(true);
  if (fromHere && DragTextSelection && DragTextSelection->Offset() <= DragTextPos &&
      DragTextPos <= DragTextSelection->EndOffset()) {
    SetIgnoreRepaint(false);
    e->ignore();
    return;
  }
  if (fromHere && DragTextSelection) PrivateRemove(DragTextSelection->Offset(), DragTextSelection->Length(), false);
  qint64 at = DragTextPos;
  if (DragTextSelection && DragTextPos > DragTextSelection->EndOffset()) at = DragTextPos - DragTextSelection->Length();
  Insert(at, text);
  ChangeSelection(mSelectionStart, -CodePoints::Count(text), false);
  SetIgnoreRepaint(false);
  if (!fromHere) {
    DragTextOnDrag = false;
    DragSource = nullptr;
    DragTextSelection.reset();
    InvalidateAllLines();
  }
  setFocus(Qt::OtherFocusReason);
  Redraw(false);
  // A move within the editor removed the text here already.
  AcceptAsCopy(e);
}

}  // namespace DerizeVizo
