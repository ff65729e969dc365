#pragma once

// The one normalisation under which link labels match: surrounding spaces,
// tabs and line feeds removed, each inner run of them written as one space,
// then full Unicode case folding. "[Foo  bar]" and "[FOO\nBAR]" find the same
// definition, and so do "ẞ" and "SS". The block parser stores definitions
// under this key and the inline parser looks labels up with it.

#include <string>
#include <string_view>

namespace DuvavozeZiz {

std::u32string NormaliseLinkLabel(std::u32string_view label);

}  // namespace DuvavozeZiz
