#include "app/widgets/ExactText.h"

#include "app/widgets/PlainAreaDocument.h"
#include "base/NumberFormat.h"
#include "platform/Guarded.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QTextCursor>
#include <QTextEdit>
#include <QVariant>

#include <algorithm>
#include <functional>

namespace {

constexpr char kExact[] = "mossglintExactText";
constexpr char kShown[] = "mossglintShownText";
// While text from outside is being inserted: what the area will show
// afterwards, and the exact text it then holds.
constexpr char kComingShown[] = "mossglintComingShown";
constexpr char kComingExact[] = "mossglintComingExact";
constexpr char kWatched[] = "mossglintExactWatched";

QHash<const QObject*, ExactText::Limit>& Limits() {
  static QHash<const QObject*, ExactText::Limit> limits;
  return limits;
}

QHash<const QObject*, ExactText::InsertTaker>& InsertTakers() {
  static QHash<const QObject*, ExactText::InsertTaker> takers;
  return takers;
}

// The longest line of `text`, in UTF-16 units; CR, LF and CR LF end lines.
qsizetype LongestLine(const QString& text) {
  qsizetype longest = 0, start = 0;
  const QChar* data = text.constData();
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (data[i] != u'\n' && data[i] != u'\r') continue;
    longest = std::max(longest, i - start);
    start = i + 1;
  }
  return std::max(longest, text.size() - start);
}

bool Refused(const QAbstractScrollArea* area, const QString& text) {
  const auto found = Limits().constFind(area);
  if (found == Limits().constEnd()) return false;
  const ExactText::Limit& limit = *found;
  if (text.size() <= limit.lineCharacters) return false;
  if (text.size() <= limit.characters && LongestLine(text) <= limit.lineCharacters) return false;
  if (limit.refused)
    limit.refused("That text is too long for this box (the limit is " +
                  NumberFormat::Format(limit.characters, QStringLiteral("#,0")) + " characters, " +
                  NumberFormat::Format(limit.lineCharacters, QStringLiteral("#,0")) + " on one line).");
  return true;
}

// Index in `exact` where the character at `shownIndex` of its shown form
// begins (the length of `exact` for the end).
qsizetype ExactIndex(const QString& exact, qsizetype shownIndex) {
  qsizetype i = 0;
  qsizetype shown = 0;
  while (i < exact.size() && shown < shownIndex) {
    if (exact[i] == '\r' && i + 1 < exact.size() && exact[i + 1] == '\n')
      i += 2;
    else
      ++i;
    ++shown;
  }
  return i;
}

// Joins two pieces of exact text. A lone CR at the end of `left` would
// pair with an LF at the start of `right` into one line end where the area
// shows two; the CR becomes an LF, which shows the same.
QString Join(QString left, const QString& right) {
  if (left.endsWith('\r') && right.startsWith('\n')) left[left.size() - 1] = '\n';
  return left + right;
}

QString PlainText(const QAbstractScrollArea* area) {
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(area)) return plain->toPlainText();
  return static_cast<const QTextEdit*>(area)->toPlainText();
}

QTextCursor Cursor(const QAbstractScrollArea* area) {
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(area)) return plain->textCursor();
  return static_cast<const QTextEdit*>(area)->textCursor();
}

QTextCursor CursorAt(const QAbstractScrollArea* area, const QPoint& viewportPos) {
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(area)) return plain->cursorForPosition(viewportPos);
  return static_cast<const QTextEdit*>(area)->cursorForPosition(viewportPos);
}

bool ReadOnly(const QAbstractScrollArea* area) {
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(area)) return plain->isReadOnly();
  return static_cast<const QTextEdit*>(area)->isReadOnly();
}

void Watch(QAbstractScrollArea* area);
void Redirect(QAbstractScrollArea* area, QMenu* menu);

