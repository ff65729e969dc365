/*
 * Resolves a character reference name to its code point by binary search over a compiled table,
 * without allocating. The table must be sorted in the order Compare defines, or Find misses names.
 */
#include "markdown/entities/CharacterReferences.h"

#include <algorithm>

namespace DuvavozeZiz::CharacterReferences {

namespace {

constexpr Entry kEntries[] = {
#include "markdown/entities/MKNamedCharacterReferences.inc"
};

// Compares a code-point name with an ASCII table name, byte order.
int Compare(std::u32string_view name, std::string_view tableName) {
  const size_t n = std::min(name.size(), tableName.size());
  for (size_t i = 0; i < n; ++i) {
    const char32_t a = name[i];
    const char32_t b = static_cast<unsigned char>(tableName[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  // On a common prefix the shorter name sorts first: "am" against "amp" gives -1.
  if (name.size() == tableName.size()) return 0;
  return name.size() < tableName.size() ? -1 : 1;
}

}  // namespace

std::span<const Entry> Entries() { return kEntries; }

std::optional<char32_t> Find(std::u32string_view name) {
  if (name.empty() || qsizetype(name.size()) > kLongestName) return std::nullopt;
  size_t low = 0;
  size_t high = std::size(kEntries);
  while (low < high) {
    const size_t middle = (low + high) / 2;
    const int order = Compare(name, kEntries[middle].Name);
    if (order == 0) return kEntries[middle].CodePoint;
    // The range is half open, low included and high not, so middle itself is dropped either way.
    if (order < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return std::nullopt;
}

}  // namespace DuvavozeZiz::CharacterReferences
