#pragma once

#include "editor/model/Colors.h"

#include <QImage>
#include <QString>

#include <cstdint>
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
  std::function<void(const QString& openingChar, std::int64_t openingPosition, const QString& closingChar,
                     std::int64_t closingPosition)>
      BlockCharsMatched;
  std::function<bool()> CommandReturn;
  std::function<bool(QMenu* base, std::int64_t x, std::int64_t y)> ConstructContextualMenu;
  // The local path of the first dropped file.
  std::function<void(const QString& path)> FileDropped;
  std::function<void()> FocusLost;
  std::function<void()> FocusReceived;
  std::function<void(std::int64_t lineIndex, std::int64_t x, std::int64_t y)> GutterClicked;
  std::function<void()> HighlightingComplete;
  std::function<void()> HorizontalScrollValueChanged;
  std::function<bool(const QString& key)> KeyDown;
  std::function<void(std::int64_t lineCount)> LineCountChanged;
  std::function<void(float width)> MaxLineLengthChanged;
  std::function<bool(std::int64_t x, std::int64_t y)> MouseDown;
  std::function<void()> MouseExit;
  std::function<void(std::int64_t x, std::int64_t y)> MouseMove;
  std::function<void(std::int64_t x, std::int64_t y)> MouseUp;
  std::function<void()> Opening;
  std::function<void(std::int64_t lineIndex, QPainter& g, std::int64_t x, std::int64_t y, std::int64_t width,
                     std::int64_t height)>
      PaintAboveLine;
  std::function<void(std::int64_t lineIndex, QPainter& g, std::int64_t x, std::int64_t y, std::int64_t width,
                     std::int64_t height)>
      PaintBelowLine;
  std::function<void(QPainter& g, std::int64_t gutterWidth)> PaintOver;
  std::function<void(const QString& label, std::int64_t lineIndex, TextLine* line, TextPlaceholder* placeholder,
                     bool doubleClick)>
      PlaceholderSelected;
  std::function<QString(const QString& lineText, std::int64_t caretColumn, bool caretAtEndOfLine)>
      RequestCodeBlockCompletion;
  std::function<std::shared_ptr<HighlightDefinition>(const QString& name)> RequestDefinitionExtension;
  std::function<void()> ScrollValuesChanged;
  // Line counted from 1; column = selection start less the line's start.
  std::function<void(std::int64_t lineNumber, std::int64_t column, std::int64_t length)> SelectionChanged;
  std::function<bool(std::int64_t& x, std::int64_t& y)> ShouldDisplaySuggestionWindowAtPos;
  std::function<void()> TextChanged;
  std::function<void(std::int64_t offset, const QString& text)> TextInserted;
  std::function<void(std::int64_t offset, const QString& text)> TextRemoved;
  std::function<bool(std::int64_t lineIndex, Color& color)> UseBackgroundColorForLine;
  std::function<QImage(std::int64_t lineIndex)> UseBookmarkIconForLine;
  std::function<void()> VerticalScrollValueChanged;
  std::function<void(const QString& word)> WordUnderMouse;
};

}  // namespace DerizeVizo
