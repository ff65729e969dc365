#pragma once

#include <QListWidget>
#include <QPointer>

#include <memory>

namespace DerizeVizo {

class AutocompleteOptions;
class Editor;

// The list of completions an editor opens near its caret. While open it
// holds the keyboard focus: up and down move the selection, Tab, Return,
// Enter and Space choose, Escape, Backspace and Delete dismiss, any other
// key goes to the editor as typed text and the list reloads. It never edits
// text itself: it tells its editor through notices (kind 1 dismissed, 2
// options wanted, 3 key typed, 4 option chosen).
class AutocompletePopup : public QListWidget {
  Q_OBJECT

 public:
  explicit AutocompletePopup(Editor* owner);

  // Opens at (x, y) in the coordinates of the window that holds the list.
  void Show(int x, int y);
  void ScaleFactorChanged() {}

  // Sizes as the list last measured them; the width only ever grows.
  int ListWidth() const { return mWidth; }
  int ListHeight() const { return mHeight; }
  static constexpr int kRowHeight = 20;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool KeyDown(const QString& key);

 private:
  Editor* Owner() const { return mOwner.data(); }
  void Cancel(bool refocus);
  void Submit(const QString& text);
  void LoadSuggestions(const QStringList& options);
  std::shared_ptr<AutocompleteOptions> RequestOptions();
  void Send(int kind, const QVariant& value = QVariant());

  QPointer<Editor> mOwner;
  bool OptionSubmitted = false;
  int mWidth = 0;
  int mHeight = 0;
};

}  // namespace DerizeVizo

Q_DECLARE_METATYPE(std::shared_ptr<DerizeVizo::AutocompleteOptions>)
