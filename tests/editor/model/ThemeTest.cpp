/*
 * Checks how editor themes are read from TOML and written back, from colour text and single token
 * styles up to whole themes, their defaults and their error messages. Most theme tests start from
 * a small complete text and add the lines under test, before its tables or after them, because a
 * TOML key belongs to the table header above it. Load failures are turned into plain strings, so
 * that tables of cases can compare messages. The round trips write a theme, read the result and
 * compare the two, and the built-in theme files are checked against fixed values.
 */
#include "editor/model/EditorTheme.h"
#include "editor/model/Exceptions.h"
#include "tests/support/QtPrinters.h"
#include "toml/TOMLDeck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DerizeVizo;

namespace {

// A file that won't open is reported with its path but doesn't stop the test: the empty text is
// returned, and loading it as a theme then throws.
QString ReadResource(const char* path) {
  QFile f(QStringLiteral(MOSSGLINT_RESOURCES "/") + QLatin1String(path));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
  return QString::fromUtf8(f.readAll());
}

// Gives the message of a failed load, or a marker no message equals when the theme loads. Other
// exception types pass through and fail the calling test.
QString LoadError(const QString& toml) {
  try {
    EditorTheme::FromTOML(toml);
  } catch (const InvalidArgumentException& e) {
    return e.Message();
  }
  return QStringLiteral("<loaded>");
}

// The smallest complete theme, with `extra` lines before the tables.
QString Complete(const QString& extra = QString()) {
  // The line break in front of the table header ends an `extra` that has none of its own. The text
  // itself ends with one, inside [styles.url], so callers can append to it directly.
  QString t = extra + u"\n[defaultStyle]\ntextColor = \"&h00010203\"\n"_qs;
  for (const char* name : {"comment", "directive", "escape", "identifier", "keyword", "lowercaseIdentifier", "number",
                           "placeholder", "string", "type", "uppercaseIdentifier", "url"})
    t += QStringLiteral("[styles.%1]\ntextColor = \"&h00FF0000\"\n").arg(QLatin1String(name));
  return t;
}

}  // namespace

TEST(TokenStyle, ReadAndWrite) {
  // An empty table is valid and gives the default style, whereas a null one throws.
  auto empty = TokenStyle::FromDictionary(TOMLDeck::ParseTOML(QString()).get());
  EXPECT_EQ(*empty, TokenStyle());
  auto bold = TokenStyle::FromDictionary(TOMLDeck::ParseTOML(u"bold = true"_qs).get());
  EXPECT_TRUE(bold->Bold);
  EXPECT_EQ(bold->TextColor, kBlack);
  // Keys are case-sensitive: TextColor is passed over and the colour stays black. The hex digits
  // may be in either case, as the next lines show.
  auto capital = TokenStyle::FromDictionary(TOMLDeck::ParseTOML(u"TextColor = \"&h00FFFFFF\""_qs).get());
  EXPECT_EQ(capital->TextColor, kBlack);
  auto lower = TokenStyle::FromDictionary(TOMLDeck::ParseTOML(u"textColor = \"&h00ffffff\""_qs).get());
  EXPECT_EQ(lower->TextColor, kWhite);
  EXPECT_THROW(TokenStyle::FromDictionary(nullptr), NilObjectException);

  EXPECT_EQ(TokenStyle().ToTOML(),
            u"textColor = \"&h00000000\"\nbackColor = \"&h00000000\"\nhasBackColor = false\nbold = false\n"
            "italic = false\nunderline = false");
  // The style goes both ways twice, through TOML text and through a dictionary alone. BackColor is
  // also compared by itself, so the check doesn't depend on what == covers.
  TokenStyle s(0x00123456, true, false, true, 0x00ABCDEF, false);
  auto back = TokenStyle::FromDictionary(TOMLDeck::ParseTOML(s.ToTOML()).get());
  EXPECT_EQ(*back, s);
  EXPECT_EQ(back->BackColor, 0x00ABCDEFu);
  EXPECT_EQ(*TokenStyle::FromDictionary(s.ToDictionary().get()), s);
}

