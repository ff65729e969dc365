/*
 * Turns TOML text into editor themes and back, and builds the two built-in themes in code. Loading
 * from a file ends in the same text parser, which fills a new theme key by key and hands it out
 * only after the validity check has passed. Bad input surfaces as InvalidArgumentException with a
 * message fit to show. The default token style lives in the same style map as the others, under
 * the reserved name "*default", so writing has to give it a table of its own and leave it out of
 * the token styles.
 */
#include "editor/model/EditorTheme.h"

#include "editor/model/Appearance.h"
#include "editor/model/Exceptions.h"
#include "toml/TOMLDeck.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace DerizeVizo {
namespace {

using TOMLDeck::TKDictionary;
using TOMLDeck::TKValue;

// IsValidTheme looks these up in this order and names the first one missing. MakeDefault has a row
// for each, so a name added here needs a row there too.
const std::array<const char*, 12> kRequiredTokens = {
    "comment",     "directive", "escape", "identifier",          "keyword", "lowercaseIdentifier", "number",
    "placeholder", "string",    "type",   "uppercaseIdentifier", "url"};

// The colour keys read with the general conversion, in the order they are read.
struct ColorKey {
  // Both the TOML key and, in errors or lookups, the exact spelling: ToTOML repeats it by hand, so
  // the two must match for a written theme to read back.
  const char* key;
  // A pointer to member, which lets one loop in FromTOML assign every listed colour.
  Color EditorTheme::*field;
};
// invisibleCharacterColor is left out because FromTOML reads it through StrictColor instead. A new
// colour needs a row here and a line in ToTOML, or it is lost on one of the two ways.
const ColorKey kColorKeys[] = {
    {"backColor", &EditorTheme::BackColor},
    {"blockFoldedColor", &EditorTheme::BlockFoldedColor},
    {"blockFoldedEllipsisColor", &EditorTheme::BlockFoldedEllipsisColor},
    {"blockFoldMarkerColor", &EditorTheme::BlockFoldMarkerColor},
    {"bookmarkColor", &EditorTheme::BookmarkColor},
    {"bracketHighlightColor", &EditorTheme::BracketHighlightColor},
    {"caretColor", &EditorTheme::CaretColor},
    {"dirtyLinesColor", &EditorTheme::DirtyLinesColor},
    {"gutterBackColor", &EditorTheme::GutterBackColor},
    {"gutterBorderColor", &EditorTheme::GutterBorderColor},
    {"lineNumbersColor", &EditorTheme::LineNumbersColor},
    {"verticalRulerColor", &EditorTheme::VerticalRulerColor},
    {"suggestionPopupBackColor", &EditorTheme::SuggestionPopupBackColor},
    {"suggestionPopupSelectedTextColor", &EditorTheme::SuggestionPopupSelectedTextColor},
    {"suggestionPopupTextColor", &EditorTheme::SuggestionPopupTextColor},
    {"textColor", &EditorTheme::TextColor},
    {"textSelectionColor", &EditorTheme::TextSelectionColor},
};

// The fallback covers only an absent key. A key that is present but not text throws, and an empty
// text is returned as it is, so an empty name or author gets past here and is refused by
// IsValidTheme.
QString TextOf(const TKDictionary& doc, const char* key, const QString& fallback) {
  const TKValue* v = doc.Lookup(QLatin1String(key));
  if (!v) return fallback;
  if (auto text = v->AsText()) return *text;
  throw InvalidArgumentException(QStringLiteral("The `") + QLatin1String(key) +
                                 QStringLiteral("` value must be text."));
}

// Returns a borrowed pointer, so the parsed document must stay alive while it is used. The key
// serves only the error message and may be a path such as styles.comment.
const TKDictionary* TableOf(const TKValue& value, const QString& key) {
  if (!value.IsTable())
    throw InvalidArgumentException(QStringLiteral("The `") + key + QStringLiteral("` value must be a table."));
  return value.Table().get();
}

// The strict reader: only "&h" and "&c" colour text.
Color StrictColor(const TKValue& value) {
  // A value that is not text becomes an empty string, which matches neither prefix and so reaches
  // the throw below.
  const QString text = value.AsText().value_or(QString());
  // Lower-cased for the comparison only, so "&H" and "&C" are accepted as well; the parser gets
  // the text unchanged.
  const QString prefix = text.left(2).toLower();
  if (prefix == QLatin1String("&h") || prefix == QLatin1String("&c")) {
    // A right prefix with an unreadable remainder falls through to the same error as a wrong
    // prefix.
    if (auto c = ParseColorText(text)) return *c;
  }
  throw InvalidArgumentException(text +
                                 QStringLiteral(" is not a valid color value. Be sure to use the &h, or &c, prefix."));
}

}  // namespace

