#pragma once

// A big text's document for a QPlainTextEdit, made on a worker thread: a
// text area builds its blocks for every line before it shows any, and for a
// few million characters that holds the window for most of a second. Made
// away from it, the document is taken in with a swap.
//
// Contract:
// - Make runs on any thread and touches no widget; it needs the area's
//   document settings (SettingsOf, read on the area's thread) and the thread
//   the document is for, to which it hands the document over before it
//   returns.
// - Take runs on the area's thread: the area then holds `document` as if
//   setPlainText had given it the text (no undo history, caret at the start,
//   the area's font, margin and undo switch kept), and signals textChanged.
//   The area's document before goes with it, and so do its extra selections.
//
//   auto document = PlainAreaDocument::Make(text, settings, uiThread);   // on a worker
//   PlainAreaDocument::Take(area, std::move(document));                 // on the UI thread
//
// A paste taken so keeps the area's undo switch: with it on, the paste is
// the one step the document's history holds.

#include <QFont>
#include <QString>
#include <QTextDocument>

#include <memory>

class QPlainTextEdit;
class QThread;

namespace PlainAreaDocument {

struct Settings {
  QFont font;
  // The area's document settings a new document must carry over.
  qreal margin = 4;
  bool undo = true;
  int maximumBlockCount = 0;
};

// On the area's thread: what Make needs of the area.
Settings SettingsOf(const QPlainTextEdit* area);

std::unique_ptr<QTextDocument> Make(const QString& text, const Settings& settings, QThread* owner);

// The same for a paste: the document of `shown` (the area's text as it
// shows it) with `pasted` in place of positions [start, end), put in as one
// edit that the area's Undo takes back whole, and where the paste leaves the
// caret (after the pasted text). The history before the paste is not kept.
struct Pasted {
  std::unique_ptr<QTextDocument> document;
  int caret = 0;
};
Pasted MakePasted(const QString& shown, int start, int end, const QString& pasted, const Settings& settings,
                  QThread* owner);

void Take(QPlainTextEdit* area, std::unique_ptr<QTextDocument> document);

}  // namespace PlainAreaDocument
