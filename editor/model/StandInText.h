#pragma once

// A long line's text as the tokenizer reads it: one UTF-16 unit per
// character, so that positions in it are the line's character positions and
// a walk, its steps and an edit's patch need no conversion. A character
// beyond the Basic Multilingual Plane (an emoji) is read as one stand-in
// unit in place of its surrogate pair.
//
// That changes nothing a pattern finds when the pattern cannot tell such a
// character from the stand-in: patterns written in ASCII alone, without
// Unicode properties, grapheme clusters, code points named by number or
// option verbs. Without Unicode character properties (the editor's
// expressions use none) classes such as \w, \s, \d and the POSIX classes
// never match a character past U+00FF, and no ASCII letter folds to one
// beyond the BMP, so both read as "some other character". The stand-in is a
// private-use character past every code an ASCII pattern can name (octal
// escapes end at U+01FF) and outside \h, \v and \R.

#include "editor/model/TextSpans.h"

#include <QString>
#include <QStringView>

namespace DerizeVizo::StandInText {

inline constexpr char16_t kStandIn = 0xE000;

// Whether `pattern` reads every character beyond the BMP as it reads kStandIn.
bool ReadsAstralAlike(QStringView pattern);

// What AppendTo found in the text it appended.
enum class Appended {
  Plain,     // no character beyond the BMP: the text is the line's own
  StandIns,  // some read as kStandIn
  Unfit,     // a lone surrogate code stands as a character of its own: the
             // text cannot be read as the line's characters (nothing useful
             // was appended)
};

// Appends spans one unit per character (see above).
Appended AppendTo(QString& out, const TextSpans& spans);

// Whether text holds the characters of spans as AppendTo writes them (a
// text without stand-ins, where they are its own characters). Read in the
// store's own widths, a mixed store in its cells.
bool Matches(const TextSpans& spans, QStringView text);

}  // namespace DerizeVizo::StandInText
