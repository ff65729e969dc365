#pragma once

#include <QObject>
#include <QString>

#include <functional>

class LatestWork;

namespace DerizeVizo {
class Editor;
class PreparedText;
}  // namespace DerizeVizo

// A big text put into an editor without holding up the window: its
// characters and a million line records are made on a worker thread, and the
// editor takes them in as a swap. Until then the editor keeps showing what it
// held and is read-only, so that nothing typed lands in a text about to be
// replaced.
//
// Contract:
// - The newest Start or Cancel wins: an older text still being made is never
//   put into the editor.
// - `apply` runs on the user-interface thread once the text is ready, and
//   must hand it to the editor (editor->SetText(std::move(ready))); the
//   editor's own read-only state is back before it runs.
// - While Pending, PendingText() is the text on its way in.
class PlainEditorLoad : public QObject {
 public:
  // Owned by (and loading into) `editor`.
  explicit PlainEditorLoad(DerizeVizo::Editor* editor);

  void Start(const QString& text, std::function<void(DerizeVizo::PreparedText& ready)> apply);
  void Cancel();
  // Puts `text` into the editor: through Start when it holds
  // `backgroundFrom` units or more, else at once (after a Cancel), with
  // `setting` true while the editor takes it, so that the view's change
  // handler tells the change from typing.
  void Put(const QString& text, qsizetype backgroundFrom, bool& setting);
  bool Pending() const { return mPending; }
  const QString& PendingText() const { return mText; }

 private:
  void Finish();

  DerizeVizo::Editor* mEditor;
  LatestWork* mWork;
  QString mText;
  bool mPending = false;
  bool mWasReadOnly = false;
};
