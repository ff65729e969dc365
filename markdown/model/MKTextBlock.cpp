/*
 * Makes leaf nodes of literal text tied to their source line, and narrows a general node reference
 * to a text block through a checked cast.
 */
#include "markdown/model/MKTextBlock.h"

#include "markdown/model/MKException.h"

namespace DuvavozeZiz {

MKTextBlock::MKTextBlock(MKBlock* parent, qint64 start, qint64 localStart, std::u32string contents,
                         qint64 phantomSpaces, const TextLine* line)
    : MKBlock(MKBlockTypes::TextBlock, parent, start, MKBlockTypes::TextBlock),
      Contents(std::move(contents)),
      Line(line),
      LocalStart(localStart),
      PhantomSpaces(phantomSpaces) {
  // This must come before the line's number is read below.
  if (!line) throw MKException(QStringLiteral("A text block needs the line it comes from."));
  LineNumber = line->Number;
}

MKTextBlock& AsTextBlock(MKBlock& node) {
  // The object's real class decides here; the stored kind only serves the message.
  auto* block = dynamic_cast<MKTextBlock*>(&node);
  if (!block) {
    throw MKException(QStringLiteral("Expected a text block but found a node of kind %1.").arg(qint64(node.Type)));
  }
  return *block;
}

}  // namespace DuvavozeZiz
