#pragma once

// The one place where a tool view's code editor is configured: font,
// gutter and folding, undo for editable editors, a built-in language by
// name, and the built-in light or dark theme after the desktop's
// appearance. Every editor set up here is re-themed when the appearance
// switches, keeping its text, undo history, caret, selection and folds.

#include <QString>

#include <memory>

namespace DerizeVizo {
class Editor;
class HighlightDefinition;
}  // namespace DerizeVizo

namespace CodeEditors {

// language: a built-in name ("json", "markdown", "html", "javascript", "xml",
// "php", "java", "c", "sql"; letter case ignored); any other name is plain text.
void Setup(DerizeVizo::Editor* editor, const QString& language, const QString& fontName, float fontSize, bool editable,
           bool gutter);
void SetLanguage(DerizeVizo::Editor* editor, const QString& language);
// A new definition owned by the editor for a built-in language; null for any
// other name. Also the answer to an editor's request for an embedded language.
std::shared_ptr<DerizeVizo::HighlightDefinition> NewDefinition(DerizeVizo::Editor* editor, const QString& language);
void ApplyTheme(DerizeVizo::Editor* editor);

// The editor's text as the document it stands for (LineEnds::EditorDocument):
// typed line ends become LF, line ends that came with the text stay. Views
// read their editors through this, never through Editor::Text directly.
QString DocumentText(const DerizeVizo::Editor* editor);

// The built-in texts, as compiled into the program.
QString DefinitionText(const QString& language);
QString PlainTextDefinitionText();
QString ThemeText(bool dark);

}  // namespace CodeEditors
