/*
 * Shows completions in a list and reports what the user does with it. Show and each typed
 * character ask the editor for options by message, LoadSuggestions fills and sizes the list from
 * the answer, and Submit or Cancel ends it with one notice and hides it. OptionSubmitted is the
 * flag those two share: whichever runs first sets it, and later calls do nothing until Show clears
 * it. Key events are first turned into character codes, so KeyDown can decide from the key's text
 * alone.
 */
#include "editor/control/AutocompletePopup.h"

#include "editor/control/AutocompleteOptions.h"
#include "editor/control/Editor.h"
#include "editor/model/MessageCentre.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

#include <algorithm>

namespace DerizeVizo {

namespace {

// Rows in the owner's popup colours: the chosen row on the text-selection
// colour, the others on the list's background.
class SuggestionDelegate : public QStyledItemDelegate {
 public:
  SuggestionDelegate(AutocompletePopup* list, QPointer<Editor> owner) : QStyledItemDelegate(list), mOwner(owner) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    Editor* owner = mOwner.data();
    if (!owner) return;
    const bool selected = option.state & QStyle::State_Selected;
    p->fillRect(option.rect, ToQColor(selected ? owner->TextSelectionColor() : owner->SuggestionPopupBackColor()));
    p->setPen(ToQColor(selected ? owner->SuggestionPopupSelectedTextColor() : owner->SuggestionPopupTextColor()));
    p->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                index.data().toString());
  }
  // The height has to be kRowHeight, because LoadSuggestions computes the list's height as rows
  // times that constant without asking the view.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), AutocompletePopup::kRowHeight);
  }

 private:
  QPointer<Editor> mOwner;
};

}  // namespace

AutocompletePopup::AutocompletePopup(Editor* owner) : QListWidget(owner), mOwner(owner) {
  setItemDelegate(new SuggestionDelegate(this, mOwner));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  resize(0, 0);
}

void AutocompletePopup::Send(Notice kind, const QVariant& value) {
  auto message = Message::Notice(MessageType::Of(this), kind);
  // A default QVariant is invalid and adds nothing; false and an empty string are valid, so
  // Dismissed and OptionChosen still carry them.
  if (value.isValid()) message->AddInfo(Message::kValue, value);
  MessageCentre::SendMessage(message);
}

void AutocompletePopup::AnswerOptions(Message& message, const std::shared_ptr<AutocompleteOptions>& options) {
  message.AddInfo(Message::kExtra, QVariant::fromValue(options));
}

// Builds its message itself rather than through Send, because it needs the message afterwards to
// read the answer. The editor has to call AnswerOptions before SendMessage returns; otherwise the
// result is null.
std::shared_ptr<AutocompleteOptions> AutocompletePopup::RequestOptions() {
  auto message = Message::Notice(MessageType::Of(this), Notice::OptionsWanted);
  MessageCentre::SendMessage(message);
  return message->Info(Message::kExtra).value<std::shared_ptr<AutocompleteOptions>>();
}

void AutocompletePopup::Show(int x, int y) {
  // The list lives in the editor's window so it is not clipped by the editor.
  Editor* owner = Owner();
  if (owner && parentWidget() != owner->window()) setParent(owner->window());
  // Qt hides a widget when its parent changes, so showing has to come after setParent.
  setVisible(true);
  raise();
  OptionSubmitted = false;
  auto options = RequestOptions();
  if (!options) return;
  LoadSuggestions(options->Options);
  int top = y;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen && screen->geometry().height() < top + mHeight) top = screen->geometry().height() - mHeight;
  move(x, top);
  setFocus(Qt::PopupFocusReason);
}

