// A "<" in inline content: raw HTML (closing tag, processing instruction,
// comment, declaration, CDATA section, opening tag) or an autolink.

#include "markdown/parser/MKInlineScanner.h"

#include "markdown/model/MKNodes.h"
#include "markdown/model/MKPool.h"
#include "markdown/parser/MKInlineHTMLScanner.h"

namespace DuvavozeZiz::MKInlineScanner {

// The character after the bracket selects the scanner. A scanner's result is the index just past
// the construct, with 0 for no match, and null tells the caller that no node was made.
std::shared_ptr<MKInlineHTML> HandleLeftAngleBracket(MKBlock& container, const MKCharacterArray& characters,
                                                     qint64 start, ScanMemo* memo) {
  const qint64 last = qint64(characters.size()) - 1;
  // At least two characters must follow the bracket, as in "<a>".
  if (last < start + 2) return nullptr;

  auto makeNode = [&](qint64 end) {
    // The node takes the index of its last character, so the exclusive end is lowered by one:
    // "<a>" at index 4 has end 7 and last index 6.
    return MKMakeShared<MKInlineHTML>(&container, container.Start + start, start,
                                      characters[size_t(start)].LocalPosition(), characters[size_t(end - 1)], end - 1);
  };
  auto makeAutoLink = [&](qint64 end, std::u32string destination, std::u32string label) {
    auto node = makeNode(end);
    node->IsAutoLink = true;
    node->Title.clear();
    node->Destination = std::move(destination);
    node->Label = std::move(label);
    node->Finalise(nullptr);
    return node;
  };

  qint64 end = 0;
  std::u32string name;
  switch (characters[size_t(start + 1)].Value()) {
    case U'/':
      end = MKInlineHTMLScanner::FindClosingTag(characters, start + 2, name);
      break;
    case U'?':
      end = MKInlineHTMLScanner::ScanProcessingInstruction(characters, start + 2, memo);
      break;
    case U'!':
      end = MKInlineHTMLScanner::ScanDeclarationCommentOrCData(characters, start + 2, memo);
      break;
    default: {
      std::u32string text;
      // Both autolink forms are tried before an opening tag, and each returns at once because its
      // node needs a destination and a label.
      if (qint64 r = MKInlineHTMLScanner::ScanAutoLink(characters, start + 1, text); r > 0) {
        return makeAutoLink(r, text, text);
      }
      if (qint64 r = MKInlineHTMLScanner::ScanEmailLink(characters, start + 1, text); r > 0) {
        // Only the destination gets the prefix; the label stays as it was scanned.
        return makeAutoLink(r, U"mailto:" + text, text);
      }
      end = MKInlineHTMLScanner::FindOpenTag(characters, start + 1, name, memo);
      break;
    }
  }
  if (end == 0) return nullptr;
  auto node = makeNode(end);
  node->Finalise(nullptr);
  return node;
}

}  // namespace DuvavozeZiz::MKInlineScanner
