/*
 * Loads a text into an editor, either at once or by way of a worker. Start locks the editor and
 * hands the work to mWork, whose result callback unlocks it through Finish and then calls apply.
 * Cancel drops the work and unlocks likewise.
 */
#include "app/widgets/PlainEditorLoad.h"

#include "editor/control/Editor.h"
#include "editor/model/PreparedText.h"
#include "platform/LatestWork.h"

PlainEditorLoad::PlainEditorLoad(DerizeVizo::Editor* editor)
    : QObject(editor), mEditor(editor), mWork(new LatestWork(this)) {}

void PlainEditorLoad::Start(const QString& text, std::function<void(DerizeVizo::PreparedText& ready)> apply) {
  // A Start during a pending load must not read the state again: it would save the lock itself as
  // the state to restore.
  if (!mPending) {
    mWasReadOnly = mEditor->ReadOnly();
    mEditor->SetReadOnly(true);
    mPending = true;
  }
  mText = text;
  mWork->Run([text, tabWidth = mEditor->TabWidth()] { return DerizeVizo::PreparedText(text, tabWidth); },
             [this, apply = std::move(apply)](DerizeVizo::PreparedText& ready) {
               Finish();
               apply(ready);
             });
}

void PlainEditorLoad::Put(const QString& text, qsizetype backgroundFrom, bool& setting) {
  // Holds `setting` by reference, also in the copy given to Start, so that bool must outlive a
  // pending load.
  const auto take = [this, &setting](auto&& what) {
    setting = true;
    mEditor->SetText(std::forward<decltype(what)>(what));
    setting = false;
  };
  if (text.size() >= backgroundFrom) {
    Start(text, [take](DerizeVizo::PreparedText& ready) { take(std::move(ready)); });
    return;
  }
  Cancel();
  take(text);
}

void PlainEditorLoad::Cancel() {
  mWork->Cancel();
  if (mPending) Finish();
}

void PlainEditorLoad::Finish() {
  mPending = false;
  mText = QString();
  mEditor->SetReadOnly(mWasReadOnly);
}
