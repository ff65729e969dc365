/*
 * Builds the records that describe links and decodes definition values. A title's text is split
 * into one block per source line, while a definition takes over shared destination and title
 * objects and rewrites their values on construction. Lengths are left as they were passed in, so
 * after decoding they need not equal the size of the value.
 */
#include "markdown/model/MKLinkRecords.h"

#include "markdown/model/MKEntities.h"
#include "markdown/model/MKException.h"

namespace DuvavozeZiz {

namespace {

void Decode(std::u32string& value) { value = DecodeMarkdownText(value); }

}  // namespace

MKLinkDestination::MKLinkDestination(const MKCharacter& startCharacter, std::u32string value, qint64 length,
                                     const MKCharacter& endCharacter)
    : EndCharacter(endCharacter), Length(length), StartCharacter(startCharacter), Value(std::move(value)) {}

MKLinkLabel::MKLinkLabel(qint64 length, std::u32string value, MKCharacterArray characters)
    : Characters(std::move(characters)), Length(length), Value(std::move(value)) {}

MKLinkTitleBlock::MKLinkTitleBlock(qint64 absoluteStart, qint64 localStart, qint64 length, qint64 lineNumber)
    : AbsoluteStart(absoluteStart), Length(length), LineNumber(lineNumber), LocalStart(localStart) {}

MKLinkTitle::MKLinkTitle(const MKCharacter& openingDelimiter) : OpeningDelimiter(openingDelimiter) {}

// Both bounds are inclusive, and nothing is added when last is below first. The text "ab", a line
// ending, then "c" gives two blocks, of lengths 2 and 1.
void MKLinkTitle::AddValueBlocks(std::span<const MKCharacter> characters, qint64 first, qint64 last) {
  bool open = false;
  for (qint64 k = first; k <= last; ++k) {
    const MKCharacter& c = characters[size_t(k)];
    if (c.IsLineEnding()) {
      // Ends the current block without making a new one, so consecutive line endings leave no
      // empty blocks.
      open = false;
    } else if (open) {
      ValueBlocks.back().Length += 1;
    } else {
      // The block takes its positions and line number from its first character; later ones on that
      // line only lengthen it.
      ValueBlocks.emplace_back(c.AbsolutePosition(), c.LocalPosition(), 1, c.LineNumber());
      open = true;
    }
  }
}

MKLinkReferenceDefinition::MKLinkReferenceDefinition(qint64 start, const MKCharacter& linkLabelOpener,
                                                     const MKCharacter& linkLabelCloser, std::u32string linkLabel,
                                                     const MKCharacter& linkLabelStartChar, qint64 linkLabelStart,
                                                     qint64 linkLabelLength, const MKCharacter& colon,
                                                     std::shared_ptr<MKLinkDestination> linkDestination,
                                                     std::shared_ptr<MKLinkTitle> linkTitle, qint64 endPosition)
    : Colon(colon),
      LinkLabel(std::move(linkLabel)),
      LinkLabelCloser(linkLabelCloser),
      LinkLabelLength(linkLabelLength),
      LinkLabelOpener(linkLabelOpener),
      LinkLabelStart(linkLabelStart),
      LinkLabelStartChar(linkLabelStartChar),
      Start(start) {
  // Must precede the decoding, which dereferences both pointers.
  if (!linkDestination || !linkTitle) {
    throw MKException(QStringLiteral("A link reference definition needs both a destination and a title record."));
  }
  // Changes the shared object itself, so every other holder sees the decoded text. Each object
  // should pass through here once: a second pass would turn "&amp;amp;", already decoded to
  // "&amp;", into "&".
  Decode(linkDestination->Value);
  LinkDestination = std::move(linkDestination);
  Decode(linkTitle->Value);
  LinkTitle = std::move(linkTitle);
  EndPosition = endPosition;
}

bool MKLinkReferenceDefinition::HasDestination() const { return LinkDestination && LinkDestination->Length > 0; }

// Unlike HasDestination, this looks at the decoded text and not at the scanned length, and a
// missing record raises an error instead of giving false. A default-constructed definition has no
// title record.
bool MKLinkReferenceDefinition::HasTitle() const {
  if (!LinkTitle) throw MKException(QStringLiteral("A link reference definition has no title record."));
  return !LinkTitle->Value.empty();
}

// Start and EndPosition stay at -1 until the caller sets them.
MKInlineLinkData::MKInlineLinkData(bool isInlineImage, MKLinkTypes linkType)
    : IsInlineImage(isInlineImage), LinkType(linkType) {}

}  // namespace DuvavozeZiz
