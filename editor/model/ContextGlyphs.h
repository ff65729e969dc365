#pragma once

// The glyphs of a font whose drawn advance can depend on the glyphs beside
// them when text is shaped with the default features: kerning and distance
// pairs, cursive attachment, ligatures and contextual substitutions, read
// from the font's own layout tables (GSUB, GPOS and a legacy kern table).
// Every other glyph is drawn as wide as it is alone, wherever it stands, so
// its width can be kept once and added up.
//
// Contract:
// - Errs on the safe side: a table that cannot be read whole, a rule that
//   can match any glyph at all, or tables the reader does not know (AAT's
//   morx and kerx) put every glyph in context.
// - A glyph that a context-free substitution (single, multiple, alternate)
//   turns into a glyph in context is in context too.
// - Lookups are collected from every script and language of the font: the
//   language a text is shaped for is not known here.
// - Bounded work on any bytes: every value read and every glyph walked is a
//   step, reading stops at the first fault (a value past a table's end) or
//   past kMostSteps steps, and either puts every glyph in context.
//
//   const ContextGlyphs glyphs = ContextGlyphs::Read([&](const char* tag) { return raw.fontTable(tag); });
//   if (!glyphs.InContext(glyph)) ...   // its width alone is its width anywhere

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

class QRawFont;

namespace DerizeVizo {

class ContextGlyphs {
 public:
  // A table by its four-letter tag ("GSUB", "GPOS", "kern", ...); empty
  // when the font has none.
  using Tables = std::function<QByteArray(const char* tag)>;
  static ContextGlyphs Read(const Tables& tables);
  // Whether font is a face with tables of its own. The toolkit's stand-in
  // for a character no installed font has (drawn as a box) is not, and
  // nothing else may be asked of it: it has no family, no name, no tables.
  static bool IsFace(const QRawFont& font);
  // The glyphs of the font face behind font, read once per face for the
  // whole process; none for what is not a face.
  static std::shared_ptr<const ContextGlyphs> Of(const QRawFont& font);

  // Far more steps than real fonts take to read (the largest CJK fonts
  // take a few hundred thousand); a crafted font is given up after a
  // fraction of a second.
  static constexpr qint64 kMostSteps = qint64{1} << 24;

  bool InContext(quint32 glyph) const { return mAll || (glyph < mGlyphs.size() && mGlyphs[glyph]); }
  // Whether every glyph counts as in context.
  bool All() const { return mAll; }
  // The steps reading took: never more than kMostSteps + 1.
  qint64 Steps() const { return mSteps; }

 private:
  class Reader;
  std::vector<bool> mGlyphs;
  bool mAll = false;
  qint64 mSteps = 0;
};

}  // namespace DerizeVizo
