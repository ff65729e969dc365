#pragma once

// A compact written form of a parsed document, so that parser tests read as
// tables of Markdown in and tree out.
//
//   p('a' em('b') / 'c')        paragraph: text runs in quotes, "/" a soft break
//   h2(...) quote(...) hr       headings, block quotes, thematic breaks
//   ul(li(...)) ol3(li(...))    lists (ordered ones with their start number)
//   code({line}) fence[js]({line})  code blocks, one {...} per text line
//   html({line})                HTML block
//   table(thead(tr(th:c(...))) tbody(...))  cells with :l :c :r alignment
//   `{text}`  em(...) strong(...) link<dest "title">(...) img<...>(...)
//   raw({<b>})  auto<http://x>  inline HTML and autolinks

#include "markdown/model/MKNodes.h"
#include "markdown/model/MKText.h"
#include "markdown/parser/MKParser.h"
#include "tests/markdown/MKTestSupport.h"

#include <QString>

#include <deque>
#include <string>

namespace DuvavozeZiz::ParserTesting {

using Testing::RaisedMessage;
using Testing::U32;
using Testing::U8;

// Node characters as a paragraph holds them: each line, then a line ending
// ("\n" in the text marks one). `end` adds a final line ending.
class Characters {
 public:
  explicit Characters(const char* utf8, bool end = false) {
    const std::u32string text = U32(utf8);
    qint64 start = 0;
    size_t from = 0;
    for (;;) {
      const size_t feed = text.find(U'\n', from);
      const std::u32string piece = text.substr(from, feed == std::u32string::npos ? std::u32string::npos : feed - from);
      mLines.emplace_back(qint64(mLines.size()) + 1, start, piece);
      const MKCharacterArray chars = MKCharacters(piece, &mLines.back(), 0);
      mArray.insert(mArray.end(), chars.begin(), chars.end());
      start += qint64(piece.size()) + 1;
      if (feed == std::u32string::npos) break;
      mArray.push_back(MKCharacter::CreateLineEnding(&mLines.back()));
      from = feed + 1;
    }
    if (end) mArray.push_back(MKCharacter::CreateLineEnding(&mLines.back()));
  }
  const MKCharacterArray& Array() const { return mArray; }

 private:
  std::deque<TextLine> mLines;
  MKCharacterArray mArray;
};

inline std::string Written(const MKBlock& node);

inline std::string Children(const MKBlock& node) {
  std::string out;
  for (const auto& child : node.Children) {
    if (!out.empty()) out += ' ';
    out += Written(*child);
  }
  return out;
}

inline std::string Wrapped(const std::string& name, const MKBlock& node) { return name + "(" + Children(node) + ")"; }

inline std::string Written(const MKBlock& node) {
  switch (node.Type) {
    case MKBlockTypes::Document:
      return Children(node);
    case MKBlockTypes::Paragraph:
      return Wrapped("p", node);
    case MKBlockTypes::ATXHeading:
      return Wrapped("h" + std::to_string(static_cast<const MKATXHeadingBlock&>(node).Level), node);
    case MKBlockTypes::SetextHeading:
      return Wrapped("h" + std::to_string(static_cast<const MKSetextHeadingBlock&>(node).Level), node);
    case MKBlockTypes::BlockQuote:
      return Wrapped("quote", node);
    case MKBlockTypes::ThematicBreak:
      return "hr";
    case MKBlockTypes::List: {
      const auto& data = static_cast<const MKListBlock&>(node).ListData;
      if (data && data->ListType == MKListTypes::Ordered)
        return Wrapped("ol" + std::to_string(data->StartNumber), node);
      return Wrapped("ul", node);
    }
    case MKBlockTypes::ListItem:
      return Wrapped("li", node);
    case MKBlockTypes::IndentedCode:
      return Wrapped("code", node);
    case MKBlockTypes::FencedCode:
      return Wrapped("fence[" + U8(static_cast<const MKFencedCodeBlock&>(node).InfoString) + "]", node);
    case MKBlockTypes::HTMLBlock:
      return Wrapped("html", node);
    case MKBlockTypes::Table:
      return Wrapped("table", node);
    case MKBlockTypes::TableHead:
      return Wrapped("thead", node);
    case MKBlockTypes::TableBody:
      return Wrapped("tbody", node);
    case MKBlockTypes::TableRow:
      return Wrapped("tr", node);
    case MKBlockTypes::TableCell: {
      const auto& cell = static_cast<const MKTableCellBlock&>(node);
      static const char* alignments[] = {"", ":l", ":c", ":r"};
      return Wrapped(std::string(cell.IsHeader ? "th" : "td") + alignments[qint64(cell.Alignment) & 3], node);
    }
    case MKBlockTypes::TextBlock: {
      const auto& text = static_cast<const MKTextBlock&>(node);
      return "{" + std::string(size_t(text.PhantomSpaces), ' ') + U8(text.Contents) + "}";
    }
    case MKBlockTypes::InlineText: {
      const std::span<const MKCharacter> text = static_cast<const MKInlineText&>(node).Text();
      return "'" + U8(ToString(MKCharacterArray(text.begin(), text.end()))) + "'";
    }
    case MKBlockTypes::SoftBreak:
      return "/";
    case MKBlockTypes::CodeSpan:
      return "`" + Children(node) + "`";
    case MKBlockTypes::Emphasis:
      return Wrapped("em", node);
    case MKBlockTypes::StrongEmphasis:
      return Wrapped("strong", node);
    case MKBlockTypes::InlineLink:
    case MKBlockTypes::InlineImage: {
      const auto& link = static_cast<const MKAbstractLink&>(node);
      std::string target = link.Destination ? U8(link.Destination->Value) : "";
      if (link.HasTitle()) target += " \"" + U8(link.Title->Value) + "\"";
      return Wrapped(std::string(node.Type == MKBlockTypes::InlineLink ? "link" : "img") + "<" + target + ">", node);
    }
    case MKBlockTypes::InlineHTML: {
      const auto& html = static_cast<const MKInlineHTML&>(node);
      if (html.IsAutoLink) return "auto<" + U8(html.Destination) + ">";
      return Wrapped("raw", node);
    }
    default:
      return Wrapped("?", node);
  }
}

inline std::shared_ptr<MKDocument> Parse(const char* utf8) {
  MKParser parser;
  return parser.ParseSource(QString::fromUtf8(utf8));
}

// The written form of a whole document.
inline std::string Tree(const char* utf8) { return Written(*Parse(utf8)); }

// Markdown in, the written form of its tree out.
struct TreeCase {
  const char* text;
  const char* tree;
};

inline void ExpectTrees(std::initializer_list<TreeCase> cases) {
  for (const TreeCase& c : cases) EXPECT_EQ(Tree(c.text), c.tree) << c.text;
}

}  // namespace DuvavozeZiz::ParserTesting
