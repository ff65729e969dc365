#pragma once

// Conversion between the toolkit's strings and the engine's code-point text.

#include <QString>

#include <string>
#include <string_view>

namespace DuvavozeZiz {

// One element per code point; a lone surrogate becomes U+FFFD.
std::u32string ToUtf32(const QString& text);

QString ToQString(std::u32string_view text);

// For tests and messages: the text as UTF-8 bytes in a std::string.
std::string ToUtf8(std::u32string_view text);

}  // namespace DuvavozeZiz
