#pragma once

#include "editor/model/Colors.h"

#include <QImage>
#include <QString>

#include <QtGlobal>
#include <functional>
#include <memory>

class QMenu;
class QPainter;

namespace DerizeVizo {

class AutocompleteOptions;
class HighlightDefinition;
class TextLine;
class TextPlaceholder;

// The events an editor raises for the view that hosts it. Each has at most
// one handler; an event whose handler is empty is skipped, and one that
// returns a value then counts as having answered false, null or "".
//
//   editor->Events.TextChanged = [this] { InputChanged(); };
//
// Handlers run inside the editor's own event handling, so an exception that
// escapes one reaches the application's problem report like any other.
struct EditorEvents {
  std::function<std::shared_ptr<AutocompleteOptions>(const QString& prefix)> AutocompleteOptionsForPrefix;
  // Always opening bracket and its offset first, whichever the caret was at.
  std::function<void(const QString& openingChar, qint64 openingPosition, const QString& closingChar,
                     qint64 closingPosition)>
      BlockCharsMatched;
  std::function<bool()> CommandReturn;
  std::function<bool(QMenu* base, qint64 x, qint64 y)> ConstructContextualMenu;
  // The local path of the first dropped file.
  std::function<void(const QString& path)> FileDropped;
  std::function<void()> FocusLost;
  std::function<void()> FocusReceived;
  std::function<void(qint64 lineIndex, qint64 x, qint64 y)> GutterClicked;
  std::function<void()> HighlightingComplete;
  std::function<void()> HorizontalScrollValueChanged;
  std::function<bool(const QString& key)> KeyDown;
  std::function<void(qint64 lineCount)> LineCountChanged;
  std::function<void(float width)> MaxLineLengthChanged;
  std::function<bool(qint64 x, qint64 y)> MouseDown;
  std::function<void()> MouseExit;
  std::function<void(qint64 x, qint64 y)> MouseMove;
  std::function<void(qint64 x, qint64 y)> MouseUp;
  std::function<void()> Opening;
  std::function<void(qint64 lineIndex, QPainter& g, qint64 x, qint64 y, qint64 width, qint64 height)> PaintAboveLine;
  std::function<void(qint64 lineIndex, QPainter& g, qint64 x, qint64 y, qint64 width, qint64 height)> PaintBelowLine;
  std::function<void(QPainter& g, qint64 gutterWidth)> PaintOver;
  std::function<void(const QString& label, qint64 lineIndex, TextLine* line, TextPlaceholder* placeholder,
                     bool doubleClick)>
      PlaceholderSelected;
  std::function<QString(const QString& lineText, qint64 caretColumn, bool caretAtEndOfLine)> RequestCodeBlockCompletion;
  std::function<std::shared_ptr<HighlightDefinition>(const QString& name)> RequestDefinitionExtension;
  std::function<void()> ScrollValuesChanged;
  // Line counted from 1; column = selection start less the line's start.
  std::function<void(qint64 lineNumber, qint64 column, qint64 length)> SelectionChanged;
  std::function<bool(qint64& x, qint64& y)> ShouldDisplaySuggestionWindowAtPos;
  std::function<void()> TextChanged;
  std::function<void(qint64 offset, const QString& text)> TextInserted;
  std::function<void(qint64 offset, const QString& text)> TextRemoved;
  std::function<bool(qint64 lineIndex, Color& color)> UseBackgroundColorForLine;
  // The colour a line's text is drawn in where its words have none of their
  // own (a plain area's whole line): answering true sets it for that line.
  std::function<bool(qint64 lineIndex, Color& color)> UseTextColorForLine;
  std::function<QImage(qint64 lineIndex)> UseBookmarkIconForLine;
  std::function<void()> VerticalScrollValueChanged;
  std::function<void(const QString& word)> WordUnderMouse;
};

}  // namespace DerizeVizo
