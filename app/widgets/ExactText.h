#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QTextDocument;
class QTextEdit;

// Qt's text areas do not keep text exactly: toPlainText() turns CR LF and CR
// into LF, U+00A0 into a space and U+2028/U+2029 into LF. A view that must
// hand on exactly what it was given (or read, or pasted) sets and reads its
// text areas through these functions: the exact text is kept beside the
// control, and edits the user makes afterwards are merged into it, so the
// untouched parts keep their original characters.
//
// Text that comes in from outside the area (Ctrl+V or Shift+Insert, the
// contextual menu's Paste, the Edit menu's Paste, a drop) keeps its
// characters too, and copying or cutting from the area puts the exact
// characters of the selection on the clipboard. An area is watched for this
// from the first Set or Get on it.
namespace ExactText {

void Set(QPlainTextEdit* area, const QString& text);
// The same with the area's document for `text` made beforehand on another
// thread (PlainAreaDocument::Make): a big text then costs the window a swap.
void Set(QPlainTextEdit* area, const QString& text, std::unique_ptr<QTextDocument> document);
QString Get(const QPlainTextEdit* area);

void Set(QTextEdit* area, const QString& text);
QString Get(const QTextEdit* area);

// Line edits keep their text exactly; these exist so views read every
// control the same way.
void Set(QLineEdit* field, const QString& text);
QString Get(const QLineEdit* field);

// The Edit menu's Paste, Copy and Cut on an area: the area's own command,
// keeping the characters exact when the area is one this helper watches.
void Paste(QPlainTextEdit* area);
void Paste(QTextEdit* area);
void Copy(QPlainTextEdit* area);
void Copy(QTextEdit* area);
void Cut(QPlainTextEdit* area);
void Cut(QTextEdit* area);

// The most text an area takes. A QPlainTextEdit lays out all of its text,
// and a long line in one piece, before it shows any of it: past a few
// million characters, or a few hundred thousand on one line, that holds the
// window for seconds. An area with a limit refuses text past it, however it
// comes (set, pasted, dropped), keeps what it had, and tells `refused` why
// in a sentence.
struct Limit {
  qsizetype characters = 0;      // UTF-16 units in all
  qsizetype lineCharacters = 0;  // UTF-16 units on any one line
  std::function<void(const QString& why)> refused;
};
void SetLimit(QPlainTextEdit* area, Limit limit);
// True when `text` is past the area's limit; the area's `refused` is told.
bool Refuses(const QPlainTextEdit* area, const QString& text);

// An insertion into an area (a paste from the keyboard, the area's menu or
// the Edit menu, or a drop): `text` in place of the shown characters from
// `start` to `end` of `shown` (what the area shows), making `coming` the
// exact text the area is then to hold.
struct Insertion {
  qsizetype start = 0;
  qsizetype end = 0;
  QString text;
  QString shown;
  QString coming;
};
// The area's owner may take an insertion in its own way instead, away from
// the window's thread; `take` returns false to let the area insert it as
// usual. A text past the area's limit is refused before `take` is asked.
using InsertTaker = std::function<bool(const Insertion& insertion)>;
void SetInsertTaker(QPlainTextEdit* area, InsertTaker take);

// What a text area shows for `text` (its toPlainText() after setting it).
QString Shown(const QString& text);

// `exact` with `text` in place of the characters its shown form has from
// `shownStart` to `shownEnd`: what an area holding `exact` holds once `text`
// is pasted over that selection.
QString Replaced(const QString& exact, qsizetype shownStart, qsizetype shownEnd, const QString& text);

// Applies the change from `shownBefore` to `shownNow` to `exact`, whose
// shown form is `shownBefore`. Text outside the changed span keeps its
// exact characters.
QString Merge(const QString& exact, const QString& shownBefore, const QString& shownNow);

}  // namespace ExactText