// Brings the kept exact text up to date with what the area shows now.
QString Current(const QAbstractScrollArea* area) {
  auto* writable = const_cast<QAbstractScrollArea*>(area);
  const QString now = PlainText(area);
  const QVariant exact = area->property(kExact);
  if (!exact.isValid()) {
    // First use: what the area holds is all there is to keep.
    Watch(writable);
    writable->setProperty(kExact, now);
    writable->setProperty(kShown, now);
    return now;
  }
  const QString before = area->property(kShown).toString();
  if (now == before) return exact.toString();
  QString updated;
  if (area->property(kComingShown).toString() == now && area->property(kComingExact).isValid())
    updated = area->property(kComingExact).toString();
  else
    updated = ExactText::Merge(exact.toString(), before, now);
  writable->setProperty(kExact, updated);
  writable->setProperty(kShown, now);
  return updated;
}

// The exact characters of the area's selection.
QString SelectedExact(const QAbstractScrollArea* area) {
  const QString exact = Current(area);
  const QTextCursor cursor = Cursor(area);
  const qsizetype start = ExactIndex(exact, cursor.selectionStart());
  return exact.mid(start, ExactIndex(exact, cursor.selectionEnd()) - start);
}

// Runs `insert`, which puts `text` in place of the shown characters from
// `start` to `end`, so that the kept exact text receives `text` as it is.
void Inserting(QAbstractScrollArea* area, qsizetype start, qsizetype end, const QString& text,
               const std::function<void()>& insert) {
  const QString exact = Current(area);
  const QString shown = area->property(kShown).toString();
  const QString comingShown = shown.left(start) + ExactText::Shown(text) + shown.mid(end);
  const QString comingExact = ExactText::Replaced(exact, start, end, text);
  if (Refused(area, comingExact)) return;
  if (const auto taker = InsertTakers().constFind(area);
      taker != InsertTakers().constEnd() && (*taker)({start, end, text, shown, comingExact}))
    return;
  QPointer<QAbstractScrollArea> guard(area);
  const auto done = qScopeGuard([guard] {
    if (!guard) return;
    Current(guard);
    guard->setProperty(kComingShown, QVariant());
    guard->setProperty(kComingExact, QVariant());
  });
  // Should the kept text not show as the area will (a lone CR meeting an LF
  // was turned into an LF), the ordinary merge takes over.
  if (ExactText::Shown(comingExact) == comingShown) {
    area->setProperty(kComingShown, comingShown);
    area->setProperty(kComingExact, comingExact);
  }
  insert();
}

// Runs `copy`, which may put the selection on the clipboard, and then puts
// the selection's exact characters there instead of the shown ones.
void Copying(QAbstractScrollArea* area, const std::function<void()>& copy) {
  const QString exact = SelectedExact(area);
  const QString shown = ExactText::Shown(exact);
  QClipboard* clipboard = QApplication::clipboard();
  bool changed = false;
  const QMetaObject::Connection watch =
      QObject::connect(clipboard, &QClipboard::dataChanged, [&changed] { changed = true; });
  const auto done = qScopeGuard([&] {
    QObject::disconnect(watch);
    if (changed && exact != shown && clipboard->text() == shown) clipboard->setText(exact);
  });
  copy();
}

QString ClipboardText(QClipboard::Mode mode) {
  const QMimeData* mime = QApplication::clipboard()->mimeData(mode);
  return mime != nullptr && mime->hasText() ? mime->text() : QString();
}

