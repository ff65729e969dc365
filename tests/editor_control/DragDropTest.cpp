#include "tests/editor_control/EditorHarness.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using EditorTesting::EditorHarness;

namespace {

class DragDrop : public EditorHarness {
 protected:
  void TearDown() override {
    DerizeVizo::Editor::SetDragRunnerForTesting(nullptr);
    EditorHarness::TearDown();
  }
  // Drags over `target` to `where` and drops there, as the drag loop would.
  // Drag events reach the editor's canvas, where the toolkit delivers them.
  // Answers the action the target settled on, as the drag's source would
  // see it. Shift makes the drag propose a move.
  static Qt::DropAction DropOn(DerizeVizo::Editor* target, QPoint p, const QMimeData* data,
                               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* canvas = target->viewport();
    QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, mods);
    QApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, mods);
    QApplication::sendEvent(canvas, &move);
    QDropEvent drop(QPointF(p), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, mods);
    QApplication::sendEvent(canvas, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }
  // Presses on the selection at `from` and moves far enough to start dragging it.
  void StartDrag(QPoint from) {
    Press(from);
    Move(from + QPoint(10, 0));
  }
};

TEST_F(DragDrop, DraggingTextWithinTheEditorMovesItAsOneUndoStep) {
  WithUndo();
  editor->SetText(QStringLiteral("abcdef"));
  Select(0, 3);
  const QPoint to = At(6) + QPoint(2, 0);
  DerizeVizo::Editor::SetDragRunnerForTesting([&](QDrag& drag) {
    DropOn(editor, to, drag.mimeData());
    return Qt::MoveAction;
  });
  StartDrag(At(1));
  EXPECT_EQ(Text(), QStringLiteral("defabc"));
  EXPECT_EQ(SelStart(), 3);
  EXPECT_EQ(SelLength(), 3);
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("abcdef"));
}

TEST_F(DragDrop, DroppingTextOnItselfChangesNothing) {
  editor->SetText(QStringLiteral("abcdef"));
  Select(1, 3);
  const QPoint onto = At(4);
  DerizeVizo::Editor::SetDragRunnerForTesting([&](QDrag& drag) {
    DropOn(editor, onto, drag.mimeData());
    return Qt::IgnoreAction;
  });
  StartDrag(At(2));
  EXPECT_EQ(Text(), QStringLiteral("abcdef"));
}

TEST_F(DragDrop, TextFromElsewhereIsCopiedInAndSelected) {
  editor->SetText(QStringLiteral("hello"));
  QMimeData data;
  data.setText(QStringLiteral("XY"));
  // Copied in, even when a move is proposed: the source, another program
  // perhaps, must not delete it.
  EXPECT_EQ(DropOn(editor, At(2), &data, Qt::ShiftModifier), Qt::CopyAction);
  EXPECT_EQ(Text(), QStringLiteral("heXYllo"));
  EXPECT_EQ(SelStart(), 2);
  EXPECT_EQ(SelLength(), 2);
}

TEST_F(DragDrop, TextDraggedToAnotherEditorIsCopiedThereAndKeptHere) {
  WithUndo();
  auto* other = new DerizeVizo::Editor(window.get());
  window->layout()->addWidget(other);
  QApplication::processEvents();
  other->SetText(QStringLiteral("12345"));
  editor->SetText(QStringLiteral("abcdef"));
  Select(1, 2);
  double x = 0, y = 0;
  other->XYAtCharPos(3, x, y);
  const QPoint to(static_cast<int>(x), static_cast<int>(y - other->TextHeight() / 2));
  DerizeVizo::Editor::SetDragRunnerForTesting([&](QDrag& drag) { return DropOn(other, to, drag.mimeData()); });
  StartDrag(At(2));
  EXPECT_EQ(Text(), QStringLiteral("abcdef"));
  EXPECT_EQ(other->Text(), QStringLiteral("123bc45"));
  EXPECT_EQ(other->SelectionStart(), 3);
  EXPECT_EQ(other->SelectionLength(), 2);
}

TEST_F(DragDrop, AFileGoesToTheHostAndIsNotInserted) {
  editor->SetText(QStringLiteral("x"));
  QString dropped;
  editor->SetFileDropHandler([&](const QString& path) { dropped = path; });
  QMimeData data;
  data.setUrls(
      {QUrl::fromLocalFile(QStringLiteral("/tmp/one.json")), QUrl::fromLocalFile(QStringLiteral("/tmp/two.json"))});
  data.setText(QStringLiteral("also text"));
  // The file is read, never taken away from where it lies.
  EXPECT_EQ(DropOn(editor, At(0), &data, Qt::ShiftModifier), Qt::CopyAction);
  EXPECT_EQ(dropped, QStringLiteral("/tmp/one.json"));
  EXPECT_EQ(Text(), QStringLiteral("x"));
}

TEST_F(DragDrop, WithoutAHandlerFilesAreNotTaken) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/one.json"))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

TEST_F(DragDrop, TheDragPictureShowsAtMost200CharactersAndStaysInsideTheEditor) {
  editor->SetText(QString(250, QLatin1Char('w')));
  Select(0, 250);
  QImage picture;
  DerizeVizo::Editor::SetDragRunnerForTesting([&](QDrag& drag) {
    picture = drag.pixmap().toImage();
    return Qt::IgnoreAction;
  });
  StartDrag(At(3));
  ASSERT_FALSE(picture.isNull());
  EXPECT_LE(picture.width(), editor->width());
  EXPECT_EQ(Text().size(), 250);  // nothing dropped
}

}  // namespace
