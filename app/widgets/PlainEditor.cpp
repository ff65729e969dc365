#include "app/widgets/PlainEditor.h"

#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "editor/model/EditorTheme.h"
#include "editor/undo/UndoManager.h"
#include "platform/Appearance.h"
#include "platform/Guarded.h"

#include <QEvent>
#include <QPalette>

namespace PlainEditor {
namespace {

// The palette's own colours for a field to write in, as every text field
// of the desktop shows them. The selection's fill follows from them (the
// editor blends the highlight until the text reads on it).
void UsePalette(DerizeVizo::Editor* editor) {
  const QPalette& palette = editor->palette();
  const DerizeVizo::Color text = DerizeVizo::FromQColor(palette.color(QPalette::Text).toRgb());
  editor->SetBackColor(DerizeVizo::FromQColor(palette.color(QPalette::Base).toRgb()));
  editor->SetTextColor(text);
  editor->SetCaretColor(text);
}

// The light or dark theme after the appearance (for the colours the palette
// has no word for, such as drawn control characters), then the palette's.
void UseTheme(DerizeVizo::Editor* editor) {
  editor->LoadTheme(*DerizeVizo::EditorTheme::FromTOML(CodeEditors::ThemeText(Appearance::IsDark())));
  editor->SetBorderColor((90u << 24) | DerizeVizo::RGB(128, 128, 128));
  UsePalette(editor);
}

// Keeps an area in step with the palette (a new desktop palette reaches
// every widget as a palette change) and the theme with the appearance.
class PaletteFollower : public QObject {
 public:
  explicit PaletteFollower(DerizeVizo::Editor* editor) : QObject(editor), mEditor(editor) {
    Guarded::Connect(Appearance::Changes(), &Appearance::Notifier::Changed, this, [this] { UseTheme(mEditor); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == mEditor && event->type() == QEvent::PaletteChange) UsePalette(mEditor);
    return false;
  }

 private:
  DerizeVizo::Editor* mEditor;
};

}  // namespace

DerizeVizo::Editor* Make(const QString& name, const Options& options, QWidget* parent) {
  auto* editor = new DerizeVizo::Editor(parent);
  editor->setObjectName(name);
  editor->SetDisplayGutter(false);
  editor->SetEnableLineFolding(false);
  editor->EnableAutocomplete = false;
  editor->AutoCloseBrackets = false;
  editor->AutoIndentNewLines = false;
  editor->HighlightMatchingBrackets = false;
  editor->SetKeepTextIndented(false);
  editor->KeepInsertedLineEnds = true;
  // What a tool hashes, compares or encodes is what the user gave it: NUL
  // stays NUL and U+0001 stays U+0001 on every way in and out.
  editor->HoldsNulAsU0001 = false;
  if (!options.readOnly) editor->UndoManager = std::make_shared<UndoDeck::UndoManager>();
  editor->SetHasTopBorder(true);
  editor->SetHasLeftBorder(true);
  editor->SetHasRightBorder(true);
  editor->SetHasBottomBorder(true);
  // No syntax definition: plain text has nothing to highlight, so a loaded
  // text is never swept line by line in the background; a row gets its
  // plain words when it is painted (a long line is drawn as far as it shows).
  editor->SetSyntaxDefinition(nullptr);
  UseTheme(editor);
  editor->installEventFilter(new PaletteFollower(editor));
  editor->ActsAsTextArea = true;
  editor->TabMovesFocus = options.tabChangesFocus;
  editor->ReadOnlyKeepsTab = options.readOnlyKeepsTab;
  editor->HidesSelectionWithoutFocus = options.hideSelectionWithoutFocus;
  // The margin a text area keeps: the text stands off the left border, and
  // scrolled to its end the longest line keeps the same margin (the left
  // one is not in the scroll width) with the caret beside its last glyph.
  editor->SetLeftMarginOffset(kInnerMargin);
  editor->RightScrollMargin = 2 * kInnerMargin + 1;
  editor->SetThickInsertionPoint(false);
  // An area without a horizontal bar wraps its lines at its width; any
  // other keeps each line on one row and scrolls sideways to it.
  editor->setHorizontalScrollBarPolicy(options.horizontal);
  editor->SetWrapLines(options.horizontal == Qt::ScrollBarAlwaysOff);
  editor->setVerticalScrollBarPolicy(options.vertical);
  editor->SetReadOnly(options.readOnly);
  return editor;
}

void SetFont(DerizeVizo::Editor* editor, const QString& fontName, int pixelSize) {
  editor->SetFontName(fontName);
  editor->SetFontSize(pixelSize);
}

}  // namespace PlainEditor
