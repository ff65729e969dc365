/*
 * Turns token styles into TOML data and back, and keeps a named, ordered table of them. Reading
 * goes from FromDictionary through a typed helper for each key down to ParseColorText, which
 * reports bad text as an empty optional that ColorFromValue turns into an exception. The table
 * keeps its entries in a vector, with two hashes from name to position in it. Whatever changes the
 * vector must bring both hashes into step and move the version on.
 */
#include "editor/model/TokenStyle.h"

#include "editor/model/Exceptions.h"
#include "toml/TOMLDeck.h"

namespace DerizeVizo {

std::optional<Color> ParseColorText(const QString& text) {
  if (text.size() < 2 || text[0] != QLatin1Char('&')) return std::nullopt;
  const QChar kind = text[1].toLower();
  const QString digits = text.mid(2);
  if (digits.isEmpty()) return std::nullopt;
  for (const QChar c : digits)
    if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) return std::nullopt;
  // Short text fills the low digits: "&hFF8000" gives 0x00FF8000, with a top byte of 0.
  if (kind == QLatin1Char('h')) {
    // More than eight digits keep the low 32 bits.
    const QString low = digits.size() > 8 ? digits.right(8) : digits;
    return static_cast<Color>(low.toUInt(nullptr, 16));
  }
  if (kind == QLatin1Char('c')) {
    if (digits.size() == 6) return static_cast<Color>(digits.toUInt(nullptr, 16));
    if (digits.size() == 8) {
      const quint32 rgba = digits.toUInt(nullptr, 16);
      // The last byte moves to the top and the rest shifts down: "&cFF800040" becomes 0x40FF8000.
      return static_cast<Color>(((rgba & 0xFF) << 24) | (rgba >> 8));
    }
  }
  return std::nullopt;
}

Color ColorFromValue(const TOMLDeck::TKValue& value) {
  if (value.IsInteger()) return static_cast<Color>(value.Integer());
  if (value.IsString()) {
    // Tests whether a colour was parsed, not its value, so "&h0" is accepted.
    if (auto c = ParseColorText(value.String())) return *c;
    throw InvalidArgumentException(value.String() + QStringLiteral(" is not a valid color value."));
  }
  throw InvalidArgumentException(QStringLiteral("Expected a colour written as text such as \"&h00FF8000\"."));
}

namespace {

bool BoolFrom(const TOMLDeck::TKDictionary& table, const QString& key) {
  const TOMLDeck::TKValue* v = table.Lookup(key);
  if (!v) return false;
  if (!v->IsBoolean())
    throw InvalidArgumentException(QStringLiteral("The `") + key + QStringLiteral("` value must be true or false."));
  return v->Boolean();
}

Color ColorFrom(const TOMLDeck::TKDictionary& table, const QString& key) {
  const TOMLDeck::TKValue* v = table.Lookup(key);
  return v ? ColorFromValue(*v) : kBlack;
}

}  // namespace

// Any bad value throws before the style is returned, so a caller never gets one half filled.
TokenStylePtr TokenStyle::FromDictionary(const TOMLDeck::TKDictionary* table) {
  if (!table) throw NilObjectException(QStringLiteral("A token style needs a table to read."));
  auto style = std::make_shared<TokenStyle>();
  style->TextColor = ColorFrom(*table, QStringLiteral("textColor"));
  style->BackColor = ColorFrom(*table, QStringLiteral("backColor"));
  style->HasBackColor = BoolFrom(*table, QStringLiteral("hasBackColor"));
  style->Bold = BoolFrom(*table, QStringLiteral("bold"));
  style->Italic = BoolFrom(*table, QStringLiteral("italic"));
  style->Underline = BoolFrom(*table, QStringLiteral("underline"));
  return style;
}

// Colours go out as integers, which ColorFromValue accepts as well as text, so FromDictionary can
// read this table back.
TOMLDeck::TKDictionaryPtr TokenStyle::ToDictionary() const {
  using TOMLDeck::TKValue;
  auto table = std::make_shared<TOMLDeck::TKDictionary>();
  table->Insert(QStringLiteral("textColor"), TKValue::FromInteger(TextColor));
  table->Insert(QStringLiteral("backColor"), TKValue::FromInteger(BackColor));
  table->Insert(QStringLiteral("hasBackColor"), TKValue::FromBoolean(HasBackColor));
  table->Insert(QStringLiteral("bold"), TKValue::FromBoolean(Bold));
  table->Insert(QStringLiteral("italic"), TKValue::FromBoolean(Italic));
  table->Insert(QStringLiteral("underline"), TKValue::FromBoolean(Underline));
  return table;
}

QString TokenStyle::ToTOML() const {
  using TOMLDeck::KeyValue;
  return QStringList{KeyValue(QStringLiteral("textColor"), ColorText(TextColor)),
                     KeyValue(QStringLiteral("backColor"), ColorText(BackColor)),
                     KeyValue(QStringLiteral("hasBackColor"), HasBackColor),
                     KeyValue(QStringLiteral("bold"), Bold),
                     KeyValue(QStringLiteral("italic"), Italic),
                     KeyValue(QStringLiteral("underline"), Underline)}
      .join(QLatin1Char('\n'));
}

// --- the table of styles ---------------------------------------------------------

qsizetype TokenStyleTable::IndexOf(const QString& name) const {
  // The stored spelling is tried first, which spares folding the name; other spellings fall
  // through to the folded hash. The result is a position in mEntries, or -1.
  auto exact = mExact.constFind(name);
  if (exact != mExact.constEnd()) return exact.value();
  auto folded = mFolded.constFind(name.toCaseFolded());
  return folded == mFolded.constEnd() ? -1 : folded.value();
}

// Needed after an erase, since later entries move down: with entry 1 of four removed, old entries
// 2 and 3 become 1 and 2.
void TokenStyleTable::Reindex() {
  mExact.clear();
  mFolded.clear();
  for (qsizetype i = 0; i < Count(); ++i) {
    mExact.insert(mEntries[static_cast<size_t>(i)].first, i);
    mFolded.insert(mEntries[static_cast<size_t>(i)].first.toCaseFolded(), i);
  }
}

void TokenStyleTable::Set(const QString& name, const TokenStylePtr& style) {
  ++mVersion;
  const qsizetype i = IndexOf(name);
  if (i >= 0) {
    // Only the style changes. The entry keeps its place and first spelling: setting "comment" over
    // "Comment" still lists "Comment", and neither hash needs an update.
    mEntries[static_cast<size_t>(i)].second = style;
    return;
  }
  mEntries.emplace_back(name, style);
  // Count() already includes the new entry here, so its position is Count() - 1.
  mExact.insert(name, Count() - 1);
  mFolded.insert(name.toCaseFolded(), Count() - 1);
}

// Hands out the shared style itself; changing its fields does not move the table's version.
TokenStylePtr TokenStyleTable::Lookup(const QString& name) const {
  const qsizetype i = IndexOf(name);
  return i < 0 ? nullptr : mEntries[static_cast<size_t>(i)].second;
}

bool TokenStyleTable::Remove(const QString& name) {
  const qsizetype i = IndexOf(name);
  // A name that is not found leaves the version as it was.
  if (i < 0) return false;
  ++mVersion;
  mEntries.erase(mEntries.begin() + i);
  Reindex();
  return true;
}

void TokenStyleTable::Clear() {
  // The version moves on rather than starting over, so a number seen before the clearing does not
  // come round again.
  ++mVersion;
  mEntries.clear();
  mExact.clear();
  mFolded.clear();
}

}  // namespace DerizeVizo
