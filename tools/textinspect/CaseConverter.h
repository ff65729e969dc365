#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Rewrites text in one of fourteen case styles, line by line. Identifiers
// and prose are cut into words at ASCII punctuation and white space, where a
// lower-case letter or digit meets a capital, and before the last capital of
// an acronym that runs into a word ("HTTPServer" gives http, server).
//
// A character is one code point. The style numbers are stored in the
// settings (caseStyle), so their order is fixed:
//   0 camelCase, 1 PascalCase, 2 snake_case, 3 CONSTANT_CASE, 4 kebab-case,
//   5 Train-Case, 6 dot.case, 7 path/case, 8 Title Case, 9 Sentence case,
//   10 lowercase, 11 UPPERCASE, 12 aLtErNaTiNg, 13 sWAP cASE.
// Any other number leaves each line as it is. No function keeps state.
namespace CaseConverter {

QStringList StyleNames();

// Every line ending becomes LF; each line is converted on its own.
QString Convert(const QString& text, qint64 style);
// A blank line (white space only) gives "" in every style.
QString ConvertLine(const QString& line, qint64 style);

// The lower-case words of the text, separators dropped.
QStringList Words(const QString& text);
// Space-separated tokens that look like identifiers (holding "_" or a capital
// after a lower-case letter or digit) spelled as their words.
QString ExpandIdentifiers(const QString& text);
QString TitleCase(const QString& text);
QString SentenceCase(const QString& text);
QString Capitalize(const QString& word);

// Character classes; each takes a string of one character.
bool IsSeparator(const QString& ch);
bool IsCased(const QString& ch);
bool IsUpper(const QString& ch);
bool IsLowerOrDigit(const QString& ch);

}  // namespace CaseConverter
