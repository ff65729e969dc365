#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Cuts SQL text into statements at the semicolons that end them: not inside
// quoted strings or names ('...', "...", `...`), comments (-- and /* */), or
// a trigger's body. It does not parse or check SQL; the database reports
// every error when a statement runs.
//
// A statement comes back trimmed, without its semicolon, with its comments
// and line breaks. Empty statements (only white space and comments) are
// dropped. A byte-order mark that begins the text is skipped.
namespace SqlSplitter {

QStringList Split(QStringView text);
// The first word after a byte-order mark, white space and comments,
// upper-cased; empty when the text starts with anything but an ASCII letter.
QString FirstKeyword(QStringView text);
// Whether anything but white space and comments is there.
bool HasContent(QStringView text);
// Every comment removed. Quotes are not honoured here.
QString StripComments(QStringView text);

}  // namespace SqlSplitter
