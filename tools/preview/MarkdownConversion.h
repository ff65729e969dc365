#pragma once

#include "tools/preview/ParseCut.h"

#include <QString>

#include <optional>

// A Markdown text and what it converts to for the preview: the fragment and
// the status of its counts, or the error's message. Converting is pure: the
// view runs it on its worker thread, several conversions may run at once
// (an old one still finishing while a new one starts), and each takes
// everything it reads by value.
struct MarkdownConversion {
  // The change of the input it was made for (the view's input serial).
  quint64 Input = 0;
  // The text is past the view's deferral size: the page shows the notice.
  bool Deferred = false;
  // Html is the text's fragment; false for a deferred text's counts alone.
  bool Whole = true;
  QString Html;
  QString Status;
  std::optional<QString> Error;
  // The cut for an edit from `CutFrom`, the fragment the page held when
  // the conversion started (MarkdownPage::EditCut): finding it walks the
  // whole fragment, which the worker does beside the conversion.
  std::optional<QString> CutFrom;
  std::optional<ParseCut::Cut> Cut;
};

// `text` as the editor holds it; without `whole`, only its counts. `shown`
// is the fragment the page holds, to find the cut from it to the new one.
MarkdownConversion ConvertMarkdown(const QString& text, const std::optional<QString>& shown, bool whole);
