#pragma once

// Markdown documents of the shapes people write, made to any size from a
// fixed seed, so that the engine is measured (and its output checked) on the
// same bytes every time: README-like prose, nested lists, pipe tables,
// nested block quotes with emphasis, code blocks, and lists and quotes
// nested far deeper, with code and each other inside.
//
// The text is UTF-8 and mostly ASCII, with some accented Latin, CJK and
// emoji words. A document ends at the first block boundary past the size
// asked for, so it is never cut inside a construct.

#include <string>
#include <string_view>
#include <vector>

namespace MarkdownShapes {

enum class Shape { Readme, NestedLists, Tables, NestedQuotes, Code, DeepLists, DeepQuotes };

struct ShapeName {
  Shape shape;
  const char* name;
};

// Every shape with the name benchmarks and fixtures use for it.
const std::vector<ShapeName>& All();

// A document of `shape` of at least `bytes` bytes.
std::string Generate(Shape shape, size_t bytes);

}  // namespace MarkdownShapes
