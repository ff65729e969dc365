// Token styles by name, with a default style that answers for every name
// the table lacks, and the two conversions between the editor and a colour
// theme. Styles are shared objects: the editor keeps the very objects it is
// given, so a change through TextColor reaches every holder.

#include "editor/control/Editor.h"
#include "editor/model/EditorTheme.h"
#include "editor/model/Exceptions.h"
#include "editor/model/LineManager.h"
#include "editor/model/LinesLock.h"
#include "editor/model/TextLine.h"
#include "editor/model/TokenStyle.h"

namespace DerizeVizo {

namespace {

// Keeps the token styles in a list searched from the front by name, with the default style stored
// as an ordinary entry under a reserved name. Changes to the list raise mTokenStylesVersion.
// Loading a theme reduces the list to the default, puts in the theme's own default and named
// styles, sets the single colours and then has the lines styled anew. Making a theme walks the
// same list and sorts the default entry from the named ones.
const QString kDefaultName = QStringLiteral("*default");

// Case is ignored, so "Comment" and "comment" share one entry.
bool SameName(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

}  // namespace

// A null style is refused before anything changes. A known name keeps its place and spelling in
// the list; only its style is exchanged.
void Editor::AddTokenStyle(const QString& name, const std::shared_ptr<TokenStyle>& style) {
  if (!style) throw NilObjectException(QStringLiteral("Cannot assign a Nil token style."));
  bool replaced = false;
  for (StyleEntry& entry : TokenStyles) {
    if (SameName(entry.name, name)) {
      entry.style = style;
      replaced = true;
      break;
    }
  }
  if (!replaced) TokenStyles.push_back({name, style});
  ++mTokenStylesVersion;
  InvalidateAllLines();
  Redraw(true);
}

void Editor::ClearTokenStyles() {
  // Held across the clear, which could otherwise release the last reference. Without a default the
  // list ends up empty, as SetDefaultTokenStyle ignores null.
  const std::shared_ptr<TokenStyle> kept = DefaultTokenStyle();
  TokenStyles.clear();
  ++mTokenStylesVersion;
  SetDefaultTokenStyle(kept);
}

std::shared_ptr<TokenStyle> Editor::DefaultTokenStyle() const {
  for (const StyleEntry& entry : TokenStyles) {
    if (SameName(entry.name, kDefaultName)) return entry.style;
  }
  return nullptr;
}

// Null is ignored here, where AddTokenStyle throws. Nothing is repainted either; that is left to
// the caller.
void Editor::SetDefaultTokenStyle(const std::shared_ptr<TokenStyle>& style) {
  if (!style) return;
  ++mTokenStylesVersion;
  for (StyleEntry& entry : TokenStyles) {
    if (SameName(entry.name, kDefaultName)) {
      entry.style = style;
      return;
    }
  }
  TokenStyles.push_back({kDefaultName, style});
}

// One pass settles all three choices, and an exact name wins even after the fallback was seen.
// With only "Comment" and the default in the list, "Doc" with fallback "Comment" gives the style
// of "Comment", and with an unknown fallback the default. The result is null if none of them is
// there.
std::shared_ptr<TokenStyle> Editor::StyleForToken(const QString& name, const QString& fallback) {
  std::shared_ptr<TokenStyle> fallbackStyle;
  std::shared_ptr<TokenStyle> defaultStyle;
  for (const StyleEntry& entry : TokenStyles) {
    if (SameName(entry.name, name)) return entry.style;
    if (!fallbackStyle && SameName(entry.name, fallback)) fallbackStyle = entry.style;
    if (!defaultStyle && SameName(entry.name, kDefaultName)) defaultStyle = entry.style;
  }
  return fallbackStyle ? fallbackStyle : defaultStyle;
}

Color Editor::TextColor() const {
  const auto style = DefaultTokenStyle();
  return style ? style->TextColor : kBlack;
}

// The colour lives in the default style object, not in a field of the editor. With no default
// style only the repaint happens.
void Editor::SetTextColor(Color value) {
  if (auto style = DefaultTokenStyle()) style->TextColor = value;
  InvalidateAllLines();
  Redraw(true);
}

void Editor::LoadTheme(const EditorTheme& theme) {
  ClearTokenStyles();
  auto themeDefault = theme.DefaultTokenStyle();
  if (!themeDefault) throw NilObjectException(QStringLiteral("The theme has no default token style."));
  SetDefaultTokenStyle(themeDefault);
  for (const auto& [name, style] : theme.TokenStyles.Entries()) AddTokenStyle(name, style);

  SetInvisibleCharacterColor(theme.InvisibleCharacterColor);
  SetBackColor(theme.BackColor);
  SetBlockFoldedColor(theme.BlockFoldedColor);
  SetBlockFoldedEllipsisColor(theme.BlockFoldedEllipsisColor);
  SetBlockFoldMarkerColor(theme.BlockFoldMarkerColor);
  SetBookmarkColor(theme.BookmarkColor);
  SetBracketHighlightColor(theme.BracketHighlightColor);
  SetCaretColor(theme.CaretColor);
  SetDirtyLinesColor(theme.DirtyLinesColor);
  SetGutterBackColor(theme.GutterBackColor);
  SetGutterBorderColor(theme.GutterBorderColor);
  SetLineNumbersColor(theme.LineNumbersColor);
  SetVerticalRulerColor(theme.VerticalRulerColor);
  SetSuggestionPopupBackColor(theme.SuggestionPopupBackColor);
  SetSuggestionPopupSelectedTextColor(theme.SuggestionPopupSelectedTextColor);
  SetSuggestionPopupTextColor(theme.SuggestionPopupTextColor);
  // Must follow SetDefaultTokenStyle above: it writes into the current default style, which by now
  // is the theme's and no longer the previous one.
  SetTextColor(theme.TextColor);
  SetTextSelectionColor(theme.TextSelectionColor);
  SetUseLighterLineFoldingBackColor(theme.UseLighterLineFoldingBackColor);

  // Runs carry their colours, so every line is split and highlighted again
  // with the new styles.
  RestyleAllLines();
}

void Editor::RestyleAllLines() {
  {
    // The inner block limits the lock to the walk over the lines; it is released before they are
    // marked as changed.
    LinesLock lock(this);
    LineManager* lines = Lines();
    for (qint64 i = 0; i < lines->Count(); ++i) lines->GetLine(i)->InvalidateWords();
  }
  MarkAllLinesAsChanged();
  InvalidateAllLines();
  Redraw(false);
}

std::shared_ptr<EditorTheme> Editor::ToEditorTheme() const {
  auto theme = std::make_shared<EditorTheme>();
  theme->BackColor = mBackColor;
  theme->BlockFoldedColor = mBlockFoldedColor;
  theme->BlockFoldedEllipsisColor = mBlockFoldedEllipsisColor;
  theme->BlockFoldMarkerColor = mBlockFoldMarkerColor;
  theme->BookmarkColor = mBookmarkColor;
  theme->BracketHighlightColor = mBracketHighlightColor;
  theme->CaretColor = mCaretColor;
  theme->DirtyLinesColor = mDirtyLinesColor;
  theme->GutterBackColor = mGutterBackColor;
  theme->GutterBorderColor = mGutterBorderColor;
  theme->InvisibleCharacterColor = mInvisibleCharacterColor;
  theme->LineNumbersColor = mLineNumbersColor;
  theme->VerticalRulerColor = mVerticalRulerColor;
  theme->SuggestionPopupBackColor = mSuggestionPopupBackColor;
  theme->SuggestionPopupSelectedTextColor = mSuggestionPopupSelectedTextColor;
  theme->SuggestionPopupTextColor = mSuggestionPopupTextColor;
  theme->TextColor = TextColor();
  theme->TextSelectionColor = TextSelectionColor();
  theme->UseLighterLineFoldingBackColor = mUseLighterLineFoldingBackColor;
  for (const StyleEntry& entry : TokenStyles) {
    // The default travels apart from the named styles, as LoadTheme reads it, so a theme made here
    // can be loaded back.
    if (SameName(entry.name, kDefaultName)) {
      theme->SetDefaultTokenStyle(entry.style);
    } else {
      theme->TokenStyles.Set(entry.name, entry.style);
    }
  }
  return theme;
}

}  // namespace DerizeVizo
