#pragma once

#include <QColor>
#include <QHash>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "app/widgets/ColorPair.h"

class EditorControl;
class QAbstractItemView;
class QLabel;
class QPlainTextEdit;
class QTextEdit;

// The base of every tool's view. It gives the views one way to take new
// input (paste, sample, file, clear), save text, show a status line, and one
// way to talk to the shell. The concrete view answers the events below by
// overriding them; an event it does not override does nothing.
class ToolView : public QWidget {
  Q_OBJECT
 public:
  // Files larger than this are refused.
  static constexpr qint64 kFileLimit = 50LL * 1024 * 1024;
  static inline const QColor kErrorColor{220, 60, 50};

  explicit ToolView(QWidget* parent = nullptr);

  // The view's main input (text field, text area or code editor), or null.
  // The concrete view sets it when it builds its controls; new input focuses
  // it, scrolling a code editor back to its start.
  QPointer<QWidget> PrimaryInput;

  // Raises Opening, once: the view's controls exist by then, and it comes
  // before the view is first laid out or shown. The main window opens a view
  // as it embeds it; a view shown on its own opens as it is first shown.
  void Open();
  // Lays the view out for its current size (raises Arrange).
  void ArrangeControls();
  // Whether the view has an "Open File..." button; found once, then kept.
  bool CanOpenFile();
  // Gives PrimaryInput the keyboard focus.
  void FocusInput();
  // Runs OpenTextFile when the view can open files.
  void OpenFile();
  // Raises TextReceived and nothing else (no focus or scroll change).
  void ReceiveText(const QString& text);

  // The monospace font name every view gives its text inputs and outputs.
  static QString MonospaceFontName();

 protected:
  // Files dropped on the control load into the view through LoadFile.
  void AcceptFileDrops(QAbstractItemView* listBox);
  void AcceptFileDrops(QPlainTextEdit* textArea);
  void AcceptFileDrops(QTextEdit* textArea);
  void AcceptFileDrops(EditorControl* editor);

  // Raises ClearRequested, then focuses the input.
  void ClearInput();
  // Reads the file as UTF-8 text (at most 50 MB) and raises FileLoaded, or
  // raises FileError with the reason.
  void LoadFile(const QString& path);
  // Asks SampleRequested for the sample and, when there is one, passes it to
  // TextReceived and focuses the input.
  void LoadSample();
  // The "Open File..." button: asks for a file and loads it.
  void OpenTextFile();
  // The clipboard's text, when it holds text, goes to TextReceived; past
  // the file limit it is refused as such a file is.
  void PasteInput();
  // True, having raised FileError as a file past the limit does, when the
  // text is larger than a file a view may open: a paste has no other bound,
  // and a view holds what it takes several times over.
  bool RefusedAsTooLarge(const QString& text);
  // Asks where to save and writes `text` as UTF-8, unchanged; a failure
  // raises FileError.
  void SaveTextFile(const QString& text, const QString& suggestedFileName);
  // Shows `text` in `label`, in the error colour when `isError`, otherwise
  // in the colour the label had before its first status. The label becomes a
  // message line: a long status is cut short, whole in its tool tip.
  void ShowStatus(QLabel* label, const QString& text, bool isError);

  // Events answered by the concrete view. Opening is where a view sets
  // PrimaryInput, accepts file drops, gives its text controls their fonts
  // and shows its first result.
  virtual void Opening() {}
  virtual void Arrange() {}
  virtual void ClearRequested() {}
  virtual void FileError(const QString& message) {}
  virtual void FileLoaded(const QString& text, const QString& path) {}
  virtual QString SampleRequested() { return {}; }
  virtual void TextReceived(const QString& text) {}

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void InputReplaced();
  void WatchDrops(QWidget* target);

  struct LabelColor {
    bool HasPair = false;
    ColorPair Pair;
    bool OwnPalette = false;
    QPalette Palette;
  };
  QHash<QString, LabelColor> mDefaultColors;
  int mOpenButtonState = 0;
  bool mOpened = false;
};
