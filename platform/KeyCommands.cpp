/*
 * Maps a key press to a command name in three stages, the first match winning. CommandForKey asks
 * EditCommandForKey for the standard edit shortcuts, then looks in kBindings for the exact key and
 * modifiers, and last answers for the Ctrl combinations left over. Nothing is kept between calls,
 * so the answer depends on the event and the platform's shortcuts alone.
 */
#include "platform/KeyCommands.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace KeyCommands {

namespace {

// Bits to be combined: Ctrl | Shift is 3.
enum Mods : unsigned { None = 0, Shift = 1, Ctrl = 2 };

// One row stands for one exact set of modifiers, since the lookup compares `mods` for equality.
// Ctrl+Backspace (2) has a row, while Ctrl+Shift+Backspace (3) finds none, so a new combination
// needs a row of its own.
struct Binding {
  int key;
  unsigned mods;
  const char* command;
};

// Alt is not a modifier of any command: Alt with a key types what the
// keyboard layout gives, or nothing.
constexpr Binding kBindings[] = {
    {Qt::Key_Left, None, "moveLeft:"},
    {Qt::Key_Right, None, "moveRight:"},
    {Qt::Key_Up, None, "moveUp:"},
    {Qt::Key_Down, None, "moveDown:"},
    {Qt::Key_Left, Shift, "moveLeftAndModifySelection:"},
    {Qt::Key_Right, Shift, "moveRightAndModifySelection:"},
    {Qt::Key_Up, Shift, "moveUpAndModifySelection:"},
    {Qt::Key_Down, Shift, "moveDownAndModifySelection:"},
    {Qt::Key_Left, Ctrl, "moveWordLeft:"},
    {Qt::Key_Right, Ctrl, "moveWordRight:"},
    {Qt::Key_Left, Ctrl | Shift, "moveWordLeftAndModifySelection:"},
    {Qt::Key_Right, Ctrl | Shift, "moveWordRightAndModifySelection:"},
    {Qt::Key_Up, Ctrl, "moveToBeginningOfDocument:"},
    {Qt::Key_Down, Ctrl, "moveToEndOfDocument:"},
    {Qt::Key_Up, Ctrl | Shift, "moveToBeginningOfDocumentAndModifySelection:"},
    {Qt::Key_Down, Ctrl | Shift, "moveToEndOfDocumentAndModifySelection:"},
    {Qt::Key_Home, None, "moveToBeginningOfLine:"},
    {Qt::Key_End, None, "moveToEndOfLine:"},
    {Qt::Key_Home, Shift, "moveToLeftEndOfLineAndModifySelection:"},
    {Qt::Key_End, Shift, "moveToRightEndOfLineAndModifySelection:"},
    {Qt::Key_Home, Ctrl, "moveToBeginningOfDocument:"},
    {Qt::Key_End, Ctrl, "moveToEndOfDocument:"},
    {Qt::Key_Home, Ctrl | Shift, "moveToBeginningOfDocumentAndModifySelection:"},
    {Qt::Key_End, Ctrl | Shift, "moveToEndOfDocumentAndModifySelection:"},
    {Qt::Key_PageUp, None, "pageUp:"},
    {Qt::Key_PageDown, None, "pageDown:"},
    {Qt::Key_PageUp, Shift, "pageUpAndModifySelection:"},
    {Qt::Key_PageDown, Shift, "pageDownAndModifySelection:"},
    {Qt::Key_Backspace, None, "deleteBackward:"},
    {Qt::Key_Backspace, Shift, "deleteBackward:"},
    {Qt::Key_Delete, None, "deleteForward:"},
    {Qt::Key_Backspace, Ctrl, "deleteWordBackward:"},
    {Qt::Key_Delete, Ctrl, "deleteWordForward:"},
    {Qt::Key_Return, None, "insertNewline:"},
    {Qt::Key_Enter, None, "insertNewline:"},
    {Qt::Key_Return, Shift, "insertNewline:"},
    {Qt::Key_Enter, Shift, "insertNewline:"},
    {Qt::Key_Tab, None, "insertTab:"},
    {Qt::Key_Backtab, None, "insertBacktab:"},
    {Qt::Key_Backtab, Shift, "insertBacktab:"},
};

unsigned ModsOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers m = event.modifiers();
  unsigned mods = None;
  if (m & Qt::ShiftModifier) mods |= Shift;
  // Meta counts as Ctrl, so Meta+Left gives 2 and finds "moveWordLeft:". Other modifiers leave no
  // bit: Enter on the number pad, which Qt marks with a keypad modifier, still matches the rows
  // with None.
  if (m & (Qt::ControlModifier | Qt::MetaModifier)) mods |= Ctrl;
  return mods;
}

}  // namespace

QString EditCommandForKey(const QKeyEvent& event) {
  struct Standard {
    QKeySequence::StandardKey key;
    const char* command;
  };
  // Each entry covers all the shortcuts the platform assigns to that standard key, which is why no
  // key codes appear here.
  static const Standard kStandard[] = {
      {QKeySequence::Undo, "undo:"}, {QKeySequence::Redo, "redo:"},   {QKeySequence::Cut, "cut:"},
      {QKeySequence::Copy, "copy:"}, {QKeySequence::Paste, "paste:"}, {QKeySequence::SelectAll, "selectAll:"},
  };
  for (const Standard& s : kStandard) {
    if (event.matches(s.key)) return QString::fromLatin1(s.command);
  }
  return {};
}

QString CommandForKey(const QKeyEvent& event) {
  // Must come before the Ctrl fallback at the end, which would otherwise turn a shortcut such as
  // Ctrl+C into "noop:".
  const QString edit = EditCommandForKey(event);
  if (!edit.isEmpty()) return edit;

  const unsigned mods = ModsOf(event);
  const bool alt = event.modifiers() & Qt::AltModifier;
  // Alt skips the table but not the fallback: Alt+Left ends as the empty string, Ctrl+Alt+Left as
  // "noop:".
  if (!alt) {
    for (const Binding& b : kBindings) {
      if (b.key == event.key() && b.mods == mods) return QString::fromLatin1(b.command);
    }
  }
  if (mods & Ctrl) {
    // Pressing Shift while Ctrl is held arrives as a key press of its own with Ctrl set, so the
    // modifier keys are sorted out first.
    switch (event.key()) {
      case Qt::Key_Control:
      case Qt::Key_Meta:
      case Qt::Key_Shift:
      case Qt::Key_Alt:
        return {};  // a modifier on its own is no command yet
      default:
        return QStringLiteral("noop:");
    }
  }
  return {};
}

}  // namespace KeyCommands
