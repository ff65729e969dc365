#pragma once

#include <QString>
#include <QtGlobal>

// The counts the preview views report for their input. Line ends may be
// LF, CR (the code editor's own) or CR LF, and count alike.
namespace PreviewCounts {

// Pieces between spaces and line ends that hold more than white space;
// a tab does not separate words.
qint64 Words(const QString& text);
// Code points, line ends included.
qint64 Characters(const QString& text);
// 0 for an empty text; a text ending in a line end has one more, empty, line.
qint64 Lines(const QString& text);

// "12 words, 80 characters, 3 lines" (numbers grouped, "word" and "line"
// singular for 1; "characters" always plural).
QString MarkdownStatus(const QString& text);
// "80 characters, 3 lines".
QString HtmlStatus(const QString& text);

}  // namespace PreviewCounts