// Watches the keys, menus, drops and clicks through which a watched area
// takes in text from outside or gives its text out, and hands each such
// event on to the area inside Inserting or Copying (or, for the contextual
// menu, turns the menu's commands to the exact ones).
class Watcher : public QObject {
 public:
  static Watcher* Instance() {
    static QPointer<Watcher> watcher;
    if (!watcher) watcher = new Watcher(QCoreApplication::instance());
    return watcher;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (mForwarding.contains(watched)) return false;
    auto* area = qobject_cast<QAbstractScrollArea*>(watched);
    const bool onViewport = area == nullptr;
    if (onViewport) area = qobject_cast<QAbstractScrollArea*>(watched->parent());
    if (area == nullptr || !area->property(kWatched).toBool()) return false;

    const QTextCursor cursor = Cursor(area);
    switch (event->type()) {
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut))
          return Forward(watched, event, [&](const auto& deliver) { Copying(area, deliver); });
        if (!key->matches(QKeySequence::Paste) || ReadOnly(area)) return false;
        const bool selection = QApplication::clipboard()->supportsSelection() &&
                               key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               key->key() == Qt::Key_Insert;
        const QString text = ClipboardText(selection ? QClipboard::Selection : QClipboard::Clipboard);
        return Forward(watched, event, [&](const auto& deliver) {
          Inserting(area, cursor.selectionStart(), cursor.selectionEnd(), text, deliver);
        });
      }
      case QEvent::ContextMenu:
        // The area's contextual menu stays open after this event; its Cut,
        // Copy and Paste are turned to the exact commands once it is up.
        return Forward(watched, event, [&](const auto& deliver) {
          const QList<QMenu*> before = area->findChildren<QMenu*>();
          deliver();
          for (QMenu* menu : area->findChildren<QMenu*>())
            if (!before.contains(menu)) Redirect(area, menu);
        });
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* mime = drop->mimeData();
        // Text dragged within the area itself moves as the area shows it.
        if (!onViewport || ReadOnly(area) || mime == nullptr || !mime->hasText() || drop->source() == area ||
            drop->source() == watched)
          return false;
        const qsizetype at = CursorAt(area, drop->position().toPoint()).position();
        const QString text = mime->text();
        return Forward(watched, event, [&](const auto& deliver) { Inserting(area, at, at, text, deliver); });
      }
      case QEvent::MouseButtonRelease: {
        // X11's middle button pastes the selection where it is released.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!onViewport || mouse->button() != Qt::MiddleButton || ReadOnly(area) ||
            !QApplication::clipboard()->supportsSelection())
          return false;
        const qsizetype at = CursorAt(area, mouse->position().toPoint()).position();
        const QString text = ClipboardText(QClipboard::Selection);
        return Forward(watched, event, [&](const auto& deliver) { Inserting(area, at, at, text, deliver); });
      }
      default:
        return false;
    }
  }

 private:
  using QObject::QObject;

  // Delivers the event to its receiver (and the filters after this one)
  // inside `around`. The delivery has already passed an event the receiver
  // did not take on to the parents, so it counts as handled here.
  template <typename Around>
  bool Forward(QObject* watched, QEvent* event, Around around) {
    mForwarding.insert(watched);
    const auto done = qScopeGuard([&] { mForwarding.remove(watched); });
    const std::function<void()> deliver = [&] { QCoreApplication::sendEvent(watched, event); };
    around(deliver);
    event->accept();
    return true;
  }

  QSet<QObject*> mForwarding;
};

// Points the Cut, Copy and Paste of an area's own contextual menu at the
// exact commands instead of the area's text control.
void Redirect(QAbstractScrollArea* area, QMenu* menu) {
  QObject* control = nullptr;
  for (QObject* child : area->children())
    if (child->inherits("QWidgetTextControl")) control = child;
  if (control == nullptr) return;
  for (QAction* action : menu->actions()) {
    const QString name = action->objectName();
    if (name != "edit-paste" && name != "edit-cut" && name != "edit-copy") continue;
    QObject::disconnect(action, &QAction::triggered, control, nullptr);
    Guarded::Connect(action, &QAction::triggered, area, [area, name] {
      auto* plain = qobject_cast<QPlainTextEdit*>(area);
      auto* rich = qobject_cast<QTextEdit*>(area);
      if (name == "edit-paste") plain != nullptr ? ExactText::Paste(plain) : ExactText::Paste(rich);
      if (name == "edit-cut") plain != nullptr ? ExactText::Cut(plain) : ExactText::Cut(rich);
      if (name == "edit-copy") plain != nullptr ? ExactText::Copy(plain) : ExactText::Copy(rich);
    });
  }
}

