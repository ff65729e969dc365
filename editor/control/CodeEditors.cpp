/*
 * Configures code editors and keeps their theme in step with the desktop's appearance. Setup
 * applies the fixed settings, then the language and theme, and enters the editor in a module-wide
 * list of weak pointers. The first Setup also connects to the appearance notifier; on a real
 * switch CheckAppearance walks that list and calls ApplyTheme on the editors still alive.
 * Definitions and themes are read from compiled-in resources, and a language without a definition
 * falls back to plain text.
 */
#include "editor/control/CodeEditors.h"

#include "base/LineEnds.h"
#include "platform/Guarded.h"
#include "platform/Appearance.h"
#include "editor/control/Editor.h"
#include "editor/model/Appearance.h"
#include "editor/model/EditorTheme.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/undo/UndoManager.h"

#include <QFile>
#include <QObject>
#include <QPointer>

#include <cmath>
#include <vector>

namespace CodeEditors {

namespace {

using DerizeVizo::Editor;

const char* const kLanguages[] = {"json", "markdown", "html", "javascript", "xml", "php", "java", "c", "sql"};

struct State {
  std::vector<QPointer<Editor>> editors;
  bool watching = false;
  bool wasDark = false;
};

State& Module() {
  static State state;
  return state;
}

QString ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

void CheckAppearance() {
  State& state = Module();
  const bool dark = ::Appearance::IsDark();
  if (dark == state.wasDark) return;
  state.wasDark = dark;
  // Walked from the back so that erasing an entry moves only entries already visited. Editors that
  // no longer exist are dropped here, at a switch, and not when they die.
  for (auto i = static_cast<std::ptrdiff_t>(state.editors.size()) - 1; i >= 0; --i) {
    Editor* editor = state.editors[static_cast<std::size_t>(i)].data();
    if (editor) {
      ApplyTheme(editor);
    } else {
      state.editors.erase(state.editors.begin() + i);
    }
  }
}

void WatchAppearance() {
  State& state = Module();
  if (state.watching) return;
  // One connection serves all editors. The appearance noted here is what the next check compares
  // with, so a signal without a real switch changes nothing.
  state.watching = true;
  state.wasDark = ::Appearance::IsDark();
  Guarded::Connect(::Appearance::Changes(), &::Appearance::Notifier::Changed, ::Appearance::Changes(),
                   [] { CheckAppearance(); });
}

}  // namespace

QString DefinitionText(const QString& language) {
  for (const char* name : kLanguages) {
    // The path is built from the table's spelling, not the caller's: "JSON" and "json" both read
    // json.toml.
    if (QString::compare(language, QLatin1String(name), Qt::CaseInsensitive) == 0)
      return ReadResource(QStringLiteral(":/editor/definitions/%1.toml").arg(QLatin1String(name)));
  }
  return QString();
}

QString PlainTextDefinitionText() {
  return QStringLiteral(
      "name = \"Plain Text\"\n"
      "engineVersion = \"2.0.0\"\n"
      "definitionVersion = \"1.0.0\"\n"
      "[contexts]\n"
      "caseSensitive = false\n"
      "[contexts.nothing]\n"
      "regex = '\\\\x00'\n");
}

QString ThemeText(bool dark) {
  return ReadResource(dark ? QStringLiteral(":/editor/themes/nova-dark.toml")
                           : QStringLiteral(":/editor/themes/nova-light.toml"));
}

std::shared_ptr<DerizeVizo::HighlightDefinition> NewDefinition(Editor* editor, const QString& language) {
  const QString text = DefinitionText(language);
  // Also taken when the resource cannot be opened, since ReadResource then gives an empty string;
  // SetLanguage falls back to plain text in both cases.
  if (text.isEmpty()) return nullptr;
  auto definition = DerizeVizo::HighlightDefinition::Create(editor);
  definition->LoadFromTOML(text);
  return definition;
}

void SetLanguage(Editor* editor, const QString& language) {
  auto definition = NewDefinition(editor, language);
  if (!definition) {
    definition = DerizeVizo::HighlightDefinition::Create(editor);
    definition->LoadFromTOML(PlainTextDefinitionText());
  }
  editor->SetSyntaxDefinition(definition);
}

void ApplyTheme(Editor* editor) {
  const auto theme = DerizeVizo::EditorTheme::FromTOML(ThemeText(::Appearance::IsDark()));
  editor->LoadTheme(*theme);
  // Grey at transparency 90 (alpha 165 of 255): the built-in themes carry
  // no border colour.
  editor->SetBorderColor((90u << 24) | DerizeVizo::RGB(128, 128, 128));
}

QString DocumentText(const Editor* editor) { return LineEnds::EditorDocument(editor->Text()); }

void Setup(Editor* editor, const QString& language, const QString& fontName, float fontSize, bool editable,
           bool gutter) {
  WatchAppearance();
  editor->SetReadOnly(false);
  editor->SetFontName(fontName);
  // Sizes are cut to whole numbers: 12.5 gives 12 for the text, and 10.5 cut to 10 for the line
  // numbers.
  editor->SetFontSize(static_cast<qint64>(std::trunc(fontSize)));
  editor->SetLineNumbersFontName(fontName);
  editor->SetLineNumbersFontSize(static_cast<qint64>(std::trunc(static_cast<double>(fontSize) - 2.0)));
  editor->SetDisplayGutter(gutter);
  editor->SetEnableLineFolding(gutter);
  editor->EnableAutocomplete = false;
  editor->AutoCloseBrackets = false;
  editor->SetKeepTextIndented(false);
  editor->AutoIndentNewLines = editable;
  if (editable) editor->UndoManager = std::make_shared<UndoDeck::UndoManager>();
  editor->SetHasTopBorder(true);
  editor->SetHasLeftBorder(true);
  editor->SetHasRightBorder(true);
  editor->SetHasBottomBorder(true);
  SetLanguage(editor, language);
  ApplyTheme(editor);
  editor->SetReadOnly(!editable);
  // Added without looking for an earlier entry, so Setup is meant to run once for an editor; a
  // second run would have it themed twice at each switch.
  Module().editors.emplace_back(editor);
}

}  // namespace CodeEditors
