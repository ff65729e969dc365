#pragma once

// Full Unicode case folding (the folding that turns "ß" and "ẞ" into "ss"),
// compiled in from a generated table. The toolkit's own folding is simple
// folding, one code point to one, which cannot match "ẞ" with "SS".

#include <string>
#include <string_view>

namespace DuvavozeZiz {

std::u32string CaseFold(std::u32string_view text);

}  // namespace DuvavozeZiz
