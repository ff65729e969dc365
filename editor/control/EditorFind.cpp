// Finding text from a place, forwards, with or without letter case and
// wrapping around.
#include "editor/control/Editor.h"

#include "base/CodePoints.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"

#include <QStringView>

#include <algorithm>

namespace DerizeVizo {

// ---- Find ----

qint64 Editor::Find(const QString& text, bool ignoreCase, bool wrap, bool redraw, qint64 start, bool select) {
  if (text.isEmpty()) return -1;
  if (start < 0) start = mSelectionStart + mSelectionLength;
  const qint64 length = TextLength();
  start = std::clamp<qint64>(start, 0, length);
  // Search from the start position only; the text is literal, so plain
  // string search matches exactly what an escaped pattern would.
  const QString tail = TextStorage()->GetText(start, length - start);
  const qsizetype at = tail.indexOf(text, 0, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
  if (at < 0) {
    if (!wrap) return -1;
    Beep();
    return Find(text, ignoreCase, false, redraw, 0, true);
  }
  const qint64 position = start + CodePoints::Count(QStringView(tail).first(std::clamp<qsizetype>(at, 0, tail.size())));
  const qint64 matchLength = CodePoints::Count(tail.mid(at, text.size()));
  const qint64 lineIndex = Lines()->GetLineNumberForOffset(position, 0);
  if (TextLinePtr line = Lines()->GetLine(lineIndex); line && !line->Visible) Lines()->RevealLine(lineIndex);
  if (select) {
    ChangeSelection(position, matchLength, false);
    if (redraw) Redraw(false);
    return mSelectionStart;
  }
  if (redraw) Redraw(false);
  return position;
}

}  // namespace DerizeVizo