// After &h the digits are read as one number: short ones fill from the right, and of ten digits
// the last eight count, so 1200FF8000 gives 00FF8000. After &c an eight-digit value carries its
// top byte last: 00FF0080 becomes 80 followed by 00FF00. The h may be a capital.
TEST(TokenStyle, ColourText) {
  struct Case {
    const char16_t* text;
    Color color;
  } cases[] = {{u"&hFF", 0x000000FF},         {u"&hFFFFFF", 0x00FFFFFF},   {u"&h80FF0000", 0x80FF0000},
               {u"&h1200FF8000", 0x00FF8000}, {u"&H00abcdef", 0x00ABCDEF}, {u"&c00FF00", 0x0000FF00},
               {u"&c00FF0080", 0x8000FF00}};
  for (const auto& c : cases)
    EXPECT_EQ(ParseColorText(QString::fromUtf16(c.text)), c.color) << QString::fromUtf16(c.text).toStdString();
  // A missing prefix and a prefix without digits are both turned down.
  EXPECT_FALSE(ParseColorText(u"red"_qs));
  EXPECT_FALSE(ParseColorText(u"&h"_qs));
}

// Names that differ only in case share one entry: the second Set replaces the style instead of
// adding one. Looking up an absent name gives null.
TEST(TokenStyleTable, NamesIgnoreCase) {
  TokenStyleTable table;
  auto a = std::make_shared<TokenStyle>();
  auto b = std::make_shared<TokenStyle>();
  table.Set(u"Comment"_qs, a);
  EXPECT_EQ(table.Lookup(u"comment"_qs), a);
  table.Set(u"COMMENT"_qs, b);
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(table.Lookup(u"Comment"_qs), b);
  EXPECT_TRUE(table.Remove(u"comment"_qs));
  EXPECT_EQ(table.Lookup(u"Comment"_qs), nullptr);
}

// The first two rows show the order of the checks: the default style is looked at before the named
// ones. An empty name or author is an error, though leaving the key out gives a default. A colour
// written as the number 12 is quoted in the message like text.
TEST(EditorTheme, LoadFailures) {
  struct Case {
    QString toml;
    const char16_t* message;
  } cases[] = {
      {QString(), u"Invalid theme TOML: Invalid default token style."},
      {u"[defaultStyle]\ntextColor = \"&h00000000\""_qs, u"Invalid theme TOML: Missing a style for `comment` tokens."},
      {Complete(u"name = \"\""_qs), u"Invalid theme TOML: No theme name specified."},
      {Complete(u"author = \"\""_qs), u"Invalid theme TOML: No theme author specified."},
      {u"name = \"x\"\n[a\nb = 1"_qs, u"Invalid TOML. Cannot load theme."},
      {Complete(u"invisibleCharacterColor = \"red\""_qs),
       u"red is not a valid color value. Be sure to use the &h, or &c, prefix."},
      {Complete(u"invisibleCharacterColor = 12"_qs),
       u"12 is not a valid color value. Be sure to use the &h, or &c, prefix."},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.toml), QString::fromUtf16(c.message)) << c.toml.toStdString();
  // For this key only that one message is ruled out; the check accepts a load or another error.
  EXPECT_NE(LoadError(Complete(u"caretColor = \"red\""_qs)),
            u"red is not a valid color value. Be sure to use the &h, or &c, prefix.");
  // Complete adds a [defaultStyle] table below this line, so the name is defined twice and the
  // theme must not load.
  EXPECT_NE(LoadError(Complete(u"defaultStyle = 3"_qs)), u"<loaded>");
}

