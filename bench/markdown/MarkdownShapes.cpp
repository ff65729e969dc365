/*
 * Builds synthetic Markdown documents of about a requested size, one builder per shape, so a
 * converter can be timed on lists, tables, quotes and code separately. Generate picks the builder,
 * which seeds a Writer with its own number and adds whole blocks until the Writer reports itself
 * full. Choices of structure and of words come from one stream of random numbers, so one more or
 * one fewer draw changes everything after it. The size is tested only between rounds of a
 * builder's outer loop, so a result normally runs somewhat past it and ends with a complete block.
 */
#include "bench/markdown/MarkdownShapes.h"

#include <algorithm>
#include <cstdint>

namespace MarkdownShapes {

namespace {

// A small generator of its own (splitmix64): the standard library's
// distributions may differ between implementations, and the documents must
// not.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : mState(seed) {}
  std::uint64_t Next() {
    // The state moves by a fixed step and wraps as unsigned arithmetic does; the mixing below
    // works on a copy and never feeds back into it.
    std::uint64_t z = (mState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 .. count - 1.
  size_t Below(size_t count) { return size_t(Next() % count); }
  // `percent` chances in a hundred.
  bool Chance(unsigned percent) { return Below(100) < percent; }
  // The array's length is deduced, so adding an entry to a table widens the range by itself, but
  // it also changes what every later pick from that table returns.
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  std::uint64_t mState;
};

// No entry holds a pipe or reads as a block marker, so a word can stand in a table cell or begin a
// line without changing the structure around it. The non-ASCII entries take several bytes a
// character.
constexpr const char* kWords[] = {
    "the",     "a",       "parser", "returns", "value",   "of",      "each",    "line",   "and",
    "build",   "with",    "option", "file",    "when",    "to",      "is",      "for",    "run",
    "install", "package", "config", "default", "user",    "server",  "request", "cache",  "output",
    "input",   "error",   "module", "test",    "release", "version", "support", "in",     "it",
    "we",      "use",     "this",   "that",    "set",     "project", "command", "flag",   "path",
    "tree",    "node",    "memory", "faster",  "simple",  "through", "without", "before", "after",
    "café",    "naïve",   "résumé", "Größe",   "日本語",  "文字列",  "🚀",       "✨",      "données",
};

constexpr const char* kCodeWords[] = {"make",      "npm install", "--verbose", "config.toml", "std::vector",
                                      "git clone", "main()",      "x = 1",     "<div>",       "a && b"};

constexpr const char* kUrls[] = {"https://example.com/docs", "https://example.org/install?lang=en", "./CONTRIBUTING.md",
                                 "https://github.com/example/project/issues", "docs/guide.md#setup"};

// Shared by Definitions and by the reference links of Writer::Piece, so a label added here is both
// defined and used.
constexpr const char* kLabels[] = {"docs", "issues", "home", "Release Notes"};

// Holds the text written so far together with the draws that shape it. Builders write their
// markers with Put and take their own decisions from D, which is the same stream Word and Piece
// use.
class Writer {
 public:
  Writer(std::uint64_t seed, size_t bytes) : mDraw(seed), mBytes(bytes) {}

  // A target, not a limit: nothing is cut off at this size. Since the size affects only when a
  // builder stops, a smaller document is the beginning of a larger one of the same shape.
  bool Full() const { return mText.size() >= mBytes; }
  // Moves the text out, so it has to be the last call on a writer.
  std::string Take() { return std::move(mText); }
  Draw& D() { return mDraw; }
  void Put(std::string_view text) { mText += text; }

  void Word() { mText += mDraw.Pick(kWords); }

  // One inline piece: mostly words, sometimes emphasis, code, a link or an
  // escape, at the rates `rich` (in a hundred) asks for.
  void Piece(unsigned rich) {
    // A rate of 0 always gives a plain word and 100 always goes on to the switch, as Below(100)
    // yields 0 to 99.
    if (!mDraw.Chance(rich)) {
      Word();
      return;
    }
    switch (mDraw.Below(9)) {
      case 0:
        Put("*");
        Word();
        Put("*");
        break;
      case 1:
        Put("**");
        Word();
        Put(" ");
        Word();
        Put("**");
        break;
      case 2:
        Put("`");
        Put(mDraw.Pick(kCodeWords));
        Put("`");
        break;
      case 3:
        Put("[");
        Word();
        Put(" ");
        Word();
        Put("](");
        Put(mDraw.Pick(kUrls));
        Put(")");
        break;
      // A reference link, which resolves only where Definitions has been written, as in Readme. In
      // the other shapes the brackets stay literal text, after the parser has looked for a label.
      case 4:
        Put("[");
        Word();
        Put("][");
        Put(mDraw.Pick(kLabels));
        Put("]");
        break;
      case 5:
        Put("_");
        Word();
        Put("_");
        break;
      case 6:
        Put("<https://example.com/");
        Word();
        Put(">");
        break;
      case 7:
        Put("&amp; ");
        Word();
        break;
      default:
        Put("\\*");
        Word();
        break;
    }
  }

  // Words up to about `width` characters a line, over `lines` lines, each
  // line starting with `prefix` (after the first, which the caller began).
  void Prose(size_t lines, std::string_view prefix, unsigned rich, size_t width = 72) {
    for (size_t l = 0; l < lines; ++l) {
      if (l > 0) Put(prefix);
      // Measured after the prefix, so deep nesting does not shorten the text. The count is in
      // bytes, and the last piece may overshoot: with a width of 50, a line at 48 bytes still gets
      // a space and another piece.
      const size_t start = mText.size();
      Piece(rich);
      while (mText.size() - start < width) {
        Put(" ");
        Piece(rich);
      }
      // Only the last line draws for a full stop. Every line ends in a newline, so callers add
      // just one more to get a blank line.
      if (l + 1 == lines) Put(mDraw.Chance(50) ? "." : "");
      Put("\n");
    }
  }

 private:
  Draw mDraw;
  size_t mBytes;
  std::string mText;
};

void Definitions(Writer& w) {
  for (const char* label : kLabels) {
    w.Put("[");
    w.Put(label);
    w.Put("]: ");
    w.Put(w.D().Pick(kUrls));
    w.Put(" \"");
    w.Put(label);
    w.Put("\"\n");
  }
  // The blank line parts the definitions from the first heading.
  w.Put("\n");
}

// Starts with the link definitions, even when the size asked for is 0, then writes sections of a
// heading and two to six blocks.
std::string Readme(size_t bytes) {
  Writer w(1, bytes);
  Definitions(w);
  while (!w.Full()) {
    w.Put(w.D().Chance(20) ? "# " : "## ");
    w.Word();
    w.Put(" ");
    w.Word();
    w.Put("\n\n");
    const size_t blocks = 2 + w.D().Below(5);
    for (size_t b = 0; b < blocks; ++b) {
      // Values 4 to 6 fall to the default, so about three blocks in seven are paragraphs.
      switch (w.D().Below(7)) {
        case 0: {  // a bullet list, sometimes with a nested one
          const size_t items = 2 + w.D().Below(4);
          for (size_t i = 0; i < items; ++i) {
            w.Put("- ");
            // The continuation prefix is as wide as the "- " marker, which keeps a second line in
            // the item's text column.
            w.Prose(1 + w.D().Below(2), "  ", 12, 50);
            if (w.D().Chance(25)) {
              w.Put("  - ");
              w.Prose(1, "    ", 12, 40);
            }
          }
          break;
        }
        case 1: {  // an ordered list
          const size_t items = 2 + w.D().Below(4);
          for (size_t i = 0; i < items; ++i) {
            w.Put(std::to_string(i + 1));
            w.Put(". ");
            w.Prose(1, "   ", 12, 50);
          }
          break;
        }
        case 2: {  // fenced code
          w.Put(w.D().Chance(50) ? "```sh\n" : "```\n");
          const size_t lines = 1 + w.D().Below(6);
          for (size_t i = 0; i < lines; ++i) {
            w.Put(w.D().Pick(kCodeWords));
            w.Put(" ");
            w.Word();
            w.Put("\n");
          }
          w.Put("```\n");
          break;
        }
        case 3:  // a quote
          w.Put("> ");
          w.Prose(1 + w.D().Below(3), "> ", 12);
          break;
        default:  // a paragraph
          w.Prose(2 + w.D().Below(5), "", 8);
          break;
      }
      // Ends each block with a blank line. Two lists of the same kind drawn in a row therefore
      // read as one loose list.
      w.Put("\n");
    }
    // The blank line already written matters here: directly under a paragraph, "---" would turn
    // that paragraph into a heading.
    if (w.D().Chance(10)) w.Put("---\n\n");
  }
  return w.Take();
}

std::string NestedLists(size_t bytes) {
  Writer w(2, bytes);
  while (!w.Full()) {
    // Drawn once for a run, so either all its items are followed by a blank line or none is for
    // this reason.
    const bool loose = w.D().Chance(20);
    const size_t items = 4 + w.D().Below(12);
    size_t depth = 0;
    // The indent of each open level: the width of its marker's text start.
    std::string indents[8];
    for (size_t i = 0; i < items; ++i) {
      // Depth grows by one at a time, so the indent of the level entered was set by the item just
      // before. It stops at 6, and the write to depth + 1 then reaches index 7, the last of the
      // array.
      if (i > 0 && depth < 6 && w.D().Chance(45))
        ++depth;
      else if (depth > 0 && w.D().Chance(40))
        depth -= 1 + w.D().Below(depth);
      const std::string& indent = indents[depth];
      const bool ordered = (depth % 3) == 2;
      // The number is the item's place in the whole run, not among its siblings, so it can reach
      // two digits. "10. " is four wide where "9. " is three, which is why the indent is taken
      // from the marker's length.
      const std::string marker = ordered ? std::to_string(1 + i) + ". " : (depth % 2 ? "* " : "- ");
      w.Put(indent);
      w.Put(marker);
      const std::string inner = indent + std::string(marker.size(), ' ');
      indents[depth + 1] = inner;
      w.Prose(1 + w.D().Below(2), inner, 20, 56);
      if (w.D().Chance(8)) {  // a second paragraph in the item
        w.Put("\n");
        w.Put(inner);
        w.Prose(1, inner, 20, 56);
      }
      if (loose) w.Put("\n");
    }
    w.Put("\n");
    // An unindented paragraph after a blank line closes the open items, so the next run starts a
    // new list.
    w.Prose(1, "", 10);
    w.Put("\n");
  }
  return w.Take();
}

// Lists nested up to 16 levels, their items holding code blocks (fenced and
// indented) and quotes now and then: every line goes through a deep stack of
// open containers.
std::string DeepLists(size_t bytes) {
  Writer w(6, bytes);
  constexpr size_t kDeepest = 16;
  constexpr const char* kStatements[] = {"if (ready) {", "  run(items[i]);", "}", "x = a & b;", "let s = \"<b>\";"};
  while (!w.Full()) {
    const size_t items = 8 + w.D().Below(24);
    size_t depth = 0;
    // Depth reaches kDeepest and each item writes the entry one deeper, index 17, so 18 entries
    // are needed.
    std::string indents[kDeepest + 2];
    for (size_t i = 0; i < items; ++i) {
      if (i > 0 && depth < kDeepest && w.D().Chance(60))
        ++depth;
      else if (depth > 0 && w.D().Chance(25))
        depth -= 1 + w.D().Below(std::min<size_t>(depth, 4));
      const std::string& indent = indents[depth];
      const std::string marker = depth % 3 == 2 ? std::to_string(1 + i) + ". " : (depth % 2 ? "* " : "- ");
      w.Put(indent);
      w.Put(marker);
      const std::string inner = indent + std::string(marker.size(), ' ');
      indents[depth + 1] = inner;
      w.Prose(1 + w.D().Below(2), inner, 20, 48);
      // Half of the items, values 4 to 7, get nothing beyond their prose.
      switch (w.D().Below(8)) {
        case 0:
        case 1: {  // a fenced block inside the item
          w.Put("\n");
          w.Put(inner);
          w.Put("```\n");
          for (size_t l = 0, n = 2 + w.D().Below(6); l < n; ++l) {
            // Each code line repeats the item's indent; a line short of it would leave the item
            // and end the block early.
            w.Put(inner);
            w.Put(w.D().Pick(kStatements));
            w.Put("\n");
          }
          w.Put(inner);
          w.Put("```\n");
          break;
        }
        case 2: {  // an indented block inside the item
          // Indented code cannot interrupt a paragraph, so the blank line is needed, and the four
          // spaces count from the item's text column.
          w.Put("\n");
          for (size_t l = 0, n = 2 + w.D().Below(4); l < n; ++l) {
            w.Put(inner);
            w.Put("    ");
            w.Put(w.D().Pick(kStatements));
            w.Put("\n");
          }
          w.Put("\n");
          break;
        }
        case 3: {  // a quote inside the item
          w.Put(inner);
          w.Put("> ");
          const std::string quoted = inner + "> ";
          w.Prose(1 + w.D().Below(2), quoted, 20, 48);
          break;
        }
        default:
          break;
      }
    }
    w.Put("\n");
    w.Prose(1, "", 10);
    w.Put("\n");
  }
  return w.Take();
}

// Quotes nested up to 12 levels, holding lists and code blocks.
std::string DeepQuotes(size_t bytes) {
  Writer w(7, bytes);
  constexpr size_t kDeepest = 12;
  while (!w.Full()) {
    const size_t lines = 6 + w.D().Below(16);
    size_t depth = 1;
    for (size_t l = 0; l < lines; ++l) {
      if (depth < kDeepest && w.D().Chance(55))
        ++depth;
      else if (depth > 1 && w.D().Chance(20))
        depth -= 1 + w.D().Below(std::min<size_t>(depth - 1, 3));
      std::string prefix;
      for (size_t d = 0; d < depth; ++d) prefix += "> ";
      switch (w.D().Below(6)) {
        case 0: {  // a short list
          for (size_t k = 0, n = 1 + w.D().Below(3); k < n; ++k) {
            w.Put(prefix);
            w.Put("- ");
            w.Prose(1, prefix + "  ", 25, 40);
          }
          break;
        }
        case 1: {  // a fenced block
          w.Put(prefix);
          w.Put("```\n");
          for (size_t k = 0, n = 1 + w.D().Below(4); k < n; ++k) {
            w.Put(prefix);
            w.Put(w.D().Pick(kCodeWords));
            w.Put("\n");
          }
          w.Put(prefix);
          w.Put("```\n");
          break;
        }
        default:
          w.Put(prefix);
          w.Prose(1 + w.D().Below(2), prefix, 40, 56);
          break;
      }
      // A line of markers alone ends the paragraph inside the quote. Without it, a shallower line
      // next would be taken as a lazy continuation of the deeper paragraph.
      w.Put(prefix);
      w.Put("\n");
    }
    w.Put("\n");
  }
  return w.Take();
}

std::string Tables(size_t bytes) {
  Writer w(3, bytes);
  constexpr const char* kAlignments[] = {"---", ":---", "---:", ":---:"};
  while (!w.Full()) {
    const size_t columns = 3 + w.D().Below(4);
    w.Put("|");
    for (size_t c = 0; c < columns; ++c) {
      w.Put(" ");
      w.Word();
      w.Put(" |");
    }
    w.Put("\n|");
    // Must give as many cells as the header row, or the lines are not recognised as a table.
    for (size_t c = 0; c < columns; ++c) {
      w.Put(" ");
      w.Put(w.D().Pick(kAlignments));
      w.Put(" |");
    }
    w.Put("\n");
    const size_t rows = 5 + w.D().Below(25);
    for (size_t r = 0; r < rows; ++r) {
      w.Put("|");
      for (size_t c = 0; c < columns; ++c) {
        w.Put(" ");
        switch (w.D().Below(6)) {
          case 0:
            w.Put(std::to_string(w.D().Below(100000)));
            break;
          case 1:
            // Always a rich piece. None of them contains a bare pipe, so the cell stays whole.
            w.Piece(100);
            break;
          case 2:
            // The escaped pipe stays inside its cell, even within a code span.
            w.Put("`a \\| b`");
            break;
          default:
            w.Word();
            w.Put(" ");
            w.Piece(20);
            break;
        }
        w.Put(" |");
      }
      w.Put("\n");
    }
    // The blank line ends the table; the prose after it would otherwise become another row.
    w.Put("\n");
    w.Prose(1 + w.D().Below(2), "", 15);
    w.Put("\n");
  }
  return w.Take();
}

std::string NestedQuotes(size_t bytes) {
  Writer w(4, bytes);
  while (!w.Full()) {
    const size_t lines = 3 + w.D().Below(10);
    size_t depth = 1;
    for (size_t l = 0; l < lines; ++l) {
      if (depth < 5 && w.D().Chance(40))
        ++depth;
      else if (depth > 1 && w.D().Chance(20))
        --depth;
      std::string prefix;
      for (size_t d = 0; d < depth; ++d) prefix += "> ";
      w.Put(prefix);
      // Lazy continuation now and then: the next line without its markers.
      w.Prose(1 + w.D().Below(2), w.D().Chance(15) ? "" : prefix, 45, 64);
      // Usually no blank line is written, so a following shallower line can join the paragraph
      // above it.
      if (w.D().Chance(15)) {
        w.Put(prefix);
        w.Put("\n");
      }
    }
    w.Put("\n");
  }
  return w.Take();
}

std::string Code(size_t bytes) {
  Writer w(5, bytes);
  constexpr const char* kStatements[] = {"if (value < limit && ready) {",
                                         "  return items[index] * 2;",
                                         "}",
                                         "for (auto& x : list) x += 1;",
                                         "let s = \"<tag attr='1'>\";",
                                         "\t// tab-indented comment",
                                         "print(f\"{name}: {count}\")",
                                         "",
                                         "#include <vector>",
                                         "x = a & b | c;"};
  while (!w.Full()) {
    w.Prose(1 + w.D().Below(2), "", 10);
    // Needed by the indented form below, which would otherwise continue the paragraph.
    w.Put("\n");
    const size_t lines = 3 + w.D().Below(20);
    if (w.D().Chance(65)) {
      const bool tilde = w.D().Chance(25);
      w.Put(tilde ? "~~~" : "```");
      constexpr const char* kInfo[] = {"", "cpp", "python", "js {.numbered}"};
      w.Put(w.D().Pick(kInfo));
      w.Put("\n");
      for (size_t l = 0; l < lines; ++l) {
        w.Put(std::string(2 * w.D().Below(4), ' '));
        w.Put(w.D().Pick(kStatements));
        w.Put("\n");
      }
      // The closing fence has to use the character that opened the block.
      w.Put(tilde ? "~~~\n" : "```\n");
    } else {
      for (size_t l = 0; l < lines; ++l) {
        std::string_view statement = w.D().Pick(kStatements);
        // A blank line inside is fine; one at either end is not code.
        if (statement.empty() && (l == 0 || l + 1 == lines)) statement = "}";
        // A blank line is left truly empty, without the indent, and the block goes on after it.
        w.Put(statement.empty() ? "" : "    ");
        w.Put(statement);
        w.Put("\n");
      }
    }
    w.Put("\n");
  }
  return w.Take();
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the reference stays valid. A
// new shape needs an entry here and a case in Generate.
const std::vector<ShapeName>& All() {
  static const std::vector<ShapeName> shapes = {{Shape::Readme, "readme"},
                                                {Shape::NestedLists, "nested_lists"},
                                                {Shape::Tables, "tables"},
                                                {Shape::NestedQuotes, "nested_quotes"},
                                                {Shape::Code, "code"},
                                                {Shape::DeepLists, "deep_lists"},
                                                {Shape::DeepQuotes, "deep_quotes"}};
  return shapes;
}

std::string Generate(Shape shape, size_t bytes) {
  switch (shape) {
    case Shape::Readme:
      return Readme(bytes);
    case Shape::NestedLists:
      return NestedLists(bytes);
    case Shape::Tables:
      return Tables(bytes);
    case Shape::NestedQuotes:
      return NestedQuotes(bytes);
    case Shape::Code:
      return Code(bytes);
    case Shape::DeepLists:
      return DeepLists(bytes);
    case Shape::DeepQuotes:
      return DeepQuotes(bytes);
  }
  // Reached only by a value outside the listed shapes, which gives an empty document.
  return {};
}

}  // namespace MarkdownShapes
