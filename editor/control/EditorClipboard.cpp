// The clipboard, the Edit menu's commands and the contextual menu.
#include "editor/control/Editor.h"
#include "editor/control/OutgoingText.h"

#include "base/LineEnds.h"
#include "platform/Guarded.h"
#include "editor/model/DataRange.h"
#include "editor/model/LineManager.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>

namespace DerizeVizo {

// ---- Clipboard and the edit menu ----

QString OutgoingSelectionText(const Editor& editor) {
  // Other programs read a lone CR as no line end at all: the code editor's
  // inner delimiter never leaves it.
  const QString selected = editor.SelectionText();
  QString text = editor.KeepInsertedLineEnds ? selected : LineEnds::EditorDocument(selected);
  if (editor.HoldsNulAsU0001) text.replace(QChar(0x0001), QChar(0x0000));
  return text;
}

void Editor::Copy() {
  if (mSelectionLength == 0) return;
  QGuiApplication::clipboard()->setText(OutgoingSelectionText(*this));
}

void Editor::Paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  InsertPasted(data->text());
}

void Editor::InsertPasted(QString text) {
  // Pasted text goes in as it was copied; leading white space is kept even
  // where indentation is drawn rather than written.
  if (HoldsNulAsU0001) text.replace(QChar(0x0000), QChar(0x0001));
  SetSelectionText(text);
  InvalidateAllLines();
  Redraw(true);
}

// ---- X11's primary selection ----

// Offered with the same characters a copy would give. Where the platform
// has no such selection (Wayland without the compositor's support, the
// offscreen platform) nothing happens.
void Editor::OfferSelection() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (mSelectionLength == 0 || !clipboard->supportsSelection()) return;
  clipboard->setText(OutgoingSelectionText(*this), QClipboard::Selection);
}

// The selection goes in at the place clicked, whatever this editor has
// selected itself; the caret ends after it.
void Editor::PasteSelectionAt(qint64 x, qint64 y) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (mReadOnly || !clipboard->supportsSelection()) return;
  const QMimeData* data = clipboard->mimeData(QClipboard::Selection);
  if (!data || !data->hasText()) return;
  ChangeSelection(CharPosAtXY(x, y), 0, false);
  InsertPasted(data->text());
}

bool Editor::EditCut() {
  // With nothing selected the clipboard keeps what it held.
  if (mSelectionLength > 0) {
    QGuiApplication::clipboard()->setText(OutgoingSelectionText(*this));
    SetSelectionText(QString());
  }
  Redraw(false);
  return true;
}

bool Editor::EditCopy() {
  Copy();
  return true;
}

bool Editor::EditPaste() {
  Paste();
  return true;
}

bool Editor::EditClear() {
  SetSelectionText(QString());
  Redraw(false);
  return true;
}

bool Editor::EditSelectAll() {
  SelectAll();
  Redraw(false);
  return true;
}

void Editor::Cut() { EditCut(); }
void Editor::Clear() { EditClear(); }

bool Editor::CanPaste() const {
  if (mReadOnly) return false;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

void Editor::BuildContextualMenu(QMenu& menu, qint64 x, qint64 y) {
  if (Events.ConstructContextualMenu && Events.ConstructContextualMenu(&menu, x, y)) return;
  if (!menu.actions().isEmpty()) menu.addSeparator();
  auto add = [this, &menu](const QString& caption, const QKeySequence& shortcut, std::function<void()> action,
                           bool enabled) {
    QAction* a = menu.addAction(caption);
    a->setShortcut(shortcut);
    a->setEnabled(enabled);
    Guarded::Connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
  };
  if (ActsAsTextArea) {
    // A text area's menu begins with its history, as the keys reach it.
    add(
        tr("&Undo"), QKeySequence::Undo, [this] { Undo(); }, !mReadOnly && CanUndo());
    add(
        tr("&Redo"), QKeySequence::Redo, [this] { Redo(); }, !mReadOnly && CanRedo());
    menu.addSeparator();
  }
  add(
      tr("Cu&t"), QKeySequence::Cut, [this] { EditCut(); }, CanCut());
  add(
      tr("&Copy"), QKeySequence::Copy, [this] { EditCopy(); }, CanCopy());
  add(
      tr("&Paste"), QKeySequence::Paste, [this] { EditPaste(); }, CanPaste());
  add(
      tr("&Delete"), QKeySequence(), [this] { EditClear(); }, CanClear());
  menu.addSeparator();
  add(
      tr("Select &All"), QKeySequence::SelectAll, [this] { EditSelectAll(); }, CanSelectAll());
}

void Editor::contextMenuEvent(QContextMenuEvent* e) {
  const QPoint p = e->pos();  // from the canvas, in its coordinates
  // Shown without a loop of its own, as a text area's menu is; it goes when
  // it closes.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  BuildContextualMenu(*menu, p.x(), p.y());
  if (menu->actions().isEmpty()) {
    delete menu;
    return;
  }
  menu->popup(e->globalPos());
}

}  // namespace DerizeVizo
