#pragma once

// How the editor paints one class of tokens: text colour, a background
// colour with a switch that says whether it is used, bold, italic, underline.
// Styles are shared by reference between themes, editors and runs' makers.
// A style's TOML table has the keys textColor, backColor (colour text
// "&hAARRGGBB"), hasBackColor, bold, italic and underline (booleans); missing
// keys give black and false.
//
// TokenStyleTable is the ordered table of styles by token name; names compare
// without regard to letter case.

#include "editor/model/Colors.h"
#include "toml/TKValue.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace DerizeVizo {

class TokenStyle {
 public:
  TokenStyle() = default;
  TokenStyle(Color textColor, bool bold, bool italic, bool underline, Color backColor, bool hasBackColor)
      : TextColor(textColor),
        BackColor(backColor),
        HasBackColor(hasBackColor),
        Bold(bold),
        Italic(italic),
        Underline(underline) {}

  // Reads the six keys from a table (null fails with NilObjectException);
  // a value of the wrong kind fails with InvalidArgumentException.
  static std::shared_ptr<TokenStyle> FromDictionary(const TOMLDeck::TKDictionary* table);
  // The six keys; colours as integers, flags as booleans.
  TOMLDeck::TKDictionaryPtr ToDictionary() const;
  // Six "key = value" lines joined with LF, no line end after the last.
  QString ToTOML() const;

  bool operator==(const TokenStyle& o) const {
    return TextColor == o.TextColor && BackColor == o.BackColor && HasBackColor == o.HasBackColor && Bold == o.Bold &&
           Italic == o.Italic && Underline == o.Underline;
  }

  Color TextColor = kBlack;
  Color BackColor = kBlack;
  bool HasBackColor = false;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
};

using TokenStylePtr = std::shared_ptr<TokenStyle>;

// Colour text "&h" + hex digits (low 32 bits kept, shorter padded) or "&c" +
// RRGGBB or RRGGBBAA (AA transparency); none for anything else.
std::optional<Color> ParseColorText(const QString& text);
// A TOML value as a colour: colour text, or an integer colour value. Other
// values fail with InvalidArgumentException.
Color ColorFromValue(const TOMLDeck::TKValue& value);

class TokenStyleTable {
 public:
  // Stores the style under name, replacing an entry whose name differs only in case.
  void Set(const QString& name, const TokenStylePtr& style);
  TokenStylePtr Lookup(const QString& name) const;
  bool HasKey(const QString& name) const { return Lookup(name) != nullptr; }
  bool Remove(const QString& name);
  void Clear();
  qsizetype Count() const { return static_cast<qsizetype>(mEntries.size()); }
  const std::vector<std::pair<QString, TokenStylePtr>>& Entries() const { return mEntries; }
  // Moves on with every Set, Remove and Clear; never 0.
  quint64 Version() const { return mVersion; }

 private:
  qsizetype IndexOf(const QString& name) const;
  void Reindex();

  std::vector<std::pair<QString, TokenStylePtr>> mEntries;
  QHash<QString, qsizetype> mExact;   // names as stored
  QHash<QString, qsizetype> mFolded;  // case-folded names
  quint64 mVersion = 1;
};

}  // namespace DerizeVizo
