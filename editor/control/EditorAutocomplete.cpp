// Completion of the word at the caret. The editor knows no words itself: it
// asks its host (AutocompleteOptionsForPrefix) and either draws the rest of
// the completion after the caret at the end of a line, or opens the
// suggestion list.

#include "base/CodePoints.h"
#include "editor/control/AutocompleteOptions.h"
#include "editor/control/AutocompletePopup.h"
#include "editor/control/Editor.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"
#include "editor/model/StringHelpers.h"
#include "editor/model/TextLine.h"
#include "editor/model/TextSegment.h"

#include <algorithm>

namespace DerizeVizo {

// Turns the word at the caret into completions and applies the chosen one. The fetch asks the host
// about that word and stores the answer in mCurrentAutocompleteOptions, which is left empty when
// there is nothing to offer. AutocompleteEOL derives the trailing text from it, and
// ShowAutocompletion either accepts that text or fetches again and places the popup.
// AutocompleteOptionSelected then edits the text, relying on the component stored by the last
// fetch.
bool Editor::FetchAutocompleteOptions() {
  mCurrentAutocompleteOptions.reset();
  const auto word = CurrentWord();
  if (word->Length() == 0) return false;
  if (mCaretPos == word->Offset()) return false;
  const QString prefix = TextStorage()->GetText(word->Offset(), word->Length());
  if (prefix == QLatin1String(".")) return false;
  if (Events.AutocompleteOptionsForPrefix) mCurrentAutocompleteOptions = Events.AutocompleteOptionsForPrefix(prefix);
  if (!mCurrentAutocompleteOptions) return false;
  if (mCurrentAutocompleteOptions->Options.isEmpty()) {
    mCurrentAutocompleteOptions.reset();
    return false;
  }
  mCurrentAutocompleteOptions->Prefix = prefix;
  // Only the part after the last dot is being completed: "db.na" gives "na", and "db." gives an
  // empty component.
  mCurrentAutocompleteOptions->CurrentPathComponent = prefix.split(QLatin1Char('.')).last();
  return true;
}

void Editor::AutocompleteEOL() {
  FetchAutocompleteOptions();
  const auto options = mCurrentAutocompleteOptions;
  if (!options) return;
  const QString& comp = options->CurrentPathComponent;
  if (options->Options.size() >= 2) {
    const QString& lcp = options->LongestCommonPrefix;
    OptionForTrailingSuggestion = lcp;
    // A common prefix shorter than the typed component adds nothing.
    const qint64 take = std::max<qint64>(0, CodePoints::Count(lcp) - CodePoints::Count(comp));
    // With lcp "select" and comp "sel", take is 3 and the suggestion is "ect" plus the ellipsis.
    // When take is 0 just the ellipsis is left, which ShowAutocompletion does not accept as a
    // completion.
    TrailingSuggestion = CodePoints::Mid(lcp, CodePoints::Count(lcp) - take) + QChar(0x2026);
  } else {
    const QString& option = options->Options.first();
    if (QString::compare(Text(), option, Qt::CaseInsensitive) == 0) return;
    OptionForTrailingSuggestion = option;
    TrailingSuggestion = CodePoints::Mid(option, LongestCommonPrefixIndex(option, comp));
  }
  double x = 0, y = 0;
  XYAtCharPos(mCaretPos, mCaretLineIndex, x, y);
  AutocompleteSuggestionInsertionX = x;
}

void Editor::ShowAutocompletion() {
  if (CurrentWord()->Length() == 0) return;
  if (!TrailingSuggestion.isEmpty() && TrailingSuggestion != QString(QChar(0x2026))) {
    AutocompleteOptionSelected(OptionForTrailingSuggestion);
    return;
  }
  FetchAutocompleteOptions();
  if (!mCurrentAutocompleteOptions || mCurrentAutocompleteOptions->Options.isEmpty()) return;
  double xd = 0, yd = 0;
  XYAtCharPos(mCaretPos, mCaretLineIndex, xd, yd);
  // Positions are handed on in the coordinates of the editor's window.
  const QPoint origin = viewport()->mapTo(window(), QPoint(0, 0));
  const qint64 top = origin.y();
  qint64 x = static_cast<qint64>(xd) + origin.x();
  qint64 y = static_cast<qint64>(yd);
  const qint64 below = window()->height() - top - y;
  const qint64 above = top + y;
  const qint64 h = AutocompletePopup::kRowHeight;
  const qint64 n = mCurrentAutocompleteOptions->Options.size();
  const qint64 r = n == 1 ? 1 : 2;
  // The list goes above the caret when there is more room there and too little below for r rows.
  // With 20-pixel rows, a 600-pixel window, top 50 and y 530, below is 20 and above is 580; five
  // options then start at 580 - 100 = 480.
  if (below < above && below < h * r) {
    y = top + y - h * n;
  } else {
    y = top + y;
  }
  if (Events.ShouldDisplaySuggestionWindowAtPos) {
    // The host works on copies, so the computed position stands unless it returns true.
    qint64 hx = x, hy = y;
    if (Events.ShouldDisplaySuggestionWindowAtPos(hx, hy)) {
      x = hx;
      y = hy;
    }
  }
  if (MyAutocompletePopup) MyAutocompletePopup->Show(static_cast<int>(x), static_cast<int>(y));
}

void Editor::AutocompleteOptionSelected(const QString& text) {
  if (!text.isEmpty()) {
    if (mSelectionLength > 0) {
      SetSelectionText(text);
    } else if (mCurrentAutocompleteOptions) {
      const QString& comp = mCurrentAutocompleteOptions->CurrentPathComponent;
      if (AutocompleteAppliesStandardCase) {
        // Replace the typed part of the component before the caret, never
        // more than the word holds before the caret and never before 0.
        const auto word = CurrentWord();
        const qint64 typed = std::max<qint64>(0, mCaretPos - word->Offset());
        // For "db.na" at offset 10 with the caret at 15, typed is 5 and the component has 2
        // characters, so c is 2 and "db." stays untouched.
        const qint64 c = std::min({CodePoints::Count(comp), typed, mCaretPos});
        PrivateReplace(mCaretPos - c, c, text, true, -1, false, false, true);
      } else {
        // Here the typed letters keep their case, since just the rest of the option is inserted.
        SetSelectionText(CodePoints::Mid(text, LongestCommonPrefixIndex(text, comp)));
      }
    }
  }
  if (AutoIndentNewLines && !mIndentVisually) {
    TextLinePtr line = Lines()->GetLine(mCaretLineIndex);
    // The inserted text may have turned this into a block end, whose indentation then has to be
    // worked out again.
    if (line && line->IsBlockEnd()) {
      std::optional<QString> state;
      if (PrivateIndentLine(mCaretLineIndex, false, state)) InvalidateLine(mCaretLineIndex);
    }
  }
  setFocus(Qt::OtherFocusReason);
  Redraw(false);
}

// The fetched options and the trailing suggestion are kept on cancel.
void Editor::AutocompleteCancelled(bool refocus) {
  if (refocus) setFocus(Qt::OtherFocusReason);
}

}  // namespace DerizeVizo
