/*
 * Builds list and list item nodes and, when a list closes, works out whether it is tight. The
 * items and their children must be in place by then, because the answer comes from their
 * blank-line state and is then written to the marker data and to each item.
 */
#include "markdown/model/MKListBlock.h"

#include "markdown/model/MKException.h"

namespace DuvavozeZiz {

MKAbstractList::MKAbstractList(MKBlockTypes kind, MKBlock* parent, qint64 start) : MKBlock(kind, parent, start, kind) {}

MKListBlock::MKListBlock(MKBlock* parent, qint64 start) : MKAbstractList(MKBlockTypes::List, parent, start) {}

MKListItemBlock::MKListItemBlock(MKBlock* parent, qint64 start)
    : MKAbstractList(MKBlockTypes::ListItem, parent, start) {}

void MKListBlock::Finalise(const TextLine* line) {
  MKBlock::Finalise(line);
  if (!ListData) throw MKException(QStringLiteral("Cannot close a list that has no list marker data."));
  bool tight = true;
  const qsizetype itemCount = Children.size();
  for (qsizetype i = 0; i < itemCount && tight; ++i) {
    const MKBlock& item = *Children[i];
    const bool itemHasNext = i + 1 < itemCount;
    if (item.IsLastLineBlank && itemHasNext) {
      tight = false;
      break;
    }
    const qsizetype childCount = item.Children.size();
    for (qsizetype j = 0; j < childCount; ++j) {
      // A blank line after the last child of the last item does not count, as nothing follows it.
      // In a last item with two children, a blank line after the first makes the list loose.
      if (item.Children[j]->EndsWithBlankLine() && (itemHasNext || j + 1 < childCount)) {
        tight = false;
        // Leaves only the inner loop; the outer one stops because its condition tests tight.
        break;
      }
    }
  }
  ListData->IsTight = tight;
  for (const auto& item : Children) item->IsChildOfTightList = tight;
}

}  // namespace DuvavozeZiz
