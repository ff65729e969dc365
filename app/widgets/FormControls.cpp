#include "app/widgets/FormControls.h"

#include "app/widgets/PanelColors.h"
#include "app/widgets/ColorPair.h"
#include "app/widgets/RoundedCard.h"
#include "platform/FocusKeys.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>
#include <optional>

namespace FormControls {

QLabel* Label(const QString& name, const QString& text, LabelColors colors, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  // A label left to the palette carries no pair of its own, so a status shown
  // on it returns to the inherited colour afterwards.
  if (colors == LabelColors::Panel) ApplyColorPair(label, QPalette::WindowText, LabelText());
  return label;
}

QLineEdit* Field(const QString& name, const QString& text, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  // A line edit silently cuts what it is given at 32,767 characters; the
  // fields have no limit of their own. Raised before the text is set, so a
  // long starting text arrives whole too.
  field->setMaxLength(std::numeric_limits<int>::max());
  field->setText(text);
  return field;
}

namespace {

// The Tab keys as every text area of the app has them, the editor control's
// too: Shift+Tab never types, Ctrl+Tab and Ctrl+Shift+Tab always leave, and
// a read-only area lets Tab out unless it keeps Tab. Qt alone would leave a
// read-only area on Tab whatever tabChangesFocus says, type Shift+Tab into an
// editable one and move on no Ctrl+Tab at all; so the filter decides, and
// moves the focus itself.
class TabKeeper : public QObject {
 public:
  TabKeeper(QPlainTextEdit* area, bool readOnlyKeepsTab) : QObject(area), mReadOnlyKeepsTab(readOnlyKeepsTab) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* area = static_cast<QPlainTextEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<bool> forward = FocusKeys::MoveFor(*key, {.readOnly = area->isReadOnly(),
                                                                  .tabMovesFocus = area->tabChangesFocus(),
                                                                  .readOnlyKeepsTab = mReadOnlyKeepsTab});
    if (forward) {
      // Ahead of any window shortcut on the same keys.
      if (event->type() == QEvent::KeyPress) FocusKeys::Move(area, *forward);
      event->accept();
      return true;
    }
    // Tab kept in a read-only area, which has nothing to type.
    return event->type() == QEvent::KeyPress && area->isReadOnly() && key->key() == Qt::Key_Tab &&
           !(key->modifiers() & Qt::AltModifier);
  }

 private:
  bool mReadOnlyKeepsTab;
};

// Qt's read-only text areas take selecting with the pointer only: the caret
// keys (Ctrl+End and Ctrl+Home, Shift with arrows, Page Up and Page Down)
// then do nothing, or at most scroll. A reader moves and selects with the
// keys as in the editor's read-only boxes, so a read-only area takes them
// too, again whenever it is made read-only later.
class ReaderKeys : public QObject {
 public:
  explicit ReaderKeys(QPlainTextEdit* area) : QObject(area) {
    area->installEventFilter(this);
    Apply(area);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ReadOnlyChange) Apply(static_cast<QPlainTextEdit*>(watched));
    return false;
  }

 private:
  static void Apply(QPlainTextEdit* area) {
    if (area->isReadOnly()) area->setTextInteractionFlags(area->textInteractionFlags() | Qt::TextSelectableByKeyboard);
  }
};

// Takes the selection off the area while it has no focus, and puts it back
// when the focus returns. A menu opened from the area keeps it (its Copy
// needs it), and the view stays scrolled where it was.
class SelectionHider : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* area = static_cast<QPlainTextEdit*>(watched);
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      QTextCursor cursor = area->textCursor();
      if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason || !cursor.hasSelection()) return false;
      mHidden = Hidden{cursor.anchor(), cursor.position(), area->document()->revision()};
      cursor.clearSelection();
      SetCursorInPlace(area, cursor);
    } else if (event->type() == QEvent::FocusIn && mHidden) {
      const Hidden hidden = *mHidden;
      mHidden.reset();
      QTextCursor cursor = area->textCursor();
      if (area->document()->revision() != hidden.revision || cursor.position() != hidden.position ||
          cursor.hasSelection())
        return false;
      cursor.setPosition(hidden.anchor);
      cursor.setPosition(hidden.position, QTextCursor::KeepAnchor);
      SetCursorInPlace(area, cursor);
    }
    return false;
  }

 private:
  struct Hidden {
    int anchor;
    int position;
    int revision;
  };

  static void SetCursorInPlace(QPlainTextEdit* area, const QTextCursor& cursor) {
    const int x = area->horizontalScrollBar()->value(), y = area->verticalScrollBar()->value();
    area->setTextCursor(cursor);
    area->horizontalScrollBar()->setValue(x);
    area->verticalScrollBar()->setValue(y);
  }

  std::optional<Hidden> mHidden;
};

}  // namespace

QPlainTextEdit* TextArea(const QString& name, bool readOnly, const AreaOptions& options, QWidget* parent) {
  auto* area = new QPlainTextEdit(parent);
  area->setObjectName(name);
  area->setReadOnly(readOnly);
  area->setLineWrapMode(options.wrap);
  area->setHorizontalScrollBarPolicy(options.horizontal);
  area->setVerticalScrollBarPolicy(options.vertical);
  area->setTabChangesFocus(options.tabChangesFocus);
  new ReaderKeys(area);
  area->installEventFilter(new TabKeeper(area, options.readOnlyKeepsTab));
  if (options.hideSelectionWithoutFocus) area->installEventFilter(new SelectionHider(area));
  return area;
}

QCheckBox* Check(const QString& name, const QString& caption, bool on, QWidget* parent) {
  auto* check = new QCheckBox(caption, parent);
  check->setObjectName(name);
  check->setChecked(on);
  return check;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

RoundedCard* Card(const QString& name, QWidget* parent) {
  auto* card = new RoundedCard(parent);
  card->setObjectName(name);
  return card;
}

void TabOrder(std::initializer_list<QWidget*> controls) {
  QWidget* previous = nullptr;
  for (QWidget* control : controls) {
    if (previous != nullptr) QWidget::setTabOrder(previous, control);
    previous = control;
  }
}

}  // namespace FormControls
