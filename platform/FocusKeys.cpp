#include "platform/FocusKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QWidget>

namespace FocusKeys {

std::optional<bool> MoveFor(const QKeyEvent& key, const Area& area) {
  const Qt::KeyboardModifiers mods = key.modifiers();
  const bool backtab = key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (mods & Qt::ShiftModifier));
  if ((key.key() != Qt::Key_Tab && !backtab) || (mods & Qt::AltModifier)) return std::nullopt;
  const bool forward = !backtab;
  if (mods & (Qt::ControlModifier | Qt::MetaModifier)) return forward;
  if (area.tabMovesFocus || (area.readOnly && !area.readOnlyKeepsTab)) return forward;
  if (backtab && area.shiftTabLeaves) return false;
  return std::nullopt;
}

namespace {

QWidget* DeepestFocusProxy(const QWidget* widget) {
  QWidget* proxy = widget->focusProxy();
  while (proxy != nullptr && proxy->focusProxy() != nullptr) proxy = proxy->focusProxy();
  return proxy;
}

}  // namespace

QWidget* Next(QWidget* from, bool forward) {
  QWidget* window = from->window();
  // Where the desktop tabs through text fields and lists only, so does this.
  const Qt::FocusPolicy wanted =
      QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls ? Qt::TabFocus : Qt::StrongFocus;
  // The chain is a ring through the window: forward takes the first control
  // after `from` that can have the focus, backward the last one before it
  // (walking the same way round, as Qt does, so that a compound control is
  // entered from the right end).
  QWidget* found = nullptr;
  for (QWidget* test = from->nextInFocusChain(); test != nullptr && test != from; test = test->nextInFocusChain()) {
    QWidget* proxy = DeepestFocusProxy(test);
    const QWidget* taker = proxy != nullptr ? proxy : test;
    const Qt::FocusPolicy policy = taker->isEnabled() ? taker->focusPolicy() : Qt::NoFocus;
    const bool takesFocus = (policy & wanted) == wanted;
    // A control whose proxy is its own child (a spin box and its line edit)
    // is one stop: reached through the parent going forward, the child going
    // back.
    const bool composite = proxy != nullptr && (forward ? proxy->isAncestorOf(test) : test->isAncestorOf(proxy));
    if (!takesFocus || composite || proxy == from || test->window() != window || !test->isVisibleTo(window) ||
        !test->isEnabled())
      continue;
    // The focus goes on to where the control passes it (a scroll area's
    // viewport passes it to the area).
    found = proxy != nullptr ? proxy : test;
    if (forward) break;
  }
  return found;
}

bool Move(QWidget* from, bool forward) {
  QWidget* to = Next(from, forward);
  if (to == nullptr) return false;
  to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

}  // namespace FocusKeys