// A null style is ignored, which leaves an earlier default in place.
void EditorTheme::SetDefaultTokenStyle(const TokenStylePtr& style) {
  if (style) TokenStyles.Set(QStringLiteral("*default"), style);
}

EditorThemePtr EditorTheme::FromTOML(const QString& toml) {
  TOMLDeck::TKDictionaryPtr doc;
  try {
    // The parser's exception is translated so that callers meet the same type for bad syntax as
    // for bad values; its details are dropped.
    doc = TOMLDeck::ParseTOML(toml);
  } catch (const TOMLDeck::TKException&) {
    throw InvalidArgumentException(QStringLiteral("Invalid TOML. Cannot load theme."));
  }
  // Colours whose keys are absent keep the values the new theme starts with, so a theme file may
  // leave out any of them.
  auto theme = std::make_shared<EditorTheme>();
  theme->Name = TextOf(*doc, "name", QStringLiteral("Untitled Theme"));
  theme->Author = TextOf(*doc, "author", QStringLiteral("Unknown Author"));
  theme->Version = TextOf(*doc, "version", QStringLiteral("1.0.0"));
  // A missing defaultStyle is not refused here; the check at the end reports it.
  if (const TKValue* v = doc->Lookup(QStringLiteral("defaultStyle")))
    theme->SetDefaultTokenStyle(TokenStyle::FromDictionary(TableOf(*v, QStringLiteral("defaultStyle"))));
  if (const TKValue* v = doc->Lookup(QStringLiteral("invisibleCharacterColor")))
    theme->InvisibleCharacterColor = StrictColor(*v);
  if (const TKValue* v = doc->Lookup(QStringLiteral("styles"))) {
    // Each entry must itself be a table; one that is not stops the whole load with its full path
    // in the message, for example styles.keyword.
    for (const auto& [name, value] : TableOf(*v, QStringLiteral("styles"))->Entries())
      theme->TokenStyles.Set(name, TokenStyle::FromDictionary(TableOf(value, QStringLiteral("styles.") + name)));
  }
  for (const ColorKey& k : kColorKeys)
    if (const TKValue* v = doc->Lookup(QLatin1String(k.key))) (*theme).*(k.field) = ColorFromValue(*v);
  // Must come after all the reading, since it judges the finished theme. Without a url style, the
  // error reads "Invalid theme TOML: Missing a style for `url` tokens."
  const QString problem = IsValidTheme(*theme);
  if (!problem.isEmpty()) throw InvalidArgumentException(QStringLiteral("Invalid theme TOML: ") + problem);
  return theme;
}

EditorThemePtr EditorTheme::FromTOMLFile(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists())
    throw InvalidArgumentException(QStringLiteral("Cannot load theme as the file does not exist."));
  // An existing folder passes the test above, so it is told apart here to give a clearer message
  // than a failed open.
  if (info.isDir())
    throw InvalidArgumentException(QStringLiteral("Invalid theme file (received a folder, expected a file)."));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw InvalidArgumentException(QStringLiteral("Unable to read the theme file."));
  const QByteArray bytes = file.readAll();
  // readAll returns whatever it got before a failure, so without this check a cut-off file would
  // go on to the parser.
  if (file.error() != QFileDevice::NoError)
    throw InvalidArgumentException(QStringLiteral("Unable to read the theme file."));
  return FromTOML(QString::fromUtf8(bytes));
}

