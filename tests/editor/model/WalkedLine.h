#pragma once

// The first line of a fake editor, highlighted by a definition read from
// TOML, in one walk or in parts, and edited in place: what the long-line tests
// compare a walk in parts against.

#include "editor/model/HighlightDefinition.h"
#include "editor/model/TextLine.h"
#include "editor/model/TokenStyle.h"
#include "tests/editor/model/FakeEditor.h"

#include <memory>

namespace DerizeVizo::Testing {

// An edit of the line: `removed` characters at `at` replaced by `inserted`.
struct LineEdit {
  qint64 at, removed;
  QString inserted;
};

struct WalkedLine {
  static constexpr Color kTextColor = 0x00202020;

  FakeEditor editor;
  HighlightDefinitionPtr definition;
  TextLinePtr line;
  int parts = 0;  // how many calls the last walk took

  WalkedLine(const QString& toml, const QString& text) {
    editor.AddStyle(QStringLiteral("comment"), 0x00AA0000u);
    editor.AddStyle(QStringLiteral("keyword"), 0x000000AAu);
    editor.AddStyle(QStringLiteral("number"), 0x0000AAAAu);
    editor.AddStyle(QStringLiteral("type"), 0x00AA00AAu);
    // Bold and a background, so that a style is more than its colour.
    editor.styles.Set(QStringLiteral("string"),
                      std::make_shared<TokenStyle>(0x0000AA00u, true, true, false, 0x00EEEEEEu, true));
    editor.styles.Set(QStringLiteral("placeholder"),
                      std::make_shared<TokenStyle>(0x000000AAu, false, false, true, 0x00DDDDFFu, true));
    definition = HighlightDefinition::Create(&editor);
    definition->LoadFromTOML(toml);
    editor.SetText(text);
    line = editor.lines->GetLine(0);
  }

  // The whole line in one call (`steps` 0), or in parts of `steps` steps each.
  void Highlight(qint64 steps) {
    parts = 0;
    if (steps == 0) {
      line->Highlight(definition.get(), *editor.buffer, nullptr, kTextColor, true);
      parts = 1;
      return;
    }
    WalkBudget budget;
    budget.steps = steps;
    do {
      line->Highlight(definition.get(), *editor.buffer, nullptr, kTextColor, true, &budget);
      ++parts;
    } while (line->HighlightUnfinished() && parts < 1000000);
  }

  // Replaces `removed` characters at `at`; the line's length follows the
  // buffer's, which counts a character beyond the BMP as the buffer does.
  void Edit(qint64 at, qint64 removed, const QString& inserted) {
    const qint64 oldLength = line->Length();
    editor.buffer->Replace(at, removed, inserted);
    const qint64 added = editor.buffer->Length() - (oldLength - removed);
    line->SetLength(oldLength - removed + added);
    line->InvalidateWordsForEdit(oldLength, at, removed, added);
  }

  void Edit(const LineEdit& edit) { Edit(edit.at, edit.removed, edit.inserted); }

  QString Text() const { return editor.buffer->GetText(0, editor.buffer->Length()); }
};

}  // namespace DerizeVizo::Testing
