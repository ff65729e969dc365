#pragma once

#include <QString>

// Line ends of text that left a code editor. The editor keeps the line ends
// of text it was given (a file's CR LF stays CR LF) but ends a line typed or
// pasted into it with a lone CR, its own delimiter.
namespace LineEnds {

// The text of a code editor as the document it stands for: each lone CR
// becomes LF, while CR LF pairs stay as they came, so a CR LF file or a
// received "a\r\nb" keeps its bytes and typed lines read as lines. Every
// view that hands an editor's text to a parser, a request, the clipboard or
// a file takes it through here (CodeEditors::DocumentText).
QString EditorDocument(const QString& editorText);

// CR LF and lone CR each become LF: for splitting text into lines, never
// for text that is passed on.
QString ToLineFeeds(const QString& text);

}  // namespace LineEnds