void Watch(QAbstractScrollArea* area) {
  if (area->property(kWatched).toBool()) return;
  area->setProperty(kWatched, true);
  area->installEventFilter(Watcher::Instance());
  area->viewport()->installEventFilter(Watcher::Instance());
}

template <typename Area>
bool Keep(Area* area, const QString& text) {
  if (Refused(area, text)) return false;
  Watch(area);
  // Stored before the text changes, so a textChanged handler already reads it.
  area->setProperty(kExact, text);
  area->setProperty(kShown, ExactText::Shown(text));
  return true;
}

template <typename Area>
void SetArea(Area* area, const QString& text) {
  if (Keep(area, text)) area->setPlainText(text);
}

template <typename Area>
void PasteInto(Area* area) {
  if (!area->property(kWatched).toBool() || area->isReadOnly()) return area->paste();
  const QTextCursor cursor = area->textCursor();
  Inserting(area, cursor.selectionStart(), cursor.selectionEnd(), ClipboardText(QClipboard::Clipboard),
            [area] { area->paste(); });
}

template <typename Area>
void CopyFrom(Area* area, bool cut) {
  const auto command = [area, cut] { cut ? area->cut() : area->copy(); };
  if (!area->property(kWatched).toBool()) return command();
  Copying(area, command);
}

}  // namespace

namespace ExactText {

QString Shown(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      shown += '\n';
    } else if (c == QChar::Nbsp) {
      shown += ' ';
    } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
               c == QChar(0xFDD1)) {
      // U+FDD0 and U+FDD1 mark frame edges inside a text document.
      shown += '\n';
    } else {
      shown += c;
    }
  }
  return shown;
}

QString Replaced(const QString& exact, qsizetype shownStart, qsizetype shownEnd, const QString& text) {
  return Join(Join(exact.left(ExactIndex(exact, shownStart)), text), exact.mid(ExactIndex(exact, shownEnd)));
}

QString Merge(const QString& exact, const QString& before, const QString& now) {
  qsizetype prefix = 0;
  const qsizetype shorter = qMin(before.size(), now.size());
  while (prefix < shorter && before[prefix] == now[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix]) ++suffix;
  const qsizetype keepStart = ExactIndex(exact, prefix);
  const qsizetype keepEnd = ExactIndex(exact, before.size() - suffix);
  return Join(Join(exact.left(keepStart), now.mid(prefix, now.size() - suffix - prefix)), exact.mid(keepEnd));
}

void Set(QPlainTextEdit* area, const QString& text) { SetArea(area, text); }

void Set(QPlainTextEdit* area, const QString& text, std::unique_ptr<QTextDocument> document) {
  if (Keep(area, text)) PlainAreaDocument::Take(area, std::move(document));
}

void SetLimit(QPlainTextEdit* area, Limit limit) {
  if (!Limits().contains(area)) QObject::connect(area, &QObject::destroyed, [area] { Limits().remove(area); });
  Limits().insert(area, std::move(limit));
}

void SetInsertTaker(QPlainTextEdit* area, InsertTaker take) {
  if (!InsertTakers().contains(area))
    QObject::connect(area, &QObject::destroyed, [area] { InsertTakers().remove(area); });
  InsertTakers().insert(area, std::move(take));
}

bool Refuses(const QPlainTextEdit* area, const QString& text) { return Refused(area, text); }
QString Get(const QPlainTextEdit* area) { return Current(area); }

void Set(QTextEdit* area, const QString& text) { SetArea(area, text); }
QString Get(const QTextEdit* area) { return Current(area); }

void Set(QLineEdit* field, const QString& text) { field->setText(text); }
QString Get(const QLineEdit* field) { return field->text(); }

void Paste(QPlainTextEdit* area) { PasteInto(area); }
void Paste(QTextEdit* area) { PasteInto(area); }
void Copy(QPlainTextEdit* area) { CopyFrom(area, false); }
void Copy(QTextEdit* area) { CopyFrom(area, false); }
void Cut(QPlainTextEdit* area) { CopyFrom(area, true); }
void Cut(QTextEdit* area) { CopyFrom(area, true); }

}  // namespace ExactText
