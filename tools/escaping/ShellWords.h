#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Shell text read the way bash reads the words of a command, without
// expanding anything:
//   - '...' keeps every character as it is, backslashes and line feeds too;
//   - "..." keeps every character but a backslash before $ ` " \ (which
//     stands for that character) and a backslash before a line feed (which
//     joins the lines); $"..." reads the same;
//   - $'...' holds ANSI-C escapes (\n, \t, \', \xHH, \uHHHH, octal, ...),
//     anywhere in a word; \xHH and octal stand for bytes, as in bash, so a
//     word may hold bytes that are no UTF-8 of their own;
//   - elsewhere a backslash stands for the character after it, except that
//     a backslash before a line feed joins the lines.
// Text is code points (UnicodeUtil::CodePoints); words come out as UTF-8.
// Nothing fails: a quote left open runs to the end of the text, a $' that
// never closes is a dollar sign before an open single quote, and a lone
// backslash at the very end is kept.
namespace ShellWords {

// The words of a command line: unquoted spaces, tabs and line feeds
// separate them; quotes with nothing between make an empty word.
QList<QByteArray> Split(const QList<qint64>& codePoints);
QStringList Split(const QString& text);

// The whole text as one word: unquoted blanks are kept as they are.
QByteArray ReadWord(const QList<qint64>& codePoints);

// The same, but nothing when a quotation is left open: the text is not one
// complete word.
std::optional<QByteArray> ReadCompleteWord(const QList<qint64>& codePoints);

// An ANSI-C segment whose "$" stands at `i`: appends what it stands for and
// returns the position after its closing apostrophe, or -1 (appending
// nothing) when it does not close.
qsizetype ReadAnsiC(const QList<qint64>& codePoints, qsizetype i, QByteArray& out);

}  // namespace ShellWords
