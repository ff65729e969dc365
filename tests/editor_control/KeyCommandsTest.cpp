/*
 * Hands single key presses to KeyCommands::CommandForKey and compares the command name it returns,
 * with no editor or window involved. One table lists the combinations that must give a command.
 * The second test covers those that must give an empty string, which tells the caller that the key
 * is not a command.
 */
#include "platform/KeyCommands.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

QString Command(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
  // Built on the stack and passed directly, never sent through Qt, so focus and shortcuts play no
  // part.
  QKeyEvent event(QEvent::KeyPress, key, mods, text);
  return KeyCommands::CommandForKey(event);
}

TEST(KeyCommands, MapsKeysToTheCommandNamesOfTheTextSystem) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    const char* command;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                              both = Qt::ControlModifier | Qt::ShiftModifier;
  // Names cannot be derived from one another by adding a suffix: Home gives moveToBeginningOfLine,
  // but with Shift it gives moveToLeftEndOfLineAndModifySelection. Keypad Enter carries Qt's
  // keypad modifier and must still equal Return. Ctrl with Space or Return gives "noop:", which is
  // a command and differs from the empty answer.
  const Case cases[] = {
      {Qt::Key_Left, none, "moveLeft:"},
      {Qt::Key_Right, none, "moveRight:"},
      {Qt::Key_Up, none, "moveUp:"},
      {Qt::Key_Down, none, "moveDown:"},
      {Qt::Key_Left, shift, "moveLeftAndModifySelection:"},
      {Qt::Key_Down, shift, "moveDownAndModifySelection:"},
      {Qt::Key_Left, ctrl, "moveWordLeft:"},
      {Qt::Key_Right, both, "moveWordRightAndModifySelection:"},
      {Qt::Key_Home, none, "moveToBeginningOfLine:"},
      {Qt::Key_End, none, "moveToEndOfLine:"},
      {Qt::Key_Home, shift, "moveToLeftEndOfLineAndModifySelection:"},
      {Qt::Key_End, shift, "moveToRightEndOfLineAndModifySelection:"},
      {Qt::Key_Home, ctrl, "moveToBeginningOfDocument:"},
      {Qt::Key_Up, ctrl, "moveToBeginningOfDocument:"},
      {Qt::Key_End, both, "moveToEndOfDocumentAndModifySelection:"},
      {Qt::Key_PageDown, none, "pageDown:"},
      {Qt::Key_PageUp, none, "pageUp:"},
      {Qt::Key_PageUp, shift, "pageUpAndModifySelection:"},
      {Qt::Key_Backspace, none, "deleteBackward:"},
      {Qt::Key_Delete, none, "deleteForward:"},
      {Qt::Key_Return, none, "insertNewline:"},
      {Qt::Key_Enter, Qt::KeypadModifier, "insertNewline:"},
      {Qt::Key_Tab, none, "insertTab:"},
      {Qt::Key_Backtab, shift, "insertBacktab:"},
      {Qt::Key_Space, ctrl, "noop:"},
      {Qt::Key_Return, ctrl, "noop:"},
      {Qt::Key_Z, ctrl, "undo:"},
      {Qt::Key_Z, both, "redo:"},
      {Qt::Key_C, ctrl, "copy:"},
      {Qt::Key_X, ctrl, "cut:"},
      {Qt::Key_V, ctrl, "paste:"},
      {Qt::Key_A, ctrl, "selectAll:"},
  };
  for (const Case& c : cases) {
    // Names the expected command in a failure, as the loop has one check for all rows.
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Command(c.key, c.mods), QString::fromLatin1(c.command));
  }
}

TEST(KeyCommands, TypedKeysAndLoneModifiersAreNoCommand) {
  // The same key with Ctrl is selectAll, so the modifier and not the key code decides here.
  EXPECT_EQ(Command(Qt::Key_A, Qt::NoModifier, "a"), QString());
  EXPECT_EQ(Command(Qt::Key_A, Qt::ShiftModifier, "A"), QString());
  EXPECT_EQ(Command(Qt::Key_Space, Qt::NoModifier, " "), QString());
  EXPECT_EQ(Command(Qt::Key_Control, Qt::ControlModifier), QString());
  EXPECT_EQ(Command(Qt::Key_Escape), QString());
  // Alt with a key types what the layout gives; it is no command.
  EXPECT_EQ(Command(Qt::Key_Left, Qt::AltModifier), QString());
}

}  // namespace
