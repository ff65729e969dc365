#pragma once

// What the highlighting engine, the lines lock and the undo steps need of the
// code editor, without knowing the editor class. `DerizeVizo::Editor` is the
// one implementation.
//
// Contract for implementers:
// - StyleForToken(name, fallback): the style registered under name, else
//   under fallback, else the default style ("*default"); names compare
//   without regard to letter case. Never null while the default style exists.
// - TokenStylesVersion: changes whenever StyleForToken may answer otherwise
//   (a style added, replaced or removed; not when a style object changes
//   inside, since holders keep the very object); 0 means "not kept": those
//   who memo the answers ask every time.
// - TextColor: the text colour of the default style.
// - MaxVisibleLines: lines that fit in the view, at least 1 and at most the
//   line count; off the user-interface thread, the last value computed on it.
// - VisibleLineRange: first line and number of lines drawn by the last paint;
//   (0, 0) before the first paint, never null; length -1 after a change of
//   syntax definition.
// - InvalidateLine(line) only records the line for the next paint (a negative
//   index asks for a full repaint); it may be called from any thread.
// - PrivateLines: the editor's line table, made on first use.
// - RaiseRequestDefinitionExtension(name): the definition that the editor's
//   RequestDefinitionExtension handler returns for a language name, or null.
// - PrivateReplace/PrivateRemove/Insert: one undoable editing step each.
// - EnableDefinitionExtensions starts true, EnableLineFolding false,
//   IndentVisually true.
// Objects that serve an editor hold it through EditorRef, a weak reference
// that reads as null once the editor is gone.

#include "editor/model/Colors.h"

#include <QString>

#include <memory>

namespace DerizeVizo {

class DataRange;
class HighlightDefinition;
class LineManager;
class TokenStyle;

class IEditor {
 public:
  IEditor() : mSelf(std::make_shared<IEditor*>(this)) {}
  virtual ~IEditor() { *mSelf = nullptr; }
  IEditor(const IEditor&) = delete;
  IEditor& operator=(const IEditor&) = delete;

  virtual qint64 CaretPos() const = 0;
  virtual void SetCaretPos(qint64 offset) = 0;
  virtual bool EnableDefinitionExtensions() const = 0;
  virtual void SetEnableDefinitionExtensions(bool value) = 0;
  virtual bool EnableLineFolding() const = 0;
  virtual void SetEnableLineFolding(bool value) = 0;
  virtual bool IndentVisually() const = 0;
  virtual void SetIndentVisually(bool value) = 0;
  virtual void Insert(qint64 offset, const QString& text) = 0;
  virtual void InvalidateLine(qint64 line) = 0;
  virtual qint64 MaxVisibleLines() = 0;
  virtual std::shared_ptr<LineManager> PrivateLines() = 0;
  virtual void PrivateRemove(qint64 offset, qint64 length, bool moveCaret) = 0;
  virtual void PrivateReplace(qint64 offset, qint64 length, const QString& text, bool reindent, qint64 eventNumber,
                              bool keepSelection, bool skipBrackets, bool recordUndo) = 0;
  virtual std::shared_ptr<HighlightDefinition> RaiseRequestDefinitionExtension(const QString& languageName) = 0;
  virtual void RedrawCaret() = 0;
  virtual qint64 SelectionStart() const = 0;
  virtual void SetSelectionStart(qint64 offset) = 0;
  virtual std::shared_ptr<TokenStyle> StyleForToken(const QString& tokenName, const QString& fallbackName) = 0;
  virtual quint64 TokenStylesVersion() const { return 0; }
  virtual Color TextColor() const = 0;
  virtual void SetTextColor(Color color) = 0;
  virtual qint64 TextLength() const = 0;
  virtual std::shared_ptr<DataRange> VisibleLineRange() = 0;
  virtual void SetVisibleLineRange(const std::shared_ptr<DataRange>& range) = 0;

  std::weak_ptr<IEditor*> WeakSelf() const { return mSelf; }

 private:
  std::shared_ptr<IEditor*> mSelf;
};

// A weak reference to an editor: Get() is null once the editor is destroyed.
class EditorRef {
 public:
  EditorRef() = default;
  explicit EditorRef(const IEditor* editor) {
    if (editor) {
      mRef = editor->WeakSelf();
      mSet = true;
    }
  }
  IEditor* Get() const {
    auto p = mRef.lock();
    return p ? *p : nullptr;
  }
  // Whether an editor was ever given (it may be gone since).
  bool IsSet() const { return mSet; }

 private:
  std::weak_ptr<IEditor*> mRef;
  bool mSet = false;
};

}  // namespace DerizeVizo
