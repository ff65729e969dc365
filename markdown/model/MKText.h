#pragma once

// Conversion between the toolkit's strings and the engine's code-point text.

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace DuvavozeZiz {

// One element per code point; a lone surrogate becomes U+FFFD.
std::u32string ToUtf32(const QString& text);
// The same written to `out`, which has room for text.size() code points,
// returning how many were written; with `breaks`, the index (in the output)
// of every line feed and carriage return is appended to it on the way, so a
// text is widened and split into lines in one pass. Nothing need be cleared
// before: a large text's copy then touches its pages once.
size_t ToUtf32(const QString& text, char32_t* out, std::vector<size_t>* breaks);

QString ToQString(std::u32string_view text);

// For tests and messages: the text as UTF-8 bytes in a std::string.
std::string ToUtf8(std::u32string_view text);

}  // namespace DuvavozeZiz
