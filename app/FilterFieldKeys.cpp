/*
 * Watches the filter field's events and turns a few plain keys into calls on the sidebar.
 * Returning true keeps an event from the field, and false lets it go on. Escape passes through
 * twice: it is first claimed as a ShortcutOverride, then acted on as a KeyPress.
 */
#include "app/FilterFieldKeys.h"

#include "app/ToolSidebar.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace FilterFieldKeys {
namespace {

class Keys : public QObject {
 public:
  Keys(QLineEdit* field, ToolSidebar* sidebar) : QObject(field), mField(field), mSidebar(sidebar) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != mField || mSidebar == nullptr) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Escape is the field's while it has text to clear, before any
      // shortcut of the window hears it.
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !mField->text().isEmpty()) {
        // Accepting the override makes Qt deliver Escape as an ordinary KeyPress, which clears the
        // field below, instead of triggering a shortcut.
        event->accept();
        return true;
      }
      return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries the keypad flag, which would otherwise make it look modified.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) return false;
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        mSidebar->ChooseFirstTool(mField->text());
        return true;
      case Qt::Key_Down:
        mSidebar->EnterFromFilter();
        return true;
      case Qt::Key_Escape:
        if (mField->text().isEmpty()) return false;
        mField->clear();
        return true;
      default:
        return false;
    }
  }

 private:
  QLineEdit* mField;
  // The field is this object's parent and so outlives it, but the sidebar may be destroyed
  // earlier; this then turns null and the filter lets everything through.
  QPointer<ToolSidebar> mSidebar;
};

}  // namespace

void Install(QLineEdit* field, ToolSidebar* sidebar) { field->installEventFilter(new Keys(field, sidebar)); }

}  // namespace FilterFieldKeys
