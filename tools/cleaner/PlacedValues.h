#pragma once

#include "tools/cleaner/LegacyEdits.h"

#include <QStringView>

// How the readers of secrets known by their place (ConfigCredentials.h,
// ConnectionCredentials.h) take a value out, so that they read and write
// values alike: a quoted value loses its content, one written without
// quotes becomes "...", and a reference to where a secret is kept stays.
namespace PlacedValues {

// What a value written without quotes becomes, as the commands' reader
// writes it: the words around it keep their places.
inline constexpr QStringView kRemoved = u"...";

// A value without the quotes around it, when it is quoted whole.
QStringView Unquoted(QStringView value);

// True for where a value is kept, or what makes one, not the value: $VAR,
// ${VAR}, $(command), {{ var }}, %VAR%, <%= var %>, a template's !Ref.
bool IsReference(QStringView value);

// The value [from, to) of `text` goes: its content when it is quoted whole
// (and its quote opens a string as its line reads), each of its words
// otherwise. A reference stays.
void Blank(QStringView text, qsizetype from, qsizetype to, LegacyEdits& edits);

// The end (past its closing quote) of the quoted string that opens at
// `at`, closed on its line within `longest` characters (a backslash
// escapes); -1 when there is none.
qsizetype QuotedEnd(QStringView text, qsizetype at, qsizetype longest);

}  // namespace PlacedValues
