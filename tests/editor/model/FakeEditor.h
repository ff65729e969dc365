/*
 * Plays the editor that model code calls back into, with a real text buffer and line table and the
 * rest held in plain public fields that tests set or read. Edits go to the buffer first and then
 * to the line table, which is built over that same buffer. The free functions load definitions
 * from the resource folder for an editor given by the caller.
 */
#pragma once

// A stand-in for the editor control: enough of the editor contract for the
// model's tests and benchmarks (styles by name, a text colour, a line table
// over a buffer, visible lines, invalidated lines, definition extensions).

#include "editor/model/DataRange.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/IEditor.h"
#include "editor/model/LineManager.h"
#include "editor/model/TokenStyle.h"

#include <QFile>

#include <functional>
#include <memory>
#include <vector>

namespace DerizeVizo::Testing {

class FakeEditor : public IEditor {
 public:
  FakeEditor() {
    buffer = std::make_shared<GapBuffer>();
    lines = std::make_shared<LineManager>(buffer, 4);
    styles.Set(QStringLiteral("*default"), defaultStyle);
  }

  // A style whose text colour tells the tests which name it was found under.
  void AddStyle(const QString& name, Color color, bool bold = false) {
    styles.Set(name, std::make_shared<TokenStyle>(color, bold, false, false, 0, false));
  }

  // The line table is told just the length and was given the buffer at construction, so the buffer
  // has to hold the new text first.
  void SetText(const QString& text) {
    buffer->SetText(text);
    lines->SetText(buffer->Length());
  }

  qint64 CaretPos() const override { return caret; }
  void SetCaretPos(qint64 offset) override { caret = offset; }
  bool EnableDefinitionExtensions() const override { return extensions; }
  void SetEnableDefinitionExtensions(bool value) override { extensions = value; }
  bool EnableLineFolding() const override { return folding; }
  void SetEnableLineFolding(bool value) override { folding = value; }
  bool IndentVisually() const override { return indentVisually; }
  void SetIndentVisually(bool value) override { indentVisually = value; }
  void Insert(qint64 offset, const QString& text) override {
    PrivateReplace(offset, 0, text, true, -1, false, false, true);
  }
  // Kept in the order of the calls, repeats included; the list grows until a test clears it.
  void InvalidateLine(qint64 line) override { invalidated.push_back(line); }
  qint64 MaxVisibleLines() override { return maxVisible; }
  std::shared_ptr<LineManager> PrivateLines() override { return lines; }
  // Removing or replacing text updates the buffer and the lines but not the caret, so a test that
  // depends on the caret has to move it itself.
  void PrivateRemove(qint64 offset, qint64 length, bool) override {
    buffer->Remove(offset, length);
    lines->Remove(offset, length);
  }
  void PrivateReplace(qint64 offset, qint64 length, const QString& text, bool, qint64, bool, bool, bool) override {
    buffer->Replace(offset, length, text);
    lines->Replace(offset, length, text, true);
  }
  // Calling an empty std::function would throw, so an unset callback is answered like an unknown
  // extension.
  std::shared_ptr<HighlightDefinition> RaiseRequestDefinitionExtension(const QString& name) override {
    return requestExtension ? requestExtension(name) : nullptr;
  }
  void RedrawCaret() override {}
  // Caret and selection start share one field here, so setting either moves both.
  qint64 SelectionStart() const override { return caret; }
  void SetSelectionStart(qint64 offset) override { caret = offset; }
  // The name wins over the fallback, and the default style closes the chain, so unknown names get
  // a style too. The count goes up before the search, found or not, which lets a test see whether
  // styles were asked for again.
  std::shared_ptr<TokenStyle> StyleForToken(const QString& tokenName, const QString& fallbackName) override {
    ++styleLookups;
    if (auto s = styles.Lookup(tokenName)) return s;
    if (auto s = styles.Lookup(fallbackName)) return s;
    return defaultStyle;
  }
  // The table's own version (defaultStyle is set once, at construction).
  quint64 TokenStylesVersion() const override { return styles.Version(); }
  // Kept at hand, as an editor keeps its text colour: asked for every line.
  Color TextColor() const override { return defaultStyle->TextColor; }
  void SetTextColor(Color color) override { defaultStyle->TextColor = color; }
  qint64 TextLength() const override { return buffer->Length(); }
  std::shared_ptr<DataRange> VisibleLineRange() override { return visible; }
  void SetVisibleLineRange(const std::shared_ptr<DataRange>& range) override { visible = range; }

  // `lines` is built over this buffer, so assigning another one here alone would leave the text
  // and the line table apart.
  std::shared_ptr<GapBuffer> buffer;
  std::shared_ptr<LineManager> lines;
  std::shared_ptr<TokenStyle> defaultStyle = std::make_shared<TokenStyle>(0x00010101, false, false, false, 0, false);
  TokenStyleTable styles;
  std::shared_ptr<DataRange> visible = std::make_shared<DataRange>(0, 0);
  qint64 maxVisible = 1;
  qint64 caret = 0;
  bool extensions = true;
  bool folding = false;
  bool indentVisually = true;
  std::vector<qint64> invalidated;
  int styleLookups = 0;
  std::function<std::shared_ptr<HighlightDefinition>(const QString&)> requestExtension;
};

// A file that cannot be opened gives an empty string. LoadBuiltIn passes it on, and the loader
// then refuses it for its lack of an `engineVersion` key.
inline QString ReadResourceText(const QString& relative) {
  QFile f(QStringLiteral(MOSSGLINT_RESOURCES "/") + relative);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

// The built-in definition of a language name, as the code editor set-up maps them.
inline std::shared_ptr<HighlightDefinition> LoadBuiltIn(IEditor* editor, const QString& language) {
  static const std::pair<const char*, const char*> files[] = {
      {"json", "json"}, {"markdown", "markdown"}, {"html", "html"}, {"javascript", "javascript"},
      {"xml", "xml"},   {"php", "php"},           {"java", "java"}, {"c", "c"},
      {"sql", "sql"}};
  for (const auto& [name, file] : files) {
    if (language.compare(QLatin1String(name), Qt::CaseInsensitive) != 0) continue;
    auto d = HighlightDefinition::Create(editor);
    d->LoadFromTOML(ReadResourceText(QStringLiteral("definitions/") + QLatin1String(file) + QStringLiteral(".toml")));
    return d;
  }
  // A language outside the table gives null, so a caller with a name of its own has to test the
  // result before using it.
  return nullptr;
}

}  // namespace DerizeVizo::Testing