// Returns the first problem found, or an empty string for a valid theme: the result is a message,
// not a yes or no. Version and the colours are not checked.
QString EditorTheme::IsValidTheme(const EditorTheme& theme) {
  if (theme.Name.isEmpty()) return QStringLiteral("No theme name specified.");
  if (theme.Author.isEmpty()) return QStringLiteral("No theme author specified.");
  if (!theme.DefaultTokenStyle()) return QStringLiteral("Invalid default token style.");
  for (const char* token : kRequiredTokens)
    if (!theme.TokenStyles.HasKey(QLatin1String(token)))
      return QStringLiteral("Missing a style for `") + QLatin1String(token) + QStringLiteral("` tokens.");
  return QString();
}

namespace {

// A style's name as a key of a table header: bare when TOML allows it, else
// quoted, so that a name read from a quoted key ("a.b", "x y") reads back
// as one name.
QString TableKey(const QString& name) {
  // The empty test is needed because all_of is true for no characters, and an empty bare key is
  // not valid TOML. The ranges are spelled out in ASCII since a letter such as é must be quoted.
  const bool bare = !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
  });
  return bare ? name : TOMLDeck::BasicString(name);
}

}  // namespace

// In TOML, a key after a table header belongs to that table. All top-level keys must therefore
// stand before [defaultStyle], and a new colour has to be added above that line.
QString EditorTheme::ToTOML() const {
  using TOMLDeck::KeyValue;
  using TOMLDeck::TKColor;
  auto color = [](const char* key, Color c) { return KeyValue(QLatin1String(key), TKColor{c}); };
  const TokenStylePtr defaultStyle = DefaultTokenStyle();
  QStringList lines{QStringLiteral("# Theme metadata."),
                    KeyValue(QStringLiteral("name"), Name),
                    KeyValue(QStringLiteral("author"), Author),
                    KeyValue(QStringLiteral("version"), Version),
                    QString(),
                    QStringLiteral("# Generic."),
                    color("backColor", BackColor),
                    color("textColor", TextColor),
                    color("textSelectionColor", TextSelectionColor),
                    QString(),
                    QStringLiteral("# Block folding."),
                    color("blockFoldedColor", BlockFoldedColor),
                    color("blockFoldedEllipsisColor", BlockFoldedEllipsisColor),
                    color("blockFoldMarkerColor", BlockFoldMarkerColor),
                    QString(),
                    QStringLiteral("# Left gutter colours."),
                    color("gutterBackColor", GutterBackColor),
                    color("gutterBorderColor", GutterBorderColor),
                    color("lineNumbersColor", LineNumbersColor),
                    QString(),
                    QStringLiteral("# Autocomplete colours."),
                    color("suggestionPopupBackColor", SuggestionPopupBackColor),
                    color("suggestionPopupSelectedTextColor", SuggestionPopupSelectedTextColor),
                    color("suggestionPopupTextColor", SuggestionPopupTextColor),
                    QString(),
                    QStringLiteral("# Miscellaneous."),
                    color("bookmarkColor", BookmarkColor),
                    color("bracketHighlightColor", BracketHighlightColor),
                    color("caretColor", CaretColor),
                    color("dirtyLinesColor", DirtyLinesColor),
                    color("invisibleCharacterColor", InvisibleCharacterColor),
                    color("verticalRulerColor", VerticalRulerColor),
                    QString(),
                    QStringLiteral("# The required default style. Used for text that matches no other style."),
                    QStringLiteral("[defaultStyle]")};
  // Has to precede the first use of defaultStyle, which is null when the theme has none.
  if (!defaultStyle)
    throw UnsupportedOperationException(
        QStringLiteral("Unable to convert theme to TOML as there is no default token style."));
  lines << defaultStyle->ToTOML() << QString();
  const QString rule = QStringLiteral("# ") + QString(46, QLatin1Char('='));
  lines << rule << QStringLiteral("# Token styles.") << rule;
  for (const auto& [name, style] : TokenStyles.Entries()) {
    // Already written as [defaultStyle]; repeating it under styles would give the default two
    // sources on reading.
    if (name.compare(QLatin1String("*default"), Qt::CaseInsensitive) == 0) continue;
    // A style named keyword gets the header [styles.keyword], while one named a.b gets
    // [styles."a.b"], since an unquoted dot would nest one table in another.
    lines << QStringLiteral("[styles.") + TableKey(name) + QLatin1Char(']') << style->ToTOML() << QString();
  }
  return lines.join(QLatin1Char('\n'));
}

