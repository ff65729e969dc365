#pragma once

// An editor colour theme: eighteen colours, a default token style and one
// token style per token class. Themes are read from and written as TOML:
//
//   name, author, version             strings (defaults "Untitled Theme",
//                                     "Unknown Author", "1.0.0")
//   backColor, textColor, ... (18)    colour text "&hAARRGGBB" (or "&c" literals)
//   [defaultStyle]                    a token style table
//   [styles.<token name>]             one token style table per token class
//
// Keys are matched exactly, case included, and must stand before the first
// table header. FromTOML returns only complete themes: a name, an author, a
// default style and styles for the twelve required token classes (see
// IsValidTheme); every failure is an InvalidArgumentException whose message
// says what is wrong. Token styles are shared by reference.

#include "editor/model/Colors.h"
#include "editor/model/TokenStyle.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace DerizeVizo {

class EditorTheme {
 public:
  EditorTheme() = default;

  static std::shared_ptr<EditorTheme> FromTOML(const QString& toml);
  static std::shared_ptr<EditorTheme> FromTOMLFile(const QString& path);
  // "" for a complete theme, else one sentence naming the first thing missing.
  static QString IsValidTheme(const EditorTheme& theme);
  // Fails with UnsupportedOperationException without a default token style.
  QString ToTOML() const;

  static std::shared_ptr<EditorTheme> DefaultDark();
  static std::shared_ptr<EditorTheme> DefaultLight();

  // The style stored under "*default"; setting null leaves the table unchanged.
  TokenStylePtr DefaultTokenStyle() const { return TokenStyles.Lookup(QStringLiteral("*default")); }
  void SetDefaultTokenStyle(const TokenStylePtr& style);

  QString Author;
  Color BackColor = kBlack;
  Color BlockFoldedColor = kBlack;
  Color BlockFoldedEllipsisColor = kBlack;
  Color BlockFoldMarkerColor = kBlack;
  Color BookmarkColor = kBlack;
  Color BracketHighlightColor = kBlack;
  Color CaretColor = kBlack;
  QVariant Data;
  Color DirtyLinesColor = kBlack;
  Color GutterBackColor = kBlack;
  Color GutterBorderColor = kBlack;
  Color InvisibleCharacterColor = kBlack;
  Color LineNumbersColor = kBlack;
  QString Name;
  Color SuggestionPopupBackColor = kBlack;
  Color SuggestionPopupSelectedTextColor = kBlack;
  Color SuggestionPopupTextColor = kBlack;
  Color TextColor = kBlack;
  Color TextSelectionColor = kBlack;
  TokenStyleTable TokenStyles;
  bool UseLighterLineFoldingBackColor = false;
  QString Version = QStringLiteral("1.0.0");
  Color VerticalRulerColor = kBlack;
};

using EditorThemePtr = std::shared_ptr<EditorTheme>;

}  // namespace DerizeVizo