TEST(EditorTheme, KeysAndDefaults) {
  // TOML takes Comment and comment as two tables, but the style table ignores case, so they meet
  // in one entry; the test expects the italic one to win. BackColor with a capital isn't the
  // theme's key, so the background stays black.
  auto t = EditorTheme::FromTOML(Complete(u"BackColor = \"&h00FFFFFF\"\ncaretColor = \"&hFF\""_qs) +
                                 u"[styles.Comment]\nitalic = true\n[styles.\"*default\"]\nbold = true\n"_qs);
  EXPECT_EQ(t->Name, u"Untitled Theme");
  EXPECT_EQ(t->Author, u"Unknown Author");
  EXPECT_EQ(t->Version, u"1.0.0");
  EXPECT_EQ(t->BackColor, kBlack);
  EXPECT_EQ(t->CaretColor, 0x000000FFu);
  EXPECT_TRUE(t->TokenStyles.Lookup(u"comment"_qs)->Italic);
  EXPECT_TRUE(t->DefaultTokenStyle()->Bold);  // "*default" under styles replaces [defaultStyle]
  // A colour key after a table header belongs to that table, not to the theme.
  auto late = EditorTheme::FromTOML(Complete() + u"backColor = \"&h00FFFFFF\"\n"_qs);
  EXPECT_EQ(late->BackColor, kBlack);

  EditorTheme bare;
  const TokenStylePtr style = std::make_shared<TokenStyle>();
  bare.SetDefaultTokenStyle(style);
  // Setting null is ignored: the style set before stays.
  bare.SetDefaultTokenStyle(nullptr);
  EXPECT_EQ(bare.DefaultTokenStyle(), style);
  // A theme without a default token style refuses to be written.
  EditorTheme none;
  EXPECT_THROW(none.ToTOML(), UnsupportedOperationException);
}

TEST(EditorTheme, DefaultThemesRoundTrip) {
  for (const auto& theme : {EditorTheme::DefaultDark(), EditorTheme::DefaultLight()}) {
    // An empty string means that the theme is valid.
    EXPECT_EQ(EditorTheme::IsValidTheme(*theme), QString());
    const QString text = theme->ToTOML();
    EXPECT_TRUE(text.startsWith(u"# Theme metadata.\nname = \""_qs));
    EXPECT_TRUE(text.contains(u"\nblockFoldMarkerColor = \"&h00555555\"\n"_qs));
    EXPECT_TRUE(text.endsWith(u"underline = true\n"_qs));  // the last style (url) then an empty line
    auto back = EditorTheme::FromTOML(text);
    EXPECT_EQ(back->Name, theme->Name);
    EXPECT_EQ(back->Author, theme->Author);
    EXPECT_EQ(back->Version, theme->Version);
    // Fields are compared through member pointers, so a colour field added to EditorTheme goes
    // unchecked until it is listed here.
    for (Color EditorTheme::*field :
         {&EditorTheme::BackColor, &EditorTheme::BlockFoldedColor, &EditorTheme::BlockFoldedEllipsisColor,
          &EditorTheme::BlockFoldMarkerColor, &EditorTheme::BookmarkColor, &EditorTheme::BracketHighlightColor,
          &EditorTheme::CaretColor, &EditorTheme::DirtyLinesColor, &EditorTheme::GutterBackColor,
          &EditorTheme::GutterBorderColor, &EditorTheme::InvisibleCharacterColor, &EditorTheme::LineNumbersColor,
          &EditorTheme::SuggestionPopupBackColor, &EditorTheme::SuggestionPopupSelectedTextColor,
          &EditorTheme::SuggestionPopupTextColor, &EditorTheme::TextColor, &EditorTheme::TextSelectionColor,
          &EditorTheme::VerticalRulerColor})
      EXPECT_EQ((*back).*field, (*theme).*field);
    // The loop below goes through the names of the original, so a style found only in the theme
    // read back would slip by without this count.
    ASSERT_EQ(back->TokenStyles.Count(), theme->TokenStyles.Count());
    for (const auto& [name, style] : theme->TokenStyles.Entries())
      EXPECT_EQ(*back->TokenStyles.Lookup(name), *style) << name.toStdString();
  }
  // Each call makes a theme of its own: renaming one must not show in the next.
  auto a = EditorTheme::DefaultDark();
  a->Name = QStringLiteral("changed");
  EXPECT_EQ(EditorTheme::DefaultDark()->Name, u"Default Dark");
}