namespace {

// Only the text colour differs between the dark and light themes; the flags and back are shared by
// both.
struct StyleRow {
  const char* name;
  Color dark, light;
  bool bold, italic, underline;
  Color back;
};

// The result does not pass through IsValidTheme, so the rows themselves must keep supplying
// "*default" and the required tokens.
EditorThemePtr MakeDefault(bool dark) {
  auto t = std::make_shared<EditorTheme>();
  t->Name = dark ? QStringLiteral("Default Dark") : QStringLiteral("Default Light");
  t->Author = QStringLiteral("Mossglint");
  t->Version = QStringLiteral("1.0.0");
  t->BackColor = dark ? kBlack : kWhite;
  t->TextColor = dark ? kWhite : kBlack;
  // Taken from Appearance at the moment of the call and then held by the theme as a plain value.
  t->TextSelectionColor = Appearance::TextSelectionColor();
  t->BlockFoldedColor = 0x00FF8000;
  t->BlockFoldedEllipsisColor = 0x00AAAAAA;
  t->BlockFoldMarkerColor = 0x00555555;
  t->BookmarkColor = 0x000000FF;
  t->BracketHighlightColor = 0x000000FF;
  t->CaretColor = dark ? kWhite : kBlack;
  t->DirtyLinesColor = 0x00FFFF00;
  t->GutterBackColor = dark ? kBlack : kWhite;
  t->GutterBorderColor = dark ? kWhite : kBlack;
  t->InvisibleCharacterColor = dark ? 0x00555555 : 0x00808080;
  t->LineNumbersColor = dark ? kWhite : kBlack;
  t->SuggestionPopupBackColor = dark ? kBlack : kWhite;
  t->SuggestionPopupSelectedTextColor = dark ? kWhite : kBlack;
  t->SuggestionPopupTextColor = dark ? kWhite : kBlack;
  t->VerticalRulerColor = dark ? 0x00555555 : 0x00AAAAAA;
  const StyleRow rows[] = {
      {"*default", 0x00DBE5F1, 0x00262627, false, false, false, kBlack},
      {"comment", 0x00798BA1, 0x00737373, false, true, false, kBlack},
      {"directive", 0x00945200, 0x00945200, false, false, false, kBlack},
      {"escape", 0x00FF0000, 0x00FF0000, false, false, false, kBlack},
      {"identifier", 0x00DBE5F1, 0x00262627, false, false, false, kBlack},
      {"uppercaseIdentifier", 0x0071E5E7, 0x0040822E, false, false, false, kBlack},
      {"lowercaseIdentifier", 0x0073E5AF, 0x00337172, false, false, false, kBlack},
      {"keyword", 0x0078B1F9, 0x00255BB2, false, false, false, kBlack},
      {"number", 0x00E4CE88, 0x00C43B64, false, false, false, kBlack},
      {"placeholder", 0x00FFFFFF, 0x00FFFFFF, true, false, false, 0x003379F7},
      {"string", 0x00EF8F84, 0x00BC391D, false, false, false, kBlack},
      {"type", 0x00C8C8C8, 0x00262626, false, false, false, kBlack},
      {"url", 0x000000FF, 0x000000FF, false, false, true, kBlack},
  };
  // The keyword row, for example, yields 0x0078B1F9 in the dark theme and 0x00255BB2 in the light
  // one.
  for (const StyleRow& r : rows)
    t->TokenStyles.Set(QLatin1String(r.name), std::make_shared<TokenStyle>(dark ? r.dark : r.light, r.bold, r.italic,
                                                                           r.underline, r.back, false));
  return t;
}

}  // namespace

// Each call builds a new theme, so changing a returned one leaves later results untouched.
EditorThemePtr EditorTheme::DefaultDark() { return MakeDefault(true); }
EditorThemePtr EditorTheme::DefaultLight() { return MakeDefault(false); }

}  // namespace DerizeVizo
