#pragma once

#include "platform/Guarded.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

#include <initializer_list>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;
class RoundedCard;

// Constructors for the controls of the tool views' forms. Every control
// carries its object name, so status colours, tests and tab orders can tell
// them apart. A control made without a parent becomes a child of the
// container it is placed in (AnchorLayout::Place).
namespace FormControls {

// A label's text either takes the palette's colour like any other control,
// or the shared LabelText() pair, which keeps it readable on a panel's fill in
// the dark appearance.
enum class LabelColors { Palette, Panel };

// How a text area looks and behaves besides being read-only; the defaults are
// those of a new QPlainTextEdit. Fields and areas take the palette's colours
// (its text on its base), as every text field of the desktop does: dark with
// a dark desktop.
struct AreaOptions {
  QPlainTextEdit::LineWrapMode wrap = QPlainTextEdit::WidgetWidth;
  Qt::ScrollBarPolicy horizontal = Qt::ScrollBarAsNeeded;
  Qt::ScrollBarPolicy vertical = Qt::ScrollBarAsNeeded;
  // True: Tab moves the focus on instead of typing a tab. Either way
  // Shift+Tab never types (it moves the focus back), and Ctrl+Tab and
  // Ctrl+Shift+Tab move it on and back, so that no area keeps the keyboard
  // in (the editor control's rule, platform/FocusKeys.h).
  bool tabChangesFocus = false;
  // A read-only area passes Tab on whatever tabChangesFocus says, since it
  // types nothing; true keeps Tab in it (Shift+Tab and Ctrl+Tab still leave).
  bool readOnlyKeepsTab = false;
  // True: the selection does not show while the area has no focus; it is
  // back when the focus returns (unless the text or the caret changed).
  bool hideSelectionWithoutFocus = false;
};

QLabel* Label(const QString& name, const QString& text, LabelColors colors = LabelColors::Palette,
              QWidget* parent = nullptr);

QLineEdit* Field(const QString& name, const QString& text = QString(), QWidget* parent = nullptr);

// A read-only area (made so here or later) still moves its caret and
// selects with the keys, as the editor's read-only boxes do: Ctrl+End,
// Ctrl+Home, Shift with the caret keys, Page Up and Page Down.
QPlainTextEdit* TextArea(const QString& name, bool readOnly, const AreaOptions& options = {},
                         QWidget* parent = nullptr);

QCheckBox* Check(const QString& name, const QString& caption, bool on = false, QWidget* parent = nullptr);

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent = nullptr);

// A button whose clicks run `handler` (a member function of `receiver`, or a
// callable) under the guard; the connection ends with `receiver`.
template <typename Receiver, typename Handler>
QPushButton* Button(const QString& name, const QString& caption, Receiver* receiver, Handler handler,
                    QWidget* parent = nullptr) {
  QPushButton* button = Button(name, caption, parent);
  Guarded::Connect(button, &QPushButton::clicked, receiver, std::move(handler));
  return button;
}

// A Button that never becomes the default button, not even with the focus.
template <typename Receiver, typename Handler>
QPushButton* ActionButton(const QString& name, const QString& caption, Receiver* receiver, Handler handler,
                          QWidget* parent = nullptr) {
  QPushButton* button = Button(name, caption, receiver, std::move(handler), parent);
  button->setAutoDefault(false);
  return button;
}

// A panel card in the shared panel colours (see RoundedCard).
RoundedCard* Card(const QString& name, QWidget* parent = nullptr);

// Tab moves through the controls in the order given.
void TabOrder(std::initializer_list<QWidget*> controls);

}  // namespace FormControls