// Style names that are no bare TOML keys are written quoted and read back
// as the same names.
TEST(EditorTheme, StyleNamesThatNeedQuotesRoundTrip) {
  // In the TOML text the second name reads q\"\\é between its quotes, which stands for q"\é. The
  // first has a dot and a space: unquoted, the dot would split it into nested tables.
  const QString text = Complete() +
                       u"[styles.\"a.b c\"]\ntextColor = \"&h00000001\"\n"
                       "[styles.\"q\\\"\\\\\u00e9\"]\ntextColor = \"&h00000002\"\n"_qs;
  const auto theme = EditorTheme::FromTOML(text);
  const QString written = theme->ToTOML();
  const auto back = EditorTheme::FromTOML(written);
  ASSERT_EQ(back->TokenStyles.Count(), theme->TokenStyles.Count());
  const std::pair<QString, Color> styles[] = {{u"a.b c"_qs, 1}, {u"q\"\\\u00e9"_qs, 2}};
  for (const auto& [name, color] : styles) {
    ASSERT_NE(back->TokenStyles.Lookup(name), nullptr) << name.toStdString();
    EXPECT_EQ(back->TokenStyles.Lookup(name)->TextColor, color);
  }
  // Writing the theme read back gives the same text again, so saving repeatedly doesn't pile up
  // escapes.
  EXPECT_EQ(back->ToTOML(), written);
}

// The counts, version and colours are those of the theme files and have to change along with them.
TEST(EditorTheme, BuiltInThemesLoad) {
  for (const char* path : {"themes/nova-light.toml", "themes/nova-dark.toml"}) {
    auto theme = EditorTheme::FromTOML(ReadResource(path));
    EXPECT_EQ(theme->TokenStyles.Count(), 46) << path;  // 45 styles and the default one
    EXPECT_EQ(theme->Version, u"1.3.0");
  }
  auto dark = EditorTheme::FromTOML(ReadResource("themes/nova-dark.toml"));
  EXPECT_EQ(dark->Name, u"Nova Dark");
  EXPECT_EQ(dark->BackColor, 0x00161616u);
  EXPECT_EQ(dark->InvisibleCharacterColor, 0x00363A3Fu);
  auto inlineCode = dark->TokenStyles.Lookup(u"inlineCode"_qs);
  EXPECT_TRUE(inlineCode->HasBackColor);
  EXPECT_EQ(inlineCode->BackColor, 0x002F3031u);
  EXPECT_EQ(dark->DefaultTokenStyle()->TextColor, 0x00DBE5F1u);
}

TEST(EditorTheme, FromFile) {
  QTemporaryDir dir;
  // Both returns of a lambda without a stated return type must have the same type, so the marker
  // is a QString too.
  auto error = [](const QString& path) {
    try {
      EditorTheme::FromTOMLFile(path);
    } catch (const InvalidArgumentException& e) {
      return e.Message();
    }
    return QStringLiteral("<loaded>");
  };
  // A folder and a missing path give different messages. The folder exists for as long as `dir`
  // does, and missing.toml is never created in it.
  EXPECT_EQ(error(dir.path()), u"Invalid theme file (received a folder, expected a file).");
  EXPECT_EQ(error(dir.filePath(u"missing.toml"_qs)), u"Cannot load theme as the file does not exist.");
  EXPECT_EQ(error(QStringLiteral(MOSSGLINT_RESOURCES "/themes/nova-light.toml")), u"<loaded>");
}