void AutocompletePopup::LoadSuggestions(const QStringList& options) {
  clear();
  Editor* owner = Owner();
  // The rows are measured in the editor's font, so they are drawn in it too;
  // it is taken now because the editor has no font yet while it is built,
  // and may change it later.
  if (owner) setFont(owner->EditorFont());
  for (const QString& option : options) {
    addItem(option);
    if (!owner) continue;
    const int w = static_cast<int>(QFontMetricsF(owner->EditorFont()).horizontalAdvance(option));
    // Ten pixels are added only when the width grows: from 0, an option 80 wide gives 90, a next
    // one of 85 leaves 90, and one of 95 gives 105.
    if (mWidth < w) mWidth = w + 10;
  }
  // At most 20 rows show at once: 5 options give a height of 100, 30 give 400 and the rest are
  // reached by scrolling.
  mHeight = std::min(count() * kRowHeight, kRowHeight * 20);
  resize(mWidth, mHeight);
  if (count() > 0) setCurrentRow(0);
  scrollToTop();
}

void AutocompletePopup::Cancel(bool refocus) {
  if (OptionSubmitted) return;
  // Set before the notice and the hiding: hiding a focused list brings focusOutEvent, whose
  // Cancel(false) would otherwise send a second notice.
  OptionSubmitted = true;
  Send(Notice::Dismissed, refocus);
  setVisible(false);
}

void AutocompletePopup::Submit(const QString& textIn) {
  if (OptionSubmitted) return;
  OptionSubmitted = true;
  QString text = textIn;
  // An empty text means the current row; with no row either, the notice carries the empty text.
  if (text.isEmpty() && currentItem()) text = currentItem()->text();
  Send(Notice::OptionChosen, text);
  setVisible(false);
}

bool AutocompletePopup::KeyDown(const QString& key) {
  const char32_t c = key.isEmpty() ? 0 : key.toUcs4().value(0);
  switch (c) {
    case 27:
    case 8:
    case 127:
      Cancel(true);
      return true;
    case 9:
    case 13:
    case 3:
    case 32:
      Submit(QString());
      return true;
    // The arrows answer false so that keyPressEvent lets QListWidget move the selection.
    case 28:
    case 29:
    case 30:
    case 31:
      return false;
    default:
      break;
  }
  // The key goes out before the options are asked for again, so the answer can take the new
  // character into account.
  Send(Notice::KeyTyped, key);
  auto options = RequestOptions();
  if (!options) {
    Cancel(true);
    return true;
  }
  LoadSuggestions(options->Options);
  if (count() == 0) Cancel(true);
  return true;
}

void AutocompletePopup::keyPressEvent(QKeyEvent* e) {
  // The keys by the characters the list reacts to.
  QString key = e->text();
  switch (e->key()) {
    case Qt::Key_Escape:
      key = QString(QChar(27));
      break;
    case Qt::Key_Backspace:
      key = QString(QChar(8));
      break;
    case Qt::Key_Delete:
      key = QString(QChar(127));
      break;
    case Qt::Key_Tab:
      key = QString(QChar(9));
      break;
    case Qt::Key_Return:
      key = QString(QChar(13));
      break;
    case Qt::Key_Enter:
      key = QString(QChar(3));
      break;
    case Qt::Key_Left:
      key = QString(QChar(28));
      break;
    case Qt::Key_Right:
      key = QString(QChar(29));
      break;
    case Qt::Key_Up:
      key = QString(QChar(30));
      break;
    case Qt::Key_Down:
      key = QString(QChar(31));
      break;
    default:
      break;
  }
  if (key.isEmpty() || !KeyDown(key)) QListWidget::keyPressEvent(e);
}

bool AutocompletePopup::event(QEvent* e) {
  // Tab is caught here because QWidget::event would use it to move the focus, and the list would
  // be dismissed instead of choosing.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  return QListWidget::event(e);
}

void AutocompletePopup::focusOutEvent(QFocusEvent* e) {
  QListWidget::focusOutEvent(e);
  Cancel(false);
}

void AutocompletePopup::mousePressEvent(QMouseEvent* e) {
  // A press beside the rows gives an empty text, which Submit turns into the current row.
  QListWidgetItem* item = itemAt(e->position().toPoint());
  Submit(item ? item->text() : QString());
}

}  // namespace DerizeVizo
