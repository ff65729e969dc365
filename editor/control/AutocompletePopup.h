#pragma once

#include "editor/model/Message.h"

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
// text itself: it tells its editor through notices, one Notice a message.
class AutocompletePopup : public QListWidget {
  Q_OBJECT

 public:
  // What a notice of the list says (the numbers are the message's kind).
  enum class Notice : qint64 {
    Dismissed = 1,      // RefocusOf: whether the editor takes the focus back
    OptionsWanted = 2,  // the editor answers with AnswerOptions
    KeyTyped = 3,       // TextOf: the key's text
    OptionChosen = 4,   // TextOf: the chosen option
  };
  static Notice NoticeOf(const Message& message) { return message.KindAs<Notice>(); }
  static bool RefocusOf(const Message& message) { return message.Info(Message::kValue).toBool(); }
  static QString TextOf(const Message& message) { return message.Info(Message::kValue).toString(); }
  static void AnswerOptions(Message& message, const std::shared_ptr<AutocompleteOptions>& options);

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
  void Send(Notice kind, const QVariant& value = QVariant());

  QPointer<Editor> mOwner;
  bool OptionSubmitted = false;
  int mWidth = 0;
  int mHeight = 0;
};

}  // namespace DerizeVizo

Q_DECLARE_METATYPE(std::shared_ptr<DerizeVizo::AutocompleteOptions>)
