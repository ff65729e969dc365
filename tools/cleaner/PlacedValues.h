#pragma once

#include "tools/cleaner/Redactions.h"

#include <QStringView>

#include <optional>
#include <utility>

// How the readers of secrets known by their place (CommandCredentials.h,
// ConfigCredentials.h, ConnectionCredentials.h) propose a value, so that
// they read values alike: a value quoted whole is the content of its quotes, one written
// without quotes is the kind its reader found it to be (a word, or the
// rest of a setting's line), and a reference to where a secret is kept
// stays.
namespace PlacedValues {

// A value without the quotes around it, when it is quoted whole.
QStringView Unquoted(QStringView value);

// True when `value` is one word, or a part of one: it is not empty, and
// holds no blank or line end, no quote (but one a backslash escapes), no
// bracket and none of ",;&", which end a word.
bool IsWordText(QStringView value);

// True when [from, to) of `text` is one word (IsWordText) that can be
// taken alone: no apostrophe glued between two letters or digits stands
// at either end of it, which opens no string as the line reads, and would
// open one once a letter beside it is taken.
bool IsWord(QStringView text, qsizetype from, qsizetype to);

// True when [from, to) of `text` is the content of one quoted string, or a
// part of it on its line, as the whole text's lexer reads its quotes (a
// string opened before a piece of a text began included).
bool IsInString(const Reading& text, qsizetype from, qsizetype to);

// Proposes the value [from, to) of `text`: the content of its quotes when
// it is quoted whole, otherwise [from, to) as `unquoted` (ValueKind::Word
// or ValueKind::Setting) with `mark`. Nothing for an empty value, a
// reference (WrittenValues::IsReference), what a value taken out left
// ("..."), or a "word" that is none (IsWord): several words where no "="
// or ":" stands before them are no value of a kind, and stay. Quotes
// around it that are no one string ("'a'b'") are the value's, read as
// `unquoted`.
void Propose(const Reading& text, qsizetype from, qsizetype to, ValueKind unquoted, Mark mark = Mark::Auto);

// The lines of the YAML block scalar whose key's line ("password: |",
// its indicator the last on it) ends at `keyLineEnd` and whose key stands
// at `column` of it: [from, to), from the line after it (past its indent)
// to the end of the last line indented past the key, up to the first line
// that is not blank and is not. Nothing when no line holds any of it.
std::optional<std::pair<qsizetype, qsizetype>> BlockScalarLines(QStringView text, qsizetype keyLineEnd,
                                                                qsizetype column);

// The end (past its closing quote) of the quoted string that opens at
// `at`, closed on its line within `longest` characters (a backslash
// escapes); -1 when there is none.
qsizetype QuotedEnd(QStringView text, qsizetype at, qsizetype longest);

}  // namespace PlacedValues
