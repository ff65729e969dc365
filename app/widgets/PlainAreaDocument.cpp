#include "app/widgets/PlainAreaDocument.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QThread>

namespace PlainAreaDocument {

Settings SettingsOf(const QPlainTextEdit* area) {
  const QTextDocument* document = area->document();
  return {document->defaultFont(), document->documentMargin(), document->isUndoRedoEnabled(),
          document->maximumBlockCount()};
}

namespace {

// A document holding `text` as setPlainText leaves it: no undo step for
// the text itself, the undo switch still off.
std::unique_ptr<QTextDocument> Begin(const QString& text, const Settings& settings) {
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(settings.font);
  document->setDocumentMargin(settings.margin);
  document->setMaximumBlockCount(settings.maximumBlockCount);
  // The layout a plain text area needs, made before the text goes in: it
  // records each block's one line as the blocks are made.
  document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
  document->setUndoRedoEnabled(false);
  document->setPlainText(text);
  return document;
}

void Finish(QTextDocument& document, QThread* owner) {
  // The area lays out every block again as it takes the document: each
  // block's layout object is made here rather than then.
  for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) block.layout();
  document.moveToThread(owner);
}

}  // namespace

std::unique_ptr<QTextDocument> Make(const QString& text, const Settings& settings, QThread* owner) {
  std::unique_ptr<QTextDocument> document = Begin(text, settings);
  document->setUndoRedoEnabled(settings.undo);
  document->setModified(false);
  Finish(*document, owner);
  return document;
}

Pasted MakePasted(const QString& shown, int start, int end, const QString& pasted, const Settings& settings,
                  QThread* owner) {
  Pasted made{Begin(shown, settings), 0};
  made.document->setUndoRedoEnabled(settings.undo);
  made.document->setModified(false);
  QTextCursor cursor(made.document.get());
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.insertText(pasted);
  made.caret = cursor.position();
  Finish(*made.document, owner);
  return made;
}

void Take(QPlainTextEdit* area, std::unique_ptr<QTextDocument> document) {
  // Extra selections hold cursors into the document that goes: they go
  // first, while it is still there to repaint them from.
  area->setExtraSelections({});
  const int cursorWidth = area->cursorWidth();
  QTextDocument* taken = document.release();
  // The area's text control owns its documents (it deletes the one before
  // as it takes this one).
  taken->setParent(area->document()->parent());
  area->setDocument(taken);
  area->setCursorWidth(cursorWidth);
}

}  // namespace PlainAreaDocument
